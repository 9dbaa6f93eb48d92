// Writes numbers by the digit placeholders of a number section.

#include <cstdlib>

#include "runtime/format/format_sections.h"

namespace rp::runtime::format_detail {
namespace {

// Rounds towards minus infinity for a positive `b`, where plain division would round towards zero:
// -2 by 3 gives -1. Scientific needs this so that values below 1 get a low enough exponent.
int FloorDivide(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The mantissa and exponent of the scientific form, the mantissa rounded to the section's places.
RoundedDigits Scientific(const Section& section, const DigitString& value, int& exponent) {
  exponent = 0;
  // Zero has no first digit to place, so its exponent stays 0.
  if (value.IsZero()) {
    return RoundToPlaces(value, section.fractionDigits);
  }
  const int width = section.integerDigits > 0 ? section.integerDigits : 1;
  // With three integer placeholders, 12345 (point 5) gets the exponent 3 in engineering form and
  // shows 12.345, while the other form fills all three places as 123.45 with exponent 2. In
  // engineering form 0.05 gets -3 and shows 50.
  exponent = section.engineering ? FloorDivide(value.point - 1, width) * width : value.point - width;
  DigitString mantissa = value;
  mantissa.point = value.point - exponent;
  RoundedDigits rounded = RoundToPlaces(mantissa, section.fractionDigits);
  if (static_cast<int>(rounded.integer.size()) > width) {  // 9.99 became 10.0
    exponent += section.engineering ? width : 1;
    // Rounds again from the unrounded digits, so that no digit is rounded twice. In engineering
    // form 999.96 with one place first gives 1000.0, then moves up to 1.0 with exponent 3.
    mantissa.point = value.point - exponent;
    rounded = RoundToPlaces(mantissa, section.fractionDigits);
  }
  return rounded;
}

}  // namespace

// Walks the tokens in order and fills them from digits rounded once beforehand. The characters
// reach `destination` at the latest when the sink is destroyed on return.
void WriteNumber(std::u16string& destination, const Section& section, const DigitString& magnitude, bool withMinus,
                 const RegionalSettings& settings) {
  TextSink text(destination);
  if (section.general) {
    if (withMinus && !magnitude.IsZero()) {
      text.Put(u'-');
    }
    for (const Token& token : section.tokens) {
      if (token.code == Code::General) {
        GeneralText(text, magnitude, settings.decimalSeparator, !magnitude.fromDecimal);
      } else if (token.code == Code::Literal) {
        text.Put(token.text);
      } else if (token.code == Code::Percent) {
        text.Put(u'%');
      } else if (token.code == Code::DecimalPoint) {
        text.Put(settings.decimalSeparator);
      }
    }
    return;
  }

  DigitString value = magnitude;
  if (!value.IsZero()) {
    // Scaling moves only the point and so stays exact: 0.125 with one "%" goes from point 0 to 2
    // and shows as 12.5. It has to come before rounding, which counts places of the scaled value.
    value.point += section.scale;
  }
  int exponent = 0;
  const RoundedDigits rounded =
      section.exponent ? Scientific(section, value, exponent) : RoundToPlaces(value, section.fractionDigits);
  const std::string& integer = rounded.integer;
  const int length = static_cast<int>(integer.size());
  const std::size_t lastShown = rounded.fraction.find_last_not_of('0');
  // Judged on the rounded digits, so -0.004 with two places shows 0.00 without a minus.
  const bool allZero = !section.hasDigits || (integer.empty() && lastShown == std::string::npos);
  if (withMinus && !allZero) {
    text.Put(u'-');
  }

  auto emitIntegerDigit = [&](char digit, int position) {
    text.Put(static_cast<char16_t>(digit));
    // `position` counts from the units digit, which is 0, so a separator follows the digits at 3,
    // 6 and so on, but not the last one.
    if (section.grouping && position > 0 && position % 3 == 0) {
      text.Put(settings.thousandSeparator);
    }
  };
  int integerIndex = 0;
  int fractionIndex = 0;
  for (const Token& token : section.tokens) {
    switch (token.code) {
      case Code::Digit:
        if (token.fraction) {
          const char digit = rounded.fraction[static_cast<std::size_t>(fractionIndex)];
          // A "#" still shows zeros that have a nonzero digit after them: with two of them 1.05
          // keeps both decimals, while 1.5 shows only one.
          const bool shown =
              token.zero || (lastShown != std::string::npos && static_cast<std::size_t>(fractionIndex) <= lastShown);
          if (shown) {
            text.Put(static_cast<char16_t>(digit));
          }
          ++fractionIndex;
        } else {
          const int position = section.integerDigits - 1 - integerIndex;
          // The first placeholder also writes the digits that have no placeholder of their own, so
          // large values are not cut: with two placeholders, 12345 writes 123 here and then 4 and
          // 5.
          if (integerIndex == 0) {
            for (int k = 0; k < length - section.integerDigits; ++k) {
              emitIntegerDigit(integer[k], length - 1 - k);
            }
          }
          if (position < length) {
            emitIntegerDigit(integer[static_cast<std::size_t>(length - 1 - position)], position);
          } else if (token.zero) {
            emitIntegerDigit('0', position);
          }
          ++integerIndex;
        }
        break;
      case Code::DecimalPoint:
        // Without integer placeholders the integer digits would be lost, so they are written here,
        // ungrouped. A zero integer part is empty and writes nothing, so 0.5 starts with the
        // separator.
        if (section.integerDigits == 0) {
          text.Put(std::string_view(integer));
        }
        text.Put(settings.decimalSeparator);
        break;
      case Code::Exponent: {
        text.Put(token.upper ? u'E' : u'e');
        if (exponent < 0) {
          text.Put(u'-');
        } else if (token.plus) {
          text.Put(u'+');
        }
        const std::string digits = std::to_string(std::abs(exponent));
        if (static_cast<int>(digits.size()) < token.width) {
          text.PutRepeated(static_cast<std::size_t>(token.width) - digits.size(), u'0');
        }
        text.Put(std::string_view(digits));
        break;
      }
      case Code::Percent:
        text.Put(u'%');
        break;
      case Code::Literal:
        text.Put(token.text);
        break;
      default:
        break;
    }
  }
}

}  // namespace rp::runtime::format_detail
