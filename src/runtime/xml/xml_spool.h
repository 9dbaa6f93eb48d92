// The spool of a document (XmlDocument::Spool): finished nodes frozen into an anonymous temporary file, and thawed
// again when they are written.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/files/temp_file.h"
#include "runtime/xml/xml_document.h"

namespace rp::runtime {

// The spool of a document: finished nodes, each frozen into a record (its byte length, then the node), in an
// anonymous temporary file.
class XmlDocument::Spool {
 public:
  static std::shared_ptr<Spool> Create() {
    std::optional<TempFile> file = TempFile::CreateAnonymous();
    return file ? std::shared_ptr<Spool>(new Spool(std::move(*file))) : nullptr;
  }

  std::uint64_t Size() const { return size_; }

  bool Append(std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t wrote =
          ::pwrite(file_.Descriptor(), bytes.data() + done, bytes.size() - done, static_cast<off_t>(size_ + done));
      if (wrote <= 0) {
        return false;
      }
      done += static_cast<std::size_t>(wrote);
    }
    size_ += bytes.size();
    return true;
  }

  bool Read(std::uint64_t offset, std::size_t length, std::string& into) const {
    into.resize(length);
    std::size_t done = 0;
    while (done < length) {
      const ssize_t got =
          ::pread(file_.Descriptor(), into.data() + done, length - done, static_cast<off_t>(offset + done));
      if (got <= 0) {
        return false;
      }
      done += static_cast<std::size_t>(got);
    }
    return true;
  }

 private:
  explicit Spool(TempFile file) : file_(std::move(file)) {}
  TempFile file_;
  std::uint64_t size_ = 0;
};

// A spooled node read back: the node of the record at the front of `in`, which moves past it; null when the record
// is damaged.
std::unique_ptr<XmlNode> Thaw(std::string_view& in);

}  // namespace rp::runtime
