#pragma once
// The --info step: what a design tool sees of the object, read through the object-information scan.

#include <string>

#include "recordpane/types.h"

namespace recordpane_cli {

// The regions in display order, each followed by its objects, then the table columns, a line each, tab-separated:
// "region" kind index height; "object" kind name and its position texts; "column" number name type dbname.
// False with `error` set when the object yields no region.
bool InfoLines(RPObject object, std::string& out, std::string& error);

}  // namespace recordpane_cli
