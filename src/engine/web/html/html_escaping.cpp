#include "engine/web/html/html_escaping.h"

#include <cstdint>
#include <optional>

namespace rp {

namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

void AppendHexByte(std::u16string& out, unsigned byte) {
  out += u'%';
  out += kHexDigits[(byte >> 4) & 0xF];
  out += kHexDigits[byte & 0xF];
}

bool IsUrlReserved(char16_t c) {
  constexpr std::u16string_view kReserved = u" \"#%&+/:;<=>?@[\\]^`{|}~";
  return c < 0x20 || c == 0x7F || kReserved.find(c) != std::u16string_view::npos;
}

// The entity of a character, as a replacement; none where the character has no entity.
std::optional<std::u16string_view> EntityOf(char16_t c) {
  const std::u16string_view entity = rpMarkupEntity(c);
  if (entity.empty()) return std::nullopt;
  return entity;
}

// Appends `text` with every character for which `replacementOf` (given the character's index) answers a text
// replaced by that text, an empty one dropping it. The runs of characters that stand as they are go in in one
// piece.
template <class ReplacementOf>
void AppendReplacing(std::u16string& out, std::u16string_view text, ReplacementOf replacementOf) {
  const std::size_t n = text.size();
  std::size_t run = 0;  // the first character not yet written
  for (std::size_t i = 0; i < n; ++i) {
    const std::optional<std::u16string_view> replacement = replacementOf(i);
    if (!replacement) continue;
    out.append(text.data() + run, i - run);
    out.append(*replacement);
    run = i + 1;
  }
  out.append(text.data() + run, n - run);
}

}  // namespace

std::u16string_view rpMarkupEntity(char16_t c) {
  switch (c) {
    case u'"':
      return u"&quot;";
    case u'&':
      return u"&amp;";
    case u'<':
      return u"&lt;";
    case u'>':
      return u"&gt;";
    default:
      return {};
  }
}

// Every character the markup escapers replace is at most '>'.
void rpAppendHtmlEscaped(std::u16string& out, std::u16string_view text, bool keepLineBreaks, bool keepSpaces) {
  // The characters that may be replaced or dropped, as bits of a word: most texts hold none of them, and a blank
  // is one only where blanks are kept.
  constexpr auto bit = [](char16_t c) { return std::uint64_t{1} << c; };
  std::uint64_t special = bit(u'\r') | bit(u'"') | bit(u'&') | bit(u'<') | bit(u'>');
  if (!keepLineBreaks) special |= bit(u'\n');
  if (keepSpaces) special |= bit(u' ');
  const std::size_t n = text.size();
  // The common case first: one pass without branches tells a text with nothing to replace, which goes in whole.
  std::uint64_t any = 0;
  for (const char16_t c : text) any |= c < 64 ? (special >> c) & 1 : 0;
  if (any == 0) {
    out.append(text);
    return;
  }
  AppendReplacing(out, text, [&](std::size_t i) -> std::optional<std::u16string_view> {
    const char16_t c = text[i];
    if (c >= 64 || ((special >> c) & 1) == 0) return std::nullopt;
    switch (c) {
      case u'\n':
        if (keepLineBreaks) return std::nullopt;
        return u"<BR>";
      case u'\r':
        if ((i + 1 < n && text[i + 1] == u'\n') || (i > 0 && text[i - 1] == u'\n')) return u"";  // dropped
        if (keepLineBreaks) return std::nullopt;
        return u"<BR>";
      case u' ':
        if (!(keepSpaces && i > 0 && text[i - 1] == u' ' && i + 1 < n && text[i + 1] == u' ')) return std::nullopt;
        return u"&nbsp;";
      default:
        return EntityOf(c);
    }
  });
}

void rpAppendAttributeEscaped(std::u16string& out, std::u16string_view text) {
  AppendReplacing(out, text, [&](std::size_t i) -> std::optional<std::u16string_view> {
    switch (text[i]) {
      case u'\'':
        return u"&#39;";
      case u'\n':
        return u"&#10;";
      case u'\r':
        return u"&#13;";
      case u'\t':
        return u"&#9;";
      default:
        return EntityOf(text[i]);
    }
  });
}

void rpAppendUrlEscaped(std::u16string& out, std::u16string_view text) {
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = text[i];
    if (c < 0x80) {
      if (IsUrlReserved(c)) {
        AppendHexByte(out, c);
      } else {
        out += c;
      }
      continue;
    }
    std::uint32_t code = c;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((c - 0xD800u) << 10) + (text[i + 1] - 0xDC00u);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      code = 0xFFFD;  // a lone surrogate has no UTF-8 form
    }
    if (code < 0x800) {
      AppendHexByte(out, 0xC0 | (code >> 6));
    } else if (code < 0x10000) {
      AppendHexByte(out, 0xE0 | (code >> 12));
      AppendHexByte(out, 0x80 | ((code >> 6) & 0x3F));
    } else {
      AppendHexByte(out, 0xF0 | (code >> 18));
      AppendHexByte(out, 0x80 | ((code >> 12) & 0x3F));
      AppendHexByte(out, 0x80 | ((code >> 6) & 0x3F));
    }
    AppendHexByte(out, 0x80 | (code & 0x3F));
  }
}

void rpAppendScriptEscaped(std::u16string& out, std::u16string_view text) {
  for (const char16_t c : text) {
    switch (c) {
      case u'\n':
        out += u"\\n";
        break;
      case u'\r':
        out += u"\\r";
        break;
      case u'"':
        out += u"\\\"";
        break;
      case u'\\':
        out += u"\\\\";
        break;
      case u'<':
        out += u"\\u003C";
        break;
      case u'>':
        out += u"\\u003E";
        break;
      case u'\'':
        out += u"\\u0027";
        break;
      case u'\u2028':
        out += u"\\u2028";
        break;
      case u'\u2029':
        out += u"\\u2029";
        break;
      default:
        out += c;
    }
  }
}

void rpAppendCssEscaped(std::u16string& out, std::u16string_view text) {
  constexpr std::u16string_view kSpecial = u";{}<>\\'";
  for (const char16_t c : text) {
    if (c < 0x20 || c == 0x7F || kSpecial.find(c) != std::u16string_view::npos) {
      out += u'\\';
      if (c >= 0x10) out += kHexDigits[c >> 4];
      out += kHexDigits[c & 0xF];
      out += u' ';
    } else {
      out += c;
    }
  }
}

}  // namespace rp
