// The object-information doors of expression editors, and the host's help viewer of the built-in dialogs.

#include <string>

#include "engine/api/export_support.h"
#include "engine/api/host_text.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/dialogs/filter_check.h"
#include "engine/dialogs/help_viewer.h"
#include "engine/expr/compile_expression.h"
#include "engine/expr/expr_context.h"
#include "engine/expr/filter_verify.h"
#include "engine/expr/function_templates.h"
#include "engine/expr/opcode.h"
#include "engine/expr/text_case.h"
#include "platform/controls/list_box_control.h"
#include "platform/window/window_system.h"
#include "recordpane/help.h"
#include "recordpane/info.h"
#include "runtime/text/message_text.h"
#include "runtime/text/string_table.h"

using namespace rp;

namespace {

// Runs `verify` on the check record's text over its columns; the reason of a refusal goes into the record.
template <class Verify>
int32_t RunCheck(RPInfoCheck* check, Verify&& verify) {
  return Guarded(int32_t{0}, [&]() -> int32_t {
    if (check == nullptr) return 0;
    check->error[0] = 0;
    check->errorPosition = 0;
    InstanceEntry entry(check->object != nullptr ? ResolveInstance(reinterpret_cast<InstanceHandle>(check->object))
                                                 : nullptr);
    RPExprContext context;
    RPInstance* instance = entry.Instance();
    if (instance != nullptr) {
      context.instance = instance;
      context.script = instance->script;
      context.groupCount = static_cast<std::int16_t>(instance->groups.size());
      if (instance->table != nullptr) context.retrieveArgs = &instance->table->retrieveArgs;
    }
    context.columns.resize(1);
    for (int32_t i = 0; check->columns != nullptr && i < check->columnCount; ++i) {
      const RPInfoCheckColumn& given = check->columns[i];
      RPExprColumn column;
      column.name = std::u16string(HostText(given.name));
      column.type = static_cast<ColumnType>(given.type);
      column.number = i + 1;
      column.width = given.width;
      if (!column.name.empty()) context.columnNames[rpLowerText(column.name)] = i + 1;
      context.columns.push_back(std::move(column));
    }
    context.columnCount = static_cast<std::int32_t>(context.columns.size());
    context.currentText = std::u16string(HostText(check->text));
    RPExprError failure;
    const int verified = verify(context, failure);
    if (verified != 1) CopyMessage(failure.text, check->error, RP_INFO_ERROR_UNITS);
    return verified == 1 ? 1 : 0;
  });
}

}  // namespace

extern "C" {

RP_API void rpInfoFunctions(void* /*pool*/, RPHwnd listBox, int16_t range, int32_t* count, RPChar** list) {
  Guarded(0, [&] {
    const platform::Hwnd box = WindowOf(listBox);
    if (listBox == 0 && list == nullptr) return 0;
    const std::vector<std::u16string> templates = rpFunctionTemplates(range);
    for (std::size_t i = 0; i < templates.size(); ++i) {
      if (listBox != 0) {
        platform::SendMessage(box, platform::LB_INSERTSTRING, static_cast<platform::WParam>(-1),
                              reinterpret_cast<platform::LParam>(templates[i].c_str()));
      } else {
        list[i] = reinterpret_cast<RPChar*>(HandOutText(templates[i]));
      }
    }
    if (count != nullptr) *count = static_cast<int32_t>(templates.size());
    return 0;
  });
}

RP_API int32_t rpInfoVerifyFilter(RPObject object, const RPChar* text, RPChar* error, int32_t capacity) {
  return Guarded(int32_t{0}, [&]() -> int32_t {
    InstanceEntry entry(ResolveInstance(reinterpret_cast<InstanceHandle>(object)));
    if (entry.Instance() == nullptr || entry.Instance()->table == nullptr) return -5;
    RPExprError failure;
    const int verified = rpVerifyFilterText(*entry.Instance(), *entry.Instance()->table, HostText(text), failure);
    if (verified == 0 && capacity > 0) CopyMessage(failure.text, error, static_cast<std::size_t>(capacity));
    return verified;
  });
}

RP_API RPHelpViewerFunc rpSetHelpViewer(RPHelpViewerFunc viewer) {
  return rpInstallHelpViewer(viewer);
}

RP_API int32_t rpInfoVerifyCompute(RPInfoCheck* check) {
  return RunCheck(check, [](RPExprContext& context, RPExprError& failure) -> int {
    if (rpCompileExpression(context, op::kAnyKind, false, &failure) != nullptr) return 1;
    if (failure.text.empty())
      failure.text = runtime::MessageText(runtime::string_id::kExpressionIsNotValid8).value_or(u"");
    return 0;
  });
}

RP_API int32_t rpInfoVerifyFilterCheck(RPInfoCheck* check) {
  return RunCheck(
      check, [](RPExprContext& context, RPExprError& failure) { return rpVerifyFilterExpression(context, failure); });
}

}  // extern "C"
