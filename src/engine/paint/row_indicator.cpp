// Setting the current-row indicator.

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/paint/objects/builtin_bitmaps.h"
#include "engine/paint/objects/picture_store.h"
#include "engine/paint/paint_state.h"
#include "engine/paint/screen_renderer.h"
#include "platform/draw/picture.h"

namespace rp {
namespace {

constexpr std::intptr_t kNoIndicator = 0, kFocusRectangle = 1, kPointingHand = 2;

// The picture of a file as a raster on the indicator's transparent colour; null when it cannot be read.
std::shared_ptr<const platform::DeviceContext> LoadIndicatorPicture(const std::u16string& name,
                                                                    std::u16string_view libraryList) {
  const std::shared_ptr<const platform::Picture> picture =
      rpLoadPicture({.fileName = name, .libraryList = libraryList});
  if (!picture) {
    return nullptr;
  }
  const platform::Size size = picture->SourceSize();
  // An empty picture is treated like an unreadable one, so no raster is created without an area.
  if (size.cx <= 0 || size.cy <= 0) {
    return nullptr;
  }
  std::shared_ptr<platform::DeviceContext> raster = platform::DeviceContext::CreateRaster(size.cx, size.cy);
  const platform::Rect whole{0, 0, size.cx, size.cy};
  // The fill comes before the drawing, so that whatever the picture leaves unpainted keeps the
  // transparent colour.
  raster->FillSolidRect(whole, kRowIndicatorTransparent);
  raster->DrawPicture(*picture, whole);
  return raster;
}

}  // namespace

int RPRecordpane::SetRowIndicator(std::int32_t offset, std::intptr_t kind, const std::u16string* pictureName) {
  // A nested child is refused before its paint state is touched, so an indicator it already holds
  // stays as it was.
  if (instance_.state2.Has(State2::NestedChildInstance)) {
    return -5;
  }
  RPRowIndicator& indicator = rpPaintState(instance_).indicator;
  // Starting from a fresh value keeps the picture, name and size of the previous indicator from
  // surviving a change of kind.
  indicator = RPRowIndicator{};
  // An offset of -1 stands for 0; other values, negative ones included, are taken as given.
  indicator.x = offset == -1 ? 0 : offset;
  // The two built-in kinds are tested first, so a picture name passed along with kind 1 or 2 is
  // ignored.
  if (kind == kFocusRectangle) {
    indicator.kind = RowIndicatorKind::FocusRect;
  } else if (kind == kPointingHand) {
    indicator.kind = RowIndicatorKind::PointingHand;
    indicator.picture = rpLoadBuiltInBitmap(kRowIndicatorHand);
  } else if (pictureName != nullptr && !pictureName->empty()) {
    indicator.kind = RowIndicatorKind::Picture;
    indicator.pictureName = *pictureName;
    // A failed load still leaves the kind as Picture and the name stored; only the picture is
    // null, and the size below is then not set.
    indicator.picture = LoadIndicatorPicture(*pictureName, instance_.libraryList);
  } else {
    // A host bitmap handle stands for nothing in this system: the row shows no indicator.
    indicator.kind = kind == kNoIndicator ? RowIndicatorKind::None : RowIndicatorKind::Picture;
  }
  if (indicator.picture) {
    const platform::Size size = indicator.picture->DeviceSize();
    indicator.width = size.cx;
    indicator.height = size.cy;
  }
  if (instance_.window) {
    rpRenderer(instance_)->Invalidate(instance_.window, nullptr, true);
  }
  return 1;
}

}  // namespace rp
