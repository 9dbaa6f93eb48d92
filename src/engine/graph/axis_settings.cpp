// The settings of an axis: defaults by kind, and the checked setters of bounds, rounding and round-to unit.

#include "engine/graph/axis_scale.h"
#include "engine/graph/parse_double.h"

namespace rp {

void BGRAxisScale::SetDefaults() {
  // A fresh BGRAxisScale has the kind Value, so the assignment below would turn a series or
  // category axis into a value axis unless its kind is put aside first and restored.
  const BGRAxisKind keptKind = kind;
  *this = BGRAxisScale{};
  kind = keptKind;
  if (kind == BGRAxisKind::Category) shadeBackEdge = 1;
  if (kind == BGRAxisKind::Value) {
    dataType = BGRDataType::Number;
    max = 100.0;
    majorDivs = 0;
    originLine = BGRAxisLine::Solid;
  }
}

// The new bound is checked against the max in force, so the order of calls matters: going from
// 0..100 to 200..300, SetMin(200) returns -1 until SetMax(300) has run. SetMinMax moves both at
// once. The negated test also refuses equal bounds and NaN.
int BGRAxisScale::SetMin(double value) {
  if (dataType != BGRDataType::Number) return 1;
  if (!(value < max)) return -1;
  min = value;
  return 0;
}

int BGRAxisScale::SetMax(double value) {
  if (dataType != BGRDataType::Number) return 1;
  if (!(value > min)) return -1;
  max = value;
  return 0;
}

int BGRAxisScale::SetMinMax(double minimum, double maximum) {
  if (dataType != BGRDataType::Number) return 1;
  if (!(minimum < maximum)) return -1;
  min = minimum;
  max = maximum;
  return 0;
}

void BGRAxisScale::SetRoundTo(double value) {
  roundTo = value;
}

int BGRAxisScale::SetMinFromText(std::u16string_view text) {
  if (dataType != BGRDataType::Number) return 1;
  double value = 0;
  if (bgrParseDouble(value, text) != 0) return -1;
  if (!(value < max)) return -2;
  min = value;
  return 0;
}

int BGRAxisScale::SetMaxFromText(std::u16string_view text) {
  if (dataType != BGRDataType::Number) return 1;
  double value = 0;
  if (bgrParseDouble(value, text) != 0) return -1;
  if (!(value > min)) return -2;
  max = value;
  return 0;
}

int BGRAxisScale::SetNumberFromText(std::u16string_view text) {
  // Works on any data type, unlike the bound setters, and hands back the parser's own code instead
  // of mapping it to -1.
  return bgrParseDouble(roundTo, text);
}

int BGRAxisScale::SetRoundToUnit(BGRRoundUnit unit) {
  bool fits = unit == BGRRoundUnit::Default;
  switch (dataType) {
    case BGRDataType::String:
      fits = fits || unit == BGRRoundUnit::DefaultForText;
      break;
    case BGRDataType::Number:
      fits = fits || unit == BGRRoundUnit::Units;
      break;
    case BGRDataType::DateTime:
      // These range tests lean on the order of the enum's numbers, so a unit inserted elsewhere in
      // the enum would change what fits.
      fits = fits || (unit >= BGRRoundUnit::Years && unit <= BGRRoundUnit::Microseconds);
      break;
    case BGRDataType::Date:
      fits = fits || (unit >= BGRRoundUnit::Years && unit <= BGRRoundUnit::Days);
      break;
    case BGRDataType::Time:
      fits = fits || (unit >= BGRRoundUnit::Hours && unit <= BGRRoundUnit::Microseconds);
      break;
    default:
      // A unit of 0 is taken on any axis.
      break;
  }
  // A refused unit leaves the earlier roundToUnit in place.
  if (!fits) return -1;
  roundToUnit = unit;
  return 0;
}

}  // namespace rp
