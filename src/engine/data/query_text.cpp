/*
 * Turns parsed criteria tokens into condition text and sort-row values into ORDER items. The
 * condition is written left to right by one writer whose flags remember whether a group must open,
 * a join is still due or a list is being compared. Each operator token opens a parenthesis that
 * its value token closes, so the two must come in pairs. The structured form puts the same
 * parentheses inside quoted clause values, which is why closing a group there means reopening the
 * last value.
 */
#include "engine/data/query_text.h"

#include <algorithm>

#include "runtime/text/text_basics.h"
#include "runtime/value/number_text.h"

namespace rp {

namespace {

// Also the text that Value compares against, so a null parent item passes through unquoted.
constexpr std::u16string_view kNullValue = u" NULL ";
constexpr std::u16string_view kUnreadableValue = u" ? ";

// The text of one WHERE build and the pieces of its two forms.
class WhereWriter {
 public:
  explicit WhereWriter(const RPQueryTextInput& input) : input_(input), structured_(input.structured) {}

  // Good for one call: the text is moved out and the flags are not reset. With numeric columns a
  // and b, a row of a = 1, b = 2 and a row of a = 3 give "(((a =  1) and (b =  2)) or ((a =
  // 3)))".
  std::optional<std::u16string> Build() {
    const RPQueryCriteria& criteria = *input_.criteria;
    const int firstRow = input_.querySort ? 1 : 0;
    const int endRow = input_.querySort ? kCriteriaRowsWithSort : kCriteriaRows;
    const int count = std::min(criteria.ColumnCount(), static_cast<int>(input_.columns.size()));
    for (int row = firstRow; row < endRow; ++row) {
      // Stays set until an operator is written, so empty rows leave no join and no parentheses.
      rowStart_ = true;
      for (int column = 1; column < count; ++column) {
        const RPQueryColumn& info = input_.columns[static_cast<std::size_t>(column)];
        const RPCriterionTokenList& cell = criteria.Cell(row, column);
        if (!info.shown || cell.empty()) continue;
        for (std::size_t i = 0; i < cell.size(); ++i) {
          // The operator needs a look at its value, because a null parent item changes the
          // operator itself.
          const RPCriterionToken* next = i + 1 < cell.size() ? &cell[i + 1] : nullptr;
          Token(info, cell[i], next);
        }
      }
    }
    if (text_.empty()) return std::nullopt;
    if (structured_) {
      // One call closes the last row's group, the other the group around the whole condition; the
      // bare parenthesis then ends the WHERE( clause.
      CloseGroup();
      CloseGroup();
      text_ += u")";
    } else {
      text_ += u"))";
    }
    return std::move(text_);
  }

 private:
  void Token(const RPQueryColumn& info, const RPCriterionToken& token, const RPCriterionToken* next) {
    switch (token.kind) {
      case CriterionTokenKind::Operator:
        Operator(info, token, next);
        break;
      case CriterionTokenKind::Logic:
        // Keeps the next operator from adding its default join. The row-start mark stays set, so
        // that operator still opens the new row's group.
        connector_ = true;
        if (rowStart_ && !first_) {
          if (structured_) CloseGroup();
          text_ += structured_ ? u" LOGIC = \"" + token.text + u"\")" : u") " + token.text + u" ";
        } else {
          text_ += structured_ ? u" LOGIC = \"" + token.text + u"\")" : u" " + token.text + u" ";
        }
        break;
      case CriterionTokenKind::Value:
        Value(info, token.text);
        break;
    }
  }

  void Operator(const RPQueryColumn& info, const RPCriterionToken& token, const RPCriterionToken* next) {
    if (!connector_) {
      if (rowStart_) {
        if (structured_) CloseGroup();
        text_ += structured_ ? u" LOGIC = \"or\")" : u") or ";
      } else {
        text_ += structured_ ? u" LOGIC = \"and\")" : u" and ";
      }
    }
    // One parenthesis for the comparison, one more for the whole condition and one more for a row:
    // "(((" at the very first criterion, "((" at a later row, "(" within a row.
    std::u16string parens = u"(";
    if (first_) parens += u'(';
    if (rowStart_) parens += u'(';
    text_ += structured_ ? u" WHERE(EXP1 = \"" + parens + info.part + u"\"" : parens + info.part;
    first_ = rowStart_ = connector_ = false;

    std::u16string_view op = token.text;
    const bool nullParent =
        next != nullptr && next->kind == CriterionTokenKind::Value && IsParentReference(next->text) &&
        input_.parentItem(std::u16string_view(next->text).substr(1)).state == RPParentItem::State::Null;
    if (nullParent) {
      op = u"is";
    } else {
      // Remembered for the value token that follows: a typed list must go in as it stands, since
      // quoting it would make one string of it.
      inList_ = runtime::shEqualsKeyword(op, u"in");
    }
    text_ += structured_ ? u" OP = \"" + std::u16string(op) + u"\"" : u" " + std::u16string(op) + u" ";
  }

  bool IsParentReference(std::u16string_view value) const {
    return input_.parentItem && !value.empty() && value.front() == u':';
  }

  // A literal of a text; NULL when the dialect cannot write it, which matches no row.
  std::u16string Literal(std::u16string_view text) const {
    std::optional<std::u16string> literal = input_.quoteString(text);
    return literal ? std::move(*literal) : std::u16string(u"NULL");
  }

  void Value(const RPQueryColumn& info, std::u16string_view typed) {
    std::u16string value(typed);
    bool fromParent = false;
    if (IsParentReference(typed)) {
      const RPParentItem item = input_.parentItem(typed.substr(1));
      fromParent = item.state == RPParentItem::State::Text;
      value = item.state == RPParentItem::State::Text   ? item.text
              : item.state == RPParentItem::State::Null ? std::u16string(kNullValue)
                                                        : std::u16string(kUnreadableValue);
    }
    if (rpIsQueryNumeric(info.type)) {
      // A parent's text goes in bare only when it is a number; anything else is compared as a literal.
      if (fromParent && !runtime::shIsNumberText(value)) value = Literal(value);
      text_ += structured_ ? u" EXP2 = \"" + rpEscapeSyntaxText(value) + u")\" " : u" " + value + u")";
      return;
    }
    std::optional<std::u16string> dateTime;
    const bool dateKind =
        info.type == ColumnType::DateTime || info.type == ColumnType::Date || info.type == ColumnType::Time;
    if (dateKind && input_.dateTimeLiteral) dateTime = input_.dateTimeLiteral(info.type, value);
    std::u16string piece;
    // The order of cases matters: a typed list stays whole even in a date column, while a parent's
    // text after "in" is still made a literal. Date text that yields no date-time literal falls
    // through to an ordinary one.
    if ((inList_ && !fromParent) || runtime::shEqualsKeyword(value, kNullValue)) {
      piece = value;
    } else if (dateTime) {
      piece = std::move(*dateTime);
    } else {
      piece = Literal(value);
    }
    text_ += structured_ ? u" EXP2 = \"" + rpEscapeSyntaxText(piece) + u")\"" : piece + u")";
  }

  // Puts a closing parenthesis inside the last quoted clause value, dropping what follows its closing quote.
  void CloseGroup() {
    // Quotes inside a value are escaped and stand before its closing quote, so the last quote is
    // the closing one. For example, EXP2 = "2)" becomes EXP2 = "2))".
    const std::size_t quote = text_.rfind(u'"');
    if (quote == std::u16string::npos) return;
    text_.resize(quote);
    text_ += u")\"";
  }

  const RPQueryTextInput& input_;
  const bool structured_;
  std::u16string text_;
  // The connector mark starts set because nothing precedes the first criterion to join it to.
  bool first_ = true, rowStart_ = true, connector_ = true, inList_ = false;
};

}  // namespace

std::u16string rpEscapeSyntaxText(std::u16string_view text) {
  std::u16string escaped;
  escaped.reserve(text.size());
  for (char16_t c : text) {
    // The escape character is doubled too, so a"b~ becomes a~"b~~ and reads back unambiguously.
    if (c == u'"' || c == u'~') escaped += u'~';
    escaped += c;
  }
  return escaped;
}

std::optional<std::u16string> rpQueryBuildWhere(const RPQueryTextInput& input) {
  // Calling an empty std::function would throw, so a missing quoting function yields no condition.
  if (input.criteria == nullptr || !input.quoteString) return std::nullopt;
  return WhereWriter(input).Build();
}

std::optional<std::u16string> rpQueryBuildOrder(const RPQueryTextInput& input, const std::vector<int>& order) {
  if (input.criteria == nullptr || !input.querySort) return std::nullopt;
  std::u16string text;
  bool first = true;
  for (int column : order) {
    if (column <= 0 || column >= static_cast<int>(input.columns.size())) continue;
    const RPQueryColumn& info = input.columns[static_cast<std::size_t>(column)];
    if (!info.shown) continue;
    for (const RPCriterionToken& token : input.criteria->Cell(0, column)) {
      // The text must match exactly; a value other than the ascending text sorts descending.
      if (token.kind != CriterionTokenKind::Value || token.text == kNotSortedText) continue;
      const bool ascending = token.text == kAscendingText;
      if (input.structured) {
        // The name is escaped here, unlike the condition's column part, which arrives escaped.
        const std::u16string name =
            input.sortByName ? rpEscapeSyntaxText(info.orderName) : runtime::shNumberText(column);
        text += u" ORDER(NAME = \"" + name + u"\" ASC =  ";
        text += ascending ? u"yes) " : u"no) ";
      } else {
        // Structured items delimit themselves, plain ones need commas: order {3, 1} with column 3
        // ascending and column 1 descending gives " 3 asc , 1 desc ".
        if (!first) text += u',';
        first = false;
        text += input.sortByName ? info.orderName + u" " : u" " + runtime::shNumberText(column) + u" ";
        text += ascending ? u"asc " : u"desc ";
      }
    }
  }
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace rp
