#pragma once
// Paged device contexts: PDF and PostScript documents, made by the printers. The drawing is vector with real,
// selectable text; the context's pixels are printer dots at the given resolution.

#include <functional>
#include <memory>
#include <string>

#include "platform/draw/device_context.h"

namespace rp::platform {

enum class PagedFormat { Pdf, PostScript };

// A context that measures at once and writes nothing until StartDocument names the output file. The page size is
// in device pixels at dpiX x dpiY. Creating one is cheap and touches no file.
std::unique_ptr<DeviceContext> CreatePagedContext(PagedFormat format, int dpiX, int dpiY, Size pagePixels);

// While it lives, a PostScript document that a paged context starts on `path` is written as a series of complete
// PostScript documents of `pagesPerPart` pages (the last may have fewer), "PATH.1", "PATH.2" and so on, in place of
// the one file: each is put in place whole and handed to `finished`, in order, as soon as it is written, so that
// a reader may take it up while the next is drawn. A `finished` that answers false fails the page, as a write
// that fails does. The document's own file is not written.
class PostScriptParts {
 public:
  using Finished = std::function<bool(const std::string& partPath)>;
  PostScriptParts(std::string path, int pagesPerPart, Finished finished);
  ~PostScriptParts();
  PostScriptParts(const PostScriptParts&) = delete;
  PostScriptParts& operator=(const PostScriptParts&) = delete;

  const std::string& Path() const { return path_; }
  int PagesPerPart() const { return pagesPerPart_; }
  bool Finish(const std::string& partPath) const { return finished_(partPath); }

 private:
  std::string path_;
  int pagesPerPart_;
  Finished finished_;
};

}  // namespace rp::platform
