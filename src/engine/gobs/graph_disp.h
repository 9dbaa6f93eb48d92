#pragma once
// RPGraphDisp: one group of text-display attributes of a graph (alignment, colours, font, format, display
// expression), addressed by the graph under its own prefix ("title.dispattr." ...). Its keywords carry no prefix.

#include <array>

#include "engine/gobs/attribute_object.h"
#include "engine/gobs/attribute_values.h"

namespace rp {

// In writing order.
inline constexpr std::array<AttributeRow<RPGraphDispPart>, 18> kGraphDispAttributes = {{
    {u"ALIGNMENT", &RPGraphDispPart::alignment},
    {u"AUTOSIZE", &RPGraphDispPart::autosize},
    {u"BACKCOLOR", &RPGraphDispPart::backColour},
    {u"FONT.CHARSET", &RPGraphDispPart::charset},
    {u"FONT.FACE", &RPGraphDispPart::face, 37},
    {u"FONT.FAMILY", &RPGraphDispPart::family},
    {u"FONT.HEIGHT", &RPGraphDispPart::height},
    {u"FONT.ITALIC", &RPGraphDispPart::italic},
    {u"FONT.PITCH", &RPGraphDispPart::pitch},
    {u"FONT.STRIKETHROUGH", &RPGraphDispPart::strikethrough},
    {u"FONT.WEIGHT", &RPGraphDispPart::weight},
    {u"FONT.WIDTH", &RPGraphDispPart::width},  // no unit kind, unlike an object's font
    {u"FONT.UNDERLINE", &RPGraphDispPart::underline},
    {u"FONT.ESCAPEMENT", &RPGraphDispPart::escapement},
    {u"FONT.ORIENTATION", &RPGraphDispPart::orientation},
    {u"FORMAT", &RPGraphDispPart::format, 37},
    {u"TEXTCOLOR", &RPGraphDispPart::textColour},
    {u"DISPLAYEXPRESSION", &RPGraphDispPart::displayExpression, 37},
}};

class RPGraphDisp final : public RPAttributeObject<RPGraphDispPart> {
 public:
  RPGraphDisp(RPObjectRecord* owner, RPGraphDispPart* part) : RPAttributeObject(owner, part, kGraphDispAttributes) {}
  // Writes every set attribute under `prefix` followed by its name.
  void WriteSyntax(RPSyntaxOutput& output, std::u16string_view prefix) const {
    if (part_ != nullptr) {
      rpWriteAttributeGroup(output, *part_, rows_, prefix);
    }
  }
  void WriteSyntax(RPSyntaxOutput& output) override { WriteSyntax(output, {}); }
};

// Reads one display attribute whose keyword (the graph's prefix taken off) is `keyword`: true read; false for an
// unknown keyword, a missing "=" or an unreadable value.
[[nodiscard]] bool rpParseGraphDispAttribute(RPCompileContext& context, std::u16string_view keyword,
                                             RPGraphDispPart& part);

}  // namespace rp
