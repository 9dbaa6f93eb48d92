#include <gtest/gtest.h>

#include <limits>

#include "engine/core/compile.h"
#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/recordpane.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/stored_rows.h"
#include "engine/expr/opcode.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/text_gob.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::A;
using testing::Compile;
using testing::Write;

// Compiles, checks that the written form compiles again to the same text, and answers the first instance.
testing::Compiled CompileRoundTrip(std::string_view text) {
  auto first = Compile(text);
  EXPECT_TRUE(first.instance) << first.error;
  if (first.instance) {
    const std::string written = Write(*first.instance);
    auto second = Compile(written);
    EXPECT_TRUE(second.instance) << second.error << "\n" << written;
    if (second.instance) {
      EXPECT_EQ(Write(*second.instance), written);
    }
  }
  return first;
}

const RPExprNode* FirstColumnReference(const RPExprNode& node) {
  if (node.opcode >= op::kColumnNumber && node.opcode <= op::kColumnDateTime) {
    return &node;
  }
  for (const ExprPtr& child : node.children) {
    if (const RPExprNode* found = child ? FirstColumnReference(*child) : nullptr) {
      return found;
    }
  }
  return nullptr;
}

bool IsPlaceholder(const AttrRef& holder) {
  return holder && holder->flags.Has(ExprNodeFlag::LiteralPlaceholder);
}

constexpr std::string_view kDefinition = R"rp(release 11.5;
recordpane(processing=0 pointer="Arrow!~tif(len(a) > 3, 'Cross!', 'Arrow!')")
header(height=40 pointer="Cross!")
table(column=(type=char(10) name=a dbname="t.a")
  column=(type=number name=n dbname="t.n" validation="n > 0 and n < 100" validationmsg="'Bad ' + string(n)")
  column=(type=long name=l dbname="t.l" validation="zz > 0")
  retrieve="select a, n, l from t"
  update="t" insert.method.type=sp insert.method="ins" insert.method.arguments=(("p", EXPRESSION=("n * 2")))
  sort="upper(a) D, n + l A" filter="len(a) > 2")
group(level=1 header.height=5 by=("upper(a)" 2 "nosuch") header.pointer="Cross!" sort="n D")
group(level=2 header.height=5 by=(3) trailer.pointer="Arrow!~tif(n > 1, 'Cross!', 'Arrow!')")
)rp";

TEST(CompileFinish, AttributeTextsAreStoredCompiled) {
  auto compiled = CompileRoundTrip(kDefinition);
  ASSERT_TRUE(compiled.instance);
  const RPInstance& instance = *compiled.instance;
  const RPTableRecord& table = *instance.table;
  struct Case {
    const char* what;
    const AttrRef& holder;
    std::int16_t opcode;
    bool expression;
  };
  const Case cases[] = {
      {"recordpane pointer", instance.mousePointer, op::kHolderName, true},
      {"header pointer", instance.headers.front()->pointer, op::kHolderName, false},
      {"validation", table.columns[2].validation, op::kHolderBoolean, true},
      {"validation message", table.columns[2].validationMessage, op::kHolderString, true},
      {"filter", table.filter->filter, op::kHolderBoolean, true},
      {"update argument", table.insertMethod->arguments.front().expression, op::kHolderNumber, true},
      {"group by", instance.groups[0]->by[0].expression, op::kHolderString, true},
      {"trailer pointer", instance.groups[1]->trailer->pointer, op::kHolderName, true},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.holder) << c.what;
    EXPECT_FALSE(IsPlaceholder(c.holder)) << c.what;
    EXPECT_EQ(c.holder->opcode, c.opcode) << c.what;
    EXPECT_EQ(c.holder->expression != nullptr, c.expression) << c.what;
  }
  EXPECT_EQ(A(instance.mousePointer->constantText.View()), "Arrow!");
  // A typed value with an expression marks the instance as holding attribute expressions.
  EXPECT_TRUE(instance.state.Has(State::DynamicAttributes));
  EXPECT_EQ(instance.groups[0]->by[1].column, 2);
}

TEST(CompileFinish, TextsThatDoNotCompileStayPlaceholdersAndAreWrittenAsTheyStand) {
  auto compiled = CompileRoundTrip(kDefinition);
  ASSERT_TRUE(compiled.instance);
  const RPInstance& instance = *compiled.instance;
  const AttrRef& validation = instance.table->columns[3].validation;
  ASSERT_TRUE(IsPlaceholder(validation));
  EXPECT_EQ(validation->opcode, op::kHolderBoolean);
  const AttrRef& by = instance.groups[0]->by[2].expression;
  ASSERT_TRUE(IsPlaceholder(by));
  EXPECT_EQ(A(by->source), "nosuch");
  const std::string written = Write(*compiled.instance);
  EXPECT_NE(written.find("validation=\"zz > 0\""), std::string::npos) << written;
  EXPECT_NE(written.find("\"nosuch\""), std::string::npos) << written;
}

TEST(CompileFinish, SortTextsBecomeKeys) {
  auto compiled = CompileRoundTrip(kDefinition);
  ASSERT_TRUE(compiled.instance);
  const RPSortList& keys = compiled.instance->table->sortKeys;
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(A(keys[0].key->source), "upper(a)");
  EXPECT_EQ(keys[0].direction, SortDirection::Descending);
  EXPECT_EQ(A(keys[1].key->source), "n + l");
  EXPECT_EQ(keys[1].direction, SortDirection::Ascending);
  for (const RPSortKey& key : keys) {
    EXPECT_FALSE(IsPlaceholder(key.key));
    EXPECT_TRUE(key.key->expression);
  }
  const RPSortList& group = compiled.instance->groups[0]->sortKeys;
  ASSERT_EQ(group.size(), 1u);
  EXPECT_EQ(group[0].key->opcode, op::kHolderNumber);
  EXPECT_EQ(group[0].direction, SortDirection::Descending);
  const std::string written = Write(*compiled.instance);
  EXPECT_NE(written.find("sort=\"upper(a) D, n + l A\""), std::string::npos) << written;

  // A sort text that gives no list stays one placeholder key, written back as it stands.
  const std::string table = "release 11.5;\ntable(column=(type=long name=id dbname=\"id\") sort=\"";
  for (const char* text : {"nosuch D", "id D, bitmap('x.bmp')"}) {
    auto unusable = CompileRoundTrip(table + text + "\")");
    ASSERT_TRUE(unusable.instance);
    ASSERT_EQ(unusable.instance->table->sortKeys.size(), 1u);
    EXPECT_TRUE(IsPlaceholder(unusable.instance->table->sortKeys[0].key));
    EXPECT_NE(Write(*unusable.instance).find("sort=\"" + std::string(text) + "\""), std::string::npos);
    EXPECT_FALSE(unusable.instance->state.Has(State::SyntaxModified)) << text;
  }
}

// A sort text is read as a column list first: "1d" is column 1 descending, not the number 1. Only a sort text that
// gives a list marks the definition as changed.
TEST(CompileFinish, SortTextsAreColumnListsFirst) {
  const std::string head =
      "release 11.5;\nrecordpane(units=1)\ndetail(height=20)\n"
      "table(column=(type=long name=id dbname=\"t.id\") column=(type=char(20) name=Name dbname=\"t.name\")\n"
      " retrieve=\"select id, name from t\"";
  const struct {
    std::string_view clause, answer, modified;
  } cases[] = {
      {" sort=\"1d\")\ngroup(level=1 header.height=5 by=(\"id\") sort=\"2a\")", "id D", "yes"},
      {" sort=\"NAME a, 1d\")", "name A,id D", "yes"},
      {" sort=\"upper(Name) d\")", "upper(Name) D", "yes"},
      {")", "?", "no"},
  };
  for (const auto& c : cases) {
    auto compiled = Compile(head + std::string(c.clause) + "\n");
    ASSERT_TRUE(compiled.instance) << compiled.error;
    auto answer = compiled.instance->presentation->DescribeRequest(u"recordpane.table.sort recordpane.syntax.modified");
    ASSERT_TRUE(answer);
    EXPECT_EQ(A(*answer), std::string(c.answer) + "\n" + std::string(c.modified)) << c.clause;
    if (!compiled.instance->groups.empty()) {
      const RPSortList& group = compiled.instance->groups[0]->sortKeys;
      ASSERT_EQ(group.size(), 1u);
      EXPECT_EQ(A(group[0].key->source), "name");
    }
  }
}

TEST(CompileFinish, EqualValuesWithinACompileAreOneObject) {
  auto compiled = CompileRoundTrip(kDefinition);
  ASSERT_TRUE(compiled.instance);
  const RPInstance& instance = *compiled.instance;
  // The header band's pointer is compiled at the end, the group header's at once: both hold one value.
  const AttrRef& band = instance.headers.front()->pointer;
  const AttrRef& group = instance.groups[0]->header->pointer;
  EXPECT_EQ(band.get(), group.get());
  EXPECT_TRUE(band->shared);
  // A value of another text, or of another compile, is not shared.
  EXPECT_NE(instance.mousePointer.get(), band.get());
  auto other = Compile(kDefinition);
  ASSERT_TRUE(other.instance);
  EXPECT_NE(other.instance->headers.front()->pointer.get(), band.get());
}

TEST(CompileFinish, EqualObjectValuesAreSharedOnlyWithTheSameUnitKind) {
  auto compiled = CompileRoundTrip(
      "release 11.5;\ndetail(height=60)\ntable(column=(type=char(10) name=a dbname=\"a\"))\n"
      "text(name=one band=detail x=\"10\" y=\"10\" width=\"5\" height=\"5\" text=\"t\")\n"
      "text(name=two band=detail x=\"10\" y=\"3\" width=\"5\" height=\"5\" text=\"t\")\n");
  ASSERT_TRUE(compiled.instance);
  RPGob* one = compiled.instance->presentation->LookupName(u"one");
  RPGob* two = compiled.instance->presentation->LookupName(u"two");
  ASSERT_TRUE(one && two);
  const RPTextPart& first = one->Record()->KindPart<RPTextPart>();
  const RPTextPart& second = two->Record()->KindPart<RPTextPart>();
  EXPECT_EQ(first.x.get(), second.x.get());
  EXPECT_TRUE(first.x->shared);
  // The same text as a vertical value is another value.
  EXPECT_NE(first.x.get(), first.y.get());
  EXPECT_EQ(first.x->unitKind, UnitKind::Horizontal);
  EXPECT_EQ(first.y->unitKind, UnitKind::Vertical);
}

TEST(CompileFinish, ComputedColumnsCompileAndColumnsThatMoveDownAreFollowed) {
  auto compiled = CompileRoundTrip(
      "release 11.5;\nheader(height=4 pointer=\"Arrow!~tif(b = 'x', 'Cross!', 'Arrow!')\")\n"
      "table(column=(type=long name=a dbname=\"a\") column=(compute=\"a * 2\" name=twice) "
      "column=(compute=\"'x' + string(a)\" name=label) column=(type=char(5) name=b dbname=\"b\"))\n"
      "group(level=1 by=(2 \"b + 'y'\" 3))\n"
      "text(band=detail text=\"t\" name=t x=\"1\" y=\"1\" width=\"9\" height=\"9\" "
      "color=\"0~tif(b = 'x', 255, 0)\" font.weight=\"400~tif(b = 'x', 700, 400)\")");
  ASSERT_TRUE(compiled.instance);
  const RPInstance& instance = *compiled.instance;
  ASSERT_EQ(instance.table->ColumnCount(), 3);
  const auto& by = instance.groups.front()->by;
  ASSERT_EQ(by.size(), 3u);
  ASSERT_TRUE(by[0].expression);
  EXPECT_EQ(by[0].expression->opcode, op::kHolderNumber);
  EXPECT_TRUE(by[0].expression->expression);
  EXPECT_EQ(by[0].expression->constantNumber, std::numeric_limits<double>::max());
  ASSERT_TRUE(by[2].expression);
  EXPECT_EQ(by[2].expression->opcode, op::kHolderString);
  // The values compiled when b was column 4 refer to column 2 now.
  const RPObjectRecord* text = instance.presentation->LookupRecord(u"t");
  ASSERT_NE(text, nullptr);
  const auto& part = dynamic_cast<const RPTextPart&>(*text->part);
  ASSERT_TRUE(part.font);
  for (const AttrRef& holder : {by[1].expression, instance.headers.front()->pointer, part.colour, part.font->weight}) {
    ASSERT_TRUE(holder && holder->expression);
    const RPExprNode* reference = FirstColumnReference(*holder->expression);
    ASSERT_TRUE(reference) << A(holder->source);
    EXPECT_EQ(reference->column, 2) << A(holder->source);
  }
}

}  // namespace
}  // namespace rp

namespace rp {
namespace {

// A computed field met before the table clause is typed by the finishing pass, once its expression compiled.
TEST(CompileFinish, ComputedFieldsTakeTheTypeOfTheirFinallyCompiledExpression) {
  auto compiled = Compile(R"rp(release 11.5;
compute(band=detail name=early expression="n * 2" x="1" y="1" width="9" height="9")
compute(band=detail name=words expression="a + 'x'" x="1" y="1" width="9" height="9")
table(column=(type=char(10) name=a dbname="t.a") column=(type=number name=n dbname="t.n"))
compute(band=detail name=late expression="n * 2" x="1" y="1" width="9" height="9")
)rp");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  struct Case {
    const char* name;
    UnitKind type;  // the column type stamped into the display format
  };
  for (const Case c : {Case{"early", static_cast<UnitKind>(2)}, Case{"words", static_cast<UnitKind>(1)},
                       Case{"late", static_cast<UnitKind>(2)}}) {
    const RPObjectRecord* record = compiled.instance->presentation->LookupRecord(testing::U(c.name));
    ASSERT_NE(record, nullptr) << c.name;
    const auto* part = dynamic_cast<const RPComputePart*>(record->part.get());
    ASSERT_NE(part, nullptr) << c.name;
    ASSERT_TRUE(part->format) << c.name;
    EXPECT_EQ(part->format->unitKind, c.type) << c.name;
  }
}

}  // namespace
}  // namespace rp

namespace rp {
namespace {

// A computed table column shown by a column object becomes a computed field at the object's place; the columns
// after it move down with their objects and the definition's own rows.
TEST(CompileFinish, AShownComputedColumnBecomesAComputedFieldAndTheRestFollow) {
  auto compiled = CompileRoundTrip(R"rp(release 11.5;
table(column=(type=long name=id dbname="t.id") column=(type=number name=c compute="id * 2")
  column=(type=char(5) name=nm dbname="t.nm"))
column(band=detail id=1 name=id x="1" y="1" width="50" height="10")
column(band=detail id=2 name=c x="60" y="1" width="50" height="10")
column(band=detail id=3 name=nm x="120" y="1" width="50" height="10")
data(1 "a" 2 "b")
)rp");
  ASSERT_TRUE(compiled.instance);
  RPInstance& instance = *compiled.instance;
  ASSERT_EQ(instance.table->ColumnCount(), 3);
  const auto& objects = instance.detail->objects;
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(objects[1]->kind, ObjectKind::Compute);
  EXPECT_EQ(objects[1]->name, u"c");
  const auto* compute = dynamic_cast<const RPComputePart*>(objects[1]->part.get());
  ASSERT_NE(compute, nullptr);
  EXPECT_EQ(compute->expression->source, u"id * 2");
  const auto* moved = dynamic_cast<const RPColumnPart*>(objects[2]->part.get());
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->column, 2);
  ASSERT_EQ(instance.table->storedRows.size(), 2u);
  for (const auto& [row, text] : {std::pair{0, u"a"}, std::pair{1, u"b"}}) {
    const auto& item = instance.table->storedRows[static_cast<std::size_t>(row)];
    ASSERT_EQ(item.size(), 3u);
    ASSERT_TRUE(std::holds_alternative<TextRef>(item[2])) << row;
    EXPECT_EQ(std::get<TextRef>(item[2]).View(), text);
  }
}

// A crosstab's table takes the source names of its definition as column names before the kept texts compile; a
// list that does not fit the columns, or a crosstab that shows only itself, leaves the names as they are.
TEST(CompileFinish, ACrosstabNamesItsColumnsAfterItsSourceNames) {
  const auto definition = [](std::string_view crosstab) {
    return "release 11.5;\nrecordpane(units=1 processing=4 pointer=\"Arrow!~\tif(amount > 1, 'Cross!', 'Arrow!')\")\n"
           "detail(height=20)\ntable(column=(type=char(10) name=c1 dbname=\"t.a\") column=(type=long name=c2 "
           "dbname=\"t.b\") retrieve=\"select a, b from t\")\ncrosstab(band=foreground columns=\"c1\" rows=\"c2\" "
           "values=\"count(c2 for crosstab)\" " +
           std::string(crosstab) + ")\n";
  };
  struct Case {
    const char* crosstab;
    const char* objects;
  };
  const Case cases[] = {
      {"sourcenames=\"region,amount\"", "region\tamount"},
      {"sourcenames=\"Region,amount_2\"", "Region\tamount_2"},
      {"sourcenames=\"region,amount,extra\"", "c1\tc2"},
      {"sourcenames=\"region,2nd\"", "c1\tc2"},
      {"sourcenames=\"region,data\"", "c1\tc2"},
      {"sourcenames=\"region, amount\"", "region\tamount"},
      {"sourcenames=\"region ,amount\"", "c1\tc2"},
      {"sourcenames=\"region,Region\"", "c1\tc2"},
      {"sourcenames=\"region,amount\" crosstabonly=yes", "c1\tc2"},
  };
  for (const Case& c : cases) {
    auto compiled = Compile(definition(c.crosstab));
    ASSERT_TRUE(compiled.instance) << c.crosstab << ": " << compiled.error;
    auto answer = compiled.instance->presentation->DescribeRequest(u"recordpane.objects");
    ASSERT_TRUE(answer) << c.crosstab;
    EXPECT_EQ(A(*answer), c.objects) << c.crosstab;
  }
  // The pointer text, kept until the end of the compile, refers to a column by its new name.
  auto compiled = Compile(definition("sourcenames=\"region,amount\""));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  EXPECT_FALSE(IsPlaceholder(compiled.instance->mousePointer));
}

}  // namespace
}  // namespace rp
