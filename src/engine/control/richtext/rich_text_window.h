#pragma once
// The window of the rich-text presentation (class "KFRTC115RP"): it shows the document's pages one under the other
// from the current page, at their printed size. Its state hangs on the window property "RTC" from
// WM_CREATE to WM_DESTROY.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/device_context.h"
#include "platform/draw/region.h"
#include "platform/window/window_system.h"

namespace rp {

struct RPInstance;
struct RPCreateWindowArgs;

// Creates the presentation's window for a live rich-text instance and sets the instance up for it; null when the
// window cannot be made.
platform::Hwnd rpCreateRichTextWindow(RPInstance& instance, const RPCreateWindowArgs& args, std::uint32_t exStyle);

// Sets the instance up to be shown by a window of the presentation's class (made for it, or by the host): the
// window becomes the instance's; false when the instance ended meanwhile.
bool rpAttachRichTextWindow(RPInstance& instance, platform::Hwnd window);

// The style a window that takes the place of the presentation's window is made with: the window's own, with the
// scroll bars its document was made with (which the frame itself does not show).
std::uint32_t rpRichTextWindowStyle(platform::Hwnd window);

// What stands under a point of the presentation's window: the row of the page (0-based), the section ("header",
// "detail" or "footer") and the name of the input field there (empty for none). Nothing beside the pages.
struct RPRichTextHit {
  std::int32_t row = -1;
  std::u16string section;
  std::u16string field;
};
std::optional<RPRichTextHit> rpRichTextHitTest(RPInstance& instance, platform::Point client);

// Message 3095 of the presentation's window (wParam 0): the input field of a computed field, lParam pointing to an
// RPRichTextComputeNotice. The window keeps the field's name, expression text and display format in its field
// table, in place of a field of the same name, and lays its pages out with them. Answers 1, 0 for a notice
// without a name.
inline constexpr unsigned kRichTextComputeField = 3095;
struct RPRichTextComputeNotice {
  const char16_t* name = nullptr;        // lower-case
  const char16_t* expression = nullptr;  // the expression's text
  const void* unused[2] = {nullptr, nullptr};
  const char16_t* format = nullptr;  // the display format, null for none
};
// A computed field as the window keeps it.
struct RPRichTextWindowField {
  std::u16string name;
  std::u16string expression;
  std::optional<std::u16string> format;
};
// The computed field of that name (lower-case) in the field table of the presentation's window `window`, or null
// (also for any other window).
const RPRichTextWindowField* rpRichTextWindowField(platform::Hwnd window, std::u16string_view name);

// Paints the document's pages into `area` of the target, from the current page on.
int rpPaintRichTextDocument(RPInstance& instance, platform::DeviceContext& target, const platform::Rect& area);

}  // namespace rp
