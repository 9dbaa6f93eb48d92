#pragma once
// The server objects of OLE objects: made and filled with the rows when an object is painted.

#include <cstdint>
#include <memory>

#include "platform/draw/geometry.h"

namespace rp::platform::embed {
class RPContainer;
}

namespace rp {

struct RPInstance;
struct RPObjectRecord;

// Places the OLE object for a paint of `row` in `rect` and answers the container that draws it: made and loaded
// with the object's stored document when it has none, and sent the rows of its range when it has target
// expressions. Null when there is nothing to show (no stored document, a container that cannot be made, or rows
// not yet sent), and for any other kind of object.
std::shared_ptr<platform::embed::RPContainer> rpOlePrepareObject(RPInstance& instance, RPObjectRecord& record,
                                                                 std::int32_t row, const platform::Rect& rect);

// Whether the object gives up its server object after each paint: it shows a page, a row or a group of rows.
bool rpOleReleasesAfterPaint(const RPObjectRecord& record);

}  // namespace rp
