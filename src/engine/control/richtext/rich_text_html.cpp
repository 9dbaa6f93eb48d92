/*
 * Cuts a saved HTML page down to one <div> in a single forward pass that matches lower-case tags
 * literally and copies the rest character by character.
 */
#include "engine/control/richtext/rich_text_html.h"

namespace rp {

void rpAppendRichTextFragment(std::u16string& out, std::u16string_view savedHtml) {
  const std::size_t body = savedHtml.find(u"<body");
  if (body == std::u16string_view::npos) {
    out += u"<div></div>";
    return;
  }
  std::size_t at = body + 5;
  const std::size_t bodyEnd = savedHtml.find(u'>', at);
  if (bodyEnd == std::u16string_view::npos) {
    out += u"<div></div>";
    return;
  }
  out += u"<div ";
  out.append(savedHtml.substr(at, bodyEnd + 1 - at));
  at = bodyEnd + 1;
  while (at < savedHtml.size()) {
    const std::u16string_view rest = savedHtml.substr(at);
    if (rest.starts_with(u"</body>")) break;
    // The third character tells a paragraph from longer tag names: "<p>" and "<p class=x>" match,
    // while "<pre>" is copied unchanged.
    if (rest.starts_with(u"<p") && rest.size() > 2 && (rest[2] == u'>' || rest[2] == u' ')) {
      const std::size_t close = rest.find(u'>');
      if (close == std::u16string_view::npos) break;
      out.append(rest.substr(0, close));
      out += u" style=\"margin:0pt\">";
      at += close + 1;
      continue;
    }
    out += rest.front();
    ++at;
  }
  out += u"</div>";
}

}  // namespace rp
