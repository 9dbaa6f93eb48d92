#include "engine/api/definition_ops.h"

#include "engine/core/compile.h"
#include "engine/core/instance.h"

namespace rp {

std::unique_ptr<RPInstance> CompileDefinition(std::u16string_view text, std::u16string& error,
                                              runtime::ScriptContext* script) {
  return rpCompile(text, &error, script);
}

std::optional<std::u16string> DescribeRequest(RPInstance& /*instance*/, std::u16string_view /*request*/) {
  // TODO: call the presentation object's describe once it is in the engine.
  return std::nullopt;
}

std::u16string ModifyRequest(RPInstance& /*instance*/, std::u16string_view /*request*/) {
  // TODO: call the presentation object's modify once it is in the engine.
  return u"Modify is not supported yet.";
}

}  // namespace rp
