// The rows of the "table(" clause's words, in the order of their keywords.

#include "engine/data/table_property_table.h"

#include <array>

namespace rp {

namespace {

using W = TableWord;
using M = RPTableMethod;
using P = RPTableClauseParts;

constexpr RPTableProperty kRows[] = {
    {u"ARGUMENTS", W::Arguments, false, &rpDescribeTableArguments, nullptr, &rpReadTableArguments},
    {u"COLUMN", W::Column, false, nullptr, nullptr, &rpReadTableColumn},
    {u"COLUMNS", W::Columns, false, &rpDescribeTableColumns, nullptr, nullptr},
    {u"CROSSTABDATA", W::CrosstabData, true, &rpDescribeTableCrosstabData, &rpModifyTableCrosstabData,
     &rpReadTableCrosstabData},
    {u"DATA", W::Data, false, nullptr, nullptr, &rpReadTableData},
    {u"DATA.STORAGE", W::DataStorage, false, &rpDescribeTableDataStorage, &rpModifyTableDataStorage,
     &rpReadTableDataStorage},
    {u"DELETE.ARGUMENTS", W::DeleteArguments, false, &rpDescribeTableMethodArguments, &rpModifyTableMethodArguments,
     &rpReadTableMethodArguments, M::Delete},
    {u"DELETE.METHOD.ARGUMENTS", W::DeleteArguments, false, &rpDescribeTableMethodArguments,
     &rpModifyTableMethodArguments, &rpReadTableMethodArguments, M::Delete},
    {u"DELETE.METHOD", W::DeleteMethod, false, &rpDescribeTableMethod, &rpModifyTableMethod, &rpReadTableMethod,
     M::Delete},
    {u"DELETE.METHOD.TYPE", W::DeleteMethodType, false, &rpDescribeTableMethodType, &rpModifyTableMethodType,
     &rpReadTableMethodType, M::Delete},
    {u"DELETE.TYPE", W::DeleteMethodType, false, &rpDescribeTableMethodType, &rpModifyTableMethodType,
     &rpReadTableMethodType, M::Delete},
    {u"DELETE.WEBSERVICE", W::DeleteWebService, false, nullptr, nullptr, &rpReadTableMethodWebService, M::Delete},
    {u"FILTER", W::Filter, false, &rpDescribeTableFilter, &rpModifyTableFilter, &rpReadTableText, M::None, &P::filter},
    {u"GRIDCOLUMNS", W::GridColumns, false, &rpDescribeTableGridColumns, nullptr, nullptr},
    {u"INSERT.ARGUMENTS", W::InsertArguments, false, &rpDescribeTableMethodArguments, &rpModifyTableMethodArguments,
     &rpReadTableMethodArguments, M::Insert},
    {u"INSERT.METHOD.ARGUMENTS", W::InsertArguments, false, &rpDescribeTableMethodArguments,
     &rpModifyTableMethodArguments, &rpReadTableMethodArguments, M::Insert},
    {u"INSERT.METHOD", W::InsertMethod, false, &rpDescribeTableMethod, &rpModifyTableMethod, &rpReadTableMethod,
     M::Insert},
    {u"INSERT.METHOD.TYPE", W::InsertMethodType, false, &rpDescribeTableMethodType, &rpModifyTableMethodType,
     &rpReadTableMethodType, M::Insert},
    {u"INSERT.TYPE", W::InsertMethodType, false, &rpDescribeTableMethodType, &rpModifyTableMethodType,
     &rpReadTableMethodType, M::Insert},
    {u"INSERT.WEBSERVICE", W::InsertWebService, false, nullptr, nullptr, &rpReadTableMethodWebService, M::Insert},
    {u"LANGUAGE", W::Language, false, &rpDescribeTableLanguage, &rpModifyTableLanguage, &rpReadTableText, M::None,
     &P::language},
    {u"PROCEDURE", W::Procedure, false, &rpDescribeTableProcedure, &rpModifyTableSource, &rpReadTableText, M::None,
     &P::procedure},
    {u"RETRIEVE", W::Retrieve, false, nullptr, nullptr, &rpReadTableText, M::None, &P::retrieve},
    {u"RETRIEVE.ASNEEDED", W::RetrieveAsNeeded, false, nullptr, nullptr, &rpReadTableYesNo},
    {u"SELECT", W::Select, false, &rpDescribeTableSelect, &rpModifyTableSource, nullptr},
    {u"SELECT.ATTRIBUTE", W::SelectAttribute, false, &rpDescribeTableSelectAttribute, nullptr, nullptr},
    {u"SORT", W::Sort, false, &rpDescribeTableSort, &rpModifyTableSort, &rpReadTableText, M::None, &P::sort},
    {u"SORT.SEQUENCE", W::SortSequence, false, nullptr, nullptr, &rpReadTableText, M::None, &P::sortSequence},
    {u"SQLSELECT", W::SqlSelect, false, &rpDescribeTableSelect, nullptr, nullptr},
    {u"UNBOUND", W::Unbound, false, nullptr, nullptr, &rpReadTableText, M::None, &P::unbound},
    {u"UPDATE", W::UpdateTable, false, &rpDescribeTableUpdateTable, &rpModifyTableUpdateTable, &rpReadTableText,
     M::None, &P::updateTable},
    {u"UPDATETABLE", W::UpdateTable, false, &rpDescribeTableUpdateTable, &rpModifyTableUpdateTable, &rpReadTableText,
     M::None, &P::updateTable},
    {u"UPDATE.ARGUMENTS", W::UpdateArguments, false, &rpDescribeTableMethodArguments, &rpModifyTableMethodArguments,
     &rpReadTableMethodArguments, M::Update},
    {u"UPDATE.METHOD.ARGUMENTS", W::UpdateArguments, false, &rpDescribeTableMethodArguments,
     &rpModifyTableMethodArguments, &rpReadTableMethodArguments, M::Update},
    {u"UPDATE.METHOD", W::UpdateMethod, false, &rpDescribeTableMethod, &rpModifyTableMethod, &rpReadTableMethod,
     M::Update},
    {u"UPDATE.METHOD.TYPE", W::UpdateMethodType, false, &rpDescribeTableMethodType, &rpModifyTableMethodType,
     &rpReadTableMethodType, M::Update},
    {u"UPDATE.TYPE", W::UpdateMethodType, false, &rpDescribeTableMethodType, &rpModifyTableMethodType,
     &rpReadTableMethodType, M::Update},
    {u"UPDATE.WEBSERVICE", W::UpdateWebService, false, nullptr, nullptr, &rpReadTableMethodWebService, M::Update},
    {u"UPDATEKEYINPLACE", W::UpdateKeyInPlace, false, &rpDescribeTableUpdateKeyInPlace, &rpModifyTableUpdateKeyInPlace,
     &rpReadTableYesNo},
    {u"UPDATEWHERE", W::UpdateWhere, false, &rpDescribeTableUpdateWhere, &rpModifyTableUpdateWhere,
     &rpReadTableUpdateWhere},
    {u"WEBSERVICE", W::WebService, false, &rpDescribeTableWebService, nullptr, &rpReadTableWebService},
    {u"WORKCOLUMN", W::WorkColumn, false, nullptr, nullptr, &rpReadTableColumn},
};

constexpr std::size_t kRowCount = std::size(kRows);

// The keyword table of the rows; each code is the row's place in kRows.
consteval std::array<RPKeywordEntry, kRowCount> Keywords() {
  RPKeywordEntry entries[kRowCount];
  for (std::size_t i = 0; i < kRowCount; ++i) {
    entries[i] = {kRows[i].keyword, static_cast<std::int16_t>(i)};
  }
  return rpKeywordTable(entries);
}
constexpr auto kKeywords = Keywords();

}  // namespace

std::span<const RPTableProperty> rpTableProperties() {
  return kRows;
}

const RPTableProperty* rpFindTableProperty(std::u16string_view keyword) {
  const std::int16_t code = rpKeywordLookup(keyword, kKeywords);
  return code >= 0 ? &kRows[static_cast<std::size_t>(code)] : nullptr;
}

std::span<const RPKeywordEntry> rpTablePropertyKeywords() {
  return kKeywords;
}

const RPTableProperty& rpTablePropertyOf(TableWord word) {
  for (const RPTableProperty& row : kRows) {
    if (row.word == word) {
      return row;
    }
  }
  // Asked only by the rules of the word's own rows.
  return kRows[0];
}

}  // namespace rp
