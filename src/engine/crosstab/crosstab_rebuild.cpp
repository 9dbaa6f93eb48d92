// The dynamic crosstab rebuild: a new result table and new result objects after every pivot.

#include "engine/crosstab/crosstab_rebuild.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/band_match.h"
#include "engine/core/band_walk.h"
#include "engine/core/dependencies.h"
#include "engine/core/recordpane.h"
#include "engine/core/syntax_output.h"
#include "engine/core/tab_order.h"
#include "engine/core/units.h"
#include "engine/crosstab/crosstab_result_record.h"
#include "engine/crosstab/crosstab_source.h"
#include "engine/crosstab/crosstab_texts.h"
#include "engine/data/data_buffer.h"
#include "engine/data/recompute_schedule.h"
#include "engine/data/regroup.h"
#include "engine/data/row_sort.h"
#include "engine/data/sort_filter.h"
#include "engine/data/table.h"
#include "engine/expr/aggregate_cache.h"
#include "engine/expr/expr_tree.h"
#include "engine/expr/opcode.h"
#include "engine/gobs/attribute_slots.h"
#include "engine/gobs/band_background.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/report_gob.h"
#include "engine/gobs/text_gob.h"
#include "engine/layout/grid_columns.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace crosstab_copy {

// A band record of the definition copy as the crosstab holds it: its height, pointer and background, each value
// compiled against the crosstab's columns; no objects.
std::unique_ptr<RPBandRecord> CopyBandRecord(RPInstance& instance, const RPBandRecord& model) {
  auto band = std::make_unique<RPBandRecord>();
  band->height = model.height;
  band->heightAutosize = model.heightAutosize;
  band->headerIndex = model.headerIndex;
  band->madeByCompile = model.madeByCompile;
  band->pointer = rpMatchingValue(instance, model.pointer);
  for (const auto& row : kBandBackgroundAttributes) {
    band->background.*row.slot = rpMatchingValue(instance, model.background.*row.slot);
  }
  return band;
}

}  // namespace crosstab_copy

using namespace crosstab_copy;

namespace {

constexpr std::int32_t kBuildingProgress = 171;    // "Building crosstab."
constexpr std::int32_t kPopulatingProgress = 170;  // "Populating crosstab."
constexpr std::size_t kLongestColumnName = 390;

// The kinds that have a result copy: table blobs, crosstabs, OLE objects, group boxes and ink pictures have none.
bool HasCopy(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::TableBlob:
    case ObjectKind::Crosstab:
    case ObjectKind::Ole:
    case ObjectKind::GroupBox:
    case ObjectKind::InkPicture:
      return false;
    default:
      return true;
  }
}

// Calls `visit` once for every distinct attribute value of the record.
template <class Visit>
void ForEachHolder(RPObjectRecord& record, Visit&& visit) {
  std::set<const RPAttrValue*> seen;
  rpForEachAttributeSlot(record, [&](AttrRef& slot) {
    if (slot && seen.insert(slot.get()).second) visit(*slot);
  });
}

std::vector<const RPExprNode*> ColumnRefs(const RPAttrValue& holder) {
  std::vector<const RPExprNode*> refs;
  if (holder.expression) rpExprCollectColumnRefs(refs, holder.expression.get());
  return refs;
}

// The largest index argument of the crosstab functions of a holder; -1 without crosstab functions.
std::int32_t CrosstabFunctionIndex(const RPAttrValue* holder) {
  if (holder == nullptr || !holder->expression) return -1;
  std::vector<const RPExprNode*> functions;
  rpExprCollectCrosstabFunctions(functions, holder->expression.get());
  if (functions.empty()) return -1;
  // The long forms carry the number of column-field levels they total over as their second number.
  std::int32_t largest = 0;
  for (const RPExprNode* node : functions) {
    const bool longForm = (node->opcode >= op::kCrosstabSumLong && node->opcode <= op::kCrosstabMaxTimeLong) ||
                          (node->opcode >= op::kCrosstabSumDecLong && node->opcode <= op::kCrosstabMaxDecLong);
    if (longForm) largest = std::max<std::int32_t>(largest, node->original);
  }
  return largest;
}

// One grid column of the template, as the rebuild copies it.
struct PlanEntry {
  enum class Part { Row, Value, Trailing } part = Part::Row;
  const RPGridLayout::Entry* column = nullptr;
  std::int32_t functionIndex = 0;  // a repeated computed field with crosstab functions: made after groups of field
                                   // F - index only
  std::int32_t copies = 0;
};

class Rebuild {
 public:
  Rebuild(RPRecordpane& presentation, RPInstance& source, RPCrosstabBuild& build)
      : presentation_(presentation), instance_(presentation.Instance()), source_(source), build_(build) {
    const RPCrosstabLists lists = rpCrosstabListsOf(build);
    R_ = build.firstValueEntry;
    V_ = static_cast<std::int32_t>(std::max<std::size_t>(lists.values.size(), 1));
    F_ = static_cast<std::int32_t>(lists.columns.size());
    G_ = std::max(0, (build.EntryCount() - R_) / V_);
    for (const RPAttrValue* field : lists.columns) fieldNames_.push_back(field != nullptr ? field->source : u"");
  }

  // False when the pivoted rows could not all be put into the result table.
  bool Run() {
    rpCrosstabSourceData(instance_).columnFields = fieldNames_;
    Plan();
    DestroyResultObjects();
    const bool redefined = instance_.state3.Has(State3::CrosstabDefinitionRebuild);
    if (redefined) CopyHeaderBands();
    presentation_.NotifyProgress(kPopulatingProgress);
    const bool filled = InstallResultTable();
    if (redefined) {
      rpCrosstabCopyGroups(presentation_, source_);
      CopySortAndSparse();
    }
    presentation_.NotifyProgress(kBuildingProgress);
    MakeObjects();
    CompilePendingComputes();
    RepointNameReferences();
    instance_.gridLayout.reset();
    presentation_.Rebuild();
    FitSpanningHeaders();
    Order();
    // The drop-down children of the new columns retrieve through the retrieval that brought the rows; a reload of
    // the kept source rows has no connection open and leaves them as they are.
    if (instance_.table != nullptr) presentation_.ShareDropDownConnection(nullptr, instance_.table->activeTransaction);
    return filled;
  }

 private:
  // The grid columns of the template in their three parts.
  void Plan() {
    // The templates' lists name the objects of this rebuild only.
    rpForEachBandRecord(source_, [](RPBandRecord& band) {
      for (const auto& record : band.objects) record->crosstabResults.clear();
    });
    if (source_.gridLayout == nullptr || source_.gridLayout->stale) rpRebuildGridLayout(source_);
    if (source_.gridLayout == nullptr) return;
    std::vector<PlanEntry> repeated, indexed;
    for (std::size_t i = 0; i < source_.gridLayout->InUse(); ++i) {
      const RPGridLayout::Entry& column = source_.gridLayout->EntryAt(i);
      RPObjectRecord* leading = column.leading;
      if (leading == nullptr) continue;
      PlanEntry entry;
      entry.column = &column;
      if (leading->kind == ObjectKind::Column) {
        if (leading->KindPart<RPColumnPart>().column > R_) entry.part = PlanEntry::Part::Value;
        plan_.push_back(entry);
        continue;
      }
      const AttrRef& expression = leading->KindPart<RPComputePart>().expression;
      const std::int32_t index = CrosstabFunctionIndex(expression.get());
      if (index > 0) {
        entry.part = PlanEntry::Part::Value;
        entry.functionIndex = index;
        indexed.push_back(entry);
      } else if (index == 0) {
        entry.part = PlanEntry::Part::Trailing;
        trailing_.push_back(entry);
      } else if (expression && ReadsValueColumn(*expression)) {
        entry.part = PlanEntry::Part::Value;
        repeated.push_back(entry);
      } else {
        plan_.push_back(entry);
      }
    }
    std::stable_sort(indexed.begin(), indexed.end(),
                     [](const PlanEntry& a, const PlanEntry& b) { return a.functionIndex < b.functionIndex; });
    // Row part first, then the value part in grid order, the repeated fields after the value columns.
    std::stable_partition(plan_.begin(), plan_.end(),
                          [](const PlanEntry& e) { return e.part == PlanEntry::Part::Row; });
    plan_.insert(plan_.end(), repeated.begin(), repeated.end());
    plan_.insert(plan_.end(), indexed.begin(), indexed.end());
  }

  bool ReadsValueColumn(const RPAttrValue& holder) const {
    for (const RPExprNode* ref : ColumnRefs(holder)) {
      if (ref->column > R_) return true;
    }
    return false;
  }

  // Every result object of the previous rebuild goes, with the editors of its columns.
  void DestroyResultObjects() {
    instance_.gridLayout.reset();
    std::vector<RPObjectRecord*> doomed;
    rpForEachBandRecord(instance_, [&](RPBandRecord& band) {
      for (const auto& record : band.objects) {
        if (HasCopy(record->kind)) doomed.push_back(record.get());
      }
    });
    RPModifyContext context;
    context.instance = &instance_;
    context.resultOwner = &instance_;
    for (RPObjectRecord* record : doomed) {
      if (instance_.hitObject == record) instance_.hitObject = nullptr;
      presentation_.DestroyObject(record, context);
    }
    instance_.edit.currentEditor = {};
    instance_.editRecords.clear();
  }

  // A regenerated definition brings its own header bands (one per column field level and one for the labels):
  // the crosstab's header bands, and what stays in them, give way to copies of the definition's, with their
  // pointers and backgrounds. A band that the crosstab had already keeps the height it showed, and a further band
  // takes that of the crosstab's last one (the generator gives every band of a changed definition the first band's
  // height, which may hide them); the definition takes the heights too, so that what it writes is what the
  // crosstab shows.
  void CopyHeaderBands() {
    std::vector<std::unique_ptr<RPBandRecord>> headers;
    for (std::size_t i = 0; i < source_.headers.size(); ++i) {
      RPBandRecord* model = source_.headers[i].get();
      if (!instance_.headers.empty()) {
        const RPBandRecord& shown = *instance_.headers[std::min(i, instance_.headers.size() - 1)];
        model->height = shown.height;
        model->heightAutosize = shown.heightAutosize;
      }
      headers.push_back(CopyBandRecord(instance_, *model));
    }
    for (std::size_t i = 0; i < headers.size(); ++i) {
      headers[i]->previous = i > 0 ? headers[i - 1].get() : nullptr;
      headers[i]->next = i + 1 < headers.size() ? headers[i + 1].get() : nullptr;
    }
    for (const auto& old : instance_.headers) {
      for (const auto& record : old->objects) {
        if (instance_.hitObject == record.get()) instance_.hitObject = nullptr;
      }
    }
    instance_.headers = std::move(headers);
    presentation_.RemakeHeaderBands();
    presentation_.RebuildNameTables();
  }

  // The sort keys and sparse columns that the regenerated definition names.
  void CopySortAndSparse() {
    // The keys are read again from their text, against the result columns.
    RPSyntaxOutput keys;
    if (source_.table->hasSortKeys) rpWriteSortKeys(keys, source_.table->sortKeys);
    rpSetSort(instance_, keys.text);
    instance_.sparseNames = source_.sparseNames;
  }

  // The name that the copies of template value column `s` are numbered from: its own name, or, for a name that
  // the generator numbered because an earlier value column of the same source held it ("revenue_1" beside
  // "revenue"), that earlier name, so that the values of one source share one numbering.
  std::u16string ValueBase(const RPTableRecord& model, std::int32_t s) const {
    if (s < 1 || s >= model.ColumnCount()) return {};
    const std::u16string& name = model.columns[static_cast<std::size_t>(s)].name;
    const std::size_t mark = name.find_last_of(u'_');
    if (mark == std::u16string::npos || mark + 1 == name.size() ||
        !std::all_of(name.begin() + static_cast<std::ptrdiff_t>(mark) + 1, name.end(),
                     [](char16_t ch) { return ch >= u'0' && ch <= u'9'; })) {
      return name;
    }
    const std::u16string_view stem = std::u16string_view(name).substr(0, mark);
    for (std::int32_t earlier = R_ + 1; earlier < s; ++earlier) {
      if (runtime::shEqualsKeyword(model.columns[static_cast<std::size_t>(earlier)].name, stem))
        return std::u16string(stem);
    }
    return name;
  }

  // The result columns: the template's row and first-group value columns, then one copy of the template's value
  // column per later group, named after it with a number (ValueBase). The result table record stays the one the
  // retrieval works on; only its columns and rows are new.
  bool InstallResultTable() {
    const RPTableRecord& model = *source_.table;
    RPTableRecord& table = *instance_.table;
    if (table.primary != nullptr) {
      table.primary->FreeAllRows();
      table.primary->Reset();
    }
    const auto count = static_cast<std::size_t>(build_.EntryCount()) + 1;
    std::vector<RPColumnDef> columns(count);
    columns[0] = !model.columns.empty() ? model.columns[0] : table.columns[0];
    for (std::size_t c = 1; c < count; ++c) {
      const auto index = static_cast<std::int32_t>(c);
      const std::int32_t s = index <= R_ + V_ ? index : build_.entries[c - 1].valueColumn;
      RPColumnDef column;
      if (s >= 1 && s < model.ColumnCount()) column = model.columns[static_cast<std::size_t>(s)];
      if (index > R_ + V_) {
        const std::int32_t group = (index - R_ - 1) / V_;
        // The first free of base_1, base_2 ... in column order, as the generator numbers a taken name: with
        // distinct bases the copies of group g are base_g.
        const std::u16string base = ValueBase(model, s);
        const auto taken = [&](const std::u16string& candidate) {
          return std::any_of(
              columns.begin() + 1, columns.begin() + static_cast<std::ptrdiff_t>(c),
              [&](const RPColumnDef& earlier) { return runtime::shEqualsKeyword(earlier.name, candidate); });
        };
        std::u16string name;
        for (std::int64_t n = 1; name.empty() || taken(name); ++n) name = base + u"_" + runtime::shNumberText(n);
        if (name.size() > kLongestColumnName)
          name = u"column_" + runtime::shNumberText(s) + u"_" + runtime::shNumberText(group);
        column.name = name;
        column.dbName = name;
      } else if (s >= model.ColumnCount()) {
        column.name = u"column_" + runtime::shNumberText(index);
        column.type = build_.entries[c - 1].kind;
      }
      column.columnObject = nullptr;
      column.objectChain.clear();
      column.pairChain.clear();
      column.number = index;
      column.crosstabValue = index > R_ ? rpCrosstabValueIndex(build_, index) : 0;
      if (column.size == 0) column.size = IsTextType(column.type) ? 256 : FixedValueSize(column.type);
      columns[c] = std::move(column);
    }
    table.columns = std::move(columns);
    table.computedColumns = 0;
    table.blobColumns = 0;
    for (const RPColumnDef& column : table.columns) {
      if (column.compute) ++table.computedColumns;
      if (IsBlobType(column.type)) ++table.blobColumns;
    }
    table.crosstabData.clear();
    table.tabOrder.clear();
    table.currentColumn = 0;
    table.currentEntry = kNoCurrentEntry;
    rpEnsureRowLayout(table);
    // Expressions compile against the new columns from here on.
    rpBuildExprContext(instance_);
    const bool filled = rpCrosstabFillResultInOrder(instance_, build_);
    rpCrosstabSetDataTexts(table, build_);
    return filled;
  }

  void Order() {
    rpSortPrimary(instance_);
    rpReapplyFilterSortGroup(instance_, false, false);
    rpRecomputeAggregatesDeferred(instance_);
    if (!instance_.groups.empty()) rpRegroupNow(instance_);
  }

  // The header band level of a band of the source (1 for the first header band), 0 for any other band.
  std::int32_t HeaderLevel(const RPBandRecord* band) const {
    for (std::size_t i = 0; i < source_.headers.size(); ++i) {
      if (source_.headers[i].get() == band) return static_cast<std::int32_t>(i) + 1;
    }
    return 0;
  }

  bool IsTitleAboveGroups(RPObjectRecord& text) const {
    const std::int32_t level = HeaderLevel(text.band);
    if (level == 0 || level >= static_cast<std::int32_t>(source_.headers.size())) return false;
    const AttrRef& source = text.KindPart<RPTextPart>().text;
    return !source || source->source.find(u'@') == std::u16string::npos;
  }

  // How a template object is copied.
  struct Copy {
    std::u16string name;
    std::int16_t column = 0;  // a column's new number
    std::optional<std::int32_t> x;
    std::optional<std::u16string> text;         // a text's new source
    std::int32_t group = 0;                     // the column group whose value columns its expressions read
    std::optional<std::u16string> placeholder;  // the header values that a subtotal's "@" placeholder stands for
    std::pair<std::u16string, std::u16string> leading;  // the leading template's name and its copy's, for the
                                                        // objects stacked under a repeated computed field
    std::int32_t headerColumn = 0;  // the result column whose header values fill its "@" placeholders, if any
    std::int32_t headerLevel = 0;   // the header level of its band
  };

  // Makes the copy: the template's record copied by kind (see crosstab_result_record.h) with a name of its own,
  // its values that hold expressions compiled again against the result table, their names of value columns
  // pointed at the copy's column group, and the copy's own position, text or header values; linked at the end of
  // the matching band, with its live object, aggregates and dependencies. Null when the template's band has no
  // counterpart, its kind has no copy, or one of its values does not compile against the result.
  RPObjectRecord* Create(RPObjectRecord& model, const Copy& copy) {
    RPBandRecord* band = rpMatchingBand(source_, model.band, instance_);
    const GobKindTable* table = rpGobKindTable(model.kind);
    if (band == nullptr || table == nullptr || !HasCopy(model.kind)) return nullptr;
    std::unique_ptr<RPObjectRecord> record = rpCrosstabCopyRecord(model);
    if (record == nullptr) return nullptr;
    record->name = copy.name;
    for (char16_t& ch : record->name) ch = runtime::shFoldKeywordChar(ch);
    if (model.kind == ObjectKind::Column && copy.column != 0) record->KindPart<RPColumnPart>().column = copy.column;
    std::optional<std::u16string> pending;
    if (!GiveOwnValues(*record, *table, copy, pending)) return nullptr;

    RPModifyContext modify;
    modify.instance = &instance_;
    modify.resultOwner = &instance_;
    modify.exprContext = instance_.exprContext.get();
    modify.compile.instance = &instance_;
    modify.compile.exprContext = modify.exprContext;
    RPObjectRecord* made = record.get();
    if (made->kind == ObjectKind::Compute) {
      auto& part = made->KindPart<RPComputePart>();
      rpStampComputeType(*made);
      if (instance_.computedFieldCounter < 32000) part.sequence = ++instance_.computedFieldCounter;
    }
    if (made->kind == ObjectKind::Report) instance_.state2.Set(State2::HasNestedReports);
    const std::int32_t extent = rpGobRecordExtent(modify.compile, *table, *made);
    if (rpLinkGobRecord(modify.compile, band, std::move(record), extent) != 0) return nullptr;
    if (made->kind == ObjectKind::Column) {
      const auto column = static_cast<std::size_t>(made->KindPart<RPColumnPart>().column);
      if (column >= 1 && column < instance_.table->columns.size() &&
          instance_.table->columns[column].columnObject == nullptr) {
        instance_.table->columns[column].columnObject = made;
      }
    }
    RPBand* live = presentation_.FindBandById(made->band);
    presentation_.RegisterObject(*made, live != nullptr ? live->CreateGob(*made) : nullptr);
    if (made->kind == ObjectKind::Report) rpReportObjectCreated(instance_, *made);
    if (made->kind == ObjectKind::Column) {
      rpBuildColumnTabOrder(instance_);
      presentation_.CreateEditControl(*made, true);
    }
    rpRegisterObjectDependencies(instance_, *made);
    model.crosstabResults.push_back({made, copy.group, copy.headerColumn, copy.headerLevel});
    if (pending) pendingComputes_.push_back({made, &model, std::move(*pending)});
    return made;
  }

  // The computed fields whose expressions name objects made after them compile once every copy exists; one that
  // still does not compile has no copy.
  void CompilePendingComputes() {
    if (pendingComputes_.empty()) return;
    RPExprContext& context = instance_.exprContext != nullptr ? *instance_.exprContext : rpBuildExprContext(instance_);
    bool bound = false;
    for (auto& [record, model, source] : pendingComputes_) {
      if (presentation_.FindObjectRecord(record) == nullptr) continue;
      AttrRef& expression = record->KindPart<RPComputePart>().expression;
      AttrRef own = rpExprCopyHolder(*expression);
      if (own) {
        own->source = source;
        own->flags.Clear(ExprNodeFlag::LiteralPlaceholder);
        rpAttrExprRecompile(context, own, false);
      }
      if (!own) {
        std::erase_if(model->crosstabResults, [&](const RPCrosstabResult& made) { return made.record == record; });
        RPModifyContext modify;
        modify.instance = &instance_;
        modify.resultOwner = &instance_;
        if (instance_.hitObject == record) instance_.hitObject = nullptr;
        presentation_.DestroyObject(record, modify);
        continue;
      }
      rpUnregisterObjectDependencies(instance_, *record);
      expression = std::move(own);
      rpStampComputeType(*record);
      if (rpBindObjectAggregates(instance_, *record, AggregateBinding::ComputedValue) > 0) bound = true;
      rpRegisterObjectDependencies(instance_, *record);
    }
    pendingComputes_.clear();
    if (bound) rpMarkAggregatesDirty(instance_);
  }

  // The copy's values that differ from its template's: each value with an expression, or whose text the copy
  // changes, becomes the copy's own, compiled against the result table. A value that several attributes of the
  // template share stays shared among the copy's. False when one does not compile there.
  bool GiveOwnValues(RPObjectRecord& record, const GobKindTable& table, const Copy& copy,
                     std::optional<std::u16string>& pending) {
    RPExprContext& context = instance_.exprContext != nullptr ? *instance_.exprContext : rpBuildExprContext(instance_);
    const RPGobParts parts = record.part ? static_cast<RPGobKindPart&>(*record.part).Parts() : RPGobParts{};
    AttrRef* computed = record.kind == ObjectKind::Compute ? &record.KindPart<RPComputePart>().expression : nullptr;
    AttrRef* text = record.kind == ObjectKind::Text ? &record.KindPart<RPTextPart>().text : nullptr;
    AttrRef* x = nullptr;
    if (copy.x && record.kind != ObjectKind::Line) {
      for (const GobRow& row : table.rows) {
        if (row.geometry == GobGeometry::X && row.slot != nullptr) x = row.slot(record, false);
      }
    }
    const bool renames = copy.group > 0 || !copy.leading.first.empty();
    std::map<const RPAttrValue*, AttrRef> owned;  // by the template's value
    bool compiled = true;
    rpForEachAttributeSlot(record, [&](AttrRef& slot) {
      if (!slot || !compiled) return;
      const bool special = &slot == x || (&slot == text && copy.text) || (&slot == computed && copy.placeholder);
      if (!special) {
        if (const auto known = owned.find(slot.get()); known != owned.end()) {
          slot = known->second;
          return;
        }
      }
      const RPAttrValue& value = *slot;
      // An expression list (a graph's series, categories and values) holds its items as children.
      const bool reads = value.expression != nullptr || !value.children.empty();
      std::u16string source = value.source;
      if (reads && renames) {
        // A value written as "constant<TAB>expression" has its names in the expression.
        const std::size_t tab = source.find(u'\t');
        const std::size_t from = tab == std::u16string::npos ? 0 : tab + 1;
        source = source.substr(0, from) +
                 RenameValueColumns(std::u16string_view(source).substr(from), copy.group, copy.leading);
      }
      if (copy.headerColumn > 0 && !special && source.find(u'@') != std::u16string::npos) {
        source = rpCrosstabFillHeaderValues(source, *instance_.table, copy.headerColumn, copy.headerLevel, fieldNames_);
      }
      if (&slot == x) source = runtime::shNumberText(*copy.x);
      if (&slot == text && copy.text) source = *copy.text;
      if (&slot == computed && copy.placeholder && source.find(u'@') != std::u16string::npos) {
        source = rpCrosstabHeaderText(source, *copy.placeholder);
      }
      const bool uncompiled = value.flags.Has(ExprNodeFlag::LiteralPlaceholder);
      if (!reads && !uncompiled && source == value.source) return;  // a constant stays shared
      AttrRef own = rpExprCopyHolder(value);
      if (!own) {
        compiled = false;
        return;
      }
      own->source = std::move(source);
      const UnitKind dataType = value.unitKind;
      std::u16string text = own->source;
      rpAttrExprRecompile(context, own, &slot != computed);
      if (!own && &slot == computed) {
        // It may name a computed field made after it: compiled again once every copy exists.
        own = rpExprNewConstant(context, op::kAnyKind);
        own->flags.Set(ExprNodeFlag::LiteralPlaceholder);
        own->source = text;
        pending = std::move(text);
      }
      if (!own) {
        compiled = false;
        return;
      }
      if (&slot == parts.format) own->unitKind = dataType;  // the format goes on formatting the type it did
      if (!special) owned.emplace(slot.get(), own);
      slot = std::move(own);
    });
    return compiled;
  }

  static std::int32_t ConstantOf(const AttrRef& attribute) { return attribute ? attribute->constantLong : 0; }

  static std::pair<std::int32_t, std::int32_t> XAndWidth(RPObjectRecord& record) {
    switch (record.kind) {
      case ObjectKind::Column: {
        auto& part = record.KindPart<RPColumnPart>();
        return {ConstantOf(part.x), ConstantOf(part.width)};
      }
      case ObjectKind::Compute: {
        auto& part = record.KindPart<RPComputePart>();
        return {ConstantOf(part.x), ConstantOf(part.width)};
      }
      case ObjectKind::Text: {
        auto& part = record.KindPart<RPTextPart>();
        return {ConstantOf(part.x), ConstantOf(part.width)};
      }
      default:
        return {0, 0};
    }
  }

  // The name of copy `group` of a template: its own name in the first group (or a single copy), else a free name
  // made of it and the group number; no name for a template without one.
  std::u16string NameFor(const RPObjectRecord& model, std::int32_t group) {
    if (model.name.empty()) return {};
    if (group <= 0) return model.name;
    return rpCrosstabUniqueName(presentation_, static_cast<std::uint32_t>(group),
                                model.name + u"_" + runtime::shNumberText(group));
  }

  std::u16string RenameValueColumns(std::u16string_view text, std::int32_t group,
                                    const std::pair<std::u16string, std::u16string>& leading) const {
    return rpCrosstabRenameValueColumns(text, *source_.table, *instance_.table, R_, V_, group, leading);
  }

  // The header value of `field` (0 the outermost) for result column `column`.
  std::u16string HeaderValue(std::int32_t column, std::size_t field) const {
    const auto& values = instance_.table->columns[static_cast<std::size_t>(column)].headerValues;
    return field < values.size() ? values[field] : std::u16string();
  }

  // The fields the "@" words of a text name.
  std::vector<std::size_t> PlaceholderFields(std::u16string_view source, std::int32_t level) const {
    std::vector<std::size_t> fields;
    for (std::size_t at = source.find(u'@'); at != std::u16string_view::npos; at = source.find(u'@', at + 1)) {
      const std::size_t end = rpCrosstabPlaceholderEnd(source, at);
      fields.push_back(rpCrosstabPlaceholderField(source.substr(at + 1, end - at - 1), level, fieldNames_));
    }
    return fields;
  }

  // Whether two result columns show the same values of the given column fields and of every field outside them.
  bool SameOuter(std::int32_t a, std::int32_t b, const std::vector<std::size_t>& fields) const {
    return std::all_of(fields.begin(), fields.end(), [&](std::size_t f) {
      for (std::size_t k = 0; k <= f; ++k) {
        if (HeaderValue(a, k) != HeaderValue(b, k)) return false;
      }
      return true;
    });
  }

  // Makes each header text over outer column fields as wide as the value columns it spans, once the grid stands.
  void FitSpanningHeaders() {
    const ScopedFlag rebuilding(instance_.state3, State3::CrosstabRebuilding);
    const ScopedFlag building(instance_.state2, State2::BuildInProgress);
    for (const auto& [name, last] : spans_) {
      RPObjectRecord* header = name.empty() ? nullptr : presentation_.LookupRecord(name);
      if (header == nullptr || last >= instance_.table->ColumnCount()) continue;
      RPObjectRecord* column = instance_.table->columns[static_cast<std::size_t>(last)].columnObject;
      if (column == nullptr) continue;
      // From its own left edge to one pixel past the right edge of the last column it heads, narrower than its
      // template too.
      const std::int32_t x = XAndWidth(*header).first;
      const auto [lastX, lastWidth] = XAndWidth(*column);
      const std::int32_t spanned = lastX + lastWidth - x + rpPixelsToUnitsX(instance_, 1);
      if (spanned != XAndWidth(*header).second)
        presentation_.ModifyRequest(name + u".width=" + runtime::shNumberText(spanned));
    }
  }

  // The copies of one column group name the computed fields of their own group: a reference to a computed field
  // whose copy in the group took another name is pointed at that copy, in the compiled expression and its text.
  void RepointNameReferences() {
    std::map<std::int32_t, std::vector<std::pair<std::u16string, std::u16string>>> renamed;  // by group
    std::vector<RPCrosstabResult> made;
    rpForEachBandRecord(source_, [&](RPBandRecord& band) {
      for (const auto& model : band.objects) {
        for (const RPCrosstabResult& result : model->crosstabResults) {
          made.push_back(result);
          if (model->kind == ObjectKind::Compute && !model->name.empty() && result.record->name != model->name) {
            renamed[result.group].emplace_back(model->name, result.record->name);
          }
        }
      }
    });
    for (const RPCrosstabResult& result : made) {
      const auto names = renamed.find(result.group);
      if (names == renamed.end()) continue;
      bool changed = false;
      ForEachHolder(*result.record, [&](RPAttrValue& holder) {
        if (!holder.expression) return;
        std::vector<const RPExprNode*> references;
        rpExprCollectCrosstabRefs(references, holder.expression.get());
        bool named = false;
        for (const RPExprNode* reference : references) {
          for (const auto& [from, to] : names->second) {
            if (reference->text != from) continue;
            const_cast<RPExprNode*>(reference)->text = to;  // the node belongs to this copy's expression
            named = true;
            break;
          }
        }
        if (!named) return;
        const std::size_t tab = holder.source.find(u'\t');
        const std::size_t from = tab == std::u16string::npos ? 0 : tab + 1;
        std::u16string text = holder.source.substr(from);
        for (const auto& pair : names->second) {
          text = rpCrosstabRenameValueColumns(text, *source_.table, *instance_.table, R_, V_, 0, pair);
        }
        holder.source = holder.source.substr(0, from) + text;
        changed = true;
      });
      if (changed) {
        rpUnregisterObjectDependencies(instance_, *result.record);
        rpRegisterObjectDependencies(instance_, *result.record);
      }
    }
  }

  // Copies the objects stacked in a template grid column under the copy `leading` of its leading object.
  void CopyStacked(const RPGridLayout::Entry& column, RPObjectRecord& leading, std::int32_t group,
                   std::int32_t resultColumn, bool firstCopy) {
    const std::int32_t templateX = XAndWidth(*column.leading).first;
    const std::int32_t leadingX = XAndWidth(leading).first;
    for (RPObjectRecord* stacked : column.stacked) {
      if (stacked == column.leading || stacked == nullptr || !HasCopy(stacked->kind)) continue;
      // Computed fields and texts come with every copy; columns, pictures, lines and shapes once, with the first
      // (a stacked column keeps its template's number, so further copies would only show it again).
      const bool repeats = stacked->kind == ObjectKind::Compute || stacked->kind == ObjectKind::Text;
      if (!repeats && !firstCopy) continue;
      // A title without placeholders above the last header band over value columns (the field names over the
      // column groups) stands once, over the first copy.
      // A subtotal's title stands over every subtotal, each closing its own group.
      if (stacked->kind == ObjectKind::Text && !firstCopy && column.leading->kind != ObjectKind::Compute &&
          IsTitleAboveGroups(*stacked)) {
        continue;
      }
      Copy copy;
      copy.name = NameFor(*stacked, group);
      copy.x = leadingX + (XAndWidth(*stacked).first - templateX);
      if (stacked->kind == ObjectKind::Column) copy.column = stacked->KindPart<RPColumnPart>().column;
      if (resultColumn > R_) {
        copy.headerColumn = resultColumn;
        copy.headerLevel = HeaderLevel(stacked->band);
      }
      if (stacked->kind == ObjectKind::Text && resultColumn > R_) {
        const AttrRef& text = stacked->KindPart<RPTextPart>().text;
        const std::u16string source = text ? text->source : std::u16string();
        const std::int32_t level = copy.headerLevel;
        if (source.find(u'@') != std::u16string::npos) {
          // A header over outer fields stands once over all the groups whose values it shows.
          const std::vector<std::size_t> fields = PlaceholderFields(source, level);
          const bool outerOnly = column.leading->kind == ObjectKind::Column && !fields.empty() &&
                                 std::all_of(fields.begin(), fields.end(),
                                             [&](std::size_t f) { return static_cast<std::int32_t>(f) < F_ - 1; });
          if (outerOnly && group > 0 && SameOuter(resultColumn - V_, resultColumn, fields)) continue;
          copy.text = rpCrosstabFillHeaderValues(source, *instance_.table, resultColumn, level, fieldNames_);
          if (outerOnly) {
            // It spans the value columns of every following group with the same values.
            std::int32_t last = R_ + (group + 1) * V_;
            while (last + V_ < instance_.table->ColumnCount() && SameOuter(resultColumn, last + V_, fields)) last += V_;
            if (last > R_ + (group + 1) * V_ || V_ > 1) spans_.push_back({copy.name, last});
          }
        }
      }
      copy.group = group;
      if (column.leading->kind == ObjectKind::Compute && leading.name != column.leading->name) {
        copy.leading = {runtime::shLowerKeyword(column.leading->name), leading.name};
      }
      Create(*stacked, copy);
    }
  }

  // Makes the copy of one plan entry for a group; answers it (null when nothing was made).
  RPObjectRecord* MakeLeading(PlanEntry& entry, std::int32_t group, std::int32_t& nextColumn, bool countsColumn) {
    RPObjectRecord& model = *entry.column->leading;
    Copy copy;
    copy.name = NameFor(model, entry.copies);
    copy.x = cursor_;
    std::int32_t resultColumn = 0;
    if (model.kind == ObjectKind::Column) {
      const std::int16_t templateColumn = model.KindPart<RPColumnPart>().column;
      resultColumn = templateColumn <= R_ ? templateColumn : templateColumn + group * V_;
      copy.column = static_cast<std::int16_t>(resultColumn);
      // A value column's copy goes by its result column's name when that is free.
      if (group > 0 && !model.name.empty() && resultColumn < instance_.table->ColumnCount()) {
        copy.name = rpCrosstabUniqueName(presentation_, 1,
                                         instance_.table->columns[static_cast<std::size_t>(resultColumn)].name);
      }
      if (countsColumn) ++nextColumn;
    } else {
      resultColumn = R_ + group * V_ + 1;
      if (entry.functionIndex > 0) {
        // A subtotal totals the groups that share its group's header values from its level out.
        const std::int32_t last = R_ + (group + 1) * V_;
        resultColumn = std::min(last, instance_.table->ColumnCount() - 1);
        copy.placeholder = rpCrosstabColumnValueText(*instance_.table, resultColumn, entry.functionIndex);
      }
    }
    copy.group = entry.part == PlanEntry::Part::Value ? group : 0;
    if (entry.part == PlanEntry::Part::Value && resultColumn > R_) {
      copy.headerColumn = std::min(resultColumn, instance_.table->ColumnCount() - 1);
    }
    RPObjectRecord* made = Create(model, copy);
    if (made == nullptr) return nullptr;
    ++entry.copies;
    // The copies of the value part carry the repeat mark: they stand once per column group.
    if (entry.part == PlanEntry::Part::Value && made->kind == ObjectKind::Compute) {
      made->KindPart<RPComputePart>().crosstabRepeat = true;
    } else if (entry.part == PlanEntry::Part::Value && made->kind == ObjectKind::Column) {
      made->KindPart<RPColumnPart>().columnFlags.Set(ColumnFlag::CrosstabRepeat);
    }
    const auto [x, width] = XAndWidth(*made);
    cursor_ = x + width + rpPixelsToUnitsX(instance_, 1);
    CopyStacked(*entry.column, *made, entry.part == PlanEntry::Part::Value ? group : 0,
                std::min(resultColumn, instance_.table->ColumnCount() - 1), entry.copies == 1);
    return made;
  }

  void MakeObjects() {
    if (source_.gridLayout == nullptr) return;
    // Modify requests apply to the crosstab itself while its result objects are made.
    const ScopedFlag rebuilding(instance_.state3, State3::CrosstabRebuilding);
    const ScopedFlag building(instance_.state2, State2::BuildInProgress);
    std::int32_t nextColumn = 1;
    cursor_ = plan_.empty() ? 0 : XAndWidth(*plan_.front().column->leading).first;
    for (PlanEntry& entry : plan_) {
      if (entry.part == PlanEntry::Part::Row) MakeLeading(entry, 0, nextColumn, true);
    }
    for (std::int32_t group = 0; group < G_; ++group) {
      for (PlanEntry& entry : plan_) {
        if (entry.part != PlanEntry::Part::Value) continue;
        if (entry.functionIndex > 0) {
          // After each group of the field `index` places out from the innermost.
          const auto last = static_cast<std::size_t>(R_ + (group + 1) * V_ - 1);
          if (last >= build_.entries.size() || build_.entries[last].groupEnds < entry.functionIndex - 1) continue;
          if (entry.functionIndex > 1 && build_.entries[last].groupEnds < 1) continue;
        }
        MakeLeading(entry, group, nextColumn, true);
      }
    }
    for (PlanEntry& entry : trailing_) MakeLeading(entry, 0, nextColumn, false);
    // The objects outside the grid columns (the background and foreground bands) are copied once.
    for (RPBandRecord* band : {source_.background.get(), source_.foreground.get()}) {
      if (band == nullptr) continue;
      std::vector<RPObjectRecord*> models;
      for (const auto& record : band->objects) models.push_back(record.get());
      for (RPObjectRecord* model : models) {
        Copy copy;
        copy.name = model->name;
        if (model->kind == ObjectKind::Column) copy.column = model->KindPart<RPColumnPart>().column;
        Create(*model, copy);
      }
    }
  }

  RPRecordpane& presentation_;
  RPInstance& instance_;
  RPInstance& source_;
  RPCrosstabBuild& build_;
  std::int32_t R_ = 0, V_ = 1, F_ = 0, G_ = 0;
  std::vector<std::u16string> fieldNames_;
  std::vector<PlanEntry> plan_, trailing_;
  std::int32_t cursor_ = 0;
  // The computed fields whose expressions compile once every copy exists, with their templates and texts.
  struct PendingCompute {
    RPObjectRecord* record;
    RPObjectRecord* model;
    std::u16string source;
  };
  std::vector<PendingCompute> pendingComputes_;
  // The header texts over outer fields by name, with the last result column each spans.
  std::vector<std::pair<std::u16string, std::int32_t>> spans_;
};

}  // namespace

std::u16string rpCrosstabUniqueName(RPRecordpane& presentation, std::uint32_t start, std::u16string_view base) {
  RPInstance& instance = presentation.Instance();
  const RPInstance* source = instance.crosstabSource.get();
  const auto taken = [&](std::u16string_view name) {
    return presentation.LookupRecord(name) != nullptr || (source != nullptr && source->presentation != nullptr &&
                                                          source->presentation->LookupRecord(name) != nullptr);
  };
  if (!base.empty() && base.size() < 41 && !taken(base)) return std::u16string(base);
  const std::u16string prefix = base.empty() ? std::u16string(u"obj") : std::u16string(base.substr(0, 34));
  for (std::uint64_t n = start;; ++n) {
    std::u16string name = prefix + u"_" + runtime::shNumberText(static_cast<std::int64_t>(n));
    if (!taken(name)) return name;
  }
}

bool rpCrosstabRebuild(RPRecordpane& presentation, RPCrosstabBuild& build) {
  RPInstance& instance = presentation.Instance();
  RPInstance* source = rpEnsureCrosstabSource(instance);
  if (source == nullptr || source->table == nullptr || source->presentation == nullptr) return false;
  return Rebuild(presentation, *source, build).Run();
}

}  // namespace rp
