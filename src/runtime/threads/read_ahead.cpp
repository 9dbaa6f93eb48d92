// Dropping a block's lines from the caches, where the processor has an instruction for it.
#include "runtime/threads/read_ahead.h"

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace rp::runtime {

#if defined(__x86_64__)
namespace {

// Whether the processor has CLFLUSHOPT, which drops a line without waiting for the lines dropped before it.
bool HasFlushOpt() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  constexpr unsigned kFlushOptBit = 1U << 23;  // leaf 7, subleaf 0, EBX
  return __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) != 0 && (ebx & kFlushOptBit) != 0;
}

// The intrinsic takes a pointer to writable memory, though dropping a line leaves its bytes as they are.
__attribute__((target("clflushopt"))) void FlushLines(char* data, std::size_t bytes) {
  // A line for each step from the start, and the line of the last byte, which a start inside a line may leave.
  for (std::size_t at = 0; at < bytes; at += kCacheLineBytes) _mm_clflushopt(data + at);
  _mm_clflushopt(data + bytes - 1);
}

}  // namespace
#endif

void LeaveCaches(const void* data, std::size_t bytes) {
#if defined(__x86_64__)
  static const bool flushes = HasFlushOpt();
  if (flushes && bytes > 0) {
    FlushLines(const_cast<char*>(static_cast<const char*>(data)), bytes);
  }
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace rp::runtime
