// The file exports: why the last save of a file failed, saves kept aside until the host puts them in place, and the
// removal of the files and programs of saves in progress.

#include <algorithm>
#include <cstring>
#include <string>

#include "recordpane/recordpane.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/pending_files.h"

extern "C" {

RP_API int rpGetLastFileError(char* text, int capacity) {
  try {
    const auto failure = rp::runtime::LastFileFailure();
    const std::string said = failure ? std::string(std::strerror(failure->code)) + ": " + failure->target : "";
    if (text != nullptr && capacity > 0) {
      const std::size_t copied = std::min(said.size(), static_cast<std::size_t>(capacity) - 1);
      std::memcpy(text, said.data(), copied);
      text[copied] = '\0';
    }
    return static_cast<int>(said.size());
  } catch (...) {
    if (text != nullptr && capacity > 0) text[0] = '\0';
    return 0;
  }
}

RP_API void rpDeferSavesOf(const char* path) {
  try {
    rp::runtime::DeferSaves(path != nullptr ? path : "");
  } catch (...) {
    rp::runtime::DeferSaves("");
  }
}

RP_API int rpPlaceDeferredSaves(int place) {
  try {
    return rp::runtime::PlaceDeferredSaves(place != 0) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

RP_API void rpRemovePendingFiles(void) {
  rp::runtime::RemovePendingFiles();
}

}  // extern "C"
