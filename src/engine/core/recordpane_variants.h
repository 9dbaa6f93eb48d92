#pragma once
// The three presentation objects that a presentation style chooses instead of the plain one: labels (style 2),
// crosstabs (style 4) and rich text (style 7). Each builds on the plain presentation object and replaces only its
// style hooks.

#include "engine/core/recordpane.h"

namespace rp {

// One detail band shows a whole sheet of labels, a grid of cells each showing one row.
class RPLabelRP final : public RPRecordpane {
 public:
  using RPRecordpane::RPRecordpane;

  // Builds the sheet: the instance goes into print preview, every band but the detail band gets height 0 and the
  // detail band becomes as tall as the sheet. Answers the labels per sheet (at least 1); 0 without label settings.
  // TODO: each detail object is copied once per cell, moved and cut into its cell (rpFitLabelBox,
  // rpFitLabelLine), bound to the row that many places on and made visible by rpLabelCopyVisibility, once object
  // records of every kind can be cloned and expressions shifted by rows.
  int SetupLabels();
  // Removes the label copies that end the detail band's list, with their gobs. Answers the last record that is not
  // a copy, or null when none is left.
  RPObjectRecord* RemoveLabelCopies();
  // Draws the outline of every cell of the sheet in the context's band with a black pen and no fill, in the
  // settings' shape; cells outside the context's clip region are skipped unless drawing at the instance's own
  // resolution.
  void DrawLabelOutlines(RPPaintContext& context);
  void PaintLabelRow(std::int32_t row, RPPaintContext& context) override;
};

class RPCrosstabRP final : public RPRecordpane {
 public:
  using RPRecordpane::RPRecordpane;
  // TODO: the crosstab data calculation, sort and retrieve-source work replace the crosstab hooks once crosstabs
  // are built.
};

class RPRichTextRP final : public RPRecordpane {
 public:
  using RPRecordpane::RPRecordpane;
  // TODO: the rich-text document replaces Rebuild once the rich-text control exists.
};

}  // namespace rp
