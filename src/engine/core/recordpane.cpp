/*
 * Builds the live objects over an instance's band, group and table records and keeps three tables
 * for finding them: record by name, gob by name and gob by record. rpCreatePresentation picks the
 * class by style; the constructor then makes the bands first and the tables after them, because
 * the tables are filled from the bands' gobs. The tables hold plain pointers and own nothing, so
 * code that frees or replaces gobs or records has to clear or refill them. Bands and groups are
 * matched by the address of their record, not by name or position.
 */
#include "engine/core/recordpane.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/cell_range.h"
#include "engine/core/object_name_lookup.h"
#include "engine/core/recordpane_properties.h"
#include "engine/core/recordpane_variants.h"
#include "engine/core/tab_order.h"
#include "engine/core/visitor.h"

#include "engine/core/band_walk.h"
#include "engine/core/column_ref_resolution.h"
#include "engine/core/dependencies.h"
#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/object_pictures.h"
#include "engine/core/settings_objects.h"
#include "engine/data/compute_fields.h"
#include "engine/data/table.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/report_gob.h"
#include "runtime/format/display_format.h"
#include "runtime/script/script_context.h"

namespace rp {

RPRecordpane::RPRecordpane(RPInstance& instance)
    : instance_(instance), exprNames_(std::make_unique<RPObjectNameLookup>(recordNames_)) {
  // Create calls the virtual RebuildNameTables, but while the base class is being constructed C++
  // runs RPRecordpane's own version. That is why rpCreatePresentation calls it once more for the
  // rich-text style.
  Create();
  instance_.exprObjectNames = exprNames_.get();
}

RPRecordpane::~RPRecordpane() {
  // When rpCreatePresentation replaces a presentation, the new one is constructed, and has
  // installed its own lookup, before the old one is destroyed. Clearing without this test would
  // take the new lookup away from the instance.
  if (instance_.exprObjectNames == exprNames_.get()) {
    instance_.exprObjectNames = nullptr;
  }
}

// The default takes ownership of the table and frees it on return. It stands here and not in the
// header because destroying the unique_ptr needs the complete RPTableRecord.
void RPRecordpane::CrosstabCalcData(std::unique_ptr<RPTableRecord> /*result*/) {}

std::unique_ptr<RPTableRecord> RPRecordpane::DescribeCrosstabSource() {
  return nullptr;
}

// Appends to headers_ and groups_, so calling it on a presentation that already has its objects
// needs Destroy first. Detail, footer and summary objects are made in any case; background,
// foreground and table objects only for records that exist.
void RPRecordpane::Create() {
  RPInstance& instance = instance_;
  for (const auto& header : instance.headers) {
    headers_.push_back(std::make_unique<RPHeaderBand>(instance, header.get()));
  }
  detail_ = std::make_unique<RPDetailBand>(instance, instance.detail.get());
  footer_ = std::make_unique<RPFooterBand>(instance, instance.footer.get());
  summary_ = std::make_unique<RPSummaryBand>(instance, instance.summary.get());
  if (instance.background) {
    background_ = std::make_unique<RPBackgroundBand>(instance, instance.background.get());
  }
  if (instance.foreground) {
    foreground_ = std::make_unique<RPForegroundBand>(instance, instance.foreground.get());
  }
  for (const auto& group : instance.groups) {
    groups_.push_back(std::make_unique<RPGroup>(instance, *group));
  }
  if (instance.table) {
    table_ = std::make_unique<RPTable>(instance, instance.table.get());
  }
  settings_ = std::make_unique<RPSettingsObjects>(instance);
  RebuildNameTables();
  rpShowNestedReportsInPreview(instance);
}

// The name tables are not touched here or in RemakeGroups. They still point at gobs of the dropped
// bands until RebuildNameTables runs, so look nothing up in between.
void RPRecordpane::RemakeHeaderBands() {
  headers_.clear();
  for (const auto& header : instance_.headers) {
    headers_.push_back(std::make_unique<RPHeaderBand>(instance_, header.get()));
  }
}

void RPRecordpane::RemakeGroups() {
  groups_.clear();
  for (const auto& group : instance_.groups) {
    groups_.push_back(std::make_unique<RPGroup>(instance_, *group));
  }
}

// Empties the name tables before the gobs they point at go, then drops the objects in the reverse
// order of Create. The paint and edit services stay.
void RPRecordpane::Destroy() {
  FreeNameTables();
  settings_.reset();
  table_.reset();
  groups_.clear();
  foreground_.reset();
  background_.reset();
  summary_.reset();
  footer_.reset();
  detail_.reset();
  headers_.clear();
}

void RPRecordpane::Rebuild() {
  RPInstance& instance = instance_;
  // Has to come first: the sparse names below are resolved through LookupRecord, which reads the
  // refilled recordNames_.
  RebuildNameTables();
  // Every object is registered anew with the columns and quantities it shows, so that a change repaints it.
  rpDependencies(instance) = RPDependencyLists{};
  rpForEachBandRecord(instance, [&](RPBandRecord& band) {
    for (const auto& record : band.objects) rpRegisterObjectDependencies(instance, *record);
  });
  if (!instance.table) {
    // Without a table the work ends here, so the grid layout and the message title are left alone
    // too.
    return;
  }
  RPTableRecord& table = *instance.table;
  instance.sparseColumns = rpResolveColumnRefList(instance.sparseNames, table.columns,
                                                  [&](std::u16string_view name) { return LookupRecord(name); });
  table.currentEntry = 65535;
  rpBuildColumnTabOrder(instance);
  table.firstRowOnScreen = -1;
  table.lastRowOnScreen = -1;
  // A grid layout that a definition change dropped is made for the objects as they are now.
  if (IsGridStyle(instance.presentationStyle) && instance.gridLayout == nullptr) {
    RebuildGridLayout();
  }
  // Only an empty title takes the application's name; one that is already set survives every
  // rebuild.
  if (instance.script != nullptr && instance.messageTitle.empty()) {
    instance.messageTitle = instance.script->HostText(runtime::ScriptContext::kApplicationName);
  }
}

// The callback returns 0 because a nonzero answer would end the walk at that object. It captures
// nothing, since ForEachGobOfKind takes a plain function pointer, and reaches the instance through
// the presentation it is handed.
void RPRecordpane::RebindObjectExpressions() {
  ForEachGobOfKind(
      [](RPRecordpane& presentation, RPGob& gob, void*) {
        gob.RebindExpressions(presentation.Instance());
        return 0;
      },
      nullptr, 0);
}

void RPRecordpane::EnsureHelperObjects() {
  if (!paintService_) {
    MakePaintService();
  }
  // settings_ is null between Destroy and the next Create.
  if (settings_) {
    settings_->MakeMissingRecords();
  }
  if (!editService_) {
    MakeEditService();
  }
  // Scrolling, printing and query mode keep their state in the instance and need no service object here.
}

void RPRecordpane::SetDateNames(const std::array<std::u16string, 12>* shortMonths,
                                const std::array<std::u16string, 12>* months,
                                const std::array<std::u16string, 7>* shortDays,
                                const std::array<std::u16string, 7>* days) {
  if (shortMonths == nullptr && months == nullptr && shortDays == nullptr && days == nullptr) {
    instance_.dateNames.reset();
    return;
  }
  // Starts from the English names and not from those set before. After a call that gave only day
  // names, a call that gives only month names puts the days back to English.
  auto names = std::make_unique<runtime::DateNames>(runtime::DateNames::English());
  if (shortMonths != nullptr) {
    names->shortMonths = *shortMonths;
  }
  if (months != nullptr) {
    names->months = *months;
  }
  if (shortDays != nullptr) {
    names->shortDays = *shortDays;
  }
  if (days != nullptr) {
    names->days = *days;
  }
  instance_.dateNames = std::move(names);
}

void RPRecordpane::SetDrawFlag(bool drawing) {
  instance_.state.Set(State::Printing, drawing);
}

const std::u16string& RPRecordpane::GetMessageText() const {
  return instance_.messageText;
}

bool RPRecordpane::Accept(IRPVisitor& visitor) {
  return visitor.VisitRecordpane(*this);
}

// The pointers are borrowed from this object and go stale once a band is remade or destroyed, so
// take a new list after such a change.
std::vector<RPBand*> RPRecordpane::Bands() const {
  // Absent bands go in as null and are erased together at the end, so callers can use each entry
  // without a test.
  std::vector<RPBand*> bands{background_.get()};
  for (const auto& header : headers_) {
    bands.push_back(header.get());
  }
  bands.insert(bands.end(), {detail_.get(), summary_.get(), footer_.get()});
  for (const auto& group : groups_) {
    bands.push_back(group->HeaderBand());
    bands.push_back(group->TrailerBand());
  }
  bands.push_back(foreground_.get());
  std::erase(bands, nullptr);
  return bands;
}

RPGob* RPRecordpane::LookupName(std::u16string_view name) const {
  if (const auto found = gobNames_.find(std::u16string(name)); found != gobNames_.end()) {
    return found->second;
  }
  // Gobs that the bands made without registering them are found by walking the bands.
  if (name.empty()) {
    // Unnamed records have an empty name, so the walk below would answer the first of them.
    return nullptr;
  }
  for (RPBand* band : Bands()) {
    for (const auto& gob : band->Gobs()) {
      if (gob->Record() != nullptr && gob->Record()->name == name) {
        return gob.get();
      }
    }
  }
  return nullptr;
}

// The record's gob is entered before the name is looked at, so that FindObjectRecord finds unnamed
// objects too. A name met again goes to the later record: RebuildNameTables enters the detail band
// after the headers, so a detail object takes the name over from a header object.
void RPRecordpane::RegisterObject(RPObjectRecord& record, RPGob* gob) {
  if (gob != nullptr) {
    gobsByRecord_[&record] = gob;
  }
  if (record.name.empty()) {
    return;
  }
  recordNames_[record.name] = &record;
  if (gob != nullptr) {
    gobNames_[record.name] = gob;
  }
}

void RPRecordpane::UnregisterName(std::u16string_view name) {
  const std::u16string key(name);
  if (const auto found = recordNames_.find(key); found != recordNames_.end()) {
    // Erased first, because the record is read through the iterator that the next line
    // invalidates.
    gobsByRecord_.erase(found->second);
    recordNames_.erase(found);
  }
  gobNames_.erase(key);
}

RPGob* RPRecordpane::FindObjectRecord(const RPObjectRecord* record) const {
  const auto found = gobsByRecord_.find(record);
  return found != gobsByRecord_.end() ? found->second : nullptr;
}

// Works in three stages: finds the gob while the tables still know it, removes the record from
// each table and list that points at it, and only then frees it. The middle stage reads the
// record, so it cannot move behind the freeing.
void RPRecordpane::DestroyObject(RPObjectRecord* record, RPModifyContext& context) {
  if (record == nullptr) {
    return;
  }
  RPGob* gob = FindObjectRecord(record);
  if (gob == nullptr && !record->name.empty()) {
    gob = LookupName(record->name);
  }
  if (!record->name.empty()) {
    UnregisterName(record->name);
  }
  // UnregisterName gets here only by way of the name. An unnamed record, or one whose name has
  // passed to another record, loses its entry on this line.
  gobsByRecord_.erase(record);
  if (instance_.table) {
    for (RPColumnDef& column : instance_.table->columns) {
      if (column.columnObject == record) {
        column.columnObject = nullptr;
      }
    }
    std::erase(instance_.table->tabOrder, record);
  }
  std::erase(instance_.sparseColumns, record);
  rpDropObjectPictures(instance_, record);     // no kept picture or animation timer outlives it
  rpForgetComputedField(instance_, record);    // a computed field's id no longer reaches it
  rpForgetSelectedObject(instance_, *record);  // no cell range names it
  // Looked up now because record->band can no longer be read once the gob has freed the record.
  RPBand* band = FindBandById(record->band);
  // A gob found by name may belong to another record of the same name; that gob is left alone and
  // only the record is removed, further down.
  if (gob != nullptr && gob->Record() == record) {
    // The gob may stand in another band than its record's: the rich-text style keeps its input fields' gobs in
    // its background band.
    if (band == nullptr || band->FindGob(record) != gob) {
      band = background_ != nullptr && background_->FindGob(record) == gob ? background_.get() : band;
    }
    gob->Destroy(context);  // unlinks and frees the record
    if (band != nullptr) {
      band->DeleteGob(gob);
    }
    return;
  }
  // No gob stands for this record, so the grid layout is told here, while the record can still be
  // read.
  GridObjectDestroyed(*record);
  if (RPBandRecord* owner = record->band) {
    // The band record owns its objects, so this erase frees the record; the pointer must not be
    // used afterwards.
    std::erase_if(owner->objects, [&](const std::unique_ptr<RPObjectRecord>& held) { return held.get() == record; });
  }
}

// Asks the table alone, with no walk over the bands as in LookupName, and also answers records
// that have no gob.
RPObjectRecord* RPRecordpane::LookupRecord(std::u16string_view name) const {
  const auto found = recordNames_.find(std::u16string(name));
  return found != recordNames_.end() ? found->second : nullptr;
}

void RPRecordpane::RebuildNameTables() {
  FreeNameTables();
  // Every gob by its record, collected once: a search of the band per object would cost the band's size each time.
  std::unordered_map<const RPObjectRecord*, RPGob*> gobOf;
  for (RPBand* band : Bands()) {
    for (const auto& gob : band->Gobs()) {
      if (gob->Record() != nullptr) gobOf.emplace(gob->Record(), gob.get());
    }
  }
  // Tolerates a missing band record, so the calls below need no tests of their own.
  auto enter = [&](const RPBandRecord* band) {
    if (band == nullptr) {
      return;
    }
    for (const auto& record : band->objects) {
      // A record without a gob is entered all the same, with null for the gob: LookupRecord then
      // finds it, while FindObjectRecord answers null.
      const auto found = gobOf.find(record.get());
      RegisterObject(*record, found != gobOf.end() ? found->second : nullptr);
    }
  };
  enter(instance_.background.get());
  for (const auto& header : instance_.headers) {
    enter(header.get());
  }
  enter(instance_.detail.get());
  enter(instance_.summary.get());
  enter(instance_.footer.get());
  enter(instance_.foreground.get());
  for (const auto& group : instance_.groups) {
    enter(group->header.get());
    enter(group->trailer.get());
  }
}

void RPRecordpane::FreeNameTables() {
  recordNames_.clear();
  gobNames_.clear();
  gobsByRecord_.clear();
}

RPBand* RPRecordpane::FindBandByNumber(int number) const {
  // Number 1 is headers_[0]. The test against 1 matters for 0, which would pass the size test and
  // then index with -1 converted to an unsigned value.
  if (number < 1 || static_cast<std::size_t>(number) > headers_.size()) {
    return nullptr;
  }
  return headers_[static_cast<std::size_t>(number - 1)].get();
}

RPGroup* RPRecordpane::FindGroupEntry(const RPGroupRecord* record) const {
  for (const auto& group : groups_) {
    if (&group->Record() == record) {
      return group.get();
    }
  }
  return nullptr;
}

// Null means that nothing was made, not that there is no band: a record that already has its
// object answers null too, and FindBandById then gives that object.
RPBand* RPRecordpane::EnsureBandObject(const RPBandRecord* record) {
  RPInstance& instance = instance_;
  if (record == nullptr || FindBandById(record) != nullptr) {
    return nullptr;
  }
  if (record == instance.background.get()) {
    auto made = std::make_unique<RPBackgroundBand>(instance, instance.background.get());
    // The objects of a background band made without a record (the rich-text style's input fields) stay.
    if (background_) {
      while (!background_->Gobs().empty()) made->AppendGob(background_->UnlinkGob(background_->Gobs().front().get()));
    }
    // The old band is freed here, after its gobs have been taken from its front one by one.
    background_ = std::move(made);
    return background_.get();
  }
  if (record == instance.foreground.get()) {
    foreground_ = std::make_unique<RPForegroundBand>(instance, instance.foreground.get());
    return foreground_.get();
  }
  // A header band object goes where its record stands in the header chain.
  std::size_t before = 0;
  // Counts the headers ahead of the record that already have a band object, which is the place for
  // the new one. With records A, B and C and objects for A and C, making B counts A, inserts at 1
  // and gives A, B, C. This relies on headers_ following the order of the records.
  for (const auto& header : instance.headers) {
    if (header.get() == record) {
      auto made = std::make_unique<RPHeaderBand>(instance, header.get());
      RPBand* band = made.get();
      headers_.insert(headers_.begin() + static_cast<std::ptrdiff_t>(before), std::move(made));
      return band;
    }
    if (FindBandById(header.get()) != nullptr) {
      ++before;
    }
  }
  return nullptr;
}

RPBand& RPRecordpane::EnsureBackgroundBand() {
  if (!background_) {
    // The record may be null here. Once the instance has a background record, EnsureBandObject
    // replaces this band by one over that record and moves the gobs across.
    background_ = std::make_unique<RPBackgroundBand>(instance_, instance_.background.get());
  }
  return *background_;
}

RPBand* RPRecordpane::FindBandById(const RPBandRecord* record) const {
  if (record == nullptr) {
    // Null is answered before the search, because a background band made without a record would
    // otherwise match it.
    return nullptr;
  }
  for (const auto& header : headers_) {
    if (header->Record() == record) {
      return header.get();
    }
  }
  // The casts give the braced list a single element type, which the differing band classes would
  // not.
  for (RPBand* band :
       {static_cast<RPBand*>(detail_.get()), static_cast<RPBand*>(footer_.get()), static_cast<RPBand*>(summary_.get()),
        static_cast<RPBand*>(foreground_.get()), static_cast<RPBand*>(background_.get())}) {
    if (band != nullptr && band->Record() == record) {
      return band;
    }
  }
  for (const auto& group : groups_) {
    for (RPBand* band : {group->HeaderBand(), group->TrailerBand()}) {
      if (band != nullptr && band->Record() == record) {
        return band;
      }
    }
  }
  return nullptr;
}

RPObject* RPRecordpane::SectionMember(RPSection section, std::u16string_view path, std::u16string_view rest) const {
  switch (section) {
    case RPSection::Detail:
      return detail_.get();
    case RPSection::Header:
      return headers_.empty() ? nullptr : headers_.front().get();
    case RPSection::Footer:
      return footer_.get();
    case RPSection::Summary:
      return summary_.get();
    case RPSection::Table:
      return table_.get();
    case RPSection::Generator:
      // Cuts the rest and the one separator before it off the path. For "export.pdf.method" with
      // the rest "method" that is 17 - 6 - 1 = 10 characters, "export.pdf", the form in which the
      // settings objects are named. The path must therefore be at least one character longer than
      // the rest.
      return settings_->Find(path.substr(0, path.size() - rest.size() - 1));
    case RPSection::Tree:
    case RPSection::None:
      break;
  }
  return nullptr;
}

// Assigning the new presentation destroys any earlier one, and with it the bands, groups and gobs
// it owned; pointers to them must not be kept across this call.
void rpCreatePresentation(RPInstance& instance) {
  switch (instance.presentationStyle) {
    case PresentationStyle::Label:
      instance.presentation = std::make_unique<RPLabelRP>(instance);
      break;
    case PresentationStyle::Crosstab:
      instance.presentation = std::make_unique<RPCrosstabRP>(instance);
      break;
    case PresentationStyle::RichText:
      instance.presentation = std::make_unique<RPRichTextRP>(instance);
      // Prepared as soon as it is made: its input fields' objects move to its background band.
      instance.presentation->RebuildNameTables();
      break;
    default:
      instance.presentation = std::make_unique<RPRecordpane>(instance);
      break;
  }
  // An object holding nested reports opens in print preview, with the pages of its print settings.
  if (instance.state.Has(State::PrintPreview)) instance.presentation->RecalcPrintMetrics();
}

}  // namespace rp
