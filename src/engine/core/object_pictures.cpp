#include "engine/core/object_pictures.h"

#include "engine/core/paint_hooks.h"

namespace rp {

void rpDropObjectPictures(RPInstance& instance, const RPObjectRecord* record) {
  if (rpPaintHooks().dropObjectPictures != nullptr) rpPaintHooks().dropObjectPictures(instance, record);
}

void rpReleaseObjectPicture(RPInstance& instance, const RPObjectRecord* record) {
  if (rpPaintHooks().releaseObjectPicture != nullptr) rpPaintHooks().releaseObjectPicture(instance, record);
}

}  // namespace rp
