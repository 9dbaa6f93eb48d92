#pragma once
// One run of the program: the compiled object in a hidden control whose parent window takes its events.

#include <string>
#include <vector>

#include "command_line.h"
#include "recordpane/database.h"
#include "recordpane/recordpane.h"

namespace recordpane_cli {

class Session {
 public:
  Session() = default;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session();

  // Compiles the definition and gives it its hidden control. False with the message in `error`.
  bool Open(const CommandLine& line, std::string& error);
  // Runs one step. False with the message in `error`.
  bool Run(const Step& step, std::string& error);

 private:
  bool Describe(const std::string& request, std::string& error);
  bool Modify(const std::string& request, std::string& error);
  bool OpenDatabase(const std::string& target, std::string& error);
  bool Retrieve(std::string& error);
  // Prints the primary, deleted and filtered row counts.
  bool Count(std::string& error);
  // Updates on the attached transaction and commits; rolls back on failure.
  bool Update(std::string& error);
  // Paints the control into a PNG file.
  bool Snapshot(const std::string& path, std::string& error);

  RPObject object_ = nullptr;
  RPHwnd parent_ = 0;
  RPHwnd control_ = 0;
  RPDbTransaction transaction_ = nullptr;
  std::vector<std::u16string> arguments_;  // the --arg values, in order
};

}  // namespace recordpane_cli
