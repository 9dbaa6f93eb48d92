/*
 * Writes a laid-out report as lines of separated text. AssignColumns gathers the cells into column
 * bands whose positions become column numbers; a region's BuildCellMatrix then places its shown
 * cells in a grid, adding a column where two meet, and Render walks that grid, passing values to
 * AppendField and closing each row with EndLine. The line being built, the line count and the
 * failure flag belong to the renderer and are shared by its regions. Once the flag is set, no
 * further line reaches the file.
 */
#include "engine/web/ascii_renderer.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/control/richtext/rich_text_edit.h"
#include "engine/core/band_record.h"
#include "engine/core/instance.h"
#include "engine/data/table.h"
#include "engine/data/view_metrics.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/object_geometry.h"
#include "engine/web/html_object_parts.h"
#include "engine/web/web_gen_args.h"
#include "runtime/files/text_file.h"

namespace rp {

namespace {

// Cells by left edge, then right edge, then top edge.
bool LeftBefore(const RPTableCell* a, const RPTableCell* b) {
  // An edge is compared only when the ones before it tie. Cells alike in all three keep their
  // order, because the sorts that use this are stable.
  if (a->left != b->left) return a->left < b->left;
  if (a->right != b->right) return a->right < b->right;
  return a->top < b->top;
}

}  // namespace

std::string rpTextFileRefusal(std::u16string_view text, runtime::TextEncoding encoding) {
  const std::optional<runtime::UnencodableCharacter> found = runtime::FindUnencodable(text, encoding);
  if (!found) return {};
  return runtime::UnencodableReason(text, *found, encoding,
                                    encoding == runtime::TextEncoding::Ansi ? "a code page 1252 file" : "a text file");
}

RPASCIIRenderer::RPASCIIRenderer(RPInstance& instance, runtime::TextFileWriter& file, std::u16string_view separator,
                                 std::u16string_view quote, std::u16string_view lineEnd, bool keepLineBreaks,
                                 runtime::TextEncoding encoding)
    : RPHTMLTableRenderer(nullptr, -1, -1, 8, 6, true),
      separator_(separator),
      quote_(quote),
      lineEnd_(lineEnd),
      file_(file),
      keepLineBreaks_(keepLineBreaks),
      encoding_(encoding) {
  static_cast<void>(instance);
}

RPASCIIRenderer::~RPASCIIRenderer() = default;

void RPASCIIRenderer::Begin(RPInstance& in) {
  // Made once and kept by a later Begin. templateArgs_ only borrows the arguments, so genArgs_
  // must not be replaced without setting them again.
  if (genArgs_ == nullptr) {
    genArgs_ = std::make_unique<RPHTMLGenArgs>(in, false, false);
    genArgs_->freeLayout = false;
    templateArgs_.SetGenArgs(genArgs_.get());
  }
  RPHTMLTableRenderer::Begin(in);
}

void RPASCIIRenderer::GetRowRange(std::int32_t& first, std::int32_t& end, std::int32_t& step) {
  first = 0;
  end = rpTableRowCount(*Instance());
  // At least 1, so that a walk over the rows moves on. Ten rows with three across start at rows 0,
  // 3, 6 and 9.
  step = std::max<std::int32_t>(1, rpRowsAcross(Instance()));
}

std::unique_ptr<RPTextRegion> RPASCIIRenderer::CreateRegion(RPBandRecord& band) {
  auto region = std::make_unique<RPASCIIRegion>(*this, band);
  region->Prepare();
  return region;
}

void RPASCIIRenderer::CloseDocument(std::u16string* /*output*/) {}

bool RPASCIIRenderer::IsShown(RPObjectRecord& object) {
  RPInstance& in = *Instance();
  // An object without a visibility expression counts as visible, and one without a width attribute
  // as having a width.
  if (object.visible && static_cast<std::int16_t>(rpEvalNumAttr(in, object.visible.get())) == 0) return false;
  RPAttrValue* width = rpGeometryAttr(in, object, GobGeometry::Width);
  return width == nullptr || rpEvalNumAttr(in, width) != 0;
}

// Keeps columnBands_ ordered by left edge, with no two left edges alike; the single pass from left
// to right relies on that. A cell joins by its middle, not by its edges, and hidden cells join
// nothing.
void RPASCIIRenderer::AddCellToColumnBand(RPTableCell& cell) {
  if (!IsShown(*cell.object)) return;
  const std::int32_t left = cell.left, right = cell.right, width = right - left;
  const double middle = left + width * 0.5;
  const bool inDetail = cell.object->band == Instance()->detail.get();
  for (std::size_t i = 0; i < columnBands_.size(); ++i) {
    ColumnBand& band = columnBands_[i];
    if (left >= band.left) {
      // With a band from 0 to 100, a cell from 60 to 120 has its middle at 90 and joins; one from
      // 60 to 160 has it at 110 and goes on to the next band. Only detail cells may widen a band,
      // so headings never shift the limits.
      if (band.right >= middle) {
        if (inDetail && width > band.right - band.left) band.right = band.left + width;
        band.cells.push_back(&cell);
        return;
      }
      // A wide heading that starts exactly at the band joins it even when its middle lies beyond,
      // which also keeps the left edges distinct.
      if (left == band.left) {
        band.cells.push_back(&cell);
        return;
      }
      continue;
    }
    // The cell starts before this band but its middle reaches it: 60 to 160 has its middle at 110
    // and joins a band starting at 100.
    if (band.left <= middle) {
      band.cells.push_back(&cell);
      return;
    }
    // The cell ends before this band's middle: a band of its own in front, ending where this one starts.
    ColumnBand inserted{left, band.left, {}};
    inserted.cells.push_back(&cell);
    columnBands_.insert(columnBands_.begin() + static_cast<std::ptrdiff_t>(i), std::move(inserted));
    return;
  }
  ColumnBand appended{left, right, {}};
  appended.cells.push_back(&cell);
  columnBands_.push_back(std::move(appended));
}

void RPASCIIRenderer::AssignColumns() {
  columnBands_.clear();
  RPInstance& in = *Instance();
  std::vector<RPTableCell*> detail, others;
  if (in.detail) {
    for (const auto& object : in.detail->objects) {
      if (RPTableCell* cell = CellOf(*object)) detail.push_back(cell);
    }
  }
  for (RPTableCell& cell : Cells()) {
    if (cell.object->band != in.detail.get()) others.push_back(&cell);
  }
  // The detail band's objects first: the values decide the column bands that headings join.
  std::stable_sort(detail.begin(), detail.end(), LeftBefore);
  std::stable_sort(others.begin(), others.end(), LeftBefore);
  for (RPTableCell* cell : detail) AddCellToColumnBand(*cell);
  for (RPTableCell* cell : others) AddCellToColumnBand(*cell);
  for (std::size_t i = 0; i < columnBands_.size(); ++i) {
    for (RPTableCell* cell : columnBands_[i].cells) {
      cell->firstColumn = static_cast<std::int32_t>(i);
      cell->endColumn = static_cast<std::int32_t>(i) + 1;
    }
    // The cell pointers serve this pass only; the bands keep their edges. A hidden cell is in no
    // band, so its column numbers are not set here.
    columnBands_[i].cells.clear();
  }
  columnCount = static_cast<std::int16_t>(columnBands_.size());
}

void RPASCIIRenderer::AppendFieldText(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (!keepLineBreaks_ && (c == u'\n' || c == u'\r')) {
      lineText_ += u' ';
      const char16_t pair = c == u'\n' ? u'\r' : u'\n';
      // A pair in either order is one break and gives one blank, so "a\r\nb" becomes "a b", while
      // two equal characters in a row give two blanks.
      if (i + 1 < text.size() && text[i + 1] == pair) ++i;
      continue;
    }
    lineText_ += c;
  }
}

void RPASCIIRenderer::AppendField(const std::u16string* text, const RPObjectRecord* object) {
  // A text file cannot carry rich text: a rich-text cell gives its readable text.
  std::u16string plain;
  const RPColumnPart* column = object != nullptr && object->kind == ObjectKind::Column
                                   ? rpWebColumnPart(const_cast<RPObjectRecord*>(object))
                                   : nullptr;
  if (text != nullptr && column != nullptr && column->HasStyle(EditStyle::RichEdit)) {
    plain = rpRichValueAsPlainText(*instance_, *text);
    text = &plain;
  }
  if (text != nullptr && !writeFailed_) {
    if (std::string reason = rpTextFileRefusal(*text, encoding_); !reason.empty()) {
      const std::string name = object != nullptr ? runtime::Utf16ToUtf8(object->name) : std::string();
      refusal_ = fmt::format("line {}, object \"{}\": {}", linesWritten_ + 1, name, reason);
      // The field is still appended below, but EndLine sees the flag and drops the whole line. The
      // first refusal is the one kept.
      writeFailed_ = true;
    }
  }
  lineText_ += quote_;
  if (text != nullptr) AppendFieldText(*text);
  lineText_ += quote_;
  lineText_ += separator_;
}

bool RPASCIIRenderer::EndLine() {
  lineText_ += lineEnd_;
  if (writeFailed_ || (!lineText_.empty() && !file_.Write(lineText_))) {
    writeFailed_ = true;
    lineText_.clear();
    return false;
  }
  lineText_.clear();
  ++linesWritten_;
  return true;
}

RPASCIIRegion::RPASCIIRegion(RPASCIIRenderer& owner, RPBandRecord& forBand)
    : RPSGMLTableRegion(owner, forBand, false), renderer_(owner) {
  firstColumnNumber = lastColumnNumber = -1;
}

void RPASCIIRegion::InsertMatrixColumn(std::size_t from, std::int32_t c) {
  for (std::int32_t r = 0; r < matrixRows; ++r) {
    // Runs from the right so that no entry is overwritten before it is copied. The caller has
    // already raised columnCount: from 3 to 4 with c = 1, column 2 goes to 3, then 1 to 2, and 1
    // is cleared.
    for (std::int32_t k = columnCount - 1; k > c; --k) At(r, k) = At(r, k - 1);
    At(r, c) = {};
  }
  // Cells placed earlier moved with their matrix entries; those from here on are still to be
  // placed by firstColumn, which must follow the shift.
  for (std::size_t i = from; i < band.objects.size(); ++i) {
    if (RPTableCell* cell = layout.CellOf(*band.objects[i]); cell != nullptr && cell->firstColumn >= c) {
      ++cell->firstColumn;
      ++cell->endColumn;
    }
  }
}

void RPASCIIRegion::BuildCellMatrix() {
  if (instance.presentationStyle == PresentationStyle::Label) {
    RPSGMLTableRegion::BuildCellMatrix();
    lastColumn_ = columnCount - 1;
    return;
  }
  std::vector<std::size_t> shown;
  for (std::size_t i = 0; i < band.objects.size(); ++i) {
    if (layout.CellOf(*band.objects[i]) != nullptr && renderer_.IsShown(*band.objects[i])) shown.push_back(i);
  }
  matrixRows = rowCount;
  // A shown cell adds at most one column, so this width leaves room for each insertion: 3 columns
  // and 5 shown cells give 8.
  matrixColumns = columnCount + static_cast<std::int32_t>(shown.size());
  matrix_.assign(static_cast<std::size_t>(matrixRows) * matrixColumns, RPMatrixEntry{});
  lastColumn_ = 0;
  std::vector<RPTableCell>& cells = layout.Cells();
  for (const std::size_t i : shown) {
    RPTableCell& cell = *layout.CellOf(*band.objects[i]);
    const std::int32_t r = cell.firstRow;
    std::int32_t c = cell.firstColumn;
    if (r >= matrixRows || c >= matrixColumns) continue;
    if (At(r, c).mark == MatrixMark::Cell) {
      // Two shown objects in one row and column band: adjacent columns, by their left edges.
      std::int32_t p = c;
      std::int32_t insertAt = 0;
      // Walk left past the cells that start right of this one; it goes in front of the first column only when
      // even the cell there starts right of it.
      for (;;) {
        const RPTableCell* held = At(r, p).mark == MatrixMark::Cell ? &cells[At(r, p).cell] : nullptr;
        // With left edges 10 and 40 in columns 0 and 1, a cell at 20 meeting the one at 40 passes
        // it, stops at 10 and goes into column 1. An empty place stops the walk too.
        if (held == nullptr || held->left <= cell.left) {
          insertAt = p + 1;
          break;
        }
        if (p == 0) {
          insertAt = 0;
          break;
        }
        --p;
      }
      if (columnCount >= matrixColumns) continue;
      // Raised before the insertion, which takes columnCount as the new width.
      ++columnCount;
      ++lastColumn_;
      InsertMatrixColumn(i, insertAt);
      c = insertAt;
    }
    At(r, c) = {MatrixMark::Cell, static_cast<std::int32_t>(&cell - cells.data())};
    lastColumn_ = std::max(lastColumn_, c);
  }
  for (std::int32_t r = 0; r < matrixRows; ++r) {
    if (matrixColumns > 0 && At(r, 0).mark == MatrixMark::Empty) At(r, 0) = {MatrixMark::EmptyFirstColumn, -1};
  }
}

void RPASCIIRegion::Render(std::int32_t row, bool fixedBand, std::int32_t /*endRow*/) {
  if (rowCount == 0 || renderer_.WriteFailed()) return;
  RPCellStyle style;
  rpInitCellStyle(style);
  std::u16string text;
  for (std::int32_t r = 0; r < rowCount; ++r) {
    for (std::int32_t c = 0; c <= lastColumn_ && c < matrixColumns; ++c) {
      if (RPTableCell* cell = CellAt(r, c)) {
        text.clear();
        renderer_.PrepareCell(cell->object, style, text, row, 0, nullptr);
        renderer_.AppendField(&text, cell->object);
      } else if (fixedBand) {
        // Only a fixed band fills its gaps. With values a and b in columns 0 and 2, a quote of "
        // and a comma, it gives "a","","b", and another band gives "a","b",
        renderer_.AppendField(nullptr, nullptr);
      }
    }
    if (!renderer_.EndLine()) return;
  }
}

}  // namespace rp
