// dBASE files imported into the fixed definition: the input is the file, written to a private temporary file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "fuzz_fixture.h"
#include "recordpane/import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string& file = rp::fuzz::PrivateFile({reinterpret_cast<const char*>(data), size});
  std::unique_ptr<rp::RPInstance> instance = rp::fuzz::NewOrders();
  RPImportRequest request{reinterpret_cast<const RPChar*>(file.c_str()), RP_IMPORT_FILE | RP_IMPORT_DBF, 1, 0, 1, 0, 1};
  rp::RPRecordpane::ImportFile(*instance, &request);
  return 0;
}
