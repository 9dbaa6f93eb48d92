// Describe and modify: the input as a describe request and as a modify request on the fixed definition with rows;
// after the modify the definition is described whole and written back as syntax.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/syntax_output.h"
#include "fuzz_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string request = rp::fuzz::InputText(data, size);
  std::unique_ptr<rp::RPInstance> instance = rp::fuzz::NewOrders();
  rp::rpDescribeInstance(instance.get(), request);
  rp::rpModifyInstance(instance.get(), request);
  rp::rpDescribeInstance(instance.get(), u"recordpane.syntax evaluate(\"sum(price for all)\", 1)");
  rp::RPSyntaxOutput output;
  output.instance = instance.get();
  instance->presentation->WriteSyntax(output);
  return 0;
}
