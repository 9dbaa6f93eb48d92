/*
 * Compiles the written syntax into a new instance, then completes it with settings made directly
 * on its objects and table. The instance table takes ownership before the window is created. The
 * build record links the steps: entry c - 1 describes table column c, row entries come before
 * value entries, and its text member is the buffer for modify requests. The presentation is
 * rebuilt last, once objects and headers are in place.
 */
#include "engine/crosstab/crosstab_finish.h"

#include <memory>
#include <string>

#include "engine/control/create_window.h"
#include "engine/core/band_record.h"
#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/instance_table.h"
#include "engine/core/modify_context.h"
#include "engine/core/recordpane.h"
#include "engine/crosstab/crosstab_build.h"
#include "engine/crosstab/crosstab_header_texts.h"
#include "engine/crosstab/crosstab_model.h"
#include "engine/crosstab/crosstab_names.h"
#include "engine/crosstab/crosstab_syntax.h"
#include "engine/crosstab/crosstab_texts.h"
#include "engine/data/table_record.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/crosstab_gob.h"
#include "engine/gobs/text_gob.h"
#include "engine/layout/grid_layout.h"

namespace rp {
namespace {

constexpr std::uint32_t kPopup = 0x80000000;

// The value and subtotal objects repeat their header over every column group; the row columns and the grand
// totals (the last `aggregates` computed fields of the detail band) do not.
void MarkRepeat(RPInstance& instance, std::int32_t rows, std::int32_t aggregates) {
  if (!instance.detail) {
    return;
  }
  std::vector<RPComputePart*> computes;
  for (const auto& object : instance.detail->objects) {
    if (object->part == nullptr) {
      continue;
    }
    if (object->kind == ObjectKind::Column) {
      auto& part = object->KindPart<RPColumnPart>();
      // Row fields take table columns 1 to `rows`, so with two row fields column 2 stays unmarked
      // and column 3 is the first to repeat.
      if (part.column > rows) {
        part.columnFlags.Set(ColumnFlag::CrosstabRepeat);
      }
    } else if (object->kind == ObjectKind::Compute) {
      computes.push_back(&object->KindPart<RPComputePart>());
    }
  }
  // The totals are known only by their position at the end of the list: with five computed fields
  // and two aggregates, `totals` is 2 and the first three are marked. A negative count is raised
  // to 0 before the cast, which would make it huge; a count above the list's size marks nothing.
  const std::size_t totals = std::min<std::size_t>(computes.size(), static_cast<std::size_t>(std::max(0, aggregates)));
  for (std::size_t i = 0; i + totals < computes.size(); ++i) {
    computes[i]->crosstabRepeat = true;
  }
}

// The names of the generated row columns.
std::vector<std::u16string> RowColumns(const RPTableRecord& table, std::int32_t rows) {
  std::vector<std::u16string> names;
  // Slot 0 of the table's columns is passed over, as column numbers start at 1.
  for (std::int32_t c = 1; c <= rows && c < table.ColumnCount(); ++c) {
    names.push_back(table.columns[static_cast<std::size_t>(c)].name);
  }
  return names;
}

// A dynamic crosstab's value columns head their group with the placeholders "@field" (or "@col" for a field that
// is no plain name), item 0 for the outermost column field.
void SetPlaceholderHeaders(RPTableRecord& table, const RPCrosstabBuild& build) {
  std::vector<std::u16string> placeholders;
  for (const RPAttrValue* field : rpCrosstabListsOf(build).columns) {
    placeholders.push_back(rpCrosstabPlaceholder(field->source));
  }
  for (int c = build.firstValueEntry + 1; c < table.ColumnCount(); ++c) {
    table.columns[static_cast<std::size_t>(c)].headerValues = placeholders;
  }
}

// Gives the generated columns the value list and code table of the source column their entry
// names. An entry whose source column is below 1 or beyond `from` is skipped, and a source without
// values leaves the generated column as it was compiled.
void CopyCodeTables(const RPTableRecord& from, RPTableRecord& to, const RPCrosstabBuild& build) {
  for (int c = 1; c < to.ColumnCount() && c - 1 < build.EntryCount(); ++c) {
    const std::int16_t source = build.entries[static_cast<std::size_t>(c - 1)].sourceColumn;
    if (source < 1 || source >= from.ColumnCount()) {
      continue;
    }
    const RPColumnDef& s = from.columns[static_cast<std::size_t>(source)];
    if (!s.values.empty()) {
      to.columns[static_cast<std::size_t>(c)].values = s.values;
      to.columns[static_cast<std::size_t>(c)].codeTable = s.codeTable;
    }
  }
}

// Removes the texts of the definition's last header band that are a single blank.
void CleanupHeader(RPInstance& definition) {
  if (definition.headers.empty() || !definition.headers.back() || !definition.presentation) {
    return;
  }
  RPModifyContext context;
  context.instance = &definition;
  context.resultOwner = &definition;
  // The blanks are gathered before any is destroyed, since destroying removes objects from the
  // list being walked.
  std::vector<RPObjectRecord*> blanks;
  for (const auto& object : definition.headers.back()->objects) {
    if (object->kind != ObjectKind::Text || object->part == nullptr) {
      continue;
    }
    const AttrRef& text = object->KindPart<RPTextPart>().text;
    if (text && text->source == u" ") {
      blanks.push_back(object.get());
    }
  }
  for (RPObjectRecord* record : blanks) {
    definition.presentation->DestroyObject(record, context);
  }
}

}  // namespace

platform::Hwnd rpCrosstabFinish(RPInstance& definition, RPCrosstabBuild& build, RPCrosstabSyntax& written,
                                const RPCrosstabModel* model, RPInstance** generated) {
  // An early return leaves `*generated` as the caller set it, so the caller can tell by the
  // pointer whether a new instance was made.
  if (!written.syntax) {
    return {};
  }
  std::u16string error;
  std::unique_ptr<RPInstance> compiled = rpCompile(*written.syntax, &error);
  if (!compiled || !compiled->table || !compiled->presentation) {
    return {};
  }
  // The reference outlives the move below: only ownership passes on, the object itself stays where
  // it is.
  RPInstance& made = *compiled;
  AdoptInstance(std::move(compiled));
  RPCreateWindowArgs args;
  args.style = kPopup;
  if (model != nullptr && definition.style.Has(InstanceStyle::Windowless)) {
    args.style |= kStyleWindowless;
  }
  const platform::Hwnd window = rpCreateControlWindow(made, args);
  made.state2.Clear(State2::GridColumnMove);
  made.state.Clear(State::SelectedMouse);
  const std::int32_t rows = build.firstValueEntry;
  const bool dynamic = static_cast<const RPCrosstabPart&>(*build.crosstab->part).dynamic;
  MarkRepeat(made, rows, build.headerIncrement);
  RPTableRecord& table = *made.table;
  const RPTableRecord& codeSource = model != nullptr && model->instance != nullptr && model->instance->table
                                        ? *model->instance->table
                                        : *definition.table;
  if (model != nullptr) {
    CopyCodeTables(codeSource, table, build);
  }
  // The sparse and sort texts, and the dynamic setting where it applies, gather in one buffer that
  // must start empty and goes out as a single request.
  build.text.clear();
  const std::vector<std::u16string> rowColumns = RowColumns(table, rows);
  rpCrosstabWriteSparseText(build, rowColumns);
  rpCrosstabWriteSortText(build, rowColumns);
  if (dynamic && model == nullptr) {
    build.text += u" recordpane.crosstab.dynamic = yes";
  }
  made.presentation->ModifyRequest(build.text);
  build.text.clear();
  // Header values are data: they are set on the table, never through modify text.
  if (dynamic) {
    SetPlaceholderHeaders(table, build);
  } else {
    rpCrosstabSetDataTexts(table, build);
  }
  if (model == nullptr) {
    CopyCodeTables(codeSource, table, build);
  }
  rpCrosstabAddHeaderTexts(made, definition, build, written);
  // Comes after the header texts are added, so that step still gets the definition with its blank
  // texts in place.
  CleanupHeader(definition);
  // The view is reset for the objects as they now stand: name tables, tab order and a new grid layout.
  made.gridLayout.reset();
  table.tabOrderedCount = 0;
  made.presentation->Rebuild();
  *generated = &made;
  return window;
}

}  // namespace rp
