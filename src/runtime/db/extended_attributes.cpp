/*
 * Copies four catalog tables of a database into maps and answers lookups from those maps without
 * asking the database again. Load reads the tables one after another through ReadCatalog, which
 * opens a cursor and hands each row to a callback as a CatalogRow; the callback converts the
 * fields by column name and stores a record under a folded key. The lookups build their keys with
 * the same folding and owner stripping, so both sides must change together. When the database
 * cannot say whether a table exists, Load stops and returns what it has gathered so far.
 */
#include "runtime/db/extended_attributes.h"

#include <functional>
#include <memory>
#include <vector>

#include "runtime/db/db_transaction.h"
#include "runtime/text/case_mapping.h"
#include "runtime/text/text_basics.h"
#include "runtime/value/decimal.h"

namespace rp::runtime {
namespace {

// These names go unquoted into the select statement, so each has to stay a plain identifier.
constexpr std::u16string_view kColumnTable = u"rp_column_attributes";
constexpr std::u16string_view kFontTable = u"rp_table_fonts";
constexpr std::u16string_view kRuleTable = u"rp_validation_rules";
constexpr std::u16string_view kEditStyleTable = u"rp_edit_styles";

// The part after the last period: catalog rows name tables without their owner.
std::u16string_view BareName(std::u16string_view name) {
  // "dbo.Orders" gives "Orders", and a name without a period comes back whole. The result views
  // the caller's text; in Load that is a temporary string, which lasts only to the end of the full
  // expression.
  const std::size_t dot = name.rfind(u'.');
  return dot == std::u16string_view::npos ? name : name.substr(dot + 1);
}

// One fetched catalog row, read by column name.
class CatalogRow {
 public:
  // Holds references to both vectors, so a row is good only during the callback: the next Fetch
  // writes into the same values vector.
  CatalogRow(const std::vector<ColumnDescription>& columns, const std::vector<DbValue>& values)
      : columns_(columns), values_(values) {}

  // A missing column, a null, a date and bytes all give empty text, so a caller cannot tell them
  // apart.
  std::u16string Text(std::u16string_view name) const {
    const DbValue* value = Find(name);
    if (value == nullptr) {
      return {};
    }
    if (const auto* text = std::get_if<std::u16string>(value)) {
      return *text;
    }
    if (const auto* whole = std::get_if<std::int64_t>(value)) {
      return shNumberText(*whole);
    }
    if (const auto* decimal = std::get_if<Decimal>(value)) {
      return shDecToText(*decimal);
    }
    // The fraction is cut off, so 12.9 gives "12". The digits are plain ASCII, which is why
    // widening them one by one is enough.
    if (const auto* real = std::get_if<double>(value)) {
      std::string digits = std::to_string(static_cast<std::int64_t>(*real));
      return std::u16string(digits.begin(), digits.end());
    }
    return {};
  }

  std::int64_t Number(std::u16string_view name) const {
    const DbValue* value = Find(name);
    if (value == nullptr) {
      return 0;
    }
    if (const auto* whole = std::get_if<std::int64_t>(value)) {
      return *whole;
    }
    if (const auto* real = std::get_if<double>(value)) {
      return static_cast<std::int64_t>(*real);
    }
    if (const auto* decimal = std::get_if<Decimal>(value)) {
      return static_cast<std::int64_t>(shDecToDouble(*decimal));
    }
    // Reads an optional sign and the digits after it, stopping at the first other character:
    // "-12px" gives -12 and "abc" gives 0.
    if (const auto* text = std::get_if<std::u16string>(value)) {
      std::int64_t number = 0;
      bool negative = false;
      std::size_t i = 0;
      if (i < text->size() && ((*text)[i] == u'-' || (*text)[i] == u'+')) {
        negative = (*text)[i++] == u'-';
      }
      // The bound is tested before each digit, so the number being multiplied is below 2^40 and
      // the result stays near 1.1e13 at most, well inside 64 bits. Further digits are dropped.
      for (; i < text->size() && (*text)[i] >= u'0' && (*text)[i] <= u'9' && number < (std::int64_t{1} << 40); ++i) {
        number = number * 10 + ((*text)[i] - u'0');
      }
      return negative ? -number : number;
    }
    return 0;
  }

 private:
  const DbValue* Find(std::u16string_view name) const {
    for (std::size_t i = 0; i < columns_.size() && i < values_.size(); ++i) {
      // Only the database's column name is folded here, so callers must pass names already in
      // folded form, as the lower-case literals in this file are.
      if (shFoldText(columns_[i].name) == name) {
        return &values_[i];
      }
    }
    return nullptr;
  }

  const std::vector<ColumnDescription>& columns_;
  const std::vector<DbValue>& values_;
};

// Hands every row of a catalog table to `take`; nothing when the database has no such table. False when the
// database did not answer whether it has one (a lock held past the wait): the next catalog would wait for nothing.
bool ReadCatalog(DbTransaction& transaction, std::u16string_view table,
                 const std::function<void(const CatalogRow&)>& take) {
  if (!transaction.HasTable(table)) {
    return transaction.ErrorCode() == kDbOk;
  }
  std::unique_ptr<DbWork> cursor = transaction.OpenCursor();
  // A cursor that cannot be prepared or executed counts as an empty catalog, and the answer true
  // lets Load go on to the next one. Selecting every column lets a table lack some of them, since
  // Find then reports those as missing.
  if (!cursor || !cursor->Prepare(std::u16string(u"select * from ") + std::u16string(table)) || !cursor->Execute()) {
    return true;
  }
  std::vector<DbValue> values;
  // The loop ends at the end of data and on a failed fetch alike; rows handed over before a
  // failure are kept.
  while (cursor->Fetch(values)) {
    take(CatalogRow(cursor->Columns(), values));
  }
  cursor->Close();
  return true;
}

// Keeps the low 16 bits, so 70000 becomes 4464.
std::int16_t Short(std::int64_t value) {
  return static_cast<std::int16_t>(value);
}

ExtendedFont FontOf(const CatalogRow& row) {
  ExtendedFont font;
  font.face = row.Text(u"face");
  font.height = static_cast<int>(row.Number(u"height"));
  font.width = static_cast<int>(row.Number(u"width"));
  font.weight = static_cast<int>(row.Number(u"weight"));
  font.italic = row.Number(u"italic") != 0;
  font.underline = row.Number(u"underline") != 0;
  font.strikeOut = row.Number(u"strikeout") != 0;
  font.charset = static_cast<int>(row.Number(u"charset"));
  font.pitchAndFamily = static_cast<int>(row.Number(u"pitch_family"));
  return font;
}

}  // namespace

ExtendedAttributes ExtendedAttributes::Load(DbTransaction& transaction) {
  ExtendedAttributes attributes;
  if (!ReadCatalog(transaction, kColumnTable, [&](const CatalogRow& row) {
        ExtendedColumn column;
        column.label = row.Text(u"label");
        column.labelPosition = static_cast<int>(row.Number(u"label_position"));
        column.heading = row.Text(u"heading");
        column.headingAlignment = static_cast<int>(row.Number(u"heading_alignment"));
        column.alignment = static_cast<int>(row.Number(u"alignment"));
        column.format = row.Text(u"format");
        column.textCase = static_cast<int>(row.Number(u"text_case"));
        column.height = static_cast<int>(row.Number(u"height"));
        column.width = static_cast<int>(row.Number(u"width"));
        column.validation = row.Text(u"validation");
        column.initial = row.Text(u"initial_value");
        column.editStyle = row.Text(u"edit_style");
        column.bitmap = row.Number(u"bitmap") != 0;
        column.tag = row.Text(u"tag");
        // Table "dbo.Orders" with column "Id" is stored as "orders.id". The owner is not part of
        // the key, so tables of the same name under two owners share entries and the later row
        // wins.
        attributes
            .columns_[shFoldText(BareName(row.Text(u"table_name"))) + u"." + shFoldText(row.Text(u"column_name"))] =
            std::move(column);
      })) {
    return attributes;
  }
  if (!ReadCatalog(transaction, kFontTable, [&](const CatalogRow& row) {
        // The first row of a table creates its entry and later rows find it again, so the data,
        // heading and label rows merge into one record. A row of another kind still leaves an
        // entry, with fonts of height 0.
        ExtendedTableFonts& fonts = attributes.fonts_[shFoldText(BareName(row.Text(u"table_name")))];
        const std::u16string kind = shFoldText(row.Text(u"kind"));
        if (kind == u"data") {
          fonts.data = FontOf(row);
        } else if (kind == u"heading") {
          fonts.heading = FontOf(row);
        } else if (kind == u"label") {
          fonts.label = FontOf(row);
        }
      })) {
    return attributes;
  }
  if (!ReadCatalog(transaction, kRuleTable, [&](const CatalogRow& row) {
        attributes.rules_[shFoldText(row.Text(u"name"))] = {row.Text(u"rule"), row.Text(u"message")};
      })) {
    return attributes;
  }
  ReadCatalog(transaction, kEditStyleTable, [&](const CatalogRow& row) {
    EditStyleRecord style;
    // The cast keeps the low 32 bits, so a value the database holds as a negative number keeps its
    // bit pattern: -1 becomes 0xFFFFFFFF.
    style.flags = static_cast<std::uint32_t>(row.Number(u"flags"));
    style.codeTable = row.Text(u"code_table");
    style.dropDownName = row.Text(u"dropdown_name");
    style.displayColumn = row.Text(u"display_column");
    style.dataColumn = row.Text(u"data_column");
    style.format = row.Text(u"format");
    // Number alone gives 0 for a missing or null column as well as for a stored 0. Looking at the
    // text first gives the default 1 to the former and keeps the latter as 0.
    const std::u16string focus = row.Text(u"focus_rectangle");
    style.focusRectangle = focus.empty() ? 1 : static_cast<std::int32_t>(row.Number(u"focus_rectangle"));
    style.percentWidth = Short(row.Number(u"percent_width"));
    style.limit = Short(row.Number(u"limit_value"));
    const std::u16string accelerator = row.Text(u"accelerator");
    // Only the first character counts; front() must not be called on an empty string.
    style.accelerator = accelerator.empty() ? char16_t{0} : accelerator.front();
    style.lines = Short(row.Number(u"lines"));
    style.inkColor = static_cast<std::uint32_t>(row.Number(u"ink_color"));
    style.inkHeight = static_cast<std::uint32_t>(row.Number(u"ink_height"));
    style.inkWidth = static_cast<std::uint32_t>(row.Number(u"ink_width"));
    style.penTip = Short(row.Number(u"pen_tip"));
    style.transparency = Short(row.Number(u"transparency"));
    style.rasterOperation = Short(row.Number(u"raster_operation"));
    style.inkFlags = static_cast<std::uint8_t>(row.Number(u"ink_flags"));
    style.factoid = row.Text(u"factoid");
    style.recognitionTimer = static_cast<std::uint32_t>(row.Number(u"recognition_timer"));
    style.inkMode = Short(row.Number(u"ink_mode"));
    style.inkEditFlags = static_cast<std::uint8_t>(row.Number(u"inkedit_flags"));
    attributes.editStyles_[shFoldText(row.Text(u"name"))] = std::move(style);
  });
  return attributes;
}

// The pointer leads into the map, so it must not outlive this object. Null means the catalog had
// no row for the column.
const ExtendedColumn* ExtendedAttributes::Column(std::u16string_view table, std::u16string_view column) const {
  const auto found = columns_.find(shFoldText(BareName(table)) + u"." + shFoldText(column));
  return found == columns_.end() ? nullptr : &found->second;
}

// A result that is not null may still have fonts left at their defaults, because one row of any
// kind creates the entry.
const ExtendedTableFonts* ExtendedAttributes::TableFonts(std::u16string_view table) const {
  const auto found = fonts_.find(shFoldText(BareName(table)));
  return found == fonts_.end() ? nullptr : &found->second;
}

const ValidationRule* ExtendedAttributes::Rule(std::u16string_view name) const {
  const auto found = rules_.find(shFoldText(name));
  return found == rules_.end() ? nullptr : &found->second;
}

const EditStyleRecord* ExtendedAttributes::EditStyle(std::u16string_view name) const {
  const auto found = editStyles_.find(shFoldText(name));
  return found == editStyles_.end() ? nullptr : &found->second;
}

}  // namespace rp::runtime
