#pragma once
// Names the word of a describe or modify request that the definition does not know: an object that is not there,
// or a property that its object has not, with the nearest name that it has.

#include <string>
#include <string_view>
#include <vector>

#include "recordpane/recordpane.h"

namespace recordpane_cli {

enum class RequestKind { Describe, Modify };

// Whether two names are the same, ASCII case ignored.
bool SameName(std::u16string_view a, std::u16string_view b);

// The items of a request: each blank-separated word outside quotes and parentheses ("gr_1.values='a, b'").
std::vector<std::u16string> RequestItems(const std::u16string& request);

// "; nearest: NAME" for the name of `names` closest to `word`, when one is close enough to be a likely meaning;
// else empty.
std::string Nearest(std::u16string_view word, const std::vector<std::u16string>& names);

// "bygenre has no property titel; nearest: title" for the first item of `request` whose object is unknown or
// whose property its object does not list; empty when every item names what is there.
std::string UnknownPropertyNote(RPHwnd control, const std::u16string& request, RequestKind kind);

}  // namespace recordpane_cli
