// The semantic slots of the web: a page's action and state, and the web service connection.

#include <cstdint>

#include "engine/api/callin_door.h"
#include "engine/api/semantic_slots.h"
#include "engine/data/table.h"
#include "engine/data/ws_connection.h"
#include "recordpane/callin.h"

namespace rp::callin::semantic {

std::int32_t SetHTMLAction(Self*, ::RPObject object, const RPChar* action, const RPChar* state, std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    return presentation.SetHTMLAction(HostText(action), HostText(state));
  });
}

std::int32_t SetWSConnectionInfo(Self*, ::RPObject object, const ::RPWSConnectionInfo* info, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    if (info != nullptr && instance.table != nullptr && instance.table->table != nullptr) {
      const auto text = [](const RPChar* given) { return reinterpret_cast<const char16_t*>(given); };
      const RPWSConnectionInfo settings{.text1 = text(info->text1),
                                        .flag = info->flag,
                                        .text2 = text(info->text2),
                                        .text3 = text(info->text3),
                                        .text4 = text(info->text4),
                                        .text5 = text(info->text5),
                                        .text6 = text(info->text6),
                                        .text7 = text(info->text7),
                                        .number1 = info->number1,
                                        .text8 = text(info->text8),
                                        .text9 = text(info->text9),
                                        .number2 = info->number2};
      instance.table->table->SetWSConnectionInfo(settings);
    }
    return 0;
  });
}

}  // namespace rp::callin::semantic
