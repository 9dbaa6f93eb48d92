#pragma once
// The page state text that a web page posts back and the client row data (one row object and one row-information
// object per row), written alike by the HTML and the XHTML renderers. Rows are 0-based in both. Numbers are
// written with "." whatever the locale; a timestamp is quoted text; blob items are left out of the page state, and
// changed rows of the Filter buffer are listed as "ModifyRowF", so that a fresh instance keeps their edits.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/data/column_type.h"
#include "engine/data/item_value.h"

namespace rp {

struct RPInstance;
struct RPTableRecord;
class RPRecordpane;
class RPDataBuffer;
class RPWebGenArgs;
class RPHTMLTemplateArgs;

// The client functions of a column's value kind, alike on HTML and XHTML pages: the script sections its data
// management and its format need (empty: none), and the names of its test and parse functions ("null": none).
struct RPClientValueFunctions {
  std::u16string_view management, format, test, parse;
};
RPClientValueFunctions rpClientValueFunctions(ColumnType type);

class RPClientRowData {
 public:
  struct Hooks {
    // Expands a section of the script template with the renderer's template arguments into `buffer`.
    std::function<void(std::u16string_view section, std::u16string& buffer)> expand;
    // The CSS text of a colour word.
    std::function<void(std::uint32_t colour, std::u16string& out)> formatColour;
  };

  RPClientRowData(const RPWebGenArgs& args, RPInstance& instance, RPRecordpane* presentation,
                  RPHTMLTemplateArgs& templateArgs, Hooks hooks);

  // Tilde escapes of the page state: line feed "~n", carriage return "~r", "'" "~'", '"' '~"', "~" "~~".
  static void WriteContextText(std::u16string& buffer, std::u16string_view text);
  // "(column 1 )" for a null item, else "(column 0 'value')" in the column's type.
  static void WriteContextItem(std::u16string& buffer, const RPTableRecord& table, std::int16_t column,
                               const RPItemValue& value);
  // A script literal of an item; strings between apostrophes when `apostrophes`, else double quotes.
  static void WriteScriptValue(std::u16string& buffer, const RPTableRecord& table, std::int16_t column,
                               const RPItemValue& value, bool apostrophes = false);
  // "(" the key items of a row (their values before a change, where kept) ")".
  void WriteContextKey(std::u16string& buffer, RPTableRecord& table, std::int32_t index,
                       const RPDataBuffer* rows) const;
  std::u16string RowKey(RPTableRecord& table, std::int32_t index, const RPDataBuffer* rows) const;
  // The changes of the three buffers and the selected rows: DeleteRow, InsertRow and ModifyRowF of the Filter
  // buffer, InsertRow, UnModifyRow and ModifyRow of the Primary buffer, SelectRow. `insertRows` false leaves new
  // rows out (a page whose client makes them itself).
  void WriteChangedRows(std::u16string& buffer, bool insertRows) const;
  // The row object of a Primary row: section "RowCreation", its key, its status and its items. `clientSide`: the
  // template row of client-side row creation, section "ClientSideRowCreation", apostrophe quotes and status 2.
  void WriteRowCreation(std::u16string& buffer, RPTableRecord& table, std::int32_t index, const RPDataBuffer* rows,
                        bool clientSide) const;
  // The row-information object: its key (unless the row object went just before), its id and, when the row is
  // selected, the detail band's colour.
  void WriteRowInfoCreation(std::u16string& buffer, RPTableRecord& table, std::int32_t index, const RPDataBuffer* rows,
                            bool withKey) const;

 private:
  const RPWebGenArgs& args_;
  RPInstance& instance_;
  RPRecordpane* presentation_;
  RPHTMLTemplateArgs& templateArgs_;
  Hooks hooks_;
};

}  // namespace rp
