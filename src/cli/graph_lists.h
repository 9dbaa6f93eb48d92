#pragma once
// The series, category and values lists of the graphs: a definition compiles with a list that names a column the
// table does not have (the graph then shows empty axes); the program refuses it, naming the word.

#include <string>

#include "recordpane/recordpane.h"

namespace recordpane_cli {

// False with `error` set ("graph revenue: the values \"sum(salse for graph)\" do not compile: salse is not a
// column; the columns are month, ...") for the first list of a graph of `object` that does not compile over its
// columns.
bool GraphListsCompile(RPObject object, std::string& error);

// For a refused modify `request`: why the first series, category or values that it gives a graph does not
// compile, as above; empty when each compiles or the request gives none.
std::string GraphListNote(RPObject object, const std::u16string& request);

}  // namespace recordpane_cli
