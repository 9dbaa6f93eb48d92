#pragma once
// RPTooltip: the thirteen tooltip attributes every object has ("tooltip.enabled", "tooltip.tip" ...).

#include <array>

#include "engine/gobs/attribute_object.h"
#include "engine/gobs/object_record.h"

namespace rp {

// In writing order (the stored order), with the answers describe gives for an attribute not set.
inline constexpr std::array<AttributeRow<RPTooltipPart>, 13> kTooltipAttributes = {{
    {u"TOOLTIP.ENABLED", &RPTooltipPart::enabled, 36, UnitKind::None, u"0"},
    {u"TOOLTIP.TIP", &RPTooltipPart::tip, 37},
    {u"TOOLTIP.TITLE", &RPTooltipPart::title, 37},
    {u"TOOLTIP.ISBUBBLE", &RPTooltipPart::isBubble, 36, UnitKind::None, u"0"},
    {u"TOOLTIP.TEXTCOLOR", &RPTooltipPart::textColor, 36, UnitKind::None, u"134217751"},  // 0x08000017
    {u"TOOLTIP.BACKCOLOR", &RPTooltipPart::backColor, 36, UnitKind::None, u"134217752"},  // 0x08000018
    {u"TOOLTIP.ICON", &RPTooltipPart::icon, 36, UnitKind::None, u"0"},
    {u"TOOLTIP.MAXWIDTH", &RPTooltipPart::maxWidth},
    {u"TOOLTIP.TRANSPARENCY", &RPTooltipPart::transparency},
    {u"TOOLTIP.DELAY.VISIBLE", &RPTooltipPart::delayVisible, 36, UnitKind::None, u"32000"},
    {u"TOOLTIP.DELAY.INITIAL", &RPTooltipPart::delayInitial, 36, UnitKind::None, u"0"},
    {u"TOOLTIP.HASCLOSEBUTTON", &RPTooltipPart::hasCloseButton},
    {u"TOOLTIP.POSITION", &RPTooltipPart::position},
}};
inline constexpr auto kTooltipNames = rpAttributeNames(kTooltipAttributes);

class RPTooltip final : public RPAttributeObject<RPTooltipPart> {
 public:
  RPTooltip(RPObjectRecord* owner, RPTooltipPart* part) : RPAttributeObject(owner, part, kTooltipAttributes) {}
  // As every attribute object; a change of the text of a value also takes down the tooltip window the control
  // shows for the owner.
  RPAnswer Modify(RPModifyContext& context, std::u16string_view attribute) override;
  // Whether the last modify changed the text of the attribute (equal source texts count as no change).
  bool LastModifyChanged() const { return changed_; }

 private:
  bool changed_ = false;
};

inline int rpParseTooltipAttribute(RPCompileContext& context, RPTooltipPart& part) {
  return rpParseAttributeGroup(context, part, rpRows(kTooltipAttributes));
}

}  // namespace rp
