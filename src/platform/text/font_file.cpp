/*
 * Asks fontconfig for the best match to a family name and reports its file only if the matched
 * face really bears that name.
 */
#include "platform/text/font_file.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>

namespace rp::platform {

std::optional<FontFile> FindFontFile(std::string_view family) {
  if (FcInit() == FcFalse) return std::nullopt;
  // The view need not end in a null character, which the fontconfig calls below require, hence the
  // copy.
  const std::string name(family);
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(
      FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, reinterpret_cast<const FcChar8*>(name.c_str()), nullptr),
      &FcPatternDestroy);
  if (!pattern) return std::nullopt;
  // Both substitutions must come before FcFontMatch, which expects a pattern already completed by
  // the configuration rules and defaults.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> match(FcFontMatch(nullptr, pattern.get(), &result),
                                                                &FcPatternDestroy);
  if (!match) return std::nullopt;
  FcChar8* file = nullptr;
  FcChar8* found = nullptr;
  int index = 0;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch ||
      FcPatternGetString(match.get(), FC_FAMILY, 0, &found) != FcResultMatch) {
    return std::nullopt;
  }
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
  FontFile font;
  // The two strings belong to `match`, so they are copied here, before it is destroyed on return.
  font.path = reinterpret_cast<const char*>(file);
  font.family = reinterpret_cast<const char*>(found);
  // fontconfig answers its nearest face for any family: only the family asked for counts.
  if (FcStrCmpIgnoreCase(found, reinterpret_cast<const FcChar8*>(name.c_str())) != 0) return std::nullopt;
  // The index stays 0 if the pattern holds none, since the result of that query is not checked.
  font.index = index;
  const std::string::size_type dot = font.path.rfind('.');
  font.collection = dot != std::string::npos && (font.path.substr(dot) == ".ttc" || font.path.substr(dot) == ".TTC");
  return font;
}

}  // namespace rp::platform
