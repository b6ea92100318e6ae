// The dialogs' small routines on their own: numbers as text, the square of
// a preview, the focus arrow's bitmap, and where a dialog is placed over its
// owner and on the screen.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/dialogs.h"
#include "dialogs/options.h"
#include "dialogs/shapes.h"
#include "platform/boot.h"
#include "platform/gpi/bitmap.h"
#include "shell/app.h"

namespace {

TEST(LongToText, WritesTheDigitsWithoutATerminatorAndSaysWhereTheyEnd) {
    const struct {
        LONG l;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {10, "10"},
        {37, "37"},
        {777, "777"},
        {-5, "-5"},
        {-120, "-120"},
        {2147483647, "2147483647"},
        {-2147483647 - 1, "-2147483648"},
    };
    for (const auto& c : cases) {
        char sz[16];
        std::fill(std::begin(sz), std::end(sz), '#');
        const PCH pchEnd = LongToText(sz, c.l);
        EXPECT_EQ(std::string(sz, pchEnd), c.text);
        EXPECT_EQ(*pchEnd, '#') << "nothing is written after the digits";
    }
}

TEST(CenterSquare, CentresASquareThatFitsAndRefusesTheRest) {
    const struct {
        RECTL sq;
        RECTL outer;
        BOOL ok;
        RECTL want;
    } cases[] = {
        {{0, 0, 10, 10}, {0, 0, 20, 30}, TRUE, {5, 10, 15, 20}},
        {{3, 4, 13, 14}, {100, 50, 111, 61}, TRUE, {100, 50, 110, 60}}, // odd room, truncated
        {{0, 0, 10, 10}, {-20, -20, -9, -9}, TRUE, {-20, -20, -10, -10}},
        {{0, 0, 10, 10}, {0, 0, 10, 10}, TRUE, {0, 0, 10, 10}},
        {{0, 0, 10, 12}, {0, 0, 40, 40}, FALSE, {0, 0, 10, 12}}, // no square
        {{0, 0, 10, 10}, {0, 0, 9, 40}, FALSE, {0, 0, 10, 10}},  // too wide
        {{0, 0, 10, 10}, {0, 0, 40, 9}, FALSE, {0, 0, 10, 10}},  // too high
    };
    for (const auto& c : cases) {
        RECTL sq = c.sq;
        RECTL outer = c.outer;
        EXPECT_EQ(CenterSquare(&sq, &outer), c.ok);
        EXPECT_EQ(std::make_tuple(sq.xLeft, sq.yBottom, sq.xRight, sq.yTop),
                  std::make_tuple(c.want.xLeft, c.want.yBottom, c.want.xRight, c.want.yTop));
    }
}

// A desktop of its own, with the font measures the layout routines use.
class Layout : public testing::Test {
  protected:
    void Start(int cx, int cy) {
        desktop_ = std::make_unique<pm::HeadlessDesktop>(cx, cy);
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        dlgenv.hab = hab;
        dlgenv.cxAveChar = 7;
        dlgenv.cyEm = 12;
    }
    void TearDown() override {
        for (HWND h : windows_) {
            WinDestroyWindow(h);
        }
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
        desktop_.reset();
    }
    HWND Window(LONG x, LONG y, LONG cx, LONG cy) {
        const HWND h = WinCreateWindow(HWND_DESKTOP, WC_STATIC, "", 0, x, y, cx, cy, 0, HWND_TOP, 0,
                                       nullptr, nullptr);
        windows_.push_back(h);
        return h;
    }
    static std::pair<LONG, LONG> At(HWND h) {
        SWP swp;
        WinQueryWindowPos(h, &swp);
        return {swp.x, swp.y};
    }

  private:
    std::unique_ptr<pm::HeadlessDesktop> desktop_;
    std::vector<HWND> windows_;
};

TEST_F(Layout, CenterDialogCentresOverTheOwnerAndPullsBackOntoTheScreen) {
    Start(640, 480);
    const struct {
        const char* what;
        RECTL owner; // x, y, cx, cy
        SIZEL dlg;
        std::pair<LONG, LONG> want;
    } cases[] = {
        {"inside the owner", {100, 100, 400, 300}, {200, 100}, {200, 200}},
        {"truncated halves", {100, 100, 401, 301}, {200, 100}, {200, 200}},
        // Sticking out by 50 at the left: 50 inside instead.
        {"past the left edge", {0, 100, 200, 200}, {300, 100}, {50, 150}},
        {"past the bottom edge", {100, 0, 200, 100}, {100, 160}, {150, 30}},
        // Centred at y 300, 200 high on 480: down by the overhang and one
        // average character width.
        {"past the top", {0, 300, 640, 200}, {100, 200}, {270, 300 - 20 - 7}},
        // Past the right: back by the overhang and one em height.
        {"past the right", {500, 100, 300, 100}, {200, 50}, {550 - 110 - 12, 125}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HWND hwndOwner = Window(c.owner.xLeft, c.owner.yBottom, c.owner.xRight, c.owner.yTop);
        const HWND hwndDlg = Window(5, 5, c.dlg.cx, c.dlg.cy);
        CenterDialog(hwndDlg, hwndOwner);
        EXPECT_EQ(At(hwndDlg), c.want);
        SWP swp;
        WinQueryWindowPos(hwndDlg, &swp);
        EXPECT_EQ(std::make_pair(swp.cx, swp.cy), std::make_pair(c.dlg.cx, c.dlg.cy));
    }
}

TEST_F(Layout, PlaceCornerIconPutsTheIconInTheTopRightCorner) {
    Start(640, 480);
    const HWND hwndDlg = Window(10, 10, 300, 200);
    const HWND hwndIcon = WinCreateWindow(hwndDlg, WC_STATIC, "#10", SS_ICON, 3, 3, 36, 30, hwndDlg,
                                          HWND_TOP, IDC_CORNERICON, nullptr, nullptr);
    PlaceCornerIcon(hwndDlg);
    // One average character width from the right, half an em from the top.
    EXPECT_EQ(At(hwndIcon), std::make_pair(LONG{300 - 7 - 36}, LONG{200 - 6 - 30}));
}

TEST_F(Layout, TheFocusArrowIsAnOddWidthArrowPointingDown) {
    Start(640, 480);
    const HBITMAP hbm = CreateFocusBitmap();
    ASSERT_NE(hbm, 0u);
    BITMAPINFOHEADER bmp{};
    bmp.cbFix = sizeof bmp;
    ASSERT_TRUE(GpiQueryBitmapParameters(hbm, &bmp));
    EXPECT_EQ(bmp.cx, 9);
    EXPECT_EQ(bmp.cy, 12);
    EXPECT_EQ(bmp.cBitCount, 1);
    // Rows from the top: the shaft over columns 3 to 6 down to row 4, then
    // the head of widths 9, 7, 5, 3 and 1 centred on column 4.
    const char* const picture[] = {
        "...####..", "...####..", "...####..", "...####..", "...####..", "...####..",
        "...####..", "#########", ".#######.", "..#####..", "...###...", "....#....",
    };
    const pm::PixelView v = pm::gpi::FindBitmap(hbm)->View();
    std::string got, want;
    for (int row = 0; row < 12; ++row) {
        for (int x = 0; x < 9; ++x) {
            got += v.At(x, 11 - row) ? '#' : '.';
        }
        got += '\n';
        want += std::string(picture[row]) + "\n";
    }
    EXPECT_EQ(got, want);
    EXPECT_TRUE(GpiDeleteBitmap(hbm));

    // An even width gives the next odd one, an odd em height the next even.
    dlgenv.cxAveChar = 6;
    dlgenv.cyEm = 11;
    const HBITMAP hbm2 = CreateFocusBitmap();
    ASSERT_TRUE(GpiQueryBitmapParameters(hbm2, &bmp));
    EXPECT_EQ(bmp.cx, 7);
    EXPECT_EQ(bmp.cy, 12);
    EXPECT_TRUE(GpiDeleteBitmap(hbm2));
}

TEST_F(Layout, NoFocusArrowWithoutMemory) {
    Start(640, 480);
    pm::gpi::SetBitmapByteLimit(0);
    const HBITMAP hbm = CreateFocusBitmap();
    pm::gpi::SetBitmapByteLimit(std::size_t{1} << 30);
    EXPECT_EQ(hbm, 0u);
}

} // namespace
