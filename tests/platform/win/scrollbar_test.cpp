// The scroll bar, clicked, dragged, held and keyed as a user would: what its
// owner is told, and where the thumb stands.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "control_fixture.h"
#include "platform/win/controls/look.h"

namespace wintest {
namespace {

using Command = std::pair<USHORT, SHORT>; // the command and its slider position

// Drives a scroll bar with mouse, wheel, keys and messages, and compares the commands its owner
// receives with an exact list. Bar builds the control and empties the log, the test acts and pumps
// the queue, and Commands turns the owner's records into pairs and empties the log again. The bar
// only reports: its position stays at 8 until a message sets it, which is why most commands carry
// 8. With 120 pels, less two arrows and a thumb of 16 each, the thumb travels 72 pels, and
// position 8 of 15 puts it 38 along, at 54.
class ScrollBar : public ControlFixture {
  protected:
    // A horizontal bar 120 x 16 at (20, 40), range 0 to 15, at 8: arrows of
    // 16 pels, a trough from 16 to 104, the thumb from 54 to 70.
    HWND Bar(ULONG style = SBS_HORZ, LONG cx = 120, LONG cy = 16) {
        HWND b = MakeControl(WC_SCROLLBAR, style, 20, 40, cx, cy);
        // The position travels in the first parameter, the two ends of the range in the second.
        WinSendMsg(b, SBM_SETSCROLLBAR, MPFROMSHORT(8), MPFROM2SHORT(0, 15));
        Pump();
        // Drops what creation and setup logged, so that a test sees only its own commands.
        ClearLog();
        return b;
    }
    std::vector<Command> Commands(ULONG msg = WM_HSCROLL) {
        std::vector<Command> out;
        for (const Record& r : Log(owner, msg)) {
            EXPECT_EQ(r.mp1 & 0xFFFF, 7u); // the bar's id
            // The command sits in the high word and the position in the low word, read as signed.
            out.emplace_back(static_cast<USHORT>(r.mp2 >> 16), static_cast<SHORT>(r.mp2 & 0xFFFF));
        }
        // Empties the log, so the next call returns only newer commands; other records a test
        // needs must be read before this.
        ClearLog();
        return out;
    }
    static SHORT Pos(HWND b) {
        // The cast back to signed matters for ranges below zero: -4 comes back as 0xFFFC.
        return static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(b, SBM_QUERYPOS, nullptr, nullptr)));
    }
};

// The cases run in order on one bar. The SBM_SETPOS rows send 0, 0 as range and still expect 0 to
// 15, so they depend on the SBM_SETSCROLLBAR row before them. A range given backwards, 10 to 2,
// shrinks to 10 to 10 and pulls position 9 up to 10.
TEST_F(ScrollBar, RangeAndPositionAreClamped) {
    HWND b = Bar();
    const struct {
        ULONG msg;
        SHORT pos, first, last;
        SHORT wantPos, wantFirst, wantLast;
    } cases[] = {
        {SBM_SETSCROLLBAR, 3, 0, 15, 3, 0, 15},   {SBM_SETSCROLLBAR, 20, 0, 15, 15, 0, 15},
        {SBM_SETSCROLLBAR, -4, -5, 5, -4, -5, 5}, {SBM_SETSCROLLBAR, 9, 10, 2, 10, 10, 10},
        {SBM_SETSCROLLBAR, 0, 0, 15, 0, 0, 15},   {SBM_SETPOS, 12, 0, 0, 12, 0, 15},
        {SBM_SETPOS, -1, 0, 0, 0, 0, 15},         {SBM_SETPOS, 99, 0, 0, 15, 0, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pos) + " in " + std::to_string(c.first) + ".." +
                     std::to_string(c.last));
        // Going through USHORT keeps a negative number within its own 16 bits, so it cannot spill
        // into the other half of the parameter.
        WinSendMsg(b, c.msg, MPFROMSHORT(static_cast<USHORT>(c.pos)),
                   MPFROM2SHORT(static_cast<USHORT>(c.first), static_cast<USHORT>(c.last)));
        EXPECT_EQ(Pos(b), c.wantPos);
        const ULONG range = LONGFROMMR(WinSendMsg(b, SBM_QUERYRANGE, nullptr, nullptr));
        EXPECT_EQ(static_cast<SHORT>(range & 0xFFFF), c.wantFirst);
        EXPECT_EQ(static_cast<SHORT>(range >> 16), c.wantLast);
    }
}

TEST_F(ScrollBar, ClicksOnArrowsAndTrough) {
    HWND b = Bar();
    const struct {
        LONG x;
        USHORT command;
    } cases[] = {
        {8, SB_LINELEFT},
        {112, SB_LINERIGHT},
        {30, SB_PAGELEFT},
        {90, SB_PAGERIGHT},
    };
    // The arrows cover 0 to 16 and 104 to 120. The points 30 and 90 fall in the trough on either
    // side of the thumb at 54 to 70.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        ClickAt(b, c.x, 8);
        EXPECT_EQ(Commands(), (std::vector<Command>{{c.command, 8}, {SB_ENDSCROLL, 8}}));
    }
    EXPECT_EQ(Pos(b), 8); // the owner, not the bar, moves the thumb
    EXPECT_NE(WinQueryFocus(HWND_DESKTOP), b);
}

TEST_F(ScrollBar, DraggingTheThumbTracksThenSetsTheSlider) {
    HWND b = Bar();
    // The middle of the thumb; what counts afterwards is the distance moved from here.
    const POINTL grab = OnScreen(b, 62, 8);
    host->Move(grab.x, grab.y);
    host->Down(1);
    // One position is 72 / 15 = 4.8 pels, so 5 pels lead from 8 to 9.
    host->Move(grab.x + 5, grab.y); // 5 pels: one position
    Pump();
    EXPECT_EQ(Commands(), (std::vector<Command>{{SB_SLIDERTRACK, 9}}));
    // The pointer is now outside the bar in both directions, yet the drag goes on. No Pump runs
    // between the three moves, and each still has to be reported.
    host->Move(grab.x + 300, grab.y + 30); // beyond the end: the last position
    host->Move(grab.x - 300, grab.y);      // and back to the first
    host->Move(grab.x + 34, grab.y);       // 34 pels of 72 for 15 steps: 7 on
    host->Up(1);
    Pump();
    // Letting go sends the final slider position, 15, but the closing SB_ENDSCROLL carries the
    // bar's own position, still 8.
    EXPECT_EQ(Commands(), (std::vector<Command>{{SB_SLIDERTRACK, 15},
                                                {SB_SLIDERTRACK, 0},
                                                {SB_SLIDERTRACK, 15},
                                                {SB_SLIDERPOSITION, 15},
                                                {SB_ENDSCROLL, 8}}));
    EXPECT_EQ(Pos(b), 8);
}

TEST_F(ScrollBar, AHeldArrowRepeatsUntilLetGo) {
    HWND b = Bar();
    const POINTL arrow = OnScreen(b, 112, 8);
    host->Move(arrow.x, arrow.y);
    host->Down(1);
    std::vector<Command> seen;
    // A bar that does not repeat fails the count below instead of hanging the test.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (seen.size() < 4 && std::chrono::steady_clock::now() < limit) {
        Pump();
        // Since Commands empties the log, no command is counted twice across rounds.
        for (const Command& c : Commands()) {
            seen.push_back(c);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GE(seen.size(), 4u);
    for (const Command& c : seen) {
        EXPECT_EQ(c.first, SB_LINERIGHT);
    }
    host->Up(1);
    Pump();
    std::vector<Command> after = Commands();
    ASSERT_FALSE(after.empty());
    // More repeats may have arrived before the release, so only the last command is fixed.
    EXPECT_EQ(after.back(), (Command{SB_ENDSCROLL, 8}));
    // Nothing more once let go.
    std::this_thread::sleep_for(std::chrono::milliseconds(pm::win::TIMER_REPEAT_MS * 3));
    Pump();
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ScrollBar, AHeldTroughStopsWhenTheThumbReachesThePointer) {
    HWND b = Bar();
    const POINTL trough = OnScreen(b, 90, 8); // right of the thumb at 54..70
    host->Move(trough.x, trough.y);
    host->Down(1);
    Pump();
    EXPECT_EQ(Commands(), (std::vector<Command>{{SB_PAGERIGHT, 8}}));
    // The owner moves the thumb under the pointer: the repeats stop. (Those
    // sent before carry the old position.)
    WinSendMsg(b, SBM_SETPOS, MPFROMSHORT(15), nullptr); // thumb at 88..104
    // Long enough for the first delay and three repeats, had the bar kept on paging.
    std::this_thread::sleep_for(
        std::chrono::milliseconds(pm::win::TIMER_REPEATDELAY_MS + 3 * pm::win::TIMER_REPEAT_MS));
    host->Up(1);
    Pump();
    std::vector<Command> after = Commands();
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.back(), (Command{SB_ENDSCROLL, 15}));
    after.pop_back();
    // Position 8 dates a repeat to before the move; one sent afterwards would carry 15 and fail
    // here.
    for (const Command& c : after) {
        EXPECT_EQ(c, (Command{SB_PAGERIGHT, 8}));
    }
}

TEST_F(ScrollBar, KeysWithTheFocus) {
    HWND b = Bar();
    WinSetFocus(HWND_DESKTOP, b);
    Pump();
    ClearLog();
    Keys({"left", "right", "pageup", "pagedown", "home", "end", "up", "tab"});
    std::vector<USHORT> passed;
    // Read before Commands is called, which would empty the log. Keys the bar has no use for reach
    // the owner as WM_CHAR; for a horizontal bar that includes the up arrow.
    for (const Record& r : Log(owner, WM_CHAR)) {
        // Releases are skipped so that each key counts once.
        if (!(r.mp1 & KC_KEYUP)) {
            passed.push_back(static_cast<USHORT>(r.mp2 >> 16));
        }
    }
    EXPECT_EQ(passed, (std::vector<USHORT>{VK_UP, VK_TAB}));
    // Home and End act like a finished drag to an end of the range: a track, a final position,
    // then the end. The other keys act like a click.
    EXPECT_EQ(Commands(), (std::vector<Command>{{SB_LINELEFT, 8},
                                                {SB_ENDSCROLL, 8},
                                                {SB_LINERIGHT, 8},
                                                {SB_ENDSCROLL, 8},
                                                {SB_PAGELEFT, 8},
                                                {SB_ENDSCROLL, 8},
                                                {SB_PAGERIGHT, 8},
                                                {SB_ENDSCROLL, 8},
                                                {SB_SLIDERTRACK, 0},
                                                {SB_SLIDERPOSITION, 0},
                                                {SB_ENDSCROLL, 8},
                                                {SB_SLIDERTRACK, 15},
                                                {SB_SLIDERPOSITION, 15},
                                                {SB_ENDSCROLL, 8}}));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(b, WM_QUERYDLGCODE, nullptr, nullptr)), DLGC_SCROLLBAR);
}

TEST_F(ScrollBar, VerticalBarsScrollUpAndDown) {
    HWND b = Bar(SBS_VERT, 16, 120);
    // Window coordinates grow upwards, so the top arrow has the high numbers, 104 to 120.
    ClickAt(b, 8, 112); // the top arrow
    ClickAt(b, 8, 8);   // the bottom arrow
    ClickAt(b, 8, 90);  // the trough above the thumb
    WinSetFocus(HWND_DESKTOP, b);
    Pump();
    Keys({"down"});
    EXPECT_EQ(Commands(WM_VSCROLL), (std::vector<Command>{{SB_LINEUP, 8},
                                                          {SB_ENDSCROLL, 8},
                                                          {SB_LINEDOWN, 8},
                                                          {SB_ENDSCROLL, 8},
                                                          {SB_PAGEUP, 8},
                                                          {SB_ENDSCROLL, 8},
                                                          {SB_LINEDOWN, 8},
                                                          {SB_ENDSCROLL, 8}}));
    EXPECT_TRUE(Log(owner, WM_HSCROLL).empty());
}

TEST_F(ScrollBar, TheWheelSendsLines) {
    HWND b = Bar();
    // Two notches in one turn give two line commands but a single SB_ENDSCROLL; a positive turn
    // goes left.
    Wheel(b, 60, 8, 2);
    Wheel(b, 60, 8, -1);
    EXPECT_EQ(Commands(), (std::vector<Command>{{SB_LINELEFT, 8},
                                                {SB_LINELEFT, 8},
                                                {SB_ENDSCROLL, 8},
                                                {SB_LINERIGHT, 8},
                                                {SB_ENDSCROLL, 8}}));
}

TEST_F(ScrollBar, AnEmptyRangeOrADisabledBarSendsNothing) {
    HWND b = Bar();
    // With first and last equal there is nowhere to scroll, so neither the arrow nor the middle of
    // the bar may report anything.
    WinSendMsg(b, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 0));
    ClickAt(b, 8, 8);
    ClickAt(b, 60, 8);
    EXPECT_TRUE(Commands().empty());
    // The range is made usable again, so that the silence that follows can only come from the bar
    // being disabled.
    WinSendMsg(b, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 15));
    WinEnableWindow(b, FALSE);
    ClickAt(b, 8, 8);
    Wheel(b, 60, 8, 1);
    EXPECT_TRUE(Commands().empty());
}

} // namespace
} // namespace wintest
