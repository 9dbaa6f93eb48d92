/*
 * Works out which rows each web page of an instance holds and which numbers the tree pages give
 * their nodes. The page size is evaluated once and kept in the generator's run-time record; the
 * cut test and the page end are computed from it, and rpWebTreeNodes steps from page to page with
 * both. For each page it runs a render job over a renderer that writes no output and only counts
 * the bands that open. The node list is shared by those renderers, while the band count starts
 * again with each page.
 */
#include "engine/web/page_rows.h"

#include <algorithm>
#include <memory>

#include "engine/core/band_record.h"
#include "engine/core/generator_records.h"
#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/data/view_metrics.h"
#include "engine/expr/attr_eval.h"
#include "engine/web/render_job.h"
#include "engine/web/text_renderer.h"
#include "engine/web/xhtml_abs_position_renderer.h"

namespace rp {

namespace {

std::int32_t PrimaryRowCount(const RPInstance& instance) {
  if (instance.table == nullptr || instance.table->primary == nullptr) return 0;
  return instance.table->primary->RowCount();
}

bool IsTree(const RPInstance& instance) {
  return instance.presentationStyle == PresentationStyle::Tree ||
         instance.presentationStyle == PresentationStyle::GridTree;
}

// Walks one page as the XML web page renders it (the same render loop, the same bands) and numbers its bands the
// way the page does, keeping the number of every group header.
class TreeNodeNumbering final : public RPTextRenderer {
 public:
  TreeNodeNumbering(std::int32_t first, std::int32_t end, const RPHTMLGenRuntime* runtime,
                    std::vector<RPWebTreeNode>& nodes)
      : first_(first), end_(end), runtime_(runtime), nodes_(nodes) {}

  void Begin(RPInstance& instance) override {
    instance_ = &instance;
    // Held at 1 or more, so that a pixel that rounds to nothing in thousandths of an inch still
    // gives the band test a positive height.
    onePixel_ = std::max(rpUnitsToThousandthsInchY(instance, rpPixelsToUnitsY(instance, 1)), 1);
  }
  void GetRowRange(std::int32_t& first, std::int32_t& end, std::int32_t& step) override {
    first = first_;
    end = end_;
    // The same floor of 1 as in rpXHTMLPageEnd, so that the walk and the page ends count the rows
    // of a line alike.
    step = std::max<std::int32_t>(1, rpRowsAcross(instance_));
  }
  void OpenDocument() override { bands_ = 0; }
  void SetRow(std::int32_t, bool) override {}
  void EndRow(std::int32_t, bool) override {}
  bool WantBackground() override { return runtime_ != nullptr && runtime_->renderBackground; }
  bool WantForeground() override { return runtime_ != nullptr && runtime_->renderForeground; }
  void WriteRegionAttributes(std::u16string&, RPBandRecord&) override {}
  void RenderBand(RPBandRecord& band, std::int32_t row, bool fixedBand) override { Count(band, row, fixedBand); }
  // A band drawn through a region ends in the same Count as one drawn directly, so both draw on
  // one sequence of numbers.
  std::unique_ptr<RPTextRegion> CreateRegion(RPBandRecord& band) override {
    return std::make_unique<Region>(*this, band);
  }
  void CloseDocument(std::u16string*) override {}

 private:
  class Region final : public RPTextRegion {
   public:
    Region(TreeNodeNumbering& numbering, RPBandRecord& band) : numbering_(numbering), band_(band) {}
    void Render(std::int32_t row, bool fixedBand, std::int32_t) override { numbering_.Count(band_, row, fixedBand); }

   private:
    TreeNodeNumbering& numbering_;
    RPBandRecord& band_;
  };

  void Count(RPBandRecord& band, std::int32_t row, bool fixedBand) {
    // Detail bands are counted apart, and a page-break mark opens nothing.
    if (row == kPageBreakRow || &band == instance_->detail.get()) return;
    if (!rpXHTMLBandOpens(*instance_, band, onePixel_, false, fixedBand)) return;
    // The number is taken before the groups are searched, so a band that is no group header uses
    // one up too: if a page header opens first it takes 0, and the group header after it gets 1.
    const std::int32_t number = bands_++;
    for (const auto& group : instance_->groups) {
      if (group->header.get() == &band) {
        nodes_.push_back({row, static_cast<std::int32_t>(group->level) + 1, number});
        return;
      }
    }
  }

  std::int32_t first_, end_;
  const RPHTMLGenRuntime* runtime_;
  std::vector<RPWebTreeNode>& nodes_;
  RPInstance* instance_ = nullptr;
  std::int32_t onePixel_ = 1;
  std::int32_t bands_ = 0;
};

}  // namespace

std::int32_t rpWebPageSize(RPInstance& instance, RPHTMLGenRuntime& runtime) {
  // -1 marks a size not read yet. A size of 0 is a cached answer like others and is not evaluated
  // again.
  if (runtime.cachedPageSize == -1) {
    const RPHTMLGenSettings* html = instance.generators->htmlGen.get();
    std::int32_t size = 0;
    if (html != nullptr && html->pageSize)
      size = std::max<std::int32_t>(0, rpEvalNumAttr(instance, html->pageSize.get()));
    runtime.cachedPageSize = size;
  }
  return runtime.cachedPageSize;
}

bool rpXHTMLCutsPages(const RPInstance& instance, std::int32_t pageSize) {
  return pageSize != 0 && !(IsTree(instance) && PrimaryRowCount(instance) < 101);
}

std::int32_t rpXHTMLPageEnd(const RPInstance& instance, std::int32_t first, std::int32_t pageSize) {
  const std::int32_t across = std::max<std::int32_t>(1, rpRowsAcross(&instance));
  const bool labels = instance.presentationStyle == PresentationStyle::Label && across > 1;
  // Summed in 64 bits, so that a huge page size cannot wrap before the cut to the row count. With
  // 3 rows across, a page size of 10 and first row 30 the page ends at 60, or at 45 if there are
  // 45 rows; labels would end at 33.
  const std::int64_t wanted = labels ? static_cast<std::int64_t>(first) + across
                                     : static_cast<std::int64_t>(first) + static_cast<std::int64_t>(across) * pageSize;
  return static_cast<std::int32_t>(std::min<std::int64_t>(wanted, PrimaryRowCount(instance)));
}

std::vector<RPWebTreeNode> rpWebTreeNodes(RPInstance& instance, std::int32_t lastRow) {
  std::vector<RPWebTreeNode> nodes;
  if (!IsTree(instance)) return nodes;
  RPHTMLGenRuntime* runtime =
      instance.generators && instance.generators->htmlGen ? instance.generators->htmlGen->runtime.get() : nullptr;
  const std::int32_t rows = PrimaryRowCount(instance);
  const std::int32_t pageSize = runtime != nullptr ? rpWebPageSize(instance, *runtime) : 0;
  // The pages go on from the row the generator shows first; without pages there is one of every row.
  std::int32_t first = 0;
  // Clamped because the first row can come from a posted page state and be out of range. One past
  // the rows becomes the row count, and the loop below then does not start.
  if (rpXHTMLCutsPages(instance, pageSize) && runtime != nullptr) first = std::clamp(runtime->firstRow, 0, rows);
  if (lastRow < first) return nodes;
  while (first < rows) {
    const std::int32_t end = rpXHTMLCutsPages(instance, pageSize) ? rpXHTMLPageEnd(instance, first, pageSize) : rows;
    if (end <= first) break;
    TreeNodeNumbering numbering(first, end, runtime, nodes);
    RPRenderJob(numbering, instance).Run(nullptr, false);
    // The page that holds lastRow is still walked whole. With 50 rows, a page size of 20 and
    // lastRow 25, the pages 0 to 19 and 20 to 39 are numbered and the third is not.
    if (lastRow < end) break;
    first = end;
  }
  return nodes;
}

}  // namespace rp
