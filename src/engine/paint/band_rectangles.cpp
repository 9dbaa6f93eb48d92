// Band rectangles for the window and the clip regions of the bands.

#include <algorithm>

#include "engine/core/band.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/layout/band_geometry.h"
#include "engine/paint/paint_service.h"
#include "engine/paint/paint_state.h"
#include "platform/window/system_metrics.h"

namespace rp {
namespace {

std::int32_t BandPixels(const RPInstance& instance, const RPBand* band) {
  return band == nullptr ? 0 : rpUnitsToPixelsY(instance, band->EffectiveHeight());
}

void SetRect(RPBandRecord* record, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  if (record != nullptr) {
    record->left = left;
    record->top = top;
    record->right = right;
    record->bottom = bottom;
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
    SetRect(header->Record(), x0, y, clientWidth, y + h);
    // The same separator that layout counts below every header band.
    y += h + kHeaderSeparatorPixels;
  }
  const std::int32_t headersBottom = y;
  const std::int32_t footerHeight = BandPixels(instance, presentation_.FooterBand());
  const std::int32_t footerTop = std::max(headersBottom, height - footerHeight);
  if (RPBand* footer = presentation_.FooterBand()) {
    SetRect(footer->Record(), x0, footerTop, clientWidth, footerTop + footerHeight);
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
    SetRect(detail->Record(), x0, headersBottom, clientWidth, headersBottom + area);
  }
  // The summary follows the rows inside the detail area: its top is the detail area's.
  if (RPBand* summary = presentation_.SummaryBand()) {
    SetRect(summary->Record(), x0, headersBottom, clientWidth, headersBottom + area);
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

void RPBand::MakeClipRegions(RPRecordpane& presentation) {
  if (record_ == nullptr) {
    return;
  }
  RPInstance& instance = presentation.Instance();
  const std::int32_t clientWidth = instance.view.clientWidth;
  const std::int32_t split = instance.view.splitX;
  const std::int32_t shift = instance.state.Has(State::Printing) ? instance.view.marginTop : 0;
  const RPBandRecord& r = *record_;
  RPBandClip clip;
  clip.left =
      platform::Region(platform::Rect{r.left, r.top - 1 + shift, split != 0 ? split : clientWidth, r.bottom + shift});
  if (split != 0) {
    const int frame = platform::GetSystemMetrics(platform::SM_CXFRAME);
    clip.right =
        platform::Region(platform::Rect{split + frame * 5 / 4 - 1, r.top - 1 + shift, clientWidth, r.bottom + shift});
  }
  rpSetBandClip(instance, record_, std::move(clip));
}

void RPBand::FreeClipRegions() {
  if (record_ != nullptr) {
    rpPaintState(instance_).bandClips.erase(record_);
  }
}

}  // namespace rp
