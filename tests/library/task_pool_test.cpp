// The worker threads of a calculation split into tasks: every task once, in
// the order asked for, one at a time per slot; stop skips what has not begun
// and running tasks see it; one thread does the work on the calling thread.
#include "library/task_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(TaskPool, EveryTaskRunsOnceAndIsWaitedForInOrder) {
    for (int threads : {1, 2, 5}) {
        tv::TaskPool pool(threads);
        ASSERT_GE(pool.threads(), 1);
        ASSERT_LE(pool.threads(), threads);
        const int count = 300;
        std::vector<int> value(count, 0);
        std::vector<std::atomic<int>> runs(count);
        std::vector<std::atomic<bool>> busy(static_cast<std::size_t>(pool.threads()));
        std::atomic<bool> overlap{false};
        std::atomic<bool> bad_slot{false};
        pool.begin(count, [&](int task, int slot) {
            if (slot < 0 || slot >= pool.threads()) {
                bad_slot = true;
                return;
            }
            if (busy[slot].exchange(true)) overlap = true;
            value[task] = 3 * task + 1;
            ++runs[task];
            busy[slot] = false;
        });
        for (int t = 0; t < count; ++t) {
            ASSERT_TRUE(pool.wait_for(t)) << threads << " " << t;
            // What the task wrote is there once it has been waited for.
            ASSERT_EQ(value[t], 3 * t + 1) << threads << " " << t;
        }
        pool.finish();
        for (int t = 0; t < count; ++t) EXPECT_EQ(runs[t], 1) << threads << " " << t;
        EXPECT_FALSE(overlap) << threads;
        EXPECT_FALSE(bad_slot) << threads;

        // The pool serves a second batch.
        std::atomic<int> sum{0};
        pool.run(50, [&](int task, int) { sum += task; });
        EXPECT_EQ(sum, 49 * 50 / 2) << threads;
    }
}

TEST(TaskPool, StopSkipsTheTasksNotBegunAndRunningOnesSeeIt) {
    for (int threads : {1, 2, 4}) {
        tv::TaskPool pool(threads);
        const int count = 100;
        std::vector<std::atomic<int>> ran(count);
        pool.begin(count, [&](int task, int) {
            // Past the first six a task holds its thread until the stop: a
            // task begun after the stop would hold it for ever.
            if (task > 5) {
                while (!pool.stopping()) std::this_thread::yield();
            }
            ++ran[task];
        });
        for (int t = 0; t <= 5; ++t) ASSERT_TRUE(pool.wait_for(t)) << threads;
        pool.stop();
        pool.finish();
        int begun = 0;
        for (int t = 0; t < count; ++t) {
            EXPECT_LE(ran[t], 1) << threads << " " << t;
            if (ran[t] == 1) {
                ++begun;
            } else {
                EXPECT_GT(t, 5) << threads;
            }
        }
        // At most one task per thread was running besides the six waited for.
        EXPECT_GE(begun, 6) << threads;
        EXPECT_LE(begun, 6 + pool.threads()) << threads;
        if (threads == 1) {
            EXPECT_EQ(begun, 6);
        }
        // A stopped batch is over: the next one runs in full.
        std::atomic<int> n{0};
        pool.run(10, [&](int, int) { ++n; });
        EXPECT_EQ(n, 10) << threads;
    }
}

TEST(TaskPool, OneThreadRunsTheTasksOnTheCallingThreadAsTheyAreWaitedFor) {
    tv::TaskPool pool(1);
    EXPECT_EQ(pool.threads(), 1);
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<int> order;
    bool elsewhere = false;
    pool.begin(8, [&](int task, int slot) {
        order.push_back(task);
        if (std::this_thread::get_id() != caller || slot != 0) elsewhere = true;
    });
    EXPECT_TRUE(order.empty());
    ASSERT_TRUE(pool.wait_for(2));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    ASSERT_TRUE(pool.wait_for(1));
    EXPECT_EQ(order.size(), 3u);
    pool.finish();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_FALSE(elsewhere);
    EXPECT_FALSE(pool.wait_for(0));  // no batch
}

}  // namespace
