// The windows of query mode that the control object makes: the criteria editor of cells that cannot be edited
// there, the static child that shows a sort order on the sort row and its drop-down list of orders.

#include "engine/control/child_controls.h"
#include "engine/control/edit_ctrl.h"
#include "engine/control/engine_startup.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "platform/controls/edit_control.h"
#include "platform/controls/edit_messages.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"
#include "runtime/text/string_table.h"

namespace rp {
namespace {

// The message that attaches the editor object to a subclassed window.
constexpr unsigned kAttachEditor = platform::WM_USER + 1;
// The longest sort-order text the list takes.
constexpr std::size_t kOrderTextLimit = 50;

std::u16string OrderText(std::uint16_t id) {
  const std::u16string_view text = runtime::StringTableText(id).value_or(u"");
  return std::u16string(text.substr(0, kOrderTextLimit));
}

// Makes the window take the in-place editor's procedure, as the editors of columns do.
void Subclass(platform::Hwnd window) {
  platform::SetWindowProc(window, &rpWinProcEdit);
  platform::SendMessage(window, kAttachEditor, 0, 0);
}

void DestroyIfWindow(platform::Hwnd& window) {
  if (window && platform::IsWindow(window)) platform::DestroyWindow(window);
  window = platform::Hwnd();
}

}  // namespace

RPQuerySortWindows RPRecordpaneCtrl::QuerySortWindows() const {
  if (instance_ == nullptr) return {};
  const RPEditState& edit = instance_->edit;
  return {edit.queryEditor, edit.querySortText, edit.querySortList};
}

platform::LResult RPRecordpaneCtrl::CreateQuerySortControls() {
  if (instance_ == nullptr || !platform::IsWindow(window_)) return -1;
  RPEditState& edit = instance_->edit;
  // A second line replaces the first.
  for (platform::Hwnd* child : {&edit.queryEditor, &edit.querySortText, &edit.querySortList}) {
    if (*child == edit.currentEditor) edit.currentEditor = platform::Hwnd();
    DestroyIfWindow(*child);
  }
  const auto instanceParam = reinterpret_cast<platform::LParam>(instance_);
  const std::uint32_t childStyle =
      platform::WS_CHILD | platform::WS_TABSTOP | platform::ES_MULTILINE | platform::ES_AUTOHSCROLL;
  platform::RegisterEditClass();
  edit.queryEditor =
      platform::CreateWindowEx(0, platform::kEditClassName, u"", childStyle, 0, 0, 0, 0, window_, kQuerySortEditId);
  if (edit.queryEditor) Subclass(edit.queryEditor);
  edit.querySortText =
      platform::CreateWindowEx(0, kStaticClass, u"", childStyle, 0, 0, 0, 0, window_, kQuerySortLabelId, instanceParam);
  if (edit.querySortText) Subclass(edit.querySortText);
  edit.querySortList = platform::CreateWindowEx(0, kListBoxClass, u"", platform::WS_POPUP | platform::WS_BORDER, 0, 0,
                                                0, 0, window_, 0, instanceParam);
  if (!edit.queryEditor || !edit.querySortText || !edit.querySortList) return -1;
  platform::SendMessage(edit.querySortText, kStaticSetList, edit.querySortList.ToParam(), 0);
  platform::LResult result = 0;
  for (const std::uint16_t id :
       {runtime::string_id::kAscending, runtime::string_id::kDescending, runtime::string_id::kNotSorted}) {
    const std::u16string text = OrderText(id);
    result =
        platform::SendMessage(edit.querySortList, kListAddItem, 0, reinterpret_cast<platform::LParam>(text.c_str()));
  }
  const std::u16string unsorted = OrderText(runtime::string_id::kNotSorted);
  result = platform::SendMessage(edit.querySortText, platform::WM_SETTEXT, 0,
                                 reinterpret_cast<platform::LParam>(unsorted.c_str()));
  return result;
}

}  // namespace rp
