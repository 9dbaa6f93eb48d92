// A database value as a test shows it: its kind and its contents, so that two values compare by their text and a
// failure says what came.
#pragma once

#include <fmt/format.h>

#include <string>
#include <type_traits>
#include <variant>

#include "runtime/db/db_value.h"
#include "runtime/files/text_encoding.h"

namespace rp::runtime::testing {

inline std::string Shown(const DbValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return "null";
        } else if constexpr (std::is_same_v<T, std::u16string>) {
          return fmt::format("text({}) {}", v.size(), Utf16ToUtf8(v));
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          return fmt::format("int {}", v);
        } else if constexpr (std::is_same_v<T, double>) {
          return fmt::format("double {}", v);
        } else if constexpr (std::is_same_v<T, Decimal>) {
          return fmt::format("decimal {} scale {}", Utf16ToUtf8(shDecToText(v)), v.Scale());
        } else if constexpr (std::is_same_v<T, DateTime>) {
          return fmt::format("datetime {}-{}-{} {}:{}:{}.{}", v.year, v.month, v.day, v.hour, v.minute, v.second,
                             v.microseconds);
        } else {
          return fmt::format("bytes({})", v.size());
        }
      },
      value);
}

}  // namespace rp::runtime::testing
