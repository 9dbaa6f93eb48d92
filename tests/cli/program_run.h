#pragma once
// Runs a program as a host runs it: by argument vector, no shell, both outputs collected.

#include <string>
#include <vector>

namespace rp::test {

struct ProgramRun {
  int exitCode = -1;  // -1 when the program could not be started or did not exit by itself
  std::string out, err;
  long peakKb = 0;  // the most memory the program held at once (its largest resident set), in kilobytes
};

// While it lives, programs started under the address sanitizer free memory at once, rather than holding it back
// for a while, and skip the leak check at their end, which takes some hundreds of megabytes of its own: their peak
// memory (ProgramRun::peakKb) is what they held.
class FreeingAtOnce {
 public:
  FreeingAtOnce();
  ~FreeingAtOnce();
  FreeingAtOnce(const FreeingAtOnce&) = delete;
  FreeingAtOnce& operator=(const FreeingAtOnce&) = delete;

 private:
  bool given_;
  std::string saved_;
};

// A program started with its standard output and error on pipes; the caller waits for it and closes them.
struct SpawnedProgram {
  int pid = -1;  // -1 when it could not be started
  int out = -1, err = -1;
};
SpawnedProgram SpawnCommand(std::string program, const std::vector<std::string>& args);

// Everything that can still be read from `fd`, until its end.
std::string ReadAll(int fd);
// Runs `program` with the arguments as given.
ProgramRun RunCommand(std::string program, const std::vector<std::string>& args);
// Runs the recordpane program of this build.
ProgramRun RunProgram(const std::vector<std::string>& args);

// A modify request that names the folder the program runs in as where a described web page writes its files.
// A script that makes table t of `count` rows: `columns` as a create statement gives them, each row the `values`
// of its number i (from 1). Kept in `dir`, named for the count.
std::string NumberedRows(const std::string& dir, int count, const std::string& columns, const std::string& values);

inline constexpr const char* kPageFilesHere =
    "recordpane.cssgen.publishPath='.' recordpane.jsgen.publishPath='.' recordpane.xmlgen.publishPath='.' "
    "recordpane.xsltgen.publishPath='.'";

}  // namespace rp::test
