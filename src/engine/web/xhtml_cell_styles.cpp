// The cell styles of columns, computed fields, texts, buttons and group boxes on XHTML pages, and the measuring of
// their texts.

#include "engine/web/xhtml_cell_styles.h"
#include "engine/core/flag_word.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/band_record.h"
#include "engine/core/generator_records.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/data/view_metrics.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/button_gob.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/edit_style_options.h"
#include "engine/gobs/group_box_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/text_gob.h"
#include "engine/paint/objects/column_painter.h"
#include "engine/web/cell_style.h"
#include "engine/web/html_label_text.h"
#include "engine/web/html_object_parts.h"
#include "engine/web/text_buffer.h"
#include "engine/web/web_gen_args.h"
#include "engine/web/xhtml_renderer.h"
#include "platform/draw/device_context.h"
#include "platform/text/font.h"

namespace rp {

namespace {

using namespace edit_options;

// A missing attribute counts as 0 here and in Number, so the style functions hand over any part of
// an object unchecked.
std::int32_t Length(RPInstance& instance, RPAttrValue* holder) {
  return holder != nullptr ? rpEvalNumAttrThousandths(instance, holder) : 0;
}

std::int32_t Number(RPInstance& instance, RPAttrValue* holder) {
  return holder != nullptr ? rpEvalNumAttr(instance, holder) : 0;
}

std::u16string Text(RPInstance& instance, RPAttrValue* holder) {
  if (holder == nullptr) return {};
  // The characters are copied in the same statement, while the evaluated text the view looks into
  // is still alive.
  return std::u16string(rpEvalStrAttr(instance, holder).View());
}

// The place of an object: x, y, width and height in output units.
void Place(RPInstance& instance, const RPWebObjectParts& parts, RPCellStyle& cell) {
  // Overwrites all four lengths, so it has to run before rpXHTMLBorderCorrection, which adjusts
  // the width and height it finds in the cell.
  cell.x = Length(instance, parts.x);
  cell.y = Length(instance, parts.y);
  cell.width = Length(instance, parts.width);
  cell.height = Length(instance, parts.height);
}

void Font(RPXHTMLRenderer& renderer, const RPWebObjectParts& parts, RPCellStyle& cell, std::uint32_t textColour,
          std::uint32_t defaultBackground) {
  // Also writes the cell's alignment, text colour, font height and average character width, so
  // whatever reads or remaps those must come after this call. For a data island nothing is
  // written.
  rpXHTMLFontStyle(renderer, cell, parts.font, parts.background, parts.alignment, textColour, defaultBackground);
}

// The extra lines a single-line cell's text takes when the browser wraps it at blanks and hyphens, with `perLine`
// characters to a line.
std::int32_t EstimatedExtraLines(std::u16string_view text, std::size_t perLine) {
  // No characters to a line means the width of a character or of the cell is unknown or too small,
  // and no growth is estimated.
  if (perLine == 0) return 0;
  std::int32_t extra = 0;
  std::size_t rest = text.size(), lineStart = 0, pos = 0;
  // A hyphen is looked for only when no blank is left after the position, so a hyphen ahead of a
  // later blank is passed over.
  auto nextBreak = [&](std::size_t after) -> std::size_t {
    const std::size_t blank = text.find(u' ', after);
    if (blank != std::u16string_view::npos) return blank;
    return text.find(u'-', after);
  };
  // With "aaa bbb ccc" and 5 to a line: 11 characters remain, the break at 3 fits and the one at 7
  // does not, so one line is added and 8 characters remain, counted from the blank itself. The
  // next line reaches to 8, takes the break at 7 and finds no other, which adds the second and
  // last extra line.
  while (rest > perLine) {
    bool within = false;
    std::size_t at = nextBreak(pos + (pos > lineStart ? 1 : 0));
    // The last break that fits wins. One exactly perLine characters on still fits, because the
    // characters before it just fill the line.
    while (at != std::u16string_view::npos && at <= lineStart + perLine) {
      pos = at;
      within = true;
      at = nextBreak(at + 1);
    }
    // With no break further on, the rest counts as one more line if this line had a break to wrap
    // at, and as none if it is a single unbreakable piece.
    if (at == std::u16string_view::npos) {
      if (within) ++extra;
      break;
    }
    // A word longer than the line cannot be split, so the line runs on to the first break behind
    // it.
    if (!within) pos = at;
    ++extra;
    rest -= pos - lineStart;
    lineStart = pos;
  }
  return extra;
}

// The measure-only context at the screen's 96 pixels per inch, made on first use.
platform::DeviceContext* MeasureContext() {
  // Made once and shared by every measurement, so each one must select its own font first. If the
  // creation yields null, that null stays and later measurements fail as well.
  static const std::unique_ptr<platform::DeviceContext> context = platform::DeviceContext::CreateMeasure(96);
  return context.get();
}

// The fonts measured with lately: a page has few fonts, and its cells measure with them again and again.
std::shared_ptr<const platform::Font> MeasureFont(const platform::FontDescription& description) {
  struct Known {
    platform::FontDescription description;
    std::shared_ptr<const platform::Font> font;
  };
  static std::vector<Known> known;
  for (const Known& k : known) {
    // Compares exactly the fields that rpXHTMLMeasureText fills in. A field newly set there has to
    // be compared here too, or a cell would be measured with another cell's font.
    if (k.description.face == description.face && k.description.height == description.height &&
        k.description.italic == description.italic && k.description.underline == description.underline &&
        k.description.strikeOut == description.strikeOut) {
      return k.font;
    }
  }
  constexpr std::size_t kMostKept = 32;
  // A full list is emptied as a whole, not entry by entry. The shared pointers handed out earlier
  // keep their fonts alive.
  if (known.size() >= kMostKept) known.clear();
  known.push_back({description, platform::Font::Create(description)});
  return known.back().font;
}

}  // namespace

// Goes by way of the instance's own units, so the result follows its unit setting and resolution.
// Without an instance the pixel count comes back unconverted.
std::int32_t rpXHTMLPixelsToOutputY(const RPXHTMLRenderer& renderer, std::int32_t pixels) {
  const RPInstance* instance = renderer.Instance();
  if (instance == nullptr) return pixels;
  return rpUnitsToThousandthsInchY(*instance, rpPixelsToUnitsY(*instance, pixels));
}

bool rpXHTMLMeasureText(RPXHTMLRenderer& renderer, const RPCellStyle& cell, std::u16string_view text,
                        std::int32_t& width, std::int32_t& height) {
  // Both lengths are cleared first, so a false result leaves them 0. Empty text succeeds with that
  // zero extent, whatever the font text looks like.
  width = height = 0;
  if (text.empty()) return true;
  // The face is the one between the first two double quotes of the font text: a font text without one (as written
  // for Netscape browsers) cannot be measured.
  const std::u16string_view fontText(cell.fontText);
  const std::size_t open = fontText.find(u'"');
  if (open == std::u16string_view::npos) return false;
  const std::size_t close = fontText.find(u'"', open + 1);
  RPInstance* instance = renderer.Instance();
  if (instance == nullptr) return false;
  const std::int32_t dpi = instance->resolution.screenDpiY > 0 ? instance->resolution.screenDpiY : 96;
  // Gets the point size back from the font height, rounding up because rpXHTMLFontStyle rounded
  // down. Outside pixel units and without a zoom, 10 points are stored as 10000 / 72 = 138, and
  // (138 * 72 + 999) / 1000 gives 10 again, where plain division would give 9.
  const std::int64_t points = instance->units == Units::Pixels
                                  ? (static_cast<std::int64_t>(cell.fontHeight) * 72 + dpi - 1) / dpi
                                  : (static_cast<std::int64_t>(cell.fontHeight) * 72 + 999) / 1000;
  platform::FontDescription description;
  // If the second quote is missing, everything behind the first one is taken as the face.
  description.face =
      std::u16string(fontText.substr(open + 1, close == std::u16string_view::npos ? close : close - open - 1));
  // Points become pixels, rounded to the nearest: 10 points give (960 + 36) / 72 = 13. The 96 has
  // to match the resolution MeasureContext is made with, not the instance's screen resolution.
  description.height = -static_cast<int>((points * 96 + 36) / 72);
  description.italic = cell.italic;
  description.underline = cell.underline;
  description.strikeOut = cell.strikeOut;
  platform::DeviceContext* dc = MeasureContext();
  if (dc == nullptr) return false;
  dc->SelectFont(MeasureFont(description));
  const platform::Size size = dc->GetTextExtent(text);
  width = rpXHTMLPixelsToOutputY(renderer, size.cx);
  height = rpXHTMLPixelsToOutputY(renderer, size.cy);
  return true;
}

// Keeps the extent of one blank per font on the renderer, because every column cell asks for it to
// learn its line height.
bool RPXHTMLRenderer::MeasureBlank(const RPCellStyle& cell, std::int32_t& width, std::int32_t& height) {
  // What the measure reads of the cell; the page's units and resolution stay while it is made.
  for (const BlankExtent& known : blankExtents_) {
    if (known.fontHeight == cell.fontHeight && known.italic == cell.italic && known.underline == cell.underline &&
        known.strikeOut == cell.strikeOut && rpSameText(known.fontText, cell.fontText)) {
      width = known.width;
      height = known.height;
      return known.measured;
    }
  }
  BlankExtent extent{cell.fontText, cell.fontHeight, cell.italic, cell.underline, cell.strikeOut};
  // A failed measurement is remembered too, with its zero extents, so a font text without a quoted
  // face is not tried again for every cell.
  extent.measured = rpXHTMLMeasureText(*this, cell, u" ", extent.width, extent.height);
  constexpr std::size_t kMostKept = 32;
  if (blankExtents_.size() >= kMostKept) blankExtents_.clear();
  blankExtents_.push_back(extent);
  width = extent.width;
  height = extent.height;
  return extent.measured;
}

// Picks the style function by the object's kind. The text is emptied first, so kinds whose
// function takes no text, such as lines and ellipses, leave it empty. An object without a part, or
// of a kind not listed, leaves the cell as the caller passed it.
void rpXHTMLObjectStyle(RPXHTMLRenderer& renderer, RPObjectRecord& object, RPCellStyle& cell, std::u16string& text,
                        RPXHTMLCellState& state, std::int32_t row, std::uint32_t defaultBackground) {
  text.clear();
  if (object.part == nullptr) return;
  switch (object.kind) {
    case ObjectKind::Bitmap:
      rpXHTMLBitmapStyle(renderer, object, cell, text, state);
      break;
    case ObjectKind::Column:
      rpXHTMLColumnStyle(renderer, object, cell, text, row, defaultBackground);
      break;
    case ObjectKind::Compute:
      rpXHTMLComputeStyle(renderer, object, cell, text, row, defaultBackground);
      break;
    case ObjectKind::Ellipse:
      rpXHTMLEllipseStyle(renderer, object, cell, state);
      break;
    case ObjectKind::Line:
      rpXHTMLLineStyle(renderer, object, cell);
      break;
    case ObjectKind::Rectangle:
      rpXHTMLRectangleStyle(renderer, object, cell, text);
      break;
    case ObjectKind::RoundRectangle:
      rpXHTMLRoundRectangleStyle(renderer, object, cell, state);
      break;
    case ObjectKind::Text:
      rpXHTMLTextStyle(renderer, object, cell, &text, row, defaultBackground);
      break;
    case ObjectKind::Graph:
      // Without renderGraph in the arguments a graph's cell is not filled in at all.
      if (renderer.Arguments() != nullptr && renderer.Arguments()->renderGraph) {
        rpXHTMLGraphStyle(renderer, object, cell);
      }
      break;
    case ObjectKind::Report:
      rpXHTMLNestedReportStyle(renderer, object, cell, state, row);
      break;
    case ObjectKind::Button:
      rpXHTMLButtonStyle(renderer, object, cell, text, row, defaultBackground);
      break;
    case ObjectKind::GroupBox:
      rpXHTMLGroupBoxStyle(renderer, object, cell, text, row, defaultBackground);
      break;
    default:
      break;
  }
}

// Works in a fixed order: the text and its colour, then place and border, then tab order, then the
// font, and last the line count, which is measured with that font.
void rpXHTMLColumnStyle(RPXHTMLRenderer& renderer, RPObjectRecord& object, RPCellStyle& cell, std::u16string& text,
                        std::int32_t row, std::uint32_t defaultBackground) {
  RPInstance& instance = *renderer.Instance();
  const RPXHTMLGenArgs& a = *renderer.Arguments();
  RPColumnPart& column = object.KindPart<RPColumnPart>();
  const RPWebObjectParts parts = rpWebObjectParts(object);
  RPTableRecord* table = instance.table.get();
  const std::int32_t r = row + column.rowInDetail;
  // A missing table or primary buffer gives 0 rows, so the range check below returns and the code
  // after it can use the table untested. A row out of range ends with empty text and an untouched
  // cell.
  const std::int32_t count = table != nullptr && table->primary != nullptr ? table->primary->RowCount() : 0;
  text.clear();
  if (r < 0 || r >= count) return;
  ScopedValue<std::int32_t> keepRow(instance.evaluationRow);
  // Set before any attribute is evaluated, since an attribute may hold an expression whose value
  // depends on the row.
  instance.evaluationRow = r;
  const std::uint32_t word = rpWebEditStyle(instance, column);
  const bool queryMode = instance.state.Has(State::QueryMode);
  std::uint32_t colour = 0;
  if (instance.state.Has(State::ShowNames)) {
    text = object.name;
    // An unnamed column falls back to its database name, provided its number is a valid index of 1
    // or more.
    if (text.empty() && column.column >= 1 && column.column < table->ColumnCount()) {
      text = table->columns[static_cast<std::size_t>(column.column)].dbName;
    }
  } else if (queryMode) {
    text = rpColumnItemText(instance, column.column, r).value_or(std::u16string());
  } else {
    // The value itself, also of a password: its writers show it as a password input or hide it.
    ScopedValue<std::uint32_t> keepStyle(column.editStyle);
    // The bit is cleared in the shared column part, so the change must span only this one call.
    // The scoped copy above ends with the block.
    column.editStyle &= ~kEditPassword;
    colour = rpColumnDisplayTextInto(instance, column, r, text);
  }
  // A colour of 0 means the text brought none of its own, as in the names and query modes, and the
  // column's colour attribute decides.
  if (colour == 0) colour = static_cast<std::uint32_t>(Number(instance, parts.colour));
  // Touches only the first row of the buffer: "(x)" there becomes empty, while the same text in
  // the second row stays.
  if (queryMode && instance.state2.Has(State2::QuerySort) && r == 0 && text.starts_with(u"(")) text.clear();

  Place(instance, parts, cell);
  cell.borderKind = static_cast<std::int16_t>(Number(instance, parts.border));
  // Needs the border kind and the size already set. In thin-border mode, outside Internet Explorer
  // and the grid styles, a cell of kind 2 that is 500 wide with a pixel of 10 shrinks by two
  // pixels to 480.
  rpXHTMLBorderCorrection(renderer, cell);

  // Read-only and the tab index, in 32 bits: a long page counts on past 32767. The tab-sequence values outside
  // the sequence are states of the cell, never numbers.
  const bool newBrowser = (a.isNetscape && a.browserVersion > 4) || (!a.isNetscape && a.javaScript40);
  const bool displayOnly = Style(word) != kDdrp && (word & kEditDisplayOnly) != 0;
  const bool protectedColumn = column.protect != nullptr && Number(instance, column.protect.get()) != 0;
  // Older browsers are given no not-in-sequence state below, so for them a column outside the tab
  // sequence is made read-only instead.
  if (displayOnly || protectedColumn || (column.tabSequence == kTabSequenceOutside && !newBrowser)) {
    cell.readOnly = true;
  }
  if (column.tabSequence != kTabSequenceOutside) {
    const std::int64_t perDetail = std::max<std::int64_t>(rpRowsAcross(&instance), 1);
    std::int64_t length = table != nullptr ? table->tabOrderedCount : 0;
    if (length == 0 && instance.detail != nullptr) {
      // Before the table's tab order is built: the detail band's columns in the sequence.
      for (const auto& other : instance.detail->objects) {
        const RPColumnPart* part = rpWebColumnPart(other.get());
        if (part != nullptr && part->tabSequence > 0 && part->tabSequence != kTabSequenceOutside) ++length;
      }
    }
    // With one row across, 3 columns in the order, tab sequence 20 and a base of 0, rows 0, 1 and
    // 2 get 2, 5 and 8. The sum is made in 64 bits and clamped before it is narrowed.
    const std::int64_t index = (r / perDetail) * length * perDetail + column.tabSequence / 10 + a.tabIndexBase;
    cell.tabOrder = static_cast<std::int32_t>(std::clamp<std::int64_t>(index, INT32_MIN, INT32_MAX));
    cell.tabStop = TabStop::Index;
  } else if (newBrowser) {
    cell.tabStop = TabStop::NotInSequence;
  }

  Font(renderer, parts, cell, colour, defaultBackground);
  // Tests the text colour that Font has just resolved, so it cannot move above that call.
  if ((cell.borderKind == 2 || cell.borderKind == 3 || cell.borderKind == 4) && cell.textColour != 0) {
    cell.borderColour = 0;
  }

  // Evaluated again instead of taken from the cell, whose height the border correction may have
  // changed.
  const std::int32_t h = Length(instance, parts.height);
  std::int32_t spaceWidth = 0, lineHeight = 0;
  // A font that cannot be measured lends its own height as the line height. The check that follows
  // keeps the divisions below from dividing by 0.
  if (!renderer.MeasureBlank(cell, spaceWidth, lineHeight) || lineHeight <= 0) {
    lineHeight = cell.fontHeight;
  }
  if (lineHeight <= 0) lineHeight = 1;
  // Two full lines must fit: with a line height of 150, a column 300 high is multi-line and one
  // 299 high is not.
  cell.multiLine = h >= 2 * lineHeight && instance.presentationStyle != PresentationStyle::GridTree;
  if (cell.multiLine) {
    // A height of 450 with lines of 150 gives 3 lines, or 2 with automatic horizontal scrolling.
    // At least two lines fit at this point, so the subtraction leaves 1 or more.
    cell.lineCount = static_cast<std::int16_t>(h / lineHeight - ((word & kEditAutoHScroll) != 0 ? 1 : 0));
    return;
  }
  cell.lineCount = 1;
  const RPBandRecord* detail = instance.detail.get();
  // Only a single-line cell gets this far, and its wrapping matters only where the detail band
  // sizes itself or the page is display-only.
  if ((detail != nullptr && detail->heightAutosize) || (a.runtime != nullptr && a.runtime->displayOnly)) {
    const std::int32_t perLine = cell.averageCharWidth > 0 ? cell.width / cell.averageCharWidth : 0;
    while (!text.empty() && text.back() == u' ') text.pop_back();
    // A font height of 125 gives an average character width of 75 outside Netscape, so a cell 375
    // wide holds 5 characters. "aaa bbb ccc" then needs 2 extra lines and grows by 250. The
    // trailing blanks dropped above are gone from the caller's text too.
    const std::int32_t growth =
        cell.fontHeight * EstimatedExtraLines(text, static_cast<std::size_t>(std::max(perLine, 0)));
    // The growth is shared through the renderer and only ever raised here, so the cell that needs
    // the most room decides.
    if (growth > renderer.pendingGrowth) renderer.pendingGrowth = growth;
  }
}

// The row is not used: the expression is evaluated for whatever row the instance stands on, which
// the caller must have set.
void rpXHTMLComputeStyle(RPXHTMLRenderer& renderer, RPObjectRecord& object, RPCellStyle& cell, std::u16string& text,
                         std::int32_t /*row*/, std::uint32_t defaultBackground) {
  RPInstance& instance = *renderer.Instance();
  auto& part = object.KindPart<RPComputePart>();
  const RPWebObjectParts parts = rpWebObjectParts(object);
  int colour = 0;
  if (instance.state.Has(State::ShowNames)) {
    text =
        !object.name.empty() ? object.name : (part.expression != nullptr ? part.expression->source : std::u16string());
  } else {
    const std::u16string value = rpEvalToDisplayText(instance, part.format.get(), part.expression.get(), &colour);
    // A Netscape browser keeps the value's runs of blanks only as hard blanks.
    text = renderer.Arguments()->isNetscape ? rpSpacesToHardBlanks(value, value.size()) : value;
  }
  cell.x = Length(instance, parts.x);
  cell.y = Length(instance, parts.y);
  cell.width = Length(instance, parts.width);
  cell.height = Length(instance, parts.height);
  cell.borderKind = static_cast<std::int16_t>(Number(instance, parts.border));
  rpXHTMLBorderCorrection(renderer, cell);
  if (renderer.HasClientDefinition(object)) cell.tabStop = TabStop::ClientDefined;
  // Only a positive colour from the evaluation counts. Otherwise the colour attribute applies, as
  // it does whenever names are shown.
  const std::uint32_t textColour =
      colour > 0 ? static_cast<std::uint32_t>(colour) : static_cast<std::uint32_t>(Number(instance, parts.colour));
  Font(renderer, parts, cell, textColour, defaultBackground);
}

std::size_t rpXHTMLTextStyle(RPXHTMLRenderer& renderer, RPObjectRecord& object, RPCellStyle& cell, std::u16string* text,
                             std::int32_t /*row*/, std::uint32_t defaultBackground) {
  RPInstance& instance = *renderer.Instance();
  auto& part = object.KindPart<RPTextPart>();
  const std::u16string value = Text(instance, part.text.get());
  const bool names = instance.state.Has(State::ShowNames) && !object.name.empty();
  // A null text asks only for the length of what would be shown, and the cell is left untouched.
  if (text == nullptr) return names ? object.name.size() : value.size();
  *text = names ? object.name : value;
  const RPWebObjectParts parts = rpWebObjectParts(object);
  Place(instance, parts, cell);
  cell.borderKind = static_cast<std::int16_t>(Number(instance, parts.border));
  rpXHTMLBorderCorrection(renderer, cell);
  // In a grid style a bordered text takes the full height of its attribute, whatever the border
  // correction did to it.
  if (IsGridStyle(instance.presentationStyle) && cell.borderKind != 0) cell.height = Length(instance, parts.height);
  Font(renderer, parts, cell, static_cast<std::uint32_t>(Number(instance, parts.colour)), defaultBackground);
  return value.size();
}

void rpXHTMLButtonStyle(RPXHTMLRenderer& renderer, RPObjectRecord& object, RPCellStyle& cell, std::u16string& text,
                        std::int32_t /*row*/, std::uint32_t defaultBackground) {
  RPInstance& instance = *renderer.Instance();
  auto& part = object.KindPart<RPButtonPart>();
  const RPWebObjectParts parts = rpWebObjectParts(object);
  text = Text(instance, part.text.get());
  Place(instance, parts, cell);
  Font(renderer, parts, cell, static_cast<std::uint32_t>(Number(instance, parts.colour)), defaultBackground);
  // Translates the alignment Font has just written: 1 becomes 0, 2 becomes 1, and 0 or 3 becomes
  // 2. It must run exactly once, as a second pass would turn a 1 that became 0 into 2.
  cell.alignment = cell.alignment == 1 ? 0 : cell.alignment == 2 ? 1 : 2;
}

void rpXHTMLGroupBoxStyle(RPXHTMLRenderer& renderer, RPObjectRecord& object, RPCellStyle& cell, std::u16string& text,
                          std::int32_t /*row*/, std::uint32_t defaultBackground) {
  RPInstance& instance = *renderer.Instance();
  auto& part = object.KindPart<RPGroupBoxPart>();
  const RPWebObjectParts parts = rpWebObjectParts(object);
  text = instance.state.Has(State::ShowNames) && !object.name.empty() ? object.name : Text(instance, part.text.get());
  Place(instance, parts, cell);
  Font(renderer, parts, cell, static_cast<std::uint32_t>(Number(instance, parts.colour)), defaultBackground);
  // Set without a border correction, so a group box keeps the size Place gave it, and its border
  // is 1 wide whatever its kind.
  cell.borderKind = static_cast<std::int16_t>(Number(instance, parts.border));
  cell.borderWidth = 1;
}

}  // namespace rp
