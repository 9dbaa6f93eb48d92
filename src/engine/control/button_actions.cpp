#include "engine/control/button_actions.h"

#include <array>
#include <cstring>
#include <optional>

#include "engine/control/object_ref.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/core/save_as_request.h"
#include "engine/data/host_database.h"
#include "engine/data/row_sort.h"
#include "engine/data/sort_filter.h"
#include "engine/data/table_record.h"
#include "engine/data/table_retrieve.h"
#include "engine/data/table_update.h"
#include "platform/window/message_box.h"
#include "platform/window/messages.h"
#include "recordpane/messages.h"
#include "recordpane/window.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/text_encoding.h"
#include "runtime/text/message_text.h"
#include "runtime/text/string_table.h"

namespace rp {
namespace {

class ActionContext;
using ActionHandler = std::int32_t (*)(ActionContext&);

struct ActionEntry {
  ButtonAction code;
  std::u16string_view name;
  ActionHandler handler;
};

// What one button action works with.
class ActionContext {
 public:
  ActionContext(RPRecordpaneCtrl& control, RPInstance& instance, std::int32_t row, bool inDetailBand)
      : control(control), instance(instance), buttonRow(row), inDetailBand(inDetailBand) {}

  RPRecordpaneCtrl& control;
  RPInstance& instance;
  std::int32_t buttonRow;  // 0-based row of the clicked button
  bool inDetailBand;

  bool QueryMode() const { return instance.state.Has(State::QueryMode); }
  bool PrintPreview() const { return instance.state.Has(State::PrintPreview); }
  // The row an action on "this row" works on: the button's in the detail band, else the current row (0).
  std::int32_t TargetRow() const { return inDetailBand ? buttonRow + 1 : 0; }
  // Whether the table has columns to change rows of.
  bool HasColumns() { return control.SendMessage(RPM_GETTABLEWORD333) > 0; }
  void RedrawOff() { control.SendMessage(platform::WM_SETREDRAW, 0); }
  void RedrawOn() {
    control.SendMessage(platform::WM_SETREDRAW, 1);
    platform::InvalidateRect(control.Window(), nullptr, false);
  }
  std::int32_t Modify(std::u16string_view text) { return control.ModifyKeepingSyntaxState(text).empty() ? 1 : -1; }
};

// Prints to paper without dialogs; the print's answer.
std::int32_t Print(ActionContext& context) {
  RPRecordpane* presentation = context.instance.presentation.get();
  return presentation != nullptr ? presentation->Print(false, nullptr) : 0;
}

// The transaction the actions commit or roll back: the one the host attached to the table, or none.
RPTransaction* TransactionOf(const RPInstance& instance) {
  return instance.table != nullptr ? instance.table->hostTransaction : nullptr;
}

// A retrieve outside query mode; rows retrieved into a host transaction are committed. The action's answer is the
// retrieve's host code.
std::int32_t Retrieve(ActionContext& context) {
  if (context.QueryMode()) {
    return 0;
  }
  const RPRetrieved retrieved = rpTableRetrieve(context.instance, true, nullptr);
  if (RPTransaction* transaction = TransactionOf(context.instance);
      transaction != nullptr && retrieved.Succeeded() && retrieved.rows > 0) {
    // The answer is the retrieve's: a commit that fails leaves what the transaction holds pending, to its host.
    (void)rpDbCommitChanges(*transaction);
  }
  return rpRetrieveCode(retrieved);
}

// With a host transaction and rows: the running retrieve is cancelled and the transaction rolled back.
std::int32_t Cancel(ActionContext& context) {
  RPTransaction* transaction = TransactionOf(context.instance);
  if (transaction == nullptr || context.instance.presentation == nullptr ||
      context.instance.presentation->RowCount() <= 0) {
    return 0;
  }
  const int cancelled = rpDbCancel(context.instance);
  rpDbRollbackChanges(*transaction);
  return cancelled;
}

// Sort and filter ask the user for the text (no text given); only a text that was set is applied.
std::int32_t Sort(ActionContext& context) {
  const int set = rpSetSort(context.instance, std::nullopt);
  if (set < 0) {
    return set;
  }
  context.RedrawOff();
  const std::int32_t result = rpSortPrimaryAndRedraw(context.instance);
  if (context.instance.presentation != nullptr) {
    context.instance.presentation->GroupCalc();
  }
  context.RedrawOn();
  return result;
}

std::int32_t Filter(ActionContext& context) {
  const int set = rpSetFilter(context.instance, std::nullopt);
  if (set < 0 || context.instance.presentation == nullptr) {
    return set < 0 ? set : -1;
  }
  context.RedrawOff();
  const std::int32_t result = context.instance.presentation->Filter();
  context.instance.presentation->GroupCalc();
  context.RedrawOn();
  return result;
}

std::int32_t PageNext(ActionContext& context) {
  return static_cast<std::int32_t>(context.control.SendMessage(RPM_PAGEDOWN));
}
std::int32_t PagePrior(ActionContext& context) {
  return static_cast<std::int32_t>(context.control.SendMessage(RPM_PAGEUP));
}
std::int32_t PageFirst(ActionContext& context) {
  return static_cast<std::int32_t>(context.control.SendMessage(RPM_SCROLLTOROW, 0, 1));
}
std::int32_t PageLast(ActionContext& context) {
  return static_cast<std::int32_t>(context.control.SendMessage(RPM_SCROLLTOROW, 0, 99999999));
}

std::int32_t DeleteRow(ActionContext& context) {
  if (!context.HasColumns()) {
    return -2;
  }
  return static_cast<std::int32_t>(context.control.SendMessage(RPM_DELETEROW, 0, context.TargetRow()));
}

std::int32_t InsertBefore(ActionContext& context, std::int32_t before) {
  if (!context.HasColumns()) {
    return -2;
  }
  context.RedrawOff();
  const auto row = static_cast<std::int32_t>(context.control.SendMessage(RPM_INSERTROW, 0, before));
  if (row > 0) {
    if (context.instance.presentation != nullptr) {
      context.instance.presentation->GroupCalc();  // the new row joins its group before it is shown
    }
    context.control.SendMessage(RPM_SCROLLTOROW, 0, row);
    context.control.SendMessage(RPM_SCROLLBY + 1);
  }
  context.RedrawOn();
  return row;
}
std::int32_t AppendRow(ActionContext& context) {
  return InsertBefore(context, 0);
}
// Before the button's row in the detail band; elsewhere before the current row (appended when there is none).
std::int32_t InsertRow(ActionContext& context) {
  const std::int32_t current =
      context.instance.presentation != nullptr ? context.instance.presentation->GetCurrentRow() : 0;
  return InsertBefore(context, context.inDetailBand ? context.buttonRow + 1 : current);
}

// Shows a box; an instance that keeps its messages to itself only logs it.
void ShowMessage(const ActionContext& context, std::u16string_view text, std::u16string_view caption) {
  if (context.instance.state2.Has(State2::NoMessageBoxes)) {
    platform::LogUnshownMessage(text, caption);
  } else {
    platform::MessageBox(context.control.Window(), text, caption, platform::MB_OK | platform::MB_ICONEXCLAMATION);
  }
}

std::u16string StringTableText(std::uint16_t id) {
  return runtime::MessageText(id).value_or(std::u16string());
}

std::int32_t Update(ActionContext& context) {
  if (!context.HasColumns()) {
    return -2;
  }
  if (TransactionOf(context.instance) == nullptr || context.QueryMode()) {
    return 0;
  }
  const std::optional<std::u16string> table =
      context.instance.presentation != nullptr
          ? context.instance.presentation->DescribeRequest(u"recordpane.table.updatetable")
          : std::nullopt;
  if (!table || table->starts_with(u'?')) {
    ShowMessage(context, StringTableText(runtime::string_id::kRecordpaneDoesNotHaveUPDATECapability),
                StringTableText(runtime::string_id::kRecordpaneError159));
    return -1;
  }
  // The pending edit text is offered first; its answer does not stop the update. A successful update makes the
  // written values the original ones, so that a second press does not write the same rows again.
  context.control.SendMessage(RPM_ACCEPTTEXT);
  const RPUpdateOutcome updated = context.instance.presentation->Update(false, true);
  // The host may have let go of the transaction during the update's events.
  RPTransaction* transaction = TransactionOf(context.instance);
  if (updated != RPUpdateOutcome::Updated) {
    if (transaction != nullptr) {
      rpDbRollbackChanges(*transaction);
    }
    return -1;
  }
  // A commit the database refuses keeps nothing: the changes are rolled back and the update failed.
  if (transaction != nullptr && !rpDbCommitChanges(*transaction)) {
    rpDbRollbackChanges(*transaction);
    return -1;
  }
  return 1;
}

std::int32_t SaveRowsAs(ActionContext& context) {
  // The pending edit text must be accepted first; when it is refused nothing is saved and the action failed.
  const auto accepted = static_cast<std::int32_t>(context.control.SendMessage(RPM_ACCEPTTEXT));
  if (accepted < 0) {
    return -1;
  }
  // The user's choice comes first, so that a failure can name the file the rows were to go to.
  RPSaveAsBlock choice{};
  choice.type = 0;
  choice.encoding = RPSaveAsRequest{}.encoding | RP_SAVEAS_ONLY_ASK;
  const auto chosen = static_cast<std::int32_t>(
      context.control.SendMessage(RPM_SAVEAS, 0, reinterpret_cast<platform::LParam>(&choice)));
  if (chosen != 1) {
    return chosen;
  }
  choice.encoding &= ~RP_SAVEAS_ONLY_ASK;
  const auto saved = static_cast<std::int32_t>(
      context.control.SendMessage(RPM_SAVEAS, 0, reinterpret_cast<platform::LParam>(&choice)));
  if (saved == -1) {
    // The box names the file and the cause: a cell the format refused, else the system's reason for the file.
    const std::u16string file(reinterpret_cast<const char16_t*>(choice.fileName));
    std::u16string cause = context.instance.messageText;
    if (const std::optional<runtime::FileFailure> failure = runtime::LastFileFailure(); cause.empty() && failure) {
      cause = runtime::Utf8ToUtf16(std::strerror(failure->code));
    }
    ShowMessage(
        context,
        u"Save Rows As failed.\n\n" + file + u"\n" + (cause.empty() ? u"The file could not be written." : cause),
        u"Recordpane");
  }
  return saved;
}

std::int32_t Preview(ActionContext& context) {
  return context.Modify(context.PrintPreview() ? u"recordpane.print.preview=no" : u"recordpane.print.preview=yes");
}

std::int32_t Ruler(ActionContext& context) {
  if (!context.PrintPreview()) {
    return 0;
  }
  const bool rulers = !context.instance.style.Has(InstanceStyle::NoPreviewRulers);
  return context.Modify(rulers ? u"recordpane.print.preview.rulers=no" : u"recordpane.print.preview.rulers=yes");
}

std::int32_t QueryModeOn(ActionContext& context) {
  if (context.QueryMode()) {
    return context.Modify(u"recordpane.querymode=no");
  }
  context.RedrawOff();
  const std::int32_t result = context.Modify(u"recordpane.querymode=yes");
  context.RedrawOn();
  return result;
}

std::int32_t QuerySortOn(ActionContext& context) {
  context.RedrawOff();
  const bool querySort = context.instance.state2.Has(State2::QuerySort);
  std::int32_t result;
  if (context.QueryMode()) {
    result = context.Modify(querySort ? u"recordpane.querysort=no" : u"recordpane.querysort=yes");
  } else if (!querySort) {
    result = context.Modify(u"recordpane.querysort=yes");
  } else {
    context.Modify(u"recordpane.querymode=yes");
    result = context.Modify(u"recordpane.querysort=yes");
  }
  context.RedrawOn();
  return result;
}

std::int32_t QueryClear(ActionContext& context) {
  context.RedrawOff();
  context.Modify(u"recordpane.querysort=no");
  const std::int32_t result = context.Modify(u"recordpane.queryclear=yes");
  context.RedrawOn();
  return result;
}

constexpr std::array<ActionEntry, 20> kActions{{
    {ButtonAction::RetrieveYield, u"Retrieve", &Retrieve},
    {ButtonAction::Retrieve, u"Retrieve", &Retrieve},
    {ButtonAction::Cancel, u"Cancel", &Cancel},
    {ButtonAction::PageNext, u"PageNext", &PageNext},
    {ButtonAction::PagePrior, u"PagePrior", &PagePrior},
    {ButtonAction::PageFirst, u"PageFirst", &PageFirst},
    {ButtonAction::PageLast, u"PageLast", &PageLast},
    {ButtonAction::Sort, u"Sort", &Sort},
    {ButtonAction::Filter, u"Filter", &Filter},
    {ButtonAction::DeleteRow, u"DeleteRow", &DeleteRow},
    {ButtonAction::AppendRow, u"AppendRow", &AppendRow},
    {ButtonAction::InsertRow, u"InsertRow", &InsertRow},
    {ButtonAction::Update, u"Update", &Update},
    {ButtonAction::SaveRowsAs, u"SaveRowsAs", &SaveRowsAs},
    {ButtonAction::Print, u"Print2", &Print},
    {ButtonAction::Preview, u"Preview", &Preview},
    {ButtonAction::Ruler, u"Ruler", &Ruler},
    {ButtonAction::QueryModeOn, u"QueryModeOn", &QueryModeOn},
    {ButtonAction::QuerySortOn, u"QuerySortOn", &QuerySortOn},
    {ButtonAction::QueryClear, u"QueryClear", &QueryClear},
}};

const ActionEntry* FindAction(std::int32_t code) {
  return code >= 1 && code <= static_cast<std::int32_t>(kActions.size()) ? &kActions[code - 1] : nullptr;
}

}  // namespace

std::u16string_view ButtonActionName(std::int32_t code) {
  const ActionEntry* entry = FindAction(code);
  return entry != nullptr ? entry->name : std::u16string_view();
}

std::int32_t RPRecordpaneCtrl::PerformButtonAction(RPObjectRecord& button, std::int32_t action, std::int32_t buttonRow,
                                                   bool inDetailBand, bool suppressEvents) {
  // The host may destroy the control during the events: the entry keeps the instance (and this object) readable
  // until the action has returned.
  InstanceEntry entry(instance_);
  if (entry.Instance() == nullptr) {
    return 0;
  }
  RPInstance& instance = *instance_;
  if (!suppressEvents) {
    const ScriptObjectHandle reference = rpNewObjectRef(instance, &button, 0);
    instance.events.pendingObjectRef = reference;
    if (NotifyHost(instance, HostEvent::ButtonClicking, {buttonRow + 1, 0, static_cast<std::intptr_t>(reference)}) !=
        0) {
      return 0;
    }
  }
  if (!entry.Live()) {
    return 0;
  }
  ActionContext context(*this, instance, buttonRow, inDetailBand);
  const ActionEntry* found = FindAction(action);
  const std::int32_t result = found != nullptr ? found->handler(context) : 0;
  if (!suppressEvents && entry.Live()) {
    const ScriptObjectHandle reference = rpNewObjectRef(instance, &button, 0);
    instance.events.pendingObjectRef = reference;
    NotifyHost(instance, HostEvent::ButtonClicked, {buttonRow + 1, result, static_cast<std::intptr_t>(reference)});
  }
  return result;
}

}  // namespace rp
