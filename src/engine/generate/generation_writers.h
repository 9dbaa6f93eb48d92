#pragma once
// The writers and builders of syntax generation. Each takes the generation context first and appends to its
// output; a builder answers true when its part was written and false after putting a message into the error.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/generate/generation_context.h"

namespace rp {

// Small shared rules.
std::int32_t rpSynGenLineFeeds(std::u16string_view text);
// Whether the 1-based position is one of the GROUP columns.
bool rpSynGenIsGroupColumn(const RPSynGenContext& context, std::size_t position);
// The name the table clause gave the column at a 1-based position; empty beyond the last one.
std::u16string_view rpSynGenPositionName(const RPSynGenContext& context, std::int32_t position);
// A text of the string table, cut to 49 characters.
std::u16string rpSynGenStringText(int id);
// Whether a database-interface type code is a numeric one.
bool rpSynGenIsNumericType(std::int32_t type);
// A decimal number from the first 30 characters of a text (leading blanks and a sign allowed); nothing for none.
std::optional<std::int64_t> rpSynGenReadNumber(const std::optional<std::u16string>& text);
// The two horizontal rules of a page header, at y1 and y2, `width` wide.
void rpSynGenRules(RPSynGenContext& context, std::int32_t y1, std::int32_t y2, std::int32_t width);

// Header, trailer and measuring (the entry points' own steps).
void rpSynGenHeader(RPSynGenContext& context);
void rpSynGenHtmlTable(RPSynGenContext& context);
// Resolves the column font and the text font and measures them; label mode 1 takes the table's label font for
// texts, 0 its heading font.
void rpSynGenResolveFonts(RPSynGenContext& context, int labelMode);
// Width of a generated SQL column, in generation units.
std::int32_t rpSynGenColumnWidth(const RPSynGenContext& context, const RPGenColumn& column);
// A measuring font (pixels) from description font texts.
RPGenFont rpSynGenCreateFont(const RPSynGenContext& context, const RPGenFontTexts& texts);
// Measures a text in the column font (fontChoice 1) or the text font (0): answers (height, width) in units.
std::pair<std::int32_t, std::int32_t> rpSynGenMeasureText(const RPSynGenContext& context, std::u16string_view text,
                                                          int fontChoice);
// The width of a text in a measuring font, in pixels (the sum of single-character extents).
std::int32_t rpSynGenTextPixels(const RPGenFont& font, std::u16string_view text);

// Options.
void rpSynInitOptions(RPSynGenContext& context);
void rpSynStyleDefaults(RPSynGenContext& context);
// Reads the style text; false (message 98 in the error) when it cannot be read.
bool rpParseGenerationStyle(RPSynGenContext& context, const std::u16string* style);

// Table clauses and their pieces.
void rpAppendSyntaxString(RPSynGenContext& context, std::u16string_view text);
bool rpSynGenTableFromSQL(RPSynGenContext& context);
bool rpSynGenTableFromDesc(RPSynGenContext& context);
void rpSynGenArguments(RPSynGenContext& context);
void rpSynGenValidation(RPSynGenContext& context, const RPGenColumn& column);
bool rpSynGenValues(RPSynGenContext& context, std::u16string_view editStyle);
// kind 0 names a column, 1 its heading ("_t"); occurrence is the row within the detail (-1: none).
void rpSynGenColumnName(RPSynGenContext& context, const RPGenColumn& column, bool addT, int occurrence,
                        int columnNumber, bool force);
// The generated name of a SQL column (rpGenTableName), or empty.
std::u16string rpSynGenTableName(const RPSynGenContext& context, const RPGenColumn& column, bool addT, int occurrence,
                                 int rowsPerDetail, int tableCount, int columnNumber);

// The kind of an edit style, by the first set kind bit.
enum class GenEditKind {
  None,
  Edit,
  InkEdit,
  RichEdit,
  DropDownList,
  CheckBox,
  DropDownRecordpane,
  RadioButtons,
  EditMask
};
GenEditKind rpSynGenEditKind(std::uint32_t flags);
// A check-box definition: its own text (before a tab) and its on, off and other values.
struct RPGenCheckBox {
  std::optional<std::u16string> text;
  std::vector<std::u16string> values;
};
RPGenCheckBox rpSynGenParseCheckBox(std::u16string_view definition);
// Whether a bare word may stand unquoted in the object syntax as a name.
bool rpSynGenIsBareName(std::u16string_view word);

// Edit styles and attributes.
bool rpSynGenEditStyle(RPSynGenContext& context, std::u16string_view name);
// `editSettings` false leaves the edit switches out (for computed fields).
void rpSynGenColumnAttributes(RPSynGenContext& context, const RPGenColumn* column, bool editSettings = true);
void rpSynGenTextAttributes(RPSynGenContext& context);
void rpSynGenBoldColumnAttributes(RPSynGenContext& context);
// A computed field's look from a description's column settings: the column font made bold (else the bold column
// attributes), then the column background and colour when given.
void rpSynGenComputeLook(RPSynGenContext& context, const RPGenDescSettings& settings);
void rpSynGenFontFromTexts(RPSynGenContext& context, const RPGenFontTexts& texts, bool bold);
void rpSynGenFormat(RPSynGenContext& context, const std::u16string* text);
void rpSynGenAlignmentText(RPSynGenContext& context, std::u16string_view text);
void rpSynGenColor(RPSynGenContext& context, std::u16string_view text);
void rpSynGenBorder(RPSynGenContext& context, std::u16string_view text);
void rpSynGenBackground(RPSynGenContext& context, const std::pair<std::u16string, std::u16string>& background);
// The edit settings of a SQL column: its edit style, else the fallback settings (binary part optional).
void rpSynGenColumnEditSettings(RPSynGenContext& context, const RPGenColumn& column, bool binaryPart);
// Bitmap and format settings of a SQL column (left out in query style).
void rpSynGenBitmapAndFormat(RPSynGenContext& context, const RPGenColumn& column);
// The heading text of a SQL column (tabular, group and tree builders).
std::u16string rpSynGenHeadingText(const RPSynGenContext& context, const RPGenColumn& column);
// The text alignment a heading's alignment code sets (the TEXT alignment for another code).
std::int32_t rpSynGenHeadingAlignment(const RPSynGenContext& context, std::int32_t code);
// The data alignment of a SQL column in the tabular, group and tree builders.
std::int32_t rpSynGenDataAlignment(const RPGenColumn& column);
// Whether a SQL column is numeric for totals.
bool rpSynGenIsNumericColumn(const RPGenColumn& column);
bool rpSynGenIsNumericEntry(const RPGenDescEntry& entry);
// Writes "tabsequence=%ld " for a SQL column when the tab-order rule of the tabular and form builders asks.
void rpSynGenTabOrder(RPSynGenContext& context, const RPGenColumn& column, std::int32_t& tabCounter);
// The width of a description entry (units), with the default length 8 when asked.
std::int32_t rpSynGenEntryWidth(const RPSynGenContext& context, const RPGenDescEntry& entry, bool defaultLength);
// Whether the capability question about binary columns in where clauses answers yes.
bool rpSynGenBinaryComparable(const RPSynGenContext& context);

// Opens the object of description entry `index` in `band`: "column(band=... id=N " with N counting the entries
// that are table columns, or "compute(band=... expression=\"...\" " for a computed field; `lead` comes first.
void rpSynGenOpenEntry(RPSynGenContext& context, std::size_t index, std::u16string_view lead, std::u16string_view band);
// Opens the object of the result column at a 1-based position in the first group's header when it is a GROUP
// column, else in the detail band: "\r\ncolumn(band=... ". Answers whether it is a GROUP column.
bool rpSynGenOpenGroupedColumn(RPSynGenContext& context, std::size_t position);
// The same for the description entry at a 1-based position, through rpSynGenOpenEntry (a GROUP entry on a line of
// its own).
bool rpSynGenOpenGroupedEntry(RPSynGenContext& context, std::size_t position);
// Opens a heading in the header band: "\r\ntext(band=header text=\"...\" " and its place; the caller adds the rest.
void rpSynGenOpenHeading(RPSynGenContext& context, std::u16string_view text, std::int32_t x, std::int32_t y,
                         std::int32_t height, std::int32_t width);

// Source attributes of a rebuilt crosstab.
std::int32_t rpSynGenSourceColumn(RPSynGenContext& context, std::size_t entry, std::int32_t counter, std::int32_t x);
std::int32_t rpSynGenSourceCompute(RPSynGenContext& context, std::size_t entry, std::int32_t x, std::int32_t leastWidth,
                                   bool bold);

// The builders of the styles.
bool rpSynGenTabular(RPSynGenContext& context);
bool rpSynGenTabularFromDesc(RPSynGenContext& context);
bool rpSynGenGroup(RPSynGenContext& context);
bool rpSynGenGroupFromDesc(RPSynGenContext& context);
bool rpSynGenCrosstabFromDesc(RPSynGenContext& context);
bool rpSynGenTree(RPSynGenContext& context);
bool rpSynGenTreeFromDesc(RPSynGenContext& context);
bool rpSynGenForm(RPSynGenContext& context);
bool rpSynGenFormFromDesc(RPSynGenContext& context);
bool rpSynGenLabel(RPSynGenContext& context);
bool rpSynGenLabelFromDesc(RPSynGenContext& context);
bool rpSynGenGraph(RPSynGenContext& context);
bool rpSynGenGraphFromDesc(RPSynGenContext& context);
bool rpSynGenOle(RPSynGenContext& context);
bool rpSynGenOleFromDesc(RPSynGenContext& context);
bool rpSynGenRichText(RPSynGenContext& context);
bool rpSynGenRichTextFromDesc(RPSynGenContext& context);
// The column list of the rich-text style, after the document: one per result column (named as the table clause
// names it) or per description entry.
void rpSynGenRichTextColumns(RPSynGenContext& context);
void rpSynGenRichTextColumnsFromDesc(RPSynGenContext& context);
void rpSynGenGraphObject(RPSynGenContext& context);
void rpSynGenOleObject(RPSynGenContext& context);

}  // namespace rp
