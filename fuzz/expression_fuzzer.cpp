// Expressions: the input compiled as an expression of the fixed definition and evaluated on each of its rows and
// past them, through describe's evaluate(...).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "fuzz_fixture.h"
#include "runtime/syntax/syntax_escape.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::unique_ptr<rp::RPInstance> orders = rp::fuzz::NewOrders();
  const std::u16string quoted = u"\"" + rp::runtime::EscapeSyntaxText(rp::fuzz::InputText(data, size)) + u"\"";
  std::u16string request;
  for (const char16_t* row : {u"0", u"1", u"2", u"3", u"4"}) {
    request += u"evaluate(" + quoted + u", " + row + u") ";
  }
  rp::rpDescribeInstance(orders.get(), request);
  return 0;
}
