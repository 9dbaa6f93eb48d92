#pragma once
// The context of one compile (RPCompileContext), handed to every clause parser.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/syntax_input.h"
#include "engine/expr/attr_expr.h"
#include "engine/expr/expr_node.h"

namespace rp {

struct RPExprContext;
struct RPObjectRecord;
struct RPFontRecord;

struct RPCompileContext : RPSyntaxInput {
  // The first error of the compile; empty until a clause fails. Later errors leave it as it is.
  std::u16string errorText;
  // The message of a web-service assembly generation that failed; it does not fail the compile.
  std::u16string generationMessage;
  // The instance's expression compile context, once the table clause has made it.
  RPExprContext* exprContext = nullptr;
  // The attribute values of the compile: those shared among attributes, and the placeholders of texts that have
  // not compiled yet (retried by the finishing pass).
  RPAttrCompileLists attrLists;
  // Compute objects whose value type is set once their expressions are compiled.
  std::vector<RPObjectRecord*> computesAwaitingType;
  // The OLE client texts of the "recordpane(" clause, copied into the table record by the finishing pass.
  std::optional<std::u16string> oleClientClass;
  std::optional<std::u16string> oleClientName;
  float release = 0.0F;  // the number of the release statement
  // Set during a compile: every named object record that a clause parser makes is registered by name.
  bool registerNames = false;
  // Set until the kept attribute texts have been compiled.
  bool pending = false;
  // The last nested number given to a report object, per band kind (nested reports number their objects).
  std::array<std::uint16_t, 8> reportNumbers{};
  // "CROSSTAB.DYNAMIC" of the "recordpane(" clause, read by the crosstab clause.
  bool dynamicCrosstab = false;
  // The object name table of the compile: lower-cased name to object record.
  std::unordered_map<std::u16string, RPObjectRecord*> objectNames;
  // The font records made during the compile, shared by the objects whose fonts are equal.
  std::vector<std::shared_ptr<RPFontRecord>> fonts;
};

}  // namespace rp
