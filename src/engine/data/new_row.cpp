#include "engine/data/new_row.h"

#include <cmath>
#include <string>

#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/rich_text_settings.h"
#include "engine/data/data_buffer.h"
#include "engine/data/nested_report.h"
#include "engine/data/row_sharing.h"
#include "engine/data/view_catch_up.h"
#include "engine/data/view_metrics.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "runtime/text/text_basics.h"
#include "runtime/value/date_time.h"
#include "runtime/value/number_text.h"

namespace rp {
namespace {

bool IsKeyword(std::u16string_view text, std::u16string_view keyword, std::u16string_view label) {
  return runtime::shEqualsKeyword(text, keyword) || runtime::shEqualsKeyword(text, label);
}

double ReadNumber(std::u16string_view text) {
  return runtime::shStrToDouble(runtime::shNormalizeDecimalText(text, u'.', u','));
}

runtime::DateTimeKind KindOf(ColumnType type) {
  return type == ColumnType::Date   ? runtime::DateTimeKind::Date
         : type == ColumnType::Time ? runtime::DateTimeKind::Time
                                    : runtime::DateTimeKind::DateTime;
}

// Whether the column's object has an edit style whose nilisnull option is set.
bool NilIsNull(const RPColumnDef& column) {
  const RPObjectRecord* record = column.columnObject;
  if (record == nullptr || record->kind != ObjectKind::Column) {
    return false;
  }
  const auto* part = dynamic_cast<const RPColumnPart*>(record->part.get());
  if (part == nullptr) {
    return false;
  }
  for (const ColumnStyleRow& row : rpColumnStyleRows()) {
    if (row.style == part->Style() && row.keyword.ends_with(u".NILISNULL")) {
      return (part->editStyle & row.bit) != 0;
    }
  }
  return false;
}

// On the insert path an empty initial text, or "empty", gives null to a column whose edit style says nil is null.
bool InitialIsNull(const RPColumnDef& column) {
  return (column.initial.empty() || IsKeyword(column.initial, u"empty", u"Set To Empty String")) && NilIsNull(column);
}

// A new row has only the new mark. Its position in a positioned buffer was given when it was made.
void MarkNew(RPDataBuffer& buffer, std::int32_t index) {
  buffer.Row(index)->header.status.AssignBits(static_cast<std::uint16_t>(RowStatus::New));
}

}  // namespace

RPItemValue rpInitialItemValue(const RPColumnDef& column) {
  const std::u16string_view text = column.initial;
  const ColumnType type = column.type;
  if (IsKeyword(text, u"null", u"Set To Null")) {
    return {};
  }
  if (IsKeyword(text, u"spaces", u"Fill With Spaces")) {
    if (type != ColumnType::Char) {
      return {};
    }
    return TextRef(std::u16string(static_cast<std::size_t>(std::max(column.size - 1, 0)), u' '));
  }
  if (IsKeyword(text, u"empty", u"Set To Empty String")) {
    return type == ColumnType::Char ? RPItemValue(TextRef(u"")) : RPItemValue();
  }
  if (IsKeyword(text, u"today", u"Set To Today")) {
    if (!IsDateTimeType(type)) {
      return {};
    }
    runtime::DateTime now = runtime::shCurrentDateTime();
    if (type == ColumnType::Date) {
      now.hour = runtime::kNoTime;
      now.minute = now.second = 0;
      now.microseconds = 0;
    } else if (type == ColumnType::Time) {
      now.year = runtime::kNoDate;
    }
    return now;
  }
  switch (type) {
    case ColumnType::Char:
      return TextRef(text);
    case ColumnType::Number:
      return ReadNumber(text);
    case ColumnType::Real:
      return static_cast<float>(ReadNumber(text));
    case ColumnType::Long:
    case ColumnType::ULong: {
      const std::optional<std::uint32_t> bits = rpTruncatedLowWord(ReadNumber(text));
      if (!bits) {
        return {};
      }
      if (type == ColumnType::Long) {
        return static_cast<std::int32_t>(*bits);
      }
      return *bits;
    }
    case ColumnType::Decimal: {
      runtime::Decimal value;
      if (runtime::shDecFromTextWithScale(value, text, column.decimals) != 0 || value.IsNull()) {
        return {};
      }
      return value;
    }
    case ColumnType::DateTime:
    case ColumnType::Date:
    case ColumnType::Time: {
      runtime::DateTime value;
      if (runtime::shParseDateTime(value, text, KindOf(type)) == 0 ||
          runtime::shParseDateTimeAlt(value, text, KindOf(type)) == 0) {
        return value;
      }
      return {};
    }
    default:
      return {};
  }
}

namespace {

// Appends a new row to `into` (every row gets a record, also in a table whose columns are all computed) with the
// initial values of the owner's data columns, none in query mode; with `skipNullInitials` a null initial value is
// left out. Marks the row new; -1 when the buffer refuses it.
std::int32_t AppendInitialRow(RPTableRecord& table, RPTableRecord& owner, RPDataBuffer& into, bool skipNullInitials) {
  const std::int32_t index = into.AppendNewRow();
  if (index < 0) {
    return -1;
  }
  const bool queryMode = rpInQueryMode(table.instance);
  for (int c = 1; c < owner.ColumnCount() && !queryMode; ++c) {
    const RPColumnDef& column = owner.columns[static_cast<std::size_t>(c)];
    if (column.compute == nullptr && column.hasInitial && !(skipNullInitials && InitialIsNull(column))) {
      into.PutItem(index, c, rpInitialItemValue(column));
    }
  }
  MarkNew(into, index);
  return index;
}

}  // namespace

std::int32_t rpNewRowInitialValues(RPTableRecord& table, int buffer) {
  RPTableRecord& owner = rpRowOwner(table);
  RPDataBuffer* into = rpBufferByNumber(owner, buffer, true);
  if (into == nullptr) {
    return -1;
  }
  return AppendInitialRow(table, owner, *into, true);
}

std::int32_t rpInsertNewRow(RPTableRecord& table, std::int32_t before, int buffer, std::int32_t height) {
  if (before < 0) {
    return -1;
  }
  const std::int32_t index = rpNewRowInitialValues(table, buffer);
  if (index < 0) {
    return -1;
  }
  RPDataBuffer* into = rpBufferByNumber(rpRowOwner(table), buffer);
  if (before == 0 || before > index) {
    return index;
  }
  return into->MoveLastRowTo(before, into->Row(index), height);
}

std::int32_t rpInsertRowAt(RPTableRecord& table, std::int32_t before, int buffer) {
  // The rich-text document keeps no current cell: its window lays the pages out again instead.
  const bool richText = table.instance != nullptr && table.instance->presentationStyle == PresentationStyle::RichText;
  // The edit in progress goes into its row before the rows below it move.
  if (buffer == 0 && !richText) rpAcceptPendingEdit(table.instance);
  if (buffer == 0 && richText) {
    // Storing the field raises the item-changed event, whose host may destroy the object.
    RPInstance& instance = *table.instance;
    rpRichTextRelayout(instance, true);
    if (!rpSurvivedMessagePump(instance)) return -1;
  }
  // The rows' nested-report children name their parent rows by position, which the insert changes.
  if (buffer == 0 && table.instance != nullptr && table.instance->state2.Has(State2::HasNestedReports)) {
    rpRowsAboutToMove(*table.instance);
  }
  const std::int32_t index = rpInsertNewRow(table, before, buffer, rpDetailHeightPixels(table.instance));
  if (index < 0) {
    return -1;
  }
  RPTableRecord& owner = rpRowOwner(table);
  rpSyncShareClients(owner);
  if (buffer == 0 && richText) {
    table.instance->state.Set(State::RecomputePending);
    rpRichTextRelayout(*table.instance);
    return index + 1;
  }
  if (buffer == 0) {
    if (table.instance != nullptr) {
      table.instance->state.Set(State::RecomputePending);
    }
    // The current row stays on its data, unless the host refuses the move.
    if (table.currentRow >= 0 && table.currentRow >= index && table.primary->RowCount() > 1 &&
        (table.instance == nullptr || FireRowFocusChanging(*table.instance, index, table.currentRow))) {
      ++table.currentRow;
    }
    // The editor follows its row; the rows are laid out when they are next read.
    RPInstance* instance = table.instance;
    if (instance != nullptr && instance->presentation != nullptr && table.currentEntry != kNoCurrentEntry) {
      instance->presentation->RefreshEditControl(table.currentRow, static_cast<std::int16_t>(table.currentEntry), false,
                                                 false, -1, false);
    }
  }
  return index + 1;
}

std::int32_t rpAppendNewRow(RPTableRecord& table, int buffer) {
  const int number = buffer == 1 || buffer == 2 ? buffer : 0;
  RPTableRecord& owner = rpRowOwner(table);
  RPDataBuffer* into = rpBufferByNumber(owner, number, true);
  if (into == nullptr) {
    return -1;
  }
  const std::int32_t index = AppendInitialRow(table, owner, *into, false);
  if (index < 0) {
    return -1;
  }
  rpSyncShareClients(owner);
  return index;
}

}  // namespace rp
