/*
 * Translates a KFSELECT statement into a SQL SELECT in two stages. Reader splits the text into
 * clauses of NAME = value pairs, and Convert sorts these into one list per clause kind before it
 * writes any SQL, so the clauses inside the outer parentheses may come in mixed order. Names go
 * through the dialect, while expressions, operators and computed columns are copied as written.
 * Errors in the syntax are thrown as Failure from any depth and turned into a result at the single
 * entry point.
 */
#include "runtime/db/kfselect.h"

#include "runtime/db/joined_text.h"
#include "runtime/text/text_basics.h"

#include <optional>

#include <vector>

namespace rp::runtime {
namespace {

// Thrown by Reader and Convert and caught only in ConvertKfSelect, which hands the text to the
// caller.
struct Failure {
  std::u16string text;
};

// One clause: its keyword and its NAME = value pairs in order.
struct Clause {
  std::u16string keyword;
  std::vector<std::pair<std::u16string, std::u16string>> fields;

  // The first field of that name wins. A missing field and an empty one both give empty text; Has
  // tells them apart.
  std::u16string Field(std::u16string_view name) const {
    for (const auto& [key, value] : fields) {
      if (shEqualsKeyword(key, name)) {
        return value;
      }
    }
    return {};
  }
  bool Has(std::u16string_view name) const {
    for (const auto& field : fields) {
      if (shEqualsKeyword(field.first, name)) {
        return true;
      }
    }
    return false;
  }
};

// Walks forward through the statement and never backs up. The reading methods skip blanks first,
// so blanks between tokens do not matter. It only views the statement, which must outlive it.
class Reader {
 public:
  explicit Reader(std::u16string_view text) : text_(text) {}

  void SkipBlanks() {
    while (at_ < text_.size() &&
           (text_[at_] == u' ' || text_[at_] == u'\t' || text_[at_] == u'\r' || text_[at_] == u'\n')) {
      ++at_;
    }
  }
  bool AtEnd() {
    SkipBlanks();
    return at_ >= text_.size();
  }
  // Moves on only when the character matches, so a caller can probe for a closing parenthesis and
  // carry on when it is not there.
  bool Take(char16_t c) {
    SkipBlanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  // Gives empty text, without an error, when the next character cannot be part of a word; callers
  // have to check for that.
  std::u16string Word() {
    SkipBlanks();
    std::size_t start = at_;
    while (at_ < text_.size() && (IsWordChar(text_[at_]))) {
      ++at_;
    }
    return std::u16string(text_.substr(start, at_ - start));
  }
  // A value: a double-quoted text ("~" escapes the next character) or a bare word.
  std::u16string Value() {
    SkipBlanks();
    if (at_ < text_.size() && text_[at_] == u'"') {
      std::u16string out;
      for (++at_; at_ < text_.size(); ++at_) {
        char16_t c = text_[at_];
        // The value "a~"b" is read as a"b. A "~" at the very end of the statement has nothing to
        // escape and leads to the error for an unclosed value.
        if (c == u'~' && at_ + 1 < text_.size()) {
          out.push_back(text_[++at_]);
        } else if (c == u'"') {
          ++at_;
          return out;
        } else {
          out.push_back(c);
        }
      }
      throw Failure{u"A quoted value is not closed."};
    }
    std::u16string word = Word();
    // Only a bare value must have characters; the quoted form "" is a valid empty value.
    if (word.empty()) {
      throw Failure{u"A value is missing."};
    }
    return word;
  }

  // "(" NAME = value ... ")" after a clause keyword.
  Clause ClauseBody(std::u16string keyword) {
    Clause clause{std::move(keyword), {}};
    if (!Take(u'(')) {
      throw Failure{Joined({u"\"(\" is missing after ", clause.keyword, u"."})};
    }
    // Fields follow one another without separators, as in TABLE(NAME="orders" ALIAS="o"). Each
    // pass reads a whole field or throws, so the loop cannot stall on unexpected text.
    while (!Take(u')')) {
      if (AtEnd()) {
        throw Failure{Joined({u"\")\" is missing after ", clause.keyword, u"."})};
      }
      std::u16string name = Word();
      if (name.empty() || !Take(u'=')) {
        throw Failure{Joined({u"A field of ", clause.keyword, u" is not NAME = value."})};
      }
      clause.fields.emplace_back(std::move(name), Value());
    }
    return clause;
  }

 private:
  // The characters =, < and > are left out, so a field name ends before its "=", and an operator
  // such as ">=" has to be quoted. Values like :id, o.* and -1.5 may stand bare.
  static bool IsWordChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'.' ||
           c == u'-' || c == u':' || c == u'*' || c == u'+';
  }
  std::u16string_view text_;
  std::size_t at_ = 0;
};

// A name as the database wants it: each dotted part in its identifier form.
std::u16string Name(std::u16string_view name, const SqlDialect& dialect) {
  return dialect.QualifiedNameForm(name);
}

// Any other value, the empty one included, counts as no.
bool IsYes(std::u16string_view value) {
  return shEqualsKeyword(value, u"yes") || value == u"1";
}

// WHERE and HAVING entries: EXP1 OP EXP2, joined by each entry's LOGIC (default "and").
std::u16string Conditions(const std::vector<Clause>& entries) {
  // Two entries a = 1 with LOGIC "or" and b = 2 give "a = 1 or b = 2". The parts are copied
  // without passing through the dialect.
  std::u16string out;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Clause& entry = entries[i];
    out += entry.Field(u"EXP1");
    out += u" ";
    out += entry.Field(u"OP");
    // The right side may be absent, which suits operators such as "is null".
    if (std::u16string right = entry.Field(u"EXP2"); !right.empty()) {
      out += u" ";
      out += right;
    }
    // LOGIC joins an entry to the one after it, so that of the last entry is ignored.
    if (i + 1 < entries.size()) {
      std::u16string logic = entry.Field(u"LOGIC");
      out += u" ";
      out += logic.empty() ? u"and" : logic;
      out += u" ";
    }
  }
  return out;
}

std::u16string Convert(std::u16string_view statement, const SqlDialect& dialect) {
  Reader reader(statement);
  if (!shEqualsKeyword(reader.Word(), u"KFSELECT")) {
    throw Failure{u"The statement does not begin with KFSELECT."};
  }
  if (!reader.Take(u'(')) {
    throw Failure{u"\"(\" is missing after KFSELECT."};
  }
  bool distinct = false;
  std::vector<Clause> tables, columns, joins, wheres, groups, havings, orders;
  while (!reader.Take(u')')) {
    if (reader.AtEnd()) {
      throw Failure{u"\")\" is missing at the end of KFSELECT."};
    }
    std::u16string keyword = reader.Word();
    // DISTINCT has no parenthesised body, so it must be handled before ClauseBody, which would
    // fail on its "=".
    if (shEqualsKeyword(keyword, u"DISTINCT")) {
      if (!reader.Take(u'=')) {
        throw Failure{u"DISTINCT is not DISTINCT = yes or no."};
      }
      distinct = IsYes(reader.Value());
      continue;
    }
    // The keyword is passed as a copy because the comparisons below still need it.
    Clause clause = reader.ClauseBody(keyword);
    if (shEqualsKeyword(keyword, u"TABLE")) {
      tables.push_back(std::move(clause));
    } else if (shEqualsKeyword(keyword, u"COLUMN") || shEqualsKeyword(keyword, u"COMPUTE")) {
      // Plain and computed columns share one list so that the select list keeps their written
      // order.
      columns.push_back(std::move(clause));
    } else if (shEqualsKeyword(keyword, u"JOIN")) {
      joins.push_back(std::move(clause));
    } else if (shEqualsKeyword(keyword, u"WHERE")) {
      wheres.push_back(std::move(clause));
    } else if (shEqualsKeyword(keyword, u"GROUP")) {
      groups.push_back(std::move(clause));
    } else if (shEqualsKeyword(keyword, u"HAVING")) {
      havings.push_back(std::move(clause));
    } else {
      throw Failure{Joined({u"Unknown clause ", keyword, u" in KFSELECT."})};
    }
  }
  // ORDER, ARG and NEST stand after the closing parenthesis of KFSELECT. The last two are parsed,
  // so their syntax must be right, but they add nothing to the SQL.
  while (!reader.AtEnd()) {
    std::u16string keyword = reader.Word();
    Clause clause = reader.ClauseBody(keyword);
    if (shEqualsKeyword(keyword, u"ORDER")) {
      orders.push_back(std::move(clause));
    } else if (!shEqualsKeyword(keyword, u"ARG") && !shEqualsKeyword(keyword, u"NEST")) {
      throw Failure{Joined({u"Unknown clause ", keyword, u" after KFSELECT."})};
    }
  }
  if (tables.empty() || columns.empty()) {
    throw Failure{u"KFSELECT needs at least one TABLE and one COLUMN or COMPUTE."};
  }

  std::u16string sql = distinct ? u"SELECT DISTINCT " : u"SELECT ";
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) {
      sql += u", ";
    }
    const Clause& column = columns[i];
    bool computed = shEqualsKeyword(column.keyword, u"COMPUTE");
    std::u16string name = column.Field(u"NAME");
    // A computed column is an expression, which would be damaged by treating it as an identifier.
    sql += computed ? name : Name(name, dialect);
    if (column.Has(u"ALIAS")) {
      sql += u" AS ";
      sql += Name(column.Field(u"ALIAS"), dialect);
    }
  }

  // Tables in order; an outer join puts its right table after its left one in the FROM clause.
  std::vector<const Clause*> inner;
  auto tableText = [&](const Clause& table) {
    std::u16string text = Name(table.Field(u"NAME"), dialect);
    if (table.Has(u"ALIAS")) {
      text += u" ";
      text += Name(table.Field(u"ALIAS"), dialect);
    }
    return text;
  };
  auto tableOf = [](std::u16string_view column) {
    std::size_t dot = column.rfind(u'.');
    // "dbo.orders.id" gives "dbo.orders" and "o.id" gives "o"; a column without a period gives
    // empty text.
    return dot == std::u16string_view::npos ? std::u16string() : std::u16string(column.substr(0, dot));
  };
  auto tableIndex = [&](std::u16string_view name) -> std::optional<std::size_t> {
    for (std::size_t i = 0; i < tables.size(); ++i) {
      std::u16string alias = tables[i].Field(u"ALIAS");
      // A table answers to its name or its alias. Without the check for an empty alias, a column
      // with no table part would match the first table that has no alias.
      if (shEqualsKeyword(tables[i].Field(u"NAME"), name) || (!alias.empty() && shEqualsKeyword(alias, name))) {
        return i;
      }
    }
    return std::nullopt;
  };
  std::vector<std::u16string> fromTexts;
  std::vector<bool> joined(tables.size(), false);
  for (const Clause& table : tables) {
    fromTexts.push_back(tableText(table));
  }
  for (const Clause& join : joins) {
    std::u16string kind = join.Field(u"OUTER");
    if (kind.empty()) {
      inner.push_back(&join);
      continue;
    }
    std::u16string left = join.Field(u"LEFT");
    std::u16string right = join.Field(u"RIGHT");
    std::optional<std::size_t> leftTable = tableIndex(tableOf(left));
    std::optional<std::size_t> rightTable = tableIndex(tableOf(right));
    // A right table may be taken over only once, since its text moves into the entry of its left
    // table.
    if (!leftTable || !rightTable || *leftTable == *rightTable || joined[*rightTable]) {
      throw Failure{u"An outer JOIN does not join two listed tables."};
    }
    std::u16string word = shEqualsKeyword(kind, u"right") ? u" RIGHT OUTER JOIN " : u" LEFT OUTER JOIN ";
    // With orders o and customers c, the left entry becomes "orders o LEFT OUTER JOIN customers c
    // ON o.cid = c.id", leaving aside any quoting by the dialect.
    fromTexts[*leftTable] += Joined({word, fromTexts[*rightTable], u" ON ", Name(left, dialect), u" ",
                                     join.Field(u"OP"), u" ", Name(right, dialect)});
    joined[*rightTable] = true;
  }
  sql += u" FROM ";
  // The index cannot decide about the comma, because the first table may itself have been joined
  // to another one and be skipped.
  bool first = true;
  for (std::size_t i = 0; i < tables.size(); ++i) {
    if (joined[i]) {
      continue;
    }
    sql += first ? u"" : u", ";
    sql += fromTexts[i];
    first = false;
  }

  // Joins without OUTER become conditions in WHERE, placed ahead of the statement's own.
  std::u16string where;
  for (const Clause* join : inner) {
    where += where.empty() ? u"" : u" AND ";
    where += Joined(
        {Name(join->Field(u"LEFT"), dialect), u" ", join->Field(u"OP"), u" ", Name(join->Field(u"RIGHT"), dialect)});
  }
  if (!wheres.empty()) {
    // AND binds tighter than OR in SQL, so the parentheses keep an "or" from bypassing the join:
    // "o.cid = c.id AND (x = 1 or y = 2)". Without inner joins they are not needed.
    std::u16string conditions = Conditions(wheres);
    where += where.empty() ? conditions : Joined({u" AND (", conditions, u")"});
  }
  if (!where.empty()) {
    sql += u" WHERE ";
    sql += where;
  }
  if (!groups.empty()) {
    sql += u" GROUP BY ";
    for (std::size_t i = 0; i < groups.size(); ++i) {
      sql += i > 0 ? u", " : u"";
      sql += Name(groups[i].Field(u"NAME"), dialect);
    }
  }
  if (!havings.empty()) {
    sql += u" HAVING ";
    sql += Conditions(havings);
  }
  if (!orders.empty()) {
    sql += u" ORDER BY ";
    for (std::size_t i = 0; i < orders.size(); ++i) {
      std::u16string name = orders[i].Field(u"NAME");
      // A name made only of digits is a position in the select list and must stay unquoted, or it
      // would be read as a column name.
      bool number = !name.empty() && name.find_first_not_of(u"0123456789") == std::u16string::npos;
      sql += i > 0 ? u", " : u"";
      sql += number ? name : Name(name, dialect);
      // Ascending is the default; only an ASC field that is present and not yes gives DESC.
      sql += orders[i].Has(u"ASC") && !IsYes(orders[i].Field(u"ASC")) ? u" DESC" : u" ASC";
    }
  }
  return sql;
}

}  // namespace

KfSelectResult ConvertKfSelect(std::u16string_view statement, const SqlDialect& dialect) {
  // Only Failure becomes an error text; other exceptions, such as running out of memory, pass on
  // to the caller.
  try {
    return {Convert(statement, dialect), {}};
  } catch (const Failure& failure) {
    return {{}, failure.text};
  }
}

}  // namespace rp::runtime
