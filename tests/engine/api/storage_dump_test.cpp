/*
 * Checks the text report that rpStorageDump writes about the memory blocks an instance holds for
 * its host. The test dumps before any allocation and again after three blocks are taken and one is
 * given back, both times into one file, then compares the whole text. The closing calls try a null
 * file name, a path that cannot be opened and a zero window.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/api/engine_fixture.h"
#include "recordpane/callin.h"
#include "recordpane/report.h"
#include "runtime/files/text_encoding.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

class StorageDump : public EngineFixture {};

TEST_F(StorageDump, TheBlocksHeldForTheHostAreListedInTheOrderTheyWereHandedOut) {
  Compiled compiled = Compile(
      "release 11.5;\nrecordpane(units=1 processing=0)\nheader(height=0)\ndetail(height=20)\nsummary(height=0)\n"
      "footer(height=0)\ntable(column=(type=long name=id dbname=\"id\"))\n");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  // Bound before the move below, which leaves compiled.instance empty.
  RPInstance& instance = *compiled.instance;
  const InstanceHandle handle = AdoptInstance(std::move(compiled.instance));
  handles.push_back(handle);
  const RPHwnd window = H(NewControl(instance));

  const std::filesystem::path report =
      std::filesystem::path(::testing::TempDir()) / ("rp-storage-dump-" + std::to_string(getpid()) + ".txt");
  // The dump appends, so a file left by an earlier process with the same id would put extra lines
  // before the expected text.
  std::filesystem::remove(report);
  const std::u16string path = runtime::Utf8ToUtf16(report.string());
  const auto* file = reinterpret_cast<const RPChar*>(path.c_str());
  EXPECT_EQ(rpStorageDump(window, file), 0);

  IKF_RP_ExternalFunctions* x = CreateExternalFunctions();
  void* blocks[3] = {nullptr, nullptr, nullptr};
  ASSERT_EQ(x->table->AllocMemory(x, O(handle), 16, &blocks[0]), 1);
  ASSERT_EQ(x->table->AllocMemory(x, O(handle), 0, &blocks[1]), 1);
  ASSERT_EQ(x->table->AllocMemory(x, O(handle), 64, &blocks[2]), 1);
  ASSERT_EQ(x->table->FreeMemory(x, O(handle), blocks[0]), 1);
  EXPECT_EQ(rpStorageDump(window, file), 0);
  x->table->Release(x);

  std::ifstream in(report);
  std::stringstream text;
  text << in.rdbuf();
  // With the first block freed, 0 + 64 = 64 bytes remain in 2 blocks, which keep their numbers 2
  // and 3; the zero-byte block is counted and listed too.
  EXPECT_EQ(text.str(),
            "blocks held for the host: 0, 0 bytes\n"
            "blocks held for the host: 2, 64 bytes\nblock 2: 0 bytes\nblock 3: 64 bytes\n");
  std::filesystem::remove(report);

  EXPECT_EQ(rpStorageDump(window, nullptr), 0) << "to the standard error output";
  // The report was just removed, so the folders in this path do not exist and the dump fails.
  const std::u16string nowhere = runtime::Utf8ToUtf16((report / "no" / "such").string());
  EXPECT_EQ(rpStorageDump(window, reinterpret_cast<const RPChar*>(nowhere.c_str())), -1);
  EXPECT_EQ(rpStorageDump(0, file), -5);
  EXPECT_FALSE(std::filesystem::exists(report));
}

}  // namespace
}  // namespace rp::testing
