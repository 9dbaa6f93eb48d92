// The table clause of generated syntax, from a described statement or from a description, and its pieces:
// escaping, retrieval arguments, validation rules, code tables and unique object names.

#include <algorithm>
#include <memory>

#include "engine/core/name_generation.h"
#include "engine/data/retrieve_dbi_sql.h"
#include "engine/generate/generation_writers.h"
#include "runtime/db/db_transaction.h"
#include "runtime/db/statement_tables.h"
#include "runtime/text/case_mapping.h"
#include "runtime/text/message_text.h"
#include "runtime/text/string_table.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

using runtime::DbType;

// Drops the owner and table qualifiers: "dbo.orders.id" gives "id", and a name without a period
// comes back whole. The result is a view into `name`, so it must not outlive that text.
std::u16string_view AfterLastPeriod(std::u16string_view name) {
  const std::size_t dot = name.rfind(u'.');
  return dot == std::u16string_view::npos ? name : name.substr(dot + 1);
}

// Sorts procedure calls from plain statements by how the text begins. A leading digit also counts
// as a call; rpProcedureCall then splits such a text into the call and the result set to read. The
// blank in "exec " keeps a word that merely begins with those letters from matching, and
// PrepareStatement has turned line breaks into blanks before it asks.
bool IsProcedureText(std::u16string_view text) {
  return runtime::shStartsWithNoCase(text, u"execute") || runtime::shStartsWithNoCase(text, u"exec ") ||
         (!text.empty() && text.front() >= u'0' && text.front() <= u'9');
}

// Sets only the message; the caller still has to return false itself. If the string table has no
// text for `id`, the error becomes empty rather than keeping an earlier one.
void Fail(RPSynGenContext& context, int id, std::initializer_list<runtime::MessageArgument> arguments) {
  context.SetError(runtime::MessageText(id, arguments).value_or(u""));
}

// The display format the database interface gives a decimal column of `places` places: its places always shown,
// thousands grouped ("#,##0.00" for two). A whole decimal (a 64-bit key among them) keeps the general format, so
// that its digits stand ungrouped.
std::u16string DecimalFormat(int places) {
  // An empty result means no format of its own, which also covers a negative scale. Three places
  // give "#,##0.000".
  if (places <= 0) return {};
  return u"#,##0." + std::u16string(static_cast<std::size_t>(places), u'0');
}

// The result columns as the database interface describes them, with their extended attributes.
std::vector<RPGenColumn> DescribedColumns(const RPSynGenContext& context,
                                          const std::vector<runtime::ColumnDescription>& described) {
  std::vector<RPGenColumn> columns;
  columns.reserve(described.size());
  for (const runtime::ColumnDescription& from : described) {
    RPGenColumn column;
    column.expression = from.expression;
    // A plain column takes the name it has in its table, so that the attribute and key lookups can
    // find it. An expression, or a column whose source is not known, falls back to the name in the
    // result.
    column.name = !from.expression && !from.column.empty() ? from.column : from.name;
    // An expression loses its table here. That leaves `hasTableRecord` false, which skips the
    // extended attributes below and later keeps a table prefix out of `dbname`.
    column.tableName = from.expression ? std::u16string() : from.table;
    column.hasTableRecord = !column.tableName.empty();
    column.identity = from.identity;
    column.nullCode = from.nullable ? 20 : 0;
    switch (from.type) {
      case DbType::Char:
        column.type = gen_type::kChar;
        // A text of no declared length holds up to 255 characters and is shown 20 characters wide.
        column.length = (from.length > 0 ? from.length : 255) + 1;
        if (from.length <= 0) {
          column.width = 20 * 32;
        }
        break;
      case DbType::Number:
        column.type = gen_type::kNumber;
        break;
      case DbType::Decimal:
        column.type = gen_type::kDecimal;
        column.decimals = from.scale;
        // This is a default that a format in the extended attributes replaces further down.
        column.format = DecimalFormat(from.scale);
        break;
      case DbType::Long:
        // A whole number of 64 bits does not fit a long: a whole decimal holds it.
        column.type = from.wide ? gen_type::kDecimal : gen_type::kLong;
        break;
      case DbType::Date:
        column.type = gen_type::kDate;
        break;
      case DbType::Time:
        column.type = gen_type::kTime;
        break;
      case DbType::DateTime:
        column.type = gen_type::kDateTime;
        break;
      case DbType::Binary:
        // Bytes travel as hexadecimal text, two characters per byte.
        column.type = gen_type::kBinaryOrChar;
        column.nativeType = -3;
        // The length holds one more than the characters, as for Char. Eight bytes become 16
        // hexadecimal characters and a length of 17, which TypeWord writes as char(16); without a
        // declared length, room is made for 255 bytes.
        column.length = (from.length > 0 ? 2 * from.length : 510) + 1;
        column.width = 20 * 32;
        break;
      case DbType::Timestamp:
        column.type = gen_type::kTimestamp;
        break;
      case DbType::ULong:
        column.type = gen_type::kULong;
        break;
      case DbType::Real:
        column.type = gen_type::kReal;
        break;
    }
    // Extended attributes are filed by table and column name, so a column without a table has
    // nothing to look up and keeps the values derived from its type.
    if (context.attributes != nullptr && column.hasTableRecord) {
      column.tableFonts = context.attributes->TableFonts(column.tableName);
      if (const runtime::ExtendedColumn* extended = context.attributes->Column(column.tableName, column.name)) {
        column.label = extended->label;
        column.labelPosition = extended->labelPosition;
        column.heading = extended->heading;
        column.headingAlignment = extended->headingAlignment;
        column.alignment = extended->alignment;
        // An empty stored format must not wipe out the decimal format set above.
        if (!extended->format.empty()) column.format = extended->format;
        column.textCase = extended->textCase;
        column.height = extended->height;
        // Zero means that no width was stored, so a width chosen above, such as 20 * 32 for a text
        // of undeclared length, stays.
        if (extended->width != 0) {
          column.width = extended->width;
        }
        column.validation = extended->validation;
        column.initial = extended->initial;
        column.editStyle = extended->editStyle;
        column.bitmap = extended->bitmap;
        column.tag = extended->tag;
      }
    }
    columns.push_back(std::move(column));
  }
  return columns;
}

// The type word of a described column; nothing for a type the table clause cannot write.
std::optional<std::u16string> TypeWord(const RPGenColumn& column) {
  // Several type codes share one word, so the word cannot be turned back into the code. Any code
  // not listed yields nothing, and rpSynGenTableFromSQL then fails with the column's name in the
  // message.
  switch (column.type) {
    case 1:
    case 2:
    case 14:
      // Takes off the extra character that DescribedColumns adds: an undeclared length is stored
      // as 256 and written as char(255).
      return u"char(" + runtime::shNumberText(column.length - 1) + u")";
    case 4:
    case 17:
    case 23:
    case 25:
      return u"decimal(" + runtime::shNumberText(static_cast<std::int16_t>(column.decimals)) + u")";
    case 21:
      return u"real";
    case 5:
    case 6:
    case 11:
    case 22:
      return u"long";
    case 19:
    case 20:
      return u"ulong";
    case 3:
    case 16:
      return u"number";
    case 7:
      return u"date";
    case 8:
      return u"time";
    case 9:
      return u"datetime";
    case 18:
      return u"timestamp";
    default:
      return std::nullopt;
  }
}

// Works on the word TypeWord made. The decimal word carries its places, as in "decimal(2)", so it
// is matched by its start and the others whole.
bool IsNumericWord(std::u16string_view word) {
  return word.starts_with(u"decimal") || word == u"real" || word == u"long" || word == u"ulong" || word == u"number";
}

// Prepares and describes the statement; false after a message.
bool PrepareStatement(RPSynGenContext& context) {
  // The caller must have checked that `context.sql` holds a value, because it is read here without
  // a test. On success the transaction holds the described statement, ready for its columns to be
  // read.
  runtime::DbTransaction* transaction = context.transaction;
  if (transaction == nullptr) {
    Fail(context, runtime::string_id::kMessageAndSqlText,
         {std::u16string_view(u"There is no database connection."), std::u16string_view(*context.sql)});
    return false;
  }
  std::u16string text = *context.sql;
  // The conversion works on a local copy. `context.sql` keeps the kfselect form, and that form is
  // what the table clause later stores.
  if (runtime::shStartsWithNoCase(text, u"kfselect")) {
    std::optional<std::u16string> converted = transaction->KfSelectToSql(text);
    if (!converted) {
      Fail(context, runtime::string_id::kMessageAndSqlText,
           {std::u16string_view(transaction->ErrorText()), std::u16string_view(*context.sql)});
      return false;
    }
    text = std::move(*converted);
  }
  // Each carriage return and line feed becomes one blank, in the local copy only, so the stored
  // retrieve text keeps its line breaks.
  std::replace(text.begin(), text.end(), u'\r', u' ');
  std::replace(text.begin(), text.end(), u'\n', u' ');
  // An empty argument list is passed as null. No text in the result means that the arguments do
  // not fit the statement, and nothing is sent to the database.
  const RPDefaultedStatement defaulted =
      rpDefaultArgs(text, transaction->Dialect(), context.arguments.empty() ? nullptr : &context.arguments);
  if (!defaulted.text) {
    Fail(context, runtime::string_id::kArgumentsForSelectAreInvalidOrIncomplete, {});
    return false;
  }
  bool prepared = false;
  if (IsProcedureText(*defaulted.text)) {
    // This flag outlives the call: UpdateTable reads it to rule out updates, and the table clause
    // reads it to write `procedure=` instead of `retrieve=`.
    context.procedure = true;
    const std::optional<RPProcedureCall> call = rpProcedureCall(*defaulted.text);
    // A call that cannot be split leaves `prepared` false and so ends in the same failure as one
    // the database refuses.
    prepared = call && transaction->PrepareProcedure(call->call, call->resultSet);
  } else {
    prepared = transaction->Prepare(*defaulted.text);
  }
  // Describe runs only after a successful prepare. The message shows the converted text without
  // line breaks, whereas a failed kfselect conversion shows the statement as it was given.
  if (!prepared || !transaction->Describe()) {
    Fail(context, runtime::string_id::kMessageAndSqlText,
         {std::u16string_view(transaction->ErrorText()), std::u16string_view(text)});
    return false;
  }
  return true;
}

// Whether the clause gets update properties, its update table, and the key marks.
std::optional<std::u16string> UpdateTable(RPSynGenContext& context) {
  // Starts from the widest answer and narrows it: each test below can only take `updatable` away,
  // none gives it back. Reports and definitions without a statement are out from the start.
  bool updatable = !context.options.report && context.sql.has_value();
  std::u16string updateTable;
  std::vector<std::u16string> keys;
  if (context.procedure) {
    // A procedure call is not parsed for tables; it counts as one table, so its column names stay
    // unqualified.
    context.tableCount = 1;
    updatable = false;
  } else if (context.sql) {
    std::u16string text = *context.sql;
    if (context.transaction != nullptr && runtime::shStartsWithNoCase(text, u"kfselect")) {
      text = context.transaction->KfSelectToSql(text).value_or(text);
    }
    const std::optional<std::vector<runtime::StatementTable>> tables = runtime::ReadStatementTables(text);
    const std::size_t count = tables ? tables->size() : 0;
    // A statement that cannot be read counts as one table. The upper bound keeps the cast to 16
    // bits in range. The count decides later whether column names get their table in front.
    context.tableCount = static_cast<std::int16_t>(std::clamp<std::size_t>(count, 1, 0x7FFF));
    // Updates need exactly one named table and a style other than Group; a join therefore gives a
    // read-only definition.
    if (count == 1 && context.options.style != GenStyle::Group && !tables->front().name.empty()) {
      const runtime::StatementTable& table = tables->front();
      const std::u16string qualified = table.owner.empty() ? table.name : table.owner + u"." + table.name;
      if (updatable && context.transaction != nullptr) {
        // Keys are asked for under the owner-qualified name, even where the owner is dropped from
        // the update table below.
        keys = context.transaction->TableKeys(qualified);
      }
      updatable = updatable && !keys.empty();
      // The owner is written only when it differs from the login's: table emp of owner hr becomes
      // "emp" for login hr and "hr.emp" for any other. The comparison is exact, case included.
      updateTable = !table.owner.empty() && table.owner != context.loginOwner ? qualified : table.name;
    } else {
      updatable = false;
    }
  }
  // A single expression among the columns makes the whole definition read-only.
  for (const RPGenColumn& column : context.columns) {
    if (column.expression) {
      updatable = false;
    }
  }
  if (updatable) {
    // Every key column must be in the result, or a row could not be identified when it is written
    // back. Names are compared without case and without qualifiers, and a timestamp does not serve
    // as a key.
    for (const std::u16string& key : keys) {
      auto match = std::find_if(context.columns.begin(), context.columns.end(), [&](const RPGenColumn& column) {
        return runtime::shEqualsNoCase(key, AfterLastPeriod(column.name));
      });
      if (match == context.columns.end() || match->type == gen_type::kTimestamp) {
        updatable = false;
        break;
      }
      match->key = true;
    }
  }
  if (!updatable) {
    // The loop above marks keys as it finds them, so it may stop halfway. With keys id and line
    // and only id selected, id is already marked when line is missed, and that mark has to go.
    for (RPGenColumn& column : context.columns) {
      column.key = false;
    }
    return std::nullopt;
  }
  return updateTable;
}

}  // namespace

// Writes text for use inside a double-quoted value, with the tilde as escape character: say "hi"
// becomes say ~"hi~". The tilde itself is doubled so that it is not read as the start of an
// escape. The surrounding quotes are the caller's job.
void rpAppendSyntaxString(RPSynGenContext& context, std::u16string_view text) {
  for (const char16_t c : text) {
    switch (c) {
      case u'"':
        context.out += u"~\"";
        break;
      case u'\n':
        context.out += u"~n";
        break;
      case u'\r':
        context.out += u"~r";
        break;
      case u'~':
        context.out += u"~~";
        break;
      default:
        context.out += c;
        break;
    }
  }
}

// Accepts "t1.id" and "total$", but not "1st", an empty word or one with a blank. Only ASCII
// letters and digits count, whatever the locale.
bool rpSynGenIsBareName(std::u16string_view word) {
  if (word.empty() || !((word[0] >= u'a' && word[0] <= u'z') || (word[0] >= u'A' && word[0] <= u'Z'))) {
    return false;
  }
  return std::all_of(word.begin(), word.end(), [](char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$' ||
           c == u'.';
  });
}

std::u16string rpSynGenTableName(const RPSynGenContext& /*context*/, const RPGenColumn& column, bool addT,
                                 int occurrence, int rowsPerDetail, int tableCount, int columnNumber) {
  RPSelectColumn select;
  if (!column.name.empty()) {
    // The table goes in front only when there are two or more tables: id of orders is passed on as
    // "orders.id" in a join and as "id" otherwise.
    select.name = column.tableName.empty() || tableCount < 2 ? column.name : column.tableName + u"." + column.name;
  }
  select.isExpression = column.expression;
  select.tableName = column.tableName;
  return rpGenTableName(addT, occurrence, rowsPerDetail, select, static_cast<std::int16_t>(tableCount),
                        static_cast<std::int16_t>(columnNumber))
      .value_or(u"");
}

// Writes ` name=` for an object and enters the name in `context.names`, which holds the names
// taken so far. With `force`, a name already taken gets a suffix that makes it unique; without it,
// nothing is written for a duplicate.
void rpSynGenColumnName(RPSynGenContext& context, const RPGenColumn& column, bool addT, int occurrence,
                        int columnNumber, bool force) {
  // Pretending that there are at least two tables is what makes rpSynGenTableName qualify the name
  // for a single-table statement.
  const int tables = context.options.tableQualifyNames ? std::max<int>(2, context.tableCount) : context.tableCount;
  std::u16string name =
      rpSynGenTableName(context, column, addT, occurrence, context.options.rowsPerDetail, tables, columnNumber);
  // No name could be made: nothing is written and `tableNames` stays as it is.
  if (name.empty()) {
    return;
  }
  const bool crosstab = context.options.style == GenStyle::Crosstab;
  if (context.names.contains(name)) {
    if (!force && !crosstab) {
      return;
    }
    std::optional<std::u16string> unique = rpGenUniqueSuffixedName(
        name, [&](std::u16string_view candidate) { return context.names.contains(std::u16string(candidate)); }, addT);
    if (unique) {
      name = std::move(*unique);
      context.names.insert(name);
    } else {
      const std::string counter = "_" + std::to_string(context.nameCounter++);
      name.append(counter.begin(), counter.end());
    }
    // In a crosstab a duplicate still reserves its new name but writes no name here, not even with
    // `force`, and leaves `tableNames` alone.
    if (crosstab) {
      return;
    }
  } else {
    context.names.insert(name);
  }
  context.Append(u" name=");
  context.Append(name);
  context.Append(u" ");
  // Only the plain name of a result column is recorded, in the slot of its 1-based number. Growing
  // the list may leave empty slots before it, which the sort clause of the Group style passes
  // over.
  if (!addT && occurrence < 0 && columnNumber >= 1) {
    if (context.tableNames.size() < static_cast<std::size_t>(columnNumber)) {
      context.tableNames.resize(static_cast<std::size_t>(columnNumber));
    }
    context.tableNames[static_cast<std::size_t>(columnNumber - 1)] = name;
  }
}

// Call this only with at least one argument, because the last one writes the parenthesis that
// closes the list. A number a and a string b give arguments=(("a", number), ("b", string)).
void rpSynGenArguments(RPSynGenContext& context) {
  static constexpr std::u16string_view kTypes[] = {
      u"",     u"number",   u"numberlist", u"string",   u"stringlist", u"datetime",   u"datetimelist",
      u"date", u"datelist", u"time",       u"timelist", u"decimal",    u"decimallist"};
  context.Append(u"\r\narguments=(");
  for (std::size_t i = 0; i < context.arguments.size(); ++i) {
    const RPDefaultArgument& argument = context.arguments[i];
    context.AppendF(u"(\"%s\", ", {std::u16string_view(argument.name)});
    // The type is an index into `kTypes`; the check keeps a value outside 1 to 12 from reading
    // past the table, and such an argument gets no type word.
    if (argument.type >= 1 && argument.type <= 12) {
      context.Append(kTypes[argument.type]);
    }
    context.Append(i + 1 < context.arguments.size() ? u"), " : u"))");
  }
}

// `column.validation` is the name of a stored rule, not its text. An unknown rule, or one with
// neither rule nor message, writes nothing.
void rpSynGenValidation(RPSynGenContext& context, const RPGenColumn& column) {
  const runtime::ValidationRule* rule =
      context.attributes != nullptr ? context.attributes->Rule(column.validation) : nullptr;
  if (rule == nullptr || (rule->rule.empty() && rule->message.empty())) {
    return;
  }
  // Copies a stored text into a quoted value in one sweep: escapes it, puts the placeholder where
  // an @name stands outside quotes, and adds the closing quote. For a numeric column, "@qty > 0"
  // becomes " real(gettext())  > 0" and the quote. Quotes are tracked so that an @ inside a string
  // literal is left as it is.
  auto pass = [&](std::u16string_view text, std::u16string_view placeholder) {
    enum { Outside, Single, Double } state = Outside;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char16_t c = text[i];
      const char16_t next = i + 1 < text.size() ? text[i + 1] : u'\0';
      if (state == Outside) {
        if (c == u'@' && ((next >= u'a' && next <= u'z') || (next >= u'A' && next <= u'Z'))) {
          // Steps over the name so that it does not appear after the placeholder. The name itself
          // is not compared with the column's, so any @name stands for the entered text.
          ++i;
          while (i + 1 < text.size()) {
            const char16_t d = text[i + 1];
            if ((d >= u'a' && d <= u'z') || (d >= u'A' && d <= u'Z') || (d >= u'0' && d <= u'9') || d == u'_' ||
                d == u'$') {
              ++i;
            } else {
              break;
            }
          }
          context.Append(placeholder);
        } else if (c == u'\'') {
          context.Append(u"~'");
          state = Single;
        } else if (c == u'"') {
          context.Append(u"~\"");
          state = Double;
        } else if (c == u'~' && (next == u'\'' || next == u'"')) {
          // An escaped quote needs both its characters escaped, so ~' turns into ~~~'. It opens no
          // literal, and the state stays Outside.
          context.Append(u"~~~");
          context.out += next;
          ++i;
        } else {
          context.out += c;
        }
        continue;
      }
      const char16_t close = state == Single ? u'\'' : u'"';
      // An escaped closing quote belongs to the literal, so it is written without leaving the
      // state. Testing it before the plain quote below is what keeps the literal from ending
      // early.
      if (c == u'~' && next == close) {
        context.Append(u"~~~");
        context.out += close;
        ++i;
      } else if (c == u'\'' || c == u'"' || c == u'~') {
        context.out += u'~';
        context.out += c;
        // The other kind of quote is escaped too but ends nothing: in 'say "x"' only the last
        // single quote closes the literal.
        if (c == close) {
          state = Outside;
        }
      } else {
        context.out += c;
      }
    }
    context.Append(u"\"");
  };
  if (!rule->rule.empty()) {
    std::u16string_view placeholder;
    // gettext() yields what the user typed as text, so the placeholder converts it to the column's
    // type before the rule compares it.
    if (column.type == 1 || column.type == 2 || column.type == 14) {
      placeholder = u" gettext() ";
    } else if (rpSynGenIsNumericType(column.type)) {
      placeholder = u" real(gettext()) ";
    } else if (column.type == gen_type::kDate) {
      placeholder = u" date(gettext()) ";
    } else if (column.type == gen_type::kTime) {
      placeholder = u" time(gettext()) ";
    } else if (column.type == gen_type::kDateTime || column.type == gen_type::kTimestamp) {
      placeholder = u" datetime(gettext()) ";  // a timestamp is compared as a date and time
    }
    context.Append(u" validation=\"");
    pass(rule->rule, placeholder);
  }
  if (!rule->message.empty()) {
    context.Append(u" validationmsg=\"");
    // The message is a text expression, so here the entry goes in unconverted whatever the
    // column's type.
    pass(rule->message, u" gettext() ");
  }
}

// The result tells whether the edit style exists, not whether values were written: a style that is
// found but has an empty code table still returns true.
bool rpSynGenValues(RPSynGenContext& context, std::u16string_view editStyle) {
  const runtime::EditStyleRecord* style =
      context.attributes != nullptr ? context.attributes->EditStyle(editStyle) : nullptr;
  if (style == nullptr) {
    return false;
  }
  const GenEditKind kind = rpSynGenEditKind(style->flags);
  if (!style->codeTable.empty() &&
      (kind == GenEditKind::Edit || kind == GenEditKind::InkEdit || kind == GenEditKind::DropDownList ||
       kind == GenEditKind::RadioButtons || kind == GenEditKind::EditMask)) {
    context.Append(u" values=\"");
    rpAppendSyntaxString(context, style->codeTable);
    // A check box has its code table in a form of its own, so it is parsed and rewritten, and only
    // in query mode. Each value is followed by a slash: Y and N give "Y/N/".
    context.Append(u"\" ");
  } else if (context.options.query && kind == GenEditKind::CheckBox) {
    context.Append(u" values=\"");
    for (const std::u16string& value : rpSynGenParseCheckBox(style->codeTable).values) {
      rpAppendSyntaxString(context, value);
      context.Append(u"/");
    }
    context.Append(u"\" ");
  }
  return true;
}

bool rpSynGenTableFromSQL(RPSynGenContext& context) {
  // Clears what an earlier run may have left in the context, since PrepareStatement only ever sets
  // `procedure` and never resets it. A false return can leave a half-written clause in
  // `context.out`.
  context.tableCount = 1;
  context.procedure = false;
  context.columns.clear();
  if (context.sql) {
    if (!PrepareStatement(context)) {
      return false;
    }
    context.columns = DescribedColumns(context, context.transaction->Columns());
  }
  // The limit also keeps the count within the 16 bits of `columnCount`.
  if (context.columns.size() > 1000) {
    Fail(context, runtime::string_id::kCannotGenerateRecordpaneWithMoreThanColumns, {std::u16string_view(u"1000")});
    return false;
  }
  context.columnCount = static_cast<std::int16_t>(context.columns.size());
  context.Append(u"\r\ntable(");
  // Must come before the column loop, which needs the key marks and the table count that
  // UpdateTable leaves in the context. It in turn needs `procedure` and the columns set above.
  const std::optional<std::u16string> updateTable = UpdateTable(context);
  const bool updatable = updateTable.has_value();
  for (std::size_t i = 0; i < context.columns.size(); ++i) {
    RPGenColumn& column = context.columns[i];
    context.Append(u"\r\n\tcolumn=(type=");
    const std::optional<std::u16string> word = TypeWord(column);
    if (!word) {
      Fail(context, runtime::string_id::kColumnTypeNeedsEmbeddedSql, {std::u16string_view(column.name)});
      return false;
    }
    // Any alignment other than these three counts as not set; numbers then go right and everything
    // else left. The choice is stored in the column, not just used here.
    if (column.alignment != runtime::kAlignLeft && column.alignment != runtime::kAlignRight &&
        column.alignment != runtime::kAlignCenter) {
      column.alignment = IsNumericWord(*word) ? runtime::kAlignRight : runtime::kAlignLeft;
    }
    context.Append(*word);
    // A named rule takes the place of the built-in check for binary data, even when the name leads
    // to no rule.
    if (!column.validation.empty()) {
      rpSynGenValidation(context, column);
    } else if (column.IsBinary()) {
      // An empty entry passes; otherwise it must be 0x, at least two hexadecimal digits, and of
      // even length, since two digits make a byte. "0x0A" passes with length 4, "0xABC" fails with
      // length 5.
      context.Append(
          u"validation=\"isnull(gettext()) or len(gettext()) = 0 or (match(gettext(), "
          u"~\"^0[xX][0-9a-fA-F]+[0-9a-fA-F]+$~\") and mod(len(gettext()), 2) = 0)\" ");
      context.Append(u"validationmsg=\"'Item ~~'' +  gettext()  + '~~' must be binary hexadecimal data.'\"");
    }
    if (updatable) {
      context.Append(u" update=yes");
      if (column.key) {
        context.Append(u" key=yes");
      }
    }
    if (column.identity) {
      context.Append(u" identity=yes");
    }
    if (column.IsBinary()) {
      context.Append(u" binaryhex = yes");
      context.Append(rpSynGenBinaryComparable(context) ? u" updatewhereclause = yes" : u" updatewhereclause = no");
    } else {
      context.Append(column.type == gen_type::kBinaryOrChar ? u" updatewhereclause = no" : u" updatewhereclause = yes");
    }
    if (!column.initial.empty()) {
      context.Append(u" initial=\"");
      rpAppendSyntaxString(context, column.initial);
      context.Append(u"\" ");
    }
    // The result is ignored on purpose of the format: an edit style that is not found just means
    // no `values`.
    if (!column.editStyle.empty()) {
      rpSynGenValues(context, column.editStyle);
    }
    // Occurrence -1 together with the 1-based number is what records the name in `tableNames`,
    // which the sort clause below depends on. Forcing gives a second column of the same name a
    // suffix instead of leaving it nameless.
    rpSynGenColumnName(context, column, false, -1, static_cast<int>(i) + 1, true);
    context.Append(u" dbname=\"");
    if (column.expression) {
      // The number is the position among all columns, not among the expressions: an expression in
      // third place is compute_0003 even if it is the only one.
      context.AppendF(u"compute_%4.4d", {static_cast<std::int64_t>(i) + 1});
    } else if (column.name.empty()) {
      context.AppendF(u"column_%4.4d", {static_cast<std::int64_t>(i) + 1});
    } else {
      // Any qualifier in the name is replaced by the described table, so "o.id" from orders is
      // written as "orders.id".
      std::u16string dbname = column.hasTableRecord ? column.tableName + u"." : std::u16string();
      dbname += AfterLastPeriod(column.name);
      rpAppendSyntaxString(context, dbname);
    }
    context.Append(u"\")");
  }
  if (!context.sql) {
    context.Append(u"\r\n\tretrieve=\"\"");
  } else {
    // The statement is stored as the caller gave it, without the defaulted arguments or the
    // kfselect conversion that were used to describe it.
    context.Append(context.procedure ? u"\r\n\tprocedure=\"" : u"\r\n\tretrieve=\"");
    rpAppendSyntaxString(context, *context.sql);
    context.Append(u"\"");
  }
  if (updatable) {
    context.Append(u"\r\n\tupdate=\"");
    rpAppendSyntaxString(context, *updateTable);
    context.Append(u"\" updatewhere=1");
    context.updatable = true;
  }
  if (!context.arguments.empty()) {
    rpSynGenArguments(context);
  }
  // Grouping relies on sorted rows, so the group columns are written as sort keys in their given
  // order: columns 2 and 1 named city and id give "city a id a ". Numbers out of range and columns
  // without a recorded name are left out.
  if (context.options.style == GenStyle::Group) {
    context.Append(u" sort=\"");
    for (const std::int16_t g : context.options.groupColumns) {
      if (g >= 1 && static_cast<std::size_t>(g) <= context.tableNames.size() &&
          !context.tableNames[static_cast<std::size_t>(g - 1)].empty()) {
        context.Append(context.tableNames[static_cast<std::size_t>(g - 1)]);
        context.Append(u" a ");
      }
    }
    context.Append(u"\"");
  }
  context.Append(u")");
  return true;
}

// Needs `context.description` to be set and asks nothing of a database. It fails only on the
// column limit, before anything is written.
bool rpSynGenTableFromDesc(RPSynGenContext& context) {
  const RPGenDescription& description = *context.description;
  context.tableCount = 1;
  if (description.entries.size() > 1000) {
    Fail(context, runtime::string_id::kCannotGenerateRecordpaneWithMoreThanColumns, {std::u16string_view(u"1000")});
    return false;
  }
  context.columnCount = static_cast<std::int16_t>(description.entries.size());
  context.tableNames.clear();
  // Names are made for all entries first, expressions included, so that an index into `tableNames`
  // matches the entry's index when the columns and the sort clause are written.
  for (std::size_t i = 0; i < description.entries.size(); ++i) {
    const RPGenDescEntry& entry = description.entries[i];
    std::u16string name = entry.dbname;
    if (std::optional<std::u16string> made = rpGenXTableName(false, -1, 1, &entry.dbname, static_cast<std::int16_t>(i));
        made && *made != entry.dbname) {
      name = made->substr(0, 511);
    }
    context.tableNames.push_back(std::move(name));
  }
  context.Append(u"\r\ntable(");
  for (std::size_t i = 0; i < description.entries.size(); ++i) {
    const RPGenDescEntry& entry = description.entries[i];
    // An expression gets no column in the table clause but keeps its slot in `tableNames`.
    if (entry.expression) {
      continue;
    }
    context.Append(u"\r\n\tcolumn=(type=");
    // These codes are a numbering of their own, not that of TypeWord: 3 is a datetime here and a
    // number there. A code not listed is written as char with the entry's length.
    switch (entry.type) {
      case 2:
        context.Append(u"number");
        break;
      case 3:
        context.Append(u"datetime");
        break;
      case 4:
        context.Append(u"date");
        break;
      case 5:
        context.Append(u"time");
        break;
      case 7:
        context.Append(u"blob");
        break;
      case 10:
        context.AppendF(u"decimal(%d)", {entry.decimals});
        break;
      case 11:
        context.Append(u"real");
        break;
      case 12:
        context.Append(u"long");
        break;
      case 13:
        context.Append(u"ulong");
        break;
      case 8:
        context.Append(u"blob");  // an internal type: its bytes are kept as they are
        break;
      default:
        context.AppendF(u"char(%ld)", {entry.length});
        break;
    }
    if (entry.key) {
      context.Append(u" key=yes");
    }
    context.AppendF(u" name=%s", {std::u16string_view(context.tableNames[i])});
    context.Append(u" dbname=\"");
    rpAppendSyntaxString(context, entry.dbname);
    context.Append(u"\" dbalias=\"");
    rpAppendSyntaxString(context, entry.dbalias);
    context.Append(u"\")");
  }
  if (context.sql) {
    // Leading blanks, tabs and parentheses are skipped for this test only, so "(select ..." is
    // still seen as a query. The text written below is the whole of `context.sql`.
    std::u16string_view test = *context.sql;
    while (!test.empty() && (test.front() == u' ' || test.front() == u'\t' || test.front() == u'(')) {
      test.remove_prefix(1);
    }
    const bool retrieve =
        runtime::shStartsWithNoCase(test, u"kfselect") || runtime::shStartsWithNoCase(test, u"select");
    context.Append(retrieve ? u"\r\n\tretrieve=\"" : u"\r\n\tprocedure=\"");
    rpAppendSyntaxString(context, *context.sql);
    context.Append(u"\"");
  } else if (description.webService) {
    // A web service is used only when there is no statement; the two sources exclude each other.
    const RPGenWebService& service = *description.webService;
    context.Append(u"\r\n\twebservice=(");
    // The key passed in already ends with the opening quote, and the helper adds the escaped value
    // and the closing one.
    auto quoted = [&](std::u16string_view key, std::u16string_view value) {
      context.Append(key);
      rpAppendSyntaxString(context, value);
      context.Append(u"\"");
    };
    if (service.wsdl) {
      quoted(u"\r\nWSDL=\"", *service.wsdl);
    }
    quoted(u"\r\nassembly=\"", service.assembly);
    quoted(u"\r\nnamespace=\"", service.nameSpace);
    quoted(u"\r\nclassname=\"", service.className);
    quoted(u"\r\nmethod=\"", service.method);
    quoted(u"\r\nmethoddefinition=\"", service.methodDefinition);
    quoted(u"\r\nstructurename=\"", service.structureName);
    quoted(u"\r\ninputparms=\"", service.inputParameters);
    context.AppendF(u" resultsetparm=%ld", {service.resultSetParameter});
    context.Append(u")");
  } else if (context.options.style == GenStyle::Nested) {
    context.Append(u"\r\n\tunbound=\"yes\"");
  }
  if (!context.arguments.empty()) {
    rpSynGenArguments(context);
  }
  // Without entries, size() - 1 below would wrap around, hence the second test. A group column out
  // of range falls back to the last entry, unlike in rpSynGenTableFromSQL, which skips it: 7 among
  // three entries gives index 2.
  if (context.options.style == GenStyle::Group && !description.entries.empty()) {
    context.Append(u" sort=\"");
    for (const std::int16_t g : context.options.groupColumns) {
      const std::size_t index = g >= 1 && static_cast<std::size_t>(g) <= description.entries.size()
                                    ? static_cast<std::size_t>(g - 1)
                                    : description.entries.size() - 1;
      context.Append(context.tableNames[index]);
      context.Append(u" a ");
    }
    context.Append(u"\"");
  }
  context.Append(u")");
  // The crosstab is an object of its own, so it follows the parenthesis that closes the table
  // clause. Options that are not set are written as empty strings.
  if (context.options.crosstabOnly) {
    const RPGenOptions& o = context.options;
    context.Append(u"\r\ncrosstab(crosstabonly = yes band = foreground columns = \"");
    rpAppendSyntaxString(context, o.crosstabColumns.value_or(u""));
    context.Append(u"\" rows = \"");
    rpAppendSyntaxString(context, o.crosstabRows.value_or(u""));
    context.Append(u"\" values = \"");
    rpAppendSyntaxString(context, o.crosstabValues.value_or(u""));
    context.Append(u"\" sourcenames = \"");
    rpAppendSyntaxString(context, o.crosstabSourceNames.value_or(u""));
    context.Append(u"\")");
  }
  return true;
}

}  // namespace rp
