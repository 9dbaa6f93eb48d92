// The style and option text of syntax generation, the defaults of its options and the small value readers.

#include <algorithm>
#include <array>
#include <optional>

#include "engine/core/band_record.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane_property_table.h"
#include "engine/generate/generation_writers.h"
#include "engine/gobs/background.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/font.h"
#include "engine/gobs/text_gob.h"
#include "runtime/syntax/tokenizer.h"
#include "runtime/text/message_text.h"
#include "runtime/text/string_table.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

using runtime::Token;
using runtime::Tokenizer;
using runtime::TokenKind;

// rpLookupNameTable over a table of upper-case names: the index of the name, or -1.
template <std::size_t N>
int Lookup(std::u16string_view word, const std::array<std::u16string_view, N>& table) {
  // The first match wins. Callers use the index as a case number or as a place in a parallel
  // array, so the order of a table is part of its meaning and a new word belongs at the end or
  // needs the cases renumbered.
  for (std::size_t i = 0; i < N; ++i) {
    if (runtime::shEqualsKeyword(word, table[i])) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The option reader: the tokenizer with the small value readers.
class OptionReader {
 public:
  // The context is held by reference and must outlive the reader. The text is moved in and then
  // belongs to the tokenizer.
  OptionReader(RPSynGenContext& context, std::u16string text) : context_(context), lex_(std::move(text)) {}

  RPSynGenContext& context() { return context_; }
  Tokenizer& lex() { return lex_; }

  // The group readers try one kind of token after another, so they rely on a token of another kind
  // staying unread here.
  std::optional<Token> Word() { return lex_.Next(TokenKind::Word); }

  // rpSynReadNumber: "(" optional, a punctuation token optional (a minus makes it negative), a number, ")" when
  // "(" came.
  std::optional<std::int32_t> Number() {
    const bool parenthesis = lex_.Accept(TokenKind::OpenParen);
    bool negative = false;
    // A punctuation token other than a minus is taken and has no effect, so "+5" reads as 5.
    if (std::optional<Token> sign = lex_.Next(TokenKind::Punctuation)) {
      negative = sign->text == u"-";
    }
    const std::optional<Token> number = lex_.Next(TokenKind::WholeNumber);
    // A parenthesis or sign taken above is not put back when no number follows.
    if (!number) {
      return std::nullopt;
    }
    std::int64_t value = 0;
    // Capping at 0xFFFFFFFF in each round keeps the 64-bit product from overflowing, however long
    // the text is. Digits after the 270th are not looked at.
    for (const char16_t c : std::u16string_view(number->text).substr(0, 270)) {
      value = std::min<std::int64_t>(value * 10 + (c - u'0'), 0xFFFFFFFFLL);
    }
    // The closing parenthesis is taken if it is there, but its absence is not an error.
    if (parenthesis) {
      lex_.Accept(TokenKind::CloseParen);
    }
    // The upper half of the 32-bit range wraps to negative numbers: 4294967295 becomes -1, and
    // 5000000000 gives the same because it is capped first.
    const auto bits = static_cast<std::uint32_t>(value);
    const auto result = static_cast<std::int32_t>(bits);
    return negative ? -result : result;
  }

  // rpSynReadYesNo: sets `error` for a missing or unknown word.
  bool YesNo(bool& error) {
    // The two words for false come first, which is what the test for an index of 2 or more relies
    // on.
    static constexpr std::array<std::u16string_view, 4> kWords = {u"FALSE", u"NO", u"TRUE", u"YES"};
    const std::optional<Token> word = Word();
    const int index = word ? Lookup(word->text, kWords) : -1;
    // The flag is set here but not cleared on success, so the caller must start it at false.
    if (index < 0) {
      error = true;
      return false;
    }
    return index >= 2;
  }

  bool AcceptEquals() {
    if (std::optional<Token> punctuation = lex_.Next(TokenKind::Punctuation)) {
      if (punctuation->text == u"=") {
        return true;
      }
      // Another punctuation token goes back to the tokenizer, so a failed test leaves the text
      // where it was.
      lex_.Unget(*punctuation);
    }
    return false;
  }

  // rpSynReadName: a name or a quoted string.
  std::optional<std::u16string> Name() {
    // A bare word is tried before a quoted string, so both FACE forms, Arial and "Arial", give the
    // same text without quotes.
    if (std::optional<Token> word = Word()) {
      return word->text;
    }
    if (std::optional<Token> text = lex_.Next(TokenKind::QuotedString)) {
      return text->text;
    }
    return std::nullopt;
  }

  std::optional<std::u16string> QuotedString() {
    if (std::optional<Token> text = lex_.Next(TokenKind::QuotedString)) {
      return text->text;
    }
    return std::nullopt;
  }

 private:
  RPSynGenContext& context_;
  Tokenizer lex_;
};

// A group body of settings: keyword "=" value, until the next token is not a word. `setting` answers false on
// an error and handles a keyword it knows; an unknown keyword is an error.
template <class Setting>
bool ReadSettings(OptionReader& reader, Setting&& setting) {
  // The token that ends the loop is left for ReadStyleText, which insists on a closing parenthesis
  // there. An empty body succeeds. Settings handled before an error are not undone here.
  for (;;) {
    std::optional<Token> keyword = reader.Word();
    if (!keyword) {
      return true;
    }
    if (!setting(*keyword)) {
      return false;
    }
  }
}

using O = RPObjectGenerationOption;

// The generation option that a row of `rows` with the keyword `word` names, or None.
template <class Rows>
O OptionIn(const Rows& rows, std::u16string_view word) {
  // Rows without a generation option are passed over, so a later row with the same keyword can
  // still match.
  for (const auto& row : rows) {
    if (row.generation != O::None && runtime::shEqualsKeyword(word, row.keyword)) {
      return row.generation;
    }
  }
  return O::None;
}

// rpSynGenParseFontOption: a FONT setting's value (after its "=") into `font`; false when it cannot be read.
bool ReadFontSetting(OptionReader& reader, O option, RPGenFont& font) {
  // The context is needed for the height, which depends on the units and the vertical resolution.
  RPSynGenContext& context = reader.context();
  if (option == O::FontFace) {
    std::optional<std::u16string> face = reader.Name();
    if (!face) {
      return false;
    }
    // A longer name is cut to 31 characters, the most that a Windows LOGFONT face holds beside its
    // terminator.
    font.face = face->substr(0, 31);
    return true;
  }
  std::optional<std::int32_t> value = reader.Number();
  if (!value) {
    return false;
  }
  switch (option) {
    case O::FontCharset:
      font.charset = static_cast<std::uint8_t>(*value);
      break;
    case O::FontFamily:
      // The family goes into the bits above the pitch: family 2 gives 32, and pitch 2 added to it
      // gives 34. A number outside 1 to 5 is ignored without failing the group.
      if (*value >= 1 && *value <= 5) {
        font.pitchAndFamily |= *value << 4;
      }
      break;
    case O::FontHeight:
      // A positive height is in generation units and a negative one in points. Adding 36, half of
      // 72, rounds to the nearest pixel: -10 at 96 dpi gives (960 + 36) / 72 = 13, stored as -13.
      // The product is made in 64 bits so that a large height does not overflow.
      font.height = *value >= 0 ? context.UnitsToPixelsY(*value)
                                : -static_cast<int>((static_cast<std::int64_t>(-*value) * context.dpiY + 36) / 72);
      break;
    case O::FontItalic:
      // The test looks at the low byte alone, as it does for strikethrough and underline: 1 and
      // 255 switch the style on, 256 does not.
      font.italic = static_cast<std::uint8_t>(*value) != 0;
      break;
    case O::FontPitch:
      // Like the family, a pitch outside its range changes nothing and still counts as read.
      if (*value == 1 || *value == 2) {
        font.pitchAndFamily |= *value;
      }
      break;
    case O::FontStrikethrough:
      font.strikeOut = static_cast<std::uint8_t>(*value) != 0;
      break;
    case O::FontUnderline:
      font.underline = static_cast<std::uint8_t>(*value) != 0;
      break;
    case O::FontWeight:
      font.weight = *value;
      break;
    case O::FontWidth:
      // Unlike the height, the width is stored as read, with no conversion from units.
      font.width = *value;
      break;
    default:
      break;
  }
  return true;
}

// Turns a TYPE word, given as its index in kTypes, into a style code, a processing number and the
// settings that go with them. The options change at once, so a setting written before TYPE in the
// text can be overwritten by it, while one written after it stands.
void ApplyType(RPSynGenContext& context, int type) {
  RPGenOptions& o = context.options;
  auto set = [&](GenStyle style, std::int16_t processing) {
    o.style = style;
    o.processing = processing;
  };
  // Styles that change nothing when the style code already is theirs.
  auto setOnce = [&](GenStyle style, std::int16_t processing) {
    // The style code alone is compared. A second TYPE=FORM therefore leaves colours and borders
    // that were set after the first one as they are.
    if (o.style == style) {
      return false;
    }
    set(style, processing);
    return true;
  };
  switch (type) {
    case 0:  // tabular
      set(GenStyle::Tabular, 0);
      o.focusRectangle = true;
      break;
    case 1:  // spreadsheet, grid
    case 2:
    case 3:  // query
      set(GenStyle::Tabular, 1);
      // These values are stored without marking them as given. They still survive
      // rpSynStyleDefaults, because its tabular branch asks for processing 0 and a grid has 1.
      o.leftMargin.value = o.horizontalSpread.value = context.PixelsToUnitsX(3);
      o.headerTopMargin.value = o.headerBottomMargin.value = context.PixelsToUnitsY(2);
      o.detailTopMargin.value = o.detailBottomMargin.value = context.PixelsToUnitsY(2);
      // A query is a grid with one more flag, and that flag also keeps it out of the tabular
      // branch of rpSynStyleDefaults.
      if (type == 3) {
        o.query = true;
      }
      break;
    case 4:  // richtext
      set(GenStyle::RichText, 7);
      break;
    case 5:  // form
      // The spread of 6 pixels set here holds for the reading phase: for a form,
      // rpSynStyleDefaults replaces it by 8 pixels unless HORIZONTAL_SPREAD was given.
      if (setOnce(GenStyle::Form, 0)) {
        o.textAlignment = 1;
        o.columnBorder = 1;
        o.textBackgroundMode = o.columnBackgroundMode = 0;
        o.textBackgroundColour = o.columnBackgroundColour = 1073741824;
        o.horizontalSpread.value = context.PixelsToUnitsX(6);
        o.focusRectangle = false;
      }
      break;
    case 6:
      setOnce(GenStyle::Graph, 3);
      break;
    case 7:
      setOnce(GenStyle::Ole, 6);
      break;
    case 8:
      setOnce(GenStyle::Group, 0);
      break;
    case 9:  // label
      if (setOnce(GenStyle::Label, 2)) {
        // The units are stored before the spread is converted below.
        o.units = 2;
        o.columnBorder = 0;
        o.textBackgroundMode = o.columnBackgroundMode = 0;
        o.textAlignment = 1;
        o.textBackgroundColour = o.columnBackgroundColour = 1073741824;
        o.horizontalSpread.value = context.PixelsToUnitsX(6);
      }
      break;
    case 10:
      setOnce(GenStyle::Crosstab, 4);
      break;
    case 11:
      setOnce(GenStyle::Nested, 5);
      break;
    case 12:
      setOnce(GenStyle::Group, 8);
      break;
    case 13:
      setOnce(GenStyle::Group, 9);
      break;
    default:
      break;
  }
}

bool ParseStyleGroup(OptionReader& reader) {
  // The order decides how a value is read: 0 is the type word, 1 and 2 are yes/no, 3 to 10 are
  // measures and 11 is a plain number.
  static constexpr std::array<std::u16string_view, 12> kKeywords = {u"TYPE",
                                                                    u"REPORT",
                                                                    u"TABLE_QUALIFY_NAMES",
                                                                    u"HORIZONTAL_SPREAD",
                                                                    u"VERTICAL_SPREAD",
                                                                    u"VERTICAL_SIZE",
                                                                    u"LEFT_MARGIN",
                                                                    u"HEADER_TOP_MARGIN",
                                                                    u"HEADER_BOTTOM_MARGIN",
                                                                    u"DETAIL_TOP_MARGIN",
                                                                    u"DETAIL_BOTTOM_MARGIN",
                                                                    u"HEADERS"};
  // The position of a word is the case number in ApplyType, so the two must be changed together.
  static constexpr std::array<std::u16string_view, 14> kTypes = {
      u"TABULAR", u"SPREADSHEET", u"GRID",  u"QUERY",    u"RICHTEXT", u"FORM", u"GRAPH",
      u"OLE",     u"GROUP",       u"LABEL", u"CROSSTAB", u"NESTED",   u"TREE", u"GRIDTREE"};
  RPSynGenContext& context = reader.context();
  RPGenOptions& o = context.options;
  return ReadSettings(reader, [&](const Token& keyword) {
    const int index = Lookup(keyword.text, kKeywords);
    if (index < 0 || !reader.AcceptEquals()) {
      return false;
    }
    if (index == 0) {
      std::optional<Token> word = reader.Word();
      const int type = word ? Lookup(word->text, kTypes) : -1;
      if (type < 0) {
        return false;
      }
      ApplyType(context, type);
      return true;
    }
    if (index == 1 || index == 2) {
      bool error = false;
      const bool value = reader.YesNo(error);
      if (index == 1) {
        o.report = value;
        // A report switches horizontal scrolling off. A COLUMN group later in the text can switch
        // it on again.
        if (value) {
          o.autoHScroll = false;
        }
      } else {
        o.tableQualifyNames = value;
      }
      // The flag is written before the word is checked, so an unreadable word leaves it false and
      // ends the reading.
      return !error;
    }
    std::optional<std::int32_t> value = reader.Number();
    if (!value) {
      return false;
    }
    // The array follows kKeywords from index 3 on. LEFT_MARGIN has index 6 and so reaches
    // measures[3], the left margin.
    RPGenOptions::Measure* measures[] = {&o.horizontalSpread, &o.verticalSpread,    &o.verticalSize,
                                         &o.leftMargin,       &o.headerTopMargin,   &o.headerBottomMargin,
                                         &o.detailTopMargin,  &o.detailBottomMargin};
    if (index == 11) {
      o.headers = *value;
    } else {
      measures[index - 3]->value = *value;
      // The mark tells rpSynStyleDefaults to leave this measure alone. It matters even when the
      // value is 0, which could not be told from an unset one otherwise.
      measures[index - 3]->given = true;
    }
    return true;
  });
}

// Where a TEXT (isColumn false) or COLUMN group keeps an option: a number or a yes/no flag; neither for an option
// that is not the group's.
struct GroupSetting {
  // At most one of the two pointers is set. They point into the options, so a setting must be used
  // while those options exist.
  std::int32_t* number = nullptr;
  bool* flag = nullptr;
};

// Maps one option to its place for either group. The alignment exists for TEXT alone, the
// scrolling, selection and focus flags for COLUMN alone; asked for the other group, they come back
// with both pointers null and the word is refused.
GroupSetting SettingOf(RPGenOptions& o, bool isColumn, O option) {
  switch (option) {
    case O::Colour:
      return {isColumn ? &o.columnColour : &o.textColour};
    case O::Alignment:
      return {isColumn ? nullptr : &o.textAlignment};
    case O::Border:
      return {isColumn ? &o.columnBorder : &o.textBorder};
    case O::BackgroundColour:
      return {isColumn ? &o.columnBackgroundColour : &o.textBackgroundColour};
    case O::BackgroundMode:
      return {isColumn ? &o.columnBackgroundMode : &o.textBackgroundMode};
    case O::AutoHScroll:
      return {nullptr, isColumn ? &o.autoHScroll : nullptr};
    case O::AutoSelect:
      return {nullptr, isColumn ? &o.autoSelect : nullptr};
    case O::AutoVScroll:
      return {nullptr, isColumn ? &o.autoVScroll : nullptr};
    case O::FocusRectangle:
      return {nullptr, isColumn ? &o.focusRectangle : nullptr};
    default:
      return {};
  }
}

// The option that a word of a TEXT or COLUMN group names: the words of the generated object's own rows (the text's
// or the column's, with the column's edit styles) and of its background. The FONT words are the font's rows.
O GroupOptionOf(std::u16string_view word, bool isColumn) {
  // The order settles words that occur in several tables: the object's own rows win over the
  // background, and the background over the edit styles.
  const O own = isColumn ? OptionIn(kColumnKind.rows, word) : OptionIn(kTextKind.rows, word);
  if (own != O::None) {
    return own;
  }
  const O background = OptionIn(kBackgroundAttributes, word);
  if (background != O::None || !isColumn) {
    return background;
  }
  return OptionIn(rpColumnStyleRows(), word);
}

// TEXT (isColumn false) and COLUMN groups.
bool ParseTextOrColumnGroup(OptionReader& reader, bool isColumn) {
  RPGenOptions& o = reader.context().options;
  // The group builds a new font from RPGenFont's initial values, not from the defaults of
  // rpSynInitOptions. One FONT word is enough to replace the whole stored font.
  RPGenFont font;
  bool fontGiven = false;
  const bool ended = ReadSettings(reader, [&](const Token& keyword) {
    // Font words are tried first, so a word that is also in another table is taken as a font
    // setting.
    const O fontOption = OptionIn(kFontAttributes, keyword.text);
    if (fontOption != O::None) {
      if (!reader.AcceptEquals() || !ReadFontSetting(reader, fontOption, font)) {
        return false;
      }
      fontGiven = true;
      return true;
    }
    const GroupSetting setting = SettingOf(o, isColumn, GroupOptionOf(keyword.text, isColumn));
    if ((setting.number == nullptr && setting.flag == nullptr) || !reader.AcceptEquals()) {
      return false;
    }
    // A yes/no option takes this path and returns, so the number pointer is used below with no
    // further test.
    if (setting.flag != nullptr) {
      bool error = false;
      *setting.flag = reader.YesNo(error);
      return !error;
    }
    std::optional<std::int32_t> value = reader.Number();
    if (!value) {
      return false;
    }
    *setting.number = *value;
    return true;
  });
  // The font is stored even when the group ended in an error, in line with the other settings,
  // which were written as they were read.
  if (fontGiven) {
    (isColumn ? o.columnFont : o.textFont) = font;
  }
  return ended;
}

// The words of the group are those of the presentation's properties that name a generation option.
bool ParseRecordpaneGroup(OptionReader& reader) {
  using G = RPGenerationOption;
  RPSynGenContext& context = reader.context();
  RPGenOptions& o = context.options;
  // Values collected while the group is read and stored only when it ends well.
  std::optional<std::int32_t> colour, processing, rowsPerDetail, units, timerInterval, rowResize;
  // An absent flag must differ from one set to no, because one of the twelve defaults to yes.
  std::array<std::optional<bool>, 12> richFlags{};  // in the order of the rich-text flag options
  std::optional<bool> displayOnly;
  std::optional<std::int32_t> backColour, inputFieldBackColour;
  std::optional<std::u16string> initialFile;
  const bool ended = ReadSettings(reader, [&](const Token& keyword) {
    // An unknown keyword gives a null property and a known one may have no generation option; both
    // end the group as an error.
    const RPRecordpaneProperty* property = rpFindRecordpaneProperty(keyword.text);
    const G option = property != nullptr ? property->generation : G::None;
    if (option == G::None || !reader.AcceptEquals()) {
      return false;
    }
    // The place of the option within its family (the margins, the label's numbers, the rich-text flags).
    const auto from = [&](G first) { return static_cast<std::size_t>(option) - static_cast<std::size_t>(first); };
    bool error = false;
    // Reads a number and records the outcome in `error`, so the cases can store the result and
    // leave the check to the return after the switch.
    auto number = [&]() -> std::optional<std::int32_t> {
      std::optional<std::int32_t> value = reader.Number();
      error = !value;
      return value;
    };
    switch (option) {
      case G::Colour:
        colour = number();
        break;
      case G::Processing:
        processing = number();
        break;
      case G::RowsPerDetail:
        rowsPerDetail = number();
        break;
      case G::Units:
        units = number();
        // A number outside 0 to 3 fails the group, so such a value does not reach the options from
        // here.
        if (units && (*units < 0 || *units > 3)) {
          return false;
        }
        break;
      case G::TimerInterval:
        timerInterval = number();
        break;
      case G::RowResize:
        rowResize = number();
        break;
      case G::MessageTitle:
        if (std::optional<std::u16string> title = reader.QuotedString()) {
          // This goes straight into the options, as do the margins, the label settings and the
          // yes/no options stored there, so it stays even if a later keyword fails the group.
          o.messageTitle = std::move(title);
        } else {
          return false;
        }
        break;
      case G::PrintMarginLeft:
      case G::PrintMarginRight:
      case G::PrintMarginTop:
      case G::PrintMarginBottom: {
        // The place in this array is the distance from PrintMarginLeft, so the four options must
        // follow one another in the enumeration in this order.
        std::int32_t* margins[] = {&o.printMarginLeft, &o.printMarginRight, &o.printMarginTop, &o.printMarginBottom};
        if (std::optional<std::int32_t> value = number()) {
          *margins[from(G::PrintMarginLeft)] = *value;
        }
        break;
      }
      case G::PrintPreviewButtons:
        o.printPreviewButtons = reader.YesNo(error);
        break;
      case G::CrosstabDynamic:
        o.crosstabDynamic = reader.YesNo(error);
        break;
      case G::LabelName:
        if (std::optional<std::u16string> name = reader.QuotedString()) {
          o.label.name = std::move(name);
        } else {
          return false;
        }
        break;
      case G::LabelWidth:
      case G::LabelHeight:
      case G::LabelRows:
      case G::LabelRowsSpacing:
      case G::LabelColumns:
      case G::LabelColumnsSpacing:
      case G::LabelEllipseHeight:
      case G::LabelEllipseWidth: {
        // The same rule holds for these eight, counted from LabelWidth. The numbers are narrowed
        // to 16 bits when stored.
        std::int16_t* targets[] = {&o.label.width,         &o.label.height,      &o.label.rows,
                                   &o.label.rowsSpacing,   &o.label.columns,     &o.label.columnsSpacing,
                                   &o.label.ellipseHeight, &o.label.ellipseWidth};
        if (std::optional<std::int32_t> value = number()) {
          *targets[from(G::LabelWidth)] = static_cast<std::int16_t>(*value);
        }
        break;
      }
      case G::LabelTopDown:
        o.label.topDown = reader.YesNo(error);
        break;
      case G::LabelSheet:
        o.label.sheet = reader.YesNo(error);
        break;
      case G::LabelShape: {
        std::optional<Token> word = reader.Word();
        if (!word) {
          return false;
        }
        // OVAL and ELLIPSE are two words for one shape. A word that names no known shape is taken
        // and leaves the shape as it was.
        if (runtime::shEqualsKeyword(word->text, u"OVAL") || runtime::shEqualsKeyword(word->text, u"ELLIPSE")) {
          o.label.shape = u"oval";
        } else if (runtime::shEqualsKeyword(word->text, u"RECTANGLE")) {
          o.label.shape = u"rectangle";
        } else if (runtime::shEqualsKeyword(word->text, u"ROUNDRECTANGLE")) {
          o.label.shape = u"roundrectangle";
        }
        break;
      }
      case G::RichTextDisplayOnly:
        displayOnly = reader.YesNo(error);
        break;
      case G::RichTextIgnored:
        // The value must still be a valid yes/no word, but it is not kept.
        reader.YesNo(error);
        break;
      case G::RichTextBackColour:
        backColour = number();
        break;
      case G::RichTextInputFieldBackColour:
        inputFieldBackColour = number();
        break;
      case G::RichTextInitialFile:
        initialFile = reader.QuotedString();
        error = !initialFile;
        break;
      case G::None:
        return false;
      default:
        // The twelve rich-text flags come here, counted from RichTextHeaderFooter. A new option
        // outside that run needs a case of its own, or its distance would not be a place in
        // richFlags.
        richFlags[from(G::RichTextHeaderFooter)] = reader.YesNo(error);
        break;
    }
    return !error;
  });
  // The values collected in the locals are dropped here; those written directly remain.
  if (!ended) {
    return false;
  }
  // These three are written even when the group does not name them, and then become 0. A
  // RECORDPANE group after TYPE=LABEL thus also resets the label's units of 2 unless it has UNITS.
  o.timerInterval = timerInterval.value_or(0);
  o.units = static_cast<std::int16_t>(units.value_or(0));
  o.rowResize = rowResize.value_or(0);
  // Without the keyword the earlier value stays, so the processing number chosen by TYPE survives
  // a RECORDPANE group that says nothing about it.
  if (processing) {
    o.processing = static_cast<std::int16_t>(*processing);
  }
  if (rowsPerDetail) {
    o.rowsPerDetail = *rowsPerDetail;
  }
  // A background colour named in the group comes first, then that of the source instance, then the
  // fixed default.
  const RPInstance* source = context.description != nullptr ? context.description->settings.sourceInstance : nullptr;
  o.colour = colour ? *colour
                    : (source != nullptr ? static_cast<std::int32_t>(source->backgroundSettings.colour) : 1073741824);
  // This is computed again now that the units are stored. A screen 1920 pixels wide gives 1440
  // pixels to convert.
  context.maxColumnWidth = context.PixelsToUnitsX(context.screenWidth * 3 / 4);
  // The rich-text values are used when the processing number is 7 by this point, from PROCESSING
  // here or from an earlier TYPE=RICHTEXT. Otherwise they are dropped.
  if (o.processing == 7) {
    RPGenOptions::RichText& r = o.richText;
    // The order must match the rich-text flag options, since both arrays share one index.
    bool* flags[] = {&r.headerFooter,   &r.wordWrap,           &r.popMenu,
                     &r.pictureFrame,   &r.inputFieldsVisible, &r.inputFieldNamesVisible,
                     &r.returnsVisible, &r.rulerBar,           &r.spacesVisible,
                     &r.tabBar,         &r.tabsVisible,        &r.toolBar};
    // Flags that were not named become no, except index 4, the visibility of the input fields,
    // which becomes yes.
    for (std::size_t i = 0; i < richFlags.size(); ++i) {
      *flags[i] = richFlags[i].value_or(i == 4);
    }
    r.displayOnly = displayOnly.value_or(false);
    r.backColour = backColour.value_or(0);
    r.inputFieldBackColour = inputFieldBackColour.value_or(0);
    // With units 2 an inch has 1000 units; otherwise 2540 are used, which is hundredths of a
    // millimetre.
    r.unitsPerInch = o.units == 2 ? 1000 : 2540;
    r.initialFile = initialFile;
  }
  return true;
}

bool ParseCrosstabGroup(OptionReader& reader) {
  // The index is the case number below: 0 to 3 are quoted lists, 4 is a yes/no flag, 5 to 7 are
  // counts and 8 is the list of computations.
  static constexpr std::array<std::u16string_view, 9> kKeywords = {u"COLUMNS",     u"ROWS",         u"VALUES",
                                                                   u"SOURCENAMES", u"CROSSTABONLY", u"NUMROWS",
                                                                   u"NUMVALUES",   u"NUMCOLUMNS",   u"COMPUTATIONS"};
  RPGenOptions& o = reader.context().options;
  return ReadSettings(reader, [&](const Token& keyword) {
    const int index = Lookup(keyword.text, kKeywords);
    if (index < 0 || !reader.AcceptEquals()) {
      return false;
    }
    bool error = false;
    switch (index) {
      case 0:
      case 1:
      case 2:
      case 3: {
        // No error is raised here for a missing quoted string. The option is emptied, and the loop
        // goes on with the next token.
        std::optional<std::u16string>* lists[] = {&o.crosstabColumns, &o.crosstabRows, &o.crosstabValues,
                                                  &o.crosstabSourceNames};
        *lists[index] = reader.QuotedString();
        break;
      }
      case 4:
        o.crosstabOnly = reader.YesNo(error);
        break;
      case 5:
      case 6:
      case 7: {
        // The counts stand in the order of the keywords, rows, values, columns, which is not the
        // order of the lists above.
        std::int32_t* counts[] = {&o.crosstabRowCount, &o.crosstabValueCount, &o.crosstabColumnCount};
        std::optional<std::int32_t> value = reader.Number();
        error = !value;
        if (value) {
          *counts[index - 5] = *value;
        }
        break;
      }
      default: {
        // The names fill a list of NUMVALUES x 20 characters; names that do not fit are left out.
        o.computations.clear();
        // The room depends on the count read so far, so NUMVALUES must come before COMPUTATIONS.
        // Raising a negative count to 0 keeps it from turning into a huge unsigned size.
        std::size_t room = static_cast<std::size_t>(std::max(0, o.crosstabValueCount)) * 20;
        while (std::optional<std::u16string> name = reader.QuotedString()) {
          // An empty string ends the list before the next keyword is read.
          if (name->empty()) {
            break;
          }
          // A name takes its length plus one. With two values there are 40 characters: a name of
          // 10 takes 11 and leaves 29.
          if (name->size() + 1 <= room) {
            room -= name->size() + 1;
            o.computations.push_back(std::move(*name));
          } else {
            // Once a name does not fit, later ones are left out too, even short ones. They are
            // still read, so that the group can reach its end.
            room = 0;
          }
        }
        break;
      }
    }
    return !error;
  });
}

bool ParseGroupGroup(OptionReader& reader) {
  RPGenOptions& o = reader.context().options;
  // The numbers are gathered here and replace the stored columns when the group ends well; the two
  // page flags are set at once.
  std::vector<std::int16_t> columns;
  for (;;) {
    // Numbers and words may come in any order: GROUP(1 2 NEWPAGE) gives the columns 1 and 2 and a
    // new page.
    if (std::optional<std::int32_t> number = reader.Number()) {
      columns.push_back(static_cast<std::int16_t>(*number));
      continue;
    }
    std::optional<Token> word = reader.Word();
    if (!word) {
      break;
    }
    if (runtime::shEqualsKeyword(word->text, u"NEWPAGE")) {
      o.newPage = true;
    } else if (runtime::shEqualsKeyword(word->text, u"RESETPAGECOUNT")) {
      o.resetPageCount = true;
    } else {
      return false;
    }
  }
  // An empty group stores an empty list, which makes rpParseGenerationStyle fall back from the
  // group style to the tabular one.
  o.groupColumns = std::move(columns);
  return true;
}

bool ParseHtmlTableGroup(OptionReader& reader) {
  // The first three words take numbers and match the places in `targets`; the last two take yes or
  // no.
  static constexpr std::array<std::u16string_view, 5> kKeywords = {u"BORDER", u"CELLPADDING", u"CELLSPACING",
                                                                   u"GENERATECSS", u"NOWRAP"};
  RPGenOptions& o = reader.context().options;
  for (;;) {
    std::optional<Token> keyword = reader.Word();
    if (!keyword) {
      return true;
    }
    const int index = Lookup(keyword->text, kKeywords);
    if (index < 0 || !reader.AcceptEquals()) {
      return false;
    }
    if (index <= 2) {
      std::optional<std::int32_t> value = reader.Number();
      if (!value) {
        return false;
      }
      std::int32_t* targets[] = {&o.htmlBorder, &o.htmlCellPadding, &o.htmlCellSpacing};
      *targets[index] = *value;
    } else {
      bool error = false;
      (index == 3 ? o.htmlGenerateCss : o.htmlNoWrap) = reader.YesNo(error);
      if (error) {
        return false;
      }
    }
  }
}

bool ReadStyleText(OptionReader& reader) {
  // The position of a word is the case number in the switch, with TITLE handled by the default
  // case.
  static constexpr std::array<std::u16string_view, 8> kGroups = {u"COLUMN",    u"CROSSTAB", u"RECORDPANE", u"GROUP",
                                                                 u"HTMLTABLE", u"STYLE",    u"TEXT",       u"TITLE"};
  // Groups may come in any order and more than once. They work on the same options, so a later
  // group can overwrite what an earlier one set.
  for (;;) {
    if (reader.lex().Accept(TokenKind::EndOfText)) {
      return true;
    }
    std::optional<Token> word = reader.Word();
    if (!word) {
      return true;  // the rest is not read
    }
    const int group = Lookup(word->text, kGroups);
    // A group word without its opening parenthesis is an error, unlike a token that is no word,
    // which ends the reading quietly.
    if (group < 0 || !reader.lex().Accept(TokenKind::OpenParen)) {
      return false;
    }
    bool ok = false;
    switch (group) {
      case 0:
        ok = ParseTextOrColumnGroup(reader, true);
        break;
      case 1:
        ok = ParseCrosstabGroup(reader);
        break;
      case 2:
        ok = ParseRecordpaneGroup(reader);
        break;
      case 3:
        ok = ParseGroupGroup(reader);
        break;
      case 4:
        ok = ParseHtmlTableGroup(reader);
        break;
      case 5:
        ok = ParseStyleGroup(reader);
        break;
      case 6:
        ok = ParseTextOrColumnGroup(reader, false);
        break;
      default:
        // TITLE holds one quoted string and no keywords. Without the string, `ok` stays false.
        if (std::optional<std::u16string> title = reader.QuotedString()) {
          reader.context().options.title = std::move(title);
          ok = true;
        }
        break;
    }
    // The settings loops stop at the first token that is not a word, so this check is what catches
    // a stray token inside a group.
    if (!ok || !reader.lex().Accept(TokenKind::CloseParen)) {
      return false;
    }
  }
}

}  // namespace

// Puts the options back to their starting values. The context must already have its description,
// screen width and resolution, since the measures are computed from them.
void rpSynInitOptions(RPSynGenContext& context) {
  RPGenOptions& o = context.options;
  // The units are saved because the assignment below clears the options. They are kept when there
  // is no source instance to take them from.
  const std::int16_t units = o.units;
  const RPInstance* source = context.description != nullptr ? context.description->settings.sourceInstance : nullptr;
  o = RPGenOptions{};
  // The units are put back before the pixel measures below are converted.
  o.units = source != nullptr ? static_cast<std::int16_t>(source->units) : units;
  o.colour = source != nullptr ? static_cast<std::int32_t>(source->backgroundSettings.colour) : 1073741824;
  o.leftMargin.value = o.horizontalSpread.value = context.PixelsToUnitsX(1);
  o.headerTopMargin.value = o.headerBottomMargin.value = context.PixelsToUnitsY(1);
  o.detailTopMargin.value = o.detailBottomMargin.value = context.PixelsToUnitsY(1);
  // These starting values are not marked as given, so rpSynStyleDefaults may still replace those
  // it covers.
  o.verticalSpread.value = context.PixelsToUnitsY(15);
  context.maxColumnWidth = context.PixelsToUnitsX(context.screenWidth) * 3 / 4;
  o.columnFont = {u"Tahoma", 13, 0, 400, false, false, false, 0, 34};
  o.textFont = {u"Tahoma", 13, 0, 400, false, false, false, 0, 34};
}

// Fills in what the style text left open. It must run after the reading, because it depends on the
// final style, processing number and borders and on which measures were given.
void rpSynStyleDefaults(RPSynGenContext& context) {
  RPGenOptions& o = context.options;
  auto spreadAndMargins = [&] {
    if (!o.horizontalSpread.given) {
      o.horizontalSpread.value = context.PixelsToUnitsX(4);
    }
    // The left margin follows the spread, so the spread has to be settled first:
    // HORIZONTAL_SPREAD=20 without LEFT_MARGIN gives a left margin of 20.
    if (!o.leftMargin.given) {
      o.leftMargin.value = o.horizontalSpread.value;
    }
    for (RPGenOptions::Measure* m :
         {&o.headerTopMargin, &o.headerBottomMargin, &o.detailTopMargin, &o.detailBottomMargin}) {
      if (!m->given) {
        m->value = context.PixelsToUnitsY(4);
      }
    }
  };
  // A plain tabular style gets the wider spacing when its columns or texts have a border. Without
  // one it keeps the values of rpSynInitOptions.
  if (o.style == GenStyle::Tabular && o.processing == 0 && !o.query && (o.columnBorder != 0 || o.textBorder != 0)) {
    spreadAndMargins();
  } else if (o.style == GenStyle::Form) {
    // In a form the left margin and the spread default to 8 pixels independently; a given spread
    // does not carry over to the margin.
    if (!o.leftMargin.given) {
      o.leftMargin.value = context.PixelsToUnitsX(8);
    }
    if (!o.horizontalSpread.given) {
      o.horizontalSpread.value = context.PixelsToUnitsX(8);
    }
  } else if (o.style == GenStyle::Group && o.processing != 9) {
    spreadAndMargins();
  }
  // A margin of 0 counts as not set, even when the text says 0. The default is a quarter of an
  // inch: 96 dpi gives 24 pixels, converted to units.
  if (o.printMarginLeft == 0) {
    o.printMarginLeft = context.PixelsToUnitsX(context.dpiX / 4);
  }
  if (o.printMarginRight == 0) {
    o.printMarginRight = context.PixelsToUnitsX(context.dpiX / 4);
  }
  if (o.printMarginTop == 0) {
    o.printMarginTop = context.PixelsToUnitsY(context.dpiY / 4);
  }
  if (o.printMarginBottom == 0) {
    o.printMarginBottom = context.PixelsToUnitsY(context.dpiY / 4);
  }
}

bool rpParseGenerationStyle(RPSynGenContext& context, const std::u16string* style) {
  // The reset comes first, so options from an earlier style text do not carry over apart from the
  // units.
  rpSynInitOptions(context);
  // Without a style text the starting values stand as they are; rpSynStyleDefaults is not run, so
  // the print margins get no quarter-inch default here.
  if (style == nullptr || style->empty()) {
    return true;
  }
  OptionReader reader(context, *style);
  const bool read = ReadStyleText(reader);
  // Also after a fault: a definition made from the options read so far must not be a group report without group
  // columns, which would not compile.
  RPGenOptions& o = context.options;
  if (o.style == GenStyle::Group && o.groupColumns.empty()) {
    o.style = GenStyle::Tabular;
  }
  // Both tree types get the tree settings, whether the number came from TYPE or from PROCESSING.
  // This too is done before the error is reported.
  if (o.processing == 8 || o.processing == 9) {
    o.tree = {true, true, false, 32, 0, 0};
  }
  // After a fault the message carries the whole style text, and the options keep what was read,
  // without the style defaults.
  if (!read) {
    context.SetError(
        runtime::MessageText(runtime::string_id::kStyleStringIsNotValid, {std::u16string_view(*style)}).value_or(u""));
    return false;
  }
  rpSynStyleDefaults(context);
  return true;
}

}  // namespace rp
