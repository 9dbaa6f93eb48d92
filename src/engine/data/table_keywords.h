#pragma once
// The words of the "table(" clause, shared by its reader, its writer and the table's describe and modify.

#include "engine/core/keyword_table.h"

namespace rp {

enum class TableWord : std::int16_t {
  Arguments = 0,
  Column = 1,
  Columns = 2,
  CrosstabData = 3,
  Data = 4,
  DataStorage = 5,
  Filter = 6,
  Procedure = 7,
  DeleteMethod = 8,
  DeleteArguments = 9,
  DeleteMethodType = 10,
  DeleteWebService = 11,
  GridColumns = 12,
  InsertMethod = 13,
  InsertArguments = 14,
  InsertMethodType = 15,
  InsertWebService = 16,
  UpdateMethod = 17,
  UpdateArguments = 18,
  UpdateMethodType = 19,
  UpdateWebService = 20,
  Retrieve = 21,
  Language = 22,
  Unbound = 23,
  RetrieveAsNeeded = 24,
  Select = 25,
  SelectAttribute = 26,
  Sort = 27,
  SortSequence = 28,
  SqlSelect = 29,
  UpdateTable = 30,
  UpdateWhere = 31,
  UpdateKeyInPlace = 32,
  WebService = 33,
  WorkColumn = 34,
};

constexpr std::int16_t T(TableWord word) {
  return static_cast<std::int16_t>(word);
}

inline constexpr auto kTableKeywords = rpKeywordTable({
    {u"ARGUMENTS", T(TableWord::Arguments)},
    {u"COLUMN", T(TableWord::Column)},
    {u"COLUMNS", T(TableWord::Columns)},
    {u"CROSSTABDATA", T(TableWord::CrosstabData)},
    {u"DATA", T(TableWord::Data)},
    {u"DATA.STORAGE", T(TableWord::DataStorage)},
    {u"DELETE.ARGUMENTS", T(TableWord::DeleteArguments)},
    {u"DELETE.METHOD.ARGUMENTS", T(TableWord::DeleteArguments)},
    {u"DELETE.METHOD", T(TableWord::DeleteMethod)},
    {u"DELETE.METHOD.TYPE", T(TableWord::DeleteMethodType)},
    {u"DELETE.TYPE", T(TableWord::DeleteMethodType)},
    {u"DELETE.WEBSERVICE", T(TableWord::DeleteWebService)},
    {u"FILTER", T(TableWord::Filter)},
    {u"GRIDCOLUMNS", T(TableWord::GridColumns)},
    {u"INSERT.ARGUMENTS", T(TableWord::InsertArguments)},
    {u"INSERT.METHOD.ARGUMENTS", T(TableWord::InsertArguments)},
    {u"INSERT.METHOD", T(TableWord::InsertMethod)},
    {u"INSERT.METHOD.TYPE", T(TableWord::InsertMethodType)},
    {u"INSERT.TYPE", T(TableWord::InsertMethodType)},
    {u"INSERT.WEBSERVICE", T(TableWord::InsertWebService)},
    {u"LANGUAGE", T(TableWord::Language)},
    {u"PROCEDURE", T(TableWord::Procedure)},
    {u"RETRIEVE", T(TableWord::Retrieve)},
    {u"RETRIEVE.ASNEEDED", T(TableWord::RetrieveAsNeeded)},
    {u"SELECT", T(TableWord::Select)},
    {u"SELECT.ATTRIBUTE", T(TableWord::SelectAttribute)},
    {u"SORT", T(TableWord::Sort)},
    {u"SORT.SEQUENCE", T(TableWord::SortSequence)},
    {u"SQLSELECT", T(TableWord::SqlSelect)},
    {u"UNBOUND", T(TableWord::Unbound)},
    {u"UPDATE", T(TableWord::UpdateTable)},
    {u"UPDATETABLE", T(TableWord::UpdateTable)},
    {u"UPDATE.ARGUMENTS", T(TableWord::UpdateArguments)},
    {u"UPDATE.METHOD.ARGUMENTS", T(TableWord::UpdateArguments)},
    {u"UPDATE.METHOD", T(TableWord::UpdateMethod)},
    {u"UPDATE.METHOD.TYPE", T(TableWord::UpdateMethodType)},
    {u"UPDATE.TYPE", T(TableWord::UpdateMethodType)},
    {u"UPDATE.WEBSERVICE", T(TableWord::UpdateWebService)},
    {u"UPDATEKEYINPLACE", T(TableWord::UpdateKeyInPlace)},
    {u"UPDATEWHERE", T(TableWord::UpdateWhere)},
    {u"WEBSERVICE", T(TableWord::WebService)},
    {u"WORKCOLUMN", T(TableWord::WorkColumn)},
});

enum class ColumnWord : std::int16_t {
  BinaryHex = 0,
  Compute = 1,
  DbAlias = 2,
  DbName = 3,
  Id = 4,
  Identity = 5,
  Initial = 6,
  Key = 7,
  Name = 8,
  CriteriaDialog = 9,
  Type = 10,
  Update = 11,
  UpdateWhereClause = 12,
  Validation = 13,
  ValidationMessage = 14,
  Values = 15,
};

inline constexpr auto kColumnKeywords = rpKeywordTable({
    {u"BINARYHEX", 0},
    {u"COMPUTE", 1},
    {u"CRITERIA.DIALOG", 9},
    {u"DBALIAS", 2},
    {u"DBNAME", 3},
    {u"ID", 4},
    {u"IDENTITY", 5},
    {u"INITIAL", 6},
    {u"KEY", 7},
    {u"NAME", 8},
    {u"TYPE", 10},
    {u"UPDATE", 11},
    {u"UPDATEWHERECLAUSE", 12},
    {u"VALIDATION", 13},
    {u"VALIDATIONMSG", 14},
    {u"VALUES", 15},
});

inline constexpr auto kColumnTypeWords = rpKeywordTable({
    {u"BLOB", 7},
    {u"CHAR", 1},
    {u"DATE", 4},
    {u"DATETIME", 3},
    {u"DECIMAL", 10},
    {u"LONG", 12},
    {u"NUMBER", 2},
    {u"REAL", 11},
    {u"TIME", 5},
    {u"TIMESTAMP", 6},
    {u"ULONG", 13},
    {u"UNSIGNEDLONG", 13},
});

// Retrieval argument types; the list forms add 100.
inline constexpr auto kArgumentTypeWords = rpKeywordTable({
    {u"DATE", 4},
    {u"DATETIME", 3},
    {u"NUMBER", 2},
    {u"DECIMAL", 10},
    {u"STRING", 1},
    {u"TIME", 5},
    {u"DATELIST", 104},
    {u"DATETIMELIST", 103},
    {u"NUMBERLIST", 102},
    {u"DECIMALLIST", 110},
    {u"STRINGLIST", 101},
    {u"TIMELIST", 105},
});

enum class WebServiceWord : std::int16_t {
  Assembly,
  ClassName,
  InputParms,
  Method,
  MethodDefinition,
  NameSpace,
  StructureName,
  Wsdl,
  ResultSetParm,
};

inline constexpr auto kWebServiceKeywords = rpKeywordTable({
    {u"ASSEMBLY", 0},
    {u"CLASSNAME", 1},
    {u"INPUTPARMS", 2},
    {u"METHOD", 3},
    {u"METHODDEFINITION", 4},
    {u"NAMESPACE", 5},
    {u"STRUCTURENAME", 6},
    {u"WSDL", 7},
    {u"RESULTSETPARM", 8},
});

}  // namespace rp
