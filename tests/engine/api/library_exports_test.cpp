/*
 * Checks the exports that compile, load, save and free objects, with directories on disk serving
 * as libraries. The fixture empties a directory tree before a test and removes it afterwards;
 * tests put definitions (.rps) there and let rpSaveLibrary write compiled forms (.rpo). An object
 * belongs to the caller until rpFree, unless a window is created on it: destroying that window
 * ends the object too. Tests that show an object therefore have no rpFree that succeeds.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "recordpane/control.h"
#include "recordpane/recordpane.h"
#include "recordpane/window.h"

namespace rp {
namespace {

namespace fs = std::filesystem;

// Reinterprets the pointer without copying, so the text must outlive its use. Null stays null,
// which the failure cases rely on to pass a null entry.
const RPChar* Units(const char16_t* text) {
  return reinterpret_cast<const RPChar*>(text);
}

class LibraryExports : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's files. The
    // removal that follows clears what an earlier run with the same id may have left.
    root_ = fs::path(::testing::TempDir()) / ("rp-libraries-" + std::to_string(getpid()));
    fs::remove_all(root_);
    // Only Empty and Reports are made here. Missing has to stay absent, and Compiled has to come
    // into being through rpSaveLibrary.
    fs::create_directories(root_ / "Empty");
    fs::create_directories(root_ / "Reports");
  }
  void TearDown() override { fs::remove_all(root_); }

  // The temporary stream closes at the end of the statement, so the file is complete before a load
  // reads it. The directory must exist already, since the stream does not create it.
  void Write(const fs::path& file, std::string_view text) { std::ofstream(root_ / file) << text; }
  // Widens the path byte by byte, which is right for ASCII paths only.
  std::u16string Library(std::string_view name) const {
    const std::string path = (root_ / name).string();
    return {path.begin(), path.end()};
  }
  // The pointer array borrows from the strings in libraries, which live until the call has
  // returned. The caller owns the object that comes back.
  RPObject Load(const std::vector<std::u16string>& libraries, const char16_t* entry) {
    std::vector<const RPChar*> names;
    for (const std::u16string& library : libraries) names.push_back(Units(library.c_str()));
    return rpLoadLibrary(names.data(), static_cast<int>(names.size()), Units(entry), nullptr);
  }

  fs::path root_;
};

constexpr std::string_view kDefinition = "release 11.5;\ntable(column=(type=long name=id dbname=\"id\"))\n";

// The search passes over a directory that does not exist and one without the entry, and succeeds
// at the third. The instance remembers all three names, not just the one that matched.
TEST_F(LibraryExports, CompilesTheDefinitionFromTheFirstLibraryThatHoldsIt) {
  Write("Reports/orders.rps", kDefinition);
  // The directory's capitals are kept: a library is opened by the name it was given.
  RPObject object = Load({Library("Missing"), Library("Empty"), Library("Reports")}, u"orders");
  ASSERT_NE(object, nullptr);
  RPInstance* instance = ResolveInstance(reinterpret_cast<InstanceHandle>(object));
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->loadedEntry, u"orders");
  ASSERT_EQ(instance->librarySearch.size(), 3u);
  EXPECT_EQ(instance->librarySearch[2], Library("Reports"));
  EXPECT_EQ(rpCanChangeQryMode(0, object), 0) << "no retrieve statement to query";
  EXPECT_EQ(rpFree(object), 1);
  EXPECT_EQ(rpCanChangeQryMode(0, object), -5) << "a freed object";
  EXPECT_EQ(rpCanChangeQryMode(0, nullptr), -5);
}

TEST_F(LibraryExports, FailsWithoutALoadableEntry) {
  Write("Reports/orders.rps", kDefinition);
  Write("Reports/broken.rps", "release 11.5;\ntable(column=(type=nosuch))\n");
  // Empty comes first in the list, and Reports holds a good definition of the same entry. The load
  // must still fail, because the search ends at the first library that has the entry in either
  // form.
  Write("Empty/compiled.rpo", "not yet readable");
  Write("Reports/compiled.rps", kDefinition);
  const std::u16string libraries[] = {Library("Empty"), Library("Reports")};
  const struct {
    const char16_t* entry;
    // How many of the two names the call may look at. With 1 it sees Empty alone, so orders is not
    // found although Reports holds it.
    int count;
  } cases[] = {
      {u"nosuch", 2}, {u"broken", 2},  {u"../Reports/orders", 2},
      {u"", 2},       {nullptr, 2},    {u"orders", 1},    // the library that holds it is not in the first `count`
      {u"orders", 0}, {u"orders", -3}, {u"compiled", 2},  // the first library that has the entry holds a compiled
                                                          // form that is no block stream
  };
  const RPChar* names[] = {Units(libraries[0].c_str()), Units(libraries[1].c_str())};
  for (const auto& c : cases) {
    // The label is built only for a non-null entry, because measuring the length reads up to the
    // terminating zero.
    EXPECT_EQ(rpLoadLibrary(names, c.count, Units(c.entry), nullptr), nullptr)
        << (c.entry ? std::string(c.entry, c.entry + std::char_traits<char16_t>::length(c.entry)) : "null");
  }
  EXPECT_EQ(rpLoadLibrary(nullptr, 2, Units(u"orders"), nullptr), nullptr);
}

// One definition is compiled and saved, then loaded back by library search and from a memory
// image. That gives three separate objects, each freed once at the end.
TEST_F(LibraryExports, SavesTheCompiledFormAndLoadsItFromTheLibraryOrFromMemory) {
  const std::u16string definition(kDefinition.begin(), kDefinition.end());
  RPChar error[256] = {0};
  RPObject object = rpCompile(Units(definition.c_str()), error, 256, nullptr);
  ASSERT_NE(object, nullptr);
  const std::u16string compiled = Library("Compiled");
  EXPECT_EQ(rpSaveLibrary(object, Units(compiled.c_str()), Units(u"orders")), 1);
  EXPECT_EQ(rpSaveLibrary(object, Units(compiled.c_str()), Units(u"../orders")), 0) << "no plain entry name";
  EXPECT_EQ(rpSaveLibrary(nullptr, Units(compiled.c_str()), Units(u"orders")), 0);
  // The compiled form wins over a definition beside it, which here does not even compile.
  Write("Compiled/orders.rps", "release 11.5;\ntable(column=(type=nosuch))\n");
  // A null result here would mean that the broken definition written above had been chosen over
  // the saved form.
  RPObject loaded = Load({compiled}, u"orders");
  ASSERT_NE(loaded, nullptr);
  RPInstance* instance = ResolveInstance(reinterpret_cast<InstanceHandle>(loaded));
  ASSERT_NE(instance, nullptr);
  ASSERT_NE(instance->table, nullptr);
  // Columns count from 1: the definition declares a single column, and it sits at index 1.
  EXPECT_EQ(instance->table->columns[1].name, u"id");

  // Binary mode keeps the bytes and the length exact, which matters because an image one byte
  // shorter must be refused below.
  std::ifstream file(root_ / "Compiled" / "orders.rpo", std::ios::binary);
  const std::string image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  RPObject fromMemory = rpLoadMemory(image.data(), static_cast<int64_t>(image.size()));
  EXPECT_NE(fromMemory, nullptr);
  EXPECT_EQ(rpLoadMemory(image.data(), static_cast<int64_t>(image.size()) - 1), nullptr) << "an image cut short";
  EXPECT_EQ(rpLoadMemory(nullptr, 100), nullptr);
  EXPECT_EQ(rpFree(fromMemory), 1);
  EXPECT_EQ(rpFree(loaded), 1);
  EXPECT_EQ(rpFree(object), 1);
}

// A definition may give a band a negative height; the compiled form loads it as 0.
TEST_F(LibraryExports, ABandOfNegativeHeightLoadsWithHeightZero) {
  const std::u16string definition =
      u"release 11.5;\nheader(height=12)\ndetail(height=-4)\ntable(column=(type=long name=id dbname=\"id\"))\n";
  RPChar error[256] = {0};
  RPObject object = rpCompile(Units(definition.c_str()), error, 256, nullptr);
  ASSERT_NE(object, nullptr);
  const std::u16string compiled = Library("Compiled");
  // Saving comes before any height is asked for, because asking ends the object.
  ASSERT_EQ(rpSaveLibrary(object, Units(compiled.c_str()), Units(u"bands")), 1);
  RPObject loaded = Load({compiled}, u"bands");
  ASSERT_NE(loaded, nullptr);
  // Shows the object in a window, asks for both heights and destroys the window, which ends the
  // object. It can therefore be called once per object. A null answer gives an empty text.
  auto heights = [](RPObject from) {
    const RPHwnd window = rpCreateWindow(nullptr, nullptr, RP_WS_POPUP, 0, 0, 200, 100, 0, 0, nullptr, from);
    RPChar* answer = rpDescribe(window, Units(u"recordpane.detail.height recordpane.header.height"));
    std::string text;
    for (const RPChar* c = answer; c != nullptr && *c != 0; ++c) text.push_back(static_cast<char>(*c));
    rpStgFree(answer);
    rpwDestroyWindow(window);
    return text;
  };
  // Answers come one per line in the order of the request, so detail (-4) stands before header
  // (12) although the definition gives header first.
  EXPECT_EQ(heights(object), "-4\n12") << "the clause keeps what it was given";
  EXPECT_EQ(heights(loaded), "0\n12");  // each object ended with its window
}

// What the object is doing when it is saved does not travel: an object saved in query mode loads out of it and
// retrieves its rows, as one compiled from its definition does.
TEST_F(LibraryExports, AnObjectSavedInQueryModeLoadsOutOfIt) {
  const std::u16string definition =
      u"release 11.5;\ndetail(height=20)\ntable(column=(type=long name=id dbname=\"id\")"
      u" retrieve=\"select id from orders\")\ncolumn(name=id band=detail id=1 x=\"4\" y=\"2\" height=\"16\""
      u" width=\"60\")\n";
  RPChar error[256] = {0};
  RPObject object = rpCompile(Units(definition.c_str()), error, 256, nullptr);
  ASSERT_NE(object, nullptr);
  // Reads with rpDescribe or, when modify is set, writes with rpModify; an empty answer means the
  // write was accepted. Either answer belongs to the caller and is released here.
  auto ask = [](RPHwnd window, const char16_t* request, bool modify = false) {
    RPChar* answer = modify ? rpModify(window, Units(request)) : rpDescribe(window, Units(request));
    std::string text;
    for (const RPChar* c = answer; c != nullptr && *c != 0; ++c) text.push_back(static_cast<char>(*c));
    rpStgFree(answer);
    return text;
  };
  const RPHwnd window = rpCreateWindow(nullptr, nullptr, RP_WS_POPUP, 0, 0, 200, 100, 0, 0, nullptr, object);
  ASSERT_EQ(ask(window, u"recordpane.querymode=yes", true), "");
  // Proves that query mode is really on before the save; otherwise the "no" at the end would show
  // nothing.
  ASSERT_EQ(ask(window, u"recordpane.querymode"), "yes");
  const std::u16string compiled = Library("Compiled");
  ASSERT_EQ(rpSaveLibrary(object, Units(compiled.c_str()), Units(u"query")), 1);
  EXPECT_EQ(ask(window, u"recordpane.querymode"), "yes") << "saving leaves the object as it is";
  rpwDestroyWindow(window);

  RPObject loaded = Load({compiled}, u"query");
  ASSERT_NE(loaded, nullptr);
  const RPHwnd again = rpCreateWindow(nullptr, nullptr, RP_WS_POPUP, 0, 0, 200, 100, 0, 0, nullptr, loaded);
  EXPECT_EQ(ask(again, u"recordpane.querymode"), "no");
  rpwDestroyWindow(again);
}

// A control whose window text is "library(entry)" shows the object of that entry, and its window ends it.
TEST_F(LibraryExports, AControlNamedByItsWindowTextLoadsItsObject) {
  Write("Reports/orders.rps", kDefinition);
  // The names are spelled out unit by unit because a char16_t literal does not initialize an array
  // of RPChar. The closing 0 ends the string.
  constexpr RPChar kHostClass[] = {'l', 'i', 'b', '.', 'h', 'o', 's', 't', 0};
  constexpr RPChar kControlClass[] = {'k', 'f', 'r', 'p', '1', '1', '5', 0};
  constexpr std::uint32_t kByName = 0x80;
  rpwRegisterClass(kHostClass, &rpwDefWindowProc);
  const RPHwnd parent = rpwCreateWindow(0, kHostClass, nullptr, RP_WS_POPUP, 0, 0, 200, 100, 0, 0, 0);
  const struct {
    std::u16string text;
    bool loads;
  } cases[] = {
      {Library("Reports") + u"(orders)", true},
      {Library("Reports") + u"(nosuch)", false},
      {Library("Reports"), false},
      {u"(orders)", false},
      // The engine's own lists, under either library word.
      {u"typ(sort_expr)", true},
      {u"rpo(crosstab)", true},
      {u"typ(orders)", false},
  };
  for (const auto& c : cases) {
    const RPHwnd control =
        rpwCreateWindow(0, kControlClass, Units(c.text.c_str()), RP_WS_CHILD | kByName, 0, 0, 200, 100, parent, 1, 0);
    RPObject object = rpGetProgram(control);
    EXPECT_EQ(object != nullptr, c.loads) << std::string(c.text.begin(), c.text.end());
    if (object != nullptr) {
      // Cuts out the text between the parentheses. For "typ(sort_expr)" the length is 14 and the
      // parenthesis is at 3, so it takes 14 - 3 - 2 = 9 units from index 4: sort_expr.
      const std::u16string entry = c.text.substr(c.text.find(u'(') + 1, c.text.size() - c.text.find(u'(') - 2);
      EXPECT_EQ(ResolveInstance(reinterpret_cast<InstanceHandle>(object))->loadedEntry, entry);
    }
    rpwDestroyWindow(control);
    if (object != nullptr) {
      // The old handle is used on purpose: the free must report 0, since destroying the control
      // has already ended the object.
      EXPECT_EQ(rpFree(object), 0) << "ended with its window";
    }
  }
  rpwDestroyWindow(parent);
}

}  // namespace
}  // namespace rp
