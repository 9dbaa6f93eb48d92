// Moving an object into another band at run time, in front of or behind the band's other objects.

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/band.h"
#include "engine/core/band_clause.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/syntax_input.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/object_record.h"
#include "platform/window/window_system.h"
#include "runtime/syntax/tokenizer.h"
#include "runtime/text/case_mapping.h"

namespace rp {

namespace {

constexpr std::size_t kObjectNameLimit = 389;  // characters of an object name that are looked up
constexpr int kRefused = -5;

// The band record a band name picks (made for "background" and "foreground" on first use), or null for a name
// that picks none. Band names are read as the object syntax writes them.
RPBandRecord* BandNamed(RPInstance& instance, std::u16string_view name) {
  runtime::Tokenizer tokenizer{std::u16string(name)};
  RPSyntaxInput input{&tokenizer, &instance};
  bool notFound = false;
  RPBandRecord* band = rpSyntaxReadBandName(input, false, notFound);
  return notFound ? nullptr : band;
}

}  // namespace

int RPRecordpane::Position(std::u16string_view objectName, std::u16string_view bandName, bool toFront) {
  RPInstance& instance = instance_;
  if (instance.state2.Has(State2::NestedChildInstance)) return kRefused;
  RPObjectRecord* record = LookupRecord(runtime::shLowerText(objectName.substr(0, kObjectNameLimit)));
  if (record == nullptr || record->band == nullptr) return kRefused;

  RPBandRecord& from = *record->band;
  const auto held = std::ranges::find_if(from.objects, [&](const auto& each) { return each.get() == record; });
  if (held == from.objects.end()) return kRefused;
  RPBandRecord* to = BandNamed(instance, bandName);
  if (to == nullptr) to = &from;

  // The grid styles let go of the object's column place and assign the columns again after the move.
  GridObjectDestroyed(*record);
  std::unique_ptr<RPObjectRecord> owned = std::move(*held);
  from.objects.erase(held);
  std::unique_ptr<RPGob> gob;
  if (RPBand* band = FindBandById(&from)) gob = band->UnlinkGob(band->FindGob(record));
  if (toFront) {
    to->objects.push_back(std::move(owned));
  } else {
    to->objects.insert(to->objects.begin(), std::move(owned));
  }
  record->band = to;
  if (gob) {
    RPBand* band = FindBandById(to);
    if (band == nullptr) band = EnsureBandObject(to);
    if (band != nullptr) {
      toFront ? band->AppendGob(std::move(gob)) : band->PushGobFront(std::move(gob));
    }
  }
  RebuildGridLayout();
  InvalidateLayout();
  if (platform::IsWindow(instance.window)) platform::InvalidateRect(instance.window, nullptr, true);
  return 0;
}

}  // namespace rp
