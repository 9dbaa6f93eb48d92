#pragma once
// Property sheets: a modal dialog of pages, each a child dialog made from its own template, under a row of tabs,
// with OK, Cancel, Apply and (with PSH_HASHELP) Help below. A page is made when it is first shown; its procedure
// sees WM_INITDIALOG with lParam pointing to its PropertySheetPage, and then WM_NOTIFY with a PSHNOTIFY from the
// sheet:
//  - PSN_SETACTIVE when it is shown; PSN_KILLACTIVE before another page is shown or before OK and Apply (answer
//    TRUE in DWLP_MSGRESULT to keep it shown);
//  - PSN_APPLY on OK (lParam 1) and Apply (lParam 0), to every page made so far (PSNRET_INVALID shows the page
//    that refused and keeps the sheet open, PSNRET_INVALID_NOCHANGEPAGE only keeps it open);
//  - PSN_RESET on Cancel, to every page made; PSN_HELP to the page shown when Help is pressed.
// A page that the user changed sends PSM_CHANGED (wParam the page) and Apply is enabled; PSM_UNCHANGED takes that
// back, and Apply is disabled once no page counts as changed. A successful Apply disables it too. The tabs take
// the focus as one control: Left and Right (and a click) show the neighbouring page.
//
// A page may disable tabs: it names itself with kSheetNamePageMessage (wParam the page window) and then sends
// kSheetEnableTabMessage or kSheetDisableTabMessage with a tab position in wParam. The first position it sends
// after naming itself stands for the tab after that page, and the others count on from it; a position sent before
// any page named itself is the tab's index. A disabled tab is drawn greyed and neither a click nor the arrows
// choose it (PSM_SETCURSEL still does).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls/dialog.h"
#include "platform/window/messages.h"

namespace rp::platform {

inline constexpr unsigned PSM_SETCURSEL = 0x0465, PSM_CHANGED = 0x0468, PSM_CANCELTOCLOSE = 0x046B,
                          PSM_QUERYSIBLINGS = 0x046C, PSM_UNCHANGED = 0x046D, PSM_APPLY = 0x046E,
                          PSM_PRESSBUTTON = 0x0471, PSM_ISDIALOGMESSAGE = 0x0475, PSM_GETCURRENTPAGEHWND = 0x0476,
                          PSM_SETTITLE = 0x0478, PSM_HWNDTOINDEX = 0x0481, PSM_INDEXTOHWND = 0x0482,
                          PSM_GETRESULT = 0x0487;
// The sheet's own messages, for its pages.
inline constexpr unsigned kSheetEnableTabMessage = WM_USER + 200, kSheetDisableTabMessage = WM_USER + 201,
                          kSheetNamePageMessage = WM_USER + 204;
// PSM_PRESSBUTTON's buttons.
inline constexpr unsigned PSBTN_OK = 3, PSBTN_APPLYNOW = 4, PSBTN_CANCEL = 5, PSBTN_HELP = 6;
// Notification codes of WM_NOTIFY to a page.
inline constexpr int PSN_SETACTIVE = -200, PSN_KILLACTIVE = -201, PSN_APPLY = -202, PSN_RESET = -203, PSN_HELP = -205,
                     PSN_QUERYCANCEL = -209;
inline constexpr std::intptr_t PSNRET_NOERROR = 0, PSNRET_INVALID = 1, PSNRET_INVALID_NOCHANGEPAGE = 2;
// The header's flags.
inline constexpr std::uint32_t PSH_NOAPPLYNOW = 0x80, PSH_HASHELP = 0x200;
// The ids of the sheet's buttons and of its tabs.
inline constexpr int kSheetApplyId = 0x3021, kSheetHelpId = 9, kSheetTabsId = 0x3020;

struct PSHNOTIFY {
  NMHDR hdr;  // hwndFrom the sheet, code the PSN_ code
  LParam lParam = 0;
};

struct PropertySheetPage {
  DialogTemplate dialogTemplate;  // WS_CHILD is added; the position is the sheet's
  std::u16string title;           // the tab's text; empty: the template's caption
  WindowProc proc;
  LParam param = 0;  // for the page's procedure, through shPageRecordAttach
};

struct PropertySheetHeader {
  Hwnd owner;
  std::u16string caption;
  std::uint32_t flags = 0;  // PSH_ bits
  int startPage = 0;
  std::u16string fontFace = u"Tahoma";
  int pointSize = 8;
  std::vector<PropertySheetPage> pages;
};

// Runs the sheet modal: 1 after OK, 0 after Cancel, -1 when it could not run (no pages, prompts off, or no input
// can ever arrive).
std::intptr_t PropertySheet(const PropertySheetHeader& header);

// The page-record helpers: a page procedure keeps the record its page was given (PropertySheetPage::param) with
// these. Attach at WM_INITDIALOG with its lParam (answers the record), lock at the start of every other message
// (the record, or 0 when the page has none) and unlock at the end of every message; the record goes with the
// page's window.
LParam shPageRecordAttach(Hwnd page, LParam initParam);
LParam shPageRecordLock(Hwnd page);
void shPageRecordUnlock(Hwnd page, unsigned message);
// Whether the page counts as changed (PSM_CHANGED sent and not taken back).
bool shPageIsChanged(Hwnd page);
// The page's handling of a WM_COMMAND from its controls: a change that the user makes (EN_CHANGE, a button's
// BN_CLICKED other than OK and Cancel, LBN_SELCHANGE, CBN_SELCHANGE) makes the page count as changed. Answers 1
// when it did, else 0.
LResult shPageCommand(Hwnd page, WParam wParam, LParam lParam);

}  // namespace rp::platform
