/*
 * Draws windows into the one raster buffer that their top-level window owns, and lends that buffer
 * out as a device context set up for a single window. BeginPaint and GetDC save the context's
 * state, move its origin and clip to the window and push an entry on a shared list; EndPaint and
 * ReleaseDC find that entry, put the state back and mark the top-level window changed.
 * PresentChanged later takes those marks and hands the pixels to the display.
 */
#include "platform/window/paint.h"

#include "platform/display/display.h"
#include "platform/draw/system_colour.h"
#include "platform/text/font.h"

#include <algorithm>
#include <vector>

#include "platform/window/scroll_bar.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_scroll_bars.h"
#include "platform/window/window_state.h"

namespace rp::platform {

using detail::Find;
using detail::GetState;
using detail::Window;

namespace {

// One borrowing of a back buffer that is still open. `level` is what Save answered before the
// window's set-up, and `paint` tells BeginPaint's entries, which count in paintDepth, from
// GetDC's, which do not.
struct OpenContext {
  Hwnd hwnd;
  DeviceContext* dc = nullptr;
  int level = 0;
  bool paint = false;
};

std::vector<OpenContext>& OpenContexts() {
  static std::vector<OpenContext> open;
  return open;
}

void MarkChanged(Hwnd hwnd) {
  if (Window* top = Find(TopLevelOf(hwnd))) {
    top->surfaceDirty = true;
    GetState().surfacesChanged = true;
  }
}

// Sets the context up for drawing in the window's client area (or, with `frame`, its whole window rectangle).
int Prepare(DeviceContext& dc, const Window& w, bool frame, const Region& clip) {
  // Saving comes before the changes below, so one Restore to this level takes back origin, layout
  // and clip together.
  const int level = dc.Save();
  const Hwnd top = TopLevelOf(w.self);
  Point origin = ClientOriginInTopLevel(w.self);
  // A frame starts above and left of the client area by the client's offset in the window: client
  // origin (13, 42) and offset (3, 22) give (10, 20).
  if (frame) {
    const Rect client = detail::ClientRectInWindow(w);
    origin = {origin.x - client.left, origin.y - client.top};
  }
  (void)top;
  dc.SetWindowOrigin({0, 0});
  dc.SetViewportOrigin(origin);
  if (w.exStyle & WS_EX_LAYOUTRTL) {
    dc.SetLayoutRightToLeft(true, frame ? w.rect.Width() : GetClientRect(w.self).Width());
  }
  // `clip` counts from the origin chosen above: window coordinates for a frame, client coordinates
  // otherwise.
  dc.SelectClipRegion(clip);
  return level;
}

void Fill(DeviceContext& dc, const Rect& r, int colourIndex) {
  if (!r.IsEmpty()) {
    dc.FillSolidRect(r, GetSysColor(colourIndex));
  }
}

// Light top-left and dark bottom-right edges of a raised rectangle.
void RaisedEdge(DeviceContext& dc, const Rect& r) {
  if (r.IsEmpty()) {
    return;
  }
  Fill(dc, {r.left, r.top, r.right, r.top + 1}, COLOR_BTNHIGHLIGHT);
  Fill(dc, {r.left, r.top, r.left + 1, r.bottom}, COLOR_BTNHIGHLIGHT);
  Fill(dc, {r.left, r.bottom - 1, r.right, r.bottom}, COLOR_BTNSHADOW);
  Fill(dc, {r.right - 1, r.top, r.right, r.bottom}, COLOR_BTNSHADOW);
}

// `up` means towards smaller coordinates, so left on a horizontal bar. In a 16 by 16 box at (0, 0)
// the vertical up arrow has its base from (4, 10) to (12, 10) and its tip at (8, 6).
void Arrow(DeviceContext& dc, const Rect& r, bool vertical, bool up, bool enabled) {
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  const int size = std::max(std::min(r.Width(), r.Height()) / 4, 1);
  std::vector<Point> points;
  if (vertical) {
    const int tip = up ? cy - size / 2 : cy + size / 2, base = up ? tip + size : tip - size;
    points = {{cx - size, base}, {cx + size, base}, {cx, tip}};
  } else {
    const int tip = up ? cx - size / 2 : cx + size / 2, base = up ? tip + size : tip - size;
    points = {{base, cy - size}, {base, cy + size}, {tip, cy}};
  }
  const Colour colour = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  const Pen oldPen = dc.SelectPen({PenStyle::Solid, 0, colour});
  const Brush oldBrush = dc.SelectBrush({BrushStyle::Solid, colour});
  dc.Polygon(points);
  dc.SelectPen(oldPen);
  dc.SelectBrush(oldBrush);
}

// A raised button with a cross, two pixels thick, a quarter of the side in from each edge.
void CloseBox(DeviceContext& dc, const Rect& box) {
  Fill(dc, box, COLOR_BTNFACE);
  RaisedEdge(dc, box);
  const int inset = std::max(box.Width() / 4, 2);
  const Rect x = box.Inflate(-inset, -inset);
  const Pen oldPen = dc.SelectPen({PenStyle::Solid, 0, GetSysColor(COLOR_BTNTEXT)});
  for (int shift = 0; shift < 2; ++shift) {
    dc.MoveTo({x.left + shift, x.top});
    dc.LineTo({x.right + shift, x.bottom});
    dc.MoveTo({x.right - 1 + shift, x.top});
    dc.LineTo({x.left - 1 + shift, x.bottom});
  }
  dc.SelectPen(oldPen);
}

void PaintFrame(Hwnd hwnd) {
  Window* w = Find(hwnd);
  if (!w) {
    return;
  }
  DeviceContext* dc = BackBuffer(TopLevelOf(hwnd));
  if (!dc) {
    return;
  }
  const Rect whole{0, 0, w->rect.Width(), w->rect.Height()};
  const Rect client = detail::ClientRectInWindow(*w);
  // The visible part of the window, in window coordinates.
  const Point shift = ScreenToClient(hwnd, detail::WindowOriginOnScreen(*w));
  Region visible(whole);
  // A child shows only where its parent's client area is visible. Subtracting the child's corner
  // turns that region into window coordinates: for a child at x = 10, a parent visible from 0 to
  // 100 becomes -10 to 90.
  if (w->IsChild()) {
    const Region clientVisible = VisibleClientRegion(w->parent);
    visible = visible.Intersect(clientVisible.Offset(-w->rect.left, -w->rect.top));
  }
  (void)shift;
  // Taking the client area out of the clip lets the fill of the whole rectangle below leave the
  // window's content alone.
  const Region frame = visible.Subtract(Region(client));
  if (frame.IsEmpty()) {
    return;
  }
  const int level = Prepare(*dc, *w, true, frame);
  const bool active = GetActiveWindow() == TopLevelOf(hwnd);
  Fill(*dc, whole, COLOR_BTNFACE);
  if (w->style & (WS_BORDER | WS_THICKFRAME | WS_DLGFRAME)) {
    dc->FrameRect(whole, {BrushStyle::Solid, GetSysColor(COLOR_WINDOWFRAME)});
  }
  if (const std::optional<Rect> caption = detail::CaptionRectInWindow(*w)) {
    Rect bar = *caption;
    Fill(*dc, bar, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    if (const std::optional<Rect> box = detail::CloseBoxRectInWindow(*w)) {
      CloseBox(*dc, *box);
      bar.right = box->left - 2;
    }
    dc->SelectFont(Font::Create(CaptionFont()));
    dc->SetTextColour(GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    dc->SetBackgroundMode(BackgroundMode::Transparent);
    Rect text = bar.Inflate(-4, 0);
    dc->DrawText(w->text, text,
                 draw_text::kSingleLine | draw_text::kVCenter | draw_text::kEndEllipsis | draw_text::kNoPrefix);
  }
  // A sunken edge: RaisedEdge's colours swapped, drawn as the outermost line of a ring two pixels
  // wide.
  if (w->exStyle & WS_EX_CLIENTEDGE) {
    const Rect edge = client.Inflate(2, 2);
    Fill(*dc, {edge.left, edge.top, edge.right, edge.top + 1}, COLOR_BTNSHADOW);
    Fill(*dc, {edge.left, edge.top, edge.left + 1, edge.bottom}, COLOR_BTNSHADOW);
    Fill(*dc, {edge.left, edge.bottom - 1, edge.right, edge.bottom}, COLOR_BTNHIGHLIGHT);
    Fill(*dc, {edge.right - 1, edge.top, edge.right, edge.bottom}, COLOR_BTNHIGHLIGHT);
  }
  const auto& tracking = GetState().barTracking;
  for (int bar : {SB_HORZ, SB_VERT}) {
    if (auto layout = OwnScrollBarLayout(hwnd, bar)) {
      const bool pressed = tracking && tracking->hwnd == hwnd && tracking->bar == bar;
      PaintScrollBar(*dc, *layout, IsOwnScrollBarEnabled(hwnd, bar),
                     pressed ? static_cast<int>(tracking->tracker.PressedPart()) : 0);
    }
  }
  dc->Restore(level);
  MarkChanged(hwnd);
}

}  // namespace

const FontDescription& CaptionFont() {
  static const FontDescription kCaptionFont{u"Tahoma", -11, 0, 700};
  return kCaptionFont;
}

namespace detail {

LResult DefaultPaintMessage(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  Window* w = Find(hwnd);
  if (!w) {
    return 0;
  }
  switch (message) {
    case WM_ERASEBKGND: {
      auto* dc = reinterpret_cast<DeviceContext*>(wParam);
      const Colour background = w->windowClass->definition.background;
      // An answer of 0 tells BeginPaint that nothing was erased, and it then sets the `erase`
      // field for the painter.
      if (!dc || background == kNoColour) {
        return 0;
      }
      dc->FillSolidRect(GetClientRect(hwnd), ResolveColour(background));
      return 1;
    }
    case WM_NCPAINT:
      PaintFrame(hwnd);
      return 0;
    // The pair draws no content, yet it validates the window and sends the frame and erase
    // messages that are due.
    case WM_PAINT: {
      PaintStruct paint;
      BeginPaint(hwnd, paint);
      EndPaint(hwnd, paint);
      return 0;
    }
    default:
      return 0;
  }
}

// Closes the paints left open beyond `depth`, innermost first. GetDC entries met on the way are
// closed too but do not lower the count: with paint A, paint B and a GetDC entry stacked and
// `depth` 1, the GetDC entry goes, then B, and A stays.
void EndPaintsAbove(std::size_t depth) {
  auto& open = OpenContexts();
  auto& state = GetState();
  while (state.paintDepth > depth && !open.empty()) {
    const OpenContext context = open.back();
    open.pop_back();
    if (context.paint) {
      state.paintDepth--;
    }
    // The context belongs to the top-level window's surface, so it is touched only while that
    // window is still found.
    if (Find(TopLevelOf(context.hwnd))) {
      context.dc->Restore(context.level);
    }
  }
}

void PresentChanged(Display& display) {
  GetState().surfacesChanged = false;
  for (Hwnd top : std::vector<Hwnd>(GetState().topLevels)) {
    const Window* w = Find(top);
    // Taking the mark comes last in the test, so a hidden window, or one without a buffer, keeps
    // its mark.
    if (!w || !w->Visible() || !w->surface || !TakeBackBufferChanged(top)) {
      continue;
    }
    const auto* buffer = static_cast<const DeviceContext*>(w->surface.get());
    display.Present(top, buffer->DeviceSize(), buffer->Pixels());
  }
}

}  // namespace detail

DeviceContext* BackBuffer(Hwnd topLevel) {
  Window* w = Find(topLevel);
  if (!w || w->IsChild()) {
    return nullptr;
  }
  const Size size{std::max(w->rect.Width(), 1), std::max(w->rect.Height(), 1)};
  auto* current = static_cast<DeviceContext*>(w->surface.get());
  if (current && current->DeviceSize() == size) {
    return current;
  }
  std::shared_ptr<DeviceContext> buffer = DeviceContext::CreateRaster(size.cx, size.cy, kScreenDpi);
  // When no new buffer can be made, the old one is answered at its old size, or null if there was
  // none.
  if (!buffer) {
    return current;
  }
  if (current) {
    buffer->BitBlt({0, 0, size.cx, size.cy}, *current, {0, 0});
  }
  w->surface = std::move(buffer);
  return static_cast<DeviceContext*>(w->surface.get());
}

bool TakeBackBufferChanged(Hwnd topLevel) {
  Window* w = Find(topLevel);
  if (!w || !w->surfaceDirty) {
    return false;
  }
  w->surfaceDirty = false;
  return true;
}

namespace {

// A window that does not clip its children paints over them. A child that painted before it, and is valid by
// now, paints again after it wherever `region` (the parent's client coordinates) covers it, its frame included.
void RepaintChildrenUnder(const Window& parent, const Region& region) {
  for (Hwnd child : parent.children) {
    Window* c = Find(child);
    if (!c || !c->Visible() || !detail::Drawable(*c)) {
      continue;
    }
    const Region covered = region.Intersect(Region(c->rect));
    if (covered.IsEmpty()) {
      continue;
    }
    const Rect client = detail::ClientRectInWindow(*c);
    const Point origin{c->rect.left + client.left, c->rect.top + client.top};
    const Rect clientInParent{origin.x, origin.y, origin.x + client.Width(), origin.y + client.Height()};
    // What is covered outside the child's client area lies on its frame. For a child from 10 to
    // 110 with its client area from 12 to 108, a region ending at 11 touches the frame alone.
    if (!covered.Subtract(Region(clientInParent)).IsEmpty()) {
      detail::SetUpdate(*c, c->update, true);
    }
    detail::InvalidateTree(*c, covered.Offset(-origin.x, -origin.y), true);
  }
}

}  // namespace

// The order of the steps matters: the frame message may still add to the update region, the region
// is then taken and emptied, and only after that does the erase message go out.
DeviceContext* BeginPaint(Hwnd hwnd, PaintStruct& paint) {
  paint = PaintStruct();
  Window* w = Find(hwnd);
  if (!w) {
    return nullptr;
  }
  // Emptying a hidden window's region keeps it from staying due for a paint that would draw
  // nothing.
  if (!IsWindowVisible(hwnd)) {
    detail::SetUpdate(*w, Region(), false);
    return nullptr;
  }
  DeviceContext* dc = BackBuffer(TopLevelOf(hwnd));
  if (!dc) {
    return nullptr;
  }
  // The frame's mark is cleared before the message goes out, so a frame invalidated by the handler
  // is painted again later. The handler may also destroy the window, hence the second lookup.
  if (w->frameDirty) {
    detail::SetUpdate(*w, w->update, false);
    SendMessage(hwnd, WM_NCPAINT, 1, 0);
    if ((w = Find(hwnd)) == nullptr) {
      return nullptr;
    }
  }
  paint.region = w->update;
  paint.paint = paint.region.Bounds();
  const bool erase = w->erase;
  if (!(w->style & WS_CLIPCHILDREN)) {
    RepaintChildrenUnder(*w, paint.region);
  }
  detail::SetUpdate(*w, Region(), false);
  paint.savedLevel = Prepare(*dc, *w, false, paint.region.Intersect(VisibleClientRegion(hwnd)));
  paint.dc = dc;
  // Entered before the erase message, so that a borrowing made by its handler stacks on top of
  // this one.
  OpenContexts().push_back({hwnd, dc, paint.savedLevel, true});
  GetState().paintDepth++;
  if (erase) {
    paint.erase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WParam>(dc), 0) == 0;
  }
  return dc;
}

// Matches window, context and level together, innermost first. A paint that BeginPaint refused has
// a null context and matches no entry, so ending it changes nothing.
void EndPaint(Hwnd hwnd, const PaintStruct& paint) {
  auto& open = OpenContexts();
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    if (it->paint && it->hwnd == hwnd && it->dc == paint.dc && it->level == paint.savedLevel) {
      if (Find(TopLevelOf(hwnd))) {
        it->dc->Restore(it->level);
      }
      open.erase(std::next(it).base());
      GetState().paintDepth--;
      MarkChanged(hwnd);
      return;
    }
  }
}

DeviceContext* GetDC(Hwnd hwnd) {
  const Window* w = Find(hwnd);
  if (!w) {
    return nullptr;
  }
  DeviceContext* dc = BackBuffer(TopLevelOf(hwnd));
  if (!dc) {
    return nullptr;
  }
  OpenContexts().push_back({hwnd, dc, Prepare(*dc, *w, false, VisibleClientRegion(hwnd)), false});
  return dc;
}

// Repeated GetDC calls for a window can answer the same pointer, so the innermost entry is the one
// released. False means that no GetDC entry matched; BeginPaint's entries are passed over.
bool ReleaseDC(Hwnd hwnd, DeviceContext* dc) {
  auto& open = OpenContexts();
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    if (!it->paint && it->hwnd == hwnd && it->dc == dc) {
      if (Find(TopLevelOf(hwnd))) {
        dc->Restore(it->level);
      }
      open.erase(std::next(it).base());
      MarkChanged(hwnd);
      return true;
    }
  }
  return false;
}

// With an area from 0 to 100 and dx = 10, the pixels from 0 to 90 move to 10 to 100, and 0 to 10
// is stale. A shift beyond the area leaves all of it stale, a shift of nothing none.
bool ScrollDC(DeviceContext& dc, int dx, int dy, const Rect& scroll, const Rect* clip, Region* update,
              Rect* updateRect) {
  Region area(clip ? scroll.Intersect(*clip) : scroll);
  if (const auto current = dc.ClipRegion()) {
    area = area.Intersect(*current);
  }
  const Region moved = area.Offset(dx, dy).Intersect(area);
  if (!moved.IsEmpty() && (dx != 0 || dy != 0)) {
    const Rect source = area.Bounds();
    // Source and destination may overlap, so the pixels go through a copy. If it cannot be made,
    // `update` and `updateRect` stay unwritten.
    std::unique_ptr<DeviceContext> copy = dc.CreateCompatible(source.Width(), source.Height());
    if (!copy) {
      return false;
    }
    copy->BitBlt({0, 0, source.Width(), source.Height()}, dc, {source.left, source.top});
    const int level = dc.Save();
    dc.SelectClipRegion(moved);  // within the old clip: nothing widens
    dc.BitBlt(source.Offset(dx, dy), *copy, {0, 0});
    dc.Restore(level);
  }
  const Region stale = area.Subtract(moved);
  if (update) {
    *update = stale;
  }
  if (updateRect) {
    *updateRect = stale.Bounds();
  }
  return true;
}

// `pressedPart` is the number of a ScrollBarPart. A pressed page area darkens the track up to the
// thumb: with a track from 16 to 184 and a thumb from 40 to 70, PageUp darkens 16 to 40 and
// PageDown 70 to 184. Without a thumb the whole track darkens.
void PaintScrollBar(DeviceContext& dc, const ScrollBarLayout& layout, bool enabled, int pressedPart) {
  const auto pressed = static_cast<ScrollBarPart>(pressedPart);
  Fill(dc, layout.track, COLOR_SCROLLBAR);
  if (pressed == ScrollBarPart::PageUp || pressed == ScrollBarPart::PageDown) {
    Rect area = layout.track;
    if (!layout.thumb.IsEmpty()) {
      if (layout.vertical) {
        (pressed == ScrollBarPart::PageUp ? area.bottom : area.top) =
            pressed == ScrollBarPart::PageUp ? layout.thumb.top : layout.thumb.bottom;
      } else {
        (pressed == ScrollBarPart::PageUp ? area.right : area.left) =
            pressed == ScrollBarPart::PageUp ? layout.thumb.left : layout.thumb.right;
      }
    }
    Fill(dc, area, COLOR_BTNSHADOW);
  }
  for (const auto& [rect, part, up] : {std::tuple{layout.lineUp, ScrollBarPart::LineUp, true},
                                       std::tuple{layout.lineDown, ScrollBarPart::LineDown, false}}) {
    if (rect.IsEmpty()) {
      continue;
    }
    Fill(dc, rect, pressed == part ? COLOR_BTNSHADOW : COLOR_BTNFACE);
    if (pressed != part) {
      RaisedEdge(dc, rect);
    }
    Arrow(dc, rect, layout.vertical, up, enabled);
  }
  // A disabled bar shows no thumb, even where the layout has one.
  if (enabled && !layout.thumb.IsEmpty()) {
    Fill(dc, layout.thumb, COLOR_BTNFACE);
    RaisedEdge(dc, layout.thumb);
  }
}

}  // namespace rp::platform
