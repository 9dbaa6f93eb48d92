/*
 * Takes texts through the whole rich-text path: ReadRtf and ReadStoredText turn RTF or plain text
 * into a RichDocument of paragraphs and runs, and the writers turn that model back into RTF, HTML
 * or plain text. LayOut breaks the same model into placed lines for a width and resolution, and
 * Draw paints such a finished layout rather than the document. Glyph sizes depend on the installed
 * fonts, so the layout tests compare layouts with one another or with loose bounds instead of
 * exact sizes. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/draw/device_context.h"
#include "platform/richtext/html_writer.h"
#include "platform/richtext/rich_layout.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"

namespace rp::platform::richtext {
namespace {

// Widens byte by byte without decoding, so it is for ASCII only: a two-byte UTF-8 character would
// become two wrong code units. Other characters are written as RTF escapes or u"" literals.
std::u16string U(std::string_view ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

// StoredPlainText is held to the table, while the functions that count and write without building
// a document are held to the text of the document that ReadStoredText builds.
TEST(RtfReader, ReadsTheTextOfEachConstruct) {
  struct Case {
    std::string rtf;
    std::u16string text;
  };
  const Case cases[] = {
      {R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 Hello \b world\b0\par})", u"Hello world"},
      {R"({\rtf1 caf\'e9 \u8364? na\uc2\u-3913xx ive\par})", u"caf\u00e9 \u20ac na\uf0b7 ive"},
      {R"({\rtf1 a\tab b\line c\par second\par})", u"a\tb\nc\r\nsecond"},
      {R"({\rtf1 {\*\generator skip me}{\info{\title t}}kept\par})", u"kept"},
      {R"({\rtf1 x\{y\}z\\\par})", u"x{y}z\\"},
      {R"({\rtf1 Dear {\field{\*\fldinst RPFIELD name}{\fldrslt stale}},\par})", u"Dear name,"},
      {R"({\rtf1 see {\field{\*\fldinst HYPERLINK "x"}{\fldrslt here}}\par})", u"see here"},
      {R"({\rtf1 \trowd\cellx100\cellx200 a\cell b\cell\row after\par})", u"a\tb\t\r\nafter"},
      // Damaged input: unbalanced braces, a cut escape, an endless group.
      {R"({\rtf1 one}} two {\b three)", u"one two three"},
      {"{\\rtf1 cut\\'4", u"cut"},
      {"plain {\\b text}", u"plain {\\b text}"},
      // Empty paragraphs, pictures and page breaks: an empty last paragraph adds no line end, a picture does.
      {R"({\rtf1 a\par\par b\par\par})", u"a\r\n\r\nb\r\n"},
      {R"({\rtf1 a\par{\pict\pngblip 8950}})", u"a\r\n"},
      {R"({\rtf1 a\par{\pict\pngblip\bin2 xy}\par{\pict\pngblip}})", u"a\r\n"},
      {R"({\rtf1 a\page b\page\page\line c})", u"a\r\nb\r\n\nc"},
      {R"({\rtf1 \par})", u""},
  };
  for (const Case& c : cases) {
    const std::u16string text = U(c.rtf);
    EXPECT_EQ(StoredPlainText(text), c.text) << c.rtf;
    // Read for its plain text alone, a text gives what its document gives, counted and written alike.
    const std::u16string ofDocument = PlainText(ReadStoredText(text));
    EXPECT_EQ(DocumentPlainTextLength(text), ofDocument.size()) << c.rtf;
    // Two spare characters behind the text show that the writer neither runs past the size it is
    // given nor adds a terminator.
    std::u16string written(ofDocument.size() + 2, u'#');
    EXPECT_EQ(WriteDocumentPlainText(text, written.data(), ofDocument.size()), ofDocument.size()) << c.rtf;
    EXPECT_EQ(written, ofDocument + u"##") << c.rtf;
  }
  // Plain text: a paragraph a line, each line end as CR LF; a buffer too small takes what fits.
  const std::u16string lines = u"one\rtwo\nthree\r\n\nfour";
  // CR, LF and CR LF each end one line, so the LF after CR LF makes an empty paragraph.
  EXPECT_EQ(PlainText(ReadStoredText(lines)), u"one\r\ntwo\r\nthree\r\n\r\nfour");
  std::u16string cut(6, u'#');
  // The answer is the full length even when the buffer is short: 3 + 2 + 3 + 2 + 5 + 2 + 2 + 4 =
  // 23. A caller can tell a cut text by an answer larger than its buffer.
  EXPECT_EQ(WriteDocumentPlainText(lines, cut.data(), 5), 23u);
  EXPECT_EQ(cut, u"one\r\n#");
}

TEST(RtfReader, KeepsFormattingTablesAndFields) {
  const RichDocument document = ReadRtf(
      U(R"({\rtf1\ansi\deff1{\fonttbl{\f0\froman Times;}{\f1\fswiss Liberation Sans;}}{\colortbl;\red255\green0\blue0;)"
        R"(\red0\green0\blue255;}\pard\qc\li720\sb120 plain \b\i\ul\strike\fs36\cf1\highlight2 rich\par)"
        R"(\pard\f0 {\field{\*\fldinst RPFIELD amount}{\fldrslt x}}\par})"));
  ASSERT_EQ(document.paragraphs.size(), 2u);
  const Paragraph& first = document.paragraphs[0];
  EXPECT_EQ(first.alignment, Alignment::Centre);
  EXPECT_EQ(first.leftIndent, 720);
  EXPECT_EQ(first.spaceBefore, 120);
  ASSERT_EQ(first.runs.size(), 2u);
  // No \f stands before this run; the face comes from \deff1, which names the second font of the
  // table.
  EXPECT_EQ(first.runs[0].format.face, u"Liberation Sans");
  const CharFormat& rich = first.runs[1].format;
  EXPECT_TRUE(rich.bold && rich.italic && rich.underline && rich.strikeOut);
  // \fs counts half-points, so 36 is 18 points.
  EXPECT_EQ(rich.halfPoints, 36);
  // Colours hold red in the low byte, so \red255 is 0x0000FF and \blue255 is 0xFF0000. The lone
  // semicolon that opens the table is entry 0, which makes red entry 1 and blue entry 2.
  EXPECT_EQ(rich.colour, 0x0000FFu);
  EXPECT_EQ(rich.background, 0xFF0000u);
  const Paragraph& second = document.paragraphs[1];
  // \pard puts the paragraph's settings back to their defaults, so the centring does not carry
  // over.
  EXPECT_EQ(second.alignment, Alignment::Left);
  ASSERT_EQ(second.runs.size(), 1u);
  EXPECT_EQ(second.runs[0].kind, RunKind::Field);
  EXPECT_EQ(second.runs[0].text, u"amount");
  EXPECT_EQ(second.runs[0].format.face, u"Times");
  EXPECT_EQ(FieldNames(document), std::vector<std::u16string>{u"amount"});
}

TEST(RtfReader, BoundsDeepGroupsAndHugeNumbers) {
  std::u16string deep = u"{\\rtf1 top";
  // The groups are never closed. Each level adds one x, so the short result below shows that the
  // reader stops keeping text at a fixed depth instead of following all 100000 levels.
  for (int i = 0; i < 100000; ++i) deep += u"{x";
  const RichDocument document = ReadRtf(deep);
  EXPECT_EQ(PlainText(document).substr(0, 3), u"top");
  EXPECT_LT(PlainText(document).size(), 200u);  // text below the depth bound is not kept
  // The sizes given exceed what a 32-bit integer holds, the first even a 64-bit one, so they have
  // to be clamped while being read, not wrapped around.
  const RichDocument big = ReadRtf(U(R"({\rtf1\fs99999999999999999999 a\li-99999999999 b\u99999999999 c\par})"));
  ASSERT_EQ(big.paragraphs.size(), 1u);
  EXPECT_LE(big.paragraphs[0].runs[0].format.halfPoints, 3276);
  EXPECT_GE(big.paragraphs[0].leftIndent, -31680);
}

// A view of the top of a long text reads only the paragraphs it asks for, rich or plain; a bound beyond the text
// reads it all.
TEST(RtfReader, ReadsNoMoreParagraphsThanAsked) {
  struct Case {
    std::string text;
    std::size_t paragraphs;
    std::u16string read;
  };
  // The bound counts paragraphs, not lines: with 1, the text after \line is still read. A
  // paragraph cut off by the bound leaves no line end behind.
  const Case cases[] = {
      {R"({\rtf1 one\par two\par three\par})", 2, u"one\r\ntwo"},
      {R"({\rtf1 one\par two\par three\par})", 9, u"one\r\ntwo\r\nthree"},
      {R"({\rtf1 one {\b two\line still}\par three})", 1, u"one two\nstill"},
      {"one\r\ntwo\rthree\nfour", 3, u"one\r\ntwo\r\nthree"},
      {"one\r\ntwo", 1, u"one"},
      {"one\r\ntwo", 5, u"one\r\ntwo"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlainText(ReadStoredText(U(c.text), c.paragraphs)), c.read) << c.text << " " << c.paragraphs;
  }
}

TEST(RtfWriter, RoundTripsTheModel) {
  RichDocument document;
  document.paragraphs.resize(3);
  Paragraph& p = document.paragraphs[0];
  p.alignment = Alignment::Right;
  p.firstIndent = -360;
  p.tabs = {1440, 2880};
  CharFormat bold;
  bold.bold = true;
  bold.colour = 0x336699;
  bold.face = u"Liberation Serif";
  // Braces and the backslash are RTF syntax, and the last three letters lie outside ASCII, so the
  // writer must escape them all; the tab needs to survive as well.
  AppendText(p, u"Tom & {Jerry}\\ \u00e9\u20ac\u4e2d\t", bold);
  // Inside a TEST body a bare Run would find the member function of testing::Test, hence the
  // qualified name.
  richtext::Run lineBreak;
  lineBreak.kind = RunKind::LineBreak;
  p.runs.push_back(lineBreak);
  richtext::Run field;
  field.kind = RunKind::Field;
  field.text = u"cust_name";
  p.runs.push_back(field);
  richtext::Run picture;
  picture.kind = RunKind::Picture;
  picture.pictureFormat = PictureFormat::Jpeg;
  // The length is given because the bytes contain a zero, at which a plain C string would end
  // after two.
  picture.pictureBytes = std::string("\xff\xd8\x00\x01", 4);
  picture.widthTwips = 500;
  p.runs.push_back(picture);
  document.paragraphs[1].pageBreakBefore = true;  // the empty last paragraph survives

  const std::u16string rtf = WriteRtf(document);
  for (const char16_t c : rtf) ASSERT_LT(c, 0x80);  // 7-bit throughout
  const RichDocument back = ReadRtf(rtf);
  ASSERT_EQ(back.paragraphs.size(), 3u);
  EXPECT_EQ(PlainText(back), PlainText(document));
  const Paragraph& q = back.paragraphs[0];
  EXPECT_EQ(q.alignment, Alignment::Right);
  EXPECT_EQ(q.firstIndent, -360);
  EXPECT_EQ(q.tabs, p.tabs);
  // Text, line break, field and picture: the escapes inside the text must not split it into
  // several runs.
  ASSERT_EQ(q.runs.size(), 4u);
  EXPECT_EQ(q.runs[0].format, bold);
  EXPECT_EQ(q.runs[2].kind, RunKind::Field);
  EXPECT_EQ(q.runs[3].pictureBytes, picture.pictureBytes);
  EXPECT_EQ(q.runs[3].widthTwips, 500);
  EXPECT_TRUE(back.paragraphs[1].pageBreakBefore);
}

TEST(HtmlWriter, EscapesEveryTextAndStylesRuns) {
  RichDocument document = DocumentFromPlainText(u"<a href=\"x\">&</a>");
  CharFormat red;
  red.colour = 0x0000FF;
  red.italic = true;
  // Goes into the paragraph that already holds the plain text, so the page has an unstyled and a
  // styled run side by side.
  AppendText(document.paragraphs[0], u" red", red);
  const std::u16string html = WriteHtml(document);
  EXPECT_NE(html.find(u"&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;"), std::u16string::npos);
  // The model's 0x0000FF is red, and HTML wants red first, so the bytes are swapped to #ff0000.
  EXPECT_NE(html.find(u"font-style:italic;color:#ff0000\"> red</span>"), std::u16string::npos);
  EXPECT_NE(html.find(u"<body>"), std::u16string::npos);
  EXPECT_EQ(html.find(u"<a "), std::u16string::npos);
}

TEST(RichLayout, WrapsMeasuresAndDrawsWithOneLayout) {
  const RichDocument document =
      ReadRtf(U(R"({\rtf1 {\fs24 one two three four five six seven eight nine ten}\par{\fs48\cf1 big}\par})"));
  LayoutOptions narrow;
  narrow.width = 80;
  LayoutOptions wide;
  wide.width = 2000;
  const DocumentLayout tall = LayOut(document, narrow);
  const DocumentLayout flat = LayOut(document, wide);
  EXPECT_GT(tall.lines.size(), flat.lines.size());
  EXPECT_EQ(flat.lines.size(), 2u);
  EXPECT_GT(flat.lines[1].height, flat.lines[0].height);  // 24 pt against 12 pt
  for (const LaidLine& line : tall.lines) {
    // Half a pixel of slack covers fractional widths. The bound can hold because no word here is
    // wider than 80 by itself.
    for (const PlacedPiece& piece : line.pieces) EXPECT_LE(piece.x + piece.width, 80.5) << "a word overflows";
  }
  // At twice the resolution the same text is as high in twips.
  LayoutOptions sharp = wide;
  sharp.dpiX = sharp.dpiY = 192;
  // The width doubles along with the resolution, so the lines break in the same places. The
  // tolerance of 40 twips below is under three pixels at 96 dpi.
  sharp.width = 4000;
  EXPECT_NEAR(HeightInTwips(LayOut(document, sharp)), HeightInTwips(flat), 40);

  auto dc = DeviceContext::CreateRaster(200, 100);
  dc->FillSolidRect(Rect{0, 0, 200, 100}, 0xFFFFFF);
  Draw(*dc, flat, Point{0, 0});
  int inked = 0;
  for (const std::uint32_t pixel : dc->Pixels()) inked += pixel != 0xFFFFFF;
  EXPECT_GT(inked, 50);
}

// Laid out up to a height, the layout ends with the first line that reaches it, paragraph or wrapped line.
TEST(RichLayout, EndsWithTheFirstLineThatReachesTheHeightAsked) {
  std::string rtf = R"({\rtf1 )";
  for (int i = 0; i < 200; ++i) rtf += R"(a paragraph of several words\par )";
  rtf += "}";
  const RichDocument many = ReadRtf(U(rtf));
  std::string one = R"({\rtf1 )";
  for (int i = 0; i < 200; ++i) one += "words that wrap ";
  one += "}";
  const RichDocument wrapped = ReadRtf(U(one));
  // The two documents reach the height by different routes, one through many paragraphs and one
  // through the wrapped lines of a single paragraph.
  for (const RichDocument* document : {&many, &wrapped}) {
    LayoutOptions options;
    options.width = 120;
    const DocumentLayout whole = LayOut(*document, options);
    options.maxHeight = 50;
    const DocumentLayout top = LayOut(*document, options);
    // The whole layout must be much longer than the cut one, or the height limit would not have
    // been tried.
    ASSERT_GT(whole.lines.size(), 20u);
    ASSERT_FALSE(top.lines.empty());
    EXPECT_LT(top.lines.size(), 10u);
    EXPECT_GE(top.lines.back().top + top.lines.back().height, 50);
    EXPECT_LT(top.lines.back().top, 50);
    // The lines it has are those of the whole layout.
    for (std::size_t i = 0; i < top.lines.size(); ++i) EXPECT_EQ(top.lines[i].top, whole.lines[i].top);
  }
}

TEST(RichLayout, FieldsShowTheirValuesAndAlignmentShiftsLines) {
  RichDocument document = ReadRtf(U(R"({\rtf1\qr {\field{\*\fldinst RPFIELD city}{\fldrslt c}}\par})"));
  LayoutOptions options;
  options.width = 400;
  // The answer for other names would show up in the piece's text if the layout passed on anything
  // but the field's name.
  options.fieldText = [](const std::u16string& name) { return name == u"city" ? u"Zürich" : u"?"; };
  const DocumentLayout layout = LayOut(document, options);
  ASSERT_EQ(layout.lines.size(), 1u);
  ASSERT_EQ(layout.lines[0].pieces.size(), 1u);
  const PlacedPiece& piece = layout.lines[0].pieces[0];
  EXPECT_EQ(piece.text, u"Zürich");
  // \qr moves the line so that its right edge meets the layout width of 400; the one pixel allows
  // for rounding.
  EXPECT_NEAR(piece.x + piece.width, 400, 1);
}

}  // namespace
}  // namespace rp::platform::richtext
