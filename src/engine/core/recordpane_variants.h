#pragma once
// The three presentation objects that a presentation style chooses instead of the plain one: labels (style 2),
// crosstabs (style 4) and rich text (style 7). Each builds on the plain presentation object and replaces only its
// style hooks.

#include "engine/core/recordpane.h"

namespace rp {

class RPLabelRP final : public RPRecordpane {
 public:
  using RPRecordpane::RPRecordpane;
  // TODO: the label placement (rows across and down a sheet of labels) replaces the label hooks once labels are
  // laid out and printed.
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
