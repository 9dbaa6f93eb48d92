#pragma once
// What the object painters share: the instance's paint states, the clip scope that narrows the clip for a moment,
// the effects layer, and the text output of the text-bearing objects.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/expr/expr_node.h"
#include "engine/paint/objects/glyph_canvas.h"
#include "platform/draw/device_context.h"
#include "platform/draw/region.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;
struct RPPaintContext;
class RPPaintService;
class RPCtrlDrawService;

// Painting into an off-screen target (a metafile): no update-region tests.
bool rpPaintsOffscreen(const RPInstance& instance);
bool rpIsPrinting(const RPInstance& instance);
bool rpInPrintPreview(const RPInstance& instance);
bool rpShowsNames(const RPInstance& instance);
// The themed control painter when there is one and the instance is not printing; null draws the classic look.
const RPCtrlDrawService* rpActiveTheme(RPInstance& instance);
// Whether a row of the Primary buffer is selected (its flag in the instance's own view).
bool rpIsRowSelected(const RPInstance& instance, std::int32_t row);
// Whether the object's value is left out on `row` because it repeats the row before (the objects of the "sparse("
// list); never in query mode. The instance's evaluation row is kept.
bool rpIsSuppressedOnRow(RPInstance& instance, const RPObjectRecord& object, std::int32_t row);

// Attribute values for the current row; 0 and an empty text for a missing attribute.
std::int32_t rpNumber(RPInstance& instance, const AttrRef& attribute);
std::u16string rpText(RPInstance& instance, const AttrRef& attribute);
// Whether an attribute is an expression (it may change from row to row).
bool rpIsExpression(const AttrRef& attribute);

// Saves the clip region of a context and selects it back when it leaves scope; a context that had no clip region
// is left without one again, so a narrowing never outlives the painter that made it.
class RPClipScope {
 public:
  explicit RPClipScope(platform::DeviceContext& dc);
  ~RPClipScope();
  RPClipScope(const RPClipScope&) = delete;
  RPClipScope& operator=(const RPClipScope&) = delete;

 private:
  platform::DeviceContext& dc_;
  std::optional<platform::Region> saved_;
};

// What an object painter leaves behind: the pen, brush and background mode of the device context as they were,
// and the paint context's cached colours, modes, pen and brush marked not set, because the painter selected its
// own. The font stays selected.
class RPPainterStateScope {
 public:
  explicit RPPainterStateScope(RPPaintContext& context);
  ~RPPainterStateScope();
  RPPainterStateScope(const RPPainterStateScope&) = delete;
  RPPainterStateScope& operator=(const RPPainterStateScope&) = delete;

 private:
  RPPaintContext& context_;
  RPGdiStateScope device_;
};

// Draws what follows blurred by `blur` pixels and at `transparency` percent, composited when it leaves scope;
// nothing for no effect.
class RPEffectsScope {
 public:
  RPEffectsScope(platform::DeviceContext& dc, int blur, int transparency);
  ~RPEffectsScope();
  RPEffectsScope(const RPEffectsScope&) = delete;
  RPEffectsScope& operator=(const RPEffectsScope&) = delete;

 private:
  platform::DeviceContext& dc_;
  bool active_ = false;
};

// One text output of an object: its flags, effects and the way it is laid out.
struct RPObjectText {
  std::u16string_view text;
  platform::Rect rect;
  unsigned flags = 0;
  int escapement = 0;  // tenths of a degree
  int blur = 0;
  int transparency = 0;
  bool fitted = false;       // auto height or justified: laid out on the reference device when asked
  bool rightToLeft = false;  // adds right-to-left reading to the plain output
  bool useReference = true;  // the fitted output measures on the context's reference device
  // Outside a frame, a left- or right-aligned text keeps rpCellTextMargin from the side it is aligned to, as
  // rpAlignedTextRect allows (a column's cell; its neighbour's text stands right beside it).
  bool alignedMargin = false;
  std::int16_t frame = 0;  // the border code drawn around the rectangle: a framed text keeps off the frame
  const RPObjectRecord* object = nullptr;  // an auto-sized object's text keeps its printed line spacing in preview
};
// Draws an object's text. In opaque background mode the rectangle is first filled with the device context's
// background colour, the text drawn transparently and the mode set back to opaque; in transparent mode it is
// only drawn. A rotated text in opaque mode is drawn by the rendering engine as it stands. Inside a frame (a box,
// shadow box, resize or 3-D border) the text is laid out in the rectangle less rpFramedTextPadding on each side;
// the fill still covers the whole rectangle, and a fitted text keeps its whole height. An unrotated text that asks
// for the aligned margin and has no frame padding is laid out in rpAlignedTextRect.
void rpDrawObjectText(RPPaintService& service, RPPaintContext& context, const RPObjectText& text);
// The room a text keeps inside a frame of border `code` around `rect`, at the current zoom and resolution: two
// pixels left and right and one above and below, each side dropped when the rectangle has no room for it (the
// vertical ones when the rectangle is not a line height higher than both). Nothing for codes without a frame (0,
// the underline 4, codes outside 1 .. 8).
platform::Rect rpFramedTextPadding(RPPaintService& service, std::int16_t code, const platform::Rect& rect,
                                   int lineHeight);

}  // namespace rp
