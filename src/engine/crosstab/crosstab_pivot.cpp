// The crosstab pivot: column groups, result rows and cells of a crosstab build.

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/crosstab/crosstab_build.h"
#include "engine/crosstab/crosstab_texts.h"
#include "engine/data/data_buffer.h"
#include "engine/data/row.h"
#include "engine/data/table_record.h"
#include "engine/expr/aggregate_cache.h"
#include "engine/expr/aggregate_list.h"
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

// The distinct values of one field of a one-pass pivot, each with a number from 0; equal values (texts by their
// units, numbers by value, every null) share one. A text is found first by its block: the rows share the block of
// equal texts, and a block that is held cannot be freed and its address taken by another text.
class FieldValues {
 public:
  explicit FieldValues(bool number) : number_(number) {}

  // The number of the value read at a row; nothing for a number that no order places (not a number).
  std::optional<std::int32_t> OfNumber(double value) {
    if (value == kNullNumber) return Null();
    if (std::isnan(value)) return std::nullopt;
    const auto [at, made] = numbers_.try_emplace(value == 0.0 ? 0.0 : value, Count());
    if (made) values_.emplace_back(value);
    return at->second;
  }
  std::int32_t OfText(const TextRef& value) {
    if (value.IsNull()) return Null();
    if (!byBlock_) return ByText(value);
    const auto [byBlock, newBlock] = blocks_.try_emplace(value.CStr(), -1);
    if (!newBlock) return byBlock->second;
    const std::int32_t id = ByText(value);
    byBlock->second = id;
    held_.push_back(value);
    // Rows whose equal texts do not share their blocks are looked up by their texts alone.
    if (blocks_.size() > 4 * texts_.size() + 4096) {
      byBlock_ = false;
      blocks_ = {};
      held_ = {};
    }
    return id;
  }

  bool Number() const { return number_; }
  std::int32_t Count() const { return static_cast<std::int32_t>(values_.size()); }
  const RPEvalItem& Value(std::int32_t id) const { return values_[static_cast<std::size_t>(id)]; }

 private:
  std::int32_t ByText(const TextRef& value) {
    const auto [byText, newText] = texts_.try_emplace(value.View(), Count());
    if (newText) values_.emplace_back(value);
    return byText->second;
  }
  std::int32_t Null() {
    if (null_ < 0) {
      null_ = Count();
      values_.emplace_back(std::monostate{});
    }
    return null_;
  }

  bool number_;
  std::int32_t null_ = -1;
  std::vector<RPEvalItem> values_;  // by number: the first value read (a held text)
  std::unordered_map<double, std::int32_t> numbers_;
  std::unordered_map<std::u16string_view, std::int32_t> texts_;  // views of the texts in values_
  bool byBlock_ = true;
  std::unordered_map<const char16_t*, std::int32_t> blocks_;
  std::vector<TextRef> held_;  // every block in blocks_
};

// The combinations of the fields of one side (column fields or row fields) of a one-pass pivot, as a tree: a node
// at level k is a combination of the values of fields 0 .. k, its parent that of fields 0 .. k - 1.
struct ValueTree {
  struct Node {
    std::int32_t parent = -1;
    std::int32_t value = 0;  // the number of field `level`'s value
    std::int32_t level = 0;
    std::int32_t last = 0;               // the place (in the row array) of its last row
    std::int32_t rows = 0;               // how many rows it has
    std::int32_t ordinal = 0;            // its place among the nodes of its level in key order
    std::vector<std::int32_t> children;  // in key order, once Order has run
  };

  // The node of the combination `values` (one number per field), made when new; every node on the way counts
  // the row at `place` as its last.
  std::int32_t Add(const std::vector<std::int32_t>& values, std::int32_t place) {
    std::int32_t node = -1;
    for (std::size_t k = 0; k < values.size(); ++k) {
      const std::int32_t value = values[k];
      std::int32_t child = -1;
      if (k == 0) {
        if (static_cast<std::size_t>(value) >= firsts.size()) firsts.resize(static_cast<std::size_t>(value) + 1, -1);
        child = firsts[static_cast<std::size_t>(value)];
      } else {
        const std::uint64_t key = (static_cast<std::uint64_t>(node) << 32) | static_cast<std::uint32_t>(value);
        const auto found = deeper.find(key);
        if (found != deeper.end()) child = found->second;
      }
      if (child < 0) {
        child = static_cast<std::int32_t>(nodes.size());
        nodes.push_back(Node{node, value, static_cast<std::int32_t>(k)});
        if (k == 0) {
          firsts[static_cast<std::size_t>(value)] = child;
          roots.push_back(child);
        } else {
          deeper.emplace((static_cast<std::uint64_t>(node) << 32) | static_cast<std::uint32_t>(value), child);
          nodes[static_cast<std::size_t>(node)].children.push_back(child);
        }
      }
      Node& made = nodes[static_cast<std::size_t>(child)];
      made.last = place;
      ++made.rows;
      node = child;
    }
    return node;
  }

  // Puts the children of every node, and the roots, in key order: by field, nulls first, texts by code point,
  // numbers by value; numbers each node's place among its level's nodes in that order.
  void Order(const std::vector<FieldValues>& fields, const std::vector<ColumnType>& types) {
    std::vector<std::vector<std::int32_t>> rank(fields.size());
    for (std::size_t f = 0; f < fields.size(); ++f) {
      std::vector<std::int32_t> ids(static_cast<std::size_t>(fields[f].Count()));
      for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<std::int32_t>(i);
      std::sort(ids.begin(), ids.end(), [&](std::int32_t a, std::int32_t b) {
        return CompareKeys(fields[f].Value(a), fields[f].Value(b), types[f]) < 0;
      });
      rank[f].resize(ids.size());
      for (std::size_t i = 0; i < ids.size(); ++i)
        rank[f][static_cast<std::size_t>(ids[i])] = static_cast<std::int32_t>(i);
    }
    const auto byKey = [&](std::int32_t a, std::int32_t b) {
      const Node& x = nodes[static_cast<std::size_t>(a)];
      const Node& y = nodes[static_cast<std::size_t>(b)];
      const std::vector<std::int32_t>& ranks = rank[static_cast<std::size_t>(x.level)];
      return ranks[static_cast<std::size_t>(x.value)] < ranks[static_cast<std::size_t>(y.value)];
    };
    std::sort(roots.begin(), roots.end(), byKey);
    for (Node& node : nodes) std::sort(node.children.begin(), node.children.end(), byKey);
    std::vector<std::int32_t> next(fields.size(), 0);
    std::vector<std::int32_t> pending(roots.rbegin(), roots.rend());
    while (!pending.empty()) {
      const std::int32_t at = pending.back();
      pending.pop_back();
      Node& node = nodes[static_cast<std::size_t>(at)];
      node.ordinal = next[static_cast<std::size_t>(node.level)]++;
      pending.insert(pending.end(), node.children.rbegin(), node.children.rend());
    }
  }

  // The node of `node`'s combination at `level` (its own level or an outer one).
  std::int32_t Ancestor(std::int32_t node, std::int32_t level) const {
    while (nodes[static_cast<std::size_t>(node)].level > level) node = nodes[static_cast<std::size_t>(node)].parent;
    return node;
  }

  std::vector<Node> nodes;
  std::vector<std::int32_t> roots;
  std::vector<std::int32_t> firsts;                        // the level-0 node of each value of field 0 (-1: none)
  std::unordered_map<std::uint64_t, std::int32_t> deeper;  // the child of (node, value) below level 0
};

// What a one-pass pivot keeps of an aggregate over one cell's rows.
struct Accumulated {
  double sum = 0;
  std::int64_t count = 0;
  double best = kNullNumber;  // the largest or the smallest so far (maximum, minimum)
};

// The aggregate results of a one-pass pivot: the crosstab's aggregates over the rows of the cell in hand; every
// other aggregate comes from the instance's caches.
class CellResults final : public RPAggregateCells {
 public:
  CellResults(RPInstance& instance, std::size_t first, std::size_t end)
      : instance_(instance), first_(first), end_(end) {}
  void Set(const std::vector<RPAggregateCell>& cells) { cells_ = &cells; }
  const RPAggregateCell* Cell(const RPExprNode& reference, std::int32_t row) const override {
    RPAggregateCache& cache = rpInstanceAggregates(instance_);
    const auto index = static_cast<std::size_t>(reference.aggregateIndex);
    if (reference.rangeCode != -3 || reference.aggregateIndex < 0 || index < first_ || index >= end_ ||
        cells_ == nullptr) {
      return cache.Cell(reference, row);
    }
    // A read of the instance's caches brings them up to date first, whatever it reads.
    if (cache.Pending()) cache.RecomputeNow();
    return &(*cells_)[index - first_];
  }

 private:
  RPInstance& instance_;
  std::size_t first_, end_;
  const std::vector<RPAggregateCell>* cells_ = nullptr;
};

// A cell of a one-pass pivot: a column group and a result row that some rows share.
struct OnePassCell {
  std::int32_t group;  // its innermost column group, a node of the column fields' tree
  std::int32_t row;    // its combination of row-field values, a leaf of the row fields' tree
  std::int32_t last;   // the place of its last row in the row array
};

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
    if (RunInOnePass()) return;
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
  // The one-pass pivot. A crosstab whose column and row fields give texts or numbers, and whose aggregates are
  // sums, averages, counts, maxima and minima of a plain number column, is pivoted in one pass over its rows in
  // their order: each row's field values find its column group, its result row and its cell in hash tables, and
  // the cell's aggregates take in the row as it is read. The column groups, result rows and cells are then made
  // in the order, and at the rows, that the grouping sorts would give them, so that the build is the same: the
  // rows of one group or cell keep their order in those sorts, so the last row of each is its last row here.
  // False, with nothing made, for any other crosstab and when a number field gives a value no order places.
  bool RunInOnePass() {
    if (build_.mode != CrosstabBuildMode::Full || !typed_ || lists_.rows.empty()) return false;
    if (!KeyedByValue(lists_.columns) || !KeyedByValue(lists_.rows)) return false;
    std::vector<std::pair<std::int16_t, const RPExprNode*>> aggregates;  // each one's opcode and column read
    if (!Accumulable(aggregates)) return false;
    const std::size_t A = aggregates.size();

    std::vector<FieldValues> columnValues, rowValues;
    for (const RPAttrValue* field : lists_.columns) columnValues.emplace_back(field->opcode != op::kHolderString);
    for (const RPAttrValue* field : lists_.rows) rowValues.emplace_back(field->opcode != op::kHolderString);
    ValueTree columnTree, rowTree;
    std::vector<OnePassCell> cells;
    std::vector<Accumulated> taken;  // A per cell
    std::unordered_map<std::uint64_t, std::int32_t> cellOf;
    std::vector<std::int32_t> columnKey(lists_.columns.size()), rowKey(lists_.rows.size());
    constexpr auto kOutOfAggregates = static_cast<std::uint16_t>(RowStatus::Deleted);
    for (std::size_t place = 0; place < rows_.size(); ++place) {
      const std::int32_t row = rows_[place];
      if (!ReadKeys(lists_.columns, columnValues, row, columnKey) || !ReadKeys(lists_.rows, rowValues, row, rowKey)) {
        return false;
      }
      const auto at = static_cast<std::int32_t>(place);
      const std::int32_t group = columnTree.Add(columnKey, at);
      const std::int32_t combination = rowTree.Add(rowKey, at);
      const std::uint64_t key = (static_cast<std::uint64_t>(group) << 32) | static_cast<std::uint32_t>(combination);
      const auto [found, made] = cellOf.try_emplace(key, static_cast<std::int32_t>(cells.size()));
      if (made) {
        cells.push_back(OnePassCell{group, combination, at});
        taken.resize(taken.size() + A);
      }
      cells[static_cast<std::size_t>(found->second)].last = at;
      if (A == 0 || (rpEvalRowStatus(primary_, row) & kOutOfAggregates) != 0) continue;
      Accumulated* sums = &taken[static_cast<std::size_t>(found->second) * A];
      for (std::size_t a = 0; a < A; ++a) {
        const double value = rpEvalNumber(aggregates[a].second, primary_);
        if (value == kNullNumber) continue;
        Accumulated& sum = sums[a];
        if (aggregates[a].first == op::kMax) {
          if (sum.count == 0 || value > sum.best) sum.best = value;
        } else if (aggregates[a].first == op::kMin) {
          if (sum.count == 0 || value < sum.best) sum.best = value;
        } else {
          sum.sum += value;
        }
        ++sum.count;
      }
    }
    cellOf = {};

    std::vector<ColumnType> columnTypes, rowTypes;
    for (const RPAttrValue* field : lists_.columns) columnTypes.push_back(KeyType(field));
    for (const RPAttrValue* field : lists_.rows) rowTypes.push_back(KeyType(field));
    columnTree.Order(columnValues, columnTypes);
    rowTree.Order(rowValues, rowTypes);

    presentation_.NotifyProgress(kColumnsProgress);
    std::vector<std::int32_t> spanGroups;  // the innermost column group of each span
    GroupColumnNodes(columnTree, columnTree.roots, 0, spanGroups);
    const auto V = static_cast<std::int32_t>(lists_.values.size());
    for (std::int32_t e = build_.firstValueEntry; e < build_.EntryCount(); e += V) {
      build_.columnKeys[rpCrosstabHeaderValues(build_, build_.entries[static_cast<std::size_t>(e)])].push_back(e);
    }
    build_.start = 0;

    // The cells of each column group, in the key order of their result rows.
    std::vector<std::vector<std::int32_t>> cellsOf(columnTree.nodes.size());
    for (std::size_t c = 0; c < cells.size(); ++c) {
      cellsOf[static_cast<std::size_t>(cells[c].group)].push_back(static_cast<std::int32_t>(c));
    }
    presentation_.NotifyProgress(kRowsProgress);
    CellResults results(instance_, build_.aggregateFirst, build_.aggregateFirst + A);
    std::vector<RPAggregateCell> held(A);
    results.Set(held);
    const auto take = [&](std::int32_t c) {
      const Accumulated* sums = &taken[static_cast<std::size_t>(c) * A];
      for (std::size_t a = 0; a < A; ++a) {
        RPAggregateCell& out = held[a];
        out = RPAggregateCell{};
        const Accumulated& sum = sums[a];
        switch (aggregates[a].first) {
          case op::kSum:
            out.number = sum.sum;
            break;
          case op::kAvg:
            if (sum.count > 0) out.number = sum.sum / static_cast<double>(sum.count);
            break;
          case op::kCount:
            out.number = static_cast<double>(sum.count);
            break;
          default:  // the largest or the smallest; none without a value
            if (sum.count > 0) out.number = sum.best;
            break;
        }
      }
    };
    const auto R = lists_.rows.size();
    // The rows of one span at `level`, as GroupRows makes them: `span` [begin, end) are the span's cells whose
    // row-field values agree up to the level.
    const auto groupRows = [&](const auto& self, const std::vector<std::int32_t>& span, std::size_t begin,
                               std::size_t end, std::size_t level, std::int32_t firstEntry) -> std::int32_t {
      const auto cellAt = [&](std::size_t i) -> const OnePassCell& { return cells[static_cast<std::size_t>(span[i])]; };
      std::int32_t added = 0;
      std::size_t runStart = begin;
      std::int32_t last = -1;
      for (std::size_t i = begin; i < end; ++i) {
        last = std::max(last, cellAt(i).last);
        const auto level32 = static_cast<std::int32_t>(level);
        if (i + 1 < end && rowTree.Ancestor(cellAt(i + 1).row, level32) == rowTree.Ancestor(cellAt(i).row, level32)) {
          continue;
        }
        const std::int32_t row = rows_[static_cast<std::size_t>(last)];
        if (level + 1 == R) {
          take(span[i]);
          added += StoreRowValues(row, firstEntry, FindOrAddRow(row, {cellAt(i).row}));
        } else {
          const std::int32_t n = self(self, span, runStart, i + 1, level + 1, firstEntry);
          RepeatRowValue(row, n, level);
          added += n;
        }
        runStart = i + 1;
        last = -1;
      }
      return added;
    };
    primary_.aggregates = &results;
    for (std::size_t s = 0; s < spanGroups.size(); ++s) {
      build_.currentSpan = static_cast<std::int32_t>(s) + 1;
      std::vector<std::int32_t>& span = cellsOf[static_cast<std::size_t>(spanGroups[s])];
      std::sort(span.begin(), span.end(), [&](std::int32_t a, std::int32_t b) {
        return rowTree.nodes[static_cast<std::size_t>(cells[static_cast<std::size_t>(a)].row)].ordinal <
               rowTree.nodes[static_cast<std::size_t>(cells[static_cast<std::size_t>(b)].row)].ordinal;
      });
      groupRows(groupRows, span, 0, span.size(), 0, static_cast<std::int32_t>(s) * V + build_.firstValueEntry);
    }
    primary_.aggregates = nullptr;
    build_.spans.clear();
    return true;
  }

  // Fields whose keys the grouping tells apart by value: texts and numbers.
  static bool KeyedByValue(const std::vector<const RPAttrValue*>& fields) {
    return std::all_of(fields.begin(), fields.end(), [](const RPAttrValue* field) {
      return field != nullptr && (field->opcode == op::kHolderString || field->opcode == op::kHolderNumber ||
                                  field->opcode == op::kHolderWhole);
    });
  }

  // The crosstab's aggregates when each is a sum, average, count, maximum or minimum of a number column read at
  // the row itself, with no distinct clause: their opcodes and column reads in list order. False otherwise.
  bool Accumulable(std::vector<std::pair<std::int16_t, const RPExprNode*>>& aggregates) const {
    const RPAggregateList* list = instance_.objectAggregates.get();
    if (list == nullptr || build_.aggregateEnd <= build_.aggregateFirst) return true;
    const std::size_t end = std::min(build_.aggregateEnd, list->aggregates.size());
    for (std::size_t i = build_.aggregateFirst; i < end; ++i) {
      const RPExprNode* aggregate = list->aggregates[i].get();
      if (aggregate == nullptr || aggregate->distinct != nullptr || aggregate->children.empty()) return false;
      const std::int16_t opcode = aggregate->opcode;
      if (opcode != op::kSum && opcode != op::kAvg && opcode != op::kCount && opcode != op::kMax &&
          opcode != op::kMin) {
        return false;
      }
      const RPExprNode* argument = aggregate->children[0].get();
      if (argument == nullptr || argument->opcode != op::kColumnNumber || argument->original != 0 ||
          argument->rowOffset != 0 || !argument->children.empty()) {
        return false;
      }
      aggregates.emplace_back(opcode, argument);
    }
    return true;
  }

  // Each field's value at `row` as the number of its value among the field's values read so far.
  bool ReadKeys(const std::vector<const RPAttrValue*>& fields, std::vector<FieldValues>& values, std::int32_t row,
                std::vector<std::int32_t>& key) {
    At(row);
    for (std::size_t f = 0; f < fields.size(); ++f) {
      if (values[f].Number()) {
        const std::optional<std::int32_t> id = values[f].OfNumber(rpEvalNumber(fields[f], primary_));
        if (!id) return false;
        key[f] = *id;
      } else {
        key[f] = values[f].OfText(rpEvalString(fields[f], primary_));
      }
    }
    return true;
  }

  // The column groups at `level`, as GroupColumns makes them: `groups` are the groups of one outer group (every
  // group at level 0), in key order.
  void GroupColumnNodes(const ValueTree& tree, const std::vector<std::int32_t>& groups, std::size_t level,
                        std::vector<std::int32_t>& spanGroups) {
    const auto F = static_cast<std::int32_t>(lists_.columns.size());
    const auto V = static_cast<std::int32_t>(lists_.values.size());
    const bool innermost = static_cast<std::int32_t>(level) == F - 1;
    for (std::size_t i = 0; i < groups.size(); ++i) {
      // A group left out for the capacity is always reported, the last one too.
      if (Full(F, V)) {
        build_.overflow = true;
        return;
      }
      const ValueTree::Node& group = tree.nodes[static_cast<std::size_t>(groups[i])];
      const std::int32_t last = rows_[static_cast<std::size_t>(group.last)];
      if (innermost) {
        build_.spans.push_back(group.rows);
        spanGroups.push_back(groups[i]);
        AddValueEntries(last);
        continue;
      }
      GroupColumnNodes(tree, group.children, level + 1, spanGroups);
      if (i + 1 < groups.size()) {
        if (!build_.entries.empty()) ++build_.entries.back().groupEnds;
        build_.headerIncrementTotal += build_.headerIncrement;
        continue;
      }
      EndLastOuterGroup(last);
    }
  }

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
    EndLastOuterGroup(last);
  }

  // After the last group of an outer column field: the last entry made counts one more group end, and its header
  // item of that count takes the field's text at `last`, the group's last row.
  void EndLastOuterGroup(std::int32_t last) {
    const auto F = static_cast<std::int32_t>(lists_.columns.size());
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
        added += StoreRowValues(row, firstEntry, FindOrAddRow(row));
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
    std::vector<std::int32_t> key;
    key.reserve(rowKeys_.size());
    for (const Ranks& field : rowKeys_) key.push_back(field.rank[static_cast<std::size_t>(row)]);
    return FindOrAddRow(row, std::move(key));
  }
  // The same for a row whose row-field values are told apart by `key`.
  std::optional<std::int32_t> FindOrAddRow(std::int32_t row, std::vector<std::int32_t> key) {
    At(row);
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

  // Stores the values at `row` into result row `existing`, or into a new result row (every value entry given an
  // empty slot for it) when there is none; 1 for a new row, else 0.
  std::int32_t StoreRowValues(std::int32_t row, std::int32_t firstEntry, std::optional<std::int32_t> existing) {
    if (existing) {
      StoreValues(row, firstEntry, *existing);
      return 0;
    }
    AddEmptyRow();
    StoreValues(row, firstEntry, build_.resultRows - 1);
    return 1;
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
