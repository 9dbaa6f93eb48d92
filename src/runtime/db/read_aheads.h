// The statements of a connection that read a long result ahead, on a reader thread of their own (see
// runtime/threads/read_ahead.h). A connection is used by one thread at a time: every reader of its statements is
// paused before any other call on it.
#pragma once

#include <vector>

namespace rp::runtime::db_detail {

// The blocks of a result that the caller reads itself before a reader thread starts: a short result takes none.
inline constexpr int kBlocksBeforeThread = 2;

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

}  // namespace rp::runtime::db_detail
