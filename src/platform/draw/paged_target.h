#pragma once
// Paged device contexts: PDF and PostScript documents, made by the printers. The drawing is vector with real,
// selectable text; the context's pixels are printer dots at the given resolution.

#include <memory>

#include "platform/draw/device_context.h"

namespace rp::platform {

enum class PagedFormat { Pdf, PostScript };

// A context that measures at once and writes nothing until StartDocument names the output file. The page size is
// in device pixels at dpiX x dpiY. Creating one is cheap and touches no file.
std::unique_ptr<DeviceContext> CreatePagedContext(PagedFormat format, int dpiX, int dpiY, Size pagePixels);

}  // namespace rp::platform
