#pragma once
// A data point of a series: its value (and, in Scatter graphs, its x value), a null flag for a gap, and the look
// it takes from its series until it is given its own.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/graph/display_attributes.h"
#include "engine/graph/line_type.h"

namespace rp {

class BGRText;
class BGRValue;

class BGRDataItem final : public BGRAttrObject {
 public:
  // A null point borrowing `group` (its series' group).
  explicit BGRDataItem(std::shared_ptr<BGRDisplayAttributes> group);
  // The copy for a copied series: look, marker, line, explode, transparency, labelling, null flag and values.
  BGRDataItem(const BGRDataItem& source);
  ~BGRDataItem() override;

  int ClickedObjectType() const override { return 2; }

  // Drops both values; the point becomes a gap.
  void MakeNull();
  // Replace the x or y value by a copy of `value` (none: no value). Setting no y without an x makes the point
  // null; a value clears the null flag.
  void SetX(const BGRValue* value);
  void SetY(const BGRValue* value);
  // Store a number: an existing number takes it, another value is replaced by a number made on `format`.
  void SetXDouble(const std::shared_ptr<BGRText>& format, double value);
  void SetYDouble(const std::shared_ptr<BGRText>& format, double value);
  // -1 outside -1..100, else stores it and answers 0.
  int SetTransparency(std::int32_t value);

  // A graph may hold millions of points: the small fields stand together so that none is padded out.
  bool isNull = true;
  bool ownsLineAttributes = false;
  std::int32_t explodePercent = 0;
  std::int32_t marker = bgr_marker::kInherit;
  std::int32_t lineType = bgr_line_style::kInherit;
  std::int32_t transparency = -1;
  std::int32_t labelling = -1;
  std::unique_ptr<BGRValue> x, y;
  std::shared_ptr<BGRDisplayAttributes> lineAttributes;
  // The resource name of the point's own marker bitmap (marker 77); none for nearly every point.
  std::unique_ptr<std::u16string> markerName;
};

}  // namespace rp
