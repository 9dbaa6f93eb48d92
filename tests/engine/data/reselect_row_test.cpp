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

std::function<void(std::uint16_t event)> onEvent;
void HostCallback(std::uint64_t, unsigned message, std::uintptr_t wParam, std::intptr_t, void*, std::uintptr_t) {
  if (message == platform::WM_COMMAND && onEvent) onEvent(platform::HiWord(wParam));
}

class ReselectRow : public ::testing::Test {
 protected:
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
    ASSERT_EQ(instance_->presentation->Retrieve(false, nullptr), 2);
    ASSERT_TRUE(transaction_->Db().ExecSql(u"update sale set name = 'changed'"));
    ASSERT_TRUE(rpDbCommitChanges(*transaction_));
  }
  void TearDown() override {
    onEvent = nullptr;
    if (instance_ != nullptr) RetireInstance(instance_);
    transaction_.reset();
    std::remove(Path().c_str());
  }
  static std::string Path() { return fmt::format("{}/rp-reselect-{}.db", ::testing::TempDir(), getpid()); }
  std::string Name(std::int32_t row) const {
    RPItemValue value;
    instance_->table->primary->GetItem(row, 2, value);
    return std::holds_alternative<TextRef>(value) ? Utf16ToUtf8(std::get<TextRef>(value).View()) : "<null>";
  }

  std::unique_ptr<RPTransaction> transaction_;
  RPInstance* instance_ = nullptr;
};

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
    onEvent = [&](std::uint16_t event) {
      if (event != kSqlPreview) return;
      ++previews;
      EXPECT_EQ(instance_->events.args[0], 2);
      EXPECT_EQ(instance_->events.args[4], c.row);
      const std::string sql = Utf16ToUtf8(reinterpret_cast<const char16_t*>(instance_->events.args[2]));
      EXPECT_TRUE(sql.starts_with("SELECT name FROM sale WHERE")) << sql;
      if (!c.replacement.empty()) instance_->table->statementSlot->sql = runtime::Utf8ToUtf16(c.replacement);
    };
    EXPECT_EQ(instance_->presentation->RowBufferOp(c.row), 1) << c.row;
    EXPECT_EQ(previews, c.previews) << c.row;
    EXPECT_EQ(Name(c.row - 1), c.name) << c.row;
  }
}

}  // namespace
}  // namespace rp
