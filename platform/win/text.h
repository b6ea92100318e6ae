// Inside the window manager: the text layout of WinDrawText, shared by the
// controls that show more than one line (static texts with DT_WORDBREAK and
// the message box).
#pragma once

#include <string_view>

#include "platform/win/controls.h"

namespace pm::win {

// One line of text as WinDrawText lays it out in cx pels.
struct TextLine {
    std::size_t cchShown = 0; // the characters drawn
    std::size_t cchUsed = 0;  // those and the blanks and line break after them
    LONG cxWidth = 0;         // pels of the characters drawn
};
TextLine LayOutLine(std::string_view text, LONG cx, ULONG flCmd);

// The distance between the baselines of two lines of the system font.
LONG LineHeight();

struct TextExtent {
    LONG cLines = 0;
    LONG cxWidest = 0;
};
// How text breaks into lines of at most cx pels (DT_WORDBREAK implied).
TextExtent MeasureText(std::string_view text, LONG cx, ULONG flCmd);

// Draws the lines of text from the top of r down (DT_WORDBREAK implied; the
// vertical flags place the block as a whole).
void DrawTextLines(HPS hps, std::string_view text, const RECTL& r, LONG clrFore, ULONG flCmd);

} // namespace pm::win
