// The values of an ODBC result: read from the driver item by item, long ones in pieces so that nothing is cut, and
// made from the driver's structures and texts.
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "runtime/db/odbc_diagnostics.h"
#include "runtime/db/odbc_statement.h"
#include "runtime/db/odbc_values.h"
#include "runtime/files/text_encoding.h"

namespace rp::runtime::db_detail {

DbValue FromDate(const SQL_DATE_STRUCT& date) {
  DateTime value;
  shDateTimeBuild(value, date.year, date.month, date.day, kNoTime, 0, 0, 0);
  return value;
}

DbValue FromTimestamp(const SQL_TIMESTAMP_STRUCT& stamp) {
  DateTime value;
  shDateTimeBuild(value, stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second,
                  stamp.fraction / 1000);
  return value;
}

namespace {

// Reads `count` decimal digits at `at` into `value`.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (std::size_t k = at; k < at + count; ++k) {
    if (text[k] < '0' || text[k] > '9') return false;
    value = value * 10 + (text[k] - '0');
  }
  return true;
}

// The form a driver gives a date or a timestamp of the database in as text: "2024-01-31", and for a date-time
// "2024-01-31 08:05:09" with a fraction of up to nine digits (the microseconds are kept, the rest cut as the
// driver's structure cuts them) and the zone of a column that has one ("+02", "-05:30"), which is dropped: the
// time stays the one the server gave, as in the driver's structure. False for anything else: an infinite date, a
// year after 9999 or before Christ, a date the calendar does not have.
bool ReadDriverDate(std::string_view text, DbType type, DateTime& value) {
  int year = 0, month = 0, day = 0, hour = kNoTime, minute = 0, second = 0;
  std::uint32_t microseconds = 0;
  if (!Digits(text, 0, 4, year) || text.size() < 10 || text[4] != '-' || !Digits(text, 5, 2, month) || text[7] != '-' ||
      !Digits(text, 8, 2, day) || !IsValidDate(year, month, day)) {
    return false;
  }
  std::size_t at = 10;
  if (type == DbType::DateTime) {
    hour = 0;
    if (at < text.size()) {
      if ((text[at] != ' ' && text[at] != 'T') || !Digits(text, at + 1, 2, hour) || text.size() < at + 9 ||
          text[at + 3] != ':' || !Digits(text, at + 4, 2, minute) || text[at + 6] != ':' ||
          !Digits(text, at + 7, 2, second) || hour > 23 || minute > 59 || second > 59) {
        return false;
      }
      at += 9;
      if (at < text.size() && text[at] == '.') {
        std::size_t digits = 0;
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
          if (digits < 6) microseconds = microseconds * 10 + static_cast<std::uint32_t>(text[at] - '0');
        }
        if (digits == 0 || digits > 9) return false;
        for (; digits < 6; ++digits) microseconds *= 10;
      }
      if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        int part = 0;
        if (!Digits(text, at + 1, 2, part)) return false;
        at += 3;
        for (int more = 0; more < 2 && at < text.size() && text[at] == ':'; ++more, at += 3) {
          if (!Digits(text, at + 1, 2, part)) return false;
        }
      }
    }
  }
  if (at != text.size()) return false;
  shDateTimeBuild(value, year, month, day, hour, minute, second, microseconds);
  return true;
}

}  // namespace

// A decimal, a date or a time read as its text; the text itself when it is none. ODBC's time structure has no
// fraction: the text ("13:05:07.5") keeps it. A date kept in a text column is read in any form the dates of a
// SQLite text column are, and a date-time column takes a date alone.
DbValue FromText(std::string_view text, const ColumnDescription& column) {
  DateTime value;
  if ((column.type == DbType::Date || column.type == DbType::DateTime) && !column.textual) {
    if (ReadDriverDate(text, column.type, value)) {
      return value;
    }
    return Utf8ToUtf16(text);
  }
  char16_t units[kNumberTextRoom];
  std::u16string_view wide;
  std::u16string converted;
  if (text.size() <= std::size(units) &&
      std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    std::copy(text.begin(), text.end(), units);
    wide = std::u16string_view(units, text.size());
  } else {
    converted = Utf8ToUtf16(text);
    wide = converted;
  }
  if (column.type == DbType::Decimal) {
    Decimal value;
    if (shDecFromTextWithScale(value, wide, column.scale) != 0) {
      return std::u16string(wide);
    }
    return value;
  }
  const DateTimeKind kind = column.type == DbType::Date       ? DateTimeKind::Date
                            : column.type == DbType::DateTime ? DateTimeKind::DateTime
                                                              : DateTimeKind::Time;
  if (shParseDateTime(value, wide, kind) != 0 &&
      (kind != DateTimeKind::DateTime || shParseDateTime(value, wide, DateTimeKind::Date) != 0)) {
    return std::u16string(wide);
  }
  return value;
}

namespace {

// Eight bytes at a time: the texts of a long result are read twice, once here on the reader thread.
bool IsAscii(std::string_view bytes) {
  std::size_t at = 0;
  std::uint64_t high = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    high |= word;
  }
  for (; at < bytes.size(); ++at) {
    high |= static_cast<unsigned char>(bytes[at]);
  }
  return (high & 0x8080808080808080u) == 0;
}
}  // namespace

bool IsUtf8(std::string_view bytes) {
  return IsAscii(bytes) || IsValidUtf8(bytes);
}

// A text the driver gave as UTF-8, in UTF-16, into the slot (whose text buffer is reused); false when its bytes
// are no UTF-8 (a driver that gave them in another encoding), so that the value is read again as UTF-16.
bool DecodeText(std::string_view bytes, DbValue& slot) {
  const bool ascii = IsAscii(bytes);
  if (!ascii && !IsValidUtf8(bytes)) {
    return false;
  }
  std::u16string* text = std::get_if<std::u16string>(&slot);
  if (text == nullptr) {
    text = &slot.emplace<std::u16string>();
  }
  if (ascii) {
    text->assign(bytes.begin(), bytes.end());
  } else {
    text->clear();
    AppendUtf8ToUtf16(bytes, *text);
  }
  return true;
}

// A text of UTF-16 units into the slot, whose text buffer is reused.
void PutText(std::u16string_view units, DbValue& slot) {
  if (std::u16string* text = std::get_if<std::u16string>(&slot)) {
    text->assign(units);
  } else {
    slot.emplace<std::u16string>(units);
  }
}

// Reads a long value in pieces: text without its terminators, bytes as they are. Nothing when null.
template <class Unit>
std::optional<std::basic_string<Unit>> OdbcStatement::ReadPieces(SQLUSMALLINT i, SQLSMALLINT cType) {
  std::basic_string<Unit> out;
  Unit buffer[4096];
  for (;;) {
    SQLLEN indicator = 0;
    SQLRETURN rc = SQLGetData(stmt_, i, cType, buffer, sizeof buffer, &indicator);
    if (rc == SQL_NO_DATA) {
      break;
    }
    Check(rc, SQL_HANDLE_STMT, stmt_);
    if (indicator == SQL_NULL_DATA) {
      return std::nullopt;
    }
    std::size_t room = sizeof buffer / sizeof(Unit) - (cType == SQL_C_BINARY ? 0 : 1);
    std::size_t got = indicator == SQL_NO_TOTAL || static_cast<std::size_t>(indicator) / sizeof(Unit) > room
                          ? room
                          : static_cast<std::size_t>(indicator) / sizeof(Unit);
    out.append(buffer, got);
    if (rc == SQL_SUCCESS) {
      break;
    }
  }
  return out;
}

template <class T>
std::optional<T> OdbcStatement::ReadFixed(SQLUSMALLINT i, SQLSMALLINT cType) {
  T value{};
  SQLLEN indicator = 0;
  Check(SQLGetData(stmt_, i, cType, &value, sizeof value, &indicator), SQL_HANDLE_STMT, stmt_);
  if (indicator == SQL_NULL_DATA) {
    return std::nullopt;
  }
  return value;
}

DbValue OdbcStatement::Read(SQLUSMALLINT i, const ColumnDescription& column) {
  switch (column.type) {
    case DbType::Long:
    case DbType::ULong:
      if (auto v = ReadFixed<std::int64_t>(i, SQL_C_SBIGINT)) {
        return *v;
      }
      return std::monostate{};
    case DbType::Number:
    case DbType::Real:
      if (auto v = ReadFixed<double>(i, SQL_C_DOUBLE)) {
        return *v;
      }
      return std::monostate{};
    case DbType::Decimal:
    case DbType::Time:
      if (auto text = ReadPieces<char>(i, SQL_C_CHAR)) {
        return FromText(*text, column);
      }
      return std::monostate{};
    case DbType::Date:
    case DbType::DateTime:
      // As text: a date structure may hold some other date for one that no structure holds.
      if (auto text = ReadPieces<char>(i, SQL_C_CHAR)) {
        return FromText(*text, column);
      }
      return std::monostate{};
    case DbType::Timestamp:
      if (auto v = ReadFixed<SQL_TIMESTAMP_STRUCT>(i, SQL_C_TYPE_TIMESTAMP)) {
        return FromTimestamp(*v);
      }
      return std::monostate{};
    case DbType::Binary:
      if (auto bytes = ReadPieces<char>(i, SQL_C_BINARY)) {
        return DbBytes(bytes->begin(), bytes->end());
      }
      return std::monostate{};
    case DbType::Char:
      break;
  }
  if (auto text = ReadPieces<char16_t>(i, SQL_C_WCHAR)) {
    return std::move(*text);
  }
  return std::monostate{};
}

}  // namespace rp::runtime::db_detail
