#pragma once
// RPPen: the outline of the shapes and the line ("pen.style", "pen.width", "pen.color").

#include <array>

#include "engine/gobs/attribute_object.h"
#include "engine/gobs/attribute_values.h"
#include "runtime/text/text_basics.h"

namespace rp {

inline constexpr std::array<AttributeRow<RPPenPart>, 3> kPenAttributes = {{
    {u"PEN.STYLE", &RPPenPart::style},
    {u"PEN.WIDTH", &RPPenPart::width, 36, UnitKind::Horizontal},
    {u"PEN.COLOR", &RPPenPart::colour},
}};
inline constexpr auto kPenNames = rpAttributeNames(kPenAttributes);

class RPPen final : public RPAttributeObject<RPPenPart> {
 public:
  RPPen(RPObjectRecord* owner, RPPenPart* part) : RPAttributeObject(owner, part, kPenAttributes) {}
  // A changed pen is made again by the paint service; a new width repaints the whole control.
  RPAnswer Modify(RPModifyContext& context, std::u16string_view attribute) override {
    const RPAnswer done = RPAttributeObject::Modify(context, attribute);
    if (done == RPAnswer::Done) {
      part_->recreate = true;
      context.repaint = context.repaint || runtime::shCompareKeyword(attribute, u"PEN.WIDTH") == 0;
    }
    return done;
  }
};

inline int rpParsePenAttribute(RPCompileContext& context, RPPenPart& part) {
  return rpParseAttributeGroup(context, part, rpRows(kPenAttributes));
}

}  // namespace rp
