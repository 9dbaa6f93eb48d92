#include "engine/control/richtext/rich_text_window.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

#include "engine/control/create_window.h"
#include "engine/control/engine_startup.h"
#include "engine/control/instance_lifecycle.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/control/richtext/rich_text_callbacks.h"
#include "engine/control/richtext/rich_text_pages.h"
#include "engine/control/win_proc.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/instance_lookup.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/core/recovery.h"
#include "engine/core/rich_text_settings.h"
#include "engine/data/table_record.h"
#include "engine/data/table_retrieve.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/paint/objects/column_painter.h"
#include "platform/controls/edit_control.h"
#include "platform/controls/edit_messages.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/styles.h"

namespace rp {
namespace {

constexpr char16_t kStateProperty[] = u"RTC";
constexpr int kPageGap = 8;
constexpr platform::Colour kDeskColour = 0xC0C0C0;  // the light grey behind the pages

constexpr int kFieldEditorId = 10;

// What the window keeps between messages: the page it shows first and the field being edited (its row and table
// column). Everything else is the instance's, and is read again on every message, since a callback may have
// changed or destroyed it.
struct RPRichTextViewState {
  int firstPage = 1;
  platform::Hwnd editor;      // the edit over the field being typed into, or none
  std::int32_t editRow = -1;  // 0-based
  int editColumn = 0;
  std::shared_ptr<const platform::Font> editorFont;  // the field's font, kept while the editor shows it
  // The scroll bars (WS_HSCROLL, WS_VSCROLL) that the window was asked for: the document's, not the frame's.
  std::uint32_t documentBars = 0;
  // The computed fields the object announced (message 3095), in the order they came.
  std::vector<RPRichTextWindowField> computes;
};

platform::LResult KeepComputeField(RPRichTextViewState& state, const RPRichTextComputeNotice* notice) {
  if (notice == nullptr || notice->name == nullptr || *notice->name == u'\0') return 0;
  RPRichTextWindowField field{notice->name, notice->expression != nullptr ? notice->expression : u"", std::nullopt};
  if (notice->format != nullptr) field.format = notice->format;
  const auto same = std::ranges::find(state.computes, field.name, &RPRichTextWindowField::name);
  if (same != state.computes.end()) {
    *same = std::move(field);
  } else {
    state.computes.push_back(std::move(field));
  }
  return 1;
}

RPRichTextViewState* ViewState(platform::Hwnd window) {
  return reinterpret_cast<RPRichTextViewState*>(platform::GetProp(window, kStateProperty));
}

// The top left corner of page `number` in the window while page `first` is shown first.
platform::Point PageOrigin(const platform::Rect& area, platform::Size paper, int first, int number) {
  const int left = area.left + std::max(kPageGap, (area.Width() - paper.cx) / 2);
  return platform::Point{left, area.top + kPageGap + (number - first) * (paper.cy + kPageGap)};
}

// The table column of an input field that the user may type into, or 0.
int EditableColumn(RPInstance& instance, const std::u16string& name) {
  if (instance.state.Has(State::ReadOnly)) return 0;
  if (instance.richText && instance.richText->options.Has(RichTextOption::ReadOnly)) return 0;
  RPObjectRecord* field = rpRichTextNamedField(instance, name);
  if (field == nullptr || field->kind != ObjectKind::Column) return 0;
  const auto* part = dynamic_cast<const RPColumnPart*>(field->part.get());
  if (part == nullptr || part->tabSequence == kTabSequenceOutside || part->tabSequence <= 0) return 0;
  return part->column;
}

// Stores what was typed into the field and takes the editor down; `keep` false drops the text.
void CloseFieldEditor(platform::Hwnd window, bool keep) {
  RPRichTextViewState* state = ViewState(window);
  if (state == nullptr || !state->editor) return;
  const platform::Hwnd editor = std::exchange(state->editor, platform::Hwnd());
  if (RPInstance* instance = rpWindowInstance(window); instance != nullptr && instance->richText) {
    instance->richText->fieldEditor = platform::Hwnd();
  }
  const std::u16string text = platform::GetWindowText(editor);
  const std::int32_t row = state->editRow;
  const int column = state->editColumn;
  if (platform::GetFocus() == editor) platform::SetFocus(window);
  platform::DestroyWindow(editor);
  state->editorFont.reset();
  platform::InvalidateRect(window, nullptr, true);
  InstanceEntry entry(rpWindowInstance(window));
  if (!keep || entry.Instance() == nullptr) return;
  // The host's item-changed event may destroy the object: the store runs at a recovery point of its own.
  RunAtRecoveryPoint(
      *entry.Instance(),
      [&] { return rpRichTextUpdateInputField(*entry.Instance(), row + 1, column, text, true, true); },
      std::int32_t{-1});
}

void MoveToNextField(platform::Hwnd window, std::int32_t row, int afterColumn);

void OpenFieldEditor(platform::Hwnd window, RPInstance& instance, const RPRichTextPages::Field& field,
                     platform::Point origin, int column) {
  RPRichTextViewState* state = ViewState(window);
  if (state == nullptr) return;
  platform::RegisterEditClass();
  // The editor starts with the value as the field shows it.
  RPObjectRecord* record = rpRichTextNamedField(instance, field.name);
  auto* part = record != nullptr ? dynamic_cast<RPColumnPart*>(record->part.get()) : nullptr;
  const std::u16string shown = part != nullptr ? rpColumnDisplayText(instance, *part, field.row).text
                                               : rpRichTextFormatColumn(instance, nullptr, column, field.row);
  // Room to type beyond the value shown; the edit scrolls when the text grows longer.
  const platform::Rect at{origin.x + field.rect.left - 2, origin.y + field.rect.top - 2,
                          origin.x + field.rect.right + 2 + std::max(40, field.rect.Width() / 2),
                          origin.y + field.rect.bottom + 2};
  const platform::Hwnd editor = platform::CreateWindowEx(
      0, platform::kEditClassName, shown,
      platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_BORDER | platform::ES_AUTOHSCROLL, at.left, at.top,
      at.Width(), at.Height(), window, kFieldEditorId);
  if (!editor) return;
  state->editor = editor;
  if (instance.richText) instance.richText->fieldEditor = editor;
  state->editRow = field.row;
  state->editColumn = column;
  state->editorFont = field.font;
  if (field.font)
    platform::SendMessage(editor, platform::WM_SETFONT, reinterpret_cast<platform::WParam>(field.font.get()), 0);
  platform::SendMessage(editor, platform::EM_SETSEL, 0, -1);
  // Enter stores the text, Escape drops it, Tab stores it and goes on to the next field of the page.
  platform::WindowProc editProc = platform::GetWindowProc(editor);
  platform::SetWindowProc(
      editor,
      [window, editProc](platform::Hwnd self, unsigned message, platform::WParam wParam,
                         platform::LParam lParam) -> platform::LResult {
        if (message == platform::WM_KEYDOWN &&
            (wParam == platform::VK_RETURN || wParam == platform::VK_ESCAPE || wParam == platform::VK_TAB)) {
          // The window's procedure outlives the editor during this call.
          const RPRichTextViewState* state = ViewState(window);
          const std::int32_t row = state != nullptr ? state->editRow : -1;
          const int column = state != nullptr ? state->editColumn : 0;
          CloseFieldEditor(window, wParam != platform::VK_ESCAPE);
          if (wParam == platform::VK_TAB) MoveToNextField(window, row, column);
          return 0;
        }
        if (message == platform::WM_CHAR && (wParam == u'\r' || wParam == u'\t' || wParam == 0x1B)) return 0;
        return platform::CallWindowProc(editProc, self, message, wParam, lParam);
      });
  platform::SetFocus(editor);
}

// A click on an input field opens its editor.
void ClickAt(platform::Hwnd window, platform::Point point) {
  CloseFieldEditor(window, true);
  RPRichTextViewState* state = ViewState(window);
  RPInstance* instance = rpWindowInstance(window);
  if (state == nullptr || instance == nullptr || !IsLiveInstance(instance)) return;
  platform::SetFocus(window);
  const RPRichTextPages pages(*instance, rpRichTextViewZoom(*instance));
  const platform::Size paper = pages.Paper();
  const platform::Rect area = platform::GetClientRect(window);
  for (int number = state->firstPage; number <= pages.PageCount(); ++number) {
    const platform::Point origin = PageOrigin(area, paper, state->firstPage, number);
    if (origin.y >= area.bottom) break;
    const platform::Rect sheet{origin.x, origin.y, origin.x + paper.cx, origin.y + paper.cy};
    if (!sheet.Contains(point)) continue;
    const auto field = pages.FieldAt(number, platform::Point{point.x - origin.x, point.y - origin.y});
    if (!field) return;
    if (const int column = EditableColumn(*instance, field->name))
      OpenFieldEditor(window, *instance, *field, origin, column);
    return;
  }
}

// Shows the document from another page on: the wheel and the paging keys go a page at a time.
// `to` names the page itself when given (beyond the last: the last).
// Fetches rows of an open retrieve as needed until the page is there (to the end for the last page, asked for as
// the largest page number). The row events of the fetch may destroy the object: callers check it afterwards.
void FetchForPage(RPInstance& instance, int page) {
  if (!instance.table || !instance.table->flags.Has(TableFlag::RetrieveAsNeeded)) return;
  InstanceEntry entry(&instance);
  RunAtRecoveryPoint(
      instance,
      [&] {
        const bool all = page == std::numeric_limits<int>::max();
        for (;;) {
          const int pages = RPRichTextPages(instance, rpRichTextViewZoom(instance)).PageCount();
          if (pages >= page || rpRetrieveFetchMore(instance, all) == 0 || !IsLiveInstance(&instance)) break;
          if (all) break;
        }
        return 0;
      },
      0);
}

void ScrollPages(platform::Hwnd window, int by, std::optional<int> to = std::nullopt, bool closeEditor = true) {
  RPRichTextViewState* state = ViewState(window);
  RPInstance* instance = rpWindowInstance(window);
  if (state == nullptr || instance == nullptr || !IsLiveInstance(instance)) return;
  if (closeEditor) CloseFieldEditor(window, true);
  if (!IsLiveInstance(instance)) return;
  // Retrieving as needed, the rows beyond the last page are fetched once the pages reach it.
  const int wantedFirst = to ? *to : state->firstPage + by;
  if (by != 0 || to) {
    FetchForPage(*instance, wantedFirst);
    if (!IsLiveInstance(instance) || ViewState(window) != state) return;
  }
  const RPRichTextPages pages(*instance, rpRichTextViewZoom(*instance));
  const int count = std::max(1, pages.PageCount());
  const int first = std::clamp(std::min(wantedFirst, count), 1, count);
  state->firstPage = first;
  // The page and row shown are answered at once, before the window is painted again.
  instance->richText->currentPage = first;
  instance->richText->shownRow = pages.RowOfPage(first);
  platform::InvalidateRect(window, nullptr, true);
}

// After Tab: the editor opens over the next field of the same row that the user may type into.
void MoveToNextField(platform::Hwnd window, std::int32_t row, int afterColumn) {
  RPRichTextViewState* state = ViewState(window);
  RPInstance* instance = rpWindowInstance(window);
  if (state == nullptr || instance == nullptr || !IsLiveInstance(instance)) return;
  const RPRichTextPages pages(*instance, rpRichTextViewZoom(*instance));
  const platform::Rect area = platform::GetClientRect(window);
  bool passed = false;
  for (int number = state->firstPage; number <= pages.PageCount(); ++number) {
    if (pages.RowOfPage(number) != row) continue;
    for (const RPRichTextPages::Field& field : pages.Fields(number)) {
      const int column = EditableColumn(*instance, field.name);
      if (column == 0) continue;
      if (!passed) {
        passed = column == afterColumn;
        continue;
      }
      OpenFieldEditor(window, *instance, field, PageOrigin(area, pages.Paper(), state->firstPage, number), column);
      return;
    }
  }
}

// The host made a row current (from 1): the row's first page is shown first. -1 for a row without pages.
platform::LResult ShowRow(platform::Hwnd window, std::int32_t row) {
  RPInstance* instance = rpWindowInstance(window);
  if (ViewState(window) == nullptr || instance == nullptr || !IsLiveInstance(instance)) return -1;
  int first = 0;
  {
    const RPRichTextPages pages(*instance, rpRichTextViewZoom(*instance));
    for (int number = 1; number <= pages.PageCount() && first == 0; ++number) {
      if (pages.RowOfPage(number) == row - 1) first = number;
    }
  }
  if (first == 0) return -1;
  ScrollPages(window, 0, first);
  return 0;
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
  switch (message) {
    case kRichTextRowsWanted: {
      RPInstance* instance = rpWindowInstance(window);
      if (instance == nullptr || !IsLiveInstance(instance)) return 1;
      const int pageHeight = RPRichTextPages(*instance, rpRichTextViewZoom(*instance)).Paper().cy + kPageGap;
      const int height = platform::GetClientRect(window).Height();
      return pageHeight > 0 && height > 0 ? (height + pageHeight - 1) / pageHeight + 1 : 1;
    }
    case kRichTextSetCurrent:
      return ShowRow(window, static_cast<std::int32_t>(lParam));
    case kRichTextComputeField:
      return KeepComputeField(*state, reinterpret_cast<const RPRichTextComputeNotice*>(lParam));
    case kRichTextPrintPreview:
      // The same page stays first; the pages are shown at the zoom of the view they are now in.
      if (RPInstance* instance = rpWindowInstance(window); instance != nullptr && IsLiveInstance(instance)) {
        CloseFieldEditor(window, true);
        if (!IsLiveInstance(instance)) return 0;
        instance->state.Set(State::PrintPreview, wParam != 0);
        ScrollPages(window, 0);
      }
      return 1;
    case kRichTextRelayout:
      if (wParam != 0) {
        CloseFieldEditor(window, true);
      } else {
        // The pages follow the rows; the first page shown stays within them. A field being typed into stays open.
        ScrollPages(window, 0, std::nullopt, false);
      }
      return 1;
    default:
      break;
  }
  // The control's message interface is answered by the control object.
  if (message >= platform::WM_USER && rpWindowInstance(window) != nullptr) {
    return ControlWindowProc(window, message, wParam, lParam);
  }
  switch (message) {
    case platform::WM_LBUTTONDOWN:
      ClickAt(window, platform::PointFromLParam(lParam));
      return 0;
    case platform::WM_MOUSEWHEEL: {
      const auto delta = static_cast<std::int16_t>(platform::HiWord(wParam));
      if (delta != 0) ScrollPages(window, delta > 0 ? -1 : 1);
      return 0;
    }
    case platform::WM_KEYDOWN:
      switch (wParam) {
        case platform::VK_NEXT:
          ScrollPages(window, 1);
          return 0;
        case platform::VK_PRIOR:
          ScrollPages(window, -1);
          return 0;
        case platform::VK_HOME:
          ScrollPages(window, 0, 1);
          return 0;
        case platform::VK_END:
          ScrollPages(window, 0, std::numeric_limits<int>::max());
          return 0;
        default:
          return platform::DefWindowProc(window, message, wParam, lParam);
      }
    case platform::WM_COMMAND:
      if (platform::LoWord(wParam) == kFieldEditorId && platform::HiWord(wParam) == platform::EN_KILLFOCUS) {
        CloseFieldEditor(window, true);
      }
      return 0;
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
      if (state->editor) platform::DestroyWindow(std::exchange(state->editor, platform::Hwnd()));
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
  if (RPRichTextViewState* state = ViewState(window)) {
    state->documentBars = args.style & (platform::WS_HSCROLL | platform::WS_VSCROLL);
  }
  return rpAttachRichTextWindow(instance, window) ? window : platform::Hwnd();
}

bool rpAttachRichTextWindow(RPInstance& instance, platform::Hwnd window) {
  if (!instance.control) {
    // A window made for no object holds a control object of its own that no instance will own: it goes.
    delete reinterpret_cast<RPRecordpaneCtrl*>(platform::RemoveProp(window, kControlProperty));
    // Without a control object the instance is set up as a window-less one that draws into this window.
    rpSetWindowInstance(window, &instance);
    instance.window = window;
    rpSetUpWindowless(instance);
    if (!IsLiveInstance(&instance)) return false;
    instance.style.Clear(InstanceStyle::Windowless);
  }
  if (!instance.richText) instance.richText = std::make_unique<RPRichTextSettings>();
  platform::InvalidateRect(window, nullptr, true);
  return true;
}

std::uint32_t rpRichTextWindowStyle(platform::Hwnd window) {
  if (!platform::IsWindow(window)) return 0u;
  const auto style = static_cast<std::uint32_t>(platform::GetWindowLongPtr(window, platform::GWL_STYLE));
  const RPRichTextViewState* state = ViewState(window);
  return state != nullptr ? style | state->documentBars : style;
}

const RPRichTextWindowField* rpRichTextWindowField(platform::Hwnd window, std::u16string_view name) {
  if (!platform::IsWindow(window) || platform::GetClassName(window) != kRichTextClass) return nullptr;
  const RPRichTextViewState* state = ViewState(window);
  if (state == nullptr) return nullptr;
  const auto found = std::ranges::find(state->computes, name, &RPRichTextWindowField::name);
  return found != state->computes.end() ? &*found : nullptr;
}

std::optional<RPRichTextHit> rpRichTextHitTest(RPInstance& instance, platform::Point client) {
  const RPRichTextViewState* state = platform::IsWindow(instance.window) ? ViewState(instance.window) : nullptr;
  if (state == nullptr) return std::nullopt;
  const RPRichTextPages pages(instance, rpRichTextViewZoom(instance));
  const platform::Rect area = platform::GetClientRect(instance.window);
  for (int number = state->firstPage; number <= pages.PageCount(); ++number) {
    const platform::Point origin = PageOrigin(area, pages.Paper(), state->firstPage, number);
    if (origin.y >= area.bottom) break;
    const platform::Point inPage{client.x - origin.x, client.y - origin.y};
    if (!platform::Rect{0, 0, pages.Paper().cx, pages.Paper().cy}.Contains(inPage)) continue;
    RPRichTextHit hit;
    hit.row = pages.RowOfPage(number);
    hit.section = pages.SectionAt(number, inPage);
    if (const auto field = pages.FieldAt(number, inPage)) hit.field = field->name;
    return hit;
  }
  return std::nullopt;
}

int rpPaintRichTextDocument(RPInstance& instance, platform::DeviceContext& target, const platform::Rect& area) {
  target.FillSolidRect(area, kDeskColour);
  const RPRichTextPages pages(instance, rpRichTextViewZoom(instance));
  const platform::Size paper = pages.Paper();
  if (paper.cx <= 0 || paper.cy <= 0) return 0;
  RPRichTextViewState fallback;
  RPRichTextViewState* state = platform::IsWindow(instance.window) ? ViewState(instance.window) : nullptr;
  if (state == nullptr) state = &fallback;
  state->firstPage = std::clamp(state->firstPage, 1, std::max(pages.PageCount(), 1));
  // The pages are shown at their printed size, one under the other, centred when the window is wider than them.
  for (int number = state->firstPage; number <= pages.PageCount(); ++number) {
    const platform::Point origin = PageOrigin(area, paper, state->firstPage, number);
    if (origin.y >= area.bottom) break;
    const int left = origin.x, y = origin.y;
    const platform::Rect sheet{left, y, left + paper.cx, y + paper.cy};
    target.FillSolidRect(sheet, 0xFFFFFF);
    instance.richText->currentPage = number;
    const int level = target.Save();
    target.IntersectClipRect(sheet);
    pages.DrawPage(target, number, platform::Point{left, y});
    target.Restore(level);
  }
  instance.richText->currentPage = state->firstPage;
  instance.richText->shownRow = pages.RowOfPage(state->firstPage);
  return 1;
}

int RPRecordpane::PaintRichTextDocument(platform::DeviceContext& target, const platform::Rect& area) {
  return rpPaintRichTextDocument(Instance(), target, area);
}

}  // namespace rp
