/*
 * Turns the in-memory record of a table into the text of a "table(...)" clause.
 * RPTable::WriteSyntax drives the work and appends the columns first, then the crosstab texts, the
 * data source, the update methods and settings, the arguments, the sort and the filter. The
 * helpers append to the one output they are handed, so the order of the calls is the order of the
 * text. Writing also changes the record: columns are renumbered as they are written, and dropped
 * ones get the number 0.
 */
#include <fmt/format.h>

#include <string>

#include "engine/core/instance.h"
#include "engine/core/syntax_output.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/table.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/crosstab_gob.h"
#include "engine/gobs/edit_style_options.h"
#include "engine/gobs/object_record.h"

namespace rp {

namespace {

constexpr std::u16string_view kCrLf = u"\r\n";

// A name that reads back as the same word is written bare; any other is quoted.
bool IsPlainWord(std::u16string_view name) {
  // An empty name counts as not plain, so WriteName still puts a quoted, empty word behind the
  // keyword.
  if (name.empty()) {
    return false;
  }
  // Capitals are not plain: "emp_2$" is written bare, while "Emp" and "2emp" are quoted. Digits
  // and "$" are accepted only behind the first character.
  auto lowerLetter = [](char16_t c) { return (c >= u'a' && c <= u'z') || c == u'_'; };
  if (!lowerLetter(name.front())) {
    return false;
  }
  for (char16_t c : name) {
    if (!lowerLetter(c) && !(c >= u'0' && c <= u'9') && c != u'$') {
      return false;
    }
  }
  return true;
}

void WriteName(RPSyntaxOutput& output, std::u16string_view name) {
  if (IsPlainWord(name)) {
    output.Append(name);
  } else {
    output.AppendQuoted(name);
  }
}

// Covers the types whose word needs no number; WriteColumn handles char and decimal itself. Each
// text ends in the blank that separates it from the next setting, and an empty result tells the
// caller that there is no word for the type.
std::string_view TypeText(const RPColumnDef& column) {
  switch (column.type) {
    case ColumnType::Number:
      return "type=number ";
    case ColumnType::DateTime:
      return "type=datetime ";
    case ColumnType::Date:
      return "type=date ";
    case ColumnType::Time:
      return "type=time ";
    case ColumnType::Timestamp:
      return "type=timestamp ";
    // Both blob types share one word, so the text does not tell them apart.
    case ColumnType::Blob:
    case ColumnType::Blob2:
      return "type=blob ";
    case ColumnType::Real:
      return "type=real ";
    case ColumnType::Long:
      return "type=long ";
    case ColumnType::ULong:
      return "type=ulong ";
    default:
      return {};
  }
}

// `number` is the position of the column among the columns that are written, not its index in the
// table. The column is taken by non-const reference because that number is stored in it.
void WriteColumn(RPSyntaxOutput& output, int number, RPColumnDef& column) {
  output.AppendAscii("column=(");
  // The expression takes the place of the type: a computed column gets no "type=" setting,
  // whatever its type is.
  if (column.compute) {
    output.AppendAscii("compute=");
    output.AppendQuoted(column.compute->source);
    output.Append(u' ');
  } else if (column.type == ColumnType::Char) {
    // The held size is one more than the length in the text: a size of 11 is written as char(10).
    output.Format("type=char({}) ", column.size - 1);
  } else if (column.type == ColumnType::Decimal) {
    output.Format("type=decimal({}) ", column.decimals);
  } else {
    // A type without a word (none of the clause's) is written as the text type it is held as.
    const std::string_view text = TypeText(column);
    output.AppendAscii(text.empty() ? std::string_view("type=char(0) ") : text);
  }
  column.number = number;
  if (column.flagsB.Has(ColumnFlagB::Key)) {
    output.AppendAscii("key=yes ");
  }
  if (column.flagsB.Has(ColumnFlagB::Identity)) {
    output.AppendAscii("identity=yes ");
  }
  if (column.flagsB.Has(ColumnFlagB::Updatable)) {
    output.AppendAscii("update=yes ");
  }
  if (column.flagsA.Has(ColumnFlagA::BinaryHex)) {
    output.AppendAscii("binaryhex=yes ");
  }
  // Written in both states, unlike the yes-only flags around it, which are left out when they are
  // not set.
  output.AppendAscii(column.flagsB.Has(ColumnFlagB::NotInWhere) ? "updatewhereclause=no " : "updatewhereclause=yes ");
  if (column.flagsB.Has(ColumnFlagB::CriteriaDialog)) {
    output.AppendAscii("criteria.dialog=yes ");
  }
  rpSyntaxWriteQuoted(output, column.validation, u"validation");
  rpSyntaxWriteQuoted(output, column.validationMessage, u"validationmsg");
  // The flag decides, not the text: an initial value that is set but empty is still written.
  if (column.hasInitial) {
    output.AppendAscii("initial=");
    output.AppendQuoted(column.initial);
    output.Append(u' ');
  }
  if (!column.name.empty()) {
    output.AppendAscii("name=");
    WriteName(output, column.name);
    output.Append(u' ');
  }
  // A column that is not computed needs its database name, an empty one too.
  if (!column.dbName.empty() || !column.compute) {
    output.AppendAscii("dbname=");
    output.AppendQuoted(column.dbName);
    output.Append(u' ');
  }
  // A check-box column keeps its values text as written: its code table holds only the checked and unchecked
  // values.
  RPObjectRecord* object = column.columnObject;
  // The kind and the part are tested before KindPart is used, since a column may have no object
  // and an object may have no part.
  const bool keepsValuesText = object != nullptr && object->kind == ObjectKind::Column && object->part != nullptr &&
                               (object->KindPart<RPColumnPart>().editStyle & edit_options::kCheckBox) != 0;
  // A code table wins over the column's own values text, even when the text made from it is empty.
  // Only without one, or for a check box, does the stored text get its turn, and that is left out
  // when empty.
  if (auto codes = keepsValuesText ? std::nullopt : rpSyntaxWriteCodeTable(output, number)) {
    output.Append(kCrLf);
    output.AppendAscii(" values=");
    output.AppendQuoted(*codes);
    output.Append(u' ');
  } else if (!column.values.empty()) {
    output.Append(kCrLf);
    output.AppendAscii(" values=");
    output.AppendQuoted(column.values);
    output.Append(u' ');
  }
  output.AppendAscii(" )");
  output.Append(kCrLf);
}

// "(" the settings that are set ")" CR LF. The source writes it behind " webservice=", an update method behind
// its " insert.webservice = " (and the delete and update twins), so that both read back as settings.
void WriteWebServiceSettings(RPSyntaxOutput& output, const RPWebServiceSettings& settings) {
  // Each setting brings its own leading blank, so those that are left out leave no gap. With
  // nothing set the result is "()" and the line end.
  output.Append(u'(');
  const std::pair<std::string_view, const std::u16string*> texts[] = {
      {" WSDL=", &settings.wsdl},
      {" assembly=", &settings.assembly},
      {" namespace=", &settings.nameSpace},
      {" classname=", &settings.className},
      {" method=", &settings.method},
      {" methoddefinition=", &settings.methodDefinition},
      {" structurename=", &settings.structureName},
      {" inputparms=", &settings.inputParameters},
  };
  for (const auto& [name, text] : texts) {
    if (!text->empty()) {
      output.AppendAscii(name);
      output.AppendQuoted(*text);
    }
  }
  // Zero counts as not set and is left out.
  if (settings.resultSetParameter != 0) {
    output.Format(" resultsetparm={}", settings.resultSetParameter);
  }
  output.AppendAscii(")");
  output.Append(kCrLf);
}

// The verb prefixes each keyword, so one routine serves all three methods. For "insert" and a
// procedure the text begins: insert.method.type = SP insert.method = and then the quoted
// procedure.
void WriteMethod(RPSyntaxOutput& output, std::string_view verb, const RPUpdateMethod& method) {
  output.Format(" {}.method.type = ", verb);
  switch (method.type) {
    case UpdateMethodType::Sql:
      output.AppendAscii("SQL");
      break;
    case UpdateMethodType::Procedure:
      output.AppendAscii("SP");
      output.Format(" {}.method = ", verb);
      output.AppendQuoted(method.procedure);
      break;
    case UpdateMethodType::WebService:
      output.AppendAscii("WS");
      output.Format(" {}.webservice = ", verb);
      // The keyword is already written at this point, so a method without settings gets an empty
      // pair of parentheses as its value.
      if (method.service) {
        WriteWebServiceSettings(output, *method.service);
      } else {
        WriteWebServiceSettings(output, RPWebServiceSettings{});
      }
      break;
  }
  // An argument list that is present but empty is still written, as a pair of parentheses with two
  // blanks between them.
  if (method.hasArguments) {
    output.Format(" {}.method.arguments = ", verb);
    output.Append(rpDescribeUpdateArgs(method.arguments));
  }
  output.Append(kCrLf);
}

std::string_view ArgumentTypeWord(const RPRetrieveArg& argument) {
  switch (argument.type) {
    case ArgumentType::Number:
      return argument.isList ? "numberlist" : "number";
    case ArgumentType::DateTime:
      return argument.isList ? "datetimelist" : "datetime";
    case ArgumentType::Date:
      return argument.isList ? "datelist" : "date";
    case ArgumentType::Time:
      return argument.isList ? "timelist" : "time";
    case ArgumentType::Decimal:
      return argument.isList ? "decimallist" : "decimal";
    // Any type not named above is written as a string, or as a stringlist for a list.
    default:
      return argument.isList ? "stringlist" : "string";
  }
}

// Two arguments give, for example: arguments=(("id", number), ("days", datelist)). The separator
// goes before each entry but the first.
void WriteRetrieveArgs(RPSyntaxOutput& output, const std::vector<RPRetrieveArg>& arguments) {
  output.AppendAscii(" arguments=(");
  bool first = true;
  for (const RPRetrieveArg& argument : arguments) {
    if (!first) {
      output.AppendAscii(", ");
    }
    first = false;
    output.Append(u'(');
    output.AppendQuoted(argument.name);
    output.AppendAscii(", ");
    output.AppendAscii(ArgumentTypeWord(argument));
    // The optional third item follows its comma without a blank.
    if (argument.hasExtra) {
      output.Append(u',');
      output.AppendQuoted(argument.extra);
    }
    output.Append(u')');
  }
  output.Append(u')');
  output.Append(kCrLf);
}

}  // namespace

// Writes a sort list's keys: each key's source, a blank and "A" or "D", separated by ", ". A key that still holds
// the whole unparsed sort text is written as that text.
void rpWriteSortKeys(RPSyntaxOutput& output, const RPSortList& keys) {
  bool first = true;
  for (const RPSortKey& key : keys) {
    if (!first) {
      output.AppendAscii(", ");
    }
    first = false;
    // A key without an expression has an empty source but still gets its direction letter.
    const std::u16string_view source = key.key ? std::u16string_view(key.key->source) : std::u16string_view();
    // Only escaped, not quoted: WriteSyntax puts one pair of quotes around the whole list, so a
    // quote inside a key must not end it.
    output.Append(rpSyntaxEscape(source));
    if (key.key && key.key->flags.Has(ExprNodeFlag::LiteralPlaceholder)) {
      continue;
    }
    // The binary form of descending is written as "D" too; any other direction becomes "A".
    const bool descending =
        key.direction == SortDirection::Descending || key.direction == SortDirection::DescendingBinary;
    output.AppendAscii(descending ? " D" : " A");
  }
}

// One column argument gives, for example: ( ( "id", COLUMN=("emp_id", ORIG, IN)) ). Each kind
// closes its own entry and ends it with ", ", which the code behind the loop relies on.
std::u16string rpDescribeUpdateArgs(const std::vector<RPUpdateArg>& arguments) {
  RPSyntaxOutput out;
  out.AppendAscii("( ");
  for (const RPUpdateArg& arg : arguments) {
    out.AppendAscii("( ");
    out.AppendQuoted(arg.parameter);
    out.AppendAscii(", ");
    switch (arg.kind) {
      case UpdateArgKind::Column:
        out.AppendAscii("COLUMN=(");
        out.AppendQuoted(arg.name);
        out.AppendAscii(", ");
        out.AppendAscii(arg.version == UpdateArgVersion::Original ? "ORIG" : "NEW");
        out.AppendAscii(", ");
        out.AppendAscii(arg.direction == UpdateArgDirection::Out     ? "OUT"
                        : arg.direction == UpdateArgDirection::InOut ? "INOUT"
                                                                     : "IN");
        out.AppendAscii(")), ");
        break;
      case UpdateArgKind::Compute:
        out.AppendAscii("COMPUTE=(");
        out.AppendQuoted(arg.name);
        out.AppendAscii(")), ");
        break;
      case UpdateArgKind::Expression:
        out.AppendAscii("EXPRESSION=(");
        out.AppendQuoted(arg.expression ? std::u16string_view(arg.expression->source) : std::u16string_view());
        out.AppendAscii(")), ");
        break;
      case UpdateArgKind::Unused:
        // One parenthesis is enough here: this kind opens none of its own, while the others close
        // both theirs and the entry's.
        out.AppendAscii("UNUSED), ");
        break;
    }
  }
  // Without entries the text is just "( ", and cutting two characters would remove the opening
  // parenthesis. A new argument kind must also end in ", ", or the cut takes part of its text.
  if (!arguments.empty()) {
    out.text.resize(out.text.size() - 2);  // the ", " behind the last entry
  }
  out.AppendAscii(" )");
  return std::move(out.text);
}

void RPTable::WriteSyntax(RPSyntaxOutput& output) {
  if (record_ == nullptr) {
    return;
  }
  RPTableRecord& table = *record_;
  output.AppendAscii("table(");
  int skipped = 0;
  // The loop starts at 1, so the column in slot 0 is neither written nor renumbered.
  for (int i = 1; i < table.ColumnCount(); ++i) {
    RPColumnDef& column = table.columns[static_cast<std::size_t>(i)];
    if (column.IsDropped()) {
      // Dropped columns leave no gap in the numbering: with the second of four dropped, the
      // numbers become 1, 0, 2 and 3.
      column.number = 0;
      ++skipped;
      continue;
    }
    WriteColumn(output, i - skipped, column);
  }
  // A crosstab keeps the header texts of its result columns with its table.
  if (instance_.presentationStyle == PresentationStyle::Crosstab && rpFindCrosstabRecord(instance_) != nullptr) {
    for (std::size_t k = 0; k < table.crosstabData.size(); ++k) {
      // The first text has no index and the second has index 1: crosstabdata=, crosstabdata(1)=,
      // crosstabdata(2)=.
      output.AppendAscii(k == 0 ? std::string(" crosstabdata=") : fmt::format(" crosstabdata({})=", k));
      output.AppendQuoted(table.crosstabData[k]);
      output.Append(u' ');
    }
  }
  // The statement is expanded for every source kind, but used only for SQL and procedures. If
  // there is none for those two, no source setting is written at all.
  if (auto statement = ExpandRetrieveText();
      statement && (table.sourceKind == SourceKind::Sql || table.sourceKind == SourceKind::Procedure)) {
    output.AppendAscii(table.sourceKind == SourceKind::Sql ? " retrieve=" : " procedure=");
    output.AppendQuoted(*statement);
    output.Append(kCrLf);
    output.Append(u' ');
  } else if (table.sourceKind == SourceKind::Unbound) {
    output.AppendAscii(" unbound = \"yes\"");
    output.Append(kCrLf);
    output.Append(u' ');
  } else if (table.sourceKind == SourceKind::WebService && table.webService) {
    output.AppendAscii(" webservice=");
    WriteWebServiceSettings(output, *table.webService);
  }
  if (!table.language.empty()) {
    output.AppendAscii(" language=");
    output.AppendQuoted(table.language);
    output.Append(kCrLf);
    output.Append(u' ');
  }
  if (table.insertMethod) {
    WriteMethod(output, "insert", *table.insertMethod);
  }
  if (table.deleteMethod) {
    WriteMethod(output, "delete", *table.deleteMethod);
  }
  if (table.updateMethod) {
    WriteMethod(output, "update", *table.updateMethod);
  }
  // The where mode and the key setting depend on the update table: without its name neither is
  // written. The mode is written as the number of its enum value, so renumbering that enum changes
  // the text.
  if (!table.updateTable.empty()) {
    output.AppendAscii(" update=");
    output.AppendQuoted(table.updateTable);
    output.Format(" updatewhere={} updatekeyinplace={}", static_cast<int>(table.updateWhere),
                  table.flags.Has(TableFlag::UpdateKeyInPlace) ? "yes" : "no");
    output.Append(kCrLf);
    output.Append(u' ');
  }
  if (table.flags.Has(TableFlag::RetrieveAsNeeded)) {
    output.AppendAscii(" retrieve.asneeded=yes");
    output.Append(kCrLf);
    output.Append(u' ');
  }
  // Only disk storage is written; any other mode leaves the setting out.
  if (table.storageMode == StorageMode::Disk) {
    output.AppendAscii(" data.storage=disk");
    output.Append(kCrLf);
    output.Append(u' ');
  }
  if (!table.retrieveArgs.empty()) {
    WriteRetrieveArgs(output, table.retrieveArgs);
  }
  // The keys are written only when the flag is set and the list has entries, so the quotes written
  // by hand here never enclose an empty list.
  if (table.hasSortKeys && !table.sortKeys.empty()) {
    output.AppendAscii(" sort=\"");
    rpWriteSortKeys(output, table.sortKeys);
    output.Append(u'"');
    output.Append(kCrLf);
  }
  // The filter buffer can exist without a filter expression, so both are tested before the source
  // text is read.
  if (table.filter && table.filter->filter) {
    output.AppendAscii(" filter=");
    output.AppendQuoted(table.filter->filter->source);
    output.Append(kCrLf);
    output.Append(u' ');
  }
  output.Append(u')');
  output.Append(kCrLf);
}

}  // namespace rp
