/*
 * Drives rpAcceptText on a pane with one row, a char column and a long column, and checks what
 * becomes of typed text. Each case restores the row, marks the edit text as modified and lets an
 * event handler give the host's answer. The return value, the stored item, the events and the
 * modified flag must then agree. Calls that have nothing to accept come last and reuse the state
 * left by the loop.
 */
#include "engine/data/accept_text.h"

#include "engine/api/engine_fixture.h"
#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_operations.h"
#include "engine/data/row.h"
#include "engine/data/row_record.h"
#include "engine/data/table_record.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

class AcceptText : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Compiled compiled = Compile(R"(release 11.5;
recordpane(units=1)
detail(height=20)
table(column=(type=char(10) name=a dbname="a") column=(type=long name=n dbname="n"))
column(name=a band=detail id=1 x="0" y="0" width="80" height="20")
column(name=n band=detail id=2 x="80" y="0" width="80" height="20")
)");
    ASSERT_TRUE(compiled.instance) << compiled.error;
    // Take the raw pointer before the move below, which leaves compiled.instance empty.
    instance = compiled.instance.get();
    handles.push_back(AdoptInstance(std::move(compiled.instance)));
    control = NewControl(*instance);
    ASSERT_TRUE(control);
    rpMakeBuffers(*instance->table);
    // StoreItemAt counts rows from 0 and columns from 1, whereas Item reads the same row as row 1.
    instance->table->primary->StoreItemAt(0, 1, TextRef(u"old"));
    instance->table->primary->StoreItemAt(0, 2, std::int32_t{7});
    instance->table->currentRow = 0;
  }
  // A negative result from rpItemString marks a null item, shown as "(null)" to keep it apart from
  // empty text.
  std::u16string Item(int column) {
    std::u16string text;
    return rpItemString(*instance->table, 1, column, 0, false, text) < 0 ? u"(null)" : text;
  }

  RPInstance* instance = nullptr;
  platform::Hwnd control;
};

TEST_F(AcceptText, TheHostHearsOfTheNewValueAndMayRefuseOrKeepTheOld) {
  // Answer 0 stores the value, 1 refuses it and makes the call return 0, and 2 keeps the old value
  // yet returns 1. Text equal to the stored item returns 1 without an event, and "x" fails in the
  // long column before the host is asked.
  const struct {
    int column;
    const char16_t* text;
    int answer;  // the host's answer to the item-changed event
    int result;
    const char16_t* stored;
    bool event;
  } cases[] = {
      {1, u"new", 0, 1, u"new", true},  {1, u"new", 1, 0, u"old", true},      {1, u"new", 2, 1, u"old", true},
      {1, u"old", 0, 1, u"old", false}, {1, u"NULL!", 0, 1, u"(null)", true}, {2, u"12", 0, 1, u"12", true},
      {2, u"x", 0, 0, u"7", false},     {2, u"7", 0, 1, u"7", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    instance->table->primary->StoreItemAt(0, 1, TextRef(u"old"));
    instance->table->primary->StoreItemAt(0, 2, std::int32_t{7});
    instance->table->currentColumn = static_cast<std::int16_t>(c.column);
    std::u16string seen;
    events.clear();
    onEvent = [&](unsigned code) {
      if (code == 256) {
        // The pending text is copied during the event, since that is the moment at which the host
        // would read it.
        seen = instance->pendingEditText;
        rpSetRC(H(control), c.answer, nullptr);
      }
    };
    // Must be set anew for each case: an accepted text clears it, and without it the call returns
    // 1 and stores nothing.
    instance->state.Set(State::EditTextModified);
    EXPECT_EQ(rpAcceptText(*instance, std::u16string_view(c.text)), c.result);
    EXPECT_EQ(Item(c.column), c.stored);
    EXPECT_EQ(!events.empty(), c.event);
    if (c.event) {
      EXPECT_EQ(seen, std::u16string(c.text) == u"NULL!" ? u"" : c.text);  // GetText() during the event
    }
    EXPECT_EQ(instance->state.Has(State::EditTextModified), c.result == 0) << "a refusal keeps the typed text";
  }
  // Nothing is accepted without a typed change, in a read-only pane or without a current column.
  instance->state.Clear(State::EditTextModified);
  // The current column is still the long one from the last case, where unconvertible text such as
  // "other" would return 0. The 1 therefore shows that the call ended before conversion.
  EXPECT_EQ(rpAcceptText(*instance, u"other"), 1);
  instance->state.Set(State::EditTextModified);
  // The modified flag is set again first, so that read-only alone stops this call; clearing
  // read-only afterwards leaves the missing column as the only reason for the next.
  instance->state.Set(State::ReadOnly);
  EXPECT_EQ(rpAcceptText(*instance, u"other"), 1);
  instance->state.Clear(State::ReadOnly);
  instance->table->currentColumn = 0;
  EXPECT_EQ(rpAcceptText(*instance, u"other"), 1);
  EXPECT_EQ(Item(1), u"old");
}

}  // namespace
}  // namespace rp::testing
