#pragma once
// What lies under a window point: the band, the row and the object. Uses the same laid-out geometry as painting
// (object_geometry.h): attributes for the row under test, slid objects where they slid to.

#include <cstdint>

#include "platform/draw/geometry.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;
struct RPBandRecord;

struct RPHitResult {
  RPObjectRecord* object = nullptr;  // null when no object is under the point
  std::int32_t row = -1;             // the row (adjusted for rows across), -1 for none
  RPBandRecord* band = nullptr;      // the band under the point
  std::int32_t sectionTop = 0;       // window y where the band section under the point starts
  platform::Rect objectRect;         // the tested rectangle of the object found
};

// 1 when an object was found, -1 when none was but the point lies on the bottom edge of a detail row while row
// resizing is allowed, 0 otherwise. The instance's evaluation row is left at the row found.
int rpHitTest(RPInstance& instance, int x, int y, RPHitResult& result);
// The top-most object of `band` under the point, for a section whose window top is `sectionTop`; group boxes
// are tested after every other object, so what lies inside a group box wins over the box.
RPObjectRecord* rpFindObjectUnderPoint(RPInstance& instance, RPBandRecord& band, int x, int y, bool secondPane,
                                       std::int64_t sectionTop, std::int32_t row, platform::Rect* rect);
// Only the row under the point (scrolling and selection): the nearest visible row; -1 without rows.
std::int32_t rpRowFromPoint(RPInstance& instance, int x, int y);

}  // namespace rp
