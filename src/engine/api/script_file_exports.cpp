// rpGenJSFile: the client script support file.

#include "engine/api/export_support.h"
#include "engine/web/script_file_export.h"
#include "recordpane/control.h"
#include "runtime/files/text_encoding.h"

using namespace rp;

RP_API int32_t rpGenJSFile(const RPChar* fileName, const RPGenJSOptions* options) {
  return Guarded(kScriptFileFailed, [&] {
    RPScriptFileOptions words;
    if (options != nullptr) {
      words = {options->common,       options->dateTime,         options->number,      options->string,
               options->clientEvents, options->clientScriptable, options->javaScript40};
    }
    return rpWriteScriptSupportFile(runtime::Utf16ToUtf8(HostText(fileName)), words);
  });
}
