#pragma once
// Walks over every object of every band in the fixed order that painting, hit testing, printing and the
// generators share, and small questions about bands and objects that they all ask. The widest object's right edge
// is measured by the layout (engine/layout/object_walk.cpp).

#include <cstdint>
#include <functional>

#include "platform/draw/geometry.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;
struct RPBandRecord;
enum class ObjectKind : std::uint16_t;

using RPObjectPredicate = std::function<bool(RPInstance& instance, RPObjectRecord& object)>;

// The first object, visiting the foreground band, every header band in chain order, detail, footer, summary, each
// group's header then trailer band, and the background band last, for which the predicate holds; objects of
// each band first to last. With a kind, only objects of that kind are offered. Null when none holds.
RPObjectRecord* rpFindObjectIf(RPInstance& instance, const RPObjectPredicate& predicate,
                               const ObjectKind* kind = nullptr);
// The same walk with each band's objects from last to first (the top-most first).
RPObjectRecord* rpFindObjectIfAlt(RPInstance& instance, const RPObjectPredicate& predicate,
                                  const ObjectKind* kind = nullptr);
// Whether the band is one of the header bands.
bool rpIsHeaderBand(const RPInstance& instance, const RPBandRecord* band);
// The group count for the detail band, a group's level for its header or trailer band, else -1.
std::int32_t rpBandGroupLevel(const RPInstance& instance, const RPBandRecord* band);
// Invalidates the control window (a nested child its parent's); nothing without a window.
void rpInvalidate(RPInstance& instance, const platform::Rect* rect, bool erase);
// Whether two rectangles overlap or touch.
bool rpRectsOverlap(const platform::Rect& a, const platform::Rect& b);
// Whether the instance is not a nested child, or has no parent link.
bool rpIsTopInstance(const RPInstance& instance);
// Recomputes the right edge of the widest visible object (units), skipping objects whose visible attribute is 0,
// linked crosstabs and objects sized to the display.
void rpComputeMaxObjectRight(RPInstance& instance);

}  // namespace rp
