/*
 * Turns the text of a declared SQL column type into the engine's own type, and a described column
 * into the engine's type name. ReadDeclaredType folds the text to lower-case bytes, reads the
 * numbers in its parentheses, then takes the first entry of a fixed table that the text begins
 * with. A text that matches no entry is no error: it comes back as the default DeclaredType, with
 * `named` false. TypeText needs only the type and, for a text or a decimal, its length or places.
 */
#include "runtime/db/column_description.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>

#include "runtime/files/text_encoding.h"
#include "runtime/text/text_basics.h"

namespace rp::runtime {
namespace {

std::string Lower(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    // One byte comes out for each UTF-16 unit. A unit beyond ASCII becomes '?', which occurs in no
    // type name and so cannot help a match.
    out.push_back(c < 128 ? static_cast<char>(shFoldKeywordChar(c)) : '?');
  }
  return out;
}

// The numbers in the parentheses after a type name: "(20)" or "(10, 2)".
std::array<int, 2> Arguments(std::string_view rest) {
  std::array<int, 2> values{0, 0};
  std::size_t open = rest.find('(');
  if (open == std::string_view::npos) {
    return values;
  }
  std::size_t at = open + 1;
  for (int& value : values) {
    while (at < rest.size() && rest[at] == ' ') {
      ++at;
    }
    // from_chars skips no leading blanks, hence the loop before it, and on failure leaves the
    // value as it was: "varchar(max)" gives 0 and 0, "numeric(8)" gives 8 and 0.
    auto [end, error] = std::from_chars(rest.data() + at, rest.data() + rest.size(), value);
    if (error != std::errc{}) {
      break;
    }
    at = static_cast<std::size_t>(end - rest.data());
    while (at < rest.size() && rest[at] == ' ') {
      ++at;
    }
    if (at >= rest.size() || rest[at] != ',') {
      break;
    }
    ++at;
  }
  return values;
}

// The digits of the largest 64-bit whole number.
constexpr int kBigIntDigits = 19;

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

DeclaredType ReadDeclaredType(std::u16string_view declared) {
  std::string text = Lower(declared);
  std::size_t first = text.find_first_not_of(' ');
  // A view into `text`, which must outlive it. A blank declaration gives an empty name, which no
  // entry matches.
  std::string_view name = first == std::string::npos ? std::string_view{} : std::string_view(text).substr(first);
  std::array<int, 2> args = Arguments(name);
  struct Entry {
    std::string_view prefix;
    DbType type;
    bool wide = false;
  };
  // Longer names first where one begins with another ("datetime" before "date", "timestamp" before "time").
  static constexpr Entry kTypes[] = {
      {"character varying", DbType::Char},
      {"varchar", DbType::Char},
      {"nvarchar", DbType::Char},
      {"character", DbType::Char},
      {"nchar", DbType::Char},
      {"char", DbType::Char},
      {"text", DbType::Char},
      {"clob", DbType::Char},
      {"bigint", DbType::Decimal},
      {"bigserial", DbType::Decimal},
      {"serial8", DbType::Decimal},
      {"int8", DbType::Decimal},
      {"smallint", DbType::Long},
      {"tinyint", DbType::Long},
      {"int2", DbType::Long},
      {"int4", DbType::Long},
      {"integer", DbType::Long, true},
      {"int", DbType::Long, true},
      {"serial", DbType::Long},
      {"double", DbType::Number},
      {"float", DbType::Number},
      {"real", DbType::Number},
      {"decimal", DbType::Decimal},
      {"numeric", DbType::Decimal},
      {"datetime", DbType::DateTime},
      {"timestamp", DbType::DateTime},
      {"date", DbType::Date},
      {"time", DbType::Time},
      {"blob", DbType::Binary},
      {"bytea", DbType::Binary},
      {"varbinary", DbType::Binary},
      {"binary", DbType::Binary},
  };
  // The first match wins and only the beginning is compared: "int8" has to stand before "int" in
  // the table, or a 64-bit column would come out as Long.
  for (const Entry& entry : kTypes) {
    if (StartsWith(name, entry.prefix)) {
      DeclaredType result{entry.type, 0, 0};
      result.wide = entry.wide;
      result.named = true;
      if (entry.type == DbType::Char) {
        result.length = std::max(args[0], 0);
      } else if (entry.type == DbType::Decimal && entry.prefix != "decimal" && entry.prefix != "numeric") {
        result.length = kBigIntDigits;  // a 64-bit whole number
        result.scaleGiven = true;
      } else if (entry.type == DbType::Decimal) {
        // The comma decides, not the number: "numeric(8,0)" has its scale given and "numeric(8)"
        // has not, though both get scale 0.
        result.scaleGiven = name.find(',') != std::string_view::npos;
        result.length = std::max(args[0], 0);
        result.scale = std::clamp(args[1], 0, kDecimalMaxScale);
      }
      return result;
    }
  }
  return {};
}

std::u16string TypeText(const ColumnDescription& column) {
  std::string text;
  switch (column.type) {
    case DbType::Char:
      text = fmt::format("char({})", column.length);
      break;
    case DbType::Long:
      text = "long";
      break;
    case DbType::Number:
      text = "number";
      break;
    case DbType::Real:
      text = "real";
      break;
    case DbType::ULong:
      text = "ulong";
      break;
    case DbType::Decimal:
      // The digits are left out: length 10 and scale 2 give "decimal(2)".
      text = fmt::format("decimal({})", column.scale);
      break;
    case DbType::Date:
      text = "date";
      break;
    case DbType::Time:
      text = "time";
      break;
    case DbType::DateTime:
      text = "datetime";
      break;
    case DbType::Timestamp:
      text = "timestamp";
      break;
    case DbType::Binary:
      text = "blob";
      break;
  }
  return Utf8ToUtf16(text);
}

}  // namespace rp::runtime
