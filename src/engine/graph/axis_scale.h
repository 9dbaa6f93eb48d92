#pragma once
// The settings of a graph axis and its scaling: the codes of axis settings, numeric, logarithmic and date/time
// scaling on a data range, the positions of values on an axis, and the walk of its number labels.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/graph/text.h"
#include "runtime/value/date_time.h"

namespace rp {

enum class BGRAxisKind : std::uint32_t { Series = 0, Category = 1, Value = 2 };

// The scale, value type, tic and line codes of an axis keep their numbers: a host reads and sets them.
enum class BGRScaleType : std::uint32_t { Linear = 0, Log10 = 1, LogE = 2 };
enum class BGRValueType : std::uint32_t { Actual = 0, Cumulative = 1, Percentage = 2, CumPercent = 3 };
enum class BGRTicType : std::uint32_t { None = 0, Inside = 1, Outside = 2, Straddle = 3 };
enum class BGRAxisLine : std::uint32_t { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, None = 5 };
// Round-to units; scaling of a date/time axis steps in units 1 to 7.
// Numbered as a host reads and sets them.
enum class BGRRoundUnit : std::uint32_t {
  Default = 0,
  Years = 1,
  Months = 2,
  Days = 3,
  Hours = 4,
  Minutes = 5,
  Seconds = 6,
  Microseconds = 7,
  Units = 8,
  DefaultForText = 9
};

// The scalar settings and scaled state of an axis, with the scaling that works on them alone: what the paint
// computes before each layout from the data range, and the positions and number labels that follow from it.
struct BGRAxisScale {
  BGRAxisKind kind = BGRAxisKind::Value;
  std::uint32_t autoScale = 1;
  double min = 0, max = 0;  // plain values on a logarithmic scale too
  double majorStep = 0;     // decades on a logarithmic scale; step units on a date/time axis
  double minorStep = 0;
  double roundTo = 0;
  std::int16_t majorDivs = 0, minorDivs = 0;
  std::int16_t divisions = 0;
  BGRValueType valueType = BGRValueType::Actual;  // kept for the renderers
  BGRScaleType scaleType = BGRScaleType::Linear;
  BGRAxisLine frame = BGRAxisLine::Solid, primaryLine = BGRAxisLine::Solid, secondaryLine = BGRAxisLine::None,
              majorGridLine = BGRAxisLine::None, minorGridLine = BGRAxisLine::None, dropLines = BGRAxisLine::None,
              originLine = BGRAxisLine::None;
  BGRTicType majorTic = BGRTicType::Outside, minorTic = BGRTicType::None;
  std::int32_t majorTicLength = 0, minorTicLength = 0;
  std::uint32_t shadeBackEdge = 0;
  BGRDataType dataType = BGRDataType::String;
  std::uint32_t labelIndex = 0;  // 1-based: the series or category, or the upward steps, of the label walk
  std::uint16_t labelEveryN = 0;
  BGRRoundUnit roundToUnit = BGRRoundUnit::Default;
  BGRRoundUnit stepUnit = BGRRoundUnit::Default;  // the unit a date/time axis steps in (1 years ... 7 microseconds)

  // The settings of a new axis of its kind.
  void SetDefaults();

  // The number bounds; each 1 (nothing changed) unless the data type is number, -1 for bounds out of order, else 0.
  [[nodiscard]] int SetMin(double value);
  [[nodiscard]] int SetMax(double value);
  int SetMinMax(double minimum, double maximum);
  void SetRoundTo(double value);
  // A bound or the round-to typed as text: -1 not a number (or its parse code), -2 a bound out of order; 1 when
  // the axis is not a number axis (bounds only); 0 stored.
  [[nodiscard]] int SetMinFromText(std::u16string_view text);
  [[nodiscard]] int SetMaxFromText(std::u16string_view text);
  [[nodiscard]] int SetNumberFromText(std::u16string_view text);
  // 0 is always taken; else the unit must fit the data type (text 9, number 8, date-time 1-7, date 1-3, time
  // 4-7): -1 when not; 0 done.
  int SetRoundToUnit(BGRRoundUnit unit);

  // Numeric scaling on the data range (none: 0).
  void ScaleNumbers(std::optional<double> dataMin, std::optional<double> dataMax);
  // Date/time scaling once the bounds are chosen: `minimum` and `maximum` hold the bounds and are aligned in place
  // to whole steps; the step unit, step count and divisions are set.
  void ScaleDateTimeBounds(runtime::DateTime& minimum, runtime::DateTime& maximum);

  // The device position of a number between `start` (at min) and `end` (at max).
  std::int32_t ValueToPosition(std::int32_t start, std::int32_t end, double value) const;
  double ValueToPositionExact(double start, double end, double value) const;
  // The position of the origin, or -1 when the range does not hold it.
  std::int32_t OriginPosition(std::int32_t start, std::int32_t end) const;
  [[nodiscard]] int OriginPositionExact(double start, double end, double& position) const;
  // The device position of a date/time between `start` (at `minimum`) and `end` (at `maximum`), counted in the
  // step unit.
  std::int32_t DateTimeToPosition(std::int32_t start, std::int32_t end, const runtime::DateTime& minimum,
                                  const runtime::DateTime& maximum, const runtime::DateTime& value) const;

  // The number labels of the walk: the first (0 when the range holds it, else the bound nearer to it), the next
  // above `current` and the next below it; none at the end of the axis.
  std::optional<double> FirstNumberLabel() const;
  std::optional<double> NextNumberLabel(double current) const;
  std::optional<double> PreviousNumberLabel(double current) const;
  // Whether the label at `labelIndex` is drawn under label-every-N.
  bool LabelIsShown() const { return labelEveryN == 0 || (labelIndex - 1) % labelEveryN == 0; }
};

// The scale mapping: log10 or ln for the logarithmic scales (0 for a value of 0 or below), unchanged on a linear
// scale; back again (0 for an unknown scale type).
double bgrAxisValueToScale(BGRScaleType scaleType, double value);
double bgrAxisScaleToValue(BGRScaleType scaleType, double value);

// The digits of a number written with seven decimals, and the position of the decimal point: the count of digits
// before it for 1 or more, else minus the zeros after it. All seven decimals 0: no digits and point -7.
struct BGRFixedDigits {
  std::string digits;
  int point = 0;
};
BGRFixedDigits bgrFixedDigits7(double value);

}  // namespace rp
