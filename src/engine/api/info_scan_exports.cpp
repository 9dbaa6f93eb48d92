// The object-information scan: a design tool's walk over the bands, objects and table columns of an instance, and
// the records it fills with the source texts of their settings.
//
// A scan's state lives here, in a table of the engine, under a number the caller's scan record holds; every call
// finds it again and checks that its instance still lives. Texts are copied into the state so that they stay put
// until the scan ends, whatever the instance does meanwhile.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/api/definition_ops.h"
#include "engine/api/export_support.h"
#include "engine/api/window_door.h"
#include "engine/control/richtext/rich_text_callbacks.h"
#include "engine/core/group_record.h"
#include "engine/core/host_call_in.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/rich_text_settings.h"
#include "engine/core/syntax_output.h"
#include "engine/core/tree_settings.h"
#include "engine/crosstab/crosstab_source.h"
#include "engine/data/data_syntax_writer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/table_record.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/background.h"
#include "engine/gobs/bitmap_gob.h"
#include "engine/gobs/brush.h"
#include "engine/gobs/button_gob.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/crosstab_gob.h"
#include "engine/gobs/effects.h"
#include "engine/gobs/font.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/graph_gob.h"
#include "engine/gobs/group_box_gob.h"
#include "engine/gobs/ink_picture_gob.h"
#include "engine/gobs/ole_gob.h"
#include "engine/gobs/pen.h"
#include "engine/gobs/report_gob.h"
#include "engine/gobs/table_blob_gob.h"
#include "engine/gobs/tooltip.h"
#include "platform/window/window_system.h"
#include "recordpane/info.h"
#include "runtime/files/text_encoding.h"
#include "runtime/text/text_basics.h"

using namespace rp;

namespace {

struct RegionEntry {
  RPInfoRegion region{};
  RPBandRecord* band = nullptr;
};

// Texts copied for the host, kept as long as their keeper.
struct TextKeeper {
  std::deque<std::u16string> texts;

  const RPChar* Text(std::u16string_view text) {
    texts.emplace_back(text);
    return reinterpret_cast<const RPChar*>(texts.back().c_str());
  }
  const RPChar* Source(const AttrRef& value) { return value != nullptr ? Text(value->source) : nullptr; }
  const RPChar* Plain(std::u16string_view text) { return text.empty() ? nullptr : Text(text); }
};

// The records that outlive a scan: the update actions' methods and the rich-text document's fields, made once per
// instance and freed with it.
struct InstanceRecords : TextKeeper {
  bool methodsMade = false;
  bool fieldsMade = false;
  std::deque<RPInfoRichTextInputField> inputFields;
  std::deque<RPInfoRichTextField> columnFields;
  std::deque<RPInfoWebService> services;
  std::deque<std::vector<RPInfoUpdateArgument>> arguments;
  std::deque<RPInfoUpdateMethod> methods;
  const RPInfoUpdateMethod* insertMethod = nullptr;
  const RPInfoUpdateMethod* deleteMethod = nullptr;
  const RPInfoUpdateMethod* updateMethod = nullptr;
};

InstanceRecords& InstanceRecordsOf(const RPInstance& instance) {
  std::shared_ptr<void>& kept = rpHostCallIn(instance).infoRecords;
  if (kept == nullptr) kept = std::make_shared<InstanceRecords>();
  return *std::static_pointer_cast<InstanceRecords>(kept);
}

// What a scan holds between calls.
struct ScanState : TextKeeper {
  InstanceHandle owner = 0;         // the instance the caller named; its life bounds the scan's
  RPInstance* described = nullptr;  // the instance walked: the owner, or the source of its dynamic crosstab
  std::vector<RegionEntry> regions;
  std::size_t regionCursor = 0;
  bool regionStarted = false;
  RPBandRecord* currentBand = nullptr;
  std::size_t objectCursor = 0;
  RPObjectRecord* currentObject = nullptr;
  std::int32_t columnCursor = -1;
  std::set<const RPObjectRecord*> objects;  // every object the walk can hand out
  // Owned copies: texts, by-item arrays, sort keys, link-argument lists.
  std::deque<std::vector<const RPChar*>> arrays;
  std::deque<std::vector<RPInfoSortKey>> sortKeys;
  std::deque<RPInfoSortKeys> sorts;
  std::deque<RPInfoList> lists;
  std::deque<std::vector<RPInfoArgument>> argumentEntries;
  std::deque<RPInfoArguments> arguments;
  std::unique_ptr<RPInfoTree> tree;
  std::deque<RPInfoTreeLevel> levels;

  // A list of copies of `texts`, kept by the scan.
  const RPInfoList* List(const std::vector<std::u16string>& items) {
    std::vector<const RPChar*>& pointers = arrays.emplace_back();
    for (const std::u16string& text : items) pointers.push_back(Text(text));
    return &lists.emplace_back(RPInfoList{static_cast<int32_t>(pointers.size()), pointers.data()});
  }
};

std::mutex g_scansMutex;
std::map<std::uint64_t, std::unique_ptr<ScanState>> g_scans;
std::uint64_t g_nextScan = 1;

// The scan state of `scan` while its instance lives; null otherwise.
ScanState* StateOf(const RPInfoScan* scan) {
  if (scan == nullptr) return nullptr;
  std::lock_guard lock(g_scansMutex);
  auto found = g_scans.find(scan->state);
  if (found == g_scans.end()) return nullptr;
  ScanState& state = *found->second;
  if (ResolveInstance(state.owner) == nullptr) return nullptr;
  if (reinterpret_cast<InstanceHandle>(scan->instance) != state.owner) return nullptr;
  return &state;
}

const RPObjectRecord* ObjectOf(ScanState& state, RPInfoObject object) {
  const auto* record = reinterpret_cast<const RPObjectRecord*>(object);
  return state.objects.contains(record) ? record : nullptr;
}

// ---- Settings by keyword: the kind's own table first, then its attribute groups. ----

template <class Part, std::size_t N>
const AttrRef* FindIn(const std::array<AttributeRow<Part>, N>& rows, const Part* part, std::u16string_view keyword) {
  if (part == nullptr) return nullptr;
  for (const auto& row : rows) {
    if (runtime::shCompareKeyword(row.keyword, keyword) == 0) return &(part->*(row.slot));
  }
  return nullptr;
}

const AttrRef* FindSetting(RPObjectRecord& record, std::u16string_view keyword) {
  if (const GobKindTable* table = rpGobKindTable(record.kind)) {
    for (const GobRow& row : table->rows) {
      if (row.slot != nullptr && runtime::shCompareKeyword(row.keyword, keyword) == 0) return row.slot(record, false);
    }
  }
  if (const AttrRef* found = FindIn(kTooltipAttributes, &record.tooltip, keyword)) return found;
  auto* kindPart = dynamic_cast<RPGobKindPart*>(record.part.get());
  if (kindPart == nullptr) return nullptr;
  const RPGobParts parts = kindPart->Parts();
  if (const AttrRef* found = FindIn(kBackgroundAttributes, parts.background, keyword)) return found;
  if (const AttrRef* found = FindIn(kEffectsAttributes, parts.effects, keyword)) return found;
  if (const AttrRef* found = FindIn(kPenAttributes, parts.pen, keyword)) return found;
  if (const AttrRef* found = FindIn(kBrushAttributes, parts.brush, keyword)) return found;
  if (parts.font != nullptr) {
    if (const AttrRef* found = FindIn(kFontAttributes, parts.font->get(), keyword)) return found;
  }
  // The display format that the kind reads outside its table.
  if (parts.format != nullptr && runtime::shCompareKeyword(u"FORMAT", keyword) == 0) return parts.format;
  return nullptr;
}

std::int32_t NumberSetting(RPObjectRecord& record, std::u16string_view keyword) {
  if (const GobKindTable* table = rpGobKindTable(record.kind)) {
    for (const GobRow& row : table->rows) {
      if (row.number != nullptr && runtime::shCompareKeyword(row.keyword, keyword) == 0) return *row.number(record);
    }
  }
  return 0;
}

// Fills a record object by object from one scan.
class Filler {
 public:
  Filler(ScanState& state, RPObjectRecord& record) : state_(state), record_(record) {}

  const RPChar* operator()(std::u16string_view keyword) {
    const AttrRef* value = FindSetting(record_, keyword);
    return value != nullptr ? state_.Source(*value) : nullptr;
  }
  const RPChar* Name() { return state_.Plain(record_.name); }
  const RPChar* Of(const AttrRef& value) { return state_.Source(value); }
  const RPChar* Plain(std::u16string_view text) { return state_.Plain(text); }
  // The database name of the table column numbered `column` (the blob column a blob object shows).
  const RPChar* ColumnDbName(std::int32_t column) {
    const RPTableRecord* table = state_.described->table.get();
    if (table == nullptr || column < 1 || static_cast<std::size_t>(column) >= table->columns.size()) return nullptr;
    return state_.Plain(table->columns[static_cast<std::size_t>(column)].dbName);
  }
  const RPInfoList* List(const std::vector<std::u16string>& texts) { return state_.List(texts); }
  std::int32_t Flag(ObjectFlag flag) const { return record_.flags.Has(flag) ? 1 : 0; }
  std::int32_t Role() { return NumberSetting(record_, u"ACCESSIBLEROLE"); }

  void Font(RPInfoFontTexts& font) {
    font = {(*this)(u"FONT.HEIGHT"),  (*this)(u"FONT.WIDTH"),       (*this)(u"FONT.WEIGHT"),
            (*this)(u"FONT.ITALIC"),  (*this)(u"FONT.UNDERLINE"),   (*this)(u"FONT.STRIKETHROUGH"),
            (*this)(u"FONT.CHARSET"), (*this)(u"FONT.PITCH"),       (*this)(u"FONT.FAMILY"),
            (*this)(u"FONT.FACE"),    (*this)(u"FONT.ORIENTATION"), (*this)(u"FONT.ESCAPEMENT")};
  }
  void Brush(RPInfoBrushTexts& brush) {
    brush = {(*this)(u"BACKGROUND.COLOR"),
             (*this)(u"BACKGROUND.TRANSPARENCY"),
             (*this)(u"BACKGROUND.GRADIENT.COLOR"),
             (*this)(u"BACKGROUND.GRADIENT.TRANSPARENCY"),
             (*this)(u"BACKGROUND.GRADIENT.ANGLE"),
             (*this)(u"BACKGROUND.BRUSHMODE"),
             (*this)(u"BACKGROUND.GRADIENT.REPETITION.MODE"),
             (*this)(u"BACKGROUND.GRADIENT.REPETITION.COUNT"),
             (*this)(u"BACKGROUND.GRADIENT.REPETITION.LENGTH"),
             (*this)(u"BACKGROUND.GRADIENT.FOCUS"),
             (*this)(u"BACKGROUND.GRADIENT.SCALE"),
             (*this)(u"BACKGROUND.GRADIENT.SPREAD")};
  }
  void Tooltip(RPInfoTooltipTexts& tip) {
    const RPTooltipPart& t = record_.tooltip;
    tip = {state_.Source(t.enabled),      state_.Source(t.tip),          state_.Source(t.title),
           state_.Source(t.isBubble),     state_.Source(t.textColor),    state_.Source(t.backColor),
           state_.Source(t.icon),         state_.Source(t.maxWidth),     state_.Source(t.transparency),
           state_.Source(t.delayVisible), state_.Source(t.delayInitial), state_.Source(t.hasCloseButton),
           state_.Source(t.position)};
  }
  void Pen(RPInfoPenTexts& pen) { pen = {(*this)(u"PEN.STYLE"), (*this)(u"PEN.WIDTH"), (*this)(u"PEN.COLOR")}; }
  void Html(RPInfoHtmlLink& html) {
    html.link = (*this)(u"HTML.LINK");
    html.target = (*this)(u"HTML.LINKTARGET");
    auto* kindPart = dynamic_cast<RPGobKindPart*>(record_.part.get());
    if (kindPart == nullptr) return;
    const std::unique_ptr<RPHtmlLink>* link = kindPart->Parts().htmlLink;
    if (link == nullptr || *link == nullptr || !(*link)->hasArguments) return;
    std::vector<std::u16string> pairs;
    for (const auto& [name, value] : (*link)->pairs) {
      pairs.push_back(name + u'\t' + (value != nullptr ? value->source : std::u16string()));
    }
    html.arguments = List(pairs);
  }

 private:
  ScanState& state_;
  RPObjectRecord& record_;
};

// Sets the seven layout switches that start at `first` (resizeable, moveable, height.autosize, slideleft, allabove,
// directlyabove, hidesnaked); `withAutosize` false for the six that leave out height.autosize.
void LayoutSwitches(const Filler& fill, int32_t* first, bool withAutosize) {
  int32_t* out = first;
  *out++ = fill.Flag(ObjectFlag::Resizeable);
  *out++ = fill.Flag(ObjectFlag::Moveable);
  if (withAutosize) *out++ = fill.Flag(ObjectFlag::HeightAutosize);
  *out++ = fill.Flag(ObjectFlag::SlideLeft);
  *out++ = fill.Flag(ObjectFlag::SlideUpAllAbove);
  *out++ = fill.Flag(ObjectFlag::SlideUpDirectlyAbove);
  *out = fill.Flag(ObjectFlag::HideSnaked);
}

// The font, effects, background and tooltip that the text-bearing records share, in their order.
template <class Record>
void FillLook(Filler& f, Record& r) {
  f.Font(r.font);
  r.transparency = f(u"TRANSPARENCY");
  r.blur = f(u"BLUR");
  r.backgroundMode = f(u"BACKGROUND.MODE");
  f.Brush(r.brush);
  f.Tooltip(r.tooltip);
}

// The position, size and tooltip of the records whose kinds keep them in their own part.
template <class Record, class Part>
void Place(Filler& f, Record& r, const Part& part) {
  r.x = f.Of(part.x);
  r.y = f.Of(part.y);
  r.width = f.Of(part.width);
  r.height = f.Of(part.height);
  f.Tooltip(r.tooltip);
}

// The accessible description, name and role, which every record ends with.
template <class Record, class Part>
void Accessible(Filler& f, Record& r, const Part& part) {
  r.accessibleDescription = f.Of(part.accessibleDescription);
  r.accessibleName = f.Of(part.accessibleName);
  r.accessibleRole = part.accessibleRole;
}

// The same, for kinds that keep them among their keyword settings.
template <class Record>
void Accessible(Filler& f, Record& r) {
  r.accessibleDescription = f(u"ACCESSIBLEDESCRIPTION");
  r.accessibleName = f(u"ACCESSIBLENAME");
  r.accessibleRole = f.Role();
}

// The tag and the mouse pointer, which most records carry side by side.
template <class Record>
void TagAndPointer(Filler& f, Record& r) {
  r.tag = f(u"TAG");
  r.pointer = f(u"POINTER");
}

// Runs `fill` on the record of an object of `kind` from an open scan, after zero-filling `out`; an object of
// another kind or of no open scan leaves `out` zero-filled.
template <class Record, class Fill>
void FillRecord(RPInfoScan* scan, RPInfoObject object, Record* out, std::initializer_list<ObjectKind> kinds,
                Fill&& fill) {
  Guarded(0, [&] {
    if (out == nullptr) return 0;
    std::memset(out, 0, sizeof(Record));
    ScanState* state = StateOf(scan);
    if (state == nullptr) return 0;
    const RPObjectRecord* record = ObjectOf(*state, object);
    if (record == nullptr) return 0;
    bool matches = false;
    for (ObjectKind kind : kinds) matches = matches || record->kind == kind;
    if (!matches) return 0;
    auto& writable = const_cast<RPObjectRecord&>(*record);
    Filler filler(*state, writable);
    out->visible = filler(u"VISIBLE");
    out->name = filler.Name();
    fill(filler, *out, writable);
    return 0;
  });
}

// ---- Regions. ----

void BandTexts(ScanState& state, RegionEntry& entry, RPBandRecord* band) {
  RPInfoRegion& r = entry.region;
  entry.band = band;
  if (band == nullptr) return;
  r.firstObject = band->objects.empty() ? nullptr : reinterpret_cast<RPInfoObject>(band->objects.front().get());
  r.height = band->height;
  r.pointer = state.Source(band->pointer);
  const RPBandBackground& b = band->background;
  r.brush = {state.Source(b.colour),
             state.Source(b.transparency),
             state.Source(b.gradientColour),
             state.Source(b.gradientTransparency),
             state.Source(b.gradientAngle),
             state.Source(b.brushMode),
             state.Source(b.gradientRepetitionMode),
             state.Source(b.gradientRepetitionCount),
             state.Source(b.gradientRepetitionLength),
             state.Source(b.gradientFocus),
             state.Source(b.gradientScale),
             state.Source(b.gradientSpread)};
  r.heightAutosize = band->heightAutosize ? 1 : 0;
  for (const auto& object : band->objects) state.objects.insert(object.get());
}

void GroupTexts(ScanState& state, RPInfoRegion& r, const RPGroupRecord& group, const RPInstance& instance) {
  std::vector<const RPChar*>& by = state.arrays.emplace_back();
  for (const RPGroupBy& item : group.by) {
    if (item.expression != nullptr) {
      by.push_back(state.Text(item.expression->source));
    } else if (instance.table != nullptr && item.column > 0 &&
               static_cast<std::size_t>(item.column) < instance.table->columns.size()) {
      by.push_back(state.Text(instance.table->columns[static_cast<std::size_t>(item.column)].name));
    } else {
      by.push_back(nullptr);
    }
  }
  r.byCount = static_cast<int16_t>(by.size());
  r.by = by.empty() ? nullptr : by.data();
  r.newPage = group.newPage ? 1 : 0;
  r.resetPageCount = group.resetPageCount ? 1 : 0;
  r.headerSuppress = group.headerSuppress ? 1 : 0;
}

RegionEntry& AddRegion(ScanState& state, std::int16_t kind, std::int16_t index, RPBandRecord* band) {
  RegionEntry& entry = state.regions.emplace_back();
  entry.region.kind = kind;
  entry.region.index = index;
  BandTexts(state, entry, band);
  return entry;
}

// The instance a scan of `instance` walks: the source of a dynamic crosstab in the crosstab style.
RPInstance& DescribedInstance(RPInstance& instance) {
  if (instance.presentationStyle == PresentationStyle::Crosstab && instance.crosstabSource != nullptr &&
      instance.foreground != nullptr) {
    for (const auto& object : instance.foreground->objects) {
      if (object->kind == ObjectKind::Crosstab && object->part != nullptr &&
          object->KindPart<RPCrosstabPart>().dynamic) {
        return *instance.crosstabSource;
      }
    }
  }
  return instance;
}

// The tree record and its levels, linked in definition order, for a tree of type 1.
void BuildTree(ScanState& state, const RPInstance& instance) {
  const RPTreeSettings* settings = instance.tree.get();
  if (settings == nullptr || settings->type != 1) return;
  auto tree = std::make_unique<RPInfoTree>();
  tree->leafLevel = static_cast<int32_t>(instance.groups.size()) + 1;
  tree->showConnectLines = settings->showConnectLines ? 1 : 0;
  tree->showLeafNodeConnectLines = settings->showLeafNodeConnectLines ? 1 : 0;
  tree->indent = settings->indent;
  tree->showTreeNodeIcon = settings->showTreeNodeIcon ? 1 : 0;
  RPInfoTreeLevel* previous = nullptr;
  for (const RPTreeLevel& level : settings->levels) {
    RPInfoTreeLevel& made = state.levels.emplace_back();
    made = {nullptr,
            previous,
            state.Source(level.expandedIcon),
            state.Source(level.collapsedIcon),
            state.Source(level.expandedTransparentColour),
            state.Source(level.collapsedTransparentColour)};
    if (previous != nullptr) previous->next = &made;
    if (tree->firstLevel == nullptr) tree->firstLevel = &made;
    tree->lastLevel = &made;
    previous = &made;
  }
  tree->defaultExpandToLevel = settings->defaultExpandToLevel;
  tree->stateIconAlignMode = settings->stateIconAlignMode;
  if (settings->extra != nullptr) {
    tree->selectNodeByMouse = settings->extra->selectNodeByMouse ? 1 : 0;
    tree->rightToLeftLayout = settings->extra->rightToLeft ? 1 : 0;
  }
  state.tree = std::move(tree);
}

void BuildRegions(ScanState& state, RPInstance& instance) {
  if (instance.background != nullptr) AddRegion(state, RP_INFO_REGION_BACKGROUND, 0, instance.background.get());
  for (const auto& header : instance.headers) {
    AddRegion(state, RP_INFO_REGION_HEADER, header->headerIndex, header.get());
  }
  std::int16_t position = 0;
  for (const auto& group : instance.groups) {
    RegionEntry& entry = AddRegion(state, RP_INFO_REGION_GROUP_HEADER, ++position, group->header.get());
    GroupTexts(state, entry.region, *group, instance);
    if (group->hasSort) {
      std::vector<RPInfoSortKey>& keys = state.sortKeys.emplace_back();
      std::u16string whole;
      for (const RPSortKey& key : group->sortKeys) {
        if (!whole.empty()) whole += u", ";
        if (key.key != nullptr) whole += key.key->source;
        const bool descending =
            key.direction == SortDirection::Descending || key.direction == SortDirection::DescendingBinary;
        whole += descending ? u" D" : u" A";
      }
      keys.push_back({state.Text(whole), 'a'});
      entry.region.sort = &state.sorts.emplace_back(RPInfoSortKeys{1, keys.data()});
    }
  }
  AddRegion(state, RP_INFO_REGION_DETAIL, 0, instance.detail.get());
  // Trailers innermost first, numbered from the detail band outward.
  const auto count = static_cast<std::int16_t>(instance.groups.size());
  for (std::int16_t k = count; k >= 1; --k) {
    const RPGroupRecord& group = *instance.groups[static_cast<std::size_t>(k - 1)];
    RegionEntry& entry =
        AddRegion(state, RP_INFO_REGION_GROUP_TRAILER, static_cast<std::int16_t>(count - k + 1), group.trailer.get());
    GroupTexts(state, entry.region, group, instance);
  }
  AddRegion(state, RP_INFO_REGION_SUMMARY, 0, instance.summary.get());
  AddRegion(state, RP_INFO_REGION_FOOTER, 0, instance.footer.get());
  if (instance.foreground != nullptr) AddRegion(state, RP_INFO_REGION_FOREGROUND, 0, instance.foreground.get());
}

int32_t CopyRegion(ScanState& state, RPInfoRegion* out) {
  if (state.regionCursor >= state.regions.size()) return 0;
  const RegionEntry& entry = state.regions[state.regionCursor];
  if (out != nullptr) *out = entry.region;
  state.currentBand = entry.band;
  state.objectCursor = 0;
  state.currentObject = nullptr;
  return 1;
}

// The next object of the current band from `from`, skipping the copies the engine makes itself.
RPInfoObject ObjectFrom(ScanState& state, std::size_t from) {
  state.currentObject = nullptr;
  if (state.currentBand == nullptr) return nullptr;
  const auto& objects = state.currentBand->objects;
  for (std::size_t i = from; i < objects.size(); ++i) {
    if (!objects[i]->flags.Has(ObjectFlag::LabelCopy)) {
      state.objectCursor = i;
      state.currentObject = objects[i].get();
      return reinterpret_cast<RPInfoObject>(objects[i].get());
    }
  }
  state.objectCursor = objects.size();
  return nullptr;
}

// ---- Table columns. ----

int32_t CopyColumn(ScanState& state, RPInfoTableColumn* out) {
  const RPTableRecord* table = state.described->table.get();
  if (table == nullptr || state.columnCursor < 1) return 0;
  // Blob columns are passed over: the columns behind them are reported all the same.
  while (static_cast<std::size_t>(state.columnCursor) < table->columns.size()) {
    const RPColumnDef& column = table->columns[static_cast<std::size_t>(state.columnCursor)];
    ++state.columnCursor;
    if (IsBlobType(column.type)) continue;
    if (out != nullptr) {
      *out = RPInfoTableColumn{};
      out->name = state.Plain(column.name);
      out->dbName = state.Plain(column.dbName);
      out->validation = state.Source(column.validation);
      out->validationMessage = state.Source(column.validationMessage);
      out->values = state.Plain(column.values);
      out->compute = state.Source(column.compute);
      out->initial = column.hasInitial ? state.Text(column.initial) : nullptr;
      out->length = column.type == ColumnType::Char ? column.size - 1 : column.size;
      out->number = static_cast<int16_t>(column.number);
      out->type = static_cast<int16_t>(column.type);
      out->key = column.flagsB.Has(ColumnFlagB::Key) ? 1 : 0;
      out->update = column.flagsB.Has(ColumnFlagB::Updatable) ? 1 : 0;
      out->criteriaDialog = column.flagsB.Has(ColumnFlagB::CriteriaDialog) ? 1 : 0;
      out->identity = column.flagsB.Has(ColumnFlagB::Identity) ? 1 : 0;
      out->updateWhereClause = column.flagsB.Has(ColumnFlagB::NotInWhere) ? 0 : 1;
      out->decimals = column.type == ColumnType::Decimal ? column.decimals : 0;
      out->binaryHex = column.flagsA.Has(ColumnFlagA::BinaryHex) ? 1 : 0;
    }
    return 1;
  }
  return 0;
}

// The computed field's result type code: number, time, date-time and decimal keep theirs, anything else (a date
// included) reads as a text.
int16_t ResultTypeCode(const RPAttrValue* expression) {
  const std::int16_t type = rpComputeDataType(expression);
  return type == 2 || type == 5 || type == 3 || type == 10 ? type : int16_t{1};
}

// Chains records of document order as the document's lists read: the first heads the list, and each later one is
// put directly after it, so the list goes first, last, next to last, ..., second.
template <class Record>
void ChainFirstThenBackwards(std::deque<Record>& records) {
  if (records.empty()) return;
  Record& head = records.front();
  for (std::size_t i = 1; i < records.size(); ++i) {
    records[i].next = head.next;
    head.next = &records[i];
  }
}

// The flag word of a field in the lists: the layout switches it has, and the mark every field carries.
uint16_t FieldFlags(const RPRichTextFieldLayout& layout) {
  uint16_t flags = RP_INFO_FIELD_SHOWN;
  if (layout.lineRemove) flags |= RP_INFO_FIELD_LINEREMOVE;
  if (!layout.widthAutosize) flags |= RP_INFO_FIELD_FIXEDWIDTH;
  if (layout.alignment == 1) flags |= RP_INFO_FIELD_ALIGNED;
  if (layout.multiline) flags |= RP_INFO_FIELD_MULTILINE;
  return flags;
}

// A field's width in the definition's units: the constant, or its expression's value for the current row.
int16_t DefinitionWidth(RPInstance& instance, const AttrRef& width) {
  if (!width) return 0;
  if (width->expression == nullptr) return static_cast<int16_t>(width->constantLong);
  return static_cast<int16_t>(rpEvalDoubleAttr(instance, width.get()));
}

// The rich-text document's computed fields and column fields, made at the first ask.
void MakeRichTextFields(RPInstance& instance, InstanceRecords& kept) {
  if (kept.fieldsMade) return;
  kept.fieldsMade = true;
  for (RPObjectRecord* field : rpRichTextFields(instance, true)) {
    const auto& part = field->KindPart<RPComputePart>();
    const RPRichTextFieldLayout layout = rpRichTextFieldLayout(instance, *field);
    kept.inputFields.push_back({nullptr, kept.Plain(field->name), kept.Source(part.expression),
                                kept.Source(part.format), FieldFlags(layout), DefinitionWidth(instance, part.width),
                                ResultTypeCode(part.expression.get())});
  }
  for (RPObjectRecord* field : rpRichTextFields(instance, false)) {
    const auto& part = field->KindPart<RPColumnPart>();
    const RPRichTextFieldLayout layout = rpRichTextFieldLayout(instance, *field);
    kept.columnFields.push_back({nullptr, kept.Plain(field->name), kept.Source(part.format), FieldFlags(layout),
                                 DefinitionWidth(instance, part.width)});
  }
  ChainFirstThenBackwards(kept.inputFields);
  ChainFirstThenBackwards(kept.columnFields);
}

// The byte of a retrieval argument's type in its entry.
std::uint8_t ArgumentTypeByte(const RPRetrieveArg& argument) {
  std::uint8_t code = 0;
  switch (argument.type) {
    case ArgumentType::String:
      code = 3;
      break;
    case ArgumentType::Number:
      code = 1;
      break;
    case ArgumentType::DateTime:
      code = 5;
      break;
    case ArgumentType::Date:
      code = 7;
      break;
    case ArgumentType::Time:
      code = 9;
      break;
    case ArgumentType::Decimal:
      code = 11;
      break;
  }
  return code != 0 && argument.isList ? static_cast<std::uint8_t>(code + 1) : code;
}

// Writes at most `units` - `keep` units of `text` into the entry at `offset`, little-endian, NUL-padded.
void PutUnits(RPInfoArgument& entry, std::size_t offset, std::u16string_view text, std::size_t units,
              std::size_t keep) {
  const std::size_t count = std::min(text.size(), units - keep);
  for (std::size_t i = 0; i < count; ++i) {
    entry.bytes[offset + 2 * i] = static_cast<std::uint8_t>(text[i] & 0xFF);
    entry.bytes[offset + 2 * i + 1] = static_cast<std::uint8_t>(text[i] >> 8);
  }
}

const RPInfoSortKeys* SortBlock(ScanState& state, const RPSortList& keys) {
  std::vector<RPInfoSortKey>& entries = state.sortKeys.emplace_back();
  for (const RPSortKey& key : keys) {
    const bool descending =
        key.direction == SortDirection::Descending || key.direction == SortDirection::DescendingBinary;
    entries.push_back({key.key != nullptr ? state.Text(key.key->source) : nullptr, descending ? 'd' : 'a'});
  }
  return &state.sorts.emplace_back(RPInfoSortKeys{static_cast<int32_t>(entries.size()), entries.data()});
}

// A web service's settings as plain texts.
RPInfoWebService WebServiceTexts(TextKeeper& keeper, const RPWebServiceSettings& service) {
  return {keeper.Plain(service.assembly),
          keeper.Plain(service.nameSpace),
          keeper.Plain(service.className),
          keeper.Plain(service.method),
          keeper.Plain(service.methodDefinition),
          keeper.Plain(service.structureName),
          keeper.Plain(service.inputParameters),
          keeper.Plain(service.wsdl),
          service.resultSetParameter};
}

// The block of an update action's method; null for an action that writes SQL.
const RPInfoUpdateMethod* MethodBlock(InstanceRecords& records, const RPUpdateMethod* method) {
  if (method == nullptr || method->type == UpdateMethodType::Sql) return nullptr;
  RPInfoUpdateMethod& block = records.methods.emplace_back();
  block.kind = static_cast<int16_t>(method->type);
  if (method->type == UpdateMethodType::Procedure) block.procedure = records.Plain(method->procedure);
  if (method->type == UpdateMethodType::WebService && method->service != nullptr) {
    block.webService = &records.services.emplace_back(WebServiceTexts(records, *method->service));
  }
  std::vector<RPInfoUpdateArgument>& arguments = records.arguments.emplace_back();
  for (const RPUpdateArg& argument : method->arguments) {
    const bool expression = argument.kind == UpdateArgKind::Expression;
    arguments.push_back({static_cast<int32_t>(argument.kind), static_cast<int32_t>(argument.direction),
                         expression ? records.Source(argument.expression) : records.Plain(argument.name),
                         argument.column, static_cast<int16_t>(argument.version),
                         argument.version == UpdateArgVersion::Original ? 1 : 0});
  }
  block.argumentCount = static_cast<int16_t>(arguments.size());
  block.arguments = arguments.empty() ? nullptr : arguments.data();
  return &block;
}

// The self-link arguments "name=value|name=value" as "name<TAB>value" texts; a bar or an equals sign inside quotes
// belongs to the value.
std::vector<std::u16string> LinkArgumentPairs(std::u16string_view text) {
  std::vector<std::u16string> pairs;
  std::u16string pair;
  bool named = false;
  char16_t quote = 0;
  const auto end = [&] {
    if (!pair.empty()) pairs.push_back(std::move(pair));
    pair.clear();
    named = false;
  };
  for (const char16_t unit : text) {
    if (quote != 0) {
      if (unit == quote) quote = 0;
      pair += unit;
    } else if (unit == u'\'' || unit == u'"') {
      quote = unit;
      pair += unit;
    } else if (unit == u'|') {
      end();
    } else if (unit == u'=' && !named) {
      named = true;
      pair += u'\t';
    } else {
      pair += unit;
    }
  }
  end();
  return pairs;
}

// The presentation's settings read by their keywords, as describe answers them: an answer of "?" or "!" reads as
// absent.
class PresentationSettings {
 public:
  PresentationSettings(ScanState& state, RPInstance& instance) : state_(state), instance_(instance) {}

  std::optional<std::u16string> Answer(std::u16string_view keyword) {
    std::optional<std::u16string> answer = DescribeRequest(instance_, u"recordpane." + std::u16string(keyword));
    if (answer && (*answer == u"?" || *answer == u"!")) answer.reset();
    return answer;
  }
  const RPChar* Text(std::u16string_view keyword) {
    const std::optional<std::u16string> answer = Answer(keyword);
    return answer && !answer->empty() ? state_.Text(*answer) : nullptr;
  }
  // A number, or a switch: "yes" 1, "no" 0.
  std::int32_t Number(std::u16string_view keyword) {
    const std::optional<std::u16string> answer = Answer(keyword);
    if (!answer) return 0;
    if (runtime::shCompareKeyword(*answer, u"yes") == 0) return 1;
    const std::string digits = runtime::Utf16ToUtf8(*answer);
    char* end = nullptr;
    const long value = std::strtol(digits.c_str(), &end, 10);
    return end != digits.c_str() ? static_cast<std::int32_t>(value) : 0;
  }
  std::int16_t Short(std::u16string_view keyword) { return static_cast<std::int16_t>(Number(keyword)); }
  // At most `units` - 1 units of the text, NUL-padded.
  void Fixed(std::u16string_view keyword, RPChar* out, std::size_t units) {
    const std::optional<std::u16string> answer = Answer(keyword);
    if (!answer) return;
    const std::size_t count = std::min(answer->size(), units - 1);
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<RPChar>((*answer)[i]);
  }

 private:
  ScanState& state_;
  RPInstance& instance_;
};

// The column's edit-style word, its style's name, limit and focus rectangle, and the blocks of the drop-down
// object, ink-edit and edit-mask styles.
void FillEditStyle(Filler& f, RPInfoColumnRecord& r, const RPColumnPart& part) {
  const RPColumnStyleRecords& style = part.styleRecord;
  r.editStyle = part.editStyle;
  if (part.HasStyle(EditStyle::CheckBox) && style.checkBox != nullptr && style.checkBox->other) {
    r.editStyle |= 0x40000000;
  }
  if (part.editName) r.editName = f.Plain(*part.editName);
  r.limit = part.limit;
  if (part.HasStyle(EditStyle::Edit) && style.edit != nullptr) {
    r.editFormat = f.Of(style.edit->format);
    r.focusRectangle = style.edit->focusRectangle != 0 ? 1 : 0;
  } else if (part.HasStyle(EditStyle::Ddrp) && style.ddrp != nullptr) {
    const RPColumnDdrpRecord& ddrp = *style.ddrp;
    if (ddrp.name) r.ddrpName = f.Plain(*ddrp.name);
    if (ddrp.displayColumn) r.ddrpDisplayColumn = f.Plain(*ddrp.displayColumn);
    if (ddrp.dataColumn) r.ddrpDataColumn = f.Plain(*ddrp.dataColumn);
    r.ddrpPercentWidth = static_cast<int16_t>(ddrp.percentWidth);
    r.ddrpLines = static_cast<int16_t>(ddrp.lines);
  } else if (part.HasStyle(EditStyle::EditMask) && style.editMask != nullptr) {
    const RPColumnEditMaskRecord& mask = *style.editMask;
    r.editFormat = f.Of(mask.mask);
    r.focusRectangle = mask.focusRectangle;
    r.calendarTextColour = mask.textColour;
    r.calendarTitleTextColour = mask.titleTextColour;
    r.calendarTrailingTextColour = mask.trailingTextColour;
    r.calendarBackColour = mask.backColour;
    r.calendarTitleBackColour = mask.titleBackColour;
    r.calendarFlags = mask.calendarFlags & RPColumnEditMaskRecord::kCalendarAlignRight;
    if (mask.spinRange) r.spinRange = f.Plain(*mask.spinRange);
  } else if (part.HasStyle(EditStyle::RichEdit) && style.richEdit != nullptr) {
    r.focusRectangle = style.richEdit->focusRectangle != 0 ? 1 : 0;
  } else if (part.HasStyle(EditStyle::InkEdit) && style.inkEdit != nullptr) {
    const RPColumnInkEditRecord& ink = *style.inkEdit;
    const std::int32_t switches = RPColumnInkEditRecord::kFocusRectangle | RPColumnInkEditRecord::kUseMouseForInput |
                                  RPColumnInkEditRecord::kInsertAsText;
    r.focusRectangle = (ink.flags & RPColumnInkEditRecord::kFocusRectangle) != 0 ? 1 : 0;
    if (ink.factoid) r.inkEditFactoid = f.Plain(*ink.factoid);
    r.inkEditRecognitionTimer = ink.recognitionTimer;
    r.inkEditInkMode = static_cast<int16_t>(ink.inkMode);
    r.inkEditFlags = static_cast<uint16_t>(ink.flags & switches);
  }
}

// A display-attribute block of a graph.
void FillDisplay(Filler& f, RPInfoDisplayTexts& out, const RPGraphDispPart& d) {
  out.font = {f.Of(d.height),    f.Of(d.width),         f.Of(d.weight),      f.Of(d.italic),
              f.Of(d.underline), f.Of(d.strikethrough), f.Of(d.charset),     f.Of(d.pitch),
              f.Of(d.family),    f.Of(d.face),          f.Of(d.orientation), f.Of(d.escapement)};
  out.backColour = f.Of(d.backColour);
  out.textColour = f.Of(d.textColour);
  out.alignment = f.Of(d.alignment);
  out.format = f.Of(d.format);
  out.autosize = f.Of(d.autosize);
  out.displayExpression = f.Of(d.displayExpression);
}

// The axis block's texts in the stored order of an axis's settings.
constexpr std::array<const RPChar * RPInfoAxisTexts::*, 23> kAxisFields = {
    &RPInfoAxisTexts::autoscale,      &RPInfoAxisTexts::displayEveryNLabels,
    &RPInfoAxisTexts::dropLines,      &RPInfoAxisTexts::frame,
    &RPInfoAxisTexts::label,          &RPInfoAxisTexts::majorDivisions,
    &RPInfoAxisTexts::majorGridLine,  &RPInfoAxisTexts::majorTic,
    &RPInfoAxisTexts::maximumValue,   &RPInfoAxisTexts::minimumValue,
    &RPInfoAxisTexts::maxValDateTime, &RPInfoAxisTexts::minValDateTime,
    &RPInfoAxisTexts::minorDivisions, &RPInfoAxisTexts::minorGridLine,
    &RPInfoAxisTexts::minorTic,       &RPInfoAxisTexts::originLine,
    &RPInfoAxisTexts::primaryLine,    &RPInfoAxisTexts::roundTo,
    &RPInfoAxisTexts::roundToUnit,    &RPInfoAxisTexts::scaleType,
    &RPInfoAxisTexts::scaleValue,     &RPInfoAxisTexts::secondaryLine,
    &RPInfoAxisTexts::shadeBackEdge};

// An axis block of a graph: its 23 settings, then its two displays.
void FillAxis(Filler& f, RPInfoAxisTexts& out, const RPGraphAxis& axis, const RPGraphDispPart& display,
              const RPGraphDispPart& labels) {
  static_assert(kAxisFields.size() == std::tuple_size_v<decltype(axis.values)>);
  for (std::size_t i = 0; i < kAxisFields.size(); ++i) out.*kAxisFields[i] = f.Of(axis.values[i]);
  FillDisplay(f, out.display, display);
  FillDisplay(f, out.labelDisplay, labels);
}

}  // namespace

extern "C" {

RP_API void rpInfoBegin(::RPObject instance, RPInfoScan* scan) {
  Guarded(0, [&] {
    if (scan == nullptr) return 0;
    *scan = RPInfoScan{};
    const auto handle = reinterpret_cast<InstanceHandle>(instance);
    InstanceEntry entry(ResolveInstance(handle));
    if (entry.Instance() == nullptr) return 0;
    auto state = std::make_unique<ScanState>();
    state->owner = handle;
    state->described = &DescribedInstance(*entry.Instance());
    BuildRegions(*state, *state->described);
    BuildTree(*state, *state->described);
    const RPInfoTree* tree = state->tree.get();
    std::lock_guard lock(g_scansMutex);
    const std::uint64_t number = g_nextScan++;
    g_scans.emplace(number, std::move(state));
    scan->instance = instance;
    scan->state = number;
    scan->tree = tree;
    return 0;
  });
}

RP_API void rpInfoEnd(RPInfoScan* scan) {
  if (scan == nullptr) return;
  {
    std::lock_guard lock(g_scansMutex);
    g_scans.erase(scan->state);
  }
  *scan = RPInfoScan{};
}

RP_API int32_t rpInfoRegionFirst(RPInfoScan* scan, RPInfoRegion* region) {
  return Guarded(int32_t{0}, [&]() -> int32_t {
    ScanState* state = StateOf(scan);
    if (state == nullptr) return 0;
    state->regionCursor = 0;
    state->regionStarted = true;
    return CopyRegion(*state, region);
  });
}

RP_API int32_t rpInfoRegionNext(RPInfoScan* scan, RPInfoRegion* region) {
  return Guarded(int32_t{0}, [&]() -> int32_t {
    ScanState* state = StateOf(scan);
    if (state == nullptr) return 0;
    if (!state->regionStarted) {
      state->regionStarted = true;
    } else if (state->regionCursor < state->regions.size()) {
      ++state->regionCursor;
    }
    return CopyRegion(*state, region);
  });
}

RP_API RPInfoObject rpInfoGetFirstObject(RPInfoScan* scan) {
  return Guarded(RPInfoObject{}, [&]() -> RPInfoObject {
    ScanState* state = StateOf(scan);
    return state != nullptr ? ObjectFrom(*state, 0) : nullptr;
  });
}

RP_API RPInfoObject rpInfoGetNextObject(RPInfoScan* scan) {
  return Guarded(RPInfoObject{}, [&]() -> RPInfoObject {
    ScanState* state = StateOf(scan);
    if (state == nullptr || state->currentObject == nullptr) return nullptr;
    return ObjectFrom(*state, state->objectCursor + 1);
  });
}

RP_API int32_t rpInfoGetObjectType(RPInfoScan* scan, RPInfoObject object) {
  return Guarded(int32_t{-1}, [&]() -> int32_t {
    ScanState* state = StateOf(scan);
    const RPObjectRecord* record = state != nullptr ? ObjectOf(*state, object) : nullptr;
    if (record == nullptr) return -1;
    const auto kind = static_cast<int32_t>(record->kind);
    return kind >= 0 && kind < kObjectKindCount ? kind : -1;
  });
}

RP_API int32_t rpInfoGetFirstColumn(RPInfoScan* scan, RPInfoTableColumn* column) {
  return Guarded(int32_t{0}, [&]() -> int32_t {
    ScanState* state = StateOf(scan);
    if (state == nullptr) return 0;
    state->columnCursor = 1;
    return CopyColumn(*state, column);
  });
}

RP_API int32_t rpInfoGetNextColumn(RPInfoScan* scan, RPInfoTableColumn* column) {
  return Guarded(int32_t{0}, [&]() -> int32_t {
    ScanState* state = StateOf(scan);
    return state != nullptr ? CopyColumn(*state, column) : 0;
  });
}

RP_API int16_t rpInfoProcessType(::RPObject instance) {
  return Guarded(int16_t{0}, [&]() -> int16_t {
    InstanceEntry entry(ResolveInstance(reinterpret_cast<InstanceHandle>(instance)));
    return entry.Instance() != nullptr ? static_cast<int16_t>(entry.Instance()->presentationStyle) : int16_t{0};
  });
}

RP_API int32_t rpInfoGetRPWidth(RPHwnd window) {
  return Guarded(int32_t{-5}, [&]() -> int32_t {
    return WindowDoor<int32_t>(window, [](RPInstance& live, RPRecordpane&) -> int32_t {
      const std::int32_t units =
          live.print.columns > 1 ? live.print.columns * live.print.columnWidth : live.widestObjectExtent;
      return rpUnitsToPixelsX(&live, units);
    });
  });
}

RP_API void rpInfoText(RPInfoScan* scan, RPInfoObject object, RPInfoTextRecord* record) {
  FillRecord(scan, object, record, {ObjectKind::Text}, [](Filler& f, RPInfoTextRecord& r, RPObjectRecord&) {
    FillLook(f, r);
    r.colour = f(u"COLOR");
    r.alignment = f(u"ALIGNMENT");
    r.x = f(u"X");
    r.y = f(u"Y");
    r.width = f(u"WIDTH");
    r.height = f(u"HEIGHT");
    r.text = f(u"TEXT");
    r.border = f(u"BORDER");
    TagAndPointer(f, r);
    f.Html(r.html);
    r.valueIsHtml = f(u"HTML.VALUEISHTML");
    r.appendedHtml = f(u"HTML.APPENDEDHTML");
    LayoutSwitches(f, &r.resizeable, true);
    Accessible(f, r);
  });
}

RP_API void rpInfoCompute(RPInfoScan* scan, RPInfoObject object, RPInfoComputeRecord* record) {
  FillRecord(scan, object, record, {ObjectKind::Compute}, [](Filler& f, RPInfoComputeRecord& r, RPObjectRecord& o) {
    FillLook(f, r);
    r.colour = f(u"COLOR");
    r.x = f(u"X");
    r.y = f(u"Y");
    r.width = f(u"WIDTH");
    r.height = f(u"HEIGHT");
    r.format = f(u"FORMAT");
    r.expression = f(u"EXPRESSION");
    r.alignment = f(u"ALIGNMENT");
    r.border = f(u"BORDER");
    TagAndPointer(f, r);
    f.Html(r.html);
    r.valueIsHtml = f(u"HTML.VALUEISHTML");
    r.appendedHtml = f(u"HTML.APPENDEDHTML");
    const RPComputePart& part = o.KindPart<RPComputePart>();
    r.resultType = ResultTypeCode(part.expression.get());
    LayoutSwitches(f, &r.resizeable, true);
    r.crosstabRepeat = part.crosstabRepeat ? 1 : 0;
    Accessible(f, r);
  });
}

RP_API void rpInfoLine(RPInfoScan* scan, RPInfoObject object, RPInfoLineRecord* record) {
  FillRecord(scan, object, record, {ObjectKind::Line}, [](Filler& f, RPInfoLineRecord& r, RPObjectRecord&) {
    f.Pen(r.pen);
    r.backgroundMode = f(u"BACKGROUND.MODE");
    f.Brush(r.brush);
    f.Tooltip(r.tooltip);
    r.x1 = f(u"X1");
    r.y1 = f(u"Y1");
    r.x2 = f(u"X2");
    r.y2 = f(u"Y2");
    TagAndPointer(f, r);
    LayoutSwitches(f, &r.resizeable, false);
  });
}

namespace {
void FillShape(Filler& f, RPInfoShapeRecord& r, RPObjectRecord& o) {
  f.Pen(r.pen);
  r.brushColour = f(u"BRUSH.COLOR");
  r.brushHatch = f(u"BRUSH.HATCH");
  r.backgroundMode = f(u"BACKGROUND.MODE");
  f.Brush(r.brush);
  f.Tooltip(r.tooltip);
  r.x = f(u"X");
  r.y = f(u"Y");
  r.width = f(u"WIDTH");
  r.height = f(u"HEIGHT");
  if (o.kind == ObjectKind::RoundRectangle) {
    r.ellipseWidth = f(u"ELLIPSEWIDTH");
    r.ellipseHeight = f(u"ELLIPSEHEIGHT");
  }
  r.tag = f(u"TAG");
  r.pointer = f(u"POINTER");
  LayoutSwitches(f, &r.resizeable, false);
}
}  // namespace

RP_API void rpInfoRect(RPInfoScan* scan, RPInfoObject object, RPInfoShapeRecord* record) {
  FillRecord(scan, object, record, {ObjectKind::Rectangle}, FillShape);
}

RP_API void rpInfoOval(RPInfoScan* scan, RPInfoObject object, RPInfoShapeRecord* record) {
  FillRecord(scan, object, record, {ObjectKind::Ellipse}, FillShape);
}

RP_API void rpInfoRoundRect(RPInfoScan* scan, RPInfoObject object, RPInfoShapeRecord* record) {
  FillRecord(scan, object, record, {ObjectKind::RoundRectangle}, FillShape);
}

RP_API void rpInfoBitmap(RPInfoScan* scan, RPInfoObject object, RPInfoBitmapRecord* record) {
  FillRecord(scan, object, record, {ObjectKind::Bitmap}, [](Filler& f, RPInfoBitmapRecord& r, RPObjectRecord&) {
    r.fileName = f(u"FILENAME");
    r.x = f(u"X");
    r.y = f(u"Y");
    r.width = f(u"WIDTH");
    r.height = f(u"HEIGHT");
    r.transparency = f(u"TRANSPARENCY");
    r.blur = f(u"BLUR");
    f.Tooltip(r.tooltip);
    r.transparentColour = f(u"TRANSPARENTCOLOR");
    r.invert = f(u"INVERT");
    TagAndPointer(f, r);
    r.border = f(u"BORDER");
    f.Html(r.html);
    r.appendedHtml = f(u"HTML.APPENDEDHTML");
    LayoutSwitches(f, &r.resizeable, false);
    Accessible(f, r);
  });
}

RP_API void rpInfoColumn(RPInfoScan* scan, RPInfoObject object, RPInfoColumnRecord* record) {
  FillRecord(scan, object, record, {ObjectKind::Column}, [](Filler& f, RPInfoColumnRecord& r, RPObjectRecord& o) {
    const RPColumnPart& part = o.KindPart<RPColumnPart>();
    r.format = f(u"FORMAT");
    FillLook(f, r);
    r.colour = f(u"COLOR");
    r.width = f(u"WIDTH");
    r.height = f(u"HEIGHT");
    r.x = f(u"X");
    r.y = f(u"Y");
    r.alignment = f(u"ALIGNMENT");
    r.border = f(u"BORDER");
    TagAndPointer(f, r);
    f.Html(r.html);
    r.valueIsHtml = f(u"HTML.VALUEISHTML");
    r.appendedHtml = f(u"HTML.APPENDEDHTML");
    FillEditStyle(f, r, part);
    r.protect = f(u"PROTECT");
    r.rowInDetail = part.rowInDetail + 1;
    r.id = part.column;
    r.tabSequence = part.tabSequence != 0 && part.tabSequence != kTabSequenceOutside
                        ? part.tabSequence
                        : static_cast<int16_t>(part.column * 10);
    r.bitmapName = part.columnFlags.Has(ColumnFlag::BitmapName) ? 1 : 0;
    r.accelerator = part.accelerator;
    LayoutSwitches(f, &r.resizeable, true);
    r.bits = static_cast<uint8_t>((part.columnFlags.Has(ColumnFlag::CriteriaRequired) ? 0x80 : 0) |
                                  (part.columnFlags.Has(ColumnFlag::CriteriaOverrideEdit) ? 0x40 : 0) |
                                  (part.columnFlags.Has(ColumnFlag::CrosstabRepeat) ? 0x20 : 0) |
                                  (o.flags.Has(ObjectFlag::RightToLeft) ? 0x10 : 0));
    Accessible(f, r);
    if (const RPColumnInk* ink = part.ink.get()) {
      r.inkColour = ink->colour;
      r.inkHeight = ink->height;
      r.inkWidth = ink->width;
      r.inkPenTip = static_cast<int16_t>(ink->penTip);
      r.inkTransparency = static_cast<int16_t>(ink->transparency);
      r.inkRasterOperation = static_cast<int16_t>(ink->rasterOperation);
      r.inkFlags = static_cast<uint16_t>(
          ink->flags & (RPColumnInk::kAntialiased | RPColumnInk::kFitToCurve | RPColumnInk::kIgnorePressure));
    }
  });
}

RP_API void rpInfoButton(RPInfoScan* scan, RPInfoObject object, RPInfoButtonRecord* record) {
  FillRecord(scan, object, record, {ObjectKind::Button}, [](Filler& f, RPInfoButtonRecord& r, RPObjectRecord& o) {
    const RPButtonPart& part = o.KindPart<RPButtonPart>();
    FillLook(f, r);
    r.colour = f.Of(part.colour);
    r.x = f.Of(part.x);
    r.y = f.Of(part.y);
    r.width = f.Of(part.width);
    r.height = f.Of(part.height);
    r.text = f.Of(part.text);
    TagAndPointer(f, r);
    r.fileName = f.Of(part.fileName);
    r.action = f.Of(part.action);
    r.vTextAlign = f.Of(part.vTextAlign);
    r.hTextAlign = f.Of(part.hTextAlign);
    LayoutSwitches(f, &r.resizeable, true);
    r.defaultPicture = part.defaultPicture != 0 ? 1 : 0;
    r.suppressEventProcessing = part.suppressEvents != 0 ? 1 : 0;
    r.enabled = part.enabled != 0 ? 1 : 0;
    Accessible(f, r, part);
  });
}

RP_API void rpInfoGroupBox(RPInfoScan* scan, RPInfoObject object, RPInfoGroupBoxRecord* record) {
  FillRecord(scan, object, record, {ObjectKind::GroupBox}, [](Filler& f, RPInfoGroupBoxRecord& r, RPObjectRecord& o) {
    const RPGroupBoxPart& part = o.KindPart<RPGroupBoxPart>();
    FillLook(f, r);
    r.colour = f.Of(part.colour);
    r.x = f.Of(part.x);
    r.y = f.Of(part.y);
    r.width = f.Of(part.width);
    r.height = f.Of(part.height);
    r.text = f.Of(part.text);
    r.border = f.Of(part.border);
    TagAndPointer(f, r);
    LayoutSwitches(f, &r.resizeable, true);
    r.rightToLeft = f.Flag(ObjectFlag::RightToLeft);
    Accessible(f, r, part);
  });
}

RP_API void rpInfoReport(RPInfoScan* scan, RPInfoObject object, RPInfoReportRecord* record) {
  FillRecord(scan, object, record, {ObjectKind::Report}, [](Filler& f, RPInfoReportRecord& r, RPObjectRecord& o) {
    const RPReportPart& part = o.KindPart<RPReportPart>();
    Place(f, r, part);
    r.criteria = f.Plain(part.criteria);
    r.dataObject = f.Plain(part.dataObject);
    TagAndPointer(f, r);
    r.border = f.Of(part.border);
    if (part.nestArguments) {
      std::vector<std::u16string> texts;
      for (const AttrRef& argument : *part.nestArguments) texts.push_back(argument != nullptr ? argument->source : u"");
      r.nestArguments = f.List(texts);
    }
    r.resizeable = f.Flag(ObjectFlag::Resizeable);
    r.moveable = f.Flag(ObjectFlag::Moveable);
    r.slideLeft = f.Flag(ObjectFlag::SlideLeft);
    r.slideUpAllAbove = f.Flag(ObjectFlag::SlideUpAllAbove);
    r.slideUpDirectlyAbove = f.Flag(ObjectFlag::SlideUpDirectlyAbove);
    r.heightAutosize = f.Flag(ObjectFlag::HeightAutosize);
    r.hideSnaked = f.Flag(ObjectFlag::HideSnaked);
    r.newPage = part.newPage != 0 ? 1 : 0;
    r.showBackground = part.showBackground != 0 ? 1 : 0;
    r.trailFooter = part.trailFooter != 0 ? 1 : 0;
    Accessible(f, r, part);
  });
}

RP_API void rpInfoBlob(RPInfoScan* scan, RPInfoObject object, RPInfoBlobRecord* record) {
  FillRecord(scan, object, record, {ObjectKind::TableBlob}, [](Filler& f, RPInfoBlobRecord& r, RPObjectRecord& o) {
    const RPTableBlobPart& part = o.KindPart<RPTableBlobPart>();
    Place(f, r, part);
    r.table = f.Plain(part.table);
    r.keyClause = f.Plain(part.keyClause);
    r.dbName = f.ColumnDbName(part.column);
    r.templateFile = f.Of(part.templateFile);
    r.oleClass = f.Of(part.oleClass);
    r.clientName = f.Of(part.clientName);
    TagAndPointer(f, r);
    r.border = f.Of(part.border);
    LayoutSwitches(f, &r.resizeable, false);
    Accessible(f, r, part);
  });
}

RP_API void rpInfoOle(RPInfoScan* scan, RPInfoObject object, RPInfoOleRecord* record) {
  FillRecord(scan, object, record, {ObjectKind::Ole}, [](Filler& f, RPInfoOleRecord& r, RPObjectRecord& o) {
    const RPOlePart& part = o.KindPart<RPOlePart>();
    Place(f, r, part);
    TagAndPointer(f, r);
    r.border = f.Of(part.border);
    r.target = f.Of(part.target);
    r.groupBy = f.Of(part.groupBy);
    r.storedDataIndex = part.binaryIndex;
    r.clientName = f.Plain(part.clientName);
    r.objectType = part.type;
    r.activation = part.activation;
    r.displayType = part.displayType;
    r.contentsAllowed = part.contentsAllowed;
    r.linkUpdateOptions = part.linkUpdateOptions;
    r.range = part.range;
    r.isDragTarget = part.dragTarget != 0 ? 1 : 0;
    r.hasStoredData = part.state.Has(OleState::HasStoredData) ? 1 : 0;
    LayoutSwitches(f, &r.resizeable, false);
    r.sizeToDisplay = f.Flag(ObjectFlag::SizeToDisplay);
    Accessible(f, r, part);
  });
}

RP_API void rpInfoInkpic(RPInfoScan* scan, RPInfoObject object, RPInfoInkpicRecord* record) {
  FillRecord(scan, object, record, {ObjectKind::InkPicture}, [](Filler& f, RPInfoInkpicRecord& r, RPObjectRecord& o) {
    const RPInkPicturePart& part = o.KindPart<RPInkPicturePart>();
    Place(f, r, part);
    r.table = f.Plain(part.table);
    r.keyClause = f.Plain(part.keyClause);
    r.dbName = f.ColumnDbName(part.column);
    r.backImage = f.Of(part.backImage);
    r.autoErase = part.autoErase;
    r.backColour = part.backColour;
    r.collectionMode = static_cast<int16_t>(part.collectionMode);
    r.dynamicRendering = part.dynamicRendering;
    r.editMode = static_cast<int16_t>(part.editMode);
    r.enabled = part.enabled;
    r.eraserMode = static_cast<int16_t>(part.eraserMode);
    r.eraserWidth = part.eraserWidth;
    r.highContrastInk = part.highContrastInk;
    r.inkEnabled = part.inkEnabled;
    r.marginX = part.marginX;
    r.marginY = part.marginY;
    r.pointer = f.Of(part.pointer);
    r.pictureSizeMode = static_cast<int16_t>(part.pictureSizeMode);
    r.antialiased = part.antialiased;
    r.ignorePressure = part.ignorePressure;
    r.inkColour = part.inkColour;
    r.inkHeight = part.inkHeight;
    r.inkWidth = part.inkWidth;
    r.penTip = static_cast<int16_t>(part.penTip);
    r.transparency = static_cast<int16_t>(part.transparency);
    r.tag = f(u"TAG");
    r.border = f.Of(part.border);
    LayoutSwitches(f, &r.resizeable, false);
    Accessible(f, r, part);
  });
}

RP_API void rpInfoGraph(RPInfoScan* scan, RPInfoObject object, RPInfoGraphRecord* record) {
  FillRecord(scan, object, record, {ObjectKind::Graph}, [](Filler& f, RPInfoGraphRecord& r, RPObjectRecord& o) {
    const RPGraphPart& part = o.KindPart<RPGraphPart>();
    Place(f, r, part);
    r.graphType = f.Of(part.graphType);
    r.render3d = f.Of(part.render3d);
    r.colour = f.Of(part.colour);
    r.backColour = f.Of(part.backColour);
    r.shadeColour = f.Of(part.shadeColour);
    r.perspective = f.Of(part.perspective);
    r.rotation = f.Of(part.rotation);
    r.title = f.Of(part.title);
    const auto display = [&part](GraphDispGroup group) -> const RPGraphDispPart& {
      return part.display[static_cast<std::size_t>(group)];
    };
    FillDisplay(f, r.titleDisplay, display(GraphDispGroup::Title));
    FillDisplay(f, r.pieDisplay, display(GraphDispGroup::Pie));
    FillAxis(f, r.seriesAxis, part.seriesAxis, display(GraphDispGroup::Series), display(GraphDispGroup::SeriesLabel));
    FillAxis(f, r.categoryAxis, part.categoryAxis, display(GraphDispGroup::Category),
             display(GraphDispGroup::CategoryLabel));
    FillAxis(f, r.valuesAxis, part.valuesAxis, display(GraphDispGroup::Values), display(GraphDispGroup::ValuesLabel));
    FillDisplay(f, r.legendDisplay, display(GraphDispGroup::Legend));
    TagAndPointer(f, r);
    r.series = f.Of(part.series);
    r.seriesSort = f.Of(part.seriesSort);
    r.category = f.Of(part.category);
    r.categorySort = f.Of(part.categorySort);
    r.values = f.Of(part.values);
    r.spacing = f.Of(part.spacing);
    r.depth = f.Of(part.depth);
    r.elevation = f.Of(part.elevation);
    r.overlapPercent = f.Of(part.overlapPercent);
    r.border = f.Of(part.border);
    r.legend = f.Of(part.legend);
    r.plotNullData = f.Of(part.plotNullData);
    r.range = static_cast<int16_t>(part.range);
    r.resizeable = f.Flag(ObjectFlag::Resizeable);
    r.moveable = f.Flag(ObjectFlag::Moveable);
    r.sizeToDisplay = f.Flag(ObjectFlag::SizeToDisplay);
    r.slideLeft = f.Flag(ObjectFlag::SlideLeft);
    r.slideUpAllAbove = f.Flag(ObjectFlag::SlideUpAllAbove);
    r.slideUpDirectlyAbove = f.Flag(ObjectFlag::SlideUpDirectlyAbove);
    r.hideSnaked = f.Flag(ObjectFlag::HideSnaked);
    r.seriesType = ResultTypeCode(part.series.get());
    r.categoryType = ResultTypeCode(part.category.get());
    r.valuesType = ResultTypeCode(part.values.get());
    Accessible(f, r, part);
  });
}

RP_API void rpInfoCrosstab(RPInfoScan* scan, RPInfoObject object, RPInfoCrosstabRecord* record) {
  Guarded(0, [&] {
    ScanState* state = StateOf(scan);
    const RPObjectRecord* found = state != nullptr ? ObjectOf(*state, object) : nullptr;
    if (record == nullptr || found == nullptr || found->kind != ObjectKind::Crosstab) return 0;
    auto& o = const_cast<RPObjectRecord&>(*found);
    const RPCrosstabPart& part = o.KindPart<RPCrosstabPart>();
    Filler f(*state, o);
    record->columns = f.Of(part.columns);
    record->rows = f.Of(part.rows);
    record->values = f.Of(part.values);
    record->sourceNames = reinterpret_cast<RPCrosstabSourceList*>(rpHandOutCrosstabSourceNames(*state->described, o));
    std::uint8_t flags = record->flags & 0x3F;
    if (part.crosstabOnly != 0) flags |= 0x80;
    if (part.dynamic) flags |= 0x40;
    record->flags = flags;
    record->accessibleName = f.Of(part.accessibleName);
    record->accessibleDescription = f.Of(part.accessibleDescription);
    if (part.accessibleRole != 0) record->accessibleRole = part.accessibleRole;
    return 0;
  });
}

RP_API const RPChar* rpInfoSparse(RPInfoScan* scan) {
  return Guarded(static_cast<const RPChar*>(nullptr), [&] {
    ScanState* state = StateOf(scan);
    return state != nullptr ? state->Plain(state->described->sparseNames) : nullptr;
  });
}

RP_API RPInfoTableRef rpInfoTableExtract(::RPObject object) {
  return Guarded(RPInfoTableRef{nullptr}, [&] {
    RPInstance* instance = ResolveInstance(reinterpret_cast<InstanceHandle>(object));
    return instance != nullptr ? reinterpret_cast<RPInfoTableRef>(instance->table.get()) : nullptr;
  });
}

RP_API void rpInfoRecordpane(RPInfoScan* scan, RPInfoRecordpaneRecord* record) {
  Guarded(0, [&] {
    if (record == nullptr) return 0;
    std::memset(record, 0, sizeof *record);
    ScanState* state = StateOf(scan);
    if (state == nullptr) return 0;
    RPInstance& instance = *state->described;
    RPInfoRecordpaneRecord& r = *record;
    PresentationSettings ask(*state, instance);
    r.timerInterval = instance.timerInterval;
    const RPBackgroundRecord& b = instance.backgroundSettings;
    r.brushMode = b.brushMode;
    r.colour = static_cast<int32_t>(b.colour);
    r.transparency = b.transparency;
    r.gradientColour = static_cast<int32_t>(b.gradientColour);
    r.gradientTransparency = b.gradientTransparency;
    r.gradientAngle = b.gradientAngle;
    r.gradientRepetitionMode = b.gradientRepetitionMode;
    r.gradientRepetitionCount = b.gradientRepetitionCount;
    r.gradientRepetitionLength = b.gradientRepetitionLength;
    r.gradientFocus = b.gradientFocus;
    r.gradientScale = b.gradientScale;
    r.gradientSpread = b.gradientSpread;
    r.pictureFile = state->Plain(b.pictureFile);
    r.pictureMode = b.pictureMode;
    r.pictureScaleX = b.pictureScaleX;
    r.pictureScaleY = b.pictureScaleY;
    r.pictureClipLeft = b.pictureClipLeft;
    r.pictureClipRight = b.pictureClipRight;
    r.pictureClipTop = b.pictureClipTop;
    r.pictureClipBottom = b.pictureClipBottom;
    r.pictureBlur = b.pictureBlur;
    r.pictureTransparency = b.pictureTransparency;
    r.rowsPerDetail = instance.rowsPerDetail;
    r.pointer = state->Source(instance.mousePointer);
    r.units = static_cast<int16_t>(instance.units);
    r.processing = static_cast<int16_t>(instance.presentationStyle);
    ask.Fixed(u"print.documentname", r.documentName, std::size(r.documentName));
    ask.Fixed(u"print.printername", r.printerName, std::size(r.printerName));
    r.orientation = ask.Number(u"print.orientation");
    r.marginLeft = instance.print.marginLeft;
    r.marginRight = instance.print.marginRight;
    r.marginTop = instance.print.marginTop;
    r.marginBottom = instance.print.marginBottom;
    r.columnsWidth = instance.print.columnWidth;
    r.columns = instance.print.columns;
    r.paperSize = instance.print.paperSize;
    r.paperSource = instance.print.paperSource;
    r.canUseDefaultPrinter = ask.Number(u"print.canusedefaultprinter");
    r.prompt = ask.Number(u"print.prompt");
    r.buttons = ask.Number(u"print.buttons");
    r.previewButtons = ask.Number(u"print.preview.buttons");
    r.overridePrintJob = ask.Number(u"print.overrideprintjob");
    r.clipText = ask.Number(u"print.cliptext");
    r.collate = ask.Number(u"print.collate");
    r.previewOutline = ask.Number(u"print.preview.outline");
    r.printBackground = ask.Number(u"print.background");
    r.previewBackground = ask.Number(u"print.preview.background");
    if (instance.presentationStyle == PresentationStyle::Label) {
      r.labelName = ask.Text(u"label.name");
      r.labelWidth = ask.Short(u"label.width");
      r.labelHeight = ask.Short(u"label.height");
      r.labelRows = ask.Short(u"label.rows");
      r.labelRowsSpacing = ask.Short(u"label.rows.spacing");
      r.labelColumns = ask.Short(u"label.columns");
      r.labelColumnsSpacing = ask.Short(u"label.columns.spacing");
      r.labelTopDown = ask.Number(u"label.topdown");
      r.labelSheet = ask.Number(u"label.sheet");
      const std::u16string shape = ask.Answer(u"label.shape").value_or(u"");
      if (runtime::shCompareKeyword(shape, u"oval") == 0 || runtime::shCompareKeyword(shape, u"ellipse") == 0)
        r.labelShape = 3;
      if (runtime::shCompareKeyword(shape, u"rectangle") == 0) r.labelShape = 5;
      if (runtime::shCompareKeyword(shape, u"roundrectangle") == 0) r.labelShape = 6;
      r.labelEllipseHeight = ask.Short(u"label.ellipse_height");
      r.labelEllipseWidth = ask.Short(u"label.ellipse_width");
    }
    r.gridLines = instance.gridLines;
    r.rowResize = instance.rowResize;
    r.gridColumnMove = ask.Number(u"grid.columnmove");
    r.selectedMouse = ask.Number(u"selected.mouse");
    r.htmlRp = ask.Number(u"htmlrp");
    r.generateCss = ask.Text(u"htmltable.generatecss");
    r.noWrap = ask.Text(u"htmltable.nowrap");
    r.border = ask.Text(u"htmltable.border");
    r.cellSpacing = ask.Text(u"htmltable.cellspacing");
    r.cellPadding = ask.Text(u"htmltable.cellpadding");
    r.styleSheet = ask.Text(u"htmltable.stylesheet");
    r.width = ask.Text(u"htmltable.width");
    r.generateJavaScript = ask.Text(u"htmlgen.generatejavascript");
    r.clientEvents = ask.Text(u"htmlgen.clientevents");
    r.clientValidation = ask.Text(u"htmlgen.clientvalidation");
    r.clientComputedFields = ask.Text(u"htmlgen.clientcomputedfields");
    r.clientFormatting = ask.Text(u"htmlgen.clientformatting");
    r.clientScriptable = ask.Text(u"htmlgen.clientscriptable");
    r.firstOnPage = ask.Text(u"htmlgen.firstonpage");
    r.pageSize = ask.Text(u"htmlgen.pagesize");
    r.selfLink = ask.Text(u"htmlgen.selflink");
    if (const std::optional<std::u16string> arguments = ask.Answer(u"htmlgen.selflinkargs")) {
      const std::vector<std::u16string> pairs = LinkArgumentPairs(*arguments);
      if (!pairs.empty()) r.selfLinkArguments = state->List(pairs);
    }
    r.encodeSelfLinkArgs = ask.Text(u"htmlgen.encodeselflinkargs");
    r.objectName = ask.Text(u"htmlgen.objectname");
    r.browser = ask.Text(u"htmlgen.browser");
    r.htmlVersion = ask.Text(u"htmlgen.htmlversion");
    r.resourceBase = ask.Text(u"htmlgen.resourcebase");
    r.commonJsFile = ask.Text(u"htmlgen.commonjsfile");
    r.dateJsFile = ask.Text(u"htmlgen.datejsfile");
    r.numberJsFile = ask.Text(u"htmlgen.numberjsfile");
    r.stringJsFile = ask.Text(u"htmlgen.stringjsfile");
    r.userJsFile = ask.Text(u"htmlgen.userjsfile");
    r.netscapeLayers = ask.Text(u"htmlgen.netscapelayers");
    r.tabIndexBase = ask.Text(u"htmlgen.tabindexbase");
    const std::u16string paging = ask.Answer(u"htmlgen.pagingmethod").value_or(u"");
    if (runtime::shCompareKeyword(paging, u"Callback!") == 0) r.pagingMethod = 1;
    if (runtime::shCompareKeyword(paging, u"XMLClientSide!") == 0) r.pagingMethod = 2;
    r.generateDdrpFrames = ask.Text(u"htmlgen.generateddrpframes");
    r.xhtmlBrowser = ask.Text(u"xhtmlgen.browser");
    r.cssResourceBase = ask.Text(u"cssgen.resourcebase");
    r.cssPublishPath = ask.Text(u"cssgen.publishpath");
    r.cssSessionSpecific = ask.Text(u"cssgen.sessionspecific");
    r.xmlResourceBase = ask.Text(u"xmlgen.resourcebase");
    r.xmlPublishPath = ask.Text(u"xmlgen.publishpath");
    r.xmlInline = ask.Text(u"xmlgen.inline");
    r.xsltResourceBase = ask.Text(u"xsltgen.resourcebase");
    r.xsltPublishPath = ask.Text(u"xsltgen.publishpath");
    r.jsResourceBase = ask.Text(u"jsgen.resourcebase");
    r.jsPublishPath = ask.Text(u"jsgen.publishpath");
    if (instance.presentationStyle == PresentationStyle::RichText) {
      // A presentation without its settings block reads the block's defaults.
      const RPRichTextSettings defaults;
      const RPRichTextSettings& rich = instance.richText != nullptr ? *instance.richText : defaults;
      const auto on = [&rich](RichTextOption option) { return rich.options.Has(option) ? 1 : 0; };
      r.headerFooter = on(RichTextOption::HeaderFooter);
      r.wordWrap = on(RichTextOption::WordWrap);
      r.returnsVisible = on(RichTextOption::ReturnsVisible);
      r.spacesVisible = on(RichTextOption::SpacesVisible);
      r.tabsVisible = on(RichTextOption::TabsVisible);
      r.inputFieldsVisible = on(RichTextOption::InputFieldsVisible);
      r.pictureFrame = on(RichTextOption::PictureFrame);
      r.inputFieldNamesVisible = on(RichTextOption::InputFieldNamesVisible);
      r.popMenu = on(RichTextOption::PopupMenu);
      r.toolbar = on(RichTextOption::ToolBar);
      r.tabBar = on(RichTextOption::TabBar);
      r.rulerBar = on(RichTextOption::RulerBar);
      r.readOnly = on(RichTextOption::ReadOnly);
      r.measure = instance.units == Units::ThousandthsInch ? int16_t{1000} : int16_t{2540};
      r.backColour = static_cast<int32_t>(rich.backColour);
      r.inputFieldBackColour = static_cast<int32_t>(rich.inputFieldBackColour);
      InstanceRecords& kept = InstanceRecordsOf(instance);
      MakeRichTextFields(instance, kept);
      r.inputFields = kept.inputFields.empty() ? nullptr : &kept.inputFields.front();
      r.columnFields = kept.columnFields.empty() ? nullptr : &kept.columnFields.front();
    }
    r.hideGrayLine = ask.Number(u"hidegrayline");
    r.showBackColourOnXp = ask.Number(u"showbackcoloronxp");
    return 0;
  });
}

RP_API void rpInfoTable(RPInfoScan* scan, RPInfoTableRecord* record) {
  Guarded(0, [&] {
    if (record == nullptr) return 0;
    *record = RPInfoTableRecord{};
    ScanState* state = StateOf(scan);
    if (state == nullptr || state->described->table == nullptr) return 0;
    const RPTableRecord& table = *state->described->table;
    if (table.hasSortKeys) record->sort = SortBlock(*state, table.sortKeys);
    if (!table.retrieveArgs.empty()) {
      std::vector<RPInfoArgument>& entries = state->argumentEntries.emplace_back(table.retrieveArgs.size());
      for (std::size_t i = 0; i < table.retrieveArgs.size(); ++i) {
        const RPRetrieveArg& argument = table.retrieveArgs[i];
        RPInfoArgument& entry = entries[i];
        std::memset(entry.bytes, 0, sizeof entry.bytes);
        PutUnits(entry, RP_INFO_ARGUMENT_NAME, argument.name, 128, 0);
        entry.bytes[RP_INFO_ARGUMENT_TYPE] = ArgumentTypeByte(argument);
        if (argument.hasExtra) PutUnits(entry, RP_INFO_ARGUMENT_EXTRA, argument.extra, 100, 1);
      }
      record->arguments =
          &state->arguments.emplace_back(RPInfoArguments{static_cast<int32_t>(entries.size()), entries.data()});
    }
    record->retrieve = state->Plain(table.retrieveStatement);
    if (table.filter != nullptr) record->filter = state->Source(table.filter->filter);
    if (table.sourceKind != SourceKind::None && table.sourceKind != SourceKind::WebService &&
        !table.retrieveStatement.empty()) {
      std::u16string statement;
      std::size_t next = 0;
      for (const char16_t unit : table.retrieveStatement) {
        if (unit == 1 && next < table.placeholders.size()) {
          statement += table.placeholders[next++].name;
        } else {
          statement += unit;
        }
      }
      record->statement = state->Text(statement);
    }
    record->language = state->Plain(table.language);
    const std::vector<RPStoredRow>& rows = !table.definitionRows.empty() ? table.definitionRows : table.storedRows;
    if (!rows.empty()) {
      RPSyntaxOutput output;
      output.instance = state->described;
      rpWriteDataClause(output, table, rows);
      record->storedRows = state->Text(output.text);
    }
    record->columnCount = static_cast<int16_t>(table.columns.size() - 1);
    const auto kind = static_cast<int16_t>(table.sourceKind);
    record->sourceKind = kind >= 2 && kind <= 5 ? kind : int16_t{1};
    record->updateWhere = static_cast<int16_t>(table.updateWhere);
    record->updateKeyInPlace = table.flags.Has(TableFlag::UpdateKeyInPlace) ? 1 : 0;
    record->hasUpdateTable = table.updateTable.empty() ? 0 : 1;
    record->retrieveAsNeeded = table.flags.Has(TableFlag::RetrieveAsNeeded) ? 1 : 0;
    record->inMemory = table.storageMode == StorageMode::Disk ? 0 : 1;
    if (!table.crosstabData.empty()) record->crosstabData = state->List(table.crosstabData);
    InstanceRecords& kept = InstanceRecordsOf(*state->described);
    if (!kept.methodsMade) {
      kept.methodsMade = true;
      kept.insertMethod = MethodBlock(kept, table.insertMethod.get());
      kept.deleteMethod = MethodBlock(kept, table.deleteMethod.get());
      kept.updateMethod = MethodBlock(kept, table.updateMethod.get());
    }
    record->insertMethod = kept.insertMethod;
    record->deleteMethod = kept.deleteMethod;
    record->updateMethod = kept.updateMethod;
    if (table.sourceKind == SourceKind::WebService && table.webService != nullptr) {
      record->webService = WebServiceTexts(*state, *table.webService);
    }
    return 0;
  });
}

}  // extern "C"
