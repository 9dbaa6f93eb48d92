/*
 * Finds the refused word by trial. The style text is cut into spans, and the definition is
 * generated again with one span left out at a time until an attempt succeeds. Spans are positions
 * in the original text, so every attempt differs from it by exactly one item, and a text with many
 * items can cost as many engine calls.
 */
#include "style_fault.h"

#include <cstddef>
#include <vector>

#include "engine_text.h"
#include "recordpane/generation.h"
#include "text_convert.h"

namespace recordpane_cli {

namespace {

struct Span {
  std::size_t from, to;
};

// The spans of the items inside the clauses' parentheses: blank-separated, quotes and nested parentheses kept.
std::vector<Span> Items(const std::u16string& style) {
  std::vector<Span> items;
  int depth = 0;
  char16_t quote = 0;
  std::size_t start = std::u16string::npos;
  const auto close = [&](std::size_t at) {
    // Drops empty items: in "a( b)" the item opened after the parenthesis meets a blank at its own
    // start.
    if (start != std::u16string::npos && at > start) items.push_back({start, at});
    start = std::u16string::npos;
  };
  for (std::size_t at = 0; at < style.size(); ++at) {
    const char16_t c = style[at];
    const bool blank = c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
    if (quote != 0) {
      // A tilde escapes the next character, so an escaped quote does not end the string.
      if (c == u'~') {
        ++at;
      } else if (c == quote) {
        quote = 0;
      }
      continue;
    }
    if (c == u'\'' || c == u'"') {
      quote = c;
    } else if (c == u'(') {
      if (++depth == 1) {
        start = at + 1;
        continue;
      }
    } else if (c == u')') {
      if (--depth == 0) close(at);
      continue;
    }
    // Deeper text never ends an item, so "f(a(b c) d)" gives "a(b c)" and "d".
    if (depth != 1) continue;
    if (blank) {
      close(at);
    } else if (start == std::u16string::npos) {
      start = at;
    }
  }
  return items;
}

// Whether the style text generates a definition without a message.
bool Generates(RPDbTransaction transaction, const std::u16string& sql, const std::u16string& style) {
  RPChar message[RP_SYNTAX_ERROR_CAPACITY] = {0};
  const EngineText made(rpSyntaxFromSQL(nullptr, nullptr, transaction, Units(sql), nullptr, Units(style), message));
  return made.text != nullptr && message[0] == 0;
}

}  // namespace

std::string RefusedStyleItem(RPDbTransaction transaction, const std::u16string& sql, const std::u16string& style) {
  for (const Span& item : Items(style)) {
    // The blanks around the item stay, so its neighbours do not run together.
    const std::u16string without = style.substr(0, item.from) + style.substr(item.to);
    if (Generates(transaction, sql, without)) {
      return "the item \"" + Utf16ToUtf8(style.substr(item.from, item.to - item.from)) +
             "\" of the style text is not valid";
    }
  }
  // With two items refused independently, each attempt still contains one of them and ends here.
  return {};
}

}  // namespace recordpane_cli
