// A host explodes a slice of the pie example's graph object through the graph functions, as a host does when the
// graph is built; the picture shows it until the rows change.

#include <fstream>
#include <iterator>
#include <string>

#include "engine/api/engine_fixture.h"
#include "recordpane/control.h"
#include "recordpane/database.h"
#include "recordpane/graph.h"
#include "recordpane/messages.h"
#include "recordpane/recordpane.h"
#include "recordpane/window.h"

namespace rp::testing {
namespace {

// Binary mode keeps the bytes as they are on disk, which the picture comparisons need. A path that
// does not open gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
// Widens byte by byte, so only ASCII text keeps its meaning; a character of two UTF-8 bytes would
// become two units.
std::u16string U(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}
// The pointer goes into the caller's string and lives no longer than it; a temporary passed here
// lasts until the end of the full call expression.
const RPChar* R(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}

class ExplodedPie : public EngineFixture {};

TEST_F(ExplodedPie, TheLargestSliceMovesOutAndStaysOutUntilTheRowsChange) {
  const std::string examples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";
  const std::u16string definition = U(ReadFile(examples + "graphs/pie.rps"));
  RPChar error[256] = {0};
  ::RPObject object = rpCompile(R(definition), error, 256, nullptr);
  ASSERT_NE(object, nullptr);
  handles.push_back(reinterpret_cast<InstanceHandle>(object));
  const RPHwnd window = rpCreateWindow(nullptr, nullptr, RP_WS_CHILD, 0, 0, 640, 440, H(parent), 7, nullptr, object);
  RPDbTransaction transaction = rpOpenTransaction(R(U(examples + "sales.sql")), nullptr, 0);
  ASSERT_NE(transaction, nullptr);
  ASSERT_EQ(rpSetTrans(window, transaction), 0);
  ASSERT_GE(rpRetrieve(window, nullptr, 0), 0);

  const std::u16string name = u"share";
  // Asks for the handle at each use, because a retrieve makes the graph again and a kept handle
  // could name the old one.
  auto graph = [&] {
    return reinterpret_cast<BGRGraphHandle>(
        rpwSendMessage(window, RPM_GETGRAPH, 0, reinterpret_cast<RPLParam>(name.c_str())));
  };
  ASSERT_NE(graph(), nullptr);
  const std::string whole = ::testing::TempDir() + "exploded_pie_whole.png";
  const std::string exploded = ::testing::TempDir() + "exploded_pie.png";
  ASSERT_EQ(rpPaintToPng(window, whole.c_str()), 1);

  std::int32_t largest = 1;
  // Positions count from 1. The strict comparison keeps the first of equal slices: values 3, 9, 9
  // give 2.
  for (std::int32_t j = 2; j <= BGR_GetItemCount(graph(), 1); ++j) {
    if (BGR_GetItemNumber(graph(), 1, j, 1) > BGR_GetItemNumber(graph(), 1, largest, 1)) largest = j;
  }
  ASSERT_EQ(BGR_SetItemPieExplodePercent(graph(), 1, largest, 25), 0);
  ASSERT_EQ(rpPaintToPng(window, exploded.c_str()), 1);
  // Comparing inside EXPECT_TRUE keeps the bytes of both pictures out of a failure message;
  // EXPECT_NE would print them.
  EXPECT_TRUE(ReadFile(whole) != ReadFile(exploded)) << "the slice did not move";
  std::int32_t percent = 0;
  // Read after painting, so this also shows that drawing leaves the percentage in place.
  EXPECT_EQ(BGR_GetItemPieExplodePercent(graph(), 1, largest, &percent), 0);
  EXPECT_EQ(percent, 25);

  // New rows make the graph again, whole.
  const std::string again = ::testing::TempDir() + "exploded_pie_again.png";
  ASSERT_GE(rpRetrieve(window, nullptr, 0), 0);
  ASSERT_EQ(rpPaintToPng(window, again.c_str()), 1);
  // Equal bytes need both the same rows and a slice back at its place.
  EXPECT_TRUE(ReadFile(whole) == ReadFile(again));
  rpCloseTransaction(transaction);
}

}  // namespace
}  // namespace rp::testing
