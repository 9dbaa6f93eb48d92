#include "platform/text/font_alias.h"

#include <algorithm>
#include <cstdint>

#include "platform/text/utf8_conversion.h"
#include "runtime/text/text_basics.h"

namespace rp::platform {
namespace {

constexpr std::string_view kSans = "Liberation Sans";
constexpr std::string_view kSerif = "Liberation Serif";
constexpr std::string_view kMono = "Liberation Mono";
constexpr std::string_view kNarrow = "Liberation Sans Narrow";

struct FaceAlias {
  std::u16string_view face;  // lower case
  std::string_view family;
  // The face's own ascent and descent per em where they differ from the stand-in's; 0 when the two agree.
  double ascent = 0, descent = 0;
};

// Ascent and descent of the faces' cells, in 2048ths of their em.
constexpr double kTahomaAscent = 2049.0 / 2048, kTahomaDescent = 423.0 / 2048;
constexpr double kVerdanaAscent = 2059.0 / 2048, kVerdanaDescent = 430.0 / 2048;
constexpr double kSegoeAscent = 2210.0 / 2048, kSegoeDescent = 514.0 / 2048;
constexpr double kCalibriAscent = 1950.0 / 2048, kCalibriDescent = 550.0 / 2048;

// Only the requested name is normalised, not the table, so an entry has to be lower case without
// outer blanks or it will never match. The first match wins.
constexpr FaceAlias kAliases[] = {
    {u"arial", kSans},
    {u"helvetica", kSans},
    {u"tahoma", kSans, kTahomaAscent, kTahomaDescent},
    {u"ms sans serif", kSans},
    {u"microsoft sans serif", kSans},
    {u"ms shell dlg", kSans},
    {u"ms shell dlg 2", kSans, kTahomaAscent, kTahomaDescent},
    {u"verdana", kSans, kVerdanaAscent, kVerdanaDescent},
    {u"segoe ui", kSans, kSegoeAscent, kSegoeDescent},
    {u"calibri", kSans, kCalibriAscent, kCalibriDescent},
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

// Strips spaces and tabs at both ends but keeps those inside, then lowers the case: "  MS Serif "
// becomes "ms serif". A name of blanks alone becomes empty.
std::u16string Normalised(std::u16string_view face) {
  auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
  while (!face.empty() && blank(face.front())) {
    face.remove_prefix(1);
  }
  while (!face.empty() && blank(face.back())) {
    face.remove_suffix(1);
  }
  return runtime::shLowerKeyword(face);
}

// The result points into the constant table, so it stays valid and is not to be freed; null means
// the face is not listed.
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
    // The name keeps its case and outer blanks here, since normalising served only for the
    // comparison. "Foo,Bar" becomes the single family "Foo Bar".
    std::replace(family.begin(), family.end(), ',', ' ');
    return family;
  }
  // Reached only for a blank face. Roman is tested before the pitch, so a fixed-pitch roman
  // request still gets the serif family; the low two bits hold the pitch.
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

std::optional<FaceCell> AliasedFaceCell(std::u16string_view face) {
  const FaceAlias* alias = FindAlias(face);
  if (alias == nullptr || alias->ascent <= 0) {
    return std::nullopt;
  }
  return FaceCell{alias->ascent, alias->descent};
}

}  // namespace rp::platform
