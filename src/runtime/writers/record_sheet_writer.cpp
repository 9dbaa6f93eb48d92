#include "runtime/writers/record_sheet_writer.h"

#include <optional>

#include "runtime/writers/cell_text.h"

namespace rp::runtime {

bool RecordSheetWriter::WriteCell(std::int64_t row, int column, const CellValue& value) {
  const auto y = static_cast<std::uint32_t>(row) + FirstDataRow();
  if (std::holds_alternative<std::monostate>(value)) {
    return true;
  }
  if (const auto* text = std::get_if<std::u16string_view>(&value)) {
    return Label(y, column, *text, row);
  }
  if (!FitsNumberCell(row, column, value, format_)) {
    return false;
  }
  const std::optional<double> number = CellNumber(value);
  if (!number) {
    cell_.clear();
    AppendCellText(cell_, value, Column(column).kind);
    return Label(y, column, cell_, row);
  }
  Number(y, column, *number);
  return true;
}

}  // namespace rp::runtime
