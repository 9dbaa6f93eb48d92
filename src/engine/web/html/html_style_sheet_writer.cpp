/*
 * Collects a page's style sheet while the body is being written. WriteStyleAttributes asks
 * MakeClass for the class of an element's style and puts the CLASS attribute into body_; the first
 * time a look turns up, WriteClassRule also adds its rule to styleSheet_, so styles that look
 * alike share one class. The constructor opens the style element and WriteFront copies it out
 * closed, ahead of the base class's front. Elements must therefore be written before WriteFront is
 * called, or their rules miss that output.
 */
#include "engine/web/html/html_style_sheet_writer.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "engine/web/cell_style.h"
#include "engine/web/html/html_escaping.h"
#include "platform/window/system_metrics.h"
#include "runtime/text/text_basics.h"

namespace rp {

using namespace std::string_view_literals;

namespace {

// `value` in upper-case hexadecimal, as few digits as it needs.
void AppendHex(std::u16string& out, std::uint32_t value) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  // Eight digits hold the largest 32-bit value.
  char16_t digits[8];
  int count = 0;
  // The digits come lowest first and are written back from the end: 0x1A3 is stored as 3, A, 1.
  // Testing after the first round lets zero give "0" and not an empty text.
  do {
    digits[count++] = static_cast<char16_t>(kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  while (count > 0) out += digits[--count];
}

// Red sits in the lowest byte and blue in the third, the reverse of the CSS order: 0xDF967A is
// written as #7a96df. Bits above the third byte are ignored.
void AppendRgb(std::u16string& out, std::uint32_t rgb) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "#%02x%02x%02x", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
  runtime::shAppendAscii(out, digits);
}

// The RGB value of a colour word with flag bits, tested in the order the style sheet has always used.
std::uint32_t ResolveFlaggedColour(std::uint32_t colour) {
  using namespace platform;
  // The first flag that matches decides, so with several bits set the order of these tests is part
  // of the result.
  if (colour & 0x40000000) return GetSysColor(COLOR_WINDOW);
  if (colour & 0x02000000) return GetSysColor(COLOR_WINDOWTEXT);
  if (colour & 0x10000000) return GetSysColor(COLOR_APPWORKSPACE);
  if (colour & 0x04000000) return GetSysColor(COLOR_BTNFACE);
  // With this flag the low 24 bits are an index: below 128 it goes to GetSysColor (0x0800000D asks
  // for colour 13), from 128 to 131 it picks a fixed colour, and above that it gives white.
  if (colour & 0x08000000) {
    const std::uint32_t index = colour & 0xFFFFFF;
    if (index < 128) return GetSysColor(static_cast<int>(index));
    // Blue, since red is the lowest byte: this is written as #0000ff, and the next value as
    // #ff0000.
    if (index == 128) return 0xFF0000;
    if (index == 129) return 0x0000FF;
    if (index == 130 || index == 131) return 0x800080;
    return 0xFFFFFF;
  }
  // A word with none of the flags above loses its top byte and counts as plain RGB.
  return colour & 0xFFFFFF;
}

struct SystemColourName {
  std::uint32_t colour;
  std::u16string_view name;
};

// Looked up by the whole colour word, flag and index together. A word not listed, such as
// 0x08000005, is written as an RGB value instead.
constexpr SystemColourName kSystemColourNames[] = {
    {0x02000000, u"windowtext"},     {0x04000000, u"buttonface"},  {0x08000000, u"scrollbar"},
    {0x08000004, u"menu"},           {0x08000006, u"windowframe"}, {0x08000007, u"menutext"},
    {0x10000000, u"appworkspace"},   {0x40000000, u"window"},      {0x0800000A, u"activeborder"},
    {0x0800000B, u"inactiveborder"}, {0x0800000D, u"highlight"},   {0x0800000E, u"highlighttext"},
    {0x08000010, u"buttonshadow"},   {0x08000012, u"buttontext"},  {0x08000014, u"buttonhighlight"},
};

// Indexed by cursorKind, 1 to 24; entry 0 stands for no cursor. The position is the meaning, so a
// new entry goes at the end, together with the upper bound tested in WriteClassRule.
constexpr std::u16string_view kCursors[] = {
    u"",
    u";cursor:all-scroll",
    u";cursor:col-resize",
    u";cursor:crosshair",
    u";cursor:default",
    u";cursor:hand",
    u";cursor:help",
    u";cursor:move",
    u";cursor:no-drop",
    u";cursor:not-allowed",
    u";cursor:pointer",
    u";cursor:progress",
    u";cursor:row-resize",
    u";cursor:text",
    u";cursor:url",
    u";cursor:vertical-text",
    u";cursor:wait",
    u";cursor:n-resize",
    u";cursor:ne-resize",
    u";cursor:nw-resize",
    u";cursor:s-resize",
    u";cursor:se-resize",
    u";cursor:sw-resize",
    u";cursor:e-resize",
    u";cursor:w-resize",
};

// Turns a small kind number into one character for the key of a look. Numbers above 9 run on past
// the digits (24 gives "H"), which does no harm as the character is compared and hashed but not
// written to the page.
char16_t Digit(std::int32_t value) {
  return static_cast<char16_t>(u'0' + value);
}

}  // namespace

RPHTML32WithStyleSheet::RPHTML32WithStyleSheet(RPInstance& instance, std::u16string_view objectName,
                                               bool isInternetExplorer, bool isNetscape, bool gridStyle)
    : RPHTML32(isInternetExplorer, isNetscape, gridStyle), objectName_(objectName), instance_(instance) {
  // The element and the comment inside it stay open here, so that rules can simply be appended;
  // WriteFront writes the closing part.
  styleSheet_ = u"<STYLE ID=\"";
  styleSheet_ += objectName_;
  styleSheet_ += u"_stylesheet\" TYPE=\"text/css\">\r\n<!--\r\n"sv;
}

RPHTML32WithStyleSheet::~RPHTML32WithStyleSheet() = default;

void RPHTML32WithStyleSheet::WriteFront(std::u16string& output) {
  // The closing text goes to the output and not into styleSheet_, which stays open for further
  // rules.
  output += styleSheet_;
  output += u"-->\r\n</STYLE>\r\n\r\n"sv;
  RPHTML32::WriteFront(output);
}

void RPHTML32WithStyleSheet::FormatColor(std::uint32_t colour, std::u16string& destination) {
  rpFormatCssColor(colour, isInternetExplorer_, destination);
}

// Replaces what `destination` held. A zero top byte means plain RGB. For Internet Explorer a
// listed system colour goes out by name, so the viewer's machine picks the shade; otherwise
// GetSysColor supplies it from the machine that writes the page.
void rpFormatCssColor(std::uint32_t colour, bool internetExplorer, std::u16string& destination) {
  destination.clear();
  if ((colour & 0xFF000000) == 0) {
    AppendRgb(destination, colour);
    return;
  }
  if (internetExplorer) {
    for (const auto& entry : kSystemColourNames) {
      if (entry.colour == colour) {
        destination = entry.name;
        return;
      }
    }
  }
  AppendRgb(destination, ResolveFlaggedColour(colour));
}

// Builds the key under which classTable_ keeps a class. A field added here belongs in Matches and
// LookHash as well, converted in the same way.
RPHTML32WithStyleSheet::Look RPHTML32WithStyleSheet::Look::Of(const RPCellStyle& style, bool tableCell) {
  Look look;
  look.tableCell = tableCell;
  look.fontText = style.fontText;
  look.textColour = static_cast<std::uint32_t>(style.textColour);
  look.backgroundColour = static_cast<std::uint32_t>(style.backgroundColour);
  look.borderWidth = static_cast<std::uint32_t>(style.borderWidth);
  look.borderColour = static_cast<std::uint32_t>(style.borderColour);
  look.fontWeight = static_cast<std::uint16_t>(style.fontWeight);
  look.alignment = Digit(style.alignment);
  look.borderKind = Digit(style.borderKind);
  look.namedBorderWidth = Digit(style.namedBorderWidth);
  look.overflowKind = Digit(style.overflowKind);
  look.wordBreakKind = Digit(style.wordBreakKind);
  look.cursorKind = Digit(style.cursorKind);
  look.italic = style.italic;
  look.underline = style.underline;
  look.strikeOut = style.strikeOut;
  look.transparentBackground = style.transparentBackground;
  look.hidden = style.hidden;
  return look;
}

// Compares a style with a look directly, which spares the copy of the font text that Of makes. It
// has to agree with Of on every field; otherwise the recent list and classTable_ would answer
// differently for the same style. The sizes are compared before the memcmp, so both texts have the
// length it reads.
bool RPHTML32WithStyleSheet::Look::Matches(const RPCellStyle& style, bool cell) const {
  // The fields that tell a page's looks apart most often come first; the font text last.
  return tableCell == cell && alignment == Digit(style.alignment) &&
         fontWeight == static_cast<std::uint16_t>(style.fontWeight) &&
         textColour == static_cast<std::uint32_t>(style.textColour) &&
         backgroundColour == static_cast<std::uint32_t>(style.backgroundColour) &&
         transparentBackground == style.transparentBackground && overflowKind == Digit(style.overflowKind) &&
         wordBreakKind == Digit(style.wordBreakKind) && borderKind == Digit(style.borderKind) &&
         borderWidth == static_cast<std::uint32_t>(style.borderWidth) &&
         borderColour == static_cast<std::uint32_t>(style.borderColour) &&
         namedBorderWidth == Digit(style.namedBorderWidth) && cursorKind == Digit(style.cursorKind) &&
         italic == style.italic && underline == style.underline && strikeOut == style.strikeOut &&
         hidden == style.hidden && fontText.size() == style.fontText.size() &&
         std::memcmp(fontText.data(), style.fontText.data(), fontText.size() * sizeof(char16_t)) == 0;
}

// Equal looks must give equal hashes, so nothing outside the look may go in here.
std::size_t RPHTML32WithStyleSheet::LookHash::operator()(const Look& look) const {
  std::size_t hash = std::hash<std::u16string>{}(look.fontText);
  const auto mix = [&hash](std::uint64_t value) { hash = (hash ^ value) * 0x100000001B3ull; };
  mix(look.textColour);
  mix(look.backgroundColour);
  mix(look.borderWidth);
  mix(look.borderColour);
  // Four 16-bit fields share one word, each in its own 16 bits, so that none covers another.
  mix(look.fontWeight | std::uint64_t{look.alignment} << 16 | std::uint64_t{look.borderKind} << 32 |
      std::uint64_t{look.namedBorderWidth} << 48);
  mix(look.overflowKind | std::uint64_t{look.wordBreakKind} << 16 | std::uint64_t{look.cursorKind} << 32);
  // One bit for each flag, from bit 0 to bit 5.
  mix(std::uint64_t{look.italic} | std::uint64_t{look.underline} << 1 | std::uint64_t{look.strikeOut} << 2 |
      std::uint64_t{look.transparentBackground} << 3 | std::uint64_t{look.hidden} << 4 |
      std::uint64_t{look.tableCell} << 5);
  return hash;
}

// Returns an entry of classTable_, and recentClasses_ keeps pointers to such entries: the table
// has to leave them at their address when it grows.
const RPHTML32WithStyleSheet::StyleClass& RPHTML32WithStyleSheet::MakeClass(RPCellStyle& style) {
  // Every element asks for its class: the looks used most recently answer, most recent first, without a key being
  // made. A look has one class, so the order of asking decides only how soon it is found.
  const ClassEntry* found = nullptr;
  std::size_t at = 0;
  // An empty slot ends the list. Afterwards `at` is the place of the match, the first free slot,
  // or kRecentClasses when the list is full and nothing matched.
  for (; at < kRecentClasses && recentClasses_[at] != nullptr; ++at) {
    if (recentClasses_[at]->first.Matches(style, writingCell_)) {
      found = recentClasses_[at];
      break;
    }
  }
  bool inserted = false;
  if (found == nullptr) {
    // The look may still be known though it has left the recent list; then the existing entry
    // comes back and no second rule is written.
    auto [entry, added] = classTable_.try_emplace(Look::Of(style, writingCell_));
    inserted = added;
    if (inserted) {
      // The first style of a look names its class.
      StyleClass& made = entry->second;
      // For the object name "dw_1" and the number 26 the class is called "dw-11A": name, number in
      // hexadecimal, underscores turned into hyphens.
      made.number = static_cast<std::uint32_t>(style.uniqueNumber);
      made.name = objectName_;
      AppendHex(made.name, made.number);
      for (char16_t& c : made.name) {
        if (c == u'_') c = u'-';
      }
      made.attribute = u" CLASS=";
      made.attribute += made.name;
    }
    found = &*entry;
    if (at == kRecentClasses) at = kRecentClasses - 1;  // the least recent look leaves the list
  }
  // Moves the entry to the front: with a match at 3, entries 0 to 2 go to 1 to 3 and slot 0 is
  // free for it. A match at 0 moves nothing.
  for (; at > 0; --at) recentClasses_[at] = recentClasses_[at - 1];
  recentClasses_[0] = found;
  // The style takes over the number and name of the class, even if another style made it. This
  // comes before WriteClassRule, which reads the selector from className.
  style.uniqueNumber = found->second.number;
  style.className = found->second.name;
  if (inserted) WriteClassRule(style, writingCell_);
  return found->second;
}

// Appends one rule to styleSheet_. Each declaration brings its own leading semicolon, so any of
// them can be left out without regard to its neighbours; CSS accepts the empty declaration this
// leaves at the start.
void RPHTML32WithStyleSheet::WriteClassRule(RPCellStyle& style, bool tableCell) {
  std::u16string& out = styleSheet_;
  std::u16string colour;
  const auto appendColour = [&](std::uint32_t value) {
    FormatColor(value, colour);
    out += colour;
  };
  out += u'.';
  out += std::u16string_view(style.className);
  out += u'{';
  if (style.transparentBackground) {
    if (isInternetExplorer_) out += u";background-color:transparent"sv;
  } else if (style.backgroundColour != -1) {
    out += u";background-color:"sv;
    appendColour(static_cast<std::uint32_t>(style.backgroundColour));
    // An element without a width of its own fills its container with its colour; a table cell is left to its
    // column, since a cell as wide as the table squeezes every other column of its row.
    if (!style.widthGivenAsAttribute && !tableCell) out += u"; width:100%"sv;
  }
  constexpr std::u16string_view kOverflows[] = {u"",
                                                u";OVERFLOW:scroll",
                                                u";OVERFLOW:hidden",
                                                u";OVERFLOW:auto",
                                                u";OVERFLOW-X:scroll;OVERFLOW-Y:hidden",
                                                u";OVERFLOW-X:hidden;OVERFLOW-Y:scroll"};
  // The range test also guards the array: a kind outside 1 to 5 writes nothing.
  if (style.overflowKind >= 1 && style.overflowKind <= 5) out += kOverflows[style.overflowKind];
  const std::u16string_view fontText(style.fontText);
  if (!fontText.empty()) {
    if (style.textColour != -1) {
      out += u";COLOR:"sv;
      appendColour(static_cast<std::uint32_t>(style.textColour));
    }
    // The face comes from the definition or the data: it is escaped so that it stays inside its declaration.
    if (isNetscape_) {
      // The font text is split at its first blank: "12pt Times New Roman" gives the size 12pt and
      // the family Times New Roman. Without a blank neither is written.
      const std::size_t blank = fontText.find(u' ');
      if (blank != std::u16string_view::npos) {
        out += u";font-size:"sv;
        rpAppendCssEscaped(out, fontText.substr(0, blank));
        out += u";font-family:"sv;
        rpAppendCssEscaped(out, fontText.substr(blank + 1));
      }
    } else {
      // The FONT shorthand resets style, weight, size and line height, so the declarations that
      // set these must follow it.
      out += u";FONT:"sv;
      rpAppendCssEscaped(out, fontText);
    }
    out += style.italic ? u";FONT-STYLE:italic" : u";FONT-STYLE:normal";
    // A weight of 500 is still normal, 501 is bold.
    out += style.fontWeight < 501 ? u";FONT-WEIGHT:normal" : u";FONT-WEIGHT:bold";
    if (style.underline) out += u";TEXT-DECORATION:underline"sv;
    if (style.strikeOut) out += u";TEXT-DECORATION:line-through"sv;
    if (!style.underline && !style.strikeOut) out += u";TEXT-DECORATION:none"sv;
    // Right-to-left styles get no alignment here; their elements carry the DIR attribute from
    // WriteStyleAttributes.
    if (!style.rightToLeft) {
      out += style.alignment == 1   ? u";TEXT-ALIGN:right"
             : style.alignment == 2 ? u";TEXT-ALIGN:center"
                                    : u";TEXT-ALIGN:left";
    }
    if (style.wordBreakKind == 1) out += u";WORD-BREAK:break-all"sv;
    if (style.wordBreakKind == 2) out += u";WORD-BREAK:keep-all"sv;
    if (fontText == u"DUMMY") out += u";FONT-SIZE:0;LINE-HEIGHT:0"sv;
  } else if (style.alwaysWriteTextColour) {
    out += u";COLOR:"sv;
    appendColour(static_cast<std::uint32_t>(style.textColour));
  }
  const std::int32_t borderKind = style.borderKind;
  if (borderKind == 0) {
    out += u";BORDER-STYLE:none"sv;
  } else if (borderKind >= 1 && borderKind <= 10) {
    switch (borderKind) {
      case 1:
      case 10:
        out += u";BORDER-STYLE:groove"sv;
        break;
      case 2:
        out += u";BORDER-STYLE:solid"sv;
        break;
      case 3:
        out += u";BORDER-STYLE:double"sv;
        break;
      case 4:
        // Three values mean top, sides and bottom: just the bottom line is drawn.
        out += u";BORDER-STYLE:none none solid"sv;
        break;
      case 5:
      case 8:
        // Applies when neither a width nor a colour was given. Both are stored in the caller's
        // style, where the code below picks them up as 1px and #7a96df.
        if (controlsAsKfStyle_ && style.borderWidth < 0 && static_cast<std::int32_t>(style.borderColour) < 0) {
          out += u";BORDER-STYLE:solid"sv;
          style.borderWidth = 1;
          style.borderColour = 0xDF967A;
        } else {
          out += u";BORDER-STYLE:inset"sv;
        }
        break;
      case 6:
      case 7:
        out += u";BORDER-STYLE:outset"sv;
        break;
      default:
        // Of the kinds let in above, 9 is the one left for this case.
        out += u";BORDER-STYLE:ridge"sv;
        break;
    }
    // A width in pixels takes precedence; a negative one means that the named width counts.
    if (style.borderWidth >= 0) {
      out += u";BORDER-WIDTH:"sv;
      runtime::shAppendNumber(out, style.borderWidth);
      out += u"px"sv;
    } else if (style.namedBorderWidth == 0) {
      out += u";BORDER-WIDTH:medium"sv;
    } else if (style.namedBorderWidth == 1) {
      out += u";BORDER-WIDTH:thin"sv;
    } else if (style.namedBorderWidth == 2) {
      out += u";BORDER-WIDTH:thick"sv;
    }
    // Tested as a signed number: a word with the highest bit set writes no colour, while flagged
    // system colours such as 0x08000012 are positive and pass.
    if (static_cast<std::int32_t>(style.borderColour) >= 0) {
      out += u";BORDER-COLOR:"sv;
      appendColour(static_cast<std::uint32_t>(style.borderColour));
    }
  }
  if (style.hidden) out += u";VISIBILITY:hidden"sv;
  if (style.cursorKind >= 1 && style.cursorKind <= 24) out += kCursors[style.cursorKind];
  out += u"}\r\n"sv;
}

void RPHTML32WithStyleSheet::WriteStyleAttributes(RPCellStyle& style, bool withTabIndex, bool noClass) {
  // Leaves out direction and tab index along with the class, and makes no rule.
  if (noClass) return;
  body_ += MakeClass(style).attribute;
  if (style.rightToLeft) body_ += u" DIR=RTL"sv;
  if (withTabIndex) {
    // An element out of the tab sequence, or one whose client sets its tab index, gets a negative index.
    switch (style.tabStop) {
      case TabStop::Index:
        WriteNumberAttribute(u" TABINDEX=", style.tabOrder);
        break;
      case TabStop::NotInSequence:
        body_ += u" TABINDEX=-32766"sv;
        break;
      case TabStop::ClientDefined:
        body_ += u" TABINDEX=-32765"sv;
        break;
      case TabStop::None:
        break;
    }
  }
}

}  // namespace rp
