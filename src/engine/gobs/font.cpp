#include "engine/gobs/font.h"

namespace rp {

RPAnswer RPFont::Modify(RPModifyContext& context, std::u16string_view attribute) {
  const int row = rpAttributeRowOf(rpRows(kFontAttributes), attribute);
  if (row < 0) {
    return RPAnswer::NotMine;
  }
  if (owner_ == nullptr || font_ == nullptr) {
    return RPAnswer::Refused;
  }
  std::shared_ptr<RPFontRecord>& font = *font_;
  if (!font) {
    font = std::make_shared<RPFontRecord>();
  } else if (font->shared || font.use_count() > 1) {
    // The copy keeps the other users' values as they are; the values themselves are replaced, never changed.
    auto copy = std::make_shared<RPFontRecord>(*font);
    copy->shared = false;
    for (const auto& each : kFontAttributes) {
      if (const AttrRef& value = (*copy).*(each.slot)) {
        value->shared = true;
      }
    }
    font = std::move(copy);
  }
  const RPAnswer done = rpModifyAttributeGroup(context, font.get(), rpRows(kFontAttributes), attribute);
  if (done == RPAnswer::Done) {
    font->recreate = true;  // the cached font of the paint service is dropped
  }
  return done;
}

int rpParseFontAttribute(RPCompileContext& context, std::shared_ptr<RPFontRecord>& font) {
  if (!font) {
    font = std::make_shared<RPFontRecord>();
  }
  return rpParseAttributeGroup(context, *font, rpRows(kFontAttributes));
}

}  // namespace rp
