#pragma once
// The font families installed on the machine, as the text module can load them.

#include <string>
#include <vector>

namespace rp::platform {

// The installed families, sorted without regard to case, each once.
std::vector<std::u16string> InstalledFontFamilies();

}  // namespace rp::platform
