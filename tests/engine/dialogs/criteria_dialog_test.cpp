// The retrieval criteria dialog: its grid's modify text (names from the definition escaped), and the dialog driven
// through a retrieve with typed criteria, remembered for the next time.

#include "engine/dialogs/criteria_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "engine/api/engine_fixture.h"
#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/instance_lookup.h"
#include "engine/core/recordpane.h"
#include "engine/dialogs/criteria_grid.h"
#include "engine/generate/grid_from_columns.h"
#include "platform/controls/button_control.h"
#include "platform/controls/controls.h"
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
#include "runtime/files/temp_file.h"
#include "runtime/files/text_encoding.h"

namespace rp::testing {
namespace {

using platform::Hwnd;

const RPChar* C(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}
std::u16string U(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}
void Key(unsigned vk, unsigned modifier = 0) {
  if (modifier) platform::InjectKey(modifier, true);
  platform::InjectKey(vk, true);
  platform::InjectKey(vk, false);
  if (modifier) platform::InjectKey(modifier, false);
}

class CriteriaDialog : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    platform::SetClock(std::make_shared<platform::ManualClock>());
    platform::RegisterControlClasses();
    directory_ = runtime::TempDirectory::Create("critdlg");
    ASSERT_TRUE(directory_);
    const std::string script = directory_->Path() + "/orders.sql";
    std::ofstream(script) << "create table orders (id integer primary key, customer varchar(20), total double);\n"
                             "insert into orders values (1, 'Ann', 10), (2, 'Zoë', 25.5), (3, 'Bo', 7), "
                             "(4, 'Ann', 40);\n";
    transaction_ = rpOpenTransaction(C(U(script)), nullptr, 0);
    ASSERT_NE(transaction_, nullptr);
  }
  void TearDown() override {
    platform::SetPromptsEnabled(false);
    platform::SetMessageSink(nullptr);
    platform::SetMessageBoxPrompt(nullptr);
    rpCloseTransaction(transaction_);
    EngineFixture::TearDown();
    platform::SetClock(nullptr);
  }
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
  static RPInstance& InstanceOf(RPHwnd window) {
    return *ResolveInstance(reinterpret_cast<InstanceHandle>(rpGetProgram(window)));
  }
  std::u16string Ids(RPHwnd window) {
    std::u16string ids;
    for (int row = 1; row <= rpGetRowCount(rpGetProgram(window), 0); ++row) {
      RPChar buffer[16] = {0};
      rpGetItemString(window, row, 1, buffer, 16, 0, 0);
      ids += (ids.empty() ? u"" : u",") + std::u16string(reinterpret_cast<const char16_t*>(buffer));
    }
    return ids;
  }

  static void Pump(Hwnd dialog) {
    platform::Msg msg;
    while (platform::PeekMessage(msg, Hwnd(), 0, 0, platform::PM_REMOVE)) {
      if (!platform::IsDialogMessage(dialog, msg)) {
        platform::TranslateMessage(msg);
        platform::DispatchMessage(msg);
      }
    }
  }
  static void Snapshot(Hwnd dialog, const std::string& name) {
    Pump(dialog);
    platform::UpdateWindow(dialog);
    const char* folder = std::getenv("RP_SNAPSHOT_DIR");
    if (folder == nullptr || *folder == 0) folder = std::getenv("TEST_TMPDIR");
    platform::DeviceContext* buffer = platform::BackBuffer(dialog);
    ASSERT_NE(buffer, nullptr);
    EXPECT_TRUE(buffer->WritePng(std::string(folder != nullptr ? folder : "/tmp") + "/" + name + ".png"));
  }

  // A window whose timer runs `step` with the active window (the dialog) until it answers false.
  Hwnd StepWindow(std::function<bool(Hwnd)> step) {
    step_ = std::move(step);
    platform::WindowClass steps;
    steps.name = u"criteria.steps";
    steps.proc = [this](Hwnd window, unsigned message, platform::WParam wParam, platform::LParam lParam) {
      if (message == platform::WM_TIMER) {
        if (!step_ || !step_(platform::GetActiveWindow())) platform::KillTimer(window, 1);
        return platform::LResult{0};
      }
      return platform::DefWindowProc(window, message, wParam, lParam);
    };
    if (!platform::GetClassInfo(steps.name)) platform::RegisterClass(steps);
    const Hwnd window = platform::CreateWindowEx(0, u"criteria.steps", u"", platform::WS_POPUP, 0, 0, 1, 1, {});
    platform::SetTimer(window, 1, 0);
    return window;
  }

  std::optional<runtime::TempDirectory> directory_;
  RPDbTransaction transaction_ = nullptr;
  std::function<bool(Hwnd)> step_;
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
  const std::optional<std::u16string> grid = rpGridSyntaxFromColumns(*source, &statement, nullptr);
  ASSERT_TRUE(grid);
  std::unique_ptr<RPInstance> form = rpCompile(*grid, &error);
  ASSERT_TRUE(form);
  int first = 0;
  const std::u16string text = rpCriteriaModifyText(*source, *form, false, first);
  EXPECT_EQ(first, 2);
  EXPECT_NE(text.find(u"#1.dbname=\"orders.id\" #1.visible=0 #1.tabsequence=0 "), std::u16string::npos)
      << std::string(text.begin(), text.end());
  EXPECT_NE(text.find(u"#2.dbname=\"orders.~\"cust~\" visible=0 x=~\"\" "), std::u16string::npos);
  EXPECT_NE(text.find(u"#2.ddrp.name=\"child\" "), std::u16string::npos);
  EXPECT_NE(text.find(u"#3.ddlb.vscrollbar=yes #3.values=\"A//B\tab/Other\tx~\"y/\" "), std::u16string::npos)
      << std::string(text.begin(), text.end());
  // Applied to a grid, the escaped texts arrive whole: nothing of them runs as an item of its own.
  ASSERT_EQ(form->presentation->ModifyRequest(text), std::nullopt);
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
  platform::InjectText(u"Ann");
  Key(platform::VK_TAB);
  platform::InjectText(u"> 20");
  Pump(dialog);
  Snapshot(dialog, "retrieve-criteria");
  platform::SendDlgItemMessage(dialog, platform::IDOK, platform::BM_CLICK);
  EXPECT_FALSE(platform::IsWindowVisible(dialog));  // ended
  EXPECT_EQ(block.statement,
            u"select id, customer, total from orders  where (((customer = 'Ann') and (total >  20))) order by id");
  EXPECT_EQ(InstanceOf(window).rememberedCriteria, u"\tAnn\t> 20");  // every column, the hidden one too
  platform::DestroyWindow(dialog);

  // The criteria typed are offered again in the next grid.
  RPCriteriaDlgBlock again;
  again.instance = &InstanceOf(window);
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

TEST_F(CriteriaDialog, AUnionRefusesCriteria) {
  const RPHwnd window =
      NewObject("column=(type=char(20) name=customer dbname=\"orders.customer\" criteria.dialog=yes)",
                "select id, customer, total from orders union select id, customer, total from orders");
  std::vector<std::u16string> boxes;
  platform::SetMessageSink([&](const platform::MessageBoxRequest& box) {
    boxes.emplace_back(box.text);
    return platform::IDOK;
  });
  EXPECT_LE(rpRetrieve(window, nullptr, 0), 0);
  EXPECT_EQ(Ids(window), u"");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], u"Cannot apply criteria to a select statement with a union or nested select or nested report.");
}

// A person's paths through the modal loop of a retrieve: criteria typed into the grid, Enter or OK, and the
// retrieve runs the statement with them.
TEST_F(CriteriaDialog, EnterOrOkInTheModalLoopRetrievesWithTheTypedCriteria) {
  const RPHwnd window =
      NewObject("column=(type=char(20) name=customer dbname=\"orders.customer\" criteria.dialog=yes)");
  platform::SetPromptsEnabled(true);
  platform::ShowWindow(parent, platform::SW_SHOW);
  struct Path {
    const char* name;
    std::function<void(Hwnd dialog)> type;  // what the person does before the last key
    std::function<void(Hwnd dialog)> end;
    std::u16string ids;
  };
  const auto enter = [](Hwnd) { Key(platform::VK_RETURN); };
  const Path paths[] = {
      {"one criterion, Enter", [](Hwnd) { platform::InjectText(u"Ann"); }, enter, u"1,4"},
      {"two criteria, Enter",
       [](Hwnd) {
         platform::InjectText(u"Ann");
         Key(platform::VK_TAB);
         platform::InjectText(u"> 20");
       },
       enter, u"4"},
      {"an Or: row, OK clicked",
       [](Hwnd) {
         platform::InjectText(u"Bo");
         Key(platform::VK_DOWN);
         platform::InjectText(u"Zoë");
       },
       [](Hwnd dialog) { platform::SendDlgItemMessage(dialog, platform::IDOK, platform::BM_CLICK); }, u"2,3"},
      {"nothing typed, Enter", [](Hwnd) {}, enter, u"1,2,3,4"},
      {"typed and Enter at once",
       [](Hwnd) {
         platform::InjectText(u"Bo");
         Key(platform::VK_RETURN);
       },
       nullptr, u"3"},
  };
  for (const Path& path : paths) {
    InstanceOf(window).rememberedCriteria.reset();
    int steps = 0;
    std::string caption;
    const Hwnd stepper = StepWindow([&](Hwnd dialog) {
      ++steps;
      if (steps == 1) {
        caption = runtime::Utf16ToUtf8(platform::GetWindowText(dialog));
        path.type(dialog);
      } else if (steps == 2 && path.end) {
        path.end(dialog);
      }
      return steps < 3;  // a third step would mean the dialog is still open
    });
    rpRetrieve(window, nullptr, 0);
    platform::DestroyWindow(stepper);
    EXPECT_EQ(caption, "Specify Retrieval Criteria") << path.name;
    EXPECT_EQ(steps, path.end ? 2 : 1) << path.name;
    EXPECT_EQ(Ids(window), path.ids) << path.name;
    // Typed criteria are remembered; a grid left empty leaves nothing remembered.
    EXPECT_EQ(InstanceOf(window).rememberedCriteria.has_value(), path.ids != u"1,2,3,4") << path.name;
  }
}

// A required column: its heading is underlined, Enter without it shows the box that names the column and keeps
// the dialog on its cell; Tab past the last cell reaches OK and Shift+Tab before the first reaches Cancel.
TEST_F(CriteriaDialog, ARequiredColumnKeepsTheDialogOpenUntilItHasACriterion) {
  const RPHwnd window = NewObject("column=(type=char(20) name=customer dbname=\"orders.customer\" criteria.dialog=yes)",
                                  "select id, customer, total from orders order by id", "criteria.required=yes");
  platform::SetPromptsEnabled(true);
  int steps = 0;
  std::string underline, boxCaption, boxOwner, boxText, focusAfterTab, focusAfterBackTab;
  int currentColumn = 0;
  std::int32_t criteriaRows = 0;
  const auto focusedId = [] { return platform::GetDlgCtrlID(platform::GetFocus()); };
  const Hwnd stepper = StepWindow([&](Hwnd dialog) {
    ++steps;
    const Hwnd grid = platform::GetDlgItem(dialog, kCriteriaGridId);
    switch (steps) {
      case 1:
        underline = runtime::Utf16ToUtf8(rpDescribe(grid, u"column_2_t.font.underline").value_or(u""));
        Snapshot(dialog, "retrieve-criteria-required");
        Key(platform::VK_RETURN);  // nothing typed
        break;
      case 2:  // the message box, over the dialog
        boxCaption = runtime::Utf16ToUtf8(platform::GetWindowText(dialog));
        boxOwner = runtime::Utf16ToUtf8(platform::GetWindowText(platform::GetWindow(dialog, platform::GW_OWNER)));
        for (Hwnd child = platform::GetWindow(dialog, platform::GW_CHILD); child;
             child = platform::GetWindow(child, platform::GW_HWNDNEXT)) {
          if (platform::GetWindowText(child).size() > boxText.size()) {
            boxText = runtime::Utf16ToUtf8(platform::GetWindowText(child));
          }
        }
        Key(platform::VK_RETURN);
        break;
      case 3:
        currentColumn = rpWindowInstance(grid)->table->currentColumn;
        platform::InjectText(u"Ann");
        Key(platform::VK_TAB);  // on to the total
        break;
      case 4: {
        // The last cell is the total of the last "Or:" row.
        criteriaRows = rpWindowInstance(grid)->presentation->RowCount();
        rpSetCurrentRowCol(H(grid), criteriaRows, 3);
        Key(platform::VK_TAB);
        break;
      }
      case 5:
        focusAfterTab = std::to_string(focusedId());
        platform::SetFocus(grid);
        rpSetCurrentRowCol(H(grid), 1, 2);
        Key(platform::VK_TAB, platform::VK_SHIFT);  // before the first criteria cell
        break;
      case 6:
        focusAfterBackTab = std::to_string(focusedId());
        platform::SendDlgItemMessage(dialog, platform::IDOK, platform::BM_CLICK);
        break;
    }
    return steps < 7;
  });
  rpRetrieve(window, nullptr, 0);
  platform::DestroyWindow(stepper);
  EXPECT_EQ(steps, 6);
  EXPECT_GT(criteriaRows, 1);
  EXPECT_EQ(underline, "1");
  EXPECT_EQ(boxCaption, "Recordpane Error");
  EXPECT_EQ(boxOwner, "Specify Retrieval Criteria");
  EXPECT_EQ(boxText, "One or more values for 'customer' must be provided. Only equality (=) is allowed.");
  EXPECT_EQ(currentColumn, 2);
  EXPECT_EQ(focusAfterTab, "1");
  EXPECT_EQ(focusAfterBackTab, "2");
  EXPECT_EQ(Ids(window), u"1,4");
}

// With the keep-data flag the door answers the criteria as typed, starting from the host's, not a statement.
TEST_F(CriteriaDialog, TheKeepDataDoorAnswersTheTypedCriteria) {
  const RPHwnd window =
      NewObject("column=(type=char(20) name=customer dbname=\"orders.customer\" criteria.dialog=yes)");
  platform::SetPromptsEnabled(true);
  int steps = 0;
  const Hwnd stepper = StepWindow([&](Hwnd) {
    if (++steps == 1) {
      platform::InjectText(u"> 2");  // the id column shows too: its cell is the first
      Key(platform::VK_RETURN);
    }
    return steps < 2;
  });
  const std::u16string statement = u"select id, customer, total from orders";
  const std::u16string initial = u"\tBo\t";
  RPChar* answer = rpQryDialog(window, C(statement), 1, C(initial), 0);
  platform::DestroyWindow(stepper);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(answer)), u"> 2\tBo\t");
  rpStgFree(answer);
  EXPECT_EQ(steps, 1);
}

}  // namespace
}  // namespace rp::testing
