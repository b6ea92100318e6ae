// Destroying windows while their procedures still act: windows made, moved
// or given an owner from inside WM_DESTROY. A window on its way out takes
// every child with it and never keeps a window that outlives it.
#include <functional>
#include <map>
#include <string>

#include "win_fixture.h"

namespace wintest {
namespace {

// What a window does when it gets WM_DESTROY, by handle.
std::map<HWND, std::function<void(HWND)>> g_onDestroy;

// Records, runs the window's WM_DESTROY action, and at WM_CREATE makes a
// child of its own when its control data asks for one.
MRESULT ActingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE && mp1) {
        Note(hwnd, msg, mp1, mp2);
        WinCreateWindow(hwnd, "Acting", "", 0, 0, 0, 5, 5, 0, HWND_TOP, 0, nullptr, nullptr);
        return nullptr;
    }
    if (msg == WM_DESTROY) {
        Note(hwnd, msg, mp1, mp2);
        auto it = g_onDestroy.find(hwnd);
        if (it != g_onDestroy.end()) {
            auto action = it->second;
            action(hwnd);
        }
        return nullptr;
    }
    return RecordingProc(hwnd, msg, mp1, mp2);
}

HWND MakeActing(HWND parent, bool withChild = false, HWND owner = 0) {
    static int data = 1;
    return WinCreateWindow(parent, "Acting", "", WS_VISIBLE, 10, 10, 40, 40, owner, HWND_TOP, 0,
                           withChild ? &data : nullptr, nullptr);
}

bool OnDesktop(HWND hwnd) {
    bool found = false;
    HENUM he = WinBeginEnumWindows(HWND_DESKTOP);
    for (HWND h; (h = WinGetNextWindow(he));) {
        WinLockWindow(h, FALSE);
        found = found || h == hwnd;
    }
    WinEndEnumWindows(he);
    return found;
}

class DestructionTest : public WinFixture {
  protected:
    void SetUp() override {
        WinFixture::SetUp();
        ASSERT_TRUE(WinRegisterClass(hab, "Acting", ActingProc, 0, 8));
    }
    void TearDown() override {
        g_onDestroy.clear();
        WinFixture::TearDown();
    }
    // Every window made or seen on the way: WM_CREATE and WM_DESTROY once
    // each, and nothing left of it.
    void ExpectGone(const std::vector<HWND>& windows, const std::string& what) {
        for (HWND h : windows) {
            EXPECT_EQ(Log(h, WM_DESTROY).size(), 1u) << what << ": WM_DESTROY of " << h;
            EXPECT_FALSE(WinIsWindow(hab, h)) << what << ": " << h << " is still there";
            // These walk the parent chain: a dangling parent would be read here.
            EXPECT_FALSE(WinIsWindowVisible(h)) << what;
            EXPECT_EQ(WinQueryWindow(h, QW_PARENT, FALSE), 0u) << what;
        }
    }
};

TEST_F(DestructionTest, ChildrenMadeDuringWmDestroyGoWithTheirParent) {
    struct Case {
        const char* what;
        bool fromChild;    // made in the WM_DESTROY of the root's child, not of the root
        bool madeHasChild; // the window made makes a child of its own at WM_CREATE
        bool destroyTwice; // the root's child is destroyed again from the root's WM_DESTROY
    } cases[] = {
        {"a child made in the window's own WM_DESTROY", false, false, false},
        {"a child made in the WM_DESTROY of a child", true, false, false},
        {"a child made meanwhile that makes one itself", false, true, false},
        {"a child destroyed again while its parent goes", false, false, true},
    };
    for (const Case& c : cases) {
        ClearLog();
        g_onDestroy.clear();
        HWND root = MakeActing(HWND_DESKTOP);
        HWND child = MakeActing(root);
        std::vector<HWND> made;
        const HWND where = c.fromChild ? child : root;
        g_onDestroy[where] = [&](HWND self) {
            HWND h = MakeActing(self, c.madeHasChild);
            EXPECT_NE(h, 0u) << c.what << ": the child could not be made";
            made.push_back(h);
            if (HWND grand = WinQueryWindow(h, QW_TOP, FALSE)) {
                made.push_back(grand);
            }
            if (c.destroyTwice) {
                EXPECT_TRUE(WinDestroyWindow(child));
            }
        };
        EXPECT_TRUE(WinDestroyWindow(root)) << c.what;
        ASSERT_EQ(made.size(), c.madeHasChild ? 2u : 1u) << c.what;
        std::vector<HWND> all = {root, child};
        all.insert(all.end(), made.begin(), made.end());
        ExpectGone(all, c.what);
        EXPECT_FALSE(OnDesktop(root)) << c.what;
        // The desktop's tree is whole: a window shown now paints as usual.
        HWND later = Make(HWND_DESKTOP, 0, 0, 20, 20, CLR_BLUE);
        Pump();
        EXPECT_EQ(Pel(5, 5), 0x0000FFu) << c.what;
        WinDestroyWindow(later);
        Pump();
    }
}

TEST_F(DestructionTest, AWindowOnItsWayOutNeitherAdoptsNorOwnsNorLeaves) {
    HWND root = MakeActing(HWND_DESKTOP);
    HWND child = MakeActing(root);
    HWND other = MakeActing(HWND_DESKTOP);
    HWND owned = 0;
    g_onDestroy[root] = [&](HWND self) {
        EXPECT_FALSE(WinSetParent(other, self, FALSE)) << "a dying window took a child";
        EXPECT_FALSE(WinSetOwner(other, self)) << "a dying window took an owned window";
        EXPECT_FALSE(WinSetParent(child, HWND_DESKTOP, FALSE)) << "a dying child got away";
        // A window made with it as owner is made, without an owner.
        owned = MakeActing(HWND_DESKTOP, false, self);
    };
    EXPECT_TRUE(WinDestroyWindow(root));
    ExpectGone({root, child}, "the window and its child");
    EXPECT_TRUE(WinIsWindow(hab, other));
    EXPECT_TRUE(OnDesktop(other));
    EXPECT_EQ(WinQueryWindow(other, QW_OWNER, FALSE), 0u);
    ASSERT_NE(owned, 0u);
    EXPECT_TRUE(WinIsWindow(hab, owned));
    EXPECT_EQ(WinQueryWindow(owned, QW_OWNER, FALSE), 0u);
    EXPECT_TRUE(OnDesktop(owned));
    Pump();
}

// The presentation spaces handed out for a window are given back the way
// they came, once each, even after the window has gone.
TEST_F(DestructionTest, PresentationSpacesAreGivenBackOnceEvenAfterTheirWindowHasGone) {
    HWND w = MakeActing(HWND_DESKTOP);
    HWND other = MakeActing(HWND_DESKTOP);
    const HPS got = WinGetPS(w);
    RECTL r;
    const HPS painting = WinBeginPaint(w, 0, &r);
    const HPS elsewhere = WinGetPS(other);
    ASSERT_NE(got, 0u);
    ASSERT_NE(painting, 0u);
    ASSERT_NE(elsewhere, 0u);
    EXPECT_FALSE(WinEndPaint(got));
    EXPECT_FALSE(WinReleasePS(painting));
    EXPECT_TRUE(WinDestroyWindow(w));
    EXPECT_TRUE(WinReleasePS(got));
    EXPECT_TRUE(WinEndPaint(painting));
    EXPECT_FALSE(WinReleasePS(got));
    EXPECT_FALSE(WinEndPaint(painting));
    EXPECT_TRUE(WinReleasePS(elsewhere));
    Pump();
}

} // namespace
} // namespace wintest
