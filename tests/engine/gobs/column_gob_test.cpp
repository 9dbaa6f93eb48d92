/*
 * Exercises column objects, which show a table column in one of eight edit styles, from the clause
 * through Describe, Write and Modify. The helpers put generated column clauses behind a fixed
 * head, compile the whole and work on the resulting objects in the detail band. Several tests make
 * a round trip: compile, write, compile the written text, then expect the same answers and the
 * same text. Where style words are compared as numbers, the low part is the style and the high
 * bits are its options. Clause and Modify follow different rules in places, and the tests pin down
 * both.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/keyword_table.h"
#include "engine/core/modify_context.h"
#include "engine/data/code_table.h"
#include "engine/data/table_record.h"
#include "engine/gobs/column_gob.h"
#include "runtime/text/text_basics.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::A;
using testing::Compile;
using testing::Compiled;
using testing::U;
using testing::Write;

// Columns 1 a char(10), 2 b number, 3 c datetime.
constexpr std::string_view kHead =
    "release 11.5;\nrecordpane(units=1)\nheader(height=20)\ndetail(height=60)\n"
    "table(column=(type=char(10) name=a dbname=\"a\") column=(type=number name=b dbname=\"b\") "
    "column=(type=datetime name=c dbname=\"c\"))\n";
// A clause without its full place does not compile, so the generated clauses start with this one.
// The space at the end separates it from the options that follow.
constexpr std::string_view kPlace = "x=\"1\" y=\"2\" height=\"3\" width=\"4\" ";

std::string Lower(std::u16string_view keyword) {
  std::string text;
  for (char16_t c : keyword) {
    // The cast keeps one byte of each folded character, which is enough for keywords in plain
    // ASCII.
    text.push_back(static_cast<char>(runtime::shFoldKeywordChar(c)));
  }
  return text;
}

Compiled CompileColumns(std::string_view columns) {
  return Compile(std::string(kHead) + std::string(columns));
}

// A column clause for table column `id` with its place and `more`.
std::string Column(int id, std::string_view more) {
  return "column(id=" + std::to_string(id) + " " + std::string(kPlace) + std::string(more) + ")\n";
}

RPColumnGob* OnlyColumn(RPInstance& instance) {
  const auto& gobs = instance.presentation->FindBandById(instance.detail.get())->Gobs();
  // Gives null when the band holds no object or several, or when its one object is not a column.
  // Many callers dereference the result at once, so their clauses must place exactly one column in
  // the detail band.
  return gobs.size() == 1 ? dynamic_cast<RPColumnGob*>(gobs.front().get()) : nullptr;
}

// The text comes back whatever the answer was; a caller that cares about the answer passes a
// pointer for it.
std::string Describe(RPInstance& instance, RPGob& gob, std::string_view attribute, RPAnswer* result = nullptr) {
  RPSyntaxOutput output;
  output.instance = &instance;
  const RPAnswer answer = gob.Describe(output, U(attribute));
  if (result != nullptr) {
    *result = answer;
  }
  return A(output.text);
}

RPAnswer Modify(RPInstance& instance, RPGob& gob, std::string_view attribute, std::string_view value) {
  runtime::Tokenizer lexer(U(value));
  // The context ends with the call, and with it whatever Modify recorded there. A test that looks
  // at queued editors has to build its own.
  RPModifyContext context;
  context.tokenizer = &lexer;
  context.instance = &instance;
  return gob.Modify(context, U(attribute));
}

// The reference leads into the live record, so a test can keep it and see later changes, style
// switches included, without fetching it again.
RPColumnPart& PartOf(RPGob& gob) {
  return gob.Record()->KindPart<RPColumnPart>();
}

// The order matters: the rows of the clash table below are strings indexed by position in this
// array, so a new or moved style means changing those strings too. The rich-text style is named
// richtext, while its option keywords begin with richedit.
constexpr std::pair<EditStyle, std::string_view> kStyles[] = {
    {EditStyle::Edit, "edit"},         {EditStyle::Ddlb, "ddlb"},
    {EditStyle::CheckBox, "checkbox"}, {EditStyle::RadioButtons, "radiobuttons"},
    {EditStyle::Ddrp, "ddrp"},         {EditStyle::EditMask, "editmask"},
    {EditStyle::InkEdit, "inkedit"},   {EditStyle::RichEdit, "richtext"}};

// One style option of a generated clause: its keyword, the clause value and its answer, the modify value and its
// answer.
struct Option {
  // An empty modifyValue makes the modify pass skip the option; modifiedAnswer then repeats the
  // first answer, which must still hold afterwards.
  std::string keyword, clauseValue, answer, modifyValue, modifiedAnswer;
};

// Every option of `style` with values that differ from the defaults; the options that other options need (the
// calendar, spin) stay on through the modify pass.
std::vector<Option> OptionsOf(EditStyle style) {
  std::vector<Option> options;
  // The counter moves on for each row that is kept, even if the row does not use its number, so
  // values differ within a style and a mix-up of two options shows. The first row gets 10 and, as
  // n is then 11, the changed value 511; the second gets 11 and 512.
  int n = 10;
  for (const ColumnStyleRow& row : rpColumnStyleRows()) {
    if (row.style != style || row.value == StyleValue::Refused || row.value == StyleValue::Ignored) {
      continue;
    }
    const std::string keyword = Lower(row.keyword);
    const std::string value = std::to_string(n++);
    const std::string changed = std::to_string(n + 500);
    switch (row.value) {
      case StyleValue::Bit: {
        // The style is tested along with the bit because styles share bits: 0x20000000 is spin in
        // an edit mask, but is also set in the word of a plain edit. A clause may turn on both
        // spin and the calendar, so both start as yes here.
        const bool needed = row.bit == 0x02000000U && style == EditStyle::EditMask;
        const bool spin = row.bit == 0x20000000U && style == EditStyle::EditMask;
        // Modifying either of these turns the other off: the modify pass leaves both alone.
        options.push_back({keyword, "yes", "yes", needed || spin ? "" : "no", needed || spin ? "yes" : "no"});
        break;
      }
      case StyleValue::Case:
        options.push_back({keyword, "lower", "lower", "upper", "upper"});
        break;
      case StyleValue::Limit:
      case StyleValue::Columns:
      case StyleValue::ImeMode:
      case StyleValue::SubNumber:
        // Such a row can be set by the clause alone, so its clause value must survive the modify
        // pass.
        if (row.modifyRefused) {
          options.push_back({keyword, value, value, {}, value});
          break;
        }
        options.push_back({keyword, value, value, "\"" + changed + "\"", changed});
        break;
      case StyleValue::SubFlag:
        if (row.clauseIgnores) {
          options.push_back({keyword, "no", "yes", "yes", "yes"});  // insert-as-text: always on after a clause
        } else if (row.write == StyleWrite::WhenOff) {
          // An option that is written just when it is off is tested with no, because yes would
          // leave nothing in the written text to read back.
          options.push_back({keyword, "no", "no", "yes", "yes"});
        } else {
          options.push_back({keyword, "yes", "yes", "no", "no"});
        }
        break;
      case StyleValue::SubText: {
        // Texts with a quote: the written clause escapes it.
        const bool escaped = row.write == StyleWrite::Quoted;
        // With the number 12 the clause holds "t12~"q". A row written as Quoted answers t12~"q,
        // with the tilde kept, and the others answer t12"q. The text for the modify pass holds no
        // quote.
        options.push_back({keyword, "\"t" + value + "~\"q\"", escaped ? "t" + value + "~\"q" : "t" + value + "\"q",
                           "\"m" + changed + "\"", "m" + changed});
        break;
      }
      case StyleValue::SubWord:
        options.push_back({keyword, "w" + value, "w" + value, "m" + changed, "m" + changed});
        break;
      case StyleValue::SubFormat:
      case StyleValue::SubMask:
        // With the number 12 the clause gives ##12, and the modify pass then sets 0.513.
        options.push_back({keyword, "\"##" + value + "\"", "##" + value, "\"0." + changed + "\"", "0." + changed});
        break;
      // Rows of these two kinds were skipped at the top of the loop; the cases just complete the
      // switch.
      case StyleValue::Ignored:
      case StyleValue::Refused:
        break;
    }
  }
  return options;
}

void ExpectAnswers(RPInstance& instance, const std::vector<Option>& options, bool modified) {
  RPColumnGob* gob = OnlyColumn(instance);
  // A failed assertion returns from this helper alone, so the calling test goes on with its next
  // step.
  ASSERT_NE(gob, nullptr);
  for (const Option& option : options) {
    SCOPED_TRACE(option.keyword);
    RPAnswer result = RPAnswer::NotMine;
    EXPECT_EQ(Describe(instance, *gob, option.keyword, &result), modified ? option.modifiedAnswer : option.answer);
    EXPECT_EQ(result, RPAnswer::Done);
  }
}

// Runs in two rounds for each style: all usable options in one clause, then the same options
// changed by Modify on the first instance. After each round the text is written, compiled again
// and compared, so an option that is stored but not written, or written in a form that cannot be
// read, fails.
TEST(Columns, EveryOptionOfEveryStyleCompilesDescribesWritesAndModifies) {
  for (const auto& [style, name] : kStyles) {
    SCOPED_TRACE(std::string(name));
    const std::vector<Option> options = OptionsOf(style);
    ASSERT_FALSE(options.empty());
    std::string more;
    for (const Option& option : options) {
      more += option.keyword + "=" + option.clauseValue + " ";
    }
    // The ink options belong to no single style and are added to the clause of each one.
    more += "ink.color=5 ink.transparency=7 ink.fittocurve=yes ";
    Compiled compiled = CompileColumns(Column(2, more));
    ASSERT_TRUE(compiled.instance) << compiled.error << "\n" << more;
    RPInstance& instance = *compiled.instance;
    RPColumnGob* gob = OnlyColumn(instance);
    ASSERT_NE(gob, nullptr);
    // The clause does not name its style anywhere: the option keywords alone have chosen it.
    EXPECT_EQ(Describe(instance, *gob, "edit.style"), name);
    EXPECT_EQ(Describe(instance, *gob, "ink.color"), "5");
    EXPECT_EQ(Describe(instance, *gob, "ink.fittocurve"), "yes");
    // Not in the clause, so this is the default that holds once other ink options are given.
    EXPECT_EQ(Describe(instance, *gob, "ink.antialiased"), "yes");
    ExpectAnswers(instance, options, false);

    // Written back, every option survives: the recompiled column answers the same and writes the same text.
    const std::string written = Write(instance);
    Compiled again = Compile(written);
    ASSERT_TRUE(again.instance) << again.error << "\n" << written;
    ExpectAnswers(*again.instance, options, false);
    EXPECT_EQ(Write(*again.instance), written);

    for (const Option& option : options) {
      SCOPED_TRACE(option.keyword);
      if (!option.modifyValue.empty()) {
        EXPECT_EQ(Modify(instance, *gob, option.keyword, option.modifyValue), RPAnswer::Done);
      }
    }
    // The input-method mode of an ink edit is read by the clause alone.
    EXPECT_EQ(Modify(instance, *gob, "inkedit.imemode", "\"3\""), RPAnswer::Refused);
    // Changing options of the style in force must not count as a switch of style, which would have
    // dropped the other options.
    EXPECT_EQ(Describe(instance, *gob, "edit.style"), name);
    ExpectAnswers(instance, options, true);
    const std::string modified = Write(instance);
    Compiled third = Compile(modified);
    ASSERT_TRUE(third.instance) << third.error << "\n" << modified;
    ExpectAnswers(*third.instance, options, true);
    EXPECT_EQ(Write(*third.instance), modified);
  }
}

// The style a first keyword chooses, and the keyword of another style read after it.
std::string KeywordOf(std::string_view style) {
  static const std::map<std::string_view, std::string> kKeyword = {
      {"edit", "edit.autoselect=yes"},       {"ddlb", "ddlb.sorted=yes"},
      {"checkbox", "checkbox.scale=yes"},    {"radiobuttons", "radiobuttons.lefttext=yes"},
      {"ddrp", "ddrp.allowedit=yes"},        {"editmask", "editmask.required=yes"},
      {"inkedit", "inkedit.autoselect=yes"}, {"richtext", "richedit.autoselect=yes"}};
  // A name that is not in the map throws, so a style added to kStyles needs an entry here as well.
  return kKeyword.at(style);
}

// What a clause needs to complete the style it ends up with.
std::string Completion(std::string_view style) {
  // A check box without its off value, or a drop-down window without its data column, does not
  // compile. Adding these keywords makes sure that a failure in the clash test comes from the
  // clash.
  if (style == "checkbox") {
    return "checkbox.text=\"t\" checkbox.on=\"Y\" checkbox.off=\"N\" ";
  }
  if (style == "ddrp") {
    return "ddrp.name=d ddrp.displaycolumn=a ddrp.datacolumn=b ";
  }
  return {};
}

// Reading order decides whether two styles may meet in one clause. The edit row has '.' in its
// last place, so richedit followed by edit compiles; the richtext row has 'x' in its first place,
// so the same two keywords the other way round fail.
TEST(Columns, TheClashTableIsAsymmetric) {
  // Row: the later keyword's style; columns: the earlier keyword's style, in the order of kStyles. 'x' fails.
  const std::map<std::string_view, std::string_view> refuses = {
      {"edit", ".xxxxxx."}, {"ddlb", "x.xxxxx."},     {"checkbox", "xx.xxxx."}, {"radiobuttons", "xxx.xx.."},
      {"ddrp", "xxxx.xx."}, {"editmask", "xxxxx..."}, {"inkedit", "xxxxxx.."},  {"richtext", "xxxxxxx."}};
  // The winner depends on this ranking and not on which keyword came first: inkedit followed by
  // editmask ends as editmask, and richedit followed by edit ends as richtext. Edit is not listed
  // because it is the fallback, used when no other style takes part.
  const std::string_view order[] = {"radiobuttons", "ddlb", "checkbox", "ddrp", "editmask", "inkedit", "richtext"};
  for (const auto& [later, laterName] : kStyles) {
    for (std::size_t i = 0; i < std::size(kStyles); ++i) {
      const std::string_view earlierName = kStyles[i].second;
      if (earlierName == laterName) {
        continue;
      }
      SCOPED_TRACE(std::string(earlierName) + " then " + std::string(laterName));
      const bool fails = refuses.at(laterName)[i] == 'x';
      std::string_view winner = "edit";
      for (std::string_view style : order) {
        if (style == earlierName || style == laterName) {
          winner = style;
          break;
        }
      }
      Compiled compiled = CompileColumns(Column(1, KeywordOf(earlierName) + " " + KeywordOf(laterName) + " " +
                                                       Completion(earlierName) + Completion(laterName)));
      if (fails) {
        EXPECT_FALSE(compiled.instance);
        continue;
      }
      ASSERT_TRUE(compiled.instance) << compiled.error;
      EXPECT_EQ(Describe(*compiled.instance, *OnlyColumn(*compiled.instance), "edit.style"), winner);
    }
  }
}

TEST(Columns, ClauseExceptionsToTheClashTable) {
  // Here the single keyword decides and not just its style. By the table ddlb after edit fails,
  // yet ddlb.imemode after edit.autoselect compiles and gives ddlb. Likewise edit.limit after ddlb
  // fails, but edit.useellipsis and edit.name pass. Further rows cover values and options that a
  // clause refuses, and styles left incomplete, such as a check box without its off value.
  const struct {
    std::string_view more;
    std::string_view style;  // empty: the clause fails
  } cases[] = {
      {"ddlb.sorted=yes edit.limit=5", ""},
      {"edit.imemode=1 ddlb.sorted=yes", ""},
      {"edit.autoselect=yes ddlb.imemode=1", "ddlb"},
      {"richedit.limit=5 edit.autoselect=yes", "richtext"},
      {"radiobuttons.lefttext=yes edit.imemode=1", ""},
      {"edit.autoselect=yes editmask.spinincr=2", "editmask"},
      {"inkedit.autoselect=yes editmask.ddcal_textcolor=2", "editmask"},
      {"edit.autoselect=yes editmask.ddcal_alignright=yes", ""},
      {"inkedit.autoselect=yes editmask.ddcal_alignright=yes", "editmask"},
      {"checkbox.text=\"t\" checkbox.on=\"1\" checkbox.off=\"0\" inkedit.status=1", "checkbox"},
      {"inkedit.status=1 checkbox.scale=yes", ""},
      {"ddlb.sorted=yes edit.useellipsis=yes editmask.useformat=yes", "ddlb"},
      {"ddlb.sorted=yes edit.name=\"n\"", "ddlb"},
      {"inkedit.codetable=yes", ""},
      {"inkedit.password=yes", ""},
      {"edit.case=2", ""},
      {"edit.case=mixed", ""},
      {"checkbox.text=\"t\" checkbox.on=\"1\"", ""},
      {"ddrp.name=d ddrp.displaycolumn=a", ""},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(std::string(each.more));
    Compiled compiled = CompileColumns(Column(1, each.more));
    if (each.style.empty()) {
      EXPECT_FALSE(compiled.instance);
      continue;
    }
    ASSERT_TRUE(compiled.instance) << compiled.error;
    EXPECT_EQ(Describe(*compiled.instance, *OnlyColumn(*compiled.instance), "edit.style"), each.style);
  }
  // The edit options of a column that ends up ddlb are dropped; its word holds the ddlb style alone.
  Compiled dropped = CompileColumns(Column(1, "edit.autoselect=yes edit.password=yes ddlb.imemode=1"));
  ASSERT_TRUE(dropped.instance) << dropped.error;
  EXPECT_EQ(PartOf(*OnlyColumn(*dropped.instance)).editStyle, 2U);
  // edit.format needs the column number before it.
  EXPECT_FALSE(CompileColumns("column(edit.format=\"0\" id=1 " + std::string(kPlace) + ")\n").instance);
}

TEST(Columns, ModifyKeepsSpinAndCalendarApart) {
  // A word is the style plus its option bits. With the calendar on it is 32 | 0x02000000; spin=yes
  // makes it 32 | 0x20000000, so the calendar is gone, and even spin=no clears the calendar and
  // leaves 32. Touching the code table, the increment or the range turns spin on as well, also
  // when the code table is set to no.
  constexpr std::uint32_t kStyle = 32, kSpin = 0x20000000, kCalendar = 0x02000000, kCodeTable = 0x08000000;
  const struct {
    std::string_view clause;  // editmask options of the clause
    std::string_view attribute, value;
    std::uint32_t word;
  } cases[] = {
      {"editmask.ddcalendar=yes", "editmask.spin", "yes", kStyle | kSpin},
      {"editmask.ddcalendar=yes", "editmask.spin", "no", kStyle},
      {"editmask.spin=yes", "editmask.ddcalendar", "yes", kStyle | kCalendar},
      {"editmask.spin=yes", "editmask.ddcalendar", "no", kStyle},
      {"editmask.required=no", "editmask.codetable", "no", kStyle | kSpin},
      {"editmask.required=no", "editmask.codetable", "yes", kStyle | kSpin | kCodeTable},
      {"editmask.required=no", "editmask.spinincr", "\"2\"", kStyle | kSpin},
      {"editmask.required=no", "editmask.spinrange", "\"1~~5\"", kStyle | kSpin},
      {"editmask.required=no", "editmask.spinincr", "x", kStyle},  // unreadable: changes nothing further
      {"editmask.spin=yes", "editmask.spin", "maybe", kStyle | kSpin},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(std::string(each.clause) + " " + std::string(each.attribute) + "=" + std::string(each.value));
    Compiled compiled = CompileColumns(Column(1, std::string(each.clause) + " editmask.autoskip=no"));
    ASSERT_TRUE(compiled.instance) << compiled.error;
    RPColumnGob& gob = *OnlyColumn(*compiled.instance);
    // The answer is not looked at, because rows with good and bad values share the table; the
    // resulting word is what counts.
    Modify(*compiled.instance, gob, each.attribute, each.value);
    EXPECT_EQ(PartOf(gob).editStyle, each.word);
  }
}

TEST(Columns, AStyleSwitchByModifyDropsAllOptionsAndAppliesNoDefaults) {
  Compiled compiled = CompileColumns(Column(1, "edit.autoselect=yes edit.password=yes edit.limit=0"));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  RPColumnGob& gob = *OnlyColumn(instance);
  RPColumnPart& part = PartOf(gob);
  // The word is the edit style, 1, with two option bits. After the switch below it is 2 with the
  // bit for sorted, so nothing of the edit options has carried over.
  EXPECT_EQ(part.editStyle, 1U | 0x20000000U | 0x10000000U);

  EXPECT_EQ(Modify(instance, gob, "ddlb.sorted", "yes"), RPAnswer::Done);
  EXPECT_EQ(part.editStyle, 2U | 0x80000000U);
  EXPECT_EQ(Describe(instance, gob, "edit.style"), "ddlb");
  // An option of a style that is not in force has no answer.
  EXPECT_EQ(Describe(instance, gob, "edit.autoselect"), "?");
  EXPECT_EQ(Describe(instance, gob, "ddlb.limit"), "0");  // the limit is kept

  // A malformed value changes nothing, not even the style.
  EXPECT_EQ(Modify(instance, gob, "ddrp.allowedit", "perhaps"), RPAnswer::Refused);
  EXPECT_EQ(Modify(instance, gob, "edit.case", "mixed"), RPAnswer::Refused);
  EXPECT_EQ(Describe(instance, gob, "edit.style"), "ddlb");

  // Radio buttons raise a limit below 1 to 1.
  EXPECT_EQ(Modify(instance, gob, "radiobuttons.lefttext", "yes"), RPAnswer::Done);
  // The kept limit doubles as the number of button columns: the 0 from the clause was raised to 1
  // by the switch.
  EXPECT_EQ(Describe(instance, gob, "radiobuttons.columns"), "1");
  EXPECT_EQ(Describe(instance, gob, "radiobuttons.scale"), "no");

  // A switch to the masked edit makes a zeroed sub-record: no focus rectangle, colours of 0.
  EXPECT_EQ(Modify(instance, gob, "editmask.ddcalendar", "yes"), RPAnswer::Done);
  EXPECT_EQ(Describe(instance, gob, "editmask.focusrectangle"), "no");
  // A clause that turns the calendar on gives its colours other defaults; a switch by Modify
  // leaves them at 0.
  EXPECT_EQ(Describe(instance, gob, "editmask.ddcal_backcolor"), "0");
  EXPECT_EQ(Modify(instance, gob, "editmask.mask", "\"###\""), RPAnswer::Done);
  // The sub-record options switch before they read: a malformed value leaves the switch in place.
  EXPECT_EQ(Modify(instance, gob, "edit.focusrectangle", "perhaps"), RPAnswer::Refused);
  EXPECT_EQ(Describe(instance, gob, "edit.style"), "edit");
  EXPECT_EQ(Describe(instance, gob, "edit.focusrectangle"), "no");
  // Unlike the focus rectangle above, an unreadable increment still answers Done; in both cases
  // the switch of style has already happened.
  EXPECT_EQ(Modify(instance, gob, "editmask.spinincr", "x"), RPAnswer::Done);
  EXPECT_EQ(Describe(instance, gob, "edit.style"), "editmask");
  EXPECT_EQ(Describe(instance, gob, "editmask.mask"), "?");  // the old mask went with its sub-record

  // Modify reads "2" as lower for the edit case; ddrp names keep their case, the columns are lower-cased.
  EXPECT_EQ(Modify(instance, gob, "edit.case", "2"), RPAnswer::Done);
  EXPECT_EQ(Describe(instance, gob, "edit.case"), "lower");
  EXPECT_EQ(Modify(instance, gob, "ddrp.name", "DropDown"), RPAnswer::Done);
  EXPECT_EQ(Modify(instance, gob, "ddrp.datacolumn", "\"KeyCol\""), RPAnswer::Done);
  EXPECT_EQ(Describe(instance, gob, "ddrp.name"), "DropDown");
  EXPECT_EQ(Describe(instance, gob, "ddrp.datacolumn"), "keycol");
  // A clause for this style sets 100 when the width is not given; the switch by Modify leaves 0.
  EXPECT_EQ(Describe(instance, gob, "ddrp.percentwidth"), "0");

  // A check box reached by modify, without texts, writes the three texts empty and compiles again.
  EXPECT_EQ(Modify(instance, gob, "checkbox.lefttext", "yes"), RPAnswer::Done);
  const std::string written = Write(instance);
  EXPECT_NE(written.find("checkbox.text=\"\" checkbox.on=\"\" checkbox.off=\"\" "), std::string::npos) << written;
  EXPECT_EQ(written.find("checkbox.other"), std::string::npos);
  // Read back, the clause builds the table column's code table from the empty texts.
  Compiled again = Compile(written);
  ASSERT_TRUE(again.instance) << again.error;
  // Each entry is the text, a tab and the value, with a slash between entries. Empty texts and
  // values therefore leave two bare tabs around one slash.
  EXPECT_EQ(A(again.instance->table->columns[1].values), "\t/\t");
  const std::string rewritten = Write(*again.instance);
  // The first text was written before that code table existed, so the table clauses may differ;
  // the comparison starts at the column clause.
  EXPECT_EQ(rewritten.substr(rewritten.find("\ncolumn(")), written.substr(written.find("\ncolumn(")));

  // Refused always, whatever the style.
  for (std::string_view refused : {"inkedit.imemode", "inkedit.format", "inkedit.status", "id", "edit.style",
                                   "row_in_detail", "crosstab.repeat", "coltype", "compute", "name", "type"}) {
    EXPECT_EQ(Modify(instance, gob, refused, "1"), RPAnswer::Refused) << refused;
  }
}

TEST(Columns, ClauseDefaultsAndChecks) {
  Compiled compiled = CompileColumns(Column(3, ""));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  RPColumnGob& gob = *OnlyColumn(instance);
  // With just an id and a place, the object becomes an edit column and takes its name from table
  // column 3. Options of styles not in force answer "?", as ddrp.name does, or a plain default, as
  // inkedit.status does. The limit belongs to no single style, so ddrp.limit answers here too.
  const std::pair<std::string_view, std::string_view> answers[] = {
      {"edit.style", "edit"},
      {"name", "c"},
      {"format", "[shortdate] [time]"},
      {"tabsequence", "0"},
      {"edit.focusrectangle", "yes"},
      {"edit.autoselect", "yes"},
      {"edit.case", "any"},
      {"band", "detail"},
      {"protect", "0"},
      {"visible", "1"},
      {"accelerator", "?"},
      {"edit.name", "?"},
      {"ink.color", "?"},
      {"inkedit.factoid", "DEFAULT"},
      {"ddrp.limit", "0"},
      {"ddrp.name", "?"},
      {"inkedit.status", "0"},
      {"editmask.useformat", "no"},
      {"id", "3"},
      {"type", "column"},
      {"dbname", "c"},
      {"coltype", "datetime"},
      {"key", "no"},
      {"updatewhereclause", "yes"},
  };
  for (const auto& [attribute, answer] : answers) {
    EXPECT_EQ(Describe(instance, gob, attribute), answer) << attribute;
  }
  // The table column points back to the record of the object that shows it.
  EXPECT_EQ(instance.table->columns[3].columnObject, gob.Record());
  RPAnswer result = RPAnswer::Done;
  Describe(instance, gob, "row_in_detail", &result);
  EXPECT_EQ(result, RPAnswer::Refused);
  Describe(instance, gob, "multiline", &result);
  EXPECT_EQ(result, RPAnswer::Refused);  // outside the rich-text style
  // The list of attribute names includes those of styles other than the current one.
  EXPECT_NE(Describe(instance, gob, "attributes").find("inkedit.zoomfactor"), std::string::npos);

  // The first clause lacks a width. Ids must name one of the three table columns, so 0 and 4 fail,
  // and an accelerator is a single character. Key and dbname belong to the table column: the
  // object describes them, but its clause does not take them. For row_in_detail 2 is accepted,
  // while 0 and 3 are not.
  const struct {
    std::string clause;
    bool compiles;
  } clauses[] = {
      {"column(id=1 x=\"1\" y=\"2\" height=\"3\")\n", false},
      {Column(0, ""), false},
      {Column(4, ""), false},
      {Column(1, "accelerator=\"ab\""), false},
      {Column(1, "accelerator=\"a\""), true},
      {Column(1, "key=yes"), false},
      {Column(1, "dbname=\"a\""), false},
      {Column(1, "compute=\"1\""), false},
      {Column(1, "row_in_detail=0"), false},
      {Column(1, "row_in_detail=2"), true},
      {Column(1, "row_in_detail=3"), false},
      {Column(1, "nosuch=1"), false},
      {Column(1, "edit.limit"), false},
      {Column(1, "multiline=yes lineremove=no"), true},
      {Column(1, "multiline=maybe"), false},
      {Column(1, "useinternalleading=yes"), false},
  };
  for (const auto& each : clauses) {
    EXPECT_EQ(static_cast<bool>(CompileColumns(each.clause).instance), each.compiles) << each.clause;
  }
}

TEST(Columns, ClauseValuesAreStoredAsTheirRulesSay) {
  Compiled compiled = CompileColumns(
      Column(1, "tabsequence=0 name=first accent=\"2\"") + Column(1, "tabsequence=7 name=second edit.limit=40000") +
      Column(2, "name=lines ddrp.lines=40000 ddrp.limit=40000 ddrp.name=d ddrp.displaycolumn=a ddrp.datacolumn=b") +
      Column(2, "name=radio radiobuttons.columns=0") +
      Column(2, "name=ink inkedit.insertastext=no ink.transparency=300 ink.rasteroperation=65537") +
      Column(3, "name=box checkbox.text=\"a/b\" checkbox.on=\"Y\" checkbox.off=\"N\""));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  // The result is dereferenced without a check, so a name asked for here must be in the clauses
  // above.
  auto gob = [&](std::u16string_view name) { return instance.presentation->LookupName(name); };
  EXPECT_EQ(Describe(instance, *gob(u"first"), "tabsequence"), "0");
  // The clause keyword accent sets what Describe calls border.
  EXPECT_EQ(Describe(instance, *gob(u"first"), "border"), "2");
  EXPECT_EQ(Describe(instance, *gob(u"second"), "tabsequence"), "7");
  // The same 40000 ends in two ways: a limit is cut down to 32000, while the number of lines
  // further down becomes 0.
  EXPECT_EQ(Describe(instance, *gob(u"second"), "edit.limit"), "32000");
  EXPECT_EQ(instance.table->columns[1].columnObject, gob(u"first")->Record());  // the first record stays
  EXPECT_EQ(Describe(instance, *gob(u"lines"), "ddrp.lines"), "0");
  EXPECT_EQ(Describe(instance, *gob(u"lines"), "ddrp.limit"), "32000");
  EXPECT_EQ(Describe(instance, *gob(u"lines"), "ddrp.percentwidth"), "100");
  // A clause keeps a column count of 0; it is the switch by Modify that raises it to 1.
  EXPECT_EQ(Describe(instance, *gob(u"radio"), "radiobuttons.columns"), "0");
  EXPECT_EQ(Describe(instance, *gob(u"ink"), "inkedit.insertastext"), "yes");
  // 300 is 256 + 44, and the low byte keeps the 44.
  EXPECT_EQ(Describe(instance, *gob(u"ink"), "ink.transparency"), "44");  // a clause keeps the low byte
  // 65537 is 65536 + 1; what lies above the low 16 bits is lost.
  EXPECT_EQ(Describe(instance, *gob(u"ink"), "ink.rasteroperation"), "1");
  EXPECT_EQ(Modify(instance, *gob(u"ink"), "ink.transparency", "\"300\""), RPAnswer::Done);
  EXPECT_EQ(Describe(instance, *gob(u"ink"), "ink.transparency"), "300");  // modify keeps the low 16 bits
  EXPECT_EQ(Modify(instance, *gob(u"ink"), "ink.transparency", "\"65537\""), RPAnswer::Done);
  EXPECT_EQ(Describe(instance, *gob(u"ink"), "ink.transparency"), "1");
  EXPECT_EQ(Describe(instance, *gob(u"box"), "checkbox.scale"), "yes");
  // The clause gives no yes/no option, so the high bit beside style 4 comes from a default: scale,
  // which answers yes just above.
  EXPECT_EQ(PartOf(*gob(u"box")).editStyle, 4U | 0x10000000U);
  // A single slash separates entries, so the slash inside the text a/b is doubled. The on entry
  // comes first, then the off entry, both with the same text.
  EXPECT_EQ(A(instance.table->columns[3].values), "a//b\tY/a//b\tN");
  EXPECT_EQ(rpBuildCheckBoxCodeTable(u"t", u"1", u"0", nullptr), u"t\t1/t\t0");
  const std::u16string other = u"?";
  // A third entry appears just when a pointer to the third value is passed; with null the table
  // ends after the off entry.
  EXPECT_EQ(rpBuildCheckBoxCodeTable(u"t", u"1", u"0", &other), u"t\t1/t\t0/t\t?");
}

TEST(Columns, TheClauseSetsEveryYesNoColumnFlag) {
  const std::pair<std::string_view, ColumnFlag> flags[] = {
      {"bitmapname", ColumnFlag::BitmapName},
      {"multiline", ColumnFlag::Multiline},
      {"lineremove", ColumnFlag::LineRemove},
      {"crosstab.repeat", ColumnFlag::CrosstabRepeat},
      {"criteria.required", ColumnFlag::CriteriaRequired},
      {"criteria.override_edit", ColumnFlag::CriteriaOverrideEdit},
  };
  for (const auto& [keyword, flag] : flags) {
    for (const bool on : {true, false}) {
      Compiled compiled = CompileColumns(Column(1, std::string(keyword) + (on ? "=yes" : "=no")));
      ASSERT_TRUE(compiled.instance) << keyword << " " << compiled.error;
      const RPColumnPart& part = PartOf(*OnlyColumn(*compiled.instance));
      EXPECT_EQ(part.columnFlags.Has(flag), on) << keyword;
      // The whole word is compared, so a clause that sets a second flag by accident fails, and so
      // does a "no" that leaves something set.
      EXPECT_EQ(part.columnFlags.Bits(), on ? static_cast<std::uint16_t>(flag) : 0) << keyword;
    }
  }
}

TEST(Columns, WrittenOptionsReadBackTheSame) {
  // A value equal to its default is left out of the text, as ddlb.case=any and a zoom factor of 1
  // show. The factoid row holds an escaped quote, a closing bracket and something that looks like
  // an x attribute; x still answers 1, so the text was read back as one value. Some keywords are
  // written differently from how they were read: checkbox.3d comes back as checkbox.threed, and
  // validatecode=yes brings codetable=yes with it.
  const struct {
    std::string more;
    std::vector<std::string> written;     // pieces of the written clause
    std::vector<std::string> notWritten;  // pieces it must not hold
    std::pair<std::string, std::string> answer;
  } cases[] = {
      {"ddlb.case=lower", {"ddlb.case=lower "}, {}, {"ddlb.case", "lower"}},
      {"ddlb.case=any ddlb.sorted=yes", {}, {"ddlb.case"}, {"ddlb.case", "any"}},
      {"ddrp.case=lower ddrp.name=d ddrp.displaycolumn=a ddrp.datacolumn=b",
       {"ddrp.case=lower "},
       {},
       {"ddrp.case", "lower"}},
      {"inkedit.case=upper", {"inkedit.case=upper "}, {}, {"inkedit.case", "upper"}},
      {"inkedit.autohscroll=yes", {"inkedit.autohscroll=yes "}, {}, {"inkedit.autohscroll", "yes"}},
      {"inkedit.autovscroll=yes", {"inkedit.autovscroll=yes "}, {}, {"inkedit.autovscroll", "yes"}},
      {"inkedit.editbar=yes", {"inkedit.editbar=yes "}, {}, {"inkedit.editbar", "yes"}},
      {"inkedit.zoomfactor=3", {"inkedit.zoomfactor=3 "}, {}, {"inkedit.zoomfactor", "3"}},
      {"inkedit.zoomfactor=1", {}, {"zoomfactor", "inkedit.case", "editbar"}, {"inkedit.zoomfactor", "1"}},
      {"inkedit.factoid=\"a~\"b) x=~\"9\"", {"inkedit.Factoid=\"a~\"b) x=~\"9\" "}, {}, {"x", "1"}},
      {"accelerator=\"~\"\"", {"accelerator=\"~\"\" "}, {}, {"accelerator", "\""}},
      {"editmask.ddcalendar=yes", {"editmask.ddcalendar=yes "}, {"ddcal_"}, {"editmask.ddcal_textcolor", "33554432"}},
      {"editmask.ddcalendar=yes editmask.ddcal_trailingtextcolor=5",
       {"editmask.ddcal_trailingtextcolor=5 "},
       {"ddcal_textcolor", "ddcal_backcolor", "ddcal_title", "ddcal_alignright"},
       {"editmask.ddcal_trailingtextcolor", "5"}},
      {"editmask.ddcal_textcolor=5", {}, {"ddcal_"}, {"editmask.ddcal_textcolor", "?"}},
      // Without spin the increment is not written and reads back as 0.
      {"editmask.spinincr=3", {}, {"spinincr"}, {"editmask.spinincr", "0"}},
      {"editmask.spin=yes editmask.spinincr=3 editmask.spinrange=\"1~~9\"",
       {"editmask.spinincr=3 ", "editmask.spinrange=\"1~~9\" "},
       {},
       {"editmask.spinrange", "1~~9"}},
      {"edit.focusrectangle=no", {"edit.focusrectangle=no "}, {}, {"edit.focusrectangle", "no"}},
      {"edit.validatecode=yes", {"edit.codetable=yes ", "edit.validatecode=yes "}, {}, {"edit.codetable", "yes"}},
      {"checkbox.3d=yes checkbox.text=\"t\" checkbox.on=\"1\" checkbox.off=\"0\" checkbox.other=\"2\"",
       {"checkbox.threed=yes ", "checkbox.other=\"2\" "},
       {},
       {"checkbox.other", "2"}},
      {"richedit.required=yes", {"richedit.required=yes "}, {}, {"richedit.required", "yes"}},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.more);
    Compiled compiled = CompileColumns(Column(1, each.more));
    ASSERT_TRUE(compiled.instance) << compiled.error;
    const std::string written = Write(*compiled.instance);
    for (const std::string& piece : each.written) {
      EXPECT_NE(written.find(piece), std::string::npos) << piece << "\n" << written;
    }
    for (const std::string& piece : each.notWritten) {
      EXPECT_EQ(written.find(piece), std::string::npos) << piece << "\n" << written;
    }
    Compiled again = Compile(written);
    ASSERT_TRUE(again.instance) << again.error << "\n" << written;
    // The question goes to the recompiled column, so it shows what the written text carried and
    // not what the first compile stored. That is why the increment of 3 without spin answers 0.
    EXPECT_EQ(Describe(*again.instance, *OnlyColumn(*again.instance), each.answer.first), each.answer.second);
    EXPECT_EQ(Write(*again.instance), written);
  }
}

TEST(Columns, ModifyReachesTheTableColumnAndTheColumnFlags) {
  Compiled compiled = CompileColumns(Column(2, "criteria.required=yes"));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  RPColumnGob& gob = *OnlyColumn(instance);
  EXPECT_EQ(Describe(instance, gob, "criteria.required"), "yes");
  // The database name lives in the table column, and the object passes the change on to it.
  EXPECT_EQ(Modify(instance, gob, "dbname", "\"other\""), RPAnswer::Done);
  EXPECT_EQ(Describe(instance, gob, "dbname"), "other");
  EXPECT_EQ(Modify(instance, gob, "criteria.dialog", "yes"), RPAnswer::Done);
  // The object shows column 2, yet this flag is kept in entry 0 of the table's columns and not in
  // the column's own entry.
  EXPECT_TRUE(instance.table->columns[0].flagsB.Has(ColumnFlagB::CriteriaDialog));
  EXPECT_EQ(Modify(instance, gob, "criteria.dialog", "no"), RPAnswer::Done);
  EXPECT_FALSE(instance.table->columns[0].flagsB.Has(ColumnFlagB::CriteriaDialog));
  EXPECT_EQ(Modify(instance, gob, "updatewhereclause", "no"), RPAnswer::Done);
  EXPECT_EQ(Describe(instance, gob, "updatewhereclause"), "no");
  EXPECT_EQ(Modify(instance, gob, "initial", "\"0\""), RPAnswer::Done);
  EXPECT_EQ(Describe(instance, gob, "initial"), "0");
  // A clause accepts multiline outside the rich-text style, but Modify refuses it.
  EXPECT_EQ(Modify(instance, gob, "multiline", "yes"), RPAnswer::Refused);
  EXPECT_EQ(Modify(instance, gob, "width.autosize", "1"), RPAnswer::Refused);
  EXPECT_EQ(Modify(instance, gob, "bitmapname", "yes"), RPAnswer::Done);
  EXPECT_EQ(Modify(instance, gob, "tabsequence", "\"5\""), RPAnswer::Done);
  EXPECT_EQ(Modify(instance, gob, "accelerator", "\"k\""), RPAnswer::Done);
  EXPECT_EQ(Modify(instance, gob, "format", "\"0.00\""), RPAnswer::Done);
  // For a format the unit kind carries the type of the table column, here number for column 2. The
  // same holds for the format in the edit sub-record below.
  EXPECT_EQ(PartOf(gob).format->unitKind, static_cast<UnitKind>(ColumnType::Number));
  EXPECT_EQ(Modify(instance, gob, "edit.format", "\"#0\""), RPAnswer::Done);
  EXPECT_EQ(PartOf(gob).styleRecord.edit->format->unitKind, static_cast<UnitKind>(ColumnType::Number));
  const std::string written = Write(instance);
  // The last piece was set by the clause and not changed since, so the changes before it must have
  // left the other flags alone.
  for (std::string_view piece : {"bitmapname=yes ", "tabsequence=5 ", "accelerator=\"k\" ", "format=\"0.00\" ",
                                 "edit.format=\"#0\" ", "criteria.required=yes "}) {
    EXPECT_NE(written.find(piece), std::string::npos) << piece << "\n" << written;
  }
}

TEST(Columns, ACheckBoxDescribesTheCodeTableOfItsTextAndValues) {
  Compiled compiled =
      CompileColumns(Column(1, "name=box checkbox.text=\"Sh/ip\" checkbox.on=\"Y\" checkbox.off=\"N\"") +
                     Column(2,
                            "name=tri checkbox.text=\"t\" checkbox.on=\"1\" checkbox.off=\"0\" "
                            "checkbox.other=\"2\""));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  auto describe = [&](std::string_view request) {
    auto answer = instance.presentation->DescribeRequest(U(request));
    // A request without an answer gives a text of its own, which cannot be mistaken for "?" or an
    // empty answer.
    return answer ? A(*answer) : std::string("<none>");
  };
  // The answer ends in a slash, which the stored values text lacks. The column is reached by
  // object name here and by table column number in the next line.
  EXPECT_EQ(describe("box.values"), "Sh//ip\tY/Sh//ip\tN/");
  EXPECT_EQ(describe("#1.values"), "Sh//ip\tY/Sh//ip\tN/");
  EXPECT_EQ(describe("tri.values"), "t\t1/t\t0/t\t2/");
  EXPECT_EQ(describe("#3.values"), "?");  // no code table
  const auto error = instance.presentation->ModifyRequest(u"box.checkbox.on=\"yes\"");
  // Either no result or an empty text means that the request succeeded.
  ASSERT_TRUE(!error || error->empty()) << A(*error);
  // Changing the on value renews its entry in the code table and leaves the off entry as it was.
  EXPECT_EQ(describe("box.values"), "Sh//ip\tyes/Sh//ip\tN/");
}

TEST(Columns, ModifyChangesTheTableColumnsRulesKeysAndValues) {
  Compiled compiled = CompileColumns(Column(2, ""));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  RPColumnGob& gob = *OnlyColumn(instance);
  RPColumnGob bare(nullptr, 3);  // a table column without a column object
  // The rows run in order on one instance and build on each other: after "b > 0" is stored, the
  // three refused rules must still answer "b > 0". The bare object shows which attributes need
  // nothing but the table column: key and validation work there, while dbalias is refused.
  const struct {
    RPColumnGob* target;
    std::string_view attribute, value;
    RPAnswer result;
    std::string_view answer;  // describe of the attribute afterwards
  } cases[] = {
      {&gob, "validation", "\"b > 0\"", RPAnswer::Done, "b > 0"},
      {&gob, "validation", "\"b + 1\"", RPAnswer::Refused, "b > 0"},  // not boolean: the old rule stays
      {&gob, "validation", "\"nosuch > 1\"", RPAnswer::Refused, "b > 0"},
      {&gob, "validation", "yes", RPAnswer::Refused, "b > 0"},
      {&gob, "validation", "\"\"", RPAnswer::Done, "?"},  // an empty text removes the rule
      {&gob, "validationmsg", "\"'too small'\"", RPAnswer::Done, "'too small'"},
      {&gob, "validationmsg", "\"b\"", RPAnswer::Refused, "'too small'"},  // not a text
      {&gob, "validationmsg", "\"\"", RPAnswer::Done, "?"},
      {&gob, "values", "\"one\t1/two\t2/\"", RPAnswer::Done, "one\t1/two\t2/"},
      {&gob, "values", "1", RPAnswer::Refused, "one\t1/two\t2/"},
      {&gob, "key", "yes", RPAnswer::Done, "yes"},
      {&gob, "key", "perhaps", RPAnswer::Refused, "yes"},
      {&bare, "key", "yes", RPAnswer::Done, "yes"},
      {&bare, "validation", "\"c > c\"", RPAnswer::Done, "c > c"},
      {&bare, "dbalias", "\"x\"", RPAnswer::Refused, "?"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(std::string(each.attribute) + "=" + std::string(each.value));
    EXPECT_EQ(Modify(instance, *each.target, each.attribute, each.value), each.result);
    EXPECT_EQ(Describe(instance, *each.target, each.attribute), each.answer);
  }
  EXPECT_EQ(Describe(instance, bare, "inkedit.status"), "0");
  // The list names the columns by number: 2 was added through its object and 3 through the bare
  // one. Taking away one key leaves the other in place.
  EXPECT_EQ(instance.table->keyColumns, (std::vector<std::int16_t>{2, 3}));
  EXPECT_EQ(Modify(instance, gob, "key", "no"), RPAnswer::Done);
  EXPECT_EQ(instance.table->keyColumns, (std::vector<std::int16_t>{3}));
  // The new values text is the code table from now on.
  const RPCodeTable* table = rpColumnCodeTable(instance, 2);
  ASSERT_NE(table, nullptr);
  // The lookup goes from stored value to shown text: in one\t1/two\t2/ the value 2 belongs to two.
  EXPECT_EQ(rpCodeTableDataToDisplay(table, u"2"), u"two");
}

TEST(Columns, ChangesTheEditorShowsQueueTheColumnForANewEditor) {
  Compiled compiled = CompileColumns(Column(1, "ink.color=3"));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  RPColumnGob& gob = *OnlyColumn(instance);
  // The context is new for each row, so the queue holds at most what that row added. The column
  // itself keeps its changes, which is why the second ink.color of 4 finds the value already
  // stored. Malformed or empty values queue nothing.
  const struct {
    std::string_view attribute, value;
    bool queued;
  } cases[] = {
      {"alignment", "\"1\"", true},
      {"ddlb.sorted", "yes", true},
      {"ink.antialiased", "no", true},
      {"ink.color", "\"4\"", true},
      {"ink.color", "\"4\"", false},  // the stored value: nothing to do
      {"ddlb.sorted", "maybe", false},
      {"tag", "\"t\"", false},
      // The background, effects and tooltip are shown by the editor too; the font is not queued.
      {"background.color", "\"255\"", true},
      {"transparency", "\"20\"", true},
      {"tooltip.tip", "\"hint\"", true},
      {"background.color", "", false},
      {"font.height", "\"-9\"", false},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(std::string(each.attribute) + "=" + std::string(each.value));
    runtime::Tokenizer lexer(U(each.value));
    RPModifyContext context;
    context.tokenizer = &lexer;
    context.instance = &instance;
    // The answer is left aside, since just the queue matters here.
    gob.Modify(context, U(each.attribute));
    EXPECT_EQ(context.pendingEditors.size(), each.queued ? 1U : 0U);
  }
}

TEST(Columns, DestroyLetsGoOfTheTableColumnAndOnlyAnInkEditStoresItsInk) {
  Compiled compiled =
      CompileColumns(Column(1, "name=first ink.color=3") + Column(1, "name=second inkedit.autoselect=yes ink.color=4"));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  RPGob* first = instance.presentation->LookupName(u"first");
  RPGob* second = instance.presentation->LookupName(u"second");
  ASSERT_TRUE(first && second);
  // Both clauses give an ink colour; the style decides whether the block counts as stored.
  EXPECT_EQ(PartOf(*first).StoredInk(), nullptr);  // an edit column's ink block is stored as none
  ASSERT_NE(PartOf(*second).StoredInk(), nullptr);
  EXPECT_EQ(PartOf(*second).StoredInk()->colour, 4);

  RPModifyContext context;
  context.instance = &instance;
  // Taken before the objects are destroyed and used just for comparing while the first object
  // still exists.
  RPObjectRecord* kept = first->Record();
  second->Destroy(context);  // not the table column's object: the table column keeps its first
  EXPECT_EQ(instance.table->columns[1].columnObject, kept);
  // The first object is the one its table column points to, so this time the pointer is cleared.
  // The order of the two calls matters: destroying the second first is what shows that the pointer
  // is compared and not simply reset.
  first->Destroy(context);
  EXPECT_EQ(instance.table->columns[1].columnObject, nullptr);
  EXPECT_TRUE(instance.detail->objects.empty());
}

TEST(Columns, StyleAnswersThatNeedTheSubRecordAreUnknownWithoutIt) {
  // The input-method mode is kept in the sub-record, while the limit and the option bits are kept
  // in the part itself; the answers below differ along that line.
  Compiled compiled = CompileColumns(Column(1, "edit.imemode=3 edit.limit=9"));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  RPColumnGob& gob = *OnlyColumn(instance);
  EXPECT_EQ(Describe(instance, gob, "edit.imemode"), "3");
  PartOf(gob).styleRecord = RPColumnStyleRecords{};  // as a column whose sub-record was released
  EXPECT_EQ(Describe(instance, gob, "edit.imemode"), "?");
  EXPECT_EQ(Describe(instance, gob, "edit.focusrectangle"), "?");
  EXPECT_EQ(Describe(instance, gob, "edit.autoselect"), "yes");  // an option needs the style only
  EXPECT_EQ(Describe(instance, gob, "edit.limit"), "9");
  // An option kept in the sub-record makes it again, zeroed, dropping the options.
  EXPECT_EQ(Modify(instance, gob, "edit.focusrectangle", "yes"), RPAnswer::Done);
  EXPECT_EQ(Describe(instance, gob, "edit.focusrectangle"), "yes");
  // Autoselect still answered yes while the sub-record was missing; making the sub-record again
  // has cleared it, as a switch of style would.
  EXPECT_EQ(Describe(instance, gob, "edit.autoselect"), "no");
}

TEST(Columns, AColumnNumberReachesItsColumnObject) {
  Compiled compiled = CompileColumns(Column(2, "name=shown ddlb.sorted=yes"));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  // One request may ask for several attributes, separated by spaces; the answers come in the same
  // order, one to a line. The x of 1 comes from the common place, and column 1 has no object, so
  // its style is "?".
  auto answer = compiled.instance->presentation->DescribeRequest(u"#2.edit.style #2.name #2.x #1.edit.style");
  ASSERT_TRUE(answer);
  EXPECT_EQ(A(*answer), "ddlb\nshown\n1\n?");
  // A modify by number or by the table column's name reaches the live column object.
  EXPECT_FALSE(compiled.instance->presentation->ModifyRequest(u"#2.ddlb.allowedit=yes b.dbalias=\"q\""));
  answer = compiled.instance->presentation->DescribeRequest(u"shown.ddlb.allowedit shown.dbalias");
  ASSERT_TRUE(answer);
  EXPECT_EQ(A(*answer), "yes\nq");
}

}  // namespace
}  // namespace rp
