#include "runtime/text/message_text.h"

#include <string>

#include "runtime/text/string_table.h"
#include "runtime/text/text_basics.h"

namespace rp::runtime {
namespace {

constexpr int kNoMessage = 1;
constexpr std::u16string_view kMissingMessage = u"Message %d not in resource file.";

// A "%d" argument: its low 16 bits as a signed number.
std::int64_t Short(std::int32_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

}  // namespace

std::u16string FormatMessage(std::u16string_view format, std::initializer_list<MessageArgument> arguments) {
  std::u16string out;
  out.reserve(format.size());
  const MessageArgument* next = arguments.begin();
  const auto append_argument = [&](std::u16string_view placeholder, bool short_number) {
    if (next == arguments.end()) {
      out.append(placeholder);
      return;
    }
    if (const auto* number = std::get_if<std::int32_t>(next)) {
      shAppendNumber(out, short_number ? Short(*number) : *number);
    } else {
      out.append(std::get<std::u16string_view>(*next));
    }
    ++next;
  };
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char16_t c = format[i];
    if (c != u'%' || i + 1 >= format.size()) {
      out.push_back(c);
      continue;
    }
    const char16_t d = format[i + 1];
    if (d == u'd' || d == u's') {
      append_argument(format.substr(i, 2), d == u'd');
      ++i;
    } else if (d == u'l' && i + 2 < format.size() && format[i + 2] == u'd') {
      append_argument(format.substr(i, 3), false);
      i += 2;
    } else if (d == u'l' && i + 2 < format.size()) {
      out.append(format.substr(i, 3));  // "%l" and any character but "d": the three stand as written
      i += 2;
    } else {
      out.append(format.substr(i, 2));  // "%" and any other character: both stand as written
      ++i;
    }
  }
  return out;
}

std::optional<std::u16string> MessageText(int id, std::initializer_list<MessageArgument> arguments) {
  if (id == kNoMessage) {
    return std::nullopt;
  }
  if (const auto text = StringTableText(id)) {
    return FormatMessage(*text, arguments);
  }
  return FormatMessage(kMissingMessage, {MessageArgument{static_cast<std::int32_t>(Short(id))}});
}

}  // namespace rp::runtime
