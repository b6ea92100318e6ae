/*
 * Builds test frames with a menu and an icon, drives them by keys, and observes menus from a
 * second thread while they run. SetUp registers the resources that MakeFrame's windows refer to by
 * id 77, and MakeFrame subclasses the frame so that chosen messages are noted before they go on.
 * Watch keeps the calling thread pumping messages while its watcher polls the window list through
 * MenuListing and triggers each step's action.
 */
#include "frame_fixture.h"

#include <atomic>
#include <thread>

namespace wintest {

using namespace std::chrono_literals;

namespace {

// The first number is the nesting level: entries at 1 belong to the nearest 0 above them, so order
// matters.
const MENUITEMTEMPLATE aItems[] = {
    {0, MIS_TEXT | MIS_SUBMENU, 0, 10, "~File"},
    {1, MIS_TEXT, 0, 11, "~Open"},
    {1, MIS_TEXT, 0, 13, "~Quit"},
    {0, MIS_TEXT | MIS_SUBMENU, 0, 20, "~View"},
    {1, MIS_TEXT, 0, 21, "~Plaid"},
};
const MENUTEMPLATE menu = {sizeof aItems / sizeof aItems[0], aItems};

const char* const aIconRows[] = {"rr..", "rr..", "..bb", "..bb"};
const LONG aIconColors[] = {CLR_RED, CLR_BLUE};
const ICONDATA icon = {4, 4, aIconRows, "rb", aIconColors};

// One slot serves every frame, so frames alive together must share the same previous procedure.
PFNWP g_frameProc = nullptr;
MRESULT NotingFrame(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_SYSCOMMAND || msg == WM_TRACKFRAME) {
        Note(hwnd, msg, mp1, mp2);
    }
    return g_frameProc(hwnd, msg, mp1, mp2);
}

// The visible menu window that lists item, if any, with the item at index
// hilite lit (any when negative).
std::optional<pmtest::ListedWindow> MenuListing(const std::string& item, int hilite) {
    // Each call takes a fresh list; one that fails to parse counts as no match, and Watch simply
    // polls again.
    pmtest::WindowList list;
    std::string error;
    if (!list.Parse(pm::win::WindowList(), error)) {
        return std::nullopt;
    }
    for (const pmtest::ListedWindow& w : list.All()) {
        auto lit = w.fields.find("hilite");
        if (w.cls != "#menu" || !w.visible ||
            (hilite >= 0 && (lit == w.fields.end() || lit->second.number != hilite))) {
            continue;
        }
        for (const std::string& text : Texts(w, "items")) {
            if (text == item) {
                return w;
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<std::string> Texts(const pmtest::ListedWindow& w, const char* field) {
    std::vector<std::string> out;
    auto it = w.fields.find(field);
    if (it != w.fields.end()) {
        for (const pmtest::JsonValue& v : it->second.items) {
            out.push_back(v.text);
        }
    }
    return out;
}

void FrameFixture::SetUp() {
    WinFixture::SetUp();
    static const RESOURCE res[] = {{RT_MENU, 77, &menu}, {RT_POINTER, 77, &icon}};
    ASSERT_TRUE(WinRegisterResources(res, 2));
    // Needs the current screen, so the base SetUp must have run; TearDown releases it before the
    // base for the same reason.
    ops = std::make_unique<pm::host::Operations>(pm::win::Current()->screen);
}

void FrameFixture::TearDown() {
    ops.reset();
    WinFixture::TearDown();
}

HWND FrameFixture::MakeFrame(ULONG fcf, const char* title) {
    HWND c = 0;
    HWND f = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "Recorder", title, 0, 0, 77, &c);
    g_frameProc = WinSubclassWindow(f, NotingFrame);
    WinSetWindowPos(f, HWND_TOP, kX, kY, kCx, kCy,
                    SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
    // Only the first frame made is remembered; later ones are reached through the returned handle.
    if (!frame) {
        frame = f;
        client = c;
    }
    Pump();
    ClearLog();
    return f;
}

SWP FrameFixture::Pos(HWND hwnd) {
    SWP s{};
    WinQueryWindowPos(hwnd, &s);
    return s;
}

void FrameFixture::Keys(std::initializer_list<const char*> keys) {
    for (const char* k : keys) {
        // A failed key ends this call only, skipping the remaining keys; the caller carries on.
        ASSERT_TRUE(ops->Key(k)) << k;
    }
}

std::vector<pmtest::ListedWindow> FrameFixture::Watch(const std::function<void()>& start,
                                                      const std::vector<Step>& steps) {
    std::vector<pmtest::ListedWindow> seen;
    std::atomic<bool> done{false};
    std::thread watcher([&] {
        for (const Step& step : steps) {
            std::optional<pmtest::ListedWindow> w;
            // Up to 1000 tries 10 ms apart, so a step waits at least 10 seconds before giving up.
            for (int i = 0; i < 1000 && !w; ++i) {
                w = MenuListing(step.item, step.hilite);
                if (!w) {
                    std::this_thread::sleep_for(10ms);
                }
            }
            if (w) {
                seen.push_back(*w);
            }
            // Runs on the watcher thread, while the menu may still hold the calling thread inside
            // start or Pump.
            step.then();
            if (!w) {
                break;
            }
        }
        done = true;
    });
    start();
    // The menus run inside this; the watcher's keys end them.
    for (int i = 0; i < 2000 && !done; ++i) {
        Pump();
        if (!done) {
            std::this_thread::sleep_for(5ms);
        }
    }
    // The thread uses this function's locals by reference, so it must end before they go; after
    // the join, seen can be read without a lock.
    watcher.join();
    Pump();
    return seen;
}

} // namespace wintest
