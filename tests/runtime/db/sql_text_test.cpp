// Literals, names, declared types, secrets and the structured query syntax: the texts the database layer writes.
#include <gtest/gtest.h>

#include "runtime/db/column_description.h"
#include "runtime/db/kfselect.h"
#include "runtime/db/secret_filter.h"
#include "runtime/db/sql_dialect.h"
#include "runtime/files/text_encoding.h"

namespace rp::runtime {
namespace {

// The three dialects differ in how a quote and a backslash are escaped, how bytes are written and
// which character quotes a name. The tests below copy a constant before changing a field, so that
// no test alters another's dialect.
const SqlDialect kStandard{};
const SqlDialect kEscapeString{StringEscaping::EscapeString, BinaryForm::HexDecode, u'"', u"", u""};
const SqlDialect kBackslash{StringEscaping::BackslashQuote, BinaryForm::HexLiteral, u'`', u"char(0)", u""};

TEST(SqlDialect, StringLiteralsKeepEveryCharacterInsideTheLiteral) {
  struct Case {
    const SqlDialect* dialect;
    std::u16string text;
    // No value means that the dialect cannot write the text as a literal, which a caller must
    // handle as a failure.
    std::optional<std::u16string> literal;
  };
  // A backslash is an ordinary character in the standard form, so doubling the quote is enough. In
  // an E'' string it escapes, so it must be doubled too: otherwise \'' would read as an escaped
  // quote and then the end of the literal, and the rest would run as SQL. A zero character splits
  // the text into pieces joined by ||. The texts holding one are built with a length, as a plain
  // pointer would stop at the zero.
  std::vector<Case> cases = {
      {&kStandard, u"it's", u"'it''s'"},
      {&kStandard, u"a\\' or 1=1 --", u"'a\\'' or 1=1 --'"},
      {&kStandard, std::u16string(u"a\0b", 3), u"'a'||char(0)||'b'"},
      {&kEscapeString, u"a\\' or 1=1 --", u"E'a\\\\'' or 1=1 --'"},
      {&kEscapeString, std::u16string(u"a\0b", 3), std::nullopt},
      {&kBackslash, u"a\\'b", u"'a\\\\\\'b'"},
      {&kBackslash, std::u16string(u"\0", 1), u"''||char(0)||''"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.dialect->StringLiteral(c.text), c.literal) << Utf16ToUtf8(c.text);
  }
}

TEST(SqlDialect, ValueLiterals) {
  DateTime date;
  // kNoTime as the hour leaves a value with a date only, so its literal has no time part.
  shDateTimeBuild(date, 2024, 2, 29, kNoTime, 0, 0, 0);
  DateTime time;
  // The reverse case: the year carries the no-date mark, and only 07:05:09 is written.
  shDateTimeBuild(time, kNoDate + 1900, 1, 1, 7, 5, 9, 0);
  DateTime stamp;
  // The last argument is in microseconds and is padded to six digits, so 120 gives .000120 and not
  // .120.
  shDateTimeBuild(stamp, 1999, 12, 31, 23, 59, 59, 120);
  Decimal minus;
  // The decimal keeps the places it was read with, so the trailing zero of -2.50 reaches the
  // literal.
  shDecFromText(minus, u"-2.50");
  struct Case {
    const SqlDialect* dialect;
    DbValue value;
    std::optional<std::u16string> literal;
  };
  // 9e999 is far beyond the largest double, about 1.8e308, and so stands for infinity in a dialect
  // that accepts it. A dialect without such a form gives no literal, and neither does NaN in the
  // standard one.
  std::vector<Case> cases = {
      {&kStandard, date, u"'2024-02-29'"},
      {&kStandard, time, u"'07:05:09'"},
      {&kStandard, stamp, u"'1999-12-31 23:59:59.000120'"},
      {&kStandard, DbBytes{0x00, 0xAB, 0x27}, u"X'00AB27'"},
      {&kEscapeString, DbBytes{0x00, 0xAB}, u"decode('00AB', 'hex')"},
      {&kStandard, 0.1, u"0.1"},
      {&kStandard, 1e300, u"1e+300"},
      {&kStandard, -2.0, u" -2"},  // "1-" followed by this never makes a comment
      {&kStandard, std::numeric_limits<double>::infinity(), u"9e999"},
      {&kEscapeString, std::numeric_limits<double>::infinity(), std::nullopt},
      {&kStandard, std::numeric_limits<double>::quiet_NaN(), std::nullopt},
      {&kStandard, std::int64_t{-5}, u" -5"},
      {&kStandard, minus, u" -2.50"},
      {&kStandard, std::monostate{}, u"NULL"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.dialect->Literal(c.value), c.literal) << c.value.index();
  }
}

TEST(SqlDialect, PlainNamesStayUnquoted) {
  // A name stays plain only if it has the form of an ordinary identifier and is not a reserved
  // word. A blank, a quote or a leading digit forces quoting, and the check for reserved words
  // ignores case and compares the whole name, so "orders" passes where "order" does not.
  EXPECT_EQ(kStandard.IdentifierForm(u"emp_id"), u"");
  EXPECT_EQ(kStandard.IdentifierForm(u"Order Lines"), u"\"Order Lines\"");
  EXPECT_EQ(kStandard.IdentifierForm(u"a\"b"), u"\"a\"\"b\"");
  EXPECT_EQ(kStandard.IdentifierForm(u"1st"), u"\"1st\"");
  EXPECT_EQ(kBackslash.IdentifierForm(u"x y"), u"`x y`");
  // A reserved word names a column only when quoted.
  EXPECT_EQ(kStandard.IdentifierForm(u"Select"), u"\"Select\"");
  EXPECT_EQ(kStandard.IdentifierForm(u"order"), u"\"order\"");
  EXPECT_EQ(kStandard.IdentifierForm(u"orders"), u"");
  // An owner and its table are quoted each on its own.
  EXPECT_EQ(kStandard.QualifiedNameForm(u"sales.Odd Name"), u"sales.\"Odd Name\"");
  EXPECT_EQ(kStandard.QualifiedNameForm(u"My Schema.orders"), u"\"My Schema\".orders");
  EXPECT_EQ(kStandard.QualifiedNameForm(u"orders"), u"orders");
}

// An unquoted name is folded by the database, so a name that folding would change must be quoted
// to reach its table. With lower folding "Track" would be looked up as "track"; with upper folding
// only "TRACK" can stay plain. The standard dialect as it stands leaves "Track" plain.
TEST(SqlDialect, NamesAreQuotedOnceAsTheFoldingOfTheDatabaseNeeds) {
  SqlDialect lower = kEscapeString;
  lower.unquotedCase = IdentifierCase::Lower;
  SqlDialect upper = kStandard;
  upper.unquotedCase = IdentifierCase::Upper;
  struct Case {
    const SqlDialect* dialect;
    const char16_t* name;
    const char16_t* form;  // as QualifiedNameForm writes it
  };
  // A name already in quotes is taken as quoted only if each quote inside it is doubled. In "a"b"
  // the inner quote is single, so all three quotes are part of the name: doubled they make six,
  // and the enclosing pair makes eight.
  const Case cases[] = {
      {&lower, u"Track", u"\"Track\""},
      {&lower, u"track", u"track"},
      {&lower, u"\"Track\"", u"\"Track\""},  // quoted by its writer: once, not again
      {&lower, u"public.Track", u"public.\"Track\""},
      {&lower, u"\"My.Schema\".\"Track\"", u"\"My.Schema\".\"Track\""},  // a quoted dot stays in its part
      {&lower, u"\"a\"\"b\"", u"\"a\"\"b\""},
      {&lower, u"\"a\"b\"", u"\"\"\"a\"\"b\"\"\""},  // not a quoted name: a lone quote inside
      {&upper, u"TRACK", u"TRACK"},
      {&upper, u"Track", u"\"Track\""},
      {&kStandard, u"Track", u"Track"},
      {&kStandard, u"\"Track\"", u"\"Track\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.dialect->QualifiedNameForm(c.name), c.form) << Utf16ToUtf8(c.name);
  }
  // The last part keeps its quotes, so it can go straight into SQL, and a dot within quotes does
  // not divide. UnquotedName gives the bare name instead, turning doubled quotes back into single
  // ones.
  EXPECT_EQ(lower.LastNamePart(u"\"My.Schema\".\"Track.Id\""), u"\"Track.Id\"");
  EXPECT_EQ(lower.LastNamePart(u"Track.TrackId"), u"TrackId");
  EXPECT_EQ(lower.UnquotedName(u"\"a\"\"b\""), u"a\"b");
  EXPECT_EQ(lower.UnquotedName(u"TrackId"), u"TrackId");
  SqlDialect rounding = kStandard;
  EXPECT_EQ(rounding.RoundedColumn(u"\"UnitPrice\"", 2), u"ROUND(\"UnitPrice\", 2)");
  // The form is a template: {} takes the column as already quoted and {places} the number of
  // places. A cast is needed where ROUND with two arguments accepts only NUMERIC.
  rounding.roundForm = u"ROUND(CAST({} AS NUMERIC), {places})";
  EXPECT_EQ(rounding.RoundedColumn(u"price", 0), u"ROUND(CAST(price AS NUMERIC), 0)");
}

// Type names are read without regard to case, and blanks within the parentheses are skipped. Of a
// decimal only the scale is kept, at most 30, so numeric(40,99) gives decimal(30). A bigint
// becomes a decimal without places because a long cannot hold its whole range, and an unknown type
// falls back to text.
TEST(ColumnTypes, DeclaredTypesGiveTheEngineTypes) {
  struct Case {
    const char16_t* declared;
    const char* type;
  };
  for (const Case& c :
       {Case{u"varchar(20)", "char(20)"}, Case{u"CHARACTER VARYING(5)", "char(5)"}, Case{u"text", "char(0)"},
        Case{u"INTEGER", "long"}, Case{u"bigint", "decimal(0)"}, Case{u"INT8", "decimal(0)"}, Case{u"DOUBLE", "number"},
        Case{u"double precision", "number"}, Case{u"real", "number"}, Case{u"DECIMAL(12,2)", "decimal(2)"},
        Case{u"numeric( 9 , 4 )", "decimal(4)"}, Case{u"decimal", "decimal(0)"}, Case{u"DATE", "date"},
        Case{u"TIME", "time"}, Case{u"DATETIME", "datetime"}, Case{u"timestamp", "datetime"}, Case{u"blob", "blob"},
        Case{u"strange", "char(0)"}, Case{u"numeric(40,99)", "decimal(30)"}}) {
    // TypeText works on a column description, so the three parts that were read are copied into
    // one, and type, length and scale are checked together through one text.
    DeclaredType type = ReadDeclaredType(c.declared);
    ColumnDescription column;
    column.type = type.type;
    column.length = type.length;
    column.scale = type.scale;
    EXPECT_EQ(Utf16ToUtf8(TypeText(column)), c.type) << Utf16ToUtf8(c.declared);
  }
}

TEST(Secrets, PasswordsAreRemovedFromMessages) {
  // The key is found in any case. A value in braces may hold semicolons and ends at the closing
  // brace, so the secret is "se;cr" and what follows the brace is left out.
  std::u16string target = u"Driver=x;UID=me;pwd={se;cr}et};Server=h";
  EXPECT_EQ(ConnectionSecret(target), u"se;cr");
  EXPECT_EQ(ConnectionSecret(u"Driver=x;Password=abc"), u"abc");
  EXPECT_EQ(ConnectionSecret(u"Driver=x"), u"");
  // The known secret is masked wherever it stands, even far from any key. A PWD or PASSWORD value
  // is also masked by its key, up to the semicolon or, when in braces, through the closing brace.
  EXPECT_EQ(RemoveSecrets(u"login for me with se;cr failed", u"se;cr"), u"login for me with *** failed");
  EXPECT_EQ(RemoveSecrets(u"bad string Driver=x;PWD=hunter2;Server=h", u""), u"bad string Driver=x;PWD=***;Server=h");
  EXPECT_EQ(RemoveSecrets(u"PASSWORD={a;b} rest", u""), u"PASSWORD=*** rest");
  // The password of an address, wherever it stands; the user, the host and an address without one stay.
  const std::pair<std::u16string, std::u16string> addresses[] = {
      {u"https://clerk:s3cr@t@h:8443/s?wsdl", u"https://clerk:***@h:8443/s?wsdl"},
      {u"at http://a:b@h and ftp://c:d@i/x", u"at http://a:***@h and ftp://c:***@i/x"},
      {u"http://clerk@h/s and http://h/s?u=x:y@z", u"http://clerk@h/s and http://h/s?u=x:y@z"},
      {u"'http://a:pw@h'", u"'http://a:***@h'"},
  };
  // In an address the password runs from the colon after the user to the last @ before the path.
  // In the first case it is "s3cr@t": ending it at the first @ would leave its last letter on
  // show. A colon and an @ after the question mark belong to the query and stay.
  for (const auto& [text, shown] : addresses) EXPECT_EQ(RemoveSecrets(text, u""), shown);
}

// COLUMN and COMPUTE fill the select list in the order given. A plain JOIN becomes a condition
// placed before those of WHERE, which then go in parentheses so that an "or" among them cannot
// undo the join; an OUTER one becomes a LEFT OUTER JOIN with its own ON. ORDER and ARG stand after
// the closing parenthesis, and ARG leaves no SQL of its own: the :low placeholder stays for
// binding.
TEST(KfSelect, ConvertsToSql) {
  struct Case {
    const char16_t* statement;
    const char16_t* sql;
  };
  // Parentheses inside the quoted expressions are copied as text and do not count as the
  // statement's own structure: "((qty" and "10)" balance only once all conditions are joined.
  // Names are quoted part by part, so Order Lines.qty gets quotes around the table alone.
  std::vector<Case> cases = {
      {u"KFSELECT(TABLE(NAME=\"emp\") COLUMN(NAME=\"emp.id\") COLUMN(NAME=\"emp.name\"))",
       u"SELECT emp.id, emp.name FROM emp"},
      {u"kfselect( DISTINCT=yes TABLE(NAME=\"emp\") COLUMN(NAME=\"emp.dept\"))", u"SELECT DISTINCT emp.dept FROM emp"},
      {u"KFSELECT(TABLE(NAME=\"emp\") TABLE(NAME=\"dept\") COLUMN(NAME=\"emp.id\") COMPUTE(NAME=\"emp.pay * 12\") "
       u"JOIN(LEFT=\"emp.dept\" OP=\"=\" RIGHT=\"dept.id\") "
       u"WHERE(EXP1=\"emp.pay\" OP=\">\" EXP2=\":low\" LOGIC=\"or\") WHERE(EXP1=\"emp.id\" OP=\"=\" EXP2=\"1\")) "
       u"ORDER(NAME=\"emp.id\" ASC=no) ORDER(NAME=\"2\" ASC=yes) ARG(NAME=\"low\" TYPE=number)",
       u"SELECT emp.id, emp.pay * 12 FROM emp, dept WHERE emp.dept = dept.id AND (emp.pay > :low or emp.id = 1) "
       u"ORDER BY emp.id DESC, 2 ASC"},
      {u"KFSELECT(TABLE(NAME=\"emp\") TABLE(NAME=\"dept\") COLUMN(NAME=\"emp.id\") "
       u"JOIN(LEFT=\"emp.dept\" OP=\"=\" RIGHT=\"dept.id\" OUTER=\"left\") GROUP(NAME=\"emp.id\") "
       u"HAVING(EXP1=\"count(*)\" OP=\">\" EXP2=\"1\"))",
       u"SELECT emp.id FROM emp LEFT OUTER JOIN dept ON emp.dept = dept.id GROUP BY emp.id HAVING count(*) > 1"},
      // What query mode writes: parentheses inside the expressions, quotes escaped with "~".
      {u"KFSELECT(TABLE(NAME=\"Order Lines\") COLUMN(NAME=\"Order Lines.qty\") "
       u"WHERE(EXP1 = \"((qty\" OP = \"=\" EXP2 = \"10)\" LOGIC = \"and\") "
       u"WHERE(EXP1 = \"(name\" OP = \"=\" EXP2 = \"'a~\"b'))\"))",
       u"SELECT \"Order Lines\".qty FROM \"Order Lines\" WHERE ((qty = 10) and (name = 'a\"b'))"},
  };
  for (const Case& c : cases) {
    KfSelectResult result = ConvertKfSelect(c.statement, kStandard);
    // The error is compared first, so that a failed conversion shows its reason and not only a
    // missing statement.
    EXPECT_EQ(Utf16ToUtf8(result.error), "");
    EXPECT_EQ(Utf16ToUtf8(result.sql), Utf16ToUtf8(c.sql));
  }
}

TEST(KfSelect, MalformedStatementsFail) {
  // In order: not a KFSELECT, outer parenthesis left open, no columns, a quote left open, an
  // unknown clause, and an outer join to a table that is not listed.
  for (const char16_t* statement :
       {u"select 1", u"KFSELECT(TABLE(NAME=\"t\")", u"KFSELECT(TABLE(NAME=\"t\"))",
        u"KFSELECT(TABLE(NAME=\"t\") COLUMN(NAME=\"t.a))",
        u"KFSELECT(TABLE(NAME=\"t\") COLUMN(NAME=\"t.a\") BOGUS(X=1))",
        u"KFSELECT(TABLE(NAME=\"t\") COLUMN(NAME=\"t.a\") JOIN(LEFT=\"t.a\" OP=\"=\" RIGHT=\"u.b\" OUTER=\"left\"))"}) {
    KfSelectResult result = ConvertKfSelect(statement, kStandard);
    EXPECT_FALSE(result.error.empty()) << Utf16ToUtf8(statement);
    // No half-built SQL comes with an error, so a caller cannot run part of a statement by
    // mistake.
    EXPECT_TRUE(result.sql.empty());
  }
}

}  // namespace
}  // namespace rp::runtime
