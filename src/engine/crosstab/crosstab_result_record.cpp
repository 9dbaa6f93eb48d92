// The record of a crosstab result object, copied by kind from its template.

#include "engine/crosstab/crosstab_result_record.h"

#include "engine/gobs/bitmap_gob.h"
#include "engine/gobs/button_gob.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/graph_gob.h"
#include "engine/gobs/line_gob.h"
#include "engine/gobs/report_gob.h"
#include "engine/gobs/shape_gob.h"
#include "engine/gobs/text_gob.h"

namespace rp {

namespace {

// Gives the copy a separate object made with T's copy constructor, so template and copy don't own
// the same one. A null pointer stays null, so an optional record that the template lacks is also
// absent from the copy.
template <class T>
std::unique_ptr<T> Own(const std::unique_ptr<T>& from) {
  return from ? std::make_unique<T>(*from) : nullptr;
}

// Fonts are held through a shared_ptr, so assigning the pointer would leave template and copy on
// one font record, and a change to either would show in both. The record is duplicated instead;
// null stays null.
std::shared_ptr<RPFontRecord> OwnFont(const std::shared_ptr<RPFontRecord>& from) {
  if (!from) return nullptr;
  auto font = std::make_shared<RPFontRecord>(*from);
  // Both flags are set after the copy because the copy constructor has just brought over the
  // template's values. The new record has one holder at this point, and it is marked for
  // recreation whatever state the template's font was in.
  font->shared = false;
  font->recreate = true;
  return font;
}

// The fields several kinds hold under the same names, copied alike.
template <class Part>
void CopyPlace(Part& p, const Part& m) {
  p.x = m.x;
  p.y = m.y;
  p.height = m.height;
  p.width = m.width;
}

// Like the other field helpers, this is a template over the part type: the parts need no common
// base for these fields, only members of the same names. A part that lacks one of them fails to
// compile here.
template <class Part>
void CopyAccessible(Part& p, const Part& m) {
  p.accessibleName = m.accessibleName;
  p.accessibleDescription = m.accessibleDescription;
  p.accessibleRole = m.accessibleRole;
}

// Suits only parts that have all four members. The font goes through OwnFont, while the other
// three are plain assignments.
template <class Part>
void CopyLook(Part& p, const Part& m) {
  p.font = OwnFont(m.font);
  p.background = m.background;
  p.colour = m.colour;
  p.effects = m.effects;
}

template <class Part>
void CopyHtml(Part& p, const Part& m) {
  p.htmlLink = Own(m.htmlLink);
  p.valueIsHtml = m.valueIsHtml;
  p.appendedHtml = m.appendedHtml;
}

// The link and the appended HTML are copied one by one here, not through CopyHtml, which would
// also need a valueIsHtml member.
std::unique_ptr<RPObjectKindPart> CopyBitmap(const RPBitmapPart& m) {
  auto p = std::make_unique<RPBitmapPart>();
  p->filename = m.filename;
  CopyPlace(*p, m);
  p->stretch = m.stretch;
  p->invert = m.invert;
  p->border = m.border;
  p->transparentColour = m.transparentColour;
  p->effects = m.effects;
  p->rotation = m.rotation;
  p->page = m.page;
  p->htmlLink = Own(m.htmlLink);
  p->appendedHtml = m.appendedHtml;
  CopyAccessible(*p, m);
  return p;
}

// Each style record is duplicated if the template has it and stays null otherwise, so the copy has
// the same set of records as the template.
RPColumnStyleRecords CopyStyleRecords(const RPColumnStyleRecords& m) {
  RPColumnStyleRecords r;
  r.edit = Own(m.edit);
  r.checkBox = Own(m.checkBox);
  r.ddrp = Own(m.ddrp);
  if (r.ddrp) r.ddrp->childIndex.reset();  // the copy looks its drop-down rows up for itself
  r.editMask = Own(m.editMask);
  r.inkEdit = Own(m.inkEdit);
  r.richEdit = Own(m.richEdit);
  return r;
}

// The copy starts with the template's column, tabSequence and limit unchanged. A caller that wants
// the copy on another result column has to set that afterwards.
std::unique_ptr<RPObjectKindPart> CopyColumn(const RPColumnPart& m) {
  auto p = std::make_unique<RPColumnPart>();
  CopyLook(*p, m);
  CopyPlace(*p, m);
  p->alignment = m.alignment;
  p->border = m.border;
  p->format = m.format;
  p->protect = m.protect;
  p->rowInDetail = m.rowInDetail;
  p->column = m.column;
  p->tabSequence = m.tabSequence;
  p->editStyle = m.editStyle;
  CopyHtml(*p, m);
  p->editName = m.editName;
  p->styleRecord = CopyStyleRecords(m.styleRecord);
  p->limit = m.limit;
  p->imeMode = m.imeMode;
  p->accelerator = m.accelerator;
  p->columnFlags = m.columnFlags;
  CopyAccessible(*p, m);
  p->ink = Own(m.ink);
  return p;
}

// The expression is taken over as it stands; nothing is compiled or replaced here.
std::unique_ptr<RPObjectKindPart> CopyCompute(const RPComputePart& m) {
  auto p = std::make_unique<RPComputePart>();
  CopyLook(*p, m);
  CopyPlace(*p, m);
  p->format = m.format;
  p->expression = m.expression;
  p->alignment = m.alignment;
  p->border = m.border;
  CopyHtml(*p, m);
  p->crosstabRepeat = m.crosstabRepeat;
  p->lineRemove = m.lineRemove;
  p->multiline = m.multiline;
  CopyAccessible(*p, m);
  return p;
}

std::unique_ptr<RPObjectKindPart> CopyText(const RPTextPart& m) {
  auto p = std::make_unique<RPTextPart>();
  CopyLook(*p, m);
  p->alignment = m.alignment;
  p->border = m.border;
  CopyPlace(*p, m);
  p->text = m.text;
  CopyHtml(*p, m);
  CopyAccessible(*p, m);
  return p;
}

// A line is placed by its two end points, so CopyPlace does not apply.
std::unique_ptr<RPObjectKindPart> CopyLine(const RPLinePart& m) {
  auto p = std::make_unique<RPLinePart>();
  p->background = m.background;
  p->pen = m.pen;
  // Set after the pen is assigned, since the assignment also copies the template's recreate flag.
  p->pen.recreate = true;
  p->x1 = m.x1;
  p->y1 = m.y1;
  p->x2 = m.x2;
  p->y2 = m.y2;
  return p;
}

// Serves ellipses, rectangles and round rectangles alike. The part does not record which one it
// is: for an Ellipse template, CopyPart comes here and rpCrosstabCopyRecord then sets the kind to
// Ellipse. The ellipse measures are copied for all three.
std::unique_ptr<RPObjectKindPart> CopyShape(const RPShapePart& m) {
  auto p = std::make_unique<RPShapePart>();
  p->pen = m.pen;
  p->pen.recreate = true;
  p->brush = m.brush;
  p->brush.recreate = true;
  p->background = m.background;
  CopyPlace(*p, m);
  p->ellipseHeight = m.ellipseHeight;
  p->ellipseWidth = m.ellipseWidth;
  return p;
}

// Fields are listed one by one, as in the other copy functions, so a field added to the part keeps
// its default in the copies until it is assigned here too.
std::unique_ptr<RPObjectKindPart> CopyGraph(const RPGraphPart& m) {
  auto p = std::make_unique<RPGraphPart>();
  p->graphType = m.graphType;
  CopyPlace(*p, m);
  p->colour = m.colour;
  p->backColour = m.backColour;
  p->shadeColour = m.shadeColour;
  p->series = m.series;
  p->seriesSort = m.seriesSort;
  p->category = m.category;
  p->categorySort = m.categorySort;
  p->values = m.values;
  p->title = m.title;
  p->plotNullData = m.plotNullData;
  p->render3d = m.render3d;
  p->border = m.border;
  p->categoryAxis = m.categoryAxis;
  p->seriesAxis = m.seriesAxis;
  p->valuesAxis = m.valuesAxis;
  p->perspective = m.perspective;
  p->rotation = m.rotation;
  p->elevation = m.elevation;
  p->depth = m.depth;
  p->spacing = m.spacing;
  p->overlapPercent = m.overlapPercent;
  p->legend = m.legend;
  p->display = m.display;
  p->range = m.range;
  CopyAccessible(*p, m);
  return p;
}

std::unique_ptr<RPObjectKindPart> CopyReport(const RPReportPart& m) {
  auto p = std::make_unique<RPReportPart>();
  CopyPlace(*p, m);
  p->border = m.border;
  p->criteria = m.criteria;
  p->dataObject = m.dataObject;
  p->nestArguments = m.nestArguments;
  p->nestedNumber = m.nestedNumber;
  p->newPage = m.newPage;
  p->trailFooter = m.trailFooter;
  p->showBackground = m.showBackground;
  CopyAccessible(*p, m);
  return p;
}

std::unique_ptr<RPObjectKindPart> CopyButton(const RPButtonPart& m) {
  auto p = std::make_unique<RPButtonPart>();
  CopyLook(*p, m);
  p->action = m.action;
  p->border = m.border;
  p->vTextAlign = m.vTextAlign;
  p->hTextAlign = m.hTextAlign;
  p->fileName = m.fileName;
  CopyPlace(*p, m);
  p->text = m.text;
  p->transparentColour = m.transparentColour;
  p->rotation = m.rotation;
  p->page = m.page;
  p->defaultPicture = m.defaultPicture;
  p->suppressEvents = m.suppressEvents;
  p->enabled = m.enabled;
  CopyAccessible(*p, m);
  return p;
}

// The cast is unchecked: the record must have a part, and T must be the type that belongs to its
// kind. CopyPart meets the second condition through its case labels, rpCrosstabCopyRecord the
// first by testing for null beforehand.
template <class Part>
const Part& PartOf(const RPObjectRecord& record) {
  return static_cast<const Part&>(*record.part);
}

// Chooses the copy function by the record's kind, not by the part's dynamic type, so kind and part
// must agree.
std::unique_ptr<RPObjectKindPart> CopyPart(const RPObjectRecord& m) {
  switch (m.kind) {
    case ObjectKind::Bitmap:
      return CopyBitmap(PartOf<RPBitmapPart>(m));
    case ObjectKind::Column:
      return CopyColumn(PartOf<RPColumnPart>(m));
    case ObjectKind::Compute:
      return CopyCompute(PartOf<RPComputePart>(m));
    case ObjectKind::Ellipse:
    case ObjectKind::Rectangle:
    case ObjectKind::RoundRectangle:
      return CopyShape(PartOf<RPShapePart>(m));
    case ObjectKind::Line:
      return CopyLine(PartOf<RPLinePart>(m));
    case ObjectKind::Text:
      return CopyText(PartOf<RPTextPart>(m));
    case ObjectKind::Graph:
      return CopyGraph(PartOf<RPGraphPart>(m));
    case ObjectKind::Report:
      return CopyReport(PartOf<RPReportPart>(m));
    case ObjectKind::Button:
      return CopyButton(PartOf<RPButtonPart>(m));
    // These kinds are not copied and give null. They are named instead of falling under a default,
    // so a compiler that checks enum switches can point out a kind added later.
    case ObjectKind::TableBlob:
    case ObjectKind::Crosstab:
    case ObjectKind::Ole:
    case ObjectKind::GroupBox:
    case ObjectKind::InkPicture:
      break;
  }
  return nullptr;
}

}  // namespace

// Returns a new record owned by the caller, or null when the template has no part or is of a kind
// CopyPart does not copy; callers must test for null. The part is made first, so no record is
// built for a template that cannot be copied.
std::unique_ptr<RPObjectRecord> rpCrosstabCopyRecord(const RPObjectRecord& model) {
  if (model.part == nullptr) return nullptr;
  std::unique_ptr<RPObjectKindPart> part = CopyPart(model);
  if (part == nullptr) return nullptr;
  auto record = std::make_unique<RPObjectRecord>();
  record->visible = model.visible;
  record->tag = model.tag;
  record->pointer = model.pointer;
  record->kind = model.kind;
  // Flags are copied whole, so whatever is set on the template is also set on each copy made from
  // it.
  record->flags = model.flags;
  record->tooltip = model.tooltip;
  record->part = std::move(part);
  return record;
}

}  // namespace rp
