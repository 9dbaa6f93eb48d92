#pragma once
// The lists that the graph's property pages fill their combo boxes with, and the drawing of their owner-drawn
// items: the line styles, the colours and the installed fonts. Each item carries its value as item data.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/device_context.h"
#include "platform/window/window_types.h"

namespace rp {

// Line styles. Item data: 0 none, 1-5 the pen styles solid, dash, dot, dash-dot and dash-dot-dot (style + 1).

// The item of a pen style: style + 1 for styles 0-4, 0 for none (5) and any other style.
constexpr std::intptr_t bgrLineStyleItem(std::int32_t style) {
  return style >= 0 && style <= 4 ? style + 1 : 0;
}
// The pen style of an item: items 1-5 give styles 0-4, any other item none (5).
constexpr std::int32_t bgrLineStyleOfItem(std::intptr_t item) {
  return item >= 1 && item <= 5 ? static_cast<std::int32_t>(item - 1) : 5;
}

// Empties `combo`, adds the five styles and "(None)" and selects the item whose data is `selectItem` (none
// selected when no item has it). Answers the number of items, or -1 when the combo box refused one.
int shFillLineStyleCombo(platform::Hwnd combo, std::intptr_t selectItem);
// Draws the item of data `itemData` into `rect`: a line in that style across the middle, or the text "(None)";
// a selected item on the highlight colour.
void shDrawLineStyleItem(platform::DeviceContext& dc, const platform::Rect& rect, std::intptr_t itemData,
                         bool selected);

// Colours. Item data: the colour word (a plain colour, or a word that asks for a system colour or transparency).

struct BGRColourChoice {
  std::u16string_view name;
  std::uint32_t word;
};
// The colours offered: the sixteen basic colours, then the system colours; the background list adds
// "Transparent".
std::span<const BGRColourChoice> bgrColourChoices(bool background);
// Empties `combo`, adds the colours (with `background` the transparent entry too) and selects the item of
// `selectWord` (none selected when no item has it). Answers the number of items, or -1 when the combo box refused
// one.
int shColorComboFill(platform::Hwnd combo, std::uint32_t selectWord, bool background);
// Selects the item whose data is `word`: its index, or -1 (the selection then cleared) when no item has it.
int shColorComboSelect(platform::Hwnd combo, std::uint32_t word);
// The height of a colour item for a font of that height.
int shColorComboMeasureItem(int fontHeight);
// Draws the item of colour word `word` named `name`: a swatch of the resolved colour (hatched for transparent)
// and the name.
void shColorComboDrawItem(platform::DeviceContext& dc, const platform::Rect& rect, std::uint32_t word,
                          std::u16string_view name, bool selected);

// Fonts.

class BGRFontList {
 public:
  // The installed families, measured for items of the page's average character width and height.
  BGRFontList(int averageCharWidth, int charHeight);
  const std::vector<std::u16string>& Faces() const { return faces_; }
  int ItemHeight() const { return itemHeight_; }

 private:
  std::vector<std::u16string> faces_;
  int itemHeight_ = 0;
};

std::unique_ptr<BGRFontList> shFontListCreate(int averageCharWidth, int charHeight);
// Empties `combo` and adds every face. Answers the number of items, or -1 when the combo box refused one.
int shFontListFillCombo(const BGRFontList& list, platform::Hwnd combo);
// The point sizes offered for every face, 8 to 72.
std::span<const int> bgrFontSizes();
// Empties `combo` and adds the sizes as decimal texts, each with its size as item data. Answers the number of
// items, or -1 when the combo box refused one.
int shFontListFillSizes(platform::Hwnd combo);
// The installed face of that name (case ignored), written as installed, or the empty text when none is.
std::u16string shFontListCheckFace(const BGRFontList& list, std::u16string_view face);
int shFontListMeasureItem(const BGRFontList& list);
// Draws the face's name in that face.
void shFontListDrawItem(platform::DeviceContext& dc, const platform::Rect& rect, std::u16string_view face,
                        bool selected);

}  // namespace rp
