// A graph's data through the host's doors: imported from files and texts of every kind, saved in every save
// type and read back by other programs, and an XML save imported again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/window/clipboard.h"
#include "recordpane/graph.h"
#include "runtime/files/temp_file.h"
#include "runtime/files/text_encoding.h"
#include "support/host_text.h"

namespace rp {
namespace {

using testing::R;
using testing::S;
using testing::U;

// The standard output of a shell command, or nothing when it failed.
std::optional<std::string> Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  // A line longer than 511 characters arrives in several pieces; appending each one joins it
  // again.
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  // pclose gives the shell's exit status, so a missing program counts as a failure and the text
  // read so far is dropped. A command that succeeds silently still gives an engaged, empty string,
  // which is why tests can put ASSERT_TRUE round the result to check the exit status alone.
  if (pclose(pipe) != 0) return std::nullopt;
  return out;
}

// The shell itself looks the name up, and its exit status 0 means found. Tests use this to leave
// out a reader that the machine does not have.
bool HasProgram(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Binary mode keeps the line ends as they are stored, which the scatter test relies on when it
// compares "\r\n". A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The stream is a temporary, so it is flushed and closed at the end of this statement, before a
// program started next can read the file. Earlier content is replaced.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The points of a graph as sorted "series|category|value" lines.
std::string Points(BGRGraphHandle graph) {
  std::vector<std::string> lines;
  for (int s = 1; s <= BGR_GetSeriesCount(graph); ++s) {
    for (int p = 1; p <= BGR_GetItemCount(graph, s); ++p) {
      // Null points leave no line, so the six points that Fill creates give five lines.
      if (BGR_ItemIsNull(graph, s, p)) continue;
      char value[64];
      // %g drops trailing zeros and keeps six significant digits: 7 gives "7", 10.5 gives "10.5"
      // and 1e-7 gives "1e-07". The expected texts depend on this form.
      std::snprintf(value, sizeof value, "%g", BGR_GetItemNumber(graph, s, p, 1));
      // The point's position p also serves as the category's position, so a point is labelled by
      // the category it stands at.
      lines.push_back(S(BGR_GetSeriesName(graph, s)) + "|" + S(BGR_GetCategoryLabel(graph, p)) + "|" + value + "\n");
    }
  }
  // Sorting makes the result independent of the order in which series and categories were stored,
  // so an imported graph can be compared with its source. Within a series Feb then comes before
  // Jan.
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string& line : lines) out += line;
  return out;
}

// Gives each test a temporary directory of its own and an empty graph of 400 by 300, with a place
// for a second graph to import into. The helpers take bare file names and place them in that
// directory, so they can be used once SetUp has created it.
class GraphData : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = runtime::TempDirectory::Create("graphdata");
    ASSERT_TRUE(directory_);
    graph_ = BGR_CreateGraph(nullptr, nullptr, 0, 400, 300);
    ASSERT_NE(graph_, nullptr);
  }
  void TearDown() override {
    BGR_DestroyGraph(graph_);
    // A test that destroys the second graph itself has to set other_ back to null, or it would be
    // destroyed again here.
    if (other_) BGR_DestroyGraph(other_);
  }

  std::string PathOf(const std::string& name) const { return directory_->Path() + "/" + name; }
  // Single quotes keep the shell from splitting or expanding the path. The sqlite3 script uses the
  // same quoted form for its output file.
  std::string Quoted(const std::string& name) const { return "'" + PathOf(name) + "'"; }

  // Returns what BGR_Import answers: the number of rows stored, or a negative code. The import
  // also writes into the request, and those values end with this call; a test that checks them
  // builds its own request, as ImportsWhatSqliteWrites does.
  int Import(BGRGraphHandle graph, const std::u16string& source, uint16_t type, int32_t startRow = 1) {
    RPImportRequest request{R(source), type, startRow, 0, 1, 0, 0};
    return BGR_Import(graph, &request);
  }
  int ImportFile(BGRGraphHandle graph, const std::string& name, uint16_t type, int32_t startRow = 1) {
    return Import(graph, runtime::Utf8ToUtf16(PathOf(name)), type, startRow);
  }
  // The type goes in twice, and the second copy carries the wish for a heading row in its top bit,
  // 0x8000. Encoding 4 gives UTF-8 text and 2 gives code page 1252. The answer is 1 for a file
  // written and -1 for a refusal.
  int Save(BGRGraphHandle graph, const std::string& name, int type, bool headings = true, int encoding = 4) {
    const std::u16string path = runtime::Utf8ToUtf16(PathOf(name));
    return BGR_SaveAs(graph, R(path), static_cast<int16_t>(type),
                      static_cast<int16_t>(headings ? (type | 0x8000) : type), static_cast<int16_t>(encoding));
  }

  // Two series of three points, the middle point of the second null: five rows.
  void Fill() {
    // With sort 0 the categories stay in the order of their first use, so the saved rows run Jan,
    // Feb, Mar and not alphabetically.
    ASSERT_EQ(BGR_SetCategorySort(graph_, 0), 0);
    BGR_SetAxisLabel(graph_, 0, R(U("Region")));
    BGR_SetAxisLabel(graph_, 1, R(U("Month")));
    // The blank and the parentheses are there for the writers: CSV puts this heading in quotes,
    // and XML, which cannot have these characters in an element name, writes Sales__EUR_.
    BGR_SetAxisLabel(graph_, 2, R(U("Sales (EUR)")));
    // The accented letter reveals the encoding of a saved file: it is the one byte E9 in code page
    // 1252 and the two bytes C3 A9 in UTF-8.
    const std::u16string north = u"Nord\u00e9", south = U("South");
    ASSERT_EQ(BGR_CreateSeries(graph_, R(north), 0), 1);
    ASSERT_EQ(BGR_CreateSeries(graph_, R(south), 0), 2);
    const char* months[] = {"Jan", "Feb", "Mar"};
    // The first series gets 10.5, 11.5 and 12.5, the second -2, -3 and -4.
    for (int p = 0; p < 3; ++p) {
      const std::u16string month = U(months[p]);
      ASSERT_GT(BGR_InsertItem(graph_, 1, 0, 10.5 + p, R(month)), 0);
      ASSERT_GT(BGR_InsertItem(graph_, 2, 0, -2 - p, R(month)), 0);
    }
    // This is South's Feb point, stored as -3 a moment ago. A writer that overlooks the null mark
    // would put that -3 in its file, which SavesEveryTypeForItsReader looks for.
    ASSERT_EQ(BGR_SetItemNull(graph_, 2, 2), 0);
  }

  std::optional<runtime::TempDirectory> directory_;
  BGRGraphHandle graph_ = nullptr;
  BGRGraphHandle other_ = nullptr;
};

constexpr const char* kFilled = "Nord\xe9|Jan|10.5\nNord\xe9|Feb|11.5\nNord\xe9|Mar|12.5\nSouth|Jan|-2\nSouth|Mar|-4\n";

// The shop's order quantities by category and product, as sqlite3 writes them.
TEST_F(GraphData, ImportsWhatSqliteWrites) {
  if (!HasProgram("sqlite3")) GTEST_SKIP() << "sqlite3 is not installed";
  const std::string shop = std::string(RECORDPANE_SOURCE_DIR) + "/examples/shop.sql";
  const std::string query =
      "select c.name, p.name, sum(o.qty) from orders o join product p on p.id = o.product "
      "join category c on c.id = p.category group by c.name, p.name order by c.name, p.name;";
  // Two cases leave the format to the extension, one of them in capitals. The other two name the
  // kind themselves, so "orders.data" is read as CSV in spite of its extension and "orders" as
  // tab-separated text without having one.
  const struct {
    const char* mode;
    const char* file;
    uint16_t type;
  } cases[] = {{"csv", "orders.CSV", RP_IMPORT_BY_EXTENSION},
               {"csv", "orders.data", RP_IMPORT_FILE | RP_IMPORT_CSV},
               {"tabs", "orders.txt", RP_IMPORT_BY_EXTENSION},
               {"tabs", "orders", RP_IMPORT_FILE}};
  for (const auto& c : cases) {
    // The dot commands must come before the query: .read fills the database in memory, .mode picks
    // the separator, and .once sends the output of the next statement to the file.
    const std::string script =
        std::string(".read '") + shop + "'\n.mode " + c.mode + "\n.once " + Quoted(c.file) + "\n" + query + "\n";
    WriteFile(PathOf("script.sql"), script);
    ASSERT_TRUE(Output("sqlite3 :memory: < " + Quoted("script.sql"))) << c.file;
    BGRGraphHandle graph = BGR_CreateGraph(nullptr, nullptr, 0, 400, 300);
    const std::u16string path = runtime::Utf8ToUtf16(PathOf(c.file));
    // Built here and not through Import, because the values that the call writes back are checked
    // below.
    RPImportRequest request{R(path), c.type, 1, 0, 1, 0, 0};
    EXPECT_EQ(BGR_Import(graph, &request), 12) << c.file;
    EXPECT_EQ(request.endColumn, 3);
    EXPECT_EQ(request.destinationColumn, 1);
    // An import by extension replaces the type in the request with the kind it settled on, and the
    // two formats leave different values there.
    if (c.type == RP_IMPORT_BY_EXTENSION) {
      EXPECT_EQ(request.type, std::string(c.mode) == "csv" ? 0x0808 : 0x0108) << c.file;
    }
    EXPECT_EQ(BGR_GetSeriesCount(graph), 4) << c.file;
    const std::u16string bakery = U("Bakery"), dairy = U("Dairy");
    // Series are found by name, so the test does not depend on the numbers the import gave them.
    const int bakerySeries = BGR_GetSeriesByName(graph, R(bakery));
    const int dairySeries = BGR_GetSeriesByName(graph, R(dairy));
    // Dairy: three products; Bakery: the butter croissant (6) and the sourdough loaf (1).
    int dairyPoints = 0;
    // Series share one list of categories, so a series can hold null points for products of
    // another category. Counting the points that are not null gives the rows that really belong to
    // it.
    for (int p = 1; p <= BGR_GetItemCount(graph, dairySeries); ++p)
      dairyPoints += !BGR_ItemIsNull(graph, dairySeries, p);
    EXPECT_EQ(dairyPoints, 3) << c.file;
    double bakeryTotal = 0;
    for (int p = 1; p <= BGR_GetItemCount(graph, bakerySeries); ++p) {
      if (!BGR_ItemIsNull(graph, bakerySeries, p)) bakeryTotal += BGR_GetItemNumber(graph, bakerySeries, p, 1);
    }
    EXPECT_EQ(bakeryTotal, 7) << c.file;
    // Twelve rows give twelve categories, as each row names a different product.
    EXPECT_EQ(BGR_GetCategoryCount(graph), 12) << c.file;
    EXPECT_NE(BGR_FindCategory(graph, R(U("Aged cheddar"))), -1) << c.file;
    BGR_DestroyGraph(graph);
  }
}

TEST_F(GraphData, ImportsXmlAndDbase) {
  // Each child of the root is a row, and its elements in order give series, category and value.
  // The text is UTF-8 as its first line declares, so the accented letter is written as C3 A9 here
  // and comes back from Points as E9.
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sales>\n"
      "  <sale><region>Nord\xc3\xa9</region><month>Jan</month><amount>10.5</amount></sale>\n"
      "  <sale><region>South</region><month>Jan</month><amount>-2</amount></sale>\n"
      "  <sale><region>Nord\xc3\xa9</region><month>Feb</month><amount>11.5</amount></sale>\n"
      "</sales>\n";
  WriteFile(PathOf("sales.Xml"), xml);
  // Checks the test's own input first, so that a failed import cannot be due to malformed XML.
  if (HasProgram("xmllint")) {
    ASSERT_TRUE(Output("xmllint --noout " + Quoted("sales.Xml")));
  }
  EXPECT_EQ(ImportFile(graph_, "sales.Xml", RP_IMPORT_BY_EXTENSION), 3);
  EXPECT_EQ(Points(graph_), "Nord\xe9|Feb|11.5\nNord\xe9|Jan|10.5\nSouth|Jan|-2\n");

  // A dBASE III file.
  BGR_Reset(graph_, 0);
  // Fill expects its two series to get the numbers 1 and 2, so the graph had to be emptied before
  // this call.
  Fill();
  ASSERT_EQ(Save(graph_, "sales.dbf", BGR_SAVE_DBASE3), 1);
  other_ = BGR_CreateGraph(nullptr, nullptr, 0, 400, 300);
  // The null point has no record in the file, hence five rows for six points.
  EXPECT_EQ(ImportFile(other_, "sales.dbf", RP_IMPORT_BY_EXTENSION), 5);
  EXPECT_EQ(Points(other_), Points(graph_));
  // The comparison above would also pass if both graphs were wrong in the same way; the literal
  // text rules that out.
  EXPECT_EQ(Points(other_), "Nord\xe9|Feb|11.5\nNord\xe9|Jan|10.5\nNord\xe9|Mar|12.5\nSouth|Jan|-2\nSouth|Mar|-4\n");

  // The kinds that name their format read a file whatever its extension.
  std::filesystem::copy_file(PathOf("sales.Xml"), PathOf("sales.feed"));
  std::filesystem::copy_file(PathOf("sales.dbf"), PathOf("sales.table"));
  BGR_Reset(graph_, 0);
  EXPECT_EQ(ImportFile(graph_, "sales.feed", RP_IMPORT_FILE | RP_IMPORT_XML), 3);
  EXPECT_EQ(Points(graph_), "Nord\xe9|Feb|11.5\nNord\xe9|Jan|10.5\nSouth|Jan|-2\n");
  BGR_Reset(other_, 0);
  EXPECT_EQ(ImportFile(other_, "sales.table", RP_IMPORT_FILE | RP_IMPORT_DBF), 5);
  EXPECT_EQ(Points(other_), "Nord\xe9|Feb|11.5\nNord\xe9|Jan|10.5\nNord\xe9|Mar|12.5\nSouth|Jan|-2\nSouth|Mar|-4\n");
}

TEST_F(GraphData, ImportRefusals) {
  WriteFile(PathOf("data"), "A\tx\t1\n");
  // A plain file with a dot in its name. In "dir.v2/data" that dot belongs to the part before the
  // slash, so it must not be taken for the start of an extension.
  WriteFile(PathOf("dir.v2"), "");
  const struct {
    std::string name;
    uint16_t type;
    int expected;
  } cases[] = {{"data", 3, -3},                       // no such kind
               {"data", RP_IMPORT_BY_EXTENSION, -8},  // no extension
               {"dir.v2/data", RP_IMPORT_BY_EXTENSION, -8},
               {"data.pdf", RP_IMPORT_BY_EXTENSION, -8},
               {"missing.csv", RP_IMPORT_BY_EXTENSION, -2}};
  // The answer -8 comes from the name alone: "data.pdf" does not exist and still gets -8, while
  // "missing.csv", whose extension is known, gets as far as opening the file and gives -2.
  for (const auto& c : cases) {
    EXPECT_EQ(ImportFile(graph_, c.name, c.type), c.expected) << c.name;
  }
  // None of the refusals may leave a series behind.
  EXPECT_EQ(BGR_GetSeriesCount(graph_), 0);
  RPImportRequest none{nullptr, RP_IMPORT_TEXT, 1, 0, 1, 0, 0};
  EXPECT_EQ(BGR_Import(nullptr, &none), -1);
  EXPECT_EQ(BGR_Import(graph_, nullptr), -1);
}

TEST_F(GraphData, ImportFromTextStopsAtABadFieldOrTheEndMark) {
  // A text value on a number axis: the rows before it stay.
  EXPECT_EQ(Import(graph_, U("A\tx\t1\nB\tx\t2\nA\ty\tmany\nA\tz\t4\n"), RP_IMPORT_TEXT), -2);
  // The third row fails on "many", so the fourth is not reached although it is well formed, and
  // the answer is the error and not the two rows stored.
  EXPECT_EQ(Points(graph_), "A|x|1\nB|x|2\n");
  // An end-of-file mark in the series field ends the import with the rows stored.
  BGR_Reset(graph_, 0);
  // The line with the mark has no other fields, yet it counts as the end and not as a short row,
  // so the answer is the count of 2.
  EXPECT_EQ(Import(graph_, U("A\tx\t1\nA\ty\t2\n\x1a\n"), RP_IMPORT_TEXT), 2);
  // A first row past the heading; a short row refuses.
  BGR_Reset(graph_, 0);
  // Starting at row 2 leaves out the heading, whose "Sales" would otherwise fail as a value.
  EXPECT_EQ(Import(graph_, U("Region\tMonth\tSales\nA\tx\t1\n"), RP_IMPORT_TEXT, 2), 1);
  EXPECT_EQ(Points(graph_), "A|x|1\n");
  EXPECT_EQ(Import(graph_, U("B\tx\n"), RP_IMPORT_TEXT), -2);
  // The clipboard.
  BGR_Reset(graph_, 0);
  ASSERT_TRUE(platform::SetClipboardText(u"C\tq\t7\r\nC\tr\t8\r\n"));
  // The type makes the import read the clipboard, so the data comes from the text set above, whose
  // lines end in CR LF.
  EXPECT_EQ(Import(graph_, U(""), RP_IMPORT_CLIPBOARD), 2);
  EXPECT_EQ(Points(graph_), "C|q|7\nC|r|8\n");
}

TEST_F(GraphData, DateWithoutTimeOnADateTimeAxisIsMidnight) {
  ASSERT_EQ(BGR_SetAllowDataTypeChange(graph_, 1), 0);
  ASSERT_EQ(BGR_SetCategoryDataType(graph_, 3), 0);
  // The second row has a date and no time. It must be accepted as a category of the date-time
  // axis, not refused for its missing part.
  EXPECT_EQ(Import(graph_, U("A\t2026-11-02 10:30:00\t1\nA\t2026-11-03\t2\n"), RP_IMPORT_TEXT), 2);
  int32_t type = 0;
  BGR_GetCategoryDataType(graph_, &type);
  // Code 3 is the date-time type; a value with a date alone must not turn the axis into a date
  // axis.
  EXPECT_EQ(type, 3);
  ASSERT_EQ(BGR_GetCategoryCount(graph_), 2);
  EXPECT_EQ(BGR_ItemIsNull(graph_, 1, 1), 0);
  EXPECT_EQ(BGR_ItemIsNull(graph_, 1, 2), 0);
}

TEST_F(GraphData, SavesEveryTypeForItsReader) {
  Fill();
  const bool ssconvert = HasProgram("ssconvert");
  const struct {
    int type;
    const char* file;
    const char* reader;  // ssconvert, soffice, sqlite3, xmllint, or empty: the file itself
  } cases[] = {{BGR_SAVE_EXCEL, "g1.xls", "ssconvert"},   {BGR_SAVE_TEXT, "g2.txt", ""},
               {BGR_SAVE_CSV, "g3.csv", "ssconvert"},     {BGR_SAVE_SYLK, "g4.slk", "ssconvert"},
               {BGR_SAVE_WKS, "g5.wks", "ssconvert"},     {BGR_SAVE_WK1, "g6.wk1", "ssconvert"},
               {BGR_SAVE_DIF, "g7.dif", "ssconvert"},     {BGR_SAVE_DBASE2, "g8.dbf", ""},
               {BGR_SAVE_DBASE3, "g9.dbf", "ssconvert"},  {BGR_SAVE_SQL, "g10.sql", "sqlite3"},
               {BGR_SAVE_EXCEL5, "g11.xls", "ssconvert"}, {BGR_SAVE_XML, "g12.xml", "xmllint"},
               {BGR_SAVE_EXCEL8, "g13.xls", "ssconvert"}, {BGR_SAVE_XLSX, "g16.xlsx", "ssconvert"},
               {BGR_SAVE_XLSB, "g17.xlsb", "soffice"}};
  for (const auto& c : cases) {
    // Code page 1252 where the format holds no other.
    const bool ansi = c.type == BGR_SAVE_EXCEL || c.type == BGR_SAVE_WKS || c.type == BGR_SAVE_WK1 ||
                      c.type == BGR_SAVE_DBASE2 || c.type == BGR_SAVE_DBASE3 || c.type == BGR_SAVE_EXCEL5 ||
                      c.type == BGR_SAVE_SYLK || c.type == BGR_SAVE_DIF;
    // The dBASE saves ask for no heading row, and the formats listed as ansi are written with
    // encoding 2, the others with 4.
    ASSERT_EQ(Save(graph_, c.file, c.type, c.type != BGR_SAVE_DBASE2 && c.type != BGR_SAVE_DBASE3, ansi ? 2 : 4), 1)
        << c.file;
    const std::string reader = c.reader;
    std::string text;
    if (reader.empty()) {
      text = ReadFile(PathOf(c.file));
    } else if (reader == "ssconvert" || reader == "soffice") {
      if (!ssconvert || (reader == "soffice" && !HasProgram("soffice"))) continue;
      const std::string csv = PathOf("back.csv");
      // Several cases share this file name. Removing it first keeps a reader that writes nothing
      // from being judged by the text of the case before it.
      std::remove(csv.c_str());
      if (reader == "ssconvert") {
        ASSERT_TRUE(Output("ssconvert " + Quoted(c.file) + " '" + csv + "' 2>/dev/null")) << c.file;
      } else {
        // Pointing HOME at the temporary directory keeps the program's profile out of the user's
        // own home directory.
        ASSERT_TRUE(Output("HOME='" + directory_->Path() +
                           "' soffice --headless --convert-to "
                           "'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true' --outdir '" +
                           directory_->Path() + "/lo' " + Quoted(c.file) + " >/dev/null 2>&1"))
            << c.file;
        // The program names its result after its input, so g17.xlsb becomes g17.csv. The name can
        // be fixed because that is the one case read by soffice.
        std::rename((directory_->Path() + "/lo/g17.csv").c_str(), csv.c_str());
      }
      text = ReadFile(csv);
      if (reader == "soffice") std::rename(csv.c_str(), PathOf("soffice.csv").c_str());
    } else if (reader == "sqlite3") {
      if (!HasProgram("sqlite3")) continue;
      // The saved file is itself a script that creates and fills a table named after the file,
      // g10. Two queries are added to it: the rows, then their count.
      WriteFile(PathOf("read.sql"),
                ReadFile(PathOf(c.file)) + "\n.mode csv\nselect * from g10;\nselect count(*) from g10;\n");
      // With -bail the first bad statement ends the run with an error, and the placeholder text
      // then fails the checks below and shows up in their messages.
      text = Output("sqlite3 -bail :memory: < " + Quoted("read.sql")).value_or("<failed>");
      std::erase(text, '\r');
      // The count is the last thing printed, so the text has to end in a line with 5 alone.
      EXPECT_TRUE(text.ends_with("\n5\n")) << text;
    } else if (reader == "xmllint") {
      if (!HasProgram("xmllint")) continue;
      text = Output("xmllint --format " + Quoted(c.file)).value_or("<failed>");
      EXPECT_EQ(Output("xmllint --xpath 'count(/graphdata/row)' " + Quoted(c.file)).value_or(""), "5\n") << c.file;
    }
    std::erase(text, '\r');
    // Every row arrives; a heading row where one is asked for and the format has one.
    // Lotus files hold their own character set, which the spreadsheet program does not read as code page 1252.
    const bool lotus = c.type == BGR_SAVE_WKS || c.type == BGR_SAVE_WK1;
    // A spreadsheet program hands its text back as UTF-8 whatever the saved file used, so E9 is
    // expected just where a code page 1252 file is read directly. The file g8.dbf is such a case,
    // while g9.dbf goes through ssconvert and gives C3 A9.
    const std::string latin = lotus ? "Nord" : ansi && reader.empty() ? "Nord\xe9" : "Nord\xc3\xa9";
    for (const std::string& cell :
         {latin, std::string("South"), std::string("Mar"), std::string("12.5"), std::string("-4")}) {
      EXPECT_NE(text.find(cell), std::string::npos) << c.file << ": " << cell << " in\n" << text;
    }
    EXPECT_EQ(text.find("Feb,-3"), std::string::npos) << c.file << ": the null point is written";
    if (c.type == BGR_SAVE_CSV) {
      // Carriage returns were removed above, so plain newlines are compared. The heading, the
      // quoting and the order of the rows are all fixed here.
      EXPECT_EQ(text, "Region,Month,\"Sales (EUR)\"\n" + std::string("Nord\xc3\xa9,Jan,10.5\nNord\xc3\xa9,Feb,11.5\n") +
                          "Nord\xc3\xa9,Mar,12.5\nSouth,Jan,-2\nSouth,Mar,-4\n");
    }
    if (c.type == BGR_SAVE_XML) {
      EXPECT_NE(text.find("<Sales__EUR_>12.5</Sales__EUR_>"), std::string::npos) << text;
    }
  }
  // The clipboard takes tab-separated text without a file name.
  ASSERT_EQ(BGR_SaveAs(graph_, nullptr, BGR_SAVE_CLIPBOARD, BGR_SAVE_CLIPBOARD, 4), 1);
  // The second type was passed without the 0x8000 bit, so there is no heading row, and the text
  // begins with the first point.
  EXPECT_EQ(runtime::Utf16ToUtf8(platform::GetClipboardText().value_or(u"")),
            "Nord\xc3\xa9\tJan\t10.5\r\nNord\xc3\xa9\tFeb\t11.5\r\nNord\xc3\xa9\tMar\t12.5\r\nSouth\tJan\t-2\r\n"
            "South\tMar\t-4\r\n");
}

TEST_F(GraphData, XmlSaveImportsBackToAnEqualGraph) {
  Fill();
  // Markup characters, both kinds of quotes and an omega have to survive the trip. Code page 1252
  // has no omega, yet the XML save is expected to succeed with encoding 2 as well, unlike the CSV
  // save in FailedSaveKeepsTheEarlierFile.
  const std::u16string note = u"<&> \"\u03a9\" 'x'";
  const int series = BGR_CreateSeries(graph_, R(note), 0);
  // A very small number shows whether the writer keeps its value or rounds it to zero.
  ASSERT_GT(BGR_InsertItem(graph_, series, 0, 1e-7, R(U("Jan"))), 0);
  for (int encoding : {4, 8, 9, 2}) {
    ASSERT_EQ(Save(graph_, "graph.xml", BGR_SAVE_XML, true, encoding), 1) << encoding;
    if (HasProgram("xmllint")) {
      EXPECT_TRUE(Output("xmllint --noout " + Quoted("graph.xml"))) << encoding;
    }
    other_ = BGR_CreateGraph(nullptr, nullptr, 0, 400, 300);
    // Fill's five rows and the one added above.
    EXPECT_EQ(ImportFile(other_, "graph.xml", RP_IMPORT_BY_EXTENSION), 6) << encoding;
    EXPECT_EQ(Points(other_), Points(graph_)) << encoding;
    BGR_DestroyGraph(other_);
    other_ = nullptr;
  }
}

TEST_F(GraphData, ScatterSavesTheXValues) {
  ASSERT_EQ(BGR_SetGraphType(graph_, 13), 0);
  const std::u16string name = U("S");
  ASSERT_EQ(BGR_CreateSeries(graph_, R(name), 0), 1);
  // Each pair is an x value followed by a y value.
  const double first[] = {2.5, 7}, second[] = {-1, 8};
  ASSERT_GT(BGR_InsertItemDouble(graph_, 1, 0, first, 2), 0);
  ASSERT_GT(BGR_InsertItemDouble(graph_, 1, 0, second, 2), 0);
  ASSERT_EQ(Save(graph_, "scatter.csv", BGR_SAVE_CSV, false), 1);
  // The x value stands in the column where other graphs have their category.
  EXPECT_EQ(ReadFile(PathOf("scatter.csv")), "S,2.5,7\r\nS,-1,8\r\n");
}

TEST_F(GraphData, TheSeriesColumnIsAsWideAsTheLongestSeriesName) {
  Fill();
  const std::u16string unsold = U("Without any sales");  // 17 characters, and no row of its own
  const int series = BGR_CreateSeries(graph_, R(unsold), 0);
  ASSERT_GT(BGR_InsertItem(graph_, series, 0, 1, R(U("Jan"))), 0);
  // The point is made null after it was inserted, so the series exists by name but adds no row to
  // the file.
  ASSERT_EQ(BGR_SetItemNull(graph_, series, 1), 0);
  ASSERT_EQ(Save(graph_, "wide.dbf", BGR_SAVE_DBASE3), 1);
  const std::string file = ReadFile(PathOf("wide.dbf"));
  // The furthest byte read below is at offset 32 + 16 = 48, so the file must be longer than that.
  ASSERT_GT(file.size(), 48u);
  // A dBASE III file starts with a 32-byte header, followed by the field descriptors. Byte 11 of a
  // descriptor is the field's type, where C stands for characters, and byte 16 is its length.
  EXPECT_EQ(file[32 + 11], 'C');
  // The 17 characters of the unsold series plus one. Its name sets the width although no record
  // holds it.
  EXPECT_EQ(static_cast<unsigned char>(file[32 + 16]), 18u) << "the first field's length";
}

TEST_F(GraphData, FailedSaveKeepsTheEarlierFile) {
  Fill();
  WriteFile(PathOf("keep.csv"), "earlier");
  // Code page 1252 cannot hold the omega of a series name; PDF is no save type of the data.
  const std::u16string omega = u"\u03a9mega";
  const int series = BGR_CreateSeries(graph_, R(omega), 0);
  ASSERT_GT(BGR_InsertItem(graph_, series, 0, 1, R(U("Jan"))), 0);
  EXPECT_EQ(Save(graph_, "keep.csv", BGR_SAVE_CSV, true, 2), -1);
  EXPECT_EQ(Save(graph_, "keep.csv", BGR_SAVE_PDF), -1);
  EXPECT_EQ(Save(graph_, "keep.csv", 18), -1);
  // Three refusals later the old bytes are still there, so a save must not empty its target before
  // it knows that it can write the data.
  EXPECT_EQ(ReadFile(PathOf("keep.csv")), "earlier");
  // A save does not create the directory it is pointed at.
  EXPECT_EQ(Save(graph_, "missing-dir/x.csv", BGR_SAVE_CSV), -1);
  // Without a name the dialog is asked; when it is not completed nothing is written and the answer is 1.
  EXPECT_EQ(BGR_SaveAs(graph_, nullptr, BGR_SAVE_CSV, BGR_SAVE_CSV, 4), 1);
  EXPECT_EQ(BGR_SaveAs(nullptr, R(U("x.csv")), BGR_SAVE_CSV, BGR_SAVE_CSV, 4), -1);
}

}  // namespace
}  // namespace rp
