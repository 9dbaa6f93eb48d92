/*
 * Keeps the tables of offered format texts and runs a modal dialog for choosing one. A single
 * lookup by kind feeds the combo loader, the dialog's list and the check for an unknown kind, so a
 * text added to a table reaches both controls. The dialog's state sits on the stack of the
 * function that opens it and is reached through the window's user data. Picking from the list
 * copies the text into the edit, and both the sample and the final answer are read from the edit
 * alone.
 */
#include "engine/graph/format_library.h"

#include <array>

#include "platform/controls/button_control.h"
#include "platform/controls/combo_box_control.h"
#include "platform/controls/edit_control.h"
#include "platform/controls/edit_messages.h"
#include "platform/controls/list_box_control.h"
#include "platform/controls/static_control.h"
#include "platform/window/message_box.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"
#include "runtime/format/format_calls.h"
#include "runtime/value/date_time.h"

namespace rp {
namespace {

using platform::Hwnd;
using platform::LParam;
using platform::LResult;
using platform::WParam;

constexpr std::array<std::u16string_view, 1> kStringFormats = {u"[General]"};
constexpr std::array<std::u16string_view, 8> kNumberFormats = {u"[General]", u"0",  u"0.00",  u"#,##0",
                                                               u"#,##0.00",  u"0%", u"0.00%", u"[Currency]"};
constexpr std::array<std::u16string_view, 2> kDateTimeFormats = {u"[ShortDate] [Time]", u"yyyy-mm-dd hh:mm:ss"};
constexpr std::array<std::u16string_view, 4> kDateFormats = {u"[ShortDate]", u"[LongDate]", u"yyyy-mm-dd", u"mmm yyyy"};
constexpr std::array<std::u16string_view, 4> kTimeFormats = {u"[Time]", u"hh:mm", u"hh:mm:ss", u"h:mm AM/PM"};

// Four integer digits and four decimals, so that grouping and rounding can both show in the
// sample.
constexpr double kSampleNumber = 1234.5678;
constexpr std::u16string_view kSampleText = u"Sample text";
// The longest sample written.
constexpr int kSampleRoom = 511;

// Fills only the fields the kind shows; the others keep the defaults of DateTime. The year counts
// from 1900 and the month from zero, so 126, 11 and 31 mean 31 December 2026.
runtime::DateTime SampleDateTime(BGRFormatKind kind) {
  runtime::DateTime value;
  if (kind != BGRFormatKind::Time) {
    value.year = 126;
    value.month = 11;
    value.day = 31;
  }
  if (kind != BGRFormatKind::Date) {
    value.hour = 13;
    value.minute = 45;
    value.second = 30;
  }
  return value;
}

platform::DialogItem Item(std::u16string_view className, std::u16string_view text, int id, std::uint32_t style, int x,
                          int y, int width, int height) {
  // The rectangle holds edges, not sizes: x 6, y 16, width 130, height 58 become {6, 16, 136, 74}.
  return {std::u16string(className), std::u16string(text), id, style, {x, y, x + width, y + height}};
}

// One run of the dialog, kept in the dialog's user data while it is shown.
struct FormatDialogRun {
  // A view only, so the caller's text must outlive the dialog, which holds because the dialog is
  // modal.
  std::u16string_view current;
  BGRFormatKind kind = BGRFormatKind::String;
  // Stays empty unless OK is chosen; an emptied edit confirmed with OK still gives an engaged,
  // empty string.
  std::optional<std::u16string> answer;
};

// Null until WM_INITDIALOG has stored the pointer.
FormatDialogRun* RunOf(Hwnd dialog) {
  return reinterpret_cast<FormatDialogRun*>(platform::GetWindowLongPtr(dialog, platform::GWLP_USERDATA));
}

// Reads the format back from the edit, so the edit must be updated before this call. A text that
// can't be prepared or written blanks the sample instead of leaving the former one.
void ShowSample(Hwnd dialog, const FormatDialogRun& run) {
  const std::u16string format = platform::GetWindowText(platform::GetDlgItem(dialog, kFormatEditId));
  const std::optional<std::u16string> sample = bgrFormatSample(run.kind, format);
  platform::SetWindowText(platform::GetDlgItem(dialog, kFormatSampleId), sample.value_or(u""));
}

LResult FormatDialogProc(Hwnd dialog, unsigned message, WParam wParam, LParam lParam) {
  using namespace platform;
  switch (message) {
    case WM_INITDIALOG: {
      auto* start = reinterpret_cast<FormatDialogRun*>(lParam);
      // Stored before the controls are filled, because setting the edit's text can send EN_CHANGE
      // back here, and that branch needs the run.
      SetWindowLongPtr(dialog, GWLP_USERDATA, lParam);
      const Hwnd list = GetDlgItem(dialog, kFormatListId);
      for (const std::u16string_view text : bgrFormatTexts(start->kind)) {
        const std::u16string item(text);
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LParam>(item.c_str()));
      }
      const std::u16string current(start->current);
      // Start index -1 searches the list from its top. A current text that isn't in the list gives
      // a negative result, so nothing is selected and the edit alone shows it.
      const LResult at =
          SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WParam>(-1), reinterpret_cast<LParam>(current.c_str()));
      if (at >= 0) SendMessage(list, LB_SETCURSEL, static_cast<WParam>(at));
      SetWindowText(GetDlgItem(dialog, kFormatEditId), current);
      ShowSample(dialog, *start);
      return 1;
    }
    case WM_COMMAND: {
      FormatDialogRun* run = RunOf(dialog);
      // Controls can notify their parent before the run is stored; such messages are left
      // unhandled.
      if (run == nullptr) return 0;
      const int id = static_cast<int>(LoWord(wParam));
      const unsigned code = HiWord(wParam);
      if (id == kFormatListId && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
        const Hwnd list = GetDlgItem(dialog, kFormatListId);
        const LResult at = SendMessage(list, LB_GETCURSEL);
        if (at >= 0) {
          SetWindowText(GetDlgItem(dialog, kFormatEditId), ListBoxText(list, static_cast<int>(at)));
          ShowSample(dialog, *run);
        }
        // Sent after the edit has taken the selected text, since the OK branch reads its answer
        // from there.
        if (code == LBN_DBLCLK) SendMessage(dialog, WM_COMMAND, IDOK, 0);
      } else if (id == kFormatEditId && code == EN_CHANGE) {
        ShowSample(dialog, *run);
      } else if (id == IDOK) {
        // Must come before EndDialog, while the edit can still be read. The text is taken as
        // typed, even when it yields no sample.
        run->answer = GetWindowText(GetDlgItem(dialog, kFormatEditId));
        EndDialog(dialog, IDOK);
      } else if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
      }
      return 1;
    }
    default:
      return 0;
  }
}

}  // namespace

// The spans point at constants of static lifetime, so callers may keep them. An empty span is how
// callers recognise an unknown kind.
std::span<const std::u16string_view> bgrFormatTexts(BGRFormatKind kind) {
  switch (kind) {
    case BGRFormatKind::String:
      return kStringFormats;
    case BGRFormatKind::Number:
      return kNumberFormats;
    case BGRFormatKind::DateTime:
      return kDateTimeFormats;
    case BGRFormatKind::Date:
      return kDateFormats;
    case BGRFormatKind::Time:
      return kTimeFormats;
    default:
      return {};
  }
}

int shFormatLoad(Hwnd combo, BGRFormatKind kind) {
  const std::span<const std::u16string_view> texts = bgrFormatTexts(kind);
  if (texts.empty()) return -1;
  for (const std::u16string_view text : texts) {
    const std::u16string item(text);
    // A negative result covers both a general error and lack of space. Texts added before the
    // refusal stay in the combo box.
    if (platform::SendMessage(combo, platform::CB_ADDSTRING, 0, reinterpret_cast<LParam>(item.c_str())) < 0) {
      return -1;
    }
  }
  return static_cast<int>(texts.size());
}

// Works in two steps: the format text is prepared for its kind, then the fixed sample value is
// written with it. Failure of either step gives nothing, so an engaged but empty result means the
// format really wrote no characters.
std::optional<std::u16string> bgrFormatSample(BGRFormatKind kind, std::u16string_view format) {
  runtime::DisplayFormat prepared;
  std::u16string sample;
  int written = runtime::kFormatFailed;
  switch (kind) {
    case BGRFormatKind::String:
      if (runtime::shPrepareStringFormat(prepared, format) != runtime::kFormatPrepared) return std::nullopt;
      written = runtime::shFormatString(sample, kSampleRoom, prepared, kSampleText, 0);
      break;
    case BGRFormatKind::Number:
      if (runtime::shPrepareNumberFormat(prepared, format) != runtime::kFormatPrepared) return std::nullopt;
      written = runtime::shFormatNumber(sample, kSampleRoom, prepared, kSampleNumber, 0);
      break;
    case BGRFormatKind::DateTime:
    case BGRFormatKind::Date:
    case BGRFormatKind::Time:
      if (runtime::shPrepareDateFormat(prepared, format) != runtime::kFormatPrepared) return std::nullopt;
      written = runtime::shFormatDateTime(sample, kSampleRoom, prepared, SampleDateTime(kind), 0);
      break;
    default:
      return std::nullopt;
  }
  if (written == runtime::kFormatFailed) return std::nullopt;
  return sample;
}

platform::DialogTemplate bgrFormatDialogTemplate() {
  using namespace platform;
  DialogTemplate t;
  t.caption = u"Display Format";
  // DS_SETFONT makes the template's point size count; the coordinates are dialog units, which
  // scale with that font.
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  t.rect = {0, 0, 200, 120};
  t.pointSize = 8;
  // Item order is also the tab order, and each label stands directly before its control so that
  // its mnemonic moves the focus there. SS_NOPREFIX lets the sample show an ampersand literally.
  t.items = {
      Item(kStaticClassName, u"&Formats:", -1, SS_LEFT, 6, 6, 130, 9),
      Item(kListBoxClassName, u"", kFormatListId, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 6, 16, 130, 58),
      Item(kStaticClassName, u"&Format:", -1, SS_LEFT, 6, 78, 130, 9),
      Item(kEditClassName, u"", kFormatEditId, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 6, 88, 130, 12),
      Item(kStaticClassName, u"Sample:", -1, SS_LEFT, 6, 104, 36, 9),
      Item(kStaticClassName, u"", kFormatSampleId, SS_LEFT | SS_NOPREFIX, 44, 104, 150, 9),
      Item(kButtonClassName, u"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 144, 6, 50, 14),
      Item(kButtonClassName, u"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 144, 24, 50, 14),
  };
  return t;
}

std::optional<std::u16string> shFormatDlg(Hwnd owner, std::u16string_view current, BGRFormatKind kind) {
  if (bgrFormatTexts(kind).empty()) return std::nullopt;
  FormatDialogRun run{current, kind, std::nullopt};
  // Passes the address of a local, which is valid because the call returns only once the dialog
  // has ended.
  const std::intptr_t result = platform::DialogBoxIndirectParam(bgrFormatDialogTemplate(), owner, FormatDialogProc,
                                                                reinterpret_cast<LParam>(&run));
  // Covers Cancel as well as a dialog that could not be created, so callers can't tell the two
  // apart.
  if (result != platform::IDOK) return std::nullopt;
  return run.answer;
}

}  // namespace rp
