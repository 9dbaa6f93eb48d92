#pragma once
// RPFont: the font of a text-bearing object ("font.face", "font.height" ...). Its values live in a font record
// that the objects of one compile with equal fonts share; a modify gives the object its own copy first.

#include <array>
#include <memory>

#include "engine/gobs/attribute_object.h"
#include "engine/gobs/attribute_values.h"

namespace rp {

// In writing order.
inline constexpr std::array<AttributeRow<RPFontRecord>, 12> kFontAttributes = {{
    {.keyword = u"FONT.CHARSET", .slot = &RPFontRecord::charset, .generation = RPObjectGenerationOption::FontCharset},
    {.keyword = u"FONT.FACE",
     .slot = &RPFontRecord::face,
     .valueKind = 37,
     .generation = RPObjectGenerationOption::FontFace},
    {.keyword = u"FONT.FAMILY", .slot = &RPFontRecord::family, .generation = RPObjectGenerationOption::FontFamily},
    {.keyword = u"FONT.HEIGHT", .slot = &RPFontRecord::height, .generation = RPObjectGenerationOption::FontHeight},
    {.keyword = u"FONT.ITALIC", .slot = &RPFontRecord::italic, .generation = RPObjectGenerationOption::FontItalic},
    {.keyword = u"FONT.PITCH", .slot = &RPFontRecord::pitch, .generation = RPObjectGenerationOption::FontPitch},
    {.keyword = u"FONT.STRIKETHROUGH",
     .slot = &RPFontRecord::strikethrough,
     .generation = RPObjectGenerationOption::FontStrikethrough},
    {.keyword = u"FONT.WEIGHT", .slot = &RPFontRecord::weight, .generation = RPObjectGenerationOption::FontWeight},
    {.keyword = u"FONT.WIDTH",
     .slot = &RPFontRecord::width,
     .valueKind = 36,
     .unit = UnitKind::Horizontal,
     .generation = RPObjectGenerationOption::FontWidth},
    {.keyword = u"FONT.UNDERLINE",
     .slot = &RPFontRecord::underline,
     .generation = RPObjectGenerationOption::FontUnderline},
    {u"FONT.ESCAPEMENT", &RPFontRecord::escapement},
    {u"FONT.ORIENTATION", &RPFontRecord::orientation},
}};
inline constexpr auto kFontNames = rpAttributeNames(kFontAttributes);

class RPFont final : public RPObject {
 public:
  // `font` is the owner's font slot: a modify may point it at a copy of a shared record.
  RPFont(RPObjectRecord* owner, std::shared_ptr<RPFontRecord>* font) : owner_(owner), font_(font) {}

  RPAnswer Describe(RPSyntaxOutput& output, std::u16string_view attribute) override {
    return rpDescribeAttributeGroup(output, Record(), rpRows(kFontAttributes), attribute);
  }
  RPAnswer Modify(RPModifyContext& context, std::u16string_view attribute) override;
  void WriteSyntax(RPSyntaxOutput& output) override {
    if (const RPFontRecord* record = Record()) {
      rpWriteAttributeGroup(output, *record, rpRows(kFontAttributes));
    }
  }
  // Releases the compiled expressions of the record's values; a shared record stays as its other users need it.
  void FreeExpressions() {
    const RPFontRecord* record = Record();
    if (record != nullptr && !record->shared) {
      for (const auto& row : kFontAttributes) {
        rpReleaseExpression(record->*(row.slot));
      }
    }
  }
  const RPFontRecord* Record() const { return font_ != nullptr ? font_->get() : nullptr; }

 private:
  RPObjectRecord* owner_;
  std::shared_ptr<RPFontRecord>* font_;
};

// Reads one font attribute of a clause into `font` (made when null): 1 read, 0 failed, -1 not a font keyword.
int rpParseFontAttribute(RPCompileContext& context, std::shared_ptr<RPFontRecord>& font);

}  // namespace rp
