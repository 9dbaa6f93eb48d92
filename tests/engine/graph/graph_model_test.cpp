// The graph model's building blocks: the slot array, colour words, typed values, the merge sort and the code names.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/graph/axis.h"
#include "engine/graph/code_names.h"
#include "engine/graph/colour_word.h"
#include "engine/graph/display_attributes.h"
#include "engine/graph/graph.h"
#include "engine/graph/graph_settings.h"
#include "engine/graph/legend.h"
#include "engine/graph/merge_sort.h"
#include "engine/graph/slot_array.h"
#include "engine/graph/value.h"
#include "platform/window/system_metrics.h"

namespace rp {
namespace {

TEST(GraphSlotArray, PositionsCountFromOneAndKeepEmptySlots) {
  BGRSlotArray<int> array;
  // A store past the end grows the array to that position and returns it; the 59 slots before it
  // exist and are empty.
  EXPECT_EQ(array.SetAt(60, std::make_unique<int>(60)), 60);
  EXPECT_EQ(array.Count(), 60);
  EXPECT_EQ(array.At(59), nullptr);
  // Position 0 is no slot, and the answer 0 says that nothing was stored.
  EXPECT_EQ(array.SetAt(0, std::make_unique<int>(0)), 0);

  BGRSlotArray<int> three;
  // For Insert, position 0 means append, and the new position is returned.
  for (int i = 1; i <= 3; ++i) three.Insert(std::make_unique<int>(i), 0);
  EXPECT_EQ(three.Insert(std::make_unique<int>(4), 0), 4);
  // The array now holds 1, 20, 2, 3, 4.
  EXPECT_EQ(three.Insert(std::make_unique<int>(20), 2), 2);
  EXPECT_EQ(*three.At(3), 2);  // the former 2 and 3 moved up
  // An insert past the end leaves a gap: five slots were in use, so 6 to 8 are now empty and the
  // count is 9.
  EXPECT_EQ(three.Insert(std::make_unique<int>(9), 9), 9);
  EXPECT_EQ(three.At(7), nullptr);
  // Positions outside 1 to 9 take nothing out and leave the count alone.
  EXPECT_EQ(three.RemoveAt(0), nullptr);
  EXPECT_EQ(three.RemoveAt(10), nullptr);
  EXPECT_EQ(*three.RemoveAt(9), 9);
  EXPECT_EQ(three.Count(), 8);

  BGRSlotArray<int> swapped;
  for (int i = 1; i <= 3; ++i) swapped.Insert(std::make_unique<int>(i), 0);
  // A swap with a position past the end grows the array first, so the value 2 moves to slot 9 and
  // slot 2 is left empty.
  EXPECT_EQ(swapped.Swap(2, 9), 0);
  EXPECT_EQ(swapped.Count(), 9);
  EXPECT_EQ(*swapped.At(9), 2);
  EXPECT_EQ(swapped.At(2), nullptr);
  EXPECT_EQ(swapped.Swap(0, 1), -1);
}

// Thousands of inserts, removals, stores and swaps at scattered positions, across the blocks the array keeps,
// agree with a plain vector after every step that moves slots; reads run forwards, backwards and at random.
TEST(GraphSlotArray, ScatteredChangesAgreeWithAPlainVector) {
  BGRSlotArray<int> array;
  std::vector<int> model;  // 0 stands for an empty slot
  std::uint32_t seed = 12345;
  const auto next = [&](std::uint32_t bound) {
    // A generator with a fixed seed makes the same run each time, so a failure can be repeated.
    // The unsigned arithmetic wraps by definition, and the low eight bits are dropped because they
    // are the least random ones in a generator of this kind.
    seed = seed * 1103515245u + 12345u;
    // The bound must not be 0, so the steps that draw from count alone are guarded by count > 0.
    return (seed >> 8) % bound;
  };
  // Reads the whole array in three ways and compares each with the vector. Positions count from
  // one and the vector from zero, hence the n - 1; an empty slot compares as 0.
  const auto agree = [&] {
    ASSERT_EQ(array.Count(), static_cast<std::int32_t>(model.size()));
    for (std::int32_t n = 1; n <= array.Count(); ++n) {
      const int* at = array.At(n);
      ASSERT_EQ(at != nullptr ? *at : 0, model[static_cast<std::size_t>(n - 1)]) << "forward at " << n;
    }
    for (std::int32_t n = array.Count(); n >= 1; --n) {
      const int* at = array.At(n);
      ASSERT_EQ(at != nullptr ? *at : 0, model[static_cast<std::size_t>(n - 1)]) << "backward at " << n;
    }
    std::size_t i = 0;
    for (const auto& slot : array) {
      ASSERT_EQ(slot ? *slot : 0, model[i++]);
    }
    ASSERT_EQ(i, model.size());
  };
  // Values are counted up before use and so start at 1, which leaves 0 free to mean an empty slot.
  int value = 0;
  for (int step = 0; step < 6000; ++step) {
    const auto count = static_cast<std::uint32_t>(model.size());
    // Half of the draws insert and two in ten remove, so the array grows over the run. On an empty
    // array the draws for removing, swapping and reading do nothing.
    const std::uint32_t op = next(10);
    if (op < 5) {  // insert in the middle, at the front, or append
      // Drawing from count + 1 numbers includes 0, which appends. With four slots, a 0 must return
      // 5 and a 2 must return 2.
      const std::int32_t n = count == 0 ? 0 : static_cast<std::int32_t>(next(count + 1));
      ASSERT_EQ(array.Insert(std::make_unique<int>(++value), n), n == 0 ? static_cast<std::int32_t>(count) + 1 : n);
      model.insert(n == 0 ? model.end() : model.begin() + (n - 1), value);
    } else if (op < 7 && count > 0) {
      const auto n = static_cast<std::int32_t>(next(count) + 1);
      // Removing an empty slot gives null, which matches the 0 in the vector; the slots behind it
      // move down in both cases.
      const std::unique_ptr<int> removed = array.RemoveAt(n);
      ASSERT_EQ(removed ? *removed : 0, model[static_cast<std::size_t>(n - 1)]);
      model.erase(model.begin() + (n - 1));
    } else if (op == 7) {  // a store, sometimes past the end
      // The position can lie up to 40 past the end. The vector is then enlarged with zeros, which
      // stand for the empty slots that the array adds.
      const auto n = static_cast<std::int32_t>(next(count + 40) + 1);
      ASSERT_EQ(array.SetAt(n, std::make_unique<int>(++value)), n);
      if (static_cast<std::size_t>(n) > model.size()) model.resize(static_cast<std::size_t>(n));
      model[static_cast<std::size_t>(n - 1)] = value;
    } else if (op == 8 && count > 0) {
      // The two declarators are evaluated one after the other, so a is drawn before b on every
      // platform. Both can be the same position; the swap then changes nothing and still answers
      // 0.
      const auto a = static_cast<std::int32_t>(next(count) + 1), b = static_cast<std::int32_t>(next(count) + 1);
      ASSERT_EQ(array.Swap(a, b), 0);
      std::swap(model[static_cast<std::size_t>(a - 1)], model[static_cast<std::size_t>(b - 1)]);
    } else if (count > 0) {
      // A single read at a random place between changes shows whether the array still finds the
      // right slot after the step before it.
      const auto n = static_cast<std::int32_t>(next(count) + 1);
      const int* at = array.At(n);
      ASSERT_EQ(at != nullptr ? *at : 0, model[static_cast<std::size_t>(n - 1)]);
    }
    // A full comparison visits each slot three times, so it runs at every 500th step; in between,
    // the steps check their return values and the slots they touch.
    if (step % 500 == 0) agree();
  }
  agree();

  // Taken out and put back in another order, as a sort does; a moved-from array is empty.
  std::vector<std::unique_ptr<int>> slots = array.TakeAll();
  EXPECT_EQ(array.Count(), 0);
  std::reverse(slots.begin(), slots.end());
  std::reverse(model.begin(), model.end());
  array.Assign(std::move(slots));
  agree();

  // Kept in order by inserts at their lower bound, as a sorted category list is filled; every probe, below,
  // between and above the values, finds what a search of the vector finds.
  BGRSlotArray<int> sorted;
  std::vector<int> ordered;
  for (int i = 0; i < 3000; ++i) {
    // The keys are even numbers from 0 to 199998, so an odd probe falls between two possible keys.
    // The same key can be drawn twice.
    const int key = static_cast<int>(next(100000)) * 2;
    // PartitionPoint gives the position of the first slot for which the test is false, or one past
    // the last slot if there is none; the + 1 below turns the vector's index into that form. The
    // test reads through the pointer unchecked, which holds because this array has no empty slots.
    const std::int32_t at = sorted.PartitionPoint([&](const int* slot) { return *slot < key; });
    ASSERT_EQ(at, std::lower_bound(ordered.begin(), ordered.end(), key) - ordered.begin() + 1);
    // When the key is larger than those stored, the position is Count() + 1 and the insert
    // appends.
    sorted.Insert(std::make_unique<int>(key), at);
    ordered.insert(ordered.begin() + (at - 1), key);
  }
  // -1 lies below the possible keys and 199999 and 200001 lie above them; the last two must give
  // one past the end.
  for (const int probe : {-1, 0, 1, 99999, 100001, 199998, 199999, 200001}) {
    EXPECT_EQ(sorted.PartitionPoint([&](const int* slot) { return *slot < probe; }),
              std::lower_bound(ordered.begin(), ordered.end(), probe) - ordered.begin() + 1)
        << probe;
  }
  EXPECT_TRUE(std::is_sorted(ordered.begin(), ordered.end()));
  for (std::int32_t n = 1; n <= sorted.Count(); ++n) ASSERT_EQ(*sorted.At(n), ordered[static_cast<std::size_t>(n - 1)]);

  BGRSlotArray<int> moved = std::move(array);
  EXPECT_EQ(array.Count(), 0);  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(array.At(1), nullptr);
  EXPECT_EQ(moved.Count(), static_cast<std::int32_t>(model.size()));
}

TEST(GraphColours, SystemColoursResolveOnEveryRead) {
  // The mask leaves the 24 colour bits, to which the expected words below add their flag again.
  std::uint32_t desktop = platform::GetSysColor(platform::COLOR_BACKGROUND) & 0xFFFFFF;
  // The desktop colour is filled in and the flag bit stays set. The next two words name no system
  // colour and come back unchanged.
  EXPECT_EQ(bgrResolveColor(0x80000000), desktop | 0x80000000);
  EXPECT_EQ(bgrResolveColor(0x20000000), 0x20000000u);
  EXPECT_EQ(bgrResolveColor(0x01123456), 0x01123456u);

  // A word that names its system colour by index keeps the index, not the resolved colour's low bits.
  std::uint32_t windowColour = platform::GetSysColor(platform::COLOR_WINDOW) & 0xFFFFFF;
  BGRColorPart part(0);
  EXPECT_EQ(part.Set(0x08000000 | platform::COLOR_WINDOW), 0);
  EXPECT_EQ(part.Color(), windowColour | 0x08000000);
  // The second read would go wrong if the first had stored the resolved colour in place of the
  // word.
  EXPECT_EQ(part.Color(), windowColour | 0x08000000);
  // Set answers 0 for a change and 1 when the word is the one already held, which shows that the
  // part still has the index.
  EXPECT_EQ(part.Set(0x08000000 | platform::COLOR_WINDOW), 1);

  // The default colours start again after 14 series.
  EXPECT_EQ(bgrDefaultSeriesColor(14), bgrDefaultSeriesColor(0));
  EXPECT_EQ(bgrDefaultSeriesColor(15), 0x0000FFu);
  // Each colour byte is halved and rounded down, FF to 7F, 80 to 40 and 40 to 20, while the top
  // byte 80 stays as it is.
  EXPECT_EQ(bgrHalvedColour(0x80FF8040), 0x807F4020u);
}

TEST(GraphColours, BorrowersTakeACopyOnTheirFirstChange) {
  auto group = std::make_shared<BGRDisplayAttributes>(0x000000, 0xFFFFFF, 0x7F7F7F, 0);
  // The smallest class that can be created from the base: it supplies the one function that the
  // test needs to define.
  struct Part : BGRAttrObject {
    using BGRAttrObject::BGRAttrObject;
    int ClickedObjectType() const override { return 1; }
  };
  // Both parts start out borrowing the same group, so a change through one could reach the other
  // if it were made in place.
  Part series(group), point(group);
  EXPECT_EQ(series.SetColor(BGRColourRole::Foreground, 0x000000), 1);  // unchanged, yet its own group now
  EXPECT_TRUE(series.OwnsAttributes());
  // Borrows the group that the series has owned since the call above, not the one first shared.
  Part follower(series.Attributes());
  // The series owns its group by now, so the change is made in place and no new copy is taken.
  // That is why the follower sees it.
  EXPECT_EQ(series.SetColor(BGRColourRole::Foreground, 0x0000FF), 0);
  EXPECT_EQ(follower.Color(BGRColourRole::Foreground), 0x0000FFu);  // still borrows the series' group
  // The point still reads the first group, which the series left before it changed a colour.
  EXPECT_EQ(point.Color(BGRColourRole::Foreground), 0x000000u);
  EXPECT_EQ(series.SetFill(0), 1);
  EXPECT_EQ(series.SetFill(3), 0);
}

std::shared_ptr<BGRText> NumberFormat(const std::u16string& format) {
  // Makes a text object typed as Number, with its format prepared, that a test can lend to a
  // value.
  auto text = std::make_shared<BGRText>();
  text->SetValueFormat(&format, BGRDataType::Number, true);
  return text;
}

// Leaves `text` with a format text that cannot be prepared for its type (as a type change can): values on it show
// without a format.
void WithoutFormat(BGRText& text) {
  const std::u16string unusable = u"[RED";
  text.SetValueFormat(&unusable, std::nullopt, true);  // refused: the prepared form goes, the old text stays
  // Writing the field directly goes round SetValueFormat and its refusal, so the text now holds a
  // format that has no prepared form.
  text.format = unusable;
}

TEST(GraphValues, NumbersWithoutFormatRoundHalfUpAtAnySize) {
  struct Case {
    double number;
    std::u16string text;
  };
  // A half goes towards the larger number, so 2.5 gives 3 and -2.5 gives -2, not -3. 1e12 is
  // beyond 32 bits and must still come out digit by digit.
  const Case cases[] = {{2.5, u"3"}, {-2.5, u"-2"}, {-3, u"-3"}, {1e12, u"1000000000000"}, {0.4, u"0"}};
  for (const Case& c : cases) {
    BGRNumberValue value(nullptr, c.number);
    // The format is spoiled on the value's own text object, so no other value is affected.
    WithoutFormat(value.OwnText());
    EXPECT_EQ(value.ToText(64), c.text) << c.number;
  }
  BGRNumberValue formatted(NumberFormat(u"#,##0.00"), 1234.5);
  EXPECT_EQ(formatted.ToText(64), u"1,234.50");
  // The size counts the terminator, so 4 leaves room for three characters of "1,234.50". The cut
  // string below follows the same rule.
  EXPECT_EQ(formatted.ToText(4), u"1,2");

  BGRStringValue cut(nullptr, u"abcdef");
  WithoutFormat(cut.OwnText());
  EXPECT_EQ(cut.ToText(4), u"abc");
}

runtime::DateTime Moment(int year, int month, int day, int hour = runtime::kNoTime, int minute = 0, int second = 0,
                         std::uint32_t micro = 0) {
  runtime::DateTime moment;
  // The year is stored as a distance from 1900, so 2001 becomes 101, and a year of -1 asks for a
  // moment without a date.
  moment.year = static_cast<std::int16_t>(year == -1 ? runtime::kNoDate : year - 1900);
  // Months are stored from zero: March, passed as 3, becomes 2.
  moment.month = static_cast<std::uint8_t>(month - 1);
  moment.day = static_cast<std::uint8_t>(day);
  // Without an hour argument the mark for "no time" is stored, which reads as 255 in this byte. An
  // hour of 0 is midnight, a time like any other.
  moment.hour = static_cast<std::uint8_t>(hour);
  moment.minute = static_cast<std::uint8_t>(minute);
  moment.second = static_cast<std::uint8_t>(second);
  moment.microseconds = micro;
  return moment;
}

TEST(GraphValues, ComparesByTypeAndByThePartsBothHave) {
  BGRNumberValue number(nullptr, 1);
  BGRStringValue text(nullptr, u"1");
  // Values of two kinds answer -1 both ways, so each claims to come before the other. The sort has
  // to cope with that, as GraphMergeSort tests.
  EXPECT_EQ(number.Compare(text), -1);
  EXPECT_EQ(text.Compare(number), -1);
  runtime::DateTime dateOnly = Moment(2001, 3, 4);
  runtime::DateTime withTime = Moment(2001, 3, 4, 10, 30);
  BGRDateTimeValue date(nullptr, &dateOnly), dateTime(nullptr, &withTime);
  EXPECT_EQ(date.DataType(), BGRDataType::Date);
  // The two fall on the same day, but one is a date and the other a date with a time, so they are
  // values of two kinds.
  EXPECT_EQ(date.Compare(dateTime), -1);
  EXPECT_EQ(dateTime.Compare(date), -1);
  // Midnight given as 0:00 makes a date-time value, so it can be compared with 10:30 and is the
  // earlier of the two.
  runtime::DateTime both = Moment(2001, 3, 4, 0, 0);
  BGRDateTimeValue a(nullptr, &withTime), b(nullptr, &both);
  EXPECT_EQ(a.Compare(b), 1);
  // The answer is not 0, so upper and lower case count as different.
  EXPECT_EQ(BGRStringValue(nullptr, u"b").Compare(BGRStringValue(nullptr, u"B")), 1);
}

TEST(GraphValues, CalendarSteps) {
  struct Case {
    runtime::DateTime start;
    int unit;  // 1 months, 2 hours, 3 microseconds
    std::int64_t n;
    int result;
    runtime::DateTime end;
  };
  // Fourteen months after November 2001 is January 2003. Three months after November 30 gives
  // February 30: the day is carried over and not fitted to the month. A time without a date can
  // run past 24 hours, so 30 is accepted, while 200 is refused with the value unchanged. The last
  // case carries 2.5 seconds through the minute, hour, day, month and year.
  const Case cases[] = {
      {Moment(2001, 11, 30), 1, 14, 0, Moment(2003, 1, 30)},
      {Moment(2001, 11, 30), 1, 3, 0, Moment(2002, 2, 30)},
      {Moment(-1, 1, 1, 0, 0), 2, 30, 0, Moment(-1, 1, 1, 30, 0)},
      {Moment(-1, 1, 1, 0, 0), 2, 200, -1, Moment(-1, 1, 1, 0, 0)},
      {Moment(2001, 12, 31, 23, 59, 59), 3, 2500000, 0, Moment(2002, 1, 1, 0, 0, 1, 500000)},
  };
  for (const Case& c : cases) {
    BGRDateTimeValue value(nullptr, &c.start);
    // AddHours is the one step here whose answer is taken; the others leave this at 0.
    int result = 0;
    if (c.unit == 1) {
      value.AddMonths(static_cast<std::int32_t>(c.n));
    } else if (c.unit == 2) {
      result = value.AddHours(static_cast<std::int32_t>(c.n));
    } else {
      value.AddMicroseconds(c.n);
    }
    EXPECT_EQ(result, c.result);
    const runtime::DateTime& got = value.Value();
    EXPECT_EQ(got.year, c.end.year);
    EXPECT_EQ(got.month, c.end.month);
    EXPECT_EQ(got.day, c.end.day);
    EXPECT_EQ(got.hour, c.end.hour);
    EXPECT_EQ(got.second, c.end.second);
    EXPECT_EQ(got.microseconds, c.end.microseconds);
  }
}

TEST(GraphValues, ReadFromText) {
  BGRNumberValue number(nullptr, 7);
  // Each failure has its own code: -2 for text left over after a number, -1 for no number at all
  // and -3 for one too large for a double. The value stays at 7 until a text is read completely.
  EXPECT_EQ(number.FromText(u"12abc"), -2);
  EXPECT_EQ(number.Value(), 7);
  EXPECT_EQ(number.FromText(u"abc"), -1);
  EXPECT_EQ(number.FromText(u"1e999"), -3);
  EXPECT_EQ(number.FromText(u"-1.5"), 0);
  EXPECT_EQ(number.Value(), -1.5);

  // Without a type the text decides: a clock time gives Time, "42.5" gives Number, and what fits
  // nothing else becomes a String.
  auto time = bgrValueFromText(nullptr, u"12:30", std::nullopt);
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(time->DataType(), BGRDataType::Time);
  auto word = bgrValueFromText(nullptr, u"Zürich", std::nullopt);
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(word->DataType(), BGRDataType::String);
  // With the type given there is no falling back to String; a text that does not fit yields null.
  EXPECT_EQ(bgrValueFromText(nullptr, u"Zürich", BGRDataType::Number), nullptr);
  auto amount = bgrValueFromText(nullptr, u"42.5", std::nullopt);
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(amount->DataType(), BGRDataType::Number);
}

TEST(GraphValues, ADateTimeValueFitsItsFormatToItsKind) {
  auto general = std::make_shared<BGRText>();
  general->format = u"[general]";
  // A moment with a time and no date makes a value of the Time kind.
  runtime::DateTime time = Moment(-1, 1, 1, 16, 30);
  BGRDateTimeValue value(general, &time);
  EXPECT_EQ(value.DataType(), BGRDataType::Time);
  // A general format is replaced by the one for the kind, on a text object of the value's own,
  // since the lender's must not change.
  EXPECT_EQ(value.Text().format, u"[TIME]");
  EXPECT_EQ(general->format, u"[general]");  // the lender keeps its own
  runtime::DateTime date = Moment(2024, 2, 29);
  // A new moment can change the kind, and the format follows it from Time to Date.
  value.SetDateTime(date);
  EXPECT_EQ(value.DataType(), BGRDataType::Date);
  EXPECT_EQ(value.Text().format, u"[General]");
  // Without a format the parts are written as numbers.
  WithoutFormat(value.OwnText());
  // Year and month are written as people count them, although they are stored from 1900 and from
  // zero. The value has no time, so its hour shows the stored mark, 255.
  EXPECT_EQ(value.ToText(64), u"2024/2/29 255:0 0.0");
}

TEST(GraphValues, AFormatChangeGivesTheValueItsOwnTextObject) {
  auto shared = std::make_shared<BGRText>();
  BGRStringValue value(shared, u"x");
  EXPECT_FALSE(value.OwnsText());
  // Up to here the value borrowed the shared text; the change has to go to a copy, or other
  // borrowers would show it too.
  value.SetDisplayFormat(u"@@@", true);
  EXPECT_TRUE(value.OwnsText());
  EXPECT_NE(shared->format, u"@@@");
  EXPECT_EQ(value.Text().format, u"@@@");
}

// Numbers made on a string-typed text (a series' label text) share one number-typed copy of it, yet each behaves
// as though it had its own: a change reaches no other value, and a lender whose look changed lends afresh.
TEST(GraphValues, NumbersOnOneTextShareItsTypedCopyUntilOneChanges) {
  auto lender = std::make_shared<BGRText>();
  lender->font.height = 12;
  BGRNumberValue first(lender, 1.5);
  BGRNumberValue second(lender, 2.5);
  // A number cannot use a string-typed text as it is, so a copy typed as Number is made. The
  // addresses show that the second value found the copy made for the first.
  EXPECT_EQ(&first.Text(), &second.Text()) << "one typed copy for both";
  EXPECT_NE(&first.Text(), lender.get());
  EXPECT_EQ(first.Text().dataType, BGRDataType::Number);
  EXPECT_EQ(lender->dataType, BGRDataType::String) << "the lender keeps its type";

  // Cloned before the format changes, so that the next lines can show that the change does not
  // reach the clone.
  std::unique_ptr<BGRValue> clone = first.Clone();
  first.SetDisplayFormat(u"0.000", true);
  EXPECT_EQ(first.ToText(64), u"1.500");
  EXPECT_EQ(second.Text().format, u"[General]");
  EXPECT_EQ(clone->Text().format, u"[General]") << "the clone keeps the format it was made with";
  clone->SetDisplayFormat(u"0.0", true);
  EXPECT_EQ(clone->ToText(64), u"1.5");
  EXPECT_EQ(first.ToText(64), u"1.500");
  // The second value has been through both changes without a trace and still uses its general
  // format.
  EXPECT_EQ(second.ToText(64), u"2.5");

  // The font is changed directly on the lender after the typed copy was made. A third number must
  // not get that older copy, while the second keeps its height of 12.
  lender->font.height = 20;
  BGRNumberValue third(lender, 3.0);
  EXPECT_EQ(third.Text().font.height, 20) << "made on the lender as it is now";
  EXPECT_EQ(second.Text().font.height, 12);
}

TEST(GraphMergeSort, DefinedWhereComparisonsAreNoOrder) {
  // "Before" both ways, as values of two kinds answer: every run gives the same order, each element once.
  std::vector<int> items = {5, 1, 4, 2, 3};
  // This comparison contradicts itself, which would be undefined behaviour for std::sort. The
  // merge sort has to finish, lose nothing and give the same order each time.
  bgrMergeSort(items, [](int, int) { return true; });
  std::vector<int> again = {5, 1, 4, 2, 3};
  bgrMergeSort(again, [](int, int) { return true; });
  EXPECT_EQ(items, again);
  // Sorting a copy shows that each element is still there once, without fixing the order that the
  // merge sort chose.
  std::vector<int> sorted = items;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5}));
  // Stable for equal keys.
  std::vector<std::pair<int, int>> pairs = {{2, 0}, {1, 1}, {2, 2}, {1, 3}};
  // The second member records the starting position. The comparison is strict, so equal keys do
  // not count as before each other and keep their order: 1 and 3, then 0 and 2.
  bgrMergeSort(pairs, [](const auto& b, const auto& a) { return b.first < a.first; });
  EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{1, 1}, {1, 3}, {2, 0}, {2, 2}}));
}

TEST(GraphCodeNames, NamesAndCodes) {
  EXPECT_EQ(bgrCodeFromName(BGRCodeList::RoundToUnit, u"Microseconds"), 7);
  EXPECT_EQ(bgrCodeFromName(BGRCodeList::RoundToUnit, u"Units"), 8);
  EXPECT_EQ(bgrCodeFromName(BGRCodeList::RoundToUnit, u"Default"), 0);
  // A name that is not in the list gives the special code, which cannot be confused with the 0 of
  // "Default".
  EXPECT_EQ(bgrCodeFromName(BGRCodeList::RoundToUnit, u"Weeks"), kBgrNoCode);
  EXPECT_EQ(bgrCodeFromName(BGRCodeList::DataType, u"DateTime"), 3);
  EXPECT_EQ(bgrCodeFromName(BGRCodeList::Sort, u"Descending"), 2);
  EXPECT_EQ(bgrCodeFromName(BGRCodeList::LegendPosition, u"(None)"), 0);
  EXPECT_EQ(bgrCodeFromName(BGRCodeList::ValueType, u"Cum Percent"), 3);
  EXPECT_EQ(bgrCodeFromName(BGRCodeList::FontStyle, u"Bold Italic"), 3);
  EXPECT_EQ(bgrCodeFromName(BGRCodeList::TicType, u"Straddle"), 3);
  EXPECT_EQ(bgrNameOfCode(BGRCodeList::ScaleType, 1), u"Log 10");

  EXPECT_EQ(bgrDataTypeSyntaxName(3), u"datetime");
  EXPECT_EQ(bgrDataTypeSyntaxName(4), u"date");
  EXPECT_EQ(bgrDataTypeSyntaxName(6), std::nullopt);
  std::int16_t code = 0;
  // The code is passed on through the second argument when it is valid; 5 is accepted and 6 is
  // refused.
  EXPECT_EQ(bgrCheckDataTypeCode(5, code), 0);
  EXPECT_EQ(code, 5);
  EXPECT_EQ(bgrCheckDataTypeCode(6, code), -1);

  std::u16string out;
  // The size counts the terminator, so 3 leaves two characters. After "a" the pair ~" no longer
  // fits, and it is left out whole instead of being split, with -3 as the answer.
  EXPECT_EQ(bgrEscapeQuotes(u"a\"b", out, 3), -3);
  EXPECT_EQ(out, u"a");
  // Cutting ordinary characters is no error: "abc" becomes "ab" and the answer is 0.
  EXPECT_EQ(bgrEscapeQuotes(u"abc", out, 3), 0);
  EXPECT_EQ(out, u"ab");
  EXPECT_EQ(bgrEscapeQuotes(u"say \"hi\"", out, 64), 0);
  EXPECT_EQ(out, u"say ~\"hi~\"");
  EXPECT_EQ(bgrEscapeQuotes(nullptr, out, 3), -1);
  EXPECT_EQ(bgrEscapeQuotes(u"x", out, 0), -2);
}

}  // namespace
}  // namespace rp

namespace rp {
namespace {

TEST(GraphSettingsCopy, ACopyKeepsOrTakesTheOwner) {
  int source = 0, other = 0;
  BGRGraph graph(&source, 7, 500, 300);
  // A null second argument means that the copy keeps the owner of its source; any other pointer
  // takes its place.
  EXPECT_EQ(BGRGraph(graph, nullptr).owner, &source);
  EXPECT_EQ(BGRGraph(graph, &other).owner, &other);
  EXPECT_EQ(BGRGraph(graph, nullptr).window, 7u);
  EXPECT_TRUE(BGRGraph(graph, nullptr).dirty);
}

TEST(GraphSettingsCopy, AnEditedCopyIsAppliedBack) {
  BGRGraph graph(nullptr, 0, 500, 300);
  BGRGraph edited(graph, nullptr);
  edited.SetType(BGRGraphType::Bar);
  bgrSetGap(edited, 250);
  bgrSetOverlap(edited, 40);
  // Written to the field directly, which gets past any limit a setter might apply. The copy back
  // turns 120 into 90, as checked below.
  edited.elevation = 120;  // as a record may hold it: the copy clamps
  bgrSetRotation(edited, 45);
  bgrSetDepth(edited, 300);
  EXPECT_EQ(bgrSetLegendByName(edited, u"Top"), 0);
  // An unknown name is refused and must leave the earlier "Top" in place, which is what the graph
  // receives.
  EXPECT_EQ(bgrSetLegendByName(edited, u"Middle"), -1);
  edited.SetTitleText(u"Umsätze");
  edited.legend->legendText.font.weight = 900;
  edited.valueAxis->majorDivs = 7;

  bgrCopyGraphSettings(graph, edited);
  bgrCopyViewSettings(graph, edited);
  // Axis 3 is refused; axis 2 is accepted, and the seven divisions of the value axis are in the
  // graph afterwards.
  EXPECT_EQ(bgrCopyAxisSettings(graph, edited, 3), -1);
  EXPECT_EQ(bgrCopyAxisSettings(graph, edited, 2), 0);
  EXPECT_EQ(graph.type, BGRGraphType::Bar);
  // Gap, overlap and depth are kept as ratios, so they are turned back into percent to compare
  // them with the numbers that were set.
  EXPECT_EQ(bgrRatioPercent(graph.gapRatio), 250);
  EXPECT_EQ(bgrRatioPercent(graph.overlapRatio), 40);
  EXPECT_EQ(graph.elevation, 90);
  EXPECT_EQ(graph.rotation, 45);
  EXPECT_EQ(bgrRatioPercent(graph.depthRatio), 300);
  EXPECT_EQ(graph.legend->position, BGRLegendPosition::Top);
  EXPECT_EQ(graph.TitleText(), u"Umsätze");
  EXPECT_EQ(graph.legend->legendText.font.weight, 900);
  EXPECT_EQ(graph.valueAxis->majorDivs, 7);
}

}  // namespace
}  // namespace rp
