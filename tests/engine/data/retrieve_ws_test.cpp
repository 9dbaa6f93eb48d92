// Retrieval from a web-service source, through the host's retrieve, against a fake engine: how arguments become
// parameters, how each shape of result becomes rows, and what a failure reports and leaves.

#include "engine/data/retrieve_ws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_text.h"
#include "engine/data/table.h"
#include "engine/data/table_retrieve.h"
#include "engine/data/ws_connection.h"
#include "fake_ws_engine.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "recordpane/callin.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using runtime::ws::WSVariant;
using runtime::ws::WSVariantKind;
using testing::A;
using testing::FakeWSEngine;
using testing::reports;
using testing::watched;

using WSRetrieve = testing::WSTableTest;

// Builds an instance from column text and web-service settings, scripts a fake engine through
// state_, runs the host's retrieve and checks the outcome. The type names, results, values and
// structures in state_ are keyed by parameter number, with -1 for the return value. A retrieve is
// judged by the count or code it returns, by Rows(), by the call log in state_.calls and by the
// texts gathered in reports. The log and the reports pile up, so a test clears them before it
// looks at a later retrieve alone. A setting edited on webService after Make is followed by
// ReplaceDriver before the next retrieve.
constexpr char kItemColumns[] =
    "column=(type=long name=id dbname=\"id\") column=(type=char(20) name=name dbname=\"name\") "
    "column=(type=decimal(2) name=price dbname=\"price\")";

TEST_F(WSRetrieve, ArgumentsFillTheParametersAroundTheResultParameter) {
  // resultsetparm=0 takes the rows from the in-out parameter rows, not from a return value. The
  // three arguments therefore belong to parameters 1, 2 and 3.
  Make(kItemColumns,
       "methoddefinition=\"<method name='Find'><param name='rows' dir='inout' ArrayDim='1'><param name='city'>"
       "<param name='count'><param name='since'></method>\" structurename=\"Item(System.Int32 id,System.String "
       "name,System.Decimal price\" inputparms=\"Shop.Item:rows,System.String:city,System.Int16:count,"
       "System.DateTime:since\" resultsetparm=0",
       " arguments=((\"city\", string), (\"count\", number), (\"since\", datetime))");
  // Scripted under key 0 because the result arrives in parameter 0; a method that returns its rows
  // is scripted under -1.
  state_.typeNames[0] = u"Shop.Item";
  state_.structures[0] = {
      {WSVariant::OfInteger(WSVariantKind::Int32, 7), WSVariant::OfText(WSVariantKind::Text, u"Größe"),
       WSVariant::OfText(WSVariantKind::Decimal, u"12.5")},
      {WSVariant::OfInteger(WSVariantKind::Int32, 8)},  // fewer fields: the others stay null
  };
  runtime::DateTime since;
  runtime::shDateTimeBuild(since, 2006, 3, 4, 5, 6, 7, 120000);
  // The number is given as 300.9 for a System.Int16 parameter, to show that the fraction is
  // dropped: the log below holds 300, not 301.
  ASSERT_EQ(Retrieve({{ArgumentType::String, false, {std::u16string(u"Köln")}},
                      {ArgumentType::Number, false, {300.9}},
                      {ArgumentType::DateTime, false, {since}}}),
            2);
  // The whole log is compared, so the order counts: the object exists before its options are set,
  // and the array parameter is filled after the arguments although its number is 0. The fourth
  // entry is compared with itself, which leaves its text open but still fixes its place.
  EXPECT_EQ(state_.calls,
            (std::vector<std::string>{"Initialize", "LoadAssembly shop.wsdl", "CreateClassInstance Shop.ShopService",
                                      state_.calls[3], "SetOptionA -", "SetOptionsDE", "SetOptionsBC - 0", "SetOptionF",
                                      "SetOptionsGHI - 0", "SetOptionN 0", "SetStringParameter 1 Köln",
                                      "SetInt16Parameter 2 300", "SetDateTimeParameter 3 2006-03-04T05:06:07.120000",
                                      "SetArrayParameter 0 16", "Invoke"}));
  // Rows() shows the two letters outside ASCII as question marks. The price 12.5 reads 12.50
  // because its column is decimal(2), and the second structure's missing fields read as null.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"7|Gr??e|12.50", "8|null|null"}));
}

// An in-out array result goes in as an empty array of its own element type, whatever that type: a whole number,
// a truth value or a single as well, so that the service never finds the parameter missing.
TEST_F(WSRetrieve, AnInOutArrayResultGoesInEmptyForEveryElementType) {
  // The last number in the expected call goes with the element type, for example 4 for
  // System.Int32 and 11 for System.String, so a wrong choice of array type fails its case.
  const struct {
    const char16_t* typeName;
    const char* call;
  } cases[] = {
      {u"System.Int32[]", "SetArrayParameter 0 4"},    {u"System.Int16[]", "SetArrayParameter 0 2"},
      {u"System.Boolean[]", "SetArrayParameter 0 12"}, {u"System.Single[]", "SetArrayParameter 0 8"},
      {u"System.Int64[]", "SetArrayParameter 0 6"},    {u"System.String[]", "SetArrayParameter 0 11"},
      {u"System.Decimal[]", "SetArrayParameter 0 13"}, {u"System.DateTime[]", "SetArrayParameter 0 15"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(A(c.typeName));
    // A fresh state empties the call log, so that Called below cannot be satisfied by an earlier
    // case.
    state_ = {};
    // One char column serves every element type, because the array stays empty and no value has to
    // be converted for it.
    Make("column=(type=char(20) name=v dbname=\"v\")",
         "methoddefinition=\"<method name='Find'><param name='rows' dir='inout' ArrayDim='1'></method>\" "
         "inputparms=\"" +
             A(c.typeName) + ":rows\" resultsetparm=0");
    state_.typeNames[0] = c.typeName;
    EXPECT_EQ(Retrieve(), 0);
    EXPECT_TRUE(Called(c.call));
    // Make builds a new instance for each case, so the old one is retired first and the pointer
    // cleared to keep it from being used again.
    RetireInstance(instance_);
    instance_ = nullptr;
  }
}

// Type name, array flag and number of columns together decide which of the three scripted results
// is read. Each case states the rows that must come out, and their number is also the expected
// return value.
TEST_F(WSRetrieve, EachShapeOfResultBecomesRows) {
  const WSVariant five = WSVariant::OfInteger(WSVariantKind::Int32, 5);
  const WSVariant x = WSVariant::OfText(WSVariantKind::Text, u"x");
  const std::string one = "column=(type=long name=n dbname=\"n\")";
  const struct {
    const char* why;
    std::string columns;
    const char16_t* typeName;
    bool array;
    // Read for a plain value, and for a structure when the table has just one column. An array
    // leaves it alone: the empty-array case sets it to 5 and still expects no row.
    WSVariant single;
    // Holds the elements of an array of values or, in the case of one structure, that structure's
    // fields in column order: {5, x} over three columns gives 5|x|null.
    std::vector<WSVariant> values;
    std::vector<runtime::ws::WSStructure> structures;
    std::vector<std::string> rows;
  } cases[] = {
      {"a single value", one, u"System.Int32", false, five, {}, {}, {"5"}},
      {"a single null value still adds its row", one, u"System.Int32", false, WSVariant::Null(), {}, {}, {"null"}},
      {"an array of values, all of them",
       one,
       u"System.Int32[]",
       true,
       {},
       std::vector<WSVariant>(25, five),
       {},
       std::vector<std::string>(25, "5")},
      {"an empty array adds no row", one, u"System.Int32[]", true, five, {}, {}, {}},
      {"an array of structures, all of them whatever the row limit",
       kItemColumns,
       u"Shop.Item",
       true,
       {},
       {},
       std::vector<runtime::ws::WSStructure>(25, {five, x}),
       std::vector<std::string>(25, "5|x|null")},
      {"an array without structures adds no row", kItemColumns, u"Shop.Item", true, {}, {}, {}, {}},
      {"one structure", kItemColumns, u"Shop.Item", false, {}, {five, x}, {}, {"5|x|null"}},
      {"a structure into one column is read as a value", one, u"Shop.Item", false, five, {}, {}, {"5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    state_ = {};
    // Only a parameter is handed an empty array before the call, never the return value, in-out or not.
    const std::string descriptor = c.array ? "<return name='r' ArrayDim='1' dir='inout'>" : "<return name='r'>";
    Make(c.columns, "methoddefinition=\"<method name='Find'>" + descriptor +
                        "</method>\" structurename=\"Item(System.Int32 id,System.String name,System.Decimal price\"");
    // Set in every case to show that it does not cut a web-service result short: the cases with 25
    // elements still expect 25 rows.
    instance_->table->flags.Set(TableFlag::RetrieveAsNeeded);
    state_.typeNames[-1] = c.typeName;
    state_.results[-1] = c.single;
    state_.resultValues[-1] = c.values;
    state_.structures[-1] = c.structures;
    EXPECT_EQ(Retrieve(), static_cast<std::int32_t>(c.rows.size()));
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_FALSE(std::any_of(state_.calls.begin(), state_.calls.end(),
                             [](const std::string& call) { return call.starts_with("SetArrayParameter"); }));
    RetireInstance(instance_);
    instance_ = nullptr;
  }
}

// Three retrieves run on one connection. The first sets the engine up, the second only has to
// invoke and replaces the row, and the third keeps the old row.
TEST_F(WSRetrieve, RepeatedRetrievesSendOnlyWhatChangedAndAppendWhenAsked) {
  Make("column=(type=long name=n dbname=\"n\")", "methoddefinition=\"<method name='Find'><return name='r'>\"");
  state_.typeNames[-1] = u"System.Int32";
  state_.results[-1] = WSVariant::OfInteger(WSVariantKind::Int32, 1);
  ASSERT_EQ(Retrieve(), 1);
  // Without this the setup calls of the first retrieve would still be in the log, and the two
  // checks for their absence would fail.
  state_.calls.clear();
  ASSERT_EQ(Retrieve(), 1);
  EXPECT_FALSE(Called("LoadAssembly shop.wsdl"));
  EXPECT_FALSE(Called("CreateClassInstance Shop.ShopService"));
  EXPECT_TRUE(Called("Invoke"));
  // Still the engine made for the first retrieve; a second one would have needed the description
  // loaded again.
  EXPECT_EQ(state_.engines, 1);
  // The host keeps the rows at retrieve start (answer 2): the new rows follow them.
  instance_->events.callback = [](std::uint64_t, unsigned message, std::uintptr_t wParam, std::intptr_t, void*,
                                  std::uintptr_t) {
    // The callback captures nothing, so it reaches the instance's events through the global
    // watched.
    if (message == platform::WM_COMMAND && platform::HiWord(wParam) == 768) watched->events.answer = 2;
  };
  // One row kept plus one new row makes 2; without the answer the count would be 1 again, as in
  // the second retrieve.
  EXPECT_EQ(Retrieve(), 2);
}

// A quit seen before the call stops the retrieve as failed and calls nothing; one seen after it ends the retrieve
// without rows. Either way the quit stays queued for the host's own loop.
TEST_F(WSRetrieve, AQuitStopsTheRetrieveBeforeOrAfterTheCall) {
  Make("column=(type=long name=n dbname=\"n\")", "methoddefinition=\"<method name='Find'><return name='r'>\"");
  instance_->style.Set(InstanceStyle::Windowless);
  state_.typeNames[-1] = u"System.Int32";
  state_.results[-1] = WSVariant::OfInteger(WSVariantKind::Int32, 5);
  // Leaves the row 5 behind, which tells the two cases below apart: a quit before the call keeps
  // it, a quit after the call does not.
  ASSERT_EQ(Retrieve(), 1);
  // Takes the quit off the queue and checks that nothing else waits there. Removing it matters as
  // well: a quit left over from the first half would stop the second retrieve before its call.
  const auto quitStaysQueued = [] {
    platform::Msg msg;
    ASSERT_TRUE(platform::PeekMessage(msg, {}, 0, 0, platform::PM_REMOVE));
    EXPECT_EQ(msg.message, platform::WM_QUIT);
    EXPECT_FALSE(platform::PeekMessage(msg, {}, 0, 0, platform::PM_REMOVE));
  };
  state_.calls.clear();
  platform::PostThreadMessage(platform::WM_QUIT, 7);
  // The stop gives -1, not the -17 of a failed call, and comes before the old rows are discarded.
  EXPECT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, true, nullptr)), -1);
  EXPECT_FALSE(Called("Invoke"));
  EXPECT_EQ(Rows(), std::vector<std::string>{"5"});
  quitStaysQueued();

  // Posting from inside the call makes the quit arrive when the engine is already at work, so
  // Invoke is logged but its value 5 does not become a row.
  state_.onInvoke = [] { platform::PostThreadMessage(platform::WM_QUIT, 7); };
  EXPECT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, true, nullptr)), 0);
  EXPECT_TRUE(Called("Invoke"));
  EXPECT_TRUE(Rows().empty());
  quitStaysQueued();
  // Covers both halves: a quit ends the retrieve without an error report, even where the code is
  // -1.
  EXPECT_TRUE(reports.empty());
}

TEST_F(WSRetrieve, AFailureIsReportedAndLeavesTheRowsAsTheyWere) {
  Make("column=(type=long name=n dbname=\"n\")",
       "methoddefinition=\"<method name='Find'><param name='when'><return name='r' ArrayDim='1'>\" "
       "inputparms=\"System.DateTime:when\"",
       " arguments=((\"when\", number))");
  state_.typeNames[-1] = u"System.Int32[]";
  state_.resultValues[-1] = {WSVariant::OfInteger(WSVariantKind::Int32, 1),
                             WSVariant::OfInteger(WSVariantKind::Int32, 2)};
  const std::vector<RPArgValue> arguments{{ArgumentType::Number, false, {1.0}}};
  // A number has no form in a date-time parameter: nothing is called. The bind reports the parameter, and the
  // call that it did not take place.
  EXPECT_EQ(Retrieve(arguments), -17);
  EXPECT_FALSE(Called("Invoke"));
  const std::string refused =
      "Retrieve|0|Primary|http://127.0.0.1/shop?wsdl|Find|The retrieval argument for the parameter when cannot be "
      "passed as System.DateTime.";
  EXPECT_EQ(reports, (std::vector<std::string>{refused, refused}));

  // With the parameter declared as System.Int32 the same argument 1.0 can be passed, as 1. The
  // driver is replaced so that the edited setting takes effect.
  instance_->table->webService->inputParameters = u"System.Int32:when";
  instance_->table->table->ReplaceDriver();
  // These two rows are what each failure below must leave untouched.
  ASSERT_EQ(Retrieve(arguments), 2);
  EXPECT_TRUE(Called("SetInt32Parameter 0 1"));
  // Clears the reports first, so that exactly one must come from this retrieve, then compares the
  // rows with those of the last successful one.
  const auto expectFailure = [&](const char* why, const std::string& report) {
    SCOPED_TRACE(why);
    reports.clear();
    EXPECT_EQ(Retrieve(arguments), -17);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1", "2"}));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], report);
  };
  // Counted on from the calls already made, so that the next Invoke is the one to fail.
  state_.failInvokeNumber = state_.invokes + 1;
  state_.errorText = "SOAP fault soap:Server: no such city";
  expectFailure("a fault", "Retrieve|0|Primary|http://127.0.0.1/shop?wsdl|Find|SOAP fault soap:Server: no such city");
  // This step belongs to setting up the connection, so the report starts with Connect where a
  // failed Invoke gives Retrieve.
  state_.failing = {"SetMethodDefinition"};
  state_.errorText = "The method Find is not an operation of the service ShopService";
  // The extra space makes the definition differ from the one already sent, so that it is sent
  // again and can be refused.
  instance_->table->webService->methodDefinition += u" ";
  instance_->table->table->ReplaceDriver();
  expectFailure("the method",
                "Connect|0|Primary|http://127.0.0.1/shop?wsdl|Find|The method Find is not an operation "
                "of the service ShopService");
}

// The exception must not leave the retrieve: it turns into a message box, one report and the code
// -17.
TEST_F(WSRetrieve, AnEngineThatThrowsFailsTheCall) {
  Make("column=(type=long name=n dbname=\"n\")", "methoddefinition=\"<method name='Find'><return name='r'>\"");
  state_.typeNames[-1] = u"System.Int32";
  state_.throwOnInvoke = true;
  std::vector<std::string> boxes;
  // Collects the box and answers it at once, so the test does not wait for a user.
  platform::SetMessageSink([&](const platform::MessageBoxRequest& request) {
    boxes.push_back(A(request.caption) + "|" + A(request.text));
    return platform::IDOK;
  });
  EXPECT_EQ(Retrieve(), -17);
  // The sink refers to the local boxes, so it has to be removed before the test returns.
  platform::SetMessageSink({});
  EXPECT_EQ(boxes, std::vector<std::string>{"WS Execption|Caught excption"});
  ASSERT_EQ(reports.size(), 1u);
  // The engine left no error text of its own here, so the report carries a general sentence.
  EXPECT_EQ(reports[0], "Retrieve|0|Primary|http://127.0.0.1/shop?wsdl|Find|The web-service call failed.");
}

TEST_F(WSRetrieve, TheSourceLineNamesADescriptionThatIsNoUrlAsAnAssembly) {
  Make("column=(type=long name=n dbname=\"n\")", "methoddefinition=\"<method name='Find'>\"");
  // With no address set, the source part of the report is built from the assembly name instead, as
  // Assembly:shop.wsdl.
  instance_->table->webService->wsdl.clear();
  instance_->table->table->ReplaceDriver();
  state_.failing = {"LoadAssembly"};
  state_.errorText = "The service description cannot be read: no such file";
  EXPECT_EQ(Retrieve(), -17);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0],
            "Connect|0|Primary|Assembly:shop.wsdl|Find|The service description cannot be read: no such file");
  // The description is sent again on the next retrieve.
  state_.failing.clear();
  state_.calls.clear();
  // The result does not matter, since no type name is scripted for the return value; only the
  // renewed load is checked.
  Retrieve();
  EXPECT_TRUE(Called("LoadAssembly shop.wsdl"));
}

TEST_F(WSRetrieve, TheHostsOptionsReachTheEngine) {
  Make("column=(type=long name=n dbname=\"n\")", "methoddefinition=\"<method name='Find'><return name='r'>\"");
  state_.typeNames[-1] = u"System.Int32";
  RPWSConnectionInfo info;
  info.text1 = u"http://127.0.0.1:8080/shop";
  info.text2 = u"anna";
  info.text3 = u"secret";
  info.flag = 1;
  info.text7 = u"proxy.local";
  info.number1 = 3128;
  info.number2 = 5;
  ASSERT_EQ(instance_->table->table->SetWSConnectionInfo(info), 0);
  // A later record without texts keeps them and takes the numbers.
  RPWSConnectionInfo later;
  // The engine must then see 7 instead of 5, together with the address, user and proxy texts of
  // the first record.
  later.number2 = 7;
  ASSERT_EQ(instance_->table->table->SetWSConnectionInfo(later), 0);
  ASSERT_EQ(Retrieve(), 1);
  for (const char* call : {"SetOptionA http://127.0.0.1:8080/shop", "SetOptionsBC anna 0",
                           "SetOptionsGHI proxy.local 0", "SetOptionN 7"}) {
    EXPECT_TRUE(Called(call)) << call;
  }
  // A table with an SQL source has no web-service connection to configure, so the record is
  // refused with -5.
  auto sql =
      testing::Compile("release 11.5;\ntable(column=(type=long name=n dbname=\"n\") retrieve=\"select n from t\")");
  ASSERT_TRUE(sql.instance);
  EXPECT_EQ(sql.instance->table->table->SetWSConnectionInfo(info), -5);
}

// The host hands the same record through the semantic call-in table's slot; another source takes none.
TEST_F(WSRetrieve, TheSemanticSlotHandsTheHostsOptionsOn) {
  Make("column=(type=long name=n dbname=\"n\")", "methoddefinition=\"<method name='Find'><return name='r'>\"");
  state_.typeNames[-1] = u"System.Int32";
  IKF_RP_SemanticFunctions* s = CreateSemanticFunctions();
  ::RPWSConnectionInfo info{};
  info.text1 = reinterpret_cast<const ::RPChar*>(u"https://shop.example/ws?a=1&b=2");
  info.text2 = reinterpret_cast<const ::RPChar*>(u"J\u00FCrgen");
  info.number2 = 9;
  const auto handle = reinterpret_cast<::RPObject>(HandleOfInstance(instance_));
  // Starts at a value the call does not produce, so that the 0 expected below proves it was
  // written.
  std::int32_t out = 5;
  // Two results come back: the return value is 1 when the handle led to an instance, and out holds
  // the code. A null record is accepted with 0, while a null handle gives 0 and the code -13.
  ASSERT_EQ(s->table->SetWSConnectionInfo(s, handle, &info, &out), 1);
  EXPECT_EQ(out, 0);
  ASSERT_EQ(Retrieve(), 1);
  EXPECT_TRUE(Called("SetOptionA https://shop.example/ws?a=1&b=2"));
  EXPECT_TRUE(Called("SetOptionN 9"));
  out = 5;
  EXPECT_EQ(s->table->SetWSConnectionInfo(s, handle, nullptr, &out), 1);
  EXPECT_EQ(out, 0);
  EXPECT_EQ(s->table->SetWSConnectionInfo(s, nullptr, &info, &out), 0);
  EXPECT_EQ(out, -13);
  s->table->Release(s);
}

// A static crosstab of the sum of qty by region and product whose source rows are the structures a method returns.
TEST_F(WSRetrieve, ACrosstabPivotsTheStructuresTheMethodReturns) {
  const auto sale = [](const char16_t* region, const char16_t* product, double qty) {
    return runtime::ws::WSStructure{WSVariant::OfText(WSVariantKind::Text, region),
                                    WSVariant::OfText(WSVariantKind::Text, product),
                                    WSVariant::OfNumber(WSVariantKind::Double, qty)};
  };
  const std::string settings =
      "methoddefinition=\"<method name='Find'><return name='r' ArrayDim='1'></method>\" "
      "structurename=\"Sale(System.String region,System.String product,System.Double qty\"";
  // Retires the previous instance, builds the crosstab around the given structure and names the
  // returned type. It leaves the rest of state_ alone, so callers clear the log, failures and
  // reports themselves.
  const auto make = [&](const std::string& structure) -> RPInstance& {
    if (instance_ != nullptr) RetireInstance(instance_);
    instance_ = nullptr;
    // crosstabdata lists the products in column order: qty holds the sums for apple and qty_1
    // those for pear.
    RPInstance& made =
        MakeFrom("release 11.5;\nrecordpane(units=1 processing=4)\nheader(height=20)\ndetail(height=20)\n",
                 "column=(type=char(20) name=region dbname=\"region\") column=(type=number name=qty dbname=\"qty\") "
                 "column=(type=number name=qty_1 dbname=\"qty\")",
                 structure, " crosstabdata=\"apple~tpear\"",
                 "crosstab(band=foreground crosstabonly=yes columns=\"product\" rows=\"region\" "
                 "values=\"sum(qty for crosstab)\" sourcenames=\"region, product, qty\")");
    state_.typeNames[-1] = u"Shop.Sale";
    return made;
  };
  make(settings);
  // Six sales, out of order on purpose, become three rows sorted by region. North has pear twice,
  // 3 + 4 = 7, and apple 2; east sold no pear, which gives null rather than 0.
  state_.structures[-1] = {sale(u"north", u"pear", 3), sale(u"south", u"apple", 5), sale(u"north", u"apple", 2),
                           sale(u"north", u"pear", 4), sale(u"east", u"apple", 1),  sale(u"south", u"pear", 7)};
  ASSERT_EQ(Retrieve(), 3);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"east|1|null", "north|2|7", "south|5|7"}));
  // The structure's fields serve as source columns only during the retrieve; afterwards the table
  // has the crosstab's own columns again.
  EXPECT_EQ(instance_->table->columns[1].name, u"region");
  // The connection stays with the instance's table: a second retrieve attaches it again and sends nothing twice.
  state_.calls.clear();
  state_.structures[-1] = {sale(u"west", u"pear", 9)};
  ASSERT_EQ(Retrieve(), 1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"west|null|9"}));
  EXPECT_FALSE(Called("LoadAssembly shop.wsdl"));
  EXPECT_EQ(state_.engines, 1);
  EXPECT_TRUE(reports.empty());

  // A failing call, and a structure whose fields cannot be columns, report the failure and leave the crosstab.
  state_.failing.insert("Invoke");
  EXPECT_EQ(Retrieve(), -17);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"west|null|9"}));
  // Entry 0 plus region, qty and qty_1; a higher or different count would mean that source columns
  // stayed behind after the failure.
  EXPECT_EQ(instance_->table->ColumnCount(), 4);
  state_.failing.clear();
  reports.clear();
  // System.Object has no matching column type, so the source columns cannot be made and the
  // retrieve fails before Invoke.
  make(
      "methoddefinition=\"<method name='Find'><return name='r' ArrayDim='1'></method>\" "
      "structurename=\"Sale(System.String region,System.Object product,System.Double qty\"");
  state_.calls.clear();
  EXPECT_EQ(Retrieve(), -17);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FALSE(Called("Invoke"));
  EXPECT_EQ(instance_->table->columns[1].name, u"region");
  EXPECT_EQ(instance_->table->ColumnCount(), 4);
}

}  // namespace
}  // namespace rp
