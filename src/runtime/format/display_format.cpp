/*
 * Turns numbers, date-times and text into display text and an optional colour by a prepared
 * format. Preparing parses the format once into an immutable shared object; each formatting call
 * then checks that the format's kind suits the value, chooses a section and hands it to the
 * number, date or text writer. The calls that return a FormattedText wrap those that write into
 * the caller's strings, so both follow the same path. A format that was never prepared accepts
 * every kind of value and writes it in a general form.
 */
#include "runtime/format/display_format.h"

#include <cmath>
#include <cstdint>
#include <functional>

#include "runtime/format/format_sections.h"

namespace rp::runtime {

using format_detail::Code;
using format_detail::DigitString;
using format_detail::Section;

namespace {

const RegionalSettings& SettingsOf(const FormatContext& context) {
  return context.settings != nullptr ? *context.settings : CurrentRegionalSettings();
}

const DateNames& NamesOf(const FormatContext& context) {
  return context.names != nullptr ? *context.names : DateNames::English();
}

void NumberText(std::u16string& text, std::optional<FormatColour>& colour, const Section& section,
                const DigitString& magnitude, bool withMinus, const FormatContext& context) {
  format_detail::WriteNumber(text, section, magnitude, withMinus, SettingsOf(context));
  colour = section.colour;
}

// Picks the section by sign: negative values use the second section without minus sign when there is one, zero
// the third when there is one.
void FormatDigits(std::u16string& text, std::optional<FormatColour>& colour, const std::vector<Section>& sections,
                  DigitString digits, const FormatContext& context) {
  // The sign is taken off the digits and passed on separately. With two sections, -5 is written by
  // the second as 5, and any minus must come from that section's own text; with one section, the
  // first writes it and is told to add the minus.
  const bool negative = digits.negative;
  digits.negative = false;
  if (negative && sections.size() >= 2) {
    NumberText(text, colour, sections[1], digits, false, context);
  } else if (digits.IsZero() && sections.size() >= 3) {
    // With fewer than three sections, zero falls through to the first one.
    NumberText(text, colour, sections[2], digits, false, context);
  } else {
    NumberText(text, colour, sections[0], digits, negative, context);
  }
}

// The text of a number without a prepared format.
void GeneralNumber(std::u16string& text, const DigitString& digits, const FormatContext& context,
                   bool allowScientific) {
  format_detail::TextSink sink(text);
  if (digits.negative) {
    sink.Put(u'-');
  }
  format_detail::GeneralText(sink, digits, SettingsOf(context).decimalSeparator, allowScientific);
}

// Whether a number format writes every value as "[GENERAL]" alone does: one section, without colour.
bool WritesGeneralAlone(const std::vector<Section>& sections) {
  // The single token rules out literals around the general code, and a colour must be absent
  // because the shortcut that relies on this test sets none.
  return sections.size() == 1 && sections[0].general && sections[0].tokens.size() == 1 && !sections[0].colour;
}

// Appends the "[GENERAL]" text of a whole number below 10^15, its digits as they stand; false, writing nothing, for
// any other value.
bool AppendWholeNumber(std::u16string& text, double value) {
  const double magnitude = std::fabs(value);
  // Written as a negated comparison so that NaN is refused too. Below this limit the conversion to
  // a 64-bit integer cannot overflow, and a double holds each whole number exactly.
  if (!(magnitude < 1e15)) {
    return false;
  }
  auto whole = static_cast<std::uint64_t>(magnitude);
  // The conversion drops a fraction, so 2.5 becomes 2, differs from the magnitude and is refused.
  if (static_cast<double>(whole) != magnitude) {
    return false;
  }
  // Fifteen digits and a minus sign fill this exactly; raising the limit above needs more room
  // here.
  char16_t written[16];
  std::size_t at = sizeof written / sizeof written[0];
  do {
    // Filled from the end, so `at` always marks the first character in use: -42 ends with `at` at
    // 13 and appends three.
    written[--at] = static_cast<char16_t>(u'0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  // Negative zero is not below zero, so it is written as "0".
  if (value < 0) {
    written[--at] = u'-';
  }
  text.append(written + at, sizeof written / sizeof written[0] - at);
  return true;
}

// Runs a writer into a fresh text, for the forms that give the text back.
template <typename Write>
std::optional<FormattedText> Formatted(Write write) {
  FormattedText result;
  // A writer answers false when the format's kind does not suit the value; the caller then gets no
  // result instead of an empty text.
  if (!write(result.text, result.colour)) {
    return std::nullopt;
  }
  return result;
}

// The text of a lone "@" or "[GENERAL]" is the whole text; each of several "@" takes one character, a surrogate
// pair whole.
void WriteText(std::u16string& result, const Section& section, std::u16string_view text) {
  // Counts the code units used up by the single-character codes; the whole-text code does not move
  // it.
  std::size_t next = 0;
  for (const format_detail::Token& token : section.tokens) {
    switch (token.code) {
      case Code::Literal:
        result += token.text;
        break;
      case Code::Whole:
        result += text;
        break;
      case Code::Char:
        // Once the text has run out, further character codes write nothing while literals still
        // appear. Characters beyond the last code are left out: two codes turn "abc" into "ab".
        if (next < text.size()) {
          std::size_t units = 1;
          // Both halves are checked, so a lone high surrogate counts as one character of one unit.
          if (text[next] >= 0xD800 && text[next] < 0xDC00 && next + 1 < text.size() && text[next + 1] >= 0xDC00 &&
              text[next + 1] < 0xE000) {
            units = 2;
          }
          result += text.substr(next, units);
          next += units;
        }
        break;
      default:
        break;
    }
  }
}

// Rewrites the codes of a date section into their fixed-width numeric forms.
void MakeEditForm(Section& section) {
  // The AM/PM marker is blanked below, so hours must run from 0 to 23 or morning and afternoon
  // would look the same.
  section.twelveHour = false;
  for (format_detail::Token& token : section.tokens) {
    switch (token.code) {
      case Code::Day:
      case Code::DayShortName:
      case Code::DayName:
        token.code = Code::Day2;
        break;
      case Code::Month:
      case Code::MonthShortName:
      case Code::MonthName:
        token.code = Code::Month2;
        break;
      case Code::Year2:
        token.code = Code::Year4;
        break;
      case Code::Hour:
        token.code = Code::Hour2;
        break;
      case Code::Minute:
        token.code = Code::Minute2;
        break;
      case Code::Second:
        token.code = Code::Second2;
        break;
      case Code::AmPm:
        // The marker becomes a space, not nothing, so the codes on either side of it stay apart.
        token = format_detail::Token{Code::Literal, u" "};
        break;
      // A general date code stays as it is; its expansions are kept in generalDate, which EditForm
      // rewrites separately.
      default:
        break;
    }
  }
}

}  // namespace

const DateNames& DateNames::English() {
  // Built on the first call and kept for the rest of the program, so the returned reference can be
  // held. The days start with Sunday, since the date writer looks names up by weekday minus one.
  static const DateNames names{
      {u"January", u"February", u"March", u"April", u"May", u"June", u"July", u"August", u"September", u"October",
       u"November", u"December"},
      {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"},
      {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"},
      {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"}};
  return names;
}

std::optional<DisplayFormat> DisplayFormat::Prepare(std::u16string_view text, FormatKind kind,
                                                    const RegionalSettings& settings, FormatError* error) {
  std::optional<Prepared> prepared = format_detail::ParseFormat(text, kind, settings, std::nullopt, error);
  if (!prepared) {
    return std::nullopt;
  }
  // The parsed form is const from here on; a changed format is made from a copy, as EditForm does.
  return DisplayFormat(std::make_shared<const Prepared>(std::move(*prepared)));
}

std::optional<DisplayFormat> DisplayFormat::Prepare(std::u16string_view text, FormatKind kind, FormatError* error) {
  return Prepare(text, kind, CurrentRegionalSettings(), error);
}

std::optional<DisplayFormat> DisplayFormat::PrepareDateInOrder(std::u16string_view text, DateOrder order,
                                                               const RegionalSettings& settings, FormatError* error) {
  // Differs from Prepare in handing the parser a fixed date order, where Prepare passes none.
  std::optional<Prepared> prepared = format_detail::ParseFormat(text, FormatKind::DateTime, settings, order, error);
  if (!prepared) {
    return std::nullopt;
  }
  return DisplayFormat(std::make_shared<const Prepared>(std::move(*prepared)));
}

DisplayFormat DisplayFormat::EditForm() const {
  // Only date formats have an edit form; any other format, or an unprepared one, comes back
  // unchanged.
  if (!prepared_ || prepared_->kind != FormatKind::DateTime) {
    return *this;
  }
  Prepared edit = *prepared_;
  for (Section& section : edit.sections) {
    MakeEditForm(section);
  }
  for (Section& section : edit.generalDate) {
    MakeEditForm(section);
  }
  return DisplayFormat(std::make_shared<const Prepared>(std::move(edit)));
}

FormatKind DisplayFormat::Kind() const {
  // Number is only the answer for an unprepared format, not a limit on it: the formatting calls
  // test the kind only when there is a prepared format.
  return prepared_ ? prepared_->kind : FormatKind::Number;
}

std::u16string_view DisplayFormat::Text() const {
  // The view points into the prepared format, so it must not outlive it.
  return prepared_ ? std::u16string_view(prepared_->text) : u"";
}

std::optional<FormattedText> DisplayFormat::Format(double value, const FormatContext& context) const {
  return Formatted([&](std::u16string& text, std::optional<FormatColour>& colour) {
    return FormatInto(text, colour, value, context);
  });
}

std::optional<FormattedText> DisplayFormat::Format(const Decimal& value, const FormatContext& context) const {
  return Formatted([&](std::u16string& text, std::optional<FormatColour>& colour) {
    return FormatInto(text, colour, value, context);
  });
}

std::optional<FormattedText> DisplayFormat::Format(const DateTime& value, const FormatContext& context) const {
  return Formatted([&](std::u16string& text, std::optional<FormatColour>& colour) {
    return FormatInto(text, colour, value, context);
  });
}

bool DisplayFormat::FormatInto(std::u16string& text, std::optional<FormatColour>& colour, double value,
                               const FormatContext& context) const {
  // A mismatch is reported before anything is cleared, so the caller's text and colour keep their
  // old content.
  if (prepared_ && prepared_->kind != FormatKind::Number) {
    return false;
  }
  text.clear();
  colour.reset();
  // NaN and the infinities have no digits to lay out, so they get fixed words without colour,
  // whatever the sections say.
  if (std::isnan(value)) {
    text = u"NaN";
    return true;
  }
  if (std::isinf(value)) {
    text = value < 0 ? u"-Infinity" : u"Infinity";
    return true;
  }
  if (!prepared_ || WritesGeneralAlone(prepared_->sections)) {
    // Whole numbers take the quick path, which needs no digit string; fractions and values from
    // 10^15 up go through the general writer, which may use scientific notation.
    if (!AppendWholeNumber(text, value)) {
      GeneralNumber(text, format_detail::DigitsOf(value), context, true);
    }
    return true;
  }
  FormatDigits(text, colour, prepared_->sections, format_detail::DigitsOf(value), context);
  return true;
}

bool DisplayFormat::FormatInto(std::u16string& text, std::optional<FormatColour>& colour, const Decimal& value,
                               const FormatContext& context) const {
  if (prepared_ && prepared_->kind != FormatKind::Number) {
    return false;
  }
  // Null is settled before any digits are taken, and FormatNullInto does its own clearing.
  if (value.IsNull()) {
    FormatNullInto(text, colour, context);
    return true;
  }
  text.clear();
  colour.reset();
  const DigitString digits = format_detail::DigitsOf(value);
  if (!prepared_ || WritesGeneralAlone(prepared_->sections)) {
    // Unlike a double, a decimal is never given scientific notation here.
    GeneralNumber(text, digits, context, false);
    return true;
  }
  FormatDigits(text, colour, prepared_->sections, digits, context);
  return true;
}

bool DisplayFormat::FormatInto(std::u16string& text, std::optional<FormatColour>& colour, const DateTime& value,
                               const FormatContext& context) const {
  if (prepared_ && prepared_->kind != FormatKind::DateTime) {
    return false;
  }
  if (value.IsNull()) {
    FormatNullInto(text, colour, context);
    return true;
  }
  if (!prepared_) {
    // Prepares the general format anew on each call, so callers with many dates do better to hold
    // a prepared one. The dereference relies on this fixed text always parsing, and the second
    // call ends there because its format is prepared.
    return Prepare(u"[GENERAL]", FormatKind::DateTime, SettingsOf(context))->FormatInto(text, colour, value, context);
  }
  text.clear();
  // Date-times that are not null use the first section; a second one serves null alone.
  const Section& section = prepared_->sections[0];
  format_detail::WriteDateTime(text, section, value, false, prepared_->generalDate, SettingsOf(context),
                               NamesOf(context));
  colour = section.colour;
  return true;
}

std::optional<FormattedText> DisplayFormat::FormatText(std::u16string_view text, const FormatContext& context) const {
  return Formatted([&](std::u16string& result, std::optional<FormatColour>& colour) {
    return FormatTextInto(result, colour, text, context);
  });
}

bool DisplayFormat::FormatTextInto(std::u16string& result, std::optional<FormatColour>& colour,
                                   std::u16string_view text, const FormatContext& context) const {
  if (prepared_ && prepared_->kind != FormatKind::String) {
    return false;
  }
  // std::less orders pointers even into unrelated strings, where the built-in < gives no
  // dependable answer.
  const std::less<const char16_t*> before;
  if (!text.empty() && !before(text.data(), result.data()) && before(text.data(), result.data() + result.size())) {
    // The text lies in the result's own storage, which writing replaces.
    const std::u16string copy(text);
    // The copy has storage of its own, so the nested call cannot come back to this branch.
    return FormatTextInto(result, colour, copy, context);
  }
  result.clear();
  colour.reset();
  if (!prepared_) {
    result.append(text);
    return true;
  }
  const Section& section = prepared_->sections[0];
  WriteText(result, section, text);
  colour = section.colour;
  return true;
}

FormattedText DisplayFormat::FormatNull(const FormatContext& context) const {
  FormattedText result;
  FormatNullInto(result.text, result.colour, context);
  return result;
}

void DisplayFormat::FormatNullInto(std::u16string& text, std::optional<FormatColour>& colour,
                                   const FormatContext& context) const {
  text.clear();
  colour.reset();
  if (!prepared_) {
    return;
  }
  const std::vector<Section>& sections = prepared_->sections;
  // The null section is the fourth of a number format, after those for positive, negative and
  // zero, and the second of a date or text format. Without it null gives an empty text and no
  // colour, so a number format of three sections shows nothing.
  const std::size_t nullSection = prepared_->kind == FormatKind::Number ? 3 : 1;
  if (sections.size() <= nullSection) {
    return;
  }
  const Section& section = sections[nullSection];
  switch (prepared_->kind) {
    case FormatKind::Number:
      NumberText(text, colour, section, DigitString{}, false, context);
      return;
    case FormatKind::DateTime:
      // With the null flag set, the date and time codes write nothing, so only the section's
      // literals appear.
      format_detail::WriteDateTime(text, section, DateTime::Null(), true, {}, SettingsOf(context), NamesOf(context));
      colour = section.colour;
      return;
    case FormatKind::String:
      // Empty text leaves the character and whole-text codes nothing to write, so again only
      // literals remain.
      WriteText(text, section, u"");
      colour = section.colour;
      return;
  }
}

}  // namespace rp::runtime
