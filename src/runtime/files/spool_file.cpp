/*
 * Spools bytes through an unnamed temporary file with positioned reads and writes, so the
 * descriptor's own offset plays no part and size_ alone says where the next append goes.
 */
#include "runtime/files/spool_file.h"

#include <unistd.h>

#include <utility>

namespace rp::runtime {

std::optional<SpoolFile> SpoolFile::Create() {
  std::optional<TempFile> file = TempFile::CreateAnonymous();
  if (!file) return std::nullopt;
  return SpoolFile(std::move(*file));
}

bool SpoolFile::Append(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote =
        ::pwrite(file_.Descriptor(), bytes.data() + done, bytes.size() - done, static_cast<off_t>(size_ + done));
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  // Counted only once everything is written: after a failed Append the next one starts at the old
  // end, over the partial bytes.
  size_ += bytes.size();
  return true;
}

bool SpoolFile::Read(std::uint64_t offset, std::size_t length, std::string& into) const {
  into.resize(length);
  std::size_t done = 0;
  while (done < length) {
    const ssize_t got =
        ::pread(file_.Descriptor(), into.data() + done, length - done, static_cast<off_t>(offset + done));
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace rp::runtime
