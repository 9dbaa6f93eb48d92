// OLE streams: the input is the first OLE object's stream in "olestg". A stream is taken only when its count fits
// what it holds, and then exactly that many bytes become the object's document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/files/report/ole_streams.h"
#include "engine/files/report/tqr_file.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/ole_gob.h"
#include "runtime/storage/storage_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::unique_ptr<rp::RPInstance> instance = [] {
    std::u16string error;
    return rp::rpCompile(
        u"release 11.5;\nrecordpane(units=1)\nheader(height=40)\ntable(column=(type=long name=id dbname=\"id\"))\n"
        u"ole(name=o band=header x=\"1\" y=\"1\" width=\"30\" height=\"30\")\n",
        &error);
  }();
  if (instance == nullptr) std::abort();
  rp::RPOlePart& part = instance->presentation->LookupRecord(u"o")->KindPart<rp::RPOlePart>();
  part.storedData = {0xAB};
  auto olestg = rp::runtime::rpNewTempStorage();
  std::shared_ptr<rp::runtime::RPStream> stream;
  olestg->CreateStream(u"ole_1", stream);
  stream->Write(data, static_cast<std::uint32_t>(size), nullptr);
  rp::rpLoadOleObjects(*olestg, *instance, rp::kTopLevelObject);
  std::uint32_t count = 0;
  if (size >= 4) std::memcpy(&count, data, 4);
  const bool taken = size >= 4 && count <= size - 4;
  if (taken ? part.storedData.size() != count || !std::equal(part.storedData.begin(), part.storedData.end(), data + 4)
            : part.storedData != std::vector<std::uint8_t>{0xAB}) {
    std::abort();
  }
  return 0;
}
