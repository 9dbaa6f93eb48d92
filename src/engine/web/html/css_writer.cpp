#include "engine/web/html/css_writer.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/web/html/xhtml10_writer.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/text_encoding.h"
#include "runtime/text/string_table.h"

namespace rp {

using runtime::XmlNode;
using runtime::XmlNodeType;

namespace {

// Where a sheet's text goes: a text, a count of its bytes, or its files.
class TextSink {
 public:
  explicit TextSink(std::string& out) : out_(out) {}
  void Append(std::string_view bytes) { out_ += bytes; }
  void Append(char c) { out_ += c; }
  void AppendUtf8(std::u16string_view text) { runtime::AppendUtf8(out_, text); }

 private:
  std::string& out_;
};

// The bytes of the text, none of them written: a sheet is counted before it is written to files, to know where
// it splits.
class ByteCount {
 public:
  void Append(std::string_view bytes) { size_ += bytes.size(); }
  void Append(char) { ++size_; }
  void AppendUtf8(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char16_t c = text[i];
      if (c < 0x80) {
        size_ += 1;
      } else if (c < 0x800) {
        size_ += 2;
      } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        size_ += 4;  // a pair
        ++i;
      } else {
        size_ += 3;  // the rest of the plane, and a lone half of a pair as the replacement character
      }
    }
  }
  std::uint64_t Size() const { return size_; }

 private:
  std::uint64_t size_ = 0;
};

// The text of a sheet of `size` bytes as it is made, into the first file and, from the first line end at or after
// a third of it, into the second, a stretch at a time: a sheet of many rows is never held whole.
class SplitFileSink {
 public:
  SplitFileSink(runtime::AtomicFile& first, std::uint64_t size, bool splits)
      : current_(&first), size_(size), third_(size / 3), looking_(splits) {
    stretch_.reserve(kStretch + 4096);
  }
  void Append(std::string_view bytes) {
    const std::size_t from = stretch_.size();
    stretch_ += bytes;
    Added(from);
  }
  void Append(char c) { Append(std::string_view(&c, 1)); }
  void AppendUtf8(std::u16string_view text) {
    const std::size_t from = stretch_.size();
    runtime::AppendUtf8(stretch_, text);
    Added(from);
  }
  // The file the text splits into, to be begun when the split is met; set before the first Append.
  void SetSecond(std::optional<runtime::AtomicFile>* second, std::string secondPath) {
    second_ = second;
    secondPath_ = std::move(secondPath);
  }
  // Writes what is left; false when the second file could not be begun.
  bool Finish() {
    Flush(stretch_.size());
    return !secondFailed_;
  }
  bool Split() const { return split_; }

 private:
  static constexpr std::size_t kStretch = std::size_t{1} << 20;
  // The bytes from `from` on were just added: the split is looked for among them, and a full stretch written.
  void Added(std::size_t from) {
    if (looking_ && written_ + stretch_.size() > third_) {
      const std::size_t start = std::max<std::uint64_t>(from, third_ > written_ ? third_ - written_ : 0);
      const std::size_t lineEnd = stretch_.find('\n', start);
      if (lineEnd != std::string::npos) {
        looking_ = false;
        // A line end that ends the text splits nothing.
        if (written_ + lineEnd + 1 < size_) {
          Flush(lineEnd + 1);
          split_ = true;
          *second_ = runtime::AtomicFile::Begin(secondPath_);
          if (!second_->has_value()) secondFailed_ = true;
          current_ = second_->has_value() ? &**second_ : nullptr;
        }
      }
    }
    if (stretch_.size() >= kStretch) Flush(stretch_.size());
  }
  void Flush(std::size_t count) {
    if (current_ != nullptr) current_->Write(std::string_view(stretch_).substr(0, count));
    written_ += count;
    stretch_.erase(0, count);
  }
  runtime::AtomicFile* current_;
  std::optional<runtime::AtomicFile>* second_ = nullptr;
  std::string secondPath_;
  std::string stretch_;
  std::uint64_t written_ = 0;  // the bytes of the text before the stretch
  std::uint64_t size_;
  std::uint64_t third_;
  bool looking_;
  bool split_ = false;
  bool secondFailed_ = false;
};

// The value of a node's first child.
template <typename Sink>
void AppendFirstChildValue(Sink& out, const XmlNode& node) {
  const XmlNode* first = node.FirstChild();
  if (first != nullptr) out.AppendUtf8(first->Value());
}

// A rule, with the selectors of a look that the sheet keeps beside the tree for its element (`extra`).
template <typename Sink, typename Extra>
void WriteRule(Sink& out, const XmlNode& rule, const Extra& extra) {
  bool any = false;
  for (const auto& child : rule.Children()) {
    if (child->Type() != XmlNodeType::Element || child->Name() != u"selector") continue;
    if (any) out.Append(',');
    AppendFirstChildValue(out, *child);
    any = true;
  }
  extra(out, rule, any);
  if (!any) return;
  out.Append('{');
  if (const XmlNode* declarations = rule.ChildElement(u"declarations")) {
    for (const auto& declaration : declarations->Children()) {
      if (declaration->Type() != XmlNodeType::Element) continue;
      out.AppendUtf8(declaration->Name());
      out.Append(':');
      AppendFirstChildValue(out, *declaration);
      out.Append(';');
    }
  }
  out.Append("}\n");
}

template <typename Sink, typename Extra>
void WriteRulesUnder(Sink& out, const XmlNode& node, const Extra& extra) {
  for (const auto& child : node.Children()) {
    if (child->Type() != XmlNodeType::Element) continue;
    if (child->Name() == u"rule") {
      WriteRule(out, *child, extra);
    } else {
      WriteRulesUnder(out, *child, extra);
    }
  }
}

// The kept selectors of a sheet as their UTF-8 text: each name is converted once, and a row number is written
// after it.
class KeptSelectorTexts {
 public:
  explicit KeptSelectorTexts(const RPXHTMLStyleSheet& sheet) : sheet_(sheet) {
    names_.reserve(sheet.selectorNames.size());
    for (const RPXHTMLStyleSheet::SelectorName& name : sheet.selectorNames) {
      names_.emplace_back();
      runtime::AppendUtf8(names_.back(), name.text);
    }
  }
  template <typename Sink>
  void Append(Sink& out, std::uint32_t number) const {
    const RPKeptSelector selector = sheet_.keptSelectors[number];
    out.Append(std::string_view(names_[selector.name]));
    if (selector.row == RPKeptSelector::kNoRow) return;
    char digits[10];
    const char* end = std::to_chars(digits, digits + sizeof digits, selector.row).ptr;
    out.Append(std::string_view(digits, static_cast<std::size_t>(end - digits)));
  }
  // The bytes of the selector's text.
  std::size_t Size(std::uint32_t number) const {
    const RPKeptSelector selector = sheet_.keptSelectors[number];
    std::size_t size = names_[selector.name].size();
    if (selector.row == RPKeptSelector::kNoRow) return size;
    for (std::uint32_t row = selector.row;; row /= 10) {
      ++size;
      if (row < 10) return size;
    }
  }

 private:
  const RPXHTMLStyleSheet& sheet_;
  std::vector<std::string> names_;
};

template <typename Sink>
void AppendSelectors(Sink& out, const KeptSelectorTexts& texts, std::span<const std::uint32_t> selectors, bool& any) {
  for (const std::uint32_t index : selectors) {
    if (any) out.Append(',');
    texts.Append(out, index);
    any = true;
  }
}

constexpr auto kNoExtraSelectors = [](auto&, const XmlNode&, bool&) {};

template <typename Sink>
void WriteSheetInto(Sink& out, const RPXHTMLStyleSheet& sheet, const KeptSelectorTexts& texts) {
  if (const XmlNode* root = sheet.document.DocumentElement()) {
    WriteRulesUnder(out, *root, [&](Sink& text, const XmlNode& rule, bool& any) {
      const auto found = sheet.ruleOfNode.find(&rule);
      if (found != sheet.ruleOfNode.end()) AppendSelectors(text, texts, found->second->selectors, any);
    });
  }
  for (const RPXHTMLStyleSheet::PositionRule& rule : sheet.positions) {
    bool any = false;
    for (std::uint32_t link = rule.firstLink; link != RPTextIndex::kNone; link = sheet.placeLinks[link].next) {
      if (any) out.Append(',');
      texts.Append(out, sheet.placeLinks[link].selector);
      any = true;
    }
    out.Append('{');
    out.Append(rule.declarations);
    out.Append("}\n");
  }
}

}  // namespace

void RPCSSWriter::WriteRules(std::string& out, const runtime::XmlDocument& styleDocument) {
  TextSink sink(out);
  if (const XmlNode* root = styleDocument.DocumentElement()) WriteRulesUnder(sink, *root, kNoExtraSelectors);
}

void RPCSSWriter::ToText(const runtime::XmlDocument& styleDocument, std::u16string& out) {
  std::string text;
  WriteRules(text, styleDocument);
  out = runtime::Utf8ToUtf16(text);
}

void RPCSSWriter::WriteSheet(std::string& out, const RPXHTMLStyleSheet& sheet) {
  // Room for what the sheet keeps beside the tree, made once: a sheet of many rows is not grown by copying.
  std::size_t room = 64 * 1024;
  const KeptSelectorTexts texts(sheet);
  for (const auto& [key, rule] : sheet.rules) {
    for (const std::uint32_t index : rule.selectors) room += texts.Size(index) + 1;
  }
  for (const RPXHTMLStyleSheet::PlaceLink& link : sheet.placeLinks) room += texts.Size(link.selector) + 1;
  for (const RPXHTMLStyleSheet::PositionRule& rule : sheet.positions) room += rule.declarations.size() + 3;
  out.reserve(out.size() + room);
  TextSink sink(out);
  WriteSheetInto(sink, sheet, texts);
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
  constexpr auto kFail = static_cast<std::int32_t>(0x80004005u);
  // The text goes into its files as it is made, counted first to know where it splits. A target that cannot be
  // begun, or that is a device, takes the whole text as before: the second file is then written first.
  std::optional<runtime::AtomicFile> first = runtime::AtomicFile::Begin(runtime::Utf16ToUtf8(path));
  if (!first || first->Direct()) {
    if (first) first->Abandon();
    std::string text;
    WriteSheet(text, sheet);
    return WriteText(text, path, secondPath, secondWritten);
  }
  const KeptSelectorTexts texts(sheet);
  ByteCount count;
  WriteSheetInto(count, sheet, texts);
  std::optional<runtime::AtomicFile> second;
  SplitFileSink sink(*first, count.Size(), count.Size() > kCssSplitSize);
  sink.SetSecond(&second, runtime::Utf16ToUtf8(secondPath));
  WriteSheetInto(sink, sheet, texts);
  const bool begun = sink.Finish();
  // The second file is put in place before the first, as when the text is written whole.
  if (!begun || (sink.Split() && !second->Commit()) || !first->Commit()) {
    errorId_ = runtime::string_id::kErrorOpeningCSSFileForPublishing;
    return kFail;
  }
  if (sink.Split()) secondWritten = true;
  return 0;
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
