/*
 * Puts a run-time sort order or extra criteria into a retrieve statement by cutting its text at
 * chosen positions and joining the pieces again. The two SQL entry points first ask
 * rpIsStructuredSelect which form they hold, since each form has its own way of finding the place.
 * Structured statements are scanned here for clause keywords and balancing parentheses, with
 * double-quoted values stepped over; plain SQL relies on the runtime's clause finder for its
 * positions. No state is kept between calls, and the input views are copied into a new string.
 */
#include "engine/data/retrieve_clause_edit.h"

#include <algorithm>
#include <array>

#include "runtime/db/sql_clause_finder.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

// Only the text is folded to upper case, so the keyword must be given in capitals. `at` must not
// exceed the text's size: the subtraction is unsigned and would wrap to a huge remainder.
bool StartsWithAt(std::u16string_view text, std::size_t at, std::u16string_view keyword) {
  if (text.size() - at < keyword.size()) {
    return false;
  }
  for (std::size_t i = 0; i < keyword.size(); ++i) {
    if (runtime::shUpperKeywordChar(text[at + i]) != keyword[i]) {
      return false;
    }
  }
  return true;
}

// The position past a double-quoted field value that starts at `at` (~ takes the next character), or `at`.
std::size_t SkipFieldValue(std::u16string_view text, std::size_t at) {
  // Reads the character at once, so `at` must lie inside the text; the callers test that in their
  // loop conditions.
  if (text[at] != u'"') {
    return at;
  }
  std::size_t i = at + 1;
  while (i < text.size() && text[i] != u'"') {
    // With "a~"b" from 0, i goes 1, 2, then 4, past the escaped quote, and stops at the quote at
    // 5; the result is 6.
    i += text[i] == u'~' ? 2 : 1;
  }
  // A ~ as the last character takes i past the end, and a value without a closing quote leaves it
  // at the end. The cap turns both into the text's size, so callers' loops simply finish.
  return std::min(i + 1, text.size());
}

constexpr std::u16string_view kWhere = u"WHERE(";
constexpr std::u16string_view kOrder = u"ORDER(";
constexpr std::u16string_view kGroup = u"GROUP(";
constexpr std::u16string_view kHaving = u"HAVING(";
constexpr std::u16string_view kArg = u"ARG(";
constexpr std::u16string_view kNest = u"NEST";
constexpr std::array<std::u16string_view, 4> kAfterWhere = {kOrder, kGroup, kHaving, kArg};

// The first keyword of `keywords` from `from` on, outside field values: its position and the keyword.
struct Found {
  std::size_t at;
  // A view of the keyword's literal, so it stays valid after the temporary array that a caller
  // passed is gone.
  std::u16string_view keyword;
};
template <std::size_t N>
std::optional<Found> FindKeyword(std::u16string_view text, std::size_t from,
                                 const std::array<std::u16string_view, N>& keywords) {
  std::size_t i = from;
  while (i < text.size()) {
    if (const std::size_t past = SkipFieldValue(text, i); past != i) {
      i = past;
      continue;
    }
    // The earliest position in the text wins, whatever the order of the keywords in the array.
    for (std::u16string_view keyword : keywords) {
      if (StartsWithAt(text, i, keyword)) {
        return Found{i, keyword};
      }
    }
    ++i;
  }
  return std::nullopt;
}

// The position of the `count`-th ")" walking back from `from` (the character at `from` included), or nothing.
std::optional<std::size_t> NthCloseParenBack(std::u16string_view text, std::size_t from, int count) {
  // Starts one past `from` because the loop steps down before it reads. In "a))" from 2, a count
  // of 2 gives position 1.
  for (std::size_t i = std::min(from + 1, text.size()); i-- > 0;) {
    if (text[i] == u')' && --count == 0) {
      return i;
    }
  }
  return std::nullopt;
}

// Criteria that hold a top-level "or", parenthesised so that they restrict as a whole.
std::u16string Grouped(std::u16string_view condition) {
  // "and" binds tighter than "or": without the parentheses, "x and a or b" would accept each row
  // where b holds.
  if (!runtime::HasTopLevelOr(condition)) {
    return std::u16string(condition);
  }
  std::u16string grouped(u"(");
  grouped.append(condition).append(u")");
  return grouped;
}

std::u16string AddPlainWhere(std::u16string_view statement, std::u16string_view criteria) {
  const std::optional<runtime::SqlClause> where = runtime::FindSqlClause(statement, u"where");
  std::u16string out;
  out.reserve(statement.size() + criteria.size() + 16);
  if (where) {
    const std::u16string_view after = statement.substr(where->end);
    // This offset counts from the start of `after`, not of the statement. No insertion point means
    // that the condition runs to the end.
    const std::size_t insert = runtime::FindWhereInsertionPoint(after).value_or(after.size());
    std::u16string_view condition = after.substr(0, insert);
    while (!condition.empty() && (condition.back() == u' ' || condition.back() == u'\t' || condition.back() == u'\r' ||
                                  condition.back() == u'\n')) {
      condition.remove_suffix(1);
    }
    // A line comment at the end of the condition would swallow what follows it on the same line.
    const std::u16string_view lineEnd = condition.find(u"--") == std::u16string_view::npos ? u"" : u"\n";
    out.append(statement.substr(0, where->end));
    if (runtime::HasTopLevelOr(condition)) {
      // Leading blanks stay before the parenthesis.
      std::size_t lead = 0;
      while (lead < condition.size() && (condition[lead] == u' ' || condition[lead] == u'\t' ||
                                         condition[lead] == u'\r' || condition[lead] == u'\n')) {
        ++lead;
      }
      // Condition " a = 1 or b = 2" with criteria "c = 3" becomes " (a = 1 or b = 2) and c = 3 ".
      // The line end goes before the ")", or a trailing comment would hide it.
      out.append(condition.substr(0, lead)).append(u"(").append(condition.substr(lead)).append(lineEnd).append(u")");
    } else {
      out.append(condition).append(lineEnd);
    }
    // The rest is cut at the trimmed length, so the blanks taken off the condition come back here,
    // ahead of the clauses that follow.
    out.append(u" and ").append(Grouped(criteria)).append(u" ").append(after.substr(condition.size()));
    return out;
  }
  // Without a "where", the offset is one into the whole statement, and a new clause is written
  // there or at the end.
  const std::optional<std::size_t> insert = runtime::FindWhereInsertionPoint(statement);
  out.append(statement.substr(0, insert.value_or(statement.size())));
  out.append(u" where ").append(Grouped(criteria));
  if (insert) {
    out.append(u" ").append(statement.substr(*insert));
  }
  return out;
}

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Where the clauses that follow a sort list begin, from `from` on; the end of the statement when none follows.
std::size_t SortListEnd(std::u16string_view statement, std::size_t from) {
  // The smallest start wins, as the clauses may come in different orders: with limit at 60 and
  // offset at 50, the list ends at 50.
  std::size_t end = statement.size();
  for (std::u16string_view keyword : {u"limit", u"offset", u"fetch", u"for update"}) {
    const std::optional<runtime::SqlClause> clause = runtime::FindSqlClause(statement, keyword);
    if (clause && clause->start >= from) end = std::min(end, clause->start);
  }
  return end;
}

}  // namespace

std::optional<std::size_t> rpFindCloseParen(std::u16string_view text, std::size_t from) {
  int depth = 0;
  bool quoted = false;
  std::size_t i = from;
  while (i < text.size()) {
    const char16_t c = text[i];
    if (c == u'\'') {
      // A doubled apostrophe is passed as a pair without touching `quoted`. Inside a literal it is
      // a character; outside it is an empty literal, so the state is right in both cases.
      if (i + 1 < text.size() && text[i + 1] == u'\'') {
        i += 2;
        continue;
      }
      quoted = !quoted;
    } else if (!quoted && c == u'"') {
      i = SkipFieldValue(text, i);
      continue;
    } else if (!quoted && c == u'(') {
      ++depth;
    } else if (!quoted && c == u')') {
      if (--depth == 0) {
        // One past the ")", so a caller that needs the parenthesis itself subtracts 1.
        return i + 1;
      }
    }
    ++i;
  }
  return std::nullopt;
}

bool rpIsStructuredSelect(std::u16string_view statement) {
  // The keyword must stand at position 0; a statement with leading blanks takes the plain SQL
  // path.
  return StartsWithAt(statement, 0, u"KFSELECT(");
}

std::u16string rpSqlApplyOrderBy(std::u16string_view statement, std::u16string_view sortText) {
  std::u16string out;
  if (sortText.empty()) {
    return std::u16string(statement);
  }
  if (rpIsStructuredSelect(statement)) {
    const std::optional<Found> order = FindKeyword(statement, 0, std::array{kOrder});
    if (order) {
      return out.append(statement.substr(0, order->at)).append(sortText);
    }
    return out.append(statement).append(u" ").append(sortText);
  }
  // The clauses that follow the sort list (limit and the like) stay behind the new one.
  const std::optional<runtime::SqlClause> order = runtime::FindSqlClause(statement, u"order by");
  // Without an "order by" the search covers the whole statement; with one, only clauses behind it
  // count, and the old list between the two is dropped.
  const std::size_t tail = SortListEnd(statement, order ? order->end : 0);
  if (order) {
    out.append(statement.substr(0, order->end)).append(u" ").append(sortText);
  } else {
    std::u16string_view head = statement.substr(0, tail);
    // "select a from t limit 5" sorted by "a" becomes "select a from t order by a limit 5"; the
    // trim avoids a double blank before "order by".
    if (tail < statement.size()) {
      while (!head.empty() && IsBlank(head.back())) head.remove_suffix(1);
    }
    out.append(head).append(u" order by ").append(sortText);
  }
  if (tail < statement.size()) out.append(u" ").append(statement.substr(tail));
  return out;
}

std::optional<std::u16string> rpSqlAddWhereClause(std::u16string_view statement, std::u16string_view criteria) {
  if (criteria.empty()) {
    return std::u16string(statement);
  }
  if (rpIsStructuredSelect(statement)) {
    std::u16string out;
    if (!rpSelectSyntaxEditClause(statement, out, criteria)) {
      return std::nullopt;
    }
    return out;
  }
  return AddPlainWhere(statement, criteria);
}

bool rpSelectSyntaxEditClause(std::u16string_view statement, std::u16string& out, std::u16string_view criteria) {
  // The result is built apart and appended to `out` at the very end, so each early return leaves
  // `out` untouched.
  std::u16string edited;
  edited.reserve(statement.size() + criteria.size() + 100);
  if (const std::optional<Found> where = FindKeyword(statement, 0, std::array{kWhere})) {
    // The ")" of the last where clause, found before the first later clause; the value of a nested argument is
    // stepped over, so that the keywords inside it are not taken.
    std::optional<std::size_t> lastClose;
    std::size_t at = where->at;
    while (at < statement.size()) {
      if (const std::size_t past = SkipFieldValue(statement, at); past != at) {
        at = past;
        continue;
      }
      if (StartsWithAt(statement, at, kNest)) {
        // The nested value is taken to begin after the next "=", and its balancing ")" ends the
        // step. Without either, the edit is refused.
        const std::size_t equals = statement.find(u'=', at);
        const std::optional<std::size_t> close =
            equals == std::u16string_view::npos ? std::nullopt : rpFindCloseParen(statement, equals);
        if (!close) {
          return false;
        }
        at = *close;
        continue;
      }
      if (StartsWithAt(statement, at, kWhere)) {
        const std::optional<std::size_t> close = rpFindCloseParen(statement, at);
        if (!close) {
          return false;
        }
        // Each further where clause overwrites this, so the last one before a later clause
        // remains.
        lastClose = *close - 1;
        at = *close;
        continue;
      }
      if (std::any_of(kAfterWhere.begin(), kAfterWhere.end(),
                      [&](std::u16string_view k) { return StartsWithAt(statement, at, k); })) {
        break;
      }
      ++at;
    }
    if (!lastClose) {
      return false;
    }
    // The last where clause gets its logic and then the criteria; everything after its ")" stays as it was.
    edited.append(statement.substr(0, *lastClose)).append(u" LOGIC = \" and \") ").append(criteria);
    // The ")" at lastClose was written again after the LOGIC text, so the rest starts one past it.
    edited.append(statement.substr(*lastClose + 1));
  } else {
    // After the last column, before the first later clause or the parenthesis that closes the select clause.
    std::size_t from = 0;
    for (std::size_t search = 0;;) {
      const std::optional<Found> column =
          FindKeyword(statement, search, std::array<std::u16string_view, 2>{u"COLUMN(", u"COMPUTE("});
      if (!column) break;
      // One past the keyword's first letter, so that the next search cannot find the same column
      // again. It ends just inside the last column, or stays 0 when there is none.
      from = column->at + 1;
      search = from;
    }
    const std::optional<Found> next = FindKeyword(statement, from, kAfterWhere);
    std::size_t insert = 0;
    // Group and having clauses get the criteria directly before them. For ORDER( or ARG( the place
    // is the nearest ")" before the keyword, so the criteria land inside that parenthesis.
    if (next && (next->keyword == kGroup || next->keyword == kHaving)) {
      insert = next->at;
    } else {
      int count = 1;
      std::size_t position = statement.size();
      if (next) {
        position = next->at;
      } else {
        int closing = 0;
        // Counts the parentheses that end the statement, with blanks between them ignored.
        for (std::size_t i = statement.size(); i-- > 0;) {
          if (statement[i] == u')') {
            ++closing;
          } else if (statement[i] != u' ' && statement[i] != u'\t' && statement[i] != u'\r' && statement[i] != u'\n') {
            break;
          }
        }
        // One or two closing parentheses leave the count at 1, the last ")". Four give 3, so the
        // criteria go before the third from the end.
        if (closing > 2) count = closing - 1;
      }
      // Position 0 is sorted out first: for an empty statement, size() - 1 would wrap around.
      const std::optional<std::size_t> paren =
          position == 0 ? std::nullopt : NthCloseParenBack(statement, std::min(position, statement.size() - 1), count);
      // A parenthesis before `from` would put the criteria ahead of the last column.
      if (!paren || *paren < from) {
        return false;
      }
      insert = *paren;
    }
    edited.append(statement.substr(0, insert))
        .append(u" ")
        .append(criteria)
        .append(u" ")
        .append(statement.substr(insert));
  }
  out.append(edited);
  return true;
}

}  // namespace rp
