#include "property_names.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine_text.h"
#include "step_support.h"
#include "text_convert.h"

namespace recordpane_cli {

namespace {

char16_t Folded(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// The edits (insert, delete, replace, swap of two neighbours) that turn one name into the other, case ignored.
std::size_t Distance(std::u16string_view a, std::u16string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = Folded(a[i - 1]) == Folded(b[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      if (i > 1 && j > 1 && Folded(a[i - 1]) == Folded(b[j - 2]) && Folded(a[i - 2]) == Folded(b[j - 1])) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

// The tab-separated names of a describe answer.
std::vector<std::u16string> Names(const std::u16string& answer) {
  std::vector<std::u16string> names;
  std::size_t start = 0;
  while (start <= answer.size()) {
    const std::size_t tab = answer.find(u'\t', start);
    const std::size_t end = tab == std::u16string::npos ? answer.size() : tab;
    if (end > start) names.push_back(answer.substr(start, end - start));
    if (tab == std::u16string::npos) break;
    start = tab + 1;
  }
  return names;
}

}  // namespace

bool SameName(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return Folded(x) == Folded(y); });
}

std::string Nearest(std::u16string_view word, const std::vector<std::u16string>& names) {
  const std::u16string* best = nullptr;
  std::size_t bestDistance = 0;
  for (const std::u16string& name : names) {
    const std::size_t distance = Distance(word, name);
    if (best == nullptr || distance < bestDistance) {
      best = &name;
      bestDistance = distance;
    }
  }
  const std::size_t allowed = std::max<std::size_t>(2, (word.size() + 2) / 3);
  return best != nullptr && bestDistance <= allowed ? "; nearest: " + Utf16ToUtf8(*best) : std::string();
}

std::vector<std::u16string> RequestItems(const std::u16string& request) {
  std::vector<std::u16string> items;
  std::size_t at = 0;
  while (at < request.size()) {
    while (at < request.size() &&
           (request[at] == u' ' || request[at] == u'\t' || request[at] == u'\n' || request[at] == u'\r')) {
      ++at;
    }
    const std::size_t start = at;
    int depth = 0;
    char16_t quote = 0;
    for (; at < request.size(); ++at) {
      const char16_t c = request[at];
      if (quote != 0) {
        if (c == u'~') {
          ++at;
        } else if (c == quote) {
          quote = 0;
        }
      } else if (c == u'\'' || c == u'"') {
        quote = c;
      } else if (c == u'(') {
        ++depth;
      } else if (c == u')') {
        --depth;
      } else if (depth <= 0 && (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')) {
        break;
      }
    }
    if (at > start) items.push_back(request.substr(start, at - start));
  }
  return items;
}

namespace {

// The item names of a request: each item up to its "=" in a modify request.
std::vector<std::u16string> ItemNames(const std::u16string& request, RequestKind kind) {
  std::vector<std::u16string> items = RequestItems(request);
  if (kind == RequestKind::Modify) {
    for (std::u16string& item : items) item = item.substr(0, item.find(u'='));
  }
  std::erase_if(items, [](const std::u16string& item) { return item.empty(); });
  return items;
}

// Whether `name` is a plain dotted name (letters, digits, "_", "#" and "."), as an object's property is.
bool IsDottedName(std::u16string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'.' ||
           c == u'#';
  });
}

// Whether the object lists `property`, itself or as the start or the whole of a dotted property of its own.
bool Lists(const std::vector<std::u16string>& attributes, std::u16string_view property) {
  return std::any_of(attributes.begin(), attributes.end(), [property](const std::u16string& attribute) {
    const auto starts = [](std::u16string_view text, std::u16string_view start) {
      return text.size() > start.size() && text[start.size()] == u'.' && SameName(text.substr(0, start.size()), start);
    };
    return SameName(attribute, property) || starts(attribute, property) || starts(property, attribute);
  });
}

// Whether the engine answers a describe of the one item `item` with "!", as it does for a property it lacks.
bool DescribeRefuses(RPHwnd control, const std::u16string& item) {
  EngineText answer(rpDescribe(control, Units(item)));
  const std::u16string answered = FromUnits(answer.text);
  return !answered.empty() && answered.back() == u'!';
}

}  // namespace

std::string UnknownPropertyNote(RPHwnd control, const std::u16string& request, RequestKind kind) {
  const std::vector<std::u16string> objects = Names(DescribedValue(control, u"recordpane.objects"));
  for (const std::u16string& item : ItemNames(request, kind)) {
    const std::size_t dot = item.find(u'.');
    if (!IsDottedName(item) || dot == std::u16string::npos || dot == 0 || dot + 1 == item.size()) continue;
    const std::u16string object = item.substr(0, dot);
    const std::u16string property = item.substr(dot + 1);
    const bool top = SameName(object, u"recordpane");
    const std::u16string listed = DescribedValue(control, object + u".attributes");
    if (listed.empty()) {
      if (top || object[0] == u'#') continue;
      return "there is no object " + Utf16ToUtf8(object) + Nearest(object, objects);
    }
    // The definition's own properties hold clauses (table, web generation, export) that it does not list: only a
    // property of one word can be known to be missing.
    if (top && property.find(u'.') != std::u16string::npos) continue;
    const std::vector<std::u16string> attributes = Names(listed);
    if (!Lists(attributes, property)) {
      const std::string nearest = Nearest(property, attributes);
      // A word of the definition's own that is near none of its properties may still name a clause: it is named
      // only when the engine cannot describe it either.
      if (top && nearest.empty() && !DescribeRefuses(control, item)) continue;
      return Utf16ToUtf8(object) + " has no property " + Utf16ToUtf8(property) + nearest;
    }
  }
  return {};
}

}  // namespace recordpane_cli
