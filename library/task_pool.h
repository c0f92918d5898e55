#pragma once
// Worker threads for a calculation that splits into independent tasks (the
// derivative columns of an inversion, the blocks of its normal equations).
//
// A batch numbers its tasks 0..count-1 and hands them out in rising order as
// threads come free; the calling thread waits for the task it needs next
// (wait_for) and so takes the results in order while later tasks still run.
// Each task is told the slot of the thread that runs it (0..threads()-1), so
// that it can work on that thread's own data; two tasks of one slot never run
// at once. A task must give the same result whichever thread runs it and in
// whatever order the others finish: it reads only what the batch's caller
// set up before begin() and writes only its own results.
//
// With one thread (threads <= 1, or no thread could be started) there are no
// workers: wait_for runs the tasks up to the one asked for on the calling
// thread, in order, so one thread computes exactly what many do.
//
// stop() skips the tasks not yet begun; those running see stopping() and may
// end early. finish() waits until no task runs and ends the batch. Tasks do
// not throw (a task catches what it must report).

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tv {

class TaskPool {
  public:
    using Task = std::function<void(int task, int slot)>;

    // Starts `threads` worker threads when threads is 2 or more (fewer when
    // the system refuses some; with none the calling thread does the work).
    explicit TaskPool(int threads);
    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    // The threads tasks run on: the workers, or 1 (the calling thread).
    int threads() const;

    // Begins a batch of count tasks (the previous batch must be finished).
    void begin(int count, Task task);
    // Waits until task has ended; false when it was skipped after stop().
    bool wait_for(int task);
    // Skips the tasks not yet begun.
    void stop();
    // Whether stop() was called in this batch (for a running task to end early).
    bool stopping() const { return stop_.load(std::memory_order_relaxed); }
    // Waits until no task of the batch runs any more and ends the batch.
    void finish();
    // begin, then finish: every task run.
    void run(int count, Task task);

    // The machine's hardware threads (at least 1).
    static int machine_threads();

  private:
    void work(int slot);
    void run_inline(int upto);

    std::vector<std::thread> workers_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;   // workers wait here for tasks
    std::condition_variable ended_;  // the caller waits here for a task's end
    Task task_;
    int count_ = 0;
    int next_ = 0;     // the next task to hand out
    int running_ = 0;  // tasks begun and not ended
    std::vector<char> done_;
    std::atomic<bool> stop_{false};
    bool shutdown_ = false;
};

}  // namespace tv
