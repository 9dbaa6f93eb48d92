/*
 * Prints a windowless object by way of a temporary second instance, and chooses between that and
 * printing directly. PrintCopy compiles, fills and configures the copy, then runs a callback on
 * it; the PDF and paper routes differ in that callback and in the answer for a copy that cannot be
 * made. While the callback runs, a property on the copy's window leads the event forwarder back to
 * the owner. Instances are tested for being live before they are touched again, because window
 * messages and host callbacks run in between and may end them.
 */
#include "engine/control/print_proxy.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/control/create_window.h"
#include "engine/control/instance_lifecycle.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/paint/print_document.h"
#include "platform/window/window_system.h"
#include "runtime/storage/storage_files.h"

namespace rp {

namespace {

constexpr int kFailed = -1;
// The event enable bits that the copy takes from its owner.
constexpr std::uint32_t kForwardedEvents = 0x100 | 0x200 | 0x800;

// Ends the copy: its window first, so that the window's last messages still find the copy, then the copy itself.
class ProxyCopy {
 public:
  explicit ProxyCopy(RPInstance* instance) : instance_(instance) {}
  ~ProxyCopy() {
    // Null is allowed here, since PrintCopy builds the guard before it checks the pointer.
    if (instance_ == nullptr || !IsLiveInstance(instance_)) return;
    if (platform::IsWindow(instance_->window)) platform::DestroyWindow(instance_->window);
    // Destroying the window dispatches messages whose handlers may already have ended the
    // instance, so a second live check prevents a double destroy.
    if (IsLiveInstance(instance_)) rpDestroyInstance(*instance_);
  }
  // A second guard over the same pointer would try to end the same copy, so copying is ruled out.
  ProxyCopy(const ProxyCopy&) = delete;
  ProxyCopy& operator=(const ProxyCopy&) = delete;
  RPInstance* Get() const { return instance_; }

 private:
  RPInstance* instance_;
};

// Makes the copy and hands it to `print`; answers `print`'s answer, or `noCopy` when the copy cannot be made.
int PrintCopy(RPRecordpane& presentation, int noCopy, const std::function<int(RPInstance&)>& print) {
  RPInstance& owner = presentation.Instance();
  const std::optional<std::u16string> syntax = RPRecordpane::GetDescribe(&owner, u"recordpane.syntax");
  if (!syntax || syntax->empty()) return noCopy;
  std::unique_ptr<RPInstance> compiled = rpCompile(*syntax, nullptr, owner.script);
  if (compiled == nullptr) return noCopy;
  // From here the guard ends the copy on every return path, including the early ones below.
  const ProxyCopy proxy(ResolveInstance(AdoptInstance(std::move(compiled))));
  RPInstance* copy = proxy.Get();
  if (copy == nullptr) return noCopy;

  // The owner's rows travel in its state image, with their states, originals and children.
  std::string image;
  int saved = 0;
  // A negative result means that no image was made; zero and above go on.
  if (owner.presentation == nullptr || owner.presentation->SaveStateToBlob(image, saved) < 0) return noCopy;
  const std::shared_ptr<runtime::RPStorage> storage =
      runtime::rpStorageFromMemory(std::span(reinterpret_cast<const std::uint8_t*>(image.data()), image.size()));
  if (storage == nullptr) return noCopy;

  RPCreateWindowArgs args;  // no parent, no style, no size
  if (!rpCreateControlWindow(*copy, args) || !copy->window) return noCopy;
  // The image carries the definitions of the owner's nested reports and drop-downs with their rows.
  if (RPRecordpane::LoadRowsFromStateImage(*copy, storage) != 0) return noCopy;
  // The mask is 0xB00, so an owner's 0x501 contributes only 0x100. The OR leaves the bits that the
  // copy already has in place.
  copy->events.firstMask |= owner.events.firstMask & kForwardedEvents;
  if (owner.state.Has(State::PrintPreview)) copy->state.Set(State::PrintPreview);
  // The print settings, those that the syntax does not carry included.
  copy->print = owner.print;
  // The whole-struct assignment above also brings over the state of the owner's own job, so a
  // pending cancel request and the job time are dropped before the copy prints.
  copy->print.flags.Clear(PrintFlag::CancelRequested);
  copy->print.jobTime.reset();
  for (const State2 bit : {State2::PrintCollate, State2::PrintPrompt, State2::NoMessageBoxes}) {
    // Bits are only added: one that the copy already has stays set even when the owner lacks it.
    if (owner.state2.Has(bit)) copy->state2.Set(bit);
  }

  // Kept in a variable so that the cleanup after the print matches the setup, even if the host
  // changes its callback meanwhile.
  const bool forwarding = owner.events.callback != nullptr;
  if (forwarding) {
    copy->events.callback = &rpPrintProxyEventForwarder;
    // Must be in place before printing starts, because the forwarder drops events whose window
    // lacks this property.
    platform::SetProp(copy->window, kPrintProxyOwnerProperty, reinterpret_cast<std::intptr_t>(&owner));
  }
  const int result = copy->presentation != nullptr ? print(*copy) : noCopy;
  // The print may have ended the copy or its window. Removing the property before the guard runs
  // keeps events raised during teardown from reaching the owner's host.
  if (forwarding && IsLiveInstance(copy) && platform::IsWindow(copy->window)) {
    platform::RemoveProp(copy->window, kPrintProxyOwnerProperty);
  }
  return result;
}

}  // namespace

int rpPrintThroughProxy(RPRecordpane& presentation, const std::string& path) {
  return PrintCopy(presentation, kFailed, [&](RPInstance& copy) { return rpPrintToPdf(copy, path); });
}

int rpPrintThroughProxy(RPRecordpane& presentation, bool cancelDialog, platform::DeviceContext* callerDc) {
  constexpr int kNoCopy = 0;
  return PrintCopy(presentation, kNoCopy,
                   [&](RPInstance& copy) { return rpPrint(copy, cancelDialog, callerDc, false); });
}

int rpPrintOrProxy(RPInstance& instance, const std::string& path) {
  if (instance.style.Has(InstanceStyle::NestedChild) || instance.state2.Has(State2::NestedChildInstance)) {
    return kFailed;
  }
  if (instance.presentation == nullptr) return kFailed;
  // Both conditions matter: a windowless object that does have a window prints directly.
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
  // The property holds a bare pointer, so it proves nothing about the owner's lifetime; the live
  // check below must come before any access through it.
  auto* owner = reinterpret_cast<RPInstance*>(platform::GetProp(proxyWindow, kPrintProxyOwnerProperty));
  if (copy == nullptr || owner == nullptr || !IsLiveInstance(copy) || !IsLiveInstance(owner) ||
      owner->events.callback == nullptr) {
    return;
  }
  // The arguments go over first, so that a host reading them from the owner during the callback
  // sees those of the copy's event.
  owner->events.args = copy->events.args;
  owner->events.callback(owner->window.ToParam(), message, wParam, lParam, owner->script, owner->events.hostObject);
  // The host may destroy either instance inside its callback, so both are checked again before the
  // answer is carried back.
  if (IsLiveInstance(owner) && IsLiveInstance(copy)) copy->events.answer = owner->events.answer;
}

int RPRecordpane::PrintOrProxy(bool cancelDialog, platform::DeviceContext* callerDc) {
  if (instance_.state2.Has(State2::NestedChildInstance)) return -1;
  if (instance_.style.Has(InstanceStyle::Windowless) && !instance_.window) {
    return rpPrintThroughProxy(*this, cancelDialog, callerDc);
  }
  return rpPrint(instance_, cancelDialog, callerDc, true);
}

}  // namespace rp
