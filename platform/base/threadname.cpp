#include "platform/base/threadname.h"

#include <cstring>
#include <pthread.h>

namespace pm {

namespace {

constexpr std::size_t kMaxName = 15; // the kernel's limit, without the terminator

void Name(pthread_t thread, const char* name) {
    char cut[kMaxName + 1] = {};
    std::strncpy(cut, name, kMaxName);
    pthread_setname_np(thread, cut);
}

} // namespace

void NameThisThread(const char* name) {
    Name(pthread_self(), name);
}

void NameThread(std::thread& thread, const char* name) {
    if (thread.joinable()) {
        Name(thread.native_handle(), name);
    }
}

} // namespace pm
