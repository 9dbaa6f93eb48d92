/*
 * Builds the page in one pass, appending to a single UTF-16 string: WriteHtml walks paragraphs and
 * runs and leaves styles, text and picture bytes to the helpers. Each helper only appends, so the
 * order of calls is the order of the markup. Whatever goes inside an attribute or an element is
 * escaped, filtered or encoded on the way in.
 */
#include "platform/richtext/html_writer.h"

#include <cstdio>
#include <string>

#include "runtime/text/text_basics.h"

namespace rp::platform::richtext {
namespace {

void AppendEscaped(std::u16string& out, std::u16string_view text) {
  for (const char16_t c : text) {
    switch (c) {
      case u'&':
        runtime::shAppendAscii(out, "&amp;");
        break;
      case u'<':
        runtime::shAppendAscii(out, "&lt;");
        break;
      case u'>':
        runtime::shAppendAscii(out, "&gt;");
        break;
      case u'"':
        runtime::shAppendAscii(out, "&quot;");
        break;
      default:
        // Control characters other than the tab are dropped, CR and LF among them; line ends reach
        // the page only as line break runs or paragraphs.
        if (c < 0x20 && c != u'\t') break;
        out += c;
    }
  }
}

std::string CssColour(std::uint32_t colour) {
  char text[8];
  // The lowest byte is red, so 0x000080FF becomes "#ff8000". The buffer holds exactly the seven
  // characters and the terminating null.
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  return text;
}

void AppendStyle(std::u16string& out, const CharFormat& f) {
  // pre-wrap keeps tabs and repeated spaces, which HTML would otherwise fold into one space.
  runtime::shAppendAscii(out, "white-space:pre-wrap;font-family:'");
  for (const char16_t c : f.face) {
    // The name stands in single quotes inside a double-quoted attribute, so characters that could
    // end either of them, or the declaration, are left out.
    if (c != u'\'' && c != u'"' && c != u'<' && c != u'>' && c != u'&' && c != u';' && c >= 0x20) out += c;
  }
  runtime::shAppendAscii(out, "';font-size:");
  // CSS gets whole points plus an optional half: 21 half points give "10.5pt".
  runtime::shAppendNumber(out, f.halfPoints / 2);
  if (f.halfPoints % 2 != 0) runtime::shAppendAscii(out, ".5");
  runtime::shAppendAscii(out, "pt");
  if (f.bold) runtime::shAppendAscii(out, ";font-weight:bold");
  if (f.italic) runtime::shAppendAscii(out, ";font-style:italic");
  // Both lines go into one declaration, because a second text-decoration would replace the first.
  if (f.underline || f.strikeOut) {
    runtime::shAppendAscii(out, ";text-decoration:");
    if (f.underline) runtime::shAppendAscii(out, "underline");
    if (f.underline && f.strikeOut) runtime::shAppendAscii(out, " ");
    if (f.strikeOut) runtime::shAppendAscii(out, "line-through");
  }
  if (f.colour != kAutoColour) runtime::shAppendAscii(out, ";color:" + CssColour(f.colour));
  if (f.background != kAutoColour) runtime::shAppendAscii(out, ";background-color:" + CssColour(f.background));
}

void AppendBase64(std::u16string& out, const std::string& bytes) {
  constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::size_t i = 0;
  // Three bytes become four digits of six bits each. Testing i + 2 rather than size() - 2 keeps
  // the unsigned size from wrapping on short input.
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) out += static_cast<char16_t>(kDigits[(v >> shift) & 63]);
  }
  // One or two bytes left over are padded to four digits: "M" gives "TQ==", "Ma" gives "TWE=".
  // Empty input adds nothing.
  if (i < bytes.size()) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += static_cast<char16_t>(kDigits[(v >> 18) & 63]);
    out += static_cast<char16_t>(kDigits[(v >> 12) & 63]);
    out += i + 1 < bytes.size() ? static_cast<char16_t>(kDigits[(v >> 6) & 63]) : u'=';
    out += u'=';
  }
}

}  // namespace

std::u16string WriteHtml(const RichDocument& document) {
  std::u16string out;
  // The page declares UTF-8 while the string is UTF-16, so it has to be encoded as UTF-8 when it
  // is turned into bytes.
  runtime::shAppendAscii(out, "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title></title></head>\n<body>\n");
  for (const Paragraph& paragraph : document.paragraphs) {
    // The paragraph carries no style of its own: a page cut down to a fragment gives each paragraph its margins.
    runtime::shAppendAscii(out, "<p");
    switch (paragraph.alignment) {
      case Alignment::Centre:
        runtime::shAppendAscii(out, " align=\"center\"");
        break;
      case Alignment::Right:
        runtime::shAppendAscii(out, " align=\"right\"");
        break;
      case Alignment::Justify:
        runtime::shAppendAscii(out, " align=\"justify\"");
        break;
      case Alignment::Left:
        break;
    }
    runtime::shAppendAscii(out, ">");
    // A paragraph without content would collapse to no height; the break keeps its line visible.
    if (paragraph.runs.empty()) runtime::shAppendAscii(out, "<br>");
    for (const Run& run : paragraph.runs) {
      switch (run.kind) {
        case RunKind::LineBreak:
          runtime::shAppendAscii(out, "<br>");
          break;
        case RunKind::Picture:
          runtime::shAppendAscii(out, run.pictureFormat == PictureFormat::Png
                                          ? "<img alt=\"\" src=\"data:image/png;base64,"
                                          : "<img alt=\"\" src=\"data:image/jpeg;base64,");
          AppendBase64(out, run.pictureBytes);
          runtime::shAppendAscii(out, "\">");
          break;
        case RunKind::Text:
        case RunKind::Field:
          runtime::shAppendAscii(out, "<span style=\"");
          AppendStyle(out, run.format);
          runtime::shAppendAscii(out, "\">");
          AppendEscaped(out, run.text);
          runtime::shAppendAscii(out, "</span>");
          break;
      }
    }
    runtime::shAppendAscii(out, "</p>\n");
  }
  runtime::shAppendAscii(out, "</body></html>\n");
  return out;
}

}  // namespace rp::platform::richtext
