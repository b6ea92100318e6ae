/* Counts a program's XSync calls, loaded with LD_PRELOAD: once a second a
 * line "xsync: N/s" on standard error. For a peer program that ends each
 * frame with one XSync, that is its frame rate. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <stdio.h>
#include <time.h>

static double Now(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

int XSync(Display* display, Bool discard) {
    static int (*real)(Display*, Bool);
    static long count;
    static double since;
    if (!real) {
        real = (int (*)(Display*, Bool))dlsym(RTLD_NEXT, "XSync");
        since = Now();
    }
    count++;
    const double now = Now();
    if (now - since >= 1.0) {
        fprintf(stderr, "xsync: %.1f/s\n", count / (now - since));
        count = 0;
        since = now;
    }
    return real(display, discard);
}
