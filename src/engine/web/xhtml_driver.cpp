// The doors to XHTML pages: the page of an instance, and the document of a nested report for its parent's page.

#include <memory>
#include <optional>

#include "engine/core/generator_records.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_operations.h"
#include "engine/data/new_row.h"
#include "engine/data/table_record.h"
#include "engine/web/html/xhtml10_writer.h"
#include "engine/web/output_state.h"
#include "engine/web/render_driver.h"
#include "engine/web/render_job.h"
#include "engine/web/web_gen_args.h"
#include "engine/web/xhtml_renderer.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"

namespace rp {
namespace {

// The empty row that a client-paged page ends with, there while the page is rendered: a new row, not modified,
// that the rows of the table lose again without a trace.
class TemplateRow {
 public:
  explicit TemplateRow(RPInstance& instance) : instance_(instance) {
    if (instance.presentation == nullptr || instance.table == nullptr) return;
    row_ = instance.presentation->InsertRow(0, 0, 0);
    if (row_ > 0) {
      rpSetItemStatusImpl(*instance.table, row_, 0, 0, 1);
      rpSetItemStatusImpl(*instance.table, row_, 0, 0, 0);
    }
  }
  ~TemplateRow() {
    if (row_ > 0 && instance_.presentation != nullptr) instance_.presentation->RowsDiscard(row_, row_, 0);
  }
  TemplateRow(const TemplateRow&) = delete;
  TemplateRow& operator=(const TemplateRow&) = delete;

 private:
  RPInstance& instance_;
  std::int32_t row_ = 0;
};

}  // namespace

bool rpXslRequired(const RPXHTMLGenArgs& args) {
  // A client that transforms the data itself marks the page state it posts. Without the mark, the answer to its
  // callback, and a page that goes on from one already shown, ask it to post the page instead.
  return args.xmlPagingMethod == XmlPaging::Callback && (!args.startsPageSet || args.pageCallbackRendering) &&
         (args.runtime == nullptr || !args.runtime->callbackStyle);
}

bool rpGenerateXHTMLPage(RPInstance& in, bool xmlWeb, std::u16string& out) {
  RPXHTMLGenOptions options;
  options.xmlWeb = xmlWeb;
  auto args = std::make_unique<RPXHTMLGenArgs>(in, options);
  RPHTMLGenRuntime* runtime = args->runtime;
  if (xmlWeb && rpXslRequired(*args)) {
    out += u"<XSL-Required />";
    return true;
  }
  if (!rpWebShowsStyle(in, args->renderGraph, true)) return true;
  RPOutputState web(in, State3::GeneratingWeb);
  if (in.presentationStyle == PresentationStyle::Composite) args->inputForm = false;
  if (in.presentation != nullptr) args->writer->SetResourceCallback(in.presentation->webHost.output);
  // The page's bands go out as text as they end, unless the transform of an XML web page walks them: then they
  // wait packed, but for a tree's, whose bands nest under their groups and are read in place.
  const bool tree =
      in.presentationStyle == PresentationStyle::Tree || in.presentationStyle == PresentationStyle::GridTree;
  if (!xmlWeb) {
    args->writer->SetWritesBandsOut(true);
  } else if (!tree) {
    args->writer->SetPacksBands(true);
  }
  const bool clientPaged = xmlWeb && args->xmlPagingMethod == XmlPaging::ClientSide;
  std::u16string page;
  {
    // A client-paged page carries one more, empty row: the template of the rows the client inserts.
    std::optional<TemplateRow> templateRow;
    if (clientPaged) templateRow.emplace(in);
    std::unique_ptr<RPXHTMLRenderer> renderer = rpMakeXHTMLAbsPositionRenderer(std::move(args));
    if (renderer == nullptr) return false;
    RPRenderJob(*renderer, in).Run(&page, false);
  }
  if (runtime != nullptr) runtime->separateFilesRequest = false;
  if (clientPaged && (runtime == nullptr || runtime->pageCounter == 0)) {
    // The first page of a client-paged set also writes the stylesheet and the style rules of one page of rows
    // (client-side paging needs rows to page, so the rows are there). Its text is not handed out.
    RPXHTMLGenOptions dataPass = options;
    dataPass.dataPass = true;
    auto passArgs = std::make_unique<RPXHTMLGenArgs>(in, dataPass);
    if (in.presentation != nullptr) passArgs->writer->SetResourceCallback(in.presentation->webHost.output);
    if (!tree) passArgs->writer->SetPacksBands(true);
    if (std::unique_ptr<RPXHTMLRenderer> second = rpMakeXHTMLAbsPositionRenderer(std::move(passArgs))) {
      std::u16string scratch;
      RPRenderJob(*second, in).Run(&scratch, false);
    }
  }
  if (out.empty()) {
    out = std::move(page);
  } else {
    out += page;
  }
  return true;
}

bool RPRecordpane::GenerateXHTML(bool xmlWeb, std::u16string& out) {
  return rpGenerateXHTMLPage(Instance(), xmlWeb, out);
}

std::int32_t rpBuildXHTMLTemplate(RPInstance& in, std::u16string& text) {
  text.clear();
  RPTableRecord* table = in.table.get();
  if (in.presentationStyle == PresentationStyle::Graph || table == nullptr ||
      (table->ColumnCount() <= 1 && (table->primary == nullptr || table->primary->RowArrayId() == nullptr))) {
    return -5;
  }
  // The page of one row as a designer starts a template from: the objects' names for their values, no script, no
  // form of its own, no row numbers in the ids.
  const bool showedNames = in.state.Has(State::ShowNames);
  in.state.Set(State::ShowNames, true);
  RPOutputState web(in, State3::GeneratingWeb);
  RPXHTMLGenOptions options;
  options.xmlWeb = true;
  options.noTemplate = true;
  auto args = std::make_unique<RPXHTMLGenArgs>(in, options);
  args->inputForm = true;
  std::int32_t status = -5;
  switch (in.presentationStyle) {
    case PresentationStyle::Composite:
    case PresentationStyle::Ole:
    case PresentationStyle::RichText:
      break;
    default: {
      if (rpObjectCount(in) == 0) break;
      // The last row stands for every row; without rows, a new one stands in while the page is made.
      const std::int32_t rows = table->primary != nullptr ? table->primary->RowCount() : 0;
      std::int32_t inserted = 0;
      const bool window = platform::IsWindow(in.window);
      if (rows == 0) {
        if (window) platform::SendMessage(in.window, platform::WM_SETREDRAW, 0, 0);
        inserted = in.presentationStyle == PresentationStyle::Crosstab ? rpInsertRowAt(*table, 0, 0)
                   : in.presentation != nullptr                        ? in.presentation->InsertRow(0, 0, 0)
                                                                       : 0;
      }
      args->firstRowOverride = rows > 0 ? rows - 1 : 0;
      args->endRowOverride = rows > 0 ? rows : 1;
      if (std::unique_ptr<RPXHTMLRenderer> renderer = rpMakeXHTMLAbsPositionRenderer(std::move(args))) {
        std::u16string page;
        RPRenderJob(*renderer, in).Run(&page, false);
        if (RPXHTML10* writer = renderer->Writer(); writer != nullptr && writer->Document() != nullptr) {
          text = writer->Document()->SerializeNode(*writer->Document()->DocumentElement(),
                                                   runtime::XmlMarkupForm::HtmlCompatible);
          status = 0;
        }
      }
      if (inserted > 0) {
        // The stand-in row goes without a trace: it was never changed, nothing is to be deleted in the database.
        if (in.presentation != nullptr) in.presentation->RowsDiscard(inserted, inserted, 0);
        if (window) platform::SendMessage(in.window, platform::WM_SETREDRAW, 1, 0);
      }
      break;
    }
  }
  in.state.Set(State::ShowNames, showedNames);
  return status;
}

std::int32_t rpGenerateXHTML(RPInstance& child, const RPXHTMLGenOptions& options, const RPHTMLGenRuntime* parentState,
                             std::shared_ptr<runtime::XmlDocument>& document) {
  document.reset();
  RPHTMLGenSettings* html = child.generators != nullptr ? child.generators->htmlGen.get() : nullptr;
  if (html != nullptr && html->runtime != nullptr) {
    if (parentState != nullptr) *html->runtime = *parentState;
    html->runtime->pageSetNumber = 0;  // the child's files belong to its parent's page
  }
  RPOutputState web(child, State3::GeneratingWeb);
  auto args = std::make_unique<RPXHTMLGenArgs>(child, options);
  args->inputForm = false;
  if (rpObjectCount(child) == 0 || !rpWebShowsStyle(child, args->renderGraph, true)) return -5;
  if (child.presentation != nullptr) args->writer->SetResourceCallback(child.presentation->webHost.output);
  std::unique_ptr<RPXHTMLRenderer> renderer = rpMakeXHTMLAbsPositionRenderer(std::move(args));
  if (renderer == nullptr) return -5;
  RPRenderJob(*renderer, child).Run(nullptr, false);
  if (RPXHTML10* writer = renderer->Writer()) document = writer->Document();
  return 0;
}

}  // namespace rp
