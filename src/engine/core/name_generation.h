#pragma once
// Names the engine invents: column and computed-field names for generated definitions, valid column names made
// from any text, numbered names that are free in a name table, and unique object names.
//
// A valid column name starts with a letter, holds only letters, digits, "_" and "$", is at most 390 code units
// long, is not the word "column", and is lower-case. Names are formed at any length and cut afterwards, so long
// table or column names never overrun anything.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rp {

struct RPInstance;
struct RPObjectRecord;

inline constexpr std::size_t kMaxColumnNameLength = 390;

// A column of a select list as the database describe gives it.
struct RPSelectColumn {
  std::optional<std::u16string> name;  // may be qualified ("table.column")
  bool isExpression = false;
  bool fromSource = false;  // the expression is a column of a source table
  std::u16string tableName;
};

// The base name (or "column_%4.4d" with `number`), "_t" with `addT`, "_<index + 1>" when `count` is not 1 and
// `index` is not negative, made valid by rpMakeColumnName.
std::optional<std::u16string> rpGenXTableName(bool addT, int index, int count, const std::u16string* base,
                                              std::int16_t number);
// A name for a select-list column: "compute_%4.4d" for an expression that is not a source column; the last part of
// the column name, or with `namingMode` 2 or more the table name, "_" and that part; then as rpGenXTableName.
std::optional<std::u16string> rpGenTableName(bool addT, int index, int count, const RPSelectColumn& column,
                                             std::int16_t namingMode, std::int16_t number);
// The text made a valid column name: cut to 390, a first character that is not a letter becomes "c", "column" gets
// "_c", every other invalid character becomes "_"; lower-cased. Nothing when it still is not valid.
std::optional<std::u16string> rpMakeColumnName(std::u16string_view text);
// True for a valid column name in any case.
bool rpIsValidColumnName(std::u16string_view name);
// The first "<base>_<n>" (or "<base>_<n>_t") for n = 1, 2, ..., lower-cased, that `isTaken` does not hold; the base is
// shortened while the name would pass 390. Nothing when the base would drop to one character.
std::optional<std::u16string> rpGenUniqueSuffixedName(std::u16string_view base,
                                                      const std::function<bool(std::u16string_view)>& isTaken,
                                                      bool addT);
// "obj_<n>" free in the instance's object name table and its expression context's names, counting from `*counter`
// (or the tick count). Names `record` and registers it again when given; leaves the next number in `counter`.
std::u16string rpGenUniqueObjectName(RPInstance& instance, RPObjectRecord* record, std::uint32_t* counter);
// The name of table column `column` (1-based); a column without one first gets a unique "obj_<n>", which the
// expression context's column names take too, so that expressions can name it from then on.
const std::u16string& rpEnsureColumnName(RPInstance& instance, int column);

}  // namespace rp
