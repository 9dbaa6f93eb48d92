// A crosstab after its retrieve: the source rows pivoted into the result table, kept aside and saved with the
// report file, and the hooks the expression language and the host use.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/crosstab/crosstab_build.h"
#include "engine/crosstab/crosstab_calculation.h"
#include "engine/crosstab/crosstab_source.h"
#include "engine/data/data_buffer.h"
#include "engine/data/host_database.h"
#include "engine/data/item_value.h"
#include "engine/data/table_retrieve.h"
#include "engine/files/report/report_files.h"
#include "engine/gobs/crosstab_gob.h"
#include "platform/window/message_box.h"
#include "recordpane/callin.h"
#include "runtime/files/text_encoding.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using runtime::Utf16ToUtf8;
using runtime::Utf8ToUtf16;

// Sales of two products in three regions.
constexpr const char* kSales[] = {
    "('north', 'pear', 3)", "('south', 'apple', 5)", "('north', 'apple', 2)",
    "('north', 'pear', 4)", "('east', 'apple', 1)",  "('south', 'pear', 7)",
};

// A static crosstab of the sum of qty by region (rows) and product (columns), its value columns named by the
// header texts apple and pear.
std::string StaticDefinition(const std::string& valueType = "number", const std::string& headers = "apple~tpear") {
  return "release 11.5;\nrecordpane(units=1 processing=4)\nheader(height=20)\ndetail(height=20)\n"
         "table(column=(type=char(20) name=region dbname=\"region\") "
         "column=(type=" +
         valueType + " name=qty dbname=\"qty\") column=(type=" + valueType +
         " name=qty_1 dbname=\"qty\") retrieve=\"select region, product, qty from sale\" crosstabdata=\"" + headers +
         "\")\ncrosstab(band=foreground crosstabonly=yes columns=\"product\" rows=\"region\" "
         "values=\"sum(qty for crosstab)\" sourcenames=\"region, product, qty\")\n";
}

std::string Replace(std::string text, const std::string& what, const std::string& with) {
  const std::size_t at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

class Crosstab : public ::testing::Test {
 protected:
  void SetUp() override {
    std::remove(Path().c_str());
    transaction_ = rpOpenHostTransaction(Utf8ToUtf16(Path()));
    auto& db = transaction_->Db();
    ASSERT_TRUE(db.Connected()) << Utf16ToUtf8(db.ErrorText());
    ASSERT_TRUE(db.ExecSql(u"create table sale (region varchar(20), product varchar(20), qty integer)"));
    for (const char* row : kSales) {
      ASSERT_TRUE(db.ExecSql(Utf8ToUtf16(fmt::format("insert into sale values {}", row))));
    }
    ASSERT_TRUE(rpDbCommitChanges(*transaction_));
    platform::SetMessageSink([this](const platform::MessageBoxRequest& request) {
      messages_.push_back(Utf16ToUtf8(request.text));
      return platform::IDOK;
    });
  }
  void TearDown() override {
    platform::SetMessageSink(nullptr);
    if (instance_ != nullptr) RetireInstance(instance_);
    transaction_.reset();
    std::remove(Path().c_str());
  }
  static std::string Path() { return fmt::format("{}/rp-crosstab-{}.db", ::testing::TempDir(), getpid()); }

  RPInstance& Define(const std::string& text) {
    auto compiled = testing::Compile(text);
    EXPECT_TRUE(compiled.instance) << compiled.error;
    instance_ = ResolveInstance(AdoptInstance(std::move(compiled.instance)));
    rpSetTableTransaction(*instance_, transaction_.get());
    return *instance_;
  }
  // The result table as text: one line per row, its items separated by blanks.
  static std::string Cells(RPInstance& instance) {
    std::string cells;
    const RPTableRecord& table = *instance.table;
    for (std::int32_t r = 0; r < table.primary->RowCount(); ++r) {
      for (int c = 1; c < table.ColumnCount(); ++c) {
        RPItemValue value;
        table.primary->GetItem(r, c, value);
        if (c > 1) cells += ' ';
        if (const auto* text = std::get_if<TextRef>(&value)) {
          cells += Utf16ToUtf8(text->View());
        } else if (const auto* number = std::get_if<double>(&value)) {
          cells += fmt::format("{}", *number);
        } else {
          cells += '-';
        }
      }
      cells += '\n';
    }
    return cells;
  }

  std::unique_ptr<RPTransaction> transaction_;
  RPInstance* instance_ = nullptr;
  std::vector<std::string> messages_;
};

TEST_F(Crosstab, StaticCrosstabFillsItsColumnsByHeaderText) {
  RPInstance& instance = Define(StaticDefinition());
  EXPECT_EQ(rpRetrieveCode(rpTableRetrieve(instance, false, nullptr)), 3);
  // One row per region, in the order of the row field; a region without pears has an empty cell.
  EXPECT_EQ(Cells(instance), "east 1 -\nnorth 2 7\nsouth 5 7\n");
  EXPECT_TRUE(messages_.empty());
  // The columns carry their value number and header values; the source rows are kept aside.
  EXPECT_EQ(instance.table->columns[2].crosstabValue, 1);
  ASSERT_EQ(instance.table->columns[3].headerValues.size(), 1u);
  EXPECT_EQ(instance.table->columns[3].headerValues[0], u"pear");
  EXPECT_TRUE(rpCrosstabSourceBlock(instance, u"data").has_value());
  EXPECT_TRUE(instance.presentation->IsCrosstabColumnKind(3, 1));
  EXPECT_TRUE(instance.presentation->MatchColumnValueText(3, 1, 1, u"pear"));
  EXPECT_FALSE(instance.presentation->MatchColumnValueText(3, 1, 1, u"apple"));

  // A second retrieve over changed rows starts afresh.
  ASSERT_TRUE(transaction_->Db().ExecSql(u"delete from sale where region = 'north'"));
  ASSERT_TRUE(rpDbCommitChanges(*transaction_));
  EXPECT_EQ(rpRetrieveCode(rpTableRetrieve(instance, false, nullptr)), 2);
  EXPECT_EQ(Cells(instance), "east 1 -\nsouth 5 7\n");
}

TEST_F(Crosstab, AColumnGroupTheRowsDoNotHaveStaysEmptyAndTheGroupsAfterItFill) {
  // Two values per group; no row has plums, whose columns stand between the apples and the pears.
  RPInstance& instance = Define(
      Replace(Replace(StaticDefinition("number", "apple~tapple~tplum~tplum~tpear~tpear"),
                      "values=\"sum(qty for crosstab)\"", "values=\"sum(qty for crosstab), count(qty for crosstab)\""),
              "column=(type=number name=qty_1 dbname=\"qty\")",
              "column=(type=number name=qty_1 dbname=\"qty\") column=(type=number name=qty_2 dbname=\"qty\") "
              "column=(type=number name=qty_3 dbname=\"qty\") column=(type=number name=qty_4 dbname=\"qty\") "
              "column=(type=number name=qty_5 dbname=\"qty\")"));
  EXPECT_EQ(rpRetrieveCode(rpTableRetrieve(instance, false, nullptr)), 3);
  EXPECT_EQ(Cells(instance), "east 1 1 - - - -\nnorth 2 1 - - 7 2\nsouth 5 1 - - 7 1\n");
  EXPECT_TRUE(messages_.empty());
}

TEST_F(Crosstab, StaticColumnsThatNoLongerFitAskForANewDefinition) {
  const std::string refresh = "Please refresh your crosstab definition.";
  struct Case {
    std::string definition;
    const char* why;
  } cases[] = {
      {StaticDefinition("char(10)"), "a value column of another type than its value"},
      {Replace(StaticDefinition(), " crosstabdata=\"apple~tpear\"", ""), "no header texts"},
      {Replace(StaticDefinition(), "values=\"sum(qty for crosstab)\"",
               "values=\"sum(qty for crosstab), count(qty for crosstab), max(qty for crosstab)\""),
       "value columns that are no multiple of the values"},
  };
  for (const Case& c : cases) {
    messages_.clear();
    RPInstance& instance = Define(c.definition);
    (void)rpTableRetrieve(instance, false, nullptr);  // the messages are what counts
    EXPECT_EQ(messages_, std::vector<std::string>{refresh}) << c.why;
    RetireInstance(instance_);
    instance_ = nullptr;
  }
  // NOUSERPROMPT keeps it quiet.
  messages_.clear();
  RPInstance& quiet = Define(StaticDefinition("char(10)"));
  quiet.state2.Set(State2::NoMessageBoxes);
  (void)rpTableRetrieve(quiet, false, nullptr);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(Crosstab, ColumnGroupsBeyondTheCapacityWarnAStaticCrosstabToo) {
  ASSERT_TRUE(
      transaction_->Db().ExecSql(u"with recursive n(i) as (select 1 union all select i + 1 from n where i < 310) "
                                 u"insert into sale select 'west', 'p' || i, i from n"));
  ASSERT_TRUE(rpDbCommitChanges(*transaction_));
  RPInstance& instance = Define(StaticDefinition());
  (void)rpTableRetrieve(instance, false, nullptr);
  EXPECT_EQ(messages_, std::vector<std::string>{"Warning: Crosstab can hold only up to 300 columns."});
}

TEST_F(Crosstab, SourceRowsStayInMemoryWhenTheirStorageCannotBeMade) {
  const char* before = std::getenv("TMPDIR");
  const std::string saved = before != nullptr ? before : "";
  ::setenv("TMPDIR", "/nonexistent/nowhere", 1);
  RPInstance& instance = Define(StaticDefinition());
  EXPECT_EQ(rpRetrieveCode(rpTableRetrieve(instance, false, nullptr)), 3);
  if (before != nullptr) {
    ::setenv("TMPDIR", saved.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
  ASSERT_NE(instance.crosstabSourceData, nullptr);
  EXPECT_TRUE(instance.crosstabSourceData->storagePath.empty());
  // The rows are still there for a report file, which pivots them again.
  const std::string file = fmt::format("{}/rp-crosstab-held-{}.tqr", ::testing::TempDir(), getpid());
  ASSERT_EQ(rpSaveReportFile(instance, Utf8ToUtf16(file)), 3);
  RPInstance* loaded = ResolveInstance(AdoptInstance(rpLoadFile(Utf8ToUtf16(file), nullptr)));
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(rpLoadDataFromFile(*loaded, Utf8ToUtf16(file)), 0);
  EXPECT_EQ(Cells(*loaded), Cells(instance));
  RetireInstance(loaded);
  std::remove(file.c_str());
}

TEST_F(Crosstab, TheSourceStorageGoesWithTheInstance) {
  RPInstance& instance = Define(StaticDefinition());
  ASSERT_EQ(rpRetrieveCode(rpTableRetrieve(instance, false, nullptr)), 3);
  ASSERT_NE(instance.crosstabSourceData, nullptr);
  const std::string path = Utf16ToUtf8(instance.crosstabSourceData->storagePath);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(::access(path.c_str(), F_OK), 0);
  // A second retrieve keeps its rows in the same file.
  ASSERT_EQ(rpRetrieveCode(rpTableRetrieve(instance, false, nullptr)), 3);
  EXPECT_EQ(Utf16ToUtf8(instance.crosstabSourceData->storagePath), path);
  RetireInstance(instance_);
  instance_ = nullptr;
  EXPECT_NE(::access(path.c_str(), F_OK), 0);
}

TEST_F(Crosstab, TheSourceColumnsAreDescribedWithTheStatementsLineBreaks) {
  // A "--" comment ends at its line: the columns after it are still described.
  RPInstance& instance = Define(Replace(StaticDefinition(), "retrieve=\"select region, product, qty from sale\"",
                                        "retrieve=\"select region, -- where it was sold~r~n product, qty from sale\""));
  std::unique_ptr<RPTableRecord> source = instance.presentation->DescribeCrosstabSource();
  ASSERT_NE(source, nullptr);
  ASSERT_EQ(source->ColumnCount(), 4);
  EXPECT_EQ(source->columns[2].name, u"product");
  source.reset();
  // The source names name the columns when there is one for each, else the described names do.
  const std::pair<const char*, std::vector<std::u16string>> namings[] = {
      {"sourcenames=\"Area, Item, Amount\"", {u"Area", u"Item", u"Amount"}},
      {"sourcenames=\"Area, Item\"", {u"region", u"product", u"qty"}},
      {"sourcenames=\"Area, Item, Amount, Extra\"", {u"region", u"product", u"qty"}},
  };
  for (const auto& [names, expected] : namings) {
    RetireInstance(instance_);
    Define(Replace(StaticDefinition(), "sourcenames=\"region, product, qty\"", names));
    const std::unique_ptr<RPTableRecord> named = instance_->presentation->DescribeCrosstabSource();
    ASSERT_NE(named, nullptr) << names;
    std::vector<std::u16string> got;
    for (int c = 1; c < named->ColumnCount(); ++c) got.push_back(named->columns[static_cast<std::size_t>(c)].name);
    EXPECT_EQ(got, expected) << names;
  }
  // Without a transaction nothing is described.
  rpSetTableTransaction(*instance_, nullptr);
  EXPECT_EQ(instance_->presentation->DescribeCrosstabSource(), nullptr);
}

TEST_F(Crosstab, ANewValuesListRemakesTheColumnsFromTheKeptRows) {
  RPInstance& instance = Define(StaticDefinition());
  ASSERT_EQ(rpRetrieveCode(rpTableRetrieve(instance, false, nullptr)), 3);
  // A list that does not compile leaves the crosstab as it was.
  EXPECT_FALSE(instance.presentation->ModifyRequest(u"recordpane.crosstab.values=\"nosuch(\"").value_or(u"").empty());
  EXPECT_EQ(instance.table->ColumnCount(), 4);
  // Two values for each product: the sum and the count of the kept source rows, without a new retrieve.
  ASSERT_TRUE(transaction_->Db().ExecSql(u"delete from sale"));
  ASSERT_TRUE(rpDbCommitChanges(*transaction_));
  EXPECT_EQ(instance.presentation
                ->ModifyRequest(u"recordpane.crosstab.values=\"sum(qty for crosstab), count(qty for crosstab)\"")
                .value_or(u""),
            u"");
  EXPECT_EQ(instance.table->ColumnCount(), 6);
  EXPECT_EQ(Cells(instance), "east 1 1 - -\nnorth 2 1 7 2\nsouth 5 1 7 1\n");

  // It stays static: written as such, with the columns and header texts of its kept rows, and a later retrieve
  // fills those columns by their header values.
  EXPECT_FALSE(rpCrosstabDefinition(instance)->KindPart<RPCrosstabPart>().dynamic);
  EXPECT_EQ(instance.crosstabSource, nullptr);
  const std::string written = testing::Write(instance);
  EXPECT_EQ(written.find("crosstab.dynamic=yes"), std::string::npos) << written;
  EXPECT_NE(written.find("values=\"sum(qty for crosstab), count(qty for crosstab)\""), std::string::npos) << written;
  EXPECT_TRUE(testing::Compile(written).instance) << written;
  for (const char* row : {"('north', 'pear', 6)", "('west', 'apple', 4)", "('west', 'fig', 9)"}) {
    ASSERT_TRUE(transaction_->Db().ExecSql(Utf8ToUtf16(fmt::format("insert into sale values {}", row))));
  }
  ASSERT_TRUE(rpDbCommitChanges(*transaction_));
  ASSERT_EQ(rpRetrieveCode(rpTableRetrieve(instance, false, nullptr)), 2);
  EXPECT_EQ(instance.table->ColumnCount(), 6);  // no column for the figs
  EXPECT_EQ(Cells(instance), "north - - 6 1\nwest 4 1 - -\n");
  EXPECT_TRUE(messages_.empty());
}

TEST_F(Crosstab, ReadDataTextsSpreadsOuterHeadersOverTheirSpans) {
  // Two column fields (year, quarter): level 1 holds each year with the columns it spans.
  RPInstance& instance = Define(StaticDefinition());
  RPTableRecord& table = *instance.table;
  RPCrosstabBuild build;
  build.firstValueEntry = 1;
  const auto read = [&](std::vector<std::u16string> texts) {
    table.crosstabData = std::move(texts);
    return rpCrosstabReadDataTexts(instance, build);
  };
  EXPECT_EQ(read({u"Q1\tQ2", u"2001 2"}), 0);
  EXPECT_EQ(table.columns[2].headerValues, (std::vector<std::u16string>{u"2001", u"Q1"}));
  EXPECT_EQ(table.columns[3].headerValues, (std::vector<std::u16string>{u"2001", u"Q2"}));
  EXPECT_EQ(read({u"Q1\tQ1", u"2001 1\t2002 1"}), 0);
  EXPECT_EQ(table.columns[3].headerValues[0], u"2002");
  // Spans past the last column, spans that leave columns out, and spans that are no whole numbers.
  EXPECT_EQ(read({u"Q1\tQ2", u"2001 3"}), 1);
  EXPECT_EQ(read({u"Q1\tQ2", u"2001 1"}), 1);
  EXPECT_EQ(read({u"Q1\tQ2", u"2001 -2"}), 1);
  EXPECT_EQ(read({u"Q1\tQ2", u"2001 x"}), 1);
}

TEST_F(Crosstab, ProgressEventsCarryTheirTextOnlyWhileTheyRun) {
  RPInstance& instance = Define(StaticDefinition());
  std::vector<std::string> steps;
  instance.events.firstMask = 0x2000;
  // The host reads the text from the first argument while the event runs.
  static std::vector<std::string>* seen = nullptr;
  seen = &steps;
  static RPInstance* running = nullptr;
  running = &instance;
  instance.events.secondMask = 0;
  instance.events.callback = [](std::uint64_t, unsigned, std::uintptr_t wParam, std::intptr_t, void*, std::uintptr_t) {
    if (((wParam >> 16) & 0xFFFF) != 2338) return;
    const auto* text = reinterpret_cast<const char16_t*>(running->events.args[0]);
    // An expression the host evaluates meanwhile names the columns of the table in place: the source's while the
    // pivot runs, the result's once the result is installed.
    const auto names = [](const char16_t* request) {
      return RPRecordpane::GetDescribe(running, request).value_or(u"!") != u"!";
    };
    const bool source = names(u"evaluate('product', 0)"), result = names(u"evaluate('qty_1', 0)");
    seen->push_back((text != nullptr ? Utf16ToUtf8(text) : "<null>") + (source ? " source" : "") +
                    (result ? " result" : ""));
  };
  (void)rpTableRetrieve(instance, false, nullptr);
  EXPECT_EQ(steps, (std::vector<std::string>{"Calculating crosstab columns. source",
                                             "Calculating crosstab rows. source", "Populating crosstab. result"}));
  EXPECT_EQ(instance.events.args[0], 0);
  // Without the enable bit the host hears nothing.
  steps.clear();
  instance.events.firstMask = 0;
  (void)rpTableRetrieve(instance, false, nullptr);
  EXPECT_TRUE(steps.empty());
}

TEST_F(Crosstab, AReportFileKeepsTheSourceRowsAndPivotsThemAgain) {
  RPInstance& instance = Define(StaticDefinition());
  ASSERT_EQ(rpRetrieveCode(rpTableRetrieve(instance, false, nullptr)), 3);
  const std::string file = fmt::format("{}/rp-crosstab-{}.tqr", ::testing::TempDir(), getpid());
  const std::string syntax = Utf16ToUtf8(RPRecordpane::GetDescribe(&instance, u"recordpane.syntax").value_or(u""));
  EXPECT_NE(testing::Compile(syntax).instance, nullptr) << syntax;
  ASSERT_EQ(rpSaveReportFile(instance, Utf8ToUtf16(file)), 3);
  // The file holds the six source rows, which the loaded crosstab pivots again.
  RPInstance* loaded = ResolveInstance(AdoptInstance(rpLoadFile(Utf8ToUtf16(file), nullptr)));
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(rpLoadDataFromFile(*loaded, Utf8ToUtf16(file)), 0);
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(Cells(*loaded), "east 1 -\nnorth 2 7\nsouth 5 7\n");
  ASSERT_TRUE(rpCrosstabSourceBlock(*loaded, u"data").has_value());
  RetireInstance(loaded);
  std::remove(file.c_str());
}

}  // namespace
}  // namespace rp

namespace rp {
namespace {

// A host's texts as UTF-8, from an array that the external table handed out.
std::vector<std::string> Texts(const RPChar* const* array, std::int32_t count) {
  std::vector<std::string> texts;
  for (std::int32_t i = 0; i < count; ++i) {
    texts.push_back(Utf16ToUtf8(reinterpret_cast<const char16_t*>(array[i])));
  }
  return texts;
}

TEST_F(Crosstab, TheHostReadsTheDefinitionListsOverTheSourceColumnsAndChecksExpressionsThere) {
  const std::unique_ptr<IKF_RP_ExternalFunctions, void (*)(IKF_RP_ExternalFunctions*)> x(
      CreateExternalFunctions(), [](IKF_RP_ExternalFunctions* self) { self->table->Release(self); });
  const IKF_RP_ExternalFunctionsTable& t = *x->table;
  const auto lists = [&](RPInstance& instance, std::vector<std::vector<std::string>>* texts) {
    const RPChar** arrays[4] = {};
    std::int32_t counts[4] = {-1, -1, -1, -1}, out = 0;
    const auto object = reinterpret_cast<::RPObject>(HandleOfInstance(&instance));
    EXPECT_EQ(t.GetCrosstabLists(x.get(), object, &arrays[0], &counts[0], &arrays[1], &counts[1], &arrays[2],
                                 &counts[2], &arrays[3], &counts[3], &out),
              1);
    for (int i = 0; i < 4 && out == 1; ++i) {
      if (texts != nullptr) texts->push_back(Texts(arrays[i], counts[i]));
      EXPECT_EQ(t.FreeMemory(x.get(), object, arrays[i]), 1);
    }
    if (out != 1) {
      EXPECT_EQ(arrays[0], nullptr);
    }
    return out;
  };
  // The source columns (without source names as the statement names them), then the rows, columns and values.
  RPInstance& instance =
      Define(Replace(Replace(StaticDefinition(), "product, qty from", "product, qty, qty * 2 as ~\"2=double~\" from"),
                     " sourcenames=\"region, product, qty\"", ""));
  std::vector<std::vector<std::string>> texts;
  EXPECT_EQ(lists(instance, &texts), 1);
  const std::vector<std::vector<std::string>> expected = {
      {"region", "product", "qty", "c_double"}, {"region"}, {"product"}, {"sum(qty for crosstab)"}};
  EXPECT_EQ(texts, expected);

  // Before the first retrieve the expressions name the crosstab's own columns; once the result shows, the source's.
  const auto parses = [&](const char16_t* expression) {
    std::int32_t flag = -1;
    RPChar message[64] = {};
    EXPECT_EQ(t.ParseExpression(x.get(), reinterpret_cast<::RPObject>(HandleOfInstance(&instance)),
                                reinterpret_cast<const RPChar*>(expression), 99, &flag, message, 64),
              1);
    return flag;
  };
  EXPECT_EQ(parses(u"qty_1 + 1"), 1);
  EXPECT_EQ(parses(u"product"), 0);
  ASSERT_EQ(rpRetrieveCode(rpTableRetrieve(instance, false, nullptr)), 3);
  EXPECT_EQ(parses(u"upper(product)"), 1);
  EXPECT_EQ(parses(u"qty_1 + 1"), 0);
  EXPECT_EQ(instance.table->columns[3].name, u"qty_1");  // the result table is back

  // A list that names no source column: -2, nothing handed out. Without a connection the source cannot be
  // described: -1; an instance that is no crosstab: -1.
  RetireInstance(instance_);
  EXPECT_EQ(lists(Define(Replace(StaticDefinition(), "columns=\"product\"", "columns=\"nosuch\"")), nullptr), -2);
  RetireInstance(instance_);
  rpSetTableTransaction(Define(StaticDefinition()), nullptr);
  EXPECT_EQ(lists(*instance_, nullptr), -1);
  RetireInstance(instance_);
  EXPECT_EQ(lists(Define(Replace(StaticDefinition(), "processing=4", "processing=0")), nullptr), -1);
  EXPECT_EQ(t.GetCrosstabLists(x.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr),
            0);
}

}  // namespace
}  // namespace rp
