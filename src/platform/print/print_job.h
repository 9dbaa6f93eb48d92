#pragma once
// The document side of a printer context: the paged device writes a document into the file that the job names, and
// the job takes the finished file to its destination (platform/print/print_spool.h).

#include <string>
#include <string_view>

#include "platform/print/print_spool.h"

namespace rp::platform {

// The calls of a paged device that start and end its documents.
class DocumentDevice {
 public:
  virtual ~DocumentDevice() = default;
  // Answer > 0 on success, <= 0 on failure, as the device context does.
  virtual int StartDocument(std::u16string_view documentName, const std::string& outputPath) = 0;
  virtual int EndDocument() = 0;
  virtual int AbortDocument() = 0;
};

class PrintJob {
 public:
  // A job for documents printed to `port` with `settings` (title aside, which each document gives).
  PrintJob(std::u16string port, SpoolJob settings) : port_(std::move(port)), settings_(std::move(settings)) {}
  // A document still under way is aborted on the device and dropped.
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // Starts a document on `device`, written to `outputPath`, or where the port says when it is empty. A file takes
  // one copy (the caller repeats the pages), so copies above 1 to a file are refused. Answers the device's answer,
  // or -1 when the document cannot start; a failed start leaves nothing behind.
  int Start(DocumentDevice& device, std::u16string_view documentName, std::string_view outputPath);
  // Ends the document on the device and, for a queue, hands the file to lp. Answers > 0, or <= 0 when either
  // failed (a document the device could not end is not printed).
  int End();
  // Aborts the document on the device; a queued document is never printed. Answers the device's answer, or -1
  // when no document was under way.
  int Abort();

  bool InProgress() const { return device_ != nullptr; }

 private:
  std::u16string port_;
  SpoolJob settings_;
  PrintSpool spool_;
  DocumentDevice* device_ = nullptr;
};

}  // namespace rp::platform
