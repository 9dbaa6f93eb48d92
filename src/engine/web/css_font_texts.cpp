/*
 * Finds a font's CSS text by linear search and builds it only when the font is not in the list
 * yet.
 */
#include "engine/web/css_font_texts.h"

#include "engine/web/html_renderer.h"
#include "engine/web/text_buffer.h"

namespace rp {

const std::u16string& RPCssFontTexts::Of(std::int32_t points, std::int32_t family, std::int32_t pitch,
                                         std::u16string_view face, bool netscape) {
  for (const Known& known : known_) {
    if (known.points == points && known.family == family && known.pitch == pitch && rpSameText(known.face, face)) {
      return known.text;
    }
  }
  constexpr std::size_t kMostKept = 64;
  // Clearing here, or growing in push_back, can destroy or move kept texts, so a returned
  // reference holds only until the next call.
  if (known_.size() >= kMostKept) known_.clear();
  known_.push_back({points, family, pitch, std::u16string(face), rpCssFontText(points, family, pitch, face, netscape)});
  return known_.back().text;
}

}  // namespace rp
