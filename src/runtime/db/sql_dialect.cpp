#include "runtime/db/sql_dialect.h"

#include <fmt/format.h>

#include <cmath>

#include "runtime/db/joined_text.h"
#include "runtime/files/text_encoding.h"
#include "runtime/value/number_text.h"

namespace rp::runtime {
namespace {

bool IsPlainNameChar(char16_t c, bool first) {
  bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
  return letter || (!first && c >= u'0' && c <= u'9');
}

}  // namespace

std::optional<std::u16string> SqlDialect::StringLiteral(std::u16string_view text) const {
  std::u16string out;
  out.reserve(text.size() + 3);
  bool backslashes = strings != StringEscaping::DoubledQuote;
  auto open = [&] { out += strings == StringEscaping::EscapeString ? u"E'" : u"'"; };
  open();
  for (char16_t c : text) {
    if (c == u'\0') {
      if (nulCharacter.empty()) {
        return std::nullopt;
      }
      out += u"'||";
      out += nulCharacter;
      out += u"||";
      open();
    } else if (c == u'\'') {
      out += strings == StringEscaping::BackslashQuote ? u"\\'" : u"''";
    } else if (c == u'\\' && backslashes) {
      out += u"\\\\";
    } else {
      out.push_back(c);
    }
  }
  out.push_back(u'\'');
  return out;
}

std::u16string SqlDialect::DateTimeLiteral(const DateTime& value) const {
  std::string text = "'";
  if (value.HasDate()) {
    text += fmt::format("{:04}-{:02}-{:02}", value.year + 1900, value.month + 1, value.day);
  }
  if (value.HasTime()) {
    if (value.HasDate()) {
      text += ' ';
    }
    text += fmt::format("{:02}:{:02}:{:02}", value.hour, value.minute, value.second);
    if (value.microseconds != 0) {
      text += fmt::format(".{:06}", value.microseconds);
    }
  }
  text += "'";
  return Utf8ToUtf16(text);
}

std::u16string SqlDialect::BinaryLiteral(const DbBytes& bytes) const {
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    hex += fmt::format("{:02X}", b);
  }
  return Utf8ToUtf16(binary == BinaryForm::HexLiteral ? fmt::format("X'{}'", hex)
                                                      : fmt::format("decode('{}', 'hex')", hex));
}

std::optional<std::u16string> SqlDialect::DoubleLiteral(double value) const {
  if (std::isnan(value) || (std::isinf(value) && infinity.empty())) {
    return std::nullopt;
  }
  if (std::isinf(value)) {
    return value < 0 ? Joined({u"-", infinity}) : std::u16string(infinity);
  }
  std::u16string text = shDoubleToText(value);
  // A blank in front keeps a minus sign from joining a preceding one into a comment ("1--2").
  return std::signbit(value) ? Joined({u" ", text}) : text;
}

std::u16string SqlDialect::DecimalLiteral(const Decimal& value) const {
  std::u16string text = shDecToText(value);
  return value.IsNegative() ? Joined({u" ", text}) : text;
}

std::optional<std::u16string> SqlDialect::Literal(const DbValue& value) const {
  struct Writer {
    const SqlDialect& dialect;
    std::optional<std::u16string> operator()(std::monostate) const { return u"NULL"; }
    std::optional<std::u16string> operator()(const std::u16string& text) const { return dialect.StringLiteral(text); }
    std::optional<std::u16string> operator()(std::int64_t number) const {
      std::u16string text = Utf8ToUtf16(fmt::format("{}", number));
      return number < 0 ? Joined({u" ", text}) : text;
    }
    std::optional<std::u16string> operator()(double number) const { return dialect.DoubleLiteral(number); }
    std::optional<std::u16string> operator()(const Decimal& number) const {
      return number.IsNull() ? u"NULL" : dialect.DecimalLiteral(number);
    }
    std::optional<std::u16string> operator()(const DateTime& when) const {
      return when.IsNull() ? u"NULL" : dialect.DateTimeLiteral(when);
    }
    std::optional<std::u16string> operator()(const DbBytes& bytes) const { return dialect.BinaryLiteral(bytes); }
  };
  return std::visit(Writer{*this}, value);
}

namespace {

// The reserved words of standard SQL that a table or column may be named by only when quoted.
bool IsReservedWord(std::u16string_view name) {
  static constexpr std::u16string_view kReserved[] = {
      u"all",   u"and",     u"as",     u"between",  u"by",      u"case",       u"check",  u"column",    u"create",
      u"cross", u"default", u"delete", u"distinct", u"drop",    u"else",       u"end",    u"except",    u"exists",
      u"from",  u"full",    u"group",  u"having",   u"in",      u"inner",      u"insert", u"intersect", u"into",
      u"is",    u"join",    u"left",   u"like",     u"limit",   u"natural",    u"not",    u"null",      u"offset",
      u"on",    u"or",      u"order",  u"outer",    u"primary", u"references", u"right",  u"select",    u"set",
      u"table", u"then",    u"to",     u"union",    u"unique",  u"update",     u"user",   u"using",     u"values",
      u"when",  u"where",   u"with"};
  if (name.size() > 10) {
    return false;
  }
  std::u16string lower(name);
  for (char16_t& c : lower) {
    if (c >= u'A' && c <= u'Z') {
      c = static_cast<char16_t>(c + 32);
    }
  }
  for (const std::u16string_view word : kReserved) {
    if (lower == word) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::u16string SqlDialect::IdentifierForm(std::u16string_view name) const {
  bool plain = !name.empty();
  for (std::size_t i = 0; i < name.size() && plain; ++i) {
    plain = IsPlainNameChar(name[i], i == 0);
  }
  if (plain && !IsReservedWord(name)) {
    return {};
  }
  std::u16string out(1, identifierQuote);
  for (char16_t c : name) {
    out.push_back(c);
    if (c == identifierQuote) {
      out.push_back(c);
    }
  }
  out.push_back(identifierQuote);
  return out;
}

}  // namespace rp::runtime
