/*
 * Compiles expression texts against one small fixed table and turns the resulting trees into short
 * strings that tests can compare. The constructor wires the table, the arguments and the fake
 * object names into a single context, and the helpers below it put a text into that context and
 * compile it. The context holds pointers to sibling members and outlives the single compile, so
 * marks left on it by one text are still there for the next one in the same test.
 */
#pragma once
// A compile context over a small table, with named objects and retrieval arguments, and a printer of tree shapes:
// "49(24,29)" is an addition of column reference and number literal; "_" an absent child.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/expr/compile_expression.h"
#include "engine/expr/expr_context.h"
#include "engine/expr/opcode_table.h"

namespace rp::test {

// Widens char by char without decoding, so it suits ASCII texts alone.
inline std::u16string U(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}
inline std::string Narrow(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out.push_back(c < 128 ? static_cast<char>(c) : '?');
  return out;
}

// A holder's own expression is printed ahead of its children. A node without parts prints its bare
// opcode, while an absent child still takes its place: "name like 'a%'" gives "248(25,30,_)", the
// missing escape being the third child.
inline std::string Shape(const RPExprNode* node) {
  if (node == nullptr) return "_";
  std::string out = std::to_string(node->opcode);
  std::vector<const RPExprNode*> parts;
  if (node->IsHolder()) parts.push_back(static_cast<const RPAttrValue*>(node)->expression.get());
  for (const auto& child : node->children) parts.push_back(child.get());
  if (parts.empty()) return out;
  out += "(";
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "," : "") + Shape(parts[i]);
  return out + ")";
}

class FakeObjectNames : public RPExprObjectNames {
 public:
  // Returns 0 for an unknown name. That cannot be mistaken for a column, because entry 0 of the
  // fixture's table is the row entry and columns count from 1. The match is exact, including case.
  int ColumnOfObject(std::u16string_view name) const override {
    auto it = columns.find(std::u16string(name));
    return it == columns.end() ? 0 : it->second;
  }
  // The map keeps ownership, so the returned pointer holds while the entry stays in place.
  const RPAttrValue* ComputedField(std::u16string_view name) const override {
    auto it = computes.find(std::u16string(name));
    return it == computes.end() ? nullptr : it->second.get();
  }
  std::map<std::u16string, int> columns;
  std::map<std::u16string, AttrRef> computes;
};

class ExprTest : public ::testing::Test {
 protected:
  ExprTest() {
    struct Column {
      const char* name;
      ColumnType type;
      int size;
    };
    const Column columns[] = {
        {"Name", ColumnType::Char, 21},    {"salary", ColumnType::Number, 8},   {"price", ColumnType::Decimal, 16},
        {"born", ColumnType::Date, 12},    {"stamp", ColumnType::DateTime, 12}, {"start", ColumnType::Time, 12},
        {"ts", ColumnType::Timestamp, 27}, {"emp_id", ColumnType::Long, 4},     {"2nd", ColumnType::Char, 11},
        {"city", ColumnType::Char, 31},
    };
    // The row entry takes index 0, which gives Name number 1, salary 2, price 3 and city 10. Tests
    // spell out these numbers, so a new column belongs at the end, and even there it makes "#11" a
    // valid number.
    table_.emplace_back();
    table_.back().type = ColumnType::Row;
    for (const Column& c : columns) {
      RPColumnDef def;
      def.name = U(c.name);
      def.type = c.type;
      def.size = c.size;
      table_.push_back(std::move(def));
    }
    rpFillExprContext(context_, table_);
    // The position counts, from 0: a reference to arg_day is expected to carry index 2.
    arguments_ = {{U("arg_name"), {}, false, ArgumentType::String, false},
                  {U("arg_count"), {}, false, ArgumentType::Number, false},
                  {U("arg_day"), {}, false, ArgumentType::Date, false},
                  {U("arg_price"), {}, false, ArgumentType::Decimal, false},
                  {U("arg_list"), {}, false, ArgumentType::Number, true}};
    context_.retrieveArgs = &arguments_;
    context_.groupCount = 2;
    names_.columns[u"colobj"] = 2;
    // Both computed fields are compiled before objectLookup points at names_, so their texts can
    // use columns but neither colobj nor each other.
    AddCompute("total", "salary * 2");
    AddCompute("label", "name + 'x'");
    auto pending = rpExprNewConstant(context_, 35);
    pending->flags.Set(ExprNodeFlag::LiteralPlaceholder);
    names_.computes[u"pending"] = pending;
    context_.objectLookup = &names_;
  }

  // A void method of its own because ASSERT_NE leaves the enclosing function with a return, which
  // GoogleTest does not support in a constructor.
  void AddCompute(const char* name, const char* text) {
    context_.currentText = U(text);
    names_.computes[U(name)] = rpCompileExpression(context_, 175, false);
    ASSERT_NE(names_.computes[U(name)], nullptr) << text;
  }

  // Compiles for any kind without the typed flag.
  AttrRef Compile(std::string_view text, RPExprError* error = nullptr, std::int16_t request = 175, bool typed = false) {
    context_.currentText = U(text);
    return rpCompileExpression(context_, request, typed, error);
  }
  std::string ShapeOf(std::string_view text) {
    RPExprError error;
    AttrRef holder = Compile(text, &error);
    if (holder == nullptr) return "error " + std::to_string(error.id);
    return Shape(holder->expression.get());
  }
  // Gives 0 when the text compiles, so an expected id also proves that no holder came back.
  int ErrorOf(std::string_view text, std::int16_t request = 175, bool typed = false) {
    RPExprError error;
    AttrRef holder = Compile(text, &error, request, typed);
    return holder == nullptr ? error.id : 0;
  }
  // Moves the expression out of its holder, which then goes away; the caller owns the tree. A text
  // that fails gives null.
  ExprPtr Tree(std::string_view text) {
    AttrRef holder = Compile(text);
    if (holder == nullptr) return nullptr;
    return std::move(holder->expression);
  }

  // context_ is declared last and so destroyed first, before the arguments and names it points to.
  std::vector<RPColumnDef> table_;
  std::vector<RPRetrieveArg> arguments_;
  FakeObjectNames names_;
  RPExprContext context_;
};

}  // namespace rp::test
