#pragma once
// Jobs done beside the caller by a few threads of their own, taken back in the order they were handed in: a
// writer makes the bytes of later rows while the caller writes those of earlier ones. The threads start with the
// first job; where none can be had, each job is done as it is handed in. A job that throws passes its exception to
// the caller that takes it.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace rp::runtime {

template <class Job>
class OrderedWork {
 public:
  // `work` is done on each job, on one of at most `threads` threads.
  OrderedWork(int threads, std::function<void(Job&)> work) : threads_(threads), work_(std::move(work)) {}
  OrderedWork(const OrderedWork&) = delete;
  OrderedWork& operator=(const OrderedWork&) = delete;
  // Waits for the jobs being done; those not begun are dropped.
  ~OrderedWork() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : running_) thread.join();
  }

  // Hands in a job after those handed in before it.
  void Hand(Job job) {
    auto slot = std::make_unique<Slot>(std::move(job));
    if (running_.empty() && !inline_) Start();
    if (inline_) {
      Run(*slot);
      slot->state = State::Done;
    }
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(slot));
    }
    changed_.notify_all();
  }

  // The jobs handed in and not yet taken.
  std::size_t Pending() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
  }
  // Whether the oldest job not taken is done.
  bool OldestDone() const {
    std::lock_guard lock(mutex_);
    return !jobs_.empty() && jobs_.front()->state == State::Done;
  }
  // The oldest job not taken, once it is done; only while one is pending. Rethrows what its work threw.
  Job TakeOldest() {
    std::unique_ptr<Slot> slot;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return jobs_.front()->state == State::Done; });
      slot = std::move(jobs_.front());
      jobs_.pop_front();
    }
    if (slot->failure) std::rethrow_exception(slot->failure);
    return std::move(slot->job);
  }

 private:
  enum class State { Waiting, Working, Done };
  struct Slot {
    explicit Slot(Job given) : job(std::move(given)) {}
    Job job;
    State state = State::Waiting;
    std::exception_ptr failure;
  };

  void Start() {
    try {
      for (int i = 0; i < threads_; ++i) running_.emplace_back([this] { Serve(); });
    } catch (const std::system_error&) {
      // Fewer threads, or none to be had: then the jobs are done as they come.
    }
    inline_ = running_.empty();
  }

  void Run(Slot& slot) {
    try {
      work_(slot.job);
    } catch (...) {
      slot.failure = std::current_exception();
    }
  }

  // A thread's loop: the oldest job that waits, until the work is stopped.
  void Serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
      Slot* next = nullptr;
      changed_.wait(lock, [&] {
        if (stopping_) return true;
        for (const std::unique_ptr<Slot>& slot : jobs_) {
          if (slot->state == State::Waiting) {
            next = slot.get();
            return true;
          }
        }
        return stopping_;
      });
      if (next == nullptr) return;
      next->state = State::Working;
      lock.unlock();
      Run(*next);
      lock.lock();
      next->state = State::Done;
      changed_.notify_all();
    }
  }

  const int threads_;
  std::function<void(Job&)> work_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::unique_ptr<Slot>> jobs_;
  std::vector<std::thread> running_;
  bool inline_ = false;
  bool stopping_ = false;
};

}  // namespace rp::runtime
