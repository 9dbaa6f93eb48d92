// The graph examples over the sample sales database, run through the program as a user runs them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

using rp::test::ProgramRun;
using rp::test::RunCommand;
using rp::test::RunProgram;

const std::string kExamples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";
const std::string kSales = kExamples + "sales.sql";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct GraphExample {
  std::string path, name, graph;  // the file, its stem and the name of its graph object
};

void PrintTo(const GraphExample& example, std::ostream* out) {
  *out << example.name;
}

std::vector<GraphExample> GraphExamples() {
  std::vector<GraphExample> examples;
  const std::regex graphName(R"(graph\(name=(\w+))");
  for (const auto& file : std::filesystem::directory_iterator(kExamples + "graphs/")) {
    if (file.path().extension() != ".rps") continue;
    std::smatch match;
    const std::string text = ReadFile(file.path().string());
    EXPECT_TRUE(std::regex_search(text, match, graphName)) << file.path();
    examples.push_back({file.path().string(), file.path().stem().string(), match[1]});
  }
  return examples;
}

// The picture of an example after its rows are retrieved, with `modify` applied first when given.
std::string Snapshot(const GraphExample& example, const std::string& modify = {}) {
  // Tests run side by side: each process draws into a file of its own.
  const std::string png =
      ::testing::TempDir() + "graph_example_" + example.name + "_" + std::to_string(getpid()) + ".png";
  std::vector<std::string> args = {example.path, "--db", kSales, "--retrieve"};
  if (!modify.empty()) args.insert(args.end(), {"--modify", modify});
  args.insert(args.end(), {"--snapshot", png});
  const ProgramRun run = RunProgram(args);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::string picture = ReadFile(png);
  std::remove(png.c_str());
  return picture;
}

// Every example draws its graph: its picture differs from the same page with the graph hidden. Each example is a
// test of its own, so that the examples run side by side.
class GraphExampleDraws : public ::testing::TestWithParam<GraphExample> {};

TEST_P(GraphExampleDraws, ItsGraph) {
  const GraphExample& example = GetParam();
  const std::string shown = Snapshot(example);
  ASSERT_GT(shown.size(), 1000u);
  EXPECT_TRUE(shown != Snapshot(example, example.graph + ".visible=0")) << "the graph draws nothing";
}

INSTANTIATE_TEST_SUITE_P(Examples, GraphExampleDraws, ::testing::ValuesIn(GraphExamples()),
                         [](const ::testing::TestParamInfo<GraphExample>& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// Between them the examples show all seventeen graph types.
TEST(GraphExamples, TogetherTheyShowEveryType) {
  std::set<int> types;
  const std::vector<GraphExample> examples = GraphExamples();
  ASSERT_GE(examples.size(), 17u);
  for (const GraphExample& example : examples) {
    SCOPED_TRACE(example.name);
    const ProgramRun run = RunProgram({example.path, "--describe", example.graph + ".graphtype"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    types.insert(std::stoi(run.out));
  }
  std::set<int> all;
  for (int type = 1; type <= 17; ++type) all.insert(type);
  EXPECT_EQ(types, all);
}

// No chart library comes with the product: a three-dimensional graph that asks for the new rendering draws itself,
// exactly as it does without asking.
TEST(GraphExamples, AskingForTheNewThreeDimensionalRenderingChangesNoPixel) {
  const GraphExample plain{kExamples + "graphs/pie-3d.rps", "pie-3d", "share"};
  const GraphExample asking{kExamples + "graphs/pie-3d-render3d.rps", "pie-3d-render3d", "share"};
  const ProgramRun described = RunProgram({asking.path, "--describe", "share.render3d"});
  EXPECT_EQ(described.out, "1\n");
  const std::string picture = Snapshot(plain);
  ASSERT_GT(picture.size(), 1000u);
  EXPECT_TRUE(picture == Snapshot(asking)) << "the pictures differ";
  // The same holds for a column graph switched over by a modify.
  const GraphExample column{kExamples + "graphs/column-3d.rps", "column-3d", "revenue"};
  EXPECT_TRUE(Snapshot(column) == Snapshot(column, "revenue.render3d=1")) << "the pictures differ";
}

struct PrintedWord {
  std::string text;
  double left, top, right, bottom;
};

// The words of the printed example, with their boxes as pdftotext finds them.
std::vector<PrintedWord> PrintedWords(const std::string& example, const std::string& modify = {}) {
  const std::string pdf = ::testing::TempDir() + "graph_words_" + example + ".pdf";
  std::vector<std::string> args = {kExamples + "graphs/" + example + ".rps", "--db", kSales, "--retrieve"};
  if (!modify.empty()) args.insert(args.end(), {"--modify", modify});
  args.insert(args.end(), {"--print", pdf});
  const ProgramRun run = RunProgram(args);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const ProgramRun boxes = RunCommand("pdftotext", {"-bbox", pdf, "-"});
  EXPECT_EQ(boxes.exitCode, 0) << boxes.err;
  std::vector<PrintedWord> words;
  std::istringstream lines(boxes.out);
  const std::regex word(R"re(xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, word)) continue;
    words.push_back({m[5], std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
  }
  return words;
}

const PrintedWord* Find(const std::vector<PrintedWord>& words, const std::string& text) {
  for (const PrintedWord& w : words) {
    if (w.text == text) return &w;
  }
  return nullptr;
}

// Date categories of line graphs stand at their dates, one after the other along the axis, in the axis' own date
// format; the axis title below a lying axis clears its labels, also for labels that a display expression makes.
TEST(GraphExamples, DateCategoryLabelsStandInOrderAndTheAxisTitleClearsThem) {
  const std::vector<std::string> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (const std::string example : {"line", "area", "column"}) {
    SCOPED_TRACE(example);
    const std::vector<PrintedWord> words = PrintedWords(example);
    double previous = -1;
    for (const std::string& month : months) {
      const PrintedWord* label = Find(words, month);
      ASSERT_NE(label, nullptr) << month;
      EXPECT_GT(label->left, previous + 5) << month << " does not follow the month before it";
      previous = label->left;
    }
    const PrintedWord* title = Find(words, "2026");
    ASSERT_NE(title, nullptr);
    EXPECT_GE(title->top, Find(words, "Jan")->bottom - 0.5) << "the title overlaps the labels";
  }
  // Upright labels in the axis' format "dd.mm.yyyy".
  const std::vector<PrintedWord> dates = PrintedWords("line-dates", "revenue.category.dispattr.font.escapement=0");
  const PrintedWord* first = Find(dates, "01.01.2026");
  const PrintedWord* last = Find(dates, "01.12.2026");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(last, nullptr);
  EXPECT_GT(last->left, first->left + 100);
}

// The axis titles of three-dimensional graphs stand off the plot: seen from below, the lying axis' title over its
// labels, which stand over the plot; the series axis' title beside the series labels, away from the plot.
TEST(GraphExamples, ThreeDimensionalAxisTitlesStandBesideTheirLabels) {
  const std::vector<PrintedWord> below = PrintedWords("column-3d-below");
  const PrintedWord* title = Find(below, "Category");
  ASSERT_NE(title, nullptr);
  for (const std::string label : {"Bakery", "Beverages", "Dairy", "Produce"}) {
    const PrintedWord* word = Find(below, label);
    ASSERT_NE(word, nullptr) << label;
    EXPECT_LE(title->bottom, word->top + 0.5) << label;
  }
  for (const std::string example : {"column-3d", "column-3d-right", "area-3d"}) {
    SCOPED_TRACE(example);
    const std::vector<PrintedWord> words = PrintedWords(example);
    const PrintedWord* series = Find(words, "Branch");
    ASSERT_NE(series, nullptr);
    for (const PrintedWord& w : words) {
      if (&w == series || w.text == "Revenue" || w.text == "by" || w.text == "branch") continue;
      const bool apart = w.right <= series->left + 0.5 || w.left >= series->right - 0.5 ||
                         w.bottom <= series->top + 0.5 || w.top >= series->bottom - 0.5;
      EXPECT_TRUE(apart) << "the series title overlaps " << w.text;
    }
    // Right of the series labels, which stand right of the plot (left of it, in the view from the right); the
    // legend's entry of the same name stands right of everything.
    if (example != "column-3d-right") {
      const PrintedWord* label = nullptr;
      for (const PrintedWord& w : words) {
        if (w.text == "Nordstadt" && (label == nullptr || w.left < label->left)) label = &w;
      }
      ASSERT_NE(label, nullptr);
      EXPECT_GE(series->left, label->right - 0.5);
    }
  }
}

// The value axis' title of a three-dimensional graph stands left of the whole column of its value labels, which
// the view slants, and beside their middle, from above and from below alike.
TEST(GraphExamples, ThreeDimensionalValueTitleStandsLeftOfItsLabels) {
  const struct {
    std::string example, modify;
  } views[] = {{"column-3d", ""},
               {"column-3d-below", ""},
               {"area-3d", ""},
               {"column-3d", "revenue.elevation=-30"},
               {"area-3d", "revenue.elevation=-30"}};
  for (const auto& view : views) {
    SCOPED_TRACE(view.example + " " + view.modify);
    const std::vector<PrintedWord> words = PrintedWords(view.example, view.modify);
    // The graph's own title begins with the same word, above the plot.
    const PrintedWord* title = nullptr;
    for (const PrintedWord& w : words) {
      if (w.text == "Revenue" && (title == nullptr || w.top > title->top)) title = &w;
    }
    ASSERT_NE(title, nullptr);
    double top = 1e9, bottom = -1e9;
    int labels = 0;
    for (const PrintedWord& w : words) {
      // The year is the category axis' title.
      if (w.text.empty() || w.text == "2026" || w.text.find_first_not_of("0123456789") != std::string::npos) continue;
      ++labels;
      EXPECT_LE(title->right, w.left + 0.5) << "the title reaches into the label " << w.text;
      top = std::min(top, w.top), bottom = std::max(bottom, w.bottom);
    }
    EXPECT_GE(labels, 4);
    const double middle = (title->top + title->bottom) / 2;
    EXPECT_GT(middle, top + (bottom - top) / 4);
    EXPECT_LT(middle, bottom - (bottom - top) / 4);
  }
}

// A graph that fills the display is drawn whole, not cut at its band's bottom: on paper its lowest value label and
// its category labels stand, and its metafiles, as wide as the graph, hold every label.
TEST(GraphExamples, AGraphThatFillsTheDisplayIsDrawnWholeOnPaperAndInMetafiles) {
  const std::vector<PrintedWord> words = PrintedWords("column-fit");
  for (const std::string text : {"Revenue", "0", "Jan", "Dec", "2026"}) {
    EXPECT_NE(Find(words, text), nullptr) << text;
  }
  const std::string example = kExamples + "graphs/column-fit.rps";
  for (const std::string type : {"emf", "wmf"}) {
    SCOPED_TRACE(type);
    const std::string file = ::testing::TempDir() + "graph_fit." + type;
    const ProgramRun run = RunProgram({example, "--db", kSales, "--retrieve", "--save-as", type, file});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string bytes = ReadFile(file);
    for (const std::string label : {"Jan", "Dec", "3500"}) {
      std::string wanted = label;
      if (type == "emf") {
        // Enhanced metafiles hold their texts in UTF-16.
        wanted.clear();
        for (char c : label) wanted += std::string{c, '\0'};
      }
      EXPECT_NE(bytes.find(wanted), std::string::npos) << label;
    }
  }
}

// Values near the largest double, sums that overflow to infinity and values that are no number: the graphs are
// drawn and printed, and the program returns. Huge finite values get an axis up to them; a pie whose values sum
// beyond the largest double still shares its slices out by their sizes.
TEST(GraphExamples, HugeAndNonFiniteValuesAreDrawnAndPrinted) {
  const std::string overflow = "sum(revenue for graph) * 1e305";
  const std::string noNumber = overflow + " - " + overflow;
  for (const std::string example : {"column", "column-3d", "pie"}) {
    const std::string graph = example == "pie" ? "share" : "revenue";
    for (const std::string& values : {overflow, noNumber}) {
      SCOPED_TRACE(example + ": " + values);
      const std::string out = ::testing::TempDir() + "graph_huge_" + example;
      const ProgramRun run =
          RunProgram({kExamples + "graphs/" + example + ".rps", "--db", kSales, "--retrieve", "--modify",
                      graph + ".values=\"" + values + "\"", "--snapshot", out + ".png", "--print", out + ".pdf"});
      EXPECT_EQ(run.exitCode, 0) << run.err;
    }
  }
  const std::vector<PrintedWord> column = PrintedWords("column", "revenue.values=\"sum(revenue for graph) * 4e304\"");
  for (const std::string label : {"0", "5E+307", "1E+308", "1.5E+308"})
    EXPECT_NE(Find(column, label), nullptr) << label;
  // The four categories' revenue (sqlite3: 19632.26, 29999.38, 22322.74 and 17203.88) times 5e303.
  const std::vector<PrintedWord> pie = PrintedWords("pie", "share.values=\"sum(revenue for graph) * 5e303\"");
  for (const std::string label : {"22.02%", "33.65%", "25.04%", "19.30%"})
    EXPECT_NE(Find(pie, label), nullptr) << label;
}

// Values beyond every number (Nordstadt's sums overflow to infinity; one less than another is no number) stand on
// no axis: they are drawn as nulls, the others on an axis that holds them, and the program warns of them.
TEST(GraphExamples, ValuesBeyondEveryNumberAreLeftOutWithAWarning) {
  const struct {
    std::string values, warned;
  } cases[] = {
      {"sum(if(branch='Nordstadt', 1e308, 5) for graph)", "Graph revenue: 12 values are beyond the largest number"},
      {"sum(if(branch='Nordstadt', 1e308, 5) for graph) - sum(if(branch='Nordstadt', 1e308, 0) for graph)",
       "Graph revenue: 12 values are beyond the largest number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.values);
    const std::string pdf = ::testing::TempDir() + "graph_beyond.pdf";
    const ProgramRun run = RunProgram({kExamples + "graphs/column.rps", "--db", kSales, "--retrieve", "--modify",
                                       "revenue.values=\"" + c.values + "\"", "--print", pdf});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("recordpane: warning: " + c.warned), std::string::npos) << run.err;
  }
  // The other branches' sums of 20 reach the top of an axis of 0 to 20, not past one of 0 to 10.
  const std::vector<PrintedWord> words =
      PrintedWords("column", "revenue.values=\"sum(if(branch='Nordstadt', 1e308, 5) for graph)\"");
  for (const std::string label : {"0", "5", "10", "15", "20"}) EXPECT_NE(Find(words, label), nullptr) << label;
}

// A graph created into a retrieved report shows the column it is built from: a set of one of its values builds it
// again, so its picture is that of the same graph created after the set.
TEST(GraphExamples, AGraphCreatedByAModifyIsBuiltAgainAfterASet) {
  const std::string example = kExamples + "graphs/column.rps";
  const std::string created =
      "revenue.visible=0 create graph(name=made band=summary x=\"10\" y=\"10\" width=\"620\" height=\"400\" "
      "graphtype=\"7\" series=\"branch\" category=\"month\" values=\"sum(revenue for graph)\" category.sort=\"1\" "
      "color=\"0\" backcolor=\"16777215\" shadecolor=\"12632256\")";
  const auto picture = [&](const std::vector<std::string>& steps, const std::string& name) {
    std::vector<std::string> args = {example, "--db", kSales, "--retrieve"};
    args.insert(args.end(), steps.begin(), steps.end());
    const std::string png = ::testing::TempDir() + "graph_created_" + name + ".png";
    std::remove(png.c_str());
    args.insert(args.end(), {"--snapshot", png});
    const ProgramRun run = RunProgram(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return ReadFile(png);
  };
  const std::string before = ::testing::TempDir() + "graph_created_before.png";
  const std::string shownThenSet =
      picture({"--modify", created, "--snapshot", before, "--set", "1", "revenue", "9000"}, "then_set");
  const std::string setThenMade = picture({"--set", "1", "revenue", "9000", "--modify", created}, "set_first");
  ASSERT_GT(setThenMade.size(), 1000u);
  EXPECT_TRUE(ReadFile(before) != setThenMade) << "the set changes nothing the graph shows";
  EXPECT_TRUE(shownThenSet == setThenMade) << "the created graph still shows the value before the set";
}

// A graph that fills the display does not count for the report's width, also when a modify makes it fill the display
// or stop filling it: a graph wider than the paper prints on one sheet across while it fills the display, on two
// while it does not, as the definition compiled either way does.
TEST(GraphExamples, AModifyOfSizeToDisplayGivesTheReportTheWidthOfTheCompiledOne) {
  const std::string fitting = ReadFile(kExamples + "graphs/column-fit.rps");
  const std::string wide = std::regex_replace(fitting, std::regex(R"(width="620")"), R"(width="1200")");
  ASSERT_NE(wide, fitting);
  const std::string dir = ::testing::TempDir();
  std::ofstream(dir + "graph_wide_fit.rps") << wide;
  std::ofstream(dir + "graph_wide.rps") << std::regex_replace(wide, std::regex(" sizetodisplay=1"), "");
  const auto sheets = [&](const std::string& definition, const std::string& modify) {
    const std::string pdf = dir + "graph_wide_sheets.pdf";
    std::remove(pdf.c_str());
    std::vector<std::string> args = {dir + definition, "--db", kSales, "--retrieve"};
    if (!modify.empty()) args.insert(args.end(), {"--modify", modify});
    args.insert(args.end(), {"--print", pdf});
    const ProgramRun run = RunProgram(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const ProgramRun info = RunCommand("pdfinfo", {pdf});
    std::smatch pages;
    return std::regex_search(info.out, pages, std::regex(R"(Pages:\s+(\d+))")) ? std::stoi(pages[1]) : -1;
  };
  EXPECT_EQ(sheets("graph_wide_fit.rps", ""), 1);
  EXPECT_EQ(sheets("graph_wide.rps", ""), 2);
  EXPECT_EQ(sheets("graph_wide.rps", "revenue.sizetodisplay=1"), 1) << "the graph still widens the report";
  EXPECT_EQ(sheets("graph_wide_fit.rps", "revenue.sizetodisplay=0"), 2) << "the graph does not widen the report";
}

}  // namespace
