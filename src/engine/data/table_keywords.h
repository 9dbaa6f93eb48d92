/*
 * Numbers the words of the clause, of a column definition and of the web-service settings, and
 * holds the spelling tables for the last two. An enum and its table are tied only by equal
 * numbers: the tables hold bare integers, so the compiler does not notice when the two drift
 * apart.
 */
#pragma once
// The words of the "table(" clause and of its parts. The clause's own keywords are the rows of
// table_property_table.h.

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
  // MethodSlot picks the method record from the word's property row, and a row that names neither
  // delete nor insert lands on the update method.
  UpdateMethod = 17,
  UpdateArguments = 18,
  UpdateMethodType = 19,
  UpdateWebService = 20,
  Retrieve = 21,
  Language = 22,
  Unbound = 23,
  // rpModifyTableSource makes the source SQL for this word and a procedure for any other.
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

// Rows follow the spelling, not the number, so CRITERIA.DIALOG (9) stands before DBALIAS (2); its
// dot is part of the keyword.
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

// ULONG and UNSIGNEDLONG are synonyms, both 13.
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

// Values are implicit, so the order matters: a word put before Wsdl would move it from 7 to 8,
// which the table below gives to RESULTSETPARM.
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
