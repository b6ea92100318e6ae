// The dialogs of the program started as a process, headless, played by a
// script of keys and the wheel, and seen through the script's dumps of the
// windows and the message box log.
#include <gtest/gtest.h>

#include "process.h"
#include "window_list.h"

namespace {

using pmtest::ListedWindow;
using pmtest::ProcessRun;
using pmtest::TempFolder;
using pmtest::WindowList;

// A dump that can't be read fails the test without stopping it, so callers may get a list with
// nothing in it.
WindowList Listed(const TempFolder& dir, const std::string& name) {
    WindowList list;
    std::string error;
    EXPECT_TRUE(list.Read(dir.Path(name), error)) << error;
    return list;
}

// The dialog of that id on the desktop, or null.
const ListedWindow* DialogIn(const WindowList& list, unsigned id) {
    // After a failed read the list may be empty, and front() on an empty list is undefined. This
    // way the caller sees null, the same as for a dialog that isn't up.
    if (list.All().empty()) {
        return nullptr;
    }
    // The first window listed is taken as the desktop, so its children are the top-level windows.
    // A frame that exists but is hidden counts as closed.
    for (const ListedWindow* w : list.Children(list.All().front().hwnd)) {
        if (w->cls == "#frame" && w->id == id && w->visible) {
            return w;
        }
    }
    return nullptr;
}

// The result is null when no child has the id. Ids are looked up per dialog, so dlg must come from
// the same list: handles from one dump are not looked up in another.
const ListedWindow* ItemOf(const WindowList& list, const ListedWindow& dlg, unsigned id) {
    for (const ListedWindow* w : list.Children(dlg.hwnd)) {
        if (w->id == id) {
            return w;
        }
    }
    return nullptr;
}

// Touching edges count as inside: x 10 and width 5 fit an outer window from 0 to 15. Both windows
// must be given in the same coordinates, as nothing is converted here.
bool Inside(const ListedWindow& inner, const ListedWindow& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.cx <= outer.x + outer.cx &&
           inner.y + inner.cy <= outer.y + outer.cy;
}

TEST(DialogsProcess, EachDialogShowsOverTheFrameAndGoesAgain) {
    TempFolder dir;
    // The first Enter submits the refused 1, the second answers the message box. The refusal
    // leaves Options open, so Esc has to close it before Ctrl+S can open the next dialog.
    std::string script = "idle\n"
                         "key ctrl+o\n"
                         "idle\n"
                         "dump DIR/options\n"
                         "type 1\n" // over Min Tubes' selected text
                         "key enter\n"
                         "idle\n"
                         "dump DIR/box\n"
                         "key enter\n"
                         "idle\n"
                         "dump DIR/back\n"
                         "key esc\n"
                         "idle\n"
                         "key ctrl+s\n"
                         "idle\n"
                         "dump DIR/shapes\n"
                         "key esc\n"
                         "idle\n"
                         "key f10\n"
                         "key h\n"
                         "idle\n"
                         "move 400 300\n" // the screen's middle: the Help list's
                         "wheel -1\n"
                         "idle\n"
                         "dump DIR/help\n"
                         "key esc\n"
                         "idle\n"
                         "key f10\n"
                         "key down\n"
                         "key a\n"
                         "idle\n";
    // The icons move on the dialog's timer: dumps until one shows them moved.
    for (int i = 0; i < 20; ++i) {
        script += "wait 100\nidle\ndump DIR/about" + std::to_string(i) + "\n";
    }
    script += "key enter\n"
              "idle\n"
              "dump DIR/end\n"
              "quit\n";
    // Each search starts again from the front, so the loop ends only because the folder's path
    // holds no "DIR/" itself. The four characters replaced include the slash, which Path("") has
    // to supply.
    for (std::size_t at; (at = script.find("DIR/")) != std::string::npos;) {
        script.replace(at, 4, dir.Path(""));
    }
    pmtest::WriteText(dir.Path("script"), script);
    const ProcessRun run = pmtest::RunProcess(PMZELK_BINARY, {},
                                              {{"PM_HOST", "headless"},
                                               {"PM_SCREEN", "800x600"},
                                               {"PM_SCRIPT", dir.Path("script")},
                                               {"PM_CLOCK", "1"},
                                               {"PM_PROFILE", dir.Path("profile")},
                                               {"PM_LOG", dir.Path("log")}});
    // Everything below reads files the run has written, so a run that ended badly stops the test
    // here and shows its error output.
    ASSERT_EQ(run.status, 0) << run.err;

    // Options, centred over the disabled frame, the first field focused.
    const WindowList options = Listed(dir, "options");
    const ListedWindow* frame = ProgramFrame(options);
    const ListedWindow* dlg = DialogIn(options, 200);
    ASSERT_TRUE(frame && dlg);
    EXPECT_EQ(dlg->owner, frame->hwnd);
    EXPECT_FALSE(frame->enabled);
    EXPECT_TRUE(dlg->active);
    EXPECT_TRUE(Inside(*dlg, *frame));
    // One pixel is allowed for halves cut off in integer division: a dialog 301 wide on a frame
    // 600 wide, placed at (600 - 301) / 2 = 149, has its middle at 299 against 300.
    EXPECT_LE(std::abs((dlg->x + dlg->cx / 2) - (frame->x + frame->cx / 2)), 1);
    EXPECT_LT(dlg->line, frame->line);
    ASSERT_NE(options.Focus(), nullptr);
    EXPECT_EQ(options.Focus()->cls, "#entryfield");
    EXPECT_EQ(options.Focus()->id, 301u);
    const ListedWindow* estimate = ItemOf(options, *dlg, 311);
    ASSERT_NE(estimate, nullptr);
    // The quotient is 1422.9 and is cut off, not rounded. It depends on the 800x600 set in
    // PM_SCREEN, so another screen size needs another number.
    EXPECT_EQ(estimate->text, "(Horks about 1422K)"); // 800 x 600 x 24 / 8096
    const ListedWindow* icon = ItemOf(options, *dlg, 602);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(Inside(*icon, *dlg));
    // y grows upwards, so beyond the middle in both directions means the top right quarter.
    EXPECT_GT(icon->x, dlg->x + dlg->cx / 2);
    EXPECT_GT(icon->y, dlg->y + dlg->cy / 2);

    // "1" is refused with a box over the dialog; after it, the dialog again.
    const WindowList box = Listed(dir, "box");
    ASSERT_NE(box.Focus(), nullptr);
    EXPECT_EQ(box.Focus()->cls, "#button");
    EXPECT_EQ(box.ByHandle(box.Focus()->parent)->cls, "#msgbox");
    const WindowList back = Listed(dir, "back");
    ASSERT_NE(DialogIn(back, 200), nullptr);
    ASSERT_NE(back.Focus(), nullptr);
    EXPECT_EQ(back.Focus()->parent, DialogIn(back, 200)->hwnd);

    // Active Shapes: the five previews, the first focused, the box checked.
    const WindowList shapes = Listed(dir, "shapes");
    const ListedWindow* sdlg = DialogIn(shapes, 600);
    ASSERT_NE(sdlg, nullptr);
    for (unsigned id = 50; id <= 54; ++id) {
        const ListedWindow* preview = ItemOf(shapes, *sdlg, id);
        ASSERT_NE(preview, nullptr) << id;
        EXPECT_TRUE(Inside(*preview, *sdlg)) << id;
    }
    // The first preview in focus order is 51, not the lowest id, 50.
    EXPECT_EQ(shapes.Focus()->id, 51u);
    EXPECT_EQ(ItemOf(shapes, *sdlg, 601)->fields.at("checked").number, 1);

    // Help: the 28 lines, three of them scrolled away by one notch.
    const WindowList help = Listed(dir, "help");
    const ListedWindow* hdlg = DialogIn(help, 503);
    ASSERT_NE(hdlg, nullptr);
    const ListedWindow* lines = ItemOf(help, *hdlg, 500);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->fields.at("items").items.size(), 28u);
    // The wheel turned the list although the focus is on item 1, so the notch went to the window
    // under the pointer. Without the script's move to 400 300 it might not get there.
    EXPECT_EQ(lines->fields.at("top").number, 3);
    EXPECT_EQ(help.Focus()->id, 1u);

    // About: the icons move, mirrored.
    const WindowList about0 = Listed(dir, "about0");
    const ListedWindow* adlg = DialogIn(about0, 100);
    ASSERT_NE(adlg, nullptr);
    const int x0 = ItemOf(about0, *adlg, 101)->x;
    // Mirrored icons keep the sum of their x positions: from 20 and 180, a step of 5 gives 25 and
    // 175, still 200.
    const int sum = x0 + ItemOf(about0, *adlg, 102)->x;
    bool moved = false;
    // Dump 0 is the starting position, so comparing begins at 1 and stops at the first dump that
    // shows a change.
    for (int i = 1; i < 20 && !moved; ++i) {
        const WindowList about = Listed(dir, "about" + std::to_string(i));
        const ListedWindow* a = DialogIn(about, 100);
        ASSERT_NE(a, nullptr);
        const ListedWindow* left = ItemOf(about, *a, 101);
        const ListedWindow* right = ItemOf(about, *a, 102);
        EXPECT_EQ(left->x + right->x, sum);
        moved = left->x != x0;
    }
    EXPECT_TRUE(moved) << "the About icons did not move in two seconds";

    // Everything closed: the frame enabled with the focus in its client.
    const WindowList end = Listed(dir, "end");
    for (unsigned id : {100u, 200u, 503u, 600u}) {
        EXPECT_EQ(DialogIn(end, id), nullptr) << id;
    }
    ASSERT_NE(ProgramFrame(end), nullptr);
    EXPECT_TRUE(ProgramFrame(end)->enabled);
    EXPECT_EQ(end.Focus()->cls, "PM Zelk!");
    // The whole log is compared, so a second message box anywhere in the run, from any of the
    // dialogs, fails here too.
    EXPECT_EQ(pmtest::ReadText(dir.Path("log")),
              "msgbox PM Zelk!: Invalid Minimum Number of Tubes\nmsgbox-result 1\n");
}

} // namespace
