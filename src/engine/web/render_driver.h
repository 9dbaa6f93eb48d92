#pragma once
// The doors through which a Recordpane's data leaves as a web page or a laid-out text file: each builds the
// generation arguments, chooses a renderer, runs it over the instance and delivers the text. The instance's web
// output (or text output) state is set while one runs and cleared on every path.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/files/text_encoding.h"

namespace rp {

class RPXHTMLGenArgs;

struct RPInstance;
struct RPObjectRecord;
struct RPCellStyle;
class RPHTMLGenArgs;
class RPHTMLRenderer;
class RPPageStream;
struct RPHTMLGenRuntime;
struct RPXHTMLGenOptions;
namespace runtime {
class XmlDocument;
}

// The renderer of an HTML page by the rule every HTML door shares: the grid renderer for a grid-like style
// without a host resource callback, else the absolute-position renderer in HTML 4.0 mode, else the table renderer
// over the columns `firstTab` to `lastTab` (-1, -1: all). Null when the renderer chosen is not available.
std::unique_ptr<RPHTMLRenderer> rpChooseHTMLRenderer(RPInstance& instance, std::unique_ptr<RPHTMLGenArgs> arguments,
                                                     std::int16_t firstTab = -1, std::int16_t lastTab = -1);
// The absolute-position renderer of HTML 4.0 pages over the arguments; null where it is not available.
std::unique_ptr<RPHTMLRenderer> rpMakeHTMLAbsPositionRenderer(std::unique_ptr<RPHTMLGenArgs> arguments);

// The HTML page (or, with `tableOnly`, the plain table) of the instance: the title (for a page that is no web
// control) into `head`, the markup appended to `body`. `plainPage` also writes no web control. With a `stream`, a
// long page into an empty `body` may send its front and body there as it is written (page_stream.h); `body` then
// gets only the rest of the page, after what the stream took.
void rpGenerateHTML(RPInstance& instance, bool tableOnly, bool plainPage, std::u16string& head, std::u16string& body,
                    RPPageStream* stream = nullptr);

// The input form of rows `firstRow` to `lastRow` (from 1; 0 or less: from the first, to the last) over the
// columns of tab positions `firstTab` to `lastTab` (0 or less: from the first, to the last). The form text goes to
// `form` and the style text to `style`. The form element posts to `action`, an empty one too; without an action
// there is none. 0, or -5 for an instance that has no form.
std::int32_t rpGenerateHTMLFormText(RPInstance& instance, std::u16string& form, std::u16string& style,
                                    std::optional<std::u16string_view> action, std::int32_t firstRow,
                                    std::int32_t lastRow, std::int32_t firstTab, std::int32_t lastTab);

// The page of a drop-down column's child, for the host to show in a frame; none when nothing was rendered.
std::optional<std::u16string> rpGenerateDropDownHTML(RPInstance& instance, std::u16string_view objectName);

// Whether a page can show the instance's presentation style: never OLE or rich text, a graph only with
// `renderGraph`, a composite only where `composite` says that the page takes one (XHTML pages do, HTML pages not).
bool rpWebShowsStyle(const RPInstance& instance, bool renderGraph, bool composite);

// How many presentation objects the instance's bands hold.
std::int32_t rpObjectCount(const RPInstance& instance);

// The XHTML page of the instance, appended to `out`. Styles that make no page (OLE, rich text, a graph without
// its switch) append nothing. False when no page could be made.
// An XML-web page of a client-side paged set also carries the empty row that the client copies for the rows it
// inserts, and the set's first page writes the stylesheet and style rules of one page of rows beside it.
bool rpGenerateXHTMLPage(RPInstance& instance, bool xmlWeb, std::u16string& out);
// The starting page template of the instance in `text`: the XHTML tree of one row (the last; a stand-in row when
// there are none) with every object's element, serialised. 0, or -5 for a graph, a composite, OLE or rich-text
// object, one without objects or without a table.
std::int32_t rpBuildXHTMLTemplate(RPInstance& instance, std::u16string& text);
// Whether a callback (a page rendered with pageCallbackRendering), or a page that goes on from one already shown,
// must be answered "<XSL-Required />": its page state lacks the mark of a client that transforms the data itself.
bool rpXslRequired(const RPXHTMLGenArgs& args);

// A nested report's XHTML document, written for its parent's page: the child takes the parent's paging state
// (`parentState`, none: its own) and starts no page set of its own; `options` say how it is written (quiet, the
// parent's style sheet and row). `document` receives the child's document. 0, or -5 when the child has no
// objects or its style makes no page.
std::int32_t rpGenerateXHTML(RPInstance& child, const RPXHTMLGenOptions& options, const RPHTMLGenRuntime* parentState,
                             std::shared_ptr<runtime::XmlDocument>& document);
// The XSL-FO document of the instance; nothing for a presentation style that has none (graph, composite, OLE,
// rich text) or an instance without objects. `failure`, when given, receives why no document could be made of the
// rows (a value holding a character that no XML document can hold); the result is then nothing too.
std::optional<std::u16string> rpGenerateXSLFO(RPInstance& instance, std::u16string* failure = nullptr);
// The same document handed to `piece` in order, a piece at a time, and set aside in a temporary file while it is
// made, so that a long one is never held whole. False when there is none (as above; `failure` as above, and
// nothing is handed on) or a piece was refused.
bool rpWriteXSLFO(RPInstance& instance, const std::function<bool(std::u16string_view)>& piece,
                  std::u16string* failure = nullptr);
// Why the instance has no XSL-FO document whatever its rows (its presentation style makes none, or it has no
// objects); empty when it has one.
std::u16string rpXslFoAbsence(const RPInstance& instance);

// The laid-out report as separated text in `path`: 1, or -1 when the file cannot be written (a file there before
// stays whole). The texts are written as given: `separator` after every field, `quote` around its text,
// `lineEnd` after every line; `keepLineBreaks` false turns line breaks inside values into blanks.
std::int32_t rpSaveAsFormattedText(RPInstance& instance, std::u16string_view path, std::u16string_view separator,
                                   std::u16string_view quote, std::u16string_view lineEnd, bool keepLineBreaks,
                                   runtime::TextEncoding encoding = runtime::TextEncoding::Ansi);

// The drop-down frame of a column whose list is a drop-down child's rows: the child page's hidden frame into
// `markup`, its script into `script`. `parentWords` is the parent's generator state, copied into the child's.
void rpRenderDropDownChildHTML(RPInstance& child, std::u16string& markup, std::u16string& script,
                               std::u16string_view parentName, std::u16string_view columnName, std::int32_t width,
                               std::int32_t height, std::int32_t lineCount, const RPInstance* parent);
// The drop-down frame of a column whose list is its code table: the entries as table rows.
void rpRenderDropDownChildRows(RPInstance& instance, RPObjectRecord& column, std::u16string& markup,
                               std::u16string& script, std::u16string_view parentName, std::u16string_view columnName,
                               std::int32_t width, std::int32_t height, std::int32_t unused, const RPCellStyle& cell,
                               std::int32_t entryCount);

}  // namespace rp
