#pragma once
// The host's callbacks that web generation calls: they are set through the external interface and read by the
// HTML renderers. Unset callbacks are not called.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace rp {

struct RPWebHostCallbacks {
  // Resolves a picture or file name into the name the page uses (stored in `resolved`); false when it stored none.
  std::function<bool(std::u16string_view name, std::u16string& resolved)> resource;
  // Receives the script of the drop-down frames of a page, after the page.
  std::function<void(std::intptr_t first, std::intptr_t second, std::u16string_view text)> webText;
};

}  // namespace rp
