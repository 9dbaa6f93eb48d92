#include "engine/paint/metafile_picture.h"

#include <algorithm>
#include <memory>

#include "engine/core/flag_word.h"
#include "engine/core/instance.h"
#include "engine/core/object_walk.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/data/table.h"
#include "engine/data/table_record.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/object_geometry.h"
#include "engine/layout/row_geometry.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/control_paint.h"
#include "engine/paint/paint_context.h"
#include "platform/draw/device_context.h"
#include "platform/draw/wmf_conversion.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_system.h"

namespace rp {
namespace {

// The picture's description: the application's name, an empty picture name and the closing pair of NULs.
const std::u16string kDescription =
    std::u16string(u"Glimmerstack Recordpane Enhanced Metafile") + u'\0' + u'\0' + u'\0';

constexpr std::int32_t kMaxPictureSide = kMaxMetafileSide;
constexpr std::int32_t kReportWidthMargin = 8;

// The first graph that sizes to the display: its height, in pixels, and its width, in the Recordpane's units.
struct DisplayGraphSize {
  std::int32_t height = 0, width = 0;
};

std::optional<DisplayGraphSize> SizeToDisplayGraph(RPInstance& instance) {
  struct Found {
    RPInstance* instance;
    std::optional<DisplayGraphSize> size;
  } found{&instance, std::nullopt};
  instance.presentation->ForEachGobOfKind(
      [](RPRecordpane&, RPGob& gob, void* argument) {
        auto& out = *static_cast<Found*>(argument);
        RPObjectRecord* record = gob.Record();
        if (record == nullptr || !record->flags.Has(ObjectFlag::SizeToDisplay)) return 0;
        out.size = DisplayGraphSize{rpGeometryValue(*out.instance, *record, GobGeometry::Height),
                                    rpGeometryValue(*out.instance, *record, GobGeometry::Width)};
        return 1;
      },
      &found, static_cast<int>(ObjectKind::Graph));
  return found.size;
}

// Every band and every row, stacked: the headers, the rows with their group bands, the footer and a summary that
// holds objects.
std::int64_t WholeHeight(RPInstance& instance) {
  RPRowGeometry& rows = rpRowGeometry(instance);
  if (rpDetailHasVariableHeight(instance)) {
    // A line counts with the design height until it is measured: every line is measured, as the paint will, up to
    // the first that reaches beyond the largest picture.
    const std::int32_t count = rows.RowCount(), across = std::max(rows.RowsAcross(), 1);
    for (std::int32_t row = 0; row < count; row += across) {
      if (rows.Span(row).Bottom() > kMaxPictureSide) break;
    }
  }
  std::int64_t height = rpSumHeaderHeights(instance) + rows.TotalHeight();
  height += rpBandHeightPixels(instance, instance.footer.get());
  if (instance.summary && !instance.summary->objects.empty()) {
    height += rpBandHeightPixels(instance, instance.summary.get());
  }
  return height;
}

// Paints the whole instance into a new metafile context; `windows` makes the picture anisotropic. The display
// state is put back afterwards, whatever happens.
std::optional<RPMetafileBits> PaintPicture(RPInstance& instance, std::int32_t width, std::int32_t height, bool windows,
                                           RPMetafileSize* tooLarge = nullptr) {
  RPRecordpane* presentation = instance.presentation.get();
  if (presentation == nullptr) {
    return std::nullopt;
  }
  presentation->EnsureHelperObjects();
  const RPViewOffsets savedView = instance.view;
  const bool preview = instance.state.Has(State::PrintPreview);
  const std::int32_t savedFirst = instance.table ? instance.table->firstRowOnScreen : 0;
  const std::int32_t savedLast = instance.table ? instance.table->lastRowOnScreen : 0;

  std::optional<RPMetafileBits> result;
  {
    // Painting starts at the top-left corner, outside print preview, at the screen's resolution.
    const ScopedFlag metafile(instance.state2, State2::OwnResolution);
    instance.state.Set(State::PrintPreview, false);
    presentation->ReleasePaintResources(true);
    presentation->InvalidateAllAttributes();
    instance.view.hScrollPos = instance.view.hScrollPos2 = 0;
    instance.view.vScrollPos = instance.view.vScrollPos2 = 0;
    instance.view.previewScrollX = instance.view.previewScrollY = instance.view.pageOffsetY = 0;
    instance.view.splitX = 0;

    const std::optional<DisplayGraphSize> graph = SizeToDisplayGraph(instance);
    std::int64_t h = graph ? graph->height : WholeHeight(instance);
    // A picture of a graph-style object shows its graph as wide as the screen: the report is that wide. (Both
    // kinds of metafile: a Windows metafile held to the objects' width would be a sliver, as a graph-style object
    // has no other objects.)
    const bool screenWide = instance.presentationStyle == PresentationStyle::Graph;
    const int screenWidth = platform::GetSystemMetrics(platform::SM_CXSCREEN);
    if (screenWide && screenWidth > 0) instance.widestObjectExtent = rpPixelsToUnitsX(instance, screenWidth);
    std::int64_t w = std::int64_t{rpUnitsToPixelsX(instance, instance.widestObjectExtent)} + kReportWidthMargin;
    // The report's width leaves out a graph that fills the display: the picture is at least as wide as the graph,
    // which would otherwise fill a sliver.
    if (graph) w = std::max<std::int64_t>(w, rpUnitsToPixelsX(instance, graph->width));
    if (width != 0 && height != 0) {
      w = width;
      h = height;
    }
    if (instance.state2.Has(State2::HasOleObjects)) {
      w = savedView.clientWidth;
      h = savedView.clientHeight;
    }
    if (w > 0 && h > 0 && std::max(w, h) > kMaxPictureSide && tooLarge != nullptr) *tooLarge = {w, h};
    if (w > 0 && h > 0 && std::max(w, h) <= kMaxPictureSide) {
      const int pw = static_cast<int>(w), ph = static_cast<int>(h);
      // The graph of a graph-style object fills the screen's width, and the picture's height so that none of it is
      // cut off.
      rpPaintPrepareView(instance, screenWide ? screenWidth : pw, ph);
      // Every row of the Primary buffer is painted.
      const std::int32_t rows = rpTableRowCount(instance);
      if (instance.table) rpSetRowsOnScreen(instance, rows > 0 ? 0 : -1, rows - 1);
      auto dc = platform::DeviceContext::CreateMetafile(pw, ph, 96, kDescription);
      if (windows) dc->SetMetafileAnisotropic({pw, ph});
      const platform::Rect area{0, 0, pw, ph};
      RPPaintContext context;
      context.dc = dc.get();
      context.paintRequest = area;
      context.externalTarget = true;
      rpPaintControlBackground(instance, *dc, area);
      presentation->PaintWithContext(context);
      if (std::optional<std::string> bytes = dc->FinishMetafile()) {
        result = RPMetafileBits{std::move(*bytes), pw, ph};
      }
    }
  }

  // Everything the paint changed goes back: the display, the rows on screen, print preview and its pages.
  presentation->ReleasePaintResources(true);
  presentation->InvalidateAllAttributes();
  instance.view = savedView;
  instance.state.Set(State::PrintPreview, preview);
  if (preview) presentation->RecalcPrintMetrics();
  rpPaintPrepareView(instance, savedView.clientWidth, savedView.clientHeight);
  if (instance.table) rpSetRowsOnScreen(instance, savedFirst, savedLast);
  rpComputeVisibleRows(instance);
  if (instance.window) {
    rpInvalidate(instance, nullptr, true);
    platform::UpdateWindow(instance.window);
  }
  return result;
}

}  // namespace

std::optional<RPMetafileBits> rpEnhancedMetaFile(RPInstance& instance, std::int32_t width, std::int32_t height,
                                                 RPMetafileSize* tooLarge) {
  return PaintPicture(instance, width, height, false, tooLarge);
}

std::optional<RPMetafileBits> rpWindowsMetaFile(RPInstance& instance, std::int32_t width, std::int32_t height) {
  std::optional<RPMetafileBits> picture = PaintPicture(instance, width, height, true);
  if (!picture) return std::nullopt;
  std::optional<std::string> converted = platform::ConvertToWindowsMetafile(picture->bytes);
  if (!converted) return std::nullopt;
  picture->bytes = std::move(*converted);
  return picture;
}

}  // namespace rp
