/*
 * Compiles small textual definitions of drawable objects and checks that describing, modifying and
 * writing them back agree. The broad tests loop over kKinds: ItemsOf turns a kind's attribute
 * tables into keyword, clause value and expected answer, ClauseOf renders them as source, and
 * OnlyGob fetches the single object compiled into the detail band. Describe and Modify then drive
 * that object one attribute at a time, while Write followed by another compile must give the same
 * text. The narrower tests use hand-written clauses for sharing, bands, border widths, saturation,
 * linking, destruction and rebinding to a new table. Modifies change the live instance, so within
 * a test each check builds on the state the earlier ones left.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/core/compile_context.h"
#include "engine/core/modify_context.h"
#include "engine/core/visitor.h"
#include "engine/data/item_operations.h"
#include "engine/data/new_row.h"
#include "engine/expr/opcode.h"
#include "engine/gobs/background.h"
#include "engine/gobs/bitmap_gob.h"
#include "engine/gobs/brush.h"
#include "engine/gobs/button_gob.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/crosstab_gob.h"
#include "engine/gobs/effects.h"
#include "engine/gobs/font.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/graph_gob.h"
#include "engine/gobs/group_box_gob.h"
#include "engine/gobs/ink_picture_gob.h"
#include "engine/gobs/line_gob.h"
#include "engine/gobs/ole_gob.h"
#include "engine/gobs/pen.h"
#include "engine/gobs/report_gob.h"
#include "engine/gobs/shape_gob.h"
#include "engine/gobs/table_blob_gob.h"
#include "engine/gobs/text_gob.h"
#include "engine/gobs/tooltip.h"
#include "platform/window/system_metrics.h"
#include "runtime/text/text_basics.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::A;
using testing::Compile;
using testing::Compiled;
using testing::U;
using testing::Write;

// Objects are appended after this text, so the table columns are already known when they compile.
// The generated clauses depend on its column order: a column object shows column 1, and a blob
// column attribute is given as 2.
constexpr std::string_view kHead =
    "release 11.5;\nrecordpane(units=1)\nheader(height=20)\ndetail(height=60)\n"
    "table(column=(type=char(10) name=a dbname=\"a\") column=(type=blob name=b dbname=\"b\"))\n";

// Gives the spelling used for comparisons with literals such as "clientname", since table keywords
// may hold capitals, as html.linkArgs does. Each folded character is narrowed to a char, so
// keywords have to be plain ASCII.
std::string Lower(std::u16string_view keyword) {
  std::string text;
  for (char16_t c : keyword) {
    text.push_back(static_cast<char>(runtime::shFoldKeywordChar(c)));
  }
  return text;
}

// A template because each attribute object has its own row type and table length. The result
// borrows the rows' keyword text and copies none of it, so the table must outlive it.
template <class Part, std::size_t N>
std::vector<std::u16string_view> Keywords(const std::array<AttributeRow<Part>, N>& rows) {
  std::vector<std::u16string_view> keywords;
  for (const auto& row : rows) {
    keywords.push_back(row.keyword);
  }
  return keywords;
}

// The switch has no default, which lets the compiler warn when a new group is added without a
// case; the empty list after it is reached only by a value outside the cases.
std::vector<std::u16string_view> GroupKeywords(AttributeGroup group) {
  switch (group) {
    case AttributeGroup::Background:
      return Keywords(kBackgroundAttributes);
    case AttributeGroup::Effects:
      return Keywords(kEffectsAttributes);
    case AttributeGroup::Tooltip:
      return Keywords(kTooltipAttributes);
    case AttributeGroup::Font:
      return Keywords(kFontAttributes);
    case AttributeGroup::Pen:
      return Keywords(kPenAttributes);
    case AttributeGroup::Brush:
      return Keywords(kBrushAttributes);
  }
  return {};
}

// One attribute of a generated clause: its keyword, the value as written in the clause, the describe answer.
struct Item {
  std::string keyword;
  // Source syntax, quotes and escapes included, so it can go into a clause and also be handed to
  // Modify unchanged.
  std::string clauseValue;
  std::string answer;
  // Items of the attribute objects are built from three strings and keep this default, so they are
  // checked as ordinary quoted values.
  GobRead read = GobRead::Value;
  const GobRow* row = nullptr;  // null for the attributes of the attribute objects
};

// Every attribute of a kind, with distinct values: the attribute objects' and the kind table's.
std::vector<Item> ItemsOf(const GobKindTable& kind) {
  std::vector<Item> items;
  // The running number gives neighbouring attributes different values, such as 10, 11 and 12. A
  // value stored under the wrong keyword then shows up as a wrong answer, and a search for ="12"
  // in the written text points at one attribute.
  int n = 10;
  for (AttributeGroup group : kind.readOrder) {
    for (std::u16string_view keyword : GroupKeywords(group)) {
      const std::string value = std::to_string(n++);
      items.push_back({Lower(keyword), "\"" + value + "\"", value});
    }
  }
  for (const GobRow& row : kind.rows) {
    const std::string keyword = Lower(row.keyword);
    const std::string value = std::to_string(n++);
    switch (row.read) {
      case GobRead::Value:
        if (keyword == "accent" || keyword == "new3drendering") {
          // Emitting the synonym as well would set the same attribute twice, and the first of the
          // two items would then be answered with the value of the second.
          continue;  // synonyms of border and render3d
        }
        if (keyword == "clientname") {
          items.push_back({keyword, "\"'c" + value + "'\"", "'c" + value + "'"});  // only a text is kept
          break;
        }
        items.push_back({keyword, "\"" + value + "\"", value});
        break;
      case GobRead::Text:
        items.push_back({keyword, "\"t" + value + "\"", "t" + value, row.read});
        break;
      case GobRead::Option: {
        // A row with a limit of zero or more gets that limit as its value: a limit of 3 writes 3
        // and expects 3. A negative limit leaves the running number in place.
        const std::string option = row.limit >= 0 ? std::to_string(row.limit) : value;
        // An object type read from the clause is still described as the kind.
        items.push_back({keyword, option, keyword == "type" ? A(kind.clause) : option, row.read});
        break;
      }
      case GobRead::YesNoOption:
        // The clause is written with yes either way; digitAnswer changes the answer alone, so the
        // same input is expected back as 1 or as yes.
        items.push_back({keyword, "yes", row.digitAnswer ? "1" : "yes", row.read});
        break;
      case GobRead::BlobColumn:
        items.push_back({keyword, "2", "2", row.read});  // the blob column of the test table
        break;
      case GobRead::Discarded:
        // The clause accepts the value but nothing can be read back, so the expected answer is
        // empty and Answers reports the item as unanswered.
        items.push_back({keyword, "\"" + value + "\"", "", row.read});
        break;
      case GobRead::Refused:
        // No item is made, which keeps such a row out of the generated clause and out of the
        // checks that loop over items.
        break;
      case GobRead::Name:
        items.push_back({keyword, "o" + value, "o" + value, row.read});
        break;
      case GobRead::Band:
        items.push_back({keyword, "detail", "detail", row.read});
        break;
      case GobRead::FlagNumber:
        items.push_back({keyword, "1", "1", row.read});
        break;
      case GobRead::FlagYesNo:
        items.push_back({keyword, "yes", "yes", row.read});
        break;
      case GobRead::SlideUp:
        items.push_back({keyword, "directlyabove", "directlyabove", row.read});
        break;
      case GobRead::Number:
        items.push_back({keyword, value, value, row.read});
        break;
      case GobRead::LinkArgs:
        items.push_back({keyword, "\"k='" + value + "'\"", "k='" + value + "'", row.read});
        break;
      case GobRead::DescribeOnly:
        break;
    }
    // Some cases add no item, and then the last one belongs to an earlier row. Comparing the
    // keyword keeps that earlier item from being tied to the wrong row. The stored pointer refers
    // into the kind's table, which must outlive the items.
    if (!items.empty() && items.back().keyword == keyword) {
      items.back().row = &row;
    }
  }
  return items;
}

// Whether describe answers the item.
bool Answers(const Item& item) {
  // The null test has to come first, because an item of an attribute object has no row to look
  // into.
  return item.row == nullptr || (item.row->answers && item.read != GobRead::Discarded);
}
// Whether modify changes the item.
bool Modifiable(const GobKindTable& kind, const Item& item) {
  // A nested report's data object changes only to a definition that loads (tested on its own).
  return kind.kind != ObjectKind::Crosstab && (item.row == nullptr || !item.row->fixed) && item.keyword != "dataobject";
}

// Renders the kind's keyword, an opening parenthesis and then keyword=value pairs, each followed
// by a space. That leading parenthesis is where the failure test inserts its faulty text, and the
// order of items is the order of the clause.
std::string ClauseOf(const GobKindTable& kind, const std::vector<Item>& items) {
  std::string clause = A(kind.clause) + "(";
  if (kind.kind == ObjectKind::Column) {
    clause += "id=1 ";  // the table column a column object shows
  }
  for (const Item& item : items) {
    clause += item.keyword + "=" + item.clauseValue + " ";
  }
  return clause + ")\n";
}

// Reaches the detail band through the presentation and returns null when it holds no object or
// several, so a test cannot pick the wrong one by accident. The band keeps ownership of the
// returned object.
RPGob* OnlyGob(RPInstance& instance) {
  const auto& gobs = instance.presentation->FindBandById(instance.detail.get())->Gobs();
  return gobs.size() == 1 ? gobs.front().get() : nullptr;
}

// Uses a new output for each question, so text cannot run over from one answer to the next. The
// text is returned even when the answer is Refused; pass result to tell a refusal from an
// attribute that is really empty.
std::string Describe(RPInstance& instance, RPGob& gob, std::string_view attribute, RPAnswer* result = nullptr) {
  RPSyntaxOutput output;
  output.instance = &instance;
  const RPAnswer answer = gob.Describe(output, U(attribute));
  if (result != nullptr) {
    *result = answer;
  }
  return A(output.text);
}

// Takes the value in source syntax, so a quoted number is passed with its quotes. A caller may
// supply its own context to look at the flags the modify raised. The tokenizer lives for this call
// alone, so the context's pointer to it must not be followed afterwards.
RPAnswer Modify(RPInstance& instance, RPGob& gob, std::string_view attribute, std::string_view value,
                RPModifyContext* used = nullptr) {
  runtime::Tokenizer lexer(U(value));
  RPModifyContext local;
  RPModifyContext& context = used != nullptr ? *used : local;
  context.tokenizer = &lexer;
  context.instance = &instance;
  return gob.Modify(context, U(attribute));
}

// The kinds the table-driven tests run over. A kind that is not listed here is skipped by them
// without any failure.
const GobKindTable* const kKinds[] = {
    &kTextKind, &kBitmapKind, &kGroupBoxKind, &kRectangleKind, &kRoundRectangleKind, &kEllipseKind,
    &kLineKind, &kColumnKind, &kComputeKind,  &kTableBlobKind, &kInkPictureKind,     &kCrosstabKind,
    &kOleKind,  &kButtonKind, &kReportKind,   &kGraphKind};

// Goes through each kind in three passes: describe what the clause set, write and recompile, then
// modify attribute by attribute and write and recompile once more. An ASSERT that fails leaves the
// whole test, so later kinds are not tried, while a failed EXPECT lets the loop go on.
TEST(Gobs, EveryAttributeOfEveryKindCompilesDescribesModifiesAndWritesBack) {
  for (const GobKindTable* kind : kKinds) {
    SCOPED_TRACE(A(kind->clause));
    const std::vector<Item> items = ItemsOf(*kind);
    Compiled compiled = Compile(std::string(kHead) + ClauseOf(*kind, items));
    ASSERT_TRUE(compiled.instance) << compiled.error;
    RPInstance& instance = *compiled.instance;
    RPGob* gob = OnlyGob(instance);
    ASSERT_NE(gob, nullptr);
    EXPECT_EQ(gob->Record()->kind, kind->kind);

    // Taken before the first modify, because the text must still hold the values that the items
    // expect.
    const std::string written = Write(instance);
    for (const Item& item : items) {
      SCOPED_TRACE(item.keyword);
      RPAnswer result = RPAnswer::NotMine;
      EXPECT_EQ(Describe(instance, *gob, item.keyword, &result), Answers(item) ? item.answer : "");
      EXPECT_EQ(result, Answers(item) ? RPAnswer::Done : RPAnswer::Refused);
      // Value items are the ones written as a quoted answer followed by a space; other ways of
      // reading have other written forms, so they are checked through describe and the recompile.
      if (item.read == GobRead::Value) {
        EXPECT_NE(written.find("=\"" + item.answer + "\" "), std::string::npos) << written;
      }
    }
    // Written back, it compiles to the same text.
    Compiled again = Compile(written);
    ASSERT_TRUE(again.instance) << again.error << "\n" << written;
    // The comparison is between two written texts and not with the source clause, whose spelling
    // and order the writer need not keep.
    EXPECT_EQ(Write(*again.instance), written);

    // Every value attribute takes a new value; the name, band, type and attributes cannot be modified.
    for (const Item& item : items) {
      SCOPED_TRACE(item.keyword);
      if (!Modifiable(*kind, item)) {
        // A refusal has to leave the object as it was, so the answer from before is compared with
        // the answer after. The value offered is the one the clause accepted, which shows that the
        // attribute is refused and not the text.
        const std::string before = Describe(instance, *gob, item.keyword);
        EXPECT_EQ(Modify(instance, *gob, item.keyword, item.clauseValue), RPAnswer::Refused);
        EXPECT_EQ(Describe(instance, *gob, item.keyword), before);
        continue;
      }
      switch (item.read) {
        case GobRead::Text:
          // The tilde escapes a quote inside a quoted text, so the stored value is new "one". A
          // row with escapedAnswer gives the text back with its tildes, the others without.
          EXPECT_EQ(Modify(instance, *gob, item.keyword, "\"new ~\"one~\"\""), RPAnswer::Done);
          EXPECT_EQ(Describe(instance, *gob, item.keyword), item.row->escapedAnswer ? "new ~\"one~\"" : "new \"one\"");
          break;
        case GobRead::Option:
          // Zero is accepted whatever the row's limit is. An option that describe does not answer
          // still takes the change, and its description stays empty.
          EXPECT_EQ(Modify(instance, *gob, item.keyword, "0"), RPAnswer::Done);
          EXPECT_EQ(Describe(instance, *gob, item.keyword), Answers(item) ? "0" : "");
          break;
        case GobRead::YesNoOption:
          EXPECT_EQ(Modify(instance, *gob, item.keyword, "no"), RPAnswer::Done);
          // Outside a composite report a nested report always trails its footer.
          EXPECT_EQ(Describe(instance, *gob, item.keyword), item.row->digitAnswer            ? "0"
                                                            : item.keyword == "trail_footer" ? "yes"
                                                                                             : "no");
          break;
        case GobRead::BlobColumn:
        case GobRead::Discarded:
        case GobRead::Refused:
          // Being accepted in a clause does not make these modifiable: the very value the object
          // was compiled with is refused here.
          EXPECT_EQ(Modify(instance, *gob, item.keyword, item.clauseValue), RPAnswer::Refused);
          break;
        case GobRead::Value:
        case GobRead::Number:
          // A client name is kept only as a text.
          EXPECT_EQ(Modify(instance, *gob, item.keyword, item.keyword == "clientname" ? "\"'777'\"" : "\"777\""),
                    RPAnswer::Done);
          // An attribute that takes the change but does not answer is checked for Done alone,
          // since its new value cannot be read back.
          if (item.keyword == "clientname") {
            EXPECT_EQ(Describe(instance, *gob, item.keyword), "'777'");
          } else if (Answers(item)) {
            EXPECT_EQ(Describe(instance, *gob, item.keyword), "777");
          }
          break;
        case GobRead::FlagNumber:
          EXPECT_EQ(Modify(instance, *gob, item.keyword, "0"), RPAnswer::Done);
          EXPECT_EQ(Describe(instance, *gob, item.keyword), "0");
          break;
        case GobRead::FlagYesNo:
          EXPECT_EQ(Modify(instance, *gob, item.keyword, "no"), RPAnswer::Done);
          EXPECT_EQ(Describe(instance, *gob, item.keyword), "no");
          break;
        case GobRead::SlideUp:
          EXPECT_EQ(Modify(instance, *gob, item.keyword, "allabove"), RPAnswer::Done);
          EXPECT_EQ(Describe(instance, *gob, item.keyword), "allabove");
          break;
        case GobRead::LinkArgs:
          EXPECT_EQ(Modify(instance, *gob, item.keyword, "\"k='2'\""), RPAnswer::Done);
          EXPECT_EQ(Describe(instance, *gob, item.keyword), "k='2'");
          break;
        case GobRead::Name:
        case GobRead::Band:
          // The value x would be a readable word, so the refusal concerns the attribute, and the
          // answer from the clause must survive.
          EXPECT_EQ(Modify(instance, *gob, item.keyword, "x"), RPAnswer::Refused);
          EXPECT_EQ(Describe(instance, *gob, item.keyword), item.answer);
          break;
        case GobRead::DescribeOnly:
          break;
      }
    }
    EXPECT_EQ(Modify(instance, *gob, "type", "x"), RPAnswer::Refused);
    // NotMine tells the caller that the object does not know the attribute, as opposed to Refused,
    // where it knows it or takes no changes. The crosstab refuses even an unknown name, and it
    // does not describe its type.
    EXPECT_EQ(Modify(instance, *gob, "nosuch", "\"1\""),
              kind->kind == ObjectKind::Crosstab ? RPAnswer::Refused : RPAnswer::NotMine);
    EXPECT_EQ(Describe(instance, *gob, "nosuch"), "");
    EXPECT_EQ(Describe(instance, *gob, "type"), kind->kind == ObjectKind::Crosstab ? "" : A(kind->clause));
    // The modified object writes a definition that compiles to the same text again.
    const std::string modified = Write(instance);
    Compiled third = Compile(modified);
    ASSERT_TRUE(third.instance) << third.error << "\n" << modified;
    EXPECT_EQ(Write(*third.instance), modified);
  }
}

TEST(Gobs, OnlyTheComputedFieldAndTheButtonNameTheirEffects) {
  for (const GobKindTable* kind : kKinds) {
    SCOPED_TRACE(A(kind->clause));
    Compiled compiled = Compile(std::string(kHead) + ClauseOf(*kind, ItemsOf(*kind)));
    ASSERT_TRUE(compiled.instance) << compiled.error;
    RPGob* gob = OnlyGob(*compiled.instance);
    ASSERT_NE(gob, nullptr);
    // The list is separated by tabs, and the added tabs at both ends let the first and last names
    // match too. Searching with tabs on both sides also stops a longer name that merely contains
    // blur from counting.
    const std::string names = "\t" + Describe(*compiled.instance, *gob, "attributes") + "\t";
    const bool listed = kind->kind == ObjectKind::Compute || kind->kind == ObjectKind::Button;
    for (std::string_view effect : {"\tblur\t", "\ttransparency\t"}) {
      EXPECT_EQ(names.find(effect) != std::string::npos, listed) << effect;
    }
  }
}

// Breaks a complete and valid clause in one place at a time, so a failed compile can be put down
// to that one change.
TEST(Gobs, AClauseWithoutARequiredAttributeOrWithAnUnknownOneFails) {
  for (const GobKindTable* kind : kKinds) {
    SCOPED_TRACE(A(kind->clause));
    for (const GobRow& row : kind->rows) {
      if (!row.required) {
        continue;
      }
      SCOPED_TRACE(Lower(row.keyword));
      std::vector<Item> items = ItemsOf(*kind);
      // The items are built afresh for each required row, so exactly one keyword is missing from
      // each clause.
      std::erase_if(items, [&](const Item& item) { return item.keyword == Lower(row.keyword); });
      Compiled compiled = Compile(std::string(kHead) + ClauseOf(*kind, items));
      EXPECT_FALSE(compiled.instance);
      EXPECT_NE(compiled.error.find("incorrect syntax"), std::string::npos) << compiled.error;
    }
    // The first two name attributes that can be described but not set in this form, the third is
    // unknown, and the last lacks its equals sign. They go straight after the parenthesis, before
    // the good attributes are read.
    for (std::string_view bad : {"type=\"x\" ", "attributes=\"x\" ", "nosuch=\"1\" ", "x \"1\" "}) {
      std::string clause = ClauseOf(*kind, ItemsOf(*kind));
      clause.insert(clause.find('(') + 1, bad);
      EXPECT_FALSE(Compile(std::string(kHead) + clause).instance) << bad;
    }
    if (kind->kind == ObjectKind::Column) {
      continue;  // a column without a band goes to the detail band
    }
    std::vector<Item> items = ItemsOf(*kind);
    std::erase_if(items, [](const Item& item) { return item.keyword == "band"; });
    Compiled unbanded = Compile(std::string(kHead) + ClauseOf(*kind, items));
    EXPECT_FALSE(unbanded.instance);
    // Searching backwards from position 0 can match only at the start, so this asks that the
    // message begins with the word Line.
    EXPECT_EQ(unbanded.error.rfind("Line ", 0), 0U) << unbanded.error;
  }
}

// Finds an object in whichever band it stands. Tests that use the result directly depend on their
// own definition containing that name.
RPGob* GobNamed(RPInstance& instance, std::u16string_view name) {
  return instance.presentation->LookupName(name);
}

// Puts the objects after the head, so by default they see a table with columns a and b. Tests that
// need other bands, groups or columns pass their own head.
Compiled CompileObjects(std::string_view objects, std::string_view head = kHead) {
  return Compile(std::string(head) + std::string(objects));
}

TEST(Gobs, LinkArgumentsReadBeforeTheTableClauseAreCompiledWhenItIsKnown) {
  const std::string object =
      "text(name=q band=detail x=\"1\" y=\"1\" width=\"5\" height=\"5\" text=\"t\" html.link=\"l\" "
      "html.linkargs=\"id='a'|more='n + 1'\")\n";
  const std::string table =
      "table(column=(type=char(10) name=a dbname=\"a\") column=(type=long name=n dbname=\"n\"))\n";
  // Both orders must end in the same compiled state. With the object first, its link expressions
  // cannot be bound while the clause is being read and have to wait for the table.
  for (const bool objectFirst : {true, false}) {
    const std::string head = "release 11.5;\ndetail(height=60)\n";
    Compiled compiled = Compile(head + (objectFirst ? object + table : table + object));
    ASSERT_TRUE(compiled.instance) << compiled.error;
    const RPHtmlLink* link = GobNamed(*compiled.instance, u"q")->Record()->KindPart<RPTextPart>().htmlLink.get();
    ASSERT_NE(link, nullptr);
    ASSERT_EQ(link->pairs.size(), 2U) << objectFirst;
    for (const auto& [name, value] : link->pairs) {
      ASSERT_TRUE(value && value->expression) << objectFirst;
      // The placeholder mark must be gone from both pairs; if it stayed, the argument would still
      // stand for its own text and not for the column expression.
      EXPECT_FALSE(value->flags.Has(ExprNodeFlag::LiteralPlaceholder)) << objectFirst;
    }
    // The first pair is id='a', and a is the first table column, so its expression must carry
    // column number 1. The order of the pairs follows the text.
    EXPECT_EQ(link->pairs[0].second->expression->column, 1) << objectFirst;
    // The source text is kept next to the compiled pairs, unchanged by the binding.
    EXPECT_EQ(link->arguments, u"id='a'|more='n + 1'");
  }
}

TEST(Gobs, EqualFontsAndValuesAreSharedAndCopiedBeforeAChange) {
  Compiled compiled = CompileObjects(
      "text(name=a band=detail x=\"10\" y=\"1\" width=\"5\" height=\"5\" text=\"t\" font.height=\"-9\" "
      "font.face=\"Arial\")\n"
      "text(name=b band=detail x=\"10\" y=\"2\" width=\"5\" height=\"5\" text=\"u\" font.height=\"-9\" "
      "font.face=\"Arial\")\n");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  RPGob* a = GobNamed(instance, u"a");
  RPGob* b = GobNamed(instance, u"b");
  ASSERT_TRUE(a && b);
  // These are references to the holders inside the records, not copies of them, so the comparison
  // after the modify sees what a holds by then.
  auto& fontA = a->Record()->KindPart<RPTextPart>().font;
  auto& fontB = b->Record()->KindPart<RPTextPart>().font;
  EXPECT_EQ(fontA, fontB);
  EXPECT_TRUE(fontA->shared);
  AttrRef& xA = a->Record()->KindPart<RPTextPart>().x;
  const AttrRef& xB = b->Record()->KindPart<RPTextPart>().x;
  EXPECT_EQ(xA, xB);
  EXPECT_TRUE(xA->shared);

  // Changing a shared font in place would change b as well. The change must go to a copy: a
  // answers -12, b keeps -9, and the copy still carries the face Arial that was not touched.
  EXPECT_EQ(Modify(instance, *a, "font.height", "\"-12\""), RPAnswer::Done);
  EXPECT_NE(fontA, fontB);
  EXPECT_EQ(Describe(instance, *a, "font.height"), "-12");
  EXPECT_EQ(Describe(instance, *b, "font.height"), "-9");
  EXPECT_EQ(Describe(instance, *a, "font.face"), "Arial");
  // The same rule for a single value: both objects started from the shared 10, and only a moves to
  // 30.
  EXPECT_EQ(Modify(instance, *a, "x", "\"30\""), RPAnswer::Done);
  EXPECT_EQ(Describe(instance, *a, "x"), "30");
  EXPECT_EQ(Describe(instance, *b, "x"), "10");
  // An unreadable value changes nothing.
  EXPECT_EQ(Modify(instance, *b, "font.height", ""), RPAnswer::Refused);
  EXPECT_EQ(Describe(instance, *b, "font.height"), "-9");
  EXPECT_EQ(Modify(instance, *b, "x", ")"), RPAnswer::Refused);
  EXPECT_EQ(Describe(instance, *b, "x"), "10");
}

TEST(Gobs, CommonAttributesDescribeAndWriteAsEveryKindDoes) {
  Compiled compiled = CompileObjects(
      "text(name=t band=detail x=\"1\" y=\"1\" width=\"5\" height=\"5\" text=\"say ~\"hi~\"\" "
      "accessiblerole=0)\n"
      "rectangle(band=detail x=\"1\" y=\"1\" width=\"5\" height=\"5\")\n");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  RPGob* text = GobNamed(instance, u"t");
  ASSERT_NE(text, nullptr);
  // The clause sets little beyond the name, band, position, text and role, so most of these rows
  // check defaults. A question mark is the answer for an attribute that has no value.
  const std::pair<std::string_view, std::string_view> answers[] = {
      {"visible", "1"},
      {"tag", "?"},
      {"band", "detail"},
      {"slideup", "no"},
      {"slideleft", "no"},
      {"height.autosize", "no"},
      {"moveable", "0"},
      {"html.link", "?"},
      {"html.linkargs", "?"},
      {"accessiblerole", "0"},
      {"tooltip.tip", "?"},
      {"tooltip.delay.visible", "32000"},
      {"tooltip.backcolor", "134217752"},
      {"tooltip.textcolor", "134217751"},
      {"font.face", "?"},
      {"text", "say \"hi\""},
  };
  for (const auto& [attribute, answer] : answers) {
    EXPECT_EQ(Describe(instance, *text, attribute), answer) << attribute;
  }
  const auto& gobs = instance.presentation->FindBandById(instance.detail.get())->Gobs();
  // The rectangle has no name to look it up by, so it is taken by position; the band lists its
  // objects in the order of the source.
  ASSERT_EQ(gobs.size(), 2U);
  RPGob* shape = gobs[1].get();
  EXPECT_EQ(Describe(instance, *shape, "name"), "?");
  EXPECT_EQ(Describe(instance, *shape, "brush.hatch"), "?");

  const std::string names = Describe(instance, *text, "attributes");
  for (std::string_view listed : {"\tx\t", "\tbackground.color\t", "\tfont.face\t", "\ttooltip.tip\t"}) {
    EXPECT_NE(("\t" + names + "\t").find(listed), std::string::npos) << listed;
  }
  // The synonym accent is accepted by modify but not listed, and blur is listed by the computed
  // field and the button alone.
  for (std::string_view unlisted : {"\thidesnaked\t", "\taccent\t", "\tblur\t"}) {
    EXPECT_EQ(("\t" + names + "\t").find(unlisted), std::string::npos) << unlisted;
  }

  const std::string written = Write(instance);
  EXPECT_NE(written.find("text=\"say ~\"hi~\"\" "), std::string::npos) << written;
  // A role of 0 is left out of the written text although the clause spelled it out. A role of 3,
  // set further down, is written.
  EXPECT_EQ(written.find("accessiblerole"), std::string::npos);

  // Slide-up words: OFF clears both bits, an unknown word fails and changes nothing.
  const std::tuple<std::string_view, RPAnswer, std::string_view> slides[] = {
      {"directlyabove", RPAnswer::Done, "directlyabove"},
      {"\"allabove\"", RPAnswer::Done, "allabove"},
      {"maybe", RPAnswer::Refused, "allabove"},
      {"OFF", RPAnswer::Done, "no"},
      {"", RPAnswer::Refused, "no"}};
  // The rows depend on their order. After "allabove" the word maybe is refused and allabove is
  // still the answer, so each row checks both the result and what remained.
  for (const auto& [value, result, after] : slides) {
    EXPECT_EQ(Modify(instance, *text, "slideup", value), result) << value;
    EXPECT_EQ(Describe(instance, *text, "slideup"), after) << value;
  }
  EXPECT_FALSE(text->Record()->flags.Has(ObjectFlag::SlideUpAllAbove) &&
               text->Record()->flags.Has(ObjectFlag::SlideUpDirectlyAbove));
  // The clause takes the same words, and 0 for no; another number fails the clause.
  const std::pair<std::string_view, std::string_view> clauses[] = {{"ALLABOVE", "allabove"},
                                                                   {"directlyabove", "directlyabove"},
                                                                   {"0", "no"},
                                                                   {"false", "no"},
                                                                   {"1", ""},
                                                                   {"up", ""}};
  for (const auto& [value, answer] : clauses) {
    SCOPED_TRACE(value);
    Compiled slid = CompileObjects(
        "text(name=s band=detail x=\"1\" y=\"1\" width=\"5\" height=\"5\" text=\"s\" slideup=" + std::string(value) +
        ")\n");
    // An empty expected answer marks a clause that must not compile. The two conditions are
    // compared, so an unexpected success fails just as an unexpected failure does.
    ASSERT_EQ(slid.instance != nullptr, !answer.empty()) << slid.error;
    if (slid.instance) {
      EXPECT_EQ(Describe(*slid.instance, *GobNamed(*slid.instance, u"s"), "slideup"), answer);
    }
  }
  // accent is the border, and like the colour a crosstab display passes it on; an unreadable accessible role leaves
  // the role and succeeds.
  RPModifyContext passed;
  EXPECT_EQ(Modify(instance, *text, "accent", "\"1\"", &passed), RPAnswer::Done);
  EXPECT_TRUE(passed.passToDisplay);
  RPModifyContext kept;
  // Each call has its own context, so the flag raised by the accent change cannot be taken for one
  // raised by the tag.
  EXPECT_EQ(Modify(instance, *text, "tag", "\"x\"", &kept), RPAnswer::Done);
  EXPECT_FALSE(kept.passToDisplay);
  EXPECT_EQ(Describe(instance, *text, "border"), "1");
  EXPECT_EQ(Modify(instance, *text, "accessiblerole", "\"3\""), RPAnswer::Done);
  EXPECT_EQ(Modify(instance, *text, "accessiblerole", "x"), RPAnswer::Done);
  EXPECT_EQ(Describe(instance, *text, "accessiblerole"), "3");
  EXPECT_NE(Write(instance).find("accessiblerole=3 "), std::string::npos);
}

TEST(Gobs, BandsAreNamedAsTheyAreRead) {
  constexpr std::string_view kTwoHeaders =
      "release 11.5;\nheader[1](height=20)\nheader[2](height=12)\ndetail(height=60)\n"
      "table(column=(type=char(10) name=a dbname=\"a\"))\ngroup(level=1 header.height=5 trailer.height=5 "
      "by=(\"a\"))\n";
  Compiled compiled = CompileObjects(
      "line(name=h band=header[2] x1=\"1\" y1=\"1\" x2=\"2\" y2=\"2\")\n"
      "line(name=g band=trailer.1 x1=\"1\" y1=\"1\" x2=\"2\" y2=\"2\")\n",
      kTwoHeaders);
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  RPGob* header = GobNamed(instance, u"h");
  RPGob* trailer = GobNamed(instance, u"g");
  ASSERT_TRUE(header && trailer);
  // Two notations are in use: square brackets number the headers, and a dot with a level names the
  // band of a group. Describe and the written clause must both give back the form that was read.
  EXPECT_EQ(Describe(instance, *header, "band"), "header[2]");
  EXPECT_EQ(Describe(instance, *trailer, "band"), "trailer.1");
  const std::string written = Write(instance);
  EXPECT_NE(written.find("band=header[2] "), std::string::npos) << written;
  EXPECT_NE(written.find("band=trailer.1 "), std::string::npos) << written;
  Compiled again = Compile(written);
  ASSERT_TRUE(again.instance) << again.error;
  EXPECT_EQ(Write(*again.instance), written);
}

TEST(Gobs, KindsKeepTheirOwnRules) {
  Compiled compiled = CompileObjects(
      "oval(name=e band=detail x=\"1\" y=\"1\" width=\"5\" height=\"5\")\n"
      "roundrectangle(name=r band=detail x=\"1\" y=\"1\" width=\"5\" height=\"5\")\n"
      "bitmap(name=p band=detail x=\"1\" y=\"1\" width=\"5\" height=\"5\" transparentcolor=\"255\" "
      "html.linktarget=\"_top\")\n"
      "text(name=t band=detail x=\"1\" y=\"1\" width=\"5\" height=\"5\" text=\"t\" "
      "html.linktarget=\"_top\")\n"
      "text(name=q band=detail x=\"1\" y=\"1\" width=\"5\" height=\"5\" text=\"t\" "
      "html.link=\"l\" html.linkargs=\"a='~\"x~\"'\")\n"
      "groupbox(name=g band=detail x=\"1\" y=\"1\" width=\"5\" height=\"5\" righttoleft=1 border=\"5\")\n"
      "line(name=l band=detail x1=\"100\" y1=\"10\" x2=\"20\" y2=\"10\")\n");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  const std::string written = Write(instance);

  // The clause word oval is read as an ellipse and written under the kind's own word, so the
  // source spelling is not kept.
  EXPECT_EQ(GobNamed(instance, u"e")->Record()->kind, ObjectKind::Ellipse);
  EXPECT_NE(written.find("ellipse(name=e "), std::string::npos) << written;
  // The rounded rectangle in the same definition set no corner sizes either, so the keyword may
  // not occur anywhere in the text.
  EXPECT_EQ(written.find("ellipseheight"), std::string::npos);
  // A lone link target is kept by the picture and dropped by the text.
  EXPECT_EQ(Describe(instance, *GobNamed(instance, u"p"), "html.linktarget"), "_top");
  EXPECT_EQ(Describe(instance, *GobNamed(instance, u"t"), "html.linktarget"), "?");
  // Link arguments are escaped, so they read back as they were.
  EXPECT_NE(written.find("html.linkArgs=\"a='~\"x~\"'\" "), std::string::npos) << written;
  Compiled again = Compile(written);
  ASSERT_TRUE(again.instance) << again.error;
  // Case does not matter when the keyword is read or asked for: it is written as html.linkArgs and
  // described as html.linkargs.
  EXPECT_EQ(Describe(*again.instance, *GobNamed(*again.instance, u"q"), "html.linkargs"), "a='\"x\"'");

  // Modified link arguments are parsed into their pairs; a malformed text changes nothing.
  RPGob* linked = GobNamed(instance, u"q");
  EXPECT_EQ(Modify(instance, *linked, "html.linkargs", "\"a='1'|b='2'\""), RPAnswer::Done);
  // The bar separates the arguments, so a='1'|b='2' yields two pairs. Comparing the text alone
  // would not show whether the pairs were rebuilt along with it.
  EXPECT_EQ(linked->Record()->KindPart<RPTextPart>().htmlLink->pairs.size(), 2U);
  EXPECT_EQ(Modify(instance, *linked, "html.linkargs", "\"a=\""), RPAnswer::Refused);
  EXPECT_EQ(Describe(instance, *linked, "html.linkargs"), "a='1'|b='2'");
  // A value that does not compile changes nothing.
  EXPECT_EQ(Modify(instance, *linked, "x", "\"1 +\""), RPAnswer::Refused);
  EXPECT_EQ(Describe(instance, *linked, "x"), "1");

  // An unreadable transparent colour removes it.
  RPGob* picture = GobNamed(instance, u"p");
  // The x of a text refuses the same lone parenthesis and keeps its value, whereas here the modify
  // succeeds and the colour is gone, from the description and from the written text.
  EXPECT_EQ(Modify(instance, *picture, "transparentcolor", ")"), RPAnswer::Done);
  EXPECT_EQ(Describe(instance, *picture, "transparentcolor"), "?");
  EXPECT_EQ(Write(instance).find("transparentcolor"), std::string::npos);
  // The rounded rectangle alone has corner attributes.
  EXPECT_EQ(Modify(instance, *GobNamed(instance, u"r"), "ellipsewidth", "\"3\""), RPAnswer::Done);
  // NotMine and not Refused, because the ellipse does not have this attribute at all.
  EXPECT_EQ(Modify(instance, *GobNamed(instance, u"e"), "ellipsewidth", "\"3\""), RPAnswer::NotMine);
  // The group box writes righttoleft and its border, but has no border style for layout.
  RPGob* box = GobNamed(instance, u"g");
  EXPECT_NE(written.find("righttoleft=1 "), std::string::npos);
  EXPECT_EQ(box->GetBorder(instance), 0);
  EXPECT_EQ(Modify(instance, *box, "righttoleft", "0"), RPAnswer::Done);
  EXPECT_FALSE(box->Record()->flags.Has(ObjectFlag::RightToLeft));

  // A line's geometry comes from its ends.
  RPGob* line = GobNamed(instance, u"l");
  std::int32_t rect[4] = {};
  // The ends are given right to left, from 100 to 20, so x is the smaller of them. Both ends count
  // in the size: the width is 100 - 20 + 1 = 81, and the flat line has the height 10 - 10 + 1 = 1.
  EXPECT_EQ(line->GetX(instance), 20);
  EXPECT_EQ(line->GetWidth(instance), 81);
  EXPECT_EQ(line->GetHeight(instance), 1);
  EXPECT_EQ(line->GetRect(instance, rect), 0);
  EXPECT_EQ(std::vector<std::int32_t>(rect, rect + 4), (std::vector<std::int32_t>{20, 10, 100, 0}));
}

TEST(Gobs, TheWidestObjectExtentFollowsClausesAndModifies) {
  constexpr std::string_view kPixels =
      "release 11.5;\nrecordpane(units=1)\ndetail(height=60)\ntable(column=(type=char(10) name=a "
      "dbname=\"a\"))\n";
  Compiled compiled = CompileObjects(
      "text(name=t band=detail x=\"100\" y=\"1\" width=\"50\" height=\"5\" border=\"1\" text=\"t\")\n"
      "line(name=l band=detail x1=\"10\" y1=\"1\" x2=\"20\" y2=\"1\")\n",
      kPixels);
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  // The text reaches 100 + 50 plus 4 pixels for border style 1, which is 154. The line reaches
  // only 20, its larger end, so the text decides.
  EXPECT_EQ(instance.widestObjectExtent, 154);
  RPModifyContext context;
  EXPECT_EQ(Modify(instance, *GobNamed(instance, u"l"), "x2", "\"500\"", &context), RPAnswer::Done);
  EXPECT_TRUE(context.widestExtentChanged);
  // The line's new end at 500 passes 154, and the context reports that the extent moved.
  EXPECT_EQ(instance.widestObjectExtent, 500);
  RPModifyContext narrower;
  EXPECT_EQ(Modify(instance, *GobNamed(instance, u"t"), "width", "\"10\"", &narrower), RPAnswer::Done);
  // The narrowed text would reach 100 + 10 + 4 = 114, which is below 500, so neither the extent
  // nor the flag changes.
  EXPECT_FALSE(narrower.widestExtentChanged);
  EXPECT_EQ(instance.widestObjectExtent, 500);
}

TEST(Gobs, TheKindsWithABorderAddItsAllowanceToTheWidestObjectExtent) {
  // The kinds expected to add the border allowance. The remaining ones must stop at x plus width
  // even when they have a border attribute.
  const std::set<ObjectKind> widening = {ObjectKind::Bitmap, ObjectKind::Column,    ObjectKind::Compute,
                                         ObjectKind::Text,   ObjectKind::TableBlob, ObjectKind::Graph,
                                         ObjectKind::Report, ObjectKind::InkPicture};
  for (const GobKindTable* kind : kKinds) {
    if (kind->kind == ObjectKind::Line || kind->kind == ObjectKind::Crosstab) {
      continue;  // the line's extent is its larger x end, the crosstab definition has none
    }
    SCOPED_TRACE(A(kind->clause));
    std::vector<Item> items = ItemsOf(*kind);
    std::erase_if(items, [](const Item& item) { return item.keyword == "sizetodisplay"; });  // it never widens
    // Replaces the running numbers with known geometry, so the sum is the same for each kind: 100
    // + 50 = 150 without the allowance and 154 with it.
    for (Item& item : items) {
      if (item.keyword == "x") {
        item.clauseValue = "\"100\"";
      } else if (item.keyword == "width") {
        item.clauseValue = "\"50\"";
      } else if (item.keyword == "border") {
        item.clauseValue = "\"1\"";  // four pixels
      }
    }
    Compiled compiled = Compile(std::string(kHead) + ClauseOf(*kind, items));
    ASSERT_TRUE(compiled.instance) << compiled.error;
    EXPECT_EQ(compiled.instance->widestObjectExtent, widening.contains(kind->kind) ? 154 : 150);
    // The border style of the layout: none for the objects that show embedded content or a nested report.
    const bool noStyle =
        kind->kind == ObjectKind::TableBlob || kind->kind == ObjectKind::InkPicture || kind->kind == ObjectKind::Report;
    // The allowance and the layout's border style are separate questions: a nested report widens
    // to 154 and still answers 0 for its style.
    if (widening.contains(kind->kind)) {
      EXPECT_EQ(OnlyGob(*compiled.instance)->GetBorder(*compiled.instance), noStyle ? 0 : 1);
    }
  }
}

TEST(Gobs, TheBorderAllowanceFollowsTheBorderStyle) {
  // Pixels by border style; 3 is the window frame.
  const std::pair<int, int> allowances[] = {
      {0, 0}, {1, 4}, {2, 1},    {3, platform::GetSystemMetrics(platform::SM_CXFRAME)}, {4, 0}, {5, 2},
      {6, 2}, {7, 0}, {65537, 4}};  // the low 16 bits count
  // The expected width for style 3 is asked from the platform, so the test holds for any frame
  // width set there. The last row works out as 65537 - 65536 = 1, which is style 1 again and its 4
  // pixels.
  for (const auto& [style, pixels] : allowances) {
    SCOPED_TRACE(style);
    Compiled compiled =
        CompileObjects("text(band=detail x=\"100\" y=\"1\" width=\"50\" height=\"5\" text=\"t\" border=\"" +
                       std::to_string(style) + "\")\n");
    ASSERT_TRUE(compiled.instance) << compiled.error;
    EXPECT_EQ(compiled.instance->widestObjectExtent, 150 + pixels);
  }
}

// Repeats the sum with minimal clauses, in which the optional attributes are missing, so the
// extent cannot depend on something the full generated clauses happen to set.
TEST(Gobs, TheKindsWithABorderAllowanceWidenByIt) {
  constexpr std::string_view kPixels =
      "release 11.5;\nrecordpane(units=1)\ndetail(height=60)\ntable(column=(type=char(10) name=a "
      "dbname=\"a\"))\n";
  // Shared by all the cases, which leaves the kind and its one required content attribute as the
  // difference between them.
  constexpr std::string_view kPlace = "band=detail x=\"100\" y=\"1\" width=\"50\" height=\"5\" border=\"1\"";
  // Border style 1 adds 4 pixels for the picture, computed field and nested report; a button and a group box
  // keep their border out of the extent and out of layout.
  const struct {
    std::string clause;
    std::int32_t extent;
    std::int16_t border;
  } cases[] = {
      {"bitmap(" + std::string(kPlace) + " filename=\"f\")", 154, 1},
      {"compute(" + std::string(kPlace) + " expression=\"1\")", 154, 1},
      {"report(" + std::string(kPlace) + " dataobject=\"child\")", 154, 0},
      {"button(" + std::string(kPlace) + " text=\"b\")", 150, 0},
      {"groupbox(" + std::string(kPlace) + " text=\"g\")", 150, 0},
  };
  for (const auto& c : cases) {
    Compiled compiled = CompileObjects(c.clause + "\n", kPixels);
    ASSERT_TRUE(compiled.instance) << compiled.error;
    EXPECT_EQ(compiled.instance->widestObjectExtent, c.extent) << c.clause;
    EXPECT_EQ(OnlyGob(*compiled.instance)->GetBorder(*compiled.instance), c.border) << c.clause;
  }
}

TEST(Gobs, DestroyUnlinksTheRecord) {
  Compiled compiled = CompileObjects("line(name=l band=detail x1=\"1\" y1=\"1\" x2=\"2\" y2=\"2\")\n");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  RPBand* detail = instance.presentation->FindBandById(instance.detail.get());
  RPGob* line = GobNamed(instance, u"l");
  RPModifyContext context;
  context.instance = &instance;
  // Removal takes two steps. Destroy takes the record out of the band's data and leaves the object
  // without one; the object itself stays in the band's list until DeleteGob.
  line->Destroy(context);
  EXPECT_EQ(line->Record(), nullptr);
  EXPECT_TRUE(instance.detail->objects.empty());
  RPSyntaxOutput output;
  // An object without a record must refuse the question and not reach into the missing data.
  EXPECT_EQ(line->Describe(output, u"x1"), RPAnswer::Refused);
  // The object leaves the list here, so the pointer is not used after this call.
  detail->DeleteGob(line);
  EXPECT_TRUE(detail->Gobs().empty());
  EXPECT_EQ(Write(instance).find("line("), std::string::npos);
}

TEST(Gobs, ADestroyedComputedFieldIsNoLongerReachedByItsId) {
  Compiled compiled =
      CompileObjects("compute(name=c1 band=detail x=\"1\" y=\"1\" width=\"5\" height=\"5\" expression=\"a\")\n");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  // The id is fetched while the field still exists, because after the destroy there is no name
  // left to look it up by.
  const int id = instance.presentation->GetColumnNumber(u"c1");
  // Ids of computed fields start well above the table columns, which are 1 and 2 here, so the item
  // functions can take either kind of number.
  ASSERT_GE(id, 1001);
  EXPECT_EQ(rpItemType(*instance.table, id), 1);  // char, as its expression
  // A request that returns no value has succeeded; a value would carry the failure.
  ASSERT_FALSE(instance.presentation->ModifyRequest(u"destroy c1").has_value());
  // The old number must be treated as unknown. An answer of 1 would mean that the table still
  // reaches the destroyed field.
  EXPECT_EQ(rpItemType(*instance.table, id), -2);
}

TEST(Gobs, AnObjectCreatedIntoACompiledInstanceBindsItsAggregates) {
  Compiled compiled = Compile(
      "release 11.5;\nrecordpane(units=1)\ndetail(height=60)\nsummary(height=20)\n"
      "table(column=(type=long name=q dbname=\"t.q\"))\n"
      "compute(name=c0 band=summary x=\"1\" y=\"1\" width=\"5\" height=\"5\" expression=\"sum(q for all)\")\n");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  for (const char16_t* value : {u"2", u"5"}) {
    // The number returned for the new row is one below the one the item functions take, hence the
    // row + 1 in the next call.
    const std::int32_t row = rpAppendNewRow(*instance.table, 0);
    const std::u16string text(value);
    ASSERT_EQ(rpSetItemFromText(*instance.table, row + 1, 1, &text, 0), 0);
  }
  // The field is created after the rows were filled, so its aggregate has to be bound and computed
  // over data that is already there.
  ASSERT_FALSE(instance.presentation
                   ->ModifyRequest(u"create compute(name=c1 band=summary x=\"1\" y=\"1\" width=\"5\" height=\"5\" "
                                   u"expression=\"sum(q for all) + 1\")")
                   .has_value());
  // The rows hold 2 and 5, so c0 sums to 7, and c1 adds 1 to its own sum and gives 8. Checking c0
  // as well shows that the new field did not disturb the existing one.
  const std::pair<const char16_t*, std::string_view> fields[] = {{u"c0", "7"}, {u"c1", "8"}};
  for (const auto& [name, value] : fields) {
    SCOPED_TRACE(A(name));
    std::u16string text;
    EXPECT_EQ(rpItemString(*instance.table, 1, instance.presentation->GetColumnNumber(name), 0, false, text), 0);
    EXPECT_EQ(A(text), value);
  }
}

// A new table definition numbers the columns anew: every value of every object follows the names it read.
TEST(Gobs, ANewTableDefinitionRebindsEveryAttributeValue) {
  Compiled compiled = Compile(
      "release 11.5;\nrecordpane(units=1)\ndetail(height=60)\n"
      "table(column=(type=long name=a dbname=\"t.a\") column=(type=long name=b dbname=\"t.b\"))\n"
      "text(name=t band=detail x=\"10\" y=\"1\" width=\"5\" height=\"5\" text=\"t\" "
      "color=\"0~tif(b > 1, 255, 0)\" font.weight=\"400~tif(b > 1, 700, 400)\" tooltip.tip=\"x~tstring(b)\")\n"
      "compute(name=c band=detail x=\"20\" y=\"1\" width=\"5\" height=\"5\" expression=\"b * 2\" "
      "format=\"[general]~tif(b > 1, '0.0', '0')\")\n");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  // Swaps the two columns, so b moves from number 2 to number 1. An expression that kept its old
  // number would now silently read a.
  ASSERT_FALSE(instance.presentation
                   ->ModifyRequest(u"table(column=(type=long name=b dbname=\"t.b\") "
                                   u"column=(type=long name=a dbname=\"t.a\"))")
                   .has_value());
  auto firstColumn = [](const AttrRef& holder) {
    // Walks the expression depth first and returns the first column number it meets. Zero can mean
    // that none was found because columns count from 1. It is a std::function so that the lambda
    // can call itself.
    std::function<int(const RPExprNode&)> find = [&](const RPExprNode& node) -> int {
      // The column opcodes are tested as one unbroken range with both ends included, so a column
      // opcode placed outside it would be overlooked here.
      if (node.opcode >= op::kColumnNumber && node.opcode <= op::kColumnDateTime) return node.column;
      for (const auto& child : node.children) {
        if (const int found = child ? find(*child) : 0; found != 0) return found;
      }
      return 0;
    };
    return holder && holder->expression ? find(*holder->expression) : 0;
  };
  RPObjectRecord& shown = *GobNamed(instance, u"t")->Record();
  const RPTextPart& text = shown.KindPart<RPTextPart>();
  const RPComputePart& compute = GobNamed(instance, u"c")->Record()->KindPart<RPComputePart>();
  // The values cover different owners: the object itself, its font, its tooltip and the computed
  // field with its format. Each of them reads b and no other column, so the first column found is
  // enough to judge by.
  const std::pair<const char*, const AttrRef*> values[] = {{"color", &text.colour},
                                                           {"font.weight", &text.font->weight},
                                                           {"tooltip.tip", &shown.tooltip.tip},
                                                           {"expression", &compute.expression},
                                                           {"format", &compute.format}};
  for (const auto& [what, holder] : values) {
    EXPECT_EQ(firstColumn(*holder), 1) << what;
  }
  ASSERT_TRUE(compute.format);
  EXPECT_EQ(compute.format->unitKind, static_cast<UnitKind>(2)) << "the format still formats a number";
  const std::int32_t row = rpAppendNewRow(*instance.table, 0);
  const std::u16string three(u"3");
  ASSERT_EQ(rpSetItemFromText(*instance.table, row + 1, 1, &three, 0), 0);
  std::u16string value;
  // Column 1 is now b and was set to 3, so the field is 3 * 2 = 6. The format expression tests b >
  // 1 and picks 0.0, which gives 6.0; a format still bound to a would not see the 3.
  EXPECT_EQ(rpItemString(*instance.table, 1, instance.presentation->GetColumnNumber(u"c"), 0, false, value), 0);
  EXPECT_EQ(A(value), "6.0") << "the format of the new columns";
}

TEST(Gobs, FreeingAndInvalidatingKeepTheSourceTexts) {
  Compiled compiled = CompileObjects(
      "text(name=t band=detail x=\"10\" y=\"1\" width=\"5\" height=\"5\" text=\"t\" font.height=\"-9\" "
      "tooltip.tip=\"hint\")\n"
      "rectangle(name=r band=detail x=\"10\" y=\"1\" width=\"5\" height=\"5\" pen.width=\"2\")\n");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  const std::string before = Write(instance);
  RPModifyContext context;
  context.instance = &instance;
  for (std::u16string_view name : {u"t", u"r"}) {
    RPGob* gob = GobNamed(instance, name);
    // Both calls drop or mark derived state only. The texts the definition was read from must
    // remain, because writing and later evaluation start from them.
    gob->FreeAttributeObjects(context);
    gob->InvalidateAttributes();
  }
  EXPECT_EQ(Write(instance), before);
  // After the two calls the font and the pen are marked to be created again and the value of x to
  // be evaluated again.
  EXPECT_TRUE(GobNamed(instance, u"t")->Record()->KindPart<RPTextPart>().font->recreate);
  EXPECT_TRUE(GobNamed(instance, u"t")->Record()->KindPart<RPTextPart>().x->evaluate);
  EXPECT_TRUE(GobNamed(instance, u"r")->Record()->KindPart<RPShapePart>().pen.recreate);
  EXPECT_EQ(GobNamed(instance, u"t")->GetDesignX(instance), 10);  // units=1: pixels
}

TEST(Gobs, HostileNumbersSaturateInsteadOfOverflowing) {
  Compiled compiled = CompileObjects(
      "text(name=t band=detail x=\"2147483647\" y=\"1\" width=\"2147483647\" height=\"5\" border=\"1\" "
      "text=\"t\")\n"
      "line(name=l band=detail x1=\"-2147483648\" y1=\"99999999999999\" x2=\"2147483647\" y2=\"-7\")\n");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  // The right edge would be 2147483647 + 2147483647 + 4, far beyond 32 bits. It has to stop at the
  // largest value, since wrapping would turn it negative.
  EXPECT_EQ(instance.widestObjectExtent, INT32_MAX);
  RPGob* line = GobNamed(instance, u"l");
  EXPECT_EQ(line->GetX(instance), INT32_MIN);
  // From -2147483648 to 2147483647, both ends counted, is 4294967296 pixels, so the width is
  // capped as well. The y1 of this line does not fit 32 bits either, and the clause still
  // compiles.
  EXPECT_EQ(line->GetWidth(instance), INT32_MAX);
  std::int32_t rect[4] = {};
  line->GetRect(instance, rect);
  EXPECT_EQ(rect[2], INT32_MAX);
  RPGob* text = GobNamed(instance, u"t");
  text->GetRect(instance, rect);
  EXPECT_EQ(rect[2], INT32_MAX);
  // The modify path updates the extent too, so it must cap the same sum and report success.
  EXPECT_EQ(Modify(instance, *text, "width", "\"2147483647\""), RPAnswer::Done);
}

// Calls the linking function directly on a hand-built instance and band, which lets the style, the
// flags and the extent be chosen one by one without a definition text.
TEST(Gobs, LinkingPlacesRecordsAndWidensTheExtent) {
  RPInstance instance;
  instance.units = Units::Pixels;
  RPBandRecord band;
  RPCompileContext context;
  context.instance = &instance;
  runtime::Tokenizer lexer(u"");
  context.tokenizer = &lexer;
  // Each record carries one distinct flag, which serves as its mark when the order in the band is
  // checked.
  auto make = [](ObjectFlag flag) {
    auto record = std::make_unique<RPObjectRecord>();
    record->flags.Set(flag);
    return record;
  };
  // In the label style a new object goes before the first label copy.
  instance.presentationStyle = PresentationStyle::Label;
  ASSERT_EQ(rpLinkGobRecord(context, &band, make(ObjectFlag::LabelCopy), 10), 0);
  // Linked second but expected first: the label copy is moved behind it. The extent follows the
  // larger of 10 and 20.
  ASSERT_EQ(rpLinkGobRecord(context, &band, make(ObjectFlag::Moveable), 20), 0);
  ASSERT_EQ(band.objects.size(), 2U);
  EXPECT_TRUE(band.objects[0]->flags.Has(ObjectFlag::Moveable));
  EXPECT_EQ(band.objects[0]->band, &band);
  EXPECT_EQ(instance.widestObjectExtent, 20);
  // An object that sizes itself to the display never widens the extent.
  ASSERT_EQ(rpLinkGobRecord(context, &band, make(ObjectFlag::SizeToDisplay), 900), 0);
  EXPECT_EQ(instance.widestObjectExtent, 20);
  // In another style it is appended.
  instance.presentationStyle = PresentationStyle::Tabular;
  ASSERT_EQ(rpLinkGobRecord(context, &band, make(ObjectFlag::Resizeable), 0), 0);
  EXPECT_TRUE(band.objects.back()->flags.Has(ObjectFlag::Resizeable));
  // No band: the compile's syntax error, and nothing linked.
  EXPECT_EQ(rpLinkGobRecord(context, nullptr, make(ObjectFlag::Moveable), 5), 1);
  EXPECT_NE(A(context.errorText).find("incorrect syntax"), std::string::npos);
  // The four successful links, without the one that had no band.
  EXPECT_EQ(band.objects.size(), 4U);
}

// Records which operation a gob called.
class RecordingVisitor final : public IRPVisitor {
 public:
  // Holds the latest operation alone. The names noted for objects are the clause words of the
  // kinds, because the test compares them with the kind table.
  std::string last;
  bool VisitRecordpane(RPRecordpane&) override { return Note("recordpane"); }
  bool VisitBackgroundBand(RPBand&) override { return Note("background"); }
  bool VisitDetailBand(RPBand&) override { return Note("detail"); }
  bool VisitFooterBand(RPBand&) override { return Note("footer"); }
  bool VisitForegroundBand(RPBand&) override { return Note("foreground"); }
  bool VisitHeaderBand(RPBand&) override { return Note("header"); }
  bool VisitSummaryBand(RPBand&) override { return Note("summary"); }
  bool VisitGroup(RPGroup&) override { return Note("group"); }
  bool VisitBitmap(RPGob&) override { return Note("bitmap"); }
  bool VisitButton(RPGob&) override { return Note("button"); }
  bool VisitColumn(RPGob&) override { return Note("column"); }
  bool VisitCompute(RPGob&) override { return Note("compute"); }
  bool VisitCrosstab(RPGob&) override { return Note("crosstab"); }
  bool VisitEllipse(RPGob&) override { return Note("ellipse"); }
  bool VisitGraph(RPGob&) override { return Note("graph"); }
  bool VisitGroupBox(RPGob&) override { return Note("groupbox"); }
  bool VisitInkPic(RPGob&) override { return Note("inkpic"); }
  bool VisitLine(RPGob&) override { return Note("line"); }
  bool VisitOle(RPGob&) override { return Note("ole"); }
  bool VisitRect(RPGob&) override { return Note("rectangle"); }
  bool VisitReport(RPGob&) override { return Note("report"); }
  bool VisitRoundRect(RPGob&) override { return Note("roundrectangle"); }
  bool VisitTableBlob(RPGob&) override { return Note("tableblob"); }
  bool VisitText(RPGob&) override { return Note("text"); }

 private:
  // Returns true for each operation, which is the result the test then expects to come back from
  // Accept.
  bool Note(std::string name) {
    last = std::move(name);
    return true;
  }
};

TEST(Gobs, EachKindVisitsItsOwnOperation) {
  for (const GobKindTable* kind : kKinds) {
    Compiled compiled = CompileObjects(ClauseOf(*kind, ItemsOf(*kind)));
    ASSERT_TRUE(compiled.instance) << compiled.error;
    // A new visitor for each kind, so a kind that called nothing would leave an empty name and not
    // the one before it.
    RecordingVisitor visitor;
    EXPECT_TRUE(OnlyGob(*compiled.instance)->Accept(visitor));
    EXPECT_EQ(visitor.last, A(kind->clause));
    EXPECT_EQ(OnlyGob(*compiled.instance)->GetRecordSize(), kind->recordSize);
  }
}

TEST(Gobs, BaseHelpers) {
  // Null, empty and spaces count as blank, while a tab does not.
  EXPECT_TRUE(rpIsBlankText(static_cast<const char16_t*>(nullptr)));
  EXPECT_TRUE(rpIsBlankText(u""));
  EXPECT_TRUE(rpIsBlankText(u"   "));
  EXPECT_FALSE(rpIsBlankText(u"\t"));
  EXPECT_FALSE(rpIsBlankText(u" x "));
  RPInstance instance;
  // Built without a record: the helpers tried here work from the design extent and the instance
  // alone.
  RPLineGob gob(nullptr);
  gob.SetDesignExtent(40);
  // Outside print preview there is no correction, whatever the extents are.
  EXPECT_EQ(gob.GetZoomedExtentDelta(&instance, 10), 0.0);
  instance.state.Set(State::PrintPreview);
  instance.resolution.printerDpiY = 600;
  instance.resolution.screenDpiY = 96;
  // The design extent of 40 is scaled from printer to screen resolution, 96 / 600 * 40 = 6.4, and
  // the given extent is taken off: 6.4 - 10 = -3.6.
  EXPECT_DOUBLE_EQ(gob.GetZoomedExtentDelta(&instance, 10), 96.0 / 600.0 * 40 - 10);
  // An extent equal to the design extent needs no correction, so the result is 0 and not 6.4 - 40.
  EXPECT_EQ(gob.GetZoomedExtentDelta(&instance, 40), 0.0);
  EXPECT_EQ(gob.GetZoomedExtentDelta(nullptr, 10), 0.0);
}

}  // namespace
}  // namespace rp

namespace rp {
namespace {

TEST(Gobs, TheExampleDefinitionCompilesAndWritesItselfBack) {
  std::ifstream file(std::string(RECORDPANE_SOURCE_DIR) + "/examples/presentation-objects.rps");
  ASSERT_TRUE(file) << "the example definition is missing";
  // The extra parentheses around the first iterator keep the line from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  testing::Compiled compiled = testing::Compile(text);
  ASSERT_TRUE(compiled.instance) << compiled.error;
  for (std::u16string_view name :
       {u"heading", u"label", u"cover", u"frame", u"box", u"pill", u"dot", u"rule", u"titlefield", u"coverfield",
        u"shown", u"scanview", u"notes", u"fetch", u"reviews", u"chart", u"bars"}) {
    EXPECT_NE(compiled.instance->presentation->LookupName(name), nullptr) << testing::A(name);
  }
  // Every object kind stands in the example.
  std::set<ObjectKind> kinds;
  RPInstance& instance = *compiled.instance;
  // Only the bands listed here are searched, so an object of the example that stands elsewhere
  // would not be counted. The first header and the first group must exist.
  for (RPBandRecord* band :
       {instance.detail.get(), instance.headers.front().get(), instance.summary.get(), instance.footer.get(),
        instance.foreground.get(), instance.groups.front()->trailer.get()}) {
    for (const auto& record : band->objects) {
      kinds.insert(record->kind);
    }
  }
  // The set drops repeated kinds, so its size reaches the number of kinds only when each of them
  // occurs at least once.
  EXPECT_EQ(kinds.size(), static_cast<std::size_t>(kObjectKindCount));
  const std::string written = testing::Write(*compiled.instance);
  testing::Compiled again = testing::Compile(written);
  ASSERT_TRUE(again.instance) << again.error << "\n" << written;
  EXPECT_EQ(testing::Write(*again.instance), written);
}

}  // namespace
}  // namespace rp
