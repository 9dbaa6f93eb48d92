// Excel 2007 workbooks (.xlsx), written by libxlsxwriter: one worksheet, rows from the first, a bold header row
// when asked for, texts as strings, numbers and decimals as numbers, dates, date-times and times as typed values
// with the formats "yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss" and "hh:mm:ss". Dates before 1900, which the workbook's
// date system cannot hold, are ISO texts. A sheet holds 16,384 columns and 1,048,576 rows, the header row
// included; a text of more than 32,767 characters fails its value. The workbook is assembled in a private
// temporary directory and copied beside the target, then renamed over it.

#include <xlsxwriter.h>

#include <memory>
#include <optional>

#include "runtime/files/temp_file.h"
#include "runtime/writers/byte_output.h"
#include "runtime/writers/cell_text.h"
#include "runtime/writers/format_writers.h"

namespace rp::runtime {

namespace {

constexpr std::size_t kMaxTextLength = 32767;

// Closing a workbook also frees it; a workbook that is dropped unfinished is closed all the same.
struct WorkbookCloser {
  void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};
using Workbook = std::unique_ptr<lxw_workbook, WorkbookCloser>;

class XlsxWriter final : public RowWriter {
 public:
  XlsxWriter(WriterSetup setup, ByteOutput bytes, TempDirectory directory)
      : RowWriter(std::move(setup)), bytes_(std::move(bytes)), directory_(std::move(directory)) {
    path_ = directory_->Path() + "/book.xlsx";
    tmpdir_ = directory_->Path();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmpdir_.data();
    options.use_zip64 = LXW_TRUE;
    workbook_.reset(workbook_new_opt(path_.c_str(), &options));
    if (workbook_) {
      sheet_ = workbook_add_worksheet(workbook_.get(), nullptr);
      bold_ = workbook_add_format(workbook_.get());
      format_set_bold(bold_);
      date_ = NumberFormat("yyyy-mm-dd");
      dateTime_ = NumberFormat("yyyy-mm-dd hh:mm:ss");
      time_ = NumberFormat("hh:mm:ss");
    }
  }

  bool Started() const { return workbook_ && sheet_ && bold_ && date_ && dateTime_ && time_; }

 private:
  lxw_format* NumberFormat(const char* pattern) {
    lxw_format* format = workbook_add_format(workbook_.get());
    if (format) {
      format_set_num_format(format, pattern);
    }
    return format;
  }

  lxw_row_t FirstDataRow() const { return Setup().Has(WriterOption::HeaderRow) ? 1 : 0; }

  bool Text(lxw_row_t row, int column, std::u16string_view text, lxw_format* format) {
    if (text.size() > kMaxTextLength) {
      return false;
    }
    const std::string utf8 = Utf16ToUtf8(text);
    return worksheet_write_string(sheet_, row, static_cast<lxw_col_t>(column), utf8.c_str(), format) == LXW_NO_ERROR;
  }

  bool AcceptColumn(int /*index*/, WriterColumn& /*column*/) override { return true; }

  bool BeginRows() override {
    if (FirstDataRow() == 1) {
      for (int c = 0; c < ColumnCount(); ++c) {
        if (!Text(0, c, Column(c).heading, bold_)) {
          return false;
        }
      }
    }
    return true;
  }

  bool WriteCell(std::int64_t row, int column, const CellValue& value) override {
    const auto y = static_cast<lxw_row_t>(row) + FirstDataRow();
    const auto x = static_cast<lxw_col_t>(column);
    if (std::holds_alternative<std::monostate>(value)) {
      return true;
    }
    if (const auto* text = std::get_if<std::u16string_view>(&value)) {
      return Text(y, column, *text, nullptr);
    }
    if (const auto* number = std::get_if<double>(&value)) {
      return worksheet_write_number(sheet_, y, x, *number, nullptr) == LXW_NO_ERROR;
    }
    if (const auto* decimal = std::get_if<Decimal>(&value)) {
      if (!FitsNumberCell(row, column, value, "an Excel 2007 workbook")) {
        return false;
      }
      return worksheet_write_number(sheet_, y, x, shDecToDouble(*decimal), nullptr) == LXW_NO_ERROR;
    }
    const DateTime& moment = std::get<DateTime>(value);
    const ColumnKind kind = Column(column).kind;
    const double seconds = moment.hour * 3600.0 + moment.minute * 60.0 + moment.second + moment.microseconds / 1e6;
    if (kind == ColumnKind::Time || !moment.HasDate()) {
      return worksheet_write_number(sheet_, y, x, seconds / 86400.0, time_) == LXW_NO_ERROR;
    }
    if (moment.year < 0) {
      cell_.clear();
      AppendCellText(cell_, value, kind);
      return Text(y, column, cell_, nullptr);
    }
    const bool withTime = kind == ColumnKind::DateTime && moment.HasTime();
    lxw_datetime stamp{moment.year + 1900,
                       moment.month + 1,
                       moment.day,
                       withTime ? moment.hour : 0,
                       withTime ? moment.minute : 0,
                       withTime ? moment.second + moment.microseconds / 1e6 : 0.0};
    return worksheet_write_datetime(sheet_, y, x, &stamp, withTime ? dateTime_ : date_) == LXW_NO_ERROR;
  }

  bool Finish() override {
    lxw_workbook* workbook = workbook_.release();
    if (workbook_close(workbook) != LXW_NO_ERROR) {
      return false;
    }
    const std::optional<std::string> bytes = ReadWholeFile(path_);
    return bytes && bytes_->Write(*bytes) && bytes_->Commit();
  }

  std::optional<ByteOutput> bytes_;
  std::optional<TempDirectory> directory_;
  std::string path_;
  std::string tmpdir_;
  Workbook workbook_;
  lxw_worksheet* sheet_ = nullptr;
  lxw_format* bold_ = nullptr;
  lxw_format* date_ = nullptr;
  lxw_format* dateTime_ = nullptr;
  lxw_format* time_ = nullptr;
  std::u16string cell_;
};

}  // namespace

std::unique_ptr<RowWriter> MakeXlsxWriter(WriterSetup setup) {
  std::optional<ByteOutput> bytes = ByteOutput::Begin(setup.fileName);
  std::optional<TempDirectory> directory = TempDirectory::Create("rpxlsx");
  if (!bytes || !directory) {
    return nullptr;
  }
  auto writer = std::make_unique<XlsxWriter>(std::move(setup), std::move(*bytes), std::move(*directory));
  if (!writer->Started()) {
    return nullptr;
  }
  return writer;
}

}  // namespace rp::runtime
