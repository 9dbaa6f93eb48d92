#include "engine/control/tracking_line.h"

#include "engine/control/recordpane_ctrl.h"
#include "engine/core/instance.h"
#include "engine/layout/layout_state.h"
#include "platform/window/paint.h"
#include "platform/window/window_system.h"

namespace rp {
namespace {

bool Vertical(RPInstance& instance) {
  const std::int16_t mode = rpLayoutState(instance).pointerMode;
  return mode == 11 || mode == 12;
}

RPTrackLineState* LineOf(const RPInstance& instance) {
  return instance.control != nullptr ? &instance.control->TrackLine() : nullptr;
}

// Draws the line at `at` across the client area: from (at, 0) down, or from (0, at) across.
void DrawLine(RPInstance& instance, bool vertical, int at) {
  platform::DeviceContext* dc = instance.window ? platform::GetDC(instance.window) : nullptr;
  if (dc == nullptr) return;
  const platform::Rect client = platform::GetClientRect(instance.window);
  const platform::RasterMode mode = dc->SetRasterMode(platform::RasterMode::NotXor);
  if (vertical) {
    dc->MoveTo({at, 0});
    dc->LineTo({at, client.bottom});
  } else {
    dc->MoveTo({0, at});
    dc->LineTo({client.right, at});
  }
  dc->SetRasterMode(mode);
  platform::ReleaseDC(instance.window, dc);
}

}  // namespace

void rpTrackLineBegin(RPInstance& instance, int x, int y) {
  RPTrackLineState* line = LineOf(instance);
  if (line == nullptr) return;
  line->position = line->start = Vertical(instance) ? x : y;
  line->shown = false;
}

void rpTrackLineMove(RPInstance& instance, int x, int y) {
  RPTrackLineState* line = LineOf(instance);
  if (line == nullptr) return;
  const bool vertical = Vertical(instance);
  const std::int32_t at = vertical ? x : y;
  if (line->shown) {
    DrawLine(instance, vertical, line->position);
    line->shown = false;
    // Removed, and nothing drawn in its place.
    if (at == line->position) return;
  }
  DrawLine(instance, vertical, at);
  line->position = at;
  line->shown = true;
}

void rpTrackLineEnd(RPInstance& instance) {
  const RPTrackLineState* line = LineOf(instance);
  if (line == nullptr || !line->shown) return;
  rpTrackLineMove(instance, line->position, line->position);
}

std::int32_t rpTrackLinePosition(const RPInstance& instance) {
  const RPTrackLineState* line = LineOf(instance);
  return line != nullptr ? line->position : 0;
}

std::int32_t rpTrackLineStart(const RPInstance& instance) {
  const RPTrackLineState* line = LineOf(instance);
  return line != nullptr ? line->start : 0;
}

bool rpTrackLineShown(const RPInstance& instance) {
  const RPTrackLineState* line = LineOf(instance);
  return line != nullptr && line->shown;
}

void RPRecordpaneCtrl::BeginTrackLine(int x, int y) {
  if (instance_ != nullptr) rpTrackLineBegin(*instance_, x, y);
}

void RPRecordpaneCtrl::MoveTrackLine(int x, int y) {
  if (instance_ != nullptr) rpTrackLineMove(*instance_, x, y);
}

}  // namespace rp
