/*
 * Fills the combo boxes of the property pages and paints their owner-drawn rows. The fill
 * functions empty the box, add their rows through AddItem, which ties a value to each as item
 * data, and answer the row count. Selection goes by that value through SelectByData, so a row's
 * position carries no meaning. The draw functions begin with PaintItemBackground, whose text
 * colour the names and the line samples then use. Row heights are the font height plus 4 pixels,
 * and the drawing of colours and fonts takes the same 4 off again.
 */
#include "engine/graph/page_lists.h"

#include <algorithm>
#include <array>

#include "engine/graph/colour_word.h"
#include "platform/controls/combo_box_control.h"
#include "platform/text/font.h"
#include "platform/text/font_families.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_system.h"
#include "runtime/text/case_mapping.h"
#include "runtime/text/string_table.h"

namespace rp {
namespace {

using platform::Hwnd;
using platform::LParam;
using platform::LResult;
using platform::WParam;

// Adds a text with its item data; false when the combo box refused it.
bool AddItem(Hwnd combo, std::u16string_view text, std::intptr_t data) {
  // The message takes a pointer to terminated text, which a view does not promise, so the text is
  // copied first.
  const std::u16string item(text);
  const LResult at = platform::SendMessage(combo, platform::CB_ADDSTRING, 0, reinterpret_cast<LParam>(item.c_str()));
  // Both failure answers, CB_ERR and CB_ERRSPACE, are negative. Otherwise the answer is the row's
  // real index, which in a sorted box need not be the last one, so the data is set at that index.
  if (at < 0) return false;
  platform::SendMessage(combo, platform::CB_SETITEMDATA, static_cast<WParam>(at), data);
  return true;
}

// Selects the first item whose data is `data`: its index, or -1 with the selection cleared.
int SelectByData(Hwnd combo, std::intptr_t data) {
  const LResult count = platform::SendMessage(combo, platform::CB_GETCOUNT);
  for (LResult i = 0; i < count; ++i) {
    if (platform::SendMessage(combo, platform::CB_GETITEMDATA, static_cast<WParam>(i)) == data) {
      platform::SendMessage(combo, platform::CB_SETCURSEL, static_cast<WParam>(i));
      return static_cast<int>(i);
    }
  }
  // An index of -1 makes the combo box drop its selection, so a value that is not in the list does
  // not leave the former row selected.
  platform::SendMessage(combo, platform::CB_SETCURSEL, static_cast<WParam>(-1));
  return -1;
}

int CountOf(Hwnd combo) {
  return static_cast<int>(platform::SendMessage(combo, platform::CB_GETCOUNT));
}

// Fills the item and chooses the text colour of a selected or plain item.
void PaintItemBackground(platform::DeviceContext& dc, const platform::Rect& rect, bool selected) {
  // The colours stay set in the context afterwards; the callers rely on the text colour for what
  // they draw next.
  dc.FillSolidRect(rect, platform::GetSysColor(selected ? platform::COLOR_HIGHLIGHT : platform::COLOR_WINDOW));
  dc.SetTextColour(platform::GetSysColor(selected ? platform::COLOR_HIGHLIGHTTEXT : platform::COLOR_WINDOWTEXT));
  dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
}

void DrawItemText(platform::DeviceContext& dc, platform::Rect rect, std::u16string_view text) {
  dc.DrawText(text, rect,
              platform::draw_text::kLeft | platform::draw_text::kVCenter | platform::draw_text::kSingleLine |
                  platform::draw_text::kNoPrefix);
}

// The order must follow the pen style numbers: index 0 (solid) becomes item data 1, index 4
// (dash-dot-dot) becomes 5, and the drawing casts data - 1 back to a pen style.
constexpr std::array<std::uint16_t, 5> kLineStyleNames = {
    runtime::string_id::kAxisLineSolid, runtime::string_id::kAxisLineDash, runtime::string_id::kAxisLineDot,
    runtime::string_id::kAxisLineDashDot, runtime::string_id::kAxisLineDashDotDot};

// Plain colours are written blue, green, red from the high byte down, so 0x0000FF is red.
// "Transparent" must stay last, because the foreground list is made by cutting off the final
// entry: 21 of the 22.
constexpr std::array<BGRColourChoice, 22> kColourChoices = {{
    {u"Black", 0x000000},
    {u"White", 0xFFFFFF},
    {u"Red", 0x0000FF},
    {u"Green", 0x00FF00},
    {u"Blue", 0xFF0000},
    {u"Yellow", 0x00FFFF},
    {u"Magenta", 0xFF00FF},
    {u"Cyan", 0xFFFF00},
    {u"Dark Red", 0x000080},
    {u"Dark Green", 0x008000},
    {u"Dark Blue", 0x800000},
    {u"Olive", 0x008080},
    {u"Purple", 0x800080},
    {u"Teal", 0x808000},
    {u"Silver", 0xC0C0C0},
    {u"Gray", 0x808080},
    {u"Window Text", bgr_colour_flag::kWindowText},
    {u"Window Background", bgr_colour_flag::kWindow},
    {u"Button Face", bgr_colour_flag::kButtonFace},
    {u"Application Workspace", bgr_colour_flag::kAppWorkspace},
    {u"Desktop", bgr_colour_flag::kDesktop},
    {u"Transparent", bgr_colour_flag::kTransparent},
}};
constexpr std::size_t kForegroundColourCount = kColourChoices.size() - 1;

constexpr std::array<int, 16> kFontSizes = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

}  // namespace

int shFillLineStyleCombo(Hwnd combo, std::intptr_t selectItem) {
  platform::SendMessage(combo, platform::CB_RESETCONTENT);
  for (std::size_t style = 0; style < kLineStyleNames.size(); ++style) {
    const auto name = runtime::StringTableText(kLineStyleNames[style]);
    // A name missing from the string table also ends in -1. The rows added so far then stay in the
    // box, and nothing is selected.
    if (!name || !AddItem(combo, *name, static_cast<std::intptr_t>(style + 1))) return -1;
  }
  const auto none = runtime::StringTableText(runtime::string_id::kAxisLineNone);
  // "(None)" comes last but carries data 0, so the rows run 1, 2, 3, 4, 5, 0 in an unsorted box
  // and an index cannot stand in for the data.
  if (!none || !AddItem(combo, *none, 0)) return -1;
  SelectByData(combo, selectItem);
  return CountOf(combo);
}

void shDrawLineStyleItem(platform::DeviceContext& dc, const platform::Rect& rect, std::intptr_t itemData,
                         bool selected) {
  PaintItemBackground(dc, rect, selected);
  // Any value outside 1-5 is drawn as "(None)", the same reading that bgrLineStyleOfItem gives it,
  // and never reaches the cast to a pen style.
  if (itemData < 1 || itemData > 5) {
    DrawItemText(dc, {rect.left + 2, rect.top, rect.right, rect.bottom},
                 runtime::StringTableText(runtime::string_id::kAxisLineNone).value_or(u""));
    return;
  }
  // The pen takes the text colour set by PaintItemBackground, so the line stands out on a
  // highlighted row too. The former pen is put back at the end.
  const platform::Pen previous = dc.SelectPen({static_cast<platform::PenStyle>(itemData - 1), 0, dc.TextColour()});
  const platform::BackgroundMode mode = dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  const int y = (rect.top + rect.bottom) / 2;
  dc.MoveTo({rect.left + 2, y});
  dc.LineTo({rect.right - 2, y});
  dc.SetBackgroundMode(mode);
  dc.SelectPen(previous);
}

std::span<const BGRColourChoice> bgrColourChoices(bool background) {
  return std::span<const BGRColourChoice>(kColourChoices)
      .first(background ? kColourChoices.size() : kForegroundColourCount);
}

int shColorComboFill(Hwnd combo, std::uint32_t selectWord, bool background) {
  platform::SendMessage(combo, platform::CB_RESETCONTENT);
  for (const BGRColourChoice& choice : bgrColourChoices(background)) {
    if (!AddItem(combo, choice.name, static_cast<std::intptr_t>(choice.word))) return -1;
  }
  // The word is widened just as it was when stored, so even one with its top bit set compares
  // equal to its row's data.
  SelectByData(combo, static_cast<std::intptr_t>(selectWord));
  return CountOf(combo);
}

int shColorComboSelect(Hwnd combo, std::uint32_t word) {
  return SelectByData(combo, static_cast<std::intptr_t>(word));
}

int shColorComboMeasureItem(int fontHeight) {
  // A negative height counts as 0. A font height of 12 gives a row of 16.
  return std::max(fontHeight, 0) + 4;
}

void shColorComboDrawItem(platform::DeviceContext& dc, const platform::Rect& rect, std::uint32_t word,
                          std::u16string_view name, bool selected) {
  PaintItemBackground(dc, rect, selected);
  // The swatch is twice as wide as it is high. A row of 16 gives side 12, a swatch from left + 2
  // to left + 26, and the name from left + 30. The lower limit of 1 keeps a very low row from
  // turning the rectangle inside out.
  const int side = std::max(rect.Height() - 4, 1);
  const platform::Rect swatch{rect.left + 2, rect.top + 2, rect.left + 2 + side * 2, rect.top + 2 + side};
  if ((word & bgr_colour_flag::kTransparent) != 0) {
    // White goes under the hatch, so that its gaps do not show the row's own background, which may
    // be the highlight.
    dc.FillSolidRect(swatch, 0xFFFFFF);
    platform::Brush hatch;
    hatch.style = platform::BrushStyle::Hatched;
    hatch.hatch = platform::Hatch::DiagonalCross;
    hatch.colour = 0x808080;
    dc.FillRect(swatch, hatch);
  } else {
    dc.FillSolidRect(swatch, bgrResolveColor(word) & 0xFFFFFFu);
  }
  // The frame is drawn after the fill, which would otherwise cover it; it keeps a white swatch
  // visible on a white row.
  platform::Brush frame;
  frame.colour = 0x000000;
  dc.FrameRect(swatch, frame);
  DrawItemText(dc, {swatch.right + 4, rect.top, rect.right, rect.bottom}, name);
}

// The families are read once, here. A font installed later appears only in a newly created list.
BGRFontList::BGRFontList(int averageCharWidth, int charHeight)
    : faces_(platform::InstalledFontFamilies()), itemHeight_(std::max(charHeight, 0) + 4) {
  (void)averageCharWidth;  // the names are drawn at the page's height; their width is the combo box's
}

std::unique_ptr<BGRFontList> shFontListCreate(int averageCharWidth, int charHeight) {
  return std::make_unique<BGRFontList>(averageCharWidth, charHeight);
}

// The item data is an index into Faces(), so it has a meaning only together with this same list.
// No row is selected here.
int shFontListFillCombo(const BGRFontList& list, Hwnd combo) {
  platform::SendMessage(combo, platform::CB_RESETCONTENT);
  for (std::size_t i = 0; i < list.Faces().size(); ++i) {
    if (!AddItem(combo, list.Faces()[i], static_cast<std::intptr_t>(i))) return -1;
  }
  return CountOf(combo);
}

std::span<const int> bgrFontSizes() {
  return kFontSizes;
}

int shFontListFillSizes(Hwnd combo) {
  platform::SendMessage(combo, platform::CB_RESETCONTENT);
  for (const int size : kFontSizes) {
    std::u16string text;
    // Decimal digits are plain ASCII, so widening each character is exact: 12 becomes u"12".
    for (const char c : std::to_string(size)) text.push_back(static_cast<char16_t>(c));
    if (!AddItem(combo, text, size)) return -1;
  }
  return CountOf(combo);
}

std::u16string shFontListCheckFace(const BGRFontList& list, std::u16string_view face) {
  const std::u16string folded = runtime::shFoldText(face);
  for (const std::u16string& installed : list.Faces()) {
    // Both sides are folded, so the case of neither matters, and the first match wins. Callers get
    // the installed spelling, not their own.
    if (runtime::shFoldText(installed) == folded) return installed;
  }
  return {};
}

int shFontListMeasureItem(const BGRFontList& list) {
  return list.ItemHeight();
}

void shFontListDrawItem(platform::DeviceContext& dc, const platform::Rect& rect, std::u16string_view face,
                        bool selected) {
  PaintItemBackground(dc, rect, selected);
  platform::FontDescription description;
  description.face = std::u16string(face);
  // Takes off the 4 pixels that the row height added: a row of 20 shows the face at height 16, and
  // a very low row at no less than 1.
  description.height = std::max(rect.Height() - 4, 1);
  const auto previous = dc.SelectFont(platform::Font::Create(description));
  DrawItemText(dc, {rect.left + 2, rect.top, rect.right, rect.bottom}, face);
  dc.SelectFont(previous);
}

}  // namespace rp
