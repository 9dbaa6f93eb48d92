// The criteria grid as a property page in a sheet: it is built at its first showing, OK applies the criteria of a
// changed page, calls the host's callback, and the host takes the criteria with rpInvokeCriteriaUpdate.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "dialog_fixture.h"
#include "engine/api/engine_fixture.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/data/query_criteria.h"
#include "engine/data/query_mode.h"
#include "engine/data/table_record.h"
#include "engine/dialogs/criteria_dialog.h"
#include "platform/controls/controls.h"
#include "platform/controls/property_sheet.h"
#include "platform/controls/static_control.h"
#include "platform/draw/device_context.h"
#include "platform/window/clock.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"
#include "platform/window/paint.h"
#include "recordpane/control.h"
#include "recordpane/criteria.h"
#include "recordpane/database.h"
#include "recordpane/recordpane.h"
#include "runtime/files/temp_file.h"

namespace rp::testing {
namespace {

using platform::Hwnd;

// Runs the criteria grid as a page of a modal property sheet and then collects the criteria as a
// host would. A record ties the parts together: it names the control, the statement and the place
// for the answer, reaches the page procedure as the page's parameter, and is passed to
// rpInvokeCriteriaUpdate after the sheet has closed. One test sets the criterion in the grid's
// data and posts the sheet's messages itself, the other clicks, types and presses Enter. The
// statement text and the answer pointer must outlive the record's use, because it holds only their
// addresses.
int g_applied = 0;
// Only counts its calls, so the test can tell that OK applied the page once and not twice.
void Applied(RPCriteriaPageRecord*) {
  ++g_applied;
}

// Uses no fixture, so it resets the window system, sets the clock and registers the control
// classes itself, and undoes this at its end.
TEST(CriteriaPage, ThePageRunsInASheetAndTheHostTakesItsCriteria) {
  platform::ResetWindowSystem();
  platform::SetClock(std::make_shared<platform::ManualClock>());
  platform::RegisterControlClasses();
  std::optional<runtime::TempDirectory> directory = runtime::TempDirectory::Create("critpage");
  ASSERT_TRUE(directory);
  const std::string script = directory->Path() + "/orders.sql";
  // The stream closes at the end of the statement, so the script is on disk before the transaction
  // is opened on its path.
  std::ofstream(script) << "create table orders (id integer primary key, customer varchar(20));\n"
                           "insert into orders values (1, 'Ann'), (2, 'Bo');\n";
  const std::u16string target(script.begin(), script.end());
  RPDbTransaction transaction = rpOpenTransaction(reinterpret_cast<const RPChar*>(target.c_str()), nullptr, 0);
  ASSERT_NE(transaction, nullptr);
  const std::u16string definition =
      u"release 11.5;\ndetail(height=80)\ntable(column=(type=long name=id dbname=\"orders.id\") "
      u"column=(type=char(20) name=customer dbname=\"orders.customer\" criteria.dialog=yes) "
      u"retrieve=\"select id, customer from orders\")\n"
      u"column(band=detail id=1 x=\"0\" y=\"4\" height=\"64\" width=\"100\" name=id)\n"
      u"column(band=detail id=2 x=\"100\" y=\"4\" height=\"64\" width=\"200\" name=customer)\n";
  ::RPObject object = ::rpCompile(reinterpret_cast<const RPChar*>(definition.c_str()), nullptr, 0, nullptr);
  ASSERT_NE(object, nullptr);
  const Hwnd host =
      platform::CreateWindowEx(0, u"static", u"", platform::WS_POPUP | platform::WS_VISIBLE, 0, 0, 500, 300, Hwnd());
  const RPHwnd control = rpCreateWindow(nullptr, nullptr, 0x40000000u, 0, 0, 300, 100,
                                        static_cast<RPHwnd>(host.ToParam()), 7, nullptr, object);
  ASSERT_EQ(rpSetTrans(control, transaction), 0);

  const std::u16string statement = u"select id, customer from orders";
  RPChar* taken = nullptr;
  // Value-initialised, so the flags and the block start out empty and the engine's changes to them
  // can be checked later.
  RPCriteriaPageRecord record{};
  record.control = control;
  record.apply = &Applied;
  record.statement = reinterpret_cast<const RPChar*>(statement.c_str());
  // Points at the caller's own pointer, which rpInvokeCriteriaUpdate fills; until then taken stays
  // null.
  record.criteria = &taken;

  platform::PropertySheetPage page;
  page.dialogTemplate = rpCriteriaDialogTemplate();
  page.dialogTemplate.items.resize(4);  // the labels and the frame: the sheet has the buttons
  page.title = u"Criteria";
  page.param = reinterpret_cast<platform::LParam>(&record);
  // The host's page procedure is the engine's; the test types a criterion and presses OK once the page is shown.
  page.proc = [&](Hwnd window, unsigned message, platform::WParam wParam, platform::LParam lParam) {
    // The engine's procedure runs first, because its handling of WM_INITDIALOG is what builds the
    // grid and sets record.block, which the lines below read.
    const platform::LResult answer = RP_PSXcritDlgProc(static_cast<RPHwnd>(window.ToParam()), message, wParam, lParam);
    if (message == platform::WM_INITDIALOG) {
      auto* block = static_cast<RPCriteriaDlgBlock*>(record.block);
      RPInstance* grid = block != nullptr ? ResolveInstance(block->gridInstance) : nullptr;
      EXPECT_NE(grid, nullptr);
      if (grid != nullptr) {
        // The criterion is set for the query and also as the cell's text. The two calls take their
        // positions in opposite order: column 2, row 0 here, and row 0, column 2 in SetText.
        EXPECT_EQ(rpQuerySetCriterion(*grid, u"Ann", 2, 0), 0);
        grid->table->queryCriteria->SetText(0, 2, u"Ann");
      }
      const Hwnd sheet = platform::GetParent(window);
      // Posted and not sent, since the sheet is still creating its page; the sheet's loop takes
      // the messages up afterwards. The change has to come before the button, as OK applies only a
      // page that is marked as changed.
      platform::PostMessage(sheet, platform::PSM_CHANGED, static_cast<platform::WParam>(window.ToParam()), 0);
      platform::PostMessage(sheet, platform::PSM_PRESSBUTTON, platform::PSBTN_OK, 0);
    }
    return answer;
  };
  platform::PropertySheetHeader header;
  header.owner = host;
  header.caption = u"Orders";
  header.pages.push_back(page);
  platform::SetPromptsEnabled(true);
  // Paints the sheet as it stands before OK.
  EXPECT_EQ(platform::PropertySheet(header), 1);
  platform::SetPromptsEnabled(false);
  EXPECT_EQ(g_applied, 1);
  EXPECT_EQ(record.flags & RP_CRITERIA_PAGE_BUILT, 0);  // the page went with the sheet
  EXPECT_EQ(record.block, nullptr);

  // The grid and its block are gone by now, so the criteria handed out here must have been saved
  // when the page was applied.
  EXPECT_EQ(rpInvokeCriteriaUpdate(&record), 0);
  ASSERT_NE(taken, nullptr);
  // One tab-separated field for each column: the id has none, hence the leading tab before Ann.
  // The text belongs to the caller, who frees it below.
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(taken)), u"\tAnn");
  EXPECT_NE(record.flags & RP_CRITERIA_PAGE_TAKEN, 0);
  rpStgFree(taken);

  // A record whose control is gone is not served.
  rpFree(object);
  RPCriteriaPageRecord gone{};
  gone.control = control;
  EXPECT_EQ(rpInvokeCriteriaUpdate(&gone), -5);
  rpCloseTransaction(transaction);
  platform::ResetWindowSystem();
  platform::SetClock(nullptr);
}

// A person's path through the page: a criterion typed into the grid and Enter, which presses the sheet's OK.
class CriteriaPageShown : public DialogFixture {};

// The page procedure here is the engine's alone, so the change mark and the press of OK must come
// from the grid itself when a person types and hits Enter. The record has no apply callback, which
// must not hinder OK.
TEST_F(CriteriaPageShown, EnterInTheGridPressesTheSheetsOk) {
  platform::SetClock(std::make_shared<platform::ManualClock>());
  std::optional<runtime::TempDirectory> directory = runtime::TempDirectory::Create("critpage");
  ASSERT_TRUE(directory);
  const std::string script = directory->Path() + "/orders.sql";
  std::ofstream(script) << "create table orders (id integer primary key, customer varchar(20));\n"
                           "insert into orders values (1, 'Ann'), (2, 'Bo');\n";
  const std::u16string target(script.begin(), script.end());
  RPDbTransaction transaction = rpOpenTransaction(reinterpret_cast<const RPChar*>(target.c_str()), nullptr, 0);
  ASSERT_NE(transaction, nullptr);
  const std::u16string definition =
      u"release 11.5;\ndetail(height=80)\ntable(column=(type=long name=id dbname=\"orders.id\") "
      u"column=(type=char(20) name=customer dbname=\"orders.customer\" criteria.dialog=yes) "
      u"retrieve=\"select id, customer from orders\")\n"
      u"column(band=detail id=1 x=\"0\" y=\"4\" height=\"64\" width=\"100\" name=id)\n"
      u"column(band=detail id=2 x=\"100\" y=\"4\" height=\"64\" width=\"200\" name=customer)\n";
  ::RPObject object = ::rpCompile(reinterpret_cast<const RPChar*>(definition.c_str()), nullptr, 0, nullptr);
  ASSERT_NE(object, nullptr);
  handles.push_back(reinterpret_cast<InstanceHandle>(object));
  const RPHwnd control = rpCreateWindow(nullptr, nullptr, 0x40000000u, 0, 0, 300, 100, H(parent), 7, nullptr, object);
  ASSERT_EQ(rpSetTrans(control, transaction), 0);

  const std::u16string statement = u"select id, customer from orders";
  RPChar* taken = nullptr;
  RPCriteriaPageRecord record{};
  record.control = control;
  record.statement = reinterpret_cast<const RPChar*>(statement.c_str());
  record.criteria = &taken;
  platform::PropertySheetPage page;
  page.dialogTemplate = rpCriteriaDialogTemplate();
  page.dialogTemplate.items.resize(4);  // the labels and the frame: the sheet has the buttons
  page.title = u"Criteria";
  page.param = reinterpret_cast<platform::LParam>(&record);
  page.proc = [](Hwnd window, unsigned message, platform::WParam wParam, platform::LParam lParam) {
    return RP_PSXcritDlgProc(static_cast<RPHwnd>(window.ToParam()), message, wParam, lParam);
  };
  platform::PropertySheetHeader header;
  header.owner = parent;
  header.caption = u"Orders";
  header.pages.push_back(page);
  bool stillOpen = false;
  Script({
      [&](Hwnd sheet) {
        Snapshot(sheet, "criteria-page");
        // The tab has the focus: a click into the criteria row's cell takes it to the grid.
        const Hwnd pageWindow = platform::GetWindow(sheet, platform::GW_CHILD);
        Hwnd grid;
        for (Hwnd child = pageWindow; child && !grid; child = platform::GetWindow(child, platform::GW_HWNDNEXT)) {
          grid = platform::GetDlgItem(child, kCriteriaGridId);
        }
        ASSERT_TRUE(grid);
        // The point is in the grid's client coordinates and falls in the first criteria row. The
        // id column is hidden, so the customer cell is the one hit.
        Click(ClientPoint(grid, 60, 28));
      },
      [](Hwnd) {
        // A step of its own after the click, so the loop can move the focus into the cell before
        // the text arrives.
        platform::InjectText(u"Bo");
        Press(platform::VK_RETURN);
      },
      StillOpen(stillOpen),
  });
  EXPECT_EQ(platform::PropertySheet(header), 1);
  EXPECT_FALSE(stillOpen);
  EXPECT_EQ(rpInvokeCriteriaUpdate(&record), 0);
  ASSERT_NE(taken, nullptr);
  // The leading tab is the empty field of the id column, as in the test above, although this
  // criterion came through the keyboard.
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(taken)), u"\tBo");
  rpStgFree(taken);
  rpCloseTransaction(transaction);
  platform::SetClock(nullptr);
}

}  // namespace
}  // namespace rp::testing
