// Graph objects in a control's paint: on the screen, in print preview and on paper, in their own box or filling
// the display.

#include "engine/paint/objects/graph_painter.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/api/engine_fixture.h"
#include "platform/draw/device_context.h"
#include "platform/draw/picture.h"
#include "recordpane/control.h"
#include "recordpane/database.h"
#include "recordpane/recordpane.h"
#include "recordpane/window.h"

// Handed to posix_spawnp so that the child inherits this process's environment. POSIX leaves the
// declaration to the program.
extern char** environ;

namespace rp::testing {
namespace {

// Widens byte by byte, which is right for ASCII only: a UTF-8 "ü" would become two units. The
// sales script with its umlauts is therefore written to disk as bytes and does not pass through
// here.
std::u16string U(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}
// The pointer is into `text` and lives no longer than it. A temporary argument lasts to the end of
// the full expression, long enough for the call it is passed to.
const RPChar* R(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}

// A year's revenue of two branches; the first series of a graph is red, the second green.
constexpr const char* kSales =
    "create table sales (id integer primary key, branch varchar(20), month varchar(3), revenue numeric(10,2));\n"
    "insert into sales values (1, 'Nordstadt', 'Jan', 2400.50), (2, 'Nordstadt', 'Feb', 2100),\n"
    " (3, 'Südhafen', 'Jan', 3300), (4, 'Südhafen', 'Feb', 3150.25), (5, 'Nordstadt', 'Mar', 2600);\n";

// Pixels of pure red, and the rightmost column that holds one; from a raster of 0x00RRGGBB.
struct RedPixels {
  int count = 0;
  // Stays -1 when there is no red.
  int rightmost = -1;
};
RedPixels CountRed(const std::vector<std::uint32_t>& pixels, int width) {
  RedPixels red;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // The mask drops the top byte. Blended edge pixels are not counted, as the match is exact.
    if ((pixels[i] & 0xFFFFFF) != 0xFF0000) continue;
    ++red.count;
    // Pixels lie row by row, so the remainder is the column: index 1290 at width 640 is column 10
    // of row 2.
    red.rightmost = std::max(red.rightmost, static_cast<int>(i % static_cast<std::size_t>(width)));
  }
  return red;
}

RedPixels CountRedInPng(const std::string& path) {
  const auto picture = platform::Picture::LoadFile(path);
  // An unreadable picture counts as no red, which fails the callers' lower limits on the count.
  if (!picture) return {};
  const platform::Size size = picture->SourceSize();
  auto raster = platform::DeviceContext::CreateRaster(size.cx, size.cy);
  raster->DrawPicture(*picture, {0, 0, size.cx, size.cy});
  return CountRed(raster->Pixels(), size.cx);
}

// The red of the first page of a PDF, rasterised by pdftoppm; reddish counts, for the antialiased edges.
int CountRedInPdf(const std::string& pdf) {
  const std::string prefix = pdf + "-page";
  // Only page 1 is rendered, at 48 dpi to keep the raster small.
  std::vector<std::string> argv = {"pdftoppm", "-r", "48", "-f", "1", "-l", "1", pdf, prefix};
  std::vector<char*> args;
  // The pointers refer to the strings in `argv`, which must not change or go away before the
  // spawn; the list ends with a null pointer.
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = 0;
  // Returns -1 if the tool cannot be started. If it starts but writes no page, width and height
  // stay 0 and the result is 0; both miss the caller's limit of 50.
  if (posix_spawnp(&pid, "pdftoppm", nullptr, nullptr, args.data(), environ) != 0) return -1;
  int status = 0;
  // The page file is complete only once the child has ended.
  waitpid(pid, &status, 0);
  std::ifstream ppm(prefix + "-1.ppm", std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  ppm >> magic >> width >> height >> maximum;
  // Skips the single whitespace byte after the header; otherwise every colour sample would be read
  // one byte off.
  ppm.get();
  int red = 0;
  for (int i = 0; i < width * height && ppm; ++i) {
    // Declarators in one declaration are evaluated from left to right, so the bytes arrive as red,
    // green and blue.
    const int r = ppm.get(), g = ppm.get(), b = ppm.get();
    red += r > 200 && g < 60 && b < 60;
  }
  std::filesystem::remove(prefix + "-1.ppm");
  return red;
}

class GraphPainter : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Process id and test name keep tests that run at the same time out of each other's files.
    directory = ::testing::TempDir() + "rp-graph-painter-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(directory);
    const std::string script = directory + "/sales.sql";
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the transaction opens it.
    std::ofstream(script) << kSales;
    const std::u16string target(script.begin(), script.end());
    transaction = rpOpenTransaction(R(target), nullptr, 0);
    ASSERT_NE(transaction, nullptr);
  }
  // Undoes SetUp in reverse: the transaction is closed before its script is deleted, and the base
  // fixture goes last.
  void TearDown() override {
    rpCloseTransaction(transaction);
    std::filesystem::remove_all(directory);
    EngineFixture::TearDown();
  }

  // Builds a window with one graph, filled from the sales table. The attributes are appended
  // inside the graph's clause. The detail band has no height, so the graph in the summary is all
  // there is to see.
  RPHwnd Open(const std::string& graphAttributes) {
    const std::u16string text =
        U("release 11.5;\nrecordpane(units=1 color=16777215)\ndetail(height=0)\nsummary(height=260)\n"
          "table(column=(type=long name=id dbname=\"id\") column=(type=char(20) name=branch dbname=\"branch\") "
          "column=(type=char(3) name=month dbname=\"month\") column=(type=number name=revenue dbname=\"revenue\") "
          "retrieve=\"select id, branch, month, revenue from sales order by id\")\n"
          "graph(name=sales band=summary x=\"10\" y=\"10\" width=\"300\" height=\"220\" graphtype=\"7\" "
          "series=\"branch\" category=\"month\" values=\"sum(revenue for graph)\" color=\"0\" backcolor=\"16777215\" " +
          graphAttributes + ")\n");
    RPChar error[256] = {0};
    ::RPObject object = rpCompile(R(text), error, 256, nullptr);
    EXPECT_NE(object, nullptr);
    handles.push_back(reinterpret_cast<InstanceHandle>(object));
    const RPHwnd window = rpCreateWindow(nullptr, nullptr, RP_WS_CHILD, 0, 0, 640, 300, H(parent), 7, nullptr, object);
    // The transaction has to be set before the retrieve, which runs its select through it.
    EXPECT_EQ(rpSetTrans(window, transaction), 0);
    EXPECT_GE(rpRetrieve(window, nullptr, 0), 0);
    return window;
  }

  std::string directory;
  RPDbTransaction transaction = nullptr;
};

TEST_F(GraphPainter, AGraphObjectIsShownPreviewedAndPrinted) {
  const RPHwnd window = Open("");
  const std::string screen = directory + "/screen.png";
  ASSERT_EQ(rpPaintToPng(window, screen.c_str()), 1);
  const RedPixels shown = CountRedInPng(screen);
  EXPECT_GT(shown.count, 300) << "the first branch's columns";
  // The box ends at 10 + 300 = 310, which leaves ten pixels of tolerance.
  EXPECT_LT(shown.rightmost, 320) << "inside the object's box";

  RPChar* answer = rpModify(window, R(u"recordpane.print.preview=yes"));
  // The caller owns the string returned by rpModify, so it is freed after both calls.
  rpStgFree(answer);
  const std::string preview = directory + "/preview.png";
  ASSERT_EQ(rpPaintToPng(window, preview.c_str()), 1);
  EXPECT_GT(CountRedInPng(preview).count, 100) << "the preview shows the graph on its page";

  answer = rpModify(window, R(u"recordpane.print.preview=no"));
  rpStgFree(answer);
  const std::string pdf = directory + "/paper.pdf";
  ASSERT_GE(rpPrintToPdf(window, pdf.c_str()), 0);
  EXPECT_GT(CountRedInPdf(pdf), 50) << "the graph is drawn onto the page";
}

TEST_F(GraphPainter, AGraphThatSizesToTheDisplayFillsTheControl) {
  const RPHwnd window = Open("sizetodisplay=1");
  const std::string screen = directory + "/screen.png";
  ASSERT_EQ(rpPaintToPng(window, screen.c_str()), 1);
  const RedPixels shown = CountRedInPng(screen);
  EXPECT_GT(shown.count, 300);
  // Beyond 310, where the box in the definition ends, so the graph must have grown with the
  // 640-pixel window.
  EXPECT_GT(shown.rightmost, 400) << "the graph spans the whole client width";
}

}  // namespace
}  // namespace rp::testing
