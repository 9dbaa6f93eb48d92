/*
 * Builds a zip archive through minizip, one entry open at a time: beginning an entry ends the one
 * before, writes go to the open one, and closing ends the last and finishes the archive.
 */
#include "runtime/writers/zip_package.h"

#include <zip.h>

namespace rp::runtime {

std::optional<ZipPackage> ZipPackage::Create(const std::string& path) {
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (zip == nullptr) {
    return std::nullopt;
  }
  return ZipPackage(zip);
}

ZipPackage::~ZipPackage() {
  if (zip_ != nullptr) {
    zipClose(static_cast<zipFile>(zip_), nullptr);
  }
}

bool ZipPackage::BeginEntry(const std::string& name, bool large) {
  if (zip_ == nullptr || failed_) {
    return false;
  }
  if (open_ && zipCloseFileInZip(static_cast<zipFile>(zip_)) != ZIP_OK) {
    failed_ = true;
    return false;
  }
  zip_fileinfo info{};
  // The stamp is fixed at 1 January 1980 (months count from 0), so it does not depend on the
  // clock.
  info.tmz_date.tm_year = 1980;
  info.tmz_date.tm_mday = 1;
  open_ = zipOpenNewFileInZip64(static_cast<zipFile>(zip_), name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                Z_DEFLATED, Z_DEFAULT_COMPRESSION, large ? 1 : 0) == ZIP_OK;
  failed_ = !open_;
  return open_;
}

bool ZipPackage::Write(std::string_view bytes) {
  // minizip takes an unsigned int as length, so 2.5 GiB goes out as 1, 1 and 0.5 GiB.
  constexpr std::size_t kPiece = 1u << 30;
  for (std::size_t at = 0; open_ && !failed_ && at < bytes.size(); at += kPiece) {
    const auto size = static_cast<unsigned>(std::min(kPiece, bytes.size() - at));
    failed_ = zipWriteInFileInZip(static_cast<zipFile>(zip_), bytes.data() + at, size) != ZIP_OK;
  }
  return open_ && !failed_;
}

bool ZipPackage::Close() {
  if (zip_ == nullptr) {
    return false;
  }
  auto* zip = static_cast<zipFile>(std::exchange(zip_, nullptr));
  // An earlier failure keeps the result false, but the handle is still closed.
  bool ok = !failed_;
  if (open_) {
    ok = zipCloseFileInZip(zip) == ZIP_OK && ok;
  }
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

}  // namespace rp::runtime
