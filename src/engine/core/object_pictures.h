#pragma once
// The pictures that painting keeps for the objects of an instance (the picture of a bitmap or button object, the
// animated pictures and their timers). The store is defined by the painters; the model only owns it and tells it
// when an object goes.

#include <memory>

namespace rp {

struct RPInstance;
struct RPObjectRecord;
class RPPictureStore;

// Drops every picture and animation entry of `record` and kills the timers of its entries, so that no timer
// redraws an object that is gone. Nothing when the instance has no store.
void rpDropObjectPictures(RPInstance& instance, const RPObjectRecord* record);
// Lets go of the picture kept for `record` (a bitmap or a button), so that its next paint loads it again as its
// attributes now say; its animation entries stay. Nothing when the instance has no store.
void rpReleaseObjectPicture(RPInstance& instance, const RPObjectRecord* record);

}  // namespace rp

template <>
struct std::default_delete<rp::RPPictureStore> {
  void operator()(rp::RPPictureStore* store) const noexcept;
};
