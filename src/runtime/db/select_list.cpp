#include "runtime/db/select_list.h"

#include <vector>

#include "runtime/db/sql_clause_finder.h"
#include "runtime/text/text_basics.h"

namespace rp::runtime {
namespace {

bool Blank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
  return text;
}

bool NameCharacter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$' ||
         c >= 0x80;
}

// A plain name: letters, digits and underscores, with dots between parts.
bool PlainName(std::u16string_view text) {
  if (text.empty() || text.front() == u'.' || text.back() == u'.') return false;
  for (char16_t c : text) {
    if (!NameCharacter(c) && c != u'.') return false;
  }
  return !(text.front() >= u'0' && text.front() <= u'9');
}

// The top-level items of a list separated by commas: quotes, comments and parentheses hide their commas.
std::vector<std::u16string_view> TopLevelItems(std::u16string_view list) {
  std::vector<std::u16string_view> items;
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const char16_t c = list[i];
    if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
      const char16_t close = c == u'[' ? u']' : c;
      for (++i; i < list.size() && list[i] != close; ++i) {
      }
    } else if (c == u'-' && i + 1 < list.size() && list[i + 1] == u'-') {
      while (i < list.size() && list[i] != u'\n') ++i;
    } else if (c == u'/' && i + 1 < list.size() && list[i + 1] == u'*') {
      const std::size_t end = list.find(u"*/", i + 2);
      i = end == std::u16string_view::npos ? list.size() : end + 1;
    } else if (c == u'(') {
      ++depth;
    } else if (c == u')') {
      --depth;
    } else if (c == u',' && depth == 0) {
      items.push_back(list.substr(start, i - start));
      start = i + 1;
    }
  }
  items.push_back(list.substr(start));
  return items;
}

}  // namespace

std::optional<std::u16string> SqlSelectListExpression(std::u16string_view statement, int column) {
  const std::optional<SqlClause> select = FindSqlClause(statement, u"select");
  if (!select || column < 1) return std::nullopt;
  std::u16string_view list = statement.substr(select->end);
  if (const std::optional<SqlClause> from = FindSqlClause(list, u"from")) list = list.substr(0, from->start);
  for (std::u16string_view quantifier : {u"distinct", u"all"}) {
    const std::optional<SqlClause> found = FindSqlClause(list, quantifier);
    if (found && Trimmed(list.substr(0, found->start)).empty()) list.remove_prefix(found->end);
  }
  const std::vector<std::u16string_view> items = TopLevelItems(list);
  if (static_cast<std::size_t>(column) > items.size()) return std::nullopt;
  std::u16string_view item = Trimmed(items[static_cast<std::size_t>(column - 1)]);
  if (const std::optional<SqlClause> as = FindSqlClause(item, u"as")) {
    item = Trimmed(item.substr(0, as->start));
  } else if (const std::size_t blank = item.find_last_of(u" \t\r\n"); blank != std::u16string_view::npos) {
    // "o.qty amount", "count(*) n": a plain name or a call followed by its alias ("end" closes a case).
    const std::u16string_view before = Trimmed(item.substr(0, blank));
    const std::u16string_view alias = item.substr(blank + 1);
    const bool aliasable = PlainName(before) || (!before.empty() && before.back() == u')');
    if (aliasable && PlainName(alias) && alias.find(u'.') == std::u16string_view::npos &&
        !shEqualsKeyword(alias, u"end")) {
      item = before;
    }
  }
  if (item.empty() || item == u"*" || (item.size() >= 2 && item.substr(item.size() - 2) == u".*")) {
    return std::nullopt;
  }
  return std::u16string(item);
}

std::u16string SqlUnquotedName(std::u16string_view name) {
  std::u16string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    if (c == u'"' || c == u'`' || c == u'[') {
      const char16_t close = c == u'[' ? u']' : c;
      const std::size_t end = name.find(close, i + 1);
      if (end == std::u16string_view::npos) return std::u16string(name);
      out.append(name.substr(i + 1, end - i - 1));
      i = end;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace rp::runtime
