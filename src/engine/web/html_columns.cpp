// What the column writers share: the layer forms around radio buttons and check boxes, the client wiring of a
// column control (inline event sections, or the data attributes that the client hooks its handlers to) and its
// id, the border correction of a select, and the events of a read-only choice.

#include "engine/core/instance.h"
#include "engine/gobs/column_gob.h"
#include "engine/web/html/html32_writer.h"
#include "engine/web/html_renderer.h"
#include "engine/web/text_buffer.h"
#include "engine/web/web_gen_args.h"

namespace rp {
namespace {

using namespace edit_options;

// Whether the style demands a value ($5 of the templates).
bool RequiredFlag(std::uint32_t style) {
  return RequiresValue(style);
}

}  // namespace

bool RPHTMLRenderer::LayerFormInUse() const {
  return genArgs_->isNetscape && genArgs_->freeLayout && genArgs_->browserVersion < 6;
}

void RPHTMLRenderer::OpenLayerForm(RPCellStyle* cell, bool radioOrCheck) {
  const bool span = radioOrCheck ? genArgs_->freeLayout : LayerFormInUse();
  if (span) Writer().WriteSpanBegin({}, cell, {}, {});
  if (LayerFormInUse()) Writer().WriteFormBegin(formName_, u"", u"", {});
}

void RPHTMLRenderer::CloseLayerForm(bool radioOrCheck) {
  if (LayerFormInUse()) {
    Writer().WriteFormEnd();
    if (genArgs_->generateJavaScript) WriteLayerFormControl();
  }
  const bool span = radioOrCheck ? genArgs_->freeLayout : LayerFormInUse();
  if (span) Writer().WriteSpanEnd();
}

// The control preamble's events of a column writer. `middle` and `late` are the writer's hooked attributes;
// `tabSequence` adds " tabseq=" in hooked mode and the double-click sections inline.
std::u16string RPHTMLRenderer::ColumnEvents(RPObjectRecord* object, std::u16string_view section,
                                            std::u16string_view middle, std::u16string_view late,
                                            std::u16string_view last, bool tabSequence) {
  RPColumnPart& column = object->KindPart<RPColumnPart>();
  templateArgs_.booleans[0] = RequiredFlag(rpWebEditStyle(*instance_, column));  // $5
  GetObjectBandKind(object, templateArgs_.numbers[1], templateArgs_.numbers[2]);
  std::u16string events;
  if (HookedMode() && !genArgs_->forceElementEvents) {
    events += u" rowno=";
    rpBufAppendInt(events, currentRow_);
    events += u" colno=";
    rpBufAppendInt(events, column.column);
    events += u" gobname=\"" + object->name + u"\"";
    events += middle;
    events += u" bandid=";
    rpBufAppendInt(events, templateArgs_.numbers[1]);
    events += u" grouplevel=";
    rpBufAppendInt(events, templateArgs_.numbers[2]);
    events += late;
    if (tabSequence && column.tabSequence != kOutsideTabSequence) {
      events += u" tabseq=";
      rpBufAppendInt(events, column.tabSequence);
    }
    events += last;
    return events;
  }
  Expand(section, &events);
  if (tabSequence) {
    if (genArgs_->doubleClickedEvent) Expand(u"DoubleClickedEvent", &events);
    if (genArgs_->rButtonDownEvent) Expand(u"RButtonDownEvent", &events);
  }
  return events;
}

std::u16string RPHTMLRenderer::CellControlId() {
  std::u16string lead;
  Expand(u"CellControlId", &lead);
  return lead;
}

// A select list without a border of its own is moved as a lowered one would be.
void RPHTMLRenderer::SelectBorderCorrection(RPCellStyle* cell) {
  if (cell == nullptr || cell->borderKind != 0) return;
  cell->borderKind = 5;
  MoveForBorder(*cell, 2);
  cell->borderKind = 0;
}

bool RPHTMLRenderer::ChoiceTabbing(const RPCellStyle* cell, bool readOnly, std::optional<std::int32_t>& tab) const {
  if (cell == nullptr) return readOnly;
  if (cell->tabStop == TabStop::Index) tab = cell->tabOrder;
  if (!readOnly) readOnly = cell->readOnly || instance_->state.Has(State::ReadOnly);
  if (cell->tabStop == TabStop::NotInSequence) {
    tab = -1;  // out of the tab sequence
    readOnly = true;
  }
  return readOnly;
}

// The read-only events of a radio button or check box: the flag attribute when hooked, else the sections.
std::optional<std::u16string> RPHTMLRenderer::ReadOnlyChoiceEvents(const std::u16string& events, bool readOnly,
                                                                   std::u16string_view section) {
  if (!(genArgs_->webControl && genArgs_->generateJavaScript && genArgs_->kfNetReadOnlyEvents && readOnly)) {
    return std::nullopt;
  }
  std::u16string out;
  if (genArgs_->dynamicEventHook) return events + u" kfnetreadonly=1 ";
  Expand(section, &out);
  Expand(u"DoubleClickedEvent", &out);
  Expand(u"RButtonDownEvent", &out);
  return out;
}

}  // namespace rp
