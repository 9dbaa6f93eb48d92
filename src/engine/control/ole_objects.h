#pragma once
// The server objects of OLE objects: made and filled with the rows when an object is painted.

#include <cstdint>
#include <memory>

#include "platform/draw/geometry.h"
#include "platform/window/window_types.h"
#include "recordpane/ole.h"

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

// The object's server object: a container for its client name whose notifications go to the object. Makes the
// instance's activation record when it has none.
std::shared_ptr<platform::embed::RPContainer> rpOleCreateServerObject(RPInstance& instance, RPObjectRecord& record);

// The instance's activation record, made on first use.
::RPOleActivationRecord& rpOleActivation(RPInstance& instance);

// Opens the object for editing on a double click: nothing without a server object or when the server cannot open
// it here. True when it opened.
bool rpOleOpenObject(RPInstance& instance, RPObjectRecord& record);

// The in-place exports, for an instance: a deactivation answers true when it ended (or there was nothing to end),
// false when no object is active in place or its server is busy.
bool rpOleDeactivate(RPInstance& instance, bool noRepost, platform::Hwnd closeWindow);
void rpOleActivateInPlace(RPInstance& instance, bool active);
// Whether an object is active in place; and whether the point (control-window coordinates) lies outside it.
bool rpOleHasActiveObject(RPInstance& instance);
bool rpOleIsOutsideActive(RPInstance& instance, int x, int y);
void rpOleResizeInPlace(RPInstance& instance);
// A notification of the object's server; `message` carries the data both ways.
std::int32_t rpOleControlNotify(RPInstance& instance, RPObjectRecord& record, ::RPOleNotification& message);
// The instance and object behind the context that a server was given; false for a context of no live object.
bool rpOleSiteOf(const void* context, RPInstance*& instance, RPObjectRecord*& record);

// The frame window: the control window's parent, or its topmost ancestor when the activation record's top-level
// flag is set.
platform::Hwnd rpOleFrameWindow(RPInstance& instance, platform::Hwnd control);
// The border space that the object active in place asks for (four widths): 1 when the frame is the parent and
// the room beside the control is too small on a side; in a top-level frame the host's window is placed inside
// the widths, and the answer is 0.
std::int32_t rpOleBorderSpace(RPInstance& instance, const platform::Rect& widths);
// The container reports the object active in place: host event 2342, the activation record filled.
void rpOleOnActivate(RPInstance& instance, RPObjectRecord& record);

// Whether the object gives up its server object after each paint: it shows a page, a row or a group of rows.
bool rpOleReleasesAfterPaint(const RPObjectRecord& record);

}  // namespace rp
