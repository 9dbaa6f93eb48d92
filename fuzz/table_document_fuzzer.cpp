// Table documents: the input is a document of the table server (and, read as text, a row transfer). What the reader
// accepts is written and read back to the same rows; every transfer gives rows that a document keeps unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "fuzz_fixture.h"
#include "platform/embed/table_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rp::platform::embed;
  if (const auto table = ReadTableDocument(std::span<const std::uint8_t>(data, size))) {
    const auto again = ReadTableDocument(WriteTableDocument(*table));
    if (!again || !(*again == *table)) std::abort();
  }
  const TableDocument sent = TableFromTransfer(rp::fuzz::InputText(data, size));
  const auto kept = ReadTableDocument(WriteTableDocument(sent));
  if (!kept || !(*kept == sent)) std::abort();
  return 0;
}
