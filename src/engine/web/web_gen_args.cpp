/*
 * Collects what a web page generator needs to know about one recordpane instance: settings,
 * browser, paging position, names and output files. A shared base reads the htmlgen settings and
 * the runtime state kept between pages; one derived class serves plain HTML pages, the other XHTML
 * and XML pages. Each derived constructor first completes the settings, then parses the user
 * agent, whose browser-specific handlers set the capability flags, and creates its tag writer
 * last, because the writer takes those results as constructor arguments. The runtime record is
 * read and also changed here, so building an arguments object can move the paging state on.
 * Afterwards the script include methods write through the tag writer and remember each URL they
 * have written.
 */
#include "engine/web/web_gen_args.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/control/engine_startup.h"
#include "engine/core/generator_records.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/nested_report.h"
#include "engine/data/table_record.h"
#include "engine/data/view_metrics.h"
#include "engine/expr/attr_eval.h"
#include "engine/paint/paint_state.h"
#include "engine/web/html/html32_writer.h"
#include "engine/web/html/html40_writer.h"
#include "engine/web/html/html_style_sheet_writer.h"
#include "engine/web/html/xhtml10_writer.h"
#include "engine/web/html/xhtml_template.h"
#include "engine/web/text_buffer.h"
#include "runtime/files/file.h"
#include "runtime/files/text_encoding.h"
#include "runtime/script/host_runtime.h"
#include "runtime/text/string_table.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace {

// `absent` stands in for a missing attribute only; an attribute that is present is evaluated
// against the instance, whatever number that gives.
std::int32_t Number(RPInstance& instance, const AttrRef& attribute, std::int32_t absent) {
  return attribute ? rpEvalNumAttr(instance, attribute.get()) : absent;
}
// Evaluated as a number, so any non-zero result counts as true, not just 1.
bool Flag(RPInstance& instance, const AttrRef& attribute, bool absent) {
  return Number(instance, attribute, absent ? 1 : 0) != 0;
}
// A missing attribute gives a null TextRef, which callers tell apart from an empty text through
// IsNull.
TextRef Text(RPInstance& instance, const AttrRef& attribute) {
  return attribute ? rpEvalStrAttr(instance, attribute.get()) : TextRef();
}

// The leading number of `text` (at most 15 characters, up to any of `stops`), as a C run time would read it:
// digits after an optional sign; what follows the first non-digit is ignored.
std::int32_t LeadingNumber(std::u16string_view text, std::u16string_view stops) {
  // The cut to 15 characters comes before the search for a stop, so a stop further along has no
  // effect. For "6.0; Windows NT 5.1" with the stop ";" the text left is "6.0", which reads as 6.
  text = text.substr(0, std::min<std::size_t>(text.size(), 15));
  const auto stop = text.find_first_of(stops);
  if (stop != std::u16string_view::npos) text = text.substr(0, stop);
  std::size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  return rpLeadingNumber(text.substr(i));
}

}  // namespace

// Works in place and changes hyphens only: "order-list" becomes "order_list", while spaces and
// other characters stay as they are.
void rpNameToIdentifier(std::u16string& name) {
  std::replace(name.begin(), name.end(), u'-', u'_');
}

// The base part is complete before a derived constructor body runs, so the derived classes can
// rely on `runtime`, `gridStyle`, `pageSize` and the htmlgen flags, and may still overwrite them.
RPWebGenArgs::RPWebGenArgs(RPInstance& in, bool stampsInstance) : instance(&in) {
  uniqueNumber = runtime::shUniqueNumber();
  // Only a page that is handed out marks the instance: the page state it posts back names this number.
  if (stampsInstance) in.webPageNumber = uniqueNumber;

  // Both the generators record and its htmlgen part may be absent. Without them the members keep
  // their initial values and `runtime` gets no value from here, so the later blocks test both
  // pointers separately.
  RPHTMLGenSettings* html = in.generators ? in.generators->htmlGen.get() : nullptr;
  if (html != nullptr) {
    runtime = html->runtime.get();
    resourceBase = Text(in, html->resourceBase);
    commonJSFile = Text(in, html->commonJSFile);
    dateJSFile = Text(in, html->dateJSFile);
    numberJSFile = Text(in, html->numberJSFile);
    stringJSFile = Text(in, html->stringJSFile);
    userJSFile = Text(in, html->userJSFile);
    pagingMethod = html->pagingMethod;
    generateJavaScript = Flag(in, html->generateJavaScript, true);
    generateDDRPFrames = Flag(in, html->generateDDRPFrames, true);
    clientEvents = Flag(in, html->clientEvents, true);
    clientValidation = Flag(in, html->clientValidation, true);
    clientScriptable = Flag(in, html->clientScriptable, false);
    clientFormatting = Flag(in, html->clientFormatting, true);
    clientComputedFields = Flag(in, html->clientComputedFields, true);
    firstOnPage = Flag(in, html->firstOnPage, true);
    tabIndexBase = Number(in, html->tabIndexBase, 0);
    userAgent = Text(in, html->browser);
    selfLink = html->selfLink.get();
    encodeSelfLinkArgs = Flag(in, html->encodeSelfLinkArgs, true);
    const TextRef name = Text(in, html->objectName);
    if (!name.IsNull()) objectName = std::u16string(name.View());
  }
  if (runtime != nullptr) {
    const RPHTMLGenRuntime& r = *runtime;
    hostedWeb = r.hostedWeb;
    renderBackground = r.renderBackground;
    renderForeground = r.renderForeground;
    renderGraph = r.renderGraph;
    // The runtime record stores the opposite sense, so the value is inverted here.
    renderGobsInZeroHeightBand = !r.skipZeroHeightBandObjects;
    queryModeRendering = r.queryModeRendering;
    shareDataRendering = r.shareDataRendering;
    shareDataRenderingAsSlave = r.shareDataRenderingAsSlave;
    kfNetButtonRendering = r.kfNetButtonRendering;
    kfNetReadOnlyEvents = r.kfNetReadOnlyEvents;
    suppressDynamicOptions = r.suppressDynamicOptions;
    suppressEditEditFormat = r.suppressEditEditFormat;
    highlightText = r.highlightText;
    disableDataContext = r.disableDataContext;
    disableRowSelectedState = r.disableRowSelectedState;
    controlDisable = r.controlDisable;
    standardCompliant = r.standardCompliant;
    clientCallbackable = r.clientCallbackable;
    pageCallbackRendering = r.pageCallbackRendering;
    dynamicEventHook = r.dynamicEventHook;
    controlsAsKfStyle = r.controlsAsKFStyle;
    doubleClickedEvent = r.doubleClickedEvent;
    rButtonDownEvent = r.rButtonDownEvent;
    // These three are optional in the runtime record; an unset one leaves the member's present
    // value alone.
    if (r.masterObjectName) masterObjectName = TextRef(*r.masterObjectName);
    if (r.treeViewMinusIconUrl) treeMinusIconUrl = *r.treeViewMinusIconUrl;
    if (r.treeViewPlusIconUrl) treePlusIconUrl = *r.treeViewPlusIconUrl;
  }
  // The engine-wide switch can turn the hook on for an instance, but being off does not cancel the
  // instance's own setting.
  if (EngineState().dynamicEventHook) dynamicEventHook = true;

  // The paging state the previous page left.
  if (runtime != nullptr) {
    RPHTMLGenRuntime& r = *runtime;
    // A first row of -1 asks for a restart: the block kept from the earlier page is dropped and
    // paging begins at row 0. The record is updated too, so the next page does not restart again.
    if (r.firstRow == -1) {
      r.keptBlock.reset();
      r.firstRow = 0;
    }
    firstRow = r.firstRow;
    pagingState1 = r.firstRowCopy;
    // -1 means the page size has not been worked out yet. The expression is then evaluated once
    // and its result kept in the runtime record, so later pages use the same size even if the
    // expression would now give another value.
    if (r.cachedPageSize != -1) {
      pageSize = r.cachedPageSize;
    } else {
      pageSize = std::max<std::int32_t>(0, html ? Number(in, html->pageSize, 0) : 0);
      r.cachedPageSize = pageSize;
    }
  } else if (html != nullptr) {
    pageSize = std::max<std::int32_t>(0, Number(in, html->pageSize, 0));
  }
  // Covers the cached value as well, which is taken above without a lower bound. From here on a
  // page size is zero or positive, and zero means the rows are not split into pages.
  pageSize = std::max<std::int32_t>(0, pageSize);

  gridStyle = IsGridStyle(in.presentationStyle);
  const bool printing = in.state.Has(State::Printing);
  const bool displayOnly = runtime != nullptr && runtime->displayOnly;
  // A form needs at least one column in the tab order, and is left out while printing or for
  // display-only output. The derived constructors may still clear this when no script is
  // generated.
  inputForm = !printing && in.table && in.table->tabOrderedCount >= 1 && !displayOnly;
  // A page shows a focus rectangle or a named picture; the built-in pointing hand has no picture a page can name.
  rowFocusIndicator =
      !printing && in.paintState &&
      (in.paintState->indicator.kind == RowIndicatorKind::FocusRect || !in.paintState->indicator.pictureName.empty());
  // Done after the name has been read from the settings. Defaults that the derived constructors
  // choose later do not pass through this call.
  rpNameToIdentifier(objectName);
}

RPWebGenArgs::~RPWebGenArgs() = default;

// Joins the resource base and a file name into `out`. With the base "/res" and the file
// "common.js" the result is "/res/common.js". On failure `out` is left untouched, because the URL
// is built in a local first.
std::int32_t RPWebGenArgs::MakeResourceUrl(std::u16string_view file, std::u16string& out, std::size_t capacity) const {
  std::u16string url;
  const std::u16string_view base = resourceBase.View();
  // A name containing "//" is taken as a complete location and gets no base. Otherwise a slash is
  // inserted only when neither side supplies one.
  if (!base.empty() && file.find(u"//") == std::u16string_view::npos) {
    url = base;
    if (base.back() != u'/' && (file.empty() || file.front() != u'/')) url += u'/';
  }
  url += file;
  // The extra 1 leaves room for a terminator: the 14 characters of "/res/common.js" need a
  // capacity of at least 15.
  if (url.size() + 1 > capacity) return kUrlDoesNotFit;
  out = std::move(url);
  return 0;
}

// The result is handed over in `lastUrl`. A null or empty file name returns kNoScriptFile and
// leaves `lastUrl` as it was, so the return code must be checked before the member is read.
std::int32_t RPWebGenArgs::MakeScriptUrl(const TextRef& file) {
  if (file.IsNull() || file.View().empty()) return kNoScriptFile;
  // No room limit: the URL always fits.
  (void)MakeResourceUrl(file.View(), lastUrl, static_cast<std::size_t>(-1));
  return 0;
}

// This and the four methods after it share one signature, so the include writers can take
// whichever is needed as a member pointer.
std::int32_t RPWebGenArgs::MakeCommonJSUrl() {
  return MakeScriptUrl(commonJSFile);
}
std::int32_t RPWebGenArgs::MakeDateJSUrl() {
  return MakeScriptUrl(dateJSFile);
}
std::int32_t RPWebGenArgs::MakeNumberJSUrl() {
  return MakeScriptUrl(numberJSFile);
}
std::int32_t RPWebGenArgs::MakeStringJSUrl() {
  return MakeScriptUrl(stringJSFile);
}
std::int32_t RPWebGenArgs::MakeUserJSUrl() {
  return MakeScriptUrl(userJSFile);
}

// `text` begins at "MSIE", and skipping five characters passes the name and the space. "MSIE 6.0;
// Windows NT 5.1" gives version 6; a text with nothing after the name gives 0.
void RPWebGenArgs::ApplyMSIE(std::u16string_view text) {
  isInternetExplorer = true;
  browserVersion = text.size() > 5 ? LeadingNumber(text.substr(5), u";") : 0;
}

// Handles agents without "compatible;" after the parenthesis. Below 5 the Mozilla number is the
// version itself. From 5 on the version comes from the "Netscape/" part, so "Netscape/7.0" gives
// 7, and an agent without that part counts as version 6.
void RPWebGenArgs::ApplyNetscape(std::u16string_view mozillaVersion) {
  isNetscape = true;
  const std::int32_t v = LeadingNumber(mozillaVersion, u"");
  if (v >= 5) {
    const std::u16string_view agent = userAgent.View();
    const auto name = agent.find(u"Netscape");
    const auto slash = name == std::u16string_view::npos ? name : agent.find(u'/', name);
    browserVersion = slash == std::u16string_view::npos ? 6 : LeadingNumber(agent.substr(slash + 1), u" ");
  } else {
    browserVersion = v;
  }
}

// The word may be followed by a space or a slash; skipping six characters passes either. "Opera
// 8.50" gives 8. If the word is missing, the version set before the call stays.
void RPWebGenArgs::ApplyOpera(std::u16string_view text) {
  isOpera = true;
  const auto at = text.find(u"Opera");
  if (at == std::u16string_view::npos) return;
  browserVersion = at + 6 <= text.size() ? LeadingNumber(text.substr(at + 6), u"; ") : 0;
}

// Tells the browser from the agent text and hands the matching part to one handler. The derived
// constructors call it from their bodies, once the settings that their handlers read or overwrite
// are in place. When no pattern matches, the browser flags are not touched and the version is 0.
void rpParseUserAgent(RPWebGenArgs& args) {
  args.browserVersion = 0;
  const std::u16string_view agent = args.userAgent.View();
  if (args.userAgent.IsNull() || agent.substr(0, 7) != u"Mozilla") return;
  std::u16string_view version = agent.size() > 8 ? agent.substr(8) : std::u16string_view();
  // Skips "Mozilla/" and keeps the text up to the first space, at most 15 characters. When there
  // is no space, find returns npos and the inner minimum decides the length.
  version = version.substr(0, std::min(version.find(u' '), std::min<std::size_t>(version.size(), 15)));
  const auto open = agent.find(u'(');
  if (open == std::u16string_view::npos) return;
  const std::u16string_view inside = agent.substr(open + 1);
  constexpr std::u16string_view kCompatible = u"compatible;";
  if (inside.substr(0, kCompatible.size()) != kCompatible) {
    args.ApplyNetscape(version);
    return;
  }
  const std::u16string_view rest =
      inside.size() > kCompatible.size() + 1 ? inside.substr(kCompatible.size() + 1) : std::u16string_view();
  // Opera must be tested before MSIE, because such an agent can name both: "Mozilla/4.0
  // (compatible; MSIE 6.0; Windows NT 5.1) Opera 8.50" is taken as Opera. The search covers the
  // rest of the agent, beyond the closing parenthesis.
  if (rest.find(u"Opera") != std::u16string_view::npos) {
    args.ApplyOpera(rest);
  } else if (rest.substr(0, 4) == u"MSIE") {
    args.ApplyMSIE(rest);
  }
}

// Settings are read first, then the browser's rule overwrites four of the flags, then the fallback
// for an unrecognised browser runs, and only then is the writer chosen from the outcome. Changing
// this order changes which source wins.
RPHTMLGenArgs::RPHTMLGenArgs(RPInstance& in, bool stampsInstance, bool readsBrowser)
    : RPWebGenArgs(in, stampsInstance) {
  // Clearing the agent makes the parse below stop at once, so the flags come from the settings
  // alone and the htmlVersion fallback can apply.
  if (!readsBrowser) userAgent = TextRef();
  webControl = in.state3.Has(State3::HtmlRp);
  RPHTMLGenSettings* html = in.generators ? in.generators->htmlGen.get() : nullptr;
  RPHTMLTableSettings* table = in.generators ? in.generators->htmlTable.get() : nullptr;
  // Must be read before the parse, since the Netscape handler uses it to decide whether version 4
  // gets HTML 4.0.
  if (html != nullptr) netscapeLayers = Flag(in, html->netscapeLayers, false);
  if (table != nullptr) {
    noWrap = Flag(in, table->noWrap, false);
    if (!webControl || gridStyle) border = Number(in, table->border, -1);
    cellSpacing = Number(in, table->cellSpacing, -1);
    cellPadding = Number(in, table->cellPadding, -1);
    width = Number(in, table->width, 0);
    useStyleSheet = Flag(in, table->generateCSS, false);
  }
  if (objectName.empty()) objectName = u"htmlrp";

  rpParseUserAgent(*this);
  // Reached when the agent was absent or not recognised. The htmlVersion setting then stands in
  // for it, and "4.0" turns on the same four flags that the rule for MSIE 4 to 9 does.
  if (!isInternetExplorer && !isNetscape && !isOpera && html != nullptr &&
      runtime::shEqualsKeyword(Text(in, html->htmlVersion).View(), u"4.0")) {
    javaScript40 = generateJavaScript = html40 = useStyleSheet = true;
  }
  if (webControl && !generateJavaScript) inputForm = false;
  // The writer copies its choices from the current flags through the factory, so a later change to
  // `html40` or `useStyleSheet` would not change the kind of writer.
  tagWriter = rpMakeHTMLTagWriter(*this);
}

RPHTMLGenArgs::~RPHTMLGenArgs() = default;

// HTML 4.0 takes precedence over the style sheet flag, so a page with both set gets the RPHTML40
// writer. The plain writer is the one that is given neither the instance nor the object name.
std::unique_ptr<RPHTML32> rpMakeHTMLTagWriter(const RPHTMLGenArgs& args) {
  std::unique_ptr<RPHTML32> writer;
  if (args.html40) {
    writer = std::make_unique<RPHTML40>(*args.instance, args.objectName, args.isInternetExplorer, args.isNetscape,
                                        args.gridStyle);
  } else if (args.useStyleSheet) {
    writer = std::make_unique<RPHTML32WithStyleSheet>(*args.instance, args.objectName, args.isInternetExplorer,
                                                      args.isNetscape, args.gridStyle);
  } else {
    writer = std::make_unique<RPHTML32>(args.isInternetExplorer, args.isNetscape, args.gridStyle);
  }
  writer->SetBrowserVersion(args.browserVersion);
  writer->SetControlsAsKfStyle(args.controlsAsKfStyle);
  return writer;
}

// Sets the four flags together from a row of numbers, in the order script 4.0, style sheet, HTML
// 4.0, script. Nothing is merged: values read earlier from the settings are replaced.
void RPHTMLGenArgs::ApplyHTMLRule(std::int32_t script40, std::int32_t styleSheet, std::int32_t version40,
                                  std::int32_t script) {
  javaScript40 = script40 != 0;
  useStyleSheet = styleSheet != 0;
  html40 = version40 != 0;
  generateJavaScript = script != 0;
}

// The base call must come first because it sets `browserVersion`. Version 3 gets script and style
// sheets but not HTML 4.0. A version of 10 or more matches no row, so the flags from the settings
// stand.
void RPHTMLGenArgs::ApplyMSIE(std::u16string_view text) {
  RPWebGenArgs::ApplyMSIE(text);
  const std::int32_t v = browserVersion;
  if (v >= 0 && v <= 2)
    ApplyHTMLRule(0, 0, 0, 0);
  else if (v == 3)
    ApplyHTMLRule(0, 1, 0, 1);
  else if (v >= 4 && v <= 9)
    ApplyHTMLRule(1, 1, 1, 1);
}

// Version 4 gets HTML 4.0 only when `netscapeLayers` was set. Version 0, which an unreadable
// number can give, and versions above 9 match no row and leave the flags alone.
void RPHTMLGenArgs::ApplyNetscape(std::u16string_view mozillaVersion) {
  RPWebGenArgs::ApplyNetscape(mozillaVersion);
  const std::int32_t v = browserVersion;
  if (v >= 1 && v <= 3)
    ApplyHTMLRule(0, 0, 0, 1);
  else if (v == 4)
    ApplyHTMLRule(1, 1, netscapeLayers, 1);
  else if (v >= 5 && v <= 9)
    ApplyHTMLRule(1, 1, 1, 1);
}

// One rule serves whatever version was found: script without the 4.0 level, no style sheet and no
// HTML 4.0.
void RPHTMLGenArgs::ApplyOpera(std::u16string_view text) {
  RPWebGenArgs::ApplyOpera(text);
  ApplyHTMLRule(0, 0, 0, 1);
}

// Writes an external script reference at most once for each distinct URL. `placement` is for a
// caller inside an open script block: that block is ended, the reference written, and a new inline
// block begun for the caller to continue in.
void RPHTMLGenArgs::WriteScriptInclude(std::int32_t (RPWebGenArgs::*makeUrl)(), bool placement) {
  if ((this->*makeUrl)() != 0) return;
  std::u16string url = std::move(lastUrl);
  lastUrl.clear();
  // Leaving before any output matters for `placement`: on a repeated URL the caller's open block
  // stays open and undisturbed.
  if (!tagWriter || includedScripts.count(url) != 0) return;
  if (placement) tagWriter->WriteScriptEnd();
  tagWriter->WriteScriptBegin(u"JavaScript", url);
  tagWriter->WriteScriptEnd();
  if (placement) tagWriter->WriteScriptBegin(u"JavaScript", std::u16string_view());
  includedScripts.insert(std::move(url));
}

void RPHTMLGenArgs::WriteCommonJSInclude(bool placement) {
  WriteScriptInclude(&RPWebGenArgs::MakeCommonJSUrl, placement);
}
void RPHTMLGenArgs::WriteDateJSInclude(bool placement) {
  WriteScriptInclude(&RPWebGenArgs::MakeDateJSUrl, placement);
}
void RPHTMLGenArgs::WriteNumberJSInclude(bool placement) {
  WriteScriptInclude(&RPWebGenArgs::MakeNumberJSUrl, placement);
}
void RPHTMLGenArgs::WriteStringJSInclude(bool placement) {
  WriteScriptInclude(&RPWebGenArgs::MakeStringJSUrl, placement);
}
void RPHTMLGenArgs::WriteUserJSInclude(bool placement) {
  WriteScriptInclude(&RPWebGenArgs::MakeUserJSUrl, placement);
}

namespace {

std::u16string Owned(const TextRef& text) {
  return text.IsNull() ? std::u16string() : std::u16string(text.View());
}

bool HasObjects(const std::unique_ptr<RPBandRecord>& band) {
  return band != nullptr && !band->objects.empty();
}

// The browser an XHTML page of `instance` is written for: its xhtmlgen browser, else its htmlgen browser; null
// when it names neither.
TextRef PageBrowser(RPInstance& instance) {
  const RPGeneratorSettings* g = instance.generators.get();
  if (g == nullptr) return TextRef();
  TextRef browser = g->xhtmlGen != nullptr ? Text(instance, g->xhtmlGen->browser) : TextRef();
  // The fallback depends on null, not on emptiness: an xhtmlgen browser that evaluates to an empty
  // text still counts as named.
  if (browser.IsNull() && g->htmlGen != nullptr) browser = Text(instance, g->htmlGen->browser);
  return browser;
}

}  // namespace

// The steps depend on each other in order: browser, places, paging, style file decision, page
// numbers, file names, object names, writer. The base is built with stamping on, so the instance
// takes this page's unique number.
RPXHTMLGenArgs::RPXHTMLGenArgs(RPInstance& in, const RPXHTMLGenOptions& options) : RPWebGenArgs(in, true) {
  xmlWeb = options.xmlWeb;
  dataPass = options.dataPass;
  noTemplate = options.noTemplate;
  quiet = options.quiet;
  parentRow = options.parentRow;
  // Replaces the master name the base may have taken from the runtime record.
  if (options.parentObjectName) masterObjectName = TextRef(*options.parentObjectName);
  templateBuild = in.state.Has(State::ShowNames);  // one state: design display, no data, template build
  if (!in.print.documentName.empty()) fileBaseName = in.print.documentName;

  RPGeneratorSettings* g = in.generators.get();
  RPHTMLGenSettings* html = g != nullptr ? g->htmlGen.get() : nullptr;
  userAgent = PageBrowser(in);
  if (userAgent.IsNull()) {
    // A composite's report without a browser of its own is written for the composite's.
    RPInstance* parent = rpNestedParent(in);
    if (parent != nullptr && parent->presentationStyle == PresentationStyle::Composite)
      userAgent = PageBrowser(*parent);
  }
  rpParseUserAgent(*this);
  // With an unrecognised browser no handler has settled the transform flags, so their initial
  // values are cleared here. For Opera the handler has already cleared them.
  if (!isInternetExplorer && !isNetscape) wdXslDialect = msxml25Transform = mozillaTransform = false;

  // Where the style sheet, the data and the transform go; a crosstab without its own takes its source's.
  RPInstance* places = &in;
  // The test looks at the style sheet's publish path alone, yet the switch moves all four kinds of
  // places to the source, including the XML, XSLT and script ones.
  if (in.presentationStyle == PresentationStyle::Crosstab && in.crosstabSource != nullptr &&
      (g == nullptr || g->cssGen == nullptr || !g->cssGen->publishPath)) {
    places = in.crosstabSource.get();
  }
  if (RPGeneratorSettings* pg = places->generators.get()) {
    if (pg->cssGen != nullptr) {
      cssResourceBase = Owned(Text(*places, pg->cssGen->resourceBase));
      cssPublishPath = Owned(Text(*places, pg->cssGen->publishPath));
    }
    if (pg->xmlGen != nullptr) {
      xmlResourceBase = Owned(Text(*places, pg->xmlGen->resourceBase));
      xmlPublishPath = Owned(Text(*places, pg->xmlGen->publishPath));
    }
    if (pg->xsltGen != nullptr) {
      xslResourceBase = Owned(Text(*places, pg->xsltGen->resourceBase));
      xslPublishPath = Owned(Text(*places, pg->xsltGen->publishPath));
    }
    if (pg->jsGen != nullptr) {
      scriptResourceBase = Owned(Text(*places, pg->jsGen->resourceBase));
      scriptPublishPath = Owned(Text(*places, pg->jsGen->publishPath));
    }
  }
  // Places given in the options win over those of the generator settings.
  if (options.scriptResourceBase) scriptResourceBase = *options.scriptResourceBase;
  if (options.scriptPublishPath) scriptPublishPath = *options.scriptPublishPath;
  // These two flags come from the instance itself, even when the places were taken from a
  // crosstab's source.
  if (g != nullptr && g->cssGen != nullptr) sessionSpecific = Flag(in, g->cssGen->sessionSpecific, false);
  if (g != nullptr && g->xmlGen != nullptr) inlineXml = Flag(in, g->xmlGen->inlineData, false);

  // Paging.
  const std::int32_t count = in.table != nullptr && in.table->primary != nullptr ? in.table->primary->RowCount() : 0;
  // At least 1, so the products with the page size below are not wiped out by a zero.
  const std::int32_t across = std::max<std::int32_t>(1, rpRowsAcross(&in));
  const bool labels = in.presentationStyle == PresentationStyle::Label;
  if (xmlWeb && in.style.Has(InstanceStyle::Windowless)) {
    xmlPagingMethod = static_cast<XmlPaging>(html != nullptr ? html->pagingMethod : 0);
  }
  if (!xmlWeb && pageCallbackRendering) inlineXml = true;
  // Client-side paging is kept only if the rows fill at least one page. With 10 rows to a page and
  // one across, 25 rows keep it and start from row 0, whatever position was remembered; 8 rows
  // fall back to no XML paging.
  if (xmlPagingMethod == XmlPaging::ClientSide) {
    if (pageSize > 0 && static_cast<std::int64_t>(count) >= static_cast<std::int64_t>(across) * pageSize) {
      firstRow = 0;
    } else {
      xmlPagingMethod = XmlPaging::None;
    }
  }
  // The first row from which the remainder fits on one page. With 25 rows, one across and a page
  // size of 10 this is 15: row 10 is not on the last page, row 15 is, and row 20 is also beyond
  // it. The products are computed in 64 bits because across times page size can exceed 32.
  const std::int64_t lastPageStart =
      labels ? count - across : static_cast<std::int64_t>(count) - static_cast<std::int64_t>(across) * pageSize;
  atLastPage = firstRow >= lastPageStart;
  beyondLastPage = firstRow > lastPageStart;
  const bool paged =
      pageSize > 0 &&
      (labels ? count > across : static_cast<std::int64_t>(count) > static_cast<std::int64_t>(across) * pageSize);
  const bool summaryObjects = HasObjects(in.summary);
  RPHTMLGenRuntime* r = runtime;
  const bool separateFiles = r != nullptr && r->separateFilesRequest;
  const bool nested = in.state2.Has(State2::NestedChildInstance);
  // A middle page of a paged, ungrouped report goes without style files. XML output does so on its
  // last page too, unless the summary rule that follows turns them on again.
  if (paged && (!nested || in.presentationStyle == PresentationStyle::Composite || xmlWeb) && (!atLastPage || xmlWeb) &&
      in.groups.empty() && !separateFiles) {
    writesStyleFiles = false;
  } else {
    writesStyleFiles = xmlPagingMethod != XmlPaging::ClientSide;
  }
  if (xmlPagingMethod == XmlPaging::None && atLastPage && summaryObjects) writesStyleFiles = true;
  // A client that holds the stylesheet marks its page state. Answering its callback, the page is the data it
  // transforms and writes no style files; a page it is shown as a whole is rendered for callbacks to follow.
  const bool transformMark = r != nullptr && r->callbackStyle;
  const bool answersCallback = xmlPagingMethod == XmlPaging::Callback && pageCallbackRendering && transformMark;
  if (answersCallback) {
    writesStyleFiles = false;
  } else if (xmlPagingMethod == XmlPaging::Callback) {
    // `callbackRendering` must be taken before the next statement, which may turn
    // `writesStyleFiles` on because of it.
    callbackRendering = transformMark && !writesStyleFiles;
    writesStyleFiles = writesStyleFiles || callbackRendering;
  }

  // The page set: the files of one paged page set share a number, and each page's number follows the last.
  if (r != nullptr) {
    // The data pass reads the numbers without advancing them, so it arrives at the same number as
    // the page it belongs to. If the set is 700 and the counter has reached 2, both use 702.
    if (dataPass) {
      startsPageSet = r->pageCounter == 0;
      nextNumber = r->pageSetNumber + r->pageCounter;
    } else if (r->pageSetNumber != 0) {
      const std::int32_t n = r->pageSetNumber + r->pageCounter;
      // Deletes one file of the previous page, whose number is `n`. An empty folder means there is
      // no place to look, so nothing is deleted.
      auto remove = [&](std::u16string_view prefix, std::u16string_view suffix, const std::u16string& folder) {
        if (folder.empty()) return;
        const std::u16string name =
            folder + u"/" + fileBaseName + std::u16string(prefix) + runtime::shNumberText(n) + std::u16string(suffix);
        runtime::shDeleteFile(runtime::Utf16ToUtf8(name));
      };
      if (xmlWeb) remove(u"", u".xml", xmlPublishPath);
      remove(u"_rows", u".js", scriptPublishPath);
      // The earlier style files go only when this page writes style files itself, while the rows
      // script is removed on each later page.
      if (writesStyleFiles) {
        remove(u"", u".css", cssPublishPath);
        remove(u"2", u".css", cssPublishPath);
        if (xmlWeb) remove(wdXslDialect ? u"2" : u"", u".xsl", xslPublishPath);
      }
      nextNumber = n + 1;
      ++r->pageCounter;
    } else {
      startsPageSet = true;
      if (count > 0 || xmlPagingMethod == XmlPaging::ClientSide) {
        // The mask keeps the number non-negative in 32 bits. Zero stands for no set yet: without
        // rows, and without client-side paging, the number stays 0 and the next page starts a set
        // again.
        r->pageSetNumber = static_cast<std::int32_t>(runtime::shUniqueNumber() & 0x7FFFFFFF);
        nextNumber = r->pageSetNumber;
      }
      r->pageCounter = 0;
    }
    pageSetNumber = r->pageSetNumber;
    pageCounter = r->pageCounter;
  } else {
    // No kept state: every page starts a set of its own.
    startsPageSet = true;
    if (count > 0 || xmlPagingMethod == XmlPaging::ClientSide) {
      pageSetNumber = nextNumber = static_cast<std::int32_t>(runtime::shUniqueNumber() & 0x7FFFFFFF);
    }
  }

  // The tree state kept between pages.
  if (r != nullptr) {
    // A reset request is used up by reading it, so a quiet pass leaves it for the page that is
    // really shown.
    if (!quiet) {
      resetRequested = r->resetRequest;
      r->resetRequest = false;
    }
    // The kept tree rows are valid only for the page they were recorded on. When the first row has
    // moved or a reset was asked for, the stored list is dropped and an empty one is used instead.
    if (r->keptRowList && firstRow == pagingState1 && !resetRequested) {
      keptRowList = r->keptRowList;
      treeStateKept = true;
    } else {
      r->keptRowList.reset();
    }
  }
  if (!keptRowList) keptRowList.emplace();
  // Must follow the comparison with the kept position above; done earlier, it would make that
  // comparison succeed for any quiet pass.
  if (quiet) pagingState1 = firstRow;

  // Depends on `startsPageSet` and `writesStyleFiles` in their final form, so it cannot move above
  // the page set block.
  callbackReply = xmlPagingMethod == XmlPaging::Callback && (answersCallback || (!startsPageSet && !writesStyleFiles));
  if (xmlWeb) {
    if (callbackReply) {
      dataIsland = secondDataIsland = true;
    } else if (xmlPagingMethod == XmlPaging::ClientSide && !dataPass) {
      // The pass that makes the stylesheet renders one page of rows as the client shows it, with its events,
      // fonts and style rules: a stylesheet made without them edits nothing. The page itself only carries data.
      secondDataIsland = true;
    }
  }

  newFileNames = xmlPagingMethod != XmlPaging::ClientSide;
  // A page in the middle of an ungrouped set shares its file names with the others, unless
  // separate files were requested. The request is cleared here, having been copied to
  // `separateFiles` earlier.
  if (pageSize > 0 && paged && !(beyondLastPage && !xmlWeb)) {
    if (atLastPage && summaryObjects) {
      newFileNames = xmlPagingMethod != XmlPaging::ClientSide;
    } else if (in.groups.empty()) {
      newFileNames = separateFiles;
      if (r != nullptr) r->separateFilesRequest = false;
    }
  }

  resourceCallbackData = in.presentation != nullptr && in.presentation->HasResourceCallback() && !xmlWeb &&
                         (nested || in.presentationStyle == PresentationStyle::Composite || quiet);

  // The output files.
  std::u16string number;
  // Picks the number in the style file names. For the third page of set 700 it is 702 with new
  // names, 700 when names are shared but session-specific, and otherwise nothing, so the name ends
  // in plain ".css".
  if (newFileNames) {
    number = runtime::shNumberText(nextNumber);
  } else if (sessionSpecific) {
    number = runtime::shNumberText(pageSetNumber);
  }
  MakeOutputPaths(cssFile, cssResourceBase, cssPublishPath, number + u".css");
  MakeOutputPaths(secondCssFile, cssResourceBase, cssPublishPath, u"2" + number + u".css");
  if (xmlWeb) {
    // The data file takes the page's own number even where the style files share one, since its
    // content is that page's rows.
    MakeOutputPaths(xmlFile, xmlResourceBase, xmlPublishPath, runtime::shNumberText(nextNumber) + u".xml");
    MakeOutputPaths(xslFile, xslResourceBase, xslPublishPath, (wdXslDialect ? u"2" : u"") + number + u".xsl");
  }

  javaScript40 = true;
  if (!generateJavaScript) inputForm = false;
  if (!noTemplate) {
    if (const RPXHTMLExportTemplate* pageTemplate = rpFindXHTMLTemplate(in)) {
      templateParser = std::make_unique<RPXHTMLTemplateParser>(in);
      // A template that does not read was shown to whoever may read it; the page goes without it.
      if (templateParser->Parse(pageTemplate) < 0) templateParser.reset();
    }
  }

  bool defaultName = false;
  // Names are tried in order: the htmlgen object name, the document name, the last word of the
  // message title when no template is wanted, then "webRP". Only that last step sets
  // `defaultName`.
  if (objectName.empty()) {
    if (!in.print.documentName.empty()) {
      objectName = in.print.documentName;
      rpNameToIdentifier(objectName);
    } else if (noTemplate && !in.messageTitle.empty() && in.messageTitle != u"Preview - (untitled)") {
      const std::u16string& title = in.messageTitle;
      // Trailing spaces are skipped first, then the word is cut out after the space before it.
      // "Preview - orders  " gives "orders"; a title of spaces alone gives "webRP".
      const auto end = title.find_last_not_of(u' ');
      const auto start = end == std::u16string::npos ? end : title.find_last_of(u' ', end);
      objectName = end == std::u16string::npos
                       ? u"webRP"
                       : title.substr(start == std::u16string::npos ? 0 : start + 1,
                                      end - (start == std::u16string::npos ? 0 : start + 1) + 1);
    }
    if (objectName.empty()) {
      objectName = u"webRP";
      defaultName = true;
    }
  }
  // The default name is the same for different controls, so the page set number is added to tell
  // them apart, as in "webRP700".
  controlName = defaultName ? u"webRP" + runtime::shNumberText(pageSetNumber) : objectName;
  constexpr std::u16string_view kControlPrefix = u"objWebRecordpaneControl";
  // Shortens the long generated prefix: "objWebRecordpaneControl3" becomes "rp3". `objectName`
  // keeps its full form.
  if (std::u16string_view(controlName).substr(0, kControlPrefix.size()) == kControlPrefix) {
    controlName = u"rp" + controlName.substr(kControlPrefix.size());
  }

  const bool nestedInAnother = nested || quiet;
  // A nested or quiet instance puts its object name and set number in the file name, which keeps
  // several controls of one page from writing over each other's script.
  const std::u16string scriptName =
      nestedInAnother   ? u"_control_" + objectName + u"_" + runtime::shNumberText(pageSetNumber) + u".js"
      : sessionSpecific ? u"_control" + runtime::shNumberText(pageSetNumber) + u".js"
                        : std::u16string(u"_control.js");
  MakeOutputPaths(controlScriptFile, scriptResourceBase, scriptPublishPath, scriptName);
  MakeOutputPaths(rowsScriptFile, scriptResourceBase, scriptPublishPath,
                  u"_rows" + runtime::shNumberText(nextNumber) + u".js");

  writer = std::make_unique<RPXHTML10>(in, objectName, dataIsland, controlName, isInternetExplorer, isNetscape,
                                       gridStyle, options.sharedStyleSheet);
  writer->SetBrowserVersion(browserVersion);
  // The writer gets a plain pointer while this object keeps ownership of the parser; it is null
  // when there is no template or the template could not be parsed.
  writer->SetTemplateParser(templateParser.get());
}

// Hands the tree rows gathered for this page to the runtime record, where the next arguments
// object looks for them. A quiet pass or an empty list leaves the stored one unchanged.
RPXHTMLGenArgs::~RPXHTMLGenArgs() {
  if (runtime != nullptr && keptRowList && !keptRowList->empty() && !quiet) runtime->keptRowList = keptRowList;
}

// Builds the address the page refers to and the path the file is written to; both end in the same
// prefix and name. With the base "/web", the folder "/srv/out", the file base name "sales" and the
// name "702.css" they are "/web/sales702.css" and "/srv/out/sales702.css".
void RPXHTMLGenArgs::MakeOutputPaths(RPXHTMLOutputFile& file, std::u16string_view resourceBase,
                                     std::u16string_view publishPath, std::u16string_view name) {
  std::u16string base(resourceBase);
  std::u16string folder(publishPath);
  if (base.empty() || folder.empty()) {
    if (!quiet) {
      // The page is still written, with local names: the missing setting is said where someone may read it.
      std::u16string text(
          runtime::StringTableText(runtime::string_id::kResourceBaseOrPublishPathNotSpecified).value_or(u""));
      const auto star = text.find(u"%s");
      if (star != std::u16string::npos) text.replace(star, 2, name);
      RPXHTML10::ShowMessage(*instance, text);
    }
    if (base.empty()) base = !folder.empty() && folder.front() == u'/' ? u"file://" + folder : std::u16string();
  }
  std::u16string prefix = fileBaseName;
  std::error_code error;
  const std::filesystem::path folderPath(runtime::Utf16ToUtf8(folder));
  // A publish path that is no existing directory and whose last part has a dot is read as a file
  // name: "/srv/out/report.htm" gives the folder "/srv/out/" and the prefix "report", which
  // replaces the file base name. An existing directory stays a folder even with a dot in its name.
  if (!folder.empty() && !std::filesystem::is_directory(folderPath, error)) {
    const auto slash = folder.rfind(u'/');
    const std::u16string last = slash == std::u16string::npos ? folder : folder.substr(slash + 1);
    const auto dot = last.rfind(u'.');
    if (dot != std::u16string::npos) {
      prefix = last.substr(0, dot);
      folder = slash == std::u16string::npos ? std::u16string() : folder.substr(0, slash + 1);
    }
  }
  file.url = base;
  if (!base.empty() && base.back() != u'/') file.url += u'/';
  file.url += prefix;
  file.url += name;
  file.path = folder;
  if (!folder.empty()) {
    const std::filesystem::path made(runtime::Utf16ToUtf8(folder));
    // The overloads with an error code do not throw on a file system failure. The result is not
    // examined, so a folder that cannot be made does not stop the page here, and the path is still
    // filled in.
    if (!std::filesystem::exists(made, error)) std::filesystem::create_directories(made, error);
    if (folder.back() != u'/') file.path += u'/';
  }
  file.path += prefix;
  file.path += name;
}

// Versions 4 and 5 get the older style sheet dialect and its transform; 0 to 3 and 6 to 9 get
// neither. From 10 on, these two flags keep the values they had before the call.
void RPXHTMLGenArgs::ApplyMSIE(std::u16string_view text) {
  RPWebGenArgs::ApplyMSIE(text);
  const std::int32_t v = browserVersion;
  mozillaTransform = false;
  if ((v >= 0 && v <= 3) || (v >= 6 && v <= 9)) {
    wdXslDialect = msxml25Transform = false;
  } else if (v == 4 || v == 5) {
    wdXslDialect = msxml25Transform = true;
  }
}

// The transform flag is set for versions 6 to 9. Because the base gives 6 to a Mozilla 5 agent
// that does not name Netscape, such browsers get it as well.
void RPXHTMLGenArgs::ApplyNetscape(std::u16string_view mozillaVersion) {
  RPWebGenArgs::ApplyNetscape(mozillaVersion);
  const std::int32_t v = browserVersion;
  wdXslDialect = msxml25Transform = false;
  if (v >= 1 && v <= 5) {
    mozillaTransform = false;
  } else if (v >= 6 && v <= 9) {
    mozillaTransform = true;
  }
}

void RPXHTMLGenArgs::ApplyOpera(std::u16string_view text) {
  RPWebGenArgs::ApplyOpera(text);
  wdXslDialect = msxml25Transform = mozillaTransform = false;
}

// Counterpart of WriteScriptInclude for the XHTML writer, with the same rule that a URL goes out
// once. XML pages go through the writer's tag methods, others through its script methods. The URL
// is moved out of `lastUrl` first and recorded at the end, after its last use.
void RPXHTMLGenArgs::WriteScriptElement(std::int32_t (RPWebGenArgs::*makeUrl)(), bool placement) {
  if ((this->*makeUrl)() != 0) return;
  std::u16string url = std::move(lastUrl);
  lastUrl.clear();
  if (writer == nullptr || includedScripts.count(url) != 0) return;
  if (xmlWeb) {
    if (placement) writer->WriteScriptEndTag(nullptr, std::nullopt, false);
    writer->WriteScriptStartTag(u"text/javascript", url, std::nullopt);
    if (!placement) writer->WriteScriptEndTag(nullptr, std::nullopt, false);
  } else {
    if (placement) writer->EndScript(u"", std::nullopt, false);
    writer->BeginScript(u"text/javascript", url, std::nullopt);
    if (!placement) writer->EndScript(u"", std::nullopt, false);
  }
  includedScripts.insert(std::move(url));
}

void RPXHTMLGenArgs::WriteCommonJSElement(bool placement) {
  WriteScriptElement(&RPWebGenArgs::MakeCommonJSUrl, placement);
}
void RPXHTMLGenArgs::WriteDateJSElement(bool placement) {
  WriteScriptElement(&RPWebGenArgs::MakeDateJSUrl, placement);
}
void RPXHTMLGenArgs::WriteNumberJSElement(bool placement) {
  WriteScriptElement(&RPWebGenArgs::MakeNumberJSUrl, placement);
}
void RPXHTMLGenArgs::WriteStringJSElement(bool placement) {
  WriteScriptElement(&RPWebGenArgs::MakeStringJSUrl, placement);
}
void RPXHTMLGenArgs::WriteUserJSElement(bool placement) {
  WriteScriptElement(&RPWebGenArgs::MakeUserJSUrl, placement);
}

}  // namespace rp
