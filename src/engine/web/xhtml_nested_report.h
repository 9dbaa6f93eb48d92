#pragma once
// A nested report on an XHTML page: its child, attached for the parent row, generated as a page of its own that
// is placed into the parent's page at the report object's place.

#include <cstdint>
#include <memory>

namespace rp {

class RPXHTMLRenderer;
struct RPObjectRecord;

namespace runtime {
class XmlDocument;
}

// Generates the child of `report` for the parent's region row `row`. `height` receives the child's height in the
// parent's output units (0 without a child). With `withDocument` the child adds its rules to the parent's style
// sheet and its document is answered; without, it is generated for its height only (no document, no script
// files, no page template) and the answer is null.
std::shared_ptr<runtime::XmlDocument> rpXHTMLGenerateNestedReport(RPXHTMLRenderer& parent, RPObjectRecord& report,
                                                                  std::int32_t row, bool withDocument,
                                                                  std::int32_t& height);

// A height in `from`'s output units in `to`'s: thousandths of an inch and pixels convert at the screen resolution
// of the instance that works in pixels.
std::int32_t rpXHTMLConvertOutputHeight(std::int32_t height, bool fromPixels, bool toPixels, std::int32_t dpi);

}  // namespace rp
