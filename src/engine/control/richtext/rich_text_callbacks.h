#pragma once
// What the rich-text document asks of the engine while it shows, edits and prints the rows: a column's display text,
// a computed field's value, storing typed text into an item, inserting and deleting rows, and the print settings.
// Every answer is read afresh from the instance: a host event raised here may change or destroy it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rp {

struct RPInstance;
struct RPObjectRecord;
namespace runtime {
class DisplayFormat;
}

// The input-field column of the table column `column` (1-based) in the document, or null.
RPObjectRecord* rpRichTextColumnField(RPInstance& instance, int column);
// The document's input fields of columns (`computes` false) or of computed fields, in the order they stand.
std::vector<RPObjectRecord*> rpRichTextFields(RPInstance& instance, bool computes);

// What an input field (a column or a computed field) says of its place in the text, its attributes evaluated for the
// row expressions evaluate for: the alignment (0 left), the width, and its switches.
struct RPRichTextFieldLayout {
  std::int16_t alignment = 0;
  std::int16_t width = 0;
  bool visible = true;
  bool widthAutosize = false;
  bool lineRemove = false;
  bool multiline = false;
};
RPRichTextFieldLayout rpRichTextFieldLayout(RPInstance& instance, const RPObjectRecord& field);

// The first input-field column of the table column `column` that is in the tab order, or null.
RPObjectRecord* rpRichTextTypedField(RPInstance& instance, int column);
// The input field (column or computed field) of a name, in any case, or null.
RPObjectRecord* rpRichTextNamedField(RPInstance& instance, std::u16string_view name);

// The item of (row 0-based, column 1-based) of the Primary buffer in the display format (the type's default without
// one). Texts, numbers, dates and times are formatted; a value of any other kind (a blob) and a row or column that
// does not exist give an empty text. A null item gives the format's text for null.
std::u16string rpRichTextFormatColumn(RPInstance& instance, const runtime::DisplayFormat* format, int column,
                                      std::int32_t row);

// The display text of a computed field for a row (0-based). With `pageField` its calls of page() or pageabs() show
// the page field ('$$PAGENO$$'), which the document replaces with the page number.
std::u16string rpRichTextExprCompute(RPInstance& instance, RPObjectRecord& compute, std::int32_t row, bool pageField);

// As rpRichTextExprCompute, with an expression text and a display format (none: the type's default display) in place
// of the field's own; where they are the field's own texts, its own attributes serve. Empty when the expression
// does not compile.
std::u16string rpRichTextExprComputeAs(RPInstance& instance, RPObjectRecord& compute, std::int32_t row, bool pageField,
                                       std::u16string_view expression, const std::optional<std::u16string>& format);
// The text of an input field's display format for the row expressions evaluate for; nothing without one.
std::optional<std::u16string> rpRichTextFormatText(RPInstance& instance, const RPObjectRecord& field);

// Stores text typed into an input field: row from 1, the table column's number. With `notify` the item-changed
// event (256) is raised first for the field's column; its answer 1 refuses the text (answer 0), another nonzero
// answer keeps the old value (answer 1). A text that is no value of the column's type leaves the item as it was
// (answer 1). With `clear` the item is set to null before the value is stored, and only once the value was
// accepted. Otherwise the store's code: 0 done, negative for a row or column that does not exist.
std::int32_t rpRichTextUpdateInputField(RPInstance& instance, std::int32_t row, int column, std::u16string_view text,
                                        bool notify, bool clear);

// Row insertion and deletion from the document: the new row's number (from 1), or -1; deletion answers 1 done.
std::int32_t rpRichTextInsertRow(RPInstance& instance, std::int32_t row);
std::int32_t rpRichTextDeleteRow(RPInstance& instance, std::int32_t row);

}  // namespace rp
