// The typed accessor of a control's own state.
#include "platform/win/internal.h"
#include "win_fixture.h"

namespace wintest {
namespace {

struct Counter {
    int value = 0;
};
struct Other {
    int value = 0;
};

// StatefulProc writes this only on WM_DESTROY, so the test can read back what the accessor
// answered while the window was going away.
bool g_reachableInDestroy = true;

MRESULT StatefulProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE) {
        // The state is attached before the default procedure sees WM_CREATE, so it can be read as
        // soon as WinCreateWindow returns.
        pm::win::SetControlState(hwnd, std::make_shared<Counter>(Counter{42}));
    } else if (msg == WM_DESTROY) {
        g_reachableInDestroy = pm::win::ControlState<Counter>(hwnd) != nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class ControlStates : public WinFixture {};

TEST_F(ControlStates, AreReachedByTheirTypeUntilTheWindowIsBeingDestroyed) {
    ASSERT_TRUE(WinRegisterClass(hab, "Stateful", StatefulProc, 0, 0));
    const HWND h = WinCreateWindow(HWND_DESKTOP, "Stateful", "", 0, 0, 0, 10, 10, 0, HWND_TOP, 1,
                                   nullptr, nullptr);
    ASSERT_NE(h, 0u);
    auto counter = pm::win::ControlState<Counter>(h);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->value, 42);
    EXPECT_EQ(pm::win::ControlState<Other>(h), nullptr); // another type of state
    const HWND plain = Make(HWND_DESKTOP, 0, 0, 10, 10, CLR_RED);
    EXPECT_EQ(pm::win::ControlState<Counter>(plain), nullptr); // no state at all
    // Set to the opposite of the expected result, so the check below also fails if WM_DESTROY
    // never reaches StatefulProc.
    g_reachableInDestroy = true;
    WinDestroyWindow(h);
    EXPECT_FALSE(g_reachableInDestroy);
    EXPECT_EQ(pm::win::ControlState<Counter>(h), nullptr);
    EXPECT_EQ(counter->value, 42); // a holder keeps what it took
}

} // namespace
} // namespace wintest
