#pragma once
// The state of one generation of object syntax: its inputs, the options of its style text, the fonts and screen
// metrics it measures with, the name table, and the output text. One context lives for one call of
// rpSynGenerateFromSQL or rpSynGenerateFromDescription and is gone when the call returns.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/data/default_arguments.h"
#include "runtime/db/extended_attributes.h"

namespace rp {

namespace runtime {
class DbTransaction;
}
struct RPInstance;

// One argument of a formatted piece of output.
using RPGenArg = std::variant<std::int64_t, std::u16string_view>;

// Style codes of generation; they choose the builder.
enum class GenStyle : std::int16_t {
  Tabular = 1,
  Form = 2,
  Label = 3,
  Graph = 4,
  Crosstab = 5,
  Group = 6,
  Nested = 7,
  Ole = 8,
  RichText = 9,
};

// A logical font as generation keeps it: height in generation units (or negative points) for the fonts written
// into the syntax, in pixels for the measuring fonts.
using RPGenFont = runtime::ExtendedFont;

// The ten font texts of a description (height, width, weight, italic, underline, an unread text, charset, pitch,
// family, face); a missing text is nullopt.
struct RPGenFontTexts {
  std::optional<std::u16string> height, width, weight, italic, underline, unused, charset, pitch, family, face;
};

// The attributes of the object that stood in a description entry's place before a crosstab rebuild.
struct RPGenSourceAttributes {
  std::optional<std::u16string> y, height, width, format;
  std::optional<std::u16string> fontFace, fontHeight, fontWeight, fontCharset, fontPitch, fontFamily;
  std::optional<std::u16string> fontItalic, fontUnderline;
  std::optional<std::u16string> backgroundMode, backgroundColour, colour, alignment, border;
  std::uint32_t editFlags = 0;
  std::optional<std::u16string> editFormat;  // edit format or edit mask
  std::optional<std::u16string> spinRange;   // spin range or drop-down display column
  std::optional<std::u16string> dropDownName;
  std::optional<std::u16string> dropDownDataColumn;
  std::int16_t limit = 0;
  std::int16_t percentWidth = 0;
  bool bold = false;  // the holder's flag
};

// One entry of a column description.
struct RPGenDescEntry {
  std::u16string dbname;
  std::u16string dbalias;
  std::u16string name;  // replaced by the table-clause writer
  std::uint8_t type = 1;
  std::int32_t length = 0;
  std::optional<std::u16string> label;
  std::int16_t decimals = 0;
  std::int32_t width = 0;
  std::optional<std::u16string> expression;  // a computed field
  std::optional<RPGenSourceAttributes> source;
  bool key = false;
};

// The settings that a description may give; every one optional.
struct RPGenDescSettings {
  RPInstance* sourceInstance = nullptr;
  bool crosstabColumnsChanged = false;  // the crosstab model's change flags, when the description has one
  bool crosstabValuesChanged = false;
  bool hasCrosstabModel = false;
  std::optional<RPGenFontTexts> textFont;
  std::optional<std::pair<std::u16string, std::u16string>> textBackground;  // mode, colour
  std::optional<std::u16string> textColour;
  std::optional<std::u16string> textBorder;
  std::int32_t textHeight = 0;
  std::optional<RPGenFontTexts> columnFont;
  std::optional<std::pair<std::u16string, std::u16string>> columnBackground;
  std::optional<std::u16string> columnColour;
  std::int32_t columnHeight = 0;
  std::optional<std::u16string> columnBorder;
};

// A web-service source of a description.
struct RPGenWebService {
  std::u16string assembly, nameSpace, className, method, methodDefinition, structureName, inputParameters;
  std::optional<std::u16string> wsdl;
  std::int32_t resultSetParameter = 0;
};

struct RPGenDescription {
  RPGenDescSettings settings;
  std::vector<RPGenDescEntry> entries;
  std::optional<RPGenWebService> webService;
};

// Database-interface type codes of a described column.
namespace gen_type {
inline constexpr int kChar = 1, kVarChar = 2, kNumber = 3, kDecimal = 4, kLong = 22, kBinaryOrChar = 14;
inline constexpr int kDate = 7, kTime = 8, kDateTime = 9, kTimestamp = 18, kULong = 20, kReal = 21;
}  // namespace gen_type

// A result column of the statement, as the database interface describes it, with its extended attributes.
struct RPGenColumn {
  std::u16string name;       // a column name, "table.column", or an expression
  std::u16string tableName;  // the table of the table record, empty when there is none
  bool hasTableRecord = false;
  std::int32_t length = 0;  // characters of a character column, its terminator included
  std::int32_t nativeType = 0;
  std::int32_t type = gen_type::kChar;
  std::int32_t decimals = 0;
  std::int32_t nullCode = 0;  // 20: the column takes nulls
  std::u16string label;
  std::int32_t labelPosition = 0;
  std::u16string heading;
  std::int32_t headingAlignment = 0;
  std::int32_t alignment = 0;
  std::u16string format;
  std::int32_t textCase = 0;
  std::int32_t height = 0;
  std::int32_t width = 0;
  std::u16string validation;
  std::u16string initial;
  bool expression = false;  // a computed expression (the expression flag set, the bound flag clear)
  bool bitmap = false;
  const runtime::ExtendedTableFonts* tableFonts = nullptr;
  std::u16string editStyle;
  bool identity = false;
  std::u16string tag;
  bool key = false;  // marked by the table-clause writer

  bool IsBinary() const { return type == gen_type::kBinaryOrChar && nativeType <= -2 && nativeType >= -4; }
};

// A measured font.
struct RPGenFontMetrics {
  int lineHeight = 13;  // text height plus external leading, pixels
  int averageCharWidth = 5;
  int pointSize = 8;
};

// The options of the style text (defaults by rpSynInitOptions, read by rpParseGenerationStyle).
struct RPGenOptions {
  bool report = false;
  bool tableQualifyNames = false;
  GenStyle style = GenStyle::Tabular;
  // The layout measures, in generation units, each with its given flag.
  struct Measure {
    std::int32_t value = 0;
    bool given = false;
  };
  Measure leftMargin, headerTopMargin, headerBottomMargin, detailTopMargin, detailBottomMargin;
  Measure horizontalSpread, verticalSpread, verticalSize;
  std::int32_t headers = 0;
  std::int32_t timerInterval = 0;
  std::int16_t units = 0;
  std::int16_t processing = 0;
  std::int32_t colour = 1073741824;
  std::optional<std::u16string> messageTitle;
  std::int32_t rowsPerDetail = 1;
  std::int32_t rowResize = 0;

  RPGenFont columnFont;
  RPGenFont columnMeasureFont;
  std::int32_t columnColour = 0;
  std::int32_t columnBackgroundColour = 536870912;
  std::int32_t columnBackgroundMode = 1;
  std::int32_t columnBorder = 0;
  bool autoSelect = true;
  bool autoHScroll = true;
  bool autoVScroll = false;
  bool focusRectangle = false;
  RPGenFontMetrics columnMetrics;

  RPGenFont textFont;
  RPGenFont textMeasureFont;
  std::int32_t textColour = 0;
  std::int32_t textBackgroundColour = 536870912;
  std::int32_t textBackgroundMode = 1;
  std::int32_t textBorder = 0;
  std::int32_t textAlignment = 2;
  RPGenFontMetrics textMetrics;

  std::int32_t printMarginLeft = 0, printMarginRight = 0, printMarginTop = 0, printMarginBottom = 0;
  bool printPreviewButtons = false;

  // Crosstab settings.
  bool crosstabDynamic = false;
  bool crosstabOnly = false;
  std::optional<std::u16string> crosstabColumns, crosstabRows, crosstabValues, crosstabSourceNames;
  std::int32_t crosstabRowCount = 0, crosstabValueCount = 0, crosstabColumnCount = 0;
  std::vector<std::u16string> computations;

  // Label settings.
  struct Label {
    std::int16_t columns = 0, columnsSpacing = 0, ellipseHeight = 0, ellipseWidth = 0, height = 0, rows = 0,
                 rowsSpacing = 0, width = 0;
    std::optional<std::u16string> shape;
    bool sheet = false;
    bool topDown = false;
    std::optional<std::u16string> name;
  } label;

  // Rich-text settings.
  struct RichText {
    bool headerFooter = true, wordWrap = true, popMenu = true, displayOnly = false, rulerBar = false, tabBar = false,
         toolBar = false, pictureFrame = false, inputFieldNamesVisible = false, inputFieldsVisible = true,
         tabsVisible = false, returnsVisible = false, spacesVisible = false;
    std::int32_t inputFieldBackColour = 1073741824;
    std::int32_t backColour = 1073741824;
    std::optional<std::u16string> initialFile;
    std::int32_t unitsPerInch = 2540;
  } richText;

  // HTML table settings.
  std::int32_t htmlBorder = 0, htmlCellPadding = 1, htmlCellSpacing = 1;
  bool htmlGenerateCss = false, htmlNoWrap = false;

  // Tree settings.
  struct Tree {
    bool connectLines = false, leafNodeConnectLines = false, treeNodeIcon = false;
    std::int32_t indent = 0;
    std::int32_t defaultExpandLevel = 0;
    std::int32_t stateIconAlignMode = 0;
  } tree;

  std::vector<std::int16_t> groupColumns;  // 1-based positions
  std::optional<std::u16string> title;
  bool newPage = false;
  bool resetPageCount = false;
  bool query = false;
};

struct RPSynGenContext {
  // Inputs.
  runtime::DbTransaction* transaction = nullptr;  // from SQL only
  const runtime::ExtendedAttributes* attributes = nullptr;
  std::vector<RPDefaultArgument> arguments;  // only when the list holds at least one
  std::optional<std::u16string> sql;
  const RPGenDescription* description = nullptr;  // from a description only
  std::optional<RPGenFont> descriptionFont;       // made from the description's text font

  // The described result columns (from SQL), in list order.
  std::vector<RPGenColumn> columns;
  std::u16string loginOwner;

  // Output.
  std::u16string out;
  std::u16string error;
  // Where the settings clause ends in the output.
  std::size_t headerEnd = 0;

  // Working fields.
  std::set<std::u16string> names;
  std::int16_t nameCounter = 1;
  std::int32_t maxColumnWidth = 0;
  int screenCharWidth = 16;
  int screenCharHeight = 10;
  int dpiX = 96;
  int dpiY = 96;
  int screenWidth = 1024;
  std::int16_t tableCount = 1;
  std::int16_t columnCount = 0;
  bool updatable = false;  // the table clause received update properties
  bool procedure = false;  // the source is a stored-procedure call
  // The names the table clause gave the columns (from SQL) or the entries (from a description), by position;
  // sorts, group lists and totals name columns by them.
  std::vector<std::u16string> tableNames;
  // The widths, in units, that the source-attribute writers gave the entries, by position; 0 where none did. They
  // stand for the entries' own widths from then on (the crosstab totals are as wide as the objects above them).
  std::vector<std::int32_t> storedEntryWidths;
  std::optional<std::u16string> columnAttributeCache;
  std::optional<std::u16string> textAttributeCache;
  // The extent of one label as the label builders stacked its columns, in generation units; 0 until they ran.
  std::int32_t labelContentWidth = 0, labelContentHeight = 0;

  RPGenOptions options;

  // Appends to the output.
  void Append(std::u16string_view text) { out += text; }
  // Appends a formatted piece: "%d", "%ld", "%li", "%i" and "%lu" take numbers, "%s" and "%c" texts, "%4.4d" a
  // number of at least four digits; "%%" is a percent sign.
  void AppendF(std::u16string_view format, std::initializer_list<RPGenArg> arguments);
  // Copies a message into the error text, cut to 255 characters.
  void SetError(std::u16string message);

  // Unit conversions between pixels and the generation's units.
  std::int32_t UnitsToPixelsX(std::int32_t value) const;
  std::int32_t UnitsToPixelsY(std::int32_t value) const;
  std::int32_t PixelsToUnitsX(std::int32_t pixels) const;
  std::int32_t PixelsToUnitsY(std::int32_t pixels) const;

  // The default height of a column row: U_v(column-font line height + 3).
  std::int32_t DefaultRowHeight() const { return PixelsToUnitsY(options.columnMetrics.lineHeight + 3); }
  // The converted description height of a SQL column, or the default row height.
  std::int32_t ColumnHeight(const RPGenColumn& column) const;
};

}  // namespace rp
