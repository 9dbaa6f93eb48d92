#pragma once
// The SOAP 1.1 messages of one document/literal operation: the request made from the parameters set, and the
// response read into results by the schema of the operation's response element.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ws/ws_value.h"
#include "runtime/ws/wsdl_model.h"

namespace rp::runtime::ws {

// A parameter as set: a value (null for nil) or the elements of an array, in their lexical forms.
struct ParameterValue {
  bool set = false;
  std::optional<std::u16string> value;
  std::vector<std::optional<std::u16string>> elements;
};

// The request envelope, UTF-8. A parameter not set is left out; a null one is sent nil.
std::string WriteSoapRequest(const WsdlOperation& operation, const std::vector<ParameterValue>& parameters);

// One result: what the response held for a parameter or the return value.
struct ResultValue {
  ValueShape shape = ValueShape::Unsupported;
  WSVariant value;                // Simple; Null when nil or absent
  std::vector<WSVariant> values;  // SimpleArray
  std::vector<WSStructure> rows;  // Structure (one row) and StructureArray
};

struct SoapResponse {
  bool fault = false;
  std::u16string faultCode, faultString;
  ResultValue returned;              // the return value
  std::vector<ResultValue> outputs;  // by parameter index; out and in-out parameters
};

// Reads a response envelope; false with `error` when it is no SOAP 1.1 envelope or holds a value its schema type
// cannot take. A fault is a response too (`fault` set).
bool ReadSoapResponse(std::string_view bytes, const WsdlOperation& operation, SoapResponse& response,
                      std::u16string& error);

}  // namespace rp::runtime::ws
