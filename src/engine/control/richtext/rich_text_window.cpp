#include "engine/control/richtext/rich_text_window.h"

#include <algorithm>
#include <memory>

#include "engine/api/create_window.h"
#include "engine/api/instance_lifecycle.h"
#include "engine/control/engine_startup.h"
#include "engine/control/richtext/rich_text_pages.h"
#include "engine/control/win_proc.h"
#include "engine/core/instance.h"
#include "engine/core/instance_lookup.h"
#include "engine/core/instance_table.h"
#include "engine/core/rich_text_settings.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/styles.h"

namespace rp {
namespace {

constexpr char16_t kStateProperty[] = u"RTC";
constexpr int kPageGap = 8;
constexpr platform::Colour kDeskColour = 0xC0C0C0;  // the light grey behind the pages

// What the window keeps between messages: only the page it shows first. Everything else is the instance's, and
// is read again on every message, since a callback may have changed or destroyed it.
struct RPRichTextViewState {
  int firstPage = 1;
};

RPRichTextViewState* ViewState(platform::Hwnd window) {
  return reinterpret_cast<RPRichTextViewState*>(platform::GetProp(window, kStateProperty));
}

platform::LResult RichTextWindowProc(platform::Hwnd window, unsigned message, platform::WParam wParam,
                                     platform::LParam lParam) {
  if (message == platform::WM_CREATE) {
    platform::SetProp(window, kStateProperty, reinterpret_cast<std::intptr_t>(new RPRichTextViewState));
    // The control object attaches to this window as to the control's own: the control's messages (save, print,
    // describe ...) reach it through the window.
    ControlWindowProc(window, message, wParam, lParam);
    return 0;
  }
  RPRichTextViewState* state = ViewState(window);
  if (state == nullptr) return platform::DefWindowProc(window, message, wParam, lParam);
  // The control's message interface is answered by the control object.
  if (message >= platform::WM_USER && rpWindowInstance(window) != nullptr) {
    return ControlWindowProc(window, message, wParam, lParam);
  }
  switch (message) {
    case platform::WM_PAINT: {
      platform::PaintStruct paint;
      if (platform::DeviceContext* dc = platform::BeginPaint(window, paint)) {
        if (RPInstance* instance = rpWindowInstance(window)) {
          rpPaintRichTextDocument(*instance, *dc, platform::GetClientRect(window));
        } else {
          dc->FillSolidRect(platform::GetClientRect(window), kDeskColour);
        }
        platform::EndPaint(window, paint);
      }
      return 0;
    }
    case platform::WM_ERASEBKGND:
      return 1;  // the paint covers the whole window
    case platform::WM_DESTROY: {
      if (RPInstance* instance = rpWindowInstance(window); instance != nullptr && instance->window == window) {
        instance->window = platform::Hwnd();
      }
      delete reinterpret_cast<RPRichTextViewState*>(platform::RemoveProp(window, kStateProperty));
      return ControlWindowProc(window, message, wParam, lParam);
    }
    default:
      return platform::DefWindowProc(window, message, wParam, lParam);
  }
}

void RegisterOnce() {
  if (platform::GetClassInfo(kRichTextClass)) return;
  EngineState();
  platform::WindowClass richText;
  richText.name = kRichTextClass;
  richText.proc = &RichTextWindowProc;
  richText.style = platform::CS_GLOBALCLASS | platform::CS_DBLCLKS;
  richText.background = kDeskColour;
  platform::RegisterClass(richText);
}

}  // namespace

platform::Hwnd rpCreateRichTextWindow(RPInstance& instance, const RPCreateWindowArgs& args, std::uint32_t exStyle) {
  // A quiet object (no message boxes) gets its window as well: the quiet flag is about prompts, and a saved object
  // keeps it, so an object read back from a library or a report file would otherwise lose its document.
  RegisterOnce();
  // The scroll bars belong to the document, not to the window's frame.
  const std::uint32_t style = args.style & ~(platform::WS_HSCROLL | platform::WS_VSCROLL);
  const platform::Hwnd window =
      platform::CreateWindowEx(exStyle, kRichTextClass, args.windowName, style, args.x, args.y, args.width, args.height,
                               args.parent, args.id, reinterpret_cast<platform::LParam>(&instance));
  if (!window) return window;
  if (!IsLiveInstance(&instance)) return platform::Hwnd();
  if (!instance.control) {
    // Without a control object the instance is set up as a window-less one that draws into this window.
    rpSetWindowInstance(window, &instance);
    instance.window = window;
    rpSetUpWindowless(instance);
    if (!IsLiveInstance(&instance)) return platform::Hwnd();
    instance.style.Clear(InstanceStyle::Windowless);
  }
  if (!instance.richText) instance.richText = std::make_unique<RPRichTextSettings>();
  platform::InvalidateRect(window, nullptr, true);
  return window;
}

int rpPaintRichTextDocument(RPInstance& instance, platform::DeviceContext& target, const platform::Rect& area) {
  target.FillSolidRect(area, kDeskColour);
  const RPRichTextPages pages(instance);
  const platform::Size paper = pages.Paper();
  if (paper.cx <= 0 || paper.cy <= 0) return 0;
  RPRichTextViewState fallback;
  RPRichTextViewState* state = platform::IsWindow(instance.window) ? ViewState(instance.window) : nullptr;
  if (state == nullptr) state = &fallback;
  state->firstPage = std::clamp(state->firstPage, 1, std::max(pages.PageCount(), 1));
  // The pages are shown at their printed size, one under the other, centred when the window is wider than them.
  const int left = area.left + std::max(kPageGap, (area.Width() - paper.cx) / 2);
  int y = area.top + kPageGap;
  for (int number = state->firstPage; number <= pages.PageCount() && y < area.bottom; ++number) {
    const platform::Rect sheet{left, y, left + paper.cx, y + paper.cy};
    target.FillSolidRect(sheet, 0xFFFFFF);
    instance.richText->currentPage = number;
    const int level = target.Save();
    target.IntersectClipRect(sheet);
    pages.DrawPage(target, number, platform::Point{left, y});
    target.Restore(level);
    y += paper.cy + kPageGap;
  }
  instance.richText->currentPage = state->firstPage;
  instance.richText->shownRow = pages.RowOfPage(state->firstPage);
  return 1;
}

}  // namespace rp
