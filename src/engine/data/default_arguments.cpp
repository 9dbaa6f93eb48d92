/*
 * Copies a statement in one pass with a small scanner that knows plain text, quoted strings and
 * block comments, and swaps each argument reference in plain text for a literal that fits the
 * argument's type. The finished copy then goes through AskForOneRow, and the arguments never
 * referenced are looked up last. A reference that cannot be resolved ends the work at once with
 * the result's defaults, so a half-replaced statement is not handed out.
 */
#include "engine/data/default_arguments.h"

#include "runtime/db/sql_dialect.h"
#include "runtime/text/text_basics.h"
#include "runtime/value/date_time.h"

namespace rp {
namespace {

bool IsLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool IsNameCharacter(char16_t c) {
  return IsLetter(c) || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$';
}
std::optional<std::u16string> DefaultLiteral(int type, const runtime::SqlDialect& dialect) {
  runtime::DateTime value;
  switch (type) {
    case 1:
    case 2:
    case 11:
    case 12:
      return u"0";
    case 3:
    case 4:
      return u"'0'";
    case 5:
    case 6:
      runtime::shDateTimeBuild(value, 1990, 7, 14, 0, 0, 0, 0);
      break;
    case 7:
    case 8:
      // A date passes kNoTime where the hour goes, and the time codes below start from kNoDate, so
      // each family reaches DateTimeLiteral as a different kind of value.
      runtime::shDateTimeBuild(value, 1990, 7, 14, runtime::kNoTime, 0, 0, 0);
      break;
    case 9:
    case 10:
      runtime::shDateTimeBuild(value, runtime::kNoDate + 1900, 1, 1, 0, 0, 0, 0);
      break;
    default:
      return std::nullopt;
  }
  return dialect.DateTimeLiteral(value);
}

// Neighbouring name characters rule a match out: TOP is not found in "STOP", "TOPIC" or "TOP_1".
// The text must be upper-cased already and `at` must not lie past its end, or substr throws.
bool IsWordAt(std::u16string_view upper, std::size_t at, std::u16string_view word) {
  return upper.substr(at, word.size()) == word && (at == 0 || !IsNameCharacter(upper[at - 1])) &&
         (at + word.size() == upper.size() || !IsNameCharacter(upper[at + word.size()]));
}

// "TOP 0 " after SELECT asks for one row instead.
void AskForOneRow(std::u16string& text) {
  // Positions found in the upper-cased copy are used to write into `text`, so the conversion has
  // to keep the length.
  const std::u16string upper = runtime::shUpperKeyword(text);
  std::size_t select = upper.find(u"SELECT");
  while (select != std::u16string::npos && !IsWordAt(upper, select, u"SELECT")) {
    select = upper.find(u"SELECT", select + 1);
  }
  if (select == std::u16string::npos) return;
  std::size_t top = upper.find(u"TOP", select + 6);
  while (top != std::u16string::npos && !IsWordAt(upper, top, u"TOP")) top = upper.find(u"TOP", top + 1);
  if (top == std::u16string::npos) return;
  std::size_t i = top + 3;
  while (i < upper.size() && (upper[i] == u' ' || upper[i] == u'\t' || upper[i] == u'\r' || upper[i] == u'\n')) ++i;
  // The zero must be the whole number and have white space behind it: "TOP 0 *" becomes "TOP 1 *",
  // while "TOP 10 *" and "TOP 0.5 *" stay as they are. One digit replaces another, so nothing
  // shifts.
  if (i + 1 < upper.size() && upper[i] == u'0' &&
      (upper[i + 1] == u' ' || upper[i + 1] == u'\t' || upper[i + 1] == u'\r' || upper[i + 1] == u'\n')) {
    text[i] = u'1';
  }
}

}  // namespace

RPDefaultedStatement rpDefaultArgs(std::u16string_view statement, const runtime::SqlDialect& dialect,
                                   const std::vector<RPDefaultArgument>* arguments) {
  RPDefaultedStatement result;
  // Without arguments this is empty, and the closing search then leaves -1.
  std::vector<bool> used(arguments != nullptr ? arguments->size() : 0, false);
  std::u16string out;
  out.reserve(statement.size() + 1);
  enum class State { Text, Quote, Comment } state = State::Text;
  std::size_t i = 0;
  while (i < statement.size()) {
    const char16_t c = statement[i];
    switch (state) {
      case State::Text:
        if (c == u'/' && i + 1 < statement.size() && statement[i + 1] == u'*') {
          out.append(u"/*");
          i += 2;
          state = State::Comment;
          continue;
        }
        if (c == u':' && i + 1 < statement.size() && statement[i + 1] == u':') {
          // A cast ("41::int"), never an argument reference.
          out.append(u"::");
          // Both colons are consumed together; taken singly, the second one would start a
          // reference named "int".
          i += 2;
          continue;
        }
        if (c == u':' && i + 1 < statement.size() && IsLetter(statement[i + 1])) {
          std::size_t end = i + 1;
          while (end < statement.size() && IsNameCharacter(statement[end])) ++end;
          const std::u16string_view name = statement.substr(i + 1, end - i - 1);
          if (arguments == nullptr) return result;
          std::size_t index = 0;
          while (index < arguments->size() && !runtime::shEqualsKeyword((*arguments)[index].name, name)) ++index;
          if (index == arguments->size()) return result;
          // With several arguments of one name only the first is looked at and marked, so a later
          // duplicate counts as unused.
          const std::optional<std::u16string> literal = DefaultLiteral((*arguments)[index].type, dialect);
          if (!literal) return result;
          used[index] = true;
          out.append(*literal);
          i = end;
          continue;
        }
        if (c == u'\'') state = State::Quote;
        break;
      case State::Quote:
        if (c == u'\'') {
          // A doubled quote is part of the string: in 'it''s :x' the scanner stays inside the
          // quotes and ":x" is copied unchanged.
          if (i + 1 < statement.size() && statement[i + 1] == u'\'') {
            out.append(u"''");
            i += 2;
            continue;
          }
          state = State::Text;
        }
        break;
      case State::Comment:
        if (c == u'*' && i + 1 < statement.size() && statement[i + 1] == u'/') {
          out.append(u"*/");
          i += 2;
          state = State::Text;
          continue;
        }
        break;
    }
    // Reached by characters copied singly, the opening and closing quotes among them; the branches
    // that consumed more have already continued the loop.
    out.push_back(c);
    ++i;
  }
  // This runs after the replacement because a literal can itself produce the zero: "TOP :n " with
  // a numeric n first becomes "TOP 0 " and then "TOP 1 ".
  AskForOneRow(out);
  result.unusedArgument = -1;
  for (std::size_t index = 0; index < used.size(); ++index) {
    if (!used[index]) {
      result.unusedArgument = static_cast<std::int16_t>(index);
      break;
    }
  }
  result.text = std::move(out);
  return result;
}

}  // namespace rp
