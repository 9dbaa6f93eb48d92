/*
 * Paints one column's cell for one data row and works out the text that cell shows. The paint call
 * turns the instance's evaluation row into a data row, leaves early when there is nothing to draw,
 * and then either hands the whole cell to a check-box, radio-button, rich-text or drop-down
 * painter or goes on to colours, background, buttons and text. The display text starts from the
 * item formatted by the column's format, which a code table, an edit mask or a password mask may
 * then replace; a drop-down child column takes its text from the child's rows instead. The cell's
 * rectangle shrinks on the way, first to the inside of a themed frame and then by the mask
 * buttons, so the text has to be drawn last. Row numbers here start at 0, and some of the item
 * calls take them plus 1.
 */
#include "engine/paint/objects/column_painter.h"

#include "engine/core/cell_range.h"
#include "engine/core/instance.h"
#include "engine/core/keyword_table.h"
#include "engine/core/object_walk.h"
#include "engine/core/recordpane.h"
#include "engine/data/code_table.h"
#include "engine/data/data_buffer.h"
#include "engine/data/drop_down_child_index.h"
#include "engine/data/item_operations.h"
#include "engine/data/item_primitives.h"
#include "engine/data/item_text.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/layout/object_geometry.h"
#include "engine/layout/pointer.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/objects/cell_paint.h"
#include "engine/paint/objects/check_box_painter.h"
#include "engine/paint/objects/ctrl_draw_service.h"
#include "engine/paint/objects/drop_down_painter.h"
#include "engine/paint/objects/edit_mask_buttons.h"
#include "engine/paint/objects/glyph_canvas.h"
#include "engine/paint/objects/object_text_rules.h"
#include "engine/paint/objects/object_visit.h"
#include "engine/paint/objects/radio_button_painter.h"
#include "engine/paint/objects/selected_cell.h"
#include "engine/paint/objects/text_painters.h"
#include "engine/paint/stored_colour.h"
#include "platform/window/system_metrics.h"
#include "runtime/format/format_calls.h"
#include "runtime/mask/edit_mask.h"
#include "runtime/settings/settings.h"
#include "runtime/text/replace_char.h"
#include "runtime/text/text_basics.h"

namespace rp {

using platform::Rect;
using namespace edit_options;
namespace dt = platform::draw_text;

namespace {

// The limit handed to the runtime's format calls, 65536.
constexpr int kLimit = 1 << 16;
// The border assumed in the clip test for a drop-down whose arrow serves as its border, whatever
// border the column itself has.
constexpr std::int16_t kBorderBox = 2;
// With an active theme this border is replaced by the themed edit frame; other borders are drawn
// by DrawBorder with or without a theme.
constexpr std::int16_t kBorderLowered = 5;
// The same bit is kThreeD among the check-box flags, so it means scaling only once the style is
// known to be radio buttons.
constexpr int kRadioCheckScale = 0x20000000;
// A colour word that names a system colour by index, not an RGB value: it goes through
// rpResolveColour before it reaches a cell painter.
constexpr std::uint32_t kHighlightText = kColourSystemIndex | platform::COLOR_HIGHLIGHTTEXT;

// Keeps the instance's evaluation row for the visit and puts it back.
class RPEvaluationRowScope {
 public:
  // Paint adds the part's row offset to the evaluation row, so the shifted row must not outlast
  // the visit: with row 4 and offset 1 the visit runs on row 5, and without the reset the next
  // object would add its offset to 5 instead of 4. The old row is read in the initialiser list,
  // before the body overwrites it.
  RPEvaluationRowScope(RPInstance& instance, std::int32_t row) : instance_(instance), saved_(instance.evaluationRow) {
    instance.evaluationRow = row;
  }
  // Runs on each way out of the visit, including the early returns of the edit styles that paint
  // the whole cell.
  ~RPEvaluationRowScope() { instance_.evaluationRow = saved_; }
  RPEvaluationRowScope(const RPEvaluationRowScope&) = delete;
  RPEvaluationRowScope& operator=(const RPEvaluationRowScope&) = delete;

 private:
  RPInstance& instance_;
  std::int32_t saved_;
};

// Callers read 0 as "the format gives no colour", so zero and negative answers both become 0: -1
// gives 0, 255 stays 255.
std::uint32_t ColourWord(int answer) {
  return answer > 0 ? static_cast<std::uint32_t>(answer) : 0;
}

// The item formatted by the column's format into `text` (what it held is replaced, its storage kept), answering
// the colour the format gives it.
std::uint32_t FormatValueInto(RPInstance& instance, const RPItemValue& value, ColumnType type,
                              const runtime::DisplayFormat* format, std::u16string& text) {
  if (format == nullptr) {
    text = rpFormatItemValue(&instance, value, type, nullptr);
    return 0;
  }
  const bool null = IsNullItem(value);
  // The number calls get mode 5 for a null item and 4 for any other; the null branch further down
  // passes 5 itself.
  const int mode = null ? 5 : 4;
  // The alternative the value holds picks the call, not the column's type: a 32-bit integer in a
  // Decimal column goes through shFormatNumberEx. The type counts only without a format, or for a
  // null item that none of these tests caught.
  if (const auto* t = std::get_if<TextRef>(&value)) {
    return ColourWord(runtime::shFormatString(text, kLimit, *format, t->View(), 0));
  }
  if (const auto* d = std::get_if<double>(&value)) {
    return ColourWord(runtime::shFormatNumberEx(text, kLimit, *format, *d, mode, nullptr));
  }
  if (const auto* l = std::get_if<std::int32_t>(&value)) {
    return ColourWord(runtime::shFormatNumberEx(text, kLimit, *format, *l, mode, nullptr));
  }
  if (const auto* u = std::get_if<std::uint32_t>(&value)) {
    return ColourWord(runtime::shFormatNumberEx(text, kLimit, *format, *u, mode, nullptr));
  }
  if (const auto* f = std::get_if<float>(&value)) {
    return ColourWord(runtime::shFormatValueEx(text, kLimit, *format, *f, mode, nullptr));
  }
  if (const auto* decimal = std::get_if<runtime::Decimal>(&value)) {
    return ColourWord(runtime::shFormatStringEx(text, kLimit, *format, *decimal, mode, nullptr));
  }
  if (const auto* when = std::get_if<runtime::DateTime>(&value)) {
    return ColourWord(runtime::shFormatValueEx2(text, kLimit, *format, *when, 0, nullptr));
  }
  if (null) {
    // A null item shows the format's null section.
    if (IsTextType(type)) {
      return ColourWord(runtime::shFormatString(text, kLimit, *format, u"", 1));
    }
    if (IsDateTimeType(type)) {
      return ColourWord(runtime::shFormatValueEx2(text, kLimit, *format, runtime::DateTime::Null(), 1, nullptr));
    }
    if (type == ColumnType::Decimal) {
      return ColourWord(runtime::shFormatStringEx(text, kLimit, *format, runtime::Decimal{}, 5, nullptr));
    }
    if (IsNumericType(type)) {
      return ColourWord(runtime::shFormatNumberEx(text, kLimit, *format, 0.0, 5, nullptr));
    }
  }
  // Reached by a null item of a type outside the four groups above and by an alternative not
  // handled here. The buffer may still hold another cell's text, so it is emptied.
  text.clear();
  return 0;
}

// For callers that need a result of their own, such as the second code-table attempt, which
// formats the item again while the first text must stay intact.
RPCellText FormatValue(RPInstance& instance, const RPItemValue& value, ColumnType type,
                       const runtime::DisplayFormat* format) {
  RPCellText out;
  out.colour = FormatValueInto(instance, value, type, format, out.text);
  return out;
}

// An item as an edit mask reads it: texts as texts, every number type as a double, decimals and date-times as
// they are.
runtime::EditMaskValue MaskValueOf(const RPItemValue& value) {
  if (const auto* t = std::get_if<TextRef>(&value)) return std::u16string(t->View());
  // A double holds each 32-bit integer and each float exactly, so these conversions lose nothing.
  if (const auto* d = std::get_if<double>(&value)) return *d;
  if (const auto* l = std::get_if<std::int32_t>(&value)) return static_cast<double>(*l);
  if (const auto* u = std::get_if<std::uint32_t>(&value)) return static_cast<double>(*u);
  if (const auto* f = std::get_if<float>(&value)) return static_cast<double>(*f);
  if (const auto* decimal = std::get_if<runtime::Decimal>(&value)) return *decimal;
  if (const auto* when = std::get_if<runtime::DateTime>(&value)) return *when;
  // A null item, or one of another kind, reaches the mask as an empty value.
  return std::monostate{};
}

// Whether a display format is the general one: none, or "[general]" in any case.
bool IsGeneralFormat(RPInstance& instance, const AttrRef& format) {
  const std::u16string text = rpText(instance, format);
  return text.empty() || runtime::shCompareKeyword(text, u"[general]") == 0;
}

// The text an edit-mask column shows: through its display format when it uses one that is not general, else
// through its mask (evaluated for the row).
RPCellText EditMaskText(RPInstance& instance, RPColumnPart& part, const RPColumnDef& def, const RPItemValue& value,
                        const runtime::DisplayFormat* format) {
  // Past the format branch the style's edit-mask record is read without a test, so the column must
  // have one; rpColumnDisplayTextInto tells rpColumnValueKind whether it does before it comes
  // here.
  const bool useFormat = (part.editStyle & kMaskUseFormat) != 0;
  if (useFormat && !IsGeneralFormat(instance, part.format)) {
    return FormatValue(instance, value, def.type, format);
  }
  runtime::EditMaskCreateInfo info;
  // With kMaskUseFormat set, the format can only be empty or "[general]" at this point, since any
  // other has returned above; that text is then used as the mask.
  info.mask = useFormat ? rpText(instance, part.format) : rpText(instance, part.styleRecord.editMask->mask);
  info.kind = runtime::EditMaskKindForColumnType(static_cast<int>(def.type));
  info.spinRange = part.styleRecord.editMask->spinRange.value_or(u"");
  info.spinIncrement = part.styleRecord.editMask->spinIncrement;
  info.codeTable = def.values;
  info.options = rpEditMaskOptions(part.editStyle);
  RPCellText out;
  // When no mask can be made from the settings the text stays empty. The colour is 0 either way,
  // as a mask gives none.
  if (const auto mask = runtime::EditMask::Create(info)) {
    out.text = mask->FormatValue(MaskValueOf(value));
  }
  return out;
}

// The text of a drop-down child column's item: the display-column item of the child row whose data column holds
// the item's text, formatted by the column's format when the display column has the item's type; without that
// row, the item formatted. Without a child, the item's text as it stands.
RPCellText DropDownChildText(RPInstance& instance, RPColumnPart& part, std::int32_t row, RPInstance* child,
                             const RPItemValue& value, const runtime::DisplayFormat* format) {
  // The column number indexes the table unchecked; rpDropDownChildDisplayText has tested the table
  // and the number before the call.
  const ColumnType type = instance.table->columns[static_cast<std::size_t>(part.column)].type;
  const std::u16string itemText = rpColumnItemText(instance, part.column, row).value_or(u"");
  RPCellText out;
  RPColumnDdrpRecord* ddrp = part.styleRecord.ddrp.get();
  RPTableRecord* childTable = child != nullptr ? child->table.get() : nullptr;
  // Without the style record, the child or its data, the raw item text is shown and the column's
  // format is not applied.
  if (ddrp == nullptr || childTable == nullptr || childTable->primary == nullptr) {
    out.text = itemText;
    return out;
  }
  // A column number of 0 or less counts as not found in the tests below. A missing data column
  // leaves childRow at -1, and a missing display column skips the lookup result, so both end at
  // the item's own text.
  const int dataColumn = rpTableColumnByName(*childTable, ddrp->dataColumn.value_or(u""));
  const int displayColumn = rpTableColumnByName(*childTable, ddrp->displayColumn.value_or(u""));
  // The column's format fits the child's item only when both have the same type: a numeric code
  // column whose display column holds names must not push those names through a number format.
  const bool formats = displayColumn > 0 && childTable->columns[static_cast<std::size_t>(displayColumn)].type == type;
  // The index is made on first use and kept on the style record, so the column's other cells
  // search the same one instead of starting afresh for each row.
  if (!ddrp->childIndex) {
    ddrp->childIndex = std::make_shared<RPDropDownChildIndex>();
  }
  std::int32_t childRow = -1;
  if (dataColumn > 0) {
    const std::optional<std::u16string> key =
        rpDropDownKey(*childTable, dataColumn,
                      static_cast<int>(childTable->columns[static_cast<std::size_t>(dataColumn)].type), itemText);
    // An item text that gives no key leaves childRow at -1 and is treated like a code without a
    // row in the child.
    if (key) childRow = ddrp->childIndex->Find(*child, dataColumn, *key);
  }
  RPItemValue shown;
  if (childRow >= 0 && displayColumn > 0 &&
      childTable->primary->GetItem(childRow, displayColumn, shown) == ItemAccess::Done) {
    if (formats && format != nullptr) {
      return FormatValue(instance, shown, type, format);
    }
    std::u16string text;
    // The index counts child rows from 0 and this call from 1, so row 0 found above is asked for
    // as row 1. If the text can't be read the cell stays empty; it does not fall back to the code.
    if (tblGetItemText(*childTable, 0, childRow + 1, displayColumn, text, false) >= 0) {
      out.text = std::move(text);
    }
    return out;
  }
  // No matching child row: the cell still shows its own value, formatted when there is a format,
  // rather than a blank.
  if (format != nullptr) {
    return FormatValue(instance, value, type, format);
  }
  out.text = itemText;
  return out;
}

// A tab sequence of 0 protects the column by itself, and the protect attribute is then not
// evaluated.
bool Protected(RPInstance& instance, RPColumnPart& part) {
  return part.tabSequence == 0 || rpNumber(instance, part.protect) != 0;
}

// The detail band's colour, or the presentation's when the band has none or it is transparent.
std::uint32_t DetailColour(RPPaintService& service, RPInstance& instance) {
  if (instance.detail != nullptr && instance.detail->background.colour) {
    const std::uint32_t colour = service.EvaluateBackground(instance.detail->background).colour;
    if (!rpIsTransparentColour(colour)) {
      return colour;
    }
  }
  return instance.backgroundSettings.colour;
}

// The themed edit frame's state: read-only for a protected column, then selected, hot under the mouse, normal.
int ThemedEditState(RPInstance& instance, RPColumnPart& part, const RPObjectRecord* record, std::int32_t row,
                    bool selected, bool preview) {
  const RPCtrlDrawService* theme = rpActiveTheme(instance);
  if (Protected(instance, part)) {
    return theme_state::kEditReadOnly;
  }
  if (selected) {
    return theme_state::kEditSelected;
  }
  // One record paints the column in many rows, so both the record and the row must match or the
  // whole column would light up.
  if (theme != nullptr && theme->hotColumn == record && theme->hotRow == row && !preview) {
    return theme_state::kEditHot;
  }
  return theme_state::kEditNormal;
}

// Draws the themed edit frame around the cell (the cell widened by a pixel) without touching its inside, and
// answers the inside: the theme's content rectangle.
Rect DrawThemedEditFrame(platform::DeviceContext& dc, const RPCtrlDrawService& theme, int state, const Rect& cell) {
  // The content rectangle is measured from the widened cell: a cell from 10 to 110 becomes 9 to
  // 111. It is then cut out of the clip, so the theme draws only the rim and the background
  // already inside survives. The clip scope is opened before the cut, which keeps the cut from
  // reaching later drawing.
  const Rect widened = cell.Inflate(1, 1);
  const Rect content = theme.GetEditContentRect(dc, state, widened);
  RPClipScope clip(dc);
  dc.ExcludeClipRect(content);
  theme.DrawEditPart(dc, state, widened);
  return content;
}

class RPColumnPainter final : public IRPObjectPainter {
 public:
  // Answers 0 when there is no record, no data or no such row, and 1 once the cell is dealt with,
  // which includes a suppressed repeat and a cell outside the area to paint. The painter keeps no
  // members; what it changes lives in the instance, the context and the device context.
  int Paint(RPPaintService& service, RPGob& gob) override {
    RPObjectRecord* record = gob.Record();
    if (record == nullptr) {
      return 0;
    }
    RPInstance& instance = service.Instance();
    auto& part = record->KindPart<RPColumnPart>();
    RPTableRecord* table = instance.table.get();
    // With evaluation row 4 and a row offset of 1 the cell shows row 5. The sum can pass the last
    // row when the rows don't fill the detail, hence the range test.
    const std::int32_t row = instance.evaluationRow + part.rowInDetail;
    if (table == nullptr || !table->primary || row < 0 || row >= table->primary->RowCount()) {
      return 0;
    }
    if (rpIsSuppressedOnRow(instance, *record, row)) {
      return 1;  // the value repeats the row before
    }
    // The cell stands where the layout put it, in its line: its box is the line's row's, which measures the height
    // of an auto-sized cell for the row of its slot.
    Rect rect = service.ObjectWindowRect(gob);
    // From here on the attributes are evaluated for this cell's own row. The rectangle was asked
    // for above, while the evaluation row was still the detail's.
    RPEvaluationRowScope rowScope(instance, row);
    RPPaintContext& context = service.Context();
    platform::DeviceContext& dc = *context.dc;
    const bool offscreen = rpPaintsOffscreen(instance);
    const bool printing = rpIsPrinting(instance);
    const bool preview = rpInPrintPreview(instance);
    const bool names = rpShowsNames(instance);
    const RPCtrlDrawService* theme = rpActiveTheme(instance);

    // 2, 3. Border, edit style and the clip test.
    const auto border = static_cast<std::int16_t>(rpNumber(instance, part.border));
    // Query mode: the sort row's current cell is a drop-down list of orders, its other cells and protected
    // criteria cells plain texts.
    const bool queryMode = instance.state.Has(State::QueryMode);
    // Later style tests must use these flags and not part.editStyle, because in query mode the
    // style can differ from cell to cell.
    const std::uint32_t flags = queryMode ? rpColumnEditFlagsAt(instance, row, part.column, *record) : part.editStyle;
    const bool arrowAsBorder = (rpHasEditStyle(flags, kDdlb) && (flags & kDdlbUseAsBorder) != 0) ||
                               (rpHasEditStyle(flags, kDdrp) && (flags & kDdrpUseAsBorder) != 0);
    const bool underlined = part.font && part.font->underline && rpNumber(instance, part.font->underline) != 0;
    // Only plain screen painting may skip a cell: offscreen output, a themed cell and an
    // underlined one are painted without the test. The rectangle is widened by the border first,
    // so damage to the border alone still repaints the cell.
    if (!offscreen && theme == nullptr && !underlined &&
        !context.NeedsPaint(service.InflateRectByBorder(arrowAsBorder ? kBorderBox : border, rect))) {
      return 1;
    }
    // Selected: a label's selected rows whatever the output, else the selected cells outside print preview.
    const bool inDetail = record->band == instance.detail.get();
    const bool selected =
        (inDetail && instance.presentationStyle == PresentationStyle::Label && rpIsRowSelected(instance, row)) ||
        (rpIsCellSelected(instance, *record, row) && !preview);
    // Declared before the first change of font, colour or background mode, so its lifetime covers
    // those changes and each return below.
    RPPainterStateScope keep(context);

    // 5, 6. Font and border.
    if (part.font) {
      service.SelectFont(*part.font, context, false, false);
    }
    // The themed frame is not drawn here but after the background, and it narrows the rectangle
    // for what follows.
    const bool themedFrame = theme != nullptr && border == kBorderLowered;
    if (!themedFrame) {
      service.DrawBorder(context, record, rect, border, nullptr);
    }
    const bool rightToLeft = record->flags.Has(ObjectFlag::RightToLeft);
    unsigned textFlags =
        rpColumnBaseTextFlags(flags, rightToLeft, part.columnFlags.Has(ColumnFlag::UseInternalLeading));

    // The edit styles that paint the whole cell.
    const RPBackgroundValues background = service.EvaluateBackground(part.background);
    // Builds what the whole-cell painters need from the state gathered so far. Callers pass
    // !selected, so a highlighted cell is not filled with its own background; a fill also needs a
    // colour that isn't transparent and background mode 0. The update region is handed over as a
    // pointer into the context, so the result must not outlive it.
    auto cellPaint = [&](bool opaque) {
      RPCellPaint cell{.dc = dc};
      cell.updateRegion = context.updateRegion ? &*context.updateRegion : nullptr;
      cell.offscreen = offscreen;
      cell.printing = printing;
      cell.selected = selected;
      cell.textColour =
          rpResolveColour(selected ? kHighlightText : static_cast<std::uint32_t>(rpNumber(instance, part.colour)));
      cell.backgroundColour = rpResolveColour(background.colour);
      cell.opaque = opaque && !rpIsTransparentColour(background.colour) && background.mode == 0;
      cell.theme = theme;
      cell.hot = theme != nullptr && theme->hotColumn == record && theme->hotRow == row && !preview;
      cell.hotIndex = theme != nullptr ? theme->hotItem : -1;
      cell.checkMark = instance.state2.Has(State2::PlatformVersion4);
      // Has to come last, since it overwrites the selection, fill and colours set above. Clearing
      // `selected` makes the painters use the black and white given here and not the highlight.
      if (selected && rpCellInSelection(instance, *record, row)) {
        // A cell of the control's cell selection: white on an opaque black background, its glyphs and buttons too.
        cell.selected = false;
        cell.opaque = true;
        cell.textColour = platform::Rgb(255, 255, 255);
        cell.backgroundColour = platform::Rgb(0, 0, 0);
      }
      return cell;
    };
    const int alignment = rpNumber(instance, part.alignment);
    // A column without the check-box record falls through and is shown as text.
    if (rpHasEditStyle(flags, kCheckBox) && part.styleRecord.checkBox) {
      const RPCellPaint cell = cellPaint(!selected);
      // An item without text is passed as the null code, so a style that uses that code as its on
      // or off value can match it. Radio buttons get no value at all in that case.
      const auto item = rpColumnItemText(instance, part.column, row);
      rpPaintCheckBox(
          cell, *part.styleRecord.checkBox, flags,
          item ? std::optional<std::u16string_view>(*item) : std::optional<std::u16string_view>(kNullCodeValue),
          rightToLeft, alignment == 2, rect,
          rpEditGlyphSize(dc, printing, offscreen, (flags & check_flags::kScale) != 0));
      return 1;
    }
    if (rpHasEditStyle(flags, kRadioButtons)) {
      const RPCodeTable* codes = rpColumnCodeTable(instance, part.column);
      // With fewer than two codes there is nothing to choose between, and the cell goes on to be
      // painted as text.
      if (codes != nullptr && codes->entries.size() >= 2) {
        const RPCellPaint cell = cellPaint(!selected);
        const auto item = rpColumnItemText(instance, part.column, row);
        rpPaintRadioButtons(cell, *codes, item ? std::optional<std::u16string_view>(*item) : std::nullopt, part.limit,
                            flags, rightToLeft, rect,
                            rpEditGlyphSize(dc, printing, offscreen, (flags & kRadioCheckScale) != 0));
        return 1;
      }
    }
    if (rpHasEditStyle(flags, kRichEdit)) {
      // An auto-sized cell that measured no height gets neither themed frame nor text, yet still
      // counts as painted.
      const bool zeroHigh = record->flags.Has(ObjectFlag::HeightAutosize) && !names && rect.Height() == 0;
      if (themedFrame) {
        if (!zeroHigh) {
          rect = DrawThemedEditFrame(dc, *theme, ThemedEditState(instance, part, record, row, selected, preview), rect);
        }
        if (selected) {
          dc.FillSolidRect(rect, platform::GetSysColor(platform::COLOR_HIGHLIGHT));
        }
      } else if (!service.PaintBackgroundBlock(background, dc, rect, {}) && !rpIsTransparentColour(background.colour)) {
        dc.FillSolidRect(rect, rpResolveColour(background.colour));
      }
      if (!zeroHigh) {
        const auto item = rpColumnItemText(instance, part.column, row);
        if (item) {
          const auto colour = static_cast<std::uint32_t>(rpNumber(instance, part.colour));
          // Zoomed as the fonts of the other cells: the control's zoom, and in print preview its zoom as well.
          int zoom = instance.zoom > 0 ? instance.zoom : 100;
          // The two zooms multiply as percentages in whole numbers: 150 with a preview zoom of 50
          // gives 75, and 125 with 33 gives 41, the fraction dropped.
          if (instance.state.Has(State::PrintPreview) && instance.previewZoom > 0)
            zoom = zoom * instance.previewZoom / 100;
          service.Presentation().PaintRichTextCell(dc, *item, rect, rpResolveColour(selected ? kHighlightText : colour),
                                                   zoom);
        }
      }
      return 1;
    }
    if (rpHasEditStyle(flags, kDdlb) || rpHasEditStyle(flags, kDdrp)) {
      // The table's current row is the first row of the detail, so the part's offset is taken off
      // again: row 5 with offset 1 matches current row 4. The cell is current only while the
      // control has the focus and an edit record is set.
      const bool current = !preview && instance.edit.currentRecord >= 0 &&
                           table->currentRow == row - part.rowInDetail && instance.state.Has(State::Focus) &&
                           table->currentColumn == part.column;
      // The arrow shows on the current cell if it can be edited, or on each row when it serves as
      // the border. Other drop-down cells fall through to plain text.
      if (arrowAsBorder || (current && !Protected(instance, part))) {
        if (theme != nullptr && (border == 0 || border == kBorderLowered)) {
          // The themed edit background around the cell; inside it the highlight, or the detail band's colour
          // where the cell would show through.
          rect = DrawThemedEditFrame(dc, *theme, theme_state::kEditNormal, rect);
          if (selected) {
            dc.FillSolidRect(rect, platform::GetSysColor(platform::COLOR_HIGHLIGHT));
          } else if (context.backgroundMode == 1) {
            dc.FillSolidRect(rect, rpResolveColour(DetailColour(service, instance)));
          }
        }
        const RPCellPaint cell = cellPaint(!selected);
        const RPCellText text = rpColumnDisplayText(instance, part, row);
        const std::uint32_t painterFlags = rpDropDownPainterFlags(flags);
        // Zoom 150 gives 1.5; a zoom of 0 or less counts as 100 percent. The same factor serves
        // both directions of the button.
        const double scale = instance.zoom > 0 ? instance.zoom / 100.0 : 1.0;
        rpPaintDropDownCell(cell, painterFlags, rightToLeft, border != 0, rect, text.text,
                            rpDropDownButtonMetrics(rect, scale, scale), cell.backgroundColour);
        return 1;
      }
    }

    // The display text and its colour.
    RPCellText text;
    if (names) {
      text.text = record->name;
      // The column's name from the table stands in when the object has none. Columns count from 1,
      // so 0 never names one.
      if (text.text.empty() && part.column > 0 && part.column < table->ColumnCount()) {
        text.text = table->columns[static_cast<std::size_t>(part.column)].name;
      }
    } else if (instance.state.Has(State::QueryMode)) {
      // A criteria cell shows the criterion as it was typed.
      text.text = rpGetGobItemText(instance, row, *record);
    } else {
      text = rpColumnDisplayText(instance, part, row);
    }

    // 10, 11. Colours and background.
    if (selected) {
      service.SetTextColour(kHighlightText, context);
    } else {
      service.SetTextColour(
          text.colour != 0 ? text.colour : static_cast<std::uint32_t>(rpNumber(instance, part.colour)), context);
    }
    const int blur = rpNumber(instance, part.effects.blur);
    const int transparency = rpNumber(instance, part.effects.transparency);
    const int escapement = part.font ? rpNumber(instance, part.font->escapement) : 0;
    // With several rows in a detail the cell lays the highlight behind its own text; with one, the
    // text is drawn transparently over what is already there. The context's mode is set along with
    // the device's because the spin buttons read it below: 0 is opaque, 1 transparent.
    if (selected && instance.rowsPerDetail > 1) {
      const platform::Colour highlight = platform::GetSysColor(platform::COLOR_HIGHLIGHT);
      dc.SetBackgroundColour(highlight);
      dc.SetBackgroundMode(platform::BackgroundMode::Opaque);
      context.backgroundMode = 0;
    } else if (selected) {
      dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
      context.backgroundMode = 1;
    } else {
      service.SetBackground(background, context, &rect, rpObjectBackgroundPlacement(rect, alignment, escapement));
    }

    // The themed edit frame. A selected cell counts as not themed after it.
    bool themedNow = theme != nullptr;
    // Comes after the background, which was set for the full cell. From here the rectangle is the
    // theme's content area, and alignment, buttons and text work inside it.
    if (themedFrame) {
      if (!(record->flags.Has(ObjectFlag::HeightAutosize) && !names && rect.Height() == 0)) {
        rect = DrawThemedEditFrame(dc, *theme, ThemedEditState(instance, part, record, row, selected, preview), rect);
      }
      if (selected) {
        dc.FillSolidRect(rect, platform::GetSysColor(platform::COLOR_HIGHLIGHT));
        themedNow = false;
      }
    }
    // A cell of the control's cell selection.
    rpPaintSelectedCell(service, *record);

    // Alignment.
    if (names) {
      textFlags = (textFlags & ~dt::kWordBreak) | dt::kSingleLine;
    } else if (queryMode && row == 0 && instance.state2.Has(State2::QuerySort) && !text.text.empty() &&
               text.text.front() == u'(') {
      // The sort row shows no "(not sorted)".
      text.text = u" ";
    } else {
      int aligned = alignment;
      // A right-to-left column gets alignment 1 whatever its own, so a centred one (2) becomes 1
      // too, unless the startup settings turn this off. The settings are read only for such
      // columns.
      if (rightToLeft && !runtime::ReadEngineStartupSettings().rtlNoAlignment) {
        aligned = 1;
      }
      textFlags |= rpAlignmentTextFlags(aligned);
    }
    // Short cells.
    textFlags = rpShortCellTextFlags(textFlags, rect.Height(), dc.GetTextMetrics().height, printing);
    // The buttons of an edit mask at the right edge; the text keeps the rest. Query mode types a masked
    // column's criteria as text (the criteria editor): its cells show no buttons.
    const bool maskButtons = rpHasEditStyle(flags, kEditMask) && !queryMode;
    // Each button takes its width off the right edge in turn, so with both flags set the calendar
    // button stands to the left of the spin buttons.
    if (maskButtons && (flags & kMaskSpin) != 0) {
      const int width = rpEditMaskSpinWidth(dc, rect);
      // The buttons stand on the cell's opaque background; a selected cell shows none behind them.
      std::optional<platform::Colour> backing;
      if (!(selected && !preview) && context.backgroundMode == 0 && context.backgroundColour != kColourNotSet) {
        backing = rpResolveColour(context.backgroundColour);
      }
      rpDrawEditMaskSpin(dc, {rect.right - width, rect.top, rect.right, rect.bottom}, backing);
      // Without a theme a gap of 2 pixels parts text and buttons: with a right edge of 200 and a
      // width of 16 the text ends at 182, with a theme at 184. A selected cell in a themed frame
      // gets the gap as well.
      rect.right -= width + (themedNow ? 0 : 2);
    }
    if (maskButtons && (flags & kMaskCalendar) != 0) {
      const int width = rpEditMaskCalendarButtonWidth(dc);
      // In the detail band the button is left out on paper and in preview, but its width is still
      // taken off below, so the text keeps the same room as on the screen.
      if (!(inDetail && (printing || preview))) {
        // Pressed on a selected row and on the tree's current cell.
        const bool pressed = rpIsRowSelected(instance, row) || rpIsCellSelected(instance, *record, row);
        rpDrawEditMaskCalendarButton(dc, {rect.right - width, rect.top, rect.right, rect.bottom}, pressed);
      }
      rect.right -= width;
    }
    // Ellipsis.
    if ((rpHasEditStyle(flags, kEdit) && (flags & kEditUseEllipsis) != 0) ||
        (rpHasEditStyle(flags, kEditMask) && (flags & kMaskUseEllipsis) != 0)) {
      textFlags |= dt::kEndEllipsis;
    }
    // A cell that names a picture file.
    if (part.columnFlags.Has(ColumnFlag::BitmapName) && !names) {
      // Here the display text is the picture's name and is not drawn; the picture gets what the
      // frame and buttons left of the cell.
      rpPaintPictureCell(service, record, row, text.text, rect);
      return 1;
    }
    // 19, 20. The text.
    const bool fitted = (record->flags.Has(ObjectFlag::HeightAutosize) || (textFlags & dt::kJustify) != 0) && !names;
    if (fitted && !rightToLeft && escapement == 0 && !offscreen && instance.state3.Has(State3::ReplaceTabWithSpace)) {
      // The fitted output lays tabs out as four blanks when the instance asks for it.
      text.text = runtime::rpReplaceCharWithText(text.text, u'\t', u"    ");
    }
    // The border is passed as 0 inside a themed frame, since the rectangle already excludes that
    // frame. Blur and transparency are dropped for a selected cell, which leaves the highlight
    // text plain.
    rpDrawObjectText(service, context,
                     {.text = text.text,
                      .rect = rect,
                      .flags = textFlags,
                      .escapement = escapement,
                      .blur = selected ? 0 : blur,
                      .transparency = selected ? 0 : transparency,
                      .fitted = fitted,
                      .rightToLeft = rightToLeft,
                      .alignedMargin = !names && !themedFrame,
                      .frame = themedFrame ? std::int16_t{0} : border,
                      .object = record});
    return 1;
  }
};

}  // namespace

// Nothing means that the table, the column or the text could not be had, which callers must keep
// apart from an empty string.
std::optional<std::u16string> rpColumnItemText(RPInstance& instance, int column, std::int32_t row) {
  RPTableRecord* table = instance.table.get();
  // Valid numbers run from 1 to ColumnCount() - 1: with a count of 4 they are columns 1 to 3.
  if (table == nullptr || column < 1 || column >= table->ColumnCount()) {
    return std::nullopt;
  }
  std::u16string text;
  // This call counts rows from 1, so row 0 here is its row 1.
  const int result = rpItemString(*table, row + 1, column, 0, false, text);
  if (result < 0) {
    return std::nullopt;
  }
  return text;
}

// The form for a single cell. A loop over many rows can call the Into form with one string and
// reuse its buffer.
RPCellText rpColumnDisplayText(RPInstance& instance, RPColumnPart& part, std::int32_t row) {
  RPCellText out;
  out.colour = rpColumnDisplayTextInto(instance, part, row, out.text);
  return out;
}

// Answers the format's colour, or 0 for none, and replaces the text on each path, so nothing of
// the buffer's former content is shown. The steps build on one another: format, then code table or
// mask, then password.
std::uint32_t rpColumnDisplayTextInto(RPInstance& instance, RPColumnPart& part, std::int32_t row,
                                      std::u16string& text) {
  RPTableRecord* table = instance.table.get();
  if (table == nullptr || !table->primary || part.column < 1 || part.column >= table->ColumnCount()) {
    text.clear();
    return 0;
  }
  const RPColumnDef& def = table->columns[static_cast<std::size_t>(part.column)];
  // A drop-down child column is finished here; code table, mask and password are not applied to
  // it.
  if (rpHasEditStyle(part.editStyle, kDdrp)) {
    RPCellText shown = rpDropDownChildDisplayText(instance, part, row, rpDropDownChildOf(instance, part));
    text = std::move(shown.text);
    return shown.colour;
  }
  RPItemValue value;
  table->primary->GetItem(row, part.column, value);
  // The call takes no row, so a format expression sees the instance's evaluation row. Paint has
  // set that to this row; another caller has to do the same if the format depends on the row.
  const auto format = rpEvalFormatAttr(instance, part.format.get(), def.type);
  std::uint32_t colour = FormatValueInto(instance, value, def.type, format.get(), text);
  const int kind = rpColumnValueKind(part.editStyle, part.styleRecord.editMask != nullptr, static_cast<int>(def.type));
  if (kind == kDisplayKindLookup) {
    const RPCodeTable* codes = rpColumnCodeTable(instance, part.column);
    // The formatted text is looked up first. For a number, grouping can hide a match: 1000 shown
    // as "1,000" misses the code "1000", so the item is tried again without a format. A null item
    // with empty text is looked up by the null code instead. If nothing matches, the formatted
    // text stays.
    if (auto display = rpCodeTableDataToDisplay(codes, text)) {
      text = std::move(*display);
    } else if (IsNullItem(value) && text.empty()) {
      if (auto nullDisplay = rpCodeTableDataToDisplay(codes, kNullCodeValue)) {
        text = std::move(*nullDisplay);
      }
    } else if (IsNumericType(def.type)) {
      const RPCellText plain = FormatValue(instance, value, def.type, nullptr);
      if (auto display = rpCodeTableDataToDisplay(codes, plain.text)) {
        text = std::move(*display);
      }
    }
  }
  // The mask starts again from the item, not from the formatted text, and its colour replaces the
  // earlier one, so a colour from the format is lost unless the mask path itself used the format.
  if (kind == kDisplayKindEditMask) {
    RPCellText masked = EditMaskText(instance, part, def, value, format.get());
    text = std::move(masked.text);
    colour = masked.colour;
  }
  // Stands last so that it masks the text that would really be shown, a code table's display value
  // included.
  if (rpHasEditStyle(part.editStyle, kEdit) && (part.editStyle & kEditPassword) != 0) {
    text = rpMaskPassword(text);
  }
  return colour;
}

// Takes the child from the caller, and a null one gives the raw item text. The checks are repeated
// here because this can be called directly and the lookup behind it indexes the columns unchecked.
RPCellText rpDropDownChildDisplayText(RPInstance& instance, RPColumnPart& part, std::int32_t row, RPInstance* child) {
  RPTableRecord* table = instance.table.get();
  if (table == nullptr || !table->primary || part.column < 1 || part.column >= table->ColumnCount()) {
    return {};
  }
  const RPColumnDef& def = table->columns[static_cast<std::size_t>(part.column)];
  RPItemValue value;
  table->primary->GetItem(row, part.column, value);
  const auto format = rpEvalFormatAttr(instance, part.format.get(), def.type);
  return DropDownChildText(instance, part, row, child, value, format.get());
}

// The painter class is local to this source, so other code gets one only through this call, and
// the caller owns it.
std::unique_ptr<IRPObjectPainter> rpMakeColumnPainter() {
  return std::make_unique<RPColumnPainter>();
}

}  // namespace rp
