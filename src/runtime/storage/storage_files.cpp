#include "runtime/storage/storage_files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "runtime/files/atomic_file.h"
#include "runtime/files/file.h"
#include "runtime/files/pending_files.h"
#include "runtime/files/temp_file.h"
#include "runtime/files/text_encoding.h"
#include "runtime/storage/compound_file.h"
#include "runtime/storage/flat_form.h"

namespace rp::runtime {
namespace {

// The path a new file is written to: the given one, or a fresh file in the temporary directory.
std::optional<std::string> PathForNewFile(std::u16string_view path) {
  if (!path.empty()) return Utf16ToUtf8(path);
  std::string pattern = TemporaryDirectoryRoot() + "/rpeXXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return std::nullopt;
  close(fd);
  return pattern;
}

StgResult NewFileRoot(std::u16string_view path, StorageForm form, std::shared_ptr<RPStorage>& out) {
  out.reset();
  const std::optional<std::string> target = PathForNewFile(path);
  if (!target) return kStgFail;
  // The file is written by Commit beside its target; here only whether its directory takes a file is checked, so
  // that a save that fails later leaves an existing file whole.
  if (std::optional<AtomicFile> probe = AtomicFile::Begin(*target); probe) {
    probe->Abandon();
  } else {
    return kStgFail;
  }
  out = RPStorage::NewRoot(Utf8ToUtf16(*target), form);
  return kStgOk;
}

}  // namespace

StgResult KFStgCreateDocfile(std::u16string_view path, std::shared_ptr<RPStorage>& out) {
  return NewFileRoot(path, StorageForm::FlatFile, out);
}

StgResult rpCreateCompoundFile(std::u16string_view path, std::shared_ptr<RPStorage>& out) {
  return NewFileRoot(path, StorageForm::CompoundFile, out);
}

StgResult KFStgOpenStorage(std::u16string_view path, std::shared_ptr<RPStorage>& out) {
  out.reset();
  if (path.empty()) return kStgFail;
  std::optional<std::string> file = ReadWholeFile(Utf16ToUtf8(path));
  if (!file) return kStgFail;
  // The file's bytes stay for as long as a stream of the flat form's root holds its own where they lie.
  const auto bytes = std::make_shared<const std::string>(std::move(*file));
  const std::span<const std::uint8_t> image(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
  const bool compound = rpIsCompoundImage(image);
  auto root = RPStorage::NewRoot(std::u16string(path), compound ? StorageForm::CompoundFile : StorageForm::FlatFile);
  const StgResult read = compound ? rpCompoundReadStorage(*root, image) : rpFlatReadStorage(*root, image, bytes);
  if (!StgSucceeded(read)) return read;
  out = std::move(root);
  return kStgOk;
}

StgResult rpCommitScratchStorage(const RPStorage& root) {
  if (!root.IsRoot() || root.Form() != StorageForm::FlatFile || root.Name().empty()) return kStgFail;
  const std::string target = Utf16ToUtf8(root.Name());
  std::string beside = target + ".XXXXXX";
  const auto [fd, pending] = CreatePendingFile(beside);
  if (fd < 0) return kStgFail;
  const StgResult written =
      rpFlatWriteStorage(root, [fd](std::span<const std::uint8_t> bytes) { return shWriteWhole(fd, bytes); });
  const bool closed = ::close(fd) == 0;
  const bool placed = written == kStgOk && closed && ::rename(beside.c_str(), target.c_str()) == 0;
  if (!placed) ::unlink(beside.c_str());
  ReleasePendingFile(pending);
  return placed ? kStgOk : kStgFail;
}

std::shared_ptr<RPStorage> rpNewTempStorage(std::u16string_view name) {
  return RPStorage::NewRoot(name.empty() ? std::u16string(u"Temp") : std::u16string(name), StorageForm::Memory);
}

std::shared_ptr<RPStorage> rpStorageFromMemory(std::span<const std::uint8_t> image) {
  auto root = rpNewTempStorage();
  if (!StgSucceeded(rpFlatReadStorage(*root, image))) return nullptr;
  return root;
}

std::vector<std::uint8_t> rpStorageToFlatImage(const RPStorage& storage) {
  if (!storage.IsRoot() || storage.Form() != StorageForm::Memory) return {};
  return rpFlatImage(storage);
}

}  // namespace rp::runtime
