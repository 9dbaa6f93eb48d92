#pragma once
// RPXHTMLAbsPositionRenderer: the XHTML renderer that every XHTML page and every nested report on one runs. Each
// band rendered is one element placed below the previous one inside the control's container, and every object of
// the band stands at its own position inside it. A band grows by what its objects report while it is measured
// (wrapped single-line texts, nested reports), and an object below one that grew moves down by the growth when
// their horizontal extents overlap.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/web/cell_style.h"
#include "engine/web/xhtml_cell_styles.h"
#include "engine/web/xhtml_renderer.h"

namespace rp {

class RPXHTMLAbsPositionRenderer : public RPXHTMLRenderer {
 public:
  explicit RPXHTMLAbsPositionRenderer(std::unique_ptr<RPXHTMLGenArgs> arguments);
  ~RPXHTMLAbsPositionRenderer() override;

  void OpenDocument() override;
  bool WantBackground() override;
  bool WantForeground() override;
  bool WantObjectsInZeroHeightBands() override;
  void RenderBand(RPBandRecord& band, std::int32_t row, bool fixedBand) override;
  std::unique_ptr<RPTextRegion> CreateRegion(RPBandRecord& band) override;
  void CloseDocument(std::u16string* output) override;
  int WriteNestedReport(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) override;

  // The height of everything rendered so far (output units): a nested report's caller reads it as the height of
  // the nested document.
  std::int32_t RunningHeight() const { return runningHeight_; }

 private:
  friend class RPXHTMLAbsPositionRegion;

  // The instance's client-area height in output units.
  std::int32_t ClientHeight() const;

  std::int32_t runningHeight_ = 0;
  std::int32_t contentWidth_ = 0;
  std::int32_t bandCounter_ = 0;
  std::int32_t detailCounter_ = 0;
  // The document the style pass made for the nested report being written.
  RPXHTMLCellState nestedState_;
};

// Whether the region of `band` opens a band element on the page, and so takes the next band number: a band without
// objects opens none while it is less than one pixel (`onePixel`, thousandths of an inch) high, and the fixed bands
// and footer of a `quiet` page (one nested in another) open none while it has no rows.
bool rpXHTMLBandOpens(const RPInstance& instance, const RPBandRecord& band, std::int32_t onePixel, bool quiet,
                      bool fixedBand);

// The region of one band: renders it for one row.
class RPXHTMLAbsPositionRegion : public RPTextRegion {
 public:
  RPXHTMLAbsPositionRegion(RPXHTMLAbsPositionRenderer& renderer, RPInstance& instance, RPBandRecord& band);
  void Render(std::int32_t row, bool fixedBand, std::int32_t endRow) override;

 private:
  // Fills the cell and the region's text for one object.
  void StyleObject(RPObjectRecord& object, RPCellStyle& cell, std::int32_t row, std::uint32_t bandColour);
  bool IsBackgroundOrForeground() const;

  RPXHTMLAbsPositionRenderer& renderer_;
  RPInstance& instance_;
  RPBandRecord& band_;
  std::u16string text_;
};

}  // namespace rp
