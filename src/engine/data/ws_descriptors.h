#pragma once
// The texts that describe a web-service source in the table definition, and what they say:
//   - the parameter list (`inputparms`): "Type:name" entries separated by commas, in the method's parameter order;
//   - the method descriptor (`methoddefinition`): one "<param name='...'" element per parameter and one
//     "<return name='...'" element, each up to its ">", with the marks ArrayDim='1' and dir='inout';
//   - the structure definition (`structurename`): "Type(FieldType field, FieldType field ...";
//   - the .NET type names of these texts, with the column type and engine type code of each;
//   - the date-time texts that a service answers.
// Blanks are part of the names: nothing is trimmed.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/data/column_type.h"
#include "runtime/value/date_time.h"
#include "runtime/ws/ws_value.h"

namespace rp {

using runtime::ws::WSTypeCode;

// The column type and engine type code of a .NET type name, its array form ("System.Int32[]") and its nullable
// form ("System.Nullable`1[System.Int32]", "System.Nullable`1[System.Int32][]"), found without regard to case;
// nothing for a name that is not in the table.
struct RPWSType {
  ColumnType column;
  WSTypeCode code;
};
std::optional<RPWSType> rpWSTypeLookup(std::u16string_view name);
// The column type code of the name; 0 when it is not in the table.
int rpWSTypeColumnType(std::u16string_view name);
// The engine type code of the name; Byte (0) when it is not in the table.
WSTypeCode rpWSTypeEngineCode(std::u16string_view name);

// One entry of a parameter list: the text before its colon and the text after it.
struct RPWSParameter {
  std::u16string_view type;
  std::u16string_view name;
};
// The entries of the list in order, up to the first that has no colon.
std::vector<RPWSParameter> rpWSParameters(std::u16string_view list);
// The number of entries: the commas plus one.
int rpWSParmCount(std::u16string_view list);
// The 0-based position of the entry named `name`; the number of entries when none is; 0 for a list without colon.
int rpWSParmIndex(std::u16string_view name, std::u16string_view list);
// The engine type code of the entry named `name`; nothing when none is.
std::optional<WSTypeCode> rpWSParmEngineCode(std::u16string_view name, std::u16string_view list);

// The index-th "<param name='" element of the descriptor (from 0), or the first "<return name='" element for -1,
// up to and including its ">"; nothing when there is none or no ">" follows.
std::optional<std::u16string_view> rpWSDescriptorElement(std::u16string_view descriptor, int index);
// The element marks the parameter as an array: "ArrayDim='" followed by the digit 1.
bool rpWSDescriptorIsArray(std::u16string_view element);
// The element marks the parameter as passed in and out: "dir='" followed by "inout".
bool rpWSDescriptorIsInOut(std::u16string_view element);

// One field of a structure definition.
struct RPWSField {
  std::u16string_view type;
  std::u16string_view name;
  ColumnType column;
};
// The fields after the definition's first "("; nothing when a field's type has no column (a structure, a blob).
std::optional<std::vector<RPWSField>> rpWSStructureFields(std::u16string_view definition);

// Reads a date-time text of a service: "yyyy-mm-dd", "yyyy-mm-ddThh:mm:ss", "hh:mm:ss", each with an optional
// fraction of a second after a "." (as many digits as given, kept to microseconds) and an optional zone, which
// is not applied. An empty text, or one whose date is no calendar date, gives the null date-time.
runtime::DateTime rpWSParseDateTime(std::u16string_view text);

}  // namespace rp
