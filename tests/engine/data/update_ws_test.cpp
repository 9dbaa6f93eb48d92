// The update of a table through its web-service methods, against a fake engine: what each row sends, what the
// outputs store, and what a failure keeps.

#include "engine/data/update_ws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/recordpane.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/table.h"
#include "engine/data/table_update.h"
#include "engine/data/ws_connection.h"
#include "fake_ws_engine.h"

namespace rp {
namespace {

using runtime::ws::WSVariant;
using runtime::ws::WSVariantKind;
using testing::reports;

std::string Service(const std::string& operation, const std::string& method, const std::string& parameters) {
  return operation + ".method.type=WS " + operation +
         ".webservice=(wsdl=\"http://127.0.0.1/shop?wsdl\" assembly=\"shop.wsdl\" namespace=\"Shop\" "
         "classname=\"ShopService\" method=\"" +
         method + "\" methoddefinition=\"<method name='" + method + "'>\" inputparms=\"" + parameters + "\") ";
}

const std::string kColumns =
    "column=(type=long name=id dbname=\"id\" key=yes) column=(type=char(20) name=name dbname=\"name\" update=yes) "
    "column=(type=long name=qty dbname=\"qty\" update=yes) column=(type=datetime name=seen dbname=\"seen\")";

const std::string kMethods =
    Service("insert", "AddItem", "System.Int32:id,System.String:name,System.UInt32:qty") +
    "insert.method.arguments=((\"id\", COLUMN=(\"id\", NEW, INOUT)), (\"name\", COLUMN=(\"name\", NEW, IN)), "
    "(\"qty\", COLUMN=(\"qty\", NEW, IN))) " +
    Service("update", "SetItem", "System.Int64:id,System.String:name,System.Byte:qty,System.DateTime:seen") +
    "update.method.arguments=((\"id\", COLUMN=(\"id\", ORIG, IN)), (\"name\", COLUMN=(\"name\", NEW, IN)), "
    "(\"qty\", EXPRESSION=(\"qty * 2\")), (\"seen\", COLUMN=(\"seen\", NEW, IN))) " +
    Service("delete", "DropItem", "System.Int64:id") + "delete.method.arguments=((\"id\", COLUMN=(\"id\", ORIG, IN)))";

// Events of the update that the host saw.
std::vector<std::string> updateEnds;
std::string reportedRow;
void UpdateHost(std::uint64_t window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam, void* a,
                std::uintptr_t b) {
  testing::HostCallback(window, message, wParam, lParam, a, b);
  if (message == platform::WM_COMMAND && platform::HiWord(wParam) == kEventWebServiceError) {
    const RPRecordpane& presentation = *testing::watched->presentation;
    reportedRow = std::to_string(presentation.UpdateSQLGetQ()) + " " + std::to_string(presentation.UpdateSQLGetRow());
  }
  if (message == platform::WM_COMMAND && platform::HiWord(wParam) == 1025) {
    const auto& args = testing::watched->events.args;
    updateEnds.push_back(std::to_string(args[0]) + " " + std::to_string(args[1]) + " " + std::to_string(args[2]));
  }
}

class WSUpdate : public testing::WSTableTest {
 protected:
  // Three retrieved rows (1 a 10, 2 b 20, 3 c 30); then the second is changed, the third deleted, a new row
  // filled in and one more new row left as it was made.
  void Prepare() {
    Make(kColumns,
         "methoddefinition=\"<method name='Find'><return name='r' ArrayDim='1'>\" "
         "structurename=\"Item(System.Int32 id,System.String name,System.Int32 qty,System.DateTime seen\"",
         " " + kMethods);
    instance_->events.callback = &UpdateHost;
    updateEnds.clear();
    state_.typeNames[-1] = u"Shop.Item";
    const auto item = [](int id, const char16_t* name) {
      return runtime::ws::WSStructure{WSVariant::OfInteger(WSVariantKind::Int32, id),
                                      WSVariant::OfText(WSVariantKind::Text, name),
                                      WSVariant::OfInteger(WSVariantKind::Int32, id * 10)};
    };
    state_.structures[-1] = {item(1, u"a"), item(2, u"b"), item(3, u"c")};
    ASSERT_EQ(Retrieve(), 3);
    RPDataBuffer& rows = *instance_->table->primary;
    runtime::DateTime seen;
    runtime::shDateTimeBuild(seen, 2026, 12, 30, 20, 15, 1, 250000);
    ASSERT_EQ(rows.ModifyItem(1, 2, TextRef(u"B")), ItemAccess::Done);
    ASSERT_EQ(rows.ModifyItem(1, 3, std::int32_t{21}), ItemAccess::Done);
    ASSERT_EQ(rows.ModifyItem(1, 4, seen), ItemAccess::Done);
    ASSERT_EQ(instance_->presentation->DeleteRow(3, 0), 1);
    ASSERT_EQ(instance_->presentation->InsertRow(0, 0, 0), 3);
    ASSERT_EQ(rows.ModifyItem(2, 2, TextRef(u"d")), ItemAccess::Done);
    ASSERT_EQ(rows.ModifyItem(2, 3, std::int32_t{40}), ItemAccess::Done);
    ASSERT_EQ(instance_->presentation->InsertRow(0, 0, 0), 4);
    state_.calls.clear();
    state_.results[0] = WSVariant::OfInteger(WSVariantKind::Int32, 4);  // the id the service gives the new row
  }

  // The parameters and calls sent, without the connecting and the options.
  std::vector<std::string> Sent() const {
    std::vector<std::string> sent;
    for (const std::string& call : state_.calls) {
      if ((call.starts_with("Set") && call.find("Parameter") != std::string::npos) || call == "Invoke") {
        sent.push_back(call);
      }
    }
    return sent;
  }

  std::uint16_t Status(int row) const { return instance_->table->primary->Row(row)->header.status.Bits(); }
};

constexpr std::uint16_t kNew = 0x8000, kModified = 0x4000;

TEST_F(WSUpdate, EachChangedRowGoesToItsMethod) {
  Prepare();
  ASSERT_EQ(rpUpdateCode(rpTableUpdate(*instance_, false, true)), 0);
  EXPECT_EQ(Sent(), (std::vector<std::string>{
                        "SetInt64Parameter 0 3", "Invoke",  // the deleted row, by its key
                        // The changed row: a long into Int64, an expression into Byte through its own setter, the
                        // date-time in ISO 8601 with its fraction.
                        "SetInt64Parameter 0 2", "SetStringParameter 1 B", "SetByteParameter 2 42",
                        "SetDateTimeParameter 3 2026-12-30T20:15:01.250000", "Invoke",
                        // The new row; its null id leaves the parameter unset. The row left as made is not sent.
                        "SetStringParameter 1 d", "SetUInt32Parameter 2 40", "Invoke"}));
  EXPECT_EQ(updateEnds, (std::vector<std::string>{"1 1 1"}));
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1|a|10|null", "2|B|21|2026-12-30 20:15:01:250000", "4|d|40|null",
                                              "null|null|null|null"}));
  EXPECT_EQ(instance_->table->deleted->RowCount(), 0);
  EXPECT_EQ(Status(1), 0);
  EXPECT_EQ(Status(2), 0);
  EXPECT_EQ(Status(3), kNew);  // never changed: still new
  // Nothing is left to send.
  state_.calls.clear();
  ASSERT_EQ(rpUpdateCode(rpTableUpdate(*instance_, false, true)), 0);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(WSUpdate, AFailureKeepsTheRowsWrittenBeforeItSavedAndTheRestAsTheyWere) {
  Prepare();
  state_.failInvokeNumber = state_.invokes + 2;  // the changed row's call
  state_.errorText = "The service answered with HTTP status 500 Internal Server Error";
  EXPECT_EQ(rpUpdateCode(rpTableUpdate(*instance_, false, true)), -17);
  EXPECT_EQ(reportedRow, "0 2");  // the buffer and the row as the host reads them during the event
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0],
            "Update|2|Primary|http://127.0.0.1/shop?wsdl|SetItem|The service answered with HTTP status 500 Internal "
            "Server Error");
  EXPECT_TRUE(updateEnds.empty());
  EXPECT_EQ(instance_->table->deleted->RowCount(), 0);  // deleted at the service: saved
  EXPECT_EQ(Status(1), kModified);
  EXPECT_EQ(Status(2), kNew | kModified);
  EXPECT_EQ(Rows()[1], "2|B|21|2026-12-30 20:15:01:250000");
  EXPECT_EQ(Rows()[2], "null|d|40|null");  // no output stored: the row was not sent
  // The retry sends what is left, once.
  state_.calls.clear();
  ASSERT_EQ(rpUpdateCode(rpTableUpdate(*instance_, false, true)), 0);
  const std::vector<std::string> sent = Sent();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "Invoke"), 2);
  EXPECT_EQ(sent.front(), "SetInt64Parameter 0 2");
}

TEST_F(WSUpdate, ARowWhoseKeyChangedIsUpdatedOnceByItsOriginalKey) {
  Prepare();
  ASSERT_EQ(instance_->table->primary->ModifyItem(0, 1, std::int32_t{9}), ItemAccess::Done);
  ASSERT_EQ(Status(0), kModified | 0x1000);  // the key changed
  ASSERT_EQ(rpUpdateCode(rpTableUpdate(*instance_, false, true)), 0);
  const std::vector<std::string> sent = Sent();
  EXPECT_EQ(std::vector<std::string>(sent.begin() + 2, sent.begin() + 7),
            (std::vector<std::string>{"SetInt64Parameter 0 1", "SetStringParameter 1 a", "SetByteParameter 2 20",
                                      "Invoke", "SetInt64Parameter 0 2"}));
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "Invoke"), 4);
  EXPECT_EQ(updateEnds, (std::vector<std::string>{"1 2 1"}));
  EXPECT_EQ(Status(0), 0);
}

TEST_F(WSUpdate, AFailedCallStoresNoOutputs) {
  Prepare();
  state_.failInvokeNumber = state_.invokes + 3;  // the new row's insert, whose id comes back from the service
  state_.errorText = "SOAP fault soap:Client: the name is taken";
  EXPECT_EQ(rpUpdateCode(rpTableUpdate(*instance_, false, true)), -17);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0],
            "Insert|3|Primary|http://127.0.0.1/shop?wsdl|AddItem|SOAP fault soap:Client: the name is taken");
  EXPECT_EQ(Rows()[2], "null|d|40|null");
  EXPECT_EQ(Status(2), kNew | kModified);
  EXPECT_EQ(Status(1), 0);  // written before the failure
}

TEST_F(WSUpdate, EachMethodCallsWithTheHostsOptionsAndAnOptionRefusedIsTheSourcesFailure) {
  Prepare();
  RPWSConnectionInfo info;
  info.text1 = u"http://127.0.0.1:8080/shop";
  ASSERT_EQ(instance_->table->table->SetWSConnectionInfo(info), 0);
  ASSERT_EQ(rpUpdateCode(rpTableUpdate(*instance_, false, true)), 0);
  // The delete, update and insert connections.
  EXPECT_EQ(std::count(state_.calls.begin(), state_.calls.end(), "SetOptionA http://127.0.0.1:8080/shop"), 3);
  EXPECT_EQ(std::count(state_.calls.begin(), state_.calls.end(), "SetOptionA -"), 0);

  // The options are the source's: a refused one is reported with the source's description and method.
  ASSERT_EQ(instance_->table->primary->ModifyItem(0, 2, TextRef(u"A")), ItemAccess::Done);
  state_.failing = {"SetOptionA"};
  state_.errorText = "The option 1 is not valid: no http URL";
  EXPECT_EQ(rpUpdateCode(rpTableUpdate(*instance_, false, true)), -17);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "Connect|0|Primary|http://127.0.0.1/shop?wsdl|Find|The option 1 is not valid: no http URL");
  EXPECT_EQ(Status(0), kModified);
}

TEST_F(WSUpdate, AValueThatDoesNotFitItsParameterFailsTheRowBeforeTheCall) {
  Prepare();
  ASSERT_EQ(instance_->table->primary->ModifyItem(1, 3, std::int32_t{200}), ItemAccess::Done);  // 400 for a Byte
  EXPECT_EQ(rpUpdateCode(rpTableUpdate(*instance_, false, true)), -17);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Update|2|Primary|"), std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find("The value 400 of the argument qty does not fit the type of its parameter."),
            std::string::npos)
      << reports[0];
  const std::vector<std::string> sent = Sent();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "Invoke"), 1);  // the delete only
}

TEST_F(WSUpdate, ARowWithoutAMethodStaysAsItIs) {
  Make(kColumns, "methoddefinition=\"<method name='Find'><return name='r'>\"",
       " " + Service("update", "SetItem", "System.Int64:id") +
           "update.method.arguments=((\"id\", COLUMN=(\"id\", ORIG, IN)))");
  state_.typeNames[-1] = u"System.Int32";
  state_.results[-1] = WSVariant::OfInteger(WSVariantKind::Int32, 1);
  ASSERT_EQ(Retrieve(), 1);
  ASSERT_EQ(instance_->presentation->InsertRow(0, 0, 0), 2);
  ASSERT_EQ(instance_->table->primary->ModifyItem(1, 2, TextRef(u"n")), ItemAccess::Done);
  ASSERT_EQ(instance_->presentation->DeleteRow(1, 0), 1);
  state_.calls.clear();
  EXPECT_EQ(rpUpdateCode(rpTableUpdate(*instance_, false, true)), 0);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(instance_->table->deleted->RowCount(), 1);
  EXPECT_EQ(Status(0), kNew | kModified);
}

}  // namespace
}  // namespace rp
