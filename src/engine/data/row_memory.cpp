/*
 * Adds up the memory behind a table's rows by walking its three buffers row by row, then the items
 * and saved originals of each row. Every block found goes into the caller's figures, which are
 * added to and not reset.
 */
#include "engine/data/row_memory.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "engine/data/data_buffer.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/row_record.h"
#include "engine/data/table_record.h"

namespace rp {
namespace {

// A text's block: its reference count and length (32 bits each), then the units and the terminator.
constexpr std::int64_t kTextBlockHead = 8;

void AddValue(const RPItemValue& value, RPMemoryFigures& figures) {
  if (const auto* text = std::get_if<TextRef>(&value); text != nullptr && !text->IsNull()) {
    // The terminator counts too: a text of 3 units takes 8 + (3 + 1) * 2 = 16 bytes, and an empty
    // one that is not null still takes 10.
    figures.Add(kTextBlockHead + static_cast<std::int64_t>(text->Length() + 1) * 2);
  } else if (const auto* blob = std::get_if<std::shared_ptr<RPBlobValue>>(&value); blob != nullptr && *blob) {
    // A document kept in the item (one in a temporary file takes no memory here).
    const RPBlobValue& item = **blob;
    // Asked before Document(), so a document in a file is not fetched merely to be measured.
    if (item.HasDocument() && !item.DocumentInFile()) {
      if (const auto document = item.Document(); document && !document->empty()) {
        figures.Add(static_cast<std::int64_t>(document->size()));
      }
    }
  }
}

void AddRows(const RPDataBuffer* buffer, const RPRowLayout& layout, RPMemoryFigures& figures) {
  if (buffer == nullptr) return;
  for (std::int32_t i = 0; i < buffer->RowCount(); ++i) {
    const RPRowRecord* row = buffer->Row(i);
    // A row freed ahead of its buffer leaves an empty slot while the row count stays.
    if (row == nullptr) continue;
    figures.Add(layout.rowBytes);
    for (int column = 1; column < layout.ColumnCount(); ++column) {
      AddValue(rpReadResidentSlot(*row, layout, column), figures);
    }
    // Originals are held apart from the row's slots, so a changed text can count twice: once as
    // the present value and once as the original.
    if (const RPOriginalValues* originals = row->header.Originals(); originals != nullptr) {
      for (const auto& original : *originals) {
        if (original != nullptr) AddValue(original->value, figures);
      }
    }
  }
}

}  // namespace

void rpAddRowMemory(const RPTableRecord& table, RPMemoryFigures& figures) {
  AddRows(table.primary.get(), table.rowLayout, figures);
  AddRows(table.deleted.get(), table.rowLayout, figures);
  AddRows(table.filter.get(), table.rowLayout, figures);
}

}  // namespace rp
