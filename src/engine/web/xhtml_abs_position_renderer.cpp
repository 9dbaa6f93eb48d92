/*
 * Writes an XHTML page whose bands are blocks stacked by a running height, with objects placed at
 * their own coordinates inside them. Opening the document resets the totals; bands then go through
 * a region object that styles, measures and writes one band for one row, and closing turns the
 * totals into the container's height and width. Regions share the renderer's running height,
 * content width, band counters, pending growth, nested-report state and current row, so the order
 * in which bands are rendered decides where they land.
 */
#include "engine/web/xhtml_abs_position_renderer.h"

#include <algorithm>
#include <utility>

#include "engine/core/band_record.h"
#include "engine/core/generator_records.h"
#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/tree_settings.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/data/view_metrics.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/web/html/xhtml10_writer.h"
#include "engine/web/web_gen_args.h"
#include "platform/window/system_metrics.h"

namespace rp {
namespace {

// Also the value Render uses for a band without a colour expression. A page background carrying
// either of the two bits is not written as a colour.
constexpr std::uint32_t kTransparentBit = 0x20000000;
constexpr std::uint32_t kSystemColourBit = 0x40000000;

bool IsTree(PresentationStyle style) {
  return style == PresentationStyle::Tree || style == PresentationStyle::GridTree;
}

// A missing table or primary buffer counts as no rows.
std::int32_t PrimaryRows(const RPInstance& instance) {
  return instance.table != nullptr && instance.table->primary != nullptr ? instance.table->primary->RowCount() : 0;
}

// The right edge that an object's text reaches: for a column, computed field or text narrower than its cell, the
// text's own width.
std::int32_t RightOf(const RPObjectRecord& object, const RPCellStyle& cell, std::u16string_view text) {
  // With x 100, width 500, average character width 60 and text "abc" plus two blanks, the trimmed
  // text is 180 wide, so the result is 280 instead of 600. The product is 64-bit so that a long
  // text cannot overflow it.
  const std::int32_t right = cell.x + cell.width;
  if (object.kind != ObjectKind::Column && object.kind != ObjectKind::Compute && object.kind != ObjectKind::Text) {
    return right;
  }
  std::size_t length = text.size();
  while (length > 0 && text[length - 1] == u' ') --length;
  const std::int64_t textWidth = static_cast<std::int64_t>(length) * std::max(cell.averageCharWidth, 0);
  return textWidth < cell.width ? cell.x + static_cast<std::int32_t>(textWidth) : right;
}

// Spans that merely touch do not overlap: against 100 to 200, a span of 200 to 300 fails all three
// tests, while 50 to 250 passes the last one because it encloses the other.
bool Overlaps(std::int32_t left, std::int32_t right, const RPCellStyle& p) {
  const std::int32_t pRight = p.x + p.width;
  return (left >= p.x && left < pRight) || (right > p.x && right <= pRight) || (left <= p.x && right >= pRight);
}

}  // namespace

RPXHTMLAbsPositionRenderer::RPXHTMLAbsPositionRenderer(std::unique_ptr<RPXHTMLGenArgs> arguments)
    : RPXHTMLRenderer(std::move(arguments)) {}

RPXHTMLAbsPositionRenderer::~RPXHTMLAbsPositionRenderer() = default;

std::unique_ptr<RPXHTMLRenderer> rpMakeXHTMLAbsPositionRenderer(std::unique_ptr<RPXHTMLGenArgs> arguments) {
  return std::make_unique<RPXHTMLAbsPositionRenderer>(std::move(arguments));
}

// Without arguments the answer is no; the two queries below follow the same rule.
bool RPXHTMLAbsPositionRenderer::WantBackground() {
  return genArgs_ != nullptr && genArgs_->renderBackground;
}

bool RPXHTMLAbsPositionRenderer::WantForeground() {
  return genArgs_ != nullptr && genArgs_->renderForeground;
}

bool RPXHTMLAbsPositionRenderer::WantObjectsInZeroHeightBands() {
  return genArgs_ != nullptr && genArgs_->renderGobsInZeroHeightBand;
}

void RPXHTMLAbsPositionRenderer::RenderBand(RPBandRecord& band, std::int32_t row, bool fixedBand) {
  std::unique_ptr<RPTextRegion> region = CreateRegion(band);
  if (region != nullptr) region->Render(row, fixedBand, kOpenEndRow);
}

// The region keeps references to this renderer, the instance and the band, so it must not outlive
// them. Null when there is no instance.
std::unique_ptr<RPTextRegion> RPXHTMLAbsPositionRenderer::CreateRegion(RPBandRecord& band) {
  if (instance_ == nullptr) return nullptr;
  return std::make_unique<RPXHTMLAbsPositionRegion>(*this, *instance_, band);
}

std::int32_t RPXHTMLAbsPositionRenderer::ClientHeight() const {
  return rpXHTMLPixelsToOutputY(*this, instance_->view.clientHeight);
}

void RPXHTMLAbsPositionRenderer::OpenDocument() {
  RPXHTMLRenderer::OpenDocument();
  const RPXHTMLGenArgs& a = *genArgs_;
  // CloseDocument ends this div under the matching condition (it has already left for noTemplate).
  // Change both together, or a div is ended that was not begun.
  if (a.clientCallbackable && !a.xmlWeb && !a.noTemplate && !a.quiet && Writer() != nullptr) {
    Writer()->BeginDiv({}, {}, nullptr, {}, GetRecordpaneId());
  }
  runningHeight_ = 0;
  contentWidth_ = 0;
  bandCounter_ = 0;
  detailCounter_ = 0;
}

// The container's style is settled here, not on opening, because its height and width are known
// only once the bands have been rendered.
void RPXHTMLAbsPositionRenderer::CloseDocument(std::u16string* output) {
  const RPXHTMLGenArgs& a = *genArgs_;
  RPXHTML10* writer = Writer();
  if (a.noTemplate || writer == nullptr) {
    RPXHTMLRenderer::CloseDocument(output);
    return;
  }
  // A nested report is positioned absolutely inside its parent; a page of its own stays in the
  // flow.
  std::u16string style = a.quiet ? u"position:absolute; height:" : u"position:relative; height:";
  const PresentationStyle presentation = instance_->presentationStyle;
  style += writer->FormatLength(presentation == PresentationStyle::Graph ? ClientHeight() : runningHeight_);
  style += u"; width:";
  // Zero means that no object contributed a width, and the container then takes the full width.
  if (contentWidth_ != 0) {
    if (presentation == PresentationStyle::GridTree) contentWidth_ += instance_->units == Units::Pixels ? 2 : 40;
    style += writer->FormatLength(contentWidth_);
    style += u";";
  } else {
    style += u"100%;";
  }
  const std::uint32_t background = instance_->backgroundSettings.colour;
  if ((background & (kTransparentBit | kSystemColourBit)) == 0) {
    style += u";background-color:";
    style += writer->FormatColor(background);
    style += u";";
  } else if (a.isInternetExplorer) {
    style += u";background-color:transparent;";
  }
  if (IsGridStyle(presentation)) style += u"border-style:ridge;border-width:1px;overflow:hidden;";
  std::int32_t status = kXhtmlOk;
  // The div just ended is expected to be the writer's last child and already has its id from
  // OpenDocument. In the other case the document's root element is the container and receives both
  // style and id.
  if (a.clientCallbackable && !a.xmlWeb && !a.quiet) {
    writer->EndDiv();
    if (runtime::XmlNode* closed = writer->GetLastChild()) {
      closed->SetAttribute(u"style", style);
    } else {
      status = kXhtmlFail;
    }
  } else if (runtime::XmlNode* root = writer->Document() != nullptr ? writer->Document()->DocumentElement() : nullptr) {
    root->SetAttribute(u"style", style);
    root->SetAttribute(u"id", GetRecordpaneId());
  } else {
    status = kXhtmlFail;
  }
  // A missing container is reported, yet the document is still closed below.
  if (status < 0) writer->ReportError(138);
  RPXHTMLRenderer::CloseDocument(output);
}

// Returns 1 when the child document was written into the cell, otherwise 0. The child is moved out
// before the state is cleared, and both happen ahead of the checks, so an early return leaves no
// child behind for the next object.
int RPXHTMLAbsPositionRenderer::WriteNestedReport(RPObjectRecord* object, RPCellStyle* cell,
                                                  const std::u16string& /*text*/) {
  std::shared_ptr<runtime::XmlDocument> child = std::move(nestedState_.childDocument);
  nestedState_.Clear();
  if (object == nullptr || cell == nullptr || child == nullptr || Writer() == nullptr) return 0;
  const bool detail = object->band == instance_->detail.get() && IsTree(instance_->presentationStyle);
  return Writer()->WriteDetailStyle(*child, *cell, detail) ? 1 : 0;
}

RPXHTMLAbsPositionRegion::RPXHTMLAbsPositionRegion(RPXHTMLAbsPositionRenderer& renderer, RPInstance& instance,
                                                   RPBandRecord& band)
    : renderer_(renderer), instance_(instance), band_(band) {}

// Compares addresses, so the region must hold the instance's own band and not a copy.
bool RPXHTMLAbsPositionRegion::IsBackgroundOrForeground() const {
  return &band_ == instance_.background.get() || &band_ == instance_.foreground.get();
}

// Works on text_ and the renderer's shared nestedState_ besides the cell. Render reads text_
// straight afterwards and clears the nested state before going on to another object.
void RPXHTMLAbsPositionRegion::StyleObject(RPObjectRecord& object, RPCellStyle& cell, std::int32_t row,
                                           std::uint32_t bandColour) {
  rpXHTMLObjectStyle(renderer_, object, cell, text_, renderer_.nestedState_, row, bandColour);
}

// An empty band thinner than one pixel does not open: with onePixel 10, an empty band of height 5
// is dropped, but with one object in it the band opens. A quiet report without rows also drops its
// fixed bands and its footer.
bool rpXHTMLBandOpens(const RPInstance& instance, const RPBandRecord& band, std::int32_t onePixel, bool quiet,
                      bool fixedBand) {
  if (band.objects.empty() && rpUnitsToThousandthsInchY(instance, band.height) < onePixel) return false;
  return !(quiet && (fixedBand || &band == instance.footer.get()) && PrimaryRows(instance) == 0);
}

// Writes one band for a zero-based row in a fixed order: settle the band's style, measure its
// objects, begin the band, write the objects, end it. The height must be final before the band
// begins, which is why objects are styled once for measuring and again for writing.
void RPXHTMLAbsPositionRegion::Render(std::int32_t row, bool fixedBand, std::int32_t endRow) {
  RPXHTMLAbsPositionRenderer& r = renderer_;
  if (row == kPageBreakRow || r.Arguments() == nullptr || r.Writer() == nullptr) return;
  RPXHTMLGenArgs& a = *r.Arguments();
  RPXHTML10& writer = *r.Writer();
  const PresentationStyle style = instance_.presentationStyle;
  const bool tree = IsTree(style);
  const bool backOrFore = IsBackgroundOrForeground();
  const bool isDetail = &band_ == instance_.detail.get();
  // At least 1, so that a band of height 0 still counts as thinner than a pixel.
  const std::int32_t onePx = std::max(r.onePixel_, 1);
  const std::int32_t bandHeight = rpUnitsToThousandthsInchY(instance_, band_.height);

  RPCellStyle bandStyle;
  rpInitCellStyle(bandStyle);
  std::u16string attributes;
  // Background and foreground are exempt because a height of 0 makes them fill the client area
  // below.
  if (style != PresentationStyle::Graph && !backOrFore && bandHeight < onePx) bandStyle.hidden = true;
  // Leaves before the running height or a band counter changes, so a dropped band takes no room
  // and no number.
  if (!rpXHTMLBandOpens(instance_, band_, onePx, a.quiet, fixedBand)) return;

  const std::uint32_t colour = band_.background.colour != nullptr
                                   ? static_cast<std::uint32_t>(rpEvalNumAttr(instance_, band_.background.colour.get()))
                                   : kTransparentBit;
  bandStyle.backgroundColour = static_cast<std::int32_t>(colour);
  bandStyle.transparentBackground = band_.height == 0 || (colour & kTransparentBit) != 0;
  // IsRowSelected is asked with a one-based row: row 0 asks for 1. The highlight replaces even a
  // transparent band colour, while the objects are still styled with the band's own colour.
  if (isDetail && band_.height != 0 && rpRowsAcross(&instance_) == 1 &&
      !instance_.style.Has(InstanceStyle::NestedChild) && !instance_.state2.Has(State2::NestedChildInstance) && !tree &&
      !a.noTemplate && instance_.presentation != nullptr && instance_.presentation->IsRowSelected(row + 1) == 1) {
    bandStyle.backgroundColour = static_cast<std::int32_t>(platform::GetSysColor(platform::COLOR_HIGHLIGHT));
    bandStyle.transparentBackground = false;
  }
  bandStyle.x = 0;
  // A background or foreground without a height covers the client area from the top and adds
  // nothing to the running height.
  if (backOrFore && band_.height == 0) {
    bandStyle.height = r.ClientHeight();
    bandStyle.y = 0;
  } else {
    bandStyle.height = bandHeight;
    // Tree bands are not positioned absolutely, so they follow one another in the document flow.
    if (tree) {
      bandStyle.y = -1;
      bandStyle.absolutelyPositioned = false;
    } else {
      bandStyle.y = r.runningHeight_;
    }
    // Added after y was taken: bands of 300 and 200 start at 0 and 300 and leave a total of 500.
    r.runningHeight_ += bandStyle.height;
  }
  r.WriteRegionAttributes(attributes, band_);

  // The measure pass: what the band's objects need beyond its height (wrapped texts, nested reports, objects that
  // grow). Bands whose objects cannot grow skip it.
  std::vector<RPCellStyle> grown;
  std::int32_t leftmost = 0x7FFFFFFF;
  const bool grows = (isDetail && band_.heightAutosize) || (a.runtime != nullptr && a.runtime->displayOnly);
  const bool hasNested = std::any_of(band_.objects.begin(), band_.objects.end(),
                                     [](const auto& o) { return o->kind == ObjectKind::Report; });
  // Grid styles run this pass even when nothing can grow, because the vertical rules need the
  // leftmost object position it finds.
  if (!a.dataIsland && (grows || hasNested || IsGridStyle(style))) {
    r.pendingGrowth = 0;
    // One style serves every object in turn: it keeps the room of its texts from one object to the next.
    RPCellStyle measured;
    for (const auto& owned : band_.objects) {
      RPObjectRecord& object = *owned;
      rpInitCellStyle(measured);
      if (object.kind == ObjectKind::Report) {
        rpXHTMLNestedReportFrame(r, object, measured, row);
        // A report at y 100 with height 500 in a band of 400 adds 200 to the band and to the
        // running height, so the next band starts below it.
        const std::int32_t excess = measured.y + measured.height - bandStyle.height;
        if (excess > 0) {
          bandStyle.height += excess;
          r.runningHeight_ += excess;
        }
      } else {
        StyleObject(object, measured, row, colour);
        // Styling for measurement must not leave nested state for the write pass.
        r.nestedState_.Clear();
      }
      // Kept with its position and growth; the write pass moves down the objects that lie beneath
      // it.
      if (measured.growth > 0) grown.push_back(measured);
      leftmost = std::min(leftmost, measured.x);
    }
  }
  // The band and the running height grow by the same amount, otherwise the following band would
  // overlap this one.
  if (!fixedBand && !tree && r.pendingGrowth > 0) {
    bandStyle.height += r.pendingGrowth;
    r.runningHeight_ += r.pendingGrowth;
  }
  bandStyle.width = 100;
  bandStyle.widthInPercent = true;

  const std::u16string bandId = a.noTemplate ? std::u16string() : r.GetBandId(&band_, row);
  const RPOptText id = !bandId.empty() ? RPOptText(bandId) : RPOptText();
  const std::uint32_t parentRow = a.parentRow;
  if ((a.noTemplate || a.xmlWeb) && isDetail) {
    if (tree) {
      if (row == r.FirstRow()) {
        bandStyle.classNameSet = true;
      } else {
        bandStyle.noCssRule = true;
      }
    }
    // The number is that of the band's first row relative to the first detail: with three rows
    // across, successive detail bands get 0, 3 and 6.
    writer.BeginBand(static_cast<std::uint32_t>(r.detailCounter_ * std::max(rpRowsAcross(&instance_), 1)), attributes,
                     &bandStyle, u"detail", id, parentRow);
    ++r.detailCounter_;
  } else {
    writer.BeginBand(static_cast<std::uint32_t>(r.bandCounter_), attributes, &bandStyle, {}, id, parentRow);
    ++r.bandCounter_;
  }
  // This growth is already part of the band; styling the objects again below starts from zero.
  r.pendingGrowth = 0;
  if (style == PresentationStyle::Label) r.WriteLabelFrames(r.contentWidth_);

  // Tree pages show the plus and minus icons of a group header and the node pictures.
  const RPGroupRecord* headerOf = nullptr;
  if (tree && a.xmlWeb) {
    for (const auto& group : instance_.groups) {
      if (group->header.get() == &band_) {
        headerOf = group.get();
        break;
      }
    }
    if (headerOf != nullptr) {
      // The counter has moved on since the header band began, so one less is the number that band
      // was written with: written as 4, counter 5, node "4".
      const std::string node = std::to_string(r.bandCounter_ - 1);
      r.WriteTreeIcons(headerOf->level, bandStyle.height, std::u16string(node.begin(), node.end()));
      if ((instance_.tree != nullptr && instance_.tree->showTreeNodeIcon))
        r.WriteTreeNodePictures(headerOf->level, bandStyle.height);
    } else if (isDetail && (instance_.tree != nullptr && instance_.tree->showTreeNodeIcon) &&
               !instance_.groups.empty()) {
      // Detail rows sit one level below the last group: a last group of level 2 gives 3.
      r.WriteTreeNodePictures(static_cast<std::int32_t>(instance_.groups.back()->level) + 1, bandStyle.height);
    }
  }

  const std::int32_t across = rpRowsAcross(&instance_);
  std::vector<bool> rowMet;
  std::int32_t labelIndex = 0;
  std::uint32_t ruleCount = 0;
  // One style serves every object in turn: it keeps the room of its texts from one object to the next.
  RPCellStyle cell;
  for (const auto& owned : band_.objects) {
    RPObjectRecord& object = *owned;
    rpInitCellStyle(cell);
    bool rowMoved = false;
    const std::int32_t savedRow = r.currentRow_;
    // With several rows across, one detail band shows several data rows, so the current row may
    // have to change from object to object.
    if (across > 1 && isDetail) {
      if (object.kind == ObjectKind::Column) {
        if (rowMet.empty()) {
          rowMet.assign(static_cast<std::size_t>(across), false);
          rowMet[0] = true;  // the render loop made the row current
        }
        // The clamp keeps the index inside rowMet. With row 6 and rowInDetail 1 the target is 7;
        // if endRow is 7, the column is skipped before the current row is touched.
        const std::int32_t k = std::clamp(object.KindPart<RPColumnPart>().rowInDetail, 0, across - 1);
        const std::int32_t target = row + k;
        if (target >= endRow) continue;
        // SetRow runs once for a row of this band; later columns of the same row just set the row
        // number.
        if (!rowMet[static_cast<std::size_t>(k)]) {
          r.SetRow(target, false);
          rowMet[static_cast<std::size_t>(k)] = true;
        } else if (r.currentRow_ != target) {
          r.currentRow_ = target;
        }
        rowMoved = true;
      } else if (style == PresentationStyle::Label &&
                 (object.visible == nullptr || rpEvalNumAttr(instance_, object.visible.get()) != 0)) {
        // Label objects other than columns take successive rows and start over at the end: with
        // row 3 and endRow 5 they get 3, 4, 3.
        if (labelIndex + row >= endRow) labelIndex = 0;
        r.SetRow(labelIndex + row, false);
        ++labelIndex;
      }
    }
    StyleObject(object, cell, row, colour);
    if (tree && a.xmlWeb && (isDetail || (headerOf != nullptr && headerOf->header.get() == &band_)) &&
        (object.visible == nullptr || object.visible->expression == nullptr)) {
      // A column whose background comes from an expression can differ from row to row, so it is
      // kept out of the split between first and later rows below.
      const bool colourExpression = object.kind == ObjectKind::Column && isDetail &&
                                    object.KindPart<RPColumnPart>().background.colour != nullptr &&
                                    object.KindPart<RPColumnPart>().background.colour->expression != nullptr;
      if (!colourExpression) {
        if (row == r.FirstRow()) {
          cell.classNameSet = true;
        } else {
          cell.noCssRule = true;
        }
      }
    }
    // Stays false for a data island, which therefore changes neither the content width nor the
    // rule count in this loop.
    bool visible = false;
    if (!a.dataIsland) {
      visible = r.WantObject(&object, &cell, &bandStyle);
      if (visible) r.contentWidth_ = std::max(r.contentWidth_, cell.x + cell.width);
      if (band_.height == 0 && !backOrFore) cell.height = 0;
      // The position is taken before any shift, so each grown object is compared with the original
      // layout. Two of them above this object, growing by 100 and 50, move it down by 150 in
      // total.
      const std::int32_t top = cell.y;
      const std::int32_t left = cell.x;
      // Uses the text's own extent, so a short text in a wide cell is not pushed down by a grown
      // object that its text does not reach.
      const std::int32_t right = RightOf(object, cell, text_);
      for (const RPCellStyle& p : grown) {
        if (top > p.y && Overlaps(left, right, p)) {
          cell.y += p.growth;
          if (object.kind == ObjectKind::Report) {
            // A report pushed down may now end below the band, which is extended once more.
            const std::int32_t excess = cell.y + cell.height - bandStyle.height;
            if (excess > 0) {
              bandStyle.height += excess;
              r.runningHeight_ += excess;
            }
          }
        }
      }
    }
    const std::int32_t widthBefore = cell.width;
    r.WriteObjectIfWanted(&object, &cell, &bandStyle, text_, fixedBand);
    r.nestedState_.Clear();
    // Writing the object can change its width, so the content width is brought up to date.
    if (visible && cell.width != widthBefore) r.contentWidth_ = std::max(r.contentWidth_, cell.x + cell.width);
    if (visible && IsGridStyle(style) && cell.x != leftmost) {
      ++ruleCount;
      // Both counters rise right after a band begins, so their sum is 1 only while the first band
      // is being written. Later bands still count their rules but create none.
      if (r.detailCounter_ + r.bandCounter_ == 1) writer.WriteVerticalRule(ruleCount, &cell, parentRow);
    }
    if (rowMoved) r.currentRow_ = savedRow;
  }
  // At the last row the running height covers the bands so far, and the rules are given that
  // height.
  if (!a.dataIsland && ruleCount > 0 && row == endRow - 1) {
    writer.AddVerticalRuleHeight(r.runningHeight_, ruleCount, parentRow);
  }
  writer.EndBand();

  // A page template gets its group trailers right after the first detail row, from the last group
  // to the first. The nested call does not recurse further, since a trailer is not the detail
  // band, and it shares the renderer, so the running height carries on.
  if (a.noTemplate && isDetail && !instance_.groups.empty() && row == 0) {
    for (auto group = instance_.groups.rbegin(); group != instance_.groups.rend(); ++group) {
      RPBandRecord* trailer = (*group)->trailer.get();
      if (trailer == nullptr || trailer->height <= 1 || trailer->objects.empty()) continue;
      RPXHTMLAbsPositionRegion(r, instance_, *trailer).Render(0, false, kOpenEndRow);
    }
  }
}

}  // namespace rp
