/*
 * Holds the fixed texts behind XmlName in one compile-time array, where an enumerator's numeric
 * value is the index of its text, so the two lists must change together.
 */
#include "engine/xml/xml_names.h"

#include <array>

namespace rp {
namespace {

// In the order of XmlName.
constexpr std::array<std::u16string_view, kXmlNameCount> kNames = {
    u".65001",
    u"__kfband",
    u"detail",
    u"group",
    u"",
    u"http://www.w3.org/2001/XMLSchema",
    u"http://www.w3.org/2001/XMLSchema-instance",
    u"xsi:noNamespaceSchemaLocation",
    u"xsi:schemaLocation",
    u"xsi:nil",
    u"xmlns",
    u"xmlns:xs",
    u"xmlns:xsi",
    u"xs",
    u"xs:string",
    u"xs:decimal",
    u"xs:double",
    u"xs:float",
    u"xs:integer",
    u"xs:long",
    u"xs:int",
    u"xs:short",
    u"xs:byte",
    u"xs:boolean",
    u"xs:unsignedLong",
    u"xs:unsignedInt",
    u"xs:unsignedShort",
    u"xs:unsignedByte",
    u"xs:date",
    u"xs:time",
    u"xs:dateTime",
    u"xs:hexBinary",
    u"xs:schema",
    u"xs:element",
    u"xs:attribute",
    u"xs:complexType",
    u"xs:sequence",
    u"xs:group",
    u"xs:simpleContent",
    u"xs:extension",
    u"name",
    u"type",
    u"nillable",
    u"true",
    u"false",
    u"yes",
    u"no",
    u"ref",
    u"minOccurs",
    u"maxOccurs",
    u"unbounded",
    u"mixed",
    u"base",
    u"targetNamespace",
    u"elementFormDefault",
    u"attributeFormDefault",
    u"qualified",
    u"unqualified",
    u"#PCDATA",
};
// The array takes its length from PCData, so a text left out leaves an empty last slot and fails
// here, while two swapped texts still pass.
static_assert(kNames.back() == u"#PCDATA", "one text per XmlName");

}  // namespace

std::u16string_view rpXmlName(XmlName name) {
  // Indexed without a range check: XmlName::Detail is 2 and yields u"detail".
  return kNames[static_cast<std::size_t>(name)];
}

}  // namespace rp
