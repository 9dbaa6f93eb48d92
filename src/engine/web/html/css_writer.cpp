#include "engine/web/html/css_writer.h"

#include <functional>
#include <span>
#include <string>

#include "engine/web/html/xhtml10_writer.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/text_encoding.h"
#include "runtime/text/string_table.h"

namespace rp {

using runtime::XmlNode;
using runtime::XmlNodeType;

namespace {

// The value of a node's first child, as UTF-8.
void AppendFirstChildValue(std::string& out, const XmlNode& node) {
  const XmlNode* first = node.FirstChild();
  if (first != nullptr) out += runtime::Utf16ToUtf8(first->Value());
}

// The selectors of a look that the sheet keeps beside the tree, for the rule element they belong to.
using ExtraSelectors = std::function<void(std::string& out, const XmlNode& rule, bool& any)>;

void WriteRule(std::string& out, const XmlNode& rule, const ExtraSelectors& extra) {
  bool any = false;
  for (const auto& child : rule.Children()) {
    if (child->Type() != XmlNodeType::Element || child->Name() != u"selector") continue;
    if (any) out += ',';
    AppendFirstChildValue(out, *child);
    any = true;
  }
  if (extra) extra(out, rule, any);
  if (!any) return;
  out += '{';
  if (const XmlNode* declarations = rule.ChildElement(u"declarations")) {
    for (const auto& declaration : declarations->Children()) {
      if (declaration->Type() != XmlNodeType::Element) continue;
      out += runtime::Utf16ToUtf8(declaration->Name());
      out += ':';
      AppendFirstChildValue(out, *declaration);
      out += ';';
    }
  }
  out += "}\n";
}

void WriteRulesUnder(std::string& out, const XmlNode& node, const ExtraSelectors& extra) {
  for (const auto& child : node.Children()) {
    if (child->Type() != XmlNodeType::Element) continue;
    if (child->Name() == u"rule") {
      WriteRule(out, *child, extra);
    } else {
      WriteRulesUnder(out, *child, extra);
    }
  }
}

void AppendSelectors(std::string& out, const RPXHTMLStyleSheet& sheet, std::span<const std::uint32_t> selectors,
                     bool& any) {
  for (const std::uint32_t index : selectors) {
    if (any) out += ',';
    runtime::AppendUtf8(out, sheet.selectorTexts[index]);
    any = true;
  }
}

}  // namespace

void RPCSSWriter::WriteRules(std::string& out, const runtime::XmlDocument& styleDocument) {
  if (const XmlNode* root = styleDocument.DocumentElement()) WriteRulesUnder(out, *root, {});
}

void RPCSSWriter::ToText(const runtime::XmlDocument& styleDocument, std::u16string& out) {
  std::string text;
  WriteRules(text, styleDocument);
  out = runtime::Utf8ToUtf16(text);
}

void RPCSSWriter::WriteSheet(std::string& out, const RPXHTMLStyleSheet& sheet) {
  // Room for what the sheet keeps beside the tree, made once: a sheet of many rows is not grown by copying.
  std::size_t room = 64 * 1024;
  for (const auto& [key, rule] : sheet.rules) {
    for (const std::uint32_t index : rule.selectors) room += sheet.selectorTexts[index].size() + 1;
  }
  for (const RPXHTMLStyleSheet::PlaceLink& link : sheet.placeLinks)
    room += sheet.selectorTexts[link.selector].size() + 1;
  for (const RPXHTMLStyleSheet::PositionRule& rule : sheet.positions) room += rule.declarations.size() + 3;
  out.reserve(out.size() + room);
  if (const XmlNode* root = sheet.document.DocumentElement()) {
    WriteRulesUnder(out, *root, [&](std::string& text, const XmlNode& rule, bool& any) {
      const auto found = sheet.ruleOfNode.find(&rule);
      if (found != sheet.ruleOfNode.end()) AppendSelectors(text, sheet, found->second->selectors, any);
    });
  }
  for (const RPXHTMLStyleSheet::PositionRule& rule : sheet.positions) {
    bool any = false;
    for (std::uint32_t link = rule.firstLink; link != RPTextIndex::kNone; link = sheet.placeLinks[link].next) {
      if (any) out += ',';
      runtime::AppendUtf8(out, sheet.selectorTexts[sheet.placeLinks[link].selector]);
      any = true;
    }
    out += '{';
    runtime::AppendUtf8(out, rule.declarations);
    out += "}\n";
  }
}

void RPCSSWriter::ToText(const RPXHTMLStyleSheet& sheet, std::u16string& out) {
  std::string text;
  WriteSheet(text, sheet);
  out = runtime::Utf8ToUtf16(text);
}

std::int32_t RPCSSWriter::WriteFile(const runtime::XmlDocument& styleDocument, std::u16string_view path,
                                    std::u16string_view secondPath, bool& secondWritten) {
  std::string text;
  WriteRules(text, styleDocument);
  return WriteText(text, path, secondPath, secondWritten);
}

std::int32_t RPCSSWriter::WriteFile(const RPXHTMLStyleSheet& sheet, std::u16string_view path,
                                    std::u16string_view secondPath, bool& secondWritten) {
  std::string text;
  WriteSheet(text, sheet);
  return WriteText(text, path, secondPath, secondWritten);
}

std::int32_t RPCSSWriter::WriteText(const std::string& text, std::u16string_view path, std::u16string_view secondPath,
                                    bool& secondWritten) {
  constexpr auto kFail = static_cast<std::int32_t>(0x80004005u);
  std::size_t split = text.size();
  if (text.size() > kCssSplitSize) {
    // Between two rules, at the first line end at or after a third of the text.
    const std::size_t lineEnd = text.find('\n', text.size() / 3);
    if (lineEnd != std::string::npos && lineEnd + 1 < text.size()) split = lineEnd + 1;
  }
  if (split < text.size()) {
    if (!runtime::WriteFileAtomically(runtime::Utf16ToUtf8(secondPath), std::string_view(text).substr(split))) {
      errorId_ = runtime::string_id::kErrorOpeningCSSFileForPublishing;
      return kFail;
    }
  }
  if (!runtime::WriteFileAtomically(runtime::Utf16ToUtf8(path), std::string_view(text).substr(0, split))) {
    errorId_ = runtime::string_id::kErrorOpeningCSSFileForPublishing;
    return kFail;
  }
  if (split < text.size()) secondWritten = true;
  return 0;
}

}  // namespace rp
