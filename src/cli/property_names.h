#pragma once
// Names the word of a describe or modify request that the definition does not know: an object that is not there,
// or a property that its object has not, with the nearest name that it has.

#include <string>

#include "recordpane/recordpane.h"

namespace recordpane_cli {

enum class RequestKind { Describe, Modify };

// "bygenre has no property titel; nearest: title" for the first item of `request` whose object is unknown or
// whose property its object does not list; empty when every item names what is there.
std::string UnknownPropertyNote(RPHwnd control, const std::u16string& request, RequestKind kind);

}  // namespace recordpane_cli
