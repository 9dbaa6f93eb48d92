#pragma once
// What the engine keeps of a WSDL 1.1 document: its services with their SOAP 1.1 addresses, each operation's
// request and response elements, and the schema types of their parameters. Names are UTF-8, as in the document.

#include <deque>
#include <string>
#include <vector>

#include "runtime/ws/xsd_types.h"

namespace rp::runtime::ws {

struct SchemaStructure;

// How a parameter, a result or a field holds its value.
enum class ValueShape { Unsupported, Simple, SimpleArray, Structure, StructureArray };

// An element of a sequence: a parameter of a request, a result of a response, a field of a structure.
struct SchemaField {
  std::string name;
  std::string ns;  // empty: unqualified
  ValueShape shape = ValueShape::Unsupported;
  XsdType type = XsdType::Unsupported;         // Simple and SimpleArray: the value's or element's type
  const SchemaStructure* structure = nullptr;  // Structure and StructureArray
  bool nillable = false;
  bool optional = false;  // minOccurs 0
  // An array is either the element repeated, or a wrapper element holding one repeated item element.
  bool wrapped = false;
  std::string itemName, itemNs;
  bool itemNillable = false;
};

struct SchemaStructure {
  std::string name;
  std::vector<SchemaField> fields;
};

struct WsdlOperation {
  std::string name;
  std::string soapAction;
  // Empty when the operation can be called; else why not ("rpc style", "encoded use").
  std::string refusal;
  std::string requestName, requestNs;
  std::vector<SchemaField> parameters;
  std::string responseName, responseNs;
  std::vector<SchemaField> outputs;
};

struct WsdlService {
  std::string name;
  std::string address;  // empty: no SOAP 1.1 port
  std::vector<WsdlOperation> operations;
};

struct WsdlDescription {
  std::vector<WsdlService> services;
  std::deque<SchemaStructure> structures;  // stable addresses for the fields that point at them

  const WsdlService* FindService(std::string_view name) const;
};

// The .NET type name of a value: "System.Int32", "System.Int32[]", "<prefix>.<structure>"; empty when unsupported.
std::u16string DotNetNameOf(const SchemaField& field, std::u16string_view structurePrefix);

}  // namespace rp::runtime::ws
