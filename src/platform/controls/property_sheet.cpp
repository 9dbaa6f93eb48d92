/*
 * Runs a modal dialog of tabbed pages. PropertySheet lays out the tabs and buttons, keeps the
 * Sheet state on its own stack and runs SheetProc, which registers that state under the window so
 * that the tabs and the page helpers find it through SheetOf. A click or arrow key on the tabs
 * becomes a message to the sheet, and ShowPage, Apply and Cancel talk to the pages through
 * NotifyPage. Page procedures run inside those calls and may destroy the sheet, hence the IsWindow
 * tests after them. The page records live in a map of their own, keyed by page window.
 */
#include "platform/controls/property_sheet.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "platform/controls/button_control.h"
#include "platform/controls/combo_box_control.h"
#include "platform/controls/control_class.h"
#include "platform/controls/control_font.h"
#include "platform/controls/control_states.h"
#include "platform/controls/edit_control.h"
#include "platform/controls/edit_messages.h"
#include "platform/controls/list_box_control.h"
#include "platform/draw/device_context.h"
#include "platform/text/font.h"
#include "platform/window/keys.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_system.h"

namespace rp::platform {
namespace {

constexpr std::u16string_view kTabsClassName = u"rp_sheet_tabs";
// The tabs ask their sheet to show page wParam (a message of the window class, so that it stays clear of the
// WM_USER range that pages send to the sheet).
constexpr unsigned kShowPageMessage = 0x8000 + 0x120;

// The vectors run parallel to header->pages and keep their size while the sheet runs, so one index
// serves them all.
struct Sheet {
  const PropertySheetHeader* header = nullptr;
  std::vector<Hwnd> pages;  // null until shown once
  std::vector<bool> changed;
  std::vector<bool> disabled;  // tabs that the user cannot choose
  int current = -1;
  Rect pageArea;           // in the sheet's client pixels
  int namingPage = -1;     // the page that last sent kSheetNamePageMessage
  int firstPosition = -1;  // the first tab position it sent since then
};

// The page that a tab position sent by a page stands for: after a page named itself, the first position it sends
// is the tab after that page and the others count on from there; otherwise the position is the tab's index.
int TabOfPosition(Sheet& sheet, int position) {
  // With page 2 named, a first position of 5 gives tab 2 + 1 + 0 = 3, and a later 6 gives tab 4.
  // The result can lie outside the tabs, so the caller has to check it.
  if (sheet.namingPage < 0) {
    return position;
  }
  if (sheet.firstPosition < 0) {
    sheet.firstPosition = position;
  }
  return sheet.namingPage + 1 + (position - sheet.firstPosition);
}

// The nearest tab from `from` in steps of `step` that the user may choose, or -1.
int NextEnabledTab(const Sheet& sheet, int from, int step) {
  // The search does not wrap round: with tab 1 of three disabled, a step right from 0 gives 2, and
  // a step right from 2 gives -1.
  for (int i = from + step; i >= 0 && i < static_cast<int>(sheet.disabled.size()); i += step) {
    if (!sheet.disabled[static_cast<std::size_t>(i)]) {
      return i;
    }
  }
  return -1;
}

// Keyed by the sheet's window. An entry exists from WM_INITDIALOG to WM_NCDESTROY; outside that
// span SheetOf answers null.
std::unordered_map<WParam, std::shared_ptr<Sheet>>& Sheets() {
  static std::unordered_map<WParam, std::shared_ptr<Sheet>> sheets;
  return sheets;
}

std::shared_ptr<Sheet> SheetOf(Hwnd sheet) {
  const auto it = Sheets().find(sheet.ToParam());
  return it == Sheets().end() ? nullptr : it->second;
}

struct PageRecord {
  LParam record = 0;
  int locks = 0;
};

std::unordered_map<WParam, PageRecord>& PageRecords() {
  static std::unordered_map<WParam, PageRecord> records;
  return records;
}

int IndexOf(const Sheet& sheet, Hwnd page) {
  const auto it = std::find(sheet.pages.begin(), sheet.pages.end(), page);
  // Pages not made yet are null in the list, so without the test of page a null handle would match
  // the first of them.
  return page && it != sheet.pages.end() ? static_cast<int>(it - sheet.pages.begin()) : -1;
}

std::u16string TitleOf(const PropertySheetPage& page) {
  return page.title.empty() ? page.dialogTemplate.caption : page.title;
}

// --- the tabs ---

struct Tabs {
  std::shared_ptr<const Font> font = DefaultControlFont();
  bool focused = false;
};

ControlStates<Tabs>& TabStates() {
  static ControlStates<Tabs> states;
  return states;
}

// The tabs' rectangles, left to right, in the tabs' client coordinates.
std::vector<Rect> TabRects(Hwnd tabs, const Tabs& state) {
  std::vector<Rect> out;
  const std::shared_ptr<Sheet> sheet = SheetOf(GetParent(tabs));
  if (!sheet) {
    return out;
  }
  const int height = GetClientRect(tabs).Height();
  int x = 0;
  for (const PropertySheetPage& page : sheet->header->pages) {
    const int width = static_cast<int>(state.font->Advance(TitleOf(page))) + 14;
    out.push_back({x, 0, x + width, height});
    x += width;
  }
  return out;
}

void PaintTabs(Hwnd tabs, Tabs& state) {
  PaintStruct paint;
  DeviceContext* dc = BeginPaint(tabs, paint);
  const std::shared_ptr<Sheet> sheet = SheetOf(GetParent(tabs));
  if (dc && sheet) {
    const int saved = dc->Save();
    const Rect client = GetClientRect(tabs);
    dc->FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
    dc->SelectFont(state.font);
    dc->SetBackgroundMode(BackgroundMode::Transparent);
    dc->SetTextColour(GetSysColor(COLOR_BTNTEXT));
    const Brush frame{BrushStyle::Solid, GetSysColor(COLOR_BTNSHADOW)};
    const std::vector<Rect> rects = TabRects(tabs, state);
    for (std::size_t i = 0; i < rects.size(); ++i) {
      const bool selected = static_cast<int>(i) == sheet->current;
      // Tabs other than the one shown start 2 pixels lower, which makes the current one stand out.
      const Rect r = selected ? rects[i] : Rect{rects[i].left, rects[i].top + 2, rects[i].right, rects[i].bottom};
      dc->FillSolidRect(r, GetSysColor(selected ? COLOR_WINDOW : COLOR_BTNFACE));
      // The extra pixel pushes the frame's bottom edge outside the client area; the line under the
      // tabs is drawn separately below.
      dc->FrameRect({r.left, r.top, r.right, r.bottom + 1}, frame);
      dc->SetTextColour(GetSysColor(sheet->disabled[i] ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
      Rect text = r;
      dc->DrawText(TitleOf(sheet->header->pages[i]), text,
                   draw_text::kCenter | draw_text::kVCenter | draw_text::kSingleLine);
      if (selected && state.focused) {
        dc->DrawFocusRect(r.Inflate(-3, -2));
      }
    }
    dc->FillSolidRect({0, client.bottom - 1, client.right, client.bottom}, GetSysColor(COLOR_BTNSHADOW));
    // Paints over the line beneath the current tab, between its side edges, so that the tab looks
    // joined to its page. This has to come after the full line.
    if (sheet->current >= 0 && sheet->current < static_cast<int>(rects.size())) {
      const Rect& r = rects[static_cast<std::size_t>(sheet->current)];
      dc->FillSolidRect({r.left + 1, client.bottom - 1, r.right - 1, client.bottom}, GetSysColor(COLOR_WINDOW));
    }
    dc->Restore(saved);
  }
  // Runs even when there was nothing to draw on or no sheet, since each BeginPaint needs its
  // EndPaint.
  EndPaint(tabs, paint);
}

LResult TabsProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  const std::shared_ptr<Tabs> state = TabStates().ForMessage(hwnd, message, [] { return std::make_shared<Tabs>(); });
  if (!state) {
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  const Hwnd sheetWindow = GetParent(hwnd);
  const std::shared_ptr<Sheet> sheet = SheetOf(sheetWindow);
  switch (message) {
    case WM_SETFONT:
      state->font = FontOfSetFont(wParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LResult>(state->font.get());
    case WM_GETDLGCODE:
      // Without this answer the dialog's keyboard handling would use the arrow keys to move
      // between controls, and WM_KEYDOWN would not see them.
      return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      state->focused = message == WM_SETFOCUS;
      InvalidateRect(hwnd, nullptr, true);
      return 0;
    case WM_KEYDOWN:
      if (sheet && (wParam == VK_LEFT || wParam == VK_RIGHT)) {
        const int next = NextEnabledTab(*sheet, sheet->current, wParam == VK_LEFT ? -1 : 1);
        if (next >= 0) {
          SendMessage(sheetWindow, kShowPageMessage, static_cast<WParam>(next));
        }
      }
      return 0;
    case WM_LBUTTONDOWN: {
      const std::vector<Rect> rects = TabRects(hwnd, *state);
      for (std::size_t i = 0; i < rects.size(); ++i) {
        if (rects[i].Contains(PointFromLParam(lParam))) {
          // No null test of sheet is needed here: TabRects looks up the same sheet and gives no
          // rectangles without one, so the loop body does not run.
          if (sheet->disabled[i]) {
            return 0;
          }
          SendMessage(sheetWindow, kShowPageMessage, i);
          // Showing the page runs page procedures, which may have closed the sheet and the tabs
          // with it. The focus comes here even when the old page refused to go.
          if (IsWindow(hwnd)) {
            SetFocus(hwnd);
          }
          return 0;
        }
      }
      return 0;
    }
    case WM_ERASEBKGND:
      // PaintTabs fills the whole client area itself, so erasing first would only flicker.
      return 1;
    case WM_PAINT:
      PaintTabs(hwnd, *state);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

bool RegisterTabsClass() {
  return RegisterControlClass(WindowClass{std::u16string(kTabsClassName), TabsProc});
}

// --- the sheet ---

// Sends a page a notification and answers what it set as its message result.
std::intptr_t NotifyPage(Hwnd sheetWindow, Hwnd page, int code, LParam lParam = 0) {
  if (!IsWindow(page)) {
    return 0;
  }
  PSHNOTIFY notify{{sheetWindow, 0, code}, lParam};
  // Cleared first, so that a page that sets no result reads as 0 and not as its answer to an
  // earlier notification. A page that is gone, before or after the call, also counts as 0.
  SetWindowLongPtr(page, DWLP_MSGRESULT, 0);
  SendMessage(page, WM_NOTIFY, 0, reinterpret_cast<LParam>(&notify));
  return IsWindow(page) ? GetWindowLongPtr(page, DWLP_MSGRESULT) : 0;
}

void UpdateApply(Hwnd sheetWindow, const Sheet& sheet) {
  // One changed page is enough to enable Apply.
  const bool any = std::find(sheet.changed.begin(), sheet.changed.end(), true) != sheet.changed.end();
  const Hwnd apply = GetDlgItem(sheetWindow, kSheetApplyId);
  // A disabled Apply cannot keep the focus: OK takes it, so the keys go on reaching the sheet.
  if (!any && GetFocus() == apply) SetFocus(GetDlgItem(sheetWindow, IDOK));
  EnableWindow(apply, any);
}

Hwnd MakePage(Hwnd sheetWindow, Sheet& sheet, int index) {
  const PropertySheetPage& description = sheet.header->pages[static_cast<std::size_t>(index)];
  DialogTemplate t = description.dialogTemplate;
  // The page's template may be written for a standalone dialog, so the styles of a top-level
  // window go. Without WS_VISIBLE the page stays hidden until ShowPage has put the old one away.
  t.style = (t.style & ~(WS_POPUP | WS_CAPTION | WS_VISIBLE | WS_THICKFRAME | DS_MODALFRAME | DS_CENTER)) | WS_CHILD |
            DS_CONTROL;
  // The page gets a pointer into the header, not a copy. It holds for as long as the header does,
  // which the modal run in PropertySheet covers.
  const Hwnd page = CreateDialogIndirectParam(t, sheetWindow, description.proc, reinterpret_cast<LParam>(&description));
  if (page && IsWindow(sheetWindow)) {
    // Placing the page right behind the tabs puts its controls between the tabs and the buttons in
    // the Tab order. Only the position is set; the size comes from the template.
    SetWindowPos(page, GetDlgItem(sheetWindow, kSheetTabsId), sheet.pageArea.left, sheet.pageArea.top, 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE);
  }
  return page;
}

// Shows page `index` when the page shown lets go; answers whether it is shown.
bool ShowPage(Hwnd sheetWindow, Sheet& sheet, int index) {
  const int count = static_cast<int>(sheet.pages.size());
  if (index < 0 || index >= count) {
    return false;
  }
  if (index == sheet.current) {
    return true;
  }
  // The old page is asked first, and it is hidden only once the new one exists. A refusal or a
  // failed creation therefore leaves the old page in view and current unchanged.
  if (sheet.current >= 0) {
    const Hwnd old = sheet.pages[static_cast<std::size_t>(sheet.current)];
    if (NotifyPage(sheetWindow, old, PSN_KILLACTIVE) != 0 || !IsWindow(sheetWindow)) {
      return false;
    }
  }
  Hwnd& page = sheet.pages[static_cast<std::size_t>(index)];
  if (!page) {
    // The handle is stored only when MakePage returns. While the page handles its WM_INITDIALOG,
    // IndexOf does not find it yet, so a PSM_CHANGED sent then, say from filling an edit field,
    // marks nothing. After a failure the entry stays null and the next call tries again.
    page = MakePage(sheetWindow, sheet, index);
    if (!page || !IsWindow(sheetWindow)) {
      return false;
    }
  }
  if (sheet.current >= 0) {
    ShowWindow(sheet.pages[static_cast<std::size_t>(sheet.current)], SW_HIDE);
  }
  // Set before the page is shown and told, so that messages it sends back from there already see
  // it as the current one.
  sheet.current = index;
  ShowWindow(page, SW_SHOW);
  InvalidateRect(GetDlgItem(sheetWindow, kSheetTabsId), nullptr, true);
  NotifyPage(sheetWindow, page, PSN_SETACTIVE);
  return true;
}

// Applies every page made so far; answers whether all of them took it.
bool Apply(Hwnd sheetWindow, Sheet& sheet, bool ok) {
  // A refusal here stops everything before a single page has applied.
  if (sheet.current >= 0 &&
      NotifyPage(sheetWindow, sheet.pages[static_cast<std::size_t>(sheet.current)], PSN_KILLACTIVE) != 0) {
    return false;
  }
  for (std::size_t i = 0; i < sheet.pages.size() && IsWindow(sheetWindow); ++i) {
    if (!sheet.pages[i]) {
      continue;
    }
    const std::intptr_t answer = NotifyPage(sheetWindow, sheet.pages[i], PSN_APPLY, ok ? 1 : 0);
    // Pages earlier in the list have applied by now and are not undone. The changed flags stay as
    // they were, so Apply can be pressed again. ShowPage asks the current page once more before it
    // switches, and does nothing if the refusing page is the one shown.
    if (answer == PSNRET_INVALID) {
      ShowPage(sheetWindow, sheet, static_cast<int>(i));
      return false;
    }
    if (answer == PSNRET_INVALID_NOCHANGEPAGE) {
      return false;
    }
  }
  // False also when a page closed the sheet while applying, so that OK does not end a dialog that
  // is gone.
  if (!IsWindow(sheetWindow)) {
    return false;
  }
  std::fill(sheet.changed.begin(), sheet.changed.end(), false);
  UpdateApply(sheetWindow, sheet);
  return true;
}

void Cancel(Hwnd sheetWindow, Sheet& sheet) {
  // The page shown can veto the closing with a nonzero answer; no page has been told to reset at
  // that point.
  if (sheet.current >= 0 &&
      NotifyPage(sheetWindow, sheet.pages[static_cast<std::size_t>(sheet.current)], PSN_QUERYCANCEL) != 0) {
    return;
  }
  for (const Hwnd page : sheet.pages) {
    if (page && IsWindow(sheetWindow)) {
      NotifyPage(sheetWindow, page, PSN_RESET);
    }
  }
  EndDialog(sheetWindow, 0);
}

int ButtonOf(unsigned psbtn) {
  switch (psbtn) {
    case PSBTN_OK:
      return IDOK;
    case PSBTN_CANCEL:
      return IDCANCEL;
    case PSBTN_APPLYNOW:
      return kSheetApplyId;
    case PSBTN_HELP:
      return kSheetHelpId;
    // Other codes give 0, which PSM_PRESSBUTTON takes as no button to press.
    default:
      return 0;
  }
}

LResult SheetProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  if (message == WM_INITDIALOG) {
    auto sheet = std::shared_ptr<Sheet>(reinterpret_cast<Sheet*>(lParam), [](Sheet*) {});  // the runner owns it
    // Registered before the first page is made, because the tabs and the page procedures look the
    // sheet up while it is being built.
    Sheets()[hwnd.ToParam()] = sheet;
    EnableWindow(GetDlgItem(hwnd, kSheetApplyId), false);
    // PropertySheet turns away an empty page list, so the upper bound is at least 0. With three
    // pages a start page of 7 becomes 2, and -1 becomes 0.
    const int start = std::clamp(sheet->header->startPage, 0, static_cast<int>(sheet->pages.size()) - 1);
    if (!ShowPage(hwnd, *sheet, start) && IsWindow(hwnd)) {
      ShowPage(hwnd, *sheet, 0);
    }
    if (!IsWindow(hwnd)) {
      return 0;
    }
    PositionDialog(hwnd);
    if (sheet->current >= 0) {
      const Hwnd page = sheet->pages[static_cast<std::size_t>(sheet->current)];
      // Answering 0 tells the dialog that the focus is already set; the 1 below leaves the choice
      // of a first control to it.
      if (const Hwnd first = GetNextDlgTabItem(page, Hwnd(), false)) {
        SetFocus(first);
        return 0;
      }
    }
    return 1;
  }
  const std::shared_ptr<Sheet> sheet = SheetOf(hwnd);
  if (!sheet) {
    return 0;
  }
  switch (message) {
    case WM_NCDESTROY:
      // Clears the records of pages that did not release theirs through shPageRecordUnlock. Pages
      // never made are null here and have no record to erase.
      for (const Hwnd page : sheet->pages) {
        PageRecords().erase(page.ToParam());
      }
      Sheets().erase(hwnd.ToParam());
      return 0;
    case WM_COMMAND:
      switch (LoWord(wParam)) {
        case IDOK:
          if (Apply(hwnd, *sheet, true) && IsWindow(hwnd)) {
            EndDialog(hwnd, 1);
          }
          return 1;
        case IDCANCEL:
          Cancel(hwnd, *sheet);
          return 1;
        case kSheetApplyId:
          Apply(hwnd, *sheet, false);
          return 1;
        case kSheetHelpId:
          if (sheet->current >= 0) {
            NotifyPage(hwnd, sheet->pages[static_cast<std::size_t>(sheet->current)], PSN_HELP);
          }
          return 1;
        default:
          return 0;
      }
    case kShowPageMessage:
      ShowPage(hwnd, *sheet, static_cast<int>(wParam));
      return 1;
    case kSheetNamePageMessage:
      sheet->namingPage = IndexOf(*sheet, Hwnd::FromParam(wParam));
      // Naming a page starts the count afresh, even when it is the same page again.
      sheet->firstPosition = -1;
      return sheet->namingPage >= 0 ? 1 : 0;
    case kSheetEnableTabMessage:
    case kSheetDisableTabMessage: {
      const int tab = TabOfPosition(*sheet, static_cast<int>(wParam));
      if (tab < 0 || tab >= static_cast<int>(sheet->disabled.size())) {
        return 0;
      }
      // Disabling the tab of the page shown does not leave that page; it only blocks choosing the
      // tab later.
      sheet->disabled[static_cast<std::size_t>(tab)] = message == kSheetDisableTabMessage;
      InvalidateRect(GetDlgItem(hwnd, kSheetTabsId), nullptr, true);
      return 1;
    }
    case PSM_SETCURSEL:
      // A page handle in lParam takes precedence over the index in wParam. A handle that is not
      // one of the sheet's made pages gives -1, which ShowPage refuses.
      return ShowPage(hwnd, *sheet,
                      lParam ? IndexOf(*sheet, Hwnd::FromParam(static_cast<std::uintptr_t>(lParam)))
                             : static_cast<int>(wParam))
                 ? 1
                 : 0;
    case PSM_CHANGED:
    case PSM_UNCHANGED: {
      const int index = IndexOf(*sheet, Hwnd::FromParam(wParam));
      if (index >= 0) {
        sheet->changed[static_cast<std::size_t>(index)] = message == PSM_CHANGED;
        UpdateApply(hwnd, *sheet);
      }
      return 1;
    }
    case PSM_APPLY:
      return Apply(hwnd, *sheet, false) ? 1 : 0;
    case PSM_PRESSBUTTON:
      if (const int id = ButtonOf(static_cast<unsigned>(wParam))) {
        // Posted, not sent: the page that asks is often still in its own message handler, and OK
        // or Cancel would otherwise close the sheet underneath it.
        PostMessage(hwnd, WM_COMMAND, MakeWParam(static_cast<unsigned>(id), BN_CLICKED),
                    static_cast<LParam>(GetDlgItem(hwnd, id).ToParam()));
      }
      return 1;
    case PSM_CANCELTOCLOSE:
      SetWindowText(GetDlgItem(hwnd, IDCANCEL), u"Close");
      return 1;
    case PSM_QUERYSIBLINGS:
      // The pages are asked in tab order and the first nonzero answer ends the round. Pages not
      // made yet are skipped.
      for (const Hwnd page : sheet->pages) {
        if (page) {
          if (const LResult answer = SendMessage(page, PSM_QUERYSIBLINGS, wParam, lParam)) {
            return answer;
          }
        }
      }
      return 0;
    case PSM_GETCURRENTPAGEHWND:
      return sheet->current >= 0
                 ? static_cast<LResult>(sheet->pages[static_cast<std::size_t>(sheet->current)].ToParam())
                 : 0;
    case PSM_HWNDTOINDEX:
      return IndexOf(*sheet, Hwnd::FromParam(wParam));
    case PSM_INDEXTOHWND:
      return wParam < sheet->pages.size() ? static_cast<LResult>(sheet->pages[wParam].ToParam()) : 0;
    case PSM_SETTITLE:
      SetWindowText(hwnd, reinterpret_cast<const char16_t*>(lParam));
      return 1;
    case PSM_ISDIALOGMESSAGE: {
      const auto* msg = reinterpret_cast<const Msg*>(lParam);
      return msg && IsDialogMessage(hwnd, *msg) ? 1 : 0;
    }
    default:
      return 0;
  }
}

}  // namespace

std::intptr_t PropertySheet(const PropertySheetHeader& header) {
  if (header.pages.empty() || !RegisterTabsClass()) {
    return -1;
  }
  DialogTemplate t;
  t.caption = header.caption;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.fontFace = header.fontFace;
  t.pointSize = header.pointSize;
  // The page area takes the largest page, in the pages' own dialog units.
  int width = 0, height = 0;
  // Each page is measured in pixels with its own template, since its font and so its dialog units
  // may differ from the sheet's.
  for (const PropertySheetPage& page : header.pages) {
    const Rect pixels = DialogUnitsToPixels(page.dialogTemplate, page.dialogTemplate.rect);
    width = std::max(width, pixels.Width());
    height = std::max(height, pixels.Height());
  }
  const Rect unit = DialogUnitsToPixels(t, {0, 0, 4, 8});  // pixels of 4 by 8 dialog units
  // Rounded up so that the largest page is not cut off: 301 pixels at 6 pixels per 4 units give
  // (1204 + 5) / 6 = 201 units. The max keeps a zero measure from dividing.
  const int pageWidthDu = (width * 4 + unit.right - 1) / std::max(1, unit.right);
  const int pageHeightDu = (height * 8 + unit.bottom - 1) / std::max(1, unit.bottom);
  const bool help = (header.flags & PSH_HASHELP) != 0;
  const bool apply = !(header.flags & PSH_NOAPPLYNOW);
  const int buttons = 2 + (apply ? 1 : 0) + (help ? 1 : 0);
  // A button takes 50 units and a gap of 4, so four buttons need at least 4 * 54 + 8 = 224,
  // however narrow the pages are. The 14 is a margin of 7 on both sides of the page.
  const int sheetWidth = std::max(pageWidthDu + 14, buttons * 54 + 8);
  const int pageTop = 4 + 13 + 2;
  const int buttonTop = pageTop + pageHeightDu + 6;
  t.rect = {0, 0, sheetWidth, buttonTop + 14 + 6};
  t.items.push_back({std::u16string(kTabsClassName), u"", kSheetTabsId, WS_TABSTOP, {4, 4, sheetWidth - 4, pageTop}});
  // Aligns the row to the right, with the last button ending 4 units from the edge: at width 224
  // four buttons start at 8 and the last spans 170 to 220.
  int x = sheetWidth - 4 - buttons * 54 + 4;
  const auto addButton = [&](std::u16string text, int id, std::uint32_t style) {
    t.items.push_back({std::u16string(kButtonClassName),
                       std::move(text),
                       id,
                       style | WS_TABSTOP,
                       {x, buttonTop, x + 50, buttonTop + 14}});
    x += 54;
  };
  addButton(u"OK", IDOK, BS_DEFPUSHBUTTON);
  addButton(u"Cancel", IDCANCEL, BS_PUSHBUTTON);
  if (apply) {
    addButton(u"&Apply", kSheetApplyId, BS_PUSHBUTTON);
  }
  if (help) {
    addButton(u"&Help", kSheetHelpId, BS_PUSHBUTTON);
  }
  // Lives on this stack frame while windows point to it, which works because the modal call below
  // returns only when the dialog is over.
  Sheet sheet;
  sheet.header = &header;
  sheet.pages.assign(header.pages.size(), Hwnd());
  sheet.changed.assign(header.pages.size(), false);
  sheet.disabled.assign(header.pages.size(), false);
  const Rect area = DialogUnitsToPixels(t, {7, pageTop + 3, sheetWidth - 7, buttonTop - 3});
  sheet.pageArea = area;
  return DialogBoxIndirectParam(t, header.owner, SheetProc, reinterpret_cast<LParam>(&sheet));
}

LParam shPageRecordAttach(Hwnd page, LParam initParam) {
  const auto* description = reinterpret_cast<const PropertySheetPage*>(initParam);
  const LParam record = description ? description->param : 0;
  // Attaching again replaces the record and sets its lock count back to 0.
  PageRecords()[page.ToParam()] = {record, 0};
  return record;
}

LParam shPageRecordLock(Hwnd page) {
  const auto it = PageRecords().find(page.ToParam());
  if (it == PageRecords().end()) {
    // The same 0 comes back for a page whose record is itself 0, so a caller cannot tell the two
    // apart.
    return 0;
  }
  ++it->second.locks;
  return it->second.record;
}

void shPageRecordUnlock(Hwnd page, unsigned message) {
  const auto it = PageRecords().find(page.ToParam());
  if (it == PageRecords().end()) {
    return;
  }
  it->second.locks = std::max(0, it->second.locks - 1);
  // WM_NCDESTROY is the last message a window gets, so the record goes then whatever its lock
  // count.
  if (message == WM_NCDESTROY) {
    PageRecords().erase(it);
  }
}

bool shPageIsChanged(Hwnd page) {
  // Works only for a page that is a direct child of its sheet; any other window gives false.
  const std::shared_ptr<Sheet> sheet = SheetOf(GetParent(page));
  const int index = sheet ? IndexOf(*sheet, page) : -1;
  return index >= 0 && sheet->changed[static_cast<std::size_t>(index)];
}

LResult shPageCommand(Hwnd page, WParam wParam, LParam lParam) {
  const Hwnd control = Hwnd::FromParam(static_cast<std::uintptr_t>(lParam));
  const unsigned id = LoWord(wParam), code = HiWord(wParam);
  // Menu and accelerator commands carry no control handle, so they do not count as changes.
  if (!control || id == IDOK || id == IDCANCEL) {
    return 0;
  }
  const std::u16string kind = GetClassName(control);
  const auto is = [&](std::u16string_view name) { return kind == name; };
  // The class has to be checked along with the code, because notification codes overlap between
  // classes: LBN_SELCHANGE and CBN_SELCHANGE are both 1.
  const bool change = (is(kEditClassName) && code == EN_CHANGE) || (is(kButtonClassName) && code == BN_CLICKED) ||
                      (is(kListBoxClassName) && code == LBN_SELCHANGE) ||
                      (is(kComboBoxClassName) && code == CBN_SELCHANGE);
  if (!change) {
    return 0;
  }
  SendMessage(GetParent(page), PSM_CHANGED, page.ToParam());
  return 1;
}

}  // namespace rp::platform
