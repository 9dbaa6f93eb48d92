#include "engine/core/instance.h"

#include "engine/core/edit_record.h"
#include "engine/core/generator_records.h"
#include "engine/core/group_record.h"
#include "engine/core/host_call_in.h"
#include "engine/core/instance_table.h"
#include "engine/core/label_settings.h"
#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/core/rich_text_settings.h"
#include "engine/core/template_lists.h"
#include "engine/core/tree.h"
#include "engine/core/tree_settings.h"
#include "engine/expr/aggregate_cache.h"
#include "engine/expr/aggregate_list.h"
#include "engine/expr/expr_context.h"
#include "runtime/format/display_format.h"

namespace rp {

RPInstance::RPInstance() {
  rpEnterLiveInstance(this);
}

// The presentation object goes first: its objects refer to the records below.
RPInstance::~RPInstance() {
  rpLeaveLiveInstance(this);
  rpForgetHostCallIn(this);
  presentation.reset();
}

}  // namespace rp
