/*
 * Hands out the numbered tasks of one batch to worker threads, or runs them on the calling thread
 * when there are no workers. The calling thread calls begin, may call wait_for, and closes the
 * batch with finish; workers sleep on wake_ and report each end through ended_. With workers, the
 * counters and done_ are guarded by mutex_, which is released while a task runs.
 */
#include "library/task_pool.h"

#include <system_error>
#include <utility>

namespace tv {

TaskPool::TaskPool(int threads) {
    if (threads < 2) return;
    workers_.reserve(static_cast<std::size_t>(threads));
    // Threads start in the body, when the mutex and conditions they use are already constructed.
    for (int slot = 0; slot < threads; ++slot) {
        try {
            workers_.emplace_back(&TaskPool::work, this, slot);
        } catch (const std::system_error&) {
            break;  // the threads started so far do the work
        }
    }
}

TaskPool::~TaskPool() {
    stop();
    // Ends any open batch before the workers are told to leave; after stop, unstarted tasks are
    // skipped.
    finish();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock so that a worker between its test and its sleep cannot miss the
        // wake-up.
        shutdown_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

int TaskPool::threads() const {
    return workers_.empty() ? 1 : static_cast<int>(workers_.size());
}

int TaskPool::machine_threads() {
    const unsigned n = std::thread::hardware_concurrency();
    return n >= 1 ? static_cast<int>(n) : 1;
}

void TaskPool::begin(int count, Task task) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        task_ = std::move(task);
        count_ = count > 0 ? count : 0;
        next_ = 0;
        running_ = 0;
        done_.assign(static_cast<std::size_t>(count_), 0);
        stop_.store(false, std::memory_order_relaxed);
    }
    wake_.notify_all();
}

void TaskPool::work(int slot) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] {
            return shutdown_ || (next_ < count_ && !stop_.load(std::memory_order_relaxed));
        });
        if (shutdown_) return;
        const int task = next_++;
        ++running_;
        lock.unlock();
        // Reading task_ without the lock relies on begin not being called until finish has seen
        // running_ reach 0.
        task_(task, slot);
        lock.lock();
        done_[static_cast<std::size_t>(task)] = 1;
        --running_;
        ended_.notify_all();
    }
}

void TaskPool::run_inline(int upto) {
    while (next_ <= upto && next_ < count_ && !stop_.load(std::memory_order_relaxed)) {
        const int task = next_++;
        task_(task, 0);
        done_[static_cast<std::size_t>(task)] = 1;
    }
}

bool TaskPool::wait_for(int task) {
    if (task < 0 || task >= count_) return false;
    if (workers_.empty()) {
        // Tasks before the requested one run first; one already run is not repeated.
        run_inline(task);
        return done_[static_cast<std::size_t>(task)] != 0;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    // After a stop, a task already handed out is still awaited; only one not yet handed out gives
    // up the wait.
    ended_.wait(lock, [&] {
        return done_[static_cast<std::size_t>(task)] != 0 ||
               (stop_.load(std::memory_order_relaxed) && task >= next_);
    });
    return done_[static_cast<std::size_t>(task)] != 0;
}

void TaskPool::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_.store(true, std::memory_order_relaxed);
    }
    ended_.notify_all();
}

void TaskPool::finish() {
    if (workers_.empty()) {
        run_inline(count_ - 1);
    } else {
        std::unique_lock<std::mutex> lock(mutex_);
        ended_.wait(lock, [this] {
            return running_ == 0 && (next_ >= count_ || stop_.load(std::memory_order_relaxed));
        });
    }
    std::lock_guard<std::mutex> lock(mutex_);
    count_ = 0;
    next_ = 0;
    done_.clear();
    task_ = nullptr;
}

void TaskPool::run(int count, Task task) {
    begin(count, std::move(task));
    finish();
}

}  // namespace tv
