// How frames look to the user and to the host window: the pointer over the
// sizing border, the title and icon the host shows, the title under a
// minimised frame's icon, the maximise and restore glyphs, and a menu bar
// that wraps.
#include <algorithm>
#include <thread>

#include "frame_fixture.h"
#include "platform/gpi/surface.h"

namespace wintest {
namespace {

using pm::win::CurrentLook;
using pm::win::PointerShape;

using FrameLooks = FrameFixture;

TEST_F(FrameLooks, ThePointerShowsTheSizingArrowsOverTheSizingBorder) {
    MakeFrame();
    // Frame coordinates on a 240 x 160 frame with a 4-pel sizing border;
    // within 20 pels of a corner (border and 16) the border sizes both ways.
    struct Case {
        int x, y;
        PointerShape shape;
    };
    const Case cases[] = {
        {1, 80, PointerShape::SizeWE},    {120, 80, PointerShape::Arrow}, // the client
        {238, 80, PointerShape::SizeWE},  {120, 0, PointerShape::SizeNS},
        {120, 150, PointerShape::Arrow}, // the title bar
        {120, 159, PointerShape::SizeNS}, {0, 0, PointerShape::SizeNESW},
        {10, 2, PointerShape::SizeNESW},  {239, 159, PointerShape::SizeNESW},
        {3, 158, PointerShape::SizeNWSE}, {230, 1, PointerShape::SizeNWSE},
        {-10, 80, PointerShape::Arrow}, // the desktop
        {2, 21, PointerShape::SizeWE},    {21, 2, PointerShape::SizeNS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        ops->Move(kX + c.x, kY + c.y);
        Pump();
        EXPECT_EQ(CurrentLook().pointer, c.shape);
    }
    // A maximised frame has its border off the screen and cannot be sized;
    // a frame without a sizing border never can.
    WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MAXIMIZE);
    Pump();
    ops->Move(1, 100);
    Pump();
    EXPECT_EQ(CurrentLook().pointer, PointerShape::Arrow);
    ULONG fcf = FCF_TITLEBAR | FCF_DLGBORDER;
    HWND fixed = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "Recorder", "Fixed", 0, 0, 0, nullptr);
    WinSetWindowPos(fixed, HWND_TOP, 20, 20, 100, 80, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
    Pump();
    ops->Move(21, 60);
    Pump();
    EXPECT_EQ(CurrentLook().pointer, PointerShape::Arrow);
}

TEST_F(FrameLooks, DraggingKeepsTheArrowsOfTheEdgesDragged) {
    MakeFrame();
    // The drag runs on this thread; another one watches it and lets go.
    PointerShape during = PointerShape::Arrow;
    std::thread watcher([&] {
        for (int i = 0; i < 1000 && Pos(frame).cx == kCx; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        during = CurrentLook().pointer;
        ops->Up(1);
    });
    ops->Move(kX + kCx - 1, kY + 80);
    ops->Down(1);
    ops->Move(kX + kCx + 200, kY + 100); // off the frame, still sizing
    Pump();
    watcher.join();
    Pump();
    EXPECT_EQ(during, PointerShape::SizeWE);
    EXPECT_EQ(Pos(frame).cx, kCx + 201);
}

TEST_F(FrameLooks, TheHostShowsTheActiveProgramsTitleAndIcon) {
    MakeFrame(kFcf | FCF_MENU | FCF_ICON, "PM Zelk!");
    EXPECT_EQ(CurrentLook().title, "PM Zelk!");
    // The icon: 4 x 4 key pels scaled to 128 x 128, transparent off the keys.
    auto icon = CurrentLook().icon;
    ASSERT_TRUE(icon);
    ASSERT_EQ(icon->width, 128);
    ASSERT_EQ(icon->height, 128);
    EXPECT_EQ(icon->argb[0], 0xFFFF0000u);               // red, top left
    EXPECT_EQ(icon->argb[127 * 128 + 127], 0xFF0000FFu); // blue, bottom right
    EXPECT_EQ(icon->argb[127], 0u);                      // top right: no key
    // A window owned by the frame (a dialog) keeps the program's title; an
    // unrelated frame gives its own; a new title shows at once.
    ULONG fcf = FCF_TITLEBAR | FCF_DLGBORDER;
    HWND dialog =
        WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "Recorder", "Options", 0, 0, 0, nullptr);
    WinSetOwner(dialog, frame);
    WinSetWindowPos(dialog, HWND_TOP, 60, 60, 100, 80,
                    SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
    Pump();
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), dialog);
    EXPECT_EQ(CurrentLook().title, "PM Zelk!");
    HWND other = MakeFrame(kFcf, "Other \xE9");
    EXPECT_EQ(CurrentLook().title, "Other \xC3\xA9"); // Latin-1 text, UTF-8 title
    EXPECT_EQ(CurrentLook().icon, icon) << "a frame without an icon keeps the program's";
    WinSetWindowText(other, "Renamed");
    EXPECT_EQ(CurrentLook().title, "Renamed");
}

TEST_F(FrameLooks, AMinimisedFrameShowsItsTitleUnderItsIcon) {
    MakeFrame(kFcf | FCF_ICON, "Zelk");
    WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MINIMIZE);
    Pump();
    const SWP s = Pos(frame);
    ASSERT_TRUE(s.fs & SWP_MINIMIZE);
    const bool active = WinQueryActiveWindow(HWND_DESKTOP) == frame;
    const ULONG strip = static_cast<ULONG>(
        WinQuerySysColor(HWND_DESKTOP, active ? SYSCLR_ACTIVETITLE : SYSCLR_INACTIVETITLE, 0));
    const ULONG text = static_cast<ULONG>(WinQuerySysColor(
        HWND_DESKTOP, active ? SYSCLR_ACTIVETITLETEXT : SYSCLR_INACTIVETITLETEXT, 0));
    // Below the 40-pel tile: the strip in the title colour with the title's
    // pels on it.
    const int cyStrip = s.cy - 40;
    ASSERT_GT(cyStrip, 8);
    int textPels = 0, stripPels = 0;
    for (int y = 0; y < cyStrip; ++y) {
        for (int x = 0; x < s.cx; ++x) {
            const ULONG p = Pel(s.x + x, s.y + y);
            textPels += p == text;
            stripPels += p == strip;
        }
    }
    EXPECT_GT(textPels, 10);
    EXPECT_GT(stripPels, s.cx * cyStrip / 2);
    // The icon's own pels in the tile above.
    int red = 0;
    for (int y = cyStrip; y < s.cy; ++y) {
        for (int x = 0; x < s.cx; ++x) {
            red += Pel(s.x + x, s.y + y) == 0xFF0000u;
        }
    }
    EXPECT_EQ(red, 4);
}

TEST_F(FrameLooks, MaximiseAndRestoreHaveDistinctGlyphs) {
    MakeFrame();
    HWND mm = WinWindowFromID(frame, FID_MINMAX);
    auto glyph = [&] {
        // The maximise button is the right half of the pair.
        const SWP b = Pos(mm);
        POINTL o{b.cx / 2, 0};
        WinMapWindowPoints(mm, HWND_DESKTOP, &o, 1);
        std::vector<ULONG> pels;
        for (int y = 0; y < b.cy; ++y) {
            for (int x = 0; x < b.cx / 2; ++x) {
                pels.push_back(Pel(o.x + x, o.y + y));
            }
        }
        return pels;
    };
    const auto maximise = glyph();
    WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MAXIMIZE);
    Pump();
    const auto restore = glyph();
    ASSERT_EQ(maximise.size(), restore.size());
    int differ = 0;
    for (std::size_t i = 0; i < maximise.size(); ++i) {
        differ += maximise[i] != restore[i];
    }
    EXPECT_GT(differ, 10);
    WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_RESTORE);
    Pump();
    EXPECT_EQ(glyph(), maximise);
}

const MENUITEMTEMPLATE aWide[] = {
    {0, MIS_TEXT | MIS_SUBMENU, 0, 10, "~File"},    {1, MIS_TEXT, 0, 11, "~Open"},
    {0, MIS_TEXT | MIS_SUBMENU, 0, 20, "~Options"}, {1, MIS_TEXT, 0, 21, "~Plaid"},
    {0, MIS_TEXT | MIS_SUBMENU, 0, 30, "~Speed"},   {1, MIS_TEXT, 0, 31, "~Fast"},
    {0, MIS_TEXT | MIS_SUBMENU, 0, 40, "~Window"},  {1, MIS_TEXT, 0, 41, "~Tile"},
};
const MENUTEMPLATE wide = {sizeof aWide / sizeof aWide[0], aWide};

TEST_F(FrameLooks, ANarrowMenuBarWrapsAndTheClientGivesUpTheRoom) {
    static const RESOURCE res{RT_MENU, 78, &wide};
    ASSERT_TRUE(WinRegisterResources(&res, 1));
    ULONG fcf = kFcf | FCF_MENU;
    HWND c = 0;
    HWND f = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "Recorder", "Wide", 0, 0, 78, &c);
    WinSetWindowPos(f, HWND_TOP, 0, 20, 310, 200,
                    SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
    Pump();
    const LONG cyMenu = WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
    const LONG bx = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
    const LONG by = WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER);
    const LONG cyTitle = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
    // An item is its text and a margin of 10 pels each side.
    LONG all = 0, widest = 0;
    for (const char* t : {"~File", "~Options", "~Speed", "~Window"}) {
        const LONG w = pm::gpi::QueryTextWidth(t, pm::gpi::TEXT_MNEMONIC) + 20;
        all += w;
        widest = std::max(widest, w);
    }
    ASSERT_LE(all + 2 * bx, 320);
    HWND bar = WinWindowFromID(f, FID_MENU);
    struct Case {
        LONG cx;
        LONG rows;
    };
    const Case cases[] = {{all + 2 * bx, 1},     // just fits
                          {all + 2 * bx - 1, 2}, // the last item wraps
                          {widest + 2 * bx, 4},  // one item a row
                          {all + 2 * bx, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.cx);
        ClearLog();
        WinSetWindowPos(f, 0, 0, 0, k.cx, 200, SWP_SIZE);
        Pump();
        EXPECT_EQ(Pos(bar).cy, k.rows * cyMenu);
        const SWP client = Pos(c);
        EXPECT_EQ(client.y + client.cy, Pos(bar).y) << "the client ends under the bar";
        EXPECT_EQ(client.cy, 200 - 2 * by - cyTitle - k.rows * cyMenu);
        // The client was told its new size.
        auto sizes = Log(c, WM_SIZE);
        ASSERT_FALSE(sizes.empty());
        EXPECT_EQ(sizes.back().mp2 >> 16, static_cast<ULONG>(client.cy));
    }
    // The last item, alone on the second row, opens from there.
    WinSetWindowPos(f, 0, 0, 0, all + 2 * bx - 1, 200, SWP_SIZE);
    Pump();
    POINTL at{12, 5};
    WinMapWindowPoints(bar, HWND_DESKTOP, &at, 1);
    auto seen = Watch([&] { ops->Click(1, at.x, at.y); }, {{"~Tile", [&] {
                                                                Keys({"esc", "esc"});
                                                            }}});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_LE(seen[0].y + seen[0].cy, at.y - 5) << "under the row of its item";
    // The smallest frame a user can track keeps the whole bar as it wraps at
    // the smallest width, and a client of a row's height under it.
    TRACKINFO ti{};
    WinSendMsg(f, WM_QUERYTRACKINFO, MPFROMLONG(TF_RIGHT), &ti);
    WinSetWindowPos(f, 0, 0, 0, ti.ptlMinTrackSize.x, 200, SWP_SIZE);
    Pump();
    EXPECT_EQ(ti.ptlMinTrackSize.y, 2 * by + cyTitle + Pos(bar).cy + cyMenu);
    EXPECT_GT(Pos(bar).cy, cyMenu);
    WinDestroyWindow(f);
}

} // namespace
} // namespace wintest
