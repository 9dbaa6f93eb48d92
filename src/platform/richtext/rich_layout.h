#pragma once
// Lays a document out for a width and draws it through a device context. Measuring and drawing share this one
// layout, so a measured height is the drawn height. Sizes follow the resolution given: the device drawn on.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/device_context.h"
#include "platform/richtext/rich_document.h"

namespace rp::platform {
class Font;
class Picture;
}  // namespace rp::platform

namespace rp::platform::richtext {

struct LayoutOptions {
  int dpiX = 96;
  int dpiY = 96;
  double width = 0;  // device pixels; 0 or less: lines are never wrapped
  bool wordWrap = true;
  // Device pixels; above 0, the layout ends with the first line that reaches it: a view that shows the top of a
  // long text lays out what it shows.
  double maxHeight = 0;
  // The text an input field shows (its name when not given), and the background behind it.
  std::function<std::u16string(const std::u16string& name)> fieldText;
  std::uint32_t fieldBackground = kAutoColour;
};

// One word, blank, tab, field or picture placed on a line; x from the line's left, in device pixels.
struct PlacedPiece {
  double x = 0;
  double width = 0;
  std::u16string text;
  std::shared_ptr<const Font> font;
  CharFormat format;
  std::shared_ptr<const Picture> picture;
  int pictureHeight = 0;
  bool field = false;
  std::u16string fieldName;  // of a field: the name of the column or computed field it shows
  // Where the piece comes from in its paragraph's text (a tab and a line break count one character, a field and a
  // picture none): the first character and how many.
  int offset = 0;
  int length = 0;
};

struct LaidLine {
  int paragraph = 0;  // the index of its paragraph
  double top = 0;
  int height = 0;
  int ascent = 0;
  std::vector<PlacedPiece> pieces;
  bool pageBreakBefore = false;  // the first line of a paragraph that begins a page
};

struct DocumentLayout {
  std::vector<LaidLine> lines;
  double height = 0;  // device pixels
  int dpiY = 96;
};

DocumentLayout LayOut(const RichDocument& document, const LayoutOptions& options);

// The layout's height in twips.
int HeightInTwips(const DocumentLayout& layout);

// The font a run is drawn in at a resolution.
std::shared_ptr<const Font> RunFont(const CharFormat& format, int dpiY);

// Draws the lines whose tops lie in [fromY, toY) of the layout with the layout's top at `origin`; text of the
// automatic colour is drawn in `textColour`.
void Draw(DeviceContext& dc, const DocumentLayout& layout, Point origin, Colour textColour = 0, double fromY = 0,
          double toY = 1e18);

}  // namespace rp::platform::richtext
