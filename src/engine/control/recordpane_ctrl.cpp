#include "engine/control/recordpane_ctrl.h"
#include "engine/paint/screen_renderer.h"

#include "engine/control/engine_startup.h"
#include "engine/control/scroll/scroll_service.h"
#include "engine/control/win_proc.h"
#include "engine/core/compile.h"
#include "engine/core/control_hooks.h"
#include "engine/core/definition_ops.h"
#include "engine/core/dependencies.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/output_hooks.h"
#include "engine/core/recordpane.h"
#include "engine/core/screen_metrics.h"
#include "engine/data/data_buffer.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/stored_rows.h"
#include "engine/data/table_record.h"
#include "engine/dialogs/builtin_lists.h"
#include "engine/expr/format_cache.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"

namespace rp {

namespace {

// The model makes the windows of query mode through the control object. Installed here, beside the control
// object's own destruction, which every instance links, so that no link leaves it out.
[[maybe_unused]] const bool kControlHooksInstalled = [] {
  rpSetControlHooks({
      .createQuerySortControls = [](RPRecordpaneCtrl& control) { return control.CreateQuerySortControls() != -1; },
  });
  return true;
}();

// Window-style bits that change how WM_CREATE finds its instance.
constexpr std::uint32_t kCreateFromHostRecord = 0x1000;  // the creation parameter is a host record
constexpr std::uint32_t kCreateByName = 0x80;            // the window text names a compiled object

// The most a timer of time-dependent objects waits, and what an interval of 0 stands for.
constexpr unsigned kLongestTimerInterval = 60000;

// Timer 1 of the control window, for an instance with a timer interval or with objects that show the clock (which
// then tick every minute).
void StartObjectTimer(platform::Hwnd window, RPInstance& instance) {
  unsigned interval = instance.timerInterval > 0 ? static_cast<unsigned>(instance.timerInterval) : 0;
  if (interval == 0 && !rpDependencies(instance).time.empty()) interval = kLongestTimerInterval;
  if (interval > 0) {
    platform::SetTimer(window, kObjectTimerId, interval < kLongestTimerInterval ? interval : kLongestTimerInterval);
  }
}

// The compiled object that a window text "type(name)" names: entry `name` of the library `type`, where the type
// words "rpo" and "typ" stand for the engine's own library of built-in lists. Null when nothing loads.
RPInstance* LoadNamedObject(std::u16string_view text) {
  const std::size_t open = text.find(u'(');
  const std::u16string_view type = text.substr(0, open);
  std::u16string_view name;
  if (open != std::u16string_view::npos) {
    name = text.substr(open + 1);
    name = name.substr(0, name.find(u')'));
  }
  if (type.empty() || name.empty()) return nullptr;
  std::unique_ptr<RPInstance> loaded;
  if (type == u"rpo" || type == u"typ") {
    const std::optional<std::u16string_view> definition = rpBuiltInListDefinition(name);
    if (!definition) return nullptr;
    loaded = rpCompile(*definition);
    if (loaded == nullptr) return nullptr;
  } else {
    const std::u16string library(type);
    loaded = RPRecordpane::LoadFromLibraries({library}, name, nullptr);
    if (loaded == nullptr) return nullptr;
    loaded->librarySearch = {library};
  }
  loaded->loadedEntry = std::u16string(name);
  return ResolveInstance(AdoptInstance(std::move(loaded)));
}

}  // namespace

void rpEnsureRowBuffers(RPTableRecord& table) {
  if (!table.primary) {
    table.primary = std::make_unique<RPDataBuffer>();
  }
  if (!table.deleted) {
    table.deleted = std::make_unique<RPDeleteBuffer>();
  }
  if (!table.filter) {
    table.filter = std::make_unique<RPFilterBuffer>();
  }
}

RPRecordpaneCtrl::~RPRecordpaneCtrl() {
  DestroyChild();
}

platform::LResult RPRecordpaneCtrl::OnCreate(platform::Hwnd window, const platform::CreateStruct& create) {
  window_ = window;
  RPInstance* instance = nullptr;
  if ((create.style & kCreateFromHostRecord) != 0) {
    // The host record holds the instance in its fourth word.
    const auto* record = reinterpret_cast<const std::intptr_t*>(create.createParam);
    instance = record != nullptr ? reinterpret_cast<RPInstance*>(record[3]) : nullptr;
  } else if ((create.style & kCreateByName) == 0) {
    instance = reinterpret_cast<RPInstance*>(create.createParam);
  } else {
    // The window owns what it loaded: its WM_DESTROY destroys the instance as it destroys every other.
    instance = LoadNamedObject(create.name);
  }
  if (instance == nullptr || !IsLiveInstance(instance) || instance->control) {
    return platform::DefWindowProc(window, platform::WM_CREATE, 0, reinterpret_cast<platform::LParam>(&create));
  }
  instance_ = instance;
  presentation_ = instance->presentation.get();
  if (presentation_ != nullptr) {
    presentation_->EnsureHelperObjects();
  }
  rpEnsureScreenRenderer(*instance);
  instance->window = window;
  instance->style.AssignBits(create.style);
  if (instance->table) {
    instance->table->instance = instance;
    rpEnsureRowBuffers(*instance->table);
  }
  instance->state2.Set(State2::PlatformVersion4);
  rpTakeScreenMetrics(*instance);
  instance->events.firstMask = 0xFFFFFFFFu;
  instance->events.secondMask = 0xFFFFFFFFu;
  instance->decimalSeparator = EngineState().decimalSeparator;
  if (instance->presentationStyle == PresentationStyle::Label && presentation_ != nullptr) {
    presentation_->OnLabelWindowCreated();
  }
  instance->state2.Clear(State2::VScrollShown);
  // Both bars start hidden; the scroll service shows them as the rows need.
  rpSetScrollBarRange(window, platform::SB_VERT, 0, 0, false);
  rpSetScrollBarRange(window, platform::SB_HORZ, 0, 0, false);
  rpSetWindowInstance(window, instance);

  if (instance->style.Has(InstanceStyle::DropDownChild)) {
    instance->style.Set(InstanceStyle::DragMode);
    instance->state.Clear(State::SelectedMouse);
  }
  if (instance->style.Has(InstanceStyle::NestedChild) || instance->style.Has(InstanceStyle::DragMode)) {
    instance->state.Clear(State::SelectedMouse);
  }
  if (instance->style.Has(InstanceStyle::DragMode) && presentation_ != nullptr) {
    presentation_->SetRowIndicator(0, 1, nullptr);
  }
  if (instance->style.Has(InstanceStyle::SplitPanes)) {
    UpdateSplitScrollBars();
  }
  // The swap file, the definition's own rows, sort and filter.
  rpPrepareDefaultFormats(*instance);
  rpBringUpRows(*instance);
  if (instance->presentation) {
    instance->presentation->Rebuild();
  }
  // The groups and the layout catch up when they are first read; the window procedure shows a grouped object's
  // rows once the control is linked.
  RPScrollService(*instance).UpdateScrollBars();
  StartObjectTimer(window, *instance);
  instance->state.Clear(State::SyntaxModified);
  instance->state.Clear(State::QueryCriteriaKept);
  instance->state.Clear(State::MouseCaptured);
  objectTimers_.clear();
  return 0;
}

void RPRecordpaneCtrl::Attach(platform::Hwnd window, RPInstance& instance) {
  window_ = window;
  instance_ = &instance;
  presentation_ = instance.presentation.get();
  if (instance.table) {
    instance.table->instance = &instance;
    rpEnsureRowBuffers(*instance.table);
  }
}

platform::LResult RPRecordpaneCtrl::SendMessage(unsigned message, platform::WParam wParam, platform::LParam lParam) {
  // The rich-text presentation has a window procedure of its own, reached through the window system.
  if (instance_ != nullptr && instance_->presentationStyle == PresentationStyle::RichText) {
    return platform::SendMessage(window_, message, wParam, lParam);
  }
  return ControlWindowProc(window_, message, wParam, lParam);
}

std::u16string RPRecordpaneCtrl::ModifyKeepingSyntaxState(std::u16string_view modify) {
  if (instance_ == nullptr) {
    return u"No object.";
  }
  const bool wasModified = instance_->state.Has(State::SyntaxModified);
  std::u16string error = ModifyRequest(*instance_, modify);
  instance_->state.Set(State::SyntaxModified, wasModified);
  return error;
}

void RPRecordpaneCtrl::SetCurrentChild(std::int32_t id, platform::Hwnd child) {
  DestroyChild();
  currentChildId_ = id;
  currentChild_ = child;
}

int RPRecordpaneCtrl::DestroyChild() {
  const platform::Hwnd child = std::exchange(currentChild_, platform::Hwnd());
  currentChildId_ = 0;
  return child ? (platform::DestroyWindow(child) ? 1 : 0) : 0;
}

std::int32_t RPRecordpaneCtrl::DestroyChildIf(std::int32_t id) {
  if (id != 0 && id == currentChildId_) {
    return DestroyChild();
  }
  return id;
}

bool RPRecordpaneCtrl::ChildStyle() const {
  return instance_ != nullptr &&
         (instance_->style.Has(InstanceStyle::DropDownChild) || instance_->style.Has(InstanceStyle::NestedChild));
}

RPRecordpaneCtrl* rpCtrlFromWindow(platform::Hwnd window) {
  RPInstance* instance = rpWindowInstance(window);
  return instance != nullptr ? instance->control.get() : nullptr;
}

std::int32_t RPRecordpaneCtrl::CrosstabDialog() {
  return rpOutputHooks().crosstabDialog != nullptr ? rpOutputHooks().crosstabDialog(instance_) : 0;
}

void RPRecordpane::RestartObjectTimer() {
  if (!instance_.window) return;
  platform::KillTimer(instance_.window, kObjectTimerId);
  StartObjectTimer(instance_.window, instance_);
}

}  // namespace rp

void std::default_delete<rp::RPRecordpaneCtrl>::operator()(rp::RPRecordpaneCtrl* control) const noexcept {
  delete control;
}
