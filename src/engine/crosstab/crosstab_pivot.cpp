// The crosstab pivot: column groups, result rows and cells of a crosstab build.

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/crosstab/crosstab_build.h"
#include "engine/crosstab/crosstab_texts.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/expr/aggregate_cache.h"
#include "engine/expr/attr_eval.h"
#include "engine/expr/evaluator.h"
#include "engine/expr/opcode.h"
#include "engine/expr/sort_key_compare.h"
#include "engine/gobs/crosstab_gob.h"
#include "engine/gobs/object_record.h"

namespace rp {

namespace {

constexpr std::int32_t kColumnsProgress = 168;  // "Calculating crosstab columns."
constexpr std::int32_t kRowsProgress = 169;     // "Calculating crosstab rows."

// A datetime root whose operand is a plain reference to a date column: its text shows the date alone.
bool IsDateColumnRoot(const RPAttrValue* field) {
  if (field == nullptr || field->opcode != op::kHolderDateTime || !field->expression) return false;
  const RPExprNode& operand = *field->expression;
  return operand.opcode == op::kColumnDate && operand.original == 0;
}

// The statuses and the number columns of the Primary rows, each read once in storage order when first asked for.
// The grouping reads its rows in key order, which jumps about the row store; these compact copies keep those
// reads near each other. A column that holds anything but numbers and nulls is read from the rows as before.
// The rows do not change while the rows are grouped, so a copy stays true for the whole row phase.
class SourceReads {
 public:
  explicit SourceReads(const RPEvalContext& primary) : primary_(primary) {}

  std::uint16_t RowStatus(std::int32_t row) {
    if (statuses_.empty()) {
      statuses_.resize(static_cast<std::size_t>(std::max(rpEvalRowCount(primary_), 0)));
      for (std::size_t r = 0; r < statuses_.size(); ++r) {
        statuses_[r] = rpEvalRowStatus(primary_, static_cast<std::int32_t>(r));
      }
    }
    if (row < 0 || static_cast<std::size_t>(row) >= statuses_.size()) return rpEvalRowStatus(primary_, row);
    return statuses_[static_cast<std::size_t>(row)];
  }

  bool ReadItem(std::int32_t row, int column, bool original, RPEvalItem& item) {
    const Column* numbers = original ? nullptr : NumbersOf(column);
    if (numbers == nullptr || row < 0 || static_cast<std::size_t>(row) >= numbers->state.size()) {
      return rpEvalReadItem(primary_, column, row, original, item);
    }
    const auto at = static_cast<std::size_t>(row);
    switch (numbers->state[at]) {
      case State::Unread:
        return false;
      case State::Null:
        item = std::monostate{};
        return true;
      case State::Double:
        item = numbers->value[at];
        return true;
      case State::Float:
        item = static_cast<float>(numbers->value[at]);
        return true;
      case State::Whole:
        item = static_cast<std::int32_t>(numbers->value[at]);
        return true;
      case State::Unsigned:
        item = static_cast<std::uint32_t>(numbers->value[at]);
        return true;
    }
    return false;
  }

 private:
  // What a row's item is; each number kind is held as a double, which holds every value of it exactly.
  enum class State : std::uint8_t { Unread, Null, Double, Float, Whole, Unsigned };
  struct Column {
    bool numbers = true;  // false: the column holds another kind, and is read from the rows
    std::vector<State> state;
    std::vector<double> value;
  };

  const Column* NumbersOf(int column) {
    // A column number outside the table reads nothing, from the rows as from a copy.
    if (column < 0 || primary_.table == nullptr || column >= primary_.table->ColumnCount()) return nullptr;
    const auto slot = static_cast<std::size_t>(column);
    if (slot >= columns_.size()) columns_.resize(slot + 1);
    if (columns_[slot] == nullptr) {
      columns_[slot] = std::make_unique<Column>();
      Column& read = *columns_[slot];
      const auto count = static_cast<std::size_t>(std::max(rpEvalRowCount(primary_), 0));
      read.state.resize(count, State::Unread);
      read.value.resize(count, 0.0);
      RPEvalItem item;
      for (std::size_t r = 0; r < count && read.numbers; ++r) {
        if (!rpEvalReadItem(primary_, column, static_cast<std::int32_t>(r), false, item)) continue;
        if (std::holds_alternative<std::monostate>(item)) {
          read.state[r] = State::Null;
        } else if (const auto* number = std::get_if<double>(&item)) {
          read.state[r] = State::Double;
          read.value[r] = *number;
        } else if (const auto* single = std::get_if<float>(&item)) {
          read.state[r] = State::Float;
          read.value[r] = *single;
        } else if (const auto* whole = std::get_if<std::int32_t>(&item)) {
          read.state[r] = State::Whole;
          read.value[r] = *whole;
        } else if (const auto* unsignedWhole = std::get_if<std::uint32_t>(&item)) {
          read.state[r] = State::Unsigned;
          read.value[r] = *unsignedWhole;
        } else {
          read.numbers = false;
        }
      }
      if (!read.numbers) {
        read.state = {};
        read.value = {};
      }
    }
    const Column& read = *columns_[slot];
    return read.numbers ? &read : nullptr;
  }

  const RPEvalContext& primary_;
  std::vector<std::uint16_t> statuses_;
  // By column number, made when first asked for: a look-up per item read costs an index, not a hash.
  std::vector<std::unique_ptr<Column>> columns_;
};

// The rows of one grouping, by position in the sorted row array: position i reads Primary row rows[i].
class SortedRows final : public RPEvalRows {
 public:
  SortedRows(const RPEvalContext& primary, const std::vector<std::int32_t>& rows, SourceReads& reads)
      : primary_(primary), rows_(rows), reads_(reads) {}
  std::int32_t RowCount() const override { return static_cast<std::int32_t>(rows_.size()); }
  bool ReadItem(std::int32_t row, int column, bool original, RPEvalItem& item) const override {
    return Inside(row) && reads_.ReadItem(rows_[static_cast<std::size_t>(row)], column, original, item);
  }
  std::uint16_t RowStatus(std::int32_t row) const override {
    return Inside(row) ? reads_.RowStatus(rows_[static_cast<std::size_t>(row)]) : 0;
  }
  std::uint16_t ViewFlags(std::int32_t row) const override {
    return Inside(row) ? rpEvalViewFlags(primary_, rows_[static_cast<std::size_t>(row)]) : 0;
  }

 private:
  bool Inside(std::int32_t row) const { return row >= 0 && static_cast<std::size_t>(row) < rows_.size(); }
  const RPEvalContext& primary_;
  const std::vector<std::int32_t>& rows_;
  SourceReads& reads_;
};

// Texts in code-point order: UTF-16 units compare as code points once the surrogates sort above U+FFFF's units.
int CompareCodePoints(std::u16string_view a, std::u16string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    const auto rank = [](char16_t u) -> std::uint32_t {
      if (u >= 0xE000) return u - 0x800u;
      if (u >= 0xD800) return u + 0x2000u;
      return u;
    };
    return rank(a[i]) < rank(b[i]) ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool IsNullKey(const RPEvalItem& key) {
  if (std::holds_alternative<std::monostate>(key)) return true;
  const auto* text = std::get_if<TextRef>(&key);
  return text != nullptr && text->IsNull();
}

// Two keys of one field: nulls first, texts by code point, numbers by value; the other kinds as the column compare
// orders them.
int CompareKeys(const RPEvalItem& a, const RPEvalItem& b, ColumnType type) {
  const bool aNull = IsNullKey(a), bNull = IsNullKey(b);
  if (aNull || bNull) return aNull == bNull ? 0 : (aNull ? -1 : 1);
  if (const auto* x = std::get_if<TextRef>(&a)) {
    if (const auto* y = std::get_if<TextRef>(&b)) return CompareCodePoints(x->View(), y->View());
  }
  if (const auto* x = std::get_if<double>(&a)) {
    if (const auto* y = std::get_if<double>(&b)) return *x < *y ? -1 : (*y < *x ? 1 : 0);
  }
  return rpCompareColumnItems(type, a, b, true).order;
}

// The column type by which two keys of a field's root compare.
ColumnType KeyType(const RPAttrValue* field) {
  if (field == nullptr) return ColumnType::Char;
  if (field->opcode == op::kHolderBoolean) return ColumnType::Long;
  return rpCrosstabRootType(field->opcode);
}

RPEvalItem ToEvalItem(const RPItemValue& value) {
  return std::visit(
      [](const auto& v) -> RPEvalItem {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::shared_ptr<RPBlobValue>>) {
          return std::monostate{};
        } else {
          return v;
        }
      },
      value);
}

// A field's keys as ranks, by Primary row.
struct Ranks {
  std::vector<std::int32_t> rank;
  std::int32_t distinct = 0;
};

class Pivot {
 public:
  Pivot(RPRecordpane& presentation, RPCrosstabBuild& build, std::vector<std::int32_t>& rows)
      : presentation_(presentation),
        instance_(presentation.Instance()),
        build_(build),
        rows_(rows),
        lists_(rpCrosstabListsOf(build)),
        typed_(instance_.presentationStyle == PresentationStyle::Crosstab) {
    primary_ = rpEvalContextFor(instance_);
  }

  void Run() {
    const auto F = lists_.columns.size();
    build_.spans.clear();
    build_.start = 0;
    build_.columnKeys.clear();
    if (rows_.empty() || F == 0 || lists_.values.empty()) return;
    // Every key is evaluated once per row; the sorts and neighbour comparisons read them.
    columnKeys_ = Keys(lists_.columns);
    presentation_.NotifyProgress(kColumnsProgress);
    GroupColumns(static_cast<std::int32_t>(rows_.size()), 0);
    const auto V = static_cast<std::int32_t>(lists_.values.size());
    for (std::int32_t e = build_.firstValueEntry; e < build_.EntryCount(); e += V) {
      build_.columnKeys[rpCrosstabHeaderValues(build_, build_.entries[static_cast<std::size_t>(e)])].push_back(e);
    }
    build_.start = 0;
    if (build_.mode == CrosstabBuildMode::Columns || lists_.rows.empty()) return;
    rowKeys_ = Keys(lists_.rows);
    presentation_.NotifyProgress(kRowsProgress);
    std::int32_t start = 0;
    for (std::size_t s = 0; s < build_.spans.size(); ++s) {
      build_.currentSpan = static_cast<std::int32_t>(s) + 1;
      build_.start = start;
      GroupRows(build_.spans[s], 0);
      start += build_.spans[s];
    }
    build_.spans.clear();
  }

 private:
  // Moves the evaluation row to Primary row `row`.
  void At(std::int32_t row) {
    instance_.evaluationRow = row;
    primary_.row = row;
  }

  // Each field's key at every row as its rank among the field's distinct values: equal keys share a rank and
  // ranks follow the key order, so the sorts and the neighbour comparisons compare whole numbers.
  std::vector<Ranks> Keys(const std::vector<const RPAttrValue*>& fields) {
    std::vector<Ranks> ranks(fields.size());
    const std::int32_t count = std::max(rpEvalRowCount(primary_), 0);
    // The keys are read in storage order, whatever order an earlier grouping left the rows in: a key depends on
    // its row alone, and the ranks on the keys alone.
    std::vector<std::int32_t> stored;
    {
      std::vector<bool> wanted(static_cast<std::size_t>(count), false);
      for (const std::int32_t row : rows_) {
        if (row >= 0 && row < count) wanted[static_cast<std::size_t>(row)] = true;
      }
      stored.reserve(rows_.size());
      for (std::int32_t row = 0; row < count; ++row) {
        if (wanted[static_cast<std::size_t>(row)]) stored.push_back(row);
      }
    }
    for (std::size_t f = 0; f < fields.size(); ++f) {
      const ColumnType type = KeyType(fields[f]);
      std::vector<RPEvalItem> keys(static_cast<std::size_t>(count));
      for (const std::int32_t row : stored) {
        At(row);
        keys[static_cast<std::size_t>(row)] = ToEvalItem(Typed(fields[f]));
      }
      // The distinct keys, each by the first row that has it; texts and numbers are found by value.
      std::vector<std::int32_t> distinct;
      std::vector<std::int32_t> id(static_cast<std::size_t>(count), -1);
      std::unordered_map<std::u16string_view, std::int32_t> texts;
      std::unordered_map<double, std::int32_t> numbers;
      std::int32_t nullId = -1;
      bool byValue = true;
      for (const std::int32_t row : stored) {
        const RPEvalItem& key = keys[static_cast<std::size_t>(row)];
        std::int32_t* slot = nullptr;
        if (IsNullKey(key)) {
          slot = &nullId;
        } else if (const auto* text = std::get_if<TextRef>(&key)) {
          slot = &texts.try_emplace(text->View(), -1).first->second;
        } else if (const auto* number = std::get_if<double>(&key)) {
          slot = &numbers.try_emplace(*number == 0.0 ? 0.0 : *number, -1).first->second;
        } else {
          byValue = false;
          break;
        }
        if (*slot < 0) {
          *slot = static_cast<std::int32_t>(distinct.size());
          distinct.push_back(row);
        }
        id[static_cast<std::size_t>(row)] = *slot;
      }
      if (!byValue) {
        // Dates, times and decimals: every row is its own candidate and equal neighbours share a rank.
        distinct = stored;
      }
      std::vector<std::int32_t> order(distinct.size());
      for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::int32_t>(i);
      std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
        return CompareKeys(keys[static_cast<std::size_t>(distinct[static_cast<std::size_t>(a)])],
                           keys[static_cast<std::size_t>(distinct[static_cast<std::size_t>(b)])], type) < 0;
      });
      std::vector<std::int32_t> rankOf(distinct.size());
      std::int32_t rank = -1;
      for (std::size_t i = 0; i < order.size(); ++i) {
        const auto at = static_cast<std::size_t>(order[i]);
        if (i == 0 || CompareKeys(keys[static_cast<std::size_t>(distinct[static_cast<std::size_t>(order[i - 1])])],
                                  keys[static_cast<std::size_t>(distinct[at])], type) != 0) {
          ++rank;
        }
        rankOf[at] = rank;
      }
      Ranks& out = ranks[f];
      out.distinct = rank + 1;
      out.rank.assign(static_cast<std::size_t>(count), 0);
      if (byValue) {
        for (const std::int32_t row : stored) {
          out.rank[static_cast<std::size_t>(row)] = rankOf[static_cast<std::size_t>(id[static_cast<std::size_t>(row)])];
        }
      } else {
        for (std::size_t i = 0; i < distinct.size(); ++i) out.rank[static_cast<std::size_t>(distinct[i])] = rankOf[i];
      }
    }
    return ranks;
  }

  // The value of a holder at the evaluation row in typed form; a null value is empty (monostate).
  RPItemValue Typed(const RPAttrValue* holder) const {
    if (holder == nullptr) return std::monostate{};
    switch (holder->opcode) {
      case op::kHolderBoolean:
        return std::int32_t{rpEvalBool(holder, primary_)};
      case op::kHolderNumber:
      case op::kHolderWhole: {
        const double value = rpEvalNumber(holder, primary_);
        if (value == kNullNumber) return std::monostate{};
        return value;
      }
      case op::kHolderDecimal: {
        runtime::Decimal value = rpEvalDecimal(holder, primary_);
        if (value.IsNull()) return std::monostate{};
        return value;
      }
      case op::kHolderDate:
      case op::kHolderTime:
      case op::kHolderDateTime: {
        const runtime::DateTime value = rpEvalDateTime(holder, primary_);
        if (value.IsNull() || (holder->opcode == op::kHolderDate && !value.HasDate()) ||
            (holder->opcode == op::kHolderTime && !value.HasTime())) {
          return std::monostate{};
        }
        return value;
      }
      case op::kHolderString:
      case op::kHolderString2:
      case op::kHolderName:
      case op::kHolderBitmap: {
        TextRef value = rpEvalString(holder, primary_);
        if (value.IsNull()) return std::monostate{};
        return value;
      }
      default:
        return TextRef(u"");
    }
  }

  // A cell: typed in the crosstab style, else the value's text.
  RPItemValue Cell(const RPAttrValue* holder) {
    if (typed_) return Typed(holder);
    return TextRef(rpEvalToText(instance_, holder));
  }

  std::u16string Text(const RPAttrValue* holder) { return rpEvalToText(instance_, holder); }

  // The text of an innermost column field: a date column read as a date-time shows its date alone.
  std::u16string InnermostText(const RPAttrValue* field) {
    if (!IsDateColumnRoot(field)) return Text(field);
    RPAttrValue& asDate = const_cast<RPAttrValue&>(*field);
    asDate.opcode = op::kHolderDate;
    std::u16string text = Text(field);
    asDate.opcode = op::kHolderDateTime;
    return text;
  }

  // Stable sort of rows [start, start + count) on one field's ranks; equal keys keep their order. A range with
  // few distinct keys for its size is sorted by counting.
  void Sort(std::int32_t start, std::int32_t count, const Ranks& keys) {
    auto first = rows_.begin() + start;
    if (count < 2) return;
    if (keys.distinct <= 4 * count) {
      std::vector<std::int32_t> offsets(static_cast<std::size_t>(keys.distinct) + 1, 0);
      for (auto it = first; it != first + count; ++it)
        ++offsets[static_cast<std::size_t>(keys.rank[static_cast<std::size_t>(*it)]) + 1];
      for (std::size_t k = 1; k < offsets.size(); ++k) offsets[k] += offsets[k - 1];
      std::vector<std::int32_t> sorted(static_cast<std::size_t>(count));
      for (auto it = first; it != first + count; ++it) {
        sorted[static_cast<std::size_t>(
            offsets[static_cast<std::size_t>(keys.rank[static_cast<std::size_t>(*it)])]++)] = *it;
      }
      std::copy(sorted.begin(), sorted.end(), first);
      return;
    }
    std::stable_sort(first, first + count, [&](std::int32_t a, std::int32_t b) {
      return keys.rank[static_cast<std::size_t>(a)] < keys.rank[static_cast<std::size_t>(b)];
    });
  }

  static bool Same(const Ranks& keys, std::int32_t a, std::int32_t b) {
    return keys.rank[static_cast<std::size_t>(a)] == keys.rank[static_cast<std::size_t>(b)];
  }

  bool Full(std::int32_t F, std::int32_t V) const {
    return static_cast<std::size_t>(build_.EntryCount() + F * V) > kCrosstabCapacity;
  }

  void GroupColumns(std::int32_t count, std::size_t level) {
    const auto F = static_cast<std::int32_t>(lists_.columns.size());
    const auto V = static_cast<std::int32_t>(lists_.values.size());
    const std::int32_t begin = build_.start;
    const std::int32_t end = begin + count;
    const Ranks& keys = columnKeys_[level];
    Sort(begin, count, keys);
    const bool innermost = static_cast<std::int32_t>(level) == F - 1;
    for (std::int32_t i = begin; i + 1 < end; ++i) {
      if (Full(F, V)) {
        build_.overflow = true;
        return;
      }
      const std::int32_t row = rows_[static_cast<std::size_t>(i)];
      if (Same(keys, row, rows_[static_cast<std::size_t>(i) + 1])) continue;
      if (innermost) {
        build_.spans.push_back(i + 1 - build_.start);
        AddValueEntries(row);
      } else {
        GroupColumns(i + 1 - build_.start, level + 1);
        if (!build_.entries.empty()) ++build_.entries.back().groupEnds;
        build_.headerIncrementTotal += build_.headerIncrement;
      }
      build_.start = i + 1;
    }
    // A group left out for the capacity is always reported, the last one too.
    if (Full(F, V)) {
      build_.overflow = true;
      return;
    }
    const std::int32_t last = rows_[static_cast<std::size_t>(end) - 1];
    if (innermost) {
      build_.spans.push_back(end - build_.start);
      AddValueEntries(last);
      return;
    }
    GroupColumns(end - build_.start, level + 1);
    if (build_.entries.empty()) return;
    RPCrosstabEntry& entry = build_.entries.back();
    if (entry.items.empty()) entry.items.resize(static_cast<std::size_t>(F));
    const std::int16_t g = entry.groupEnds;
    if (g < F) {
      At(last);
      entry.items[static_cast<std::size_t>(g)].text = Text(lists_.columns[static_cast<std::size_t>(g)]);
      entry.items[static_cast<std::size_t>(g)].field = g;
    }
    ++entry.groupEnds;
    build_.headerIncrementTotal += build_.headerIncrement;
  }

  void AddValueEntries(std::int32_t row) {
    const std::size_t F = lists_.columns.size();
    const bool textForm = build_.textMode || build_.mode == CrosstabBuildMode::Full;
    std::u16string innermost;
    std::vector<std::u16string> texts(F);
    At(row);
    if (textForm) {
      innermost = InnermostText(lists_.columns[F - 1]);
      for (std::size_t k = 0; k < F; ++k) texts[k] = Text(lists_.columns[k]);
    } else {
      for (std::size_t k = 0; k < F; ++k) {
        texts[k] = u"@" + (lists_.columns[k] != nullptr ? lists_.columns[k]->source : std::u16string());
      }
    }
    for (std::size_t v = 0; v < lists_.values.size(); ++v) {
      RPCrosstabEntry& entry = build_.entries[static_cast<std::size_t>(rpCrosstabAddEntry(build_))];
      entry.hasText = textForm;
      if (textForm) entry.valueText = innermost;
      entry.valueColumn = static_cast<std::int16_t>(build_.firstValueEntry + static_cast<std::int32_t>(v) + 1);
      entry.kind = lists_.values[v] != nullptr ? rpCrosstabRootType(lists_.values[v]->opcode) : ColumnType::Char;
      entry.items.resize(F);
      std::u16string joined;
      for (std::size_t k = 0; k < F; ++k) {
        entry.items[k].text = texts[k];
        entry.items[k].field = static_cast<std::int16_t>(k);
        if (F >= 3) {
          joined += texts[k];
          entry.items[k].joined = joined;
        }
      }
      if (textForm) entry.slots.assign(static_cast<std::size_t>(build_.resultRows), std::monostate{});
    }
  }

  std::int32_t GroupRows(std::int32_t count, std::size_t level) {
    const auto R = lists_.rows.size();
    const auto V = static_cast<std::int32_t>(lists_.values.size());
    const std::int32_t begin = build_.start;
    const std::int32_t end = begin + count;
    const Ranks& keys = rowKeys_[level];
    Sort(begin, count, keys);
    std::int32_t added = 0;
    std::int32_t runStart = begin;
    for (std::int32_t i = begin; i < end; ++i) {
      const std::int32_t row = rows_[static_cast<std::size_t>(i)];
      if (i + 1 < end && Same(keys, row, rows_[static_cast<std::size_t>(i) + 1])) continue;
      if (level + 1 == R) {
        EvaluateAggregates(runStart, i + 1);
        const std::int32_t firstEntry = (build_.currentSpan - 1) * V + build_.firstValueEntry;
        const std::optional<std::int32_t> existing = FindOrAddRow(row);
        if (existing) {
          StoreValues(row, firstEntry, *existing);
        } else {
          ++added;
          AddEmptyRow();
          StoreValues(row, firstEntry, build_.resultRows - 1);
        }
      } else {
        build_.start = runStart;
        const std::int32_t n = GroupRows(i + 1 - runStart, level + 1);
        RepeatRowValue(row, n, level);
        added += n;
      }
      runStart = i + 1;
    }
    return added;
  }

  void EvaluateAggregates(std::int32_t first, std::int32_t end) {
    const RPAggregateList* list = instance_.objectAggregates.get();
    if (list == nullptr || build_.aggregateEnd <= build_.aggregateFirst) return;
    if (!reads_) reads_ = std::make_unique<SourceReads>(primary_);
    SortedRows sorted(primary_, rows_, *reads_);
    RPEvalContext rows = primary_;
    rows.rows = &sorted;
    rows.aggregates = nullptr;
    rpInstanceAggregates(instance_).EvaluateObjectSlice(rows, build_.aggregateFirst, build_.aggregateEnd, first, end);
  }

  // The result row of the row-field values at `row`; nothing after making a new row, whose last row field it
  // fills.
  std::optional<std::int32_t> FindOrAddRow(std::int32_t row) {
    At(row);
    std::vector<std::int32_t> key;
    key.reserve(rowKeys_.size());
    for (const Ranks& field : rowKeys_) key.push_back(field.rank[static_cast<std::size_t>(row)]);
    const auto [at, inserted] = build_.rowKeys.emplace(std::move(key), build_.resultRows);
    if (!inserted) return at->second;
    ++build_.resultRows;
    const std::size_t last = lists_.rows.size() - 1;
    if (last < static_cast<std::size_t>(build_.firstValueEntry)) {
      build_.entries[last].slots.push_back(Cell(lists_.rows[last]));
    }
    return std::nullopt;
  }

  // One empty slot in every value entry of every column group.
  void AddEmptyRow() {
    for (std::size_t e = static_cast<std::size_t>(build_.firstValueEntry); e < build_.entries.size(); ++e) {
      build_.entries[e].slots.emplace_back();
    }
  }

  void StoreValues(std::int32_t row, std::int32_t firstEntry, std::int32_t resultRow) {
    At(row);
    for (std::size_t v = 0; v < lists_.values.size(); ++v) {
      const std::size_t e = static_cast<std::size_t>(firstEntry) + v;
      if (e >= build_.entries.size()) return;
      std::vector<RPItemValue>& slots = build_.entries[e].slots;
      if (static_cast<std::size_t>(resultRow) >= slots.size()) slots.resize(static_cast<std::size_t>(resultRow) + 1);
      slots[static_cast<std::size_t>(resultRow)] = Cell(lists_.values[v]);
    }
  }

  void RepeatRowValue(std::int32_t row, std::int32_t count, std::size_t level) {
    if (level >= static_cast<std::size_t>(build_.firstValueEntry) || count <= 0) return;
    At(row);
    const RPItemValue value = Cell(lists_.rows[level]);
    std::vector<RPItemValue>& slots = build_.entries[level].slots;
    slots.insert(slots.end(), static_cast<std::size_t>(count), value);
  }

  RPRecordpane& presentation_;
  RPInstance& instance_;
  RPCrosstabBuild& build_;
  std::vector<std::int32_t>& rows_;
  RPCrosstabLists lists_;
  bool typed_;
  RPEvalContext primary_;
  std::vector<Ranks> columnKeys_, rowKeys_;
  std::unique_ptr<SourceReads> reads_;  // made at the first aggregate, after the last progress event
};

const RPAttrValue* Element(const AttrRef& list, std::size_t index) {
  if (!list || index >= list->children.size()) return nullptr;
  return dynamic_cast<const RPAttrValue*>(list->children[index].get());
}

std::vector<const RPAttrValue*> Elements(const AttrRef& list) {
  std::vector<const RPAttrValue*> out;
  if (!list || list->opcode != op::kExpressionList) return out;
  for (std::size_t i = 0; i < list->children.size(); ++i) out.push_back(Element(list, i));
  return out;
}

}  // namespace

RPCrosstabLists rpCrosstabListsOf(const RPCrosstabBuild& build) {
  RPCrosstabLists lists;
  if (build.crosstab == nullptr || build.crosstab->kind != ObjectKind::Crosstab) return lists;
  const auto& part = build.crosstab->KindPart<RPCrosstabPart>();
  lists.columns = Elements(part.columns);
  lists.rows = Elements(part.rows);
  lists.values = Elements(part.values);
  return lists;
}

ColumnType rpCrosstabRootType(std::int16_t opcode) {
  switch (opcode) {
    case op::kHolderDateTime:
      return ColumnType::DateTime;
    case op::kHolderTime:
      return ColumnType::Time;
    case op::kHolderNumber:
    case op::kHolderWhole:
      return ColumnType::Number;
    case op::kHolderDate:
      return ColumnType::Date;
    case op::kHolderDecimal:
      return ColumnType::Decimal;
    default:
      return ColumnType::Char;
  }
}

ColumnType rpCrosstabFieldType(const RPAttrValue* field) {
  if (IsDateColumnRoot(field)) return ColumnType::Date;
  return field != nullptr ? rpCrosstabRootType(field->opcode) : ColumnType::Char;
}

std::int32_t rpCrosstabAddEntry(RPCrosstabBuild& build) {
  build.entries.emplace_back();
  return build.EntryCount() - 1;
}

void rpCrosstabPivot(RPRecordpane& presentation, RPCrosstabBuild& build, std::vector<std::int32_t>& rows) {
  Pivot(presentation, build, rows).Run();
}

std::int16_t rpCrosstabValueIndex(const RPCrosstabBuild& build, std::int32_t column) {
  const auto V = static_cast<std::int32_t>(rpCrosstabListsOf(build).values.size());
  if (V == 0) return 0;
  const std::int32_t remainder = (column - build.firstValueEntry) % V;
  return static_cast<std::int16_t>(remainder <= 0 ? remainder + V : remainder);
}

}  // namespace rp
