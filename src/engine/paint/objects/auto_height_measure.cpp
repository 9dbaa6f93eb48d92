/*
 * Measures object text with a separate device context, giving layout the height or the one-line
 * width that painting will need. Both measures go through the same two steps: TextOf gathers text,
 * font and flags, and MeasureContext prepares a context with that font at the right resolution.
 * Nested reports and rich-text columns leave this path early and are measured by their own
 * routines. Printing matters throughout, because it selects the printer's resolution and makes
 * rpPreviewPitchCorrection record a line height that a later preview uses. Layout reaches the
 * measures through the hooks set at the end.
 */
#include "engine/paint/objects/auto_height_measure.h"

#include <algorithm>
#include <memory>

#include "engine/core/host_call_in.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/edit_style_options.h"
#include "engine/gobs/text_gob.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/object_geometry.h"
#include "engine/paint/nested_report_painter.h"
#include "engine/paint/objects/column_painter.h"
#include "engine/paint/objects/object_text_rules.h"
#include "engine/paint/objects/object_visit.h"
#include "engine/paint/paint_service.h"
#include "engine/paint/screen_context.h"

namespace rp {

namespace dt = platform::draw_text;

namespace {

// What the painter of the object would draw: its text, its font and its flags for a cell tall enough to wrap.
struct MeasuredText {
  std::u16string text;
  RPFontRecord* font = nullptr;
  unsigned flags = 0;
  std::int16_t frame = 0;  // the border code: a framed text keeps off the frame
};

// Stands in for the cell height when a text object's flags are worked out, so that the real
// height, which is still being measured, can't influence them.
constexpr int kTallCell = 32767;

// Fills `out` with what the object shows for the row. It returns false, possibly with `out`
// untouched, for a missing part, a compute without an expression or a kind not handled here, and
// callers must then not use `out`.
bool TextOf(RPInstance& instance, RPObjectRecord& object, std::int32_t row, MeasuredText& out) {
  if (object.part == nullptr) return false;
  const bool names = rpShowsNames(instance);
  switch (object.kind) {
    case ObjectKind::Column: {
      auto& part = object.KindPart<RPColumnPart>();
      out.text = rpColumnDisplayText(instance, part, row).text;
      out.font = part.font.get();
      out.frame = static_cast<std::int16_t>(rpNumber(instance, part.border));
      out.flags = rpColumnBaseTextFlags(part.editStyle, object.flags.Has(ObjectFlag::RightToLeft),
                                        part.columnFlags.Has(ColumnFlag::UseInternalLeading)) |
                  rpAlignmentTextFlags(rpNumber(instance, part.alignment));
      break;
    }
    case ObjectKind::Compute: {
      auto& part = object.KindPart<RPComputePart>();
      if (!part.expression) return false;
      // While names are shown, a compute displays the source of its expression and nothing is
      // evaluated.
      out.text =
          names ? part.expression->source : rpEvalToDisplayText(instance, part.format.get(), part.expression.get());
      out.font = part.font.get();
      out.frame = static_cast<std::int16_t>(rpNumber(instance, part.border));
      out.flags = rpComputeTextFlags(rpNumber(instance, part.alignment));
      break;
    }
    case ObjectKind::Text: {
      auto& part = object.KindPart<RPTextPart>();
      out.text = rpText(instance, part.text);
      out.font = part.font.get();
      out.frame = static_cast<std::int16_t>(rpNumber(instance, part.border));
      out.flags = rpTextObjectFlags(rpNumber(instance, part.alignment), kTallCell, 1, false, false, 0, false);
      break;
    }
    default:
      return false;
  }
  // Names stay on one line whatever the object's own flags say, so word breaking has to be removed
  // as well as single-line added.
  if (names) out.flags = (out.flags & ~dt::kWordBreak) | dt::kSingleLine;
  return true;
}

// A measuring context at the resolution the object is laid out for (the printer's while printing), with the
// text's font selected.
std::unique_ptr<platform::DeviceContext> MeasureContext(const RPInstance& instance, RPPaintService& service,
                                                        const MeasuredText& measured) {
  const bool printer = instance.state.Has(State::Printing);
  const int dpi = printer ? instance.resolution.printerDpiY : instance.resolution.screenDpiY;
  // A resolution that is zero or negative falls back to 96 dpi.
  auto dc = platform::DeviceContext::CreateMeasure(dpi > 0 ? dpi : 96);
  if (measured.font != nullptr) {
    platform::FontDescription description;
    service.DescribeFont(*measured.font, description, *dc);
    dc->SelectFont(platform::Font::Create(description));
  }
  return dc;
}

}  // namespace

// Hands the item text to the presentation, which lays it out and returns the height. The answer is
// 0 when there is no part, no presentation or no value, so a null item takes no room.
std::int32_t rpColumnRichTextMeasure(RPInstance& instance, RPObjectRecord& object, std::int32_t row) {
  if (object.part == nullptr || rpRichTextOff(instance) || instance.presentation == nullptr) return 0;
  const auto& part = object.KindPart<RPColumnPart>();
  const auto value = rpColumnItemText(instance, part.column, row);
  if (!value) return 0;
  // Laid out at the resolution of the device it will be drawn on: the printer's while printing.
  const bool printer = instance.state.Has(State::Printing);
  const int dpiX = printer ? instance.resolution.printerDpiX : instance.resolution.screenDpiX;
  const int dpiY = printer ? instance.resolution.printerDpiY : instance.resolution.screenDpiY;
  // The width is kept at 1 or more so that the layout has a column to break lines in.
  const std::int32_t width = std::max(rpGeometryValue(instance, object, GobGeometry::Width), 1);
  return instance.presentation->RichTextCellHeight(*value, row, part.column, width, dpiX, dpiY);
}

// The order of the tests matters: a report has no text and goes to its own measure first, and a
// rich-edit column must leave before TextOf would treat it as plain text. Showing names turns a
// rich-edit column back into plain text.
std::int32_t rpMeasureAutoHeight(RPInstance& instance, RPObjectRecord& object, std::int32_t row) {
  if (object.kind == ObjectKind::Report) return rpNestedReportAutoHeight(instance, object, row);
  RPPaintService* service = instance.presentation != nullptr ? instance.presentation->PaintService() : nullptr;
  if (service != nullptr && object.kind == ObjectKind::Column && object.part != nullptr) {
    auto& part = object.KindPart<RPColumnPart>();
    if (rpHasEditStyle(part.editStyle, edit_options::kRichEdit) && !rpShowsNames(instance)) {
      return rpColumnRichTextMeasure(instance, object, row);
    }
  }
  MeasuredText measured;
  if (service == nullptr || !TextOf(instance, object, row, measured)) return -1;
  auto dc = MeasureContext(instance, *service, measured);
  // A cell with nothing to show but blanks takes no height.
  if (rpIsBlankText(measured.text)) return 0;
  // The width that the painter lays the text out in (an auto-sized text keeps its whole height).
  std::int32_t width = std::max(rpGeometryValue(instance, object, GobGeometry::Width), 1);
  // The frame's padding narrows the width before lines are broken. For example, a width of 100
  // with 3 pixels of padding on both sides leaves 94 for the text.
  const platform::Rect padding = rpFramedTextPadding(*service, measured.frame, {0, 0, width, 0}, 0);
  width -= padding.left + padding.right;
  platform::Rect rect{0, 0, width, 0};
  const platform::TextMetrics metrics = dc->GetTextMetrics();
  // The line height given here includes external leading only if the text is drawn with it, so
  // that the correction compares like with like.
  const double correction = rpPreviewPitchCorrection(
      instance, object, metrics.height + ((measured.flags & dt::kExternalLeading) != 0 ? metrics.externalLeading : 0));
  // The lines break as they will be painted: where the screen breaks them, when printing asks for that.
  // In a zoomed preview that asks for it, the unzoomed font on the screen's context decides them; the context gets
  // back the font the painter selected.
  std::shared_ptr<const platform::Font> painted;
  // This selects another font on the reference context for the duration of the measuring call. The
  // font returned must be selected again afterwards, or later painting on that context would use
  // the unzoomed one.
  if (measured.font != nullptr) painted = service->SelectUnzoomedReferenceFont(*measured.font, *dc);
  // The rectangle starts with no height, so vertical centring and bottom alignment have nothing to
  // work against and are masked out; the calculated rectangle then gives the height.
  dc->DrawText(measured.text, rect, (measured.flags | dt::kCalcRect) & ~dt::kVCenter & ~dt::kBottom,
               rpLineBreakContext(instance), 8, correction);
  if (platform::DeviceContext* reference = painted != nullptr ? rpPreviewReferenceContext(instance) : nullptr)
    reference->SelectFont(painted);
  return std::max(rect.Height(), 0);
}

// Works in two phases on the object's gob: a call while printing stores the line height, and a
// later call in preview gets the difference from the zoomed height. The printing test must come
// before the line-break test, or the height would not be stored when screen line breaks are in
// use.
double rpPreviewPitchCorrection(RPInstance& instance, const RPObjectRecord& object, int lineHeight) {
  if (!object.flags.Has(ObjectFlag::HeightAutosize) || instance.presentation == nullptr) return 0.0;
  RPGob* gob = instance.presentation->FindObjectRecord(&object);
  if (gob == nullptr) return 0.0;
  if (instance.state.Has(State::Printing)) {
    gob->SetDesignExtent(lineHeight);
    return 0.0;
  }
  if (rpLineBreakContext(instance) != nullptr) return 0.0;
  return gob->GetZoomedExtentDelta(&instance, lineHeight);
}

// Rules out the cases that the width attribute answers, then measures the text on a single line.
// The result -1 means "use the attribute", whereas 0 is a real width for an empty text.
std::int32_t rpMeasureAutoWidth(RPInstance& instance, RPObjectRecord& object, std::int32_t row) {
  if (object.part == nullptr) return -1;
  const AttrRef* alignment = nullptr;
  switch (object.kind) {
    case ObjectKind::Column: {
      auto& part = object.KindPart<RPColumnPart>();
      if (part.HasStyle(EditStyle::CheckBox) || part.HasStyle(EditStyle::RadioButtons)) return -1;
      row += part.rowInDetail;
      // An index equal to RowCount() is already past the end: with 5 rows, index 5 gives -1.
      if (instance.table == nullptr || instance.table->primary == nullptr || row >= instance.table->primary->RowCount())
        return -1;
      alignment = &part.alignment;
      break;
    }
    case ObjectKind::Compute:
      alignment = &object.KindPart<RPComputePart>().alignment;
      break;
    case ObjectKind::Text:
      alignment = &object.KindPart<RPTextPart>().alignment;
      break;
    default:
      return -1;
  }
  RPPaintService* service = instance.presentation != nullptr ? instance.presentation->PaintService() : nullptr;
  if (service == nullptr) return -1;
  const std::int32_t saved = instance.evaluationRow;
  // The alignment and the text may be expressions, so the evaluation row is set before either is
  // read. It is put back before the result is tested, which keeps the early return from leaving it
  // changed.
  instance.evaluationRow = std::max(row, 0);
  MeasuredText measured;
  const bool left = rpNumber(instance, *alignment) == 0;
  const bool text = left && TextOf(instance, object, row, measured);
  instance.evaluationRow = saved;
  if (!text) return -1;
  auto dc = MeasureContext(instance, *service, measured);
  platform::Rect rect{0, 0, 0, 0};
  // The painter's flags are left aside here: the text is forced to one line, and an ampersand is
  // measured as a character and not taken as a prefix.
  dc->DrawText(measured.text, rect, dt::kCalcRect | dt::kSingleLine | dt::kNoPrefix, rpLineBreakContext(instance));
  return std::max(rect.Width(), 0);
}

// Each hook is filled only while it is empty, so repeated calls do no harm and a measure set
// earlier stays in place.
void rpInstallAutoHeightMeasure() {
  if (!rpAutoWidthMeasure()) rpSetAutoWidthMeasure(rpMeasureAutoWidth);
  if (!rpAutoHeightMeasure()) rpSetAutoHeightMeasure(rpMeasureAutoHeight);
}

}  // namespace rp
