#pragma once
// The window of the rich-text presentation (class "KFRTC115RP"): it shows the document's pages one under the other
// from the current page, at their printed size. Its state hangs on the window property "RTC" from
// WM_CREATE to WM_DESTROY.

#include <optional>
#include <string>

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

// Paints the document's pages into `area` of the target, from the current page on.
int rpPaintRichTextDocument(RPInstance& instance, platform::DeviceContext& target, const platform::Rect& area);

}  // namespace rp
