// The SQLite driver: the embedded default. Dates and times are stored as ISO text, decimals as their text, which
// a column of NUMERIC or REAL affinity turns into a double (15 significant digits) when it can, bytes as blobs.
#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/db/db_driver.h"
#include "runtime/db/read_aheads.h"
#include "runtime/files/text_encoding.h"
#include "runtime/progress/step_progress.h"
#include "runtime/text/text_basics.h"
#include "runtime/threads/read_ahead.h"

namespace rp::runtime::db_detail {
namespace {

std::u16string Utf16Of(const void* text, int bytes) {
  return std::u16string(static_cast<const char16_t*>(text), static_cast<std::size_t>(bytes) / 2);
}

DbFailure FailureOf(sqlite3* db, int code) {
  const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return DbFailure{code, Utf8ToUtf16(message ? message : "SQLite failed.")};
}

[[noreturn]] void Throw(sqlite3* db, int code) {
  throw FailureOf(db, code);
}

// SQLite's affinity of a declared column type, by its rules in their order: INT makes INTEGER; CHAR, CLOB and TEXT
// make TEXT; BLOB or no type makes BLOB; REAL, FLOA and DOUB make REAL; anything else NUMERIC.
enum class Affinity { Integer, Text, Blob, Real, Numeric };

Affinity AffinityOf(std::string_view declared) {
  const std::string type = shUpperKeyword(declared);
  const auto has = [&](const char* part) { return type.find(part) != std::string::npos; };
  if (has("INT")) return Affinity::Integer;
  if (has("CHAR") || has("CLOB") || has("TEXT")) return Affinity::Text;
  if (has("BLOB") || type.empty()) return Affinity::Blob;
  if (has("REAL") || has("FLOA") || has("DOUB")) return Affinity::Real;
  return Affinity::Numeric;
}

// The type of a column whose declared type names none of the types known by name, by its affinity: a whole
// number of 64 bits, a double, bytes, text; a NUMERIC column is a double until its values tell otherwise.
DeclaredType TypeOfAffinity(Affinity affinity) {
  DeclaredType type;
  switch (affinity) {
    case Affinity::Integer:
      type.type = DbType::Long;
      type.wide = true;
      break;
    case Affinity::Real:
    case Affinity::Numeric:
      type.type = DbType::Number;
      break;
    case Affinity::Blob:
      type.type = DbType::Binary;
      break;
    case Affinity::Text:
      break;
  }
  return type;
}

// Whether a column of the declared type keeps a number that is not whole as a double: REAL and NUMERIC affinity.
bool KeepsBinaryFloats(const char* declared) {
  const Affinity affinity = AffinityOf(declared);
  return affinity == Affinity::Real || affinity == Affinity::Numeric;
}

const SqlDialect& SqliteDialect() {
  static const SqlDialect kDialect = [] {
    SqlDialect dialect{StringEscaping::DoubledQuote, BinaryForm::HexLiteral, u'"', u"char(0)", u"9e999"};
    // A date and time is the text its writer gave; julianday reads every form of it as the same moment (to the
    // millisecond).
    dialect.momentForm = u"julianday({})";
    // A decimal column that keeps a double is read as the text SQLite writes for it, of 15 significant digits: a
    // where clause compares the column as that text reads back, so that a double with a 16th or 17th digit
    // (123456789012.3456, read as 123456789012.346) finds the row that nobody changed.
    dialect.roundForm = u"ROUND(CAST(CAST({} AS TEXT) AS REAL), {places})";
    return dialect;
  }();
  return kDialect;
}

class SqliteConnection;

// The rows of a block, packed one value after another in UTF-16 code units: each value the index of its kind in
// DbValue, then a number, a decimal or a date as it lies in memory, a text as its count of units and the units,
// bytes as their count and the bytes. The reader thread writes a block and the caller reads it in one run, two or
// three cache lines a row, where a value object per column and a buffer per text were a dozen scattered lines
// that had to travel between the two threads' caches twice (once to be written, once to be read), which doubled
// the time of a long retrieve whenever the two threads ran on processors that share no cache. Its room is kept
// from one block to the next.
// The index of T among DbValue's kinds.
template <class T, std::size_t... I>
constexpr std::size_t DbValueIndex(std::index_sequence<I...>) {
  std::size_t index = 0;
  ((std::is_same_v<T, std::variant_alternative_t<I, DbValue>> ? (index = I) : 0), ...);
  return index;
}
template <class T>
constexpr char16_t kKindOf =
    static_cast<char16_t>(DbValueIndex<T>(std::make_index_sequence<std::variant_size_v<DbValue>>{}));

class SqliteRows {
 public:
  void Clear() {
    size_ = 0;
    taken_ = 0;
  }
  // Drops the lines of the values written from the caches (see LeaveCaches), once they are taken.
  void LeaveCaches() const { runtime::LeaveCaches(units_.data(), size_ * sizeof(char16_t)); }

  void PutNull() { *Room(1) = kKindOf<std::monostate>; }
  template <class T>
  void Put(const T& value) {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(char16_t) == 0);
    char16_t* at = Room(1 + sizeof(T) / sizeof(char16_t));
    at[0] = kKindOf<T>;
    std::memcpy(at + 1, static_cast<const void*>(&value), sizeof(T));
  }
  // Room for a text of `units` code units, to be written at once.
  char16_t* PutText(std::size_t units) {
    char16_t* at = Room(1 + kCountUnits + units);
    at[0] = kKindOf<std::u16string>;
    std::memcpy(at + 1, &units, sizeof units);
    return at + 1 + kCountUnits;
  }
  void PutBytes(const std::uint8_t* data, std::size_t size) {
    char16_t* at = Room(1 + kCountUnits + (size + 1) / 2);
    at[0] = kKindOf<DbBytes>;
    std::memcpy(at + 1, &size, sizeof size);
    if (size > 0) std::memcpy(at + 1 + kCountUnits, data, size);
  }

  // The next value into `slot`, reusing the room of a text the slot holds.
  void Take(DbValue& slot) {
    const char16_t* at = units_.data() + taken_;
    const std::size_t kind = *at++;
    switch (kind) {
      case kKindOf<std::monostate>:
        slot = std::monostate{};
        taken_ += 1;
        return;
      case kKindOf<std::u16string>: {
        const std::size_t units = Count(at);
        auto* text = std::get_if<std::u16string>(&slot);
        if (text == nullptr) text = &slot.emplace<std::u16string>();
        text->assign(at + kCountUnits, units);
        taken_ += 1 + kCountUnits + units;
        return;
      }
      case kKindOf<std::int64_t>:
        slot = TakeValue<std::int64_t>(at);
        return;
      case kKindOf<double>:
        slot = TakeValue<double>(at);
        return;
      case kKindOf<Decimal>:
        slot = TakeValue<Decimal>(at);
        return;
      case kKindOf<DateTime>:
        slot = TakeValue<DateTime>(at);
        return;
      case kKindOf<DbBytes>: {
        const std::size_t size = Count(at);
        const auto* data = reinterpret_cast<const std::uint8_t*>(at + kCountUnits);
        slot = DbBytes(data, data + size);
        taken_ += 1 + kCountUnits + (size + 1) / 2;
        return;
      }
      default:
        throw DbFailure{0, u"A block of rows read ahead is damaged."};
    }
  }

 private:
  static constexpr std::size_t kCountUnits = sizeof(std::size_t) / sizeof(char16_t);

  static std::size_t Count(const char16_t* at) {
    std::size_t count;
    std::memcpy(&count, at, sizeof count);
    return count;
  }
  template <class T>
  T TakeValue(const char16_t* at) {
    T value;
    std::memcpy(static_cast<void*>(&value), at, sizeof(T));
    taken_ += 1 + sizeof(T) / sizeof(char16_t);
    return value;
  }

  char16_t* Room(std::size_t units) {
    if (units_.size() - size_ < units) {
      units_.resize(std::max(units_.size() * 2, size_ + units));
    }
    char16_t* at = units_.data() + size_;
    size_ += units;
    return at;
  }

  std::vector<char16_t> units_;  // its size is the room; the first size_ units are written
  std::size_t size_ = 0;
  std::size_t taken_ = 0;  // the units the caller has read
};

// A block of rows read ahead: the values of its rows, decoded as Fetch gives them. A failure comes after the rows
// that were read before it; the last block says there are no more rows.
struct SqliteBlock {
  SqliteRows values;
  std::size_t rows = 0;
  bool last = false;
  std::exception_ptr failure;

  bool Ends() const { return last || failure != nullptr; }
};

class SqliteStatement final : public DriverStatement, public ReadsAhead {
 public:
  SqliteStatement(sqlite3* db, std::shared_ptr<ReadAheads> readers) : db_(db), readers_(std::move(readers)) {
    readers_->statements.push_back(this);
  }
  ~SqliteStatement() override {
    readers_->PauseAll();
    EndResult();
    sqlite3_finalize(statement_);
    std::erase(readers_->statements, this);
  }

  void PauseReading() override { reading_.Pause(); }

  void Prepare(std::u16string_view sql) override {
    readers_->PauseAll();
    EndResult();
    sqlite3_finalize(statement_);
    statement_ = nullptr;
    stepped_ = false;
    const void* tail = nullptr;
    int code = sqlite3_prepare16_v2(db_, sql.data(), static_cast<int>(sql.size() * 2), &statement_, &tail);
    if (code != SQLITE_OK) {
      Throw(db_, code);
    }
    if (!statement_) {
      throw DbFailure{0, u"The statement is empty."};
    }
    // Text after the first statement that is more than blanks and comments is refused: it would not run.
    const char16_t* rest = static_cast<const char16_t*>(tail);
    const char16_t* end = sql.data() + sql.size();
    if (rest && rest < end) {
      sqlite3_stmt* next = nullptr;
      sqlite3_prepare16_v2(db_, rest, static_cast<int>((end - rest) * 2), &next, nullptr);
      bool more = next != nullptr;
      sqlite3_finalize(next);
      if (more) {
        throw DbFailure{0, u"Only one statement can be prepared at a time."};
      }
    }
  }

  void PrepareProcedure(std::u16string_view, int) override {
    throw DbFailure{0, u"This database has no stored procedures."};
  }

  void CallProcedure(std::u16string_view, std::vector<DbArgument>&) override {
    throw DbFailure{0, u"This database has no stored procedures."};
  }

  void Bind(const std::vector<DbValue>& values) override {
    Need();
    readers_->PauseAll();
    EndResult();
    sqlite3_reset(statement_);
    stepped_ = false;
    sqlite3_clear_bindings(statement_);
    if (static_cast<int>(values.size()) > sqlite3_bind_parameter_count(statement_)) {
      throw DbFailure{0, u"More values than placeholders."};
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
      int at = static_cast<int>(i) + 1;
      int code = std::visit(Binder{statement_, at}, values[i]);
      if (code != SQLITE_OK) {
        Throw(db_, code);
      }
    }
  }

  std::vector<ColumnDescription> Describe() override {
    Need();
    readers_->PauseAll();
    int count = sqlite3_column_count(statement_);
    std::vector<ColumnDescription> columns(static_cast<std::size_t>(count));
    // The columns whose type the values they hold tell: expressions, and columns of a type name that says no more
    // than NUMERIC affinity, which keeps a number as a number and any other text as text.
    std::vector<bool> open(static_cast<std::size_t>(count));
    int left = 0;
    for (int i = 0; i < count; ++i) {
      ColumnDescription& column = columns[static_cast<std::size_t>(i)];
      column.name = Utf16Text(sqlite3_column_name16(statement_, i));
      const char* table = sqlite3_column_table_name(statement_, i);
      const char* origin = sqlite3_column_origin_name(statement_, i);
      const char* declared = sqlite3_column_decltype(statement_, i);
      if (declared) {
        DeclaredType type = ReadDeclaredType(Utf8ToUtf16(declared));
        if (!type.named) type = TypeOfAffinity(AffinityOf(declared));
        column.type = type.type;
        column.length = type.length;
        column.scale = type.scale;
        column.wide = type.wide;
        if (type.type == DbType::Decimal && !type.scaleGiven) {
          // Such a column keeps what it is given, mostly as a double: a number loses nothing of it.
          column.type = DbType::Number;
          column.length = 0;
        }
        column.binaryFloat =
            KeepsBinaryFloats(declared) &&
            (column.type == DbType::Number || column.type == DbType::Decimal || column.type == DbType::Real);
        open[static_cast<std::size_t>(i)] = !type.named && AffinityOf(declared) == Affinity::Numeric;
      } else {
        open[static_cast<std::size_t>(i)] = true;
      }
      if (open[static_cast<std::size_t>(i)]) ++left;
      if (!table || !origin) {
        column.expression = true;
        continue;
      }
      column.table = Utf8ToUtf16(table);
      column.column = Utf8ToUtf16(origin);
      int notNull = 0;
      int primaryKey = 0;
      int autoIncrement = 0;
      const char* type = nullptr;
      if (sqlite3_table_column_metadata(db_, sqlite3_column_database_name(statement_, i), table, origin, &type, nullptr,
                                        &notNull, &primaryKey, &autoIncrement) == SQLITE_OK) {
        column.nullable = notNull == 0;
        // An INTEGER PRIMARY KEY is the row id, which the database assigns.
        bool rowId = primaryKey && type && sqlite3_stricmp(type, "integer") == 0 && PrimaryKeyWidth(table) == 1;
        column.identity = autoIncrement != 0 || rowId;
      }
    }
    if (left > 0 && sqlite3_stmt_readonly(statement_)) {
      // The first row with a value in such a column tells its type. A null says nothing, so the rows are read on
      // while a column has shown nothing else.
      while (left > 0 && sqlite3_step(statement_) == SQLITE_ROW) {
        for (int i = 0; i < count; ++i) {
          if (!open[static_cast<std::size_t>(i)]) {
            continue;
          }
          ColumnDescription& column = columns[static_cast<std::size_t>(i)];
          switch (sqlite3_column_type(statement_, i)) {
            case SQLITE_INTEGER: {
              // A whole number beyond 32 bits (a sum, a byte count) is a decimal of scale 0, which holds it.
              const sqlite3_int64 value = sqlite3_column_int64(statement_, i);
              const bool wide = value < INT32_MIN || value > INT32_MAX;
              column.type = wide ? DbType::Decimal : DbType::Long;
              break;
            }
            case SQLITE_FLOAT:
              column.type = DbType::Number;
              break;
            case SQLITE_BLOB:
              column.type = DbType::Binary;
              break;
            case SQLITE_NULL:
              continue;
            default:
              column.type = DbType::Char;  // a text that is no number
              column.binaryFloat = false;
              break;
          }
          open[static_cast<std::size_t>(i)] = false;
          --left;
        }
      }
      sqlite3_reset(statement_);
    }
    return columns;
  }

  void Execute() override {
    Need();
    readers_->PauseAll();
    EndResult();
    sqlite3_reset(statement_);
    int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) {
      stepped_ = true;
      pending_ = true;
    } else if (code == SQLITE_DONE) {
      stepped_ = true;
      pending_ = false;
      changes_ = sqlite3_stmt_readonly(statement_) ? 0 : sqlite3_changes64(db_);
    } else {
      sqlite3_reset(statement_);
      Throw(db_, code);
    }
  }

  bool Fetch(const std::vector<ColumnDescription>& columns, std::vector<DbValue>& row) override {
    Need();
    if (!stepped_) {
      throw DbFailure{0, u"The statement was not executed."};
    }
    while (taken_ >= block_.rows) {
      if (block_.failure) {
        // The step after the last row given failed: that row was whole, the failure is this fetch's.
        const std::exception_ptr failure = block_.failure;
        EndResult();
        std::rethrow_exception(failure);
      }
      if (block_.last) {
        EndResult();
        return false;
      }
      if (block_.rows > 0) {
        if (reading_.Threaded()) block_.values.LeaveCaches();
        reading_.GiveBack(std::move(block_.values));
      }
      if (!reading_.Begun()) {
        readerColumns_ = columns;
      }
      block_ = reading_.Next([this] { return ReadBlock(readerColumns_); }, [this] { readers_->PauseAll(); });
      taken_ = 0;
    }
    // The row's values go into the caller's, reusing the room of its texts.
    row.resize(columns.size());
    for (DbValue& slot : row) block_.values.Take(slot);
    ++taken_;
    return true;
  }

  std::int64_t RowsAffected() override { return changes_; }

  void Reset() override {
    readers_->PauseAll();
    EndResult();
    if (statement_) {
      sqlite3_reset(statement_);
    }
    stepped_ = false;
    pending_ = false;
  }

 private:
  struct Binder {
    sqlite3_stmt* statement;
    int at;
    int operator()(std::monostate) const { return sqlite3_bind_null(statement, at); }
    int operator()(const std::u16string& text) const {
      return sqlite3_bind_text64(statement, at, reinterpret_cast<const char*>(text.data()), text.size() * 2,
                                 SQLITE_TRANSIENT, SQLITE_UTF16LE);
    }
    int operator()(std::int64_t number) const { return sqlite3_bind_int64(statement, at, number); }
    int operator()(double number) const { return sqlite3_bind_double(statement, at, number); }
    int operator()(const Decimal& number) const {
      if (number.IsNull()) {
        return sqlite3_bind_null(statement, at);
      }
      std::string text = Utf16ToUtf8(shDecToText(number));
      return sqlite3_bind_text64(statement, at, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    int operator()(const DateTime& when) const {
      if (when.IsNull()) {
        return sqlite3_bind_null(statement, at);
      }
      std::u16string literal = SqliteDialect().DateTimeLiteral(when);
      std::string text = Utf16ToUtf8(std::u16string_view(literal).substr(1, literal.size() - 2));
      return sqlite3_bind_text64(statement, at, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    int operator()(const DbBytes& bytes) const {
      return sqlite3_bind_blob64(statement, at, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
    }
  };

  static std::u16string Utf16Text(const void* text) {
    return text ? std::u16string(static_cast<const char16_t*>(text)) : std::u16string();
  }

  int PrimaryKeyWidth(const char* table) {
    sqlite3_stmt* info = nullptr;
    std::string sql = fmt::format("select count(*) from pragma_table_info(?) where pk > 0");
    int width = 0;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &info, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(info, 1, table, -1, SQLITE_TRANSIENT);
      if (sqlite3_step(info) == SQLITE_ROW) {
        width = sqlite3_column_int(info, 0);
      }
    }
    sqlite3_finalize(info);
    return width;
  }

  // Packs column i of the current row after the values before it. The column's value is read
  // through its value object: the column calls would each look up the column again and check the connection's
  // state after the read. The object is the statement's own (not a copy), read before the next step; on a
  // connection opened without its lock a value taken so is as safe to read as any other.
  void Read(int i, const ColumnDescription& column, SqliteRows& slot) {
    sqlite3_value* cell = sqlite3_column_value(statement_, i);
    int storage = sqlite3_value_type(cell);
    if (storage == SQLITE_NULL) {
      slot.PutNull();
      return;
    }
    switch (column.type) {
      case DbType::Long:
      case DbType::ULong:
        if (storage == SQLITE_INTEGER) {
          slot.Put(static_cast<std::int64_t>(sqlite3_value_int64(cell)));
          return;
        }
        if (storage == SQLITE_FLOAT) {
          slot.Put(sqlite3_value_double(cell));  // whole or not, the reader tells
          return;
        }
        break;  // a value SQLite could not store as a number: given as text
      case DbType::Number:
      case DbType::Real:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) {
          slot.Put(sqlite3_value_double(cell));
          return;
        }
        break;  // a text that is no number is not read as 0
      case DbType::Decimal: {
        Decimal value;
        char16_t buffer[64];
        std::optional<std::u16string_view> text;
        // A stored number is read as its text would be: at once where that rounds nothing off.
        if (storage == SQLITE_FLOAT) {
          const double number = sqlite3_value_double(cell);
          if (ScaledDecimal(number, column.scale, value)) {
            slot.Put(value);
            return;
          }
          if (const std::optional<FifteenDigits> digits = FifteenDigitsOf(number)) {
            if (ExactDecimal(*digits, column.scale, value)) {
              slot.Put(value);
              return;
            }
            text = RealText(*digits, buffer);
          }
        } else if (storage == SQLITE_INTEGER) {
          const std::int64_t whole = sqlite3_value_int64(cell);
          const std::uint64_t magnitude =
              whole < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(whole) : static_cast<std::uint64_t>(whole);
          if (ExactDecimal(whole < 0, magnitude, 0, column.scale, value)) {
            slot.Put(value);
            return;
          }
          text = WholeText(whole, buffer);
        }
        if (!text) {
          text = ShortAscii(cell, buffer);
        }
        if (text && shDecFromTextWithScale(value, *text, column.scale) == 0) {
          slot.Put(value);
          return;
        }
        break;
      }
      case DbType::Date:
      case DbType::Time:
      case DbType::DateTime: {
        char16_t buffer[64];
        std::optional<std::u16string_view> text = ShortAscii(cell, buffer);
        DateTime value;
        DateTimeKind kind = column.type == DbType::Date   ? DateTimeKind::Date
                            : column.type == DbType::Time ? DateTimeKind::Time
                                                          : DateTimeKind::DateTime;
        if (text && (ReadIsoDate(*text, value) || shParseDateTime(value, *text, kind) == 0 ||
                     (kind == DateTimeKind::DateTime && shParseDateTime(value, *text, DateTimeKind::Date) == 0))) {
          slot.Put(value);
          return;
        }
        break;
      }
      case DbType::Binary: {
        const auto* data = static_cast<const std::uint8_t*>(sqlite3_value_blob(cell));
        int size = sqlite3_value_bytes(cell);
        slot.PutBytes(data, static_cast<std::size_t>(size));
        return;
      }
      case DbType::Char:
      case DbType::Timestamp:
        break;
    }
    ReadText(cell, slot);
  }

  // The text of the value decoded from SQLite's UTF-8 and packed. The ASCII bytes in front are widened at once;
  // anything after goes through the full decoder, which also handles malformed bytes.
  void ReadText(sqlite3_value* cell, SqliteRows& out) {
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_value_text(cell));
    const std::size_t size = bytes == nullptr ? 0 : static_cast<std::size_t>(sqlite3_value_bytes(cell));
    std::size_t ascii = 0;
    for (std::uint64_t word = 0; ascii + sizeof word <= size; ascii += sizeof word) {
      std::memcpy(&word, bytes + ascii, sizeof word);
      if ((word & 0x8080808080808080u) != 0) break;
    }
    while (ascii < size && bytes[ascii] < 0x80) ++ascii;
    if (ascii == size) {
      char16_t* units = out.PutText(size);
      for (std::size_t k = 0; k < size; ++k) units[k] = bytes[k];
      return;
    }
    decoded_.resize(ascii);
    for (std::size_t k = 0; k < ascii; ++k) decoded_[k] = bytes[k];
    AppendUtf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes) + ascii, size - ascii), decoded_);
    std::copy(decoded_.begin(), decoded_.end(), out.PutText(decoded_.size()));
  }

  // A double as at most 15 significant digits that read back as it, and the power of ten of the first, where that
  // power is from -4 to 14: nothing for any other double. Such digits are then the double rounded to 15 digits.
  struct FifteenDigits {
    bool negative = false;
    char digits[16] = {};
    int count = 0;
    int exponent = 0;
  };
  static std::optional<FifteenDigits> FifteenDigitsOf(double number) {
    FifteenDigits result;
    if (number == 0) {
      result.digits[0] = '0';
      result.count = 1;
      return result;  // -0.0 as well
    }
    char scientific[40];
    const std::to_chars_result made =
        std::to_chars(scientific, scientific + sizeof scientific, number, std::chars_format::scientific);
    if (made.ec != std::errc{}) {
      return std::nullopt;
    }
    // "-d.ddde+XX": the sign, the digits and the power of ten of the first one.
    const char* at = scientific;
    result.negative = *at == '-';
    at += result.negative ? 1 : 0;
    for (; at < made.ptr && *at != 'e'; ++at) {
      if (*at != '.') {
        if (result.count == 15) return std::nullopt;
        result.digits[result.count++] = *at;
      }
    }
    if (at == made.ptr ||
        std::from_chars(at + 1 + (at[1] == '+' ? 1 : 0), made.ptr, result.exponent).ec != std::errc{}) {
      return std::nullopt;
    }
    if (result.exponent < -4 || result.exponent >= 15) {
      return std::nullopt;
    }
    return result;
  }

  // The text SQLite gives a stored double ("%!.15g": 15 significant digits, no trailing zeros but one after the
  // point, an exponent below 1e-4 and from 1e15), made from the double's fifteen digits: where it has such, they
  // are the digits SQLite writes, so the text is SQLite's, made here without asking SQLite to format it.
  static std::u16string_view RealText(const FifteenDigits& number, char16_t (&buffer)[64]) {
    std::size_t size = 0;
    if (number.negative) buffer[size++] = u'-';
    if (number.exponent < 0) {
      buffer[size++] = u'0';
      buffer[size++] = u'.';
      for (int zero = -1; zero > number.exponent; --zero) buffer[size++] = u'0';
      for (int k = 0; k < number.count; ++k) buffer[size++] = static_cast<char16_t>(number.digits[k]);
      return std::u16string_view(buffer, size);
    }
    for (int k = 0; k <= number.exponent; ++k) {
      buffer[size++] = k < number.count ? static_cast<char16_t>(number.digits[k]) : u'0';
    }
    buffer[size++] = u'.';
    if (number.count <= number.exponent + 1) {
      buffer[size++] = u'0';
    }
    for (int k = number.exponent + 1; k < number.count; ++k) buffer[size++] = static_cast<char16_t>(number.digits[k]);
    return std::u16string_view(buffer, size);
  }

  // The decimal of `places` places that a text of the digits (a whole number and `fractional` places) reads as,
  // made at once where no place is rounded off and the value stays below 2^64; false otherwise.
  static bool ExactDecimal(bool negative, std::uint64_t digits, int fractional, int places, Decimal& value) {
    places = std::clamp(places, 0, kDecimalMaxScale);
    if (fractional > places) {
      return false;
    }
    for (int k = fractional; k < places; ++k) {
      if (__builtin_mul_overflow(digits, std::uint64_t{10}, &digits)) return false;
    }
    value = Decimal{};
    for (std::size_t word = 0; word < 4; ++word) {
      value.magnitude[word] = static_cast<std::uint16_t>(digits >> (16 * word));
    }
    value.flags = negative && digits != 0 ? kDecimalNegative : 0;
    value.scale = static_cast<std::uint8_t>(places);
    return true;
  }
  // The decimal of `places` places that 15 digits of the double spell, found without formatting it: for a double
  // from 10^-4 that is a whole number of units of the last place, fewer than 10^15 of them. Two decimals of at most
  // 15 significant digits never read as the same double, so a quotient that reads back as the double is the one
  // its digits would give. False for any other double, which is then read through its digits.
  static bool ScaledDecimal(double number, int places, Decimal& value) {
    static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    places = std::clamp(places, 0, kDecimalMaxScale);
    if (static_cast<std::size_t>(places) >= std::size(kPowers)) {
      return false;
    }
    const double magnitude = std::fabs(number);
    const double scaled = magnitude * kPowers[places];
    if (!(magnitude >= 1e-4) || !(scaled < 1e15)) {
      return false;
    }
    const double whole = std::nearbyint(scaled);
    if (whole / kPowers[places] != magnitude) {
      return false;
    }
    return ExactDecimal(number < 0, static_cast<std::uint64_t>(whole), places, places, value);
  }
  static bool ExactDecimal(const FifteenDigits& number, int places, Decimal& value) {
    std::uint64_t digits = 0;
    for (int k = 0; k < number.count; ++k) digits = digits * 10 + static_cast<std::uint64_t>(number.digits[k] - '0');
    // Fifteen digits and a power of ten below 15 stay below 10^15 when whole.
    for (int k = number.count - 1; k < number.exponent; ++k) digits *= 10;
    return ExactDecimal(number.negative, digits, std::max(0, number.count - 1 - number.exponent), places, value);
  }

  // The text SQLite gives a stored whole number: its decimal digits.
  static std::u16string_view WholeText(std::int64_t number, char16_t (&buffer)[64]) {
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    std::size_t size = 0;
    for (const char* at = digits; at < end; ++at) buffer[size++] = static_cast<char16_t>(*at);
    return std::u16string_view(buffer, size);
  }

  // The value as a short ASCII text widened into the buffer; nothing when it is longer or not ASCII.
  static std::optional<std::u16string_view> ShortAscii(sqlite3_value* cell, char16_t (&buffer)[64]) {
    const auto* bytes = sqlite3_value_text(cell);
    std::size_t size = static_cast<std::size_t>(sqlite3_value_bytes(cell));
    if (!bytes || size > 64) {
      return std::nullopt;
    }
    for (std::size_t at = 0; at < size; ++at) {
      if (bytes[at] >= 0x80) {
        return std::nullopt;
      }
      buffer[at] = bytes[at];
    }
    return std::u16string_view(buffer, size);
  }

  // The stored form of a date, "YYYY-MM-DD", read directly.
  static bool ReadIsoDate(std::u16string_view text, DateTime& value) {
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-') {
      return false;
    }
    int fields[3] = {0, 0, 0};
    const std::size_t starts[3] = {0, 5, 8};
    const std::size_t widths[3] = {4, 2, 2};
    for (int f = 0; f < 3; ++f) {
      for (std::size_t k = 0; k < widths[f]; ++k) {
        char16_t c = text[starts[f] + k];
        if (c < u'0' || c > u'9') {
          return false;
        }
        fields[f] = fields[f] * 10 + (c - u'0');
      }
    }
    shDateTimeBuild(value, fields[0], fields[1], fields[2], kNoTime, 0, 0, 0);
    return value.HasDate();
  }

  void Need() const {
    if (!statement_) {
      throw DbFailure{0, u"No statement is prepared."};
    }
  }

  // Reads the next rows of the result into a block: the current row, then one step after each. The first blocks
  // of a result are small, so that a query of a few rows takes little memory; later ones grow up to a bounded
  // size. The values are packed into the room of a block an earlier one gave back.
  SqliteBlock ReadBlock(const std::vector<ColumnDescription>& columns) {
    SqliteBlock block;
    try {
      block.values = reading_.Spare();
      block.values.Clear();
      const std::size_t rows = blockRows_;
      blockRows_ = std::min(blockRows_ * kBlockGrowth, kMaxBlockRows);
      while (block.rows < rows && pending_) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
          Read(static_cast<int>(i), columns[i], block.values);
        }
        ++block.rows;
        const int code = sqlite3_step(statement_);
        if (code != SQLITE_ROW) {
          pending_ = false;
          if (code != SQLITE_DONE) {
            block.failure = std::make_exception_ptr(FailureOf(db_, code));
          }
        }
      }
    } catch (...) {
      block.failure = std::current_exception();
    }
    block.last = !pending_ && block.failure == nullptr;
    return block;
  }

  // Ends the reads of a result: the reader stops and what it read ahead is dropped.
  void EndResult() {
    reading_.End();
    block_ = {};
    taken_ = 0;
    blockRows_ = kFirstBlockRows;
  }

  static constexpr std::size_t kFirstBlockRows = 16;
  static constexpr std::size_t kBlockGrowth = 4;
  // A long result goes over in blocks of 1,024 rows: every block handed over costs both threads a wake-up and
  // its buffers a trip between their caches, so that ten million rows handed over 256 at a time took an eighth
  // longer.
  static constexpr std::size_t kMaxBlockRows = 1024;
  // Blocks read ahead: two of that size are enough that the reader seldom waits while the caller stores rows or
  // grows its arrays, and few enough that they and their spare buffers stay small beside the rows.
  static constexpr std::size_t kBlocksAhead = 2;

  sqlite3* db_;
  std::shared_ptr<ReadAheads> readers_;
  sqlite3_stmt* statement_ = nullptr;
  bool stepped_ = false;
  std::int64_t changes_ = 0;

  // The reader's side. While the reader thread runs, it alone uses the statement and these fields; every other
  // use of the connection pauses it first.
  alignas(kCacheLineBytes) bool pending_ = false;  // the statement stands on a row not yet read
  std::size_t blockRows_ = kFirstBlockRows;
  std::vector<ColumnDescription> readerColumns_;
  std::u16string decoded_;  // room for a text that is not all ASCII

  // The caller's side, on lines of its own (Fetch moves through the block's values for every row): the block
  // whose rows Fetch takes, and the blocks read ahead.
  alignas(kCacheLineBytes) SqliteBlock block_;
  std::size_t taken_ = 0;
  alignas(kCacheLineBytes) ReadAhead<SqliteBlock, SqliteRows> reading_{kBlocksAhead, kBlocksBeforeThread,
                                                                       sqlite3_threadsafe() != 0};
};

class SqliteConnection final : public DriverConnection {
 public:
  explicit SqliteConnection(const std::string& name) {
    // The connection is this object's alone: it is opened here, never handed in by a host nor handed out, and
    // used by one thread at a time: the user-interface thread, or a statement's reader thread while every other
    // call waits for it to pause. SQLite's own lock on the connection, taken and released on every call (each
    // column of each row), buys nothing then, so the connection is opened without it.
    int code =
        sqlite3_open_v2(name.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
      std::u16string text = Utf8ToUtf16(sqlite3_errmsg(db_));
      sqlite3_close(db_);
      db_ = nullptr;
      throw DbFailure{code, text};
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_handler(db_, &WaitForLock, this);
    Exec("pragma foreign_keys = on");
  }
  ~SqliteConnection() override {
    readers_->PauseAll();
    sqlite3_close_v2(db_);
  }

  // Waits for a lock that another connection holds, up to five seconds, and tells the wait to whoever shows the
  // progress. A wait that starts as soon as the last one ended (the statement after the catalog read that gave up,
  // or the rollback after it) goes on with the same five seconds rather than starting them again.
  static int WaitForLock(void* self, int count) {
    constexpr auto kLongest = std::chrono::milliseconds(5000);
    constexpr auto kSameWait = std::chrono::milliseconds(500);
    auto& connection = *static_cast<SqliteConnection*>(self);
    const auto now = std::chrono::steady_clock::now();
    const bool goesOn = connection.lastWait_ && now - *connection.lastWait_ < kSameWait;
    if (count == 0 && !goesOn) connection.waitStart_ = now;
    connection.lastWait_ = now;
    if (now - connection.waitStart_ >= kLongest) return 0;
    NoteLockWait();
    // Short naps first, so that a lock held for a moment costs a moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(count < 10 ? 1 + 2 * count : 25));
    return 1;
  }

  void RunScript(std::string_view script) { Exec(std::string(script)); }

  std::unique_ptr<DriverStatement> NewStatement() override { return std::make_unique<TransactionalStatement>(*this); }
  const SqlDialect& Dialect() const override { return SqliteDialect(); }

  std::int32_t Capability(int code) const override {
    switch (code) {
      case 223:
        return 2;
      case 275:
        return 1;
      case 378:  // binary columns compare in where clauses
      case 382:
        return 1;
      default:
        return 0;  // 194, 221, 242, 249, 393, 394 and every other question
    }
  }

  void SetAutoCommit(bool on) override {
    if (on) {
      Commit();
    }
    autoCommit_ = on;
  }
  void Commit() override {
    readers_->PauseAll();
    if (!sqlite3_get_autocommit(db_)) {
      Exec("commit");
    }
  }
  void Rollback() override {
    readers_->PauseAll();
    if (!sqlite3_get_autocommit(db_)) {
      Exec("rollback");
    }
  }

  std::vector<std::u16string> PrimaryKey(std::u16string_view table) override {
    readers_->PauseAll();
    sqlite3_stmt* info = nullptr;
    const char* sql = "select name from pragma_table_info(?) where pk > 0 order by pk";
    if (int code = sqlite3_prepare_v2(db_, sql, -1, &info, nullptr); code != SQLITE_OK) {
      Throw(db_, code);
    }
    std::string name = Utf16ToUtf8(table);
    sqlite3_bind_text(info, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    std::vector<std::u16string> keys;
    while (sqlite3_step(info) == SQLITE_ROW) {
      keys.push_back(Utf16Of(sqlite3_column_text16(info, 0), sqlite3_column_bytes16(info, 0)));
    }
    sqlite3_finalize(info);
    return keys;
  }

  bool HasTable(std::u16string_view table) override {
    readers_->PauseAll();
    sqlite3_stmt* query = nullptr;
    const char* sql = "select 1 from sqlite_master where type in ('table', 'view') and name = ? collate nocase";
    if (int code = sqlite3_prepare_v2(db_, sql, -1, &query, nullptr); code != SQLITE_OK) {
      Throw(db_, code);
    }
    std::string name = Utf16ToUtf8(table);
    sqlite3_bind_text(query, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    const bool found = sqlite3_step(query) == SQLITE_ROW;
    sqlite3_finalize(query);
    return found;
  }

  DbValue IdentityValue(std::u16string_view, std::u16string_view) override {
    readers_->PauseAll();
    return static_cast<std::int64_t>(sqlite3_last_insert_rowid(db_));
  }

  // The column's affinity, from its declared type, decides. A REAL column keeps every number as a double; an
  // INTEGER or NUMERIC column (DECIMAL(8,2) among them) and one of no declared type keep a whole number of 64 bits
  // as an integer and any other as a double, a number's text as well (15 significant digits of it). A TEXT
  // column keeps numbers as text and is taken as exact.
  DecimalStorage ColumnDecimalStorage(std::u16string_view table, std::u16string_view column) override {
    readers_->PauseAll();
    std::string schema;
    std::string name = Utf16ToUtf8(table);
    if (const std::size_t dot = name.find('.'); dot != std::string::npos) {
      schema = name.substr(0, dot);
      name = name.substr(dot + 1);
    }
    const std::string field = Utf16ToUtf8(column);
    const char* declared = nullptr;
    if (sqlite3_table_column_metadata(db_, schema.empty() ? nullptr : schema.c_str(), name.c_str(), field.c_str(),
                                      &declared, nullptr, nullptr, nullptr, nullptr) != SQLITE_OK) {
      return DecimalStorage::Exact;  // a view or an unknown column: nothing is known of it
    }
    switch (AffinityOf(declared != nullptr ? declared : "")) {
      case Affinity::Text:
        return DecimalStorage::Exact;
      case Affinity::Real:
        return DecimalStorage::BinaryFloat;
      case Affinity::Integer:
      case Affinity::Numeric:
      case Affinity::Blob:
        break;
    }
    return DecimalStorage::IntegerOrFloat;
  }

  std::u16string ServerName() const override { return u"SQLite"; }

  // Every statement runs inside the connection's transaction, which begins on first use and after each end.
  void Begin() {
    readers_->PauseAll();
    if (!autoCommit_ && sqlite3_get_autocommit(db_)) {
      Exec("begin");
    }
  }

  // A transaction that has only read ends once no statement reads any more: it holds no change, and while open it
  // keeps every other connection from writing to the file. One that has written waits for its commit or rollback.
  void EndIdleRead() {
    readers_->PauseAll();
    if (sqlite3_get_autocommit(db_) || sqlite3_txn_state(db_, nullptr) != SQLITE_TXN_READ) {
      return;
    }
    for (sqlite3_stmt* open = sqlite3_next_stmt(db_, nullptr); open != nullptr; open = sqlite3_next_stmt(db_, open)) {
      if (sqlite3_stmt_busy(open)) {
        return;
      }
    }
    // Ending a read cannot lose anything; one that does not end stays open, as it would have without this.
    sqlite3_exec(db_, "commit", nullptr, nullptr, nullptr);
  }

 private:
  class TransactionalStatement final : public DriverStatement {
   public:
    explicit TransactionalStatement(SqliteConnection& owner) : owner_(owner), inner_(owner.db_, owner.readers_) {}
    void Prepare(std::u16string_view sql) override { inner_.Prepare(sql); }
    void PrepareProcedure(std::u16string_view call, int resultSet) override {
      inner_.PrepareProcedure(call, resultSet);
    }
    void Bind(const std::vector<DbValue>& values) override { inner_.Bind(values); }
    void CallProcedure(std::u16string_view name, std::vector<DbArgument>& arguments) override {
      inner_.CallProcedure(name, arguments);
    }
    std::vector<ColumnDescription> Describe() override { return inner_.Describe(); }
    void Execute() override {
      owner_.Begin();
      inner_.Execute();
    }
    bool Fetch(const std::vector<ColumnDescription>& columns, std::vector<DbValue>& row) override {
      if (inner_.Fetch(columns, row)) {
        return true;
      }
      owner_.EndIdleRead();  // the rows are all in
      return false;
    }
    std::int64_t RowsAffected() override { return inner_.RowsAffected(); }
    void Reset() override {
      inner_.Reset();
      owner_.EndIdleRead();
    }

   private:
    SqliteConnection& owner_;
    SqliteStatement inner_;
  };

  void Exec(const std::string& sql) {
    readers_->PauseAll();
    char* message = nullptr;
    int code = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
      std::u16string text = Utf8ToUtf16(message ? message : sqlite3_errstr(code));
      sqlite3_free(message);
      throw DbFailure{code, text};
    }
  }

  sqlite3* db_ = nullptr;
  // The statements that read ahead on the connection: all of its statements.
  std::shared_ptr<ReadAheads> readers_ = std::make_shared<ReadAheads>();
  bool autoCommit_ = false;
  std::chrono::steady_clock::time_point waitStart_;
  std::optional<std::chrono::steady_clock::time_point> lastWait_;  // when a lock was last waited for
};

}  // namespace

std::unique_ptr<DriverConnection> OpenSqliteFile(const std::string& path) {
  return std::make_unique<SqliteConnection>(path);
}

std::unique_ptr<DriverConnection> OpenSqliteScript(std::string_view script) {
  auto connection = std::make_unique<SqliteConnection>(":memory:");
  connection->RunScript(script);
  return connection;
}

}  // namespace rp::runtime::db_detail
