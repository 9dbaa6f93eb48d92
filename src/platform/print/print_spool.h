#pragma once
// Where a printed document goes: into a file, or to a print queue through `lp`.
//
// A printer's port names the destination: "lp:" is lp's default queue and "lp:NAME" the queue NAME; "FILE:" asks for
// a file name, which the job must then give; any other text is the path of the file to write. A queued document is
// written into a private temporary directory and handed to lp when it is complete.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/paged_target.h"
#include "platform/print/device_mode.h"
#include "runtime/files/temp_file.h"

namespace rp::platform {

struct PortTarget {
  enum class Kind { Queue, File, AskForFile };
  Kind kind = Kind::Queue;
  std::string value;  // the queue (empty: lp's default) or the file path, in UTF-8
  friend bool operator==(const PortTarget&, const PortTarget&) = default;
};

// The destination a port names; nothing for an empty port or a queue name that lp could misread.
std::optional<PortTarget> ParsePort(std::u16string_view port);

// What lp is told about a job.
struct SpoolJob {
  std::u16string title;  // the document name
  PagedFormat format = PagedFormat::Pdf;
  int copies = 1;  // copies that the queue makes
  bool collate = false;
  std::optional<Duplex> duplex;  // none: the queue's default
  std::string media;             // the paper as lp names it ("A4", "Custom.100x150mm"); empty: the queue's
};

// What asks the user for the file of a document whose port is "FILE:"; the dialog layer installs it. It answers
// the path chosen (UTF-8), or nothing when the user cancels or cannot be asked. Answers the previous one.
using PrintFilePrompt = std::function<std::optional<std::string>(std::u16string_view documentName)>;
PrintFilePrompt SetPrintFilePrompt(PrintFilePrompt prompt);

// The argument vector that hands `file` to lp: the queue, copies, collation, sides, media and title.
std::vector<std::string> LpArguments(const std::string& queue, const SpoolJob& job, const std::string& file);

class PrintSpool {
 public:
  PrintSpool() = default;
  PrintSpool(PrintSpool&&) = default;
  PrintSpool& operator=(PrintSpool&&) = default;
  // A queued document that was never finished is discarded.
  ~PrintSpool() = default;

  // Starts a document: answers the path that the document is to be written to, `outputPath` when it is given, else
  // the port's file, the file the user names through the file prompt for "FILE:", or, for a queue, a file of a new
  // private directory. Nothing, with no file touched, when a document is already under way, the port is not valid,
  // or the port asks for a file name and none was given.
  std::optional<std::string> Begin(std::u16string_view port, std::string_view outputPath, SpoolJob job);
  // Ends the document once its file is complete: a queued one is handed to lp (RunCommand) and its temporary file
  // removed. Answers 1, or -1 when lp failed or no document was under way.
  int Finish();
  // Drops the document: a queued one is removed unprinted; a file is left as the device left it.
  void Abort();

  bool InProgress() const { return state_ != State::Idle; }
  bool Queued() const { return state_ == State::Queued; }

 private:
  enum class State { Idle, ToFile, Queued };
  State state_ = State::Idle;
  std::optional<runtime::TempDirectory> directory_;
  std::string queue_;
  std::string file_;
  SpoolJob job_;
};

}  // namespace rp::platform
