// In a debug build the row functions stop at a broken precondition of their contracts rather than go on with
// rows they were not made for.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/row_record.h"
#include "engine/data/row_sharing.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

#ifndef NDEBUG

// Both instances are compiled from this one definition, so their tables have the same layout. Its
// single long column is column 1, the one the fill cases below write to.
constexpr const char* kDefinition =
    "release 11.5;\ndetail(height=60)\n"
    "table(column=(type=long name=a dbname=\"t.a\") retrieve=\"select a from t\")\n";

TEST(RowContractsDeathTest, ABrokenPreconditionStopsTheEngine) {
  // In this style each death check starts the test program afresh, so the child process repeats
  // the setup below before it reaches its own broken call.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testing::Compiled owner = testing::Compile(kDefinition);
  ASSERT_TRUE(owner.instance) << owner.error;
  testing::Compiled client = testing::Compile(kDefinition);
  ASSERT_TRUE(client.instance) << client.error;
  ASSERT_EQ(owner.instance->presentation->ShareData(*client.instance), 0);
  RPTableRecord& table = *owner.instance->table;
  RPTableRecord& shown = *client.instance->table;
  // The cases about rows another table owns depend on this: the client's table must resolve to the
  // owner's record, not to itself.
  ASSERT_EQ(&rpRowOwner(shown), &table);

  const RPRowLayout& layout = rpEnsureRowLayout(table);
  // This row belongs to no buffer, so the test has to destroy it itself with the same layout. It
  // also serves as the row that was never appended.
  RPRowRecord* row = rpAllocateRow(layout);
  const struct {
    const char* what;
    // Wrapping each call defers it, so building the list breaks no contract and the call runs only
    // inside the death check.
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {"a number into a long column", [&] { rpFillEmptySlot(*row, layout, 1, RPItemValue{1.5}); },
       "a value of the column's type"},
      {"the originals of rows another table owns", [&] { rpClearOriginalValues(shown); }, "a table that owns its rows"},
      {"the written rows of rows another table owns", [&] { rpSaveWrittenRows(shown); }, "a table that owns its rows"},
      {"a row moved that was not the last appended", [&] { table.primary->MoveLastRowTo(1, row, 0); },
       "the row just appended at the end"},
      {"a client that shares rows joining again", [&] { rpAddShareClient(table, shown); },
       "a table that shares rows with no other"},
      {"a client refreshed from a table that is not its master", [&] { rpRefreshShareClient(table, shown); },
       "a client of the master"},
      {"a change of column 0 shown to the sharing tables", [&] { rpRowChanged(table, nullptr, 0, 0); },
       "a data column of the table"},
  };
  for (const auto& c : cases) {
    // The message is matched as a pattern anywhere in the child's error output. The death happens
    // in that child, so table, shown and row stay intact for the calls after the loop.
    EXPECT_DEATH(c.call(), c.message) << c.what;
  }
  // The same calls within their contracts go on.
  rpFillEmptySlot(*row, layout, 1, RPItemValue{std::int32_t{7}});
  EXPECT_TRUE(rpSlotPresent(*row, layout, 1));
  rpClearOriginalValues(table);
  rpSaveWrittenRows(table);
  rpDestroyRow(row, layout);
}

#endif

}  // namespace
}  // namespace rp
