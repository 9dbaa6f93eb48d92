// The object-information scan: a design tool's walk over the bands, objects and table columns of an instance, and
// the records it fills with the source texts of their settings.
//
// A scan's state lives here, in a table of the engine, under a number the caller's scan record holds; every call
// finds it again and checks that its instance still lives. Texts are copied into the state so that they stay put
// until the scan ends, whatever the instance does meanwhile.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/api/export_support.h"
#include "engine/api/info_scan_state.h"
#include "engine/api/window_door.h"
#include "engine/core/group_record.h"
#include "engine/core/host_call_in.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/tree_settings.h"
#include "engine/data/table_record.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/crosstab_gob.h"
#include "engine/gobs/gob.h"
#include "recordpane/info.h"

using namespace rp;
using namespace rp::info;

namespace {

// Guards the table and the counter below. It is not recursive, so StateOf and TabSequenceOf, which
// both lock it, must not be called while it is held.
std::mutex g_scansMutex;
// Each state sits behind its own pointer, so its address stays the same while other scans come and
// go. What StateOf returns and the tree pointer in the scan record both rely on that until the
// entry is erased.
std::map<std::uint64_t, std::unique_ptr<ScanState>> g_scans;
// Counting starts at 1 so that a zeroed scan record, whose state is 0, finds no entry.
std::uint64_t g_nextScan = 1;

}  // namespace

namespace rp::info {

// Makes the records on first use and keeps them in the instance's own slot, so later calls get the
// same object and its texts outlive any single scan.
InstanceRecords& InstanceRecordsOf(const RPInstance& instance) {
  std::shared_ptr<void>& kept = rpHostCallIn(instance).infoRecords;
  if (kept == nullptr) kept = std::make_shared<InstanceRecords>();
  // The slot is typed void, and the cast back is valid only because nothing but an InstanceRecords
  // is put there here. The shared pointer remembers the real type for its deletion.
  return *std::static_pointer_cast<InstanceRecords>(kept);
}

// Turns the caller's record into its state, or null when the record is null, the number is unknown
// or an instance is gone. The scan calls below go through it before touching any state.
ScanState* StateOf(const RPInfoScan* scan) {
  if (scan == nullptr) return nullptr;
  std::lock_guard lock(g_scansMutex);
  auto found = g_scans.find(scan->state);
  if (found == g_scans.end()) return nullptr;
  ScanState& state = *found->second;
  // Both handles must resolve, because with a dynamic crosstab the owner and the walked instance
  // differ and either may end first.
  if (ResolveInstance(state.owner) == nullptr || ResolveInstance(state.walked) == nullptr) return nullptr;
  // The record must still name the instance this state was built for; a number paired with another
  // instance's handle is refused.
  if (reinterpret_cast<InstanceHandle>(scan->instance) != state.walked) return nullptr;
  return &state;
}

// The host's handle is only compared as an address against the set collected when the regions were
// built, so an unknown value gives null without being dereferenced.
const RPObjectRecord* ObjectOf(ScanState& state, RPInfoObject object) {
  const auto* record = reinterpret_cast<const RPObjectRecord*>(object);
  return state.objects.contains(record) ? record : nullptr;
}

}  // namespace rp::info

namespace {

// ---- Regions. ----

void BandTexts(ScanState& state, RegionEntry& entry, RPBandRecord* band) {
  RPInfoRegion& r = entry.region;
  entry.band = band;
  if (band == nullptr) return;
  r.firstObject = band->objects.empty() ? nullptr : reinterpret_cast<RPInfoObject>(band->objects.front().get());
  r.height = band->height;
  r.pointer = state.Source(band->pointer);
  const RPBandBackground& b = band->background;
  // The values are matched to the brush fields by position, so their order must follow the
  // declaration. A setting that is not set becomes null.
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
  // Registers the band's objects with the scan; ObjectOf and TabSequenceOf recognise only objects
  // entered here.
  for (const auto& object : band->objects) state.objects.insert(object.get());
}

void GroupTexts(ScanState& state, RPInfoRegion& r, const RPGroupRecord& group, const RPInstance& instance) {
  // The deque keeps this vector in place when later groups add theirs, so the pointer handed out
  // in the region stays good until the scan ends.
  std::vector<const RPChar*>& by = state.arrays.emplace_back();
  for (const RPGroupBy& item : group.by) {
    // An expression's source wins over a column number, and a column must lie from 1 to size - 1.
    // Anything else adds a null, so that entry k still stands for by-item k and byCount equals the
    // number of items.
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
  // The pointer is taken only after the last push_back, since growth could move the elements.
  r.by = by.empty() ? nullptr : by.data();
  r.newPage = group.newPage ? 1 : 0;
  r.resetPageCount = group.resetPageCount ? 1 : 0;
  r.headerSuppress = group.headerSuppress ? 1 : 0;
}

// Appends a region and returns its entry for further filling. The regions are in a vector, so the
// reference holds only until the next AddRegion call.
RegionEntry& AddRegion(ScanState& state, std::int16_t kind, std::int16_t index, RPBandRecord* band) {
  RegionEntry& entry = state.regions.emplace_back();
  entry.region.kind = kind;
  entry.region.index = index;
  BandTexts(state, entry, band);
  return entry;
}

// The instance a scan of `instance` walks: the source of a dynamic crosstab in the crosstab style.
RPInstance& DescribedInstance(RPInstance& instance) {
  // The source is chosen only if the style is crosstab, a source exists and the foreground band
  // holds a crosstab object marked dynamic. In every other case the instance describes itself.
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

// The tab sequence of an object of an open scan whose instance lives, as hosts read it (0 for no tab stop and for
// another kind); nothing for null and for an object that no open scan hands out.
std::optional<std::int16_t> TabSequenceOf(RPInfoObject object) {
  if (object == nullptr) return std::nullopt;
  const auto* record = reinterpret_cast<const RPObjectRecord*>(object);
  std::lock_guard lock(g_scansMutex);
  for (const auto& [number, state] : g_scans) {
    // Membership and a living instance are checked before the record is read. A scan whose
    // instance is gone is passed over, as another scan may still hold the object.
    if (!state->objects.contains(record) || ResolveInstance(state->walked) == nullptr) continue;
    if (record->kind != ObjectKind::Column || record->part == nullptr) return std::int16_t{0};
    // The cast relies on the kind and null checks just above.
    const std::int16_t sequence = static_cast<const RPColumnPart&>(*record->part).tabSequence;
    return sequence == kTabSequenceOutside ? std::int16_t{0} : sequence;
  }
  return std::nullopt;
}

// The tree record and its levels, linked in definition order, for a tree of type 1.
void BuildTree(ScanState& state, const RPInstance& instance) {
  const RPTreeSettings* settings = instance.tree.get();
  if (settings == nullptr || settings->type != 1) return;
  auto tree = std::make_unique<RPInfoTree>();
  // The leaf level comes after the group levels: with 2 groups it is 3.
  tree->leafLevel = static_cast<int32_t>(instance.groups.size()) + 1;
  tree->showConnectLines = settings->showConnectLines ? 1 : 0;
  tree->showLeafNodeConnectLines = settings->showLeafNodeConnectLines ? 1 : 0;
  tree->indent = settings->indent;
  tree->showTreeNodeIcon = settings->showTreeNodeIcon ? 1 : 0;
  RPInfoTreeLevel* previous = nullptr;
  for (const RPTreeLevel& level : settings->levels) {
    // The levels point at one another and the tree points at the first and last, so they are kept
    // in a deque, where adding one does not move the others.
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

// Fixes the order the host sees: background, headers, group headers, detail, group trailers,
// summary, footer, foreground. Background and foreground appear only if they exist, while detail,
// summary and footer are always added, even with a null band.
void BuildRegions(ScanState& state, RPInstance& instance) {
  if (instance.background != nullptr) AddRegion(state, RP_INFO_REGION_BACKGROUND, 0, instance.background.get());
  for (const auto& header : instance.headers) {
    AddRegion(state, RP_INFO_REGION_HEADER, header->headerIndex, header.get());
  }
  std::int16_t position = 0;
  for (const auto& group : instance.groups) {
    // Group headers are numbered from 1, outermost first.
    RegionEntry& entry = AddRegion(state, RP_INFO_REGION_GROUP_HEADER, ++position, group->header.get());
    GroupTexts(state, entry.region, *group, instance);
    if (group->hasSort) {
      std::vector<RPInfoSortKey>& keys = state.sortKeys.emplace_back();
      // All sort keys of the group are joined into one text. For example, keys with sources
      // region, descending, and city, ascending, give "region D, city A", reported as a single
      // key.
      std::u16string whole;
      for (const RPSortKey& key : group->sortKeys) {
        // After the first key the text is never empty, because a direction is appended even when
        // the key has no expression.
        if (!whole.empty()) whole += u", ";
        if (key.key != nullptr) whole += key.key->source;
        const bool descending =
            key.direction == SortDirection::Descending || key.direction == SortDirection::DescendingBinary;
        whole += descending ? u" D" : u" A";
      }
      keys.push_back({state.Text(whole), 'a'});
      // The sort record points into the vector's storage, so nothing may be added to keys after
      // this.
      entry.region.sort = &state.sorts.emplace_back(RPInfoSortKeys{1, keys.data()});
    }
  }
  AddRegion(state, RP_INFO_REGION_DETAIL, 0, instance.detail.get());
  // Trailers innermost first, numbered from the detail band outward.
  const auto count = static_cast<std::int16_t>(instance.groups.size());
  // With 3 groups, group 3 gets trailer index 1 and group 1 gets index 3. The trailer of group k
  // therefore has index count - k + 1, while its header has index k.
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

// Copies the region at the cursor and makes its band the one the object calls walk, starting over
// at its first object. Past the end it returns 0 and leaves the output and the current band alone.
// A null output still selects the band.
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
  // Cleared first, so that when nothing is found rpInfoGetNextObject keeps returning null until a
  // first-object call finds one.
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
    // Advanced before the blob test and the copy, so the next call resumes behind this column.
    // With columns 1 to 3 and a blob at 2, the calls report 1, then 3, then 0.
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
      // An initial value that is present but empty is handed out as an empty text, not as null, so
      // the host can tell it from none.
      out->initial = column.hasInitial ? state.Text(column.initial) : nullptr;
      // A Char column's stored size is one more than the length reported: size 21 gives 20.
      out->length = column.type == ColumnType::Char ? column.size - 1 : column.size;
      out->number = static_cast<int16_t>(column.number);
      out->type = static_cast<int16_t>(column.type);
      out->key = column.flagsB.Has(ColumnFlagB::Key) ? 1 : 0;
      out->update = column.flagsB.Has(ColumnFlagB::Updatable) ? 1 : 0;
      out->criteriaDialog = column.flagsB.Has(ColumnFlagB::CriteriaDialog) ? 1 : 0;
      out->identity = column.flagsB.Has(ColumnFlagB::Identity) ? 1 : 0;
      // The flag is stored as an exclusion and reported as an inclusion, hence the reversed
      // values.
      out->updateWhereClause = column.flagsB.Has(ColumnFlagB::NotInWhere) ? 0 : 1;
      out->decimals = column.type == ColumnType::Decimal ? column.decimals : 0;
      out->binaryHex = column.flagsA.Has(ColumnFlagA::BinaryHex) ? 1 : 0;
    }
    return 1;
  }
  return 0;
}

}  // namespace

extern "C" {

// The record is zeroed before anything can fail, so a failed begin leaves a scan that the other
// calls answer as empty.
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
    // Taken before the state is moved into the table, since the local pointer is null afterwards.
    // The tree itself does not move.
    const RPInfoTree* tree = state->tree.get();
    // The scan names the instance it walks: the source of a dynamic crosstab is lent to the host for it, and the
    // other doors take it as they take any instance.
    state->walked = state->described == entry.Instance() ? handle : LendInstance(state->described);
    const InstanceHandle walked = state->walked;
    std::lock_guard lock(g_scansMutex);
    const std::uint64_t number = g_nextScan++;
    g_scans.emplace(number, std::move(state));
    scan->instance = reinterpret_cast<::RPObject>(walked);
    scan->state = number;
    scan->tree = tree;
    return 0;
  });
}

// Erases by number without asking StateOf, so a scan whose instance is already gone still releases
// its texts. Zeroing the record makes a second call find nothing to erase.
RP_API void rpInfoEnd(RPInfoScan* scan) {
  if (scan == nullptr) return;
  Guarded(false, [&] {
    {
      std::lock_guard lock(g_scansMutex);
      g_scans.erase(scan->state);
    }
    *scan = RPInfoScan{};
    return true;
  });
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
    // A host may start with this call: the first one then reports region 0 instead of stepping
    // past it.
    if (!state->regionStarted) {
      state->regionStarted = true;
    } else if (state->regionCursor < state->regions.size()) {
      // The cursor stops at the number of regions, so repeated calls at the end keep returning 0.
      ++state->regionCursor;
    }
    return CopyRegion(*state, region);
  });
}

RP_API RPInfoObject rpInfoGetFirstObject(RPInfoScan* scan) {
  return Guarded(RPInfoObject{}, [&]() -> RPInfoObject {
    ScanState* state = StateOf(scan);
    // Before a region has been read there is no current band, and the result is null.
    return state != nullptr ? ObjectFrom(*state, 0) : nullptr;
  });
}

RP_API RPInfoObject rpInfoGetNextObject(RPInfoScan* scan) {
  return Guarded(RPInfoObject{}, [&]() -> RPInfoObject {
    ScanState* state = StateOf(scan);
    // Without a current object there is nothing to go on from, so a first-object call must have
    // succeeded in this band.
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
    // A kind outside the known range is reported as -1, the same as an unknown object.
    return kind >= 0 && kind < kObjectKindCount ? kind : -1;
  });
}

// Orders two objects for a host's sort: negative puts the first ahead, so sequences 10 and 30 give
// -20. Objects that no open scan knows go behind the known ones and are equal to each other.
RP_API int32_t rpTabSortCmp(RPInfoObject first, RPInfoObject second) {
  return Guarded(int32_t{0}, [&]() -> int32_t {
    const std::optional<std::int16_t> a = TabSequenceOf(first);
    const std::optional<std::int16_t> b = TabSequenceOf(second);
    if (!a) return b ? 1 : 0;
    if (!b) return -1;
    return static_cast<std::int16_t>(*a - *b);
  });
}

RP_API int32_t rpInfoGetFirstColumn(RPInfoScan* scan, RPInfoTableColumn* column) {
  return Guarded(int32_t{0}, [&]() -> int32_t {
    ScanState* state = StateOf(scan);
    if (state == nullptr) return 0;
    // Column numbers start at 1, so entry 0 of the table is never reported.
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
      // With several print columns the width is their number times the column width, so 3 columns
      // of 2000 units give 6000. Otherwise the widest object extent counts. The result is
      // converted to pixels.
      const std::int32_t units =
          live.print.columns > 1 ? live.print.columns * live.print.columnWidth : live.widestObjectExtent;
      return rpUnitsToPixelsX(&live, units);
    });
  });
}

RP_API const RPChar* rpInfoSparse(RPInfoScan* scan) {
  return Guarded(static_cast<const RPChar*>(nullptr), [&] {
    ScanState* state = StateOf(scan);
    // Each call with a non-empty value adds a fresh copy to the scan, and earlier pointers stay
    // good until it ends. An empty value gives null.
    return state != nullptr ? state->Plain(state->described->sparseNames) : nullptr;
  });
}

RP_API RPInfoTableRef rpInfoTableExtract(::RPObject object) {
  return Guarded(RPInfoTableRef{nullptr}, [&] {
    RPInstance* instance = ResolveInstance(reinterpret_cast<InstanceHandle>(object));
    // This is the instance's own table, not a copy, so no scan keeps it alive and the pointer must
    // not be used once the instance has released the table.
    return instance != nullptr ? reinterpret_cast<RPInfoTableRef>(instance->table.get()) : nullptr;
  });
}

}  // extern "C"
