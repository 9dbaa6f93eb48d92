// The spool of a document (XmlDocument::Spool): finished nodes frozen into an anonymous temporary file, and thawed
// again when they are written.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/files/spool_file.h"
#include "runtime/files/temp_file.h"
#include "runtime/xml/xml_document.h"

namespace rp::runtime {

// The spool of a document: finished nodes, each frozen into a record (its byte length, then the node), in an
// anonymous temporary file.
class XmlDocument::Spool : public SpoolFile {
 public:
  static std::shared_ptr<Spool> Create() {
    std::optional<TempFile> file = TempFile::CreateAnonymous();
    return file ? std::shared_ptr<Spool>(new Spool(std::move(*file))) : nullptr;
  }

 private:
  explicit Spool(TempFile file) : SpoolFile(std::move(file)) {}
};

// A spooled node read back: the node of the record at the front of `in`, which moves past it; null when the record
// is damaged.
std::unique_ptr<XmlNode> Thaw(std::string_view& in);

// Whether a node stands for text among its siblings: a text or CDATA section, written-out markup, or a spooled or
// packed node that holds one.
bool HoldsText(const XmlNode& node);

}  // namespace rp::runtime
