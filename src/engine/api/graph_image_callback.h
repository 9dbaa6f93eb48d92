#pragma once
// The host's graph-image callback and the run-time record of the HTML generator that keeps it, shared by the
// export that sets it and the external call-in table.

#include <cstdint>

#include "engine/core/generator_records.h"
#include "engine/core/instance.h"
#include "recordpane/control.h"

namespace rp {

// The run-time record of the instance's htmlgen settings, made when it has none; null without those settings.
RPHTMLGenRuntime* rpHTMLGenRuntime(RPInstance& instance);
// Keeps the host's callback and its context in that record (null: none). False without htmlgen settings.
bool rpKeepGraphImageCallback(RPInstance& instance, RPGraphImageFunc callback, std::intptr_t context);

}  // namespace rp
