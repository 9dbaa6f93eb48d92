#pragma once
// Helpers of the tests that check a file with a program of the machine (xmllint, pdftotext, fop ...).

#include <cstdio>
#include <cstdlib>
#include <string>

namespace rp::testing {

// Whether the program can be found on the PATH.
inline bool HasProgram(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// The standard output of a shell command.
inline std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    pclose(pipe);
  }
  return out;
}

}  // namespace rp::testing
