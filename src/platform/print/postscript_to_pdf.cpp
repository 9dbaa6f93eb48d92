#include "platform/print/postscript_to_pdf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/print/command_runner.h"
#include "runtime/files/temp_file.h"

namespace rp::platform {
namespace {

constexpr int kBadArgument = -1;
constexpr int kCannotStart = -2;
constexpr int kConversionFailed = -3;
constexpr int kCannotWrite = -4;

// Ghostscript reads "%d" and its sisters in an output name as the page number.
std::string EscapePercent(std::string_view path) {
  std::string escaped;
  for (char c : path) {
    escaped += c;
    if (c == '%') {
      escaped += '%';
    }
  }
  return escaped;
}

bool IsReadableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool CopyInto(int from, int to) {
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t got = ::read(from, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return false;
    }
    if (got == 0) {
      return true;
    }
    if (!WriteAll(to, buffer.data(), static_cast<std::size_t>(got))) {
      return false;
    }
  }
}

// Copies `source` to a new file beside `target` and renames it over the target, which keeps an existing target's
// permissions (0644 for a new one).
bool ReplaceFile(const std::string& source, const std::string& target) {
  Descriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.Get() < 0) {
    return false;
  }
  std::string temporary = target + ".XXXXXX";
  Descriptor out(::mkostemp(temporary.data(), O_CLOEXEC));
  if (out.Get() < 0) {
    return false;
  }
  struct stat existing {};
  const mode_t mode = ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
  const bool written = ::fchmod(out.Get(), mode) == 0 && CopyInto(in.Get(), out.Get()) && ::fsync(out.Get()) == 0;
  if (!out.Close() || !written || ::rename(temporary.c_str(), target.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

int shPostScriptToPdf(std::string_view postScriptPath, std::string_view pdfPath, int pdfMinorVersion) {
  const std::string input(postScriptPath);
  const std::string target(pdfPath);
  if (pdfMinorVersion < 2 || pdfMinorVersion > 7 || target.empty() || !IsReadableFile(input)) {
    return kBadArgument;
  }
  std::optional<runtime::TempDirectory> directory = runtime::TempDirectory::Create("rp-pdf-");
  if (!directory) {
    return kCannotWrite;
  }
  const std::string output = directory->Path() + "/document.pdf";
  const int status = RunCommand({"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dQUIET", "-sDEVICE=pdfwrite",
                                 fmt::format("-dCompatibilityLevel=1.{}", pdfMinorVersion),
                                 "-sOutputFile=" + EscapePercent(output), "-f", input});
  if (status < 0) {
    return kCannotStart;
  }
  if (status != 0 || !IsReadableFile(output)) {
    return kConversionFailed;
  }
  return ReplaceFile(output, target) ? 0 : kCannotWrite;
}

}  // namespace rp::platform
