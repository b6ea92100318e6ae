// The Options dialog as a user drives it: the fields come up with the
// settings and the first one selected, Ok rejects each bad number with its
// message and keeps the dialog, stores the fields in order, the scroll bar
// chooses a new background that clears the window, the check box switches
// Memory Pig Mode on and off with the picture kept, and the estimate fits
// the screen.
#include <cstring>
#include <map>

#include "core/bodies.h"
#include "core/settings.h"
#include "dialogs/dialogs.h"
#include "dialogs/options.h"
#include "dialogs_fixture.h"
#include "platform/gpi/bitmap.h"
#include "render/surfaces.h"
#include "shell/app.h"
#include "shell/commands.h"

namespace zelktest {
namespace {

ULONG Rgb(LONG lColor) {
    static const ULONG aRgb[] = {0xFFFFFF, 0x000000, 0xFFFFFF, 0x0000FF, 0xFF0000, 0xFF00FF,
                                 0x00FF00, 0x00FFFF, 0xFFFF00, 0x000000, 0x808080, 0x000080,
                                 0x800000, 0x800080, 0x008000, 0x008080, 0x808000, 0xCCCCCC};
    return aRgb[lColor + 2];
}

class Options : public DialogTest {
  protected:
    HWND Open() {
        Key("ctrl+o");
        hwndDlg_ = WaitDialog(IDD_OPTIONS);
        return hwndDlg_;
    }
    HWND Item(USHORT id) const { return WinWindowFromID(hwndDlg_, id); }
    // Tabs to the item; an entry field then has its whole text selected.
    void TabTo(USHORT id) {
        for (int i = 0; i < 12 && Focus() != Item(id); ++i) {
            Key("tab");
        }
        ASSERT_EQ(Focus(), Item(id));
    }
    void SetField(USHORT id, const char* text) {
        TabTo(id);
        if (*text) {
            Type(text);
        } else {
            Key("delete");
        }
        EXPECT_EQ(Text(Item(id)), text);
    }
    // Ok by Enter in the field that has the focus: the dialog's default.
    void PressOk() { Key("enter"); }
    // One colour of the example's inside.
    ULONG ExampleColor() {
        const POINTL p = ScreenPoint(Item(IDC_COLOREXAMPLE), 5, 5);
        return Host().Shot().At(static_cast<int>(p.x), static_cast<int>(p.y)) & 0xFFFFFF;
    }
    bool AllClient(ULONG rgb) {
        for (ULONG p : ClientPels()) {
            if (p != rgb) {
                return false;
            }
        }
        return true;
    }

    HWND hwndDlg_ = 0;
};

TEST_F(Options, OpensWithTheSettingsTheFirstFieldSelectedAndTheEstimate) {
    SETTINGS.cMinTubes = 3;
    SETTINGS.cMaxTubes = 12;
    SETTINGS.usMinMass = 50;
    SETTINGS.usMaxMass = 400;
    SETTINGS.usRestartTime = 3600;
    SETTINGS.cColorCycle = 32000;
    SETTINGS.lBackgroundColor = CLR_WHITE;
    StoreSettings();
    Start();
    ASSERT_NE(Open(), 0u);
    const struct {
        USHORT id;
        const char* text;
    } fields[] = {{IDC_MINTUBES, "3"},  {IDC_MAXTUBES, "12"},      {IDC_MINMASS, "50"},
                  {IDC_MAXMASS, "400"}, {IDC_RESTARTTIME, "3600"}, {IDC_COLORCYCLE, "32000"}};
    for (const auto& f : fields) {
        EXPECT_EQ(Text(Item(f.id)), f.text) << f.id;
    }
    EXPECT_EQ(Focus(), Item(IDC_MINTUBES));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(Item(IDC_MINTUBES), EM_QUERYSEL, nullptr, nullptr)),
              LONGFROMMR(MRFROM2SHORT(0, 1)));
    // 640 x 480 pels of 24 bits in kilobytes of 8096 bytes.
    EXPECT_EQ(Text(Item(IDC_ESTIMATE)), "(Horks about 910K)");
    // White stands at the left end of the bar.
    const pmtest::WindowList list = List();
    const pmtest::ListedWindow* bar = list.ByHandle(Item(IDC_COLORSCROLL));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->fields.at("pos").number, 0);
    EXPECT_EQ(bar->fields.at("max").number, 15);
    EXPECT_EQ(ExampleColor(), 0xFFFFFFu);

    // Tab goes through the template's tab stops, and each field it reaches
    // comes with its whole text selected.
    const USHORT order[] = {IDC_MAXTUBES, IDC_COLORCYCLE,  IDC_COLORSCROLL, IDC_MINMASS,
                            IDC_MAXMASS,  IDC_RESTARTTIME, IDC_MEMPIG,      DID_OK,
                            DID_CANCEL,   IDC_MINTUBES};
    for (USHORT id : order) {
        Key("tab");
        ASSERT_EQ(Focus(), Item(id)) << id;
        if (id != IDC_COLORSCROLL && id != IDC_MEMPIG && id != DID_OK && id != DID_CANCEL) {
            const ULONG len = static_cast<ULONG>(WinQueryWindowTextLength(Item(id)));
            EXPECT_EQ(LONGFROMMR(WinSendMsg(Item(id), EM_QUERYSEL, nullptr, nullptr)),
                      LONGFROMMR(MRFROM2SHORT(0, static_cast<USHORT>(len))))
                << id;
        }
    }
    ClickOn(Item(DID_CANCEL));
    EXPECT_TRUE(WaitClosed(IDD_OPTIONS));
    EXPECT_EQ(Stop(), 0);
}

TEST_F(Options, OkRejectsEachBadFieldWithItsMessageAndStaysOpen) {
    Start();
    ASSERT_NE(Open(), 0u);
    const struct {
        USHORT id;
        const char* text;
        const char* message;
    } cases[] = {
        {IDC_MINTUBES, "1", "Invalid Minimum Number of Tubes"},
        {IDC_MINTUBES, "31", "Invalid Minimum Number of Tubes"},
        {IDC_MINTUBES, "", "Invalid Minimum Number of Tubes"},
        {IDC_MINTUBES, "-3", "Invalid Minimum Number of Tubes"},
        {IDC_MINTUBES, "+3", "Invalid Minimum Number of Tubes"},
        {IDC_MINTUBES, "3x", "Invalid Minimum Number of Tubes"},
        {IDC_MAXTUBES, "31", "Invalid Maximum Number of Tubes"},
        {IDC_MAXTUBES, "1", "Invalid Maximum Number of Tubes"}, // below Min Tubes
        {IDC_MINMASS, "9", "Invalid Minimum Mass"},
        {IDC_MINMASS, "40000", "Invalid Minimum Mass"}, // beyond 32767
        {IDC_MAXMASS, "501", "Invalid Maximum Mass"},
        {IDC_MAXMASS, "99", "Invalid Maximum Mass"}, // below Min Mass
        {IDC_RESTARTTIME, "0", "Invalid Restart Time"},
        {IDC_RESTARTTIME, "3601", "Invalid Restart Time"},
        {IDC_COLORCYCLE, "0", "Invalid Color Cycle Value"},
        {IDC_COLORCYCLE, "32001", "Invalid Color Cycle Value"},
        {IDC_COLORCYCLE, "65536", "Invalid Color Cycle Value"},
    };
    const char* const good[] = {"5", "9", "100", "100", "90", "3"};
    const USHORT ids[] = {IDC_MINTUBES, IDC_MAXTUBES,    IDC_MINMASS,
                          IDC_MAXMASS,  IDC_RESTARTTIME, IDC_COLORCYCLE};
    std::map<std::string, int> shown;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " \"" << c.text << "\"");
        for (int i = 0; i < 6; ++i) {
            if (ids[i] != c.id) {
                SetField(ids[i], good[i]);
            }
        }
        SetField(c.id, c.text);
        TabTo(DID_OK);
        Key("enter");
        const std::string line = std::string("msgbox PM Zelk!: ") + c.message;
        ASSERT_TRUE(WaitLogged(line, ++shown[line])) << Log();
        ASSERT_TRUE(WaitBox());
        Key("enter");
        // The box has gone and the dialog is still there, with the focus on
        // the rejected field and its whole text selected.
        EXPECT_EQ(WaitDialog(IDD_OPTIONS), hwndDlg_);
        EXPECT_EQ(Focus(), Item(c.id));
        EXPECT_EQ(LONGFROMMR(WinSendMsg(Item(c.id), EM_QUERYSEL, nullptr, nullptr)),
                  LONGFROMMR(MRFROM2SHORT(0, static_cast<USHORT>(std::strlen(c.text)))));
    }
    Key("esc");
    EXPECT_TRUE(WaitClosed(IDD_OPTIONS));
    EXPECT_EQ(Stop(), 0);
}

// The fields are stored one by one as they pass: a rejected one stops the
// rest, and Cancel keeps what was stored.
TEST_F(Options, ARejectedOkKeepsTheFieldsBeforeItAndCancelKeepsThemToo) {
    Start();
    ASSERT_NE(Open(), 0u);
    SetField(IDC_MINTUBES, "10");
    SetField(IDC_MAXTUBES, "5");
    SetField(IDC_MINMASS, "20");
    PressOk();
    ASSERT_TRUE(WaitLogged("msgbox PM Zelk!: Invalid Maximum Number of Tubes"));
    EXPECT_EQ(SETTINGS.cMinTubes, 10);
    EXPECT_EQ(SETTINGS.cMaxTubes, 6);
    EXPECT_EQ(SETTINGS.usMinMass, 100);
    ASSERT_TRUE(WaitBox());
    Key("enter");
    ASSERT_NE(WaitDialog(IDD_OPTIONS), 0u);
    ClickOn(Item(DID_CANCEL));
    ASSERT_TRUE(WaitClosed(IDD_OPTIONS));
    EXPECT_EQ(SETTINGS.cMinTubes, 10);
    EXPECT_EQ(SETTINGS.cMaxTubes, 6);

    // A new pattern from that record still fits the body array.
    Key("ctrl+r");
    EXPECT_GE(cBodies, 2);
    EXPECT_LE(cBodies, C_BODIES_MAX);
    // Saved and read back at the next start, it is made whole: 10 to 10.
    Key("ctrl+w");
    EXPECT_EQ(Stop(), 0);
    Start();
    EXPECT_EQ(SETTINGS.cMinTubes, 10);
    EXPECT_EQ(SETTINGS.cMaxTubes, 10);
    Key("ctrl+r");
    EXPECT_EQ(cBodies, 10);
    EXPECT_EQ(Stop(), 0);
}

TEST_F(Options, EqualMinimaAndMaximaAreAcceptedAndStored) {
    Start();
    ASSERT_NE(Open(), 0u);
    SetField(IDC_MINTUBES, "30");
    SetField(IDC_MAXTUBES, "30");
    SetField(IDC_MINMASS, " 500 ");
    SetField(IDC_MAXMASS, "500");
    SetField(IDC_RESTARTTIME, "1");
    SetField(IDC_COLORCYCLE, "32000");
    PressOk();
    ASSERT_TRUE(WaitClosed(IDD_OPTIONS));
    EXPECT_EQ(SETTINGS.cMinTubes, 30);
    EXPECT_EQ(SETTINGS.cMaxTubes, 30);
    EXPECT_EQ(SETTINGS.usMinMass, 500);
    EXPECT_EQ(SETTINGS.usMaxMass, 500);
    EXPECT_EQ(SETTINGS.usRestartTime, 1);
    EXPECT_EQ(SETTINGS.cColorCycle, 32000);
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(Stop(), 0);
}

TEST_F(Options, ANewBackgroundColourClearsTheWindowInItAndStartsANewPattern) {
    Start();
    WaitFrames(10);
    Key("ctrl+h"); // paused, so that the cleared window stays clear
    ASSERT_TRUE(Still());
    ASSERT_GT(Painted(), 0);
    const LONG lX = aBodies[0].lX;
    ASSERT_NE(Open(), 0u);
    const HWND hwndBar = Item(IDC_COLORSCROLL);
    SWP swp;
    WinQueryWindowPos(hwndBar, &swp);
    const int cyBar = static_cast<int>(swp.cy);
    // Black (7); the right arrow twice, the left arrow once: red (8).
    ClickAt(hwndBar, static_cast<int>(swp.cx) - cyBar / 2, cyBar / 2);
    ClickAt(hwndBar, static_cast<int>(swp.cx) - cyBar / 2, cyBar / 2);
    EXPECT_EQ(iColorPos, 9);
    EXPECT_EQ(ExampleColor(), Rgb(CLR_DARKBLUE));
    ClickAt(hwndBar, cyBar / 2, cyBar / 2);
    EXPECT_EQ(iColorPos, 8);
    EXPECT_EQ(ExampleColor(), Rgb(CLR_RED));
    EXPECT_EQ(List().ByHandle(hwndBar)->fields.at("pos").number, 8);
    // Nothing changes before Ok.
    EXPECT_EQ(SETTINGS.lBackgroundColor, CLR_BLACK);
    ClickOn(Item(DID_OK));
    ASSERT_TRUE(WaitClosed(IDD_OPTIONS));
    EXPECT_EQ(lBackColor, CLR_RED);
    EXPECT_EQ(SETTINGS.lBackgroundColor, CLR_RED);
    EXPECT_TRUE(WaitFor([&] { return AllClient(Rgb(CLR_RED)); }));
    EXPECT_NE(aBodies[0].lX, lX) << "no new pattern";
    EXPECT_EQ(Stop(), 0);
}

// The keyboard on the bar: Left and Right by one, Page Up and Down by four,
// each end holding; back where it began, Ok changes nothing.
TEST_F(Options, TheBarMovesByKeysAndBackToTheStartChangesNothing) {
    SETTINGS.lBackgroundColor = CLR_WHITE;
    StoreSettings();
    Start();
    Key("ctrl+h");
    ASSERT_TRUE(Still());
    const std::vector<ULONG> before = ClientPels();
    const LONG lX = aBodies[0].lX;
    ASSERT_NE(Open(), 0u);
    TabTo(IDC_COLORSCROLL);
    const struct {
        const char* key;
        SHORT pos;
    } steps[] = {{"left", 0},      {"right", 1},     {"pagedown", 5}, {"pagedown", 9},
                 {"pagedown", 13}, {"pagedown", 15}, {"right", 15},   {"pageup", 11},
                 {"left", 10},     {"pageup", 6},    {"pageup", 2},   {"pageup", 0}};
    for (const auto& s : steps) {
        Key(s.key);
        EXPECT_EQ(iColorPos, s.pos) << s.key;
        EXPECT_EQ(ExampleColor(), Rgb(alColorTable[s.pos])) << s.key;
    }
    PressOk();
    ASSERT_TRUE(WaitClosed(IDD_OPTIONS));
    EXPECT_EQ(lBackColor, CLR_WHITE);
    ASSERT_TRUE(Still());
    EXPECT_EQ(ClientPels(), before);
    EXPECT_EQ(aBodies[0].lX, lX);
    EXPECT_EQ(Stop(), 0);
}

// Untouched, the bar changes nothing, whether the colour stands at an end of
// the table's positions (white 0, black 7) or is none of its colours at all
// (a stored block can hold one; it stands where black does).
TEST_F(Options, OkWithoutTheBarKeepsTheColourAndThePattern) {
    for (LONG lColor : {CLR_WHITE, CLR_BLACK, LONG{40}}) {
        SCOPED_TRACE(lColor);
        SETTINGS.lBackgroundColor = lColor;
        StoreSettings();
        Start();
        Key("ctrl+h");
        ASSERT_TRUE(Still());
        const std::vector<ULONG> before = ClientPels();
        const LONG lX = aBodies[0].lX;
        ASSERT_NE(Open(), 0u);
        EXPECT_EQ(iColorPos, lColor == CLR_WHITE ? 0 : 7);
        PressOk();
        ASSERT_TRUE(WaitClosed(IDD_OPTIONS));
        EXPECT_EQ(lBackColor, lColor);
        EXPECT_EQ(SETTINGS.lBackgroundColor, lColor);
        ASSERT_TRUE(Still());
        EXPECT_EQ(ClientPels(), before);
        EXPECT_EQ(aBodies[0].lX, lX);
        EXPECT_EQ(Stop(), 0);
    }
}

TEST_F(Options, MemoryPigModeGoesOnWithThePictureKeptAndOffAgain) {
    Start();
    WaitFrames(30);
    Key("ctrl+h");
    ASSERT_TRUE(Still());
    const std::vector<ULONG> before = ClientPels();
    ASSERT_NE(Open(), 0u);
    const HWND hwndBox = Item(IDC_MEMPIG);
    // Each click flips the box; only Ok acts on it.
    for (int want : {1, 0, 1}) {
        ClickOn(hwndBox);
        EXPECT_EQ(List().ByHandle(hwndBox)->fields.at("checked").number, want);
    }
    EXPECT_EQ(SETTINGS.fMemPig, 0);
    ClickOn(Item(DID_OK));
    ASSERT_TRUE(WaitClosed(IDD_OPTIONS));
    EXPECT_EQ(SETTINGS.fMemPig, 1);
    ASSERT_TRUE(Still());
    EXPECT_EQ(ClientPels(), before);
    // The bitmap holds the picture: a repaint of the whole client brings it
    // back rather than the background.
    WinInvalidateRect(Client(), nullptr, TRUE);
    Idle();
    ASSERT_TRUE(Still());
    EXPECT_EQ(ClientPels(), before);

    ASSERT_NE(Open(), 0u);
    EXPECT_EQ(List().ByHandle(Item(IDC_MEMPIG))->fields.at("checked").number, 1);
    TabTo(IDC_MEMPIG);
    Key("space");
    PressOk(); // Enter on a check box means Ok
    ASSERT_TRUE(WaitClosed(IDD_OPTIONS));
    EXPECT_EQ(SETTINGS.fMemPig, 0);
    ASSERT_TRUE(Still());
    EXPECT_EQ(ClientPels(), before);
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(Stop(), 0);
}

TEST_F(Options, MemoryPigModeThatCannotBeHadIsReportedAndStaysOff) {
    Start();
    ASSERT_NE(Open(), 0u);
    ClickOn(Item(IDC_MEMPIG));
    pm::gpi::SetBitmapByteLimit(1000);
    ClickOn(Item(DID_OK));
    ASSERT_TRUE(WaitLogged("msgbox PM Zelk!: Unable to Enter Mem Pig Mode"));
    ASSERT_TRUE(WaitBox());
    Key("enter");
    pm::gpi::SetBitmapByteLimit(std::size_t{1} << 30);
    ASSERT_TRUE(WaitClosed(IDD_OPTIONS));
    EXPECT_EQ(SETTINGS.fMemPig, 0);
    WaitFrames(2); // and the program goes on drawing
    EXPECT_EQ(Stop(), 0);
}

} // namespace
} // namespace zelktest
