// Rich text: the input read as a stored rich-text value (with "{\rtf1" put before it when it lacks one), written
// back, read again, and laid out. The second reading must give the text of the first.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_fixture.h"
#include "platform/richtext/html_writer.h"
#include "platform/richtext/rich_layout.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace richtext = rp::platform::richtext;
  std::u16string text = rp::fuzz::InputText(data, size);
  if (!richtext::IsRichText(text)) text.insert(0, u"{\\rtf1 ");
  const richtext::RichDocument document = richtext::ReadRtf(text);
  const richtext::RichDocument again = richtext::ReadRtf(richtext::WriteRtf(document));
  if (richtext::PlainText(again) != richtext::PlainText(document)) std::abort();
  richtext::WriteHtml(document);
  richtext::LayoutOptions options;
  options.width = 300;
  richtext::LayOut(document, options);
  return 0;
}
