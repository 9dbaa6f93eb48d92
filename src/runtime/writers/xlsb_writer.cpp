// Excel 2007 binary workbooks (.xlsb): the parts of an Office Open package in a zip file, the workbook, its
// styles, its shared strings and one worksheet each a stream of BIFF12 records. A record is its type and the
// length of its data, each a little-endian number of seven bits a byte with the high bit set on every byte but the
// last, then the data; texts are a 32-bit count of UTF-16 code units and the code units.
//
// The worksheet: BrtBeginSheet, BrtWsDim (the used range), BrtColInfo per column, BrtBeginSheetData, per row a
// BrtRowHdr and per non-null cell a BrtCellReal (a double) or a BrtCellIsst (the number of a shared string), and
// the closing records. Texts are shared strings; numbers and decimals are numbers; dates, date-times and times are
// serial numbers shown with their formats (a date before 1900 is an ISO text); the header row is bold. A sheet
// holds 16,384 columns and 1,048,576 rows, the header row included; a text of more than 32,767 characters fails
// its value. The package is assembled in a private temporary directory and copied beside the target, then renamed
// over it.

#include <optional>

#include "runtime/files/temp_file.h"
#include "runtime/writers/byte_output.h"
#include "runtime/writers/cell_text.h"
#include "runtime/writers/format_writers.h"
#include "runtime/writers/little_endian.h"
#include "runtime/writers/workbook_cells.h"
#include "runtime/writers/zip_package.h"

namespace rp::runtime {

namespace {

// Record types.
enum Brt : std::uint32_t {
  kRowHdr = 0,
  kCellReal = 5,
  kCellIsst = 7,
  kSstItem = 19,
  kFont = 43,
  kFmt = 44,
  kFill = 45,
  kBorder = 46,
  kXf = 47,
  kStyle = 48,
  kColInfo = 60,
  kBeginSheet = 129,
  kEndSheet = 130,
  kBeginBook = 131,
  kEndBook = 132,
  kBeginBundleShs = 143,
  kEndBundleShs = 144,
  kBeginSheetData = 145,
  kEndSheetData = 146,
  kWsDim = 148,
  kBundleSh = 156,
  kBeginSst = 159,
  kEndSst = 160,
  kBeginStyleSheet = 278,
  kEndStyleSheet = 279,
  kBeginColInfos = 390,
  kEndColInfos = 391,
  kBeginFills = 603,
  kEndFills = 604,
  kBeginFonts = 611,
  kEndFonts = 612,
  kBeginBorders = 613,
  kEndBorders = 614,
  kBeginFmts = 615,
  kEndFmts = 616,
  kBeginCellXfs = 617,
  kEndCellXfs = 618,
  kBeginStyles = 619,
  kEndStyles = 620,
  kBeginCellStyleXfs = 626,
  kEndCellStyleXfs = 627,
};

// The cell formats of the styles part.
constexpr std::uint32_t kPlainXf = 0;
constexpr std::uint32_t kDateXf = 1;
constexpr std::uint32_t kDateTimeXf = 2;
constexpr std::uint32_t kTimeXf = 3;
constexpr std::uint32_t kHeadingXf = 4;

constexpr WorkbookXfs kXfs{kPlainXf, kDateXf, kDateTimeXf, kTimeXf};

constexpr std::size_t kMaxTextLength = 32767;
constexpr int kMaxWidth = 255;
constexpr std::size_t kSheetChunk = 256 * 1024;

constexpr std::string_view kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"bin\" ContentType=\"application/vnd.ms-excel.sheet.binary.macroEnabled.main\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.bin\" ContentType=\"application/vnd.ms-excel.worksheet\"/>"
    "<Override PartName=\"/xl/styles.bin\" ContentType=\"application/vnd.ms-excel.styles\"/>"
    "<Override PartName=\"/xl/sharedStrings.bin\" ContentType=\"application/vnd.ms-excel.sharedStrings\"/>"
    "</Types>";

constexpr std::string_view kPackageRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.bin\"/>"
    "</Relationships>";

constexpr std::string_view kWorkbookRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.bin\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.bin\"/>"
    "<Relationship Id=\"rId3\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
    "Target=\"sharedStrings.bin\"/>"
    "</Relationships>";

void AppendVarNumber(std::string& out, std::uint32_t value) {
  do {
    const auto low = static_cast<char>(value & 0x7F);
    value >>= 7;
    out.push_back(static_cast<char>(low | (value != 0 ? 0x80 : 0)));
  } while (value != 0);
}

void Record(std::string& out, std::uint32_t type, std::string_view data = {}) {
  AppendVarNumber(out, type);
  AppendVarNumber(out, static_cast<std::uint32_t>(data.size()));
  out.append(data);
}

void AppendWideText(std::string& out, std::u16string_view text) {
  AppendU32(out, static_cast<std::uint32_t>(text.size()));
  for (char16_t c : text) {
    AppendU16(out, c);
  }
}

void AppendAsciiWideText(std::string& out, std::string_view text) {
  AppendWideText(out, std::u16string(text.begin(), text.end()));
}

// A colour: the theme's text colour.
void AppendTextColour(std::string& out) {
  out.append("\x07\x01\0\0\0\0\0\xff", 8);
}

std::string Count(std::uint32_t count) {
  std::string data;
  AppendU32(data, count);
  return data;
}

std::string StylesPart() {
  std::string out;
  Record(out, kBeginStyleSheet);
  Record(out, kBeginFmts, Count(3));
  const std::pair<std::uint16_t, std::string_view> formats[] = {
      {kDateFormatNumber, kDateFormat}, {kDateTimeFormatNumber, kDateTimeFormat}, {kTimeFormatNumber, kTimeFormat}};
  for (const auto& [number, pattern] : formats) {
    std::string data;
    AppendU16(data, number);
    AppendAsciiWideText(data, pattern);
    Record(out, kFmt, data);
  }
  Record(out, kEndFmts);
  Record(out, kBeginFonts, Count(2));
  for (const bool bold : {false, true}) {
    std::string data;
    AppendU16(data, 220);  // 11 points, in twentieths
    AppendU16(data, 0);
    AppendU16(data, bold ? 700 : 400);
    AppendU16(data, 0);            // neither super- nor subscript
    data.append("\0\x02\0\0", 4);  // no underline, swiss family, ANSI, unused
    AppendTextColour(data);
    data.push_back('\x02');  // the theme's minor font
    AppendAsciiWideText(data, "Calibri");
    Record(out, kFont, data);
  }
  Record(out, kEndFonts);
  Record(out, kBeginFills, Count(2));
  for (const std::uint32_t pattern : {0u, 17u}) {  // none, gray 12.5%
    std::string data;
    AppendU32(data, pattern);
    data.append("\x03\x40\0\0\0\0\0\xff", 8);  // foreground: the system's
    data.append("\x03\x41\0\0\0\0\0\xff", 8);  // background
    data.append(4 + 5 * 8 + 4, '\0');          // no gradient
    Record(out, kFill, data);
  }
  Record(out, kEndFills);
  Record(out, kBeginBorders, Count(1));
  std::string border(1, '\0');
  for (int side = 0; side < 5; ++side) {
    border.append("\0\0\x01\0\0\0\0\0\0\xff", 10);  // no line, automatic colour
  }
  Record(out, kBorder, border);
  Record(out, kEndBorders);
  // An XF: parent, number format, font, fill, border, rotation, indent, alignment and protection, attributes.
  const auto xf = [](std::uint16_t parent, std::uint16_t format, std::uint16_t font, std::uint16_t alignment) {
    std::string data;
    AppendU16(data, parent);
    AppendU16(data, format);
    AppendU16(data, font);
    AppendU16(data, 0);
    AppendU16(data, 0);
    data.append(2, '\0');
    AppendU16(data, 0x1010u | alignment);  // bottom, locked
    data.push_back(parent == 0xFFFF ? '\0' : '\x03');
    data.push_back('\0');
    return data;
  };
  Record(out, kBeginCellStyleXfs, Count(1));
  Record(out, kXf, xf(0xFFFF, 0, 0, 0));
  Record(out, kEndCellStyleXfs);
  Record(out, kBeginCellXfs, Count(5));
  Record(out, kXf, xf(0, 0, 0, 0));
  Record(out, kXf, xf(0, kDateFormatNumber, 0, 0));
  Record(out, kXf, xf(0, kDateTimeFormatNumber, 0, 0));
  Record(out, kXf, xf(0, kTimeFormatNumber, 0, 0));
  Record(out, kXf, xf(0, 0, 1, 2));  // bold, centred
  Record(out, kEndCellXfs);
  Record(out, kBeginStyles, Count(1));
  std::string normal;
  AppendU32(normal, 0);
  AppendU16(normal, 1);  // built in
  normal.push_back('\0');
  normal.push_back(static_cast<char>(0xFF));
  AppendAsciiWideText(normal, "Normal");
  Record(out, kStyle, normal);
  Record(out, kEndStyles);
  Record(out, kEndStyleSheet);
  return out;
}

std::string WorkbookPart() {
  std::string out;
  Record(out, kBeginBook);
  Record(out, kBeginBundleShs);
  std::string sheet;
  AppendU32(sheet, 0);  // visible
  AppendU32(sheet, 1);  // the sheet's tab number
  AppendWideText(sheet, u"rId1");
  AppendWideText(sheet, u"Sheet1");
  Record(out, kBundleSh, sheet);
  Record(out, kEndBundleShs);
  Record(out, kEndBook);
  return out;
}

class XlsbWriter final : public RowWriter {
 public:
  XlsbWriter(WriterSetup setup, ByteOutput bytes, TempDirectory directory, ZipPackage package)
      : RowWriter(std::move(setup)),
        bytes_(std::move(bytes)),
        directory_(std::move(directory)),
        package_(std::move(package)) {}

  static std::string PackagePath(const TempDirectory& directory) { return directory.Path() + "/book.xlsb"; }

 private:
  std::uint32_t FirstDataRow() const { return Setup().Has(WriterOption::HeaderRow) ? 1 : 0; }

  void RowHeader(std::uint32_t row) {
    std::string data;
    AppendU32(data, row);
    AppendU32(data, kPlainXf);
    AppendU16(data, 300);  // 15 points, in twentieths
    AppendU16(data, 0);
    data.push_back('\0');
    AppendU32(data, 1);  // one span of columns
    AppendU32(data, 0);
    AppendU32(data, static_cast<std::uint32_t>(std::max(ColumnCount() - 1, 0)));
    Record(sheet_, kRowHdr, data);
  }

  static std::string CellHead(int column, std::uint32_t xf) {
    std::string data;
    AppendU32(data, static_cast<std::uint32_t>(column));
    AppendU32(data, xf);
    return data;
  }

  bool Text(int column, std::u16string_view text, std::uint32_t xf) {
    if (text.size() > kMaxTextLength) {
      return false;
    }
    std::string data = CellHead(column, xf);
    AppendU32(data, strings_.Add(text));
    Record(sheet_, kCellIsst, data);
    return true;
  }

  void Number(int column, double value, std::uint32_t xf) {
    std::string data = CellHead(column, xf);
    AppendDouble(data, value);
    Record(sheet_, kCellReal, data);
  }

  bool FlushSheet() {
    const bool ok = package_.Write(sheet_);
    sheet_.clear();
    return ok;
  }

  bool AcceptColumn(int /*index*/, WriterColumn& /*column*/) override { return true; }

  bool BeginRows() override {
    const std::int64_t cells = Setup().rowCount * ColumnCount();
    if (!package_.BeginEntry("xl/worksheets/sheet1.bin", cells > 50'000'000)) {
      return false;
    }
    Record(sheet_, kBeginSheet);
    const std::int64_t rows = Setup().rowCount + FirstDataRow();
    std::string data;
    AppendU32(data, 0);
    AppendU32(data, static_cast<std::uint32_t>(std::max<std::int64_t>(rows - 1, 0)));
    AppendU32(data, 0);
    AppendU32(data, static_cast<std::uint32_t>(std::max(ColumnCount() - 1, 0)));
    Record(sheet_, kWsDim, data);
    if (ColumnCount() > 0) {
      Record(sheet_, kBeginColInfos);
      for (int c = 0; c < ColumnCount(); ++c) {
        const WriterColumn& column = Column(c);
        int width = std::max(column.width, column.kind == ColumnKind::String ? 1 : 10);
        if (FirstDataRow() == 1) {
          width = std::max(width, static_cast<int>(column.heading.size()) + 1);
        }
        data.clear();
        AppendU32(data, static_cast<std::uint32_t>(c));
        AppendU32(data, static_cast<std::uint32_t>(c));
        AppendU32(data, static_cast<std::uint32_t>(std::min(width, kMaxWidth)) * 256);
        AppendU32(data, kPlainXf);
        AppendU16(data, 0x0002);  // a width of its own
        Record(sheet_, kColInfo, data);
      }
      Record(sheet_, kEndColInfos);
    }
    Record(sheet_, kBeginSheetData);
    if (FirstDataRow() == 1) {
      RowHeader(0);
      for (int c = 0; c < ColumnCount(); ++c) {
        if (!Text(c, Column(c).heading, kHeadingXf)) {
          return false;
        }
      }
    }
    return true;
  }

  bool WriteCell(std::int64_t row, int column, const CellValue& value) override {
    if (column == 0) {
      RowHeader(static_cast<std::uint32_t>(row) + FirstDataRow());
    }
    if (!FitsNumberCell(row, column, value, "an Excel 2007 binary workbook")) {
      return false;
    }
    const WorkbookCell cell = WorkbookCellOf(value, Column(column).kind, cell_);
    if (cell.kind == WorkbookCell::Kind::Empty) {
      return true;
    }
    if (cell.kind == WorkbookCell::Kind::Text) {
      return Text(column, cell.text, kPlainXf);
    }
    Number(column, cell.number, kXfs.Of(cell.format));
    return true;
  }

  bool EndRow(std::int64_t /*row*/) override { return sheet_.size() < kSheetChunk || FlushSheet(); }

  std::string SharedStringsPart() const {
    std::string out;
    std::string data;
    AppendU32(data, strings_.Total());
    AppendU32(data, strings_.Unique());
    Record(out, kBeginSst, data);
    for (const std::u16string& text : strings_.Texts()) {
      data.assign(1, '\0');  // plain text
      AppendWideText(data, text);
      Record(out, kSstItem, data);
    }
    Record(out, kEndSst);
    return out;
  }

  bool Finish() override {
    Record(sheet_, kEndSheetData);
    Record(sheet_, kEndSheet);
    const bool written =
        FlushSheet() && package_.Entry("[Content_Types].xml", kContentTypes) &&
        package_.Entry("_rels/.rels", kPackageRelationships) && package_.Entry("xl/workbook.bin", WorkbookPart()) &&
        package_.Entry("xl/_rels/workbook.bin.rels", kWorkbookRelationships) &&
        package_.Entry("xl/styles.bin", StylesPart()) && package_.Entry("xl/sharedStrings.bin", SharedStringsPart());
    if (!package_.Close() || !written) {
      return false;
    }
    const std::optional<std::string> bytes = ReadWholeFile(PackagePath(directory_));
    return bytes && bytes_.Write(*bytes) && bytes_.Commit();
  }

  ByteOutput bytes_;
  TempDirectory directory_;
  ZipPackage package_;
  std::string sheet_;
  SharedStrings strings_;
  std::u16string cell_;
};

}  // namespace

std::unique_ptr<RowWriter> MakeXlsbWriter(WriterSetup setup) {
  std::optional<ByteOutput> bytes = ByteOutput::Begin(setup.fileName);
  std::optional<TempDirectory> directory = TempDirectory::Create("rpxlsb");
  if (!bytes || !directory) {
    return nullptr;
  }
  std::optional<ZipPackage> package = ZipPackage::Create(XlsbWriter::PackagePath(*directory));
  if (!package) {
    return nullptr;
  }
  return std::make_unique<XlsbWriter>(std::move(setup), std::move(*bytes), std::move(*directory), std::move(*package));
}

}  // namespace rp::runtime
