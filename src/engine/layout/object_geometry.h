#pragma once
// The one geometry of objects that painting, hit testing and layout share: an object's position and size for a
// row, with its attribute expressions evaluated for that row and its slides applied.
//
// Boxes are report pixels: x from the report's left edge (before scrolling), y from the top of the band section
// that shows the row (the detail row's top for the detail band, the band's top otherwise). Window rectangles go
// through rpObjXToWindow and the band's window top and are clamped to -32767 .. 32767.

#include <cstdint>
#include <optional>

#include "engine/gobs/gob.h"
#include "platform/draw/geometry.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;
struct RPBandRecord;

// An object's box for a row, 64-bit. For a line, x/y are the first end point and width/height the signed
// distances to the second one.
struct RPObjectBox {
  std::int64_t x = 0, y = 0, width = 0, height = 0;
  std::int64_t Right() const { return x + width; }
  std::int64_t Bottom() const { return y + height; }
};

// The attribute of the object's record that plays `role` (x, y, width, height, border, the line's x2 and y2), or
// null when its kind has none.
RPAttrValue* rpGeometryAttr(RPInstance& instance, RPObjectRecord& object, GobGeometry role);
// The place of that attribute in the record (null when the kind has none); for lines GobGeometry::X and
// GobGeometry::Width name x1 and x2, GobGeometry::Y and GobGeometry::Height y1 and y2.
AttrRef* rpGeometrySlot(RPObjectRecord& object, GobGeometry role);
// That attribute's value in pixels for the instance's current evaluation row: its constant, or its expression's
// value. 0 without the attribute.
std::int32_t rpGeometryValue(RPInstance& instance, RPObjectRecord& object, GobGeometry role);
// The visible attribute for a row: true when absent or nonzero.
bool rpObjectVisible(RPInstance& instance, RPObjectRecord& object, std::int32_t row);

// The design box: attributes for the row, no sliding, no auto size.
RPObjectBox rpObjectDesignBox(RPInstance& instance, RPObjectRecord& object, std::int32_t row);
// Holds one slide pass open: while it lives, the slid positions computed for the objects are kept, so that a walk
// over a band's objects computes every neighbour's slide once. Scopes nest; the outermost one's end drops them.
class RPSlidingObject {
 public:
  RPSlidingObject();
  virtual ~RPSlidingObject();
  RPSlidingObject(const RPSlidingObject&) = delete;
  RPSlidingObject& operator=(const RPSlidingObject&) = delete;
};

// The height of an auto-sizing object that a measure kept for the row in the open slide pass (a walk measures it
// once); none outside a pass or when none was kept. Keeping does nothing outside a pass.
std::optional<std::int32_t> rpPassHeight(const RPObjectRecord& object, std::int32_t row);
void rpKeepPassHeight(const RPObjectRecord& object, std::int32_t row, std::int32_t height);
void rpForgetPassHeight(const RPObjectRecord& object, std::int32_t row);

// The laid-out box: slid left and up (rpSlideX, rpSlideY) and, with height.autosize, as high as the measured
// content for the row. What every painter, the hit test and the band measurement use.
RPObjectBox rpObjectBox(RPInstance& instance, RPObjectRecord& object, std::int32_t row);
// The laid-out top of the object for the row: its design y slid up; its own height is not asked for.
std::int64_t rpObjectSlidY(RPInstance& instance, RPObjectRecord& object, std::int32_t row);
// The height of the object for the row with auto size (the design height without it).
std::int32_t rpObjectHeightInRow(RPInstance& instance, RPObjectRecord& object, std::int32_t row);

// The window top of the band section that shows `row` for an object of `band`: the detail row's top for the
// detail band (the row's slot top plus its group headers), the bottom of the last slot for the summary band, the
// band's own top otherwise. Not clamped.
std::int64_t rpSectionWindowTop(RPInstance& instance, const RPBandRecord* band, std::int32_t row);
// The laid-out box in window coordinates of `pane` (0 first, 1 second), below a section whose window top is
// `sectionTop`; clamped. Lines give their bounding rectangle.
platform::Rect rpObjectWindowRect(RPInstance& instance, RPObjectRecord& object, std::int32_t row, int pane,
                                  std::int64_t sectionTop);

// The window rectangle of the full-width strip of the detail band that holds `row`.
platform::Rect rpRowStripRect(RPInstance& instance, std::int32_t row);
// Whether the object is drawn highlighted in `row`: a selected detail row; never while printing.
bool rpIsCellSelected(RPInstance& instance, const RPObjectRecord& object, std::int32_t row);

}  // namespace rp
