// The paint service's construction, its context and the dispatch of object visits to the object painters.

#include "engine/paint/paint_service.h"

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/gobs/gob.h"
#include "platform/window/window_system.h"

// Routes each object visit of a presentation to the painter registered for the object's kind, and
// passes edit-style requests on to a separate set of painters. The painters come from a kit made
// with the service, and either part of the kit may lack an entry, in which case a visit counts as
// done and an edit-style query reports failure. The service also keeps a pointer to the current
// paint context, which callers swap in and out around a visit. Its state queries read the flags of
// the presentation's instance at each call, so nothing is copied here that could go stale.
void std::default_delete<rp::RPPaintService>::operator()(rp::RPPaintService* service) const noexcept {
  delete service;
}

namespace rp {

// Only a reference to the presentation is kept, so it must outlive the service.
RPPaintService::RPPaintService(RPRecordpane& presentation)
    : presentation_(presentation), kit_(rpMakePainterKit(presentation)) {}

RPPaintService::~RPPaintService() = default;

// The pointer handed out destroys the service through the deleter defined at the top of this file.
std::unique_ptr<RPPaintService> rpCreatePaintService(RPRecordpane& presentation) {
  return std::make_unique<RPPaintService>(presentation);
}

RPInstance& RPPaintService::Instance() const {
  return presentation_.Instance();
}

// The service does not own the context. A caller must put the returned one back before its own
// record goes out of scope, or `context_` would point at a record that is gone.
RPPaintContext* RPPaintService::SetPaintContext(RPPaintContext* context) {
  RPPaintContext* previous = context_;
  context_ = context;
  return previous;
}

bool RPPaintService::Aborted() const {
  return Instance().print.flags.Has(PrintFlag::CancelRequested);
}

bool RPPaintService::NestedChild() const {
  return Instance().state2.Has(State2::NestedChildInstance);
}

bool RPPaintService::OffScreen() const {
  return Instance().state2.Has(State2::OwnResolution);
}

// Takes over the painter and destroys the one it replaces. A kind outside the table is ignored,
// and the painter handed in is then destroyed on return. Passing null switches painting off for
// that kind.
void RPPaintService::SetObjectPainter(int kind, std::unique_ptr<IRPObjectPainter> painter) {
  if (kind >= 0 && static_cast<std::size_t>(kind) < kit_.objects.size()) {
    kit_.objects[static_cast<std::size_t>(kind)] = std::move(painter);
  }
}

// The painter is chosen by the kind in the object's record, not by the visit method that led here.
// An object without a record, or of a kind without a painter, answers 1 like one that was painted.
int RPPaintService::PaintObject(RPGob& gob) {
  if (gob.Record() == nullptr) {
    return 1;
  }
  // A negative kind becomes a very large index here, so the single comparison below rejects it
  // too.
  const auto kind = static_cast<std::size_t>(gob.Record()->kind);
  IRPObjectPainter* painter = kind < kit_.objects.size() ? kit_.objects[kind].get() : nullptr;
  return painter != nullptr ? painter->Paint(*this, gob) : 1;
}

bool RPPaintService::VisitGroup(RPGroup& /*group*/) {
  return true;  // groups have no painting of their own
}

bool RPPaintService::VisitSummaryBand(RPBand& /*band*/) {
  return true;  // the detail walk paints the summary band after the last row
}

// The visits for the object kinds all end in PaintObject; its number turns into a bool, so 0 gives
// false and any other answer true.
bool RPPaintService::VisitBitmap(RPGob& gob) {
  return PaintObject(gob);
}
bool RPPaintService::VisitButton(RPGob& gob) {
  return PaintObject(gob);
}
bool RPPaintService::VisitColumn(RPGob& gob) {
  return PaintObject(gob);
}
bool RPPaintService::VisitCompute(RPGob& gob) {
  return PaintObject(gob);
}
bool RPPaintService::VisitCrosstab(RPGob& gob) {
  return PaintObject(gob);
}
bool RPPaintService::VisitEllipse(RPGob& gob) {
  return PaintObject(gob);
}
bool RPPaintService::VisitGraph(RPGob& gob) {
  return PaintObject(gob);
}
bool RPPaintService::VisitGroupBox(RPGob& gob) {
  return PaintObject(gob);
}
bool RPPaintService::VisitInkPic(RPGob& gob) {
  return PaintObject(gob);
}
bool RPPaintService::VisitLine(RPGob& gob) {
  return PaintObject(gob);
}
bool RPPaintService::VisitOle(RPGob& gob) {
  return PaintObject(gob);
}
bool RPPaintService::VisitRect(RPGob& gob) {
  return PaintObject(gob);
}
bool RPPaintService::VisitRoundRect(RPGob& gob) {
  return PaintObject(gob);
}
bool RPPaintService::VisitTableBlob(RPGob& gob) {
  return PaintObject(gob);
}
bool RPPaintService::VisitText(RPGob& gob) {
  return PaintObject(gob);
}

// The edit styles: the painters' answers, or a failure without them.
namespace {
// The queries below return it without touching the rectangle passed in, so a caller must look at
// the answer before using the rectangle.
constexpr int kNoEditStyles = -1;
}

// Requests without an answer do nothing when the kit has no edit styles.
void RPPaintService::ToggleCheckBox(int x, int y) {
  if (kit_.editStyles) kit_.editStyles->ToggleCheckBox(x, y);
}
int RPPaintService::GetCheckBoxTextRect(std::int32_t row, int column, platform::Rect& rect) {
  return kit_.editStyles ? kit_.editStyles->GetCheckBoxTextRect(row, column, rect) : kNoEditStyles;
}
int RPPaintService::GetCheckBoxRect(std::int32_t row, int column, platform::Rect& rect) {
  return kit_.editStyles ? kit_.editStyles->GetCheckBoxRect(row, column, rect) : kNoEditStyles;
}
void RPPaintService::InvalidateCheckBox(const platform::Rect& cell, RPGob& column, bool withText) {
  if (kit_.editStyles) kit_.editStyles->InvalidateCheckBox(cell, column, withText);
}
void RPPaintService::ToggleDropDown(int x, int y) {
  if (kit_.editStyles) kit_.editStyles->ToggleDropDown(x, y);
}
int RPPaintService::GetDropDownTextRect(std::int32_t row, int column, platform::Rect& rect, int minimumHeight) {
  return kit_.editStyles ? kit_.editStyles->GetDropDownTextRect(row, column, rect, minimumHeight) : kNoEditStyles;
}
// Needs no edit styles. Without a window of its own the instance has nothing to invalidate and the
// call counts as done with 1; 0 is left for a window whose invalidation failed.
int RPPaintService::InvalidateArea(const platform::Rect& rect) {
  const RPInstance& instance = Instance();
  if (instance.style.Has(InstanceStyle::Windowless) || !instance.window) {
    return 1;
  }
  // The last argument asks for the background to be erased before the repaint, as in the Win32
  // call of that name.
  return platform::InvalidateRect(instance.window, &rect, true) ? 1 : 0;
}
int RPPaintService::PlaceDropDownWindow(int column, const platform::Rect& cell, int listHeight, int minimumHeight) {
  return kit_.editStyles ? kit_.editStyles->PlaceDropDownWindow(column, cell, listHeight, minimumHeight)
                         : kNoEditStyles;
}
void RPPaintService::ShowDropDown(platform::Hwnd list, platform::Hwnd edit, bool show) {
  if (kit_.editStyles) {
    kit_.editStyles->ShowDropDown(list, edit, show);
  }
}
// Takes no column: which drop-down is the current one is left to the edit styles.
int RPPaintService::PlaceCurrentDropDown(int minimumHeight) {
  return kit_.editStyles ? kit_.editStyles->PlaceCurrentDropDown(minimumHeight) : kNoEditStyles;
}
void RPPaintService::SelectRadioButton(int x, int y) {
  if (kit_.editStyles) kit_.editStyles->SelectRadioButton(x, y);
}
int RPPaintService::GetRadioButtonRect(std::int32_t row, int column, platform::Rect& rect) {
  return kit_.editStyles ? kit_.editStyles->GetRadioButtonRect(row, column, rect) : kNoEditStyles;
}
void RPPaintService::InvalidateRadioButtons(const platform::Rect& cell, RPGob& column, bool withText) {
  if (kit_.editStyles) kit_.editStyles->InvalidateRadioButtons(cell, column, withText);
}

}  // namespace rp
