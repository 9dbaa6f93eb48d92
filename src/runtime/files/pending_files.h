#pragma once
// What a process that is ending on a signal must not leave behind: the private files that saves are writing beside
// their targets, the temporary directories of work in progress, and the child processes that work runs. Its
// handler ends the children and removes the files and directories, so that an interrupted save leaves the old file
// whole and nothing beside it or in the temporary directory.

#include <sys/types.h>

#include <string_view>

namespace rp::runtime {

// Records a file being written; answers its slot, or -1 when the name is too long or every slot is taken (that
// file is then not removed by RemovePendingFiles).
int RegisterPendingFile(std::string_view path);
// Records a temporary directory, removed with all it holds; a slot as for RegisterPendingFile.
int RegisterPendingDirectory(std::string_view path);
// Forgets a slot once its file is renamed over its target or removed (or its directory removed); -1 does nothing.
void ReleasePendingFile(int slot);

// Records a child process that is running; answers its slot, or -1 when every slot is taken.
int RegisterPendingChild(pid_t child);
// Forgets a slot once its child has been waited for; -1 does nothing.
void ReleasePendingChild(int slot);

// Kills every recorded child and waits for it, then removes every recorded file and directory. Async-signal-safe:
// it only reads the slots and makes system calls (kill, waitpid, unlink, getdents64, unlinkat).
void RemovePendingFiles();

}  // namespace rp::runtime
