#pragma once
// A bounded read-ahead: blocks made by one function on a thread of their own, a few at most ahead of the thread
// that takes them, in the order they were made.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace rp {

// `Block` is movable and has Clear(), which empties it and may keep its room. The function that fills a block
// answers whether more blocks follow; it runs on the read-ahead thread only, or on the taker's thread when no
// thread was asked for or none could be had. What it throws reaches the taker after the blocks made before it,
// the block it was filling among them.
template <class Block>
class RPReadAhead {
 public:
  using Fill = std::function<bool(Block&)>;

  RPReadAhead(Fill fill, bool threaded, std::size_t ahead) : fill_(std::move(fill)), ahead_(ahead < 1 ? 1 : ahead) {
    if (!threaded) {
      return;
    }
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      // No thread to be had: the blocks are made as they are taken.
    }
  }
  ~RPReadAhead() { Stop(); }
  RPReadAhead(const RPReadAhead&) = delete;
  RPReadAhead& operator=(const RPReadAhead&) = delete;

  // The next block into `block`, whose room is kept for a later one: false when there is none.
  bool Next(Block& block) {
    if (!thread_.joinable() && !stopped_) {
      if (done_) {
        return false;
      }
      block.Clear();
      done_ = !fill_(block);
      return true;
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !ready_.empty() || done_; });
    if (ready_.empty()) {
      if (failure_) {
        std::rethrow_exception(std::exchange(failure_, nullptr));
      }
      return false;
    }
    std::swap(block, ready_.front());
    spare_.push_back(std::move(ready_.front()));
    ready_.pop_front();
    changed_.notify_all();
    return true;
  }

  // Ends the reading ahead: the thread stops at its next block, and nothing more is made.
  void Stop() {
    if (thread_.joinable()) {
      {
        std::lock_guard lock(mutex_);
        stop_ = true;
      }
      changed_.notify_all();
      thread_.join();
    }
    stopped_ = true;
    done_ = true;
  }

 private:
  void Run() {
    for (;;) {
      Block block;
      {
        std::lock_guard lock(mutex_);
        if (!spare_.empty()) {
          block = std::move(spare_.back());
          spare_.pop_back();
        }
      }
      block.Clear();
      bool more = false;
      std::exception_ptr failure;
      try {
        more = fill_(block);
      } catch (...) {
        failure = std::current_exception();
      }
      std::unique_lock lock(mutex_);
      ready_.push_back(std::move(block));
      if (!more || failure) {
        failure_ = failure;
        done_ = true;
        changed_.notify_all();
        return;
      }
      changed_.notify_all();
      changed_.wait(lock, [this] { return stop_ || ready_.size() < ahead_; });
      if (stop_) {
        return;
      }
    }
  }

  Fill fill_;
  std::size_t ahead_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Block> ready_;
  std::vector<Block> spare_;
  std::exception_ptr failure_;
  bool done_ = false;
  bool stop_ = false;
  bool stopped_ = false;  // after Stop: no more blocks, on either thread
  std::thread thread_;
};

}  // namespace rp
