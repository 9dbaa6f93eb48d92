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

// How often `what` stands in `text`, overlapping occurrences counted.
inline std::size_t Count(const std::string& text, std::string_view what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace rp::testing
