// The writing of a document as text: the writer, the target encodings, serializing, encoding and saving.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "runtime/files/atomic_file.h"
#include "runtime/files/text_encoding.h"
#include "runtime/text/text_basics.h"
#include "runtime/xml/xml_document.h"
#include "runtime/xml/xml_spool.h"

namespace rp::runtime {

namespace {

// Writes nodes as text; `encodable` tells which characters the target encoding holds (none given: all of them).
// Spooled nodes are read back one at a time from `spool`. With a `sink`, the text goes to it in pieces as it is
// written, so that the whole text is never held.
class Writer {
 public:
  Writer(bool indent, std::function<bool(char32_t)> encodable, const XmlDocument::Spool* spool = nullptr,
         std::function<bool(std::u16string_view)> sink = {}, XmlMarkupForm form = XmlMarkupForm::Xml)
      : indent_(indent),
        htmlCompatible_(form == XmlMarkupForm::HtmlCompatible),
        encodable_(std::move(encodable)),
        spool_(spool),
        sink_(std::move(sink)) {}

  void Fragment(const XmlNode& node) {
    Node(node, 0);
    Drain(true);
  }

  bool failed = false;
  // Written-out markup is checked again as it goes into a file or bytes: a character that no XML holds fails there.
  bool checkMarkup = false;
  // Written-out markup gives up its text once appended.
  bool releaseMarkup = false;
  // Written-out markup whose room holds the whole text: the text takes the room over, the text written before it
  // moving up into it, instead of being copied (with releaseMarkup).
  const XmlNode* adopted = nullptr;
  // Why the text cannot be written, when a character no XML holds made it fail.
  std::u16string failure;
  std::u16string out;

  void Document(const XmlNode& document) {
    for (const auto& child : document.Children()) {
      Node(*child, 0);
      if (child->Type() != XmlNodeType::Text) {
        out += u'\n';
      }
    }
    Drain(true);
  }

 private:
  static constexpr std::size_t kChunk = 64 * 1024;

  // Hands what is written to the sink once enough has gathered (all of it at the end); a surrogate pair stays whole.
  void Drain(bool all) {
    if (!sink_ || (!all && out.size() < kChunk)) {
      return;
    }
    const std::size_t keep = !all && !out.empty() && out.back() >= 0xD800 && out.back() < 0xDC00 ? 1 : 0;
    if (!failed && !sink_(std::u16string_view(out).substr(0, out.size() - keep))) {
      failed = true;
    }
    out.erase(0, out.size() - keep);
  }

  // Calls `each` with every node that a spooled node stands for, in order.
  template <class Each>
  void EachSpooled(const XmlNode& node, Each&& each) {
    if (spool_ == nullptr) {
      failed = true;
      return;
    }
    std::string record;
    for (const XmlNode::SpoolRange& range : node.Detail().ranges) {
      EachRecord(range, record, each);
      if (failed) {
        return;
      }
    }
  }

  template <class Each>
  void EachRecord(const XmlNode::SpoolRange& range, std::string& record, Each&& each) {
    std::uint64_t at = range.offset;
    const std::uint64_t end = range.offset + range.length;
    while (at < end && !failed) {
      std::uint64_t length = 0;
      if (!spool_->Read(at, sizeof length, record)) {
        failed = true;
        return;
      }
      std::memcpy(&length, record.data(), sizeof length);
      if (!spool_->Read(at + sizeof length, static_cast<std::size_t>(length), record)) {
        failed = true;
        return;
      }
      at += sizeof length + length;
      std::string_view in = record;
      const std::unique_ptr<XmlNode> thawed = Thaw(in);
      if (thawed == nullptr) {
        failed = true;
        return;
      }
      if (thawed->Type() == XmlNodeType::Spooled) {
        EachSpooled(*thawed, each);
      } else {
        each(*thawed);
      }
    }
  }

  // A text that must stand as it is (a name, a comment, a CDATA section): every character must be encodable.
  void Raw(std::u16string_view text) {
    Check(text);
    out += text;
  }

  // Whether a text can stand as it is: `failed` (and `failure`) when it cannot.
  void Check(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (!encodable_ && text[i] >= 0x20 && text[i] < 0xD800) continue;
      const char32_t c = CodePoint(text, i);
      if (!IsXmlChar(c)) {
        NoXml(c);
      } else if (encodable_ && !encodable_(c)) {
        failed = true;
      }
    }
  }

  // A large text that stands as it is goes to the sink in pieces of its own, not gathered in `out` first; a
  // surrogate pair stays whole.
  void RawToSink(std::u16string_view text) {
    Check(text);
    if (!out.empty()) Drain(true);
    while (!text.empty() && !failed) {
      std::size_t step = std::min(text.size(), kChunk);
      if (step < text.size() && text[step - 1] >= 0xD800 && text[step - 1] < 0xDC00) ++step;
      if (!sink_(text.substr(0, step))) failed = true;
      text.remove_prefix(step);
    }
  }

  void NoXml(char32_t c) {
    failed = true;
    if (failure.empty()) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
      failure = u"the element \"" + std::u16string(element_) + u"\" holds the character " + Utf8ToUtf16(code) +
                u", which no XML document can hold";
    }
  }

  // Whether XML can hold `c` at all, as itself or as a reference: no control character but TAB, LF and CR, no
  // surrogate standing alone, neither U+FFFE nor U+FFFF.
  static bool IsXmlChar(char32_t c) {
    return c == u'\t' || c == u'\n' || c == u'\r' || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
  }

  // Escaped text: characters the encoding lacks become character references.
  // A character that stands as itself in any text that every encoding holds.
  static bool Plain(char16_t c, bool attribute) {
    return c >= 0x20 && c < 0xD800 && c != u'&' && c != u'<' && c != u'>' && !(attribute && c == u'"');
  }

  void Escaped(std::u16string_view text, bool attribute) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (!encodable_ && Plain(text[i], attribute)) {
        // A run of plain characters goes at once.
        std::size_t end = i + 1;
        while (end < text.size() && Plain(text[end], attribute)) ++end;
        out.append(text.data() + i, end - i);
        i = end - 1;
        continue;
      }
      const char16_t c = text[i];
      switch (c) {
        case u'&':
          out += u"&amp;";
          continue;
        case u'<':
          out += u"&lt;";
          continue;
        case u'>':
          out += u"&gt;";
          continue;
        default:
          break;
      }
      if (attribute && (c == u'"' || c == u'\t' || c == u'\n' || c == u'\r')) {
        out += c == u'"' ? std::u16string(u"&quot;") : Reference(c);
        continue;
      }
      if (!attribute && c == u'\r') {
        out += u"&#13;";
        continue;
      }
      const std::size_t start = i;
      const char32_t point = CodePoint(text, i);
      if (!IsXmlChar(point)) {
        NoXml(point);  // a document that holds it is no XML: no reader takes it
      } else if (!encodable_ || encodable_(point)) {
        out += text.substr(start, i - start + 1);
      } else {
        out += Reference(point);
      }
    }
  }

  static std::u16string Reference(char32_t c) { return u"&#" + shNumberText(static_cast<std::uint32_t>(c)) + u";"; }

  // The code point at `i`; a surrogate pair advances `i` to its second half.
  static char32_t CodePoint(std::u16string_view text, std::size_t& i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      const char32_t point = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
      return point;
    }
    return c;
  }

  void Quoted(std::u16string_view text) {
    out += u'"';
    Escaped(text, true);
    out += u'"';
  }

  void Newline(int depth) {
    out += u'\n';
    out.append(static_cast<std::size_t>(depth) * 2, u' ');
  }

  static bool HoldsOnlyElements(const XmlNode& node) {
    return std::none_of(node.Children().begin(), node.Children().end(),
                        [](const std::unique_ptr<XmlNode>& child) { return HoldsText(*child); });
  }

  void Node(const XmlNode& node, int depth) {
    switch (node.Type()) {
      case XmlNodeType::XmlDeclaration:
        out += u"<?xml version=";
        Quoted(node.Detail().version.value_or(u"1.0"));
        if (node.Detail().encoding) {
          out += u" encoding=";
          Quoted(*node.Detail().encoding);
        }
        if (node.Detail().standalone) {
          out += u" standalone=";
          Quoted(*node.Detail().standalone);
        }
        out += u"?>";
        break;
      case XmlNodeType::DocumentType:
        out += u"<!DOCTYPE ";
        Raw(node.Name());
        if (node.Detail().publicId) {
          out += u" PUBLIC ";
          Quoted(*node.Detail().publicId);
          out += u' ';
          Quoted(node.Detail().systemId.value_or(u""));
        } else if (node.Detail().systemId) {
          out += u" SYSTEM ";
          Quoted(*node.Detail().systemId);
        }
        if (node.Detail().internalSubset && !node.Detail().internalSubset->empty()) {
          out += u" [";
          Raw(*node.Detail().internalSubset);
          out += u']';
        }
        out += u'>';
        break;
      case XmlNodeType::Element: {
        const std::u16string_view outer = std::exchange(element_, node.Name());
        out += u'<';
        Raw(node.Name());
        for (const auto& attribute : node.Attributes()) {
          out += u' ';
          Raw(attribute.Name());
          out += u'=';
          Quoted(attribute.Value());
        }
        if (node.Children().empty()) {
          if (!htmlCompatible_) {
            out += u"/>";
          } else if (IsVoidElement(node.Name())) {
            out += u" />";
          } else {
            out += u"></";
            Raw(node.Name());
            out += u'>';
          }
          element_ = outer;
          break;
        }
        out += u'>';
        const bool lines = indent_ && HoldsOnlyElements(node);
        for (const auto& child : node.Children()) {
          if (child->Type() == XmlNodeType::Spooled) {
            EachSpooled(*child, [&](const XmlNode& thawed) {
              if (lines) {
                Newline(depth + 1);
              }
              Node(thawed, depth + 1);
              Drain(false);
            });
            continue;
          }
          if (lines) {
            Newline(depth + 1);
          }
          Node(*child, depth + 1);
        }
        if (lines) {
          Newline(depth);
        }
        element_ = outer;
        out += u"</";
        Raw(node.Name());
        out += u'>';
        break;
      }
      case XmlNodeType::Text:
        Escaped(node.Value(), false);
        break;
      case XmlNodeType::CData: {
        // "]]>" cannot stand inside a section: it is split over two.
        std::u16string_view text = node.Value();
        out += u"<![CDATA[";
        for (std::size_t end = text.find(u"]]>"); end != std::u16string_view::npos; end = text.find(u"]]>")) {
          Raw(text.substr(0, end + 2));
          out += u"]]><![CDATA[";
          text.remove_prefix(end + 2);
        }
        Raw(text);
        out += u"]]>";
        break;
      }
      case XmlNodeType::Comment:
        out += u"<!--";
        Raw(node.Value());
        out += u"-->";
        break;
      case XmlNodeType::ProcessingInstruction:
        out += u"<?";
        Raw(node.Name());
        if (!node.Value().empty()) {
          out += u' ';
          Raw(node.Value());
        }
        out += u"?>";
        break;
      case XmlNodeType::Document:
        Document(node);
        break;
      case XmlNodeType::DocumentFragment:
        for (const auto& child : node.Children()) {
          Node(*child, depth);
        }
        break;
      case XmlNodeType::Spooled:
        EachSpooled(node, [&](const XmlNode& thawed) { Node(thawed, depth); });
        break;
      case XmlNodeType::Packed:
        if (const std::unique_ptr<XmlNode> unpacked = XmlDocument::Unpack(node)) {
          Node(*unpacked, depth);
        } else {
          failed = true;
        }
        break;
      case XmlNodeType::Markup:
        // Written once already: the characters are checked again where the encoding may lack some.
        if ((encodable_ || checkMarkup) && sink_ && node.Value().size() > kChunk) {
          RawToSink(node.Value());
        } else if (encodable_ || checkMarkup) {
          Raw(node.Value());
        } else if (&node == adopted) {
          std::u16string room = const_cast<XmlNode&>(node).TakeValue();
          room.insert(0, out);
          out.swap(room);
        } else {
          out += node.Value();
        }
        // The node is the taker's own (TakeSerializedNode): its text goes at once.
        if (releaseMarkup) const_cast<XmlNode&>(node).SetValue(std::u16string());
        break;
      case XmlNodeType::Attribute:
        break;
    }
  }

  // The elements of HTML that have no end tag.
  static bool IsVoidElement(std::u16string_view name) {
    static constexpr std::u16string_view kVoid[] = {u"area",  u"base", u"br",   u"col",   u"hr",    u"img",
                                                    u"input", u"link", u"meta", u"param", u"source"};
    return std::find(std::begin(kVoid), std::end(kVoid), name) != std::end(kVoid);
  }

  bool indent_;
  bool htmlCompatible_;
  std::function<bool(char32_t)> encodable_;
  const XmlDocument::Spool* spool_;
  std::function<bool(std::u16string_view)> sink_;
  std::u16string_view element_;  // the element being written
};

enum class Target { Utf8, Utf16LE, Utf16BE, Latin1, Cp1252, Ascii };

std::optional<Target> TargetOf(std::u16string_view encoding) {
  const std::u16string name = shUpperKeyword(encoding);
  if (name == u"UTF-8" || name == u"UTF8") {
    return Target::Utf8;
  }
  if (name == u"UTF-16" || name == u"UTF-16LE") {
    return Target::Utf16LE;
  }
  if (name == u"UTF-16BE") {
    return Target::Utf16BE;
  }
  if (name == u"ISO-8859-1" || name == u"LATIN1") {
    return Target::Latin1;
  }
  if (name == u"WINDOWS-1252" || name == u"CP1252") {
    return Target::Cp1252;
  }
  if (name == u"US-ASCII" || name == u"ASCII") {
    return Target::Ascii;
  }
  return std::nullopt;
}

// The characters an encoding holds, and the bytes of a piece of text in it (the byte-order mark is not written
// here).
std::function<bool(char32_t)> EncodableIn(Target target) {
  switch (target) {
    case Target::Latin1:
      return [](char32_t c) { return c <= 0xFF; };
    case Target::Ascii:
      return [](char32_t c) { return c <= 0x7F; };
    case Target::Cp1252:
      return [](char32_t c) { return c <= 0xFFFF && UnicodeToCp1252(static_cast<char16_t>(c)).has_value(); };
    default:
      // Every character: no test is asked of each one.
      return {};
  }
}

std::string BytesIn(Target target, std::u16string_view text) {
  switch (target) {
    case Target::Utf8:
      return Utf16ToUtf8(text);
    case Target::Utf16LE:
      return TextToUtf16Bytes(text, TextEncoding::Utf16LE);
    case Target::Utf16BE:
      return TextToUtf16Bytes(text, TextEncoding::Utf16BE);
    case Target::Cp1252:
      return Utf16ToCp1252(text);
    case Target::Latin1:
    case Target::Ascii: {
      std::string bytes;
      bytes.reserve(text.size());
      for (const char16_t c : text) {
        bytes.push_back(static_cast<char>(c));
      }
      return bytes;
    }
  }
  return {};
}

std::string MarkOf(Target target, bool wanted) {
  if (!wanted) {
    return {};
  }
  switch (target) {
    case Target::Utf8:
      return std::string(ByteOrderMark(TextEncoding::Utf8));
    case Target::Utf16LE:
      return std::string(ByteOrderMark(TextEncoding::Utf16LE));
    case Target::Utf16BE:
      return std::string(ByteOrderMark(TextEncoding::Utf16BE));
    default:
      return {};
  }
}

}  // namespace

std::u16string XmlDocument::Serialize(bool indent, XmlMarkupForm form) const {
  Writer writer(indent, {}, spool_.get(), {}, form);
  writer.Document(*root_);
  return std::move(writer.out);
}

std::u16string XmlDocument::SerializeNode(const XmlNode& node, XmlMarkupForm form) const {
  std::u16string out;
  AppendSerializedNode(out, node, form);
  return out;
}

namespace {

// Appends a node's text; `release` gives up the markup of its written-out parts as it goes.
void AppendNodeText(std::u16string& out, const XmlNode& node, XmlMarkupForm form, const XmlDocument::Spool* spool,
                    bool release) {
  // A node that holds large written-out parts (at any depth: a page's rows stand in its form) is written once into
  // room for all of them, not grown over them.
  std::size_t markup = 0;
  const XmlNode* roomiest = nullptr;
  std::vector<const XmlNode*> open{&node};
  while (!open.empty()) {
    const XmlNode* at = open.back();
    open.pop_back();
    for (const auto& child : at->Children()) {
      if (child->Type() == XmlNodeType::Markup) {
        markup += child->Value().size();
        if (roomiest == nullptr || child->Value().capacity() > roomiest->Value().capacity()) roomiest = child.get();
      } else if (child->Type() == XmlNodeType::Element) {
        open.push_back(child.get());
      }
    }
  }
  // Room for what the tree itself writes around its markup.
  constexpr std::size_t kRoomAround = 64 * 1024;
  Writer writer(false, {}, spool, {}, form);
  writer.releaseMarkup = release;
  if (release && roomiest != nullptr && roomiest->Value().capacity() >= out.size() + markup + kRoomAround) {
    // The markup that was given room for the whole text (XmlDocument::ForeseeWriteOut) becomes the text.
    writer.adopted = roomiest;
  } else if (markup > 0) {
    out.reserve(out.size() + markup + kRoomAround);
  }
  writer.out.swap(out);
  writer.Fragment(node);
  out.swap(writer.out);
}

}  // namespace

void XmlDocument::AppendSerializedNode(std::u16string& out, const XmlNode& node, XmlMarkupForm form) const {
  AppendNodeText(out, node, form, spool_.get(), false);
}

void XmlDocument::TakeSerializedNode(std::u16string& out, XmlNode& node, XmlMarkupForm form) {
  AppendNodeText(out, node, form, spool_.get(), true);
}

std::optional<std::string> XmlDocument::Encode(const XmlWriteOptions& options) const {
  const std::optional<Target> target = TargetOf(options.encoding);
  if (!target) {
    return std::nullopt;
  }
  std::string bytes = MarkOf(*target, options.byteOrderMark);
  Writer writer(
      options.indent, EncodableIn(*target), spool_.get(),
      [&](std::u16string_view piece) {
        bytes += BytesIn(*target, piece);
        return true;
      },
      options.form);
  writer.checkMarkup = true;
  writer.Document(*root_);
  writeFailure_ = writer.failure;
  if (writer.failed) {
    return std::nullopt;
  }
  return bytes;
}

bool XmlDocument::SaveToFile(const std::string& path, const XmlWriteOptions& options) const {
  const std::optional<Target> target = TargetOf(options.encoding);
  if (!target) {
    return false;
  }
  std::optional<AtomicFile> file = AtomicFile::Begin(path);
  if (!file || !file->Write(MarkOf(*target, options.byteOrderMark))) {
    return false;
  }
  // The text goes to the file piece by piece as it is written.
  Writer writer(
      options.indent, EncodableIn(*target), spool_.get(),
      [&](std::u16string_view piece) { return file->Write(BytesIn(*target, piece)); }, options.form);
  writer.checkMarkup = true;
  writer.Document(*root_);
  writeFailure_ = writer.failure;
  return !writer.failed && file->Commit();
}

std::size_t XmlDocument::PlaceAmongSiblings(const XmlNode& node) {
  // A finished node is usually its parent's last child: it is looked for from the end.
  const XmlNodeList& siblings = node.Parent()->children_;
  for (std::size_t at = siblings.size(); at > 0; --at) {
    if (siblings[at - 1].get() == &node) {
      return at - 1;
    }
  }
  return siblings.size();
}

namespace {

// Writes `node` onto the end of `text` through `writer`; a node holding a character that no XML holds leaves
// `text` as it was and answers false.
bool AppendFragment(Writer& writer, std::u16string& text, const XmlNode& node) {
  const std::size_t start = text.size();
  writer.out.swap(text);
  writer.Fragment(node);
  writer.out.swap(text);
  if (writer.failed) text.resize(start);
  return !writer.failed;
}

}  // namespace

XmlNode* XmlDocument::WriteOut(XmlNode& node, XmlMarkupForm form) {
  XmlNode* parent = node.Parent();
  if (parent == nullptr || node.Type() == XmlNodeType::Attribute) {
    return nullptr;
  }
  Writer writer(false, {}, spool_.get(), {}, form);
  auto& siblings = parent->children_;
  const std::size_t at = PlaceAmongSiblings(node);
  if (at == siblings.size()) {
    return nullptr;
  }
  // Markup right before it with room to spare takes the text as it is made.
  constexpr std::size_t kRoomForAPart = 8 * 1024;
  if (at > 0 && siblings[at - 1]->Type() == XmlNodeType::Markup &&
      siblings[at - 1]->text_.capacity() - siblings[at - 1]->text_.size() >= kRoomForAPart) {
    XmlNode* before = siblings[at - 1].get();
    const std::size_t start = before->text_.size();
    // A character that no XML holds: the node stays, so that whatever writes the document meets it there.
    if (!AppendFragment(writer, before->text_, node)) return nullptr;
    writtenOut_ += before->text_.size() - start;
    siblings.Erase(siblings.begin() + static_cast<std::ptrdiff_t>(at),
                   siblings.begin() + static_cast<std::ptrdiff_t>(at) + 1);
    return before;
  }
  // Else the text is made in room kept from the last part: the parts of a large document are many and alike.
  writer.out.swap(writeOutRoom_);
  writer.out.clear();
  writer.Fragment(node);
  if (writer.failed) {
    // A character that no XML holds: the node stays, so that whatever writes the document meets it there.
    writer.out.swap(writeOutRoom_);
    return nullptr;
  }
  struct GiveBack {
    std::u16string& from;
    std::u16string& to;
    ~GiveBack() {
      from.swap(to);
      if (to.capacity() > 64 * 1024) std::u16string().swap(to);  // a large part keeps no room
    }
  } giveBack{writer.out, writeOutRoom_};
  writtenOut_ += writer.out.size();
  // The markup gathers in pieces of a fixed room, each made once: a large document is neither grown by copying
  // nor held in twice the room it needs.
  constexpr std::size_t kPiece = 512 * 1024;
  if (at > 0 && siblings[at - 1]->Type() == XmlNodeType::Markup) {
    XmlNode* before = siblings[at - 1].get();
    if (before->text_.size() + writer.out.size() <= before->text_.capacity()) {
      before->text_ += writer.out;
      siblings.Erase(siblings.begin() + static_cast<std::ptrdiff_t>(at),
                     siblings.begin() + static_cast<std::ptrdiff_t>(at) + 1);
      return before;
    }
  }
  auto markup = std::make_unique<XmlNode>(XmlNodeType::Markup);
  markup->text_.reserve(std::max(kPiece, writer.out.size()));
  markup->text_ += writer.out;
  markup->parent_ = parent;
  siblings[at] = std::move(markup);
  return siblings[at].get();
}

XmlNode* XmlDocument::AppendWrittenOut(XmlNode& parent, const XmlNode& node, XmlMarkupForm form) {
  if (node.Type() == XmlNodeType::Attribute || node.Type() == XmlNodeType::Document) {
    return nullptr;
  }
  Writer writer(false, {}, spool_.get(), {}, form);
  // The parts of one parent are alike: a markup node is begun with the room that the last ones took.
  constexpr std::size_t kMostRoom = 16 * 1024;
  auto& siblings = parent.children_;
  if (!siblings.empty() && siblings.back()->Type() == XmlNodeType::Markup) {
    XmlNode* last = siblings.back().get();
    if (!AppendFragment(writer, last->text_, node)) return nullptr;
    appendedRoom_ = std::min(std::max(appendedRoom_, last->text_.size()), kMostRoom);
    return last;
  }
  writer.out.reserve(appendedRoom_);
  writer.Fragment(node);
  if (writer.failed) {
    return nullptr;
  }
  auto markup = std::make_unique<XmlNode>(XmlNodeType::Markup);
  markup->text_ = std::move(writer.out);
  markup->parent_ = &parent;
  appendedRoom_ = std::min(std::max(appendedRoom_, markup->text_.size()), kMostRoom);
  return siblings.Insert(siblings.end(), std::move(markup))->get();
}

void XmlDocument::ForeseeWriteOut(XmlNode& parent, std::size_t characters) {
  if (parent.children_.empty() || parent.children_.back()->Type() != XmlNodeType::Markup) {
    return;
  }
  std::u16string& text = parent.children_.back()->text_;
  if (text.capacity() - text.size() < characters) {
    text.reserve(text.size() + characters);
  }
}

bool XmlDocument::IsEncodingSupported(std::u16string_view encoding) {
  return TargetOf(encoding).has_value();
}

}  // namespace rp::runtime
