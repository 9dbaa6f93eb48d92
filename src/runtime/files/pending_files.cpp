/*
 * Keeps two fixed tables of atomics, one of paths and one of child process ids, that ordinary code
 * fills and empties and that RemovePendingFiles walks when the process is ending. A path slot goes
 * from kFree through kFilling to kReady, and the walk takes only ready ones. Nothing here
 * allocates memory or takes a lock, since the walk may interrupt other code at any point.
 * Releasing a slot only forgets the entry; the file or child itself is left alone.
 */
#include "runtime/files/pending_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>

namespace rp::runtime {
namespace {

constexpr int kSlots = 64;

enum SlotState : int { kFree, kFilling, kReady };

struct Slot {
  std::atomic<int> state{kFree};
  bool directory = false;
  char path[PATH_MAX];
};

struct ChildSlot {
  // Zero means free. The id is the whole record, so one exchange both claims and publishes it,
  // with no filling state.
  std::atomic<pid_t> child{0};
};

static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads the slots");
static_assert(std::atomic<pid_t>::is_always_lock_free, "a signal handler reads the slots");

Slot slots[kSlots];
ChildSlot children[kSlots];

int Register(std::string_view path, bool directory) {
  // A path of PATH_MAX bytes is refused too, because the terminating zero needs the last place.
  if (path.empty() || path.size() >= PATH_MAX) {
    return -1;
  }
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    // The exchange lets one caller win a free slot; a loser moves on to the next index.
    if (slots[i].state.compare_exchange_strong(expected, kFilling)) {
      std::memcpy(slots[i].path, path.data(), path.size());
      slots[i].path[path.size()] = '\0';
      slots[i].directory = directory;
      // Stored last with release order, so that whoever loads kReady with acquire order also sees
      // the whole path and the flag.
      slots[i].state.store(kReady, std::memory_order_release);
      return i;
    }
  }
  return -1;
}

// The entries of the directory open at `fd`, removed: subdirectories with what they hold, `depth` levels down at
// most. Only system calls, for a signal handler; the buffer of each level lies on the stack.
void EmptyDirectory(int fd, int depth) {
  // Aligned for the 64-bit fields of the records. Each level takes 4096 bytes of stack: from depth
  // 8 down to 0 that is nine buffers, 36 KiB.
  alignas(8) char buffer[4096];
  // An entry removed while reading shifts the others: read again from the start until nothing is left to remove.
  for (int pass = 0; pass < 64; ++pass) {
    bool removed = false;
    ::lseek(fd, 0, SEEK_SET);
    for (;;) {
      const long got = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
      if (got <= 0) {
        break;
      }
      for (long at = 0; at < got;) {
        // The layout of a getdents64 record: the name starts at byte 19 and ends in a zero, and
        // `length` covers the record with its padding.
        struct Entry {
          ino64_t inode;
          off64_t offset;
          unsigned short length;
          unsigned char type;
          char name[1];
        };
        const auto* entry = reinterpret_cast<const Entry*>(buffer + at);
        // Stepped before the tests below, as their `continue` would otherwise read the same record
        // for ever.
        at += entry->length;
        const char* name = entry->name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
          continue;
        }
        if (::unlinkat(fd, name, 0) == 0) {
          removed = true;
          continue;
        }
        // Linux answers EISDIR for unlinking a directory, POSIX names EPERM. At depth 0 the
        // subdirectory is left in place.
        if ((errno == EISDIR || errno == EPERM) && depth > 0) {
          const int inner = ::openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
          if (inner >= 0) {
            EmptyDirectory(inner, depth - 1);
            ::close(inner);
          }
          // Tried even when the directory could not be opened, since an empty one can still be
          // removed.
          if (::unlinkat(fd, name, AT_REMOVEDIR) == 0) {
            removed = true;
          }
        }
      }
    }
    if (!removed) {
      return;
    }
  }
}

void RemoveDirectory(const char* path) {
  constexpr int kDepth = 8;
  const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    EmptyDirectory(fd, kDepth);
    ::close(fd);
  }
  ::rmdir(path);
}

}  // namespace

int RegisterPendingFile(std::string_view path) {
  return Register(path, false);
}

int RegisterPendingDirectory(std::string_view path) {
  return Register(path, true);
}

void ReleasePendingFile(int slot) {
  if (slot >= 0 && slot < kSlots) {
    slots[slot].state.store(kFree, std::memory_order_release);
  }
}

int RegisterPendingChild(pid_t child) {
  // kill gives 0 and negative ids a wider meaning, such as a whole process group, so they never
  // enter the table.
  if (child <= 0) {
    return -1;
  }
  for (int i = 0; i < kSlots; ++i) {
    pid_t expected = 0;
    if (children[i].child.compare_exchange_strong(expected, child)) {
      return i;
    }
  }
  return -1;
}

void ReleasePendingChild(int slot) {
  if (slot >= 0 && slot < kSlots) {
    children[slot].child.store(0, std::memory_order_release);
  }
}

void RemovePendingFiles() {
  // The children first: a program still running would go on writing into the directories.
  for (ChildSlot& slot : children) {
    const pid_t child = slot.child.load(std::memory_order_acquire);
    if (child > 0 && ::kill(child, SIGKILL) == 0) {
      // Repeated only when a signal interrupts the wait; another error, such as a child already
      // waited for, ends it.
      while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
  }
  for (Slot& slot : slots) {
    if (slot.state.load(std::memory_order_acquire) != kReady) {
      continue;
    }
    if (slot.directory) {
      RemoveDirectory(slot.path);
    } else {
      ::unlink(slot.path);
    }
  }
}

}  // namespace rp::runtime
