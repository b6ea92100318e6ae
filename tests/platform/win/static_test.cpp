// The static control: its kinds, text placement and hit testing.
#include <limits>

#include "dialog_fixture.h"

namespace wintest {
namespace {

// Tests the static control by the pels it leaves on the screen and WinDrawText by the count it
// returns and the rectangle it writes back. The Statics fixture puts a white parent at the
// screen's origin, so a control's coordinates are also those passed to Pel, with y growing
// upwards. MakeStatic creates a control, pumps so that it is painted, and clears the log; a test
// then reads pels, or clicks, pumps again and looks at the log.
class Statics : public WinFixture {
  protected:
    void SetUp() override {
        WinFixture::SetUp();
        parent = Make(HWND_DESKTOP, 0, 0, 200, 120, CLR_WHITE);
        Pump();
    }
    // Each control gets the id 5, so a lookup by id is clear only while one exists. The log is
    // emptied last, leaving just the messages a test causes afterwards.
    HWND MakeStatic(ULONG style, const char* text, LONG x, LONG y, LONG cx, LONG cy) {
        HWND s = WinCreateWindow(parent, WC_STATIC, text, WS_VISIBLE | style, x, y, cx, cy, parent,
                                 HWND_TOP, 5, nullptr, nullptr);
        Pump();
        ClearLog();
        return s;
    }
    // The first and last columns, and the lowest row, with a dark pel in the
    // screen rectangle.
    struct Ink {
        // -1 means no dark pel was found; tests assert on it before doing sums with the columns.
        int left = -1, right = -1, bottom = -1;
    };
    Ink InkIn(LONG x0, LONG y0, LONG cx, LONG cy) {
        Ink ink;
        for (int x = x0; x < x0 + cx; ++x) {
            for (int y = y0; y < y0 + cy; ++y) {
                // Looks at the lowest byte only, which is blue: black text counts as ink, while
                // white and the 0xCCCCCC background do not. Pure red would count as well.
                if ((Pel(x, y) & 0xFF) < 0x60) {
                    if (ink.left < 0) {
                        ink.left = x;
                    }
                    // Columns are scanned from left to right, so the first hit is the left edge
                    // and the latest one the right. The lowest row needs a comparison, since each
                    // column starts again from y0.
                    ink.right = x;
                    if (ink.bottom < 0 || y < ink.bottom) {
                        ink.bottom = y;
                    }
                }
            }
        }
        return ink;
    }
    HWND parent = 0;
};

TEST_F(Statics, RectanglesFramesAndIcons) {
    static const char* const rows[] = {"ab", "ba"};
    static const LONG colors[] = {CLR_RED, CLR_BLUE};
    // The letters pick colours by their place in "ab": a is red, b is blue. The first row is the
    // upper one, so with the icon at (70, 10) pel (70, 11) is red and (70, 10) blue.
    static const ICONDATA icon{2, 2, rows, "ab", colors};
    const RESOURCE res{RT_POINTER, 77, &icon};
    // Registered before the SS_ICON control is made, because its text "#77" names this resource.
    WinRegisterResources(&res, 1);
    MakeStatic(SS_FGNDRECT, "", 10, 10, 20, 20);
    MakeStatic(SS_FGNDFRAME, "", 40, 10, 20, 20);
    MakeStatic(SS_ICON, "#77", 70, 10, 20, 20);
    EXPECT_EQ(Pel(20, 20), 0x000000u); // filled in the text colour
    EXPECT_EQ(Pel(40, 20), 0x000000u); // the frame's edge
    EXPECT_EQ(Pel(59, 20), 0x000000u);
    EXPECT_EQ(Pel(50, 20), 0xCCCCCCu); // its inside the dialog background
    EXPECT_EQ(Pel(70, 11), 0xFF0000u); // the icon from the bottom-left corner
    EXPECT_EQ(Pel(71, 11), 0x0000FFu);
    EXPECT_EQ(Pel(70, 10), 0x0000FFu);
}

TEST_F(Statics, TextIsPlacedByItsAlignment) {
    const struct {
        ULONG flags;
        const char* what;
    } cases[] = {{DT_LEFT, "left"}, {DT_CENTER, "centre"}, {DT_RIGHT, "right"}};
    for (const auto& c : cases) {
        HWND s = MakeStatic(SS_TEXT | c.flags, "Min", 20, 40, 160, 20);
        const Ink ink = InkIn(20, 40, 160, 20);
        ASSERT_GE(ink.left, 0) << c.what;
        // Blank columns on either side of the ink. The control covers columns 20 to 179, so ink
        // from 90 to 109 would give 70 and 70.
        const int before = ink.left - 20, after = 179 - ink.right;
        if (c.flags == DT_LEFT) {
            EXPECT_LE(before, 3) << c.what;
        } else if (c.flags == DT_RIGHT) {
            EXPECT_LE(after, 3) << c.what;
        } else {
            EXPECT_LE(std::abs(before - after), 3) << c.what;
        }
        // Takes this text off the screen before the next case, whose ink is measured in the same
        // place.
        WinDestroyWindow(s);
        Pump();
    }
}

TEST_F(Statics, WordBreakingTextTakesSeveralLines) {
    MakeStatic(SS_TEXT, "one two three four", 10, 60, 60, 50);
    const Ink oneLine = InkIn(10, 60, 60, 50);
    WinDestroyWindow(WinWindowFromID(parent, 5));
    Pump();
    MakeStatic(SS_TEXT | DT_WORDBREAK, "one two three four", 10, 60, 60, 50);
    const Ink broken = InkIn(10, 60, 60, 50);
    ASSERT_GE(broken.bottom, 0);
    // A lower y is further down. If the unbroken text had left no ink, its bottom would be -1 and
    // this check would fail too.
    EXPECT_LT(broken.bottom, oneLine.bottom - 8); // lines below the first
}

TEST_F(Statics, ThePointerGoesThroughUnlessASubclassSaysOtherwise) {
    HWND s = MakeStatic(SS_FGNDRECT, "", 10, 10, 40, 40);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(s, WM_QUERYDLGCODE, nullptr, nullptr)), DLGC_STATIC);
    // The point lies inside the control, yet the parent has to get the button message.
    Click(1, 30, 30);
    Pump();
    EXPECT_EQ(Log(parent, WM_BUTTON1DOWN).size(), 1u);
    // Static so that the lambda can use it without a capture; a lambda with captures does not
    // convert to a PFNWP.
    static PFNWP old = nullptr;
    old = WinSubclassWindow(s, [](HWND h, ULONG m, MPARAM a, MPARAM b) -> MRESULT {
        // Answering HT_NORMAL makes the control take the pointer itself. Other messages, apart
        // from the button, still go to the old procedure.
        if (m == WM_HITTEST) {
            return MRFROMLONG(HT_NORMAL);
        }
        if (m == WM_BUTTON1DOWN) {
            // Puts the message in the log under the control's handle, where the last check looks
            // for it.
            Note(h, m, a, b);
            return MRFROMLONG(TRUE);
        }
        return old(h, m, a, b);
    });
    ClearLog();
    Click(1, 30, 30);
    Pump();
    EXPECT_TRUE(Log(parent, WM_BUTTON1DOWN).empty());
    EXPECT_EQ(Log(s, WM_BUTTON1DOWN).size(), 1u);
}

// WinDrawText's layout, read back with DT_QUERYEXTENT.
class DrawText : public WinFixture {};

TEST_F(DrawText, CountsWhatALineUsesUp) {
    HPS hps = WinGetPS(HWND_DESKTOP);
    // Measured, not fixed, so the widths in the table suit the font in use. DT_QUERYEXTENT writes
    // the text's extent back into the rectangle.
    const LONG cxHello = [&] {
        RECTL r{0, 0, 1000, 20};
        WinDrawText(hps, -1, "Hello", &r, 0, 0, DT_QUERYEXTENT);
        return r.xRight - r.xLeft;
    }();
    // The expected number counts characters of the source text, not those drawn. Breaking after
    // "Hello" uses 5 letters and the blank, 6; with three blanks it is 8. A line end counts as
    // well: "ab\r\ncd" gives 4. The mnemonic mark is also counted, so "~Ok" gives 3. A length of
    // -1 runs to the terminator.
    const struct {
        const char* text;
        LONG cch;
        LONG cx;
        ULONG fl;
        LONG used;
    } cases[] = {
        {"Hello world", -1, 1000, 0, 11},
        {"Hello world", 5, 1000, 0, 5},
        {"Hello world", -1, cxHello + 2, DT_WORDBREAK, 6}, // the blank at the break goes too
        {"Hello   world", -1, cxHello + 2, DT_WORDBREAK, 8},
        {"Hello world", -1, cxHello + 2, 0, 11}, // not cut without DT_WORDBREAK
        {"ab\ncd", -1, 1000, 0, 3},
        {"ab\r\ncd", -1, 1000, DT_WORDBREAK, 4},
        {"\nx", -1, 1000, DT_WORDBREAK, 1},
        {"~Ok", -1, 1000, DT_MNEMONIC, 3},
        {"", -1, 1000, DT_WORDBREAK, 0},
        {"", -1, -5, DT_WORDBREAK, 0}, // nothing to use up, however narrow
    };
    for (const auto& c : cases) {
        // Made anew for each case, as the call overwrites it.
        RECTL r{0, 0, c.cx, 20};
        EXPECT_EQ(WinDrawText(hps, c.cch, c.text, &r, 0, 0, c.fl | DT_QUERYEXTENT), c.used)
            << c.text << " " << c.fl;
    }
    // A word wider than the line is broken inside, and at least one
    // character is always used.
    RECTL narrow{0, 0, 3, 20};
    const LONG used =
        WinDrawText(hps, -1, "Unbreakable", &narrow, 0, 0, DT_WORDBREAK | DT_QUERYEXTENT);
    // A result of 0 would keep a caller that draws line by line from ever moving on.
    EXPECT_GE(used, 1);
    EXPECT_LT(used, 11);
    // A rectangle as wide as the coordinates go holds the whole line, and
    // the centred line sits in its middle.
    const LONG lMin = std::numeric_limits<LONG>::min(), lMax = std::numeric_limits<LONG>::max();
    // Right minus left does not fit in a LONG here, so a width worked out in that type would
    // overflow.
    RECTL wide{lMin, 0, lMax, 20};
    EXPECT_EQ(WinDrawText(hps, -1, "Hello world", &wide, 0, 0, DT_WORDBREAK | DT_QUERYEXTENT), 11);
    // Set again because the query before wrote its extent into it.
    wide = RECTL{lMin, 0, lMax, 20};
    WinDrawText(hps, -1, "Hello", &wide, 0, 0, DT_CENTER | DT_QUERYEXTENT);
    // The two limits add up to -1, so the middle is next to zero and the edges of a centred line
    // nearly cancel out.
    EXPECT_LE(std::abs(wide.xLeft + wide.xRight), 2);
    WinReleasePS(hps);
}

TEST_F(DrawText, PlacesTheLineInTheRectangle) {
    HPS hps = WinGetPS(HWND_DESKTOP);
    // Places text in a rectangle 200 wide and 100 high with its corner at (10, 10), and returns
    // where it would lie. r is a copy of its own for each call.
    auto extent = [&](ULONG fl, const char* text = "Mid") {
        RECTL r{10, 10, 210, 110};
        WinDrawText(hps, -1, text, &r, 0, 0, fl | DT_QUERYEXTENT);
        return r;
    };
    const RECTL left = extent(DT_LEFT), right = extent(DT_RIGHT), centre = extent(DT_CENTER);
    EXPECT_EQ(left.xLeft, 10);
    EXPECT_EQ(right.xRight, 210);
    // The space left over may be odd, so the two sides can differ by one.
    EXPECT_LE(std::abs((centre.xLeft - 10) - (210 - centre.xRight)), 1);
    EXPECT_EQ(extent(DT_TOP).yTop, 110);
    EXPECT_EQ(extent(DT_BOTTOM).yBottom, 10);
    const RECTL v = extent(DT_VCENTER);
    EXPECT_LE(std::abs((v.yBottom - 10) - (110 - v.yTop)), 1);
    const RECTL plain = extent(0, "Ok"), mnemonic = extent(DT_MNEMONIC, "~Ok");
    // The mark before the mnemonic takes no room, so both texts are equally wide.
    EXPECT_EQ(plain.xRight - plain.xLeft, mnemonic.xRight - mnemonic.xLeft);
    WinReleasePS(hps);
}

TEST_F(DrawText, ErasesTheRectangleWhenAsked) {
    HWND w = Make(HWND_DESKTOP, 0, 0, 100, 60, CLR_WHITE);
    Pump();
    HPS hps = WinGetPS(w);
    RECTL r{0, 0, 100, 60};
    // Centred both ways, the single letter stays clear of the corners, where the pels read below
    // must show the erase colour.
    EXPECT_EQ(
        WinDrawText(hps, -1, "x", &r, CLR_BLACK, CLR_RED, DT_CENTER | DT_VCENTER | DT_ERASERECT),
        1);
    WinReleasePS(hps);
    EXPECT_EQ(Pel(2, 2), 0xFF0000u);
    EXPECT_EQ(Pel(97, 57), 0xFF0000u);
}

} // namespace
} // namespace wintest
