// The dialog manager: dialogs made from templates, run modally, dismissed.
// A dialog's record lives on its frame, apart from the frame's control
// state, so that a dialog can still be ended while its frame is being
// destroyed.
#include <algorithm>

#include "platform/win/controls.h"
#include "platform/win/dialog/dialog.h"
#include "platform/win/resources.h"

namespace pm::win {

namespace {

void Remember(HWND hwnd, std::shared_ptr<Dialog> dlg) {
    WithWindow(hwnd, 0, [&](System&, Window& w) { return w.dialog = std::move(dlg), 0; });
}

struct Units {
    bool pels;
    LONG X(LONG v) const { return pels ? v : DlgUnitsToPelsX(v); }
    LONG Y(LONG v) const { return pels ? v : DlgUnitsToPelsY(v); }
};

// Makes `count` subtrees of items from t->aItems[next] on as children of
// parent, owned by the dialog.
bool CreateItems(HWND frame, HWND parent, const DLGTEMPLATE& t, ULONG& next, ULONG count,
                 const Units& u, Dialog& dlg) {
    for (ULONG k = 0; k < count; ++k) {
        if (next >= t.cItems) {
            return false;
        }
        const DLGTITEM& it = t.aItems[next++];
        const HWND h = WinCreateWindow(parent, it.pszClass, it.pszText, it.flStyle, u.X(it.x),
                                       u.Y(it.y), u.X(it.cx), u.Y(it.cy), frame, HWND_BOTTOM, it.id,
                                       it.pCtlData, nullptr);
        if (!h) {
            return false;
        }
        dlg.items.push_back(h);
        if (it.cChildren && !CreateItems(frame, h, t, next, it.cChildren, u, dlg)) {
            return false;
        }
    }
    return true;
}

HWND FirstTabStop(const Dialog& dlg) {
    for (HWND h : dlg.items) {
        if (IsTabStop(h)) {
            return h;
        }
    }
    return 0;
}

// The top-level window that hwnd belongs to, or 0 (the desktop itself).
HWND TopLevel(HWND hwnd) {
    return WithWindow(hwnd, HWND(0), [](System& sys, Window& w) {
        Window* top = TopLevelOf(sys, &w);
        return top ? top->hwnd : HWND(0);
    });
}

bool OwnedByThread(HWND hwnd) {
    return WithWindow(hwnd, false, [](System& sys, Window& w) {
        return w.queue && w.queue == CurrentQueue(sys);
    });
}

} // namespace

SIZEL LargestDialog() {
    SIZEL size{0, 0};
    for (const void* p : ResourcesOf(RT_DIALOG)) {
        const auto* t = static_cast<const DLGTEMPLATE*>(p);
        if (!t->cItems || !t->aItems) {
            continue;
        }
        const Units u{(t->fs & DTF_PELS) != 0};
        size.cx = std::max(size.cx, u.X(t->aItems[0].cx));
        size.cy = std::max(size.cy, u.Y(t->aItems[0].cy));
    }
    return size;
}

std::shared_ptr<Dialog> DialogOf(HWND hwndDlg) {
    return WithWindow(hwndDlg, std::shared_ptr<Dialog>(),
                      [](System&, Window& w) { return w.dialog; });
}

void ForgetDialog(HWND hwndDlg) {
    WithWindow(hwndDlg, 0, [](System&, Window& w) { return w.dialog.reset(), 0; });
}

bool IsTabStop(HWND hwnd) {
    // By the item's own style: the dialog is still hidden at WM_INITDLG.
    const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    return (style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

bool IsPushButton(HWND hwnd) {
    return WithWindow(hwnd, false, [](System&, Window& w) {
        return w.cls && w.cls->name == WC_BUTTON && (w.style & BS_TYPEMASK) == BS_PUSHBUTTON;
    });
}

void FollowFocus(HWND hwndDlg, Dialog& dlg) {
    (void)hwndDlg;
    const HWND focus = WinQueryFocus(HWND_DESKTOP);
    if (!focus || std::find(dlg.items.begin(), dlg.items.end(), focus) == dlg.items.end()) {
        return; // the focus is elsewhere (a message box): the emphasis stays
    }
    dlg.lastFocus = focus;
    const HWND want = IsPushButton(focus) ? focus : dlg.defaultButton;
    if (want == dlg.shownDefault) {
        return;
    }
    if (dlg.shownDefault && WinIsWindow(0, dlg.shownDefault)) {
        WinSendMsg(dlg.shownDefault, BM_SETDEFAULT, MPFROMSHORT(FALSE), nullptr);
    }
    if (want) {
        WinSendMsg(want, BM_SETDEFAULT, MPFROMSHORT(TRUE), nullptr);
    }
    dlg.shownDefault = want;
}

ULONG ProcessDialog(HWND hwndDlg, bool* pfQuit, const std::vector<HWND>& alsoDisable) {
    if (pfQuit) {
        *pfQuit = false;
    }
    auto dlg = DialogOf(hwndDlg);
    System* sys = Current();
    if (!dlg || !sys || !OwnedByThread(hwndDlg) || dlg->loop) {
        return DID_ERROR; // not ours to run, or running already
    }
    if (dlg->dismissed) {
        WinShowWindow(hwndDlg, FALSE);
        return dlg->result;
    }
    const HWND prevActive = dlg->prevActive;
    const HWND prevFocus = dlg->prevFocus;
    // A press or a drag of this thread that is under way would take the
    // dialog's input.
    if (const HWND capture = WinQueryCapture(HWND_DESKTOP); capture && OwnedByThread(capture)) {
        WinSetCapture(HWND_DESKTOP, 0);
    }
    // Only windows that are enabled now are disabled, and enabled again
    // afterwards: one disabled by someone else stays so.
    std::vector<HWND> disabled;
    std::vector<HWND> candidates = alsoDisable;
    candidates.push_back(TopLevel(WinQueryWindow(hwndDlg, QW_OWNER)));
    for (HWND h : candidates) {
        if (h && h != hwndDlg && WinIsWindowEnabled(h) &&
            std::find(disabled.begin(), disabled.end(), h) == disabled.end()) {
            WinEnableWindow(h, FALSE);
            disabled.push_back(h);
        }
    }
    // Activation hands the focus to the dialog, which passes it on to the
    // item it had last: the one to have it first.
    if (dlg->focusOnShow) {
        dlg->lastFocus = dlg->focusOnShow;
    }
    WinSetWindowPos(hwndDlg, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
    if (dlg->focusOnShow && WinIsWindow(0, dlg->focusOnShow)) {
        WinSetFocus(HWND_DESKTOP, dlg->focusOnShow);
    }
    FollowFocus(hwndDlg, *dlg);

    ModalLoop loop;
    loop.afterDispatch = [&] { FollowFocus(hwndDlg, *dlg); };
    dlg->loop = &loop;
    const bool ran = loop.Run([&] { return dlg->dismissed || !WinIsWindow(0, hwndDlg); });
    dlg->loop = nullptr;
    if (!dlg->dismissed) {
        dlg->dismissed = true;
        dlg->result = ran ? DID_ERROR : DID_CANCEL; // destroyed from outside, or WM_QUIT
    }
    if (pfQuit) {
        *pfQuit = !ran;
    }
    const bool wasActive = WinQueryActiveWindow(HWND_DESKTOP) == hwndDlg;
    for (HWND h : disabled) {
        WinEnableWindow(h, TRUE);
    }
    if (WinIsWindow(0, hwndDlg)) {
        WinShowWindow(hwndDlg, FALSE);
    }
    if (wasActive && prevActive && WinIsWindow(0, prevActive) && WinIsWindowEnabled(prevActive)) {
        WinSetActiveWindow(HWND_DESKTOP, prevActive);
        if (prevFocus && WinIsChild(prevFocus, prevActive) && WinIsWindowEnabled(prevFocus)) {
            WinSetFocus(HWND_DESKTOP, prevFocus);
        }
    }
    return dlg->result;
}

} // namespace pm::win

using namespace pm;
using namespace pm::win;

HWND WinCreateDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, const DLGTEMPLATE* pdlgt,
                  PVOID pCreateParams) {
    System* sys = Current();
    if (!sys || !pdlgt || pdlgt->cItems == 0 || !pdlgt->aItems) {
        return 0;
    }
    {
        auto lock = LockSystem(*sys);
        if (!CurrentQueue(*sys)) {
            return 0;
        }
    }
    EnsureStandardClasses();
    const HWND prevActive = WinQueryActiveWindow(HWND_DESKTOP);
    const HWND prevFocus = WinQueryFocus(HWND_DESKTOP);
    const Units u{(pdlgt->fs & DTF_PELS) != 0};
    const DLGTITEM& f = pdlgt->aItems[0];
    ULONG fcf = f.pCtlData ? *static_cast<const ULONG*>(f.pCtlData) : 0;
    const HWND owner = hwndOwner == HWND_DESKTOP ? 0 : hwndOwner;
    const HWND frame =
        WinCreateWindow(hwndParent ? hwndParent : HWND_DESKTOP, f.pszClass ? f.pszClass : WC_FRAME,
                        f.pszText, f.flStyle & ~WS_VISIBLE, u.X(f.x), u.Y(f.y), u.X(f.cx),
                        u.Y(f.cy), owner, HWND_TOP, f.id, &fcf, nullptr);
    if (!frame) {
        return 0;
    }
    // The frame's own controls (a title bar) take their places now, as the
    // frame was made at its size.
    WinSendMsg(frame, WM_FORMATFRAME, nullptr, nullptr);
    auto dlg = std::make_shared<Dialog>();
    dlg->prevActive = prevActive;
    dlg->prevFocus = prevFocus;
    ULONG next = 1;
    // Every item belongs to the frame's tree: a template with items left over
    // is as broken as one that runs short.
    if (!CreateItems(frame, frame, *pdlgt, next, f.cChildren, u, *dlg) || next != pdlgt->cItems) {
        WinDestroyWindow(frame);
        return 0;
    }
    Remember(frame, dlg);
    dlg->frameProc = WinSubclassWindow(frame, pfnDlgProc ? pfnDlgProc : WinDefDlgProc);
    for (HWND h : dlg->items) {
        if (LONGFROMMR(WinSendMsg(h, WM_QUERYDLGCODE, nullptr, nullptr)) & DLGC_DEFAULT) {
            dlg->defaultButton = dlg->shownDefault = h;
            break;
        }
    }
    const HWND first = FirstTabStop(*dlg);
    dlg->focusOnShow = first;
    if (WinSendMsg(frame, WM_INITDLG, MPFROMHWND(first), pCreateParams)) {
        // The procedure chose the focus itself.
        const HWND focus = WinQueryFocus(HWND_DESKTOP);
        dlg->focusOnShow = focus && WinIsChild(focus, frame) ? focus : 0;
    }
    return frame;
}

HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams) {
    (void)hmod;
    const auto* t = static_cast<const DLGTEMPLATE*>(FindResource(RT_DIALOG, idDlg));
    return t ? WinCreateDlg(hwndParent, hwndOwner, pfnDlgProc, t, pCreateParams) : 0;
}

ULONG WinProcessDlg(HWND hwndDlg) {
    return ProcessDialog(hwndDlg, nullptr);
}

ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams) {
    const HWND dlg = WinLoadDlg(hwndParent, hwndOwner, pfnDlgProc, hmod, idDlg, pCreateParams);
    if (!dlg) {
        return DID_ERROR;
    }
    const ULONG result = WinProcessDlg(dlg);
    WinDestroyWindow(dlg); // and its record with it
    return result;
}

BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult) {
    auto dlg = DialogOf(hwndDlg);
    if (!dlg) {
        return FALSE;
    }
    // The record belongs to the dialog's thread; another thread's call is
    // carried out there.
    RunOnOwner(hwndDlg, [dlg, hwndDlg, usResult]() -> MRESULT {
        dlg->result = usResult;
        dlg->dismissed = true;
        if (dlg->loop) {
            dlg->loop->End();
        } else {
            WinShowWindow(hwndDlg, FALSE);
        }
        return nullptr;
    });
    return TRUE;
}
