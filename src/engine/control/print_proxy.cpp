#include "engine/control/print_proxy.h"

#include <memory>
#include <optional>

#include "engine/api/create_window.h"
#include "engine/api/instance_lifecycle.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/row_items.h"
#include "engine/data/table_record.h"
#include "engine/data/table_retrieve.h"
#include "engine/paint/print_document.h"
#include "platform/window/window_system.h"

namespace rp {

namespace {

constexpr int kFailed = -1;
// The event enable bits that the copy takes from its owner.
constexpr std::uint32_t kForwardedEvents = 0x100 | 0x200 | 0x800;

// Copies the rows of the owner's three buffers into the copy's, in buffer order, with their statuses and
// originals. False when a row cannot be made or an item cannot be read.
bool CopyRows(RPTableRecord& from, RPTableRecord& to) {
  RPTableRecord& source = rpRowOwner(from);
  for (int b = 0; b < 3; ++b) {
    const RPDataBuffer* rows = rpBufferByNumber(source, b);
    if (rows == nullptr || rows->RowCount() == 0) continue;
    RPDataBuffer* into = rpBufferByNumber(to, b, true);
    if (into == nullptr) return false;
    for (std::int32_t r = 0; r < rows->RowCount(); ++r) {
      const std::int32_t made = into->AppendNewRow();
      if (made < 0 || rpCopyRowItems(*into, made, *rows, r) != ItemAccess::Done) return false;
      const RPRowHeader& header = rows->Row(r)->header;
      RPRowHeader& copy = into->Row(made)->header;
      copy.status = header.status;
      if (header.originals != nullptr) {
        into->AllocOriginals(made);
        for (std::size_t c = 0; c < header.originals->size() && c < copy.originals->size(); ++c) {
          if (const auto& original = (*header.originals)[c]) {
            (*copy.originals)[c] = std::make_unique<RPOriginalValue>(*original);
          }
        }
      }
    }
  }
  return true;
}

// Ends the copy: its window first, so that the window's last messages still find the copy, then the copy itself.
class ProxyCopy {
 public:
  explicit ProxyCopy(RPInstance* instance) : instance_(instance) {}
  ~ProxyCopy() {
    if (instance_ == nullptr || !IsLiveInstance(instance_)) return;
    if (platform::IsWindow(instance_->window)) platform::DestroyWindow(instance_->window);
    if (IsLiveInstance(instance_)) rpDestroyInstance(*instance_);
  }
  ProxyCopy(const ProxyCopy&) = delete;
  ProxyCopy& operator=(const ProxyCopy&) = delete;
  RPInstance* Get() const { return instance_; }

 private:
  RPInstance* instance_;
};

}  // namespace

int rpPrintThroughProxy(RPRecordpane& presentation, const std::string& path) {
  RPInstance& owner = presentation.Instance();
  const std::optional<std::u16string> syntax = RPRecordpane::GetDescribe(&owner, u"recordpane.syntax");
  if (!syntax || syntax->empty()) return kFailed;
  std::unique_ptr<RPInstance> compiled = rpCompile(*syntax, nullptr, owner.script);
  if (compiled == nullptr) return kFailed;
  const ProxyCopy proxy(ResolveInstance(AdoptInstance(std::move(compiled))));
  RPInstance* copy = proxy.Get();
  if (copy == nullptr) return kFailed;

  RPCreateWindowArgs args;  // no parent, no style, no size
  if (!rpCreateControlWindow(*copy, args) || !copy->window) return kFailed;
  if (owner.table != nullptr && copy->table != nullptr) {
    if (!CopyRows(*owner.table, *copy->table)) return kFailed;
    rpArrangeRetrievedRows(*copy, *copy->table);
  }
  copy->events.firstMask |= owner.events.firstMask & kForwardedEvents;
  if (owner.state.Has(State::PrintPreview)) copy->state.Set(State::PrintPreview);
  // TODO: the print option word travels with the copy once the print service keeps one.

  const bool forwarding = owner.events.callback != nullptr;
  if (forwarding) {
    copy->events.callback = &rpPrintProxyEventForwarder;
    platform::SetProp(copy->window, kPrintProxyOwnerProperty, reinterpret_cast<std::intptr_t>(&owner));
  }
  const int result = copy->presentation != nullptr ? rpPrintToPdf(*copy, path) : kFailed;
  if (forwarding && IsLiveInstance(copy) && platform::IsWindow(copy->window)) {
    platform::RemoveProp(copy->window, kPrintProxyOwnerProperty);
  }
  return result;
}

int rpPrintOrProxy(RPInstance& instance, const std::string& path) {
  if (instance.style.Has(InstanceStyle::NestedChild) || instance.state2.Has(State2::NestedChildInstance)) {
    return kFailed;
  }
  if (instance.presentation == nullptr) return kFailed;
  if (instance.style.Has(InstanceStyle::Windowless) && !instance.window) {
    return rpPrintThroughProxy(*instance.presentation, path);
  }
  return rpPrintToPdf(instance, path, true);
}

void rpPrintProxyEventForwarder(std::uint64_t window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                                void* /*scriptContext*/, std::uintptr_t /*hostObject*/) {
  const auto proxyWindow = platform::Hwnd::FromParam(static_cast<std::uintptr_t>(window));
  if (!platform::IsWindow(proxyWindow)) return;
  RPRecordpaneCtrl* ctrl = rpCtrlFromWindow(proxyWindow);
  RPInstance* copy = ctrl != nullptr ? ctrl->Instance() : nullptr;
  auto* owner = reinterpret_cast<RPInstance*>(platform::GetProp(proxyWindow, kPrintProxyOwnerProperty));
  if (copy == nullptr || owner == nullptr || !IsLiveInstance(copy) || !IsLiveInstance(owner) ||
      owner->events.callback == nullptr) {
    return;
  }
  owner->events.args = copy->events.args;
  owner->events.callback(owner->window.ToParam(), message, wParam, lParam, owner->script, owner->events.hostObject);
  if (IsLiveInstance(owner) && IsLiveInstance(copy)) copy->events.answer = owner->events.answer;
}

}  // namespace rp
