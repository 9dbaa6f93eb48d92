// The semantic table's slots on blob items: named by an object that shows the blob column.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/api/engine_fixture.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_value.h"
#include "engine/data/table_record.h"
#include "recordpane/callin.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

// Drives the blob slots of the semantic function table against an instance compiled from a one-row
// definition. The test stores a four-byte document in the primary buffer, reads it back through
// GetItemBlob by object name, then repeats the call with bad names, a bad row and no object. The
// data row leaves the blob column empty, so the store has to come before the first read.
class BlobSlots : public EngineFixture {};

TEST_F(BlobSlots, TheItemsBytesComeAsALengthAndTheBytesInABlockTheObjectKeeps) {
  Compiled compiled = Compile(
      "release 11.5;\nrecordpane(units=1)\nheader(height=0)\ndetail(height=40)\nsummary(height=0)\nfooter(height=0)\n"
      "table(column=(type=long name=id dbname=\"id\" key=yes) column=(type=blob name=doc dbname=\"t.doc\"))\n"
      "tableblob(name=Pic band=detail id=2 x=\"0\" y=\"0\" width=\"30\" height=\"20\" table=\"t\" "
      "keyclause=\"id = :id\" clientname=\"'viewer'\" oleclass=\"Paint.Picture\")\n"
      "data(1,)\n");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  // The instance is moved away here, so later lines reach it only through the handle.
  const InstanceHandle handle = AdoptInstance(std::move(compiled.instance));
  handles.push_back(handle);
  RPInstance& instance = *ResolveInstance(handle);
  ASSERT_TRUE(NewControl(instance));
  ASSERT_NE(instance.table->primary, nullptr);
  ASSERT_GE(instance.table->primary->RowCount(), 1);
  auto document = std::make_shared<RPBlobValue>();
  // The leading zero byte would end the document at length 0 if it were treated as terminated
  // text.
  document->SetDocument({0x00, 0x26, 0x09, 0xFF});
  // Rows count from 0 and columns from 1: this is the only row and the doc column.
  ASSERT_EQ(instance.table->primary->StoreItemAt(0, 2, RPItemValue{document}), ItemAccess::Done);

  IKF_RP_SemanticFunctions* s = CreateSemanticFunctions();
  const auto name = [](const char16_t* text) { return reinterpret_cast<const RPChar*>(text); };
  void* block = nullptr;
  int32_t out = 0;
  // The object is defined as Pic, so this also shows that the lookup ignores case.
  EXPECT_EQ(s->table->GetItemBlob(s, O(handle), name(u"PIC"), 0, &block, &out), 1);
  EXPECT_EQ(out, 1);
  ASSERT_NE(block, nullptr);
  std::uint32_t length = 0;
  std::memcpy(&length, block, 4);
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(std::memcmp(static_cast<const std::uint8_t*>(block) + 4, document->Document()->data(), 4), 0);

  // No object of that name, a row out of range: -1 and no block.
  struct Case {
    const char16_t* object;
    int32_t row;
  };
  for (const Case& c : {Case{u"missing", 0}, Case{u"id", 0}, Case{u"pic", 5}, Case{u"", 0}}) {
    // A non-null start value makes the null check below prove that the slot cleared the pointer.
    block = &out;
    EXPECT_EQ(s->table->GetItemBlob(s, O(handle), name(c.object), c.row, &block, &out), 1);
    EXPECT_EQ(out, -1);
    EXPECT_EQ(block, nullptr);
  }
  // Not ink: nothing to clear.
  EXPECT_EQ(s->table->ClearInkPictures(s, O(handle), name(u"pic"), 0, &out), 1);
  EXPECT_EQ(out, -1);
  // Without an object: -13, no block.
  block = &out;
  EXPECT_EQ(s->table->GetItemBlob(s, nullptr, name(u"pic"), 0, &block, &out), 0);
  EXPECT_EQ(out, -13);
  EXPECT_EQ(block, nullptr);
  s->table->Release(s);
}

}  // namespace
}  // namespace rp::testing
