// The crosstab row functions: CROSSTABSUM and its kin aggregate across the columns of one row, the columns that
// carry a crosstab value number (and, in the long forms, a header value at a level). Which column carries what is
// the presentation's answer; the functions read only that answer and the row's items.

#include <limits>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/table_record.h"
#include "engine/expr/evaluator.h"
#include "engine/expr/opcode.h"

namespace rp {

namespace {

using runtime::Decimal;

// The five ways to combine the items of a row. rpEvalCrosstabNumber handles all of them;
// rpEvalCrosstabDecimal meets only four, because no DEC opcode maps to Count.
enum class Combine : std::uint8_t { Sum, Average, Count, Minimum, Maximum };

// What an opcode asks for, split into three independent choices. The combination drives the
// evaluators, while `longForm` and `decimalOnly` decide in ForEachTakenItem which columns are
// read: the long form matches a column by its value text as well, the short form by its crosstab
// value number alone.
struct CrosstabFunction {
  Combine combine;
  bool longForm;
  bool decimalOnly;  // the DEC forms take decimal columns only and answer a decimal
};

// The single table from opcode to behaviour. An opcode that is not listed gives nothing, which
// both evaluators turn into a null result, so a new function has to be entered here before
// anything else sees it.
std::optional<CrosstabFunction> FunctionOf(std::int16_t opcode) {
  switch (opcode) {
    case op::kCrosstabSum:
      return CrosstabFunction{Combine::Sum, false, false};
    case op::kCrosstabAvg:
      return CrosstabFunction{Combine::Average, false, false};
    case op::kCrosstabCount:
      return CrosstabFunction{Combine::Count, false, false};
    case op::kCrosstabMin:
      return CrosstabFunction{Combine::Minimum, false, false};
    case op::kCrosstabMax:
      return CrosstabFunction{Combine::Maximum, false, false};
    case op::kCrosstabSumLong:
      return CrosstabFunction{Combine::Sum, true, false};
    case op::kCrosstabAvgLong:
      return CrosstabFunction{Combine::Average, true, false};
    case op::kCrosstabCountLong:
      return CrosstabFunction{Combine::Count, true, false};
    case op::kCrosstabMinLong:
      return CrosstabFunction{Combine::Minimum, true, false};
    case op::kCrosstabMaxLong:
      return CrosstabFunction{Combine::Maximum, true, false};
    case op::kCrosstabSumDec:
      return CrosstabFunction{Combine::Sum, false, true};
    case op::kCrosstabAvgDec:
      return CrosstabFunction{Combine::Average, false, true};
    case op::kCrosstabMinDec:
      return CrosstabFunction{Combine::Minimum, false, true};
    case op::kCrosstabMaxDec:
      return CrosstabFunction{Combine::Maximum, false, true};
    case op::kCrosstabSumDecLong:
      return CrosstabFunction{Combine::Sum, true, true};
    case op::kCrosstabAvgDecLong:
      return CrosstabFunction{Combine::Average, true, true};
    case op::kCrosstabMinDecLong:
      return CrosstabFunction{Combine::Minimum, true, true};
    case op::kCrosstabMaxDecLong:
      return CrosstabFunction{Combine::Maximum, true, true};
    default:
      return std::nullopt;
  }
}

// Filters by the column's declared type before the presentation is asked about it. Text and date
// columns are passed over even when they carry the crosstab value, so Count counts numeric columns
// only.
bool TakesType(ColumnType type, bool decimalOnly) {
  if (decimalOnly) return type == ColumnType::Decimal;
  return type == ColumnType::Number || type == ColumnType::Decimal || type == ColumnType::Real ||
         type == ColumnType::Long || type == ColumnType::ULong;
}

// The presentation whose crosstab answers which column carries what: that of the instance whose rows the table
// shows, else the context's own.
const RPRecordpane* AskedPresentation(const RPEvalContext& context) {
  // With a share master the rows belong to another instance, so its presentation is asked, not
  // that of the context.
  if (context.table != nullptr && context.table->shareMaster != nullptr) {
    return context.table->shareMaster->presentation.get();
  }
  return context.instance != nullptr ? context.instance->presentation.get() : nullptr;
}

// Brings every numeric item type to double. A decimal with its null flag and an item that holds no
// number both become kNullNumber, which the caller must test before adding.
double NumberOf(const RPEvalItem& item) {
  if (const auto* d = std::get_if<double>(&item)) return *d;
  if (const auto* m = std::get_if<Decimal>(&item)) return m->IsNull() ? kNullNumber : runtime::shDecToDouble(*m);
  if (const auto* f = std::get_if<float>(&item)) return static_cast<double>(*f);
  if (const auto* l = std::get_if<std::int32_t>(&item)) return static_cast<double>(*l);
  if (const auto* u = std::get_if<std::uint32_t>(&item)) return static_cast<double>(*u);
  return kNullNumber;
}

// Calls `take` with the item of every column of the row that the function takes; false when the row lies outside
// the rows.
template <class Take>
bool ForEachTakenItem(const RPExprNode& node, const CrosstabFunction& function, const RPEvalContext& context,
                      Take take) {
  // The offset shifts the read relative to the current row: at row 4 with an offset of -1 the
  // items come from row 3. The range check has to follow the shift.
  const std::int32_t row = context.row + node.rowOffset;
  if (rpEvalRowOutOfRange(context, row)) return false;
  // Without a presentation or table no column can be taken, but the row still counts as valid. Sum
  // and Count then answer 0, while the others answer null.
  const RPRecordpane* presentation = AskedPresentation(context);
  if (presentation == nullptr || context.table == nullptr) return true;
  // Columns are visited from index 1; index 0 is never offered to the function.
  for (int column = 1; column < context.table->ColumnCount(); ++column) {
    if (!TakesType(context.table->columns[static_cast<std::size_t>(column)].type, function.decimalOnly)) continue;
    const bool carries = function.longForm
                             ? presentation->MatchColumnValueText(column, node.column, node.original, node.text)
                             : presentation->IsCrosstabColumnKind(column, node.column);
    if (!carries) continue;
    RPEvalItem item;
    // A failed read and a null item are skipped here, so `take` never sees an empty item and Count
    // counts only columns that hold something.
    if (!rpEvalReadItem(context, column, row, false, item) || std::holds_alternative<std::monostate>(item)) continue;
    take(item);
  }
  return true;
}

}  // namespace

// Asks the same table as the evaluators, so the test and the evaluation agree on which opcodes
// belong here.
bool rpIsCrosstabRowFunction(int opcode) {
  return FunctionOf(static_cast<std::int16_t>(opcode)).has_value();
}

// The numeric answer of a crosstab function, with kNullNumber for null. For items 10, null and 20
// the Sum is 30, the Count 2 and the Average 15, since the null item enters neither the sum nor
// the divisor.
double rpEvalCrosstabNumber(const RPExprNode& node, const RPEvalContext& context) {
  const std::optional<CrosstabFunction> function = FunctionOf(node.opcode);
  if (!function) return kNullNumber;
  // The DEC forms are computed in decimal throughout and converted once at the end, so that no
  // binary rounding builds up while summing.
  if (function->decimalOnly) {
    const Decimal value = rpEvalCrosstabDecimal(node, context);
    return value.IsNull() ? kNullNumber : runtime::shDecToDouble(value);
  }
  double sum = 0.0;
  std::int32_t count = 0;
  // Each search starts at the far end of the range, which relies on kNullNumber lying above
  // ordinary values. A Minimum that met no item therefore already holds null; a Maximum holds
  // -kNullNumber and is translated below.
  double extreme = function->combine == Combine::Minimum ? kNullNumber : -kNullNumber;
  const bool inRows = ForEachTakenItem(node, *function, context, [&](const RPEvalItem& item) {
    // Counting needs no numeric value, so the item is not converted.
    if (function->combine == Combine::Count) {
      ++count;
      return;
    }
    const double value = NumberOf(item);
    // A decimal item with its null flag adds nothing, as a null item does.
    if (value == kNullNumber) return;
    sum += value;
    ++count;
    if (function->combine == Combine::Minimum && value < extreme) extreme = value;
    if (function->combine == Combine::Maximum && value > extreme) extreme = value;
  });
  // A row outside the rows gives null for every function, including Sum and Count, which give 0
  // for a valid row without items.
  if (!inRows) return kNullNumber;
  switch (function->combine) {
    case Combine::Sum:
      return sum;
    case Combine::Average:
      return count == 0 ? kNullNumber : sum / count;
    case Combine::Count:
      return static_cast<double>(count);
    case Combine::Minimum:
      return extreme;
    case Combine::Maximum:
      return extreme == -kNullNumber ? kNullNumber : extreme;
  }
  return kNullNumber;
}

// The decimal answer, for the DEC forms only; any other opcode gives a null decimal. Sum starts at
// zero and so answers 0 for a row without items, whereas Average, Minimum and Maximum answer null
// there.
Decimal rpEvalCrosstabDecimal(const RPExprNode& node, const RPEvalContext& context) {
  const std::optional<CrosstabFunction> function = FunctionOf(node.opcode);
  if (!function || !function->decimalOnly) return Decimal::Null();
  Decimal sum;
  runtime::shDecSetZero(sum, 0);
  std::int16_t count = 0;
  Decimal extreme = Decimal::Null();
  const bool inRows = ForEachTakenItem(node, *function, context, [&](const RPEvalItem& item) {
    const auto* value = std::get_if<Decimal>(&item);
    if (value == nullptr || value->IsNull()) return;
    // The sum goes into a separate value first, so the addition does not write over its own
    // operand.
    Decimal next;
    runtime::shDecAdd(next, sum, *value);
    sum = next;
    if (count < std::numeric_limits<std::int16_t>::max()) ++count;
    // The first item is taken because `extreme` is still null; later ones must beat it. For a
    // Minimum over 5, 3 and 8, 5 is taken, 3 replaces it and 8 is left out.
    if (extreme.IsNull() || (function->combine == Combine::Minimum && runtime::shDecCompare(extreme, *value) > 0) ||
        (function->combine == Combine::Maximum && runtime::shDecCompare(extreme, *value) < 0)) {
      extreme = *value;
    }
  });
  if (!inRows) return Decimal::Null();
  switch (function->combine) {
    case Combine::Sum:
      return sum;
    case Combine::Average: {
      // Tested before the division, as a row without items would otherwise divide by zero.
      if (count == 0) return Decimal::Null();
      Decimal divisor, average;
      runtime::shDecFromShort(divisor, count);
      runtime::shDecDiv(average, sum, divisor);
      return average;
    }
    case Combine::Minimum:
    case Combine::Maximum:
      return extreme;
    case Combine::Count:
      break;
  }
  return Decimal::Null();
}

}  // namespace rp
