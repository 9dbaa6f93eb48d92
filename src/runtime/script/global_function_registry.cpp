/*
 * Keeps the overloads of each lower-cased name in a list and picks among them by argument types.
 * Register, Unregister and Find lower the name in the same way, so their keys meet. Find hands out
 * a shared handle that Invoke runs without going back to the map. The map takes no lock of its
 * own, so callers must not change it while another thread uses it.
 */
#include "runtime/script/global_function_registry.h"

#include <algorithm>
#include <utility>

#include "runtime/text/text_basics.h"

namespace rp::runtime {
namespace {

bool IsNumeric(ScriptType type) {
  return IsNumberType(type) || type == ScriptType::Decimal;
}
bool IsDateLike(ScriptType type) {
  return type == ScriptType::Date || type == ScriptType::DateTime;
}

// The test works in both directions within a group; types outside the two groups fit only
// themselves.
bool Fits(ScriptType declared, ScriptType given) {
  return declared == given || (IsNumeric(declared) && IsNumeric(given)) || (IsDateLike(declared) && IsDateLike(given));
}

bool SameTypes(std::span<const ScriptType> a, std::span<const ScriptType> b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace

void GlobalFunctionRegistry::Register(std::u16string_view name, std::vector<ScriptType> argument_types,
                                      ScriptType result_type, GlobalFunction function) {
  auto entry = std::make_shared<const Entry>(
      Entry{shLowerKeyword(name), std::move(argument_types), result_type, std::move(function)});
  // The name is read before the entry is moved below; a first registration creates the empty list
  // here.
  std::vector<Handle>& overloads = functions_[entry->name];
  const auto same = std::find_if(overloads.begin(), overloads.end(), [&](const Handle& existing) {
    return SameTypes(existing->argument_types, entry->argument_types);
  });
  // Replacing in place keeps the overload's rank among equals in Find; handles given out earlier
  // still hold the old entry.
  if (same != overloads.end()) {
    *same = std::move(entry);
  } else {
    overloads.push_back(std::move(entry));
  }
}

bool GlobalFunctionRegistry::Unregister(std::u16string_view name, std::span<const ScriptType> argument_types) {
  const auto found = functions_.find(shLowerKeyword(name));
  if (found == functions_.end()) {
    return false;
  }
  std::vector<Handle>& overloads = found->second;
  const auto same = std::find_if(overloads.begin(), overloads.end(), [&](const Handle& existing) {
    return SameTypes(existing->argument_types, argument_types);
  });
  if (same == overloads.end()) {
    return false;
  }
  overloads.erase(same);
  // An empty list must not stay behind, or Find would answer ArgumentsDoNotFit where NotFound is
  // due.
  if (overloads.empty()) {
    functions_.erase(found);
  }
  return true;
}

GlobalFunctionRegistry::FindResult GlobalFunctionRegistry::Find(std::u16string_view name,
                                                                std::span<const ScriptType> argument_types) const {
  const auto found = functions_.find(shLowerKeyword(name));
  if (found == functions_.end()) {
    return {};
  }
  const Handle* best = nullptr;
  bool best_exact = false;
  for (const Handle& candidate : found->second) {
    const auto& declared = candidate->argument_types;
    if (declared.size() != argument_types.size()) {
      continue;
    }
    // The size check above keeps this form, which has no end for the second range, within the
    // given types.
    if (!std::equal(declared.begin(), declared.end(), argument_types.begin(), Fits)) {
      continue;
    }
    const bool exact = SameTypes(declared, argument_types);
    // A later candidate wins only by being exact where the held one is not: with Date registered
    // before DateTime, a DateTime call first holds Date, then moves to DateTime.
    if (!best || (exact && !best_exact)) {
      best = &candidate;
      best_exact = exact;
    }
  }
  if (!best) {
    return {FindStatus::ArgumentsDoNotFit, ScriptType::String, nullptr};
  }
  return {FindStatus::Found, (*best)->result_type, *best};
}

std::optional<ScriptValue> GlobalFunctionRegistry::Invoke(const Handle& handle,
                                                          std::span<const ScriptValue> arguments) {
  if (!handle || !handle->function || arguments.size() != handle->argument_types.size()) {
    return std::nullopt;
  }
  try {
    return handle->function(arguments);
  } catch (...) {
    return std::nullopt;  // a failed call gives no value; nothing of the host's failure crosses into the engine
  }
}

}  // namespace rp::runtime
