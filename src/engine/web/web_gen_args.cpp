#include "engine/web/web_gen_args.h"

#include <algorithm>

#include "engine/control/engine_startup.h"
#include "engine/core/instance.h"
#include "engine/expr/attr_eval.h"
#include "engine/paint/paint_state.h"
#include "engine/settings/generator_records.h"
#include "engine/web/html/html32_writer.h"
#include "engine/web/html/html40_writer.h"
#include "engine/web/html/html_style_sheet_writer.h"
#include "runtime/script/host_runtime.h"

namespace rp {

namespace {

std::int32_t Number(RPInstance& instance, const AttrRef& attribute, std::int32_t absent) {
  return attribute ? rpEvalNumAttr(instance, attribute.get()) : absent;
}
bool Flag(RPInstance& instance, const AttrRef& attribute, bool absent) {
  return Number(instance, attribute, absent ? 1 : 0) != 0;
}
TextRef Text(RPInstance& instance, const AttrRef& attribute) {
  return attribute ? rpEvalStrAttr(instance, attribute.get()) : TextRef();
}

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
           auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
           return lower(x) == lower(y);
         });
}

// The leading number of `text` (at most 15 characters, up to any of `stops`), as a C run time would read it:
// digits after an optional sign; what follows the first non-digit is ignored.
std::int32_t LeadingNumber(std::u16string_view text, std::u16string_view stops) {
  text = text.substr(0, std::min<std::size_t>(text.size(), 15));
  const auto stop = text.find_first_of(stops);
  if (stop != std::u16string_view::npos) text = text.substr(0, stop);
  std::size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = std::min<std::int64_t>(value * 10 + (text[i] - u'0'), 0x7FFFFFFF);
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace

void rpNameToIdentifier(std::u16string& name) {
  std::replace(name.begin(), name.end(), u'-', u'_');
}

RPWebGenArgs::RPWebGenArgs(RPInstance& in, bool stampsInstance) : instance(&in) {
  uniqueNumber = runtime::shUniqueNumber();
  // Only a page that is handed out marks the instance: the page state it posts back names this number.
  if (stampsInstance) in.webPageNumber = uniqueNumber;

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
    if (r.masterObjectName) masterObjectName = TextRef(*r.masterObjectName);
    if (r.treeViewMinusIconUrl) treeMinusIconUrl = *r.treeViewMinusIconUrl;
    if (r.treeViewPlusIconUrl) treePlusIconUrl = *r.treeViewPlusIconUrl;
  }
  if (EngineState().dynamicEventHook) dynamicEventHook = true;

  // The paging state the previous page left.
  if (runtime != nullptr) {
    RPHTMLGenRuntime& r = *runtime;
    if (r.firstRow == -1) {
      r.keptBlock.reset();
      r.firstRow = 0;
    }
    firstRow = r.firstRow;
    pagingState1 = r.firstRowCopy;
    if (r.cachedPageSize != -1) {
      pageSize = r.cachedPageSize;
    } else {
      pageSize = std::max<std::int32_t>(0, html ? Number(in, html->pageSize, 0) : 0);
      r.cachedPageSize = pageSize;
    }
  } else if (html != nullptr) {
    pageSize = std::max<std::int32_t>(0, Number(in, html->pageSize, 0));
  }
  pageSize = std::max<std::int32_t>(0, pageSize);

  gridStyle = IsGridStyle(in.presentationStyle);
  const bool printing = in.state.Has(State::Printing);
  const bool displayOnly = runtime != nullptr && runtime->displayOnly;
  inputForm = !printing && in.table && in.table->tabOrderedCount >= 1 && !displayOnly;
  // A page shows the focus rectangle, or a picture it can name; the built-in hand has no name to write.
  rowFocusIndicator =
      !printing && in.paintState &&
      (in.paintState->indicator.kind == RowIndicatorKind::FocusRect || !in.paintState->indicator.pictureName.empty());
  rpNameToIdentifier(objectName);
}

RPWebGenArgs::~RPWebGenArgs() = default;

std::int32_t RPWebGenArgs::MakeResourceUrl(std::u16string_view file, std::u16string& out, std::size_t capacity) const {
  std::u16string url;
  const std::u16string_view base = resourceBase.View();
  if (!base.empty() && file.find(u"//") == std::u16string_view::npos) {
    url = base;
    if (base.back() != u'/' && (file.empty() || file.front() != u'/')) url += u'/';
  }
  url += file;
  if (url.size() + 1 > capacity) return kUrlDoesNotFit;
  out = std::move(url);
  return 0;
}

std::int32_t RPWebGenArgs::MakeScriptUrl(const TextRef& file) {
  if (file.IsNull() || file.View().empty()) return kNoScriptFile;
  MakeResourceUrl(file.View(), lastUrl, static_cast<std::size_t>(-1));
  return 0;
}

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

void RPWebGenArgs::ApplyMSIE(std::u16string_view text) {
  isInternetExplorer = true;
  browserVersion = text.size() > 5 ? LeadingNumber(text.substr(5), u";") : 0;
}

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

void RPWebGenArgs::ApplyOpera(std::u16string_view text) {
  isOpera = true;
  const auto at = text.find(u"Opera");
  if (at == std::u16string_view::npos) return;
  browserVersion = at + 6 <= text.size() ? LeadingNumber(text.substr(at + 6), u"; ") : 0;
}

void rpParseUserAgent(RPWebGenArgs& args) {
  args.browserVersion = 0;
  const std::u16string_view agent = args.userAgent.View();
  if (args.userAgent.IsNull() || agent.substr(0, 7) != u"Mozilla") return;
  std::u16string_view version = agent.size() > 8 ? agent.substr(8) : std::u16string_view();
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
  if (rest.find(u"Opera") != std::u16string_view::npos) {
    args.ApplyOpera(rest);
  } else if (rest.substr(0, 4) == u"MSIE") {
    args.ApplyMSIE(rest);
  }
}

RPHTMLGenArgs::RPHTMLGenArgs(RPInstance& in, bool stampsInstance, bool readsBrowser)
    : RPWebGenArgs(in, stampsInstance) {
  if (!readsBrowser) userAgent = TextRef();
  webControl = in.state3.Has(State3::HtmlRp);
  RPHTMLGenSettings* html = in.generators ? in.generators->htmlGen.get() : nullptr;
  RPHTMLTableSettings* table = in.generators ? in.generators->htmlTable.get() : nullptr;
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
  if (!isInternetExplorer && !isNetscape && !isOpera && html != nullptr &&
      EqualsIgnoringCase(Text(in, html->htmlVersion).View(), u"4.0")) {
    javaScript40 = generateJavaScript = html40 = useStyleSheet = true;
  }
  if (webControl && !generateJavaScript) inputForm = false;
  tagWriter = rpMakeHTMLTagWriter(*this);
}

RPHTMLGenArgs::~RPHTMLGenArgs() = default;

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

void RPHTMLGenArgs::ApplyHTMLRule(std::int32_t script40, std::int32_t styleSheet, std::int32_t version40,
                                  std::int32_t script) {
  javaScript40 = script40 != 0;
  useStyleSheet = styleSheet != 0;
  html40 = version40 != 0;
  generateJavaScript = script != 0;
}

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

void RPHTMLGenArgs::ApplyOpera(std::u16string_view text) {
  RPWebGenArgs::ApplyOpera(text);
  ApplyHTMLRule(0, 0, 0, 1);
}

void RPHTMLGenArgs::WriteScriptInclude(std::int32_t (RPWebGenArgs::*makeUrl)(), bool placement) {
  if ((this->*makeUrl)() != 0) return;
  std::u16string url = std::move(lastUrl);
  lastUrl.clear();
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

}  // namespace rp
