// Report files through the doors a host uses: every example keeps its definition, rows and picture through a
// flat report file and a compound document, and the file doors refuse what they cannot do.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/files/report/data_block.h"
#include "engine/files/report/report_files.h"
#include "engine/files/report/tqr_file.h"
#include "recordpane/database.h"
#include "recordpane/info.h"
#include "recordpane/messages.h"
#include "recordpane/recordpane.h"
#include "recordpane/report.h"
#include "recordpane/rows.h"
#include "recordpane/window.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/temp_file.h"
#include "runtime/files/text_encoding.h"
#include "runtime/storage/storage_files.h"

namespace rp {
namespace {

constexpr RPChar kHostClass[] = {'r', 'e', 'p', 'o', 'r', 't', '.', 'h', 'o', 's', 't', 0};
constexpr RPChar kControlClass[] = {'k', 'f', 'r', 'p', '1', '1', '5', 0};

const RPChar* Units(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}

// Reads in binary so that pictures and report files come back byte for byte. A file that cannot be
// opened gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// An object in a hidden control, as the program holds it.
class Hosted {
 public:
  // Takes ownership of the object, which may be null: several tests wrap the result of rpLoadFile
  // first and check Object() afterwards.
  explicit Hosted(RPObject object) : object_(object) {
    rpwRegisterClass(kHostClass, &rpwDefWindowProc);
    parent_ = rpwCreateWindow(0, kHostClass, nullptr, RP_WS_POPUP, 0, 0, 640, 480, 0, 0, 0);
    control_ = rpCreateWindow(kControlClass, nullptr, RP_WS_CHILD, 0, 0, 640, 480, parent_, 1, nullptr, object_);
  }
  // A copy would free the same object and destroy the same window a second time.
  Hosted(const Hosted&) = delete;
  Hosted& operator=(const Hosted&) = delete;
  // The object is freed while its control still exists, and the parent window then takes the
  // control with it.
  ~Hosted() {
    if (object_ != nullptr) rpFree(object_);
    if (parent_ != 0) rpwDestroyWindow(parent_);
  }
  RPObject Object() const { return object_; }
  RPHwnd Control() const { return control_; }
  // Needs a live object, since the resolved pointer is dereferenced without a check.
  RPInstance& Instance() const { return *ResolveInstance(reinterpret_cast<InstanceHandle>(object_)); }
  // The answer belongs to the caller and has to be given back with rpStgFree, so it is converted
  // into a string of its own before that. Several properties may be asked for in one request,
  // separated by spaces.
  std::string Describe(const std::u16string& request) const {
    RPChar* answer = rpDescribe(control_, Units(request));
    std::string text = answer != nullptr ? runtime::Utf16ToUtf8(reinterpret_cast<const char16_t*>(answer)) : "<none>";
    rpStgFree(answer);
    return text;
  }
  // Returns the PNG's bytes, so two pictures are equal only when their files are identical. The
  // path may be reused, as the content is read straight after the painting.
  std::string Picture(const std::string& path) const {
    return rpPaintToPng(control_, path.c_str()) == 1 ? ReadFile(path) : "<no picture>";
  }

 private:
  RPObject object_;
  RPHwnd parent_ = 0;
  RPHwnd control_ = 0;
};

class ReportFile : public ::testing::Test {
 protected:
  void SetUp() override { directory_ = runtime::TempDirectory::Create("report"); }
  // Runs after the test body has ended, when the Hosted objects local to it are already gone, so
  // no object is left using the transaction as it is closed.
  void TearDown() override {
    if (transaction_ != nullptr) rpCloseTransaction(transaction_);
  }
  std::string PathOf(const std::string& name) const { return directory_->Path() + "/" + name; }
  std::string Example(const std::string& name) const {
    return std::string(RECORDPANE_SOURCE_DIR) + "/examples/" + name;
  }

  // The example compiled into a hidden control, with the shop's rows when it reads any; its child objects are
  // looked for in `libraries`.
  std::unique_ptr<Hosted> Open(const std::string& example, const std::u16string& libraries = {}) {
    const std::u16string text = runtime::Utf8ToUtf16(ReadFile(Example(example)));
    RPChar message[256] = {0};
    RPObject object = rpCompile(Units(text), message, 256, nullptr);
    // EXPECT is used since the ASSERT macros return without a value and cannot stand in a function
    // that returns one.
    EXPECT_NE(object, nullptr) << example;
    // The libraries are set before the rows are retrieved, because nested children and drop-downs
    // are looked up by name and filled along with them.
    if (!libraries.empty()) rpSetLibrary(object, Units(libraries));
    // Opened by the first call and shared by the later ones of the same test, so two objects
    // opened there read the same data.
    if (transaction_ == nullptr) {
      const std::u16string shop = runtime::Utf8ToUtf16(Example("shop.sql"));
      transaction_ = rpOpenTransaction(Units(shop), message, 256);
    }
    auto hosted = std::make_unique<Hosted>(object);
    // An example over rows of its own has no statement to retrieve with.
    if (rpSetTransaction(object, transaction_) == 1) rpRetrieveRows(object, 0, nullptr, 0);
    return hosted;
  }

  // A report file of the object: its definition as the source text beside a compiled form of an older version
  // (so that the loader compiles the source), the child-object table and the rows.
  std::u16string Save(Hosted& hosted, const std::string& name, bool compound) {
    // `compound` chooses the container, and the steps after that are the same for both. Nothing
    // counts as saved until the commit at the end.
    const std::u16string path = runtime::Utf8ToUtf16(PathOf(name));
    std::shared_ptr<runtime::RPStorage> root;
    EXPECT_EQ(compound ? runtime::rpCreateCompoundFile(path, root) : runtime::KFStgCreateDocfile(path, root),
              runtime::kStgOk);
    const std::u16string syntax = runtime::Utf8ToUtf16(hosted.Describe(u"recordpane.syntax"));
    std::shared_ptr<runtime::RPStream> stream;
    std::shared_ptr<runtime::RPStorage> ole;
    root->CreateStorage(u"olestg", ole);
    root->CreateStream(u"source", stream);
    // The length is in bytes, two per UTF-16 unit, and the text is written without a terminator.
    stream->Write(syntax.data(), static_cast<std::uint32_t>(2 * syntax.size()), nullptr);
    root->CreateStream(u"object", stream);
    // Seven characters and five zeros make the 12 bytes. The version 1140 sends a later load to
    // the source stream; without an object stream the file would not load at all.
    stream->Write("KRP1140\0\0\0\0\0", 12, nullptr);
    EXPECT_EQ(RPTQRFile::SaveChildObjectsToStorage(*root, hosted.Instance()), kReportOk);
    EXPECT_EQ(RPTQRFile::SaveRowsToStorage(*root, hosted.Instance(), false), kReportOk);
    EXPECT_EQ(root->Commit(), runtime::kStgOk);
    return path;
  }

  std::optional<runtime::TempDirectory> directory_;
  RPDbTransaction transaction_ = nullptr;
};

TEST_F(ReportFile, EveryExampleDescribesAndPaintsTheSameAfterTheRoundTrip) {
  for (const std::string example : {"tabular.rps", "form.rps", "group.rps", "grid.rps", "tree.rps", "gridtree.rps",
                                    "presentation-objects.rps", "export-settings.rps", "labels.rps"}) {
    // Nine examples in two containers make 18 round trips. The original is opened anew for each,
    // so no pass sees what an earlier one left in the object.
    for (const bool compound : {false, true}) {
      std::unique_ptr<Hosted> original = Open(example);
      const std::u16string path = Save(*original, example + (compound ? ".cfb" : ".tqr"), compound);
      auto loaded = std::make_unique<Hosted>(::rpLoadFile(Units(path), nullptr));
      ASSERT_NE(loaded->Object(), nullptr) << example;
      ASSERT_EQ(::rpLoadDataFromFile(loaded->Object(), Units(path)), 0) << example;
      // Asks for the definition and the rows as source text in one string, so a difference in
      // either shows up without comparing items one by one.
      const std::u16string request = u"recordpane.syntax recordpane.syntax.data";
      EXPECT_EQ(loaded->Describe(request), original->Describe(request)) << example << compound;
      EXPECT_EQ(loaded->Picture(PathOf("loaded.png")), original->Picture(PathOf("original.png")))
          << example << compound;
      EXPECT_EQ(::rpGetTqrDataVersion(Units(path)), kDataBlockVersion);
    }
  }
}

TEST_F(ReportFile, TheThreeBuffersAndTheOriginalValuesArrive) {
  std::unique_ptr<Hosted> shop = Open("tabular.rps");
  // More than three rows are needed: one leaves for the Deleted buffer first, and the Primary
  // buffer must still have a row 3 to move.
  ASSERT_GT(rpGetRowCount(shop->Object(), RP_BUFFER_PRIMARY), 3);
  const std::u16string changed = u"changed";
  // The change is made before the moves because they renumber the rows. Once row 1 is deleted the
  // changed row 2 is row 1, and the row then moved to the Filter buffer as row 3 was row 4 at the
  // start.
  ASSERT_EQ(rpSetItemString(shop->Control(), 2, 2, Units(changed)), 0);
  ASSERT_EQ(rpRowsMove(shop->Control(), 1, 1, RP_BUFFER_PRIMARY, shop->Control(), 1, RP_BUFFER_DELETED, 1), 0);
  ASSERT_EQ(rpRowsMove(shop->Control(), 3, 3, RP_BUFFER_PRIMARY, shop->Control(), 1, RP_BUFFER_FILTERED, 1), 0);
  const std::u16string path = Save(*shop, "buffers.tqr", false);
  Hosted loaded(::rpLoadFile(Units(path), nullptr));
  ASSERT_EQ(::rpLoadDataFromFile(loaded.Object(), Units(path)), 0);
  for (const int buffer : {RP_BUFFER_PRIMARY, RP_BUFFER_DELETED, RP_BUFFER_FILTERED}) {
    EXPECT_EQ(rpGetRowCount(loaded.Object(), buffer), rpGetRowCount(shop->Object(), buffer)) << buffer;
  }
  RPChar text[64] = {0};
  // Row 1 of the Primary buffer is the one that was changed; its original value came along.
  rpGetItemStringLong(loaded.Control(), 1, 2, text, 64, RP_BUFFER_PRIMARY, 0);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(text)), changed);
  RPChar before[64] = {0}, expected[64] = {0};
  // The last argument chooses between the current value, 0, and the original, 1. The shop's own
  // original is the measure, so the test does not depend on the text in the example data.
  rpGetItemStringLong(loaded.Control(), 1, 2, before, 64, RP_BUFFER_PRIMARY, 1);
  rpGetItemStringLong(shop->Control(), 1, 2, expected, 64, RP_BUFFER_PRIMARY, 1);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(before)),
            std::u16string(reinterpret_cast<const char16_t*>(expected)));
  EXPECT_NE(std::u16string(reinterpret_cast<const char16_t*>(before)), changed);
  // Rules out that the two originals agree merely because both are empty.
  EXPECT_NE(before[0], 0);
}

TEST_F(ReportFile, DamagedFilesAreRefusedWithoutCrash) {
  std::unique_ptr<Hosted> shop = Open("tabular.rps");
  const std::string whole = ReadFile(runtime::Utf16ToUtf8(Save(*shop, "whole.tqr", false)));
  const std::string damagedPath = PathOf("damaged.tqr");
  const std::u16string damaged = runtime::Utf8ToUtf16(damagedPath);
  // Every cut loses content: the file is refused before anything is loaded.
  const std::size_t step = std::max<std::size_t>(1, whole.size() / 300);
  // Goes in coarse steps and, once within 80 bytes of the end, byte by byte. A file of 12000 bytes
  // is cut at 0, 40, 80 and so on to 11920, then at each length up to 11999. The full length is
  // left out, as that file is good.
  for (std::size_t length = 0; length < whole.size(); length += length + 80 < whole.size() ? step : 1) {
    ASSERT_TRUE(runtime::WriteFileAtomically(damagedPath, whole.substr(0, length)));
    EXPECT_EQ(::rpLoadFile(Units(damaged), nullptr), nullptr) << length;
    EXPECT_EQ(::rpLoadDataFromFile(shop->Object(), Units(damaged)), kReportFailed) << length;
  }
  // Changed bytes anywhere are read or refused, never followed out of the file.
  std::uint32_t seed = 12345;
  // The fixed seed makes the 300 changes the same in every run for the same file, so a failure can
  // be repeated. The unsigned arithmetic wraps by definition.
  for (int i = 0; i < 300; ++i) {
    std::string changed = whole;
    seed = seed * 1103515245 + 12345;
    // The mask is 1 to 128 and thus not zero, so the chosen byte really changes. The position
    // comes from the higher bits of the seed and is kept inside the file by the remainder.
    changed[(seed >> 8) % changed.size()] ^= static_cast<char>(1 + (seed & 0x7F));
    ASSERT_TRUE(runtime::WriteFileAtomically(damagedPath, changed));
    const std::int16_t result = ::rpLoadDataFromFile(shop->Object(), Units(damaged));
    // Success is allowed because a changed byte may fall on plain content, such as a character of
    // a text, that no check can tell from a good one.
    EXPECT_TRUE(result == 0 || result == kReportFailed) << result;
  }
}

TEST_F(ReportFile, AChildObjectIsFoundByItsName) {
  std::unique_ptr<Hosted> shop = Open("tabular.rps");
  const std::u16string path = Save(*shop, "children.tqr", false);
  {
    // The block ends the life of these storages and streams before the file is opened again
    // through its path.
    std::shared_ptr<runtime::RPStorage> root, children;
    ASSERT_EQ(runtime::KFStgOpenStorage(path, root), runtime::kStgOk);
    ASSERT_EQ(root->OpenStorage(u"rpstg", children), runtime::kStgOk);
    std::shared_ptr<runtime::RPStream> stream;
    children->CreateStream(u"rplookup", stream);
    // The table gives d_unit the number 1, and this number picks the child's streams, source_1 and
    // object_1.
    ASSERT_TRUE(rpWriteNameTable(*stream, {{u"d_unit", 1}}));
    const std::u16string text = u"release 11.5;\ntable(column=(type=char(9) name=unit dbname=\"unit\"))\n";
    children->CreateStream(u"source_1", stream);
    stream->Write(text.data(), static_cast<std::uint32_t>(2 * text.size()), nullptr);
    // Created but left empty, so the child's definition can come only from the text in source_1.
    children->CreateStream(u"object_1", stream);
    ASSERT_EQ(root->Commit(), runtime::kStgOk);
  }
  RPObject loaded = ::rpLoadFile(Units(path), nullptr);
  ASSERT_NE(loaded, nullptr);
  const std::u16string unit = u"d_unit", other = u"d_other";
  RPObject child = ::rpLoadRP(loaded, Units(unit));
  EXPECT_NE(child, nullptr);
  // A name that the table does not list gives null, although the file does hold a child.
  EXPECT_EQ(::rpLoadRP(loaded, Units(other)), nullptr);
  EXPECT_EQ(::rpLoadRP(shop->Object(), Units(unit)), nullptr);  // compiled from text: no report file
  // The child is an object of its own for the caller to free, separately from the one it was
  // loaded through.
  rpFree(child);
  rpFree(loaded);

  // Told its report file, an object compiled from text finds the children there; a second file does not replace it.
  std::unique_ptr<Hosted> plain = Open("tabular.rps");
  // This file is good but names no child, so the lookup after the two calls succeeds only if the
  // first file is still the one in use.
  const std::u16string elsewhere = Save(*plain, "no-children.tqr", false);
  ::rpInfoSetTQRFileName(shop->Object(), Units(path), 0);
  ::rpInfoSetTQRFileName(shop->Object(), Units(elsewhere), 0);
  child = ::rpLoadRP(shop->Object(), Units(unit));
  EXPECT_NE(child, nullptr);
  rpFree(child);
  ::rpInfoSetTQRFileName(plain->Object(), Units(elsewhere), 0);
  // The same file as before, now the object's first one: the name is not found in it, and no other
  // place supplies the child.
  EXPECT_EQ(::rpLoadRP(plain->Object(), Units(unit)), nullptr);
  ::rpInfoSetTQRFileName(nullptr, Units(path), 0);
}

// A whole save carries the children the object names, each once, with the rows they hold: the drop-down of a column
// and the nested report of every row. A load takes them from the file, not from the object libraries.
TEST_F(ReportFile, ChildObjectsAndTheirRowsTravelInTheFile) {
  const std::u16string folder = runtime::Utf8ToUtf16(Example(""));
  // `rows` counts the parent's rows. The drop-down has one stream for its column, while the nested
  // report has one per parent row: five customers give datanest_1_1 to datanest_5_1.
  const struct {
    const char* example;
    std::int32_t rows;
    const char16_t* child;
    std::vector<std::u16string> streams;  // in "neststg"
  } cases[] = {
      {"order-entry.rps", 12, u"dd_product", {u"dataddrp_0_3_0"}},
      {"customer-orders.rps",
       5,
       u"customer-orders-lines",
       {u"datanest_1_1", u"datanest_2_1", u"datanest_3_1", u"datanest_4_1", u"datanest_5_1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.example);
    std::unique_ptr<Hosted> original = Open(c.example, folder);
    ASSERT_EQ(rpGetRowCount(original->Object(), RP_BUFFER_PRIMARY), c.rows);
    const std::u16string path = runtime::Utf8ToUtf16(PathOf(std::string(c.example) + ".tqr"));
    // A whole save answers with the number of Primary rows it wrote, the same count as checked
    // above.
    ASSERT_EQ(rp::rpSaveReportFile(original->Instance(), path), c.rows);

    std::shared_ptr<runtime::RPStorage> root, children, nested;
    ASSERT_EQ(runtime::KFStgOpenStorage(path, root), runtime::kStgOk);
    ASSERT_EQ(root->OpenStorage(u"rpstg", children), runtime::kStgOk);
    std::shared_ptr<runtime::RPStream> stream;
    ASSERT_EQ(children->OpenStream(u"rplookup", stream), runtime::kStgOk);
    std::unordered_map<std::u16string, std::uint16_t> names;
    ASSERT_TRUE(RPTQRFile(TQRTextForm::Unicode).ReadNameTable(*stream, names));
    // The whole map is compared, so a second entry would fail as well: the nested child appears
    // once although five rows show it.
    EXPECT_EQ(names, (std::unordered_map<std::u16string, std::uint16_t>{{c.child, 1}}));
    EXPECT_EQ(children->OpenStream(u"object_1", stream), runtime::kStgOk);
    EXPECT_EQ(children->OpenStream(u"source_1", stream), runtime::kStgOk);
    ASSERT_EQ(root->OpenStorage(u"neststg", nested), runtime::kStgOk);
    for (const std::u16string& name : c.streams) {
      EXPECT_EQ(nested->OpenStream(name, stream), runtime::kStgOk) << runtime::Utf16ToUtf8(name);
    }

    // Without any library to look in, the child comes from the file.
    auto loaded = std::make_unique<Hosted>(::rpLoadFile(Units(path), nullptr));
    // No library and no transaction are given to this object, so neither the child's definition
    // nor its rows have another source.
    ASSERT_NE(loaded->Object(), nullptr);
    ASSERT_EQ(::rpLoadDataFromFile(loaded->Object(), Units(path)), 0);
    EXPECT_EQ(loaded->Picture(PathOf("loaded.png")), original->Picture(PathOf("original.png")));
    RPObject child = ::rpLoadRP(loaded->Object(), Units(std::u16string(c.child)));
    EXPECT_NE(child, nullptr);
    rpFree(child);
  }
}

// A nested child whose column shows a drop-down keeps that drop-down's rows in the file, under the child's nesting:
// loaded without any database, the child still shows the drop-down's names.
TEST_F(ReportFile, TheDropDownsOfNestedChildrenKeepTheirRows) {
  // Edits copies of two examples in memory: the product column of the lines now holds the
  // product's number and shows its name through the dd_product drop-down. The edited copies go
  // into the test's folder, and the examples stay as they are.
  std::string lines = ReadFile(Example("customer-orders-lines.rps"));
  const std::string product = "column=(type=char(30) name=product dbname=\"product.name\")";
  const std::string productId = "column=(type=long name=product dbname=\"o.product\")";
  // Makes sure the example still contains the text to be replaced. Without the check, a changed
  // example would end in an exception from the string rather than a clear failure.
  ASSERT_NE(lines.find(product), std::string::npos);
  lines.replace(lines.find(product), product.size(), productId);
  lines.replace(lines.find("p.name,"), 7, "o.product,");
  const std::string shown = "column(name=product band=detail id=2 x=\"0\" y=\"2\" width=\"220\" height=\"16\"";
  ASSERT_NE(lines.find(shown), std::string::npos);
  // Inserted directly after the matched beginning, so that the added properties fall inside the
  // parentheses of that column.
  lines.insert(lines.find(shown) + shown.size(),
               " ddrp.name=dd_product ddrp.displaycolumn=name ddrp.datacolumn=id ddrp.autoretrieve=yes");
  std::string orders = ReadFile(Example("customer-orders.rps"));
  // 23 is the length of the old name with both quotes. The parent now names the edited child,
  // lines.rps, in place of the example's.
  orders.replace(orders.find("\"customer-orders-lines\""), 23, "\"lines\"");
  ASSERT_TRUE(runtime::WriteFileAtomically(PathOf("lines.rps"), lines));
  ASSERT_TRUE(runtime::WriteFileAtomically(PathOf("orders.rps"), orders));

  // Two folders separated by a semicolon: the test's own, with the edited objects, and the
  // examples, where dd_product is found.
  const std::u16string libraries = runtime::Utf8ToUtf16(directory_->Path() + ";" + Example(""));
  const std::u16string text = runtime::Utf8ToUtf16(orders);
  RPChar message[256] = {0};
  RPObject object = rpCompile(Units(text), message, 256, nullptr);
  ASSERT_NE(object, nullptr);
  rpSetLibrary(object, Units(libraries));
  const std::u16string shop = runtime::Utf8ToUtf16(Example("shop.sql"));
  // Kept in the member rather than a local, so that TearDown closes it after `original` has been
  // destroyed.
  transaction_ = rpOpenTransaction(Units(shop), message, 256);
  Hosted original(object);
  ASSERT_EQ(rpSetTransaction(object, transaction_), 1);
  ASSERT_EQ(rpRetrieveRows(object, 0, nullptr, 0), 5);
  // Painted before the save, so the measure is the object with the rows it has just retrieved.
  const std::string picture = original.Picture(PathOf("original.png"));
  const std::u16string path = runtime::Utf8ToUtf16(PathOf("orders.tqr"));
  ASSERT_EQ(rp::rpSaveReportFile(original.Instance(), path), 5);

  std::shared_ptr<runtime::RPStorage> root, nested;
  std::shared_ptr<runtime::RPStream> stream;
  ASSERT_EQ(runtime::KFStgOpenStorage(path, root), runtime::kStgOk);
  ASSERT_EQ(root->OpenStorage(u"neststg", nested), runtime::kStgOk);
  std::vector<std::u16string> dropDowns;
  for (const auto& element : nested->Streams()) {
    // Selects by prefix, so the test fixes how many drop-down streams there are and leaves the
    // rest of their names open.
    if (element->Name().starts_with(u"dataddrp_")) dropDowns.push_back(element->Name());
  }
  EXPECT_EQ(dropDowns.size(), 5u) << "one per customer row";

  Hosted loaded(::rpLoadFile(Units(path), nullptr));
  ASSERT_NE(loaded.Object(), nullptr);
  ASSERT_EQ(::rpLoadDataFromFile(loaded.Object(), Units(path)), 0);
  EXPECT_EQ(loaded.Picture(PathOf("loaded.png")), picture);
}

// A storage the host holds takes the definition and the rows through the same doors as a file, in memory or over
// a file that only its commit writes; a released or prepared storage is refused.
TEST_F(ReportFile, HostStoragesCarryDefinitionAndRows) {
  std::unique_ptr<Hosted> shop = Open("tabular.rps");
  const std::int32_t rows = rpGetRowCount(shop->Object(), RP_BUFFER_PRIMARY);
  ASSERT_GT(rows, 0);
  const std::u16string syntax = runtime::Utf8ToUtf16(shop->Describe(u"recordpane.syntax"));
  // Without a path the storage lives in memory; it can give an image of its bytes but has nowhere
  // to commit to.
  RPStorageHandle memory = rpCreateStorage(nullptr, 0);
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(rpSaveStorage(memory, Units(syntax), shop->Object()), 1);
  EXPECT_EQ(rpSaveDataStorage(memory, shop->Control()), 0);
  EXPECT_EQ(rpCommitStorage(memory), kReportFailed) << "a memory storage has no file";
  // Asked without a buffer, the call returns just the length; the second call then fills a buffer
  // of that size and returns the same number.
  const std::int64_t length = rpStorageImage(memory, nullptr, 0);
  ASSERT_GT(length, 0);
  std::vector<std::uint8_t> image(static_cast<std::size_t>(length));
  ASSERT_EQ(rpStorageImage(memory, image.data(), length), length);

  // Opens a second storage from the bytes alone, so what it loads shows that the image is
  // complete. It also serves as the source of rows for the file storage further down.
  RPStorageHandle copy = rpOpenStorageImage(image.data(), length);
  ASSERT_NE(copy, nullptr);
  Hosted loaded(rpLoadStorage(copy, nullptr));
  ASSERT_NE(loaded.Object(), nullptr);
  ASSERT_EQ(rpLoadDataStorage(copy, loaded.Object(), 0), 0);
  EXPECT_EQ(rpGetRowCount(loaded.Object(), RP_BUFFER_PRIMARY), rows);
  EXPECT_EQ(loaded.Picture(PathOf("loaded.png")), shop->Picture(PathOf("shop.png")));
  EXPECT_EQ(rpOpenStorageImage(image.data(), length - 1), nullptr) << "an image cut short";

  // Over a file: nothing reaches it before the commit.
  const std::u16string path = runtime::Utf8ToUtf16(PathOf("host.tqr"));
  RPStorageHandle file = rpCreateStorage(Units(path), 0);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(rpSaveStorage(file, Units(syntax), shop->Object()), 1);
  // Takes the rows from the other storage directly; no control is involved.
  EXPECT_EQ(rpSaveDataCopyStorage(file, copy), 0);
  EXPECT_EQ(rpStorageImage(file, nullptr, 0), kReportFailed) << "the image is a memory storage's";
  // The definition and rows are already in the storage here, and a load through the path still
  // finds no report.
  EXPECT_EQ(::rpLoadFile(Units(path), nullptr), nullptr);
  ASSERT_EQ(rpCommitStorage(file), 0);
  Hosted reread(::rpLoadFile(Units(path), nullptr));
  ASSERT_NE(reread.Object(), nullptr);
  ASSERT_EQ(::rpLoadDataFromFile(reread.Object(), Units(path)), 0);
  EXPECT_EQ(rpGetRowCount(reread.Object(), RP_BUFFER_PRIMARY), rows);

  // A prepared storage holds no rows to load; a released handle is no storage.
  EXPECT_EQ(rpSaveDataStorage(memory, 0), 0);
  // The two codes differ on purpose: the prepared storage is a good argument without rows and
  // gives kReportFailed, while a null object is a missing argument and gives kReportMissing.
  EXPECT_EQ(rpLoadDataStorage(memory, loaded.Object(), 0), kReportFailed);
  EXPECT_EQ(rpLoadDataStorage(memory, nullptr, 0), kReportMissing);
  // The handle values stay in their variables after the release. The calls below pass them again
  // and must get a refusal for each, whether the handle is the source or the target.
  for (RPStorageHandle handle : {memory, copy, file}) rpReleaseStorage(handle);
  EXPECT_EQ(rpLoadDataStorage(copy, loaded.Object(), 0), kReportMissing);
  EXPECT_EQ(rpSaveStorage(memory, Units(syntax), shop->Object()), kReportMissing);
  EXPECT_EQ(rpSaveDataCopyStorage(file, copy), kReportMissing);
  EXPECT_EQ(rpLoadStorage(copy, nullptr), nullptr);
  EXPECT_EQ(rpCommitStorage(file), kReportMissing);
  rpReleaseStorage(file);  // twice is harmless
}

// The nested rows of a file have no database to come back from: a sort, a filter and a delete move them with their
// parent rows.
TEST_F(ReportFile, NestedRowsFromAFileMoveWithTheirRows) {
  const std::u16string folder = runtime::Utf8ToUtf16(Example(""));
  std::unique_ptr<Hosted> original = Open("customer-orders.rps", folder);
  const std::u16string path = runtime::Utf8ToUtf16(PathOf("orders.tqr"));
  ASSERT_EQ(rp::rpSaveReportFile(original->Instance(), path), 5);
  Hosted loaded(::rpLoadFile(Units(path), nullptr));
  ASSERT_NE(loaded.Object(), nullptr);
  ASSERT_EQ(::rpLoadDataFromFile(loaded.Object(), Units(path)), 0);
  const std::u16string sort = u"name D";
  const std::u16string filter = u"city <> 'Basel'";
  // Both objects get the same messages, and only `original` has a transaction. If the loaded one
  // dropped its nested rows while rearranging, it could not retrieve them again and its picture
  // would differ.
  for (const Hosted* hosted : {original.get(), &loaded}) {
    // Setting the expression does not rearrange the rows; the RPM_SORT and RPM_FILTER messages do,
    // so each has to follow its own SET message. The message carries a pointer to the string,
    // which lives until the end of the test.
    ASSERT_EQ(rpwSendMessage(hosted->Control(), RPM_SETSORT, 0, reinterpret_cast<RPLParam>(sort.c_str())), 1);
    ASSERT_EQ(rpwSendMessage(hosted->Control(), RPM_SORT, 0, 0), 1);
    ASSERT_EQ(rpwSendMessage(hosted->Control(), RPM_SETFILTER, 0, reinterpret_cast<RPLParam>(filter.c_str())), 0);
    ASSERT_EQ(rpwSendMessage(hosted->Control(), RPM_FILTER, 0, 0), 1);
  }
  EXPECT_EQ(loaded.Picture(PathOf("loaded.png")), original->Picture(PathOf("original.png")));
}

TEST_F(ReportFile, RowsGoIntoAPreparedFileAndAreCopied) {
  std::unique_ptr<Hosted> shop = Open("tabular.rps");
  // Two files from the same object: `first` keeps its rows as the source, while `second` is
  // emptied and filled again.
  const std::u16string first = Save(*shop, "first.tqr", false);
  const std::u16string second = Save(*shop, "second.tqr", false);
  ASSERT_EQ(::rpSaveData(Units(second), 0), 0);  // prepared: its data stream holds a bare 0
  // A prepared data stream has no version to read, so the answer is -1, the same as for a file
  // that is no report.
  EXPECT_EQ(::rpGetTqrDataVersion(Units(second)), -1);
  RPObject empty = ::rpLoadFile(Units(second), nullptr);
  // Preparing the file touches the rows alone: its definition still loads, and just the load of
  // data fails.
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(::rpLoadDataFromFile(empty, Units(second)), kReportFailed);
  // The target comes first and the source second. The target needs to be a report file already, as
  // the rows are written into it.
  ASSERT_EQ(::rpSaveDataCopy(Units(second), Units(first)), 0);
  EXPECT_EQ(::rpLoadDataFromFile(empty, Units(second)), 0);
  EXPECT_EQ(rpGetRowCount(empty, RP_BUFFER_PRIMARY), rpGetRowCount(shop->Object(), RP_BUFFER_PRIMARY));
  EXPECT_EQ(::rpSaveData(Units(second), shop->Control()), 0);
  // Loads through the control rather than the object handle; the count below shows that the rows
  // replaced the earlier ones instead of being added to them.
  EXPECT_EQ(::rpLoadData(Units(second), shop->Control()), 0);
  EXPECT_EQ(rpGetRowCount(empty, RP_BUFFER_PRIMARY), rpGetRowCount(shop->Object(), RP_BUFFER_PRIMARY));
  rpFree(empty);
}

// Rows loaded without their states into an object with a filter are arranged as retrieved rows are: those that
// fail the filter go to the Filter buffer.
TEST_F(ReportFile, RowsLoadedFromAFileMeetTheObjectsFilter) {
  std::unique_ptr<Hosted> shop = Open("tabular.rps");
  // Saved before the filter is set, so the file holds all the rows in its Primary buffer.
  const std::u16string path = Save(*shop, "rows.tqr", false);
  const std::int32_t all = rpGetRowCount(shop->Object(), RP_BUFFER_PRIMARY);
  ASSERT_GT(all, 2);
  const std::u16string filter = u"stock > 50";
  ASSERT_EQ(rpwSendMessage(shop->Control(), RPM_SETFILTER, 0, reinterpret_cast<RPLParam>(filter.c_str())), 0);
  ASSERT_GE(rpwSendMessage(shop->Control(), RPM_FILTER, 0, 0), 1) << "some products have 50 or fewer in stock";
  // Measured on the rows already in memory, this count is what the filter must give again for the
  // rows from the file.
  const std::int32_t kept = rpGetRowCount(shop->Object(), RP_BUFFER_PRIMARY);
  ASSERT_EQ(::rpLoadDataFromFile(shop->Object(), Units(path)), kReportOk);
  EXPECT_EQ(rpGetRowCount(shop->Object(), RP_BUFFER_PRIMARY), kept);
  // The load has to replace the Filter buffer as well: had the rows filtered out earlier stayed
  // there, the count would be twice as high.
  EXPECT_EQ(rpGetRowCount(shop->Object(), RP_BUFFER_FILTERED), all - kept);
}

TEST_F(ReportFile, TheDoorsRefuseWhatTheyCannotDo) {
  std::unique_ptr<Hosted> shop = Open("tabular.rps");
  const std::u16string missing = runtime::Utf8ToUtf16(PathOf("missing.tqr"));
  const std::u16string junk = runtime::Utf8ToUtf16(PathOf("junk.tqr"));
  // An existing file that is no storage, to be told apart from a path where nothing exists.
  ASSERT_TRUE(runtime::WriteFileAtomically(runtime::Utf16ToUtf8(junk), "junk"));
  // An empty path rather than a null pointer: Units gives the address of its terminator.
  const std::u16string none;
  EXPECT_EQ(::rpLoadFile(Units(missing), nullptr), nullptr);
  EXPECT_EQ(::rpLoadFile(Units(junk), nullptr), nullptr);
  EXPECT_EQ(::rpLoadDataFromFile(shop->Object(), Units(missing)), kReportFailed);
  EXPECT_EQ(::rpLoadDataFromFile(shop->Object(), Units(none)), kReportMissing);
  // The file is junk as well, and still the answer is kReportMissing: a missing argument is
  // reported ahead of what is wrong with the file. The same holds for the control of 0 below.
  EXPECT_EQ(::rpLoadDataFromFile(nullptr, Units(junk)), kReportMissing);
  EXPECT_EQ(::rpLoadData(Units(missing), shop->Control()), kReportFailed);
  EXPECT_EQ(::rpLoadData(Units(junk), 0), kReportMissing);
  EXPECT_EQ(::rpLoadDataProg(Units(missing), shop->Object()), kReportFailed);
  // Rows are saved into a report file that exists; the call does not create one for a path where
  // there is none.
  EXPECT_EQ(::rpSaveData(Units(missing), shop->Control()), kReportFailed);
  EXPECT_EQ(::rpSaveDataCopy(Units(junk), Units(missing)), kReportFailed);
  EXPECT_EQ(::rpSaveObjects(Units(missing), shop->Control()), kReportFailed);
  EXPECT_EQ(::rpGetTqrDataVersion(Units(junk)), -1);
  EXPECT_EQ(rp::rpSaveFile(u"", u"release 11.5;", shop->Instance()), kReportMissing);
  // With good arguments, a file that cannot be created gives -1, in contrast to the empty path
  // above, which counts as a missing argument.
  EXPECT_EQ(rp::rpSaveFile(u"/no/such/folder/x.cfb", u"release 11.5;", shop->Instance()), -1);
  // A whole save into a folder that does not exist fails as the save type says.
  EXPECT_EQ(rpSaveRowsToFile(shop->Control(), "/no/such/folder/x.tqr", 12, 4), -1);
}

// A definition saved alone through the host's door is a report file that loads the object, without rows; the door
// refuses what it cannot save.
TEST_F(ReportFile, TheDefinitionAloneGoesIntoAFileOfItsOwn) {
  std::unique_ptr<Hosted> shop = Open("tabular.rps");
  // Without rows in the shop, the count of 0 in the loaded object would prove nothing.
  ASSERT_GT(rpGetRowCount(shop->Object(), RP_BUFFER_PRIMARY), 0);
  const std::u16string syntax = runtime::Utf8ToUtf16(shop->Describe(u"recordpane.syntax"));
  const std::u16string path = runtime::Utf8ToUtf16(PathOf("definition.tqr"));
  // Success is 1 here, whereas the functions that save or load data answer 0.
  ASSERT_EQ(::rpSaveFile(Units(path), Units(syntax), shop->Object()), 1);
  Hosted loaded(::rpLoadFile(Units(path), nullptr));
  ASSERT_NE(loaded.Object(), nullptr);
  EXPECT_EQ(loaded.Describe(u"recordpane.syntax"), shop->Describe(u"recordpane.syntax"));
  EXPECT_EQ(rpGetRowCount(loaded.Object(), RP_BUFFER_PRIMARY), 0);

  const std::u16string none;
  EXPECT_EQ(::rpSaveFile(Units(none), Units(syntax), shop->Object()), kReportMissing);
  EXPECT_EQ(::rpSaveFile(Units(path), Units(syntax), nullptr), kReportMissing);
  EXPECT_EQ(::rpSaveFile(Units(u"/no/such/folder/x.tqr"), Units(syntax), shop->Object()), -1);
}

TEST_F(ReportFile, AFileWithoutObjectStreamLoadsNothing) {
  const std::u16string path = runtime::Utf8ToUtf16(PathOf("bare.tqr"));
  std::shared_ptr<runtime::RPStorage> root;
  ASSERT_EQ(runtime::KFStgCreateDocfile(path, root), runtime::kStgOk);
  std::shared_ptr<runtime::RPStream> stream;
  root->CreateStream(u"source", stream);
  const std::u16string text = u"release 11.5;\ntable(column=(type=long name=a dbname=\"a\"))\n";
  stream->Write(text.data(), static_cast<std::uint32_t>(2 * text.size()), nullptr);
  ASSERT_EQ(root->Commit(), runtime::kStgOk);
  // The source text alone is good and would compile, but without an object stream the file is not
  // accepted as a report.
  EXPECT_EQ(::rpLoadFile(Units(path), nullptr), nullptr);
  // Adds the missing stream to the storage that is still open and commits again, so the two loads
  // differ in this stream alone.
  root->CreateStream(u"object", stream);
  stream->Write("KRP1140\0\0\0\0\0", 12, nullptr);
  ASSERT_EQ(root->Commit(), runtime::kStgOk);
  RPObject object = ::rpLoadFile(Units(path), nullptr);
  EXPECT_NE(object, nullptr);  // a compiled form of an older version: the source is compiled
  rpFree(object);
}

}  // namespace
}  // namespace rp
