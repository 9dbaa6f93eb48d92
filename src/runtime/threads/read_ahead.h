// Reading ahead: a thread makes the next blocks of a long run of them while the caller takes the earlier ones, so
// that the two threads' work overlaps, a few blocks at most ahead of the caller and in the order they were made.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace rp::runtime {

// The size of a cache line. The fields that a reader thread uses for every row and those that the caller writes
// for every row it takes are kept on lines of their own (alignas): a line that both threads use travels between
// their caches at every write, a wait of some hundred nanoseconds each time the two run on processors that share
// no cache.
inline constexpr std::size_t kCacheLineBytes = 64;

// Drops the lines of the `bytes` at `data` from every processor's cache where the processor can, writing back
// those changed; what memory holds is the same. The caller calls it on a block's room once it has read the block
// and before it gives the room back: the reader thread that fills the room again then takes its lines from memory
// rather than from the caller's cache, which on a processor that shares no cache with the reader's would stall
// every store the reader makes behind those into the room. A block read on the caller's own thread stays.
void LeaveCaches(const void* data, std::size_t bytes);

// The blocks of one run, read ahead on a thread of their own once the first `blocksBeforeThread` are taken, so
// that a short run takes no thread. A Block says whether it `Ends()` its run (the last one, or one that ends in a
// failure after what was read before it): the function that reads a block never throws, it puts a failure in
// the block. A block's Buffers are given back once it is taken and reused for a later block, so that a long run
// reads into the same few buffers.
template <class Block, class Buffers>
class ReadAhead {
 public:
  // `blocksAhead` blocks at most wait for the caller; the reader waits while they do. Without `threads` every
  // block is read by the caller.
  ReadAhead(std::size_t blocksAhead, int blocksBeforeThread, bool threads)
      : blocksAhead_(blocksAhead < 1 ? 1 : blocksAhead), blocksBeforeThread_(blocksBeforeThread), threads_(threads) {}
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;
  ~ReadAhead() { Pause(); }

  // Whether a block of the run has been asked for.
  bool Begun() const { return blocksRead_ > 0; }

  // Whether a reader thread makes the blocks: only then is a block read on another processor than the caller's.
  bool Threaded() const { return thread_.joinable(); }

  // The next block: one read ahead, else one that `read` reads here (the first few of a run, and all of them
  // where no thread is to be had), else one of a reader thread started to call `read` for the rest of the run
  // until a block ends it. `pauseOthers` is called before `read` is called here or the thread starts: whatever
  // else reads from the same source stops, so that `read` is its only user while the thread runs.
  template <class Read, class PauseOthers>
  Block Next(const Read& read, const PauseOthers& pauseOthers) {
    if (!thread_.joinable()) {
      if (!ahead_.empty()) {
        Block block = std::move(ahead_.front());
        ahead_.pop_front();
        return block;
      }
      pauseOthers();
      ++blocksRead_;
      if (done_ || !threads_ || blocksRead_ <= blocksBeforeThread_) {
        return ReadHere(read);
      }
      stop_ = false;
      try {
        thread_ = std::thread([this, read] { ReadOnThread(read); });
      } catch (const std::system_error&) {
        done_ = true;  // no thread to be had: the rest is read here
        return ReadHere(read);
      }
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !ahead_.empty(); });
    Block block = std::move(ahead_.front());
    ahead_.pop_front();
    changed_.notify_all();
    return block;
  }

  // Stops the reader thread; the blocks it read stay for Next, which starts it again when they are used up.
  void Pause() {
    if (!thread_.joinable()) {
      return;
    }
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  // Reads the rest of the run here with `read`; the blocks wait for Next.
  template <class Read>
  void ReadToEnd(const Read& read) {
    Pause();
    while (!ended_) {
      ahead_.push_back(ReadHere(read));
    }
    done_ = true;
  }

  // Ends the run: the reader stops and what it read ahead is dropped; the spare buffers stay.
  void End() {
    Pause();
    ahead_.clear();
    blocksRead_ = 0;
    done_ = false;
    ended_ = false;
  }

  // Buffers for the next block: those given back longest ago (of the room the caller read last, the likeliest to
  // have left its cache, so that the reader's writes need not take each line back from it), or none yet.
  Buffers Spare() {
    std::lock_guard lock(mutex_);
    if (spare_.empty()) {
      return {};
    }
    Buffers buffers = std::move(spare_.front());
    spare_.erase(spare_.begin());
    return buffers;
  }

  // Takes back the buffers of a block that was taken.
  void GiveBack(Buffers&& buffers) {
    std::lock_guard lock(mutex_);
    if (spare_.size() < blocksAhead_ + 2) {
      spare_.push_back(std::move(buffers));
    }
  }

  void DropSpare() {
    std::lock_guard lock(mutex_);
    spare_.clear();
  }

 private:
  template <class Read>
  Block ReadHere(const Read& read) {
    Block block = read();
    ended_ = ended_ || block.Ends();
    return block;
  }

  // The reader thread: it stops after the block that ends the run, or when asked to.
  template <class Read>
  void ReadOnThread(const Read& read) {
    for (;;) {
      Block block = read();
      const bool ends = block.Ends();
      std::unique_lock lock(mutex_);
      ended_ = ended_ || ends;
      ahead_.push_back(std::move(block));
      changed_.notify_all();
      if (ends) {
        done_ = true;
        return;
      }
      changed_.wait(lock, [this] { return stop_ || ahead_.size() < blocksAhead_; });
      if (stop_) {
        return;
      }
    }
  }

  const std::size_t blocksAhead_;
  const int blocksBeforeThread_;
  const bool threads_;
  int blocksRead_ = 0;  // the caller's alone: the blocks asked for that were not read ahead
  std::thread thread_;
  // Guarded by mutex_ while the thread runs; without it the caller uses them alone. changed_ tells each side of
  // the other's change.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Block> ahead_;
  std::vector<Buffers> spare_;  // guarded by mutex_ always: the reader takes them while the caller gives back
  bool stop_ = false;
  bool done_ = false;   // no more blocks to read: the last was read, or no thread could be had
  bool ended_ = false;  // a block that ends the run was read
};

}  // namespace rp::runtime
