#pragma once
// The group box (kind 14, clause "groupbox"): a framed rectangle with a caption, with a background, effects, a
// font and a tooltip. It is the one kind of its family that reads righttoleft.

#include <memory>

#include "engine/gobs/gob.h"

namespace rp {

struct RPGroupBoxPart final : RPGobKindPart {
  std::shared_ptr<RPFontRecord> font;
  RPGobBackground background;
  AttrRef colour;
  RPEffectsPart effects;
  AttrRef border, x, y, height, width, text, accessibleName, accessibleDescription;
  std::int32_t accessibleRole = 0;

  RPGobParts Parts() override { return {.background = &background, .effects = &effects, .font = &font}; }
};

extern const GobKindTable kGroupBoxKind;

class RPGroupBoxGob final : public RPGob {
 public:
  explicit RPGroupBoxGob(RPObjectRecord* record) : RPGob(record, kGroupBoxKind) {}
  bool Accept(IRPVisitor& visitor) override;
};

}  // namespace rp
