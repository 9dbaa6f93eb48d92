#pragma once
// Helpers for the tests that drive a private X server: finding programs, starting them by argument vector and
// waiting for them with a time limit.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace rp::testing {

// True when `program` is an executable file in one of the folders of PATH.
bool OnPath(const std::string& program);
// Starts a program by argument vector (never through a shell); every descriptor but 0-2 and `keepOpen` is closed in
// the child. Answers its process id.
pid_t Start(const std::vector<std::string>& argv, int keepOpen = -1);
// Waits up to `timeout` for the process and kills it when it does not end. Answers its exit status, or -1 when it
// was killed or did not exit normally.
int Finish(pid_t pid, std::chrono::milliseconds timeout);

// A private X server on a free display number for the life of the object.
class VirtualScreen {
 public:
  VirtualScreen();
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;
  ~VirtualScreen();
  // The display name (":n"); empty when the server did not start.
  const std::string& Name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

}  // namespace rp::testing
