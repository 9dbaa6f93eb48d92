#pragma once
// A scratch storage file (rpCommitScratchStorage) written while the bytes of its last stream are still being made:
// the file takes each piece as it comes, on a thread of its own, so that making the bytes and writing them go on
// side by side and no piece waits for the whole stream.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "runtime/storage/storage.h"

namespace rp::runtime {

class RPScratchStreamFile {
 public:
  // Begins the file of the scratch root `root`, whose last stream is `name`, empty: the file gets the root's tree as
  // rpCommitScratchStorage writes it, with that stream's bytes those handed to Append. Null when the root is no
  // flat-file root, holds a sub-storage, or does not end with that stream, or when no file can be begun beside its
  // file.
  static std::unique_ptr<RPScratchStreamFile> Begin(const RPStorage& root, std::u16string_view name);
  RPScratchStreamFile(const RPScratchStreamFile&) = delete;
  RPScratchStreamFile& operator=(const RPScratchStreamFile&) = delete;
  // An unfinished file is abandoned: the root's file stays as it was.
  ~RPScratchStreamFile();

  // The stream's next bytes; they are written in order, and their memory goes once they are in the file.
  void Append(std::vector<std::uint8_t> bytes);
  // Waits for every piece, ends the file and puts it in place of the root's file, without waiting for the disk.
  // kStgOk; kStgFail when it could not be written whole, the root's file then as it was.
  StgResult Finish();
  // The stream's bytes handed to Append, in one block, those already written read back from the file: in place of
  // Finish, or after a Finish that failed.
  std::vector<std::uint8_t> TakeBytes();

 private:
  RPScratchStreamFile(std::string target, std::string beside, int fd, int pending, std::uint64_t lengthAt);
  void WritePieces();
  // Lets the writing thread write what it was handed, and waits for it to end.
  void StopWriter();
  // Ends the writing thread, closes the file and removes it.
  void Close();
  // Gathers the stream's bytes into `bytes_`: those written, from the file beside the root's, then the pieces not
  // written; none when the written ones cannot be read. Once only, while that file is still there.
  void ReadBack();

  std::string target_;
  std::string beside_;
  int fd_ = -1;
  int pending_ = -1;
  std::uint64_t lengthAt_ = 0;  // where the stream's length goes, once it is known
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::vector<std::uint8_t>> pieces_;  // a piece stays where it is while the writer reads it
  std::size_t written_ = 0;                       // pieces the writer is done with
  std::uint64_t size_ = 0;                        // the bytes of every piece
  std::uint64_t inFile_ = 0;                      // the bytes of the pieces written, which are the first ones
  std::vector<std::uint8_t> bytes_;               // what ReadBack gathered
  bool readBack_ = false;
  bool ending_ = false;
  bool failed_ = false;
  std::thread writer_;
};

}  // namespace rp::runtime
