// A full disk, or a short write, at the start, in the middle and at the last byte of every kind of save and print:
// each answers its failure code, leaves the file that was there before whole and no stray file beside it, and keeps
// every row. The sanitizers watch for leaks on the failure paths.

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/storage_mode.h"
#include "engine/data/stored_rows.h"
#include "engine/data/swap_file.h"
#include "engine/data/table_record.h"
#include "engine/files/data/save_rows.h"
#include "engine/files/render/save_as.h"
#include "engine/files/report/report_files.h"
#include "engine/paint/print_document.h"
#include "engine/web/render_driver.h"
#include "platform/draw/paged_target.h"
#include "recordpane/recordpane.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/temp_file.h"
#include "runtime/files/text_encoding.h"
#include "runtime/files/write_budget.h"
#include "runtime/storage/storage_files.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

constexpr std::string_view kDefinition =
    "release 11.5;\ndetail(height=80)\ntable(column=(type=long name=id dbname=\"t.id\") "
    "column=(type=char(20) name=name dbname=\"t.name\") column=(type=decimal(2) name=amount dbname=\"t.amount\"))\n"
    "column(band=detail id=1 x=\"0\" y=\"4\" height=\"64\" width=\"100\" name=id)\n"
    "column(band=detail id=2 x=\"100\" y=\"4\" height=\"64\" width=\"200\" name=name)\n"
    "column(band=detail id=3 x=\"300\" y=\"4\" height=\"64\" width=\"100\" name=amount)\n"
    "data(1, \"Ann\", 1.5, 2, \"Bo & Cy\", 20.25, 3, \"Dee\", 300)\n";

constexpr std::string_view kOldContent = "the file that was there before";

std::vector<std::string> Names(const std::string& directory) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(directory.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

class DiskFull : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = runtime::TempDirectory::Create("diskfull");
    ASSERT_TRUE(directory_);
    testing::Compiled compiled = testing::Compile(kDefinition);
    ASSERT_TRUE(compiled.instance) << compiled.error;
    instance_ = compiled.instance.get();
    handle_ = AdoptInstance(std::move(compiled.instance));
    ASSERT_EQ(rpBringUpRows(*instance_), 3);
    instance_->state2.Set(State2::NoMessageBoxes);
    // Printed without a window, on a page of its own.
    instance_->style.Set(InstanceStyle::Windowless);
    instance_->presentation->EnsureHelperObjects();
    instance_->presentation->PaintSetClientSize(400, 300);
    // One row is edited, so that its status and original must survive the failed save too.
    instance_->table->primary->ModifyItem(1, 2, TextRef(u"Bo"));
  }
  void TearDown() override { rpFree(reinterpret_cast<::RPObject>(handle_)); }

  // The rows as text, with the statuses of the edited row: what no failed save may change.
  std::string Rows() const {
    std::u16string text;
    RPSaveRowsRequest request;
    request.type = static_cast<int>(SaveType::Clipboard);
    request.clipboard = [&](std::u16string rows) {
      text = std::move(rows);
      return true;
    };
    EXPECT_EQ(rpSaveRows(*instance_->table, request), 3);
    const auto* edited = instance_->table->primary->Row(1);
    return runtime::Utf16ToUtf8(text) + (edited->header.status.Has(RowStatus::Modified) ? "modified" : "unchanged");
  }

  std::string Path(const std::string& name) const { return directory_->Path() + "/" + name; }

  std::optional<runtime::TempDirectory> directory_;
  RPInstance* instance_ = nullptr;
  InstanceHandle handle_ = 0;
};

struct SaveCase {
  const char* name;
  const char* file;  // the file the save writes, in the test's directory
  std::int32_t success;
  std::int32_t failure;
  bool intoExisting;  // the save writes into the file it found, which must then stay as it was
  std::function<std::int32_t(RPInstance&, InstanceHandle, const std::string& directory, const std::string& path)> save;
};

std::int32_t SaveAs(RPInstance& instance, const std::string& path, std::int32_t type) {
  RPSaveAsRequest request{runtime::Utf8ToUtf16(path), type, 8};
  return rpSaveAs(instance, request);
}

std::vector<SaveCase> SaveCases() {
  std::vector<SaveCase> cases;
  const struct {
    SaveType type;
    const char* file;
    std::int32_t success;
  } rowTypes[] = {
      {SaveType::Excel, "rows.xls", 3},     {SaveType::Text, "rows.txt", 3},   {SaveType::Csv, "rows.csv", 3},
      {SaveType::Sylk, "rows.slk", 3},      {SaveType::Wks, "rows.wks", 3},    {SaveType::Wk1, "rows.wk1", 3},
      {SaveType::Dif, "rows.dif", 3},       {SaveType::DBase2, "rows.db2", 3}, {SaveType::DBase3, "rows.dbf", 3},
      {SaveType::Sql, "rows.sql", 3},       {SaveType::Excel5, "rows.xl5", 3}, {SaveType::Excel8, "rows.xl8", 3},
      {SaveType::Xlsx, "rows.xlsx", 3},     {SaveType::Xlsb, "rows.xlsb", 3},  {SaveType::ReportFile, "rows.tqr", 3},
      {SaveType::Xml, "rows.xml", 1},       {SaveType::Pdf, "rows.pdf", 3},    {SaveType::HtmlTable, "rows.htm", 3},
      {SaveType::HtmlPage, "rows.html", 3},
  };
  for (const auto& row : rowTypes) {
    const auto type = static_cast<std::int32_t>(row.type);
    cases.push_back({row.file, row.file, row.success, -1, false,
                     [type](RPInstance& instance, InstanceHandle, const std::string&, const std::string& path) {
                       return SaveAs(instance, path, type);
                     }});
  }
  cases.push_back({"laid-out text", "layout.txt", 1, -1, false,
                   [](RPInstance& instance, InstanceHandle, const std::string&, const std::string& path) {
                     return rpSaveAsFormattedText(instance, runtime::Utf8ToUtf16(path), u",", u"\"", u"\r\n", false);
                   }});
  cases.push_back({"report file", "whole.tqr", 3, -1, false,
                   [](RPInstance& instance, InstanceHandle, const std::string&, const std::string& path) {
                     return rpSaveReportFile(instance, runtime::Utf8ToUtf16(path));
                   }});
  cases.push_back({"definition file", "definition.tqr", 1, -1, false,
                   [](RPInstance& instance, InstanceHandle, const std::string&, const std::string& path) {
                     return rpSaveFile(runtime::Utf8ToUtf16(path), u"release 11.5;", instance);
                   }});
  cases.push_back({"rows into a report file", "data.tqr", 0, -8, true,
                   [](RPInstance& instance, InstanceHandle, const std::string&, const std::string& path) {
                     return rpSaveData(runtime::Utf8ToUtf16(path), &instance);
                   }});
  cases.push_back({"nested objects into a report file", "objects.tqr", 0, -8, true,
                   [](RPInstance& instance, InstanceHandle, const std::string&, const std::string& path) {
                     return rpSaveObjects(runtime::Utf8ToUtf16(path), instance);
                   }});
  cases.push_back({"rows copied into a report file", "copy.tqr", 0, -8, true,
                   [](RPInstance& instance, InstanceHandle, const std::string& directory, const std::string& path) {
                     // The source is written by the first, fault-free call and read by every later one.
                     const std::string source = directory + "/copy-source.tqr";
                     if (!runtime::ReadWholeFile(source)) {
                       EXPECT_GE(rpSaveReportFile(instance, runtime::Utf8ToUtf16(source)), 0);
                     }
                     return rpSaveDataCopy(runtime::Utf8ToUtf16(path), runtime::Utf8ToUtf16(source));
                   }});
  cases.push_back({"compound storage committed with rows", "storage.tqr", 1, -1, false,
                   [](RPInstance& instance, InstanceHandle, const std::string&, const std::string& path) {
                     std::shared_ptr<runtime::RPStorage> root;
                     if (!runtime::StgSucceeded(runtime::rpCreateCompoundFile(runtime::Utf8ToUtf16(path), root))) {
                       return -1;
                     }
                     if (rpSaveStorage(*root, u"release 11.5;", instance) != 1) return -1;
                     if (rpSaveDataStorage(*root, &instance) != 0) return -1;
                     return runtime::StgSucceeded(root->Commit()) ? 1 : -1;
                   }});
  cases.push_back({"library entry", "orders.rpo", 1, 0, false,
                   [](RPInstance&, InstanceHandle handle, const std::string& directory, const std::string&) {
                     const std::u16string library = runtime::Utf8ToUtf16(directory);
                     return rpSaveLibrary(reinterpret_cast<::RPObject>(handle),
                                          reinterpret_cast<const RPChar*>(library.c_str()),
                                          reinterpret_cast<const RPChar*>(u"orders"));
                   }});
  cases.push_back({"print to PDF", "print.pdf", 1, -1, false,
                   [](RPInstance& instance, InstanceHandle, const std::string&, const std::string& path) {
                     return rpPrintToDocument(instance, path, platform::PagedFormat::Pdf, false);
                   }});
  cases.push_back({"print to PostScript", "print.ps", 1, -1, false,
                   [](RPInstance& instance, InstanceHandle, const std::string&, const std::string& path) {
                     return rpPrintToDocument(instance, path, platform::PagedFormat::PostScript, false);
                   }});
  return cases;
}

TEST_F(DiskFull, EverySaveAndPrintFailsWholeAndKeepsTheOldFileAndTheRows) {
  const std::string rows = Rows();
  for (const SaveCase& c : SaveCases()) {
    SCOPED_TRACE(c.name);
    const std::string path = Path(c.file);
    if (c.intoExisting) {
      ASSERT_EQ(rpSaveReportFile(*instance_, runtime::Utf8ToUtf16(path)), 3);
    }
    const std::int32_t saved = c.save(*instance_, handle_, directory_->Path(), path);
    EXPECT_EQ(saved, c.success) << "without a fault";
    if (saved != c.success) continue;
    const std::optional<std::string> whole = runtime::ReadWholeFile(path);
    ASSERT_TRUE(whole && !whole->empty());
    const std::vector<std::string> before = Names(directory_->Path());
    // Nothing taken, a short write early, one in the middle, and the last byte missing.
    for (const std::size_t room : {std::size_t{0}, std::size_t{1}, whole->size() / 2, whole->size() - 1}) {
      SCOPED_TRACE(room);
      std::string old = *whole;
      if (!c.intoExisting) {  // a save that replaces the file: the old one is any file at all
        old = std::string(kOldContent);
        ASSERT_TRUE(runtime::WriteFileAtomically(path, old));
      }
      {
        const runtime::ScopedDiskFull full(room);
        EXPECT_EQ(c.save(*instance_, handle_, directory_->Path(), path), c.failure);
      }
      // A host learns why: the system's reason, with the file (for a PDF save, the one of its work in the
      // temporary folder that the disk refused, or the PDF).
      char reason[512];
      EXPECT_GT(rpGetLastFileError(reason, sizeof reason), 0);
      const std::string said(reason);
      EXPECT_TRUE(said == "No space left on device: " + path ||
                  (c.file == std::string("rows.pdf") && said.starts_with("No space left on device: ")))
          << said;
      EXPECT_EQ(runtime::ReadWholeFile(path), old) << "the old file stays whole";
      EXPECT_EQ(Names(directory_->Path()), before) << "no file is left beside it";
      EXPECT_EQ(Rows(), rows);
    }
    ASSERT_EQ(c.save(*instance_, handle_, directory_->Path(), path), c.success) << "and it works again";
    EXPECT_EQ(rpGetLastFileError(nullptr, 0), 0) << "a save that works leaves no reason behind";
    const std::optional<std::string> again = runtime::ReadWholeFile(path);
    EXPECT_TRUE(again && again->substr(0, 8) == whole->substr(0, 8)) << "a file of the same kind";
  }
}

// An XML save with its schema in a file of its own writes two files: whichever write the disk refuses, the save
// fails and the document that was there before stays whole.
TEST_F(DiskFull, AnXmlSaveWithAnExternalSchemaKeepsTheOldDocument) {
  ASSERT_FALSE(instance_->presentation->ModifyRequest(
      u"recordpane.export.xml.metadatatype=XMLSchema! recordpane.export.xml.savemetadata=MetaDataExternal!"));
  const std::string path = Path("rows.xml");
  const auto type = static_cast<std::int32_t>(SaveType::Xml);
  ASSERT_EQ(SaveAs(*instance_, path, type), 1);
  const std::optional<std::string> document = runtime::ReadWholeFile(path);
  const std::optional<std::string> schema = runtime::ReadWholeFile(Path("rows.xsd"));
  ASSERT_TRUE(document && schema);
  const std::size_t total = document->size() + schema->size();
  const std::string rows = Rows();
  for (const std::size_t room : {std::size_t{0}, document->size() + 1, schema->size() + 1, total - 1}) {
    SCOPED_TRACE(room);
    ASSERT_TRUE(runtime::WriteFileAtomically(path, kOldContent));
    {
      const runtime::ScopedDiskFull full(room);
      EXPECT_EQ(SaveAs(*instance_, path, type), -1);
    }
    EXPECT_EQ(runtime::ReadWholeFile(path), std::string(kOldContent));
    EXPECT_EQ(Rows(), rows);
  }
}

// A save in progress when the host ends on a signal: the host's handler removes what it has written (a hidden file
// beside the target where the file system has no unnamed files) and the engine's temporary directories, and the
// target keeps its old content.
TEST_F(DiskFull, TheFilesOfSavesInProgressAreRemovedForAHostThatEnds) {
  // The host's own folder, which the engine did not make.
  const std::string folder = ::testing::TempDir() + "disk_full_host_" + std::to_string(::getpid());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/rows.csv";
  ASSERT_TRUE(runtime::WriteFileAtomically(path, kOldContent));
  std::optional<runtime::AtomicFile> first = runtime::AtomicFile::Begin(path);
  std::optional<runtime::AtomicFile> second = runtime::AtomicFile::Begin(folder + "/other.csv");
  ASSERT_TRUE(first && second && first->Write("new rows"));
  // The saves write files without a name; where the file system has none, two private files beside the targets.
  const std::size_t during = Names(folder).size();
  EXPECT_TRUE(during == 1u || during == 3u) << during;
  rpRemovePendingFiles();
  EXPECT_EQ(Names(folder), std::vector<std::string>{"rows.csv"});
  EXPECT_EQ(runtime::ReadWholeFile(path), std::string(kOldContent));
  EXPECT_FALSE(std::filesystem::exists(directory_->Path())) << "the engine's temporary directory is gone";
  // A save that ends after that removes nothing more, and the next one works.
  first.reset();
  second.reset();
  EXPECT_TRUE(runtime::WriteFileAtomically(path, "rows"));
  EXPECT_EQ(runtime::ReadWholeFile(path), std::string("rows"));
  std::filesystem::remove_all(folder);
}

// The swap file of disk storage: records that the disk does not take stay in memory and are read from there, and
// the rows come back whole when the storage returns to memory.
TEST_F(DiskFull, TheSwapFileKeepsWhatTheDiskRefusesInMemory) {
  RPTableRecord& table = *instance_->table;
  ASSERT_TRUE(rpSetStorageMode(table, StorageMode::Disk));
  RPDataBuffer& primary = *table.primary;
  const std::u16string big(40000, u'x');  // two of them pass the block the swap file writes at once
  {
    const runtime::ScopedDiskFull full(100);
    ASSERT_EQ(primary.ModifyItem(0, 2, TextRef(big)), ItemAccess::Done);
    ASSERT_EQ(primary.ModifyItem(2, 2, TextRef(big + u"y")), ItemAccess::Done);
    EXPECT_FALSE(table.swapFile->Flush());
    RPItemValue value;
    ASSERT_EQ(primary.GetItem(2, 2, value), ItemAccess::Done);
    EXPECT_TRUE(SameItemValue(value, TextRef(big + u"y")));
  }
  EXPECT_TRUE(table.swapFile->Flush());
  ASSERT_TRUE(rpSetStorageMode(table, StorageMode::Memory));
  RPItemValue value;
  ASSERT_EQ(primary.GetItem(0, 2, value), ItemAccess::Done);
  EXPECT_TRUE(SameItemValue(value, TextRef(big)));
  primary.GetItemOrOriginal(0, 2, true, value);
  EXPECT_TRUE(SameItemValue(value, TextRef(u"Ann")));
}

}  // namespace
}  // namespace rp
