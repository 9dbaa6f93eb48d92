#include "engine/data/retrieve_dbi_sql.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "engine/core/database_error_box.h"
#include "engine/core/host_call_in.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/instance_table.h"
#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/core/rich_text_settings.h"
#include "engine/data/blob_statements.h"
#include "engine/data/crosstab_source_fill.h"
#include "engine/data/data_buffer.h"
#include "engine/data/described_columns.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/nested_children.h"
#include "engine/data/nested_report.h"
#include "engine/data/own_connection.h"
#include "engine/data/row_removal.h"
#include "engine/data/row_sharing.h"
#include "engine/data/shared_texts.h"
#include "engine/data/table.h"
#include "engine/data/table_retrieve.h"
#include "engine/data/view_metrics.h"
#include "engine/expr/aggregate_list.h"
#include "engine/gobs/crosstab_gob.h"
#include "engine/gobs/object_record.h"
#include "platform/window/window_system.h"
#include "runtime/text/message_text.h"
#include "runtime/text/string_table.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

constexpr std::int32_t kAllRows = 0x7FFFFFFF;

std::int32_t Raise(RPInstance& instance, std::uint16_t event, std::initializer_list<std::intptr_t> args = {}) {
  return NotifyHost(instance, static_cast<HostEvent>(event), args);
}

bool FirstEnabled(const RPInstance& instance, std::uint32_t bit) {
  return (instance.events.firstMask & bit) != 0;
}

std::int32_t RowsRetrieved(const RPTableRecord& table) {
  std::int32_t rows = table.primary ? table.primary->RowCount() : 0;
  if (table.filter) {
    rows += reinterpret_cast<const RPDataBuffer*>(table.filter.get())->RowCount();
  }
  return rows;
}

// Whether a table column takes a result column: not computed, not a blob, not dropped.
bool TakesResult(const RPColumnDef& column) {
  return !column.compute && !IsBlobType(column.type) && !column.IsDropped();
}

bool IsNumberDescription(runtime::DbType type) {
  using runtime::DbType;
  return type == DbType::Number || type == DbType::Decimal || type == DbType::Long || type == DbType::ULong ||
         type == DbType::Real;
}

// Whether a described result type can be fetched into a column of the type.
bool Fits(runtime::DbType described, ColumnType column) {
  using runtime::DbType;
  switch (described) {
    // The layer describes a row version as the text or the date and time that the database keeps it as.
    case DbType::Char:
      return column == ColumnType::Char || column == ColumnType::Timestamp;
    case DbType::Date:
      return column == ColumnType::Date || column == ColumnType::DateTime;
    case DbType::Time:
      return column == ColumnType::Time || column == ColumnType::DateTime;
    case DbType::DateTime:
      return IsDateTimeType(column) || column == ColumnType::Timestamp;
    case DbType::Timestamp:
      return column == ColumnType::Timestamp;
    default:
      return IsNumberDescription(described) && IsNumericType(column);
  }
}

// The database type that a numeric column of the type is fetched as.
runtime::DbType FetchTypeOf(ColumnType column) {
  using runtime::DbType;
  switch (column) {
    case ColumnType::Decimal:
      return DbType::Decimal;
    case ColumnType::Real:
      return DbType::Real;
    case ColumnType::Long:
      return DbType::Long;
    case ColumnType::ULong:
      return DbType::ULong;
    default:
      return DbType::Number;
  }
}

}  // namespace

RPRetrieveDbiSql::RPRetrieveDbiSql(RPInstance& instance, RPTableRecord& table) : RPRetrieveBase(instance, table) {
  db_.instance = &instance;
}

RPRetrieveDbiSql::~RPRetrieveDbiSql() = default;

bool RPRetrieveBase::SetRetrieveArgs(RPInstance& instance, const RPRetrieveArgValues& arguments) {
  RPArgCheck check = rpCheckRetrieveArgs(*table_, arguments.values);
  if (!check.accepted) {
    table_->lastDbErrorCode = -1;
    table_->lastDbErrorText = check.message;
    rpShowDatabaseErrorBox(instance, 0, check.message);
    return false;
  }
  if (!check.values.empty()) {
    arguments_.values = std::move(check.values);
  }
  return true;
}

std::optional<RPItemValue> rpItemFromDbValue(const runtime::DbValue& value, ColumnType type, int places) {
  if (runtime::IsNull(value)) {
    return RPItemValue{};
  }
  const auto* text = std::get_if<std::u16string>(&value);
  const auto* whole = std::get_if<std::int64_t>(&value);
  const auto* real = std::get_if<double>(&value);
  const auto* decimal = std::get_if<runtime::Decimal>(&value);
  const auto* moment = std::get_if<runtime::DateTime>(&value);
  switch (type) {
    case ColumnType::Char:
    case ColumnType::Timestamp:
      if (text != nullptr) {
        return RPItemValue{TextRef(*text)};
      }
      if (whole != nullptr) {
        return RPItemValue{TextRef(runtime::shNumberText(*whole))};
      }
      if (real != nullptr) {
        if (auto literal = runtime::SqlDialect{}.DoubleLiteral(*real)) {
          std::u16string_view shown = *literal;
          while (!shown.empty() && shown.front() == u' ') {
            shown.remove_prefix(1);
          }
          return RPItemValue{TextRef(shown)};
        }
        return std::nullopt;
      }
      if (decimal != nullptr) {
        return RPItemValue{TextRef(runtime::SqlDialect{}.DecimalLiteral(*decimal))};
      }
      if (moment != nullptr && type == ColumnType::Timestamp) {
        // A row version that the database keeps as a date and time: its ISO text, which it reads back as the same.
        const std::u16string literal = runtime::SqlDialect{}.DateTimeLiteral(*moment);
        return RPItemValue{TextRef(std::u16string_view(literal).substr(1, literal.size() - 2))};
      }
      return std::nullopt;
    case ColumnType::Number:
    case ColumnType::Real: {
      double number = 0;
      if (real != nullptr) {
        number = *real;
      } else if (whole != nullptr) {
        number = static_cast<double>(*whole);
      } else if (decimal != nullptr) {
        number = runtime::shDecToDouble(*decimal);
      } else {
        return std::nullopt;
      }
      if (type == ColumnType::Real) {
        return RPItemValue{static_cast<float>(number)};
      }
      return RPItemValue{number};
    }
    case ColumnType::Decimal: {
      runtime::Decimal result;
      if (decimal != nullptr) {
        result = *decimal;
      } else if (whole != nullptr) {
        if (runtime::shDecFromText(result, runtime::shNumberText(*whole)) != 0) {
          return std::nullopt;
        }
      } else if (real != nullptr) {
        runtime::shDecFromDouble(result, *real);
      } else {
        return std::nullopt;
      }
      if (places >= 0 && !result.IsNull() && result.Scale() != places) {
        const runtime::Decimal exact = result;
        runtime::shDecRound(result, exact, places);
      }
      if (result.IsNull()) {
        return std::nullopt;  // no decimal of the column's places holds it
      }
      return RPItemValue{result};
    }
    case ColumnType::Long:
    case ColumnType::ULong: {
      std::int64_t number = 0;
      runtime::Decimal truncated;
      if (whole != nullptr) {
        number = *whole;
      } else if (real != nullptr && *real >= -0x1p63 && *real < 0x1p63 &&
                 *real == static_cast<double>(static_cast<std::int64_t>(*real))) {
        number = static_cast<std::int64_t>(*real);
      } else if (decimal != nullptr && !decimal->IsNull() &&
                 (runtime::shDecTruncate(truncated, *decimal, 0), runtime::shDecCompare(truncated, *decimal) == 0) &&
                 runtime::shDecToInt64(*decimal, number) == 0) {
        // a whole decimal
      } else {
        return std::nullopt;
      }
      if (type == ColumnType::Long) {
        if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max()) {
          return std::nullopt;
        }
        return RPItemValue{static_cast<std::int32_t>(number)};
      }
      if (number < 0 || number > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
      }
      return RPItemValue{static_cast<std::uint32_t>(number)};
    }
    case ColumnType::Date:
    case ColumnType::Time:
    case ColumnType::DateTime:
      if (moment != nullptr) {
        return RPItemValue{rpFitDateTime(*moment, type)};
      }
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

std::u16string rpBinaryHexText(const runtime::DbBytes& bytes) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string text = u"0x";
  text.reserve(2 + bytes.size() * 2);
  for (const std::uint8_t byte : bytes) {
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 0x0F]);
  }
  return text;
}

std::u16string rpDbValueText(const runtime::DbValue& value) {
  constexpr std::size_t kShownLength = 80;
  if (const auto* text = std::get_if<std::u16string>(&value)) {
    return text->size() > kShownLength ? text->substr(0, kShownLength) + u"..." : *text;
  }
  if (const auto* whole = std::get_if<std::int64_t>(&value)) {
    return runtime::shNumberText(*whole);
  }
  if (const auto* decimal = std::get_if<runtime::Decimal>(&value)) {
    return runtime::shDecToText(*decimal);
  }
  if (const auto* real = std::get_if<double>(&value)) {
    runtime::Decimal shortest;
    runtime::shDecFromDouble(shortest, *real);
    return shortest.IsNull() ? runtime::shWiden(fmt::format("{}", *real)) : runtime::shDecToText(shortest);
  }
  if (std::holds_alternative<runtime::DbBytes>(value)) {
    return u"(bytes)";
  }
  if (std::holds_alternative<runtime::DateTime>(value)) {
    return u"(a date and time)";
  }
  return u"null!";
}

std::int32_t rpRowsForFirstFetch(RPInstance& instance, RPTableRecord& table) {
  // A nested child, sorted or filtered rows and aggregates (of the table or of a sharing client) need every row.
  const auto aggregates = [](const RPTableRecord* t) { return t != nullptr && t->aggregates != nullptr; };
  if (!table.flags.Has(TableFlag::RetrieveAsNeeded) || rpNestedParent(instance) != nullptr || table.hasSortKeys ||
      !table.sortKeys.empty() || aggregates(&table) || (table.filter != nullptr && table.filter->filter != nullptr) ||
      std::any_of(table.clientTables.begin(), table.clientTables.end(), aggregates)) {
    return kAllRows;
  }
  // Aggregates of the whole object need every row too.
  const auto hasAggregates = [](const std::unique_ptr<RPAggregateList>& list) {
    return list != nullptr && !list->aggregates.empty();
  };
  if (hasAggregates(instance.objectAggregates) ||
      std::any_of(instance.groupAggregates.begin(), instance.groupAggregates.end(), hasAggregates)) {
    return kAllRows;
  }
  // The rich-text document shows a row a page: its window knows how many pages it shows.
  if (instance.presentationStyle == PresentationStyle::RichText) {
    const platform::LResult wanted = instance.window && platform::IsWindow(instance.window)
                                         ? platform::SendMessage(instance.window, kRichTextRowsWanted)
                                         : 0;
    return wanted > 0 ? static_cast<std::int32_t>(std::min<platform::LResult>(wanted, kAllRows)) : 1;
  }
  const std::int32_t rowHeight = rpDetailHeightPixels(&instance);
  if (rowHeight <= 0) {
    return kAllRows;
  }
  // The rows that fit the detail area (the rows of a printed page in print preview); a page of 20 rows before the
  // view has measured it.
  constexpr std::int32_t kAreaRows = 20;
  const std::int32_t area =
      instance.state.Has(State::PrintPreview) ? instance.view.previewRowsHeight : instance.view.detailAreaHeight;
  const std::int32_t rows = area > 0 ? area / rowHeight : kAreaRows;
  return rows * std::max(1, rpRowsAcross(&instance)) + 1;
}

std::optional<RPProcedureCall> rpProcedureCall(std::u16string_view statement) {
  std::size_t at = 0;
  int resultSet = 0;
  while (at < statement.size() && at < 5 && statement[at] >= u'0' && statement[at] <= u'9') {
    resultSet = resultSet * 10 + (statement[at] - u'0');
    ++at;
  }
  if (at == 0) {
    resultSet = 1;
  } else if (resultSet == 0) {
    return std::nullopt;
  }
  while (at < statement.size() && statement[at] == u' ') {
    ++at;
  }
  std::u16string_view call = statement.substr(at);
  for (const std::u16string_view keyword : {std::u16string_view(u"execute "), std::u16string_view(u"exec ")}) {
    if (runtime::shStartsWithKeyword(call, keyword)) {
      call.remove_prefix(keyword.size());
      break;
    }
  }
  while (!call.empty() && call.front() == u' ') {
    call.remove_prefix(1);
  }
  if (call.empty()) {
    return std::nullopt;
  }
  return RPProcedureCall{std::u16string(call), resultSet};
}

std::optional<std::u16string> rpCriteriaDialogStatement(RPInstance& instance, std::u16string_view statement) {
  // The host's criteria callback, when it installed one, answers in place of the dialog.
  if (const RPHostCallIn* callIn = rpFindHostCallIn(instance); callIn != nullptr && callIn->criteria != nullptr) {
    const std::u16string offered(statement);
    std::uint16_t* replacement = nullptr;
    const std::int32_t answer = callIn->criteria(reinterpret_cast<void*>(HandleOfInstance(&instance)),
                                                 reinterpret_cast<const std::uint16_t*>(offered.c_str()), &replacement);
    if (!rpSurvivedMessagePump(instance) || answer <= 0 || replacement == nullptr) return std::nullopt;
    return std::u16string(reinterpret_cast<const char16_t*>(replacement));
  }
  if (!instance.presentation) return std::nullopt;
  std::optional<std::u16string> replaced = instance.presentation->QueryCriteriaDialog(statement, false, nullptr, 0);
  if (!rpSurvivedMessagePump(instance)) return std::nullopt;
  return replaced;
}

void rpShareDropDownConnection(RPInstance& instance, RPTransaction* transaction) {
  if (instance.presentation) instance.presentation->ShareDropDownConnection(nullptr, transaction);
}

void rpRaiseRetrieveEnd(RPInstance& instance, RPTableRecord& table) {
  if (rpNestedParent(instance) == nullptr && FirstEnabled(instance, kMaskRetrieveEnd)) {
    Raise(instance, kEventRetrieveEnd, {RowsRetrieved(table)});
  }
}

std::int32_t rpRaiseRetrieveStart(RPInstance& instance) {
  if (rpNestedParent(instance) != nullptr) {
    return 0;
  }
  return FirstEnabled(instance, kMaskRetrieveStart) ? Raise(instance, kEventRetrieveStart) : 0;
}

// ---- SQL and stored-procedure driver ----

int RPRetrieveDbiSql::Connect(RPInstance& instance) {
  db_.instance = &instance;
  db_.transaction = nullptr;
  db_.instance = &instance;
  RPTableRecord& table = Table();
  if (table.hostTransaction != nullptr) {
    db_.transaction = table.hostTransaction;
    table.activeTransaction = table.hostTransaction;
    return 0;
  }
  ownTransaction_ = rpConnectOwnTransaction(instance, table);
  if (ownTransaction_ == nullptr) {
    if (table.hostTransaction == nullptr) {
      return -1;
    }
    // The host attached a transaction when told that the table has none.
    db_.transaction = table.hostTransaction;
    table.activeTransaction = table.hostTransaction;
    return 0;
  }
  db_.transaction = ownTransaction_.get();
  table.activeTransaction = db_.transaction;
  return 0;
}

int RPRetrieveDbiSql::Disconnect(RPInstance& /*instance*/) {
  Table().activeTransaction = nullptr;
  db_.transaction = nullptr;
  ownTransaction_.reset();
  return 0;
}

int RPRetrieveDbiSql::ReportError(int messageId) {
  RPTableRecord& table = Table();
  runtime::DbWork* work = db_.WorkRecord();
  // A fetched value that its column cannot hold is the reason of the failed fetch.
  const std::u16string reason = !fetchError_.empty() ? std::exchange(fetchError_, std::u16string())
                                : work != nullptr    ? work->ErrorText()
                                                     : std::u16string();
  table.lastDbErrorCode = work != nullptr && work->ErrorCode() != runtime::kDbOk ? work->ErrorCode() : -1;
  table.lastDbErrorText =
      runtime::MessageText(messageId, {std::u16string_view(reason)}).value_or(std::u16string(reason));
  std::int32_t answer = 0;
  if (db_.instance != nullptr && FirstEnabled(rpEventInstance(*db_.instance), kMaskDatabaseError)) {
    answer = Raise(rpEventInstance(*db_.instance), kEventDatabaseError,
                   {table.lastDbErrorCode, reinterpret_cast<std::intptr_t>(table.lastDbErrorText.c_str()),
                    reinterpret_cast<std::intptr_t>(db_.statement.c_str()), 0, 0});
  }
  if (work != nullptr) {
    work->Reset();
  }
  cursor_.reset();
  db_.cursor = nullptr;
  SetCursorOpen(false);
  if (db_.instance != nullptr) {
    rpShowDatabaseErrorBox(*db_.instance, answer, table.lastDbErrorText);
  }
  return 0;
}

RPExpandedStatement RPRetrieveDbiSql::PrepareStatement(const RPArgValues& values, runtime::DbTransaction& transaction,
                                                       std::int32_t bindCapability) const {
  // The layer rewrites no statement (request 394 answers 0), so the stored statement is expanded as it stands.
  return rpExpandStatement(Table(), Table().retrieveStatement, values, transaction, bindCapability);
}

bool RPRetrieveDbiSql::BindResultColumns(const std::vector<runtime::ColumnDescription>& result) {
  boundColumns_.clear();
  const RPTableRecord& table = Table();
  for (int column = 1; column < table.ColumnCount(); ++column) {
    if (TakesResult(table.columns[static_cast<std::size_t>(column)])) {
      boundColumns_.push_back(column);
    }
  }
  runtime::DbWork* work = db_.WorkRecord();
  // Values are read as the table's columns declare them when the database lets the definition describe the result
  // and every bound column has a database form. The layer reads a value as described (a text stays a text), so a
  // value that its column cannot hold is refused by the fetch, with its row. Otherwise each described result column
  // must suit its column.
  const bool fromDefinition = db_.transaction != nullptr &&
                              rpDbCapability(*db_.transaction, runtime::DbCapability::ResultTypesFromDefinition) != 0 &&
                              rpBindResultColumns(table, 1, table.ColumnCount()).has_value();
  std::vector<runtime::ColumnDescription> fetch = result;
  for (std::size_t i = 0; i < boundColumns_.size() && i < result.size(); ++i) {
    const RPColumnDef& column = table.columns[static_cast<std::size_t>(boundColumns_[i])];
    // A binary value goes into a text column that shows it as hexadecimal.
    const bool hexText = result[i].type == runtime::DbType::Binary && column.type == ColumnType::Char &&
                         column.flagsA.Has(ColumnFlagA::BinaryHex);
    if (!fromDefinition && !hexText && !Fits(result[i].type, column.type)) {
      return false;
    }
    // A number is fetched as its column holds it: a decimal with the column's places, whatever the database
    // describes.
    if (IsNumberDescription(result[i].type) && IsNumericType(column.type)) {
      fetch[i].type = FetchTypeOf(column.type);
      fetch[i].scale = column.type == ColumnType::Decimal ? column.decimals : 0;
    }
    // A date or time that the database keeps as text (a column declared TEXT) is read as its column's kind: the
    // layer reads the text as a date as it reads a date column's, and a text that is none comes as it stands, to
    // be refused with its row.
    if (fromDefinition && result[i].type == runtime::DbType::Char && IsDateTimeType(column.type)) {
      fetch[i].type = column.type == ColumnType::Date   ? runtime::DbType::Date
                      : column.type == ColumnType::Time ? runtime::DbType::Time
                                                        : runtime::DbType::DateTime;
    }
  }
  if (work != nullptr) {
    work->SetFetchColumns(std::move(fetch));
  }
  return true;
}

int RPRetrieveDbiSql::FetchRows(RPInstance& instance, std::int32_t maxRows, bool refresh, bool interactive) {
  runtime::DbWork* work = db_.WorkRecord();
  if (work == nullptr) {
    return runtime::kDbNotConnected;
  }
  RPTableRecord& table = Table();
  rpMakeBuffers(table);
  // Fetching while the loop runs, however it ends (the host's code runs between rows); a nested child's parent
  // counts it, so that its host can cancel it.
  struct FetchingScope {
    RPTableRecord& table;
    RPTableRecord* parent;
    FetchingScope(RPTableRecord& t, RPTableRecord* p) : table(t), parent(p) {
      table.flags.Set(TableFlag::RetrievingMore);
      if (parent != nullptr) ++parent->nestedFetches;
    }
    FetchingScope(const FetchingScope&) = delete;
    FetchingScope& operator=(const FetchingScope&) = delete;
    ~FetchingScope() {
      table.flags.Clear(TableFlag::RetrievingMore);
      if (parent != nullptr) --parent->nestedFetches;
    }
  };
  RPInstance* parent = rpNestedParent(instance);
  const FetchingScope fetching(table, parent != nullptr ? parent->table.get() : nullptr);
  std::int32_t code = runtime::kDbOk;
  std::vector<SharedTexts> shared(boundColumns_.size());
  // The row's items, stored together once the row is whole. A text's look-up is begun when its column comes and
  // finished once the other columns are read, so that its table is read from memory meanwhile.
  std::vector<RPItemValue> items(boundColumns_.size());
  std::vector<std::uint64_t> textHashes(boundColumns_.size());
  std::vector<const std::u16string*> texts(boundColumns_.size());
  for (std::int32_t fetched = 0; fetched < maxRows; ++fetched) {
    if (!work->Fetch(fetched_)) {
      code = work->ErrorCode();
      break;
    }
    const std::int32_t row = table.primary->RowCount();
    // Memory that runs out while the row is stored ends the fetch with the rows before it, and says at which row.
    try {
      std::size_t made = 0;
      for (; made < boundColumns_.size(); ++made) {
        const int column = boundColumns_[made];
        const RPColumnDef& def = table.columns[static_cast<std::size_t>(column)];
        const ColumnType type = def.type;
        const runtime::DbValue none;
        const runtime::DbValue& value = made < fetched_.size() ? fetched_[made] : none;
        if (const auto* text = type == ColumnType::Char ? std::get_if<std::u16string>(&value) : nullptr) {
          texts[made] = text;
          textHashes[made] = shared[made].Expect(*text);
          continue;
        }
        texts[made] = nullptr;
        const auto* bytes = std::get_if<runtime::DbBytes>(&value);
        std::optional<RPItemValue> item =
            bytes != nullptr && type == ColumnType::Char && def.flagsA.Has(ColumnFlagA::BinaryHex)
                ? RPItemValue{TextRef(rpBinaryHexText(*bytes))}
                : rpItemFromDbValue(value, type, type == ColumnType::Decimal ? def.decimals : -1);
        if (!item) {
          const std::string rowNumber = std::to_string(row + 1);
          fetchError_ = u"Row " + runtime::shWiden(rowNumber) + u": the value " + rpDbValueText(value) +
                        u" does not fit column " + def.name + u".";
          code = runtime::kDbFailed;
          break;
        }
        items[made] = std::move(*item);
      }
      for (std::size_t k = 0; k < made; ++k) {
        if (texts[k] != nullptr) items[k] = shared[k].Text(*texts[k], textHashes[k]);
      }
      // A value that does not fit ends the fetch with the items before it stored.
      if (made > 0 && table.primary->AppendRowWith(std::span<const int>(boundColumns_).first(made),
                                                   std::span<RPItemValue>(items).first(made)) != ItemAccess::Done) {
        code = runtime::kDbFailed;
      }
      if (code != runtime::kDbOk) {
        break;
      }
      if (boundColumns_.empty() && table.primary->AppendNewRow() < 0) {
        code = runtime::kDbFailed;
        break;
      }
      // The documents of table-blob and ink-picture columns are read row by row; a failing read ends the fetch.
      if (table.blobColumns > 0 && db_.transaction != nullptr &&
          rpRetrieveRowBlobs(instance, db_.transaction->Db(), row, fetchError_) == 0) {
        code = runtime::kDbFailed;
        break;
      }
    } catch (const std::bad_alloc&) {
      fetchError_ = u"Row " + runtime::shNumberText(std::int64_t{row} + 1) + u": memory ran out.";
      code = runtime::kDbFailed;
      break;
    }
    if (!interactive) {
      continue;
    }
    // The host's code may paint the sharing clients between rows: they show the rows fetched so far.
    if (refresh && !table.clientTables.empty()) {
      rpPushRowsToClients(table);
    }
    // The host's code runs between rows (not while a retrieve-as-needed cursor of the event instance is open); a
    // WM_QUIT or a cancel ends the fetch with the rows so far. A nested child's host is its parent's: the event goes
    // there, with the child's row count.
    RPInstance& events = rpEventInstance(instance);
    const bool cursorOpen = events.table != nullptr && events.table->flags.Has(TableFlag::Retrieving);
    if (!cursorOpen && (rpPumpHostMessages(events) || CancelRequested())) {
      code = runtime::kDbEndOfData;
      break;
    }
    if (FirstEnabled(events, kMaskRowRetrieved)) {
      const std::int32_t answer = Raise(events, kEventRowRetrieved, {table.primary->RowCount()});
      if (answer != 0) {
        code = runtime::kDbEndOfData;
        break;
      }
    }
    if (CancelRequested()) {
      code = runtime::kDbEndOfData;
      break;
    }
  }
  // The rows hold their own copies of the values: the last row's, a long text among them, are not kept twice.
  fetched_.clear();
  if (code == runtime::kDbFailed && work->ErrorCode() == runtime::kDbOk && fetchError_.empty()) {
    // The row could not be stored.
    fetchError_ = u"Row " + runtime::shNumberText(table.primary->RowCount() + 1) + u" cannot be stored.";
  }
  // A stop ends the result here. A failure keeps the database's code and text for the report, which ends it.
  if (code == runtime::kDbEndOfData) {
    work->Reset();
  }
  if (!table.clientTables.empty()) {
    rpSyncShareClients(table);
  }
  return code;
}

bool RPRetrieveDbiSql::CancelRequested() const {
  if (Table().flags.Has(TableFlag::CancelRequested)) {
    return true;
  }
  const RPInstance* parent = rpNestedParent(Instance());
  return parent != nullptr && parent->table != nullptr && parent->table->flags.Has(TableFlag::CancelRequested);
}

void RPRetrieveDbiSql::EndOfRetrieve(int code) {
  cursor_.reset();
  db_.cursor = nullptr;
  RPTableRecord& table = Table();
  RPInstance* parent = rpNestedParent(Instance());
  if (parent != nullptr && code == runtime::kDbEndOfData && CancelRequested()) {
    // A cancelled nested retrieve cancels the relation: no more children of the root are retrieved, and a child
    // that borrowed its parent's transaction lets go of it.
    Instance().nestedLink->flags.Set(NestedLinkFlag::RootCancelled);
    RPInstance* root = parent;
    for (int depth = 0; depth < kMaxNestedDepth && rpNestedParent(*root) != nullptr; ++depth) {
      root = rpNestedParent(*root);
    }
    if (root->nestedLink == nullptr) root->nestedLink = std::make_unique<RPNestedLink>();
    root->nestedLink->flags.Set(NestedLinkFlag::RootCancelled);
    if (parent->table != nullptr && table.hostTransaction == parent->table->hostTransaction) {
      table.hostTransaction = nullptr;
    }
    // The parent's cancel was meant for this fetch: it is used up.
    if (parent->table != nullptr && parent->table->nestedFetches == 0) {
      parent->table->flags.Clear(TableFlag::CancelRequested);
    }
  }
  ClearCancel();
  SetCursorOpen(false);
  if (parent == nullptr) {
    Disconnect(Instance());
  } else {
    // A nested child keeps its own connection for the next parent row; it only forgets the one in use.
    table.activeTransaction = nullptr;
    db_.transaction = nullptr;
  }
}

int RPRetrieveDbiSql::Retrieve(RPInstance& instance, const RPRetrieveArgValues* arguments, bool refresh,
                               bool interactive, bool crosstabPass) {
  // Declared first, so that a crosstab's result table is back before the retrieval's own clean-up runs.
  RPCrosstabSourceFill crosstab;
  RPTableRecord& table = Table();
  if (CursorOpen()) {
    CloseCursor(instance);
    table.flags.Set(TableFlag::Interactive, interactive);
  }
  ClearCancel();
  if (Connect(instance) != 0 || db_.transaction == nullptr) {
    return 0;
  }
  if (CancelRequested()) {
    EndOfRetrieve();
    return 0;
  }
  runtime::DbTransaction& transaction = db_.transaction->Db();
  fetchError_.clear();

  bool criteriaDialog = false;
  for (const RPColumnDef& column : table.columns) {
    criteriaDialog = criteriaDialog || column.flagsB.Has(ColumnFlagB::CriteriaDialog);
  }
  const std::int32_t bindCapability = (GetKind() == RetrieveDriverKind::Procedure || criteriaDialog)
                                          ? 0
                                          : rpDbCapability(*db_.transaction, runtime::DbCapability::ArgumentBinding);
  RPExpandedStatement statement =
      PrepareStatement(arguments != nullptr ? arguments->values : RetrieveArgs().values, transaction, bindCapability);
  if (!statement.error.empty()) {
    db_.statement.clear();
    const int result = ReportError(runtime::string_id::kArgumentsForSelectAreInvalidOrIncomplete);
    EndOfRetrieve();
    return result;
  }
  if (criteriaDialog && table.sourceKind == SourceKind::Sql) {
    // The user gives the selection criteria; without an answer nothing is retrieved.
    std::optional<std::u16string> replaced = rpCriteriaDialogStatement(instance, statement.sql);
    if (!replaced) {
      EndOfRetrieve();
      return 0;
    }
    statement.sql = std::move(*replaced);
  }
  // The criteria and the sort of query mode are in the statement already: PrepareStatement merged them.
  db_.statement = statement.sql;
  const bool nested = rpNestedParent(instance) != nullptr;
  if (!nested && (instance.events.secondMask & kMaskSqlPreview) != 0) {
    // The handler may replace the statement through the slot (SQLSetSyntax); the replacement runs.
    RPStatementSlot slot{statement.sql, BufferId::Primary, 0};
    std::int32_t answer = 0;
    {
      RPStatementSlotScope scope(table, slot);
      answer = Raise(instance, kEventSqlPreview, {1, 1, reinterpret_cast<std::intptr_t>(slot.sql.c_str()), 0, 0});
    }
    if (answer != 0) {
      EndOfRetrieve();
      return answer;
    }
    statement.sql = std::move(slot.sql);
    db_.statement = statement.sql;
  }
  // A crosstab retrieves its source rows into a table of their own. An object of the crosstab style whose crosstab
  // clause only defines one (not marked crosstab-only) keeps its rows as any grid does.
  const bool crosstabBuild = instance.presentationStyle == PresentationStyle::Crosstab &&
                             rpCrosstabDefinition(instance) != nullptr && !crosstabPass;
  // A crosstab pivots every row at once.
  const bool asNeeded = !statement.sql.empty() && table.hostTransaction != nullptr &&
                        table.flags.Has(TableFlag::RetrieveAsNeeded) && !nested && !crosstabBuild;
  if (asNeeded) {
    cursor_ = transaction.OpenCursor();
    db_.cursor = cursor_.get();
  } else {
    transaction.Begin();
  }
  // The drop-down children share the connection, but not those of a crosstab that remakes its columns from the
  // rows: its rebuild shares the connection with the new columns' children.
  const RPObjectRecord* definition = crosstabBuild ? rpCrosstabDefinition(instance) : nullptr;
  const bool remadeColumns = definition != nullptr && definition->part != nullptr &&
                             (static_cast<const RPCrosstabPart&>(*definition->part).dynamic ||
                              instance.state3.Has(State3::CrosstabDefinitionRebuild));
  if (!nested && !crosstabPass && !remadeColumns) {
    rpShareDropDownConnection(instance, db_.transaction);
  }
  runtime::DbWork& work = *db_.WorkRecord();
  bool prepared = true;
  if (!statement.sql.empty()) {
    if (GetKind() == RetrieveDriverKind::Procedure || statement.procedure) {
      const std::optional<RPProcedureCall> call = rpProcedureCall(statement.sql);
      if (!call) {
        db_.statement = statement.sql;
        const int result = ReportError(runtime::string_id::kArgumentsForSelectAreInvalidOrIncomplete);
        EndOfRetrieve();
        return result;
      }
      prepared = work.PrepareProcedure(call->call, call->resultSet);
    } else if (statement.bound) {
      prepared = work.PrepareWithArgs(statement.sql, std::move(statement.binds));
    } else {
      prepared = work.Prepare(statement.sql);
    }
  }
  if (!prepared) {
    const int result = ReportError(runtime::string_id::kSelectError);
    EndOfRetrieve();
    return result;
  }
  if (!work.Describe()) {
    const int result = ReportError(runtime::string_id::kSelectError);
    EndOfRetrieve();
    return result;
  }
  if (crosstabBuild) {
    // The rows go into a table of the described columns; a procedure's columns are named by position.
    const std::int16_t nameMode =
        GetKind() == RetrieveDriverKind::Procedure || statement.procedure ? 1 : static_cast<std::int16_t>(interactive);
    crosstab.Begin(instance, table, rpDescribedColumns(work.Columns()), nameMode);
  }
  if (!BindResultColumns(work.Columns())) {
    const int result = ReportError(runtime::string_id::kSelectErrorColumnListsDoNotMatch);
    EndOfRetrieve();
    return result;
  }
  if (!work.Execute()) {
    const int result = ReportError(runtime::string_id::kSelectError);
    EndOfRetrieve();
    return result;
  }
  if (interactive && (rpPumpHostMessages(rpEventInstance(instance)) || CancelRequested())) {
    // Stopped before the first row: a success without rows.
    work.Reset();
    EndOfRetrieve(runtime::kDbEndOfData);
    return 1;
  }
  const std::int32_t limit = asNeeded ? rpRowsForFirstFetch(instance, Table()) : kAllRows;
  const int code = FetchRows(instance, limit, refresh, interactive);
  if (code == runtime::kDbOk && asNeeded) {
    SetCursorOpen(true);
    return 1;
  }
  if (code != runtime::kDbOk && code != runtime::kDbEndOfData) {
    const int result = ReportError(runtime::string_id::kSelectError);
    EndOfRetrieve();
    return result;
  }
  // Every row is in: a crosstab turns them into its result, which becomes the table the driver stands over.
  crosstab.Calculate();
  EndOfRetrieve(code);
  return 1;
}

int RPRetrieveDbiSql::FetchMore(RPInstance& instance, bool allRows) {
  if (!CursorOpen() || db_.WorkRecord() == nullptr || Fetching()) {
    return 0;
  }
  RPTableRecord& table = Table();
  const std::int32_t limit = allRows ? kAllRows : rpRowsForFirstFetch(instance, table);
  const bool interactive = table.flags.Has(TableFlag::Interactive);
  const int code = FetchRows(instance, limit, interactive, interactive);
  rpArrangeRetrievedRows(instance, table);
  if (code == runtime::kDbOk) {
    return 1;
  }
  int result = 1;
  if (code != runtime::kDbEndOfData) {
    result = ReportError(runtime::string_id::kSelectError);
  }
  rpShareDropDownConnection(instance, table.activeTransaction);
  EndOfRetrieve(code);
  rpRaiseRetrieveEnd(instance, table);
  table.flags.Set(TableFlag::Interactive, false);
  return result;
}

void RPRetrieveDbiSql::CloseCursor(RPInstance& instance) {
  SetCursorOpen(false);
  if (db_.WorkRecord() == nullptr) {
    return;
  }
  ClearCancel();
  if (db_.WorkRecord() != nullptr) {
    db_.WorkRecord()->Reset();
  }
  cursor_.reset();
  db_.cursor = nullptr;
  Disconnect(instance);
  if (!Fetching()) {
    rpRaiseRetrieveEnd(instance, Table());
    Table().flags.Set(TableFlag::Interactive, false);
  }
}

}  // namespace rp
