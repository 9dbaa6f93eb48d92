#pragma once
// The sound of a refusal. Nothing is played: each beep goes to the beep sink, where tests and hosts hear it.

#include <functional>

namespace rp::platform {

// The classic beep types: 0 the default sound, MB_ICON... values for the others, 0xFFFFFFFF the simple beep.
using BeepSink = std::function<void(unsigned type)>;
// Installs the sink; none drops the beeps.
void SetBeepSink(BeepSink sink);
// Hands the beep to the sink; always true.
bool MessageBeep(unsigned type);

}  // namespace rp::platform
