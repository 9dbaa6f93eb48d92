// The XHTML renderer's display-only text cell and the frames of the label presentation. Labels and values are
// plain text: the accelerator marks of a label are dropped and its "&nbsp;" is a hard blank; the serialiser escapes.

#include <fmt/format.h>

#include "engine/control/engine_startup.h"
#include "engine/core/label_settings.h"
#include "engine/core/units.h"
#include "engine/data/view_metrics.h"
#include "engine/expr/attr_eval.h"
#include "engine/expr/opcode.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/web/html/objects/writer_rules.h"
#include "engine/web/html/xhtml10_writer.h"
#include "engine/web/html_label_text.h"
#include "engine/web/html_object_parts.h"
#include "engine/web/web_gen_args.h"
#include "engine/web/xhtml_renderer.h"

namespace rp {
namespace {

using namespace edit_options;

// Decides whether a grid header tells the sort section "number" or "text". A type outside this
// list sorts as text.
bool IsNumberType(ColumnType type) {
  return type == ColumnType::Number || type == ColumnType::Decimal || type == ColumnType::Real ||
         type == ColumnType::Long || type == ColumnType::ULong;
}

}  // namespace

// Answers 0 with nothing written when there is no object or writer, else 1. The cell may be null.
// When it is given it is also changed here: the cursor, overflow, word break and height settings
// stay in the caller's style afterwards. The shared templateArgs_ are refilled on the way.
int RPXHTMLRenderer::WriteTextCell(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text,
                                   const RPHtmlLink* link, RPAttrValue* valueIsHtml, RPAttrValue* appendedHtml,
                                   bool label, bool fixedBand) {
  if (object == nullptr || Writer() == nullptr) return 0;
  const RPXHTMLGenArgs& a = *genArgs_;
  RPXHTML10& writer = *Writer();
  const std::u16string id = GetObjectId(object, cell, -1);
  std::u16string events, appended;
  // With a data island, a cell that has text gets neither events nor appended HTML; an empty one
  // still gets both.
  if (a.generateJavaScript && !(a.dataIsland && !text.empty())) {
    rpInitObjectInfo(templateArgs_, currentRow_, -1, object->name, 0);
    GetObjectBandKind(object, templateArgs_.numbers[1], templateArgs_.numbers[2]);
    // A grid page's header text sorts the column below it.
    RPObjectRecord* sorted = nullptr;
    const bool gridLike = instance_->presentationStyle == PresentationStyle::Grid ||
                          instance_->presentationStyle == PresentationStyle::Crosstab;
    // The column under a header is found by position alone: the first column, compute or text
    // object of the detail band whose evaluated left edge equals the cell's exactly, both in
    // thousandths. An object without an x attribute is passed over.
    if (a.xmlWeb && gridLike && fixedBand && cell != nullptr && instance_->detail != nullptr) {
      for (const auto& other : instance_->detail->objects) {
        if (other->kind != ObjectKind::Column && other->kind != ObjectKind::Compute &&
            other->kind != ObjectKind::Text) {
          continue;
        }
        RPAttrValue* x = rpWebObjectParts(*other).x;
        if (x != nullptr && rpEvalNumAttrThousandths(*instance_, x) == cell->x) {
          sorted = other.get();
          break;
        }
      }
    }
    std::u16string sortName;
    if (sorted != nullptr) {
      bool number = false;
      if (sorted->kind == ObjectKind::Column) {
        const RPTableRecord* table = instance_->table.get();
        const int c = sorted->KindPart<RPColumnPart>().column;
        // Column numbers start at 1 here, so 0 or a number outside the table falls back to "text".
        number = table != nullptr && c >= 1 && c < table->ColumnCount() &&
                 IsNumberType(table->columns[static_cast<std::size_t>(c)].type);
      } else if (sorted->kind == ObjectKind::Compute) {
        const auto& part = sorted->KindPart<RPComputePart>();
        // A compute counts as a number by the top opcode of its expression, without evaluating it.
        number = part.expression != nullptr && part.expression->expression != nullptr &&
                 part.expression->expression->opcode == op::kHolderNumber;
      }
      templateArgs_.text = number ? u"number" : u"text";
      sortName = a.controlName + u"_" + sorted->name;
      templateArgs_.action = sortName;
      events = SectionText(u"TextEventsSort");
      // The cell cannot be null at this point, because the search that sets sorted runs just when
      // there is one.
      cell->cursorKind = a.isInternetExplorer ? 5 : 10;
    } else {
      events = SectionText(u"TextEvents");
    }
    if (TreeMarker(*object)) events += u" __kfband=\"detail\"";
    appended = EvaluateText(appendedHtml);
  }
  if (cell != nullptr && EngineSettings().clipText && !object->flags.Has(ObjectFlag::SizeToDisplay) &&
      (object->kind == ObjectKind::Column || object->kind == ObjectKind::Compute || object->kind == ObjectKind::Text)) {
    cell->overflowKind = 2;
    std::int32_t h = cell->height;
    // A height of -1 means that the style carries none yet, so the object's own height attribute
    // is evaluated, or 0 is taken where it has none.
    if (h == -1) {
      RPAttrValue* height = rpWebObjectParts(*object).height;
      h = height != nullptr ? rpEvalNumAttrThousandths(*instance_, height) : 0;
    }
    // Whole-number division tells whether more than one line fits. A height of 300 over a font
    // height of 160 gives 1 and sets the break kind; 320 over 160 gives 2 and leaves it. Testing
    // the font height first keeps a zero out of the division.
    if (cell->fontHeight <= 0 || h / cell->fontHeight <= 1) cell->wordBreakKind = 1;
    // Just the evaluated height is stored and grown for the border; a height that the caller set
    // stays as it is.
    if (cell->height == -1) {
      cell->height = h;
      GrowForBorder(*cell, 2);
    }
  }
  // A label's text is made plain; any other text is written as it is, without a copy.
  std::u16string plain;
  if (label) plain = rpLabelToPlainText(text);
  const std::u16string& content = label ? plain : text;
  // Read after the clipping step, which may have put an evaluated height in place of -1. A cell of
  // zero height still gets its div, but no text.
  const bool shown = cell == nullptr || cell->height != 0;
  // A cell that can hold nothing but its text is written whole.
  if ((link == nullptr || link->link == nullptr) && valueIsHtml == nullptr) {
    writer.WriteTextDiv(id, events, cell, appended, shown ? RPOptText(content) : RPOptText());
    return 1;
  }
  writer.BeginDiv(id, events, cell, appended, {});
  bool anchor = false;
  if (link != nullptr && link->link != nullptr) {
    std::u16string url = EvaluateText(link->link.get());
    // A link that evaluates to an empty address gets no anchor, and the text is written directly
    // in the div.
    if (!url.empty()) {
      if (!link->pairs.empty()) {
        // The flag tells WriteLinkArguments whether the question mark is new. "page.htm" becomes
        // "page.htm?" with true, while "page.htm?a=1" stays as it is with false.
        const bool added = url.find(u'?') == std::u16string::npos;
        if (added) url.push_back(u'?');
        WriteLinkArguments(url, *link, added);
      }
      const std::u16string target = EvaluateText(link->target.get());
      // The presence of the target attribute decides whether a target is passed, not its value, so
      // one that evaluates to empty is still handed over.
      writer.BeginAnchor(id, url, link->target != nullptr ? RPOptText(target) : RPOptText(), {}, {});
      anchor = true;
    }
  }
  if (shown) {
    if (valueIsHtml != nullptr && rpEvalNumAttr(*instance_, valueIsHtml) != 0) {
      writer.WriteHtmlValue(content, a.xmlWeb);
    } else {
      writer.WriteText(content);
    }
  }
  if (anchor) writer.EndAnchor();
  writer.EndDiv();
  return 1;
}

// The width answers the right edge of the rightmost frame, in thousandths of an inch. It is
// cleared first, so each early return leaves 0.
void RPXHTMLRenderer::WriteLabelFrames(std::int32_t& width) {
  width = 0;
  if (Writer() == nullptr || instance_ == nullptr || instance_->label == nullptr) return;
  const RPLabelSettings& labels = *instance_->label;
  // The label layout is in the definition's units.
  const std::int32_t w = rpUnitsToThousandthsInchX(*instance_, labels.width);
  const std::int32_t h = rpUnitsToThousandthsInchY(*instance_, labels.height);
  const std::int32_t gx = rpUnitsToThousandthsInchX(*instance_, labels.columnSpacing);
  const std::int32_t gy = rpUnitsToThousandthsInchY(*instance_, labels.rowSpacing);
  // At least 1, since the loop divides by it.
  const std::int32_t across = labels.columns > 0 ? labels.columns : 1;
  const std::int32_t frames = rpRowsAcross(instance_);
  if (frames < 1) return;
  RPCellStyle frame;
  rpInitCellStyle(frame);
  const std::uint32_t u = frame.uniqueNumber;
  frame.width = w;
  // A gap of at least one pixel lets the frame grow by a pixel. The step between frames still
  // comes from w and gx, so the positions do not shift.
  if (rpUnitsToPixelsX(*instance_, labels.columnSpacing) >= 1) frame.width += OnePixel();
  frame.height = h;
  frame.borderWidth = 1;
  frame.borderKind = 2;
  frame.transparentBackground = true;
  frame.textColour = 0;
  frame.fontText = u"8pt \"MS Sans Serif\", sans-serif";
  for (std::int32_t i = 0; i < frames; ++i) {
    // Frames fill a row from left to right before the next one starts. With 3 across, frame 4 has
    // remainder 1 and quotient 1, so it stands second in the second row.
    frame.x = (i % across) * (w + gx);
    frame.y = (i / across) * (h + gy);
    // The frames share the style's unique number and differ by index: number 42 and index 11 give
    // "2ab". Hex digits are ASCII, so they can be widened one by one.
    const std::string hex = fmt::format("{:x}{:x}", u, static_cast<unsigned>(i));
    const std::u16string cssClass = genArgs_->objectName + u"_label" + std::u16string(hex.begin(), hex.end());
    Writer()->BeginDiv(cssClass, {}, &frame, {}, {});
    Writer()->EndDiv();
    width = std::max(width, frame.x + frame.width);
  }
}

}  // namespace rp
