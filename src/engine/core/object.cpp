#include "engine/core/object.h"

#include "engine/core/syntax_reader.h"

namespace rp {

bool RPObject::ReadCoordinate(RPSyntaxInput& input, std::int32_t& out) {
  bool negative = false;
  if (auto sign = input.tokenizer->Next(runtime::TokenKind::Punctuation)) {
    negative = sign->text == u"-";
  }
  std::int32_t value = 0;
  if (rpSyntaxModifyReadLong(input, value)) {
    out = negative ? static_cast<std::int32_t>(0U - static_cast<std::uint32_t>(value)) : value;
    return true;
  }
  return rpSyntaxReadQuotedLong(input, out);
}

}  // namespace rp
