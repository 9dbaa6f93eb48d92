// Writes the seeds of the report-file, compiled-form and change-blob targets with the engine's own writers:
// `fuzz_seed_writer FOLDER EXAMPLES` fills FOLDER/report_file, FOLDER/compiled_form and FOLDER/change_blob (which
// must exist), the compiled forms from the definitions of the folder EXAMPLES among them. The seeds in the tree
// were made this way.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/files/compiled/compiled_object.h"
#include "engine/files/report/data_block.h"
#include "engine/files/report/report_files.h"
#include "engine/files/report/tqr_file.h"
#include "fuzz_fixture.h"
#include "runtime/files/text_encoding.h"
#include "runtime/storage/storage_files.h"

namespace {

using rp::RPInstance;

bool Put(const std::string& path, const void* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  const bool ok = static_cast<bool>(out);
  if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return ok;
}

// The fixed definition with its rows accepted, then one row edited, one inserted, one deleted and one filtered out.
std::unique_ptr<RPInstance> EditedOrders() {
  std::unique_ptr<RPInstance> instance = rp::fuzz::NewOrders();
  rp::RPDataBuffer& primary = *rp::rpBufferByNumber(*instance->table, 0);
  // The imported rows are new; as retrieved rows they are not.
  for (std::int32_t r = 0; r < primary.RowCount(); ++r) primary.Row(r)->header.status.AssignBits(0);
  primary.ModifyItem(0, 2, rp::TextRef(u"washer"));
  const std::int32_t added = instance->presentation->InsertRow(0, 0, 0);
  primary.ModifyItem(added - 1, 1, std::int32_t{4});
  primary.ModifyItem(added - 1, 2, rp::TextRef(u"pin"));
  instance->presentation->DeleteRow(2, 0);
  instance->presentation->SetFilter(u"id <> 3");
  instance->presentation->Filter();
  return instance;
}

bool ReportFiles(const std::string& folder) {
  bool ok = true;
  for (const bool rowState : {false, true}) {
    std::unique_ptr<RPInstance> orders = rowState ? EditedOrders() : rp::fuzz::NewOrders();
    std::shared_ptr<rp::runtime::RPStorage> image = rp::runtime::rpNewTempStorage();
    ok = rp::RPTQRFile::SaveToStorage(*image, *orders, rowState) >= 0 && ok;
    const std::vector<std::uint8_t> bytes = rp::runtime::rpStorageToFlatImage(*image);
    ok = Put(folder + (rowState ? "/edited_with_states" : "/orders"), bytes.data(), bytes.size()) && ok;
  }
  // The rows alone, as a prepared data file holds them.
  std::shared_ptr<rp::runtime::RPStorage> rows = rp::runtime::rpNewTempStorage();
  std::unique_ptr<RPInstance> edited = EditedOrders();
  ok = rp::RPTQRFile::SaveRowsToStorage(*rows, *edited, true) == rp::kReportOk && ok;
  const std::vector<std::uint8_t> rowBytes = rp::runtime::rpStorageToFlatImage(*rows);
  ok = Put(folder + "/rows_with_states", rowBytes.data(), rowBytes.size()) && ok;
  std::unique_ptr<RPInstance> orders = rp::fuzz::NewOrders();
  const std::string compound = folder + "/definition.compound";
  ok = rp::rpSaveFile(rp::runtime::Utf8ToUtf16(compound), rp::fuzz::kOrdersDefinition, *orders) == 1 && ok;
  return ok;
}

bool PutCompiledForm(const std::string& path, const RPInstance& instance) {
  const std::optional<std::string> form = rp::rpWriteCompiledObject(instance);
  return form && Put(path, form->data(), form->size());
}

bool CompiledForms(const std::string& folder, const std::string& examples) {
  bool ok = PutCompiledForm(folder + "/orders", *EditedOrders());
  std::u16string error;
  const std::unique_ptr<RPInstance> tiny =
      rp::rpCompile(u"release 11.5;\ntable(column=(type=char(4) name=a dbname=\"a\"))\n", &error);
  ok = tiny != nullptr && PutCompiledForm(folder + "/one_column", *tiny) && ok;
  // Each style and most object kinds.
  for (const char* name : {"form", "grid", "group", "labels", "presentation-objects", "tree"}) {
    std::ifstream in(examples + "/" + name + ".rps", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::unique_ptr<RPInstance> example = rp::rpCompile(rp::runtime::Utf8ToUtf16(text), &error);
    ok = example != nullptr && PutCompiledForm(folder + "/" + name, *example) && ok;
  }
  return ok;
}

bool PutChanges(const std::string& path, RPInstance& instance) {
  std::vector<std::uint8_t> blob;
  std::int32_t rows = 0;
  return instance.presentation->GetChanges(blob, rows) > 0 && Put(path, blob.data(), blob.size());
}

bool ChangeBlobs(const std::string& folder) {
  bool ok = PutChanges(folder + "/edits", *EditedOrders());
  // A row that the last update sent travels without its items.
  std::unique_ptr<RPInstance> sent = EditedOrders();
  rp::rpBufferByNumber(*sent->table, 0)->Row(0)->header.status.Set(rp::RowStatus::Written);
  return PutChanges(folder + "/sent_row", *sent) && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_seed_writer FOLDER EXAMPLES\n");
    return 2;
  }
  const std::string folder = argv[1];
  const bool ok = ReportFiles(folder + "/report_file") && CompiledForms(folder + "/compiled_form", argv[2]) &&
                  ChangeBlobs(folder + "/change_blob");
  return ok ? 0 : 1;
}
