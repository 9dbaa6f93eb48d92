/*
 * Cuts the text between a statement's FROM and the nearest clause after it, then reads that
 * stretch in one forward pass. The lexer drops spaces and comments and folds each parenthesised
 * group into one lexeme, so commas and joins inside a subquery never reach the loop that collects
 * tables. That loop carries a single flag telling whether the next lexeme begins an item. After a
 * plain or quoted name it reads one lexeme too far, so it must judge that lexeme itself before
 * going on.
 */
#include "runtime/db/statement_tables.h"

#include <array>

#include "runtime/db/sql_clause_finder.h"
#include "runtime/text/case_mapping.h"

namespace rp::runtime {
namespace {

// Clauses that end a FROM list.
constexpr std::array<std::u16string_view, 12> kAfterFrom = {u"where",      u"group by", u"having",    u"window",
                                                            u"order by",   u"limit",    u"offset",    u"fetch",
                                                            u"for update", u"union",    u"intersect", u"except"};

// Words that join two items of a FROM list, or end an item.
constexpr std::array<std::u16string_view, 9> kJoinWords = {u"join",  u"inner", u"left",    u"right",        u"full",
                                                           u"outer", u"cross", u"natural", u"straight_join"};

bool IsWordChar(char16_t c) {
  // Everything above ASCII counts as part of a word, so accented letters and both halves of a
  // surrogate pair stay inside one name.
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$' ||
         c == u'#' || c > 0x7F;
}

// Only `word` is lowered, so `keyword` must be given in lower case or it never matches.
bool EqualsWord(std::u16string_view word, std::u16string_view keyword) {
  if (word.size() != keyword.size()) {
    return false;
  }
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (shLowerChar(word[i]) != keyword[i]) {
      return false;
    }
  }
  return true;
}

bool IsJoinWord(std::u16string_view word) {
  for (std::u16string_view join : kJoinWords) {
    if (EqualsWord(word, join)) {
      return true;
    }
  }
  return false;
}

// A small lexer over the FROM list: names (quoted or plain), single characters, and skipped groups.
class FromLexer {
 public:
  explicit FromLexer(std::u16string_view text) : text_(text) {}

  // Quoted names have their own kind so that a table called "join" or "lateral" in quotes is not
  // taken for the keyword. The text stays empty for End and Group.
  struct Lexeme {
    enum Kind { End, Name, QuotedName, Symbol, Group } kind = End;
    std::u16string text;
  };

  Lexeme Next() {
    SkipSpace();
    Lexeme lexeme;
    // At the end of the text each further call gives End again, so reading past the last name is
    // harmless.
    if (at_ >= text_.size()) {
      return lexeme;
    }
    const char16_t c = text_[at_];
    if (c == u'"' || c == u'[' || c == u'`') {
      const char16_t close = c == u'[' ? u']' : c;
      ++at_;
      lexeme.kind = Lexeme::QuotedName;
      while (at_ < text_.size()) {
        if (text_[at_] == close) {
          // A doubled quote stands for one quote in the name: "a""b" gives a"b. A square bracket
          // closes at the first ], and an unclosed name runs to the end of the text.
          if (close != u']' && at_ + 1 < text_.size() && text_[at_ + 1] == close) {
            lexeme.text += close;
            at_ += 2;
            continue;
          }
          ++at_;
          break;
        }
        lexeme.text += text_[at_++];
      }
      return lexeme;
    }
    if (c == u'(') {
      int depth = 0;
      lexeme.kind = Lexeme::Group;
      // The opening parenthesis is still unread here, so the first turn raises depth to 1 and the
      // matching one brings it back to 0. String literals are stepped over, since a parenthesis in
      // them must not count.
      while (at_ < text_.size()) {
        const char16_t d = text_[at_++];
        if (d == u'\'') {
          SkipQuoted(u'\'');
        } else if (d == u'(') {
          ++depth;
        } else if (d == u')' && --depth == 0) {
          break;
        }
      }
      return lexeme;
    }
    if (c == u'\'') {
      ++at_;
      SkipQuoted(u'\'');
      lexeme.kind = Lexeme::Symbol;
      lexeme.text = u"'";
      return lexeme;
    }
    if (IsWordChar(c)) {
      lexeme.kind = Lexeme::Name;
      while (at_ < text_.size() && IsWordChar(text_[at_])) {
        lexeme.text += text_[at_++];
      }
      return lexeme;
    }
    lexeme.kind = Lexeme::Symbol;
    lexeme.text = std::u16string(1, c);
    ++at_;
    return lexeme;
  }

 private:
  // Expects at_ just past the opening quote. In 'it''s' the doubled quote is passed over and the
  // last one ends the literal.
  void SkipQuoted(char16_t quote) {
    while (at_ < text_.size()) {
      if (text_[at_++] == quote) {
        if (at_ < text_.size() && text_[at_] == quote) {
          ++at_;
          continue;
        }
        return;
      }
    }
  }

  void SkipSpace() {
    while (at_ < text_.size()) {
      const char16_t c = text_[at_];
      if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
        ++at_;
      } else if (c == u'-' && at_ + 1 < text_.size() && text_[at_ + 1] == u'-') {
        while (at_ < text_.size() && text_[at_] != u'\n') {
          ++at_;
        }
      } else if (c == u'/' && at_ + 1 < text_.size() && text_[at_ + 1] == u'*') {
        const std::size_t end = text_.find(u"*/", at_ + 2);
        at_ = end == std::u16string_view::npos ? text_.size() : end + 2;
      } else {
        return;
      }
    }
  }

  std::u16string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

std::optional<std::vector<StatementTable>> ReadStatementTables(std::u16string_view statement) {
  const std::optional<SqlClause> from = FindSqlClause(statement, u"from");
  if (!from) {
    return std::nullopt;
  }
  std::size_t end = statement.size();
  const std::u16string_view rest = statement.substr(from->end);
  for (std::u16string_view keyword : kAfterFrom) {
    if (const std::optional<SqlClause> clause = FindSqlClause(rest, keyword)) {
      // Positions in `rest` count from the end of FROM: with FROM ending at 13, a clause at 3
      // gives 16. The minimum is needed because the keywords are not tried in the order they
      // appear in the statement.
      end = std::min(end, from->end + clause->start);
    }
  }
  FromLexer lexer(statement.substr(from->end, end - from->end));
  std::vector<StatementTable> tables;
  // An item starts after FROM, after a comma and after a JOIN; everything else of the item is skipped.
  bool expectItem = true;
  for (FromLexer::Lexeme lexeme = lexer.Next(); lexeme.kind != FromLexer::Lexeme::End; lexeme = lexer.Next()) {
    if (lexeme.kind == FromLexer::Lexeme::Symbol && lexeme.text == u",") {
      expectItem = true;
      continue;
    }
    if (lexeme.kind == FromLexer::Lexeme::Name && IsJoinWord(lexeme.text)) {
      // Words such as LEFT or INNER leave the flag as it was; in "a left join b" it is JOIN that
      // makes b an item.
      expectItem = EqualsWord(lexeme.text, u"join") || EqualsWord(lexeme.text, u"straight_join") || expectItem;
      continue;
    }
    if (!expectItem) {
      continue;
    }
    expectItem = false;
    if (lexeme.kind == FromLexer::Lexeme::Name && EqualsWord(lexeme.text, u"lateral")) {
      // LATERAL only precedes the item, so the flag is set again for the subquery or function that
      // follows.
      expectItem = true;
      continue;
    }
    if (lexeme.kind == FromLexer::Lexeme::Group || lexeme.kind == FromLexer::Lexeme::Symbol) {
      tables.push_back({});
      continue;
    }
    // A name, possibly dotted: the last part is the table, the one before it the owner.
    std::vector<std::u16string> parts{lexeme.text};
    FromLexer::Lexeme next = lexer.Next();
    while (next.kind == FromLexer::Lexeme::Symbol && next.text == u".") {
      const FromLexer::Lexeme part = lexer.Next();
      if (part.kind != FromLexer::Lexeme::Name && part.kind != FromLexer::Lexeme::QuotedName) {
        break;
      }
      parts.push_back(part.text);
      next = lexer.Next();
    }
    StatementTable table;
    table.name = parts.back();
    if (parts.size() >= 2) {
      // For db.dbo.t the name is t and the owner dbo; earlier parts are dropped.
      table.owner = parts[parts.size() - 2];
    }
    if (next.kind == FromLexer::Lexeme::Group) {
      table = {};  // a table function
    }
    tables.push_back(std::move(table));
    // The lexeme after the name may itself end the item.
    if (next.kind == FromLexer::Lexeme::Symbol && next.text == u",") {
      expectItem = true;
    } else if (next.kind == FromLexer::Lexeme::Name && IsJoinWord(next.text)) {
      expectItem = EqualsWord(next.text, u"join") || EqualsWord(next.text, u"straight_join");
    }
  }
  // A FROM with nothing after it gives an empty list, which differs from the nullopt of a
  // statement without FROM.
  return tables;
}

}  // namespace rp::runtime
