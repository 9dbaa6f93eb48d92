/*
 * Puts a status-code interface over a runtime XML document. The two loaders fill the member
 * document and keep or drop the parse error, which GetParseErrorText later turns into a message;
 * CreateDocument instead replaces the content with a document type and an empty root. The static
 * makers return nodes that the caller owns until it appends them to a parent, and the readers for
 * single node kinds test the type before they read. Saving goes through the member document,
 * whereas WriteTextFile encodes plain text without one.
 */
#include "engine/files/xml/xml_wrapper.h"

#include "runtime/files/atomic_file.h"
#include "runtime/files/text_encoding.h"
#include "runtime/text/case_mapping.h"
#include "runtime/text/text_basics.h"

namespace rp {

std::int32_t RPXML::LoadAndGetRoot(std::u16string_view text, XmlNode** root, const runtime::XmlParseOptions& options) {
  // Cleared before parsing, so that the early return on a parse failure cannot leave the caller
  // with a stale pointer.
  if (root != nullptr) {
    *root = nullptr;
  }
  runtime::XmlParseError error;
  if (!document_.Parse(text, options, &error)) {
    parseError_ = std::move(error);
    return kXmlFail;
  }
  // Drops the error of an earlier load, so that the stored error speaks only of the latest one. A
  // text that parses but yields no document element still returns kXmlFail below, then without a
  // parse error.
  parseError_.reset();
  return GetDocumentElement(root);
}

std::int32_t RPXML::LoadFileAndGetRoot(const std::string& path, XmlNode** root) {
  if (root != nullptr) {
    *root = nullptr;
  }
  runtime::XmlParseError error;
  if (!document_.ParseFile(path, {}, &error)) {
    parseError_ = std::move(error);
    return kXmlFail;
  }
  parseError_.reset();
  return GetDocumentElement(root);
}

std::optional<std::u16string> RPXML::GetParseErrorText() const {
  if (!parseError_) {
    return std::nullopt;
  }
  std::u16string text = parseError_->reason;
  if (parseError_->line > 0) {
    text += u"\r\n" + parseError_->source + u"\r\nLine " + runtime::shNumberText(parseError_->line) + u", position " +
            runtime::shNumberText(parseError_->column);
  }
  return text;
}

std::int32_t RPXML::CreateDocument(const std::optional<std::u16string>& prefix, std::u16string_view rootName,
                                   const std::optional<std::u16string>& doctypeName,
                                   const std::optional<std::u16string>& publicId,
                                   const std::optional<std::u16string>& systemId, XmlNode** root) {
  if (root != nullptr) {
    *root = nullptr;
  }
  // An empty prefix counts as none, so no name begins with a colon: prefix "a" and root "b" give
  // "a:b", an empty prefix gives "b".
  const std::u16string name =
      prefix && !prefix->empty() ? *prefix + u":" + std::u16string(rootName) : std::u16string(rootName);
  // Checked before anything is removed, so that a bad name leaves the present content as it was.
  if (!runtime::XmlDocument::IsValidName(name)) {
    return kXmlFail;
  }
  XmlNode& document = document_.Root();
  // The old content goes first, because the two nodes appended below must be the only children of
  // the document.
  while (XmlNode* first = document.FirstChild()) {
    document.RemoveChild(first);
  }
  // The document type node is made even when no name or identifier is given; its name then falls
  // back to the full root name, prefix included.
  auto doctype = std::make_unique<XmlNode>(XmlNodeType::DocumentType, doctypeName.value_or(name));
  doctype->MutableDetail().publicId = publicId;
  doctype->MutableDetail().systemId = systemId;
  document.AppendChild(std::move(doctype));
  XmlNode* element = document.AppendChild(CreateElement(name));
  if (root != nullptr) {
    *root = element;
  }
  return kXmlOk;
}

// A null out pointer is allowed: the status alone then tells whether the document has a root
// element.
std::int32_t RPXML::GetDocumentElement(XmlNode** node) const {
  XmlNode* element = document_.DocumentElement();
  if (node != nullptr) {
    *node = element;
  }
  return element != nullptr ? kXmlOk : kXmlFail;
}

std::unique_ptr<XmlNode> RPXML::CreateElement(std::u16string_view name) {
  return std::make_unique<XmlNode>(XmlNodeType::Element, std::u16string(name));
}

std::unique_ptr<XmlNode> RPXML::CreateAttribute(std::u16string_view name) {
  return std::make_unique<XmlNode>(XmlNodeType::Attribute, std::u16string(name));
}

// Text has no name, so the name argument is empty and the content goes into the value, where
// GetElementText reads it. The CDATA and comment makers do the same.
std::unique_ptr<XmlNode> RPXML::CreateTextNode(std::u16string_view text) {
  return std::make_unique<XmlNode>(XmlNodeType::Text, std::u16string(), std::u16string(text));
}

std::unique_ptr<XmlNode> RPXML::CreateCDATASection(std::u16string_view text) {
  return std::make_unique<XmlNode>(XmlNodeType::CData, std::u16string(), std::u16string(text));
}

std::unique_ptr<XmlNode> RPXML::CreateComment(std::u16string_view text) {
  return std::make_unique<XmlNode>(XmlNodeType::Comment, std::u16string(), std::u16string(text));
}

std::unique_ptr<XmlNode> RPXML::CreateProcessingInstruction(std::u16string_view target, std::u16string_view data) {
  return std::make_unique<XmlNode>(XmlNodeType::ProcessingInstruction, std::u16string(target), std::u16string(data));
}

std::unique_ptr<XmlNode> RPXML::CreateXmlDeclaration(const std::optional<std::u16string>& version,
                                                     const std::optional<std::u16string>& encoding,
                                                     const std::optional<std::u16string>& standalone) {
  // The three parts stay optional, so that an absent encoding remains distinct from an empty one
  // when GetXmlDeclaration reads them back.
  auto node = std::make_unique<XmlNode>(XmlNodeType::XmlDeclaration);
  node->MutableDetail().version = version;
  node->MutableDetail().encoding = encoding;
  node->MutableDetail().standalone = standalone;
  return node;
}

std::int32_t RPXML::SetAttribute(XmlNode* element, std::u16string_view name, std::u16string_view value) {
  // A node of another kind gets the same kXmlPointer as a null one, so a caller cannot tell the
  // two apart by the status.
  if (element == nullptr || element->Type() != XmlNodeType::Element) {
    return kXmlPointer;
  }
  element->SetAttribute(name, value);
  return kXmlOk;
}

std::int32_t RPXML::AppendText(XmlNode* parent, std::u16string_view text) {
  if (parent == nullptr) {
    return kXmlPointer;
  }
  return parent->AppendChild(CreateTextNode(text)) != nullptr ? kXmlOk : kXmlFail;
}

RPXML::Declaration RPXML::GetXmlDeclaration(const XmlNode* node) {
  if (node == nullptr || node->Type() != XmlNodeType::XmlDeclaration) {
    return {};
  }
  const XmlNode::Details& detail = node->Detail();
  return {detail.version, detail.encoding, detail.standalone};
}

RPXML::DocumentTypeParts RPXML::GetDocumentType(const XmlNode* node) {
  if (node == nullptr || node->Type() != XmlNodeType::DocumentType) {
    return {};
  }
  const XmlNode::Details& detail = node->Detail();
  // For a document type node the name is present even when it is empty; only the other three parts
  // can be absent.
  return {node->Name(), detail.publicId, detail.systemId, detail.internalSubset};
}

std::optional<std::pair<std::u16string, std::u16string>> RPXML::GetProcessingInstruction(const XmlNode* node) {
  if (node == nullptr || node->Type() != XmlNodeType::ProcessingInstruction) {
    return std::nullopt;
  }
  return std::pair{node->Name(), node->Value()};
}

std::optional<std::u16string> RPXML::GetCDATAText(const XmlNode* node) {
  if (node == nullptr || node->Type() != XmlNodeType::CData) {
    return std::nullopt;
  }
  return node->Value();
}

std::optional<std::u16string> RPXML::GetCommentText(const XmlNode* node) {
  if (node == nullptr || node->Type() != XmlNodeType::Comment) {
    return std::nullopt;
  }
  return node->Value();
}

std::optional<std::u16string> RPXML::GetElementText(const XmlNode* element) {
  if (element == nullptr || element->Children().empty()) {
    return std::nullopt;
  }
  // Looks at direct children only and takes the first text node: <a><b>x</b>y</a> gives "y", while
  // <a><b>x</b></a> gives nothing, though it has a child. CDATA sections are passed over.
  for (const auto& child : element->Children()) {
    if (child->Type() == XmlNodeType::Text) {
      return child->Value();
    }
  }
  return std::nullopt;
}

std::int32_t RPXML::SetInternalSubset(std::u16string_view text) {
  XmlNode* doctype = document_.DocumentType();
  if (doctype == nullptr) {
    return kXmlFail;
  }
  doctype->MutableDetail().internalSubset = std::u16string(text);
  return kXmlOk;
}

std::int32_t RPXML::SetLocale(int /*category*/, std::u16string_view locale) {
  locale_ = std::u16string(locale);
  return kXmlOk;
}

std::int32_t RPXML::IsEncodingSupported(const std::optional<std::u16string>& encoding, bool& supported) {
  if (!encoding) {
    return kXmlFail;
  }
  supported = runtime::XmlDocument::IsEncodingSupported(*encoding);
  return kXmlOk;
}

std::int32_t RPXML::SaveToFile(const std::string& path, std::u16string_view encoding, bool includeWhitespace) const {
  runtime::XmlWriteOptions options;
  options.indent = includeWhitespace;
  options.encoding = std::u16string(encoding.empty() ? u"UTF-8" : encoding);
  // A UTF-16 file begins with its byte-order mark, by which readers know it.
  std::u16string name = options.encoding;
  // Upper-cases a copy for the test below, so "utf-16le" is recognised too, while options.encoding
  // keeps the caller's spelling.
  for (char16_t& c : name) {
    c = runtime::shUpperChar(c);
  }
  options.byteOrderMark = name.starts_with(u"UTF-16");
  return document_.SaveToFile(path, options) ? kXmlOk : kXmlFail;
}

std::int32_t RPXML::SaveToText(bool includeWhitespace, std::u16string_view /*encoding*/, std::u16string& text) const {
  // The result is UTF-16 text in memory, so the encoding argument has no effect here.
  text = document_.Serialize(includeWhitespace);
  return kXmlOk;
}

std::int32_t RPXML::WriteTextFile(std::u16string_view text, const std::string& path, std::u16string_view encoding) {
  std::u16string name(encoding);
  for (char16_t& c : name) {
    c = runtime::shUpperChar(c);
  }
  std::string bytes;
  // No encoding means UTF-8, and UTF-8 is written without a byte-order mark. UTF-16 without a
  // stated order is little-endian with a mark: "A" becomes the bytes FF FE 41 00.
  if (name.empty() || name == u"UTF-8") {
    bytes = runtime::Utf16ToUtf8(text);
  } else if (name == u"UTF-16" || name == u"UTF-16LE") {
    bytes = std::string(runtime::ByteOrderMark(runtime::TextEncoding::Utf16LE)) +
            runtime::TextToUtf16Bytes(text, runtime::TextEncoding::Utf16LE);
  } else if (name == u"UTF-16BE") {
    bytes = std::string(runtime::ByteOrderMark(runtime::TextEncoding::Utf16BE)) +
            runtime::TextToUtf16Bytes(text, runtime::TextEncoding::Utf16BE);
  } else if (name == u"WINDOWS-1252" || name == u"ISO-8859-1") {
    bytes = runtime::Utf16ToCp1252(text);
  } else {
    // Leaves before the file is begun, so an unknown encoding does not touch the target.
    return kXmlFail;
  }
  std::optional<runtime::AtomicFile> file = runtime::AtomicFile::Begin(path);
  // The order matters: Commit is reached only after the whole text was written, so a failed write
  // is not committed.
  return file && file->Write(bytes) && file->Commit() ? kXmlOk : kXmlFail;
}

std::int32_t RPXML::ImportNode(const XmlNode* node, bool deep, std::unique_ptr<XmlNode>& imported) {
  // A null source also clears the out value, so a node from an earlier import does not survive a
  // failure.
  imported = node != nullptr ? runtime::XmlDocument::ImportNode(*node, deep) : nullptr;
  return imported != nullptr ? kXmlOk : kXmlFail;
}

}  // namespace rp
