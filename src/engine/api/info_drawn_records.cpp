// The object records of a scan for the objects the engine draws itself: texts, computed fields, lines, shapes,
// pictures, buttons and group boxes.

#include "engine/api/info_record_filler.h"
#include "engine/api/info_scan_state.h"
#include "engine/gobs/button_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/group_box_gob.h"
#include "recordpane/info.h"

using namespace rp;
using namespace rp::info;

namespace {

// Fills the record shared by rectangles, ellipses and round rectangles. The three exports below
// pass this function to FillRecord and differ only in the object kind they name, so a change here
// reaches all of them.
void FillShape(Filler& f, RPInfoShapeRecord& r, RPObjectRecord& o) {
  f.Pen(r.pen);
  r.brushColour = f(u"BRUSH.COLOR");
  r.brushHatch = f(u"BRUSH.HATCH");
  r.backgroundMode = f(u"BACKGROUND.MODE");
  f.Brush(r.brush);
  f.Tooltip(r.tooltip);
  PlaceByKeyword(f, r);
  // The record has corner fields for each of the three shapes, but only a round rectangle is asked
  // for them; for the others they are not written.
  if (o.kind == ObjectKind::RoundRectangle) {
    r.ellipseWidth = f(u"ELLIPSEWIDTH");
    r.ellipseHeight = f(u"ELLIPSEHEIGHT");
  }
  TagAndPointer(f, r);
  LayoutSwitches(f, &r.resizeable, false);
}

// The look, colour, place and text of the controls that keep their settings in their own part: buttons and group
// boxes.
template <class Record, class Part>
void FillCaptioned(Filler& f, Record& r, const Part& part) {
  // Works for any record and part whose members have these names. The values come from the part's
  // attributes through Of, not from a lookup by keyword as for the shapes. What differs between
  // buttons and group boxes, such as the border, is left to the callers.
  FillLook(f, r);
  r.colour = f.Of(part.colour);
  r.x = f.Of(part.x);
  r.y = f.Of(part.y);
  r.width = f.Of(part.width);
  r.height = f.Of(part.height);
  r.text = f.Of(part.text);
}

}  // namespace

extern "C" {

RP_API void rpInfoText(RPInfoScan* scan, RPInfoObject object, RPInfoTextRecord* record) {
  // The object itself is not needed, since each value here comes through the filler; the parameter
  // is there because FillRecord calls its fillers with three arguments.
  FillRecord(scan, object, record, {ObjectKind::Text}, [](Filler& f, RPInfoTextRecord& r, RPObjectRecord&) {
    FillShownValue(f, r);
    r.text = f(u"TEXT");
    LayoutSwitches(f, &r.resizeable, true);
    Accessible(f, r);
  });
}

RP_API void rpInfoCompute(RPInfoScan* scan, RPInfoObject object, RPInfoComputeRecord* record) {
  FillRecord(scan, object, record, {ObjectKind::Compute}, [](Filler& f, RPInfoComputeRecord& r, RPObjectRecord& o) {
    FillShownValue(f, r);
    r.format = f(u"FORMAT");
    r.expression = f(u"EXPRESSION");
    // The part is fetched for what is read from it directly: the expression object behind the
    // result type, and the crosstab switch.
    const RPComputePart& part = o.KindPart<RPComputePart>();
    // The type code is worked out from the expression object held by the part, while the
    // expression's text above comes from its keyword.
    r.resultType = ResultTypeCode(part.expression.get());
    LayoutSwitches(f, &r.resizeable, true);
    r.crosstabRepeat = part.crosstabRepeat ? 1 : 0;
    Accessible(f, r);
  });
}

RP_API void rpInfoLine(RPInfoScan* scan, RPInfoObject object, RPInfoLineRecord* record) {
  FillRecord(scan, object, record, {ObjectKind::Line}, [](Filler& f, RPInfoLineRecord& r, RPObjectRecord&) {
    f.Pen(r.pen);
    r.backgroundMode = f(u"BACKGROUND.MODE");
    f.Brush(r.brush);
    f.Tooltip(r.tooltip);
    // A line is placed by its two end points, so it takes these four keywords in place of the
    // position and size that PlaceByKeyword fills for shapes and pictures.
    r.x1 = f(u"X1");
    r.y1 = f(u"Y1");
    r.x2 = f(u"X2");
    r.y2 = f(u"Y2");
    TagAndPointer(f, r);
    LayoutSwitches(f, &r.resizeable, false);
  });
}

RP_API void rpInfoRect(RPInfoScan* scan, RPInfoObject object, RPInfoShapeRecord* record) {
  // Only the kind differs from the oval and round rectangle exports; with this kind FillShape
  // skips the corner fields.
  FillRecord(scan, object, record, {ObjectKind::Rectangle}, FillShape);
}

RP_API void rpInfoOval(RPInfoScan* scan, RPInfoObject object, RPInfoShapeRecord* record) {
  FillRecord(scan, object, record, {ObjectKind::Ellipse}, FillShape);
}

RP_API void rpInfoRoundRect(RPInfoScan* scan, RPInfoObject object, RPInfoShapeRecord* record) {
  // The one kind for which FillShape also reads the width and height of the corner ellipse.
  FillRecord(scan, object, record, {ObjectKind::RoundRectangle}, FillShape);
}

RP_API void rpInfoBitmap(RPInfoScan* scan, RPInfoObject object, RPInfoBitmapRecord* record) {
  FillRecord(scan, object, record, {ObjectKind::Bitmap}, [](Filler& f, RPInfoBitmapRecord& r, RPObjectRecord&) {
    // A picture is read through the filler throughout, by keyword or by its helpers, so no part is
    // fetched.
    r.fileName = f(u"FILENAME");
    PlaceByKeyword(f, r);
    r.transparency = f(u"TRANSPARENCY");
    r.blur = f(u"BLUR");
    f.Tooltip(r.tooltip);
    r.transparentColour = f(u"TRANSPARENTCOLOR");
    r.invert = f(u"INVERT");
    TagAndPointer(f, r);
    r.border = f(u"BORDER");
    f.Html(r.html);
    r.appendedHtml = f(u"HTML.APPENDEDHTML");
    LayoutSwitches(f, &r.resizeable, false);
    Accessible(f, r);
  });
}

RP_API void rpInfoButton(RPInfoScan* scan, RPInfoObject object, RPInfoButtonRecord* record) {
  FillRecord(scan, object, record, {ObjectKind::Button}, [](Filler& f, RPInfoButtonRecord& r, RPObjectRecord& o) {
    const RPButtonPart& part = o.KindPart<RPButtonPart>();
    // Fills the look, colour, place and text; the lines after it add what only a button has.
    FillCaptioned(f, r, part);
    TagAndPointer(f, r);
    r.fileName = f.Of(part.fileName);
    r.action = f.Of(part.action);
    r.vTextAlign = f.Of(part.vTextAlign);
    r.hTextAlign = f.Of(part.hTextAlign);
    LayoutSwitches(f, &r.resizeable, true);
    // The part's switches may hold any non-zero value for "on"; the record gets exactly 0 or 1.
    r.defaultPicture = part.defaultPicture != 0 ? 1 : 0;
    r.suppressEventProcessing = part.suppressEvents != 0 ? 1 : 0;
    r.enabled = part.enabled != 0 ? 1 : 0;
    // The part is passed along here, unlike for texts and pictures, because a button keeps its
    // settings in its own part.
    Accessible(f, r, part);
  });
}

RP_API void rpInfoGroupBox(RPInfoScan* scan, RPInfoObject object, RPInfoGroupBoxRecord* record) {
  FillRecord(scan, object, record, {ObjectKind::GroupBox}, [](Filler& f, RPInfoGroupBoxRecord& r, RPObjectRecord& o) {
    const RPGroupBoxPart& part = o.KindPart<RPGroupBoxPart>();
    FillCaptioned(f, r, part);
    // Set here and not in FillCaptioned, which buttons share and which does not fill a border.
    r.border = f.Of(part.border);
    TagAndPointer(f, r);
    LayoutSwitches(f, &r.resizeable, true);
    // Reading direction is a flag of the object, not a setting of the group box's part.
    r.rightToLeft = f.Flag(ObjectFlag::RightToLeft);
    Accessible(f, r, part);
  });
}

}  // extern "C"
