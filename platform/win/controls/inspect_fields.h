// The fields that the window list (platform/win/inspect.h) adds for the
// controls, installed with the standard classes; each reads its control's
// state under the window-system lock:
//   check boxes and radio buttons  `checked`: 0, 1, or 2 (indeterminate)
//   list boxes                     `items`: the texts, in order; `selected`
//                                  and `top`: the selected and the top item's
//                                  index, -1 for none
//   scroll bars                    `pos`, `min`, `max`
#pragma once

#include "platform/win/inspect.h"
#include "platform/win/system.h"

namespace pm::win {

void InspectButton(const Window& w, JsonLine& line);    // button.cpp
void InspectListBox(const Window& w, JsonLine& line);   // listbox.cpp
void InspectScrollBar(const Window& w, JsonLine& line); // scrollbar.cpp

} // namespace pm::win
