#pragma once
// The text object (kind 7, clause "text"): a static or computed text with a background, effects, a font and a
// tooltip; its height can follow its text.

#include <memory>

#include "engine/gobs/gob.h"

namespace rp {

struct RPTextPart final : RPGobKindPart {
  std::shared_ptr<RPFontRecord> font;
  RPGobBackground background;
  AttrRef colour;
  RPEffectsPart effects;
  AttrRef alignment, border, x, y, height, width, text;
  std::unique_ptr<RPHtmlLink> htmlLink;
  AttrRef valueIsHtml, appendedHtml, accessibleName, accessibleDescription;
  std::int32_t accessibleRole = 0;

  RPGobParts Parts() override {
    return {.background = &background, .effects = &effects, .font = &font, .htmlLink = &htmlLink};
  }
};

extern const GobKindTable kTextKind;

class RPTextGob final : public RPGob {
 public:
  explicit RPTextGob(RPObjectRecord* record) : RPGob(record, kTextKind) {}
  bool Accept(IRPVisitor& visitor) override;
};

}  // namespace rp
