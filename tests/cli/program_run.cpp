/*
 * Starts a program with both outputs on pipes, reads them to their end and then collects its exit
 * code and peak memory. RunProgram goes through RunCommand, which builds on SpawnCommand; a caller
 * that needs the program alive meanwhile uses SpawnCommand directly and must wait and close the
 * pipes itself.
 */
#include "program_run.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>

extern char** environ;

namespace rp::test {

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  // Ends at the end of the pipe, where read gives 0, and also on an error, which gives -1.
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

// given_ tells an unset variable from an empty one, so the destructor can restore either. The
// additions go last: "a=1" becomes "a=1:quarantine_size_mb=0:detect_leaks=0".
FreeingAtOnce::FreeingAtOnce()
    : given_(std::getenv("ASAN_OPTIONS") != nullptr), saved_(given_ ? std::getenv("ASAN_OPTIONS") : "") {
  ::setenv("ASAN_OPTIONS", (saved_ + (given_ ? ":" : "") + "quarantine_size_mb=0:detect_leaks=0").c_str(), 1);
}

FreeingAtOnce::~FreeingAtOnce() {
  if (given_) {
    ::setenv("ASAN_OPTIONS", saved_.c_str(), 1);
  } else {
    ::unsetenv("ASAN_OPTIONS");
  }
}

SpawnedProgram SpawnCommand(std::string program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(program.data());
  // argv holds pointers into these copies, so they must not change or go before the spawn.
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  int out[2], err[2];
  EXPECT_EQ(pipe(out), 0);
  EXPECT_EQ(pipe(err), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held a write end open, reading would not come to an end.
  close(out[1]);
  close(err[1]);
  return SpawnedProgram{spawned == 0 ? static_cast<int>(pid) : -1, out[0], err[0]};
}

ProgramRun RunCommand(std::string program, const std::vector<std::string>& args) {
  const SpawnedProgram spawned = SpawnCommand(std::move(program), args);
  ProgramRun run;
  if (spawned.pid > 0) {
    run.out = ReadAll(spawned.out);
    run.err = ReadAll(spawned.err);
    int status = 0;
    rusage usage{};
    wait4(spawned.pid, &status, 0, &usage);
    // A program ended by a signal has no exit code and gives -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKb = usage.ru_maxrss;
  }
  close(spawned.out);
  close(spawned.err);
  return run;
}

ProgramRun RunProgram(const std::vector<std::string>& args) {
  return RunCommand(RECORDPANE_PROGRAM, args);
}

std::string NumberedRows(const std::string& dir, int count, const std::string& columns, const std::string& values) {
  const std::string path = dir + std::to_string(count) + ".sql";
  std::ofstream(path) << "create table t (" << columns << ");\n"
                      << "with recursive n(i) as (select 1 union all select i + 1 from n where i < " << count
                      << ") insert into t select " << values << " from n;\n";
  return path;
}

}  // namespace rp::test
