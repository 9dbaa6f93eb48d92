#pragma once
// The evaluation context of compiled expressions and the seams through which the evaluators read what lies
// outside the tree: the items of the Primary buffer, the row states, the aggregate result cells and the values of
// the retrieval arguments.
//
// Null conventions: a number is null when it is kNullNumber (the largest finite double); a string when its TextRef
// is null (an empty text is a value); a date-time when both markers are set (no date and no time); a decimal when
// its null flag is set; a truth value has no null (a comparison with a null operand is false). Evaluation reports
// nothing: every failure shows only as a null result.

#include <cstdint>
#include <variant>
#include <vector>

#include "engine/core/text_ref.h"
#include "engine/expr/expr_node.h"
#include "runtime/value/date_time.h"
#include "runtime/value/decimal.h"

namespace rp {

struct RPInstance;
struct RPTableRecord;

inline constexpr double kNullNumber = 1.7976931348623157e308;

// Computed fields that refer to each other (possible through modify) would recurse without end; a chain of named
// computed-field references deeper than this evaluates to null.
inline constexpr int kMaxComputeNesting = 64;

// One stored item as the evaluators read it. The column's type decides the alternative: a text or timestamp is a
// TextRef, a number a double, a date, time or date-time the record, a decimal the record, types 11, 12 and 13 a
// float, a signed and an unsigned 32-bit value.
using RPEvalItem = std::variant<std::monostate, TextRef, double, runtime::DateTime, runtime::Decimal, float,
                                std::int32_t, std::uint32_t>;

// What a prefetch of a row asks the memory for: the row's place in the row array, which needs nothing read first
// and so is asked for well ahead; or its record, which the place points to, asked for once the place has come.
enum class RPRowPrefetch { Place, Record };

// The rows that an evaluation reads, by 0-based Primary index. The Primary buffer is the source; a caller may put
// another source in the context (the sort-key compare evaluates a key as if one row were the buffer's only row).
class RPEvalRows {
 public:
  virtual ~RPEvalRows() = default;
  virtual std::int32_t RowCount() const = 0;
  // The item, or the original value when `original` is set and the row has one saved for the column. False when
  // the item cannot be read (the caller then has null); a null item answers true with a null value.
  virtual bool ReadItem(std::int32_t row, int column, bool original, RPEvalItem& item) const = 0;
  // The row's status word (0x8000 new, 0x4000 modified); 0 outside the rows.
  virtual std::uint16_t RowStatus(std::int32_t row) const = 0;
  // The flag word of the row's view record for the table's view number (0x8000 selected); 0 outside the rows.
  virtual std::uint16_t ViewFlags(std::int32_t row) const = 0;
  // Asks the memory for the row ahead of its reading (rpEvalPrefetchRow); nothing by default.
  virtual void Prefetch(std::int32_t /*row*/, RPRowPrefetch /*what*/) const {}
};

// The values of the retrieval arguments given to the last retrieve, by 0-based index: a scalar or a list.
struct RPArgumentValue {
  std::int16_t type = 1;  // column type code: 1 string, 2 number, 3, 4, 5 date-times, 10 decimal
  bool isList = false;
  std::vector<RPEvalItem> values;  // one for a scalar; a missing element is null
};

// The result cell of an aggregate result reference: the value of its kind for the range that holds a row.
struct RPAggregateCell {
  double number = kNullNumber;
  TextRef text;
  runtime::DateTime dateTime;
  runtime::Decimal decimal = runtime::Decimal::Null();
};

// The result caches of the aggregates, as the recompute drivers fill them.
class RPAggregateCells {
 public:
  virtual ~RPAggregateCells() = default;
  // The cell of the aggregate that a reference (91, 170, 323, 336) names, for the range holding `row`; null when
  // there is none.
  virtual const RPAggregateCell* Cell(const RPExprNode& reference, std::int32_t row) const = 0;
};

struct RPEvalContext {
  RPInstance* instance = nullptr;
  RPTableRecord* table = nullptr;
  std::int32_t row = 0;  // 0-based Primary row; a column reference adds its own offset
  // The rows read; null: the table's Primary buffer.
  const RPEvalRows* rows = nullptr;
  // The retrieval-argument values; null: those of the table's last retrieve, copied on first use into
  // `lastArguments`.
  const std::vector<RPArgumentValue>* arguments = nullptr;
  mutable std::vector<RPArgumentValue> lastArguments;
  // The aggregate results; null: the instance's caches.
  const RPAggregateCells* aggregates = nullptr;
  // Named computed-field references being evaluated; bounded by kMaxComputeNesting.
  mutable int computeDepth = 0;
  // Set when the bound was reached, until the outermost reference returns: fields that name each other are then
  // null at once wherever they are met again, so a loop through several branches costs no more than one pass.
  mutable bool computeOverflow = false;
};

// A context for the instance's current evaluation row.
RPEvalContext rpEvalContextFor(RPInstance& instance);

// The row count of the rows the context reads.
std::int32_t rpEvalRowCount(const RPEvalContext& context);
bool rpEvalRowOutOfRange(const RPEvalContext& context, std::int32_t row);
// Reads an item of the context's rows (the seam to the row buffers). False for a row out of range, a column the
// table does not have or an item that cannot be read: the evaluator's null.
bool rpEvalReadItem(const RPEvalContext& context, int column, std::int32_t row, bool original, RPEvalItem& item);
std::uint16_t rpEvalRowStatus(const RPEvalContext& context, std::int32_t row);
std::uint16_t rpEvalViewFlags(const RPEvalContext& context, std::int32_t row);
// Asks the memory for row `row` of the context's rows, some rows before a walk reads it: rows walked in an order
// of their own (a graph's, sorted by its series and categories) lie apart, and each would otherwise be waited
// for. Nothing for a row out of range.
void rpEvalPrefetchRow(const RPEvalContext& context, std::int32_t row, RPRowPrefetch what);

// One row of a context's rows seen as rows of their own: their row 0 is the outer row `row`.
class RPEvalOneRow final : public RPEvalRows {
 public:
  explicit RPEvalOneRow(const RPEvalContext& outer, std::int32_t row = 0) : outer_(outer), row_(row) {}
  void Set(std::int32_t row) { row_ = row; }
  std::int32_t RowCount() const override { return rpEvalRowOutOfRange(outer_, row_) ? 0 : 1; }
  bool ReadItem(std::int32_t row, int column, bool original, RPEvalItem& item) const override {
    return row == 0 && rpEvalReadItem(outer_, column, row_, original, item);
  }
  std::uint16_t RowStatus(std::int32_t row) const override { return row == 0 ? rpEvalRowStatus(outer_, row_) : 0; }
  std::uint16_t ViewFlags(std::int32_t row) const override { return row == 0 ? rpEvalViewFlags(outer_, row_) : 0; }

 private:
  const RPEvalContext& outer_;
  std::int32_t row_;
};

// Whether string comparisons of the table compare code units (a filter set with the marker " \s").
bool rpEvalCompareBinary(const RPEvalContext& context);

// The retrieval-argument value at a 0-based index; null beyond the count.
const RPArgumentValue* rpEvalArgument(const RPEvalContext& context, int index);

// The aggregate node that an aggregate result reference (91, 170, 323, 336) stands for, from the list of its range
// (-1 table, -2 page, -3 object, 0.. group level); null when there is none.
const RPExprNode* rpEvalReferencedAggregate(const RPEvalContext& context, const RPExprNode& reference);
// The kind of a node, with the kind of its aggregate for an aggregate result reference.
ValueKind rpEvalKindOf(const RPEvalContext& context, const RPExprNode* node);

// The result cell of an aggregate result reference for the context's row; null when there is none.
const RPAggregateCell* rpEvalAggregateCell(const RPEvalContext& context, const RPExprNode& reference);

// The expression of the computed field that a named reference (204 to 207, 301) names; null when none.
const RPExprNode* rpEvalNamedCompute(const RPEvalContext& context, const RPExprNode& reference);

// Counts one level of named computed-field nesting for the life of the guard. Allowed() is false beyond the limit,
// and from then on for every reference until the outermost one returns.
class RPComputeNesting {
 public:
  explicit RPComputeNesting(const RPEvalContext& context) : context_(context) {
    if (++context_.computeDepth > kMaxComputeNesting) context_.computeOverflow = true;
  }
  ~RPComputeNesting() {
    if (--context_.computeDepth == 0) context_.computeOverflow = false;
  }
  RPComputeNesting(const RPComputeNesting&) = delete;
  RPComputeNesting& operator=(const RPComputeNesting&) = delete;
  bool Allowed() const { return !context_.computeOverflow; }

 private:
  const RPEvalContext& context_;
};

// The child at `index`, or null for an absent optional argument.
inline const RPExprNode* rpEvalChild(const RPExprNode& node, std::size_t index) {
  return index < node.children.size() ? node.children[index].get() : nullptr;
}

}  // namespace rp

namespace rp {

// The item of a column reference node: row = context row + the node's row offset, the original when the node
// asks for it. False when it cannot be read.
inline bool rpEvalColumnItem(const RPEvalContext& context, const RPExprNode& node, RPEvalItem& item) {
  return rpEvalReadItem(context, node.column, context.row + node.rowOffset, node.original != 0, item);
}

}  // namespace rp
