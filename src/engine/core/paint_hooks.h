#pragma once
// What the paint service lends the model: letting go of the pictures it keeps for an object, repainting below the
// last row, a border's margins as it draws them, and the bands' clip regions that it keeps. The model's own
// functions (rpDropObjectPictures, rpReleaseObjectPicture, RPBand::InvalidateBelowLastRow, rpInflateRectByBorder,
// RPBand::MakeClipRegions and RPBand::FreeClipRegions) answer through them; the paint service installs them as the
// library is loaded (engine/paint/recordpane_paint.cpp). Until then each of those functions does what it does for
// an instance that never painted: nothing, or the rectangle as given.

#include <cstdint>

#include "engine/core/hook_table.h"
#include "platform/draw/geometry.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;
struct RPBandRecord;
class RPRecordpane;

struct RPPaintHooks {
  // rpDropObjectPictures and rpReleaseObjectPicture (engine/core/object_pictures.h).
  void (*dropObjectPictures)(RPInstance& instance, const RPObjectRecord* record) = nullptr;
  void (*releaseObjectPicture)(RPInstance& instance, const RPObjectRecord* record) = nullptr;
  // RPBand::InvalidateBelowLastRow for the band over `band` (engine/core/band.h).
  void (*invalidateBelowLastRow)(const RPBandRecord* band, RPInstance& instance) = nullptr;
  // rpInflateRectByBorder (engine/core/dependencies.h).
  platform::Rect (*inflateRectByBorder)(RPInstance& instance, platform::Rect rect, int border) = nullptr;
  // RPBand::MakeClipRegions and RPBand::FreeClipRegions for the band over `band` (engine/core/band.h).
  void (*makeBandClipRegions)(const RPBandRecord* band, RPRecordpane& presentation) = nullptr;
  void (*freeBandClipRegions)(const RPBandRecord* band, RPInstance& instance) = nullptr;
};

// Installs the hooks, replacing any installed before.
inline void rpSetPaintHooks(const RPPaintHooks& hooks) {
  rpHookTable<RPPaintHooks>() = hooks;
}
// The hooks installed (each null until then).
inline const RPPaintHooks& rpPaintHooks() {
  return rpHookTable<RPPaintHooks>();
}

}  // namespace rp
