/*
 * Writes the report as a page of absolutely placed bands and objects inside one container element,
 * whose height and width are the sums gathered while the bands are written. The renderer opens and
 * closes the document and keeps the shared running totals; a region writes a single band, reading
 * and advancing those totals. Because the container's size is known only at the end, its opening
 * tag is added to the head in CloseDocument, while EndRow forecasts it for streamed output. Bands
 * must therefore be rendered in page order between OpenDocument and CloseDocument. Old Netscape
 * browsers take a separate path that uses layers and has no container.
 */
#include "engine/web/html_abs_position_renderer.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/band_record.h"
#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/data/table.h"
#include "engine/data/view_metrics.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/grid_layout.h"
#include "engine/layout/layout_visitor.h"
#include "engine/layout/object_geometry.h"
#include "engine/web/html/html32_writer.h"
#include "engine/web/web_gen_args.h"
#include "platform/window/system_metrics.h"
#include "runtime/script/host_runtime.h"

namespace rp {

namespace {

// A band colour of this bit shows what lies beneath: transparent.
constexpr std::uint32_t kTransparentBit = 0x20000000;
// Either flag bit: the colour is not a plain RGB value.
constexpr std::uint32_t kColourFlagBits = 0x60000000;
// Edit styles that keep their own look when the row is highlighted.
constexpr std::uint32_t kEditDropDownListBox = 0x2;
// Unlike the style above, this one does take the highlight when the page uses drop-down frames;
// Render makes that distinction.
constexpr std::uint32_t kEditDropDownRecordpane = 0x10;

// These styles get one extra pixel of width in ContainerText.
bool IsGridLike(PresentationStyle style) {
  return style == PresentationStyle::Grid || style == PresentationStyle::Crosstab ||
         style == PresentationStyle::GridTree;
}

// Whether the host resolves the names of pictures and files of the page.
bool HasResourceCallback(const RPInstance& instance) {
  return instance.presentation != nullptr && instance.presentation->HasResourceCallback();
}

}  // namespace

RPHTMLAbsPositionRenderer::RPHTMLAbsPositionRenderer(std::unique_ptr<RPHTMLGenArgs> arguments)
    : RPHTMLRenderer(std::move(arguments)) {}

RPHTMLAbsPositionRenderer::~RPHTMLAbsPositionRenderer() = default;

// Decides between two document forms, so OpenDocument, EndRow and CloseDocument must all ask it: a
// page opened as a layer has to be closed as one.
bool RPHTMLAbsPositionRenderer::UsesLayers() const {
  return genArgs_ != nullptr && genArgs_->isNetscape && genArgs_->browserVersion < 6;
}

std::u16string RPHTMLAbsPositionRenderer::Length(std::int32_t value) const {
  std::u16string text;
  rpFormatPixels(value, static_cast<std::int32_t>(instance_->units), text);
  return text;
}

bool RPHTMLAbsPositionRenderer::WantBackground() {
  return genArgs_ != nullptr && genArgs_->renderBackground;
}

bool RPHTMLAbsPositionRenderer::WantForeground() {
  return genArgs_ != nullptr && genArgs_->renderForeground;
}

bool RPHTMLAbsPositionRenderer::WantObjectsInZeroHeightBands() {
  return genArgs_ != nullptr && genArgs_->renderGobsInZeroHeightBand;
}

void RPHTMLAbsPositionRenderer::RenderBand(RPBandRecord& band, std::int32_t row, bool fixedBand) {
  RenderBandThroughRegion(band, row, fixedBand);
}

// The region works on references to this renderer, the instance and the band, so it must not
// outlive any of them.
std::unique_ptr<RPTextRegion> RPHTMLAbsPositionRenderer::CreateRegion(RPBandRecord& band) {
  return std::make_unique<RPHTMLAbsPositionRegion>(*this, *instance_, band, genArgs_->highlightText);
}

// The client height is in screen pixels, so it is turned into units at the device resolution and
// only then into pixels at the output resolution. The second switch also has to happen because the
// rest of the rendering measures with the output resolution in force.
std::int32_t RPHTMLAbsPositionRenderer::ClientHeightInOutputUnits() {
  Writer().RestoreDeviceResolution();
  const std::int32_t units = rpPixelsToUnitsY(*instance_, instance_->view.clientHeight);
  Writer().ApplyOutputResolution();
  return rpUnitsToPixelsY(*instance_, units);
}

void RPHTMLAbsPositionRenderer::OpenDocument() {
  RPHTMLGenArgs& a = *genArgs_;
  if (UsesLayers()) {
    clientDefinitions_.clear();
    std::u16string colour;
    const std::uint32_t background = instance_->backgroundSettings.colour;
    // A colour with a flag bit is not an RGB value; the text then stays empty, and the layer
    // begins without a colour.
    if ((background & kColourFlagBits) == 0) Writer().FormatColor(background, colour);
    Writer().WriteLayerBegin(colour);
    if (a.webControl) {
      currentRow_ = -1;
      if (a.generateJavaScript) WriteControlScript();
    }
  } else {
    RPHTMLRenderer::OpenDocument();
  }
  // The totals start afresh for both document forms; a value left from an earlier document would
  // shift the bands and distort the forecast.
  runningHeight_ = 0;
  heightBeforeRows_ = 0;
  rowsEnded_ = 0;
  contentWidth_ = 0;
  gridEdges_.reset();
  if (HasResourceCallback(*instance_) && a.gridStyle && instance_->gridLayout) {
    gridEdges_ = std::make_unique<RPHTMLGridColumnEdges>();
    const RPGridLayout& grid = *instance_->gridLayout;
    // Positions come out in output units: the writer's resolution is in force.
    for (std::size_t i = 0; i < grid.InUse(); ++i) {
      RPObjectRecord* leader = grid.ObjectAt(i);
      std::int32_t edge = 0;
      // A column without a leading object still adds an edge of 0, which keeps the list in step
      // with the grid's column order.
      if (leader != nullptr) {
        edge = rpUnitsToPixelsX(*instance_,
                                rpEvalNumAttr(*instance_, rpGeometryAttr(*instance_, *leader, GobGeometry::X)) +
                                    rpEvalNumAttr(*instance_, rpGeometryAttr(*instance_, *leader, GobGeometry::Width)));
      }
      gridEdges_->edges.push_back(edge);
    }
  }
}

// Draws one empty bordered box per grid column behind a band's objects. It does nothing unless
// OpenDocument collected the edges, or when the band has no height.
void RPHTMLAbsPositionRenderer::WriteGridColumnFrames(std::int32_t height) {
  if (gridEdges_ == nullptr || height < 1) return;
  const std::int32_t onePx = PixelsToOutputY(1);
  // True where a border is drawn outside the given width and height, as the CSS box model has it;
  // Internet Explorer outside its standard mode counts the border as part of them.
  const bool bordersOutside = !genArgs_->isInternetExplorer || genArgs_->standardCompliant;
  const std::size_t count = gridEdges_->edges.size();
  std::int32_t previous = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::int32_t edge = gridEdges_->edges[i];
    RPCellStyle frame;
    rpInitCellStyle(frame);
    frame.x = previous;
    frame.y = gridEdges_->firstBand ? 0 : -2 * onePx;
    // Frames other than the last reach one pixel into the next, so neighbouring borders fall on
    // each other. With edges 100 and 180 and a pixel of 1, the first frame is 101 wide and the
    // second starts at 100 with width 80. Where borders lie outside, these become 100 wide, and 78
    // wide starting at 101.
    frame.width = i + 1 < count ? edge - previous + onePx : edge - previous;
    frame.height = gridEdges_->firstBand ? height : height + 2 * onePx;
    if (bordersOutside) {
      if (i > 0) {
        frame.x += onePx;
        frame.width -= 2 * onePx;
      } else {
        frame.width -= onePx;
      }
      frame.height -= 2 * onePx;
    }
    frame.fontText = u"8pt \"MS Sans Serif\", sans-serif";
    frame.textColour = static_cast<std::int32_t>(platform::GetSysColor(platform::COLOR_BTNFACE));
    frame.transparentBackground = true;
    frame.borderWidth = 1;
    frame.borderKind = 2;
    Writer().WriteDivBegin({}, &frame, {});
    Writer().WriteDivEnd();
    previous = edge;
  }
  // Later bands start their frames two pixels higher and make them two taller, so that the column
  // lines run on without a gap from the band above.
  gridEdges_->firstBand = false;
}

// In the grid style the cell is first cut to its band and made a pixel smaller for the grid lines.
// The caller's cell is changed, which Render notices by comparing the width before and after.
int RPHTMLAbsPositionRenderer::WriteObjectIfVisible(RPObjectRecord* object, RPCellStyle* cell, const RPCellStyle* band,
                                                    const std::u16string& text) {
  if (genArgs_->gridStyle && cell != nullptr && band != nullptr) {
    const std::int32_t onePx = PixelsToOutputY(1);
    const std::int32_t top = std::max(cell->y, 0);
    if (cell->height == -1) cell->height = band->height;
    // Needs the cell's original top, so it is worked out before `y` is overwritten. A cell at -3
    // with height 20 in a band of 15 gives top 0 and bottom 15, and with a pixel of 1 a height of
    // 14.
    const std::int32_t bottom = std::min(cell->y + cell->height, band->height);
    cell->y = top;
    cell->height = bottom - top - onePx;
    cell->width -= onePx;
  }
  return RPHTMLRenderer::WriteObjectIfVisible(object, cell, band, text);
}

// The container's opening tag can be written only now, when the last band has fixed the height and
// the cells have shown the width. The layer form needs no such tag and returns early, without the
// base class's closing steps.
void RPHTMLAbsPositionRenderer::CloseDocument(std::u16string* output) {
  std::u16string local;
  std::u16string& out = output != nullptr ? *output : local;
  RPHTMLGenArgs& a = *genArgs_;
  out += u"\r\n";
  if (UsesLayers()) {
    if (a.webControl && a.generateJavaScript) WriteFormFieldAssign();
    Writer().WriteDocument(out);
    out += u"</ILAYER>";
    out += u"\r\n";
    return;
  }
  // A graph takes the height of the client area instead of the sum of its bands.
  const std::int32_t height =
      instance_->presentationStyle == PresentationStyle::Graph ? ClientHeightInOutputUnits() : runningHeight_;
  Writer().AddHeadText(ContainerText(height), false);
  Writer().AddTailText(u"</DIV>\r\n", true);
  RPHTMLRenderer::CloseDocument(&out);
  out += u"\r\n";
}

// Runs in two roles: a band pass only notes where the rows begin, while the real end of a row
// counts it and, for streamed output, announces the front that CloseDocument is expected to write.
void RPHTMLAbsPositionRenderer::EndRow(std::int32_t row, bool bandPass) {
  if (bandPass) {
    // Repeated until the first row has ended, so the height of what stands above the rows is not
    // counted as row height in the forecast.
    if (rowsEnded_ == 0) heightBeforeRows_ = runningHeight_;
  } else {
    ++rowsEnded_;
    if (Writer().StartsStreaming() && !UsesLayers()) {
      const std::optional<std::int32_t> height =
          instance_->presentationStyle == PresentationStyle::Graph ? ClientHeightInOutputUnits() : ForeseenHeight(row);
      // What CloseDocument puts before the front and at the end of the head.
      if (height) Writer().ExpectFront(u"\r\n", ContainerText(*height));
    }
  }
  RPHTMLRenderer::EndRow(row, bandPass);
}

// Extends the average height of the finished rows to those still to come. With 40 before the rows,
// 100 after three of them, `row` 2, `endRow_` 10 and a step of 1, a row takes 20, seven are left,
// and the forecast is 240 plus the closing bands.
std::optional<std::int32_t> RPHTMLAbsPositionRenderer::ForeseenHeight(std::int32_t row) {
  if (rowsEnded_ < 1) return std::nullopt;
  const std::int64_t perRow = (static_cast<std::int64_t>(runningHeight_) - heightBeforeRows_) / rowsEnded_;
  // Rounds up to whole steps: from row 0 to an end of 10 in steps of 3 there are three more, at 3,
  // 6 and 9.
  const std::int64_t rowsLeft = std::max<std::int64_t>(0, (std::int64_t{endRow_} - row - 1 + rowStep_ - 1) / rowStep_);
  std::int64_t height = runningHeight_ + rowsLeft * perRow;
  const RPInstance& in = *instance_;
  const auto bandHeight = [&](const std::unique_ptr<RPBandRecord>& band) -> std::int64_t {
    // A band that is absent or has no objects adds nothing to the forecast.
    return band && !band->objects.empty() ? rpUnitsToPixelsY(in, band->height) : 0;
  };
  const std::int32_t rowCount = rpTableRowCount(in);
  // The summary counts only when the rendered range reaches the last row of the data.
  if (endRow_ >= rowCount && rowCount > 0) height += bandHeight(in.summary);
  height += bandHeight(in.footer);
  // The sum is kept in 64 bits so that it cannot wrap; a result that does not fit the 32-bit
  // height gives no forecast.
  if (height < INT32_MIN || height > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(height);
}

// Builds the container's opening tag for both the forecast and the final head, so a change here
// reaches the two alike. The width is that of the widest visible cell so far; before there is one
// it falls back to the full width on Netscape and to the widest object elsewhere.
std::u16string RPHTMLAbsPositionRenderer::ContainerText(std::int32_t height) {
  RPHTMLGenArgs& a = *genArgs_;
  const PresentationStyle style = instance_->presentationStyle;
  std::u16string container = u"<DIV STYLE=\"position:relative; height:";
  container += Length(height);
  container += u"; width:";
  if (contentWidth_ != 0) {
    container += Length(contentWidth_);
  } else if (a.isNetscape) {
    container += u"100%";
  } else {
    container += Length(rpUnitsToPixelsX(*instance_, instance_->widestObjectExtent) + (IsGridLike(style) ? 1 : 0));
  }
  const std::uint32_t background = instance_->backgroundSettings.colour;
  std::u16string colour;
  if ((background & kColourFlagBits) == 0) {
    container += u";background-color:";
    const bool printing = instance_->state.Has(State::Printing);
    // Printed pages get a white ground in place of the report's colour, except on Netscape and for
    // labels whose host resolves no resource names.
    if (!a.isNetscape && printing && !(style == PresentationStyle::Label && !HasResourceCallback(*instance_))) {
      container += u"#FFFFFF";
    } else {
      Writer().FormatColor(background, colour);
      container += colour;
    }
  } else if (!a.isNetscape && a.isInternetExplorer) {
    container += u";background-color:transparent";
  }
  container += u'"';
  if (a.webControl) {
    container += u" ID=\"";
    container += GetControlId();
    container += u'"';
  }
  container += u" >\r\n";
  return container;
}

RPHTMLAbsPositionRegion::RPHTMLAbsPositionRegion(RPHTMLAbsPositionRenderer& renderer, RPInstance& instance,
                                                 RPBandRecord& band, bool highlightText)
    : renderer_(renderer), instance_(instance), band_(band), highlightText_(highlightText) {}

// Compares addresses, so only the instance's own background and foreground bands count, whatever
// another band looks like.
bool RPHTMLAbsPositionRegion::IsBackgroundOrForeground() const {
  return &band_ == instance_.background.get() || &band_ == instance_.foreground.get();
}

// Only a detail band with some height and a single row across can show a selection, and only in a
// web control that is not nested. Rows count from 0 here and from 1 in the presentation, hence the
// added one.
bool RPHTMLAbsPositionRegion::ShowsSelection(std::int32_t row) const {
  return &band_ == instance_.detail.get() && band_.height != 0 && rpRowsAcross(&instance_) == 1 &&
         !instance_.style.Has(InstanceStyle::NestedChild) && !instance_.state2.Has(State2::NestedChildInstance) &&
         renderer_.Arguments()->webControl && instance_.presentation &&
         instance_.presentation->IsRowSelected(row + 1) == 1;
}

// A background or foreground band without a height covers the client area. Only other bands that
// size themselves are measured row by row through the layout; the rest use their stored height.
std::int32_t RPHTMLAbsPositionRegion::GetBandHeight(std::int32_t row) {
  const bool backOrFore = IsBackgroundOrForeground();
  if (band_.height == 0 && backOrFore) return renderer_.ClientHeightInOutputUnits();
  if (!band_.heightAutosize || backOrFore) return rpUnitsToPixelsY(instance_, band_.height);
  if (!instance_.presentation) return 0;
  RPLayout layout(*instance_.presentation, false);
  return rpUnitsToPixelsY(instance_, layout.BandHeightForRow(band_, row));
}

// Opens the band's element, writes its objects into it and closes it, moving the renderer's
// running height on by the band's height. A detail band that sizes itself is written with a
// provisional height, which is replaced once its objects have shown how far it grows.
void RPHTMLAbsPositionRegion::Render(std::int32_t row, bool fixedBand, std::int32_t endRow) {
  RPHTMLAbsPositionRenderer& r = renderer_;
  RPHTMLGenArgs& a = *r.Arguments();
  RPHTML32& writer = *a.tagWriter;
  const std::int32_t onePx = r.PixelsToOutputY(1);
  const std::int32_t storedHeight = rpUnitsToPixelsY(instance_, band_.height);
  const bool backOrFore = IsBackgroundOrForeground();

  RPCellStyle bandStyle;
  rpInitCellStyle(bandStyle);
  std::u16string attributes;
  const bool framesUsed = r.UsesDropDownFrames();
  if (instance_.presentationStyle != PresentationStyle::Graph && !backOrFore && storedHeight < onePx) {
    bandStyle.hidden = true;
  }
  // Leaves before the running height is touched, so an empty flat band and a page break row take
  // no room on the page.
  if ((band_.objects.empty() && storedHeight < onePx) || row == kPageBreakRow) return;

  // A band without a colour expression counts as transparent.
  const std::uint32_t colour = band_.background.colour != nullptr
                                   ? static_cast<std::uint32_t>(rpEvalNumAttr(instance_, band_.background.colour.get()))
                                   : kTransparentBit;
  bandStyle.backgroundColour = static_cast<std::int32_t>(colour);
  bandStyle.transparentBackground = band_.height == 0 || (colour & kTransparentBit) != 0;
  const bool selected = ShowsSelection(row);
  if (selected) {
    bandStyle.backgroundColour = static_cast<std::int32_t>(platform::GetSysColor(platform::COLOR_HIGHLIGHT));
    bandStyle.transparentBackground = false;
  }
  const std::int32_t height = GetBandHeight(row);
  bandStyle.height = height;
  // A background or foreground that fills the client area starts at the top and adds nothing to
  // the running height, so the bands after it are placed as if it were not there.
  if (band_.height == 0 && backOrFore) {
    bandStyle.y = 0;
  } else {
    bandStyle.y = r.runningHeight_;
    r.runningHeight_ += height;
  }
  r.WriteRegionAttributes(attributes, band_);
  bandStyle.width = 100;
  bandStyle.widthInPercent = true;
  bandStyle.overflowKind = 2;
  const std::u16string bandId = a.webControl || a.forceElementEvents ? r.GetBandId(&band_, row) : std::u16string();

  // A data row's band that can grow is written with its height negated: the placeholder that gets the grown
  // height below. Only the objects of a detail band that sizes itself raise its height (RaiseBandHeight); any
  // other band keeps the height it is written with.
  const bool placeholder = !fixedBand && &band_ == instance_.detail.get() && band_.heightAutosize;
  // The two marks enclose just the text of this opening tag, so the later replacement cannot touch
  // an equal height written elsewhere.
  const RPHTML32::WrittenMark before = writer.Mark();
  if (placeholder) bandStyle.height = -bandStyle.height;
  writer.WriteSpanBegin(attributes, &bandStyle, {}, rpGivenUnlessEmpty(bandId));
  // The real height has to be back before the grid frames and the objects are written, since both
  // measure themselves against it.
  if (placeholder) bandStyle.height = -bandStyle.height;
  const RPHTML32::WrittenMark after = writer.Mark();
  // Cleared for this band, as the value is compared with the band's own height after the objects
  // are written.
  r.runningBandHeight = 0;

  if (r.gridEdges_ != nullptr && &band_ != instance_.footer.get() && !backOrFore) {
    r.WriteGridColumnFrames(bandStyle.height);
  }
  if (instance_.presentationStyle == PresentationStyle::Label) r.WriteLabelFrames(r.contentWidth_);

  // The rows one detail band shows side by side: a label sheet's labels, or the rows per detail.
  const std::int32_t across = rpRowsAcross(&instance_);
  std::vector<bool> rowWritten;
  // One cell style and one text for every object of every row: they keep the room of their texts.
  RPCellStyle& cell = cell_;
  std::u16string& text = text_;
  for (const auto& owned : band_.objects) {
    RPObjectRecord* object = owned.get();
    rpInitCellStyle(cell);
    bool movedRow = false;
    std::int32_t savedRow = r.currentRow_;
    if (across > 1 && &band_ == instance_.detail.get() && object->kind == ObjectKind::Column) {
      if (rowWritten.empty()) {
        rowWritten.assign(static_cast<std::size_t>(across), false);
        rowWritten[0] = true;  // the render job made the row current
      }
      // Keeps the index inside `rowWritten` and inside the current detail, even if the column
      // holds a number outside that range.
      const std::int32_t index = std::clamp(object->KindPart<RPColumnPart>().rowInDetail, 0, across - 1);
      const std::int32_t target = row + index;
      // The last detail may be incomplete: with three rows across, `row` 9 and `endRow` 11, the
      // columns of index 2 would need row 11 and are left out.
      if (target >= endRow) continue;
      // The first object of a side-by-side row makes that row current through SetRow; later
      // objects of the same row only switch the row number.
      if (!rowWritten[static_cast<std::size_t>(index)]) {
        r.SetRow(target, false);
        rowWritten[static_cast<std::size_t>(index)] = true;
        movedRow = true;
      } else if (r.currentRow_ != target) {
        r.currentRow_ = target;
        movedRow = true;
      }
    }
    std::int32_t extent = 0;
    r.PrepareCell(object, cell, text, row, colour, &extent);
    const bool highlightKind =
        object->kind == ObjectKind::Column || object->kind == ObjectKind::Compute || object->kind == ObjectKind::Text;
    if (highlightText_ && selected && highlightKind) {
      // Cells that cannot be edited or reached by tab take the highlight colours directly. Other
      // columns do so only if their edit style permits it, and a column without a valid edit
      // record does not.
      bool highlighted = cell.readOnly || cell.tabStop == TabStop::NotInSequence || cell.tabStop == TabStop::None;
      if (!highlighted && object->kind == ObjectKind::Column) {
        const RPColumnPart& column = object->KindPart<RPColumnPart>();
        if (column.editRecord >= 0 && static_cast<std::size_t>(column.editRecord) < instance_.editRecords.size()) {
          const std::uint32_t flags = instance_.editRecords[static_cast<std::size_t>(column.editRecord)].flags;
          highlighted = (flags & kEditDropDownListBox) == 0 && (framesUsed || (flags & kEditDropDownRecordpane) == 0);
        }
      }
      if (highlighted) {
        cell.textColour = static_cast<std::int32_t>(platform::GetSysColor(platform::COLOR_HIGHLIGHTTEXT));
        cell.backgroundColour = static_cast<std::int32_t>(platform::GetSysColor(platform::COLOR_HIGHLIGHT));
      }
    }
    const bool visible = r.IsObjectVisible(object, &cell, &bandStyle);
    if (visible) r.contentWidth_ = std::max(r.contentWidth_, cell.x + cell.width);
    writer.WriteText(u"     ");  // the indentation: nothing in it to escape
    const std::int32_t widthBefore = cell.width;
    const bool keepSpaces = cell.keepSpaces;
    // Text in a fixed band keeps its runs of spaces. The flag is put back afterwards because the
    // cell is shared by all objects of the band.
    if (fixedBand && object->kind == ObjectKind::Text) cell.keepSpaces = true;
    r.WriteObjectIfVisible(object, &cell, &bandStyle, text);
    cell.keepSpaces = keepSpaces;
    writer.WriteNewLine();
    // Writing may change the cell's width, so the content width is checked again. Being a maximum,
    // it can only grow: a cell that the grid style made narrower does not reduce it.
    if (visible && cell.width != widthBefore) r.contentWidth_ = std::max(r.contentWidth_, cell.x + cell.width);
    // Returns to the detail's first row, from which the next object starts.
    if (movedRow) r.currentRow_ = savedRow;
  }

  if (placeholder) {
    const std::int32_t grown = r.runningBandHeight;
    // The running height already includes the provisional height, so only the difference is added:
    // a band written with 20 that grew to 34 adds 14, and the next band moves down by that much. A
    // band that grew less than its height keeps it.
    if (bandStyle.height < grown) r.runningHeight_ += grown - bandStyle.height;
    const std::int32_t final = grown > 0 && grown > bandStyle.height ? grown : bandStyle.height;
    // Only the height this band wrote changes: in its element, or in its layer rule.
    const auto units = static_cast<std::int32_t>(instance_.units);
    placeholderHeight_ = u"height:";
    // Formats the same negative height that the opening tag was given, because this text is what
    // the replacement looks for between the marks.
    rpAppendPixels(-bandStyle.height, units, placeholderHeight_);
    finalHeight_ = u"height:";
    rpAppendPixels(final, units, finalHeight_);
    writer.ReplaceWritten(before, after, placeholderHeight_, finalHeight_);
  }
  writer.WriteSpanEnd();
}

}  // namespace rp
