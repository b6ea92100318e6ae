// Icons from the program's resources.
#include "platform/win/frame.h"
#include "platform/win/resources.h"

#include <cstring>

namespace pm::win {

void DrawIcon(HPS hps, ULONG idIcon, POINTL at) {
    const auto* icon = static_cast<const ICONDATA*>(FindResource(RT_POINTER, idIcon));
    if (!icon || !icon->apszRows || !icon->pszKeys || !icon->alColors) {
        return;
    }
    for (USHORT row = 0; row < icon->cy; ++row) {
        const char* line = icon->apszRows[row];
        if (!line) {
            continue;
        }
        // Rows are stored from the top while y grows upwards: with cy 32 and at.y 100, row 0 fills
        // y 131 and row 31 fills y 100.
        const LONG y = at.y + icon->cy - 1 - row;
        // Runs of one key become one fill.
        for (USHORT x = 0; x < icon->cx && line[x];) {
            USHORT end = x + 1;
            while (end < icon->cx && line[end] == line[x]) {
                ++end;
            }
            // A key that pszKeys lacks draws nothing, so those pels keep what was there. Otherwise
            // its position picks the colour: with keys "ab", b takes alColors[1].
            if (const char* k = std::strchr(icon->pszKeys, line[x]); k && line[x]) {
                RECTL r{at.x + x, y, at.x + end, y + 1};
                WinFillRect(hps, &r, icon->alColors[k - icon->pszKeys]);
            }
            x = end;
        }
    }
}

} // namespace pm::win
