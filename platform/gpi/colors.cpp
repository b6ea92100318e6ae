/*
 * Turns colour indexes into RGB values and holds the system colours that can change at run time.
 * ResolveColor first redirects the indexes that follow another colour, then reads either the
 * constant logical table or the live system table. The live table is filled from the compile-time
 * defaults on first use. Its entries are separate relaxed atomics, so readers need no lock, but
 * several entries read during a change may mix old and new.
 */
#include "platform/gpi/colors.h"

#include <array>
#include <atomic>

#include "platform/gpi/gpi.h"

namespace pm::gpi {

namespace {

// Both ends count: -6 - (-34) + 1 = 29 entries.
constexpr int SYSCLR_COUNT = SYSCLR_LAST - SYSCLR_FIRST + 1;

// Our defaults: black text on white windows, grey three-dimensional controls,
// blue highlights and title bars, a calm blue-grey desktop.
constexpr std::array<std::uint32_t, SYSCLR_COUNT> DEFAULT_SYSTEM_COLORS = [] {
    std::array<std::uint32_t, SYSCLR_COUNT> a{};
    // The lowest index takes slot 0: SYSCLR_HELPTEXT (-34) goes to 0, SYSCLR_SHADOW (-6) to 28. An
    // index outside the range would stop the build, as this runs in a constant expression.
    auto set = [&a](LONG index, std::uint32_t rgb) { a[index - SYSCLR_FIRST] = rgb; };
    set(SYSCLR_SHADOW, 0x808080);
    set(SYSCLR_DIALOGBACKGROUND, 0xCCCCCC);
    set(SYSCLR_BUTTONLIGHT, 0xFFFFFF);
    set(SYSCLR_BUTTONMIDDLE, 0xCCCCCC);
    set(SYSCLR_BUTTONDARK, 0x808080);
    set(SYSCLR_BUTTONDEFAULT, 0x000000);
    set(SYSCLR_TITLEBOTTOM, 0x808080);
    set(SYSCLR_MENUHILITE, 0xFFFFFF);
    set(SYSCLR_MENUHILITEBGND, 0x3465A4);
    set(SYSCLR_ICONTEXT, 0xFFFFFF);
    set(SYSCLR_HILITEFOREGROUND, 0xFFFFFF);
    set(SYSCLR_HILITEBACKGROUND, 0x3465A4);
    set(SYSCLR_INACTIVETITLETEXT, 0x505050);
    set(SYSCLR_ACTIVETITLETEXT, 0xFFFFFF);
    set(SYSCLR_INACTIVEBORDER, 0xCCCCCC);
    set(SYSCLR_ACTIVEBORDER, 0xB8C8D8);
    set(SYSCLR_INACTIVETITLE, 0xBFBFBF);
    set(SYSCLR_ACTIVETITLE, 0x204A87);
    set(SYSCLR_BACKGROUND, 0x3A6EA5);
    set(SYSCLR_WINDOW, 0xFFFFFF);
    set(SYSCLR_WINDOWTEXT, 0x000000);
    set(SYSCLR_WINDOWFRAME, 0x000000);
    set(SYSCLR_MENU, 0xDDDDDD);
    set(SYSCLR_MENUTEXT, 0x000000);
    set(SYSCLR_TITLETEXT, 0xFFFFFF);
    set(SYSCLR_SCROLLBAR, 0xE0E0E0);
    set(SYSCLR_APPWORKSPACE, 0xD8D8D0);
    set(SYSCLR_HELPBACKGROUND, 0xFFFFE0);
    set(SYSCLR_HELPTEXT, 0x000080);
    return a;
}();

// Index CLR_WHITE (-2) .. CLR_PALEGRAY (15); 0 and 7 are placeholders for the
// system colours they follow.
constexpr std::array<std::uint32_t, 18> LOGICAL_COLORS = {
    0xFFFFFF, 0x000000, 0xFFFFFF, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF, 0xFFFF00,
    0x000000, 0x808080, 0x000080, 0x800000, 0x800080, 0x008000, 0x008080, 0x808000, 0xCCCCCC,
};

struct SystemColors {
    std::array<std::atomic<std::uint32_t>, SYSCLR_COUNT> entries;
    SystemColors() {
        for (int i = 0; i < SYSCLR_COUNT; ++i) {
            entries[i].store(DEFAULT_SYSTEM_COLORS[i], std::memory_order_relaxed);
        }
    }
};

// Initialisation of a local static is thread-safe, so every caller finds the table filled although
// the constructor's stores are relaxed.
std::array<std::atomic<std::uint32_t>, SYSCLR_COUNT>& SystemTable() {
    static SystemColors table;
    return table.entries;
}

bool IsSystemColor(LONG index) {
    return index >= SYSCLR_FIRST && index <= SYSCLR_LAST;
}

} // namespace

bool SetSystemColor(LONG index, ULONG rgb) {
    if (!IsSystemColor(index)) {
        return false;
    }
    // Dropping the top byte also keeps QuerySystemColor's results non-negative, so -1 can only
    // mean a bad index.
    SystemTable()[index - SYSCLR_FIRST].store(rgb & 0x00FFFFFFu, std::memory_order_relaxed);
    return true;
}

LONG QuerySystemColor(LONG index) {
    if (!IsSystemColor(index)) {
        return -1;
    }
    return static_cast<LONG>(SystemTable()[index - SYSCLR_FIRST].load(std::memory_order_relaxed));
}

void ResetSystemColors() {
    for (int i = 0; i < SYSCLR_COUNT; ++i) {
        SystemTable()[i].store(DEFAULT_SYSTEM_COLORS[i], std::memory_order_relaxed);
    }
}

// One range test is enough because the system colours (-34 to -6), CLR_FALSE, CLR_TRUE,
// CLR_DEFAULT and the logical colours (-2 to 15) follow each other without a gap. It must accept
// the same indexes as ResolveColor.
bool IsColorIndex(LONG index) {
    return index >= SYSCLR_FIRST && index <= CLR_PALEGRAY;
}

bool ResolveColor(LONG index, ColorRole role, std::uint32_t& rgb) {
    // The redirections must run in this order: CLR_DEFAULT as a background becomes CLR_BACKGROUND,
    // then SYSCLR_WINDOW, and is read from the live table below.
    if (index == CLR_DEFAULT) {
        index = role == ColorRole::Foreground ? CLR_NEUTRAL : CLR_BACKGROUND;
    }
    if (index == CLR_BACKGROUND) {
        index = SYSCLR_WINDOW;
    } else if (index == CLR_NEUTRAL) {
        index = SYSCLR_WINDOWTEXT;
    }
    // Indexes 0 and 7 have been redirected by now, so their placeholders are not read.
    // CLR_PALEGRAY (15) reads slot 17, 0xCCCCCC.
    if (index >= CLR_WHITE && index <= CLR_PALEGRAY) {
        rgb = LOGICAL_COLORS[index - CLR_WHITE];
        return true;
    }
    if (index == CLR_TRUE) {
        rgb = 0xFFFFFF;
        return true;
    }
    if (index == CLR_FALSE) {
        rgb = 0x000000;
        return true;
    }
    if (IsSystemColor(index)) {
        rgb = SystemTable()[index - SYSCLR_FIRST].load(std::memory_order_relaxed);
        return true;
    }
    // rgb is left unwritten here, so callers must test the result first.
    return false;
}

} // namespace pm::gpi
