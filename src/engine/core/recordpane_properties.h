#pragma once
// The paths of the presentation's members in the describe and modify of "recordpane." paths.

#include <cstdint>
#include <string>
#include <string_view>

namespace rp::runtime {
class Tokenizer;
}

namespace rp {

class RPBand;
class RPRecordpane;

// The member sections of a "recordpane." path: the part before the first dot (two parts for "export" and
// "import").
enum class RPSection : std::int16_t { None, Detail, Header, Footer, Summary, Table, Tree, Generator };

// The section of `path` and, in `rest`, the path after the section name; None when the path has no section.
RPSection rpPropertySection(std::u16string_view path, std::u16string_view& rest);

// Splits the text after "header." or "trailer." into a group level (counted from 1) and the attribute. False
// when there is no dot or the level is not a number.
bool rpSplitGroupBandPath(std::u16string_view text, int& level, std::u16string_view& attribute);

// A header band by number, read from the tokens after "header": "[" N "]" "." word.
struct RPNumberedHeaderPath {
  bool given = false;        // the path goes on with "["; when not, nothing was read
  RPBand* band = nullptr;    // null for a malformed path or a number that names no band
  std::u16string attribute;  // the word, lower-cased
};
RPNumberedHeaderPath rpReadNumberedHeaderPath(runtime::Tokenizer& lexer, const RPRecordpane& pane);

}  // namespace rp
