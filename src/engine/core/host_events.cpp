#include "engine/core/host_events.h"

#include <utility>

#include "engine/core/accessible_events.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recovery.h"
#include "engine/data/table_record.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"
#include "runtime/script/script_objects.h"

namespace rp {
namespace {

// A new reference with one use for the event's arguments; 0 while no room above has lent the making of them.
std::uintptr_t NewObjectRef(RPInstance& instance, RPObjectRecord* object, std::int16_t column) {
  return rpHostEventHooks().newObjectRef != nullptr ? rpHostEventHooks().newObjectRef(instance, object, column) : 0;
}

// Puts the outer event's arguments and answer back when a notification ends, by any path.
class SavedEventState {
 public:
  SavedEventState(RPHostEventState& state, const RPEventArgs& args)
      : state_(state), args_(state.args), answer_(state.answer) {
    state_.args = args;
    state_.answer = 0;
  }
  SavedEventState(const SavedEventState&) = delete;
  SavedEventState& operator=(const SavedEventState&) = delete;
  ~SavedEventState() {
    state_.args = args_;
    state_.answer = answer_;
  }

 private:
  RPHostEventState& state_;
  RPEventArgs args_;
  std::int32_t answer_;
};

// Releases the reference handed to the host with the event, on every path.
class PendingReference {
 public:
  explicit PendingReference(RPInstance& instance) : reference_(std::exchange(instance.events.pendingObjectRef, 0)) {
    if (reference_ != 0) {
      runtime::HoldScriptObject(reference_);
    }
  }
  PendingReference(const PendingReference&) = delete;
  PendingReference& operator=(const PendingReference&) = delete;
  ~PendingReference() {
    if (reference_ != 0) {
      // The event's own use, then the one the firing operation made.
      runtime::ReleaseScriptObject(reference_);
      runtime::ReleaseScriptObject(reference_);
    }
  }

 private:
  runtime::ScriptObjectHandle reference_;
};

bool Survived(const RPInstance& instance) {
  if (!IsLiveInstance(&instance)) {
    return false;
  }
  if (instance.style.Has(InstanceStyle::Windowless) && !instance.window) {
    return true;
  }
  return platform::IsWindow(instance.window);
}

RPEventArgs ArgsOf(std::initializer_list<std::intptr_t> list) {
  RPEventArgs args{};
  std::size_t i = 0;
  for (const std::intptr_t value : list) {
    if (i == args.size()) {
      break;
    }
    args[i++] = value;
  }
  return args;
}

bool Refusable(RPInstance& instance, SecondMaskBit bit, HostEvent event, std::int32_t row, std::int32_t level) {
  if (!Enabled(instance, bit)) {
    return true;
  }
  return NotifyHost(instance, event, {row, level}) == 0;
}

void Announce(RPInstance& instance, SecondMaskBit bit, HostEvent event, std::int32_t row, std::int32_t level) {
  if (Enabled(instance, bit)) {
    NotifyHost(instance, event, {row, level});
  }
}

}  // namespace

bool Enabled(const RPInstance& instance, FirstMaskBit bit) {
  return (instance.events.firstMask & static_cast<std::uint32_t>(bit)) != 0;
}
bool Enabled(const RPInstance& instance, SecondMaskBit bit) {
  return (instance.events.secondMask & static_cast<std::uint32_t>(bit)) != 0;
}

std::int32_t NotifyHost(RPInstance& instance, HostEvent event, std::initializer_list<std::intptr_t> args) {
  return NotifyHost(instance, static_cast<std::uint16_t>(event), ArgsOf(args));
}

std::int32_t NotifyHost(RPInstance& instance, std::uint16_t event, const RPEventArgs& args) {
  // The entry keeps the instance's memory valid whatever the host does during the event.
  InstanceEntry entry(&instance);
  if (entry.Instance() == nullptr) {
    return -1;
  }
  PendingReference reference(instance);
  RPHostEventState& state = instance.events;
  const bool windowless = instance.style.Has(InstanceStyle::Windowless);

  std::int32_t answer;
  {
    SavedEventState saved(state, args);
    platform::Hwnd target;
    int controlId = windowless ? 1 : 0;
    if (!state.noParentNotification && instance.window) {
      if (instance.style.Has(InstanceStyle::NotifyThroughProperty)) {
        target = platform::Hwnd::FromParam(static_cast<std::uintptr_t>(platform::GetProp(
            instance.window, rpHostEventHooks().propertyAtom != nullptr ? rpHostEventHooks().propertyAtom() : 0)));
        controlId = kPropertyTargetId;
      } else {
        target = platform::GetParent(instance.window);
        controlId = static_cast<int>(platform::GetWindowLongPtr(instance.window, platform::GWLP_ID));
      }
    }
    if (!target && state.callback == nullptr) {
      return 0;
    }
    const platform::WParam wParam = platform::MakeWParam(static_cast<unsigned>(controlId), event);
    const auto lParam = static_cast<platform::LParam>(instance.window.ToParam());
    if (target && !windowless) {
      platform::SendMessage(target, platform::WM_COMMAND, wParam, lParam);
    } else if (state.callback != nullptr) {
      state.callback(instance.window.ToParam(), platform::WM_COMMAND, wParam, lParam, instance.script,
                     state.hostObject);
    }
    answer = state.answer;
  }
  // The host may have destroyed the control: the entry says whether the instance still lives, the window system
  // whether its window does (a windowless instance may have none).
  const bool windowStands =
      instance.window ? platform::IsWindow(instance.window) : instance.style.Has(InstanceStyle::Windowless);
  if (!entry.Live() || !windowStands) {
    if (!HasRecoveryPoint(instance)) {
      return -1;
    }
    throw RPAbandon(static_cast<std::int16_t>(event));
  }
  return answer;
}

bool rpEnterInstance(const RPInstance& instance, std::int32_t value) {
  if (Survived(instance)) {
    return true;
  }
  if (HasRecoveryPoint(instance)) {
    throw RPAbandon(value);
  }
  return false;
}

std::int32_t rpFireItemChanged(RPInstance& instance, std::int32_t row, int column, const std::u16string& text) {
  RPTableRecord* table = instance.table.get();
  if (!Enabled(instance, FirstMaskBit::ItemChanged) || table == nullptr || column < 1 ||
      column >= table->ColumnCount()) {
    return 0;
  }
  const RPColumnDef& def = table->columns[static_cast<std::size_t>(column)];
  const auto reference = NewObjectRef(instance, def.columnObject, static_cast<std::int16_t>(def.number));
  instance.events.pendingObjectRef = reference;
  RPEventArgs args{};
  args[0] = row + 1;
  args[1] = static_cast<std::intptr_t>(reference);
  args[2] = reinterpret_cast<std::intptr_t>(text.c_str());
  args[3] = def.number;
  return NotifyHost(instance, static_cast<std::uint16_t>(HostEvent::ItemChanged), args);
}

void rpFireGraphBuilt(RPInstance& instance, RPObjectRecord& object) {
  if (!Enabled(instance, FirstMaskBit::GraphBuilt)) return;
  const auto reference = NewObjectRef(instance, &object, 0);
  instance.events.pendingObjectRef = reference;
  RPEventArgs args{};
  args[0] = static_cast<std::intptr_t>(reference);
  NotifyHost(instance, static_cast<std::uint16_t>(HostEvent::GraphBuilt), args);
}

bool rpSurvivedMessagePump(RPInstance& instance) {
  if (Survived(instance)) {
    return true;
  }
  if (!HasRecoveryPoint(instance)) {
    return false;
  }
  throw RPAbandon(1536);
}

void rpFireAccessibleEvent(RPInstance& instance) {
  rpAccessibleFocusChanged(instance);
  if (!Enabled(instance, FirstMaskBit::ItemFocusChanged)) {
    return;
  }
  RPEventArgs args{};
  const RPTableRecord* table = instance.table.get();
  const RPColumnDef* column = nullptr;
  if (table != nullptr && table->currentColumn > 0 && table->currentColumn < table->ColumnCount()) {
    column = &table->columns[static_cast<std::size_t>(table->currentColumn)];
  }
  if (column != nullptr) {
    const auto reference = NewObjectRef(instance, column->columnObject, static_cast<std::int16_t>(column->number));
    instance.events.pendingObjectRef = reference;
    args[0] = table->currentRow + 1;
    args[1] = static_cast<std::intptr_t>(reference);
    args[2] = column->number;
  } else {
    args[0] = (table != nullptr ? table->firstRowOnScreen : 0) + 1;
  }
  NotifyHost(instance, static_cast<std::uint16_t>(HostEvent::ItemFocusChanged), args);
}

std::int32_t FireItemEvent(RPInstance& instance, HostEvent event, std::int32_t row, RPObjectRecord* columnObject,
                           std::int16_t column, const std::u16string* text) {
  const bool changed = event == HostEvent::ItemChanged;
  if (!Enabled(instance, changed ? FirstMaskBit::ItemChanged : FirstMaskBit::ItemError)) {
    return 0;
  }
  RPEventArgs args{};
  const auto reference = NewObjectRef(instance, columnObject, column);
  instance.events.pendingObjectRef = reference;
  args[0] = row + 1;
  args[1] = static_cast<std::intptr_t>(reference);
  args[2] = text != nullptr ? reinterpret_cast<std::intptr_t>(text->c_str()) : 0;
  if (changed) {
    args[3] = column;
  }
  return NotifyHost(instance, static_cast<std::uint16_t>(event), args);
}

std::int32_t FireRichTextTooLong(RPInstance& instance, std::int32_t row, RPObjectRecord* columnObject,
                                 std::int16_t column, const std::u16string& text) {
  if (!Enabled(instance, SecondMaskBit::RichTextTooLong)) return 0;
  const auto reference = NewObjectRef(instance, columnObject, column);
  instance.events.pendingObjectRef = reference;
  return NotifyHost(instance, HostEvent::RichTextTooLong,
                    {row + 1, static_cast<std::intptr_t>(reference), reinterpret_cast<std::intptr_t>(text.c_str())});
}

bool FireRowFocusChanging(RPInstance& instance, std::int32_t newRow, std::int32_t oldRow) {
  if (!Enabled(instance, SecondMaskBit::RowFocusChanging)) {
    return true;
  }
  if (instance.state2.Has(State2::NestedChildInstance) && !instance.events.noParentNotification) {
    return true;
  }
  return NotifyHost(instance, HostEvent::RowFocusChanging, {newRow + 1, oldRow + 1}) == 0;
}

bool FireTreeNodeExpanding(RPInstance& instance, std::int32_t row, std::int32_t level) {
  return Refusable(instance, SecondMaskBit::TreeNodeExpanding, HostEvent::TreeNodeExpanding, row, level);
}
bool FireTreeNodeCollapsing(RPInstance& instance, std::int32_t row, std::int32_t level) {
  return Refusable(instance, SecondMaskBit::TreeNodeCollapsing, HostEvent::TreeNodeCollapsing, row, level);
}
bool FireTreeNodeSelecting(RPInstance& instance, std::int32_t row, std::int32_t level) {
  return Refusable(instance, SecondMaskBit::TreeNodeSelecting, HostEvent::TreeNodeSelecting, row, level);
}
void FireTreeNodeExpanded(RPInstance& instance, std::int32_t row, std::int32_t level) {
  Announce(instance, SecondMaskBit::TreeNodeExpanded, HostEvent::TreeNodeExpanded, row, level);
}
void FireTreeNodeCollapsed(RPInstance& instance, std::int32_t row, std::int32_t level) {
  Announce(instance, SecondMaskBit::TreeNodeCollapsed, HostEvent::TreeNodeCollapsed, row, level);
}
void FireTreeNodeSelected(RPInstance& instance, std::int32_t row, std::int32_t level) {
  Announce(instance, SecondMaskBit::TreeNodeSelected, HostEvent::TreeNodeSelected, row, level);
}

}  // namespace rp
