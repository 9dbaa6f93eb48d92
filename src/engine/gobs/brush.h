#pragma once
// RPBrush: the fill of the shapes ("brush.hatch", "brush.color").

#include <array>

#include "engine/gobs/attribute_object.h"
#include "engine/gobs/attribute_values.h"

namespace rp {

inline constexpr std::array<AttributeRow<RPBrushPart>, 2> kBrushAttributes = {{
    {u"BRUSH.HATCH", &RPBrushPart::hatch},
    {u"BRUSH.COLOR", &RPBrushPart::colour},
}};
inline constexpr auto kBrushNames = rpAttributeNames(kBrushAttributes);

class RPBrush final : public RPAttributeObject<RPBrushPart> {
 public:
  RPBrush(RPObjectRecord* owner, RPBrushPart* part) : RPAttributeObject(owner, part, kBrushAttributes) {}
  // A changed brush is made again by the paint service.
  RPAnswer Modify(RPModifyContext& context, std::u16string_view attribute) override {
    const RPAnswer done = RPAttributeObject::Modify(context, attribute);
    if (done == RPAnswer::Done) {
      part_->recreate = true;
    }
    return done;
  }
};

inline int rpParseBrushAttribute(RPCompileContext& context, RPBrushPart& part) {
  return rpParseAttributeGroup(context, part, rpRows(kBrushAttributes));
}

}  // namespace rp
