// The paint pipeline of a graph: what it draws, in which order, and the picture it keeps between paints; the
// title drawn again in place; the picture on the clipboard.

#include "engine/graph/paint_pipeline.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/graph/axis.h"
#include "engine/graph/elements.h"
#include "engine/graph/graph.h"
#include "engine/graph/graph_table.h"
#include "engine/graph/legend.h"
#include "engine/graph/text.h"
#include "platform/window/clipboard.h"
#include "recordpane/graph.h"
#include "recordpane/window.h"
#include "support/virtual_screen.h"

// The tests drive one graph through the exported BGR_ calls and the internal show functions, then
// read the outcome from recorder, raster and metafile contexts. The fixture builds a new 400 by
// 300 graph with test data before each test. The tests watch three pieces of state: the dirty
// flag, the kept bitmap and the painter's element list. A change sets the flag, and the next show
// on a screen repaints the bitmap, clears the flag and copies the bitmap across. The clipboard
// tests also change the process environment and start programs, so they put the environment back
// by scope.
extern char** environ;

namespace rp {
namespace {

using platform::DeviceContext;

// Only the pointer type changes and nothing is copied, so the text must outlive its use. The
// callers pass literals, which live as long as the program.
const RPChar* Chars(const char16_t* text) {
  return reinterpret_cast<const RPChar*>(text);
}

// An environment variable set for the while of a scope, then put back.
class ScopedEnvironment {
 public:
  // The old value is copied into a string before setenv runs, because the pointer from getenv may
  // no longer hold after the environment changes. A null value removes the variable for the scope
  // instead of setting it to an empty text.
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // An empty optional means the variable did not exist before, so it is removed again. A variable
  // that was set but empty comes back as empty. Nested scopes unwind correctly because locals are
  // destroyed in reverse order.
  ~ScopedEnvironment() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
  // A copy would restore the variable a second time, possibly in the middle of another scope.
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  // Only the pointer is kept, and the destructor reads it again, so the name must outlive the
  // object.
  const char* name_;
  std::optional<std::string> old_;
};

class PaintPipeline : public ::testing::Test {
 protected:
  void SetUp() override {
    handle = BGR_CreateGraph(nullptr, nullptr, 0, 400, 300);
    ASSERT_NE(handle, nullptr);
    // This pointer is borrowed from the handle. The graph is destroyed through the handle, and the
    // pointer must not be used after that.
    graph = bgrResolveGraph(reinterpret_cast<BGRHandleValue>(handle));
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(BGR_CreateTestData(handle), 0);
  }
  void TearDown() override { BGR_DestroyGraph(handle); }

  // The clicked-object types of the elements of the last paint.
  std::set<std::int32_t> ElementTypes() {
    // The set folds repeated types together, so it tells which kinds were painted but neither how
    // many nor in what order.
    std::set<std::int32_t> types;
    for (const BGRElement* element : graph->Painter().Elements()) types.insert(element->Tag().objectType);
    return types;
  }
  // Arguments are dropped, so a comparison fixes the number and order of the calls but not where
  // they draw.
  static std::vector<std::string> CallNames(const DeviceContext& recorder) {
    std::vector<std::string> names;
    for (const auto& call : recorder.Recorded()) names.push_back(call.name);
    return names;
  }

  BGRGraphHandle handle = nullptr;
  BGRGraph* graph = nullptr;
};

TEST_F(PaintPipeline, AShownGraphIsPaintedOnceAndShownAgainByOneBlockTransfer) {
  auto screen = DeviceContext::CreateRecorder();
  bgrShowGraph(*graph, *screen, 10, 20, 400, 300);
  ASSERT_NE(graph->bitmap, nullptr);
  EXPECT_FALSE(graph->dirty);
  EXPECT_EQ(CallNames(*screen), std::vector<std::string>{"StretchBlt"}) << "the picture is painted off the screen";
  // This is a copy of the element pointers. Later checks compare them as addresses and never
  // dereference them, since a repaint replaces the elements.
  const std::vector<BGRElement*> painted = graph->Painter().Elements();
  ASSERT_FALSE(painted.empty());

  auto again = DeviceContext::CreateRecorder();
  bgrShowGraph(*graph, *again, 10, 20, 400, 300);
  EXPECT_EQ(CallNames(*again), std::vector<std::string>{"StretchBlt"});
  EXPECT_EQ(graph->Painter().Elements(), painted) << "a clean graph is not painted again";

  // A change paints once more, at the next show.
  BGR_SetGraphType(handle, static_cast<std::int32_t>(BGRGraphType::Line));
  EXPECT_TRUE(graph->dirty);
  auto changed = DeviceContext::CreateRecorder();
  bgrShowGraph(*graph, *changed, 10, 20, 400, 300);
  EXPECT_FALSE(graph->dirty);
  EXPECT_NE(graph->Painter().Elements(), painted);
}

TEST_F(PaintPipeline, TheSizeSetsMarginsTextSizesAndTicksAndANewSizeDropsThePicture) {
  struct Case {
    int width, height;
    int horizontalMargin, verticalMargin, titleHeight, legendHeight, majorTick, minorTick;
  };
  // Both margins are 8 percent of their side, rounded: 900 wide gives 72, and 160 high gives 12.8,
  // so 13. Text and ticks shrink with the height even when the width grows: from 400 x 300 to 900
  // x 160 the title drops from 22 to 12. The smallest case takes both tick lengths down to 0.
  const Case cases[] = {
      {100, 50, 8, 4, 3, 2, 0, 0},
      {400, 300, 32, 24, 22, 15, 4, 2},
      {900, 160, 72, 13, 12, 8, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    // The screen is larger than the largest case, so the bitmap size checked below can only come
    // from the requested size. The same graph serves all cases, so each later one must replace the
    // bitmap left by the one before.
    auto screen = DeviceContext::CreateRaster(1000, 400);
    bgrShowGraph(*graph, *screen, 0, 0, c.width, c.height);
    ASSERT_NE(graph->bitmap, nullptr);
    EXPECT_EQ(graph->bitmap->DeviceSize().cx, c.width);
    EXPECT_EQ(graph->bitmap->DeviceSize().cy, c.height);
    EXPECT_EQ(graph->horizontalMargin, c.horizontalMargin);
    EXPECT_EQ(graph->verticalMargin, c.verticalMargin);
    EXPECT_EQ(graph->TextObject(bgr_text_kind::kTitle)->font.height, c.titleHeight);
    EXPECT_EQ(graph->legend->legendText.font.height, c.legendHeight);
    EXPECT_EQ(graph->valueAxis->majorTickLength, c.majorTick);
    EXPECT_EQ(graph->valueAxis->minorTickLength, c.minorTick);
  }
}

TEST_F(PaintPipeline, PaperAndMetafilesAreDrawnOnDirectlyWithoutAPicture) {
  auto metafile = DeviceContext::CreateMetafile(400, 300);
  // An update needs a context that can have a picture kept for it, so a metafile is refused with
  // -1 and the graph stays dirty.
  EXPECT_EQ(bgrUpdateGraph(*graph, *metafile), -1);
  EXPECT_TRUE(graph->dirty);
  bgrShowGraph(*graph, *metafile, 0, 0, 400, 300);
  EXPECT_EQ(graph->bitmap, nullptr);
  // Finishing the metafile yields its bytes, so it has to come after the show.
  const std::optional<std::string> bytes = metafile->FinishMetafile();
  ASSERT_TRUE(bytes.has_value());
  // The bound is loose on purpose of the check: an almost empty metafile fails, while small
  // changes in the drawing do not.
  EXPECT_GT(bytes->size(), 2000u) << "the graph's shapes as records";

  // A direct show moves the origin for the paint only.
  auto recorder = DeviceContext::CreateRecorder();
  // A starting origin other than zero tells a true restore apart from a reset to 0, 0.
  recorder->SetViewportOrigin({3, 4});
  bgrShowGraphDirect(*graph, *recorder, *recorder, 50, 60, 400, 300);
  EXPECT_EQ(recorder->ViewportOrigin().x, 3);
  EXPECT_EQ(recorder->ViewportOrigin().y, 4);
  // A show by way of the bitmap would leave a single StretchBlt here, so more than ten calls mean
  // the shapes went straight to the context.
  EXPECT_GT(recorder->Recorded().size(), 10u) << "the shapes themselves";
  EXPECT_EQ(graph->bitmap, nullptr);
}

// The elements of a paint in the order they were made: the title, the legend, the axes and the data.
TEST_F(PaintPipeline, TheTitleAndLegendComeFirstAndFlatLinesLieOverTheirAxes) {
  const auto isAxis = [](std::int32_t type) { return type >= 9 && type <= 11; };
  const auto isData = [](std::int32_t type) { return type == 2; };
  struct Case {
    BGRGraphType type;
    bool axesAfterData;  // the front pass of the axes follows the data
  };
  for (const Case& c :
       {Case{BGRGraphType::Line, false}, Case{BGRGraphType::Line3D, true}, Case{BGRGraphType::Column, true}}) {
    SCOPED_TRACE(static_cast<std::int32_t>(c.type));
    BGR_SetGraphType(handle, static_cast<std::int32_t>(c.type));
    // The test data is made again after each change of type, so every case paints data made under
    // its own type.
    BGR_CreateTestData(handle);
    auto screen = DeviceContext::CreateRaster(400, 300);
    bgrShowGraph(*graph, *screen, 0, 0, 400, 300);
    const std::vector<BGRElement*> elements = graph->Painter().Elements();
    ASSERT_FALSE(elements.empty());
    EXPECT_EQ(elements.front()->Tag().objectType, 4) << "the title first";
    // The two first positions start at the element count, which no index can reach, so it stands
    // for not found. A missing data element then fails the assertion below, and a missing legend
    // fails the comparison with the first data element.
    std::size_t firstData = elements.size(), lastData = 0, lastAxis = 0, firstLegend = elements.size();
    for (std::size_t i = 0; i < elements.size(); ++i) {
      const std::int32_t type = elements[i]->Tag().objectType;
      // The comma joins both assignments under the one condition. The first position keeps its
      // minimum while the last is simply overwritten as the index grows.
      if (isData(type)) firstData = std::min(firstData, i), lastData = i;
      if (isAxis(type)) lastAxis = i;
      if (type == 8) firstLegend = std::min(firstLegend, i);
    }
    ASSERT_LT(firstData, elements.size());
    EXPECT_LT(firstLegend, firstData) << "the legend before the data";
    if (c.axesAfterData) {
      // Comparing the last axis element with the last data element shows that an axis pass runs
      // after all the data. It leaves open whether another pass ran before.
      EXPECT_GT(lastAxis, lastData);
    } else {
      EXPECT_LT(lastAxis, firstData);
    }
  }
}

TEST_F(PaintPipeline, WithoutRoomForAPlotOnlyTheTitleBackgroundAndLegendArePainted) {
  auto screen = DeviceContext::CreateRaster(400, 300);
  bgrShowGraph(*graph, *screen, 0, 0, 400, 300);
  // This show with enough room proves that data points do appear, so their absence in the narrow
  // show below means something.
  EXPECT_TRUE(ElementTypes().contains(2)) << "data points on a graph with room";
  // A graph too narrow for its plot.
  BGR_SetLegend(handle, 2);
  bgrShowGraph(*graph, *screen, 0, 0, 10, 300);
  // These two assertions come before the loop because a loop over an empty set would pass without
  // checking anything.
  ASSERT_TRUE(ElementTypes().contains(4));
  ASSERT_TRUE(ElementTypes().contains(8));
  // The title, the legend's box and its keys (which report their series); no axis and no data point.
  for (const std::int32_t type : ElementTypes()) {
    EXPECT_TRUE(type == 4 || type == 8 || type == 1) << "object type " << type;
  }
}

TEST_F(PaintPipeline, ATitleOfAsManyLinesIsDrawnIntoTheKeptPictureInPlace) {
  auto screen = DeviceContext::CreateRaster(400, 300);
  bgrShowGraph(*graph, *screen, 0, 0, 400, 300);
  // The pixels are copied out here because the title is later drawn into this same bitmap.
  const std::vector<std::uint32_t> before = graph->bitmap->Pixels();
  const std::vector<BGRElement*> elements = graph->Painter().Elements();

  ASSERT_EQ(BGR_SetTitle(handle, Chars(u"Monthly sales, Zürich")), 0);
  // The graph must still be clean: the new title has one line like the old one, so the layout
  // holds and no full repaint is due.
  EXPECT_FALSE(graph->dirty);
  const std::vector<std::uint32_t> after = graph->bitmap->Pixels();
  // Pixels lie row by row in a picture 400 wide, so index 850 is in row 2.
  const auto rowOf = [](std::size_t index) { return static_cast<int>(index / 400); };
  int changed = 0, changedBelowTitle = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    ++changed;
    // Area 0 of the layout holds the title, and one extra row is allowed below it. With a top of
    // 24 and a height of 22, row 47 would still pass and row 48 would count as a stray change.
    if (rowOf(i) > graph->layout.y[0] + graph->layout.cy[0] + 1) ++changedBelowTitle;
  }
  // Without a lower bound, a title that was never drawn would also pass the check that nothing
  // changed below it.
  EXPECT_GT(changed, 50);
  EXPECT_EQ(changedBelowTitle, 0) << "only the title area is drawn again";
  EXPECT_EQ(graph->Painter().Elements().size(), elements.size()) << "the title element is replaced";

  // Another count of lines changes the layout: the graph is painted again at the next show.
  ASSERT_EQ(BGR_SetTitle(handle, Chars(u"Monthly sales~nZürich")), 0);
  // The ~n in the text starts a second line, so the title needs another height and drawing in
  // place is not enough.
  EXPECT_TRUE(graph->dirty);
}

// Scatter x values below zero are left out of the x axis' range only when that axis is logarithmic; a logarithmic
// value axis does not change the x axis.
TEST_F(PaintPipeline, ScatterXAxesLeaveOutNegativeXOnlyWhenTheyAreLogarithmic) {
  BGR_SetGraphType(handle, static_cast<std::int32_t>(BGRGraphType::Scatter));
  BGR_Reset(handle, 1);
  ASSERT_GE(BGR_CreateSeries(handle, Chars(u"Messung"), 0), 1);
  for (const auto& [x, y] : {std::pair{-40.0, 12.0}, std::pair{5.0, 30.0}, std::pair{60.0, 250.0}}) {
    // The x value comes first and the y value second. All y values are positive, so a logarithmic
    // value axis has no reason to drop a point.
    const double values[2] = {x, y};
    ASSERT_GE(BGR_InsertItemDouble(handle, 1, 0, values, 2), 0);
  }
  struct Case {
    std::int32_t categoryScale, valueScale;
    bool negativeShown;
  };
  // The middle case is the telling one: only the value axis is logarithmic, and x = -40 must still
  // be in the range. In the last case just 5 and 60 remain to set the x range.
  for (const Case& c : {Case{0, 0, true}, Case{0, 1, true}, Case{1, 0, false}}) {
    SCOPED_TRACE(std::to_string(c.categoryScale) + " " + std::to_string(c.valueScale));
    // Axis 1 is the x axis and axis 2 the value axis. Both are set in every pass because the graph
    // carries its scales over from the case before.
    BGR_SetAxisScaleType(handle, 1, c.categoryScale);
    BGR_SetAxisScaleType(handle, 2, c.valueScale);
    auto screen = DeviceContext::CreateRaster(400, 300);
    bgrShowGraph(*graph, *screen, 0, 0, 400, 300);
    EXPECT_EQ(graph->categoryAxis->min <= -40.0, c.negativeShown) << "x axis from " << graph->categoryAxis->min;
  }
}

TEST_F(PaintPipeline, TheShowDoorsTakeTheContextsOfTheWindowDoorsOnly) {
  // The array is written out character by character and needs its closing 0, since no literal adds
  // one.
  constexpr RPChar kClass[] = {'g', 'r', 'a', 'p', 'h', '.', 's', 'h', 'o', 'w', 0};
  rpwRegisterClass(kClass, &rpwDefWindowProc);
  const RPHwnd window = rpwCreateWindow(0, kClass, nullptr, RP_WS_POPUP, 0, 0, 500, 400, 0, 0, 0);
  ASSERT_NE(window, 0u);
  const RPHdc dc = rpwGetDC(window);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(BGR_UpdateGraph(handle, dc), 0);
  EXPECT_FALSE(graph->dirty);
  EXPECT_EQ(BGR_ShowGraph(handle, dc, 5, 5, 400, 300), 0);
  EXPECT_EQ(BGR_ShowGraphDirect(handle, dc, dc, 5, 5, 400, 300), 0);
  // A context that no window door handed out, or one given back, is refused.
  auto stray = DeviceContext::CreateRaster(10, 10);
  // This points to a live context, yet it must be refused: what counts is that a window call
  // handed the handle out, not that the pointer is valid.
  const auto strayHandle = reinterpret_cast<RPHdc>(stray.get());
  EXPECT_EQ(BGR_ShowGraph(handle, strayHandle, 0, 0, 400, 300), -1);
  // One unknown handle of the two is enough to refuse the call.
  EXPECT_EQ(BGR_ShowGraphDirect(handle, dc, strayHandle, 0, 0, 400, 300), -1);
  EXPECT_EQ(rpwReleaseDC(window, dc), 1);
  // The handle has the same value that was accepted above. Releasing it is what makes it
  // unacceptable.
  EXPECT_EQ(BGR_UpdateGraph(handle, dc), -1);
  EXPECT_EQ(BGR_ShowGraph(nullptr, dc, 0, 0, 400, 300), -1);
  rpwDestroyWindow(window);
}

TEST(GraphPaintNames, TypeNamesAndChecks) {
  // Type 17 separates the two functions: it has a name, yet the check turns it into 88 just like
  // the nameless 18 and -1.
  const struct {
    std::int32_t type;
    const char16_t* name;  // null: none
    std::int32_t checked;
  } cases[] = {{0, u"Area", 0},      {12, u"Pie", 12},  {16, u"3D Line", 16},
               {17, u"Invalid", 88}, {18, nullptr, 88}, {-1, nullptr, 88}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const char16_t* name = bgrGraphTypeName(static_cast<BGRGraphType>(c.type));
    if (c.name == nullptr) {
      EXPECT_EQ(name, nullptr);
    } else {
      ASSERT_NE(name, nullptr);
      EXPECT_EQ(std::u16string(name), std::u16string(c.name));
    }
    EXPECT_EQ(static_cast<std::int32_t>(bgrCheckGraphType(c.type)), c.checked);
  }
}

// Runs `argv` with its standard output into `path`; its exit status, or -1.
int RunInto(const std::vector<std::string>& argv, const std::string& path) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptor 1 is opened on the file in the child only, so the test's own output is untouched.
  // Truncation keeps bytes of an earlier, longer file from trailing the new ones.
  posix_spawn_file_actions_addopen(&actions, 1, path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> args;
  // The spawn call wants pointers to non-const characters. They point into argv, which outlives
  // the call.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  // The program is looked up on PATH, and the child gets the current environment, including a
  // DISPLAY set by a scope in the test. The call returns an error number directly, with 0 for
  // success.
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit status, so it is reported as -1, like a failed start.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(PaintPipeline, TheClipboardTakesThePictureAsAPngAndFailsWithoutItsProgram) {
  {
    // Headless: the picture stays in the process, painted first for a dirty graph.
    const ScopedEnvironment headless("DISPLAY", nullptr);
    EXPECT_TRUE(graph->dirty);
    ASSERT_EQ(BGR_Clipboard(handle), 0);
    EXPECT_FALSE(graph->dirty);
    ASSERT_NE(graph->bitmap, nullptr);
    EXPECT_EQ(platform::GetClipboardPicture(), graph->bitmap->EncodePng());
  }
  {
    // A display, but no program to hand the picture to.
    const ScopedEnvironment display("DISPLAY", ":97");
    const ScopedEnvironment path("PATH", "/nonexistent");
    // The graph is clean and has its bitmap from the block above, so -2 comes from the hand-over
    // and not from painting.
    EXPECT_EQ(BGR_Clipboard(handle), -2);
  }
}

TEST_F(PaintPipeline, UnderAnXServerTheClipboardGivesTheSnapshotBack) {
  if (!testing::OnPath("Xvfb") || !testing::OnPath("xclip")) GTEST_SKIP() << "Xvfb and xclip are needed";
  testing::VirtualScreen server;
  ASSERT_FALSE(server.Name().empty());
  // This scope is declared after the server, so DISPLAY is put back before the server goes away.
  const ScopedEnvironment display("DISPLAY", server.Name().c_str());
  BGR_SetTitle(handle, Chars(u"Äpfel und Birnen"));
  ASSERT_EQ(BGR_Clipboard(handle), 0);
  const std::string snapshot = bgrGraphPicturePng(*graph);
  ASSERT_FALSE(snapshot.empty());
  // The process id keeps test runs at the same time from writing to the same file.
  const std::string out = ::testing::TempDir() + "rp-graph-clipboard-" + std::to_string(::getpid()) + ".png";
  ASSERT_EQ(RunInto({"xclip", "-o", "-selection", "clipboard", "-t", "image/png"}, out), 0);
  // The comparison is byte for byte, so the clipboard must return the same encoded PNG and not
  // merely an equal image.
  EXPECT_EQ(ReadFile(out), snapshot);
  std::filesystem::remove(out);
}

}  // namespace
}  // namespace rp
