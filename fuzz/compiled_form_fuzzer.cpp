// Compiled forms: the input is a block stream, read as a memory image (the letters of its tag are not compared)
// and rebuilt into a working instance. An instance that rebuilds is described, painted into a measuring pass and
// written again; what it writes must rebuild too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/files/compiled/block_stream.h"
#include "engine/files/compiled/compiled_blocks.h"
#include "engine/files/compiled/compiled_object.h"
#include "fuzz_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::optional<rp::RPCompiledBlocks> blocks = rp::rpReadCompiledBlocks(bytes, false);
  if (!blocks) return 0;
  std::unique_ptr<rp::RPInstance> instance = rp::rpReadInstanceBlocks(std::move(*blocks), {}, nullptr);
  if (instance == nullptr) return 0;
  rp::rpDescribeInstance(instance.get(), u"recordpane.syntax");
  rp::rpDescribeInstance(instance.get(), u"recordpane.table.select");
  const std::optional<std::string> written = rp::rpWriteCompiledObject(*instance);
  if (!written) return 0;  // a record too large for its block
  if (rp::rpReadCompiledObject(*written, nullptr) == nullptr) {
    std::fprintf(stderr, "a compiled form written from an accepted one is refused\n");
    std::abort();
  }
  return 0;
}
