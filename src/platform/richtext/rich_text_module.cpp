/*
 * Serves one window class in two roles, chosen when the window is created. A creation record that
 * asks for a converter gets a heap-allocated state stored as a window property, and from then on
 * the presence of that property routes each message to the converter code; without it, messages go
 * to the editor's procedure. Loading and measuring both replace the state's document, which the
 * plain-text messages and the HTML export then read. Painting works on the text in its own request
 * and leaves that document alone.
 */
#include "platform/richtext/rich_text_module.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/controls/edit_control.h"
#include "platform/richtext/html_writer.h"
#include "platform/richtext/rich_edit_control.h"
#include "platform/richtext/rich_layout.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"

namespace rp::platform::richtext {
namespace {

constexpr char16_t kConverterProperty[] = u"KFRTC115.Converter";
constexpr double kTwipsPerInch = 1440.0;
// A cell keeps a pixel of room on every side, as cells of plain text do.
constexpr int kCellMargin = 1;

// Owned by the window through its property: allocated at WM_NCCREATE and deleted at WM_NCDESTROY.
// The resolution affects measuring only, since painting takes its own from the device context.
struct ConverterState {
  RichDocument document;
  int dpiX = 96;
  int dpiY = 96;
};

ConverterState* ConverterOf(Hwnd window) {
  return reinterpret_cast<ConverterState*>(GetProp(window, kConverterProperty));
}

// The view points into the sender's memory, so it must not be kept after the message is answered.
std::u16string_view TextOf(LParam lParam) {
  const auto* text = reinterpret_cast<const char16_t*>(lParam);
  return text != nullptr ? std::u16string_view(text) : std::u16string_view();
}

// The layout of the loaded document for a width in device pixels (0 or less: unbounded), margins taken off.
DocumentLayout LayOutCell(const RichDocument& document, int dpiX, int dpiY, double width, double maxHeight = 0) {
  LayoutOptions options;
  options.maxHeight = maxHeight;
  options.dpiX = std::max(1, dpiX);
  options.dpiY = std::max(1, dpiY);
  // A positive width stays at least 1 after the margins are taken off, because 0 would turn
  // wrapping off: a 2-pixel cell is laid out 1 pixel wide, not unbounded.
  options.width = width > 0 ? std::max(1.0, width - 2 * kCellMargin) : 0;
  return LayOut(document, options);
}

LResult MeasureText(ConverterState& state, WParam widthTwips, LParam text) {
  // The document is replaced even when the answer is 0, so an empty text also clears what was
  // loaded before.
  state.document = ReadStoredText(TextOf(text));
  if (TextOf(text).empty() || state.document.paragraphs.empty()) return 0;
  const double width = static_cast<double>(widthTwips) * state.dpiX / kTwipsPerInch;
  const DocumentLayout layout = LayOutCell(state.document, state.dpiX, state.dpiY, width);
  if (layout.lines.empty()) return 0;
  // Rounded up here and again in twips, so the answer is not less than the height laid out. At 96
  // dpi, 2880 twips give 192 pixels, 190 of them for text; a layout 31.5 pixels high becomes 32 +
  // 2 = 34 pixels, answered as 510 twips.
  const double pixels = std::ceil(layout.height) + 2 * kCellMargin;
  return static_cast<LResult>(std::ceil(pixels * kTwipsPerInch / state.dpiY));
}

void PaintCell(const RtcPaintRequest& request) {
  if (request.dc == nullptr || request.text == nullptr) return;
  DeviceContext& dc = *request.dc;
  const double zoom = request.zoom > 0 ? request.zoom / 100.0 : 1.0;
  // Zoom is applied by scaling the resolution, so fonts, indents and wrapping grow together: 96
  // dpi at 150 percent lays out at 144.
  const int dpiX = std::max(1, static_cast<int>(std::lround(dc.DpiX() * zoom)));
  const int dpiY = std::max(1, static_cast<int>(std::lround(dc.DpiY() * zoom)));
  const double left = request.leftTwips * dpiX / kTwipsPerInch;
  const double right = request.rightTwips * dpiX / kTwipsPerInch;
  // The vertical position uses the caller's own twips per pixel instead of the device's
  // resolution: 300 twips at 15 per pixel and 150 percent give 30 pixels.
  const double top = request.twipsPerPixelY > 0 ? request.topTwips * zoom / request.twipsPerPixelY : 0;
  // The cell's left and top already leave its margin.
  const Point origin{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top))};
  // The device context's clip (the caller's cell) keeps the text inside: only the lines that reach into it are
  // read and laid out. Every paragraph is at least a pixel high, so the clip's height bounds the paragraphs. Without
  // a clip the whole text is drawn.
  const double shown = dc.ClipRegion() ? std::max(1, dc.ClipBox().bottom - origin.y) : 0;
  const std::u16string_view text =
      request.length > 0 ? std::u16string_view(request.text, request.length) : std::u16string_view(request.text);
  const RichDocument document = ReadStoredText(text, shown > 0 ? static_cast<std::size_t>(shown) + 1 : kAllParagraphs);
  const DocumentLayout layout = LayOutCell(document, dpiX, dpiY, right - left, shown);
  Draw(dc, layout, origin, request.textColour);
}

LResult ConverterProc(ConverterState& state, Hwnd window, unsigned message, WParam wParam, LParam lParam) {
  switch (message) {
    case kRtcLoadText:
      state.document = ReadStoredText(TextOf(lParam));
      return 1;
    case kRtcMeasureText:
      return MeasureText(state, wParam, lParam);
    case kRtcPaintCell:
      if (lParam != 0) PaintCell(*reinterpret_cast<const RtcPaintRequest*>(lParam));
      return 0;
    case kRtcPlainTextLength:
      return static_cast<LResult>(PlainText(state.document).size());
    case kRtcPlainText: {
      auto* buffer = reinterpret_cast<char16_t*>(lParam);
      if (buffer == nullptr || wParam == 0) return 0;
      const std::u16string text = PlainText(state.document);
      // One place is kept for the terminator: a capacity of 5 copies at most 4 characters.
      const std::size_t count = std::min<std::size_t>(text.size(), wParam - 1);
      std::memcpy(buffer, text.data(), count * sizeof(char16_t));
      buffer[count] = 0;
      return static_cast<LResult>(count);
    }
    case kRtcSetResolution:
      // Limited before the cast, so that a large value cannot wrap around in an int; zero falls
      // back to 96.
      state.dpiX = wParam > 0 ? static_cast<int>(std::min<WParam>(wParam, 9600)) : 96;
      state.dpiY = lParam > 0 ? static_cast<int>(std::min<LParam>(lParam, 9600)) : 96;
      return 1;
    case kRtcSetZoom:
      return 0;
    case WM_NCDESTROY:
      // `state` dangles after this line, so only the window handle may be used from here on. With
      // the property gone, ConverterOf no longer finds the state.
      delete reinterpret_cast<ConverterState*>(RemoveProp(window, kConverterProperty));
      return DefWindowProc(window, message, wParam, lParam);
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

LResult RTC_WndProc(Hwnd window, unsigned message, WParam wParam, LParam lParam) {
  // Must come first: the property alone tells a converter from an editor, as the creation record
  // is available only during creation.
  if (ConverterState* state = ConverterOf(window)) return ConverterProc(*state, window, message, wParam, lParam);
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CreateStruct*>(lParam);
    const auto* info = create != nullptr ? reinterpret_cast<const RtcCreateInfo*>(create->createParam) : nullptr;
    if (info != nullptr && info->converter == 1) {
      SetProp(window, kConverterProperty, reinterpret_cast<std::intptr_t>(new ConverterState));
      return DefWindowProc(window, message, wParam, lParam);
    }
  }
  return RichEditWindowProc(window, message, wParam, lParam);
}

char16_t* RTC_SaveToMemory(Hwnd window, int format) {
  ConverterState* state = ConverterOf(window);
  if (state == nullptr || format != kRtcSaveHtml) return nullptr;
  const std::u16string html = WriteHtml(state->document);
  // The extra element holds the terminator, and ownership passes to the caller.
  auto* text = new char16_t[html.size() + 1];
  std::memcpy(text, html.data(), html.size() * sizeof(char16_t));
  text[html.size()] = 0;
  return text;
}

bool RegisterRtcClass() {
  if (GetClassInfo(kRichEditClassName)) return true;
  // The edit class has to be there before this one is registered; if that fails, nothing is
  // registered here and a later call can try again.
  if (!RegisterEditClass()) return false;
  WindowClass windowClass{std::u16string(kRichEditClassName), &RTC_WndProc};
  windowClass.style = CS_DBLCLKS;
  windowClass.background = kNoColour;
  windowClass.cursor = SystemCursor::IBeam;
  return RegisterClass(windowClass);
}

}  // namespace rp::platform::richtext
