// The freezing and thawing of the nodes a document spools.
#include "runtime/xml/xml_spool.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

namespace rp::runtime {

namespace {

// Frozen nodes: the type byte; for a spooled node its range; else the name, the value, the attributes and the
// children. Numbers are 32 or 64 bits in the machine's order: the file never leaves the process.
template <class T>
void Put(std::string& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void PutText(std::string& out, const std::u16string& text) {
  Put(out, static_cast<std::uint32_t>(text.size()));
  out.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
}

bool IsSpoolable(const XmlNode& node) {
  switch (node.Type()) {
    case XmlNodeType::Element:
    case XmlNodeType::Text:
    case XmlNodeType::CData:
    case XmlNodeType::Comment:
    case XmlNodeType::ProcessingInstruction:
    case XmlNodeType::Spooled:
    case XmlNodeType::Markup:
      return std::all_of(node.Children().begin(), node.Children().end(),
                         [](const std::unique_ptr<XmlNode>& child) { return IsSpoolable(*child); });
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
  Put(out, static_cast<std::uint32_t>(node.Attributes().size()));
  for (const auto& attribute : node.Attributes()) {
    PutText(out, attribute.Name());
    PutText(out, attribute.Value());
  }
  Put(out, static_cast<std::uint32_t>(node.Children().size()));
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

bool TakeText(std::string_view& in, std::u16string& text) {
  std::uint32_t length = 0;
  if (!Take(in, length) || in.size() < std::size_t{length} * sizeof(char16_t)) {
    return false;
  }
  text.resize(length);
  std::memcpy(text.data(), in.data(), std::size_t{length} * sizeof(char16_t));
  in.remove_prefix(std::size_t{length} * sizeof(char16_t));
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
  std::uint32_t count = 0;
  if (!TakeText(in, name) || !TakeText(in, value) || !Take(in, count)) {
    return nullptr;
  }
  node->SetName(std::move(name));
  node->SetValue(std::move(value));
  for (std::uint32_t i = 0; i < count; ++i) {
    std::u16string attributeName, attributeValue;
    if (!TakeText(in, attributeName) || !TakeText(in, attributeValue)) {
      return nullptr;
    }
    node->PutAttribute(std::move(attributeName), std::move(attributeValue));
  }
  if (!Take(in, count)) {
    return nullptr;
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    std::unique_ptr<XmlNode> child = Thaw(in);
    if (child == nullptr) {
      return nullptr;
    }
    node->AppendChild(std::move(child));
  }
  return node;
}

bool XmlDocument::SpoolChildren(XmlNode& parent, std::size_t first) {
  XmlNodeList& children = parent.children_;
  if (first >= children.size()) {
    return true;
  }
  for (std::size_t i = first; i < children.size(); ++i) {
    if (!IsSpoolable(*children[i])) {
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
    holdsText = holdsText || child.Type() == XmlNodeType::Text || child.Type() == XmlNodeType::CData ||
                child.Type() == XmlNodeType::Markup ||
                (child.Type() == XmlNodeType::Spooled && child.Detail().holdsText);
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
