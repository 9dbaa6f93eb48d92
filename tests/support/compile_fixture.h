#pragma once
// Helpers of the compile and syntax tests: ASCII texts in and out, compiling and writing back.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/core/syntax_output.h"
#include "runtime/text/text_basics.h"

namespace rp::testing {

inline std::u16string U(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}

inline std::string A(std::u16string_view text) {
  std::string ascii;
  for (char16_t c : text) {
    ascii.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  }
  return ascii;
}

struct Compiled {
  std::unique_ptr<RPInstance> instance;
  std::string error;
};

inline Compiled Compile(std::string_view text) {
  std::u16string error;
  Compiled compiled;
  compiled.instance = rpCompile(U(text), &error);
  compiled.error = A(error);
  return compiled;
}

// The instance `text` compiles into, adopted into the instance table and listed in `handles` for the fixture to free;
// 0, with a failed expectation giving the compiler's reason, when it does not compile.
inline InstanceHandle AdoptCompiled(std::string_view text, std::vector<InstanceHandle>& handles) {
  Compiled compiled = Compile(text);
  EXPECT_NE(compiled.instance, nullptr) << compiled.error;
  if (compiled.instance == nullptr) return 0;
  const InstanceHandle handle = AdoptInstance(std::move(compiled.instance));
  handles.push_back(handle);
  return handle;
}

// The answer of a describe request, or "<none>".
inline std::string Describe(RPInstance& instance, const std::string& request) {
  auto answer = instance.presentation->DescribeRequest(U(request));
  return answer ? A(*answer) : std::string("<none>");
}

// The path of a property: `prefix` and the keyword folded as a request writes it.
inline std::string PropertyPath(std::string prefix, std::u16string_view keyword) {
  for (const char16_t c : keyword) {
    prefix.push_back(static_cast<char>(runtime::shFoldKeywordChar(c)));
  }
  return prefix;
}

inline std::string Write(RPInstance& instance) {
  RPSyntaxOutput output;
  output.instance = &instance;
  instance.presentation->WriteSyntax(output);
  return A(output.text);
}

}  // namespace rp::testing
