#pragma once
// A guard for a call that may never return (a loop that does not end): while
// it is alive, a thread waits for its end; should the call not have returned
// within a generous bound, the guard names the call and ends the test
// program with a failure, so that the fault shows as a failed test instead of
// a run that hangs. It measures nothing: a call that returns ends the wait at
// once.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace tv::test {

class Watchdog {
  public:
    explicit Watchdog(std::string what, std::chrono::seconds bound = std::chrono::seconds(120))
        : what_(std::move(what)), thread_([this, bound] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (ended_.wait_for(lock, bound, [this] { return done_; })) return;
              std::fprintf(stderr, "FAILED: %s did not return within %lld s\n", what_.c_str(),
                           static_cast<long long>(bound.count()));
              std::fflush(stderr);
              std::_Exit(1);
          }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        ended_.notify_one();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

  private:
    std::string what_;
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread thread_;  // last: it starts once the members above are made
};

}  // namespace tv::test
