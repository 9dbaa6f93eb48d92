/*
 * Builds the text of the find expressions for a drop-down child's rows: two that match the
 * beginning of a column and one that tests for an exact value. Both prefix forms upper-case the
 * typed text to agree with the upper() that PrefixMatch puts around the column, and differ in
 * whether pattern characters are escaped. The value form chooses its literal by the column type.
 */
#include "engine/data/drop_down_search.h"

#include "runtime/text/case_mapping.h"

namespace rp {

namespace {

// "match(upper(COLUMN), '^" PATTERN "')", the column wrapped in string() unless it holds text.
std::u16string PrefixMatch(std::u16string_view column, bool stringColumn, const std::u16string& pattern) {
  // For a numeric column age and the pattern 4 the result is match(upper(string(age)), '^4').
  std::u16string expression = u"match(upper(";
  if (!stringColumn) expression += u"string(";
  expression += column;
  if (!stringColumn) expression += u")";
  expression += u"), '^";
  expression += pattern;
  expression += u"')";
  return expression;
}

// The expression language's escape: "~" before a quote or a "~" keeps it inside the literal.
void AppendLiteralChar(std::u16string& out, char16_t c) {
  if (c == u'\'' || c == u'~') out += u'~';
  out += c;
}

}  // namespace

std::u16string rpDropDownTypeAheadExpression(std::u16string_view column, bool stringColumn, std::u16string_view typed) {
  std::u16string pattern;
  // No character needs both kinds of escape, so twice the typed length is the most the pattern can
  // grow to.
  pattern.reserve(typed.size() * 2);
  for (char16_t c : typed) {
    // upper() of the column is compared, so the typed text is upper-cased alike.
    const char16_t upper = runtime::shUpperChar(c);
    // Two layers of escape meet here: the backslash is for the pattern, the "~" added by
    // AppendLiteralChar for the literal around it. Typed "a.b" gives A\.B, and typed "a'" gives
    // A~'.
    if (upper == u'$' || upper == u'.' || upper == u'[' || upper == u'\\' || upper == u'^') pattern += u'\\';
    AppendLiteralChar(pattern, upper);
  }
  return PrefixMatch(column, stringColumn, pattern);
}

std::u16string rpDropDownPrefixExpression(std::u16string_view column, bool stringColumn, std::u16string_view typed) {
  std::u16string pattern;
  pattern.reserve(typed.size() * 2);
  // Pattern characters pass through here: typed "a.b" gives A.B, which also finds "AXB".
  for (char16_t c : runtime::shUpperText(typed)) AppendLiteralChar(pattern, c);
  return PrefixMatch(column, stringColumn, pattern);
}

std::u16string rpDropDownValueExpression(std::u16string_view column, ColumnType type, std::u16string_view value) {
  std::u16string expression;
  if (value.empty()) {
    expression = u"isNull(";
    expression += column;
    expression += u")";
    return expression;
  }
  expression = column;
  expression += u"=";
  const char16_t* conversion = type == ColumnType::DateTime ? u"datetime("
                               : type == ColumnType::Date   ? u"date("
                               : type == ColumnType::Time   ? u"time("
                                                            : nullptr;
  // Types without quotes or a conversion function leave here, as in id=42. The value is appended
  // unchanged, so it must already be in neutral form.
  if (!IsTextType(type) && conversion == nullptr) {
    expression += value;
    return expression;
  }
  // A date becomes hired=date("2024-01-05"), and a text such as O'Hara becomes name="O~'Hara".
  if (conversion != nullptr) expression += conversion;
  expression += u'"';
  for (char16_t c : value) {
    if (c == u'"' || c == u'~' || c == u'\'') expression += u'~';
    expression += c;
  }
  expression += u'"';
  if (conversion != nullptr) expression += u')';
  return expression;
}

}  // namespace rp
