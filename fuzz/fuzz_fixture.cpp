/*
 * Supplies fuzz targets with decoded input, a compiled definition holding three rows, and a file
 * on disk for code that reads by name. Each instance is compiled and filled afresh, so a target
 * may change its own without affecting another. The file is shared by the whole process and
 * rewritten on every call. A failing setup step aborts at once, so callers need no error checks.
 */
#include "fuzz_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/recordpane.h"
#include "recordpane/import.h"
#include "runtime/files/text_encoding.h"

namespace rp::fuzz {

std::u16string InputText(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return {};
  }
  return runtime::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
}

// Computes, group and columns refer to table columns by name, so a rename must reach them all.
// With the rows of NewOrders, total comes to 1.85 and doubled to 0.50 on the first row.
const char16_t* const kOrdersDefinition =
    u"release 11.5;\n"
    u"recordpane(units=1)\n"
    u"header(height=20)\n"
    u"detail(height=20)\n"
    u"summary(height=20)\n"
    u"footer(height=0)\n"
    u"table(column=(type=long name=id dbname=\"id\") column=(type=char(8) name=name dbname=\"name\" initial=\"none\")\n"
    u" column=(type=decimal(2) name=price dbname=\"price\") column=(type=date name=day dbname=\"day\")\n"
    u" retrieve=\"select id, name, price, day from orders\")\n"
    u"group(level=1 header.height=10 trailer.height=10 by=(\"name\"))\n"
    u"text(name=title band=header x=\"1\" y=\"1\" width=\"80\" height=\"10\" text=\"Orders\")\n"
    u"column(name=id band=detail id=1 x=\"1\" y=\"1\" width=\"20\" height=\"10\")\n"
    u"column(name=name band=detail id=2 x=\"22\" y=\"1\" width=\"40\" height=\"10\" edit.limit=8)\n"
    u"column(name=price band=detail id=3 x=\"64\" y=\"1\" width=\"30\" height=\"10\" format=\"#,##0.00\")\n"
    u"column(name=day band=detail id=4 x=\"96\" y=\"1\" width=\"30\" height=\"10\" format=\"yyyy-mm-dd\")\n"
    u"compute(name=doubled band=detail x=\"128\" y=\"1\" width=\"30\" height=\"10\" expression=\"price * 2\")\n"
    u"compute(name=subtotal band=trailer.1 x=\"64\" y=\"1\" width=\"30\" height=\"10\""
    u" expression=\"sum(price for group 1)\")\n"
    u"compute(name=total band=summary x=\"64\" y=\"1\" width=\"30\" height=\"10\" expression=\"sum(price for all)\")\n";

std::unique_ptr<RPInstance> NewOrders() {
  std::u16string error;
  std::unique_ptr<RPInstance> instance = rpCompile(kOrdersDefinition, &error);
  if (!instance) {
    std::fprintf(stderr, "the fixed definition does not compile: %s\n", runtime::Utf16ToUtf8(error).c_str());
    std::abort();
  }
  // Set before the import, so that a message box cannot stall a run.
  instance->state2.Set(State2::NoMessageBoxes);
  // Fields stand in the order of the table's columns: id, name, price, day.
  static const std::u16string kRows =
      u"1\tbolt\t0.25\t2024-01-31\r\n2\tnut\t0.10\t2024-02-29\r\n3\tbolt\t1.50\t1999-12-31\r\n";
  // After the flags come start row, end row, start column, end column and destination column. An
  // end row of 0 sets no limit: all three rows must arrive.
  RPImportRequest request{
      reinterpret_cast<const RPChar*>(kRows.c_str()), RP_IMPORT_TEXT | RP_IMPORT_TAB, 1, 0, 1, 0, 1};
  if (RPRecordpane::ImportFile(*instance, &request) != 3) {
    std::fprintf(stderr, "the fixed rows do not import\n");
    std::abort();
  }
  return instance;
}

namespace {

struct TemporaryFile {
  TemporaryFile() {
    const char* folder = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset; otherwise the file would land in the root folder.
    std::string pattern = std::string(folder != nullptr && *folder != 0 ? folder : "/tmp") + "/rp-fuzz-XXXXXX";
    // mkstemp creates the file and replaces the X's in place, so pattern then holds the real path.
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0) {
      std::perror("mkstemp");
      std::abort();
    }
    close(descriptor);
    path = pattern;
    name = runtime::Utf8ToUtf16(path);
  }
  ~TemporaryFile() { std::remove(path.c_str()); }
  std::string path;
  std::u16string name;
};

}  // namespace

const std::u16string& PrivateFile(std::string_view bytes) {
  static TemporaryFile file;
  // Opening with "wb" truncates, so a shorter input keeps no tail of the previous one.
  std::FILE* out = std::fopen(file.path.c_str(), "wb");
  // Closing is part of the check because buffered bytes may reach the disk only then.
  if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0) {
    std::perror("writing the fuzz input");
    std::abort();
  }
  return file.name;
}

}  // namespace rp::fuzz
