#pragma once
// The link of a nested report's shared child to its parent: which parent row's state is installed in the child,
// how often it is held, and where the child stands for that row.

#include <cstdint>
#include <map>

#include "engine/core/flag_word.h"
#include "platform/draw/geometry.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;
struct RPNestedRowEntry;

enum class NestedLinkFlag : std::uint16_t {
  PaginationMark1 = 0x0100,
  RecursionDetected = 0x0200,  // under this root: no more children are created
  OwnRetrieval = 0x0400,       // the child runs its own retrieval: its buffers are not switched
  PaginationMark2 = 0x0800,
  RootCancelled = 0x1000,  // the root's retrieval was cancelled: no more children are retrieved
  NestedLayout = 0x4000,   // the children of this instance are being placed
  PrinterMetrics = 0x8000,
};

// Where the child of a report object made under a root stands, as the root's index keeps it.
struct RPNestedIndexRecord {
  const void* band = nullptr;  // the report object's band in its parent: compared, never read
  int depth = 0;               // the child's nesting level below the root, from 1
  std::int32_t y = 0;          // the report object's top for the parent row last placed, parent pixels
};

struct RPNestedLink {
  std::int32_t windowX = 0;     // the child's window x origin
  std::int32_t parentRowY = 0;  // window y of the parent's detail row that holds the child
  RPInstance* root = nullptr;   // the top instance of the nesting; null: the parent is the top
  RPInstance* parent = nullptr;
  RPObjectRecord* report = nullptr;  // the report object the child stands for
  std::uint16_t nestedNumber = 1;    // the report object's number in its band, from 1
  std::uint16_t band = 1;            // the band code of the report object (NestedBand)
  std::int32_t parentRow = 0;        // the parent row whose state is installed, 0-based
  std::uint16_t useCount = 0;        // 0: no row is installed
  std::int32_t height = 0;           // laid-out height for the installed row
  std::int32_t yDevice = 0;
  std::int32_t y = 0;
  FlagWord<NestedLinkFlag, std::uint16_t> flags;
  platform::Rect visible;  // where the child was last drawn, window pixels of the parent
  // The parent row's entry for which the child shows a share master's rows (engine/data/nested_sharing.h); null
  // when it shares none.
  RPNestedRowEntry* sharingEntry = nullptr;
  // The root's only: the report objects whose children were made under it, by record.
  std::map<const RPObjectRecord*, RPNestedIndexRecord> index;
};

}  // namespace rp
