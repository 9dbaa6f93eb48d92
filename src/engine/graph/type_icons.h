#pragma once
// The icons of the graph type list: 32 x 32 miniatures of the seventeen entries of the list, drawn in code.

#include <memory>

#include "platform/controls/image_list.h"
#include "platform/draw/device_context.h"

namespace rp {

inline constexpr int kFirstTypeIconId = 1880, kTypeIconCount = 17, kTypeIconSide = 32;
// The colour of an icon's clear pixels.
inline constexpr platform::Colour kTypeIconClear = 0xFF00FF;

// The icon `iconId` (1880 to 1896: area, bar, column, line, pie, scatter, 3D area, 3D bar, 3D column, 3D line,
// 3D pie, stacked bar, stacked column, solid bar, solid column, solid stacked bar, solid stacked column) on a
// 32 x 32 raster whose clear pixels are kTypeIconClear; null for any other id.
std::unique_ptr<platform::DeviceContext> bgrDrawTypeIcon(int iconId);

// An image list of 32 x 32 images for `initial` images that does not grow.
std::unique_ptr<platform::ImageList> shImageListCreate(int initial);
// Adds an icon drawn by bgrDrawTypeIcon; its index, or -1.
int shImageListAddIcon(platform::ImageList& list, const platform::DeviceContext& icon);
// The image list of the type list: the seventeen icons in order.
std::unique_ptr<platform::ImageList> bgrTypeImageList();

}  // namespace rp
