// Object syntax: the input compiled as a definition; what compiles is written back as syntax and compiled again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/syntax_output.h"
#include "fuzz_fixture.h"

namespace {

std::unique_ptr<rp::RPInstance> CompileQuietly(std::u16string_view text) {
  std::u16string error;
  return rp::rpCompile(text, &error);
}

std::u16string WriteBack(rp::RPInstance& instance) {
  rp::RPSyntaxOutput output;
  output.instance = &instance;
  instance.presentation->WriteSyntax(output);
  return output.text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string text = rp::fuzz::InputText(data, size);
  std::unique_ptr<rp::RPInstance> instance = CompileQuietly(text);
  if (instance && instance->presentation) {
    const std::u16string written = WriteBack(*instance);
    instance.reset();
    CompileQuietly(written);
  }
  return 0;
}
