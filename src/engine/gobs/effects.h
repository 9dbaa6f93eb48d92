#pragma once
// RPEffects: the blur and transparency of an object ("blur=", "transparency=", without prefix).

#include <array>

#include "engine/gobs/attribute_object.h"
#include "engine/gobs/attribute_values.h"

namespace rp {

inline constexpr std::array<AttributeRow<RPEffectsPart>, 2> kEffectsAttributes = {{
    {u"BLUR", &RPEffectsPart::blur},
    {u"TRANSPARENCY", &RPEffectsPart::transparency},
}};
// Named by describe of "attributes" only in the kinds that list them (the computed field and the button).
inline constexpr auto kEffectsNames = rpAttributeNames(kEffectsAttributes);

class RPEffects final : public RPAttributeObject<RPEffectsPart> {
 public:
  RPEffects(RPObjectRecord* owner, RPEffectsPart* part) : RPAttributeObject(owner, part, kEffectsAttributes) {}
};

inline int rpParseEffectsAttribute(RPCompileContext& context, RPEffectsPart& part) {
  return rpParseAttributeGroup(context, part, rpRows(kEffectsAttributes));
}

}  // namespace rp
