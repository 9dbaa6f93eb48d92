#include "engine/expr/expr_context.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/instance.h"
#include "engine/expr/opcode.h"
#include "engine/expr/text_case.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/object_record.h"
#include "runtime/text/text_basics.h"
#include "runtime/value/decimal.h"

namespace rp {

int RPExprContext::FindColumn(std::u16string_view lowerName) const {
  const auto found = columnNames.find(std::u16string(lowerName));
  return found == columnNames.end() ? 0 : found->second;
}

int RPExprContext::FindColumnObject(std::u16string_view lowerName) const {
  const RPExprObjectNames* live = instance != nullptr ? instance->exprObjectNames : objectLookup;
  if (live != nullptr) {
    if (const int column = live->ColumnOfObject(lowerName)) return column;
  }
  if (objectNames == nullptr || instance == nullptr || instance->table == nullptr) return 0;
  const auto found = objectNames->find(std::u16string(lowerName));
  if (found == objectNames->end() || found->second == nullptr || found->second->kind != ObjectKind::Column) return 0;
  const auto& defs = instance->table->columns;
  for (std::size_t n = 1; n < defs.size(); ++n) {
    if (defs[n].columnObject == found->second) return static_cast<int>(n);
  }
  return 0;
}

const RPAttrValue* RPExprContext::FindComputedField(std::u16string_view lowerName) const {
  // A compile points the instance's live lookup at its own name table while it runs.
  const RPExprObjectNames* live = instance != nullptr ? instance->exprObjectNames : objectLookup;
  return live != nullptr ? live->ComputedField(lowerName) : nullptr;
}

const std::vector<RPRetrieveArg>* RPExprContext::RetrieveArgs() const {
  if (instance == nullptr) return retrieveArgs;
  return instance->table != nullptr ? &instance->table->retrieveArgs : nullptr;
}

namespace {

int DisplayWidth(const RPColumnDef& column) {
  if (IsTextType(column.type)) return column.size > 0 ? column.size - 1 : 0;
  return column.size;
}

}  // namespace

void rpFillExprContext(RPExprContext& context, const std::vector<RPColumnDef>& columns) {
  context.columns.assign(std::max<std::size_t>(columns.size(), 1), RPExprColumn{});
  context.columns[0].type = ColumnType::Row;
  context.columnNames.clear();
  context.columnNames.reserve(columns.size() + columns.size() / 4);
  int hidden = 0;
  for (std::size_t n = 1; n < columns.size(); ++n) {
    const RPColumnDef& def = columns[n];
    RPExprColumn& entry = context.columns[n];
    const bool computed = def.compute != nullptr;
    entry.name = def.name;
    entry.type = def.type;
    entry.number = static_cast<std::int32_t>(n);
    entry.retrievalValue = def.retrievalValue;
    entry.usable = !def.IsDropped();
    entry.width = DisplayWidth(def);
    if (def.IsDropped() || computed || IsBlobType(def.type)) ++hidden;
    if (!def.name.empty() && !def.IsDropped() && !computed) {
      context.columnNames.emplace(runtime::shLowerExprName(def.name), static_cast<std::int32_t>(n));
    }
  }
  context.columnCount = static_cast<std::int32_t>(context.columns.size()) - hidden;
}

RPExprContext& rpBuildExprContext(RPInstance& instance) {
  auto context = std::make_unique<RPExprContext>();
  context->instance = &instance;
  context->script = instance.script;
  context->groupCount = static_cast<std::int16_t>(instance.groups.size());
  if (instance.table != nullptr) {
    rpFillExprContext(*context, instance.table->columns);
    context->retrieveArgs = &instance.table->retrieveArgs;
  }
  instance.exprContext = std::move(context);
  return *instance.exprContext;
}

AttrRef rpExprNewConstant(RPExprContext& context, std::int16_t opcode) {
  auto holder = std::make_shared<RPAttrValue>(opcode);
  holder->source = context.currentText.value_or(std::u16string());
  ColumnType type = ColumnType::Number;
  int width = 8;
  switch (opcode) {
    case op::kHolderBoolean:
      holder->constantLong = 1;
      holder->evaluate = true;
      holder->shared = true;
      type = ColumnType::Char;
      width = 10;
      break;
    case op::kHolderWhole:
      holder->evaluate = true;
      break;
    case op::kHolderString:
    case op::kHolderString2:
    case op::kHolderName:
      holder->evaluate = true;
      type = ColumnType::Char;
      width = 10;
      break;
    case op::kExpressionList:
      type = ColumnType::Char;
      width = 10;
      break;
    case op::kAnyKind:
      holder->opcode = op::kHolderUntyped;
      break;
    case op::kHolderDecimal:
      runtime::shDecSetZero(holder->constantDecimal, 0);
      runtime::shDecSetZero(holder->lastDecimal, 0);
      holder->evaluate = true;
      type = ColumnType::Decimal;
      break;
    default:
      holder->evaluate = true;
      break;
  }
  context.resultType = type;
  context.resultWidth = width;
  return holder;
}

AttrRef rpExprNewColumnRef(const RPExprContext& context, int column) {
  if (column < 1 || static_cast<std::size_t>(column) >= context.columns.size()) return nullptr;
  const RPExprColumn& entry = context.columns[static_cast<std::size_t>(column)];
  if (!entry.usable) return nullptr;
  std::int16_t holderCode = 0;
  std::int16_t referenceCode = 0;
  switch (entry.type) {
    case ColumnType::Char:
      holderCode = op::kHolderString, referenceCode = op::kColumnString;
      break;
    case ColumnType::Number:
    case ColumnType::Real:
    case ColumnType::Long:
    case ColumnType::ULong:
      holderCode = op::kHolderNumber, referenceCode = op::kColumnNumber;
      break;
    case ColumnType::DateTime:
      holderCode = op::kHolderDateTime, referenceCode = op::kColumnDateTime;
      break;
    case ColumnType::Date:
      holderCode = op::kHolderDateTime, referenceCode = op::kColumnDate;
      break;
    case ColumnType::Time:
      holderCode = op::kHolderDateTime, referenceCode = op::kColumnTime;
      break;
    case ColumnType::Decimal:
      holderCode = op::kHolderDecimal, referenceCode = op::kColumnDecimal;
      break;
    default:
      return nullptr;
  }
  auto holder = std::make_shared<RPAttrValue>(holderCode);
  if (holderCode == op::kHolderDecimal) {
    runtime::shDecSetZero(holder->constantDecimal, 0);
    runtime::shDecSetZero(holder->lastDecimal, 0);
  }
  if (!entry.name.empty() && rpIsLetter(entry.name.front())) {
    holder->source = entry.name.substr(0, 511);
  } else {
    const std::string digits = fmt::format("#{}", column);
    holder->source.assign(digits.begin(), digits.end());
  }
  auto reference = std::make_unique<RPExprNode>(referenceCode);
  reference->column = static_cast<std::int16_t>(column);
  holder->expression = std::move(reference);
  return holder;
}

}  // namespace rp
