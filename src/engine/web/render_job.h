#pragma once
// The render loop shared by every text document: it walks the bands, groups and rows of an instance and calls
// the renderer's operations in a fixed order (text_renderer.h).

#include <cstdint>
#include <string>

namespace rp {

struct RPInstance;
class RPTextRenderer;

// Binds a renderer to an instance for one run; owns neither.
class RPRenderJob {
 public:
  RPRenderJob(RPTextRenderer& renderer, RPInstance& instance) : renderer_(renderer), instance_(instance) {}

  // Renders the whole document into `out` (through the renderer's CloseDocument; may be null). `summaryFixed`
  // is the fixed-band flag of the summary and footer bands. The instance's current row is moved and restored;
  // while its web-generation bit is clear, a page-break mark (kPageBreakRow) follows the trailers of a group
  // that starts a new page, except after the last row.
  void Run(std::u16string* out, bool summaryFixed);

 private:
  RPTextRenderer& renderer_;
  RPInstance& instance_;
};

}  // namespace rp
