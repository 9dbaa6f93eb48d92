/*
 * Runs the property sheet that edits a graph through a working copy, and holds the helpers that
 * its page procedures share. bgrRunGraphSheet copies the graph, bgrBuildPages describes the five
 * pages with a context each, and bgrPlatformPage turns the descriptions into platform pages. A
 * page's context is found from its init parameter, and its state is then kept by window until
 * bgrPageLifeMessage drops it at WM_DESTROY. Invalid entries are reported later, through a command
 * that the page posts to itself.
 */
#include "engine/graph/graph_sheet.h"

#include <unordered_map>

#include "engine/graph/graph.h"
#include "engine/graph/graph_table.h"
#include "engine/graph/sample_data.h"
#include "engine/graph/series.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"
#include "runtime/text/string_table.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace {

using platform::Hwnd;
using platform::LParam;
using platform::LResult;
using platform::WParam;

// The longest control text that a page reads.
constexpr std::size_t kControlTextRoom = 4096;

// The page kinds of the dialog text kinds 1-9.
constexpr std::array<std::int32_t, 9> kPageKindOfText = {
    bgr_page_kind::kTitle,          bgr_page_kind::kSeriesAxisLabel, bgr_page_kind::kCategoryAxisLabel,
    bgr_page_kind::kValueAxisLabel, bgr_page_kind::kSeriesAxisText,  bgr_page_kind::kCategoryAxisText,
    bgr_page_kind::kValueAxisText,  bgr_page_kind::kLegend,          bgr_page_kind::kPieLabels};

// A page before its title is looked up. The three axis pages share one template and differ only in
// title and kind.
struct PageEntry {
  int templateId;
  std::uint16_t titleId;
  std::int32_t kind;
};
// The order matters to bgrRunGraphSheet: the text page must stay at index 4, and the start kinds
// below kTitle serve directly as indexes into this table.
constexpr std::array<PageEntry, kSheetPageCount> kPages = {{
    {kGraphPageTemplateId, runtime::string_id::kPropertyPageGraph, bgr_page_kind::kGraph},
    {kAxisPageTemplateId, runtime::string_id::kPropertyPageSeriesAxis, bgr_page_kind::kSeriesAxis},
    {kAxisPageTemplateId, runtime::string_id::kPropertyPageCategoryAxis, bgr_page_kind::kCategoryAxis},
    {kAxisPageTemplateId, runtime::string_id::kPropertyPageValueAxis, bgr_page_kind::kValueAxis},
    {kTextPageTemplateId, runtime::string_id::kPropertyPageText, bgr_page_kind::kTitle},
}};

// The C doors of the page procedures, for hosts that take the page descriptions.
RPLResult GraphPageDoor(RPHwnd page, unsigned message, RPWParam wParam, RPLParam lParam) {
  // A C++ exception must not pass through the C interface into the host, so it stops here and the
  // message is answered with 0. The other two doors do the same.
  try {
    return KFBGraphDefDlgProc(Hwnd::FromParam(page), message, wParam, lParam);
  } catch (...) {
    return 0;
  }
}
RPLResult AxisPageDoor(RPHwnd page, unsigned message, RPWParam wParam, RPLParam lParam) {
  try {
    return KFBGraphAXDlgProc(Hwnd::FromParam(page), message, wParam, lParam);
  } catch (...) {
    return 0;
  }
}
RPLResult TextPageDoor(RPHwnd page, unsigned message, RPWParam wParam, RPLParam lParam) {
  try {
    return KFBGraphTextDlgProc(Hwnd::FromParam(page), message, wParam, lParam);
  } catch (...) {
    return 0;
  }
}
RPWindowProc DoorOfTemplate(int templateId) {
  switch (templateId) {
    case kGraphPageTemplateId:
      return &GraphPageDoor;
    case kAxisPageTemplateId:
      return &AxisPageDoor;
    default:
      return &TextPageDoor;
  }
}
// Makes the same choice as DoorOfTemplate, but gives the page procedures themselves, for the pages
// that bgrPlatformPage makes. A new template needs its case in both functions.
platform::WindowProc ProcOfTemplate(int templateId) {
  switch (templateId) {
    case kGraphPageTemplateId:
      return &KFBGraphDefDlgProc;
    case kAxisPageTemplateId:
      return &KFBGraphAXDlgProc;
    default:
      return &KFBGraphTextDlgProc;
  }
}

// The page states, by page window. A page window lives on the sheet's thread; so does this map.
std::unordered_map<std::uint64_t, std::unique_ptr<BGRDialogPageState>>& States() {
  // The map owns the states. Growing it moves only the owning pointers, so a state's address holds
  // until its entry is erased or replaced.
  static std::unordered_map<std::uint64_t, std::unique_ptr<BGRDialogPageState>> states;
  return states;
}

std::uint64_t KeyOf(Hwnd page) {
  return static_cast<std::uint64_t>(page.ToParam());
}

}  // namespace

std::optional<std::int32_t> bgrPageKindOfTextKind(std::int32_t textKind) {
  // Text kinds count from 1 and the table from 0: text kind 8 reads index 7, the legend.
  if (textKind < 1 || textKind > 9) return std::nullopt;
  return kPageKindOfText[static_cast<std::size_t>(textKind - 1)];
}

// Searches the same table backwards, so the two functions stay inverse as long as no page kind
// stands in it twice.
std::optional<std::int32_t> bgrTextKindOfPageKind(std::int32_t pageKind) {
  for (std::size_t i = 0; i < kPageKindOfText.size(); ++i) {
    if (kPageKindOfText[i] == pageKind) return static_cast<std::int32_t>(i + 1);
  }
  return std::nullopt;
}

// The descriptions point into `set`: the title at set.titles and the param at set.contexts. The
// set must therefore stay in place, neither moved nor destroyed, for as long as a page may use
// them. `request` is likewise only borrowed.
int bgrBuildPages(BGRPageSet& set, BGRGraphHandle working, BGRPropertyPageRequest* request, std::int32_t startKind) {
  set.working = working;
  for (std::size_t i = 0; i < kPages.size(); ++i) {
    const PageEntry& entry = kPages[i];
    const std::optional<std::u16string_view> title = runtime::StringTableText(entry.titleId);
    if (!title) {
      for (std::u16string& made : set.titles) made.clear();
      return -1;
    }
    set.titles[i] = std::u16string(*title);
    BGRPageContext& context = set.contexts[i];
    context.request = request;
    context.working = working;
    context.kind = entry.kind;
    // Only the text page follows the start kind, and only from kTitle to kValueAxisText; for other
    // start kinds it opens on the title.
    if (entry.templateId == kTextPageTemplateId && startKind >= bgr_page_kind::kTitle &&
        startKind <= bgr_page_kind::kValueAxisText) {
      context.kind = startKind;
    }
    BGRPropertyPage& page = set.pages[i];
    page.size = sizeof(BGRPropertyPage);
    page.flags = BGR_PAGE_USETITLE | BGR_PAGE_HASHELP;
    page.templateId = entry.templateId;
    page.title = reinterpret_cast<const RPChar*>(set.titles[i].c_str());
    page.proc = DoorOfTemplate(entry.templateId);
    page.param = reinterpret_cast<RPLParam>(&context);
  }
  return 0;
}

std::optional<platform::DialogTemplate> bgrPageTemplate(int templateId) {
  switch (templateId) {
    case kGraphPageTemplateId:
      return bgrGraphPageTemplate();
    case kAxisPageTemplateId:
      return bgrAxisPageTemplate();
    case kTextPageTemplateId:
      return bgrTextPageTemplate();
    default:
      return std::nullopt;
  }
}

platform::PropertySheetPage bgrPlatformPage(const BGRPropertyPage& page) {
  platform::PropertySheetPage made;
  if (std::optional<platform::DialogTemplate> found = bgrPageTemplate(page.templateId)) {
    made.dialogTemplate = std::move(*found);
  }
  if (page.title != nullptr) made.title = reinterpret_cast<const char16_t*>(page.title);
  // The procedure is chosen by template id; the C door in page.proc is not used on this path.
  made.proc = ProcOfTemplate(page.templateId);
  made.param = page.param;
  return made;
}

// The pages get the handle of a copy, and reach the graph being edited through request.graph. The
// request and the page set live in this call's frame and the copy is destroyed as soon as
// PropertySheet returns, so the sheet must be finished by then.
std::intptr_t bgrRunGraphSheet(Hwnd parent, BGRGraphHandle graph, std::intptr_t hostValue, std::int32_t startKind) {
  BGRGraph* edited = bgrResolveGraph(reinterpret_cast<BGRHandleValue>(graph));
  if (edited == nullptr) return -1;
  const BGRHandleValue working = bgrAdoptGraph(std::make_unique<BGRGraph>(*edited, nullptr));
  if (working == 0) return -1;
  BGRPropertyPageRequest request{};
  request.graph = graph;
  request.hostValue = hostValue;
  BGRPageSet set;
  const int built = bgrBuildPages(set, reinterpret_cast<BGRGraphHandle>(working), &request, startKind);
  if (built != 0) {
    bgrDestroyGraphHandle(working);
    // A -1 from bgrBuildPages becomes -11, which keeps it apart from the -1 for a graph that
    // cannot be resolved or copied.
    return built - 10;
  }
  // From kTitle on, the start kinds share the text page; a smaller one is itself the page index.
  const int startPage = startKind >= bgr_page_kind::kTitle ? 4 : startKind;
  platform::PropertySheetHeader header;
  header.owner = parent;
  header.caption = set.titles[static_cast<std::size_t>(startPage)];
  header.startPage = startPage;
  header.flags = platform::PSH_HASHELP;
  for (const BGRPropertyPage& page : set.pages) header.pages.push_back(bgrPlatformPage(page));
  const std::intptr_t result = platform::PropertySheet(header);
  bgrDestroyGraphHandle(working);
  return result;
}

// A property page gets the address of its page record as the init parameter, not its param, so the
// context lies one step further on. Null when there is no record or its param is 0.
const BGRPageContext* bgrPageContextOf(LParam initParam) {
  const auto* page = reinterpret_cast<const platform::PropertySheetPage*>(initParam);
  if (page == nullptr) return nullptr;
  return reinterpret_cast<const BGRPageContext*>(page->param);
}

// Copies the context's fields into the state, which needs the context no more, though request and
// working copy stay borrowed. Attaching again to the same page frees the earlier state. The
// pointer returned is owned by the map.
BGRDialogPageState* bgrAttachPageState(Hwnd page, const BGRPageContext& context,
                                       std::unique_ptr<BGRDialogPageState> state) {
  if (!state) return nullptr;
  state->request = context.request;
  state->kind = context.kind;
  state->working = context.working;
  BGRDialogPageState* kept = state.get();
  States()[KeyOf(page)] = std::move(state);
  return kept;
}

BGRDialogPageState* bgrPageState(Hwnd page) {
  const auto found = States().find(KeyOf(page));
  return found != States().end() ? found->second.get() : nullptr;
}

void bgrDestroyPageState(Hwnd page) {
  const auto found = States().find(KeyOf(page));
  if (found == States().end()) return;
  // The entry leaves the map before any window is touched, so a lookup from here on finds no
  // state, while this local owner keeps the saved procedure alive for the restore below.
  std::unique_ptr<BGRDialogPageState> state = std::move(found->second);
  States().erase(found);
  // The preview gets its former procedure back, as the replacing one would otherwise run on
  // without a page state.
  if (state->previewId != 0 && state->previousPreviewProc) {
    const Hwnd preview = platform::GetDlgItem(page, state->previewId);
    if (preview) platform::SetWindowProc(preview, state->previousPreviewProc);
  }
}

BGRGraph* bgrWorkingGraph(const BGRDialogPageState& state) {
  return bgrResolveGraph(reinterpret_cast<BGRHandleValue>(state.working));
}

// Gives the graph that the sheet was opened for, where bgrWorkingGraph gives the copy. Null
// without a request.
BGRGraph* bgrEditedGraph(const BGRDialogPageState& state) {
  if (state.request == nullptr) return nullptr;
  return bgrResolveGraph(reinterpret_cast<BGRHandleValue>(state.request->graph));
}

void bgrPageChanged(Hwnd page) {
  const BGRDialogPageState* state = bgrPageState(page);
  if (state != nullptr && state->previewId != 0) {
    const Hwnd preview = platform::GetDlgItem(page, state->previewId);
    if (preview) {
      // The background is not erased. The two updates then paint at once, the page before the
      // preview, instead of waiting for the message queue.
      platform::InvalidateRect(preview, nullptr, false);
      platform::UpdateWindow(page);
      platform::UpdateWindow(preview);
    }
  }
  // PSM_CHANGED lets the sheet enable its Apply button; it is sent even when the page has no state
  // or preview.
  platform::SendMessage(platform::GetParent(page), platform::PSM_CHANGED, page.ToParam());
}

// Copies no settings itself; it records and announces that the page has applied them. The applied
// mark is set before the callback, which can therefore already see it.
void bgrPageApplied(Hwnd page) {
  BGRDialogPageState* state = bgrPageState(page);
  if (state != nullptr && state->request != nullptr) {
    BGRPropertyPageRequest& request = *state->request;
    request.applied = 1;
    if (request.applyCallback != nullptr) request.applyCallback(request.callbackArg);
  }
  platform::SendMessage(platform::GetParent(page), platform::PSM_UNCHANGED, page.ToParam());
}

// The sheet reads a notification's answer from DWLP_MSGRESULT, and only when the dialog procedure
// returns nonzero, so the caller must return true afterwards.
void bgrSetPageAnswer(Hwnd page, LResult answer) {
  platform::SetWindowLongPtr(page, platform::DWLP_MSGRESULT, answer);
}

bool bgrPageLifeMessage(Hwnd page, unsigned message, LParam lParam, int (*setUp)(Hwnd, LParam)) {
  switch (message) {
    case platform::WM_INITDIALOG:
      // A page that cannot be set up ends its dialog rather than edit nothing.
      if (setUp(page, lParam) != 0) {
        // setUp may have attached a state before it failed. The WM_DESTROY that follows finds none
        // left and does nothing.
        bgrDestroyPageState(page);
        platform::EndDialog(page, -1);
      }
      return true;
    case platform::WM_DESTROY:
      bgrDestroyPageState(page);
      return true;
    default:
      return false;
  }
}

// Posts the report instead of showing it, so the message box opens only after the current message
// is done. While one report is pending, further ones for the page are dropped;
// bgrHandleEntryErrorCommand lifts that.
void bgrPostEntryError(Hwnd page, int controlId) {
  BGRDialogPageState* state = bgrPageState(page);
  if (state == nullptr || state->entryErrorPending != 0) return;
  state->entryErrorPending = 1;
  // The lParam carries the control's id, not its window as in an ordinary WM_COMMAND.
  platform::PostMessage(page, platform::WM_COMMAND, static_cast<WParam>(kEntryErrorCommandId), controlId);
}

// With the built-in wording, "abc" in control 1528 gives "Entry 'abc' not valid!", a blank line
// and the gap message. The text is inserted by plain replacement, so percent signs typed by the
// user stay as they are.
std::u16string bgrEntryErrorText(int controlId, std::u16string_view controlText) {
  std::u16string text(runtime::StringTableText(runtime::string_id::kEntryNotValid).value_or(u"Entry '%s' not valid!"));
  const std::size_t placeholder = text.find(u"%s");
  if (placeholder != std::u16string::npos) text.replace(placeholder, 2, controlText);
  std::uint16_t own = 0;
  switch (controlId) {
    case 1527:
      own = runtime::string_id::kOverlapMustBeAWholePercentage;
      break;
    case 1528:
      own = runtime::string_id::kGapMustBeAWholePercentage;
      break;
    case 1619:
      own = runtime::string_id::kDepthMustBeAWholeNumberBetween;
      break;
    case 1715:
      own = runtime::string_id::kMaximumValueMustBeAValidValue;
      break;
    case 1716:
      own = runtime::string_id::kMinimumValueMustBeAValidValue;
      break;
    default:
      break;
  }
  if (own != 0) {
    if (const std::optional<std::u16string_view> message = runtime::StringTableText(own)) {
      text += u"\n\n";
      text += *message;
    }
  }
  return text;
}

bool bgrHandleEntryErrorCommand(Hwnd page, WParam wParam, LParam lParam) {
  if (platform::LoWord(wParam) != kEntryErrorCommandId) return false;
  const int controlId = static_cast<int>(lParam);
  const std::u16string text = bgrEntryErrorText(controlId, bgrControlText(page, controlId));
  const std::u16string caption(runtime::StringTableText(runtime::string_id::kGraphCaption).value_or(u"Graph"));
  platform::MessageBox(page, text, caption, platform::MB_OK);
  const Hwnd control = platform::GetDlgItem(page, controlId);
  if (control) platform::SetFocus(control);
  // Cleared last, so that focus changes caused by the box or by SetFocus cannot post another
  // report. The state is looked up only now because the page may have gone while the box was open.
  if (BGRDialogPageState* state = bgrPageState(page)) state->entryErrorPending = 0;
  return true;
}

std::u16string bgrControlText(Hwnd page, int controlId) {
  std::u16string text = platform::GetWindowText(platform::GetDlgItem(page, controlId));
  if (text.size() > kControlTextRoom) text.resize(kControlTextRoom);
  return text;
}

// Accepts digits alone, with blanks or tabs around them; a sign, a decimal point or an inner blank
// gives nothing, as does empty text.
std::optional<std::uint32_t> bgrReadUnsigned(std::u16string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == u' ' || text[at] == u'\t')) ++at;
  std::size_t end = text.size();
  while (end > at && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
  if (at == end) return std::nullopt;
  std::uint64_t value = 0;
  for (std::size_t i = at; i < end; ++i) {
    if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(text[i] - u'0');
    // Checked after each digit, so the 64-bit value cannot overflow however long the text is:
    // 4294967295 passes, and 4294967296 fails at its last digit.
    if (value > 0xFFFFFFFFu) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

namespace {
// 99 lies above each range used below, so it cannot be mistaken for an accepted code.
std::int32_t InRange(std::int32_t code, std::int32_t first, std::int32_t last) {
  return code >= first && code <= last ? code : 99;
}
}  // namespace

std::int32_t bgrCheckAxisDataType(std::int32_t code) {
  return InRange(code, 1, 5);
}
std::int32_t bgrCheckTextKind(std::int32_t code) {
  return InRange(code, 1, 9);
}
// Unlike bgrCheckTextKind, this also accepts 0.
std::int32_t bgrCheckAnchorTextKind(std::int32_t code) {
  return InRange(code, 0, 9);
}
std::int32_t bgrCheckLegendPosition(std::int32_t code) {
  return InRange(code, 0, 4);
}
std::int32_t bgrCheckRoundToUnit(std::int32_t code) {
  return InRange(code, 0, 9);
}
std::int32_t bgrCheckAlignment(std::int32_t code) {
  return InRange(code, 0, 2);
}
std::int32_t bgrCheckMarkerSymbol(std::int32_t code) {
  // These two must be let through before the wrap below, which would turn 77 into 12 and 88 into
  // 10.
  if (code == 77 || code == 88) return code;
  // Codes above 13 wrap round into 1 to 13, never to 0: 14 becomes 1, 26 becomes 13 and 27 becomes
  // 1 again. After this only negative codes end as 99.
  if (code > 13) code = ((code - 1) % 13) + 1;
  return InRange(code, 0, 13);
}

int bgrEnableChildWindow(Hwnd window, bool enable) {
  // Static controls are left as they are, so labels keep their look when the controls around them
  // are disabled.
  if (!runtime::shEqualsKeyword(platform::GetClassName(window), u"static")) platform::EnableWindow(window, enable);
  return 1;
}

}  // namespace rp
