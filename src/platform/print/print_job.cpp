/*
 * Keeps a paged device and a spool in step, one document at a time. The spool opens first, since
 * it names the file the device writes, and finishes last, once the device has ended that file.
 */
#include "platform/print/print_job.h"

#include <utility>

namespace rp::platform {

PrintJob::~PrintJob() {
  if (device_ != nullptr) {
    Abort();
  }
}

int PrintJob::Start(DocumentDevice& device, std::u16string_view documentName, std::string_view outputPath) {
  if (device_ != nullptr) {
    return -1;
  }
  SpoolJob job = settings_;
  job.title = documentName;
  const std::optional<std::string> path = spool_.Begin(port_, outputPath, std::move(job));
  if (!path) {
    return -1;
  }
  // Whether the job goes to a queue is known only after Begin, so a refusal here has to undo it.
  if (!spool_.Queued() && settings_.copies > 1) {
    spool_.Abort();
    return -1;
  }
  const int started = device.StartDocument(documentName, *path);
  if (started <= 0) {
    spool_.Abort();
    return started;
  }
  device_ = &device;
  return started;
}

int PrintJob::End() {
  // Cleared first, so the destructor does not abort a document whose end failed.
  DocumentDevice* device = std::exchange(device_, nullptr);
  if (device == nullptr) {
    return -1;
  }
  const int ended = device->EndDocument();
  if (ended <= 0) {
    spool_.Abort();
    return ended;
  }
  return spool_.Finish();
}

int PrintJob::Abort() {
  DocumentDevice* device = std::exchange(device_, nullptr);
  if (device == nullptr) {
    return -1;
  }
  const int aborted = device->AbortDocument();
  spool_.Abort();
  return aborted;
}

}  // namespace rp::platform
