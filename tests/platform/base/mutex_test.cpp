// The lock order of the platform's mutexes: a lock against it ends the
// process with both names; what keeps to it, or cannot deadlock, goes on.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <shared_mutex>
#include <thread>

#include "platform/base/mutex.h"

namespace {

using pm::LockRank;

class LockOrder : public ::testing::Test {
  protected:
    void SetUp() override {
#if !PM_LOCK_ORDER
        GTEST_SKIP() << "built without PM_LOCK_ORDER: the mutexes are the standard ones";
#endif
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
    pm::Mutex<LockRank::WindowSystem> windows;
    pm::Mutex<LockRank::PresentationSpace> spaceA, spaceB;
    pm::SharedMutex<LockRank::Handles> handles;
    pm::Mutex<LockRank::Kernel> kernel;
};

TEST_F(LockOrder, ALockAgainstTheOrderAbortsNamingBoth) {
    const struct {
        const char* what;
        std::function<void()> lock;
        const char* message;
    } cases[] = {
        {"inner then outer",
         [&] {
             std::lock_guard k(kernel);
             std::lock_guard w(windows);
         },
         "taking WindowSystem while holding Kernel"},
        {"a shared lock too",
         [&] {
             std::lock_guard k(kernel);
             std::shared_lock h(handles);
         },
         "taking Handles while holding Kernel"},
        {"two of one rank, one after the other",
         [&] {
             std::lock_guard a(spaceA);
             std::lock_guard b(spaceB);
         },
         "taking PresentationSpace while holding PresentationSpace"},
        {"the same one again",
         [&] {
             std::lock_guard w(windows);
             windows.lock();
         },
         "taking again WindowSystem"},
    };
    for (const auto& c : cases) {
        EXPECT_DEATH(c.lock(), c.message) << c.what;
    }
}

TEST_F(LockOrder, WhatKeepsToTheOrderGoesOn) {
    {
        std::lock_guard w(windows);
        std::scoped_lock both(spaceA, spaceB); // std::lock only tries the second
        std::shared_lock h(handles);
        std::lock_guard k(kernel);
    }
    // Let go out of order, then taken again in order.
    std::unique_lock w(windows);
    std::unique_lock k(kernel);
    w.unlock();
    k.unlock();
    std::lock_guard again(windows);
    // A try_lock cannot deadlock: it is not held against the order.
    std::thread([&] {
        std::lock_guard inner(kernel);
        EXPECT_TRUE(spaceA.try_lock());
        spaceA.unlock();
    }).join();
    // What one thread holds does not bind another.
    std::thread([&] { std::lock_guard k2(kernel); }).join();
}

TEST_F(LockOrder, AWaitLetsGoWhileItWaits) {
    pm::CondVar cv;
    bool ready = false;
    std::thread other([&] {
        std::lock_guard guard(windows);
        ready = true;
        cv.notify_all();
    });
    {
        std::unique_lock lock(windows);
        cv.wait(lock, [&] { return ready; });
    }
    other.join();
    std::lock_guard k(kernel);
}

} // namespace
