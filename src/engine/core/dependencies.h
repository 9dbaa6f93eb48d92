#pragma once
// Which objects show what: every object is registered with the columns and the global quantities (the current
// row, the clock, the row number, the set of rows) that its attribute expressions read, so that a change repaints
// exactly the objects that depend on it, in the rows it touched. The instance keeps the lists and the model
// registers; the layout redraws (engine/layout/dependencies.cpp), since it knows where the objects stand, and the
// paint service gives a border's margins.

#include <cstdint>
#include <vector>

#include "platform/draw/geometry.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;
struct RPExprNode;

enum class DependencyFlag : std::uint16_t {
  OtherRow = 0x8000,  // through a column reference with a row offset: other rows show the value too
};

struct RPDependency {
  RPObjectRecord* object = nullptr;
  std::uint16_t columnSlot = 0;
  std::uint16_t flags = 0;
};
using RPDependencyList = std::vector<RPDependency>;

// The lists of an instance.
struct RPDependencyLists {
  std::vector<RPDependencyList> columns;  // indexed by column number
  RPDependencyList currentRow, time, rowNumber, rowSet;
  bool selectionDependent = false;  // some expression uses ISSELECTED
};
RPDependencyLists& rpDependencies(RPInstance& instance);

// Registers the object with every list its expressions call for; unregister first when they changed.
void rpRegisterObjectDependencies(RPInstance& instance, RPObjectRecord& object);
void rpUnregisterObjectDependencies(RPInstance& instance, const RPObjectRecord& object);
// Walks one expression for `object` (null: nothing is registered, only the walk is made).
void rpCollectExpressionDependencies(RPInstance& instance, RPObjectRecord* object, const RPExprNode* node);
// The object's entry in `list`, made when the last one added is not the object's; flags are added to it.
RPDependency& rpAddDependency(RPDependencyList& list, RPInstance& instance, RPObjectRecord& object,
                              std::uint16_t flags);

// Invalidates the objects of a list (those registered with a changed column) in `row`; nothing while redraw is
// off and nothing forces it. An entry through another row's value invalidates the whole window first.
void rpRedrawChangedItems(RPInstance& instance, const RPDependencyList& list, std::int32_t row);
// Invalidates an object's rectangles in `row` (-1: every row on screen), grown by its border with `withBorder`.
// While the rows wait to be laid out again (rpRowGeometryCurrent), a detail object invalidates the whole window.
void rpRedrawObject(RPInstance& instance, RPObjectRecord* object, std::int32_t row, bool withBorder);
// The rectangle grown by the margins of a border code (1 to 8) as the paint service draws them, at the current zoom
// and resolution; other codes, or an instance without a paint service, leave it.
platform::Rect rpInflateRectByBorder(RPInstance& instance, platform::Rect rect, int border);

}  // namespace rp
