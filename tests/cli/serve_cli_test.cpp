// The program's --serve step, spoken to over HTTP as a browser does: the page, a post of the page state and its
// action, the database afterwards, refused posts.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

using rp::test::ReadAll;
using rp::test::RunCommand;
using rp::test::RunProgram;

// The program serving a definition; ended with SIGTERM when the test is done with it.
class Served {
 public:
  explicit Served(std::vector<std::string> args) {
    const rp::test::SpawnedProgram spawned = rp::test::SpawnCommand(RECORDPANE_PROGRAM, args);
    EXPECT_GT(spawned.pid, 0);
    pid_ = spawned.pid;
    out_ = spawned.out;
    err_ = spawned.err;
    // The first line names the address.
    std::string line;
    char c = 0;
    while (read(out_, &c, 1) == 1 && c != '\n') line.push_back(c);
    const auto colon = line.rfind(':');
    if (line.starts_with("serving http://127.0.0.1:") && colon != std::string::npos) {
      port_ = std::stoi(line.substr(colon + 1));
    }
  }
  ~Served() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    close(out_);
    close(err_);
  }
  int Port() const { return port_; }
  // What the program wrote on standard error, once it ended.
  std::string End() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
    return ReadAll(err_);
  }

  // One request on a connection of its own: the whole answer, head and body.
  std::string Request(const std::string& method, const std::string& path, const std::string& body = "") const {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      close(s);
      return {};
    }
    std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    if (method == "POST") {
      request +=
          "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    }
    request += "\r\n" + body;
    for (std::size_t sent = 0; sent < request.size();) {
      const ssize_t n = send(s, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    shutdown(s, SHUT_WR);
    std::string answer = ReadAll(s);
    close(s);
    return answer;
  }

 private:
  pid_t pid_ = 0;
  int out_ = -1, err_ = -1;
  int port_ = 0;
};

std::string Encoded(std::string_view text) {
  std::string out;
  for (const unsigned char c : text) {
    if (std::isalnum(c) || c == '_' || c == '-' || c == '.') {
      out.push_back(static_cast<char>(c));
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

std::string Post(std::string_view action, std::string_view state) {
  return "orders_action=" + Encoded(action) + "&orders_context=" + Encoded(state);
}

class Serve : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(::testing::TempDir()) / "rp-serve";
    std::filesystem::create_directories(dir_);
    db_ = (dir_ / "orders.db").string();
    std::filesystem::remove(db_);
    const auto created = RunCommand("sqlite3", {db_,
                                                "create table t (id integer primary key, name varchar(12), amount "
                                                "decimal(10,2)); insert into t values (1, 'one', 10.5), "
                                                "(9007199254740993, 'Ärger & Co', 20), (3, 'three', null);"});
    ASSERT_EQ(created.exitCode, 0) << created.err;
    definition_ = (dir_ / "orders.rps").string();
    std::ofstream(definition_)
        << "release 11.5;\ndetail(height=24)\n"
           "table(column=(type=decimal(0) name=id dbname=\"t.id\" key=yes update=yes) "
           "column=(type=char(12) name=name dbname=\"t.name\" update=yes) "
           "column=(type=decimal(2) name=amount dbname=\"t.amount\" update=yes validation=\"number(gettext()) >= 0\" "
           "validationmsg=\"'Amounts are never negative'\") "
           "retrieve=\"select id, name, amount from t order by id\" update=\"t\" updatewhere=0)\n"
           "column(band=detail id=1 x=\"1\" y=\"1\" height=\"20\" width=\"120\" name=id tabsequence=10)\n"
           "column(band=detail id=2 x=\"130\" y=\"1\" height=\"20\" width=\"100\" name=name tabsequence=20)\n"
           "column(band=detail id=3 x=\"240\" y=\"1\" height=\"20\" width=\"60\" name=amount tabsequence=30 "
           "format=\"#,##0.00\")\n"
           "htmlgen(objectName=\"orders\")\n";
  }
  std::string Sql(const std::string& query) const { return RunCommand("sqlite3", {db_, query}).out; }

  std::filesystem::path dir_;
  std::string db_, definition_;
};

TEST_F(Serve, PostedChangesReachTheDatabaseAndThePageShowsThemFormatted) {
  Served served({definition_, "--db", db_, "--retrieve", "--serve", "html", "127.0.0.1:0"});
  ASSERT_GT(served.Port(), 0);
  const std::string page = served.Request("GET", "/");
  EXPECT_NE(page.find("HTTP/1.1 200"), std::string::npos);
  EXPECT_NE(page.find("<!DOCTYPE html>"), std::string::npos);
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(page.find("box-sizing: border-box"), std::string::npos);
  EXPECT_NE(page.find("function callback(handler, action)"), std::string::npos);
  EXPECT_NE(page.find("\"Ärger &amp; Co\""), std::string::npos);

  // The user edited a name and an amount of the row with the 64-bit key, then pressed Update.
  const std::string edit = served.Request(
      "POST", "/",
      Post("Update", "(orders 0)(0 )((ModifyRow 1 ((1 0 '9007199254740993')) ((2 0 'Tab\there & ü')(3 0 '1234.5'))))"));
  EXPECT_NE(edit.find("HTTP/1.1 303"), std::string::npos) << edit;
  EXPECT_NE(edit.find("Location: /"), std::string::npos);
  EXPECT_EQ(Sql("select name, amount from t where id = 9007199254740993"), "Tab\there & ü|1234.5\n");
  const std::string after = served.Request("GET", "/");
  EXPECT_NE(after.find("VALUE=\"1,234.50\""), std::string::npos);

  // A value the rule refuses stops the post: nothing is written, and the page says why.
  const std::string refused =
      served.Request("POST", "/", Post("Update", "(orders 0)(0 )((ModifyRow 0 ((1 0 '1')) ((3 0 '-4'))))"));
  EXPECT_NE(refused.find("HTTP/1.1 303"), std::string::npos);
  EXPECT_EQ(Sql("select amount from t where id = 1"), "10.5\n");
  const std::string shown = served.Request("GET", "/");
  EXPECT_NE(shown.find("refused (-1): Amounts are never negative"), std::string::npos) << shown;

  // Insert and delete, each with its Update.
  served.Request("POST", "/", Post("Update", "(orders 0)(0 )((InsertRow 3 ((1 0 '4')(2 0 'four')(3 1))))"));
  served.Request("POST", "/", Post("Update", "(orders 0)(0 )((DeleteRow ((1 0 '3'))))"));
  EXPECT_EQ(Sql("select id, name, amount from t order by id"),
            "1|one|10.5\n4|four|\n9007199254740993|Tab\there & ü|1234.5\n");

  // A post larger than 8 MiB is refused whole.
  EXPECT_NE(served.Request("POST", "/", std::string(9u << 20, 'x')).find("HTTP/1.1 413"), std::string::npos);
  EXPECT_NE(served.Request("GET", "/nothing").find("HTTP/1.1 404"), std::string::npos);
  EXPECT_NE(served.End().find("refused (-1): Amounts are never negative"), std::string::npos);
}

// Each refusal shown above the page gives its own reason: a rule's message does not stay for a later post, and an
// update that the database refuses names the database's answer.
TEST_F(Serve, ARefusedPostSaysItsOwnReason) {
  Served served({definition_, "--db", db_, "--retrieve", "--serve", "html", "127.0.0.1:0"});
  ASSERT_GT(served.Port(), 0);
  served.Request("POST", "/", Post("Update", "(orders 0)(0 )((ModifyRow 0 ((1 0 '1')) ((3 0 '-4'))))"));
  EXPECT_NE(served.Request("GET", "/").find("refused (-1): Amounts are never negative"), std::string::npos);
  served.Request("POST", "/", Post("Update", "(orders 0)(0 )((ModifyRow 0 ((1 0 '1')) ((9 0 'x'))))"));
  const std::string badColumn = served.Request("GET", "/");
  EXPECT_NE(badColumn.find("refused (-2): The page names column 9, which this object does not have: its columns "
                           "are 1 to 3.</p>"),
            std::string::npos)
      << badColumn;
  // A second row with key 1.
  served.Request("POST", "/", Post("Update", "(orders 0)(0 )((InsertRow 3 ((1 0 '1')(2 0 'again')(3 1))))"));
  const std::string duplicate = served.Request("GET", "/");
  EXPECT_NE(duplicate.find("refused (-1): "), std::string::npos) << duplicate;
  EXPECT_NE(duplicate.find("UNIQUE"), std::string::npos) << duplicate;
  EXPECT_EQ(Sql("select count(*) from t"), "3\n");
}

// A posted value that its column cannot take is refused with the column's name and the reason, on the page and on
// standard error, and nothing of the post is written.
TEST_F(Serve, APostedValueItsColumnCannotTakeNamesTheColumnAndTheReason) {
  const std::string db = (dir_ / "dated.db").string();
  std::filesystem::remove(db);
  ASSERT_EQ(RunCommand("sqlite3", {db,
                                   "create table t (id integer primary key, note varchar(40), paid date, "
                                   "amount decimal(10,2), qty integer); "
                                   "insert into t values (1, 'one', '2024-05-01', 10.5, 2);"})
                .exitCode,
            0);
  const std::string definition = (dir_ / "dated.rps").string();
  std::ofstream(definition) << "release 11.5;\ndetail(height=24)\n"
                               "table(column=(type=long name=id dbname=\"t.id\" key=yes update=yes) "
                               "column=(type=char(40) name=note dbname=\"t.note\" update=yes) "
                               "column=(type=date name=paid dbname=\"t.paid\" update=yes) "
                               "column=(type=decimal(2) name=amount dbname=\"t.amount\" update=yes) "
                               "column=(type=long name=qty dbname=\"t.qty\" update=yes) "
                               "retrieve=\"select id, note, paid, amount, qty from t\" update=\"t\" updatewhere=0)\n"
                               "column(band=detail id=1 x=\"1\" y=\"1\" height=\"20\" width=\"40\" name=id)\n"
                               "column(band=detail id=2 x=\"50\" y=\"1\" height=\"20\" width=\"200\" name=note)\n"
                               "htmlgen(objectName=\"orders\")\n";
  Served served({definition, "--db", db, "--retrieve", "--serve", "html", "127.0.0.1:0"});
  ASSERT_GT(served.Port(), 0);
  const auto modify = [](const std::string& items) {
    return "(orders 0)(0 )((ModifyRow 0 ((1 0 '1')) (" + items + ")))";
  };
  const struct {
    std::string state, shown;
  } cases[] = {
      {modify("(4 0 'ten')"), "refused (-5): Column amount does not take 'ten': it is not a number."},
      {modify("(4 0 '1e400')"), "refused (-5): Column amount does not take '1e400': the number is too large."},
      {modify("(5 0 '3000000000')"),
       "refused (-5): Column qty does not take '3000000000': the number does not fit the column's type."},
      {modify("(3 0 '2024-13-45')"), "refused (-5): Column paid does not take '2024-13-45': it is not a date."},
      {modify("(2 0 '" + std::string(41, 'x') + "')"),
       "refused (-5): Column note does not take a text of 41 characters: it holds at most 40."},
      {"(orders 0)(0 )((ModifyRow 0 ((1 0 '1')) ((2 0 'unclosed", "refused (-5): The page's state could not be read"},
  };
  for (const auto& c : cases) {
    served.Request("POST", "/", Post("Update", c.state));
    const std::string page = served.Request("GET", "/");
    EXPECT_NE(page.find(c.shown), std::string::npos) << c.state << "\n" << page.substr(page.find("<p class"), 300);
  }
  EXPECT_EQ(RunCommand("sqlite3", {db, "select * from t"}).out, "1|one|2024-05-01|10.5|2\n");
  EXPECT_NE(served.End().find("refused (-5): Column note does not take a text of 41 characters"), std::string::npos);
}

// A posted sort names columns only: an expression in it (which could read files or call the host's scripts) is
// refused with the reason, and the rows keep their order; a plain sort is taken.
TEST_F(Serve, APostedSortThatIsAnExpressionIsRefusedWithTheReason) {
  Served served({definition_, "--db", db_, "--retrieve", "--serve", "html", "127.0.0.1:0"});
  ASSERT_GT(served.Port(), 0);
  const auto sort = [&](std::string text) {
    // An apostrophe within the page state's quoted text carries a tilde before it.
    for (std::size_t at = text.find('\''); at != std::string::npos; at = text.find('\'', at + 2)) text.insert(at, "~");
    served.Request("POST", "/", Post("Sort", "(orders 0)(0 )((SortString '" + text + "'))"));
    return served.Request("GET", "/");
  };
  for (const std::string text : {"upper(name) a", "profilestring('x.ini', 'a', 'b', 'name') d"}) {
    const std::string page = sort(text);
    EXPECT_NE(page.find("refused (-5): The page's sort '" + text +
                        "' is not taken: a page sorts only by columns, named or as #n, each with an optional A or D."),
              std::string::npos)
        << page.substr(page.find("<p class"), 300);
    EXPECT_LT(page.find("\"one\""), page.find("\"three\"")) << text;
  }
  const std::string sorted = sort("name d");
  EXPECT_EQ(sorted.find("recordpane-message\">"), std::string::npos);
  EXPECT_GT(sorted.find("\"one\""), sorted.find("\"three\""));
  EXPECT_NE(served.End().find("The page's sort 'upper(name) a' is not taken"), std::string::npos);
}

// Inputs of objects without a font are sized for the default font: a box 120 pixels wide holds some 17
// characters, not 120.
TEST_F(Serve, InputsWithoutAFontAreSizedForTheDefaultFont) {
  std::ifstream in(definition_);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  text.replace(0, text.find('\n') + 1, "release 11.5;\nrecordpane(units=1)\n");
  std::ofstream(definition_) << text;
  Served served({definition_, "--db", db_, "--retrieve", "--serve", "html", "127.0.0.1:0"});
  ASSERT_GT(served.Port(), 0);
  const std::string page = served.Request("GET", "/");
  std::smatch size;
  ASSERT_TRUE(std::regex_search(page, size, std::regex("NAME=\"id_0\" +SIZE=([0-9]+)"))) << page;
  EXPECT_LT(std::stoi(size[1]), 30);
}

// The served XHTML page, the host's own callback script included, is well-formed XML.
TEST_F(Serve, TheServedXhtmlPageIsWellFormed) {
  if (!std::filesystem::exists("/usr/bin/xmllint")) GTEST_SKIP() << "no xmllint";
  Served served({definition_, "--db", db_, "--retrieve", "--serve", "xhtml", "127.0.0.1:0"});
  ASSERT_GT(served.Port(), 0);
  const std::string answer = served.Request("GET", "/");
  const auto body = answer.find("\r\n\r\n");
  ASSERT_NE(body, std::string::npos) << answer;
  EXPECT_NE(answer.find("function callback(handler, action)"), std::string::npos);
  const std::string page = (dir_ / "served.xhtml").string();
  std::ofstream(page) << answer.substr(body + 4);
  const auto lint = RunCommand("/usr/bin/xmllint", {"--noout", page});
  EXPECT_EQ(lint.exitCode, 0) << lint.err;
}

// The rows on the page hold no lock on the file: while the page is served another connection writes, and the rows
// that a posted update retrieves again show what it wrote and leave the file as free.
TEST_F(Serve, TheServedRowsLeaveTheFileFreeToWrite) {
  Served served({definition_, "--db", db_, "--retrieve", "--serve", "html", "127.0.0.1:0"});
  ASSERT_GT(served.Port(), 0);
  const auto write = [&](const std::string& name) {
    return RunCommand("sqlite3", {db_, ".timeout 0", "update t set name = '" + name + "' where id = 3"});
  };
  const auto first = write("elsewhere");
  EXPECT_EQ(first.exitCode, 0) << first.err;
  served.Request("POST", "/", Post("Update", "(orders 0)(0 )"));
  EXPECT_NE(served.Request("GET", "/").find("\"elsewhere\""), std::string::npos);
  const auto second = write("again");
  EXPECT_EQ(second.exitCode, 0) << second.err;
}

// The changes a served page carries as its own are the object's already: a post that names a page the server made,
// though another was made since, applies only the user's part, whatever form the page's number stands in; a page
// the server never made (a host that keeps no object) has its own changes made again.
TEST_F(Serve, APostFromAServedPageMakesNoneOfThePagesOwnChangesAgain) {
  struct Case {
    std::string kind, head;  // the main part before its number ("N" stands for the page's number)
    bool made;               // whether the number is the page's
    std::string rows;        // the rows in the database after the post
  };
  const std::string three = "3\n";
  for (const Case& c :
       {Case{"html", "N", true, three}, Case{"xhtml", "xsl 0 0 N", true, three},
        Case{"xhtml", "xsl 0 0 (tree 1 4)(SelectNode r1_0) N", true, three}, Case{"html", "0", false, "4\n"}}) {
    SetUp();
    Served served({definition_, "--db", db_, "--retrieve", "--serve", c.kind, "127.0.0.1:0"});
    ASSERT_GT(served.Port(), 0);
    std::string page = served.Request("GET", "/");
    std::smatch script;
    if (std::regex_search(page, script, std::regex("/files/[A-Za-z0-9_]*rows[0-9]*\\.js"))) {
      page = served.Request("GET", script[0]);
    }
    std::smatch number;
    ASSERT_TRUE(std::regex_search(page, number, std::regex("\\(orders -?[0-9]+\\)\\((?:xsl [0-9]+ [0-9]+ )?([0-9]+) ")))
        << page;
    std::string head = c.head;
    if (c.made) head.replace(head.find('N'), 1, number[1].str());
    // Another tab opens the page: the page of the post is no longer the last one made.
    served.Request("GET", "/");
    served.Request("POST", "/",
                   Post("Update", "(orders 0)(" + head + " (InsertRow 3 ((1 0 '77')(2 0 'again')(3 1))))()"));
    EXPECT_EQ(Sql("select count(*) from t"), c.rows) << c.kind << " " << head;
  }
}

// However often a page with a graph is asked for, and however often its rows change, the server's folder holds the
// pictures of the last pages only, and the picture the page names is answered.
TEST_F(Serve, AServedGraphLeavesThePicturesOfTheLastPagesOnly) {
  for (const std::string kind : {"xhtml", "html"}) {
    SCOPED_TRACE(kind);
    SetUp();
    std::ofstream(definition_) << "release 11.5;\nrecordpane(units=1)\ndetail(height=0)\nsummary(height=220)\n"
                                  "table(column=(type=decimal(0) name=id dbname=\"t.id\" key=yes update=yes) "
                                  "column=(type=char(12) name=name dbname=\"t.name\") "
                                  "column=(type=decimal(2) name=amount dbname=\"t.amount\" update=yes) "
                                  "retrieve=\"select id, name, amount from t order by id\" update=\"t\")\n"
                                  "graph(name=sums band=summary x=\"10\" y=\"10\" width=\"300\" height=\"200\" "
                                  "graphtype=\"2\" category=\"name\" values=\"sum(amount for graph)\")\n"
                                  "htmlgen(objectName=\"orders\" htmlVersion=\"4.0\")\n";
    const std::filesystem::path temporary = dir_ / "tmp";
    std::filesystem::remove_all(temporary);
    std::filesystem::create_directories(temporary);
    const char* before = std::getenv("TMPDIR");
    const std::string kept = before != nullptr ? before : "";
    setenv("TMPDIR", temporary.c_str(), 1);
    Served served({definition_, "--db", db_, "--retrieve", "--serve", kind, "127.0.0.1:0"});
    if (before != nullptr) {
      setenv("TMPDIR", kept.c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
    ASSERT_GT(served.Port(), 0);
    std::string page;
    for (int i = 0; i < 24; ++i) {
      // Every third request changes an amount, and with it the picture.
      if (i % 3 == 2) {
        served.Request("POST", "/",
                       Post("none", std::string("(orders 0)(") + (kind == "xhtml" ? "xsl 0 0 " : "") +
                                        "0 )((ModifyRow 0 ((1 0 '1')) ((3 0 '" + std::to_string(i) + "'))))"));
      }
      page = served.Request("GET", "/");
    }
    std::vector<std::string> pictures;
    for (const auto& folder : std::filesystem::directory_iterator(temporary)) {
      for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
        if (file.path().extension() == ".png") pictures.push_back(file.path().filename().string());
      }
    }
    EXPECT_GE(pictures.size(), 1u);
    EXPECT_LE(pictures.size(), 2u) << ::testing::PrintToString(pictures);
    std::smatch named;
    ASSERT_TRUE(std::regex_search(page, named, std::regex("/files/[^\"]+\\.png"))) << page;
    const std::string picture = served.Request("GET", named[0]);
    EXPECT_NE(picture.find("HTTP/1.1 200"), std::string::npos);
    EXPECT_NE(picture.find("image/png"), std::string::npos);
  }
}

// A generated graph fills the display from the background band: on a served XHTML page that shows the band, its
// picture is drawn at the size the window shows (the program's window is 800 by 600 pixels) and stands as large.
TEST_F(Serve, AGeneratedGraphOfTheBackgroundShowsAtTheSizeOfTheWindow) {
  Served served({"--db", db_, "--from-sql", "select name, sum(amount) as total from t group by name",
                 "style(type=graph)", "--modify",
                 "recordpane.htmlgen.renderbackground=yes gr_1.category='name' "
                 "gr_1.values='sum(compute_0002 for graph)'",
                 "--retrieve", "--serve", "xhtml", "127.0.0.1:0"});
  ASSERT_GT(served.Port(), 0);
  const std::string page = served.Request("GET", "/");
  std::smatch named;
  ASSERT_TRUE(std::regex_search(page, named, std::regex("/files/[^\"]+\\.png"))) << page;
  const std::string picture = served.Request("GET", named[0]);
  const std::size_t png = picture.find("\x89PNG\r\n\x1a\n");
  ASSERT_NE(png, std::string::npos) << picture.substr(0, 300);
  EXPECT_EQ(picture.substr(png + 16, 8), std::string("\0\0\x03\x20\0\0\x02\x58", 8)) << "800 by 600 pixels";
  std::smatch sheet;
  ASSERT_TRUE(std::regex_search(page, sheet, std::regex("/files/[^\"]+\\.css"))) << page;
  const std::string styles = served.Request("GET", sheet[0]);
  EXPECT_NE(styles.find("_gr_1{position:absolute;left:0.000in;top:0.000in;width:8.333in;height:6.250in;}"),
            std::string::npos)
      << styles;
}

TEST_F(Serve, ListensOnTheLoopbackAddressOnly) {
  for (const char* address : {"0.0.0.0:8080", "example.org:80", "127.0.0.1:", "127.0.0.1:99999"}) {
    const auto run = RunProgram({definition_, "--serve", "html", address});
    EXPECT_EQ(run.exitCode, 1) << address;
    EXPECT_NE(run.err.find("127.0.0.1 only"), std::string::npos) << run.err;
  }
  const auto xml = RunProgram({definition_, "--serve", "xml", "127.0.0.1:0"});
  EXPECT_EQ(xml.exitCode, 1);
}

}  // namespace
