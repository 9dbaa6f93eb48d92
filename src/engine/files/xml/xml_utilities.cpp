/*
 * Answers the lookups that XML reading and writing need, keeping no state between calls. The
 * current template is found in steps: the export list is taken from the instance or its crosstab
 * source, the template's name is read or evaluated, and the list is searched for it. The retrieve
 * statement is rebuilt, given default arguments and described by the database, without fetching
 * rows. The resulting column list is then searched by column number or by name; both searches
 * return pointers into the caller's vector, which must outlive them unchanged.
 */
#include "engine/files/xml/xml_utilities.h"

#include <memory>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/template_lists.h"
#include "engine/data/default_arguments.h"
#include "engine/data/host_database.h"
#include "engine/data/retrieve_dbi_sql.h"
#include "engine/data/table_record.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/table_blob_gob.h"
#include "runtime/db/db_transaction.h"
#include "runtime/files/text_encoding.h"
#include "runtime/text/case_mapping.h"
#include "runtime/xml/xml_document.h"

namespace rp {
namespace {

// Returns a view into the caller's text, so that text must outlive it. Tabs and line breaks stay;
// a text of blanks alone becomes empty.
std::u16string_view TrimBlanks(std::u16string_view text) {
  while (!text.empty() && text.front() == u' ') {
    text.remove_prefix(1);
  }
  while (!text.empty() && text.back() == u' ') {
    text.remove_suffix(1);
  }
  return text;
}

// The database-interface type code of a described column: the layer's type codes are those codes.
std::int32_t InterfaceType(runtime::DbType type) {
  return static_cast<std::int32_t>(type);
}

// The argument type codes of the default-argument rules: 1, 2 numbers; 3, 4 strings; 5, 6 date-times; 7, 8
// dates; 9, 10 times; 11, 12 decimals (list forms even).
int DefaultArgumentType(const RPRetrieveArg& argument) {
  // A type not listed in the switch is treated as a string.
  int base = 3;
  switch (argument.type) {
    case ArgumentType::Number:
      base = 1;
      break;
    case ArgumentType::String:
      base = 3;
      break;
    case ArgumentType::DateTime:
      base = 5;
      break;
    case ArgumentType::Date:
      base = 7;
      break;
    case ArgumentType::Time:
      base = 9;
      break;
    case ArgumentType::Decimal:
      base = 11;
      break;
  }
  // A date list gives 7 + 1 = 8, a single decimal 11.
  return base + (argument.isList ? 1 : 0);
}

}  // namespace

std::u16string rpXMLGetDefaultEncoding() {
  return u"UTF-16LE";
}

bool rpHasNonAnsiChars(const std::optional<std::u16string>& text) {
  if (!text) {
    return false;
  }
  // Tested one UTF-16 unit at a time, so a character stored as a surrogate pair counts as
  // non-ANSI. The euro sign is in code page 1252 and passes; a Greek omega makes the result true.
  for (const char16_t c : *text) {
    if (!runtime::UnicodeToCp1252(c)) {
      return true;
    }
  }
  return false;
}

int rpCharsetToCodePage(int charset) {
  struct Entry {
    int charset;
    int codePage;
  };
  // Character set 204 gives 1251; 1 is not in the table and gives 0, so callers must be ready for
  // 0.
  static constexpr Entry kCodePages[] = {{0, 1252},   {2, 42},     {128, 932},  {129, 949},  {130, 1361}, {134, 936},
                                         {136, 950},  {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256},
                                         {186, 1257}, {204, 1251}, {222, 874},  {238, 1250}, {255, 437}};
  for (const Entry& entry : kCodePages) {
    if (entry.charset == charset) {
      return entry.codePage;
    }
  }
  return 0;
}

bool rpIsDoubleByteCodePage() {
  return false;
}

RPXMLExportList* rpXmlExportSettings(RPInstance& instance) {
  // A crosstab with a source instance keeps its export settings there, with the rest of its definition.
  RPInstance& holder = instance.presentationStyle == PresentationStyle::Crosstab && instance.crosstabSource != nullptr
                           ? *instance.crosstabSource
                           : instance;
  if (holder.templates == nullptr || holder.templates->exportChain == nullptr) {
    return nullptr;
  }
  return holder.templates->exportChain->FindAs<RPXMLExportList>(TemplateListKind::XMLExport);
}

const RPXMLExportTemplate* rpXmlCurrentTemplate(RPInstance& instance) {
  RPXMLExportList* list = rpXmlExportSettings(instance);
  if (list == nullptr) {
    return nullptr;
  }
  // The name is evaluated against `instance` even when the list came from its crosstab source, so
  // an expression sees the crosstab itself.
  const std::u16string name = rpCurrentTemplateName(instance, *list);
  return name.empty() ? nullptr : list->FindByName(name);
}

std::u16string rpCurrentTemplateName(RPInstance& instance, const RPDataTemplateList& list) {
  if (list.useTemplate.value == nullptr) return {};
  if (list.useTemplate.expression) {
    // Copied into a string because the evaluated value is a temporary and its view would end with
    // it.
    return std::u16string(rpEvalStrAttr(instance, list.useTemplate.value.get()).View());
  }
  return list.useTemplate.name.value_or(std::u16string());
}

std::u16string rpXmlSchemaFileName(std::u16string_view name, int kind) {
  const std::size_t slash = name.rfind(u'/');
  const std::size_t componentStart = slash == std::u16string_view::npos ? 0 : slash + 1;
  const std::size_t dot = name.rfind(u'.');
  // A dot counts only inside the last component. With kind 1, "out/data.xml" has its dot at 8 and
  // its component at 4, giving "out/data.xsd"; in "out.d/data" the dot at 3 lies before the
  // component at 6, so the whole name stays and becomes "out.d/data.xsd".
  std::u16string stem(dot != std::u16string_view::npos && dot >= componentStart ? name.substr(0, dot) : name);
  if (kind == 1) {
    stem += u".xsd";
  } else if (kind == 2) {
    stem += u".dtd";
  }
  return stem;
}

bool rpXmlIsValidName(std::u16string_view name) {
  return runtime::XmlDocument::IsValidName(name);
}

RPObjectRecord* rpFindObjectByXmlNodeName(RPInstance* instance, std::u16string_view name) {
  if (instance == nullptr || instance->presentation == nullptr) {
    return nullptr;
  }
  std::u16string lower(TrimBlanks(name));
  // Lower-cased before the lookup, so the case of the XML name makes no difference.
  for (char16_t& c : lower) {
    c = runtime::shLowerChar(c);
  }
  return instance->presentation->LookupRecord(lower);
}

std::optional<std::vector<RPXmlSourceColumn>> rpXmlRetrieveSource(RPInstance* instance) {
  RPTableRecord* table = instance != nullptr ? instance->table.get() : nullptr;
  if (table == nullptr || table->hostTransaction == nullptr || table->hostTransaction->db == nullptr ||
      table->retrieveStatement.empty()) {
    return std::nullopt;
  }
  runtime::DbTransaction& db = *table->hostTransaction->db;
  // The statement with its placeholders written out again, then each given a harmless value of its type.
  std::u16string statement;
  std::size_t placeholder = 0;
  for (const char16_t c : table->retrieveStatement) {
    // Each U+0001 in the stored statement stands for the next placeholder in order: "a = " and the
    // marker, with a first placeholder named ":dept", becomes "a = :dept". Markers beyond the list
    // are copied as they are.
    if (c == u'\u0001' && placeholder < table->placeholders.size()) {
      statement += table->placeholders[placeholder++].name;
    } else {
      statement += c;
    }
  }
  std::vector<RPDefaultArgument> arguments;
  for (const RPRetrieveArg& argument : table->retrieveArgs) {
    arguments.push_back({argument.name, DefaultArgumentType(argument)});
  }
  // Translated while the argument names are still in the text, so the default values go into the
  // final SQL.
  if (runtime::shStartsWithNoCase(statement, u"kfselect")) {
    std::optional<std::u16string> sql = db.KfSelectToSql(statement);
    if (!sql) {
      return std::nullopt;
    }
    statement = std::move(*sql);
  }
  const RPDefaultedStatement defaulted =
      rpDefaultArgs(statement, db.Dialect(), arguments.empty() ? nullptr : &arguments);
  if (!defaulted.text) {
    return std::nullopt;
  }
  std::unique_ptr<runtime::DbWork> cursor = db.OpenCursor();
  const std::u16string_view text = *defaulted.text;
  // "exec " includes its blank so that a longer word beginning with those letters is not taken for
  // a call. A text that begins with a digit also goes the procedure way.
  const bool procedure = runtime::shStartsWithNoCase(text, u"execute") || runtime::shStartsWithNoCase(text, u"exec ") ||
                         (!text.empty() && text.front() >= u'0' && text.front() <= u'9');
  bool prepared = false;
  if (procedure) {
    const std::optional<RPProcedureCall> call = rpProcedureCall(text);
    // A text that cannot be split into a call leaves `prepared` false, which ends in no
    // description.
    prepared = call && cursor->PrepareProcedure(call->call, call->resultSet);
  } else {
    prepared = cursor->Prepare(text);
  }
  if (!prepared || !cursor->Describe()) {
    return std::nullopt;
  }
  std::vector<RPXmlSourceColumn> columns;
  // The order must be kept, since rpColumnListEntry finds entries by position.
  for (const runtime::ColumnDescription& column : cursor->Columns()) {
    columns.push_back({column.name, InterfaceType(column.type), column.nullable ? 20 : 0});
  }
  cursor->Close();
  return columns;
}

const RPXmlSourceColumn* rpColumnListEntry(const std::vector<RPXmlSourceColumn>* description,
                                           const RPObjectRecord* object) {
  if (description == nullptr || object == nullptr || object->part == nullptr) {
    return nullptr;
  }
  std::int32_t column = 0;
  if (object->kind == ObjectKind::Column) {
    // The object's kind tells which part type it holds, so the kind must be tested before the
    // cast.
    column = static_cast<const RPColumnPart&>(*object->part).column;
  } else if (object->kind == ObjectKind::TableBlob) {
    column = static_cast<const RPTableBlobPart&>(*object->part).column;
  } else {
    return nullptr;
  }
  // Column numbers start at 1: with 3 entries, column 3 gives index 2, while 0 and 4 give null.
  if (column < 1 || static_cast<std::size_t>(column) > description->size()) {
    return nullptr;
  }
  return &(*description)[static_cast<std::size_t>(column - 1)];
}

const RPXmlSourceColumn* rpXmlMatchTemplateName(const std::vector<RPXmlSourceColumn>* description,
                                                std::u16string_view name) {
  if (description == nullptr) {
    return nullptr;
  }
  const std::u16string_view wanted = TrimBlanks(name);
  // Only the wanted name is trimmed, and case matters, unlike in rpFindObjectByXmlNodeName. Among
  // columns of the same name the first wins.
  for (const RPXmlSourceColumn& column : *description) {
    if (column.name == wanted) {
      return &column;
    }
  }
  return nullptr;
}

bool rpXmlLookupCachedNames(std::u16string_view name, std::u16string_view value) {
  return name == u"__kfband" && (value == u"group" || value == u"detail");
}

std::optional<std::u16string> rpXmlQualifiedName(const std::optional<std::u16string>& first,
                                                 const std::optional<std::u16string>& second) {
  // Being given is what counts, not being non-empty: an empty first part with "a" gives ":a". With
  // neither given the result is empty.
  if (first && second) {
    return *first + u":" + *second;
  }
  return first ? first : second;
}

}  // namespace rp
