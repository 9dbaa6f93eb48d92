// Numeric scaling of an axis, positions on it, and the walk of its number labels.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "engine/graph/axis_scale.h"

namespace rp {
namespace {

// The kind is set before SetDefaults runs. Tests that call the setters straight away start from
// the number bounds 0 to 100 that this leaves.
BGRAxisScale ValueAxis() {
  BGRAxisScale axis;
  axis.kind = BGRAxisKind::Value;
  axis.SetDefaults();
  return axis;
}

// One row of the scaling table. lo, hi, scaleType and roundTo go in; min, max, step and divisions
// are the expected result. A roundTo of 0 leaves the step to the axis, while 25 makes 25 the step
// itself.
struct ScaleCase {
  const char* name;
  double lo, hi;
  BGRScaleType scaleType;
  double roundTo;
  double min, max, step;
  int divisions;
};

TEST(AxisScale, AutomaticScalingOfTheWorkedRanges) {
  // In the linear rows max - min equals divisions * step: -50 to 100 is 3 * 50, and 0 to 0.5 is 4
  // * 0.125. The logarithmic row counts decades instead, so 1 to 10000 with a step of 1 makes 4
  // divisions.
  const ScaleCase cases[] = {
      {"all zero", 0, 0, BGRScaleType::Linear, 0, 0, 10, 5, 2},
      {"single value", 12, 12, BGRScaleType::Linear, 0, 0, 15, 5, 3},
      {"3 to 87", 3, 87, BGRScaleType::Linear, 0, 0, 90, 30, 3},
      {"origin on a division", -40, 95, BGRScaleType::Linear, 0, -50, 100, 50, 3},
      {"small range", 0.12, 0.37, BGRScaleType::Linear, 0, 0, 0.5, 0.125, 4},
      {"coarse unit of a tiny range", 0, 0.05, BGRScaleType::Linear, 0, 0, 1, 0.25, 4},
      {"widened to the origin", -5, -1, BGRScaleType::Linear, 0, -5, 0, 1, 5},
      {"decades", 5, 5000, BGRScaleType::Log10, 0, 1, 10000, 1, 4},
      {"round to 25", 0, 130, BGRScaleType::Linear, 25, 0, 150, 25, 6},
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.name);
    BGRAxisScale axis = ValueAxis();
    axis.scaleType = c.scaleType;
    axis.roundTo = c.roundTo;
    axis.ScaleNumbers(c.lo, c.hi);
    EXPECT_NEAR(axis.min, c.min, 1e-9);
    // The tolerance grows with the bound, because rounding error does too: about 1e-5 at 10000 but
    // 1e-9 at 0.
    EXPECT_NEAR(axis.max, c.max, 1e-9 * (1 + c.max));
    EXPECT_NEAR(axis.majorStep, c.step, 1e-9);
    EXPECT_EQ(axis.divisions, c.divisions);
  }
}

TEST(AxisScale, FixedBoundsKeepTheirValuesAndRoundTheStep) {
  BGRAxisScale axis = ValueAxis();
  axis.autoScale = 0;
  ASSERT_EQ(axis.SetMinMax(0, 1), 0);
  axis.majorDivs = 3;
  axis.minorDivs = 2;
  // Scaling without data still has to run, since the steps are worked out here. 1/3 becomes
  // 0.3333333 at seven decimals, and half of that division becomes 0.1666667. The bounds stay
  // exactly 0 and 1, so three rounded steps end just short of max.
  axis.ScaleNumbers(std::nullopt, std::nullopt);
  EXPECT_EQ(axis.min, 0);
  EXPECT_EQ(axis.max, 1);
  EXPECT_EQ(axis.divisions, 3);
  EXPECT_DOUBLE_EQ(axis.majorStep, 0.3333333);
  EXPECT_DOUBLE_EQ(axis.minorStep, 0.1666667);
}

TEST(AxisScale, LargeBoundsAreNotCutToThirtyTwoBits) {
  BGRAxisScale axis = ValueAxis();
  axis.roundTo = 1;
  // 5e9 lies above 4294967295, the largest unsigned 32-bit number, so a bound that passed through
  // a 32-bit integer would not come back equal.
  axis.ScaleNumbers(0, 5e9);
  EXPECT_EQ(axis.max, 5e9);
  EXPECT_EQ(axis.min, 0);
  EXPECT_GT(axis.majorStep, 0);
}

TEST(AxisScale, SettersRefuseBoundsOutOfOrderAndOtherTypes) {
  BGRAxisScale axis = ValueAxis();  // 0 to 100
  // The bounds must stay strictly apart: a minimum equal to the maximum is refused just like one
  // above it. Here -1 means out of order, whereas 1 further down means that the axis does not hold
  // numbers, and then min keeps its old value.
  EXPECT_EQ(axis.SetMin(100), -1);
  EXPECT_EQ(axis.SetMax(0), -1);
  EXPECT_EQ(axis.SetMinMax(5, 5), -1);
  EXPECT_EQ(axis.SetMin(-3), 0);
  EXPECT_EQ(axis.min, -3);
  axis.dataType = BGRDataType::String;
  EXPECT_EQ(axis.SetMin(-10), 1);
  EXPECT_EQ(axis.min, -3);

  // A unit tried on an axis of a given data type, with the answer expected from SetRoundToUnit: 0
  // for accepted, -1 for refused.
  struct UnitCase {
    BGRDataType dataType;
    BGRRoundUnit unit;
    int result;
  };
  const UnitCase units[] = {
      {BGRDataType::Number, BGRRoundUnit::Days, -1},   {BGRDataType::Number, BGRRoundUnit::Units, 0},
      {BGRDataType::String, BGRRoundUnit::Default, 0}, {BGRDataType::String, BGRRoundUnit::DefaultForText, 0},
      {BGRDataType::Date, BGRRoundUnit::Hours, -1},    {BGRDataType::Time, BGRRoundUnit::Hours, 0},
      {BGRDataType::Time, BGRRoundUnit::Days, -1},     {BGRDataType::DateTime, BGRRoundUnit::Microseconds, 0}};
  for (const UnitCase& c : units) {
    axis.dataType = c.dataType;
    // 77 is a marker that none of the rows uses. It is planted before each call, so a refused unit
    // can be seen to leave roundToUnit as it was, and an accepted one to replace it.
    axis.roundToUnit = static_cast<BGRRoundUnit>(77);
    EXPECT_EQ(axis.SetRoundToUnit(c.unit), c.result) << static_cast<int>(c.dataType) << " " << static_cast<int>(c.unit);
    EXPECT_EQ(axis.roundToUnit, c.result == 0 ? c.unit : static_cast<BGRRoundUnit>(77));
  }
}

TEST(AxisScale, BoundsAndRoundingTypedAsText) {
  BGRAxisScale axis = ValueAxis();  // 0 to 100
  struct Case {
    const char16_t* text;
    int minResult, roundResult;
  };
  // Both setters read the same text but answer differently. "150" is a proper number, so it is
  // accepted for rounding, yet as a minimum it fails with -2 because it lies above the maximum of
  // 100. "1e999" is too large for a double and has its own answer, -3, only on the rounding side.
  const Case cases[] = {{u"-12.5", 0, 0}, {u"12abc", -1, -2}, {u"", -1, -1}, {u"1e999", -1, -3}, {u"150", -2, 0}};
  for (const Case& c : cases) {
    // Both values are put back for each row, because an accepted text changes them: after "-12.5"
    // the minimum would otherwise no longer be 0.
    axis.min = 0;
    axis.roundTo = 7;
    EXPECT_EQ(axis.SetMinFromText(c.text), c.minResult);
    EXPECT_EQ(axis.SetNumberFromText(c.text), c.roundResult);
    if (c.roundResult != 0) {
      EXPECT_EQ(axis.roundTo, 7);
    }
  }
  // The minimum is 0 after the last row, so -20 is out of order and 250 is not.
  EXPECT_EQ(axis.SetMaxFromText(u"-20"), -2);
  EXPECT_EQ(axis.SetMaxFromText(u"250"), 0);
  EXPECT_EQ(axis.max, 250);
  axis.dataType = BGRDataType::Date;
  EXPECT_EQ(axis.SetMinFromText(u"5"), 1);
}

TEST(AxisScale, FixedDigitsAsTheNominalUnitReadsThem) {
  struct DigitsCase {
    double value;
    const char* digits;
    int point;
  };
  // The digits are those of the value rounded to seven decimals, without leading zeros, and point
  // is where the decimal point falls counted from their start. 0.05 is 0.0500000, which leaves
  // "500000" with the point one place before it, hence -1. 0.99999999 rounds up to 1.0000000 and
  // gains a digit before the point. 3e-8 rounds to nothing and reads like 0: no digits and point
  // -7.
  const DigitsCase cases[] = {{135, "1350000000", 3}, {0.37, "3700000", 0},        {0.05, "500000", -1},
                              {0.00012, "1200", -3},  {0.99999999, "10000000", 1}, {0, "", -7},
                              {3e-8, "", -7}};
  for (const DigitsCase& c : cases) {
    const BGRFixedDigits fixed = bgrFixedDigits7(c.value);
    EXPECT_EQ(fixed.digits, c.digits) << c.value;
    EXPECT_EQ(fixed.point, c.point) << c.value;
  }
}

TEST(AxisScale, PositionsOnLinearAndLogarithmicScales) {
  BGRAxisScale axis = ValueAxis();
  axis.ScaleNumbers(-40, 95);  // -50 to 100
  // 0 lies 50 above the minimum in a range of 150, so on a length of 150 it falls at 50. With
  // start and end swapped, the same fraction is taken from the other side: the origin is a third
  // of the way up, at 300 - 100 = 200.
  EXPECT_EQ(axis.ValueToPosition(0, 150, 0), 50);
  EXPECT_EQ(axis.ValueToPosition(0, 150, 500), 150);  // clamped
  EXPECT_EQ(axis.ValueToPosition(300, 0, -50), 300);  // upward
  EXPECT_EQ(axis.ValueToPosition(300, 0, 25), 150);
  EXPECT_EQ(axis.OriginPosition(300, 0), 200);
  EXPECT_DOUBLE_EQ(axis.ValueToPositionExact(0, 100, 0), 100.0 / 3);

  axis.scaleType = BGRScaleType::Log10;
  axis.ScaleNumbers(5, 5000);  // 1 to 10000
  // Positions follow the exponent: 100 is decade 2 of 4, so it sits at half of 400.
  EXPECT_EQ(axis.ValueToPosition(0, 400, 100), 200);
  EXPECT_EQ(axis.ValueToPosition(0, 400, 0), 0);  // 0 and below sit where 1 sits
  EXPECT_EQ(axis.ValueToPosition(0, 400, -7), axis.ValueToPosition(0, 400, 1));

  axis.scaleType = BGRScaleType::Linear;
  axis.autoScale = 0;
  axis.SetMinMax(10, 20);
  // The origin 0 lies outside 10 to 20, so there is no position to give. Both forms answer -1, the
  // exact one as its return value next to the out-parameter.
  EXPECT_EQ(axis.OriginPosition(0, 100), -1);
  double exact = 0;
  EXPECT_EQ(axis.OriginPositionExact(0, 100, exact), -1);
}

// Collects the labels from the first one upward. Each step is computed from the label before it,
// so a step too small to change the value would repeat for ever; the limit of 1000 turns that into
// a failed comparison.
std::vector<double> WalkUp(const BGRAxisScale& axis) {
  std::vector<double> labels;
  for (std::optional<double> x = axis.FirstNumberLabel(); x && labels.size() < 1000; x = axis.NextNumberLabel(*x)) {
    labels.push_back(*x);
  }
  return labels;
}

// Collects the labels below the first one, nearest first. The first label itself is left out
// because WalkUp already holds it, so the two lists together name each label once.
std::vector<double> WalkDown(const BGRAxisScale& axis) {
  std::vector<double> labels;
  std::optional<double> x = axis.FirstNumberLabel();
  if (!x) return labels;
  for (x = axis.PreviousNumberLabel(*x); x && labels.size() < 1000; x = axis.PreviousNumberLabel(*x)) {
    labels.push_back(*x);
  }
  return labels;
}

TEST(AxisScale, LabelWalksFromTheOriginBothWays) {
  BGRAxisScale axis = ValueAxis();
  axis.ScaleNumbers(-40, 95);
  EXPECT_EQ(WalkUp(axis), (std::vector<double>{0, 50, 100}));
  EXPECT_EQ(WalkDown(axis), (std::vector<double>{-50}));

  axis.ScaleNumbers(3, 87);  // min 0: nothing below the first label
  EXPECT_EQ(WalkUp(axis), (std::vector<double>{0, 30, 60, 90}));
  EXPECT_TRUE(WalkDown(axis).empty());

  axis.autoScale = 0;
  axis.SetMinMax(-12, -2);  // all below the origin: the walk starts at max
  axis.majorDivs = 5;
  // The range of 10 in 5 divisions gives a step of 2. One label upward and five downward make the
  // six that five divisions need.
  axis.ScaleNumbers(std::nullopt, std::nullopt);
  EXPECT_TRUE(WalkUp(axis).size() == 1 && WalkUp(axis)[0] == -2);
  EXPECT_EQ(WalkDown(axis), (std::vector<double>{-4, -6, -8, -10, -12}));
}

TEST(AxisScale, LabelWalkRemovesAdditionDrift) {
  BGRAxisScale axis = ValueAxis();
  axis.autoScale = 0;
  axis.SetMinMax(0, 1);
  axis.majorDivs = 10;
  axis.ScaleNumbers(std::nullopt, std::nullopt);
  const std::vector<double> labels = WalkUp(axis);
  ASSERT_EQ(labels.size(), 11u);
  EXPECT_EQ(labels[3], 0.3);  // 0.1 + 0.1 + 0.1, not 0.30000000000000004
  // Adding 0.1 ten times in doubles gives 0.9999999999999999, so exact equality proves that the
  // last label was corrected and not merely summed.
  EXPECT_EQ(labels[10], 1.0);
}

TEST(AxisScale, LabelWalkAdvancesOnStepsFinerThanTheSnapping) {
  BGRAxisScale axis = ValueAxis();
  axis.autoScale = 0;
  axis.SetMinMax(0, 0.000005);
  axis.majorDivs = 5;
  // The step is 0.000005 / 5 = 0.000001. If the correction of a label rounded it back to the one
  // before, the walk would never leave 0 and would run into the limit of WalkUp instead of giving
  // six labels.
  axis.ScaleNumbers(std::nullopt, std::nullopt);
  const std::vector<double> labels = WalkUp(axis);
  ASSERT_EQ(labels.size(), 6u);
  EXPECT_NEAR(labels[5], 0.000005, 1e-12);
}

TEST(AxisScale, LabelWalkRemovesTheDriftOfStepsBelowTheSnapping) {
  BGRAxisScale axis = ValueAxis();
  axis.ScaleNumbers(0.000001, 0.000005);  // 0 to 0.0001 in steps of 0.000025
  EXPECT_EQ(WalkUp(axis), (std::vector<double>{0, 0.000025, 0.00005, 0.000075, 0.0001}));

  axis.autoScale = 0;
  axis.SetMinMax(-0.0003, 0);  // downward from the origin
  axis.majorDivs = 4;
  axis.ScaleNumbers(std::nullopt, std::nullopt);
  EXPECT_EQ(WalkDown(axis), (std::vector<double>{-0.000075, -0.00015, -0.000225, -0.0003}));

  axis.SetMinMax(0, 3e9);  // large steps: 0.3e9 added up
  axis.majorDivs = 10;
  axis.ScaleNumbers(std::nullopt, std::nullopt);
  const std::vector<double> large = WalkUp(axis);
  ASSERT_EQ(large.size(), 11u);
  // The expected label is a single product of whole numbers, which doubles hold exactly at this
  // size, so the comparison can be exact too.
  for (std::size_t n = 0; n < large.size(); ++n) EXPECT_EQ(large[n], 3e8 * static_cast<double>(n)) << n;
}

// Data near the largest double, and data that is no finite number (a sum that overflowed, NaN), give finite
// bounds and a step that moves: the walk of labels ends.
TEST(AxisScale, HugeAndNonFiniteDataGiveAnAxisWhoseWalkEnds) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  const double largest = std::numeric_limits<double>::max();
  struct Case {
    const char* name;
    double lo, hi;
    BGRScaleType scaleType;
    std::vector<double> up;  // the labels upward, when they are worth stating
  };
  // For both ends huge, max - min would be 3e308, beyond the largest double of about 1.8e308, so
  // the width cannot be formed directly. The rows with infinity or NaN fall back to 0 to 10 in
  // steps of 5, the same axis that all-zero data gets. An empty list means that only the general
  // checks below apply.
  const Case cases[] = {
      {"near the largest double", 0, 1.5e308, BGRScaleType::Linear, {0, 5e307, 1e308, 1.5e308}},
      {"both ends huge", -1.5e308, 1.5e308, BGRScaleType::Linear, {}},
      {"the largest double itself", 0, largest, BGRScaleType::Linear, {}},
      {"an overflowed sum", 0, inf, BGRScaleType::Linear, {0, 5, 10}},
      {"overflowed both ways", -inf, inf, BGRScaleType::Linear, {0, 5, 10}},
      {"no number", nan, nan, BGRScaleType::Linear, {0, 5, 10}},
      {"decades up to the largest double", 5, 1.5e308, BGRScaleType::Log10, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BGRAxisScale axis = ValueAxis();
    axis.scaleType = c.scaleType;
    axis.ScaleNumbers(c.lo, c.hi);
    EXPECT_TRUE(std::isfinite(axis.min) && std::isfinite(axis.max)) << axis.min << " " << axis.max;
    EXPECT_TRUE(std::isfinite(axis.majorStep) && axis.majorStep > 0) << axis.majorStep;
    const std::vector<double> up = WalkUp(axis), down = WalkDown(axis);
    // The limit is far below the 1000 at which the walks are cut off, so a walk that does not move
    // fails here.
    EXPECT_LT(up.size() + down.size(), 20u);
    EXPECT_GE(up.size(), 2u);
    for (double x : up) EXPECT_TRUE(std::isfinite(x) && x <= axis.max) << x;
    for (double x : down) EXPECT_TRUE(std::isfinite(x) && x >= axis.min) << x;
    if (!c.up.empty()) {
      EXPECT_EQ(up, c.up);
    }
  }
}

TEST(AxisScale, LabelEveryNSkipsUpwardStepsOnly) {
  BGRAxisScale axis = ValueAxis();
  axis.ScaleNumbers(-40, 95);
  axis.labelEveryN = 2;
  std::vector<double> shown;
  // The index belongs to whoever walks: it starts at 1 and is raised next to each NextNumberLabel
  // call, and LabelIsShown only reads it. With every second label drawn, 0 has index 1 and is
  // shown, 50 has index 2 and is skipped, and 100 has index 3 and is shown.
  axis.labelIndex = 1;
  for (std::optional<double> x = axis.FirstNumberLabel(); x; x = axis.NextNumberLabel(*x), ++axis.labelIndex) {
    if (axis.LabelIsShown()) shown.push_back(*x);
  }
  EXPECT_EQ(shown, (std::vector<double>{0, 100}));
  axis.labelIndex = 1;  // the downward walk keeps the first index: every label below is drawn
  EXPECT_TRUE(axis.LabelIsShown());
}

}  // namespace
}  // namespace rp
