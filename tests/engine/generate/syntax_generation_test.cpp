// Definitions generated from a described statement and from a column description: what they say, that they
// compile, and that the faults of the input are reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/label_settings.h"
#include "engine/core/recordpane_property_table.h"
#include "engine/data/view_metrics.h"
#include "engine/generate/generation_writers.h"
#include "engine/generate/syntax_generation.h"
#include "engine/gobs/background.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/font.h"
#include "engine/gobs/text_gob.h"
#include "recordpane/database.h"
#include "recordpane/generation.h"
#include "recordpane/recordpane.h"
#include "runtime/db/db_transaction.h"
#include "runtime/db/postgres_server.h"
#include "runtime/files/text_encoding.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::A;
using testing::U;

// Exec cuts this script at every semicolon, so no literal in it may hold one. The tables cover the
// cases that the tests below need: product has a key of one column and category one to join to,
// while line has a key of two columns, orderno and lineno.
constexpr const char* kShop =
    "create table category (id integer primary key, name varchar(20));"
    "insert into category values (1, 'Tea'), (2, 'Bread');"
    "create table product (id integer primary key, category integer, name varchar(30), price decimal(8,2), "
    "stock integer, photo blob);"
    "insert into product values (1, 1, 'Green tea', 3.40, 120, null), (2, 1, 'Black tea', 2.10, 8, null), "
    "(3, 2, 'Rye', 4.20, 18, null);"
    "create table line (orderno integer, lineno integer, qty integer, primary key (orderno, lineno));"
    "insert into line values (1, 1, 5), (1, 2, 7);";

class SyntaxGeneration : public ::testing::Test {
 protected:
  // Each test gets its own in-memory database, so a table that one test adds is not seen by the
  // next. A failed assertion here is fatal, and gtest then skips the test body, which would
  // otherwise use a connection that is not there.
  void SetUp() override {
    db_ = runtime::DbTransaction::Open(u":memory:");
    ASSERT_TRUE(db_->Connected());
    Exec(kShop);
  }

  // Runs the statements one after another and stops at the first that fails. The assertion returns
  // from this function alone: the caller goes on, with the failure recorded. That is also why the
  // function returns void, as gtest's fatal assertions require.
  void Exec(std::string_view script) {
    std::size_t start = 0;
    while (start < script.size()) {
      // For a last statement without a semicolon, find answers npos, and the length npos - start
      // is clamped by substr to what is left. With "a;b" the first pass runs "a" and sets start to
      // 2, the second runs "b" and sets start to 3, the size, which ends the loop.
      const std::size_t end = script.find(';', start);
      const std::string_view statement = script.substr(start, end - start);
      // A semicolon at the very start or two in a row give an empty piece, which is not sent to
      // the database. A piece of blanks alone is not empty and would be sent.
      if (!statement.empty()) {
        ASSERT_TRUE(db_->ExecSql(U(statement))) << A(db_->ErrorText());
      }
      start = end == std::string_view::npos ? script.size() : end + 1;
    }
  }

  // The definition generated from `sql` with `style`, and the message left.
  std::pair<std::optional<std::string>, std::string> Generate(std::string_view sql, std::string_view style,
                                                              const std::vector<RPDefaultArgument>& arguments = {}) {
    // The generator takes the statement and the style by pointer, so both need named strings that
    // live through the call. The style pointer is never null here: an empty style reaches the
    // generator as an empty text, not as an absent one.
    const std::u16string statement = U(sql);
    const std::u16string styleText = U(style);
    std::u16string error;
    const std::optional<std::u16string> made =
        rpSynGenerateFromSQL(db_.get(), &statement, arguments, &styleText, error);
    // The message is returned beside the definition and not instead of it, because a fault in the
    // style text can leave both. A caller that needs a faultless run has to look at the message as
    // well.
    return {made ? std::optional<std::string>(A(*made)) : std::nullopt, A(error)};
  }

  // Generates and compiles; answers the definition.
  std::string Compiles(std::string_view sql, std::string_view style) {
    // A function that returns a value cannot use gtest's fatal assertions, so a failure is
    // recorded with EXPECT and an empty string is returned. The callers' searches for expected
    // text then fail too, but nothing dereferences a missing definition. A message left beside a
    // definition is not checked here.
    auto [made, error] = Generate(sql, style);
    EXPECT_TRUE(made) << error;
    if (!made) {
      return {};
    }
    // Generating without an error does not prove that the text is well formed, so it is given to
    // the compiler as well. On failure the whole definition is printed, since the compiler's
    // message alone does not show what was generated.
    const testing::Compiled compiled = testing::Compile(*made);
    EXPECT_TRUE(compiled.instance) << style << ": " << compiled.error << "\n" << *made;
    return *made;
  }

  std::unique_ptr<runtime::DbTransaction> db_;
};

// Runs one statement through the presentation styles and looks for a piece of text that marks each
// of them, such as processing=1 for a grid. The empty style text stands in the table too and has
// to give processing=0.
TEST_F(SyntaxGeneration, EveryStyleCompiles) {
  struct Case {
    const char* style;
    const char* expect;
  } cases[] = {
      {"", "processing=0"},
      {"style(type=tabular)", "\r\nheader(height="},
      {"style(type=grid)", "processing=1"},
      {"style(type=query)", "alignment=\"0\""},
      {"style(type=form)", "text(band=detail text=\"Name:\""},
      {"style(type=label)", "label.shape=roundrectangle"},
      {"style(type=group) group(2) title(\"Stock\")", "group(level=1 header.height="},
      {"style(type=tree) group(2)", "tree(type=1 showconnectlines=yes"},
      {"style(type=gridtree) group(2)", "processing=9 print.margin"},
      {"style(type=graph)", "graphtype='7'"},
      {"style(type=ole)", "ole(band=background"},
      {"style(type=nested)", "processing=5"},
  };
  // Whatever the style, the definition has to open with the release line directly followed by the
  // recordpane group, and has to close with the same last attributes. The checks on both ends
  // catch text written before the header or after the last group, which a search for a marker
  // would miss.
  for (const Case& c : cases) {
    const std::string made = Compiles("select id, category, name, price, stock from product", c.style);
    EXPECT_NE(made.find(c.expect), std::string::npos) << c.style << "\n" << made;
    EXPECT_TRUE(made.starts_with("release 11.5;\r\nrecordpane(")) << c.style;
    EXPECT_TRUE(made.ends_with("generatecss=\"no\" nowrap=\"no\")")) << c.style;
  }
}

// A definition gets a table to update when the statement reads one table and selects the whole of
// its key. Selecting name and price leaves out id, so no update table is written. A join, a
// repeated column and a computed column rule it out as well, while a subselect in the where clause
// does not.
TEST_F(SyntaxGeneration, UpdatesOnlyASingleTableWithItsWholeKey) {
  struct Case {
    const char* sql;
    bool updatable;
    std::vector<const char*> expect;
  } cases[] = {
      {"select id, name from product", true, {"update=\"product\" updatewhere=1", "update=yes key=yes"}},
      {"select orderno, lineno, qty from line", true, {"update=\"line\"", "name=lineno"}},
      {"select name, price from product", false, {}},  // the key is not selected
      {"select p.name, c.name from product p join category c on c.id = p.category", false, {"name=category_name"}},
      {"select name, name from product", false, {"name=name_1 "}},
      {"select id, name, price * 2 from product", false, {"dbname=\"compute_0003\""}},
      {"select id, name from product where id in (select id from product)", true, {}},
      {"select id,\r\n name\nfrom product", true, {"retrieve=\"select id,~r~n name~nfrom product\""}},
  };
  // The needle ends with a quote to tell the update table, written as update="product", from the
  // update=yes of a single column. Without the quote a column's attribute could pass for an update
  // table. The expected texts also pin the names made up for clashes: a second name becomes
  // name_1, and the computed third column becomes compute_0003.
  for (const Case& c : cases) {
    const std::string made = Compiles(c.sql, "");
    EXPECT_EQ(made.find("update=\"") != std::string::npos, c.updatable) << c.sql << "\n" << made;
    for (const char* text : c.expect) {
      EXPECT_NE(made.find(text), std::string::npos) << c.sql << " lacks " << text << "\n" << made;
    }
  }
  // Both key columns of a two-column key are marked.
  const std::string line = Compiles("select orderno, lineno, qty from line", "");
  // The table above can show that a key mark is present, but not how many there are. Each search
  // starts one character after the last hit, so no hit is counted twice. The statement selects
  // three columns, and the count of 2 shows that qty is not marked.
  std::size_t keys = 0;
  for (std::size_t at = line.find("key=yes"); at != std::string::npos; at = line.find("key=yes", at + 1)) {
    ++keys;
  }
  EXPECT_EQ(keys, 2u);
}

// Two kinds of fault are told apart by the made flag. A fault in the statement (empty, an
// undeclared argument, an unknown table) leaves no definition. A fault in the style text leaves
// its message, but a definition is generated all the same.
TEST_F(SyntaxGeneration, ReportsWhatItCannotGenerate) {
  struct Case {
    const char* sql;
    const char* style;
    bool made;
    const char* message;
  } cases[] = {
      {"", "", false, "Empty string is not a valid SQL Select."},
      {"select id from product where id = :wanted", "", false, "Arguments for select are invalid or incomplete."},
      {"select id from nowhere", "", false, "select id from nowhere"},
      {"select id from product", "style(type=bogus)", true, "Style string 'style(type=bogus)' is not valid."},
      {"select id from product", "recordpane(units=5)", true, "Style string 'recordpane(units=5)' is not valid."},
      {"select id from product", "group(1 sideways)", true, "Style string 'group(1 sideways)' is not valid."},
      // A fault before the group columns leaves no group report without groups behind.
      {"select id, name from product", "style(type=group) bogus()", true, "is not valid."},
      {"select id, name from product", "style(type=tree) group(", true, "is not valid."},
  };
  for (const Case& c : cases) {
    // The message is searched for a fragment and not compared whole. For the unknown table the
    // fragment is the statement itself, so the test does not depend on how the database words its
    // error.
    auto [made, error] = Generate(c.sql, c.style);
    EXPECT_EQ(made.has_value(), c.made) << c.sql << " " << c.style;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // A definition that was made in spite of a style fault still has to compile, because a caller
    // that ignores the message will use it.
    if (made) {
      EXPECT_TRUE(testing::Compile(*made).instance) << c.style << "\n" << *made;
    }
  }
  // With the argument declared the statement is described with a harmless default and the list is written.
  auto [made, error] = Generate("select id from product where id = :wanted", "", {{u"wanted", 1}});
  // The argument is declared with the type 1, which the definition writes as number. The same
  // statement without the declaration is refused in the table above, so this shows that the
  // declaration alone makes the difference.
  ASSERT_TRUE(made) << error;
  EXPECT_NE(made->find("\r\narguments=((\"wanted\", number))"), std::string::npos) << *made;
  EXPECT_TRUE(testing::Compile(*made).instance);
}

TEST_F(SyntaxGeneration, ReadsTheStyleText) {
  // For each style text, expect lists what the definition must contain and absent what it must
  // not. The absent list matters where a style falls back: style(type=group) without group columns
  // has to show processing=0 and also lack any group(level text.
  struct Case {
    const char* style;
    std::vector<const char*> expect;
    std::vector<const char*> absent;
  } cases[] = {
      // An empty text keeps the defaults alone: no print margins.
      {"", {"print.margin.bottom=0 print.margin.left=0"}, {}},
      {"style(type=grid)", {"print.margin.bottom=96 print.margin.left=110"}, {}},
      // The digit after "units=" is read before any default is computed.
      {"recordpane(units=2)", {"units=2 "}, {}},
      {"RECORDPANE(COLOR=255 Units=1 ROWS_PER_DETAIL=2)", {"units=1 ", "color=255 ", "rows_per_detail=2)"}, {}},
      // A group style without group columns is tabular; a tree keeps its processing.
      {"style(type=group)", {"processing=0"}, {"group(level"}},
      {"style(type=tree)", {"processing=8", "hidegrayline=yes"}, {"tree(type"}},
      {"style(type=group type=tree) group(2)", {"processing=0"}, {"tree(type"}},
      {"style(type=grid) 17 style(type=form)", {"processing=1"}, {}},
      {"recordpane(message.title=\"A ~\"B~\" ~~ C\")", {"message.title=\"A ~\"B~\" ~~ C\""}, {}},
      {"recordpane(label.shape=hexagon) style(type=label)", {"label.shape=roundrectangle", "label.name=\" \")"}, {}},
      {"recordpane(processing=7)",
       {"richtext.headerfooter=no richtext.wordwrap=no", "richtext.inputfieldsvisible=yes"},
       {}},
      {"htmltable(border=(-1) nowrap=yes)", {"htmltable(border=\"-1\" cellpadding=\"1\"", "nowrap=\"yes\")"}, {}},
      {"column(font.face=\"Courier New\" font.height=-12 font.pitch=1)",
       {"font.face=\"Courier New\"", "font.pitch=\"1\""},
       {}},
      // The words of the text and column groups reach the generated texts and columns.
      {"text(color=255 alignment=2 border=5 background.mode=0 background.color=65280) "
       "column(color=16711680 border=2 background.color=12632256 edit.autoselect=no edit.autovscroll=yes)",
       {"border=\"5\" color=\"255\" background.mode=\"0\" background.color=\"65280\"", "alignment=\"2\"  name=id_t",
        "border=\"2\" color=\"16711680\" background.mode=\"1\" background.color=\"12632256\"",
        "edit.autoselect=no edit.autohscroll=yes edit.autovscroll=yes edit.focusrectangle=no"},
       {}},
  };
  for (const Case& c : cases) {
    // The message is printed when no definition comes back, but is not itself checked. In the case
    // with a stray 17 between two style groups, what counts is that the grid named first stands
    // and the form after it does not replace it.
    auto [made, error] = Generate("select id, name from product", c.style);
    ASSERT_TRUE(made) << c.style << ": " << error;
    // Several needles end with a blank so that a longer value cannot match: "units=2 " would not
    // be found in units=25. On a failure only the first 600 characters are printed.
    for (const char* text : c.expect) {
      EXPECT_NE(made->find(text), std::string::npos) << c.style << " lacks " << text << "\n" << made->substr(0, 600);
    }
    for (const char* text : c.absent) {
      EXPECT_EQ(made->find(text), std::string::npos) << c.style << " has " << text;
    }
  }
}

// The words of the style text's recordpane group are the presentation's own property words: each that names a
// generation option is taken with a value of some kind (a number, a yes or no, a text), and every other property
// word is refused with any.
TEST_F(SyntaxGeneration, TheRecordpaneGroupTakesThePropertyWordsOfItsOptions) {
  // Counts the words that were accepted. The comparison inside the loop checks each row against
  // its own option, so it would still pass if rows gained or lost an option together with their
  // handling; the total compared at the end notices that.
  int taken = 0;
  for (const RPRecordpaneProperty& row : rpRecordpaneProperties()) {
    const std::string word = A(std::u16string(row.keyword));
    bool accepted = false;
    // A word is refused for a value of the wrong kind as well as for being unknown, so one value
    // would prove little. Trying a number, a yes and a quoted text and accepting the word if any
    // of them passes separates the two cases.
    for (const char* value : {"2", "yes", "\"x\""}) {
      const std::string style = "recordpane(" + word + "=" + value + ")";
      auto [made, error] = Generate("select id, name from product", style);
      // This holds for refused words too, because a style fault does not prevent the definition.
      // Acceptance can therefore be read only from the message, which is what the next line does.
      ASSERT_TRUE(made) << style << ": " << error;
      accepted = accepted || error.find("is not valid.") == std::string::npos;
    }
    // The comparison works in both directions: a word whose row names an option must be accepted,
    // and a word whose row names none must be refused with all three values.
    EXPECT_EQ(accepted, row.generation != RPGenerationOption::None) << word;
    taken += accepted ? 1 : 0;
  }
  EXPECT_EQ(taken, 44);
}

// The words of the style text's TEXT and COLUMN groups are those of the rows of what they generate: the text's or
// the column's own attributes (the column's edit styles with them), its background and its font. Each row that
// names a generation option is taken with a value of some kind, and every other word of those rows is refused.
TEST_F(SyntaxGeneration, TheTextAndColumnGroupsTakeTheAttributeWordsOfTheirOptions) {
  // A common shape for the rows of the different attribute tables, reduced to the two things the
  // test compares. The keyword is a view and copies no characters, so the text it refers to has to
  // outlive the list.
  struct Word {
    std::u16string_view keyword;
    RPObjectGenerationOption option;
  };
  // Takes any number of tables, whose row types may differ as long as a row has a keyword and a
  // generation option, and joins their rows into one list in the order of the arguments. The inner
  // lambda is generic for the same reason: it is instantiated once for each table type.
  const auto wordsOf = [](const auto&... tables) {
    std::vector<Word> words;
    const auto add = [&](const auto& table) {
      for (const auto& row : table) {
        words.push_back({row.keyword, row.generation});
      }
    };
    (add(tables), ...);
    return words;
  };
  // The background and font tables are given to both groups, so their words are tried once inside
  // text(...) and once inside column(...). The last number is how many words of the joined list
  // must be accepted, 15 for the text group and 18 for the column group.
  const struct {
    const char* group;
    std::vector<Word> words;
    int taken;
  } groups[] = {
      {"text", wordsOf(kTextKind.rows, kBackgroundAttributes, kFontAttributes), 15},
      {"column", wordsOf(kColumnKind.rows, kBackgroundAttributes, kFontAttributes, rpColumnStyleRows()), 18},
  };
  for (const auto& [group, words, expected] : groups) {
    int taken = 0;
    // Follows the same scheme as the test of the recordpane group: three kinds of value for each
    // word, with a refusal read from the message and not from a missing definition.
    for (const Word& row : words) {
      const std::string word = A(std::u16string(row.keyword));
      bool accepted = false;
      for (const char* value : {"2", "yes", "\"x\""}) {
        const std::string style = std::string(group) + "(" + word + "=" + value + ")";
        auto [made, error] = Generate("select id, name from product", style);
        ASSERT_TRUE(made) << style << ": " << error;
        accepted = accepted || error.find("is not valid.") == std::string::npos;
      }
      EXPECT_EQ(accepted, row.option != RPObjectGenerationOption::None) << group << " " << word;
      taken += accepted ? 1 : 0;
    }
    EXPECT_EQ(taken, expected) << group;
  }
}

// Every column of a generated label stands inside the label that its definition declares, and a size that was
// fitted leaves no more room than the margins: as wide as the columns with the left margin again on the right, as
// high as the detail band.
void ExpectLabelHoldsItsColumns(const std::string& made, const std::string& style, bool fittedWidth,
                                bool fittedHeight) {
  const testing::Compiled compiled = testing::Compile(made);
  // A fatal assertion in a helper leaves the helper alone and the calling test goes on. The label
  // settings are optional in the compiled instance, so both have to be checked before the
  // reference below is taken.
  ASSERT_TRUE(compiled.instance && compiled.instance->label) << style << ": " << compiled.error;
  const RPLabelSettings& label = *compiled.instance->label;
  // The groups capture x, y, height and width in the order in which the attributes are written, so
  // height is group 3 and width is group 4. The id is optional in the pattern. If the generator
  // wrote the attributes in another order nothing would match, which the check on the number of
  // columns reports.
  const std::regex geometry(R"re(column\(band=detail (?:id=\d+ )?x="(\d+)" y="(\d+)" height="(\d+)" width="(\d+)")re");
  int columns = 0, right = 0, left = 0;
  for (auto at = std::sregex_iterator(made.begin(), made.end(), geometry); at != std::sregex_iterator(); ++at) {
    const auto number = [&](int i) { return std::stoi((*at)[i].str()); };
    // The right edge is x plus width and the lower edge is y plus height. Both have to stay within
    // the label, also where the style text gave the size and nothing was fitted.
    EXPECT_LE(number(1) + number(4), label.width) << style;
    EXPECT_LE(number(2) + number(3), label.height) << style;
    right = std::max(right, number(1) + number(4));
    // Keeps the x of the column read last. The columns of a label are stacked, so it serves as the
    // left margin of them all.
    left = number(1);
    ++columns;
  }
  // Without this check a definition in which the pattern finds no column would pass the loop
  // without one comparison.
  EXPECT_GT(columns, 0) << style;
  if (fittedWidth) {
    // A worked example: with columns at x 10, the widest of them 200 wide, right is 210 and left
    // is 10, so a fitted label has to be 220 wide.
    EXPECT_EQ(label.width, right + left) << style;
  }
  if (fittedHeight) {
    std::smatch detail;
    ASSERT_TRUE(std::regex_search(made, detail, std::regex(R"re(detail\(height=(\d+)\))re"))) << style;
    EXPECT_EQ(label.height, std::stoi(detail[1].str())) << style;
  }
}

// A size of 0 in the table means that the style text gives none and that the generator has to fit
// it. The units are compared in every case, so a 0 there is an expected value and not a mark for
// leaving the check out.
TEST_F(SyntaxGeneration, GivesLabelsASize) {
  struct Case {
    const char* style;
    std::int16_t units, width, height;  // a size of 0: fitted to the stacked columns
  } cases[] = {
      {"style(type=label)", 2, 0, 0},
      {"style(type=label) recordpane(units=2 label.width=2500 label.height=1000)", 2, 2500, 1000},
      // A RECORDPANE group without UNITS sets units 0, in which the sizes given then count.
      {"style(type=label) recordpane(label.height=1000 label.columns=2)", 0, 0, 1000},
  };
  for (const Case& c : cases) {
    const std::string made = Compiles("select id, name, price from product", c.style);
    // Compiles returns just the text, so the definition is compiled once more to read the label
    // settings from the instance.
    const testing::Compiled compiled = testing::Compile(made);
    ASSERT_TRUE(compiled.instance && compiled.instance->label) << c.style;
    EXPECT_EQ(static_cast<std::int16_t>(compiled.instance->units), c.units) << c.style;
    const RPLabelSettings& label = *compiled.instance->label;
    if (c.width != 0) {
      EXPECT_EQ(label.width, c.width) << c.style;
    }
    if (c.height != 0) {
      EXPECT_EQ(label.height, c.height) << c.style;
    }
    // Each direction is treated on its own. The last case gives a height of 1000 and no width, so
    // its width must be fitted exactly, while its height only has to be large enough for the
    // columns.
    ExpectLabelHoldsItsColumns(made, c.style, c.width == 0, c.height == 0);
  }
  // From a description too.
  RPGenDescription description;
  description.entries.resize(2);
  description.entries[0].dbname = u"city";
  description.entries[0].length = 20;
  description.entries[1].dbname = u"zip";
  description.entries[1].length = 5;
  const std::u16string style = u"style(type=label)";
  std::u16string error;
  // The description is generated without a select statement and without arguments, both of which
  // are optional here. No size is given either, so the check after it asks for a fitted width and
  // a fitted height.
  const std::optional<std::u16string> made = rpSynGenerateFromDescription(description, nullptr, {}, &style, error);
  ASSERT_TRUE(made) << A(error);
  ExpectLabelHoldsItsColumns(A(*made), "a description", true, true);
}

TEST(GenerationUnits, ConvertPixelsBothWays) {
  struct Case {
    std::int16_t units;
    std::int32_t value, toPixelsX, toPixelsY, pixels, toUnitsX, toUnitsY;
  } cases[] = {
      {0, 100, 22, 25, 10, 46, 40},
      {0, -100, -22, -25, -10, -46, -40},
      {1, 7, 7, 7, 7, 7, 7},
      {2, 1000, 96, 96, 96, 1000, 1000},
      {2, 1, 0, 0, 1, 10, 10},
      {3, 2540, 96, 96, 96, 2540, 2540},
      {3, -2540, -95, -95, -96, -2540, -2540},
  };
  // Units 0 differ by direction: 10 pixels are 46 units across and 40 down. In units 2 and 3 both
  // directions agree, with 1000 and 2540 units making 96 pixels. Results are whole numbers, so the
  // way back can lose: 1 of units 2 gives 0 pixels, yet 1 pixel gives 10 units.
  for (const Case& c : cases) {
    RPSynGenContext context;
    // The units are the one setting that these conversions are given; the rest of the context
    // keeps its defaults and no database is involved.
    context.options.units = c.units;
    EXPECT_EQ(context.UnitsToPixelsX(c.value), c.toPixelsX) << c.units << " " << c.value;
    EXPECT_EQ(context.UnitsToPixelsY(c.value), c.toPixelsY) << c.units << " " << c.value;
    EXPECT_EQ(context.PixelsToUnitsX(c.pixels), c.toUnitsX) << c.units << " " << c.pixels;
    EXPECT_EQ(context.PixelsToUnitsY(c.pixels), c.toUnitsY) << c.units << " " << c.pixels;
  }
}

TEST_F(SyntaxGeneration, TakesTheExtendedAttributesEscaped) {
  // The attributes are spread over three tables joined by name: the row of price names the rule
  // 'positive', and the rows of name and category name the edit styles 'names' and 'cats'. Exec
  // splits this text as well, so none of the stored values may contain a semicolon.
  Exec(
      "create table rp_column_attributes (table_name text, column_name text, label text, heading text, "
      "format text, validation text, edit_style text, initial_value text, label_position integer);"
      "insert into rp_column_attributes values ('product', 'name', 'The \"name\" ~ here', 'Product~Name', "
      "null, null, 'names', 'x\"y', 24);"
      "insert into rp_column_attributes values ('product', 'price', null, null, '#,##0.00', 'positive', null, "
      "null, null);"
      "insert into rp_column_attributes values ('product', 'category', null, null, null, null, 'cats', null, null);"
      "create table rp_validation_rules (name text, rule text, message text);"
      "insert into rp_validation_rules values ('positive', '@price > 0 and @price <> ''x''', 'Must be > 0');"
      "create table rp_edit_styles (name text, flags integer, code_table text, dropdown_name text, "
      "display_column text, data_column text, accelerator text);"
      "insert into rp_edit_styles values ('names', 2, 'Tea~tT/Bread~tB/', null, null, null, '~');"
      "insert into rp_edit_styles values ('cats', 16, null, 'cat\" x=1', 'name', 'id', null);");
  // Inside a definition's quoted text a tilde is doubled and a quote gets a tilde before it, so
  // the stored x"y becomes x~"y and Tea~tT/ becomes Tea~~tT/. In the validation rule @price is
  // replaced by real(gettext()), and its single quotes become ~'.
  const std::string tabular = Compiles("select id, category, name, price from product", "style(type=tabular)");
  for (const char* text : {
           "initial=\"x~\"y\"",
           "values=\"Tea~~tT/Bread~~tB/\"",
           "edit.name=\"names\" accelerator=\"~~\" ddlb.limit=0 ",
           "validation=\" real(gettext())  > 0 and  real(gettext())  <> ~'x~'\"",
           "validationmsg=\"Must be > 0\"",
           "format=\"#,##0.00\"",
           "text=\"Product~~Name\"",
       }) {
    EXPECT_NE(tabular.find(text), std::string::npos) << "lacks " << text << "\n" << tabular;
  }
  // A drop-down name that is no name leaves the edit style out.
  EXPECT_EQ(tabular.find("edit.name=\"cats\""), std::string::npos);
  // The tabular report above takes its column text from the stored heading, while the form takes
  // it from the stored label, so a second definition is needed to see the label escaped.
  const std::string form = Compiles("select id, category, name, price from product", "style(type=form)");
  EXPECT_NE(form.find("text(band=detail text=\"The ~\"name~\" ~~ here\""), std::string::npos) << form;
}

TEST_F(SyntaxGeneration, NamesColumnsAsTheTableClauseDoes) {
  // Group columns, sorts and totals name the columns of a join by the qualified names of the table clause.
  const std::string group = Compiles(
      "select p.category, c.name, p.stock from product p join category c on "
      "c.id = p.category",
      "style(type=group table_qualify_names=yes) group(1)");
  // The names are built from the table's own name and not from its alias p: product_category,
  // where the statement says p.category. The same name has to appear in the column, in the group's
  // by list and, for stock, in the total; if one of them differed, the definition would refer to a
  // column it does not have.
  EXPECT_NE(group.find("name=product_category "), std::string::npos) << group;
  EXPECT_NE(group.find("by=( \"product_category\"))"), std::string::npos) << group;
  EXPECT_NE(group.find("sum(product_stock for group 1)"), std::string::npos) << group;
  // A form repeated per row numbers its copies and says which row each shows.
  const std::string form = Compiles("select id, name from product", "style(type=form) recordpane(rows_per_detail=2)");
  // The copies of the second row get the suffix _2 on the column and on its text, name_2 and
  // name_t_2, because two objects of one definition need different names. The blank at the end of
  // each needle keeps longer names from matching.
  for (const char* text : {"row_in_detail=1 ", "row_in_detail=2 ", "name=name_2 ", "name=name_t_2 "}) {
    EXPECT_NE(form.find(text), std::string::npos) << "lacks " << text << "\n" << form;
  }
  // Its detail band then lays two rows side by side.
  EXPECT_EQ(rpRowsAcross(testing::Compile(form).instance.get()), 2);
}

TEST(GenerationFromDescription, WritesEntriesAndTotals) {
  RPGenDescription description;
  auto entry = [](std::u16string name, std::uint8_t type, std::int32_t length) {
    RPGenDescEntry e;
    e.dbname = std::move(name);
    e.type = type;
    e.length = length;
    return e;
  };
  // The entry "shop name" holds a blank on purpose: the definition must write it as name=shop_name
  // and keep the blank in dbname. Being a description, the entries stand in for what a database
  // would otherwise report.
  description.entries = {entry(u"region", 1, 10), entry(u"shop name", 1, 20), entry(u"sales", 2, 0)};
  description.entries[2].key = true;
  RPGenDescEntry computed = entry(u"double", 2, 0);
  // The expression is what turns an entry into a computed field. It is written as compute(...)
  // with the expression and not as a column(...), and so has no database name to retrieve.
  computed.expression = u"sales * 2";
  description.entries.push_back(computed);
  // This text is copied into the retrieve property and is not run, since no database is passed in
  // these calls. It therefore need not agree with the entries, and its shop does not match their
  // "shop name".
  const std::u16string select = u"select region, shop, sales from sales";
  struct Case {
    const char* style;
    std::vector<const char*> expect;
  } cases[] = {
      {"",
       {"name=shop_name dbname=\"shop name\"", "key=yes", "compute(band=detail expression = \"sales * 2\"",
        "retrieve=\"select region"}},
      {"style(type=group) group(1)", {" sort=\"region a \"", "by=( \"region\"))", "sum(sales for all)"}},
      {"style(type=crosstab) crosstab(numrows=2 numvalues=1 computations=\"count\")",
       {"expression=\"region + ~\" Total~\"\"", "sum(sales for group 1 )", "~\"Grand Total~\""}},
      {"style(type=form)", {"text(band=detail text=\"Region:\""}},
      {"style(type=tree) group(1)", {"tree(type=1", "StateIconAlignMode=0 )"}},
      {"recordpane(rows_per_detail=2)", {"row_in_detail=2 "}},
      {"style(type=form) recordpane(rows_per_detail=2)", {"row_in_detail=2"}},
      {"style(type=label)", {"name=sales )"}},
      {"style(type=gridtree) group(1)", {"tree(type=1"}},
      {"style(type=graph)", {"graphtype="}},
      {"style(type=ole)", {"ole(band"}},
      {"style(type=nested)", {"processing=5"}},
  };
  // All styles are run on the same description, so one set of entries has to serve plain lists,
  // groups, totals and crosstabs. Every result is compiled, because the expected fragments say
  // nothing about the rest of the text.
  for (const Case& c : cases) {
    const std::u16string style = U(c.style);
    std::u16string error;
    const std::optional<std::u16string> made = rpSynGenerateFromDescription(description, &select, {}, &style, error);
    ASSERT_TRUE(made) << c.style << ": " << A(error);
    const std::string text = A(*made);
    for (const char* expected : c.expect) {
      EXPECT_NE(text.find(expected), std::string::npos) << c.style << " lacks " << expected << "\n" << text;
    }
    const testing::Compiled compiled = testing::Compile(text);
    EXPECT_TRUE(compiled.instance) << c.style << ": " << compiled.error << "\n" << text;
  }
  // A style text that cannot be read makes nothing from a description.
  const std::u16string bad = u"style(type=bogus)";
  std::u16string error;
  // This differs from generation from a statement, where the same style text leaves the message
  // but still yields a definition.
  EXPECT_FALSE(rpSynGenerateFromDescription(description, &select, {}, &bad, error));
  EXPECT_EQ(A(error), "Style string 'style(type=bogus)' is not valid.");
  // Over 1000 entries are refused.
  description.entries.resize(1001, entry(u"x", 1, 1));
  // 1001 is the first number over the limit. Resizing keeps the first four entries and fills the
  // rest with copies. The style pointer is null, which is allowed and stands for no style text at
  // all.
  EXPECT_FALSE(rpSynGenerateFromDescription(description, &select, {}, nullptr, error));
  EXPECT_EQ(A(error), "Cannot generate Recordpane with more than 1000 columns.");
}

TEST(GenerationFromDescription, WritesItsSourcesWithTheirTextsEscaped) {
  RPGenDescription description;
  description.entries.resize(1);
  description.entries[0].dbname = u"odd \"col\"";
  description.entries[0].dbalias = u"a~b";
  description.entries[0].length = 5;
  // Both the quote and the tilde in the entry's names are escaped. The string has to stay alive
  // for the whole test, because the first case stores the pointer from c_str() in its list of
  // expected texts.
  const std::string column = "dbname=\"odd ~\"col~\"\" dbalias=\"a~~b\")";
  struct Case {
    const char* style;
    bool webService;
    std::vector<const char*> expect;
  } cases[] = {
      {"style(type=nested)", false, {column.c_str(), "\r\n\tunbound=\"yes\")"}},
      {"style(type=grid)",
       true,
       {"\r\n\twebservice=(\r\nWSDL=\"http://h/s?wsdl\"\r\nassembly=\"asm\"", "\r\nmethod=\"Get~\"All\"",
        "\r\ninputparms=\"\" resultsetparm=2)"}},
      {"crosstab(crosstabonly=yes columns=\"a\" values=\"sum(~\"x~\")\")",
       false,
       {"\r\ncrosstab(crosstabonly = yes band = foreground columns = \"a\" rows = \"\" values = \"sum(~\"x~\")\" "
        "sourcenames = \"\")"}},
  };
  for (const Case& c : cases) {
    // The same description serves all cases, so the web service of the second case has to be
    // removed again before the third; otherwise that definition would be written with a web
    // service as its source.
    description.webService.reset();
    if (c.webService) {
      // No input parameters are set, and the definition then writes an empty inputparms instead of
      // leaving it out. The quote in the method name is escaped like that of a column name, while
      // the result set parameter is written as a bare number.
      RPGenWebService service;
      service.assembly = u"asm";
      service.method = u"Get\"All";
      service.wsdl = u"http://h/s?wsdl";
      service.resultSetParameter = 2;
      description.webService = service;
    }
    const std::u16string style = U(c.style);
    std::u16string error;
    const std::optional<std::u16string> made = rpSynGenerateFromDescription(description, nullptr, {}, &style, error);
    ASSERT_TRUE(made) << c.style << ": " << A(error);
    const std::string text = A(*made);
    EXPECT_NE(text.find(column), std::string::npos) << c.style << "\n" << text;
    for (const char* expected : c.expect) {
      EXPECT_NE(text.find(expected), std::string::npos) << c.style << " lacks " << expected << "\n" << text;
    }
  }
}

TEST(GenerationFromDescription, CarriesTheFormerObjectsAttributesOver) {
  RPGenDescription description;
  description.settings.textFont = RPGenFontTexts{};
  description.settings.textFont->height = u"-10";
  description.settings.textFont->weight = u"400";
  description.settings.textFont->face = u"Liberation Sans";
  // All entries get the length 10, so differences between the generated objects come from their
  // type, their expression and the source attributes, which are taken over by move.
  auto entry = [](std::u16string name, std::uint8_t type, RPGenSourceAttributes source) {
    RPGenDescEntry e;
    e.dbname = std::move(name);
    e.type = type;
    e.length = 10;
    e.source = std::move(source);
    return e;
  };
  RPGenSourceAttributes mask;  // an edit mask without a mask; a format with a quote; italic off
  mask.y = u"4";
  mask.height = u"60";
  mask.width = u"10";
  mask.format = u"0 \"x\"";
  mask.fontFace = u"Liberation Sans";
  mask.fontItalic = u"0";
  mask.editFlags = 1u << 5;
  RPGenSourceAttributes box;  // a check box writes no edit settings
  box.width = u"20";
  box.fontUnderline = u"1";
  box.editFlags = 1u << 2;
  RPGenSourceAttributes total;
  total.width = u"5";
  // The weight says 400 while the bold mark is set. The two disagree on purpose: the check further
  // down expects 700, so the bold mark wins over the weight.
  total.fontWeight = u"400";
  total.bold = true;
  description.entries = {entry(u"region", 1, mask), entry(u"sales", 2, box), entry(u"twice", 2, total)};
  description.entries[2].expression = u"sales * 2";
  const std::u16string style = u"style(type=tabular)";
  std::u16string error;
  const std::optional<std::u16string> made = rpSynGenerateFromDescription(description, nullptr, {}, &style, error);
  ASSERT_TRUE(made) << A(error);
  const std::string text = A(*made);
  // Cuts one object out of the definition, from its opening text to the blank and parenthesis that
  // end it. If the object is missing the result is empty, and a check that something is absent
  // would then pass by itself. That is why each object is also checked for a text that it must
  // contain.
  auto object = [&](const char* start) {
    const std::size_t at = text.find(start);
    return at == std::string::npos ? std::string() : text.substr(at, text.find(" )", at) - at);
  };
  const std::string region = object("column(band=detail id=1 ");
  EXPECT_NE(region.find("y=\"4\" height=\"60\" "), std::string::npos) << region;
  EXPECT_NE(region.find("format=\"0 ~\"x~\"\" "), std::string::npos) << region;
  // An edit mask needs a mask, so where the former object has none a single blank is written. Bit
  // 5 of the edit flags is what selects the edit mask here, and bit 2 selects the check box of the
  // next entry.
  EXPECT_NE(region.find("editmask.mask=\" \" editmask.focusrectangle=no "), std::string::npos) << region;
  EXPECT_EQ(region.find("font.italic"), std::string::npos) << region;
  // The first column is as wide as the grand-total text in the description's font, far beyond its own width.
  const std::size_t width = region.find("width=\"");
  ASSERT_NE(width, std::string::npos);
  // The 7 skips the characters of width=" and stoi stops at the closing quote. The former object's
  // width was 10, so a value over 100 shows that the grand-total text decided the width.
  EXPECT_GT(std::stoi(region.substr(width + 7)), 100) << region;
  const std::string sales = object("column(band=detail id=2 ");
  // Searching for the bare word edit rules out both the edit. attributes and the editmask. ones
  // with one check.
  EXPECT_EQ(sales.find("checkbox"), std::string::npos) << sales;
  EXPECT_EQ(sales.find("edit"), std::string::npos) << sales;
  EXPECT_NE(sales.find("font.underline=\"1\""), std::string::npos) << sales;
  const std::string twice = object("compute(band=detail expression = \"sales * 2\" ");
  EXPECT_NE(twice.find("font.weight=\"700\""), std::string::npos) << twice;
  // Computed fields are written with a blank between the equals sign and the quote, unlike
  // columns. Only the presence of the width is checked, not its value.
  EXPECT_NE(twice.find(" width= \""), std::string::npos) << twice;
  EXPECT_TRUE(testing::Compile(text).instance) << text;
}

TEST(GenerationRichText, MakesADocumentOfFieldsAndListsItsColumns) {
  // From a description: a document with a paragraph per entry, its label and an input field named by it, and a
  // definition that compiles and writes the fields back.
  std::u16string error;
  const std::u16string style = u"style(type=richtext)";
  RPGenDescription description;
  description.entries.resize(2);
  description.entries[0].dbname = u"a";
  description.entries[1].dbname = u"unit_price";
  description.entries[1].label = u"Price & tax";
  const std::optional<std::u16string> made = rpSynGenerateFromDescription(description, nullptr, {}, &style, error);
  ASSERT_TRUE(made) << A(error);
  const std::string syntax = A(*made);
  // The entry's label is followed by a colon, then comes the input field with the entry's dbname
  // as its name. The ampersand stands unchanged, since it has no special meaning in rich text.
  EXPECT_NE(syntax.find("Price & tax: }{\\field{\\*\\fldinst RPFIELD unit_price}"), std::string::npos) << syntax;
  const auto compiled = testing::Compile(syntax);
  ASSERT_TRUE(compiled.instance) << compiled.error;
  // The compiled object is written out again to show that the fields of the document were really
  // read as columns: the second entry comes back as the column with id 2.
  EXPECT_NE(testing::Write(*compiled.instance).find("column(name=unit_price id=2 "), std::string::npos);

  // The column list that follows the document: named as the table clause names the columns, a tab stop only for
  // an updatable column that is no identity and no timestamp, the format escaped.
  RPSynGenContext context;
  // The context is filled by hand so that the column list can be compared whole. The entries of
  // columns and tableNames belong together by position, so both need the same length. Only the
  // first column has neither the identity mark nor the timestamp type, so it alone gets
  // tabsequence=1.
  context.updatable = true;
  context.columns.resize(3);
  context.columns[0].format = u"#,##0 \"pcs\"";
  context.columns[1].identity = true;
  context.columns[2].type = gen_type::kTimestamp;
  context.tableNames = {u"qty", u"id", u"seen"};
  rpSynGenRichTextColumns(context);
  EXPECT_EQ(A(context.out),
            "\r\ncolumn(name=qty id=1 visible=\"1\" lineremove=no multiline=no width.autosize=yes width=\"0\" "
            "alignment=\"0\" tabsequence=1 format=\"#,##0 ~\"pcs~\"\" )"
            "\r\ncolumn(name=id id=2 visible=\"1\" lineremove=no multiline=no width.autosize=yes width=\"0\" "
            "alignment=\"0\" tabsequence=0 )"
            "\r\ncolumn(name=seen id=3 visible=\"1\" lineremove=no multiline=no width.autosize=yes width=\"0\" "
            "alignment=\"0\" tabsequence=0 )");

  // From a description a computed field shares the id of the column after it and takes no tab stop.
  description.entries.resize(3);
  description.entries[1].expression = u"a * 2";
  RPSynGenContext fromDesc;
  // The context keeps a pointer to the description, which therefore has to outlive it. The names
  // written come from tableNames and not from the entries: the second entry still has the dbname
  // unit_price but appears as twice.
  fromDesc.description = &description;
  fromDesc.tableNames = {u"a", u"twice", u"b"};
  rpSynGenRichTextColumnsFromDesc(fromDesc);
  const std::string text = A(fromDesc.out);
  for (const char* expected : {"name=a id=1 ", "name=twice id=2 ", "name=b id=2 "}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
  EXPECT_NE(text.find("name=twice id=2 visible=\"1\" lineremove=no multiline=no width.autosize=yes width=\"0\" "
                      "alignment=\"0\" tabsequence=0 )"),
            std::string::npos)
      << text;
}

TEST(GenerationPostgres, DescribesThroughTheServer) {
  std::string why;
  const runtime::testing::PostgresServer* server = runtime::testing::SharedPostgres(why);
  // A machine without PostgreSQL skips the test and does not fail it, and the reason is shown in
  // the test output.
  if (server == nullptr) {
    GTEST_SKIP() << "PostgreSQL cannot be started: " << why;
  }
  std::unique_ptr<runtime::DbTransaction> db =
      runtime::DbTransaction::Open(u"odbc:" + runtime::Utf8ToUtf16(server->connectionString));
  ASSERT_TRUE(db->Connected()) << A(db->ErrorText());
  // The server is shared, so a table of this name may be left from an earlier run that did not
  // reach its end. Dropping it first keeps the create statement below from failing.
  ASSERT_TRUE(db->ExecSql(u"drop table if exists gen_item"));
  ASSERT_TRUE(
      db->ExecSql(u"create table gen_item (id integer primary key, \"Odd Name\" varchar(12), "
                  u"price numeric(8,2), seen timestamp)"));
  for (const char* style : {"style(type=grid)", "style(type=form)", "style(type=group) group(2)",
                            "style(type=tree) group(2)", "style(type=label)"}) {
    const std::u16string sql = u"select id, \"Odd Name\", price, seen from gen_item";
    const std::u16string styleText = U(style);
    std::u16string error;
    const std::optional<std::u16string> made = rpSynGenerateFromSQL(db.get(), &sql, {}, &styleText, error);
    ASSERT_TRUE(made) << style << ": " << A(error);
    const std::string text = A(*made);
    // The types come from what the server reports for the result: numeric(8,2) is written as
    // decimal(2), keeping the scale alone, and varchar(12) as char(12). They have to appear in
    // every style.
    EXPECT_NE(text.find("type=decimal(2)"), std::string::npos) << text;
    EXPECT_NE(text.find("type=char(12)"), std::string::npos) << text;
    const testing::Compiled compiled = testing::Compile(text);
    EXPECT_TRUE(compiled.instance) << style << ": " << compiled.error << "\n" << text;
    // The view makes this a comparison of text; comparing two const char pointers would compare
    // addresses. The update table is checked for the grid alone, which is enough to show that the
    // key was found through the server.
    if (std::string_view(style) == "style(type=grid)") {
      EXPECT_NE(text.find("update=\"gen_item\""), std::string::npos) << text;
    }
  }
  // In PostgreSQL creating and dropping a table belong to the transaction, so rolling back takes
  // this test's table away again.
  db->Rollback();
}

}  // namespace
}  // namespace rp

namespace {

// The host's door: a script database, a generated grid, compiled, retrieved and updated.
TEST(GenerationExports, HostGeneratesRetrievesAndUpdates) {
  const std::string script = ::testing::TempDir() + "rp-generation-exports.sql";
  // The stream is a temporary and is closed at the end of this statement, so the script is
  // completely written before the transaction is opened on it. Each of the tests that write a
  // script uses its own file name, so they do not disturb each other.
  std::ofstream(script) << "create table item (id integer primary key, name varchar(20));\n"
                           "insert into item values (1, 'one'), (2, 'two');\n";
  const std::u16string target = rp::testing::U(script);
  // The buffer has to have this capacity because rpSyntaxFromSQL takes no length for it. The calls
  // that do take one, such as rpOpenTransaction, are told 256.
  RPChar error[RP_SYNTAX_ERROR_CAPACITY] = {0};
  RPDbTransaction transaction = rpOpenTransaction(reinterpret_cast<const RPChar*>(target.c_str()), error, 256);
  ASSERT_NE(transaction, nullptr);
  const std::u16string sql = u"select id, name from item";
  const std::u16string style = u"style(type=grid)";
  RPChar* made = rpSyntaxFromSQL(nullptr, nullptr, transaction, reinterpret_cast<const RPChar*>(sql.c_str()), nullptr,
                                 reinterpret_cast<const RPChar*>(style.c_str()), error);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(error[0], 0);
  RPObject object = rpCompile(made, error, 256, nullptr);
  // The returned text belongs to the caller and is given back with rpSyntaxFree. That can happen
  // right after compiling, as the compiled object no longer needs it. The check for null comes
  // afterwards so that a failed compile does not leak the text.
  rpSyntaxFree(nullptr, made);
  ASSERT_NE(object, nullptr);
  ASSERT_EQ(rpSetTransaction(object, transaction), 1);
  // The definition carries its own retrieve statement, so setting the transaction is all that the
  // object needs. The result is the number of rows, the two that the script inserts.
  EXPECT_EQ(rpRetrieveRows(object, 0, nullptr, 0), 2);
  // Without a transaction the statement cannot be described.
  EXPECT_EQ(
      rpSyntaxFromSQL(nullptr, nullptr, nullptr, reinterpret_cast<const RPChar*>(sql.c_str()), nullptr, nullptr, error),
      nullptr);
  EXPECT_NE(error[0], 0);
  // The object is freed before the transaction that was set on it is closed, so it never holds a
  // closed one.
  rpFree(object);
  rpCloseTransaction(transaction);
  std::remove(script.c_str());
}

// The default Tahoma of a generated definition is measured as the face itself is: a cell of 13 pixels is an 8-point
// font with a line of 13 pixels and characters of 5, so the bands and a 12-character number column have the sizes
// that those measures give (units 0 at 96 dots per inch).
TEST(GenerationExports, MeasuresTheDefaultFaceAsItsOwnCell) {
  const std::string script = ::testing::TempDir() + "rp-generation-measures.sql";
  std::ofstream(script) << "create table \"Track\" (\"TrackId\" integer primary key, \"Milliseconds\" integer, "
                           "\"Name\" varchar(20));\n";
  const std::u16string target = rp::testing::U(script);
  RPChar error[RP_SYNTAX_ERROR_CAPACITY] = {0};
  RPDbTransaction transaction = rpOpenTransaction(reinterpret_cast<const RPChar*>(target.c_str()), error, 256);
  ASSERT_NE(transaction, nullptr);
  const std::u16string sql = u"select \"TrackId\", \"Milliseconds\", \"Name\" from \"Track\"";
  // Only the first element spells out std::pair; the second takes its type from it. Downwards a
  // pixel is 4 units, so the grid's header of 68 is 17 pixels and its detail band of 80 is 20,
  // while the tabular bands are 15 and 18 pixels.
  for (const auto& [style, bands] : {std::pair{u"style(type=grid)", "\r\nheader(height=68)\r\ndetail(height=80)"},
                                     {u"style(type=tabular)", "\r\nheader(height=60)\r\ndetail(height=72)"}}) {
    RPChar* made = rpSyntaxFromSQL(nullptr, nullptr, transaction, reinterpret_cast<const RPChar*>(sql.c_str()), nullptr,
                                   reinterpret_cast<const RPChar*>(style), error);
    ASSERT_NE(made, nullptr);
    // The text is copied into a string before it is freed, because the checks below still read it.
    const std::string text = rp::testing::A(std::u16string(reinterpret_cast<const char16_t*>(made)));
    rpSyntaxFree(nullptr, made);
    EXPECT_NE(text.find(bands), std::string::npos) << text;
    EXPECT_NE(text.find("font.face=\"Tahoma\" font.height=\"-8\""), std::string::npos) << text;
    EXPECT_EQ(text.find("font.height=\"-9\""), std::string::npos);
    // 12 characters of 5 pixels: 60 pixels are 274 units.
    EXPECT_NE(text.find("id=2 x=\""), std::string::npos);
    // The height of 64 is 16 pixels, the line of 13 and 3 more. The 10-point font below follows
    // the same sum: a line of 16 and 3 more make 19 pixels, which are 76 units.
    EXPECT_NE(text.find("height=\"64\" width=\"274\""), std::string::npos) << text;
  }
  // A 10-point Tahoma has the face's own line of 16 pixels: a row of 19 pixels is 76 units.
  const std::u16string tenPoints = u"column(font.face=\"Tahoma\" font.height=-10)";
  RPChar* made = rpSyntaxFromSQL(nullptr, nullptr, transaction, reinterpret_cast<const RPChar*>(sql.c_str()), nullptr,
                                 reinterpret_cast<const RPChar*>(tenPoints.c_str()), error);
  ASSERT_NE(made, nullptr);
  const std::string text = rp::testing::A(std::u16string(reinterpret_cast<const char16_t*>(made)));
  rpSyntaxFree(nullptr, made);
  // The x of 5 and the y of 4 are both one pixel, since units 0 are finer across than down. No
  // style is named in this call, so the font of the column group is applied to a default
  // definition.
  EXPECT_NE(text.find("id=1 x=\"5\" y=\"4\" height=\"76\" "), std::string::npos) << text;
  EXPECT_NE(text.find("font.face=\"Tahoma\" font.height=\"-10\""), std::string::npos) << text;
  rpCloseTransaction(transaction);
  std::remove(script.c_str());
}

// A date, time or date-time column is as wide as its widest value in its default format: "12/28/2000 10:58:58 PM"
// takes 118 pixels of the 8-point Tahoma (539 units), more than 22 average characters (110 pixels, 503 units), and
// "10:58:58 PM" 61 pixels (279 units); a date of 12 characters (274 units) holds "12/28/2000" already.
TEST(GenerationExports, DateAndTimeColumnsAreAsWideAsTheirWidestValue) {
  const std::string script = ::testing::TempDir() + "rp-generation-date-widths.sql";
  std::ofstream(script) << "create table \"T\" (\"Id\" integer primary key, \"At\" datetime, \"Day\" date, "
                           "\"Clock\" time);\n";
  const std::u16string target = rp::testing::U(script);
  RPChar error[RP_SYNTAX_ERROR_CAPACITY] = {0};
  RPDbTransaction transaction = rpOpenTransaction(reinterpret_cast<const RPChar*>(target.c_str()), error, 256);
  ASSERT_NE(transaction, nullptr);
  const std::u16string sql = u"select \"Id\", \"At\", \"Day\", \"Clock\" from \"T\"";
  RPChar* made = rpSyntaxFromSQL(nullptr, nullptr, transaction, reinterpret_cast<const RPChar*>(sql.c_str()), nullptr,
                                 reinterpret_cast<const RPChar*>(u"style(type=grid)"), error);
  ASSERT_NE(made, nullptr);
  const std::string text = rp::testing::A(std::u16string(reinterpret_cast<const char16_t*>(made)));
  rpSyntaxFree(nullptr, made);
  // Each column is found by its id, with a blank after it so that a longer id cannot match. The
  // width is then searched only up to the end of that line, because the same width might well
  // stand in another object.
  for (const auto& [column, width] :
       {std::pair{"id=2 ", "width=\"539\""}, {"id=3 ", "width=\"274\""}, {"id=4 ", "width=\"279\""}}) {
    const std::size_t at = text.find(column);
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_NE(text.substr(at, text.find('\n', at) - at).find(width), std::string::npos) << column << text;
  }
  rpCloseTransaction(transaction);
  std::remove(script.c_str());
}

// A crosstab rebuilt from a description: the width that an entry's former object gives it is the width of its
// totals too, through the host's export.
TEST(GenerationExports, CrosstabTotalsTakeTheWidthOfTheFormerObject) {
  // Fills a fixed character array of the description and ends it with a zero. It does not check
  // the size, so the array must have room for the text and one character more.
  auto copy = [](RPChar* to, std::u16string_view from) {
    std::copy(from.begin(), from.end(), to);
    to[from.size()] = 0;
  };
  const std::u16string width = u"300";
  // The braces set every attribute to null, so the width is the only one given. The structure just
  // points to the text, which therefore has to live until the definition has been made.
  RPSyntaxSourceAttributes former{};
  former.width = reinterpret_cast<const RPChar*>(width.c_str());
  std::vector<RPSyntaxDescColumn> columns(2);
  copy(columns[0].dbname, u"region");
  columns[0].type = 1;
  columns[0].length = 10;
  copy(columns[1].dbname, u"sales");
  columns[1].type = 2;
  // Only sales has a former object. The entry for region keeps a null pointer, which the elements
  // of the vector get on creation, so a column with and one without former attributes pass through
  // the export together.
  columns[1].sourceSettings = &former;
  RPSyntaxDesc description{};
  description.count = 2;
  // The description borrows the vector's storage and its count is set by hand. The vector must not
  // grow after this, and the count has to match its size.
  description.columns = columns.data();
  const std::u16string style = u"style(type=crosstab) crosstab(numrows=1 numvalues=1 computations=\"sum\")";
  RPChar error[RP_SYNTAX_ERROR_CAPACITY] = {0};
  RPChar* made = rpSyntaxFromDesc(nullptr, nullptr, &description, nullptr, nullptr,
                                  reinterpret_cast<const RPChar*>(style.c_str()), error);
  ASSERT_NE(made, nullptr) << rp::testing::A(std::u16string(reinterpret_cast<const char16_t*>(error)));
  const std::string text = rp::testing::A(std::u16string(reinterpret_cast<const char16_t*>(made)));
  rpSyntaxFree(nullptr, made);
  const std::size_t column = text.find("column(band=detail id=2 ");
  ASSERT_NE(column, std::string::npos) << text;
  EXPECT_NE(text.find("width=\"300\"", column), std::string::npos) << text;
  const std::size_t total = text.find("compute(band=summary x=");
  const std::size_t sum = text.find("expression=\"sum(sales for all )\"");
  ASSERT_NE(sum, std::string::npos) << text;
  // Searches backwards from the expression to the start of the compute that holds it. The width is
  // then looked for between the two, so neither the detail column, which is also 300 wide, nor
  // another total can satisfy the check.
  const std::size_t start = text.rfind("compute(band=summary ", sum);
  ASSERT_NE(total, std::string::npos);
  EXPECT_NE(text.substr(start, sum - start).find("width=\"300\" alignment=\"1\""), std::string::npos)
      << text.substr(start, sum - start);
}

}  // namespace
