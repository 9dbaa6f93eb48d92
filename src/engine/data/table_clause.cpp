/*
 * Turns the text of a table clause into a table record for an instance, and adds single columns to
 * a table that already exists. rpReadTableClause loops over keywords, finds the property row of
 * each and lets that row's reader fill a shared RPTableClauseParts; when no further word can be
 * read, it builds the record from those parts in a fixed order. The readers draw on the context's
 * one tokenizer, so each starts where the last one stopped. Failure travels up as false, an empty
 * optional or a return of 1, and rpReadTableClause assigns the instance's table only after its
 * last check.
 */
#include "engine/data/table_clause.h"

#include <algorithm>

#include "engine/core/clause_parsers.h"
#include "engine/core/compile_context.h"
#include "engine/core/instance.h"
#include "engine/core/kept_text.h"
#include "engine/core/syntax_reader.h"
#include "engine/data/data_buffer.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/table.h"
#include "engine/data/table_keywords.h"
#include "engine/data/table_property_table.h"
#include "engine/expr/expr_context.h"
#include "runtime/text/text_basics.h"

namespace rp {

using runtime::TokenKind;

namespace {

// Limit on the columns of one clause, not counting the row column that rpReadTableClause puts in
// front. The 1000th is accepted and the 1001st fails the clause, which also keeps these column
// numbers within the std::int16_t fields that hold them.
constexpr std::size_t kMaxColumns = 1000;
// Highest index accepted in parentheses after an indexed keyword. rpReadCrosstabData grows its
// vector to the index plus one, so this bounds it at 32768 entries.
constexpr std::int32_t kMaxCrosstabIndex = 0x7FFF;

// A quoted string or, failing that, a word as written.
std::optional<std::u16string> ReadName(RPCompileContext& context) {
  if (auto text = rpSyntaxReadString(context)) {
    return text;
  }
  return rpSyntaxReadWord(context);
}

// "(" n ")" after CHAR or DECIMAL.
bool ReadTypeLength(RPCompileContext& context, std::int32_t& n) {
  // ReadColumnType adds one to n for CHAR, so 0x7FFFFFFF is refused here to keep that sum from
  // overflowing. Zero is accepted.
  return context.tokenizer->Accept(TokenKind::OpenParen) && rpSyntaxReadLong(context, n) && n >= 0 && n < 0x7FFFFFFF &&
         context.tokenizer->Accept(TokenKind::CloseParen);
}

// The column is changed step by step, so after a false return it may hold a type without a valid
// length; the caller has to discard it, as rpReadColumnDef does.
bool ReadColumnType(RPCompileContext& context, RPColumnDef& column) {
  auto word = rpSyntaxReadWord(context);
  if (!word) {
    return false;
  }
  const std::int16_t code = rpKeywordLookup(*word, kColumnTypeWords);
  if (code < 0) {
    return false;
  }
  column.type = static_cast<ColumnType>(code);
  column.size = FixedValueSize(column.type);
  std::int32_t n = 0;
  if (column.type == ColumnType::Char) {
    if (!ReadTypeLength(context, n)) {
      return false;
    }
    // One more than the declared length: char(10) gives a size of 11 and char(0) a size of 1. This
    // replaces the fixed size set above.
    column.size = n + 1;
  } else if (column.type == ColumnType::Decimal) {
    if (!ReadTypeLength(context, n)) {
      return false;
    }
    // Too many decimals are capped, not rejected: decimal(2) keeps 2, decimal(40) becomes 30. The
    // cap also means the narrowing cast loses nothing.
    column.decimals = static_cast<std::uint8_t>(std::min(n, 30));
  }
  return true;
}

// Returns a reference into parts, so the readers below write straight to the chosen method. Any
// property row whose method is neither Delete nor Insert ends up at the update method.
RPUpdateMethodParts& MethodOf(RPTableClauseParts& parts, TableWord word) {
  switch (rpTablePropertyOf(word).method) {
    case RPTableMethod::Delete:
      return parts.deleteMethod;
    case RPTableMethod::Insert:
      return parts.insertMethod;
    default:
      return parts.updateMethod;
  }
}

// Consumes the parts by moving from them, so it can run once per method. A name or an argument
// list without a type or web service block makes no method and is dropped.
std::unique_ptr<RPUpdateMethod> MakeMethod(RPUpdateMethodParts& parts) {
  if (!parts.type && !parts.service) {
    return nullptr;
  }
  auto method = std::make_unique<RPUpdateMethod>();
  // With only a web service block given, the type falls back to 0, the value rpReadMethodType
  // returns for SQL.
  method->type = static_cast<UpdateMethodType>(parts.type.value_or(0));
  if (method->type == UpdateMethodType::Procedure && parts.name) {
    method->procedure = std::move(*parts.name);
  } else if (method->type == UpdateMethodType::WebService && parts.service) {
    method->service = std::make_unique<RPWebServiceSettings>(std::move(*parts.service));
  }
  // hasArguments tells an empty list that was written, "()", from no list at all; the vector alone
  // is empty in both cases.
  if (parts.arguments) {
    method->arguments = std::move(*parts.arguments);
    method->hasArguments = true;
  }
  return method;
}

// Reads one update argument entry after its "(": parameter "," kind ... ")".
bool ReadUpdateArg(RPCompileContext& context, RPUpdateArg& arg) {
  // A whole entry reads like ("id", COLUMN=("emp_id", ORIG, IN)): the caller has taken the first
  // parenthesis, and this function takes everything up to and including the last one.
  auto parameter = ReadName(context);
  if (!parameter || !rpSyntaxExpectComma(context)) {
    return false;
  }
  arg.parameter = std::move(*parameter);
  auto kind = rpSyntaxReadWord(context);
  if (!kind) {
    return false;
  }
  runtime::Tokenizer& lexer = *context.tokenizer;
  if (runtime::shCompareKeyword(*kind, u"COLUMN") == 0) {
    arg.kind = UpdateArgKind::Column;
    auto name = std::optional<std::u16string>();
    auto version = std::optional<std::u16string>();
    auto direction = std::optional<std::u16string>();
    // The chain stops at the first part that fails and otherwise consumes tokens strictly in
    // written order. Past it, all three optionals hold a value, so they can be dereferenced
    // without further checks.
    if (!rpSyntaxExpectEquals(context) || !lexer.Accept(TokenKind::OpenParen) || !(name = ReadName(context)) ||
        !rpSyntaxExpectComma(context) || !(version = rpSyntaxReadWord(context)) || !rpSyntaxExpectComma(context) ||
        !(direction = rpSyntaxReadWord(context)) || !lexer.Accept(TokenKind::CloseParen)) {
      return false;
    }
    arg.name = std::move(*name);
    if (runtime::shCompareKeyword(*version, u"ORIG") == 0) {
      arg.version = UpdateArgVersion::Original;
    } else if (runtime::shCompareKeyword(*version, u"NEW") == 0) {
      arg.version = UpdateArgVersion::New;
    } else {
      return false;
    }
    if (runtime::shCompareKeyword(*direction, u"IN") == 0) {
      arg.direction = UpdateArgDirection::In;
    } else if (runtime::shCompareKeyword(*direction, u"OUT") == 0) {
      arg.direction = UpdateArgDirection::Out;
    } else if (runtime::shCompareKeyword(*direction, u"INOUT") == 0) {
      arg.direction = UpdateArgDirection::InOut;
    } else {
      return false;
    }
  } else if (runtime::shCompareKeyword(*kind, u"COMPUTE") == 0) {
    arg.kind = UpdateArgKind::Compute;
    auto name = std::optional<std::u16string>();
    if (!rpSyntaxExpectEquals(context) || !lexer.Accept(TokenKind::OpenParen) || !(name = ReadName(context)) ||
        !lexer.Accept(TokenKind::CloseParen)) {
      return false;
    }
    arg.name = std::move(*name);
  } else if (runtime::shCompareKeyword(*kind, u"EXPRESSION") == 0) {
    arg.kind = UpdateArgKind::Expression;
    auto text = std::optional<std::u16string>();
    if (!rpSyntaxExpectEquals(context) || !lexer.Accept(TokenKind::OpenParen) ||
        !(text = rpSyntaxReadString(context)) || !lexer.Accept(TokenKind::CloseParen)) {
      return false;
    }
    // The expression is handed to the context as kept text of any result type, whereas COLUMN and
    // COMPUTE entries only store a name. For COLUMN, rpResolveUpdateArgColumns later turns that
    // name into a column number.
    arg.expression = rpSyntaxKeepText(context, std::move(*text), attr_kind::kAny);
  } else if (runtime::shCompareKeyword(*kind, u"UNUSED") == 0) {
    arg.kind = UpdateArgKind::Unused;
  } else {
    // An entry of no known kind has no value that could be written back.
    return false;
  }
  // Closes the entry itself. The inner parentheses of COLUMN, COMPUTE and EXPRESSION are already
  // consumed in their branches, and UNUSED has none.
  return lexer.Accept(TokenKind::CloseParen);
}

// Strips spaces, tabs and line ends at both ends only. Text made of nothing else gives an empty
// string, which is tested first because the substr arithmetic needs a first character.
std::u16string Trimmed(std::u16string_view text) {
  const auto first = text.find_first_not_of(u" \t\r\n");
  if (first == std::u16string_view::npos) {
    return {};
  }
  const auto last = text.find_last_not_of(u" \t\r\n");
  return std::u16string(text.substr(first, last - first + 1));
}

}  // namespace

// Assigns the optional directly, so an empty list "()" succeeds with a value and only malformed
// text fails the clause. A repeated keyword replaces the earlier list.
bool rpReadTableArguments(RPCompileContext& context, TableWord, std::int32_t, RPTableClauseParts& parts) {
  parts.arguments = rpReadRetrieveArgs(context);
  return parts.arguments.has_value();
}

bool rpReadTableColumn(RPCompileContext& context, TableWord word, std::int32_t, RPTableClauseParts& parts) {
  auto column = rpReadColumnDef(context);
  if (!column) {
    return false;
  }
  // Numbers start at 1 because rpReadTableClause puts the row column at index 0; the first column
  // read here is number 1 and later sits at index 1. This overrides an id given in the column's
  // own text.
  column->number = static_cast<std::int32_t>(parts.columns.size() + 1);
  parts.columns.push_back(std::move(*column));
  // The column is stored before the keyword is checked, so any other word still fails the clause
  // and the parts are thrown away with it.
  return word == TableWord::Column;
}

bool rpReadTableCrosstabData(RPCompileContext& context, TableWord, std::int32_t index, RPTableClauseParts& parts) {
  auto text = rpSyntaxReadString(context);
  if (!text) {
    return false;
  }
  // The index was checked to lie between 0 and kMaxCrosstabIndex by rpReadTableClause, so the cast
  // to an unsigned size cannot wrap. Without a written index it is 0.
  rpReadCrosstabData(static_cast<std::size_t>(index), std::move(*text), parts.crosstabData);
  return true;
}

bool rpReadTableData(RPCompileContext& context, TableWord, std::int32_t, RPTableClauseParts&) {
  // The string has to be present for the clause to go on, but its content is read past and not
  // stored in the parts.
  return rpSyntaxReadString(context).has_value();
}

bool rpReadTableDataStorage(RPCompileContext& context, TableWord, std::int32_t, RPTableClauseParts& parts) {
  auto value = rpSyntaxReadString(context);
  if (!value) {
    value = rpSyntaxReadWord(context);
  }
  if (value && runtime::shCompareKeyword(*value, u"memory") == 0) {
    parts.storage = StorageMode::Memory;
  } else if (value && runtime::shCompareKeyword(*value, u"disk") == 0) {
    parts.storage = StorageMode::Disk;
  } else {
    return false;
  }
  return true;
}

bool rpReadTableText(RPCompileContext& context, TableWord word, std::int32_t, RPTableClauseParts& parts) {
  // The property row carries a pointer to the member of parts that takes the text, so one reader
  // serves many keywords. A row that names this reader must have that pointer set, since it is
  // used unchecked.
  std::optional<std::u16string>& into = parts.*(rpTablePropertyOf(word).text);
  into = rpSyntaxReadString(context);
  return into.has_value();
}

// RetrieveAsNeeded selects its own flag; every other word that a row sends here writes
// updateKeyInPlace, so a new yes/no keyword needs its own case.
bool rpReadTableYesNo(RPCompileContext& context, TableWord word, std::int32_t, RPTableClauseParts& parts) {
  bool error = false;
  (word == TableWord::RetrieveAsNeeded ? parts.retrieveAsNeeded : parts.updateKeyInPlace) =
      rpSyntaxReadBool(context, error);
  return !error;
}

bool rpReadTableUpdateWhere(RPCompileContext& context, TableWord, std::int32_t, RPTableClauseParts& parts) {
  std::int32_t mode = 0;
  // The range check comes before rpReadTableClause casts the number to UpdateWhere; 0, 1 and 2 are
  // the accepted modes.
  if (!rpSyntaxReadLong(context, mode) || mode < 0 || mode > 2) {
    return false;
  }
  parts.updateWhere = static_cast<std::int16_t>(mode);
  return true;
}

bool rpReadTableWebService(RPCompileContext& context, TableWord, std::int32_t, RPTableClauseParts& parts) {
  parts.service.emplace();
  // The settings reader reports no failure, so a malformed block does not fail the clause at this
  // point. Settings read before it stopped are kept, and the clause loop resumes at the token
  // where it left off.
  rpReadWebServiceSettings(context, *parts.service);
  return true;
}

bool rpReadTableMethod(RPCompileContext& context, TableWord word, std::int32_t, RPTableClauseParts& parts) {
  std::optional<std::u16string>& name = MethodOf(parts, word).name;
  name = rpSyntaxReadString(context);
  return name.has_value();
}

bool rpReadTableMethodArguments(RPCompileContext& context, TableWord word, std::int32_t, RPTableClauseParts& parts) {
  auto& method = MethodOf(parts, word);
  // Only the texts and kinds are read here. Column names are resolved later, because the columns
  // may be written after the method in the clause.
  method.arguments = rpReadUpdateArgs(context);
  return method.arguments.has_value();
}

bool rpReadTableMethodType(RPCompileContext& context, TableWord word, std::int32_t, RPTableClauseParts& parts) {
  const int type = rpReadMethodType(context);
  // The type is written only when valid, since a stored value, even a negative one, would make
  // MakeMethod create a method.
  if (type < 0) {
    return false;
  }
  MethodOf(parts, word).type = type;
  return true;
}

bool rpReadTableMethodWebService(RPCompileContext& context, TableWord word, std::int32_t, RPTableClauseParts& parts) {
  auto& method = MethodOf(parts, word);
  method.service.emplace();
  rpReadWebServiceSettings(context, *method.service);
  return true;
}

// Reads keyword=value pairs in any order until no further word follows, and then wants the closing
// parenthesis. A later duplicate of a keyword overwrites the earlier one. An unknown keyword, a
// missing "=" or a bad value gives an empty result.
std::optional<RPColumnDef> rpReadColumnDef(RPCompileContext& context) {
  if (!context.tokenizer->Accept(TokenKind::OpenParen)) {
    return std::nullopt;
  }
  RPColumnDef column;
  bool hasType = false;
  bool hasDbName = false;  // given, even as an empty text
  bool error = false;
  // Held as raw text until the whole definition is accepted, so a rejected column hands no text to
  // the context.
  std::optional<std::u16string> compute, validation, validationMessage;
  while (auto word = rpSyntaxReadWord(context)) {
    const std::int16_t code = rpKeywordLookup(*word, kColumnKeywords);
    if (code < 0 || !rpSyntaxExpectEquals(context)) {
      return std::nullopt;
    }
    auto text = [&](std::optional<std::u16string>& into) {
      into = rpSyntaxReadString(context);
      error = error || !into;
    };
    // Like text, but for plain string members: the target keeps its old value when no string can
    // be read, and error is set.
    auto plain = [&](std::u16string& into) {
      std::optional<std::u16string> read;
      text(read);
      if (read) {
        into = std::move(*read);
      }
    };
    auto flagB = [&](ColumnFlagB flag) { column.flagsB.Set(flag, rpSyntaxReadBool(context, error)); };
    switch (static_cast<ColumnWord>(code)) {
      case ColumnWord::BinaryHex:
        column.flagsA.Set(ColumnFlagA::BinaryHex, rpSyntaxReadBool(context, error));
        break;
      case ColumnWord::Compute:
        text(compute);
        break;
      case ColumnWord::CriteriaDialog:
        flagB(ColumnFlagB::CriteriaDialog);
        break;
      case ColumnWord::DbAlias:
        plain(column.dbAlias);
        break;
      case ColumnWord::DbName:
        plain(column.dbName);
        // Set apart from the value because an empty dbname counts as given, while a column with
        // neither dbname nor compute is refused below.
        hasDbName = true;
        break;
      case ColumnWord::Id:
        // Parsed and checked, but both callers in this file assign their own number to the column
        // afterwards.
        error = error || !rpSyntaxReadLong(context, column.number);
        break;
      case ColumnWord::Identity:
        flagB(ColumnFlagB::Identity);
        break;
      case ColumnWord::Initial: {
        std::optional<std::u16string> initial;
        text(initial);
        if (initial) {
          column.initial = std::move(*initial);
          column.hasInitial = true;
        }
        break;
      }
      case ColumnWord::Key:
        flagB(ColumnFlagB::Key);
        break;
      case ColumnWord::Name: {
        bool noWord = false;
        // An unquoted name is stored in lower case. If there is no word, a quoted string is tried
        // instead and stored as read, and failing that too fails the column.
        column.name = rpSyntaxReadWordLower(context, noWord);
        if (noWord) {
          plain(column.name);
        }
        break;
      }
      case ColumnWord::Type:
        hasType = ReadColumnType(context, column);
        error = error || !hasType;
        break;
      case ColumnWord::Update:
        flagB(ColumnFlagB::Updatable);
        break;
      case ColumnWord::UpdateWhereClause:
        // Stored inverted: updatewhereclause=yes clears NotInWhere and no sets it, so a column
        // that says nothing is treated as taking part.
        column.flagsB.Set(ColumnFlagB::NotInWhere, !rpSyntaxReadBool(context, error));
        break;
      case ColumnWord::Validation:
        text(validation);
        break;
      case ColumnWord::ValidationMessage:
        text(validationMessage);
        break;
      case ColumnWord::Values:
        plain(column.values);
        break;
    }
    if (error) {
      return std::nullopt;
    }
  }
  // A computed column needs neither type nor dbname, while any other column needs both.
  if ((!hasType && !compute) || (!hasDbName && !compute) || !context.tokenizer->Accept(TokenKind::CloseParen)) {
    return std::nullopt;
  }
  if (compute) {
    column.compute = rpSyntaxKeepText(context, std::move(*compute), attr_kind::kAny);
  }
  if (validation) {
    column.validation = rpSyntaxKeepText(context, std::move(*validation), attr_kind::kBoolean);
  }
  // An empty message is left out altogether, unlike an empty compute or validation text, which is
  // still passed on.
  if (validationMessage && !validationMessage->empty()) {
    column.validationMessage = rpSyntaxKeepExpression(context, std::move(*validationMessage), attr_kind::kString);
  }
  return column;
}

// Reads ((name, type), (name, type, "extra"), ...). An empty "()" gives an empty vector, which
// callers must tell apart from the empty optional that means malformed text.
std::optional<std::vector<RPRetrieveArg>> rpReadRetrieveArgs(RPCompileContext& context) {
  runtime::Tokenizer& lexer = *context.tokenizer;
  if (!lexer.Accept(TokenKind::OpenParen)) {
    return std::nullopt;
  }
  std::vector<RPRetrieveArg> arguments;
  while (lexer.Accept(TokenKind::OpenParen)) {
    RPRetrieveArg argument;
    auto name = ReadName(context);
    auto type = std::optional<std::u16string>();
    if (!name || !rpSyntaxExpectComma(context) || !(type = rpSyntaxReadWord(context))) {
      return std::nullopt;
    }
    const std::int16_t code = rpKeywordLookup(*type, kArgumentTypeWords);
    if (code < 0) {
      return std::nullopt;
    }
    argument.name = std::move(*name);
    // One keyword code carries two facts: the remainder by 100 is the type, and 100 or more marks
    // a list. A code of 103 would be type 3 as a list, and 3 the same type as a single value.
    argument.type = static_cast<ArgumentType>(code % 100);
    argument.isList = code >= 100;
    if (rpSyntaxExpectComma(context)) {
      auto extra = rpSyntaxReadString(context);
      if (!extra) {
        return std::nullopt;
      }
      argument.extra = std::move(*extra);
      argument.hasExtra = true;
    }
    if (!lexer.Accept(TokenKind::CloseParen)) {
      return std::nullopt;
    }
    arguments.push_back(std::move(argument));
    // The result is ignored on purpose of the grammar: the comma between entries is optional here,
    // and one after the last entry does no harm.
    rpSyntaxExpectComma(context);
  }
  if (!lexer.Accept(TokenKind::CloseParen)) {
    return std::nullopt;
  }
  return arguments;
}

// Stricter than rpReadRetrieveArgs: a further entry is read only after a comma, so two entries
// with nothing between them fail at the closing parenthesis. "()" gives an empty list.
std::optional<std::vector<RPUpdateArg>> rpReadUpdateArgs(RPCompileContext& context) {
  runtime::Tokenizer& lexer = *context.tokenizer;
  if (!lexer.Accept(TokenKind::OpenParen)) {
    return std::nullopt;
  }
  std::vector<RPUpdateArg> arguments;
  bool more = lexer.Accept(TokenKind::OpenParen);
  while (more) {
    RPUpdateArg argument;
    if (!ReadUpdateArg(context, argument)) {
      return std::nullopt;
    }
    arguments.push_back(std::move(argument));
    more = rpSyntaxExpectComma(context) && lexer.Accept(TokenKind::OpenParen);
  }
  if (!lexer.Accept(TokenKind::CloseParen)) {
    return std::nullopt;
  }
  return arguments;
}

void rpReadWebServiceSettings(RPCompileContext& context, RPWebServiceSettings& settings) {
  runtime::Tokenizer& lexer = *context.tokenizer;
  // Stays -1 when the block names no result set parameter, and is set before the first possible
  // return so that callers always find a defined value.
  settings.resultSetParameter = -1;
  if (!lexer.Accept(TokenKind::OpenParen)) {
    return;
  }
  while (auto word = rpSyntaxReadWord(context)) {
    const std::int16_t code = rpKeywordLookup(*word, kWebServiceKeywords);
    if (code < 0 || !rpSyntaxExpectEquals(context)) {
      return;
    }
    const auto setting = static_cast<WebServiceWord>(code);
    if (setting == WebServiceWord::ResultSetParm) {
      if (!rpSyntaxReadLong(context, settings.resultSetParameter)) {
        return;
      }
      continue;
    }
    auto value = rpSyntaxReadString(context);
    if (!value) {
      return;
    }
    // Indexed by the keyword's code, so the order of these eight members has to follow the values
    // of WebServiceWord. The number-valued ResultSetParm is dealt with above and must not reach
    // this table.
    std::u16string* slots[] = {
        &settings.assembly,         &settings.className, &settings.inputParameters, &settings.method,
        &settings.methodDefinition, &settings.nameSpace, &settings.structureName,   &settings.wsdl};
    *slots[code] = std::move(*value);
  }
  lexer.Accept(TokenKind::CloseParen);
}

// The numbers are cast to UpdateMethodType in MakeMethod, so they must agree with that enum; -1
// means no valid type. WS has to match exactly, by plain string comparison.
int rpReadMethodType(RPCompileContext& context) {
  auto word = rpSyntaxReadWord(context);
  if (!word) {
    return -1;
  }
  if (runtime::shCompareKeyword(*word, u"SQL") == 0) {
    return 0;
  }
  if (runtime::shCompareKeyword(*word, u"SP") == 0) {
    return 1;
  }
  return *word == u"WS" ? 3 : -1;
}

void rpReadCrosstabData(std::size_t index, std::u16string text, std::vector<std::u16string>& texts) {
  // Grows only when needed, so indexes may come in any order. Index 3 on an empty list makes four
  // entries, with 0 to 2 left empty; a repeated index replaces its text.
  if (texts.size() <= index) {
    texts.resize(index + 1);
  }
  texts[index] = std::move(text);
}

// Replaces each :name reference by the single character U+0001 and records the names in order, so
// the n-th mark written here belongs to placeholders[n]. "id = :emp_id and t = '12:30'" becomes
// "id = \x01 and t = '12:30'" with one placeholder, ":emp_id"; quoted text and comments are copied
// unchanged.
std::u16string rpConvertRetrieveText(RPTableRecord& record, std::u16string_view text) {
  enum class State { Normal, Quoted, Comment };
  auto isLetter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
  auto continuesName = [&](char16_t c) { return isLetter(c) || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$'; };
  std::u16string converted;
  converted.reserve(text.size());
  record.placeholders.clear();
  State state = State::Normal;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const char16_t next = i + 1 < text.size() ? text[i + 1] : u'\0';
    // An embedded null ends the statement, and whatever follows it is dropped.
    if (c == u'\0') {
      break;
    }
    switch (state) {
      case State::Normal:
        if (c == u'/' && next == u'*') {
          converted += u"/*";
          ++i;
          state = State::Comment;
        } else if (c == u':' && next == u':') {
          // A cast ("41::int"), never an argument reference.
          converted += u"::";
          // Both colons are consumed together; otherwise the second one in "41::int" would be seen
          // next and read as a reference named int.
          ++i;
        } else if (c == u':' && isLetter(next)) {
          std::size_t end = i + 1;
          while (end < text.size() && continuesName(text[end])) {
            ++end;
          }
          // The name keeps its colon, which rpMatchPlaceholders strips again. The 0 is provisional
          // until that function fills in the argument's index.
          record.placeholders.push_back({std::u16string(text.substr(i, end - i)), 0});
          converted.push_back(u'\x01');
          // Leaves i on the last character of the name, since the loop's own increment then moves
          // past it.
          i = end - 1;
        } else {
          if (c == u'\'') {
            state = State::Quoted;
          }
          converted.push_back(c);
        }
        break;
      case State::Quoted:
        // A doubled quote is an escaped one and keeps the state at Quoted, so in 'it''s :x' the :x
        // is still literal text.
        if (c == u'\'' && next == u'\'') {
          converted += u"''";
          ++i;
        } else {
          if (c == u'\'') {
            state = State::Normal;
          }
          converted.push_back(c);
        }
        break;
      case State::Comment:
        if (c == u'*' && next == u'/') {
          converted += u"*/";
          ++i;
          state = State::Normal;
        } else {
          converted.push_back(c);
        }
        break;
    }
  }
  return converted;
}

// Requires retrieveArgs to be filled already. A name used twice has two placeholders pointing at
// the same argument, and a statement without references succeeds trivially. The stored index
// counts from 0 in the order the arguments were declared.
bool rpMatchPlaceholders(RPTableRecord& record) {
  for (RPPlaceholder& placeholder : record.placeholders) {
    const std::u16string_view name = std::u16string_view(placeholder.name).substr(1);
    auto match = std::find_if(record.retrieveArgs.begin(), record.retrieveArgs.end(),
                              [&](const RPRetrieveArg& arg) { return runtime::shCompareKeyword(arg.name, name) == 0; });
    if (match == record.retrieveArgs.end()) {
      return false;
    }
    placeholder.argument = static_cast<std::int16_t>(match - record.retrieveArgs.begin());
  }
  return true;
}

void rpResolveUpdateArgColumns(const RPTableRecord& record, std::vector<RPUpdateArg>& arguments) {
  // With a transaction of the host's attached the names are compared as its database compares them, without
  // regard to case; without one they must match exactly.
  const bool caseBlind = record.hostTransaction != nullptr;
  const auto same = [caseBlind](std::u16string_view a, std::u16string_view b) {
    return caseBlind ? runtime::shEqualsExprName(a, b) : a == b;
  };
  for (RPUpdateArg& arg : arguments) {
    if (arg.kind != UpdateArgKind::Column) {
      continue;
    }
    // Starts at 1 to pass over the row column. The loop runs on after a match, so if several
    // columns fit, the highest number is kept; if none fits, arg.column is left as it was.
    for (int i = 1; i < record.ColumnCount(); ++i) {
      const RPColumnDef& column = record.columns[static_cast<std::size_t>(i)];
      if (same(arg.name, column.dbName) || same(arg.name, column.name)) {
        arg.column = static_cast<std::int16_t>(i);
      }
    }
  }
}

// Returns 0 on success and 1 on any failure. Keywords may come in any order because nothing is
// interpreted across properties until the loop has ended.
int rpReadTableClause(RPCompileContext& context) {
  RPInstance& instance = *context.instance;
  RPTableClauseParts parts;
  while (auto word = rpSyntaxReadWord(context)) {
    const RPTableProperty* row = rpFindTableProperty(*word);
    if (row == nullptr) {
      return 1;
    }
    std::int32_t index = 0;
    // The index is optional even for an indexed keyword: without a parenthesis it stays 0. For
    // other keywords a parenthesis here fails at the "=" check.
    if (row->indexed && context.tokenizer->Accept(TokenKind::OpenParen)) {
      if (!rpSyntaxReadLong(context, index) || index < 0 || index > kMaxCrosstabIndex ||
          !context.tokenizer->Accept(TokenKind::CloseParen)) {
        return 1;
      }
    }
    if (!rpSyntaxExpectEquals(context)) {
      return 1;
    }
    if (row->read == nullptr || !row->read(context, row->word, index, parts)) {
      return 1;
    }
    if (parts.columns.size() > kMaxColumns) {
      return 1;
    }
  }

  auto record = std::make_unique<RPTableRecord>();
  record->instance = &instance;
  if (parts.updateTable) {
    record->updateTable = std::move(*parts.updateTable);
  }
  record->crosstabData = std::move(parts.crosstabData);
  record->primary = std::make_unique<RPDataBuffer>();
  record->deleted = std::make_unique<RPDeleteBuffer>();
  record->filter = std::make_unique<RPFilterBuffer>();

  // Column 0 stands for the row itself, so that a column's number equals its index in the vector;
  // loops over real columns therefore start at 1.
  RPColumnDef row;
  row.type = ColumnType::Row;
  row.size = 26;
  record->columns.push_back(std::move(row));
  for (RPColumnDef& column : parts.columns) {
    // One column with this flag is enough to raise it on the row column too, where it can be
    // tested without going through the others.
    if (column.flagsB.Has(ColumnFlagB::CriteriaDialog)) {
      record->columns.front().flagsB.Set(ColumnFlagB::CriteriaDialog);
    }
    record->columns.push_back(std::move(column));
  }
  for (int i = 1; i < record->ColumnCount(); ++i) {
    const RPColumnDef& column = record->columns[static_cast<std::size_t>(i)];
    // A computed column is never recorded as a key, even if its key flag is set. Blob columns are
    // counted separately from both.
    if (column.compute) {
      ++record->computedColumns;
    } else if (column.flagsB.Has(ColumnFlagB::Key)) {
      record->keyColumns.push_back(static_cast<std::int16_t>(i));
    }
    if (IsBlobType(column.type)) {
      ++record->blobColumns;
    }
  }

  const bool anyMethod = parts.insertMethod.type || parts.insertMethod.service || parts.deleteMethod.type ||
                         parts.deleteMethod.service || parts.updateMethod.type || parts.updateMethod.service;
  if (anyMethod) {
    record->deleteMethod = MakeMethod(parts.deleteMethod);
    record->insertMethod = MakeMethod(parts.insertMethod);
    record->updateMethod = MakeMethod(parts.updateMethod);
    // Has to follow the filling of record->columns, as the names in the arguments are looked up
    // there.
    for (auto* method : {record->deleteMethod.get(), record->insertMethod.get(), record->updateMethod.get()}) {
      if (method != nullptr) {
        rpResolveUpdateArgColumns(*record, method->arguments);
      }
    }
  }

  record->flags.Set(TableFlag::UpdateKeyInPlace, parts.updateKeyInPlace);
  record->storageMode = parts.storage;
  record->primary->storageMode = parts.storage;
  record->deleted->storageMode = parts.storage;
  record->filter->storageMode = parts.storage;
  record->updateWhere = static_cast<UpdateWhere>(parts.updateWhere);
  if (parts.language) {
    record->language = std::move(*parts.language);
  }
  // If several sources are given, the first in this chain wins: retrieve, then procedure, unbound
  // and web service. Only the two statement forms go through rpConvertRetrieveText and can have
  // placeholders.
  if (parts.retrieve) {
    record->retrieveStatement = rpConvertRetrieveText(*record, *parts.retrieve);
    record->sourceKind = SourceKind::Sql;
  } else if (parts.procedure) {
    record->retrieveStatement = rpConvertRetrieveText(*record, *parts.procedure);
    record->sourceKind = SourceKind::Procedure;
  } else if (parts.unbound) {
    record->sourceKind = SourceKind::Unbound;
  } else if (parts.service) {
    record->webService = std::make_unique<RPWebServiceSettings>(std::move(*parts.service));
    record->sourceKind = SourceKind::WebService;
  }
  record->flags.Set(TableFlag::RetrieveAsNeeded, parts.retrieveAsNeeded);
  if (parts.sort) {
    // The finishing pass parses the text into the sort keys; until then it is one placeholder key.
    record->sortKeys.push_back({rpSyntaxKeepSortText(context, Trimmed(*parts.sort))});
    record->hasSortKeys = true;
  }
  if (parts.filter) {
    record->filter->filter = rpSyntaxKeepText(context, std::move(*parts.filter), attr_kind::kBoolean);
  }
  if (parts.arguments) {
    record->retrieveArgs = std::move(*parts.arguments);
  }
  if (parts.sortSequence) {
    record->sortSequence = std::move(*parts.sortSequence);
  }
  // Runs after the arguments have been moved into the record; earlier, every reference would go
  // unmatched. A statement using :emp_id without an argument of that name fails the clause.
  if (!rpMatchPlaceholders(*record)) {
    return 1;
  }
  // Only a complete record replaces the instance's table: a failed clause leaves the old one in place.
  instance.table = std::move(record);
  // The expression context is built from the instance, so the new table must be installed first.
  // The compile context only borrows the pointer, which the instance owns.
  rpBuildExprContext(instance);
  context.exprContext = instance.exprContext.get();
  context.exprContext->objectNames = &context.objectNames;
  return 0;
}

int rpAddTableColumn(RPCompileContext& context) {
  RPInstance& instance = *context.instance;
  if (!instance.table) {
    return 1;
  }
  if (!instance.exprContext) {
    rpBuildExprContext(instance);
  }
  auto column = rpReadColumnDef(context);
  if (!column) {
    return 1;
  }
  // Unnamed columns skip the check, so several can exist; a name that is already taken is refused
  // before the table is touched.
  if (!column->name.empty() && instance.exprContext->columnNames.contains(column->name)) {
    return 1;
  }
  RPTableRecord& table = *instance.table;
  // Both facts are noted now because the column is moved into the table before the counters are
  // updated.
  const bool computed = column->compute != nullptr;
  const bool blob = IsBlobType(column->type);
  // Looks for a dropped column whose slot can be reused, leaving out the row column. With columns
  // 0 to 3 and number 2 dropped, the new column becomes 2; with none dropped, it becomes 4.
  auto slot =
      std::find_if(table.columns.begin() + 1, table.columns.end(), [](const RPColumnDef& c) { return c.IsDropped(); });
  const std::int32_t number =
      slot != table.columns.end() ? static_cast<std::int32_t>(slot - table.columns.begin()) : table.ColumnCount();
  if (slot != table.columns.end()) {
    column->number = number;
    *slot = std::move(*column);
    --table.freeColumnSlots;
  } else {
    column->number = table.ColumnCount();
    table.columns.push_back(std::move(*column));
  }
  // Rows that exist take the column, empty, also where it took a dropped column's slot.
  rpRelayoutRowsForColumn(table, number);
  table.computedColumns = static_cast<std::int16_t>(table.computedColumns + (computed ? 1 : 0));
  table.blobColumns = static_cast<std::int16_t>(table.blobColumns + (blob ? 1 : 0));
  rpBuildExprContext(instance);
  // Taken again after the rebuild, as the earlier pointer may no longer be the instance's current
  // context.
  context.exprContext = instance.exprContext.get();
  if (context.registerNames) {
    context.exprContext->objectNames = &context.objectNames;
  }
  // The added column's rules compile against the table as it is now; one that does not stays a placeholder.
  RPColumnDef& added = table.columns[static_cast<std::size_t>(number)];
  // Done last, when the column is in its final slot and the rebuilt context knows it, so a rule
  // can refer to the column itself.
  rpSyntaxCompileKeptText(context, added.validation, attr_kind::kBoolean);
  rpSyntaxCompileKeptText(context, added.validationMessage, attr_kind::kString);
  return 0;
}

}  // namespace rp
