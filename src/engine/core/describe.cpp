#include <algorithm>
#include <cassert>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/instance_lookup.h"
#include "engine/core/keyword_table.h"
#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/core/syntax_output.h"
#include "engine/data/nested_report.h"
#include "engine/data/table.h"
#include "engine/expr/aggregate_cache.h"
#include "engine/expr/aggregate_list.h"
#include "engine/expr/attr_eval.h"
#include "engine/expr/compile_expression.h"
#include "engine/expr/expr_context.h"
#include "engine/expr/expr_tree.h"
#include "engine/expr/opcode.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/object_record.h"
#include "runtime/syntax/tokenizer.h"
#include "runtime/text/text_basics.h"

// Describe requests: the grammar of the items, their dispatch, and the entry points.

namespace rp {

using runtime::TokenKind;

namespace {

constexpr std::size_t kItemWordLength = 645;
constexpr std::size_t kColumnPathLength = 389;

// The text's first `limit` units, folded by the keyword rule.
std::u16string Lowered(std::u16string_view text, std::size_t limit) {
  return runtime::shLowerKeyword(text.substr(0, limit));
}

// The attributes of table column `column`, answered by a temporary column object over its column object's record,
// or over none when the column has no column object (a table-blob object shows a blob column with a record of
// its own kind, which a column object cannot read). True when answered.
bool DescribeColumn(RPSyntaxOutput& output, std::u16string_view path, std::int16_t column) {
  assert(output.instance->table != nullptr && column > 0 && column < output.instance->table->ColumnCount() &&
         "a data column of the instance's table");
  RPObjectRecord* object = output.instance->table->columns[static_cast<std::size_t>(column)].columnObject;
  if (object != nullptr && object->kind != ObjectKind::Column) object = nullptr;
  RPColumnGob gob(object, column);
  return gob.Describe(output, path) == RPAnswer::Done;
}

// "#n" "." path: true when answered (an item that does not begin with a column number is not).
bool DescribeColumnNumberItem(RPSyntaxOutput& output) {
  runtime::Tokenizer& lexer = *output.tokenizer;
  auto number = lexer.Next(TokenKind::ColumnNumber);
  if (!number) {
    return false;
  }
  if (!lexer.Accept(TokenKind::Dot)) {
    return false;
  }
  const RPTableRecord* table = output.instance->table.get();
  const std::u16string digits = number->text.substr(0, kItemWordLength);
  const bool digitsOnly =
      !digits.empty() && digits.size() <= 5 && digits.find_first_not_of(u"0123456789") == std::u16string::npos;
  long n = 0;
  for (char16_t c : digits) {
    n = n * 10 + (c - u'0');
  }
  if (table == nullptr || !digitsOnly || n < 1 || n >= table->ColumnCount() ||
      table->columns[static_cast<std::size_t>(n)].IsDropped()) {
    return false;
  }
  auto path = lexer.Next(TokenKind::Word);
  if (!path) {
    return false;
  }
  output.currentObject = table->columns[static_cast<std::size_t>(n)].columnObject;
  output.currentColumn = static_cast<std::int16_t>(n);
  return DescribeColumn(output, Lowered(path->text, kColumnPathLength), static_cast<std::int16_t>(n));
}

// The sizes of an instance's aggregate lists at one moment; Restore removes every entry added since, and every
// list made since, so that an expression bound for one answer leaves the lists as they were.
class AggregateListsMark {
 public:
  explicit AggregateListsMark(RPInstance& instance) : instance_(instance) {
    if (instance.table) {
      table_ = Take(instance.table->aggregates);
    }
    page_ = Take(instance.pageAggregates);
    object_ = Take(instance.objectAggregates);
    groupCount_ = instance.groupAggregates.size();
    for (const auto& list : instance.groupAggregates) {
      groups_.push_back(Take(list));
    }
  }
  AggregateListsMark(const AggregateListsMark&) = delete;
  AggregateListsMark& operator=(const AggregateListsMark&) = delete;

  ~AggregateListsMark() {
    if (instance_.table) {
      Restore(instance_.table->aggregates, table_);
    }
    Restore(instance_.pageAggregates, page_);
    Restore(instance_.objectAggregates, object_);
    auto& groups = instance_.groupAggregates;
    if (groups.size() > groupCount_) {
      groups.resize(groupCount_);
    }
    for (std::size_t level = 0; level < groups.size(); ++level) {
      Restore(groups[level], groups_[level]);
    }
    rpMarkAggregatesDirty(instance_);
  }

 private:
  struct Size {
    bool existed = false;
    std::size_t count = 0;
    bool cumulative = false;
  };
  static Size Take(const std::unique_ptr<RPAggregateList>& list) {
    return list ? Size{true, list->aggregates.size(), list->cumulative} : Size{};
  }
  static void Restore(std::unique_ptr<RPAggregateList>& list, const Size& size) {
    if (!size.existed) {
      list.reset();
    } else if (list) {
      if (list->aggregates.size() > size.count) {
        list->aggregates.resize(size.count);
      }
      list->cumulative = size.cumulative;
    }
  }

  RPInstance& instance_;
  Size table_, page_, object_;
  std::size_t groupCount_ = 0;
  std::vector<Size> groups_;
};

// The value of `text` as text for the 1-based `rowText`, clamped to the Primary rows (rows 0 and below mean the
// first). The aggregates the expression binds are recomputed for it and removed again afterwards; the current row
// is restored. False when the text does not compile.
bool AnswerEvaluate(RPSyntaxOutput& output, std::u16string_view text, std::u16string_view rowText) {
  // Expressions are evaluated over the crosstab's own rows, not its definition copy's.
  RPInstance& instance = output.crosstabOwner != nullptr ? *output.crosstabOwner : *output.instance;
  AttrRef holder = rpCompileExprReport(instance, text, op::kAnyKind, true);
  if (holder == nullptr) {
    return false;
  }
  std::int64_t row = 0;
  for (char16_t c : rowText.substr(0, 10)) {
    row = row * 10 + (c - u'0');
  }
  const std::int32_t savedRow = instance.evaluationRow;
  std::optional<AggregateListsMark> mark;
  if (rpExprHasAggregate(holder->expression.get())) {
    mark.emplace(instance);
    instance.state3.Set(State3::AggregatesReevaluate);
    const bool bound = rpExprRebind(instance, holder->expression);
    instance.state3.Clear(State3::AggregatesReevaluate);
    if (!bound) {
      instance.evaluationRow = savedRow;
      return false;
    }
    rpRecomputeAggregatesNow(instance);
  }
  row = std::min<std::int64_t>(row, rpTableRowCount(instance));
  instance.evaluationRow = static_cast<std::int32_t>(std::max<std::int64_t>(row - 1, 0));
  const std::u16string value = rpEvalToText(instance, holder.get());
  instance.evaluationRow = savedRow;
  holder.reset();
  mark.reset();
  output.NewAnswer();
  output.Append(value);
  return true;
}

// "evaluate" "(" quoted expression "," row ")": the value of an expression for one row. True when answered.
bool DescribeEvaluateItem(RPSyntaxOutput& output) {
  runtime::Tokenizer& lexer = *output.tokenizer;
  if (!lexer.Accept(TokenKind::OpenParen)) {
    return false;
  }
  auto expression = lexer.Next(TokenKind::QuotedString);
  if (!expression) {
    return false;
  }
  auto comma = lexer.Next(TokenKind::Punctuation);
  if (!comma || comma->text != u",") {
    if (comma) {
      lexer.Unget(*comma);
    }
    return false;
  }
  auto row = lexer.Next(TokenKind::WholeNumber);
  if (!row || !lexer.Accept(TokenKind::CloseParen)) {
    return false;
  }
  return AnswerEvaluate(output, expression->text, row->text);
}

}  // namespace

bool RPRecordpane::DescribeItem(RPSyntaxOutput& output) {
  runtime::Tokenizer& lexer = *output.tokenizer;
  RPInstance& target = *output.instance;
  for (;;) {
    if (lexer.Accept(TokenKind::EndOfText)) {
      return true;
    }
    bool answered = false;
    if (auto word = lexer.Next(TokenKind::Word)) {
      const std::u16string item = Lowered(word->text, kItemWordLength);
      const std::size_t dot = item.find(u'.');
      if (dot != std::u16string::npos) {
        const std::u16string_view name = std::u16string_view(item).substr(0, dot);
        const std::u16string_view path = std::u16string_view(item).substr(dot + 1);
        if (name == u"recordpane") {
          answered = DescribeProperty(output, path) == RPAnswer::Done;

        } else if (RPObjectRecord* record = LookupRecord(name)) {
          output.currentObject = record;
          if (record->kind == ObjectKind::Column && record->part != nullptr) {
            output.currentColumn = record->KindPart<RPColumnPart>().column;
          }
          RPGob* gob = LookupName(name);
          answered = gob != nullptr && gob->Describe(output, path) == RPAnswer::Done;

        } else {
          if (!target.exprContext && target.table) {
            rpBuildExprContext(target);
          }
          if (const RPExprContext* names = target.exprContext.get()) {
            if (auto column = names->columnNames.find(std::u16string(name)); column != names->columnNames.end()) {
              const auto number = static_cast<std::int16_t>(column->second);
              output.currentObject = target.table->columns[static_cast<std::size_t>(number)].columnObject;
              output.currentColumn = number;
              answered = DescribeColumn(output, path, number);
            }
          }
        }
      } else if (item == u"evaluate") {
        answered = DescribeEvaluateItem(output);
      }
    } else {
      answered = DescribeColumnNumberItem(output);
    }
    if (!answered) {
      output.Append(u'!');
      return false;
    }
  }
}

namespace {

// Answers `request` on `instance` and hands the finished output and its status to `take`. A crosstab with a
// compiled definition copy answers from the copy; when the copy cannot answer, the whole request is answered again
// on the crosstab itself.
template <class Take>
auto DescribeAnswering(RPInstance& instance, std::u16string_view request, Take take) {
  RPInstance* copy =
      instance.presentationStyle == PresentationStyle::Crosstab && !instance.state2.Has(State2::CrosstabStaticMode)
          ? instance.crosstabSource.get()
          : nullptr;
  if (copy != nullptr && copy->presentation) {
    RPSyntaxOutput redirected;
    redirected.instance = copy;
    redirected.crosstabOwner = &instance;
    runtime::Tokenizer lexer{std::u16string(request)};
    redirected.tokenizer = &lexer;
    if (copy->presentation->DescribeItem(redirected)) return take(redirected, true);
  }
  RPSyntaxOutput output;
  output.instance = &instance;
  runtime::Tokenizer lexer{std::u16string(request)};
  output.tokenizer = &lexer;
  const bool answered = instance.presentation ? instance.presentation->DescribeItem(output) : true;
  return take(output, answered);
}

}  // namespace

std::optional<std::u16string> RPRecordpane::GetDescribe(RPInstance* instance, std::u16string_view request) {
  if (instance == nullptr) {
    return std::nullopt;
  }
  return DescribeAnswering(*instance, request, [](RPSyntaxOutput& output, bool) {
    return std::optional<std::u16string>(std::move(output.text));
  });
}

std::optional<std::u16string> RPRecordpane::DescribeRequest(std::u16string_view request) {
  if (instance_.state2.Has(State2::NestedChildInstance) && instance_.nestedLink &&
      !instance_.state2.Has(State2::BuildInProgress)) {
    // The shared definition of a nested report answers for the child of the parent row its link holds.
    const RPNestedLink& link = *instance_.nestedLink;
    if (link.parent == nullptr) {
      return std::nullopt;
    }
    RPNestedReport scope(true);
    RPInstance* child =
        scope.Attach(*link.parent, link.nestedNumber - 1, link.parentRow, static_cast<NestedBand>(link.band));
    if (child == nullptr) {
      return std::nullopt;
    }
    // The installed rows are shared with the entry, and a describe adds or removes none, so nothing is stored.
    return GetDescribe(child, request);
  }
  return GetDescribe(&instance_, request);
}

std::optional<std::u16string> rpDescribeInstance(RPInstance* instance, std::u16string_view request) {
  RPRecordpane* presentation = nullptr;
  if (!rpInstanceFromHandle(instance, presentation) || presentation == nullptr) {
    return std::nullopt;
  }
  return presentation->DescribeRequest(request);
}

std::optional<std::u16string> rpDescribe(platform::Hwnd window, std::u16string_view request) {
  RPRecordpane* presentation = nullptr;
  if (!rpInstanceFromWindow(window, presentation) || presentation == nullptr) {
    return std::nullopt;
  }
  return presentation->DescribeRequest(request);
}

std::optional<RPPropertyPath> rpPropertyPathResolve(RPInstance* instance, std::u16string_view path) {
  if (instance == nullptr) {
    return std::nullopt;
  }
  return DescribeAnswering(*instance, path, [](RPSyntaxOutput& output, bool answered) {
    RPPropertyPath resolved;
    resolved.answered = answered;
    resolved.answer = std::move(output.text);
    resolved.object = output.currentObject;
    resolved.column = output.currentColumn;
    return std::optional<RPPropertyPath>(std::move(resolved));
  });
}

}  // namespace rp
