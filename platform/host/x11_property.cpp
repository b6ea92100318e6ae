/*
 * Reads a property in one request and copies its items into a vector, so that callers have no Xlib
 * memory to free.
 */
#include "platform/host/x11_property.h"

namespace pm::host {

std::vector<unsigned long> PropertyItems(Display* d, ::Window w, Atom property, Atom type,
                                         long most) {
    std::vector<unsigned long> out;
    Atom got = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, property, 0, most, False, type, &got, &format, &count, &after,
                           &data) == Success &&
        data) {
        // Format 32 means an array of longs, even where a long has 64 bits. Data may be set on a
        // mismatch too, so it is freed either way.
        if (got == type && format == 32) {
            const auto* items = reinterpret_cast<const unsigned long*>(data);
            out.assign(items, items + count);
        }
        XFree(data);
    }
    return out;
}

} // namespace pm::host
