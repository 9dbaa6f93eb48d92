#pragma once
// The ink picture (kind 15, clause "inkpic"): ink drawn over a background image, kept in the blob column it names
// (located by database table and key clause), with the options of the ink picture control ("inkpic.") and of its
// ink ("ink."). The options are plain numbers, not attribute values.

#include <cstdint>
#include <string>

#include "engine/gobs/gob.h"

namespace rp {

struct RPInkPicturePart final : RPGobKindPart {
  AttrRef x, y, height, width;
  std::u16string table, keyClause;
  AttrRef backImage, border;
  std::int32_t column = 0;     // 1-based blob column
  std::int32_t rowOffset = 0;  // a label's copy: how many rows past the band's row it shows
  // Control options, with the clause defaults.
  std::int32_t autoErase = 0, backColour = 0, collectionMode = 0, editMode = 0, dynamicRendering = 1, enabled = 1,
               eraserWidth = 212, highContrastInk = 1, inkEnabled = 1, marginX = 0, marginY = 0, eraserMode = 0,
               pictureSizeMode = 0;
  AttrRef pointer;
  // Ink options.
  std::int32_t antialiased = 0, ignorePressure = 0, inkColour = 0, inkHeight = 0, inkWidth = 0, penTip = 0,
               transparency = 0;
  AttrRef accessibleName, accessibleDescription;
  std::int32_t accessibleRole = 0;

  RPGobParts Parts() override { return {}; }
};

extern const GobKindTable kInkPictureKind;

class RPInkPicGob final : public RPGob {
 public:
  explicit RPInkPicGob(RPObjectRecord* record) : RPGob(record, kInkPictureKind) {}
  // The base modify; a colour option is stored resolved to RGB, and an option change is handed to the live ink
  // picture controls of the column.
  RPAnswer Modify(RPModifyContext& context, std::u16string_view attribute) override;
  void WriteSyntax(RPSyntaxOutput& output) override;
  bool Accept(IRPVisitor& visitor) override;
  void Destroy(RPModifyContext& context) override;
  // No border style of its own for layout: 0 whatever its border attribute says.
  std::int16_t GetBorder(RPInstance& /*instance*/) override { return 0; }
};

// The property code under which a live ink picture control takes the option `attribute`; 0 for none.
std::int32_t rpInkPictureOptionCode(std::u16string_view attribute);

}  // namespace rp
