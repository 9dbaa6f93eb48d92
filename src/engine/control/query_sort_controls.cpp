// The child windows of the query-sort line: the criteria edit child, the static child that shows the sort order
// and its drop-down list of orders.

#include "engine/control/engine_startup.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/core/instance.h"
#include "platform/controls/edit_control.h"
#include "platform/controls/edit_messages.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "runtime/text/string_table.h"

namespace rp {
namespace {

// The message by which the edit and static children learn their control, and the list box its entries.
constexpr unsigned kChildSetup = platform::WM_USER + 1;
// The longest sort-order text the list takes.
constexpr std::size_t kOrderTextLimit = 50;

std::u16string OrderText(std::uint16_t id) {
  const std::u16string_view text = runtime::StringTableText(id).value_or(u"");
  return std::u16string(text.substr(0, kOrderTextLimit));
}

}  // namespace

platform::LResult RPRecordpaneCtrl::CreateQuerySortControls() {
  const auto instanceParam = reinterpret_cast<platform::LParam>(instance_);
  const std::uint32_t childStyle =
      platform::WS_CHILD | platform::WS_TABSTOP | platform::ES_MULTILINE | platform::ES_AUTOHSCROLL;
  RPQuerySortWindows& windows = querySort_;
  for (platform::Hwnd* child : {&windows.edit, &windows.label, &windows.list}) {
    if (*child && platform::IsWindow(*child)) {
      platform::DestroyWindow(*child);
    }
    *child = platform::Hwnd();
  }
  windows.edit =
      platform::CreateWindowEx(0, platform::kEditClassName, u"", childStyle, 0, 0, 0, 0, window_, kQuerySortEditId);
  // TODO: the edit and static children are subclassed with the criteria edit procedure once it exists.
  platform::SendMessage(windows.edit, kChildSetup, 0, 0);
  windows.label =
      platform::CreateWindowEx(0, kStaticClass, u"", childStyle, 0, 0, 0, 0, window_, kQuerySortLabelId, instanceParam);
  windows.list = platform::CreateWindowEx(0, kListBoxClass, u"", platform::WS_POPUP | platform::WS_BORDER, 0, 0, 0, 0,
                                          window_, 0, instanceParam);
  if (!windows.edit || !windows.label || !windows.list) {
    // TODO: the static child and list-box classes of the query-sort line are registered by those child controls,
    // which do not exist yet; without them the line cannot be made.
    return -1;
  }
  platform::SendMessage(windows.label, kChildSetup, 0, 0);
  platform::SendMessage(windows.label, kChildSetup, windows.list.ToParam(), 0);
  platform::LResult result = 0;
  for (const std::uint16_t id :
       {runtime::string_id::kAscending, runtime::string_id::kDescending, runtime::string_id::kNotSorted}) {
    const std::u16string text = OrderText(id);
    result = platform::SendMessage(windows.list, kChildSetup, 0, reinterpret_cast<platform::LParam>(text.c_str()));
  }
  const std::u16string unsorted = OrderText(runtime::string_id::kNotSorted);
  result = platform::SendMessage(windows.label, platform::WM_SETTEXT, 0,
                                 reinterpret_cast<platform::LParam>(unsorted.c_str()));
  return result;
}

}  // namespace rp
