#pragma once
// RPXSLFORenderer: a retrieved Recordpane as XSL-FO, one object at a time. It answers the text-renderer contract
// that the render job drives, lays every object out for the current row (position, size, font, colours, border,
// alignment and display text, in thousandths of an inch) and turns each kind into writer calls. Pictures,
// columns, computed fields, texts, lines and buttons produce output; check boxes and radio buttons become vector
// marks. The band regions and the pagination are the absolute-position renderer's (xslfo_abs_position_renderer.h).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/data/item_value.h"
#include "engine/web/cell_style.h"
#include "engine/web/text_renderer.h"
#include "engine/xml/xslfo/xslfo_writer.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;
struct RPColumnPart;
struct RPFontRecord;
struct RPGobBackground;
struct RPAttrValue;
struct RPTableRecord;
class RPRecordpane;

// Copies a caption into `out`: a doubled ampersand becomes "&amp;", one that begins "&nbsp;" stays, any other
// (the mark of a mnemonic) is dropped.
void rpXslfoEscapeMnemonics(std::u16string& out, std::u16string_view text);

class RPXSLFORenderer : public RPTextRenderer {
 public:
  RPXSLFORenderer();
  ~RPXSLFORenderer() override;

  void Begin(RPInstance& instance) override;
  void GetRowRange(std::int32_t& first, std::int32_t& end, std::int32_t& step) override;
  void OpenDocument() override;
  void SetRow(std::int32_t row, bool bandPass) override;
  void EndRow(std::int32_t, bool) override {}
  void WriteRegionAttributes(std::u16string&, RPBandRecord&) override {}
  void CloseDocument(std::u16string* out) override;
  // The page-break test of a paged document, before every row.
  void BeginRow() override;

  // Whether the object produces output for the current row.
  bool ShouldRender(RPObjectRecord* object);
  // Writes the object when it produces output.
  void RenderObject(RPObjectRecord* object, RPCellStyle& style, const std::u16string& text);
  // Evaluates the object's attributes into `style` and answers its display text. Fields the kind does not set
  // keep what the previous object of the band left. `bandColour` is the colour of the band beneath.
  const std::u16string& LayoutObject(RPObjectRecord* object, RPCellStyle& style, std::int32_t row,
                                     std::uint32_t bandColour);

  // Why no document can be made of the rows (a character that XML cannot hold); empty when it can.
  const std::u16string& Failure() const;

  // The id of an object's element: its name ("no_name" without one), followed in the detail band by "_" and the
  // current row. It stays valid until the next call.
  const std::u16string& ElementId(RPObjectRecord* object);
  // The kind of band that holds an object: 0 the detail band, 1 a header, the background or the foreground band,
  // 2 the footer, 3 the summary, 4 a group's header or trailer.
  std::int32_t BandClass(const RPObjectRecord* object) const;

  // Columns as fields that a reader fills in. The document shows every column as it is displayed, so the render
  // loop does not reach these; a display-only style (`readOnly`) is written as a plain text block by each.
  // A code-table column: its value in a frame, or as an edit column when the table has no codes.
  void WriteCodeTableColumn(RPObjectRecord* object, RPCellStyle& style, const std::u16string& text);
  // A drop-down child column: its value in a frame.
  void WriteChildColumn(RPObjectRecord* object, RPCellStyle& style, const std::u16string& text);
  void WriteInputBox(RPObjectRecord* object, RPCellStyle& style, const std::u16string& text);
  // An edit column: a text block when the box holds two lines or more, else a frame, masked for a password.
  void WriteEditColumn(RPObjectRecord* object, RPCellStyle& style, const std::u16string& text);
  void WriteEditText(RPObjectRecord* object, RPCellStyle& style, const std::u16string& text);
  // A picture named by `text`, in the flow as every picture.
  void WritePictureAlt(RPObjectRecord* object, RPCellStyle& style, const std::u16string& text);

  // A text of the page state, its line ends, apostrophes, quotes and tildes escaped with a tilde.
  static void AppendEscapedLiteral(std::u16string& buffer, std::u16string_view text);
  // "(column 1 )" for no value, else "(column 0 'value')" with the value in the column's type.
  static void AppendValueLiteral(std::u16string& buffer, std::int16_t column, const RPItemValue& value,
                                 const RPTableRecord& table);

 protected:
  // A length of the definition, as an attribute evaluates it, in thousandths of an inch (pixels are converted at
  // the screen's resolution).
  std::int32_t ThousandthsX(std::int32_t value) const;
  std::int32_t ThousandthsY(std::int32_t value) const;
  std::int32_t Evaluate(RPAttrValue* attribute);
  // For another row than the instance's current one.
  std::int32_t EvaluateAt(RPAttrValue* attribute, std::int32_t row);
  // The row whose values an object of the band shows.
  std::int32_t ShownRow(RPObjectRecord& object) const;
  std::int32_t EvaluateX(RPAttrValue* attribute) { return ThousandthsX(Evaluate(attribute)); }
  std::int32_t EvaluateY(RPAttrValue* attribute) { return ThousandthsY(Evaluate(attribute)); }
  // A band height in the definition's units, in thousandths of an inch.
  std::int32_t BandUnitsToThousandths(std::int32_t units) const;

  RPInstance* instance_ = nullptr;
  RPRecordpane* presentation_ = nullptr;
  std::unique_ptr<RPXSLFO> writer_;
  std::int32_t currentRow_ = -1;
  std::int32_t rowCount_ = -1;
  std::u16string scratchText_;
  std::u16string idBuffer_;
  std::int32_t bandDepth_ = 0;
  std::int32_t pageWidth_ = 0;
  bool paged_ = false;
  std::int32_t currentY_ = 0;
  std::int32_t flowY_ = 0;
  std::int32_t afterExtent_ = 0;
  std::int32_t bodyTop_ = 0;
  std::int32_t pageCount_ = 1;

 private:
  virtual void RenderGroupHeadersForNewPage(std::int32_t row, std::int32_t startGroup) = 0;

  void DispatchObject(RPObjectRecord* object, RPCellStyle& style, const std::u16string& text);
  void WriteTextBlock(RPCellStyle& style, const std::u16string& text, bool caption, RPXSLFOText kind);
  void WriteField(RPObjectRecord* object, RPCellStyle& style, const std::u16string& text, bool maskable);
  void WriteColumn(RPObjectRecord* object, RPCellStyle& style, const std::u16string& text);
  void WriteRadioButtons(RPObjectRecord* object, RPCellStyle& style, const std::u16string& text);
  void WriteCheckBox(RPObjectRecord* object, RPCellStyle& style);
  void WriteCompute(RPObjectRecord* object, RPCellStyle& style, const std::u16string& text);
  void WritePicture(RPCellStyle& style, const std::u16string& fileName);
  void WriteButton(RPObjectRecord* object, RPCellStyle& style, const std::u16string& text);
  void WriteLine(RPCellStyle& style);

  void LayoutColumn(RPObjectRecord* object, RPCellStyle& style, std::int32_t row, std::uint32_t bandColour);
  void LayoutCompute(RPObjectRecord* object, RPCellStyle& style, std::uint32_t bandColour);
  void ApplyFontAndColors(RPCellStyle& style, const RPFontRecord* font, const RPGobBackground* background,
                          RPAttrValue* alignment, std::uint32_t colour, std::uint32_t bandColour, bool nonAnsi);
  void EstimateWrappedHeight(const std::u16string& text, RPCellStyle& style);
  // Cuts the scratch text to one character less than the table's display-text limit.
  void CutToDisplayTextLimit();
  // Whether the detail band sizes itself to its objects.
  bool DetailAutosizes() const;
  bool ShowsDefinitions() const;
};

}  // namespace rp
