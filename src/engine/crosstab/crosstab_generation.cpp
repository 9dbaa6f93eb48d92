/*
 * Generates a crosstab instance from a definition, either by pivoting rows to find the column
 * groups or by writing one group of placeholders. The entry points share one path: find the
 * crosstab record, settle its three lists, make a build with the row entries, add the value
 * entries, write the syntax and finish it into an instance. The lists are recompiled from their
 * own text or taken from a model. Row entries must come first, because value columns are counted
 * from their end. A check that fails before the syntax is written returns the null handle.
 */
#include "engine/crosstab/crosstab_generation.h"

#include <numeric>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/recordpane.h"
#include "engine/crosstab/crosstab_build.h"
#include "engine/crosstab/crosstab_finish.h"
#include "engine/crosstab/crosstab_model.h"
#include "engine/crosstab/crosstab_names.h"
#include "engine/crosstab/crosstab_syntax.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/expr/compile_expression.h"
#include "engine/expr/expr_context.h"
#include "engine/gobs/crosstab_gob.h"
#include "engine/gobs/object_record.h"
#include "platform/window/message_box.h"
#include "runtime/text/message_text.h"
#include "runtime/text/string_table.h"

namespace rp {
namespace {

RPCrosstabPart& PartOf(RPObjectRecord& record) {
  return record.KindPart<RPCrosstabPart>();
}

// Compiles the list's own text again against the instance's table; the new list replaces the old one. False when
// there is no list, or its text does not compile or gives no item.
bool Recompile(RPInstance& instance, AttrRef& list) {
  if (!list) {
    return false;
  }
  RPExprContext& context = rpBuildExprContext(instance);
  // The text is set on a context that outlives this call, so it is reset right after compiling,
  // whether or not that succeeded.
  context.currentText = list->source;
  RPExprError error;
  AttrRef compiled = rpCompileExpression(context, 182, false, &error);
  context.currentText.reset();
  if (!compiled || compiled->children.empty()) {
    return false;
  }
  list = std::move(compiled);
  return true;
}

// Stops at the first list that fails. Lists before it have already been replaced, while the
// failing one and those after it keep their old form.
bool RecompileLists(RPInstance& instance, RPCrosstabPart& part) {
  return Recompile(instance, part.columns) && Recompile(instance, part.values) && Recompile(instance, part.rows);
}

// Counts the values that are aggregates. The build keeps the number as its header increment, which
// the finishing step uses to tell the grand totals from the repeating computed fields.
std::int32_t AggregateCount(const RPCrosstabLists& lists) {
  std::int32_t count = 0;
  for (const RPAttrValue* value : lists.values) {
    count += rpCrosstabIsAggregateValue(value->source) ? 1 : 0;
  }
  return count;
}

// The build record with its row entries: a row field that is a plain name names its column, any other gives
// "row_column".
RPCrosstabBuild MakeBuild(RPObjectRecord& record, bool evaluatedTexts) {
  RPCrosstabBuild build;
  build.mode = CrosstabBuildMode::Columns;
  build.crosstab = &record;
  build.textMode = evaluatedTexts;
  // The lists are read through the crosstab record, so they must be in their final compiled form
  // before the build is made.
  const RPCrosstabLists lists = rpCrosstabListsOf(build);
  build.headerIncrement = AggregateCount(lists);
  const std::vector<const RPAttrValue*>& rows = lists.rows;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    RPCrosstabEntry& entry = build.entries[static_cast<std::size_t>(rpCrosstabAddEntry(build))];
    const bool complex = rpCrosstabIsComplexName(rows[i]->source);
    entry.valueText = complex ? u"row_column" : rows[i]->source;
    entry.hasText = true;
    entry.plainName = !complex;
    entry.valueColumn = static_cast<std::int16_t>(i);
    entry.kind = rpCrosstabFieldType(rows[i]);
  }
  // Taken before any value entry is added: with two row fields it is 2, so the value entries start
  // at index 2 and their table columns at 3.
  build.firstValueEntry = build.EntryCount();
  return build;
}

// One column group of placeholder value entries: every header item is "@" and its field's text, and the value text
// names the innermost field ("@col" for one that is no plain name). The last entry ends every outer column group.
void AddPlaceholderEntries(RPCrosstabBuild& build) {
  // Needs at least one column field, since the innermost one is read with back(). Callers ensure
  // this by recompiling the lists or by testing them with HasLists.
  const RPCrosstabLists lists = rpCrosstabListsOf(build);
  const std::vector<const RPAttrValue*>& columns = lists.columns;
  const std::vector<const RPAttrValue*>& values = lists.values;
  const auto F = static_cast<std::int32_t>(columns.size());
  for (std::size_t v = 0; v < values.size(); ++v) {
    RPCrosstabEntry& entry = build.entries[static_cast<std::size_t>(rpCrosstabAddEntry(build))];
    // Table columns count from 1: with two row entries, the first value gets column 3 and the
    // second column 4.
    entry.valueColumn = static_cast<std::int16_t>(build.firstValueEntry + static_cast<std::int32_t>(v) + 1);
    entry.kind = rpCrosstabRootType(values[v]->opcode);
    std::u16string joined;
    for (std::int32_t k = 0; k < F; ++k) {
      RPCrosstabHeaderItem item;
      item.text = u"@" + columns[static_cast<std::size_t>(k)]->source;
      item.field = static_cast<std::int16_t>(k);
      joined += item.text;
      // Only three or more column fields store the joined path. For fields a, b and c the items
      // hold "@a", "@a@b" and "@a@b@c".
      if (F >= 3) {
        item.joined = joined;
      }
      entry.items.push_back(std::move(item));
    }
    entry.valueText = rpCrosstabPlaceholder(columns.back()->source);
    entry.hasText = true;
  }
  if (build.EntryCount() > build.firstValueEntry) {
    build.entries.back().groupEnds = static_cast<std::int16_t>(F - 1);
  }
  // With three column fields and two aggregate values this is (3 - 1) * 2 = 4; a single column
  // field gives 0.
  build.headerIncrementTotal = (F - 1) * build.headerIncrement;
}

// Message 102 after a generation that left column groups out; an instance that shows no message boxes only logs it.
void WarnOverflow(const RPInstance& instance, const RPCrosstabBuild& build) {
  if (!build.overflow) {
    return;
  }
  const std::u16string caption =
      !instance.messageTitle.empty()
          ? instance.messageTitle
          : runtime::MessageText(runtime::string_id::kRecordpaneError159).value_or(u"Recordpane Error");
  const std::u16string text = runtime::MessageText(runtime::string_id::kWarningCrosstabCanHoldOnlyUpTo)
                                  .value_or(u"Warning: Crosstab can hold only up to 300 columns.");
  if (instance.state2.Has(State2::NoMessageBoxes)) {
    platform::LogUnshownMessage(text, caption);
    return;
  }
  platform::MessageBox(platform::Hwnd{}, text, caption, platform::MB_TASKMODAL | platform::MB_ICONEXCLAMATION);
}

// The generated dynamic crosstab retrieves with the definition's statement and its argument references.
void CopyRetrieveText(const RPInstance& definition, RPInstance** generated, RPInstance* before) {
  // A pointer equal to `before` means that finishing made no instance, so an instance the caller
  // already had there is not overwritten. The placeholders go along only with a statement that is
  // not empty.
  if (*generated == nullptr || *generated == before || !definition.table || !(*generated)->table ||
      definition.table->retrieveStatement.empty()) {
    return;
  }
  (*generated)->table->retrieveStatement = definition.table->retrieveStatement;
  (*generated)->table->placeholders = definition.table->placeholders;
}

// Puts a table in place of the instance's own for the life of the scope; the instance's own comes back on every
// way out, and the stand-in stays its owner's.
class TableStandIn {
 public:
  // The instance's own table is moved out first, so the reset finds an empty pointer and deletes
  // nothing.
  TableStandIn(RPInstance& instance, RPTableRecord& standIn) : instance_(instance), own_(std::move(instance.table)) {
    instance_.table.reset(&standIn);
  }
  TableStandIn(const TableStandIn&) = delete;
  TableStandIn& operator=(const TableStandIn&) = delete;
  ~TableStandIn() {
    static_cast<void>(instance_.table.release());
    instance_.table = std::move(own_);
  }

 private:
  RPInstance& instance_;
  std::unique_ptr<RPTableRecord> own_;
};

// Pivots the rows of the instance's current table to learn every column group.
void PivotRows(RPInstance& instance, RPCrosstabBuild& build) {
  // The pivot receives the rows in their present order: four rows give 0, 1, 2, 3. The primary
  // buffer is used without a test, so callers first require at least one row.
  std::vector<std::int32_t> order(static_cast<std::size_t>(instance.table->primary->RowCount()));
  std::iota(order.begin(), order.end(), 0);
  rpCrosstabPivot(*instance.presentation, build, order);
}

// A table without a primary buffer counts as having no rows, so one comparison covers both cases.
std::int32_t PrimaryRows(const RPTableRecord& table) {
  return table.primary ? table.primary->RowCount() : 0;
}

bool Usable(const RPInstance& definition) {
  return definition.table && definition.presentation;
}

// Replaces the definition's lists at once. The callers do this before testing rows or lists, so
// the model's lists stay in the part even when they then return the null handle.
void InstallModelLists(RPCrosstabPart& part, RPCrosstabModel& model) {
  part.columns = model.columns;
  part.rows = model.rows;
  part.values = model.values;
}

// Model lists are not recompiled here, so this makes the test for presence and items that
// recompiling makes for a definition's own lists.
bool HasLists(const RPCrosstabPart& part) {
  return part.columns && part.rows && part.values && !part.columns->children.empty() && !part.rows->children.empty() &&
         !part.values->children.empty();
}

}  // namespace

// Generates a static crosstab from the definition's own rows. At least one row is required,
// because the column groups come from the data.
platform::Hwnd CrossTabDef(RPInstance& definition, RPInstance** generated) {
  RPObjectRecord* record = rpFindCrosstabRecord(definition);
  if (record == nullptr || !Usable(definition) || PrimaryRows(*definition.table) < 1) {
    return {};
  }
  RPCrosstabPart& part = PartOf(*record);
  // All three lists are tested before the first is recompiled, so a missing one leaves the others
  // untouched.
  if (!part.columns || !part.rows || !part.values || !RecompileLists(definition, part)) {
    return {};
  }
  RPCrosstabBuild build = MakeBuild(*record, true);
  PivotRows(definition, build);
  RPCrosstabSyntax written = rpCrosstabWriteSyntax(definition, build, nullptr);
  const platform::Hwnd window = rpCrosstabFinish(definition, build, written, nullptr, generated);
  WarnOverflow(definition, build);
  return window;
}

platform::Hwnd CrossTabDefDynamic(RPInstance& definition, RPInstance** generated) {
  RPObjectRecord* record = rpFindCrosstabRecord(definition);
  if (record == nullptr || !Usable(definition)) {
    return {};
  }
  RPCrosstabPart& part = PartOf(*record);
  if (!part.columns || !part.rows || !part.values || !RecompileLists(definition, part)) {
    return {};
  }
  // Set before finishing, which reads the flag from the record to choose placeholder headers over
  // data texts.
  part.dynamic = true;
  RPCrosstabBuild build = MakeBuild(*record, false);
  AddPlaceholderEntries(build);
  // Remembered so that the copy of the retrieve statement can tell a new instance from the one
  // already there.
  RPInstance* before = *generated;
  RPCrosstabSyntax written = rpCrosstabWriteSyntax(definition, build, nullptr);
  const platform::Hwnd window = rpCrosstabFinish(definition, build, written, nullptr, generated);
  CopyRetrieveText(definition, generated, before);
  return window;
}

// Generates a static crosstab with the model's lists, pivoting `rows` instead of the definition's
// own table. `rows` stays the caller's and is only lent to the definition during the pivot.
platform::Hwnd CrosstabModifyStatic(RPInstance& definition, RPInstance** generated, RPCrosstabModel& model,
                                    RPTableRecord& rows) {
  RPObjectRecord* record = rpFindCrosstabRecord(definition);
  if (record == nullptr || !Usable(definition)) {
    return {};
  }
  RPCrosstabPart& part = PartOf(*record);
  InstallModelLists(part, model);
  if (PrimaryRows(rows) < 1 || !HasLists(part)) {
    return {};
  }
  RPCrosstabBuild build = MakeBuild(*record, true);
  {
    const TableStandIn standIn(definition, rows);
    rpBuildExprContext(definition);
    PivotRows(definition, build);
  }
  // The definition has its own table again, so the context is rebuilt for it before the syntax is
  // written.
  rpBuildExprContext(definition);
  RPCrosstabSyntax written = rpCrosstabWriteSyntax(definition, build, &model);
  const platform::Hwnd window = rpCrosstabFinish(definition, build, written, &model, generated);
  WarnOverflow(definition, build);
  return window;
}

// Needs no rows, as its value columns come from the placeholders. It differs from the definition's
// own dynamic generation in taking the model's lists uncompiled and passing the model on to the
// syntax and finishing steps.
platform::Hwnd CrosstabModifyDynamic(RPInstance& definition, RPInstance** generated, RPCrosstabModel& model) {
  RPObjectRecord* record = rpFindCrosstabRecord(definition);
  if (record == nullptr || !Usable(definition)) {
    return {};
  }
  RPCrosstabPart& part = PartOf(*record);
  InstallModelLists(part, model);
  if (!HasLists(part)) {
    return {};
  }
  part.dynamic = true;
  RPCrosstabBuild build = MakeBuild(*record, false);
  AddPlaceholderEntries(build);
  RPInstance* before = *generated;
  RPCrosstabSyntax written = rpCrosstabWriteSyntax(definition, build, &model);
  const platform::Hwnd window = rpCrosstabFinish(definition, build, written, &model, generated);
  CopyRetrieveText(definition, generated, before);
  return window;
}

}  // namespace rp
