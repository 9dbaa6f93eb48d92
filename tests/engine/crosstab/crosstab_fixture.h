/*
 * Builds a crosstab definition from text, fills its table with sales and prepares a build record,
 * so that tests can run the pivot alone and compare the result as strings. Make comes first, Run
 * then pivots the primary rows into build_, and Headers and Cells read the entries afterwards. The
 * entries for row expressions come before the value entries in build_, with firstValueEntry as the
 * border between them.
 */
#pragma once
// A crosstab over region, product and qty with its lists compiled and its aggregates bound, as the calculation
// leaves it before the pivot runs.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/crosstab/crosstab_build.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_primitives.h"
#include "engine/data/new_row.h"
#include "engine/expr/aggregate_list.h"
#include "engine/expr/compile_expression.h"
#include "engine/gobs/crosstab_gob.h"
#include "engine/gobs/object_record.h"
#include "support/compile_fixture.h"

namespace rp::testing {

struct Sale {
  const char16_t* region;
  const char16_t* product;
  // An empty qty is stored as an empty item value, not as zero.
  std::optional<double> qty;
};

// A crosstab over region, product and qty; `lists` are the columns, rows and values texts.
class CrosstabFixture : public ::testing::Test {
 protected:
  // Call it once per test, since it appends its row entries to build_ without clearing it. A
  // failed ASSERT only leaves this method, so the test body goes on unless it checks for fatal
  // failures.
  void Make(const std::vector<Sale>& sales, std::string_view columns, std::string_view rows, std::string_view values,
            std::string_view style = "4") {
    compiled_ = Compile("release 11.5;\nrecordpane(units=1 processing=" + std::string(style) +
                        ")\nheader(height=20)\ndetail(height=20)\nsummary(height=0)\n"
                        "table(column=(type=char(40) name=region dbname=\"region\") column=(type=char(40) name=product "
                        "dbname=\"product\") column=(type=number name=qty dbname=\"qty\"))\n"
                        "crosstab(band=foreground columns=\"" +
                        std::string(columns) + "\" rows=\"" + std::string(rows) + "\" values=\"" + std::string(values) +
                        "\")\n");
    ASSERT_TRUE(compiled_.instance) << compiled_.error;
    RPInstance& instance = *compiled_.instance;
    RPTableRecord& table = *instance.table;
    for (const Sale& sale : sales) {
      // tblSetItem gets the returned row plus one, whereas Run counts its rows from 0.
      const std::int32_t row = rpAppendNewRow(table, 0) + 1;
      tblSetItem(table, 0, row, 1, 1, TextRef(sale.region));
      tblSetItem(table, 0, row, 2, 1, TextRef(sale.product));
      tblSetItem(table, 0, row, 3, 2, sale.qty ? RPItemValue(*sale.qty) : RPItemValue());
    }
    crosstab_ = rpFindCrosstabRecord(instance);
    ASSERT_NE(crosstab_, nullptr);
    auto& part = crosstab_->KindPart<RPCrosstabPart>();
    // Both arrays run columns, values, rows; texts[i] is compiled into lists[i], so change their
    // order together.
    AttrRef* lists[] = {&part.columns, &part.values, &part.rows};
    const std::string_view texts[] = {columns, values, rows};
    for (int i = 0; i < 3; ++i) {
      *lists[i] = rpCompileExprReport(instance, U(texts[i]), 182, false);
      ASSERT_TRUE(*lists[i]) << texts[i];
    }
    for (auto& element : part.values->children) {
      auto* holder = static_cast<RPAttrValue*>(element.get());
      if (holder->expression) rpExprRebind(instance, holder->expression);
    }
    build_.crosstab = crosstab_;
    // Counted after the lists are compiled and rebound, so that aggregates added by those steps
    // are included.
    build_.aggregateEnd = instance.objectAggregates ? instance.objectAggregates->aggregates.size() : 0;
    const std::size_t R = part.rows->children.size();
    // With rows "region, product" entries 0 and 1 get value columns 0 and 1, and firstValueEntry
    // becomes 2.
    for (std::size_t r = 0; r < R; ++r) {
      RPCrosstabEntry& entry = build_.entries[static_cast<std::size_t>(rpCrosstabAddEntry(build_))];
      entry.valueText = u"row_column";
      entry.valueColumn = static_cast<std::int16_t>(r);
    }
    build_.firstValueEntry = static_cast<std::int32_t>(R);
  }

  void Run(CrosstabBuildMode mode = CrosstabBuildMode::Full) {
    build_.mode = mode;
    std::vector<std::int32_t> rows;
    for (std::int32_t r = 0; r < compiled_.instance->table->primary->RowCount(); ++r) rows.push_back(r);
    rpCrosstabPivot(*compiled_.instance->presentation, build_, rows);
  }

  // The value texts of the value entries.
  std::vector<std::string> Headers() const {
    std::vector<std::string> out;
    for (std::size_t e = static_cast<std::size_t>(build_.firstValueEntry); e < build_.entries.size(); ++e) {
      out.push_back(A(build_.entries[e].valueText));
    }
    return out;
  }

  // Entry e's cells as texts; "-" for an empty cell.
  std::vector<std::string> Cells(std::size_t e) const {
    std::vector<std::string> out;
    for (const RPItemValue& slot : build_.entries[e].slots) {
      if (const auto* text = std::get_if<TextRef>(&slot)) {
        out.push_back(A(text->View()));
      } else if (const auto* number = std::get_if<double>(&slot)) {
        std::string s = std::to_string(*number);
        // std::to_string writes six decimals: 7 goes from "7.000000" to "7." and then "7", while
        // 2.5 stays "2.5". The decimal point stops the trimming, so 100 keeps its zeros.
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        out.push_back(s);
      } else {
        out.push_back("-");
      }
    }
    return out;
  }

  using Texts = std::vector<std::string>;

  // Declared before build_ and so destroyed after it, which keeps the instance alive as long as
  // the build that refers to its crosstab.
  testing::Compiled compiled_;
  RPObjectRecord* crosstab_ = nullptr;
  RPCrosstabBuild build_;
};

}  // namespace rp::testing
