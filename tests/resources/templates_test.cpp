// The program's dialog templates and the Help dialog's strings, as the
// dialogs will find them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/desktop.h"
#include "platform/win/system.h"
#include "resources/resources.h"
#include "runtime_folder.h"

namespace {

// Gives each test a fresh 640 by 480 window system with the desktop running, a message queue and
// the resources registered. The tests then read dialog templates straight from the resource table,
// or make dialogs and load strings through the Win calls.
class Resources : public ::testing::Test {
  protected:
    void SetUp() override {
        pmtest::UseOwnRuntimeFolder(); // its frames are seen by no other program
        pm::win::StartSystem(640, 480);
        ASSERT_TRUE(pm::desktop::Start());
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        ASSERT_TRUE(RegisterResources());
    }
    // Undoes SetUp in reverse, so the queue goes while the desktop and the window system are still
    // up.
    void TearDown() override {
        WinDestroyMsgQueue(hmq);
        pm::desktop::Stop();
        pm::win::ShutdownSystem();
    }
    // Both stay 0 if an assertion in SetUp fails early; TearDown still runs then and passes on the
    // 0.
    HAB hab = 0;
    HMQ hmq = 0;
};

const DLGTEMPLATE* Find(ULONG id) {
    return static_cast<const DLGTEMPLATE*>(pm::win::FindResource(RT_DIALOG, id));
}

// Starts at 1 because item 0 is the dialog's own frame; the ids come out in template order, which
// the test takes as the tab order.
std::vector<USHORT> TabOrder(const DLGTEMPLATE& t) {
    std::vector<USHORT> ids;
    for (ULONG i = 1; i < t.cItems; ++i) {
        if (t.aItems[i].flStyle & WS_TABSTOP) {
            ids.push_back(t.aItems[i].id);
        }
    }
    return ids;
}

TEST_F(Resources, EachDialogIsABorderedFrameOverItsItemsInTabOrder) {
    const struct {
        ULONG id;
        SHORT x, y, cx, cy;
        ULONG cItems;
        std::vector<USHORT> tabs;
    } cases[] = {
        {ID_DLGABOUT, 71, 38, 204, 74, 7, {DID_OK}},
        {ID_DLGOPTIONS, 111, 84, 222, 118, 22, {301, 302, 307, 310, 305, 306, 303, 308, 1, 2}},
        {ID_DLGHELP, 80, 63, 227, 113, 5, {DID_OK}},
        {ID_DLGSHAPES, 66, 86, 237, 93, 16, {51, 52, 53, 50, 54, 601, 1, 2}},
    };
    for (const auto& c : cases) {
        const DLGTEMPLATE* t = Find(c.id);
        ASSERT_NE(t, nullptr) << c.id;
        EXPECT_EQ(t->codepage, 850) << c.id;
        ASSERT_EQ(t->cItems, c.cItems) << c.id;
        const DLGTITEM& f = t->aItems[0];
        EXPECT_STREQ(f.pszClass, WC_FRAME) << c.id;
        EXPECT_EQ(f.id, c.id);
        // Compared for equality, so an added style fails as surely as a missing one.
        EXPECT_EQ(f.flStyle,
                  WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER | FS_NOBYTEALIGN)
            << c.id;
        EXPECT_EQ(f.pCtlData, nullptr) << c.id; // no frame controls
        // Every item but the frame counts as its child: 7 items in the About dialog make 6
        // children.
        EXPECT_EQ(f.cChildren, c.cItems - 1) << c.id;
        EXPECT_EQ((std::vector<SHORT>{f.x, f.y, f.cx, f.cy}),
                  (std::vector<SHORT>{c.x, c.y, c.cx, c.cy}))
            << c.id;
        EXPECT_EQ(TabOrder(*t), c.tabs) << c.id;
    }
}

TEST_F(Resources, AboutAndActiveShapesCanBeMade) {
    for (ULONG id : {ID_DLGABOUT, ID_DLGSHAPES}) {
        const HWND dlg = WinLoadDlg(HWND_DESKTOP, 0, nullptr, 0, id, nullptr);
        ASSERT_NE(dlg, 0u) << id;
        EXPECT_EQ(WinWindowFromID(dlg, FID_TITLEBAR), 0u) << id;
        char text[64] = "";
        WinQueryWindowText(WinWindowFromID(dlg, DID_OK), sizeof text, text);
        EXPECT_STREQ(text, "Ok") << id;
        WinDestroyWindow(dlg);
    }
}

TEST_F(Resources, TheHelpLinesKeepTheirBlanks) {
    std::vector<std::string> lines;
    // Both ends count, 586 to 613 giving 28 lines. The load must return a length above 0, so an
    // empty string fails here.
    for (ULONG id = 586; id <= 613; ++id) {
        char text[256] = "";
        ASSERT_GT(WinLoadString(hab, 0, id, sizeof text, text), 0) << id;
        lines.emplace_back(text);
    }
    ASSERT_EQ(lines.size(), 28u);
    // The index is the id less 586, so string 589 is lines[3]; the trailing blank is part of the
    // match.
    EXPECT_EQ(lines[589 - 586], "for just how much memory this takes up ");
    EXPECT_EQ(lines[608 - 586], "/h - Help.  See this dialog ");
    EXPECT_EQ(lines[588 - 586], "memory and some speed.  See 'Options...'");
    // Spacer lines hold a single blank.
    for (ULONG blank : {591u, 597u, 601u}) {
        EXPECT_EQ(lines[blank - 586], " ") << blank;
    }
}

} // namespace
