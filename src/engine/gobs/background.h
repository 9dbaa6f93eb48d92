#pragma once
// RPBackground: the background fill of an object ("background.mode", "background.color", the gradient ...).

#include <array>

#include "engine/gobs/attribute_object.h"
#include "engine/gobs/attribute_values.h"

namespace rp {

// In writing order.
inline constexpr std::array<AttributeRow<RPGobBackground>, 13> kBackgroundAttributes = {{
    {.keyword = u"BACKGROUND.MODE",
     .slot = &RPGobBackground::mode,
     .generation = RPObjectGenerationOption::BackgroundMode},
    {.keyword = u"BACKGROUND.COLOR",
     .slot = &RPGobBackground::colour,
     .generation = RPObjectGenerationOption::BackgroundColour},
    {u"BACKGROUND.TRANSPARENCY", &RPGobBackground::transparency},
    {u"BACKGROUND.GRADIENT.COLOR", &RPGobBackground::gradientColour},
    {u"BACKGROUND.GRADIENT.TRANSPARENCY", &RPGobBackground::gradientTransparency},
    {u"BACKGROUND.GRADIENT.ANGLE", &RPGobBackground::gradientAngle},
    {u"BACKGROUND.BRUSHMODE", &RPGobBackground::brushMode},
    {u"BACKGROUND.GRADIENT.REPETITION.MODE", &RPGobBackground::gradientRepetitionMode},
    {u"BACKGROUND.GRADIENT.REPETITION.LENGTH", &RPGobBackground::gradientRepetitionLength},
    {u"BACKGROUND.GRADIENT.REPETITION.COUNT", &RPGobBackground::gradientRepetitionCount},
    {u"BACKGROUND.GRADIENT.FOCUS", &RPGobBackground::gradientFocus},
    {u"BACKGROUND.GRADIENT.SCALE", &RPGobBackground::gradientScale},
    {u"BACKGROUND.GRADIENT.SPREAD", &RPGobBackground::gradientSpread},
}};
inline constexpr auto kBackgroundNames = rpAttributeNames(kBackgroundAttributes);

class RPBackground final : public RPAttributeObject<RPGobBackground> {
 public:
  RPBackground(RPObjectRecord* owner, RPGobBackground* part) : RPAttributeObject(owner, part, kBackgroundAttributes) {}
  // The band forms (a band's own, a group's header and trailer) are RPBandBackgroundObject.
};

// Reads one background attribute of a clause: 1 read, 0 failed, -1 not a background keyword.
inline int rpParseBackgroundAttribute(RPCompileContext& context, RPGobBackground& part) {
  return rpParseAttributeGroup(context, part, rpRows(kBackgroundAttributes));
}

}  // namespace rp
