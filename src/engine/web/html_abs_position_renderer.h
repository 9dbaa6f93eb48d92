#pragma once
// RPHTMLAbsPositionRenderer: the HTML 4.0 page in which every band rendered is one absolutely positioned element
// placed directly below the previous one, and every object of the band stands at its own position inside it. The
// stack sits in one relatively positioned division as high as all bands together (an inline layer for Netscape
// before version 6). A data-row band whose objects grew while they were written is given its final height once
// they are: its element is written with a placeholder height, and the region puts the grown height in its place.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/web/html_renderer.h"

namespace rp {

// The right edges (x + width, output units) of the grid's column leaders, for the column frames of a grid page
// whose host resolves resources.
struct RPHTMLGridColumnEdges {
  std::vector<std::int32_t> edges;
  bool firstBand = true;  // until the frames of the first band are written
};

class RPHTMLAbsPositionRenderer : public RPHTMLRenderer {
 public:
  explicit RPHTMLAbsPositionRenderer(std::unique_ptr<RPHTMLGenArgs> arguments);
  ~RPHTMLAbsPositionRenderer() override;

  void OpenDocument() override;
  bool WantBackground() override;
  bool WantForeground() override;
  bool WantObjectsInZeroHeightBands() override;
  void RenderBand(RPBandRecord& band, std::int32_t row, bool fixedBand) override;
  std::unique_ptr<RPTextRegion> CreateRegion(RPBandRecord& band) override;
  void CloseDocument(std::u16string* output) override;
  // A data row's end: before a long page's body first goes to its file, the container that its end will put in
  // front of the body is foreseen from the rows so far.
  void EndRow(std::int32_t row, bool bandPass) override;
  // A grid page's object is first clipped to its band.
  int WriteObjectIfVisible(RPObjectRecord* object, RPCellStyle* cell, const RPCellStyle* band,
                           const std::u16string& text) override;
  // The top of the next band: the height of everything rendered so far.
  std::int32_t GetContentHeight() override { return runningHeight_; }

  // One framed division per grid column, `height` high, into the band being written.
  void WriteGridColumnFrames(std::int32_t height);

 private:
  friend class RPHTMLAbsPositionRegion;

  bool UsesLayers() const;
  // The instance's client-area height in output units.
  std::int32_t ClientHeightInOutputUnits();
  std::u16string Length(std::int32_t value) const;
  // The start tag of the division that holds the page, `height` high.
  std::u16string ContainerText(std::int32_t height);
  // The page's height once all its bands are written, foreseen after data row `row`: the rows to come as high as
  // those written so far are on average, then the summary and the footer at their heights. None when it would not
  // fit in 32 bits.
  std::optional<std::int32_t> ForeseenHeight(std::int32_t row);

  std::int32_t runningHeight_ = 0;
  // The height of the bands before the first data row, and the data rows ended since.
  std::int32_t heightBeforeRows_ = 0;
  std::int32_t rowsEnded_ = 0;
  std::int32_t contentWidth_ = 0;  // the largest right edge of a visible object, or a label page's width
  std::unique_ptr<RPHTMLGridColumnEdges> gridEdges_;
};

// The region of one band of a positioned page.
class RPHTMLAbsPositionRegion : public RPTextRegion {
 public:
  RPHTMLAbsPositionRegion(RPHTMLAbsPositionRenderer& renderer, RPInstance& instance, RPBandRecord& band,
                          bool highlightText);
  void Render(std::int32_t row, bool fixedBand, std::int32_t endRow) override;
  // The band's height for `row`, in output units.
  std::int32_t GetBandHeight(std::int32_t row);

 private:
  bool IsBackgroundOrForeground() const;
  // The selected-row look applies: a selected row of a one-across detail band on a web control page.
  bool ShowsSelection(std::int32_t row) const;

  RPHTMLAbsPositionRenderer& renderer_;
  RPInstance& instance_;
  RPBandRecord& band_;
  bool highlightText_;
  // The height a data row's band is written with and the one it gets, kept for every row of the band.
  std::u16string placeholderHeight_, finalHeight_;
  RPCellStyle cell_;
  std::u16string text_;
};

}  // namespace rp
