#pragma once
// The printed page of an instance: its paper in device pixels and the margins inside it, as printing and print
// preview share them. Pixels are the screen's: the printed document scales them to its own resolution.

#include <cstdint>

#include "platform/draw/geometry.h"

namespace rp {

struct RPInstance;

inline constexpr int kPrintDpi = 96;

// The paper of "PRINT.PAPER.SIZE" turned by "PRINT.ORIENTATION", unzoomed: a paper of the table, or the custom size
// of "PRINT.CUSTOMPAGE.WIDTH" and "PRINT.CUSTOMPAGE.LENGTH" (code 255 in object units, 256 in millimetres) when both
// are set, as the printer's device mode makes it; letter otherwise.
platform::Size rpPrintPaperPixels(RPInstance& instance);

struct RPPrintMargins {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The margins of "PRINT.MARGIN.*" in unzoomed pixels of `paper`. A negative right or bottom margin gives the
// printable width or height instead; margins that together reach the paper's width (or height) are both dropped.
RPPrintMargins rpPrintMarginPixels(RPInstance& instance, platform::Size paper);

}  // namespace rp
