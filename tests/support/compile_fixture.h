#pragma once
// Helpers of the compile and syntax tests: ASCII texts in and out, compiling and writing back.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/syntax_output.h"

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

inline std::string Write(RPInstance& instance) {
  RPSyntaxOutput output;
  output.instance = &instance;
  instance.presentation->WriteSyntax(output);
  return A(output.text);
}

}  // namespace rp::testing
