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
  // TODO: the picture loaded for painting is cached here, and released when colour, filename, height, page,
  // rotation, transparentcolor or width change, once the paint service loads pictures.
  std::int32_t defaultPicture = 0, suppressEvents = 0, enabled = 1;
  AttrRef accessibleName, accessibleDescription;
  std::int32_t accessibleRole = 0;

  RPGobParts Parts() override { return {.background = &background, .effects = &effects, .font = &font}; }
};

extern const GobKindTable kButtonKind;

// The action codes of a button.
enum class ButtonAction : std::int16_t {
  Retrieve = 1,
  RetrieveYield = 2,
  Cancel = 3,
  PageNext = 4,
  PagePrior = 5,
  PageFirst = 6,
  PageLast = 7,
  Sort = 8,
  Filter = 9,
  DeleteRow = 10,
  AppendRow = 11,
  InsertRow = 12,
  Update = 13,
  SaveRowsAs = 14,
  Print = 15,
  Preview = 16,
  PreviewWithRulers = 17,
  QueryMode = 18,
  QuerySort = 19,
  QueryClear = 20,
};

class RPButtonGob final : public RPGob {
 public:
  explicit RPButtonGob(RPObjectRecord* record) : RPGob(record, kButtonKind) {}
  void WriteSyntax(RPSyntaxOutput& output) override;
  int Accept(IRPVisitor& visitor) override;
  // TODO: a click runs the action between the host events 2355 and 2356 once the control window handles button
  // clicks.
};

}  // namespace rp
