/*
 * Checks the parsers that turn the textual description of a web-service method into types,
 * parameters, elements, structure fields and date-times. Type names are the common ground:
 * parameter lists and structure definitions both carry them, and they resolve to an engine code or
 * a column type. The parsers are called directly on literal strings, so no instance or service is
 * needed. Malformed input is part of each group, since the ways of saying "not found" differ: a
 * fallback value, the entry count, an empty optional or a null date-time.
 */
#include "engine/data/ws_descriptors.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/data/table_record.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::A;
using testing::U;

// An unknown name gives column type 0 and code Byte. System.Byte has that code too, so the code
// alone does not tell a caller that the lookup failed. A nullable form without its closing bracket
// counts as unknown.
TEST(WSTypeNames, LookupIgnoresCaseAndKnowsArrayAndNullableForms) {
  const struct {
    const char* name;
    int column;
    WSTypeCode code;
  } cases[] = {
      {"System.Int32", 12, WSTypeCode::Int32},
      {"system.int32", 12, WSTypeCode::Int32},
      {"System.Int32 ", 0, WSTypeCode::Byte},  // a trailing blank is part of the name
      {"System.String[]", 1, WSTypeCode::String},
      {"System.Byte", 12, WSTypeCode::Byte},
      {"System.Byte[]", 0, WSTypeCode::Byte},
      {"System.SByte", 13, WSTypeCode::SByte},
      {"System.UInt64", 10, WSTypeCode::UInt64},  // its own code, not Int64's
      {"System.TimeSpan", 2, WSTypeCode::Double},
      {"System.Nullable`1[System.DateTime]", 3, WSTypeCode::DateTime},
      {"System.Nullable`1[System.Decimal][]", 10, WSTypeCode::Decimal},
      {"System.Nullable`1[System.Decimal", 0, WSTypeCode::Byte},
      {"Shop.Item", 0, WSTypeCode::Byte},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rpWSTypeColumnType(U(c.name)), c.column) << c.name;
    EXPECT_EQ(rpWSTypeEngineCode(U(c.name)), c.code) << c.name;
  }
}

TEST(WSParameterList, EntriesIndexesAndCodesByName) {
  const std::u16string list = u"System.String:city,System.Int32:count,System.Decimal:limit";
  EXPECT_EQ(rpWSParmCount(list), 3);
  EXPECT_EQ(rpWSParmIndex(u"count", list), 1);
  // A caller has to compare the index with rpWSParmCount before using it: here 3 is one past the
  // last entry, and in a list without entries 0 already means not found.
  EXPECT_EQ(rpWSParmIndex(u"coun", list), 3);  // no entry of that name: the number of entries
  EXPECT_EQ(rpWSParmIndex(u"x", u"no colon here"), 0);
  EXPECT_EQ(rpWSParmEngineCode(u"limit", list), WSTypeCode::Decimal);
  EXPECT_FALSE(rpWSParmEngineCode(u"City", list));  // names compare exactly
  // The entries end at the first without a colon.
  const std::vector<RPWSParameter> entries = rpWSParameters(u"System.String:a,broken,System.Int32:b");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(A(entries[0].name), "a");
}

TEST(WSMethodDescriptor, ElementsAndTheirMarks) {
  const std::u16string descriptor =
      u"<method name='Find'><param name='a' type='x'><param name='b' dir='inout' ArrayDim='1'>"
      u"<param name='c' ArrayDim='2'><return name='r' ArrayDim='1'></method>";
  // Parameters are numbered from 0 in the order of the text, and -1 picks the return element.
  const auto b = rpWSDescriptorElement(descriptor, 1);
  ASSERT_TRUE(b);
  EXPECT_EQ(A(*b), "<param name='b' dir='inout' ArrayDim='1'>");
  EXPECT_TRUE(rpWSDescriptorIsArray(*b));
  EXPECT_TRUE(rpWSDescriptorIsInOut(*b));
  // Only a dimension of 1 counts as an array; parameter c has ArrayDim 2 and does not.
  EXPECT_FALSE(rpWSDescriptorIsArray(*rpWSDescriptorElement(descriptor, 2)));
  EXPECT_FALSE(rpWSDescriptorIsInOut(*rpWSDescriptorElement(descriptor, 0)));
  EXPECT_TRUE(rpWSDescriptorIsArray(*rpWSDescriptorElement(descriptor, -1)));
  // An index past the last parameter and an element that is never closed both give an empty
  // optional.
  EXPECT_FALSE(rpWSDescriptorElement(descriptor, 3));
  EXPECT_FALSE(rpWSDescriptorElement(u"<param name='open", 0));
}

TEST(WSStructureDefinition, FieldsWithTheirColumnTypes) {
  // The definition has no closing parenthesis, and its last field is still read.
  const auto fields = rpWSStructureFields(u"Item(System.Int32 id,System.String name,System.Decimal price");
  ASSERT_TRUE(fields);
  ASSERT_EQ(fields->size(), 3u);
  EXPECT_EQ(A((*fields)[1].name), "name");
  EXPECT_EQ((*fields)[2].column, ColumnType::Decimal);
  // One field of an unknown type makes the whole definition fail, so a caller never gets a list
  // with a gap in it.
  EXPECT_FALSE(rpWSStructureFields(u"Item(System.Int32 id,Shop.Part part"));
}

// The stored year counts from 1900 and the month from 0, so 2006-03-04 reads as 106-2-4. Fractions
// are kept to six digits: .1234567 is cut to 123456 microseconds, and .123 is scaled up to 123000.
TEST(WSDateTimeText, ReadsDatesTimesAndFractionsWithoutApplyingTheZone) {
  const struct {
    const char* text;
    const char* read;  // year-month-day hour:minute:second.micro, "null" for the null date-time
  } cases[] = {
      {"2006-03-04T05:06:07.1234567+02:00", "106-2-4 5:6:7.123456"},
      {"2006-03-04T05:06:07.123Z", "106-2-4 5:6:7.123000"},  // ".123" is 123 milliseconds
      {"2006-03-04T05:06:07+02:00", "106-2-4 5:6:7.0"},      // no fraction: the zone is not one
      {"2006-03-04", "106-2-4 0:0:0.0"},
      {"2006-03-04+02:00", "106-2-4 0:0:0.0"},
      {"05:06:07.5", "null-date 5:6:7.500000"},
      {"", "null"},
      {"2006-02-30", "null"},
      {"garbage", "null"},
  };
  for (const auto& c : cases) {
    const runtime::DateTime value = rpWSParseDateTime(U(c.text));
    std::string read = value.IsNull()     ? "null"
                       : !value.HasDate() ? "null-date"
                                          : std::to_string(value.year) + "-" + std::to_string(value.month) + "-" +
                                                std::to_string(value.day);
    // A date without a time reads as midnight and so does have a time part, while a time alone
    // leaves only the date null.
    if (value.HasTime()) {
      read += " " + std::to_string(value.hour) + ":" + std::to_string(value.minute) + ":" +
              std::to_string(value.second) + "." + std::to_string(value.microseconds);
    }
    EXPECT_EQ(read, c.read) << c.text;
  }
}

}  // namespace
}  // namespace rp
