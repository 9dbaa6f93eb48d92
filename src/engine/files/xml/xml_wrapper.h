#pragma once
// RPXML: one XML document and the operations that the XML, XML Schema, DTD and XHTML writers, the renderers and
// the XML import use on it. Every operation answers a status: 0 (or 1 for "false" answers of a question) on
// success, a negative one on failure; out values are cleared on failure.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/xml/xml_document.h"

namespace rp {

inline constexpr std::int32_t kXmlOk = 0;
inline constexpr std::int32_t kXmlFail = static_cast<std::int32_t>(0x80004005u);            // E_FAIL
inline constexpr std::int32_t kXmlPointer = static_cast<std::int32_t>(0x80004003u);         // E_POINTER
inline constexpr std::int32_t kXmlNotImplemented = static_cast<std::int32_t>(0x80004001u);  // E_NOTIMPL

using runtime::XmlNode;
using runtime::XmlNodeType;

class RPXML {
 public:
  RPXML() = default;

  runtime::XmlDocument& Document() { return document_; }
  const runtime::XmlDocument& Document() const { return document_; }

  // Parses a text into the document and hands out its document element; a parse failure keeps its text for
  // GetParseErrorText.
  [[nodiscard]] std::int32_t LoadAndGetRoot(std::u16string_view text, XmlNode** root,
                                            const runtime::XmlParseOptions& options = {});
  // The same from a file (its bytes in the encoding they declare).
  [[nodiscard]] std::int32_t LoadFileAndGetRoot(const std::string& path, XmlNode** root);
  // The reason, source text, line and position of the last parse failure; nothing when there was none.
  const std::optional<runtime::XmlParseError>& LastParseError() const { return parseError_; }
  std::optional<std::u16string> GetParseErrorText() const;

  // Makes the document's content: a document type node (name and identifiers as given) and after it the root
  // element "prefix:name" (just "name" without a prefix). The root's previous sibling is the document type.
  std::int32_t CreateDocument(const std::optional<std::u16string>& prefix, std::u16string_view rootName,
                              const std::optional<std::u16string>& doctypeName,
                              const std::optional<std::u16string>& publicId,
                              const std::optional<std::u16string>& systemId, XmlNode** root);
  std::int32_t GetDocumentElement(XmlNode** node) const;

  // New nodes, not yet attached.
  static std::unique_ptr<XmlNode> CreateElement(std::u16string_view name);
  static std::unique_ptr<XmlNode> CreateAttribute(std::u16string_view name);
  static std::unique_ptr<XmlNode> CreateTextNode(std::u16string_view text);
  static std::unique_ptr<XmlNode> CreateCDATASection(std::u16string_view text);
  static std::unique_ptr<XmlNode> CreateComment(std::u16string_view text);
  static std::unique_ptr<XmlNode> CreateProcessingInstruction(std::u16string_view target, std::u16string_view data);
  static std::unique_ptr<XmlNode> CreateDocumentFragment() { return runtime::XmlDocument::CreateDocumentFragment(); }
  // A copy of a node of another document for this one (see XmlDocument::ImportNode); E_FAIL when it cannot be made.
  [[nodiscard]] static std::int32_t ImportNode(const XmlNode* node, bool deep, std::unique_ptr<XmlNode>& imported);
  static std::unique_ptr<XmlNode> CreateXmlDeclaration(const std::optional<std::u16string>& version,
                                                       const std::optional<std::u16string>& encoding,
                                                       const std::optional<std::u16string>& standalone);

  static std::int32_t SetAttribute(XmlNode* element, std::u16string_view name, std::u16string_view value);
  // Appends a text node as the parent's last child.
  static std::int32_t AppendText(XmlNode* parent, std::u16string_view text);

  // The parts of a declaration, document type, processing instruction, CDATA section or comment; all absent for
  // a node of another kind.
  struct Declaration {
    std::optional<std::u16string> version, encoding, standalone;
  };
  static Declaration GetXmlDeclaration(const XmlNode* node);
  struct DocumentTypeParts {
    std::optional<std::u16string> name, publicId, systemId, internalSubset;
  };
  static DocumentTypeParts GetDocumentType(const XmlNode* node);
  static std::optional<std::pair<std::u16string, std::u16string>> GetProcessingInstruction(const XmlNode* node);
  static std::optional<std::u16string> GetCDATAText(const XmlNode* node);
  static std::optional<std::u16string> GetCommentText(const XmlNode* node);
  // The value of the element's first text child; absent when the element has no children.
  static std::optional<std::u16string> GetElementText(const XmlNode* element);

  // Gives the document's document type declaration this internal subset; fails without one.
  std::int32_t SetInternalSubset(std::u16string_view text);
  // The locale of value conversions ("." and a code page number). The document converts no values, so it is only
  // kept.
  std::int32_t SetLocale(int category, std::u16string_view locale);
  const std::u16string& Locale() const { return locale_; }
  // Whether the encoding can be written; a missing name fails and leaves the flag as it was.
  static std::int32_t IsEncodingSupported(const std::optional<std::u16string>& encoding, bool& supported);

  // Serialises the document; `includeWhitespace` lays elements that hold only elements out one per line.
  [[nodiscard]] std::int32_t SaveToFile(const std::string& path, std::u16string_view encoding,
                                        bool includeWhitespace) const;
  // Why the last save failed on a character that no XML holds; else empty.
  const std::u16string& WriteFailure() const { return document_.WriteFailure(); }
  [[nodiscard]] std::int32_t SaveToText(bool includeWhitespace, std::u16string_view encoding,
                                        std::u16string& text) const;
  // Writes a plain text file in an encoding, beside the target and renamed.
  static std::int32_t WriteTextFile(std::u16string_view text, const std::string& path, std::u16string_view encoding);

 private:
  runtime::XmlDocument document_;
  std::optional<runtime::XmlParseError> parseError_;
  std::u16string locale_;
};

}  // namespace rp
