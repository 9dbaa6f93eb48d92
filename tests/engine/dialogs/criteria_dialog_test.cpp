// The retrieval criteria dialog: its grid's modify text (names from the definition escaped), and the dialog driven
// through a retrieve with typed criteria, remembered for the next time.

#include "engine/dialogs/criteria_dialog.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "dialog_fixture.h"
#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/instance_lookup.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/dialogs/criteria_grid.h"
#include "platform/controls/button_control.h"
#include "platform/controls/controls.h"
#include "platform/controls/scroll_bar_control.h"
#include "platform/draw/device_context.h"
#include "platform/window/clock.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"
#include "platform/window/paint.h"
#include "recordpane/control.h"
#include "recordpane/criteria.h"
#include "recordpane/database.h"
#include "recordpane/help.h"
#include "recordpane/recordpane.h"
#include "runtime/files/temp_file.h"
#include "runtime/files/text_encoding.h"

namespace rp::testing {
namespace {

using platform::Hwnd;

// Feeds keys, text and clicks to the criteria dialog and checks the statement, the remembered
// criteria or the ids that come out, while one test checks the grid's modify text without a
// dialog. Some tests create the dialog from a block and turn the message queue with Pump. Others
// queue steps with Script and then call rpRetrieve or rpQryDialog, whose modal loop runs them, so
// the steps leave what they saw in captured locals that are checked after the call. Typed criteria
// are kept on the control's instance, so one retrieve can influence the next.
const RPChar* C(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}
// Widens byte by byte, so it is right for ASCII alone: a UTF-8 "ë" would become two characters.
// The result is a temporary; C(U(text)) therefore gives a pointer that is good until the end of
// the full expression, long enough for the call it is passed to.
std::u16string U(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}
// The modifier goes down before the key and up after it, so that the key is seen with the modifier
// held; with modifier 0 the key goes alone.
void Key(unsigned vk, unsigned modifier = 0) {
  if (modifier) platform::InjectKey(modifier, true);
  platform::InjectKey(vk, true);
  platform::InjectKey(vk, false);
  if (modifier) platform::InjectKey(modifier, false);
}

// Gives each test its own orders database and transaction on top of the window set-up of
// DialogFixture. Ann has two rows, 1 and 4, with totals 10 and 40, so a criterion on the customer
// alone and one combined with the total select different rows.
class CriteriaDialog : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    platform::SetClock(std::make_shared<platform::ManualClock>());
    directory_ = runtime::TempDirectory::Create("critdlg");
    ASSERT_TRUE(directory_);
    const std::string script = directory_->Path() + "/orders.sql";
    // The stream is a temporary that closes at the end of this statement, so the script is
    // completely written before rpOpenTransaction is given its path.
    std::ofstream(script) << "create table orders (id integer primary key, customer varchar(20), total double);\n"
                             "insert into orders values (1, 'Ann', 10), (2, 'Zoë', 25.5), (3, 'Bo', 7), "
                             "(4, 'Ann', 40);\n";
    transaction_ = rpOpenTransaction(C(U(script)), nullptr, 0);
    ASSERT_NE(transaction_, nullptr);
  }
  // Undoes SetUp from the inside out: the transaction first, then the windows of the base fixture,
  // and the manual clock last, so it is still in place while the base tears down.
  void TearDown() override {
    rpCloseTransaction(transaction_);
    DialogFixture::TearDown();
    platform::SetClock(nullptr);
  }
  // Compiles the definition around the caller's customer column and shows it in a control tied to
  // the transaction. The customer column always lands between id and total, hence the column
  // numbers 1, 2 and 3 in the tests. The total asks for criteria, the id does not. customerColumn
  // goes into the table section and customerObject into the layout line, which are different
  // places in the definition: criteria.dialog belongs to the first, criteria.required to the
  // second.
  RPHwnd NewObject(const std::string& customerColumn,
                   const std::string& statement =
                       "select id, customer, total "
                       "from orders order by id",
                   const std::string& customerObject = "") {
    const std::string text =
        "release 11.5;\ndetail(height=80)\ntable(column=(type=long name=id dbname=\"orders.id\") " + customerColumn +
        " column=(type=number name=total dbname=\"orders.total\" criteria.dialog=yes) retrieve=\"" + statement +
        "\")\n"
        "column(band=detail id=1 x=\"0\" y=\"4\" height=\"64\" width=\"100\" name=id)\n"
        "column(band=detail id=2 x=\"100\" y=\"4\" height=\"64\" width=\"200\" name=customer " +
        customerObject +
        ")\n"
        "column(band=detail id=3 x=\"300\" y=\"4\" height=\"64\" width=\"200\" name=total)\n";
    ::RPObject object = ::rpCompile(C(U(text)), nullptr, 0, nullptr);
    EXPECT_NE(object, nullptr);
    handles.push_back(reinterpret_cast<InstanceHandle>(object));
    const RPHwnd window = rpCreateWindow(nullptr, nullptr, 0x40000000u, 0, 0, 300, 100, H(parent), 7, nullptr, object);
    EXPECT_EQ(rpSetTrans(window, transaction_), 0);
    return window;
  }
  // Dereferences the resolved handle unchecked, so the window must still hold a living object.
  static RPInstance& InstanceOf(RPHwnd window) {
    return *ResolveInstance(reinterpret_cast<InstanceHandle>(rpGetProgram(window)));
  }
  // Joins the texts of column 1 in row order, for example "1,4"; no rows give an empty string. The
  // buffer is zeroed for each row, so a read that writes nothing cannot repeat the row before.
  std::u16string Ids(RPHwnd window) {
    std::u16string ids;
    for (int row = 1; row <= rpGetRowCount(rpGetProgram(window), 0); ++row) {
      RPChar buffer[16] = {0};
      rpGetItemString(window, row, 1, buffer, 16, 0, 0);
      ids += (ids.empty() ? u"" : u",") + std::u16string(reinterpret_cast<const char16_t*>(buffer));
    }
    return ids;
  }

  // Stands in for the modal loop where a test creates the dialog itself, and returns once the
  // queue is empty. IsDialogMessage comes first because it is what turns Tab and Enter into dialog
  // navigation; a message it has handled must not be dispatched a second time.
  static void Pump(Hwnd dialog) {
    platform::Msg msg;
    while (platform::PeekMessage(msg, Hwnd(), 0, 0, platform::PM_REMOVE)) {
      if (!platform::IsDialogMessage(dialog, msg)) {
        platform::TranslateMessage(msg);
        platform::DispatchMessage(msg);
      }
    }
  }

  // A member rather than a local of SetUp, so that the directory with the script lasts as long as
  // the transaction opened on it. It is optional because creating it can fail.
  std::optional<runtime::TempDirectory> directory_;
  RPDbTransaction transaction_ = nullptr;
};

TEST_F(CriteriaDialog, NamesFromTheDefinitionAreEscapedInTheGridsModifyText) {
  // A database name with a quote and a drop-down name that would end the value and run as modify items.
  const std::string definition =
      "release 11.5;\ntable(column=(type=long name=id dbname=\"orders.id\") "
      "column=(type=char(20) name=customer dbname=\"orders.~\"cust~\" visible=0 x=~\"\" criteria.dialog=yes) "
      "column=(type=char(2) name=kind dbname=\"orders.kind\" criteria.dialog=yes values=\"A//B\tab/Other\tx~\"y/\")"
      " retrieve=\"select id, customer, kind from orders\")\n"
      "column(band=detail id=2 x=\"0\" y=\"4\" height=\"64\" width=\"100\" name=customer "
      "ddrp.allowedit=yes ddrp.name=child ddrp.displaycolumn=a ddrp.datacolumn=b)\n"
      "column(band=detail id=3 x=\"100\" y=\"4\" height=\"64\" width=\"100\" name=kind ddlb.vscrollbar=yes)\n";
  std::u16string error;
  std::unique_ptr<RPInstance> source = rpCompile(U(definition), &error);
  ASSERT_TRUE(source) << runtime::Utf16ToUtf8(error);
  // The grid the dialog makes over the source's columns.
  const std::u16string statement = u"select id, customer, kind from orders";
  const std::optional<std::u16string> grid = RPRecordpane::GridSyntaxFromColumns(*source, &statement, nullptr);
  ASSERT_TRUE(grid);
  std::unique_ptr<RPInstance> form = rpCompile(*grid, &error);
  ASSERT_TRUE(form);
  int first = 0;
  const std::u16string text = rpCriteriaModifyText(*source, *form, false, first);
  // The id column asks for no criteria, so the first column that does is number 2. The id is
  // hidden and taken out of the tab order instead of being dropped, which keeps the column numbers
  // of grid and source equal.
  EXPECT_EQ(first, 2);
  EXPECT_NE(text.find(u"#1.dbname=\"orders.id\" #1.visible=0 #1.tabsequence=0 "), std::u16string::npos)
      << std::string(text.begin(), text.end());
  // The quotes must be escaped again on the way out: the compiled source holds them bare, and a
  // bare quote here would end the value after "orders." and leave visible=0 as an item of its own.
  EXPECT_NE(text.find(u"#2.dbname=\"orders.~\"cust~\" visible=0 x=~\"\" "), std::u16string::npos);
  EXPECT_NE(text.find(u"#2.ddrp.name=\"child\" "), std::u16string::npos);
  EXPECT_NE(text.find(u"#3.ddlb.vscrollbar=yes #3.values=\"A//B\tab/Other\tx~\"y/\" "), std::u16string::npos)
      << std::string(text.begin(), text.end());
  // Applied to a grid, the escaped texts arrive whole: nothing of them runs as an item of its own.
  ASSERT_EQ(form->presentation->ModifyRequest(text), std::nullopt);
  // Describe answers one line for each property asked. The name comes back with its quotes bare,
  // and visible is still 1, which shows that the visible=0 inside the name was never run.
  EXPECT_EQ(form->presentation->DescribeRequest(u"#2.dbname #2.visible"), u"orders.\"cust\" visible=0 x=\"\n1");
}

TEST_F(CriteriaDialog, TypedCriteriaSelectTheRowsAndAreOfferedAgain) {
  const RPHwnd window =
      NewObject("column=(type=char(20) name=customer dbname=\"orders.customer\" criteria.dialog=yes)");
  // Prompts off: no dialog, nothing retrieved.
  InstanceOf(window).state2.Set(State2::NoMessageBoxes);
  EXPECT_LE(rpRetrieve(window, nullptr, 0), 0);
  EXPECT_EQ(Ids(window), u"");
  InstanceOf(window).state2.Clear(State2::NoMessageBoxes);

  // The dialog without a loop of its own: criteria typed into the grid, then OK.
  RPCriteriaDlgBlock block;
  block.instance = &InstanceOf(window);
  block.statement = u"select id, customer, total from orders order by id";
  const Hwnd dialog = platform::CreateDialogIndirectParam(rpCriteriaDialogTemplate(), parent, &rpQryDlgProc,
                                                          reinterpret_cast<platform::LParam>(&block));
  ASSERT_TRUE(platform::IsWindow(dialog));
  ASSERT_TRUE(platform::IsWindow(block.grid));
  platform::ShowWindow(dialog, platform::SW_SHOW);
  Pump(dialog);
  // No click is needed: the id column is hidden, so typing starts in the customer cell, and Tab
  // moves on to the total in the same row.
  platform::InjectText(u"Ann");
  Key(platform::VK_TAB);
  platform::InjectText(u"> 20");
  Pump(dialog);
  Snapshot(dialog, "retrieve-criteria");
  platform::SendDlgItemMessage(dialog, platform::IDOK, platform::BM_CLICK);
  // Without a modal loop, ending the dialog leaves it hidden but not destroyed, which is why the
  // test calls DestroyWindow itself further down.
  EXPECT_FALSE(platform::IsWindowVisible(dialog));  // ended
  // The condition goes in before the order by. The customer is a char column, so Ann becomes a
  // quoted literal compared with =, while the total keeps its typed operator and an unquoted
  // number. Cells of one row are joined with and.
  EXPECT_EQ(block.statement,
            u"select id, customer, total from orders  where (((customer = 'Ann') and (total >  20))) order by id");
  EXPECT_EQ(InstanceOf(window).rememberedCriteria, u"\tAnn\t> 20");  // every column, the hidden one too
  platform::DestroyWindow(dialog);

  // The criteria typed are offered again in the next grid.
  RPCriteriaDlgBlock again;
  again.instance = &InstanceOf(window);
  // Starts from the plain statement again, so whatever the second grid shows can only come from
  // the criteria remembered on the instance, not from the first block.
  again.statement = u"select id, customer, total from orders order by id";
  const Hwnd second = platform::CreateDialogIndirectParam(rpCriteriaDialogTemplate(), parent, &rpQryDlgProc,
                                                          reinterpret_cast<platform::LParam>(&again));
  ASSERT_TRUE(platform::IsWindow(second));
  Pump(second);
  RPInstance* grid = ResolveInstance(again.gridInstance);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(rpCriteriaGridText(*grid), u"\tAnn\t> 20");
  platform::DestroyWindow(second);
}

// The refusal comes as a message box from rpRetrieve itself. No steps are scripted, since no
// dialog is expected to open, and the statement must not run without the criteria either.
TEST_F(CriteriaDialog, AUnionRefusesCriteria) {
  const RPHwnd window =
      NewObject("column=(type=char(20) name=customer dbname=\"orders.customer\" criteria.dialog=yes)",
                "select id, customer, total from orders union select id, customer, total from orders");
  EXPECT_LE(rpRetrieve(window, nullptr, 0), 0);
  EXPECT_EQ(Ids(window), u"");
  EXPECT_EQ(boxes, std::vector<std::string>{
                       "Cannot apply criteria to a select statement with a union or nested select or nested report."});
}

// A person's paths through the modal loop of a retrieve: criteria typed into the grid, Enter or OK, and the
// retrieve runs the statement with them.
TEST_F(CriteriaDialog, EnterOrOkInTheModalLoopRetrievesWithTheTypedCriteria) {
  const RPHwnd window =
      NewObject("column=(type=char(20) name=customer dbname=\"orders.customer\" criteria.dialog=yes)");
  // One run of the dialog: the steps to play, the ids expected afterwards, and whether the
  // remembered criteria are left in place before it. The paths share one control, so their order
  // in the array matters where offeredAgain is set.
  struct Path {
    const char* name;
    std::vector<Step> steps;
    std::u16string ids;
    bool offeredAgain = false;  // the criteria of the path before stay remembered
  };
  const Step enter = [](Hwnd) { Key(platform::VK_RETURN); };
  std::string caption, offered;
  const Step first = [&](Hwnd dialog) {
    caption = A(platform::GetWindowText(dialog));
    platform::InjectText(u"Ann");
  };
  const Path paths[] = {
      {"one criterion, Enter", {first, enter}, u"1,4"},
      {"two criteria, Enter",
       {first,
        [](Hwnd) {
          // Two cells of the same row both have to hold: Ann gives rows 1 and 4, and "> 20" keeps
          // only row 4 with its total of 40.
          Key(platform::VK_TAB);
          platform::InjectText(u"> 20");
        },
        enter},
       u"4"},
      {"an Or: row, OK clicked",
       {[](Hwnd) {
          platform::InjectText(u"Bo");
          // Down stays in the customer column and moves to the next criteria row. Rows are
          // alternatives, so Bo or Zoë gives rows 3 and 2, listed as "2,3" because the statement
          // orders by id.
          Key(platform::VK_DOWN);
          platform::InjectText(u"Zoë");
        },
        [](Hwnd dialog) { ClickItem(dialog, platform::IDOK); }},
       u"2,3"},
      {"nothing typed, Enter", {enter}, u"1,2,3,4"},
      {"a quote stays inside its literal",
       {[](Hwnd) {
         // The whole text must be compared as one customer name, which matches nobody. If its
         // first quote ended the literal, 'a' = 'a' would be true for each row and the ids would
         // read "1,2,3,4".
         platform::InjectText(u"Ann' or 'a' = 'a");
         Key(platform::VK_RETURN);
       }},
       u""},
      {"typed and Enter at once",
       {[](Hwnd) {
         // Text and Enter are injected in one step, with no turn of the modal loop between them,
         // so the cell's text has to be taken over before OK reads the grid.
         platform::InjectText(u"Bo");
         Key(platform::VK_RETURN);
       }},
       u"3"},
      // The criterion of the path before comes back, and cleared it is remembered no more.
      {"the remembered criterion cleared",
       {[&](Hwnd dialog) {
         // Reads the focused cell before changing it: it should already hold the "Bo" of the path
         // above. End puts the caret behind the text, and two Backspaces remove its two letters.
         offered = A(platform::GetWindowText(platform::GetFocus()));
         Key(platform::VK_END);
         Key(platform::VK_BACK);
         Key(platform::VK_BACK);
         Key(platform::VK_RETURN);
       }},
       u"1,2,3,4",
       true},
  };
  for (const Path& path : paths) {
    // Forgets the criteria of the path before, which would otherwise be offered in the grid and
    // mix with what this path types.
    if (!path.offeredAgain) InstanceOf(window).rememberedCriteria.reset();
    bool stillOpen = false;
    std::vector<Step> steps = path.steps;
    // The check goes behind the path's own steps and records in stillOpen whether they failed to
    // close the dialog. Script has to be called before rpRetrieve, because the modal loop does not
    // return until the dialog is done.
    steps.push_back(StillOpen(stillOpen));
    Script(steps);
    EXPECT_GE(rpRetrieve(window, nullptr, 0), 0) << path.name;  // the statement ran
    EXPECT_FALSE(stillOpen) << path.name;
    EXPECT_EQ(Ids(window), path.ids) << path.name;
    // Typed criteria are remembered; a grid left empty leaves nothing remembered.
    EXPECT_EQ(InstanceOf(window).rememberedCriteria.has_value(), path.ids != u"1,2,3,4") << path.name;
  }
  EXPECT_EQ(caption, "Specify Retrieval Criteria");
  EXPECT_EQ(offered, "Bo");
}

// A criterion that is no criterion of its column is refused: the box says so once, the dialog stays, and the
// corrected criterion retrieves.
TEST_F(CriteriaDialog, ARefusedCriterionKeepsTheDialogOpen) {
  const RPHwnd window =
      NewObject("column=(type=char(20) name=customer dbname=\"orders.customer\" criteria.dialog=yes)");
  std::vector<std::string> boxesAfterEnter;
  bool stillOpen = false;
  Script({
      [](Hwnd) {
        Key(platform::VK_TAB);  // the total, a number
        platform::InjectText(u"abc");
        Key(platform::VK_RETURN);
      },
      [&](Hwnd dialog) {
        // Copies the boxes at the start of this step, so the comparison below covers just what the
        // first Enter brought up and not a box from the second.
        boxesAfterEnter = boxes;
        EXPECT_EQ(A(platform::GetWindowText(dialog)), "Specify Retrieval Criteria");
        // Ctrl+A selects the refused "abc" so that the new text replaces it; without it the cell
        // would hold both. The totals 25.5 and 40 are above 20, which gives rows 2 and 4.
        Key('A', platform::VK_CONTROL);
        platform::InjectText(u"> 20");
        Key(platform::VK_RETURN);
      },
      StillOpen(stillOpen),
  });
  EXPECT_GE(rpRetrieve(window, nullptr, 0), 0);
  EXPECT_FALSE(stillOpen);
  EXPECT_EQ(boxesAfterEnter, std::vector<std::string>{"Specified criterion is invalid."});
  EXPECT_EQ(Ids(window), u"2,4");
}

// A required column: its heading is underlined, Enter without it shows the box that names the column over the
// dialog, which stays on its cell; Tab past the last cell reaches OK and Shift+Tab before the first reaches Cancel.
TEST_F(CriteriaDialog, ARequiredColumnKeepsTheDialogOpenUntilItHasACriterion) {
  const RPHwnd window = NewObject("column=(type=char(20) name=customer dbname=\"orders.customer\" criteria.dialog=yes)",
                                  "select id, customer, total from orders order by id", "criteria.required=yes");
  std::string underline;
  std::vector<std::string> boxesAfterEnter;
  // Filled by the steps while rpRetrieve runs and compared after it. Zero as a start value matches
  // none of the expected results, so a step that never ran shows up as a failure.
  int currentColumn = 0, focusAfterTab = 0, focusAfterBackTab = 0;
  std::int32_t criteriaRows = 0;
  bool stillOpen = false;
  const auto grid = [](Hwnd dialog) { return platform::GetDlgItem(dialog, kCriteriaGridId); };
  const auto focusedId = [] { return platform::GetDlgCtrlID(platform::GetFocus()); };
  Script({
      [&](Hwnd dialog) {
        // The headings of the grid are named after the column number, so column_2_t is the heading
        // of the customer.
        underline = A(rpDescribe(grid(dialog), u"column_2_t.font.underline").value_or(u""));
        Snapshot(dialog, "retrieve-criteria-required");
        Key(platform::VK_RETURN);  // nothing typed
      },
      [&](Hwnd dialog) {
        boxesAfterEnter = boxes;
        // An ASSERT inside a step returns from that step's lambda only; the later steps and the
        // rest of the test still run.
        ASSERT_NE(rpWindowInstance(grid(dialog)), nullptr) << "the box did not go to the test";
        currentColumn = rpWindowInstance(grid(dialog))->table->currentColumn;
        platform::InjectText(u"Ann");
        Key(platform::VK_TAB);  // on to the total
      },
      [&](Hwnd dialog) {
        // The last cell is the total of the last "Or:" row.
        criteriaRows = rpWindowInstance(grid(dialog))->presentation->RowCount();
        // Jumps straight to the last cell, row criteriaRows and column 3, instead of tabbing
        // through the whole grid, so that the next Tab is the one that leaves it.
        rpSetCurrentRowCol(H(grid(dialog)), criteriaRows, 3);
        Key(platform::VK_TAB);
      },
      [&](Hwnd dialog) {
        focusAfterTab = focusedId();
        // The Tab before left the focus on OK, so the grid needs it back before the next key. Row
        // 1, column 2 is the first cell a person can reach, as the id in column 1 is hidden.
        platform::SetFocus(grid(dialog));
        rpSetCurrentRowCol(H(grid(dialog)), 1, 2);
        Key(platform::VK_TAB, platform::VK_SHIFT);  // before the first criteria cell
      },
      [&](Hwnd dialog) {
        focusAfterBackTab = focusedId();
        // The Ann typed two steps earlier is still in the first row and satisfies the required
        // column, so OK now goes through and retrieves rows 1 and 4.
        ClickItem(dialog, platform::IDOK);
      },
      StillOpen(stillOpen),
  });
  rpRetrieve(window, nullptr, 0);
  EXPECT_FALSE(stillOpen);
  EXPECT_GT(criteriaRows, 1);
  EXPECT_EQ(underline, "1");
  EXPECT_EQ(boxesAfterEnter, std::vector<std::string>{
                                 "One or more values for 'customer' must be provided. Only equality (=) is allowed."});
  // The box must be owned by the dialog and not by the control's parent, which would leave the
  // dialog open to input behind it.
  EXPECT_EQ(boxOwners, std::vector<std::string>{"Specify Retrieval Criteria"});
  EXPECT_EQ(currentColumn, 2);
  EXPECT_EQ(focusAfterTab, platform::IDOK);
  EXPECT_EQ(focusAfterBackTab, platform::IDCANCEL);
  EXPECT_EQ(Ids(window), u"1,4");
}

// With the keep-data flag the door answers the criteria as typed, starting from the host's, not a statement.
TEST_F(CriteriaDialog, TheKeepDataDoorAnswersTheTypedCriteria) {
  const RPHwnd window =
      NewObject("column=(type=char(20) name=customer dbname=\"orders.customer\" criteria.dialog=yes)");
  bool stillOpen = false;
  Script({
      [](Hwnd) {
        // The criteria are tab-separated with one field for each column. The initial "\tBo\t"
        // fills only the customer; typing into the id cell fills the first field and leaves the
        // others, which gives "> 2\tBo\t".
        platform::InjectText(u"> 2");  // the id column shows too: its cell is the first
        Key(platform::VK_RETURN);
      },
      StillOpen(stillOpen),
  });
  const std::u16string statement = u"select id, customer, total from orders";
  const std::u16string initial = u"\tBo\t";
  RPChar* answer = rpQryDialog(window, C(statement), 1, C(initial), 0);
  EXPECT_FALSE(stillOpen);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(answer)), u"> 2\tBo\t");
  // The answer is handed over to the caller, who releases it with rpStgFree.
  rpStgFree(answer);
}

// A grid wider than its window, whose criteria columns lie between columns that ask for none: the criteria
// columns stand side by side from the left edge, both arrows of the horizontal bar scroll, and neither they nor the
// keyboard put a cell over the bar.
TEST_F(CriteriaDialog, TheCriteriaColumnsStandSideBySideAndScrollUnderTheirBar) {
  struct Column {
    const char* name;
    const char* type;
    bool criteria;
  };
  // Columns 2, 4, 6 and 7 ask for criteria. The first three have a column without criteria before
  // them, while 6 and 7 are neighbours already, so both cases of closing up are covered.
  const Column columns[] = {{"id", "long", false},      {"customer", "char(30)", true}, {"unit", "char(16)", false},
                            {"category", "long", true}, {"note", "char(40)", false},    {"total", "number", true},
                            {"stock", "long", true}};
  std::string table, objects, names;
  // The counter c is the column number from 1. It is raised in the last statement of the body,
  // where the same test also leaves out the comma before the first name, so the lines above it
  // still read the current number.
  for (int c = 1; const Column& column : columns) {
    table += fmt::format(" column=(type={} name={} dbname=\"orders.{}\"{})", column.type, column.name, column.name,
                         column.criteria ? " criteria.dialog=yes" : "");
    objects += fmt::format("column(band=detail id={} x=\"{}\" y=\"4\" height=\"64\" width=\"200\" name={})\n", c,
                           200 * (c - 1), column.name);
    names += (c++ > 1 ? ", " : "") + std::string(column.name);
  }
  const std::string statement = "select " + names + " from orders";
  const std::string text =
      "release 11.5;\ndetail(height=80)\ntable(" + table + " retrieve=\"" + statement + "\")\n" + objects;
  ::RPObject object = ::rpCompile(C(U(text)), nullptr, 0, nullptr);
  ASSERT_NE(object, nullptr);
  handles.push_back(reinterpret_cast<InstanceHandle>(object));
  const RPHwnd window = rpCreateWindow(nullptr, nullptr, 0x40000000u, 0, 0, 300, 100, H(parent), 7, nullptr, object);
  RPCriteriaDlgBlock block;
  block.instance = &InstanceOf(window);
  block.statement = U(statement);
  const Hwnd dialog = platform::CreateDialogIndirectParam(rpCriteriaDialogTemplate(), parent, &rpQryDlgProc,
                                                          reinterpret_cast<platform::LParam>(&block));
  ASSERT_TRUE(platform::IsWindow(dialog));
  platform::ShowWindow(dialog, platform::SW_SHOW);
  Pump(dialog);
  // Describe answers text; a missing answer becomes an empty string and so reads as 0.
  const auto number = [&](const std::string& request) {
    return std::atoi(A(rpDescribe(block.grid, U(request)).value_or(u"")).c_str());
  };

  // In units of a thousandth of an inch: the gap between two columns is two pixels.
  int end = 0;
  // Walks the criteria columns from left to right with end as the right edge of the one before.
  // Each must start at end or at most 30 units after it, which leaves room for the gap: at 96
  // pixels to the inch two pixels are about 21 units. The first column is held to the same limit
  // from 0.
  for (const int c : {2, 4, 6, 7}) {
    const int x = number(fmt::format("#{}.x", c));
    EXPECT_GE(x, end) << columns[c - 1].name;
    EXPECT_LE(x, end + 30) << columns[c - 1].name << " leaves a gap before it";
    end = x + number(fmt::format("#{}.width", c));
  }
  // The columns without criteria must lie behind the last criteria column, where they take no room
  // between the others.
  for (const int c : {1, 3, 5}) EXPECT_GE(number(fmt::format("#{}.x", c)), end) << columns[c - 1].name;
  RPInstance* grid = ResolveInstance(block.gridInstance);
  ASSERT_NE(grid, nullptr);
  // The column position is in the grid's units and the client area in pixels, so it is converted
  // before the two are compared.
  EXPECT_LT(rpUnitsToPixelsX(*grid, number("#4.x")), platform::GetClientRect(block.grid).Width())
      << "the second criteria column opens out of sight";

  Hwnd bar;
  for (Hwnd child = platform::GetWindow(block.grid, platform::GW_CHILD); child;
       child = platform::GetWindow(child, platform::GW_HWNDNEXT)) {
    // A scroll bar without the SBS_VERT bit is a horizontal one. Hidden bars are passed over,
    // since only a visible one can be clicked or cover a cell.
    if (platform::GetClassName(child) == platform::kScrollBarClassName && platform::IsWindowVisible(child) &&
        (platform::GetWindowLongPtr(child, platform::GWL_STYLE) & platform::SBS_VERT) == 0) {
      bar = child;
    }
  }
  ASSERT_TRUE(bar) << "the grid shows no horizontal bar";
  const platform::Rect track = platform::GetWindowRect(bar);
  // The arrows at the ends of the bar are taken as squares as wide as the bar is high, so half a
  // side in from either end is the middle of an arrow.
  const int side = track.Height();
  // The cell that has the focus lies above the bar, wherever the steps put it.
  const auto cellAboveBar = [&](const std::string& step) {
    const Hwnd editor = platform::GetFocus();
    ASSERT_TRUE(platform::IsChild(block.grid, editor)) << step;
    EXPECT_TRUE(platform::IsWindowVisible(editor)) << step;
    EXPECT_LE(platform::GetWindowRect(editor).bottom, track.top) << step << ": the cell lies over the bar";
  };
  const auto position = [&] { return number("recordpane.horizontalscrollposition"); };
  Click({track.right - side / 2, track.top + side / 2});
  Pump(dialog);
  const int right = position();
  EXPECT_GT(right, 0) << "the right arrow did not scroll";
  cellAboveBar("right arrow");
  Click({track.right - side / 2, track.top + side / 2});
  Pump(dialog);
  EXPECT_GT(position(), right) << "the right arrow scrolled once only";
  Click({track.left + side / 2, track.top + side / 2});
  Pump(dialog);
  // Two equal steps to the right stand at twice the first position, so a left arrow that works
  // must bring it below that; with steps of 10 the position goes 10, 20 and then under 20.
  EXPECT_LT(position(), right * 2) << "the left arrow did not scroll";
  cellAboveBar("left arrow");
  // Goes down far enough to reach rows that start out behind the bar. Pump after each key lets the
  // grid scroll and move the editor before its place is measured.
  for (int row = 2; row <= 8; ++row) {
    Key(platform::VK_DOWN);
    Pump(dialog);
    cellAboveBar(fmt::format("row {}", row));
  }
  Snapshot(dialog, "retrieve-criteria-scrolled");
  platform::DestroyWindow(dialog);
}

// A global because the help viewer is a plain function pointer and cannot carry captured state.
std::u16string g_helpTopic;
int32_t RecordHelp(RPHwnd, const RPChar*, int32_t, int32_t, const RPChar* keyword) {
  g_helpTopic = reinterpret_cast<const char16_t*>(keyword);
  return 1;
}

// With a help file the dialog shows Help, which asks the host's viewer for the criteria topic.
TEST_F(CriteriaDialog, HelpAsksForTheCriteriaTopic) {
  const RPHwnd window =
      NewObject("column=(type=char(20) name=customer dbname=\"orders.customer\" criteria.dialog=yes)");
  const std::u16string settings =
      u"recordpane.help.file='orders.chm' recordpane.help.command=2 "
      u"recordpane.help.typeid.retrieve.criteria='Kriterien'";
  ASSERT_EQ(::rpModify(window, C(settings)), nullptr);
  // The setter returns the viewer that was in place; it is put back right after the retrieve,
  // ahead of the checks, so that RecordHelp does not stay behind for other tests.
  const RPHelpViewerFunc before = rpSetHelpViewer(&RecordHelp);
  bool stillOpen = false;
  Script({
      [&](Hwnd dialog) {
        Snapshot(dialog, "retrieve-criteria-help");
        // Help must not end the dialog: the next step still finds it open and cancels it.
        ClickItem(dialog, kCriteriaHelpId);
      },
      [](Hwnd dialog) { ClickItem(dialog, platform::IDCANCEL); },
      StillOpen(stillOpen),
  });
  rpRetrieve(window, nullptr, 0);
  rpSetHelpViewer(before);
  EXPECT_FALSE(stillOpen);
  EXPECT_EQ(g_helpTopic, u"Kriterien");
  EXPECT_EQ(Ids(window), u"");  // cancelled: nothing retrieved
}

}  // namespace
}  // namespace rp::testing
