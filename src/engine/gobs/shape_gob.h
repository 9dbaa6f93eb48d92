#pragma once
// The filled shapes: rectangle (kind 5, clause "rectangle"), rounded rectangle (kind 6, "roundrectangle") and
// ellipse (kind 3, "ellipse"; "oval" reads as the same clause). One design over one record layout, with a
// background, a pen, a brush and a tooltip; only the rounded rectangle has its corner attributes.

#include "engine/gobs/gob.h"

namespace rp {

struct RPShapePart final : RPGobKindPart {
  RPPenPart pen;
  RPBrushPart brush;
  RPGobBackground background;
  AttrRef x, y, height, width;
  AttrRef ellipseHeight, ellipseWidth;  // rounded rectangle only

  RPGobParts Parts() override { return {.background = &background, .pen = &pen, .brush = &brush}; }
};

extern const GobKindTable kRectangleKind;
extern const GobKindTable kRoundRectangleKind;
extern const GobKindTable kEllipseKind;

class RPRectGob final : public RPGob {
 public:
  explicit RPRectGob(RPObjectRecord* record) : RPGob(record, kRectangleKind) {}
  bool Accept(IRPVisitor& visitor) override;
};

class RPRoundRectGob final : public RPGob {
 public:
  explicit RPRoundRectGob(RPObjectRecord* record) : RPGob(record, kRoundRectangleKind) {}
  bool Accept(IRPVisitor& visitor) override;
};

class RPEllipseGob final : public RPGob {
 public:
  explicit RPEllipseGob(RPObjectRecord* record) : RPGob(record, kEllipseKind) {}
  bool Accept(IRPVisitor& visitor) override;
};

}  // namespace rp
