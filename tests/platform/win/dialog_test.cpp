// The dialog manager: templates in dialog units, the modal run, the dialog
// keyboard, the item helpers, and what a dialog cannot be.
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "dialog_fixture.h"
#include "platform/win/inspect.h"
#include "window_list.h"

namespace wintest {
namespace {

using namespace std::chrono_literals;

// What the test procedures saw, read after the dialog has ended or under the
// lock.
struct Seen {
    // Guards the fields that the dialog's procedures write on the dialog's thread while a script
    // passed to RunDialog may be reading them from another.
    std::mutex mutex;
    HWND initFocus = 0;
    PVOID initParams = nullptr;
    std::vector<USHORT> commands;
    HWND startFocus = 0; // when set, WM_INITDLG gives it the focus and answers TRUE
    void Clear() {
        std::lock_guard guard(mutex);
        initFocus = 0;
        initParams = nullptr;
        commands.clear();
        startFocus = 0;
    }
    std::vector<USHORT> Commands() {
        // Returns a copy made under the lock, so the caller can compare it while the procedure
        // goes on adding commands.
        std::lock_guard guard(mutex);
        return commands;
    }
};
Seen g_seen;
// This and the two flags below are plain globals without a lock: a test sets them before it starts
// the dialog and leaves them alone while it runs.
ULONG g_startId = 0;       // the item WM_INITDLG gives the focus, 0 for none
bool g_boxOnOther = false; // command 3 shows a message box owned by the dialog
bool g_dismissAtInit = false;

// Scripts post these instead of calling WinDismissDlg or WinDestroyWindow themselves, so that the
// call is made on the dialog's own thread, from inside its procedure.
constexpr ULONG WM_TEST_END = WM_USER + 1;     // mp1: the result
constexpr ULONG WM_TEST_DESTROY = WM_USER + 2; // the dialog destroys itself

// Records commands; ends with DID_OK and DID_CANCEL, and with WM_TEST_END.
MRESULT TestDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: {
            // Held to the end of this case, across the dismiss and focus calls. std::mutex is not
            // recursive, so nothing those calls send may come back to a branch that takes the lock
            // again.
            std::lock_guard guard(g_seen.mutex);
            g_seen.initFocus = HWNDFROMMP(mp1);
            g_seen.initParams = mp2;
            if (g_dismissAtInit) {
                // Ends the dialog before its modal run begins; 4 is the result
                // DismissedAtInitDlgItNeverShows looks for.
                WinDismissDlg(hwnd, 4);
                return MRFROMLONG(FALSE);
            }
            if (g_startId) {
                WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, g_startId));
                // TRUE says the focus has been set here, so the dialog manager must not move it.
                // FALSE below leaves it to put the focus on the first tab stop.
                return MRFROMLONG(TRUE);
            }
            return MRFROMLONG(FALSE);
        }
        case WM_COMMAND: {
            const USHORT id = SHORT1FROMMP(mp1);
            {
                // The inner block drops the lock before the branches below. The message box runs
                // until it is answered, and messages handled or commands read meanwhile need the
                // mutex.
                std::lock_guard guard(g_seen.mutex);
                g_seen.commands.push_back(id);
            }
            if (id == DID_OK || id == DID_CANCEL) {
                // The command id becomes the dialog's result. Other ids leave the dialog up, which
                // lets a test press button 3 and go on looking at the dialog.
                WinDismissDlg(hwnd, id);
            } else if (id == 3 && g_boxOnOther) {
                WinMessageBox(HWND_DESKTOP, hwnd, "Not now", "Other", 0, MB_OK);
            }
            return nullptr;
        }
        case WM_TEST_END:
            WinDismissDlg(hwnd, LONGFROMMP(mp1));
            return nullptr;
        case WM_TEST_DESTROY:
            // No result is given first, so the modal run has to notice that its window has gone.
            WinDestroyWindow(hwnd);
            return nullptr;
        default:
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

// A static that takes the pointer and asks to be treated as a push button,
// as the program's shape previews do.
PFNWP g_oldStatic = nullptr;
MRESULT PushLikeStaticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_QUERYDLGCODE) {
        // The static's own answer is replaced altogether. Item 12 thus claims to be a push button
        // without being one, and Enter on it must still reach the real default button.
        return MRFROMLONG(DLGC_PUSHBUTTON);
    }
    if (msg == WM_HITTEST) {
        return MRFROMLONG(HT_NORMAL);
    }
    return g_oldStatic(hwnd, msg, mp1, mp2);
}

// A button that notes each BM_CLICK it is sent, as the command kClicked,
// whatever it then does with it: a program's own control need not check
// that it is enabled.
constexpr USHORT kClicked = 0xC11C;
// One slot for the previous procedure, so only one button can be subclassed with ClickNotingProc
// at a time. The keyboard test fills it afresh for each dialog that has a disabled item.
PFNWP g_oldButton = nullptr;
MRESULT ClickNotingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == BM_CLICK) {
        std::lock_guard guard(g_seen.mutex);
        // Noted before the button sees the message. A disabled button might ignore the click and
        // send no command, and this entry would still show that the click was sent.
        g_seen.commands.push_back(kClicked);
    }
    return g_oldButton(hwnd, msg, mp1, mp2);
}

// Has a dialog border but asks for no title bar, which the template test checks. WS_SAVEBITS
// matters to the two tests on what the dialog covered.
constexpr ULONG FL_FRAME = WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER;
constexpr ULONG FL_PUSH = WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP;

// Title; a check box; a push-like static; Ok (default), Other, Cancel in
// one group.
const DLGTITEM aKeysItems[] = {
    {WC_FRAME, FL_FRAME, 900, 10, 10, 160, 80, nullptr, 6, nullptr},
    {WC_STATIC, WS_VISIBLE | SS_TEXT | WS_GROUP, 10, 4, 68, 100, 8, "Keys", 0, nullptr},
    {WC_BUTTON, WS_VISIBLE | BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 11, 4, 50, 80, 10, "Check", 0,
     nullptr},
    {WC_STATIC, WS_VISIBLE | SS_FGNDFRAME | WS_TABSTOP | WS_GROUP, 12, 100, 40, 30, 20, "", 0,
     nullptr},
    {WC_BUTTON, FL_PUSH | BS_DEFAULT | WS_GROUP, DID_OK, 4, 4, 40, 12, "Ok", 0, nullptr},
    {WC_BUTTON, FL_PUSH, 3, 50, 4, 40, 12, "~Other", 0, nullptr},
    {WC_BUTTON, FL_PUSH, DID_CANCEL, 100, 4, 40, 12, "Cancel", 0, nullptr},
};
// Seven entries: the frame, whose own child count is 6, and its six children. Tab follows table
// order through the WS_TABSTOP items, 11, 12, DID_OK, 3, DID_CANCEL, and then wraps; item 10 is no
// tab stop. WS_GROUP on DID_OK opens the group that 3 and DID_CANCEL belong to, and the arrow keys
// stay within it.
const DLGTEMPLATE dlgKeys{850, 0, 7, aKeysItems};

// A check box's state as the window list shows it; false once it is gone.
bool Checked(HWND hwnd) {
    pmtest::WindowList list;
    std::string error;
    // An unreadable list gives false too, as does an entry without the "checked" field below.
    if (!list.Parse(pm::win::WindowList(), error)) {
        return false;
    }
    const pmtest::ListedWindow* w = list.ByHandle(hwnd);
    if (!w) {
        return false;
    }
    auto it = w->fields.find("checked");
    return it != w->fields.end() && it->second.number != 0;
}

class Dialogs : public WinFixture {
  protected:
    // The globals outlive each test, so they are reset here; a flag left set would change how the
    // next test's dialog behaves.
    void SetUp() override {
        WinFixture::SetUp();
        g_seen.Clear();
        g_startId = 0;
        g_boxOnOther = false;
        g_dismissAtInit = false;
    }
    HWND Item(HWND dlg, ULONG id) { return WinWindowFromID(dlg, id); }
};

TEST_F(Dialogs, TemplatesAreInDialogUnitsOfTheSystemFont) {
    FONTMETRICS fm{};
    HPS hps = WinGetPS(HWND_DESKTOP);
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    WinReleasePS(hps);
    // A horizontal dialog unit is a quarter of the average character width, a vertical one an
    // eighth of the line height. The expectations multiply before dividing, as integer division
    // truncates: with a width of 6, x = 10 gives 10 * 6 / 4 = 15, while 10 * (6 / 4) would give
    // 10.
    const LONG cx = fm.lAveCharWidth, cy = fm.lMaxBaselineExt;
    SWP frame{}, check{}, ok{};
    bool titleBar = true;
    ULONG style = 0;
    const DialogRun run = RunDialog(hmq, dlgKeys, 900, 0, TestDlgProc, [&](HWND dlg) {
        // Everything is queried inside the script because the windows no longer exist once
        // RunDialog returns.
        WinQueryWindowPos(dlg, &frame);
        WinQueryWindowPos(Item(dlg, 11), &check);
        WinQueryWindowPos(Item(dlg, DID_OK), &ok);
        titleBar = WinWindowFromID(dlg, FID_TITLEBAR) != 0;
        style = WinQueryWindowULong(dlg, QWL_STYLE);
        WinPostMsg(dlg, WM_TEST_END, MPFROMLONG(5), nullptr);
    });
    EXPECT_FALSE(run.rescued);
    EXPECT_EQ(run.result, 5u);
    EXPECT_EQ(frame.x, 10 * cx / 4);
    EXPECT_EQ(frame.y, 10 * cy / 8);
    EXPECT_EQ(frame.cx, 160 * cx / 4);
    EXPECT_EQ(frame.cy, 80 * cy / 8);
    EXPECT_EQ(check.x, 4 * cx / 4);
    EXPECT_EQ(check.y, 50 * cy / 8);
    EXPECT_EQ(check.cx, 80 * cx / 4);
    EXPECT_EQ(check.cy, 10 * cy / 8);
    EXPECT_EQ(ok.y, 4 * cy / 8);
    EXPECT_FALSE(titleBar);
    EXPECT_TRUE(style & FS_DLGBORDER);

    POINTL p[2] = {{40, 16}, {0, 0}};
    // TRUE converts from dialog units to pels. The second point checks that the whole array is
    // converted and that 0 stays 0.
    ASSERT_TRUE(WinMapDlgPoints(HWND_DESKTOP, p, 2, TRUE));
    EXPECT_EQ(p[0].x, 40 * cx / 4);
    EXPECT_EQ(p[0].y, 16 * cy / 8);
    EXPECT_EQ(p[1].x, 0);
}

TEST_F(Dialogs, TheModalRunKeepsEveryWindowGoingWithTheOwnerDisabled) {
    HWND owner = Make(HWND_DESKTOP, 0, 0, 300, 200, CLR_RED);
    WinSetActiveWindow(HWND_DESKTOP, owner);
    Pump();
    WinStartTimer(hab, owner, 7, 10);
    // Clears what the owner logged while it was being set up, so the WM_PAINT found later must
    // come from the invalidation made during the dialog.
    ClearLog();
    int param = 0;
    bool ownerEnabled = true, served = false;
    const DialogRun run = RunDialog(
        hmq, dlgKeys, 900, owner, TestDlgProc,
        [&](HWND dlg) {
            ownerEnabled = WinIsWindowEnabled(owner);
            // A message sent from this thread is served by the dialog's loop.
            served = WinSendMsg(owner, WM_USER + 9, nullptr, nullptr) == nullptr &&
                     !Log(owner, WM_USER + 9).empty();
            WinInvalidateRect(owner, nullptr, FALSE);
            // Waits for two timer messages and one paint, giving up after 400 rounds of 5 ms,
            // about two seconds, so that a stalled loop fails the expectations instead of hanging
            // the test.
            for (int i = 0;
                 i < 400 && (Log(owner, WM_TIMER).size() < 2 || Log(owner, WM_PAINT).empty());
                 ++i) {
                std::this_thread::sleep_for(5ms);
            }
            WinPostMsg(dlg, WM_TEST_END, MPFROMLONG(7), nullptr);
        },
        &param);
    WinStopTimer(hab, owner, 7);
    EXPECT_FALSE(run.rescued);
    EXPECT_EQ(run.result, 7u);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(served);
    EXPECT_GE(Log(owner, WM_TIMER).size(), 2u);
    EXPECT_FALSE(Log(owner, WM_PAINT).empty());
    // Disabled during the run, enabled after it, and active again: the end of the dialog has to
    // undo what its start did to the owner.
    EXPECT_TRUE(WinIsWindowEnabled(owner));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), owner);
    // WM_INITDLG: the first tab stop and the creation parameters; FALSE gave
    // that item the focus.
    EXPECT_EQ(g_seen.initParams, &param);
    EXPECT_NE(g_seen.initFocus, 0u);
}

TEST_F(Dialogs, InitDlgFalseFocusesTheFirstTabStopAndTrueKeepsTheChoice) {
    // 0 makes the procedure answer FALSE, so item 11, the first tab stop, should have the focus. 3
    // makes it focus that button and answer TRUE.
    for (ULONG start : {0u, 3u}) {
        g_startId = start;
        HWND focus = 0, first = 0, initFocus = 0;
        RunDialog(hmq, dlgKeys, 900, 0, TestDlgProc, [&](HWND dlg) {
            focus = WinQueryFocus(HWND_DESKTOP);
            first = Item(dlg, 11);
            {
                std::lock_guard guard(g_seen.mutex);
                initFocus = g_seen.initFocus;
            }
            if (start) {
                first = Item(dlg, start);
            }
            WinPostMsg(dlg, WM_TEST_END, nullptr, nullptr);
        });
        EXPECT_EQ(focus, first) << start;
        // WM_INITDLG names a focus candidate in both rounds, since it arrives before the procedure
        // has answered.
        EXPECT_NE(initFocus, 0u) << start;
        Pump();
    }
}

TEST_F(Dialogs, TheKeyboardMovesTheFocusAndPressesTheRightButton) {
    struct Case {
        const char* what;
        ULONG start;
        std::vector<std::pair<USHORT, USHORT>> keys; // vkey, shift
        ULONG focusAfter;                            // 0: not looked at
        std::vector<USHORT> commands;
        // An item disabled here also gets ClickNotingProc, so with an empty command list the case
        // demands that not even a BM_CLICK was sent.
        ULONG disabled = 0; // an item disabled before the keys, its BM_CLICKs noted
    };
    const Case cases[] = {
        {"Tab goes to the next tab stop", 11, {{VK_TAB, 0}}, 12, {}},
        {"Tab twice", 11, {{VK_TAB, 0}, {VK_TAB, 0}}, DID_OK, {}},
        {"Shift+Tab wraps to the last tab stop", 11, {{VK_BACKTAB, KC_SHIFT}}, DID_CANCEL, {}},
        {"Right moves inside the group", DID_OK, {{VK_RIGHT, 0}}, 3, {}},
        {"Down wraps inside the group", DID_CANCEL, {{VK_DOWN, 0}}, DID_OK, {}},
        {"Left wraps back inside the group", DID_OK, {{VK_LEFT, 0}}, DID_CANCEL, {}},
        {"arrows stay in a group of one", 11, {{VK_DOWN, 0}}, 11, {}},
        {"Enter on a check box means the default button", 11, {{VK_NEWLINE, 0}}, 0, {DID_OK}},
        {"Enter on a push-like static means the default button",
         12,
         {{VK_NEWLINE, 0}},
         0,
         {DID_OK}},
        {"Enter on a push button presses it", 3, {{VK_NEWLINE, 0}}, 0, {3}},
        {"keypad Enter on a push button presses it", DID_CANCEL, {{VK_ENTER, 0}}, 0, {DID_CANCEL}},
        {"Enter does not click a disabled default button", 11, {{VK_NEWLINE, 0}}, 0, {}, DID_OK},
        {"Escape commands Cancel", 11, {{VK_ESC, 0}}, 0, {DID_CANCEL}},
        {"Space on a push button presses it", 3, {{VK_SPACE, 0}}, 0, {3}},
    };
    for (const Case& c : cases) {
        g_seen.Clear();
        g_startId = c.start;
        HWND focus = 0, want = 0;
        // Starts as true so that the expectation at the end fails unless the script ran and read
        // the state.
        bool checked = true;
        RunDialog(hmq, dlgKeys, 900, 0, TestDlgProc, [&](HWND dlg) {
            // Done anew for each case, because every run creates new windows.
            g_oldStatic = WinSubclassWindow(Item(dlg, 12), PushLikeStaticProc);
            if (c.disabled) {
                WinEnableWindow(Item(dlg, c.disabled), FALSE);
                g_oldButton = WinSubclassWindow(Item(dlg, c.disabled), ClickNotingProc);
            }
            for (auto [vk, shift] : c.keys) {
                // Space is passed with its character as well as its virtual key; the other keys
                // here have no character.
                PressKey(vk, vk == VK_SPACE ? ' ' : 0, shift);
            }
            Settle(dlg);
            focus = WinQueryFocus(HWND_DESKTOP);
            // Looked up while the dialog may still exist; afterwards the id could not be turned
            // into a handle.
            want = c.focusAfter ? Item(dlg, c.focusAfter) : 0;
            // Read from the window list, never sent: a key may have ended the
            // dialog, and its thread would then never answer.
            checked = Checked(Item(dlg, 11));
            // Cases whose key commanded DID_OK or DID_CANCEL have already ended the dialog; the
            // others need to be ended here.
            if (WinIsWindow(0, dlg)) {
                WinPostMsg(dlg, WM_TEST_END, nullptr, nullptr);
            }
        });
        if (c.focusAfter) {
            EXPECT_EQ(focus, want) << c.what;
        }
        // Compares the whole list, so a button pressed twice or a second button pressed along with
        // the right one fails as well.
        EXPECT_EQ(g_seen.Commands(), c.commands) << c.what;
        // Moving the focus, or an Enter that finds its default button disabled, must not toggle
        // the check box.
        EXPECT_FALSE(checked) << c.what;
        Pump();
    }
}

TEST_F(Dialogs, AMnemonicPressesItsButton) {
    // The tilde in "~Other" marks O as the mnemonic, so a lower-case o, plain or with Alt, should
    // press item 3. "Ok" starts with the same letter but has no tilde. The focus is on the check
    // box, which has no use for a typed letter.
    for (USHORT shift : {USHORT(0), KC_ALT}) {
        g_seen.Clear();
        g_startId = 11;
        RunDialog(hmq, dlgKeys, 900, 0, TestDlgProc, [&](HWND dlg) {
            PressKey(0, 'o', shift);
            Settle(dlg);
            // Needs no check that the dialog still exists: command 3 does not end it while
            // g_boxOnOther is false.
            WinPostMsg(dlg, WM_TEST_END, nullptr, nullptr);
        });
        EXPECT_EQ(g_seen.Commands(), std::vector<USHORT>{3}) << shift;
        Pump();
    }
}

TEST_F(Dialogs, AMessageBoxOverTheDialogGivesItBackItsFocus) {
    HWND owner = Make(HWND_DESKTOP, 0, 0, 300, 200, CLR_RED);
    WinSetActiveWindow(HWND_DESKTOP, owner);
    Pump();
    g_startId = 3;
    g_boxOnOther = true;
    bool boxUp = false, dlgBack = false, ownerStillDisabled = false;
    RunDialog(hmq, dlgKeys, 900, owner, TestDlgProc, [&](HWND dlg) {
        // Enter presses the focused button 3, and its command opens the message box from within
        // the dialog's procedure.
        PressKey(VK_NEWLINE);
        for (int i = 0; i < 400 && !boxUp; ++i) {
            char text[16] = "";
            WinQueryWindowText(WinQueryActiveWindow(HWND_DESKTOP), sizeof text, text);
            // "Other" is the box's title. The second Enter must wait for it, or it would go to the
            // dialog's button instead of the box's.
            boxUp = std::strcmp(text, "Other") == 0;
            std::this_thread::sleep_for(5ms);
        }
        Settle();
        PressKey(VK_NEWLINE);
        Settle();
        dlgBack = WinQueryActiveWindow(HWND_DESKTOP) == dlg && WinIsWindowEnabled(dlg) &&
                  WinQueryFocus(HWND_DESKTOP) == Item(dlg, 3);
        // Closing the box enables the box's owner, the dialog, and must not enable the dialog's
        // owner as well.
        ownerStillDisabled = !WinIsWindowEnabled(owner);
        WinPostMsg(dlg, WM_TEST_END, nullptr, nullptr);
    });
    EXPECT_TRUE(boxUp);
    EXPECT_TRUE(dlgBack);
    EXPECT_TRUE(ownerStillDisabled);
    EXPECT_TRUE(WinIsWindowEnabled(owner));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), owner);
}

TEST_F(Dialogs, TheDefaultEmphasisFollowsTheFocusAmongPushButtons) {
    g_startId = 11;
    bool okFirst = false, otherOnIt = false, okOnIt = false, okBack = false;
    RunDialog(hmq, dlgKeys, 900, 0, TestDlgProc, [&](HWND dlg) {
        auto isDefault = [&](ULONG id) {
            // The emphasis is read from the BS_DEFAULT style bit, which must move from button to
            // button with the focus.
            return (WinQueryWindowULong(Item(dlg, id), QWL_STYLE) & BS_DEFAULT) != 0;
        };
        okFirst = isDefault(DID_OK);
        PressKey(VK_TAB);   // the static
        PressKey(VK_TAB);   // Ok
        PressKey(VK_RIGHT); // Other
        Settle();
        otherOnIt = isDefault(3);
        okOnIt = isDefault(DID_OK);
        PressKey(VK_TAB); // Cancel
        PressKey(VK_TAB); // the check box
        Settle();
        // From Other, Tab goes to Cancel and then wraps to the check box. That is no push button,
        // so the emphasis returns to the template's default, Ok.
        okBack = isDefault(DID_OK) && !isDefault(DID_CANCEL) && !isDefault(3);
        WinPostMsg(dlg, WM_TEST_END, nullptr, nullptr);
    });
    EXPECT_TRUE(okFirst);
    EXPECT_TRUE(otherOnIt);
    EXPECT_FALSE(okOnIt);
    EXPECT_TRUE(okBack);
}

TEST_F(Dialogs, QueryDlgItemShortTakesOnlyDecimalNumbers) {
    const DLGTEMPLATE& t = dlgKeys;
    // Made without a modal run, so the test calls the item helpers directly on its own thread and
    // has to destroy the dialog itself.
    const HWND dlg = WinCreateDlg(HWND_DESKTOP, 0, TestDlgProc, &t, nullptr);
    ASSERT_NE(dlg, 0u);
    const struct {
        const char* text;
        BOOL fSigned;
        BOOL ok;
        // The value is always 16 bits wide. Unsigned text may run to 65535 and comes back as the
        // same bits in a SHORT: 40000 - 65536 = -25536, and 65535 gives -1. Signed text must lie
        // within -32768 to 32767.
        SHORT value;
    } cases[] = {
        {"123", FALSE, TRUE, 123},
        {"  42  ", FALSE, TRUE, 42},
        {"0", FALSE, TRUE, 0},
        {"65535", FALSE, TRUE, -1},
        {"65536", FALSE, FALSE, 0},
        {"40000", FALSE, TRUE, -25536},
        {"-5", TRUE, TRUE, -5},
        {" -5 ", TRUE, TRUE, -5},
        {"-0", TRUE, TRUE, 0},
        {"32767", TRUE, TRUE, 32767},
        {"32768", TRUE, FALSE, 0},
        {"-32768", TRUE, TRUE, -32768},
        {"-32769", TRUE, FALSE, 0},
        {"-5", FALSE, FALSE, 0},
        {"+5", FALSE, FALSE, 0},
        {"+5", TRUE, FALSE, 0},
        {"", FALSE, FALSE, 0},
        {"   ", TRUE, FALSE, 0},
        {"-", TRUE, FALSE, 0},
        {"- 5", TRUE, FALSE, 0},
        {"5-", TRUE, FALSE, 0},
        {"1 2", FALSE, FALSE, 0},
        {"12a", FALSE, FALSE, 0},
        {"0x10", FALSE, FALSE, 0},
        {"99999999999", FALSE, FALSE, 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WinSetDlgItemText(dlg, 10, c.text));
        // A marker that no valid case produces: after a refused text, v must still be 77, which
        // shows that failure leaves the output alone.
        SHORT v = 77;
        EXPECT_EQ(WinQueryDlgItemShort(dlg, 10, &v, c.fSigned), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(v, c.ok ? c.value : 77) << '"' << c.text << '"';
    }
    char text[16];
    // The same bits are written as -1 or 65535 depending on the signed flag, the reverse of the
    // reading above.
    WinSetDlgItemShort(dlg, 10, 0xFFFF, TRUE);
    WinQueryDlgItemText(dlg, 10, sizeof text, text);
    EXPECT_STREQ(text, "-1");
    WinSetDlgItemShort(dlg, 10, 0xFFFF, FALSE);
    WinQueryDlgItemText(dlg, 10, sizeof text, text);
    EXPECT_STREQ(text, "65535");
    EXPECT_FALSE(WinQueryDlgItemShort(dlg, 4242, nullptr, FALSE));
    EXPECT_EQ(WinSendDlgItemMsg(dlg, 11, BM_SETCHECK, MPFROMSHORT(1), nullptr), nullptr);
    EXPECT_EQ(SHORT1FROMMR(WinSendDlgItemMsg(dlg, 11, BM_QUERYCHECK, nullptr, nullptr)), 1);
    WinDestroyWindow(dlg);
}

TEST_F(Dialogs, ADialogThatCannotBeMadeIsDidError) {
    // The frame is good and its child is not, so the failure comes with the dialog already begun.
    const DLGTITEM unknownClass[] = {
        {WC_FRAME, FL_FRAME, 901, 0, 0, 50, 50, nullptr, 1, nullptr},
        {"#nosuchclass", WS_VISIBLE, 1, 0, 0, 10, 10, nullptr, 0, nullptr},
    };
    // The frame announces two children but the table ends after one.
    const DLGTITEM shortOfItems[] = {
        {WC_FRAME, FL_FRAME, 902, 0, 0, 50, 50, nullptr, 2, nullptr},
        {WC_STATIC, WS_VISIBLE | SS_TEXT, 1, 0, 0, 10, 10, "a", 0, nullptr},
    };
    // The reverse: the frame announces no children and one entry remains unused.
    const DLGTITEM itemsLeftOver[] = {
        {WC_FRAME, FL_FRAME, 903, 0, 0, 50, 50, nullptr, 0, nullptr},
        {WC_STATIC, WS_VISIBLE | SS_TEXT, 1, 0, 0, 10, 10, "a", 0, nullptr},
    };
    const DLGTEMPLATE t1{850, 0, 2, unknownClass}, t2{850, 0, 2, shortOfItems},
        t3{850, 0, 2, itemsLeftOver};
    const RESOURCE res[] = {{RT_DIALOG, 901, &t1}, {RT_DIALOG, 902, &t2}, {RT_DIALOG, 903, &t3}};
    WinRegisterResources(res, 3);
    auto count = [] {
        int n = 0;
        HENUM he = WinBeginEnumWindows(HWND_DESKTOP);
        for (HWND h; (h = WinGetNextWindow(he));) {
            // Each window from the enumeration comes locked and is released at once, so that
            // counting leaves no locks behind.
            WinLockWindow(h, FALSE);
            ++n;
        }
        WinEndEnumWindows(he);
        return n;
    };
    const int before = count();
    // 999 has no template among those registered here; the other three have one that cannot be
    // built.
    for (ULONG id : {901u, 902u, 903u, 999u}) {
        EXPECT_EQ(WinDlgBox(HWND_DESKTOP, 0, TestDlgProc, 0, id, nullptr), DID_ERROR) << id;
    }
    // Half-built dialogs must have been removed, so the number of windows on the desktop has not
    // changed.
    EXPECT_EQ(count(), before);
    // A thread without a message queue cannot run a dialog.
    ULONG fromWorker = 0;
    std::thread worker(
        [&] { fromWorker = WinDlgBox(HWND_DESKTOP, 0, TestDlgProc, 0, 900, nullptr); });
    worker.join();
    const RESOURCE keys{RT_DIALOG, 900, &dlgKeys};
    WinRegisterResources(&keys, 1);
    EXPECT_EQ(fromWorker, DID_ERROR);
}

TEST_F(Dialogs, DismissedAtInitDlgItNeverShows) {
    g_dismissAtInit = true;
    const RESOURCE res{RT_DIALOG, 900, &dlgKeys};
    WinRegisterResources(&res, 1);
    HWND owner = Make(HWND_DESKTOP, 0, 0, 100, 100, CLR_RED);
    Pump();
    ClearLog();
    // Called directly, not through RunDialog, as no dialog stays up for a script to act on.
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, owner, TestDlgProc, 0, 900, nullptr), 4u);
    EXPECT_TRUE(Log(owner, WM_ENABLE).empty()); // the owner was never disabled
    EXPECT_TRUE(WinIsWindowEnabled(owner));
}

TEST_F(Dialogs, DestroyedFromOutsideItEndsWithDidErrorAndQuitWithCancel) {
    DialogRun run = RunDialog(hmq, dlgKeys, 900, 0, TestDlgProc, [&](HWND dlg) {
        WinPostMsg(dlg, WM_TEST_DESTROY, nullptr, nullptr);
    });
    EXPECT_FALSE(run.rescued);
    EXPECT_EQ(run.result, DID_ERROR);

    // WM_QUIT goes to the queue and not to a window, so it is the modal loop itself that meets it.
    run = RunDialog(hmq, dlgKeys, 900, 0, TestDlgProc,
                    [&](HWND) { WinPostQueueMsg(hmq, WM_QUIT, nullptr, nullptr); });
    EXPECT_FALSE(run.rescued);
    EXPECT_EQ(run.result, DID_CANCEL);
    QMSG q;
    // The loop has to put the quit back for the loop outside it. Removing it here also keeps it
    // from ending whatever reads this queue next.
    EXPECT_TRUE(WinPeekMsg(hab, &q, 0, WM_QUIT, WM_QUIT, PM_REMOVE)); // passed on
}

TEST_F(Dialogs, ClosingGivesBackWhatTheDialogCovered) {
    HWND owner = Make(HWND_DESKTOP, 0, 0, kWidth, kHeight, CLR_RED);
    // The owner must be painted red before the dialog opens, or there would be nothing known to
    // restore.
    Pump();
    SWP s{};
    ULONG inside = 0;
    RunDialog(hmq, dlgKeys, 900, owner, TestDlgProc, [&](HWND dlg) {
        WinQueryWindowPos(dlg, &s);
        inside = Pel(s.x + s.cx / 2, s.y + s.cy / 2);
        WinPostMsg(dlg, WM_TEST_END, nullptr, nullptr);
    });
    Pump();
    // Shows that the dialog really covered this pel; without that, finding red afterwards would
    // prove nothing.
    EXPECT_NE(inside, 0xFF0000u);
    EXPECT_EQ(Pel(s.x + s.cx / 2, s.y + s.cy / 2), 0xFF0000u);
    // One pel in from the corner, so the restored area is checked at its edge as well as in its
    // middle.
    EXPECT_EQ(Pel(s.x + 1, s.y + 1), 0xFF0000u);
}

TEST_F(Dialogs, WhatChangedBeneathIsPaintedAfresh) {
    HWND owner = Make(HWND_DESKTOP, 0, 0, kWidth, kHeight, CLR_RED);
    Pump();
    SWP s{};
    RunDialog(hmq, dlgKeys, 900, owner, TestDlgProc, [&](HWND dlg) {
        WinQueryWindowPos(dlg, &s);
        // Changes the colour the owner paints itself with while the dialog is on top, which makes
        // any pels saved when it opened out of date.
        WinSetWindowULong(owner, 0, static_cast<ULONG>(CLR_BLUE));
        WinInvalidateRect(owner, nullptr, FALSE);
        Settle();
        WinPostMsg(dlg, WM_TEST_END, nullptr, nullptr);
    });
    Pump();
    // Red here would mean that the old saved pels had been put back in place of a new paint.
    EXPECT_EQ(Pel(s.x + s.cx / 2, s.y + s.cy / 2), 0x0000FFu);
}

TEST_F(Dialogs, AThreadsMessageBoxShowsWhileADialogIsUp) {
    std::atomic<USHORT> answer{0};
    RunDialog(hmq, dlgKeys, 900, 0, TestDlgProc, [&](HWND dlg) {
        // A thread without a queue, as the paint thread reporting a failure.
        std::thread worker([&] {
            answer = WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "From a worker", "Worker", 0, MB_OK);
        });
        for (int i = 0; i < 400; ++i) {
            const HWND a = WinQueryActiveWindow(HWND_DESKTOP);
            char text[32] = "";
            WinQueryWindowText(a, sizeof text, text);
            // Enter may only be pressed once the box is active; before that it would reach the
            // dialog and press a button there.
            if (std::strcmp(text, "Worker") == 0) {
                break;
            }
            std::this_thread::sleep_for(5ms);
        }
        Settle();
        PressKey(VK_NEWLINE);
        // Waits until the box has been answered and its thread is done before the dialog is ended;
        // answer is then also set for the check after the run.
        worker.join();
        WinPostMsg(dlg, WM_TEST_END, nullptr, nullptr);
    });
    EXPECT_EQ(answer.load(), MBID_OK);
}

TEST(Timers, TheShortestPeriodIsTheClockTick) {
    // A plain TEST without the fixture, so it starts the system and its queue itself and must take
    // both down again at the end.
    pm::win::System& sys = pm::win::StartSystem(64, 64);
    const HAB hab = WinInitialize(0);
    const HMQ hmq = WinCreateMsgQueue(hab, 0);
    const ULONG a = WinStartTimer(hab, 0, 0, 0);
    const ULONG b = WinStartTimer(hab, 0, 0, 10);
    const ULONG c = WinStartTimer(hab, 0, 0, 100);
    std::vector<ULONG> periods;
    {
        // Held while the queue's timers are walked, and released by the block's end before the
        // queue is destroyed.
        auto lock = pm::win::LockSystem(sys);
        for (const auto& t : pm::win::CurrentQueue(sys)->timers) {
            if (t.id == a || t.id == b || t.id == c) {
                periods.push_back(t.period);
            }
        }
    }
    // Periods of 0 and 10 are raised to the 32 ms tick. 100 is kept as it is, not rounded to a
    // multiple such as 96 or 128. The comparison also expects the timers in the order they were
    // started.
    EXPECT_EQ(periods, (std::vector<ULONG>{TIMER_TICK_MS, TIMER_TICK_MS, 100}));
    EXPECT_EQ(TIMER_TICK_MS, 32u);
    WinDestroyMsgQueue(hmq);
    pm::win::ShutdownSystem();
}

} // namespace
} // namespace wintest
