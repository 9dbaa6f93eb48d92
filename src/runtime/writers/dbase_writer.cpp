// dBASE II and III tables.
//
// dBASE III: a 32-byte header (version 3, date of the last update as year-1900, month, day; the record count as
// 32 bits; the header length and the record length as 16 bits; byte 29 the code page mark 0x03, code page 1252),
// one 32-byte descriptor per field (name of at most 10 characters, NUL-padded to 11 bytes; type; length;
// decimal places), the terminator 0x0D, the records, and the end mark 0x1A.
// dBASE II: an 8-byte header (version 2; the record count as 16 bits; month, day, year-1900; the record length as
// 16 bits), 32 slots of 16-byte descriptors (name, type, length, data address 0, decimal places) where 0x0D ends
// the used ones, one byte 0x0D; 521 bytes in all. dBASE II has no date type, so dates are ISO text there.
//
// Each record is a space (not deleted) and the fields, all text: a text left-aligned and padded with spaces, a
// number right-aligned (20 characters, or as many as its widest value needs, with the places its values need at 15
// significant digits, up to 15, or 6 when they were not counted; a decimal with its own places up to 15), a date
// as YYYYMMDD, a time or date-time as ISO text; a null is all spaces. A text field is as wide as its column, at
// most 254 characters. Field names are the headings in upper-case ASCII letters, digits and "_", cut to 10
// characters and made unique. A text longer than its field, a number too wide for its field, or a table of more
// records, fields or bytes per record than the version holds, fails with its reason.

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>

#include "runtime/writers/byte_output.h"
#include "runtime/writers/cell_text.h"
#include "runtime/writers/format_writers.h"
#include "runtime/writers/little_endian.h"

namespace rp::runtime {

namespace {

struct Version {
  bool three;           // dBASE III, else II
  int maxRecordLength;  // bytes of a record, deletion mark included
};

constexpr Version kDBase2{false, 1000};
constexpr Version kDBase3{true, 4000};
constexpr int kNumberLength = 20;
constexpr int kNumberPlaces = 6;
constexpr int kMaxDecimalPlaces = 15;
constexpr int kMaxTextLength = 254;
constexpr std::size_t kNameLength = 10;

struct Field {
  std::string name;
  char type = 'C';
  int length = 0;
  int places = 0;
};

// The name bytes of a field, NUL-padded to 11.
void PutName(std::string& out, const std::string& name) {
  out.append(name);
  out.append(11 - name.size(), '\0');
}

class DBaseWriter final : public RowWriter {
 public:
  DBaseWriter(const Version& version, WriterSetup setup, ByteOutput bytes)
      : RowWriter(std::move(setup)), version_(version), bytes_(std::move(bytes)) {}

 private:
  bool AcceptColumn(int /*index*/, WriterColumn& column) override {
    Field field;
    field.name = UniqueName(column.heading);
    switch (column.kind) {
      case ColumnKind::String:
        // A wider column gets the widest field; only a value longer than that is refused.
        field.length = std::clamp(column.width, 1, kMaxTextLength);
        break;
      case ColumnKind::Number:
        field = {field.name, 'N', std::max(kNumberLength, column.numberWidth),
                 column.places >= 0 ? std::min(column.places, kMaxDecimalPlaces) : kNumberPlaces};
        if (field.length > kMaxTextLength) {
          return Refuse(-1, column.heading,
                        fmt::format("its widest number takes {} characters, more than the {} of a field", field.length,
                                    kMaxTextLength));
        }
        break;
      case ColumnKind::Decimal:
        field = {field.name, 'N', kNumberLength, std::min(column.width, kMaxDecimalPlaces)};
        break;
      case ColumnKind::Date:
        field.type = version_.three ? 'D' : 'C';
        field.length = version_.three ? 8 : 10;
        break;
      case ColumnKind::Time:
        field.length = 15;  // hh:mm:ss.ffffff
        break;
      case ColumnKind::DateTime:
        field.length = 26;  // yyyy-mm-dd hh:mm:ss.ffffff
        break;
    }
    recordLength_ += field.length;
    fields_.push_back(std::move(field));
    if (recordLength_ > version_.maxRecordLength) {
      return Refuse(-1, column.heading,
                    fmt::format("with it a record takes {} bytes, more than the {} of {}", recordLength_,
                                version_.maxRecordLength, version_.three ? "dBASE III" : "dBASE II"));
    }
    return true;
  }

  std::string UniqueName(std::u16string_view heading) {
    std::string name;
    for (char16_t c : heading) {
      if (name.size() == kNameLength) {
        break;
      }
      if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
        name.push_back(static_cast<char>(c >= u'a' ? c - u'a' + 'A' : c));
      } else if (c >= u'0' && c <= u'9' && !name.empty()) {
        name.push_back(static_cast<char>(c));
      } else {
        name.push_back(name.empty() ? 'F' : '_');
      }
    }
    if (name.empty()) {
      name = "F";
    }
    for (int n = 2; names_.count(name) != 0; ++n) {
      const std::string suffix = fmt::format("_{}", n);
      name = name.substr(0, std::min(name.size(), kNameLength - suffix.size())) + suffix;
    }
    names_.insert(name);
    return name;
  }

  bool BeginRows() override {
    if (ColumnCount() == 0) {
      return false;
    }
    const DateTime today = shCurrentDateTime();
    const auto year = static_cast<char>(today.HasDate() ? today.year % 256 : 0);
    const auto month = static_cast<char>(today.HasDate() ? today.month + 1 : 1);
    const auto day = static_cast<char>(today.HasDate() ? today.day : 1);
    std::string header;
    if (version_.three) {
      header.push_back(0x03);
      header.append({year, month, day});
      AppendU32(header, static_cast<std::uint32_t>(Setup().rowCount));
      AppendU16(header, static_cast<std::uint32_t>(32 + 32 * fields_.size() + 1));
      AppendU16(header, static_cast<std::uint32_t>(recordLength_));
      header.append(17, '\0');
      header.push_back(0x03);  // code page 1252
      header.append(2, '\0');
      for (const Field& field : fields_) {
        PutName(header, field.name);
        header.push_back(field.type);
        header.append(4, '\0');
        header.push_back(static_cast<char>(field.length));
        header.push_back(static_cast<char>(field.places));
        header.append(14, '\0');
      }
      header.push_back(0x0D);
    } else {
      header.push_back(0x02);
      AppendU16(header, static_cast<std::uint32_t>(Setup().rowCount));
      header.append({month, day, year});
      AppendU16(header, static_cast<std::uint32_t>(recordLength_));
      for (const Field& field : fields_) {
        PutName(header, field.name);
        header.push_back(field.type);
        header.push_back(static_cast<char>(field.length));
        header.append(2, '\0');
        header.push_back(static_cast<char>(field.places));
      }
      header.push_back(0x0D);
      header.resize(521, '\0');
    }
    return bytes_->Write(header);
  }

  // Appends `text` padded to `length` (left- or right-aligned); false when it is longer.
  bool AppendPadded(std::string_view text, int length, bool right) {
    if (text.size() > static_cast<std::size_t>(length)) {
      return false;
    }
    if (right) {
      record_.append(length - text.size(), ' ');
    }
    record_.append(text);
    if (!right) {
      record_.append(length - text.size(), ' ');
    }
    return true;
  }

  bool WriteCell(std::int64_t row, int column, const CellValue& value) override {
    const Field& field = fields_[static_cast<std::size_t>(column)];
    if (column == 0) {
      record_.assign(1, ' ');
    }
    if (std::holds_alternative<std::monostate>(value)) {
      record_.append(static_cast<std::size_t>(field.length), ' ');
    } else if (const auto* text = std::get_if<std::u16string_view>(&value)) {
      if (!FitsCodePage(row, Column(column).heading, *text, false, version_.three ? "dBASE III" : "dBASE II")) {
        return false;
      }
      const std::string bytes = Utf16ToCp1252(*text);
      if (!AppendPadded(bytes, field.length, false)) {
        return Refuse(
            row, Column(column).heading,
            fmt::format("a text of {} characters is longer than its field of {}", bytes.size(), field.length));
      }
    } else if (const auto* number = std::get_if<double>(&value); number && field.type == 'N') {
      // The field keeps a fixed number of places: a number that needs more for its 15 significant digits is
      // refused, never rounded.
      const std::string written = fmt::format("{:.{}f}", *number, field.places);
      double back = 0;
      std::from_chars(written.data(), written.data() + written.size(), back);
      if (fmt::format("{:.15g}", back) != fmt::format("{:.15g}", *number)) {
        return Refuse(
            row, Column(column).heading,
            fmt::format("the number {} needs more than the {} decimal places its field keeps", *number, field.places));
      }
      if (!AppendPadded(written, field.length, true)) {
        return Refuse(row, Column(column).heading,
                      fmt::format("the number {} is wider than its field of {}", *number, field.length));
      }
    } else if (const auto* decimal = std::get_if<Decimal>(&value)) {
      Decimal rounded;
      shDecRound(rounded, *decimal, field.places);
      if (!AppendPadded(Utf16ToUtf8(shDecToText(rounded)), field.length, true)) {
        return Refuse(row, Column(column).heading,
                      fmt::format("the number {} is wider than its field of {}", Utf16ToUtf8(shDecToText(rounded)),
                                  field.length));
      }
    } else if (const auto* date = std::get_if<DateTime>(&value); date && field.type == 'D') {
      if (!AppendPadded(fmt::format("{:04d}{:02d}{:02d}", date->year + 1900, date->month + 1, date->day), 8, false)) {
        return false;
      }
    } else {
      cell_.clear();
      AppendCellText(cell_, value, Column(column).kind);
      if (!AppendPadded(Utf16ToUtf8(cell_), field.length, false)) {
        return false;
      }
    }
    return true;
  }

  bool EndRow(std::int64_t /*row*/) override { return bytes_->Write(record_); }

  bool Finish() override { return bytes_->Write("\x1A") && bytes_->Commit(); }

  const Version& version_;
  std::optional<ByteOutput> bytes_;
  std::vector<Field> fields_;
  std::set<std::string> names_;
  int recordLength_ = 1;  // the deletion mark
  std::string record_;
  std::u16string cell_;
};

}  // namespace

std::unique_ptr<RowWriter> MakeDBaseWriter(DataFormat format, WriterSetup setup) {
  const Version& version = format == DataFormat::DBase2 ? kDBase2 : kDBase3;
  std::optional<ByteOutput> bytes = ByteOutput::Begin(setup.fileName);
  if (!bytes) {
    return nullptr;
  }
  return std::make_unique<DBaseWriter>(version, std::move(setup), std::move(*bytes));
}

}  // namespace rp::runtime
