// Change blobs: the input is a change blob, applied to the fixed definition with its rows accepted and one of them
// edited, and to the definition without rows. A refused blob must leave every row, status, item and original as it
// was, and both objects must refuse the same blobs; an applied one is written out again as the object's changes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_text.h"
#include "engine/data/table_record.h"
#include "fuzz_fixture.h"

namespace {

// Every row of the three buffers with its status, items and originals.
std::string Fingerprint(rp::RPInstance& instance) {
  std::string print;
  for (int b = 0; b < 3; ++b) {
    const rp::RPDataBuffer* rows = rp::rpBufferByNumber(*instance.table, b);
    for (std::int32_t r = 0; rows != nullptr && r < rows->RowCount(); ++r) {
      print += std::to_string(b) + ":" + std::to_string(rows->Row(r)->header.status.Bits()) + ":";
      for (int c = 1; c < instance.table->ColumnCount(); ++c) {
        rp::RPItemValue value;
        rows->GetItem(r, c, value);
        const std::u16string text = rp::rpItemValueToNeutralText(value, instance.table->columns[c].type);
        print.append(text.begin(), text.end());
        print += rows->HasOriginal(r, c) ? "o|" : "|";
      }
      print += ";";
    }
  }
  return print;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<rp::RPInstance> instance = rp::fuzz::NewOrders();
  rp::RPDataBuffer& primary = *rp::rpBufferByNumber(*instance->table, 0);
  // The imported rows are new; as retrieved rows they are not.
  for (std::int32_t r = 0; r < primary.RowCount(); ++r) primary.Row(r)->header.status.AssignBits(0);
  primary.ModifyItem(1, 2, rp::TextRef(u"washer"));  // one modified row, with an original
  const std::string before = Fingerprint(*instance);
  const int result = instance->presentation->SetChanges(size == 0 ? nullptr : data, static_cast<std::uint32_t>(size));
  if (result != 0 && Fingerprint(*instance) != before) {
    std::fprintf(stderr, "a refused change blob (%d) changed the rows\n", result);
    std::abort();
  }
  if (result == 0) {
    std::vector<std::uint8_t> blob;
    std::int32_t rows = 0;
    instance->presentation->GetChanges(blob, rows);
  }
  // An object without rows makes a new row of every record.
  std::u16string error;
  std::unique_ptr<rp::RPInstance> empty = rp::rpCompile(rp::fuzz::kOrdersDefinition, &error);
  const int applied = empty->presentation->SetChanges(size == 0 ? nullptr : data, static_cast<std::uint32_t>(size));
  if (applied != result) {
    std::fprintf(stderr, "a change blob is refused by one object (%d) and not by another (%d)\n", result, applied);
    std::abort();
  }
  return 0;
}
