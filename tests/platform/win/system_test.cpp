// System values and colours, enumeration, strings, the switch list and the
// shell's windows.
#include <thread>

#include "platform/win/resources.h"
#include "platform/win/switchlist.h"
#include "win_fixture.h"

namespace wintest {
namespace {

using System = WinFixture;

// The frame is created hidden, then placed and shown in one call. Its client has the "Recorder"
// class, so the client's messages can be found with Log. It covers columns 10 to 129 and rows 10
// to 99, which leaves (300, 20) to the desktop.
HWND MakeFrame(const char* title, HWND* client) {
    ULONG fcf = FCF_TITLEBAR | FCF_SIZEBORDER;
    HWND f = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "Recorder", title, 0, 0, 1, client);
    WinSetWindowPos(f, HWND_TOP, 10, 10, 120, 90, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
    return f;
}

TEST_F(System, ANewDesktopColourRepaintsOnlyTheDesktopAndTellsTheClients) {
    HWND client;
    MakeFrame("One", &client);
    Pump();
    ClearLog();
    // Kept so that the colour can be set back at the end of the test.
    const LONG old = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BACKGROUND, 0);
    LONG green = 0x00FF00;
    ASSERT_TRUE(WinSetSysColors(HWND_DESKTOP, LCOL_PURECOLOR, LCOLF_CONSECRGB, SYSCLR_BACKGROUND, 1,
                                &green));
    EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, SYSCLR_BACKGROUND, 0), 0x00FF00);
    // This thread's windows are told before the call returns, once.
    EXPECT_EQ(Log(client, WM_SYSCOLORCHANGE).size(), 1u);
    Pump();
    // Still one after pumping, so no second notice was waiting in the queue.
    EXPECT_EQ(Log(client, WM_SYSCOLORCHANGE).size(), 1u);
    EXPECT_EQ(Pel(300, 20), 0x00FF00u);         // the desktop, far from the frame
    EXPECT_TRUE(Log(client, WM_PAINT).empty()); // the windows keep their pels

    // A change made on another thread reaches this thread's windows later.
    ClearLog();
    std::thread other([] {
        LONG red = 0xFF0000;
        WinSetSysColors(HWND_DESKTOP, LCOL_PURECOLOR, LCOLF_CONSECRGB, SYSCLR_BACKGROUND, 1, &red);
    });
    // Joining first means the other thread's call has already returned when the log is checked. An
    // empty log then shows that the notice waits until this thread serves its queue.
    other.join();
    EXPECT_TRUE(Log(client, WM_SYSCOLORCHANGE).empty());
    Pump();
    EXPECT_EQ(Log(client, WM_SYSCOLORCHANGE).size(), 1u);
    EXPECT_EQ(Pel(300, 20), 0xFF0000u);
    LONG back = old;
    WinSetSysColors(HWND_DESKTOP, LCOL_PURECOLOR, LCOLF_CONSECRGB, SYSCLR_BACKGROUND, 1, &back);
    Pump();
    EXPECT_EQ(Pel(300, 20), static_cast<ULONG>(old));
    // Only consecutive RGB values are taken.
    EXPECT_FALSE(WinSetSysColors(HWND_DESKTOP, 0, LCOLF_INDRGB, SYSCLR_BACKGROUND, 1, &back));
}

TEST_F(System, AHostResizeChangesTheScreenAndTellsTheClients) {
    HWND client;
    MakeFrame("One", &client);
    Pump();
    ClearLog();
    pm::win::InputEvent e;
    // Posted through the input path, so the resize takes effect during the Pump below and not at
    // the call.
    e.kind = pm::win::InputEvent::Kind::HostSize;
    e.width = 400;
    e.height = 300;
    Post(e);
    Pump();
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), 400);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), 300);
    EXPECT_EQ(Log(client, WM_SYSVALUECHANGED).size(), 1u);
    RECTL r;
    WinQueryWindowRect(HWND_DESKTOP, &r);
    EXPECT_EQ(r.xRight, 400);
    // Everything was painted again: the desktop's colour far right.
    EXPECT_EQ(Pel(390, 290),
              static_cast<ULONG>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_BACKGROUND, 0)));
}

TEST_F(System, EnumerationGoesFromTheTopDownAndSkipsDestroyedWindows) {
    // Make puts each window on top of its siblings, so from the top down the order is c, b, a.
    HWND a = Make(HWND_DESKTOP, 0, 0, 10, 10, CLR_RED);
    HWND b = Make(HWND_DESKTOP, 0, 0, 10, 10, CLR_RED);
    HWND c = Make(HWND_DESKTOP, 0, 0, 10, 10, CLR_RED);
    HENUM he = WinBeginEnumWindows(HWND_DESKTOP);
    EXPECT_EQ(WinGetNextWindow(he), c);
    // Each window the enumeration hands out is released with FALSE before the test goes on.
    WinLockWindow(c, FALSE);
    WinDestroyWindow(b);
    EXPECT_EQ(WinGetNextWindow(he), a); // b went away meanwhile
    WinLockWindow(a, FALSE);
    EXPECT_TRUE(WinEndEnumWindows(he));
    // The first call ended the enumeration, so the same handle is refused the second time.
    EXPECT_FALSE(WinEndEnumWindows(he));
    EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), c);
    EXPECT_EQ(WinQueryWindow(c, QW_NEXT), a);
}

TEST_F(System, StringsAreCutToTheBuffer) {
    static const RESOURCE strings[] = {{RT_STRING, 9001, "PM Zelk!"}};
    ASSERT_TRUE(WinRegisterResources(strings, 1));
    char buf[80];
    // The result counts the characters without the terminating zero: 8 for "PM Zelk!".
    EXPECT_EQ(WinLoadString(hab, 0, 9001, sizeof buf, buf), 8);
    EXPECT_STREQ(buf, "PM Zelk!");
    // A buffer of 4 holds 3 characters and the terminating zero, which leaves "PM " with its
    // blank.
    EXPECT_EQ(WinLoadString(hab, 0, 9001, 4, buf), 3);
    EXPECT_STREQ(buf, "PM ");
    // An unknown identifier gives 0 and also empties the buffer; the "PM " from the previous call
    // must not remain.
    EXPECT_EQ(WinLoadString(hab, 0, 9002, sizeof buf, buf), 0);
    EXPECT_STREQ(buf, "");
}

TEST_F(System, SwitchEntriesComeAndGoByHandle) {
    HWND client;
    HWND f = MakeFrame("One", &client);
    SWCNTRL sw{};
    sw.hwnd = f;
    sw.uchVisibility = SWL_VISIBLE;
    sw.fbJump = SWL_JUMPABLE;
    std::snprintf(sw.szSwtitle, sizeof sw.szSwtitle, "%s", "One");
    const HSWITCH h = WinAddSwitchEntry(&sw);
    ASSERT_NE(h, 0u);
    auto entries = pm::win::SwitchEntries();
    // Exactly one entry also shows that creating the frame did not add one by itself.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_STREQ(entries[0].second.szSwtitle, "One");
    // Zero means success here, so the second removal of the same handle must give something else.
    EXPECT_EQ(WinRemoveSwitchEntry(h), 0);
    EXPECT_NE(WinRemoveSwitchEntry(h), 0);
    EXPECT_TRUE(pm::win::SwitchEntries().empty());
    // Only the window handle changes; the other members are those that were accepted above, so the
    // refusal is due to the handle.
    sw.hwnd = 0xDEAD;
    EXPECT_EQ(WinAddSwitchEntry(&sw), 0u); // not a window
}

TEST_F(System, TheShellsWindowsAreTitledByTheVersion) {
    // The low byte is the minor version: 0x0B is 11 and gets the newer titles, while 0x0A (10) and
    // 0x00 get the older ones. The boundary lies between 10 and 11.
    EXPECT_STREQ(pm::desktop::ShellMainTitle(0x140B), "Desktop Manager");
    EXPECT_STREQ(pm::desktop::ShellTasksTitle(0x140B), "Task List");
    EXPECT_STREQ(pm::desktop::ShellMainTitle(0x140A), "Start Programs");
    EXPECT_STREQ(pm::desktop::ShellTasksTitle(0x1400), "Task Manager");
    char title[80];
    // The titles are now read from the running shell's windows, which ties the functions tested
    // above to what is really shown.
    WinQueryWindowText(pm::desktop::ShellMainWindow(), sizeof title, title);
    EXPECT_STREQ(title, "Desktop Manager"); // the default version's minor is above 10
    WinQueryWindowText(pm::desktop::ShellTasksWindow(), sizeof title, title);
    EXPECT_STREQ(title, "Task List");
}

} // namespace
} // namespace wintest
