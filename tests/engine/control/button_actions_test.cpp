/*
 * Presses buttons by calling PerformButtonAction straight on a control, then checks the number it
 * answers, the events the host receives and, for database actions, the rows left in a database
 * file. Refusals and events are tried on the bare instance that the fixture makes, while the
 * retrieve, update and insert tests compile their own definition, adopt it and give it a control.
 * A host transaction is attached to such an instance by plain pointer, so it has to be detached
 * before it is released. Commits are proved through a second connection, because the first one
 * also sees its own uncommitted rows. The closing tests call other methods of the control object
 * directly.
 */
#include "engine/control/button_actions.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <type_traits>
#include <variant>

#include "engine/api/engine_fixture.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/core/host_events.h"
#include "engine/core/instance_table.h"
#include "engine/data/host_database.h"
#include "engine/data/item_operations.h"
#include "engine/data/retrieve_dbi_sql.h"
#include "engine/data/table_retrieve.h"
#include "engine/gobs/object_record.h"
#include "recordpane/messages.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

// Holds an instance without columns, retrieve table or transaction, so that actions can be refused
// for want of them. Tests that need real rows build a second instance and borrow only the button
// from here.
class ButtonActions : public EngineFixture {
 protected:
  // The base set-up comes first because the instance and the control are made with its helpers.
  // The assertion leaves before ctrl is read when no control was created.
  void SetUp() override {
    EngineFixture::SetUp();
    instance = &NewInstance();
    control = NewControl(*instance);
    ASSERT_TRUE(control);
    ctrl = instance->control.get();
    button.kind = ObjectKind::Button;
    button.name = u"b_go";
  }
  // Row 3 counts from zero, so the host is told row 4. The flag after it says that the button lies
  // in the detail band.
  std::int32_t Press(ButtonAction action, bool suppressEvents = false) {
    return ctrl->PerformButtonAction(button, static_cast<std::int32_t>(action), 3, true, suppressEvents);
  }
  // Reduces the recorded events to their codes in order of arrival, so one comparison checks which
  // events came, how many and in what order.
  std::vector<unsigned> Codes() const {
    std::vector<unsigned> codes;
    for (const ReceivedEvent& event : events) {
      codes.push_back(event.code);
    }
    return codes;
  }

  RPInstance* instance = nullptr;
  platform::Hwnd control;
  // Borrowed from the instance, which keeps the control object; it must not be deleted or used
  // once that object is gone.
  RPRecordpaneCtrl* ctrl = nullptr;
  RPObjectRecord button;
};

TEST_F(ButtonActions, RowActionsNeedColumns) {
  for (const ButtonAction action :
       {ButtonAction::DeleteRow, ButtonAction::AppendRow, ButtonAction::InsertRow, ButtonAction::Update}) {
    EXPECT_EQ(Press(action, true), -2) << static_cast<int>(action);
  }
}

TEST_F(ButtonActions, DataActionsWithoutWhatTheyNeedDoNothingOrRefuse) {
  // Sort and filter ask the user for their text, and no one can answer here: nothing is set or applied.
  const struct {
    ButtonAction action;
    bool queryMode;
    // The answer may depend on query mode: Retrieve gives -1 with the mode off, for want of a
    // table, but 0 with it on.
    std::int32_t expected;
  } cases[] = {
      {ButtonAction::Sort, false, -1},          {ButtonAction::Filter, false, -1},
      {ButtonAction::Retrieve, false, -1},  // no table to retrieve into
      {ButtonAction::RetrieveYield, false, -1}, {ButtonAction::Retrieve, true, 0},
      {ButtonAction::RetrieveYield, true, 0},   {ButtonAction::Cancel, false, 0},  // no transaction
  };
  for (const auto& c : cases) {
    // Set for every case, on or off, because the cases share one instance and the mode would
    // otherwise carry over from the case before.
    instance->state.Set(State::QueryMode, c.queryMode);
    EXPECT_EQ(Press(c.action, true), c.expected) << static_cast<int>(c.action) << " query mode " << c.queryMode;
    EXPECT_FALSE(instance->state.Has(State::RedrawOff)) << "drawing is back on";
  }
}

TEST_F(ButtonActions, RetrieveCommitsAndCancelRollsBackTheHostTransaction) {
  // The process id keeps test processes that run at the same time from sharing a file.
  const std::string path = fmt::format("{}/rp-buttons-{}.db", ::testing::TempDir(), getpid());
  // A file left by an earlier run would already hold table t, and the create below would fail.
  std::remove(path.c_str());
  // Widens the path unit by unit, which suits plain ASCII paths.
  const std::u16string target(path.begin(), path.end());
  std::unique_ptr<RPTransaction> transaction = rpOpenHostTransaction(target);
  ASSERT_TRUE(transaction->Db().ExecSql(u"create table t (id integer)"));
  ASSERT_TRUE(transaction->Db().ExecSql(u"insert into t values (1)"));
  // Commits row 1 as the starting point, so the later cancel cannot take it away.
  ASSERT_TRUE(rpDbCommitChanges(*transaction));

  auto compiled =
      Compile("release 11.5;\ntable(column=(type=long name=id dbname=\"t.id\") retrieve=\"select id from t\")");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  // The instance is moved out of compiled here and is reached through its handle from now on.
  const InstanceHandle handle = AdoptInstance(std::move(compiled.instance));
  handles.push_back(handle);
  RPInstance& data = *ResolveInstance(handle);
  ASSERT_TRUE(NewControl(data));
  // The instance gets a plain pointer while the test keeps ownership, so the pointer is cleared
  // below before the transaction is released.
  rpSetTableTransaction(data, transaction.get());
  // Events are suppressed for these presses, yet the row events of the retrieve still reach
  // onEvent: the flag covers the button's own two events.
  auto press = [&](ButtonAction action) {
    return data.control->PerformButtonAction(button, static_cast<std::int32_t>(action), 0, false, true);
  };

  // The retrieve sees the transaction's own insert and commits it: another connection may write at once. A
  // second retrieve started from one of its row events is refused at once and leaves the rows alone.
  ASSERT_TRUE(transaction->Db().ExecSql(u"insert into t values (2)"));
  std::vector<std::int32_t> nested;
  // Runs once for each retrieved row while the outer retrieve is still at work, so two rows leave
  // two answers in nested.
  onEvent = [&](unsigned code) {
    if (code == kEventRowRetrieved) nested.push_back(press(ButtonAction::Retrieve));
  };
  // Rows 1 and 2: the second was inserted on this connection and not yet committed when the
  // retrieve began.
  EXPECT_EQ(press(ButtonAction::Retrieve), 2);
  // Cleared so that the RetrieveYield further down does not start nested retrieves as well.
  onEvent = nullptr;
  EXPECT_EQ(nested, (std::vector<std::int32_t>{-2, -2}));
  {
    // The block closes this second connection before the host transaction writes again. Its insert
    // would fail if the retrieve had left a write transaction open.
    auto other = runtime::DbTransaction::Open(target);
    EXPECT_TRUE(other->ExecSql(u"insert into t values (3)"));
    EXPECT_TRUE(other->Commit());
  }
  // A cancel with rows rolls back what the transaction has not committed.
  ASSERT_TRUE(transaction->Db().ExecSql(u"insert into t values (4)"));
  EXPECT_EQ(press(ButtonAction::Cancel), 0);  // no retrieve was running
  // Rows 1, 2 and 3 remain. An answer of 4 would mean that the cancel had kept the uncommitted row
  // 4.
  EXPECT_EQ(press(ButtonAction::RetrieveYield), 3);

  // Detach, release, delete: the instance must not keep a pointer to a dead transaction, and the
  // file is removed after its connection has gone.
  rpSetTableTransaction(data, nullptr);
  transaction.reset();
  std::remove(path.c_str());
}

// The update button over table t (one key column, id) of a database file, through a host transaction.
class UpdateButton : public ButtonActions {
 protected:
  // Makes the file with `statements`, committed, and the control whose table updates t in it.
  void Open(const char* name, std::initializer_list<const char16_t*> statements) {
    path_ = fmt::format("{}/rp-button-{}-{}.db", ::testing::TempDir(), name, getpid());
    std::remove(path_.c_str());
    target_.assign(path_.begin(), path_.end());
    transaction = rpOpenHostTransaction(target_);
    for (const char16_t* statement : statements) ASSERT_TRUE(transaction->Db().ExecSql(statement));
    // Without this commit, the rollback of a failed update would also undo the table and its first
    // rows.
    ASSERT_TRUE(rpDbCommitChanges(*transaction));
    auto compiled = Compile(
        "release 11.5;\ntable(column=(type=long update=yes key=yes name=id dbname=\"t.id\") "
        "retrieve=\"select id from t\" update=\"t\" updatewhere=0)");
    ASSERT_TRUE(compiled.instance) << compiled.error;
    const InstanceHandle handle = AdoptInstance(std::move(compiled.instance));
    handles.push_back(handle);
    data = ResolveInstance(handle);
    ASSERT_TRUE(NewControl(*data));
    rpSetTableTransaction(*data, transaction.get());
  }
  // Copes with an Open that stopped early, when data may be null or the path empty. The base comes
  // last because data must still be alive when its transaction is detached.
  void TearDown() override {
    if (data != nullptr) rpSetTableTransaction(*data, nullptr);
    transaction.reset();
    if (!path_.empty()) std::remove(path_.c_str());
    ButtonActions::TearDown();
  }
  // Presses on the control of the database instance, not on the fixture's ctrl, from outside the
  // detail band and with the button's events suppressed.
  std::int32_t PressOn(ButtonAction action) {
    return data->control->PerformButtonAction(button, static_cast<std::int32_t>(action), 0, false, true);
  }
  // A new last row holding `id`: 0 when it took the text.
  int Append(const char16_t* id) {
    const std::int32_t row = data->presentation->InsertRow(0, 0, 0);
    const std::u16string text(id);
    // InsertRow answers the new row's number counted from 1, so zero or less means that no row was
    // made, and -1 is passed on.
    return row > 0 ? rpSetItemFromText(*data->table, row, 1, &text, 0) : -1;
  }
  // The rows of t that another connection sees.
  double CommittedRows() const {
    // A fresh connection for each count cannot see what the host transaction has written but not
    // committed.
    auto other = runtime::DbTransaction::Open(target_);
    std::vector<runtime::DbValue> row;
    // Failures give negative numbers, -1 for the query and -2 for a value that is not a number,
    // which no expected row count can match.
    if (!other->Prepare(u"select count(*) from t") || !other->Execute() || !other->Fetch(row)) return -1.0;
    return std::visit(
        [](const auto& v) -> double {
          // The choice is made at compile time because the cast would not compile for alternatives
          // such as text.
          if constexpr (std::is_arithmetic_v<std::decay_t<decltype(v)>>) return static_cast<double>(v);
          return -2.0;
        },
        row[0]);
  }

  std::unique_ptr<RPTransaction> transaction;
  // Borrowed through the handle and null until Open has adopted the instance; TearDown relies on
  // that.
  RPInstance* data = nullptr;

 private:
  std::string path_;
  // The same path in UTF-16 for opening connections; the narrow form serves std::remove.
  std::u16string target_;
};

TEST_F(UpdateButton, CommitsWhatItWroteOnceAndRollsBackAFailure) {
  Open("update", {u"create table t (id integer primary key)", u"insert into t values (1)"});
  ASSERT_EQ(PressOn(ButtonAction::Retrieve), 1);

  ASSERT_EQ(Append(u"2"), 0);
  EXPECT_EQ(PressOn(ButtonAction::Update), 1);
  EXPECT_EQ(CommittedRows(), 2) << "the update was committed";
  // If row 2 still counted as new after the first update, this press would insert it again and
  // fail on the primary key.
  EXPECT_EQ(PressOn(ButtonAction::Update), 1) << "a second press writes nothing again";
  EXPECT_EQ(CommittedRows(), 2);

  // Row 3 is valid by itself, so a count of 3 after the failure would show that half of the update
  // had been kept.
  ASSERT_EQ(Append(u"3"), 0);
  ASSERT_EQ(Append(u"1"), 0);  // the key is taken: the update fails
  EXPECT_EQ(PressOn(ButtonAction::Update), -1);
  EXPECT_EQ(CommittedRows(), 2) << "what the failed update wrote was rolled back";
}

// A commit that the database refuses (here a deferred key check) stores nothing: the update fails and what it
// wrote is rolled back, so that the next update starts clean.
TEST_F(UpdateButton, ACommitTheDatabaseRefusesFailsTheUpdate) {
  Open("refused", {u"pragma foreign_keys = on", u"create table parent (id integer primary key)",
                   u"insert into parent values (1), (2)",
                   u"create table t (id integer primary key references parent (id) deferrable initially deferred)",
                   u"insert into t values (1)"});
  ASSERT_EQ(PressOn(ButtonAction::Retrieve), 1);
  ASSERT_EQ(Append(u"5"), 0);  // no parent 5: only the commit checks
  EXPECT_EQ(PressOn(ButtonAction::Update), -1);
  EXPECT_EQ(CommittedRows(), 1);
  ASSERT_EQ(PressOn(ButtonAction::Retrieve), 1) << "the refused row is gone with the rollback";
  ASSERT_EQ(Append(u"2"), 0);
  // Key 2 has a parent, so this commit passes and the count goes from 1 to 2. A leftover row 5
  // would make it fail again.
  EXPECT_EQ(PressOn(ButtonAction::Update), 1);
  EXPECT_EQ(CommittedRows(), 2);
}

TEST_F(ButtonActions, InsertGoesBeforeTheButtonsRowOrTheCurrentRow) {
  auto compiled = Compile(
      "release 11.5;\ndetail(height=20)\ntable(column=(type=char(5) name=a dbname=\"a\"))\n"
      "data(\"x\", \"y\", \"z\")\n");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  const InstanceHandle handle = AdoptInstance(std::move(compiled.instance));
  handles.push_back(handle);
  RPInstance& data = *ResolveInstance(handle);
  ASSERT_TRUE(NewControl(data));
  // Counts from zero, as does the button row 2 passed below, whereas the answers count from 1.
  data.table->currentRow = 1;  // the second row
  auto press = [&](ButtonAction action, bool inDetail) {
    return data.control->PerformButtonAction(button, static_cast<std::int32_t>(action), 2, inDetail, true);
  };
  // Outside the detail band an insert goes before the current row; in it, before the button's own row (the
  // third); an append goes at the end.
  EXPECT_EQ(press(ButtonAction::InsertRow, false), 2);
  // The first insert made four rows. This one goes before index 2 and becomes row 3 of five, so
  // the append after it answers 6.
  EXPECT_EQ(press(ButtonAction::InsertRow, true), 3);
  EXPECT_EQ(press(ButtonAction::AppendRow, false), 6);
}

TEST_F(ButtonActions, SaveRowsAsFailsWhenThePendingTextIsRefused) {
  // Accepting the pending edit text is refused (the accept answers -1): nothing is saved and the action failed.
  EXPECT_EQ(Press(ButtonAction::SaveRowsAs, true), -1);
}

TEST_F(ButtonActions, TheHostSeesTheActionBeforeAndAfterAndMayCancelIt) {
  std::vector<std::intptr_t> after;
  onEvent = [&](unsigned code) {
    if (code == static_cast<unsigned>(HostEvent::ButtonClicked)) {
      const intptr_t* args = rpGetNotifyArgs(H(control), nullptr);
      // Copied while the event is being handled, for comparison once the press has returned.
      after.assign(args, args + 2);
    }
  };
  EXPECT_EQ(Press(ButtonAction::DeleteRow), -2);
  EXPECT_EQ(Codes(), (std::vector<unsigned>{2355, 2356}));
  EXPECT_EQ(after, (std::vector<std::intptr_t>{4, -2})) << "the button's row + 1 and the action's result";

  events.clear();
  onEvent = [&](unsigned code) {
    if (code == static_cast<unsigned>(HostEvent::ButtonClicking)) {
      // A return code of 1 set during the opening event cancels the action: the press answers 0
      // instead of the -2 that DeleteRow gives here.
      rpSetRC(H(control), 1, nullptr);
    }
  };
  EXPECT_EQ(Press(ButtonAction::DeleteRow), 0);
  EXPECT_EQ(Codes(), (std::vector<unsigned>{2355})) << "a cancelled action sends no closing event";

  events.clear();
  // The cancelling handler is still installed, so -2 also proves that it was not called and that
  // the action ran.
  EXPECT_EQ(Press(ButtonAction::DeleteRow, true), -2);
  EXPECT_TRUE(events.empty()) << "a button that suppresses events sends none";
}

TEST_F(ButtonActions, AControlDestroyedBeforeTheActionDoesNothingMore) {
  onEvent = [&](unsigned code) {
    if (code == static_cast<unsigned>(HostEvent::ButtonClicking)) {
      // Destroys the window while PerformButtonAction is still running, so the method has to
      // notice this when the event returns. Afterwards the test asks about the window handle and
      // leaves ctrl alone.
      platform::DestroyWindow(control);
    }
  };
  EXPECT_EQ(Press(ButtonAction::PageNext), 0);
  EXPECT_EQ(Codes(), (std::vector<unsigned>{2355}));
  EXPECT_FALSE(platform::IsWindow(control));
}

TEST_F(ButtonActions, UnknownCodesDoNothing) {
  EXPECT_EQ(Press(ButtonAction::None, true), 0);
  // Goes past Press because 99 is passed as a raw number.
  EXPECT_EQ(ctrl->PerformButtonAction(button, 99, 0, false, true), 0);
}

TEST_F(ButtonActions, CodesHaveTheNamesTheWebGeneratorUses) {
  EXPECT_EQ(ButtonActionName(1), u"Retrieve");
  EXPECT_EQ(ButtonActionName(2), u"Retrieve");
  EXPECT_EQ(ButtonActionName(14), u"SaveRowsAs");
  EXPECT_EQ(ButtonActionName(15), u"Print2");
  EXPECT_EQ(ButtonActionName(20), u"QueryClear");
  // 0 and 21 lie just outside the named codes 1 and 20 and give an empty name.
  EXPECT_TRUE(ButtonActionName(0).empty());
  EXPECT_TRUE(ButtonActionName(21).empty());
}

}  // namespace
}  // namespace rp::testing

namespace rp::testing {
namespace {

using ControlObject = EngineFixture;

TEST_F(ControlObject, AModifyFromAButtonKeepsTheSyntaxModifiedState) {
  // Both starting states are needed: a modify that always set the flag would pass with true alone,
  // and one that always cleared it with false alone.
  for (const bool modified : {false, true}) {
    RPInstance& instance = NewInstance();
    NewControl(instance);
    instance.state.Set(State::SyntaxModified, modified);
    instance.control->ModifyKeepingSyntaxState(u"recordpane.print.preview=yes");
    EXPECT_EQ(instance.state.Has(State::SyntaxModified), modified);
  }
}

TEST_F(ControlObject, TheCurrentChildWindowIsOwnedByTheControl) {
  RPInstance& instance = NewInstance();
  const platform::Hwnd control = NewControl(instance);
  const platform::Hwnd child =
      platform::CreateWindowEx(0, u"test.host", u"", platform::WS_CHILD, 0, 0, 5, 5, control, 9);
  instance.control->SetCurrentChild(9, child);
  EXPECT_EQ(instance.control->DestroyChildIf(8), 8) << "another id is answered and nothing is destroyed";
  EXPECT_TRUE(platform::IsWindow(child));
  EXPECT_EQ(instance.control->DestroyChildIf(9), 1);
  EXPECT_FALSE(platform::IsWindow(child));
  // The successful DestroyChildIf also made the control forget the child, so there is nothing to
  // destroy twice.
  EXPECT_EQ(instance.control->DestroyChild(), 0) << "none left";
}

TEST_F(ControlObject, SetStyleNeedsALiveInstance) {
  RPInstance& instance = NewInstance();
  const platform::Hwnd control = NewControl(instance);
  RPRecordpaneCtrl* ctrl = instance.control.get();
  // The 0x4 bit must arrive in the instance's own style as DragMode.
  EXPECT_EQ(ctrl->SetStyle(platform::WS_CHILD | 0x4), 0);
  EXPECT_TRUE(instance.style.Has(InstanceStyle::DragMode));
  EXPECT_EQ(ctrl->SendMessage(RPM_ISCHILDSTYLE), 0) << "reaches the window procedure directly";
  (void)control;
}

}  // namespace
}  // namespace rp::testing
