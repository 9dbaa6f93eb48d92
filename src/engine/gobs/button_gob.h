#pragma once
// The button (kind 13, clause "button"): a push button with a text and optionally a picture, which runs its action
// (a numeric code) when clicked. It owns a background, effects, font and the tooltip, as the computed field does.

#include <cstdint>
#include <memory>

#include "engine/gobs/gob.h"

namespace rp {

struct RPButtonPart final : RPGobKindPart {
  std::shared_ptr<RPFontRecord> font;
  RPGobBackground background;
  AttrRef colour;
  RPEffectsPart effects;
  AttrRef action, border, vTextAlign, hTextAlign, fileName, x, y, height, width, text, transparentColour, rotation,
      page;
  // The picture loaded for painting is kept by the paint service's picture store, not here; a modify of colour,
  // filename, height, page, rotation, transparentcolor or width lets it go, so that the next paint loads it again.
  std::int32_t defaultPicture = 0, suppressEvents = 0, enabled = 1;
  AttrRef accessibleName, accessibleDescription;
  std::int32_t accessibleRole = 0;

  RPGobParts Parts() override { return {.background = &background, .effects = &effects, .font = &font}; }
};

extern const GobKindTable kButtonKind;

class RPButtonGob final : public RPGob {
 public:
  explicit RPButtonGob(RPObjectRecord* record) : RPGob(record, kButtonKind) {}
  void WriteSyntax(RPSyntaxOutput& output) override;
  bool Accept(IRPVisitor& visitor) override;
};

}  // namespace rp
