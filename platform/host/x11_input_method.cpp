// No X input method in the process. The SDL host takes a key's character
// from the key event itself and never starts text input, so an input method
// would go unused; yet SDL opens one for the display at its start, and
// libX11's own method then reads and parses the locale's whole Compose table
// (half a megabyte for a UTF-8 locale, about 10 ms of the start). Defined in
// the program, this XOpenIM is the one the libraries bind to; without a
// method SDL looks keys up with XLookupString, as it does when none is
// running.
#include <X11/Xlib.h>
#include <X11/Xresource.h>

extern "C" __attribute__((visibility("default"))) XIM XOpenIM(Display*, XrmDatabase, char*, char*) {
    return nullptr;
}
