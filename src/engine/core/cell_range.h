#pragma once
// The cell-range selection of an instance: rectangular blocks of Primary rows by column and computed-field
// objects, drawn with the mouse or set as text through the recordpane-clause property "selected".

#include <cstdint>
#include <optional>
#include <vector>

namespace rp {

struct RPInstance;
struct RPObjectRecord;

struct RPSelectionRange {
  std::int32_t anchorX = 0, anchorY = 0;                // where the mouse gesture started, in document pixels
  std::int32_t freeX = 0, freeY = 0;                    // the corner that follows the mouse
  std::int32_t firstRow = 0, secondRow = 0;             // 0-based Primary rows; either may be the larger
  std::optional<std::vector<RPObjectRecord*>> objects;  // none: the range selects nothing
  std::int16_t pane = 0;                                // 1: the gesture started in the right pane

  std::int32_t LowRow() const { return firstRow < secondRow ? firstRow : secondRow; }
  std::int32_t HighRow() const { return firstRow < secondRow ? secondRow : firstRow; }
  bool Holds(const RPObjectRecord* object) const;
};

// Nothing selected while the list is absent; a gesture in progress may hold ranges without objects.
using RPCellSelection = std::optional<std::vector<RPSelectionRange>>;

// Whether the item of `object` in Primary row `row` (0-based) lies in a range of the selection.
bool rpCellInSelection(const RPInstance& instance, const RPObjectRecord& object, std::int32_t row);
// Drops an object that ends from every range (a range left without objects selects nothing).
void rpForgetSelectedObject(RPInstance& instance, const RPObjectRecord& object);

}  // namespace rp
