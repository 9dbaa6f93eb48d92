#include "engine/core/attr_value_detach.h"

#include <memory>

namespace rp {

void rpAttrValueDetach(AttrRef& attribute, UnitKind unitKind) {
  if (attribute == nullptr || !attribute->shared) {
    return;
  }
  const RPAttrValue& old = *attribute;
  auto own = std::make_shared<RPAttrValue>(old.opcode);
  own->source = old.source;
  own->unitKind = unitKind;
  own->constantLong = old.constantLong;
  own->lastLong = old.lastLong;
  own->constantNumber = old.constantNumber;
  own->lastNumber = old.lastNumber;
  own->constantText = old.constantText;
  own->lastText = old.lastText;
  own->constantDateTime = old.constantDateTime;
  own->lastDateTime = old.lastDateTime;
  own->constantDecimal = old.constantDecimal;
  own->lastDecimal = old.lastDecimal;
  attribute = std::move(own);
}

}  // namespace rp
