#pragma once
// The Text page of the graph's property sheet: what its procedure and its sample share. The page edits one of the
// nine texts of the working copy at a time (the title, the three axis titles, the three axis value labels, the
// legend and the pie labels); the sample draws that text's evaluated expression with the settings the page shows.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/graph/graph_sheet.h"
#include "engine/graph/page_lists.h"
#include "engine/graph/value.h"
#include "recordpane/graph.h"

namespace rp {

// The controls of the page.
namespace text_page_id {
inline constexpr int kTextColour = 1910, kBackColour = 1911, kAlignment = 1912, kRotation = 1913, kAutosize = 1914,
                     kFormat = 1915, kSample = 1916, kRepaintSample = 1917, kExpression = 1919, kMore = 1920,
                     kTextObjects = 1921, kFont = 1923, kFontStyle = 1924, kHeight = 1925, kHeightLabel = 1928,
                     kUnderline = 1929, kSampleGroup = 1930, kFormats = 1902;
}

struct BGRTextPageState final : BGRDialogPageState {
  std::int32_t textKind = 0;
  // The attributes of the current text; its format and expression point into the page's own copies.
  ::BGRTextAttributes record{};
  std::u16string format, expression;
  // The evaluated expression that the sample draws, made when it is first drawn.
  std::unique_ptr<BGRValue> sample;
  std::unique_ptr<BGRFontList> fonts;
  // The data type that the format list was last filled for; -1 fills it again.
  std::int16_t formatListDataType = -1;
  // Set while a text is loaded: the loading reports no change to the sheet.
  std::int32_t loading = 0;

  // Points the record's texts at the page's copies.
  void PointRecord() {
    record.format = reinterpret_cast<const RPChar*>(format.c_str());
    record.displayExpression = reinterpret_cast<const RPChar*>(expression.c_str());
  }
};

// Rounds value * numerator / denominator to the nearest whole number, halves away from zero; -1 for a zero
// denominator.
std::int32_t bgrMulDiv(std::int32_t value, std::int32_t numerator, std::int32_t denominator);

// The escapement of a rotation name, in tenths of a degree: 0, 450, 900, 3150, 2700; -1 for another text.
std::int32_t bgrRotationOfName(std::u16string_view name);
// The alignment code of "Left", "Center" or "Right" (0-2); 99 for another text.
std::int32_t bgrAlignmentOfName(std::u16string_view name);

// The font height of the points in the page's height list, in device units of the page: -MulDiv(points,
// LOGPIXELSY, 72); nothing when the list holds no number or 0.
std::optional<std::int32_t> bgrHeightListHeight(platform::Hwnd page);

// The vertical resolution of the page's device context; 0 when it has none.
int bgrPageLogPixelsY(platform::Hwnd page);

// The window procedure of the sample control.
platform::LResult BGR_TextSampleWindowProc(platform::Hwnd sample, unsigned message, platform::WParam wParam,
                                           platform::LParam lParam);

// Draws the sample of the page's current settings into `dc`, a client area of `width` x `height`. 0; -1 when no
// value can be read for it.
int bgrDrawTextSample(platform::Hwnd page, BGRTextPageState& state, platform::DeviceContext& dc, int width, int height);

}  // namespace rp
