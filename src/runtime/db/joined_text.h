#pragma once
// Joining texts by appending into one string, which is what the statement writers of the database layer do.

#include <initializer_list>
#include <string>
#include <string_view>

namespace rp::runtime {

inline std::u16string Joined(std::initializer_list<std::u16string_view> parts) {
  std::size_t size = 0;
  for (std::u16string_view part : parts) {
    size += part.size();
  }
  std::u16string out;
  out.reserve(size);
  for (std::u16string_view part : parts) {
    out.append(part);
  }
  return out;
}

}  // namespace rp::runtime
