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

// The menu windows now, one a line, for a failure's message.
std::string Menus() {
    pmtest::WindowList list;
    std::string error;
    if (!list.Parse(pm::win::WindowList(), error)) {
        return " (no window list: " + error + ")";
    }
    std::string out;
    for (const pmtest::ListedWindow& w : list.All()) {
        if (w.cls != "#menu") {
            continue;
        }
        out += "\n  menu " + std::to_string(w.hwnd) + (w.visible ? " visible" : " hidden") + ":";
        for (const std::string& text : Texts(w, "items")) {
            out += " \"" + text + "\"";
        }
        auto lit = w.fields.find("hilite");
        if (lit != w.fields.end()) {
            out += ", lit " + std::to_string(static_cast<int>(lit->second.number));
        }
    }
    return out.empty() ? " none" : out;
}

// Asks every menu to leave menu mode (those not in it ignore it).
void EndMenus() {
    pmtest::WindowList list;
    std::string error;
    if (!list.Parse(pm::win::WindowList(), error)) {
        return;
    }
    for (const pmtest::ListedWindow& w : list.All()) {
        if (w.cls == "#menu") {
            WinPostMsg(static_cast<HWND>(w.hwnd), MM_ENDMENUMODE, nullptr, nullptr);
        }
    }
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
    std::string missed;             // which step never showed, and the menus then
    std::atomic<bool> out{false};   // the watcher has ended
    std::atomic<bool> taken{false}; // every step taken, or one missed
    std::atomic<bool> left{false};  // this thread came out of the menus after that
    // What opens the menus goes in before the watcher's first keys: a step
    // may be met at once (the menu bar lists its items before it lights),
    // and its keys must still come after these.
    start();
    std::thread watcher([&] {
        for (std::size_t n = 0; n < steps.size(); ++n) {
            const Step& step = steps[n];
            std::optional<pmtest::ListedWindow> w;
            // However slow the machine, a menu that a key opens shows well
            // within this; one that does not show never will.
            const auto deadline = std::chrono::steady_clock::now() + 30s;
            while (!(w = MenuListing(step.item, step.hilite)) &&
                   std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(10ms);
            }
            if (!w) {
                missed = "step " + std::to_string(n + 1) + " of " + std::to_string(steps.size()) +
                         ": no visible menu listed \"" + step.item + "\"" +
                         (step.hilite >= 0 ? " with item " + std::to_string(step.hilite) + " lit"
                                           : std::string()) +
                         "; the menus then:" + Menus();
                break;
            }
            seen.push_back(*w);
            step.then();
        }
        taken = true;
        if (missed.empty()) {
            // The last step's keys close the menus.
            const auto deadline = std::chrono::steady_clock::now() + 30s;
            while (!left && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(10ms);
            }
            if (!left) {
                missed = "after the last step the menus stayed up:" + Menus();
            }
        }
        if (!missed.empty()) {
            // The menu loop runs on in the test's thread: end it, and any
            // menu that a key still on its way opens after it.
            const auto deadline = std::chrono::steady_clock::now() + 30s;
            while (!left && std::chrono::steady_clock::now() < deadline) {
                EndMenus();
                std::this_thread::sleep_for(50ms);
            }
        }
        out = true;
    });
    // The menus run inside this; the watcher's keys end them, or the watcher
    // itself when a step is missed. Each of its waits has a limit.
    while (!out) {
        const bool after = taken;
        Pump(); // returns only once no menu loop runs in it
        if (after) {
            left = true;
        }
        std::this_thread::sleep_for(5ms);
    }
    watcher.join();
    Pump();
    EXPECT_TRUE(missed.empty()) << missed;
    return seen;
}

} // namespace wintest
