// The presentation object's painting operations: its paint service and the forwarders to it, the scale factors
// of printing, and the walks over all objects.

#include <algorithm>

#include "engine/core/dependencies.h"
#include "engine/core/group.h"
#include "engine/core/instance.h"
#include "engine/core/object_pictures.h"
#include "engine/core/paint_hooks.h"
#include "engine/core/recordpane.h"
#include "engine/gobs/gob.h"
#include "engine/paint/model_hooks.h"
#include "engine/paint/paint_service.h"
#include "engine/paint/screen_renderer.h"

namespace rp {

namespace {

// The model lets go of pictures, repaints below the last row, grows rectangles by a border and makes the bands'
// clip regions through the paint service. Installed here, beside the presentation object's own painting, so that no
// link leaves them out.
[[maybe_unused]] const bool kPaintHooksInstalled = [] {
  rpSetPaintHooks({
      .dropObjectPictures = rpPaintDropObjectPictures,
      .releaseObjectPicture = rpPaintReleaseObjectPicture,
      .invalidateBelowLastRow = rpPaintInvalidateBelowLastRow,
      .inflateRectByBorder = rpPaintInflateRectByBorder,
      .makeBandClipRegions = rpPaintMakeBandClipRegions,
      .freeBandClipRegions = rpPaintFreeBandClipRegions,
  });
  return true;
}();

}  // namespace

void RPRecordpane::MakePaintService() {
  paintService_ = rpCreatePaintService(*this);
}

int RPRecordpane::PaintWithContext(RPPaintContext& context) {
  if (!paintService_) {
    return 0;
  }
  RPPaintContext* previous = paintService_->SetPaintContext(&context);
  const int result = Accept(paintService_->GetVisitor()) ? 1 : 0;
  paintService_->SetPaintContext(previous);
  return result;
}

void RPRecordpane::PaintFocusIndicator(RPPaintContext& context) {
  if (paintService_) {
    paintService_->SetPaintContext(&context);
    paintService_->PaintFocusIndicator();
  }
}

void RPRecordpane::ReleasePaintResources(bool keepShared) {
  if (paintService_) {
    paintService_->ReleasePaintResources(keepShared);
  }
}

void RPRecordpane::PaintReleaseBandRegions() {
  if (paintService_) {
    paintService_->ReleaseBandRegions();
  }
}

void RPRecordpane::PaintSetClientSize(std::int16_t width, std::int32_t height) {
  if (paintService_) {
    paintService_->SetClientSize(width, height);
  }
}

void RPRecordpane::RepaintNow(bool erase) {
  if (!instance_.window) return;
  if (RPRenderingEngine* engine = rpRenderer(instance_)) {
    engine->Invalidate(instance_.window, nullptr, erase);
    engine->Update(instance_.window);
  }
}

bool RPRecordpane::RendererInvalidate(platform::Hwnd window, const platform::Rect* rect, bool erase) {
  RPRenderingEngine* engine = rpRenderer(instance_);
  return engine != nullptr && engine->Invalidate(window, rect, erase);
}

bool RPRecordpane::RendererUpdate(platform::Hwnd window) {
  RPRenderingEngine* engine = rpRenderer(instance_);
  return engine != nullptr && engine->Update(window);
}

platform::Rect rpPaintInflateRectByBorder(RPInstance& instance, platform::Rect rect, int border) {
  // The painter's own margins, so that what is invalidated is what the border painted; without a painter nothing
  // was painted.
  RPPaintService* service = instance.presentation != nullptr ? instance.presentation->PaintService() : nullptr;
  if (service == nullptr || border < 1 || border > 8) return rect;
  return service->InflateRectByBorder(static_cast<std::int16_t>(border), rect);
}

double RPRecordpane::PrintScaleX() const {
  const RPResolution& r = instance_.resolution;
  if (!instance_.state.Has(State::Printing) || r.screenDpiX == 0) {
    return 1.0;
  }
  return static_cast<double>(r.printerDpiX) / r.screenDpiX;
}

double RPRecordpane::PrintScaleY() const {
  const RPResolution& r = instance_.resolution;
  if (!instance_.state.Has(State::Printing) || r.screenDpiY == 0) {
    return 1.0;
  }
  return static_cast<double>(r.printerDpiY) / r.screenDpiY;
}

double RPRecordpane::GetZoomScale() const {
  return instance_.state.Has(State::Printing) ? std::min(PrintScaleX(), PrintScaleY()) : 1.0;
}

int RPRecordpane::ForEachGobOfKind(int (*callback)(RPRecordpane& presentation, RPGob& gob, void* argument),
                                   void* argument, int kind) {
  for (RPBand* band : Bands()) {
    for (const auto& gob : band->Gobs()) {
      const RPObjectRecord* record = gob->Record();
      if (record == nullptr || (kind != 0 && (static_cast<int>(record->kind) & 0xFF) != (kind & 0xFF))) {
        continue;
      }
      if (const int answer = callback(*this, *gob, argument); answer != 0) {
        return answer;
      }
    }
  }
  return 0;
}

int RPRecordpane::CountObjectsOfKind(int kind) {
  int count = 0;
  for (const RPBand* band : Bands()) {
    count += band->CountGobsOfKind(static_cast<ObjectKind>(kind));
  }
  return count;
}

void RPRecordpane::InvalidateAllAttributes() {
  for (RPBand* band : Bands()) {
    band->InvalidateAttributes();
  }
  // A picture and a button load their pictures again, for the attributes as they evaluate now.
  ForEachGobOfKind(
      [](RPRecordpane& presentation, RPGob& gob, void*) {
        if (const RPObjectRecord* record = gob.Record();
            record != nullptr && (record->kind == ObjectKind::Bitmap || record->kind == ObjectKind::Button)) {
          rpReleaseObjectPicture(presentation.Instance(), record);
        }
        return 0;
      },
      nullptr, 0);
}

}  // namespace rp
