// The axis exports of the graph interface, as a host calls them.

#include <gtest/gtest.h>

#include <string>

#include "recordpane/graph.h"

namespace {

// Reinterprets the pointer without copying, so the text must outlive the call that uses it; the
// literals passed here do.
const RPChar* Text(const char16_t* text) {
  return reinterpret_cast<const RPChar*>(text);
}

// Gives each test a fresh graph with default axes. As the tests use them, axis 2 starts as a
// number axis and axis 1 as a text axis.
class GraphAxisExports : public ::testing::Test {
 protected:
  void SetUp() override { graph = BGR_CreateGraph(nullptr, nullptr, 0, 400, 300); }
  void TearDown() override { BGR_DestroyGraph(graph); }
  BGRGraphHandle graph = nullptr;
};

TEST_F(GraphAxisExports, NumberBoundsAreCheckedByTheAxis) {
  const double hundred = 100, minus = -25, fifty = 50;
  EXPECT_EQ(BGR_SetAxisMinVal(graph, 2, &hundred), -1);  // equal to the maximum
  // A refused bound changes nothing, so the maximum is still 100 here and -25 is a valid minimum.
  EXPECT_EQ(BGR_SetAxisMinVal(graph, 2, &minus), 0);
  EXPECT_EQ(BGR_GetAxisMinVal(graph, 2), -25);
  EXPECT_EQ(BGR_SetAxisMinVal(graph, 1, &minus), 1);  // a text axis
  // With both bounds given as numbers, a minimum of 50 above a maximum of -25 answers -1; the
  // string form at the end of this test answers -3 for the same mistake.
  EXPECT_EQ(BGR_SetAxisMinMaxVal(graph, 2, &fifty, &minus), -1);

  // The buffer starts with a character in it, so the test can tell that a failed read empties it.
  RPChar buffer[32] = {u'x'};
  EXPECT_EQ(BGR_GetAxisMinValString(graph, 1, buffer, 32), nullptr);
  EXPECT_EQ(buffer[0], 0);
  ASSERT_NE(BGR_GetAxisMinValString(graph, 2, buffer, 32), nullptr);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(buffer)), u"-25");
  // The text form also reads exponents: "2.5e3" becomes 2500.
  EXPECT_EQ(BGR_SetAxisMinMaxValString(graph, 2, Text(u"0.5"), Text(u"2.5e3")), 0);
  EXPECT_EQ(BGR_GetAxisMaxVal(graph, 2), 2500);
  EXPECT_EQ(BGR_SetAxisMinMaxValString(graph, 2, Text(u"9"), Text(u"3")), -3);
}

TEST_F(GraphAxisExports, RoundToUnitMustFitTheDataType) {
  EXPECT_EQ(BGR_SetAxisRoundToUnit(graph, 2, 3), -1);  // days on a number axis
  EXPECT_EQ(BGR_SetAxisRoundToUnit(graph, 2, 8), 0);
  // Unit 0 fits the data type of every axis, the text axis included.
  for (int axis = 0; axis <= 2; ++axis) EXPECT_EQ(BGR_SetAxisRoundToUnit(graph, axis, 0), 0);
  // Starts at -1, so the 0 read back must have been stored by the call.
  int32_t unit = -1;
  EXPECT_EQ(BGR_GetAxisRoundToUnit(graph, 2, &unit), 0);
  EXPECT_EQ(unit, 0);
  EXPECT_EQ(BGR_SetAxisRoundToUnit(graph, 3, 0), -1);  // no such axis
}

TEST_F(GraphAxisExports, DataTypeChangesKeepOrClearTheData) {
  // Series count from 1, so the first one created is the 1 used in the calls below.
  ASSERT_EQ(BGR_CreateSeries(graph, Text(u"Umsatz"), 0), 1);
  BGR_SetItem(graph, 1, 0, 12.5, Text(u"Januar"));
  BGR_SetItem(graph, 1, 0, 7, Text(u"Februar"));
  EXPECT_EQ(BGR_SetCategoryDataType(graph, 1), 1);  // the current type
  EXPECT_EQ(BGR_SetValueDataType(graph, 7), -1);
  // A real change of the value type drops the points, as their values no longer fit, but keeps the
  // two categories they named.
  EXPECT_EQ(BGR_SetValueDataType(graph, 3), 0);
  EXPECT_EQ(BGR_GetItemCount(graph, 1), 0);
  EXPECT_EQ(BGR_GetCategoryCount(graph), 2);
  int32_t type = 0;
  BGR_GetValueDataType(graph, &type);
  EXPECT_EQ(type, 3);

  BGR_SetGraphType(graph, 12);                 // Pie: numbers only; the type change makes the values numbers again
  BGR_SetItem(graph, 1, 0, 3, Text(u"März"));  // the third category's point
  // One point was set, yet the series counts three, because it reaches up to the new third
  // category after the two that survived the type change.
  ASSERT_EQ(BGR_GetItemCount(graph, 1), 3);
  EXPECT_EQ(BGR_SetValueDataType(graph, 3), -1);
  // The refused change must leave the points alone; otherwise a failed call would cost the graph
  // its data.
  EXPECT_EQ(BGR_GetItemCount(graph, 1), 3);

  // 0 asks for the axis' default type; a number that names no type is refused.
  EXPECT_EQ(BGR_SetCategoryDataType(graph, 3), 0);
  // A negative number is refused while 0 is accepted, so the check cannot be a plain test for "not
  // positive".
  EXPECT_EQ(BGR_SetCategoryDataType(graph, -1), -1);
  EXPECT_EQ(BGR_SetCategoryDataType(graph, 0), 0);
  BGR_GetCategoryDataType(graph, &type);
  EXPECT_EQ(type, 1);
}

TEST_F(GraphAxisExports, TheSettingsRecordRoundTrips) {
  BGRAxisValues values;
  // The record is read first and then changed, so the fields not set below go back with the
  // graph's own values instead of uninitialised ones.
  ASSERT_EQ(BGR_GetAxisValues(graph, 2, &values), 0);
  values.autoScale = 0;
  values.min = -10;
  values.max = 30;
  values.majorDivs = 4;
  values.labelEveryN = 2;
  values.majorGridLine = 2;
  values.title = Text(u"Stückzahl");
  ASSERT_EQ(BGR_SetAxisValues(graph, 2, &values), 0);
  // A second record receives the values, so the comparison cannot be met by what the test itself
  // wrote into the first.
  BGRAxisValues back;
  ASSERT_EQ(BGR_GetAxisValues(graph, 2, &back), 0);
  EXPECT_EQ(back.autoScale, 0u);
  EXPECT_EQ(back.min, -10);
  EXPECT_EQ(back.max, 30);
  EXPECT_EQ(back.majorDivs, 4);
  EXPECT_EQ(back.labelEveryN, 2);
  EXPECT_EQ(back.majorGridLine, 2u);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(back.title)), u"Stückzahl");
  uint16_t every = 0;
  // The single-value getter must agree with the record: both give access to the same setting.
  EXPECT_EQ(BGR_GetAxisLabelEveryN(graph, 2, &every), 0);
  EXPECT_EQ(every, 2);

  // Months count from 0, so the two dates are 1 January and 1 June of the same year.
  RPDateTime early{}, late{};
  early.year = 101;
  early.day = 1;
  early.hour = RP_NO_TIME;
  late = early;
  late.month = 5;
  // A maximum is refused while the axis has no date minimum to compare it with, so the pair has to
  // be set in one call first.
  EXPECT_EQ(BGR_SetAxisMaxValDateTime(graph, 1, &late), -1);  // no minimum yet
  EXPECT_EQ(BGR_SetAxisMinMaxValDateTime(graph, 1, &late, &early), -3);
  EXPECT_EQ(BGR_SetAxisMinMaxValDateTime(graph, 1, &early, &late), 0);
  RPDateTime read{};
  EXPECT_EQ(BGR_GetAxisMaxValDateTime(graph, 1, &read), 0);
  EXPECT_EQ(read.month, 5);
}

TEST_F(GraphAxisExports, ADestroyedGraphIsRefused) {
  // The handle value is kept after the graph is gone; the calls must notice that it no longer
  // names a live graph and answer -1 instead of following it.
  BGRGraphHandle dead = BGR_CreateGraph(nullptr, nullptr, 0, 100, 100);
  BGR_DestroyGraph(dead);
  const double value = 5;
  EXPECT_EQ(BGR_SetAxisMinVal(dead, 2, &value), -1);
  BGRAxisValues values;
  EXPECT_EQ(BGR_GetAxisValues(dead, 2, &values), -1);
  EXPECT_EQ(BGR_SetAxisRoundToUnit(dead, 2, 0), -1);
}

}  // namespace
