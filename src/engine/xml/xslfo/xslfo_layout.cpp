// The layout of an object for the XSL-FO document: its position, size, font, colours, alignment, border and
// display text for the current row, in thousandths of an inch, with the height that a wrapping text will need.

#include <fmt/format.h>

#include <algorithm>

#include "engine/control/richtext/rich_text_edit.h"
#include "engine/core/band_record.h"
#include "engine/core/instance.h"
#include "engine/core/units.h"
#include "engine/data/item_text.h"
#include "engine/data/table.h"
#include "engine/data/table_record.h"
#include "engine/expr/attr_eval.h"
#include "engine/expr/xslfo_page_marks.h"
#include "engine/files/xml/xml_utilities.h"
#include "engine/gobs/attribute_values.h"
#include "engine/gobs/bitmap_gob.h"
#include "engine/gobs/button_gob.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/group_box_gob.h"
#include "engine/gobs/line_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/shape_gob.h"
#include "engine/gobs/text_gob.h"
#include "engine/paint/objects/column_painter.h"
#include "engine/paint/stored_colour.h"
#include "engine/xml/xslfo/xslfo_renderer.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

// The white an object without a background colour is painted on.
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::int32_t kDefaultPoints = 9;

// The formatter's family for a face: its base fonts, or the wide font for text beyond code page 1252.
std::u16string_view FontFamily(std::u16string_view face, std::int32_t family, bool nonAnsi) {
  // Wide text wins over the face, so even a Courier or Symbol face becomes Cyberbit when its text
  // goes beyond the code page.
  if (nonAnsi) return u"Cyberbit";
  // Families 0 and 2 end here, so the face tests below are reached only by the other families.
  if (family == 0 || family == 2) return runtime::shEqualsKeyword(face, u"Wingdings") ? u"ZapfDingbats" : u"Helvetica";
  // A prefix is enough, so that Courier New maps to Courier as well.
  if (face.size() >= 7 && runtime::shEqualsKeyword(face.substr(0, 7), u"Courier")) return u"Courier";
  if (runtime::shEqualsKeyword(face, u"Lucida Console")) return u"Courier";
  if (runtime::shEqualsKeyword(face, u"Symbol")) return u"Symbol";
  if (runtime::shEqualsKeyword(face, u"Webdings")) return u"ZapfDingbats";
  return u"Times";
}

// The evaluators come in as callables because this free function is no member of the renderer. It
// fits a part with x, y, width and height; a line has two end points instead and is laid out by
// its own case.
template <class Part>
void Geometry(RPCellStyle& style, Part& part, const auto& x, const auto& y) {
  style.x = x(part.x.get());
  style.y = y(part.y.get());
  style.width = x(part.width.get());
  style.height = y(part.height.get());
}

}  // namespace

// Shortens scratchText_ in place to one code unit less than the table's display limit: a limit of
// 256 keeps 255 units, or 254 when the 255th is the first half of a surrogate pair. A limit of
// zero or less empties the text, and without a table there is no limit.
void RPXSLFORenderer::CutToDisplayTextLimit() {
  if (instance_->table == nullptr) return;
  const auto most = static_cast<std::size_t>(std::max(rpDisplayTextLimit(*instance_->table) - 1, 0));
  if (scratchText_.size() <= most) return;
  std::size_t keep = most;
  // A character of two code units is kept whole or not at all.
  if (keep > 0 && scratchText_[keep - 1] >= 0xD800 && scratchText_[keep - 1] < 0xDC00) --keep;
  scratchText_.resize(keep);
}

// Fills the style and returns the text by reference to scratchText_, which the next layout call
// overwrites, so a caller must use or copy it before then. A case sets only the style fields its
// kind has; the others keep what the record held before, which matters because one record can
// serve many objects.
const std::u16string& RPXSLFORenderer::LayoutObject(RPObjectRecord* object, RPCellStyle& style, std::int32_t row,
                                                    std::uint32_t bandColour) {
  // Cleared before the first exit, so that a null object or a kind without text answers an empty
  // string and not the text of the object before it.
  scratchText_.clear();
  if (object == nullptr || object->part == nullptr) return scratchText_;
  const auto x = [this](RPAttrValue* a) { return EvaluateX(a); };
  const auto y = [this](RPAttrValue* a) { return EvaluateY(a); };
  const auto text = [this](const AttrRef& a) {
    return a != nullptr ? std::u16string(rpEvalStrAttr(*instance_, a.get()).View()) : std::u16string();
  };
  switch (object->kind) {
    case ObjectKind::Bitmap: {
      auto& part = object->KindPart<RPBitmapPart>();
      scratchText_ = text(part.filename);
      // A path such as pics\a.bmp goes out as pics/a.bmp.
      std::replace(scratchText_.begin(), scratchText_.end(), u'\\', u'/');
      Geometry(style, part, x, y);
      break;
    }
    case ObjectKind::Ellipse:
    case ObjectKind::Rectangle:
    case ObjectKind::RoundRectangle:
      Geometry(style, object->KindPart<RPShapePart>(), x, y);
      break;
    case ObjectKind::Line: {
      auto& part = object->KindPart<RPLinePart>();
      const std::int32_t x1 = EvaluateX(part.x1.get()), y1 = EvaluateY(part.y1.get());
      style.x = x1;
      style.y = y1;
      // The size is the distance from the first point to the second and keeps its sign: x1 = 500
      // and x2 = 200 give a width of -300.
      style.width = EvaluateX(part.x2.get()) - x1;
      style.height = EvaluateY(part.y2.get()) - y1;
      break;
    }
    case ObjectKind::Text: {
      auto& part = object->KindPart<RPTextPart>();
      // The text has to be in place before ApplyFontAndColors is called, since the choice of the
      // font family looks at its characters.
      scratchText_ = text(part.text);
      Geometry(style, part, x, y);
      style.borderKind = static_cast<std::int16_t>(Evaluate(part.border.get()));
      ApplyFontAndColors(style, part.font.get(), &part.background, part.alignment.get(),
                         static_cast<std::uint32_t>(Evaluate(part.colour.get())), bandColour,
                         rpHasNonAnsiChars(scratchText_));
      break;
    }
    case ObjectKind::GroupBox: {
      auto& part = object->KindPart<RPGroupBoxPart>();
      scratchText_ = text(part.text);
      Geometry(style, part, x, y);
      // A group box has no alignment attribute; the null evaluates to 0.
      ApplyFontAndColors(style, part.font.get(), &part.background, nullptr,
                         static_cast<std::uint32_t>(Evaluate(part.colour.get())), bandColour,
                         rpHasNonAnsiChars(scratchText_));
      break;
    }
    case ObjectKind::Button: {
      auto& part = object->KindPart<RPButtonPart>();
      scratchText_ = text(part.text);
      Geometry(style, part, x, y);
      ApplyFontAndColors(style, part.font.get(), &part.background, part.hTextAlign.get(),
                         static_cast<std::uint32_t>(Evaluate(part.colour.get())), bandColour,
                         rpHasNonAnsiChars(scratchText_));
      // A button numbers its alignments differently from the other objects: 1 becomes 0, 2 becomes
      // 1, and 0 and 3 become 2. ApplyFontAndColors has already turned values outside 0 to 3 into
      // 0, so those end as 2 too.
      style.alignment = style.alignment == 1 ? 0 : style.alignment == 2 ? 1 : 2;
      break;
    }
    case ObjectKind::Compute:
      LayoutCompute(object, style, bandColour);
      break;
    case ObjectKind::Column:
      LayoutColumn(object, style, row, bandColour);
      break;
    default:
      break;
  }
  return scratchText_;
}

// The text comes first because evaluating it may also yield a colour, and because the font depends
// on its characters. The height estimate comes last, as it needs the width from Geometry and the
// character width from ApplyFontAndColors.
void RPXSLFORenderer::LayoutCompute(RPObjectRecord* object, RPCellStyle& style, std::uint32_t bandColour) {
  auto& part = object->KindPart<RPComputePart>();
  int colour = 0;
  if (ShowsDefinitions()) {
    scratchText_ = part.expression != nullptr ? part.expression->source : std::u16string();
  } else {
    scratchText_ = rpEvalToDisplayText(*instance_, part.format.get(), part.expression.get(), &colour);
  }
  CutToDisplayTextLimit();
  Geometry(
      style, part, [this](RPAttrValue* a) { return EvaluateX(a); }, [this](RPAttrValue* a) { return EvaluateY(a); });
  style.borderKind = static_cast<std::int16_t>(Evaluate(part.border.get()));
  // A colour above zero that came with the formatted text takes precedence over the object's
  // colour attribute; with none set, colour is still 0 and the attribute is evaluated.
  const std::uint32_t textColour =
      colour > 0 ? static_cast<std::uint32_t>(colour) : static_cast<std::uint32_t>(Evaluate(part.colour.get()));
  // The page functions' marks stand for digits, which every font has.
  std::u16string plain = scratchText_;
  // The marks are taken out of a copy only; scratchText_ keeps them for the caller. Left in, they
  // would be weighed by the test for wide text along with the real characters.
  std::erase_if(plain, [](char16_t c) { return c == kXslFoPageNumberMark[0] || c == kXslFoPageCountMark[0]; });
  ApplyFontAndColors(style, part.font.get(), &part.background, part.alignment.get(), textColour, bandColour,
                     rpHasNonAnsiChars(plain));
  if (DetailAutosizes()) EstimateWrappedHeight(scratchText_, style);
}

// Works like LayoutCompute, but for the table row that the column shows: evaluationRow points at
// that row while the text, colours, position and font are evaluated, and is put back at the end.
void RPXSLFORenderer::LayoutColumn(RPObjectRecord* object, RPCellStyle& style, std::int32_t row,
                                   std::uint32_t bandColour) {
  RPColumnPart& column = object->KindPart<RPColumnPart>();
  // With several rows across, rowInDetail is the column's offset within the line: a line starting
  // at row 6 shows row 8 in a column with offset 2.
  const std::int32_t r = row + column.rowInDetail;
  // The last line can be short. With 10 rows, three across, it starts at row 9, and the offsets 1
  // and 2 name rows 10 and 11, which do not exist; such a cell gets no text and its style stays
  // untouched. Leaving here is possible without a restore because evaluationRow has not been
  // changed yet.
  if (r < 0 || r >= rpTableRowCount(*instance_)) return;
  const std::int32_t savedRow = instance_->evaluationRow;
  instance_->evaluationRow = r;
  std::uint32_t colour = 0;
  if (ShowsDefinitions()) {
    scratchText_ = object->name;
    RPTableRecord* table = instance_->table.get();
    // A column without a name of its own shows the name from the table. The column number indexes
    // the table's list directly, and number 0 is never looked up.
    if (scratchText_.empty() && table != nullptr && column.column >= 1 && column.column < table->ColumnCount()) {
      scratchText_ = table->columns[static_cast<std::size_t>(column.column)].name;
    }
  } else if (instance_->state.Has(State::QueryMode)) {
    // Query mode shows the item's text without the display formatting of the branch below; a null
    // item becomes an empty text.
    scratchText_ = rpColumnItemText(*instance_, column.column, r).value_or(std::u16string());
  } else {
    // Formatted by its type, its code table or its edit mask; a password as a row of mask characters, as painted.
    colour = rpColumnDisplayTextInto(*instance_, column, r, scratchText_);
    // The document cannot carry rich text: a rich-text cell shows its readable text.
    if (column.HasStyle(EditStyle::RichEdit)) scratchText_ = rpRichValueAsPlainText(*instance_, scratchText_);
  }
  CutToDisplayTextLimit();
  // Only row 0 is concerned, and only while sorting is part of query mode: a text there that
  // starts with an opening parenthesis is not shown.
  if (instance_->state.Has(State::QueryMode) && instance_->state2.Has(State2::QuerySort) && r == 0 &&
      scratchText_.starts_with(u"(")) {
    scratchText_.clear();
  }
  // Zero means that the display text brought no colour. The attribute is evaluated while
  // evaluationRow is still r, so a colour expression follows the row shown.
  if (colour == 0) colour = static_cast<std::uint32_t>(Evaluate(column.colour.get()));
  Geometry(
      style, column, [this](RPAttrValue* a) { return EvaluateX(a); }, [this](RPAttrValue* a) { return EvaluateY(a); });
  style.borderKind = static_cast<std::int16_t>(Evaluate(column.border.get()));
  ApplyFontAndColors(style, column.font.get(), &column.background, column.alignment.get(), colour, bandColour,
                     rpHasNonAnsiChars(scratchText_));
  // Only a column less than two text lines high is stretched. With a font height of 125, a height
  // of 200 is estimated and one of 250 stays as defined.
  if (EvaluateY(column.height.get()) < 2 * style.fontHeight && DetailAutosizes()) {
    EstimateWrappedHeight(scratchText_, style);
  }
  instance_->evaluationRow = savedRow;
}

// Turns the font, alignment and colour attributes into plain style values. Without a font record
// the italic, underline, strikeout and weight fields keep their earlier values, while the size
// falls back to the default and the face to Helvetica, or to Cyberbit for wide text.
void RPXSLFORenderer::ApplyFontAndColors(RPCellStyle& style, const RPFontRecord* font,
                                         const RPGobBackground* background, RPAttrValue* alignment,
                                         std::uint32_t colour, std::uint32_t bandColour, bool nonAnsi) {
  std::u16string face;
  std::int32_t family = 0, height = 0, charset = 0;
  if (font != nullptr) {
    if (font->face != nullptr) face = std::u16string(rpEvalStrAttr(*instance_, font->face.get()).View());
    height = Evaluate(font->height.get());
    family = Evaluate(font->family.get());
    charset = Evaluate(font->charset.get());
    style.italic = Evaluate(font->italic.get()) != 0;
    style.underline = Evaluate(font->underline.get()) != 0;
    style.strikeOut = Evaluate(font->strikethrough.get()) != 0;
    style.fontWeight = static_cast<std::int16_t>(Evaluate(font->weight.get()));
  }
  const std::int32_t align = Evaluate(alignment);
  style.alignment = static_cast<std::int16_t>(align < 0 || align > 3 ? 0 : align);
  style.textColour = static_cast<std::int32_t>(rpResolveColour(colour));

  // An object counts as transparent without a background record, with mode 1, or with a fill that
  // is itself the transparent colour. A background that has no colour attribute is filled white.
  bool transparent = background == nullptr || Evaluate(background->mode.get()) == 1;
  if (!transparent) {
    const std::uint32_t fill =
        background->colour != nullptr ? static_cast<std::uint32_t>(Evaluate(background->colour.get())) : kWhite;
    transparent = rpIsTransparentColour(fill);
    if (!transparent) style.backgroundColour = static_cast<std::int32_t>(rpResolveColour(fill));
  }
  if (transparent) {
    // Even a transparent object gets a real background colour, namely the one it stands on: the
    // band's, or the document's when the band is transparent too.
    const std::uint32_t beneath = rpIsTransparentColour(bandColour) ? instance_->backgroundSettings.colour : bandColour;
    style.backgroundColour = static_cast<std::int32_t>(rpResolveColour(beneath));
  }
  style.transparentBackground = transparent;

  // A negative height is a size in points; a positive one a height in the definition's units.
  std::int32_t points = 0;
  if (height > 0) {
    // A height of 167 thousandths gives 167 * 72 / 1000 = 12 points, the fraction dropped. The
    // product is formed in 64 bits so that a large height cannot overflow it.
    points = static_cast<std::int32_t>(static_cast<std::int64_t>(ThousandthsY(rpUnitsToPixelsY(*instance_, height))) *
                                       72 / 1000);
  } else {
    // The 16 bits of the size, negated in 64 bits: the largest negative height has no positive 32-bit counterpart.
    points = static_cast<std::int16_t>(-static_cast<std::int64_t>(height));
  }
  // No height is the default font, whose em the painter draws 12 pixels high on a screen of 96: 9 points.
  if (points == 0) points = kDefaultPoints;
  // At a resolution of 1000 dots, 9 points give 9 * 1000 / 72 = 125. The zooms below are applied
  // one after the other, each dropping its fraction: 150 percent of 125 is 187. A zoom of 0 leaves
  // the height as it is.
  std::int32_t fontHeight = points * instance_->resolution.screenDpiY / 72;
  if (instance_->zoom != 0) fontHeight = fontHeight * instance_->zoom / 100;
  // The print preview shows the pages at its own zoom.
  if (instance_->state.Has(State::PrintPreview) && instance_->previewZoom > 0) {
    fontHeight = fontHeight * instance_->previewZoom / 100;
  }
  style.fontHeight = fontHeight;
  // Text widths are estimated, not measured: a character counts as 60 percent of the font height,
  // so 125 gives 75.
  style.averageCharWidth = fontHeight * 60 / 100;
  // The font text carries the size before any zoom, for example "9pt Helvetica". The formatted
  // number is plain ASCII, so copying it char by char into UTF-16 is correct.
  const std::string size = fmt::format("{}pt ", points);
  style.fontText.assign(size.begin(), size.end());
  style.fontText += FontFamily(face, family, nonAnsi);
  style.codePage = rpCharsetToCodePage(charset);
}

// Counts the lines a word wrap would make and multiplies the height by them. With a width of 750
// and characters of 75, ten fit a line: "hello wide world" has 16 characters, is cut at the blank
// at index 10, leaves 6, and so takes two lines and twice the height.
void RPXSLFORenderer::EstimateWrappedHeight(const std::u16string& text, RPCellStyle& style) {
  // Without a character width there is nothing to measure: one line.
  std::int32_t lines = 1;
  if (style.averageCharWidth > 0) {
    const std::int32_t perLine = style.width / style.averageCharWidth;
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == u' ') --end;
    std::int64_t remaining = static_cast<std::int64_t>(end);
    std::size_t start = 0;
    // Each pass breaks at the last blank that still fits. When the first word is too long for the
    // line, the blank after it is taken instead, so the word overhangs.
    while (remaining > perLine) {
      std::size_t cut = std::u16string::npos;
      // The search starts one past the last cut, so each cut moves forward and the loop ends even
      // when not a single character fits the width.
      for (std::size_t blank = text.find(u' ', start + 1); blank != std::u16string::npos && blank < end;
           blank = text.find(u' ', blank + 1)) {
        if (cut == std::u16string::npos || static_cast<std::int64_t>(blank - start) <= perLine) cut = blank;
        if (static_cast<std::int64_t>(blank - start) > perLine) break;
      }
      ++lines;
      // Without another blank the rest cannot be broken; it counts as one more line, however long
      // it is.
      if (cut == std::u16string::npos) break;
      remaining -= static_cast<std::int64_t>(cut - start);
      start = cut;
    }
  }
  style.height *= lines;
  // The band's depth is only ever raised here, never lowered, so a short object does not undo what
  // a taller one asked for.
  bandDepth_ = std::max(bandDepth_, style.height);
}

}  // namespace rp
