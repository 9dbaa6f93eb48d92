#include "engine/paint/print_preview.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <vector>

#include "engine/core/band_record.h"
#include "engine/core/flag_word.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/page_table.h"
#include "engine/layout/paginator.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/objects/picture_store.h"
#include "engine/paint/paint_state.h"
#include "engine/paint/print_page.h"
#include "engine/paint/row_placement.h"
#include "engine/paint/screen_renderer.h"
#include "engine/paint/stored_colour.h"
#include "platform/draw/device_context.h"
#include "platform/text/font.h"
#include "platform/window/window_system.h"
#include "runtime/settings/settings.h"
#include "runtime/text/message_text.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace {

std::int32_t ZoomPercent(const RPInstance& instance) {
  return instance.previewZoom == 0 ? 100 : instance.previewZoom;
}

std::int32_t Scaled(std::int32_t pixels, std::int32_t zoom) {
  return static_cast<std::int32_t>(std::int64_t{pixels} * zoom / 100);
}

std::int16_t Coordinate(std::int32_t value) {
  return static_cast<std::int16_t>(std::clamp(value, 0, 32767));
}

bool ShowPreviewPart(RPInstance& instance, std::int32_t target, std::int32_t part);

std::int32_t PartsOf(const RPPageTable& pages, std::int32_t entry) {
  assert(entry >= 0 && static_cast<std::size_t>(entry) < pages.entries.size() && "an entry of the page table");
  return std::max(pages.entries[static_cast<std::size_t>(entry)].pageCount, 1);
}

// Walks `steps` printed pages (back when negative) from page `part` of `entry`: through the pages of an entry
// holding a row taller than a page, on into the entries after it (or before it). False, with both left as they
// were, when the walk would leave the table.
bool WalkPreviewParts(const RPPageTable& pages, std::int32_t& entry, std::int32_t& part, std::int32_t steps) {
  const auto count = static_cast<std::int32_t>(pages.entries.size());
  if (entry < 0 || entry >= count) return false;
  std::int32_t e = entry, p = std::clamp(part, 0, PartsOf(pages, entry) - 1);
  for (; steps > 0; --steps) {
    if (++p < PartsOf(pages, e)) continue;
    if (++e >= count) return false;
    p = 0;
  }
  for (; steps < 0; ++steps) {
    if (--p >= 0) continue;
    if (--e < 0) return false;
    p = PartsOf(pages, e) - 1;
  }
  entry = e;
  part = p;
  return true;
}

// Moves `entry` and `part` back to the first column of the sheet that shows them: a sheet holds `columns` printed
// pages, counted from the first page, as the print driver puts them on paper.
void MoveToSheetStart(const RPPageTable& pages, std::int32_t columns, std::int32_t& entry, std::int32_t& part) {
  if (columns < 2 || entry < 0 || entry >= static_cast<std::int32_t>(pages.entries.size())) return;
  part = std::clamp(part, 0, PartsOf(pages, entry) - 1);
  std::int64_t page = part;
  for (std::int32_t i = 0; i < entry; ++i) page += PartsOf(pages, i);
  WalkPreviewParts(pages, entry, part, -static_cast<std::int32_t>(page % columns));
}

// Switches a print preview into device output for a while: units convert with the printer's resolution, unzoomed.
class ScopedPrinterPixels {
 public:
  explicit ScopedPrinterPixels(RPInstance& instance) : instance_(instance) {
    instance_.state.Set(State::Printing);
    instance_.state.Clear(State::PrintPreview);
  }
  ~ScopedPrinterPixels() {
    instance_.state.Clear(State::Printing);
    instance_.state.Set(State::PrintPreview);
  }
  ScopedPrinterPixels(const ScopedPrinterPixels&) = delete;
  ScopedPrinterPixels& operator=(const ScopedPrinterPixels&) = delete;

 private:
  RPInstance& instance_;
};

}  // namespace

RPPreviewRulers rpPreviewRulers(const RPInstance& instance) {
  if (!instance.state.Has(State::PreviewRulers) || instance.style.Has(InstanceStyle::NoPreviewRulers)) return {};
  return {(instance.resolution.screenDpiX / 4) * 12 / 16, (instance.resolution.screenDpiY / 4) * 12 / 16};
}

std::int16_t rpFitZoom(std::int32_t pageWidth, std::int32_t pageHeight, RPPreviewRulers rulers,
                       std::int32_t clientWidth, std::int32_t clientHeight) {
  const std::int64_t w = std::int64_t{pageWidth} + 2 * rulers.width, h = std::int64_t{pageHeight} + 2 * rulers.height;
  const std::int64_t zx = w > clientWidth && w > 0 ? std::int64_t{std::max(clientWidth, 0)} * 100 / w : 0;
  const std::int64_t zy = h > clientHeight && h > 0 ? std::int64_t{std::max(clientHeight, 0)} * 100 / h : 0;
  // 0 says "fits already" in that direction: a page that overflows one way only is shrunk by that way's factor.
  std::int64_t zoom = 0;
  if (zx > 0 && zy > 0) {
    zoom = std::min(zx, zy);
  } else {
    zoom = std::max(zx, zy);
  }
  if (zoom == 0 && (w > clientWidth || h > clientHeight)) zoom = 1;  // a window too small for any page
  return static_cast<std::int16_t>(std::min<std::int64_t>(zoom, 32000));
}

void rpRecalcPrintMetrics(RPInstance& instance) {
  if (!instance.state.Has(State::PrintPreview) || instance.presentation == nullptr) return;
  RPRecordpane& presentation = *instance.presentation;
  const ScopedValue<bool> recalculating(rpLayoutState(instance).recalculatingPrintMetrics, true);
  presentation.EnsureHelperObjects();
  // Fonts and pens are made for the zoom: those of another zoom (or of the printer) go.
  presentation.ReleasePaintResources(instance.state2.Has(State2::HasNestedReports));
  presentation.InvalidateAllAttributes();
  RPViewOffsets& view = instance.view;
  // The part across a page wider than the paper that is shown stays shown.
  const RPHorzPages acrossBefore = rpHorzPageCount(instance);
  const std::int32_t partAcross = acrossBefore.usableWidth > 0 ? view.previewScrollX / acrossBefore.usableWidth : 0;
  const RPPreviewRulers rulers = rpPreviewRulers(instance);
  const platform::Size paper = rpPrintPaperPixels(instance);
  if (instance.previewZoomFits) {
    instance.previewZoom = rpFitZoom(paper.cx, paper.cy, rulers, view.clientWidth, view.clientHeight);
  }
  const RPPrintMargins m = rpPrintMarginPixels(instance, paper);
  const std::int32_t zoom = ZoomPercent(instance);

  // The rows are laid out in pages of the printable area at the zoom, as the band geometry of the page sees it.
  const std::int16_t clientWidth = view.clientWidth;
  const std::int16_t clientHeight = view.clientHeight;
  view.marginLeft = view.marginTop = view.marginRight = view.marginBottom = 0;
  const std::int32_t columns = std::max<std::int32_t>(instance.print.columns, 1);
  view.printColumns = static_cast<std::int16_t>(columns);
  const std::int32_t printable = Scaled(paper.cx - m.left - m.right, zoom);
  // With newspaper columns the rows are laid out in pages one column wide.
  const std::int32_t columnWidth = instance.print.columnWidth > 0
                                       ? rpUnitsToPixelsX(instance, instance.print.columnWidth)
                                       : std::max(printable / columns, 1);
  {
    // The rows of a page are laid out in printer pixels: the preview is printing in disguise. The height they fill
    // is kept: every later layout in preview paginates with it.
    const ScopedPrinterPixels printer(instance);
    // What the header and footer bands leave of the page, as tall as they are for these rows.
    rpRefreshAutoSizingBands(instance);
    const std::int32_t printerColumn = instance.print.columnWidth > 0
                                           ? rpUnitsToPixelsX(instance, instance.print.columnWidth)
                                           : std::max((paper.cx - m.left - m.right) / columns, 1);
    presentation.PaintSetClientSize(Coordinate(columns > 1 ? printerColumn : paper.cx - m.left - m.right),
                                    paper.cy - m.top - m.bottom);
    view.previewRowsHeight = view.detailAreaHeight;
  }
  presentation.PaintSetClientSize(Coordinate(columns > 1 ? columnWidth : printable),
                                  Scaled(paper.cy - m.top - m.bottom, zoom));
  view.pageHeight = view.detailAreaHeight;  // the band geometry of the page while the rows are laid out
  view.pageWidth = view.clientWidth;
  view.vScrollPos = 0;
  // The page shown stays shown in the new layout (the entries' count is checked below).
  const std::int32_t shownEntry = instance.pages != nullptr ? instance.pages->current : 0;
  const std::int32_t shownPart = instance.pages != nullptr ? instance.pages->currentPart : 0;
  rpPaginate(instance);
  if (instance.pages != nullptr) {
    instance.pages->current = shownEntry;
    instance.pages->currentPart = shownPart;
  }
  presentation.PaintSetClientSize(clientWidth, clientHeight);

  view.pageWidth = Scaled(paper.cx, zoom) + 2 * rulers.width;
  view.pageHeight = Scaled(paper.cy, zoom) + 2 * rulers.height;
  view.marginLeft = Coordinate(Scaled(m.left, zoom) + rulers.width);
  view.marginTop = Coordinate(Scaled(m.top, zoom) + rulers.height);
  view.marginRight = Coordinate(Scaled(m.right, zoom) + rulers.width);
  view.marginBottom = Coordinate(Scaled(m.bottom, zoom) + rulers.height);
  view.previewScrollY = std::clamp(view.previewScrollY, 0, std::max(view.pageHeight - view.clientHeight, 0));
  const RPHorzPages across = rpHorzPageCount(instance);
  view.previewScrollX =
      across.usableWidth > 0
          ? std::clamp<std::int32_t>(partAcross, 0, std::max<std::int32_t>(across.pages, 1) - 1) * across.usableWidth
          : 0;
  view.pageOffsetY = 0;
  if (RPPageTable* pages = instance.pages.get()) {
    const auto count = static_cast<std::int32_t>(pages->entries.size());
    if (pages->current < 0 || pages->current >= count) pages->current = 0;
    if (pages->currentPart < 0 || pages->currentPart >= PartsOf(*pages, pages->current)) pages->currentPart = 0;
    MoveToSheetStart(*pages, columns, pages->current, pages->currentPart);  // a sheet starts with its first column
  }
  rpPaintUpdateVisibleRows(instance);
}

std::int32_t rpSetMarginFromDrag(RPInstance& instance, std::int32_t x, std::int32_t y) {
  constexpr auto kMarginDraggedBit = static_cast<FirstMaskBit>(0x400);
  constexpr std::uint16_t kMarginDragged = 2329;
  const std::int16_t mode = rpLayoutState(instance).pointerMode;
  if (mode < 11 || mode > 14 || instance.presentation == nullptr) {
    RPRenderingEngine* renderer = rpRenderer(instance);
    if (!instance.window || renderer == nullptr) return 0;
    renderer->Invalidate(instance.window, nullptr, true);
    return renderer->Update(instance.window) ? 1 : 0;
  }
  const RPViewOffsets& view = instance.view;
  const platform::Size paper = rpPrintPaperPixels(instance);  // the printable area: the paper has no edges
  std::u16string request;
  {
    // The margins are pixels of the unzoomed page.
    const std::int32_t z = ZoomPercent(instance);
    const ScopedValue<std::int16_t> previewZoom(instance.previewZoom, 0);
    const ScopedValue<std::int16_t> zoom(instance.zoom, 100);
    const RPPreviewRulers r = rpPreviewRulers(instance);
    const RPPrintMargins m = rpPrintMarginPixels(instance, paper);
    const std::int32_t hs = view.splitX != 0 && x > view.splitX ? view.hScrollPos2 : view.hScrollPos;
    const auto unzoom = [z](std::int64_t pixels) {
      return static_cast<std::int32_t>(std::max<std::int64_t>(pixels, 0) * 100 / z);
    };
    // A margin that would meet the opposite one stops a pixel short of it.
    const auto limit = [](std::int32_t value, std::int32_t other, std::int32_t extent) {
      return value + other > extent ? std::max(extent - other - 1, 0) : value;
    };
    std::int32_t value = 0;
    const char16_t* name = u"";
    bool vertical = false;
    switch (mode) {
      case 11:
        value = limit(unzoom(std::int64_t{hs} - r.width + x + 1), m.right, paper.cx);
        name = u"recordpane.print.margin.left=%ld";
        break;
      case 12:
        value = limit(unzoom(std::int64_t{view.pageWidth} - r.width - (x + hs)), m.left, paper.cx);
        name = u"recordpane.print.margin.right=%ld";
        break;
      case 13:
        value = limit(unzoom(std::int64_t{view.previewScrollY} - r.height + y + 1), m.bottom, paper.cy);
        name = u"recordpane.print.margin.top=%ld";
        vertical = true;
        break;
      default:
        value = limit(unzoom(std::int64_t{view.pageHeight} - r.height - (view.previewScrollY + y)), m.top, paper.cy);
        name = u"recordpane.print.margin.bottom=%ld";
        vertical = true;
        break;
    }
    const std::int32_t units = vertical ? rpPixelsToUnitsY(instance, value) : rpPixelsToUnitsX(instance, value);
    request = runtime::FormatMessage(name, {units});
  }
  instance.presentation->ModifyRequest(request);
  if (!Enabled(instance, kMarginDraggedBit)) return 0;
  return NotifyHost(instance, kMarginDragged, RPEventArgs{});
}

std::int32_t rpRulerTickLength(std::int32_t thickness, std::int32_t tick, bool metric) {
  const std::int32_t q = thickness * 3 / 4;
  if (metric) {
    if (tick % 10 == 0) return thickness * 7 / 8;
    return tick % 5 == 0 ? q * 12 / 16 : q * 6 / 16;
  }
  if (tick % 16 == 0) return thickness * 7 / 8;
  if (tick % 8 == 0) return q * 15 / 16;
  if (tick % 4 == 0) return q * 12 / 16;
  return tick % 2 == 0 ? q * 9 / 16 : q * 6 / 16;
}

namespace {

using platform::Point;
using platform::Rect;

constexpr platform::Colour kBlack = 0x000000, kWhite = 0xFFFFFF, kBlue = 0xFF0000, kGrey = 0x808080;

// A double-headed arrow across a ruler at `p` (an x on the top and bottom rulers, a y on the side rulers), from
// `base` to the ruler's far edge.
void DrawMarginMarker(platform::DeviceContext& dc, std::int32_t p, bool horizontalRuler, std::int32_t base,
                      std::int32_t thickness) {
  std::int32_t s = dc.GetTextExtent(u"w").cx / 2;
  if (s % 2 != 0) ++s;
  s = std::max(s, 4);
  const std::int32_t e = thickness + base - 2;
  const std::int32_t a[][2] = {{p, base},
                               {p - s, base + s},
                               {p - s, base + s + 1},
                               {p - 1, base + s + 1},
                               {p - 1, e - s - 1},
                               {p - s, e - s - 1},
                               {p - s, e - s},
                               {p, e},
                               {p + s, e - s},
                               {p + s, e - s - 1},
                               {p + 1, e - s - 1},
                               {p + 1, base + s + 1},
                               {p + s, base + s + 1},
                               {p + s, base + s},
                               {p, base}};
  std::vector<Point> points;
  for (const auto& q : a) points.push_back(horizontalRuler ? Point{q[0], q[1]} : Point{q[1], q[0]});
  const platform::Pen pen = dc.SelectPen({platform::PenStyle::Solid, 0, kWhite});
  dc.Polygon(points);
  dc.SelectPen(pen);
}

// Ticks and numbers of the four rulers around a page `width` x `height` (zoomed) whose paper is `paperWidth` x
// `paperHeight` unzoomed pixels; the numbers count the paper's centimetres or inches at every zoom.
void DrawRulers(RPInstance& instance, platform::DeviceContext& dc, RPPreviewRulers r, std::int32_t hs, std::int32_t vs,
                platform::Size paper) {
  const RPViewOffsets& view = instance.view;
  // Thousandths of a centimetre rule in centimetres, thousandths of an inch in inches, other units as the regional
  // setting "iMeasure" says (1, the default: inches).
  const bool metric =
      instance.units == Units::ThousandthsCm ||
      (instance.units != Units::ThousandthsInch && runtime::shReadProfileInt(u"intl", u"iMeasure", 1) != 1);
  const std::int32_t dpiX = std::max<std::int32_t>(instance.resolution.screenDpiX, 1);
  const std::int32_t dpiY = std::max<std::int32_t>(instance.resolution.screenDpiY, 1);
  const std::int32_t w = view.pageWidth - 2 * r.width, h = view.pageHeight - 2 * r.height;
  const std::int32_t nW = std::max(metric ? (paper.cx * 10 / dpiX) * 254 / 100 : paper.cx * 16 / dpiX, 1);
  const std::int32_t nH = std::max(metric ? (paper.cy * 10 / dpiY) * 254 / 100 : paper.cy * 16 / dpiY, 1);
  const std::int32_t step = instance.previewZoom != 0 && instance.previewZoom < 50 ? 2 : 1;
  const std::int32_t unit = metric ? 10 : 16;
  const auto label = [&](std::int32_t i) { return i != 0 && i % unit == 0; };
  const auto text = [&](std::int32_t i) { return runtime::shNumberText(i / unit); };
  namespace dt = platform::draw_text;
  const unsigned flags = dt::kSingleLine | dt::kNoClip | dt::kNoPrefix;
  dc.SelectPen({platform::PenStyle::Solid, 0, kBlack});
  for (std::int32_t i = 0; i <= nW; i += step) {
    const std::int32_t x = static_cast<std::int32_t>(std::int64_t{w} * i / nW) - hs + r.width;
    const std::int32_t top = r.height - vs, bottom = view.pageHeight - vs - r.height;
    const std::int32_t l = rpRulerTickLength(r.height, i, metric);
    dc.MoveTo({x, top});
    dc.LineTo({x, top - l});
    dc.MoveTo({x, bottom});
    dc.LineTo({x, bottom + l});
    if (label(i)) {
      Rect above{x - r.width, top - l, x - 1, top};
      dc.DrawText(text(i), above, flags | dt::kRight);
      Rect below{x - r.width, bottom, x - 1, bottom + l};
      dc.DrawText(text(i), below, flags | dt::kRight | dt::kBottom);
    }
  }
  for (std::int32_t j = 0; j <= nH; j += step) {
    const std::int32_t y = static_cast<std::int32_t>(std::int64_t{h} * j / nH) - vs + r.height;
    const std::int32_t left = r.width - hs, right = view.pageWidth - hs - r.width;
    const std::int32_t l = rpRulerTickLength(r.width, j, metric);
    dc.MoveTo({left, y});
    dc.LineTo({left - l, y});
    dc.MoveTo({right, y});
    dc.LineTo({right + l, y});
    if (label(j)) {
      // Both side labels stand between the page and the tick's end: the left one from the tick's end on, the
      // right one up to it.
      Rect before{left - l, y - r.height, left, y};
      dc.DrawText(text(j), before, flags | dt::kBottom);
      Rect after{right, y - r.height, right + l, y};
      dc.DrawText(text(j), after, flags | dt::kRight | dt::kBottom);
    }
  }
}

// "PRINT.PREVIEW.BACKGROUND": the object's background inside the margin outline: its picture (over white unless
// the brush mode draws the picture over what is there), else its colour; a transparent colour leaves the paper.
void PaintPageBackground(RPInstance& instance, platform::DeviceContext& dc, std::int32_t hs, std::int32_t vs) {
  constexpr std::int16_t kPictureBrush = 6;
  const RPViewOffsets& view = instance.view;
  const RPBackgroundRecord& background = instance.backgroundSettings;
  const Rect area{view.marginLeft - hs + 1, view.marginTop - vs + 1, view.pageWidth - view.marginRight - hs,
                  view.pageHeight - view.marginBottom - vs};
  if (area.right <= area.left || area.bottom <= area.top) return;
  const auto picture =
      background.pictureFile.empty() ? nullptr : rpPictureStore(instance).BackgroundPicture(background.pictureFile);
  if (picture) {
    if (background.brushMode != kPictureBrush) dc.FillSolidRect(area, kWhite);
    dc.DrawPicture(*picture, area, 0);
  } else if (!rpIsTransparentColour(background.colour)) {
    dc.FillSolidRect(area, rpResolveColour(background.colour));
  }
}

}  // namespace

void rpPaintInstanceBackground(RPInstance& instance, platform::DeviceContext& dc, const platform::Rect& area) {
  if (area.right <= area.left || area.bottom <= area.top) return;
  const RPBackgroundRecord& background = instance.backgroundSettings;
  const auto picture =
      background.pictureFile.empty() ? nullptr : rpPictureStore(instance).BackgroundPicture(background.pictureFile);
  if (picture) {
    dc.DrawPicture(*picture, area, 0);
  } else if (!rpIsTransparentColour(background.colour)) {
    dc.FillSolidRect(area, rpResolveColour(background.colour));
  }
}

void rpPaintPrintedPageBackground(RPInstance& instance, platform::DeviceContext& dc, const platform::Rect& area) {
  if (!instance.state3.Has(State3::PrintBackground)) return;
  const std::optional<platform::Region> clip = dc.ClipRegion();
  dc.SelectClipRegion(std::nullopt);
  rpPaintInstanceBackground(instance, dc, area);
  dc.SelectClipRegion(clip);
}

void rpPaintPreviewFrame(RPInstance& instance, platform::DeviceContext& dc, bool secondPane) {
  const RPViewOffsets& view = instance.view;
  const RPPreviewRulers r = rpPreviewRulers(instance);
  const std::int32_t hs = secondPane ? view.hScrollPos2 : view.hScrollPos;
  const std::int32_t vs = view.previewScrollY;
  const platform::Pen oldPen = dc.SelectPen({platform::PenStyle::Solid, 0, kBlack});
  const platform::Brush oldBrush = dc.SelectBrush({platform::BrushStyle::Solid, kWhite});
  std::shared_ptr<const platform::Font>& rulerFont = rpPaintState(instance).rulerFont;
  if (!rulerFont) {
    rulerFont = platform::Font::Create(
        {.face = u"Tahoma", .height = -(7 * instance.resolution.screenDpiY) / 72, .weight = 400});
  }
  const auto oldFont = dc.SelectFont(rulerFont);
  const platform::BackgroundMode oldMode = dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  const platform::Colour oldText = dc.SetTextColour(kBlack);

  dc.Rectangle({r.width - hs, r.height - vs, view.pageWidth - r.width - hs + 1, view.pageHeight - r.height - vs + 1});
  if (!instance.style.Has(InstanceStyle::NoPreviewRulers)) {
    const bool outline = instance.state3.Has(State3::PrintPreviewOutline);
    dc.SelectPen({platform::PenStyle::Solid, 1, outline ? kBlue : kWhite});
    dc.SelectBrush({platform::BrushStyle::Null, kWhite});
    dc.Rectangle({view.marginLeft - hs, view.marginTop - vs, view.pageWidth - view.marginRight - hs + 1,
                  view.pageHeight - view.marginBottom - vs + 1});
  }
  if (r.width != 0 || r.height != 0) {
    DrawRulers(instance, dc, r, hs, vs, rpPrintPaperPixels(instance));
    dc.SelectBrush({platform::BrushStyle::Solid, kGrey});
    for (const std::int32_t x : {view.marginLeft - hs, view.pageWidth - view.marginRight - hs}) {
      DrawMarginMarker(dc, x, true, 1 - vs, r.height);
      DrawMarginMarker(dc, x, true, view.pageHeight - vs - r.height + 1, r.height);
    }
    for (const std::int32_t y : {view.marginTop - vs, view.pageHeight - view.marginBottom - vs}) {
      DrawMarginMarker(dc, y, false, 1 - hs, r.width);
      DrawMarginMarker(dc, y, false, view.pageWidth - r.width - hs + 1, r.width);
    }
  }
  if (instance.state3.Has(State3::PrintPreviewBackground)) PaintPageBackground(instance, dc, hs, vs);
  dc.SetTextColour(oldText);
  dc.SetBackgroundMode(oldMode);
  dc.SelectFont(oldFont);
  dc.SelectBrush(oldBrush);
  dc.SelectPen(oldPen);
}

std::int32_t rpPreviewColumnWidth(const RPInstance& instance) {
  const std::int32_t columns = std::max<std::int32_t>(instance.print.columns, 1);
  if (columns > 1 && instance.print.columnWidth > 0) return rpUnitsToPixelsX(instance, instance.print.columnWidth);
  const RPViewOffsets& view = instance.view;
  const RPPreviewRulers r = rpPreviewRulers(instance);
  const std::int32_t printable =
      view.pageWidth > 0 ? view.pageWidth - view.marginLeft - view.marginRight : view.clientWidth + 2 * r.width;
  return std::max(printable / columns, 1);
}

void rpForEachPreviewColumn(RPInstance& instance,
                            const std::function<void(const std::optional<platform::Rect>& strip)>& paint) {
  RPPageTable* pages = instance.pages.get();
  const std::int32_t columns = std::max<std::int32_t>(instance.view.printColumns, 1);
  if (columns < 2 || pages == nullptr || pages->entries.empty() || instance.table == nullptr) {
    paint(std::nullopt);
    return;
  }
  RPViewOffsets& view = instance.view;
  const RPViewOffsets saved = view;
  const std::int32_t current = pages->current, currentPart = pages->currentPart,
                     first = instance.table->firstRowOnScreen, last = instance.table->lastRowOnScreen;
  const std::int32_t width = rpPreviewColumnWidth(instance);
  const RPPreviewRulers rulers = rpPreviewRulers(instance);
  const auto count = static_cast<std::int32_t>(pages->entries.size());
  // The columns show the printed pages from the sheet's first on: the later pages of a row taller than a page,
  // then the entries after it.
  std::int32_t entry = std::clamp(current, 0, count - 1), part = currentPart;
  MoveToSheetStart(*pages, columns, entry, part);
  for (std::int32_t c = 1; c <= columns && (c == 1 || WalkPreviewParts(*pages, entry, part, 1)); ++c) {
    instance.currentPrintColumn = static_cast<std::int16_t>(c);
    pages->current = entry;
    pages->currentPart = part;
    view.marginLeft = Coordinate(saved.marginLeft + (c - 1) * width);
    rpPaintUpdateVisibleRows(instance);
    // The strip of the column on the sheet, the whole height of the paper, as the print driver clips it.
    const std::int32_t left = view.marginLeft - view.hScrollPos;
    paint(platform::Rect{left, rulers.height - view.previewScrollY, left + width,
                         view.pageHeight - rulers.height - view.previewScrollY});
  }
  instance.currentPrintColumn = 0;
  pages->current = current;
  pages->currentPart = currentPart;
  view = saved;
  rpSetRowsOnScreen(instance, first, last);  // the page aggregates of the page shown again
}

bool rpPreviewTurnPage(RPInstance& instance, PreviewPage page) {
  RPPageTable* pages = instance.pages.get();
  if (!instance.state.Has(State::PrintPreview) || pages == nullptr || pages->entries.empty()) return false;
  RPViewOffsets& view = instance.view;
  const auto count = static_cast<std::int32_t>(pages->entries.size());
  const std::int32_t columns = std::max<std::int32_t>(view.printColumns, 1);
  const RPHorzPages across = rpHorzPageCount(instance);
  const bool wide = across.pages > 1 && across.usableWidth > 0;
  const auto showAcross = [&](std::int32_t x) {
    view.previewScrollX = x;
    view.previewScrollY = 0;
    if (instance.window) platform::InvalidateRect(instance.window, nullptr, true);
    return true;
  };
  std::int32_t target = pages->current;
  switch (page) {
    case PreviewPage::First:
    case PreviewPage::Last: {
      target = page == PreviewPage::First ? 0 : count - 1;
      const bool moved = view.previewScrollX != 0;
      view.previewScrollX = 0;
      if (ShowPreviewPart(instance, target, page == PreviewPage::First ? 0 : INT32_MAX)) return true;
      return moved && showAcross(0);
    }
    case PreviewPage::Prior:
      // A report wider than the page: the part of the page to the left first, then the prior page's rightmost.
      if (wide && view.previewScrollX >= across.usableWidth)
        return showAcross(view.previewScrollX - across.usableWidth);
      [[fallthrough]];
    case PreviewPage::Next: {
      if (page == PreviewPage::Next && wide && across.totalWidth - view.previewScrollX > across.usableWidth)
        return showAcross(view.previewScrollX + across.usableWidth);
      // As many printed pages as the sheet has columns: the entry's later or earlier pages when it holds a row
      // taller than a page, then the entries after or before it.
      std::int32_t part = pages->currentPart;
      if (!WalkPreviewParts(*pages, target, part, page == PreviewPage::Next ? columns : -columns) ||
          !ShowPreviewPart(instance, target, part))
        return false;
      if (page == PreviewPage::Prior && wide) view.previewScrollX = (across.pages - 1) * across.usableWidth;
      return true;
    }
  }
  return false;
}

bool rpPreviewShowAcross(RPInstance& instance, bool rightmost) {
  if (!instance.state.Has(State::PrintPreview)) return false;
  const RPHorzPages across = rpHorzPageCount(instance);
  const std::int32_t x =
      rightmost && across.usableWidth > 0 ? (std::max<std::int32_t>(across.pages, 1) - 1) * across.usableWidth : 0;
  if (instance.view.previewScrollX == x) return false;
  instance.view.previewScrollX = x;
  if (instance.window) platform::InvalidateRect(instance.window, nullptr, true);
  return true;
}

void rpPreviewScrollBy(RPInstance& instance, std::int32_t delta) {
  RPViewOffsets& view = instance.view;
  const std::int32_t bottom = std::max(view.pageHeight - view.clientHeight, 0);
  if (delta < 0 && view.previewScrollY <= 0) {
    if (rpPreviewTurnPage(instance, PreviewPage::Prior)) view.previewScrollY = bottom;
  } else if (delta > 0 && view.previewScrollY >= bottom) {
    rpPreviewTurnPage(instance, PreviewPage::Next);
  } else {
    view.previewScrollY = std::clamp(view.previewScrollY + delta, 0, bottom);
  }
}

namespace {

// Shows page `part` of entry `target` (columns: the sheet that holds that page). False when that is shown.
bool ShowPreviewPart(RPInstance& instance, std::int32_t target, std::int32_t part) {
  RPPageTable* pages = instance.pages.get();
  if (!instance.state.Has(State::PrintPreview) || pages == nullptr) return false;
  const auto count = static_cast<std::int32_t>(pages->entries.size());
  if (target < 0 || target >= count) return false;
  part = std::clamp(part, 0, PartsOf(*pages, target) - 1);
  MoveToSheetStart(*pages, std::max<std::int32_t>(instance.view.printColumns, 1), target, part);
  if (target == pages->current && part == pages->currentPart) return false;
  pages->current = target;
  pages->currentPart = part;
  instance.view.previewScrollX = 0;
  instance.view.previewScrollY = 0;
  instance.view.pageOffsetY = 0;
  rpPaintUpdateVisibleRows(instance);
  if (instance.window) platform::InvalidateRect(instance.window, nullptr, true);
  return true;
}

}  // namespace

bool rpPreviewShowPage(RPInstance& instance, std::int32_t target) {
  return ShowPreviewPart(instance, target, 0);
}

bool rpPreviewShowPrintedPage(RPInstance& instance, std::int32_t page) {
  const RPPageTable* pages = instance.pages.get();
  std::int32_t entry = 0, part = 0;
  return pages != nullptr && pages->Locate(page, entry, part) && ShowPreviewPart(instance, entry, part);
}

}  // namespace rp

namespace rp {

void RPRecordpane::RecalcPrintMetrics() {
  RPInstance& instance = instance_;
  if (instance.state.Has(State::PrintPreview)) {
    rpRecalcPrintMetrics(instance);
    return;
  }
  // A preview shown again starts at its first page.
  if (instance.pages != nullptr) instance.pages->current = instance.pages->currentPart = 0;
  RPViewOffsets& view = instance.view;
  if (view.marginLeft == 0 && view.marginTop == 0 && view.marginRight == 0 && view.marginBottom == 0 &&
      view.previewScrollY == 0)
    return;
  view.marginLeft = view.marginTop = view.marginRight = view.marginBottom = 0;
  view.previewScrollY = view.previewScrollX = view.pageOffsetY = 0;
  view.vScrollPos = 0;
  if (instance.presentation != nullptr) {
    instance.presentation->ReleasePaintResources(instance.state2.Has(State2::HasNestedReports));
    instance.presentation->InvalidateAllAttributes();
  }
  rpPaintUpdateVisibleRows(instance);
}

}  // namespace rp
