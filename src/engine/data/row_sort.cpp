#include "engine/data/row_sort.h"
#include "engine/gobs/graph_cache.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/scoped_cursor.h"
#include "engine/core/tree.h"
#include "engine/core/tree_settings.h"
#include "engine/data/data_buffer.h"
#include "engine/data/nested_report.h"
#include "engine/data/recompute_schedule.h"
#include "engine/data/view_catch_up.h"
#include "engine/expr/evaluation_fault.h"
#include "engine/expr/evaluator.h"
#include "engine/expr/opcode.h"
#include "engine/expr/sort_key_compare.h"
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

// A plain column reference (no original, no row offset) of the key's own type: its stored items are read directly
// instead of evaluating the key for every row.
const RPExprNode* PlainColumn(const RPExprNode* value, SortKeyKind kind) {
  op::Opcode column = 0;
  switch (kind) {
    case SortKeyKind::Number:
      column = op::kColumnNumber;
      break;
    case SortKeyKind::Text:
      column = op::kColumnString;
      break;
    case SortKeyKind::Decimal:
      column = op::kColumnDecimal;
      break;
    case SortKeyKind::Date:
      column = op::kColumnDate;
      break;
    case SortKeyKind::Time:
      column = op::kColumnTime;
      break;
    case SortKeyKind::DateTime:
      column = op::kColumnDateTime;
      break;
    case SortKeyKind::Boolean:
    case SortKeyKind::None:
      return nullptr;
  }
  return value->opcode == column && value->original == 0 && value->rowOffset == 0 ? value : nullptr;
}

double NumberOf(const RPEvalItem& item) {
  if (const auto* number = std::get_if<double>(&item)) return *number;
  if (const auto* real = std::get_if<float>(&item)) return *real;
  if (const auto* whole = std::get_if<std::int32_t>(&item)) return *whole;
  if (const auto* unsignedWhole = std::get_if<std::uint32_t>(&item)) return *unsignedWhole;
  return kNullNumber;
}

// A hash of a text's code units, eight bytes at a time.
std::uint64_t HashUnits(std::u16string_view text) {
  constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ULL;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t left = text.size() * sizeof(char16_t);
  std::uint64_t hash = kMix ^ left;
  auto mix = [&hash](std::uint64_t word) {
    hash = (hash ^ word) * 0xBF58476D1CE4E5B9ULL;
    hash ^= hash >> 31;
  };
  for (; left >= 8; left -= 8, bytes += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    mix(word);
  }
  std::uint64_t tail = 0;
  if (left > 0) std::memcpy(&tail, bytes, left);
  mix(tail);
  return hash * kMix;
}

// Numbers the distinct texts of a key in the order they are first met. The table holds a part of each hash and the
// text's number in eight bytes, and the distinct texts stand one after another in one string: a lookup touches one
// slot and, on a matching hash, one copy, both in memory small enough to stay in the cache.
class DistinctTexts {
 public:
  explicit DistinctTexts(std::size_t expected) {
    std::size_t capacity = 64;
    while (capacity < 2 * expected) capacity *= 2;
    slots_.assign(capacity, Slot{});
    starts_.push_back(0);
  }

  std::uint32_t Number(std::u16string_view text) {
    const std::uint64_t hash = HashUnits(text);
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      Slot& slot = slots_[at];
      if (slot.number == kEmpty) {
        const auto number = static_cast<std::uint32_t>(Count());
        slot = Slot{tag, number};
        units_.append(text);
        starts_.push_back(units_.size());
        if (2 * Count() > slots_.size()) Grow();
        return number;
      }
      if (slot.tag == tag && Text(slot.number) == text) return slot.number;
    }
  }

  std::size_t Count() const { return starts_.size() - 1; }
  std::u16string_view Text(std::uint32_t number) const {
    return std::u16string_view(units_).substr(starts_[number], starts_[number + 1] - starts_[number]);
  }

 private:
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;
  struct Slot {
    std::uint32_t tag = 0;
    std::uint32_t number = kEmpty;
  };

  void Grow() {
    std::vector<Slot> grown(slots_.size() * 2, Slot{});
    const std::size_t mask = grown.size() - 1;
    for (const Slot& slot : slots_) {
      if (slot.number == kEmpty) continue;
      std::size_t at = HashUnits(Text(slot.number)) & mask;
      while (grown[at].number != kEmpty) at = (at + 1) & mask;
      grown[at] = slot;
    }
    slots_.swap(grown);
  }

  std::vector<Slot> slots_;
  std::u16string units_;
  std::vector<std::size_t> starts_;
};

// The first bytes of an order key as one number that orders as the bytes do.
std::uint64_t KeyPrefix(std::string_view key) {
  std::uint64_t prefix = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    prefix = (prefix << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0U);
  }
  return prefix;
}

// A text key's values as the rows' texts come: each row's text is numbered among the distinct texts at once, and
// Finish ranks the distinct texts. Each gets its order key once (linguistic, or its code units) and every row takes
// its text's rank. Only identical texts order equal in either order, so each distinct text has a rank of its own.
class TextRanks {
 public:
  explicit TextRanks(RPSortKeyValues& values)
      : values_(values), distinct_(std::min<std::size_t>(values.ranks.size(), 1 << 16)) {}

  void Add(std::size_t row, const RPEvalItem& item) {
    if (const auto* text = std::get_if<TextRef>(&item)) {
      Add(row, *text);
    } else {
      values_.textNull[row] = 1;
    }
  }
  void Add(std::size_t row, const TextRef& text) {
    if (text.IsNull()) {
      values_.textNull[row] = 1;
    } else {
      values_.ranks[row] = distinct_.Number(text.View());
    }
  }

  void Finish() {
    const std::size_t count = distinct_.Count();
    // Each distinct text's order key, all in one string, and its first bytes beside its number for the sort.
    std::string collation;
    std::vector<std::size_t> keyEnd;
    struct Entry {
      std::uint64_t prefix;
      std::uint32_t text;
    };
    std::vector<Entry> sorted(count);
    if (values_.codeUnits) {
      for (std::uint32_t i = 0; i < count; ++i) {
        const std::u16string_view text = distinct_.Text(i);
        std::uint64_t prefix = 0;
        for (std::size_t u = 0; u < 4; ++u) prefix = (prefix << 16) | (u < text.size() ? text[u] : 0U);
        sorted[i] = Entry{prefix, i};
      }
    } else {
      keyEnd.reserve(count + 1);
      keyEnd.push_back(0);
      for (std::uint32_t i = 0; i < count; ++i) {
        collation += runtime::LinguisticSortKey(distinct_.Text(i));
        keyEnd.push_back(collation.size());
      }
      // The bytes that every key starts with order nothing: the prefix is taken behind them.
      const std::string_view all(collation);
      const std::string_view first = all.substr(0, count > 0 ? keyEnd[1] : 0);
      std::size_t common = first.size();
      for (std::uint32_t i = 1; i < count && common > 0; ++i) {
        const std::string_view key = all.substr(keyEnd[i], keyEnd[i + 1] - keyEnd[i]);
        common = std::min(common, key.size());
        common = static_cast<std::size_t>(
            std::mismatch(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(common), key.begin()).first -
            first.begin());
      }
      for (std::uint32_t i = 0; i < count; ++i) {
        sorted[i] = Entry{KeyPrefix(all.substr(keyEnd[i] + common, keyEnd[i + 1] - keyEnd[i] - common)), i};
      }
    }
    auto order = [&](const Entry& a, const Entry& b) {
      if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
      if (values_.codeUnits) return runtime::CompareBinary(distinct_.Text(a.text), distinct_.Text(b.text));
      const std::string_view all(collation);
      return all.substr(keyEnd[a.text], keyEnd[a.text + 1] - keyEnd[a.text])
          .compare(all.substr(keyEnd[b.text], keyEnd[b.text + 1] - keyEnd[b.text]));
    };
    std::sort(sorted.begin(), sorted.end(), [&](const Entry& a, const Entry& b) { return order(a, b) < 0; });
    std::vector<std::uint32_t> rankOf(count);
    for (std::uint32_t i = 0; i < count; ++i) rankOf[sorted[i].text] = i;
    for (std::size_t i = 0; i < values_.ranks.size(); ++i) {
      values_.ranks[i] = values_.textNull[i] == 0 ? rankOf[values_.ranks[i]] : 0;
    }
  }

 private:
  RPSortKeyValues& values_;
  DistinctTexts distinct_;
};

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
  if (key.key->flags.Has(ExprNodeFlag::LiteralPlaceholder)) rpNoteUnevaluable(context.instance, *key.key);
  values.kind = KindOf(*key.key);
  values.descending = Descending(key.direction);
  values.codeUnits = codeUnits;
  RPEvalOneRow one(context);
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
  TextRanks texts(values);
  if (const RPExprNode* column = PlainColumn(value, values.kind)) {
    RPEvalItem item;
    for (std::size_t i = 0; i < n; ++i) {
      rpEvalReadItem(context, column->column, static_cast<std::int32_t>(i), false, item);
      switch (values.kind) {
        case SortKeyKind::Number:
          values.numbers[i] = NumberOf(item);
          break;
        case SortKeyKind::Text:
          texts.Add(i, item);
          break;
        case SortKeyKind::Decimal:
          if (const auto* decimal = std::get_if<runtime::Decimal>(&item)) values.decimals[i] = *decimal;
          break;
        case SortKeyKind::Date:
        case SortKeyKind::Time:
        case SortKeyKind::DateTime:
          if (const auto* date = std::get_if<runtime::DateTime>(&item)) values.dates[i] = *date;
          break;
        case SortKeyKind::Boolean:
        case SortKeyKind::None:
          break;
      }
    }
    if (values.kind == SortKeyKind::Text) texts.Finish();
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
        texts.Add(i, rpEvalString(value, single));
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
  if (values.kind == SortKeyKind::Text) texts.Finish();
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
    std::vector<Entry> unsorted(order.size());
    for (std::uint32_t i = 0; i < unsorted.size(); ++i) {
      const std::uint32_t rank = lead.descending ? highest - lead.ranks[i] : lead.ranks[i];
      unsorted[i] = Entry{lead.textNull[i] != 0 ? 0U : rank + 1, i};
    }
    // By the first key alone, counting the rows of each rank (stable, in one pass), then each run of equal first
    // keys by the others: the rows of a run are few, so their keys stay in the cache while the run is sorted.
    std::vector<std::uint32_t> start(static_cast<std::size_t>(highest) + 3, 0U);
    for (const Entry& entry : unsorted) ++start[entry.lead + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<Entry> entries(unsorted.size());
    for (const Entry& entry : unsorted) entries[start[entry.lead]++] = entry;
    unsorted = {};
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
  rpDestroyGraphs(instance);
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
