#include "engine/core/help_request.h"

#include <limits>

namespace rp {
namespace {

std::int32_t ContextNumber(std::u16string_view topic) {
  std::size_t i = 0;
  while (i < topic.size() && (topic[i] == u' ' || (topic[i] >= u'\t' && topic[i] <= u'\r'))) ++i;
  bool negative = false;
  if (i < topic.size() && (topic[i] == u'+' || topic[i] == u'-')) {
    negative = topic[i] == u'-';
    ++i;
  }
  constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
  std::int64_t value = 0;
  for (; i < topic.size() && topic[i] >= u'0' && topic[i] <= u'9'; ++i) {
    value = std::min<std::int64_t>(value * 10 + (topic[i] - u'0'), kLimit + 1);
  }
  if (negative) return static_cast<std::int32_t>(-value);
  return static_cast<std::int32_t>(std::min(value, kLimit));
}

}  // namespace

RPHelpRequest rpHelpRequest(int helpType, std::optional<std::u16string_view> topic, std::u16string_view defaultTopic) {
  const std::u16string_view text = topic.value_or(defaultTopic);
  RPHelpRequest request;
  if (helpType == 1) {
    request.kind = RPHelpRequest::Kind::Context;
    request.context = ContextNumber(text);
  } else if (helpType == 2) {
    request.kind = RPHelpRequest::Kind::Keyword;
    request.keyword = std::u16string(text);
  }
  return request;
}

}  // namespace rp
