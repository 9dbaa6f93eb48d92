#pragma once
// RPXHTML10, the element writer of XHTML 1.0 pages. The XHTML renderer calls one operation per element; the writer
// builds the page as a document tree (XmlDocument), keeps the node into which the next element goes, and next to
// the page builds the style sheet: one rule per distinct look (a cell style's rule key) and one position rule per
// element. A few fragments (script and form tags of XML-web pages, the calendar frame) go as markup text into the
// raw buffer instead.
//
// Every operation answers a status: 0, or a negative HRESULT-style code; a failure is reported through
// ReportError with its message number and the elements already written stay. Texts are kept as they are: the
// serialiser escapes them once.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/web_host_callbacks.h"
#include "runtime/text/template_expander.h"
#include "runtime/xml/xml_document.h"

namespace rp {

struct RPInstance;
struct RPCellStyle;
class RPHTMLTemplateArgs;
class RPXHTMLTemplateParser;

inline constexpr std::int32_t kXhtmlOk = 0;
inline constexpr std::int32_t kXhtmlFail = static_cast<std::int32_t>(0x80004005u);        // E_FAIL
inline constexpr std::int32_t kXhtmlPointer = static_cast<std::int32_t>(0x80004003u);     // E_POINTER
inline constexpr std::int32_t kXhtmlInvalidArg = static_cast<std::int32_t>(0x80070057u);  // E_INVALIDARG
inline constexpr std::int32_t kXhtmlUnexpected = static_cast<std::int32_t>(0x8000FFFFu);  // E_UNEXPECTED

// A text that may be absent: absent and empty differ where an attribute is written only when given.
using RPOptText = std::optional<std::u16string_view>;

// What the resource callback is told: the kind of client resource the page names or holds.
enum class XhtmlResource : std::intptr_t { ScriptText = 0, StyleText = 1, ScriptAddress = 2 };

// An open-addressing index of texts that another table keeps, by their number there: a sheet of many rows holds
// one number per element in it, where a map of texts would hold a node, a copy of the text and a bucket.
class RPTextIndex {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  struct Entry {
    std::uint32_t hash = 0;     // the low half of the text's hash
    std::uint32_t key = kNone;  // the number of the text; kNone: the entry is free
    std::uint32_t value = 0;
  };
  // The entry of `text` (`textOf(key)` gives the text of a number), or the free entry where it would go, which
  // Fill takes. The entry stays valid until the next Find.
  template <typename TextOf>
  Entry& Find(std::u16string_view text, const TextOf& textOf) {
    return FindHashed(std::hash<std::u16string_view>{}(text), [&](std::uint32_t key) { return textOf(key) == text; });
  }
  // The same for any key: its hash, and whether the key of a number is it.
  template <typename Matches>
  Entry& FindHashed(std::size_t fullHash, const Matches& matches) {
    if ((count_ + 1) * 2 > entries_.size()) Grow();
    const auto hash = static_cast<std::uint32_t>(fullHash);
    const std::size_t mask = entries_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      Entry& entry = entries_[i];
      if (entry.key == kNone) {
        entry.hash = hash;
        return entry;
      }
      if (entry.hash == hash && matches(entry.key)) return entry;
    }
  }
  void Fill(Entry& entry, std::uint32_t key, std::uint32_t value) {
    if (entry.key == kNone) ++count_;
    entry.key = key;
    entry.value = value;
  }

 private:
  void Grow();
  std::vector<Entry> entries_;
  std::size_t count_ = 0;
};

// A selector that a sheet keeps beside its tree: the number of its name among the sheet's names, and its row
// number. Most selectors of a long page are a name and a row number (".sales_id_12345"): each takes eight bytes,
// and its name's text is kept once. A selector that ends in no row number (see RPXHTMLStyleSheet::SelectorOf) is a
// name of its own, with kNoRow. Two selectors are the same text exactly when they are equal.
struct RPKeptSelector {
  static constexpr std::uint32_t kNoRow = 0xFFFFFFFFu;
  std::uint32_t name = 0;
  std::uint32_t row = kNoRow;
  bool operator==(const RPKeptSelector&) const = default;
};

// The last place rule of each selector. The selectors with a row number are held by number in a table of their
// name, so that the next row's entry lies beside this row's, not anywhere in an index far larger than the caches;
// every other selector (and one whose number runs far ahead of its name's table) is in an index.
class RPSelectorPlaces {
 public:
  using Entry = RPTextIndex::Entry;
  // The entry of `selector` (`isSelector(key)` tells whether the selector of a number is it), or the free entry
  // where it would go, which Fill takes. The entry stays valid until the next Find.
  template <typename IsSelector>
  Entry& Find(RPKeptSelector selector, const IsSelector& isSelector) {
    amongOthers_ = true;
    numbered_ = nullptr;
    const std::uint32_t number = selector.row;
    if (number == RPKeptSelector::kNoRow) return others_.FindHashed(HashOf(selector), isSelector);
    Numbered& table = TableOf(selector.name);
    if (number < table.entries.size() && table.entries[number].key != RPTextIndex::kNone) {
      numbered_ = &table;
      amongOthers_ = false;
      return table.entries[number];
    }
    if (table.amongOthers > 0) {
      Entry& other = others_.FindHashed(HashOf(selector), isSelector);
      if (other.key != RPTextIndex::kNone) return other;
    }
    numbered_ = &table;
    if (number >= table.entries.size()) {
      // The table holds at most twice the entries filled in it, and a little room.
      if (number >= 2 * std::size_t{table.filled} + kAhead) return others_.FindHashed(HashOf(selector), isSelector);
      table.entries.resize(std::size_t{number} + 1);
    }
    amongOthers_ = false;
    return table.entries[number];
  }
  // Room for `toCome` more selectors of each name for every `soFar` it has now, made at once: a name's table is
  // then not grown by copying as the rows of a long page come.
  void Foresee(std::size_t soFar, std::size_t toCome);
  void Fill(Entry& entry, std::uint32_t key, std::uint32_t value) {
    if (!amongOthers_) {
      if (entry.key == RPTextIndex::kNone) ++numbered_->filled;
      entry.key = key;
      entry.value = value;
      return;
    }
    if (numbered_ != nullptr && entry.key == RPTextIndex::kNone) ++numbered_->amongOthers;
    others_.Fill(entry, key, value);
  }

 private:
  static constexpr std::size_t kAhead = 4096;
  struct Numbered {
    std::vector<Entry> entries;     // by number
    std::uint32_t filled = 0;       // entries of `entries` filled
    std::uint32_t amongOthers = 0;  // selectors of this name kept in `others_`: a lookup of the name asks them too
  };
  static std::size_t HashOf(RPKeptSelector selector) {
    const std::uint64_t mixed = ((std::uint64_t{selector.name} << 32) | selector.row) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(mixed ^ (mixed >> 32));
  }
  Numbered& TableOf(std::uint32_t name) {
    if (name >= tables_.size()) tables_.resize(std::size_t{name} + 1);
    return tables_[name];
  }
  RPTextIndex others_;
  std::vector<Numbered> tables_;  // by the number of the name
  bool amongOthers_ = true;       // the entry last found is one of `others_`
  Numbered* numbered_ = nullptr;  // the table of the selector last found: one with a number, new or in the table
};

// The style sheet of a page as a tree: root "Stylesheet", "rule" elements with "selector" children (".class" or
// "#id") and one "declarations" element whose children are named after their property. Nested reports may share
// their parent's sheet; the index of rules by key goes with it.
//
// A page of many rows has an element of its own in every row, each with its own class: what each of them adds is
// kept as text beside the tree, not as nodes. A look's later selectors go in the rule's list, after the selectors
// of its element; the place rules of all elements follow every rule of the tree.
struct RPXHTMLStyleSheet {
  // The characters of the texts the sheet keeps beside the tree live here and go with the sheet at once.
  std::pmr::monotonic_buffer_resource arena;
  runtime::XmlDocument document;
  // The document element of `document` (null before the sheet is begun): asked for by every element, found once.
  runtime::XmlNode* Root() {
    if (root == nullptr) root = document.DocumentElement();
    return root;
  }
  runtime::XmlNode* root = nullptr;
  struct KeyedRule {
    std::uint32_t uniqueNumber = 0;  // of the first cell style with the key: later cells take its class
    runtime::XmlNode* rule = nullptr;
    runtime::XmlNode* declarations = nullptr;
    std::u16string firstSelector;                   // the text of the rule's selector element
    std::vector<std::uint32_t> selectors;           // the selectors added after it: numbers in `keptSelectors`
    std::unordered_set<std::u16string_view> known;  // a shared sheet's selectors of the rule, all of them
  };
  std::unordered_map<std::u16string, KeyedRule> rules;  // by rule key
  // The rule of a key, or null: the few looks found last are kept (by their key in `rules`) and compared first.
  KeyedRule* FindLook(const std::u16string& key);
  std::array<std::pair<const std::u16string*, KeyedRule*>, 4> recentLooks{};
  std::unordered_map<const runtime::XmlNode*, const KeyedRule*> ruleOfNode;
  runtime::XmlNode* defaultRule = nullptr;  // the grid pages' rule of the column separators
  // The text and the selector of the last SelectorOf: the place rule of an element asks for the selector that its
  // look rule has just asked for.
  std::u16string lastSelectorText;
  RPKeptSelector lastSelector;
  // The selector of a text: the name before a row number (a run of at most nine digits without a leading zero,
  // after at least one other character) and the number, or the whole text and kNoRow. The name is found among the
  // names kept, or kept.
  RPKeptSelector SelectorOf(std::u16string_view text);
  // The same, without asking what the last call found.
  RPKeptSelector FindSelector(std::u16string_view text);
  // Every selector kept beside the tree, where it stays while the sheet lives; answers its number.
  std::deque<RPKeptSelector> keptSelectors;
  std::uint32_t KeepSelector(RPKeptSelector selector) {
    keptSelectors.push_back(selector);
    return static_cast<std::uint32_t>(keptSelectors.size() - 1);
  }
  struct SelectorName {
    std::u16string_view text;  // kept in the arena
    // The place rule that a selector of the name joined last: the next row's selector most often joins it too.
    std::uint32_t lastJoined = 0xFFFFFFFFu;
  };
  std::vector<SelectorName> selectorNames;  // by number
  // The names by their text, and the first names met by a few of their characters: the cells of a row take turns
  // among a few names, each found in its slot without a hash of its text.
  std::unordered_map<std::u16string_view, std::uint32_t> nameNumbers;
  std::array<std::uint32_t, 32> recentNames{};  // a name's number and 1; 0: a free slot
  // A text kept in the arena while the sheet lives.
  std::u16string_view KeepText(std::u16string_view text);
  // The same as UTF-8, as the sheet's text has it.
  std::string_view KeepUtf8(std::u16string_view text);
  std::string utf8Room;  // where KeepUtf8 converts its text
  // The place rules, in the order written: the selectors of the elements that stand at the same place share one
  // rule. They follow every rule of the tree in the sheet: a place rule only sets where its element stands, which
  // no rule of a look sets after it. A rule's selectors are a chain through `placeLinks`.
  struct PlaceLink {
    std::uint32_t selector = 0;
    std::uint32_t next = RPTextIndex::kNone;
  };
  // What a place rule says, each part only where it shows in the rule's text: two places are equal exactly when
  // their declarations are. The left (or right), top, width, height, z-order, and the flags below.
  using Place = std::array<std::int32_t, 6>;
  // kTemplateStyle: a page template's inline style is part of the declarations.
  enum PlaceFlag : std::int32_t {
    kAbsolute = 1,
    kRightToLeft = 2,
    kWidthInPercent = 4,
    kNoMargin = 8,
    kPixels = 16,
    kTemplateStyle = 32
  };
  struct PositionRule {
    std::uint32_t firstLink = RPTextIndex::kNone, lastLink = RPTextIndex::kNone;
    Place place{};
    std::string_view declarations;  // as UTF-8, kept in the arena
    bool newest = true;             // no later rule has the same place: an element at this place may join it
  };
  std::deque<PositionRule> positions;
  std::vector<PlaceLink> placeLinks;
  // The last place rule of each selector (by the selector's number), and the newest rule of each place (by a rule's
  // number).
  RPSelectorPlaces lastPosition;
  RPTextIndex newestPosition;
  // Room for what `toCome` more parts add for every `soFar` parts the sheet has taken so far, made at once (room
  // that stays unused is never touched): the sheet of a long page is then not grown by copying.
  void Foresee(std::size_t soFar, std::size_t toCome);
  // The selector of the place being added and the declarations of a new place rule, kept here so that each place
  // does not make texts of its own.
  std::u16string placeText, placeSelector;
  // The same for the look being found: its key and selector.
  std::u16string ruleKey, ruleSelector;
};

class RPXHTML10 {
 public:
  // `sharedSheet` given: the rules go into that sheet (a nested report's into its parent's); ids then carry the
  // parent row. The instance's attribute values are evaluated afresh while the writer lives.
  RPXHTML10(RPInstance& instance, std::u16string_view objectName, bool dataIsland, std::u16string_view controlName,
            bool isInternetExplorer, bool isNetscape, bool gridStyle,
            std::shared_ptr<RPXHTMLStyleSheet> sharedSheet = nullptr);
  RPXHTML10(const RPXHTML10&) = delete;
  RPXHTML10& operator=(const RPXHTML10&) = delete;
  virtual ~RPXHTML10();

  void SetBrowserVersion(std::int32_t version) { browserVersion_ = version; }
  // The page template that the page follows, or null; not owned, it outlives the writer.
  void SetTemplateParser(RPXHTMLTemplateParser* parser) { templateParser_ = parser; }
  RPXHTMLTemplateParser* TemplateParser() const { return templateParser_; }
  // Each band, once ended, is written out as text in its place: for a page whose tree nothing reads after its
  // bands end (not a nested report's, which its parent imports; not an XML web page's, which the transform
  // walks), so that the rows of a large page do not all stay nodes.
  void SetWritesBandsOut(bool writesOut) { writesBandsOut_ = writesOut; }
  // Each band, once ended, is packed in its place (XmlDocument::Pack): for a page whose tree is read once more,
  // band by band, after its bands end (an XML web page's, which the transform walks), so that its rows wait in a
  // fraction of the room their nodes take.
  void SetPacksBands(bool packs) { packsBands_ = packs; }
  // Says that about `bands` more bands are to come into the current node: a page whose bands are written out makes
  // room for their text at once, as long as the bands written so far are, so that the page's text is gathered in
  // one piece and taken over whole, not copied; its style sheet makes room for their rules.
  void ForeseeBandsOut(std::size_t bands);
  // Called with (0, kind, text) whenever client resources are written (XhtmlResource).
  void SetResourceCallback(RPHostTextCallback callback) { resourceCallback_ = std::move(callback); }
  const RPHostTextCallback& ResourceCallback() const { return resourceCallback_; }

  // --- The document.
  // Starts the page: root "form" (with `form` and not `noForm`: named `formName`, posting nowhere) or "div".
  [[nodiscard]] std::int32_t BeginDocument(bool form, bool noForm, std::u16string_view formName);
  // The page's document (null before BeginDocument); shared with whoever imports it.
  const std::shared_ptr<runtime::XmlDocument>& Document() const { return page_; }
  // The page: with `raw` the raw buffer, else the serialised document tree (HTML-compatible XHTML). A page whose
  // bands are written out gives their text up to it: the tree's text is then taken once.
  [[nodiscard]] std::int32_t GetDocumentText(std::u16string& destination, bool raw);
  // The node the next element goes into.
  runtime::XmlNode* CurrentNode() const { return current_; }
  // The last child of the current node, or null.
  runtime::XmlNode* GetLastChild() const;
  // Shows a writer failure (message `id`) where a user is present, else leaves it as the instance's message text.
  virtual void ReportError(std::uint16_t id);
  // Shows a text under the title of the web page messages in a message box where a user is present, else hands it
  // to the message log; it becomes the instance's message text either way.
  static void ShowMessage(RPInstance& instance, std::u16string_view text);

  // --- Structural elements (Begin opens an element that becomes the current node; End closes it).
  virtual std::int32_t BeginAnchor(RPOptText id, RPOptText href, RPOptText target, RPOptText attr1, RPOptText attr2);
  virtual std::int32_t EndAnchor();
  virtual std::int32_t BeginBand(std::uint32_t number, RPOptText attr, RPCellStyle* cell, RPOptText bandName,
                                 RPOptText id, std::uint32_t parentRow);
  virtual std::int32_t EndBand();
  virtual std::int32_t WriteLineBreak();
  virtual std::int32_t BeginDiv(RPOptText className, RPOptText attr1, RPCellStyle* cell, RPOptText attr2, RPOptText id);
  virtual std::int32_t EndDiv();
  // A div holding a text (none: nothing), as BeginDiv, WriteText and EndDiv write it. Inside a band that is to be
  // written out, the div goes into the band as its markup at once: the cells of a long page make no nodes.
  virtual std::int32_t WriteTextDiv(RPOptText className, RPOptText attr1, RPCellStyle* cell, RPOptText attr2,
                                    RPOptText text);
  virtual std::int32_t BeginForm(RPOptText name, RPOptText method, RPOptText action, RPOptText attr);
  virtual std::int32_t EndForm();
  virtual std::int32_t WriteHorizontalRule(RPCellStyle* cell, std::uint32_t parentRow);
  virtual std::int32_t WriteImage(RPOptText className, RPOptText src, RPOptText alt, std::int32_t height,
                                  std::int32_t width, RPOptText attr, RPCellStyle* cell);
  virtual std::int32_t WriteStyleSheetLink(std::u16string_view href, RPOptText id);
  virtual std::int32_t BeginScript(RPOptText type, RPOptText src, RPOptText id);
  // The script body: with a file name the text goes to that file (when `publish`), else into the element behind
  // a comment that opens a CDATA section; then the element is closed. The text is expected to begin with the
  // three characters "*/\r" or "*/\n" that close that comment.
  virtual std::int32_t EndScript(std::u16string_view script, RPOptText fileName, bool publish);
  virtual std::int32_t BeginSpan(RPOptText attr1, RPCellStyle* cell, RPOptText attr2, RPOptText id);
  virtual std::int32_t EndSpan();
  // Style elements holding the text in a comment, in pieces of at most 150,000 characters cut at line ends;
  // `raw` writes them into the raw buffer instead.
  virtual std::int32_t WriteStyleBlock(std::u16string_view styleText, RPOptText id, bool raw);
  virtual std::int32_t BeginTable(bool borderShown, RPCellStyle* cell, std::int32_t borderWidth,
                                  std::int32_t cellSpacing, std::int32_t cellPadding, RPOptText width, RPOptText id);
  virtual std::int32_t EndTable();
  virtual std::int32_t BeginCell(RPOptText attr, RPCellStyle* cell, std::int32_t columnSpan, std::int32_t rowSpan,
                                 std::int32_t widthPercent, bool noWrap);
  virtual std::int32_t EndCell();
  virtual std::int32_t BeginHeaderCell(RPOptText attr, RPCellStyle* cell, std::int32_t columnSpan, std::int32_t rowSpan,
                                       std::int32_t widthPercent);
  virtual std::int32_t EndHeaderCell();
  virtual std::int32_t BeginRow(RPOptText attr, RPCellStyle* cell, RPOptText id);
  virtual std::int32_t EndRow();
  virtual std::int32_t BeginFieldSet(RPOptText className, RPOptText attr, RPCellStyle* cell, RPOptText id);
  virtual std::int32_t EndFieldSet();
  virtual std::int32_t BeginLegend(RPOptText className, RPOptText attr, RPCellStyle* cell, RPOptText id);
  virtual std::int32_t EndLegend();
  // Appends the document fragment that a grid-tree page made at its start.
  virtual std::int32_t AppendFragment();
  // The document fragment that a grid-tree page made at its start, while the page has not taken it; null
  // otherwise.
  const runtime::XmlNode* PreparedFragment() const { return fragment_.get(); }
  virtual std::int32_t WriteComment(std::u16string_view text);
  // A text node holding the text as it is (nothing for none).
  virtual std::int32_t WriteText(RPOptText text);
  // A value whose text is markup: its element tree when the text is well-formed, else a text node; `mark` sets
  // valueishtml="1" on the current element.
  virtual std::int32_t WriteHtmlValue(RPOptText text, bool mark);
  // Places a nested report's document element (deep copy) at the cell's place; `detail` marks it a detail band.
  // False, with the error reported, when there is no element to copy or none open to take it.
  virtual bool WriteDetailStyle(const runtime::XmlDocument& child, const RPCellStyle& cell, bool detail);

  // --- The controls of the page's form. Select, option and text area open; the others are leaves.
  virtual std::int32_t WriteInputButton(RPOptText name, RPOptText value, RPOptText attr, RPCellStyle& cell);
  virtual std::int32_t WriteCheckBox(RPOptText name, RPOptText value, bool checked, RPOptText attr1,
                                     std::optional<std::int32_t> tabIndex, bool readOnly, RPOptText attr2,
                                     RPCellStyle* cell, RPOptText className);
  virtual std::int32_t WriteHiddenInput(RPOptText name, RPOptText value, RPOptText attr, RPCellStyle* cell);
  virtual std::int32_t WritePictureButton(RPOptText name, RPOptText picture, RPOptText alternative, RPOptText attr,
                                          RPCellStyle* cell);
  virtual std::int32_t WritePasswordInput(RPOptText name, std::int32_t size, std::int32_t maxLength, RPOptText value,
                                          RPOptText attr1, RPCellStyle* cell, RPOptText attr2);
  virtual std::int32_t WriteRadioButton(RPOptText name, RPOptText value, bool checked, RPOptText attr1,
                                        std::optional<std::int32_t> tabIndex, bool readOnly, RPOptText attr2,
                                        RPCellStyle* cell, RPOptText className, RPOptText readOnlyGroupName);
  virtual std::int32_t WriteResetButton(RPOptText name, RPOptText value, RPCellStyle* cell);
  virtual std::int32_t WriteSubmitButton(RPOptText name, RPOptText value, RPCellStyle* cell);
  virtual std::int32_t WriteTextInput(RPOptText name, std::int32_t size, std::int32_t maxLength, RPOptText value,
                                      RPOptText attr1, RPCellStyle* cell, RPOptText attr2);
  virtual std::int32_t BeginOption(RPOptText value, bool selected, bool notInList);
  virtual std::int32_t EndOption();
  virtual std::int32_t BeginSelect(RPOptText name, RPOptText attr1, RPCellStyle* cell, RPOptText attr2);
  virtual std::int32_t EndSelect();
  virtual std::int32_t BeginTextArea(RPOptText name, std::int32_t rows, std::int32_t columns, bool softWrap,
                                     RPOptText attr1, RPCellStyle* cell, RPOptText attr2);
  virtual std::int32_t EndTextArea();
  virtual std::int32_t WriteButton(RPOptText className, RPOptText picture, RPOptText text, RPOptText attr,
                                   RPCellStyle& cell);

  // --- Raw markup (into the raw buffer, or the buffer given).
  virtual void WriteRawLine(std::u16string_view text);
  virtual void WriteCalendarFrame(std::u16string& destination);
  virtual void WriteFormStartTag(RPOptText name, RPOptText method, RPOptText action);
  virtual void WriteFormEndTag();
  // A hidden input whose value is attribute-escaped (line feeds kept as character references).
  virtual void WriteHiddenField(RPOptText name, RPOptText value);
  virtual void WriteScriptStartTag(std::u16string_view type, RPOptText address, RPOptText id);
  virtual std::int32_t WriteScriptEndTag(const std::u16string* script, RPOptText fileName, bool publish);
  // Writes a script file: UTF-8 without a byte-order mark, beside the file and renamed. E_FAIL when it cannot.
  [[nodiscard]] std::int32_t PublishScriptFile(std::u16string_view script, std::u16string_view fileName);
  const std::u16string& RawBuffer() const { return raw_; }
  std::u16string& DeferredScript() { return deferredScript_; }

  // --- Script template sections, expanded with the renderer's arguments into `destination` (null: the raw
  // buffer). An empty template has no sections.
  virtual void ExpandTemplateSection(std::u16string_view templateText, std::u16string_view section,
                                     RPHTMLTemplateArgs& arguments, std::u16string* destination);
  virtual void ExpandTemplate(RPHTMLTemplateArgs& arguments, std::u16string_view text, std::u16string* destination);

  // --- Escapers: a URL part, a script string.
  virtual void AppendUrlEscaped(std::u16string& buffer, std::u16string_view text);
  virtual void AppendScriptEscaped(std::u16string& buffer, std::u16string_view text);

  // --- Style sheet.
  std::int32_t InitStyleSheet();
  const std::shared_ptr<RPXHTMLStyleSheet>& StyleSheet() const { return sheet_; }
  // Lets the style sheet go once it is written: the rules of a large page are not held through what follows.
  void ReleaseStyleSheet() { sheet_.reset(); }
  bool SharesStyleSheet() const { return sharedSheet_; }
  // The CSS colour text of a colour word ("#rrggbb", a system colour keyword for Internet Explorer).
  virtual std::u16string FormatColor(std::uint32_t colour);
  std::int32_t AddDefaultRule();
  // (property, value) appends a declaration; (property, none) opens a container; (none, value) fills it.
  std::int32_t AddDeclaration(RPOptText property, RPOptText value);
  std::int32_t BuildStyleRule(runtime::XmlNode& element, RPCellStyle& cell, std::u16string_view className,
                              bool& selectorPresent);
  runtime::XmlNode* FindRuleByKey(std::u16string_view key) const;
  // The place of one element; `noMargin` takes away the margin its kind has in a browser.
  std::int32_t AddPositionRule(const RPCellStyle& cell, std::u16string_view name, bool idSelector,
                               bool noMargin = false);
  // The declarations of a place rule.
  const std::u16string& PlaceText(const RPCellStyle& cell, bool noMargin);
  // The text that is equal for two cell styles exactly when their rules would be.
  static std::u16string MakeRuleKey(const RPCellStyle& cell, bool gridStyle);
  static void AppendRuleKey(std::u16string& key, const RPCellStyle& cell, bool gridStyle);
  void MakeClassName(RPCellStyle& cell) const;
  std::u16string FormatLength(std::int32_t length) const;
  void AppendLength(std::u16string& out, std::int32_t length) const;
  virtual std::int32_t AddCursorDeclaration(std::int32_t cursorKind);
  virtual std::int32_t WriteVerticalRule(std::uint32_t lineNumber, RPCellStyle* cell, std::uint32_t parentRow);
  virtual std::int32_t AddVerticalRuleHeight(std::int32_t height, std::uint32_t lineCount, std::uint32_t parentRow);
  // Gives an element its class, rules, direction, tab index and read-only mark from a cell style.
  virtual std::int32_t ApplyCellStyle(runtime::XmlNode& element, RPCellStyle& cell, RPOptText className,
                                      bool withTabOrder);
  // Sets the name=value pairs, quoted values and bare names of an attribute text on an element.
  void ParseAttributeText(runtime::XmlNode& element, std::u16string_view text);

  RPInstance& Instance() const { return instance_; }
  const std::u16string& ControlName() const { return controlName_; }

 protected:
  // What sets an element's attributes: a reference to a callable that outlives the call it is passed to (a lambda
  // written in the call), so that the millions of elements of a long page make no function object of their own.
  class ElementFill {
   public:
    ElementFill() = default;
    template <typename Fill>
    requires std::is_invocable_r_v<std::int32_t, Fill&, runtime::XmlNode&> ElementFill(
        Fill&& fill)  // NOLINT(google-explicit-constructor): written in place as a lambda
        : fill_(static_cast<void*>(&fill)), call_([](void* f, runtime::XmlNode& element) -> std::int32_t {
            return (*static_cast<std::remove_reference_t<Fill>*>(f))(element);
          }) {}
    explicit operator bool() const { return call_ != nullptr; }
    std::int32_t operator()(runtime::XmlNode& element) const { return call_(fill_, element); }

   private:
    void* fill_ = nullptr;
    std::int32_t (*call_)(void*, runtime::XmlNode&) = nullptr;
  };
  // Makes an element with attributes set by `fill`; appends it to the current node and, with `open`, enters it.
  std::int32_t AddElement(std::u16string_view name, bool open, ElementFill fill);
  std::int32_t CloseElement();
  // What BeginDiv sets on its div.
  std::int32_t FillDiv(runtime::XmlNode& div, RPOptText className, RPOptText attr1, RPCellStyle* cell, RPOptText attr2,
                       RPOptText id);
  void SetAttributeText(runtime::XmlNode& element, RPOptText text);
  void ApplyButtonBackground(RPCellStyle& cell) const;
  // The shared forms of the check box and radio button, the text and password inputs, the reset and submit
  // buttons: `type` is the input's type.
  std::int32_t WriteRadioButton(RPOptText name, RPOptText value, bool checked, RPOptText attr1,
                                std::optional<std::int32_t> tabIndex, bool readOnly, RPOptText attr2, RPCellStyle* cell,
                                RPOptText className, RPOptText readOnlyGroupName, std::u16string_view type);
  std::int32_t WriteTextInput(RPOptText name, std::int32_t size, std::int32_t maxLength, RPOptText value,
                              RPOptText attr1, RPCellStyle* cell, RPOptText attr2, std::u16string_view type);
  std::int32_t WriteFormButton(RPOptText name, RPOptText value, RPCellStyle* cell, std::u16string_view type);

  RPInstance& instance_;
  std::u16string objectName_;
  bool dataIsland_;
  std::u16string controlName_;
  bool isInternetExplorer_, isNetscape_, gridStyle_;
  bool sharedSheet_ = false;
  bool writesBandsOut_ = false;
  bool packsBands_ = false;
  std::size_t bandsWrittenOut_ = 0;
  std::size_t openBands_ = 0;  // bands begun and not yet ended
  // The div that WriteTextDiv fills for each cell it writes as markup, with its one text.
  std::unique_ptr<runtime::XmlNode> textDiv_;
  bool choiceInput_ = false;  // a radio button or check box is being written
  std::int32_t browserVersion_ = 0;
  RPHostTextCallback resourceCallback_;
  RPXHTMLTemplateParser* templateParser_ = nullptr;
  std::u16string deferredScript_;
  std::shared_ptr<runtime::XmlDocument> page_;
  std::shared_ptr<RPXHTMLStyleSheet> sheet_;
  runtime::XmlNode* current_ = nullptr;
  runtime::XmlNode* currentRule_ = nullptr;
  std::unique_ptr<runtime::XmlNode> fragment_;
  std::u16string raw_;
  std::uint32_t horizontalRules_ = 0;
  // The last vertical rule placed: the next goes after it, and both before the objects of their band.
  runtime::XmlNode* lastVerticalRule_ = nullptr;
  runtime::TemplateExpander expander_;
};

}  // namespace rp
