#pragma once
// A document that lays itself out in pages of its own, as the rich-text presentation does: a print run asks it for
// the number of its pages and has it draw each of them.

#include "platform/draw/geometry.h"

namespace rp {

namespace platform {
class DeviceContext;
}

class RPDocumentPages {
 public:
  virtual ~RPDocumentPages() = default;
  virtual int PageCount() const = 0;
  // Draws page `page` (from 1) with its top left corner at `origin`.
  virtual void DrawPage(platform::DeviceContext& dc, int page, platform::Point origin) const = 0;
};

}  // namespace rp
