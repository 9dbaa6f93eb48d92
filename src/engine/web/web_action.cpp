// The action that a generated page posts back with its page state: the state is applied to the rows first, then
// the action (paging, row, query, sort, retrieve and update actions) is carried out, and the paging words of the
// web state are left for the next page.

#include <algorithm>
#include <array>

#include "engine/control/scroll/scroll_service.h"
#include "engine/core/generator_records.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/host_database.h"
#include "engine/data/nested_report.h"
#include "engine/data/nested_sharing.h"
#include "engine/data/row_sharing.h"
#include "engine/data/table.h"
#include "engine/data/table_record.h"
#include "engine/web/page_rows.h"
#include "engine/web/page_state.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "runtime/script/host_runtime.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

enum class WebAction {
  AppendRow,
  DeleteRow,
  InsertRow,
  PageFirst,
  PageLast,
  PageNext,
  PagePrior,
  QueryClear,
  QueryModeOn,
  QuerySortOn,
  Retrieve,
  Sort,
  Update,
  Unhandled,
};

struct WebActionName {
  std::u16string_view name;
  WebAction action;
};
constexpr std::array<WebActionName, 13> kWebActions = {{
    {u"APPENDROW", WebAction::AppendRow},
    {u"DELETEROW", WebAction::DeleteRow},
    {u"INSERTROW", WebAction::InsertRow},
    {u"PAGEFIRST", WebAction::PageFirst},
    {u"PAGELAST", WebAction::PageLast},
    {u"PAGENEXT", WebAction::PageNext},
    {u"PAGEPRIOR", WebAction::PagePrior},
    {u"QUERYCLEAR", WebAction::QueryClear},
    {u"QUERYMODEON", WebAction::QueryModeOn},
    {u"QUERYSORTON", WebAction::QuerySortOn},
    {u"RETRIEVE", WebAction::Retrieve},
    {u"SORT", WebAction::Sort},
    {u"UPDATE", WebAction::Update},
}};

// The state words' owner, made when the definition has no web generation clause of its own.
RPHTMLGenRuntime& WebState(RPInstance& instance) {
  if (!instance.generators) instance.generators = std::make_unique<RPGeneratorSettings>();
  if (!instance.generators->htmlGen) instance.generators->htmlGen = std::make_unique<RPHTMLGenSettings>();
  auto& runtime = instance.generators->htmlGen->runtime;
  if (!runtime) runtime = RPHTMLGenRuntime::AfterCompile();
  return *runtime;
}

WebAction FindWebAction(std::u16string_view name) {
  for (const WebActionName& entry : kWebActions) {
    if (runtime::shEqualsKeyword(name, entry.name)) {
      return entry.action;
    }
  }
  return WebAction::Unhandled;
}

bool Updatable(const RPInstance& instance) {
  return instance.table != nullptr && !rpRowOwner(*instance.table).updateTable.empty();
}

RPTransaction* TransactionOf(const RPInstance& instance) {
  return instance.table != nullptr ? rpRowOwner(*instance.table).hostTransaction : nullptr;
}

}  // namespace

std::int16_t RPRecordpane::SetHTMLAction(std::u16string_view action, std::u16string_view state) {
  RPInstance& instance = instance_;
  RPHTMLGenRuntime& words = WebState(instance);
  const std::int32_t pageSize = rpWebPageSize(instance, words);
  const WebAction kind = FindWebAction(action);
  std::int16_t code = 0;
  // A refusal says why in the message text: the reason of an earlier post is gone.
  instance.messageText.clear();
  if (kind != WebAction::Retrieve && !state.empty()) {
    RPAppliedPageState applied = rpApplyPageState(instance, state);
    code = applied.status;
    if (code == 0) {
      words.actionRow = applied.actionRow;
      words.actionText = std::move(applied.actionText);
    } else {
      words.actionText.reset();
    }
  }
  struct EndOfAction {
    RPHTMLGenRuntime& words;
    ~EndOfAction() {
      words.actionText.reset();
      words.separateFilesRequest = false;
    }
  };
  EndOfAction end{words};
  if (action.empty()) return code;
  if (code == 0 && Enabled(instance, FirstMaskBit::ItemChanged)) {
    const std::u16string name(action);
    if (NotifyHost(instance, HostEvent::WebAction, {reinterpret_cast<std::intptr_t>(name.c_str())}) == 1) return -4;
  }
  if (code != 0) return code;
  RPTransaction* transaction = TransactionOf(instance);
  const std::int32_t n = RowCount();
  const std::int32_t step = instance.presentationStyle == PresentationStyle::Label ? instance.rowsPerDetail
                                                                                   : pageSize * instance.rowsPerDetail;
  switch (kind) {
    case WebAction::AppendRow: {
      if (!Updatable(instance)) return -2;
      const std::int32_t row = InsertRow(0, 0, 0);
      if (row > 0) {
        GroupCalc();
        if (instance.window) RPScrollService(instance).ScrollToRow(row);
        const std::int32_t last = n - pageSize * instance.rowsPerDetail + 1;
        words.firstRow = last >= 1 && pageSize >= 1 ? last : 0;
      }
      return static_cast<std::int16_t>(row);
    }
    case WebAction::DeleteRow: {
      if (!Updatable(instance)) return -2;
      const int result = DeleteRow(words.actionRow + 1, 0);
      if (words.firstRow > RowCount() - 1) words.firstRow = std::max(0, RowCount() - 1);
      return static_cast<std::int16_t>(result);
    }
    case WebAction::InsertRow: {
      if (!Updatable(instance)) return -2;
      const std::int32_t row = InsertRow(words.actionRow + 1, 0, 0);
      if (row > 0) {
        GroupCalc();
        if (instance.window) RPScrollService(instance).ScrollToRow(row);
      }
      return static_cast<std::int16_t>(row);
    }
    case WebAction::PageFirst:
      if (words.firstRow != -1) words.firstRow = 0;
      return 0;
    case WebAction::PageLast:
      words.firstRow = n - step > 0 && pageSize > 0 ? n - step : 0;
      return 0;
    case WebAction::PageNext:
      if (pageSize <= 0) {
        words.firstRow = 0;
      } else if (words.firstRow + step < n) {
        words.firstRow += step;
      }
      return 0;
    case WebAction::PagePrior:
      words.firstRow = words.firstRow - step > 0 && pageSize > 0 ? words.firstRow - step : 0;
      return 0;
    case WebAction::QueryClear:
      ModifyRequest(u"Recordpane.QueryClear = yes ");
      return 0;
    case WebAction::QueryModeOn:
      ModifyRequest(instance.state.Has(State::QueryMode) ? u"Recordpane.QueryMode = 'no' "
                                                         : u"Recordpane.QueryMode = 'yes' ");
      return 0;
    case WebAction::QuerySortOn:
      ModifyRequest(u"Recordpane.QueryMode = 'yes' ");
      ModifyRequest(instance.state2.Has(State2::QuerySort) ? u"Recordpane.QuerySort = no "
                                                           : u"Recordpane.QuerySort = yes ");
      return 0;
    case WebAction::Retrieve: {
      if (words.firstRow == -1 || instance.state.Has(State::QueryMode)) return 0;
      // The action answers the retrieve's host code.
      const std::int32_t rows = rpRetrieveCode(Retrieve(false, nullptr));
      // The answer is the retrieve's: a commit that fails leaves what the transaction holds pending, to its host.
      if (transaction != nullptr && RowCount() > 0) (void)rpDbCommitChanges(*transaction);
      return static_cast<std::int16_t>(std::clamp<std::int32_t>(rows, INT16_MIN, INT16_MAX));
    }
    case WebAction::Sort: {
      // A posted sort only names sort keys: an expression in it could call script functions or read files.
      const std::u16string text = words.actionText.value_or(u"");
      if (!rpIsPlainSortText(text)) {
        instance.messageText =
            u"The page's sort '" + text +
            u"' is not taken: a page sorts only by columns, named or as #n, each with an optional A or D.";
        return -5;
      }
      const int set = SetSort(text);
      if (set < 0) return static_cast<std::int16_t>(set);
      // The rows move and regroup with drawing off: the window shows them once, sorted.
      const bool window = platform::IsWindow(instance.window);
      if (window) platform::SendMessage(instance.window, platform::WM_SETREDRAW, 0, 0);
      const int sorted = Sort();
      GroupCalc();
      if (window) platform::SendMessage(instance.window, platform::WM_SETREDRAW, 1, 0);
      return static_cast<std::int16_t>(sorted);
    }
    case WebAction::Update: {
      if (!Updatable(instance)) return -2;
      if (instance.state.Has(State::QueryMode)) return 0;
      const std::int32_t result = rpUpdateCode(Update(true, true));
      if (result < 0) {
        if (transaction != nullptr) rpDbRollbackChanges(*transaction);
        return static_cast<std::int16_t>(std::max<std::int32_t>(result, INT16_MIN));
      }
      // A commit the database refuses (another connection holds it) keeps nothing: the changes are rolled back,
      // the rows read again as the database holds them, and the post is refused rather than shown as stored.
      const bool committed = transaction == nullptr || rpDbCommitChanges(*transaction);
      if (!committed) rpDbRollbackChanges(*transaction);
      const std::int32_t first = words.firstRow;
      // The answer is the post's; a read that fails has told the host, and its commit has nothing to lose.
      (void)Retrieve(false, nullptr);
      if (transaction != nullptr && RowCount() > 0) (void)rpDbCommitChanges(*transaction);
      words.firstRow = first;
      return committed ? 1 : -1;
    }
    case WebAction::Unhandled:
      break;
  }
  return -5;
}

std::int16_t RPRecordpane::ApplyClientState(std::u16string_view state, std::uint32_t stateFlags) {
  const bool allowed = (runtime::shRuntimeMode() & runtime::kRuntimeModeWebActions) != 0 ||
                       (stateFlags & kClientStateTransfer) == kClientStateTransfer;
  if (!allowed) return 0;
  // The state changes the rows this object shows: those of the object that shares its rows with it, when one does.
  RPTableRecord* table = instance_.table.get();
  if (table != nullptr && table->shareMaster != nullptr && rpShowsSharedRows(*table) &&
      table->shareMaster->presentation != nullptr) {
    return table->shareMaster->presentation->ApplyClientState(state, stateFlags);
  }
  // A nested report's child installed for a parent row gives that row its changed rows back.
  const RPNestedChildStore store(instance_);
  const std::int16_t result = SetHTMLAction({}, state);
  // Every other object showing these rows shows them again.
  if (table != nullptr) rpRefreshShareClients(*table);
  return result;
}

}  // namespace rp
