#include "engine/api/graph_text_attributes.h"

namespace rp {

void bgrGetTextAttributes(BGRText& text, BGRTextAttributes& record) {
  text.GetDisplayAttributes(record);
}

void bgrSetTextAttributes(BGRText& text, const BGRTextAttributes& record, std::uint32_t dataType) {
  text.SetDisplayAttributes(record, dataType);
}

}  // namespace rp
