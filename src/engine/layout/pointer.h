#pragma once
// The mouse pointer over the control: the pointer attribute of the object or band under it, resize cursors on
// the frames of resizeable objects, the row-resize cursor on row edges, and the cursor kept while a drag or resize
// holds the mouse; and the edit state of a column object.

#include <cstdint>

#include "engine/expr/mouse_pointer.h"
#include "platform/window/window_system.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;

// What the mouse does over the control (kept in the layout state while the mouse moves or is captured).
enum class PointerMode : std::int16_t {
  None = 0,
  TopEdge = 1,
  TopLeft = 2,
  TopRight = 3,
  LeftEdge = 4,
  RightEdge = 5,
  BottomEdge = 6,
  BottomLeft = 7,
  BottomRight = 8,
  Drag = 9,
  RowResize = 10,
  // 11 to 14: further capture modes of the control (the margins of print preview).
};

// The cursor of a resize mode.
platform::SystemCursor rpResizeCursor(PointerMode mode);
// Chooses the pointer for window point (x, y), updates the pointer mode and object, shows the pointer when it is
// a system cursor, and answers the choice.
RPPointerChoice rpUpdateMousePointer(RPInstance& instance, int x, int y);
// Chooses the pointer again for the point under the mouse cursor, when that lies in the control's client area
// (after a pointer attribute changed); nothing without a window.
void rpUpdatePointerAtCursor(RPInstance& instance);
PointerMode rpPointerMode(RPInstance& instance);
RPObjectRecord* rpPointerObject(RPInstance& instance);
void rpSetPointerMode(RPInstance& instance, PointerMode mode, RPObjectRecord* object);

// The edit-state word of a column object: 0 without one; 2 in the sort row of query sort; 0x8000001 for a
// protected column outside that row; else the column's edit word.
inline constexpr std::uint32_t kEditQuerySortRow = 2;
inline constexpr std::uint32_t kEditProtected = 0x8000001;
inline constexpr std::uint32_t kEditQuerySortOther = 0x200000;
std::uint32_t rpColumnEditFlags(RPInstance& instance, RPObjectRecord* column);
// The same for a paint or generator pass over `row`, for the column numbered `columnNumber`.
std::uint32_t rpColumnEditFlagsAt(RPInstance& instance, std::int32_t row, std::int16_t columnNumber,
                                  RPObjectRecord& column);
// Whether the column cannot be edited now: always when protected, else in the sort row of query sort.
bool rpColumnIsReadOnly(RPInstance& instance, RPObjectRecord& column);

}  // namespace rp
