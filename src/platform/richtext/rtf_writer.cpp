/*
 * Turns a RichDocument into rich text that the reader in rtf_reader.cpp can take back. The font
 * and colour tables stand ahead of the text, so the Writer's constructor walks the runs to gather
 * them before Write puts out the header, the tables and then the paragraphs. The index methods
 * serve both passes: they add an entry in the first and find it again in the second.
 */
#include "platform/richtext/rtf_writer.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/files/text_encoding.h"
#include "runtime/text/text_basics.h"

namespace rp::platform::richtext {
namespace {

// Adds no blank after the number: the caller follows it with another control word or a delimiter,
// or a digit of the text would join it.
void AppendNumber(std::u16string& out, std::string_view word, long long value) {
  runtime::shAppendAscii(out, word);
  runtime::shAppendNumber(out, value);
}

// Text escaped for the format: the three special characters, tabs as words, everything past 7 bits encoded.
void AppendEscaped(std::u16string& out, std::u16string_view text) {
  constexpr char kHex[] = "0123456789abcdef";
  for (const char16_t c : text) {
    if (c == u'\\' || c == u'{' || c == u'}') {
      out += u'\\';
      out += c;
    } else if (c == u'\t') {
      runtime::shAppendAscii(out, "\\tab ");
    } else if (c < 0x20) {
      continue;  // control characters have no place in the text
    } else if (c < 0x80) {
      // The no-break space has a 1252 byte too; it is kept out here so that it reaches its own
      // symbol below.
      out += c;
    } else if (auto byte = runtime::UnicodeToCp1252(c); byte && c != u'\u00A0') {
      out += u"\\'";
      out += static_cast<char16_t>(kHex[*byte >> 4]);
      out += static_cast<char16_t>(kHex[*byte & 15]);
    } else if (c == u'\u00A0') {
      runtime::shAppendAscii(out, "\\~");
    } else {
      AppendNumber(out, "\\u", static_cast<std::int16_t>(c));
      out += u'?';
    }
  }
}

// The reader strips outer blanks, then one pair of quotes if at least two characters are left. A
// lone quote mark therefore needs no quoting.
bool NeedsQuotes(std::u16string_view name) {
  if (name.empty()) return false;
  return name.front() == u' ' || name.back() == u' ' ||
         (name.size() >= 2 && name.front() == u'"' && name.back() == u'"');
}

// Keeps a reference to the document, which must outlive it, and serves for one Write, which moves
// the text out.
class Writer {
 public:
  explicit Writer(const RichDocument& document) : document_(document) {
    for (const Paragraph& paragraph : document.paragraphs) {
      for (const Run& run : paragraph.runs) {
        FontIndex(run.format.face);
        if (run.format.colour != kAutoColour) ColourIndex(run.format.colour);
        if (run.format.background != kAutoColour) ColourIndex(run.format.background);
      }
    }
    // \deff0 names font 0, so a document without runs still needs one entry.
    if (fonts_.empty()) FontIndex(CharFormat{}.face);
  }

  std::u16string Write() {
    runtime::shAppendAscii(out_, "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl");
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
      AppendNumber(out_, "{\\f", static_cast<long long>(i));
      out_ += u' ';
      AppendEscaped(out_, fonts_[i]);
      runtime::shAppendAscii(out_, ";}");
    }
    // The lone semicolon is entry 0, without components, which the reader takes as the automatic
    // colour.
    runtime::shAppendAscii(out_, "}{\\colortbl;");
    for (const std::uint32_t colour : colours_) {
      // Red is the low byte: 0x336699 gives red 153, green 102, blue 51.
      AppendNumber(out_, "\\red", colour & 0xFF);
      AppendNumber(out_, "\\green", (colour >> 8) & 0xFF);
      AppendNumber(out_, "\\blue", (colour >> 16) & 0xFF);
      out_ += u';';
    }
    runtime::shAppendAscii(out_, "}\r\n");
    for (const Paragraph& paragraph : document_.paragraphs) WriteParagraph(paragraph);
    runtime::shAppendAscii(out_, "}");
    return std::move(out_);
  }

 private:
  int FontIndex(const std::u16string& face) {
    auto found = std::find(fonts_.begin(), fonts_.end(), face);
    if (found != fonts_.end()) return static_cast<int>(found - fonts_.begin());
    fonts_.push_back(face);
    return static_cast<int>(fonts_.size() - 1);
  }
  // Colour table entries count from 1: entry 0 is the automatic colour.
  int ColourIndex(std::uint32_t colour) {
    auto found = std::find(colours_.begin(), colours_.end(), colour);
    if (found != colours_.end()) return static_cast<int>(found - colours_.begin()) + 1;
    colours_.push_back(colour);
    return static_cast<int>(colours_.size());
  }

  void WriteParagraph(const Paragraph& paragraph) {
    // \pard clears what the paragraph before it set, so zero values can be left out below.
    runtime::shAppendAscii(out_, "\\pard");
    if (paragraph.pageBreakBefore) runtime::shAppendAscii(out_, "\\pagebb");
    switch (paragraph.alignment) {
      case Alignment::Left:
        runtime::shAppendAscii(out_, "\\ql");
        break;
      case Alignment::Centre:
        runtime::shAppendAscii(out_, "\\qc");
        break;
      case Alignment::Right:
        runtime::shAppendAscii(out_, "\\qr");
        break;
      case Alignment::Justify:
        runtime::shAppendAscii(out_, "\\qj");
        break;
    }
    if (paragraph.leftIndent != 0) AppendNumber(out_, "\\li", paragraph.leftIndent);
    if (paragraph.rightIndent != 0) AppendNumber(out_, "\\ri", paragraph.rightIndent);
    if (paragraph.firstIndent != 0) AppendNumber(out_, "\\fi", paragraph.firstIndent);
    if (paragraph.spaceBefore != 0) AppendNumber(out_, "\\sb", paragraph.spaceBefore);
    if (paragraph.spaceAfter != 0) AppendNumber(out_, "\\sa", paragraph.spaceAfter);
    for (const int tab : paragraph.tabs) AppendNumber(out_, "\\tx", tab);
    out_ += u' ';
    for (const Run& run : paragraph.runs) WriteRun(run);
    // Written after the last paragraph as well: the reader ends a paragraph here, even one without
    // runs.
    runtime::shAppendAscii(out_, "\\par\r\n");
  }

  void WriteFormat(const CharFormat& f) {
    // \plain resets the character format, so flags that are off and automatic colours need no
    // word.
    runtime::shAppendAscii(out_, "\\plain");
    AppendNumber(out_, "\\f", FontIndex(f.face));
    AppendNumber(out_, "\\fs", f.halfPoints);
    if (f.bold) runtime::shAppendAscii(out_, "\\b");
    if (f.italic) runtime::shAppendAscii(out_, "\\i");
    if (f.underline) runtime::shAppendAscii(out_, "\\ul");
    if (f.strikeOut) runtime::shAppendAscii(out_, "\\strike");
    if (f.colour != kAutoColour) AppendNumber(out_, "\\cf", ColourIndex(f.colour));
    if (f.background != kAutoColour) AppendNumber(out_, "\\highlight", ColourIndex(f.background));
    out_ += u' ';
  }

  void WriteRun(const Run& run) {
    switch (run.kind) {
      case RunKind::Text:
        // The group confines the format to this run.
        out_ += u'{';
        WriteFormat(run.format);
        AppendEscaped(out_, run.text);
        out_ += u'}';
        break;
      case RunKind::LineBreak:
        runtime::shAppendAscii(out_, "\\line ");
        break;
      case RunKind::Field:
        // The instruction must come before the result: the reader creates the field on meeting
        // \fldrslt and then ignores the result's text.
        runtime::shAppendAscii(out_, "{\\field{\\*\\fldinst RPFIELD ");
        // A name that blanks or quotes would change is quoted; a reader takes one pair of quotes away.
        if (NeedsQuotes(run.text)) {
          out_ += u'"';
          AppendEscaped(out_, run.text);
          out_ += u'"';
        } else {
          AppendEscaped(out_, run.text);
        }
        runtime::shAppendAscii(out_, "}{\\fldrslt ");
        WriteFormat(run.format);
        AppendEscaped(out_, run.text);
        runtime::shAppendAscii(out_, "}}");
        break;
      case RunKind::Picture: {
        runtime::shAppendAscii(out_,
                               run.pictureFormat == PictureFormat::Png ? "{\\pict\\pngblip" : "{\\pict\\jpegblip");
        if (run.widthTwips > 0) AppendNumber(out_, "\\picwgoal", run.widthTwips);
        if (run.heightTwips > 0) AppendNumber(out_, "\\pichgoal", run.heightTwips);
        // This line end closes the last control word; otherwise the first hex digits would be read
        // as part of it.
        runtime::shAppendAscii(out_, "\r\n");
        constexpr char kHex[] = "0123456789abcdef";
        std::size_t column = 0;
        for (const char byte : run.pictureBytes) {
          // A plain char may be negative, which would make the shift below index outside kHex.
          const auto b = static_cast<unsigned char>(byte);
          out_ += static_cast<char16_t>(kHex[b >> 4]);
          out_ += static_cast<char16_t>(kHex[b & 15]);
          // Breaks after 64 bytes, or 128 digits; the reader passes over raw line ends.
          if (++column == 64) {
            runtime::shAppendAscii(out_, "\r\n");
            column = 0;
          }
        }
        out_ += u'}';
        break;
      }
    }
  }

  const RichDocument& document_;
  std::vector<std::u16string> fonts_;
  // A colour's number is its position plus one, while a font's is its position.
  std::vector<std::uint32_t> colours_;
  std::u16string out_;
};

}  // namespace

std::u16string WriteRtf(const RichDocument& document) {
  return Writer(document).Write();
}

}  // namespace rp::platform::richtext
