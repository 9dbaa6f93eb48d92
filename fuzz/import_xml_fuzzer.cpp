// XML imported into the fixed definition, from the text itself: once by position, once through an import template
// whose detail element is the row and whose element texts and attribute values name the columns.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/settings_object.h"
#include "engine/core/template_lists.h"
#include "fuzz_fixture.h"
#include "recordpane/import.h"

namespace {

std::int32_t ImportXml(rp::RPInstance& instance, const std::u16string& text) {
  RPImportRequest request{reinterpret_cast<const RPChar*>(text.c_str()), RP_IMPORT_TEXT | RP_IMPORT_XML, 1, 0, 1, 0, 1};
  return rp::RPRecordpane::ImportFile(instance, &request);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string text = rp::fuzz::InputText(data, size);
  std::unique_ptr<rp::RPInstance> instance = rp::fuzz::NewOrders();
  ImportXml(*instance, text);
  rp::RPTemplateLists& lists = rp::rpTemplateListsOf(*instance);
  lists.importList = rp::rpCreateImportDataList();
  rp::RPXMLExportTemplate entry;
  entry.name = u"t";
  entry.xml =
      u"<shop><item __kfband=\"detail\" code=\"id\"><label>name</label><cost>price</cost><day>day</day>"
      u"<again>name</again></item></shop>";
  lists.importList->templates.push_back(entry);
  lists.importList->useTemplate.name = u"t";
  ImportXml(*instance, text);
  return 0;
}
