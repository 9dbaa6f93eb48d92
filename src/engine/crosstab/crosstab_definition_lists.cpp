/*
 * Recompiles the three list texts held by the crosstab object over its source columns and hands
 * their item texts to the caller. All three are compiled before the output is touched, so a
 * failure leaves the caller's lists as they were.
 */
#include "engine/crosstab/crosstab_definition_lists.h"

#include "engine/core/instance.h"
#include "engine/crosstab/crosstab_dialog.h"
#include "engine/data/table_record.h"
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

std::int32_t rpCrosstabDefinitionLists(RPInstance& instance, RPCrosstabDefinitionTexts& lists) {
  RPObjectRecord* crosstab = rpCrosstabDefinition(instance);
  if (crosstab == nullptr || crosstab->part == nullptr) return -1;
  const RPTableRecord* source = rpCrosstabDialogSource(instance);
  if (source == nullptr) return -1;
  const auto& part = crosstab->KindPart<RPCrosstabPart>();
  // A list the crosstab does not hold is compiled as empty text, which rpCompileOverCrosstabSource
  // answers with null, so it ends as -2.
  const auto compile = [&](const AttrRef& list) {
    return rpCompileOverCrosstabSource(instance, *source, list != nullptr ? std::u16string_view(list->source) : u"");
  };
  const AttrRef columns = compile(part.columns), rows = compile(part.rows), values = compile(part.values);
  if (columns == nullptr || rows == nullptr || values == nullptr) return -2;
  lists.sourceColumns.clear();
  // Entry 0 is passed over: with a ColumnCount() of 4, columns 1 to 3 are listed.
  for (int number = 1; number < source->ColumnCount(); ++number) {
    lists.sourceColumns.push_back(rpCrosstabSourceColumnLabel(source->columns[static_cast<std::size_t>(number)].name));
  }
  lists.rows = ItemTexts(rows);
  lists.columns = ItemTexts(columns);
  lists.values = ItemTexts(values);
  return 1;
}

}  // namespace rp
