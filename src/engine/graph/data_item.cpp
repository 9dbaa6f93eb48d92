/*
 * Keeps a data point's x and y values in step with its null flag, and copies a point together with
 * what it owns. The setters clone the value they are given or store a number in the slot, so the
 * point holds values of its own.
 */
#include "engine/graph/data_item.h"

#include "engine/graph/text.h"
#include "engine/graph/value.h"

namespace rp {

BGRDataItem::BGRDataItem(std::shared_ptr<BGRDisplayAttributes> group) : BGRAttrObject(std::move(group)) {}

BGRDataItem::BGRDataItem(const BGRDataItem& source)
    : BGRAttrObject(source),
      isNull(source.isNull),
      explodePercent(source.explodePercent),
      marker(source.marker),
      lineType(source.lineType),
      transparency(source.transparency),
      labelling(source.labelling),
      x(source.x ? source.x->Clone() : nullptr),
      y(source.y ? source.y->Clone() : nullptr),
      markerName(source.markerName ? std::make_unique<std::u16string>(*source.markerName) : nullptr) {
  // When the source's line group is also its display group, the copy uses its own Attributes() for
  // both, so the two stay one group; a separate line group is duplicated. A line group that is not
  // owned is left out and the flag stays false.
  if (source.ownsLineAttributes && source.lineAttributes) {
    lineAttributes = source.lineAttributes == source.Attributes()
                         ? Attributes()
                         : std::make_shared<BGRDisplayAttributes>(*source.lineAttributes);
    ownsLineAttributes = true;
  }
}

BGRDataItem::~BGRDataItem() = default;

void BGRDataItem::MakeNull() {
  x.reset();
  y.reset();
  isNull = true;
}

void BGRDataItem::SetX(const BGRValue* value) {
  x = value ? value->Clone() : nullptr;
  if (value) isNull = false;
}

void BGRDataItem::SetY(const BGRValue* value) {
  y = value ? value->Clone() : nullptr;
  if (value) {
    // Clearing y makes a gap only when x is absent too; SetX with no value leaves the flag alone.
    isNull = false;
  } else if (!x) {
    isNull = true;
  }
}

namespace {

void StoreNumber(std::unique_ptr<BGRValue>& slot, const std::shared_ptr<BGRText>& format, double value) {
  // `format` serves only for a newly made number; it is not applied to one already in the slot.
  if (slot && slot->DataType() == BGRDataType::Number) {
    slot->SetDouble(value);
  } else {
    slot = std::make_unique<BGRNumberValue>(format, value);
  }
}

}  // namespace

void BGRDataItem::SetXDouble(const std::shared_ptr<BGRText>& format, double value) {
  StoreNumber(x, format, value);
  isNull = false;
}

void BGRDataItem::SetYDouble(const std::shared_ptr<BGRText>& format, double value) {
  StoreNumber(y, format, value);
  isNull = false;
}

int BGRDataItem::SetTransparency(std::int32_t value) {
  if (value < -1 || value > 100) return -1;
  transparency = value;
  return 0;
}

}  // namespace rp
