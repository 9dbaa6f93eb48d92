// A run of blocks read ahead: every block comes once and in order, on the thread that its place in the run calls
// for, never more than a few ahead of the caller; a failure ends the run after the blocks before it; a pause
// leaves the source to the caller; the rest of a run can be read here; the buffers of taken blocks are reused.
#include "runtime/threads/read_ahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace rp::runtime {
namespace {

struct Block {
  int index = 0;
  std::thread::id readBy;
  bool last = false;
  bool failed = false;
  std::shared_ptr<int> buffers;
  bool Ends() const { return last || failed; }
};
using Buffers = std::shared_ptr<int>;

// A run of `blocks` blocks, the last of them failed when `failsAt` is its index, read into the reading's spare
// buffers. It counts the blocks made, the buffers it had to make and the calls of `pauseOthers`.
struct Source {
  Source(int blocks, std::size_t blocksAhead, int blocksBeforeThread, bool threads, int failsAt = -1)
      : blocks(blocks), blocksAhead(blocksAhead), failsAt(failsAt), reading(blocksAhead, blocksBeforeThread, threads) {}

  Block Take() {
    Block block = reading.Next(
        [this] {
          Block made;
          made.index = made_;
          made.readBy = std::this_thread::get_id();
          made.buffers = reading.Spare();
          if (!made.buffers) {
            made.buffers = std::make_shared<int>();
            ++newBuffers;
          }
          // The blocks that wait for the caller, besides the one it holds, stay within the bound.
          if (made_ - taken_ > static_cast<int>(blocksAhead)) {
            ++overBound;
          }
          if (made_ == failsAt) {
            made.failed = true;
          }
          made.last = ++made_ == blocks;
          return made;
        },
        [this] { ++pauses; });
    ++taken_;
    return block;
  }
  void GiveBack(Block& block) { reading.GiveBack(std::move(block.buffers)); }
  int Made() const { return made_; }

  const int blocks;
  const std::size_t blocksAhead;
  const int failsAt;
  std::atomic<int> made_{0}, taken_{0}, newBuffers{0}, overBound{0};
  int pauses = 0;
  ReadAhead<Block, Buffers> reading;
};

TEST(ReadAhead, BlocksComeInOrderOnTheThreadTheirPlaceCallsFor) {
  struct Case {
    int blocks;
    std::size_t blocksAhead;
    int blocksBeforeThread;
    bool threads;
  };
  for (const Case& c : {Case{100, 4, 2, true}, Case{100, 8, 2, true}, Case{100, 4, 0, true}, Case{100, 1, 0, true},
                        Case{2, 4, 2, true}, Case{1, 4, 0, true}, Case{50, 4, 2, false}, Case{50, 4, 0, false}}) {
    SCOPED_TRACE(testing::Message() << c.blocks << " blocks, " << c.blocksAhead << " ahead, " << c.blocksBeforeThread
                                    << " before the thread, threads " << c.threads);
    Source source(c.blocks, c.blocksAhead, c.blocksBeforeThread, c.threads);
    EXPECT_FALSE(source.reading.Begun());
    for (int i = 0; i < c.blocks; ++i) {
      Block block = source.Take();
      EXPECT_TRUE(source.reading.Begun());
      ASSERT_EQ(block.index, i);
      EXPECT_EQ(block.last, i == c.blocks - 1);
      const bool here = !c.threads || i < c.blocksBeforeThread;
      EXPECT_EQ(block.readBy == std::this_thread::get_id(), here) << "block " << i;
      source.GiveBack(block);
    }
    EXPECT_EQ(source.Made(), c.blocks);  // nothing is read past the block that ends the run
    EXPECT_EQ(source.overBound, 0);
    // The buffers given back are reused: a long run reads into a few.
    EXPECT_LE(source.newBuffers, static_cast<int>(c.blocksAhead) + 2);
  }
}

TEST(ReadAhead, AFailureEndsTheRunAfterTheBlocksBeforeIt) {
  for (const bool threads : {true, false}) {
    SCOPED_TRACE(threads);
    Source source(100, 4, 2, threads, 10);
    for (int i = 0; i <= 10; ++i) {
      Block block = source.Take();
      ASSERT_EQ(block.index, i);
      EXPECT_EQ(block.failed, i == 10);
      source.GiveBack(block);
    }
    source.reading.Pause();
    EXPECT_EQ(source.Made(), 11);
  }
}

// While paused, no block is read: the caller may use the source. Next then goes on where the blocks left off,
// pausing the source's other users before it reads again.
TEST(ReadAhead, APauseLeavesTheSourceToTheCaller) {
  Source source(100, 4, 2, true);
  for (int i = 0; i < 20; ++i) {
    ASSERT_EQ(source.Take().index, i);
  }
  // Given the time, the reader fills the blocks ahead and waits.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  source.reading.Pause();
  const int made = source.Made();
  const int pauses = source.pauses;
  EXPECT_EQ(made, 20 + 4);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(source.Made(), made);
  for (int i = 20; i < 100; ++i) {
    ASSERT_EQ(source.Take().index, i);
  }
  EXPECT_GT(source.pauses, pauses);
  EXPECT_EQ(source.Made(), 100);
}

TEST(ReadAhead, TheRestOfARunIsReadHereAndEndingItStartsAnew) {
  Source source(30, 4, 2, true);
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(source.Take().index, i);
  }
  source.reading.ReadToEnd([&] {
    Block made;
    made.index = source.made_;
    made.readBy = std::this_thread::get_id();
    made.last = ++source.made_ == 30;
    return made;
  });
  EXPECT_EQ(source.Made(), 30);
  for (int i = 5; i < 30; ++i) {
    ASSERT_EQ(source.Take().index, i);
  }
  EXPECT_EQ(source.Made(), 30);
  source.reading.End();

  // Ended part way, the next run begins again on the caller's thread.
  source.made_ = 0;
  ASSERT_EQ(source.Take().index, 0);
  ASSERT_EQ(source.Take().index, 1);
  ASSERT_EQ(source.Take().index, 2);
  source.reading.End();
  EXPECT_FALSE(source.reading.Begun());
  source.made_ = 0;
  for (int i = 0; i < 30; ++i) {
    const Block block = source.Take();
    ASSERT_EQ(block.index, i);
    EXPECT_EQ(block.readBy == std::this_thread::get_id(), i < 2) << i;
  }
}

}  // namespace
}  // namespace rp::runtime
