/*
 * Checks both directions of value conversion between the engine's items and the variants a web
 * service takes and returns. On the way out rpWSVariantFor builds a variant of the parameter's
 * type, and rpWSSetParameter hands the value to the engine through the setter for that type; on
 * the way back rpWSItemFromVariant makes an item for a column. A fake engine records its calls as
 * text, so the choice of setter can be compared directly. A value that does not fit is refused on
 * the way out and becomes null on the way back.
 */
#include "engine/data/ws_values.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/data/table_record.h"
#include "fake_ws_engine.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using runtime::ws::WSTypeCode;
using runtime::ws::WSVariant;
using runtime::ws::WSVariantKind;
using testing::A;

// Fractions are cut toward zero, so 300.9 becomes the Int16 300 and -12.7 the Int64 "-12". The
// range is enforced as well: 300 as a Byte gives no variant, where keeping the low 8 bits would
// have sent 44. The 64-bit integers and decimals travel as text, which keeps digits that a double
// would lose.
TEST(WSValues, AValueGoesIntoAParameterAsItsOwnTypeOrNotAtAll) {
  runtime::Decimal big;
  ASSERT_EQ(runtime::shDecFromText(big, u"18446744073709551615"), 0);
  runtime::DateTime when;
  runtime::shDateTimeBuild(when, 2006, 3, 4, 5, 6, 7, 123456);
  const struct {
    WSTypeCode code;
    RPWSInput value;
    std::optional<WSVariant> expected;
  } cases[] = {
      {WSTypeCode::Int16, 300.9, WSVariant::OfInteger(WSVariantKind::Int16, 300)},
      {WSTypeCode::Byte, 300.0, std::nullopt},  // no Byte: not its low 8 bits either
      {WSTypeCode::Int64, -12.7, WSVariant::OfText(WSVariantKind::Int64, u"-12")},
      {WSTypeCode::Decimal, 2.5, WSVariant::OfText(WSVariantKind::Decimal, u"2.5")},
      {WSTypeCode::Byte, std::int64_t{200}, WSVariant::OfInteger(WSVariantKind::Byte, 200)},
      {WSTypeCode::Int32, 1e30, std::nullopt},
      {WSTypeCode::Int32, when, std::nullopt},
      {WSTypeCode::UInt64, big, WSVariant::OfText(WSVariantKind::UInt64, u"18446744073709551615")},
      {WSTypeCode::UInt64, std::int64_t{-1}, std::nullopt},
      {WSTypeCode::Double, big, WSVariant::OfNumber(WSVariantKind::Double, 18446744073709551615.0)},
      {WSTypeCode::String, 2.5, WSVariant::OfText(WSVariantKind::Text, u"2.5")},
      {WSTypeCode::DateTime, when, WSVariant::OfText(WSVariantKind::DateTime, u"2006-03-04T05:06:07.123456")},
      {WSTypeCode::DateTime, 2.5, std::nullopt},
      {WSTypeCode::Boolean, std::int64_t{1}, WSVariant::OfBoolean(true)},
      {WSTypeCode::Structure, std::int64_t{1}, std::nullopt},
      // A text is left to the engine to read as the parameter's type.
      {WSTypeCode::Int32, std::u16string(u"42"), WSVariant::OfText(WSVariantKind::Text, u"42")},
  };
  for (const auto& c : cases) {
    const std::optional<WSVariant> v = rpWSVariantFor(c.code, c.value);
    EXPECT_EQ(v.has_value(), c.expected.has_value()) << static_cast<int>(c.code) << " " << A(rpWSInputText(c.value));
    if (v && c.expected) {
      EXPECT_EQ(v->kind, c.expected->kind);
      EXPECT_EQ(A(v->text), A(c.expected->text));
      // A variant that carries text has its value there, so the integer member is compared only
      // when the text is empty.
      if (v->text.empty()) {
        EXPECT_EQ(v->integer, c.expected->integer);
      }
      EXPECT_EQ(v->number, c.expected->number);
    }
  }
  runtime::DateTime day;
  runtime::shDateTimeBuild(day, 2006, 3, 4, 0, 0, 0, 0);
  // The hour alone marks the time as absent. The text still has a time part, written as midnight.
  day.hour = runtime::kNoTime;
  EXPECT_EQ(A(rpWSDateTimeText(day)), "2006-03-04T00:00:00.000000");
}

// Each type has its own setter: the byte kinds and the unsigned 64 bits among them.
TEST(WSValues, EachTypeGoesThroughItsOwnSetter) {
  // The engine is built on state, so state is declared first and outlives it.
  testing::FakeWSState state;
  testing::FakeWSEngine engine(state);
  const struct {
    WSTypeCode code;
    RPWSInput value;
    // The setter's name, the parameter index and the value as the fake engine records them. Char
    // shares the string setter.
    const char* call;
  } cases[] = {
      {WSTypeCode::Byte, std::int64_t{200}, "SetByteParameter 0 200"},
      {WSTypeCode::SByte, std::int64_t{-5}, "SetSByteParameter 0 -5"},
      {WSTypeCode::UInt16, std::int64_t{65535}, "SetUInt16Parameter 0 65535"},
      {WSTypeCode::UInt32, std::int64_t{4294967295LL}, "SetUInt32Parameter 0 4294967295"},
      {WSTypeCode::Int64, std::int64_t{-9007199254740993LL}, "SetInt64Parameter 0 -9007199254740993"},
      {WSTypeCode::UInt64, runtime::Decimal{}, ""},
      {WSTypeCode::Single, 1.5, "SetSingleParameter 0 1.5"},
      {WSTypeCode::Boolean, std::int64_t{1}, "SetBooleanParameter 0 true"},
      {WSTypeCode::Char, std::u16string(u"x"), "SetStringParameter 0 x"},
  };
  for (const auto& c : cases) {
    state.calls.clear();
    RPWSInput value = c.value;
    // The Decimal has to be parsed at run time, so the table holds only a default one with an
    // empty call text, and the real value is put in here.
    if (c.code == WSTypeCode::UInt64) {
      runtime::Decimal big;
      runtime::shDecFromText(big, u"18446744073709551615");
      value = big;
    }
    ASSERT_EQ(rpWSSetParameter(engine, 0, c.code, value), 0) << static_cast<int>(c.code);
    ASSERT_EQ(state.calls.size(), 1u);
    EXPECT_EQ(state.calls[0], *c.call ? c.call : "SetUInt64Parameter 0 18446744073709551615");
  }
  state.calls.clear();
  // 1e10 is above the Int32 limit of 2147483647. The refusal comes before any setter is called, so
  // the engine never sees a partly converted value.
  EXPECT_EQ(rpWSSetParameter(engine, 0, WSTypeCode::Int32, 1e10), kWSNoConversion);
  EXPECT_TRUE(state.calls.empty());
}

TEST(WSValues, AResultBecomesAnItemOfTheColumnsType) {
  // Only the type and the decimals of the column are filled in. The std::get calls below throw if
  // the item holds another type, so they check the item's type along with its value.
  const auto item = [](const WSVariant& value, ColumnType type, int decimals = 0) {
    RPColumnDef column;
    column.type = type;
    column.decimals = static_cast<std::uint8_t>(decimals);
    return rpWSItemFromVariant(value, column);
  };
  using K = WSVariantKind;
  // Each byte kind reaches both 32-bit types.
  EXPECT_EQ(std::get<std::int32_t>(item(WSVariant::OfInteger(K::SByte, -5), ColumnType::Long)), -5);
  // A negative value wraps around in an unsigned column instead of becoming null: -5 turns into
  // 4294967296 - 5 = 4294967291.
  EXPECT_EQ(std::get<std::uint32_t>(item(WSVariant::OfInteger(K::SByte, -5), ColumnType::ULong)), 4294967291u);
  EXPECT_EQ(std::get<std::int32_t>(item(WSVariant::OfInteger(K::Byte, 200), ColumnType::Long)), 200);
  EXPECT_EQ(std::get<std::uint32_t>(item(WSVariant::OfInteger(K::Byte, 200), ColumnType::ULong)), 200u);
  EXPECT_EQ(std::get<std::uint32_t>(item(WSVariant::OfInteger(K::Int32, -1), ColumnType::ULong)), 4294967295u);
  EXPECT_EQ(std::get<std::int32_t>(item(WSVariant::OfBoolean(true), ColumnType::Long)), 1);
  EXPECT_EQ(A(runtime::shDecToText(std::get<runtime::Decimal>(
                item(WSVariant::OfText(K::UInt64, u"18446744073709551615"), ColumnType::Decimal)))),
            "18446744073709551615");
  // The column's two decimals round the value: 2.345 becomes 2.35, where cutting would give 2.34.
  EXPECT_EQ(A(runtime::shDecToText(
                std::get<runtime::Decimal>(item(WSVariant::OfText(K::Decimal, u"2.345"), ColumnType::Decimal, 2)))),
            "2.35");
  // A duration becomes a number of seconds: one minute and 30 seconds are 60 + 30 = 90.
  EXPECT_EQ(std::get<double>(item(WSVariant::OfText(K::Duration, u"PT1M30S"), ColumnType::Number)), 90.0);
  EXPECT_EQ(A(std::get<TextRef>(item(WSVariant::OfText(K::Text, u"Zoë"), ColumnType::Char)).View()), "Zo?");
  const runtime::DateTime date =
      std::get<runtime::DateTime>(item(WSVariant::OfText(K::DateTime, u"2006-03-04T05:06:07"), ColumnType::Date));
  EXPECT_EQ(date.day, 4);
  // The service sent 05:06:07 as well, but a date column drops the time instead of keeping it out
  // of sight.
  EXPECT_FALSE(date.HasTime());
  // Pairings that have no conversion give null.
  for (const auto& [value, type] : std::vector<std::pair<WSVariant, ColumnType>>{
           {WSVariant::OfText(K::Text, u"7"), ColumnType::Long},
           {WSVariant::OfNumber(K::Double, 1.5), ColumnType::Long},
           {WSVariant::OfText(K::Int64, u"5"), ColumnType::Char},
           {WSVariant::OfText(K::Decimal, u"x"), ColumnType::Decimal},
           {WSVariant::Null(), ColumnType::Char},
       }) {
    // This direction is stricter than the parameters: a Double of 1.5 is not cut to 1 for a long
    // column, and the text 7 is not read as a number. Text that is no decimal also ends as null,
    // not as zero.
    EXPECT_TRUE(IsNullItem(item(value, type))) << A(value.text);
  }
}

}  // namespace
}  // namespace rp
