// Names of threads as top -H, ps -L and debuggers show them. The kernel
// allows 15 characters; a longer name is cut. Naming is a courtesy to the
// person looking: a failure is ignored.
#pragma once

#include <pthread.h>
#include <thread>

namespace pm {

// Names the calling thread.
void NameThisThread(const char* name);
// Names a thread that has been started and not yet joined.
void NameThread(std::thread& thread, const char* name);
// Names a running thread by its system handle.
void NameThread(pthread_t thread, const char* name);

} // namespace pm
