/*
 * Finds the pixel width that a column's texts need by measuring them on a separate measuring
 * context and keeping the widest. Item texts of the leading rows come first in the column's font;
 * in a grid style the objects stacked in the same grid column follow, each in its own font. The
 * extra text is added at the end to the widest result instead of competing with it. Computed
 * fields borrow the instance's evaluation row, which is put back after each evaluation.
 */
#include "engine/paint/objects/fit_column.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_operations.h"
#include "engine/data/table_record.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/text_gob.h"
#include "engine/layout/grid_layout.h"
#include "engine/paint/objects/object_visit.h"
#include "engine/paint/paint_service.h"
#include "platform/draw/device_context.h"

namespace rp {

namespace {

namespace dt = platform::draw_text;

// The starting width, so a column with no rows or only empty texts still gets 4 pixels before the
// extra text is added.
constexpr std::int32_t kNarrowest = 4;
constexpr std::size_t kItemCapacity = 512;  // characters of an item that are measured

// Holds one measuring context at a fixed resolution. The selected font stays in force until the
// next Select, so callers must select the right font before asking for an extent.
class FontMeasure {
 public:
  FontMeasure(RPPaintService& service, int dpi) : service_(service), dc_(platform::DeviceContext::CreateMeasure(dpi)) {}

  void Select(RPFontRecord* font) {
    // Without a font record the font selected before stays in use.
    if (font == nullptr) return;
    platform::FontDescription description;
    service_.DescribeFont(*font, description, *dc_);
    dc_->SelectFont(platform::Font::Create(description));
  }
  std::int32_t Extent(std::u16string_view text) const { return dc_->GetTextExtent(text).cx; }
  // A text object's extent: its mnemonic marks are not drawn.
  std::int32_t MnemonicExtent(std::u16string_view text) const {
    platform::Rect rect{0, 0, 0, 0};
    dc_->DrawText(text, rect, dt::kCalcRect | dt::kSingleLine);
    return rect.Width();
  }

 private:
  RPPaintService& service_;
  std::unique_ptr<platform::DeviceContext> dc_;
};

}  // namespace

std::int32_t rpFitColumnPixels(RPInstance& instance, int column, std::int32_t rowCount, bool printer,
                               std::u16string_view extra) {
  RPPaintService* service = instance.presentation != nullptr ? instance.presentation->PaintService() : nullptr;
  RPTableRecord* table = instance.table.get();
  // Valid columns run from 1 to ColumnCount() - 1, so the column number indexes the table's
  // columns directly and entry 0 is refused.
  if (service == nullptr || table == nullptr || column < 1 || column >= table->ColumnCount()) return -1;
  RPObjectRecord* columnObject = table->columns[static_cast<std::size_t>(column)].columnObject;
  if (columnObject == nullptr || columnObject->kind != ObjectKind::Column) return -1;

  const int dpi = printer ? instance.resolution.printerDpiX : instance.resolution.screenDpiX;
  // A resolution that is zero or negative falls back to 96 dpi.
  FontMeasure measure(*service, dpi > 0 ? dpi : 96);
  measure.Select(columnObject->KindPart<RPColumnPart>().font.get());

  std::int32_t width = kNarrowest;
  // A request for more rows than Primary holds is cut to its row count; without a Primary buffer
  // the loop does not run.
  const std::int32_t rows = std::min(rowCount, table->primary != nullptr ? table->primary->RowCount() : 0);
  std::u16string text;
  for (std::int32_t row = 1; row <= rows; ++row) {  // item rows count from 1
    text.clear();
    // An item whose text cannot be fetched is passed over and leaves the width as it is.
    if (rpItemString(*table, row, column, 0, false, text) < 0) continue;
    if (text.size() > kItemCapacity) text.resize(kItemCapacity);
    width = std::max(width, measure.Extent(text));
  }

  if (rpIsGridStyle(instance) && instance.gridLayout != nullptr) {
    RPGridLayout& grid = *instance.gridLayout;
    const std::int32_t gridColumn = grid.ColumnOf(columnObject);
    if (gridColumn >= 0) {
      const auto i = static_cast<std::size_t>(gridColumn);
      // Computed fields show the row after the last one measured, kept to the last row (the first row when none
      // was measured); evaluation rows count from 0.
      const std::int32_t primaryRows = table->primary != nullptr ? table->primary->RowCount() : 0;
      // With 10 of 25 rows measured this is 10, the eleventh row counted from 0; with all 25
      // measured it is held to 24.
      const std::int32_t computeRow = rows > 0 ? std::min(rows, primaryRows - 1) : 0;
      for (RPObjectRecord* object = grid.RewindColumn(i); object != nullptr; object = grid.NextInColumn(i)) {
        if (object->part == nullptr) continue;
        if (object->kind == ObjectKind::Text) {
          auto& part = object->KindPart<RPTextPart>();
          measure.Select(part.font.get());
          width = std::max(width, measure.MnemonicExtent(rpText(instance, part.text)));
        } else if (object->kind == ObjectKind::Compute) {
          auto& part = object->KindPart<RPComputePart>();
          if (!part.expression) continue;
          // The instance is shared, so its row is saved here and restored straight after the
          // evaluation, before anything else reads it.
          const std::int32_t saved = instance.evaluationRow;
          instance.evaluationRow = computeRow;
          const std::u16string shown = rpEvalToDisplayText(instance, part.format.get(), part.expression.get());
          instance.evaluationRow = saved;
          measure.Select(part.font.get());
          width = std::max(width, measure.Extent(shown));
        }
      }
    }
  }
  if (!extra.empty()) {
    // The loop above may have left another object's font selected, so the column's own font is
    // selected again before the extra text is measured.
    measure.Select(columnObject->KindPart<RPColumnPart>().font.get());
    width += measure.Extent(extra);
  }
  return width;
}

}  // namespace rp
