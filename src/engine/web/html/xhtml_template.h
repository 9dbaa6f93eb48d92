#pragma once
// RPXHTMLTemplateParser, the page template of an XHTML page: a designer's XHTML fragment that places elements for
// the objects of the Recordpane, found by the objects' generated names in their "name", "src", "id" or "class"
// attributes, and gives them attributes, inline styles and even other control kinds than the generated ones.
//
// One parser serves one generation. It reads the template once into a document and indexes its elements; then,
// around every object written, the renderer sets the key (the object's name) and merges the template element's
// attributes into what was written, and the writer reads the element's inline style as CSS properties.
//
// Statuses are HRESULT-style, as the XHTML writer's: 0 or a negative code. kTemplateRestructured is no failure: a
// merge that changed the kind of control replaced or removed generated nodes.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/xml/xml_document.h"

namespace rp {

struct RPInstance;
struct RPXHTMLExportTemplate;

inline constexpr std::int32_t kTemplateRestructured = 0x41C64;

// The template that XHTML pages of `instance` use: the XHTML export list's current template (its name evaluated for
// the current row when it is an expression), the first of the list with that name; null for an empty name or when
// none bears it. A crosstab with a source instance uses its source's.
const RPXHTMLExportTemplate* rpFindXHTMLTemplate(RPInstance& instance);

// Which attribute of a template element must equal the key. ByIdOrClass takes the "class" only when the element has
// no "id". Any tries all of them.
enum class TemplateMatch : std::int32_t { Any = 0, ByName = 1, BySrc = 2, ByIdOrClass = 3 };

class RPXHTMLTemplateParser {
 public:
  // The largest template text read, in characters.
  static constexpr std::size_t kMaxTemplateLength = 16u << 20;

  explicit RPXHTMLTemplateParser(RPInstance& instance);
  RPXHTMLTemplateParser(const RPXHTMLTemplateParser&) = delete;
  RPXHTMLTemplateParser& operator=(const RPXHTMLTemplateParser&) = delete;

  // Reads the template's XHTML text. A failure is shown (or left as the instance's message text) and answered; the
  // parser is then of no use.
  [[nodiscard]] std::int32_t Parse(const RPXHTMLExportTemplate* pageTemplate);
  [[nodiscard]] std::int32_t Parse(std::u16string_view text);

  // The object name that the template's root element names ("orders_dataForm" names "orders"); absent when none.
  const std::optional<std::u16string>& GetObjectName() const { return objectName_; }
  // The text of the last parse failure; empty after a good parse.
  const std::u16string& ErrorText() const { return errorText_; }

  // The object being written: its name, whether it lies in the detail band and its row's offset on the page. The
  // writer sets its generated ids with (id, false, 0).
  void SetKey(std::u16string_view key, bool detail, std::int32_t rowOffset);
  const std::u16string& Key() const { return key_; }

  // 1 when the template places the key's object: its element has an "id", or a "name" and a "class".
  bool PlacesKey() const;

  // Reads the CSS properties of the key's element's inline style into the property map: none for a later row of the
  // detail band, which shares the first row's rule, unless `everyRow` (an element of each row has a rule of its
  // own). E_INVALIDARG for an empty key.
  std::int32_t ReadStyleProperties(bool everyRow = false);
  // The property map: CSS properties in the order of the style text. An empty value stands for a property that the
  // template takes away.
  bool HasPropertyMap() const { return propertyMap_.has_value(); }
  // Takes `property` out of the map (dropping the map when it empties): absent when the map does not hold it, else
  // its value (empty: the declaration is left out).
  std::optional<std::u16string> TakeProperty(std::u16string_view property);
  // Takes every property still in the map, in order, and drops it.
  std::vector<std::pair<std::u16string, std::u16string>> TakeRemainingProperties();

  // The key's element (first in document order) found by `match`; null when none. E_INVALIDARG for an empty key.
  std::int32_t FindElement(const runtime::XmlNode*& found, TemplateMatch match) const;
  // A shallow copy of the key's element without the attributes that identify or style it: "name", "src", "id",
  // "style", and "class" unless it has an "id" or a "name". Null when nothing else is left.
  std::int32_t CopyTemplateElement(std::unique_ptr<runtime::XmlNode>& copy, TemplateMatch match);
  // Merges a template copy into a generated element (see the source); kTemplateRestructured after a conversion.
  std::int32_t MergeElement(runtime::XmlNode& generated, const runtime::XmlNode& copy);
  // Merges the template into a generated subtree, the element first, then its children in order. A conversion ends
  // the walk of that level.
  std::int32_t MergeTree(runtime::XmlNode* generated);

 private:
  std::int32_t ReadObjectName();
  void IndexElements();
  void ReportError(std::uint16_t id);
  std::int32_t MergeTreeAt(runtime::XmlNode& generated, int depth);

  RPInstance& instance_;
  std::unique_ptr<runtime::XmlDocument> document_;
  std::u16string key_;
  bool keyDetail_ = true;
  std::int32_t keyRowOffset_ = 0;
  std::optional<std::vector<std::pair<std::u16string, std::u16string>>> propertyMap_;
  std::optional<std::u16string> objectName_;
  std::u16string errorText_;
  const runtime::XmlNode* templateElement_ = nullptr;

  // The elements in document order, and for every value of "name", "src" and "id" (or "class" without an "id") the
  // first element that bears it, by its place in that order.
  std::vector<const runtime::XmlNode*> elements_;
  std::unordered_map<std::u16string, std::size_t> byName_, bySrc_, byIdOrClass_;
};

// Whether a page template is followed and places its current key's object.
inline bool rpTemplatePlaces(const RPXHTMLTemplateParser* parser) {
  return parser != nullptr && parser->PlacesKey();
}

// Declarations "property:value;" with the parser's property map applied: its value in place of a property's (none:
// the declaration goes), then the properties left in the map, which is dropped.
std::u16string rpTemplateStyledDeclarations(RPXHTMLTemplateParser& parser, std::u16string_view declarations);

// The id of an element that the writer makes itself (a band, a line): the template's object name (the control name
// when the template names none) followed by `rest`. The id becomes the parser's key.
std::u16string rpTemplateElementId(RPXHTMLTemplateParser& parser, std::u16string_view controlName,
                                   std::u16string_view rest);

}  // namespace rp
