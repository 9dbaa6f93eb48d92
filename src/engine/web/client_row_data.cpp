// The page state text and the client row data of the web renderers.

#include <utility>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "engine/core/band_record.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/row.h"
#include "engine/data/table_record.h"
#include "engine/expr/attr_eval.h"
#include "engine/web/client_row_data.h"
#include "engine/web/html/html_escaping.h"
#include "engine/web/template_args.h"
#include "engine/web/web_gen_args.h"
#include "runtime/files/text_encoding.h"
#include "runtime/text/text_basics.h"
#include "runtime/value/decimal.h"

namespace rp {
namespace {

// Bits of a row's status word; a row may carry several. The new bit is tested before the modified
// ones, so a new row that was edited is still written as an inserted row.
constexpr std::uint16_t kStatusNew = 0x8000;
constexpr std::uint16_t kStatusModified = 0x4000;
constexpr std::uint16_t kStatusKeyChanged = 0x1000;
constexpr std::uint16_t kStatusDeleted = 0x2000;

std::uint16_t StatusOf(const RPRowRecord& row) {
  return row.header.status.Bits();
}
bool IsModified(std::uint16_t status) {
  // A changed key alone is enough to make the row count as modified.
  return (status & (kStatusModified | kStatusKeyChanged)) != 0;
}

ColumnType TypeOf(const RPTableRecord& table, int column) {
  // A column outside the table passes for a blob, so the context writers skip it and
  // WriteScriptValue gives null, and the column list is never read out of range.
  if (column < 0 || column >= table.ColumnCount()) return ColumnType::Blob;
  return table.columns[static_cast<std::size_t>(column)].type;
}

// The item of a row, current or (when `original` and one was saved) its original value.
RPItemValue ItemOf(const RPDataBuffer& rows, std::int32_t index, int column, bool original) {
  RPItemValue value;
  rows.GetItemOrOriginal(index, column, original, value);
  return value;
}

// The columns whose items a changed row lists: all without saved originals, else those with one.
bool ColumnChanged(const RPRowRecord& row, int column) {
  const RPOriginalValues* originals = row.header.Originals();
  if (originals == nullptr) return true;
  // A column beyond the end of the saved originals counts as unchanged.
  return static_cast<std::size_t>(column) < originals->size() && (*originals)[static_cast<std::size_t>(column)];
}

std::u16string DateTimeText(const runtime::DateTime& d, ColumnType type) {
  switch (type) {
    case ColumnType::DateTime:
      // The year is stored from 1900 and the month from 0, so both are raised here. Year 124,
      // month 2, day 5 at 14:07:09 with 50 microseconds gives 2024-03-05 14:07:09:000050.
      return runtime::Utf8ToUtf16(fmt::format("{:04d}-{:02d}-{:02d} {:02d}:{:02d}:{:02d}:{:06d}", d.year + 1900,
                                              d.month + 1, d.day, d.hour, d.minute, d.second, d.microseconds));
    case ColumnType::Date:
      return runtime::Utf8ToUtf16(fmt::format("{:04d}-{:02d}-{:02d}", d.year + 1900, d.month + 1, d.day));
    default:
      return runtime::Utf8ToUtf16(
          fmt::format("{:02d}:{:02d}:{:02d}:{:06d}", d.hour, d.minute, d.second, d.microseconds));
  }
}

// printf's "%.Ng" in the C locale, whatever the process's locale says.
std::string GeneralNumber(double value, int precision) {
  return fmt::format("{:.{}g}", value, precision);
}

}  // namespace

RPClientValueFunctions rpClientValueFunctions(ColumnType type) {
  // Number, Decimal and Real share one set of names, and Long and ULong differ only in the third.
  // The date and time types have an empty second name; a type not listed has the word null, not an
  // empty text, in the last two places.
  switch (type) {
    case ColumnType::Char:
      return {u"StringManagement", u"RP_FormatString", u"RP_IsString", u"RP_StringParse"};
    case ColumnType::Number:
    case ColumnType::Decimal:
    case ColumnType::Real:
      return {u"NumberManagement", u"RP_FormatNumber", u"RP_IsNumber", u"RP_FloatParse"};
    case ColumnType::Long:
      return {u"NumberManagement", u"RP_FormatNumber", u"RP_IsNumber", u"RP_IntParse"};
    case ColumnType::ULong:
      return {u"NumberManagement", u"RP_FormatNumber", u"RP_IsNonNegativeNumber", u"RP_IntParse"};
    case ColumnType::DateTime:
    case ColumnType::Timestamp:
      return {u"DatetimeManagement", u"", u"RP_IsDatetime", u"RP_DatetimeParse"};
    case ColumnType::Date:
      return {u"DatetimeManagement", u"", u"RP_IsDate", u"RP_DateParse"};
    case ColumnType::Time:
      return {u"DatetimeManagement", u"", u"RP_IsTime", u"RP_TimeParse"};
    default:
      return {u"", u"", u"null", u"null"};
  }
}

RPClientRowData::RPClientRowData(const RPWebGenArgs& args, RPInstance& instance, RPRecordpane* presentation,
                                 RPHTMLTemplateArgs& templateArgs, Hooks hooks)
    : args_(args),
      instance_(instance),
      presentation_(presentation),
      templateArgs_(templateArgs),
      hooks_(std::move(hooks)) {}

void RPClientRowData::WriteContextText(std::u16string& buffer, std::u16string_view text) {
  // The tilde introduces each escape, so a tilde in the text has to be doubled to stay readable as
  // itself: it's becomes it~'s and a~b becomes a~~b. Both kinds of quotes are escaped, whichever
  // one encloses the text.
  for (const char16_t c : text) {
    switch (c) {
      case u'\n':
        buffer += u"~n";
        break;
      case u'\r':
        buffer += u"~r";
        break;
      case u'\'':
        buffer += u"~'";
        break;
      case u'~':
        buffer += u"~~";
        break;
      case u'"':
        buffer += u"~\"";
        break;
      default:
        buffer.push_back(c);
        break;
    }
  }
}

void RPClientRowData::WriteContextItem(std::u16string& buffer, const RPTableRecord& table, std::int16_t column,
                                       const RPItemValue& value) {
  // An item is the column number, a null flag and the quoted value: (3 0 'abc') for a text in
  // column 3 and (3 1 ) for a null there.
  buffer.push_back(u'(');
  runtime::shAppendNumber(buffer, column);
  if (IsNullItem(value)) {
    buffer += u" 1 )";
    return;
  }
  buffer += u" 0 ";
  const ColumnType type = TypeOf(table, column);
  // Adds the apostrophes without escaping, so it may only take texts made from numbers and dates.
  // Column text goes through WriteContextText instead.
  auto quoted = [&buffer](std::u16string_view text) {
    buffer.push_back(u'\'');
    buffer.append(text);
    buffer.push_back(u'\'');
  };
  switch (type) {
    case ColumnType::Char:
    case ColumnType::Timestamp:  // held as text: quoted like one, so that the posted state parses
      if (const auto* text = std::get_if<TextRef>(&value)) {
        buffer.push_back(u'\'');
        WriteContextText(buffer, text->View());
        buffer.push_back(u'\'');
      }
      break;
    case ColumnType::Number:
      // Seventeen significant digits already tell any two doubles apart, so twenty lose nothing,
      // though the text gets longer: 0.1 is written as 0.10000000000000000555.
      if (const auto* d = std::get_if<double>(&value)) quoted(runtime::Utf8ToUtf16(GeneralNumber(*d, 20)));
      break;
    case ColumnType::DateTime:
    case ColumnType::Date:
    case ColumnType::Time:
      if (const auto* d = std::get_if<runtime::DateTime>(&value)) quoted(DateTimeText(*d, type));
      break;
    case ColumnType::Decimal:
      if (const auto* d = std::get_if<runtime::Decimal>(&value)) quoted(runtime::shDecToText(*d));
      break;
    case ColumnType::Real:
      // Nine digits are enough to tell floats apart; with ten, the float nearest to 0.1 is written
      // as 0.1000000015.
      if (const auto* f = std::get_if<float>(&value)) quoted(runtime::Utf8ToUtf16(GeneralNumber(*f, 10)));
      break;
    case ColumnType::Long:
      if (const auto* l = std::get_if<std::int32_t>(&value)) quoted(runtime::shNumberText(*l));
      break;
    case ColumnType::ULong:
      if (const auto* u = std::get_if<std::uint32_t>(&value)) quoted(runtime::shNumberText(*u));
      break;
    default:
      break;  // blobs are left out by the callers
  }
  buffer.push_back(u')');
}

void RPClientRowData::WriteScriptValue(std::u16string& buffer, const RPTableRecord& table, std::int16_t column,
                                       const RPItemValue& value, bool apostrophes) {
  if (IsNullItem(value)) {
    buffer += u"null";
    return;
  }
  switch (TypeOf(table, column)) {
    case ColumnType::Char:
    case ColumnType::Timestamp:  // held as text: a script string
      if (const auto* text = std::get_if<TextRef>(&value)) {
        // The caller picks the quote that does not end the script string its text may stand in;
        // WriteRowCreation asks for apostrophes on the client side.
        const char16_t quote = apostrophes ? u'\'' : u'"';
        buffer.push_back(quote);
        rpAppendScriptEscaped(buffer, text->View());
        buffer.push_back(quote);
        return;
      }
      break;
    case ColumnType::Number:
      if (const auto* d = std::get_if<double>(&value)) {
        runtime::shAppendAscii(buffer, GeneralNumber(*d, 20));
        return;
      }
      break;
    case ColumnType::Real:
      if (const auto* f = std::get_if<float>(&value)) {
        runtime::shAppendAscii(buffer, GeneralNumber(*f, 10));
        return;
      }
      break;
    case ColumnType::DateTime:
      if (const auto* d = std::get_if<runtime::DateTime>(&value)) {
        // Year and month go out as they are stored, unlike in DateTimeText: March 2024 is written
        // as 124,2.
        runtime::shAppendAscii(buffer, fmt::format("new RP_DatetimeClass({},{},{},{},{},{},{})", d->year, d->month,
                                                   d->day, d->hour, d->minute, d->second, d->microseconds));
        return;
      }
      break;
    case ColumnType::Date:
      if (const auto* d = std::get_if<runtime::DateTime>(&value)) {
        runtime::shAppendAscii(buffer, fmt::format("new RP_DateClass({},{},{})", d->year, d->month, d->day));
        return;
      }
      break;
    case ColumnType::Time:
      if (const auto* d = std::get_if<runtime::DateTime>(&value)) {
        runtime::shAppendAscii(
            buffer, fmt::format("new RP_TimeClass({},{},{},{})", d->hour, d->minute, d->second, d->microseconds));
        return;
      }
      break;
    case ColumnType::Decimal:
      if (const auto* d = std::get_if<runtime::Decimal>(&value)) {
        buffer += runtime::shDecToText(*d);
        return;
      }
      break;
    case ColumnType::Long:
      if (const auto* l = std::get_if<std::int32_t>(&value)) {
        runtime::shAppendNumber(buffer, *l);
        return;
      }
      break;
    case ColumnType::ULong:
      if (const auto* u = std::get_if<std::uint32_t>(&value)) {
        runtime::shAppendNumber(buffer, *u);
        return;
      }
      break;
    default:
      break;
  }
  // Reached by blobs and by a value whose kind does not fit its column type. Writing null keeps an
  // argument in this place, so the ones after it do not move.
  buffer += u"null";
}

void RPClientRowData::WriteContextKey(std::u16string& buffer, RPTableRecord& table, std::int32_t index,
                                      const RPDataBuffer* rows) const {
  buffer.push_back(u'(');
  // In query mode, or without a buffer, each key column is written as null, so the key keeps its
  // shape: ((1 1 )(2 1 )) for key columns 1 and 2.
  const bool queryMode = args_.queryModeRendering && instance_.state.Has(State::QueryMode);
  for (const std::int16_t k : table.keyColumns) {
    if (IsBlobType(TypeOf(table, k))) continue;
    // The original value is asked for, so that a row whose key was edited is still named by the
    // key it had before: with 7 changed to 9 and the 7 saved, the key says 7.
    const RPItemValue value = queryMode || rows == nullptr ? RPItemValue{} : ItemOf(*rows, index, k, true);
    WriteContextItem(buffer, table, k, value);
  }
  buffer.push_back(u')');
}

std::u16string RPClientRowData::RowKey(RPTableRecord& table, std::int32_t index, const RPDataBuffer* rows) const {
  std::u16string key;
  WriteContextKey(key, table, index, rows);
  return key;
}

void RPClientRowData::WriteChangedRows(std::u16string& buffer, bool insertRows) const {
  RPTableRecord* table = instance_.table.get();
  if (table == nullptr) return;
  // The loops over the columns start at 1, so column 0 is never listed, and n is one past the last
  // column.
  const int n = table->ColumnCount();
  // The items of the listed columns of a row; blob items are left out.
  auto appendItems = [&](const RPDataBuffer& rows, std::int32_t i, bool all) {
    const RPRowRecord* row = rows.Row(i);
    for (int c = 1; c < n; ++c) {
      if (IsBlobType(TypeOf(*table, c))) continue;
      if (!all && !ColumnChanged(*row, c)) continue;
      WriteContextItem(buffer, *table, static_cast<std::int16_t>(c), ItemOf(rows, i, c, false));
    }
  };
  // Deleted rows come first, then filtered ones, then the primary buffer. The flag drops all three
  // parts, but not the selected rows at the end, which have a flag of their own.
  if (!args_.disableDataContext) {
    if (const RPDataBuffer* deleted = rpBufferByNumber(*table, static_cast<int>(BufferId::Deleted))) {
      for (std::int32_t i = 0; i < deleted->RowCount(); ++i) {
        // Standing in the deleted buffer is not enough; a row is reported only when its status
        // also has the deleted bit.
        if ((StatusOf(*deleted->Row(i)) & kStatusDeleted) == 0) continue;
        buffer += u"(DeleteRow ";
        WriteContextKey(buffer, *table, i, deleted);
        buffer.push_back(u')');
      }
    }
    if (const RPDataBuffer* filtered = rpBufferByNumber(*table, static_cast<int>(BufferId::Filter))) {
      for (std::int32_t i = 0; i < filtered->RowCount(); ++i) {
        const std::uint16_t status = StatusOf(*filtered->Row(i));
        // A status of 0 means nothing happened to the row, so it takes no space in the text.
        if (status == 0) continue;
        if ((status & kStatusNew) != 0) {
          if (!insertRows) continue;
          buffer += u"(InsertRow 0 (";  // a filtered new row is always reported at 0
          appendItems(*filtered, i, true);
          buffer += u"))";
        } else if (IsModified(status)) {
          // The row's index, its key and its changed items follow each other: row 4 with key 7 in
          // column 1 and a new text in column 2 gives (ModifyRowF 4 ((1 0 '7')) ((2 0 'new'))).
          // The F is all that tells it from a change in the primary buffer.
          runtime::shAppendAscii(buffer, fmt::format("(ModifyRowF {} ", i));
          WriteContextKey(buffer, *table, i, filtered);
          buffer += u" (";
          appendItems(*filtered, i, false);
          buffer += u"))";
        }
      }
    }
    if (const RPDataBuffer* primary = rpBufferByNumber(*table, static_cast<int>(BufferId::Primary))) {
      for (std::int32_t i = 0; i < primary->RowCount(); ++i) {
        const RPRowRecord* row = primary->Row(i);
        const std::uint16_t status = StatusOf(*row);
        if (status == 0) continue;
        if ((status & kStatusNew) != 0) {
          if (!insertRows) continue;
          runtime::shAppendAscii(buffer, fmt::format("(InsertRow {} (", i));
          bool anyValue = false;
          // Written out here instead of through appendItems, because the loop also has to learn
          // whether the new row holds any value that is not null.
          for (int c = 1; c < n; ++c) {
            if (IsBlobType(TypeOf(*table, c))) continue;
            const RPItemValue value = ItemOf(*primary, i, c, false);
            anyValue = anyValue || !IsNullItem(value);
            WriteContextItem(buffer, *table, static_cast<std::int16_t>(c), value);
          }
          buffer += u"))";
          // A new row that holds values but has no modified bit is told apart from an edited one
          // by a second entry, such as (UnModifyRow 2 ). A row of nulls gets none.
          if (anyValue && !IsModified(status)) runtime::shAppendAscii(buffer, fmt::format("(UnModifyRow {} )", i));
        } else if (IsModified(status)) {
          runtime::shAppendAscii(buffer, fmt::format("(ModifyRow {} ", i));
          WriteContextKey(buffer, *table, i, primary);
          buffer += u" (";
          appendItems(*primary, i, false);
          buffer += u"))";
        }
      }
    }
  }
  if (!args_.disableRowSelectedState && presentation_ != nullptr) {
    const RPDataBuffer* primary = rpBufferByNumber(*table, static_cast<int>(BufferId::Primary));
    const std::int32_t count = primary != nullptr ? primary->RowCount() : 0;
    for (std::int32_t r = 0; r < count; ++r) {
      // The presentation counts rows from 1 and the buffer from 0, hence r + 1 here and for the
      // row id, while the text carries r itself. Row 0 with key 7 in column 1 and row id 12 gives
      // (SelectRow ((1 0 '7')) 0 12 1).
      if (presentation_->IsRowSelected(r + 1) != 1) continue;
      const std::u16string key = RowKey(*table, r, primary);
      buffer += u"(SelectRow ";
      buffer += key;
      runtime::shAppendAscii(
          buffer, fmt::format(" {} {} 1)", r, presentation_->GetRowId(r + 1, static_cast<int>(BufferId::Primary))));
    }
  }
}

void RPClientRowData::WriteRowCreation(std::u16string& buffer, RPTableRecord& table, std::int32_t index,
                                       const RPDataBuffer* rows, bool clientSide) const {
  if (rows == nullptr) return;
  // The template arguments must stand for this row before the section is expanded. The section's
  // text comes first in the buffer, and the key, the state number and the column values are added
  // behind it as arguments.
  rpInitObjectInfo(templateArgs_, index, -1, std::nullopt, 0);
  hooks_.expand(clientSide ? u"ClientSideRowCreation" : u"RowCreation", buffer);
  // On the client side the call lies inside a script string in double quotes, which the last line
  // of this method closes, so the texts within it take apostrophes.
  const char16_t quote = clientSide ? u'\'' : u'"';
  buffer.push_back(quote);
  rpAppendScriptEscaped(buffer, RowKey(table, index, rows));
  buffer.push_back(quote);
  const bool isNew = rows->Row(index) != nullptr && (StatusOf(*rows->Row(index)) & kStatusNew) != 0;
  // The second argument is 2 for a new row and for each row written for the client side, and 0
  // otherwise. An index without a row counts as not new.
  buffer += isNew || clientSide ? u",2" : u",0";
  const bool queryMode = args_.queryModeRendering && instance_.state.Has(State::QueryMode);
  // Blobs are not skipped here as they are in the context text: they are written as null, so that
  // an argument's place still tells its column.
  for (int c = 1; c < table.ColumnCount(); ++c) {
    buffer.push_back(u',');
    if (queryMode) {
      // The criteria rows follow the sort row: the item of the next row is the criterion text.
      const RPItemValue value = index + 1 < rows->RowCount() ? ItemOf(*rows, index + 1, c, false) : RPItemValue{};
      if (const auto* text = std::get_if<TextRef>(&value)) {
        buffer.push_back(quote);
        rpAppendScriptEscaped(buffer, text->View());
        buffer.push_back(quote);
      } else {
        buffer += u"null";
      }
      continue;
    }
    WriteScriptValue(buffer, table, static_cast<std::int16_t>(c), ItemOf(*rows, index, c, false), clientSide);
  }
  buffer += clientSide ? u");\";\r\n" : u");\r\n";
}

void RPClientRowData::WriteRowInfoCreation(std::u16string& buffer, RPTableRecord& table, std::int32_t index,
                                           const RPDataBuffer* rows, bool withKey) const {
  if (rows == nullptr || presentation_ == nullptr) return;
  rpInitObjectInfo(templateArgs_, index, -1, std::nullopt, 0);
  // With the first section no key is added here and the row id follows its text directly; with the
  // other the quoted key has to be written before the id.
  if (withKey) {
    hooks_.expand(u"RowInfoCreationWithKey", buffer);
  } else {
    hooks_.expand(u"RowInfoCreation", buffer);
    buffer.push_back(u'"');
    rpAppendScriptEscaped(buffer, RowKey(table, index, rows));
    buffer.push_back(u'"');
  }
  runtime::shAppendAscii(buffer,
                         fmt::format(",{}", presentation_->GetRowId(index + 1, static_cast<int>(BufferId::Primary))));
  // Only a selected row gets two more arguments, its background colour and a 1. Row id 12 without
  // a detail colour ends in ,12,"transparent",1); and an unselected row in ,12);
  if (presentation_->IsRowSelected(index + 1) == 1) {
    std::u16string colour = u"transparent";
    if (instance_.detail != nullptr && instance_.detail->background.colour != nullptr) {
      const auto word = static_cast<std::uint32_t>(rpEvalNumAttr(instance_, instance_.detail->background.colour.get()));
      // This is the transparent bit of a stored colour; with it set, the word transparent stays.
      // Otherwise the text is emptied first, so that nothing of that word is left beside the
      // formatted colour.
      if ((word & 0x20000000u) == 0) {
        colour.clear();
        hooks_.formatColour(word, colour);
      }
    }
    buffer += u",\"";
    rpAppendScriptEscaped(buffer, colour);
    buffer += u"\",1";
  }
  buffer += u");\r\n";
}

}  // namespace rp
