// The library entries that one --save-library writes: the earlier ones kept under hidden links until all are written.

#include "kept_entries.h"

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace recordpane_cli {
namespace {

// What stood where the step writes a file.
enum class Earlier : unsigned char {
  None,    // nothing: a failed step removes what it wrote there
  Kept,    // a file, kept under a hidden link
  Unkept,  // a file on a file system without links, which the step replaces as a save does
};

// A file the step writes: where it goes and, when a file stood there, the hidden link that keeps that file.
struct Slot {
  char path[PATH_MAX];
  char aside[PATH_MAX];
  Earlier earlier;
};

// Fixed room that a signal handler reads without allocating: a slot is filled before the count takes it in.
constexpr std::size_t kSlots = 128;
Slot slots[kSlots];
std::atomic<std::size_t> slotCount{0};
std::atomic<unsigned> asideNumber{0};

bool CopyPath(char (&to)[PATH_MAX], const std::string& from) {
  if (from.size() >= PATH_MAX) return false;
  std::memcpy(to, from.c_str(), from.size() + 1);
  return true;
}

// SIGINT and SIGTERM wait while a slot is made, so that a link is never made without its slot.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGINT);
    sigaddset(&held, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &held, &before_);
  }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

 private:
  sigset_t before_;
};

}  // namespace

KeptEntries::~KeptEntries() {
  const SignalsHeld held;
  PutBackOnSignal();
}

bool KeptEntries::Before(const std::string& path, std::string& error) {
  const SignalsHeld held;
  const std::size_t at = slotCount.load(std::memory_order_acquire);
  if (at == kSlots) {
    error = "more than " + std::to_string(kSlots) + " entries cannot be written by one step";
    return false;
  }
  Slot& slot = slots[at];
  const std::filesystem::path target(path);
  const std::string aside = (target.parent_path() / ("." + target.filename().string() + ".kept-" +
                                                     std::to_string(getpid()) + "-" + std::to_string(asideNumber++)))
                                .string();
  if (!CopyPath(slot.path, path) || !CopyPath(slot.aside, aside)) {
    error = "the name " + path + " is too long";
    return false;
  }
  struct stat status {};
  slot.earlier = ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) ? Earlier::Kept : Earlier::None;
  if (slot.earlier == Earlier::Kept && ::link(slot.path, slot.aside) != 0) {
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) {
      error = "cannot keep the earlier " + path + " until the step succeeds: " + std::strerror(errno);
      return false;
    }
    slot.earlier = Earlier::Unkept;
  }
  slotCount.store(at + 1, std::memory_order_release);
  return true;
}

void KeptEntries::Keep() {
  const SignalsHeld held;
  const std::size_t count = slotCount.load(std::memory_order_acquire);
  for (std::size_t i = 0; i < count; ++i) {
    if (slots[i].earlier == Earlier::Kept) ::unlink(slots[i].aside);
  }
  slotCount.store(0, std::memory_order_release);
}

void KeptEntries::PutBackOnSignal() {
  const std::size_t count = slotCount.exchange(0, std::memory_order_acq_rel);
  for (std::size_t i = count; i-- > 0;) {
    if (slots[i].earlier == Earlier::Kept) {
      // An entry that was not written yet is the kept file itself: the rename leaves both names, and the hidden
      // one goes.
      ::rename(slots[i].aside, slots[i].path);
      ::unlink(slots[i].aside);
    } else if (slots[i].earlier == Earlier::None) {
      ::unlink(slots[i].path);
    }
  }
}

}  // namespace recordpane_cli
