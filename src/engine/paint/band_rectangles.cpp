// Band rectangles for the window and the clip regions of the bands.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/band.h"
#include "engine/core/held_size.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/layout/band_geometry.h"
#include "engine/paint/model_hooks.h"
#include "engine/paint/paint_service.h"
#include "engine/paint/paint_state.h"
#include "platform/window/system_metrics.h"

namespace rp {
namespace {

// A band is never taller than a window coordinate reaches, nor less than empty, whatever its definition says.
std::int32_t BandPixels(const RPInstance& instance, const RPBand* band) {
  if (band == nullptr) return 0;
  const std::int32_t pixels = rpUnitsToPixelsY(instance, band->EffectiveHeight());
  // The band's name is spelt out only for a size that is held.
  if (pixels <= kWindowCoordinateMax) return std::max(pixels, 0);
  return rpHoldPixels(instance, u"the height of the " + std::u16string(band->BandName()) + u" band", pixels);
}

std::int32_t Saturate(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// Edges are summed in 64 bits and stored saturated, so no band height or client size can wrap them.
void SetRect(RPBandRecord* record, std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
  if (record != nullptr) {
    record->left = Saturate(left);
    record->top = Saturate(top);
    record->right = Saturate(right);
    record->bottom = Saturate(bottom);
  }
}

}  // namespace

void RPPaintService::SetClientSize(std::int16_t width, std::int32_t height) {
  RPInstance& instance = Instance();
  RPPaintState& state = rpPaintState(instance);
  const std::int32_t clientWidth = std::max<std::int32_t>(width, 0);
  instance.view.clientWidth = static_cast<std::int16_t>(clientWidth);
  instance.view.clientHeight = static_cast<std::int16_t>(std::clamp(height, 0, 32767));
  state.lineScrollStep = std::max(clientWidth / 8, 10);
  // The bands start at x 0: while printing, the print driver moves the device origin to the page's horizontal
  // origin (its left margin and print column).
  const std::int32_t x0 = 0;
  std::int32_t y = 0;
  for (const auto& header : presentation_.HeaderBands()) {
    const std::int32_t h = BandPixels(instance, header.get());
    SetRect(header->Record(), x0, y, clientWidth, std::int64_t{y} + h);
    // The same separator that layout counts below every header band.
    y = Saturate(std::int64_t{y} + h + kHeaderSeparatorPixels);
  }
  const std::int32_t headersBottom = y;
  const std::int32_t footerHeight = BandPixels(instance, presentation_.FooterBand());
  const std::int32_t footerTop = std::max(headersBottom, Saturate(std::int64_t{height} - footerHeight));
  if (RPBand* footer = presentation_.FooterBand()) {
    SetRect(footer->Record(), x0, footerTop, clientWidth, std::int64_t{footerTop} + footerHeight);
  }
  std::int32_t area = height;
  if (area > headersBottom) {
    area -= headersBottom;
  }
  if (area > footerHeight) {
    area -= footerHeight;
  }
  RPBand* detail = presentation_.DetailBand();
  const std::int32_t rowHeight = BandPixels(instance, detail);
  const bool fixedRows = presentation_.Groups().empty() && detail != nullptr && detail->Record() != nullptr &&
                         !detail->Record()->heightAutosize && !instance.state2.Has(State2::VariableRowHeight) &&
                         !instance.state.Has(State::Printing);
  if (fixedRows && rowHeight > 0 && rowHeight < area) {
    area -= area % rowHeight;
  }
  instance.view.detailAreaHeight = area;
  if (detail != nullptr) {
    SetRect(detail->Record(), x0, headersBottom, clientWidth, std::int64_t{headersBottom} + area);
  }
  // The summary follows the rows inside the detail area: its top is the detail area's.
  if (RPBand* summary = presentation_.SummaryBand()) {
    SetRect(summary->Record(), x0, headersBottom, clientWidth, std::int64_t{headersBottom} + area);
  }
  for (RPBand* band : {presentation_.BackgroundBand(), presentation_.ForegroundBand()}) {
    if (band != nullptr) {
      SetRect(band->Record(), x0, 0, clientWidth, height);
    }
  }
}

void RPPaintService::ReleaseBandRegions() {
  RPInstance& instance = Instance();
  RPPaintState& state = rpPaintState(instance);
  const RPBandRecord* summary = instance.summary.get();
  std::erase_if(state.bandClips, [summary](const auto& entry) { return entry.first != summary; });
}

void RPPaintService::MakeBandRegions() {
  ReleaseBandRegions();
  for (const auto& header : presentation_.HeaderBands()) {
    header->MakeClipRegions(presentation_);
  }
  for (RPBand* band : {presentation_.SummaryBand(), presentation_.DetailBand(), presentation_.ForegroundBand(),
                       presentation_.BackgroundBand()}) {
    if (band != nullptr) {
      band->MakeClipRegions(presentation_);
    }
  }
}

void rpPaintMakeBandClipRegions(const RPBandRecord* band, RPRecordpane& presentation) {
  if (band == nullptr) {
    return;
  }
  RPInstance& instance = presentation.Instance();
  const std::int32_t clientWidth = instance.view.clientWidth;
  const std::int32_t split = instance.view.splitX;
  const std::int32_t shift = instance.state.Has(State::Printing) ? instance.view.marginTop : 0;
  const RPBandRecord& r = *band;
  RPBandClip clip;
  clip.left =
      platform::Region(platform::Rect{r.left, r.top - 1 + shift, split != 0 ? split : clientWidth, r.bottom + shift});
  if (split != 0) {
    const int frame = platform::GetSystemMetrics(platform::SM_CXFRAME);
    clip.right =
        platform::Region(platform::Rect{split + frame * 5 / 4 - 1, r.top - 1 + shift, clientWidth, r.bottom + shift});
  }
  rpSetBandClip(instance, band, std::move(clip));
}

void rpPaintFreeBandClipRegions(const RPBandRecord* band, RPInstance& instance) {
  if (band != nullptr) {
    rpPaintState(instance).bandClips.erase(band);
  }
}

}  // namespace rp
