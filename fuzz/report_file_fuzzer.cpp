// Report files: the input is a report file. A compound document (by its signature) is written to a private
// temporary file and opened as a file; anything else is read as a flat memory image. The Recordpane it holds is
// loaded with its rows and row states and with each child object its name table names, and the rows are also
// loaded into the fixed definition; a Recordpane that loads is saved again into a memory image, which must load.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/files/report/data_block.h"
#include "engine/files/report/report_files.h"
#include "engine/files/report/tqr_file.h"
#include "fuzz_fixture.h"
#include "runtime/storage/storage_files.h"

namespace {

using rp::RPInstance;
using rp::RPTQRFile;
using rp::runtime::RPStorage;

void LoadChildren(RPInstance& instance) {
  if (instance.reportFile == nullptr) return;
  int loaded = 0;
  for (const auto& [name, child] : instance.reportFile->nameTable) {
    if (++loaded > 4) break;
    rp::rpLoadRP(instance, name);
  }
}

// The instance saved with its rows and row states into a memory image, and that image loaded again.
void SaveAndLoadAgain(RPInstance& instance) {
  std::shared_ptr<RPStorage> image = rp::runtime::rpNewTempStorage();
  if (RPTQRFile::SaveToStorage(*image, instance, true) < 0) return;  // a definition that cannot be written
  const std::vector<std::uint8_t> bytes = rp::runtime::rpStorageToFlatImage(*image);
  std::shared_ptr<RPStorage> again = rp::runtime::rpStorageFromMemory(bytes);
  std::unique_ptr<RPTQRFile> file;
  if (again == nullptr || !rp::runtime::StgSucceeded(rp::rpChooseTQRFileByInfo(*again, file))) {
    std::fprintf(stderr, "a saved memory image does not open again\n");
    std::abort();
  }
  std::unique_ptr<RPInstance> reloaded = file->LoadObject(again, nullptr);
  if (reloaded == nullptr || file->LoadData(*again, *reloaded, true) != rp::kReportOk) {
    std::fprintf(stderr, "a saved memory image does not load again\n");
    std::abort();
  }
}

void FromMemory(const std::uint8_t* data, std::size_t size) {
  std::shared_ptr<RPStorage> root = rp::runtime::rpStorageFromMemory({data, size});
  if (root == nullptr) return;
  std::unique_ptr<RPTQRFile> file;
  if (rp::runtime::StgSucceeded(rp::rpChooseTQRFileByInfo(*root, file))) {
    if (std::unique_ptr<RPInstance> loaded = file->LoadObject(root, nullptr)) {
      const bool rowsLoaded = file->LoadData(*root, *loaded, true) == rp::kReportOk;
      LoadChildren(*loaded);
      rp::rpDescribeInstance(loaded.get(), u"recordpane.syntax");
      if (rowsLoaded) SaveAndLoadAgain(*loaded);
    }
  }
  std::unique_ptr<RPTQRFile> rows;
  if (rp::runtime::StgSucceeded(rp::rpChooseTQRFileByData(*root, u"data", rows))) {
    std::unique_ptr<RPInstance> orders = rp::fuzz::NewOrders();
    (void)rows->LoadData(*root, *orders, size % 2 == 0);  // a refused file is an answer too
  }
}

void FromFile(const std::uint8_t* data, std::size_t size) {
  const std::u16string& path = rp::fuzz::PrivateFile({reinterpret_cast<const char*>(data), size});
  rp::rpGetTqrDataVersion(path);
  if (std::unique_ptr<RPInstance> loaded = rp::rpLoadFile(path, nullptr)) {
    (void)rp::rpLoadDataFromFile(*loaded, path);
    LoadChildren(*loaded);
  }
  std::unique_ptr<RPInstance> orders = rp::fuzz::NewOrders();
  (void)rp::rpLoadDataFromFile(*orders, path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::uint8_t kCompoundSignature[4] = {0xD0, 0xCF, 0x11, 0xE0};
  if (size >= 4 && std::equal(data, data + 4, kCompoundSignature)) {
    FromFile(data, size);
  } else {
    FromMemory(data, size);
  }
  return 0;
}
