// Background Mode in the program as a process, headless, played by a script,
// its windows seen through the script's dump: entered by a double click, the
// pop-up menu at the pointer with Shift and the right button, Escape, and
// "~Restore Zelk" putting the window back where it was.
#include <gtest/gtest.h>

#include "process.h"
#include "window_list.h"

namespace {

using pmtest::ChildOf;
using pmtest::ListedWindow;
using pmtest::ProgramFrame;
using pmtest::TempFolder;
using pmtest::WindowList;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

WindowList Listed(const TempFolder& dir, const char* name) {
    WindowList list;
    std::string error;
    EXPECT_TRUE(list.Read(dir.Path(name), error)) << error;
    return list;
}

// A visible menu window of the desktop with room on the screen: the pop-up
// menu's open submenu (the pop-up menu itself takes no room).
const ListedWindow* OpenSubmenu(const WindowList& list) {
    for (const ListedWindow* w : list.Children(list.All().front().hwnd)) {
        if (w->cls == "#menu" && w->visible && w->cx > 0) {
            return w;
        }
    }
    return nullptr;
}

TEST(PmzelkBackgroundProcess, ADoubleClickMakesItTheBackgroundAndRestoreBringsItBack) {
    TempFolder dir;
    std::string script =
        "idle\n"
        "dump DIR/normal\n"
        "dblclick 1 320 240\n"
        "idle\n"
        "dump DIR/back\n"
        "hold shift\n"
        "click 2 200 300\n"
        "release shift\n"
        "idle\n"
        "dump DIR/popup\n"
        "key esc\n"
        "idle\n"
        "dump DIR/closed\n"
        "hold shift\n"
        "click 2 260 340\n" // elsewhere: at the same place it would be a double click
        "release shift\n"
        "idle\n"
        "key r\n"
        "idle\n"
        "dump DIR/restored\n"
        "quit\n";
    for (std::size_t at; (at = script.find("DIR/")) != std::string::npos;) {
        script.replace(at, 4, dir.Path(""));
    }
    pmtest::WriteText(dir.Path("script"), script);
    const pmtest::ProcessRun run = pmtest::RunProcess(PMZELK_BINARY, {},
                                                      {{"PM_HOST", "headless"},
                                                       {"PM_RUNTIME_DIR", dir.Path("run")},
                                                       {"PM_SCREEN", "640x480"},
                                                       {"PM_SCRIPT", dir.Path("script")},
                                                       {"PM_CLOCK", "1"},
                                                       {"PM_LOG", dir.Path("log")},
                                                       {"PM_PROFILE", dir.Path("profile")},
                                                       {"PM_RUNTIME_DIR", dir.Path("run")}});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(pmtest::ReadText(dir.Path("log")), ""); // no message box

    const WindowList normal = Listed(dir, "normal");
    const ListedWindow* frame0 = ProgramFrame(normal);
    ASSERT_NE(frame0, nullptr);
    const ListedWindow* bar0 = ChildOf(normal, *frame0, "#menu");
    ASSERT_NE(bar0, nullptr);
    const int cyMenu = bar0->cy;

    // The client covers the screen from its corner; the bars are above the
    // top edge and the borders outside the others; the frame is at the bottom
    // of the z-order and the shell's window is active.
    const WindowList back = Listed(dir, "back");
    const ListedWindow* frame = ProgramFrame(back);
    ASSERT_NE(frame, nullptr);
    const ListedWindow* client = ChildOf(back, *frame, "PM Zelk!");
    const ListedWindow* title = ChildOf(back, *frame, "#titlebar");
    const ListedWindow* bar = ChildOf(back, *frame, "#menu");
    ASSERT_TRUE(client && title && bar);
    EXPECT_EQ(std::make_tuple(client->x, client->y, client->cx), std::make_tuple(0, 0, kWidth));
    EXPECT_GE(client->cy, kHeight);
    EXPECT_LT(frame->x, 0);
    EXPECT_LT(frame->y, 0);
    EXPECT_EQ(frame->x + frame->cx, kWidth - frame->x);
    EXPECT_GE(title->y, kHeight);
    EXPECT_GE(bar->y, kHeight);
    EXPECT_EQ(back.Children(back.All().front().hwnd).back(), frame);
    ASSERT_NE(back.Active(), nullptr);
    EXPECT_EQ(back.Active()->text, "Desktop Manager");

    // The pop-up's commands hang from one menu-bar height above the pointer,
    // over everything; the frame stays where it is.
    const WindowList popup = Listed(dir, "popup");
    const ListedWindow* sub = OpenSubmenu(popup);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->x, 200);
    EXPECT_EQ(sub->y + sub->cy, 300 + cyMenu);
    EXPECT_EQ(popup.Children(popup.All().front().hwnd).front(), sub);
    EXPECT_EQ(popup.Children(popup.All().front().hwnd).back(), ProgramFrame(popup));
    EXPECT_EQ(popup.Active()->text, "Desktop Manager");
    EXPECT_EQ(OpenSubmenu(Listed(dir, "closed")), nullptr);

    // Back where it was, on top, active, with the focus in the client.
    const WindowList restored = Listed(dir, "restored");
    const ListedWindow* frame2 = ProgramFrame(restored);
    ASSERT_NE(frame2, nullptr);
    EXPECT_EQ(std::make_tuple(frame2->x, frame2->y, frame2->cx, frame2->cy),
              std::make_tuple(frame0->x, frame0->y, frame0->cx, frame0->cy));
    EXPECT_EQ(restored.Children(restored.All().front().hwnd).front(), frame2);
    EXPECT_EQ(restored.Active(), frame2);
    ASSERT_NE(restored.Focus(), nullptr);
    EXPECT_EQ(restored.Focus()->cls, "PM Zelk!");
    EXPECT_EQ(OpenSubmenu(restored), nullptr);
}

} // namespace
