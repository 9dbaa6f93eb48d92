#include "runtime/storage/scratch_stream_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <limits>
#include <span>
#include <utility>

#include "runtime/files/file.h"
#include "runtime/files/pending_files.h"
#include "runtime/files/temp_file.h"
#include "runtime/files/text_encoding.h"
#include "runtime/storage/flat_form.h"
#include "runtime/storage/storage_files.h"

namespace rp::runtime {
namespace {

void PutU32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

std::unique_ptr<RPScratchStreamFile> RPScratchStreamFile::Begin(const RPStorage& root, std::u16string_view name) {
  if (!root.IsRoot() || root.Form() != StorageForm::FlatFile || root.Name().empty() || !root.Storages().empty() ||
      root.Streams().empty() || root.Streams().back()->Name() != name || root.Streams().back()->Size() != 0) {
    return nullptr;
  }
  // The tree as it is, its last stream empty: what comes before that stream's length is the file's beginning, and
  // the length and the end marker follow the stream's bytes.
  std::vector<std::uint8_t> image = rpFlatImage(root);
  constexpr std::size_t kTail = 8;  // the empty stream's length, then the end marker
  if (image.size() < kTail) return nullptr;
  image.resize(image.size() - kTail);
  std::string target = Utf16ToUtf8(root.Name());
  std::string beside = target + ".XXXXXX";
  const auto [fd, pending] = CreatePendingFile(beside);
  if (fd < 0) return nullptr;
  std::uint8_t length[4] = {};
  if (!shWriteWhole(fd, image) || !shWriteWhole(fd, length)) {
    ::close(fd);
    ::unlink(beside.c_str());
    ReleasePendingFile(pending);
    return nullptr;
  }
  return std::unique_ptr<RPScratchStreamFile>(
      new RPScratchStreamFile(std::move(target), std::move(beside), fd, pending, image.size()));
}

RPScratchStreamFile::RPScratchStreamFile(std::string target, std::string beside, int fd, int pending,
                                         std::uint64_t lengthAt)
    : target_(std::move(target)), beside_(std::move(beside)), fd_(fd), pending_(pending), lengthAt_(lengthAt) {
  writer_ = std::thread([this] { WritePieces(); });
}

RPScratchStreamFile::~RPScratchStreamFile() {
  Close();
}

void RPScratchStreamFile::Append(std::vector<std::uint8_t> bytes) {
  if (bytes.empty()) return;
  {
    const std::lock_guard lock(mutex_);
    size_ += bytes.size();
    pieces_.push_back(std::move(bytes));
  }
  changed_.notify_one();
}

void RPScratchStreamFile::WritePieces() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return ending_ || written_ < pieces_.size(); });
    if (written_ == pieces_.size()) return;  // ending, and every piece written
    if (failed_) {
      ++written_;
      continue;
    }
    // The caller adds pieces behind this one and reads none before the writer ends.
    std::vector<std::uint8_t>& piece = pieces_[written_];
    lock.unlock();
    const bool wrote = shWriteWhole(fd_, piece);
    const std::size_t size = piece.size();
    // A piece in the file is read back from there if it must be: its memory goes at once.
    if (wrote) std::vector<std::uint8_t>().swap(piece);
    lock.lock();
    if (wrote) {
      inFile_ += size;
    } else {
      failed_ = true;
    }
    ++written_;
  }
}

void RPScratchStreamFile::ReadBack() {
  if (readBack_) return;
  readBack_ = true;
  bytes_.resize(inFile_);
  const int fd = ::open(beside_.c_str(), O_RDONLY | O_CLOEXEC);
  std::size_t done = 0;
  while (fd >= 0 && done < inFile_) {
    const ssize_t n = ::pread(fd, bytes_.data() + done, inFile_ - done, static_cast<off_t>(lengthAt_ + 4 + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (fd >= 0) ::close(fd);
  // Bytes that cannot be read back leave no stream at all rather than one with a gap.
  if (done < inFile_) {
    bytes_.clear();
    pieces_.clear();
    return;
  }
  for (std::vector<std::uint8_t>& piece : pieces_) {
    bytes_.insert(bytes_.end(), piece.begin(), piece.end());
    std::vector<std::uint8_t>().swap(piece);
  }
  pieces_.clear();
}

void RPScratchStreamFile::StopWriter() {
  if (!writer_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  changed_.notify_one();
  writer_.join();
}

void RPScratchStreamFile::Close() {
  StopWriter();
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(beside_.c_str());
  ReleasePendingFile(pending_);
}

StgResult RPScratchStreamFile::Finish() {
  if (fd_ < 0) return kStgFail;
  StopWriter();
  // The form counts a stream's bytes in 32 bits.
  bool whole = !failed_ && size_ <= std::numeric_limits<std::uint32_t>::max();
  if (whole) {
    std::uint8_t length[4];
    PutU32(length, static_cast<std::uint32_t>(size_));
    std::uint8_t end[4];
    PutU32(end, kFlatEndMarker);
    whole =
        ::pwrite(fd_, length, sizeof length, static_cast<off_t>(lengthAt_)) == sizeof length && shWriteWhole(fd_, end);
  }
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  const bool placed = whole && closed && ::rename(beside_.c_str(), target_.c_str()) == 0;
  if (!placed) {
    ReadBack();
    ::unlink(beside_.c_str());
  }
  ReleasePendingFile(pending_);
  return placed ? kStgOk : kStgFail;
}

std::vector<std::uint8_t> RPScratchStreamFile::TakeBytes() {
  StopWriter();
  if (fd_ >= 0) ReadBack();
  return std::exchange(bytes_, {});
}

}  // namespace rp::runtime
