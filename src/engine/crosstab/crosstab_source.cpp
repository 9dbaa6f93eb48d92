#include "engine/crosstab/crosstab_source.h"

#include <filesystem>

#include "engine/core/instance.h"
#include "runtime/files/text_encoding.h"

void std::default_delete<rp::RPCrosstabSourceData>::operator()(rp::RPCrosstabSourceData* data) const noexcept {
  delete data;
}

namespace rp {

RPCrosstabSourceData::~RPCrosstabSourceData() {
  if (!storagePath.empty()) {
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(runtime::Utf16ToUtf8(storagePath)), ignored);
  }
}

RPCrosstabSourceData& rpCrosstabSourceData(RPInstance& instance) {
  if (instance.crosstabSourceData == nullptr) instance.crosstabSourceData = std::make_unique<RPCrosstabSourceData>();
  return *instance.crosstabSourceData;
}

}  // namespace rp
