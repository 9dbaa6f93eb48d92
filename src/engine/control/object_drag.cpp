// Moving and resizing a moveable or resizeable object with the mouse: a tracking frame follows the pointer, and the
// release writes the object's new geometry into its attributes.

#include <charconv>
#include <string>

#include "engine/control/recordpane_ctrl.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/name_generation.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/hit_test.h"
#include "engine/layout/object_geometry.h"
#include "engine/layout/pointer.h"
#include "engine/paint/screen_renderer.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"
#include "runtime/files/text_encoding.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

// Draws (or, drawn a second time, removes) the tracking frame: the object's rectangle widened by the sizing frame,
// outlined inside by a light grey pen as wide as the sizing frame less a border, in the not-XOR raster mode.
void DrawTrackingFrame(platform::Hwnd window, const platform::Rect& frame) {
  platform::DeviceContext* dc = platform::GetDC(window);
  if (dc == nullptr) return;
  const int frameX = platform::GetSystemMetrics(platform::SM_CXFRAME);
  const int frameY = platform::GetSystemMetrics(platform::SM_CYFRAME);
  const platform::RasterMode mode = dc->SetRasterMode(platform::RasterMode::NotXor);
  const platform::Pen pen = dc->SelectPen(
      {platform::PenStyle::InsideFrame, frameX - platform::GetSystemMetrics(platform::SM_CXBORDER), 0xC1C1C1});
  const platform::Brush brush = dc->SelectBrush({.style = platform::BrushStyle::Null});
  dc->Rectangle({frame.left - frameX, frame.top - frameY, frame.right + frameX, frame.bottom + frameY});
  dc->SelectBrush(brush);
  dc->SelectPen(pen);
  dc->SetRasterMode(mode);
  platform::ReleaseDC(window, dc);
}

// The rectangle of the drag's start with each edge less its delta.
platform::Rect Moved(const platform::Rect& start, std::int32_t left, std::int32_t top, std::int32_t right,
                     std::int32_t bottom) {
  return {start.left - left, start.top - top, start.right - right, start.bottom - bottom};
}

// The constant value of a geometry attribute as the describe answers it; nothing for an expression.
std::optional<std::int32_t> ConstantAttribute(RPRecordpane& presentation, const std::u16string& name,
                                              std::u16string_view attribute) {
  std::u16string request = name;
  request += u'.';
  request += attribute;
  const std::optional<std::u16string> answer = presentation.DescribeRequest(request);
  if (!answer) return std::nullopt;
  std::string text = runtime::Utf16ToUtf8(*answer);
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front()) {
    text = text.substr(1, text.size() - 2);
  }
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Which edges follow the pointer in each pointer mode: 1 top, 2 top-left, 3 top-right, 4 left, 5 right, 6 bottom,
// 7 bottom-left, 8 bottom-right, 9 all four (a move).
struct MovingEdges {
  bool left, top, right, bottom;
};
constexpr MovingEdges kMovingEdges[] = {
    {false, false, false, false}, {false, true, false, false}, {true, true, false, false},  {false, true, true, false},
    {true, false, false, false},  {false, false, true, false}, {false, false, false, true}, {true, false, false, true},
    {false, false, true, true},   {true, true, true, true},
};

}  // namespace

void RPRecordpaneCtrl::BeginObjectDrag(int x, int y, std::int32_t row) {
  RPInstance& instance = *instance_;
  RPObjectRecord* object = rpPointerObject(instance);
  if (object == nullptr) return;
  instance.evaluationRow = std::max(row, 0);
  RPHitResult hit;
  rpHitTest(instance, x, y, hit);
  ObjectDrag drag;
  drag.object = object;
  drag.startX = x;
  drag.startY = y;
  drag.row = row;
  const RPViewOffsets& view = instance.view;
  const int pane = view.splitX != 0 && x > view.splitX ? 1 : 0;
  drag.start = rpObjectWindowRect(instance, *object, std::max(hit.row, 0), pane, hit.sectionTop);
  objectDrag_ = drag;
  trackingFrame_.reset();
}

bool RPRecordpaneCtrl::TrackObjectDrag(int x, int y) {
  if (!objectDrag_) return false;
  ObjectDrag& drag = *objectDrag_;
  const std::int32_t dx = drag.startX - x;
  const std::int32_t dy = drag.startY - y;
  const PointerMode mode = rpPointerMode(*instance_);
  const auto index = static_cast<std::size_t>(mode);
  if (index < 1 || index >= std::size(kMovingEdges)) return false;
  const MovingEdges& edges = kMovingEdges[index];
  const std::int32_t left = edges.left ? dx : 0, top = edges.top ? dy : 0, right = edges.right ? dx : 0,
                     bottom = edges.bottom ? dy : 0;
  const platform::Rect moved = Moved(drag.start, left, top, right, bottom);
  // A rectangle that turns inside out is refused (a move only when it would really turn), and so is an edge
  // dragged further out past the window's left or top edge than it started.
  const bool inverted = mode == PointerMode::Drag ? (moved.right < moved.left || moved.bottom < moved.top)
                                                  : (moved.right <= moved.left || moved.bottom <= moved.top);
  if (inverted || (moved.left < 0 && moved.left < drag.start.left) || (moved.top < 0 && moved.top < drag.start.top)) {
    return false;
  }
  drag.left = left;
  drag.top = top;
  drag.right = right;
  drag.bottom = bottom;
  if (trackingFrame_) DrawTrackingFrame(window_, *trackingFrame_);
  DrawTrackingFrame(window_, moved);
  trackingFrame_ = moved;
  return true;
}

void RPRecordpaneCtrl::EndObjectDrag() {
  RPInstance& instance = *instance_;
  const platform::Hwnd window = window_;
  const std::optional<ObjectDrag> ended = objectDrag_;
  objectDrag_.reset();
  if (trackingFrame_) DrawTrackingFrame(window, *trackingFrame_);
  trackingFrame_.reset();
  const bool moved = ended && (ended->left != 0 || ended->top != 0 || ended->right != 0 || ended->bottom != 0);
  // The new geometry is written by a modify, which names the object: an unnamed one gets a name first.
  if (moved && ended->object != nullptr && ended->object->name.empty() && ended->object->kind != ObjectKind::Crosstab) {
    rpGenUniqueObjectName(instance, ended->object, nullptr);
  }
  if (moved && ended->object != nullptr && presentation_ != nullptr && ended->object->kind != ObjectKind::Crosstab &&
      !ended->object->name.empty()) {
    const ObjectDrag& drag = *ended;
    instance.evaluationRow = std::max(drag.row, 0);
    const bool line = drag.object->kind == ObjectKind::Line;
    const std::u16string& name = drag.object->name;
    const std::u16string_view names[4] = {line ? u"x1" : u"x", line ? u"y1" : u"y", line ? u"x2" : u"width",
                                          line ? u"y2" : u"height"};
    std::optional<std::int32_t> values[4];
    for (int i = 0; i < 4; ++i) values[i] = ConstantAttribute(*presentation_, name, names[i]);
    // Only constant geometry is rewritten; an attribute given by an expression keeps it.
    if (values[0] && values[1] && values[2] && values[3]) {
      const std::int32_t x = *values[0] - rpPixelsToUnitsX(instance, drag.left);
      const std::int32_t y = *values[1] - rpPixelsToUnitsY(instance, drag.top);
      const std::int32_t right = (line ? *values[2] : *values[0] + *values[2]) - rpPixelsToUnitsX(instance, drag.right);
      const std::int32_t bottom =
          (line ? *values[3] : *values[1] + *values[3]) - rpPixelsToUnitsY(instance, drag.bottom);
      const std::int32_t written[4] = {x, y, line ? right : right - x, line ? bottom : bottom - y};
      // A nested report that sizes its own height only takes its x and width.
      const bool ownHeight =
          drag.object->kind == ObjectKind::Report && drag.object->flags.Has(ObjectFlag::HeightAutosize);
      std::u16string modify;
      for (int i : {0, 2, 1, 3}) {
        if (ownHeight && (i == 1 || i == 3)) continue;
        if (!modify.empty()) modify += u' ';
        modify += name + u'.' + std::u16string(names[i]) + u"='" + runtime::shNumberText(written[i]) + u"'";
      }
      presentation_->ModifyRequest(modify);
      if (rpCtrlFromWindow(window) != this) return;
    }
  }
  rpSetPointerMode(instance, PointerMode::None, nullptr);
  if (RPRenderingEngine* engine = rpRenderer(instance)) {
    engine->Invalidate(window, nullptr, false);
    engine->Update(window);
  }
  if (rpCtrlFromWindow(window) != this) return;
  NotifyHost(instance, HostEvent::ObjectMoved);
}

}  // namespace rp
