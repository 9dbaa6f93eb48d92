#pragma once
// The doors of the exports into the object syntax: compile, describe and modify an instance. The exports resolve
// the handle and enter the guard; these do the work.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rp {

struct RPInstance;

namespace runtime {
class ScriptContext;
}

// A new instance compiled from a definition, or null with the message in `error`.
std::unique_ptr<RPInstance> CompileDefinition(std::u16string_view text, std::u16string& error,
                                              runtime::ScriptContext* script);
// The answer of a describe request, or nothing when the request could not be run at all.
std::optional<std::u16string> DescribeRequest(RPInstance& instance, std::u16string_view request);
// Applies a modify request: empty on success, else the error text.
std::u16string ModifyRequest(RPInstance& instance, std::u16string_view request);

}  // namespace rp
