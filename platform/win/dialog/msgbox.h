// Inside the message box: its state and layout, shared by the box's
// behaviour (msgbox.cpp) and its drawing and text wrapping (msgbox_draw.cpp).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win/internal.h"

namespace pm::win {

struct MsgBox {
    // Layout, in client coordinates.
    std::vector<std::string> lines;
    ULONG icon = 0; // one MB_ICON* value, or 0
    POINTL iconAt{};
    LONG cxIcon = 0;
    LONG xText = 0;
    LONG yFirstBaseline = 0;
    LONG cyLine = 0;
    // Buttons, left to right.
    std::vector<HWND> buttons;
    std::vector<USHORT> ids;
    std::size_t current = 0; // the default button, which follows the focus
    USHORT escape = 0;       // the answer of Esc, 0 for none
    USHORT dismiss = MBID_CANCEL;
    HWND owner = 0; // a real owner window, or 0
    USHORT idWindow = 0;
    HWND client = 0;
    bool waiting = false; // the loop is inside WinGetMsg
    bool done = false;
    USHORT result = MBID_ERROR;
};

// Width of a text line in pels.
LONG Width(std::string_view s);
// The text broken into lines of at most maxWidth pels: at blanks, and at
// every '\n'.
std::vector<std::string> Wrap(std::string_view text, LONG maxWidth);
void PaintBox(HWND hwnd, const MsgBox& box);

} // namespace pm::win
