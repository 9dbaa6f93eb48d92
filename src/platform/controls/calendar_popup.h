#pragma once
// The month calendar that drops down from a masked date field: a title band with the month and the year between
// two arrows, the initials of the weekdays (Sunday first) and six weeks of days, those of the neighbouring months
// in the trailing colour, the chosen day marked in the title colours. It never takes the focus: the field keeps
// it and hands its keys on (CalendarPopupKey). A click on a day, or Enter, reports the day to the field as
// kCalendarPicked; the field then closes the pop-up.

#include <array>
#include <memory>
#include <string_view>

#include "platform/draw/geometry.h"
#include "platform/window/window_types.h"
#include "runtime/value/date_time.h"

namespace rp::platform {

class Font;

inline constexpr std::u16string_view kCalendarClassName = u"rpcalendar";

// Sent to the field with the picked day: lParam points at a runtime::DateTime that holds the date.
inline constexpr unsigned kCalendarPicked = 0xC48;

// Colours, plain 0x00BBGGRR: text, title text, trailing text, background, title background.
using CalendarColours = std::array<Colour, 5>;

// Opens the calendar under the field's screen rectangle `field` (above it when there is no room below; aligned
// to its right edge with `alignRight`), showing the month of `selected` (the current date when it has none) with
// that day chosen. The pop-up is owned by `owner`. Null when the class cannot make a window.
Hwnd OpenCalendarPopup(Hwnd owner, Hwnd notify, const Rect& field, const runtime::DateTime& selected,
                       const CalendarColours& colours, std::shared_ptr<const Font> font, bool alignRight);
// The day the calendar has chosen.
runtime::DateTime CalendarPopupSelection(Hwnd popup);
// A key of the field while the calendar is open: the arrows move the chosen day by a day or a week, Page Up and
// Page Down by a month, Enter picks the chosen day; true when the key was used.
bool CalendarPopupKey(Hwnd popup, unsigned key);

}  // namespace rp::platform
