/*
 * Checks retrieval argument values against a table's definitions and writes them into the
 * statement to be sent. rpExpandStatement first settles the text: a structured statement is
 * converted to SQL, then query-mode criteria are merged in. Select-list ranges are measured only
 * after that, because they and the 0x01 argument marks are compared by offset in the same text.
 * Marks take the table's placeholders in order, and the argument a placeholder names is either
 * bound or written as a literal. Failures of the expansion come back as text in the result's
 * error.
 */
#include "engine/data/retrieve_statement.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/data/query_mode.h"
#include "engine/data/table_record.h"
#include "runtime/text/case_mapping.h"
#include "runtime/text/message_text.h"
#include "runtime/text/string_table.h"

namespace rp {
namespace {

// Characters above 0x7F count as word characters, so a keyword directly followed by an accented
// letter is not taken for the keyword.
bool IsWordChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$' ||
         c == u'#' || c > 0x7F;
}

// A keyword standing as a word of its own at `at`.
bool KeywordAt(std::u16string_view text, std::size_t at, std::u16string_view keyword) {
  if (!runtime::shStartsWithNoCase(text.substr(at), keyword)) {
    return false;
  }
  // Both neighbours are tested, so "from" is found in "a from t" but not in "from_date" or
  // "xfrom".
  const bool before = at == 0 || !IsWordChar(text[at - 1]);
  const std::size_t end = at + keyword.size();
  const bool after = end >= text.size() || !IsWordChar(text[end]);
  return before && after;
}

bool IsStructured(std::u16string_view statement) {
  return runtime::shStartsWithNoCase(statement, u"kfselect");
}

// Replaces each carriage return and line feed after the first character by a blank (the structured syntax's SQL
// is one line; plain SQL keeps its line breaks, so a "--" comment ends where it ended).
void FlattenLineBreaks(std::u16string& text) {
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      text[i] = u' ';
    }
  }
}

bool EndsWith(std::u16string_view text, std::u16string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// A number literal is set apart from the text before it, so that "1-" and "-2" never become the comment "--".
void AppendNumberLiteral(std::u16string& out, std::u16string_view literal) {
  // Leading blanks go first, so that the test below sees the sign of the number.
  while (!literal.empty() && literal.front() == u' ') {
    literal.remove_prefix(1);
  }
  if (!literal.empty() && literal.front() == u'-' && !out.empty() && out.back() != u' ' && out.back() != u'(') {
    out.push_back(u' ');
  }
  out += literal;
}

// Both ends of a range belong to it, which matches the i - 1 that rpFindSelectListRanges stores as
// the end.
bool InRange(std::size_t position, const std::vector<std::pair<std::size_t, std::size_t>>& ranges) {
  return std::any_of(ranges.begin(), ranges.end(),
                     [&](const auto& range) { return position >= range.first && position <= range.second; });
}

}  // namespace

// Works on copies, so the caller's values stay as they are. Values beyond the number of
// definitions are ignored; fewer values than definitions are refused.
RPArgCheck rpCheckRetrieveArgs(const RPTableRecord& table, const RPArgValues& values) {
  RPArgCheck check;
  const auto& definitions = table.retrieveArgs;
  // Accepted with no values kept: whatever is passed to a table without definitions is dropped
  // here.
  if (values.empty() || definitions.empty()) {
    check.accepted = true;
    return check;
  }
  if (definitions.size() > values.size()) {
    check.message =
        runtime::MessageText(runtime::string_id::kExpectingRetrievalArgumentsButGot,
                             {static_cast<std::int32_t>(definitions.size()), static_cast<std::int32_t>(values.size())})
            .value_or(u"");
    return check;
  }
  for (std::size_t i = 0; i < definitions.size(); ++i) {
    const RPRetrieveArg& definition = definitions[i];
    RPArgValue value = values[i];
    // The one conversion allowed is from Decimal to Number; a Number given for a Decimal
    // definition is refused.
    const bool typeFits = value.type == definition.type ||
                          (definition.type == ArgumentType::Number && value.type == ArgumentType::Decimal);
    // A single value must hold exactly one element, while a list may have any number of them.
    const bool shapeFits = value.isList == definition.isList && (value.isList || value.elements.size() == 1);
    if (!typeFits || !shapeFits) {
      // The message counts arguments from 1, so a mismatch at index 0 is reported as argument 1.
      check.message = runtime::MessageText(runtime::string_id::kRetrieveArgumentDoesNotMatchExpectedType,
                                           {static_cast<std::int32_t>(i + 1)})
                          .value_or(u"");
      // The values copied before the mismatch are thrown away, so a refused check never hands out
      // half a set.
      check.values.clear();
      return check;
    }
    if (definition.type == ArgumentType::Number && value.type == ArgumentType::Decimal) {
      for (runtime::DbValue& element : value.elements) {
        // Elements that hold something other than a decimal keep their value; only the decimals
        // become doubles.
        if (const auto* decimal = std::get_if<runtime::Decimal>(&element)) {
          element = runtime::shDecToDouble(*decimal);
        }
      }
      value.type = ArgumentType::Number;
    }
    check.values.push_back(std::move(value));
  }
  check.accepted = true;
  return check;
}

// Reads one typed text as a value of the defined type. Nothing is answered when the text does not
// parse; a string definition takes the text unchanged, even when it is empty.
std::optional<RPArgValue> rpArgValueFromText(std::u16string_view text, const RPRetrieveArg& definition) {
  RPArgValue value{definition.type, false, {}};
  switch (definition.type) {
    case ArgumentType::String:
      value.elements.emplace_back(std::u16string(text));
      break;
    case ArgumentType::Number: {
      std::string ascii;
      for (const char16_t c : text) {
        // Tested before the narrowing cast, which would otherwise keep only the low byte: U+0131
        // would turn into 0x31, the digit 1.
        if (c > 0x7F) {
          return std::nullopt;
        }
        ascii.push_back(static_cast<char>(c));
      }
      double number = 0;
      const char* end = ascii.data() + ascii.size();
      const auto [at, error] = std::from_chars(ascii.data(), end, number);
      // The whole text must be used up: "12x" parses as 12 but stops before the x, so it is
      // refused.
      if (error != std::errc{} || at != end || ascii.empty()) {
        return std::nullopt;
      }
      value.elements.emplace_back(number);
      break;
    }
    case ArgumentType::Decimal: {
      runtime::Decimal number;
      if (runtime::shDecFromText(number, text) != 0) {
        return std::nullopt;
      }
      value.elements.emplace_back(number);
      break;
    }
    case ArgumentType::DateTime:
    case ArgumentType::Date:
    case ArgumentType::Time: {
      const runtime::DateTimeKind kind = definition.type == ArgumentType::Date   ? runtime::DateTimeKind::Date
                                         : definition.type == ArgumentType::Time ? runtime::DateTimeKind::Time
                                                                                 : runtime::DateTimeKind::DateTime;
      runtime::DateTime moment;
      if (runtime::shParseDateTime(moment, text, kind) != 0) {
        return std::nullopt;
      }
      value.elements.emplace_back(moment);
      break;
    }
  }
  if (definition.isList) {
    value.isList = true;  // a text gives a list of one element
  }
  return value;
}

// Skips a leading number and blanks before looking for the keyword, so "2 execute p" counts as a
// call just as "execute p" does. The blank that ends each keyword keeps longer words such as
// "executes" out.
bool rpIsProcedureCall(std::u16string_view statement) {
  std::size_t at = 0;
  while (at < statement.size() && statement[at] >= u'0' && statement[at] <= u'9') {
    ++at;
  }
  while (at < statement.size() && statement[at] == u' ') {
    ++at;
  }
  const std::u16string_view rest = statement.substr(at);
  return runtime::shStartsWithNoCase(rest, u"exec ") || runtime::shStartsWithNoCase(rest, u"execute ") ||
         runtime::shStartsWithNoCase(rest, u"use proc ");
}

// Finds the stretches from a "select" to the character before its "from", both offsets inclusive.
// "select a from t" gives the range 0 to 8. Quoted text and comments are jumped over, so keywords
// inside them do not count.
std::vector<std::pair<std::size_t, std::size_t>> rpFindSelectListRanges(std::u16string_view text) {
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  std::optional<std::size_t> open = 0;  // the start of the statement opens a range
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const char16_t next = i + 1 < text.size() ? text[i + 1] : u'\0';
    if (c == u'\'' || c == u'"') {
      // A doubled quote inside a literal needs no special case: the first one ends the literal and
      // the second opens another. Without a closing quote the scan ends.
      const std::size_t end = text.find(c, i + 1);
      i = end == std::u16string_view::npos ? text.size() : end;
    } else if (c == u'/' && next == u'*') {
      const std::size_t end = text.find(u"*/", i + 2);
      i = end == std::u16string_view::npos ? text.size() : end + 1;
    } else if (c == u'-' && next == u'-') {
      const std::size_t end = text.find(u'\n', i);
      i = end == std::u16string_view::npos ? text.size() : end;
    } else if (KeywordAt(text, i, u"select")) {
      open = i;
      // Together with the loop's own step this passes the six letters of the keyword.
      i += 5;
    } else if (KeywordAt(text, i, u"from") && open) {
      // The test for i > 0 keeps i - 1 from wrapping around when the text begins with "from". At
      // most 256 ranges are kept.
      if (i > 0 && ranges.size() < 256) {
        ranges.emplace_back(*open, i - 1);
      }
      open.reset();
      i += 3;
    }
  }
  return ranges;
}

RPExpandedStatement rpExpandStatement(const RPTableRecord& table, std::u16string_view statement,
                                      const RPArgValues& values, runtime::DbTransaction& work,
                                      std::int32_t bindCapability) {
  RPExpandedStatement result;
  std::u16string text;
  if (IsStructured(statement)) {
    std::optional<std::u16string> sql = work.KfSelectToSql(statement);
    if (!sql) {
      result.error = work.ErrorText();
      return result;
    }
    text = std::move(*sql);
    FlattenLineBreaks(text);
  } else {
    text = std::u16string(statement);
  }
  // Criteria typed in query mode select the rows of every retrieve until they are cleared; a structured
  // statement takes them in the SQL it converts into.
  if (table.queryCriteria != nullptr && table.instance != nullptr) {
    RPInstance& instance = *table.instance;
    text = rpQueryMergeIntoStatement(text, rpQueryWhereText(instance, QueryTextForm::Sql),
                                     rpQueryOrderText(instance, QueryTextForm::Sql));
  }
  // Without marks the values are never looked at, so missing ones are no error here.
  if (table.placeholders.empty() || text.find(u'\x01') == std::u16string::npos) {
    result.sql = std::move(text);
    return result;
  }
  result.procedure = rpIsProcedureCall(text);
  if (values.size() < table.retrieveArgs.size()) {
    // A retrieve without values asked the user for them before it came here: values still missing are an error.
    result.error = runtime::MessageText(runtime::string_id::kArgumentsForSelectAreInvalidOrIncomplete).value_or(u"");
    return result;
  }
  const runtime::SqlDialect& dialect = work.Dialect();
  const bool listsAsOne = work.Capability(runtime::DbCapability::BindListsAsOne) == 1;
  // Where the database binds a list as one value, a single list among the values switches binding
  // off for the whole statement, and every argument is written as a literal.
  if (listsAsOne && bindCapability != 0 &&
      std::any_of(values.begin(), values.end(), [](const RPArgValue& value) { return value.isList; })) {
    bindCapability = 0;
  }
  const auto ranges =
      result.procedure ? std::vector<std::pair<std::size_t, std::size_t>>{} : rpFindSelectListRanges(text);
  // This is the result's own string: after a failure it may hold a partly expanded statement, so
  // test the error before using the SQL.
  std::u16string& out = result.sql;
  out.reserve(text.size() + 32);
  std::size_t reference = 0;
  int parameterCounter = 0;

  // Comparing with NULL by = or <> never holds in standard SQL, so the operator already written is
  // replaced: "a = " becomes "a IS NULL" and "a <> " becomes "a IS NOT NULL". After ">= " a plain
  // NULL is written, since the blank before the = is part of the match. False means the dialect
  // has no literal for the value.
  auto writeLiteral = [&](const runtime::DbValue& value, bool nullRewrite) -> bool {
    if (runtime::IsNull(value)) {
      if (nullRewrite && EndsWith(out, u" = ")) {
        out.resize(out.size() - 2);
        out += u"IS NULL";
      } else if (nullRewrite && EndsWith(out, u"<> ")) {
        out.resize(out.size() - 3);
        out += u"IS NOT NULL";
      } else {
        out += u"NULL";
      }
      return true;
    }
    std::optional<std::u16string> literal = dialect.Literal(value);
    if (!literal) {
      return false;
    }
    if (std::holds_alternative<double>(value) || std::holds_alternative<runtime::Decimal>(value) ||
        std::holds_alternative<std::int64_t>(value)) {
      AppendNumberLiteral(out, *literal);
    } else {
      out += *literal;
    }
    return true;
  };

  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\x01') {
      out.push_back(text[i]);
      continue;
    }
    if (reference >= table.placeholders.size()) {
      result.error = u"The statement has more argument references than the table knows.";
      return result;
    }
    // The order of the marks decides, not their names: with placeholders for arguments 1 and 0,
    // the first mark takes values[1].
    const auto argument = static_cast<std::size_t>(table.placeholders[reference++].argument);
    if (argument >= values.size()) {
      result.error = runtime::MessageText(runtime::string_id::kArgumentsForSelectAreInvalidOrIncomplete).value_or(u"");
      return result;
    }
    const RPArgValue& value = values[argument];
    const bool inSelectList = InRange(i, ranges);
    // Lists are never bound. Capability 0 binds nothing, 1 binds in select lists too, and other
    // values write a literal inside a select list.
    const bool bind = !value.isList && (bindCapability == 1 || (bindCapability != 0 && !inSelectList));
    if (bind) {
      const runtime::DbValue& element = value.elements.empty() ? runtime::DbValue{} : value.elements.front();
      if (bindCapability == 2) {
        out.push_back(u'?');
      } else if (bindCapability == 1) {
        out += table.placeholders[reference - 1].name;
      } else {
        out += u"@Parm";
        // The number counts marks, not arguments: an argument used twice becomes @Parm1 and
        // @Parm2, and its value is added to the binds twice.
        for (const char c : std::to_string(++parameterCounter)) {
          out.push_back(static_cast<char16_t>(c));
        }
      }
      // Binds are added in the order of their markers in the text, which positional "?" markers
      // depend on.
      result.binds.push_back(element);
      result.bound = true;
      continue;
    }
    // In a procedure call "@a = NULL" passes a null to a parameter, so it must not turn into IS
    // NULL.
    const bool nullRewrite = !result.procedure && !inSelectList;
    bool first = true;
    // A list of 1, 2 and 3 becomes "1,2,3"; parentheses around it have to stand in the statement
    // itself. A null element is written as NULL.
    for (const runtime::DbValue& element : value.elements) {
      if (!first) {
        out.push_back(u',');
      }
      first = false;
      if (!writeLiteral(element, nullRewrite && !value.isList)) {
        result.error =
            work.ErrorText().empty() ? u"A retrieval argument cannot be written as a literal." : work.ErrorText();
        return result;
      }
    }
  }
  return result;
}

}  // namespace rp
