/*
 * Writes a Recordpane either as the base class's plain table or as an outer table whose cells hold
 * nested tables, one per grid column. OpenDocument makes the choice, builds the layout cells and
 * derives from them one range of layout columns per grid column; regions created afterwards read
 * those ranges to compute their spans and render rows. These steps share the enhancedGrid_ flag,
 * so it has to be settled before the first region is created. A range has the same index as its
 * grid column, and -1 marks a grid column for which no cell qualified.
 */
#include "engine/web/html_grid_renderer.h"

#include <algorithm>
#include <string>

#include "engine/control/engine_startup.h"
#include "engine/core/band_record.h"
#include "engine/core/instance.h"
#include "engine/core/units.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/edit_style_options.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/grid_layout.h"
#include "engine/layout/grid_service.h"
#include "engine/layout/object_geometry.h"
#include "engine/web/html/html32_writer.h"
#include "engine/web/html_object_parts.h"
#include "engine/web/web_gen_args.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace {

constexpr std::int32_t kRulesNone = 5;
// The number that -1 becomes when cast to 16 unsigned bits, so an empty range {-1, -1} and an
// index out of bounds give callers one common answer.
constexpr std::uint16_t kNoLayoutColumn = 65535;

bool IsGridCellKind(ObjectKind kind) {
  return kind == ObjectKind::Column || kind == ObjectKind::Text || kind == ObjectKind::Compute;
}

}  // namespace

RPHTMLGridRenderer::RPHTMLGridRenderer(std::unique_ptr<RPHTMLGenArgs> arguments)
    : RPHTMLTableRenderer(std::move(arguments), -1, -1, 8, 8, true), enhancedGrid_(EngineState().enhancedGrid) {}

RPHTMLGridRenderer::~RPHTMLGridRenderer() = default;

bool RPHTMLGridRenderer::IncludeObject(RPObjectRecord& object) {
  if (!enhancedGrid_) return RPSGMLTableRenderer::IncludeObject(object);
  const bool candidate = object.kind == ObjectKind::Rectangle || RPSGMLTableRenderer::IncludeObject(object);
  if (!candidate) return false;
  RPGridLayout* grid = RPSGMLTableRenderer::instance->gridLayout.get();
  // When the entries in use equal the entries present, no filtering takes place. Otherwise an
  // object has to be the leading object of an entry or one of its stacked objects, compared by
  // address, or it is left off the page.
  if (grid == nullptr || grid->InUse() == grid->EntryCount()) return true;
  for (std::size_t g = 0; g < grid->EntryCount(); ++g) {
    const auto& stacked = grid->EntryAt(g).stacked;
    if (grid->EntryAt(g).leading == &object || std::find(stacked.begin(), stacked.end(), &object) != stacked.end()) {
      return true;
    }
  }
  return false;
}

std::uint16_t RPHTMLGridRenderer::FirstLayoutColumn(std::int32_t g) const {
  if (g < 0 || static_cast<std::size_t>(g) >= gridColumnRanges_.size()) return kNoLayoutColumn;
  return static_cast<std::uint16_t>(gridColumnRanges_[g].first);
}
std::uint16_t RPHTMLGridRenderer::EndLayoutColumn(std::int32_t g) const {
  if (g < 0 || static_cast<std::size_t>(g) >= gridColumnRanges_.size()) return kNoLayoutColumn;
  return static_cast<std::uint16_t>(gridColumnRanges_[g].second);
}

// Both edges have to lie more than one unit beyond the leader's, so small misalignments are
// tolerated. With a leader from 10 to 110, an object from 11 to 150 does not count, one from 12 to
// 112 does. Footer objects are exempt because the footer is written as a separate table.
bool RPHTMLGridRenderer::RightOfLeader(RPObjectRecord& object, std::int32_t leaderX, std::int32_t leaderRight) {
  RPInstance& in = *RPSGMLTableRenderer::instance;
  const std::int32_t x = rpGeometryValue(in, object, GobGeometry::X);
  const std::int32_t right = x + rpGeometryValue(in, object, GobGeometry::Width);
  return x > leaderX + 1 && right > leaderRight + 1 && object.band != in.footer.get();
}

bool RPHTMLGridRenderer::NeedsPlainTable() {
  RPInstance& in = *RPSGMLTableRenderer::instance;
  RPGridLayout* grid = in.gridLayout.get();
  if (grid == nullptr || grid->EntryCount() == 0 || grid->ObjectAt(0) == nullptr) return false;
  RPObjectRecord& leader = *grid->ObjectAt(0);
  const std::int32_t x = rpGeometryValue(in, leader, GobGeometry::X);
  const std::int32_t right = x + rpGeometryValue(in, leader, GobGeometry::Width);
  for (RPObjectRecord* o = grid->RewindColumn(0); o != nullptr; o = grid->NextInColumn(0)) {
    if (RightOfLeader(*o, x, right)) return true;
  }
  return false;
}

// Pushes one range per grid column in use, even an empty one, because readers look ranges up by
// grid column number. It reads the column numbers of the cells, so BuildCells and AssignColumns
// have to run first.
void RPHTMLGridRenderer::BuildGridColumnRanges() {
  RPInstance& in = *RPSGMLTableRenderer::instance;
  RPGridLayout* grid = in.gridLayout.get();
  gridColumnRanges_.clear();
  if (grid == nullptr) return;
  const bool crosstab = in.presentationStyle == PresentationStyle::Crosstab;
  std::int32_t leaderX = 0, leaderRight = 0;
  if (RPObjectRecord* leader = grid->ObjectAt(0)) {
    leaderX = rpGeometryValue(in, *leader, GobGeometry::X);
    leaderRight = leaderX + rpGeometryValue(in, *leader, GobGeometry::Width);
  }
  for (std::size_t g = 0; g < grid->InUse(); ++g) {
    std::pair<std::int32_t, std::int32_t> range{-1, -1};
    const std::int32_t previousEnd = g > 0 ? gridColumnRanges_[g - 1].second : -1;
    for (RPObjectRecord* o = grid->RewindColumn(g); o != nullptr; o = grid->NextInColumn(g)) {
      const RPTableCell* cell = CellOf(*o);
      if (cell == nullptr) continue;
      // In a crosstab the detail cells alone define the columns: a heading can stretch over
      // several of them and would make the ranges overlap.
      if (crosstab && !(IsGridCellKind(o->kind) && o->band == in.detail.get())) continue;
      if (g == 0 && RightOfLeader(*o, leaderX, leaderRight)) continue;
      if (range.first < 0) {
        // A range may not begin inside the previous one. With a previous end of 3, a cell {2, 4}
        // met first is passed over, {3, 5} starts the range, and a later {4, 6} widens it to {3,
        // 6}.
        if (g > 0 && cell->firstColumn < previousEnd) continue;
        range = {cell->firstColumn, cell->endColumn};
        continue;
      }
      if (cell->firstColumn < range.first && cell->firstColumn >= previousEnd) range.first = cell->firstColumn;
      range.second = std::max(range.second, cell->endColumn);
    }
    gridColumnRanges_.push_back(range);
  }
}

void RPHTMLGridRenderer::OpenDocument() {
  // Settled before anything is written, since the plain table and the nested tables open the
  // document differently and CreateRegion later picks the region type by this flag.
  if (enhancedGrid_ && (NeedsPlainTable() || !Arguments()->html40)) enhancedGrid_ = false;
  if (!enhancedGrid_) {
    RPHTMLTableRenderer::OpenDocument();
    return;
  }
  RPHTMLRenderer::OpenDocument();
  BuildCells();
  AssignColumns();
  BuildGridColumnRanges();
  RPHTMLGenArgs& a = *Arguments();
  RPCellStyle style = PageTableStyle();
  const bool lines = rpGridLinesVisible(*Instance());
  style.collapseBorders = lines;
  if (a.forceElementEvents) {
    style.x = 0;
    style.keepSpaces = true;
  }
  const std::u16string id = a.webControl ? GetControlId() : std::u16string();
  Writer().WriteTableBegin(true, &style, lines ? 1 : 0, 0, 0, widthWithoutFooter, lines ? 0 : kRulesNone,
                           rpGivenUnlessEmpty(id));
}

std::unique_ptr<RPTextRegion> RPHTMLGridRenderer::CreateRegion(RPBandRecord& band) {
  if (!enhancedGrid_) return RPHTMLTableRenderer::CreateRegion(band);
  auto region = std::make_unique<RPHTMLGridRegion>(*this, band);
  // The spans are read from the region's cell matrix, so Prepare comes first. They are computed
  // once for the region, not anew for each row it renders.
  region->Prepare();
  region->ComputeColumnSpans();
  return region;
}

RPHTMLGridRegion::RPHTMLGridRegion(RPHTMLGridRenderer& owner, RPBandRecord& forBand)
    : RPHTMLTableRegion(owner, forBand), grid_(owner) {}

void RPHTMLGridRegion::ComputeColumnSpans() {
  columnSpans_.clear();
  for (std::size_t g = 0; g < grid_.gridColumnRanges_.size(); ++g) {
    columnSpans_.push_back(GridColumnSpan(static_cast<std::int32_t>(g)));
  }
}

// Looks for the visible cell in this grid column that reaches furthest right and ends exactly
// where some grid column ends. With ranges {0, 1}, {1, 2}, {2, 3} and g = 1, a heading that starts
// at 1 and ends at 3 matches h = 2 and gives a span of 2 - 1 + 1 = 2. A cell whose end matches no
// range leaves the result alone, and without a match the span stays 1.
std::int32_t RPHTMLGridRegion::GridColumnSpan(std::int32_t g) {
  if (instance.presentationStyle != PresentationStyle::Crosstab || &band == instance.detail.get()) return 1;
  const auto& ranges = grid_.gridColumnRanges_;
  const std::int32_t first = ranges[g].first, end = ranges[g].second;
  std::int32_t best = -1, span = 1;
  if (first < 0 || end < 0) return 1;
  for (std::int32_t r = 0; r < rowCount; ++r) {
    for (std::int32_t c = first; c < end && c < matrixColumns; ++c) {
      RPTableCell* cell = CellAt(r, c);
      if (cell == nullptr || cell->endColumn <= best || !IsGridCellKind(cell->object->kind)) continue;
      RPCellStyle a, b;
      rpInitCellStyle(a);
      rpInitCellStyle(b);
      if (!grid_.IsObjectVisible(cell->object, &a, &b)) continue;
      for (std::size_t h = static_cast<std::size_t>(g); h < ranges.size(); ++h) {
        if (ranges[h].second == cell->endColumn) {
          best = cell->endColumn;
          span = static_cast<std::int32_t>(h) - g + 1;
          break;
        }
      }
    }
  }
  return span;
}

void RPHTMLGridRegion::Render(std::int32_t row, bool fixedBand, std::int32_t endRow) {
  if (rowCount == 0 || row == kPageBreakRow) return;
  RPHTML32& writer = *grid_.Arguments()->tagWriter;
  const RPHTMLGenArgs& a = *grid_.Arguments();
  const bool lines = rpGridLinesVisible(instance);
  const std::u16string bandId = a.webControl || a.forceElementEvents ? grid_.GetBandId(&band, row) : std::u16string();
  if (&band == instance.footer.get()) {
    // The footer is a table of its own below the main one, with a spacer row of the layout's columns.
    writer.WriteTableEnd();
    RPCellStyle style = grid_.PageTableStyle();
    writer.WriteTableBegin(true, &style, 0, 0, 0, grid_.totalWidth, kRulesNone, rpGivenUnlessEmpty(bandId));
    writer.WriteRowBegin({}, nullptr, {});
    for (const RPTableColumn& column : grid_.Columns()) writer.WriteCellBegin({}, nullptr, 0, 0, column.width, true);
    writer.WriteRowEnd();
    writer.WriteNewLine();
    RPHTMLTableRegion::Render(row, fixedBand, endRow);
    return;
  }
  // The table region's band style: a band without a colour is transparent, a selected row highlighted.
  bool selected = false;
  RPCellStyle bandStyle = BandStyle(row, selected);
  if (lines) bandStyle.borderKind = 6;
  std::u16string attributes;
  if (a.forceElementEvents) grid_.WriteRegionAttributes(attributes, band);
  writer.WriteRowBegin(attributes, &bandStyle, rpGivenUnlessEmpty(bandId));
  WriteGridRow(row, fixedBand, selected, bandStyle);
  writer.WriteNewLine();
  writer.WriteRowEnd();
  writer.WriteNewLine();
}

void RPHTMLGridRegion::WriteGridRow(std::int32_t row, bool fixedBand, bool selected, RPCellStyle& bandStyle) {
  RPHTML32& writer = *grid_.Arguments()->tagWriter;
  const RPHTMLGenArgs& a = *grid_.Arguments();
  // Set after the row tag has been written, so the height does not appear there; it serves the
  // visibility checks below, which reject a cell whose y lies beyond the band height.
  bandStyle.height = rpUnitsToPixelsY(instance, band.height);
  const auto& ranges = grid_.gridColumnRanges_;
  std::u16string text, events;
  for (std::size_t g = 0; g < ranges.size(); ++g) {
    const std::int32_t span = g < columnSpans_.size() ? columnSpans_[g] : 1;
    writer.WriteNewLine();
    writer.WriteEscapedText(u"    ", false, false);
    writer.WriteText(span > 1 ? u"<TD HEIGHT=100% COLSPAN=" + runtime::shNumberText(span) + u">" : u"<TD HEIGHT=100%>");
    std::int32_t first = ranges[g].first, end = ranges[g].second;
    // An empty grid column still gets its outer cell, so the columns after it keep their place in
    // the row.
    if (first < 0 || end < 0) {
      writer.WriteText(u"</TD>");
      continue;
    }
    if (span > 1) end = first + span;
    writer.WriteText(u"<TABLE HEIGHT=100% CELLSPACING=1>");
    for (std::int32_t r = 0; r < rowCount; ++r) {
      writer.WriteRowBegin({}, nullptr, {});
      for (std::int32_t c = first; c < end && c < matrixColumns; ++c) {
        RPTableCell* cell = CellAt(r, c);
        if (cell == nullptr) continue;
        RPObjectRecord& object = *cell->object;
        RPCellStyle style;
        rpInitCellStyle(style);
        style.fixedBand = fixedBand;
        text.clear();
        grid_.PrepareCell(&object, style, text, row, static_cast<std::uint32_t>(bandStyle.backgroundColour), nullptr);
        if (selected && a.highlightText) Highlight(object, style);
        // A hidden object leaves a blank cell behind instead of none, which keeps the cells to its
        // right in their columns.
        if (!grid_.IsObjectVisible(&object, &style, &bandStyle)) {
          writer.WriteCellBegin({}, nullptr, 0, 0, 0, false);
          writer.WriteEscapedText(u" ", false, false);
          writer.WriteCellEnd();
          continue;
        }
        if (style.height == -1 && rowCount > 1 && IsGridCellKind(object.kind)) {
          const RPWebObjectParts parts = rpWebObjectParts(object);
          std::u16string discarded;
          // Called for its answer, not its text: false for a column keeps the height at -1, which
          // covers the editable fields, check boxes and radio buttons of an input form.
          if (object.kind != ObjectKind::Column || grid_.WriteObjectEvents(discarded, &object, &style)) {
            style.height = parts.height != nullptr ? rpGeometryValue(instance, object, GobGeometry::Height) : -1;
          }
        }
        style.verticalAlignment = 3;
        // End rows are exclusive: a cell from row 1 to end row 3 spans 2 rows, and a span of 1 is
        // written without the attribute in the plain tag.
        const std::int32_t rowspan = cell->endRow - cell->firstRow;
        bool checkLike = false;
        if (const RPColumnPart* column = rpWebColumnPart(&object)) {
          const std::uint32_t s = edit_options::Style(rpWebEditStyle(instance, *column));
          checkLike = (s & (edit_options::kCheckBox | edit_options::kRadioButtons)) != 0;
        }
        events.clear();
        const bool hasEvents = grid_.WriteObjectEvents(events, &object, &style);
        RPCellStyle* cellStyle = object.kind == ObjectKind::Button ? nullptr : &style;
        const std::u16string tag = fixedBand ? u"<TH VALIGN=TOP" : u"<TD VALIGN=TOP";
        const std::u16string plainTag =
            rowspan > 1 ? tag + u" ROWSPAN=" + runtime::shNumberText(rowspan) + u">" : tag + u">";
        if (fixedBand) {
          if (hasEvents) {
            writer.WriteHeaderCellBegin(events, cellStyle, 0, rowspan, 0);
          } else if (checkLike) {
            writer.WriteHeaderCellBegin({}, &style, 0, rowspan, 0);
          } else {
            writer.WriteText(plainTag);
          }
        } else if (hasEvents) {
          writer.WriteCellBegin(events, cellStyle, 0, rowspan, 0, a.noWrap);
        } else if (checkLike) {
          writer.WriteCellBegin({}, &style, 0, rowspan, 0, a.noWrap);
        } else {
          writer.WriteText(plainTag);
        }
        // An empty value shown as plain text still fills its cell: a no-break space, which the escaping of data
        // leaves as it is.
        std::u16string content = text;
        if (content.empty()) {
          bool plainText = !a.inputForm;
          // In an input form an editable field keeps its empty content; the filler is for fields
          // shown as text.
          if (!plainText && (style.readOnly || style.tabStop == TabStop::NotInSequence)) {
            // The textCapable test of WriteObjectEvents turned round: Netscape 4 counts as older,
            // Netscape 5 does not, and other browsers go by javaScript40.
            const bool older = a.isNetscape ? a.browserVersion <= 4 : !a.javaScript40;
            const RPWebObjectParts parts = rpWebObjectParts(object);
            const bool linkOrHtml = object.kind == ObjectKind::Column &&
                                    (parts.link != nullptr ||
                                     (parts.valueIsHtml != nullptr && rpEvalNumAttr(instance, parts.valueIsHtml) != 0));
            plainText = older || linkOrHtml;
          }
          if (plainText) content = u"\u00A0";
        }
        grid_.WriteObjectIfVisible(&object, &style, &bandStyle, content);
        if (fixedBand) {
          writer.WriteHeaderCellEnd();
        } else {
          writer.WriteCellEnd();
        }
      }
      writer.WriteRowEnd();
    }
    writer.WriteText(u"</TABLE>");
    writer.WriteText(u"</TD>");
    // The outer cell already covers the next span - 1 grid columns. At g = 1 with a span of 3 this
    // moves g to 3, and the loop step then to 4.
    if (span > 1) g += static_cast<std::size_t>(span - 1);
  }
}

}  // namespace rp
