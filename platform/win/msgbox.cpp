// WinMessageBox: a top-level frame (title bar with the caption, dialog
// border, save-bits) whose client shows an icon, the word-wrapped text and a
// row of WC_BUTTON push buttons, run modally on the calling thread.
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
//   focus, and the default emphasis follows the focus.
// - Keys: Enter (either) presses the default button; Esc presses Cancel, or in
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
#include "platform/win/controls.h"
#include "platform/win/frame.h"
#include "platform/win/msgbox.h"

namespace pm::win {

namespace {

constexpr const char* MSGBOX_CLASS = "#msgbox";
constexpr const char* DEFAULT_CAPTION = "Message";
constexpr LONG WRAP_CHARS = 52; // widest text line, in average characters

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

void AppendLog(const std::string& line) {
    const char* path = std::getenv("PM_LOG");
    if (!path || !*path) {
        return;
    }
    // Non-blocking, so that a pipe nobody reads in its place cannot hang a box.
    const int fd =
        ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) {
        static std::atomic<bool> reported{false};
        const int err = errno;
        if (!reported.exchange(true)) {
            PrintLine("cannot write to PM_LOG=\"%s\": %s", EscapeForMessage(path).c_str(),
                      std::strerror(err));
        }
        return;
    }
    const std::string out = line + "\n";
    // One write, so that the lines of several processes do not mix.
    const ssize_t written = ::write(fd, out.data(), out.size());
    (void)written;
    ::close(fd);
}

std::shared_ptr<MsgBox> BoxOf(HWND client) {
    System* sys = Current();
    if (!sys) {
        return nullptr;
    }
    auto lock = LockSystem(*sys);
    Window* w = FindWindow(*sys, client);
    if (!w || !w->cls || w->cls->name != MSGBOX_CLASS) {
        return nullptr;
    }
    return std::static_pointer_cast<MsgBox>(w->extra);
}

// ---- behaviour ------------------------------------------------------------------

// Ends the box with an answer. When a message sent from another thread ends
// it, the loop is asleep in WinGetMsg and a posted WM_NULL wakes it.
void End(MsgBox& box, USHORT result) {
    if (box.done) {
        return;
    }
    box.result = result;
    box.done = true;
    if (box.waiting) {
        WinPostMsg(0, WM_NULL, nullptr, nullptr);
    }
}

// The default emphasis goes to the button with the focus.
void FollowFocus(MsgBox& box) {
    const HWND focus = WinQueryFocus(HWND_DESKTOP);
    for (std::size_t i = 0; i < box.buttons.size(); ++i) {
        if (box.buttons[i] == focus && i != box.current) {
            WinSendMsg(box.buttons[box.current], BM_SETDEFAULT, MPFROMSHORT(FALSE), nullptr);
            WinSendMsg(focus, BM_SETDEFAULT, MPFROMSHORT(TRUE), nullptr);
            box.current = i;
        }
    }
}

void Press(MsgBox& box, USHORT id) {
    for (std::size_t i = 0; i < box.ids.size(); ++i) {
        if (box.ids[i] == id) {
            WinSendMsg(box.buttons[i], BM_CLICK, nullptr, nullptr);
        }
    }
}

void MoveFocus(MsgBox& box, int step) {
    const auto n = static_cast<int>(box.buttons.size());
    if (n == 0) {
        return;
    }
    const int next = (static_cast<int>(box.current) + step + n) % n;
    WinSetFocus(HWND_DESKTOP, box.buttons[static_cast<std::size_t>(next)]);
    FollowFocus(box);
}

bool Key(MsgBox& box, MPARAM mp1, MPARAM mp2) {
    const USHORT fs = SHORT1FROMMP(mp1);
    if (fs & (KC_KEYUP | KC_PREVDOWN)) {
        return false;
    }
    const USHORT vk = (fs & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
    switch (vk) {
        case VK_NEWLINE:
        case VK_ENTER:
            if (!box.buttons.empty()) {
                WinSendMsg(box.buttons[box.current], BM_CLICK, nullptr, nullptr);
            }
            return true;
        case VK_ESC:
            if (box.escape) {
                Press(box, box.escape);
            }
            return true;
        case VK_TAB:
            MoveFocus(box, (fs & KC_SHIFT) ? -1 : 1);
            return true;
        case VK_BACKTAB:
        case VK_LEFT:
        case VK_UP:
            MoveFocus(box, -1);
            return true;
        case VK_RIGHT:
        case VK_DOWN:
            MoveFocus(box, 1);
            return true;
        default:
            break;
    }
    const USHORT ch = SHORT1FROMMP(mp2);
    if (!(fs & KC_CHAR) || (fs & KC_CTRL) || !ch) {
        return false;
    }
    for (std::size_t i = 0; i < box.buttons.size(); ++i) {
        if (WinSendMsg(box.buttons[i], WM_MATCHMNEMONIC, MPFROMSHORT(ch), nullptr)) {
            WinSendMsg(box.buttons[i], BM_CLICK, nullptr, nullptr);
            return true;
        }
    }
    return false;
}

MRESULT MsgBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    auto box = BoxOf(hwnd);
    if (!box) {
        return msg == WM_CLOSE ? nullptr : WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    switch (msg) {
        case WM_PAINT:
            PaintBox(hwnd, *box);
            return nullptr;
        case WM_COMMAND: {
            const USHORT id = SHORT1FROMMP(mp1);
            if (id == MBID_HELP) {
                if (box->owner) {
                    WinPostMsg(box->owner, WM_HELP, MPFROMSHORT(box->idWindow),
                               MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
                }
            } else if (std::find(box->ids.begin(), box->ids.end(), id) != box->ids.end()) {
                End(*box, id);
            }
            return nullptr;
        }
        case WM_CHAR:
            // Not passed on: the frame hands its keys to us.
            return MRFROMLONG(Key(*box, mp1, mp2) ? TRUE : FALSE);
        case WM_SETFOCUS:
            // The frame hands the focus to its client; it belongs on a button.
            if (SHORT1FROMMP(mp2) && !box->buttons.empty()) {
                WinSetFocus(HWND_DESKTOP, box->buttons[box->current]);
            }
            return nullptr;
        case WM_CLOSE:
            End(*box, box->dismiss);
            return nullptr;
        case WM_DESTROY:
            End(*box, MBID_ERROR);
            return nullptr;
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// The box's frame hands keys to the client, so that a key that finds the
// frame with the focus (as one may while the box is being activated) counts.
MRESULT BoxFrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CHAR) {
        if (HWND client = WinWindowFromID(hwnd, FID_CLIENT)) {
            return WinSendMsg(client, msg, mp1, mp2);
        }
    }
    return FrameProc(hwnd, msg, mp1, mp2);
}

// The title bar of a box that may not be moved: a press does not drag.
MRESULT FixedTitleBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_BUTTON1DOWN || msg == WM_BUTTON1DBLCLK) {
        return MRFROMLONG(TRUE);
    }
    return TitleBarProc(hwnd, msg, mp1, mp2);
}

struct Geometry {
    SWP frame{};
    LONG cxButton = 0;
    LONG cyButton = 0;
    LONG xButtons = 0;
    LONG yButtons = 0;
    LONG gap = 0;
};

// Sizes the box for its text and buttons and fills in the layout.
Geometry Layout(MsgBox& box, std::string_view text, PCSZ caption,
                const std::vector<ButtonSpec>& buttonKinds, HWND owner) {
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
    box.lines = Wrap(text, wrap);
    LONG cxText = 0;
    for (const std::string& line : box.lines) {
        cxText = std::max(cxText, Width(line));
    }
    box.cyLine = fm.lMaxBaselineExt + fm.lExternalLeading;
    const LONG cyText = static_cast<LONG>(box.lines.size()) * box.cyLine;

    Geometry g;
    g.gap = cxAve;
    g.cyButton = fm.lMaxBaselineExt + 8;
    g.cxButton = 8 * cxAve;
    for (const ButtonSpec& b : buttonKinds) {
        g.cxButton =
            std::max(g.cxButton, gpi::QueryTextWidth(b.text, gpi::TEXT_MNEMONIC) + 4 * cxAve);
    }
    const auto n = static_cast<LONG>(buttonKinds.size());
    const LONG cxRow = n * g.cxButton + (n - 1) * g.gap;

    const LONG cxCaption = gpi::QueryTextWidth(caption, 0) + 2 * cxAve;
    const LONG cxClient =
        std::min(std::max({iconRoom + cxText, cxRow, cxCaption}) + 2 * margin, cxScreen - 2 * bx);
    const LONG cyContent = std::max(cyIcon, cyText);
    const LONG cyClient =
        std::min(margin + g.cyButton + margin + cyContent + margin, cyScreen - 2 * by - cyTitle);

    // Content: the icon at the top left, the text beside it, the shorter of
    // the two centred on the taller.
    const LONG top = cyClient - margin;
    box.iconAt = POINTL{margin, top - cyContent + (cyContent - cyIcon) / 2};
    box.xText = margin + iconRoom;
    box.yFirstBaseline = top - (cyContent - cyText) / 2 - fm.lMaxAscender;
    g.xButtons = (cxClient - cxRow) / 2;
    g.yButtons = margin;

    // Centred on the owner or the screen, and kept on the screen.
    g.frame.cx = cxClient + 2 * bx;
    g.frame.cy = cyClient + 2 * by + cyTitle;
    SWP around{0, 0, 0, cxScreen, cyScreen, 0, 0};
    if (owner) {
        POINTL origin{0, 0};
        WinMapWindowPoints(owner, HWND_DESKTOP, &origin, 1);
        WinQueryWindowPos(owner, &around);
        around.x = origin.x;
        around.y = origin.y;
    }
    g.frame.x = std::clamp<LONG>(around.x + (around.cx - g.frame.cx) / 2, 0,
                                 std::max<LONG>(cxScreen - g.frame.cx, 0));
    g.frame.y = std::clamp<LONG>(around.y + (around.cy - g.frame.cy) / 2, 0,
                                 std::max<LONG>(cyScreen - g.frame.cy, 0));
    return g;
}

std::string OneLine(std::string_view text) {
    std::string s(text);
    std::replace(s.begin(), s.end(), '\n', ' ');
    std::replace(s.begin(), s.end(), '\r', ' ');
    return s;
}

bool OwnedBy(System& sys, HWND hwnd, const Queue* q) {
    auto lock = LockSystem(sys);
    const Window* w = FindWindow(sys, hwnd);
    return w && w->queue == q;
}

// The windows the box makes unusable while it is up: those of the calling
// thread's queue and the owner's top-level window, as far as they are
// enabled now.
std::vector<HWND> WindowsToDisable(System& sys, Queue* q, HWND owner) {
    auto lock = LockSystem(sys);
    std::vector<HWND> out;
    for (Window* w : sys.desktop->children) {
        if (w->queue == q && !(w->style & WS_DISABLED)) {
            out.push_back(w->hwnd);
        }
    }
    if (Window* top = TopLevelOf(sys, FindWindow(sys, owner))) {
        if (!(top->style & WS_DISABLED) &&
            std::find(out.begin(), out.end(), top->hwnd) == out.end()) {
            out.push_back(top->hwnd);
        }
    }
    return out;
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

namespace {
USHORT ShowBox(HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, USHORT idWindow, ULONG flStyle);
} // namespace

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

namespace {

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
    WinRegisterClass(0, MSGBOX_CLASS, MsgBoxProc, 0, 0);
    const char* caption = pszCaption ? pszCaption : DEFAULT_CAPTION;
    const std::string_view text = pszText ? pszText : "";

    auto box = std::make_shared<MsgBox>();
    box->icon = IconFor(flStyle);
    box->owner = owner;
    box->idWindow = idWindow;
    const std::vector<ButtonSpec> buttonKinds = ButtonsFor(flStyle);
    const std::size_t def = (flStyle & (MB_DEFBUTTON2 | MB_DEFBUTTON3)) / MB_DEFBUTTON2;
    box->current = def < buttonKinds.size() ? def : 0;
    for (const ButtonSpec& b : buttonKinds) {
        box->ids.push_back(b.id);
    }
    auto has = [&](USHORT id) {
        return std::find(box->ids.begin(), box->ids.end(), id) != box->ids.end();
    };
    const std::size_t answers = box->ids.size() - (has(MBID_HELP) ? 1 : 0);
    box->escape = has(MBID_CANCEL) ? MBID_CANCEL : answers == 1 ? box->ids[0] : 0;
    box->dismiss = has(MBID_CANCEL)                      ? MBID_CANCEL
                   : has(MBID_NO)                        ? MBID_NO
                   : box->ids[box->current] != MBID_HELP ? box->ids[box->current]
                                                         : box->ids[0];
    const Geometry g = Layout(*box, text, caption, buttonKinds, owner);

    const HWND prevActive = WinQueryActiveWindow(HWND_DESKTOP);
    const HWND prevFocus = WinQueryFocus(HWND_DESKTOP);
    // A press or a drag of this thread that is under way would take the box's
    // input: its capture goes, and its input hook waits until the box ends.
    if (const HWND capture = WinQueryCapture(HWND_DESKTOP); capture && OwnedBy(*sys, capture, q)) {
        WinSetCapture(HWND_DESKTOP, 0);
    }
    const auto outerHook = std::exchange(q->inputHook, nullptr);
    const std::vector<HWND> disabled = WindowsToDisable(*sys, q, owner);
    for (HWND h : disabled) {
        WinEnableWindow(h, FALSE);
    }
    auto enableAgain = [&] {
        for (HWND h : disabled) {
            WinEnableWindow(h, TRUE);
        }
    };

    ULONG fcf = FCF_TITLEBAR | FCF_DLGBORDER;
    HWND client = 0;
    const HWND frame =
        WinCreateStdWindow(HWND_DESKTOP, WS_SAVEBITS | WS_CLIPSIBLINGS | FS_DLGBORDER, &fcf,
                           MSGBOX_CLASS, caption, 0, 0, idWindow, &client);
    if (!frame || !client) {
        if (frame) {
            WinDestroyWindow(frame);
        }
        enableAgain();
        return MBID_ERROR;
    }
    box->client = client;
    {
        auto lock = LockSystem(*sys);
        if (Window* w = FindWindow(*sys, client)) {
            w->extra = box;
        }
    }
    if (owner) {
        WinSetOwner(frame, owner);
    }
    WinSubclassWindow(frame, BoxFrameProc);
    if (!(flStyle & MB_MOVEABLE)) {
        WinSubclassWindow(WinWindowFromID(frame, FID_TITLEBAR), FixedTitleBarProc);
    }
    WinSetWindowPos(frame, 0, g.frame.x, g.frame.y, g.frame.cx, g.frame.cy, SWP_MOVE | SWP_SIZE);
    for (std::size_t i = 0; i < buttonKinds.size(); ++i) {
        const ULONG style =
            WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | (i == box->current ? BS_DEFAULT : 0);
        const LONG x = g.xButtons + static_cast<LONG>(i) * (g.cxButton + g.gap);
        box->buttons.push_back(WinCreateWindow(client, WC_BUTTON, buttonKinds[i].text, style, x,
                                               g.yButtons, g.cxButton, g.cyButton, client,
                                               HWND_BOTTOM, buttonKinds[i].id, nullptr, nullptr));
    }

    AppendLog("msgbox " + OneLine(caption) + ": " + OneLine(text));
    WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
    WinSetFocus(HWND_DESKTOP, box->buttons[box->current]);

    const HAB hab = WinInitialize(0);
    QMSG qmsg;
    bool quit = false;
    while (!box->done) {
        box->waiting = true;
        const BOOL got = WinGetMsg(hab, &qmsg, 0, 0, 0);
        box->waiting = false;
        if (!got) {
            quit = true;
            break;
        }
        WinDispatchMsg(hab, &qmsg);
        if (!box->done) {
            FollowFocus(*box);
        }
    }
    const USHORT result = quit ? box->dismiss : box->result;

    const bool wasActive = WinQueryActiveWindow(HWND_DESKTOP) == frame;
    enableAgain();
    box->done = true; // from here on its destruction is ours
    WinDestroyWindow(frame);
    if (wasActive && prevActive && WinIsWindow(0, prevActive) && WinIsWindowEnabled(prevActive)) {
        WinSetActiveWindow(HWND_DESKTOP, prevActive);
        if (prevFocus && WinIsChild(prevFocus, prevActive) && WinIsWindowEnabled(prevFocus)) {
            WinSetFocus(HWND_DESKTOP, prevFocus);
        }
    }
    q->inputHook = outerHook;
    AppendLog("msgbox-result " + std::to_string(result));
    if (quit) {
        WinPostMsg(0, WM_QUIT, nullptr, nullptr);
    }
    return result;
}

} // namespace
