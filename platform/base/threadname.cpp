/*
 * Gives threads their system names, cutting long ones to fit; the other overloads end in the
 * pthread_t one.
 */
#include "platform/base/threadname.h"

#include <cstring>
#include <pthread.h>

namespace pm {

namespace {

constexpr std::size_t kMaxName = 15; // the kernel's limit, without the terminator

} // namespace

void NameThread(pthread_t thread, const char* name) {
    // Zero-filled, because strncpy adds no terminator when it copies 15 characters.
    char cut[kMaxName + 1] = {};
    std::strncpy(cut, name, kMaxName);
    pthread_setname_np(thread, cut);
}

void NameThisThread(const char* name) {
    NameThread(pthread_self(), name);
}

void NameThread(std::thread& thread, const char* name) {
    if (thread.joinable()) {
        NameThread(thread.native_handle(), name);
    }
}

} // namespace pm
