#pragma once
// The document model of formatted text: paragraphs of runs. A run is a piece of text with one character format, a
// line break, a picture or an input field. Lengths are in twips (1/1440 inch); font sizes in half points; colours
// 0x00BBGGRR with kAutoColour for "as the surrounding text" (text) or "none" (background).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rp::platform::richtext {

inline constexpr std::uint32_t kAutoColour = 0xFFFFFFFF;

struct CharFormat {
  std::u16string face = u"Liberation Sans";
  int halfPoints = 20;  // 10 pt
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  std::uint32_t colour = kAutoColour;
  std::uint32_t background = kAutoColour;

  friend bool operator==(const CharFormat&, const CharFormat&) = default;
};

enum class RunKind { Text, LineBreak, Picture, Field };
enum class PictureFormat { Png, Jpeg };

struct Run {
  RunKind kind = RunKind::Text;
  CharFormat format;
  std::u16string text;  // Text: the characters (a tab is '\t'); Field: the field's name
  // Picture: the encoded bytes and the size it is shown at, in twips (0: its own size at 96 dots an inch).
  PictureFormat pictureFormat = PictureFormat::Png;
  std::string pictureBytes;
  int widthTwips = 0;
  int heightTwips = 0;
};

enum class Alignment { Left, Centre, Right, Justify };

struct Paragraph {
  Alignment alignment = Alignment::Left;
  int leftIndent = 0;  // twips
  int rightIndent = 0;
  int firstIndent = 0;  // of the first line, from the left indent (may be negative)
  int spaceBefore = 0;
  int spaceAfter = 0;
  std::vector<int> tabs;  // stops in twips from the left indent, ascending
  bool pageBreakBefore = false;
  std::vector<Run> runs;
};

struct RichDocument {
  std::vector<Paragraph> paragraphs;  // never empty once built by a reader
};

// A document of plain text: one paragraph per line (CR LF, CR or LF end a line), in the default format.
RichDocument DocumentFromPlainText(std::u16string_view text);

// The readable text: paragraphs joined by CR LF, a line break as LF, a field as its name, pictures left out.
std::u16string PlainText(const RichDocument& document);

// Appends text to the last paragraph in `format`, joining the last run when the format is the same.
void AppendText(Paragraph& paragraph, std::u16string_view text, const CharFormat& format);

// The names of the document's input fields, in order of appearance (a name once).
std::vector<std::u16string> FieldNames(const RichDocument& document);

}  // namespace rp::platform::richtext
