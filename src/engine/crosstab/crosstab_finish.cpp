#include "engine/crosstab/crosstab_finish.h"

#include <memory>
#include <string>

#include "engine/api/create_window.h"
#include "engine/core/band_record.h"
#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/instance_table.h"
#include "engine/core/modify_context.h"
#include "engine/core/recordpane.h"
#include "engine/crosstab/crosstab_build.h"
#include "engine/crosstab/crosstab_model.h"
#include "engine/crosstab/crosstab_names.h"
#include "engine/crosstab/crosstab_syntax.h"
#include "engine/data/table_record.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/crosstab_gob.h"
#include "engine/gobs/text_gob.h"
#include "engine/layout/grid_layout.h"

namespace rp {
namespace {

constexpr std::uint32_t kPopup = 0x80000000;

std::u16string Number(std::int64_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

// A header value as one element of a tab-separated data text: a tab in it would shift every later header.
std::u16string DataElement(std::u16string text) {
  for (char16_t& c : text) {
    if (c == u'\t') {
      c = u' ';
    }
  }
  return text;
}

std::int32_t ColumnFieldCount(const RPCrosstabBuild& build) {
  const auto& part = static_cast<const RPCrosstabPart&>(*build.crosstab->part);
  return part.columns ? static_cast<std::int32_t>(part.columns->children.size()) : 0;
}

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
      if (part.column > rows) {
        part.columnFlags.Set(ColumnFlag::CrosstabRepeat);
      }
    } else if (object->kind == ObjectKind::Compute) {
      computes.push_back(&object->KindPart<RPComputePart>());
    }
  }
  const std::size_t totals = std::min<std::size_t>(computes.size(), static_cast<std::size_t>(std::max(0, aggregates)));
  for (std::size_t i = 0; i + totals < computes.size(); ++i) {
    computes[i]->crosstabRepeat = true;
  }
}

// The sort of the row columns (each ascending) and, with two or more row fields, the sparse row columns but the
// last. The names are the generated row columns', never data.
std::u16string RowSettingsText(const RPTableRecord& table, std::int32_t rows) {
  std::u16string sparse;
  std::u16string sort;
  for (std::int32_t c = 1; c <= rows && c < table.ColumnCount(); ++c) {
    const std::u16string& name = table.columns[static_cast<std::size_t>(c)].name;
    if (c < rows) {
      sparse += (c > 1 ? u"\t" : u"") + name;
    }
    sort += (c > 1 ? u", " : u"") + name + u" A";
  }
  std::u16string text;
  if (rows >= 2) {
    text += u" recordpane.sparse = \"" + sparse + u"\"";
  }
  text += u" recordpane.table.sort = \"" + sort + u"\"";
  return text;
}

// The crosstab data texts of a static crosstab, set on its table: level 0 the innermost header of every value
// column, level k the header of column field F - 1 - k with the number of columns it spans.
void SetDataTexts(RPTableRecord& table, const RPCrosstabBuild& build, std::int32_t fields) {
  std::vector<std::u16string> levels(static_cast<std::size_t>(std::max(1, fields)));
  for (std::int32_t e = build.firstValueEntry; e < build.EntryCount(); ++e) {
    levels[0] +=
        (e > build.firstValueEntry ? u"\t" : u"") + DataElement(build.entries[static_cast<std::size_t>(e)].valueText);
  }
  for (std::int32_t k = 1; k < fields; ++k) {
    std::u16string& text = levels[static_cast<std::size_t>(k)];
    std::int32_t skipped = 0;
    for (std::int32_t e = build.firstValueEntry; e < build.EntryCount(); ++e) {
      const RPCrosstabEntry& entry = build.entries[static_cast<std::size_t>(e)];
      const std::size_t item = static_cast<std::size_t>(fields - 1 - k);
      if (entry.groupEnds >= 1 && entry.groupEnds >= k - 1 && item < entry.items.size()) {
        text += (text.empty() ? u"" : u"\t") + DataElement(entry.items[item].text) + u" " + Number(skipped + 1);
        skipped = 0;
      } else {
        ++skipped;
      }
    }
  }
  table.crosstabData = std::move(levels);
}

// Static: each value column's header values from its entry, item 0 the outermost column field. Dynamic: the
// placeholders "@field" (or "@col" for a field that is no plain name).
void SetHeaderValues(RPTableRecord& table, const RPCrosstabBuild& build, std::int32_t fields, bool dynamic) {
  const auto& part = static_cast<const RPCrosstabPart&>(*build.crosstab->part);
  std::vector<std::u16string> placeholders;
  if (dynamic && part.columns) {
    for (const ExprPtr& child : part.columns->children) {
      const std::u16string& text = static_cast<const RPAttrValue&>(*child).source;
      placeholders.push_back(rpCrosstabIsComplexName(text) ? u"@col" : u"@" + text);
    }
  }
  for (int c = build.firstValueEntry + 1; c < table.ColumnCount(); ++c) {
    RPColumnDef& column = table.columns[static_cast<std::size_t>(c)];
    if (dynamic) {
      column.headerValues = placeholders;
      continue;
    }
    if (c - 1 >= build.EntryCount()) {
      break;
    }
    const RPCrosstabEntry& entry = build.entries[static_cast<std::size_t>(c - 1)];
    column.headerValues.clear();
    for (std::int32_t i = 0; i < fields && static_cast<std::size_t>(i) < entry.items.size(); ++i) {
      column.headerValues.push_back(entry.items[static_cast<std::size_t>(i)].text);
    }
  }
}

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
  if (!written.syntax) {
    return {};
  }
  std::u16string error;
  std::unique_ptr<RPInstance> compiled = rpCompile(*written.syntax, &error);
  if (!compiled || !compiled->table || !compiled->presentation) {
    return {};
  }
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
  const std::int32_t fields = ColumnFieldCount(build);
  const bool dynamic = static_cast<const RPCrosstabPart&>(*build.crosstab->part).dynamic;
  MarkRepeat(made, rows, build.headerIncrement);
  RPTableRecord& table = *made.table;
  const RPTableRecord& codeSource = model != nullptr && model->instance != nullptr && model->instance->table
                                        ? *model->instance->table
                                        : *definition.table;
  if (model != nullptr) {
    CopyCodeTables(codeSource, table, build);
  }
  std::u16string modify = RowSettingsText(table, rows);
  if (dynamic && model == nullptr) {
    modify += u" recordpane.crosstab.dynamic = yes";
  }
  made.presentation->ModifyRequest(modify);
  if (!dynamic) {
    SetDataTexts(table, build, fields);
  }
  SetHeaderValues(table, build, fields, dynamic);
  if (model == nullptr) {
    CopyCodeTables(codeSource, table, build);
  }
  // TODO: the header texts over the column groups (labels, header values, subtotal and grand-total labels) wait
  // for the header-text service of the crosstab result objects.
  CleanupHeader(definition);
  made.gridLayout.reset();
  table.tabOrderedCount = 0;
  *generated = &made;
  return window;
}

}  // namespace rp
