// The column settings a host replaces at run time through the presentation object: the display format of a
// column's object and the entries of its code table.

#include <memory>

#include "engine/core/dependencies.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/rich_text_settings.h"
#include "engine/data/code_table.h"
#include "engine/data/table_record.h"
#include "engine/expr/compile_expression.h"
#include "engine/expr/opcode.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"

namespace rp {
namespace {

constexpr int kBadArgument = -5;
constexpr int kBadColumn = -2;
constexpr int kNoObject = -4;
constexpr int kNoCodeTable = -2;
constexpr int kDoesNotCompile = -7;
constexpr int kEntryBelowOne = -15;

RPColumnDef* ColumnOf(RPInstance& instance, int column) {
  RPTableRecord* table = instance.table.get();
  if (table == nullptr || column < 1 || column >= table->ColumnCount()) {
    return nullptr;
  }
  return &table->columns[static_cast<std::size_t>(column)];
}

// An empty code table that stands for the column's values text, so that it is not built again from that text.
std::shared_ptr<RPCodeTable> EmptyCodeTable(const RPColumnDef& column) {
  auto table = std::make_shared<RPCodeTable>();
  table->source = column.values;
  return table;
}

// The column's own code table, made or copied first when it has none of its own (tables may be shared). The
// entries that the definition gives by values= are its first ones.
RPCodeTable& OwnCodeTable(RPInstance& instance, int number, RPColumnDef& column) {
  if (!column.values.empty()) rpColumnCodeTable(instance, number);
  if (!column.codeTable) {
    column.codeTable = EmptyCodeTable(column);
  } else if (column.codeTable.use_count() > 1) {
    column.codeTable = std::make_shared<RPCodeTable>(*column.codeTable);
  }
  return *column.codeTable;
}

// Makes the editor of the column's object again, so that its list follows the code table as it now stands, and
// redraws the object. Only a live column object: a column whose object is being removed has none.
void RefreshCodeTableColumn(RPRecordpane& presentation, const RPColumnDef& def) {
  RPObjectRecord* object = def.columnObject;
  if (object == nullptr || presentation.FindObjectRecord(object) == nullptr) return;
  presentation.CreateEditControl(*object, true);
  rpRedrawObject(presentation.Instance(), object, -1, false);
}

}  // namespace

int RPRecordpane::SetColumnFormat(int column, const char16_t* format) {
  if (format == nullptr) {
    return kBadArgument;
  }
  RPColumnDef* def = ColumnOf(instance_, column);
  RPObjectRecord* object = def != nullptr ? def->columnObject : nullptr;
  if (object == nullptr || object->kind != ObjectKind::Column || object->part == nullptr) {
    return kBadColumn;
  }
  AttrRef compiled = rpCompileExprReport(instance_, format, op::kHolderString2, false);
  if (!compiled) {
    return kDoesNotCompile;
  }
  compiled->unitKind = static_cast<UnitKind>(def->type);
  object->KindPart<RPColumnPart>().format = std::move(compiled);
  // The rich-text document shows the field in its pages, laid out again.
  if (instance_.presentationStyle == PresentationStyle::RichText) {
    rpRichTextRelayout(instance_);
  } else {
    rpRedrawObject(instance_, object, -1, false);
  }
  return 0;
}

int RPRecordpane::SetColumnCode(int column, int code) {
  constexpr int kHighestCode = 6;
  if (code < 0 || code > kHighestCode) {
    return kBadArgument;
  }
  RPColumnDef* def = ColumnOf(instance_, column);
  RPObjectRecord* object = def != nullptr ? def->columnObject : nullptr;
  if (object == nullptr || object->kind != ObjectKind::Column || object->part == nullptr) {
    return kNoObject;
  }
  const std::u16string text(1, static_cast<char16_t>(u'0' + code));
  AttrRef compiled = rpCompileExprReport(instance_, text, op::kHolderWhole, false);
  if (!compiled) {
    return kDoesNotCompile;
  }
  AttrRef& border = object->KindPart<RPColumnPart>().border;
  border.reset();
  border = std::move(compiled);
  // The border widens the object: what layout measured is stale.
  InvalidateLayout();
  rpRedrawObject(instance_, object, -1, true);
  return 0;
}

int RPRecordpane::SetColumnValue(int column, int entry, std::u16string_view text) {
  if (instance_.presentationStyle == PresentationStyle::RichText || instance_.state2.Has(State2::NestedChildInstance)) {
    return kBadArgument;
  }
  RPColumnDef* def = ColumnOf(instance_, column);
  if (def == nullptr || instance_.presentationStyle == PresentationStyle::Crosstab) {
    return kBadColumn;
  }
  if (entry < 1) {
    return kEntryBelowOne;
  }
  RPCodeTableEntry value;
  const std::size_t tab = text.find(u'\t');
  value.display.assign(text.substr(0, tab));
  value.value.assign(tab == std::u16string_view::npos ? text : text.substr(tab + 1));
  value.hasValue = true;
  RPCodeTable& codes = OwnCodeTable(instance_, column, *def);
  if (static_cast<std::size_t>(entry) <= codes.entries.size()) {
    codes.entries[static_cast<std::size_t>(entry) - 1] = std::move(value);
  } else {
    codes.entries.push_back(std::move(value));
  }
  codes.Reindex();
  RefreshCodeTableColumn(*this, *def);
  return 0;
}

int RPRecordpane::ResetColumnValues(int column) {
  RPColumnDef* def = ColumnOf(instance_, column);
  if (def == nullptr) {
    return kNoObject;
  }
  if (!def->values.empty()) rpColumnCodeTable(instance_, column);
  if (!def->codeTable) {
    return kNoCodeTable;
  }
  def->codeTable = EmptyCodeTable(*def);
  RefreshCodeTableColumn(*this, *def);
  return 0;
}

}  // namespace rp
