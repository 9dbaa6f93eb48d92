#pragma once
// The extended attributes of a database: labels, headings, formats, validation rules, edit styles and fonts that
// generated definitions take for its columns. They live in four optional catalog tables of the database itself
// (docs/generation-catalog.md); a database without them simply has no extended attributes.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace rp::runtime {

class DbTransaction;

// Alignment and case codes of the database interface.
inline constexpr int kAlignLeft = 23, kAlignRight = 24, kAlignCenter = 25;
inline constexpr int kCaseUpper = 27, kCaseLower = 28;

// What the catalog says of one column; every field is optional (empty or 0).
struct ExtendedColumn {
  std::u16string label;
  int labelPosition = 0;  // kAlignRight: the label stands to the right of the column
  std::u16string heading;
  int headingAlignment = 0;   // kAlignLeft, kAlignRight, kAlignCenter or 0
  int alignment = 0;          // of the data; 0: chosen by the type
  std::u16string format;      // display format
  int textCase = 0;           // kCaseUpper, kCaseLower or 0
  int height = 0;             // 1/64 of the screen font's height
  int width = 0;              // 1/32 of the screen font's average character width
  std::u16string validation;  // name of a validation rule
  std::u16string initial;     // initial value
  std::u16string editStyle;   // name of an edit style
  bool bitmap = false;        // the column shows pictures
  std::u16string tag;
};

// A font of a table: height in pixels when positive, points when negative; 0 is no font.
struct ExtendedFont {
  std::u16string face;
  int height = 0;
  int width = 0;
  int weight = 0;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int charset = 0;
  int pitchAndFamily = 0;
};

struct ExtendedTableFonts {
  ExtendedFont data;
  ExtendedFont heading;
  ExtendedFont label;
};

struct ValidationRule {
  std::u16string rule;
  std::u16string message;
};

// A named edit style; the kind and option bits of `flags` are those of the generated edit attributes.
struct EditStyleRecord {
  std::uint32_t flags = 0;
  std::u16string codeTable;
  std::u16string dropDownName;
  std::u16string displayColumn;  // also an edit mask's spin range
  std::u16string dataColumn;
  std::u16string format;  // also an edit mask's mask
  std::int32_t focusRectangle = 1;
  std::int16_t percentWidth = 0;
  std::int16_t limit = 0;
  char16_t accelerator = 0;
  std::int16_t lines = 0;
  std::uint32_t inkColor = 0;
  std::uint32_t inkHeight = 0;
  std::uint32_t inkWidth = 0;
  std::int16_t penTip = 0;
  std::int16_t transparency = 0;
  std::int16_t rasterOperation = 0;
  std::uint8_t inkFlags = 0;
  std::u16string factoid;
  std::uint32_t recognitionTimer = 0;
  std::int16_t inkMode = 0;
  std::uint8_t inkEditFlags = 0;
};

class ExtendedAttributes {
 public:
  // Reads the catalog tables that the database has; a table that is missing, or a column missing from one, gives
  // nothing for it. Reading never changes the transaction's state: a failed read is forgotten.
  static ExtendedAttributes Load(DbTransaction& transaction);

  // Names compare without regard to case; `table` may be "owner.name".
  const ExtendedColumn* Column(std::u16string_view table, std::u16string_view column) const;
  const ExtendedTableFonts* TableFonts(std::u16string_view table) const;
  const ValidationRule* Rule(std::u16string_view name) const;
  const EditStyleRecord* EditStyle(std::u16string_view name) const;

 private:
  std::map<std::u16string, ExtendedColumn> columns_;
  std::map<std::u16string, ExtendedTableFonts> fonts_;
  std::map<std::u16string, ValidationRule> rules_;
  std::map<std::u16string, EditStyleRecord> editStyles_;
};

}  // namespace rp::runtime
