#pragma once
// The OLE object (kind 12, clause "ole"): an embedded or linked document shown in a band, optionally fed with the
// rows of the Recordpane (the target expressions, grouped by the groupby expressions, over the rows of `range`).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gobs/gob.h"

namespace rp::platform::embed {
class RPContainer;
}

namespace rp {

// Bits of the OLE object's state word.
enum class OleState : std::uint16_t {
  Releasing = 0x0100,      // the server objects are being released
  RefreshRows = 0x1000,    // the rows must be sent again
  Painting = 0x2000,       // set and cleared by the paint visit
  HasStoredData = 0x4000,  // the compiled form holds the object's data (binaryindex)
  DragTarget = 0x8000,
};

// One server object made for the OLE object, and where it was last placed in the control window.
struct RPOleServerEntry {
  std::uintptr_t handle = 0;
  std::int32_t rect[4] = {0, 0, 0, 0};
  std::shared_ptr<platform::embed::RPContainer> container;  // holds the document and its server
};

struct RPOlePart final : RPGobKindPart {
  AttrRef x, y, height, width, border;
  AttrRef groupBy, target;               // expression lists
  std::vector<std::uint8_t> storedData;  // the object's stored OLE data, when the compiled form carries it
  std::int32_t activation = 1;           // 1: a double-click opens the object; 0: only an explicit call
  std::int32_t displayType = 1, contentsAllowed = 2, linkUpdateOptions = 0;
  std::int32_t binaryIndex = 0;  // 1-based index of the stored data among the compiled form's data blocks
  std::int32_t range = 0;  // 0 all rows, -1 the page, -2 the current row, n > 0 the current row's group of level n
  std::int32_t type = 0;
  std::int32_t dragTarget = 0;  // read from the clause; kept in the state word
  // The entries of the instance's object aggregate list that the target expressions took: [first, end).
  std::uint32_t firstAggregate = 0, endAggregate = 0;
  FlagWord<OleState, std::uint16_t> state;
  std::u16string clientName;
  std::vector<RPOleServerEntry> servers;
  AttrRef accessibleName, accessibleDescription;
  std::int32_t accessibleRole = 0;

  RPGobParts Parts() override { return {}; }
};

extern const GobKindTable kOleKind;

// The most characters of a client name that a server object is given.
inline constexpr std::size_t kOleNameLength = 127;

class RPOleGob final : public RPGob {
 public:
  explicit RPOleGob(RPObjectRecord* record) : RPGob(record, kOleKind) {}
  RPAnswer Describe(RPSyntaxOutput& output, std::u16string_view attribute) override;
  // The base modify; a range keeps its low 16 bits, as the clause does.
  RPAnswer Modify(RPModifyContext& context, std::u16string_view attribute) override;
  void WriteSyntax(RPSyntaxOutput& output) override;
  bool Accept(IRPVisitor& visitor) override;
  // The base destroy after the server objects are released.
  void Destroy(RPModifyContext& context) override;
};

// Binds the aggregates of an OLE object's target expressions into the instance's object list and records the
// entries they took. True when any were bound; nothing for any other object.
bool rpBindOleTargetAggregates(RPInstance& instance, RPObjectRecord& record);

// With `release`, releases the object's server objects and empties its table; without, sets the refresh mark.
void rpOleGobReleaseOrMark(RPOlePart& part, bool release);
// The same for every OLE object of an instance that holds any; with `release` the instance then holds none.
// The ink window over a row comes down with them.
void rpOleRefreshObjects(RPInstance& instance, bool release);
// The same for one object; nothing for any other kind.
void rpOleRefreshObject(RPObjectRecord& record, bool release);

}  // namespace rp
