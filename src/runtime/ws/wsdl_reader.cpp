/*
 * Turns the parsed XML tree of a WSDL document into a WsdlDescription. ReadWsdl parses the bytes
 * and runs a Reader over the tree, which first indexes messages, port types, bindings and schema
 * declarations by name and then follows each service through port, binding and operation to the
 * wrapper elements. Schema types are worked out on demand, when an operation's message leads to
 * them, and named complex types are kept so that later uses share one structure. A broken
 * reference or too deep a nesting is thrown as Failure and ends the whole read with an empty
 * description, whereas an operation that is understood but cannot be called stays listed with its
 * refusal.
 */
#include "runtime/ws/wsdl_reader.h"

#include <map>
#include <set>
#include <utility>

#include "runtime/files/text_encoding.h"
#include "runtime/ws/safe_xml.h"

namespace rp::runtime::ws {

namespace {

constexpr std::string_view kWsdl = "http://schemas.xmlsoap.org/wsdl/";
constexpr std::string_view kSoap11 = "http://schemas.xmlsoap.org/wsdl/soap/";
constexpr std::string_view kXsd = "http://www.w3.org/2001/XMLSchema";
// Nesting of types within types beyond this is refused, so that a hostile schema cannot exhaust the stack.
constexpr int kMaxTypeDepth = 32;

using QName = std::pair<std::string, std::string>;  // namespace, local name

std::u16string Widen(std::string_view text) {
  return Utf8ToUtf16(text);
}

// Thrown from any depth of the Reader and caught in ReadWsdl, where the text becomes the caller's
// error. It ends the reading of the whole document; a problem that concerns a single operation
// goes into WsdlOperation::refusal instead.
struct Failure {
  std::string text;
};

// A top-level schema declaration together with the settings of the schema it stands in. A document
// may hold several schemas, and a declaration reached by name from another one must still be read
// with its own target namespace and element form.
struct SchemaNode {
  xmlNode* node = nullptr;
  bool qualified = false;  // elementFormDefault of its schema
  std::string targetNs;
};

class Reader {
 public:
  Reader(xmlDoc* doc, WsdlDescription& description) : doc_(doc), description_(description) {}

  // Two passes over the children of the root: the first fills the name maps, the second reads the
  // services. A service may stand before the binding, messages or types it refers to, so reading
  // it in the first pass would report declared names as missing.
  void Read() {
    xmlNode* root = xmlDocGetRootElement(doc_);
    if (!IsElement(root, kWsdl, "definitions")) throw Failure{"the document is no WSDL 1.1 description"};
    for (xmlNode* child = FirstElement(root); child; child = NextElement(child)) {
      if (IsElement(child, kWsdl, "types"))
        IndexTypes(child);
      else if (IsElement(child, kWsdl, "message"))
        messages_[Attribute(child, "name")] = child;
      else if (IsElement(child, kWsdl, "portType"))
        portTypes_[Attribute(child, "name")] = child;
      else if (IsElement(child, kWsdl, "binding"))
        bindings_[Attribute(child, "name")] = child;
    }
    for (xmlNode* child = FirstElement(root); child; child = NextElement(child))
      if (IsElement(child, kWsdl, "service")) ReadService(child);
  }

 private:
  // Indexes the top-level declarations of each inline schema under target namespace and local
  // name. Elements, complex types and simple types have separate maps because an element and a
  // type may share a name. When a name is declared twice in one map, the later declaration
  // replaces the earlier.
  void IndexTypes(xmlNode* types) {
    for (xmlNode* schema = FirstElement(types); schema; schema = NextElement(schema)) {
      if (!IsElement(schema, kXsd, "schema")) continue;
      std::string targetNs = Attribute(schema, "targetNamespace");
      bool qualified = Attribute(schema, "elementFormDefault") == "qualified";
      for (xmlNode* item = FirstElement(schema); item; item = NextElement(item)) {
        if (NamespaceOf(item) != kXsd) continue;
        QName name{targetNs, Attribute(item, "name")};
        SchemaNode entry{item, qualified, targetNs};
        std::string_view kind = NameOf(item);
        if (kind == "element")
          elements_[name] = entry;
        else if (kind == "complexType")
          complexTypes_[name] = entry;
        else if (kind == "simpleType")
          simpleTypes_[name] = entry;
      }
    }
  }

  // A prefixed name of an attribute value, resolved against the namespaces in scope at `node`.
  QName Resolve(xmlNode* node, const std::string& text) {
    // "tns:Order" splits into the prefix "tns" and the local name "Order"; a text without a colon
    // is all local name and has an empty prefix.
    std::size_t colon = text.find(':');
    std::string prefix = colon == std::string::npos ? "" : text.substr(0, colon);
    std::string local = colon == std::string::npos ? text : text.substr(colon + 1);
    // A null prefix asks libxml2 for the default namespace. If there is none the name is in no
    // namespace, which is legal, so just an undeclared prefix is a failure.
    xmlNs* ns = xmlSearchNs(doc_, node, prefix.empty() ? nullptr : reinterpret_cast<const xmlChar*>(prefix.c_str()));
    if (!ns && !prefix.empty()) throw Failure{"the prefix " + prefix + " is not declared"};
    return {ns && ns->href ? reinterpret_cast<const char*>(ns->href) : "", local};
  }

  // Messages, port types and bindings are looked up by local name alone: they are all children of
  // the one definitions element, so the prefix adds nothing to tell them apart. Schema names may
  // come from several namespaces and go through Resolve.
  static std::string LocalPart(const std::string& text) {
    std::size_t colon = text.find(':');
    return colon == std::string::npos ? text : text.substr(colon + 1);
  }

  // A simple type by name: the built-in one, or a restriction of one (a string of length 1 is a character).
  XsdType SimpleTypeOf(const QName& name, int depth) {
    // Names in the schema namespace end the search in the table of built-in types. Another name
    // leads to its declaration and one level deeper, so two simple types that restrict each other
    // run into the depth limit and fail instead of recursing without end.
    if (name.first == kXsd) return XsdTypeFromLocalName(name.second);
    auto found = simpleTypes_.find(name);
    if (found == simpleTypes_.end()) return XsdType::Unsupported;
    return SimpleTypeNode(found->second.node, depth + 1);
  }

  // Works out the type from the first restriction child. The base comes from its base attribute
  // or, without one, from a simpleType nested in it. Facets such as enumeration or pattern do not
  // change the result: a string limited to a list of words is still String.
  XsdType SimpleTypeNode(xmlNode* simpleType, int depth) {
    if (depth > kMaxTypeDepth) throw Failure{"types nest too deeply"};
    for (xmlNode* child = FirstElement(simpleType); child; child = NextElement(child)) {
      if (!IsElement(child, kXsd, "restriction")) continue;
      XsdType base = XsdType::Unsupported;
      bool hasBase = false;
      std::string baseText = Attribute(child, "base", &hasBase);
      if (hasBase) base = SimpleTypeOf(Resolve(child, baseText), depth);
      // The nested simpleType and the facets are handled in one loop, in document order. That
      // works because a schema puts the nested type before the facets, so base is already known
      // when a length facet is tested.
      for (xmlNode* facet = FirstElement(child); facet; facet = NextElement(facet)) {
        if (!hasBase && IsElement(facet, kXsd, "simpleType")) base = SimpleTypeNode(facet, depth + 1);
        if (base == XsdType::String && (IsElement(facet, kXsd, "maxLength") || IsElement(facet, kXsd, "length")) &&
            Attribute(facet, "value") == "1")
          base = XsdType::Char;
      }
      return base;
    }
    return XsdType::Unsupported;  // lists and unions
  }

  // A name has three states in structures_: absent means not read yet, null means being read now,
  // and a pointer means done. Meeting null therefore means that the type was reached again from
  // within itself, as when a Node has a field of type Node. A name that is no declared complex
  // type gives nullptr, which callers must check.
  const SchemaStructure* StructureOf(const QName& name, int depth) {
    if (auto known = structures_.find(name); known != structures_.end()) {
      if (!known->second) throw Failure{"the type " + name.second + " contains itself"};
      return known->second;
    }
    auto found = complexTypes_.find(name);
    if (found == complexTypes_.end()) return nullptr;
    // Must be set before ReadFields, which may come back here for the same name; without the mark
    // a recursive type would be noticed just by the depth limit.
    structures_[name] = nullptr;
    // The reference stays good while nested types add more structures, since a deque does not move
    // its elements when it grows at the end. A vector here would leave both this reference and the
    // fields' structure pointers dangling.
    SchemaStructure& structure = description_.structures.emplace_back();
    structure.name = name.second;
    ReadFields(found->second.node, found->second, structure.fields, depth + 1);
    structures_[name] = &structure;
    return &structure;
  }

  // The elements of a complex type's sequence (or all, or choice), with those of the type it extends first.
  void ReadFields(xmlNode* complexType, const SchemaNode& schema, std::vector<SchemaField>& fields, int depth) {
    // The depth is passed on through types, groups and elements alike, so the limit covers their
    // combined nesting and not each kind by itself.
    if (depth > kMaxTypeDepth) throw Failure{"types nest too deeply"};
    for (xmlNode* child = FirstElement(complexType); child; child = NextElement(child)) {
      if (NamespaceOf(child) != kXsd) continue;
      std::string_view kind = NameOf(child);
      if (kind == "sequence" || kind == "all" || kind == "choice") {
        ReadParticles(child, schema, fields, depth);
      } else if (kind == "complexContent") {
        // A derived type holds its own sequence inside the extension or restriction element, so
        // that element is read in turn as if it were the complex type.
        for (xmlNode* derivation = FirstElement(child); derivation; derivation = NextElement(derivation)) {
          if (!IsElement(derivation, kXsd, "extension") && !IsElement(derivation, kXsd, "restriction")) continue;
          bool extension = NameOf(derivation) == "extension";
          // An extension lists just what it adds, so the parent's fields are copied in front: a
          // base with A and B extended by C gives A, B, C. A restriction repeats the content it
          // keeps, and copying the base there would double those fields.
          if (extension) {
            QName base = Resolve(derivation, Attribute(derivation, "base"));
            if (const SchemaStructure* parent = StructureOf(base, depth))
              fields.insert(fields.end(), parent->fields.begin(), parent->fields.end());
          }
          ReadFields(derivation, schema, fields, depth + 1);
        }
      }
    }
  }

  // Nested sequences and choices are flattened into the same field list in document order.
  // Particles of other kinds, such as a wildcard, add no field.
  void ReadParticles(xmlNode* group, const SchemaNode& schema, std::vector<SchemaField>& fields, int depth) {
    if (depth > kMaxTypeDepth) throw Failure{"types nest too deeply"};
    for (xmlNode* particle = FirstElement(group); particle; particle = NextElement(particle)) {
      if (IsElement(particle, kXsd, "element")) {
        fields.push_back(ReadElement(particle, schema, false, depth + 1));
      } else if (IsElement(particle, kXsd, "sequence") || IsElement(particle, kXsd, "choice")) {
        ReadParticles(particle, schema, fields, depth + 1);
      }
    }
  }

  // One element declaration (local, or top-level when `global`), with its shape worked out.
  SchemaField ReadElement(xmlNode* element, const SchemaNode& schema, bool global, int depth) {
    if (depth > kMaxTypeDepth) throw Failure{"types nest too deeply"};
    SchemaField field;
    std::string maxOccurs = Attribute(element, "maxOccurs");
    // An absent maxOccurs means one occurrence, so it does not count as repeated, and neither do
    // "0" and "1". "unbounded" and any other number, such as "5", make the element an array.
    bool repeated = maxOccurs == "unbounded" || (!maxOccurs.empty() && maxOccurs != "0" && maxOccurs != "1");
    field.optional = Attribute(element, "minOccurs") == "0";
    field.nillable = Attribute(element, "nillable") == "true";
    bool hasRef = false;
    std::string ref = Attribute(element, "ref", &hasRef);
    if (hasRef) {
      QName name = Resolve(element, ref);
      auto target = elements_.find(name);
      if (target == elements_.end()) throw Failure{"the element " + name.second + " is not declared"};
      // Name, namespace and type come from the referenced top-level element, read with the
      // settings of its own schema. How often it occurs is said at the place of the reference,
      // hence optional and the repetition are taken from there.
      SchemaField referenced = ReadElement(target->second.node, target->second, true, depth + 1);
      referenced.optional = field.optional;
      if (repeated) MakeRepeated(referenced);
      return referenced;
    }
    field.name = Attribute(element, "name");
    std::string form = Attribute(element, "form");
    // Top-level elements are always in the target namespace. For a local one its own form
    // attribute decides, and elementFormDefault counts only when form is absent:
    // form="unqualified" in a qualified schema leaves ns empty.
    bool qualified = global || form == "qualified" || (form.empty() && schema.qualified);
    field.ns = qualified ? schema.targetNs : "";
    bool hasType = false;
    std::string typeText = Attribute(element, "type", &hasType);
    const SchemaStructure* structure = nullptr;
    if (hasType) {
      QName type = Resolve(element, typeText);
      // The simple reading is tried first, and a complex type is looked up only when it gives
      // nothing. A built-in type the table does not know, being in the schema namespace, is not
      // looked up further and leaves the field Unsupported.
      field.type = SimpleTypeOf(type, depth);
      if (field.type == XsdType::Unsupported && type.first != kXsd) structure = StructureOf(type, depth);
    } else {
      for (xmlNode* child = FirstElement(element); child; child = NextElement(child)) {
        if (IsElement(child, kXsd, "simpleType")) field.type = SimpleTypeNode(child, depth + 1);
        if (IsElement(child, kXsd, "complexType")) {
          // An inline type has no name to be found by, so it is not entered in structures_ and
          // takes the name of its element. It lives in the same deque as the named ones, for the
          // same stable address.
          SchemaStructure& anonymous = description_.structures.emplace_back();
          anonymous.name = field.name;
          ReadFields(child, schema, anonymous.fields, depth + 1);
          structure = &anonymous;
        }
      }
      if (field.type == XsdType::Unsupported && !structure) field.type = XsdType::String;  // xs:anyType text
    }
    if (field.type != XsdType::Unsupported) {
      field.shape = ValueShape::Simple;
    } else if (structure) {
      field.structure = structure;
      field.shape = ValueShape::Structure;
      // A type of one repeated element is an array wrapper.
      if (structure->fields.size() == 1 && structure->fields[0].shape != ValueShape::Unsupported &&
          IsRepeatedItem(structure->fields[0])) {
        // Folds the wrapper into the field. For an element "Ids" whose type holds one repeated
        // element "int" of type xs:int, the field keeps the name "Ids", gets itemName "int", type
        // Int and shape SimpleArray, and its structure becomes null again. Name, ns and nillable
        // of the field stay those of the outer element.
        const SchemaField& item = structure->fields[0];
        field.wrapped = true;
        field.itemName = item.name;
        field.itemNs = item.ns;
        field.itemNillable = item.nillable;
        field.type = item.type;
        field.structure = item.structure;
        field.shape = item.shape;
      }
    }
    // Must follow the folding above: a wrapper that is itself repeated is then recognised as an
    // array of arrays and becomes Unsupported.
    if (repeated) MakeRepeated(field);
    return field;
  }

  // Fields that are arrays by repetition, not by wrapping, are kept as such until a wrapper takes them.
  static bool IsRepeatedItem(const SchemaField& field) {
    // A field that is already wrapped does not count. A structure Order whose one field is a
    // wrapped array Lines thus stays a structure with an array in it, and is not mistaken for an
    // array itself.
    return !field.wrapped && (field.shape == ValueShape::SimpleArray || field.shape == ValueShape::StructureArray);
  }

  // Turns a single value into an array of it. A field that is Unsupported matches no branch and
  // stays so.
  static void MakeRepeated(SchemaField& field) {
    if (field.wrapped || field.shape == ValueShape::SimpleArray || field.shape == ValueShape::StructureArray) {
      field.shape = ValueShape::Unsupported;  // arrays of arrays
    } else if (field.shape == ValueShape::Simple) {
      field.shape = ValueShape::SimpleArray;
    } else if (field.shape == ValueShape::Structure) {
      field.shape = ValueShape::StructureArray;
    }
  }

  // The fields of a message's wrapper element; false when the message is not one wrapper element.
  bool ReadWrapper(xmlNode* portOperation, const char* direction, std::string& name, std::string& ns,
                   std::vector<SchemaField>& fields) {
    xmlNode* io = nullptr;
    for (xmlNode* child = FirstElement(portOperation); child; child = NextElement(child))
      if (IsElement(child, kWsdl, direction)) io = child;
    // A missing output is accepted and leaves name and fields empty; a missing input returns
    // false, which the caller turns into a refusal.
    if (!io) return std::string_view(direction) == "output";  // one-way operations have no response
    auto message = messages_.find(LocalPart(Attribute(io, "message")));
    if (message == messages_.end()) throw Failure{"the message " + Attribute(io, "message") + " is not declared"};
    xmlNode* part = nullptr;
    int parts = 0;
    for (xmlNode* child = FirstElement(message->second); child; child = NextElement(child))
      if (IsElement(child, kWsdl, "part")) {
        part = child;
        ++parts;
      }
    // A message without parts is valid and carries nothing, so the operation stays callable with
    // no fields.
    if (parts == 0) return true;
    bool hasElement = false;
    std::string elementText = part ? Attribute(part, "element", &hasElement) : "";
    // Several parts, or a part that names a type instead of an element, do not fit the one-wrapper
    // form. That concerns this operation alone, so it is reported by false and not by a Failure.
    if (parts != 1 || !hasElement) return false;
    QName elementName = Resolve(part, elementText);
    auto element = elements_.find(elementName);
    if (element == elements_.end()) throw Failure{"the element " + elementName.second + " is not declared"};
    name = elementName.second;
    ns = elementName.first;
    // Each wrapper starts at depth 0, so the nesting limit applies per message element and is not
    // used up by the operations before it.
    SchemaField wrapper = ReadElement(element->second.node, element->second, true, 0);
    if (wrapper.shape != ValueShape::Structure || wrapper.wrapped) return false;
    fields = wrapper.structure->fields;
    return true;
  }

  void ReadService(xmlNode* serviceNode) {
    // Added before its ports are looked at, so a service without a SOAP 1.1 port is still found by
    // name, with an empty address and no operations.
    WsdlService& service = description_.services.emplace_back();
    service.name = Attribute(serviceNode, "name");
    for (xmlNode* port = FirstElement(serviceNode); port; port = NextElement(port)) {
      if (!IsElement(port, kWsdl, "port")) continue;
      xmlNode* address = nullptr;
      for (xmlNode* child = FirstElement(port); child; child = NextElement(child))
        if (IsElement(child, kSoap11, "address")) address = child;
      if (!address) continue;  // SOAP 1.2 and HTTP ports
      auto binding = bindings_.find(LocalPart(Attribute(port, "binding")));
      if (binding == bindings_.end()) throw Failure{"the binding " + Attribute(port, "binding") + " is not declared"};
      service.address = Attribute(address, "location");
      ReadBinding(binding->second, service);
      // The first port with a SOAP 1.1 address decides; further ports of the service are not read,
      // so its operations are not listed twice.
      return;
    }
  }

  // Lists the operations of a binding and decides for each whether it can be called. The style
  // starts as "document", is replaced by the style of the SOAP binding element if given, and that
  // again by the operation's own.
  void ReadBinding(xmlNode* binding, WsdlService& service) {
    std::string bindingStyle = "document";
    for (xmlNode* child = FirstElement(binding); child; child = NextElement(child))
      if (IsElement(child, kSoap11, "binding")) {
        bool present = false;
        std::string style = Attribute(child, "style", &present);
        if (present) bindingStyle = style;
      }
    auto portType = portTypes_.find(LocalPart(Attribute(binding, "type")));
    if (portType == portTypes_.end()) throw Failure{"the port type " + Attribute(binding, "type") + " is not declared"};
    for (xmlNode* operation = FirstElement(binding); operation; operation = NextElement(operation)) {
      if (!IsElement(operation, kWsdl, "operation")) continue;
      // Added before any check, so a refused operation is still listed under its name with the
      // reason.
      WsdlOperation& op = service.operations.emplace_back();
      op.name = Attribute(operation, "name");
      std::string style = bindingStyle;
      for (xmlNode* child = FirstElement(operation); child; child = NextElement(child)) {
        if (IsElement(child, kSoap11, "operation")) {
          op.soapAction = Attribute(child, "soapAction");
          bool present = false;
          std::string own = Attribute(child, "style", &present);
          if (present) style = own;
        }
        if (IsElement(child, kWsdl, "input") || IsElement(child, kWsdl, "output")) {
          for (xmlNode* body = FirstElement(child); body; body = NextElement(body))
            if (IsElement(body, kSoap11, "body") && Attribute(body, "use") != "literal")
              op.refusal = Attribute(body, "use") + " use";
        }
      }
      // Set after the use check and overwrites it: an operation with rpc style and encoded use is
      // refused as "rpc style".
      if (style != "document") op.refusal = style + " style";
      // Refused operations stop here, before their messages are resolved. An rpc message need not
      // name elements at all, and following it would add nothing the caller could use.
      if (!op.refusal.empty()) continue;
      xmlNode* portOperation = nullptr;
      for (xmlNode* child = FirstElement(portType->second); child; child = NextElement(child))
        if (IsElement(child, kWsdl, "operation") && Attribute(child, "name") == op.name) portOperation = child;
      if (!portOperation) throw Failure{"the operation " + op.name + " is not in its port type"};
      // The input is read first, so parameters may already be filled when the output is what leads
      // to the refusal. Look at refusal before using the fields.
      if (!ReadWrapper(portOperation, "input", op.requestName, op.requestNs, op.parameters) ||
          !ReadWrapper(portOperation, "output", op.responseName, op.responseNs, op.outputs))
        op.refusal = "messages that are not one wrapper element";
    }
  }

  xmlDoc* doc_;
  // Filled in place while reading; ReadWsdl clears it when a Failure cuts the reading short.
  WsdlDescription& description_;
  std::map<QName, SchemaNode> elements_, complexTypes_, simpleTypes_;
  std::map<QName, const SchemaStructure*> structures_;
  // These maps, like the schema maps above, point at nodes owned by the document, so a Reader must
  // not outlive doc_. What goes into the description is copied into strings and does not depend on
  // the tree.
  std::map<std::string, xmlNode*> messages_, portTypes_, bindings_;
};

}  // namespace

// The match is exact and the first of equal names wins. The pointer leads into the services vector
// and is valid only as long as that vector is unchanged.
const WsdlService* WsdlDescription::FindService(std::string_view name) const {
  for (const auto& service : services)
    if (service.name == name) return &service;
  return nullptr;
}

std::u16string DotNetNameOf(const SchemaField& field, std::u16string_view structurePrefix) {
  switch (field.shape) {
    case ValueShape::Simple:
      return std::u16string(DotNetTypeName(field.type));
    case ValueShape::SimpleArray: {
      std::u16string_view name = DotNetTypeName(field.type);
      // An unsupported element type has an empty name; it must stay empty and not become a bare
      // "[]", since empty is how callers recognise it.
      return name.empty() ? std::u16string() : std::u16string(name) + u"[]";
    }
    case ValueShape::Structure:
    case ValueShape::StructureArray:
      return std::u16string(structurePrefix) + u"." + Widen(field.structure->name);
    default:
      return {};
  }
}

// The description is emptied at the start and again after a Failure, so on false the caller never
// sees a half-read one. On success error is left as it was. The parsed tree is released on return.
bool ReadWsdl(std::string_view bytes, WsdlDescription& description, std::u16string& error) {
  description = {};
  std::string parseError;
  XmlDocPtr doc = ParseSafeXml(bytes, parseError);
  if (!doc) {
    error = Widen(parseError);
    return false;
  }
  try {
    Reader(doc.get(), description).Read();
  } catch (const Failure& failure) {
    description = {};
    error = Widen(failure.text);
    return false;
  }
  return true;
}

}  // namespace rp::runtime::ws
