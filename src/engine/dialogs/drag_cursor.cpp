/*
 * Turns a pattern drawn in characters into the pointer image for dragging, once, and hands the
 * same image to every caller.
 */
#include "engine/dialogs/drag_cursor.h"

#include <array>
#include <string_view>

namespace rp {
namespace {

// "X" black, "." white, blank transparent; the hot spot is the arrow's tip.
constexpr std::array<std::string_view, 24> kPattern = {
    "X                   ", "XX                  ", "X.X                 ", "X..X                ",
    "X...X               ", "X....X              ", "X.....X             ", "X......X            ",
    "X.......X           ", "X........X          ", "X.....XXXXX         ", "X..X..X             ",
    "X.X X..X            ", "XX  X..X            ", "X    X..X           ", "     X..X           ",
    "      XX            ", "                    ", "   XXXXXXXXXXXXXXX  ", "   X.............X  ",
    "   X.XXXXXXXXXX..X  ", "   X.............X  ", "   XXXXXXXXXXXXXXX  ", "                    ",
};

// The width comes from the first row alone, so every row must have the same length: 20 characters
// by 24 rows give 480 pixels, pushed row by row from the top. The highest byte of a pixel is its
// opacity, full for black and white and 0 for blanks.
std::shared_ptr<const platform::CursorImage> Make() {
  auto image = std::make_shared<platform::CursorImage>();
  image->size = {static_cast<int>(kPattern[0].size()), static_cast<int>(kPattern.size())};
  image->hotSpot = {0, 0};
  for (const std::string_view line : kPattern) {
    for (const char c : line) {
      image->pixels.push_back(c == 'X' ? 0xFF000000u : c == '.' ? 0xFFFFFFFFu : 0u);
    }
  }
  return image;
}

}  // namespace

std::shared_ptr<const platform::CursorImage> rpDragCursor() {
  // The image is made on the first call and kept until the program ends.
  static const std::shared_ptr<const platform::CursorImage> cursor = Make();
  return cursor;
}

}  // namespace rp
