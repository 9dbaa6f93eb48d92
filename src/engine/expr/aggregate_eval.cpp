/*
 * Evaluates one aggregate over a half-open range of rows. RowWalk visits the rows and tells which
 * of them count, Evaluate reads the argument as a typed Value, and the switch in rpEvalAggregate
 * folds those values into one that Store writes to the result cell. Median, mode and the ranked
 * aggregates need order, so they go through Collect, which walks and sorts; cumulative sums fill
 * one cell for each row instead of a single value. An empty range gives 0 for sums and counts and
 * null for the other single values.
 */
#include "engine/expr/aggregate_eval.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "engine/expr/evaluator.h"
#include "engine/expr/opcode.h"
#include "engine/expr/opcode_table.h"
#include "runtime/text/text_order.h"

namespace rp {

namespace {

using runtime::DateTime;
using runtime::Decimal;

// Marks a row that aggregates do not count; RowWalk still visits it, since a cumulative sum needs
// a cell for it.
constexpr std::uint16_t kRowOutOfAggregates = 0x2000;

enum class Kind { Number, String, DateTime, Time, Decimal, Other };

Kind KindOf(const RPEvalContext& context, const RPExprNode* node) {
  switch (rpEvalKindOf(context, node)) {
    case ValueKind::Number:
      return Kind::Number;
    case ValueKind::String:
      return Kind::String;
    case ValueKind::DateTime:
      return Kind::DateTime;
    case ValueKind::Time:
      return Kind::Time;
    case ValueKind::Decimal:
      return Kind::Decimal;
    default:
      return Kind::Other;
  }
}

// One typed value; `null` when the evaluator gave its null.
struct Value {
  Kind kind = Kind::Other;
  bool null = true;
  double number = kNullNumber;
  TextRef text;
  DateTime dateTime;
  Decimal decimal = Decimal::Null();
};

Value Evaluate(const RPEvalContext& context, const RPExprNode* node, Kind kind) {
  Value v;
  v.kind = kind;
  switch (kind) {
    case Kind::Number:
      v.number = rpEvalNumber(node, context);
      v.null = v.number == kNullNumber;
      break;
    case Kind::String:
      v.text = rpEvalString(node, context);
      v.null = v.text.IsNull();
      break;
    case Kind::DateTime:
    case Kind::Time:
      v.dateTime = rpEvalDateTime(node, context);
      // A time needs its time part and a date-time its date part; a date without a time is
      // therefore not null.
      v.null = kind == Kind::Time ? !v.dateTime.HasTime() : !v.dateTime.HasDate();
      break;
    case Kind::Decimal:
      v.decimal = rpEvalDecimal(node, context);
      v.null = v.decimal.IsNull();
      break;
    case Kind::Other:
      break;
  }
  return v;
}

auto DateKey(const DateTime& d) {
  // A missing time becomes hour -1, so a bare date sorts just before midnight of the same day.
  return std::make_tuple(d.year, d.month, d.day, d.HasTime() ? d.hour : -1, d.minute, d.second, d.microseconds);
}
auto TimeKey(const DateTime& d) {
  // The date part is left out, so 08:30 on two different days compares equal.
  return std::make_tuple(d.hour, d.minute, d.second, d.microseconds);
}

template <class T>
int Sign(const T& a, const T& b) {
  return a < b ? -1 : b < a ? 1 : 0;
}

// Orders two non-null values of one kind; strings by code units or linguistically.
int CompareValues(const Value& a, const Value& b, bool linguistic) {
  switch (a.kind) {
    case Kind::Number:
      return Sign(a.number, b.number);
    case Kind::String:
      return linguistic ? runtime::CompareLinguistic(a.text.View(), b.text.View())
                        : runtime::CompareBinary(a.text.View(), b.text.View());
    case Kind::DateTime:
      return Sign(DateKey(a.dateTime), DateKey(b.dateTime));
    case Kind::Time:
      return Sign(TimeKey(a.dateTime), TimeKey(b.dateTime));
    case Kind::Decimal:
      return runtime::shDecCompare(a.decimal, b.decimal);
    case Kind::Other:
      return 0;
  }
  return 0;
}

// Nulls first, then the values of the kind.
int CompareWithNulls(const Value& a, const Value& b, bool linguistic) {
  if (a.null || b.null) return Sign(!a.null, !b.null);
  return CompareValues(a, b, linguistic);
}

// A distinct key: the typed values, compared exactly (strings by code units).
struct KeyLess {
  bool operator()(const std::vector<Value>& a, const std::vector<Value>& b) const {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
      // Kinds are settled first, because CompareValues reads the member that a's kind names and
      // needs b to match. Nulls do not reach this point: IsNew gives up on a key that holds one.
      if (a[i].kind != b[i].kind) return a[i].kind < b[i].kind;
      if (const int c = CompareValues(a[i], b[i], false); c != 0) return c < 0;
    }
    return a.size() < b.size();
  }
};

bool IsRanked(std::int16_t opcode) {
  return (opcode >= op::kLarge && opcode <= op::kSmallTime) || opcode == op::kLargeDecimal ||
         opcode == op::kSmallDecimal;
}

// The row walk shared by every evaluator: status, distinct filter, then the visitor with the row's context.
class RowWalk {
 public:
  RowWalk(const RPEvalContext& context, const RPExprNode& aggregate) : context_(context), aggregate_(aggregate) {}

  template <class Visit>
  void Each(std::int32_t first, std::int32_t end, bool backwards, Visit visit) {
    // One context for every row: what an evaluation keeps in it (the last retrieve's arguments, copied on first
    // use) holds for them all.
    RPEvalContext at = context_;
    // Rows in an order of their own lie apart: each is asked for some rows ahead, its place in the row array
    // first and its record once the place has come. A walk over one group of many goes on with the next group's
    // rows, which are asked for too.
    constexpr std::int32_t kPlaceAhead = 16;
    constexpr std::int32_t kRecordAhead = 8;
    const std::int32_t step = backwards ? -1 : 1;
    for (std::int32_t i = 0; i < end - first; ++i) {
      const std::int32_t row = backwards ? end - 1 - i : first + i;
      rpEvalPrefetchRow(context_, row + step * kPlaceAhead, RPRowPrefetch::Place);
      rpEvalPrefetchRow(context_, row + step * kRecordAhead, RPRowPrefetch::Record);
      at.row = row;
      // The status is tested before the distinct filter, so an excluded row does not use up its
      // key: if row 0 is excluded and row 3 holds the same value, row 3 still counts.
      const bool counted = (rpEvalRowStatus(context_, row) & kRowOutOfAggregates) == 0 && IsNew(at);
      visit(at, counted);
    }
  }

 private:
  // The distinct filter: a row passes when its key is new; a null anywhere in the key lets it pass untouched.
  bool IsNew(const RPEvalContext& at) {
    if (aggregate_.distinct == nullptr) return true;
    std::vector<Value> key;
    auto append = [&](const RPExprNode* node) {
      const Kind kind = KindOf(at, node);
      if (kind == Kind::Other) return false;
      key.push_back(Evaluate(at, node, kind));
      return !key.back().null;
    };
    if (aggregate_.distinct->keys.empty()) {
      // A distinct clause without keys filters on the aggregate's own value, which for a ranked
      // aggregate is the ranking key, child 1, and not the result expression, child 0.
      const RPExprNode* own = IsRanked(aggregate_.opcode) && aggregate_.children.size() > 1
                                  ? aggregate_.children[1].get()
                              : aggregate_.children.empty() ? nullptr
                                                            : aggregate_.children[0].get();
      if (!append(own)) return true;
    } else {
      for (const ExprPtr& node : aggregate_.distinct->keys)
        if (!append(node.get())) return true;
    }
    // Values 5, 5, null, null, 7 pass, fail, pass, pass, pass: nulls are not folded together, and
    // a distinct sum gives 12.
    return seen_.insert(std::move(key)).second;
  }

  const RPEvalContext& context_;
  const RPExprNode& aggregate_;
  // Grows over the life of the object, so a RowWalk serves one walk; a second would find its keys
  // already taken. Collect makes a RowWalk of its own.
  std::set<std::vector<Value>, KeyLess> seen_;
};

void Store(const Value& v, RPAggregateCell& cell) {
  // Reset first, so that a null clears what the last evaluation left in the cell.
  cell = RPAggregateCell{};
  if (v.null) return;
  cell.number = v.number;
  cell.text = v.text;
  cell.dateTime = v.dateTime;
  cell.decimal = v.decimal;
}

Value NullOf(Kind kind) {
  Value v;
  v.kind = kind;
  return v;
}

Decimal DecOf(std::int64_t n) {
  Decimal d;
  runtime::shDecFromInt64(d, n);
  return d;
}

Decimal ZeroDecimal() {
  Decimal d;
  runtime::shDecSetZero(d, 0);
  return d;
}

struct Collected {
  std::vector<std::pair<Value, std::int32_t>> entries;  // sorted ascending, nulls first; the row of each
  std::size_t leadingNulls = 0;
};

Collected Collect(const RPEvalContext& context, const RPExprNode& aggregate, const RPExprNode* key, std::int32_t first,
                  std::int32_t end) {
  Collected c;
  // The kind is settled once for the whole range, which lets the sort compare entries without
  // checking that their kinds match.
  const Kind kind = KindOf(context, key);
  RowWalk(context, aggregate).Each(first, end, false, [&](const RPEvalContext& at, bool counted) {
    if (counted) c.entries.emplace_back(Evaluate(at, key, kind), at.row);
  });
  // Locale order for strings, as the row sort uses; equal keys keep their row order.
  std::stable_sort(c.entries.begin(), c.entries.end(),
                   [](const auto& a, const auto& b) { return CompareWithNulls(a.first, b.first, true) < 0; });
  while (c.leadingNulls < c.entries.size() && c.entries[c.leadingNulls].first.null) ++c.leadingNulls;
  return c;
}

// Ranked opcodes end up at Number too; their branch works out the kinds of key and result from the
// expressions themselves.
Kind ArgumentKind(std::int16_t opcode) {
  switch (opcode) {
    case op::kCountString:
    case op::kFirstString:
    case op::kLastString:
    case op::kMaxString:
    case op::kMinString:
      return Kind::String;
    case op::kCountDateTime:
    case op::kFirstDateTime:
    case op::kLastDateTime:
    case op::kMaxDateTime:
    case op::kMinDateTime:
      return Kind::DateTime;
    case op::kCountTime:
    case op::kFirstTime:
    case op::kLastTime:
    case op::kMaxTime:
    case op::kMinTime:
      return Kind::Time;
    case op::kSumDecimal:
    case op::kAvgDecimal:
    case op::kCumSumDecimal:
    case op::kVarDecimal:
    case op::kVarPDecimal:
    case op::kModeDecimal:
    case op::kMedianDecimal:
    case op::kMaxDecimal:
    case op::kMinDecimal:
    case op::kLastDecimal:
    case op::kCountDecimal:
    case op::kFirstDecimal:
      return Kind::Decimal;
    default:
      return Kind::Number;
  }
}

}  // namespace

// Decides what rpEvalAggregate accepts. Its switch treats everything without a case of its own as
// ranked, so an opcode added here needs either a case there or the three children of a ranked
// aggregate.
bool rpIsEvaluatedAggregate(std::int16_t opcode) {
  return (opcode >= op::kSum && opcode <= op::kCumSum) || (opcode >= op::kFirst && opcode <= op::kLastTime) ||
         (opcode >= op::kMax && opcode <= op::kMinTime) || (opcode >= op::kStDev && opcode <= op::kVarP) ||
         (opcode >= op::kLarge && opcode <= op::kMode) || opcode == op::kSumDecimal || opcode == op::kAvgDecimal ||
         opcode == op::kCumSumDecimal || (opcode >= op::kVarDecimal && opcode <= op::kMedianDecimal) ||
         opcode == op::kMaxDecimal || opcode == op::kMinDecimal || opcode == op::kLargeDecimal ||
         opcode == op::kLastDecimal || opcode == op::kSmallDecimal || opcode == op::kCountDecimal ||
         opcode == op::kFirstDecimal;
}

// Returns false, with the result untouched, for an opcode it does not evaluate or an aggregate
// without children; otherwise true, even when the value is null. `first` is kept in the result
// because the cache subtracts it to find a row's cumulative cell.
bool rpEvalAggregate(const RPEvalContext& context, const RPExprNode& aggregate, std::int32_t first, std::int32_t end,
                     RPAggregateResult& result) {
  const std::int16_t opcode = aggregate.opcode;
  if (!rpIsEvaluatedAggregate(opcode) || aggregate.children.empty()) return false;
  // A reversed range becomes empty; the cumulative branch sizes its vector by end - first, which
  // must not be negative.
  end = std::max(first, end);
  const RPExprNode* argument = aggregate.children[0].get();
  const Kind kind = ArgumentKind(opcode);
  RowWalk walk(context, aggregate);
  result.running.clear();
  result.first = first;

  // Every non-null value of the argument, in walking order.
  auto values = [&](bool backwards, auto visit) {
    walk.Each(first, end, backwards, [&](const RPEvalContext& at, bool counted) {
      if (!counted) return;
      Value v = Evaluate(at, argument, kind);
      if (!v.null) visit(v);
    });
  };

  Value out = NullOf(kind);
  switch (opcode) {
    case op::kSum:
    case op::kAvg: {
      double s = 0;
      std::int64_t n = 0;
      values(false, [&](const Value& v) { s += v.number, ++n; });
      out.null = opcode == op::kAvg && n == 0;
      out.number = opcode == op::kSum ? s : n == 0 ? kNullNumber : s / static_cast<double>(n);
      break;
    }
    case op::kSumDecimal:
    case op::kAvgDecimal: {
      Decimal s = ZeroDecimal();
      std::int64_t n = 0;
      // The left operand is a copy because s is also where the sum is written.
      values(false, [&](const Value& v) { runtime::shDecAdd(s, Decimal(s), v.decimal), ++n; });
      if (opcode == op::kAvgDecimal) {
        if (n == 0) break;
        runtime::shDecDiv(s, Decimal(s), DecOf(n));
      }
      out.null = false;
      out.decimal = s;
      break;
    }
    case op::kCount:
    case op::kCountString:
    case op::kCountDateTime:
    case op::kCountTime:
    case op::kCountDecimal: {
      std::int64_t n = 0;
      values(false, [&](const Value&) { ++n; });
      // The count is a decimal for decimals, else a number.
      out.null = false;
      if (opcode == op::kCountDecimal)
        out.decimal = DecOf(n);
      else
        out.number = static_cast<double>(n);
      break;
    }
    case op::kCumSum:
    case op::kCumSumDecimal: {
      double t = 0;
      Decimal td = ZeroDecimal();
      result.running.resize(static_cast<std::size_t>(end - first));
      walk.Each(first, end, false, [&](const RPEvalContext& at, bool counted) {
        if (counted) {
          const Value v = Evaluate(at, argument, kind);
          if (!v.null) {
            if (kind == Kind::Decimal)
              runtime::shDecAdd(td, Decimal(td), v.decimal);
            else
              t += v.number;
          }
        }
        // Written for uncounted and null rows as well, which repeat the total so far: 5, null, 3
        // gives 5, 5, 8.
        RPAggregateCell& cell = result.running[static_cast<std::size_t>(at.row - first)];
        cell.number = t;
        cell.decimal = td;
      });
      // Leaves before Store: the totals live in `running`, and result.value is not written.
      return true;
    }
    case op::kFirst:
    case op::kFirstString:
    case op::kFirstDateTime:
    case op::kFirstTime:
    case op::kFirstDecimal:
    case op::kLast:
    case op::kLastString:
    case op::kLastDateTime:
    case op::kLastTime:
    case op::kLastDecimal: {
      // LAST walks the rows from the end, so both families keep the first non-null value they
      // meet: 4, 9, null gives 4 for FIRST and 9 for LAST.
      const bool last = (opcode >= op::kLast && opcode <= op::kLastTime) || opcode == op::kLastDecimal;
      values(last, [&](const Value& v) {
        if (out.null) out = v;
      });
      break;
    }
    case op::kMax:
    case op::kMaxString:
    case op::kMaxDateTime:
    case op::kMaxTime:
    case op::kMaxDecimal:
    case op::kMin:
    case op::kMinString:
    case op::kMinDateTime:
    case op::kMinTime:
    case op::kMinDecimal: {
      const int want = (opcode >= op::kMax && opcode <= op::kMaxTime) || opcode == op::kMaxDecimal ? 1 : -1;
      // Strings compare by code units here, unlike the linguistic order of comparisons and LARGE and SMALL.
      values(false, [&](const Value& v) {
        // A tie compares as 0, which is not `want`, so of equal values the earliest is kept.
        if (out.null || CompareValues(v, out, false) == want) out = v;
      });
      break;
    }
    case op::kStDev:
    case op::kStDevP:
    case op::kVar:
    case op::kVarP: {
      double s = 0, q = 0, n = 0;
      values(false, [&](const Value& v) { s += v.number, q += v.number * v.number, n += 1; });
      if (n == 0) break;
      out.null = false;
      // A single value has no spread, and for VAR and STDEV the division by n - 1 would be by
      // zero.
      if (n == 1) {
        out.number = 0;
        break;
      }
      // For 2, 4, 6: s = 12, q = 56, n = 3, so the spread is 168 - 144 = 24. VAR is 24 / 6 = 4 and
      // STDEV 2; VARP is 24 / 9, about 2.67, and STDEVP about 1.63.
      const double spread = n * q - s * s;
      double v = 0;
      if (opcode == op::kVar) v = spread / (n * (n - 1));
      if (opcode == op::kVarP) v = spread / (n * n);
      if (opcode == op::kStDev) v = (spread / n) / (n - 1);
      if (opcode == op::kStDevP) v = spread * (1 / n) * (1 / n);
      // Rounding can push the spread of nearly equal values slightly below zero, and the root of
      // that would be NaN; it becomes 0.
      if (opcode == op::kStDev || opcode == op::kStDevP) v = v <= 0 ? 0 : std::sqrt(v);
      out.number = v;
      break;
    }
    case op::kVarDecimal:
    case op::kVarPDecimal: {
      Decimal s = ZeroDecimal(), q = ZeroDecimal();
      std::int64_t n = 0;
      values(false, [&](const Value& v) {
        Decimal square;
        runtime::shDecMul(square, v.decimal, v.decimal);
        runtime::shDecAdd(s, Decimal(s), v.decimal);
        runtime::shDecAdd(q, Decimal(q), square);
        ++n;
      });
      if (n == 0) break;
      out.null = false;
      // Set before the single-value test, so one value gives 0 rather than null.
      out.decimal = ZeroDecimal();
      if (n == 1) break;
      const Decimal count = DecOf(n);
      Decimal nq, ss, spread, divisor;
      runtime::shDecMul(nq, count, q);
      runtime::shDecMul(ss, s, s);
      runtime::shDecSub(spread, nq, ss);
      if (opcode == op::kVarDecimal) {
        Decimal less;
        runtime::shDecSub(less, count, DecOf(1));
        runtime::shDecMul(divisor, count, less);
      } else {
        runtime::shDecMul(divisor, count, count);
      }
      runtime::shDecDiv(out.decimal, spread, divisor);
      break;
    }
    case op::kMedian:
    case op::kMedianDecimal:
    case op::kMode:
    case op::kModeDecimal: {
      const Collected c = Collect(context, aggregate, argument, first, end);
      const std::size_t size = c.entries.size();
      const std::size_t l = c.leadingNulls;
      if (l >= size) break;
      const auto at = [&](std::size_t i) -> const Value& { return c.entries[i].first; };
      if (opcode == op::kMedian || opcode == op::kMedianDecimal) {
        // Nulls are left out of the middle. Sorted null, 1, 3, 8, 10 has l = 1 and m = 4, so the
        // entries at 2 and 3 are averaged: (3 + 8) * 0.5 = 5.5.
        const std::size_t m = size - l;
        if (m % 2 == 1) {
          out = at(l + (m - 1) / 2);
        } else {
          const Value& a = at(l + m / 2 - 1);
          const Value& b = at(l + m / 2);
          out = a;
          if (kind == Kind::Decimal) {
            Decimal sum;
            runtime::shDecAdd(sum, a.decimal, b.decimal);
            runtime::shDecDiv(out.decimal, sum, DecOf(2));
          } else {
            out.number = (a.number + b.number) * 0.5;
          }
        }
        break;
      }
      std::size_t best = 0, bestLength = 0;
      // Equal values lie side by side after the sort, so the mode is the longest run. Only a
      // longer run replaces the best, so a tie goes to the smaller value: 1, 2, 2, 3, 3 gives 2.
      for (std::size_t i = l; i < size;) {
        std::size_t j = i + 1;
        while (j < size && CompareValues(at(j), at(i), false) == 0) ++j;
        if (j - i > bestLength) best = i, bestLength = j - i;
        i = j;
      }
      // Without a repeated value there is no mode and the result stays null.
      if (bestLength > 1) out = at(best);
      break;
    }
    default: {  // LARGE and SMALL: the result expression at the row whose key ranks n
      // Child 0 is the result expression, child 1 the key that orders the rows and child 2 the
      // rank.
      if (aggregate.children.size() < 3 || rpEvalRowCount(context) == 0) break;
      RPEvalContext atFirst = context;
      // The rank is read once, at the first row of the range, not for each row.
      atFirst.row = first;
      const double rank = rpEvalNumber(aggregate.children[2].get(), atFirst);
      if (rank == kNullNumber || !std::isfinite(rank)) break;
      const double n = std::trunc(rank);
      const std::int64_t size = end - first;
      // The rank is truncated, so 2.9 asks for the second and 0.5 for none. Checking it as a
      // double against the row count also keeps the casts to integer below in range.
      if (n <= 0 || n > static_cast<double>(size)) break;
      const Collected c = Collect(context, aggregate, aggregate.children[1].get(), first, end);
      const bool large = (opcode >= op::kLarge && opcode <= op::kLargeTime) || opcode == op::kLargeDecimal;
      const std::int64_t count = static_cast<std::int64_t>(c.entries.size());
      // With sorted keys null, null, 10, 20, 30, LARGE with n = 1 gives 5 - 1 = 4, the 30; SMALL
      // with n = 1 steps over the 2 nulls to 2 + 1 - 1 = 2, the 10. SMALL with n = 4 gives 5,
      // which is out of range, so the result is null.
      const std::int64_t p = large ? count - static_cast<std::int64_t>(n)
                                   : static_cast<std::int64_t>(c.leadingNulls) + static_cast<std::int64_t>(n) - 1;
      if (p < 0 || p >= count) break;
      RPEvalContext atRow = context;
      atRow.row = c.entries[static_cast<std::size_t>(p)].second;
      // The result may be of another kind than the key, such as a name picked by the largest
      // amount, so its kind is taken from the result expression at the chosen row.
      const Kind resultKind = KindOf(atRow, argument);
      out = Evaluate(atRow, argument, resultKind);
      break;
    }
  }
  Store(out, result.value);
  return true;
}

}  // namespace rp
