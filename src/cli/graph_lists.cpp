/*
 * Finds the first series, category or values list of a graph that the engine's compiler refuses,
 * and words the refusal. Both entry points first take a Scan of the object, then give list texts
 * to ListFault, which compiles them against the scanned table columns. GraphListsCompile checks
 * the lists the graphs hold now; GraphListNote checks the ones a modify request would give them.
 * On a refusal, UnknownName looks for the word to blame and Refusal builds the message around it.
 */
#include "graph_lists.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine_text.h"
#include "property_names.h"
#include "recordpane/info.h"
#include "text_convert.h"

namespace recordpane_cli {

namespace {

struct GraphLists {
  std::u16string name;
  std::array<std::u16string, 3> lists;  // series, category, values
};

// Same order as GraphLists::lists: one index serves both arrays, and Refusal relies on index 2
// being the plural "values".
constexpr std::array<std::string_view, 3> kListNames = {"series", "category", "values"};

std::u16string Copied(const RPChar* text) {
  return text != nullptr ? FromUnits(text) : std::u16string();
}

// Units from 0x80 up count as name characters, so a name with accented or non-Latin letters stays
// one word. A "-" does not, so "a-b" is read as two names.
bool IsNameCharacter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$' ||
         c == u'#' || c == u'%' || c >= 0x80;
}

// What the object holds for the check: its graphs with their lists, and its table columns.
struct Scanned {
  std::vector<GraphLists> graphs;
  // The three column vectors run in parallel: index i is the same column in each, so they must
  // grow together.
  std::vector<std::u16string> columnNames;
  std::vector<int16_t> columnTypes;
  std::vector<int32_t> columnWidths;
};

// Takes copies of all texts, so the result holds nothing of the scan once rpInfoEnd has run. An
// object without regions gives no graphs, but its columns are still read.
Scanned Scan(RPObject object) {
  Scanned scanned;
  RPInfoScan scan;
  rpInfoBegin(object, &scan);
  RPInfoRegion region;
  for (int32_t more = rpInfoRegionFirst(&scan, &region); more == 1; more = rpInfoRegionNext(&scan, &region)) {
    for (RPInfoObject o = rpInfoGetFirstObject(&scan); o != nullptr; o = rpInfoGetNextObject(&scan)) {
      if (rpInfoGetObjectType(&scan, o) != RP_INFO_KIND_GRAPH) continue;
      RPInfoGraphRecord record;
      rpInfoGraph(&scan, o, &record);
      scanned.graphs.push_back(
          {Copied(record.name), {Copied(record.series), Copied(record.category), Copied(record.values)}});
    }
  }
  RPInfoTableColumn column;
  for (int32_t more = rpInfoGetFirstColumn(&scan, &column); more == 1; more = rpInfoGetNextColumn(&scan, &column)) {
    scanned.columnNames.push_back(Copied(column.name));
    scanned.columnTypes.push_back(column.type);
    scanned.columnWidths.push_back(column.length);
  }
  rpInfoEnd(&scan);
  return scanned;
}

// The columns of the table as the check takes them.
std::vector<RPInfoCheckColumn> CheckColumns(const Scanned& scanned) {
  // The entries point into the strings of `scanned`, which must outlive the returned vector and
  // stay unchanged while it is in use.
  std::vector<RPInfoCheckColumn> columns;
  for (std::size_t i = 0; i < scanned.columnNames.size(); ++i) {
    columns.push_back({Units(scanned.columnNames[i]), scanned.columnTypes[i], scanned.columnWidths[i]});
  }
  return columns;
}

// The words of the language that stand in a list without being values themselves (sum(x for group 1)).
bool IsKeyword(std::u16string_view word) {
  static constexpr std::array<std::u16string_view, 9> kKeywords = {
      u"for", u"all", u"group", u"page", u"graph", u"crosstab", u"distinct", u"and", u"or"};
  return std::any_of(kKeywords.begin(), kKeywords.end(), [&](std::u16string_view k) { return SameName(k, word); });
}

// The first name of `text` (outside quotes, not a function's) that is no value of the object by itself: the word a
// refused list stumbles on; empty when every name is one.
std::u16string UnknownName(RPObject object, const std::vector<RPInfoCheckColumn>& columns, const std::u16string& text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const char16_t c = text[at];
    if (c == u'\'' || c == u'"') {
      // Skips a quoted text up to its own kind of quote. A tilde takes the next character with it,
      // so an escaped quote does not end the text. Without a closing quote, `at` runs past the end
      // and the outer loop stops.
      for (++at; at < text.size() && text[at] != c; ++at) {
        if (text[at] == u'~') ++at;
      }
      ++at;
      continue;
    }
    if (!IsNameCharacter(c)) {
      ++at;
      continue;
    }
    const std::size_t start = at;
    while (at < text.size() && IsNameCharacter(text[at])) ++at;
    const std::u16string word = text.substr(start, at - start);
    // A word is a function's name when "(" follows, directly or after spaces. In "sum(salse for
    // graph)", "sum" is passed over for this reason and "salse" is the first word to be checked.
    std::size_t next = at;
    while (next < text.size() && text[next] == u' ') ++next;
    const bool function = next < text.size() && text[next] == u'(';
    // Words that start with a digit are taken as numbers: "1.5" splits at the point into "1" and
    // "5", and both are passed over.
    if (function || (word[0] >= u'0' && word[0] <= u'9') || IsKeyword(word)) continue;
    RPInfoCheck check{};
    check.text = Units(word);
    check.columnCount = static_cast<int32_t>(columns.size());
    check.columns = columns.data();
    check.object = object;
    // Each remaining word is compiled alone as an expression, so anything the engine can compute
    // from it passes, not just a column name.
    if (rpInfoVerifyCompute(&check) != 1) return word;
  }
  return {};
}

// The compiler's reason for refusing `text` as a list over the columns, led by the name it cannot read when there
// is one ("salse is not a column; the columns are ..."); none when the text compiles.
std::optional<std::string> ListFault(RPObject object, const Scanned& scanned, const std::u16string& text) {
  const std::vector<RPInfoCheckColumn> columns = CheckColumns(scanned);
  RPInfoCheck check{};
  check.text = Units(text);
  check.columnCount = static_cast<int32_t>(columns.size());
  check.columns = columns.data();
  check.object = object;
  const RPInfoList* compiled = rpInfoVerifyStmt(&check);
  if (compiled != nullptr) {
    // Only the fact that it compiled matters here; the list itself is ours to free.
    rpInfoListFree(compiled);
    return std::nullopt;
  }
  const std::string reason = Utf16ToUtf8(FromUnits(check.error));
  const std::u16string word = UnknownName(object, columns, text);
  // When each name is good by itself, the fault lies elsewhere, such as in the syntax, and the
  // compiler's reason stands alone.
  if (word.empty()) return reason;
  std::string listed;
  for (const std::u16string& name : scanned.columnNames) {
    listed += (listed.empty() ? "" : ", ") + Utf16ToUtf8(name);
  }
  return Utf16ToUtf8(word) + " is not a column" + Nearest(word, scanned.columnNames) +
         (listed.empty() ? "; the table has no columns" : "; the columns are " + listed) + " (" + reason + ")";
}

std::string Refusal(const GraphLists& graph, std::size_t list, const std::u16string& text, const std::string& why) {
  return "graph " + Utf16ToUtf8(graph.name) + ": the " + std::string(kListNames[list]) + " \"" + Utf16ToUtf8(text) +
         (list == 2 ? "\" do" : "\" does") + " not compile: " + why;
}

// The value of a modify item ("gr_1.values='sum(x for graph)'"), its quotes taken off and the tilde escapes read.
std::u16string ItemValue(std::u16string_view value) {
  // A value without a matching pair of quotes around it is returned as it stands, tildes included.
  if (value.size() < 2 || (value.front() != u'\'' && value.front() != u'"') || value.back() != value.front()) {
    return std::u16string(value);
  }
  std::u16string out;
  for (std::size_t i = 1; i + 1 < value.size(); ++i) {
    // Drops the tilde and keeps the character after it: 'a~'b' gives a'b. A tilde right before the
    // closing quote has nothing to escape and is kept.
    if (value[i] == u'~' && i + 2 < value.size()) ++i;
    out += value[i];
  }
  return out;
}

}  // namespace

bool GraphListsCompile(RPObject object, std::string& error) {
  const Scanned scanned = Scan(object);
  for (const GraphLists& graph : scanned.graphs) {
    for (std::size_t list = 0; list < graph.lists.size(); ++list) {
      const std::u16string& text = graph.lists[list];
      // A blank list is passed over, not compiled, so a graph that leaves out its series is not
      // refused for that.
      if (text.find_first_not_of(u" \t\r\n") == std::u16string::npos) continue;
      if (const auto fault = ListFault(object, scanned, text)) {
        error = Refusal(graph, list, text, *fault);
        return false;
      }
    }
  }
  return true;
}

// Looks only at graphs the object already has; an item for another object or another property is
// passed over.
std::string GraphListNote(RPObject object, const std::u16string& request) {
  const Scanned scanned = Scan(object);
  for (const std::u16string& item : RequestItems(request)) {
    const std::size_t equals = item.find(u'=');
    const std::size_t dot = item.find(u'.');
    // Keeps items of the form name.property=value. The first dot must come before the first "=",
    // so the dot in "x=1.5" does not count. In "gr_1.values='a'" the dot is at 4 and the "=" at
    // 11, which makes the property the 6 characters from 5, "values".
    if (equals == std::u16string::npos || dot == std::u16string::npos || dot > equals) continue;
    const std::u16string_view objectName = std::u16string_view(item).substr(0, dot);
    const std::u16string_view property = std::u16string_view(item).substr(dot + 1, equals - dot - 1);
    for (const GraphLists& graph : scanned.graphs) {
      if (!SameName(graph.name, objectName)) continue;
      for (std::size_t list = 0; list < kListNames.size(); ++list) {
        const std::u16string listName = Utf8ToUtf16(std::string(kListNames[list])).value_or(u"");
        if (!SameName(property, listName)) continue;
        const std::u16string text = ItemValue(std::u16string_view(item).substr(equals + 1));
        if (const auto fault = ListFault(object, scanned, text)) return Refusal(graph, list, text, *fault);
      }
    }
  }
  return {};
}

}  // namespace recordpane_cli
