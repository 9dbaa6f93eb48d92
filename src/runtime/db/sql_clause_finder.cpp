#include "runtime/db/sql_clause_finder.h"

#include <algorithm>
#include <array>

#include "runtime/text/text_basics.h"

namespace rp::runtime {
namespace {

bool IsWordCharacter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$' ||
         c == u'#' || c >= 0x80;
}

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
}

// The position past the quoted text, comment or parenthesised group that starts at `at`, or `at` itself when none
// starts there. An unclosed one runs to the end.
std::size_t SkipNested(std::u16string_view text, std::size_t at) {
  const char16_t c = text[at];
  if (c == u'\'' || c == u'"') {
    std::size_t i = at + 1;
    while (i < text.size()) {
      if (text[i] == c) {
        if (c == u'\'' && i + 1 < text.size() && text[i + 1] == c) {
          i += 2;
          continue;
        }
        return i + 1;
      }
      ++i;
    }
    return text.size();
  }
  if (c == u'-' && at + 1 < text.size() && text[at + 1] == u'-') {
    const std::size_t line = text.find(u'\n', at);
    return line == std::u16string_view::npos ? text.size() : line;
  }
  if (c == u'/' && at + 1 < text.size() && text[at + 1] == u'*') {
    const std::size_t close = text.find(u"*/", at + 2);
    return close == std::u16string_view::npos ? text.size() : close + 2;
  }
  if (c == u'(') {
    int depth = 0;
    std::size_t i = at;
    while (i < text.size()) {
      const char16_t d = text[i];
      if (d == u'(') {
        ++depth;
        ++i;
      } else if (d == u')') {
        ++i;
        if (--depth == 0) {
          return i;
        }
      } else {
        const std::size_t past = SkipNested(text, i);
        i = past == i ? i + 1 : past;
      }
    }
    return text.size();
  }
  return at;
}

// The end of `keyword` matched as whole words at `at`, or nothing.
std::optional<std::size_t> MatchKeyword(std::u16string_view text, std::size_t at, std::u16string_view keyword) {
  if (at > 0 && IsWordCharacter(text[at - 1])) {
    return std::nullopt;
  }
  std::size_t i = at;
  for (std::size_t k = 0; k < keyword.size(); ++k) {
    if (keyword[k] == u' ') {
      if (i >= text.size() || !IsBlank(text[i])) {
        return std::nullopt;
      }
      while (i < text.size() && IsBlank(text[i])) ++i;
      continue;
    }
    if (i >= text.size() || shFoldKeywordChar(text[i]) != keyword[k]) {
      return std::nullopt;
    }
    ++i;
  }
  if (i < text.size() && IsWordCharacter(text[i])) {
    return std::nullopt;
  }
  return i;
}

// Calls `visit(position)` at every top-level position until it answers true; the position it stopped at.
template <class Visit>
std::optional<std::size_t> WalkTopLevel(std::u16string_view text, Visit&& visit) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t past = SkipNested(text, i);
    if (past != i) {
      i = past;
      continue;
    }
    if (visit(i)) {
      return i;
    }
    ++i;
  }
  return std::nullopt;
}

// Where `word` (lower case) first occurs in `text`, case ignored.
std::size_t FindIgnoringCase(std::u16string_view text, std::u16string_view word) {
  for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
    std::size_t i = 0;
    while (i < word.size() && shFoldKeywordChar(text[at + i]) == word[i]) ++i;
    if (i == word.size()) return at;
  }
  return std::u16string_view::npos;
}

}  // namespace

std::optional<SqlClause> FindSqlClause(std::u16string_view statement, std::u16string_view keyword) {
  std::size_t end = 0;
  const auto start = WalkTopLevel(statement, [&](std::size_t at) {
    const auto past = MatchKeyword(statement, at, keyword);
    if (past) end = *past;
    return past.has_value();
  });
  if (!start) {
    return std::nullopt;
  }
  return SqlClause{*start, end};
}

std::optional<std::size_t> FindWhereInsertionPoint(std::u16string_view statement) {
  static constexpr std::array<std::u16string_view, 8> kFollowing = {u"group by", u"having", u"window", u"order by",
                                                                    u"limit",    u"offset", u"fetch",  u"for update"};
  return WalkTopLevel(statement, [&](std::size_t at) {
    return std::any_of(kFollowing.begin(), kFollowing.end(),
                       [&](std::u16string_view keyword) { return MatchKeyword(statement, at, keyword).has_value(); });
  });
}

bool HasTopLevelOr(std::u16string_view condition) {
  return WalkTopLevel(condition, [&](std::size_t at) { return MatchKeyword(condition, at, u"or").has_value(); })
      .has_value();
}

bool IsOneSelect(std::u16string_view statement) {
  if (shStartsWithKeyword(statement, u"kfselect(")) {
    return FindIgnoringCase(statement, u" union ") == std::u16string_view::npos;
  }
  if (FindSqlClause(statement, u"union")) return false;
  const std::size_t select = FindIgnoringCase(statement, u"select");
  if (select == std::u16string_view::npos) return false;
  return !FindSqlClause(statement.substr(select + 6), u"select");
}

}  // namespace rp::runtime
