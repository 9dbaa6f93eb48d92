#pragma once
// The paint service's answers to the model (engine/core/paint_hooks.h), installed with the presentation object's
// painting as the library is loaded. Each does what the model's function of the same meaning does:
// rpPaintDropObjectPictures what rpDropObjectPictures does, and so on.

#include "platform/draw/geometry.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;
struct RPBandRecord;
class RPRecordpane;

void rpPaintDropObjectPictures(RPInstance& instance, const RPObjectRecord* record);
void rpPaintReleaseObjectPicture(RPInstance& instance, const RPObjectRecord* record);
void rpPaintInvalidateBelowLastRow(const RPBandRecord* band, RPInstance& instance);
void rpPaintMakeBandClipRegions(const RPBandRecord* band, RPRecordpane& presentation);
void rpPaintFreeBandClipRegions(const RPBandRecord* band, RPInstance& instance);
platform::Rect rpPaintInflateRectByBorder(RPInstance& instance, platform::Rect rect, int border);

}  // namespace rp
