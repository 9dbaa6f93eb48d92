#pragma once
// RPCSSWriter: writes the style-sheet tree of an XHTML page (root, "rule" elements with "selector" children and
// one "declarations" element) as CSS text, one rule a line: "td.a,td.b{color:blue;}". A page either links the
// text as a file (split in two above kCssSplitSize bytes, between two rules) or holds it in a style element.
// Files are UTF-8 without a byte-order mark, written beside their target and renamed.

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/xml/xml_document.h"

namespace rp {

struct RPInstance;
struct RPXHTMLStyleSheet;

// A CSS file larger than this is split: about a third stays in the first file, the rest goes to the second.
inline constexpr std::uint64_t kCssSplitSize = 180224;

class RPCSSWriter {
 public:
  explicit RPCSSWriter(RPInstance* instance) : instance_(instance) {}

  // The rules as CSS text (UTF-8). Rules without a selector write nothing.
  static void WriteRules(std::string& out, const runtime::XmlDocument& styleDocument);
  // A page's sheet: the rules of its tree, then its place rules.
  static void WriteSheet(std::string& out, const RPXHTMLStyleSheet& sheet);
  // The rules as text.
  void ToText(const runtime::XmlDocument& styleDocument, std::u16string& out);
  void ToText(const RPXHTMLStyleSheet& sheet, std::u16string& out);
  // Writes the rules to `path`; a text above kCssSplitSize bytes is split at the first line end at or after a
  // third of it, the rest going to `secondPath` (`secondWritten` then true). 0, or E_FAIL with ErrorId() 139 when
  // a file cannot be written (the old files then stay as they were).
  [[nodiscard]] std::int32_t WriteFile(const runtime::XmlDocument& styleDocument, std::u16string_view path,
                                       std::u16string_view secondPath, bool& secondWritten);
  [[nodiscard]] std::int32_t WriteFile(const RPXHTMLStyleSheet& sheet, std::u16string_view path,
                                       std::u16string_view secondPath, bool& secondWritten);

  // The message number of the last failure, 0 when none.
  std::int32_t ErrorId() const { return errorId_; }
  RPInstance* Instance() const { return instance_; }

 private:
  [[nodiscard]] std::int32_t WriteText(const std::string& text, std::u16string_view path,
                                       std::u16string_view secondPath, bool& secondWritten);
  RPInstance* instance_;
  std::int32_t errorId_ = 0;
};

}  // namespace rp
