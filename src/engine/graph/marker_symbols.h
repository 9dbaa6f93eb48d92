#pragma once
// The thirteen built-in marker symbols of line and scatter graphs and of their legend keys. They are drawn as
// shapes at the size asked, so that they stay sharp at any resolution and on paper: the hollow ones as outlines in
// the colour, the solid ones filled with it. On a two-colour device every marker is black.
//
// Symbols by number (with the names that a caller may give in their place):
//   1 hollow box "BGRHOLBX"         6 hollow circle "BGRHOLCR"     10 solid triangle up "BGRSOLUP"
//   2 solid x "BGRSOLX"             7 hollow diamond "BGRHOLDM"    11 solid diamond "BGRSOLDM"
//   3 solid star "BGRSOLST"         8 solid box "BGRSOLBX"         12 solid circle "BGRSOLCR"
//   4 hollow triangle up "BGRHOLUP" 9 solid triangle down "BGRSOLDN"  13 solid plus "BGRSOLPL"
//   5 hollow triangle down "BGRHOLDN"

#include <cstdint>
#include <string_view>

#include "platform/draw/device_context.h"

namespace rp {

// The colour word that asks for the reference context's text colour.
inline constexpr std::uint32_t kBGRMarkerTextColour = 0xFFFFFFFF;

// Whether `symbol` is one of the built-in markers 1-13.
bool bgrIsMarkerSymbol(std::int32_t symbol);

// The built-in marker of a bitmap name ("BGRHOLBX" ... "BGRSOLPL", compared without case), or 0 for any other name.
std::int32_t bgrMarkerSymbolOfName(std::u16string_view name);

// Draws marker `symbol` into the box of `width` x `height` centred at (x, y) (left = x - width / 2, top = y -
// height / 2) of `target`, in `colour` (its flag byte ignored; kBGRMarkerTextColour takes the reference context's
// text colour), or in black when the reference or the target is a two-colour device. The target's pen, brush and
// background are put back afterwards. Answers 0, or -1 when `symbol` is not a built-in marker or the box is empty
// (nothing is drawn).
int bgrDrawMarkerSymbol(const platform::DeviceContext& reference, platform::DeviceContext& target, std::int32_t symbol,
                        int x, int y, int width, int height, std::uint32_t colour);

}  // namespace rp
