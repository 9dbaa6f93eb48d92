#pragma once
// What the graph asks of its expression anchor, the hidden one-row control that computes the graph's texts: the
// series or category that row 1 stands for, values written into its columns, and the computed display texts read
// back. Labels, legend entries and titles are read through it.

#include <cstdint>
#include <memory>

namespace rp {

class BGRText;
class BGRValue;

// Display kinds of the anchor's computed fields: 1 title, 2-4 the axis titles, 5-7 the axis value texts, 8 the
// legend, 9 pie labels.
namespace bgr_display_kind {
inline constexpr int kTitle = 1, kSeriesAxisTitle = 2, kCategoryAxisTitle = 3, kValueAxisTitle = 4, kSeriesText = 5,
                     kCategoryText = 6, kValueText = 7, kLegend = 8, kPie = 9;
}

class BGRExpressionAnchor {
 public:
  virtual ~BGRExpressionAnchor() = default;

  // Loads series `position` (1-based) or category `position` into row 1, with their sums and numbers.
  virtual void SetSeries(std::int32_t position) = 0;
  virtual void SetCategory(std::int32_t position) = 0;
  // Writes `value` into row 1 of `column`. 0, or the control's failure code.
  virtual int WriteValue(std::uint16_t column, const BGRValue& value) = 0;
  // The column of the computed field of a display kind.
  virtual std::uint16_t ComputeColumn(int displayKind) = 0;
  // A new value read from row 1 of the computed `column`, shown by `format`; null when none can be read.
  virtual std::unique_ptr<BGRValue> ReadComputed(std::uint16_t column, std::shared_ptr<BGRText> format) = 0;
};

}  // namespace rp
