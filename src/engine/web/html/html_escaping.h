#pragma once
// The escapers of generated HTML pages, one per place a text lands: element content, a double-quoted attribute
// value, an address (URL) part, a script string and a CSS value. Each appends to `out`.

#include <string>
#include <string_view>

namespace rp {

// The entity of a character that would end an attribute value or open markup ("&", "<", ">", '"'); empty for any
// other character.
std::u16string_view rpMarkupEntity(char16_t c);

// Element content. Every "&", "<", ">" and '"' is escaped, an entity already spelled in the text included, so the
// page shows the text as it stands. Line feeds become "<BR>" unless `keepLineBreaks` is set; a carriage return
// beside a line feed is dropped, a lone one becomes "<BR>" too (or stays, with `keepLineBreaks`). With `keepSpaces`, a
// blank between two blanks becomes "&nbsp;", so a run of three or more keeps its width.
void rpAppendHtmlEscaped(std::u16string& out, std::u16string_view text, bool keepLineBreaks, bool keepSpaces);

// A double-quoted attribute value: "&", "<", ">", '"' and "'" as entities, and line feeds, carriage returns and
// tabs as character references, so that a form field posts back the text it was given.
void rpAppendAttributeEscaped(std::u16string& out, std::u16string_view text);

// A URL part: blank, '"', "#", "%", "&", "+", "/", ":", ";", "<", "=", ">", "?", "@", "[", "\\", "]", "^", "`",
// "{", "|", "}", "~" and control characters are percent-encoded ("%2B"), characters above U+007F as the bytes of
// their UTF-8 form; other characters are copied.
void rpAppendUrlEscaped(std::u16string& out, std::u16string_view text);

// A script string in either kind of quotes: "\\", '"', line feed and carriage return escaped with a backslash;
// "<", ">", "'" and the line and paragraph separators as "\u" escapes, so a value cannot end the script element
// or the string.
void rpAppendScriptEscaped(std::u16string& out, std::u16string_view text);

// A CSS value inside a style element or attribute: ";", "{", "}", "<", ">", "\\", "'" and control characters as
// CSS escapes ("\3b "), so a face name cannot end its declaration, rule or element. Double quotes are kept: they
// enclose the face of a font text.
void rpAppendCssEscaped(std::u16string& out, std::u16string_view text);

}  // namespace rp
