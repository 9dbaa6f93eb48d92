#pragma once
// The contract of every text-document renderer (HTML, XHTML, the plain-text export) and of the regions through
// which a renderer lays out one band. The render job (render_job.h) calls these operations in a fixed order; the
// renderer decides what it writes.

#include <cstdint>
#include <memory>
#include <string>

namespace rp {

struct RPInstance;
struct RPBandRecord;

// The row that marks a page break after the trailers of a group that starts a new page; web regions render
// nothing for it.
inline constexpr std::int32_t kPageBreakRow = -99999;
// The end row handed to group bands and to bands rendered once.
inline constexpr std::int32_t kOpenEndRow = 0x7FFFFFFF;

// One band's layout and output. A derived region keeps its renderer, the instance and its band.
class RPTextRegion {
 public:
  virtual ~RPTextRegion() = default;
  // Renders the band for `row` (kPageBreakRow: a page-break mark). `fixedBand` is true when the band is rendered
  // once as a whole (background, headers, foreground; summary and footer when the job asks for it), false for a
  // data row. `endRow` is the exclusive end of the rendered rows for the detail band, kOpenEndRow otherwise.
  virtual void Render(std::int32_t row, bool fixedBand, std::int32_t endRow) = 0;
};

class RPTextRenderer {
 public:
  virtual ~RPTextRenderer() = default;
  // Binds the instance and reads the generation settings.
  virtual void Begin(RPInstance& instance) = 0;
  // The rows to render: from `first` to the exclusive `end`, `step` rows at a time.
  virtual void GetRowRange(std::int32_t& first, std::int32_t& end, std::int32_t& step) = 0;
  virtual void OpenDocument() = 0;
  // `bandPass` true: the row is current for the bands rendered before or after the data rows; false: a data row
  // starts.
  virtual void SetRow(std::int32_t row, bool bandPass) = 0;
  virtual void EndRow(std::int32_t row, bool bandPass) = 0;
  virtual bool WantBackground() { return false; }
  virtual bool WantForeground() { return false; }
  // Part of the contract for the positioned renderers; the render job does not ask it.
  virtual bool WantObjectsInZeroHeightBands() { return true; }
  // Appends the attributes and events of the element that opens a region of `band`.
  virtual void WriteRegionAttributes(std::u16string& out, RPBandRecord& band) = 0;
  // Renders `band` once for `row`.
  virtual void RenderBand(RPBandRecord& band, std::int32_t row, bool fixedBand) = 0;
  // A new region for `band`, owned by the caller; null when none can be made (nothing is then rendered for it).
  virtual std::unique_ptr<RPTextRegion> CreateRegion(RPBandRecord& band) = 0;
  // Writes the end of the document and hands the whole text to `out` (which may be null for a renderer that
  // writes elsewhere).
  virtual void CloseDocument(std::u16string* out) = 0;
  virtual void BeginRow() {}

 protected:
  // The standard RenderBand: a region made for the band renders it once with kOpenEndRow and is dropped.
  void RenderBandThroughRegion(RPBandRecord& band, std::int32_t row, bool fixedBand);
};

}  // namespace rp
