// The SOAP engine against the example shop service (which validates every request against its schema) and
// against a server that answers wrongly.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "runtime/files/text_encoding.h"
#include "runtime/ws/ws_engine.h"
#include "support/ws_service.h"

namespace rp::runtime::ws {

void PrintTo(const WSVariant& value, std::ostream* out) {
  *out << "{kind " << static_cast<int>(value.kind) << ", " << value.boolean << ", " << value.integer << ", "
       << value.number << ", \"" << Utf16ToUtf8(value.text) << "\"}";
}

namespace {

using rp::testing::MisbehavingServer;
using rp::testing::ShopService;

std::u16string U(std::string_view text) {
  return Utf8ToUtf16(text);
}
std::string N(std::u16string_view text) {
  return Utf16ToUtf8(text);
}

WSVariant Integer(WSVariantKind kind, std::int64_t value) {
  return WSVariant::OfInteger(kind, value);
}
WSVariant Text(WSVariantKind kind, std::u16string value) {
  return WSVariant::OfText(kind, std::move(value));
}

class SoapEngineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { service_ = new ShopService(); }
  static void TearDownTestSuite() {
    delete service_;
    service_ = nullptr;
  }

  void SetUp() override {
    if (!service_->Running()) GTEST_SKIP() << service_->Why();
    engine_ = MakeSoapEngine();
    ASSERT_EQ(engine_->Initialize(), 0);
    ASSERT_EQ(engine_->LoadAssembly(U(service_->WsdlUrl())), 0) << N(engine_->GetLastErrorText());
    ASSERT_EQ(engine_->CreateClassInstance(u"urn.recordpane.ShopService"), 0) << N(engine_->GetLastErrorText());
  }

  // Chooses a method through a definition that lists its parameters.
  void Method(std::string_view name, std::vector<std::string_view> parameters = {}) {
    std::string definition = "<method name='" + std::string(name) + "'>";
    for (auto parameter : parameters) definition += "<param name='" + std::string(parameter) + "' dir='in'>";
    definition += "<return name='" + std::string(name) + "Result'></method>";
    ASSERT_EQ(engine_->SetMethodDefinition(U(definition)), 0) << N(engine_->GetLastErrorText());
  }

  void InvokeOk() { ASSERT_EQ(engine_->Invoke(), 0) << N(engine_->GetLastErrorText()); }

  // The failure code of a call, and its error text.
  std::pair<int, std::string> Failure(int code) { return {code, N(engine_->GetLastErrorText())}; }

  static ShopService* service_;
  std::unique_ptr<IWSEngine> engine_;
};

ShopService* SoapEngineTest::service_ = nullptr;

TEST_F(SoapEngineTest, EveryXsdTypeGoesAndComesBackTypedByItsSchemaType) {
  using K = WSVariantKind;
  struct Case {
    const char* method;
    const char* typeName;
    std::function<int(IWSEngine&)> set;
    WSVariant expected;
  };
  const Case cases[] = {
      {"EchoBoolean", "System.Boolean", [](IWSEngine& e) { return e.SetBooleanParameter(0, true); },
       WSVariant::OfBoolean(true)},
      {"EchoByte", "System.SByte", [](IWSEngine& e) { return e.SetSByteParameter(0, -99); }, Integer(K::SByte, -99)},
      {"EchoUnsignedByte", "System.Byte", [](IWSEngine& e) { return e.SetByteParameter(0, 255); },
       Integer(K::Byte, 255)},
      {"EchoShort", "System.Int16", [](IWSEngine& e) { return e.SetInt16Parameter(0, -9999); },
       Integer(K::Int16, -9999)},
      {"EchoUnsignedShort", "System.UInt16", [](IWSEngine& e) { return e.SetUInt16Parameter(0, 65535); },
       Integer(K::UInt16, 65535)},
      {"EchoInt", "System.Int32", [](IWSEngine& e) { return e.SetInt32Parameter(0, -999999999); },
       Integer(K::Int32, -999999999)},
      {"EchoUnsignedInt", "System.UInt32", [](IWSEngine& e) { return e.SetUInt32Parameter(0, 4294967295LL); },
       Integer(K::UInt32, 4294967295LL)},
      {"EchoLong", "System.Int64", [](IWSEngine& e) { return e.SetInt64Parameter(0, -999999999999999999); },
       Text(K::Int64, u"-999999999999999999")},
      {"EchoUnsignedLong", "System.UInt64", [](IWSEngine& e) { return e.SetUInt64Parameter(0, UINT64_MAX); },
       Text(K::UInt64, u"18446744073709551615")},
      {"EchoFloat", "System.Single", [](IWSEngine& e) { return e.SetSingleParameter(0, 1.5e-3f); },
       WSVariant::OfNumber(K::Single, 1.5e-3f)},
      {"EchoDouble", "System.Double", [](IWSEngine& e) { return e.SetDoubleParameter(0, 0.1); },
       WSVariant::OfNumber(K::Double, 0.1)},
      {"EchoDecimal", "System.Decimal",
       [](IWSEngine& e) { return e.SetDecimalParameter(0, u"-12345678901234567890.125"); },
       Text(K::Decimal, u"-12345678901234567890.125")},
      {"EchoInteger", "System.Decimal",
       [](IWSEngine& e) { return e.SetDecimalParameter(0, u"123456789012345678901234"); },
       Text(K::Decimal, u"123456789012345678901234")},
      {"EchoString", "System.String", [](IWSEngine& e) { return e.SetStringParameter(0, u"Zoë <&> \"∑\" 😀\r\nend"); },
       Text(K::Text, u"Zoë <&> \"∑\" 😀\r\nend")},
      {"EchoChar", "System.Char", [](IWSEngine& e) { return e.SetStringParameter(0, u"ß"); }, Text(K::Text, u"ß")},
      {"EchoDateTime", "System.DateTime",
       [](IWSEngine& e) { return e.SetDateTimeParameter(0, u"2006-03-04 05:06:07.123456"); },
       Text(K::DateTime, u"2006-03-04T05:06:07.123456")},
      {"EchoDate", "System.DateTime", [](IWSEngine& e) { return e.SetDateTimeParameter(0, u"2006-03-04T00:00:00"); },
       Text(K::DateTime, u"2006-03-04T00:00:00")},
      {"EchoTime", "System.DateTime", [](IWSEngine& e) { return e.SetDateTimeParameter(0, u"1900-01-01 05:06:07"); },
       Text(K::DateTime, u"1900-01-01T05:06:07")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    Method(c.method, {"value"});
    EXPECT_EQ(N(engine_->GetParameterTypeName(0)), c.typeName);
    EXPECT_EQ(N(engine_->GetParameterTypeName(-1)), c.typeName);
    ASSERT_EQ(c.set(*engine_), 0) << N(engine_->GetLastErrorText());
    InvokeOk();
    EXPECT_EQ(engine_->GetResultValue(-1), c.expected);
  }
}

TEST_F(SoapEngineTest, ADurationGoesAsSecondsAndComesBackAsItsText) {
  Method("EchoDuration", {"value"});
  EXPECT_EQ(N(engine_->GetParameterTypeName(0)), "System.TimeSpan");
  ASSERT_EQ(engine_->SetDoubleParameter(0, 93784.25), 0) << N(engine_->GetLastErrorText());
  InvokeOk();
  WSVariant result = engine_->GetResultValue(-1);
  ASSERT_EQ(result.kind, WSVariantKind::Duration);
  double seconds = 0;
  ASSERT_TRUE(DurationSeconds(result.text, seconds)) << N(result.text);
  EXPECT_DOUBLE_EQ(seconds, 93784.25);
}

TEST_F(SoapEngineTest, NilAndAbsentValuesComeBackNullAndParametersAreClearedAfterEachCall) {
  Method("EchoInt", {"value"});
  ASSERT_EQ(engine_->SetStringParameter(0, std::nullopt), 0);
  InvokeOk();
  EXPECT_EQ(engine_->GetResultValue(-1).kind, WSVariantKind::Null);

  ASSERT_EQ(engine_->SetInt32Parameter(0, 5), 0);
  InvokeOk();
  EXPECT_EQ(engine_->GetResultValue(-1), Integer(WSVariantKind::Int32, 5));
  InvokeOk();  // the 5 was not kept: nothing is sent
  EXPECT_EQ(engine_->GetResultValue(-1).kind, WSVariantKind::Null);
}

TEST_F(SoapEngineTest, AValueItsTypeCannotTakeFailsTheSet) {
  struct Case {
    const char* method;
    std::function<int(IWSEngine&)> set;
    const char* text;
  };
  const Case cases[] = {
      {"EchoByte", [](IWSEngine& e) { return e.SetSByteParameter(0, 128); },
       "The parameter value of type byte cannot take the value 128"},
      {"EchoUnsignedByte", [](IWSEngine& e) { return e.SetByteParameter(0, -1); }, "cannot take the value -1"},
      {"EchoShort", [](IWSEngine& e) { return e.SetInt32Parameter(0, 40000); }, "cannot take the value 40000"},
      {"EchoInt", [](IWSEngine& e) { return e.SetDoubleParameter(0, 1.5); }, "cannot take the value 1.5"},
      {"EchoInt", [](IWSEngine& e) { return e.SetDecimalParameter(0, u"7.25"); }, "cannot take the value \"7.25\""},
      {"EchoUnsignedLong", [](IWSEngine& e) { return e.SetInt64Parameter(0, -1); }, "cannot take the value -1"},
      {"EchoFloat", [](IWSEngine& e) { return e.SetDoubleParameter(0, 1e300); }, "cannot take the value"},
      {"EchoBoolean", [](IWSEngine& e) { return e.SetInt32Parameter(0, 2); }, "cannot take the value 2"},
      {"EchoChar", [](IWSEngine& e) { return e.SetStringParameter(0, u"ab"); }, "of type char cannot take"},
      {"EchoString", [](IWSEngine& e) { return e.SetStringParameter(0, u"bell\u0007"); }, "cannot take the value"},
      {"EchoDateTime", [](IWSEngine& e) { return e.SetDateTimeParameter(0, u"2006-02-29T00:00:00"); },
       "cannot take the value \"2006-02-29T00:00:00\""},
      {"EchoDate", [](IWSEngine& e) { return e.SetDateTimeParameter(0, u"2006-03-04T10:00:00"); },
       "cannot take the value"},
      {"EchoDecimal", [](IWSEngine& e) { return e.SetDecimalParameter(0, u"1e5"); }, "cannot take the value"},
      {"EchoInt", [](IWSEngine& e) { return e.SetInt32Parameter(1, 1); }, "There is no parameter 1"},
      {"EchoIntArray", [](IWSEngine& e) { return e.SetInt32Parameter(0, 1); }, "The parameter values is an array"},
      {"EchoInt",
       [](IWSEngine& e) {
         WSVariant one = Integer(WSVariantKind::Int32, 1);
         return e.SetArrayParameter(0, {&one, 1}, WSTypeCode::Int32);
       },
       "The parameter value is not an array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    Method(c.method);
    auto [code, text] = Failure(c.set(*engine_));
    EXPECT_EQ(code, static_cast<int>(WSError::Parameter));
    EXPECT_NE(text.find(c.text), std::string::npos) << text;
  }
}

TEST_F(SoapEngineTest, ArraysOfValuesGoAndComeBackInOrderWithTheirNulls) {
  Method("EchoIntArray", {"values"});
  EXPECT_EQ(N(engine_->GetParameterTypeName(0)), "System.Int32[]");
  std::vector<WSVariant> values = {Integer(WSVariantKind::Int32, 3), WSVariant::Null(),
                                   Integer(WSVariantKind::Int32, -5)};
  ASSERT_EQ(engine_->SetArrayParameter(0, values, WSTypeCode::Int32), 0) << N(engine_->GetLastErrorText());
  InvokeOk();
  std::vector<WSVariant> back;
  EXPECT_EQ(engine_->GetResultValues(-1, back), 3);
  EXPECT_EQ(back, values);

  // An element its type cannot take fails the whole array.
  std::vector<WSVariant> bad = {Integer(WSVariantKind::Int32, 1), Text(WSVariantKind::Text, u"x")};
  EXPECT_EQ(engine_->SetArrayParameter(0, bad, WSTypeCode::Int32), static_cast<int>(WSError::Parameter));

  Method("EchoDateTimeArray", {"values"});
  std::vector<WSVariant> stamps = {Text(WSVariantKind::DateTime, u"2020-12-31T23:59:59.5")};
  ASSERT_EQ(engine_->SetArrayParameter(0, stamps, WSTypeCode::DateTime), 0) << N(engine_->GetLastErrorText());
  InvokeOk();
  EXPECT_EQ(engine_->GetResultValues(-1, back), 1);
  EXPECT_EQ(back[0], Text(WSVariantKind::DateTime, u"2020-12-31T23:59:59.500000"));

  Method("EchoStringArray", {"values"});
  // An empty array of any element type (structures too, as an in-out result is passed) fits.
  ASSERT_EQ(engine_->SetArrayParameter(0, {}, WSTypeCode::Structure), 0);
  InvokeOk();
  EXPECT_EQ(engine_->GetResultValues(-1, back), 0);

  Method("CountTo", {"count"});
  ASSERT_EQ(engine_->SetInt32Parameter(0, 25), 0);
  InvokeOk();
  EXPECT_EQ(engine_->GetResultValues(-1, back), 25);
  EXPECT_EQ(back[24], Integer(WSVariantKind::Int32, 25));
}

TEST_F(SoapEngineTest, StructuresComeBackWithTheirFieldsInSchemaOrder) {
  Method("GetCustomers", {"city"});
  EXPECT_EQ(N(engine_->GetParameterTypeName(-1)), "ShopService.Customer");
  InvokeOk();  // no city: all of them
  std::vector<WSStructure> rows;
  ASSERT_EQ(engine_->GetStructureArray(-1, rows), 5);
  // Id, Name, City, Balance, Joined, Active, Rating, Visits
  EXPECT_EQ(rows[0][0], Text(WSVariantKind::Int64, u"1"));
  EXPECT_EQ(rows[0][3], Text(WSVariantKind::Decimal, u"1520.5"));
  EXPECT_EQ(rows[0][4], Text(WSVariantKind::DateTime, u"2019-03-04T05:06:07.123456"));
  EXPECT_EQ(rows[0][5], WSVariant::OfBoolean(true));
  EXPECT_EQ(rows[0][6], WSVariant::OfNumber(WSVariantKind::Double, 4.5));
  EXPECT_EQ(rows[4][0], Text(WSVariantKind::Int64, u"9007199254740993"));
  EXPECT_EQ(rows[4][1], Text(WSVariantKind::Text, u"Zoë Müller"));
  EXPECT_EQ(rows[4][6].kind, WSVariantKind::Null);
  for (std::size_t field = 1; field < 8; ++field) EXPECT_TRUE(rows[2][field].IsNull()) << field;  // id 8

  ASSERT_EQ(engine_->SetStringParameter(0, u"Basel"), 0);
  InvokeOk();
  EXPECT_EQ(engine_->GetStructureArray(-1, rows), 2);
  ASSERT_EQ(engine_->SetStringParameter(0, u"Nowhere"), 0);
  InvokeOk();
  EXPECT_EQ(engine_->GetStructureArray(-1, rows), 0);

  Method("GetCustomer", {"id"});
  EXPECT_EQ(N(engine_->GetParameterTypeName(-1)), "ShopService.Customer");
  EXPECT_EQ(N(engine_->GetParameterTypeName(0)), "System.Int64");
  ASSERT_EQ(engine_->SetDecimalParameter(0, u"42"), 0);
  InvokeOk();
  std::vector<WSVariant> fields;
  ASSERT_EQ(engine_->GetResultValues(-1, fields), 8);
  EXPECT_EQ(fields[1], Text(WSVariantKind::Text, u"Łukasz Żółć"));
  EXPECT_EQ(fields[7].kind, WSVariantKind::Null);
  ASSERT_EQ(engine_->SetInt64Parameter(0, 12345), 0);
  InvokeOk();  // no such customer: a nil structure
  EXPECT_EQ(engine_->GetResultValues(-1, fields), 0);
  EXPECT_EQ(engine_->GetResultValue(-1).kind, WSVariantKind::Null);
}

TEST_F(SoapEngineTest, InsertsUpdatesAndDeletesReachTheServicesDatabase) {
  Method("InsertCustomer", {"Id", "Name", "City", "Balance", "Joined", "Active", "Rating", "Visits"});
  ASSERT_EQ(engine_->SetInt64Parameter(0, 4611686018427387904LL), 0);
  ASSERT_EQ(engine_->SetStringParameter(1, u"Ève O'Brien"), 0);
  ASSERT_EQ(engine_->SetStringParameter(2, std::nullopt), 0);
  ASSERT_EQ(engine_->SetDecimalParameter(3, u"10.05"), 0);
  ASSERT_EQ(engine_->SetDateTimeParameter(4, u"2024-02-29 13:14:15.000001"), 0);
  ASSERT_EQ(engine_->SetBooleanParameter(5, false), 0);
  ASSERT_EQ(engine_->SetDoubleParameter(6, 2.5), 0);
  ASSERT_EQ(engine_->SetInt32Parameter(7, 0), 0);
  InvokeOk();
  EXPECT_EQ(engine_->GetResultValue(-1), Integer(WSVariantKind::Int32, 1));
  EXPECT_EQ(service_->Query("SELECT name || '|' || ifnull(city, 'null') || '|' || balance || '|' || joined || '|' || "
                            "active FROM customer WHERE id = 4611686018427387904"),
            "Ève O'Brien|null|10.05|2024-02-29T13:14:15.000001|0");

  Method("UpdateCustomer", {"Id", "Name", "City", "Balance", "Joined", "Active", "Rating", "Visits"});
  ASSERT_EQ(engine_->SetInt64Parameter(0, 4611686018427387904LL), 0);
  ASSERT_EQ(engine_->SetStringParameter(1, u"Ève"), 0);
  ASSERT_EQ(engine_->SetStringParameter(2, u"Genève"), 0);
  InvokeOk();
  EXPECT_EQ(service_->Query("SELECT name || '|' || city || '|' || ifnull(balance, 'null') FROM customer "
                            "WHERE id = 4611686018427387904"),
            "Ève|Genève|null");

  Method("DeleteCustomer", {"Id"});
  ASSERT_EQ(engine_->SetInt64Parameter(0, 4611686018427387904LL), 0);
  InvokeOk();
  EXPECT_EQ(service_->Query("SELECT count(*) FROM customer WHERE id = 4611686018427387904"), "0");
}

TEST_F(SoapEngineTest, AnInOutParameterComesBackBesideTheReturnValue) {
  Method("Bump", {"count"});
  EXPECT_EQ(N(engine_->GetParameterTypeName(0)), "System.Int32");
  EXPECT_EQ(N(engine_->GetParameterTypeName(-1)), "System.Int32");
  ASSERT_EQ(engine_->SetInt32Parameter(0, 20), 0);
  InvokeOk();
  EXPECT_EQ(engine_->GetResultValue(0), Integer(WSVariantKind::Int32, 21));
  EXPECT_EQ(engine_->GetResultValue(-1), Integer(WSVariantKind::Int32, 40));
  EXPECT_EQ(engine_->GetResultValue(1).kind, WSVariantKind::Empty);  // no such parameter
}

TEST_F(SoapEngineTest, AFaultBecomesTheErrorText) {
  Method("Refuse", {"reason"});
  ASSERT_EQ(engine_->SetStringParameter(0, u"Nein, danke – später"), 0);
  auto [code, text] = Failure(engine_->Invoke());
  EXPECT_EQ(code, static_cast<int>(WSError::Fault));
  EXPECT_NE(text.find("SOAP fault "), std::string::npos) << text;
  EXPECT_NE(text.find("Client.Refused: Nein, danke – später"), std::string::npos) << text;
  // A request the service's schema refuses is the service's fault too: a missing customer to delete.
  Method("DeleteCustomer", {"Id"});
  ASSERT_EQ(engine_->SetInt64Parameter(0, 999), 0);
  EXPECT_EQ(engine_->Invoke(), static_cast<int>(WSError::Fault));
  EXPECT_NE(N(engine_->GetLastErrorText()).find("no customer 999"), std::string::npos);
}

TEST_F(SoapEngineTest, TheDescriptionComesFromAPathOrAFileUrlAndItsNamesAreChecked) {
  std::string path = service_->Folder() + "/shop wsdl.xml";
  ASSERT_TRUE(service_->SaveDescription(path));
  auto engine = MakeSoapEngine();
  EXPECT_EQ(engine->LoadAssembly(U(path)), 0) << N(engine->GetLastErrorText());
  EXPECT_EQ(engine->LoadAssembly(U("file://" + service_->Folder() + "/shop%20wsdl.xml")), 0)
      << N(engine->GetLastErrorText());
  EXPECT_EQ(engine->CreateClassInstance(u"ShopService"), 0);

  const std::pair<std::function<int()>, std::string> failures[] = {
      {[&] { return engine->LoadAssembly(U(service_->Folder() + "/missing.wsdl")); },
       "The service description cannot be read: cannot open"},
      {[&] { return engine->LoadAssembly(u"file://elsewhere/shop.wsdl"); }, "cannot be read"},
      {[&] { return engine->LoadAssembly(U(service_->BaseUrl() + "?nothing")); }, "cannot be read"},
      {[&] { return engine->LoadAssembly(U(service_->BaseUrl() + "secure/?wsdl")); },
       "The service description cannot be read: the service answered with HTTP status 401"},
      {[&] { return engine->CreateClassInstance(u"urn.OtherService"); },
       "The service OtherService is not in the service description"},
      {[&] { return engine->CreateClassInstance(u"ShopService"); }, ""},
      {[&] { return engine->SetMethodDefinition(u"<param name='x'>"); }, "The method definition names no method"},
      {[&] { return engine->SetMethodDefinition(u"<method name='Fly'>"); },
       "The method Fly is not an operation of the service"},
      {[&] { return engine->SetMethodDefinition(u"<method name='EchoInt'><param name='count'>"); },
       "The parameter count is not one of the parameters of EchoInt"},
  };
  EXPECT_EQ(engine->Invoke(), static_cast<int>(WSError::Parameter));
  EXPECT_EQ(N(engine->GetLastErrorText()), "No method has been chosen");

  // The same description from elsewhere keeps the service and method chosen: a connection sends only the texts
  // that changed.
  ASSERT_EQ(engine->SetMethodDefinition(u"<method name='EchoInt'>"), 0);
  ASSERT_EQ(engine->LoadAssembly(U(service_->WsdlUrl())), 0);
  ASSERT_EQ(engine->SetInt32Parameter(0, 12), 0) << N(engine->GetLastErrorText());
  ASSERT_EQ(engine->Invoke(), 0) << N(engine->GetLastErrorText());
  EXPECT_EQ(engine->GetResultValue(-1), Integer(WSVariantKind::Int32, 12));
  // A method that cannot be chosen leaves none chosen.
  EXPECT_EQ(engine->SetMethodDefinition(u"<method name='Fly'>"), static_cast<int>(WSError::Lookup));
  EXPECT_EQ(engine->Invoke(), static_cast<int>(WSError::Parameter));
  ASSERT_EQ(engine->LoadAssembly(U(path)), 0);
  for (const auto& [call, expected] : failures) {
    if (expected.empty()) {
      EXPECT_EQ(call(), 0) << N(engine->GetLastErrorText());
      continue;
    }
    EXPECT_LT(call(), 0) << expected;
    EXPECT_NE(N(engine->GetLastErrorText()).find(expected), std::string::npos) << N(engine->GetLastErrorText());
  }
}

TEST_F(SoapEngineTest, OnlyDocumentLiteralBindingsAndSafeDocumentsAreAccepted) {
  std::string rpc = service_->Folder() + "/rpc.wsdl";
  std::string base = service_->Folder() + "/base.wsdl";
  ASSERT_TRUE(service_->SaveDescription(base));
  std::ifstream in(base, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string rpcText = text;
  const std::string operation = "<wsdlsoap11:operation soapAction=\"EchoInt\" style=\"document\"";
  ASSERT_NE(rpcText.find(operation), std::string::npos);
  rpcText.replace(rpcText.find(operation), operation.size(),
                  "<wsdlsoap11:operation soapAction=\"EchoInt\" style=\"rpc\"");
  std::ofstream(rpc, std::ios::binary) << rpcText;
  auto engine = MakeSoapEngine();
  ASSERT_EQ(engine->LoadAssembly(U(rpc)), 0) << N(engine->GetLastErrorText());
  ASSERT_EQ(engine->CreateClassInstance(u"ShopService"), 0);
  EXPECT_EQ(engine->SetMethodDefinition(u"<method name='EchoInt'>"), static_cast<int>(WSError::Binding));
  EXPECT_EQ(N(engine->GetLastErrorText()), "Only document/literal bindings are supported; EchoInt uses rpc style");
  EXPECT_EQ(engine->SetMethodDefinition(u"<method name='EchoLong'>"), 0);

  // A description with a document type is not read: it could name outside files or grow without bound.
  std::string withType = text;
  withType.insert(withType.find("<wsdl:definitions"), "<!DOCTYPE d [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>");
  std::ofstream(rpc, std::ios::binary) << withType;
  EXPECT_EQ(engine->LoadAssembly(U(rpc)), static_cast<int>(WSError::Description));
  EXPECT_EQ(N(engine->GetLastErrorText()), "The service description cannot be read: a document type is not accepted");
}

TEST_F(SoapEngineTest, UserAndPasswordGoFirstOrWhenAskedAndAppearInNoText) {
  const std::u16string address = U(service_->SecureUrl());
  const std::u16string user = U(ShopService::kUser), password = U(ShopService::kPassword);
  auto challenges = [&] {
    auto plain = MakeSoapEngine();
    plain->LoadAssembly(U(service_->WsdlUrl()));
    plain->CreateClassInstance(u"ShopService");
    plain->SetMethodDefinition(u"<method name='Challenges'>");
    plain->Invoke();
    return plain->GetResultValue(-1).integer;
  };
  Method("EchoInt", {"value"});
  ASSERT_EQ(engine_->SetOptionA(address), 0);
  ASSERT_EQ(engine_->SetOptionsBC(user, password, true), 0);
  std::int64_t before = challenges();
  ASSERT_EQ(engine_->SetInt32Parameter(0, 1), 0);
  InvokeOk();
  EXPECT_EQ(challenges(), before) << "sent with the first request";

  ASSERT_EQ(engine_->SetOptionsBC(user, password, false), 0);
  InvokeOk();
  EXPECT_EQ(challenges(), before + 1) << "sent when the service asked";

  ASSERT_EQ(engine_->SetOptionsBC(user, u"wrong " + password, true), 0);
  auto [code, text] = Failure(engine_->Invoke());
  EXPECT_EQ(code, static_cast<int>(WSError::Http));
  EXPECT_EQ(text, "The service answered with HTTP status 401 Unauthorized");

  // A password written into the address is not shown either.
  ASSERT_EQ(engine_->SetOptionA(
                U("http://clerk:hunter2@127.0.0.1:" + std::to_string(rp::testing::RefusingPort()) + "/secure/")),
            0);
  std::tie(code, text) = Failure(engine_->Invoke());
  EXPECT_EQ(code, static_cast<int>(WSError::Transport));
  EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
  EXPECT_EQ(text.find(ShopService::kPassword), std::string::npos) << text;
}

TEST_F(SoapEngineTest, OptionsThatTheEngineDoesNotTakeFailAndTheOthersAreChecked) {
  using O = std::optional<std::u16string_view>;
  const std::pair<std::function<int()>, const char*> cases[] = {
      {[&] { return engine_->SetOptionA(u"ftp://127.0.0.1/"); },
       "The option 1 is not valid: not an http or https address"},
      {[&] { return engine_->SetOptionsDE(u"x", O()); }, "The option 4 is not supported"},
      {[&] { return engine_->SetOptionsDE(O(), u"y"); }, "The option 5 is not supported"},
      {[&] { return engine_->SetOptionF(u"z"); }, "The option 6 is not supported"},
      {[&] { return engine_->SetOptionsGHI(u"", O(), u"0", u"", O(), O(), 1, 0, u""); },
       "The option of the proxy is not supported"},
      {[&] { return engine_->SetOptionsGHI(u"", u"proxy", u"99999", u"", O(), O(), 0, 0, u""); },
       "The option number 1 is not valid"},
      {[&] { return engine_->SetOptionsGHI(u"", O(), u"0", u"", u"someone", O(), 0, 0, u""); },
       "The option 8 is not valid: a proxy user without a proxy"},
      {[&] { return engine_->SetOptionsBC(O(), u"secret", false); },
       "The option 3 is not valid: a password without a user"},
      {[&] { return engine_->SetOptionN(-1); }, "The option number 2 is not valid: a negative time-out"},
  };
  for (const auto& [call, expected] : cases) {
    EXPECT_EQ(call(), static_cast<int>(WSError::Option)) << expected;
    EXPECT_EQ(N(engine_->GetLastErrorText()), expected);
  }
  // Empty texts and the connection's usual arguments are no options given.
  EXPECT_EQ(engine_->SetOptionA(u""), 0);
  EXPECT_EQ(engine_->SetOptionsDE(u"", O()), 0);
  EXPECT_EQ(engine_->SetOptionF(O()), 0);
  EXPECT_EQ(engine_->SetOptionsGHI(u"", O(), u"0", u"", O(), O(), 0, 0, u""), 0);
  EXPECT_EQ(engine_->SetOptionN(0), 0);
}

TEST_F(SoapEngineTest, AProxyIsUsedOnlyWhenGiven) {
  MisbehavingServer proxy;
  if (!proxy.Running()) GTEST_SKIP() << proxy.Why();
  using O = std::optional<std::u16string_view>;
  std::string port = std::to_string(proxy.Port());
  // The environment's proxy is not used ...
  setenv("http_proxy", ("http://127.0.0.1:" + port).c_str(), 1);
  setenv("HTTP_PROXY", ("http://127.0.0.1:" + port).c_str(), 1);
  Method("EchoInt", {"value"});
  InvokeOk();
  unsetenv("http_proxy");
  unsetenv("HTTP_PROXY");
  // ... the one given is.
  std::u16string portText = U(port);
  ASSERT_EQ(engine_->SetOptionsGHI(u"", u"127.0.0.1", portText, u"", u"agent", u"proxy pass", 0, 0, u""), 0);
  auto [code, text] = Failure(engine_->Invoke());
  EXPECT_EQ(code, static_cast<int>(WSError::Http));
  EXPECT_EQ(text, "The service answered with HTTP status 502 Proxied");
  ASSERT_EQ(engine_->SetOptionsGHI(u"", O(), u"0", u"", O(), O(), 0, 0, u""), 0);
  InvokeOk();
}

TEST_F(SoapEngineTest, TransportFailuresAndBadAnswersBecomeErrorTexts) {
  MisbehavingServer server;
  if (!server.Running()) GTEST_SKIP() << server.Why();
  struct Case {
    std::string address;
    WSError code;
    std::string text;  // the start of the error text, or all of it
  };
  const std::string refused = "http://127.0.0.1:" + std::to_string(rp::testing::RefusingPort()) + "/";
  const Case cases[] = {
      {server.Url("/fine"), WSError::None, ""},
      {server.Url("/status/503"), WSError::Http, "The service answered with HTTP status 503 Service Unavailable"},
      {server.Url("/status/404"), WSError::Http, "The service answered with HTTP status 404 Not Found"},
      {server.Url("/fault"), WSError::Fault, "SOAP fault soap:Server: Déjà vu: the server is broken"},
      {server.Url("/malformed"), WSError::Response, "The service's answer is not a SOAP 1.1 response: "},
      {server.Url("/notsoap"), WSError::Response,
       "The service's answer is not a SOAP 1.1 response: it holds no SOAP 1.1 envelope and body"},
      {server.Url("/doctype"), WSError::Response,
       "The service's answer is not a SOAP 1.1 response: a document type is not accepted"},
      {server.Url("/badvalue"), WSError::Response,
       "The service's answer holds a value \"abc\" for EchoIntResult of type int"},
      {server.Url("/huge"), WSError::Response, "The service's answer is larger than 67108864 bytes"},
      {server.Url("/close"), WSError::Transport, "Cannot connect to " + server.Url("/close") + ": "},
      // The answer began: it was cut, not refused.
      {server.Url("/cut"), WSError::Response, "The service's answer from " + server.Url("/cut") + " was cut short: "},
      {refused, WSError::Transport, "Cannot connect to " + refused + ": "},
  };
  Method("EchoInt", {"value"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    ASSERT_EQ(engine_->SetOptionA(U(c.address)), 0);
    auto [code, text] = Failure(engine_->Invoke());
    EXPECT_EQ(code, static_cast<int>(c.code));
    if (c.code != WSError::None) {
      EXPECT_EQ(text.substr(0, c.text.size()), c.text);
    }
  }
}

TEST_F(SoapEngineTest, HttpsCertificatesAreChecked) {
  MisbehavingServer server(true);
  if (!server.Running()) GTEST_SKIP() << server.Why();
  Method("EchoInt", {"value"});
  ASSERT_EQ(engine_->SetOptionA(U(server.Url("/fine"))), 0);
  auto [code, text] = Failure(engine_->Invoke());
  EXPECT_EQ(code, static_cast<int>(WSError::Transport));
  EXPECT_EQ(text.substr(0, text.find(": ") + 2), "Cannot connect to " + server.Url("/fine") + ": ") << text;
  EXPECT_NE(text.find("certificate"), std::string::npos) << text;
}

TEST_F(SoapEngineTest, ACallThatTakesLongerThanTheTimeOutFails) {
  MisbehavingServer server;
  if (!server.Running()) GTEST_SKIP() << server.Why();
  Method("Sleep", {"seconds"});
  ASSERT_EQ(engine_->SetOptionN(1), 0);
  ASSERT_EQ(engine_->SetDoubleParameter(0, 0.1), 0);
  InvokeOk();
  ASSERT_EQ(engine_->SetOptionA(U(server.Url("/slow"))), 0);
  auto start = std::chrono::steady_clock::now();
  auto [code, text] = Failure(engine_->Invoke());
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(code, static_cast<int>(WSError::Transport));
  EXPECT_EQ(text, "The service at " + server.Url("/slow") + " did not answer within 1 seconds");
  EXPECT_LT(seconds, 3.0);
}

}  // namespace
}  // namespace rp::runtime::ws
