#pragma once
// The roots of the object tree: RPObject (describe, modify, write its syntax) and RPVisualObject (visited by the
// painters and exporters).

#include <cstdint>
#include <string_view>

#include "engine/core/answer.h"
#include "engine/core/syntax_input.h"

namespace rp {

struct RPSyntaxOutput;
struct RPModifyContext;
class IRPVisitor;

class RPObject {
 public:
  RPObject() = default;
  RPObject(const RPObject&) = delete;
  RPObject& operator=(const RPObject&) = delete;
  virtual ~RPObject() = default;

  // Describe and Modify answer Done, Refused on an error (nothing changed), or NotMine when the attribute is not
  // the object's.
  virtual RPAnswer Describe(RPSyntaxOutput& output, std::u16string_view attribute) = 0;
  virtual RPAnswer Modify(RPModifyContext& context, std::u16string_view attribute) = 0;
  // Appends the object's clause to the output.
  virtual void WriteSyntax(RPSyntaxOutput& output) = 0;

  // A coordinate of a modify request: an optional "-" and a whole number, or a quoted whole number. False when
  // neither form is there.
  static bool ReadCoordinate(RPSyntaxInput& input, std::int32_t& out);
};

class RPVisualObject : public RPObject {
 public:
  // Calls the visitor's operation for the object's kind and answers it; true when the kind has none.
  virtual bool Accept(IRPVisitor& visitor) = 0;
};

}  // namespace rp
