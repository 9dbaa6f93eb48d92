#include "engine/data/row_sort.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/tree.h"
#include "engine/core/tree_settings.h"
#include "engine/data/data_buffer.h"
#include "engine/data/nested_report.h"
#include "engine/data/recompute_schedule.h"
#include "engine/data/view_catch_up.h"
#include "engine/expr/evaluator.h"
#include "engine/expr/opcode.h"
#include "engine/expr/sort_key_compare.h"
#include "engine/layout/pointer.h"
#include "runtime/text/text_order.h"
#include "runtime/value/value_comparators.h"

namespace rp {

namespace {

using runtime::ValueComparison;

bool Descending(SortDirection direction) {
  return direction == SortDirection::Descending || direction == SortDirection::DescendingBinary;
}

bool CodeUnits(SortDirection direction) {
  return direction == SortDirection::AscendingBinary || direction == SortDirection::DescendingBinary;
}

// The Primary rows of a context seen as one row: row 0 is the given row.
class OneRow final : public RPEvalRows {
 public:
  explicit OneRow(const RPEvalContext& outer) : outer_(outer) {}
  void Set(std::int32_t row) { row_ = row; }
  std::int32_t RowCount() const override { return rpEvalRowOutOfRange(outer_, row_) ? 0 : 1; }
  bool ReadItem(std::int32_t row, int column, bool original, RPEvalItem& item) const override {
    return row == 0 && rpEvalReadItem(outer_, column, row_, original, item);
  }
  std::uint16_t RowStatus(std::int32_t row) const override { return row == 0 ? rpEvalRowStatus(outer_, row_) : 0; }
  std::uint16_t ViewFlags(std::int32_t row) const override { return row == 0 ? rpEvalViewFlags(outer_, row_) : 0; }

 private:
  const RPEvalContext& outer_;
  std::int32_t row_ = 0;
};

// The aggregate results of the row being evaluated, as its view record holds them: the results of its own runs.
class RowAggregates final : public RPAggregateCells {
 public:
  explicit RowAggregates(const RPEvalContext& outer) : outer_(outer) {}
  void Set(std::int32_t row) { row_ = row; }
  const RPAggregateCell* Cell(const RPExprNode& reference, std::int32_t /*row*/) const override {
    RPEvalContext at = outer_;
    at.row = row_;
    return rpEvalAggregateCell(at, reference);
  }

 private:
  const RPEvalContext& outer_;
  std::int32_t row_ = 0;
};

SortKeyKind KindOf(const RPAttrValue& key) {
  switch (key.opcode) {
    case op::kHolderBoolean:
      return SortKeyKind::Boolean;
    case op::kHolderNumber:
      return SortKeyKind::Number;
    case op::kHolderString:
    case op::kHolderString2:
      return SortKeyKind::Text;
    case op::kHolderDate:
      return SortKeyKind::Date;
    case op::kHolderTime:
      return SortKeyKind::Time;
    case op::kHolderDateTime:
      return SortKeyKind::DateTime;
    case op::kHolderDecimal:
      return SortKeyKind::Decimal;
    default:  // 36 and untyped holders never order rows
      return SortKeyKind::None;
  }
}

// A plain column reference (no original, no row offset) of a number or text column: its stored items are read
// directly instead of evaluating the key for every row.
const RPExprNode* PlainColumn(const RPExprNode* value, SortKeyKind kind) {
  const bool reference = (kind == SortKeyKind::Number && value->opcode == op::kColumnNumber) ||
                         (kind == SortKeyKind::Text && value->opcode == op::kColumnString);
  return reference && value->original == 0 && value->rowOffset == 0 ? value : nullptr;
}

double NumberOf(const RPEvalItem& item) {
  if (const auto* number = std::get_if<double>(&item)) return *number;
  if (const auto* real = std::get_if<float>(&item)) return *real;
  if (const auto* whole = std::get_if<std::int32_t>(&item)) return *whole;
  if (const auto* unsignedWhole = std::get_if<std::uint32_t>(&item)) return *unsignedWhole;
  return kNullNumber;
}

// Fills the text key's null marks and ranks: each distinct text gets its order key once (linguistic, or its code
// units), the distinct texts are sorted, and every row takes its text's rank.
void RankTexts(const std::vector<TextRef>& texts, RPSortKeyValues& values) {
  std::unordered_map<std::u16string_view, std::uint32_t> distinct;
  distinct.reserve(std::min<std::size_t>(texts.size(), 1 << 16));
  std::vector<std::uint32_t> distinctOf(texts.size());
  std::vector<std::u16string_view> unique;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (texts[i].IsNull()) {
      values.textNull[i] = 1;
      continue;
    }
    const auto [at, added] = distinct.try_emplace(texts[i].View(), static_cast<std::uint32_t>(unique.size()));
    if (added) unique.push_back(texts[i].View());
    distinctOf[i] = at->second;
  }
  std::vector<std::string> collation;
  if (!values.codeUnits) {
    collation.reserve(unique.size());
    for (const std::u16string_view text : unique) collation.push_back(runtime::LinguisticSortKey(text));
  }
  auto order = [&](std::uint32_t a, std::uint32_t b) {
    return values.codeUnits ? runtime::CompareBinary(unique[a], unique[b]) : collation[a].compare(collation[b]);
  };
  std::vector<std::uint32_t> sorted(unique.size());
  std::iota(sorted.begin(), sorted.end(), 0U);
  std::sort(sorted.begin(), sorted.end(), [&](std::uint32_t a, std::uint32_t b) { return order(a, b) < 0; });
  std::vector<std::uint32_t> rankOf(unique.size());
  std::uint32_t rank = 0;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (i > 0 && order(sorted[i - 1], sorted[i]) != 0) ++rank;
    rankOf[sorted[i]] = rank;
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (values.textNull[i] == 0) values.ranks[i] = rankOf[distinctOf[i]];
  }
}

}  // namespace

runtime::ValueComparison RPSortKeyValues::Compare(std::size_t a, std::size_t b) const {
  switch (kind) {
    case SortKeyKind::Boolean:
      return runtime::rpCompareLongNullMark(static_cast<std::int32_t>(numbers[a]),
                                            static_cast<std::int32_t>(numbers[b]));
    case SortKeyKind::Number:
      return runtime::rpCompareDouble(numbers[a], numbers[b]);
    case SortKeyKind::Text: {
      if (textNull[a] != 0 || textNull[b] != 0) {
        return {textNull[a] == textNull[b] ? 0 : (textNull[a] != 0 ? -1 : 1), true};
      }
      return {ranks[a] < ranks[b] ? -1 : (ranks[a] > ranks[b] ? 1 : 0), false};
    }
    case SortKeyKind::Date:
      return runtime::rpCompareDate(dates[a], dates[b]);
    case SortKeyKind::Time:
      return runtime::rpCompareTime(dates[a], dates[b]);
    case SortKeyKind::DateTime:
      return runtime::rpCompareDateTime(dates[a], dates[b]);
    case SortKeyKind::Decimal:
      return runtime::rpCompareDecimalValue(decimals[a], decimals[b]);
    case SortKeyKind::None:
      break;
  }
  return {};
}

RPSortKeyValues rpEvaluateSortKey(const RPEvalContext& context, const RPSortKey& key, std::int32_t count,
                                  bool codeUnits) {
  RPSortKeyValues values;
  values.kind = KindOf(*key.key);
  values.descending = Descending(key.direction);
  values.codeUnits = codeUnits;
  OneRow one(context);
  RowAggregates aggregates(context);
  RPEvalContext single = context;
  single.row = 0;
  single.rows = &one;
  single.aggregates = &aggregates;
  // The key's expression, so that a null value stays null (and sorts first) rather than taking the constant.
  const RPExprNode* value = key.key->expression != nullptr ? key.key->expression.get() : key.key.get();
  const auto n = static_cast<std::size_t>(count);
  switch (values.kind) {
    case SortKeyKind::Boolean:
    case SortKeyKind::Number:
      values.numbers.resize(n);
      break;
    case SortKeyKind::Text:
      values.textNull.resize(n);
      values.ranks.resize(n);
      break;
    case SortKeyKind::Date:
    case SortKeyKind::Time:
    case SortKeyKind::DateTime:
      values.dates.resize(n);
      break;
    case SortKeyKind::Decimal:
      values.decimals.resize(n, runtime::Decimal::Null());
      break;
    case SortKeyKind::None:
      return values;
  }
  std::vector<TextRef> texts(values.kind == SortKeyKind::Text ? n : 0);
  if (const RPExprNode* column = PlainColumn(value, values.kind)) {
    RPEvalItem item;
    for (std::size_t i = 0; i < n; ++i) {
      rpEvalReadItem(context, column->column, static_cast<std::int32_t>(i), false, item);
      if (values.kind == SortKeyKind::Number) {
        values.numbers[i] = NumberOf(item);
      } else if (auto* text = std::get_if<TextRef>(&item)) {
        texts[i] = std::move(*text);
      }
    }
    if (values.kind == SortKeyKind::Text) RankTexts(texts, values);
    return values;
  }
  for (std::size_t i = 0; i < n; ++i) {
    one.Set(static_cast<std::int32_t>(i));
    aggregates.Set(static_cast<std::int32_t>(i));
    switch (values.kind) {
      case SortKeyKind::Boolean:
        values.numbers[i] = rpEvalBool(value, single);
        break;
      case SortKeyKind::Number:
        values.numbers[i] = rpEvalNumber(value, single);
        break;
      case SortKeyKind::Text:
        texts[i] = rpEvalString(value, single);
        break;
      case SortKeyKind::Date:
      case SortKeyKind::Time:
      case SortKeyKind::DateTime:
        values.dates[i] = rpEvalDateTime(value, single);
        break;
      case SortKeyKind::Decimal:
        values.decimals[i] = rpEvalDecimal(value, single);
        break;
      case SortKeyKind::None:
        break;
    }
  }
  if (values.kind == SortKeyKind::Text) RankTexts(texts, values);
  return values;
}

namespace {

// The rows' order on the evaluated keys: a null sorts first in both directions.
int CompareRows(const std::vector<RPSortKeyValues>& keys, std::size_t a, std::size_t b, std::size_t first = 0) {
  for (std::size_t k = first; k < keys.size(); ++k) {
    const RPSortKeyValues& key = keys[k];
    const ValueComparison result = key.Compare(a, b);
    if (result.order != 0) {
      return key.descending && !result.nullInvolved ? -result.order : result.order;
    }
  }
  return 0;
}

bool NestedChild(const RPInstance& instance) {
  return instance.state2.Has(State2::NestedChildInstance);
}

}  // namespace

std::int16_t rpTableSortCmp(const RPEvalContext& context, const RPSortList& keys, std::int32_t rowA,
                            std::int32_t rowB) {
  for (const RPSortKey& key : keys) {
    if (!key.key) continue;
    bool nullInvolved = true;
    const std::int16_t result =
        rpSortKeyCompare(context, *key.key, rowA, rowB, &nullInvolved, CodeUnits(key.direction));
    if (result != 0) {
      return Descending(key.direction) && !nullInvolved ? static_cast<std::int16_t>(-result) : result;
    }
  }
  return 0;
}

int rpSortPrimary(RPInstance& instance) {
  RPTableRecord* table = instance.table.get();
  if (table == nullptr || table->sortKeys.empty() || table->primary == nullptr || table->primary->RowCount() == 0) {
    return 0;
  }
  RPDataBuffer& primary = *table->primary;
  const std::int32_t count = primary.RowCount();
  RPEvalContext context;
  context.instance = &instance;
  context.table = table;
  std::vector<RPSortKeyValues> keys;
  for (const RPSortKey& key : table->sortKeys) {
    if (key.key && KindOf(*key.key) != SortKeyKind::None) {
      keys.push_back(rpEvaluateSortKey(context, key, count, CodeUnits(key.direction)));
    }
  }
  if (instance.state2.Has(State2::HasNestedReports) && !NestedChild(instance)) rpRowsAboutToMove(instance);
  std::vector<std::uint32_t> order(static_cast<std::size_t>(count));
  if (!keys.empty() && keys.front().kind == SortKeyKind::Text) {
    // The first key's order as one number beside each row, so that most comparisons read no key array.
    const RPSortKeyValues& lead = keys.front();
    std::uint32_t highest = 0;
    for (const std::uint32_t rank : lead.ranks) highest = std::max(highest, rank);
    struct Entry {
      std::uint32_t lead;
      std::uint32_t row;
    };
    std::vector<Entry> entries(order.size());
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
      const std::uint32_t rank = lead.descending ? highest - lead.ranks[i] : lead.ranks[i];
      entries[i] = Entry{lead.textNull[i] != 0 ? 0U : rank + 1, i};
    }
    // By the first key alone, then each run of equal first keys by the others: the rows of a run are few, so their
    // keys stay in the cache while the run is sorted.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.lead < b.lead; });
    if (keys.size() > 1) {
      for (auto run = entries.begin(); run != entries.end();) {
        auto end = run + 1;
        while (end != entries.end() && end->lead == run->lead) ++end;
        if (end - run > 1) {
          std::stable_sort(run, end,
                           [&keys](const Entry& a, const Entry& b) { return CompareRows(keys, a.row, b.row, 1) < 0; });
        }
        run = end;
      }
    }
    for (std::size_t i = 0; i < entries.size(); ++i) order[i] = entries[i].row;
  } else {
    std::iota(order.begin(), order.end(), 0U);
    std::stable_sort(order.begin(), order.end(),
                     [&keys](std::uint32_t a, std::uint32_t b) { return CompareRows(keys, a, b) < 0; });
  }
  const std::span<RPRowRecord*> slots = primary.Slots();
  std::vector<RPRowRecord*> sorted(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    sorted[i] = slots[order[i]];
  }
  std::copy(sorted.begin(), sorted.end(), slots.begin());
  primary.RowsReordered();
  instance.state.Set(State::RecomputePending);  // runs and cumulative sums follow the new order
  // The nodes of a tree presentation (type 1) stand for the rows in their old order.
  if (!NestedChild(instance) && instance.tree != nullptr && instance.tree->type == 1 && instance.treeNodes != nullptr) {
    instance.treeNodes->Reset();
  }
  return 1;
}

int rpSortPrimaryAndRedraw(RPInstance& instance) {
  RPTableRecord* table = instance.table.get();
  if (table == nullptr || table->sortKeys.empty() || table->primary == nullptr || table->primary->RowCount() == 0) {
    return 0;
  }
  ++instance.rowChanges;
  RPRecordpane* pane = instance.presentation.get();
  const bool richText = instance.presentationStyle == PresentationStyle::RichText;
  if (pane != nullptr && !richText) {
    // The edit in progress goes into its row before the rows move; a refused edit keeps the order.
    if (!rpAcceptPendingEdit(&instance)) return -1;
    pane->RefreshEditControl(0, -1, false, true, -1, false);
  }
  std::optional<RPCursor> hourglass;
  if (instance.window) hourglass.emplace();
  const int sorted = rpSortPrimary(instance);
  if (pane != nullptr && !richText) {
    pane->CatchUpRows(true, false);
    pane->RefreshEditControl(0, 0, true, true, -1, false);
  }
  rpRecomputeAggregatesDeferred(instance);
  if (pane != nullptr) {
    pane->InvalidateAllAttributes();
    pane->RepaintNow(true);
  }
  return sorted;
}

}  // namespace rp
