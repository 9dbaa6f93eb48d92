#pragma once
// The settings records of the seven web-generation clauses ("htmltable(", "htmlgen(", "xhtmlgen(", "cssgen(",
// "xmlgen(", "xsltgen(", "jsgen("). Each attribute is a compiled attribute value that keeps its source text; null
// means the clause did not set it. A record exists once its clause was compiled or the presentation made the
// missing ones; it lives as long as the instance.

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/expr/expr_node.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;

// The run-time settings of the HTML (and XHTML) generator: answered and changed by describe and modify only,
// never written with the definition nor stored.
struct RPHTMLGenRuntime {
  // The paging state that survives from one generated page to the next. The cached page size is set back to -1
  // whenever the page size changes.
  std::int32_t firstRow = 0;                 // the first row of the next page; -1 none (the kept block is then dropped)
  std::int32_t firstRowCopy = 0;             // the first row of the page last generated
  std::int32_t cachedPageSize = 0;           // -1 none
  std::int32_t actionRow = 0;                // the row of the action a posted page asked for
  std::optional<std::u16string> actionText;  // the action a posted page asked for
  // The host's graph-image callback: gets the picture of a graph object drawn at a row, as PNG bytes, and stores
  // the source name of the image it made of it in `source`; false when it stored none. Unset: graph pictures get
  // an empty source, and no picture is drawn.
  std::function<bool(std::string_view png, std::u16string_view objectName, std::int32_t row, std::u16string& source)>
      graphImageCallback;
  // The page-set bookkeeping of the XHTML pages.
  std::int32_t pageSetNumber = 0;
  std::int32_t pageCounter = 0;
  bool callbackStyle = false;
  bool separateFilesRequest = false;
  // The expanded tree nodes (row numbers) and the selected node, kept between pages.
  std::optional<std::list<std::int32_t>> keptRowList;
  std::optional<std::u16string> keptBlock;
  bool resetRequest = false;
  bool hostedWeb = false;
  bool disableDataContext = false;
  bool disableRowSelectedState = false;
  bool controlDisable = false;
  bool displayOnly = false;
  bool renderBackground = false;
  bool renderForeground = false;
  bool renderGraph = false;
  bool skipZeroHeightBandObjects = false;  // the inverse of "renderGobsInZeroHeightBand"
  bool queryModeRendering = false;
  bool shareDataRendering = false;
  bool shareDataRenderingAsSlave = false;
  bool kfNetButtonRendering = false;
  bool kfNetReadOnlyEvents = false;
  std::optional<std::u16string> masterObjectName;
  bool standardCompliant = false;
  bool clientCallbackable = false;
  bool pageCallbackRendering = false;
  bool highlightText = false;
  std::optional<std::u16string> treeViewMinusIconUrl;
  std::optional<std::u16string> treeViewPlusIconUrl;
  bool suppressEditEditFormat = false;
  bool suppressDynamicOptions = false;
  bool dynamicEventHook = false;
  bool doubleClickedEvent = false;
  bool rButtonDownEvent = false;
  bool controlsAsKFStyle = false;
  bool scriptCallbackDDRP = false;
  std::optional<std::u16string> exemptedScriptCallbackDDRP;

  // The state after a compile: the first row, its copy and the cached page size -1, not hosted.
  static std::unique_ptr<RPHTMLGenRuntime> AfterCompile() {
    auto runtime = std::make_unique<RPHTMLGenRuntime>();
    runtime->firstRow = runtime->firstRowCopy = runtime->cachedPageSize = -1;
    return runtime;
  }
};

// The self link of the HTML generator: the link value, the argument text and the name-value pairs parsed from
// that text ("name='expression'" pairs separated by "|").
struct RPNameValueList {
  AttrRef link;
  std::optional<std::u16string> arguments;
  std::vector<std::pair<std::u16string, AttrRef>> pairs;
};

struct RPJSGenSettings {
  AttrRef resourceBase, publishPath;
};
struct RPXSLTGenSettings {
  AttrRef resourceBase, publishPath;
};
struct RPXMLGenSettings {
  AttrRef resourceBase, publishPath, inlineData;
};
struct RPCSSGenSettings {
  AttrRef resourceBase, publishPath, sessionSpecific;
};
struct RPXHTMLGenSettings {
  AttrRef browser;
  // Made only by the presentation's making of missing records; a compiled clause leaves none.
  std::unique_ptr<RPHTMLGenRuntime> runtime;
};

struct RPHTMLTableSettings {
  AttrRef generateCSS, noWrap, border, cellSpacing, cellPadding;
  std::optional<std::u16string> styleSheet;
  AttrRef width;
};

// Paging methods of the HTML generator.
enum class PagingMethod : std::int16_t { PostBack = 0, Callback = 1, XMLClientSide = 2 };

struct RPHTMLGenSettings {
  AttrRef generateJavaScript, clientEvents, clientValidation, clientComputedFields, clientFormatting, clientScriptable,
      firstOnPage, pageSize;
  std::unique_ptr<RPNameValueList> selfLink;
  AttrRef encodeSelfLinkArgs, objectName, browser, htmlVersion, resourceBase, commonJSFile, dateJSFile, numberJSFile,
      stringJSFile, userJSFile, netscapeLayers, tabIndexBase;
  std::int16_t pagingMethod = 0;
  AttrRef generateDDRPFrames;
  std::unique_ptr<RPHTMLGenRuntime> runtime;
};

// The generation records of an instance, each null until its clause or the presentation made it.
struct RPGeneratorSettings {
  std::unique_ptr<RPHTMLTableSettings> htmlTable;
  std::unique_ptr<RPHTMLGenSettings> htmlGen;
  std::unique_ptr<RPXHTMLGenSettings> xhtmlGen;
  std::unique_ptr<RPCSSGenSettings> cssGen;
  std::unique_ptr<RPXMLGenSettings> xmlGen;
  std::unique_ptr<RPXSLTGenSettings> xsltGen;
  std::unique_ptr<RPJSGenSettings> jsGen;
};

}  // namespace rp
