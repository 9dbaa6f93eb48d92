#pragma once
// RPXHTMLRenderer: the renderer of XHTML pages. It writes no markup itself: every element goes through the XHTML
// 1.0 writer of its generation arguments (RPXHTML10), which builds the page as a document tree with its style
// sheet. The client script (control state, row objects, client definitions) is collected in the script buffer,
// which the document close places into the page or into the row-script file. The class leaves the band layout to
// the absolute-position renderer (RPXHTMLAbsPositionRenderer), which the driver always makes.
//
// Lengths are thousandths of an inch, or pixels for an instance that works in pixels.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/expr/expr_node.h"
#include "engine/web/cell_style.h"
#include "engine/web/client_row_data.h"
#include "engine/web/css_font_texts.h"
#include "engine/web/template_args.h"
#include "engine/web/text_renderer.h"

namespace rp {

struct RPInstance;
class RPRecordpane;
struct RPObjectRecord;
struct RPBandRecord;
struct RPTableRecord;
struct RPHtmlLink;
struct RPAttrValue;
class RPDataBuffer;
class RPXHTMLGenArgs;
class RPXHTML10;
struct RPFontRecord;
struct RPGobBackground;

class RPXHTMLRenderer : public RPTextRenderer {
 public:
  // Takes ownership of the arguments (null: Begin makes them).
  explicit RPXHTMLRenderer(std::unique_ptr<RPXHTMLGenArgs> arguments);
  ~RPXHTMLRenderer() override;

  // The render job's operations.
  void Begin(RPInstance& instance) override;
  void GetRowRange(std::int32_t& first, std::int32_t& end, std::int32_t& step) override;
  void OpenDocument() override;
  void SetRow(std::int32_t row, bool bandPass) override;
  void EndRow(std::int32_t row, bool bandPass) override;
  void WriteRegionAttributes(std::u16string& buffer, RPBandRecord& band) override;
  void CloseDocument(std::u16string* output) override;

  // Whether an object is written for the current row: its kind, the switches of the arguments, its place in
  // the band and its visible attribute decide.
  virtual bool WantObject(RPObjectRecord* object, const RPCellStyle* cell, const RPCellStyle* area);
  virtual int WriteObjectIfWanted(RPObjectRecord* object, RPCellStyle* cell, const RPCellStyle* area,
                                  const std::u16string& text, bool flag);
  // The id of a band's region; empty when the band belongs to no known place.
  virtual std::u16string GetBandId(const RPBandRecord* band, std::int32_t number);
  virtual void WriteLabelFrames(std::int32_t& width);
  virtual void WriteTreeIcons(std::int32_t level, std::int32_t bandHeight, const std::u16string& nodeValue);
  virtual void WriteTreeNodePictures(std::int32_t level, std::int32_t bandHeight);
  // The argument pairs of a link as the argument part of a URL ("&" between pairs unless `first`).
  virtual void WriteLinkArguments(std::u16string& buffer, const RPHtmlLink& link, bool first);
  virtual int WriteTextCell(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text,
                            const RPHtmlLink* link, RPAttrValue* valueIsHtml, RPAttrValue* appendedHtml, bool label,
                            bool fixedBand);
  // The id of an object's element: "controlName_name_row" in the detail band, "controlName_name" elsewhere;
  // `column` 0 or more adds a repeat index.
  virtual std::u16string GetObjectId(const RPObjectRecord* object, RPCellStyle* cell, std::int32_t column);
  virtual std::u16string GetRecordpaneId();
  virtual void WriteRowFocusIndicator();

  // The per-kind writers (the table of object writers calls them); each answers 0 when it wrote nothing.
  int WriteDropDownListBox(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text);
  int WriteDropDownRecordpane(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text);
  int WriteRadioButtons(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text, bool readOnly);
  int WriteCheckBox(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text, bool readOnly);
  int WriteEditMask(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text);
  int WriteEdit(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text);
  int WriteInkEdit(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text);
  int WriteColumn(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text);
  int WriteColumnPicture(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text);
  int WriteCompute(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text);
  int WriteComputePicture(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text);
  int WriteText(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text, bool flag);
  int WriteBitmap(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text);
  int WriteButton(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text);
  int WriteGroupBox(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text);
  int WriteEllipse(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text);
  int WriteLine(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text);
  int WriteRectangle(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text);
  int WriteRoundRectangle(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text);
  virtual int WriteNestedReport(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text);
  int WriteGraph(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text);
  // The image of a picture object, computed field or column shown as a picture, in an anchor when it has a link.
  virtual int WritePictureObject(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& fileName,
                                 const RPHtmlLink* link, RPAttrValue* appendedHtml, bool nestedSource);
  // Writes the object through the writer of its kind; a page template is merged into what each writes.
  virtual int WriteObject(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text, bool flag);

  // The page context and the client row data. Rows are 0-based here.
  virtual void WriteRowChanges(std::u16string& buffer);
  virtual void WriteContext(std::u16string& buffer);
  virtual void WriteRowCreation(std::u16string& buffer, RPTableRecord& table, std::int32_t index,
                                const RPDataBuffer* rows);
  virtual void WriteRowInfoCreation(std::u16string& buffer, RPTableRecord& table, std::int32_t index,
                                    const RPDataBuffer* rows, bool withKey);

  // The client definitions and the template sections.
  virtual void GetObjectBandKind(const RPObjectRecord* object, std::int32_t& kind, std::int32_t& level);
  virtual void GetBandKind(const RPBandRecord* band, std::int32_t& kind, std::int32_t& level);
  virtual void WriteComputeDefinition(std::u16string& buffer, std::int32_t columnNumber, RPObjectRecord* object);
  virtual void WriteColumnDefinition(std::u16string& buffer, std::int32_t columnNumber, RPObjectRecord* object);
  virtual void WriteColumnCreation(std::u16string& buffer, RPObjectRecord* column, std::int32_t columnNumber);
  virtual void WriteControlScript();
  virtual void WriteRowScript();
  // The close of an XML-web page: its stylesheet and data, and the client transform that joins them (or, for a
  // callback, the data with the row script).
  void CloseXmlWebPage(RPXHTML10& writer, std::u16string* output);
  virtual void IncludeSection(std::u16string& buffer, std::u16string_view name);
  virtual void IncludeSections(std::u16string& buffer, const std::vector<std::u16string_view>& names);
  virtual void WriteExpressionFunction(std::u16string& buffer, std::u16string_view objectName,
                                       std::u16string_view attributeName, const RPAttrValue* expression,
                                       std::int32_t resultKind, std::u16string& functionName);
  // The calendar frame and what else waits for the page's end.
  virtual void AppendCalendarFrame(std::u16string& output);
  // The script template of the module (not owned); empty when there is none.
  static std::u16string_view LoadTemplateResource(std::int16_t id);
  virtual std::int32_t CountWrappedLines(std::u16string_view text, std::int32_t width, bool wordWrap, std::int32_t cap);
  virtual void GrowForBorder(RPCellStyle& cell, int sides);
  virtual void ShrinkForBorder(RPCellStyle& cell, int sides);
  virtual void SetBorderFlags(RPCellStyle& cell);

  RPXHTMLGenArgs* Arguments() const { return genArgs_.get(); }
  RPXHTML10* Writer() const;
  RPInstance* Instance() const { return instance_; }
  std::int32_t CurrentRow() const { return currentRow_; }
  std::int32_t FirstRow() const { return firstRow_; }
  std::int32_t EndRowOfPage() const { return endRow_; }
  RPHTMLTemplateArgs& TemplateArguments() { return templateArgs_; }
  std::u16string_view TemplateText() const { return templateText_; }
  // The script template this page expands (not owned; it must outlive the renderer). Tests give their own.
  void SetTemplateText(std::u16string_view text) { templateText_ = text; }
  std::u16string& ScriptBuffer() { return scriptBuffer_; }
  std::u16string& TreeScriptBuffer() { return treeScriptBuffer_; }
  const std::u16string& FormName() const { return formName_; }
  bool HasIncludedSection(std::u16string_view name) const { return includedSections_.count(name) != 0; }
  // Whether this page holds the client definition of a computed field.
  bool HasClientDefinition(const RPObjectRecord& object) const { return clientDefinitions_.contains(&object); }
  // One screen pixel vertically in output units.
  std::int32_t OnePixel() const { return onePixel_; }
  // Extra height a wrapped single-line column text needs; the region resets it per band and adds it.
  std::int32_t pendingGrowth = 0;
  // The CSS font text of a cell's font (rpCssFontText). A page has few fonts: each text is made once and found
  // again by its parts.
  const std::u16string& CssFontTextOf(std::int32_t points, std::int32_t family, std::int32_t pitch,
                                      std::u16string_view face);
  // The extent of one blank in a cell's font (rpXHTMLMeasureText of " "), measured once for each font of the
  // page: false when the font text cannot be measured.
  bool MeasureBlank(const RPCellStyle& cell, std::int32_t& width, std::int32_t& height);

 protected:
  // A section of the script template expanded with the template arguments as they stand.
  std::u16string SectionText(std::u16string_view section);
  std::u16string EvaluateText(RPAttrValue* attribute);
  // An output length in screen pixels (the size attributes of Netscape pages).
  std::int32_t OutputToPixelsX(std::int32_t length) const;
  std::int32_t OutputToPixelsY(std::int32_t length) const;
  // The name a page uses for a picture: the host's answer when it resolves it, with "/" for every backslash.
  std::u16string ResolvePicture(std::u16string_view name) const;
  // Whether an object of a tree page carries the detail-band marker: its visibility or its background colour
  // changes by row.
  bool TreeMarker(const RPObjectRecord& object) const;
  // The events of a column's element: the template arguments of the column, those `arguments` sets, then the
  // section; nothing without the client script.
  std::u16string ColumnEvents(RPObjectRecord& object, std::u16string_view section,
                              const std::function<void()>& arguments);
  // The page state and row data writer over this page's arguments, template arguments and writer.
  RPClientRowData ClientRowData();
  // A format argument of the client: a constant format as a quoted text, an expression's client function, "null".
  std::u16string FormatArgument(std::u16string& buffer, RPObjectRecord& object, std::u16string_view attributeName,
                                RPAttrValue* format);
  void AppendScriptEscaped(std::u16string& buffer, std::u16string_view text);
  int WriteTextControl(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text, bool ink);

  RPInstance* instance_ = nullptr;
  RPRecordpane* presentation_ = nullptr;
  std::unique_ptr<RPXHTMLGenArgs> genArgs_;
  std::int32_t currentRow_ = -1;
  bool bandPass_ = false;
  std::u16string_view templateText_;  // empty: no template, every section expands to nothing
  RPCssFontTexts fontTexts_;
  struct BlankExtent {
    std::u16string fontText;
    std::int32_t fontHeight = 0;
    bool italic = false, underline = false, strikeOut = false;
    bool measured = false;
    std::int32_t width = 0, height = 0;
  };
  std::vector<BlankExtent> blankExtents_;
  RPHTMLTemplateArgs templateArgs_;
  std::int32_t firstRow_ = -1;
  std::int32_t endRow_ = -1;
  std::int32_t rowsEnded_ = 0;
  std::set<std::u16string, std::less<>> includedSections_;
  std::u16string pendingMarkup_;
  std::u16string scriptBuffer_;
  std::u16string treeScriptBuffer_;
  std::int32_t onePixel_ = 0;
  bool calendarUsed_ = false;
  bool summaryWritten_ = false;
  std::u16string formName_;
  std::int16_t iconLevel_ = -1;
  std::int16_t pictureLevel_ = -1;
  // The objects whose client definition this page holds.
  std::set<const RPObjectRecord*> clientDefinitions_;
};

// The font part of an XHTML cell: font attributes, alignment, text and background colours and the CSS font text,
// for the instance's current row. The font height is in thousandths of an inch (pixels for an instance that
// works in pixels). A transparent background takes `defaultBackground`, or the instance's background when that is
// transparent too; an opaque black is kept as 1, since a colour of 0 stands for no background. Nothing for a page
// whose data comes as an island.
void rpXHTMLFontStyle(RPXHTMLRenderer& renderer, RPCellStyle& cell, const RPFontRecord* font,
                      const RPGobBackground* background, RPAttrValue* alignment, std::uint32_t textColour,
                      std::uint32_t defaultBackground);

// The absolute-position renderer of XHTML pages over the arguments; null where it is not available.
std::unique_ptr<RPXHTMLRenderer> rpMakeXHTMLAbsPositionRenderer(std::unique_ptr<RPXHTMLGenArgs> arguments);

}  // namespace rp
