#pragma once
// The nested-report state of one parent row in one view, made on demand when the row first owns a nested child:
// per band, the row's entries, one per report object, at index nested number - 1.
//
// An entry holds that row's rows of the shared child instance (its saved Primary, Filter and Deleted buffers) and
// where the child stands for the row. The entry owns those rows: they are freed with the entry, never by the child.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/flag_word.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;
class RPDataBuffer;
class RPFilterBuffer;
class RPDeleteBuffer;
struct RPRetrieveArgValues;

// The band that holds a report object, by the code an entry keeps.
enum class NestedBand : std::uint16_t {
  Detail = 1,
  Header = 2,
  Footer = 3,
  Summary = 4,
  GroupHeader = 5,
  GroupTrailer = 6,
  Background = 7,
  Foreground = 8,
};

enum class NestedEntryFlag : std::uint16_t {
  Refused = 0x0200,          // a rich-text child, or a crosstab child with arguments outside a composite
  LoadFailed = 0x0400,       // loading the child failed
  OwnRows = 0x1000,          // the child came with rows of its own; later parent rows copy them
  NoRetrieve = 0x0800,       // the child is not retrieved
  CriteriaRefused = 0x4000,  // the selection criteria were refused
  Stale = 0x8000,            // the child must be measured again
};

struct RPNestedRowEntry {
  RPNestedRowEntry();
  RPNestedRowEntry(const RPNestedRowEntry&) = delete;
  RPNestedRowEntry& operator=(const RPNestedRowEntry&) = delete;
  // Frees the saved rows.
  ~RPNestedRowEntry();

  RPInstance* child = nullptr;       // the shared child instance of the report object
  RPObjectRecord* report = nullptr;  // the report object
  std::int32_t parentRow = 0;        // 0-based
  NestedBand band = NestedBand::Detail;
  FlagWord<NestedEntryFlag, std::uint16_t> flags;
  // The child's buffers for this row, as last stored; null until the first store.
  std::unique_ptr<RPDataBuffer> primary;
  std::unique_ptr<RPFilterBuffer> filter;
  std::unique_ptr<RPDeleteBuffer> deleted;
  // The child's retrieval argument values for this row, as last stored; null until the first store.
  std::unique_ptr<RPRetrieveArgValues> arguments;
  std::int32_t height = 0;   // laid out for this row, border allowance included
  std::int32_t x = 0;        // the child's left edge
  std::int32_t yDevice = 0;  // the report object's top for this row after sliding, device units
  std::int32_t y = 0;        // the same in the parent's units
  // Laid out by a pagination of the parent: the child's rows stand in the parent's positions. pagedTop is the
  // report object's top there, pagedStart where the child's first page begins (below pagedTop when it starts on a
  // later page), pagedHeight what it occupies from pagedTop; all in the positions the parent's rows keep.
  bool paged = false;
  std::int64_t pagedTop = 0;
  std::int64_t pagedStart = 0;
  std::int32_t pagedHeight = 0;
  // The height of the child's summary in those positions when its reports go on over the pages, else -1.
  std::int32_t pagedSummaryHeight = -1;
  // The parent's nested pass word and the parent position (unscaled) the paged layout was made for.
  std::int32_t pass = 0;
  std::int64_t passTop = 0;
};

using RPNestedEntryList = std::vector<std::unique_ptr<RPNestedRowEntry>>;

// The slots of the per-row state, one per band kind (slot 7 is not used).
inline constexpr std::size_t kNestedBandSlots = 9;

struct RPNestedRowState {
  std::array<RPNestedEntryList, kNestedBandSlots> bands;
};

}  // namespace rp
