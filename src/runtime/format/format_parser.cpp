// Reads display-format texts into sections of codes.

#include <fmt/format.h>

#include <array>
#include <utility>

#include "runtime/format/format_sections.h"
#include "runtime/text/text_basics.h"

namespace rp::runtime::format_detail {
namespace {

// Indexed by the numeric value of FormatKind, so the entries must stay in the order of that enum.
constexpr std::size_t kMaxSections[] = {4, 2, 2};  // by FormatKind

bool IsLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Removes spaces at both ends, but no other white space, and upper-cases the rest, so that names
// can be compared with upper-case constants.
std::u16string UpperTrimmed(std::u16string_view text) {
  while (!text.empty() && text.front() == u' ') {
    text.remove_prefix(1);
  }
  while (!text.empty() && text.back() == u' ') {
    text.remove_suffix(1);
  }
  std::u16string result;
  for (char16_t c : text) {
    result += shUpperKeywordChar(c);
  }
  return result;
}

// For error messages, which are narrow strings: a unit outside ASCII becomes "?".
std::string Narrow(std::u16string_view text) {
  std::string result;
  for (char16_t c : text) {
    result += c < 0x80 ? static_cast<char>(c) : '?';
  }
  return result;
}

struct NamedColour {
  std::u16string_view name;
  FormatColour colour;
};
// Names are in upper case because ColourNamed compares exactly and its caller passes upper-cased
// text. Red is the low byte, so "BLUE" is 0xFF0000.
constexpr std::array<NamedColour, 8> kColours = {{{u"BLACK", 0x000000},
                                                  {u"BLUE", 0xFF0000},
                                                  {u"CYAN", 0xFFFF00},
                                                  {u"GREEN", 0x00FF00},
                                                  {u"MAGENTA", 0xFF00FF},
                                                  {u"RED", 0x0000FF},
                                                  {u"WHITE", 0xFFFFFF},
                                                  {u"YELLOW", 0x00FFFF}}};

// Looks for a colour name first and then reads the text as a decimal colour value, so "[255]"
// gives the same colour as "[RED]". Nothing is returned for other text, which Bracket then tries
// as a format name.
std::optional<FormatColour> ColourNamed(std::u16string_view name) {
  for (const NamedColour& entry : kColours) {
    if (entry.name == name) {
      return entry.colour;
    }
  }
  // Ten digits are enough for the largest colour, 2147483647, and keep the sum below far from
  // overflowing 64 bits.
  if (name.empty() || name.size() > 10) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  for (char16_t c : name) {
    if (c < u'0' || c > u'9') {
      return std::nullopt;
    }
    value = value * 10 + (c - u'0');
  }
  if (value > 0x7FFFFFFFu) {
    return std::nullopt;  // the colour word is a signed 32-bit value
  }
  return static_cast<FormatColour>(value);
}

// Rebuilds a short-date pattern with its day, month and year codes in `order`.
std::u16string ReorderShortDate(std::u16string_view pattern, DateOrder order, std::u16string_view separator) {
  // Keeps the width of each field but not the pattern's own separators: "dd.mm.yyyy" in
  // month-day-year order with the separator "." becomes "mm\.dd\.yyyy".
  std::u16string day, month, year;
  for (std::size_t i = 0; i < pattern.size();) {
    const char16_t c = shUpperKeywordChar(pattern[i]);
    std::size_t run = i;
    while (run < pattern.size() && shUpperKeywordChar(pattern[run]) == c) {
      ++run;
    }
    std::u16string* field = c == u'D' ? &day : c == u'M' ? &month : c == u'Y' ? &year : nullptr;
    // The first run of a letter sets the field; later runs of the same letter are passed over.
    if (field != nullptr && field->empty()) {
      field->assign(pattern.substr(i, run - i));
    }
    i = run;
  }
  // A pattern that lacks one of the three fields cannot be reordered and is used unchanged.
  if (day.empty() || month.empty() || year.empty()) {
    return std::u16string(pattern);
  }
  std::u16string quotedSep;  // each character escaped, so that no separator reads as a code
  for (char16_t c : separator.empty() ? std::u16string_view(u"/") : separator) {
    quotedSep += u'\\';
    quotedSep += c;
  }
  switch (order) {
    case DateOrder::DayMonthYear:
      return day + quotedSep + month + quotedSep + year;
    case DateOrder::YearMonthDay:
      return year + quotedSep + month + quotedSep + day;
    case DateOrder::MonthDayYear:
      break;
  }
  return month + quotedSep + day + quotedSep + year;
}

// Reads one format text from left to right into sections of tokens. Step and its helpers turn
// characters into tokens; Finish then settles what depends on neighbouring tokens. A parser serves
// one Run, since its position and error are not reset, and it holds a view of the text and a
// reference to the settings, so both must outlive it.
class Parser {
 public:
  Parser(std::u16string_view text, FormatKind kind, const RegionalSettings& settings, std::optional<DateOrder> order,
         int depth)
      : text_(text), kind_(kind), settings_(settings), order_(order), depth_(depth) {}

  std::optional<std::vector<Section>> Run(FormatError* error) {
    // Starting with one section means that a successful result has at least one, which lets
    // callers take element 0 without a test.
    std::vector<Section> sections(1);
    while (pos_ < text_.size() && error_.empty()) {
      const char16_t c = text_[pos_];
      // A semicolon inside quotes, inside brackets or after a backslash does not arrive here,
      // because Step takes those constructs whole.
      if (c == u';') {
        Finish(sections.back());
        // The limit is met at the separator, before anything follows it: "0;0;0;0;" is refused at
        // its fourth semicolon although the fifth section would be empty.
        if (sections.size() == kMaxSections[static_cast<int>(kind_)]) {
          Fail("too many sections");
          break;
        }
        sections.emplace_back();
        ++pos_;
      } else {
        Step(sections.back());
      }
    }
    if (error_.empty()) {
      Finish(sections.back());
    }
    if (!error_.empty()) {
      if (error != nullptr) {
        *error = FormatError{errorAt_, error_};
      }
      return std::nullopt;
    }
    return sections;
  }

 private:
  // Keeps the first error, so a later failure cannot hide the cause. The offset is the current
  // position: for errors found by Finish that is the semicolon or the end of the text, not the
  // token at fault.
  void Fail(std::string message) {
    if (!error_.empty()) {
      return;
    }
    error_ = std::move(message);
    errorAt_ = pos_;
  }

  // Joins neighbouring literals into one token, so `"a"\b` becomes the single literal "ab".
  static void AddLiteral(Section& section, std::u16string_view text) {
    if (!section.tokens.empty() && section.tokens.back().code == Code::Literal) {
      section.tokens.back().text += text;
    } else {
      section.tokens.push_back(Token{Code::Literal, std::u16string(text)});
    }
  }

  // Takes one construct and moves the position past it, or fails. Quotes, backslashes and brackets
  // come first because they mean the same in the three kinds of format.
  void Step(Section& section) {
    const char16_t c = text_[pos_];
    if (c == u'"') {
      const std::size_t end = text_.find(u'"', pos_ + 1);
      if (end == std::u16string_view::npos) {
        return Fail("quoted text without its closing quote");
      }
      // Nothing is escaped inside quotes; a backslash there is plain text and the next quote ends
      // the literal.
      AddLiteral(section, text_.substr(pos_ + 1, end - pos_ - 1));
      pos_ = end + 1;
    } else if (c == u'\\') {
      if (pos_ + 1 >= text_.size()) {
        return Fail("\"\\\" at the end of the format");
      }
      AddLiteral(section, text_.substr(pos_ + 1, 1));
      pos_ += 2;
    } else if (c == u'[') {
      const std::size_t end = text_.find(u']', pos_ + 1);
      if (end == std::u16string_view::npos) {
        return Fail("\"[\" without its closing \"]\"");
      }
      Bracket(section, UpperTrimmed(text_.substr(pos_ + 1, end - pos_ - 1)));
      // The position stays on the "[" after a failure, so that the error points at the bracket and
      // not behind it.
      if (error_.empty()) {
        pos_ = end + 1;
      }
    } else if (kind_ == FormatKind::Number) {
      NumberCode(section);
    } else if (kind_ == FormatKind::DateTime) {
      DateCode(section);
    } else {
      if (c == u'@') {
        section.tokens.push_back(Token{Code::Char});
      } else {
        AddLiteral(section, text_.substr(pos_, 1));
      }
      ++pos_;
    }
  }

  // Applies the name between brackets, already trimmed and upper-cased: a colour is stored in the
  // section, "GENERAL" becomes one token, and a regional name is replaced by the tokens of its
  // pattern. A name that belongs to another kind, such as "[TIME]" in a number format, is refused
  // like an unknown one.
  void Bracket(Section& section, const std::u16string& name) {
    if (const std::optional<FormatColour> colour = ColourNamed(name)) {
      if (section.colour) {
        return Fail("a section with two colours");
      }
      section.colour = colour;
      return;
    }
    if (name == u"GENERAL") {
      const Code code = kind_ == FormatKind::Number     ? Code::General
                        : kind_ == FormatKind::DateTime ? Code::GeneralDate
                                                        : Code::Whole;
      section.tokens.push_back(Token{code});
      return;
    }
    std::u16string pattern;
    if (kind_ == FormatKind::Number && name == u"CURRENCY") {
      pattern = settings_.currencyFormat;
    } else if (kind_ == FormatKind::DateTime && name == u"SHORTDATE") {
      pattern = order_ ? ReorderShortDate(settings_.shortDate, *order_, settings_.dateSeparator) : settings_.shortDate;
    } else if (kind_ == FormatKind::DateTime && name == u"LONGDATE") {
      pattern = settings_.longDate;
    } else if (kind_ == FormatKind::DateTime && name == u"TIME") {
      pattern = settings_.timeFormat;
    } else {
      return Fail(fmt::format("\"[{}]\" is no colour or format name here", Narrow(name)));
    }
    // Stops endless recursion, for example when the short-date setting is itself "[SHORTDATE]".
    // Colours and "[GENERAL]" were handled above and remain usable inside a regional pattern.
    if (depth_ > 0) {
      return Fail("a regional pattern names another format");
    }
    Parser nested(pattern, kind_, settings_, std::nullopt, depth_ + 1);
    FormatError nestedError;
    std::optional<std::vector<Section>> sections = nested.Run(&nestedError);
    if (!sections) {
      // The nested offset counts within the regional pattern, so just its message is passed on;
      // Fail adds the position of the bracket in this text.
      return Fail(fmt::format("the regional pattern of [{}]: {}", Narrow(name), nestedError.message));
    }
    // A regional pattern used inside a longer format contributes its first section; its other
    // sections are not used.
    std::vector<Token>& first = (*sections)[0].tokens;
    section.tokens.insert(section.tokens.end(), first.begin(), first.end());
  }

  // Reads one number code. Punctuation that is no code stands for itself, but an unquoted letter
  // is an error, so a mistyped code does not pass as text.
  void NumberCode(Section& section) {
    const char16_t c = text_[pos_];
    if (c == u'0' || c == u'#') {
      Token token{Code::Digit};
      token.zero = c == u'0';
      section.tokens.push_back(token);
      ++pos_;
    } else if (c == u'.') {
      bool seen = false;
      for (const Token& token : section.tokens) {
        seen = seen || token.code == Code::DecimalPoint;
      }
      // A section has one decimal point; a further one is literal text, so "0.0.0" has a plain "."
      // before its last digit.
      if (seen) {
        AddLiteral(section, u".");
      } else {
        section.tokens.push_back(Token{Code::DecimalPoint});
      }
      ++pos_;
    } else if (c == u',') {
      // What a comma does depends on the tokens on both sides, so FinishNumber decides it once the
      // section is complete.
      section.tokens.push_back(Token{Code::Comma});
      ++pos_;
    } else if (c == u'%') {
      section.tokens.push_back(Token{Code::Percent});
      ++pos_;
    } else if ((c == u'E' || c == u'e') && pos_ + 1 < text_.size() &&
               (text_[pos_ + 1] == u'+' || text_[pos_ + 1] == u'-')) {
      Token token{Code::Exponent};
      token.upper = c == u'E';
      token.plus = text_[pos_ + 1] == u'+';
      pos_ += 2;
      int digits = 0;
      // The exponent's placeholders are taken here and make no Digit tokens. Zeros count towards
      // the width and "#" does not: "E+00" has width 2, "E+#0" width 1, and "E+##" is raised to 1
      // below.
      while (pos_ < text_.size() && (text_[pos_] == u'0' || text_[pos_] == u'#')) {
        if (text_[pos_] == u'0') {
          ++token.width;
        }
        ++digits;
        ++pos_;
      }
      if (digits == 0) {
        return Fail("an exponent without digit placeholders");
      }
      if (token.width == 0) {
        token.width = 1;
      }
      section.tokens.push_back(token);
    } else if (IsLetter(c)) {
      // "General" is also read without brackets, in any letter case. A slice that trimming
      // shortened has fewer than seven characters and so cannot match.
      if (UpperTrimmed(text_.substr(pos_, 7)) == u"GENERAL") {
        section.tokens.push_back(Token{Code::General});
        pos_ += 7;
        return;
      }
      Fail(fmt::format("the letter \"{}\" is no number code (quote literal text)", static_cast<char>(c)));
    } else if (c == u'@') {
      Fail("\"@\" is a text code");
    } else {
      AddLiteral(section, text_.substr(pos_, 1));
      ++pos_;
    }
  }

  // Reads one date code: an AM/PM marker, or a run of one letter whose length chooses the form.
  // Letter case does not matter within a run, so "Mm" is the two-digit month.
  void DateCode(Section& section) {
    const char16_t c = shUpperKeywordChar(text_[pos_]);
    if (!IsLetter(c)) {
      AddLiteral(section, text_.substr(pos_, 1));
      ++pos_;
      return;
    }
    if (c == u'A') {
      // The markers are tested before the run is counted, as they mix letters with a slash. An "A"
      // that starts neither of them reaches the default case and is refused.
      const std::u16string five = UpperTrimmed(text_.substr(pos_, 5));
      const bool full = five == u"AM/PM";
      if (full || UpperTrimmed(text_.substr(pos_, 3)) == u"A/P") {
        Token token{Code::AmPm};
        // The case of the first letter sets the case of the whole marker, so "Am/pm" counts as
        // upper.
        token.upper = text_[pos_] == u'A';
        token.letter = !full;
        section.tokens.push_back(token);
        pos_ += full ? 5 : 3;
        return;
      }
    }
    std::size_t run = pos_;
    while (run < text_.size() && shUpperKeywordChar(text_[run]) == c) {
      ++run;
    }
    const int count = static_cast<int>(run - pos_);
    Token token;
    switch (c) {
      case u'D':
        // Four or more letters give the full name, so "ddddd" reads as "dddd". The month codes
        // below follow the same rule.
        token.code = count == 1 ? Code::Day : count == 2 ? Code::Day2 : count == 3 ? Code::DayShortName : Code::DayName;
        break;
      case u'M':
        // One or two letters are taken as a month for now; FinishDate turns them into minutes
        // where they stand next to hours or seconds.
        token.code = count == 1   ? Code::Month
                     : count == 2 ? Code::Month2
                     : count == 3 ? Code::MonthShortName
                                  : Code::MonthName;
        break;
      case u'Y':
        // Three letters already give the four-digit year.
        token.code = count <= 2 ? Code::Year2 : Code::Year4;
        break;
      case u'H':
        token.code = count == 1 ? Code::Hour : Code::Hour2;
        break;
      case u'S':
        token.code = count == 1 ? Code::Second : Code::Second2;
        break;
      case u'F':
        if (count > 6) {
          return Fail("more than six fraction digits");
        }
        token.code = Code::Fraction;
        token.width = count;
        break;
      default:
        return Fail(
            fmt::format("the letter \"{}\" is no date code (quote literal text)", static_cast<char>(text_[pos_])));
    }
    section.tokens.push_back(token);
    pos_ = run;
  }

  void Finish(Section& section) {
    if (kind_ == FormatKind::Number) {
      FinishNumber(section);
    }
    if (kind_ == FormatKind::DateTime) {
      FinishDate(section);
    }
    if (kind_ == FormatKind::String) {
      FinishString(section);
    }
  }

  // Works in two passes. The first counts placeholders, marks those after the point and refuses
  // contradictions; the second replaces the commas and needs the fraction marks of the first.
  void FinishNumber(Section& section) {
    std::vector<Token>& tokens = section.tokens;
    bool afterPoint = false;
    bool afterExponent = false;
    for (Token& token : tokens) {
      if (token.code == Code::DecimalPoint) {
        afterPoint = true;
      }
      if (token.code == Code::Exponent) {
        if (afterExponent) {
          return Fail("two exponents in one section");
        }
        afterExponent = true;
        section.exponent = true;
      }
      if (token.code == Code::Digit) {
        // The exponent's own digits were consumed with it, so this is a separate placeholder
        // further on, as in "0E+0 0".
        if (afterExponent) {
          return Fail("a digit placeholder after the exponent");
        }
        token.fraction = afterPoint;
        section.hasDigits = true;
        (afterPoint ? section.fractionDigits : section.integerDigits)++;
        // For now this notes that the integer part has a "#"; the final value is worked out after
        // the loop.
        if (!afterPoint && !token.zero) {
          section.engineering = true;
        }
      }
      if (token.code == Code::Percent) {
        // The scale is a power of ten, so each percent sign multiplies by 100: "0%%" has scale 4.
        section.scale += 2;
      }
      if (token.code == Code::General) {
        section.general = true;
      }
    }
    if (section.general && section.hasDigits) {
      return Fail("\"[GENERAL]\" together with digit placeholders");
    }
    if (section.general && section.exponent) {
      return Fail("\"[GENERAL]\" together with an exponent");
    }
    // Stays set for an exponent format with several integer placeholders of which at least one is
    // "#": "##0.0E+0" has it, "0.0E+0" and "00E+0" do not.
    section.engineering = section.exponent && section.engineering && section.integerDigits > 1;
    // Commas: between integer placeholders they group thousands; right after a placeholder they scale by 1000.
    std::vector<Token> resolved;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      if (tokens[i].code != Code::Comma) {
        resolved.push_back(std::move(tokens[i]));
        continue;
      }
      // A run of commas is judged as a whole, by the token before it and the one after it.
      std::size_t next = i;
      while (next < tokens.size() && tokens[next].code == Code::Comma) {
        ++next;
      }
      const bool afterDigit = !resolved.empty() && resolved.back().code == Code::Digit;
      const bool beforeIntegerDigit =
          next < tokens.size() && tokens[next].code == Code::Digit && !tokens[next].fraction;
      // "#,##0" groups, and "0,,0" groups just the same: the number of commas makes no difference
      // here.
      if (afterDigit && beforeIntegerDigit && !resolved.back().fraction) {
        section.grouping = true;
      } else if (afterDigit && !(next < tokens.size() && tokens[next].code == Code::Digit)) {
        // Three powers of ten per comma: "0,," has scale -6, and "0,%" ends at -3 + 2 = -1.
        section.scale -= 3 * static_cast<int>(next - i);
      } else {
        // What is left is plain text: commas with no placeholder before them, as in ",0", or
        // between fraction digits, as in "0.0,0".
        Token literal{Code::Literal, std::u16string(next - i, u',')};
        if (!resolved.empty() && resolved.back().code == Code::Literal) {
          resolved.back().text += literal.text;
        } else {
          resolved.push_back(std::move(literal));
        }
      }
      // The loop's own increment then moves on to the first token after the run.
      i = next - 1;
    }
    tokens = std::move(resolved);
  }

  static bool IsHour(Code code) { return code == Code::Hour || code == Code::Hour2; }
  static bool IsSecond(Code code) { return code == Code::Second || code == Code::Second2; }

  void FinishDate(Section& section) {
    std::vector<Token>& tokens = section.tokens;
    // "m" and "mm" are minutes right after an hour code or right before a seconds code, literals between.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      if (tokens[i].code == Code::AmPm) {
        section.twelveHour = true;
      }
      // Month names, "mmm" and longer, are not candidates for minutes.
      if (tokens[i].code != Code::Month && tokens[i].code != Code::Month2) {
        continue;
      }
      std::size_t before = i;
      while (before > 0 && tokens[before - 1].code == Code::Literal) {
        --before;
      }
      std::size_t after = i + 1;
      while (after < tokens.size() && tokens[after].code == Code::Literal) {
        ++after;
      }
      // In "yyyy-mm-dd hh:mm:ss" the first "mm" lies between year and day and stays a month, while
      // the second follows the hour. Any code in between breaks the link, so in "h AM/PM mm" the
      // "mm" remains a month.
      const bool minute =
          (before > 0 && IsHour(tokens[before - 1].code)) || (after < tokens.size() && IsSecond(tokens[after].code));
      if (minute) {
        tokens[i].code = tokens[i].code == Code::Month ? Code::Minute : Code::Minute2;
      }
    }
  }

  // A lone "@" gets the code that "[GENERAL]" has in text formats, so both stand for the whole
  // text. With two or more, the tokens keep the Char code.
  static void FinishString(Section& section) {
    int chars = 0;
    for (const Token& token : section.tokens) {
      chars += token.code == Code::Char ? 1 : 0;
    }
    if (chars != 1) {
      return;
    }
    for (Token& token : section.tokens) {
      if (token.code == Code::Char) {
        token.code = Code::Whole;
      }
    }
  }

  std::u16string_view text_;
  FormatKind kind_;
  const RegionalSettings& settings_;
  std::optional<DateOrder> order_;
  int depth_;
  std::size_t pos_ = 0;
  // Empty means that no error has occurred; Run tests this to stop, so a message passed to Fail
  // must not be empty.
  std::string error_;
  std::size_t errorAt_ = 0;
};

// The ISO form stands in for a "[GENERAL]" date form whose regional pattern cannot be read.
constexpr std::array<std::u16string_view, 3> kIsoGeneralForms = {u"yyyy-mm-dd", u"hh:mm:ss", u"yyyy-mm-dd hh:mm:ss"};
// Date, time and both together, in the same order as the ISO forms above, because one index
// selects from the two arrays.
constexpr std::array<std::u16string_view, 3> kGeneralForms = {u"[SHORTDATE]", u"[TIME]", u"[SHORTDATE] [TIME]"};

}  // namespace

// Parses the text into sections and, for date-time formats, also prepares the three general forms
// with the same settings and date order. `prepared.text` keeps the caller's text even when another
// source is parsed in its place.
std::optional<DisplayFormat::Prepared> ParseFormat(std::u16string_view text, FormatKind kind,
                                                   const RegionalSettings& settings,
                                                   std::optional<DateOrder> shortDateOrder, FormatError* error) {
  DisplayFormat::Prepared prepared;
  prepared.kind = kind;
  prepared.text = std::u16string(text);
  std::u16string_view source = text;
  std::u16string whole = UpperTrimmed(text);
  // A text of spaces alone counts as empty too.
  if (whole.empty()) {
    source = u"[GENERAL]";
  }
  // When the name is the entire format, its pattern is parsed as the format itself, so that all
  // its sections are kept; Bracket would take just the first.
  if (kind == FormatKind::Number && whole == u"[CURRENCY]") {
    source = settings.currencyFormat;
  }
  // A replaced source starts at depth 1, so a currency pattern that names "[CURRENCY]" again is
  // refused. "[GENERAL]" is not affected by the depth. If the pattern equals the text exactly,
  // parsing starts at 0 and the nested parser refuses it one level down.
  Parser parser(source, kind, settings, shortDateOrder, source == text ? 0 : 1);
  std::optional<std::vector<Section>> sections = parser.Run(error);
  if (!sections) {
    return std::nullopt;
  }
  prepared.sections = std::move(*sections);
  if (kind == FormatKind::DateTime) {
    for (std::size_t i = 0; i < kGeneralForms.size(); ++i) {
      // No error is passed on, because an unreadable regional pattern leads to the ISO form and
      // does not make the caller's format fail.
      std::optional<std::vector<Section>> form =
          Parser(kGeneralForms[i], kind, settings, shortDateOrder, 0).Run(nullptr);
      if (!form) {
        form = Parser(kIsoGeneralForms[i], kind, settings, std::nullopt, 0).Run(nullptr);
      }
      // The ISO forms consist of valid codes and literals, so `form` has a value here whichever
      // way it was obtained.
      prepared.generalDate.push_back(std::move((*form)[0]));
    }
  }
  return prepared;
}

}  // namespace rp::runtime::format_detail
