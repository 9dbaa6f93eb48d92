// Sending the rows of one buffer to the host's application server through its libraries, opened by name for the
// length of one send.

#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/api/host_records.h"
#include "engine/api/result_set_impl.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/data/data_buffer.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/item_value.h"
#include "engine/data/table_record.h"
#include "runtime/files/text_encoding.h"
#include "runtime/script/script_context.h"
#include "runtime/value/decimal.h"

namespace rp {
namespace {

// The codes a send reports besides 0, and -1 when a column buffer cannot be allocated. -10 covers
// a library that does not open, a dispatch library whose VorInVorlan answers 0, and a decimal that
// cannot be converted; -11 means one of the six dispatch entries is absent.
constexpr int kNoLibrary = -10;
constexpr int kNoEntry = -11;
constexpr int kServerFailed = -12;
constexpr int kBadBuffer = -5;
// Holds either ISO form with its closing null: "2024-03-09" takes 11 bytes and "23:59:59.999999"
// takes 16.
constexpr std::int32_t kIsoTextSize = 32;

// A library opened for one send, closed when it goes.
class Library {
 public:
  // RTLD_NOW makes a library with unresolved functions fail here, where Open() reports it, instead
  // of at a later call. RTLD_LOCAL keeps its symbols out of the lookups of libraries loaded
  // afterwards.
  explicit Library(const char* name) : handle_(::dlopen(name, RTLD_NOW | RTLD_LOCAL)) {}
  // A copy would hold the same handle and close it a second time.
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  ~Library() {
    // Gives back the one reference dlopen took; a library the process had already loaded by other
    // means stays mapped.
    if (handle_ != nullptr) ::dlclose(handle_);
  }
  bool Open() const { return handle_ != nullptr; }
  template <class Entry>
  Entry Find(const char* name) const {
    // Ask Open() first: where RTLD_DEFAULT is a null pointer, as in glibc, dlsym with a null
    // handle searches the whole process. An absent entry gives null.
    return reinterpret_cast<Entry>(::dlsym(handle_, name));
  }

 private:
  void* handle_;
};

// The entries of the dispatch library. They point into it, so they may be called only while the
// Library they were found in lives.
struct Dispatch {
  VorInVorlanFunc inVorlan = nullptr;
  VorBeginResultsFunc beginResults = nullptr;
  VorDescribeColFunc describeCol = nullptr;
  VorBindColFunc bindCol = nullptr;
  VorSendDataFunc sendData = nullptr;
  VorEndResultsFunc endResults = nullptr;
};

bool IsLeap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days since 1 January of the same year, with month from 0 and day from 1: 1 March 2000 is month
// 2, day 1, so 0 + 31 + 29 = 60.
int DayOfYear(int year, int month, int day) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int days = day - 1;
  for (int m = 0; m < month && m < 12; ++m) days += kDays[m] + (m == 1 && IsLeap(year) ? 1 : 0);
  return days;
}

// The text as UTF-8, cut at a character boundary to at most `size` bytes.
std::string Utf8Within(std::u16string_view text, std::size_t size) {
  std::string bytes = runtime::Utf16ToUtf8(text);
  if (bytes.size() <= size) return bytes;
  // bytes[end] is the first byte to be dropped. While it is a UTF-8 continuation byte the cut lies
  // inside a character, so it moves back to that character's lead byte: "a" and a two-byte letter
  // within 2 bytes leave "a".
  std::size_t end = size;
  while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) --end;
  bytes.resize(end);
  return bytes;
}

// Converts decimals into the server's form through libvcs, opened at the first decimal of a send and kept for the
// rest of it.
class DecimalConverter {
 public:
  // 0 done; -10 without the library, its entries or its context, or when the conversion fails.
  int Convert(const runtime::Decimal& decimal, const RPColumnDef& column, std::uint8_t* out) {
    // The first call tries to open the library and later calls reuse the outcome, so a failed
    // opening is not tried again for each decimal.
    if (!opened_) Open();
    if (convert_ == nullptr) return kNoLibrary;
    // The value travels as decimal text, which the server's own routine then parses into its
    // binary form with the column's digits and scale.
    const std::string text = runtime::Utf16ToUtf8(runtime::shDecToText(decimal));
    const RPServerFormat from{RP_SERVER_CHAR, 1, 80, 0, 0, 1};
    const RPServerFormat to{RP_SERVER_DECIMAL, 0, 18, column.decimals, column.size, 1};
    std::int32_t written = 0;
    if (convert_(global_, &from, text.data(), static_cast<std::int32_t>(text.size()), &to, out, &written) != 1) {
      return kNoLibrary;
    }
    return 0;
  }

 private:
  void Open() {
    opened_ = true;
    library_ = std::make_unique<Library>("libvcs.so");
    if (!library_->Open()) return;
    const auto context = library_->Find<VcsGlobalContextFunc>("VcsGlobalContext");
    const auto convert = library_->Find<VcsConvertFunc>("VcsConvert");
    if (context == nullptr || convert == nullptr || context(1100, &global_) != 1) return;
    // Set last, after the library, both entries and the context are there; a null convert_
    // therefore stands for every way the opening can fail.
    convert_ = convert;
  }

  bool opened_ = false;
  std::unique_ptr<Library> library_;
  VcsConvertFunc convert_ = nullptr;
  void* global_ = nullptr;
};

// A column's server datatype and buffer size.
struct ServerColumn {
  std::int32_t datatype = RP_SERVER_CHAR;
  std::int32_t size = 0;
  std::int32_t maxLength = 0;
  std::int32_t precision = 0;
  std::int32_t scale = 0;
};

// The same size serves for allocating the buffer, for binding it and for limiting what PutItem
// writes, so the three cannot drift apart. Types that break out of the switch have a fixed width,
// and their maxLength equals their size.
ServerColumn ServerColumnOf(const RPColumnDef& column) {
  ServerColumn c;
  switch (column.type) {
    case ColumnType::Char:
    case ColumnType::Timestamp:
      c.datatype = column.size < 256 ? RP_SERVER_CHAR : RP_SERVER_LONG_CHAR;
      c.size = column.size;
      // One byte less than the buffer: a column of size 21 is described with a length of 20.
      c.maxLength = column.size - 1;
      return c;
    case ColumnType::Number:
      c.datatype = RP_SERVER_FLOAT8;
      c.size = 8;
      break;
    case ColumnType::DateTime:
      c.datatype = RP_SERVER_DATETIME;
      c.size = 8;
      break;
    case ColumnType::Decimal:
      c.datatype = RP_SERVER_DECIMAL;
      c.size = RP_SERVER_DECIMAL_SIZE;
      c.maxLength = RP_SERVER_DECIMAL_SIZE;
      c.precision = column.size;
      c.scale = column.decimals;
      return c;
    case ColumnType::Real:
      c.datatype = RP_SERVER_FLOAT4;
      c.size = 4;
      break;
    case ColumnType::Long:
    case ColumnType::ULong:
      c.datatype = RP_SERVER_INT4;
      c.size = 4;
      break;
    case ColumnType::Date:
    case ColumnType::Time:
      // No server type of their own: ISO texts.
      c.datatype = RP_SERVER_CHAR;
      c.size = kIsoTextSize;
      c.maxLength = kIsoTextSize - 1;
      return c;
    default:
      c.datatype = RP_SERVER_CHAR;
      c.size = column.size > 0 ? column.size : 1;
      c.maxLength = c.size - 1;
      return c;
  }
  c.maxLength = c.size;
  return c;
}

// The moment counts years from 1900 and months from 0, so year 124, month 2, day 9 gives
// "2024-03-09".
std::string IsoText(const runtime::DateTime& moment, ColumnType type) {
  char text[kIsoTextSize];
  if (type == ColumnType::Date) {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", moment.year + 1900, moment.month + 1, moment.day);
  } else {
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%06u", moment.hour, moment.minute, moment.second,
                  static_cast<unsigned>(moment.microseconds));
  }
  return text;
}

// Writes one item into its bind; 0, or the decimal conversion's failure.
int PutItem(const RPColumnDef& column, const RPItemValue& item, RPServerBind& bind, std::int32_t size,
            DecimalConverter& decimals) {
  // The indicator is bound to the server and keeps its value between rows, so it is reset before
  // each item; -1 marks a null.
  bind.indicator = 0;
  if (IsNullItem(item)) {
    bind.indicator = -1;
    return 0;
  }
  auto* out = static_cast<std::uint8_t*>(bind.value);
  // The buffer is reused for every row; without the clearing, a short text would be followed by
  // the tail of the previous row's longer one.
  std::memset(out, 0, static_cast<std::size_t>(size));
  bind.length = size;
  if (const auto* text = std::get_if<TextRef>(&item)) {
    const std::string bytes = Utf8Within(text->View(), static_cast<std::size_t>(size));
    std::memcpy(out, bytes.data(), bytes.size());
    bind.length = static_cast<std::int32_t>(bytes.size());
    // An empty text is sent as a null.
    if (bytes.empty()) bind.indicator = -1;
  } else if (const auto* moment = std::get_if<runtime::DateTime>(&item)) {
    if (column.type == ColumnType::DateTime) {
      const std::int32_t days = rpServerDayNumber(moment->year + 1900, moment->month, moment->day);
      const std::int32_t time = rpServerTime(moment->hour, moment->minute, moment->second, moment->microseconds);
      // The eight bytes of a server datetime: the day number first, then the time in
      // three-hundredths of a second.
      std::memcpy(out, &days, 4);
      std::memcpy(out + 4, &time, 4);
    } else {
      const std::string text = IsoText(*moment, column.type);
      std::memcpy(out, text.data(), text.size());
      bind.length = static_cast<std::int32_t>(text.size());
    }
  } else if (const auto* decimal = std::get_if<runtime::Decimal>(&item)) {
    if (const int converted = decimals.Convert(*decimal, column, out); converted != 0) return converted;
  } else if (const auto* d = std::get_if<double>(&item)) {
    std::memcpy(out, d, std::min<std::size_t>(sizeof *d, static_cast<std::size_t>(size)));
  } else if (const auto* f = std::get_if<float>(&item)) {
    std::memcpy(out, f, std::min<std::size_t>(sizeof *f, static_cast<std::size_t>(size)));
  } else if (const auto* l = std::get_if<std::int32_t>(&item)) {
    std::memcpy(out, l, std::min<std::size_t>(sizeof *l, static_cast<std::size_t>(size)));
  } else if (const auto* u = std::get_if<std::uint32_t>(&item)) {
    std::memcpy(out, u, std::min<std::size_t>(sizeof *u, static_cast<std::size_t>(size)));
  } else {
    bind.indicator = -1;  // a blob has no server form
  }
  return 0;
}

}  // namespace

// Starts from the day within the year and adds or takes off whole years up to 1900. 2000-01-01
// gives 36524 (100 years, 24 of them leap); 1899-12-31 gives 364 - 365 = -1.
std::int32_t rpServerDayNumber(int year, int month, int day) {
  std::int32_t days = DayOfYear(year, month, day);
  if (year >= 1900) {
    for (int y = 1900; y < year; ++y) days += IsLeap(y) ? 366 : 365;
  } else {
    for (int y = year; y < 1900; ++y) days -= IsLeap(y) ? 366 : 365;
  }
  return days;
}

std::int32_t rpServerTime(int hour, int minute, int second, std::uint32_t microseconds) {
  // A value without a time (hour 255) is sent as midnight.
  if (hour == 255) return 0;
  const std::int64_t milliseconds = ((std::int64_t{hour} * 60 + minute) * 60 + second) * 1000 + microseconds / 1000;
  // Three-hundredths are milliseconds times 3 / 10, and the 5 rounds to the nearest: 1005 ms gives
  // 3020 / 10 = 302. The 64-bit product is needed because 3 times a day's milliseconds is close to
  // the 32-bit limit's scale.
  return static_cast<std::int32_t>((3 * milliseconds + 5) / 10);
}

int rpSendResultSet(RPInstance& instance, int selector) {
  // An object sharing another's rows sends them once, as its master.
  RPInstance* source = &rpRowsOwner(instance);
  if (source->table == nullptr) return kBadBuffer;
  const RPTableRecord& table = *source->table;
  // Declared before the binds and the converter, so it is closed after they are gone and the
  // entries stay callable to the end.
  const Library library("libvdispatch.so");
  if (!library.Open()) return kNoLibrary;
  Dispatch vor;
  vor.inVorlan = library.Find<VorInVorlanFunc>("VorInVorlan");
  vor.beginResults = library.Find<VorBeginResultsFunc>("VorBeginResults");
  vor.describeCol = library.Find<VorDescribeColFunc>("VorDescribeCol");
  vor.bindCol = library.Find<VorBindColFunc>("VorBindCol");
  vor.sendData = library.Find<VorSendDataFunc>("VorSendData");
  vor.endResults = library.Find<VorEndResultsFunc>("VorEndResults");
  if (vor.inVorlan == nullptr || vor.beginResults == nullptr || vor.describeCol == nullptr || vor.bindCol == nullptr ||
      vor.sendData == nullptr || vor.endResults == nullptr) {
    return kNoEntry;
  }
  if (vor.inVorlan() == 0) return kNoLibrary;
  // The host's script learns whose results follow: the object the host called on, sending its master's rows.
  if (instance.script != nullptr) instance.script->SendResultsOf(instance.events.hostObject);
  // Element 0 of the table's columns is no column of the result; columns are numbered from 1 here
  // and towards the server alike.
  const auto columns = static_cast<std::int32_t>(table.columns.size()) - 1;
  if (vor.beginResults(columns) != RP_SERVER_OK) return kServerFailed;
  // Sized once and not resized afterwards, because the server is given the addresses of each
  // bind's length and indicator.
  std::vector<RPServerBind> binds(static_cast<std::size_t>(std::max(columns, 0)) + 1);
  std::vector<std::unique_ptr<std::uint8_t[]>> values(binds.size());
  std::vector<ServerColumn> kinds(binds.size());
  for (std::int32_t c = 1; c <= columns; ++c) {
    const RPColumnDef& column = table.columns[static_cast<std::size_t>(c)];
    const ServerColumn kind = ServerColumnOf(column);
    kinds[static_cast<std::size_t>(c)] = kind;
    const std::string name = runtime::Utf16ToUtf8(column.name);
    if (vor.describeCol(c, 0, name.c_str(), kind.datatype, kind.maxLength, kind.precision, kind.scale, 1) !=
        RP_SERVER_OK) {
      return kServerFailed;
    }
    values[static_cast<std::size_t>(c)].reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(kind.size)]());
    if (values[static_cast<std::size_t>(c)] == nullptr) return -1;
    RPServerBind& bind = binds[static_cast<std::size_t>(c)];
    bind.value = values[static_cast<std::size_t>(c)].get();
    bind.length = kind.size;
    // Binding happens once per column. For each row PutItem refills the same memory, and sendData,
    // which takes no arguments, sends what lies there.
    if (vor.bindCol(c, 0, kind.datatype, bind.value, kind.size, &bind.length, &bind.indicator) != RP_SERVER_OK) {
      return kServerFailed;
    }
  }
  int result = 0;
  std::int32_t sent = 0;
  DecimalConverter decimals;
  const RPDataBuffer* buffer = rpResultSetBuffer(table, selector);
  // An unknown selector is noticed after the columns were described, so the result set is still
  // ended below, with 0 rows.
  if (buffer == nullptr) result = kBadBuffer;
  for (std::int32_t row = 0; buffer != nullptr && row < buffer->RowCount() && result == 0; ++row) {
    for (std::int32_t c = 1; c <= columns && result == 0; ++c) {
      RPItemValue item;
      if (buffer->GetItem(row, c, item) != ItemAccess::Done) item = {};
      result = PutItem(table.columns[static_cast<std::size_t>(c)], item, binds[static_cast<std::size_t>(c)],
                       kinds[static_cast<std::size_t>(c)].size, decimals);
    }
    if (result != 0) {
      // A failed conversion makes the whole set count as 0 rows, whereas a failed sendData ends it
      // with the number of rows sent before.
      sent = 0;
      break;
    }
    if (vor.sendData() != RP_SERVER_OK) {
      result = kServerFailed;
      break;
    }
    ++sent;
  }
  // Runs after row failures too, so that a begun set gets its end; a failure here replaces the
  // earlier code.
  if (vor.endResults(sent) != RP_SERVER_OK) return kServerFailed;
  return result;
}

}  // namespace rp
