/*
 * Drives a text renderer over an instance's rows in one pass: the opening bands, then for each row
 * the group headers, the detail and the trailers, then the closing bands and the end of the
 * document. Run holds the control flow, while the renderer supplies the row range, the regions and
 * the text. Detail and group regions are made once before the loop and rendered again row by row;
 * the opening and closing bands go through RenderBand.
 */
#include "engine/web/render_job.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/band_record.h"
#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/data/group_break.h"
#include "engine/data/regroup.h"
#include "engine/data/table.h"
#include "engine/web/text_renderer.h"

namespace rp {

namespace {

bool Present(const std::unique_ptr<RPBandRecord>& band) {
  return band && !band->objects.empty();
}

// A group band renders for its rows only when it is taller than one unit and holds objects.
bool RendersForRows(const std::unique_ptr<RPBandRecord>& band) {
  return band && band->height > 1 && !band->objects.empty();
}

// Puts the instance's current row back however the run ends.
class CurrentRowGuard {
 public:
  explicit CurrentRowGuard(RPInstance& instance) : instance_(instance), saved_(instance.evaluationRow) {}
  ~CurrentRowGuard() { instance_.evaluationRow = saved_; }
  CurrentRowGuard(const CurrentRowGuard&) = delete;
  CurrentRowGuard& operator=(const CurrentRowGuard&) = delete;

 private:
  RPInstance& instance_;
  std::int32_t saved_;
};

// Held in the order of the instance's groups. A pointer is null when the group lacks that band or
// the renderer makes no region for it.
struct GroupRegions {
  std::unique_ptr<RPTextRegion> header, trailer;
};

std::unique_ptr<RPTextRegion> RegionFor(RPTextRenderer& renderer, const std::unique_ptr<RPBandRecord>& band) {
  return band ? renderer.CreateRegion(*band) : nullptr;
}

}  // namespace

void RPTextRenderer::RenderBandThroughRegion(RPBandRecord& band, std::int32_t row, bool fixedBand) {
  if (auto region = CreateRegion(band)) region->Render(row, fixedBand, kOpenEndRow);
}

void RPRenderJob::Run(std::u16string* out, bool summaryFixed) {
  RPTextRenderer& r = renderer_;
  RPInstance& in = instance_;
  CurrentRowGuard keepRow(in);

  r.Begin(in);
  std::int32_t first = 0, end = 0, step = 1;
  r.GetRowRange(first, end, step);
  // A step below one would keep the row loop from moving forward.
  if (step < 1) step = 1;
  r.OpenDocument();

  in.evaluationRow = first;
  r.SetRow(first, true);
  if (r.WantBackground() && Present(in.background)) r.RenderBand(*in.background, first, true);
  for (const auto& header : in.headers) {
    if (header) r.RenderBand(*header, first, true);
  }
  r.EndRow(first, true);

  std::unique_ptr<RPTextRegion> detailRegion = RegionFor(r, in.detail);
  std::vector<GroupRegions> groupRegions;
  groupRegions.reserve(in.groups.size());
  for (const auto& group : in.groups) {
    groupRegions.push_back({RegionFor(r, group->header), RegionFor(r, group->trailer)});
  }
  const auto groupCount = static_cast<std::int32_t>(in.groups.size());
  const bool marksPageBreaks = !in.state3.Has(State3::GeneratingWeb);

  bool firstRow = true;
  std::int32_t row = first;
  for (; row < end; row += step) {
    in.evaluationRow = row;
    r.SetRow(row, false);
    r.BeginRow();
    const RPGroupBreak* breaks = rpGroupBreakOf(in, row);

    // Every group's header opens before the first rendered row, whatever its break record says: the second page
    // of a paged document starts with all of them.
    std::int32_t startGroup = firstRow ? 0 : (breaks ? breaks->firstGroup : kNoGroup);
    firstRow = false;
    if (startGroup >= 0) {
      // An opening group reopens the groups inside it, outermost first: with three groups and a
      // start of 1, headers 1 and 2 render.
      for (std::int32_t g = startGroup; g < groupCount; ++g) {
        if (RendersForRows(in.groups[g]->header) && groupRegions[g].header) {
          groupRegions[g].header->Render(row, false, kOpenEndRow);
        }
      }
    }

    if (detailRegion) detailRegion->Render(row, false, end);

    if (breaks && breaks->endingGroup >= 0 && breaks->endingGroup < groupCount) {
      const std::int32_t outermost = breaks->endingGroup;
      // Trailers close from the innermost group outwards: with three groups and an ending group of
      // 1, trailer 2 comes before trailer 1.
      for (std::int32_t g = groupCount - 1; g >= outermost; --g) {
        if (RendersForRows(in.groups[g]->trailer) && groupRegions[g].trailer) {
          groupRegions[g].trailer->Render(row, false, kOpenEndRow);
        }
        // The test against the outermost ending group allows one mark per row, after its last
        // trailer, however many groups end there.
        if (marksPageBreaks && in.groups[g]->newPage && row < end - 1 && g == outermost && in.detail) {
          r.RenderBand(*in.detail, kPageBreakRow, false);
        }
      }
    }
    r.EndRow(row, false);
  }

  // The loop leaves row one step past the last rendered one: rows 0 to 9 end with row 10 and last
  // 9. An empty range gives first minus step.
  const std::int32_t last = row - step;
  r.SetRow(last, true);
  const std::int32_t rowCount = rpTableRowCount(in);
  // The summary belongs to the end of the table: a page that stops at row 20 of 50 gets its footer
  // but no summary.
  if (row >= rowCount && rowCount > 0 && Present(in.summary)) r.RenderBand(*in.summary, last, summaryFixed);
  if (Present(in.footer)) r.RenderBand(*in.footer, last, summaryFixed);
  if (r.WantForeground() && Present(in.foreground)) r.RenderBand(*in.foreground, first, true);
  r.EndRow(last, true);
  r.CloseDocument(out);
}

}  // namespace rp
