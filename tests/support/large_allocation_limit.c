/* Preloaded into a program, makes its memory run out: once RP_LARGE_ALLOCATIONS aligned allocations of 64 KiB or
 * more were granted, every further one fails, as it would when the process reaches its memory limit. Without the
 * variable every allocation is granted. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>

void* aligned_alloc(size_t alignment, size_t size) {
  static void* (*granting)(size_t, size_t) = NULL;
  static long left = -2; /* -2: not read yet; -1: no limit */
  if (granting == NULL) {
    granting = (void* (*)(size_t, size_t))dlsym(RTLD_NEXT, "aligned_alloc");
  }
  if (left == -2) {
    const char* given = getenv("RP_LARGE_ALLOCATIONS");
    left = given != NULL ? atol(given) : -1;
  }
  if (size >= 65536 && left >= 0) {
    if (left == 0) return NULL;
    --left;
  }
  return granting(alignment, size);
}
