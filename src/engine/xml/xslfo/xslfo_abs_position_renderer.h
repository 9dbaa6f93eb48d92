#pragma once
// RPXSLFOAbsPositionRenderer: the renderer of the XSL-FO document. It writes the first header band into the static
// content before the body, the footer band into the static content after it and every other band into the body
// flow at the running vertical position, breaks pages itself (a body of ten inches a page, group headers repeated
// on a new page, new pages for the groups that ask for them), and at the end puts the page layout, whose size is
// only then known, in front, and the page count into the page-count elements.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/xml/xslfo/xslfo_renderer.h"

namespace rp {

// The height of the body of every page, thousandths of an inch.
inline constexpr std::int32_t kXslFoBodyHeight = 10000;

class RPXSLFOAbsPositionRenderer final : public RPXSLFORenderer {
 public:
  RPXSLFOAbsPositionRenderer();

  void Begin(RPInstance& instance) override;
  void RenderBand(RPBandRecord& band, std::int32_t row, bool fixedBand) override;
  std::unique_ptr<RPTextRegion> CreateRegion(RPBandRecord& band) override;
  void CloseDocument(std::u16string* out) override;

  // The document goes to `piece`, in order, a piece at a time, in place of the render job's text: the body is set
  // aside in a temporary file as it is made, so that a long document is never held whole. Before Begin.
  void StreamTo(std::function<bool(std::u16string_view)> piece) { stream_ = std::move(piece); }
  // Whether a streamed document reached its pieces whole.
  bool Streamed() const { return streamed_; }

  // The pages the document has.
  std::int32_t PageCount() const { return pageCount_; }

 private:
  friend class RPXSLFOBandRegion;
  enum class Place { Body, Before, After };

  void RenderGroupHeadersForNewPage(std::int32_t row, std::int32_t startGroup) override;
  // Writes the band's objects for `row` (rows of a line across up to `endRow`); answers the band's advance.
  std::int32_t RenderObjects(RPBandRecord& band, std::int32_t row, std::int32_t endRow, Place place);
  void StartPage();
  // The document, its page layout in front and its markers replaced, handed to `piece` in order.
  bool WriteDocument(const std::function<bool(std::u16string_view)>& piece);

  // One style record for every object of a band pass.
  RPCellStyle style_;
  std::function<bool(std::u16string_view)> stream_;
  bool streamed_ = false;
};

}  // namespace rp
