// Reading a saved SOAP response of 100,000 structures into rows of values, against a bare libxml2 parse of the
// same bytes (the baseline): both take the response from memory; the reader parses it and turns every field into a
// value typed by its schema type.
//
// As whole processes, on a saved file:
//   ws_response_bench --write FILE   saves the response
//   ws_response_bench --parse FILE   reads and parses it with libxml2 alone
//   ws_response_bench --read FILE    reads it into rows
// Without these arguments the program is a Google Benchmark program.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "runtime/ws/soap_message.h"
#include "runtime/ws/wsdl_reader.h"

namespace {

using namespace rp::runtime::ws;

// A generated SOAP response is either parsed by libxml2 alone or read into typed rows with the
// help of an embedded WSDL description. Response builds the bytes on first use and Operation reads
// the description on first use; both keep their result for the rest of the process. The benchmarks
// take the bytes from Response, while the command-line modes in main write them to a file or read
// them back from one. ReadRows reports the row count, which callers compare with kStructures to
// tell a complete read from a failed one.
constexpr int kStructures = 100000;

// The element names, their nesting and the namespace must agree with what MakeResponse writes. The
// schema is qualified, so every field there carries the tns prefix, and nillable is what permits
// the nil ratings.
constexpr std::string_view kDescription = R"(<?xml version="1.0" encoding="UTF-8"?>
<wsdl:definitions xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:wsdl="http://schemas.xmlsoap.org/wsdl/"
    xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/" xmlns:tns="urn:recordpane:shop" targetNamespace="urn:recordpane:shop">
  <wsdl:types>
    <xs:schema targetNamespace="urn:recordpane:shop" elementFormDefault="qualified">
      <xs:complexType name="Customer"><xs:sequence>
        <xs:element name="Id" type="xs:long" minOccurs="0" nillable="true"/>
        <xs:element name="Name" type="xs:string" minOccurs="0" nillable="true"/>
        <xs:element name="City" type="xs:string" minOccurs="0" nillable="true"/>
        <xs:element name="Balance" type="xs:decimal" minOccurs="0" nillable="true"/>
        <xs:element name="Joined" type="xs:dateTime" minOccurs="0" nillable="true"/>
        <xs:element name="Active" type="xs:boolean" minOccurs="0" nillable="true"/>
        <xs:element name="Rating" type="xs:double" minOccurs="0" nillable="true"/>
        <xs:element name="Visits" type="xs:int" minOccurs="0" nillable="true"/>
      </xs:sequence></xs:complexType>
      <xs:complexType name="CustomerArray"><xs:sequence>
        <xs:element name="Customer" type="tns:Customer" minOccurs="0" maxOccurs="unbounded" nillable="true"/>
      </xs:sequence></xs:complexType>
      <xs:complexType name="GetCustomers"><xs:sequence>
        <xs:element name="city" type="xs:string" minOccurs="0" nillable="true"/>
      </xs:sequence></xs:complexType>
      <xs:complexType name="GetCustomersResponse"><xs:sequence>
        <xs:element name="GetCustomersResult" type="tns:CustomerArray" minOccurs="0" nillable="true"/>
      </xs:sequence></xs:complexType>
      <xs:element name="GetCustomers" type="tns:GetCustomers"/>
      <xs:element name="GetCustomersResponse" type="tns:GetCustomersResponse"/>
    </xs:schema>
  </wsdl:types>
  <wsdl:message name="GetCustomers"><wsdl:part name="GetCustomers" element="tns:GetCustomers"/></wsdl:message>
  <wsdl:message name="GetCustomersResponse">
    <wsdl:part name="GetCustomersResponse" element="tns:GetCustomersResponse"/>
  </wsdl:message>
  <wsdl:portType name="Shop"><wsdl:operation name="GetCustomers">
    <wsdl:input message="tns:GetCustomers"/><wsdl:output message="tns:GetCustomersResponse"/>
  </wsdl:operation></wsdl:portType>
  <wsdl:binding name="Shop" type="tns:Shop">
    <soap:binding style="document" transport="http://schemas.xmlsoap.org/soap/http"/>
    <wsdl:operation name="GetCustomers"><soap:operation soapAction="GetCustomers"/>
      <wsdl:input><soap:body use="literal"/></wsdl:input><wsdl:output><soap:body use="literal"/></wsdl:output>
    </wsdl:operation>
  </wsdl:binding>
  <wsdl:service name="ShopService"><wsdl:port name="Shop" binding="tns:Shop">
    <soap:address location="http://127.0.0.1/"/></wsdl:port></wsdl:service>
</wsdl:definitions>)";

// The answer as the shop service writes it: every field present, a nil rating in every seventh structure.
std::string MakeResponse() {
  // The namespaces are declared once on the envelope, so the repeated structures need only the
  // prefixes.
  std::string out =
      "<?xml version='1.0' encoding='UTF-8'?>\n<soap11env:Envelope "
      "xmlns:soap11env=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:tns=\"urn:recordpane:shop\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><soap11env:Body><tns:GetCustomersResponse>"
      "<tns:GetCustomersResult>";
  // snprintf would cut a longer text silently. The longest structure text here is under 300 bytes,
  // but added fields have to be checked against this size.
  char buffer[512];
  for (int i = 0; i < kStructures; ++i) {
    // Structure 5 gets Id 4000000005, City 5, Balance 5.05, Joined 2020-06-06T05:05:35.000005 and
    // Active true. The ids lie beyond a signed 32-bit integer, so they need the long type, and
    // days stop at 28 so that every month is valid. The ü puts a two-byte UTF-8 character into
    // each name.
    std::snprintf(buffer, sizeof buffer,
                  "<tns:Customer><tns:Id>%lld</tns:Id><tns:Name>Customer %d Müller</tns:Name><tns:City>City %d"
                  "</tns:City><tns:Balance>%d.%02d</tns:Balance><tns:Joined>2020-%02d-%02dT%02d:%02d:%02d.%06d"
                  "</tns:Joined><tns:Active>%s</tns:Active>",
                  4000000000LL + i, i, i % 97, i % 100000, i % 100, 1 + i % 12, 1 + i % 28, i % 24, i % 60,
                  (i * 7) % 60, i % 1000000, i % 3 ? "true" : "false");
    out += buffer;
    // Structures 0, 7, 14 and so on get the nil form, 14286 in all; the element stays present but
    // holds no number.
    if (i % 7 == 0) {
      out += "<tns:Rating xsi:nil=\"true\"/>";
    } else {
      // The ratings run from 0 to 5 in steps of 0.5, and %g drops trailing zeros, so structure 5
      // reads 2.5 and structure 10 reads 5.
      std::snprintf(buffer, sizeof buffer, "<tns:Rating>%g</tns:Rating>", 0.5 * (i % 11));
      out += buffer;
    }
    std::snprintf(buffer, sizeof buffer, "<tns:Visits>%d</tns:Visits></tns:Customer>", i % 500);
    out += buffer;
  }
  out += "</tns:GetCustomersResult></tns:GetCustomersResponse></soap11env:Body></soap11env:Envelope>";
  return out;
}

const WsdlOperation& Operation() {
  // The operation pointer refers into this object, so the description must be static too and must
  // not be changed once it has been read.
  static WsdlDescription description;
  static const WsdlOperation* operation = [] {
    std::u16string error;
    // Without the operation no response can be read, so a description that fails to load ends the
    // process at once.
    if (!ReadWsdl(kDescription, description, error)) std::abort();
    return &description.services.front().operations.front();
  }();
  return *operation;
}

const std::string& Response() {
  static const std::string response = MakeResponse();
  return response;
}

bool BareParse(const std::string& bytes) {
  // XML_PARSE_NONET bars libxml2 from fetching anything over the network. The length is passed as
  // an int, which is ample for this response of some tens of megabytes.
  xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, XML_PARSE_NONET);
  bool ok = doc != nullptr;
  // The whole tree is built and released within the call, so both count in the measure. xmlFreeDoc
  // accepts the null of a failed parse.
  xmlFreeDoc(doc);
  return ok;
}

// A failed read gives 0, the same as a response without rows.
std::size_t ReadRows(const std::string& bytes) {
  SoapResponse response;
  std::u16string error;
  if (!ReadSoapResponse(bytes, Operation(), response, error)) return 0;
  return response.returned.rows.size();
}

void BareLibxml2Parse(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BareParse(Response()));
  // This is the size of the input, for relating the time to the amount of XML parsed.
  state.counters["bytes"] = static_cast<double>(Response().size());
}

void ReadResponse(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t rows = ReadRows(Response());
    // Comparing the count on every iteration keeps a read that fails or stops early from passing
    // as a fast one.
    if (rows != kStructures) state.SkipWithError("the response did not read");
    benchmark::DoNotOptimize(rows);
  }
}

BENCHMARK(BareLibxml2Parse)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadResponse)->Iterations(5)->Unit(benchmark::kMillisecond);

std::string ReadFile(const char* path) {
  // Opening at the end lets tellg give the file size. For a file that cannot be opened it gives
  // -1, which is raised to 0, so the result is an empty string.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

}  // namespace

// The file modes come before benchmark::Initialize, because the library would report their flags
// as unrecognized. They need exactly one file name; with any other number of arguments the flags
// do reach the library and the program returns 1.
int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the return.
    std::ofstream(argv[2], std::ios::binary) << Response();
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "--parse") == 0) return BareParse(ReadFile(argv[2])) ? 0 : 1;
  // The exit code is 0 only for exactly 100000 rows, so the file has to hold a full response such
  // as --write saves.
  if (argc == 3 && std::strcmp(argv[1], "--read") == 0) return ReadRows(ReadFile(argv[2])) == kStructures ? 0 : 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
