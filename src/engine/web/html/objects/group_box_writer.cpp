// Group boxes on both pages: the frame and its title.

#include "engine/expr/attr_eval.h"
#include "engine/gobs/edit_style_options.h"
#include "engine/gobs/group_box_gob.h"
#include "engine/paint/stored_colour.h"
#include "engine/web/html/html32_writer.h"
#include "engine/web/html/objects/writer_rules.h"
#include "engine/web/html/xhtml10_writer.h"
#include "engine/web/html_renderer.h"
#include "engine/web/web_gen_args.h"
#include "engine/web/xhtml_cell_styles.h"
#include "engine/web/xhtml_renderer.h"
#include "runtime/script/host_runtime.h"

namespace rp {
namespace {

using namespace edit_options;

// Tested against the evaluated background colour in RPXHTMLRenderer::WriteGroupBox; the HTML
// method spells the same mask out as a literal, so a change here has to be made there too.
constexpr std::uint32_t kWindowColourBit = 0x40000000;
// Tested against the evaluated text colour of the title; the HTML method repeats this mask as a
// literal as well.
constexpr std::uint32_t kWindowTextColourBit = 0x2000000;

}  // namespace

// Writes a fieldset with a legend for Internet Explorer above version 3, and otherwise two divs,
// the frame and then the title. Frame and title are separate copies of the cell, so the caller's
// cell keeps its values. A null cell writes nothing and gives 0.
int RPHTMLRenderer::WriteGroupBox(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  if (cell == nullptr) return 0;
  RPGroupBoxPart& box = object->KindPart<RPGroupBoxPart>();
  const auto background = static_cast<std::uint32_t>(EvaluateNumber(box.background.colour.get()));
  const auto foreground = static_cast<std::uint32_t>(EvaluateNumber(box.colour.get()));
  RPCellStyle frame = *cell;
  // A copy carries the cell's number with it, so frame and legend each draw a fresh one and do not
  // share it.
  frame.uniqueNumber = runtime::shUniqueNumber();
  RPCellStyle legend = *cell;
  legend.uniqueNumber = runtime::shUniqueNumber();
  std::int32_t width = 0, height = 0;
  // When the text can't be measured, its size is estimated: 10 characters at an average width of 7
  // make 70, and the height is the font height plus 2 pixels.
  if (!MeasureText(*cell, text, width, height)) {
    width = static_cast<std::int32_t>(text.size()) * cell->averageCharWidth;
    height = PixelsToOutputY(2) + cell->fontHeight;
  }
  legend.width = width;
  legend.height = height;
  if (genArgs_->isInternetExplorer && genArgs_->browserVersion > 3) {
    // Kind 2 is turned into -1 before the test below, so a box of kind 2 whose background has the
    // colour bit set also loses 11 pixels of width and 6 of height.
    if (frame.borderKind == 2) frame.borderKind = -1;
    if ((background & 0x40000000u) != 0) frame.backgroundColour = -1;
    if (frame.borderKind == -1 && frame.backgroundColour == -1) {
      frame.width -= PixelsToOutputY(11);
      frame.height -= PixelsToOutputY(6);
    }
    Writer().WriteFieldSetBegin({}, &frame, {});
    legend.borderKind = -1;
    if ((foreground & 0x2000000u) != 0) legend.textColour = -1;
    if ((background & 0x40000000u) != 0) legend.backgroundColour = -1;
    // Position and height are given up with -1, but the measured width stays, because the overflow
    // test below still needs it.
    legend.x = legend.y = legend.height = -1;
    // With one unit per pixel, a frame 200 wide and a title 195 wide give 207 > 200, so the title
    // is cut to 188 and gets overflow kind 2.
    if (PixelsToOutputY(12) + legend.width > frame.width) {
      legend.width = frame.width - PixelsToOutputY(12);
      legend.overflowKind = 2;
    }
    Writer().WriteLegendBegin({}, &legend, {});
    Writer().WriteEscapedText(text, false, false);
    Writer().WriteLegendEnd();
    Writer().WriteFieldSetEnd();
    return 1;
  }
  frame.textColour = 0;
  // The frame starts lower than the cell so that its top edge runs behind the middle of the title:
  // with y 100, font height 16, height 80 and one unit per pixel, it starts at 109 and is 72 high.
  frame.y = cell->y + cell->fontHeight / 2 + PixelsToOutputY(1);
  frame.height = cell->height - cell->fontHeight / 2;
  Writer().WriteDivBegin({}, &frame, {});
  Writer().WriteDivEnd();
  legend.x = cell->x + PixelsToOutputY(9);
  // The title may not pass the frame's right edge: with the frame at 10 and 200 wide, a title at
  // 19 and 195 wide would end at 214, so it is cut to 191.
  if (legend.x + legend.width > frame.x + frame.width) {
    legend.width = frame.x + frame.width - legend.x;
    legend.overflowKind = 2;
  }
  legend.borderKind = 0;
  legend.transparentBackground = false;
  Writer().WriteDivBegin({}, &legend, {});
  Writer().WriteEscapedText(text, false, false);
  Writer().WriteDivEnd();
  return 1;
}

// Chooses between fieldset and divs as the HTML method does, but also gives the elements ids and
// script events. The caller's cell may come back changed: keepPageBackground is set on it when its
// background equals the instance's own colour.
int RPXHTMLRenderer::WriteGroupBox(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  if (object == nullptr || cell == nullptr || Writer() == nullptr) return 0;
  const RPXHTMLGenArgs& a = *genArgs_;
  RPXHTML10& writer = *Writer();
  const RPWebObjectParts parts = rpWebObjectParts(*object);
  // Must run before the cell is copied, since frame and title take the flag over from it.
  if (static_cast<std::uint32_t>(cell->backgroundColour) == rpResolveColour(instance_->backgroundSettings.colour)) {
    cell->keepPageBackground = true;
  }
  std::u16string events;
  // The object's name, row and band are handed over together with templateArgs_ before the section
  // text is fetched; without script, the events stay empty.
  if (a.generateJavaScript) {
    rpInitObjectInfo(templateArgs_, currentRow_, -1, object->name, 0);
    GetObjectBandKind(object, templateArgs_.numbers[1], templateArgs_.numbers[2]);
    events = SectionText(u"TextEvents");
  }
  RPCellStyle frame = *cell;
  rpRenumberCellStyle(frame);
  RPCellStyle title = *cell;
  rpRenumberCellStyle(title);
  std::int32_t width = 0, height = 0;
  if (rpXHTMLMeasureText(*this, title, text, width, height)) {
    title.width = width;
    title.height = height;
  } else {
    title.width = static_cast<std::int32_t>(text.size()) * cell->averageCharWidth;
    title.height = cell->fontHeight + rpXHTMLPixelsToOutputY(*this, 2);
  }
  const auto px = [this](std::int32_t pixels) { return rpXHTMLPixelsToOutputY(*this, pixels); };
  // A missing colour counts as 0, which has neither flag bit set, so the colours copied from the
  // cell stay in force.
  const std::uint32_t backgroundWord =
      parts.background != nullptr && parts.background->colour != nullptr
          ? static_cast<std::uint32_t>(rpEvalNumAttr(*instance_, parts.background->colour.get()))
          : 0;
  const std::uint32_t textWord =
      parts.colour != nullptr ? static_cast<std::uint32_t>(rpEvalNumAttr(*instance_, parts.colour)) : 0;
  if (a.isInternetExplorer && a.browserVersion > 3) {
    if (frame.borderKind == 2) frame.borderKind = -1;
    if ((backgroundWord & kWindowColourBit) != 0) frame.backgroundColour = -1;
    if (frame.borderKind == -1 && frame.backgroundColour == -1) {
      frame.width -= px(11);
      frame.height -= px(6);
    }
    // The minimum of 30 pixels is applied after the reduction above: a box of 32 pixels that was
    // reduced to 26 comes back up to 30.
    frame.height = std::max(frame.height, px(30));
    writer.BeginFieldSet(GetObjectId(object, &frame, -1), events, &frame, {});
    title.borderKind = -1;
    if ((textWord & kWindowTextColourBit) != 0) title.textColour = -1;
    if ((backgroundWord & kWindowColourBit) != 0) title.backgroundColour = -1;
    title.x = title.y = title.height = -1;
    if (title.width + px(12) > frame.width) {
      title.width = frame.width - px(12);
      title.overflowKind = 2;
    }
    writer.BeginLegend(GetObjectId(object, &title, 0), {}, &title, {});
    writer.WriteText(text);
    writer.EndLegend();
    writer.EndFieldSet();
    return 1;
  }
  frame.textColour = 0;
  // A sunken or raised frame without a colour of its own is shaded from a mid grey: from black (the text colour)
  // a browser draws its lit edges nearly white, and on a white page two sides of the box vanish.
  constexpr std::int32_t kFrameShadeGrey = 0x808080;
  if (frame.borderColour < 0 && frame.borderKind >= 5 && frame.borderKind <= 8) frame.borderColour = kFrameShadeGrey;
  const std::int32_t half = cell->fontHeight / 2;
  frame.y = cell->y + half + px(1);
  frame.height = cell->height - half;
  writer.BeginDiv(GetObjectId(object, &frame, 0), events, &frame, {}, {});
  writer.EndDiv();
  title.borderKind = 0;
  title.x = cell->x + px(9);
  if (title.x + title.width > frame.x + frame.width) {
    title.width = frame.x + frame.width - title.x;
    title.overflowKind = 2;
  }
  title.transparentBackground = false;
  writer.BeginDiv(GetObjectId(object, &title, -1), events, &title, {}, {});
  writer.WriteText(text);
  writer.EndDiv();
  return 1;
}

}  // namespace rp
