#pragma once
// The client script template (resource TEMPLATE 400): the named sections from which generated web pages take
// their client script and event attributes. Its format is written down in docs/templates.md; the text is
// assembled at build time from the sources in resources/template/.

#include <string_view>

namespace rp {

// The whole template text, without a byte-order mark; it lives as long as the program.
std::u16string_view ClientScriptTemplate();

}  // namespace rp
