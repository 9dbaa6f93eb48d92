// Re-selecting a row from the database through the host's door: the host previews the statement and may replace it.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/host_database.h"
#include "engine/data/table_record.h"
#include "engine/data/table_retrieve.h"
#include "platform/window/messages.h"
#include "runtime/files/text_encoding.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using runtime::Utf16ToUtf8;

constexpr std::uint16_t kSqlPreview = 2319;
constexpr std::uint32_t kSqlPreviewBit = 0x20000000;  // second mask

// HostCallback is a plain function without captures, so the running test's handler is kept here,
// and an empty one means events are ignored. The handler refers to locals of the test body, which
// is why TearDown empties it before anything is torn down.
std::function<void(std::uint16_t event)> onEvent;
void HostCallback(std::uint64_t, unsigned message, std::uintptr_t wParam, std::intptr_t, void*, std::uintptr_t) {
  if (message == platform::WM_COMMAND && onEvent) onEvent(platform::HiWord(wParam));
}

class ReselectRow : public ::testing::Test {
 protected:
  // Leaves the retrieved rows behind the database: the buffer holds 'one' and 'two' while both
  // stored names are 'changed'. A test can then tell from the name alone whether a row was read
  // again.
  void SetUp() override {
    std::remove(Path().c_str());
    transaction_ = rpOpenHostTransaction(runtime::Utf8ToUtf16(Path()));
    auto& db = transaction_->Db();
    ASSERT_TRUE(db.ExecSql(u"create table sale (id integer primary key, name varchar(20) not null)"));
    ASSERT_TRUE(db.ExecSql(u"insert into sale values (1, 'one'), (2, 'two')"));
    ASSERT_TRUE(rpDbCommitChanges(*transaction_));
    auto compiled = testing::Compile(
        "release 11.5;\ntable(column=(type=long name=id dbname=\"sale.id\" key=yes) column=(type=char(20) "
        "name=name dbname=\"sale.name\" update=yes) retrieve=\"select id, name from sale order by id\" "
        "update=\"sale\" updatewhere=0)");
    ASSERT_TRUE(compiled.instance) << compiled.error;
    instance_ = ResolveInstance(AdoptInstance(std::move(compiled.instance)));
    instance_->state2.Set(State2::NoMessageBoxes);
    instance_->style.Set(InstanceStyle::Windowless);
    instance_->events.callback = &HostCallback;
    rpSetTableTransaction(*instance_, transaction_.get());
    ASSERT_EQ(rpRetrieveCode(instance_->presentation->Retrieve(false, nullptr)), 2);
    // This has to follow the retrieve. Run earlier, the buffer would already hold 'changed' and a
    // re-selection that did nothing would pass.
    ASSERT_TRUE(transaction_->Db().ExecSql(u"update sale set name = 'changed'"));
    ASSERT_TRUE(rpDbCommitChanges(*transaction_));
  }
  // The instance goes before the transaction, because its table was given only a raw pointer to
  // it. The null check covers a SetUp that stopped before the instance existed.
  void TearDown() override {
    onEvent = nullptr;
    if (instance_ != nullptr) RetireInstance(instance_);
    transaction_.reset();
    std::remove(Path().c_str());
  }
  // The process id keeps parallel runs apart, but tests within one process share the file, so
  // SetUp removes it before opening.
  static std::string Path() { return fmt::format("{}/rp-reselect-{}.db", ::testing::TempDir(), getpid()); }
  // Takes a row counted from 0, while RowBufferOp counts from 1, hence the c.row - 1 at the call.
  std::string Name(std::int32_t row) const {
    RPItemValue value;
    instance_->table->primary->GetItem(row, 2, value);
    return std::holds_alternative<TextRef>(value) ? Utf16ToUtf8(std::get<TextRef>(value).View()) : "<null>";
  }

  std::unique_ptr<RPTransaction> transaction_;
  RPInstance* instance_ = nullptr;
};

// The cases build on each other. Row 1 goes from 'one' to 'changed' with the preview masked out,
// row 2 does the same with one preview, and row 1 then takes 'replaced' from the host's statement,
// although the database still says 'changed'.
TEST_F(ReselectRow, TheHostPreviewsTheStatementAndMayReplaceIt) {
  const struct {
    bool enabled;
    std::string replacement;  // empty: the statement runs as it is
    int row;
    std::string name;
    int previews;
  } cases[] = {
      {false, "", 1, "changed", 0},
      {true, "", 2, "changed", 1},
      {true, "SELECT 'replaced' FROM sale WHERE id = 1", 1, "replaced", 1},
  };
  for (const auto& c : cases) {
    instance_->events.secondMask = c.enabled ? kSqlPreviewBit : 0;
    int previews = 0;
    // Assigned anew for each case, since it captures that case's c and previews by reference.
    onEvent = [&](std::uint16_t event) {
      if (event != kSqlPreview) return;
      ++previews;
      EXPECT_EQ(instance_->events.args[0], 2);
      EXPECT_EQ(instance_->events.args[4], c.row);
      const std::string sql = Utf16ToUtf8(reinterpret_cast<const char16_t*>(instance_->events.args[2]));
      // Only the updatable column is selected again; the key column id stays out of the select
      // list.
      EXPECT_TRUE(sql.starts_with("SELECT name FROM sale WHERE")) << sql;
      // The new text goes into the statement slot while the event is still being handled, before
      // the statement runs.
      if (!c.replacement.empty()) instance_->table->statementSlot->sql = runtime::Utf8ToUtf16(c.replacement);
    };
    EXPECT_EQ(instance_->presentation->RowBufferOp(c.row), 1) << c.row;
    EXPECT_EQ(previews, c.previews) << c.row;
    EXPECT_EQ(Name(c.row - 1), c.name) << c.row;
  }
}

// A re-selected decimal holds its column's places, as a retrieved one does, over a column that SQLite keeps as a
// double.
TEST_F(ReselectRow, ADecimalComesBackAtItsColumnsPlaces) {
  auto& db = transaction_->Db();
  ASSERT_TRUE(db.ExecSql(u"create table price (id integer primary key, amount real, plain numeric)"));
  ASSERT_TRUE(db.ExecSql(u"insert into price values (1, 1, 1)"));
  ASSERT_TRUE(rpDbCommitChanges(*transaction_));
  auto compiled = testing::Compile(
      "release 11.5;\ntable(column=(type=long name=id dbname=\"price.id\" key=yes) column=(type=decimal(2) "
      "name=amount dbname=\"price.amount\" update=yes) column=(type=decimal(1) name=plain dbname=\"price.plain\" "
      "update=yes) retrieve=\"select id, amount, plain from price\" update=\"price\" updatewhere=0)");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance* instance = ResolveInstance(AdoptInstance(std::move(compiled.instance)));
  instance->state2.Set(State2::NoMessageBoxes);
  instance->style.Set(InstanceStyle::Windowless);
  rpSetTableTransaction(*instance, transaction_.get());
  ASSERT_EQ(rpRetrieveCode(instance->presentation->Retrieve(false, nullptr)), 1);
  // Both values have more places than their columns. 37.620000000000005 must come back as 37.62 in
  // decimal(2), and 3.25 as 3.3 in decimal(1): the half rounds up, where rounding to even would
  // give 3.2.
  ASSERT_TRUE(db.ExecSql(u"update price set amount = 37.620000000000005, plain = 3.25"));
  ASSERT_TRUE(rpDbCommitChanges(*transaction_));
  EXPECT_EQ(instance->presentation->RowBufferOp(1), 1);
  const auto text = [&](int column) {
    RPItemValue value;
    instance->table->primary->GetItem(0, column, value);
    return std::holds_alternative<runtime::Decimal>(value)
               ? Utf16ToUtf8(runtime::shDecToText(std::get<runtime::Decimal>(value)))
               : std::string("<not a decimal>");
  };
  EXPECT_EQ(text(2), "37.62");
  EXPECT_EQ(text(3), "3.3");
  // This second instance is unknown to the fixture, so the test retires it itself, while the
  // transaction it uses still exists.
  RetireInstance(instance);
}

}  // namespace
}  // namespace rp
