#include "platform/print/command_runner.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <utility>

#include "runtime/files/pending_files.h"
#include "runtime/files/temp_file.h"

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
// With an `input` descriptor, the child's standard input is that descriptor instead of /dev/null; with an `error`
// descriptor, its standard error.
class SpawnSetup {
 public:
  explicit SpawnSetup(int input = -1, int error = -1) {
    ready_ = posix_spawn_file_actions_init(&actions_) == 0;
    if (ready_) {
      for (int fd : {0, 1, 2}) {
        const int given = fd == 0 ? input : fd == 2 ? error : -1;
        if (given >= 0) {
          ready_ = ready_ && posix_spawn_file_actions_adddup2(&actions_, given, fd) == 0;
          continue;
        }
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

// A child process being started and, once started, running: it is recorded among the pending children, so that a
// process ending on a signal ends it too, and it gets a temporary directory of its own (TMPDIR) that goes with it,
// so that a child ended before it could clean up leaves nothing in the temporary root either. Every signal is held
// from just before the start until the child is recorded; the child itself starts with the signal mask that was in
// force before.
class ChildStart {
 public:
  ChildStart() {
    directory_ = runtime::TempDirectory::Create("rp-run-");
    const std::string tmpdir = directory_ ? "TMPDIR=" + directory_->Path() : std::string();
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
      if (!tmpdir.empty() && std::strncmp(*entry, "TMPDIR=", 7) == 0) continue;
      environment_.emplace_back(*entry);
    }
    if (!tmpdir.empty()) environment_.push_back(tmpdir);
    for (std::string& entry : environment_) pointers_.push_back(entry.data());
    pointers_.push_back(nullptr);
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before_);
    ready_ = posix_spawnattr_init(&attributes_) == 0;
    ready_ = ready_ && posix_spawnattr_setsigmask(&attributes_, &before_) == 0 &&
             posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK) == 0;
  }
  ~ChildStart() {
    if (held_) pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    posix_spawnattr_destroy(&attributes_);
  }
  ChildStart(const ChildStart&) = delete;
  ChildStart& operator=(const ChildStart&) = delete;

  // Starts the program; false when it could not be. Signals are let through again either way.
  bool Spawn(pid_t& child, char* const* argv, const SpawnSetup& setup) {
    const bool started = ready_ && setup.Ready() &&
                         posix_spawnp(&child, argv[0], setup.Actions(), &attributes_, argv, pointers_.data()) == 0;
    if (started) pending_ = runtime::RegisterPendingChild(child);
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    held_ = false;
    return started;
  }
  // The child has been waited for: it is no longer pending, and its temporary directory goes.
  void Reaped() {
    runtime::ReleasePendingChild(std::exchange(pending_, -1));
    directory_.reset();
  }

 private:
  std::optional<runtime::TempDirectory> directory_;
  std::vector<std::string> environment_;
  std::vector<char*> pointers_;
  posix_spawnattr_t attributes_{};
  sigset_t before_{};
  bool ready_ = false;
  bool held_ = true;
  int pending_ = -1;
};

FedProcess::FedProcess(pid_t child, int input, std::unique_ptr<ChildStart> start)
    : child_(child), input_(input), start_(std::move(start)) {}

WatchedProcess::WatchedProcess(pid_t child, std::unique_ptr<ChildStart> start)
    : child_(child), start_(std::move(start)) {}

namespace {

std::vector<char*> ArgumentVector(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  return argv;
}

int WaitFor(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      return -1;
    }
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int RunProcess(const std::vector<std::string>& arguments) {
  if (arguments.empty() || arguments.front().empty()) {
    return -1;
  }
  std::vector<char*> argv = ArgumentVector(arguments);
  SpawnSetup setup;
  ChildStart start;
  pid_t child = 0;
  if (!start.Spawn(child, argv.data(), setup)) {
    return -1;
  }
  const int status = WaitFor(child);
  start.Reaped();
  return status;
}

int RunCommandCapturingError(const std::vector<std::string>& arguments, std::string& error) {
  error.clear();
  {
    std::lock_guard lock(RunnerMutex());
    if (InstalledRunner()) {
      const CommandRunner runner = InstalledRunner();
      return runner(arguments);
    }
  }
  if (arguments.empty() || arguments.front().empty()) {
    return -1;
  }
  int pipe[2] = {-1, -1};
  if (::pipe2(pipe, O_CLOEXEC) != 0) {
    return -1;
  }
  std::vector<char*> argv = ArgumentVector(arguments);
  SpawnSetup setup(-1, pipe[1]);
  ChildStart start;
  pid_t child = 0;
  const bool started = start.Spawn(child, argv.data(), setup);
  ::close(pipe[1]);
  if (!started) {
    ::close(pipe[0]);
    return -1;
  }
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(pipe[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      break;
    }
    error.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipe[0]);
  const int status = WaitFor(child);
  start.Reaped();
  return status;
}

std::unique_ptr<WatchedProcess> WatchedProcess::Start(const std::vector<std::string>& arguments) {
  if (arguments.empty() || arguments.front().empty()) return nullptr;
  std::vector<char*> argv = ArgumentVector(arguments);
  SpawnSetup setup;
  auto start = std::make_unique<ChildStart>();
  pid_t child = 0;
  if (!start->Spawn(child, argv.data(), setup)) {
    return nullptr;
  }
  return std::unique_ptr<WatchedProcess>(new WatchedProcess(child, std::move(start)));
}

WatchedProcess::~WatchedProcess() {
  if (!status_) {
    ::kill(child_, SIGKILL);
    WaitFor(child_);
  }
  start_->Reaped();
}

std::optional<int> WatchedProcess::Poll() {
  if (status_) return status_;
  int status = 0;
  pid_t answer = 0;
  do {
    answer = waitpid(child_, &status, WNOHANG);
  } while (answer < 0 && errno == EINTR);
  if (answer == 0) return std::nullopt;
  status_ = answer == child_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  start_->Reaped();
  return status_;
}

std::unique_ptr<FedProcess> FedProcess::Start(const std::vector<std::string>& arguments) {
  if (arguments.empty() || arguments.front().empty()) {
    return nullptr;
  }
  // Both ends close on exec: the child gets the reading end as its standard input only.
  int pipe[2] = {-1, -1};
  if (::pipe2(pipe, O_CLOEXEC) != 0) {
    return nullptr;
  }
  std::vector<char*> argv = ArgumentVector(arguments);
  SpawnSetup setup(pipe[0]);
  auto start = std::make_unique<ChildStart>();
  pid_t child = 0;
  const bool started = start->Spawn(child, argv.data(), setup);
  ::close(pipe[0]);
  if (!started) {
    ::close(pipe[1]);
    return nullptr;
  }
  return std::unique_ptr<FedProcess>(new FedProcess(child, pipe[1], std::move(start)));
}

FedProcess::~FedProcess() {
  if (child_ > 0) {
    ::kill(child_, SIGKILL);
    Finish();
  }
}

bool FedProcess::Write(std::string_view bytes) {
  if (input_ < 0) {
    return false;
  }
  // A program that has stopped reading raises SIGPIPE, which would end this process: it is held back while
  // writing, and one that was raised is taken before it is let through again.
  sigset_t pipeSignal, previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  bool written = true;
  while (!bytes.empty()) {
    const ssize_t wrote = ::write(input_, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) {
      continue;
    }
    if (wrote <= 0) {
      written = false;
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  if (!written && sigismember(&previous, SIGPIPE) == 0) {
    const timespec now{0, 0};
    while (sigtimedwait(&pipeSignal, nullptr, &now) == SIGPIPE) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return written;
}

int FedProcess::Finish() {
  if (input_ >= 0) {
    ::close(input_);
    input_ = -1;
  }
  if (child_ <= 0) {
    return -1;
  }
  const int status = WaitFor(child_);
  child_ = 0;
  start_->Reaped();
  return status;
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
