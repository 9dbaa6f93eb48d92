#pragma once
// The control site: what a container asks of its surroundings while it holds a document of a Recordpane (an OLE
// object, a table-blob cell or an ink picture): windows, rectangles, activation state, and where it reports
// changes. A site is reference counted; the container holds one reference for as long as it lives.

#include <atomic>
#include <cstdint>
#include <span>
#include <utility>

#include "platform/draw/geometry.h"

namespace rp::platform::embed {

// An interface identifier: 16 bytes, compared as a whole.
struct RPInterfaceId {
  std::uint32_t data1 = 0;
  std::uint16_t data2 = 0, data3 = 0;
  std::uint8_t data4[8] = {};
  friend bool operator==(const RPInterfaceId&, const RPInterfaceId&) = default;
};

// {00000000-0000-0000-C000-000000000046}
inline constexpr RPInterfaceId kUnknownInterface{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// {259809F7-CECB-4336-B1B5-28147E8E7AB3}
inline constexpr RPInterfaceId kControlSiteInterface{
    0x259809F7, 0xCECB, 0x4336, {0xB1, 0xB5, 0x28, 0x14, 0x7E, 0x8E, 0x7A, 0xB3}};

// The statuses a site answers.
inline constexpr std::int32_t kSiteOk = 0;
inline constexpr auto kSiteNotImplemented = static_cast<std::int32_t>(0x80004001u);
inline constexpr auto kSiteNoInterface = static_cast<std::int32_t>(0x80004002u);

// The operations of a site, in slot order.
enum class RPSiteSlot : std::uint8_t {
  QueryInterface,
  AddRef,
  Release,
  RequestRepaint3,
  NotImplemented4,
  RequestRepaint5,
  RequestRepaint6,
  RequestRepaint7,
  RequestRepaint8,
  RequestRepaint9,
  NotifyControl,
  SetInkData,
  RequestRepaint12,
  RequestRepaint13,
  NotImplemented14,
  NotImplemented15,
  NotImplemented16,
  NotImplemented17,
  OnActivate,
  OnUIActivate,
  OnDeactivate,
  NotImplemented21,
  NotImplemented22,
  NotImplemented23,
  NotImplemented24,
  NotImplemented25,
  NotImplemented26,
  NotImplemented27,
  NotImplemented28,
  NotImplemented29,
  NotImplemented30,
  NotImplemented31,
  SetBorderSpace,
  NotImplemented33,
  NotImplemented34,
  NotImplemented35,
  NotImplemented36,
  SetSiteRect,
  GetWindowContext,
  ForwardToOwnSlot,
  GetParentWindow,
  GetControlWindow,
  GetParentWindow2,
  GetActivationField,
  NotImplemented44,
  GetObjectRect,
  GetSiteRect,
  GetClipRect,
  NotImplemented48,
  NotImplemented49,
  GetEventValue,
  SetEventValue,
  IsNotSizeToDisplay,
  IsNotSizeToDisplay2,
  NotImplemented54,
  ReturnZero,
  Confirm56,
  Confirm57,
  Confirm58,
  Confirm59,
  ReturnOne,
  DeletingDestructor,
};
inline constexpr int kSiteSlotCount = 62;
static_assert(static_cast<int>(RPSiteSlot::DeletingDestructor) + 1 == kSiteSlotCount);

// New ink for a row, handed to slot 11: the 0-based Primary row, the 1-based column and the whole ink.
struct RPInkData {
  std::int32_t row = 0;
  std::int32_t column = 0;
  std::span<const std::uint8_t> data;
};

class IROIControlSite;

// The arguments of one call, in and out. Every slot but 0 to 2 and 61 writes `status` (the trailing status)
// before anything else; `value` carries a value, a window handle or flags, `rect` a rectangle or four widths.
struct RPSiteCall {
  std::int64_t value = 0;
  Rect rect;
  std::int32_t status = 0;
  const RPInterfaceId* interfaceId = nullptr;  // slot 0
  IROIControlSite** interface = nullptr;       // slot 0's out interface
  const RPInkData* ink = nullptr;              // slot 11
};

class IROIControlSite {
 public:
  // Runs the slot's operation; answers its status (or, for slots 1 and 2, the new count).
  virtual std::int32_t Call(RPSiteSlot slot, RPSiteCall& call) = 0;

  std::int32_t QueryInterface(const RPInterfaceId& id, IROIControlSite*& out) {
    RPSiteCall call;
    call.interfaceId = &id;
    call.interface = &out;
    return Call(RPSiteSlot::QueryInterface, call);
  }
  std::uint32_t AddRef() {
    RPSiteCall call;
    return static_cast<std::uint32_t>(Call(RPSiteSlot::AddRef, call));
  }
  std::uint32_t Release() {
    RPSiteCall call;
    return static_cast<std::uint32_t>(Call(RPSiteSlot::Release, call));
  }

 protected:
  IROIControlSite() = default;
  virtual ~IROIControlSite() = default;
  IROIControlSite(const IROIControlSite&) = delete;
  IROIControlSite& operator=(const IROIControlSite&) = delete;
  // The count that slots 1 and 2 change.
  std::atomic<std::uint32_t> references_{0};
};

// One reference to a site, released when it goes.
class RPSiteRef {
 public:
  RPSiteRef() = default;
  explicit RPSiteRef(IROIControlSite* site) : site_(site) {
    if (site_ != nullptr) site_->AddRef();
  }
  RPSiteRef(const RPSiteRef& other) : RPSiteRef(other.site_) {}
  RPSiteRef(RPSiteRef&& other) noexcept : site_(std::exchange(other.site_, nullptr)) {}
  RPSiteRef& operator=(RPSiteRef other) noexcept {
    std::swap(site_, other.site_);
    return *this;
  }
  ~RPSiteRef() {
    if (site_ != nullptr) site_->Release();
  }
  IROIControlSite* get() const { return site_; }
  IROIControlSite* operator->() const { return site_; }
  explicit operator bool() const { return site_ != nullptr; }

 private:
  IROIControlSite* site_ = nullptr;
};

}  // namespace rp::platform::embed
