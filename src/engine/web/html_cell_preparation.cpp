// The preparation of an object's cell for the current row: position and size in output units, colours, border
// kind with the thin-border corrections, font, tab index, and the text the cell shows. In a detail band that sizes
// itself, columns and computed fields raise the band's running height to the bottom of their measured text.

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "engine/control/richtext/rich_text_edit.h"
#include "engine/core/band_record.h"
#include "engine/core/flag_word.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/data/view_metrics.h"
#include "engine/expr/attr_eval.h"
#include "engine/expr/compile_expression.h"
#include "engine/expr/opcode.h"
#include "engine/gobs/bitmap_gob.h"
#include "engine/gobs/button_gob.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/edit_style_options.h"
#include "engine/gobs/graph_gob.h"
#include "engine/gobs/group_box_gob.h"
#include "engine/gobs/line_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/shape_gob.h"
#include "engine/gobs/text_gob.h"
#include "engine/paint/objects/column_painter.h"
#include "engine/paint/objects/graph_painter.h"
#include "engine/paint/stored_colour.h"
#include "engine/web/html/html32_writer.h"
#include "engine/web/html_label_text.h"
#include "engine/web/html_object_parts.h"
#include "engine/web/html_renderer.h"
#include "engine/web/web_gen_args.h"

namespace rp {
namespace {

using namespace edit_options;

}  // namespace

// The result is in screen pixels, so callers convert it before adding it to a cell in output
// units. Every kind outside 1 to 10, such as the -1 and 0 that stand for no border, gives 0.
int RPHTMLRenderer::GetBorderThickness(const RPCellStyle& cell) {
  switch (cell.borderKind) {
    case 1:
    case 3:
      return 3;
    case 2:
    case 4:
    case 7:
    case 8:
    case 9:
    case 10:
      return 1;
    case 5:
    case 6:
      return 2;
    default:
      return 0;
  }
}

void RPHTMLRenderer::SetBorderFlags(RPCellStyle& cell) {
  if (ThinBorder()) rpSetThinBorderWidth(cell, genArgs_->isInternetExplorer);
}

// Shifts a cell left and up to make room for its thin border; sides 1 moves x, 2 moves y and 3
// both. It works together with GrowForBorder: for kind 5 in Internet Explorer the cell moves by 2
// pixels and can then grow by 4, so its far edges end 2 pixels further out. Pages without free
// layout or thin borders are left alone.
void RPHTMLRenderer::MoveForBorder(RPCellStyle& cell, int sides) {
  if (!genArgs_->freeLayout || !ThinBorder() || cell.borderKind < 1 || cell.borderKind > 10) return;
  std::int32_t pixels = 0;
  if (genArgs_->isInternetExplorer) {
    switch (cell.borderKind) {
      case 1:
      case 3:
      case 4:
        return;
      case 5:
        pixels = GetBorderThickness(cell);
        break;
      default:
        pixels = 1;
        break;
    }
  } else {
    // Other browsers have a single distance for every kind but 4, and GrowForBorder does nothing
    // for them, so here the cell moves without changing its size.
    if (cell.borderKind == 4) return;
    pixels = 2;
  }
  const std::int32_t by = PixelsToOutputY(pixels);
  auto move = [by](std::int32_t& at) {
    // A position of -1 is left as it is and must not be shifted. Anything else stops at the page
    // or band edge: with a shift of 2, a cell at 5 goes to 3 and a cell at 1 goes to 0.
    if (at == -1) return;
    at = std::max(at - by, 0);
  };
  if (sides == 1 || sides == 3) move(cell.x);
  if (sides == 2 || sides == 3) move(cell.y);
}

// Takes the same sides as MoveForBorder, but applies only to Internet Explorer pages that are not
// standard compliant. A width or height of -1 is kept, because adding to it would turn it into a
// small real size.
void RPHTMLRenderer::GrowForBorder(RPCellStyle& cell, int sides) {
  if (!genArgs_->freeLayout || !ThinBorder() || !genArgs_->isInternetExplorer || genArgs_->standardCompliant ||
      cell.borderKind < 1 || cell.borderKind > 10) {
    return;
  }
  std::int32_t pixels = 0;
  bool widthToo = true;
  switch (cell.borderKind) {
    case 1:
    case 3:
      pixels = 6;
      break;
    case 4:
      // Kind 4 is the one border that changes the height alone: it grows by 1 pixel, and
      // MoveForBorder does not move it in any browser.
      pixels = 1;
      widthToo = false;
      break;
    case 5:
      pixels = 2 * GetBorderThickness(cell);
      break;
    default:
      pixels = 3;
      break;
  }
  const std::int32_t by = PixelsToOutputY(pixels);
  if (widthToo && (sides == 1 || sides == 3) && cell.width != -1) cell.width += by;
  if ((sides == 2 || sides == 3) && cell.height != -1) cell.height += by;
}

// The thin-border corrections of a cell with a border.
void RPHTMLRenderer::ThinBorderCorrections(RPCellStyle& cell) {
  if (!ThinBorder() || cell.borderKind == -1 || cell.borderKind == 0) return;
  SetBorderFlags(cell);
  MoveForBorder(cell, 3);
  GrowForBorder(cell, 3);
}

// Fills the cell and its text by the object's kind. The text is cleared before anything else, so
// an object without a part, or of a kind not handled here, gives an empty text and a cell as the
// caller left it. Columns and computed fields have their own methods; the row offset matters to
// columns only.
void RPHTMLRenderer::PrepareCell(RPObjectRecord* object, RPCellStyle& cell, std::u16string& text,
                                 std::int32_t rowOffset, std::uint32_t colourBeneath, std::int32_t* extent) {
  text.clear();
  if (object == nullptr || object->part == nullptr) return;
  const RPWebObjectParts& parts = ObjectParts(*object);
  auto geometry = [&] {
    cell.x = EvaluateNumber(parts.x);
    cell.y = EvaluateNumber(parts.y);
    cell.width = EvaluateNumber(parts.width);
    cell.height = EvaluateNumber(parts.height);
  };
  auto borderKind = [&] { cell.borderKind = static_cast<std::int16_t>(EvaluateNumber(parts.border)); };
  // Netscape sizes pictures in screen pixels: their width and height are evaluated at the device's resolution.
  auto pictureGeometry = [&] {
    // The first evaluation gives x and y in output units, and they stay so; only the size is
    // evaluated again. The resolution switch has to be undone before returning, or every later
    // holder would be evaluated at the device's resolution.
    geometry();
    if (!genArgs_->isNetscape) return;
    Writer().RestoreDeviceResolution();
    cell.width = EvaluateNumber(parts.width);
    cell.height = EvaluateNumber(parts.height);
    Writer().ApplyOutputResolution();
  };
  auto clearBorderColour = [&] {
    if (cell.borderKind == 2 || cell.borderKind == 3 || cell.borderKind == 4) cell.borderColour = 0;
  };
  switch (object->kind) {
    case ObjectKind::Bitmap: {
      text = EvaluateText(object->KindPart<RPBitmapPart>().filename.get());
      pictureGeometry();
      cell.backgroundColour = -1;
      cell.borderWidth = 1;
      borderKind();
      // The replaced kinds decide the test below. A kind 1 has become 2 and keeps its width of 1;
      // a kind 3 has become 6, so on a thin-border page it gets width 2, is moved and loses one
      // pixel of height.
      if (cell.borderKind == 1) cell.borderKind = 2;
      if (cell.borderKind == 3) cell.borderKind = 6;
      if (ThinBorder() && cell.borderKind != -1 && cell.borderKind != 0 && cell.borderKind != 2 &&
          cell.borderKind != 4) {
        cell.borderWidth = 2;
        MoveForBorder(cell, 3);
        cell.height -= onePixel_;
      }
      break;
    }
    case ObjectKind::Column:
      PrepareColumnCell(object, cell, text, rowOffset, colourBeneath, extent);
      break;
    case ObjectKind::Compute:
      PrepareComputeCell(object, cell, text, colourBeneath);
      break;
    case ObjectKind::Ellipse:
    case ObjectKind::RoundRectangle:
      geometry();
      break;
    case ObjectKind::Line: {
      auto& line = object->KindPart<RPLinePart>();
      const std::int32_t x1 = EvaluateNumber(line.x1.get()), x2 = EvaluateNumber(line.x2.get());
      const std::int32_t y1 = EvaluateNumber(line.y1.get()), y2 = EvaluateNumber(line.y2.get());
      // The end points may come in either order: x1 = 50 and x2 = 10 give x = 10 and a width of
      // 40.
      cell.x = std::min(x1, x2);
      cell.y = std::min(y1, y2);
      cell.width = std::abs(x2 - x1);
      cell.height = std::abs(y2 - y1);
      cell.textColour = static_cast<std::int32_t>(rpResolveColour(EvaluateNumber(line.pen.colour.get())));
      // The rule is drawn in its pen colour: its colour is written without a font, and it fills the rule without a
      // border of its own.
      cell.alwaysWriteTextColour = true;
      cell.backgroundColour = cell.textColour;
      cell.borderKind = 0;
      // A slanted line cannot be shown as a rule, so it is reduced to a flat one over its width.
      // For a straight line with pen style 0 the missing extent becomes the pen width, at least 1:
      // from (10, 5) to (10, 45) with a pen of 3 the cell is 3 wide and 40 high.
      if (cell.width != 0 && cell.height != 0) {
        cell.height = 0;
      } else if (EvaluateNumber(line.pen.style.get()) == 0) {
        const std::int32_t penWidth = std::max(EvaluateNumber(line.pen.width.get()), 1);
        if (cell.width == 0) cell.width = penWidth;
        if (cell.height == 0) cell.height = penWidth;
      } else {
        cell.height = 0;
      }
      break;
    }
    case ObjectKind::Rectangle: {
      auto& shape = object->KindPart<RPShapePart>();
      text = u"DUMMY";
      geometry();
      cell.textColour = static_cast<std::int32_t>(rpResolveColour(EvaluateNumber(shape.pen.colour.get())));
      std::uint32_t background = rpResolveColour(EvaluateNumber(shape.brush.colour.get()));
      if (EvaluateNumber(shape.brush.hatch.get()) == 7) cell.transparentBackground = true;
      if (background == 0) background = 1;  // 0 would read as no colour
      // The field is signed and 0xFFFFFFFF would be stored as -1, the value a bitmap's cell uses
      // for its background, so that one colour is stored as -2.
      cell.backgroundColour = background > 0xFFFFFFFEu ? -2 : static_cast<std::int32_t>(background);
      const std::int32_t penStyle = EvaluateNumber(shape.pen.style.get());
      std::int32_t width = 0;
      // Only pen style 0 takes over the pen's width. Styles 1 to 4 get the same border kind with
      // width 1, and any other style has no border, though the width is still set to 1.
      if (penStyle == 0) {
        cell.borderKind = 2;
        width = EvaluateNumber(shape.pen.width.get());
      } else if (penStyle >= 1 && penStyle <= 4) {
        cell.borderKind = 2;
      } else {
        cell.borderKind = 0;
      }
      cell.borderWidth = width >= 1 ? width : 1;
      break;
    }
    case ObjectKind::Text: {
      auto& part = object->KindPart<RPTextPart>();
      const std::u16string value = EvaluateText(part.text.get());
      if (genArgs_->isNetscape && genArgs_->freeLayout) {
        // The label's accelerator marks go first: the result is markup.
        const std::u16string label = rpLabelToPlainText(value);
        rpSpacesToNbsp(scratchText_, label, label.size(), TextLimit());
      } else {
        SetScratchText(value);
      }
      // The scratch buffer is shared with the computed fields and refilled for the next cell, so
      // the text is taken out of it here.
      text = scratchText_;
      geometry();
      borderKind();
      // The corrections read the border kind and change the position and size, so both must have
      // been evaluated before. Evaluating the geometry again afterwards would undo them.
      ThinBorderCorrections(cell);
      SetCellFont(cell, parts.font, parts.background, parts.alignment,
                  static_cast<std::uint32_t>(EvaluateNumber(parts.colour)), colourBeneath);
      clearBorderColour();
      break;
    }
    case ObjectKind::Graph:
      // When graphs are not rendered the cell is not touched at all, not even its position.
      if (genArgs_->renderGraph) {
        pictureGeometry();
        borderKind();
        // A graph that fills the display stands where the window shows it, as large as the window, and without
        // the border that the window does not draw around it either.
        if (const std::optional<platform::Size> display = rpGraphDisplaySize(*instance_, *object)) {
          cell.x = 0;
          cell.y = 0;
          // The display size comes in pixels. Netscape keeps it so, in line with the picture sizes
          // above; for other browsers it is converted to output units. The border kind of 0 set
          // below also makes the thin-border corrections return at once.
          cell.width = genArgs_->isNetscape ? display->cx : PixelsToOutputX(display->cx);
          cell.height = genArgs_->isNetscape ? display->cy : PixelsToOutputY(display->cy);
          cell.borderKind = 0;
        }
        ThinBorderCorrections(cell);
      }
      break;
    case ObjectKind::Button: {
      auto& button = object->KindPart<RPButtonPart>();
      text = EvaluateText(button.text.get());
      geometry();
      SetCellFont(cell, parts.font, parts.background, parts.alignment,
                  static_cast<std::uint32_t>(EvaluateNumber(parts.colour)), colourBeneath);
      // A button counts its alignments differently from the other objects: 1 becomes 0, 2 becomes
      // 1, and both 0 and 3 become 2. SetCellFont writes the field, so the change has to follow
      // it.
      cell.alignment = cell.alignment == 1 ? 0 : cell.alignment == 2 ? 1 : 2;
      break;
    }
    case ObjectKind::GroupBox: {
      auto& box = object->KindPart<RPGroupBoxPart>();
      text = EvaluateText(box.text.get());
      geometry();
      SetCellFont(cell, parts.font, parts.background, nullptr, static_cast<std::uint32_t>(EvaluateNumber(parts.colour)),
                  colourBeneath);
      cell.borderWidth = 1;
      borderKind();
      // The kinds are replaced before the move and the growth, which therefore use the distances
      // of the new ones: a kind 5 box becomes 10 and in Internet Explorer moves by 1 pixel and
      // grows by 3, not by 2 and 4.
      if (cell.borderKind == 5) cell.borderKind = 10;
      if (cell.borderKind == 6) cell.borderKind = 9;
      // Every kind but 2 gets width 2, including a box without a border. The two calls check the
      // page and the kind themselves, so they need no test here.
      if (cell.borderKind != 2) {
        cell.borderWidth = 2;
        MoveForBorder(cell, 3);
        GrowForBorder(cell, 3);
      }
      break;
    }
    default:
      break;
  }
}

std::size_t RPHTMLRenderer::TextLimit() const {
  return 0;  // the texts of this engine have no fixed limit
}

// Gives a computed field's uncompiled expression one more chance, just before PrepareComputeCell
// evaluates it. Whatever goes wrong, the field keeps the holder it had.
void RPHTMLRenderer::CompileHostExpression(RPObjectRecord& object) {
  auto& part = object.KindPart<RPComputePart>();
  // An expression that did not compile stands for the host's functions; a host that serves the page may have them
  // now. It is compiled once for any kind; a text that still does not compile keeps its holder.
  if (part.expression == nullptr || part.expression->opcode != op::kHolderUntyped) return;
  if (presentation_ == nullptr || !presentation_->HasResourceCallback() || instance_->events.callback == nullptr ||
      instance_->keepHostExpressions != 0 || instance_->exprContext == nullptr) {
    return;
  }
  // The object is marked only after the conditions above hold, so one met before the host's
  // callback is in place can still be tried later. Once marked it is not compiled again, or a
  // failing text would be compiled on every row.
  if (!hostExpressionsTried_.insert(&object).second) return;
  instance_->exprContext->currentText = part.expression->source;
  AttrRef compiled = rpCompileExpression(*instance_->exprContext, op::kAnyKind, false);
  if (compiled == nullptr) return;
  // The new expression must be in place before the type is stamped, since the stamp is given only
  // the object.
  part.expression = std::move(compiled);
  rpStampComputeType(object);
}

// Gets the text first, because evaluating it may also yield a colour, then the place and border,
// and the font last. When names are shown the source text stands in for the value and nothing is
// compiled or evaluated.
void RPHTMLRenderer::PrepareComputeCell(RPObjectRecord* object, RPCellStyle& cell, std::u16string& text,
                                        std::uint32_t colourBeneath) {
  auto& part = object->KindPart<RPComputePart>();
  const RPWebObjectParts& parts = ObjectParts(*object);
  int colour = 0;
  if (instance_->state.Has(State::ShowNames)) {
    text = part.expression != nullptr ? part.expression->source : std::u16string();
  } else {
    CompileHostExpression(*object);
    const std::u16string value = rpEvalToDisplayText(*instance_, part.format.get(), part.expression.get(), &colour);
    if (genArgs_->isNetscape && genArgs_->freeLayout) {
      rpSpacesToNbsp(scratchText_, value, value.size(), TextLimit());
    } else {
      SetScratchText(value);
    }
    text = scratchText_;
  }
  cell.x = EvaluateNumber(parts.x);
  cell.y = EvaluateNumber(parts.y);
  cell.width = EvaluateNumber(parts.width);
  cell.borderKind = static_cast<std::int16_t>(EvaluateNumber(parts.border));
  // The height is set only where text is clipped and the field does not size itself. Otherwise the
  // cell keeps the caller's height, and a -1 there passes through the border corrections
  // unchanged.
  if (ClipText() && !object->flags.Has(ObjectFlag::HeightAutosize)) cell.height = EvaluateNumber(parts.height);
  ThinBorderCorrections(cell);
  if (clientDefinitions_.contains(object)) cell.tabStop = TabStop::ClientDefined;
  // A colour above 0 that came with the value wins over the field's own colour holder; 0 means
  // that the value brought none.
  const std::uint32_t textColour =
      colour > 0 ? static_cast<std::uint32_t>(colour) : static_cast<std::uint32_t>(EvaluateNumber(parts.colour));
  // The font must be set before RaiseBandHeight, which measures the text with this cell.
  SetCellFont(cell, parts.font, parts.background, parts.alignment, textColour, colourBeneath);
  if (cell.borderKind == 2 || cell.borderKind == 3 || cell.borderKind == 4) cell.borderColour = 0;
  // On these pages the text already holds markup for its spaces, so measuring it would not give
  // the height of what is shown.
  if (genArgs_->isNetscape && genArgs_->freeLayout) return;
  RaiseBandHeight(object, cell, text, false);
}

// In a detail band that sizes itself: the bottom of the cell's wrapped text raises the band's running height.
void RPHTMLRenderer::RaiseBandHeight(RPObjectRecord* object, const RPCellStyle& cell, std::u16string_view text,
                                     bool multiLine, bool richText) {
  // Both the band and the object must size themselves, and the band must be the instance's detail
  // band; for any other object the running height stays as it is.
  const RPBandRecord* band = object->band;
  if (band == nullptr || band != instance_->detail.get() || !band->heightAutosize ||
      !object->flags.Has(ObjectFlag::HeightAutosize)) {
    return;
  }
  std::int32_t width = 0, height = 0, lines = 0, lineHeight = 0;
  if (richText && object->kind == ObjectKind::Column && object->part != nullptr) {
    // Laid out at the cell's width for the resolution the page is measured at.
    const platform::DeviceContext* dc = MeasureContext();
    const int dpi = dc != nullptr ? dc->DpiY() : 96;
    height = PixelsToOutputY(rpRichTextEdit(*instance_)
                                 .MeasureCell(text, instance_->evaluationRow, object->KindPart<RPColumnPart>().column,
                                              OutputToPixelsY(cell.width), dpi, dpi));
  } else if (!MeasureWrappedText(cell, text, width, height, lines, lineHeight)) {
    return;
  }
  // The border's growth is added to a copy, so the caller's cell keeps its height. In pixel units,
  // a text measured 32 high at y = 20 with a kind 5 border in Internet Explorer reaches 20 + 32 +
  // 4 = 56. A negative y counts as 0.
  RPCellStyle scratch = cell;
  scratch.height = height;
  GrowForBorder(scratch, 2);
  std::int32_t bottom = (cell.y > 0 ? cell.y : 0) + scratch.height;
  if (multiLine) bottom = cell.y + PixelsToOutputY(band->height) + cell.height;
  // The height is only ever raised here, so the order in which the band's objects are prepared
  // does not matter.
  runningBandHeight = std::max(runningBandHeight, bottom);
}

// The place, border and colour of a column whose holders have no expressions: the same on every row, evaluated
// once for the page.
const RPHTMLRenderer::CellPlace& RPHTMLRenderer::CellPlaceOf(RPObjectRecord& object, const RPWebObjectParts& parts) {
  ObjectFacts& facts = FactsOf(object);
  CellPlace& place = facts.place;
  if (!facts.placeKnown) {
    // Set whatever the outcome, so the holders are examined once. One expression among the six is
    // enough to leave the place not constant; its numbers are then not filled in, and the caller
    // must check the constant flag before reading them.
    facts.placeKnown = true;
    const auto constant = [](const RPAttrValue* holder) { return holder == nullptr || holder->expression == nullptr; };
    place.constant = constant(parts.x) && constant(parts.y) && constant(parts.width) && constant(parts.height) &&
                     constant(parts.border) && constant(parts.colour);
    if (place.constant) {
      place.x = EvaluateNumber(parts.x);
      place.y = EvaluateNumber(parts.y);
      place.width = EvaluateNumber(parts.width);
      place.height = EvaluateNumber(parts.height);
      place.border = static_cast<std::int16_t>(EvaluateNumber(parts.border));
      place.colour = EvaluateNumber(parts.colour);
    }
  }
  return place;
}

// Where a column object stands in the tab sequence: the table's, or, before one was built, the detail band's
// columns by their tab order. The same for every row of the page: found once for each object.
const RPHTMLRenderer::TabPlace& RPHTMLRenderer::TabPlaceOf(RPObjectRecord* object, const RPTableRecord* table) {
  // The position counts in tens and the length counts the columns that take part: the third of
  // five has position 20 and length 5. The answer is kept with the object, so the table passed on
  // the first call decides it for all later ones.
  ObjectFacts& facts = FactsOf(*object);
  if (facts.tabKnown) return facts.tab;
  facts.tabKnown = true;
  std::vector<RPObjectRecord*> sorted;
  const std::vector<RPObjectRecord*>* sequence = &sorted;
  if (table != nullptr && !table->tabOrder.empty()) {
    sequence = &table->tabOrder;
  } else if (instance_->detail != nullptr) {
    for (const auto& record : instance_->detail->objects) sorted.push_back(record.get());
    // Objects without a column part sort as if outside the sequence. The sort is stable, so
    // columns with equal tab numbers keep their order in the band and the indexes come out the
    // same each time.
    std::stable_sort(sorted.begin(), sorted.end(), [](RPObjectRecord* l, RPObjectRecord* r) {
      RPColumnPart* a = rpWebColumnPart(l);
      RPColumnPart* b = rpWebColumnPart(r);
      return (a != nullptr ? a->tabSequence : kOutsideTabSequence) <
             (b != nullptr ? b->tabSequence : kOutsideTabSequence);
    });
  }
  TabPlace& place = facts.tab;
  for (RPObjectRecord* other : *sequence) {
    RPColumnPart* part = rpWebColumnPart(other);
    if (part == nullptr || part->tabSequence <= 0 || part->tabSequence == kOutsideTabSequence) continue;
    ++place.length;
    // The loop goes on after the object is found because the length needs the whole sequence; only
    // the position stops counting.
    if (place.found) continue;
    if (other == object) {
      place.found = true;
      continue;
    }
    place.position += 10;
  }
  return place;
}

// The value itself, also of a password: the writers show it as a password input or hide it.
std::uint32_t RPHTMLRenderer::ColumnDisplayText(RPColumnPart& column, std::int32_t row, std::u16string& text) {
  // The display text is made from the column itself, so the password bit has to be taken off the
  // column for the call. The old style is kept and must be back before anyone asks for the edit
  // style again.
  ScopedValue<std::uint32_t> keepStyle(column.editStyle);
  column.editStyle &= ~kEditPassword;
  return rpColumnDisplayTextInto(*instance_, column, row, text);
}

// Tells whether a detail column's cell can differ between rows only in its text and the colour
// that comes with it, the two things ColumnCellText supplies. One holder with an expression, or
// one feature that depends on the row, is enough for a no.
bool RPHTMLRenderer::ColumnCellIsFixed(RPObjectRecord& object) {
  if (object.kind != ObjectKind::Column || object.part == nullptr || object.band != instance_->detail.get()) {
    return false;
  }
  const RPHTMLGenArgs& a = *genArgs_;
  // Netscape's pages before version 6 give every element a layer of its own.
  if (a.freeLayout || a.inputForm || a.webControl || a.forceElementEvents || a.queryModeRendering || a.isNetscape) {
    return false;
  }
  // In both states PrepareColumnCell takes its text from elsewhere, the names or the stored items,
  // and not from the display text that ColumnCellText gives.
  if (instance_->state.Has(State::ShowNames) || instance_->state.Has(State::QueryMode)) return false;
  const RPColumnPart& column = object.KindPart<RPColumnPart>();
  // A column with a row offset inside the detail reads another row than the one asked for, and one
  // that sizes itself must raise the band's height for each row.
  if (column.rowInDetail != 0 || object.flags.Has(ObjectFlag::HeightAutosize) ||
      object.flags.Has(ObjectFlag::RightToLeft) || column.columnFlags.Has(ColumnFlag::BitmapName) ||
      column.HasStyle(EditStyle::RichEdit)) {
    return false;
  }
  const std::uint32_t word = rpWebEditStyle(*instance_, column);
  const std::uint32_t style = Style(word);
  // ColumnDisplayText gives a password's real value, so a password edit must not be treated as
  // plain text that merely changes from row to row.
  if (style == kRadioButtons || style == kCheckBox || (style == kEdit && (word & kEditPassword) != 0)) return false;
  const auto constant = [](const RPAttrValue* holder) { return holder == nullptr || holder->expression == nullptr; };
  const auto constantRef = [&](const AttrRef& holder) { return constant(holder.get()); };
  const RPWebObjectParts& parts = ObjectParts(object);
  if ((parts.link != nullptr && parts.link->link != nullptr) || !constant(parts.valueIsHtml) ||
      !constant(parts.appendedHtml) || !constant(parts.x) || !constant(parts.y) || !constant(parts.width) ||
      !constant(parts.height) || !constant(parts.border) || !constant(parts.alignment) || !constant(parts.colour) ||
      !constantRef(object.visible) || !constantRef(column.protect)) {
    return false;
  }
  if (const RPFontRecord* font = parts.font;
      font != nullptr && !(constantRef(font->face) && constantRef(font->family) && constantRef(font->height) &&
                           constantRef(font->pitch) && constantRef(font->italic) && constantRef(font->underline) &&
                           constantRef(font->strikethrough) && constantRef(font->weight))) {
    return false;
  }
  const RPGobBackground* background = parts.background;
  return background == nullptr || (constantRef(background->mode) && constantRef(background->colour));
}

// A row outside the primary buffer, or an instance without a table, gives false and leaves the
// text and colour untouched, so the caller must not read them then.
bool RPHTMLRenderer::ColumnCellText(RPObjectRecord& object, std::int32_t row, std::u16string& text,
                                    std::uint32_t& colour) {
  const RPTableRecord* table = instance_->table.get();
  if (table == nullptr || table->primary == nullptr || row < 0 || row >= table->primary->RowCount()) return false;
  // Expressions take their row from the instance, so it is set for this one evaluation and the
  // former row is kept to be put back.
  ScopedValue<std::int32_t> keepRow(instance_->evaluationRow);
  instance_->evaluationRow = row;
  colour = ColumnDisplayText(object.KindPart<RPColumnPart>(), row, text);
  return true;
}

void RPHTMLRenderer::PrepareColumnCell(RPObjectRecord* object, RPCellStyle& cell, std::u16string& text,
                                       std::int32_t rowOffset, std::uint32_t colourBeneath, std::int32_t* /*extent*/) {
  RPColumnPart& column = object->KindPart<RPColumnPart>();
  const RPWebObjectParts& parts = ObjectParts(*object);
  RPTableRecord* table = instance_->table.get();
  // On a label sheet each label's column carries its own offset: row offset 6 with a row in detail
  // of 2 shows row 8. Without a table the count is 0, and every row ends in the empty cell below.
  const std::int32_t row = rowOffset + column.rowInDetail;
  const std::int32_t count = table != nullptr && table->primary != nullptr ? table->primary->RowCount() : 0;
  if (row < 0 || row >= count) {
    // No row to show (the later labels of a sheet past the last row): an empty cell over what lies beneath.
    text.clear();
    cell.transparentBackground = true;
    return;
  }
  ScopedValue<std::int32_t> keepRow(instance_->evaluationRow);
  // Must come before any holder is evaluated below: the edit style, the place, the protection and
  // the colours may all depend on the row.
  instance_->evaluationRow = row;
  const std::uint32_t word = rpWebEditStyle(*instance_, column);
  const bool queryMode = instance_->state.Has(State::QueryMode);
  std::uint32_t colour = 0;
  if (instance_->state.Has(State::ShowNames)) {
    text = object->name;
    if (text.empty() && column.column >= 1 && column.column < table->ColumnCount()) {
      text = table->columns[static_cast<std::size_t>(column.column)].dbName;
    }
  } else if (queryMode) {
    // Query mode rendering reads the row after the current one. With 3 rows, row 2 asks for item
    // 3, which does not exist, and the text is empty.
    const std::int32_t itemRow = genArgs_->queryModeRendering ? row + 1 : row;
    text = itemRow < count ? rpColumnItemText(*instance_, column.column, itemRow).value_or(std::u16string())
                           : std::u16string();
  } else {
    colour = ColumnDisplayText(column, row, text);
  }
  if (queryMode && instance_->state2.Has(State2::QuerySort) && row == 0 && text.starts_with(u"(")) text.clear();

  const CellPlace& place = CellPlaceOf(*object, parts);
  if (place.constant) {
    cell.x = place.x;
    cell.y = place.y;
    cell.width = place.width;
    cell.height = place.height;
    cell.borderKind = place.border;
  } else {
    cell.x = EvaluateNumber(parts.x);
    cell.y = EvaluateNumber(parts.y);
    cell.width = EvaluateNumber(parts.width);
    cell.height = EvaluateNumber(parts.height);
    cell.borderKind = static_cast<std::int16_t>(EvaluateNumber(parts.border));
  }
  // The corrections change the cell and not the kept place, which stays uncorrected and can be
  // copied into the next row's cell.
  ThinBorderCorrections(cell);

  // The tab index: 32 bits, counted through the table's tab sequence; the cases without one are the cell's
  // tab-stop state, never a number.
  const bool olderBrowser = genArgs_->isNetscape ? genArgs_->browserVersion <= 4 : !genArgs_->javaScript40;
  // The display-only bit is not taken into account for the kDdrp style; such a column becomes
  // read-only through its protection or its tab sequence alone.
  const bool displayOnly = Style(word) != kDdrp && (word & kEditDisplayOnly) != 0;
  const bool protectedColumn = column.protect != nullptr && EvaluateNumber(column.protect.get()) != 0;
  if (displayOnly || protectedColumn || (column.tabSequence == kOutsideTabSequence && olderBrowser)) {
    cell.readOnly = true;
  }
  if (column.tabSequence == kOutsideTabSequence) {
    if (olderBrowser) cell.tabStop = TabStop::NotInSequence;
  } else {
    const TabPlace& place = TabPlaceOf(object, table);
    std::int64_t position = place.position;
    const std::int64_t length = place.length;
    const bool found = place.found;
    // A column that the sequence does not contain falls back on its own tab number, which is then
    // divided by ten like a counted position.
    if (!found) position = column.tabSequence;
    // The rows one detail block shows: a label sheet's labels, as the positioned page counts them.
    const std::int64_t perDetail = rpRowsAcross(instance_);
    // With one row across, 5 columns in the sequence and a base of 100, the third column of row 3
    // gets 3 * 5 + 20 / 10 + 100 = 117. The sum is made in 64 bits and clamped, so a very long
    // page ends at the largest index instead of wrapping to a negative one.
    const std::int64_t index = (row / perDetail) * length * perDetail + position / 10 + genArgs_->tabIndexBase;
    cell.tabOrder = static_cast<std::int32_t>(std::clamp<std::int64_t>(index, INT32_MIN, INT32_MAX));
    cell.tabStop = TabStop::Index;
  }

  const std::uint32_t textColour =
      colour != 0 ? colour : static_cast<std::uint32_t>(place.constant ? place.colour : EvaluateNumber(parts.colour));
  SetCellFont(cell, parts.font, parts.background, parts.alignment, textColour, colourBeneath);
  if (cell.borderKind == 2 || cell.borderKind == 3 || cell.borderKind == 4) cell.borderColour = 0;

  // CellLineHeight uses the look that the last SetCellFont call recorded, so it has to follow that
  // call for the same cell. Its result is at least 1, which the division below relies on.
  const std::int32_t lineHeight = CellLineHeight(cell);
  // A cell at least two lines high becomes multi-line: 50 high with lines of 16 gives 3 lines, or
  // 2 when the edit scrolls horizontally, which gives up one line. The height used already
  // includes the border's growth.
  if (cell.height >= 2 * lineHeight) {
    cell.multiLine = true;
    cell.lineCount = static_cast<std::int16_t>(cell.height / lineHeight - ((word & kEditAutoHScroll) != 0 ? 1 : 0));
  } else {
    cell.lineCount = 1;
  }
  // Query mode and shown names put plain text into a rich-text column, so it is then measured as
  // plain text.
  const bool richText = column.HasStyle(EditStyle::RichEdit) && !queryMode && !instance_->state.Has(State::ShowNames);
  RaiseBandHeight(object, cell, text, cell.multiLine, richText);
}

}  // namespace rp
