// The switch list: the programs the task list offers. Entries are removed by
// handle; the list is kept in the order of adding.
#include "platform/win/switchlist.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/base/mutex.h"

namespace {

pm::Mutex<pm::LockRank::SwitchList> g_mutex;
std::vector<std::pair<HSWITCH, SWCNTRL>>& List() {
    static auto* list = new std::vector<std::pair<HSWITCH, SWCNTRL>>;
    return *list;
}
// Starts at 1 because 0 is WinAddSwitchEntry's answer for a failure.
HSWITCH g_next = 1;
HWND g_taskList = 0;
std::function<void()> g_listener;

// Copies the listener under the mutex and calls it after letting go, so that it can call
// SwitchEntries, which takes the same mutex. The caller must have released g_mutex too.
void Changed() {
    std::function<void()> l;
    {
        std::lock_guard guard(g_mutex);
        l = g_listener;
    }
    if (l) {
        l();
    }
}

} // namespace

HSWITCH WinAddSwitchEntry(PSWCNTRL pswctl) {
    if (!pswctl || !WinIsWindow(0, pswctl->hwnd)) {
        return 0;
    }
    HSWITCH h;
    {
        std::lock_guard guard(g_mutex);
        SWCNTRL copy = *pswctl;
        // Ends an overlong title in the copy; the caller's block stays as it was.
        copy.szSwtitle[MAXNAMEL] = 0;
        h = g_next++;
        List().emplace_back(h, copy);
    }
    Changed();
    return h;
}

// Returns 0 once the entry is gone, and 1 for an unknown handle, when the listener is not called.
USHORT WinRemoveSwitchEntry(HSWITCH hsw) {
    {
        std::lock_guard guard(g_mutex);
        auto& l = List();
        auto it = std::find_if(l.begin(), l.end(), [&](const auto& e) { return e.first == hsw; });
        if (it == l.end()) {
            return 1;
        }
        l.erase(it);
    }
    Changed();
    return 0;
}

namespace pm::win {

// Hands out a copy, so the caller can walk it while other threads add or remove entries.
std::vector<std::pair<HSWITCH, SWCNTRL>> SwitchEntries() {
    std::lock_guard guard(g_mutex);
    return List();
}

void SetSwitchListListener(std::function<void()> listener) {
    std::lock_guard guard(g_mutex);
    g_listener = std::move(listener);
}

void SetTaskListWindow(HWND hwndFrame) {
    std::lock_guard guard(g_mutex);
    g_taskList = hwndFrame;
}

HWND TaskListWindow() {
    std::lock_guard guard(g_mutex);
    return g_taskList;
}

// The handle counter runs on, so a handle from before does not match a new entry.
void ClearSwitchList() {
    std::lock_guard guard(g_mutex);
    List().clear();
}

} // namespace pm::win
