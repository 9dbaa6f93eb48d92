#include "runtime/db/sql_dialect.h"

#include <fmt/format.h>

#include <cmath>
#include <vector>

#include "runtime/db/joined_text.h"
#include "runtime/files/text_encoding.h"
#include "runtime/text/text_basics.h"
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
      std::u16string text = shNumberText(number);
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
  const std::u16string lower = shLowerKeyword(name);
  for (const std::u16string_view word : kReserved) {
    if (lower == word) {
      return true;
    }
  }
  return false;
}

}  // namespace

namespace {

// A name between identifier quotes, every quote inside it doubled.
bool IsQuotedName(std::u16string_view name, char16_t quote) {
  if (name.size() < 3 || name.front() != quote || name.back() != quote) {
    return false;
  }
  for (std::size_t i = 1; i + 1 < name.size(); ++i) {
    if (name[i] == quote) {
      if (i + 2 >= name.size() || name[i + 1] != quote) {
        return false;
      }
      ++i;
    }
  }
  return true;
}

// The positions of the dots of a dotted name that stand outside identifier quotes.
std::vector<std::size_t> NameDots(std::u16string_view name, char16_t quote) {
  std::vector<std::size_t> dots;
  bool quoted = false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == quote) {
      quoted = !quoted;  // a doubled quote inside a quoted part turns this twice
    } else if (name[i] == u'.' && !quoted) {
      dots.push_back(i);
    }
  }
  return dots;
}

bool KeepsItsCase(std::u16string_view name, IdentifierCase folding) {
  for (char16_t c : name) {
    if ((folding == IdentifierCase::Lower && c >= u'A' && c <= u'Z') ||
        (folding == IdentifierCase::Upper && c >= u'a' && c <= u'z')) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::u16string SqlDialect::IdentifierForm(std::u16string_view name) const {
  if (IsQuotedName(name, identifierQuote)) {
    return {};
  }
  bool plain = !name.empty();
  for (std::size_t i = 0; i < name.size() && plain; ++i) {
    plain = IsPlainNameChar(name[i], i == 0);
  }
  if (plain && !IsReservedWord(name) && KeepsItsCase(name, unquotedCase)) {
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

std::u16string SqlDialect::QualifiedNameForm(std::u16string_view name) const {
  std::u16string out;
  std::size_t start = 0;
  std::vector<std::size_t> dots = NameDots(name, identifierQuote);
  dots.push_back(name.size());
  for (const std::size_t dot : dots) {
    const std::u16string_view part = name.substr(start, dot - start);
    const std::u16string form = IdentifierForm(part);
    if (!out.empty() || start > 0) {
      out.push_back(u'.');
    }
    out += form.empty() ? std::u16string(part) : form;
    start = dot + 1;
  }
  return out;
}

std::u16string_view SqlDialect::LastNamePart(std::u16string_view name) const {
  const std::vector<std::size_t> dots = NameDots(name, identifierQuote);
  return dots.empty() ? name : name.substr(dots.back() + 1);
}

std::u16string SqlDialect::UnquotedName(std::u16string_view part) const {
  if (!IsQuotedName(part, identifierQuote)) {
    return std::u16string(part);
  }
  std::u16string out;
  for (std::size_t i = 1; i + 1 < part.size(); ++i) {
    out.push_back(part[i]);
    if (part[i] == identifierQuote) {
      ++i;
    }
  }
  return out;
}

std::u16string SqlDialect::RoundedColumn(std::u16string_view column, int places) const {
  std::u16string out(roundForm);
  const std::u16string placesText = shNumberText(places);
  for (const auto& [mark, text] : {std::pair<std::u16string_view, std::u16string_view>{u"{places}", placesText},
                                   std::pair<std::u16string_view, std::u16string_view>{u"{}", column}}) {
    if (const std::size_t at = out.find(mark); at != std::u16string::npos) {
      out.replace(at, mark.size(), text);
    }
  }
  return out;
}

std::u16string SqlDialect::MomentOf(std::u16string_view expression) const {
  std::u16string out(momentForm);
  if (const std::size_t at = out.find(u"{}"); at != std::u16string::npos) {
    out.replace(at, 2, expression);
    return out;
  }
  return std::u16string(expression);
}

}  // namespace rp::runtime
