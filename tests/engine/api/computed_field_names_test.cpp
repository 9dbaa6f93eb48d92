// Expressions that name computed fields: a field defined later in the definition, a chain of fields, and the
// table's filter and sort, evaluated over the rows through the doors a host uses.

#include <optional>
#include <string>
#include <vector>

#include "engine/api/engine_fixture.h"
#include "engine/core/instance.h"
#include "engine/core/instance_lookup.h"
#include "engine/data/data_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/row_sort.h"
#include "engine/data/sort_filter.h"
#include "recordpane/database.h"
#include "recordpane/recordpane.h"
#include "recordpane/rows.h"
#include "recordpane/window.h"

namespace rp::testing {
namespace {

std::u16string U(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}
const RPChar* R(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}

std::string Compute(std::string_view name, std::string_view expression) {
  return "compute(band=detail x=\"1\" y=\"1\" height=\"10\" width=\"40\" name=" + std::string(name) + " expression=\"" +
         std::string(expression) + "\")\n";
}

// Columns 1 id long, 2 qty long, 3 price number. Each field but `base` names fields defined after it; the table's
// filter and sort name fields too. Rows (id, qty, price): (1, 1, 2.5) (2, 4, 1) (3, 3, 5) (4, 2, 10).
std::string Definition(std::string_view tableExtras) {
  return "release 11.5;\ndetail(height=20)\n"
         "table(column=(type=long name=id dbname=\"t.id\") column=(type=long name=qty dbname=\"t.qty\") "
         "column=(type=number name=price dbname=\"t.price\") retrieve=\"select id, qty, price from t\" " +
         std::string(tableExtras) + ")\n" + Compute("total", "amount + bonus") +
         Compute("label", "string(id) + '-' + size") + Compute("size", "if(bonus > 0, 'big', 'small')") +
         Compute("amount", "base * price") + Compute("bonus", "if(base > 2, 10, 0)") + Compute("base", "qty") +
         "data(1, 1, 2.5, 2, 4, 1, 3, 3, 5, 4, 2, 10)\n";
}

class ComputedFieldNames : public EngineFixture {
 protected:
  void Open(const std::string& definition) {
    const std::u16string text = U(definition);
    RPChar error[256] = {0};
    ::RPObject object = rpCompile(R(text), error, 256, nullptr);
    ASSERT_NE(object, nullptr) << definition;
    handles.push_back(reinterpret_cast<InstanceHandle>(object));
    window = rpCreateWindow(nullptr, nullptr, RP_WS_CHILD, 0, 0, 400, 300, H(parent), 7, nullptr, object);
    ASSERT_NE(window, 0u);
    instance = rpWindowInstance(platform::Hwnd::FromParam(window));
    ASSERT_NE(instance, nullptr);
  }

  // The field's values row by row, as texts ("null" for a null, "!" and the code for a failure).
  std::vector<std::string> Values(const char* field) const {
    const std::u16string name = U(field);
    const int id = rpGetColumnNumber(window, R(name));
    EXPECT_GT(id, 1000) << field;
    std::vector<std::string> values;
    for (int32_t row = 1; row <= instance->table->primary->RowCount(); ++row) {
      RPChar text[64] = {0};
      const int code = rpGetItemStringLong(window, row, id, text, 64, RP_BUFFER_PRIMARY, 0);
      std::string out = code == -6 ? "null" : code != 0 ? "!" + std::to_string(code) : "";
      for (const RPChar* c = text; code == 0 && *c != 0; ++c) out.push_back(static_cast<char>(*c));
      values.push_back(out);
    }
    return values;
  }

  RPHwnd window = 0;
  RPInstance* instance = nullptr;
};

using Texts = std::vector<std::string>;

TEST_F(ComputedFieldNames, AFieldEvaluatesTheFieldsItNamesWhereverTheyAreDefined) {
  Open(Definition(""));
  const struct {
    const char* field;
    Texts values;
  } cases[] = {
      {"base", {"1", "4", "3", "2"}},
      {"amount", {"2.5", "4", "15", "20"}},
      {"bonus", {"0", "10", "10", "0"}},
      {"total", {"2.5", "14", "25", "20"}},
      {"size", {"small", "big", "big", "small"}},
      {"label", {"1-small", "2-big", "3-big", "4-small"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Values(c.field), c.values) << c.field;
}

// A field's type follows the kind of its value; a field whose expression never compiled has none.
TEST_F(ComputedFieldNames, TypesFollowTheValueKind) {
  Open(Definition("") + Compute("broken", "nosuch + ") + Compute("day", "date(2026, 12, 28)"));
  const struct {
    const char* field;
    int type;
  } cases[] = {{"total", 2}, {"label", 1}, {"day", 3}, {"broken", -2}};
  for (const auto& c : cases) {
    const std::u16string name = U(c.field);
    EXPECT_EQ(rpGetItemType(window, rpGetColumnNumber(window, R(name))), c.type) << c.field;
  }
}

TEST_F(ComputedFieldNames, TheDefinitionsFilterAndSortNameFieldsDefinedAfterThem) {
  Open(Definition("filter=\"total > 10\" sort=\"size A, total D\""));
  ASSERT_EQ(rpFilter(*instance), 1);
  ASSERT_EQ(rpSortPrimaryAndRedraw(*instance), 1);
  EXPECT_EQ(Values("label"), (Texts{"3-big", "2-big", "4-small"}));
  EXPECT_EQ(instance->table->filter->RowCount(), 1);
}

TEST_F(ComputedFieldNames, AFilterOrSortSetAtRunTimeNamesFields) {
  Open(Definition(""));
  const struct {
    const char* filter;
    const char* sort;
    Texts labels;
  } cases[] = {
      {"bonus = 0", "amount D", {"4-small", "1-small"}},
      {"size = 'big' or total < 3", "total A", {"1-small", "2-big", "3-big"}},
      {"", "label D", {"4-small", "3-big", "2-big", "1-small"}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(rpSetFilter(*instance, U(c.filter)), 0) << c.filter;
    rpFilter(*instance);
    ASSERT_EQ(rpSetSort(*instance, U(c.sort)), 1) << c.sort;
    ASSERT_EQ(rpSortPrimaryAndRedraw(*instance), 1);
    EXPECT_EQ(Values("label"), c.labels) << c.filter << " / " << c.sort;
  }
}

TEST_F(ComputedFieldNames, FieldsThatNameEachOtherAreNullNotEndless) {
  // Each names a field defined later; the definition cannot close the loop, a modify can.
  Open(Definition(""));
  const std::u16string request = u"base.expression=\"total + 1\"";
  RPChar* error = rpModify(window, R(request));
  EXPECT_EQ(error, nullptr);
  rpStgFree(error);
  EXPECT_EQ(Values("total"), (Texts{"null", "null", "null", "null"}));
}

// The aggregate's argument reads the aggregate itself while it is computed: the read gets what stands, and the
// evaluation ends.
TEST_F(ComputedFieldNames, AFieldWhoseAggregateNamesItselfEnds) {
  Open(Definition(""));
  const std::u16string request = u"base.expression=\"sum(total for all)\"";
  RPChar* error = rpModify(window, R(request));
  EXPECT_EQ(error, nullptr);
  rpStgFree(error);
  const Texts values = Values("total");
  EXPECT_EQ(values.size(), 4u);
}

}  // namespace
}  // namespace rp::testing
