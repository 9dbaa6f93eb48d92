#pragma once
// The background of a band (RPBandBackgroundObject): the band forms of the background attribute object. A band
// clause names the attributes without prefix ("color=", "gradient.angle="); a group clause names those of its
// header and trailer bands with "header." and "trailer." ("header.color="), where "header.mode" and "trailer.mode"
// are read and have no value.

#include <array>
#include <string_view>

#include "engine/core/band_record.h"
#include "engine/core/object.h"
#include "engine/gobs/attribute_table.h"

namespace rp {

struct RPInstance;

// In writing order, without prefix.
inline constexpr std::array<AttributeRow<RPBandBackground>, 12> kBandBackgroundAttributes = {{
    {u"COLOR", &RPBandBackground::colour},
    {u"TRANSPARENCY", &RPBandBackground::transparency},
    {u"GRADIENT.COLOR", &RPBandBackground::gradientColour},
    {u"GRADIENT.TRANSPARENCY", &RPBandBackground::gradientTransparency},
    {u"GRADIENT.ANGLE", &RPBandBackground::gradientAngle},
    {u"BRUSHMODE", &RPBandBackground::brushMode},
    {u"GRADIENT.REPETITION.MODE", &RPBandBackground::gradientRepetitionMode},
    {u"GRADIENT.REPETITION.LENGTH", &RPBandBackground::gradientRepetitionLength},
    {u"GRADIENT.REPETITION.COUNT", &RPBandBackground::gradientRepetitionCount},
    {u"GRADIENT.FOCUS", &RPBandBackground::gradientFocus},
    {u"GRADIENT.SCALE", &RPBandBackground::gradientScale},
    {u"GRADIENT.SPREAD", &RPBandBackground::gradientSpread},
}};
inline constexpr auto kBandBackgroundNames = rpAttributeNames(kBandBackgroundAttributes);

class RPBandBackgroundObject final : public RPObject {
 public:
  // `prefix` is "" for a band's own clause, "header." or "trailer." for a group's bands.
  RPBandBackgroundObject(RPBandRecord* band, std::u16string_view prefix) : band_(band), prefix_(prefix) {}

  // Done, or NotMine for an attribute that is not a background's.
  RPAnswer Describe(RPSyntaxOutput& output, std::u16string_view attribute) override;
  // Done; Refused for a value that cannot be read (or the plain form's missing "="); NotMine for an attribute
  // that is not a background's.
  RPAnswer Modify(RPModifyContext& context, std::u16string_view attribute) override;
  void WriteSyntax(RPSyntaxOutput& output) override;

 private:
  // The band of `crosstab` that matches this band of its definition copy `copy`; null outside a redirected
  // request.
  RPBandRecord* OwnerBand(const RPInstance* copy, const RPInstance* crosstab) const;
  // The attribute without the prefix, or nothing when it does not carry it.
  std::optional<std::u16string_view> Unprefixed(std::u16string_view attribute) const;

  RPBandRecord* band_;
  std::u16string_view prefix_;
};

}  // namespace rp
