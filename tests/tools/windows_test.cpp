// The sample program and the program as processes, headless, played by
// scripts: their windows as the script's dump lists them at start, with a
// pull-down or the system menu open, after a move by the keys and with a
// message box up.
#include <gtest/gtest.h>

#include "process.h"
#include "window_list.h"

namespace {

using pmtest::ChildOf;
using pmtest::ListedWindow;
using pmtest::ProcessRun;
using pmtest::ProgramFrame;
using pmtest::RunProcess;
using pmtest::TempFolder;
using pmtest::WindowList;

// Plays `script` in the program (headless, on a screen of that size) and
// returns its run; the script's "DIR/" stands for the test's folder.
ProcessRun Play(const char* binary, const TempFolder& dir, std::string script,
                const char* screen = "800x600", pmtest::Environment env = {}) {
    // Each pass searches from the start again, so the loop ends only because the folder's own path
    // holds no "DIR/". Listed() opens dir.Path(name), so Path("") plus the name written after
    // "DIR/" has to come to the same file.
    for (std::size_t at; (at = script.find("DIR/")) != std::string::npos;) {
        script.replace(at, 4, dir.Path(""));
    }
    pmtest::WriteText(dir.Path("script"), script);
    // The fixed settings go in behind the caller's. The settings tests count on a later pair of
    // the same name taking effect, so a caller cannot count on changing one of these through
    // `env`; the screen has its own parameter.
    env.insert(env.end(), {{"PM_HOST", "headless"},
                           {"PM_SCREEN", screen},
                           {"PM_SCRIPT", dir.Path("script")},
                           {"PM_CLOCK", "1"},
                           {"PM_LOG", dir.Path("log")},
                           {"PM_RUNTIME_DIR", dir.Path("run")}});
    bool haveProfile = false;
    for (const auto& [name, value] : env) {
        haveProfile = haveProfile || name == "PM_PROFILE";
    }
    // The default is added only when the caller named no profile, since a second PM_PROFILE at the
    // end would displace the caller's path. Either way the run is told which profile to use.
    if (!haveProfile) {
        env.push_back({"PM_PROFILE", dir.Path("profile")});
    }
    return RunProcess(binary, {}, env);
}

// Reads one dump back after the run. A function that returns a value cannot use ASSERT, so a
// failed read is recorded and the list is returned all the same; callers check for an empty list
// or a null window before they use it.
WindowList Listed(const TempFolder& dir, const char* name) {
    WindowList list;
    std::string error;
    EXPECT_TRUE(list.Read(dir.Path(name), error)) << error;
    return list;
}

// Edges may coincide: a client exactly as large as its frame counts as inside. x + cx and y + cy
// are the edges just past the window, so both sides are compared alike.
bool Inside(const ListedWindow& inner, const ListedWindow& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.cx <= outer.x + outer.cx &&
           inner.y + inner.cy <= outer.y + outer.cy;
}

TEST(PmsampleProcess, TheFrameIsCentredWithTheFocusInItsClient) {
    TempFolder dir;
    const ProcessRun run = Play(PMSAMPLE_BINARY, dir, "idle\ndump DIR/w\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const WindowList list = Listed(dir, "w");
    ASSERT_FALSE(list.All().empty());
    const ListedWindow* frame = list.Find("#frame", "Sample");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->parent, list.All().front().hwnd);
    // Half the default 800x600 screen each way, centred: (800 - 400) / 2 = 200 and (600 - 300) / 2
    // = 150.
    EXPECT_EQ(std::make_tuple(frame->x, frame->y, frame->cx, frame->cy),
              std::make_tuple(200, 150, 400, 300));
    EXPECT_TRUE(frame->visible);
    EXPECT_TRUE(frame->active);
    const ListedWindow* client = ChildOf(list, *frame, "pmsample");
    ASSERT_NE(client, nullptr);
    EXPECT_TRUE(client->focus);
    // Find, ChildOf and Focus point to the entries of one list, so comparing the pointers is
    // comparing the windows. This holds within one dump only.
    EXPECT_EQ(list.Focus(), client);
    EXPECT_TRUE(Inside(*client, *frame));
}

TEST(PmzelkProcess, TheFrameItsBarsAndClientAndAnOpenPullDown) {
    TempFolder dir;
    // Three dumps from one run, so a window keeps its handle from one to the next. The first Esc
    // takes down the pull-down and the second leaves the menu bar, which gives the focus back to
    // the client.
    const ProcessRun run = Play(PMZELK_BINARY, dir,
                                "idle\n"
                                "dump DIR/start\n"
                                "key f10\n"
                                "key down\n" // the Commands pull-down
                                "idle\n"
                                "dump DIR/open\n"
                                "key esc\n"
                                "key esc\n"
                                "idle\n"
                                "dump DIR/closed\n"
                                "quit\n",
                                "1024x768");
    ASSERT_EQ(run.status, 0) << run.err;

    const WindowList start = Listed(dir, "start");
    ASSERT_FALSE(start.All().empty());
    const ListedWindow& desktop = start.All().front();
    EXPECT_EQ(desktop.cls, "#desktop");
    EXPECT_EQ(std::make_tuple(desktop.cx, desktop.cy), std::make_tuple(1024, 768));
    const ListedWindow* frame = ProgramFrame(start);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->parent, desktop.hwnd);
    EXPECT_TRUE(frame->visible);
    EXPECT_TRUE(frame->active);
    EXPECT_EQ(start.Active(), frame);
    // The frame is the topmost top-level window.
    EXPECT_EQ(start.Children(desktop.hwnd).front(), frame);
    const ListedWindow* title = ChildOf(start, *frame, "#titlebar");
    const ListedWindow* bar = ChildOf(start, *frame, "#menu");
    const ListedWindow* client = ChildOf(start, *frame, "PM Zelk!");
    // All three are needed before the loop below, which dereferences each of them.
    ASSERT_TRUE(title && bar && client);
    EXPECT_TRUE(client->focus);
    EXPECT_EQ(start.Focus(), client);
    for (const ListedWindow* w : {title, bar, client}) {
        EXPECT_TRUE(w->visible) << w->cls;
        EXPECT_TRUE(Inside(*w, *frame)) << w->cls;
    }
    // Top down: the title bar, the menu bar, the client.
    EXPECT_LE(bar->y + bar->cy, title->y);
    // y counts from the bottom of the screen, so y + cy is a window's top edge, and "top edge <=
    // the other's y" means lying beneath it. A gap between the two is allowed.
    EXPECT_LE(client->y + client->cy, bar->y);
    EXPECT_EQ(client->cx, bar->cx);

    const WindowList open = Listed(dir, "open");
    const ListedWindow* pulldown = nullptr;
    for (const ListedWindow& w : open.All()) {
        // The menu bar has the class "#menu" too. The parent tells them apart: the bar is a child
        // of the frame, an open pull-down a child of the desktop, which is the first window
        // listed.
        if (w.cls == "#menu" && w.parent == open.All().front().hwnd) {
            pulldown = &w;
        }
    }
    ASSERT_NE(pulldown, nullptr) << "no pull-down is listed";
    EXPECT_TRUE(pulldown->visible);
    // Children come topmost first, so the open pull-down lies over the frame that was in front at
    // the start.
    EXPECT_EQ(open.Children(open.All().front().hwnd).front(), pulldown);
    // Below the Commands item, at the left of the bar.
    EXPECT_EQ(pulldown->y + pulldown->cy, bar->y);
    EXPECT_GE(pulldown->x, bar->x);
    // The range of 20 pels from the bar's left edge leaves room for a border, yet is narrow enough
    // to mean the first item.
    EXPECT_LT(pulldown->x, bar->x + 20);
    // The frame stays the active window while its menu is used.
    ASSERT_NE(open.Active(), nullptr);
    // `frame` belongs to the list of another dump, so the handles are compared and not the
    // pointers.
    EXPECT_EQ(open.Active()->hwnd, frame->hwnd);

    const WindowList closed = Listed(dir, "closed");
    for (const ListedWindow& w : closed.All()) {
        // A menu window may still be listed after it closes, as long as it is hidden.
        EXPECT_FALSE(w.cls == "#menu" && w.parent == closed.All().front().hwnd && w.visible);
    }
    ASSERT_NE(closed.Focus(), nullptr);
    EXPECT_EQ(closed.Focus()->hwnd, client->hwnd);
}

TEST(PmzelkProcess, TheSystemMenuAndAMoveByTheKeyboard) {
    TempFolder dir;
    // Alt+Space opens the system menu and M picks Move, the one item with that letter marked by
    // "~". The arrows then shift the frame and Enter ends the move where it stands.
    const ProcessRun run = Play(PMZELK_BINARY, dir,
                                "idle\n"
                                "dump DIR/start\n"
                                "key alt+space\n"
                                "idle\n"
                                "dump DIR/menu\n"
                                "key m\n"
                                "key right\n"
                                "key right\n"
                                "key ctrl+down\n"
                                "key enter\n"
                                "idle\n"
                                "dump DIR/moved\n"
                                "quit\n",
                                "1024x768");
    ASSERT_EQ(run.status, 0) << run.err;
    const WindowList start = Listed(dir, "start");
    const ListedWindow* frame = ProgramFrame(start);
    ASSERT_NE(frame, nullptr);

    const WindowList menu = Listed(dir, "menu");
    const ListedWindow* sys = nullptr;
    for (const ListedWindow& w : menu.All()) {
        // The class alone would match the menu bar as well, so the first item decides. The order
        // of the tests matters: at() throws for a field that is not there, and front() needs a
        // list that is not empty.
        if (w.cls == "#menu" && w.visible && w.fields.count("items") &&
            !w.fields.at("items").items.empty() &&
            w.fields.at("items").items.front().text == "~Restore") {
            sys = &w;
        }
    }
    ASSERT_NE(sys, nullptr) << "no system menu is listed";
    std::vector<std::string> items, disabled;
    for (const auto& v : sys->fields.at("items").items) {
        items.push_back(v.text);
    }
    for (const auto& v : sys->fields.at("disabled").items) {
        disabled.push_back(v.text);
    }
    EXPECT_EQ(items, (std::vector<std::string>{"~Restore", "~Move", "~Size", "Mi~nimize",
                                               "Ma~ximize", "", "~Close\tAlt+F4"}));
    // Restore has nothing to do for a frame that is neither minimized nor maximized.
    EXPECT_EQ(disabled, std::vector<std::string>{"~Restore"});
    // Under the system menu button, at the frame's top left.
    EXPECT_LT(sys->x, frame->x + 40);
    EXPECT_LE(sys->y + sys->cy, frame->y + frame->cy);

    const WindowList after = Listed(dir, "moved");
    const ListedWindow* moved = ProgramFrame(after);
    ASSERT_NE(moved, nullptr);
    // Two plain arrows at 8 pels each make 16. With Ctrl the step is a single pel, and down means
    // a smaller y, hence the -1 below.
    EXPECT_EQ(moved->x, frame->x + 16);
    EXPECT_EQ(moved->y, frame->y - 1);
    // An unchanged width shows that the keys moved the frame and did not size it.
    EXPECT_EQ(moved->cx, frame->cx);
    EXPECT_TRUE(moved->active);
}

TEST(PmzelkProcess, AFailedSaveShowsItsMessageBoxOverTheFrame) {
    TempFolder dir;
    // The profile cannot be written: its folder would have to be a file.
    pmtest::WriteText(dir.Path("file"), "");
    // The environment is the last parameter, so the screen must be given too. With PM_PROFILE set
    // here, Play adds no default, and the save meets the path that cannot be made.
    const ProcessRun run = Play(PMZELK_BINARY, dir,
                                "idle\n"
                                "key ctrl+w\n"
                                "idle\n"
                                "dump DIR/box\n"
                                "key esc\n"
                                "idle\n"
                                "dump DIR/after\n"
                                "quit\n",
                                "1024x768", {{"PM_PROFILE", dir.Path("file/profile")}});
    ASSERT_EQ(run.status, 0) << run.err;
    const WindowList box = Listed(dir, "box");
    const ListedWindow* frame = ProgramFrame(box);
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->enabled); // while the box is up
    const ListedWindow* active = box.Active();
    ASSERT_NE(active, nullptr);
    EXPECT_NE(active, frame);
    // The box is a top-level window beside the frame, not a child of it, so it is found as the
    // active window and not through ChildOf.
    EXPECT_EQ(active->parent, box.All().front().hwnd);
    EXPECT_TRUE(active->visible);
    // Above the frame, and holding the focus in one of its buttons.
    EXPECT_LT(active->line, frame->line);
    const ListedWindow* focus = box.Focus();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->cls, "#button");
    // Climbs from the button through its parents to the box, however deep the button lies. If the
    // box is not among them, the climb passes the desktop, ByHandle finds nothing and `up` ends
    // null.
    const ListedWindow* up = focus;
    while (up && up->hwnd != active->hwnd) {
        up = box.ByHandle(up->parent);
    }
    EXPECT_NE(up, nullptr) << "the focus is not in the message box";
    EXPECT_NE(pmtest::ReadText(dir.Path("log")).find("msgbox"), std::string::npos);

    const WindowList after = Listed(dir, "after");
    // The box must be gone from the list, not just hidden. `active` and `frame` still point into
    // `box`, which therefore has to outlive these checks.
    EXPECT_EQ(after.ByHandle(active->hwnd), nullptr);
    ASSERT_NE(after.Active(), nullptr);
    EXPECT_EQ(after.Active()->hwnd, frame->hwnd);
    // The frame was disabled while the box was up; being active again is not enough, as a disabled
    // window takes no input.
    EXPECT_TRUE(after.Active()->enabled);
}

} // namespace
