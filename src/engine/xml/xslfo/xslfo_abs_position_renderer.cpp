#include "engine/xml/xslfo/xslfo_abs_position_renderer.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/band_record.h"
#include "engine/core/group.h"
#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/group_break.h"
#include "engine/data/regroup.h"
#include "engine/data/table.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/paint/stored_colour.h"
#include "engine/xml/text_replace.h"
#include "runtime/text/text_basics.h"

namespace rp {

// The region of one band: the body, the static content before the body (the first header band) or after it (the
// footer band).
class RPXSLFOBandRegion final : public RPTextRegion {
 public:
  RPXSLFOBandRegion(RPXSLFOAbsPositionRenderer& renderer, RPBandRecord& band) : renderer_(renderer), band_(band) {}

  void Render(std::int32_t row, bool /*fixedBand*/, std::int32_t endRow) override {
    RPXSLFOAbsPositionRenderer& r = renderer_;
    if (row == kPageBreakRow) {
      // A group that starts a new page: the next row begins one.
      r.StartPage();
      return;
    }
    const std::int32_t advance = r.RenderObjects(band_, row, endRow, RPXSLFOAbsPositionRenderer::Place::Body);
    r.currentY_ += advance;
  }

 private:
  RPXSLFOAbsPositionRenderer& renderer_;
  RPBandRecord& band_;
};

RPXSLFOAbsPositionRenderer::RPXSLFOAbsPositionRenderer() {
  paged_ = true;
}

void RPXSLFOAbsPositionRenderer::Begin(RPInstance& instance) {
  RPXSLFORenderer::Begin(instance);
  if (stream_) writer_->SpillLongBody();
}

std::unique_ptr<RPTextRegion> RPXSLFOAbsPositionRenderer::CreateRegion(RPBandRecord& band) {
  return std::make_unique<RPXSLFOBandRegion>(*this, band);
}

void RPXSLFOAbsPositionRenderer::RenderBand(RPBandRecord& band, std::int32_t row, bool fixedBand) {
  if (&band == instance_->footer.get()) {
    writer_->OpenAfter();
    afterExtent_ = RenderObjects(band, row, kOpenEndRow, Place::After);
    writer_->CloseAfter();
    return;
  }
  if (!instance_->headers.empty() && &band == instance_->headers.front().get()) {
    writer_->OpenBefore();
    const std::int32_t advance = RenderObjects(band, row, kOpenEndRow, Place::Before);
    currentY_ += advance;
    bodyTop_ = currentY_;
    writer_->CloseBefore();
    return;
  }
  RPXSLFOBandRegion(*this, band).Render(row, fixedBand, kOpenEndRow);
}

void RPXSLFOAbsPositionRenderer::StartPage() {
  writer_->PageBreak();
  ++pageCount_;
  currentY_ = flowY_ = bodyTop_;
}

std::int32_t RPXSLFOAbsPositionRenderer::RenderObjects(RPBandRecord& band, std::int32_t row, std::int32_t endRow,
                                                       Place place) {
  RPCellStyle& style = style_;
  rpInitCellStyle(style);
  const std::uint32_t bandColour =
      band.background.colour != nullptr
          ? static_cast<std::uint32_t>(rpEvalNumAttr(*instance_, band.background.colour.get()))
          : kColourTransparent;
  const std::int32_t bandHeight =
      BandUnitsToThousandths(band.heightAutosize && band.computedHeight > 0 ? band.computedHeight : band.height);
  bandDepth_ = 0;
  std::int32_t lastOffset = -1;
  const std::int32_t y0 = currentY_;
  for (const auto& owned : band.objects) {
    RPObjectRecord* object = owned.get();
    if (place == Place::After && object->kind == ObjectKind::Button) continue;
    // The columns of the later rows of a line across switch the current row. A column whose row lies past the
    // rows has nothing to show, whatever its place in the band.
    if (object->kind == ObjectKind::Column && object->part != nullptr) {
      const std::int32_t offset = object->KindPart<RPColumnPart>().rowInDetail;
      if (offset > 0 && row + offset >= std::min(endRow, rpTableRowCount(*instance_))) continue;
      if (lastOffset == -1) lastOffset = offset;
      if (offset > lastOffset) {
        SetRow(row + offset, false);
        lastOffset = offset;
      }
    }
    const std::u16string& text = LayoutObject(object, style, row, bandColour);
    if (place != Place::After && style.y != -1) style.y += y0;
    pageWidth_ = std::max(pageWidth_, style.x + style.width);
    writer_->Text(u"     ", 0, RPXSLFOText::Data);
    RenderObject(object, style, text);
    writer_->NewLine();
  }
  writer_->SpillBody();
  return std::max(bandDepth_, bandHeight);
}

void RPXSLFORenderer::BeginRow() {
  if (!paged_) return;
  const std::int32_t row = currentRow_;
  if (row < 0) return;
  RPInstance& in = *instance_;
  const RPGroupBreak* breaks = rpGroupBreakOf(in, row);
  const std::int32_t startGroup = breaks != nullptr ? breaks->firstGroup : kNoGroup;
  const std::int32_t endGroup = breaks != nullptr ? breaks->endingGroup : kNoGroup;
  const auto groupCount = static_cast<std::int32_t>(in.groups.size());
  std::int64_t need = in.detail != nullptr ? BandUnitsToThousandths(in.detail->height) : 0;
  auto groupHeight = [&](std::int32_t g, bool header) {
    const RPGroupRecord& record = *in.groups[static_cast<std::size_t>(g)];
    const RPGroup* group = presentation_ != nullptr ? presentation_->FindGroupEntry(&record) : nullptr;
    const RPBandRecord* band = header ? record.header.get() : record.trailer.get();
    const std::int32_t units = group != nullptr
                                   ? (header ? group->HeaderHeightForRow(row) : group->TrailerHeightForRow(row))
                                   : (band != nullptr ? band->height : 0);
    return BandUnitsToThousandths(units);
  };
  if (startGroup >= 0) {
    for (std::int32_t g = startGroup; g < groupCount; ++g) {
      if (!in.groups[static_cast<std::size_t>(g)]->headerSuppress) need += groupHeight(g, true);
    }
  }
  if (endGroup >= 0) {
    for (std::int32_t g = endGroup; g < groupCount; ++g) need += groupHeight(g, false);
  }
  if (row == rpTableRowCount(in) - 1 && in.summary != nullptr) need += BandUnitsToThousandths(in.summary->height);
  // A page that holds nothing yet takes the row however tall it is: a break there would only leave a blank page.
  if (currentY_ == bodyTop_ || currentY_ + need <= kXslFoBodyHeight) return;
  writer_->PageBreak();
  ++pageCount_;
  currentY_ = flowY_ = bodyTop_;
  RenderGroupHeadersForNewPage(row, startGroup);
}

void RPXSLFOAbsPositionRenderer::RenderGroupHeadersForNewPage(std::int32_t row, std::int32_t startGroup) {
  // The groups that go on across the break head the new page; those that start at the row come from the render
  // loop right after.
  const auto groupCount = static_cast<std::int32_t>(instance_->groups.size());
  const std::int32_t until = startGroup >= 0 ? startGroup : groupCount;
  for (std::int32_t g = 0; g < until; ++g) {
    RPGroupRecord& group = *instance_->groups[static_cast<std::size_t>(g)];
    if (group.headerSuppress || group.header == nullptr || group.header->height <= 1 || group.header->objects.empty()) {
      continue;
    }
    RPXSLFOBandRegion(*this, *group.header).Render(row, false, kOpenEndRow);
  }
}

void RPXSLFOAbsPositionRenderer::CloseDocument(std::u16string* out) {
  if (stream_) {
    // A document that cannot be made is not begun.
    streamed_ = Failure().empty() && WriteDocument(stream_);
    return;
  }
  if (out == nullptr) return;
  std::u16string document;
  WriteDocument([&document](std::u16string_view piece) {
    document += piece;
    return true;
  });
  if (out->empty()) {
    *out = std::move(document);
  } else {
    *out += document;
  }
}

bool RPXSLFOAbsPositionRenderer::WriteDocument(const std::function<bool(std::u16string_view)>& piece) {
  std::u16string head;
  writer_->WriteLayout(head, pageWidth_, kXslFoBodyHeight, afterExtent_);
  writer_->AppendStaticContent(head);
  // The layout says whether the static content after the body is written: a new page sequence repeats it then.
  const std::u16string pageCount = runtime::shNumberText(pageCount_);
  std::u16string restart = writer_->RestartSequenceText();
  rpStrReplace(restart, kFoPageCount, pageCount);
  std::u16string text;
  const auto replaced = [&](std::u16string_view part) {
    text.assign(part);
    rpStrReplace(text, kFoFreshPage, restart);
    rpStrReplace(text, kFoPageCount, pageCount);
    return piece(text);
  };
  return replaced(head) && writer_->FinishInto(replaced) && piece(u"\r\n");
}

}  // namespace rp
