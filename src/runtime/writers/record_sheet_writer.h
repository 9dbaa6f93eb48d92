#pragma once
// A worksheet written as a stream of records (the Excel 2 and Lotus sheets): what precedes the rows, then per
// non-null cell a number record or a label, and an end record. A text is a label; a value that is no number (a date
// or a time) is a label of its text; a decimal that a double cannot give back is refused.

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/writers/byte_output.h"
#include "runtime/writers/row_writer.h"

namespace rp::runtime {

class RecordSheetWriter : public RowWriter {
 protected:
  // `format` names the sheet in a refusal; `endRecord` is the type of the record that ends the file.
  RecordSheetWriter(WriterSetup setup, ByteOutput bytes, std::string_view format, std::uint16_t endRecord)
      : RowWriter(std::move(setup)), format_(format), endRecord_(endRecord), records_(std::move(bytes)) {}

  // 1 when a heading row comes before the data rows, else 0.
  std::uint32_t FirstDataRow() const { return Setup().Has(WriterOption::HeaderRow) ? 1 : 0; }
  std::string_view Format() const { return format_; }
  void Record(std::uint16_t type, std::string_view data) { records_.Record(type, data); }
  // Writes the records gathered so far (the end of BeginRows).
  bool Drain() { return records_.Drain(); }

  // A label at worksheet row `row` of the cell of data row `dataRow` (-1 for a heading); false when refused.
  virtual bool Label(std::uint32_t row, int column, std::u16string_view text, std::int64_t dataRow) = 0;
  virtual void Number(std::uint32_t row, int column, double number) = 0;

 private:
  bool AcceptColumn(int /*index*/, WriterColumn& /*column*/) final { return true; }
  bool WriteCell(std::int64_t row, int column, const CellValue& value) final;
  bool EndRow(std::int64_t /*row*/) final { return records_.Flush(); }
  bool Finish() final { return records_.Finish(endRecord_); }

  std::string_view format_;
  std::uint16_t endRecord_;
  RecordOutput records_;
  std::u16string cell_;
};

}  // namespace rp::runtime
