#pragma once
// What a Recordpane asks its help viewer for: a context number, a keyword or the contents, by the help type of its
// definition.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rp {

struct RPHelpRequest {
  enum class Kind { Context, Keyword, Contents };
  Kind kind = Kind::Contents;
  std::int32_t context = 0;  // Context: the topic read as a whole number
  std::u16string keyword;    // Keyword: the topic (empty without one)
};

// Help type 1 reads the topic (the given one, else the default topic) as a context number: blanks, a sign and
// digits up to the first other character, 0 without digits, held to the 32-bit range; a topic of any length is
// read whole. Help type 2 asks for the topic as a keyword; any other type for the contents.
RPHelpRequest rpHelpRequest(int helpType, std::optional<std::u16string_view> topic, std::u16string_view defaultTopic);

}  // namespace rp
