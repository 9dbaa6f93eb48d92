#pragma once
// The three presentation objects that a presentation style chooses instead of the plain one: labels (style 2),
// crosstabs (style 4) and rich text (style 7). Each builds on the plain presentation object and replaces only its
// style hooks.

#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/recordpane.h"
#include "engine/expr/expr_node.h"

namespace rp {

// One detail band shows a whole sheet of labels, a grid of cells each showing one row.
class RPLabelRP final : public RPRecordpane {
 public:
  using RPRecordpane::RPRecordpane;

  // Builds the sheet: the instance goes into print preview, every band but the detail band gets height 0 and the
  // detail band becomes as tall as the sheet. Every detail object (nested reports aside) is copied once per cell:
  // the copy of cell i is moved and cut into its cell (rpFitLabelBox, rpFitLabelLine), shows the row i places after
  // the band's row and is visible where rpLabelCopyVisibility says, its source's own visibility combined; a copy
  // cut to nothing is hidden. The sources stay, hidden. Answers the labels per sheet (at least 1); 0 without label
  // settings.
  int SetupLabels();
  // Removes the label copies that end the detail band's list, with their gobs, and gives the sources their own
  // visibility back. Answers the last record that is not a copy, or null when none is left.
  RPObjectRecord* RemoveLabelCopies();
  // Draws the outline of every cell of the sheet in the context's band with a black pen and no fill, in the
  // settings' shape; cells outside the context's clip region are skipped unless drawing at the instance's own
  // resolution.
  void DrawLabelOutlines(RPPaintContext& context);
  // The copies are made when the control window is created, and made again after a modify that touched them.
  void OnLabelWindowCreated() override;
  void RelayoutLabels() override;
  void PaintLabelRow(std::int32_t row, RPPaintContext& context) override;
  AttrRef* OwnVisibility(const RPObjectRecord& record) override;

 private:
  void MakeLabelCopies(RPObjectRecord& source, std::int32_t perSheet);
  void BindCopyToRow(RPObjectRecord& copy, std::int32_t offset, std::u16string_view visibility);

  bool settingUp_ = false;  // the copies' own creation asks for no new layout
  struct HiddenSource {
    RPObjectRecord* source = nullptr;
    AttrRef own;     // its own visibility, back when the copies go
    AttrRef hidden;  // the visibility that hides it while the copies show
  };
  std::vector<HiddenSource> hiddenSources_;
};

// Pivots its retrieved source rows into its result table after every retrieval, and answers the crosstab hooks.
// Defined with the crosstab.
class RPCrosstabRP final : public RPRecordpane {
 public:
  using RPRecordpane::RPRecordpane;
  // Ends the crosstab's second instance with its hidden window.
  ~RPCrosstabRP() override;

  void CrosstabCalcData(std::unique_ptr<RPTableRecord> result) override;
  bool IsCrosstabColumnKind(std::int32_t column, std::int32_t valueNumber) const override;
  bool MatchColumnValueText(std::int32_t column, std::int32_t valueNumber, std::int32_t levels,
                            std::u16string_view text) const override;
  void FreeCrosstabTable() override;
  void FreeResultRows() override;
  RPTableRecord* SwapTable(std::unique_ptr<RPTableRecord>& table, bool back) override;
  std::optional<std::u16string> SubstitutePlaceholder(std::u16string_view replacement,
                                                      std::u16string_view text) const override;
  std::unique_ptr<RPTableRecord> DescribeCrosstabSource() override;
  void ModifyCrosstabGob(RPObjectRecord& result, RPObjectRecord& source, RPObjectRecord* reference) override;
  void NotifyProgress(std::int32_t id) override;
};

// Shows the rows as one rich-text document with input fields; its window lays its pages out from the rows whenever
// it paints (rich_text_pages.h). Defined with the document's window.
class RPRichTextRP final : public RPRecordpane {
 public:
  using RPRecordpane::RPRecordpane;
  // Prepares the object: the name tables hold the document's input fields, columns then computed fields, with
  // their names lower-cased; each named computed field is announced to the document's window (message 3095);
  // the fields' objects stand in the background band, made without a band record when there is none.
  void RebuildNameTables() override;
};

}  // namespace rp
