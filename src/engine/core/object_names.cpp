#include "engine/core/object_names.h"

#include "engine/core/compile_context.h"
#include "engine/core/instance.h"
#include "engine/core/keyword_table.h"
#include "engine/gobs/object_record.h"
#include "runtime/text/text_basics.h"

namespace rp {

void rpRegisterObjectName(RPCompileContext& context, RPObjectRecord& record) {
  if (!context.registerNames || record.name.empty()) {
    return;
  }
  for (char16_t& c : record.name) {
    c = runtime::shFoldKeywordChar(c);
  }
  context.objectNames[record.name] = &record;
  ++context.instance->namedObjectCount;
}

}  // namespace rp
