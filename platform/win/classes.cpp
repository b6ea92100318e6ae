// The standard window classes, registered once per system.
#include "platform/gpi/surface.h"
#include "platform/win/controls/control.h"
#include "platform/win/frame.h"
#include "platform/win/menu/menu.h"

namespace pm::win {

// Does nothing without a current system. The lock covers only the lookup and is released before
// the first registration.
void EnsureStandardClasses() {
    System* sys = Current();
    if (!sys) {
        return;
    }
    {
        auto lock = LockSystem(*sys);
        // WC_FRAME stands for the whole set: once it is present, none of the registrations below
        // run again.
        if (sys->classes.count(WC_FRAME)) {
            return;
        }
    }
    WinRegisterClass(0, WC_FRAME, FrameProc, CS_FRAME, 16);
    WinRegisterClass(0, WC_TITLEBAR, TitleBarProc, 0, 8);
    WinRegisterClass(0, "#sysmenu", SysMenuProc, 0, 8);
    WinRegisterClass(0, "#minmax", MinMaxProc, 0, 8);
    WinRegisterClass(0, WC_STATIC, StaticProc, CS_PARENTCLIP, 8);
    WinRegisterClass(0, WC_BUTTON, ButtonProc, 0, 16);
    SetInspectFields(WC_BUTTON, InspectButton);
    WinRegisterClass(0, WC_ENTRYFIELD, EntryFieldProc, 0, 8);
    WinRegisterClass(0, WC_SCROLLBAR, ScrollBarProc, 0, 8);
    SetInspectFields(WC_SCROLLBAR, InspectScrollBar);
    WinRegisterClass(0, WC_LISTBOX, ListBoxProc, 0, 8);
    SetInspectFields(WC_LISTBOX, InspectListBox);
    WinRegisterClass(0, WC_MENU, MenuProc, 0, 8);
}

// Rectangles exclude their top and right bounds, so each edge lies one pel inside r. For r = {0,
// 0, 10, 5} the light edges are row 4 and column 0, the dark ones row 0 and column 9.
void DrawRaisedBox(HPS hps, const RECTL& r, LONG face) {
    RECTL in = r;
    WinFillRect(hps, &in, face);
    RECTL edge{r.xLeft, r.yTop - 1, r.xRight, r.yTop};
    WinFillRect(hps, &edge, SYSCLR_BUTTONLIGHT);
    edge = {r.xLeft, r.yBottom, r.xLeft + 1, r.yTop};
    WinFillRect(hps, &edge, SYSCLR_BUTTONLIGHT);
    // The dark edges come after the light ones and so take the two corners they share, bottom left
    // and top right.
    edge = {r.xLeft, r.yBottom, r.xRight, r.yBottom + 1};
    WinFillRect(hps, &edge, SYSCLR_BUTTONDARK);
    edge = {r.xRight - 1, r.yBottom, r.xRight, r.yTop};
    WinFillRect(hps, &edge, SYSCLR_BUTTONDARK);
}

} // namespace pm::win
