// Tab-separated and comma-separated text imported into the fixed definition. The first byte picks the kind; the
// next eight give the row range, the field range and the destination column; the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "fuzz_fixture.h"
#include "recordpane/import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rp::fuzz::InputReader input(data, size);
  const std::uint16_t kind = (input.Byte() & 1) != 0 ? RP_IMPORT_CSV : RP_IMPORT_TAB;
  const std::int32_t startRow = input.Int16();
  const std::int32_t endRow = input.Int16();
  const std::int16_t startColumn = input.Int16();
  const std::int16_t endColumn = input.Int16();
  const std::int16_t destination = static_cast<std::int16_t>(input.Byte() % 8);
  const std::u16string text = input.RestAsText();
  std::unique_ptr<rp::RPInstance> instance = rp::fuzz::NewOrders();
  RPImportRequest request{reinterpret_cast<const RPChar*>(text.c_str()),
                          static_cast<std::uint16_t>(RP_IMPORT_TEXT | kind),
                          startRow,
                          endRow,
                          startColumn,
                          endColumn,
                          destination};
  rp::RPRecordpane::ImportFile(*instance, &request);
  return 0;
}
