#include "runtime/db/secret_filter.h"
#include "runtime/text/text_basics.h"

#include <array>

namespace rp::runtime {
namespace {

bool KeyAt(std::u16string_view text, std::size_t at, std::u16string_view key) {
  if (at + key.size() > text.size() || (at > 0 && text[at - 1] != u';' && text[at - 1] != u' ')) {
    return false;
  }
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (shUpperKeywordChar(text[at + i]) != key[i]) {
      return false;
    }
  }
  return true;
}

constexpr std::array<std::u16string_view, 2> kKeys = {u"PWD=", u"PASSWORD="};

// The end of a key's value that starts at `at`: a braced value runs to its "}", any other to the next ";".
std::size_t ValueEnd(std::u16string_view text, std::size_t at) {
  if (at < text.size() && text[at] == u'{') {
    std::size_t close = text.find(u'}', at);
    return close == std::u16string_view::npos ? text.size() : close + 1;
  }
  std::size_t semicolon = text.find(u';', at);
  return semicolon == std::u16string_view::npos ? text.size() : semicolon;
}

// Whether the character ends the host part of an address written in a text.
bool EndsAuthority(char16_t c) {
  return c == u'/' || c == u'?' || c == u'#' || c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'"' ||
         c == u'\'' || c == u'<' || c == u'>';
}

// The password of every "scheme://user:password@host" becomes "***"; the user stays, to tell the address.
std::u16string RemoveAddressPasswords(std::u16string_view text) {
  std::u16string out(text);
  for (std::size_t mark = out.find(u"://"); mark != std::u16string::npos; mark = out.find(u"://", mark + 3)) {
    const std::size_t start = mark + 3;
    std::size_t end = start;
    while (end < out.size() && !EndsAuthority(out[end])) {
      ++end;
    }
    const std::size_t last = out.substr(start, end - start).rfind(u'@');
    if (last == std::u16string::npos) {
      continue;
    }
    const std::size_t colon = out.substr(start, last).find(u':');
    if (colon != std::u16string::npos) {
      out.replace(start + colon + 1, last - colon - 1, u"***");
    }
  }
  return out;
}

}  // namespace

std::u16string ConnectionSecret(std::u16string_view target) {
  for (std::size_t at = 0; at < target.size(); ++at) {
    for (std::u16string_view key : kKeys) {
      if (KeyAt(target, at, key)) {
        std::size_t begin = at + key.size();
        std::u16string value(target.substr(begin, ValueEnd(target, begin) - begin));
        if (value.size() >= 2 && value.front() == u'{' && value.back() == u'}') {
          value = value.substr(1, value.size() - 2);
        }
        return value;
      }
    }
  }
  return {};
}

std::u16string RemoveSecrets(std::u16string_view whole, std::u16string_view secret) {
  const std::u16string addressesShown = RemoveAddressPasswords(whole);
  const std::u16string_view text = addressesShown;
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (!secret.empty() && text.substr(at, secret.size()) == secret) {
      out += u"***";
      at += secret.size();
      continue;
    }
    bool replaced = false;
    for (std::u16string_view key : kKeys) {
      if (KeyAt(text, at, key)) {
        out += text.substr(at, key.size());
        out += u"***";
        at = ValueEnd(text, at + key.size());
        replaced = true;
        break;
      }
    }
    if (!replaced) {
      out.push_back(text[at++]);
    }
  }
  return out;
}

}  // namespace rp::runtime
