#pragma once
// The picture object (kind 0, clause "bitmap"): a picture file at a position and size, with effects and a
// tooltip; no background and no font.

#include <memory>

#include "engine/gobs/gob.h"

namespace rp {

struct RPBitmapPart final : RPGobKindPart {
  AttrRef filename, x, y, height, width, stretch, invert, border, transparentColour;
  RPEffectsPart effects;
  AttrRef rotation, page;
  // The loaded picture is the paint service's cache, not part of the record; a modify of filename, height,
  // stretch, width, rotation, page or transparentcolor lets it go, so that the next paint loads it again.
  std::unique_ptr<RPHtmlLink> htmlLink;
  AttrRef appendedHtml, accessibleName, accessibleDescription;
  std::int32_t accessibleRole = 0;

  RPGobParts Parts() override { return {.effects = &effects, .htmlLink = &htmlLink}; }
};

extern const GobKindTable kBitmapKind;

class RPBitmapGob final : public RPGob {
 public:
  explicit RPBitmapGob(RPObjectRecord* record) : RPGob(record, kBitmapKind) {}
  bool Accept(IRPVisitor& visitor) override;
};

}  // namespace rp
