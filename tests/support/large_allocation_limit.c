/* Preloaded into a program, makes its memory run out: once RP_LARGE_ALLOCATIONS large allocations were granted
 * (aligned allocations or anonymous mappings of 64 KiB or more), every further one fails, as it would when the
 * process reaches its memory limit. Without the variable every allocation is granted. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/types.h>

/* Whether a large allocation is refused; counts the one granted. */
static int Refused(size_t size) {
  static long left = -1; /* -1: not read yet */
  if (size < 65536) return 0;
  if (left < 0) {
    /* Read until it is there: the sanitizers' runtime maps memory before the program's environment is set. */
    const char* given = getenv("RP_LARGE_ALLOCATIONS");
    if (given == NULL) return 0;
    left = atol(given);
  }
  if (left == 0) return 1;
  --left;
  return 0;
}

void* aligned_alloc(size_t alignment, size_t size) {
  static void* (*granting)(size_t, size_t) = NULL;
  if (granting == NULL) {
    granting = (void* (*)(size_t, size_t))dlsym(RTLD_NEXT, "aligned_alloc");
  }
  if (Refused(size)) return NULL;
  return granting(alignment, size);
}

void* mmap(void* address, size_t length, int protection, int flags, int fd, off_t offset) {
  static void* (*mapping)(void*, size_t, int, int, int, off_t) = NULL;
  if (mapping == NULL) {
    mapping = (void* (*)(void*, size_t, int, int, int, off_t))dlsym(RTLD_NEXT, "mmap");
  }
  if ((flags & MAP_ANONYMOUS) != 0 && Refused(length)) {
    errno = ENOMEM;
    return MAP_FAILED;
  }
  return mapping(address, length, protection, flags, fd, offset);
}
