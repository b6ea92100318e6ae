// The Active Shapes dialog as a user drives it: the previews toggle by a
// click of either button and by Space, show inverted while active, carry the
// focus arrow; Ok wants one shape at least, restarts the pattern or not by
// the check box; Cancel puts the shapes back; keypad Enter and Escape on a
// preview are Ok and Cancel.
#include "core/bodies.h"
#include "core/settings.h"
#include "dialogs/dialogs.h"
#include "dialogs/shapes.h"
#include "dialogs_fixture.h"
#include "platform/gpi/bitmap.h"
#include "shell/app.h"
#include "shell/paintthread.h"

namespace zelktest {
namespace {

constexpr ULONG RGB_SHAPE = 0x008000;             // dark green
constexpr ULONG RGB_ACTIVE = 0xFFFFFF ^ 0x008000; // inverted
constexpr ULONG RGB_TEXT = 0x000000;
constexpr ULONG RGB_DIALOG = 0xCCCCCC;

class Shapes : public DialogTest {
  protected:
    HWND Open() {
        Key("ctrl+s");
        hwndDlg_ = WaitDialog(IDD_SHAPES);
        return hwndDlg_;
    }
    HWND Item(USHORT id) const { return WinWindowFromID(hwndDlg_, id); }
    ULONG Pel(HWND hwnd, LONG dx, LONG dy) {
        const POINTL p = ScreenPoint(hwnd, static_cast<int>(dx), static_cast<int>(dy));
        return Host().Shot().At(static_cast<int>(p.x), static_cast<int>(p.y)) & 0xFFFFFF;
    }
    // The middle of the preview: the shape, inverted while it is active.
    ULONG Middle(USHORT id) {
        SWP swp;
        WinQueryWindowPos(Item(id), &swp);
        return Pel(Item(id), swp.cx / 2, swp.cy / 2);
    }
    // The tip of the focus arrow above the preview.
    ULONG ArrowTip(USHORT id) {
        SWP swp;
        WinQueryWindowPos(Item(id), &swp);
        BITMAPINFOHEADER bmp{};
        bmp.cbFix = sizeof bmp;
        GpiQueryBitmapParameters(hbmFocus, &bmp);
        return Pel(Item(id), (swp.cx - bmp.cx) / 2 + bmp.cx / 2,
                   swp.cy + WinQuerySysValue(HWND_DESKTOP, SV_CYBORDER));
    }
    static USHORT Active(USHORT id) { return aShapes[id - ID_ELLIPSE].fActive; }
    void ClickOk() { ClickOn(Item(DID_OK)); }

    HWND hwndDlg_ = 0;
};

TEST_F(Shapes, PreviewsToggleByEitherButtonAndSpaceAndShowInvertedWhileActive) {
    Start();
    ASSERT_NE(Open(), 0u);
    // Octagons only, as by default; the focus on the first preview.
    for (USHORT id = ID_ELLIPSE; id <= ID_OCTAGON; ++id) {
        EXPECT_EQ(Middle(id), id == ID_OCTAGON ? RGB_ACTIVE : RGB_SHAPE) << id;
    }
    EXPECT_EQ(Focus(), Item(ID_RECTANGLE));
    EXPECT_EQ(ArrowTip(ID_RECTANGLE), RGB_TEXT);

    const struct {
        const char* what;
        USHORT id;
        int button; // 0: Space on the focused preview; negative: a double click
        USHORT active;
    } steps[] = {
        {"left click", ID_STAR, 1, 1},
        {"right click", ID_STAR, 2, 0},
        {"middle click", ID_STAR, 3, 0},
        {"right click", ID_HEXAGON, 2, 1},
        {"double click, twice toggled", ID_HEXAGON, -1, 1},
        {"Space", ID_HEXAGON, 0, 0},
        {"left click on the active one", ID_OCTAGON, 1, 0},
        {"Space", ID_OCTAGON, 0, 1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.what << " on " << s.id);
        if (s.button > 0) {
            ClickOn(Item(s.id), s.button);
        } else if (s.button < 0) {
            const POINTL p = ScreenPoint(Item(s.id), 10, 10);
            Host().DoubleClick(1, static_cast<int>(p.x), static_cast<int>(p.y));
            Idle();
        } else {
            Key("space");
        }
        EXPECT_EQ(Active(s.id), s.active);
        EXPECT_EQ(Middle(s.id), s.active ? RGB_ACTIVE : RGB_SHAPE);
        if (s.button != 3) {
            // The toggled preview has the focus and the arrow; the first
            // has lost both.
            EXPECT_EQ(Focus(), Item(s.id));
            EXPECT_EQ(ArrowTip(s.id), RGB_TEXT);
            EXPECT_EQ(ArrowTip(ID_RECTANGLE), RGB_DIALOG);
        }
    }
    // Tab takes the focus, and the arrow, away to the check box; Shift+Tab
    // brings both back.
    Key("tab");
    EXPECT_EQ(Focus(), Item(IDC_RESTARTNEWSHAPES));
    EXPECT_EQ(ArrowTip(ID_OCTAGON), RGB_DIALOG);
    Key("shift+tab");
    EXPECT_EQ(Focus(), Item(ID_OCTAGON));
    EXPECT_EQ(ArrowTip(ID_OCTAGON), RGB_TEXT);
    Key("esc");
    EXPECT_TRUE(WaitClosed(IDD_SHAPES));
    EXPECT_EQ(Stop(), 0);
}

TEST_F(Shapes, OkWantsOneShapeAtLeast) {
    Start();
    ASSERT_NE(Open(), 0u);
    ClickOn(Item(ID_OCTAGON));
    ASSERT_EQ(Active(ID_OCTAGON), 0);
    // By the mouse, and by keypad Enter on the preview: one message each.
    const std::string line = "msgbox Zelk!: At least one shape must be selected";
    ClickOk();
    ASSERT_TRUE(WaitLogged(line));
    ASSERT_TRUE(WaitBox());
    Key("enter");
    ASSERT_EQ(WaitDialog(IDD_SHAPES), hwndDlg_);
    ClickOn(Item(ID_HEXAGON));
    ClickOn(Item(ID_HEXAGON));
    ASSERT_EQ(Focus(), Item(ID_HEXAGON));
    Key("kpenter");
    ASSERT_TRUE(WaitLogged(line, 2));
    ASSERT_TRUE(WaitBox());
    Key("enter");
    // The focus is back in the dialog, not in a second box for the key's
    // release.
    ASSERT_EQ(WaitDialog(IDD_SHAPES), hwndDlg_);
    Idle();
    EXPECT_EQ(Logged(line), 2);
    ClickOn(Item(ID_ELLIPSE));
    ClickOk();
    ASSERT_TRUE(WaitClosed(IDD_SHAPES));
    EXPECT_EQ(Active(ID_ELLIPSE), 1);
    EXPECT_EQ(Active(ID_OCTAGON), 0);
    // The bits keep the old choice until the dialog opens again.
    EXPECT_EQ(SETTINGS.fsActiveShapes, 16);
    Key("ctrl+h");
    ASSERT_TRUE(Still());
    for (SHORT i = 0; i < cBodies; ++i) {
        EXPECT_EQ(aBodies[i].idShape, ID_ELLIPSE) << i;
    }
    Key("ctrl+h");
    ASSERT_NE(Open(), 0u);
    EXPECT_EQ(SETTINGS.fsActiveShapes, 1);
    Key("esc");
    EXPECT_TRUE(WaitClosed(IDD_SHAPES));
    EXPECT_EQ(Stop(), 0);
}

TEST_F(Shapes, OkRestartsThePatternOnlyWhenTheBoxIsChecked) {
    Start();
    WaitFrames(10);
    Key("ctrl+h");
    ASSERT_TRUE(Still());
    ASSERT_GT(Painted(), 0);

    // Unchecked: the shapes change, the pattern goes on.
    const std::vector<ULONG> before = ClientPels();
    const LONG lX = aBodies[0].lX;
    ASSERT_NE(Open(), 0u);
    ClickOn(Item(IDC_RESTARTNEWSHAPES));
    ClickOn(Item(ID_STAR));
    ClickOk();
    ASSERT_TRUE(WaitClosed(IDD_SHAPES));
    EXPECT_EQ(SETTINGS.fRestartWithNewShapes, 0);
    EXPECT_EQ(Active(ID_STAR), 1);
    ASSERT_TRUE(Still());
    EXPECT_EQ(ClientPels(), before);
    EXPECT_EQ(aBodies[0].lX, lX);

    // Checked again: a new pattern in a cleared window.
    ASSERT_NE(Open(), 0u);
    EXPECT_EQ(List().ByHandle(Item(IDC_RESTARTNEWSHAPES))->fields.at("checked").number, 0);
    ClickOn(Item(IDC_RESTARTNEWSHAPES));
    ClickOn(Item(ID_OCTAGON));
    Key("kpenter"); // on the octagon's preview: Ok
    ASSERT_TRUE(WaitClosed(IDD_SHAPES));
    EXPECT_EQ(SETTINGS.fRestartWithNewShapes, 1);
    EXPECT_TRUE(WaitFor([&] { return Painted() == 0; }));
    EXPECT_NE(aBodies[0].lX, lX);
    for (SHORT i = 0; i < cBodies; ++i) {
        EXPECT_EQ(aBodies[i].idShape, ID_STAR) << i;
    }
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(Stop(), 0);
}

TEST_F(Shapes, CancelPutsTheShapesBackAsTheirBits) {
    SETTINGS.fsActiveShapes = 0x1F & ~2; // all but the rectangle
    StoreSettings();
    Start();
    ASSERT_NE(Open(), 0u);
    ClickOn(Item(ID_RECTANGLE));
    ClickOn(Item(ID_ELLIPSE));
    ClickOn(Item(ID_OCTAGON), 2);
    ClickOn(Item(IDC_RESTARTNEWSHAPES));
    ClickOn(Item(DID_CANCEL));
    ASSERT_TRUE(WaitClosed(IDD_SHAPES));
    const USHORT want[] = {1, 0, 4, 8, 16};
    for (int i = 0; i < C_SHAPES; ++i) {
        EXPECT_EQ(aShapes[i].fActive, want[i]) << i;
    }
    EXPECT_EQ(SETTINGS.fRestartWithNewShapes, 1);

    // A shape's bit counts as active and toggles to nothing; Escape on a
    // preview cancels again.
    ASSERT_NE(Open(), 0u);
    EXPECT_EQ(Middle(ID_HEXAGON), RGB_ACTIVE);
    ClickOn(Item(ID_HEXAGON));
    EXPECT_EQ(Active(ID_HEXAGON), 0);
    EXPECT_EQ(Middle(ID_HEXAGON), RGB_SHAPE);
    ASSERT_EQ(Focus(), Item(ID_HEXAGON));
    Key("esc");
    ASSERT_TRUE(WaitClosed(IDD_SHAPES));
    EXPECT_EQ(Active(ID_HEXAGON), 8);
    EXPECT_EQ(Stop(), 0);
}

// The main Enter key on a preview is the dialog's own: its default button.
TEST_F(Shapes, EnterOnAPreviewIsOk) {
    Start();
    ASSERT_NE(Open(), 0u);
    ClickOn(Item(ID_HEXAGON));
    ASSERT_EQ(Focus(), Item(ID_HEXAGON));
    Key("enter");
    ASSERT_TRUE(WaitClosed(IDD_SHAPES));
    EXPECT_EQ(Active(ID_HEXAGON), 1);
    EXPECT_EQ(Stop(), 0);
}

TEST_F(Shapes, WithoutMemoryForTheArrowTheDialogSaysSoAndCloses) {
    Start();
    pm::gpi::SetBitmapByteLimit(0);
    Key("ctrl+s");
    ASSERT_TRUE(WaitLogged("msgbox PM Zelk!: Out of Memory"));
    ASSERT_TRUE(WaitBox());
    pm::gpi::SetBitmapByteLimit(std::size_t{1} << 30);
    Key("enter");
    EXPECT_TRUE(WaitClosed(IDD_SHAPES));
    EXPECT_EQ(Active(ID_OCTAGON), 16);
    WaitFrames(2); // the runner is through
    WinSendMsg(Client(), WM_NULL, nullptr, nullptr);
    EXPECT_EQ(fInDialog, 0);
    EXPECT_EQ(Stop(), 0);
}

} // namespace
} // namespace zelktest
