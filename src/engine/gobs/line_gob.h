#pragma once
// The line (kind 4, clause "line"): a straight line from (x1, y1) to (x2, y2) with a pen, a background and a
// tooltip. Its geometry turns the two ends into the position and size the other kinds keep.

#include "engine/gobs/gob.h"

namespace rp {

struct RPLinePart final : RPGobKindPart {
  RPGobBackground background;
  RPPenPart pen;
  AttrRef x1, y1, x2, y2;

  RPGobParts Parts() override { return {.background = &background, .pen = &pen}; }
};

extern const GobKindTable kLineKind;

class RPLineGob final : public RPGob {
 public:
  explicit RPLineGob(RPObjectRecord* record) : RPGob(record, kLineKind) {}
  bool Accept(IRPVisitor& visitor) override;

  // The smaller end; the distance between the ends plus 1.
  std::int32_t GetX(RPInstance& instance) override;
  std::int32_t GetY(RPInstance& instance) override;
  std::int32_t GetWidth(RPInstance& instance) override;
  std::int32_t GetHeight(RPInstance& instance) override;
  // Left, top, right and the distance between the y ends (without the 1 of GetHeight); returns that distance.
  std::int32_t GetRect(RPInstance& instance, std::int32_t out[4]) override;
};

}  // namespace rp
