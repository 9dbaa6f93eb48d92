#pragma once
// The names of private files that saves are writing beside their targets. A process that is ending on a signal
// removes them from its handler, so that an interrupted save leaves the old file whole and nothing beside it.

#include <string_view>

namespace rp::runtime {

// Records a file being written; answers its slot, or -1 when the name is too long or every slot is taken (that
// file is then not removed by RemovePendingFiles).
int RegisterPendingFile(std::string_view path);
// Forgets a slot once its file is renamed over its target or removed; -1 does nothing.
void ReleasePendingFile(int slot);
// Removes every recorded file. Async-signal-safe: it only reads the slots and calls unlink.
void RemovePendingFiles();

}  // namespace rp::runtime
