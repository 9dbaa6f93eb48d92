/*
 * Keeps one Calendar state per pop-up window and drives it from two sides: mouse messages in
 * CalendarProc and the field's keys through CalendarPopupKey. OpenCalendarPopup measures and
 * places the window, then hands its arguments to WM_CREATE, which copies them into the state.
 * Paint and Click work from the same Metrics and repeat the same offsets, so a layout change has
 * to be made in both. A day chosen by click or Enter ends in Pick, which sends it to the notify
 * window; nothing here closes the pop-up.
 */
#include "platform/controls/calendar_popup.h"

#include <algorithm>
#include <string>

#include "platform/controls/control_class.h"
#include "platform/controls/control_font.h"
#include "platform/controls/control_states.h"
#include "platform/draw/device_context.h"
#include "platform/text/font.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/styles.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_system.h"
#include "runtime/text/text_basics.h"

namespace rp::platform {
namespace {

constexpr std::u16string_view kMonths[] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                           u"July",    u"August",   u"September", u"October", u"November", u"December"};
constexpr std::u16string_view kDays[] = {u"Su", u"Mo", u"Tu", u"We", u"Th", u"Fr", u"Sa"};

// The month shown and the chosen day are separate: a click on a trailing day changes selected but
// leaves year and month as they are, while an arrow key brings the shown month back to the chosen
// day.
struct Calendar {
  Hwnd notify;
  runtime::DateTime selected;
  int year = 2000, month = 1;  // the month shown, 1 to 12
  CalendarColours colours{};
  std::shared_ptr<const Font> font = DefaultControlFont();
};

struct CalendarCreate {
  Hwnd notify;
  runtime::DateTime selected;
  CalendarColours colours{};
  std::shared_ptr<const Font> font;
};

ControlStates<Calendar>& Calendars() {
  static ControlStates<Calendar> states;
  return states;
}

// The parts of the calendar for a font: cell size, title band height and the client size.
struct Metrics {
  int cellWidth = 0, cellHeight = 0, title = 0;
  Size client;
};

// Derives the whole layout from the font. The client adds 2 pixels at either side of seven cells;
// the 6 extra pixels of height are 2 above the weekdays, 2 for the rule and its gap and 2 at the
// bottom. A font 16 high gives cells of 20, a title of 24 and a client 24 + 7 * 20 + 6 = 170 high.
Metrics MetricsOf(const Font& font) {
  Metrics m;
  const int height = std::max(font.Metrics().height, 1);
  m.cellWidth = static_cast<int>(std::max(font.Advance(u"30"), font.Advance(u"We"))) + 10;
  m.cellHeight = height + 4;
  m.title = height + 8;
  m.client = {7 * m.cellWidth + 4, m.title + 7 * m.cellHeight + 6};
  return m;
}

// The date of the first cell of the grid: the Sunday on or before the first of the month shown.
runtime::DateTime FirstCell(const Calendar& calendar) {
  runtime::DateTime first;
  runtime::shDateTimeBuild(first, calendar.year, calendar.month, 1, runtime::kNoTime, 0, 0, 0);
  runtime::DateTime start;
  // shDayOfWeek counts from 1 for Sunday: a month that starts on a Wednesday gives 4, so the grid
  // begins 3 days earlier; one that starts on a Sunday begins with its own first day.
  runtime::shDateAddDays(start, first, -(runtime::shDayOfWeek(first) - 1));
  return start;
}

// DateTime holds years since 1900 and months from 0, Calendar the full year and months from 1: a
// stored 124 and 3 become 2024 and April.
void ShowMonthOf(Calendar& calendar, const runtime::DateTime& date) {
  calendar.year = date.year + 1900;
  calendar.month = date.month + 1;
}

bool SameDay(const runtime::DateTime& a, const runtime::DateTime& b) {
  return a.HasDate() && b.HasDate() && a.year == b.year && a.month == b.month && a.day == b.day;
}

void Paint(Hwnd hwnd, const Calendar& calendar) {
  PaintStruct paint;
  DeviceContext* dc = BeginPaint(hwnd, paint);
  if (dc != nullptr) {
    const Metrics m = MetricsOf(*calendar.font);
    const CalendarColours& c = calendar.colours;
    const Rect client = GetClientRect(hwnd);
    dc->FillSolidRect(client, c[3]);
    dc->SelectFont(calendar.font);
    dc->SetBackgroundMode(BackgroundMode::Transparent);
    // The title band: the month and year, an arrow to each side.
    const Rect title{client.left, client.top, client.right, client.top + m.title};
    dc->FillSolidRect(title, c[4]);
    dc->SetTextColour(c[1]);
    Rect text = title;
    const std::u16string caption =
        std::u16string(kMonths[calendar.month - 1]) + u" " + std::u16string(runtime::shNumberText(calendar.year));
    dc->DrawText(caption, text, draw_text::kSingleLine | draw_text::kCenter | draw_text::kVCenter);
    const int mid = title.top + m.title / 2;
    const int a = std::max(2, m.title / 4);
    dc->SelectBrush(Brush{.colour = c[1]});
    dc->SelectPen(Pen{.colour = c[1]});
    dc->Polygon({{title.left + 6, mid}, {title.left + 6 + a, mid - a}, {title.left + 6 + a, mid + a}});
    dc->Polygon({{title.right - 7, mid}, {title.right - 7 - a, mid - a}, {title.right - 7 - a, mid + a}});
    // The weekdays, a rule under them, six weeks of days.
    const int left = client.left + 2;
    int y = title.bottom + 2;
    dc->SetTextColour(c[0]);
    for (int d = 0; d < 7; ++d) {
      Rect cell{left + d * m.cellWidth, y, left + (d + 1) * m.cellWidth, y + m.cellHeight};
      dc->DrawText(kDays[d], cell, draw_text::kSingleLine | draw_text::kCenter | draw_text::kVCenter);
    }
    y += m.cellHeight;
    dc->FillSolidRect({left, y, left + 7 * m.cellWidth, y + 1}, c[2]);
    // The grid now starts at the title's bottom + 2 + cellHeight + 2; Click repeats this sum to
    // find the cell under the mouse.
    y += 2;
    runtime::DateTime day = FirstCell(calendar);
    for (int week = 0; week < 6; ++week) {
      for (int d = 0; d < 7; ++d) {
        Rect cell{left + d * m.cellWidth, y + week * m.cellHeight, left + (d + 1) * m.cellWidth,
                  y + (week + 1) * m.cellHeight};
        const bool inMonth = day.month + 1 == calendar.month;
        // Tested before the month, so a chosen trailing day is marked too.
        if (SameDay(day, calendar.selected)) {
          dc->FillSolidRect(cell, c[4]);
          dc->SetTextColour(c[1]);
        } else {
          dc->SetTextColour(inMonth ? c[0] : c[2]);
        }
        dc->DrawText(runtime::shNumberText(day.day), cell,
                     draw_text::kSingleLine | draw_text::kCenter | draw_text::kVCenter);
        runtime::shDateAddDays(day, day, 1);
      }
    }
  }
  EndPaint(hwnd, paint);
}

void MoveMonth(Calendar& calendar, int months) {
  // Counting months from year 0 turns the carry between years into plain arithmetic: January 2024
  // is 24288, one month back is 24287, which splits into year 2023 and remainder 11, December. The
  // clamp keeps the years within 1 to 9999.
  int index = calendar.year * 12 + (calendar.month - 1) + months;
  index = std::clamp(index, 1 * 12, 9999 * 12 + 11);
  calendar.year = index / 12;
  calendar.month = index % 12 + 1;
  // The chosen day goes along, kept inside the month.
  if (calendar.selected.HasDate()) {
    // 31 January 2024 moved on a month becomes 29 February. The shorter day then stays: the next
    // step gives 29 March, not the 31st.
    const int day = std::min<int>(calendar.selected.day, runtime::DaysInMonth(calendar.year, calendar.month));
    runtime::DateTime moved = calendar.selected;
    runtime::shDateTimeBuild(moved, calendar.year, calendar.month, day, runtime::kNoTime, 0, 0, 0);
    calendar.selected = moved;
  }
}

// The receiver gets a pointer to a local copy that ends with this call, so it must copy the date
// before returning. It may also destroy the pop-up meanwhile, so callers leave the window alone
// afterwards.
void Pick(Hwnd hwnd, const Calendar& calendar) {
  runtime::DateTime picked = calendar.selected;
  const Hwnd notify = calendar.notify;
  if (picked.HasDate() && IsWindow(notify)) {
    SendMessage(notify, kCalendarPicked, 0, reinterpret_cast<LParam>(&picked));
  }
  (void)hwnd;
}

void Click(Hwnd hwnd, Calendar& calendar, Point p) {
  const Metrics m = MetricsOf(*calendar.font);
  const Rect client = GetClientRect(hwnd);
  if (p.y < client.top + m.title) {
    // Each arrow answers in a square as wide as the title is high, which is larger than the
    // triangle drawn.
    if (p.x < client.left + m.title) MoveMonth(calendar, -1);
    if (p.x >= client.right - m.title) MoveMonth(calendar, 1);
    InvalidateRect(hwnd, nullptr, true);
    return;
  }
  const int gridTop = client.top + m.title + 2 + m.cellHeight + 2;
  // Points above or left of the grid are turned away before the divisions: these round towards
  // zero and would put a point just outside into row or column 0. The right and bottom margins
  // come out as column 7 or row 6 and are refused below.
  if (p.y < gridTop || p.x < client.left + 2) return;
  const int week = (p.y - gridTop) / m.cellHeight;
  const int d = (p.x - client.left - 2) / m.cellWidth;
  if (week >= 6 || d >= 7) return;
  runtime::DateTime day;
  runtime::shDateAddDays(day, FirstCell(calendar), week * 7 + d);
  calendar.selected = day;
  Pick(hwnd, calendar);
}

LResult CalendarProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  // This shared pointer holds the state until the message is done, even if the receiver of a
  // picked day destroys the window.
  const std::shared_ptr<Calendar> state =
      Calendars().ForMessage(hwnd, message, [] { return std::make_shared<Calendar>(); });
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CREATE: {
      const auto* create = reinterpret_cast<const CreateStruct*>(lParam);
      const auto* info = create != nullptr ? reinterpret_cast<const CalendarCreate*>(create->createParam) : nullptr;
      if (info != nullptr) {
        state->notify = info->notify;
        state->selected = info->selected;
        if (!state->selected.HasDate()) {
          // An empty field starts on today.
          const runtime::DateTime now = runtime::shCurrentDateTime();
          runtime::shDateTimeBuild(state->selected, now.year + 1900, now.month + 1, now.day, runtime::kNoTime, 0, 0, 0);
        }
        state->colours = info->colours;
        if (info->font) state->font = info->font;
      }
      ShowMonthOf(*state, state->selected.HasDate() ? state->selected : runtime::shCurrentDateTime());
      return 0;
    }
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
      Click(hwnd, *state,
            {static_cast<std::int16_t>(lParam & 0xFFFF), static_cast<std::int16_t>((lParam >> 16) & 0xFFFF)});
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the whole client itself, so a separate erase would just add flicker.
      return 1;
    case WM_PAINT:
      Paint(hwnd, *state);
      return 0;
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

bool RegisterCalendarClass() {
  WindowClass windowClass;
  windowClass.name = std::u16string(kCalendarClassName);
  windowClass.proc = &CalendarProc;
  return RegisterControlClass(windowClass);
}

}  // namespace

Hwnd OpenCalendarPopup(Hwnd owner, Hwnd notify, const Rect& field, const runtime::DateTime& selected,
                       const CalendarColours& colours, std::shared_ptr<const Font> font, bool alignRight) {
  if (!RegisterCalendarClass()) return {};
  if (!font) font = DefaultControlFont();
  const Metrics m = MetricsOf(*font);
  const int width = m.client.cx + 2, height = m.client.cy + 2;  // with the one-pixel border
  const Rect work = GetWorkArea();
  int x = alignRight ? field.right - width : field.left;
  int y = field.bottom;
  // Without room below, the calendar goes above the field; if that is too tight as well, it starts
  // at the work area's top and may cover the field.
  if (y + height > work.bottom) y = std::max(work.top, field.top - height);
  // std::clamp needs ordered bounds, so the upper one is held at work.left or more even for a
  // calendar wider than the work area.
  x = std::clamp(x, work.left, std::max(work.left, work.right - width));
  CalendarCreate create{notify, selected, colours, std::move(font)};
  // WM_CREATE is handled before this call returns, so a pointer to the local create lasts long
  // enough.
  const Hwnd popup = CreateWindowEx(0, kCalendarClassName, u"", WS_POPUP | WS_BORDER, x, y, width, height, owner, 0,
                                    reinterpret_cast<LParam>(&create));
  if (popup) ShowWindow(popup, SW_SHOWNOACTIVATE);
  return popup;
}

runtime::DateTime CalendarPopupSelection(Hwnd popup) {
  const std::shared_ptr<Calendar> state = Calendars().Find(popup);
  return state ? state->selected : runtime::DateTime::Null();
}

bool CalendarPopupKey(Hwnd popup, unsigned key) {
  const std::shared_ptr<Calendar> state = Calendars().Find(popup);
  if (!state) return false;
  Calendar& calendar = *state;
  if (!calendar.selected.HasDate()) {
    runtime::shDateTimeBuild(calendar.selected, calendar.year, calendar.month, 1, runtime::kNoTime, 0, 0, 0);
  }
  // Indexed by key - VK_LEFT, which relies on the four arrow codes being consecutive in this
  // order. Down on 28 April adds 7 days, and ShowMonthOf then turns the page to May.
  const int steps[] = {-1, -7, 1, 7};  // Left, Up, Right, Down
  if (key >= VK_LEFT && key <= VK_DOWN) {
    runtime::DateTime moved;
    runtime::shDateAddDays(moved, calendar.selected, steps[key - VK_LEFT]);
    if (moved.HasDate()) calendar.selected = moved;
    ShowMonthOf(calendar, calendar.selected);
  } else if (key == VK_PRIOR || key == VK_NEXT) {
    MoveMonth(calendar, key == VK_PRIOR ? -1 : 1);
  } else if (key == VK_RETURN) {
    // Returns without repainting, as the receiver may have destroyed the pop-up.
    Pick(popup, calendar);
    return true;
  } else {
    return false;
  }
  InvalidateRect(popup, nullptr, true);
  return true;
}

}  // namespace rp::platform
