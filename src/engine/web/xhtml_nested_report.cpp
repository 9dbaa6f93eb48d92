/*
 * Renders the child of a report object through a render job of its own and hands back its height
 * in the parent's units, with its document if wanted. The measuring of nested report cells calls
 * it both ways, so a height-only call still costs a full render of the child.
 */
#include "engine/web/xhtml_nested_report.h"

#include <algorithm>
#include <utility>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/nested_report.h"
#include "engine/gobs/object_record.h"
#include "engine/web/html/xhtml10_writer.h"
#include "engine/web/output_state.h"
#include "engine/web/render_job.h"
#include "engine/web/web_gen_args.h"
#include "engine/web/xhtml_abs_position_renderer.h"

namespace rp {

// Both flags equal means no conversion. At 96 dpi, 48 pixels give 48 * 1000 / 96 = 500
// thousandths, and 500 give 48 back; fractions are cut off, so 5 thousandths become 0 pixels.
std::int32_t rpXHTMLConvertOutputHeight(std::int32_t height, bool fromPixels, bool toPixels, std::int32_t dpi) {
  if (fromPixels == toPixels) return height;
  if (dpi <= 0) dpi = 96;
  // In 32 bits, h * 1000 would overflow above 2147483 pixels.
  const std::int64_t h = height;
  return static_cast<std::int32_t>(fromPixels ? h * 1000 / dpi : h * dpi / 1000);
}

std::shared_ptr<runtime::XmlDocument> rpXHTMLGenerateNestedReport(RPXHTMLRenderer& parent, RPObjectRecord& report,
                                                                  std::int32_t row, bool withDocument,
                                                                  std::int32_t& height) {
  height = 0;
  RPInstance* parentInstance = parent.Instance();
  const RPXHTMLGenArgs* parentArgs = parent.Arguments();
  if (parentInstance == nullptr || parentArgs == nullptr) return nullptr;
  RPNestedReport nest(true);
  RPInstance* child = nest.AttachOrCreate(*parentInstance, report, row);
  if (child == nullptr) return nullptr;
  RPOutputState web(*child, State3::GeneratingWeb);

  RPXHTMLGenOptions options;
  options.quiet = true;
  // Counted from the parent's first row: row 12 with first row 10 gives 2. An earlier row gives 0,
  // since a negative difference would wrap to a huge unsigned number.
  options.parentRow = static_cast<std::uint32_t>(std::max(row - parent.FirstRow(), 0));
  options.parentObjectName = parentArgs->objectName;
  if (withDocument) {
    options.noTemplate = parentArgs->noTemplate;
    if (parent.Writer() != nullptr) options.sharedStyleSheet = parent.Writer()->StyleSheet();
    options.scriptPublishPath = parentArgs->scriptPublishPath;
    options.scriptResourceBase = parentArgs->scriptResourceBase;
  } else {
    options.noTemplate = true;
  }
  auto args = std::make_unique<RPXHTMLGenArgs>(*child, options);
  RPXHTMLAbsPositionRenderer renderer(std::move(args));
  renderer.SetTemplateText(parent.TemplateText());
  // No text is collected; height and document are read from the renderer, so only after this run.
  RPRenderJob(renderer, *child).Run(nullptr, false);

  // The child's lengths are in its own output units; the parent's may differ.
  const bool childPixels = child->units == Units::Pixels;
  const bool parentPixels = parentInstance->units == Units::Pixels;
  const RPInstance& pixelInstance = childPixels ? *child : *parentInstance;
  height = rpXHTMLConvertOutputHeight(renderer.RunningHeight(), childPixels, parentPixels,
                                      pixelInstance.resolution.screenDpiY);
  // The height is already set here, so a null answer can still come with a measured height.
  if (!withDocument || renderer.Writer() == nullptr) return nullptr;
  return renderer.Writer()->Document();
}

}  // namespace rp
