#pragma once
// Starting the programs that printing runs (lp, gs) by argument vector, never through a shell, and waiting for them.

#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rp::platform {

class ChildStart;

// Every program is started with a temporary directory of its own (TMPDIR) that goes once it has been waited for,
// and is ended, with that directory removed, when this process ends on a signal (runtime's pending files).

// Runs arguments[0], looked up in PATH, with the other arguments; answers its exit status, or -1 when it could not
// be started or did not exit normally.
using CommandRunner = std::function<int(const std::vector<std::string>& arguments)>;

// Runs through the runner in force: the process runner unless a host or a test installed another.
int RunCommand(const std::vector<std::string>& arguments);
// Installs a runner (an empty one restores the process runner); answers the previous one.
CommandRunner SetCommandRunner(CommandRunner runner);
// Starts the program as a child process with standard input, output and error on /dev/null, and waits for it.
int RunProcess(const std::vector<std::string>& arguments);
// Runs as RunCommand does, and hands back what the program wrote to its standard error in `error` (nothing when a
// host or a test installed a runner of its own, which keeps the program's output).
int RunCommandCapturingError(const std::vector<std::string>& arguments, std::string& error);

// A program started as a child process that is handed its work while it runs: its standard input is a pipe from
// this process, its output and error go to /dev/null. The process runner always starts it.
class FedProcess {
 public:
  // Starts arguments[0], looked up in PATH; null when it cannot be started.
  static std::unique_ptr<FedProcess> Start(const std::vector<std::string>& arguments);
  // A process that was not finished is killed and reaped.
  ~FedProcess();
  FedProcess(const FedProcess&) = delete;
  FedProcess& operator=(const FedProcess&) = delete;

  // Writes to its standard input; false once the program no longer reads it (this process takes no SIGPIPE).
  bool Write(std::string_view bytes);
  // Closes its standard input and waits for it: its exit status, or -1 when it did not exit normally.
  int Finish();

 private:
  FedProcess(pid_t child, int input, std::unique_ptr<ChildStart> start);
  pid_t child_;
  int input_;
  std::unique_ptr<ChildStart> start_;
};

// A program started as a child process that runs on its own while this process goes on (an editor the user works
// in): standard input, output and error on /dev/null. Asked from time to time whether it has finished.
class WatchedProcess {
 public:
  // Starts arguments[0], looked up in PATH; null when it cannot be started.
  static std::unique_ptr<WatchedProcess> Start(const std::vector<std::string>& arguments);
  // A process still running is killed and reaped.
  ~WatchedProcess();
  WatchedProcess(const WatchedProcess&) = delete;
  WatchedProcess& operator=(const WatchedProcess&) = delete;

  // Nothing while it runs; once it has finished, its exit status (-1 when it did not exit normally).
  std::optional<int> Poll();

 private:
  WatchedProcess(pid_t child, std::unique_ptr<ChildStart> start);
  pid_t child_;
  std::optional<int> status_;
  std::unique_ptr<ChildStart> start_;
};

}  // namespace rp::platform
