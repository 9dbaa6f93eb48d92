/*
 * Lists the families known to the font map behind the shared Pango context, converts their names
 * to UTF-16, and returns them sorted and unique under case folding.
 */
#include "platform/text/font_families.h"

#include <algorithm>

#include "platform/text/font_map.h"
#include "runtime/files/text_encoding.h"
#include "runtime/text/case_mapping.h"

namespace rp::platform {

std::vector<std::u16string> InstalledFontFamilies() {
  std::vector<std::u16string> names;
  PangoFontMap* map = pango_context_get_font_map(TextPangoContext());
  if (map == nullptr) return names;
  PangoFontFamily** families = nullptr;
  int count = 0;
  pango_font_map_list_families(map, &families, &count);
  names.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    if (const char* name = pango_font_family_get_name(families[i])) names.push_back(runtime::Utf8ToUtf16(name));
  }
  // Pango allocates only the array for the caller; the families in it belong to the font map, so
  // the array alone is freed.
  g_free(families);
  const auto folded = [](const std::u16string& a, const std::u16string& b) {
    return runtime::shFoldText(a) < runtime::shFoldText(b);
  };
  std::sort(names.begin(), names.end(), folded);
  // std::unique drops only neighbours, so it needs the sort above, made by the same folded form.
  names.erase(std::unique(names.begin(), names.end(),
                          [](const std::u16string& a, const std::u16string& b) {
                            return runtime::shFoldText(a) == runtime::shFoldText(b);
                          }),
              names.end());
  return names;
}

}  // namespace rp::platform
