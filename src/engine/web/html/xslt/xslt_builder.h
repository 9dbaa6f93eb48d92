#pragma once
// RPXSLTBuilder turns a finished XHTML page (the document tree of RPXHTML10, every band instance and every row)
// into an XSLT stylesheet that reproduces the page from XML data, the XML data document itself, and the foreground
// fragment that is written beside the transformed output. It walks the page once: one root template for the
// control's outer box, one template per non-detail band box, one detail template made from the first detail row,
// and one template per column control; every band instance and detail row gives one data element, every control
// one element under it.
//
// The stylesheet, the data and the client script speak one vocabulary: "detail" elements with "row", "band_"
// names, cells named by their id, class or name prefix, the `pagerow` variable and parameter and the row suffixes
// "_{$pagerow}", "_{$pagerow+K}" and "_{@row}".
//
// Every text that the page brings into an attribute of the stylesheet has its braces doubled, so that the
// processor writes it as it stands; only the generator's own row references stay live (see EscapeBraces).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "runtime/xml/xml_document.h"

namespace rp {

struct RPInstance;
class RPXHTMLGenArgs;

inline constexpr std::int32_t kXsltOk = 0;
inline constexpr std::int32_t kXsltFail = static_cast<std::int32_t>(0x80004005u);

// A valid XPath string literal of any text: in apostrophes, in double quotes when the text holds an apostrophe,
// and joined by concat() when it holds both.
std::u16string rpXPathLiteral(std::u16string_view text);

class RPXSLTBuilder {
 public:
  using XmlNode = runtime::XmlNode;
  using XmlDocument = runtime::XmlDocument;

  RPXSLTBuilder(RPInstance& instance, const RPXHTMLGenArgs& arguments);
  RPXSLTBuilder(const RPXSLTBuilder&) = delete;
  RPXSLTBuilder& operator=(const RPXSLTBuilder&) = delete;
  ~RPXSLTBuilder();

  // Converts one node of the page and its subtree; the renderer calls it once with the page's document node.
  // Negative on failure (kXsltFail for a null node); what was built so far stays.
  [[nodiscard]] std::int32_t Generate(const XmlNode* node);

  // Regroups the last detail element of the data when a detail band shows several rows and its last instance is
  // incomplete: the cells of its last slots move into a new "detail" with "row" -1.
  [[nodiscard]] std::int32_t SplitLastAcrossLine();

  // The serializers: the stylesheet and the data as UTF-8 files (written beside the target and renamed), the data
  // and the foreground fragment as text. ForegroundText answers 1 and leaves `out` alone when the fragment is empty.
  [[nodiscard]] std::int32_t SaveStylesheet(const std::u16string& path) const;
  [[nodiscard]] std::int32_t SaveData(const std::u16string& path) const;
  void DataText(std::u16string& out) const;
  [[nodiscard]] std::int32_t ForegroundText(std::u16string& out) const;
  std::u16string StylesheetText() const;

  const XmlDocument& Stylesheet() const { return xslDoc_; }
  const XmlDocument& Data() const { return dataDoc_; }

 private:
  enum class Kind {
    None,
    Foreground,
    Text,
    CheckBox,
    Radio,
    Script,
    Band,
    Link,
    Plain,
    Edit,
    Button,
    Select,
  };

  // The walk.
  std::int32_t GenerateElement(const XmlNode& node);
  Kind Classify(XmlNode& element, bool& isMarkup) const;
  void PlacePendingApply();
  std::int32_t BandTemplates(XmlNode& element, bool& discarded);
  void MoveTreeDataCursor(const XmlNode& element);
  // Before the data element `next` joins the data: the detail row it follows becomes markup.
  void WriteOutFinishedDetail(const XmlNode& next);
  std::int32_t CopyWhereItStands(XmlNode& element, Kind kind, bool discarded);
  std::int32_t PlaceStatic(XmlNode& element, Kind kind);
  // `idSuffix` is the suffix of the element's own band id, read before its children were walked.
  void EndOfElement(std::u16string_view idSuffix);

  // The foreground and the tree styles' elements; kXsltFail refuses the element (the walk handles it).
  std::int32_t MoveForeground(const XmlNode& node);
  std::int32_t TreeToggleTemplate(XmlNode& element);
  std::int32_t TreeRowImage(XmlNode& element, XmlNode*& copy);
  std::int32_t TreeFieldset(XmlNode& element);
  std::int32_t TreeDetailScript(XmlNode& element);
  std::int32_t TreeDetailButton(XmlNode& element);

  // The per-control templates.
  std::int32_t TextTemplate(XmlNode& element, bool isMarkup);
  std::int32_t LinkTemplate(const XmlNode& element);
  std::int32_t CheckBoxTemplate(XmlNode& element);
  std::int32_t EditTemplate(XmlNode& element);
  // Gives a control's copy the row-numbered name `renamed`, and its class or id where they repeat the page's name;
  // answers the tab index it takes off.
  std::u16string RenameForRows(XmlNode& copy, const std::u16string& name, const std::u16string& renamed);
  // The input's value from the row's data, and with a row number its tab index row by row.
  void AppendValueAndTabIndex(XmlNode& input, bool split, const std::u16string& tabIndex);
  std::int32_t RadioTemplate(XmlNode& element);
  std::int32_t SelectTemplate(XmlNode& element);

  // Building blocks.
  XmlNode* AppendElement(XmlNode& parent, std::u16string_view name);
  std::unique_ptr<XmlNode> NewElement(std::u16string_view name) const;
  void AppendText(XmlNode& parent, std::u16string_view text);
  void AppendPageRowParam(XmlNode& parent);
  void AppendPageRowVariable(XmlNode& parent);
  void AppendWithParam(XmlNode& parent, std::u16string_view name, std::u16string_view select);
  void AppendRowTest(XmlNode& parent, std::u16string_view text, bool tabRow);
  XmlNode* AppendSelectedOption(std::unique_ptr<XmlNode> option, XmlNode& parent, std::u16string_view test);
  void AppendOptionTemplateBody(XmlNode& parent);
  XmlNode* FindTemplate(std::u16string_view name) const;
  XmlNode* FindTopTemplate(std::u16string_view name) const;
  bool SplitAcrossName(std::u16string_view name, std::u16string& prefix, bool& firstLine);
  static bool SplitNumberedName(std::u16string_view name, std::u16string& prefix, std::u16string& suffix);
  std::u16string ClassNameFor(const std::u16string& key);
  // Sets an attribute whose value the generator made: it stays an attribute value template.
  void SetLive(XmlNode& element, std::u16string_view name, std::u16string_view value);
  void EscapeBraces(XmlNode& node, bool recurse);
  // A new template holding a shallow copy of a control's wrapper, its braces doubled; in a split line the copy's id
  // (or class) becomes the live `liveName` and the template takes the page row. Answers the copy.
  XmlNode* OpenControlTemplate(const XmlNode& wrapper, bool split, bool byId, std::u16string_view liveName,
                               std::unique_ptr<XmlNode>& templ);
  void ResolveRowOffsets(XmlNode& node);
  std::int32_t ImageSourceTemplate(XmlNode& element);
  void PadLastPage();
  std::unique_ptr<XmlNode> Import(const XmlNode& node, bool deep) const;
  std::u16string RowSuffix(std::int32_t offset, bool empty) const;
  std::int32_t RowsAcross() const;
  std::int32_t RowCount() const;
  void ReportError(std::uint16_t id) const;

  RPInstance& instance_;
  const RPXHTMLGenArgs& genArgs_;
  XmlDocument xslDoc_;
  XmlDocument dataDoc_;
  XmlDocument foregroundDoc_;
  XmlNode* xslRoot_ = nullptr;
  XmlNode* xslCursor_ = nullptr;
  XmlNode* dataCursor_ = nullptr;
  XmlNode* foregroundRoot_ = nullptr;
  std::unordered_map<std::u16string, std::u16string> spareMap_;
  std::unordered_set<std::u16string> prefixMap_;
  // The names of each element's attributes whose value is final: made by the generator (live) or escaped once
  // already. An element holds its attributes in a list that moves them as it changes, so they are known by name.
  std::unordered_map<const XmlNode*, std::vector<std::u16string>> settled_;
  // Marks an attribute of an element settled; false when it was already.
  bool Settle(const XmlNode& element, std::u16string_view name);
  std::u16string pageRowSuffix_ = u"_{$pagerow}";
  std::u16string pageRowPlus_ = u"_{$pagerow+";
  bool scriptsInRows_ = false;
  bool treeStyle_ = false;
  bool treeGridStyle_ = false;
  bool rootTemplateMade_ = false;
  bool bandsStarted_ = false;
  bool applyPending_ = false;
  bool rootApplyPending_ = false;
  bool groupHeaderTree_ = false;
  bool toggleCallMade_ = false;
  bool pageRowParamPending_ = false;
  bool inDetailTemplate_ = false;
  bool groupTrailerSeen_ = false;
  bool summarySeen_ = false;
  std::u16string rowText_;
  std::int32_t firstRow_ = -1;
  std::int32_t lastRow_ = -1;
  std::u16string detailRowText_ = u"0";
  std::int32_t detailRowNo_ = 0;
  std::u16string suffixText_ = u"0";
  std::int32_t suffixNo_ = 0;
  std::int32_t groupLevel_ = 0;
  std::int32_t classCounter_ = 0;
  std::vector<std::pair<std::u16string, std::u16string>> bandRewrite_;  // live attributes of the band box's copy
  std::u16string idSuffix_;  // the suffix of the last band id split, for the end of the element
};

}  // namespace rp
