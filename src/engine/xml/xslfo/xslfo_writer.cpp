/*
 * Builds the text of an XSL-FO document in three buffers, one each for the region before, the
 * region after and the body, and the writer's state decides which of them a call appends to. Sizes
 * are thousandths of an inch, which holds because the constructor sets the instance to 1000 dots
 * per inch until the destructor restores the old values. WriteLayout comes first and leaves a page
 * sequence open. The closed static contents follow through AppendStaticContent, then the body,
 * since XSL-FO wants static content ahead of the flow. Finish or FinishInto writes the last
 * closing tags. Text passes through Escape, which also records the first character that XML cannot
 * hold.
 */
#include "engine/xml/xslfo/xslfo_writer.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/expr/xslfo_page_marks.h"
#include "engine/files/xml/xml_utilities.h"
#include "engine/paint/objects/object_text_rules.h"
#include "engine/paint/stored_colour.h"
#include "engine/web/html/html_escaping.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

// At 1000 dots per inch one device unit is a thousandth of an inch, the unit that Inches formats.
constexpr std::int16_t kOutputResolution = 1000;
constexpr std::u16string_view kFoNamespace = u"http://www.w3.org/1999/XSL/Format";
constexpr std::u16string_view kSvgNamespace = u"http://www.w3.org/2000/svg";
constexpr std::u16string_view kLineEnd = u"\r\n";
// What every flow and static content starts with: a flow without a block is refused.
constexpr std::u16string_view kEmptyBlock = u"<fo:block/>\r\n";
// A box clips what does not fit in it, as the printed page clips an object's text.
constexpr std::u16string_view kClip = u" overflow=\"hidden\"";
// Shared by OpenBody and RestartSequenceText, so that a restarted sequence opens its flow as the
// first one does.
constexpr std::u16string_view kBodyFlow = u"<fo:flow flow-name=\"xsl-region-body\">\r\n";

// The number a font text ("10pt Helvetica") begins with.
std::int32_t LeadingNumber(std::u16string_view text) {
  // Reading stops at the first character that is no digit: "10pt" gives 10, "8.5pt" gives 8, and
  // an empty text gives 0.
  std::int32_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') break;
    value = value * 10 + (c - u'0');
    // The value is at most 100000 before a further digit is added, so it cannot overflow on a long
    // run of digits.
    if (value > 100000) break;
  }
  return value;
}

// A text without a space comes back whole, because the minimum turns "not found" into the text's
// length. "10pt Helvetica" gives "10pt", unit included.
std::u16string_view BeforeFirstSpace(std::u16string_view text) {
  return text.substr(0, std::min(text.find(u' '), text.size()));
}

// ` name="length"`.
void AppendLength(std::u16string& out, std::u16string_view name, std::int32_t thousandths) {
  out += u' ';
  out += name;
  out += u"=\"";
  out += RPXSLFO::Inches(thousandths);
  out += u'"';
}

// The character range of XML 1.0. Surrogates and U+FFFF lie outside it, and Escape relies on the
// latter to reject half a surrogate pair.
bool IsXmlCharacter(char32_t c) {
  return c == u'\t' || c == u'\n' || c == u'\r' || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

}  // namespace

RPXSLFO::RPXSLFO(RPInstance& instance, bool gridStyle) : instance_(instance), gridStyle_(gridStyle) {
  RPResolution& r = instance_.resolution;
  // The order is screen Y, screen X, printer Y, printer X; the destructor reads the values back by
  // the same indices.
  savedResolution_ = {r.screenDpiY, r.screenDpiX, r.printerDpiY, r.printerDpiX};
  r.screenDpiY = r.screenDpiX = r.printerDpiY = r.printerDpiX = kOutputResolution;
  if (instance_.presentation) instance_.presentation->InvalidateAllAttributes();
}

// Writes to the instance again, so the instance has to outlive the writer. Attributes are
// invalidated after the resolution is back, not before, so that none is evaluated at the writer's
// resolution in between.
RPXSLFO::~RPXSLFO() {
  RPResolution& r = instance_.resolution;
  r.screenDpiY = savedResolution_[0];
  r.screenDpiX = savedResolution_[1];
  r.printerDpiY = savedResolution_[2];
  r.printerDpiX = savedResolution_[3];
  if (instance_.presentation) instance_.presentation->InvalidateAllAttributes();
}

// Every state other than After and Before means the body. The answer is a reference to the buffer
// of this moment: a caller that changes the state afterwards still appends to the old one.
std::u16string& RPXSLFO::Current() {
  switch (state_) {
    case RPXSLFOWriterState::After:
      return after_;
    case RPXSLFOWriterState::Before:
      return before_;
    default:
      return body_;
  }
}

// Padding to four digits leaves one digit ahead of the point for small values: 5 becomes "0005"
// and then "0.005in", 8500 becomes "8.500in".
std::u16string RPXSLFO::Inches(std::int32_t thousandths) {
  std::string digits = fmt::format("{:04}", thousandths);
  digits.insert(digits.size() - 3, 1, '.');
  return runtime::shWiden(digits + "in");
}

// Red is in the lowest byte, so 0x0000FF gives "#ff0000". A value with a bit set in its top byte
// is no plain RGB colour and comes out as silver; callers that want its real colour resolve it
// first.
std::u16string RPXSLFO::Colour(std::int32_t colour) {
  const auto value = static_cast<std::uint32_t>(colour);
  if ((value & 0xFF000000u) != 0) return u"silver";
  return runtime::shWiden(fmt::format("#{:02x}{:02x}{:02x}", value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF));
}

void RPXSLFO::Escape(std::u16string& out, std::u16string_view text, int mode, RPXSLFOText kind) {
  // Mode 1 puts a line end before the text, mode 2 one after it, mode 3 both; any other mode adds
  // none.
  if (mode == 1 || mode == 3) out += kLineEnd;
  const bool markersPass = kind != RPXSLFOText::Data;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const std::u16string_view rest = text.substr(i);
    switch (c) {
      case u'\n':
        out += u'\n';
        continue;
      // Only the line feed of a CR LF pair is kept, so the text has one line end where it had two
      // characters.
      case u'\r':
        continue;
      case u'"':
        out += u"&quot;";
        continue;
      case u'&':
        // A caption may arrive with its ampersands already escaped, as rpXslfoEscapeMnemonics
        // leaves them, and must not be escaped twice. The index moves by 4 and the loop adds 1,
        // which covers the five characters of "&amp;". In Data text the same characters are
        // literal and become "&amp;amp;".
        if (kind == RPXSLFOText::Caption && rest.starts_with(u"&amp;")) {
          out += u"&amp;";
          i += 4;
        } else if (kind == RPXSLFOText::Caption && rest.starts_with(u"&nbsp;")) {
          // XML itself does not define the entity nbsp, so the no-break space is written by its
          // number.
          out += u"&#160;";
          i += 5;
        } else {
          out += u"&amp;";
        }
        continue;
      case u'<':
        out += u"&lt;";
        continue;
      case kXslFoPageNumberMark[0]:
        // The break leaves the switch, not the loop: in Data text a mark is treated as an ordinary
        // character and goes through the XML test below.
        if (!markersPass) break;
        out += kFoPageNumber;
        continue;
      case kXslFoPageCountMark[0]:
        if (!markersPass) break;
        out += kFoPageCount;
        continue;
      case u'>':
        out += u"&gt;";
        continue;
      // Code 128 is the euro sign in Windows-1252 but a control character in Unicode, so it is
      // written as U+20AC.
      case 128:
        out += u"&#x20AC;";
        continue;
      case 163:
        // The pair 163, 164 is written as the single sign U+00A5 and its second half skipped; 163
        // without 164 after it passes unchanged.
        if (i + 1 < text.size() && text[i + 1] == 164) {
          out += u"&#x00A5;";
          ++i;
          continue;
        }
        break;
      default:
        break;
    }
    char32_t point = c;
    std::size_t length = 1;
    // Two surrogates are joined before the test, since neither half is an XML character by itself.
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      point = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      length = 2;
    } else if (c >= 0xD800 && c < 0xE000) {
      // U+FFFF fails the test that follows, which sends the lone half down the failure path; the
      // message still names the original code.
      point = 0xFFFF;  // a surrogate standing alone
    }
    if (!IsXmlCharacter(point)) {
      // Only the first failure is kept, with the object it was found in. The character is left out
      // and writing goes on, so the document counts as usable only while failure_ is empty.
      if (failure_.empty()) {
        const std::string code = fmt::format("U+{:04X}", static_cast<unsigned>(c));
        failure_ = u"the object \"" + (objectName_.empty() ? std::u16string(u"no_name") : objectName_) +
                   u"\" holds the character " + runtime::shWiden(code) + u", which no XSL-FO document can hold";
      }
      continue;
    }
    out += text.substr(i, length);
    // Steps over the second half of a pair, which has been copied with the first.
    i += length - 1;
  }
  if (mode == 2 || mode == 3) out += kLineEnd;
}

void RPXSLFO::BackgroundPart(std::u16string& out, const RPCellStyle& style) {
  // Black is a colour too: only the transparent flag leaves the background open.
  if (style.transparentBackground) {
    out += u" background-color=\"transparent\"";
  } else {
    out += u" background-color=\"";
    out += Colour(style.backgroundColour);
    out += u'"';
  }
}

// Writes the border of a box or, with forFont, of the block of text inside it. A kind outside 0 to
// 8 writes nothing; callers that have put their own border into the tag set -1 for that, because
// XML allows an attribute only once in a tag.
void RPXSLFO::BorderPart(std::u16string& out, const RPCellStyle& style, bool forFont) {
  switch (style.borderKind) {
    case 0:
      if (forFont || !style.transparentBackground) {
        out += u" border-style=\"none\"";
      } else {
        // A box with a background but no border gets a hairline instead of "none". Its colour is
        // the resolved page colour when that has bits in its top byte, otherwise the box's own
        // background, in which case the line does not stand out.
        const std::uint32_t page = instance_.backgroundSettings.colour;
        const std::int32_t k =
            (page & 0xFF000000u) != 0 ? static_cast<std::int32_t>(rpResolveColour(page)) : style.backgroundColour;
        out += u" border-style=\"solid\" border-width=\"0.001in\" border-color=\"";
        out += Colour(k);
        out += u'"';
      }
      break;
    case 1:
      out += u" border-style=\"groove\" border-width=\"0.001in\"";
      break;
    case 2:
      out += u" border-style=\"solid\" border-width=\"0.001in\"";
      break;
    case 3:
      out += u" border-style=\"double\" border-width=\"0.001in\"";
      break;
    case 4:
      // Three values stand for top, sides and bottom, so only the bottom edge is drawn.
      out += u" border-style=\"none none solid\" border-width=\"0.001in\"";
      break;
    case 5:
    case 8:
      out += u" border-style=\"inset\" border-width=\"0.001in\"";
      break;
    case 6:
    case 7:
      out += u" border-style=\"outset\" border-width=\"0.001in\"";
      break;
    default:
      break;
  }
}

// Expects an open tag in `out` and leaves it open. The style is not const because its height may
// be raised here, and the raised value stays with the caller.
void RPXSLFO::BoxAttributes(std::u16string& out, RPCellStyle& style, bool withBackground) {
  if (withBackground) BackgroundPart(out, style);
  BorderPart(out, style, false);
  out += style.absolutelyPositioned ? u" position=\"absolute\"" : u" position=\"relative\"";
  auto length = [&out](std::u16string_view name, std::int32_t value) {
    // -1 stands for a length that is not set and writes no attribute, while 0 is a real length and
    // is written as "0.000in".
    if (value != -1) AppendLength(out, name, value);
  };
  length(u"left", style.x);
  length(u"top", style.y);
  length(u"width", style.width);
  // A box is never lower than a line of its font.
  if (style.fontText.find(u'p') != std::u16string::npos) {
    // A point is about 13.9 thousandths of an inch, so 16.7 for each point allows a line about 1.2
    // times the font size. At 12pt the minimum is 200.4, rounded up to 201.
    const auto minimum = static_cast<std::int32_t>(std::ceil(LeadingNumber(style.fontText) * 16.7));
    if (style.height < minimum) style.height = minimum;
  }
  length(u"height", style.height);
}

// The background is written even without a font text; everything after it, the text colour,
// alignment and border included, needs one.
void RPXSLFO::FontAttributes(std::u16string& out, const RPCellStyle& style) {
  BackgroundPart(out, style);
  if (style.fontText.empty()) return;
  const std::u16string_view font = style.fontText;
  // The font text is split at its first space only, so a family name may hold spaces: "10pt Times
  // New Roman" gives the size "10pt" and the family "Times New Roman".
  const std::size_t space = std::min(font.find(u' '), font.size());
  out += u" color=\"";
  out += Colour(style.textColour);
  out += u"\" font-size=\"";
  out += font.substr(0, space);
  out += u"\" font-family=\"";
  if (space < font.size()) out += font.substr(space + 1);
  // The leading quote closes the font-family value opened above, and so must be written even when
  // the family is empty.
  out += style.italic ? u"\" font-style=\"italic\"" : u"\" font-style=\"normal\"";
  // Weights up to 500 count as normal: 400 is normal, 700 is bold.
  out += style.fontWeight < 501 ? u" font-weight=\"normal\"" : u" font-weight=\"bold\"";
  if (style.underline && style.strikeOut) {
    out += u" text-decoration=\"underline line-through\"";
  } else if (style.underline) {
    out += u" text-decoration=\"underline\"";
  } else if (style.strikeOut) {
    out += u" text-decoration=\"line-through\"";
  } else {
    out += u" text-decoration=\"none\"";
  }
  switch (style.alignment) {
    case 1:
      out += u" text-align=\"right\"";
      break;
    case 2:
      out += u" text-align=\"center\"";
      break;
    case 3:
      out += u" text-align=\"justify\"";
      break;
    default:
      out += u" text-align=\"left\"";
      break;
  }
  if (style.borderKind >= 0 && style.borderKind <= 8) BorderPart(out, style, true);
}

void RPXSLFO::PageMaster(std::u16string& out, std::u16string_view name, std::int32_t pageWidth, std::int32_t pageHeight,
                         std::int32_t afterExtent) {
  // Beyond 8 inches of content the page grows with it, plus the two side margins of 0.25in: 9000
  // gives "9.500in", while 8000 stays on 8.5in.
  const std::u16string width = static_cast<std::uint32_t>(pageWidth) > 8000 ? Inches(pageWidth + 500) : u"8.5in";
  // The same idea for the height, with one inch added: 12000 gives a page of 13000, and content up
  // to 10000 fits the 11in page.
  const std::int32_t height = static_cast<std::uint32_t>(pageHeight) > 10000 ? pageHeight + 1000 : 11000;
  out += u"<fo:simple-page-master\r\nmargin-right=\"0.25in\" margin-left=\"0.25in\"";
  // With a footer the page has no bottom margin, as the region after takes up the lower edge.
  if (afterExtent == 0) out += u" margin-bottom=\"0.25in\"";
  out += u" margin-top=\"0.25in\"\r\npage-width=\"";
  out += width;
  out += u"\" page-height=\"";
  out += static_cast<std::uint32_t>(pageHeight) > 10000 ? Inches(height) : std::u16string(u"11in");
  out += u"\" master-name=\"";
  out += name;
  out += u"\">\r\n<fo:region-body";
  if (afterExtent != 0) {
    // Region after overlaps the body unless the body keeps a margin of its own, so the footer's
    // extent is reserved here.
    AppendLength(out, u"margin-bottom", afterExtent);
  }
  out += u"/>\r\n";
  // The page's colour lies under everything: on the region before the body, as high as the page's content, since
  // the body would paint over the header band.
  const std::uint32_t page = instance_.backgroundSettings.colour;
  std::u16string background = u"transparent";
  // A transparent or window colour leaves the page open. Other colours with bits in the top byte
  // are resolved first, since Colour would turn them into silver.
  if ((page & (kColourTransparent | kColourWindow)) == 0) {
    background = Colour(static_cast<std::int32_t>((page & 0xFF000000u) != 0 ? rpResolveColour(page) : page));
  }
  out += u"<fo:region-before extent=\"";
  // The page height less the top margin, and less the bottom margin when there is one: an 11in
  // page gives 10.500in without a footer and 10.750in with one.
  out += Inches(height - 250 - (afterExtent == 0 ? 250 : 0));
  out += u"\" background-color=\"";
  out += background;
  out += u"\"/>\r\n";
  if (afterExtent != 0) {
    out += u"<fo:region-after extent=\"";
    out += Inches(afterExtent);
    out += u"\"/>\r\n";
  }
  out += u"</fo:simple-page-master>\r\n";
}

void RPXSLFO::WriteLayout(std::u16string& out, std::int32_t pageWidth, std::int32_t pageHeight,
                          std::int32_t afterExtent) {
  // Remembered for AppendStaticContent and RestartSequenceText, which leave out the footer's
  // content when no region was declared for it.
  afterDeclared_ = afterExtent != 0;
  out += u"<?xml version=\"1.0\" encoding=\"";
  out += rpXMLGetDefaultEncoding();
  out += u"\"?>\r\n<fo:root xmlns:fo=\"";
  out += kFoNamespace;
  out += u"\">\r\n<fo:layout-master-set>\r\n";
  // Both masters have the same geometry; the two names are what the conditional references below
  // choose between.
  PageMaster(out, u"first", pageWidth, pageHeight, afterExtent);
  PageMaster(out, u"rest", pageWidth, pageHeight, afterExtent);
  out +=
      u"<fo:page-sequence-master master-name=\"psmRP\">\r\n"
      u"<fo:repeatable-page-master-alternatives>\r\n"
      u"<fo:conditional-page-master-reference master-reference=\"first\"\r\n"
      u"page-position=\"first\" />\r\n"
      u"<fo:conditional-page-master-reference master-reference=\"rest\"\r\n"
      u"page-position=\"rest\" />\r\n"
      u"<!-- recommended fallback procedure -->\r\n"
      u"<fo:conditional-page-master-reference master-reference=\"rest\" />\r\n"
      u"</fo:repeatable-page-master-alternatives>\r\n"
      u"</fo:page-sequence-master>\r\n"
      u"</fo:layout-master-set>\r\n"
      u"<fo:page-sequence master-reference=\"psmRP\">\r\n";
}

void RPXSLFO::OpenBody() {
  state_ = RPXSLFOWriterState::Body;
  body_ += kBodyFlow;
  body_ += kEmptyBlock;
}

void RPXSLFO::OpenAfter() {
  state_ = RPXSLFOWriterState::After;
  after_ += u"<fo:static-content flow-name=\"xsl-region-after\">\r\n";
  after_ += kEmptyBlock;
}

// The tag is appended before the state changes, because Current would otherwise put it into the
// body.
void RPXSLFO::CloseAfter() {
  Current() += u"</fo:static-content>\r\n";
  state_ = RPXSLFOWriterState::Body;
}

void RPXSLFO::OpenBefore() {
  state_ = RPXSLFOWriterState::Before;
  before_ += u"<fo:static-content flow-name=\"xsl-region-before\">\r\n";
  before_ += kEmptyBlock;
}

// The closing tag is the same for both regions, and the state still selects the before buffer when
// it is written.
void RPXSLFO::CloseBefore() {
  CloseAfter();
}

// Without a style the container is bare and `clip` has no effect. The caller closes it with
// CloseBlockContainer while the same buffer is current.
void RPXSLFO::OpenBlockContainer(RPCellStyle* style, bool clip) {
  std::u16string& out = Current();
  out += u"<fo:block-container";
  if (style != nullptr) {
    BoxAttributes(out, *style);
    if (clip) out += kClip;
  }
  out += u">\r\n";
}

void RPXSLFO::CloseBlockContainer() {
  Current() += u"</fo:block-container>\r\n";
}

void RPXSLFO::PageBreak() {
  std::u16string& out = Current();
  // Thirty calls write a plain break and raise the count to 30; the next one starts the count
  // again and, in the body, writes kFoFreshPage instead. Inside static content it remains a plain
  // break, though the count is shared.
  if (breakCount_ >= 30) {
    breakCount_ = 0;
    const bool body = state_ != RPXSLFOWriterState::Before && state_ != RPXSLFOWriterState::After;
    out += body ? kFoFreshPage : std::u16string_view(u"<fo:block break-before=\"page\"/>\r\n");
    return;
  }
  ++breakCount_;
  out += u"<fo:block break-before=\"page\"/>\r\n";
}

// Moves a picture to its place inside the flow by means of a table: an empty first column as wide
// as x and an empty first row as high as y. It stops after the empty cell of the picture's row, so
// the caller must add the picture's cell and close row, body and table when `framed` is set.
// Without a frame, or with x at -1, nothing is written.
void RPXSLFO::FramedPicturePrefix(std::u16string& out, std::int32_t width, const RPCellStyle* frame, bool& framed) {
  framed = frame != nullptr && frame->x != -1;
  if (!framed) return;
  out += u"<fo:table>\r\n<fo:table-column column-width=\"";
  out += Inches(frame->x);
  out += u"\"/>\r\n";
  if (width != -1) {
    out += u"<fo:table-column column-width=\"";
    out += Inches(width);
    out += u"\"/>\r\n";
  }
  out += u"<fo:table-body>\r\n";
  if (frame->y != -1) {
    out += u"<fo:table-row><fo:table-cell height=\"";
    out += Inches(frame->y);
    out += u"\"><fo:block></fo:block></fo:table-cell></fo:table-row>\r\n";
  }
  out += u"<fo:table-row><fo:table-cell><fo:block></fo:block></fo:table-cell>\r\n";
}

void RPXSLFO::Picture(std::u16string_view source, std::int32_t height, std::int32_t width, RPCellStyle* frame) {
  std::u16string& out = Current();
  bool framed = false;
  FramedPicturePrefix(out, width, frame, framed);
  if (framed) {
    out += u"<fo:table-cell";
    if (height != -1) {
      AppendLength(out, u"height", height);
    }
    out += u">\r\n";
  }
  out += u"<fo:block><fo:external-graphic src=\"";
  // The source is an attribute value, so its ampersands and quotes are escaped as Data: "a&b.png"
  // becomes "a&amp;b.png".
  Escape(out, source, 0, RPXSLFOText::Data);
  out += u'"';
  if (height != -1) {
    AppendLength(out, u"content-height", height);
  }
  if (width != -1) {
    AppendLength(out, u"content-width", width);
  }
  out += u"/></fo:block>\r\n";
  if (framed) out += u"</fo:table-cell>\r\n</fo:table-row>\r\n</fo:table-body>\r\n</fo:table>\r\n";
}

void RPXSLFO::PictureButton(std::u16string_view source, RPCellStyle* frame) {
  std::u16string& out = Current();
  bool framed = false;
  // Width and height come from the frame here, so without one the picture keeps its own size and
  // stands where the flow puts it.
  FramedPicturePrefix(out, frame != nullptr ? frame->width : -1, frame, framed);
  if (framed) out += u"<fo:table-cell>\r\n";
  out +=
      u"<fo:block border-style=\"outset\" border-width=\"0.02in\" background-color=\"silver\" "
      u"border-color=\"silver\">\r\n<fo:external-graphic src=\"";
  Escape(out, source, 0, RPXSLFOText::Data);
  out += u'"';
  if (frame != nullptr) {
    if (frame->width != -1) {
      AppendLength(out, u"content-width", frame->width);
    }
    if (frame->height != -1) {
      AppendLength(out, u"content-height", frame->height);
    }
  }
  out += u"/></fo:block>\r\n";
  if (framed) out += u"</fo:table-cell>\r\n</fo:table-row>\r\n</fo:table-body>\r\n</fo:table>\r\n";
}

void RPXSLFO::Button(std::u16string_view text, RPCellStyle& style) {
  std::u16string& out = Current();
  out += u"<fo:block-container border-style=\"outset\" border-width=\"0.02in\"";
  // The tag already has its outset border, and a second border-style would make the XML malformed.
  // The kind is not put back, so the caller's style keeps -1.
  style.borderKind = -1;
  // A transparent button is painted silver by the next line, so its own background is left out
  // here: the tag may hold only one background-color.
  BoxAttributes(out, style, !style.transparentBackground);
  if (style.transparentBackground) out += u" background-color=\"silver\" border-color=\"silver\"";
  out += kClip;
  out += u">\r\n<fo:block";
  FontAttributes(out, style);
  out += u">\r\n";
  Escape(out, text, 0, RPXSLFOText::Caption);
  out += u"\r\n</fo:block>\r\n</fo:block-container>\r\n";
}

void RPXSLFO::FramedText(std::u16string_view text, RPCellStyle& style) {
  std::u16string& out = Current();
  // The frame's own border stands; the style adds no second one.
  const std::int16_t border = std::exchange(style.borderKind, std::int16_t{-1});
  out += u"<fo:block-container border-color=\"black\" border-style=\"solid\" border-width=\"0.001in\"";
  BoxAttributes(out, style);
  out += kClip;
  out += u">\r\n<fo:block";
  FontAttributes(out, style);
  // Restored only after both the box and the font attributes are written, since each would add the
  // style's border.
  style.borderKind = border;
  out += u">\r\n";
  Escape(out, text, 0, RPXSLFOText::Data);
  out += u"\r\n</fo:block>\r\n</fo:block-container>\r\n";
}

// Masking comes before the writing, so only the result of rpMaskPassword reaches the document.
void RPXSLFO::MaskedText(std::u16string_view text, RPCellStyle& style) {
  FramedText(rpMaskPassword(text), style);
}

// A scaled mark takes ten units for each point, so 12pt gives 120; a fixed or unscaled one takes
// 100.
std::int32_t RPXSLFO::TextHeight(const RPCellStyle& style, bool fixedMark, bool scaled) {
  return scaled && !fixedMark ? 10 * LeadingNumber(style.fontText) : 100;
}

// Leaves four elements open, the block, the foreign object, the drawing and its group, which the
// caller closes in reverse. `size` has to begin with a space, as it follows straight after an
// attribute.
void RPXSLFO::MarkOpening(std::u16string& out, std::u16string_view size) {
  // A foreign object may not stand in a block container itself: it goes in a block.
  out += u"<fo:block><fo:instream-foreign-object>\r\n<svg:svg xmlns:svg=\"";
  out += kSvgNamespace;
  out += u'"';
  out += size;
  out += u">\r\n<svg:g style=\"fill:white; stroke:#000000\">\r\n";
}

void RPXSLFO::CheckBox(RPCellStyle& style, bool checked, bool fixedMark, bool scaled) {
  std::u16string& out = Current();
  std::u16string size = u" width=\"8\" height=\"8\"";
  std::int32_t n = 10;
  if (scaled && !fixedMark) {
    // The unit stays in the text for width and height, while the coordinates need the bare number
    // that LeadingNumber gives.
    const std::u16string points(BeforeFirstSpace(style.fontText));
    size = u" width=\"" + points + u"\" height=\"" + points + u"\"";
    n = LeadingNumber(points);
  }
  MarkOpening(out, size);
  out += u"<svg:rect x=\"0\" y=\"0\"";
  out += size;
  out += u"/>\r\n";
  if (checked) {
    // A fixed mark wins over scaling and has a tick drawn for the 8 by 8 box; a scaled one gets a
    // tick in proportion; otherwise the mark is a cross.
    if (fixedMark) {
      out += u"<svg:polyline points=\"1,4 3,7 7,1\"/>\r\n";
    } else if (scaled) {
      // Whole-number fractions of the font size keep the tick inside the box: size 16 gives the
      // points 4,8 6,12 14,2.
      out += runtime::shWiden(fmt::format("<svg:polyline points=\"{},{} {},{} {},{}\"/>\r\n", n / 4, n / 2, 3 * n / 8,
                                          3 * n / 4, 7 * n / 8, n / 8));
    } else {
      out +=
          u"<svg:line x1=\"0\" y1=\"0\" x2=\"8\" y2=\"8\"/>\r\n"
          u"<svg:line x1=\"0\" y1=\"8\" x2=\"8\" y2=\"0\"/>\r\n";
    }
  }
  out += u"</svg:g>\r\n</svg:svg>\r\n</fo:instream-foreign-object></fo:block>\r\n";
}

void RPXSLFO::RadioButton(RPCellStyle& style, bool checked, bool fixedMark, bool scaled) {
  std::u16string& out = Current();
  std::u16string size = u" width=\"10\" height=\"10\"";
  std::u16string circle = u" cx=\"5\" cy=\"5\" r=\"4\"";
  std::int32_t c = 5;
  if (scaled && !fixedMark) {
    const std::u16string points(BeforeFirstSpace(style.fontText));
    size = u" width=\"" + points + u"\" height=\"" + points + u"\"";
    // The centre is half the font size, rounded down, and the ring's radius one less, so the
    // stroke has room. 10pt gives centre 5 and radius 4, the same ring as the unscaled mark.
    c = LeadingNumber(points) / 2;
    circle = runtime::shWiden(fmt::format(" cx=\"{}\" cy=\"{}\" r=\"{}\"", c, c, c - 1));
  }
  MarkOpening(out, size);
  out += u"<svg:circle";
  out += circle;
  out += u"/>\r\n";
  // A mark below 8 points has no room for a dot: it is left out rather than given a negative radius.
  if (checked && c - 4 >= 0) {
    out += runtime::shWiden(fmt::format("<svg:circle cx=\"{}\" cy=\"{}\" r=\"{}\" fill=\"black\"/>\r\n", c, c, c - 4));
  }
  out += u"</svg:g>\r\n</svg:svg>\r\n</fo:instream-foreign-object></fo:block>\r\n";
}

void RPXSLFO::Line(RPCellStyle* style) {
  std::u16string& out = Current();
  out += u"<fo:block><fo:instream-foreign-object>\r\n<svg:svg xmlns:svg=\"";
  out += kSvgNamespace;
  out += u'"';
  const bool width = style != nullptr && style->width != -1;
  const bool height = style != nullptr && style->height != -1;
  if (width) {
    AppendLength(out, u"width", style->width);
  }
  if (height) {
    // SVG does not draw an area of height zero, so a flat line is given a tenth of an inch to be
    // drawn in.
    AppendLength(out, u"height", style->height == 0 ? 100 : style->height);
  }
  out +=
      u">\r\n<svg:g style=\"fill:currentColor; stroke:#000000; stroke-width:0.001in\">\r\n"
      u"<svg:line x1=\"0\" y1=\"0\"";
  if (width) {
    out += u" x2=\"";
    out += Inches(style->width);
    out += u'"';
  }
  if (height) {
    out += u" y2=\"";
    // Up to 200 thousandths the object counts as a horizontal line and ends at the height it
    // began: a height of 150 gives y2 "0.000in". Above that the line runs from corner to corner of
    // the box.
    out += Inches(style->height <= 200 ? 0 : style->height);
    out += u'"';
  }
  out += u"/>\r\n</svg:g>\r\n</svg:svg>\r\n</fo:instream-foreign-object></fo:block>\r\n";
}

void RPXSLFO::OpenTableFrame(std::u16string& out, bool bordered, RPCellStyle* style) {
  // Six inches is the least size in both directions: 7500 gives "7.500in", while 6000, a smaller
  // size or no style gives "6in".
  const std::u16string h = style != nullptr && style->height > 6000 ? Inches(style->height) : u"6in";
  const std::u16string w = style != nullptr && style->width > 6000 ? Inches(style->width) : u"6in";
  out += u"<fo:block-container height=\"" + h + u"\" width=\"" + w + u"\" background-color=\"transparent\">\r\n";
  out += u"<fo:table";
  if (bordered) {
    out +=
        u" border-collapse=\"collapse\" border-color=\"black\" border-style=\"solid\" border-width=\"0.001in\" "
        u"height=\"" +
        h + u"\"";
  }
  out += u" background-color=\"transparent\">\r\n";
}

void RPXSLFO::CloseTableFrame() {
  Current() += u"</fo:table>\r\n</fo:block-container>\r\n";
}

// A width of 0 or less writes a column without one and leaves its size to the formatter.
void RPXSLFO::TableColumn(std::u16string& out, std::int32_t width) {
  out += u"<fo:table-column";
  if (width > 0) out += u" column-width=\"" + Inches(width) + u"\"";
  out += u"/>\r\n";
}

// The table calls only append their tags and keep no count of what is open, so the caller has to
// nest and pair them within one buffer.
void RPXSLFO::OpenTableBody() {
  Current() += u"<fo:table-body>\r\n";
}
void RPXSLFO::CloseTableBody() {
  Current() += u"</fo:table-body>\r\n";
}
void RPXSLFO::OpenTableRow() {
  Current() += u"<fo:table-row>\r\n";
}
void RPXSLFO::CloseTableRow() {
  Current() += u"</fo:table-row>\r\n";
}

void RPXSLFO::OpenTableCell(RPCellStyle* style, std::int32_t columnSpan, std::int32_t rowSpan,
                            std::int32_t widthPercent) {
  std::u16string& out = Current();
  out += u"<fo:table-cell padding=\"2pt\"";
  if (style != nullptr) {
    BoxAttributes(out, *style);
    // BoxAttributes does not write the alignment and the cell has no font attributes, so it is
    // added here.
    out += style->alignment == 1   ? u" text-align=\"right\""
           : style->alignment == 2 ? u" text-align=\"center\""
           : style->alignment == 3 ? u" text-align=\"justify\""
                                   : u" text-align=\"left\"";
  }
  // A span of 1 is the default in XSL-FO, so only larger ones are written.
  if (columnSpan > 1) out += runtime::shWiden(fmt::format(" number-columns-spanned=\"{}\"", columnSpan));
  if (rowSpan > 1) out += runtime::shWiden(fmt::format(" number-rows-spanned=\"{}\"", rowSpan));
  if (widthPercent > 0) out += runtime::shWiden(fmt::format(" width=\"{}%\"", widthPercent));
  out += u">\r\n";
}

void RPXSLFO::CloseTableCell() {
  Current() += u"</fo:table-cell>\r\n";
}

// Opens a framed container and a block inside it, and returns with the block open for the text.
// CloseTextBlock ends both.
void RPXSLFO::OpenTextBlock(std::int32_t height, bool wrap, RPCellStyle* style) {
  std::u16string& out = Current();
  out += u"<fo:block-container border-color=\"black\" border-style=\"solid\" border-width=\"0.001in\"";
  if (style != nullptr) {
    const std::int16_t border = std::exchange(style->borderKind, std::int16_t{-1});
    const std::int32_t ownHeight = style->height;
    if (height > 0) style->height = -1;  // the argument's height is written once
    BoxAttributes(out, *style);
    style->height = ownHeight;
    style->borderKind = border;
  }
  if (height > 0) out += u" height=\"" + Inches(height) + u"\"";
  out += kClip;
  out += u">\r\n<fo:block";
  if (style != nullptr) {
    // The border is taken out a second time because the font attributes would draw another frame
    // around the text inside the box; the style leaves with its own kind.
    const std::int16_t border = std::exchange(style->borderKind, std::int16_t{-1});
    FontAttributes(out, *style);
    style->borderKind = border;
  }
  out += wrap ? u" wrap-option=\"wrap\"" : u" wrap-option=\"no-wrap\"";
  out += u">";
}

void RPXSLFO::CloseTextBlock() {
  Current() += u"</fo:block>\r\n</fo:block-container>\r\n";
}

// The text goes in unescaped. XML allows no double hyphen inside a comment, so the caller must not
// pass one.
void RPXSLFO::Comment(std::u16string_view text) {
  std::u16string& out = Current();
  out += u"<!-- ";
  out += text;
  out += u" -->";
}

// Block and Inline differ only in the tag, which is written as given at both ends. The font
// attributes apply to this element alone.
void RPXSLFO::Element(std::u16string_view tag, std::u16string_view text, RPCellStyle& style, int mode,
                      RPXSLFOText kind) {
  std::u16string& out = Current();
  out += u'<';
  out += tag;
  FontAttributes(out, style);
  out += u'>';
  Escape(out, text, mode, kind);
  out += u"</";
  out += tag;
  out += u">\r\n";
}

void RPXSLFO::Block(std::u16string_view text, RPCellStyle& style, int mode, RPXSLFOText kind) {
  Element(u"fo:block", text, style, mode, kind);
}

void RPXSLFO::Inline(std::u16string_view text, RPCellStyle& style, int mode, RPXSLFOText kind) {
  Element(u"fo:inline", text, style, mode, kind);
}

void RPXSLFO::Text(std::u16string_view text, int mode, RPXSLFOText kind) {
  Escape(Current(), text, mode, kind);
}

// Nothing is escaped or tested here, so the caller must pass well-formed markup, and a bad
// character does not show up in failure_.
void RPXSLFO::Raw(std::u16string_view text) {
  Current() += text;
}

void RPXSLFO::UrlEncode(std::u16string& buffer, std::u16string_view text) {
  rpAppendUrlEscaped(buffer, text);
}

void RPXSLFO::ScriptEscape(std::u16string& buffer, std::u16string_view text) {
  rpAppendScriptEscaped(buffer, text);
}

void RPXSLFO::NewLine() {
  Current() += kLineEnd;
}

// Both regions have to be closed before this call. The buffers keep their content, because
// RestartSequenceText repeats it for later sequences.
void RPXSLFO::AppendStaticContent(std::u16string& out) {
  out += before_;
  if (afterDeclared_) out += after_;
}

// Takes only what is in memory; a body that SpillBody has partly moved to a file needs FinishInto.
// The state must be back at the body, or the closing tags land in a static content.
void RPXSLFO::Finish(std::u16string& out) {
  Current() += u"</fo:flow>\r\n</fo:page-sequence>\r\n</fo:root>";
  out += body_;
  std::u16string().swap(body_);  // a long document is held once
}

void RPXSLFO::SpillBody() {
  // About four megabytes of text at a time.
  constexpr std::size_t kSpillAt = std::size_t{1} << 21;
  if (!spills_ || body_.size() < kSpillAt) return;
  if (!bodySpool_) {
    bodySpool_ = runtime::SpoolFile::Create();
    if (!bodySpool_) {
      // Without a file the body simply stays in memory, and no later call tries again.
      spills_ = false;
      return;
    }
  }
  // What does not go into the file stays in memory, in order after what did.
  if (!bodySpool_->Append({reinterpret_cast<const char*>(body_.data()), body_.size() * sizeof(char16_t)})) {
    spills_ = false;
    return;
  }
  body_.clear();
}

// Hands the document's body over in order, first what went to the file and then what is in memory,
// and stops with false when a read fails or `piece` refuses. Concatenating the pieces gives the
// same text that Finish would append.
bool RPXSLFO::FinishInto(const std::function<bool(std::u16string_view)>& piece) {
  Current() += u"</fo:flow>\r\n</fo:page-sequence>\r\n</fo:root>";
  if (bodySpool_) {
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    std::string bytes;
    std::u16string text;
    std::u16string carry;
    for (std::uint64_t at = 0; at < bodySpool_->Size();) {
      // The chunk is an even number of bytes and the file holds whole 16-bit units, so no unit is
      // split between two reads.
      const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, bodySpool_->Size() - at));
      if (!bodySpool_->Read(at, length, bytes)) return false;
      at += length;
      text.assign(carry);
      text.append(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / sizeof(char16_t));
      // A piece ends before a tag that it does not close: a marker is never cut.
      std::size_t end = text.size();
      // Escape turns a "<" of the text into an entity, so the last "<" begins markup. If the chunk
      // ends in "</fo:blo", those eight characters are carried over and put in front of the next
      // chunk.
      const std::size_t open = text.rfind(u'<');
      if (open != std::u16string::npos && text.find(u'>', open) == std::u16string::npos) end = open;
      carry.assign(text, end);
      text.resize(end);
      if (!text.empty() && !piece(text)) return false;
    }
    // What the last chunk left over precedes the text in memory, whose beginning completes the cut
    // tag.
    body_.insert(0, carry);
    bodySpool_.reset();
  }
  const bool handed = piece(body_);
  std::u16string().swap(body_);
  return handed;
}

// Ends the running page sequence and begins another with the same masters, static contents and an
// opened flow. It only returns the text and changes no buffer, and it needs both static contents
// to be closed by then.
std::u16string RPXSLFO::RestartSequenceText() const {
  std::u16string text = u"</fo:flow>\r\n</fo:page-sequence>\r\n<fo:page-sequence master-reference=\"psmRP\">\r\n";
  text += before_;
  if (afterDeclared_) text += after_;
  text += kBodyFlow;
  text += kLineEnd;
  text += kEmptyBlock;
  return text;
}

}  // namespace rp
