/*
 * Xlib would exit by itself if an I/O error handler returned, so this one leaves through _exit,
 * which runs no exit handlers.
 */
#include "platform/host/x11_lost.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include "platform/base/printline.h"

namespace pm::host {

namespace {

int LostDisplay(Display*) {
    PrintLine("the X display went away");
    _exit(1);
}

} // namespace

void EndWhenXDisplayGoes() {
    XSetIOErrorHandler(LostDisplay);
}

} // namespace pm::host
