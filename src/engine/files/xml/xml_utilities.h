#pragma once
// Small operations of the XML output and input paths: encodings and code pages, XML names, the schema file name,
// the current XML export template, objects and columns found by XML names, and the description of the retrieve
// statement that the schema writers type their columns by.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/template_lists.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;

// "UTF-16LE", the encoding of XML texts handed out.
std::u16string rpXMLGetDefaultEncoding();
// Whether the text holds a character that code page 1252 cannot represent; false for no text.
bool rpHasNonAnsiChars(const std::optional<std::u16string>& text);
// The ANSI code page of a font character set; 0 for a character set without one.
int rpCharsetToCodePage(int charset);
// Whether the system's ANSI code page has characters of two bytes. Ours is code page 1252: never.
bool rpIsDoubleByteCodePage();

// The XML export template list of the instance, or null.
RPXMLExportList* rpXmlExportSettings(RPInstance& instance);
// The template of that list named by its current-template entry (the name, or the value of its expression for
// the current row; whole text, case-sensitive); null when there is none, the name is empty or names no template.
const RPXMLExportTemplate* rpXmlCurrentTemplate(RPInstance& instance);
// The name of a template list's current template: its name, or the value of its expression for the current row;
// empty when it has none.
std::u16string rpCurrentTemplateName(RPInstance& instance, const RPDataTemplateList& list);

// The metadata file beside an XML file: the name up to the last "." of its last path component (all of it
// without one) and ".xsd" (kind 1) or ".dtd" (kind 2); any other kind adds nothing.
std::u16string rpXmlSchemaFileName(std::u16string_view name, int kind);
// Whether a text is an XML name (used for a root element named after a file).
bool rpXmlIsValidName(std::u16string_view name);
// The object whose name equals the text with blanks trimmed, through the object name table; null for none.
RPObjectRecord* rpFindObjectByXmlNodeName(RPInstance* instance, std::u16string_view name);

// A result column of the retrieve statement as the database describes it.
struct RPXmlSourceColumn {
  std::u16string name;
  std::int32_t type = 0;      // database-interface type code
  std::int32_t nullCode = 0;  // 20: the column accepts nulls
};
// The result columns of the instance's retrieve statement, described with harmless argument values; nothing
// when the instance has no transaction or no statement the database can describe.
std::optional<std::vector<RPXmlSourceColumn>> rpXmlRetrieveSource(RPInstance* instance);
// The description entry at a column or table-blob object's column number (from 1); null otherwise.
const RPXmlSourceColumn* rpColumnListEntry(const std::vector<RPXmlSourceColumn>* description,
                                           const RPObjectRecord* object);
// The entry whose column name equals the text with blanks trimmed (exact); null for none.
const RPXmlSourceColumn* rpXmlMatchTemplateName(const std::vector<RPXmlSourceColumn>* description,
                                                std::u16string_view name);
// True when the name is "__kfband" and the value "group" or "detail".
bool rpXmlLookupCachedNames(std::u16string_view name, std::u16string_view value);
// "first:second", or the one that is given.
std::optional<std::u16string> rpXmlQualifiedName(const std::optional<std::u16string>& first,
                                                 const std::optional<std::u16string>& second);

}  // namespace rp
