// WinMessageBox: a dialog of the dialog manager, its template built at run
// time in pels: a top-level frame (title bar with the caption, dialog
// border, save-bits) whose client (FID_CLIENT) shows the icon and holds the
// text, a static with DT_WORDBREAK, and a row of WC_BUTTON push buttons; run
// modally on the calling thread by the dialog manager.
//
// Our choices:
// - The box is always a top-level window; hwndParent is not used. It is
//   centred on the owner when the owner is a real window, else on the
//   screen, and kept on the screen.
// - Application-modal: every top-level window of the calling thread and the
//   owner's top-level window are disabled while the box is up; exactly those
//   that were enabled are enabled again afterwards, and the window that was
//   active (with its focus) is active again when the box still was.
//   MB_SYSTEMMODAL is treated the same way. A capture held by a window of the
//   thread is released, and a modal tracker's input hook (a drag, a menu) is
//   suspended while the box is up.
// - Not movable unless MB_MOVEABLE: the box's title bar does not start a
//   drag.
// - The text is wrapped at spaces (a word too long for a line is broken where
//   it must be) to at most 52 average characters or two thirds of the screen;
//   '\n' starts a new line. A '~' in the text is shown as it is.
// - Buttons: "~OK", "~Cancel", "~Yes", "~No", "~Retry", "~Enter", and with
//   MB_HELP a "~Help" button that posts WM_HELP(idWindow) to the owner and
//   leaves the box up. An unknown button set shows OK. MB_DEFBUTTONn picks the
//   default (the first when there is no such button); the default has the
//   focus, and the default emphasis follows the focus (the dialog manager's
//   rule).
// - Keys: Enter (either) presses the focused button; Esc presses Cancel, or in
//   a box with a single answer that answer (MB_OK gives MBID_OK), and does
//   nothing in a Yes/No box; Tab, Shift+Tab and the arrow keys move the
//   focus; a button's mnemonic letter, with or without Alt, presses it. Keys
//   act when they go down, and held (repeating) keys are ignored, so the key
//   that opened the box does not also close it.
// - Closing the box (WM_CLOSE, say from the host) and a WM_QUIT met in its
//   loop end it with its "dismiss" answer: Cancel, else No, else the default
//   button. WM_QUIT is posted again for the caller's own loop once the box is
//   gone. A box destroyed from outside returns MBID_ERROR.
// - A thread without a message queue (a worker reporting a failure) gets one
//   for the length of the box. MBID_ERROR, without a box or a log line, when
//   there is no window system or no queue can be made.
// - PM_LOG: "msgbox CAPTION: TEXT" (newlines as spaces) when the box shows,
//   "msgbox-result ID" when it ends; each line is one append to the file,
//   opened and closed for it. A log that cannot be opened is said once on
//   standard error, at the first line that could not go to it; the box
//   itself shows all the same.
// - In a screen-saver module (SV_HOSTMODE) nobody can answer a box: the
//   caption and the text go to standard error as one line instead, the log
//   lines are written as for a box, and the answer is the default button's,
//   at once.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/base/envvalue.h"
#include "platform/base/printline.h"
#include "platform/gpi/surface.h"
#include "platform/win/controls/control.h"
#include "platform/win/dialog/dialog.h"
#include "platform/win/dialog/msgbox.h"
#include "platform/win/frame.h"
#include "platform/win/text.h"

namespace pm::win {

namespace {

constexpr const char* MSGBOX_CLASS = "#msgbox";
constexpr const char* DEFAULT_CAPTION = "Message";
constexpr LONG WRAP_CHARS = 52; // widest text line, in average characters
constexpr USHORT ID_TEXT = 0xFFFF;

struct ButtonSpec {
    USHORT id;
    const char* text;
};

std::vector<ButtonSpec> ButtonsFor(ULONG flStyle) {
    const ButtonSpec ok{MBID_OK, "~OK"}, cancel{MBID_CANCEL, "~Cancel"}, yes{MBID_YES, "~Yes"},
        no{MBID_NO, "~No"}, retry{MBID_RETRY, "~Retry"}, enter{MBID_ENTER, "~Enter"};
    std::vector<ButtonSpec> b;
    switch (flStyle & 0x000F) {
        case MB_OKCANCEL:
            b = {ok, cancel};
            break;
        case MB_RETRYCANCEL:
            b = {retry, cancel};
            break;
        case MB_YESNO:
            b = {yes, no};
            break;
        case MB_YESNOCANCEL:
            b = {yes, no, cancel};
            break;
        case MB_CANCEL:
            b = {cancel};
            break;
        case MB_ENTER:
            b = {enter};
            break;
        default:
            b = {ok};
            break;
    }
    if (flStyle & MB_HELP) {
        b.push_back({MBID_HELP, "~Help"});
    }
    return b;
}

ULONG IconFor(ULONG flStyle) {
    for (ULONG icon : {MB_ICONHAND, MB_ICONEXCLAMATION, MB_ICONQUESTION, MB_ICONASTERISK}) {
        if (flStyle & icon) {
            return icon;
        }
    }
    return 0;
}

// Said once a run, whatever fails first: the boxes go on showing.
void LogFailed(const char* path, int err) {
    static std::atomic<bool> reported{false};
    if (!reported.exchange(true)) {
        PrintLine("cannot write to PM_LOG=\"%s\": %s", EscapeForMessage(path).c_str(),
                  std::strerror(err));
    }
}

void AppendLog(const std::string& line) {
    const char* path = std::getenv("PM_LOG");
    if (!path || !*path) {
        return;
    }
    // Non-blocking, so that a pipe nobody reads in its place cannot hang a box.
    const int fd =
        ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) {
        LogFailed(path, errno);
        return;
    }
    const std::string out = line + "\n";
    // One write, so that the lines of several processes do not mix; a short
    // one (a full file system) counts as failed.
    const ssize_t written = ::write(fd, out.data(), out.size());
    if (written != static_cast<ssize_t>(out.size())) {
        LogFailed(path, written < 0 ? errno : ENOSPC);
    }
    ::close(fd);
}

// ---- the body: the client window -------------------------------------------------

// mp1 of WM_CREATE: the box's shared state.
MRESULT BodyProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE:
            if (mp1) {
                SetControlState(hwnd, *static_cast<std::shared_ptr<MsgBox>*>(mp1));
            }
            return nullptr;
        case WM_PAINT:
            if (auto box = ControlState<MsgBox>(hwnd)) {
                PaintBox(hwnd, *box);
                return nullptr;
            }
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// ---- the dialog -----------------------------------------------------------------

std::shared_ptr<MsgBox> BoxOf(HWND hwndDlg) {
    return ControlState<MsgBox>(WinWindowFromID(hwndDlg, FID_CLIENT));
}

HWND ButtonOf(HWND hwndDlg, USHORT id) {
    return WinWindowFromID(WinWindowFromID(hwndDlg, FID_CLIENT), id);
}

void Press(HWND hwndDlg, USHORT id) {
    if (HWND b = ButtonOf(hwndDlg, id)) {
        WinSendMsg(b, BM_CLICK, nullptr, nullptr);
    }
}

// The box's own keys; the rest (Tab, the arrows, Enter) are the dialog
// manager's.
bool Key(HWND hwndDlg, const MsgBox& box, MPARAM mp1, MPARAM mp2) {
    const USHORT fs = SHORT1FROMMP(mp1);
    if (fs & (KC_KEYUP | KC_PREVDOWN)) {
        return true; // keys act when they go down, once
    }
    const USHORT vk = (fs & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
    if (vk == VK_ESC) {
        if (box.escape) {
            Press(hwndDlg, box.escape);
        }
        return true;
    }
    const USHORT ch = SHORT1FROMMP(mp2);
    if (vk || !(fs & KC_CHAR) || (fs & KC_CTRL) || !ch) {
        return false;
    }
    for (USHORT id : box.ids) {
        const HWND b = ButtonOf(hwndDlg, id);
        if (b && WinSendMsg(b, WM_MATCHMNEMONIC, MPFROMSHORT(ch), nullptr)) {
            WinSendMsg(b, BM_CLICK, nullptr, nullptr);
            return true;
        }
    }
    return false;
}

// The title bar of a box that may not be moved: a press does not drag.
MRESULT FixedTitleBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_BUTTON1DOWN || msg == WM_BUTTON1DBLCLK) {
        return MRFROMLONG(TRUE);
    }
    return TitleBarProc(hwnd, msg, mp1, mp2);
}

MRESULT MsgBoxDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    auto box = BoxOf(hwnd);
    if (!box) {
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
    switch (msg) {
        case WM_INITDLG:
            if (!box->movable) {
                WinSubclassWindow(WinWindowFromID(hwnd, FID_TITLEBAR), FixedTitleBarProc);
            }
            return MRFROMLONG(FALSE); // the focus goes to the first button: the default
        case WM_COMMAND: {
            const USHORT id = SHORT1FROMMP(mp1);
            if (id == MBID_HELP) {
                if (box->owner) {
                    WinPostMsg(box->owner, WM_HELP, MPFROMSHORT(box->idWindow),
                               MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
                }
            } else if (std::find(box->ids.begin(), box->ids.end(), id) != box->ids.end()) {
                WinDismissDlg(hwnd, id);
            }
            return nullptr;
        }
        case WM_CHAR:
            if (Key(hwnd, *box, mp1, mp2)) {
                return MRFROMLONG(TRUE);
            }
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
        case WM_CLOSE:
            WinDismissDlg(hwnd, box->dismiss);
            return nullptr;
        default:
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

// ---- the template -------------------------------------------------------------------

struct Built {
    std::vector<DLGTITEM> items;
    ULONG fcf = FCF_TITLEBAR | FCF_DLGBORDER;
    std::shared_ptr<MsgBox> box;
};

// Sizes the box for its text and buttons and writes its template.
void Layout(Built& b, std::string_view text, PCSZ caption,
            const std::vector<ButtonSpec>& buttonKinds, HWND owner, const char* textz) {
    MsgBox& box = *b.box;
    FONTMETRICS fm{};
    HPS hps = WinGetPS(HWND_DESKTOP);
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    WinReleasePS(hps);
    const LONG cxAve = std::max<LONG>(fm.lAveCharWidth, 1);
    const LONG margin = 2 * cxAve;
    const LONG cxScreen = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG cyScreen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    const LONG bx = WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME);
    const LONG by = WinQuerySysValue(HWND_DESKTOP, SV_CYDLGFRAME);
    const LONG cyTitle = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);

    box.cxIcon = box.icon ? WinQuerySysValue(HWND_DESKTOP, SV_CXICON) : 0;
    const LONG cyIcon = box.icon ? WinQuerySysValue(HWND_DESKTOP, SV_CYICON) : 0;
    const LONG iconRoom = box.icon ? box.cxIcon + margin : 0;
    const LONG wrap =
        std::max<LONG>(std::min<LONG>(WRAP_CHARS * cxAve, cxScreen * 2 / 3 - iconRoom), 8 * cxAve);
    const TextExtent extent = MeasureText(text, wrap, 0);
    const LONG cxText = std::max<LONG>(extent.cxWidest, 1);
    const LONG cyText = std::max<LONG>(extent.cLines, 1) * LineHeight();

    const LONG gap = cxAve;
    const LONG cyButton = fm.lMaxBaselineExt + 8;
    LONG cxButton = 8 * cxAve;
    for (const ButtonSpec& k : buttonKinds) {
        cxButton = std::max(cxButton, gpi::QueryTextWidth(k.text, gpi::TEXT_MNEMONIC) + 4 * cxAve);
    }
    const auto n = static_cast<LONG>(buttonKinds.size());
    const LONG cxRow = n * cxButton + (n - 1) * gap;

    const LONG cxCaption = gpi::QueryTextWidth(caption, 0) + 2 * cxAve;
    const LONG cxClient =
        std::min(std::max({iconRoom + cxText, cxRow, cxCaption}) + 2 * margin, cxScreen - 2 * bx);
    const LONG cyContent = std::max(cyIcon, cyText);
    const LONG cyClient =
        std::min(margin + cyButton + margin + cyContent + margin, cyScreen - 2 * by - cyTitle);

    // Content: the icon at the top left, the text beside it, the shorter of
    // the two centred on the taller.
    const LONG top = cyClient - margin;
    box.iconAt = POINTL{margin, top - cyContent + (cyContent - cyIcon) / 2};
    const LONG xText = margin + iconRoom;
    const LONG yTextTop = top - (cyContent - cyText) / 2;
    const LONG xButtons = (cxClient - cxRow) / 2;

    // Centred on the owner or the screen, and kept on the screen.
    const LONG cxFrame = cxClient + 2 * bx;
    const LONG cyFrame = cyClient + 2 * by + cyTitle;
    SWP around{0, 0, 0, cxScreen, cyScreen, 0, 0};
    if (owner) {
        POINTL origin{0, 0};
        WinMapWindowPoints(owner, HWND_DESKTOP, &origin, 1);
        WinQueryWindowPos(owner, &around);
        around.x = origin.x;
        around.y = origin.y;
    }
    const LONG x = std::clamp<LONG>(around.x + (around.cx - cxFrame) / 2, 0,
                                    std::max<LONG>(cxScreen - cxFrame, 0));
    const LONG y = std::clamp<LONG>(around.y + (around.cy - cyFrame) / 2, 0,
                                    std::max<LONG>(cyScreen - cyFrame, 0));

    auto s16 = [](LONG v) { return static_cast<SHORT>(std::clamp<LONG>(v, -32768, 32767)); };
    b.items.push_back(DLGTITEM{WC_FRAME, WS_SAVEBITS | WS_CLIPSIBLINGS | FS_DLGBORDER, box.idWindow,
                               s16(x), s16(y), s16(cxFrame), s16(cyFrame), caption, 1, &b.fcf});
    b.items.push_back(DLGTITEM{MSGBOX_CLASS, WS_VISIBLE, static_cast<USHORT>(FID_CLIENT), s16(bx),
                               s16(by), s16(cxClient), s16(cyClient), nullptr,
                               static_cast<USHORT>(1 + n), &b.box});
    b.items.push_back(DLGTITEM{WC_STATIC, WS_VISIBLE | WS_GROUP | SS_TEXT | DT_LEFT | DT_WORDBREAK,
                               ID_TEXT, s16(xText), s16(yTextTop - cyText), s16(cxText),
                               s16(cyText), textz, 0, nullptr});
    for (std::size_t i = 0; i < buttonKinds.size(); ++i) {
        const ULONG style = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | (i == 0 ? WS_GROUP : 0) |
                            (i == box.current ? BS_DEFAULT : 0);
        b.items.push_back(DLGTITEM{WC_BUTTON, style, buttonKinds[i].id,
                                   s16(xButtons + static_cast<LONG>(i) * (cxButton + gap)),
                                   s16(margin), s16(cxButton), s16(cyButton), buttonKinds[i].text,
                                   0, nullptr});
    }
}

std::string OneLine(std::string_view text) {
    std::string s(text);
    std::replace(s.begin(), s.end(), '\n', ' ');
    std::replace(s.begin(), s.end(), '\r', ' ');
    return s;
}

// The windows the box makes unusable besides its owner: the calling
// thread's top-level windows.
std::vector<HWND> ThreadWindows(System& sys, Queue* q) {
    auto lock = LockSystem(sys);
    std::vector<HWND> out;
    for (Window* w : sys.desktop->children) {
        if (w->queue == q) {
            out.push_back(w->hwnd);
        }
    }
    return out;
}

USHORT ShowBox(HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, USHORT idWindow, ULONG flStyle) {
    System* sys = Current();
    if (!sys) {
        return MBID_ERROR;
    }
    Queue* q = nullptr;
    HWND owner = 0;
    {
        auto lock = LockSystem(*sys);
        q = CurrentQueue(*sys);
        if (!q) {
            return MBID_ERROR;
        }
        const Window* o = FindWindow(*sys, hwndOwner);
        if (o && o != sys->desktop && o != sys->objectWindow) {
            owner = o->hwnd;
        }
    }
    EnsureStandardClasses();
    WinRegisterClass(0, MSGBOX_CLASS, BodyProc, 0, 0);
    const char* caption = pszCaption ? pszCaption : DEFAULT_CAPTION;
    const char* textz = pszText ? pszText : "";

    Built b;
    b.box = std::make_shared<MsgBox>();
    MsgBox& box = *b.box;
    box.icon = IconFor(flStyle);
    box.owner = owner;
    box.idWindow = idWindow;
    box.movable = (flStyle & MB_MOVEABLE) != 0;
    const std::vector<ButtonSpec> buttonKinds = ButtonsFor(flStyle);
    const std::size_t def = (flStyle & (MB_DEFBUTTON2 | MB_DEFBUTTON3)) / MB_DEFBUTTON2;
    box.current = def < buttonKinds.size() ? def : 0;
    for (const ButtonSpec& k : buttonKinds) {
        box.ids.push_back(k.id);
    }
    auto has = [&](USHORT id) {
        return std::find(box.ids.begin(), box.ids.end(), id) != box.ids.end();
    };
    const std::size_t answers = box.ids.size() - (has(MBID_HELP) ? 1 : 0);
    box.escape = has(MBID_CANCEL) ? MBID_CANCEL : answers == 1 ? box.ids[0] : 0;
    box.dismiss = has(MBID_CANCEL)                    ? MBID_CANCEL
                  : has(MBID_NO)                      ? MBID_NO
                  : box.ids[box.current] != MBID_HELP ? box.ids[box.current]
                                                      : box.ids[0];
    if (WinQuerySysValue(HWND_DESKTOP, SV_HOSTMODE) == HOSTMODE_MODULE) {
        const USHORT answer = box.ids[box.current] != MBID_HELP ? box.ids[box.current] : box.ids[0];
        PrintLine("%s: %s", OneLine(caption).c_str(), OneLine(textz).c_str());
        AppendLog("msgbox " + OneLine(caption) + ": " + OneLine(textz));
        AppendLog("msgbox-result " + std::to_string(answer));
        return answer;
    }
    Layout(b, textz, caption, buttonKinds, owner, textz);
    const DLGTEMPLATE t{850, DTF_PELS, static_cast<ULONG>(b.items.size()), b.items.data()};

    const std::vector<HWND> alsoDisable = ThreadWindows(*sys, q);
    const HWND frame = WinCreateDlg(HWND_DESKTOP, owner, MsgBoxDlgProc, &t, nullptr);
    if (!frame) {
        return MBID_ERROR;
    }
    // The default button has the focus when the box shows.
    if (auto dlg = DialogOf(frame)) {
        dlg->focusOnShow = ButtonOf(frame, box.ids[box.current]);
    }
    AppendLog("msgbox " + OneLine(caption) + ": " + OneLine(textz));
    bool quit = false;
    const ULONG r = ProcessDialog(frame, &quit, alsoDisable);
    const USHORT result = quit ? box.dismiss : static_cast<USHORT>(r);
    if (WinIsWindow(0, frame)) {
        WinDestroyWindow(frame); // and its record with it
    }
    AppendLog("msgbox-result " + std::to_string(result));
    return result;
}

} // namespace

HWND NewestMessageBox() {
    System* sys = Current();
    if (!sys) {
        return 0;
    }
    auto lock = LockSystem(*sys);
    HWND newest = 0;
    for (Window* frame : sys->desktop->children) {
        if (!IsShowing(frame)) {
            continue;
        }
        for (Window* c : frame->children) {
            if (c->cls && c->cls->name == MSGBOX_CLASS && frame->hwnd > newest) {
                newest = frame->hwnd;
            }
        }
    }
    return newest;
}

} // namespace pm::win

using namespace pm;
using namespace pm::win;

USHORT WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption,
                     USHORT idWindow, ULONG flStyle) {
    (void)hwndParent;
    System* sys = Current();
    if (!sys) {
        return MBID_ERROR;
    }
    bool haveQueue;
    {
        auto lock = LockSystem(*sys);
        haveQueue = CurrentQueue(*sys) != nullptr;
    }
    if (haveQueue) {
        return ShowBox(hwndOwner, pszText, pszCaption, idWindow, flStyle);
    }
    const HAB hab = WinInitialize(0);
    const HMQ hmq = hab ? WinCreateMsgQueue(hab, 0) : 0;
    if (!hmq) {
        return MBID_ERROR;
    }
    const USHORT r = ShowBox(hwndOwner, pszText, pszCaption, idWindow, flStyle);
    WinDestroyMsgQueue(hmq);
    return r;
}
