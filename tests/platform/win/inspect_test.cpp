// The window list: what each line says of a window, the depth-first z-order,
// the fields a class adds, and the windows that come and go (pull-downs,
// message boxes) listed while they are up.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/controls.h"
#include "platform/win/inspect.h"
#include "platform/win/resources.h"
#include "win_fixture.h"
#include "window_list.h"

namespace wintest {
namespace {

using pmtest::ListedWindow;
using pmtest::WindowList;

// Checks the window list through its printed text, parsed back into records. List() serves tests
// whose windows stand still; ListUntil() serves those where another thread is busy in a menu or a
// message box.
class Inspect : public WinFixture {
  protected:
    // Returns a snapshot that later window changes do not touch. Records found in it are pointers
    // into it, so the tests keep the list in a variable for as long as they use them. A parse
    // error is reported but does not stop the test.
    WindowList List() {
        WindowList list;
        std::string error;
        EXPECT_TRUE(list.Parse(pm::win::WindowList(), error)) << error;
        return list;
    }
    // Polls the list from this thread until `ready` holds (at most 20 s).
    template <class F>
    bool ListUntil(WindowList& list, F ready) {
        for (int i = 0; i < 4000; ++i) {
            std::string error;
            // A text that does not parse is simply tried again. When the time runs out, `list`
            // holds whatever the last try left, so callers must look at the result first.
            if (list.Parse(pm::win::WindowList(), error) && ready(list)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // Posts a press and its release. It only queues input, so a watcher thread can call it while
    // the test's thread is inside a menu.
    void Key(USHORT vk, USHORT ch = 0) {
        pm::win::InputEvent e;
        e.kind = pm::win::InputEvent::Kind::Key;
        e.vkey = vk;
        e.ch = ch;
        e.down = true;
        Post(e);
        e.down = false;
        Post(e);
    }
};

// The list keeps handles as unsigned long, so every handle is converted before it is compared.
unsigned long H(HWND hwnd) {
    return static_cast<unsigned long>(hwnd);
}

TEST_F(Inspect, EachLineSaysWhereAWindowIsAndWhatItIs) {
    HWND top = Make(HWND_DESKTOP, 10, 20, 100, 80, CLR_BLUE);
    HWND child = Make(top, 5, 6, 30, 20, CLR_RED);
    // Visible but disabled, so that `enabled` is tested apart from `visible`.
    HWND off = Make(top, 50, 6, 30, 20, CLR_RED, WS_VISIBLE | WS_DISABLED);
    HWND hidden = Make(HWND_DESKTOP, 200, 20, 50, 50, CLR_GREEN, 0);
    HWND under = Make(hidden, 1, 1, 10, 10, CLR_GREEN); // shown, but its parent is not
    // Latin-1 text, quotes, a backslash and control characters.
    WinSetWindowText(top, "Caf\xe9 \"q\" \\ \t\x01");
    // The largest id: read as a signed 16-bit number it would be listed as -1 and not 65535.
    WinSetWindowUShort(child, QWS_ID, 0xFFFF);
    WinSetOwner(child, top);
    WinSetFocus(HWND_DESKTOP, child);
    Pump();

    const WindowList list = List();
    const ListedWindow& desktop = list.All().front();
    EXPECT_EQ(desktop.cls, "#desktop");
    EXPECT_EQ(desktop.parent, 0u);
    EXPECT_EQ(std::make_tuple(desktop.x, desktop.y, desktop.cx, desktop.cy),
              std::make_tuple(0, 0, kWidth, kHeight));

    const ListedWindow* t = list.ByHandle(H(top));
    const ListedWindow* c = list.ByHandle(H(child));
    const ListedWindow* o = list.ByHandle(H(off));
    const ListedWindow* h = list.ByHandle(H(hidden));
    const ListedWindow* u = list.ByHandle(H(under));
    // Stops here if a window is missing, since the checks below follow all five pointers.
    ASSERT_TRUE(t && c && o && h && u);
    EXPECT_EQ(t->parent, desktop.hwnd);
    // The byte E9 comes back as the UTF-8 pair C3 A9, while the quotes, the backslash and the
    // control characters must survive escaping and parsing unchanged.
    EXPECT_EQ(t->text, "Caf\xc3\xa9 \"q\" \\ \t\x01");
    EXPECT_EQ(t->cls, "Recorder");
    EXPECT_EQ(c->parent, H(top));
    EXPECT_EQ(c->owner, H(top));
    EXPECT_EQ(t->owner, 0u);
    EXPECT_EQ(c->id, 65535u);
    // Screen coordinates: the child's origin is its parent's plus its own.
    EXPECT_EQ(std::make_tuple(c->x, c->y, c->cx, c->cy), std::make_tuple(15, 26, 30, 20));
    EXPECT_TRUE(c->focus);
    EXPECT_EQ(list.Focus(), c);
    EXPECT_TRUE(c->enabled);
    EXPECT_FALSE(o->enabled);
    EXPECT_TRUE(t->visible);
    EXPECT_FALSE(h->visible);
    // This one has its own visible style, so `visible` must take the parents into account and not
    // just the window's style.
    EXPECT_FALSE(u->visible);
}

TEST_F(Inspect, SiblingsAreListedTopFirstAndEachSubtreeFollowsItsWindow) {
    HWND a = Make(HWND_DESKTOP, 10, 10, 50, 50, CLR_BLUE);
    HWND a1 = Make(a, 1, 1, 10, 10, CLR_RED);
    HWND b = Make(HWND_DESKTOP, 20, 20, 50, 50, CLR_GREEN); // made last: on top
    Pump();
    // Keeps just the three windows made here, in list order, so that other windows on the desktop
    // do not matter.
    const auto order = [&](const WindowList& list) {
        std::vector<unsigned long> seen;
        for (const ListedWindow& w : list.All()) {
            if (w.hwnd == H(a) || w.hwnd == H(a1) || w.hwnd == H(b)) {
                seen.push_back(w.hwnd);
            }
        }
        return seen;
    };
    // b was made last and comes first; a1 follows its parent a directly.
    EXPECT_EQ(order(List()), (std::vector<unsigned long>{H(b), H(a), H(a1)}));
    // SWP_ZORDER alone changes the order; the zero position and size are ignored.
    WinSetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    Pump();
    EXPECT_EQ(order(List()), (std::vector<unsigned long>{H(a), H(a1), H(b)}));
    // Every parent is listed before its children.
    const WindowList list = List();
    for (const ListedWindow& w : list.All()) {
        if (w.parent) {
            const ListedWindow* p = list.ByHandle(w.parent);
            ASSERT_NE(p, nullptr) << w.hwnd;
            // This order lets a reader of the list build the tree in one pass.
            EXPECT_LT(p->line, w.line);
        }
    }
}

// A hook that adds one number and one list of strings. The second string has a quote and a Latin-1
// byte, so added fields must be escaped and converted like the window text.
void RecorderFields(const pm::win::Window& w, pm::win::JsonLine& line) {
    line.Number("words", static_cast<long long>(w.data.size()));
    line.Strings("items", {"one", "t\"w\xe9"});
}

TEST_F(Inspect, AClassHookAddsItsFields) {
    HWND w = Make(HWND_DESKTOP, 10, 10, 50, 50, CLR_BLUE);
    // The hook is set for the class and not for one window, so it is taken away as soon as the
    // list is made and cannot reach other tests.
    pm::win::SetInspectFields("Recorder", RecorderFields);
    WindowList list = List();
    pm::win::SetInspectFields("Recorder", nullptr);
    const ListedWindow* listed = list.ByHandle(H(w));
    ASSERT_NE(listed, nullptr);
    ASSERT_EQ(listed->fields.count("words"), 1u);
    EXPECT_EQ(listed->fields.at("words").number, 8);
    const auto& items = listed->fields.at("items").items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].text, "t\"w\xc3\xa9");
    // Other classes have none, and without the hook neither has this one.
    EXPECT_EQ(list.All().front().fields.count("words"), 0u);
    // The same window is listed again to show that the field came from the hook alone.
    list = List();
    EXPECT_EQ(list.ByHandle(H(w))->fields.count("words"), 0u);
}

// A list box's items, selection and top; a scroll bar's position and range.
TEST_F(Inspect, ListBoxesAndScrollBarsAddTheirFields) {
    HWND top = Make(HWND_DESKTOP, 10, 10, 200, 150, CLR_PALEGRAY);
    // Both controls get the same place and overlap, which does no harm because they are driven by
    // messages and not by the mouse.
    const auto make = [&](PCSZ cls, ULONG style, LONG y, PCSZ text) {
        return WinCreateWindow(top, cls, text, style | WS_VISIBLE, 5, y, 150, 30, top, HWND_TOP, 1,
                               nullptr, nullptr);
    };
    HWND bar = make(WC_SCROLLBAR, SBS_HORZ, 110, nullptr);
    HWND listBox = make(WC_LISTBOX, 0, 110, nullptr);
    // mp1 is the position and mp2 the range, low end first. A range from 2 keeps the three values
    // different, so fields that were mixed up would show.
    WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(4), MPFROM2SHORT(2, 15));
    for (const char* item : {"one", " ", "caf\xe9"}) {
        WinSendMsg(listBox, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
                   const_cast<char*>(item));
    }
    WinSendMsg(listBox, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
    const WindowList list = List();
    // A missing window or field fails the checks and gives -99, a value no test expects, instead
    // of following a null pointer.
    const auto number = [&](HWND h, const char* field) {
        const ListedWindow* w = list.ByHandle(H(h));
        EXPECT_NE(w, nullptr);
        EXPECT_EQ(w ? w->fields.count(field) : 0u, 1u) << field;
        return w && w->fields.count(field) ? w->fields.at(field).number : -99;
    };
    EXPECT_EQ(number(bar, "pos"), 4);
    EXPECT_EQ(number(bar, "min"), 2);
    EXPECT_EQ(number(bar, "max"), 15);
    EXPECT_EQ(number(listBox, "selected"), 1);
    EXPECT_EQ(number(listBox, "top"), 1); // one item high: the selected one in view
    std::vector<std::string> items;
    for (const auto& item : list.ByHandle(H(listBox))->fields.at("items").items) {
        items.push_back(item.text);
    }
    EXPECT_EQ(items, (std::vector<std::string>{"one", " ", "caf\xc3\xa9"}));
}

// The first number of an item is its depth: ~File at 0 stands on the bar, ~Open at 1 in its
// pull-down.
const MENUITEMTEMPLATE aItems[] = {
    {0, MIS_TEXT | MIS_SUBMENU, 0, 10, "~File"},
    {1, MIS_TEXT, 0, 11, "~Open"},
};
const MENUTEMPLATE menu = {2, aItems};

// A pull-down is a window of the desktop while it is open; the menu mode
// runs on this thread, so the list is read from another.
TEST_F(Inspect, AnOpenPullDownIsListed) {
    static const RESOURCE res[] = {{RT_MENU, 91, &menu}};
    ASSERT_TRUE(WinRegisterResources(res, 1));
    ULONG fcf = FCF_TITLEBAR | FCF_MENU;
    HWND client = 0;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "Recorder", "Menus", 0, 0, 91, &client);
    WinSetWindowPos(frame, HWND_TOP, 10, 10, 200, 150,
                    SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
    WinSetFocus(HWND_DESKTOP, client);
    Pump();
    // Taken while the bar is the only menu of this frame. Its handle is used later to find the bar
    // again, because a search by class could meet the pull-down first.
    const WindowList before = List();
    ASSERT_NE(before.Find("#menu"), nullptr);
    EXPECT_EQ(before.Find("#menu")->parent, H(frame));
    ASSERT_NE(before.Active(), nullptr);
    EXPECT_EQ(before.Active()->hwnd, H(frame));

    std::atomic<bool> seen{false};
    WindowList during;
    // Must be running before Pump(), which does not return until the menu closes. It looks for a
    // visible menu whose parent is the desktop, as the bar's parent is the frame. The two Esc keys
    // are sent even if the wait fails, so the menu mode still ends.
    std::thread watcher([&] {
        seen = ListUntil(during, [&](const WindowList& l) {
            for (const ListedWindow& w : l.All()) {
                if (w.cls == "#menu" && w.parent == l.All().front().hwnd && w.visible) {
                    return true;
                }
            }
            return false;
        });
        Key(VK_ESC);
        Key(VK_ESC);
    });
    // F10 goes to the bar and Down opens the pull-down, but nothing happens until Pump() handles
    // the keys.
    Key(VK_F10);
    Key(VK_DOWN);
    Pump();
    watcher.join();
    Pump();
    // `during` is filled by the watcher, so it is read only after the join.
    ASSERT_TRUE(seen);
    const ListedWindow* pulldown = nullptr;
    for (const ListedWindow& w : during.All()) {
        if (w.cls == "#menu" && w.parent == during.All().front().hwnd) {
            pulldown = &w;
        }
    }
    ASSERT_NE(pulldown, nullptr);
    // Topmost: the first child of the desktop, hanging below the bar.
    EXPECT_EQ(during.Children(during.All().front().hwnd).front(), pulldown);
    const ListedWindow* bar = during.ByHandle(before.Find("#menu")->hwnd);
    ASSERT_NE(bar, nullptr);
    // y grows upwards, so the pull-down's top edge is y + cy and must not pass the bar's lower
    // edge.
    EXPECT_LE(pulldown->y + pulldown->cy, bar->y);
    // Gone once closed.
    const WindowList after = List();
    for (const ListedWindow& w : after.All()) {
        EXPECT_FALSE(w.cls == "#menu" && w.parent == after.All().front().hwnd);
    }
}

TEST_F(Inspect, AMessageBoxIsListedActiveWithItsButtonFocused) {
    std::atomic<USHORT> r{0};
    // WinMessageBox returns only when the box is answered, so it runs on its own thread while this
    // one polls.
    std::thread other([&] {
        r = WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Some text", "Asking", 0, MB_OKCANCEL);
    });
    WindowList list;
    const bool up = ListUntil(list, [](const WindowList& l) {
        const ListedWindow* active = l.Active();
        const ListedWindow* focus = l.Focus();
        // Waits for the title and the focus together, as the box might be listed before its button
        // has the focus.
        return active && active->text == "Asking" && focus && focus->cls == "#button";
    });
    // An ASSERT here would leave the test with the thread unjoined, which ends the whole program.
    // The checks are therefore only skipped, and `up` is asserted after the join.
    if (up) {
        const ListedWindow* box = list.Active();
        EXPECT_EQ(box->parent, list.All().front().hwnd);
        EXPECT_TRUE(box->visible);
        // The focused button is inside the box.
        const ListedWindow* w = list.Focus();
        // Climbs from parent to parent until it meets the box, or ends at null when no listed
        // window has that handle.
        while (w && w->hwnd != box->hwnd) {
            w = list.ByHandle(w->parent);
        }
        EXPECT_NE(w, nullptr);
        std::vector<std::string> buttons;
        for (const ListedWindow& b : list.All()) {
            // The box's own buttons, not those of the shell's windows.
            const ListedWindow* up = &b;
            while (up && up->hwnd != box->hwnd) {
                up = list.ByHandle(up->parent);
            }
            // A window still set after the climb means that this button lies somewhere inside the
            // box.
            if (b.cls == "#button" && up) {
                buttons.push_back(b.text);
            }
        }
        EXPECT_EQ(buttons.size(), 2u);
    }
    // Esc answers the box with Cancel; without it the join would wait for ever.
    Key(VK_ESC);
    other.join();
    ASSERT_TRUE(up);
    EXPECT_EQ(r, MBID_CANCEL);
}

TEST_F(Inspect, ACheckBoxSaysWhetherItIsChecked) {
    HWND top = Make(HWND_DESKTOP, 10, 20, 200, 80, CLR_PALEGRAY);
    HWND box = WinCreateWindow(top, WC_BUTTON, "Box", WS_VISIBLE | BS_AUTOCHECKBOX, 5, 5, 90, 20,
                               top, HWND_TOP, 601, nullptr, nullptr);
    HWND push = WinCreateWindow(top, WC_BUTTON, "Ok", WS_VISIBLE | BS_PUSHBUTTON, 100, 5, 60, 20,
                                top, HWND_TOP, 1, nullptr, nullptr);
    Pump();
    // State 2 is the indeterminate one, so the field has to be a number and not just yes or no.
    for (USHORT state : {0, 1, 2}) {
        WinSendMsg(box, BM_SETCHECK, MPFROMSHORT(state), nullptr);
        const WindowList list = List();
        const ListedWindow* b = list.ByHandle(H(box));
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->fields.count("checked")) << state;
        EXPECT_EQ(b->fields.find("checked")->second.number, state);
        const ListedWindow* p = list.ByHandle(H(push));
        ASSERT_NE(p, nullptr);
        // Both are of class WC_BUTTON, so the field depends on the button's style and not on its
        // class alone.
        EXPECT_FALSE(p->fields.count("checked"));
    }
}

} // namespace
} // namespace wintest
