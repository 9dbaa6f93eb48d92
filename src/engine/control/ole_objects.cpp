/*
 * Makes, fills, opens and deactivates the server objects behind OLE objects. A paint goes through
 * rpOlePrepareObject, which works out the rows the object needs, makes and loads a container when
 * there is none, and hands the rows to the transfer code. Containers are kept in the object's
 * part, while a process-wide table keyed by the object record's address tells which records still
 * have one. The in-place calls start from the instance's activation record and look its active
 * object up in that table before touching it. Notifications run the other way, from the
 * container's callback through rpOleControlNotify to the site code.
 */
#include "engine/control/ole_objects.h"

#include <unistd.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/control/control_sites.h"
#include "engine/control/ole_row_transfer.h"
#include "engine/core/flag_word.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/core/scoped_cursor.h"
#include "engine/data/data_buffer.h"
#include "engine/data/nested_report.h"
#include "engine/data/table_record.h"
#include "engine/expr/ordered_rows.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/ole_gob.h"
#include "platform/embed/container.h"
#include "platform/window/message_queue.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"
#include "recordpane/messages.h"
#include "runtime/files/text_encoding.h"
#include "runtime/storage/storage.h"
#include "runtime/storage/storage_files.h"

namespace rp {

namespace {

using platform::embed::RPContainer;

bool HasTargets(const RPOlePart& part) {
  return part.target != nullptr && !part.target->children.empty();
}

void StoreRect(RPOleServerEntry& entry, const platform::Rect& rect) {
  entry.rect[0] = rect.left;
  entry.rect[1] = rect.top;
  entry.rect[2] = rect.right;
  entry.rect[3] = rect.bottom;
}

// A nested child shows all its rows again for every parent row, unless a composite report at the top holds it.
bool ResendsAllRows(const RPInstance& instance) {
  // A composite parent counts as the exception only when it has no parent of its own; a child
  // inside a composite that is itself nested resends its rows.
  const RPInstance* parent = rpNestedParent(instance);
  return parent != nullptr &&
         (parent->presentationStyle != PresentationStyle::Composite || rpNestedParent(*parent) != nullptr);
}

// Names of the creation record: at most 127 characters.
std::u16string Cut(std::u16string_view text) {
  return std::u16string(text.substr(0, kOleNameLength));
}

// The server objects made and not yet released, by the context they were given: the object's record.
struct RPOleSite {
  RPInstance* instance = nullptr;
  // Tells apart two registrations made one after the other for the same record.
  std::uint64_t serial = 0;
};
// Never destroyed: containers of instances torn down at exit still take themselves out.
std::unordered_map<const void*, RPOleSite>& Sites() {
  static auto* sites = new std::unordered_map<const void*, RPOleSite>();
  return *sites;
}

// Keeps a server object's context known for as long as its container holds the notification callback.
class RPSiteRegistration {
 public:
  // A second container for the same record takes over the table entry, with a higher serial.
  RPSiteRegistration(RPInstance& instance, const void* context) : context_(context) {
    static std::uint64_t serials = 0;
    serial_ = ++serials;
    Sites().insert_or_assign(context, RPOleSite{&instance, serial_});
  }
  ~RPSiteRegistration() {
    // The serial is compared so that an older registration cannot remove a newer one. If a record
    // was registered as 1 and then as 2, the end of 1 finds serial 2 in the table and leaves it
    // there.
    if (auto found = Sites().find(context_); found != Sites().end() && found->second.serial == serial_) {
      Sites().erase(found);
    }
  }
  RPSiteRegistration(const RPSiteRegistration&) = delete;
  RPSiteRegistration& operator=(const RPSiteRegistration&) = delete;

 private:
  const void* context_;
  std::uint64_t serial_ = 0;
};

// The object active in place and its container, when the activation record names a live one.
RPObjectRecord* ActiveObject(RPInstance& instance) {
  // The stored pointer is only a lookup key until rpOleSiteOf has found it, because the object may
  // be gone by now. An object that belongs to another instance is refused too.
  if (instance.oleActivation == nullptr || instance.oleActivation->activeObject == nullptr) return nullptr;
  RPInstance* owner = nullptr;
  RPObjectRecord* record = nullptr;
  if (!rpOleSiteOf(instance.oleActivation->activeObject, owner, record) || owner != &instance) return nullptr;
  return record;
}

// Answers a shared reference, so a caller that keeps it can call into the container even if the
// object drops its servers during the call. Only the first server entry is looked at.
std::shared_ptr<RPContainer> ContainerOf(RPObjectRecord& record) {
  auto& part = record.KindPart<RPOlePart>();
  return part.servers.empty() ? nullptr : part.servers.front().container;
}

// The rectangle of the latest paint, in control-window coordinates; an empty one before the first
// server entry exists.
platform::Rect EntryRect(const RPOlePart& part) {
  if (part.servers.empty()) return {};
  const std::int32_t* r = part.servers.front().rect;
  return {r[0], r[1], r[2], r[3]};
}

void SetRect(::RPOleNotification& message, const platform::Rect& rect) {
  message.data.rect[0] = rect.left;
  message.data.rect[1] = rect.top;
  message.data.rect[2] = rect.right;
  message.data.rect[3] = rect.bottom;
}

}  // namespace

// Range 0 stands for all rows, and such an object keeps its server between paints. Without target
// expressions no rows are sent, so there is nothing to release either.
bool rpOleReleasesAfterPaint(const RPObjectRecord& record) {
  if (record.kind != ObjectKind::Ole || !record.part) return false;
  const auto& part = static_cast<const RPOlePart&>(*record.part);
  return part.range != 0 && HasTargets(part);
}

// The steps depend on their order: choose the rows, reuse or release the present server, store the
// rectangle, make the container, then send. The rectangle is stored even when null is answered,
// once a server entry has been made, because hit tests and opening read it from there.
std::shared_ptr<RPContainer> rpOlePrepareObject(RPInstance& instance, RPObjectRecord& record, std::int32_t row,
                                                const platform::Rect& rect) {
  if (record.kind != ObjectKind::Ole || !record.part) return nullptr;
  auto& part = record.KindPart<RPOlePart>();
  ScopedValue<std::int32_t> current(instance.evaluationRow);
  const RPDataBuffer* primary = instance.table != nullptr ? instance.table->primary.get() : nullptr;
  const std::int32_t count = primary != nullptr ? primary->RowCount() : 0;
  const bool targets = HasTargets(part);
  // Looked up afresh on each call, since both a release and a transfer can change the server list.
  const auto server = [&]() -> RPOleServerEntry* {
    return !part.servers.empty() && part.servers.front().container != nullptr ? &part.servers.front() : nullptr;
  };

  // First row and number of rows, not first and last. A count of 0 means that there is nothing to
  // send.
  std::pair<std::int32_t, std::int32_t> range{0, 0};
  if (!targets || (part.range == 0 && !ResendsAllRows(instance))) {
    // All rows are sent again only when something changed them.
    if (!part.state.Has(OleState::RefreshRows)) {
      // The usual repaint: the server already holds its rows or document, so only its place is
      // updated.
      if (RPOleServerEntry* entry = server()) {
        StoreRect(*entry, rect);
        return entry->container;
      }
      // Without a server and without a refresh request, an object with targets shows nothing; its
      // container is made on a later paint that finds the flag set.
      if (targets) return nullptr;
    }
    range = {0, count};
  } else if (part.range == -2) {
    // The range of the painted row alone: row 7 of 10 gives {7, 1}. A row outside the buffer
    // leaves {0, 0}, which the code below treats as no rows.
    if (row >= 0 && row < count) range = {row, 1};
  } else {
    range = rpObjectRangeRows(instance, part.range, count);
  }
  // Cleared ahead of the transfer, so a refresh asked for by a host event while rows are being
  // sent stays set for the next paint.
  part.state.Clear(OleState::RefreshRows);

  bool answer = true;
  if (range.second <= 0 || !targets) {
    if (RPOleServerEntry* entry = server()) {
      // Without targets the document does not depend on the rows, so a refresh keeps the existing
      // server.
      if (!targets) {
        StoreRect(*entry, rect);
        return entry->container;
      }
      // No rows to show: the rows shown before go with the server object.
      rpOleGobReleaseOrMark(part, true);
      answer = false;
    }
  }
  // The entry is made before its container, so that the rectangle has a place even when no
  // document is stored.
  if (part.servers.empty()) part.servers.emplace_back();
  RPOleServerEntry& entry = part.servers.front();
  StoreRect(entry, rect);
  if (!answer || part.storedData.empty()) return nullptr;
  if (entry.container == nullptr) {
    entry.container = rpOleCreateServerObject(instance, record);
    entry.container->Load(part.storedData);
  }
  instance.state2.Set(State2::HasOleObjects);
  if (targets && range.second > 0) {
    // The range is spelled out as row numbers: {20, 3} becomes 20, 21, 22.
    std::vector<std::int32_t> rows(static_cast<std::size_t>(range.second));
    for (std::int32_t i = 0; i < range.second; ++i) rows[static_cast<std::size_t>(i)] = range.first + i;
    // The container is held here: a host event of the transfer may release the object's servers.
    const std::shared_ptr<RPContainer> held = entry.container;
    rpOleSendRows(instance, part, *held, std::move(rows));
    // The server is looked up again instead of using `entry`, a reference into a list that the
    // transfer may have emptied. Null tells the painter that the object has nothing left to draw.
    return server() != nullptr ? server()->container : nullptr;
  }
  return entry.container;
}

}  // namespace rp

namespace rp {

::RPOleActivationRecord& rpOleActivation(RPInstance& instance) {
  if (instance.oleActivation == nullptr) instance.oleActivation = std::make_shared<::RPOleActivationRecord>();
  return *instance.oleActivation;
}

// The new container is only handed back, not stored in the object; the caller decides whether it
// becomes the object's server. Each call makes another one and registers it under the record's
// address.
std::shared_ptr<RPContainer> rpOleCreateServerObject(RPInstance& instance, RPObjectRecord& record) {
  auto& part = record.KindPart<RPOlePart>();
  rpOleActivation(instance);
  auto container = std::make_shared<RPContainer>(Cut(part.clientName));
  // The object's settings go to the server object it is made for.
  container->SetDisplayType(part.displayType);
  container->SetContentsAllowed(part.contentsAllowed);
  container->SetLinkUpdate(part.linkUpdateOptions);
  container->SetSite(rpMakeOleSite(instance, record));
  // The lambda below holds the registration, so the table entry lasts as long as the callback does
  // and no separate cleanup is needed.
  auto registration = std::make_shared<RPSiteRegistration>(instance, &record);
  RPInstance* owner = &instance;
  RPObjectRecord* object = &record;
  // The callback lives in the container, which lives in the object: while it can be called, both are alive.
  container->SetNotify([owner, object, registration](std::uint32_t code, platform::embed::NotifyData& data) {
    ::RPOleNotification message{};
    // The container and the site code use different message types. The value and the rectangle are
    // copied in here and copied back after the call, so that an answer placed in them reaches the
    // container.
    message.code = code;
    message.data.window = static_cast<RPHwnd>(data.value);
    SetRect(message, data.rect);
    const std::int32_t answer = rpOleControlNotify(*owner, *object, message);
    data.value = static_cast<std::int64_t>(message.data.window);
    data.rect = {message.data.rect[0], message.data.rect[1], message.data.rect[2], message.data.rect[3]};
    return answer;
  });
  instance.state2.Set(State2::HasOleObjects);
  return container;
}

// The context is not dereferenced before the table knows it, so a stale pointer may be passed in.
// On false the two output arguments keep their old values.
bool rpOleSiteOf(const void* context, RPInstance*& instance, RPObjectRecord*& record) {
  const auto found = Sites().find(context);
  if (found == Sites().end() || !IsLiveInstance(found->second.instance)) return false;
  instance = found->second.instance;
  // Registrations use the address of the object record as the context, which is what makes this
  // cast valid.
  record = static_cast<RPObjectRecord*>(const_cast<void*>(context));
  return true;
}

bool rpOleOpenObject(RPInstance& instance, RPObjectRecord& record) {
  if (record.kind != ObjectKind::Ole || !record.part) return false;
  const std::shared_ptr<RPContainer> container = ContainerOf(record);
  if (container == nullptr) return false;
  const RPCursor wait;
  // Copied before the host event and the server call, after which the instance is no longer asked
  // for its window.
  const platform::Hwnd window = instance.window;
  NotifyHost(instance, HostEvent::OleOpening);
  const platform::Hwnd parent = platform::GetParent(window);
  // The server is opened in the control's parent, so the rectangle is converted to the parent's
  // coordinates first.
  const platform::Rect rect = platform::MapWindowRect(window, parent, EntryRect(record.KindPart<RPOlePart>()));
  if (!container->Open(parent.ToParam(), rect)) return false;
  // The window may have been destroyed while the server was opening.
  if (platform::IsWindow(window)) {
    platform::InvalidateRect(window, nullptr, true);
    platform::UpdateWindow(window);
  }
  return true;
}

platform::Hwnd rpOleFrameWindow(RPInstance& instance, platform::Hwnd control) {
  const platform::Hwnd parent = platform::GetParent(control);
  // A control without a parent gets the null parent back even when the top-level flag is set.
  if (instance.oleActivation != nullptr && instance.oleActivation->topLevel != 0 && parent) {
    return platform::GetAncestor(control, platform::GA_ROOT);
  }
  return parent;
}

bool rpOleDeactivate(RPInstance& instance, bool noRepost, platform::Hwnd closeWindow) {
  // False here means that nothing was active, while the true below covers an active object whose
  // container is already gone.
  if (instance.oleActivation == nullptr || instance.oleActivation->activeObject == nullptr) return false;
  RPObjectRecord* record = ActiveObject(instance);
  const std::shared_ptr<RPContainer> container = record != nullptr ? ContainerOf(*record) : nullptr;
  if (container == nullptr) return true;
  const std::int32_t answer = container->Deactivate();
  // The outcome is in the upper 16 bits, read as a signed number: 0x00010000 gives 1, and the
  // lower half is ignored.
  const auto high = static_cast<std::int16_t>(static_cast<std::uint32_t>(answer) >> 16);
  const platform::Hwnd window = instance.window;
  if (high == platform::embed::kServerBusy) {
    // Tried again once from the message loop.
    if (!noRepost) platform::PostMessage(window, RPM_OLEDEACTIVATE, window.ToParam(), closeWindow.ToParam());
    return false;
  }
  if (high == 0) {
    // The focus goes to the frame first, while the activation record still names its object and
    // its top-level flag can choose the frame.
    platform::SetFocus(rpOleFrameWindow(instance, window));
    if (instance.oleActivation != nullptr) instance.oleActivation->activeObject = nullptr;
    // The server may have released the object meanwhile.
    RPInstance* owner = nullptr;
    RPObjectRecord* still = nullptr;
    // `record` serves only as a lookup key here; the object is touched through `still`, and only
    // if it is registered for this same instance.
    if (rpOleSiteOf(record, owner, still) && owner == &instance) {
      still->KindPart<RPOlePart>().state.Clear(OleState::RefreshRows);
    }
    instance.state2.Clear(State2::OleActiveInPlace);
  }
  return true;
}

bool rpOleHasActiveObject(RPInstance& instance) {
  // The flag alone is not enough, as it can outlast the object's server; the table lookup confirms
  // that the object is still there.
  return instance.state2.Has(State2::OleActiveInPlace) && ActiveObject(instance) != nullptr;
}

bool rpOleIsOutsideActive(RPInstance& instance, int x, int y) {
  RPObjectRecord* record = ActiveObject(instance);
  // With no active object the answer is false, so a click is not taken as one outside it.
  return record != nullptr && !EntryRect(record->KindPart<RPOlePart>()).Contains({x, y});
}

void rpOleActivateInPlace(RPInstance& instance, bool active) {
  RPObjectRecord* record = ActiveObject(instance);
  if (record == nullptr) return;
  if (const std::shared_ptr<RPContainer> container = ContainerOf(*record)) container->Activate(active);
}

void rpOleResizeInPlace(RPInstance& instance) {
  RPObjectRecord* record = ActiveObject(instance);
  if (record == nullptr) return;
  if (const std::shared_ptr<RPContainer> container = ContainerOf(*record)) {
    // ActiveObject has already shown that the activation record exists. The area passed is always
    // the parent's client area, also when the frame is top-level.
    container->Resize(instance.oleActivation->topLevel != 0,
                      platform::GetClientRect(platform::GetParent(instance.window)));
  }
}

// The border space that the object asks for, as four widths. Beside a frame that is the parent: 1 when the room
// between the control and the frame's client area is too small on any side. In a top-level frame: the host's
// window, when it placed one, is moved inside the widths, overlapping them by a pixel.
std::int32_t rpOleBorderSpace(RPInstance& instance, const platform::Rect& widths) {
  const platform::Hwnd window = instance.window;
  const platform::Hwnd frame = rpOleFrameWindow(instance, window);
  const platform::Rect client = platform::GetClientRect(frame);
  if (instance.oleActivation == nullptr || instance.oleActivation->topLevel == 0) {
    // Both rectangles are compared in frame coordinates. A control 10 pixels from the left edge
    // with a left width of 20 has 10 < 20 and gives 1.
    const platform::Rect placed = platform::MapWindowRect(window, frame, platform::GetClientRect(window));
    const bool tooSmall = placed.left - client.left < widths.left || placed.top - client.top < widths.top ||
                          client.right - placed.right < widths.right || client.bottom - placed.bottom < widths.bottom;
    return tooSmall ? 1 : 0;
  }
  if (instance.oleActivation->hostWindow != 0) {
    // For a client area of 800 by 600 and widths of 20, 30, 20 and 10, the window goes to 19, 29
    // with a size of 762 by 562, one pixel into each border.
    platform::SetWindowPos(
        platform::Hwnd::FromParam(static_cast<std::uintptr_t>(instance.oleActivation->hostWindow)), {},
        client.left + widths.left - 1, client.top + widths.top - 1, client.right - widths.left - widths.right + 2,
        client.bottom - widths.top - widths.bottom + 2, platform::SWP_NOZORDER | platform::SWP_NOACTIVATE);
  }
  return 0;
}

void rpOleOnActivate(RPInstance& instance, RPObjectRecord& record) {
  NotifyHost(instance, HostEvent::OleInPlaceStarted);
  // The host may destroy the instance in its handler, so nothing of it is read or written before
  // this check.
  if (!IsLiveInstance(&instance)) return;
  ::RPOleActivationRecord& activation = rpOleActivation(instance);
  activation.instance = &instance;
  activation.controlWindow = instance.window.ToParam();
  activation.activeObject = &record;
  const auto& part = record.KindPart<RPOlePart>();
  if (!part.servers.empty() && part.servers.front().container != nullptr) {
    // A plain address for the record to show; it does not keep the container alive.
    activation.serverObject = reinterpret_cast<std::uintptr_t>(part.servers.front().container.get());
  }
  instance.state2.Set(State2::OleActiveInPlace);
}

std::int32_t rpOleControlNotify(RPInstance& instance, RPObjectRecord& record, ::RPOleNotification& message) {
  if (record.kind != ObjectKind::Ole || !record.part) return 0;
  RPNotifyMeaning meaning;
  // The meaning gives both the site slot to call and the part of the data that carries its answer.
  // An unknown code is answered with 0 and leaves the message unchanged.
  if (!rpNotifyMeaning(RPSiteClass::Ole, message.code, meaning)) return 0;
  rpOleActivation(instance);
  platform::embed::RPSiteCall call;
  call.value = message.data.value;
  call.rect = {message.data.rect[0], message.data.rect[1], message.data.rect[2], message.data.rect[3]};
  const std::int32_t answer = rpOleSiteNotify(instance, record, meaning.slot, call);
  // Only the part that the meaning names is written back, so the other fields keep what the sender
  // put there.
  switch (meaning.answer) {
    case RPNotifyData::None:
      break;
    case RPNotifyData::Value:
      message.data.value = static_cast<std::int32_t>(call.value);
      break;
    case RPNotifyData::Window:
      message.data.window = static_cast<RPHwnd>(call.value);
      break;
    case RPNotifyData::Rect:
      SetRect(message, call.rect);
      break;
  }
  return answer;
}

std::shared_ptr<RPContainer> RPRecordpane::OleObjectName(RPObjectRecord* object) {
  if (object == nullptr || object->kind != ObjectKind::Ole || !object->part) return nullptr;
  // Makes a fresh server object on every call, even when the object already has one.
  return rpOleCreateServerObject(Instance(), *object);
}

std::shared_ptr<RPContainer> RPRecordpane::PositionOleObject(RPObjectRecord* object, std::int32_t row,
                                                             const platform::Rect& rect) {
  return object != nullptr ? rpOlePrepareObject(Instance(), *object, row, rect) : nullptr;
}

bool RPRecordpane::OleWindowRect(RPObjectRecord* object) {
  return object != nullptr && rpOleOpenObject(Instance(), *object);
}

bool RPRecordpane::OleControlCall(std::int64_t a, std::int64_t b) {
  RPObjectRecord* record = ActiveObject(Instance());
  const std::shared_ptr<RPContainer> container = record != nullptr ? ContainerOf(*record) : nullptr;
  // The container reports success as 0, which becomes true here; no active object gives false.
  return container != nullptr && container->ControlCall(a, b) == 0;
}

std::u16string RPRecordpane::NewTempStorageName() {
  platform::embed::PrepareContainers();
  std::shared_ptr<runtime::RPStorage> storage;
  if (!runtime::StgSucceeded(runtime::rpCreateCompoundFile(u"", storage)) || storage == nullptr) return {};
  // The file holds an empty compound document from now on, as any storage file made that way does.
  if (!runtime::StgSucceeded(storage->Commit())) {
    ::unlink(runtime::Utf16ToUtf8(storage->Name()).c_str());
    return {};
  }
  // The file stays on disk and the caller gets only its name. A failed commit removes the file
  // above, so that an empty answer leaves nothing behind.
  return storage->Name();
}

}  // namespace rp
