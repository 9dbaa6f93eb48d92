// A web-service source against the example shop service with the real engine: the values of every XSD type
// arrive in their columns, and every way a service can fail (a fault, an HTTP status, a refused connection, a
// time-out, a malformed or huge answer) ends the retrieve with -17 and the web-service error event, the rows left
// as they were.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_text.h"
#include "engine/data/table.h"
#include "engine/data/table_retrieve.h"
#include "engine/data/ws_connection.h"
#include "platform/window/messages.h"
#include "runtime/files/text_encoding.h"
#include "support/compile_fixture.h"
#include "support/ws_service.h"

namespace rp {
namespace {

using runtime::Utf16ToUtf8;
using runtime::Utf8ToUtf16;

// The callback is a plain function and cannot reach the fixture, so it collects into this global.
// Tests that count errors have to clear it between retrieves.
std::vector<std::string> errors;  // the error texts of the web-service error events
RPInstance* host = nullptr;
void Host(std::uint64_t, unsigned message, std::uintptr_t wParam, std::intptr_t, void*, std::uintptr_t) {
  if (message == platform::WM_COMMAND && platform::HiWord(wParam) == kEventWebServiceError && host != nullptr) {
    errors.push_back(Utf16ToUtf8(reinterpret_cast<const char16_t*>(host->events.args[5])));
  }
}

// Holds two servers shared by all tests of the suite and one instance per test. Make replaces the
// instance, Retrieve runs it with the given arguments, and Column reads back what arrived, so a
// test normally calls them in that order.
class WSService : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    shop_ = new testing::ShopService();
    odd_ = new testing::MisbehavingServer();
  }
  static void TearDownTestSuite() {
    delete shop_;
    delete odd_;
  }
  // A skip here also skips the test body, so without a running shop service the tests are reported
  // as skipped instead of failed. TearDown still runs then, with instance_ null.
  void SetUp() override {
    if (!shop_->Running()) GTEST_SKIP() << shop_->Why();
    errors.clear();
  }
  // host is cleared first so that the callback ignores anything that arrives while the instance is
  // being retired.
  void TearDown() override {
    host = nullptr;
    if (instance_ != nullptr) RetireInstance(instance_);
    instance_ = nullptr;
  }

  // A one-column table over a method with one parameter named value.
  RPInstance& Echo(const std::string& method, const std::string& type, const std::string& column,
                   const std::string& argument, bool array = false) {
    // For EchoInt with System.Int32 this builds the input list "System.Int32:value" and a return
    // element named EchoIntResult. The array form marks both elements with ArrayDim 1 and calls
    // the parameter values, while the retrieval argument keeps the name value.
    const std::string mark = array ? " ArrayDim='1'" : "";
    return Make("column=(type=" + column + " name=v dbname=\"v\")", method,
                "<method name='" + method + "'><param name='value" + (array ? "s" : "") + "'" + mark +
                    "><return name='" + method + "Result'" + mark + "></method>",
                type + ":value" + (array ? "s" : ""), "(\"value\", " + argument + ")");
  }

  // Compiles a definition around the given web-service parts and makes it the current instance.
  // The returned reference is good only until the next Make or the end of the test, as both retire
  // the instance.
  RPInstance& Make(const std::string& columns, const std::string& method, const std::string& definition,
                   const std::string& parameters, const std::string& arguments) {
    if (instance_ != nullptr) RetireInstance(instance_);
    const std::string wsdl = shop_->WsdlUrl();
    auto compiled = testing::Compile(
        "release 11.5;\ntable(" + columns + " webservice=(wsdl=\"" + wsdl + "\" assembly=\"" + wsdl +
        "\" namespace=\"urn.recordpane\" classname=\"ShopService\" method=\"" + method + "\" methoddefinition=\"" +
        definition + "\" inputparms=\"" + parameters + "\") arguments=(" + arguments + "))");
    EXPECT_TRUE(compiled.instance) << compiled.error;
    instance_ = ResolveInstance(AdoptInstance(std::move(compiled.instance)));
    // Only the boxes are turned off; the error events still reach Host, which is how the tests see
    // the error texts.
    instance_->state2.Set(State2::NoMessageBoxes);
    instance_->style.Set(InstanceStyle::Windowless);
    instance_->events.callback = &Host;
    host = instance_;
    return *instance_;
  }

  // The result is a single number: the count of rows on success or a negative code such as -17 on
  // failure.
  std::int32_t Retrieve(std::vector<RPArgValue> values) {
    RPRetrieveArgValues arguments{std::move(values)};
    return rpRetrieveCode(rpTableRetrieve(*instance_, false, &arguments));
  }

  // Gives the items of one column of the primary buffer as neutral UTF-8 text, with null items
  // shown as "null". Columns are numbered from 1, and the same number indexes table.columns.
  std::vector<std::string> Column(int column) {
    std::vector<std::string> items;
    const RPTableRecord& table = *instance_->table;
    // Without a primary buffer the list stays empty, so a comparison fails instead of the test
    // crashing.
    for (std::int32_t r = 0; table.primary && r < table.primary->RowCount(); ++r) {
      RPItemValue value;
      table.primary->GetItem(r, column, value);
      items.push_back(IsNullItem(value) ? "null"
                                        : Utf16ToUtf8(rpItemValueToNeutralText(
                                              value, table.columns[static_cast<std::size_t>(column)].type)));
    }
    return items;
  }

  static testing::ShopService* shop_;
  static testing::MisbehavingServer* odd_;
  RPInstance* instance_ = nullptr;
};

testing::ShopService* WSService::shop_ = nullptr;
testing::MisbehavingServer* WSService::odd_ = nullptr;

RPArgValue Text(const std::string& text) {
  return {ArgumentType::String, false, {Utf8ToUtf16(text)}};
}
// A number always starts out as a double, so every integer case in the tests also goes through the
// conversion from double to the parameter's type.
RPArgValue Number(double number) {
  return {ArgumentType::Number, false, {number}};
}

TEST_F(WSService, EveryArgumentTypeGoesAndComesBackInItsColumn) {
  // 2^64 - 1 needs 64 significant bits and a double has 53, so it would round to 2^64. It is
  // therefore passed as a Decimal.
  runtime::Decimal big;
  ASSERT_EQ(runtime::shDecFromText(big, u"18446744073709551615"), 0);
  runtime::DateTime when;
  runtime::shDateTimeBuild(when, 2006, 3, 4, 5, 6, 7, 123456);
  // The special hour alone marks day as having no time, and the special year alone marks time as
  // having no date; the remaining fields keep the values copied from when.
  runtime::DateTime day = when, time = when;
  day.hour = runtime::kNoTime;
  time.year = runtime::kNoDate;
  const struct {
    const char* method;
    const char* type;
    const char* column;
    const char* argument;
    RPArgValue value;
    // The neutral text expected in the single row; an empty text marks the value that must be
    // refused. The text follows the column: -9999.7 sent as Int16 comes back as -9999, cut toward
    // zero, and a decimal(3) column shows three places even for a whole number.
    const char* back;
  } cases[] = {
      {"EchoBoolean", "System.Boolean", "long", "number", Number(1), "1"},
      {"EchoByte", "System.SByte", "long", "number", Number(-99), "-99"},
      {"EchoUnsignedByte", "System.Byte", "ulong", "number", Number(255), "255"},
      {"EchoShort", "System.Int16", "long", "number", Number(-9999.7), "-9999"},
      {"EchoUnsignedShort", "System.UInt16", "ulong", "number", Number(65535), "65535"},
      {"EchoInt", "System.Int32", "long", "number", Number(-999999999.0), "-999999999"},
      {"EchoUnsignedInt", "System.UInt32", "ulong", "number", Number(4294967295.0), "4294967295"},
      {"EchoLong", "System.Int64", "decimal(0)", "decimal", {ArgumentType::Decimal, false, {big}}, ""},
      {"EchoUnsignedLong",
       "System.UInt64",
       "decimal(0)",
       "decimal",
       {ArgumentType::Decimal, false, {big}},
       "18446744073709551615"},
      {"EchoFloat", "System.Single", "real", "number", Number(1.5), "1.5"},
      {"EchoDouble", "System.Double", "number", "number", Number(0.1), "0.1"},
      {"EchoDecimal",
       "System.Decimal",
       "decimal(3)",
       "decimal",
       {ArgumentType::Decimal, false, {big}},
       "18446744073709551615.000"},
      {"EchoString", "System.String", "char(40)", "string", Text("Zoë <&> \"∑\" 😀"), "Zoë <&> \"∑\" 😀"},
      {"EchoChar", "System.Char", "char(1)", "string", Text("ß"), "ß"},
      {"EchoDateTime",
       "System.DateTime",
       "datetime",
       "datetime",
       {ArgumentType::DateTime, false, {when}},
       "2006-03-04 05:06:07:123456"},
      {"EchoDate", "System.DateTime", "date", "date", {ArgumentType::Date, false, {day}}, "2006-03-04"},
      {"EchoTime", "System.DateTime", "time", "time", {ArgumentType::Time, false, {time}}, "05:06:07:123456"},
      {"EchoDuration", "System.TimeSpan", "number", "number", Number(93784.25), "93784.25"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    std::string argument = c.argument;
    Echo(c.method, c.type, c.column, argument);
    const std::int32_t rows = Retrieve({c.value});
    if (std::string(c.back).empty()) {
      // 2^64 - 1 is no Int64: it is refused before anything is sent, reported by the bind and by the call.
      EXPECT_EQ(rows, -17);
      ASSERT_EQ(errors.size(), 2u);
      EXPECT_EQ(errors[0], errors[1]);
      // Emptied so that a later case that fails does not print this expected error as its own.
      errors.clear();
      continue;
    }
    ASSERT_EQ(rows, 1) << (errors.empty() ? "" : errors.back());
    EXPECT_EQ(Column(1), std::vector<std::string>{c.back});
  }
}

// An array result gives one row per element, and a structure gives one column per field. The
// structures need their field list set on the compiled table before the retrieve.
TEST_F(WSService, ArraysAndStructuresRetrieve) {
  Make("column=(type=long name=n dbname=\"n\")", "CountTo",
       "<method name='CountTo'><param name='count'><return name='CountToResult' ArrayDim='1'></method>",
       "System.Int32:count", "(\"count\", number)");
  ASSERT_EQ(Retrieve({Number(4)}), 4);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"1", "2", "3", "4"}));
  // This is one argument holding two strings, not two arguments; the second member set to true
  // marks it as an array.
  Echo("EchoStringArray", "System.String[]", "char(20)", "stringlist", true);
  ASSERT_EQ(Retrieve({{ArgumentType::String, true, {std::u16string(u"a"), std::u16string(u"Zoë")}}}), 2);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"a", "Zoë"}));

  // The eight columns stand in the same order as the eight fields below. Their types differ from
  // the service's where the engine has another counterpart: the Int64 id goes into a decimal(0)
  // and the Boolean into a long.
  const std::string customer =
      "column=(type=decimal(0) name=id dbname=\"id\") column=(type=char(40) name=name dbname=\"name\") "
      "column=(type=char(40) name=city dbname=\"city\") column=(type=decimal(2) name=balance dbname=\"balance\") "
      "column=(type=datetime name=joined dbname=\"joined\") column=(type=long name=active dbname=\"active\") "
      "column=(type=number name=rating dbname=\"rating\") column=(type=long name=visits dbname=\"visits\")";
  const std::string fields =
      "Customer(System.Int64 Id,System.String Name,System.String City,System.Decimal Balance,System.DateTime "
      "Joined,System.Boolean Active,System.Double Rating,System.Int32 Visits";
  Make(customer, "GetCustomer",
       "<method name='GetCustomer'><param name='id'><return name='GetCustomerResult'></method>", "System.Int64:id",
       "(\"id\", number)");
  instance_->table->webService->structureName = Utf8ToUtf16(fields);
  // The driver is replaced after structureName is set, so that the retrieve runs on a driver made
  // when the field list was already in place.
  instance_->table->table->ReplaceDriver();
  ASSERT_EQ(Retrieve({Number(9007199254740992.0)}), 1);  // the nearest double; no such customer
  // A customer that does not exist is still one row with a null id, not an empty result or an
  // error.
  EXPECT_EQ(Column(1), std::vector<std::string>{"null"});
  ASSERT_EQ(Retrieve({Number(42)}), 1);
  EXPECT_EQ(Column(2), std::vector<std::string>{"Łukasz Żółć"});
  // A missing visit count arrives as null and is not turned into 0.
  EXPECT_EQ(Column(8), std::vector<std::string>{"null"});

  Make(customer, "GetCustomers",
       "<method name='GetCustomers'><param name='city'><return name='GetCustomersResult' ArrayDim='1'></method>",
       "System.String:city", "(\"city\", string)");
  // Make has built a new table, so the field list and the driver have to be set again.
  instance_->table->webService->structureName = Utf8ToUtf16(fields);
  instance_->table->table->ReplaceDriver();
  ASSERT_EQ(Retrieve({Text("Basel")}), 2);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"1", "7"}));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"Anna Keller", "山田 太郎"}));
  EXPECT_EQ(Column(4), (std::vector<std::string>{"1520.50", "99999999.99"}));
  EXPECT_EQ(Column(5), (std::vector<std::string>{"2019-03-04 05:06:07:123456", "1999-01-01 00:00:00:000000"}));
}

// Each case points the same instance at another failing address. Nothing is compiled again in
// between, so the row from the first retrieve is still there to be checked.
TEST_F(WSService, EveryFailureEndsWithMinus17AndKeepsTheRows) {
  if (!odd_->Running()) GTEST_SKIP() << odd_->Why();
  // The row holding 5 is the marker. The failing retrieves ask for 6, so finding 5 afterwards
  // shows that the old row was neither cleared nor replaced.
  Echo("EchoInt", "System.Int32", "long", "number");
  ASSERT_EQ(Retrieve({Number(5)}), 1);
  const struct {
    const char* why;
    std::string address;
    std::int32_t timeout;
    // An empty text is found in any string, so the case that uses it checks only the code, the
    // kept row and the single event.
    const char* error;  // a part of the error text
  } cases[] = {
      {"a SOAP fault", odd_->Url("/fault"), 0, "Déjà vu: the server is broken"},
      {"an HTTP status", odd_->Url("/status/503"), 0, "503"},
      {"a refused connection", "http://127.0.0.1:" + std::to_string(testing::RefusingPort()) + "/", 0,
       "Cannot connect"},
      {"a time-out", odd_->Url("/slow"), 1, "did not answer within 1 seconds"},
      {"a malformed answer", odd_->Url("/malformed"), 0, "not a SOAP 1.1 response"},
      {"a huge answer", odd_->Url("/huge"), 0, "larger than"},
      {"entities that grow", odd_->Url("/doctype"), 0, ""},
      {"a value of the wrong type", odd_->Url("/badvalue"), 0, "EchoIntResult"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    errors.clear();
    // info takes a raw pointer into this string, so the string has to be a named variable that
    // outlives the call using it.
    const std::u16string address = Utf8ToUtf16(c.address);
    RPWSConnectionInfo info;
    info.text1 = address.c_str();
    info.number2 = c.timeout;
    ASSERT_EQ(instance_->table->table->SetWSConnectionInfo(info), 0);
    EXPECT_EQ(Retrieve({Number(6)}), -17);
    EXPECT_EQ(Column(1), std::vector<std::string>{"5"});
    // A failed call is reported once, unlike the refused argument in the test of argument types,
    // which is reported by the bind and again by the call.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << "the error: " << errors[0];
  }
  // Back at the service's own address, the next retrieve succeeds.
  const std::u16string address = Utf8ToUtf16(shop_->BaseUrl());
  RPWSConnectionInfo info;
  info.text1 = address.c_str();
  ASSERT_EQ(instance_->table->table->SetWSConnectionInfo(info), 0);
  // Success shows that none of the failures left the instance unusable. Seeing 6 also proves that
  // a working retrieve does replace the rows, which gives the 5 checked above its meaning.
  EXPECT_EQ(Retrieve({Number(6)}), 1);
  EXPECT_EQ(Column(1), std::vector<std::string>{"6"});
}

}  // namespace
}  // namespace rp
