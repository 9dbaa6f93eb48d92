#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/compile_fixture.h"
#include "engine/core/modify_context.h"
#include "engine/gobs/background.h"
#include "engine/gobs/bitmap_gob.h"
#include "engine/gobs/brush.h"
#include "engine/gobs/effects.h"
#include "engine/gobs/font.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/group_box_gob.h"
#include "engine/gobs/line_gob.h"
#include "engine/gobs/pen.h"
#include "engine/gobs/shape_gob.h"
#include "engine/gobs/text_gob.h"
#include "engine/gobs/tooltip.h"

namespace rp {
namespace {

using testing::A;
using testing::Compile;
using testing::Compiled;
using testing::U;
using testing::Write;

constexpr std::string_view kHead =
    "release 11.5;\nrecordpane(units=1)\nheader(height=20)\ndetail(height=60)\n"
    "table(column=(type=char(10) name=a dbname=\"a\"))\n";

std::string Lower(std::u16string_view keyword) {
  std::string text;
  for (char16_t c : keyword) {
    text.push_back(static_cast<char>(rpFoldKeywordChar(c)));
  }
  return text;
}

template <class Part, std::size_t N>
std::vector<std::u16string_view> Keywords(const std::array<AttributeRow<Part>, N>& rows) {
  std::vector<std::u16string_view> keywords;
  for (const auto& row : rows) {
    keywords.push_back(row.keyword);
  }
  return keywords;
}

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
  std::string clauseValue;
  std::string answer;
  GobRead read = GobRead::Value;
};

// Every attribute of a kind, with distinct values: the attribute objects' and the kind table's.
std::vector<Item> ItemsOf(const GobKindTable& kind, const GobRow* skip = nullptr) {
  std::vector<Item> items;
  int n = 10;
  for (AttributeGroup group : kind.readOrder) {
    for (std::u16string_view keyword : GroupKeywords(group)) {
      const std::string value = std::to_string(n++);
      items.push_back({Lower(keyword), "\"" + value + "\"", value});
    }
  }
  for (const GobRow& row : kind.rows) {
    if (&row == skip) {
      continue;
    }
    const std::string keyword = Lower(row.keyword);
    const std::string value = std::to_string(n++);
    switch (row.read) {
      case GobRead::Value:
        if (keyword == "accent") {
          continue;  // a synonym of border
        }
        items.push_back({keyword, "\"" + value + "\"", value});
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
  }
  return items;
}

std::string ClauseOf(const GobKindTable& kind, const std::vector<Item>& items) {
  std::string clause = A(kind.clause) + "(";
  for (const Item& item : items) {
    clause += item.keyword + "=" + item.clauseValue + " ";
  }
  return clause + ")\n";
}

RPGob* OnlyGob(RPInstance& instance) {
  const auto& gobs = instance.presentation->FindBandById(instance.detail.get())->Gobs();
  return gobs.size() == 1 ? gobs.front().get() : nullptr;
}

std::string Describe(RPInstance& instance, RPGob& gob, std::string_view attribute, int* result = nullptr) {
  RPSyntaxOutput output;
  output.instance = &instance;
  const int answer = gob.Describe(output, U(attribute));
  if (result != nullptr) {
    *result = answer;
  }
  return A(output.text);
}

int Modify(RPInstance& instance, RPGob& gob, std::string_view attribute, std::string_view value,
           RPModifyContext* used = nullptr) {
  runtime::Tokenizer lexer(U(value));
  RPModifyContext local;
  RPModifyContext& context = used != nullptr ? *used : local;
  context.tokenizer = &lexer;
  context.instance = &instance;
  return gob.Modify(context, U(attribute));
}

const GobKindTable* const kKinds[] = {&kTextKind,          &kBitmapKind,  &kGroupBoxKind, &kRectangleKind,
                                      &kRoundRectangleKind, &kEllipseKind, &kLineKind};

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

    const std::string written = Write(instance);
    for (const Item& item : items) {
      SCOPED_TRACE(item.keyword);
      int result = -1;
      EXPECT_EQ(Describe(instance, *gob, item.keyword, &result), item.answer);
      EXPECT_EQ(result, 0);
      if (item.read == GobRead::Value) {
        EXPECT_NE(written.find("=\"" + item.answer + "\" "), std::string::npos) << written;
      }
    }
    // Written back, it compiles to the same text.
    Compiled again = Compile(written);
    ASSERT_TRUE(again.instance) << again.error << "\n" << written;
    EXPECT_EQ(Write(*again.instance), written);

    // Every value attribute takes a new value; the name, band, type and attributes cannot be modified.
    for (const Item& item : items) {
      SCOPED_TRACE(item.keyword);
      switch (item.read) {
        case GobRead::Value:
        case GobRead::Number:
          EXPECT_EQ(Modify(instance, *gob, item.keyword, "\"777\""), 0);
          EXPECT_EQ(Describe(instance, *gob, item.keyword), "777");
          break;
        case GobRead::FlagNumber:
          EXPECT_EQ(Modify(instance, *gob, item.keyword, "0"), 0);
          EXPECT_EQ(Describe(instance, *gob, item.keyword), "0");
          break;
        case GobRead::FlagYesNo:
          EXPECT_EQ(Modify(instance, *gob, item.keyword, "no"), 0);
          EXPECT_EQ(Describe(instance, *gob, item.keyword), "no");
          break;
        case GobRead::SlideUp:
          EXPECT_EQ(Modify(instance, *gob, item.keyword, "allabove"), 0);
          EXPECT_EQ(Describe(instance, *gob, item.keyword), "allabove");
          break;
        case GobRead::LinkArgs:
          EXPECT_EQ(Modify(instance, *gob, item.keyword, "\"k='2'\""), 0);
          EXPECT_EQ(Describe(instance, *gob, item.keyword), "k='2'");
          break;
        case GobRead::Name:
        case GobRead::Band:
          EXPECT_EQ(Modify(instance, *gob, item.keyword, "x"), 1);
          EXPECT_EQ(Describe(instance, *gob, item.keyword), item.answer);
          break;
        case GobRead::DescribeOnly:
          break;
      }
    }
    EXPECT_EQ(Modify(instance, *gob, "type", "x"), 1);
    EXPECT_EQ(Modify(instance, *gob, "nosuch", "\"1\""), 1);
    EXPECT_EQ(Describe(instance, *gob, "nosuch"), "");
    EXPECT_EQ(Describe(instance, *gob, "type"), A(kind->clause));
    // The modified object writes a definition that compiles to the same text again.
    const std::string modified = Write(instance);
    Compiled third = Compile(modified);
    ASSERT_TRUE(third.instance) << third.error << "\n" << modified;
    EXPECT_EQ(Write(*third.instance), modified);
  }
}

TEST(Gobs, AClauseWithoutARequiredAttributeOrWithAnUnknownOneFails) {
  for (const GobKindTable* kind : kKinds) {
    SCOPED_TRACE(A(kind->clause));
    for (const GobRow& row : kind->rows) {
      if (!row.required) {
        continue;
      }
      SCOPED_TRACE(Lower(row.keyword));
      std::vector<Item> items = ItemsOf(*kind);
      std::erase_if(items, [&](const Item& item) { return item.keyword == Lower(row.keyword); });
      Compiled compiled = Compile(std::string(kHead) + ClauseOf(*kind, items));
      EXPECT_FALSE(compiled.instance);
      EXPECT_NE(compiled.error.find("incorrect syntax"), std::string::npos) << compiled.error;
    }
    for (std::string_view bad : {"type=\"x\" ", "attributes=\"x\" ", "nosuch=\"1\" ", "x \"1\" "}) {
      std::string clause = ClauseOf(*kind, ItemsOf(*kind));
      clause.insert(clause.find('(') + 1, bad);
      EXPECT_FALSE(Compile(std::string(kHead) + clause).instance) << bad;
    }
    std::vector<Item> items = ItemsOf(*kind);
    std::erase_if(items, [](const Item& item) { return item.keyword == "band"; });
    Compiled unbanded = Compile(std::string(kHead) + ClauseOf(*kind, items));
    EXPECT_FALSE(unbanded.instance);
    EXPECT_EQ(unbanded.error.rfind("Line ", 0), 0U) << unbanded.error;
  }
}

}  // namespace
}  // namespace rp
