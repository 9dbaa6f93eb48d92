// Excel 2.x worksheets (BIFF2): records of a 16-bit type, a 16-bit data length and the data, little-endian. BOF
// (0x0009: version 2, worksheet 0x0010), a FONT (0x0031) and a cell format XF (0x0043) that every cell refers to,
// DIMENSIONS (0x0000: first row 0, last row + 1, first column 0, last column
// + 1), per column a COLWIDTH (0x0024: column, column, width in 1/256 characters) and, with a header row, a
// centred, bordered LABEL of its heading; then per non-null cell a LABEL (0x0004: row, column, three attribute
// bytes, length byte, code page 1252 text cut at 255 bytes) or a NUMBER (0x0003: row, column, three attribute
// bytes, IEEE double); EOF (0x000A). Decimals are numbers, dates and times ISO labels. A sheet holds 256 columns
// and 65,535 rows, the header row included: a larger table is refused before the file is made.

#include <optional>

#include "runtime/writers/format_writers.h"
#include "runtime/writers/little_endian.h"
#include "runtime/writers/record_sheet_writer.h"

namespace rp::runtime {

namespace {

constexpr std::uint16_t kBof = 0x0009;
constexpr std::uint16_t kFont = 0x0031;
constexpr std::uint16_t kXf = 0x0043;
constexpr std::uint16_t kDimensions = 0x0000;
constexpr std::uint16_t kColWidth = 0x0024;
constexpr std::uint16_t kLabel = 0x0004;
constexpr std::uint16_t kNumber = 0x0003;
constexpr std::uint16_t kEof = 0x000A;
constexpr char kHeaderAttributes[3] = {0, 0, 0x7A};  // centred, bordered on all sides
constexpr char kDataAttributes[3] = {0, 0, 0};
constexpr std::size_t kMaxLabelBytes = 255;
constexpr int kMaxWidth = 255;

class Excel2Writer final : public RecordSheetWriter {
 public:
  Excel2Writer(WriterSetup setup, ByteOutput bytes)
      : RecordSheetWriter(std::move(setup), std::move(bytes), "an Excel 2 worksheet", kEof) {}

 private:
  std::string CellHead(std::uint32_t row, int column, const char (&attributes)[3]) {
    std::string data;
    AppendU16(data, row);
    AppendU16(data, static_cast<std::uint32_t>(column));
    data.append(attributes, 3);
    return data;
  }

  // A heading is centred and bordered; a text is cut at 255 bytes, and a character outside the code page refuses it.
  bool Label(std::uint32_t row, int column, std::u16string_view text, std::int64_t dataRow) override {
    if (!FitsCodePage(dataRow, Column(column).heading, text, false, Format())) {
      return false;
    }
    std::string bytes = Utf16ToCp1252(text);
    if (bytes.size() > kMaxLabelBytes) {
      bytes.resize(kMaxLabelBytes);
    }
    std::string data = CellHead(row, column, dataRow < 0 ? kHeaderAttributes : kDataAttributes);
    data.push_back(static_cast<char>(bytes.size()));
    data.append(bytes);
    Record(kLabel, data);
    return true;
  }

  bool BeginRows() override {
    std::string data;
    AppendU16(data, 2);
    AppendU16(data, 0x0010);
    Record(kBof, data);
    // One font and one cell format that every cell refers to (index 0): readers look each cell's format up.
    data.clear();
    AppendU16(data, 200);  // 10 points, in twentieths
    AppendU16(data, 0);
    data.push_back(static_cast<char>(5));
    data += "Arial";
    Record(kFont, data);
    data.assign(4, '\0');
    data[2] = static_cast<char>(0x40);  // general format, locked
    Record(kXf, data);
    data.clear();
    AppendU16(data, 0);
    AppendU16(data, static_cast<std::uint32_t>(Setup().rowCount) + FirstDataRow());
    AppendU16(data, 0);
    AppendU16(data, static_cast<std::uint32_t>(ColumnCount()));
    Record(kDimensions, data);
    for (int c = 0; c < ColumnCount(); ++c) {
      const WriterColumn& column = Column(c);
      int width = column.width;
      if (FirstDataRow() == 1) {
        width = std::max(width, static_cast<int>(column.heading.size()));
      }
      width = std::min(width, kMaxWidth);
      data.clear();
      data.push_back(static_cast<char>(c));
      data.push_back(static_cast<char>(c));
      AppendU16(data, static_cast<std::uint32_t>(width) * 256);
      Record(kColWidth, data);
      if (FirstDataRow() == 1 && !Label(0, c, column.heading, -1)) {
        return false;
      }
    }
    return Drain();
  }

  void Number(std::uint32_t row, int column, double number) override {
    std::string data = CellHead(row, column, kDataAttributes);
    AppendDouble(data, number);
    Record(kNumber, data);
  }
};

}  // namespace

std::unique_ptr<RowWriter> MakeExcel2Writer(WriterSetup setup) {
  std::optional<ByteOutput> bytes = ByteOutput::Begin(setup.fileName);
  if (!bytes) {
    return nullptr;
  }
  return std::make_unique<Excel2Writer>(std::move(setup), std::move(*bytes));
}

}  // namespace rp::runtime
