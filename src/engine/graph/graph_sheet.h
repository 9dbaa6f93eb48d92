#pragma once
// The graph's property sheet and what its pages share. Five pages (Graph, the series, category and value axes,
// Text) edit one working copy of the edited graph; nothing reaches the edited graph until a page is applied, and
// then only the settings of that page. The sheet is run modal by the dialog exports, or a host takes the page
// descriptions with BGR_GetPropertyPages and shows them in a sheet of its own.
//
// A page's procedure gets, with WM_INITDIALOG, the platform page whose parameter is its BGRPageContext (read it
// with bgrPageContextOf). It makes its state (a BGRDialogPageState, or a type derived from it for its own fields),
// attaches it with bgrAttachPageState and finds it again with bgrPageState on every later message. It answers:
//  - PSN_SETACTIVE: refresh the page from the working copy;
//  - PSN_KILLACTIVE: validate; PSN_APPLY: validate, then copy its settings into the edited graph and end with
//    bgrPageApplied. Both answer (bgrSetPageAnswer) 1 while an entry of the page is bad, after posting its entry
//    error with bgrPostEntryError, and 0 otherwise;
//  - PSN_HELP: bgrShowPageHelp with the page's topic;
//  - WM_COMMAND of kEntryErrorCommandId: bgrHandleEntryErrorCommand;
//  - WM_DESTROY: bgrDestroyPageState.
// Every change of the working copy ends with bgrPageChanged (the preview repainted, PSM_CHANGED to the sheet).

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/graph/page_help.h"
#include "platform/controls/dialog.h"
#include "platform/controls/property_sheet.h"
#include "platform/window/window_types.h"
#include "recordpane/graph.h"

namespace rp {

class BGRGraph;

inline constexpr int kGraphPageTemplateId = 1500, kAxisPageTemplateId = 1700, kTextPageTemplateId = 1900;
inline constexpr std::int32_t kSheetPageCount = 5;
// The command that a page posts itself to report a bad entry (lParam the control's id).
inline constexpr int kEntryErrorCommandId = 1550;

// Page kinds: which page, and for the Text page which text it opens on.
namespace bgr_page_kind {
inline constexpr std::int32_t kGraph = 0, kSeriesAxis = 1, kCategoryAxis = 2, kValueAxis = 3, kTitle = 4,
                              kPieLabels = 5, kLegend = 6, kSeriesAxisLabel = 7, kCategoryAxisLabel = 8,
                              kValueAxisLabel = 9, kSeriesAxisText = 10, kCategoryAxisText = 11, kValueAxisText = 12;
}
// The page kind of a dialog text kind 1-9; nothing for another kind.
std::optional<std::int32_t> bgrPageKindOfTextKind(std::int32_t textKind);
// The dialog text kind (1-9) of a Text page kind 4-12; nothing for another kind.
std::optional<std::int32_t> bgrTextKindOfPageKind(std::int32_t pageKind);

// What a page is made with: the request, its page kind and the working copy.
struct BGRPageContext {
  BGRPropertyPageRequest* request = nullptr;
  std::int32_t kind = 0;
  BGRGraphHandle working = nullptr;
};

// The page-set block: the five pages, their titles and their contexts.
struct BGRPageSet {
  BGRGraphHandle working = nullptr;
  std::array<BGRPropertyPage, kSheetPageCount> pages{};
  std::array<std::u16string, kSheetPageCount> titles;
  std::array<BGRPageContext, kSheetPageCount> contexts{};
};

// Fills the five pages of `set` for `request` (which may be a sheet's own) on the working copy; the Text page's
// kind is `startKind` when that is 4-12. 0; -1 when a title cannot be made.
int bgrBuildPages(BGRPageSet& set, BGRGraphHandle working, BGRPropertyPageRequest* request, std::int32_t startKind);
// The platform page of a description: its template by id, title, procedure and parameter.
platform::PropertySheetPage bgrPlatformPage(const BGRPropertyPage& page);
// Runs the sheet modal over `parent` on a working copy of `graph`, first showing the page of `startKind` (0-12).
// The sheet's result (1 OK, 0 Cancel, -1 when it cannot run); -1 when the copy cannot be made; -11 when a title
// cannot be made.
std::intptr_t bgrRunGraphSheet(platform::Hwnd parent, BGRGraphHandle graph, std::intptr_t hostValue,
                               std::int32_t startKind);

// The templates and procedures of the pages.
platform::DialogTemplate bgrGraphPageTemplate();  // 1500
platform::DialogTemplate bgrAxisPageTemplate();   // 1700
platform::DialogTemplate bgrTextPageTemplate();   // 1900
// The template of an id, or nothing for another id.
std::optional<platform::DialogTemplate> bgrPageTemplate(int templateId);
platform::LResult KFBGraphDefDlgProc(platform::Hwnd page, unsigned message, platform::WParam wParam,
                                     platform::LParam lParam);
platform::LResult KFBGraphAXDlgProc(platform::Hwnd page, unsigned message, platform::WParam wParam,
                                    platform::LParam lParam);
platform::LResult KFBGraphTextDlgProc(platform::Hwnd page, unsigned message, platform::WParam wParam,
                                      platform::LParam lParam);

// The state of one page window, made at WM_INITDIALOG and freed at WM_DESTROY. Pages derive their own.
struct BGRDialogPageState {
  virtual ~BGRDialogPageState() = default;
  BGRPropertyPageRequest* request = nullptr;
  std::int32_t kind = 0;
  BGRGraphHandle working = nullptr;
  // The preview control (0: none) and its procedure before the page put its own on it.
  std::uint16_t previewId = 0;
  platform::WindowProc previousPreviewProc;
  std::int32_t entryErrorPending = 0;
};

// The context of a WM_INITDIALOG's lParam (the platform page); null when there is none.
const BGRPageContext* bgrPageContextOf(platform::LParam initParam);
// Fills the common fields of `state` from `context` and keeps it with the page. Answers the state.
BGRDialogPageState* bgrAttachPageState(platform::Hwnd page, const BGRPageContext& context,
                                       std::unique_ptr<BGRDialogPageState> state);
// The page's state, or null.
BGRDialogPageState* bgrPageState(platform::Hwnd page);
template <class State>
State* bgrPageStateAs(platform::Hwnd page) {
  return dynamic_cast<State*>(bgrPageState(page));
}
// Gives the preview back its procedure and frees the state.
void bgrDestroyPageState(platform::Hwnd page);

// The working copy and the edited graph of a page; null when gone.
BGRGraph* bgrWorkingGraph(const BGRDialogPageState& state);
BGRGraph* bgrEditedGraph(const BGRDialogPageState& state);

// The working copy changed: the preview (when the page has one) is repainted at once and the sheet gets
// PSM_CHANGED.
void bgrPageChanged(platform::Hwnd page);
// A page applied its settings: the request's `applied` becomes 1, its callback runs and the sheet gets
// PSM_UNCHANGED.
void bgrPageApplied(platform::Hwnd page);
// The answer to a notification.
void bgrSetPageAnswer(platform::Hwnd page, platform::LResult answer);

// Reports control `controlId` as a bad entry: posts the page kEntryErrorCommandId unless one is pending.
void bgrPostEntryError(platform::Hwnd page, int controlId);
// A page left or applied: `bad`, the id of the page's first bad entry (0 for none), is posted and keeps the page;
// otherwise an Apply runs `apply`, and the sheet is told when it answers that it applied. Answers the notification.
template <class Apply>
platform::LResult bgrAnswerLeaveOrApply(platform::Hwnd page, bool applying, int bad, Apply&& apply) {
  if (bad != 0) {
    bgrPostEntryError(page, bad);
    bgrSetPageAnswer(page, 1);
    return 1;
  }
  if (applying && apply()) bgrPageApplied(page);
  bgrSetPageAnswer(page, 0);
  return 1;
}
// The sheet's notification `code` to a page, answered as the list above says: PSN_SETACTIVE runs `refresh`;
// PSN_KILLACTIVE and PSN_APPLY take `validate()` (the id of the first bad entry, 0 for none) and an Apply runs `apply`
// through bgrAnswerLeaveOrApply; PSN_HELP shows `helpTopic`. 0 for any other notification.
template <class Refresh, class Validate, class Apply>
platform::LResult bgrAnswerPageNotify(platform::Hwnd page, int code, int helpTopic, Refresh&& refresh,
                                      Validate&& validate, Apply&& apply) {
  switch (code) {
    case platform::PSN_SETACTIVE:
      refresh();
      bgrSetPageAnswer(page, 0);
      return 1;
    case platform::PSN_KILLACTIVE:
    case platform::PSN_APPLY:
      return bgrAnswerLeaveOrApply(page, code == platform::PSN_APPLY, validate(), apply);
    case platform::PSN_HELP:
      bgrShowPageHelp(page, helpTopic);
      return 1;
    default:
      return 0;
  }
}
// The first and last messages of a page: WM_INITDIALOG runs `setUp` and ends the dialog of a page it cannot set up
// (`setUp` answers nonzero); WM_DESTROY frees the page's state. Answers whether `message` was one of them.
bool bgrPageLifeMessage(platform::Hwnd page, unsigned message, platform::LParam lParam,
                        int (*setUp)(platform::Hwnd, platform::LParam));
// The posted command: shows the entry error, gives the control the focus, clears the pending flag. Answers
// whether the command was the entry error's.
bool bgrHandleEntryErrorCommand(platform::Hwnd page, platform::WParam wParam, platform::LParam lParam);
// The text of an entry error: "Entry '<text>' not valid!" and, for a control with a message of its own, two line
// feeds and that message.
std::u16string bgrEntryErrorText(int controlId, std::u16string_view controlText);

// The text of a page's control, at most 4096 characters.
std::u16string bgrControlText(platform::Hwnd page, int controlId);
// A whole number without sign (digits only, surrounding blanks allowed); nothing for any other text.
std::optional<std::uint32_t> bgrReadUnsigned(std::u16string_view text);

// Code checks: the argument when it is in its set, 99 otherwise.
std::int32_t bgrCheckAxisDataType(std::int32_t code);    // 1-5
std::int32_t bgrCheckTextKind(std::int32_t code);        // 1-9
std::int32_t bgrCheckAnchorTextKind(std::int32_t code);  // 0-9
std::int32_t bgrCheckLegendPosition(std::int32_t code);  // 0-4
std::int32_t bgrCheckRoundToUnit(std::int32_t code);     // 0-9
std::int32_t bgrCheckAlignment(std::int32_t code);       // 0-2
std::int32_t bgrCheckMarkerSymbol(std::int32_t code);    // 0-13, 77, 88; above 13 folded into 1-13 first

// The child-window callback of BGR_EnableChildWindowProc: "static" windows are left alone. Always 1.
int bgrEnableChildWindow(platform::Hwnd window, bool enable);

}  // namespace rp
