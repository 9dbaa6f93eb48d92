#pragma once
// The host's callbacks that web generation calls: they are set through the external interface and read by the
// HTML renderers. Unset callbacks are not called.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace rp {

// A host function that takes two numbers and a text.
using RPHostTextCallback = std::function<void(std::intptr_t first, std::intptr_t second, std::u16string_view text)>;

struct RPWebHostCallbacks {
  // Resolves a picture or file name into the name the page uses (stored in `resolved`); false when it stored none.
  std::function<bool(std::u16string_view name, std::u16string& resolved)> resource;
  // Receives the script of the drop-down frames of a page, after the page.
  RPHostTextCallback webText;
  // Handed to the tag writer of every page; the writers that flush text to the host call it with two zero words.
  RPHostTextCallback output;
  // The host's web generation option word: 0 keeps the graphs that graph objects built for a page, any other value
  // lets them go once their picture is written.
  std::int32_t webGenOption = 1;
};

}  // namespace rp
