// The X11 desktop's scale for a window whose PM_SCALE is unset: GDK_SCALE,
// else Xft.dpi in the resources.
#include <gtest/gtest.h>

#include "platform/host/desktop_scale.h"

namespace pm::host {
namespace {

TEST(DesktopScale, GdkScaleThenXftDpi) {
    const struct {
        const char* gdk;
        const char* resources;
        int scale;
    } cases[] = {
        {nullptr, "", 1},
        {"2", "", 2},
        {"2", "Xft.dpi:\t96\n", 2},    // GDK_SCALE wins
        {"", "Xft.dpi:\t192\n", 2},    // empty counts as unset
        {"1.5", "Xft.dpi:\t288\n", 3}, // not whole: the resources say
        {"0", "", 1},                  // out of range
        {"9", "", 1},
        {nullptr, "Xft.dpi:\t191\n", 1},
        {nullptr, "Xft.dpi:\t192.5\n", 2}, // a fraction is allowed
        {nullptr, "Xcursor.size:\t48\nXft.dpi:  384\nXft.hinting:\t1\n", 4},
        {nullptr, "Xft.dpi:\t4000\n", 8}, // at most 8
        {nullptr, "Xft.dpi:\tmany\n", 1},
        {nullptr, "Xft.dpis:\t192\nXft.dpi", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DesktopScale(c.gdk, c.resources), c.scale)
            << (c.gdk ? c.gdk : "(unset)") << " / " << c.resources;
    }
}

} // namespace
} // namespace pm::host
