#pragma once
// The accessible objects of a control: the control's own object and one child per object and row, each answering
// the public slot tables. Both hold the instance through its accessible link, so that an object a client keeps
// after the control was freed answers E_FAIL.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/data/table_record.h"
#include "recordpane/accessible.h"

namespace rp {

struct RPRecordpaneAccessible;

// What the accessible objects of one control share: the instance's handle, which stops resolving once the instance
// was freed, and the control's object while it exists.
struct RPAccessibleLink {
  InstanceHandle instance = 0;
  RPRecordpaneAccessible* object = nullptr;
  RPInstance* Instance() const { return ResolveInstance(instance); }
};

struct RPObjectRecord;

// What a child stands for, chosen by object kind and, for columns, by edit style.
enum class ChildKind : std::uint8_t { General, Text, Compute, Button, Column, Edit, ComboBox, CheckBox, Radio, Ddrp };

// Where the children of an object come from (the band code a child keeps).
enum class ChildBand : std::uint8_t {
  Foreground = 0,
  Header = 1,
  Detail = 2,
  GroupHeader = 3,
  GroupTrailer = 4,
  Footer = 5,
  Summary = 6,
  Background = 7
};

struct RPChildSlot {
  RPObjectRecord* object = nullptr;
  ChildBand band = ChildBand::Foreground;
  ChildKind kind = ChildKind::General;
  std::int16_t option = 0;  // a radio button's entry, from 0
};

struct RPChildAccessible;

struct RPRecordpaneAccessible {
  IKF_RP_Accessible face;  // first: the host's pointer is this object's address
  std::atomic<std::uint32_t> references{1};
  std::shared_ptr<RPAccessibleLink> link;
  platform::Hwnd window;
  RPAccessible* frame = nullptr;  // the window's standard object, one reference of ours
  // The children's layout: the slots before the rows, each row's detail slots, the header and trailer slots of
  // each group level (outermost first), the slots after the rows, and the row count the layout was made for.
  // Children are made when first asked for.
  std::vector<RPChildSlot> before, perRow, after;
  std::vector<std::vector<RPChildSlot>> groupHeaders, groupTrailers;
  std::int32_t rows = 0;
  bool laidOut = false;
  // Where each row's children start, counted from the first row's (rows + 1 entries); empty while every row has
  // exactly the detail slots (no group bands and no row being deleted).
  std::vector<std::int32_t> rowStarts;
  std::map<std::int32_t, RPChildAccessible*> children;  // by id; each holds one reference of ours

  RPInstance* Instance() const { return link != nullptr ? link->Instance() : nullptr; }
  std::int32_t RowChildCount() const {
    return rowStarts.empty() ? static_cast<std::int32_t>(perRow.size()) * rows : rowStarts.back();
  }
  std::int32_t ChildCount() const { return static_cast<std::int32_t>(before.size() + after.size()) + RowChildCount(); }
  // The id of the first child of a row's detail objects; 0 when the row has none.
  std::int32_t FirstDetailId(std::int32_t row) const;
  // Lays the children out again when rows or objects changed since the last layout.
  void Refresh();
  // The child of an id (made when first asked for), or null for an unknown id.
  RPChildAccessible* Child(std::int32_t id);
  void ReleaseChildren();
};

struct RPChildAccessible {
  IKF_RP_ChildAccessible face;
  std::atomic<std::uint32_t> references{1};
  std::shared_ptr<RPAccessibleLink> link;
  platform::Hwnd window;
  std::int32_t id = 0;
  std::int32_t row = 0;  // 0-based Primary row of a detail object, else 0
  RPChildSlot slot;

  RPInstance* Instance() const { return link != nullptr ? link->Instance() : nullptr; }
};

// The table flag set while an accessible object exists.
inline constexpr TableFlag kAccessibleExists = static_cast<TableFlag>(0x00800000);
// The table flag set wherever rows or objects are added, removed or moved: the child layout is stale.
inline constexpr TableFlag kChildrenStale = TableFlag::RowStatesChanged;

// A new child holding one reference; raises its create event.
RPChildAccessible* rpMakeChildAccessible(const std::shared_ptr<RPAccessibleLink>& link, platform::Hwnd window,
                                         std::int32_t id, std::int32_t row, const RPChildSlot& slot);
// The slots of one object: none for kinds without a child, one per code-table entry for a radio-button column.
void rpAppendChildSlots(RPInstance& instance, RPObjectRecord& object, ChildBand band, std::vector<RPChildSlot>& to);
// Raises an accessibility event for the control window's client area.
void rpRaiseAccessibleEvent(platform::Hwnd window, std::uint32_t event, std::int32_t childId);

}  // namespace rp
