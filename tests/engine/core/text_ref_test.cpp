/*
 * Checks the shared text reference and the flag helpers. Copies of a TextRef share one counted
 * block, while comparison goes by content. ScopedFlag and ScopedValue change a flag word or a
 * variable for one block of code and put the old state back at its end.
 */
#include "engine/core/text_ref.h"

#include <gtest/gtest.h>

#include "engine/core/flag_word.h"
#include "engine/core/instance_flags.h"

namespace rp {
namespace {

TEST(TextRef, SharesOneBlockAndTellsNullFromEmpty) {
  TextRef null;
  TextRef empty(u"");
  EXPECT_TRUE(null.IsNull());
  EXPECT_FALSE(empty.IsNull());
  EXPECT_EQ(empty.Length(), 0u);
  EXPECT_FALSE(null == empty);

  TextRef a(u"banana");
  TextRef b = a;
  EXPECT_EQ(a.UseCount(), 2u);
  EXPECT_EQ(b.View(), u"banana");
  // The text has six characters, so index 6 is the terminator behind it.
  EXPECT_EQ(b.CStr()[6], u'\0');
  TextRef c(u"banana");
  EXPECT_TRUE(a == c);
  b = TextRef();
  EXPECT_EQ(a.UseCount(), 1u);
  TextRef moved = std::move(a);
  // Moving hands over the block and leaves the source null.
  EXPECT_TRUE(a.IsNull());
  EXPECT_EQ(moved.View(), u"banana");
}

TEST(FlagWord, NamesBitsAndRestoresScopedState) {
  FlagWord<State> state;
  state.Set(State::PrintPreview);
  EXPECT_EQ(state.Bits(), 0x1000u);
  {
    ScopedFlag printing(state, State::Printing);
    EXPECT_TRUE(state.Has(State::Printing));
    EXPECT_EQ(state.Bits(), 0x4001000u);
  }
  EXPECT_FALSE(state.Has(State::Printing));
  EXPECT_TRUE(state.Has(State::PrintPreview));
  int row = 3;
  {
    ScopedValue evaluation(row, 7);
    EXPECT_EQ(row, 7);
  }
  EXPECT_EQ(row, 3);
}

TEST(FlagWord, AddAndRemoveKeepTheOtherBitsAndAssignReplacesTheWord) {
  FlagWord<State> state(0x1000u);
  state.AddBits(0x4000000u | 0x1u);
  EXPECT_EQ(state.Bits(), 0x4001001u);
  // Bit 0x2 is not set, so removing it changes nothing; only 0x4000000 goes from 0x4001001.
  state.RemoveBits(0x4000000u | 0x2u);
  EXPECT_EQ(state.Bits(), 0x1001u);
  state.AssignBits(0x2u);
  EXPECT_EQ(state.Bits(), 0x2u);
}

}  // namespace
}  // namespace rp
