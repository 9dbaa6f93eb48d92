// One graph of an object saved alone as a PDF.

#include <string>

#include "engine/api/export_support.h"
#include "engine/api/host_call.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recovery.h"
#include "engine/files/pdf/graph_pdf_export.h"
#include "recordpane/graph.h"

extern "C" RP_API int32_t rpGraphSaveAsPdf(RPObject object, const RPChar* graphName, const char* path) {
  using namespace rp;
  constexpr std::int32_t kNoInstance = -5;
  constexpr std::int32_t kFailed = -1;
  return Guarded(kNoInstance, [&]() -> std::int32_t {
    InstanceEntry entry(ResolveInstance(reinterpret_cast<InstanceHandle>(object)));
    RPInstance* instance = entry.Instance();
    // An instance without a presentation answers -5 like an unknown object. This comes before the
    // argument checks, so a bad object with a null path gives -5, not -1.
    if (instance == nullptr || instance->presentation == nullptr) return kNoInstance;
    if (graphName == nullptr || path == nullptr) return kFailed;
    const std::u16string name(reinterpret_cast<const char16_t*>(graphName));
    // The arguments select the overload that takes an instance and a UTF-16 name, so the export
    // does not call itself.
    return RunHostCall(
        *instance, [&] { return rpGraphSaveAsPdf(*instance, name, path); }, kFailed);
  });
}
