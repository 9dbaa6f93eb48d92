/*
 * Turns one instance into HTML, XSL-FO or separated text by choosing a renderer and driving it,
 * mostly through RPRenderJob. While generating, an entry point holds an RPOutputState for the kind
 * of output, so the instance is marked for as long as that scope lasts. The HTML paths build an
 * RPHTMLGenArgs, set its options and then move it into the renderer. After that move the local
 * pointer is null, so options must be set before it, and values needed later are copied first or
 * reached through the renderer. Drop-down children take their element names and generator state
 * from the parent whose page they join.
 */
#include "engine/web/render_driver.h"

#include <utility>

#include "engine/control/engine_startup.h"
#include "engine/core/band_record.h"
#include "engine/core/generator_records.h"
#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/object_walk.h"
#include "engine/core/recordpane.h"
#include "engine/data/table.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/web/ascii_renderer.h"
#include "engine/web/html/html32_writer.h"
#include "engine/web/html/html_escaping.h"
#include "engine/web/html_abs_position_renderer.h"
#include "engine/web/html_grid_renderer.h"
#include "engine/web/html_table_renderer.h"
#include "engine/web/output_state.h"
#include "engine/web/render_job.h"
#include "engine/web/web_gen_args.h"
#include "engine/xml/xslfo/xslfo_abs_position_renderer.h"
#include "runtime/files/text_encoding.h"
#include "runtime/files/text_file.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace {

// Counts the objects of all bands, those of the headers and groups included. A band may be null
// and then adds nothing, but the entries of the group list themselves must not be null. Callers
// use zero as the sign that there is nothing to lay out.
std::int32_t ObjectCount(const RPInstance& in) {
  std::size_t count = 0;
  auto add = [&count](const std::unique_ptr<RPBandRecord>& band) {
    if (band) count += band->objects.size();
  };
  for (const auto& header : in.headers) add(header);
  add(in.detail);
  add(in.footer);
  add(in.summary);
  add(in.background);
  add(in.foreground);
  for (const auto& group : in.groups) {
    add(group->header);
    add(group->trailer);
  }
  return static_cast<std::int32_t>(count);
}

// The only object of the instance, when it has exactly one.
const RPObjectRecord* SingleObject(const RPInstance& in) {
  // With the total known to be one, the first band found with an object must hold it, so the order
  // of the searches below does not matter. Two objects in different bands already end here.
  if (ObjectCount(in) != 1) return nullptr;
  for (const RPBandRecord* band :
       {in.detail.get(), in.footer.get(), in.summary.get(), in.background.get(), in.foreground.get()}) {
    if (band != nullptr && !band->objects.empty()) return band->objects.front().get();
  }
  for (const auto& header : in.headers) {
    if (header && !header->objects.empty()) return header->objects.front().get();
  }
  for (const auto& group : in.groups) {
    if (group->header && !group->header->objects.empty()) return group->header->objects.front().get();
    if (group->trailer && !group->trailer->objects.empty()) return group->trailer->objects.front().get();
  }
  return nullptr;
}

bool HasResourceCallback(const RPInstance& in) {
  return in.presentation != nullptr && in.presentation->HasResourceCallback();
}

// Takes over the arguments. Callers that have no tab range to give pass -1 for both tabs.
std::unique_ptr<RPHTMLRenderer> TableRenderer(std::unique_ptr<RPHTMLGenArgs> args, std::int16_t firstTab,
                                              std::int16_t lastTab) {
  return std::make_unique<RPHTMLTableRenderer>(std::move(args), firstTab, lastTab, 8, 8, true);
}

// Runs a renderer over the instance: the page, with what follows it (calendar and drop-down frames).
std::u16string RunPage(RPHTMLRenderer& renderer, RPInstance& in) {
  std::u16string page;
  // FinishPage works on the text that the run has produced, so it must come second and get the
  // same string.
  RPRenderJob(renderer, in).Run(&page, false);
  renderer.FinishPage(page);
  return page;
}

// The header row of the data table alone, for a page that cannot show its objects.
std::u16string ColumnHeaderRow(RPInstance& in) {
  auto args = std::make_unique<RPHTMLGenArgs>(in, false);
  // Set before the tag writer is made from these arguments, so that the writer is built with style
  // sheets already off.
  args->useStyleSheet = false;
  args->tagWriter = rpMakeHTMLTagWriter(*args);
  RPHTMLTableRenderer table(std::move(args), -1, -1, 8, 8, true);
  std::u16string row;
  table.WriteColumnHeaderRow(in, row);
  return row;
}

// A drop-down child renders into its parent's page: its generator state becomes the parent's, but for its own
// master name, and it starts without XHTML pages.
void CopyGeneratorState(RPInstance& child, const RPInstance* parent) {
  // If a link of either chain is missing there is nothing to copy from or to, and the child keeps
  // the state it has.
  if (parent == nullptr || !parent->generators || !parent->generators->htmlGen ||
      !parent->generators->htmlGen->runtime || !child.generators || !child.generators->htmlGen ||
      !child.generators->htmlGen->runtime) {
    return;
  }
  const RPHTMLGenRuntime& from = *parent->generators->htmlGen->runtime;
  RPHTMLGenRuntime& to = *child.generators->htmlGen->runtime;
  // When both share one runtime, going on would set the parent's own page set number to 0.
  if (&from == &to) return;
  // Taken out before the assignment below, which overwrites the whole runtime, and put back after
  // it.
  std::optional<std::u16string> master = std::move(to.masterObjectName);
  to = from;
  to.masterObjectName = std::move(master);
  to.pageSetNumber = 0;
}

// The child names its elements after the parent's control and the column unless it names its own.
void NameAfterParent(RPHTMLGenArgs& args, const RPInstance& child, std::u16string_view parentName,
                     std::u16string_view columnName) {
  // Only a name set on the child's HTML generator counts as its own; args.objectName is otherwise
  // replaced. For example, parent "orders" and column "city" give "orders_city", which
  // rpNameToIdentifier then adjusts in place.
  const bool ownName = child.generators && child.generators->htmlGen && child.generators->htmlGen->objectName;
  if (ownName) return;
  args.objectName = std::u16string(parentName) + u"_" + std::u16string(columnName);
  rpNameToIdentifier(args.objectName);
}

}  // namespace

// Tells whether a presentation style can be rendered as a web page. OLE and rich text never can;
// for graphs and composites the caller decides through the two flags. The callers here pass false
// for composites, so those take the fallback path of each caller.
bool rpWebShowsStyle(const RPInstance& instance, bool renderGraph, bool composite) {
  switch (instance.presentationStyle) {
    case PresentationStyle::Composite:
      return composite;
    case PresentationStyle::Ole:
    case PresentationStyle::RichText:
      return false;
    case PresentationStyle::Graph:
      return renderGraph;
    default:
      return true;
  }
}

std::int32_t rpObjectCount(const RPInstance& instance) {
  return ObjectCount(instance);
}

// Picks by precedence: grid first, unless a resource callback is set, then the positioned renderer
// for HTML 4.0, then the table. The tab range reaches the table renderer alone and is dropped for
// the other two. rpGenerateHTML makes its own choice with different rules, so a change here does
// not affect it.
std::unique_ptr<RPHTMLRenderer> rpChooseHTMLRenderer(RPInstance& in, std::unique_ptr<RPHTMLGenArgs> args,
                                                     std::int16_t firstTab, std::int16_t lastTab) {
  if (args->gridStyle && !HasResourceCallback(in)) return std::make_unique<RPHTMLGridRenderer>(std::move(args));
  if (args->html40) return rpMakeHTMLAbsPositionRenderer(std::move(args));
  return TableRenderer(std::move(args), firstTab, lastTab);
}

std::unique_ptr<RPHTMLRenderer> rpMakeHTMLAbsPositionRenderer(std::unique_ptr<RPHTMLGenArgs> arguments) {
  return std::make_unique<RPHTMLAbsPositionRenderer>(std::move(arguments));
}

// Appends to `head` and `body` instead of replacing them, so several objects can be gathered into
// one text. An instance that cannot be shown gives the column header row alone.
void rpGenerateHTML(RPInstance& in, bool tableOnly, bool plainPage, std::u16string& head, std::u16string& body,
                    RPPageStream* stream) {
  RPOutputState web(in, State3::GeneratingWeb);
  auto args = std::make_unique<RPHTMLGenArgs>(in, true);
  // Either flag turns the web control off, but only tableOnly also removes the input form; a plain
  // page keeps the form setting that its arguments came with.
  if (tableOnly || plainPage) {
    args->webControl = false;
    if (tableOnly) args->inputForm = false;
  }
  if (!args->webControl) {
    // The title is the object's own text: escaped, so that it cannot end the title element.
    head += u"<title>";
    rpAppendHtmlEscaped(head, in.messageTitle, true, false);
    head += u"</title>\r\n";
  }
  std::u16string page;
  // A web control is rendered even with no objects, whereas a plain page without them falls to the
  // header row. The style test applies to both.
  if ((ObjectCount(in) != 0 || args->webControl) && rpWebShowsStyle(in, args->renderGraph, false)) {
    const RPHTMLGenArgs& a = *args;
    // Copied because `args` is moved into the renderer below, while webControl is still needed
    // after the page has run.
    const bool html40 = a.html40, grid = a.gridStyle, webControl = a.webControl;
    std::unique_ptr<RPHTMLRenderer> renderer;
    bool positioned = false;
    if (HasResourceCallback(in)) {
      // With a resource callback the grid renderer is never used. HTML 4.0 with grid style and no
      // web control therefore ends in the table renderer, while the same settings with a web
      // control are positioned.
      positioned = html40 && (!grid || webControl);
    } else if (grid) {
      // A grid whose single object is a graph goes to the positioned renderer even without HTML
      // 4.0. This branch makes its renderer directly and so leaves the process-wide clipText as it
      // was.
      const RPObjectRecord* only = SingleObject(in);
      if (only != nullptr && only->kind == ObjectKind::Graph) {
        args->pageSize = -1;
        renderer = rpMakeHTMLAbsPositionRenderer(std::move(args));
      } else {
        renderer = std::make_unique<RPHTMLGridRenderer>(std::move(args));
      }
    } else {
      positioned = html40;
    }
    // No renderer yet means that the arguments have not been moved, so they can still be given
    // away here.
    if (renderer == nullptr && args != nullptr) {
      if (positioned) {
        // Positioned pages clip their value texts to their cells from now on, for the process.
        EngineState().clipText = true;
        renderer = rpMakeHTMLAbsPositionRenderer(std::move(args));
      } else {
        renderer = TableRenderer(std::move(args), -1, -1);
      }
    }
    if (renderer != nullptr) {
      // Borrowed from the arguments that the renderer now owns, so it is valid only while the
      // renderer lives. It may be null, hence the tests before each use.
      RPHTML32* writer = renderer->Arguments()->tagWriter.get();
      // What the host set for web generation: its option word and its output callback.
      if (in.presentation != nullptr) {
        const RPWebHostCallbacks& host = in.presentation->webHost;
        // Only a zero option is passed on; other values leave the renderer's own setting in place.
        if (host.webGenOption == 0) renderer->SetWebGenOption(0);
        if (writer != nullptr) writer->SetOutputCallback(host.output);
      }
      // Only a page that starts the text the caller gets can send its body ahead.
      if (writer != nullptr && body.empty()) writer->SetPageStream(stream);
      page = RunPage(*renderer, in);
      if (webControl) renderer->AppendDateTimeScript(page);
    }
  } else {
    page = ColumnHeaderRow(in);
  }
  if (body.empty()) {
    body = std::move(page);
  } else {
    body += page;
  }
}

void RPRecordpane::GenerateHTML(bool tableOnly, bool plainPage, std::u16string& head, std::u16string& body) {
  rpGenerateHTML(Instance(), tableOnly, plainPage, head, body);
}

// Returns 0 with the form text, or -5 when the instance cannot be shown as a form. The inputs
// count rows from 1, and a row or tab bound below 1 means no bound.
std::int32_t rpGenerateHTMLFormText(RPInstance& in, std::u16string& form, std::u16string& style,
                                    std::optional<std::u16string_view> action, std::int32_t firstRow,
                                    std::int32_t lastRow, std::int32_t firstTab, std::int32_t lastTab) {
  // Cleared before the first refusal, so that after a -5 the caller finds no text from an earlier
  // call.
  form.clear();
  style.clear();
  if (in.presentationStyle == PresentationStyle::Graph) return -5;
  RPOutputState web(in, State3::GeneratingWeb);
  auto args = std::make_unique<RPHTMLGenArgs>(in, true);
  if (action) args->formAction = TextRef(*action);
  args->webControl = false;
  args->inputForm = true;
  // The first row becomes 0-based and the last keeps its number, which as a 0-based position is
  // one past that row. Rows 11 to 20 thus become 10 and 20, ten rows; a bound that is not given
  // becomes -1.
  args->firstRowOverride = firstRow < 1 ? -1 : firstRow - 1;
  args->endRowOverride = lastRow < 1 ? -1 : lastRow;
  if (ObjectCount(in) == 0 || !rpWebShowsStyle(in, args->renderGraph, false) ||
      in.presentationStyle == PresentationStyle::Graph) {
    return -5;
  }
  // Without bounds the range is 0 to 1000. It matters only if the table renderer is chosen below.
  const auto first = static_cast<std::int16_t>(firstTab <= 0 ? 0 : firstTab);
  const auto last = static_cast<std::int16_t>(lastTab <= 0 ? 1000 : lastTab);
  std::unique_ptr<RPHTMLRenderer> renderer;
  if (args->gridStyle && !HasResourceCallback(in)) {
    renderer = std::make_unique<RPHTMLGridRenderer>(std::move(args));
  } else if (args->html40) {
    renderer = rpMakeHTMLAbsPositionRenderer(std::move(args));
  } else {
    renderer = TableRenderer(std::move(args), first, last);
  }
  if (renderer == nullptr) return -5;
  form = RunPage(*renderer, in);
  style = u"  ";
  return 0;
}

std::optional<std::u16string> rpGenerateDropDownHTML(RPInstance& in, std::u16string_view objectName) {
  // The column is found by its name in whichever band it stands. Object names are kept in lower case; a host may
  // name them in any case.
  const std::u16string name = runtime::shLowerKeyword(objectName);
  const ObjectKind columns = ObjectKind::Column;
  RPObjectRecord* column = rpFindObjectIf(
      in, [&](RPInstance&, RPObjectRecord& object) { return object.name == name; }, &columns);
  RPInstance* child = nullptr;
  if (column != nullptr) {
    const RPColumnPart& part = column->KindPart<RPColumnPart>();
    // A negative editRecord means that the column has none. The upper bound is tested too, before
    // the number is used as an index, and a record without a drop-down child leaves `child` null.
    if (part.editRecord >= 0 && static_cast<std::size_t>(part.editRecord) < in.editRecords.size()) {
      child = in.editRecords[part.editRecord].dropDownChild.get();
    }
  }
  if (child == nullptr) return std::nullopt;
  RPOutputState web(*child, State3::GeneratingWeb);
  auto args = std::make_unique<RPHTMLGenArgs>(*child, false);
  args->webControl = false;
  args->inputForm = false;
  args->forceElementEvents = true;  // rendered as a drop-down child
  // Built only to learn the element name of the parent, from which the child's is made.
  RPHTMLGenArgs parentArgs(in, false);
  NameAfterParent(*args, *child, parentArgs.objectName, objectName);
  CopyGeneratorState(*child, &in);
  std::u16string page;
  // Unlike rpRenderDropDownChildHTML, this has no data table to fall back on: a child without
  // objects or with an unsuited style leaves the page empty, and the caller gets no value.
  if (ObjectCount(*child) != 0 && rpWebShowsStyle(*child, args->renderGraph, false)) {
    if (auto renderer = rpChooseHTMLRenderer(*child, std::move(args))) page = RunPage(*renderer, *child);
  }
  if (page.empty()) return std::nullopt;
  return page;
}

// An empty result means that XSL-FO can be written; otherwise the text is the reason.
// rpGenerateXSLFO and rpWriteXSLFO stop on a reason without filling in `failure`, so a caller that
// wants to report it must ask here.
std::u16string rpXslFoAbsence(const RPInstance& in) {
  switch (in.presentationStyle) {
    case PresentationStyle::Graph:
      return u"a graph presentation has no XSL-FO document";
    case PresentationStyle::Composite:
      return u"a composite presentation has no XSL-FO document";
    case PresentationStyle::Ole:
      return u"an OLE presentation has no XSL-FO document";
    case PresentationStyle::RichText:
      return u"a rich-text presentation has no XSL-FO document";
    default:
      break;
  }
  if (!in.presentation || ObjectCount(in) == 0) return u"the definition has no objects to write as XSL-FO";
  return {};
}

std::optional<std::u16string> rpGenerateXSLFO(RPInstance& in, std::u16string* failure) {
  if (!rpXslFoAbsence(in).empty()) return std::nullopt;
  RPOutputState xslFo(in, State3::GeneratingXslFo);
  std::u16string document;
  RPXSLFOAbsPositionRenderer renderer;
  RPRenderJob(renderer, in).Run(&document, false);
  // A failure is known only after the run, and whatever was written into `document` until then is
  // discarded.
  if (!renderer.Failure().empty()) {
    if (failure != nullptr) *failure = renderer.Failure();
    return std::nullopt;
  }
  return document;
}

bool rpWriteXSLFO(RPInstance& in, const std::function<bool(std::u16string_view)>& piece, std::u16string* failure) {
  if (!rpXslFoAbsence(in).empty()) return false;
  RPOutputState xslFo(in, State3::GeneratingXslFo);
  RPXSLFOAbsPositionRenderer renderer;
  // The receiver must be set before the run, which gets no text to fill because the output leaves
  // through `piece`. As the failure is read only afterwards, `piece` may have been called already
  // when false is returned.
  renderer.StreamTo(piece);
  RPRenderJob(renderer, in).Run(nullptr, false);
  if (!renderer.Failure().empty()) {
    if (failure != nullptr) *failure = renderer.Failure();
    return false;
  }
  return renderer.Streamed();
}

// Appends to `text`. False means that rendering failed; a presentation that has no XSL-FO document
// adds nothing and still gives true.
bool RPRecordpane::GenerateXSLFO(std::u16string& text) {
  std::u16string failure;
  const std::optional<std::u16string> document = rpGenerateXSLFO(Instance(), &failure);
  if (document) text += *document;
  return failure.empty();
}

std::int32_t rpSaveAsFormattedText(RPInstance& in, std::u16string_view path, std::u16string_view separator,
                                   std::u16string_view quote, std::u16string_view lineEnd, bool keepLineBreaks,
                                   runtime::TextEncoding encoding) {
  RPOutputState text(in, State3::ExportingText);
  in.messageText.clear();  // a failure of this export leaves its own
  // The texts put around every field must fit the encoding as the fields must.
  for (const auto& [name, piece] :
       {std::pair{"the separator", separator}, std::pair{"the quote", quote}, std::pair{"the line end", lineEnd}}) {
    // Checked before the file is opened, so a refused piece touches no file. The message names the
    // culprit first, as in "the quote: " and the reason.
    if (const std::string reason = rpTextFileRefusal(piece, encoding); !reason.empty()) {
      in.messageText = runtime::Utf8ToUtf16(std::string(name) + ": " + reason);
      return -1;
    }
  }
  // Written beside the target and renamed over it once whole: a failed export leaves an earlier file as it was.
  // A UTF-16 file begins with its byte-order mark; code page 1252 and UTF-8 text with none.
  const bool withMark = encoding == runtime::TextEncoding::Utf16LE || encoding == runtime::TextEncoding::Utf16BE;
  runtime::TextFileWriter file;
  // An empty path or a file that cannot be opened gives -1 with the message left empty.
  if (path.empty() || !file.Open(runtime::Utf16ToUtf8(path), encoding, withMark)) return -1;
  RPASCIIRenderer renderer(in, file, separator, quote, lineEnd, keepLineBreaks, encoding);
  RPRenderJob(renderer, in).Run(nullptr, true);
  // Stored before the write check below, so that the reason is kept when that check returns -1.
  if (!renderer.Refusal().empty()) in.messageText = runtime::Utf8ToUtf16(renderer.Refusal());
  // Returning without Commit is what leaves the target unreplaced; only a successful Commit gives
  // 1.
  if (renderer.WriteFailed()) return -1;
  return file.Commit() ? 1 : -1;
}

void rpRenderDropDownChildHTML(RPInstance& child, std::u16string& markup, std::u16string& script,
                               std::u16string_view parentName, std::u16string_view columnName, std::int32_t width,
                               std::int32_t height, std::int32_t lineCount, const RPInstance* parent) {
  RPOutputState web(child, State3::GeneratingWeb);
  CopyGeneratorState(child, parent);
  auto args = std::make_unique<RPHTMLGenArgs>(child, false);
  args->webControl = false;
  args->inputForm = false;
  args->forceElementEvents = true;
  NameAfterParent(*args, child, parentName, columnName);
  // A child that cannot be laid out is written as a bare data table, without a drop-down frame,
  // and `script` stays as it was.
  if (ObjectCount(child) == 0 || !rpWebShowsStyle(child, args->renderGraph, false)) {
    RPHTMLTableRenderer table(std::move(args), -1, -1, 8, 8, true);
    table.WriteDataTable(child, markup);
    return;
  }
  std::unique_ptr<RPHTMLRenderer> renderer = rpChooseHTMLRenderer(child, std::move(args));
  if (renderer == nullptr) return;
  std::u16string page;
  // Run directly and not through RunPage: the page is not finished as one of its own but handed to
  // WriteDropDownFrame, which puts it into the parent's markup. The content height is read after
  // the run.
  RPRenderJob(*renderer, child).Run(&page, false);
  renderer->WriteDropDownFrame(markup, page, script, parentName, columnName, width, height, lineCount,
                               renderer->GetContentHeight() + 300,
                               static_cast<std::int16_t>(rpTableRowCount(child) - 1));
}

// Builds the drop-down of a column from its code table instead of from a child instance. The table
// renderer writes the entries into `rows`, and a second renderer, chosen for the instance, puts
// the frame around them.
void rpRenderDropDownChildRows(RPInstance& in, RPObjectRecord& column, std::u16string& markup, std::u16string& script,
                               std::u16string_view parentName, std::u16string_view columnName, std::int32_t width,
                               std::int32_t height, std::int32_t unused, const RPCellStyle& cell,
                               std::int32_t entryCount) {
  RPOutputState web(in, State3::GeneratingWeb);
  // A factory, because each of the two renderers takes ownership of its arguments and both need
  // the same settings and element name.
  auto makeArgs = [&] {
    auto args = std::make_unique<RPHTMLGenArgs>(in, false);
    args->forceElementEvents = true;
    args->webControl = false;
    args->inputForm = false;
    args->objectName = std::u16string(parentName) + u"_" + std::u16string(columnName);
    rpNameToIdentifier(args->objectName);
    return args;
  };
  std::u16string rows;
  RPHTMLTableRenderer table(makeArgs(), -1, -1, 8, 8, true);
  // No RPRenderJob runs here, so Begin is called by hand on each renderer before it is asked to
  // write.
  table.Begin(in);
  table.WriteCodeTable(column, rows, cell);
  std::unique_ptr<RPHTMLRenderer> renderer = rpChooseHTMLRenderer(in, makeArgs());
  if (renderer == nullptr) return;
  renderer->Begin(in);
  renderer->WriteDropDownFrame(markup, rows, script, parentName, columnName, width, height, unused,
                               renderer->GetContentHeight(), static_cast<std::int16_t>(entryCount));
}

}  // namespace rp
