#pragma once
// The XML outputs of an object's rows: the document, its XML Schema and its DTD, as text or into files.

#include <cstdint>
#include <string>

namespace rp {

struct RPInstance;

// Writes the XML document of the instance into the file, and its XML Schema or DTD into a file beside it when the
// metadata is external (named after the XML file, with ".xsd" or ".dtd", and referenced by its bare name). A
// document element that the template does not name is named after the file (its name up to the first period,
// blanks made underscores) when that is an XML name. 1, or -1.
[[nodiscard]] std::int32_t rpSaveXml(RPInstance& instance, const std::u16string& fileName);

}  // namespace rp
