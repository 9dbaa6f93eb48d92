#pragma once
// Instances of the web page tests: compiled from their text with their rows brought up and grouped.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/instance.h"
#include "engine/data/regroup.h"
#include "engine/data/stored_rows.h"
#include "support/compile_fixture.h"

namespace rp::testing {

inline std::unique_ptr<RPInstance> CompileWithRows(std::string_view text) {
  Compiled compiled = Compile(text);
  EXPECT_NE(compiled.instance, nullptr) << compiled.error;
  if (compiled.instance != nullptr) {
    rpBringUpRows(*compiled.instance);
    rpRegroup(*compiled.instance, false);
  }
  return std::move(compiled.instance);
}

// A tree of 120 rows shown in web pages of 50: a page header, areas of 40 rows (level 1) and shelves of 8 (level 2)
// with a count in their trailers. Its rows are the data clause of PagedTreeRows.
inline std::string PagedTreeDefinition() {
  return "release 11.5;\nrecordpane(units=1 processing=8)\nheader(height=20)\ndetail(height=20)\n"
         "table(column=(type=char(4) name=area dbname=\"t.area\") column=(type=long name=shelf dbname=\"t.shelf\")"
         " column=(type=long name=id dbname=\"t.id\"))\n"
         "group(level=1 header.height=20 trailer.height=0 by=(\"area\"))\n"
         "group(level=2 header.height=20 trailer.height=18 by=(\"shelf\"))\n"
         "text(name=title band=header x=\"0\" y=\"2\" width=\"100\" height=\"16\" text=\"Stock\")\n"
         "column(name=area band=header.1 id=1 x=\"20\" y=\"2\" width=\"100\" height=\"16\")\n"
         "column(name=shelf band=header.2 id=2 x=\"40\" y=\"2\" width=\"100\" height=\"16\")\n"
         "compute(name=shelf_count band=trailer.2 x=\"40\" y=\"1\" width=\"60\" height=\"16\" "
         "expression=\"count(id for group 2)\")\n"
         "column(name=id band=detail id=3 x=\"60\" y=\"2\" width=\"50\" height=\"16\")\n"
         "tree(type=0 indent=20)\nhtmlgen(objectName=\"t\" pageSize=\"50\")\n";
}
inline std::string PagedTreeRows() {
  std::string data = "data(";
  for (int i = 0; i < 120; ++i) {
    data += "\"" + std::string(1, static_cast<char>('A' + i / 40)) + "\", " + std::to_string(i / 8) + ", " +
            std::to_string(i) + (i < 119 ? ", " : ")\n");
  }
  return data;
}

// How often `what` stands in `text`, overlapping occurrences counted.
inline std::size_t Count(const std::string& text, std::string_view what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace rp::testing
