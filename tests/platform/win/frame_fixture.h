// A frame with a menu bar, a system menu, a sizing border and both buttons on
// the fixture's small screen, driven as a user drives it: keys and clicks
// through the host's operations, menus watched in the window list while
// they run on the test's thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/operations.h"
#include "platform/win/controls.h"
#include "platform/win/hostlook.h"
#include "platform/win/inspect.h"
#include "platform/win/resources.h"
#include "win_fixture.h"
#include "window_list.h"

namespace wintest {

class FrameFixture : public WinFixture {
  protected:
    static constexpr ULONG kFcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX;
    static constexpr LONG kX = 40, kY = 40, kCx = 240, kCy = 160;

    void SetUp() override;
    void TearDown() override;

    // A frame of the fixture's class at (kX, kY), kCx by kCy, active; its
    // WM_SYSCOMMAND and WM_TRACKFRAME are noted. Resources of id 77: a menu
    // bar "~File" (~Open, ~Quit) and "~View" (~Plaid), and a small icon.
    HWND MakeFrame(ULONG fcf = kFcf | FCF_MENU, const char* title = "Frame");

    // What the frame's procedure is doing now, from the window system.
    SWP Pos(HWND hwnd);

    // One step of a watch: wait until a visible menu lists `item` (with the
    // item at index `hilite` lit, unless kAny), keep its line, then do `then`.
    static constexpr int kAny = -2;
    struct Step {
        std::string item;
        std::function<void()> then;
        int hilite = kAny;
    };
    // Does `start`, then serves this thread's messages (the menus run
    // inside them) while another thread takes the steps one after the
    // other. The menus seen, in order. A step whose menu never shows fails
    // the test, saying which step it was and what menus there were, and
    // ends the watch: the watcher then ends menu mode itself, so the test
    // goes on to its next checks instead of hanging in the menu's loop.
    std::vector<pmtest::ListedWindow> Watch(const std::function<void()>& start,
                                            const std::vector<Step>& steps);

    void Keys(std::initializer_list<const char*> keys);

    std::unique_ptr<pm::host::Operations> ops;
    HWND frame = 0;
    HWND client = 0;
};

// The texts of a JSON array field of a listed window.
std::vector<std::string> Texts(const pmtest::ListedWindow& w, const char* field);

} // namespace wintest
