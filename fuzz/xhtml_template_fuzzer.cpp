// An XHTML page template from the text itself: read, then merged into a fixed generated fragment under each of the
// definition's names, then followed by a whole XHTML page of the fixed definition.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/instance.h"
#include "engine/core/settings_object.h"
#include "engine/core/template_lists.h"
#include "engine/web/html/xhtml_template.h"
#include "engine/web/render_driver.h"
#include "engine/web/web_gen_args.h"
#include "fuzz_fixture.h"
#include "runtime/files/temp_file.h"
#include "runtime/files/text_encoding.h"
#include "runtime/xml/xml_document.h"

namespace {

// What the page writes for a row: an anchor, a check box in its container, a radio group and a list.
constexpr char16_t kGenerated[] =
    u"<div class=\"o_detail_0\"><a name=\"o_name_0\" href=\"x\"><img src=\"name\" class=\"o_name\"/></a>"
    u"<div class=\"o_price_0\"><input type=\"checkbox\" name=\"o_price_0\" value=\"Y\" checked=\"checked\"/>"
    u"<div>On</div></div><div class=\"o_day_0\"><input type=\"radio\" name=\"o_day_0\" value=\"1\"/>One"
    u"<input type=\"radio\" name=\"o_day_0\" value=\"2\" checked=\"checked\"/>Two</div>"
    u"<select name=\"o_id_0\"><option value=\"1\" selected=\"selected\">a</option></select>"
    u"<span id=\"o_total\" class=\"c\">t</span></div>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string text = rp::fuzz::InputText(data, size);
  std::unique_ptr<rp::RPInstance> instance = rp::fuzz::NewOrders();

  rp::RPXHTMLTemplateParser parser(*instance);
  if (parser.Parse(text) == 0) {
    for (const char16_t* key : {u"name", u"price", u"day", u"id", u"total", u"o_detail_0", u"name_a"}) {
      rp::runtime::XmlDocument generated;
      if (!generated.Parse(kGenerated, {}, nullptr)) break;
      parser.SetKey(key, true, 0);
      parser.PlacesKey();
      parser.ReadStyleProperties();
      while (parser.HasPropertyMap()) parser.TakeRemainingProperties();
      parser.MergeTree(generated.DocumentElement());
    }
  }

  // The page of the definition with the text as its template, as a page inside another (its scripts go into a
  // folder of the target's own).
  rp::RPTemplateLists& lists = rp::rpTemplateListsOf(*instance);
  lists.exportChain = rp::rpCreateExportDataList();
  auto* list = lists.exportChain->FindAs<rp::RPXHTMLExportList>(rp::TemplateListKind::XHTMLExport);
  rp::RPXHTMLExportTemplate entry;
  entry.name = u"t";
  entry.xhtml = text;
  list->templates.push_back(entry);
  auto current = std::make_shared<rp::RPAttrValue>();
  current->source = u"t";
  list->useTemplate.Set(current);
  static const std::optional<rp::runtime::TempDirectory> folder = rp::runtime::TempDirectory::Create();
  if (!folder) return 0;
  rp::RPXHTMLGenOptions options;
  options.quiet = true;
  options.scriptPublishPath = rp::runtime::Utf8ToUtf16(folder->Path());
  options.scriptResourceBase = u"r";
  std::shared_ptr<rp::runtime::XmlDocument> page;
  rp::rpGenerateXHTML(*instance, options, nullptr, page);
  return 0;
}
