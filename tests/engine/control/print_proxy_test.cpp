// Printing a window-less object through a hidden copy: the copy prints the owner's rows, and nothing of it is left
// when the print ends, also when the print fails.
#include "engine/control/print_proxy.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/api/engine_fixture.h"
#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/new_row.h"
#include "engine/data/table_record.h"
#include "recordpane/database.h"
#include "recordpane/recordpane.h"

namespace rp {
namespace {

// The table has one column, so item number 1 is the one to fill, and there is no data section: the
// rows come from the code that compiles it.
constexpr char16_t kDefinition[] =
    uR"(release 11.5;
recordpane(units=1)
detail(height=20)
table(column=(type=char(20) name=name dbname="t.name"))
column(name=name band=detail id=1 x="4" y="1" width="160" height="18")
)";

// The text of a PDF as pdftotext reads it; empty when it cannot be read.
std::string PdfText(const std::string& pdf) {
  // The command goes through a shell, so the quotes keep a path with spaces together; the final
  // dash sends the text to standard output, where the pipe reads it.
  const std::string command = "pdftotext -q '" + pdf + "' -";
  // A stream from popen must be closed with pclose, which also waits for the command to end. When
  // popen fails the pointer is null, the loop is skipped and the deleter is not called.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string text;
  // fgets stores at most 255 characters and a terminating zero, so a longer line arrives in pieces
  // that join up again in the text.
  std::array<char, 256> chunk{};
  while (pipe && fgets(chunk.data(), chunk.size(), pipe.get()) != nullptr) text += chunk.data();
  // Without pdftotext on the path the shell prints nothing to the pipe, so the callers' searches
  // fail instead of being skipped.
  return text;
}

class PrintProxy : public testing::EngineFixture {
 protected:
  // The instance table owns the compiled object once it is adopted, so the reference is taken from
  // the handle and not from the emptied pointer.
  RPInstance& Owner() {
    std::u16string error;
    std::unique_ptr<RPInstance> compiled = rpCompile(kDefinition, &error);
    EXPECT_NE(compiled, nullptr);
    const InstanceHandle handle = AdoptInstance(std::move(compiled));
    handles.push_back(handle);
    RPInstance& owner = *ResolveInstance(handle);
    owner.style.Set(InstanceStyle::Windowless);
    for (const char16_t* name : {u"Ardent", u"Bellwether", u"Cobalt"}) {
      const std::int32_t row = rpAppendNewRow(*owner.table, 0);
      rpBufferByNumber(*owner.table, 0)->StoreItemAt(row, 1, TextRef(name));
    }
    return owner;
  }
};

TEST_F(PrintProxy, PrintsTheOwnersRowsAndLeavesNothingBehind) {
  RPInstance& owner = Owner();
  // Counted after the owner is made, so a difference later can only come from the print.
  const std::size_t instances = InstanceCount();
  const std::string pdf = ::testing::TempDir() + "print_proxy.pdf";
  // A file left by an earlier run would otherwise satisfy the text checks.
  std::remove(pdf.c_str());
  ASSERT_EQ(rpPrintThroughProxy(*owner.presentation, pdf), 1);
  EXPECT_EQ(InstanceCount(), instances) << "the copy is freed";
  const std::string text = PdfText(pdf);
  for (const char* name : {"Ardent", "Bellwether", "Cobalt"}) {
    EXPECT_NE(text.find(name), std::string::npos) << name << " in:\n" << text;
  }
  std::remove(pdf.c_str());
  EXPECT_FALSE(owner.window) << "the owner stays window-less";
  EXPECT_EQ(rpBufferByNumber(*owner.table, 0)->RowCount(), 3);
}

TEST_F(PrintProxy, AFailedPrintAnswersMinusOneAndFreesTheCopy) {
  RPInstance& owner = Owner();
  const std::size_t instances = InstanceCount();
  // Two ways to fail, a folder that does not exist and an empty name; the count below is compared
  // after both, so a copy left by either one shows.
  EXPECT_EQ(rpPrintThroughProxy(*owner.presentation, "/no/such/folder/print_proxy.pdf"), -1);
  EXPECT_EQ(rpPrintThroughProxy(*owner.presentation, ""), -1);
  EXPECT_EQ(InstanceCount(), instances);
}

TEST_F(PrintProxy, PrintOrProxyPrintsAWindowlessObjectThroughACopyAndRefusesANestedChild) {
  RPInstance& owner = Owner();
  const std::size_t instances = InstanceCount();
  const std::string pdf = ::testing::TempDir() + "print_or_proxy.pdf";
  std::remove(pdf.c_str());
  ASSERT_EQ(rpPrintOrProxy(owner, pdf), 1);
  EXPECT_EQ(InstanceCount(), instances);
  EXPECT_NE(PdfText(pdf).find("Bellwether"), std::string::npos);
  EXPECT_FALSE(owner.window);
  std::remove(pdf.c_str());

  // The same owner has just printed with answer 1, so this flag alone turns the answer into -1.
  // The file was removed before, so its absence shows that nothing was written.
  owner.state2.Set(State2::NestedChildInstance);
  EXPECT_EQ(rpPrintOrProxy(owner, pdf), -1) << "a nested child prints with its parent";
  std::ifstream none(pdf);
  EXPECT_FALSE(none.good());
}

// A window-less object with nested reports is laid out before its state goes to the copy: the copy prints every
// parent row with the rows of its nested child.
TEST_F(PrintProxy, AWindowlessObjectWithNestedReportsPrintsItsChildrensRows) {
  // The row count and the names expected below come from these example files and must change with
  // them.
  const std::string examples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";
  std::ifstream file(examples + "customer-orders.rps");
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  RPChar error[256] = {0};
  // Each byte becomes one UTF-16 unit, which is right only while the definition is plain ASCII;
  // the paths below are widened the same way.
  const std::u16string definition(text.begin(), text.end());
  ::RPObject object = ::rpCompile(reinterpret_cast<const RPChar*>(definition.c_str()), error, 256, nullptr);
  ASSERT_NE(object, nullptr);
  handles.push_back(reinterpret_cast<InstanceHandle>(object));
  RPInstance& owner = *ResolveInstance(reinterpret_cast<InstanceHandle>(object));
  // Nested definitions are looked up by name in this folder, so it has to be set before anything
  // makes the children.
  owner.libraryList = std::u16string(examples.begin(), examples.end());
  const std::string shopPath = examples + "shop.sql";
  const std::u16string shop(shopPath.begin(), shopPath.end());
  RPDbTransaction transaction = rpOpenTransaction(reinterpret_cast<const RPChar*>(shop.c_str()), error, 256);
  ASSERT_NE(transaction, nullptr);
  ASSERT_EQ(rpSetTransaction(object, transaction), 1);
  ASSERT_EQ(rpRetrieveRows(object, 0, nullptr, 0), 5);
  owner.style.Set(InstanceStyle::Windowless);
  const std::string pdf = ::testing::TempDir() + "print_proxy_nested.pdf";
  std::remove(pdf.c_str());
  ASSERT_EQ(rpPrintThroughProxy(*owner.presentation, pdf), 1);
  const std::string printed = PdfText(pdf);
  for (const char* name : {"Ada Lindqvist", "Green tea", "Elif Yilmaz", "Greek yoghurt"}) {
    EXPECT_NE(printed.find(name), std::string::npos) << name << " in:\n" << printed;
  }
  std::remove(pdf.c_str());
  // The test opened the transaction and closes it itself, after the print, which may still need it
  // for the children's rows.
  rpCloseTransaction(transaction);
}

}  // namespace
}  // namespace rp
