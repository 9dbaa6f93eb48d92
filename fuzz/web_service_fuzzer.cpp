// A web-service document, read both as a service description and as the answer of a fixed operation that returns
// an array of structures. Every operation of a description that reads gets a request written with its parameters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/ws/soap_message.h"
#include "runtime/ws/wsdl_reader.h"

namespace {

using namespace rp::runtime::ws;

// Op answers with OpResult, an array of S, followed by the decimal y. S has seven fields of seven
// different types, and only its field a is nillable. ReadWsdl must accept this text, because
// FixedOperation traps when it does not.
constexpr std::string_view kDescription =
    R"(<wsdl:definitions xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:wsdl="http://schemas.xmlsoap.org/wsdl/"
    xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/" xmlns:tns="urn:t" targetNamespace="urn:t"><wsdl:types>
<xs:schema targetNamespace="urn:t" elementFormDefault="qualified">
<xs:complexType name="S"><xs:sequence><xs:element name="a" type="xs:long" nillable="true"/>
<xs:element name="b" type="xs:string"/><xs:element name="c" type="xs:dateTime"/><xs:element name="d" type="xs:double"/>
<xs:element name="e" type="xs:boolean"/><xs:element name="f" type="xs:duration"/><xs:element name="g" type="xs:byte"/>
</xs:sequence></xs:complexType>
<xs:complexType name="SArray"><xs:sequence><xs:element name="S" type="tns:S" maxOccurs="unbounded"/></xs:sequence>
</xs:complexType>
<xs:element name="Op"><xs:complexType><xs:sequence><xs:element name="x" type="xs:int" maxOccurs="unbounded"/>
<xs:element name="y" type="xs:decimal"/></xs:sequence></xs:complexType></xs:element>
<xs:element name="OpResponse"><xs:complexType><xs:sequence><xs:element name="OpResult" type="tns:SArray"/>
<xs:element name="y" type="xs:decimal"/></xs:sequence></xs:complexType></xs:element>
</xs:schema></wsdl:types>
<wsdl:message name="in"><wsdl:part name="p" element="tns:Op"/></wsdl:message>
<wsdl:message name="out"><wsdl:part name="p" element="tns:OpResponse"/></wsdl:message>
<wsdl:portType name="P"><wsdl:operation name="Op"><wsdl:input message="tns:in"/><wsdl:output message="tns:out"/>
</wsdl:operation></wsdl:portType>
<wsdl:binding name="B" type="tns:P"><soap:binding style="document"/><wsdl:operation name="Op">
<soap:operation soapAction="Op"/><wsdl:input><soap:body use="literal"/></wsdl:input>
<wsdl:output><soap:body use="literal"/></wsdl:output></wsdl:operation></wsdl:binding>
<wsdl:service name="S"><wsdl:port name="P" binding="tns:B"><soap:address location="http://127.0.0.1/"/></wsdl:port>
</wsdl:service></wsdl:definitions>)";

// Reads the description once, on the first call, and hands out the same operation from then on.
// The description is static because the returned reference points into it; a local one would leave
// that reference dangling.
const WsdlOperation& FixedOperation() {
  static WsdlDescription description;
  static const WsdlOperation* operation = [] {
    std::u16string error;
    // A failure here comes from the constant above and not from the fuzz input, so the program
    // stops at once.
    if (!ReadWsdl(kDescription, description, error)) __builtin_trap();
    return &description.services.at(0).operations.at(0);
  }();
  return *operation;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A view of the input without a copy: its length comes from size, so zero bytes may occur inside
  // it and no terminator follows.
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  WsdlDescription description;
  std::u16string error;
  if (ReadWsdl(bytes, description, error)) {
    for (const auto& service : description.services)
      for (const auto& operation : service.operations) {
        // One entry for each parameter that the description declares; an operation without
        // parameters gets an empty list.
        std::vector<ParameterValue> parameters(operation.parameters.size());
        for (auto& parameter : parameters) {
          parameter.set = true;
          parameter.value = u"1";
          // Every parameter gets both a single value and a list, whatever its declared type. The
          // first element holds characters that XML text has to escape, the second is an absent
          // one.
          parameter.elements = {u"<&>", std::nullopt};
        }
        (void)WriteSoapRequest(operation, parameters);
        for (const auto& field : operation.outputs) (void)DotNetNameOf(field, u"S");
      }
  }
  // This reading runs even when the bytes were refused as a description.
  SoapResponse response;
  (void)ReadSoapResponse(bytes, FixedOperation(), response, error);
  // Refused input also returns 0, which lets libFuzzer keep it in the corpus if it reaches new
  // code.
  return 0;
}
