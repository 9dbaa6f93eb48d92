#pragma once
// The face names that object definitions use, mapped to the metric-compatible Liberation faces, so that text
// measures the same on every machine.

#include <optional>
#include <string>
#include <string_view>

namespace rp::platform {

// Pitch and family bits of a logical font, with their classic values.
namespace font_pitch {
inline constexpr int kDefault = 0, kFixed = 1, kVariable = 2;
inline constexpr int kFamilyMask = 0xF0;
inline constexpr int kDontCare = 0x00, kRoman = 0x10, kSwiss = 0x20, kModern = 0x30, kScript = 0x40, kDecorative = 0x50;
}  // namespace font_pitch

// The font family (UTF-8) that draws `face`. Known faces (compared without regard to ASCII case or surrounding
// blanks) map to "Liberation Sans", "Liberation Serif", "Liberation Mono" or "Liberation Sans Narrow"; an empty face
// is chosen by the pitch and family bits (roman: serif, modern or fixed pitch: mono, else sans); any other face is
// answered as it stands.
std::string ResolveFontFamily(std::u16string_view face, int pitchAndFamily = font_pitch::kDefault);

// True when `face` is in the alias table.
bool IsAliasedFace(std::u16string_view face);

// The vertical proportions of a face that its stand-in does not share: its ascent and descent in units of its em
// (the faces that have them keep no line gap beyond their cell).
struct FaceCell {
  double ascent = 0;
  double descent = 0;
};

// The cell of an aliased face whose stand-in is not metric-compatible with it (Tahoma, Verdana and the like are
// drawn by a face with other proportions), or none. A cell height of such a face gives the em and the internal
// leading that the face itself would have, so that a definition measured by it keeps its point size; an em gives
// the face's own ascent and descent, each rounded to the nearest pixel.
std::optional<FaceCell> AliasedFaceCell(std::u16string_view face);

}  // namespace rp::platform
