#pragma once
// The process-wide state of the host's run time that the engine asks about: the run-time mode word, whether a user
// is present to see messages, and a source of unique numbers. Safe to use from any thread.

#include <cstdint>

namespace rp::runtime {

// shRuntimeMode: the mode word the host set; 0 until it sets one.
std::uint32_t shRuntimeMode();
void SetRuntimeMode(std::uint32_t mode);

// The mode word of a host that runs the engine without controls, for generated web pages: the engine then pages
// by the web generation's page size, and takes query criteria and shared drawing without a control window.
inline constexpr std::uint32_t kRuntimeModeWebServer = 0x10002;
// The bit of the mode word that lets a host apply the state a generated page posted back on its own.
inline constexpr std::uint32_t kRuntimeModeWebActions = 0x2;

// shGetRuntimeService(3): whether a user is present, so that a message may be shown. False until the host says
// so: an engine embedded without a user never waits on a message box.
bool UserIsPresent();
void SetUserPresent(bool present);

// shUniqueNumber: a new number on every call in this process, counting from 1. It wraps only after 2^32 - 1 calls,
// and never gives 0.
std::uint32_t shUniqueNumber();

}  // namespace rp::runtime
