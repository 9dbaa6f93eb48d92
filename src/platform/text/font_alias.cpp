#include "platform/text/font_alias.h"

#include <algorithm>
#include <cstdint>

#include "platform/text/utf8_conversion.h"

namespace rp::platform {
namespace {

constexpr std::string_view kSans = "Liberation Sans";
constexpr std::string_view kSerif = "Liberation Serif";
constexpr std::string_view kMono = "Liberation Mono";
constexpr std::string_view kNarrow = "Liberation Sans Narrow";

struct FaceAlias {
  std::u16string_view face;  // lower case
  std::string_view family;
};

constexpr FaceAlias kAliases[] = {
    {u"arial", kSans},
    {u"helvetica", kSans},
    {u"tahoma", kSans},
    {u"ms sans serif", kSans},
    {u"microsoft sans serif", kSans},
    {u"ms shell dlg", kSans},
    {u"ms shell dlg 2", kSans},
    {u"verdana", kSans},
    {u"segoe ui", kSans},
    {u"calibri", kSans},
    {u"trebuchet ms", kSans},
    {u"lucida sans unicode", kSans},
    {u"system", kSans},
    {u"small fonts", kSans},
    {u"sans serif", kSans},
    {u"sans-serif", kSans},
    {u"arial narrow", kNarrow},
    {u"times new roman", kSerif},
    {u"times", kSerif},
    {u"ms serif", kSerif},
    {u"georgia", kSerif},
    {u"cambria", kSerif},
    {u"garamond", kSerif},
    {u"book antiqua", kSerif},
    {u"palatino linotype", kSerif},
    {u"century schoolbook", kSerif},
    {u"serif", kSerif},
    {u"courier new", kMono},
    {u"courier", kMono},
    {u"lucida console", kMono},
    {u"consolas", kMono},
    {u"fixedsys", kMono},
    {u"terminal", kMono},
    {u"monospace", kMono},
};

std::u16string Normalised(std::u16string_view face) {
  auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
  while (!face.empty() && blank(face.front())) {
    face.remove_prefix(1);
  }
  while (!face.empty() && blank(face.back())) {
    face.remove_suffix(1);
  }
  std::u16string lower(face);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; });
  return lower;
}

const FaceAlias* FindAlias(std::u16string_view face) {
  const std::u16string key = Normalised(face);
  for (const FaceAlias& alias : kAliases) {
    if (alias.face == key) {
      return &alias;
    }
  }
  return nullptr;
}

}  // namespace

std::string ResolveFontFamily(std::u16string_view face, int pitchAndFamily) {
  if (const FaceAlias* alias = FindAlias(face)) {
    return std::string(alias->family);
  }
  if (!Normalised(face).empty()) {
    // Fontconfig family lists are comma-separated: a comma in a face name would smuggle in other families.
    std::string family = ToUtf8(face);
    std::replace(family.begin(), family.end(), ',', ' ');
    return family;
  }
  const int family = pitchAndFamily & font_pitch::kFamilyMask;
  if (family == font_pitch::kRoman) {
    return std::string(kSerif);
  }
  if (family == font_pitch::kModern || (pitchAndFamily & 0x3) == font_pitch::kFixed) {
    return std::string(kMono);
  }
  return std::string(kSans);
}

bool IsAliasedFace(std::u16string_view face) {
  return FindAlias(face) != nullptr;
}

}  // namespace rp::platform
