// Excel 2007 workbooks (.xlsx), written by libxlsxwriter: one worksheet, rows from the first, a bold header row
// when asked for, texts as strings, numbers and decimals as numbers, dates, date-times and times as typed values
// with the formats "yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss" and "hh:mm:ss". Dates before 1900, which the workbook's
// date system cannot hold, are ISO texts. A sheet holds 16,384 columns and 1,048,576 rows, the header row
// included; a text of more than 32,767 characters fails its value. The workbook is assembled in a private
// temporary directory and copied beside the target, then renamed over it. What the library would print on the
// standard error when it fails is left out: the save's failure says why, with the temporary directory.

#include <sys/mman.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "runtime/files/atomic_file.h"
#include "runtime/files/temp_file.h"
#include "runtime/writers/byte_output.h"
#include "runtime/writers/cell_text.h"
#include "runtime/writers/format_writers.h"

namespace rp::runtime {

namespace {

constexpr std::size_t kMaxTextLength = 32767;

// While it lives, what is written on the standard error (the library's "[ERROR][packager.c:...]" lines) is held
// back; `Release` writes it after all when the work succeeded, and drops it when the failure is said otherwise.
class StandardErrorHeld {
 public:
  StandardErrorHeld() {
    std::fflush(stderr);
    held_ = ::memfd_create("rpxlsx-messages", MFD_CLOEXEC);
    saved_ = held_ >= 0 ? ::dup(STDERR_FILENO) : -1;
    if (saved_ < 0 || ::dup2(held_, STDERR_FILENO) < 0) Restore();
  }
  StandardErrorHeld(const StandardErrorHeld&) = delete;
  StandardErrorHeld& operator=(const StandardErrorHeld&) = delete;
  ~StandardErrorHeld() { Release(true); }

  void Release(bool show) {
    if (saved_ < 0) return Restore();
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    if (show) {
      char buffer[4096];
      ::lseek(held_, 0, SEEK_SET);
      for (ssize_t got; (got = ::read(held_, buffer, sizeof buffer)) > 0;) {
        if (::write(STDERR_FILENO, buffer, static_cast<std::size_t>(got)) != got) break;
      }
    }
    Restore();
  }

 private:
  void Restore() {
    if (saved_ >= 0) ::close(saved_);
    if (held_ >= 0) ::close(held_);
    saved_ = held_ = -1;
  }
  int held_ = -1, saved_ = -1;
};

// Closing a workbook also frees it; a workbook that is dropped unfinished is closed all the same, quietly.
struct WorkbookCloser {
  void operator()(lxw_workbook* workbook) const {
    StandardErrorHeld messages;  // the save has failed already, and says why
    workbook_close(workbook);
    messages.Release(false);
  }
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
    StandardErrorHeld messages;
    errno = 0;
    lxw_workbook* opened = workbook_new_opt(path_.c_str(), &options);
    // The system's reason when the workbook's temporary files could not be made; the later steps only allocate.
    const int opening = opened != nullptr ? ENOMEM : errno != 0 ? errno : EIO;
    workbook_.reset(opened);
    if (workbook_) {
      sheet_ = workbook_add_worksheet(workbook_.get(), nullptr);
      bold_ = workbook_add_format(workbook_.get());
      format_set_bold(bold_);
      date_ = NumberFormat("yyyy-mm-dd");
      dateTime_ = NumberFormat("yyyy-mm-dd hh:mm:ss");
      time_ = NumberFormat("hh:mm:ss");
    }
    if (!Started()) {
      NoteFileFailure(opening, TemporaryDirectoryRoot());
      messages.Release(false);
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
    StandardErrorHeld messages;
    errno = 0;
    if (workbook_close(workbook) != LXW_NO_ERROR) {
      // The workbook is assembled in the temporary directory: a full one is the usual reason.
      NoteFileFailure(errno != 0 ? errno : EIO, TemporaryDirectoryRoot());
      messages.Release(false);
      return false;
    }
    messages.Release(true);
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
  errno = 0;
  std::optional<TempDirectory> directory = TempDirectory::Create("rpxlsx");
  if (bytes && !directory) NoteFileFailure(errno != 0 ? errno : EIO, TemporaryDirectoryRoot());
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
