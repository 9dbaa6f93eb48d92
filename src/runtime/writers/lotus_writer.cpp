// Lotus 1-2-3 worksheets, WKS (release 1A) and WK1 (release 2): a stream of records, each a 16-bit opcode, a
// 16-bit body length and the body, little-endian. BOF (0x0000, version 0x0404 or 0x0406), RANGE (0x0006: first
// and last column and row of the active area), then per non-null cell a NUMBER (0x000E: format, column, row,
// IEEE double) or a LABEL (0x000F: format, column, row, the prefix "'" and at most 239 bytes of code page 1252 text,
// NUL-terminated), and EOF (0x0001). Dates and times are labels in ISO form. A worksheet holds 256 columns and
// 2,048 (WKS) or 8,192 (WK1) rows, header row included; a longer label, a line break in a text or a character
// outside the code page fails its value.

#include <fmt/format.h>

#include <optional>

#include "runtime/writers/format_writers.h"
#include "runtime/writers/little_endian.h"
#include "runtime/writers/record_sheet_writer.h"

namespace rp::runtime {

namespace {

constexpr std::uint16_t kBof = 0x0000;
constexpr std::uint16_t kEof = 0x0001;
constexpr std::uint16_t kRange = 0x0006;
constexpr std::uint16_t kNumber = 0x000E;
constexpr std::uint16_t kLabel = 0x000F;
constexpr char kDefaultFormat = static_cast<char>(0xFF);
constexpr std::size_t kMaxLabelBytes = 239;

class LotusWriter final : public RecordSheetWriter {
 public:
  LotusWriter(bool release2, WriterSetup setup, ByteOutput bytes)
      : RecordSheetWriter(std::move(setup), std::move(bytes), release2 ? "WK1" : "WKS", kEof), release2_(release2) {}

 private:
  // A cell record's body start: format, column, row.
  std::string CellHead(int column, std::uint32_t row) {
    std::string body(1, kDefaultFormat);
    AppendU16(body, static_cast<std::uint32_t>(column));
    AppendU16(body, row);
    return body;
  }

  bool Label(std::uint32_t row, int column, std::u16string_view text, std::int64_t dataRow) override {
    const std::u16string_view heading = Column(column).heading;
    if (!FitsCodePage(dataRow, heading, text, true, Format())) {
      return false;
    }
    const std::string bytes = Utf16ToCp1252(text);
    if (bytes.size() > kMaxLabelBytes) {
      return Refuse(
          dataRow, heading,
          fmt::format("a text of {} characters is longer than the {} a label holds", bytes.size(), kMaxLabelBytes));
    }
    std::string body = CellHead(column, row);
    body.push_back('\'');
    body.append(bytes);
    body.push_back('\0');
    Record(kLabel, body);
    return true;
  }

  bool BeginRows() override {
    std::string version;
    AppendU16(version, release2_ ? 0x0406 : 0x0404);
    Record(kBof, version);
    const std::uint32_t rows = static_cast<std::uint32_t>(Setup().rowCount) + FirstDataRow();
    std::string range;
    AppendU16(range, 0);
    AppendU16(range, 0);
    AppendU16(range, static_cast<std::uint32_t>(std::max(ColumnCount() - 1, 0)));
    AppendU16(range, rows == 0 ? 0 : rows - 1);
    Record(kRange, range);
    if (FirstDataRow() == 1) {
      for (int c = 0; c < ColumnCount(); ++c) {
        if (!Label(0, c, Column(c).heading, -1)) {
          return false;
        }
      }
    }
    return Drain();
  }

  void Number(std::uint32_t row, int column, double number) override {
    std::string body = CellHead(column, row);
    AppendDouble(body, number);
    Record(kNumber, body);
  }

  bool release2_;
};

}  // namespace

std::unique_ptr<RowWriter> MakeLotusWriter(DataFormat format, WriterSetup setup) {
  const bool release2 = format == DataFormat::Wk1;
  std::optional<ByteOutput> bytes = ByteOutput::Begin(setup.fileName);
  if (!bytes) {
    return nullptr;
  }
  return std::make_unique<LotusWriter>(release2, std::move(setup), std::move(*bytes));
}

}  // namespace rp::runtime
