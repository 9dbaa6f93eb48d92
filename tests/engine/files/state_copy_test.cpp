/*
 * Checks how an instance made from saved state is tied to the instance it came from. The first
 * test calls rpRelateStateCopy directly on pairs of compiled definitions and looks at which host
 * settings reach the copy. The second goes the whole way: it fills a buffer, saves the object into
 * a memory image, loads a new instance from that image, then loads the rows from the storage
 * handed back with it. The load answers 1 for the same layout, 2 for another layout, 3 for a copy
 * that stands alone and -1 for an image it can't read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_primitives.h"
#include "engine/files/compiled/state_copy.h"
#include "engine/files/report/report_files.h"
#include "runtime/script/script_context.h"
#include "runtime/storage/storage.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

// Does nothing, because the tests only compare its address to see whether a copy has a host.
void Callback(std::uint64_t, unsigned, std::uintptr_t, std::intptr_t, void*, std::uintptr_t) {}

// Only the processing value and the type of the second column vary, so any difference in layout
// between two definitions comes from these arguments.
std::string Definition(const std::string& processing, const std::string& second) {
  return "release 11.5;\nrecordpane(units=1 processing=" + processing +
         ")\ntable(column=(type=long name=id dbname=\"id\")" + " column=(type=" + second + " name=at dbname=\"at\"))\n";
}

// A date against a date-time still counts as the same layout, while char(10) does not. Processing
// 5 gives Fresh even though an old instance is passed, so Fresh does not imply that there was
// none.
TEST(StateCopy, ACopyTakesTheHostSideOfAnInstanceOfTheSameLayoutOnly) {
  const struct {
    const char* why;
    bool withOld;
    std::string copyProcessing, copyType;
    RPStateRelation relation;
  } cases[] = {
      {"no old instance", false, "0", "datetime", RPStateRelation::Fresh},
      {"the same layout", true, "0", "datetime", RPStateRelation::SameLayout},
      {"a date where the old has a date-time", true, "0", "date", RPStateRelation::SameLayout},
      {"another column type", true, "0", "char(10)", RPStateRelation::OtherLayout},
      {"another style", true, "1", "datetime", RPStateRelation::OtherLayout},
      {"a composite copy of another style", true, "5", "datetime", RPStateRelation::Fresh},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // Both sides are compiled anew for each case, because relating them changes the copy.
    testing::Compiled old = testing::Compile(Definition("0", "datetime"));
    testing::Compiled copy = testing::Compile(Definition(c.copyProcessing, c.copyType));
    ASSERT_NE(old.instance, nullptr) << old.error;
    ASSERT_NE(copy.instance, nullptr) << copy.error;
    old.instance->events.callback = &Callback;
    old.instance->state2.Set(State2::NoMessageBoxes);
    old.instance->style.AssignBits(0x1234);
    // The copy starts with a callback and a flag of its own, so finding them gone afterwards shows
    // that they were cleared and not merely never set.
    copy.instance->events.callback = &Callback;
    copy.instance->state2.Set(State2::InItemChanged);
    EXPECT_EQ(rpRelateStateCopy(c.withOld ? old.instance.get() : nullptr, *copy.instance), c.relation);
    const bool same = c.relation == RPStateRelation::SameLayout;
    EXPECT_EQ(copy.instance->events.callback != nullptr, same);
    // Only the old instance had this flag set, so the copy can have it only by taking it over.
    EXPECT_EQ(copy.instance->state2.Has(State2::NoMessageBoxes), same);
    EXPECT_EQ(copy.instance->style.Bits() == 0x1234, c.withOld) << "the style word goes to every copy of an instance";
    EXPECT_FALSE(copy.instance->state2.Has(State2::InItemChanged));
  }
}

// The whole object goes into a memory image and comes out as a new instance that holds the same rows, with their
// statuses and original values, related to the old instance by its layout; a damaged image gives nothing.
TEST(StateCopy, AnObjectMakesTheRoundTripThroughItsStateImage) {
  testing::Compiled old = testing::Compile(Definition("0", "char(12)"));
  ASSERT_NE(old.instance, nullptr) << old.error;
  old.instance->events.callback = &Callback;
  RPTableRecord& table = *old.instance->table;
  // The buffers must exist before table.primary is dereferenced, and the primary is attached
  // before rows are added.
  rpMakeBuffers(table);
  table.primary->Attach(old.instance.get(), &table);
  RPDataBuffer& primary = *table.primary;
  // Rows count from 0 and columns from 1. The rows become 0 and "row a", 7 and "row b", 14 and
  // "row c".
  for (int r = 0; r < 3; ++r) {
    const std::int32_t row = primary.AppendNewRow();
    primary.PutItem(row, 1, std::int32_t{7 * r});
    primary.PutItem(row, 2, TextRef(u"row " + std::u16string(1, static_cast<char16_t>(u'a' + r))));
  }
  // Changing the middle row through ModifyItem keeps "row b" as its original value, which gives
  // the round trip a changed row to preserve besides the untouched ones.
  ASSERT_EQ(primary.ModifyItem(1, 2, TextRef(u"edited")), ItemAccess::Done);
  std::string image;
  int saved = 0;
  const int length = old.instance->presentation->SaveStateToBlob(image, saved);
  ASSERT_GT(length, 0);
  EXPECT_EQ(static_cast<std::size_t>(length), image.size());
  EXPECT_EQ(saved, 3) << "the save answers the Primary row count";

  std::unique_ptr<RPInstance> copy;
  std::shared_ptr<runtime::RPStorage> storage;
  // This call yields the instance and the storage; the rows are read from that storage by the next
  // step.
  ASSERT_EQ(RPRecordpane::LoadStateFromBlob(old.instance.get(), image, nullptr, copy, &storage), 1);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->events.callback, &Callback) << "a copy of the same layout notifies the same host";
  ASSERT_EQ(rpLoadDataStorage(storage, *copy, true), 0);
  // This reference points into copy, which later calls fill again, so every check on the loaded
  // rows has to come before them.
  RPDataBuffer& loaded = *copy->table->primary;
  ASSERT_EQ(loaded.RowCount(), 3);
  for (std::int32_t r = 0; r < 3; ++r) {
    EXPECT_EQ(loaded.Row(r)->header.status.Bits(), primary.Row(r)->header.status.Bits()) << r;
    for (int c = 1; c <= 2; ++c) {
      RPItemValue a, b;
      primary.GetItem(r, c, a);
      loaded.GetItem(r, c, b);
      EXPECT_TRUE(SameItemValue(a, b)) << r << "," << c;
    }
  }
  RPItemValue original;
  // The true argument asks for the original, so the answer is "row b" and not the current
  // "edited".
  ASSERT_EQ(loaded.GetItemOrOriginal(1, 2, true, original), ItemAccess::Done);
  EXPECT_EQ(std::get<TextRef>(original).View(), u"row b");

  // Without an old instance the same image gives 3, and without a script context the library list
  // stays empty.
  EXPECT_EQ(RPRecordpane::LoadStateFromBlob(nullptr, image, nullptr, copy), 3);
  EXPECT_TRUE(copy->librarySearch.empty());
  // The copy looks for its children in the libraries of the host's script machine.
  runtime::ScriptContext script;
  script.SetLibraries({u"/srv/forms", u"/srv/shared"});
  EXPECT_EQ(RPRecordpane::LoadStateFromBlob(nullptr, image, &script, copy), 3);
  EXPECT_EQ(copy->librarySearch, script.Libraries());
  // The second column is long here but char(12) in the image, so the layouts differ and the copy
  // gets no callback, although the other instance has one.
  testing::Compiled other = testing::Compile(Definition("0", "long"));
  ASSERT_NE(other.instance, nullptr) << other.error;
  other.instance->events.callback = &Callback;
  EXPECT_EQ(RPRecordpane::LoadStateFromBlob(other.instance.get(), image, nullptr, copy), 2);
  EXPECT_EQ(copy->events.callback, nullptr);

  // The cuts run from an empty image to one that lacks just its last byte. On the first pass copy
  // still holds the instance from the call above, so the null check shows that a failed load
  // clears its outputs.
  for (const std::size_t cut : {std::size_t{0}, std::size_t{10}, image.size() / 2, image.size() - 1}) {
    EXPECT_EQ(RPRecordpane::LoadStateFromBlob(old.instance.get(), image.substr(0, cut), nullptr, copy, &storage), -1)
        << cut;
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(storage, nullptr);
  }
}

}  // namespace
}  // namespace rp
