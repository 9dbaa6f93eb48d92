/*
 * Writes a page as one HTML table through a shared tag writer, and can also write a plain data
 * table, its header row or a column's code list. For a page, OpenDocument settles cells and
 * columns and opens the table, a region made by CreateRegion writes each band's rows, and
 * CloseDocument ends the table. Regions read the column grid, cells and arguments held by the
 * renderer, so Begin has to come first. Each region also remembers start tags between data rows,
 * so that a later row may need only its value written.
 */
#include "engine/web/html_table_renderer.h"

#include <algorithm>
#include <utility>

#include "engine/core/band_record.h"
#include "engine/core/instance.h"
#include "engine/core/units.h"
#include "engine/data/code_table.h"
#include "engine/data/item_operations.h"
#include "engine/data/table.h"
#include "engine/data/table_record.h"
#include "engine/data/view_metrics.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/edit_style_options.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/grid_layout.h"
#include "engine/layout/object_geometry.h"
#include "engine/paint/objects/object_visit.h"
#include "engine/web/html/html32_writer.h"
#include "engine/web/html/html_escaping.h"
#include "engine/web/html_object_parts.h"
#include "engine/web/web_gen_args.h"
#include "platform/window/system_metrics.h"
#include "runtime/script/host_runtime.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace {

// Both are single bits tested within a colour word, not whole colours to compare with.
constexpr std::uint32_t kTransparentColour = 0x20000000;
constexpr std::uint32_t kSystemColour = 0x40000000;
constexpr int kHighlightColour = 13, kHighlightTextColour = 14;
// The rules code of every table the layout writes.
constexpr std::int32_t kRulesNone = 5;
// Four blanks before every cell keep the page readable.
constexpr std::u16string_view kIndent = u"    ";

bool IsGridLike(const RPInstance& instance) {
  return IsGridStyle(instance.presentationStyle);
}

}  // namespace

// The body asks Arguments() instead of the parameter, which is null once the base initialiser has
// moved from it.
RPHTMLTableRenderer::RPHTMLTableRenderer(std::unique_ptr<RPHTMLGenArgs> arguments, std::int32_t firstColumnNumber,
                                         std::int32_t lastColumnNumber, std::int16_t cellWidth, std::int16_t cellHeight,
                                         bool resolveOverlaps)
    : RPSGMLTableRenderer(firstColumnNumber, lastColumnNumber, cellWidth, cellHeight, resolveOverlaps),
      RPHTMLRenderer(std::move(arguments)) {
  if (Arguments() != nullptr) Arguments()->freeLayout = false;
}

RPHTMLTableRenderer::~RPHTMLTableRenderer() = default;

// PageTableStyle dereferences the instance pointer of the table base, so that half needs the
// instance as well as the HTML half, before OpenDocument runs.
void RPHTMLTableRenderer::Begin(RPInstance& in) {
  RPHTMLRenderer::Begin(in);
  BindInstance(in);
}

// The whole word is stored, flag bits included, and either bit makes the table transparent:
// 0x40000000 is transparent, 0x00FFFFFF is not. BandStyle differs, as it tests the transparent bit
// alone.
RPCellStyle RPHTMLTableRenderer::PageTableStyle() const {
  RPCellStyle style;
  rpInitCellStyle(style);
  const std::uint32_t colour = RPSGMLTableRenderer::instance->backgroundSettings.colour;
  style.backgroundColour = static_cast<std::int32_t>(colour);
  style.transparentBackground = (colour & (kTransparentColour | kSystemColour)) != 0;
  return style;
}

void RPHTMLTableRenderer::OpenDocument() {
  RPHTMLRenderer::OpenDocument();
  // Cells and columns are settled before the start tag, because totalWidth goes into that tag and
  // the column widths into the row below it.
  BuildCells();
  AssignColumns();
  RPHTMLGenArgs& a = *Arguments();
  RPCellStyle style = PageTableStyle();
  // The requested width is only a switch: -1 is passed on as -1, and any other value gives way to
  // the laid-out width. With a.width 500 and totalWidth 620, 620 is written.
  const std::int32_t tableWidth = a.width == -1 ? -1 : totalWidth;
  const std::u16string id = a.webControl ? GetControlId() : std::u16string();
  Writer().WriteTableBegin(a.gridStyle, &style, a.border, a.cellSpacing, a.cellPadding, tableWidth, kRulesNone,
                           rpGivenUnlessEmpty(id));
  Writer().WriteNewLine();
  // Grid-like styles need no such row, since Render passes the column width with their cells; for
  // other styles it passes 0.
  if (!IsGridLike(*Instance())) {
    // One row of empty cells carries the column widths; its cells are left open.
    Writer().WriteRowBegin({}, nullptr, {});
    for (const RPTableColumn& column : Columns()) Writer().WriteCellBegin({}, nullptr, 0, 0, column.width, a.noWrap);
    Writer().WriteRowEnd();
    Writer().WriteNewLine();
  }
}

void RPHTMLTableRenderer::RenderBand(RPBandRecord& band, std::int32_t row, bool fixedBand) {
  RenderBandThroughRegion(band, row, fixedBand);
}

// The region keeps references to this renderer and to the band, so it must not outlive either. Its
// remembered start tags last as long as it does, so they are reused only while the same region
// renders further rows.
std::unique_ptr<RPTextRegion> RPHTMLTableRenderer::CreateRegion(RPBandRecord& band) {
  auto region = std::make_unique<RPHTMLTableRegion>(*this, band);
  region->Prepare();
  return region;
}

// The table's end tag has to be written before the base closes the document and is given the
// output.
void RPHTMLTableRenderer::CloseDocument(std::u16string* output) {
  Writer().WriteTableEnd();
  RPHTMLRenderer::CloseDocument(output);
}

// The result tells only whether this kind of object is rendered; visibility comes back through
// cell->hidden, so a caller has to look at both. The object behind `cell` must not itself be
// defined const, because it is written to.
bool RPHTMLTableRenderer::IsObjectVisible(RPObjectRecord* object, const RPCellStyle* cell, const RPCellStyle* band) {
  const bool rendered = IsKindRendered(object, cell, band);
  if (rendered && cell != nullptr && object != nullptr) {
    // The cell styles a region hands in are its own, writable ones: an invisible object keeps its cell, hidden.
    auto* writable = const_cast<RPCellStyle*>(cell);
    writable->hidden = !EvaluateVisibility(object);
  }
  return rendered;
}

// Column 0 is skipped here and in WriteDataTable alike, which keeps names above their values. A
// column with no name at all still gets an empty header cell, so the later ones do not shift.
void RPHTMLTableRenderer::WriteColumnNames(RPInstance& in) {
  Writer().WriteRowBegin({}, nullptr, {});
  if (in.table) {
    for (int c = 1; c < in.table->ColumnCount(); ++c) {
      const RPColumnDef& column = in.table->columns[c];
      Writer().WriteHeaderCellBegin({}, nullptr, 0, 0, 0);
      std::u16string_view name = column.name;
      if (name.empty()) {
        name = column.dbName;
        // Only the part behind the last dot is kept: "sales.orders.id" gives "id", and a name
        // without a dot stays whole.
        if (const auto dot = name.rfind(u'.'); dot != std::u16string_view::npos) name = name.substr(dot + 1);
      }
      if (!name.empty()) Writer().WriteEscapedText(name, false, false);
      Writer().WriteHeaderCellEnd();
    }
  }
  Writer().WriteRowEnd();
}

// Calls Begin itself and goes round OpenDocument and the regions, so no layout, band or cell style
// plays a part. Without a table the result is a table holding one empty header row.
void RPHTMLTableRenderer::WriteDataTable(RPInstance& in, std::u16string& output) {
  Begin(in);
  Writer().WriteTableBegin(true, nullptr, -1, -1, -1, -1, kRulesNone, {});
  WriteColumnNames(in);
  if (in.table) {
    const std::int32_t rows = rpTableRowCount(in);
    std::u16string text;
    for (std::int32_t row = 0; row < rows; ++row) {
      Writer().WriteRowBegin({}, nullptr, {});
      for (int c = 1; c < in.table->ColumnCount(); ++c) {
        Writer().WriteCellBegin({}, nullptr, 0, 0, 0, false);
        text.clear();
        // The loop counts rows from 0 but items are asked for from 1: with three rows, items 1, 2
        // and 3 are read.
        rpItemString(*in.table, row + 1, c, 0, false, text);
        Writer().WriteEscapedText(text, false, false);
        Writer().WriteCellEnd();
      }
      Writer().WriteRowEnd();
    }
  }
  Writer().WriteTableEnd();
  Writer().WriteDocument(output);
}

// No table tags are written around the row, so the caller has to place it inside a table.
void RPHTMLTableRenderer::WriteColumnHeaderRow(RPInstance& in, std::u16string& output) {
  Begin(in);
  WriteColumnNames(in);
  Writer().WriteDocument(output);
}

// Unlike the data table, this does not call Begin: the instance and arguments are dereferenced as
// they stand and must already be set. An object without a column part or code table yields an
// empty table.
void RPHTMLTableRenderer::WriteCodeTable(RPObjectRecord& column, std::u16string& output, const RPCellStyle& cell) {
  // Works on a copy with its position removed, so the list flows where it is placed while the
  // caller's style stays unchanged.
  RPCellStyle style = cell;
  style.x = style.y = 0;
  style.absolutelyPositioned = false;
  Writer().WriteTableBegin(false, &style, -1, -1, -1, -1, kRulesNone, {});
  const RPColumnPart* part = rpWebColumnPart(&column);
  const RPCodeTable* codes = part != nullptr ? rpColumnCodeTable(*Instance(), part->column) : nullptr;
  if (codes != nullptr) {
    const std::u16string& name = Arguments()->objectName;
    for (std::size_t i = 0; i < codes->entries.size(); ++i) {
      Writer().WriteRowBegin({}, nullptr, {});
      // Entries are numbered from 0 in table order: for the object name "state" the first two ids
      // are state_detail_0 and state_detail_1.
      std::u16string id = u" id=\"" + name + u"_detail_";
      runtime::shAppendNumber(id, static_cast<std::int64_t>(i));
      id += u'"';
      Writer().WriteCellBegin(id, nullptr, 0, 0, 0, true);
      Writer().WriteEscapedText(codes->entries[i].display, false, false);
      Writer().WriteCellEnd();
      Writer().WriteRowEnd();
    }
  }
  Writer().WriteTableEnd();
  Writer().WriteDocument(output);
}

// The highlight setting is copied here, so changing the arguments later does not affect a region
// already made.
RPHTMLTableRegion::RPHTMLTableRegion(RPHTMLTableRenderer& owner, RPBandRecord& forBand)
    : RPSGMLTableRegion(owner, forBand, owner.resolveOverlaps),
      renderer(owner),
      highlightText(owner.Arguments() != nullptr && owner.Arguments()->highlightText) {}

RPCellStyle RPHTMLTableRegion::BandStyle(std::int32_t row, bool& selected) {
  RPCellStyle style;
  rpInitCellStyle(style);
  const AttrRef& colour = band.background.colour;
  // A band without a colour shows what lies beneath it, as it is painted.
  const std::uint32_t word =
      colour ? static_cast<std::uint32_t>(rpEvalNumAttr(instance, colour.get())) : kTransparentColour;
  style.backgroundColour = static_cast<std::int32_t>(word);
  // A band of height 0 counts as transparent even when it has a colour of its own.
  style.transparentBackground = band.height == 0 || (word & kTransparentColour) != 0;
  style.height = rpUnitsToPixelsY(instance, band.height);
  const RPHTMLGenArgs* a = renderer.Arguments();
  // Only a detail band with some height, one row across, in a web control that is not nested can
  // show selection. The test for a negative row stands before the lookup, so such a row is never
  // looked up.
  selected = &band == instance.detail.get() && band.height > 0 && rpRowsAcross(&instance) == 1 &&
             !instance.style.Has(InstanceStyle::NestedChild) && !instance.state2.Has(State2::NestedChildInstance) &&
             a != nullptr && a->webControl && row >= 0 && rpIsRowSelected(instance, row);
  if (selected) {
    // Both fields change together: a band without a colour was marked transparent above, and the
    // selection colour would not show if that mark stayed.
    style.backgroundColour = static_cast<std::int32_t>(platform::GetSysColor(kHighlightColour));
    style.transparentBackground = false;
  }
  return style;
}

// Reads readOnly and tabStop, so the cell must have been prepared first. Objects without a column
// part, and drop-downs that are read-only or out of the tab sequence, take the selection colours.
void RPHTMLTableRegion::Highlight(RPObjectRecord& object, RPCellStyle& cell) {
  if (const RPColumnPart* column = rpWebColumnPart(&object)) {
    const std::uint32_t style = edit_options::Style(rpWebEditStyle(instance, *column));
    const bool dropDown = (style & (edit_options::kDdlb | edit_options::kDdrp)) != 0;
    if (dropDown && !cell.readOnly && cell.tabStop != TabStop::NotInSequence) return;
  }
  cell.textColour = static_cast<std::int32_t>(platform::GetSysColor(kHighlightTextColour));
  cell.backgroundColour = static_cast<std::int32_t>(platform::GetSysColor(kHighlightColour));
}

// Every refusal comes before anything is written, so the caller can go on to write the full cell
// with nothing to undo. `text` may already hold the value by then and has to be cleared again.
bool RPHTMLTableRegion::WriteFixedCell(std::size_t at, RPObjectRecord& object, std::int32_t row,
                                       std::int32_t colourBeneath, std::u16string& text) {
  if (at >= fixedCells_.size()) return false;
  const FixedCell& fixed = fixedCells_[at];
  // A selected row has another band colour and so is usually refused here and written in full. The
  // stored tag is not replaced by that, and later rows in the first colour use it again.
  if (!fixed.fixed || fixed.colourBeneath != colourBeneath) return false;
  std::uint32_t colour = 0;
  text.clear();
  if (!renderer.ColumnCellText(object, row, text, colour) || colour != fixed.colour) return false;
  // The style a full preparation would have made takes its number all the same: the classes made later are
  // numbered as they would have been.
  runtime::shUniqueNumber();
  RPHTML32& writer = *renderer.Arguments()->tagWriter;
  writer.WriteText(kIndent);
  // The tag was cut from the body as finished markup, so it is appended raw; only the value is
  // escaped.
  writer.MutableBody() += fixed.startTag;
  writer.WriteEscapedText(text, false, fixed.keepSpaces);
  writer.WriteCellEnd();
  return true;
}

void RPHTMLTableRegion::Render(std::int32_t row, bool fixedBand, std::int32_t /*endRow*/) {
  if (rowCount == 0 || row == kPageBreakRow) return;
  RPHTML32& writer = *renderer.Arguments()->tagWriter;
  const RPHTMLGenArgs& a = *renderer.Arguments();
  bool selected = false;
  RPCellStyle bandStyle = BandStyle(row, selected);
  const std::u16string bandId =
      a.webControl || a.forceElementEvents ? renderer.GetBandId(&band, row) : std::u16string();
  std::u16string regionAttributes;
  if (a.forceElementEvents) renderer.WriteRegionAttributes(regionAttributes, band);
  const bool gridLike = IsGridStyle(instance.presentationStyle);
  const RPGridLayout* grid = gridLike ? instance.gridLayout.get() : nullptr;
  const auto& columns = renderer.Columns();
  std::u16string text, events;
  RPCellStyle style;  // one for every cell, made afresh for each but keeping the room of its texts
  // The size is the same on each call while the matrix is unchanged, so tags remembered from
  // earlier rows survive. The lower bound of 0 keeps a negative column count from turning into a
  // huge unsigned size.
  fixedCells_.resize(static_cast<std::size_t>(rowCount) * static_cast<std::size_t>(std::max(matrixColumns, 0)));
  for (std::int32_t r = 0; r < rowCount; ++r) {
    writer.WriteRowBegin(a.forceElementEvents ? std::u16string_view(regionAttributes) : std::u16string_view(),
                         &bandStyle, rpGivenUnlessEmpty(bandId));
    writer.WriteNewLine();
    for (std::int32_t c = 0; c < columnCount && c < matrixColumns; ++c) {
      const std::int32_t width = gridLike && c < static_cast<std::int32_t>(columns.size()) ? columns[c].width : 0;
      const RPMatrixEntry& entry = At(r, c);
      if (entry.mark == MatrixMark::Empty || entry.mark == MatrixMark::EmptyFirstColumn) {
        writer.WriteText(kIndent);  // blanks alone: nothing to escape
        RPCellStyle hidden;
        rpInitCellStyle(hidden);
        hidden.hidden = true;
        // A column that is not shown still gets its cell, hidden, so the cells after it stay under
        // their own columns.
        const bool columnHidden =
            grid != nullptr && static_cast<std::size_t>(c) < grid->EntryCount() && !grid->EntryAt(c).shown;
        writer.WriteCellBegin({}, columnHidden ? &hidden : nullptr, 0, 0, width, false);
        writer.WriteCellEnd();
      } else if (entry.mark == MatrixMark::Cell) {
        RPTableCell& cell = renderer.Cells()[entry.cell];
        RPObjectRecord& object = *cell.object;
        // Entries lie row by row: with 5 matrix columns, row 1 and column 3 give 1 * 5 + 3 = 8.
        const std::size_t at = static_cast<std::size_t>(r) * static_cast<std::size_t>(matrixColumns) + c;
        FixedCell* first = nullptr;
        if (!fixedBand) {
          // The `continue` skips the line break at the loop's end, which is why one is written
          // here.
          if (WriteFixedCell(at, object, row, bandStyle.backgroundColour, text)) {
            writer.WriteNewLine();
            continue;
          }
          FixedCell& fixed = fixedCells_[at];
          // Marked before asking, so an object whose cell is not fixed is asked about only once;
          // `first` is set only for a row whose output is to be examined below.
          if (!fixed.tried) {
            fixed.tried = true;
            if (renderer.ColumnCellIsFixed(object)) first = &fixed;
          }
        }
        rpInitCellStyle(style);
        style.fixedBand = fixedBand;
        text.clear();
        renderer.PrepareCell(&object, style, text, row, static_cast<std::uint32_t>(bandStyle.backgroundColour),
                             nullptr);
        // Has to follow PrepareCell, which receives the style to fill, and precede the start tag,
        // which is written from that style.
        if (highlightText && selected) Highlight(object, style);
        // The end positions are exclusive: a cell from column 2 to end column 5 spans 3 columns.
        const std::int32_t colspan = cell.endColumn - cell.firstColumn;
        const std::int32_t rowspan = cell.endRow - cell.firstRow;
        writer.WriteText(kIndent);  // blanks alone: nothing to escape
        events.clear();
        const bool hasEvents = renderer.WriteObjectEvents(events, &object, &style);
        const std::u16string_view eventText = hasEvents ? std::u16string_view(events) : std::u16string_view();
        // Taken after the indent, because WriteFixedCell writes its own. Offsets are kept instead
        // of views, since the body may move in memory as it grows.
        const std::size_t tagFrom = writer.Body().size();
        if (!fixedBand) {
          const bool plain = object.kind == ObjectKind::Button || object.kind == ObjectKind::Rectangle;
          writer.WriteCellBegin(eventText, plain ? nullptr : &style, colspan, rowspan, width, a.noWrap);
        } else {
          writer.WriteHeaderCellBegin(eventText, object.kind == ObjectKind::Button ? nullptr : &style, colspan, rowspan,
                                      width);
        }
        // A fixed band's text keeps its blanks; a data row's text does not.
        const bool keep = style.keepSpaces;
        // Changed only after the start tag is written, so it affects the object's text and not the
        // tag.
        if (fixedBand && object.kind == ObjectKind::Text) style.keepSpaces = true;
        const std::size_t tagTo = writer.Body().size();
        renderer.WriteObjectIfVisible(&object, &style, &bandStyle, text);
        if (first != nullptr && text.empty()) {
          // An empty value cannot show whether the element holds the value: the next row is looked at instead.
          first->tried = false;
        } else if (first != nullptr) {
          // The cell is fixed when its element holds the value text alone, escaped, as every later row's will.
          std::u16string value, escaped;
          std::uint32_t colour = 0;
          rpAppendHtmlEscaped(escaped, text, false, style.keepSpaces);
          const std::u16string_view body = writer.Body();
          // Runs before the end tag is written, so the body's tail is the element's content alone;
          // a link around the value makes the comparison fail. ColumnCellText must give the same
          // text too, since later rows take their value from it instead of PrepareCell. The size
          // checks come first because substr throws when it starts past the end.
          if (tagTo >= tagFrom && body.size() >= tagTo && body.substr(tagTo) == escaped &&
              renderer.ColumnCellText(object, row, value, colour) && value == text) {
            first->fixed = true;
            first->startTag.assign(body.substr(tagFrom, tagTo - tagFrom));
            first->colour = colour;
            first->colourBeneath = bandStyle.backgroundColour;
            first->keepSpaces = style.keepSpaces;
          }
        }
        style.keepSpaces = keep;
        if (fixedBand) {
          writer.WriteHeaderCellEnd();
        } else {
          writer.WriteCellEnd();
        }
      }
      // Entries with any other mark get only this line break: a cell added where another one spans
      // would push the rest of the row aside.
      writer.WriteNewLine();
    }
    writer.WriteRowEnd();
    writer.WriteNewLine();
  }
}

}  // namespace rp
