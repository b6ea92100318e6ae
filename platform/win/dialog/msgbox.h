// Inside the message box: its state and the look of its body, shared by the
// box's behaviour (msgbox.cpp) and its drawing (msgbox_draw.cpp).
#pragma once

#include <vector>

#include "platform/win/internal.h"

namespace pm::win {

struct MsgBox {
    // The body: the icon, drawn by the box; the text is a static item.
    ULONG icon = 0; // one MB_ICON* value, or 0
    POINTL iconAt{};
    LONG cxIcon = 0;
    // The answers, in the order of the buttons.
    std::vector<USHORT> ids;
    std::size_t current = 0; // the default button
    USHORT escape = 0;       // the answer of Esc, 0 for none
    USHORT dismiss = MBID_CANCEL;
    HWND owner = 0; // a real owner window, or 0
    USHORT idWindow = 0;
    bool movable = false;
};

// Paints the body's background and icon.
void PaintBox(HWND hwnd, const MsgBox& box);

} // namespace pm::win
