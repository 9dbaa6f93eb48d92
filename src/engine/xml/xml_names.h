#pragma once
// The shared names of the XML, XML Schema and DTD writers: element names, attribute names and the texts that
// every exported element and schema declaration needs, made once per process and read by every writer.

#include <cstdint>
#include <string_view>

namespace rp {

enum class XmlName : std::uint8_t {
  CodePage,    // "." and the code page in which texts leave the engine (UTF-8: ".65001")
  BandMarker,  // "__kfband": the template attribute that marks the element repeated per row or per group
  Detail,
  Group,
  Empty,
  SchemaNamespace,
  SchemaInstanceNamespace,
  XsiNoNamespaceSchemaLocation,
  XsiSchemaLocation,
  XsiNil,
  Xmlns,
  XmlnsXs,
  XmlnsXsi,
  Xs,
  XsString,
  XsDecimal,
  XsDouble,
  XsFloat,
  XsInteger,
  XsLong,
  XsInt,
  XsShort,
  XsByte,
  XsBoolean,
  XsUnsignedLong,
  XsUnsignedInt,
  XsUnsignedShort,
  XsUnsignedByte,
  XsDate,
  XsTime,
  XsDateTime,
  XsHexBinary,
  XsSchema,
  XsElement,
  XsAttribute,
  XsComplexType,
  XsSequence,
  XsGroup,
  XsSimpleContent,
  XsExtension,
  Name,
  Type,
  Nillable,
  True,
  False,
  Yes,
  No,
  Ref,
  MinOccurs,
  MaxOccurs,
  Unbounded,
  Mixed,
  Base,
  TargetNamespace,
  ElementFormDefault,
  AttributeFormDefault,
  Qualified,
  Unqualified,
  PCData,
};
inline constexpr std::size_t kXmlNameCount = static_cast<std::size_t>(XmlName::PCData) + 1;

// The text of `name`. The texts are constants of the program: every thread reads them without a lock, and they
// live until the process ends.
std::u16string_view rpXmlName(XmlName name);

}  // namespace rp
