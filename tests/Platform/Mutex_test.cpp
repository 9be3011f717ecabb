#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Platform/Mutex.h"

namespace Mutex_test {

namespace {

// A callback that takes the same lock again on the thread that holds it.
void AddUnderLock(CMutex& mutex, long& counter, int depth)
{
    ASSERT_TRUE(mutex.Lock());
    ++counter;
    if (depth > 0) AddUnderLock(mutex, counter, depth - 1);
    mutex.Unlock();
}

} // namespace

TEST(Mutex, OwningThreadMayLockAgainAndOthersAreExcluded)
{
    CMutex mutex("DsMutex");
    long counter = 0; // plain integer: only the lock keeps the sum exact
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 5000; ++i) AddUnderLock(mutex, counter, 2);
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(counter, 4 * 5000 * 3);
}

TEST(Mutex, DestroyedLockRefusesUntilCreatedAgain)
{
    CMutex mutex("TermMutex");
    mutex.Destroy();
    EXPECT_FALSE(mutex.Lock());
    mutex.Unlock();
    mutex.Destroy();
    EXPECT_EQ(mutex.Create("TermMutex"), &mutex);
    EXPECT_TRUE(mutex.Lock());
    mutex.Unlock();
}

}  // namespace Mutex_test
