#pragma once
// Compound files (structured storage): a small file system of named streams in one file, written by libgsf.

#include <optional>
#include <string>
#include <string_view>

namespace rp::runtime {

// The bytes of a compound file whose root holds one stream `name` with the content `stream`; nothing when the
// file cannot be built.
std::optional<std::string> BuildCompoundFile(std::string_view name, std::string_view stream);

}  // namespace rp::runtime
