/*
 * Turns mask text into a MaskPattern and turns display formats into mask text that can be
 * compiled. CompileMask picks a compiler by kind: string and date masks become a row of slots, one
 * per character position, while number masks become a NumberPattern with digit limits, a prefix
 * and a suffix. All three compilers read through WalkMask, so quoted and escaped literals mean the
 * same in each. MaskFromDisplayFormat takes the first section of a format, resolves its bracketed
 * tags and, for numbers and dates, compiles the result as a test before returning it. Failure is
 * reported as nullopt throughout, and no state is kept between calls.
 */
#include "runtime/mask/mask_pattern.h"

#include <algorithm>

#include "runtime/text/text_basics.h"

namespace rp::runtime {
namespace {

// Decimal masks keep below 2^112: 33 digits always fit.
constexpr int kDecimalDigits = 33;
// Below kDecimalDigits, so even a decimal with the most places keeps three digits for its integer
// part.
constexpr int kDecimalMaxFraction = 30;
// Doubles hold 15 significant digits exactly.
constexpr int kNumberFreeDigits = 15;

bool IsAsciiLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// `at` may equal the text's length but not pass it, as substr would throw.
bool StartsWithIgnoringCase(std::u16string_view text, std::size_t at, std::u16string_view word) {
  return shStartsWithKeyword(text.substr(at), word);
}

// Reads a literal written as "\c" or as a quoted run at `i`; appends it and moves `i` past it. False when `i` is at
// neither, or the literal is unterminated (then `broken` is set).
bool ReadQuotedLiteral(std::u16string_view mask, std::size_t& i, std::u16string& out, bool& broken) {
  // `i` must be inside the mask. On a broken literal the result is true and `i` stays where it is,
  // so a caller has to test `broken` before it loops again.
  if (mask[i] == u'\\') {
    if (i + 1 >= mask.size()) {
      broken = true;
      return true;
    }
    out.push_back(mask[i + 1]);
    i += 2;
    return true;
  }
  if (mask[i] == u'"') {
    // A backslash has no special meaning between quotes: the run ends at the next quote whatever
    // stands before it.
    const auto close = mask.find(u'"', i + 1);
    if (close == std::u16string_view::npos) {
      broken = true;
      return true;
    }
    out.append(mask.substr(i + 1, close - i - 1));
    i = close + 1;
    return true;
  }
  return false;
}

// Walks a mask's tokens: each quoted or escaped literal goes to `onLiteral`, anything else to `onOther`, which reads
// from `i` and moves it past what it took. False when a literal is unterminated or `onOther` refuses the mask.
template <class OnLiteral, class OnOther>
bool WalkMask(std::u16string_view mask, OnLiteral&& onLiteral, OnOther&& onOther) {
  // The loop has no step of its own. An `onOther` that accepts without moving `i` would never end.
  for (std::size_t i = 0; i < mask.size();) {
    std::u16string literal;
    bool broken = false;
    if (ReadQuotedLiteral(mask, i, literal, broken)) {
      if (broken) {
        return false;
      }
      onLiteral(literal);
    } else if (!onOther(i)) {
      return false;
    }
  }
  return true;
}

// The -1 marks a slot that belongs to no field.
void AddLiterals(MaskPattern& p, std::u16string_view text) {
  for (char16_t c : text) {
    p.slots.push_back(MaskSlot{SlotKind::Literal, c, -1});
  }
}

std::optional<MaskPattern> CompileString(std::u16string_view mask) {
  MaskPattern p;
  // An empty mask compiles to no slots at all, and this flag is what tells it apart as free text.
  p.freeText = mask.empty();
  const bool whole = WalkMask(
      mask, [&](std::u16string_view literal) { AddLiterals(p, literal); },
      [&](std::size_t& i) {
        MaskSlot slot;
        switch (mask[i]) {
          case u'#':
            slot.kind = SlotKind::Digit;
            break;
          case u'a':
            slot.kind = SlotKind::Alphanumeric;
            break;
          case u'x':
            slot.kind = SlotKind::Any;
            break;
          case u'!':
            slot.kind = SlotKind::Upper;
            break;
          case u'^':
            slot.kind = SlotKind::Lower;
            break;
          default:
            // Other characters stand for themselves, without quoting. In "(###) x" the parentheses
            // and the space are literals, the three # take digits and the x takes any character.
            // "\#" reaches the literal callback instead and gives a plain #.
            slot.literal = mask[i];
            break;
        }
        p.slots.push_back(slot);
        ++i;
        return true;
      });
  if (!whole) {
    return std::nullopt;
  }
  return p;
}

// For a code, `width` is the length of the run in the mask, which CompileDate checks and may
// replace; literals carry 0.
struct DateToken {
  char16_t code = 0;  // y m d h n s f, 'p' for AM/PM, 0 for a literal run
  int width = 0;
  std::u16string literal;
};

// Splits the mask into runs without deciding what they mean. "yyyy-mm-dd" gives y of width 4, "-",
// m of width 2, "-" and d of width 2. Whether an m is a month or a minute needs its neighbours, so
// CompileDate settles it once all tokens are known.
std::optional<std::vector<DateToken>> TokenizeDate(std::u16string_view mask) {
  std::vector<DateToken> tokens;
  const bool whole = WalkMask(
      mask,
      [&](std::u16string_view literal) {
        tokens.push_back(DateToken{0, 0, std::u16string(literal)});
      },
      [&](std::size_t& i) {
        // Must come before the letter tests: the "a" is no code and would be refused as an
        // unquoted letter. Its width of 2 is the number of positions it takes on screen, not the
        // five characters read.
        if (StartsWithIgnoringCase(mask, i, u"am/pm")) {
          tokens.push_back(DateToken{u'p', 2, {}});
          i += 5;
          return true;
        }
        const char16_t c = shFoldKeywordChar(mask[i]);
        if (std::u16string_view(u"ymdhnsf").find(c) != std::u16string_view::npos) {
          std::size_t j = i;
          // Case is folded, so "Mm" is one run of width 2.
          while (j < mask.size() && shFoldKeywordChar(mask[j]) == c) {
            ++j;
          }
          tokens.push_back(DateToken{c, static_cast<int>(j - i), {}});
          i = j;
          return true;
        }
        if (IsAsciiLetter(mask[i])) {
          return false;  // a letter that is no code must be quoted
        }
        tokens.push_back(DateToken{0, 0, std::u16string(1, mask[i])});
        ++i;
        return true;
      });
  if (!whole) {
    return std::nullopt;
  }
  return tokens;
}

// Makes two passes over the meaning of a mask: the loop turns tokens into fields and slots, then
// the checks at the end make sure that the set of fields suits the kind. A mask may be well formed
// and still be refused there.
std::optional<MaskPattern> CompileDate(std::u16string_view mask, EditMaskKind kind) {
  const auto tokens = TokenizeDate(mask);
  if (!tokens) {
    return std::nullopt;
  }
  MaskPattern p;
  auto previousCode = [&](std::size_t k) -> char16_t {
    // The test sees k before it is lowered, so the search starts at the token before k and k = 0
    // ends at once. Literals are skipped, which lets "hh:mm" see the h across the colon.
    while (k-- > 0) {
      if ((*tokens)[k].code != 0) {
        return (*tokens)[k].code;
      }
    }
    return 0;
  };
  auto nextCode = [&](std::size_t k) -> char16_t {
    for (++k; k < tokens->size(); ++k) {
      if ((*tokens)[k].code != 0) {
        return (*tokens)[k].code;
      }
    }
    return 0;
  };
  for (std::size_t k = 0; k < tokens->size(); ++k) {
    const DateToken& t = (*tokens)[k];
    if (t.code == 0) {
      AddLiterals(p, t.literal);
      continue;
    }
    FieldKind field;
    // One letter gets two positions as well: "h:m" compiles to the same slots as "hh:mm", because
    // typing needs places that do not move. Years and fractions set their own width.
    int width = 2;
    switch (t.code) {
      case u'y':
        if (t.width > 4 || t.width == 3) {
          return std::nullopt;
        }
        field = t.width == 4 ? FieldKind::Year4 : FieldKind::Year2;
        width = t.width == 4 ? 4 : 2;
        break;
      case u'm':
        if (t.width > 2) {
          return std::nullopt;  // month names cannot be typed
        }
        // In "dd.mm.yyyy hh:mm" the first m stands between d and y and is the month, while the
        // second follows h and is the minute. "mm:ss" is a minute through its next code. The
        // letter n is a minute anywhere.
        field = previousCode(k) == u'h' || nextCode(k) == u's' ? FieldKind::Minute : FieldKind::Month;
        break;
      case u'd':
        if (t.width > 2) {
          return std::nullopt;  // day names cannot be typed
        }
        field = FieldKind::Day;
        break;
      case u'h':
        field = FieldKind::Hour;
        break;
      case u'n':
        field = FieldKind::Minute;
        break;
      case u's':
        field = FieldKind::Second;
        break;
      case u'f':
        if (t.width > 6) {
          return std::nullopt;
        }
        field = FieldKind::Fraction;
        // One to six letters, one position for each decimal of the second; six reach microseconds.
        width = t.width;
        break;
      default:
        field = FieldKind::AmPm;
        p.twelveHour = true;
        break;
    }
    // Catches "hhh", "nnn" and "sss"; the cases above have already checked y, m, d and f.
    if (t.code != u'f' && t.code != u'y' && t.width > 2) {
      return std::nullopt;
    }
    for (const MaskField& f : p.fields) {
      // Two- and four-digit years are different field kinds but hold the same value, so a mask may
      // have one of them, not both.
      const bool sameYear = (f.kind == FieldKind::Year2 || f.kind == FieldKind::Year4) &&
                            (field == FieldKind::Year2 || field == FieldKind::Year4);
      if (f.kind == field || sameYear) {
        return std::nullopt;  // each field once
      }
    }
    // Index and start are taken before anything is added, so the index names this field and the
    // start is its first slot. The slots pushed below carry the index back to the field.
    const int index = static_cast<int>(p.fields.size());
    p.fields.push_back(MaskField{field, static_cast<int>(p.slots.size()), width});
    for (int w = 0; w < width; ++w) {
      p.slots.push_back(MaskSlot{field == FieldKind::AmPm ? SlotKind::AmPm : SlotKind::FieldDigit, 0, index});
    }
  }
  const bool hasYear = p.Field(FieldKind::Year2) || p.Field(FieldKind::Year4);
  const bool hasDate = hasYear && p.Field(FieldKind::Month) && p.Field(FieldKind::Day);
  const bool anyDate = hasYear || p.Field(FieldKind::Month) || p.Field(FieldKind::Day);
  const bool hasHour = p.Field(FieldKind::Hour) != nullptr;
  const bool anyTime = hasHour || p.Field(FieldKind::Minute) || p.Field(FieldKind::Second) ||
                       p.Field(FieldKind::Fraction) || p.Field(FieldKind::AmPm);
  // AM/PM without an hour would have nothing to change.
  if (p.twelveHour && !hasHour) {
    return std::nullopt;
  }
  switch (kind) {
    case EditMaskKind::Date:
      if (!hasDate || anyTime) {
        return std::nullopt;
      }
      break;
    case EditMaskKind::Time:
      if (!hasHour || anyDate) {
        return std::nullopt;
      }
      break;
    default:
      // The combined kind needs a full date and at least an hour; minutes, seconds and fractions
      // are optional.
      if (!hasDate || !hasHour) {
        return std::nullopt;
      }
      break;
  }
  return p;
}

// Cuts a format at its first semicolon outside quotes and not escaped, so "#,##0;(#,##0)" gives
// "#,##0". The result is a view into `format` and lives no longer than that text. A backslash at
// the very end just ends the loop.
std::u16string_view FirstSection(std::u16string_view format) {
  bool quoted = false;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == u'\\') {
      ++i;
    } else if (format[i] == u'"') {
      quoted = !quoted;
    } else if (format[i] == u';' && !quoted) {
      return format.substr(0, i);
    }
  }
  return format;
}

// Reads the mask as prefix, integer, fraction and suffix, moving forward only. "$#,##0.00 net"
// gives prefix "$", grouping, maxInteger 4, minInteger 1, both fraction counts 2 and suffix "
// net". Text inside the number, as in "##-##", starts the suffix, and the digits after it make the
// mask invalid.
std::optional<MaskPattern> CompileNumber(std::u16string_view mask, EditMaskKind kind) {
  MaskPattern p;
  NumberPattern& n = p.number;
  if (mask.empty() || shEqualsKeyword(mask, u"[general]")) {
    n.free = true;
    n.hasPoint = true;
    if (kind == EditMaskKind::Decimal) {
      n.maxInteger = kDecimalDigits;
      n.maxFraction = kDecimalMaxFraction;
      n.maxDigits = kDecimalDigits;
    } else {
      // Integer and fraction may each use all 15 places, but maxDigits is 15 as well, so they
      // share them.
      n.maxInteger = n.maxFraction = n.maxDigits = kNumberFreeDigits;
    }
    return p;
  }
  enum { Prefix, Integer, Fraction, Suffix } state = Prefix;
  // Text before the first placeholder is the prefix; text after the number ends it and is the suffix.
  auto addText = [&](std::u16string_view text) {
    if (state == Integer || state == Fraction) {
      state = Suffix;
    }
    (state == Prefix ? n.prefix : n.suffix) += text;
  };
  const bool whole = WalkMask(mask, addText, [&](std::size_t& i) {
    // `i` moves on at once, so below mask[i] is the character after `c`.
    const char16_t c = mask[i++];
    const bool placeholder = c == u'#' || c == u'0';
    bool numberChar = placeholder || c == u',' || c == u'.';
    if (numberChar && !placeholder && state == Prefix) {
      // A separator begins the number only before a placeholder: "No. ###" keeps its full stop.
      numberChar = i < mask.size() && (mask[i] == u'#' || mask[i] == u'0');
    }
    if (numberChar && state == Suffix) {
      // Commas and full stops after the number are ordinary suffix text; a placeholder there is
      // refused, since a mask holds one number.
      if (placeholder) {
        return false;  // digits after the suffix began
      }
      numberChar = false;
    }
    if (!numberChar) {
      addText(std::u16string_view(&c, 1));
      return true;
    }
    // Any number character leaves the prefix for the integer part first. For ".00" the point then
    // moves straight on to the fraction, leaving maxInteger at 0.
    if (state == Prefix) {
      state = Integer;
    }
    if (c == u'.') {
      if (state == Fraction) {
        return false;
      }
      state = Fraction;
      n.hasPoint = true;
    } else if (c == u',') {
      if (state == Fraction) {
        return false;
      }
      n.grouping = true;
    } else if (state == Integer) {
      ++n.maxInteger;
      if (c == u'0') {
        ++n.minInteger;
      }
    } else {
      ++n.maxFraction;
      if (c == u'0') {
        // The count up to the last 0 is the minimum, so "0.0#0" requires three decimals although
        // the middle one is optional. The integer part counts its zeros instead.
        n.minFraction = n.maxFraction;
      }
    }
    return true;
  });
  if (!whole) {
    return std::nullopt;
  }
  // A mask made of text alone, such as "abc", has no place for a digit.
  if (n.maxInteger + n.maxFraction == 0) {
    return std::nullopt;
  }
  if (kind == EditMaskKind::Decimal) {
    if (n.maxFraction > kDecimalMaxFraction || n.maxInteger + n.maxFraction > kDecimalDigits) {
      return std::nullopt;
    }
    n.maxDigits = kDecimalDigits;
  }
  return p;
}

// Regional date and time forms use one-letter codes; a mask needs fixed widths, which CompileDate gives them.
std::u16string RegionalTimeMask(const RegionalSettings& r) {
  return r.timeFormat.empty() ? u"hh" + r.timeSeparator + u"mm" + r.timeSeparator + u"ss" : r.timeFormat;
}

std::u16string RegionalMask(EditMaskKind kind, const RegionalSettings& r) {
  switch (kind) {
    case EditMaskKind::Date:
      return r.shortDate;
    case EditMaskKind::Time:
      return RegionalTimeMask(r);
    default:
      // The m codes stay unambiguous in the joined text: those in the time part follow an h and
      // are read as minutes.
      return r.shortDate + u" " + RegionalTimeMask(r);
  }
}

// Replaces the named forms of a date or time display format and drops colour tags.
std::u16string ExpandDateTags(std::u16string_view section, EditMaskKind kind, const RegionalSettings& r) {
  std::u16string out;
  for (std::size_t i = 0; i < section.size();) {
    if (section[i] == u'[') {
      const auto close = section.find(u']', i);
      // An unclosed bracket is copied as it stands, with the rest of the text.
      if (close == std::u16string_view::npos) {
        out.append(section.substr(i));
        break;
      }
      const std::u16string_view tag = section.substr(i + 1, close - i - 1);
      // The long date is replaced by the short one too, since CompileDate refuses the month and
      // day names a long form can contain.
      if (shEqualsKeyword(tag, u"shortdate") || shEqualsKeyword(tag, u"longdate") || shEqualsKeyword(tag, u"date")) {
        out += r.shortDate;
      } else if (shEqualsKeyword(tag, u"time")) {
        out += RegionalTimeMask(r);
      } else if (shEqualsKeyword(tag, u"general") || shEqualsKeyword(tag, u"datetime")) {
        out += RegionalMask(kind, r);
      }
      // A tag that matched none of the names, such as a colour, adds nothing and is skipped here.
      i = close + 1;
      continue;
    }
    out.push_back(section[i++]);
  }
  return out;
}

}  // namespace

// Returns a pointer into `fields`, or null when the mask has no such field. It stops being valid
// when `fields` is changed. CompileDate admits a kind once, so the first match is the one.
const MaskField* MaskPattern::Field(FieldKind k) const {
  for (const MaskField& f : fields) {
    if (f.kind == k) {
      return &f;
    }
  }
  return nullptr;
}

std::optional<MaskPattern> CompileMask(std::u16string_view mask, EditMaskKind kind, const RegionalSettings& regional) {
  std::optional<MaskPattern> p;
  switch (kind) {
    case EditMaskKind::String:
      p = CompileString(mask);
      break;
    case EditMaskKind::Number:
    case EditMaskKind::Decimal:
      p = CompileNumber(mask, kind);
      break;
    case EditMaskKind::Date:
    case EditMaskKind::Time:
    case EditMaskKind::DateTime: {
      // The kind decides which regional form is used, not the tag: "[time]" on a date mask still
      // gives the short date.
      const bool regionalForm = mask.empty() || shEqualsKeyword(mask, u"[date]") || shEqualsKeyword(mask, u"[time]") ||
                                shEqualsKeyword(mask, u"[datetime]");
      // The view points into a temporary string that lives until the end of this statement, which
      // covers the call. Nothing may keep that view afterwards.
      p = CompileDate(regionalForm ? std::u16string_view(RegionalMask(kind, regional)) : mask, kind);
      break;
    }
    default:
      return std::nullopt;
  }
  if (p) {
    p->kind = kind;
    // Keeps the text as it was given: "[date]" stays "[date]", not the regional form it stood for,
    // so compiling it again under other settings can give another pattern.
    p->source = std::u16string(mask);
  }
  return p;
}

// The result is mask text for CompileMask, not a pattern. An empty string is a valid answer and
// means the kind's free or regional form; nullopt means the format cannot be typed into.
std::optional<std::u16string> MaskFromDisplayFormat(std::u16string_view format, EditMaskKind kind,
                                                    const RegionalSettings& regional) {
  const std::u16string_view section = FirstSection(format);
  switch (kind) {
    case EditMaskKind::String: {
      if (shEqualsKeyword(section, u"[general]")) {
        return std::u16string();
      }
      std::u16string mask;
      for (std::size_t i = 0; i < section.size();) {
        std::u16string literal;
        bool broken = false;
        if (section[i] == u'[' && section.find(u']', i) != std::u16string_view::npos) {
          i = section.find(u']', i) + 1;  // colour tag
          continue;
        }
        if (ReadQuotedLiteral(section, i, literal, broken)) {
          if (broken) {
            return std::nullopt;
          }
        } else if (section[i] == u'@') {
          mask.push_back(u'x');
          ++i;
          continue;
        } else {
          literal.push_back(section[i++]);
        }
        for (char16_t c : literal) {
          // Characters that are plain in a display format but have a meaning in a mask are
          // escaped: "@@ #" becomes "xx \#", where the # is shown and not typed.
          if (std::u16string_view(u"#ax!^\\\"").find(c) != std::u16string_view::npos) {
            mask.push_back(u'\\');
          }
          mask.push_back(c);
        }
      }
      return mask;
    }
    case EditMaskKind::Number:
    case EditMaskKind::Decimal: {
      std::u16string mask;
      for (std::size_t i = 0; i < section.size();) {
        if (section[i] == u'[') {
          const auto close = section.find(u']', i);
          if (close == std::u16string_view::npos) {
            return std::nullopt;
          }
          const std::u16string_view tag = section.substr(i + 1, close - i - 1);
          if (shEqualsKeyword(tag, u"general")) {
            return std::u16string();
          }
          if (shEqualsKeyword(tag, u"currency")) {
            // The regional format can have sections of its own, so it is cut to its first as well.
            mask += FirstSection(regional.currencyFormat);
          }
          i = close + 1;
          continue;
        }
        // The sign is required, so an E followed by anything else stays ordinary text.
        if ((section[i] == u'E' || section[i] == u'e') && i + 1 < section.size() &&
            (section[i + 1] == u'+' || section[i + 1] == u'-')) {
          return std::nullopt;  // scientific forms cannot be typed into fixed places
        }
        mask.push_back(section[i++]);
      }
      const auto compiled = CompileNumber(mask, kind);
      if (!compiled) {
        return std::nullopt;
      }
      // A display format's integer part takes any number of digits: the mask gets all the places the kind holds.
      const NumberPattern& n = compiled->number;
      if (!n.free) {
        // With "#,##0.00" a Number has 4 integer places and a limit of 15, so 11 more # go in
        // before the first placeholder. A Decimal has 33 - 2 = 31 and gets 27. Grouping is a flag,
        // so the place of the comma does not matter. A format without integer places, such as
        // ".00", is left alone.
        const int limit = kind == EditMaskKind::Decimal ? kDecimalDigits - n.maxFraction : kNumberFreeDigits;
        const auto first = mask.find_first_of(u"#0");
        if (first != std::u16string::npos && n.maxInteger > 0 && n.maxInteger < limit) {
          mask.insert(first, static_cast<std::size_t>(limit - n.maxInteger), u'#');
        }
      }
      return mask;
    }
    default: {
      std::u16string mask = ExpandDateTags(section, kind, regional);
      // "dd mmm yyyy" fails here because of the month name, and so does a time format on a date
      // mask; both fall back to the regional form. That form comes from settings and can fail too,
      // hence the second test.
      if (!CompileDate(mask, kind)) {
        mask = RegionalMask(kind, regional);  // names, or a form of another kind
      }
      if (!CompileDate(mask, kind)) {
        return std::nullopt;
      }
      return mask;
    }
  }
}

}  // namespace rp::runtime
