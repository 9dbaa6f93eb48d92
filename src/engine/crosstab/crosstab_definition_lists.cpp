#include "engine/crosstab/crosstab_definition_lists.h"

#include "engine/core/instance.h"
#include "engine/data/table_record.h"
#include "engine/dialogs/crosstab_dialog.h"
#include "engine/expr/compile_expression.h"
#include "engine/expr/opcode.h"
#include "engine/gobs/crosstab_gob.h"
#include "engine/gobs/object_record.h"

namespace rp {
namespace {

// The item texts of a compiled list.
std::vector<std::u16string> ItemTexts(const AttrRef& list) {
  std::vector<std::u16string> texts;
  for (const auto& child : list->children) {
    if (const auto* item = dynamic_cast<const RPAttrValue*>(child.get())) texts.push_back(item->source);
  }
  return texts;
}

}  // namespace

std::u16string rpCrosstabSourceColumnLabel(std::u16string_view name) {
  if (!name.empty() && name.front() >= u'0' && name.front() <= u'9') {
    return u"#" + std::u16string(name.substr(0, name.find(u'=')));
  }
  return std::u16string(name);
}

void rpFillCrosstabSourceContext(RPExprContext& context, RPInstance& instance, const RPTableRecord& source) {
  context.instance = &instance;
  context.script = instance.script;
  context.groupCount = static_cast<std::int16_t>(instance.groups.size());
  rpFillExprContext(context, source.columns);
  context.retrieveArgs = &source.retrieveArgs;
}

AttrRef rpCompileOverCrosstabSource(RPInstance& instance, const RPTableRecord& source, std::u16string_view text) {
  if (text.empty()) return nullptr;
  RPExprContext context;
  rpFillCrosstabSourceContext(context, instance, source);
  context.currentText = std::u16string(text);
  AttrRef list = rpCompileExpression(context, op::kExpressionList, false);
  return list != nullptr && !list->children.empty() ? list : nullptr;
}

std::int32_t rpCrosstabDefinitionLists(RPInstance& instance, RPCrosstabDefinitionTexts& lists) {
  RPObjectRecord* crosstab = rpCrosstabDefinition(instance);
  if (crosstab == nullptr || crosstab->part == nullptr) return -1;
  const RPTableRecord* source = rpCrosstabDialogSource(instance);
  if (source == nullptr) return -1;
  const auto& part = crosstab->KindPart<RPCrosstabPart>();
  const auto compile = [&](const AttrRef& list) {
    return rpCompileOverCrosstabSource(instance, *source, list != nullptr ? std::u16string_view(list->source) : u"");
  };
  const AttrRef columns = compile(part.columns), rows = compile(part.rows), values = compile(part.values);
  if (columns == nullptr || rows == nullptr || values == nullptr) return -2;
  lists.sourceColumns.clear();
  for (int number = 1; number < source->ColumnCount(); ++number) {
    lists.sourceColumns.push_back(rpCrosstabSourceColumnLabel(source->columns[static_cast<std::size_t>(number)].name));
  }
  lists.rows = ItemTexts(rows);
  lists.columns = ItemTexts(columns);
  lists.values = ItemTexts(values);
  return 1;
}

}  // namespace rp
