/*
 * Turns parameter values into a SOAP request string and walks a response's XML tree into typed
 * results, both driven by the operation's schema fields. Writing goes parameter by parameter
 * through WriteValue, which pairs the tag helpers and escapes the text. Reading first groups the
 * response's child elements by output field, then converts each group according to its shape, and
 * finally assigns it to a parameter or to the return value. A text that does not fit its type is
 * thrown as BadValue from any depth and becomes the error text in ReadSoapResponse. No state is
 * kept between calls.
 */
#include "runtime/ws/soap_message.h"

#include <libxml/tree.h>

#include <cstring>

#include "runtime/files/text_encoding.h"
#include "runtime/ws/safe_xml.h"

namespace rp::runtime::ws {

namespace {

constexpr std::string_view kEnvelope = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr const char* kInstance = "http://www.w3.org/2001/XMLSchema-instance";

// Copies unescaped runs whole and cuts only at the four special characters, so a surrogate pair is
// never split between two AppendUtf8 calls. For "a<b" the run "a" is written at i = 1, then
// "&lt;", start becomes 2, and the call after the loop writes "b".
void AppendEscaped(std::string& out, std::u16string_view text) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char* entity = nullptr;
    switch (text[i]) {
      case u'&':
        entity = "&amp;";
        break;
      case u'<':
        entity = "&lt;";
        break;
      case u'>':
        entity = "&gt;";
        break;
      // A literal carriage return would be normalised to a line feed by the receiving XML parser;
      // the character reference survives.
      case u'\r':
        entity = "&#13;";
        break;
      default:
        // Continues the for loop, so an ordinary character stays in the pending run.
        continue;
    }
    AppendUtf8(out, text.substr(start, i - start));
    out += entity;
    start = i + 1;
  }
  AppendUtf8(out, text.substr(start));
}

// An element start tag: prefix "m" stands for the request element's namespace; another namespace is declared
// on the element itself, and an unqualified element has no prefix (no default namespace is ever declared).
void OpenTag(std::string& out, const std::string& name, const std::string& ns, const std::string& requestNs, bool nil) {
  out += '<';
  if (ns.empty()) {
    out += name;
  } else if (ns == requestNs) {
    out += "m:" + name;
  } else {
    // The declaration's scope ends with this element, so a nested item of yet another namespace
    // can declare n again without a clash.
    out += "n:" + name + " xmlns:n=\"";
    AppendEscaped(out, Utf8ToUtf16(ns));
    out += '"';
  }
  if (nil)
    out += " xsi:nil=\"true\"/>";
  else
    out += '>';
}

// Must get the same name and namespaces as the matching OpenTag call, as the prefix is worked out
// again here. An element opened as nil is already closed and must not come here.
void CloseTag(std::string& out, const std::string& name, const std::string& ns, const std::string& requestNs) {
  out += "</";
  out += ns.empty() ? name : (ns == requestNs ? "m:" : "n:") + name;
  out += '>';
}

void WriteValue(std::string& out, const std::string& name, const std::string& ns, const std::string& requestNs,
                const std::optional<std::u16string>& value) {
  // No value means nil: OpenTag then writes a self-closing element, hence the return before any
  // text or end tag. An empty string is still a value and gives a start and end tag with nothing
  // between.
  OpenTag(out, name, ns, requestNs, !value);
  if (!value) return;
  AppendEscaped(out, *value);
  CloseTag(out, name, ns, requestNs);
}

bool IsNil(const xmlNode* node) {
  for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
    // Matches on the namespace address, not the prefix, since a service may bind any prefix to it.
    if (!attribute->ns || std::strcmp(reinterpret_cast<const char*>(attribute->ns->href), kInstance) != 0 ||
        std::strcmp(reinterpret_cast<const char*>(attribute->name), "nil") != 0)
      continue;
    const xmlNode* text = attribute->children;
    std::string_view flag = text && text->content ? reinterpret_cast<const char*>(text->content) : "";
    // Both "true" and "1" are lexical forms of an XSD boolean. The first matching attribute
    // decides.
    return flag == "true" || flag == "1";
  }
  return false;
}

struct BadValue {
  std::u16string text;
};

// The text of a simple element as its type's variant. Strings are taken as they stand; other types lose their
// surrounding white space as the schema says.
WSVariant ReadSimple(const xmlNode* node, XsdType type, const std::string& name) {
  if (IsNil(node)) return WSVariant::Null();
  // Passed to TextView along with the node; it has to outlive the view, which may refer to it.
  std::string joined;
  std::string_view text = TextView(node, joined);
  std::optional<WSVariant> v = VariantFromUtf8(type, text);
  if (!v) {
    std::u16string wide = Utf8ToUtf16(text);
    // Keeps the error text short: 41 UTF-16 units are shown as the first 40 and "...", while 40
    // are shown whole.
    std::u16string shown = wide.size() > 40 ? wide.substr(0, 40) + u"..." : wide;
    throw BadValue{u"The service's answer holds a value \"" + shown + u"\" for " + Utf8ToUtf16(name) + u" of type " +
                   XsdTypeName(type)};
  }
  return std::move(*v);
}

// The fields of one structure in schema order; fields that are absent, nil or not simple values are Null.
WSStructure ReadStructure(const xmlNode* node, const SchemaStructure& structure) {
  // One slot per schema field from the start, so a field's index holds whatever elements arrive.
  WSStructure row(structure.fields.size(), WSVariant::Null());
  std::size_t next = 0;
  const std::size_t count = structure.fields.size();
  for (xmlNode* child = FirstElement(node); child; child = NextElement(child)) {
    std::string_view name = NameOf(child);
    // Elements come in schema order: look from the field after the last one found, then wrap around.
    for (std::size_t k = 0; k < count; ++k) {
      // With three fields, finding the second sets next to 2, so the third is tried first; after
      // the third, next is 3 and 3 % 3 starts again at 0. An element that matches no field is
      // ignored and leaves next alone.
      std::size_t i = (next + k) % count;
      const SchemaField& field = structure.fields[i];
      if (field.name != name) continue;
      // A field of another shape stays Null but still moves the search on.
      if (field.shape == ValueShape::Simple) row[i] = ReadSimple(child, field.type, field.name);
      next = i + 1;
      break;
    }
  }
  return row;
}

// The elements of an array: the item elements of a wrapper, or the repeated elements themselves.
template <class Visit>
void ForEachItem(const SchemaField& field, const std::vector<const xmlNode*>& occurrences, Visit visit) {
  if (!field.wrapped) {
    for (const xmlNode* node : occurrences) visit(node);
    return;
  }
  // Items of several wrappers run together into one sequence, and children with another name are
  // skipped. No occurrences, or an empty wrapper, give no items.
  for (const xmlNode* wrapper : occurrences)
    for (xmlNode* item = FirstElement(wrapper); item; item = NextElement(item))
      if (NameOf(item) == field.itemName) visit(item);
}

// The shape decides which member is filled: value, values or rows. Absent arrays come out empty,
// not Null.
ResultValue ReadResult(const SchemaField& field, const std::vector<const xmlNode*>& occurrences) {
  ResultValue result;
  result.shape = field.shape;
  switch (field.shape) {
    case ValueShape::Simple:
      result.value = occurrences.empty() ? WSVariant::Null() : ReadSimple(occurrences.front(), field.type, field.name);
      break;
    case ValueShape::SimpleArray:
      ForEachItem(field, occurrences,
                  [&](const xmlNode* item) { result.values.push_back(ReadSimple(item, field.type, field.name)); });
      break;
    case ValueShape::Structure:
      if (occurrences.empty() || IsNil(occurrences.front())) {
        // Null with no rows marks a nil or absent structure; a present one leaves value Empty and
        // has one row.
        result.value = WSVariant::Null();
      } else {
        result.rows.push_back(ReadStructure(occurrences.front(), *field.structure));
      }
      break;
    case ValueShape::StructureArray:
      ForEachItem(field, occurrences, [&](const xmlNode* item) {
        // A nil item still takes a row, all Null, so row numbers keep matching item positions.
        if (IsNil(item))
          result.rows.emplace_back(field.structure->fields.size(), WSVariant::Null());
        else
          result.rows.push_back(ReadStructure(item, *field.structure));
      });
      break;
    default:
      break;
  }
  return result;
}

}  // namespace

std::string WriteSoapRequest(const WsdlOperation& operation, const std::vector<ParameterValue>& parameters) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
      "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><soap:Body><m:";
  out += operation.requestName + " xmlns:m=\"";
  AppendEscaped(out, Utf8ToUtf16(operation.requestNs));
  out += "\">";
  // Values pair with the operation's parameters by index; surplus entries on either side are
  // ignored.
  for (std::size_t i = 0; i < operation.parameters.size() && i < parameters.size(); ++i) {
    const SchemaField& field = operation.parameters[i];
    const ParameterValue& parameter = parameters[i];
    if (!parameter.set) continue;
    const std::string& ns = field.ns;
    const std::string& requestNs = operation.requestNs;
    bool array = field.shape == ValueShape::SimpleArray || field.shape == ValueShape::StructureArray;
    if (!array) {
      WriteValue(out, field.name, ns, requestNs, parameter.value);
    } else if (field.wrapped) {
      // A set but empty array still sends its wrapper element, whereas the unwrapped form below
      // sends nothing for it.
      OpenTag(out, field.name, ns, requestNs, false);
      for (const auto& element : parameter.elements) WriteValue(out, field.itemName, field.itemNs, requestNs, element);
      CloseTag(out, field.name, ns, requestNs);
    } else {
      for (const auto& element : parameter.elements) WriteValue(out, field.name, ns, requestNs, element);
    }
  }
  out += "</m:" + operation.requestName + "></soap:Body></soap:Envelope>";
  return out;
}

bool ReadSoapResponse(std::string_view bytes, const WsdlOperation& operation, SoapResponse& response,
                      std::u16string& error) {
  // Clears what an earlier call left, so old results cannot mix with new ones.
  response = {};
  std::string parseError;
  // Owns the tree: the node pointers and names used below are valid only while doc lives.
  XmlDocPtr doc = ParseSafeXml(bytes, parseError);
  if (!doc) {
    error = u"The service's answer is not a SOAP 1.1 response: " + Utf8ToUtf16(parseError);
    return false;
  }
  xmlNode* envelope = xmlDocGetRootElement(doc.get());
  xmlNode* body = nullptr;
  if (IsElement(envelope, kEnvelope, "Envelope"))
    for (xmlNode* child = FirstElement(envelope); child; child = NextElement(child))
      if (IsElement(child, kEnvelope, "Body")) body = child;
  if (!body) {
    error = u"The service's answer is not a SOAP 1.1 response: it holds no SOAP 1.1 envelope and body";
    return false;
  }
  xmlNode* content = FirstElement(body);
  if (IsElement(content, kEnvelope, "Fault")) {
    // A fault ends the reading with success and no outputs, so callers must look at the fault flag
    // before the results.
    response.fault = true;
    for (xmlNode* child = FirstElement(content); child; child = NextElement(child)) {
      if (NameOf(child) == "faultcode") response.faultCode = Utf8ToUtf16(TextOf(child));
      if (NameOf(child) == "faultstring") response.faultString = Utf8ToUtf16(TextOf(child));
    }
    return true;
  }
  // The name is checked only when the operation has one. Without it an empty body passes, and each
  // output is then read as absent.
  if (!operation.responseName.empty() && (!content || NameOf(content) != operation.responseName)) {
    error =
        u"The service's answer is not a SOAP 1.1 response: it holds no element " + Utf8ToUtf16(operation.responseName);
    return false;
  }
  // Each output element of the response: the one named as a parameter is that parameter's, the first other one
  // is the return value.
  std::vector<std::vector<const xmlNode*>> occurrences(operation.outputs.size());
  if (content) {
    std::size_t next = 0;
    const std::size_t count = operation.outputs.size();
    for (xmlNode* child = FirstElement(content); child; child = NextElement(child)) {
      std::string_view name = NameOf(child);
      for (std::size_t k = 0; k < count; ++k) {
        std::size_t i = (next + k) % count;
        if (operation.outputs[i].name != name) continue;
        occurrences[i].push_back(child);
        // Stays on the matched output rather than the one after it, so repeats match at the first
        // try. For outputs a, b and elements a, a, b, next stays 0 for both a's and becomes 1 at
        // b.
        next = i;
        break;
      }
    }
  }
  // Indexed like the parameters; one that no output names keeps the default result of shape
  // Unsupported.
  response.outputs.resize(operation.parameters.size());
  bool returnTaken = false;
  try {
    for (std::size_t i = 0; i < operation.outputs.size(); ++i) {
      const SchemaField& output = operation.outputs[i];
      ResultValue result = ReadResult(output, occurrences[i]);
      std::size_t parameter = 0;
      // Ends at parameters.size() when no parameter has the name. With parameters x, y and outputs
      // r, y, r reaches 2 and becomes the return value, while y goes to outputs[1].
      while (parameter < operation.parameters.size() && operation.parameters[parameter].name != output.name)
        ++parameter;
      if (parameter < operation.parameters.size()) {
        response.outputs[parameter] = std::move(result);
      } else if (!returnTaken) {
        // Later outputs without a parameter are read, and can still fail on a bad value, but are
        // then dropped.
        response.returned = std::move(result);
        returnTaken = true;
      }
    }
  } catch (const BadValue& bad) {
    // Outputs converted before the bad value remain in response, so its content means nothing
    // after false.
    error = bad.text;
    return false;
  }
  return true;
}

}  // namespace rp::runtime::ws
