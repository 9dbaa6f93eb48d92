#pragma once
// What the HTML writers read of an object record, whatever its kind: its hyperlink, its value-is-HTML and
// appended-HTML attributes, its geometry attributes, its font, background and colour.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/expr/expr_node.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;
struct RPHtmlLink;
struct RPFontRecord;
struct RPGobBackground;
struct RPColumnPart;
struct RPCodeTable;
struct RPBandRecord;

struct RPWebObjectParts {
  RPHtmlLink* link = nullptr;
  RPAttrValue* valueIsHtml = nullptr;
  RPAttrValue* appendedHtml = nullptr;
  RPAttrValue *x = nullptr, *y = nullptr, *width = nullptr, *height = nullptr;
  RPAttrValue* border = nullptr;
  RPAttrValue* alignment = nullptr;
  RPAttrValue* colour = nullptr;
  const RPFontRecord* font = nullptr;
  const RPGobBackground* background = nullptr;
};

// The parts of `object` that its kind has; the others stay null.
RPWebObjectParts rpWebObjectParts(RPObjectRecord& object);
// The column part of a column object; null for any other kind.
RPColumnPart* rpWebColumnPart(RPObjectRecord* object);
// The edit-style word a column is edited with: its editor record's, else its own.
std::uint32_t rpWebEditStyle(const RPInstance& instance, const RPColumnPart& column);
// The code table of a column object's table column; null without one.
const RPCodeTable* rpWebCodeTable(RPInstance& instance, const RPColumnPart& column);
// Whether a computed field's expression is a call of bitmap(): it is written as a picture.
bool rpWebCallsBitmap(const RPObjectRecord& compute);

// The drop-down child of a drop-down Recordpane column; null without one.
RPInstance* rpWebDropDownChild(const RPInstance& instance, const RPColumnPart& column);
// The text of item (row from 1, column) of a drop-down child; false when it has no value.
bool rpWebChildItem(RPInstance& child, std::int32_t row, int column, std::u16string& text);
// The number of the child's column named `name`; 0 without one.
int rpWebChildColumn(const RPInstance& child, const std::optional<std::u16string>& name);
std::int32_t rpWebChildRowCount(const RPInstance& child);

// Band kinds the client script knows a band by.
enum class RPWebBandKind : std::int32_t {
  Detail = 0,
  Header = 1,  // the header chain, the background and the foreground
  Footer = 2,
  Summary = 3,
  GroupHeader = 4,
  GroupTrailer = 5,  // and any band not found
};
// The action a button posts, by its action code; null for none. `k` and `q` say whether the actions of the
// button rendering and of the query mode are written.
const char16_t* rpWebButtonActionName(std::int32_t code, bool k, bool q);
// The switch of the generation arguments that lets a page write a button of action `code`.
enum class RPWebButtonSwitch {
  None,             // the button is always written
  ButtonRendering,  // cancel, sort, filter, save rows as, print, preview, ruler
  InputForm,        // delete, append and insert a row, update
  QueryMode,        // query mode on, query sort on, query clear
};
RPWebButtonSwitch rpWebButtonSwitch(std::int32_t code);
// The argument part of a URL from a link's argument pairs: "&" before each pair but the first where `first` is
// set, every value evaluated for the instance's current row and URL-escaped, "NULL" for a null value.
void rpAppendLinkArguments(std::u16string& buffer, RPInstance& instance,
                           const std::vector<std::pair<std::u16string, AttrRef>>& pairs, bool first);
// The kind of `band` and, for a group's band, the group's level (left as it is for other bands).
void rpWebBandKind(const RPInstance& instance, const RPBandRecord* band, std::int32_t& kind, std::int32_t& level);

}  // namespace rp
