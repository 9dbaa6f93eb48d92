// Every operator, built-in function and typed variant through evaluate(), with the null rules and the quirks that
// callers can see.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/tree.h"
#include "eval_fixture.h"
#include "runtime/script/script_context.h"
#include "runtime/settings/regional_settings.h"

namespace rp::test {
namespace {

// Compiles expression texts, evaluates them on a small table and compares the rendered value with
// a literal text. Most tests hand pairs of text and result to ExpectValues, with a context row
// counted from 0 that is row 0 when left out; a few compile by hand to reach the number evaluator
// or to rewire a name. The tests prepare the state that evaluation reads: the instance with its
// tree, flags and script context, the computed fields, the retrieval arguments and the aggregate
// cells. The clock and the regional settings are set outside the fixture, so the tests that change
// them put them back.
TEST_F(EvalTest, Arithmetic) {
  // Powers group to the left, (2 ^ 3) ^ 2 = 64, and the minus sign binds tighter than the power,
  // (-2) ^ 2 = 4. Division by zero gives null, not infinity. A negative base works with the
  // exponent 1/3, where -27 gives -3, but 0.25, 0.5 and 0.4 give null.
  ExpectValues({{"1 + 2 * 3", "7"},
                {"2 ^ 3 ^ 2", "64"},
                {"-2 ^ 2", "4"},
                {"7 / 2", "3.5"},
                {"1 - 3", "-2"},
                {"-salary", "-1000"},
                {"1 / 0", "null"},
                {"0 / 0", "null"},
                {"1 / salary[1]", "null"},
                {"(-27) ^ (1/3)", "-3"},
                {"(-8) ^ (1/3)", "-2"},
                {"(-16) ^ 0.25", "null"},
                {"(-4) ^ 0.5", "null"},
                {"(-8) ^ 0.4", "null"},
                {"2 ^ -1", "0.5"},
                {"0 ^ 0", "1"},
                {"0.1 + 0.2", "0.30000000000000004"}});
}

// Out-of-range input does not end the same way everywhere, and callers can see the difference:
// sqrt(-1), fact(0) and rand(0) give null, while log(0) gives -inf and mod(5, 0) and acos(2) give
// nan. fact(171) is null because 170! is the largest factorial a double can hold.
TEST_F(EvalTest, NumberFunctions) {
  // int() goes down, so -2.5 gives -3, while truncate() goes towards zero. round() takes halves
  // away from zero and makes up for binary error: 1.005 is stored slightly below its decimal value
  // and still gives 1.01. In the same way truncate(0.29, 2) stays 0.29 although 0.29 * 100 falls
  // just short of 29 in doubles. Where scaling would overflow, as with 1e308, the value comes back
  // unchanged. rgb() puts red in the lowest byte, 255 + 128 * 256 = 33023, and wraps a component
  // at 256.
  ExpectValues({{"int(-2.5)", "-3"},
                {"int(2.5)", "2"},
                {"ceiling(2.1)", "3"},
                {"round(2.5, 0)", "3"},
                {"round(-2.5, 0)", "-3"},
                {"round(1.005, 2)", "1.01"},
                {"round(-1.005, 2)", "-1.01"},
                {"round(0.285, 2)", "0.29"},
                {"round(1250, -2)", "1300"},
                {"round(1e308, 2)", "1e+308"},
                {"round(-1e308, 2)", "-1e+308"},
                {"round(1.5, 400)", "1.5"},
                {"round(1250, -400)", "0"},
                {"truncate(-1e308, 30)", "-1e+308"},
                {"truncate(1250, -400)", "0"},
                {"round(1, salary[1])", "null"},
                {"truncate(-1.99, 0)", "-1"},
                {"truncate(0.29, 2)", "0.29"},
                {"truncate(1.999999999999999, 0)", "2"},
                {"sign(-3)", "-1"},
                {"sign(0)", "0"},
                {"sign(4)", "1"},
                {"abs(-3)", "3"},
                {"fact(0)", "null"},
                {"fact(1)", "1"},
                {"fact(5)", "120"},
                {"fact(2.5)", "null"},
                {"fact(171)", "null"},
                {"fact(-1)", "null"},
                {"sqrt(-1)", "null"},
                {"sqrt(0)", "0"},
                {"sqrt(16)", "4"},
                {"log(0)", "-inf"},
                {"log(1)", "0"},
                {"logten(1000)", "3"},
                {"exp(0)", "1"},
                {"mod(5, 0)", "nan"},
                {"mod(-7, 3)", "-1"},
                {"mod(7.5, 2)", "1.5"},
                {"pi(1)", "3.141592653589793"},
                {"pi(2)", "6.283185307179586"},
                {"sin(0)", "0"},
                {"cos(0)", "1"},
                {"tan(0)", "0"},
                {"atan(0)", "0"},
                {"asin(1) * 2", "3.141592653589793"},
                {"acos(1)", "0"},
                {"acos(2)", "nan"},
                {"rand(0)", "null"},
                {"rand(-5)", "null"},
                {"rgb(255, 128, 0)", "33023"},
                {"rgb(256, 0, 0)", "0"},
                {"rgb(-1, 0, 0)", "255"},
                {"rgb(1, salary[1], 0)", "null"}});
  // The result is random, so the loop checks its range over twenty draws; it does not demand that
  // both 0 and 1 turn up.
  for (int i = 0; i < 20; ++i) {
    const std::string value = evaluate("rand(1)");
    EXPECT_TRUE(value == "0" || value == "1") << value;
  }
}

TEST_F(EvalTest, ColumnReferencesByType) {
  // salary[1] on row 0 reads row 1, whose salary is missing. The tables below use it as their
  // usual way to write a null number, which holds for context row 0 and not for the others.
  // salary[-1] is null for another reason: there is no row before the first.
  ExpectValues({{"name", "Ann"},
                {"salary", "1000"},
                {"salary.original", "900"},
                {"price", "12.50"},
                {"born", "1990-05-17"},
                {"stamp", "2020-01-31 08:05:09"},
                {"start", "08:30:00"},
                {"qty", "-7"},
                {"big", "4294967295"},
                {"ratio", "0.5"},
                {"salary[-1]", "null"},
                {"salary[1]", "null"},
                {"salary[2]", "2500"}});
  // The row that was never changed reads its current value as the original; the last row has no next row.
  ExpectValues({{"salary.original", "2500"}, {"salary[1]", "null"}, {"price + 1", "-2.25"}}, 2);
  // An empty text is a value; a missing item is null.
  ExpectValues({{"name", ""},
                {"len(name)", "0"},
                {"salary", "null"},
                {"isnull(salary)", "true"},
                {"isnull(name)", "false"},
                {"isnull(born)", "true"},
                // A truth value is never null, whatever its operands.
                {"isnull(salary > 1)", "false"},
                {"isnull(name = '')", "false"}},
               1);
}

TEST_F(EvalTest, RowFunctions) {
  // getrow() counts from 1 while the context row counts from 0, so context row 2 answers 3. It is
  // asked again after rowcount() and must still give the same row.
  ExpectValues({{"getrow()", "1"}, {"rowcount()", "3"}, {"getrow()", "1"}});
  ExpectValues({{"getrow()", "3"}}, 2);
  // Without an argument the functions look at the context row; with one they take a row number
  // from 1. A number outside 1 to 3 gives false, not null.
  ExpectValues({{"isrowmodified()", "true"},
                {"isrownew()", "false"},
                {"isselected()", "true"},
                {"isrownew(2)", "true"},
                {"isrowmodified(0)", "false"},
                {"isrowmodified(4)", "false"},
                {"isselected(3)", "false"}});
}

TEST_F(EvalTest, IsExpandedReadsTheTreeNodes) {
  EXPECT_EQ(evaluate("isexpanded(1, 1)"), "false");  // no tree
  // One group level over the leaves: rows 0 and 1 in the first group, row 2 in the second.
  instance_.treeNodes = std::make_unique<RPTree>(nullptr, 1);
  // The pair {1, 0} is left out on purpose: row 1 gets a leaf but no group node, which is what
  // isexpanded(2, 1) runs into.
  for (const auto& [row, level] : {std::pair{0, 0}, {0, 1}, {1, 1}, {2, 0}, {2, 1}})
    ASSERT_NE(instance_.treeNodes->Add(row, level, row * 40 + level * 20, 20), nullptr);
  // Row and level count from 0 here and from 1 in the expressions, so this collapses the node that
  // isexpanded(3, 1) reads.
  ASSERT_TRUE(instance_.treeNodes->Collapse(2, 0));
  ExpectValues({{"isexpanded(1, 1)", "true"},
                {"isexpanded(3, 1)", "false"},
                {"isexpanded(2, 1)", "false"},  // the row continues the group above: no node of its own
                {"isexpanded(1, 2)", "false"},  // leaves do not expand
                {"isexpanded(0, 1)", "false"},
                {"isexpanded(4, 1)", "false"},
                {"isexpanded(1, salary[-1])", "true"},    // a null level means the first
                {"isexpanded(salary[-1], 1)", "true"}});  // a null row means the context row
  // The text that gave true on row 0 now reads the collapsed node of row 2. salary[-1] is still
  // null here, since it reads the missing salary of row 1.
  ExpectValues({{"isexpanded(salary[-1], 1)", "false"}}, 2);
}

// Any change to the operators has to keep three things apart: numbers are compared with a
// tolerance in some operators, texts by different rules for equality and order, and nulls never
// make a comparison true.
TEST_F(EvalTest, Comparisons) {
  // The = operator forgives the tiny gap between 0.1 + 0.2 and 0.3 but not a difference of 2e-15,
  // and <> forgives neither, so = and <> can both be true for the same operands. Texts ignore
  // trailing blanks, 'a' sorts before 'B' although its character code is higher, yet name = 'ann'
  // is false for Ann. A comparison with null is false, and not turns that into a plain true. A
  // date equals the datetime of its midnight under =, but not in a set or a range.
  ExpectValues({{"1 = 1.000000000000002", "false"},
                {"0.1 + 0.2 = 0.3", "true"},
                {"0.1 + 0.2 <> 0.3", "true"},
                {"1 < 2", "true"},
                {"2 <= 2", "true"},
                {"3 > 2", "true"},
                {"3 >= 4", "false"},
                {"salary[1] = salary[1]", "false"},
                {"salary[1] <> 5", "false"},
                {"not (salary[1] = 5)", "true"},
                {"not (1 = 1)", "false"},
                {"'abc  ' = 'abc'", "true"},
                {"'a' < 'B'", "true"},
                {"'b' > 'a'", "true"},
                {"name = 'Ann'", "true"},
                {"name = 'Ann   '", "true"},
                {"name = 'ann'", "false"},
                {"born = date('1990-05-17')", "true"},
                {"date('2000-01-01') = datetime(date('2000-01-01'))", "true"},
                {"date('2000-01-01') < datetime(date('2000-01-01'), time('00:00:01'))", "true"},
                {"date('2000-01-01') in (datetime(date('2000-01-01')))", "false"},
                {"date('2000-01-01') between datetime(date('2000-01-01')) and date('2000-01-05')", "false"},
                {"start = time('08:30:00')", "true"},
                {"start < time('09:00:00')", "true"},
                {"start = time(born)", "false"},
                {"time(stamp) = time('08:05:09')", "true"},
                {"price > 12", "true"},
                {"price = dec('12.5')", "true"},
                {"price >= 13", "false"}});
  // On row 1 start and price are missing, so even a value compared with itself gives false.
  ExpectValues({{"start = start", "false"}, {"not (start = start)", "true"}, {"price = price", "false"}}, 1);
  // The column-literal form ignores trailing blanks on both sides.
  ExpectValues({{"name = 'Bob'", "true"}, {"name = 'Bob '", "true"}, {"name = 'Bo'", "false"}}, 2);
}

TEST_F(EvalTest, LogicAndSets) {
  // A null in a set is passed over: 2 is still found behind it, and a null on the left is found
  // nowhere. Sets and ranges compare texts exactly, unlike =, so 'abc' is not in ('abc  ') and
  // lies below the bound 'abc '. Ranges include both ends, bounds in the wrong order match
  // nothing, and a null bound gives false. Decimals match numbers by value, so 12.50 is in (12.5,
  // 3).
  ExpectValues({{"1 = 1 and 2 = 2", "true"},
                {"1 = 1 and 2 = 3", "false"},
                {"1 = 2 or 2 = 2", "true"},
                {"1 = 2 or 2 = 3", "false"},
                {"not 1 = 2", "true"},
                {"2 in (1, salary[1], 2)", "true"},
                {"2 in (salary[1])", "false"},
                {"salary[1] in (1, 2)", "false"},
                {"2 not in (1, 3)", "true"},
                {"'abc' in ('abc  ')", "false"},
                {"'abc' in ('x', 'abc')", "true"},
                {"'abc' between 'abc ' and 'b'", "false"},
                {"'abc' between 'abc' and 'b'", "true"},
                {"5 between 5 and 5", "true"},
                {"5 between 6 and 4", "false"},
                {"5 not between 6 and 7", "true"},
                {"salary between 999 and salary[1]", "false"},
                {"start in (time('08:30:00'))", "true"},
                {"start between time('08:00:00') and time('09:00:00')", "true"},
                {"born in (date('1990-05-17'), date('2000-01-01'))", "true"},
                {"price in (12.5, 3)", "true"},
                {"price in (12.4, 3)", "false"},
                {"price between 12 and 13", "true"},
                {"price between dec('12.6') and 13", "false"}});
}

TEST_F(EvalTest, TestFunctions) {
  // The is... functions check whether a text could be converted, including the calendar: 2000 has
  // a February 29 and 2001 has not. A failed conversion, as in date('x'), gives a null that
  // isnull() sees.
  ExpectValues({{"isnumber('12.5')", "true"},
                {"isnumber('12a')", "false"},
                {"isdate('2000-02-29')", "true"},
                {"isdate('2001-02-29')", "false"},
                {"istime('08:05:09')", "true"},
                {"istime('25:00:00')", "false"},
                {"isnull(born)", "false"},
                {"isnull(start)", "false"},
                {"isnull(date('x'))", "true"}});
}

TEST_F(EvalTest, Like) {
  // Matching respects case and must cover the whole text. For 'abab' like '%ab' the first 'ab' is
  // not at the end, so the search has to go on to the second. A wildcard straight after % does not
  // act as in standard SQL: 'a%%' fails on 'abc', and '%_' matches 'a' but not 'ab'. The escape
  // character makes the next character literal, and a pattern that ends in a lone escape character
  // matches nothing here.
  ExpectValues({{"'abc' like 'a%'", "true"},
                {"'abc' like '%c'", "true"},
                {"'abc' like '%b%'", "true"},
                {"'abc' like 'a_c'", "true"},
                {"'abc' like 'A%'", "false"},
                {"'' like '%'", "true"},
                {"'' like ''", "true"},
                {"'' like '_'", "false"},
                {"'a' like ''", "false"},
                {"'abc' like 'a%%'", "false"},
                {"'ab' like '%_'", "false"},
                {"'a' like '%_'", "true"},
                {"'a%b' like 'a!%b' escape '!'", "true"},
                {"'axb' like 'a!%b' escape '!'", "false"},
                {"'ab' like 'ab!' escape '!'", "false"},
                {"'abab' like '%ab'", "true"},
                {"'xaby' like '%ab%'", "true"},
                {"'aab' like 'a%b'", "true"},
                {"'abc' not like 'x%'", "true"},
                {"name like 'A%'", "true"}});
  // On row 1 salary[1] is a real value, 2500 from row 2, so the first operand is an ordinary
  // false; the empty name then fails 'x%'.
  ExpectValues({{"salary[1] = 0 or (name like 'x%')", "false"}}, 1);
}

TEST_F(EvalTest, Match) {
  // The pattern may match anywhere in the text, as 'b.' does with the last two letters of 'abc'. A
  // malformed pattern such as '[' gives false and no error.
  ExpectValues({{"match('abc', '^a')", "true"},
                {"match('abc', 'x')", "false"},
                {"match('abc', '[')", "false"},
                {"match('abc', 'b.')", "true"}});
}

// Two families are covered: functions that count characters, and their twins ending in "a" that
// count bytes. For plain ASCII texts both give the same results, so the second table below uses
// characters outside ASCII to tell them apart.
TEST_F(EvalTest, StringFunctions) {
  // A fixed clock makes the text of today() predictable.
  runtime::SetDateTimeSource([] { return Stamp(2026, 12, 28, 17, 0, 5); });
  // Concatenation writes dates and times in the regional short form, drops the trailing zero of
  // 12.50 and becomes null when an operand is null. Counts outside the range differ by function:
  // left() with -1 gives nothing but right() with -1 gives the whole text, mid() reads a start of
  // 0 as 1, and space(0) gives one blank. replace() past the end appends, and with a negative
  // length it inserts. fill() stops at 32000 characters; one more gives null. In the RTF case \'26
  // is the hex code of the ampersand.
  ExpectValues({{"'a' + 1", "a1"},
                {"'a' + salary[1]", "null"},
                {"'a' + (1 = 1)", "atrue"},
                {"'x' + 'y'", "xy"},
                {"'x' + born", "x5/17/1990"},
                {"'x' + stamp", "x1/31/2020 8:05:09 AM"},
                {"'x' + start", "x8:30:00 AM"},
                {"'x' + price", "x12.5"},
                {"'x' + today()", "x12/28/2026 5:00:05 PM"},
                {"'x' + date(today())", "x12/28/2026"},
                {"left('abc', 0)", ""},
                {"left('abc', -1)", ""},
                {"left('abc', 10)", "abc"},
                {"left('abc', 2)", "ab"},
                {"right('abc', -1)", "abc"},
                {"right('abc', 0)", ""},
                {"right('abc', 2)", "bc"},
                {"mid('abcdef', 0, 2)", "ab"},
                {"mid('abc', 5)", ""},
                {"mid('abc', 2)", "bc"},
                {"mid('abc', 2, -1)", ""},
                {"mid('abcdef', 2, 3)", "bcd"},
                {"replace('abcdef', 2, 3, 'X')", "aXef"},
                {"replace('abc', 10, 1, 'X')", "abcX"},
                {"replace('abc', 1, -1, 'X')", "Xabc"},
                {"space(0)", " "},
                {"space(-3)", " "},
                {"space(2.9)", "  "},
                {"fill('-', 0)", ""},
                {"fill('ab', 5)", "ababa"},
                {"fill('ab', 32001)", "null"},
                {"fill('', 3)", ""},
                {"trim('  a b  ')", "a b"},
                {"lefttrim('  a ')", "a "},
                {"righttrim('  a  ')", "  a"},
                {"upper('abc')", "ABC"},
                {"lower('ABC')", "abc"},
                {"wordcap('mary ann-LEE')", "Mary Ann-lee"},
                {"striprtf('plain text')", "plain text"},
                {"striprtf(\"{\\rtf1 {\\b Bold} x\\'26y\\par}\")", "Bold x&y"},
                {"striprtf('{\\rtf1 damaged {\\b text')", "damaged text"},
                {"char(65)", "A"},
                {"char(65.9)", "A"},
                {"len(char(0))", "0"},
                {"asc(char(-1))", "65535"},
                {"asc('')", "0"},
                {"asc('A')", "65"},
                {"len('')", "0"},
                {"len(name)", "3"},
                {"len(string(salary[1]))", "null"},
                {"bitmap('x.png')", "x.png"},
                {"dayname(date('2026-12-28'))", "Monday"},
                {"dayname(date('x'))", "null"},
                {"lena('abc')", "3"},
                {"asca('A')", "65"},
                {"lefta('abc', 2)", "ab"},
                {"righta('abc', 2)", "bc"},
                {"mida('abcdef', 2, 3)", "bcd"},
                {"replacea('abcdef', 2, 3, 'X')", "aXef"},
                {"filla('ab', 3)", "aba"},
                {"chara(65)", "A"}});
  // The byte functions count in code page 1252 whatever the process's locale: the euro sign is one byte there, and
  // a text the code page cannot represent (omega) gives the empty text or -1.
  runtime::SetDateTimeSource({});
  // The sum packs two checks into one number: lefta keeps the euro sign and the 'a', so asc gives
  // 8364, len gives 2 and together they make 8366. asca and chara map the same sign to byte 128
  // and back.
  ExpectValues({{"lena(char(8364) + 'a')", "2"},
                {"asc(lefta(char(8364) + 'ab', 2)) + len(lefta(char(8364) + 'ab', 2))", "8366"},
                {"asca(char(8364))", "128"},
                {"asc(chara(128))", "8364"},
                {"lefta(char(937) + 'a', 2)", ""},
                {"lena(char(937))", "-1"},
                {"posa(char(937), 'a')", "-1"}});
}

// acos(2) is the NaN and 1e300 a number no integer type can hold; converting either directly to an
// integer is undefined in C++, so the functions must check first. Counts are clamped, which makes
// left('abc', 1e300) the whole text, while date and time functions give null. A NaN start lets
// pos() search from the beginning but makes lastpos() find nothing. In the rgb() case the huge red
// ends as 255, and the NaN and the huge negative number as 0.
TEST_F(EvalTest, HostileNumbersGiveNoValueOrClampedOnes) {
  // NaN, infinities and huge counts reach the functions that truncate; none of them may misbehave.
  ExpectValues({{"space(40000)", "null"},
                {"len(space(32000))", "32000"},
                {"fill('ab', 1e300)", "null"},
                {"date(acos(2), 1, 1)", "null"},
                {"date(2000, 1, 1e300)", "null"},
                {"pos('abc', 'a', acos(2))", "1"},
                {"lastpos('abc', 'a', acos(2))", "0"},
                {"left('abc', 1e300)", "abc"},
                {"right('abc', -1e300)", "abc"},
                {"mid('abc', acos(2))", "abc"},
                {"asc(char(1e300))", "65535"},
                {"relativedate(born, 1e300)", "null"},
                {"relativetime(start, acos(2))", "null"},
                {"rgb(1e300, acos(2), -1e300)", "255"},
                {"round(1, 400)", "1"},
                {"isselected(1e300)", "false"}});
}

TEST_F(EvalTest, ConcatenationLimit) {
  // 16000 + 16000 characters are exactly the limit of 32000. One character more turns the whole
  // result into null; the text is not cut.
  EXPECT_EQ(evaluate("len(fill('a', 16000) + fill('b', 16000))"), "32000");
  EXPECT_EQ(evaluate("len(fill('a', 16000) + fill('b', 16001))"), "null");
}

// Texts that are no number give 0 in number(), real(), long() and integer(), but long() answers
// null for '1.5' and '1e3', which are numbers without being whole ones. Values outside the type
// give 0 as well: long() has 32 bits and integer() 16, so '32768' gives 0 while the lower limit
// '-32768' is kept.
TEST_F(EvalTest, TextNumbers) {
  // Positions count from 1, and 0 means not found. A start below 1 is read as 1, except in
  // lastpos(), where 0 finds nothing. The start of lastpos() is the last character a match may
  // cover: 'bc' stands at 2 and 3 of 'abcabc', so a start of 2 gives 0. daynumber() counts Sunday
  // as 1, and daysafter() is negative when the second date is the earlier. hour(born) is null
  // because a date has no time part.
  ExpectValues({{"number('12abc')", "12"},
                {"number('abc')", "0"},
                {"number(' 1,234.5 ')", "1234.5"},
                {"real('abc')", "0"},
                {"real('2.5')", "2.5"},
                {"long('abc')", "0"},
                {"long('1.5')", "null"},
                {"long('1e3')", "null"},
                {"long('2147483648')", "0"},
                {"long('-2147483648')", "-2147483648"},
                {"integer('32768')", "0"},
                {"integer('-32768')", "-32768"},
                {"integer('12')", "12"},
                {"pos('abcabc', 'c')", "3"},
                {"pos('abcabc', 'c', 4)", "6"},
                {"pos('abc', 'C')", "0"},
                {"pos('abc', 'c', 10)", "0"},
                {"pos('abc', '')", "0"},
                {"pos('abc', 'a', 0)", "1"},
                {"pos('abc', 'a', -5)", "1"},
                {"pos('abc', 'a', salary[1])", "null"},
                {"lastpos('abcabc', 'c')", "6"},
                {"lastpos('abcabc', 'c', 5)", "3"},
                {"lastpos('abcabc', 'bc', 2)", "0"},
                {"lastpos('abc', 'a', 0)", "0"},
                {"posa('abcabc', 'c', 4)", "6"},
                {"month(date('2000-01-15'))", "1"},
                {"year(date('1999-12-31'))", "1999"},
                {"day(date('1999-12-31'))", "31"},
                {"hour(born)", "null"},
                {"hour(start)", "8"},
                {"minute(start)", "30"},
                {"second(stamp)", "9"},
                {"daynumber(date('2026-12-27'))", "1"},
                {"daynumber(date('2026-12-28'))", "2"},
                {"daysafter(date('2000-01-01'), date('2000-01-31'))", "30"},
                {"daysafter(date('2000-01-31'), date('2000-01-01'))", "-30"},
                {"secondsafter(time('08:00:00'), time('08:01:30'))", "90"},
                {"secondsafter(time(stamp), time(born))", "null"}});
}

TEST_F(EvalTest, NumberTextOfAnyLengthIsReadWhole) {
  const std::string digits(300, '1');
  // The value stands behind 290 zeros. Reading through a shorter fixed buffer would see zeros
  // alone and give "0", of length 1 and not 2.
  EXPECT_EQ(evaluate("len(string(number('" + std::string(290, '0') + "12')))"), "2");
  // 300 ones make about 1.11e299, just above the bound, so losing a single digit would make the
  // test fail.
  EXPECT_EQ(evaluate("number('" + digits + "') > 1e299"), "true");
  EXPECT_EQ(evaluate("real('" + digits + "') > 1e299"), "true");
}

TEST_F(EvalTest, AttributeTextReadAsNumber) {
  // The leading number of the text, 0 without one; a text of any length is read whole.
  struct TextCase {
    std::string text;
    double expected;
  };
  const TextCase cases[] = {{"12abc", 12},
                            {"abc", 0},
                            {" 2.5 cm", 2.5},
                            {std::string(300, '0') + "12abc", 12},
                            {std::string(299, '1'), 1.1111111111111112e298}};
  // The failure message shows the first 20 characters, since two of the texts are about 300 long.
  for (const TextCase& c : cases) {
    compile_.currentText = U16(c.text);
    AttrRef holder = rpCompileExpression(compile_, 37, true);
    ASSERT_NE(holder, nullptr);
    // The comparison is exact, so the 299 ones must come out as the very double that the literal
    // 1.1111111111111112e298 stands for.
    EXPECT_EQ(rpEvalNumber(holder.get(), Context()), c.expected) << c.text.substr(0, 20);
  }
  // The text holds a 7, a tab and an expression. The result must come from the expression: the
  // condition picks '3x', whose leading number is 3. Reading the part before the tab would give 7.
  compile_.currentText = u"7\tif(1 = 1, '3x', 'y')";
  AttrRef computed = rpCompileExpression(compile_, 37, true);
  ASSERT_NE(computed, nullptr);
  EXPECT_EQ(rpEvalNumber(computed.get(), Context()), 3);
}

TEST_F(EvalTest, DateTimeFunctions) {
  // Parts that make no valid date give null and do not roll over, and a month of 12.5 is refused,
  // not truncated. relativetime() stays within one day: from 00:00:10 it can go back 10 seconds to
  // midnight, but 11 give null. relativedate() follows the calendar, so one day after 2000-02-28
  // is the leap day. A datetime made from a date alone starts at midnight.
  ExpectValues({{"date('x')", "null"},
                {"date(0, 1, 1)", "null"},
                {"date(2000, 13, 1)", "null"},
                {"date(2000, 1, 32)", "null"},
                {"date(2000, 12.5, 1)", "null"},
                {"date(2000, 2, 3)", "2000-02-03"},
                {"date(stamp)", "2020-01-31"},
                {"time(stamp)", "08:05:09"},
                {"datetime(born)", "1990-05-17 00:00:00"},
                {"datetime(born, start)", "1990-05-17 08:30:00"},
                {"datetime(born, time('x'))", "null"},
                {"relativetime(time('23:59:59'), 1)", "null"},
                {"relativetime(time('00:00:10'), -10)", "00:00:00"},
                {"relativetime(time('00:00:10'), -11)", "null"},
                {"relativetime(time('08:00:00'), 90)", "08:01:30"},
                {"relativedate(date('2000-02-28'), 1)", "2000-02-29"},
                {"relativedate(date('2000-03-01'), -1)", "2000-02-29"},
                {"relativedate(date('x'), 1)", "null"},
                {"datetime('2020-01-31 08:05:09')", "2020-01-31 08:05:09"},
                {"time('x')", "null"},
                {"date('1/31/2020')", "2020-01-31"}});
}

TEST_F(EvalTest, TodayAndNowFollowTheClock) {
  runtime::SetDateTimeSource([] { return Stamp(2026, 12, 28, 17, 0, 5); });
  // today() carries the time of day as well; wrapping it in date() removes it, and now() gives the
  // time alone.
  ExpectValues({{"today()", "2026-12-28 17:00:05"}, {"now()", "17:00:05"}, {"date(today())", "2026-12-28"}});
  // The source was set outside the fixture, so the fixed moment would otherwise stay in force for
  // the tests that run later.
  runtime::SetDateTimeSource({});
}

TEST_F(EvalTest, StringOfWithFormats) {
  // The format decides the number of digits, so 12.50 with '0.000' gives 12.500. A format that is
  // itself null makes the result null, and so does a null date with the plain format 'yyyy'. In
  // the number formats the fourth section is the one used for null.
  ExpectValues({{"string(12.5)", "12.5"},
                {"string(salary[1])", "null"},
                {"string(1234.5, '#,##0.00')", "1,234.50"},
                {"string('abc')", "abc"},
                {"string(born, 'yyyy-mm-dd')", "1990-05-17"},
                {"string(start, 'hh:mm')", "08:30"},
                {"string(date('x'), 'yyyy')", "null"},
                {"string(price, '0.000')", "12.500"},
                {"string(salary, 'x' + salary[1])", "null"},
                // A null value with a format is the format's text for null, not null.
                {"string(salary[1], '0.00;-0.00;0;\"none\"')", "none"},
                {"string(price[1], '0.00;-0.00;0;\"none\"')", "none"}});
}

TEST_F(EvalTest, PageNumbersBecomeFoElementsWhileGeneratingXslFo) {
  // Without pages every page function answers 1, never null.
  ExpectValues({{"string(page(), '0')", "1"},
                {"string(pageabs(), '0')", "1"},
                {"string(pagecount(), '0')", "1"},
                {"string(pageacross() + pagecountacross(), '0')", "2"}});
  // From here the texts evaluated above give different results. The mark appears when the page
  // function itself is the formatted value; page() + 0 is arithmetic, needs a number and gives 1
  // again. A null format still makes the result null.
  instance_.state3.Set(State3::GeneratingXslFo);
  // The page functions yield one mark each (shown here as "?"), which the writer turns into a page element.
  ExpectValues({{"string(page(), '0')", "?"},
                {"string(pageabs(), '0')", "?"},
                // The document's page count is known only when it is laid out: its element stands for it.
                {"string(pagecount(), '0')", "?"},
                {"string(page() + 0, '0')", "1"},
                {"string(page(), 'x' + salary[1])", "null"}});
  instance_.state3.Clear(State3::GeneratingXslFo);
}

TEST_F(EvalTest, IfAndCase) {
  // A null condition counts as false, so if() takes its second branch. case() takes the first
  // branch that matches, gives null when nothing matches and there is no else, and compares more
  // strictly than =: a trailing blank or a difference in case prevents a match, and 0.1 + 0.2 does
  // not match 0.3. Decimals are still compared by value, so 12.50 matches 12.5. The branches may
  // have types other than the tested value.
  ExpectValues({{"if(salary[1] = 1, 'a', 'b')", "b"},
                {"if(1 = 1, 'a', 'b')", "a"},
                {"if(1 = 1, salary[1], 2)", "null"},
                {"if(salary > 1, 5, 6)", "5"},
                {"if(1 = 2, born, date('2000-01-01'))", "2000-01-01"},
                {"if(1 = 1, price, dec('1'))", "12.50"},
                {"case(5 when 1 to 4 then 'low' when is >= 5 then 'high' else 'none')", "high"},
                {"case(salary[1] when 1 then 'one' else 'none')", "none"},
                {"case(3 when 1 then 'one')", "null"},
                {"case('b' when 'a', 'b' then 1 else 0)", "1"},
                {"case('b ' when 'b' then 1 else 0)", "0"},
                {"case('B' when 'b' then 1 else 0)", "0"},
                {"case(2 when 1, 2 then 'first' when 2 then 'second')", "first"},
                {"case(0.1 + 0.2 when 0.3 then 'x' else 'y')", "y"},
                {"case(4 when is < 5 then 'lt' else 'ge')", "lt"},
                {"case(4 when is <> 4 then 'ne' else 'eq')", "eq"},
                {"case(start when time('08:30:00') then 'yes' else 'no')", "yes"},
                {"case(born when date('1990-05-17') then 1 else 0)", "1"},
                {"case(price when 12.5 then 'exact' else 'no')", "exact"},
                {"case(1 when 1 then stamp else stamp)", "2020-01-31 08:05:09"}});
}

TEST_F(EvalTest, IfWithBitmapBranchesEvaluatesTheChosenBranch) {
  // bitmap() renders as the name it was given, so the result shows which branch was evaluated.
  ExpectValues({{"if(1 = 1, bitmap('a.png'), bitmap('b.png'))", "a.png"},
                {"if(1 = 2, bitmap('a.png'), bitmap('b.png'))", "b.png"}});
}

TEST_F(EvalTest, Decimals) {
  // Results keep the digits of the operands, so 12.50 + 12.50 renders as 25.00 and not as 25. A
  // text that is no number becomes 0, but a null text stays null, and division by zero gives null.
  ExpectValues({{"dec('12.50')", "12.50"},
                {"dec('abc') = 0", "true"},
                {"dec(string(salary[1]))", "null"},
                {"price + price", "25.00"},
                {"price - dec('0.5')", "12.00"},
                {"price * dec('2')", "25.00"},
                {"-price", "-12.50"},
                {"abs(dec('-2'))", "2"},
                {"price + price[1]", "null"},
                {"price / dec('0')", "null"}});
}

TEST_F(EvalTest, DecimalTestsTakeNumbersByValue) {
  // Numbers of any kind mix into decimal tests: columns, arithmetic and functions.
  ExpectValues({{"price in (salary / 80)", "true"},
                {"price in (abs(-12.5))", "true"},
                {"price between qty and 13", "true"},
                {"case(price when salary / 80 then 'x' else 'y')", "x"}});
}

TEST_F(EvalTest, RetrievalArguments) {
  // The list argument becomes one text, with its items in quotes and separated by blanks; the
  // empty third item still shows as ''.
  ExpectValues({{"arg_name", "abc"},
                {"arg_count + 1", "43"},
                {"arg_day", "2000-02-29"},
                {"arg_price", "7.25"},
                {"'[' + arg_list + ']'", "['a' 'b' '']"}});
  // The names still compile without their values; evaluation then gives null.
  argumentValues_.clear();
  ExpectValues({{"arg_name", "null"}, {"arg_count", "null"}, {"arg_day", "null"}, {"arg_price", "null"}});
}

TEST_F(EvalTest, ComputedFields) {
  AddCompute("double_pay", "salary * 2");
  AddCompute("label", "name + '!'");
  AddCompute("when", "born");
  AddCompute("cost", "price * 2");
  // A computed field passes on the type of its expression: year() accepts "when" as a date. cost
  // multiplies a decimal by a plain number and renders as 25, whereas price * dec('2') in the
  // decimal test keeps its digits as 25.00.
  ExpectValues({{"double_pay + 1", "2001"}, {"label", "Ann!"}, {"year(when)", "1990"}, {"cost", "25"}});
}

TEST_F(EvalTest, ComputedFieldsThatNameEachOtherYieldNull) {
  // Through modify two fields may come to name each other; their evaluation ends with null.
  AddCompute("ping", "salary");
  // pong is compiled while ping still means salary, because a loop cannot be written down in one
  // go.
  AddCompute("pong", "ping + 1");
  names_.computes[u"ping"] = nullptr;
  compile_.currentText = u"pong + 1";
  AttrRef ping = rpCompileExpression(compile_, 175, false);
  ASSERT_NE(ping, nullptr);
  // This closes the loop: ping now stands for pong + 1, and pong for ping + 1.
  names_.computes[u"ping"] = ping;
  // Evaluation has to stop by itself, whichever field it starts from; following the names without
  // a check would recurse until the stack ran out.
  EXPECT_EQ(evaluate("pong"), "null");
  EXPECT_EQ(evaluate("ping"), "null");
  // The same loop is built again with text expressions, which must also end with null.
  AddCompute("text_a", "name");
  AddCompute("text_b", "text_a + 'x'");
  compile_.currentText = u"text_b + 'y'";
  names_.computes[u"text_a"] = rpCompileExpression(compile_, 175, false);
  EXPECT_EQ(evaluate("text_b"), "null");
}

TEST_F(EvalTest, ScriptFunctionCalls) {
  runtime::ScriptContext script;
  using runtime::ScriptType;
  using runtime::ScriptValue;
  // Collects the arguments that tell() receives, so that the test can check what reached the
  // function and not just what came back.
  std::vector<ScriptValue> seen;
  script.GlobalFunctions().Register(u"twice", {ScriptType::Double}, ScriptType::Double,
                                    [](std::span<const ScriptValue> a) -> std::optional<ScriptValue> {
                                      // The value is read without a null check, so twice() must be
                                      // called with a number.
                                      return ScriptValue::Number(*a[0].ToDouble() * 2);
                                    });
  script.GlobalFunctions().Register(u"tell", {ScriptType::DateTime}, ScriptType::String,
                                    [&seen](std::span<const ScriptValue> a) -> std::optional<ScriptValue> {
                                      seen.push_back(a[0]);
                                      // A null argument does not prevent the call: tell(date('x'))
                                      // arrives here with its null flag set and answers with the
                                      // word "null", which is a text and not a null result.
                                      if (a[0].null) return ScriptValue::Text(u"null");
                                      return ScriptValue::Text(runtime::shDateTimeToText(*a[0].DateTimeValue()));
                                    });
  // The Boolean is -1 and not 1, to show that the raw value survives: both not odd() and odd() and
  // 1 = 1 give -1.
  script.GlobalFunctions().Register(
      u"odd", {}, ScriptType::Boolean,
      [](std::span<const ScriptValue>) -> std::optional<ScriptValue> { return ScriptValue::Boolean(-1); });
  script.GlobalFunctions().Register(u"initial", {ScriptType::String}, ScriptType::Character,
                                    [](std::span<const ScriptValue> a) -> std::optional<ScriptValue> {
                                      return ScriptValue::Character(a[0].TextValue()->at(0));
                                    });
  script.GlobalFunctions().Register(
      u"nothing", {}, ScriptType::Double,
      [](std::span<const ScriptValue>) -> std::optional<ScriptValue> { return ScriptValue::Null(ScriptType::Double); });
  // Both places need the context: the compiler gets it through compile_ and the evaluator through
  // instance_. That is why calls can still compile below after the instance has lost its context.
  compile_.script = &script;
  instance_.script = &script;
  ExpectValues({{"twice(21)", "42"},
                {"tell(born)", "1990-05-17"},  // a date column reaches the function as its date
                {"tell(stamp)", "2020-01-31 08:05:09"},
                {"tell(date('x'))", "null"},
                {"not odd()", "-1"},
                {"odd() and 1 = 1", "-1"},
                {"initial('xyz')", "x"},
                {"nothing()", "null"}});
  // front() on an empty vector is undefined, so the test has to stop here if tell() was never
  // reached.
  ASSERT_FALSE(seen.empty());
  EXPECT_FALSE(seen.front().null);
  // Without a script context every call is null.
  instance_.script = nullptr;
  // A Boolean call without a context shows as false and not as null, unlike the number and text
  // calls beside it.
  ExpectValues({{"twice(21)", "null"}, {"tell(born)", "null"}, {"odd()", "false"}});
}

TEST_F(EvalTest, AndNeverEvaluatesItsRightOperandAfterFalse) {
  runtime::ScriptContext script;
  // Counts the calls of probe(), because the results alone would not show whether the right
  // operand was evaluated.
  int calls = 0;
  script.GlobalFunctions().Register(u"probe", {}, runtime::ScriptType::Boolean,
                                    [&calls](std::span<const runtime::ScriptValue>) {
                                      ++calls;
                                      return std::optional(runtime::ScriptValue::Boolean(1));
                                    });
  compile_.script = &script;
  instance_.script = &script;
  // The left operand decides the result here, and likewise for or after a true one, so the count
  // must stay 0. The last case needs the right operand and raises it to 1, which also proves that
  // the probe is really connected.
  EXPECT_EQ(evaluate("1 = 2 and probe()"), "false");
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(evaluate("1 = 1 or probe()"), "true");
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(evaluate("1 = 1 and probe()"), "true");
  EXPECT_EQ(calls, 1);
}

TEST_F(EvalTest, AggregateReferencesAreNullUntilRecomputed) {
  // No cells have been filled, so the references find no value. That holds for count() as well,
  // which gives null and not 0, and the null carries through additions and concatenations.
  ExpectValues({{"sum(salary for all)", "null"},
                {"count(name for all) + 1", "null"},
                {"'total ' + sum(price for all)", "null"},
                {"'run ' + cumulativesum(price for all)", "null"}});
}

TEST_F(EvalTest, AggregateReferencesReadTheirCellsByTheAggregatesKind) {
  // Each text binds into fresh lists: its first table-wide aggregate is index 0 of range -1, the next index 1.
  RPAggregateCell number;
  number.number = 3500;
  RPAggregateCell decimal;
  decimal.decimal = Dec("12.50");
  RPAggregateCell text;
  text.text = TextRef(u"Bob");
  RPAggregateCell date;
  date.dateTime = Date(1990, 5, 17);
  struct AggregateCase {
    const char* text;
    std::vector<RPAggregateCell> cells;
    const char* expected;
  };
  // The cells are listed in the order in which the aggregates appear in the text: in the 'top'
  // case max(name) reads cell 0 and sum(salary) cell 1, where 3500 / 2 = 1750. The last case has
  // no cell and stays null.
  const AggregateCase cases[] = {
      {"'total ' + sum(salary for all)", {number}, "total 3500"},
      {"sum(salary for all) + 1", {number}, "3501"},
      // A decimal cumulative sum concatenates with its own kind, as a plain reference does.
      {"'run ' + cumulativesum(price for all)", {decimal}, "run 12.5"},
      {"'sum ' + sum(price for all)", {decimal}, "sum 12.5"},
      {"sum(price for all) in (12.5)", {decimal}, "true"},
      {"sum(price for all) > 12", {decimal}, "true"},
      {"round(sum(price for all), 0)", {decimal}, "13"},
      {"max(name for all) + '!'", {text}, "Bob!"},
      {"'top ' + max(name for all) + '/' + string(sum(salary for all) / 2)", {text, number}, "top Bob/1750"},
      {"year(first(born for all))", {date}, "1990"},
      {"'n' + count(name for all)", {}, "null"}};
  for (const AggregateCase& c : cases) {
    // Indexes continue while the lists are kept, so they are dropped before each text to let its
    // first aggregate be index 0 again. The cells are cleared too, or a value from the previous
    // case could be read.
    instance_.table->aggregates.reset();
    cells_.cells.clear();
    for (std::size_t i = 0; i < c.cells.size(); ++i) cells_.cells[{-1, static_cast<int>(i)}] = c.cells[i];
    EXPECT_EQ(evaluate(c.text), c.expected) << c.text;
  }
  instance_.groupAggregates.clear();
  cells_.cells.clear();
  // Group 1 in the text is range 0 in the cells, beside -1 for the whole table.
  cells_.cells[{0, 0}] = number;
  EXPECT_EQ(evaluate("'g' + sum(salary for group 1)"), "g3500");
}

TEST_F(EvalTest, RegionalSeparatorsInTexts) {
  runtime::RegionalSettings regional;
  // The two separators swap their usual roles, so '1.234,5' has to be read as 1234.5. The expected
  // texts keep the point, as rendering the result does not follow these settings.
  regional.decimalSeparator = u',';
  regional.thousandSeparator = u'.';
  runtime::SetRegionalSettings(regional);
  ExpectValues({{"dec('1.234,5')", "1234.5"}, {"number('12,5 kg')", "12.5"}, {"isnumber('1.234,5')", "true"}});
  // The settings were changed outside the fixture, so the defaults are put back for the tests that
  // run later.
  runtime::SetRegionalSettings(runtime::RegionalSettings{});
}

}  // namespace
}  // namespace rp::test
