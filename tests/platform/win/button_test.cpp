// Push buttons and check boxes, driven by injected input.
#include <algorithm>
#include <vector>

#include "dialog_fixture.h"
#include "platform/gpi/text/font.h"

namespace wintest {
namespace {

// The owner sits at the desktop's origin, so its coordinates are also screen coordinates.
// MakeButton's rectangle then covers x 20 to 99 and y 20 to 43 on the screen, which puts the
// clicks at (60, 32) in its middle and (150, 90) off it but still over the owner.
class Buttons : public WinFixture {
  protected:
    void SetUp() override {
        WinFixture::SetUp();
        owner = Make(HWND_DESKTOP, 0, 0, 200, 120, CLR_PALEGRAY);
        Pump();
    }
    // Pumps and then clears the log, so that what creation and the first painting sent is not
    // counted by the test. The default id 42 is what WM_COMMAND later carries in mp1.
    HWND MakeButton(ULONG style, const char* text, USHORT id = 42) {
        HWND b = WinCreateWindow(owner, WC_BUTTON, text, WS_VISIBLE | style, 20, 20, 80, 24, owner,
                                 HWND_TOP, id, nullptr, nullptr);
        Pump();
        ClearLog();
        return b;
    }
    // What a click at screen point p sent the owner.
    std::vector<Record> ClickAndLog(POINTL p, ULONG msg) {
        ClearLog();
        ClickAt(p);
        Pump();
        return Log(owner, msg);
    }
    HWND owner = 0;
};

TEST_F(Buttons, PushButtonCommandsTheOwnerOncePerClick) {
    HWND b = MakeButton(BS_PUSHBUTTON, "~Go");
    auto cmds = ClickAndLog(POINTL{60, 32}, WM_COMMAND);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].mp1, 42u);
    // The second short says whether the pointer caused the command: TRUE here, FALSE for the Space
    // key below.
    EXPECT_EQ(cmds[0].mp2, LONGFROMMP(MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE)));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), b); // a press takes the focus

    // Space clicks on release; BM_CLICK clicks; neither comes from the pointer.
    ClearLog();
    KeyDown(VK_SPACE, ' ');
    Pump();
    // Space held down only highlights the button; the command has to wait for the release.
    EXPECT_TRUE(WinSendMsg(b, BM_QUERYHILITE, nullptr, nullptr));
    EXPECT_TRUE(Log(owner, WM_COMMAND).empty());
    KeyUp(VK_SPACE, ' ');
    WinSendMsg(b, BM_CLICK, nullptr, nullptr);
    Pump();
    cmds = Log(owner, WM_COMMAND);
    // One command comes from the release of Space and one from BM_CLICK.
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].mp2, LONGFROMMP(MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE)));
    EXPECT_FALSE(WinSendMsg(b, BM_QUERYHILITE, nullptr, nullptr));

    // A Space that went down elsewhere does not click on its release.
    ClearLog();
    KeyUp(VK_SPACE, ' ');
    Pump();
    EXPECT_TRUE(Log(owner, WM_COMMAND).empty());

    // Disabled: neither the pointer nor BM_CLICK does anything.
    WinEnableWindow(b, FALSE);
    EXPECT_TRUE(ClickAndLog(POINTL{60, 32}, WM_COMMAND).empty());
    WinSendMsg(b, BM_CLICK, nullptr, nullptr);
    Pump();
    EXPECT_TRUE(Log(owner, WM_COMMAND).empty());
}

TEST_F(Buttons, MovingOffUnpressesAndReleasingOffSendsNothing) {
    HWND b = MakeButton(BS_PUSHBUTTON, "Go");
    // The top-left pel: light when raised, dark when pressed.
    auto topLeft = [&] { return Pel(20, 20 + 24 - 1); };
    auto hilite = [&] { return WinSendMsg(b, BM_QUERYHILITE, nullptr, nullptr) != nullptr; };
    // Window coordinates count y upward from the bottom, so 20 + 24 - 1 = 43 is the button's top
    // row.
    EXPECT_EQ(topLeft(), 0xFFFFFFu);
    const POINTL in{60, 32}, out{150, 90};
    MoveTo(in);
    Button1(true, in);
    Pump();
    EXPECT_TRUE(hilite());
    EXPECT_EQ(topLeft(), 0x808080u);
    // The capture is what keeps the pointer's messages coming to the button while the pointer is
    // outside it, so that it can unpress and press again.
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), b);
    MoveTo(out);
    Pump();
    EXPECT_FALSE(hilite());
    EXPECT_EQ(topLeft(), 0xFFFFFFu);
    MoveTo(in);
    Pump();
    EXPECT_TRUE(hilite());
    // The pointer leaves before the release, so the button is already unpressed when the release
    // arrives: it gives up the capture and sends no command.
    MoveTo(out);
    Button1(false, out);
    Pump();
    EXPECT_FALSE(hilite());
    EXPECT_TRUE(Log(owner, WM_COMMAND).empty());
    EXPECT_TRUE(Log(owner, WM_BUTTON1UP).empty()); // the button had the pointer
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
}

TEST_F(Buttons, LooksOfDefaultAndDisabledButtons) {
    if (!pm::text::Available()) {
        GTEST_SKIP() << "the system font is not installed: texts have no width";
    }
    HWND plain = MakeButton(BS_PUSHBUTTON, "WWW");
    // The darkest pel of the text, in the middle of the face.
    auto darkest = [&] {
        // Scans x 40 to 79 and y 26 to 37, well inside the face, so that the dark edges cannot
        // pass for text. The low byte is enough to compare, since the shades looked for are greys.
        ULONG least = 0xFF;
        for (int y = 26; y < 38; ++y) {
            for (int x = 40; x < 80; ++x) {
                least = std::min(least, Pel(x, y) & 0xFF);
            }
        }
        return least;
    };
    EXPECT_EQ(Pel(20, 20), 0x808080u); // the shadow edge
    EXPECT_LT(darkest(), 0x40u);
    WinEnableWindow(plain, FALSE);
    Pump();
    EXPECT_GE(darkest(), 0x70u); // grey text
    EXPECT_LT(darkest(), 0xCCu); // but text
    // The next button takes the same rectangle, so this one has to go before its pels are read.
    WinDestroyWindow(plain);
    HWND def = MakeButton(BS_PUSHBUTTON | BS_DEFAULT, "WWW");
    // The default button's black frame reaches the bottom-left corner (20, 20), grey on a plain
    // button, and the top-left one (20, 43).
    EXPECT_EQ(Pel(20, 20), 0x000000u);
    EXPECT_EQ(Pel(20, 43), 0x000000u);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(def, WM_QUERYDLGCODE, nullptr, nullptr)),
              DLGC_BUTTON | DLGC_PUSHBUTTON | DLGC_DEFAULT);
    // Taking the default state away must undo both signs of it: the black frame and DLGC_DEFAULT
    // in the dialog code.
    WinSendMsg(def, BM_SETDEFAULT, MPFROMSHORT(FALSE), nullptr);
    Pump();
    EXPECT_EQ(Pel(20, 20), 0x808080u);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(def, WM_QUERYDLGCODE, nullptr, nullptr)),
              DLGC_BUTTON | DLGC_PUSHBUTTON);
}

// afterOne and afterTwo are the check states after the first and the second click. A plain check
// box only notifies and stays 0, an auto check box goes to 1 and back to 0, and an auto radio
// button stays at 1, since a second click does not clear it.
TEST_F(Buttons, CheckBoxesNotifyAndAutoOnesFlipThemselves) {
    const struct {
        const char* what;
        ULONG style;
        USHORT afterOne, afterTwo;
        ULONG dlgc;
    } cases[] = {
        {"check box", BS_CHECKBOX, 0, 0, DLGC_BUTTON | DLGC_CHECKBOX},
        {"auto check box", BS_AUTOCHECKBOX, 1, 0, DLGC_BUTTON | DLGC_CHECKBOX},
        {"auto radio button", BS_AUTORADIOBUTTON, 1, 1, DLGC_BUTTON | DLGC_RADIOBUTTON},
    };
    for (const auto& c : cases) {
        HWND b = MakeButton(c.style, "~Restart", 601);
        auto check = [&] { return SHORT1FROMMR(WinSendMsg(b, BM_QUERYCHECK, nullptr, nullptr)); };
        auto ctl = ClickAndLog(POINTL{60, 32}, WM_CONTROL);
        ASSERT_EQ(ctl.size(), 1u) << c.what;
        EXPECT_EQ(ctl[0].mp1, LONGFROMMP(MPFROM2SHORT(601, BN_CLICKED))) << c.what;
        EXPECT_EQ(ctl[0].mp2, b) << c.what;
        EXPECT_TRUE(Log(owner, WM_COMMAND).empty()) << c.what;
        EXPECT_EQ(check(), c.afterOne) << c.what;
        // Space, with the focus the click gave it, is a second click.
        ClearLog();
        PressKey(VK_SPACE, ' ');
        Pump();
        EXPECT_EQ(Log(owner, WM_CONTROL).size(), 1u) << c.what;
        EXPECT_EQ(check(), c.afterTwo) << c.what;
        // BM_SETCHECK answers the previous state.
        EXPECT_EQ(SHORT1FROMMR(WinSendMsg(b, BM_SETCHECK, MPFROMSHORT(1), nullptr)), c.afterTwo)
            << c.what;
        // Holds for the plain check box too, which no click had changed: its state is set by
        // message.
        EXPECT_EQ(check(), 1) << c.what;
        EXPECT_EQ(LONGFROMMR(WinSendMsg(b, WM_QUERYDLGCODE, nullptr, nullptr)), c.dlgc) << c.what;
        // Each case puts its button in the same place, so the old one must not be left there to
        // take the next click.
        WinDestroyWindow(b);
    }
}

} // namespace
} // namespace wintest
