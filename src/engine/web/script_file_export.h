#pragma once
// The client script support file: the common class library and the date, number and string functions of the
// client runtime, written once into a script file that pages reference instead of carrying them.

#include <cstdint>
#include <string_view>

namespace rp {

// Which groups of sections the file holds, and three conditions of the expansion. A word counts as on only when it
// is exactly 1.
struct RPScriptFileOptions {
  std::int32_t common = 0;
  std::int32_t dateTime = 0;
  std::int32_t number = 0;
  std::int32_t string = 0;
  std::int32_t clientEvents = 0;
  std::int32_t clientScriptable = 0;
  std::int32_t javaScript40 = 0;
};

inline constexpr std::int32_t kScriptFileFailed = static_cast<std::int32_t>(0x80004005u);     // E_FAIL
inline constexpr std::int32_t kScriptFileNotOpened = static_cast<std::int32_t>(0x80000000u);  // cannot be created

// Writes the file at `path` (UTF-8), beside its target and renamed over it: 0; kScriptFileFailed for an empty path
// or when writing fails (an earlier file stays whole); kScriptFileNotOpened when the file cannot be created.
std::int32_t rpWriteScriptSupportFile(std::string_view path, const RPScriptFileOptions& options);

}  // namespace rp
