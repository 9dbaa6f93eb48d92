// The freezing and thawing of the nodes a document spools or packs.
#include "runtime/xml/xml_spool.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

namespace rp::runtime {

namespace {

// Frozen nodes: the type byte; for a spooled node its range; else the name, the value, the attributes and the
// children. A count or a length is written in seven-bit groups, low group first, the high bit marking that another
// follows; a text's length carries in its lowest bit whether every unit of it is below 256, in which case each unit
// takes one byte, else two in the machine's order. Ranges are 64 bits in the machine's order: neither the file nor
// a packed node ever leaves the process.
template <class T>
void Put(std::string& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void PutCount(std::string& out, std::uint64_t count) {
  while (count >= 0x80) {
    out.push_back(static_cast<char>((count & 0x7F) | 0x80));
    count >>= 7;
  }
  out.push_back(static_cast<char>(count));
}

void PutText(std::string& out, const std::u16string& text) {
  const bool narrow = std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x100; });
  PutCount(out, (std::uint64_t{text.size()} << 1) | (narrow ? 1 : 0));
  if (narrow) {
    const std::size_t at = out.size();
    out.resize(at + text.size());
    std::transform(text.begin(), text.end(), out.begin() + static_cast<std::ptrdiff_t>(at),
                   [](char16_t unit) { return static_cast<char>(unit); });
  } else {
    out.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
  }
}

// Whether a node and all it holds can be frozen; a packed node holds its nodes whole, in its own bytes, so that
// none of them may stand in the document's spool (`spooledToo` false).
bool IsFreezable(const XmlNode& node, bool spooledToo) {
  switch (node.Type()) {
    case XmlNodeType::Spooled:
      if (!spooledToo) return false;
      [[fallthrough]];
    case XmlNodeType::Element:
    case XmlNodeType::Text:
    case XmlNodeType::CData:
    case XmlNodeType::Comment:
    case XmlNodeType::ProcessingInstruction:
    case XmlNodeType::Markup:
    case XmlNodeType::Packed:
      return std::all_of(node.Children().begin(), node.Children().end(),
                         [&](const std::unique_ptr<XmlNode>& child) { return IsFreezable(*child, spooledToo); });
    default:
      return false;
  }
}

void Freeze(const XmlNode& node, std::string& out) {
  out.push_back(static_cast<char>(node.Type()));
  if (node.Type() == XmlNodeType::Spooled) {
    Put(out, static_cast<std::uint64_t>(node.Detail().ranges.size()));
    for (const XmlNode::SpoolRange& range : node.Detail().ranges) {
      Put(out, range.offset);
      Put(out, range.length);
    }
    out.push_back(node.Detail().holdsText ? 1 : 0);
    return;
  }
  PutText(out, node.Name());
  PutText(out, node.Value());
  PutCount(out, node.Attributes().size());
  for (const auto& attribute : node.Attributes()) {
    PutText(out, attribute.Name());
    PutText(out, attribute.Value());
  }
  PutCount(out, node.Children().size());
  for (const auto& child : node.Children()) {
    Freeze(*child, out);
  }
}

template <class T>
bool Take(std::string_view& in, T& value) {
  if (in.size() < sizeof value) {
    return false;
  }
  std::memcpy(&value, in.data(), sizeof value);
  in.remove_prefix(sizeof value);
  return true;
}

bool TakeCount(std::string_view& in, std::uint64_t& count) {
  count = 0;
  for (int shift = 0; shift < 64 && !in.empty(); shift += 7) {
    const auto byte = static_cast<unsigned char>(in.front());
    in.remove_prefix(1);
    count |= std::uint64_t{byte & 0x7Fu} << shift;
    if ((byte & 0x80) == 0) {
      return true;
    }
  }
  return false;
}

bool TakeText(std::string_view& in, std::u16string& text) {
  std::uint64_t mark = 0;
  if (!TakeCount(in, mark)) {
    return false;
  }
  const bool narrow = (mark & 1) != 0;
  const std::uint64_t length = mark >> 1;
  if (length > in.size() / (narrow ? 1 : sizeof(char16_t))) {
    return false;
  }
  const auto units = static_cast<std::size_t>(length);
  text.resize(units);
  if (narrow) {
    std::transform(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(units), text.begin(),
                   [](char byte) { return static_cast<char16_t>(static_cast<unsigned char>(byte)); });
    in.remove_prefix(units);
  } else {
    std::memcpy(text.data(), in.data(), units * sizeof(char16_t));
    in.remove_prefix(units * sizeof(char16_t));
  }
  return true;
}

}  // namespace

std::unique_ptr<XmlNode> Thaw(std::string_view& in) {
  if (in.empty()) {
    return nullptr;
  }
  const auto type = static_cast<XmlNodeType>(static_cast<unsigned char>(in.front()));
  in.remove_prefix(1);
  auto node = std::make_unique<XmlNode>(type);
  if (type == XmlNodeType::Spooled) {
    char holdsText = 0;
    std::uint64_t count = 0;
    if (!Take(in, count) || count > in.size() / (2 * sizeof(std::uint64_t))) {
      return nullptr;
    }
    node->MutableDetail().ranges.resize(static_cast<std::size_t>(count));
    for (XmlNode::SpoolRange& range : node->MutableDetail().ranges) {
      if (!Take(in, range.offset) || !Take(in, range.length)) {
        return nullptr;
      }
    }
    if (!Take(in, holdsText)) {
      return nullptr;
    }
    node->MutableDetail().holdsText = holdsText != 0;
    return node;
  }
  std::u16string name, value;
  std::uint64_t count = 0;
  if (!TakeText(in, name) || !TakeText(in, value) || !TakeCount(in, count) || count > in.size()) {
    return nullptr;
  }
  node->SetName(std::move(name));
  node->SetValue(std::move(value));
  node->ReserveAttributes(static_cast<std::size_t>(count));
  for (std::uint64_t i = 0; i < count; ++i) {
    std::u16string attributeName, attributeValue;
    if (!TakeText(in, attributeName) || !TakeText(in, attributeValue)) {
      return nullptr;
    }
    node->PutAttribute(std::move(attributeName), std::move(attributeValue));
  }
  if (!TakeCount(in, count) || count > in.size()) {
    return nullptr;
  }
  node->ReserveChildren(static_cast<std::size_t>(count));
  for (std::uint64_t i = 0; i < count; ++i) {
    std::unique_ptr<XmlNode> child = Thaw(in);
    if (child == nullptr) {
      return nullptr;
    }
    node->AppendChild(std::move(child));
  }
  return node;
}

bool HoldsText(const XmlNode& node) {
  switch (node.Type()) {
    case XmlNodeType::Text:
    case XmlNodeType::CData:
    case XmlNodeType::Markup:
      return true;
    case XmlNodeType::Spooled:
      return node.Detail().holdsText;
    case XmlNodeType::Packed: {
      const std::u16string& units = node.Value();
      if (units.empty()) {
        return false;
      }
      // The first byte of the frozen node is its type.
      unsigned char type = 0;
      std::memcpy(&type, units.data(), 1);
      return type == static_cast<unsigned char>(XmlNodeType::Text) ||
             type == static_cast<unsigned char>(XmlNodeType::CData) ||
             type == static_cast<unsigned char>(XmlNodeType::Markup);
    }
    default:
      return false;
  }
}

XmlNode* XmlDocument::Pack(XmlNode& node) {
  XmlNode* parent = node.Parent();
  if (parent == nullptr || !IsFreezable(node, false)) {
    return nullptr;
  }
  XmlNodeList& siblings = parent->children_;
  const std::size_t at = PlaceAmongSiblings(node);
  if (at == siblings.size()) {
    return nullptr;
  }
  // The frozen bytes are made in room kept from the last node (the parts of a large page are many and alike), then
  // held in the packed node's text, two bytes a unit, the last unit padded.
  packRoom_.clear();
  Freeze(node, packRoom_);
  if (packRoom_.size() % 2 != 0) {
    packRoom_.push_back('\0');
  }
  auto packed = std::make_unique<XmlNode>(XmlNodeType::Packed);
  packed->text_.resize(packRoom_.size() / 2);
  std::memcpy(packed->text_.data(), packRoom_.data(), packRoom_.size());
  if (packRoom_.capacity() > 64 * 1024) {
    std::string().swap(packRoom_);  // a large node keeps no room
  }
  packed->parent_ = parent;
  siblings[at] = std::move(packed);
  return siblings[at].get();
}

std::unique_ptr<XmlNode> XmlDocument::Unpack(const XmlNode& packed) {
  if (packed.Type() != XmlNodeType::Packed) {
    return nullptr;
  }
  std::string_view in(reinterpret_cast<const char*>(packed.text_.data()), packed.text_.size() * sizeof(char16_t));
  return Thaw(in);
}

bool XmlDocument::SpoolChildren(XmlNode& parent, std::size_t first) {
  XmlNodeList& children = parent.children_;
  if (first >= children.size()) {
    return true;
  }
  for (std::size_t i = first; i < children.size(); ++i) {
    if (!IsFreezable(*children[i], true)) {
      return false;
    }
  }
  if (spool_ == nullptr) {
    spool_ = Spool::Create();
    if (spool_ == nullptr) {
      return false;
    }
  }
  const std::uint64_t start = spool_->Size();
  std::string bytes;
  std::string record;
  bool holdsText = false;
  for (std::size_t i = first; i < children.size(); ++i) {
    const XmlNode& child = *children[i];
    record.clear();
    Freeze(child, record);
    Put(bytes, static_cast<std::uint64_t>(record.size()));
    bytes += record;
    holdsText = holdsText || HoldsText(child);
  }
  if (!spool_->Append(bytes)) {
    return false;
  }
  children.Erase(children.begin() + static_cast<std::ptrdiff_t>(first), children.end());
  XmlNode* before = first > 0 ? children[first - 1].get() : nullptr;
  if (before == nullptr || before->Type() != XmlNodeType::Spooled) {
    before = parent.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Spooled));
  }
  std::vector<XmlNode::SpoolRange>& ranges = before->MutableDetail().ranges;
  if (!ranges.empty() && ranges.back().offset + ranges.back().length == start) {
    ranges.back().length += bytes.size();
  } else {
    ranges.push_back({start, bytes.size()});
  }
  before->MutableDetail().holdsText = before->Detail().holdsText || holdsText;
  return true;
}

}  // namespace rp::runtime
