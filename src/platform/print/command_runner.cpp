#include "platform/print/command_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <mutex>
#include <utility>

extern char** environ;

namespace rp::platform {
namespace {

std::mutex& RunnerMutex() {
  static std::mutex mutex;
  return mutex;
}

CommandRunner& InstalledRunner() {
  static CommandRunner runner;
  return runner;
}

// posix_spawn's attribute and file-action objects, destroyed on every path.
class SpawnSetup {
 public:
  SpawnSetup() {
    ready_ = posix_spawn_file_actions_init(&actions_) == 0;
    if (ready_) {
      for (int fd : {0, 1, 2}) {
        ready_ = ready_ &&
                 posix_spawn_file_actions_addopen(&actions_, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0) == 0;
      }
    }
  }
  ~SpawnSetup() { posix_spawn_file_actions_destroy(&actions_); }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  bool Ready() const { return ready_; }
  const posix_spawn_file_actions_t* Actions() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
  bool ready_ = false;
};

}  // namespace

int RunProcess(const std::vector<std::string>& arguments) {
  if (arguments.empty() || arguments.front().empty()) {
    return -1;
  }
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);

  SpawnSetup setup;
  if (!setup.Ready()) {
    return -1;
  }
  pid_t child = 0;
  if (posix_spawnp(&child, argv[0], setup.Actions(), nullptr, argv.data(), environ) != 0) {
    return -1;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      return -1;
    }
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunCommand(const std::vector<std::string>& arguments) {
  CommandRunner runner;
  {
    std::lock_guard lock(RunnerMutex());
    runner = InstalledRunner();
  }
  return runner ? runner(arguments) : RunProcess(arguments);
}

CommandRunner SetCommandRunner(CommandRunner runner) {
  std::lock_guard lock(RunnerMutex());
  return std::exchange(InstalledRunner(), std::move(runner));
}

}  // namespace rp::platform
