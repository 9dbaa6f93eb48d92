#include "engine/control/ink_window.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/control/control_sites.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/data/blob_statements.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_value.h"
#include "engine/data/table_record.h"
#include "engine/expr/mouse_pointer.h"
#include "engine/gobs/blob_items.h"
#include "engine/gobs/ink_picture_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/objects/embedded_painters.h"
#include "platform/draw/device_context.h"
#include "platform/embed/control_site.h"
#include "platform/embed/ink_strokes.h"
#include "platform/window/input.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"

namespace rp {
namespace {

using platform::Hwnd;
using platform::LParam;
using platform::LResult;
using platform::Point;
using platform::Rect;
using platform::WParam;
using platform::embed::InkPoint;
using platform::embed::InkStroke;

constexpr char16_t kInkWindowClass[] = u"RPInkPicture";
// The pen width when the picture names none, in HIMETRIC.
constexpr std::uint16_t kDefaultPenWidth = 53;

struct InkWindow {
  RPInstance* instance = nullptr;
  RPObjectRecord* object = nullptr;
  std::int32_t row = -1;      // the Primary row, 0-based
  double pixelsPerCm = 37.8;  // of the screen the window is on
  std::optional<InkStroke> drawing;
  bool erasing = false;
  // Where the strokes go: the site's slot 11 hands them to the row.
  platform::embed::RPSiteRef site;
};

InkWindow* StateOf(Hwnd window) {
  return reinterpret_cast<InkWindow*>(platform::GetWindowLongPtr(window, 0));
}

const RPInkPicturePart& PartOf(const InkWindow& ink) {
  return ink.object->KindPart<RPInkPicturePart>();
}

// The row's item of the picture's column: null for a null item.
std::shared_ptr<RPBlobValue> RowItem(RPInstance& instance, int column, std::int32_t row) {
  if (instance.table == nullptr || instance.table->primary == nullptr) return nullptr;
  RPDataBuffer& primary = *instance.table->primary;
  if (row < 0 || row >= primary.RowCount()) return nullptr;
  RPItemValue value;
  if (primary.GetItem(row, column, value) != ItemAccess::Done) return nullptr;
  auto* held = std::get_if<std::shared_ptr<RPBlobValue>>(&value);
  return held != nullptr ? *held : nullptr;
}

// The strokes of the row; nothing for ink of another kind.
std::optional<std::vector<InkStroke>> RowStrokes(InkWindow& ink) {
  const std::shared_ptr<RPBlobValue> item = RowItem(*ink.instance, PartOf(ink).column, ink.row);
  if (item == nullptr || !item->HasDocument()) return std::vector<InkStroke>();
  // Ink whose file can no longer be read is never drawn over: new strokes would replace it.
  const std::optional<std::vector<std::uint8_t>> bytes = item->Document();
  if (!bytes) return std::nullopt;
  return platform::embed::ReadInk(*bytes);
}

InkPoint ToInk(const InkWindow& ink, Point p) {
  const auto convert = [&](int pixels) {
    const double himetric = std::round(std::max(pixels, 0) * 1000.0 / ink.pixelsPerCm);
    return static_cast<std::int16_t>(std::min(himetric, 32767.0));
  };
  return {convert(p.x), convert(p.y)};
}

InkStroke NewStroke(const RPInkPicturePart& part) {
  InkStroke stroke;
  stroke.colour = static_cast<platform::Colour>(part.inkColour) & 0xFFFFFF;
  stroke.width = part.inkWidth > 0 ? static_cast<std::uint16_t>(std::min(part.inkWidth, 65535)) : kDefaultPenWidth;
  if (part.inkHeight > 0) stroke.height = static_cast<std::uint16_t>(std::min(part.inkHeight, 65535));
  stroke.penTip = static_cast<std::uint8_t>(part.penTip & 1);
  stroke.transparency = static_cast<std::uint8_t>(std::clamp(part.transparency, 0, 255));
  stroke.flags = static_cast<std::uint8_t>((part.antialiased != 0 ? platform::embed::ink_flag::kAntialiased : 0) |
                                           (part.ignorePressure != 0 ? platform::embed::ink_flag::kIgnorePressure : 0));
  return stroke;
}

// Whether the segment from a to b passes within `reach` of p (all in HIMETRIC).
bool Touches(InkPoint a, InkPoint b, InkPoint p, double reach) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = dx * dx + dy * dy;
  double t = length > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double nx = a.x + t * dx - p.x, ny = a.y + t * dy - p.y;
  return nx * nx + ny * ny <= reach * reach;
}

bool StrokeTouches(const InkStroke& stroke, InkPoint p, double reach) {
  if (stroke.points.size() == 1) return Touches(stroke.points[0], stroke.points[0], p, reach);
  for (std::size_t i = 1; i < stroke.points.size(); ++i) {
    if (Touches(stroke.points[i - 1], stroke.points[i], p, reach)) return true;
  }
  return false;
}

// The strokes become the row's ink; the window shows them.
void Store(Hwnd window, InkWindow& ink, const std::vector<InkStroke>& strokes) {
  const std::vector<std::uint8_t> data = platform::embed::WriteInk(strokes);
  const platform::embed::RPInkData record{ink.row, PartOf(ink).column, data};
  platform::embed::RPSiteCall call;
  call.ink = &record;
  if (ink.site) ink.site->Call(platform::embed::RPSiteSlot::SetInkData, call);
  platform::InvalidateRect(window, nullptr, false);
}

// Tells the site where the window stands (slot 37).
void PlaceSite(const InkWindow& ink, const Rect& rect) {
  if (!ink.site) return;
  platform::embed::RPSiteCall call;
  call.rect = rect;
  ink.site->Call(platform::embed::RPSiteSlot::SetSiteRect, call);
}

// Erases the strokes under the point; true when any went.
bool Erase(Hwnd window, InkWindow& ink, Point at) {
  std::optional<std::vector<InkStroke>> strokes = RowStrokes(ink);
  if (!strokes) return false;
  const RPInkPicturePart& part = PartOf(ink);
  const double reach = std::max(part.eraserWidth, 1) / 2.0;
  const InkPoint p = ToInk(ink, at);
  const auto gone = std::remove_if(strokes->begin(), strokes->end(),
                                   [&](const InkStroke& stroke) { return StrokeTouches(stroke, p, reach); });
  if (gone == strokes->end()) return false;
  strokes->erase(gone, strokes->end());
  Store(window, ink, *strokes);
  return true;
}

void DrawSegment(Hwnd window, const InkWindow& ink) {
  const InkStroke& stroke = *ink.drawing;
  platform::DeviceContext* dc = platform::GetDC(window);
  if (dc == nullptr) return;
  const std::size_t n = stroke.points.size();
  InkStroke segment = stroke;
  segment.points.assign(stroke.points.begin() + static_cast<std::ptrdiff_t>(n > 1 ? n - 2 : 0), stroke.points.end());
  platform::embed::DrawInk(*dc, platform::GetClientRect(window), {segment}, ink.pixelsPerCm);
  platform::ReleaseDC(window, dc);
}

// Whether the window still stands over a live row of a live picture.
bool Valid(const InkWindow& ink) {
  return ink.instance != nullptr && IsLiveInstance(ink.instance) && ink.object != nullptr && ink.object->part &&
         ink.instance->table != nullptr && ink.instance->table->primary != nullptr &&
         ink.row < ink.instance->table->primary->RowCount();
}

LResult OnMouse(Hwnd window, InkWindow& ink, unsigned message, LParam lParam) {
  const Point at = platform::PointFromLParam(lParam);
  const RPInkPicturePart& part = PartOf(ink);
  switch (message) {
    case platform::WM_LBUTTONDOWN:
      platform::SetCapture(window);
      if (part.editMode == 1) {
        ink.erasing = true;
        Erase(window, ink, at);
      } else {
        ink.drawing = NewStroke(part);
        ink.drawing->points.push_back(ToInk(ink, at));
        DrawSegment(window, ink);
      }
      return 0;
    case platform::WM_MOUSEMOVE:
      if (ink.erasing) {
        Erase(window, ink, at);
      } else if (ink.drawing) {
        const InkPoint p = ToInk(ink, at);
        if (ink.drawing->points.back() == p || ink.drawing->points.size() >= platform::embed::kMaxInkPoints) return 0;
        ink.drawing->points.push_back(p);
        DrawSegment(window, ink);
      }
      return 0;
    case platform::WM_LBUTTONUP:
    case platform::WM_CAPTURECHANGED: {
      ink.erasing = false;
      if (!ink.drawing) return 0;
      InkStroke stroke = std::move(*ink.drawing);
      ink.drawing.reset();
      if (message == platform::WM_LBUTTONUP) platform::ReleaseCapture();
      std::optional<std::vector<InkStroke>> strokes = RowStrokes(ink);
      if (!strokes || strokes->size() >= platform::embed::kMaxInkStrokes) return 0;
      strokes->push_back(std::move(stroke));
      Store(window, ink, *strokes);
      return 0;
    }
    default:
      return 0;
  }
}

LResult InkWindowProc(Hwnd window, unsigned message, WParam wParam, LParam lParam) {
  InkWindow* ink = StateOf(window);
  switch (message) {
    case platform::WM_NCDESTROY:
      delete ink;
      platform::SetWindowLongPtr(window, 0, 0);
      break;
    case platform::WM_ERASEBKGND:
      return 1;
    case platform::WM_SETCURSOR:
      // The picture's pointer for its row; the pen's cross without one.
      if (ink != nullptr && Valid(*ink) &&
          static_cast<int>(platform::LoWord(static_cast<std::uintptr_t>(lParam))) == platform::HTCLIENT) {
        RPInstance& instance = *ink->instance;
        const ScopedValue<std::int32_t> row(instance.evaluationRow, ink->row);
        const RPPointerChoice choice = rpEvalMousePointer(instance, PartOf(*ink).pointer.get());
        platform::SetCursor(choice.kind == RPPointerChoice::Kind::System      ? choice.cursor
                            : choice.kind == RPPointerChoice::Kind::Hyperlink ? platform::SystemCursor::Hand
                                                                              : platform::SystemCursor::Cross);
        return 1;
      }
      break;
    case platform::WM_PAINT: {
      platform::PaintStruct paint;
      platform::DeviceContext* dc = platform::BeginPaint(window, paint);
      if (dc != nullptr && ink != nullptr && Valid(*ink)) {
        // While the picture is drawn its site's repaint requests wait.
        const RPSitePainting painting(ink->site.get());
        const std::shared_ptr<RPBlobValue> item = RowItem(*ink->instance, PartOf(*ink).column, ink->row);
        const Rect client = platform::GetClientRect(window);
        dc->FillSolidRect(client, 0xFFFFFF);
        rpDrawInkPicture(*dc, client, PartOf(*ink), item.get());
        if (ink->drawing) platform::embed::DrawInk(*dc, client, {*ink->drawing}, ink->pixelsPerCm);
      }
      if (dc != nullptr) platform::EndPaint(window, paint);
      return 0;
    }
    case platform::WM_LBUTTONDOWN:
    case platform::WM_MOUSEMOVE:
    case platform::WM_LBUTTONUP:
    case platform::WM_CAPTURECHANGED:
      if (ink == nullptr) return 0;
      if (!Valid(*ink)) {
        ink->drawing.reset();
        ink->erasing = false;
        return 0;
      }
      return OnMouse(window, *ink, message, lParam);
    default:
      break;
  }
  return platform::DefWindowProc(window, message, wParam, lParam);
}

void RegisterInkWindowClass() {
  if (platform::GetClassInfo(kInkWindowClass)) return;
  platform::WindowClass windowClass;
  windowClass.name = kInkWindowClass;
  windowClass.proc = &InkWindowProc;
  windowClass.cursor = platform::SystemCursor::Cross;
  platform::RegisterClass(windowClass);
}

}  // namespace

Hwnd rpInkPicWindow(const RPInstance& instance) {
  if (!instance.window) return {};
  for (Hwnd child = platform::GetWindow(instance.window, platform::GW_CHILD); child;
       child = platform::GetWindow(child, platform::GW_HWNDNEXT)) {
    if (platform::GetClassName(child) == kInkWindowClass && StateOf(child) != nullptr) return child;
  }
  return {};
}

platform::embed::IROIControlSite* rpInkPicSite(const RPInstance& instance) {
  const Hwnd window = rpInkPicWindow(instance);
  InkWindow* ink = window ? StateOf(window) : nullptr;
  return ink != nullptr ? ink->site.get() : nullptr;
}

void rpInkPicTakeDown(RPInstance& instance) {
  if (const Hwnd window = rpInkPicWindow(instance)) platform::DestroyWindow(window);
}

std::int32_t rpInkPicPosition(RPInstance& instance, RPObjectRecord& object, std::int32_t row, std::int32_t command) {
  if (command == kInkTakeDown) {
    rpInkPicTakeDown(instance);
    return 1;
  }
  if (object.kind != ObjectKind::InkPicture || !object.part || !instance.window ||
      instance.state2.Has(State2::NestedChildInstance) || instance.table == nullptr ||
      instance.table->primary == nullptr) {
    return -1;
  }
  const auto& part = object.KindPart<RPInkPicturePart>();
  // A label's copy stands in the band's row and shows the row of its label.
  const std::int32_t slot = row;
  row += part.rowOffset;
  if (row < 0 || row >= instance.table->primary->RowCount()) return -1;
  const int column = rpBlobColumnOf(instance, &object);
  const std::shared_ptr<RPBlobValue> item = column != 0 ? RowItem(instance, column, row) : nullptr;
  Rect rect;
  // The ink over which the window is placed is held in memory from now on; its file goes. Ink that can no longer
  // be read is never collected over, nor is a picture whose ink is disabled, nor ink of another kind.
  std::optional<std::vector<std::uint8_t>> held;
  if (item != nullptr && item->TakeDocumentIntoMemory()) held = item->Document();
  if (column == 0 || part.enabled == 0 || part.inkEnabled == 0 || (item != nullptr && !held) ||
      (held && !held->empty() && !platform::embed::ReadInk(*held)) ||
      !rpGetItemRect(instance, rect, slot, &object, 0) || rect.IsEmpty()) {
    rpInkPicTakeDown(instance);
    return -1;
  }
  Hwnd window = rpInkPicWindow(instance);
  InkWindow* ink = window ? StateOf(window) : nullptr;
  if (ink != nullptr && ink->object == &object && ink->row == row) {
    platform::MoveWindow(window, rect.left, rect.top, rect.Width(), rect.Height(), true);
    PlaceSite(*ink, rect);
    return 1;
  }
  if (window) platform::DestroyWindow(window);
  RegisterInkWindowClass();
  window = platform::CreateWindowEx(0, kInkWindowClass, u"", platform::WS_CHILD | platform::WS_VISIBLE, rect.left,
                                    rect.top, rect.Width(), rect.Height(), instance.window, 0);
  if (!window) return -1;
  auto state = std::make_unique<InkWindow>();
  state->instance = &instance;
  state->object = &object;
  state->row = row;
  state->site = platform::embed::RPSiteRef(rpMakeInkSite(instance));
  PlaceSite(*state, rect);
  if (platform::DeviceContext* dc = platform::GetDC(window)) {
    if (dc->DpiX() > 0) state->pixelsPerCm = dc->DpiX() / 2.54;
    platform::ReleaseDC(window, dc);
  }
  platform::SetWindowLongPtr(window, 0, reinterpret_cast<std::intptr_t>(state.release()));
  platform::InvalidateRect(window, nullptr, false);
  return 1;
}

std::int32_t RPRecordpane::InkPicPosition(RPObjectRecord& object, std::int32_t row, std::int32_t command) {
  return rpInkPicPosition(Instance(), object, row, command);
}

void RPRecordpane::InkPicRefreshAll() {
  rpInkPicTakeDown(Instance());
}

std::int32_t RPRecordpane::InkPicSetData(std::int32_t row, std::int32_t column, std::span<const std::uint8_t> data) {
  return rpSetItemInk(Instance(), column, row, std::vector<std::uint8_t>(data.begin(), data.end())) ? 1 : 0;
}

void RPRecordpane::InkPicResetHeldData(const RPBlobValue& item) {
  RPInstance& instance = Instance();
  const Hwnd window = rpInkPicWindow(instance);
  InkWindow* ink = window ? StateOf(window) : nullptr;
  if (ink == nullptr || !Valid(*ink)) return;
  if (RowItem(instance, PartOf(*ink).column, ink->row).get() == &item) platform::DestroyWindow(window);
}

void RPRecordpane::InkPicDestroyAll() {
  RPInstance& instance = Instance();
  rpInkPicTakeDown(instance);
  if (instance.table == nullptr || instance.table->primary == nullptr || instance.table->blobColumns == 0) return;
  RPDataBuffer& primary = *instance.table->primary;
  for (int c = 1; c < instance.table->ColumnCount(); ++c) {
    const RPColumnDef& column = instance.table->columns[static_cast<std::size_t>(c)];
    if (rpBlobKeeping(column) != BlobKeeping::Ink) continue;
    for (std::int32_t r = 0; r < primary.RowCount(); ++r) {
      if (const std::shared_ptr<RPBlobValue> item = RowItem(instance, c, r)) item->container.reset();
    }
  }
}

platform::Hwnd RPRecordpane::InkPicWindow() const {
  return rpInkPicWindow(Instance());
}

}  // namespace rp
