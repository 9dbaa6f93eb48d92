#include "engine/control/control_sites.h"

#include <unordered_map>
#include <utility>

#include "engine/control/ole_objects.h"
#include "engine/core/flag_word.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/data/blob_statements.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_value.h"
#include "engine/data/row_sharing.h"
#include "engine/data/table_record.h"
#include "engine/gobs/blob_items.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/ole_gob.h"
#include "platform/embed/container.h"
#include "platform/window/message_queue.h"
#include "platform/window/window_system.h"
#include "recordpane/messages.h"

namespace rp {

namespace {

using platform::Hwnd;
using platform::Rect;
using platform::embed::IROIControlSite;
using platform::embed::kSiteNoInterface;
using platform::embed::kSiteNotImplemented;
using platform::embed::kSiteOk;
using platform::embed::RPSiteCall;
using platform::embed::RPSiteSlot;

// What a slot does for a class.
enum class Act : std::uint8_t {
  No,                // trailing status 0, not implemented
  QueryInterface,    // the site for its own two identifiers
  AddRef,            // the count up by one
  Release,           // the count down by one; the site goes at 0
  Repaint,           // the control window invalidated, unless the class's busy test says no
  RepaintThenNo,     // repaint, then not implemented
  ControlEvent,      // RPM_CONTROLEVENT posted for the site's item, then repaint
  SetInkData,        // the ink of the call's row and column
  Succeed,           // 0, nothing else
  SucceedUntold,     // 0 without writing the trailing status
  Activate,          // the object becomes active in place
  UIActivate,        // host event 2343
  Deactivate,        // in-place editing ends
  BorderSpace,       // trailing status 1 when the widths do not fit
  StoreSiteRect,     // the site keeps the rectangle
  FrameClientRect,   // the frame window's client rectangle
  ForwardToOwnSlot,  // slot 38 of the same class, then trailing status 0
  ParentWindow,      // the control window's parent
  ControlWindow,     // the control window
  ControlWindowNo,   // the control window, answered as not implemented
  FrameWindow,       // the frame window
  TopLevelFlag,      // the activation record's top-level flag
  ObjectRect,        // the OLE object's rectangle
  ObjectRectOf45,    // slot 45
  ItemRect,          // where the table-blob item was last painted
  SiteRect,          // the rectangle the site keeps
  ClipRect,          // the client rectangle of the control window's parent
  AskEventValue,     // host event 2344, then its result
  TellEventValue,    // the value stored, then host event 2345
  NotSizeToDisplay,  // 1 when the object does not fill the display
  ReturnZero,        // out value 0
  Confirm,           // trailing status 1
  ReturnOne,         // out value 1
  DeletingDestructor,
};

struct SlotRow {
  Act ole, tableBlob, ink;
};

constexpr SlotRow Same(Act act) {
  return {act, act, act};
}
constexpr SlotRow kNo = Same(Act::No);
constexpr SlotRow kRepaint = Same(Act::Repaint);

// The 62 slots, by class: OLE object, table blob, ink picture.
constexpr SlotRow kSlots[platform::embed::kSiteSlotCount] = {
    Same(Act::QueryInterface),                                         // 0 QueryInterface
    Same(Act::AddRef),                                                 // 1 AddRef
    Same(Act::Release),                                                // 2 Release
    kRepaint,                                                          // 3 RequestRepaint3
    kNo,                                                               // 4
    kRepaint,                                                          // 5 RequestRepaint5
    kRepaint,                                                          // 6
    kRepaint,                                                          // 7
    kRepaint,                                                          // 8
    {Act::Repaint, Act::RepaintThenNo, Act::Repaint},                  // 9 RequestRepaint9
    {Act::Repaint, Act::ControlEvent, Act::Repaint},                   // 10 NotifyControl
    {Act::No, Act::No, Act::SetInkData},                               // 11 SetInkData
    kRepaint,                                                          // 12 RequestRepaint12
    {Act::Repaint, Act::Succeed, Act::Repaint},                        // 13 RequestRepaint13
    kNo,                                                               // 14
    kNo,                                                               // 15
    kNo,                                                               // 16
    kNo,                                                               // 17
    {Act::Activate, Act::No, Act::Succeed},                            // 18 OnActivate
    {Act::UIActivate, Act::No, Act::UIActivate},                       // 19 OnUIActivate
    {Act::Deactivate, Act::No, Act::Deactivate},                       // 20 OnDeactivate
    kNo,                                                               // 21
    kNo,                                                               // 22
    kNo,                                                               // 23
    kNo,                                                               // 24
    kNo,                                                               // 25
    kNo,                                                               // 26
    kNo,                                                               // 27
    kNo,                                                               // 28
    kNo,                                                               // 29
    kNo,                                                               // 30
    kNo,                                                               // 31
    {Act::BorderSpace, Act::No, Act::Succeed},                         // 32 SetBorderSpace
    kNo,                                                               // 33
    kNo,                                                               // 34
    kNo,                                                               // 35
    kNo,                                                               // 36
    {Act::No, Act::No, Act::StoreSiteRect},                            // 37 SetSiteRect
    {Act::FrameClientRect, Act::No, Act::SucceedUntold},               // 38 GetWindowContext
    {Act::ForwardToOwnSlot, Act::No, Act::ForwardToOwnSlot},           // 39 ForwardToOwnSlot
    {Act::ParentWindow, Act::ControlWindow, Act::ControlWindow},       // 40 GetParentWindow
    {Act::ControlWindowNo, Act::ControlWindow, Act::ControlWindowNo},  // 41 GetControlWindow
    {Act::FrameWindow, Act::No, Act::No},                              // 42 GetParentWindow2
    {Act::TopLevelFlag, Act::No, Act::No},                             // 43 GetActivationField
    kNo,                                                               // 44
    {Act::ObjectRect, Act::ItemRect, Act::SiteRect},                   // 45 GetObjectRect
    {Act::ObjectRectOf45, Act::ItemRect, Act::SiteRect},               // 46 GetSiteRect
    {Act::ClipRect, Act::No, Act::No},                                 // 47 GetClipRect
    kNo,                                                               // 48
    kNo,                                                               // 49
    {Act::AskEventValue, Act::No, Act::AskEventValue},                 // 50 GetEventValue
    {Act::TellEventValue, Act::No, Act::TellEventValue},               // 51 SetEventValue
    {Act::NotSizeToDisplay, Act::No, Act::No},                         // 52 IsNotSizeToDisplay
    {Act::NotSizeToDisplay, Act::No, Act::No},                         // 53 IsNotSizeToDisplay2
    kNo,                                                               // 54
    Same(Act::ReturnZero),                                             // 55 ReturnZero
    {Act::Confirm, Act::No, Act::Confirm},                             // 56 Confirm56
    {Act::Confirm, Act::No, Act::Confirm},                             // 57
    {Act::Confirm, Act::No, Act::Confirm},                             // 58
    {Act::Confirm, Act::No, Act::Confirm},                             // 59
    Same(Act::ReturnOne),                                              // 60 ReturnOne
    Same(Act::DeletingDestructor),                                     // 61 DeletingDestructor
};

Act ActOf(RPSiteClass siteClass, RPSiteSlot slot) {
  // A number past the last slot names no operation.
  if (static_cast<int>(slot) >= platform::embed::kSiteSlotCount) return Act::No;
  const SlotRow& row = kSlots[static_cast<int>(slot)];
  switch (siteClass) {
    case RPSiteClass::Ole:
      return row.ole;
    case RPSiteClass::TableBlob:
      return row.tableBlob;
    case RPSiteClass::Ink:
      return row.ink;
  }
  return Act::No;
}

class RPControlSite;

// The live sites by the serial that RPM_CONTROLEVENT carries. Never destroyed: containers torn down at exit still
// take their sites out.
std::unordered_map<std::uintptr_t, RPControlSite*>& LiveSites() {
  static auto* sites = new std::unordered_map<std::uintptr_t, RPControlSite*>();
  return *sites;
}

// What one call works on: a site's subject, or an OLE object's for a notification.
struct Subject {
  RPSiteClass siteClass = RPSiteClass::Ole;
  RPInstance* instance = nullptr;
  RPObjectRecord* record = nullptr;  // the OLE object
  std::int32_t column = 0;           // the table blob's column
  std::shared_ptr<RPBlobValue> item;
  Rect* siteRect = nullptr;  // the ink site's rectangle; where the table blob's item was last painted
  bool painting = false;     // the item or picture is being painted
  RPControlSite* site = nullptr;
};

class RPControlSite final : public IROIControlSite {
 public:
  RPControlSite(RPSiteClass siteClass, RPInstance& instance) : siteClass_(siteClass), instance_(&instance) {
    static std::uintptr_t serials = 0;
    serial_ = ++serials;
    LiveSites().emplace(serial_, this);
  }

  std::int32_t Call(RPSiteSlot slot, RPSiteCall& call) override;

  RPSiteClass Class() const { return siteClass_; }
  RPInstance* Instance() const { return instance_; }
  std::uintptr_t Serial() const { return serial_; }
  std::shared_ptr<RPBlobValue> Item() const { return item_.lock(); }
  std::int32_t Column() const { return column_; }
  void SetOle(RPObjectRecord& record) { record_ = &record; }
  void SetItem(std::int32_t column, const std::shared_ptr<RPBlobValue>& item) {
    column_ = column;
    item_ = item;
  }
  int& Painting() { return painting_; }
  void SetRect(const Rect& rect) { rect_ = rect; }

 private:
  ~RPControlSite() override { LiveSites().erase(serial_); }
  // The subject of a call; false when the Recordpane (or the OLE object) is gone.
  bool Resolve(Subject& subject);

  RPSiteClass siteClass_;
  RPInstance* instance_;
  RPObjectRecord* record_ = nullptr;
  std::int32_t column_ = 0;
  std::weak_ptr<RPBlobValue> item_;
  Rect rect_;
  int painting_ = 0;
  std::uintptr_t serial_ = 0;
};

bool RPControlSite::Resolve(Subject& subject) {
  if (!IsLiveInstance(instance_)) return false;
  subject.siteClass = siteClass_;
  subject.instance = instance_;
  subject.site = this;
  subject.painting = painting_ > 0;
  switch (siteClass_) {
    case RPSiteClass::Ole: {
      RPInstance* owner = nullptr;
      RPObjectRecord* record = nullptr;
      if (record_ == nullptr || !rpOleSiteOf(record_, owner, record) || owner != instance_) return false;
      subject.record = record;
      return true;
    }
    case RPSiteClass::TableBlob:
      subject.column = column_;
      subject.item = item_.lock();
      subject.siteRect = &rect_;
      return true;
    case RPSiteClass::Ink:
      subject.siteRect = &rect_;
      return true;
  }
  return false;
}

bool RepaintAllowed(const Subject& subject) {
  const Hwnd window = subject.instance->window;
  switch (subject.siteClass) {
    case RPSiteClass::Ole:
      return platform::IsWindowVisible(window) && !subject.record->KindPart<RPOlePart>().state.Has(OleState::Painting);
    case RPSiteClass::TableBlob:
      return platform::IsWindow(window) && !subject.painting;
    case RPSiteClass::Ink:
      return platform::IsWindowVisible(window) && !subject.painting;
  }
  return false;
}

Rect EntryRect(const RPObjectRecord& record) {
  const auto& part = static_cast<const RPOlePart&>(*record.part);
  if (part.servers.empty()) return {};
  const std::int32_t* r = part.servers.front().rect;
  return {r[0], r[1], r[2], r[3]};
}

// An object that fills the display while it is edited in place is placed in the parent's coordinates.
bool PlacedInParent(const Subject& subject) {
  return subject.record->flags.Has(ObjectFlag::SizeToDisplay) && subject.instance->state2.Has(State2::OleActiveInPlace);
}

void SetValue(RPSiteCall& call, Hwnd window) {
  call.value = static_cast<std::int64_t>(window.ToParam());
}

std::int32_t Run(Act act, Subject& subject, RPSiteSlot slot, RPSiteCall& call);

std::int32_t RunSlot(Subject& subject, RPSiteSlot slot, RPSiteCall& call) {
  const Act act = ActOf(subject.siteClass, slot);
  // Every slot but the reference counting and the destructor writes its trailing status first.
  const bool counts = slot == RPSiteSlot::QueryInterface || slot == RPSiteSlot::AddRef || slot == RPSiteSlot::Release ||
                      slot == RPSiteSlot::DeletingDestructor;
  if (!counts && act != Act::SucceedUntold) call.status = 0;
  return Run(act, subject, slot, call);
}

std::int32_t Run(Act act, Subject& subject, RPSiteSlot slot, RPSiteCall& call) {
  RPInstance& instance = *subject.instance;
  const Hwnd window = instance.window;
  switch (act) {
    case Act::No:
      return kSiteNotImplemented;
    case Act::QueryInterface:
    case Act::AddRef:
    case Act::Release:
    case Act::DeletingDestructor:
      return kSiteNotImplemented;  // answered by the site itself
    case Act::Repaint:
    case Act::RepaintThenNo:
      if (RepaintAllowed(subject)) platform::InvalidateRect(window, nullptr, true);
      return act == Act::Repaint ? kSiteOk : kSiteNotImplemented;
    case Act::ControlEvent:
      // Posted: fetching the document replaces the item, and with it the container that is calling.
      if (subject.site != nullptr && window) {
        platform::PostMessage(window, RPM_CONTROLEVENT, 0, subject.site->Serial());
      }
      return Run(Act::Repaint, subject, slot, call);
    case Act::SetInkData:
      if (call.ink != nullptr && instance.presentation != nullptr) {
        instance.presentation->InkPicSetData(call.ink->row, call.ink->column, call.ink->data);
      }
      return kSiteOk;
    case Act::Succeed:
    case Act::SucceedUntold:
      return kSiteOk;
    case Act::Activate:
      rpOleOnActivate(instance, *subject.record);
      return kSiteOk;
    case Act::UIActivate:
      NotifyHost(instance, HostEvent::OleInPlaceEnded);
      return kSiteOk;
    case Act::Deactivate:
      rpOleDeactivate(instance, false, {});
      return kSiteOk;
    case Act::BorderSpace:
      call.status = rpOleBorderSpace(instance, call.rect);
      return kSiteOk;
    case Act::StoreSiteRect:
      *subject.siteRect = call.rect;
      return kSiteOk;
    case Act::FrameClientRect:
      call.rect = platform::GetClientRect(rpOleFrameWindow(instance, window));
      return kSiteOk;
    case Act::ForwardToOwnSlot:
      RunSlot(subject, RPSiteSlot::GetWindowContext, call);
      call.status = 0;
      return kSiteOk;
    case Act::ParentWindow:
      SetValue(call, platform::GetParent(window));
      return kSiteOk;
    case Act::ControlWindow:
    case Act::ControlWindowNo:
      SetValue(call, window);
      return act == Act::ControlWindow ? kSiteOk : kSiteNotImplemented;
    case Act::FrameWindow:
      SetValue(call, rpOleFrameWindow(instance, window));
      return kSiteOk;
    case Act::TopLevelFlag:
      call.value = rpOleActivation(instance).topLevel;
      return kSiteOk;
    case Act::ObjectRect: {
      const Rect rect = EntryRect(*subject.record);
      call.rect = PlacedInParent(subject) ? platform::MapWindowRect(window, platform::GetParent(window), rect) : rect;
      return kSiteOk;
    }
    case Act::ObjectRectOf45:
      RunSlot(subject, RPSiteSlot::GetObjectRect, call);
      return kSiteOk;
    case Act::ItemRect:
      // Where the item was last painted; an empty rectangle before that.
      call.rect = subject.item != nullptr ? *subject.siteRect : Rect{};
      return kSiteOk;
    case Act::SiteRect:
      call.rect = *subject.siteRect;
      return kSiteOk;
    case Act::ClipRect: {
      const Rect client = platform::GetClientRect(platform::GetParent(window));
      call.rect = PlacedInParent(subject) ? client.Inflate(-1, -1) : client;
      return kSiteOk;
    }
    case Act::AskEventValue:
      rpOleActivation(instance);
      NotifyHost(instance, HostEvent::OleAskResult);
      if (IsLiveInstance(&instance) && instance.oleActivation != nullptr) {
        call.value = instance.oleActivation->eventResult;
      }
      return kSiteOk;
    case Act::TellEventValue:
      rpOleActivation(instance).eventArgument = static_cast<std::int32_t>(call.value);
      NotifyHost(instance, HostEvent::OleTellArgument);
      return kSiteOk;
    case Act::NotSizeToDisplay:
      call.value = subject.record->flags.Has(ObjectFlag::SizeToDisplay) ? 0 : 1;
      return kSiteOk;
    case Act::ReturnZero:
      call.value = 0;
      return kSiteOk;
    case Act::Confirm:
      call.status = 1;
      return kSiteOk;
    case Act::ReturnOne:
      call.value = 1;
      return kSiteOk;
  }
  return kSiteNotImplemented;
}

std::int32_t RPControlSite::Call(RPSiteSlot slot, RPSiteCall& call) {
  switch (slot) {
    case RPSiteSlot::QueryInterface:
      if (call.interfaceId != nullptr && (*call.interfaceId == platform::embed::kControlSiteInterface ||
                                          *call.interfaceId == platform::embed::kUnknownInterface)) {
        if (call.interface != nullptr) *call.interface = this;
        AddRef();
        return kSiteOk;
      }
      if (call.interface != nullptr) *call.interface = nullptr;
      return kSiteNoInterface;
    case RPSiteSlot::AddRef:
      return static_cast<std::int32_t>(references_.fetch_add(1) + 1);
    case RPSiteSlot::Release: {
      const std::uint32_t count = references_.fetch_sub(1) - 1;
      if (count != 0) return static_cast<std::int32_t>(count);
      RPSiteCall destroy;
      destroy.value = 1;
      return Call(RPSiteSlot::DeletingDestructor, destroy);
    }
    case RPSiteSlot::DeletingDestructor:
      if ((call.value & 1) != 0) delete this;
      return kSiteOk;
    default:
      break;
  }
  Subject subject;
  if (!Resolve(subject)) {
    // The Recordpane or the object it spoke for is gone: nothing is done for the container any more.
    call.status = 0;
    return kSiteNotImplemented;
  }
  return RunSlot(subject, slot, call);
}

RPControlSite* SiteOf(IROIControlSite* site) {
  return dynamic_cast<RPControlSite*>(site);
}

}  // namespace

IROIControlSite* rpMakeOleSite(RPInstance& instance, RPObjectRecord& record) {
  auto* site = new RPControlSite(RPSiteClass::Ole, instance);
  site->SetOle(record);
  return site;
}

IROIControlSite* rpMakeTableBlobSite(RPInstance& instance, std::int32_t column,
                                     const std::shared_ptr<RPBlobValue>& item) {
  auto* site = new RPControlSite(RPSiteClass::TableBlob, instance);
  site->SetItem(column, item);
  return site;
}

IROIControlSite* rpMakeInkSite(RPInstance& instance) {
  return new RPControlSite(RPSiteClass::Ink, instance);
}

bool rpSiteClassOf(IROIControlSite* site, RPSiteClass& siteClass) {
  const RPControlSite* ours = SiteOf(site);
  if (ours == nullptr) return false;
  siteClass = ours->Class();
  return true;
}

RPSitePainting::RPSitePainting(IROIControlSite* site, const Rect* rect) : site_(SiteOf(site)) {
  if (!site_) return;
  auto* painted = static_cast<RPControlSite*>(site_.get());
  ++painted->Painting();
  if (rect != nullptr && painted->Class() == RPSiteClass::TableBlob) painted->SetRect(*rect);
}

RPSitePainting::~RPSitePainting() {
  if (site_) --static_cast<RPControlSite*>(site_.get())->Painting();
}

std::int32_t rpOleSiteNotify(RPInstance& instance, RPObjectRecord& record, RPSiteSlot slot, RPSiteCall& call) {
  if (record.kind != ObjectKind::Ole || !record.part) return 0;
  Subject subject;
  subject.instance = &instance;
  subject.record = &record;
  RunSlot(subject, slot, call);
  const Act act = ActOf(RPSiteClass::Ole, slot);
  return act == Act::Confirm || act == Act::BorderSpace ? call.status : 0;
}

namespace {

// The notification codes of containers, by the slot of the same meaning for an OLE object's and a table blob's
// (slot 4 where a code means nothing to the class).
struct NotifyRow {
  std::uint32_t code;
  RPSiteSlot ole, tableBlob;
  RPNotifyData answer;
};
constexpr RPSiteSlot kNothing = RPSiteSlot::NotImplemented4;
constexpr NotifyRow kNotifications[] = {
    {0, RPSiteSlot::RequestRepaint3, RPSiteSlot::RequestRepaint3, RPNotifyData::None},
    {2, RPSiteSlot::RequestRepaint3, RPSiteSlot::RequestRepaint3, RPNotifyData::None},
    {3, RPSiteSlot::RequestRepaint3, RPSiteSlot::RequestRepaint3, RPNotifyData::None},
    {4, RPSiteSlot::RequestRepaint3, RPSiteSlot::RequestRepaint3, RPNotifyData::None},
    {6, RPSiteSlot::RequestRepaint3, RPSiteSlot::RequestRepaint3, RPNotifyData::None},
    {7, RPSiteSlot::RequestRepaint3, RPSiteSlot::RequestRepaint3, RPNotifyData::None},
    {8, RPSiteSlot::RequestRepaint3, RPSiteSlot::RequestRepaint3, RPNotifyData::None},
    {9, RPSiteSlot::RequestRepaint3, RPSiteSlot::RequestRepaint3, RPNotifyData::None},
    {10, RPSiteSlot::RequestRepaint3, RPSiteSlot::NotifyControl, RPNotifyData::None},
    {18, RPSiteSlot::OnActivate, kNothing, RPNotifyData::None},
    {19, RPSiteSlot::OnUIActivate, kNothing, RPNotifyData::None},
    {49, RPSiteSlot::GetParentWindow, RPSiteSlot::GetControlWindow, RPNotifyData::Window},
    {50, RPSiteSlot::GetControlWindow, RPSiteSlot::GetControlWindow, RPNotifyData::Window},
    {51, RPSiteSlot::GetParentWindow2, kNothing, RPNotifyData::Window},
    {52, RPSiteSlot::GetObjectRect, RPSiteSlot::GetObjectRect, RPNotifyData::Rect},
    {53, RPSiteSlot::GetObjectRect, RPSiteSlot::GetObjectRect, RPNotifyData::Rect},
    {54, RPSiteSlot::GetClipRect, kNothing, RPNotifyData::Rect},
    {55, RPSiteSlot::GetActivationField, kNothing, RPNotifyData::Value},
    {57, RPSiteSlot::GetWindowContext, kNothing, RPNotifyData::Rect},
    {58, RPSiteSlot::GetWindowContext, kNothing, RPNotifyData::Rect},
    {60, RPSiteSlot::Confirm56, kNothing, RPNotifyData::None},
    {61, RPSiteSlot::Confirm56, kNothing, RPNotifyData::None},
    {62, RPSiteSlot::Confirm56, kNothing, RPNotifyData::None},
    {63, RPSiteSlot::Confirm56, kNothing, RPNotifyData::None},
    {71, RPSiteSlot::SetBorderSpace, kNothing, RPNotifyData::None},
    {73, RPSiteSlot::GetEventValue, kNothing, RPNotifyData::Value},
    {74, RPSiteSlot::SetEventValue, kNothing, RPNotifyData::None},
    {81, RPSiteSlot::OnDeactivate, kNothing, RPNotifyData::None},
    {82, RPSiteSlot::IsNotSizeToDisplay, kNothing, RPNotifyData::Value},
    {84, RPSiteSlot::IsNotSizeToDisplay, kNothing, RPNotifyData::Value},
    {87, RPSiteSlot::ReturnOne, RPSiteSlot::ReturnOne, RPNotifyData::Value},
};

}  // namespace

bool rpNotifyMeaning(RPSiteClass siteClass, std::uint32_t code, RPNotifyMeaning& meaning) {
  if (siteClass == RPSiteClass::Ink) return false;
  for (const NotifyRow& row : kNotifications) {
    if (row.code != code) continue;
    meaning.slot = siteClass == RPSiteClass::Ole ? row.ole : row.tableBlob;
    meaning.answer = row.answer;
    return meaning.slot != kNothing;
  }
  return false;
}

void rpTableBlobNotify(IROIControlSite* site, std::uint32_t code, platform::embed::NotifyData& data) {
  RPNotifyMeaning meaning;
  if (site == nullptr || !rpNotifyMeaning(RPSiteClass::TableBlob, code, meaning)) return;
  RPSiteCall call;
  call.value = data.value;
  call.rect = data.rect;
  site->Call(meaning.slot, call);
  if (meaning.answer == RPNotifyData::Rect) {
    data.rect = call.rect;
  } else if (meaning.answer != RPNotifyData::None) {
    data.value = call.value;
  }
}

void rpOnControlEvent(RPInstance& instance, std::uintptr_t event) {
  const auto found = LiveSites().find(event);
  if (found == LiveSites().end()) return;
  RPControlSite* site = found->second;
  if (site->Class() != RPSiteClass::TableBlob || site->Instance() != &instance) return;
  // Held: the item that is replaced takes its container, and the container its site.
  const platform::embed::RPSiteRef held(site);
  const std::shared_ptr<RPBlobValue> item = site->Item();
  if (item == nullptr || item->container == nullptr || instance.table == nullptr) return;
  // The row that holds the item now: rows may have moved meanwhile, or been filtered out.
  RPDataBuffer* buffer = rpBufferByNumber(*instance.table, static_cast<int>(item->buffer));
  const std::int32_t row = item->rowIndex;
  RPItemValue value;
  if (buffer == nullptr || row < 0 || row >= buffer->RowCount() ||
      buffer->GetItem(row, site->Column(), value) != ItemAccess::Done) {
    return;
  }
  const auto* current = std::get_if<std::shared_ptr<RPBlobValue>>(&value);
  if (current == nullptr || *current != item) return;
  auto changed = std::make_shared<RPBlobValue>(*item);
  // A document that its file cannot take stays in memory, still marked for the update: the edit is never lost.
  const bool kept = changed->SetDocument(
      item->container->Save(), rpBlobKeeping(instance.table->columns[static_cast<std::size_t>(site->Column())]));
  changed->modified = true;
  changed->container.reset();
  if (rpStoreChangedDocument(*buffer, row, site->Column(), std::move(changed)) != ItemAccess::Done) return;
  // The controls that share the rows show the row anew.
  if (buffer->Id() == BufferId::Primary) rpRowChanged(*instance.table, &instance, row, site->Column());
  if (instance.window) platform::InvalidateRect(instance.window, nullptr, true);
  if (!kept) rpReportDocumentKeptInMemory(instance);
}

}  // namespace rp
