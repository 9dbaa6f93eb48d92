// Requests and responses of description styles the example service does not write: unqualified elements, arrays
// by repetition, inline and derived types, element references, in-out parameters.

#include "runtime/ws/soap_message.h"

#include <gtest/gtest.h>

#include "runtime/files/text_encoding.h"
#include "runtime/ws/wsdl_reader.h"

namespace rp::runtime::ws {
namespace {

// A description of one operation Op whose request and response elements are given.
std::string Description(const std::string& schema, const std::string& form = "unqualified") {
  // The raw string closes after elementFormDefault=" so that form can be spliced in, and opens
  // again for the schema. Both messages refer to t:Op and t:OpResponse, so schema has to declare
  // those elements. The prefixes s and t are bound here, which lets the snippets in the tests use
  // them without declaring them.
  return R"(<definitions xmlns="http://schemas.xmlsoap.org/wsdl/" xmlns:s="http://www.w3.org/2001/XMLSchema"
      xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/" xmlns:t="urn:t" targetNamespace="urn:t"><types>
    <s:schema targetNamespace="urn:t" elementFormDefault=")" +
         form + R"(">)" + schema + R"(</s:schema></types>
    <message name="In"><part name="parameters" element="t:Op"/></message>
    <message name="Out"><part name="parameters" element="t:OpResponse"/></message>
    <portType name="P"><operation name="Op"><input message="t:In"/><output message="t:Out"/></operation></portType>
    <binding name="B" type="t:P"><soap:binding transport="http://schemas.xmlsoap.org/soap/http"/>
      <operation name="Op"><soap:operation soapAction="urn:t/Op"/><input><soap:body use="literal"/></input>
      <output><soap:body use="literal"/></output></operation></binding>
    <service name="Svc"><port name="P" binding="t:B"><soap:address location="http://127.0.0.1/"/></port></service>
  </definitions>)";
}

// The returned reference points into description, so the caller keeps that object alive while it
// uses the operation. EXPECT_TRUE does not stop the test; after a failed read, at(0) throws on an
// empty list instead of reading past its end.
const WsdlOperation& Read(WsdlDescription& description, const std::string& text) {
  std::u16string error;
  EXPECT_TRUE(ReadWsdl(text, description, error)) << Utf16ToUtf8(error);
  return description.services.at(0).operations.at(0);
}

// The prefixes e and i differ from the soap and xsi that the request writer uses, so a response is
// read by namespace and not by prefix. A body may use t: and i: freely.
std::string Envelope(const std::string& body) {
  return R"(<e:Envelope xmlns:e="http://schemas.xmlsoap.org/soap/envelope/" xmlns:t="urn:t"
      xmlns:i="http://www.w3.org/2001/XMLSchema-instance"><e:Body>)" +
         body + "</e:Body></e:Envelope>";
}

std::string RequestBody(const std::string& request) {
  // 11 is the length of "<soap:Body>", so the result starts just behind the tag. The search only
  // matches a tag written without attributes.
  std::size_t start = request.find("<soap:Body>") + 11;
  return request.substr(start, request.find("</soap:Body>") - start);
}

TEST(SoapMessage, InlineTypesRepeatedArraysAndUnqualifiedElements) {
  WsdlDescription description;
  // count stands in both elements, which makes it an in-out parameter, while OpResult is in the
  // response alone. Its form="qualified" overrides the schema's unqualified default for the
  // request, so it alone gets the m: prefix below.
  const WsdlOperation& op = Read(description, Description(R"(
    <s:element name="Op"><s:complexType><s:sequence>
      <s:element name="ids" type="s:int" maxOccurs="unbounded"/>
      <s:element name="note" type="s:string" minOccurs="0" nillable="true"/>
      <s:element name="count" type="s:int" form="qualified"/>
    </s:sequence></s:complexType></s:element>
    <s:element name="OpResponse"><s:complexType><s:sequence>
      <s:element name="OpResult" type="s:int" maxOccurs="unbounded"/>
      <s:element name="count" type="s:int"/>
    </s:sequence></s:complexType></s:element>)"));
  ASSERT_EQ(op.parameters.size(), 3u);
  EXPECT_EQ(op.soapAction, "urn:t/Op");
  // An element that repeats directly in the request is an array of its own type, with no wrapper
  // type in between.
  EXPECT_EQ(DotNetNameOf(op.parameters[0], u"Svc"), u"System.Int32[]");
  std::vector<ParameterValue> values(3);
  // An array item without text is written as a nil element, so the items after it keep their
  // positions.
  values[0] = {true, std::nullopt, {u"1", std::nullopt, u"3"}};
  // note has neither text nor items. It is still written, as a nil element, although minOccurs="0"
  // would let it be absent.
  values[1] = {true, std::nullopt, {}};
  // The writer escapes the text but does not hold it against s:int: "<&>" goes out as
  // &lt;&amp;&gt;.
  values[2] = {true, u"<&>", {}};
  EXPECT_EQ(RequestBody(WriteSoapRequest(op, values)),
            "<m:Op xmlns:m=\"urn:t\"><ids>1</ids><ids xsi:nil=\"true\"/><ids>3</ids><note xsi:nil=\"true\"/>"
            "<m:count>&lt;&amp;&gt;</m:count></m:Op>");

  // The in-out parameter's element is that parameter's result; the other one is the return value.
  SoapResponse response;
  std::u16string error;
  // count sits between the two OpResult elements on purpose. Repeated elements are gathered by
  // name, so 4 and 5 end up in one array even though they are not adjacent.
  ASSERT_TRUE(ReadSoapResponse(Envelope("<t:OpResponse><OpResult>4</OpResult><count>7</count><OpResult>5</OpResult>"
                                        "</t:OpResponse>"),
                               op, response, error))
      << Utf16ToUtf8(error);
  EXPECT_EQ(response.returned.values, (std::vector<WSVariant>{WSVariant::OfInteger(WSVariantKind::Int32, 4),
                                                              WSVariant::OfInteger(WSVariantKind::Int32, 5)}));
  // outputs is indexed like op.parameters, so count is found at 2, its place in the request.
  EXPECT_EQ(response.outputs.at(2).value, WSVariant::OfInteger(WSVariantKind::Int32, 7));
  EXPECT_EQ(response.outputs.at(0).shape, ValueShape::Unsupported);  // not in the response's schema
}

TEST(SoapMessage, DerivedTypesReferencesAndFieldsInAnyOrder) {
  WsdlDescription description;
  // Types are used ahead of their declaration: Item refers to Day and label, and Day restricts
  // Stamp, which comes after it. Day therefore resolves through two steps to s:date. Items holds
  // nothing but one repeated element, the usual shape of a wrapped array.
  const WsdlOperation& op = Read(description, Description(R"(
    <s:complexType name="Base"><s:sequence><s:element name="id" type="s:long"/></s:sequence></s:complexType>
    <s:complexType name="Item"><s:complexContent><s:extension base="t:Base"><s:sequence>
      <s:element ref="t:label"/><s:element name="when" type="t:Day"/><s:element name="more" type="t:Base"/>
    </s:sequence></s:extension></s:complexContent></s:complexType>
    <s:simpleType name="Day"><s:restriction base="t:Stamp"/></s:simpleType>
    <s:simpleType name="Stamp"><s:restriction base="s:date"/></s:simpleType>
    <s:element name="label" type="s:string"/>
    <s:complexType name="Items"><s:sequence><s:element name="Item" type="t:Item" maxOccurs="unbounded"
      nillable="true"/></s:sequence></s:complexType>
    <s:element name="Op"><s:complexType/></s:element>
    <s:element name="OpResponse"><s:complexType><s:sequence><s:element name="OpResult" type="t:Items"/>
    </s:sequence></s:complexType></s:element>)",
                                                          "qualified"));
  ASSERT_EQ(op.outputs.size(), 1u);
  // The type named is that of the items, not the wrapper Items, and the second argument becomes
  // its namespace. For System.Int32[] in the test above it leaves no trace.
  EXPECT_EQ(DotNetNameOf(op.outputs[0], u"Svc"), u"Svc.Item");
  EXPECT_EQ(op.outputs[0].shape, ValueShape::StructureArray);
  EXPECT_TRUE(op.outputs[0].wrapped);
  // An empty complexType gives an operation without parameters, and the request element is still
  // written.
  EXPECT_EQ(RequestBody(WriteSoapRequest(op, {})), "<m:Op xmlns:m=\"urn:t\"></m:Op>");

  SoapResponse response;
  std::u16string error;
  // The fields arrive as when, label, more, id, which is not the order of the schema, and the
  // second item is nil.
  ASSERT_TRUE(ReadSoapResponse(
      Envelope("<t:OpResponse><t:OpResult><t:Item><t:when>2006-03-04+02:00</t:when><t:label>b</t:label>"
               "<t:more><t:id>1</t:id></t:more><t:id>-5</t:id></t:Item><t:Item i:nil=\"true\"/></t:OpResult>"
               "</t:OpResponse>"),
      op, response, error))
      << Utf16ToUtf8(error);
  ASSERT_EQ(response.returned.rows.size(), 2u);
  // A row follows the schema with the base type's fields first: id, label, when, more. The date
  // becomes midnight of the same day and its +02:00 is dropped without shifting the time. The
  // nested structure more yields Null although the response fills it.
  EXPECT_EQ(response.returned.rows[0],
            (WSStructure{WSVariant::OfText(WSVariantKind::Int64, u"-5"), WSVariant::OfText(WSVariantKind::Text, u"b"),
                         WSVariant::OfText(WSVariantKind::DateTime, u"2006-03-04T00:00:00"), WSVariant::Null()}));
  // A nil item keeps its row, with a Null for each of the four fields, so row numbers still match
  // the items sent.
  EXPECT_EQ(response.returned.rows[1], WSStructure(4, WSVariant::Null()));
}

TEST(SoapMessage, DescriptionsThatCannotBeReadSayWhy) {
  // The first document is well-formed XML but lacks the WSDL namespace. In the third, the type Op
  // has an element of type Op, which could never be laid out as a finite list of fields. The last
  // one has an empty schema, so the message part's t:Op leads nowhere.
  const std::pair<std::string, std::string> cases[] = {
      {"<definitions/>", "the document is no WSDL 1.1 description"},
      {"<a", "Couldn't find end of Start Tag a"},
      {Description("<s:element name=\"Op\" type=\"t:Op\"/><s:complexType name=\"Op\"><s:sequence>"
                   "<s:element name=\"again\" type=\"t:Op\"/></s:sequence></s:complexType>"),
       "the type Op contains itself"},
      {Description("<s:element name=\"Op\" type=\"u:Op\"/>"), "the prefix u is not declared"},
      {Description(""), "the element Op is not declared"},
  };
  for (const auto& [text, why] : cases) {
    WsdlDescription description;
    std::u16string error;
    EXPECT_FALSE(ReadWsdl(text, description, error));
    // Only the beginning of the message is compared, so it may go on with further detail.
    EXPECT_EQ(Utf16ToUtf8(error).substr(0, why.size()), why);
  }
}

}  // namespace
}  // namespace rp::runtime::ws
