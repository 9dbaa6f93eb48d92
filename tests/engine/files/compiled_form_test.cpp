/*
 * Exercises the compiled form of an instance at three levels: the byte stream of sized blocks, the
 * library entries that hold such streams, and the blocks that describe an instance. Most instance
 * tests compile a definition, write it to blocks or a stream, read it back and compare syntax,
 * pointers or bytes. The corruption tests alter single blocks between writing and reading and
 * expect a refusal or a usable instance. Blocks refer to each other by numbers that count from 1,
 * with the instance block first, so block n is element n - 1 of the vector. One form is also built
 * by hand, which checks the reader without the writer.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/stored_rows.h"
#include "engine/expr/expr_tree.h"
#include "engine/expr/opcode_table.h"
#include "engine/files/compiled/block_stream.h"
#include "engine/files/compiled/compiled_blocks.h"
#include "engine/files/compiled/compiled_object.h"
#include "engine/files/compiled/library_entry.h"
#include "engine/files/compiled/library_listing.h"
#include "engine/gobs/ole_gob.h"
#include "engine/gobs/text_gob.h"
#include "runtime/library/object_library.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

namespace fs = std::filesystem;
using testing::A;
using testing::Compile;
using testing::U;

std::string ExampleText(const std::string& name) {
  std::ifstream file(std::string(RECORDPANE_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The blocks of a compiled definition.
std::vector<std::string> BlocksOf(const std::string& definition) {
  // On a failed compile the empty result lets the caller's own assertions end the test.
  testing::Compiled compiled = Compile(definition);
  EXPECT_NE(compiled.instance, nullptr) << compiled.error;
  if (compiled.instance == nullptr) return {};
  std::optional<std::vector<std::string>> blocks = rpWriteInstanceBlocks(*compiled.instance);
  EXPECT_TRUE(blocks.has_value());
  return blocks.value_or(std::vector<std::string>());
}

// Hands the blocks over without a stream around them, so a test can change or shorten a block
// without also mending a stored size.
std::unique_ptr<RPInstance> Read(std::vector<std::string> blocks) {
  return rpReadInstanceBlocks(RPCompiledBlocks{std::move(blocks), false}, {}, nullptr);
}

// Overwrites four bytes that must already exist in the block. The value 3 becomes 03 00 00 00, or
// 00 00 00 03 when big is set, because the shift then runs from 24 down to 0.
void Put32(std::string& block, std::size_t at, std::uint32_t value, bool big = false) {
  for (int i = 0; i < 4; ++i) {
    block[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * (big ? 3 - i : i))) & 0xFF);
  }
}

void Put16(std::string& block, std::size_t at, std::uint16_t value, bool big = false) {
  block[at + (big ? 1 : 0)] = static_cast<char>(value & 0xFF);
  block[at + (big ? 0 : 1)] = static_cast<char>(value >> 8);
}

// Reads the little-endian order, starting from the highest byte. The cast to an unsigned byte
// matters: a char of 0x80 or more could otherwise be sign-extended and fill the upper bits with
// ones.
std::uint32_t Get32(const std::string& block, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = (value << 8) | static_cast<std::uint8_t>(block[at + static_cast<std::size_t>(i)]);
  return value;
}

// ---- The block stream ----

TEST(CompiledBlockStream, WritesTheHeadThenEachBlockWithItsSize) {
  const std::string stream = rpWriteCompiledBlocks({std::string(10, 'a'), "", std::string(6, 'b')});
  // The head takes 12 bytes, then each block takes a 4-byte size and its contents: 4 + 10, 4 + 0
  // and 4 + 6, which makes 40. An empty block still costs its size word.
  EXPECT_EQ(stream.size(), 12u + 14u + 4u + 10u);
  // The length is passed because the eighth byte is a zero, at which a plain C string would end.
  EXPECT_EQ(stream.substr(0, 8), std::string("KRP1150\0", 8));
  EXPECT_EQ(Get32(stream, 8), 3u);
  EXPECT_EQ(Get32(stream, 12), 10u);
  EXPECT_EQ(rpWriteCompiledBlocks({}).size(), 12u) << "no blocks: the head alone";

  const std::optional<RPCompiledBlocks> read = rpReadCompiledBlocks(stream);
  ASSERT_TRUE(read.has_value());
  EXPECT_FALSE(read->swap);
  EXPECT_EQ(read->blocks, (std::vector<std::string>{std::string(10, 'a'), "", std::string(6, 'b')}));
}

TEST(CompiledBlockStream, RefusesHeadsCountsAndSizesThatDoNotFit) {
  const std::string good = rpWriteCompiledBlocks({"abcd", "xy"});
  std::string old = good;
  old.replace(3, 4, "1149");
  std::string letters = good;
  letters.replace(0, 3, "XYZ");
  std::string count = good;
  // The head now promises three blocks while the bytes end after the second.
  Put32(count, 8, 3);
  std::string huge = good;
  // The first block's bytes begin at offset 16, and 16 + 0xFFFFFFF0 is exactly 2^32. A bounds
  // check that adds in 32 bits would wrap to 0 and let this size through.
  Put32(huge, 12, 0xFFFFFFF0u);
  const struct {
    std::string bytes;
    bool compareLetters;
    bool valid;
  } cases[] = {
      {good, true, true},     {old, true, false},        {old, false, false},
      {letters, true, false}, {letters, false, true},    {count, true, false},
      {huge, true, false},    {good + "z", true, false}, {good.substr(0, 11), true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rpReadCompiledBlocks(c.bytes, c.compareLetters).has_value(), c.valid) << c.bytes.size();
  }
  // The stream is 26 bytes long. Even a cut at 20, right where the first block ends, must fail,
  // since the count still says 2.
  for (std::size_t length = 0; length < good.size(); ++length) {
    EXPECT_FALSE(rpReadCompiledBlocks(good.substr(0, length)).has_value()) << "cut at " << length;
  }
}

TEST(CompiledBlockStream, AStreamOfTheOtherByteOrderHasItsCountAndSizesReversed) {
  // The eighth byte is 1 here instead of 0 and marks the reversed order. The count 2 and the sizes
  // 3 and 0 follow with their highest byte first.
  std::string stream("KRP1150\1", 8);
  stream += std::string("\0\0\0\2", 4) + std::string("\0\0\0\3", 4) + "abc" + std::string("\0\0\0\0", 4);
  const std::optional<RPCompiledBlocks> read = rpReadCompiledBlocks(stream);
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(read->swap);
  EXPECT_EQ(read->blocks, (std::vector<std::string>{"abc", ""})) << "the bytes of a block are taken as they are";
}

// ---- Library entries ----

TEST(CompiledLibraryEntry, NamesTheEntryAndItsCompanion) {
  // An entry name may have 255 characters: 251 plus the four of the extension fit, 252 do not. The
  // companion's name is cut at the first dot, so orders.v2.rpo keeps its full entry name but pairs
  // with orders.bin.
  const struct {
    std::string object;
    std::optional<std::string> entry, companion;
  } cases[] = {
      {"orders", "orders.rpo", "orders.bin"},
      {"orders.rpo", "orders.rpo", "orders.bin"},
      {"orders.v2.rpo", "orders.v2.rpo", "orders.bin"},
      {"", std::nullopt, std::nullopt},
      {std::string(251, 'n'), std::string(251, 'n') + ".rpo", std::string(251, 'n') + ".bin"},
      {std::string(252, 'n'), std::nullopt, std::nullopt},
      {std::string(255, 'n') + ".x", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rpCompiledEntryName(c.object), c.entry) << c.object.size();
    EXPECT_EQ(rpCompanionEntryName(c.object), c.companion) << c.object.size();
  }
}

// Gives each test an empty directory of its own. The process number in the name keeps test
// processes that run side by side apart, and SetUp first clears what an earlier run may have left
// there.
class CompiledLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(::testing::TempDir()) / ("rp-compiled-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  std::string Library() const { return (root_ / "lib").string(); }
  std::string Entry(const std::string& name) const {
    std::ifstream file(root_ / "lib" / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }
  fs::path root_;
};

TEST_F(CompiledLibrary, AnEntryIsReadBackWithItsCompanionData) {
  const std::vector<std::string> blocks = {"one", "two"};
  // SetUp creates just the root, so this write also makes the library directory. The companion
  // file below depends on that, because an ofstream creates no directories.
  ASSERT_EQ(rpWriteLibraryEntry(blocks, Library(), "orders.rpo"), 1);
  EXPECT_EQ(Entry("orders.rpo"), rpWriteCompiledBlocks(blocks));
  std::ofstream(root_ / "lib" / "orders.bin", std::ios::binary) << "data";
  // The missing library comes first in the search list, which shows that the search goes on to the
  // next one.
  const std::optional<RPLibraryEntry> read = rpReadLibraryEntry({(root_ / "missing").string(), Library()}, "orders");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->blocks.blocks, blocks);
  EXPECT_EQ(read->companion, "data");
  EXPECT_FALSE(rpReadLibraryEntry({Library()}, "nosuch").has_value());
  std::ofstream(root_ / "lib" / "broken.rpo", std::ios::binary) << "KRP1150";
  EXPECT_FALSE(rpReadLibraryEntry({Library()}, "broken").has_value()) << "a head cut short";
}

TEST_F(CompiledLibrary, AWriteThatStopsShortKeepsTheEntryThatWasThere) {
  ASSERT_EQ(rpWriteLibraryEntry({"old"}, Library(), "orders.rpo"), 1);
  const std::string before = Entry("orders.rpo");
  // Files may grow to 4 KB only: the second block cannot be written whole.
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
  // process. Just the soft limit is lowered, so the old value can be put back without privileges.
  rlimit small = saved;
  small.rlim_cur = 4096;
  ::setrlimit(RLIMIT_FSIZE, &small);
  // The whole stream would take 12 + 4 + 1000 + 4 + 8000 = 9020 bytes, so the 4096 allowed run out
  // inside the second block. The limit is restored before the checks, so that they and later tests
  // run without it.
  const int result = rpWriteLibraryEntry({std::string(1000, 'a'), std::string(8000, 'b')}, Library(), "orders.rpo");
  ::setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Entry("orders.rpo"), before);
}

TEST_F(CompiledLibrary, ListsCompiledEntriesOrTheSourcesOfAKflLibrary) {
  // Both libraries get the same entries, so the different listings below come from the library's
  // name alone. The entries rpo, which has no dot, and notes.txt must appear in neither.
  for (const std::string& library : {(root_ / "lib").string(), (root_ / "reports.KFL").string()}) {
    for (const char* entry : {"orders.rpo", "orders.rps", "a.rpo", "rpo", "notes.txt"}) {
      ASSERT_EQ(rpWriteLibraryEntry({"x"}, library, entry), 1) << entry;
    }
    auto open = runtime::shLibOpen(library, runtime::LibraryMode::ReadWrite);
    ASSERT_EQ(runtime::shLibEntrySetComment(*open, "orders.rpo", u"line one\r\nline\ttwo"), 0);
    ASSERT_EQ(runtime::shLibEntrySetComment(*open, "orders.rps", u"source"), 0);
    runtime::shLibClose(std::move(open));
  }
  // Names come back sorted, without their extension and separated by tabs, although orders was
  // written before a.
  EXPECT_EQ(rpLibraryEntryNames((root_ / "lib").string()), u"a\torders");
  EXPECT_EQ(rpLibraryEntryNames((root_ / "missing").string()), std::nullopt);
  const std::u16string details = rpLibraryEntryDetails((root_ / "lib").string()).value_or(u"");
  const std::string text = A(details);
  // The times are those of the run, so the expected text serves for its length alone. Each control
  // character of a comment turns into one space: the CR LF becomes two and the tab one. Rows are
  // separated by CR LF, with none after the last.
  ASSERT_EQ(text.size(),
            std::string("a\t01/02/2026 10:11:12\t\r\norders\t01/02/2026 10:11:12\tline one  line two").size())
      << text;
  EXPECT_EQ(text.substr(0, 2), "a\t");
  EXPECT_EQ(text.substr(4, 1), "/");
  EXPECT_EQ(text.substr(text.size() - 19), "\tline one  line two");
  EXPECT_EQ(A(rpLibraryEntryDetails((root_ / "reports.KFL").string()).value_or(u"")).substr(0, 7), "orders\t")
      << "a KFL library lists its source entries";
}

// ---- The compiled form of an instance ----

constexpr std::string_view kOrders = R"rps(release 11.5;
recordpane(units=1 processing=0 color=16777215 print.copies=0 print.documentname="Orders")
header(height=24)
detail(height=20)
summary(height=20)
footer(height=0)
table(column=(type=long name=id dbname="id" key=yes)
 column=(type=char(20) name=who dbname="who" values="Ann	a/Bob	b/")
 column=(type=decimal(2) name=total dbname="total")
 column=(type=date name=placed dbname="placed")
 retrieve="select id, who, total, placed from orders where id > :low" arguments=(("low", number))
 sort="who A")
data(1, "a", 12.50, 2024-01-31, 2, "b", 7.25, 2024-02-01)
group(level=1 header.height=16 trailer.height=16 by=("who"))
text(name=t1 band=header x="4" y="4" height="16" width="80" text="Who" alignment="0" border="0")
text(name=t2 band=header x="90" y="4" height="16" width="80" text="Total" alignment="0" border="0")
column(name=who band=detail id=2 x="4" y="2" height="16" width="80" edit.limit=20 tabsequence=10)
column(name=total band=detail id=3 x="90" y="2" height="16" width="80" format="#,##0.00" tabsequence=20)
compute(name=sum band=summary x="90" y="2" height="16" width="80" format="#,##0.00" expression="sum(total for all)")
compute(name=lead band=trailer.1 x="4" y="2" height="16" width="80" expression="'Group of ' + who")
)rps";

TEST(CompiledForm, AnInstanceReadBackWritesTheSameDefinition) {
  testing::Compiled compiled = Compile(kOrders);
  ASSERT_NE(compiled.instance, nullptr) << compiled.error;
  std::optional<std::string> stream = rpWriteCompiledObject(*compiled.instance);
  ASSERT_TRUE(stream.has_value());
  std::unique_ptr<RPInstance> read = rpReadCompiledObject(*stream, nullptr);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(testing::Write(*read), testing::Write(*compiled.instance));
  ASSERT_NE(read->table, nullptr);
  EXPECT_EQ(read->table->storedRows.size(), 2u) << "the definition's own rows travel with it";
  EXPECT_EQ(read->print.copies, 1) << "a stored copy count of 0 reads as 1";
  EXPECT_EQ(read->edit.currentRecord, -1);
  ASSERT_NE(read->presentation, nullptr);
  // The columns are indexed by their number from 1. Column 1 is id, which no object shows; column
  // 2 is who, shown by the object with id=2 in the detail band.
  EXPECT_EQ(read->table->columns[1].columnObject, nullptr) << "column 1 has no object";
  ASSERT_NE(read->table->columns[2].columnObject, nullptr);
  // Comparing addresses proves that the stored block number was turned into a link to the same
  // band that the instance owns, not to a second copy.
  EXPECT_EQ(read->table->columns[2].columnObject->band, read->detail.get()) << "the reference is the read record";
  EXPECT_EQ(rpWriteCompiledObject(*read), stream) << "writing what was read gives the same bytes";

  // Once the rows went into the Primary buffer, the form still carries them as the definition's own.
  ASSERT_EQ(rpBringUpRows(*compiled.instance), 2);
  // The rows now live in the Primary buffer alone, so the writer has to fetch them from there;
  // taking storedRows as it stands would lose both.
  ASSERT_TRUE(compiled.instance->table->storedRows.empty());
  std::unique_ptr<RPInstance> again = rpReadCompiledObject(*rpWriteCompiledObject(*compiled.instance), nullptr);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->table->storedRows.size(), 2u);
}

TEST(CompiledForm, AnOleObjectKeepsTheSliceOfTheObjectAggregatesItsTargetsTook) {
  std::string definition(kOrders);
  definition +=
      "graph(name=g band=summary x=\"1\" y=\"2\" width=\"30\" height=\"20\" category=\"who\" "
      "values=\"count(who for graph)\")\n"
      "ole(name=o band=summary x=\"1\" y=\"2\" width=\"30\" height=\"20\" groupby=\"who\" "
      "target=\"who, sum(total for object)\")\n";
  testing::Compiled compiled = Compile(definition);
  ASSERT_NE(compiled.instance, nullptr) << compiled.error;
  std::unique_ptr<RPInstance> read = rpReadCompiledObject(*rpWriteCompiledObject(*compiled.instance), nullptr);
  ASSERT_NE(read, nullptr);
  // A missing record gives 0 and 0, which cannot pass for the expected slice.
  const auto slice = [](RPInstance& instance) {
    RPObjectRecord* record = instance.presentation->LookupRecord(u"o");
    return record != nullptr
               ? std::pair{record->KindPart<RPOlePart>().firstAggregate, record->KindPart<RPOlePart>().endAggregate}
               : std::pair{0U, 0U};
  };
  // The slice is half open. Entry 0 is the graph's count; of the two OLE targets just the sum is
  // an aggregate, so it takes entry 1 and the end is 2. The graph stands first so that the slice
  // does not start at 0, where a lost value could go unnoticed.
  EXPECT_EQ(slice(*compiled.instance), (std::pair{1U, 2U}));  // after the graph's entry
  EXPECT_EQ(slice(*read), slice(*compiled.instance));
}

// The print page range is a text of the instance block (at 466) like the other print texts, never an address.
TEST(CompiledForm, ThePrintPageRangeTravelsAsATextBlock) {
  testing::Compiled compiled = Compile(kOrders);
  ASSERT_NE(compiled.instance, nullptr) << compiled.error;
  compiled.instance->print.pageRange = u"2-4";
  std::optional<std::vector<std::string>> blocks = rpWriteInstanceBlocks(*compiled.instance);
  ASSERT_TRUE(blocks.has_value());
  const std::uint32_t number = Get32((*blocks)[0], 466);
  // Number 1 is the instance block itself, so a text must have a higher number.
  ASSERT_GT(number, 1u);
  ASSERT_LE(number, blocks->size());
  // Three UTF-16 units and a terminator make 8 bytes. The literal is split because a 4 directly
  // after \0 would be read as part of the octal escape.
  EXPECT_EQ((*blocks)[number - 1], std::string("2\0-\0"
                                               "4\0\0\0",
                                               8));
  std::unique_ptr<RPInstance> read = Read(*blocks);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->print.pageRange, u"2-4");
}

TEST(CompiledForm, SharedAttributesAreStoredOnceAndSharedAgain) {
  testing::Compiled compiled = Compile(kOrders);
  ASSERT_NE(compiled.instance, nullptr);
  const auto& header = compiled.instance->headers.front()->objects;
  ASSERT_EQ(header.size(), 2u);
  const AttrRef& y1 = header[0]->KindPart<RPTextPart>().y;
  // Both texts have y="4". These are shared pointers, so the comparison is one of identity: it
  // asks for the same object, not for an equal value.
  ASSERT_EQ(y1, header[1]->KindPart<RPTextPart>().y) << "the compile shares equal values";
  std::unique_ptr<RPInstance> read = rpReadCompiledObject(*rpWriteCompiledObject(*compiled.instance), nullptr);
  ASSERT_NE(read, nullptr);
  const auto& objects = read->headers.front()->objects;
  EXPECT_EQ(objects[0]->KindPart<RPTextPart>().y, objects[1]->KindPart<RPTextPart>().y);
  // Two null pointers would also compare equal, so the check above needs this one.
  EXPECT_NE(objects[0]->KindPart<RPTextPart>().y, nullptr);
}

// A node of every opcode that the compiler may store, with every field of its layout set, comes back as it was
// written, and writing what was read gives the same blocks.
std::unique_ptr<RPExprNode> SampleNode(std::int16_t opcode) {
  // The fields are filled by layout, not by opcode, so a new opcode with a known layout is covered
  // without a change here. Nodes of reserved, holder and sort key layouts are left out by
  // returning null.
  auto node = std::make_unique<RPExprNode>(opcode);
  auto column = [](std::int16_t number) {
    auto reference = std::make_unique<RPExprNode>(std::int16_t{24});
    reference->column = number;
    return reference;
  };
  auto children = [&](std::size_t count) {
    // The references run through columns 1, 2, 3, 1 and so on, so children that come back in
    // another order are noticed. All three numbers exist in the four-column table that the test
    // uses.
    for (std::size_t i = 0; i < count; ++i) node->children.push_back(column(static_cast<std::int16_t>(1 + i % 3)));
  };
  switch (rpExprLayout(opcode)) {
    case ExprLayout::Reserved:
    case ExprLayout::Holder:
    case ExprLayout::SortKey:
      return nullptr;  // holders stand at the roots of attributes, which the other tests carry
    case ExprLayout::NoOperand:
      break;
    case ExprLayout::RowField:
      node->rowOffset = -2;
      break;
    case ExprLayout::ColumnReference:
      node->column = 3, node->original = 1, node->rowOffset = -1;
      break;
    case ExprLayout::AggregateReference:
      node->rangeCode = -1, node->aggregateIndex = 7;
      break;
    case ExprLayout::CrosstabShort:
      node->column = 2, node->rowOffset = 5;
      break;
    case ExprLayout::CrosstabLong:
      node->column = 2, node->original = 1, node->text = u"Größe", node->rowOffset = -3;
      break;
    case ExprLayout::NumberLiteral:
      // This value is outside the range of a float, so storing it in fewer than eight bytes would
      // show.
      node->number = -3.25e300;
      break;
    case ExprLayout::DecimalLiteral:
      node->decimal.magnitude = {0x1234, 0xFFFF, 1, 0, 0, 0, 0x8001};
      node->decimal.flags = runtime::kDecimalNegative, node->decimal.scale = 4;
      break;
    case ExprLayout::DateTimeLiteral:
      node->dateTime = runtime::DateTime{999999, 124, 11, 31, 23, 59, 58, 0};
      break;
    case ExprLayout::ComputeReference:
      node->text = u"lead", node->column = 1001;
      break;
    case ExprLayout::OneChild:
      // This opcode shares the one-child layout but carries a text value in place of the child.
      if (opcode == op::kLiteralString) {
        node->literal = TextRef(u"Espr\u00e9 \u2713");
        break;
      }
      children(1);
      break;
    case ExprLayout::TwoChildren:
      children(2);
      break;
    case ExprLayout::ThreeChildren:
      children(3);
      break;
    case ExprLayout::FourChildren:
      children(4);
      break;
    case ExprLayout::Aggregate:
    case ExprLayout::RankedAggregate:
      children(rpExprLayout(opcode) == ExprLayout::Aggregate ? 1 : 3);
      node->distinct = std::make_unique<RPDistinctList>();
      // The keys are added as 2 and then 1, so a reader that sorts or reverses them fails the
      // comparison.
      node->distinct->keys.push_back(column(2));
      node->distinct->keys.push_back(column(1));
      node->rangeCode = -4;
      break;
    case ExprLayout::ValueList:
    case ExprLayout::Call:
      if (opcode != op::kValueList) node->text = u"myfunc";
      children(3);
      node->valueKind = ValueKind::Decimal;
      break;
    case ExprLayout::Case:
      children(6);  // selector, else and two pairs
      node->valueKind = ValueKind::String;
      break;
  }
  return node;
}

TEST(CompiledForm, ANodeOfEveryStoredOpcodeComesBackAsItWasWritten) {
  testing::Compiled compiled = Compile(kOrders);
  ASSERT_NE(compiled.instance, nullptr) << compiled.error;
  RPInstance& instance = *compiled.instance;
  int stored = 0;
  for (std::int16_t opcode = 0; opcode < op::kOpcodeCount; ++opcode) {
    std::unique_ptr<RPExprNode> node = SampleNode(opcode);
    // A node that does not compare equal to itself could not pass the comparison below either, so
    // it is skipped without being counted.
    if (node == nullptr || !rpExprEqual(node.get(), node.get())) continue;
    SCOPED_TRACE(opcode);
    ++stored;
    auto holder = std::make_shared<RPAttrValue>(op::kHolderName);
    holder->source = u"pointer";
    holder->expression = std::move(node);
    // One instance serves for all opcodes: each round replaces the holder of the last. The local
    // pointer keeps the original for the comparison after reading.
    instance.mousePointer = holder;
    std::optional<std::vector<std::string>> blocks = rpWriteInstanceBlocks(instance);
    ASSERT_TRUE(blocks.has_value());
    std::unique_ptr<RPInstance> read = Read(*blocks);
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->mousePointer, nullptr);
    EXPECT_TRUE(rpExprEqual(read->mousePointer->expression.get(), holder->expression.get()));
    EXPECT_EQ(read->mousePointer->expression->flags.Bits(), 0);
    EXPECT_EQ(rpWriteInstanceBlocks(*read), blocks);
  }
  // The lower bound makes sure that the skips above do not quietly empty the loop.
  EXPECT_GE(stored, 290) << "every row of the opcode table is walked";
}

// Every block of the form of every object kind, cut by one byte, refuses the whole form.
TEST(CompiledForm, EveryBlockCutShortIsRefused) {
  const std::vector<std::string> blocks = BlocksOf(ExampleText("presentation-objects.rps"));
  ASSERT_GT(blocks.size(), 100u);
  // The untouched blocks must read well first; otherwise the refusals below would prove nothing
  // about the cut.
  ASSERT_NE(Read(blocks), nullptr);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    // An empty block has no byte to remove, and pop_back on an empty string is undefined.
    if (blocks[i].empty()) continue;
    std::vector<std::string> cut = blocks;
    cut[i].pop_back();
    EXPECT_EQ(Read(std::move(cut)), nullptr) << "block " << i + 1 << " of " << blocks[i].size() << " bytes";
  }
}

TEST(CompiledForm, CorruptBlockNumbersAreRefused) {
  const std::vector<std::string> blocks = BlocksOf(std::string(kOrders));
  ASSERT_NE(Read(blocks), nullptr);
  const auto count = static_cast<std::uint32_t>(blocks.size());
  // The instance block holds the band numbers, 36 for the footer and 40 for the detail; a band
  // holds the number of its first object at 96.
  const std::uint32_t footer = Get32(blocks[0], 36);
  const std::uint32_t detail = Get32(blocks[0], 40);
  const std::uint32_t firstObject = Get32(blocks[detail - 1], 96);
  const struct {
    std::uint32_t block;
    std::size_t at;
    std::uint32_t value;
    const char* why;
  } cases[] = {
      {1, 28, count + 1, "a table beyond the block table"},
      {1, 28, 1, "the instance block as the table"},
      {1, 40, 0, "no detail band"},
      {1, 40, footer, "one band block in two places"},
      {detail, 96, firstObject + 1000000, "an object beyond the block table"},
      {firstObject, 0, firstObject, "a chain that leads back to itself"},
      {firstObject, 32, 99, "an object kind that does not exist"},
      {1, 324, 9, "a units code that does not exist"},
      {firstObject, 228, 500, "a column object of a column beyond the table"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> corrupt = blocks;
    // The object kind at 32 and the units at 324 are 16-bit fields. A little-endian 32-bit write
    // still puts 99 or 9 into them and clears the two bytes after.
    Put32(corrupt[c.block - 1], c.at, c.value);
    EXPECT_EQ(Read(std::move(corrupt)), nullptr) << c.why;
  }
  std::vector<std::string> noTerminator = blocks;
  const std::uint32_t name = Get32(blocks[firstObject - 1], 8);
  ASSERT_NE(name, 0u);
  // Only the upper byte of the last unit changes and the length stays the same, so the refusal
  // must come from looking at the terminator.
  noTerminator[name - 1].back() = 'x';
  EXPECT_EQ(Read(std::move(noTerminator)), nullptr) << "a text without its terminator";
}

// Whatever word of a form is spoiled, the reader refuses the form or gives a working instance; it never reads
// outside the form.
TEST(CompiledForm, NoSpoiledWordCrashesTheReader) {
  const std::vector<std::string> blocks = BlocksOf(ExampleText("presentation-objects.rps"));
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    // The words are taken at multiples of four, and one to three bytes left at the end of a block
    // are not touched.
    for (std::size_t at = 0; at + 4 <= blocks[i].size(); at += 4) {
      std::vector<std::string> spoiled = blocks;
      // As a block number this is far beyond the form, while a 16-bit field at the same place
      // reads 2, which may well be valid. Both kinds of damage are tried with one value.
      Put32(spoiled[i], at, 0x7FFF0002u);
      // An accepted instance is also written out, which walks its structure and would touch a bad
      // link that the reader had let through.
      if (std::unique_ptr<RPInstance> read = Read(std::move(spoiled))) testing::Write(*read);
    }
  }
}

// A small form written by hand from the layouts: an instance with its three standing bands and a header band
// holding one text object, in either byte order.
std::string HandWrittenForm(bool big) {
  std::vector<std::string> blocks;
  // Adds a zeroed block and returns its number, the new size of the list. Fields that are not set
  // below therefore read as zero.
  auto block = [&](std::size_t size) {
    blocks.emplace_back(size, '\0');
    return static_cast<std::uint32_t>(blocks.size());
  };
  auto text = [&](std::u16string_view units) {
    // The extra unit stays zero and serves as the terminator.
    const std::uint32_t number = block((units.size() + 1) * 2);
    for (std::size_t i = 0; i < units.size(); ++i) Put16(blocks[number - 1], 2 * i, units[i], big);
    return number;
  };
  const std::uint32_t instance = block(1082);
  blocks[0].replace(0, 3, "kfr");
  Put16(blocks[0], 324, 1, big);  // units: pixels
  const std::uint32_t header = block(144), detail = block(144), footer = block(144), summary = block(144);
  Put32(blocks[instance - 1], 32, header, big);
  Put32(blocks[instance - 1], 36, footer, big);
  Put32(blocks[instance - 1], 40, detail, big);
  Put32(blocks[instance - 1], 44, summary, big);
  Put32(blocks[header - 1], 8, 30, big);
  Put32(blocks[detail - 1], 8, 18, big);
  const std::uint32_t object = block(244);
  // The band holds two object numbers, at 96 and 100; with one object in it both name the same
  // block. The object refers back to its band at 16.
  Put32(blocks[header - 1], 96, object, big);
  Put32(blocks[header - 1], 100, object, big);
  // The record's block is taken afresh after each new block: the list of blocks grows.
  const std::uint32_t name = text(u"greeting");
  Put32(blocks[object - 1], 8, name, big);
  Put32(blocks[object - 1], 16, header, big);
  Put16(blocks[object - 1], 32, 7, big);  // a text object
  auto holder = [&](std::uint16_t opcode, std::size_t size, std::u16string_view source) {
    // The number is kept rather than a reference to the block, because the call to text below may
    // move the list's elements.
    const std::uint32_t number = block(size);
    const std::uint32_t sourceText = text(source);
    Put16(blocks[number - 1], 0, opcode, big);
    Put32(blocks[number - 1], 4, sourceText, big);
    return number;
  };
  const std::uint32_t hello = holder(37, 24, u"Hello");
  const std::uint32_t constant = text(u"Hello");
  Put32(blocks[hello - 1], 16, constant, big);
  Put32(blocks[object - 1], 216, hello, big);
  // The pairs are offset and value: x 4, y 6, height 16 and width 120, as the test's expected
  // syntax shows. The field at 14 is 1 for x and width and 2 for y and height.
  for (const auto& [at, value] : {std::pair{200, 4}, {204, 6}, {208, 16}, {212, 120}}) {
    const std::uint32_t whole = holder(36, 28, U(std::to_string(value)));
    Put16(blocks[whole - 1], 14, at == 200 || at == 212 ? 1 : 2, big);
    Put32(blocks[whole - 1], 16, static_cast<std::uint32_t>(value), big);
    Put32(blocks[object - 1], static_cast<std::size_t>(at), whole, big);
  }
  std::string stream = std::string("KRP1150", 7) + (big ? '\1' : '\0');
  stream += std::string(4, '\0');
  // Four zero bytes were appended first because Put32 only overwrites. The count is 18: the
  // instance, four bands, the object and its name, three blocks for the text attribute and two for
  // each of the four numbers.
  Put32(stream, 8, static_cast<std::uint32_t>(blocks.size()), big);
  for (const std::string& b : blocks) {
    std::string size(4, '\0');
    Put32(size, 0, static_cast<std::uint32_t>(b.size()), big);
    stream += size + b;
  }
  return stream;
}

TEST(CompiledForm, AHandWrittenFormIsReadInEitherByteOrder) {
  for (const bool big : {false, true}) {
    SCOPED_TRACE(big ? "big-endian" : "little-endian");
    std::unique_ptr<RPInstance> read = rpReadCompiledObject(HandWrittenForm(big), nullptr);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->units, Units::Pixels);
    ASSERT_EQ(read->headers.size(), 1u);
    // If the bytes were taken in the wrong order, 30 would come out as 503316480.
    EXPECT_EQ(read->headers[0]->height, 30);
    EXPECT_EQ(read->detail->height, 18);
    const std::string syntax = testing::Write(*read);
    EXPECT_NE(syntax.find("text(name=greeting band=header"), std::string::npos) << syntax;
    EXPECT_NE(syntax.find("x=\"4\" y=\"6\" height=\"16\" width=\"120\" text=\"Hello\""), std::string::npos) << syntax;
  }
}

}  // namespace
}  // namespace rp
