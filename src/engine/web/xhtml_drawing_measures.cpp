// The cell measures of pictures, drawing objects, graphs and nested reports on XHTML pages. Lengths are output
// units; a picture's pixel size for Netscape browsers is only its element's attributes (the writer converts), so
// its CSS size and its place agree.

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "engine/core/band_record.h"
#include "engine/core/instance.h"
#include "engine/core/units.h"
#include "engine/data/nested_report.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/bitmap_gob.h"
#include "engine/gobs/graph_gob.h"
#include "engine/gobs/line_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/report_gob.h"
#include "engine/gobs/shape_gob.h"
#include "engine/paint/objects/graph_painter.h"
#include "engine/paint/stored_colour.h"
#include "engine/web/cell_style.h"
#include "engine/web/html_object_parts.h"
#include "engine/web/web_gen_args.h"
#include "engine/web/xhtml_cell_styles.h"
#include "engine/web/xhtml_nested_report.h"
#include "engine/web/xhtml_renderer.h"

namespace rp {
namespace {

std::int32_t Length(RPInstance& instance, RPAttrValue* holder) {
  return holder != nullptr ? rpEvalNumAttrThousandths(instance, holder) : 0;
}

std::int32_t Number(RPInstance& instance, RPAttrValue* holder) {
  return holder != nullptr ? rpEvalNumAttr(instance, holder) : 0;
}

std::int32_t Colour(RPInstance& instance, RPAttrValue* holder) {
  return static_cast<std::int32_t>(rpResolveColour(static_cast<std::uint32_t>(Number(instance, holder))));
}

void Place(RPInstance& instance, const RPWebObjectParts& parts, RPCellStyle& cell) {
  cell.x = Length(instance, parts.x);
  cell.y = Length(instance, parts.y);
  cell.width = Length(instance, parts.width);
  cell.height = Length(instance, parts.height);
}

// The border correction of a measure; for Netscape browsers a pixel is counted as 1 meanwhile, as their sizes are.
void Correct(RPXHTMLRenderer& renderer, RPCellStyle& cell) {
  rpXHTMLBorderCorrection(renderer, cell);
}

}  // namespace

void rpXHTMLBitmapStyle(RPXHTMLRenderer& renderer, RPObjectRecord& object, RPCellStyle& cell, std::u16string& text,
                        RPXHTMLCellState& /*state*/) {
  RPInstance& instance = *renderer.Instance();
  auto& part = object.KindPart<RPBitmapPart>();
  text.clear();
  if (part.filename != nullptr) text = std::u16string(rpEvalStrAttr(instance, part.filename.get()).View());
  if (instance.state.Has(State::ShowNames) && !object.name.empty()) text = object.name;
  const RPWebObjectParts parts = rpWebObjectParts(object);
  Place(instance, parts, cell);
  std::int16_t border = static_cast<std::int16_t>(Number(instance, parts.border));
  if (border == 1) border = 2;
  if (border == 3) border = 6;
  cell.borderKind = border;
  cell.borderWidth = rpXHTMLThinBorderMode() && border != 0 && border != 2 && border != 4 ? 2 : 1;
  cell.backgroundColour = -1;
  Correct(renderer, cell);
}

void rpXHTMLEllipseStyle(RPXHTMLRenderer& renderer, RPObjectRecord& object, RPCellStyle& cell,
                         RPXHTMLCellState& state) {
  Place(*renderer.Instance(), rpWebObjectParts(object), cell);
  state.Clear();
}

void rpXHTMLRoundRectangleStyle(RPXHTMLRenderer& renderer, RPObjectRecord& object, RPCellStyle& cell,
                                RPXHTMLCellState& state) {
  Place(*renderer.Instance(), rpWebObjectParts(object), cell);
  state.Clear();
}

void rpXHTMLLineStyle(RPXHTMLRenderer& renderer, RPObjectRecord& object, RPCellStyle& cell) {
  RPInstance& instance = *renderer.Instance();
  auto& line = object.KindPart<RPLinePart>();
  const std::int32_t x1 = Length(instance, line.x1.get()), x2 = Length(instance, line.x2.get());
  const std::int32_t y1 = Length(instance, line.y1.get()), y2 = Length(instance, line.y2.get());
  cell.x = std::min(x1, x2);
  cell.y = std::min(y1, y2);
  cell.width = std::abs(x2 - x1);
  cell.height = std::abs(y2 - y1);
  // Only a horizontal line is written, as a rule as high as its pen.
  if (cell.height != 0) {
    cell.height = 0;
    return;
  }
  const std::int32_t penStyle = Number(instance, line.pen.style.get());
  if (penStyle == 0) {
    cell.height = std::max(Length(instance, line.pen.width.get()), 1);
  } else if (penStyle == 5) {
    cell.height = 0;
  } else {
    cell.height = -1;
  }
  cell.textColour = Colour(instance, line.pen.colour.get());
  cell.alwaysWriteTextColour = true;
  // The rule is drawn as its area: its background is the pen's colour (a black pen kept as 1: 0 is no colour).
  cell.backgroundColour = cell.textColour == 0 ? 1 : cell.textColour;
  cell.transparentBackground = false;
  cell.borderKind = 0;
}

void rpXHTMLRectangleStyle(RPXHTMLRenderer& renderer, RPObjectRecord& object, RPCellStyle& cell, std::u16string& text) {
  RPInstance& instance = *renderer.Instance();
  auto& shape = object.KindPart<RPShapePart>();
  Place(instance, rpWebObjectParts(object), cell);
  cell.textColour = Colour(instance, shape.pen.colour.get());
  std::uint32_t background = rpResolveColour(static_cast<std::uint32_t>(Number(instance, shape.brush.colour.get())));
  if (background == 0) background = 1;  // 0 would read as no colour: black stays black
  if (background > 0xFFFFFFFEu) background = 0xFFFFFFFEu;
  cell.backgroundColour = static_cast<std::int32_t>(background);
  if (Number(instance, shape.brush.hatch.get()) == 7) cell.transparentBackground = true;
  cell.alwaysWriteTextColour = true;
  const std::int32_t penStyle = Number(instance, shape.pen.style.get());
  if (penStyle == 0) {
    cell.borderKind = 2;
    // The pen's width in screen pixels.
    const std::int32_t width = shape.pen.width != nullptr ? rpEvalNumAttr(instance, shape.pen.width.get()) : 1;
    cell.borderWidth = std::max(width, 1);
  } else if (penStyle >= 1 && penStyle <= 4) {
    cell.borderKind = 2;
    cell.borderWidth = 1;
  } else {
    cell.borderKind = 0;
  }
  cell.fontText = u"DUMMY";
  text.clear();
}

void rpXHTMLGraphStyle(RPXHTMLRenderer& renderer, RPObjectRecord& object, RPCellStyle& cell) {
  RPInstance& instance = *renderer.Instance();
  const RPWebObjectParts parts = rpWebObjectParts(object);
  // The fixed graph picture size is never set for these pages: the graph's own place and size hold, but for a graph
  // that fills the display, which stands where the window shows it, as large as the window and without the border
  // that the window does not draw around it either.
  Place(instance, parts, cell);
  cell.borderKind = static_cast<std::int16_t>(Number(instance, parts.border));
  if (const std::optional<platform::Size> display = rpGraphDisplaySize(instance, object)) {
    cell.x = 0;
    cell.y = 0;
    cell.width = rpUnitsToThousandthsInchX(instance, rpPixelsToUnitsX(instance, display->cx));
    cell.height = rpUnitsToThousandthsInchY(instance, rpPixelsToUnitsY(instance, display->cy));
    cell.borderKind = 0;
  }
  Correct(renderer, cell);
}

void rpXHTMLNestedReportStyle(RPXHTMLRenderer& renderer, RPObjectRecord& object, RPCellStyle& cell,
                              RPXHTMLCellState& state, std::int32_t row) {
  RPInstance& instance = *renderer.Instance();
  auto& part = object.KindPart<RPReportPart>();
  state.Clear();
  cell.x = Length(instance, part.x.get());
  cell.y = Length(instance, part.y.get());
  cell.width = Length(instance, part.width.get());
  cell.borderKind = static_cast<std::int16_t>(Number(instance, part.border.get()));
  std::int32_t height = 0;
  state.childDocument = rpXHTMLGenerateNestedReport(renderer, object, row, true, height);
  if (state.childDocument != nullptr) cell.height = height;
  Correct(renderer, cell);
}

void rpXHTMLNestedReportFrame(RPXHTMLRenderer& renderer, RPObjectRecord& object, RPCellStyle& cell, std::int32_t row) {
  RPInstance& instance = *renderer.Instance();
  auto& part = object.KindPart<RPReportPart>();
  cell.x = Length(instance, part.x.get());
  cell.y = Length(instance, part.y.get());
  cell.width = Length(instance, part.width.get());
  cell.borderKind = static_cast<std::int16_t>(Number(instance, part.border.get()));
  std::int32_t height = 0;
  rpXHTMLGenerateNestedReport(renderer, object, row, false, height);
  cell.height = height;
  Correct(renderer, cell);
  const RPBandRecord* detail = instance.detail.get();
  if (object.band == detail && detail != nullptr && detail->heightAutosize &&
      object.flags.Has(ObjectFlag::HeightAutosize)) {
    const std::int32_t design = Length(instance, part.height.get());
    if (cell.height > design) cell.growth = cell.height - design;
  }
}

}  // namespace rp
