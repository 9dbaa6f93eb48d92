#pragma once
// The generation arguments of one web page: every setting that shapes the page, read once from the "htmlgen" and
// "htmltable" settings, the paging state that the previous page left, and the browser the page is written for.
// The renderers and tag writers read these fields rather than the settings. RPWebGenArgs holds what the HTML and
// the XHTML pages share; RPHTMLGenArgs and RPXHTMLGenArgs add what each kind needs.

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/text_ref.h"

namespace rp {

struct RPInstance;
struct RPHTMLGenRuntime;
struct RPNameValueList;
class RPHTML32;
class RPXHTML10;
class RPXHTMLTemplateParser;
struct RPXHTMLStyleSheet;

// What the URL builders answer when their file setting is empty: no include is written.
inline constexpr std::int32_t kNoScriptFile = static_cast<std::int32_t>(0x80000000u);
// What MakeResourceUrl answers when the result does not fit the caller's room.
inline constexpr std::int32_t kUrlDoesNotFit = static_cast<std::int32_t>(0x80004005u);

class RPWebGenArgs {
 public:
  // Reads the settings shared by every page kind for the instance's current row. Only a page that is handed out
  // stamps the instance with this page's unique number: `stampsInstance` is false for the arguments of a text
  // export or a drop-down list, which must not make the next posted page look foreign.
  RPWebGenArgs(RPInstance& instance, bool stampsInstance);
  RPWebGenArgs(const RPWebGenArgs&) = delete;
  RPWebGenArgs& operator=(const RPWebGenArgs&) = delete;
  virtual ~RPWebGenArgs();

  // Each builds the URL of its script file into lastUrl: 0, or kNoScriptFile when the file setting is empty
  // (lastUrl untouched).
  [[nodiscard]] virtual std::int32_t MakeCommonJSUrl();
  [[nodiscard]] virtual std::int32_t MakeDateJSUrl();
  [[nodiscard]] virtual std::int32_t MakeNumberJSUrl();
  [[nodiscard]] virtual std::int32_t MakeStringJSUrl();
  [[nodiscard]] virtual std::int32_t MakeUserJSUrl();
  // The browser rules, given the text behind "compatible;" (Internet Explorer, Opera) or the Mozilla version
  // text (Netscape). The base sets the browser and its version; the page kinds add their switches.
  virtual void ApplyMSIE(std::u16string_view text);
  virtual void ApplyNetscape(std::u16string_view mozillaVersion);
  virtual void ApplyOpera(std::u16string_view text);

  // The URL of `file` under resourceBase into `out`, which has room for `capacity` characters (the terminator
  // included): 0, or kUrlDoesNotFit.
  [[nodiscard]] std::int32_t MakeResourceUrl(std::u16string_view file, std::u16string& out, std::size_t capacity) const;

  // Script files.
  TextRef resourceBase, commonJSFile, dateJSFile, numberJSFile, stringJSFile, userJSFile;
  std::u16string lastUrl;                              // built by the URL builders
  std::unordered_set<std::u16string> includedScripts;  // URLs already referenced by this document
  RPInstance* instance = nullptr;
  std::uint32_t uniqueNumber = 0;
  bool xmlWeb = false;
  bool hostedWeb = false;
  bool gridStyle = false;
  bool inputForm = false;
  bool forceElementEvents = false;  // set by the driver
  bool rowFocusIndicator = false;
  bool renderBackground = false, renderForeground = false, renderGraph = false, renderGobsInZeroHeightBand = false;
  bool queryModeRendering = false, shareDataRendering = false, shareDataRenderingAsSlave = false;
  bool kfNetButtonRendering = false, kfNetReadOnlyEvents = false;
  bool suppressDynamicOptions = false, suppressEditEditFormat = false, highlightText = false;
  bool disableDataContext = false, disableRowSelectedState = false, controlDisable = false;
  bool standardCompliant = false, clientCallbackable = false, pageCallbackRendering = false;
  std::int32_t pagingMethod = 0;       // 0 postback, 1 callback, 2 xmlclientside
  TextRef formAction;                  // set by the driver; null: no form element
  std::int32_t firstRowOverride = -1;  // set by the driver; -1 none
  std::int32_t endRowOverride = -1;    // set by the driver; -1 none
  bool generateJavaScript = true;
  bool generateDDRPFrames = true;
  bool clientEvents = true, clientValidation = true, clientScriptable = false, clientFormatting = true,
       clientComputedFields = true;
  bool firstOnPage = true;
  bool javaScript40 = false;
  bool dynamicEventHook = false;
  bool isInternetExplorer = false, isNetscape = false, isOpera = false;
  std::int32_t browserVersion = 0;
  std::int32_t tabIndexBase = 0;
  bool controlsAsKfStyle = false;
  std::int32_t pageSize = 0;  // never negative
  std::int32_t firstRow = 0;
  std::int32_t pagingState1 = 0;
  std::u16string objectName;  // every "-" turned into "_"
  TextRef masterObjectName;
  TextRef userAgent;
  std::u16string treeMinusIconUrl = u"./fn1498minusxp.bmp";
  std::u16string treePlusIconUrl = u"./fn1499plusxp.bmp";
  const RPNameValueList* selfLink = nullptr;
  bool encodeSelfLinkArgs = true;
  bool doubleClickedEvent = false, rButtonDownEvent = false;

  // The instance's kept generator state (null when the instance has no "htmlgen" settings).
  RPHTMLGenRuntime* runtime = nullptr;

 private:
  [[nodiscard]] std::int32_t MakeScriptUrl(const TextRef& file);
};

class RPHTMLGenArgs : public RPWebGenArgs {
 public:
  // `readsBrowser` false writes for no browser in particular (the text export): the "browser" setting is not read.
  RPHTMLGenArgs(RPInstance& instance, bool stampsInstance, bool readsBrowser = true);
  ~RPHTMLGenArgs() override;

  void ApplyMSIE(std::u16string_view text) override;
  void ApplyNetscape(std::u16string_view mozillaVersion) override;
  void ApplyOpera(std::u16string_view text) override;

  // The script-file includes; each writes nothing when its file is empty or already included. `placement` 1
  // closes the open script block first and reopens a plain one afterwards.
  void WriteCommonJSInclude(bool placement);
  void WriteDateJSInclude(bool placement);
  void WriteNumberJSInclude(bool placement);
  void WriteStringJSInclude(bool placement);
  void WriteUserJSInclude(bool placement);

  bool netscapeLayers = false;
  bool webControl = false;  // the instance's web-control flag; the driver may overwrite it
  bool useStyleSheet = false;
  bool html40 = false;
  // Objects are placed at absolute positions; the table, grid and text renderers clear it.
  bool freeLayout = true;
  bool noWrap = false;
  std::int32_t border = -1, cellSpacing = -1, cellPadding = -1;
  std::int32_t width = 0;
  std::unique_ptr<RPHTML32> tagWriter;

 private:
  void ApplyHTMLRule(std::int32_t javaScript40, std::int32_t useStyleSheet, std::int32_t html40,
                     std::int32_t generateJavaScript);
  void WriteScriptInclude(std::int32_t (RPWebGenArgs::*makeUrl)(), bool placement);
};

// What the maker of an XHTML page decides beyond the settings.
struct RPXHTMLGenOptions {
  bool xmlWeb = false;      // the page is XML data and a transform ("DATA.XMLWEB")
  bool dataPass = false;    // the second pass of a client-side paged page: it keeps the page set and its counter
  bool noTemplate = false;  // the bare element tree of a page template: no form, no script, no row ids
  bool quiet = false;       // a nested report written for its parent: no messages, no page of its own
  // The parent's style sheet, which a nested report adds its rules to; null: the page makes its own.
  std::shared_ptr<RPXHTMLStyleSheet> sharedStyleSheet;
  std::uint32_t parentRow = 0;  // the parent's row, part of a nested report's ids when the sheet is shared
  // The client control of the page a nested report is written into: the report posts through its form.
  std::optional<std::u16string> parentObjectName;
  // Where the control and row scripts go; absent: the "jsgen(" settings say.
  std::optional<std::u16string> scriptPublishPath, scriptResourceBase;
};

// One output file of an XHTML page: the URL the page names it by and the path it is written to.
struct RPXHTMLOutputFile {
  std::u16string url;
  std::u16string path;
};

// Client-side paging of XHTML pages.
enum class XmlPaging : std::int32_t { None = 0, Callback = 1, ClientSide = 2 };

class RPXHTMLGenArgs : public RPWebGenArgs {
 public:
  RPXHTMLGenArgs(RPInstance& instance, const RPXHTMLGenOptions& options);
  ~RPXHTMLGenArgs() override;

  void ApplyMSIE(std::u16string_view text) override;
  void ApplyNetscape(std::u16string_view mozillaVersion) override;
  void ApplyOpera(std::u16string_view text) override;

  // A nested report named as the page it stands in has no client control of its own: its control and row scripts
  // would declare the page's control again and overwrite its state.
  bool SharesParentControl() const {
    return quiet && !masterObjectName.IsNull() && masterObjectName.View() == objectName;
  }

  // The script-file includes as script elements of the writer; each writes nothing when its file is empty or
  // already included. A non-zero `placement` ends the open script element first; otherwise the new one is ended
  // at once.
  void WriteCommonJSElement(bool placement);
  void WriteDateJSElement(bool placement);
  void WriteNumberJSElement(bool placement);
  void WriteStringJSElement(bool placement);
  void WriteUserJSElement(bool placement);

  std::u16string fileBaseName = u"webRP";  // the first part of every output file's name
  std::int32_t pageSetNumber = 0;
  std::int32_t pageCounter = 0;
  std::int32_t nextNumber = 0;  // the number of this page's files
  bool startsPageSet = false;
  bool writesStyleFiles = false;
  bool noTemplate = false;
  bool quiet = false;
  bool dataPass = false;
  bool templateBuild = false;  // the page is built for the page template (the instance's template build state)
  std::u16string controlName;  // the first part of every element id and class
  std::optional<std::list<std::int32_t>> keptRowList;
  bool treeStateKept = false;  // keptRowList is the one a page or a posted state left, not a new one
  bool resetRequested = false;
  bool resourceCallbackData = false;  // the style sheet and scripts go to the host's resource callback, inline
  bool sessionSpecific = false;
  std::u16string scriptResourceBase, scriptPublishPath;
  std::u16string cssResourceBase, cssPublishPath, xmlResourceBase, xmlPublishPath, xslResourceBase, xslPublishPath;
  RPXHTMLOutputFile cssFile, secondCssFile, xmlFile, xslFile, controlScriptFile, rowsScriptFile;
  bool wdXslDialect = false, msxml25Transform = false, mozillaTransform = false;
  bool inlineXml = false;
  XmlPaging xmlPagingMethod = XmlPaging::None;
  bool dataIsland = false;        // the data comes as an island of a page already shown: no style sheet is built
  bool secondDataIsland = false;  // the first pass of a client-side paged page: no control script
  bool callbackRendering = false;
  // The page answers a callback with its data for the client's own transform: the data document, the row script
  // inside it, and no page around it.
  bool callbackReply = false;
  bool newFileNames = false;
  bool atLastPage = false, beyondLastPage = false;
  std::uint32_t parentRow = 0;
  // The page template, when the instance has one and the page is not itself the bare tree of a template; the writer
  // (made after it, gone before it) holds it.
  std::unique_ptr<RPXHTMLTemplateParser> templateParser;
  std::unique_ptr<RPXHTML10> writer;

  // The URL and the path of one output file named `name` under a resource base and a publish path: the URL is the
  // base, "/", the file base name and `name`; the path the publish folder (made when missing), "/", the same. A
  // publish path whose last part names a file with an extension and no such folder exists gives the folder and the
  // file base name. An empty base becomes the file URL of an absolute publish path.
  void MakeOutputPaths(RPXHTMLOutputFile& file, std::u16string_view resourceBase, std::u16string_view publishPath,
                       std::u16string_view name);

 private:
  void WriteScriptElement(std::int32_t (RPWebGenArgs::*makeUrl)(), bool placement);
};

// The tag writer of a page: HTML 4.0, HTML 3.2 with a style sheet, or plain HTML 3.2, as the arguments ask.
std::unique_ptr<RPHTML32> rpMakeHTMLTagWriter(const RPHTMLGenArgs& args);

// Recognises the browser named by `args.userAgent` and applies the matching rule of `args`. An unrecognised
// text leaves every browser field as it is, with browserVersion 0.
void rpParseUserAgent(RPWebGenArgs& args);

// Turns every "-" of `name` into "_" (a client identifier).
void rpNameToIdentifier(std::u16string& name);

}  // namespace rp
