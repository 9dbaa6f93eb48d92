#pragma once
// Starting the programs that printing runs (lp, gs) by argument vector, never through a shell, and waiting for them.

#include <functional>
#include <string>
#include <vector>

namespace rp::platform {

// Runs arguments[0], looked up in PATH, with the other arguments; answers its exit status, or -1 when it could not
// be started or did not exit normally.
using CommandRunner = std::function<int(const std::vector<std::string>& arguments)>;

// Runs through the runner in force: the process runner unless a host or a test installed another.
int RunCommand(const std::vector<std::string>& arguments);
// Installs a runner (an empty one restores the process runner); answers the previous one.
CommandRunner SetCommandRunner(CommandRunner runner);
// Starts the program as a child process with standard input, output and error on /dev/null, and waits for it.
int RunProcess(const std::vector<std::string>& arguments);

}  // namespace rp::platform
