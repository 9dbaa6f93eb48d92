#pragma once
// An evaluation fixture: a compile context over a small typed table, rows held in memory and read through the
// evaluators' row seam, and evaluate(text), which compiles a text and renders its value as text ("null" for
// null).

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/expr/aggregate_list.h"
#include "engine/expr/compile_expression.h"
#include "engine/expr/evaluator.h"
#include "engine/expr/expr_context.h"
#include "engine/expr/opcode_table.h"
#include "runtime/value/number_text.h"

namespace rp::test {

// Widens byte by byte without decoding UTF-8, so a character beyond ASCII in a test text would
// become several units.
inline std::u16string U16(std::string_view text) {
  std::u16string out;
  for (unsigned char c : text) out.push_back(c);
  return out;
}
inline std::string Narrow8(std::u16string_view text) {
  std::string out;
  // Characters beyond ASCII show as a question mark, so two different ones look alike in a
  // rendered result.
  for (char16_t c : text) out.push_back(c < 128 ? static_cast<char>(c) : '?');
  return out;
}

inline runtime::DateTime Date(int y, int m, int d) {
  runtime::DateTime value;
  runtime::shDateTimeBuild(value, y, m, d, 0, 0, 0, 0);
  // The build sets midnight, which is a real time; marking the hour afterwards turns the value
  // into a date alone.
  value.hour = runtime::kNoTime;
  return value;
}
inline runtime::DateTime Stamp(int y, int m, int d, int h, int mi, int s) {
  runtime::DateTime value;
  runtime::shDateTimeBuild(value, y, m, d, h, mi, s, 0);
  return value;
}
inline runtime::DateTime Time(int h, int mi, int s, std::uint32_t micro = 0) {
  runtime::DateTime value;
  // The year carries the mark for a missing date, the counterpart of the hour mark in Date.
  value.year = runtime::kNoDate;
  value.hour = static_cast<std::uint8_t>(h);
  value.minute = static_cast<std::uint8_t>(mi);
  value.second = static_cast<std::uint8_t>(s);
  value.microseconds = micro;
  return value;
}
inline runtime::Decimal Dec(std::string_view text) {
  runtime::Decimal value;
  runtime::shDecFromText(value, U16(text));
  return value;
}

// Rows in memory: items by column, originals where set, status and view flags.
class MemoryRows : public RPEvalRows {
 public:
  struct Row {
    std::map<int, RPEvalItem> items;
    std::map<int, RPEvalItem> originals;
    std::uint16_t status = 0;
    std::uint16_t viewFlags = 0;
  };
  std::int32_t RowCount() const override { return static_cast<std::int32_t>(rows.size()); }
  bool ReadItem(std::int32_t row, int column, bool original, RPEvalItem& item) const override {
    // at() throws for a row outside the rows, and a negative row becomes a huge index, so an
    // evaluator has to compare with RowCount before it reads.
    const Row& r = rows.at(static_cast<std::size_t>(row));
    // A column without a stored original falls through to its current item. In the first row of
    // EvalTest, salary has the original 900 against a current 1000, while name gives Ann both
    // ways.
    if (original) {
      if (auto it = r.originals.find(column); it != r.originals.end()) {
        item = it->second;
        return true;
      }
    }
    auto it = r.items.find(column);
    // A column the row does not list reads as an empty item, which stands for null; the read
    // itself still succeeds.
    item = it == r.items.end() ? RPEvalItem{} : it->second;
    return true;
  }
  std::uint16_t RowStatus(std::int32_t row) const override { return rows.at(static_cast<std::size_t>(row)).status; }
  std::uint16_t ViewFlags(std::int32_t row) const override { return rows.at(static_cast<std::size_t>(row)).viewFlags; }
  std::vector<Row> rows;
};

// Aggregate results by range and index, as the recompute drivers would fill them.
class FakeCells : public RPAggregateCells {
 public:
  const RPAggregateCell* Cell(const RPExprNode& reference, std::int32_t) const override {
    // The cell depends on the range and the index of the reference alone, as the second argument
    // is ignored. A null result means that no cell was filled for that pair.
    auto it = cells.find({reference.rangeCode, reference.aggregateIndex});
    return it == cells.end() ? nullptr : &it->second;
  }
  std::map<std::pair<int, int>, RPAggregateCell> cells;
};

class ComputeNames : public RPExprObjectNames {
 public:
  // No object name leads to a column here, so names resolve through the computed fields or not at
  // all.
  int ColumnOfObject(std::u16string_view) const override { return 0; }
  const RPAttrValue* ComputedField(std::u16string_view name) const override {
    auto it = computes.find(std::u16string(name));
    // The pointer is borrowed: the holder belongs to the map and lasts until its entry is replaced
    // or removed.
    return it == computes.end() ? nullptr : it->second.get();
  }
  std::map<std::u16string, AttrRef> computes;
};

// Columns: 1 name (char), 2 salary (number), 3 price (decimal), 4 born (date), 5 stamp (datetime), 6 start (time),
// 7 qty (long), 8 big (ulong), 9 ratio (real).
class EvalTest : public ::testing::Test {
 protected:
  EvalTest() {
    struct Column {
      const char* name;
      ColumnType type;
    };
    const Column columns[] = {
        {"name", ColumnType::Char}, {"salary", ColumnType::Number},  {"price", ColumnType::Decimal},
        {"born", ColumnType::Date}, {"stamp", ColumnType::DateTime}, {"start", ColumnType::Time},
        {"qty", ColumnType::Long},  {"big", ColumnType::ULong},      {"ratio", ColumnType::Real}};
    auto table = std::make_unique<RPTableRecord>();
    // Column 0 is an entry of type Row, which makes the listed columns count from 1, as the row
    // items do.
    table->columns.emplace_back();
    table->columns.back().type = ColumnType::Row;
    for (const Column& c : columns) {
      RPColumnDef def;
      def.name = U16(c.name);
      def.type = c.type;
      def.size = 16;
      table->columns.push_back(std::move(def));
    }
    rpFillExprContext(compile_, table->columns);
    // This has to agree with the group levels given to the aggregate binding in evaluate.
    compile_.groupCount = 2;
    arguments_ = {{u"arg_name", {}, false, ArgumentType::String, false},
                  {u"arg_count", {}, false, ArgumentType::Number, false},
                  {u"arg_day", {}, false, ArgumentType::Date, false},
                  {u"arg_price", {}, false, ArgumentType::Decimal, false},
                  {u"arg_list", {}, false, ArgumentType::String, true}};
    // The context and the instance keep addresses of fixture members, so computes added to names_
    // later are seen without filling the context again.
    compile_.retrieveArgs = &arguments_;
    compile_.objectLookup = &names_;
    // The move hands over the pointer and leaves the record where it is, so addresses of its
    // columns stay valid.
    instance_.table = std::move(table);
    instance_.exprObjectNames = &names_;

    MemoryRows::Row first;
    first.items = {{1, TextRef(u"Ann")},
                   {2, 1000.0},
                   {3, Dec("12.50")},
                   {4, Date(1990, 5, 17)},
                   {5, Stamp(2020, 1, 31, 8, 5, 9)},
                   {6, Time(8, 30, 0)},
                   {7, std::int32_t{-7}},
                   {8, std::uint32_t{0xFFFFFFFF}},
                   {9, 0.5f}};
    first.originals = {{2, 900.0}};
    first.status = 0x4000;
    first.viewFlags = 0x8000;
    MemoryRows::Row second;  // every item null but the name, which is empty
    second.items = {{1, TextRef(u"")}};
    second.status = 0x8000;
    MemoryRows::Row third;
    // The name ends in two blanks for tests of trimming and comparing, and columns 5 to 9 are
    // missing and so read as null.
    third.items = {{1, TextRef(u"Bob  ")}, {2, 2500.0}, {3, Dec("-3.25")}, {4, Date(2000, 1, 1)}};
    rows_.rows = {first, second, third};

    // The values stand in the order of the declarations in arguments_: abc, 42, the leap day,
    // 7.25, and a list of three whose last element is null.
    argumentValues_ = {{1, false, {TextRef(u"abc")}},
                       {2, false, {42.0}},
                       {4, false, {Date(2000, 2, 29)}},
                       {10, false, {Dec("7.25")}},
                       {1, true, {TextRef(u"a"), TextRef(u"b"), RPEvalItem{}}}};
  }

  void AddCompute(const char* name, const char* text) {
    compile_.currentText = U16(text);
    AttrRef holder = rpCompileExpression(compile_, 175, false);
    // A fatal assertion leaves this function only: the name stays unknown and the calling test
    // runs on.
    ASSERT_NE(holder, nullptr) << text;
    names_.computes[U16(name)] = holder;
  }

  // The context points at the fixture's members and copies none of them, so changes to rows or
  // cells made before evaluation are seen. It must not outlive the fixture.
  RPEvalContext Context(std::int32_t row = 0) {
    RPEvalContext context;
    context.instance = &instance_;
    context.table = instance_.table.get();
    context.row = row;
    context.rows = &rows_;
    context.arguments = &argumentValues_;
    context.aggregates = &cells_;
    return context;
  }

  // The value of a text compiled for its own kind, rendered as text.
  std::string evaluate(std::string_view text, std::int32_t row = 0) {
    // The compile context is shared, so each call overwrites the current text of the one before.
    compile_.currentText = U16(text);
    RPExprError error;
    AttrRef holder = rpCompileExpression(compile_, 175, false, &error);
    if (holder == nullptr) return "compile error " + std::to_string(error.id);
    RPAggregateTargets targets;
    targets.table = &instance_.table->aggregates;
    targets.page = &instance_.pageAggregates;
    targets.object = &instance_.objectAggregates;
    targets.groups = &instance_.groupAggregates;
    targets.groupLevels = 2;
    // Binding comes before rendering, because cells are looked up by the range and index held in
    // the aggregate nodes.
    if (!rpExprBindAggregates(targets, holder->expression)) return "bind failed";
    return Render(holder->expression.get(), Context(row));
  }

 public:
  // A value rendered as text: "null" for null, dates in ISO form, decimals and numbers in their shortest text.
  static std::string Render(const RPExprNode* node, const RPEvalContext& context) {
    // The kind picks the evaluator, and each kind has its own test for null: numbers compare with
    // a reserved value, the others ask the value itself.
    switch (rpEvalKindOf(context, node)) {
      case ValueKind::String:
      case ValueKind::Bitmap: {
        const TextRef value = rpEvalString(node, context);
        return value.IsNull() ? "null" : Narrow8(value.View());
      }
      case ValueKind::Number: {
        const double value = rpEvalNumber(node, context);
        return value == kNullNumber ? "null" : Narrow8(runtime::shDoubleToText(value));
      }
      case ValueKind::Boolean: {
        const std::int16_t value = rpEvalBool(node, context);
        // A boolean other than 0 or 1 is printed as its number, so a null boolean does not appear
        // as "null" as it does for the other kinds.
        return value == 1 ? "true" : value == 0 ? "false" : std::to_string(value);
      }
      case ValueKind::Time:
      case ValueKind::DateTime: {
        const runtime::DateTime value = rpEvalDateTime(node, context);
        return value.IsNull() ? "null" : Narrow8(runtime::shDateTimeToText(value));
      }
      case ValueKind::Decimal: {
        const runtime::Decimal value = rpEvalDecimal(node, context);
        return value.IsNull() ? "null" : Narrow8(runtime::shDecToText(value));
      }
      default:
        return "no kind";
    }
  }

 protected:
  struct Case {
    const char* text;
    const char* expected;
  };
  void ExpectValues(std::initializer_list<Case> cases, std::int32_t row = 0) {
    // The check is not fatal, so one wrong value does not keep the remaining cases from running,
    // and the text names the case that failed.
    for (const Case& c : cases) EXPECT_EQ(evaluate(c.text, row), c.expected) << c.text;
  }

  RPInstance instance_;
  RPExprContext compile_;
  std::vector<RPRetrieveArg> arguments_;
  std::vector<RPArgumentValue> argumentValues_;
  ComputeNames names_;
  MemoryRows rows_;
  FakeCells cells_;
};

}  // namespace rp::test
