#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/recordpane_property_table.h"
#include "runtime/text/text_basics.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::A;
using testing::Compile;
using testing::Describe;
using testing::U;

std::string PathOf(const RPRecordpaneProperty& row) {
  return testing::PropertyPath("recordpane.", row.keyword);
}

// A row whose value a modify sets through its field alone.
bool ModifiedThroughItsField(const RPRecordpaneProperty& row) {
  return row.kind != RPPropertyKind::None && row.modify == nullptr && row.modifyValue != RPModifyValue::Refused;
}

// A number that both a modify and the clause keep: 2, or the nearest end of the narrower range.
std::int32_t SampleNumber(const RPRecordpaneProperty& row) {
  const std::int32_t low =
      std::max(row.modifyRange.low, row.clause == RPClauseValue::None ? row.modifyRange.low : row.clauseRange.low);
  const std::int32_t high =
      std::min(row.modifyRange.high, row.clause == RPClauseValue::None ? row.modifyRange.high : row.clauseRange.high);
  return std::clamp(2, low, high);
}

// Each row of the table through one presentation of each style that writes its own rows: a modify of every row
// that a field keeps, the describe of what it set, then the written clause compiled again answers every written
// row as before and writes itself the same.
TEST(RecordpanePropertyTable, EveryRowKeepsWhatModifySetThroughTheWrittenClause) {
  const std::string table = "table(column=(type=char(10) name=a dbname=\"t.a\") retrieve=\"select a from t\")\n";
  // Each style and the rows it writes beside those that every style writes (the modify of print.columns makes
  // every presentation print in two columns).
  const std::pair<std::string, RPWrittenFor> styles[] = {
      {"release 11.5;\nrecordpane(processing=0)\ndetail(height=60)\n" + table, RPWrittenFor::All},
      {"release 11.5;\nrecordpane(processing=1)\ndetail(height=60)\n" + table, RPWrittenFor::GridStyles},
      {"release 11.5;\nrecordpane(processing=2 label.shape=oval)\ndetail(height=60)\n" + table,
       RPWrittenFor::LabelStyle},
      {"release 11.5;\nrecordpane(processing=7 richtext.wordwrap=no richtext.tabbar=yes richtext.displayonly=yes)\n"
       "detail(height=10 text=\"body\")\n" +
           table,
       RPWrittenFor::RichTextStyle},
  };
  for (const auto& [definition, style] : styles) {
    SCOPED_TRACE(definition);
    auto first = Compile(definition);
    ASSERT_TRUE(first.instance) << first.error;
    RPInstance& instance = *first.instance;
    for (const RPRecordpaneProperty& row : rpRecordpaneProperties()) {
      if (!ModifiedThroughItsField(row)) {
        continue;
      }
      const std::string path = PathOf(row);
      std::string value, answer;
      switch (row.kind) {
        case RPPropertyKind::Number:
          value = answer = std::to_string(SampleNumber(row));
          break;
        case RPPropertyKind::YesNo:
          value = answer = Describe(instance, path) == "yes" ? "no" : "yes";
          break;
        default:
          value = "\"Q1 & Q2\"";
          answer = "Q1 & Q2";
          break;
      }
      auto error = instance.presentation->ModifyRequest(U(path + "=" + value));
      EXPECT_FALSE(error) << path << ": " << A(*error);
      if (!row.notDescribed) {
        EXPECT_EQ(Describe(instance, path), answer) << path;
      }
    }
    const std::string written = Describe(instance, "recordpane.syntax");
    auto second = Compile(written);
    ASSERT_TRUE(second.instance) << second.error << "\n" << written;
    for (const RPRecordpaneProperty& row : rpRecordpaneProperties()) {
      const bool written = row.writtenFor == RPWrittenFor::All || row.writtenFor == RPWrittenFor::PrintColumns ||
                           row.writtenFor == style;
      if (row.write != RPWritten::Never && written) {
        EXPECT_EQ(Describe(*second.instance, PathOf(row)), Describe(instance, PathOf(row))) << PathOf(row);
      }
    }
    EXPECT_EQ(Describe(*second.instance, "recordpane.syntax"), written);
  }
}

}  // namespace
}  // namespace rp
