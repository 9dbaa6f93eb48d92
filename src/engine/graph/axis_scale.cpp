// Numeric and logarithmic scaling of an axis, the scale mapping, and the positions of numbers on an axis.

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/graph/axis_scale.h"

namespace rp {

namespace {

// Rounded to seven decimals. A value too large to scale holds no decimals, and stays as it is.
double RoundTo7(double value) {
  const double scaled = value * 10'000'000.0;
  if (!std::isfinite(scaled)) return value;
  return std::floor(scaled + 0.5) / 10'000'000.0;
}

// A data bound that scaling can use: infinity and NaN (a sum that overflowed, a value that is no number) are
// refused, as a missing bound is.
double UsableBound(std::optional<double> bound) {
  return bound && std::isfinite(*bound) ? *bound : 0.0;
}

// The range between two finite bounds in scale units. Bounds whose distance overflows are brought in to half the
// largest double each, so that the range is the largest double.
double FiniteRange(double& lo, double& hi) {
  if (!std::isfinite(hi - lo)) {
    constexpr double kHalf = std::numeric_limits<double>::max() / 2;
    lo = std::fmax(lo, -kHalf);
    hi = std::fmin(hi, kHalf);
  }
  return hi - lo;
}

// Widens a bound in scale units to a whole number of `unit`s; a bound that would then overflow keeps its value.
double Widened(double bound, double unit, double toward) {
  const double widened = std::trunc(bound / unit + toward) * unit;
  return std::isfinite(widened) ? widened : bound;
}

// The nominal unit of a range: a round figure near a tenth to a half of it.
double NominalUnit(BGRScaleType scaleType, double range) {
  if (scaleType == BGRScaleType::Log10) return 1.0;
  const BGRFixedDigits fixed = bgrFixedDigits7(range);
  const int p = fixed.point;
  const int d = fixed.digits.empty() ? -1 : fixed.digits[0] - '0';
  double unit = 1.0;
  if (p > 1) {
    unit = std::pow(10.0, p - 1);
  } else if (p < -1) {
    unit = std::pow(10.0, p + 1);
  }
  if (scaleType == BGRScaleType::Linear) {
    if (p >= 1) {
      if (d < 4) unit /= 2;
    } else if (d == 1) {
      unit *= 0.1;
    } else if (d == 2) {
      unit *= 0.2;
    } else if (d == 3) {
      unit *= 0.5;
    }
  }
  return unit;
}

// A division count of 3 to 7 that divides the range into round steps. Counted in double: a fine round-to over a
// large range gives more steps than an integer holds.
int DivisionCount(double range, double unit) {
  double n = std::trunc(range / unit + 0.5);
  if (n == 1) n = 4;
  while (n > 7) {
    if (std::fmod(n, 2) == 0) {
      n /= 2;
    } else if (std::fmod(n, 3) == 0) {
      n /= 3;
    } else if (std::fmod(n, 5) == 0) {
      n /= 5;
    } else if (std::fmod(n, 7) == 0) {
      n /= 7;
    } else {
      n = 5;
    }
    while (n == 1 || n == 2) n *= 2;
  }
  return static_cast<int>(n);
}

}  // namespace

BGRFixedDigits bgrFixedDigits7(double value) {
  char text[400];
  std::snprintf(text, sizeof text, "%.7f", std::fabs(value));
  BGRFixedDigits result;
  const std::string written = text;
  const auto point = written.find('.');
  const std::string whole = written.substr(0, point);
  const std::string decimals = point == std::string::npos ? std::string() : written.substr(point + 1);
  if (whole != "0") {
    result.digits = whole + decimals;
    result.point = static_cast<int>(whole.size());
    return result;
  }
  const auto first = decimals.find_first_not_of('0');
  if (first == std::string::npos) {
    result.point = -static_cast<int>(decimals.size());
    return result;
  }
  result.digits = decimals.substr(first);
  result.point = -static_cast<int>(first);
  return result;
}

double bgrAxisValueToScale(BGRScaleType scaleType, double value) {
  switch (scaleType) {
    case BGRScaleType::Log10:
      return value > 0 ? std::log10(value) : 0.0;
    case BGRScaleType::LogE:
      return value > 0 ? std::log(value) : 0.0;
    default:
      return value;
  }
}

double bgrAxisScaleToValue(BGRScaleType scaleType, double value) {
  switch (scaleType) {
    case BGRScaleType::Linear:
      return value;
    case BGRScaleType::Log10:
      return std::pow(10.0, value);
    case BGRScaleType::LogE:
      return std::exp(value);
    default:
      return 0.0;
  }
}

void BGRAxisScale::ScaleNumbers(std::optional<double> dataMin, std::optional<double> dataMax) {
  const bool linear = scaleType == BGRScaleType::Linear;
  double lo = UsableBound(dataMin);
  double hi = UsableBound(dataMax);
  if (autoScale != 0) {
    lo = bgrAxisValueToScale(scaleType, lo);
    hi = bgrAxisValueToScale(scaleType, hi);
    if (lo > 0) lo = 0;
    if (hi < 0) hi = 0;
    if (lo == hi) {
      lo /= 2;
      hi *= 2;
    }
    if (lo == 0 && hi == 0) hi = linear ? 10.0 : 1.0;
  } else {
    lo = bgrAxisValueToScale(scaleType, min);
    hi = bgrAxisValueToScale(scaleType, max);
    if (!std::isfinite(lo)) lo = 0;
    if (!std::isfinite(hi)) hi = 0;
  }
  double range = FiniteRange(lo, hi);

  double unit = NominalUnit(scaleType, range);
  if (autoScale != 0 && roundTo > 0) {
    const double mapped = bgrAxisValueToScale(scaleType, roundTo);
    unit = mapped != 0 ? mapped : roundTo;
  }

  if (autoScale != 0) {
    // Truncated in double: a 32-bit integer would not hold the bounds of large data.
    hi = Widened(hi, unit, 0.99999);
    lo = Widened(lo, unit, -0.99999);
    if (hi == 0 && lo == 0) hi = bgrAxisValueToScale(scaleType, 100.0);
    range = FiniteRange(lo, hi);
  }

  divisions = static_cast<std::int16_t>(majorDivs > 0 ? majorDivs : DivisionCount(range, unit));

  if (autoScale == 0) {
    majorStep = RoundTo7(range / (divisions > 0 ? divisions : 5) + 1e-12);
  } else if (lo < 0 && hi > 0) {
    // The origin falls on a division.
    if (divisions < 2) divisions = 2;
    const int n = divisions;
    const double k = n / range * hi;
    const int m = static_cast<int>(std::trunc(k + 0.5));
    if (m == n) {
      majorStep = hi / (n - 1);
      lo = -majorStep;
    } else if (m == 0) {
      majorStep = -lo / (n - 1);
      hi = majorStep;
    } else if (m < k) {
      majorStep = hi / m;
      lo = -(n - m) * majorStep;
    } else {
      majorStep = -lo / (n - m);
      hi = m * majorStep;
    }
  } else {
    majorStep = divisions <= 0 ? 0.0 : RoundTo7(range / divisions + 1e-12);
  }

  if (autoScale != 0) {
    // The last decade of a logarithmic axis near the largest double ends at that double.
    max = std::fmin(bgrAxisScaleToValue(scaleType, hi), std::numeric_limits<double>::max());
    min = std::fmax(bgrAxisScaleToValue(scaleType, lo), -std::numeric_limits<double>::max());
  }
  if (!std::isfinite(majorStep)) majorStep = 0;
  minorStep = minorDivs > 0 ? RoundTo7(majorStep / minorDivs + 1e-12) : 0.0;
}

namespace {

bool IsLogarithmic(BGRScaleType scaleType) {
  return scaleType == BGRScaleType::Log10 || scaleType == BGRScaleType::LogE;
}

// Integer positions round half away from the start.
std::int32_t RoundedPosition(std::int32_t start, std::int32_t end, double share) {
  const double r = start > end ? -0.5 : 0.5;
  return start + static_cast<std::int32_t>(std::trunc(share * (end - start) + r));
}

}  // namespace

std::int32_t BGRAxisScale::ValueToPosition(std::int32_t start, std::int32_t end, double value) const {
  if (IsLogarithmic(scaleType) && value <= 0) {
    const std::int32_t origin = OriginPosition(start, end);
    return origin == -1 ? start : origin;
  }
  const double v = bgrAxisValueToScale(scaleType, value);
  const double lo = bgrAxisValueToScale(scaleType, min);
  const double hi = bgrAxisValueToScale(scaleType, max);
  if (hi - lo == 0) return start;
  const double clamped = std::fmin(std::fmax(v, lo), hi);
  return RoundedPosition(start, end, (clamped - lo) / (hi - lo));
}

double BGRAxisScale::ValueToPositionExact(double start, double end, double value) const {
  if (IsLogarithmic(scaleType) && value <= 0) {
    double origin = 0;
    return OriginPositionExact(start, end, origin) == 0 ? origin : start;
  }
  const double v = bgrAxisValueToScale(scaleType, value);
  const double lo = bgrAxisValueToScale(scaleType, min);
  const double hi = bgrAxisValueToScale(scaleType, max);
  if (hi - lo == 0) return start;
  const double clamped = std::fmin(std::fmax(v, lo), hi);
  return start + (clamped - lo) / (hi - lo) * (end - start);
}

std::int32_t BGRAxisScale::OriginPosition(std::int32_t start, std::int32_t end) const {
  if (bgrAxisValueToScale(scaleType, min) > 0 || bgrAxisValueToScale(scaleType, max) < 0) return -1;
  return ValueToPosition(start, end, IsLogarithmic(scaleType) ? 1.0 : 0.0);
}

int BGRAxisScale::OriginPositionExact(double start, double end, double& position) const {
  if (bgrAxisValueToScale(scaleType, min) > 0 || bgrAxisValueToScale(scaleType, max) < 0) return -1;
  position = ValueToPositionExact(start, end, IsLogarithmic(scaleType) ? 1.0 : 0.0);
  return 0;
}

namespace {

// Removes the drift of repeated additions: a value within 1.5e-6 of a multiple of 0.001 snaps to it. Any other
// value is kept as it is, and so is a value too large for a tenth of a millionth to count (every such double is a
// multiple of 0.001 to that precision).
double CleanDrift(double x) {
  if (!(std::fabs(x) * 10'000'000.0 < 9e15)) return x;
  const double t = std::floor(x * 10'000'000.0) * 0.0001;
  double whole = 0;
  const double fraction = std::modf(t, &whole);
  if (std::fabs(fraction) > 0.9985) return (t < 0 ? whole - 1 : whole + 1) * 0.001;
  if (std::fabs(fraction) < 0.0015) return whole * 0.001;
  return x;
}

// The powers of ten that a double holds exactly.
constexpr double kExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Removes the drift that the snapping above leaves: `x`, reached by adding `step`s, rounded to nine figures
// below the step's first, so that 0.00005 + 0.000025 is 0.000075. Where such a rounding is not exact in double
// (steps below 1e-13 or from 1e32) the value stays as it is.
double RoundToStep(double x, double step) {
  if (!(step > 0) || !std::isfinite(x)) return x;
  const int places = 9 - static_cast<int>(std::floor(std::log10(step)));
  if (places > 22 || places < -22) return x;
  if (places >= 0) {
    const double scaled = x * kExactTens[places];
    if (!(std::fabs(scaled) < 9e15)) return x;
    return std::round(scaled) / kExactTens[places];
  }
  return std::round(x / kExactTens[-places]) * kExactTens[-places];
}

// The next label of a walk from `from` by `delta` in scale units: the raw sum cleaned of drift, or the raw sum
// when the cleaned value would not move the walk.
double Stepped(double from, double delta) {
  const double raw = from + delta;
  double x = CleanDrift(raw);
  if (x == raw) x = RoundToStep(raw, std::fabs(delta));
  const bool advances = delta > 0 ? x > from : x < from;
  return advances ? x : raw;
}

}  // namespace

std::optional<double> BGRAxisScale::FirstNumberLabel() const {
  if (!(majorStep > 0) || !(min < max)) return std::nullopt;
  if (min <= 0 && 0 <= max) return 0.0;
  return min > 0 ? min : max;
}

std::optional<double> BGRAxisScale::NextNumberLabel(double current) const {
  const double from = bgrAxisValueToScale(scaleType, current);
  const double x = bgrAxisScaleToValue(scaleType, Stepped(from, majorStep));
  const double distance = max >= 0 ? (max - x) / max : (x - max) / max;
  if (distance < -0.00001) return std::nullopt;
  return x;
}

std::optional<double> BGRAxisScale::PreviousNumberLabel(double current) const {
  const double from = bgrAxisValueToScale(scaleType, current);
  const double x = bgrAxisScaleToValue(scaleType, Stepped(from, -majorStep));
  if (min == 0) return std::nullopt;
  const double distance = min >= 0 ? (x - min) / min : (min - x) / min;
  if (distance < -0.00001) return std::nullopt;
  return x;
}

}  // namespace rp
