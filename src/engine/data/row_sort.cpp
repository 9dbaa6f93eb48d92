#include "engine/data/row_sort.h"
#include "engine/gobs/graph_cache.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/scoped_cursor.h"
#include "engine/core/tree.h"
#include "engine/core/tree_settings.h"
#include "engine/data/data_buffer.h"
#include "engine/data/nested_report.h"
#include "engine/data/rank_order.h"
#include "engine/data/recompute_schedule.h"
#include "engine/data/row_record.h"
#include "engine/data/view_catch_up.h"
#include "engine/expr/evaluation_fault.h"
#include "engine/expr/evaluator.h"
#include "engine/expr/opcode.h"
#include "engine/expr/sort_key_compare.h"
#include "runtime/text/text_order.h"
#include "runtime/value/decimal_order.h"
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

template <class Item>
double NumberOf(const Item& item) {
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

  std::uint32_t NumberOfText(std::u16string_view text) { return NumberOfText(text, HashUnits(text)); }

  // The hash of `text` for NumberOfText, its slot asked from memory meanwhile.
  std::uint64_t Expect(std::u16string_view text) const {
    const std::uint64_t hash = HashUnits(text);
    __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
    return hash;
  }

  // The number of `text`, whose hash Expect gave.
  std::uint32_t NumberOfText(std::u16string_view text, std::uint64_t hash) {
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

  // A row's text as AddSeveral takes it: where it lies, or null.
  struct SeveralText {
    std::u16string_view text;
    bool null = true;
  };
  // The texts of rows `first` on, as many as `texts` holds, their look-ups begun together so that their waits for
  // memory overlap.
  void AddSeveral(std::size_t first, std::span<const SeveralText> texts) {
    std::array<std::uint64_t, kSeveral> hashes{};
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (!texts[i].null) hashes[i] = distinct_.Expect(texts[i].text);
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (texts[i].null) {
        values_.textNull[first + i] = 1;
      } else {
        values_.ranks[first + i] = distinct_.NumberOfText(texts[i].text, hashes[i]);
      }
    }
  }
  static constexpr std::size_t kSeveral = 16;

  void Add(std::size_t row, const TextRef& text) {
    if (text.IsNull()) {
      values_.textNull[row] = 1;
    } else {
      values_.ranks[row] = distinct_.NumberOfText(text.View());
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
        runtime::AppendLinguisticSortKey(distinct_.Text(i), collation);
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

// The order of the rows' values on a key as unsigned integers: 0 for null, which comes first in both directions,
// and from 1 on the values in the key's direction, equal values equal.
class PackedOrder {
 public:
  explicit PackedOrder(bool descending) : descending_(descending) {}
  // The integer of a value at `place` among the values' places, 0 .. kLastPlace in ascending order.
  std::uint64_t Of(std::uint64_t place) const { return descending_ ? kLastPlace + 1 - place : place + 1; }

  static constexpr std::uint64_t kLastPlace = ~std::uint64_t{0} - 2;

 private:
  bool descending_;
};

// A double's place that orders as the number does: NaN after every number and all NaNs equal, -0 and 0 equal.
std::uint64_t NumberPlace(double number) {
  if (std::isnan(number)) return PackedOrder::kLastPlace;
  const double plain = number + 0.0;  // -0 becomes 0
  std::uint64_t bits;
  std::memcpy(&bits, &plain, sizeof bits);
  // Negative numbers by their inverted bits below the positive ones with the sign bit set; -infinity is the lowest.
  constexpr std::uint64_t kLowest = 0x000FFFFFFFFFFFFFULL;
  return ((bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63)) - kLowest;
}

// A key's whole order, its direction and its nulls included, as one unsigned integer a row, where every row's value
// has one (texts, numbers, and decimals whose values fit in 63 bits at the key's largest scale): rows compare on the
// key as their integers do.
class PackedKey {
 public:
  explicit PackedKey(const RPSortKeyValues& values) : values_(values), order_(values.descending) {
    switch (values.kind) {
      case SortKeyKind::Text:
      case SortKeyKind::Number:
        usable_ = true;
        break;
      case SortKeyKind::Decimal: {
        // Every value at the largest scale of them, where that fits; a value of an unreadable scale, which orders
        // below every value yet is no null, leaves the key without integers.
        for (const runtime::Decimal& decimal : values.decimals) {
          if (decimal.IsNull()) continue;
          if (decimal.Scale() > runtime::kDecimalMaxScale) return;
          places_ = std::max(places_, decimal.Scale());
        }
        std::int64_t scaled = 0;
        for (const runtime::Decimal& decimal : values.decimals) {
          if (!decimal.IsNull() && !runtime::DecimalScaledInteger(decimal, places_, scaled)) return;
        }
        usable_ = true;
        break;
      }
      case SortKeyKind::Boolean:
      case SortKeyKind::Date:
      case SortKeyKind::Time:
      case SortKeyKind::DateTime:
      case SortKeyKind::None:
        break;
    }
  }

  // Whether every row has its integer.
  bool Usable() const { return usable_; }

  // The integer of row `row`, for a usable key (a text, a number or a decimal key).
  std::uint64_t At(std::size_t row) const {
    if (values_.kind == SortKeyKind::Text) {
      return values_.textNull[row] != 0 ? 0 : order_.Of(values_.ranks[row]);
    }
    if (values_.kind == SortKeyKind::Number) {
      const double number = values_.numbers[row];
      return number == kNullNumber ? 0 : order_.Of(NumberPlace(number));
    }
    const runtime::Decimal& decimal = values_.decimals[row];
    constexpr std::int64_t kMiddle = std::int64_t{1} << 62;
    std::int64_t scaled = 0;
    if (decimal.IsNull() || !runtime::DecimalScaledInteger(decimal, places_, scaled)) return 0;
    return order_.Of(static_cast<std::uint64_t>(scaled + kMiddle));
  }

 private:
  const RPSortKeyValues& values_;
  PackedOrder order_;
  int places_ = 0;
  bool usable_ = false;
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
    // The Primary rows' items are read where they stand, the layout looked up once; an item in the swap file is
    // read as any item is.
    const RPDataBuffer* primary =
        context.rows == nullptr && context.table != nullptr ? context.table->primary.get() : nullptr;
    const RPRowLayout* layout = nullptr;
    if (primary != nullptr && column->column >= 1 && column->column < context.table->ColumnCount()) {
      layout = &rpEnsureRowLayout(rpRowOwner(*context.table));
      if (column->column >= layout->ColumnCount() || n > static_cast<std::size_t>(primary->RowCount())) {
        layout = nullptr;
      }
    }
    RPItemValue stored;
    RPEvalItem item;
    const auto take = [&values, &texts](std::size_t i, const auto& item) {
      switch (values.kind) {
        case SortKeyKind::Number:
          values.numbers[i] = NumberOf(item);
          break;
        case SortKeyKind::Text:
          if (const auto* text = std::get_if<TextRef>(&item)) {
            texts.Add(i, *text);
          } else {
            texts.Add(i, TextRef());
          }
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
    };
    if (values.kind == SortKeyKind::Text && layout != nullptr) {
      // Texts are read some rows at a time, so that the rows' texts and their look-ups are asked from memory
      // together. A text held in memory is read where it lies, with no copy and its count untouched; one read
      // back from the swap file is held meanwhile.
      std::array<TextRanks::SeveralText, TextRanks::kSeveral> several;
      std::array<TextRef, TextRanks::kSeveral> held;
      for (std::size_t first = 0; first < n; first += several.size()) {
        const std::size_t count = std::min(several.size(), n - first);
        for (std::size_t i = 0; i < count; ++i) {
          const auto row = static_cast<std::int32_t>(first + i);
          const RPRowRecord& record = *primary->Row(row);
          several[i] = TextRanks::SeveralText{};
          if (!rpSlotSwapped(record, *layout, column->column)) {
            rpVisitResidentSlot(record, *layout, column->column, [&several, i]<class T>(const T& value) {
              if constexpr (std::is_same_v<T, TextRef>) {
                if (!value.IsNull()) several[i] = TextRanks::SeveralText{value.View(), false};
              }
            });
          } else {
            rpEvalReadItem(context, column->column, row, false, item);
            const auto* text = std::get_if<TextRef>(&item);
            held[i] = text != nullptr ? *text : TextRef();
            if (!held[i].IsNull()) several[i] = TextRanks::SeveralText{held[i].View(), false};
          }
        }
        texts.AddSeveral(first, std::span<const TextRanks::SeveralText>(several.data(), count));
      }
      texts.Finish();
      return values;
    }
    for (std::size_t i = 0; i < n; ++i) {
      const auto row = static_cast<std::int32_t>(i);
      if (layout != nullptr && !rpSlotSwapped(*primary->Row(row), *layout, column->column)) {
        rpReadResidentSlot(*primary->Row(row), *layout, column->column, stored);
        take(i, stored);
        continue;
      }
      rpEvalReadItem(context, column->column, row, false, item);
      take(i, item);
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
  // Each row with the next key's packed order beside it (the key after a first text key, which the rows are counted
  // by), so that the sort reads one array; rows equal on it are ordered by the keys after it. While keys after it
  // remain, an entry names its row by number, for them; otherwise by its record, which then goes straight into its
  // new slot rather than being looked up in the slots in sorted order.
  struct Entry {
    std::uint64_t next;
    std::uintptr_t row;
  };
  const bool textFirst = !keys.empty() && keys.front().kind == SortKeyKind::Text;
  const std::size_t nextKey = textFirst ? 1 : 0;
  std::optional<PackedKey> packed;
  if (nextKey < keys.size()) packed.emplace(keys[nextKey]);
  const bool nextPacked = packed && packed->Usable();
  const std::size_t rest = nextPacked ? nextKey + 1 : nextKey;
  const bool byNumber = rest < keys.size();
  const std::span<RPRowRecord*> slots = primary.Slots();  // its capacity, the rows first
  const auto rows = static_cast<std::uint32_t>(count);
  const auto entryOf = [&packed, nextPacked, byNumber, slots](std::uint32_t i) {
    return Entry{nextPacked ? packed->At(i) : 0U, byNumber ? i : reinterpret_cast<std::uintptr_t>(slots[i])};
  };
  const auto before = [&keys, nextPacked, byNumber, rest](const Entry& a, const Entry& b) {
    if (nextPacked && a.next != b.next) return a.next < b.next;
    return byNumber && CompareRows(keys, a.row, b.row, rest) < 0;
  };
  // A run of entries in the order of `before`, equal ones as they stand.
  const auto sortRun = [&before](Entry* run, Entry* end) {
    constexpr std::ptrdiff_t kShortRun = 24;
    if (end - run > kShortRun) {
      std::stable_sort(run, end, before);
      return;
    }
    for (Entry* at = run + 1; at < end; ++at) {
      const Entry moving = *at;
      Entry* hole = at;
      for (; hole != run && before(moving, *(hole - 1)); --hole) *hole = *(hole - 1);
      *hole = moving;
    }
  };
  std::vector<Entry> entries;
  if (textFirst) {
    // The first key's order as one number a row.
    const RPSortKeyValues& lead = keys.front();
    std::uint32_t highest = 0;
    for (const std::uint32_t rank : lead.ranks) highest = std::max(highest, rank);
    const auto leadOf = [&lead, highest](std::size_t i) {
      const std::uint32_t rank = lead.descending ? highest - lead.ranks[i] : lead.ranks[i];
      return lead.textNull[i] != 0 ? 0U : rank + 1;
    };
    // By the first key alone, then each run of equal first keys by the others: the rows of a run are few, so their
    // keys stay in the cache while the run is sorted.
    const bool runsToSort = keys.size() > 1;
    entries = rpOrderByRank<Entry>(rows, highest + 2, entryOf, leadOf, [&sortRun, runsToSort](Entry* run, Entry* end) {
      if (runsToSort && end - run > 1) sortRun(run, end);
    });
  } else {
    entries.resize(rows);
    for (std::uint32_t i = 0; i < entries.size(); ++i) entries[i] = entryOf(i);
    if (nextPacked) keys[nextKey] = RPSortKeyValues{};
    std::stable_sort(entries.begin(), entries.end(), before);
  }
  keys.clear();
  if (byNumber) {
    std::vector<RPRowRecord*> sorted(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      sorted[i] = slots[entries[i].row];
    }
    entries = {};
    std::copy(sorted.begin(), sorted.end(), slots.begin());
  } else {
    for (std::size_t i = 0; i < entries.size(); ++i) slots[i] = reinterpret_cast<RPRowRecord*>(entries[i].row);
  }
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
