// Excel 5 (BIFF5, stream "Book") and Excel 97 (BIFF8, stream "Workbook") workbooks: one stream of records (a
// 16-bit type, a 16-bit data length, the data, little-endian) in a compound file, holding the workbook globals and
// one worksheet.
//
// Globals: BOF (0x0809, workbook globals 0x0005), CODEPAGE (0x0042: 1252, or 1200 for BIFF8), WINDOW1 (0x003D),
// five FONTs (0x0031; the fifth, font number 5, is bold), the FORMATs (0x041E) of date, date-time and time cells,
// the XFs (0x00E0) 0 to 14 of the styles, 15 of plain cells, 16 to 18 of date, date-time and time cells and 19 of
// the centred, bold headings, the STYLE (0x0293) "Normal", BOUNDSHEET (0x0085: the offset of the sheet's BOF), for
// BIFF8 the shared string table SST (0x00FC, continued by CONTINUE 0x003C records), EOF (0x000A).
// Sheet: BOF (worksheet 0x0010), DIMENSIONS (0x0200), COLINFO (0x007D) per column, WINDOW2 (0x023E), then per
// non-null cell a NUMBER (0x0203) or a text cell: LABEL (0x0204, code page 1252) in BIFF5, LABELSST (0x00FD, an
// index into the SST) in BIFF8; EOF.
//
// Numbers and decimals are numbers; dates, date-times and times are serial numbers shown with their formats (a date
// before 1900 is an ISO text). A BIFF5 sheet holds 16,384 rows and 256 columns and texts of 255 characters of code
// page 1252; a BIFF8 sheet 65,536 rows, 256 columns and texts of 32,767 characters. The header row counts as a row.
// A larger table is refused before the file is made, and a text the format cannot hold fails its value.

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/storage/compound_file.h"
#include "runtime/storage/storage.h"
#include "runtime/writers/byte_output.h"
#include "runtime/writers/cell_text.h"
#include "runtime/writers/format_writers.h"
#include "runtime/writers/little_endian.h"
#include "runtime/writers/workbook_cells.h"

namespace rp::runtime {

namespace {

constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kCodePage = 0x0042;
constexpr std::uint16_t kWindow1 = 0x003D;
constexpr std::uint16_t kFont = 0x0031;
constexpr std::uint16_t kFormat = 0x041E;
constexpr std::uint16_t kXf = 0x00E0;
constexpr std::uint16_t kStyle = 0x0293;
constexpr std::uint16_t kBoundSheet = 0x0085;
constexpr std::uint16_t kSst = 0x00FC;
constexpr std::uint16_t kContinue = 0x003C;
constexpr std::uint16_t kDimensions = 0x0200;
constexpr std::uint16_t kColInfo = 0x007D;
constexpr std::uint16_t kWindow2 = 0x023E;
constexpr std::uint16_t kNumber = 0x0203;
constexpr std::uint16_t kLabel = 0x0204;
constexpr std::uint16_t kLabelSst = 0x00FD;

constexpr std::uint16_t kGlobalsType = 0x0005;
constexpr std::uint16_t kWorksheetType = 0x0010;

// The cell formats.
constexpr std::uint16_t kPlainXf = 15;
constexpr std::uint16_t kDateXf = 16;
constexpr std::uint16_t kDateTimeXf = 17;
constexpr std::uint16_t kTimeXf = 18;
constexpr std::uint16_t kHeadingXf = 19;
constexpr std::uint16_t kBoldFont = 5;  // font number 4 is never written: the fifth FONT is number 5

constexpr std::size_t kMaxBiff8Record = 8224;
constexpr WorkbookXfs kXfs{kPlainXf, kDateXf, kDateTimeXf, kTimeXf};

constexpr int kMaxWidth = 255;

struct Version {
  bool biff8;
  const char* stream;
  std::size_t maxText;
};
// The width that shows a cell of `kind` whole.
int MinimumWidth(ColumnKind kind) {
  switch (kind) {
    case ColumnKind::DateTime:
      return static_cast<int>(kDateTimeFormat.size());
    case ColumnKind::Date:
      return static_cast<int>(kDateFormat.size());
    case ColumnKind::Time:
    case ColumnKind::Number:
    case ColumnKind::Decimal:
      return 8;
    case ColumnKind::String:
      break;
  }
  return 1;
}

constexpr Version kBiff5{false, "Book", 255};
constexpr Version kBiff8{true, "Workbook", 32767};

class BiffWorkbookWriter final : public RowWriter {
 public:
  BiffWorkbookWriter(const Version& version, WriterSetup setup, ByteOutput bytes)
      : RowWriter(std::move(setup)), version_(version), bytes_(std::move(bytes)) {}

 private:
  std::uint32_t FirstDataRow() const { return Setup().Has(WriterOption::HeaderRow) ? 1 : 0; }

  // A short text: BIFF5 a length byte and code page 1252 bytes; BIFF8 a length byte, an option byte and UTF-16.
  std::string ShortText(std::u16string_view text) const {
    std::string out(1, static_cast<char>(text.size()));
    if (version_.biff8) {
      out.push_back('\x01');
      for (char16_t c : text) {
        AppendU16(out, c);
      }
    } else {
      out.append(Utf16ToCp1252(text));
    }
    return out;
  }

  // A cell's row, column and cell format.
  static std::string CellHead(std::uint32_t row, int column, std::uint16_t xf) {
    std::string data;
    AppendU16(data, row);
    AppendU16(data, static_cast<std::uint32_t>(column));
    AppendU16(data, xf);
    return data;
  }

  // A text at worksheet row `row` of the cell of data row `dataRow` (-1 for a heading).
  bool Text(std::uint32_t row, int column, std::u16string_view text, std::uint16_t xf, std::int64_t dataRow) {
    if (text.size() > version_.maxText) {
      return Refuse(
          dataRow, Column(column).heading,
          fmt::format("a text of {} characters is longer than the {} a cell holds", text.size(), version_.maxText));
    }
    if (!version_.biff8 && !FitsCodePage(dataRow, Column(column).heading, text, false, "an Excel 5 workbook")) {
      return false;
    }
    std::string data = CellHead(row, column, xf);
    if (version_.biff8) {
      AppendU32(data, strings_.Add(text));
      AppendRecord(sheet_, kLabelSst, data);
      return true;
    }
    AppendU16(data, static_cast<std::uint32_t>(text.size()));
    for (char16_t c : text) {
      const std::optional<unsigned char> byte = UnicodeToCp1252(c);
      if (!byte) {
        return false;  // BIFF5 texts are code page 1252
      }
      data.push_back(static_cast<char>(*byte));
    }
    AppendRecord(sheet_, kLabel, data);
    return true;
  }

  void Number(std::uint32_t row, int column, double value, std::uint16_t xf) {
    std::string data = CellHead(row, column, xf);
    AppendDouble(data, value);
    AppendRecord(sheet_, kNumber, data);
  }

  std::string Bof(std::uint16_t type) const {
    std::string data;
    AppendU16(data, version_.biff8 ? 0x0600 : 0x0500);
    AppendU16(data, type);
    AppendU16(data, 0x0DBB);  // build
    AppendU16(data, 0x07CC);  // year
    if (version_.biff8) {
      AppendU32(data, 0);     // file history
      AppendU32(data, 0x06);  // lowest version that may read it
    }
    return data;
  }

  bool AcceptColumn(int /*index*/, WriterColumn& /*column*/) override { return true; }

  bool BeginRows() override {
    AppendRecord(sheet_, kBof, Bof(kWorksheetType));
    std::string data;
    const std::uint32_t rows = static_cast<std::uint32_t>(Setup().rowCount) + FirstDataRow();
    if (version_.biff8) {
      AppendU32(data, 0);
      AppendU32(data, rows);
    } else {
      AppendU16(data, 0);
      AppendU16(data, rows);
    }
    AppendU16(data, 0);
    AppendU16(data, static_cast<std::uint32_t>(ColumnCount()));
    AppendU16(data, 0);
    AppendRecord(sheet_, kDimensions, data);
    for (int c = 0; c < ColumnCount(); ++c) {
      const WriterColumn& column = Column(c);
      int width = std::max(column.width, MinimumWidth(column.kind));
      if (FirstDataRow() == 1) {
        width = std::max(width, static_cast<int>(column.heading.size()));
      }
      data.clear();
      AppendU16(data, static_cast<std::uint32_t>(c));
      AppendU16(data, static_cast<std::uint32_t>(c));
      AppendU16(data, static_cast<std::uint32_t>(std::min(width, kMaxWidth)) * 256);
      AppendU16(data, kPlainXf);
      AppendU16(data, 0);
      AppendU16(data, 0);
      AppendRecord(sheet_, kColInfo, data);
    }
    data.clear();
    AppendU16(data, 0x06B6);  // grid, headers, zeros, default colours, outline symbols, selected
    AppendU16(data, 0);
    AppendU16(data, 0);
    if (version_.biff8) {
      AppendU16(data, 0x40);
      data.append(10, '\0');
    } else {
      AppendU32(data, 0);
    }
    AppendRecord(sheet_, kWindow2, data);
    if (FirstDataRow() == 1) {
      for (int c = 0; c < ColumnCount(); ++c) {
        if (!Text(0, c, Column(c).heading, kHeadingXf, -1)) {
          return false;
        }
      }
    }
    return true;
  }

  bool WriteCell(std::int64_t row, int column, const CellValue& value) override {
    const auto y = static_cast<std::uint32_t>(row) + FirstDataRow();
    if (!FitsNumberCell(row, column, value, version_.biff8 ? "an Excel 97 workbook" : "an Excel 5 workbook")) {
      return false;
    }
    const WorkbookCell cell = WorkbookCellOf(value, Column(column).kind, cell_);
    if (cell.kind == WorkbookCell::Kind::Empty) {
      return true;
    }
    if (cell.kind == WorkbookCell::Kind::Text) {
      return Text(y, column, cell.text, kPlainXf, row);
    }
    Number(y, column, cell.number, static_cast<std::uint16_t>(kXfs.Of(cell.format)));
    return true;
  }

  // An XF: font, number format, the style or cell kind, the alignment.
  std::string Xf(std::uint16_t font, std::uint16_t format, bool style, std::uint8_t horizontal) const {
    std::string data;
    AppendU16(data, font);
    AppendU16(data, format);
    AppendU16(data, style ? 0xFFF5 : 0x0001);  // locked; a style has no parent
    if (version_.biff8) {
      data.push_back(static_cast<char>(0x20 | horizontal));  // bottom
      data.push_back('\0');
      data.push_back('\0');
      data.push_back(static_cast<char>(style ? 0 : 0x1C));  // a cell's own format, font and alignment
      data.append(8, '\0');
      AppendU16(data, 0x20C0);  // pattern and background colours: the system's
    } else {
      AppendU16(data, 0x0020u | horizontal | (style ? 0u : 0x1C00u));
      AppendU16(data, 0x20C0);  // pattern and background colours: the system's
      data.append(6, '\0');
    }
    return data;
  }

  void Globals(std::string& out, std::uint32_t sheetOffset) const {
    AppendRecord(out, kBof, Bof(kGlobalsType));
    std::string data;
    AppendU16(data, version_.biff8 ? 1200 : 1252);
    AppendRecord(out, kCodePage, data);
    data.clear();
    for (std::uint32_t field : {0u, 0u, 0x4000u, 0x2000u, 0x0038u, 0u, 0u, 1u, 0x0258u}) {
      AppendU16(data, field);
    }
    AppendRecord(out, kWindow1, data);
    for (int f = 0; f < 5; ++f) {
      data.clear();
      AppendU16(data, 200);  // 10 points, in twentieths
      AppendU16(data, f == 4 ? 0x0001 : 0);
      AppendU16(data, 0x7FFF);  // the window text colour
      AppendU16(data, f == 4 ? 700 : 400);
      data.append(6, '\0');  // escapement, underline, family, character set, reserved
      data.append(ShortText(u"Arial"));
      AppendRecord(out, kFont, data);
    }
    const std::pair<std::uint16_t, std::string_view> formats[] = {
        {kDateFormatNumber, kDateFormat}, {kDateTimeFormatNumber, kDateTimeFormat}, {kTimeFormatNumber, kTimeFormat}};
    for (const auto& [number, pattern] : formats) {
      data.clear();
      AppendU16(data, number);
      if (version_.biff8) {
        AppendU16(data, static_cast<std::uint32_t>(pattern.size()));
        data.push_back('\0');
      } else {
        data.push_back(static_cast<char>(pattern.size()));
      }
      data.append(pattern);
      AppendRecord(out, kFormat, data);
    }
    for (int x = 0; x < 15; ++x) {
      AppendRecord(out, kXf, Xf(0, 0, true, 0));
    }
    AppendRecord(out, kXf, Xf(0, 0, false, 0));
    AppendRecord(out, kXf, Xf(0, kDateFormatNumber, false, 0));
    AppendRecord(out, kXf, Xf(0, kDateTimeFormatNumber, false, 0));
    AppendRecord(out, kXf, Xf(0, kTimeFormatNumber, false, 0));
    AppendRecord(out, kXf, Xf(kBoldFont, 0, false, 2));
    data.clear();
    AppendU16(data, 0x8000);  // built-in style of XF 0
    data.push_back('\0');     // "Normal"
    data.push_back(static_cast<char>(0xFF));
    AppendRecord(out, kStyle, data);
    data.clear();
    AppendU32(data, sheetOffset);
    AppendU16(data, 0);  // visible worksheet
    data.append(ShortText(u"Sheet1"));
    AppendRecord(out, kBoundSheet, data);
    if (version_.biff8) {
      SharedStringTable(out);
    }
    AppendRecord(out, kEof, {});
  }

  // The SST and its CONTINUE records: a string's length and options never part, and a string's characters that
  // go on in the next record are preceded there by their option byte again.
  void SharedStringTable(std::string& out) const {
    std::uint16_t type = kSst;
    std::string data;
    AppendU32(data, strings_.Total());
    AppendU32(data, strings_.Unique());
    const auto next = [&](bool continuesText) {
      AppendRecord(out, type, data);
      type = kContinue;
      data.assign(continuesText ? 1 : 0, '\x01');
    };
    for (const std::u16string& text : strings_.Texts()) {
      if (data.size() + 3 + (text.empty() ? 0 : 2) > kMaxBiff8Record) {
        next(false);
      }
      AppendU16(data, static_cast<std::uint32_t>(text.size()));
      data.push_back('\x01');  // UTF-16 characters
      std::u16string_view rest = text;
      while (!rest.empty()) {
        const std::size_t room = (kMaxBiff8Record - data.size()) / 2;
        if (room == 0) {
          next(true);
          continue;
        }
        const std::size_t count = std::min(room, rest.size());
        for (char16_t c : rest.substr(0, count)) {
          AppendU16(data, c);
        }
        rest.remove_prefix(count);
      }
    }
    AppendRecord(out, type, data);
  }

  bool Finish() override {
    AppendRecord(sheet_, kEof, {});
    std::string stream;
    Globals(stream, 0);
    const auto sheetOffset = static_cast<std::uint32_t>(stream.size());
    stream.clear();
    Globals(stream, sheetOffset);
    stream.append(sheet_);
    sheet_.clear();
    sheet_.shrink_to_fit();
    // The workbook is the one stream at the root of a compound file.
    const std::shared_ptr<RPStorage> root = RPStorage::NewRoot(u"", StorageForm::Memory);
    std::shared_ptr<RPStream> book;
    const std::string_view name(version_.stream);
    if (root->CreateStream(std::u16string(name.begin(), name.end()), book) != kStgOk) return false;
    book->Assign(std::vector<std::uint8_t>(stream.begin(), stream.end()));
    stream = std::string();
    const std::optional<std::vector<std::uint8_t>> file = rpCompoundImage(*root);
    return file && bytes_.Write(std::string_view(reinterpret_cast<const char*>(file->data()), file->size())) &&
           bytes_.Commit();
  }

  const Version& version_;
  ByteOutput bytes_;
  std::string sheet_;
  SharedStrings strings_;
  std::u16string cell_;
};

}  // namespace

std::unique_ptr<RowWriter> MakeBiffWorkbookWriter(DataFormat format, WriterSetup setup) {
  const Version& version = format == DataFormat::Excel8 ? kBiff8 : kBiff5;
  std::optional<ByteOutput> bytes = ByteOutput::Begin(setup.fileName);
  if (!bytes) {
    return nullptr;
  }
  return std::make_unique<BiffWorkbookWriter>(version, std::move(setup), std::move(*bytes));
}

}  // namespace rp::runtime
