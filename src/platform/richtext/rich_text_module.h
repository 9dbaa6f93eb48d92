#pragma once
// The rich-text module: the window class "KFRTC115" and the functions that are found in the module by name
// (module_table.h): "RTC_WndProc", the class's window procedure, and "RTC_SaveToMemory".
//
// A KFRTC115 window made with a creation record (RtcCreateInfo) whose `converter` word is 1 is a converter: it holds
// one document and is never shown. Texts are loaded into it to measure them, draw them into cells, read their plain
// text or save them as HTML. Every other KFRTC115 window is an editor (rich_edit_control.h).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/draw/device_context.h"
#include "platform/window/window_types.h"

namespace rp::platform::richtext {

inline constexpr std::u16string_view kModuleFileName = u"kfrtc115.dll";

// What a KFRTC115 window is made with (the lParam of CreateWindowEx).
struct RtcCreateInfo {
  std::int32_t editor = 0;       // 1 for a column's editor
  std::uint32_t backColour = 0;  // an editor's background, as the engine stores colours
  std::int32_t scrollBar = 0;    // 1: an editor with a vertical scroll bar
  std::int32_t converter = 0;    // 1: a converter window
};

// Messages of a converter window. A text is a stored value (rich text, or plain text a paragraph per line) given as
// a terminated `const char16_t*`; null is the empty text.
inline constexpr unsigned kRtcLoadText = 3140;     // lParam text; answers 1
inline constexpr unsigned kRtcMeasureText = 3141;  // wParam width in twips (0: unbounded), lParam text: loads it and
                                                   // answers its height in twips at the measuring resolution
inline constexpr unsigned kRtcPaintCell = 3139;    // lParam const RtcPaintRequest*; draws the loaded request's text
inline constexpr unsigned kRtcPlainTextLength = 3158;  // the plain text's length in characters
inline constexpr unsigned kRtcPlainText = 3159;      // wParam capacity (terminator included), lParam char16_t* buffer:
                                                     // copies the plain text, terminated; answers the characters copied
inline constexpr unsigned kRtcSetZoom = 3164;        // lParam const std::int16_t* zoom percentage; answers 0
inline constexpr unsigned kRtcSetResolution = 3190;  // wParam and lParam the horizontal and vertical resolution (dots
                                                     // per inch) that texts are measured for; the default is 96

// A cell to draw: its text laid out from (left, top) to right, in twips of the device context at 100 percent.
struct RtcPaintRequest {
  DeviceContext* dc = nullptr;
  const char16_t* text = nullptr;
  std::size_t length = 0;  // of the text in code units; 0: the text ends at its terminating zero
  std::int32_t topTwips = 0;
  std::int32_t leftTwips = 0;
  std::int32_t rightTwips = 0;
  std::int32_t topPixels = 0;
  double twipsPerPixelY = 15.0;
  std::int16_t zoom = 100;
  std::uint32_t textColour = 0;  // RGB of text in the automatic colour
};

// The HTML formats of RTC_SaveToMemory.
inline constexpr int kRtcSaveHtml = 7;

// The class's window procedure.
LResult RTC_WndProc(Hwnd window, unsigned message, WParam wParam, LParam lParam);

// The document of a converter window saved in a format (kRtcSaveHtml only): a terminated text allocated with
// new char16_t[], which the caller deletes with delete[]; null for any other window or format.
char16_t* RTC_SaveToMemory(Hwnd window, int format);

// Registers the class (once; later calls answer true).
bool RegisterRtcClass();

}  // namespace rp::platform::richtext
