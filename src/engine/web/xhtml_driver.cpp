// The doors to XHTML pages: the page of an instance, and the document of a nested report for its parent's page.

#include <memory>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/settings/generator_records.h"
#include "engine/web/html/xhtml10_writer.h"
#include "engine/web/render_driver.h"
#include "engine/web/render_job.h"
#include "engine/web/web_gen_args.h"
#include "engine/web/xhtml_renderer.h"

namespace rp {
namespace {

// Sets the instance's web output state for the life of the scope.
class WebOutput {
 public:
  explicit WebOutput(RPInstance& instance) : instance_(instance), was_(instance.state3.Has(State3::GeneratingWeb)) {
    instance.state3.Set(State3::GeneratingWeb, true);
  }
  ~WebOutput() { instance_.state3.Set(State3::GeneratingWeb, was_); }
  WebOutput(const WebOutput&) = delete;
  WebOutput& operator=(const WebOutput&) = delete;

 private:
  RPInstance& instance_;
  bool was_;
};

// Styles that make an XHTML page: not OLE or rich text, and graphs only when asked for.
bool StyleRenders(const RPInstance& in, const RPXHTMLGenArgs& args) {
  switch (in.presentationStyle) {
    case PresentationStyle::Ole:
    case PresentationStyle::RichText:
      return false;
    case PresentationStyle::Graph:
      return args.renderGraph;
    default:
      return true;
  }
}

}  // namespace

bool rpGenerateXHTMLPage(RPInstance& in, bool xmlWeb, std::u16string& out) {
  RPXHTMLGenOptions options;
  options.xmlWeb = xmlWeb;
  auto args = std::make_unique<RPXHTMLGenArgs>(in, options);
  // TODO: the transform modes of XML-web pages (the "<XSL-Required />" answer, the temporary template row and the
  // second pass of client-side paging) come with the transform generator.
  if (!StyleRenders(in, *args)) return true;
  WebOutput web(in);
  if (in.presentationStyle == PresentationStyle::Composite) args->inputForm = false;
  if (in.presentation != nullptr) args->writer->SetResourceCallback(in.presentation->webHost.output);
  std::unique_ptr<RPXHTMLRenderer> renderer = rpMakeXHTMLAbsPositionRenderer(std::move(args));
  if (renderer == nullptr) return false;
  std::u16string page;
  RPRenderJob(*renderer, in).Run(&page, false);
  out += page;
  return true;
}

bool RPRecordpane::GenerateXHTML(bool xmlWeb, std::u16string& out) {
  return rpGenerateXHTMLPage(Instance(), xmlWeb, out);
}

std::int32_t rpGenerateXHTML(RPInstance& child, const RPXHTMLGenOptions& options, const RPHTMLGenRuntime* parentState,
                             std::shared_ptr<runtime::XmlDocument>& document) {
  document.reset();
  RPHTMLGenSettings* html = child.generators != nullptr ? child.generators->htmlGen.get() : nullptr;
  if (html != nullptr && html->runtime != nullptr) {
    if (parentState != nullptr) *html->runtime = *parentState;
    html->runtime->pageSetNumber = 0;  // the child's files belong to its parent's page
  }
  WebOutput web(child);
  auto args = std::make_unique<RPXHTMLGenArgs>(child, options);
  args->inputForm = false;
  if (rpObjectCount(child) == 0 || !StyleRenders(child, *args)) return -5;
  if (child.presentation != nullptr) args->writer->SetResourceCallback(child.presentation->webHost.output);
  std::unique_ptr<RPXHTMLRenderer> renderer = rpMakeXHTMLAbsPositionRenderer(std::move(args));
  if (renderer == nullptr) return -5;
  RPRenderJob(*renderer, child).Run(nullptr, false);
  if (RPXHTML10* writer = renderer->Writer()) document = writer->Document();
  return 0;
}

}  // namespace rp
