#pragma once
// The attribute tables of the attribute objects (background, font, effects, pen, brush, tooltip, graph text
// display) and the one routine set that reads, describes, modifies and writes any of them. A table lists its
// attributes in writing order; lookups compare keywords without regard to case.

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "engine/core/answer.h"
#include "engine/core/keyword_table.h"
#include "engine/core/modify_context.h"
#include "engine/expr/expr_node.h"
#include "engine/gobs/object_generation_option.h"
#include "runtime/text/text_basics.h"

namespace rp {

struct RPCompileContext;
struct RPModifyContext;
struct RPObjectRecord;
struct RPSyntaxOutput;

// Describe: the attribute's source text (quoted when needed), else the fallback, else "?".
void rpWriteAttributeAnswer(RPSyntaxOutput& output, const RPAttrValue* value, std::u16string_view fallback);
// Syntax: `prefix+keyword="escaped source" ` with the name lower-cased; nothing for an attribute that is not set.
void rpWriteAttributeQuoted(RPSyntaxOutput& output, const AttrRef& value, std::u16string_view prefix,
                            std::u16string_view keyword);
// Compile path: "=" and a quoted value kept as an attribute text of `valueKind`, shared with an equal value made
// earlier in the compile. Returns 1 read, 0 for a missing "=" or no quoted value.
int rpReadAttributeValue(RPCompileContext& context, AttrRef& slot, std::int16_t valueKind, UnitKind unit);
// Compile path: the next word when `find` knows it (its row index); -1 with the token handed back otherwise.
int rpTakeAttributeWord(RPCompileContext& context, int (*find)(const void* rows, std::u16string_view word),
                        const void* rows);

template <class Part>
struct AttributeRow {
  std::u16string_view keyword;  // upper case, prefix included; written lower-cased
  AttrRef Part::*slot;
  std::int16_t valueKind = 36;
  UnitKind unit = UnitKind::None;
  std::u16string_view describeDefault = {};  // what describe answers when the attribute is not set; empty: "?"
  RPObjectGenerationOption generation = RPObjectGenerationOption::None;  // what syntax generation sets from it
};

template <class Part, std::size_t N>
constexpr std::span<const AttributeRow<Part>> rpRows(const std::array<AttributeRow<Part>, N>& rows) {
  return rows;
}

// The index of the row whose keyword equals `attribute` without regard to case, or -1.
template <class Part>
int rpAttributeRowOf(std::span<const AttributeRow<Part>> rows, std::u16string_view attribute) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (runtime::shCompareKeyword(rows[i].keyword, attribute) == 0) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The keywords of a table sorted, all listed, for the attribute-name listing of describe.
template <class Part, std::size_t N>
consteval std::array<RPKeywordEntry, N> rpAttributeNames(const std::array<AttributeRow<Part>, N>& rows) {
  std::array<RPKeywordEntry, N> names{};
  for (std::size_t i = 0; i < N; ++i) {
    names[i] = {rows[i].keyword, static_cast<std::int16_t>(i), true};
  }
  for (std::size_t i = 1; i < N; ++i) {
    for (std::size_t j = i; j > 0 && runtime::shCompareKeyword(names[j].name, names[j - 1].name) < 0; --j) {
      std::swap(names[j], names[j - 1]);
    }
  }
  return names;
}

// Compile path: reads one attribute of a clause into `part`. 1 read, 0 its keyword with a missing "=" or an
// unreadable value, -1 not its keyword (the token is handed back).
template <class Part>
int rpParseAttributeGroup(RPCompileContext& context, Part& part, std::span<const AttributeRow<Part>> rows) {
  auto find = [](const void* table, std::u16string_view word) {
    return rpAttributeRowOf(*static_cast<const std::span<const AttributeRow<Part>>*>(table), word);
  };
  const int row = rpTakeAttributeWord(context, find, &rows);
  if (row < 0) {
    return -1;
  }
  return rpReadAttributeValue(context, part.*(rows[row].slot), rows[row].valueKind, rows[row].unit);
}

// Answers the attribute from `part` (null: "?"): Done, or NotMine when it is not in the table.
template <class Part>
RPAnswer rpDescribeAttributeGroup(RPSyntaxOutput& output, const Part* part, std::span<const AttributeRow<Part>> rows,
                                  std::u16string_view attribute) {
  const int row = rpAttributeRowOf(rows, attribute);
  if (row < 0) {
    return RPAnswer::NotMine;
  }
  rpWriteAttributeAnswer(output, part != nullptr ? (part->*(rows[row].slot)).get() : nullptr,
                         part != nullptr ? rows[row].describeDefault : std::u16string_view{});
  return RPAnswer::Done;
}

// After an attribute value of `object` changed: its dependencies are registered again and its area redrawn.
void rpAttributeValueChanged(RPModifyContext& context, RPObjectRecord& object);

// Modify path: reads the new value of the attribute and stores it in `part`. Done; Refused for an unreadable value
// (the part unchanged); NotMine when it is not in the table (nothing consumed) or there is no part.
template <class Part>
RPAnswer rpModifyAttributeGroup(RPModifyContext& context, Part* part, std::span<const AttributeRow<Part>> rows,
                                std::u16string_view attribute) {
  const int row = rpAttributeRowOf(rows, attribute);
  if (row < 0 || part == nullptr) {
    return RPAnswer::NotMine;
  }
  AttrRef value = rpModifyReadAttribute(context, rows[row].valueKind, rows[row].unit);
  if (!value) {
    return RPAnswer::Refused;
  }
  part->*(rows[row].slot) = std::move(value);
  return RPAnswer::Done;
}

// Releases the compiled expression of a value, which keeps its source text to be compiled again; a value that the
// compile shares among attributes is left alone.
inline void rpReleaseExpression(const AttrRef& value) {
  if (value && !value->shared) {
    value->expression.reset();
  }
}

// Writes every set attribute of `part` in table order: `name="escaped source" `, the keyword lower-cased.
template <class Part>
void rpWriteAttributeGroup(RPSyntaxOutput& output, const Part& part, std::span<const AttributeRow<Part>> rows,
                           std::u16string_view prefix = {}) {
  for (const auto& row : rows) {
    rpWriteAttributeQuoted(output, part.*(row.slot), prefix, row.keyword);
  }
}

}  // namespace rp
