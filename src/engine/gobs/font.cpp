#include "engine/gobs/font.h"

namespace rp {

int RPFont::Modify(RPModifyContext& context, std::u16string_view attribute) {
  const int row = rpAttributeRowOf(rpRows(kFontAttributes), attribute);
  if (row < 0) {
    return -1;
  }
  if (owner_ == nullptr || font_ == nullptr) {
    return 0;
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
  const int done = rpModifyAttributeGroup(context, font.get(), rpRows(kFontAttributes), attribute);
  if (done == 1) {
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
