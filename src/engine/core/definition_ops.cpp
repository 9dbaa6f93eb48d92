/*
 * Passes compile, describe and modify calls on to the compiler or to the instance's presentation
 * object, which may be absent.
 */
#include "engine/core/definition_ops.h"

#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"

namespace rp {

std::unique_ptr<RPInstance> CompileDefinition(std::u16string_view text, std::u16string& error,
                                              runtime::ScriptContext* script) {
  return rpCompile(text, &error, script);
}

std::optional<std::u16string> DescribeRequest(RPInstance& instance, std::u16string_view request) {
  if (!instance.presentation) {
    return std::nullopt;
  }
  return instance.presentation->DescribeRequest(request);
}

std::u16string ModifyRequest(RPInstance& instance, std::u16string_view request) {
  if (!instance.presentation) {
    return u"No object stands behind the window.";
  }
  // A presentation that returns no text counts as success, because callers take an empty string to
  // mean that the request was applied.
  return instance.presentation->ModifyRequest(request).value_or(std::u16string());
}

}  // namespace rp
