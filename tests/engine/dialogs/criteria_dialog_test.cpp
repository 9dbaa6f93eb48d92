// The retrieval criteria dialog: its grid's modify text (names from the definition escaped), and the dialog driven
// through a retrieve with typed criteria, remembered for the next time.

#include "engine/dialogs/criteria_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/api/engine_fixture.h"
#include "engine/core/compile.h"
#include "engine/core/instance.h"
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
    rpCloseTransaction(transaction_);
    EngineFixture::TearDown();
    platform::SetClock(nullptr);
  }
  RPHwnd NewObject(const std::string& customerColumn, const std::string& statement =
                                                          "select id, customer, total "
                                                          "from orders order by id") {
    const std::string text =
        "release 11.5;\ndetail(height=80)\ntable(column=(type=long name=id dbname=\"orders.id\") " + customerColumn +
        " column=(type=number name=total dbname=\"orders.total\" criteria.dialog=yes) retrieve=\"" + statement +
        "\")\n"
        "column(band=detail id=1 x=\"0\" y=\"4\" height=\"64\" width=\"100\" name=id)\n"
        "column(band=detail id=2 x=\"100\" y=\"4\" height=\"64\" width=\"200\" name=customer)\n"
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

}  // namespace
}  // namespace rp::testing
