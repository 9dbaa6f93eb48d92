// Reading a long result ahead: a reader thread reads the next blocks of rows of a statement while the caller takes
// the rows of earlier ones, so that the database's work and the caller's overlap. A connection is used by one
// thread at a time: every reader of its statements is paused before any other call on it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace rp::runtime::db_detail {

// A statement that may read ahead, as its connection sees it.
class ReadsAhead {
 public:
  // Stops the reader thread; the blocks it read stay for the statement's fetches.
  virtual void PauseReading() = 0;
  // Reads the rest of a result whose blocks have begun, into blocks that wait for the fetches.
  virtual void ReadToEnd() {}

 protected:
  ~ReadsAhead() = default;
};

// The statements of one connection that may read ahead.
struct ReadAheads {
  std::vector<ReadsAhead*> statements;
  // Pauses every reader, before the connection is used by the calling thread.
  void PauseAll();
  void ReadAllToEnd();
};

// The blocks of one result, read ahead on a thread of its own once the first ones are taken, so that a short
// result takes no thread. A Block says whether it `Ends()` its result (the last one, or one that ends in a
// failure after the rows read before it); a block's Buffers are given back once its rows are taken and reused
// for a later block, so that a long result reads into the same few buffers.
template <class Block, class Buffers>
class BlockReadAhead {
 public:
  // `blocksAhead` blocks at most wait for the caller; the reader waits while they do. Without `threads` every
  // block is read by the caller.
  explicit BlockReadAhead(std::size_t blocksAhead, bool threads = true)
      : blocksAhead_(blocksAhead), threads_(threads) {}
  BlockReadAhead(const BlockReadAhead&) = delete;
  BlockReadAhead& operator=(const BlockReadAhead&) = delete;
  ~BlockReadAhead() { Pause(); }

  // Whether a block of the result has been read.
  bool Begun() const { return blocksRead_ > 0; }

  // The next block: one read ahead, else one that `read` reads here (the first few of a result, and all of them
  // where no thread is to be had), else one of a reader thread started to call `read` for the rest of the result
  // until a block ends it. Every reader of the connection is paused before `read` is called here or the thread
  // starts. `read` is the only user of the statement while the thread runs.
  template <class Read>
  Block Next(ReadAheads* connection, const Read& read) {
    if (!thread_.joinable()) {
      if (!ahead_.empty()) {
        Block block = std::move(ahead_.front());
        ahead_.pop_front();
        return block;
      }
      if (connection != nullptr) {
        connection->PauseAll();
      }
      if (done_ || !threads_ || blocksRead_ < kBlocksBeforeThread) {
        ++blocksRead_;
        return ReadHere(read);
      }
      stop_ = false;
      try {
        thread_ = std::thread([this, read] { ReadAhead(read); });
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

  // Reads the rest of the result here with `read`; the blocks wait for Next.
  template <class Read>
  void ReadToEnd(const Read& read) {
    Pause();
    while (!ended_) {
      ahead_.push_back(ReadHere(read));
    }
    done_ = true;
  }

  // Ends the result: the reader stops and what it read ahead is dropped; the spare buffers stay.
  void End() {
    Pause();
    ahead_.clear();
    blocksRead_ = 0;
    done_ = false;
    ended_ = false;
  }

  // Buffers for the next block: ones that an earlier block gave back, or none yet.
  Buffers Spare() {
    std::lock_guard lock(mutex_);
    if (spare_.empty()) {
      return {};
    }
    Buffers buffers = std::move(spare_.back());
    spare_.pop_back();
    return buffers;
  }

  // Takes back the buffers of a block whose rows were taken.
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
  static constexpr int kBlocksBeforeThread = 2;

  template <class Read>
  Block ReadHere(const Read& read) {
    Block block = read();
    ended_ = ended_ || block.Ends();
    return block;
  }

  // The reader thread: it stops after the block that ends the result, or when asked to.
  template <class Read>
  void ReadAhead(const Read& read) {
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
  const bool threads_;
  int blocksRead_ = 0;  // the caller's alone
  std::thread thread_;
  // Guarded by mutex_ while the thread runs; without it the caller uses them alone. changed_ tells each side of
  // the other's change.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Block> ahead_;
  std::vector<Buffers> spare_;  // guarded by mutex_ always: the reader takes them while the caller gives back
  bool stop_ = false;
  bool done_ = false;   // no more blocks to read: the last was read, or no thread could be had
  bool ended_ = false;  // a block that ends the result was read
};

}  // namespace rp::runtime::db_detail
