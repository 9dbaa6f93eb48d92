#pragma once
// RPHTMLRenderer: the renderer behind every HTML page made from an instance: the web control page, the form of the
// form generator and the HTML table export. It writes everything that does not depend on the layout (the
// document, the per-row script, every object kind, the page state and the client row data, the cell preparation
// and the cell fonts) through the tag writer of its generation arguments. The table, grid and absolute-position
// renderers derive from it and lay the objects of a band out; their regions call the per-object operations here.
//
// Lengths are output units: thousandths of an inch under the HTML 4.0 writer (which sets the instance's
// resolutions to 1000 while it lives), screen pixels under the HTML 3.2 writers.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/expr/expr_node.h"
#include "engine/web/cell_style.h"
#include "engine/web/client_row_data.h"
#include "engine/web/css_font_texts.h"
#include "engine/web/expr_script_translator.h"
#include "engine/web/html_object_parts.h"
#include "engine/web/template_args.h"
#include "engine/web/text_renderer.h"
#include "platform/draw/device_context.h"
#include "platform/text/font.h"

namespace rp {

struct RPInstance;
class RPRecordpane;
struct RPObjectRecord;
struct RPBandRecord;
struct RPTableRecord;
struct RPRowRecord;
struct RPHtmlLink;
struct RPAttrValue;
class RPDataBuffer;
class RPHTMLGenArgs;
class RPHTML32;
struct RPFontRecord;
struct RPGobBackground;

using WebBandKind = RPWebBandKind;

// The tab-sequence value of an object that is not in the tab sequence.
inline constexpr std::int16_t kOutsideTabSequence = 32766;

// The computed fields of an instance whose expressions read table column `column`, in band order: the client
// objects that follow the column on a live page.
std::vector<RPObjectRecord*> rpComputedFieldsReading(const RPInstance& instance, int column);

// How a computed field's value is shown on the client: the kind it is translated as, its format function, the
// format a date or time has without one, and whether "[general]" means no format.
struct RPClientComputeFormat {
  ScriptResultKind kind = ScriptResultKind::String;
  std::u16string_view function = u"RP_FormatString";
  std::u16string_view defaultFormat;
  bool general = true;
};
RPClientComputeFormat rpClientComputeFormat(const RPAttrValue* expression);

// The client function of an expression, for the page's "ExprFunction" section: its name (`control`, the object
// and the attribute, made an identifier) and body, and the client sections the body calls into. Null when the
// expression has no client form; the script then holds a comment saying so, written into `buffer`.
struct RPClientFunction {
  std::u16string name;
  std::u16string body;
  std::vector<std::u16string> sections;
};
std::optional<RPClientFunction> rpTranslateClientFunction(RPInstance* instance, bool script40,
                                                          std::u16string_view control, std::u16string_view objectName,
                                                          std::u16string_view attribute, const RPAttrValue* expression,
                                                          ScriptResultKind kind, std::u16string& buffer);

class RPHTMLRenderer : public RPTextRenderer {
 public:
  // Takes ownership of the arguments (null: Begin makes them).
  explicit RPHTMLRenderer(std::unique_ptr<RPHTMLGenArgs> arguments);
  ~RPHTMLRenderer() override;

  // The render job's operations.
  void Begin(RPInstance& instance) override;
  void GetRowRange(std::int32_t& first, std::int32_t& end, std::int32_t& step) override;
  void OpenDocument() override;
  void SetRow(std::int32_t row, bool bandPass) override;
  void EndRow(std::int32_t row, bool bandPass) override;
  void WriteRegionAttributes(std::u16string& buffer, RPBandRecord& band) override;
  void CloseDocument(std::u16string* output) override;

  // The host's web generation option word: 0 keeps the graphs of graph objects after they were drawn.
  void SetWebGenOption(std::int32_t word) { webGenOption_ = word; }
  // After the run: the calendar and drop-down frames behind the page, the frames' script to the host.
  void FinishPage(std::u16string& output);

  // Object visibility and the events and ids of elements.
  virtual bool IsObjectVisible(RPObjectRecord* object, const RPCellStyle* cell, const RPCellStyle* band);
  virtual bool IsKindRendered(RPObjectRecord* object, const RPCellStyle* cell, const RPCellStyle* band);
  virtual int WriteObjectIfVisible(RPObjectRecord* object, RPCellStyle* cell, const RPCellStyle* band,
                                   const std::u16string& text);
  virtual bool WriteObjectEvents(std::u16string& buffer, RPObjectRecord* object, RPCellStyle* cell);
  // The id of a band's region; empty when the band is none of the instance's.
  virtual std::u16string GetBandId(const RPBandRecord* band, std::int32_t number);
  virtual void WriteLabelFrames(std::int32_t& pageWidth);
  virtual void WriteArgumentList(std::u16string& buffer, const RPHtmlLink& link, bool first);
  virtual int WriteValueText(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text,
                             const RPHtmlLink* link, RPAttrValue* valueIsHtml, RPAttrValue* appendedHtml,
                             bool textObject);
  // The element name of an object: with the row in the detail band, with a repeat index when it is 0 or more.
  virtual std::u16string GetObjectId(const RPObjectRecord* object, std::int16_t repeat);
  virtual std::u16string GetControlId();
  virtual void WriteRowFocusIndicator();

  // The per-kind writers (the table of object writers calls them); each answers 0 when it wrote nothing.
  int WriteQuerySortColumn(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text);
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
  int WriteText(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text);
  int WritePicture(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text);
  int WriteButton(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text);
  int WriteGroupBox(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text);
  int WriteEllipse(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text);
  int WriteLine(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text);
  int WriteRectangle(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text);
  int WriteRoundRectangle(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text);
  int WriteGraph(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text);
  // Writes the object through the writer of its kind.
  virtual int WriteObject(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text);

  // The page state text and the client row data. Rows are 0-based here.
  virtual void WriteRowChanges(std::u16string& buffer);
  virtual void WriteContext(std::u16string& buffer);
  virtual void WriteRowCreation(std::u16string& buffer, RPTableRecord& table, std::int32_t index,
                                const RPDataBuffer* rows);
  virtual void WriteRowInfoCreation(std::u16string& buffer, RPTableRecord& table, std::int32_t index,
                                    const RPDataBuffer* rows, bool withKey);

  // The client definitions and the template sections.
  virtual void GetObjectBandKind(const RPObjectRecord* object, std::int32_t& kind, std::int32_t& level);
  virtual void GetBandKind(const RPBandRecord* band, std::int32_t& kind, std::int32_t& level);
  // The client definition of a computed field (its translated expression and formats), written once a page, and
  // its dependency on table column `column` (-1: none).
  virtual void WriteComputeDefinition(std::u16string& buffer, RPObjectRecord* object, int column);
  // The client definition of a column object (formats, edit mask, code table), written once a page, and its
  // dependency on its column.
  virtual void WriteColumnDefinition(std::u16string& buffer, RPObjectRecord* object);
  // The client data-management object of table column `column` and the definitions of the objects showing it.
  virtual void WriteColumnCreation(std::u16string& buffer, int column);
  // The script function of an expression attribute, named control_object_attribute, with the client sections it
  // needs included first; "null" (and a comment with the expression's source) when it has no client form.
  std::u16string WriteExpressionFunction(std::u16string& buffer, std::u16string_view objectName,
                                         std::u16string_view attribute, const RPAttrValue* expression,
                                         ScriptResultKind kind);
  // The client format argument of a format attribute: its constant text quoted, the name of its expression's
  // function, or the quoted default (null without one).
  std::u16string FormatArgument(std::u16string& buffer, std::u16string_view objectName, std::u16string_view attribute,
                                RPAttrValue* format, std::u16string_view defaultFormat);
  std::u16string ScriptEscaped(std::u16string_view text) const;
  bool PageUsesDates() const;
  // The computed fields whose expressions read table column `column`, in band order.
  std::vector<RPObjectRecord*> ComputedFieldsReading(int column) const {
    return rpComputedFieldsReading(*instance_, column);
  }
  virtual void WriteObjectDefinitions(std::u16string& buffer, const std::vector<RPObjectRecord*>& objects);
  virtual void WriteControlScript();
  virtual void WriteFormFieldAssign();
  virtual void WriteLayerFormControl();
  // Adds the client date-and-time script to a finished control page that needs it.
  void AppendDateTimeScript(std::u16string& page);
  virtual void IncludeSection(std::u16string& buffer, std::u16string_view name);
  virtual void IncludeSections(std::u16string& buffer, const std::vector<std::u16string_view>& names);
  // Whether a section went into this page.
  bool HasIncludedSection(std::u16string_view name) const;

  // The cell preparation: fills the cell for the instance's current row and answers the cell's text.
  void PrepareCell(RPObjectRecord* object, RPCellStyle& cell, std::u16string& text, std::int32_t rowOffset,
                   std::uint32_t colourBeneath, std::int32_t* extent);
  // Whether a column object's cell on a data row differs from one row to the next by nothing but its value text
  // and the colour its format gives it: every attribute that shapes the cell and its element is a constant, its
  // value is written as text, and the page has no controls, events or positions of its own for it.
  bool ColumnCellIsFixed(RPObjectRecord& object);
  // The value text a column object shows on data row `row`, as its cell preparation finds it, and the colour its
  // format gives it; false when the row is past the last.
  bool ColumnCellText(RPObjectRecord& object, std::int32_t row, std::u16string& text, std::uint32_t& colour);
  // The font a cell's text is measured with: the face of its font text at its size; none without a face.
  std::optional<platform::FontDescription> MeasureFont(const RPCellStyle& cell);
  platform::DeviceContext* MeasureContext();
  bool MeasureText(const RPCellStyle& cell, std::u16string_view text, std::int32_t& width, std::int32_t& height);
  bool MeasureWrappedText(const RPCellStyle& cell, std::u16string_view text, std::int32_t& width, std::int32_t& height,
                          std::int32_t& lines, std::int32_t& lineHeight);
  virtual std::int32_t CountWrappedLines(std::u16string_view text, std::int32_t width, bool wordWrap, std::int32_t cap);
  virtual void GrowForBorder(RPCellStyle& cell, int sides);
  virtual void MoveForBorder(RPCellStyle& cell, int sides);
  virtual void SetBorderFlags(RPCellStyle& cell);
  virtual int GetBorderThickness(const RPCellStyle& cell);
  // The height rendered so far; 0 here, the absolute-position renderer's running height there.
  virtual std::int32_t GetContentHeight() { return 0; }

  // The cell fonts.
  void SetCellFont(RPCellStyle& cell, const RPFontRecord* font, const RPGobBackground* background,
                   RPAttrValue* alignment, std::uint32_t textColour, std::uint32_t colourBeneath);

  // The regional formats of the client script and the column definitions, read afresh on every call.
  static std::u16string GetClientDateFormat(bool longForm);
  static std::u16string GetClientTimeFormat();
  // A regional text of at most 10 characters ("sDecimal", "sThousand"), or its default.
  static std::u16string RegionalText(std::u16string_view key, std::u16string_view fallback);
  static void GetPositiveCurrencyFormat(std::u16string& destination);
  static void GetNegativeCurrencyFormat(std::u16string& destination);
  static std::u16string GetShortDateMask();
  static std::u16string GetTimeMask(bool fractions);
  static void BuildCurrencyMask(std::u16string_view editFormat, std::u16string& mask, std::u16string& suffix,
                                bool& symbolLeads);

  // The drop-down frames of drop-down columns (on the renderer of the drop-down page).
  void WriteDropDownFrame(std::u16string& markup, const std::u16string& rows, std::u16string& script,
                          std::u16string_view parentName, std::u16string_view columnName, std::int32_t width,
                          std::int32_t height, std::int32_t unused, std::int32_t contentHeight, std::int16_t rowCount);
  bool UsesDropDownFrames() const;

  // One screen pixel vertically in output units, and back.
  std::int32_t PixelsToOutputY(std::int32_t pixels);
  std::int32_t OutputToPixelsY(std::int32_t units);
  // Screen pixels across in output units.
  std::int32_t PixelsToOutputX(std::int32_t pixels);
  void SetScratchText(std::u16string_view text) { scratchText_.assign(text); }

  RPHTMLGenArgs* Arguments() const { return genArgs_.get(); }
  RPInstance* Instance() const { return instance_; }
  std::int32_t CurrentRow() const { return currentRow_; }
  RPHTMLTemplateArgs& TemplateArguments() { return templateArgs_; }
  std::u16string_view TemplateText() const { return templateText_; }
  // The script template this page expands (not owned; it must outlive the renderer). Tests give their own.
  void SetTemplateText(const char16_t* text) {
    templateText_ = text != nullptr ? std::u16string_view(text) : std::u16string_view();
  }
  // The template resource of the module with this id: the client script template for 400, else none (null).
  static const char16_t* LoadTemplateResource(std::int16_t id);
  // The largest cell bottom met in the band being laid out (output units); the regions reset it per band.
  std::int32_t runningBandHeight = 0;

 protected:
  RPHTML32& Writer() const;
  // Expands a template section into the buffer (null: the writer's current target).
  void Expand(std::u16string_view section, std::u16string* buffer);
  // The events of a writer's element (rowno, gobname, bandid, grouplevel in hooked mode, else a section).
  std::u16string ObjectEventText(const RPObjectRecord* object, std::u16string_view section, bool withColumn,
                                 bool withDoubleClick);
  bool HookedMode() const;
  void WriteObjectEventAttributes(std::u16string& buffer, RPObjectRecord* object, RPAttrValue* appendedHtml);
  // The events of a column control (hooked attributes in that order, or the section) and its lead id text.
  std::u16string ColumnEvents(RPObjectRecord* object, std::u16string_view section, std::u16string_view middle,
                              std::u16string_view late, std::u16string_view last, bool tabSequence);
  std::u16string CellControlId();
  void WriteSharedDropDownObject(const RPObjectRecord& object, std::int32_t columnNumber, const RPInstance& child,
                                 int dataColumn, int displayColumn);
  // The tab index of a checkbox's or radio buttons' inputs, and whether they are read-only: the cell's tab index
  // where it has one; read-only where `readOnly` asks it or the cell or the instance is; out of the tab sequence,
  // index -1 and read-only.
  bool ChoiceTabbing(const RPCellStyle* cell, bool readOnly, std::optional<std::int32_t>& tab) const;
  // None when the page writes no read-only events: the tag writer then gives the disabled control its own click
  // handler.
  std::optional<std::u16string> ReadOnlyChoiceEvents(const std::u16string& events, bool readOnly,
                                                     std::u16string_view section);
  // The column kinds written as a text control.
  enum class TextControl { Edit, InkEdit, EditMask };
  int WriteTextControl(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text, TextControl kind);
  void SelectBorderCorrection(RPCellStyle* cell);
  void ArrowBorderCorrection(RPCellStyle& cell);
  void ThinBorderCorrections(RPCellStyle& cell);
  void PrepareColumnCell(RPObjectRecord* object, RPCellStyle& cell, std::u16string& text, std::int32_t rowOffset,
                         std::uint32_t colourBeneath, std::int32_t* extent);
  // The display text of `column` on `row`, answering its format's colour; the evaluation row is the caller's.
  std::uint32_t ColumnDisplayText(RPColumnPart& column, std::int32_t row, std::u16string& text);
  void PrepareComputeCell(RPObjectRecord* object, RPCellStyle& cell, std::u16string& text, std::uint32_t colourBeneath);
  // Compiles once more a computed field's expression that waits for the host's functions, when the host serves the
  // page.
  void CompileHostExpression(RPObjectRecord& object);
  // `richText`: the text is a stored rich value, measured laid out as the rich-text cell shows it.
  void RaiseBandHeight(RPObjectRecord* object, const RPCellStyle& cell, std::u16string_view text, bool multiLine,
                       bool richText = false);
  // The most characters a cell text may hold (0: no limit).
  std::size_t TextLimit() const;
  void WriteImageOf(std::u16string_view name, RPCellStyle* cell, std::u16string_view events);
  std::u16string EvaluateText(RPAttrValue* attribute);
  std::int32_t EvaluateNumber(RPAttrValue* attribute);
  // The object's visible attribute as a flag. A column that shows a later row of its band (rows across, the labels
  // of a sheet) is evaluated for that row, and one whose row is past the last row is not visible.
  bool EvaluateVisibility(RPObjectRecord* object);
  int WritePictureObject(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& picture,
                         const RPHtmlLink* link, RPAttrValue* appendedHtml);
  std::u16string LinkHref(const RPHtmlLink& link);
  void OpenLayerForm(RPCellStyle* cell, bool radioOrCheck);
  void CloseLayerForm(bool radioOrCheck);
  bool LayerFormInUse() const;
  std::u16string RowKey(RPTableRecord& table, std::int32_t index, const RPDataBuffer* rows);
  // The page state and row data writer over this page's arguments, template arguments and tag writer.
  RPClientRowData ClientRowData();

  RPInstance* instance_ = nullptr;
  RPRecordpane* presentation_ = nullptr;
  std::unique_ptr<RPHTMLGenArgs> genArgs_;
  std::int32_t currentRow_ = -1;
  bool bandPass_ = false;
  std::u16string_view templateText_;  // empty: no template, every section expands to nothing
  RPHTMLTemplateArgs templateArgs_;
  std::int32_t firstRow_ = -1;
  std::int32_t endRow_ = -1;
  std::set<std::u16string, std::less<>> includedSections_;
  std::u16string trailingText_;
  std::u16string frameScriptText_;
  std::int32_t onePixel_ = 0;
  std::int32_t webGenOption_ = 1;
  bool calendarUsed_ = false;
  std::u16string formName_;
  std::int32_t layerFormCount_ = 0;
  std::set<std::u16string, std::less<>> optionArrays_;
  // The objects whose client definition this page holds; every page writes them again.
  std::set<const RPObjectRecord*> clientDefinitions_;
  // The computed fields whose host expression this page compiled again; each is tried once a page.
  std::set<const RPObjectRecord*> hostExpressionsTried_;
  std::u16string scratchText_;
  std::unique_ptr<platform::DeviceContext> measureContext_;

  // What stays the same for every cell of a page, kept from Begin on: the cell fonts' CSS texts by their parts,
  // the measuring fonts by the cell's font, and the process's border and clipping settings.
  struct CellMeasureFont {
    std::u16string fontText;
    std::int32_t fontHeight = 0;
    std::int16_t weight = 0;
    bool italic = false, underline = false, strikeOut = false;
    std::optional<platform::FontDescription> description;
    std::shared_ptr<const platform::Font> font;  // made on the first measure
    std::optional<platform::Size> space;         // the extent of one blank, in output units
  };
  const std::u16string& CellFontTextOf(std::int32_t points, std::int32_t family, std::int32_t pitch,
                                       std::u16string_view face);
  // What SetCellFont gave for holders without expressions and the colours asked for.
  struct CellLook {
    const RPFontRecord* font = nullptr;
    const RPGobBackground* background = nullptr;
    const RPAttrValue* alignment = nullptr;
    std::uint32_t askedTextColour = 0, colourBeneath = 0;
    bool italic = false, underline = false, strikeOut = false;
    std::int16_t fontWeight = 0, cellAlignment = 0;
    std::int32_t textColour = 0, backgroundColour = 0;
    bool transparentBackground = false;
    std::int32_t fontHeight = 0, averageCharWidth = 0;
    std::u16string fontText;
    std::int32_t lineHeight = 0;  // of the text in this look's font, once measured; 0 before
  };
  void EvaluateCellFont(RPCellStyle& cell, const RPFontRecord* font, const RPGobBackground* background,
                        RPAttrValue* alignment, std::uint32_t textColour, std::uint32_t colourBeneath);
  CellMeasureFont& CellMeasureFontOf(const RPCellStyle& cell);
  // Selects the cell's measuring font into the measuring context; null without a face or a context.
  CellMeasureFont* SelectMeasureFont(const RPCellStyle& cell);
  struct TabPlace {
    std::int64_t position = 0;  // ten for each column before the object
    std::int64_t length = 0;    // the columns in the sequence
    bool found = false;
  };
  const TabPlace& TabPlaceOf(RPObjectRecord* object, const RPTableRecord* table);
  struct CellPlace {
    bool constant = false;  // the holders have no expressions: the values below stand for every row
    std::int32_t x = 0, y = 0, width = 0, height = 0, colour = 0;
    std::int16_t border = 0;
  };
  const CellPlace& CellPlaceOf(RPObjectRecord& object, const RPWebObjectParts& parts);
  // The parts of an object, found once for the page: every cell of the object asks for them.
  const RPWebObjectParts& ObjectParts(RPObjectRecord& object) { return FactsOf(object).parts; }
  bool ThinBorder() const { return thinBorder_; }
  bool ClipText() const { return clipText_; }
  RPCssFontTexts cellFontTexts_;
  std::vector<CellMeasureFont> cellMeasureFonts_;
  std::vector<CellLook> cellLooks_;
  std::size_t nextCellLook_ = 0;
  // The look the last SetCellFont gave, when it is kept and has a font of its own; npos otherwise.
  std::size_t lastCellLook_ = static_cast<std::size_t>(-1);
  // The height of one line of the cell's text, in the font SetCellFont gave it last.
  std::int32_t CellLineHeight(const RPCellStyle& cell);
  // What the page keeps of each object it writes: its parts, and once asked for, its place and its tab place.
  struct ObjectFacts {
    RPWebObjectParts parts;
    CellPlace place;
    TabPlace tab;
    bool placeKnown = false, tabKnown = false;
  };
  // The facts of an object, made with its parts when it is new. The preparation and the writers of one cell ask
  // one after the other, and the cells of a row ask for their objects in the order the row before did: the object
  // found last, then the one asked for after it the time before, are tried before the index. Facts stay where they
  // are while the page lives.
  ObjectFacts& FactsOf(RPObjectRecord& object) {
    if (lastFacts_ < objectFacts_.size() && objectFacts_[lastFacts_].object == &object) {
      return *objectFacts_[lastFacts_].facts;
    }
    return FindFacts(object);
  }
  ObjectFacts& FindFacts(RPObjectRecord& object);
  struct KnownObject {
    const RPObjectRecord* object = nullptr;
    std::size_t successor = 0;  // the entry asked for after this one, the last time
    std::unique_ptr<ObjectFacts> facts;
  };
  std::vector<KnownObject> objectFacts_;
  std::unordered_map<const RPObjectRecord*, std::size_t> objectFactsIndex_;
  std::size_t lastFacts_ = 0;
  bool thinBorder_ = false;
  bool clipText_ = false;
  // The rows a data row pass steps over, the data rows written so far, and the body's length before the first.
  std::int32_t rowStep_ = 1;
  std::int32_t rowsWritten_ = 0;
  std::size_t bodyBeforeRows_ = 0;
};

// The id of a band's region on a page whose objects are named `objectName`: "_detail_" and the row number, the
// header chain, footer, summary, background and foreground by name, group bands with their level and the row
// number. False, with `id` empty, for a band that is none of the instance's.
bool rpWebBandId(const RPInstance& instance, std::u16string_view objectName, const RPBandRecord* band,
                 std::int32_t number, std::u16string& id);

// The CSS font text of a cell: "10pt Arial, sans-serif" for Netscape, the face quoted for other browsers, and the
// generic family of the family code (fixed pitch without one: monospace).
std::u16string rpCssFontText(std::int32_t points, std::int32_t family, std::int32_t pitch, std::u16string_view face,
                             bool netscape);

// Turns the "," and "." of a number format into the regional thousands and decimal separators, in one pass.
void rpLocalizeNumberFormat(std::u16string& format);

}  // namespace rp
