// Reading a window's property of 32-bit items (atoms, windows, cardinals),
// as the window manager's hints are kept. Plain Xlib, for the host's X11
// files only.
#pragma once

#include <X11/Xlib.h>

#include <vector>

namespace pm::host {

// The property's items, as Xlib hands them out (longs), at most `most`;
// empty when the window has no such property, of another type or format.
std::vector<unsigned long> PropertyItems(Display* d, ::Window w, Atom property, Atom type,
                                         long most = 4096);

} // namespace pm::host
