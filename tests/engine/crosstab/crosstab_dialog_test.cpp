#include "engine/dialogs/dialog_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/control/instance_lifecycle.h"
#include "engine/core/instance_lookup.h"
#include "engine/core/recordpane.h"
#include "engine/crosstab/crosstab_generation.h"
#include "engine/crosstab/crosstab_source.h"
#include "engine/data/host_database.h"
#include "engine/data/table_record.h"
#include "engine/data/table_retrieve.h"
#include "engine/gobs/crosstab_gob.h"
#include "engine/gobs/object_record.h"
#include "platform/controls/button_control.h"
#include "recordpane/control.h"
#include "runtime/db/postgres_server.h"

namespace rp::testing {
namespace {

constexpr int kColumnsList = 111, kRowsList = 112, kValuesList = 113, kSourceList = 114, kRebuild = 118;
// The lists' rows are 166 thousandths of an inch high: 16 pixels on the screen.
constexpr int kRowPixels = 166 * 96 / 1000;

// Sales by region and product: the crosstab shows the quantity of each product per region.
std::string SalesCrosstab(std::string_view values = "sum(qty for crosstab)") {
  return "release 11.5;\n"
         "recordpane(units=1 processing=4)\n"
         "header(height=20)\ndetail(height=20)\nsummary(height=0)\nfooter(height=0)\n"
         "table(column=(type=char(20) name=region dbname=\"sales.region\")\n"
         " column=(type=char(40) name=product dbname=\"sales.product\")\n"
         " column=(type=long name=qty dbname=\"sales.qty\")\n"
         " retrieve=\"select region, product, qty, price, rank from sales\")\n"
         "crosstab(band=foreground columns=\"region\" rows=\"product\" values=\"" +
         std::string(values) + "\")\n";
}

class CrosstabDialog : public DialogFixture {
 protected:
  // Opens the crosstab with the source columns its retrieve statement describes: region, product, qty, price, and
  // a column whose described name begins with a digit.
  void OpenSales(std::string_view values = "sum(qty for crosstab)") {
    OpenShown(SalesCrosstab(values), 400, 200, 0);
    auto source = std::make_unique<RPTableRecord>();
    source->columns.emplace_back().type = ColumnType::Row;
    const std::pair<const char16_t*, ColumnType> columns[] = {{u"region", ColumnType::Char},
                                                              {u"product", ColumnType::Char},
                                                              {u"qty", ColumnType::Long},
                                                              {u"price", ColumnType::Decimal},
                                                              {u"1st=rank", ColumnType::Number}};
    for (const auto& [name, type] : columns) {
      RPColumnDef& column = source->columns.emplace_back();
      column.name = name;
      column.type = type;
      column.number = static_cast<std::int32_t>(source->columns.size()) - 1;
    }
    rpCrosstabSourceData(*instance).dialogSource = std::move(source);
  }
  std::int32_t OpenDialog() { return rpCrosstabDLG(H(control)); }

  // The screen point in the middle of row `row` (from 1) of a list, where a drag picks the row up.
  static platform::Point RowPoint(platform::Hwnd dialog, int listId, int row) {
    return ClientPoint(platform::GetDlgItem(dialog, listId), 20, (row - 1) * kRowPixels + kRowPixels / 2);
  }
  // Just below the top edge of row `row`, where a drop lands in front of it.
  static platform::Point RowTop(platform::Hwnd dialog, int listId, int row) {
    return ClientPoint(platform::GetDlgItem(dialog, listId), 20, (row - 1) * kRowPixels + 2);
  }
  static std::vector<std::string> Items(platform::Hwnd dialog, int listId) {
    RPInstance* list = rpWindowInstance(platform::GetDlgItem(dialog, listId));
    std::vector<std::string> items;
    for (std::int32_t row = 1; list != nullptr && row <= list->presentation->RowCount(); ++row) {
      std::u16string text;
      rpItemString(*list->table, row, 1, 0, false, text);
      items.push_back(A(text));
    }
    return items;
  }
  static bool OkEnabled(platform::Hwnd dialog) {
    return platform::IsWindowEnabled(platform::GetDlgItem(dialog, platform::IDOK));
  }
  using Lists = std::vector<std::vector<std::string>>;
  static Lists Definition(platform::Hwnd dialog) {
    return {Items(dialog, kColumnsList), Items(dialog, kRowsList), Items(dialog, kValuesList)};
  }
  std::string Values() const {
    const auto& part = rpFindCrosstabRecord(*instance)->KindPart<RPCrosstabPart>();
    return part.values != nullptr ? A(part.values->source) : "";
  }
};

TEST_F(CrosstabDialog, ShowsTheSourceAndTheDefinitionAndDropsByTheListsRules) {
  OpenSales();
  std::vector<std::string> source;
  Lists opened, afterDrops, afterMoves;
  bool rebuildChecked = false, rebuildEnabled = true;
  Script({
      [&](platform::Hwnd dialog) {
        EXPECT_EQ(A(platform::GetWindowText(dialog)), "Crosstab Definition");
        source = Items(dialog, kSourceList);
        opened = Definition(dialog);
        const platform::Hwnd rebuild = platform::GetDlgItem(dialog, kRebuild);
        rebuildChecked = platform::SendMessage(rebuild, platform::BM_GETCHECK, 0, 0) == platform::BST_CHECKED;
        rebuildEnabled = platform::IsWindowEnabled(rebuild);
        Snapshot(dialog, "crosstab");
        // A number column on Values is summed, below the last row.
        Drag(RowPoint(dialog, kSourceList, 3), RowTop(dialog, kValuesList, 4));
      },
      // A decimal column above it; a text column is counted, at the top.
      [&](platform::Hwnd dialog) { Drag(RowPoint(dialog, kSourceList, 4), RowTop(dialog, kValuesList, 2)); },
      [&](platform::Hwnd dialog) { Drag(RowPoint(dialog, kSourceList, 2), RowTop(dialog, kValuesList, 1)); },
      // A source column dropped on Columns is copied there, below region.
      [&](platform::Hwnd dialog) { Drag(RowPoint(dialog, kSourceList, 5), RowTop(dialog, kColumnsList, 2)); },
      [&](platform::Hwnd dialog) {
        afterDrops = Definition(dialog);
        Snapshot(dialog, "crosstab-dropped");
        // The counted product moves to Rows as the bare field, in front of product.
        Drag(RowPoint(dialog, kValuesList, 1), RowTop(dialog, kRowsList, 1));
      },
      // Within Columns, #1st moves in front of region.
      [&](platform::Hwnd dialog) { Drag(RowPoint(dialog, kColumnsList, 2), RowTop(dialog, kColumnsList, 1)); },
      // Rows to Columns moves; Values onto Source Data removes.
      [&](platform::Hwnd dialog) { Drag(RowPoint(dialog, kRowsList, 2), RowTop(dialog, kColumnsList, 5)); },
      [&](platform::Hwnd dialog) { Drag(RowPoint(dialog, kValuesList, 2), RowPoint(dialog, kSourceList, 1)); },
      [&](platform::Hwnd dialog) {
        afterMoves = Definition(dialog);
        ClickItem(dialog, platform::IDCANCEL);
      },
  });
  EXPECT_EQ(OpenDialog(), 0);
  EXPECT_TRUE(ScriptDone());
  EXPECT_EQ(source, (std::vector<std::string>{"region", "product", "qty", "price", "#1st"}));
  EXPECT_EQ(opened, (Lists{{"region"}, {"product"}, {"sum(qty for crosstab)"}}));
  EXPECT_TRUE(rebuildChecked);
  EXPECT_FALSE(rebuildEnabled);
  EXPECT_EQ(afterDrops, (Lists{{"region", "#1st"},
                               {"product"},
                               {"count(product for crosstab)", "sum(qty for crosstab)", "sum(price for crosstab)",
                                "sum(qty for crosstab)"}}));
  EXPECT_EQ(afterMoves,
            (Lists{{"#1st", "region", "product"}, {"product"}, {"sum(qty for crosstab)", "sum(qty for crosstab)"}}));
  // Cancel leaves the definition as it was.
  EXPECT_EQ(Values(), "sum(qty for crosstab)");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(CrosstabDialog, OkWaitsForAnItemInEveryListAndEnterActsAsOk) {
  OpenSales();
  bool enabledAtFirst = false, enabledWithoutRows = true, enabledAgain = false;
  int beepsAtOk = 0;
  Script({
      [&](platform::Hwnd dialog) {
        enabledAtFirst = OkEnabled(dialog);
        // The only row leaves Rows: OK is disabled, and pressing it anyway beeps.
        Drag(RowPoint(dialog, kRowsList, 1), ClientPoint(dialog, 2, 2));
      },
      [&](platform::Hwnd dialog) {
        enabledWithoutRows = OkEnabled(dialog);
        platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
        beepsAtOk = beeps;
        Drag(RowPoint(dialog, kSourceList, 2), RowTop(dialog, kRowsList, 1));
      },
      [&](platform::Hwnd dialog) {
        enabledAgain = OkEnabled(dialog);
        // Enter in a list: the list's event 2308 reaches the dialog as a command.
        platform::SendMessage(dialog, platform::WM_COMMAND, (2308u << 16) | kValuesList, 0);
      },
  });
  // The dialog ended through OK; the apply step answers.
  const std::int32_t answer = OpenDialog();
  EXPECT_TRUE(ScriptDone());
  EXPECT_TRUE(enabledAtFirst);
  EXPECT_FALSE(enabledWithoutRows);
  EXPECT_EQ(beepsAtOk, 1);
  EXPECT_TRUE(enabledAgain);
  EXPECT_NE(answer, 0);
}

TEST_F(CrosstabDialog, RunsOnlyForACrosstabWhoseDefinitionStillCompilesOverItsSource) {
  // Another presentation style, and suppressed prompts, open nothing.
  OpenShown(kOrders, 400, 200, 0);
  bool opened = false;
  Script({[&](platform::Hwnd) { opened = true; }});
  EXPECT_EQ(OpenDialog(), 0);
  OpenSales();
  instance->state2.Set(State2::NoMessageBoxes);
  EXPECT_EQ(OpenDialog(), 0);
  EXPECT_FALSE(opened);
  instance->state2.Clear(State2::NoMessageBoxes);
  // A value over a column the source does not have.
  OpenSales("sum(amount for crosstab)");
  EXPECT_EQ(OpenDialog(), 0);
  EXPECT_FALSE(opened);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back(), "Cannot recreate the base environment.\r\nPlease synchronize source names with expressions.");
  EXPECT_EQ(rpCrosstabDLG(0), 0);
}

// The whole way through a dynamic crosstab over a database: retrieved, given a second value in the dialog, and
// remade with a column for it in every region. Disabled while retrieving a generated dynamic crosstab shown in a
// window makes the rebuild reload its source rows without end.
TEST_F(CrosstabDialog, AValueDroppedOnValuesGivesTheRetrievedCrosstabItsColumns) {
  const std::string database = ::testing::TempDir() + "/rp-crosstab-dialog-" + std::to_string(getpid()) + ".db";
  std::remove(database.c_str());
  std::unique_ptr<RPTransaction> transaction = rpOpenHostTransaction(Utf16(database));
  ASSERT_TRUE(transaction->Db().Connected());
  ASSERT_TRUE(
      transaction->Db().ExecSql(u"create table sales (region varchar(20), product varchar(40), qty integer, "
                                u"price decimal(8,2))"));
  ASSERT_TRUE(
      transaction->Db().ExecSql(u"insert into sales values ('East', 'Pen', 3, 1.50), ('West', 'Pen', 4, "
                                u"2.25), ('East', 'Ink', 5, 0.75), ('West', 'Ink', 6, 1.00)"));
  ASSERT_TRUE(rpDbCommitChanges(*transaction));
  // The dynamic crosstab is generated from a definition over the sales.
  Compiled definition = Compile(
      "release 11.5;\nrecordpane(units=1 processing=4)\nheader(height=20)\ndetail(height=20)\n"
      "table(column=(type=char(20) name=region dbname=\"sales.region\") column=(type=char(40) name=product "
      "dbname=\"sales.product\") column=(type=long name=qty dbname=\"sales.qty\") column=(type=decimal(2) "
      "name=price dbname=\"sales.price\") retrieve=\"select region, product, qty, price from sales\")\n"
      "crosstab(band=foreground columns=\"region\" rows=\"product\" values=\"sum(qty for crosstab)\" "
      "sourcenames=\"region, product, qty, price\")\n");
  ASSERT_TRUE(definition.instance) << definition.error;
  RPInstance* generated = nullptr;
  const platform::Hwnd hidden = CrossTabDefDynamic(*definition.instance, &generated);
  ASSERT_NE(generated, nullptr);
  const std::optional<std::u16string> syntax = RPRecordpane::GetDescribe(generated, u"recordpane.syntax");
  ASSERT_TRUE(syntax);
  platform::DestroyWindow(hidden);
  rpDestroyInstance(*generated);

  // A window narrower than the crosstab, scrolled to its right.
  OpenShown(A(*syntax), 120, 200, 0);
  rpSetTableTransaction(*instance, transaction.get());
  ASSERT_GT(rpRetrieveCode(rpTableRetrieve(*instance, false, nullptr)), 0);
  const int columnsBefore = instance->table->ColumnCount();
  const auto describe = [&](std::u16string_view request) { return A(rpDescribe(control, request).value_or(u"!")); };
  ASSERT_EQ(rpModify(control, u"recordpane.horizontalscrollposition=100").value_or(u""), u"");
  ASSERT_NE(describe(u"recordpane.horizontalscrollposition"), "0");
  Lists opened;
  Script({
      [&](platform::Hwnd dialog) {
        opened = Definition(dialog);
        Drag(RowPoint(dialog, kSourceList, 4), RowTop(dialog, kValuesList, 2));
      },
      [&](platform::Hwnd dialog) { ClickItem(dialog, platform::IDOK); },
  });
  EXPECT_EQ(OpenDialog(), 0);
  EXPECT_TRUE(ScriptDone());
  EXPECT_EQ(opened, (Lists{{"region"}, {"product"}, {"sum(qty for crosstab)"}}));
  EXPECT_EQ(Values(), "sum(qty for crosstab), sum(price for crosstab)");
  // Each of the two regions has a column more, and the view starts again at the crosstab's left edge.
  EXPECT_EQ(instance->table->ColumnCount(), columnsBefore + 2);
  EXPECT_EQ(describe(u"recordpane.horizontalscrollposition"), "0");
  EXPECT_NE(describe(u"recordpane.horizontalscrollmaximum"), "0");
  rpSetTableTransaction(*instance, nullptr);
  transaction.reset();
  std::remove(database.c_str());
}

// A crosstab over a stored procedure on a server lists the columns the call returns, as its retrieve calls it; a
// result set the retrieve cannot read gives no source and no dialog.
TEST_F(CrosstabDialog, ListsTheColumnsAStoredProcedureReturns) {
  std::string why;
  const runtime::testing::PostgresServer* server = runtime::testing::SharedPostgres(why);
  if (server == nullptr) GTEST_SKIP() << "PostgreSQL cannot be started: " << why;
  std::unique_ptr<RPTransaction> transaction = rpOpenHostTransaction(Utf16("odbc:" + server->connectionString));
  runtime::DbTransaction& db = transaction->Db();
  ASSERT_TRUE(db.Connected());
  ASSERT_TRUE(db.ExecSql(u"drop table if exists dialog_sales cascade"));
  ASSERT_TRUE(db.ExecSql(u"create table dialog_sales (region varchar(20), product varchar(40), qty integer)"));
  ASSERT_TRUE(
      db.ExecSql(u"create function dialog_sales_from(low integer) returns setof dialog_sales as "
                 u"'select * from dialog_sales where qty >= low' language sql"));
  ASSERT_TRUE(rpDbCommitChanges(*transaction));
  const auto crosstab = [](std::string_view call) {
    return "release 11.5;\nrecordpane(units=1 processing=4)\nheader(height=20)\ndetail(height=20)\n"
           "table(column=(type=char(20) name=region dbname=\"region\") column=(type=long name=qty "
           "dbname=\"qty\") procedure=\"" +
           std::string(call) +
           "\" arguments=((\"low\", number)))\n"
           "crosstab(band=foreground columns=\"product\" rows=\"region\" values=\"sum(qty for crosstab)\")\n";
  };
  for (const char* call : {"1 execute dialog_sales_from(:low)", "EXEC dialog_sales_from(:low)"}) {
    OpenShown(crosstab(call), 400, 200, 0);
    rpSetTableTransaction(*instance, transaction.get());
    std::vector<std::string> source;
    Script({[&](platform::Hwnd dialog) {
      source = Items(dialog, kSourceList);
      ClickItem(dialog, platform::IDCANCEL);
    }});
    EXPECT_EQ(OpenDialog(), 0);
    EXPECT_TRUE(ScriptDone()) << call;
    EXPECT_EQ(source, (std::vector<std::string>{"region", "product", "qty"})) << call;
    rpSetTableTransaction(*instance, nullptr);
  }
  OpenShown(crosstab("2 execute dialog_sales_from(:low)"), 400, 200, 0);
  rpSetTableTransaction(*instance, transaction.get());
  bool opened = false;
  Script({[&](platform::Hwnd) { opened = true; }});
  EXPECT_EQ(OpenDialog(), 0);
  EXPECT_FALSE(opened);
  rpSetTableTransaction(*instance, nullptr);
  ASSERT_TRUE(db.ExecSql(u"drop table dialog_sales cascade"));
  ASSERT_TRUE(rpDbCommitChanges(*transaction));
}

}  // namespace
}  // namespace rp::testing
