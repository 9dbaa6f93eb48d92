// The flat doors of hit testing, dialogs, expressions, web output, messages and host switches.

#include <array>
#include <string>

#include "engine/api/host_text.h"
#include "engine/api/window_door.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/expr/compile_expression.h"
#include "engine/layout/rows_on_screen.h"
#include "recordpane/control.h"
#include "recordpane/recordpane.h"

using namespace rp;

namespace {

constexpr std::int32_t kExpressionRequest = 175;

}  // namespace

extern "C" {

RP_API int16_t rpExprValidate(RPHwnd window, const RPChar* expression) {
  if (expression == nullptr) return kDoorNoObject;
  return WindowDoor<std::int16_t>(window, [&](RPInstance& instance, RPRecordpane&) -> std::int16_t {
    const AttrRef compiled = rpCompileExprReport(instance, HostText(expression), kExpressionRequest, false);
    return compiled ? 0 : -7;
  });
}

RP_API int32_t rpSendMessage(RPHwnd window, unsigned message, RPWParam wParam, RPLParam lParam) {
  return WindowDoor<std::int32_t>(window, 0, 0, [&](RPInstance& instance, RPRecordpane&) -> std::int32_t {
    if (instance.control == nullptr) return 0;
    return static_cast<std::int32_t>(platform::SendMessage(WindowOf(window), message, wParam, lParam));
  });
}

RP_API ::RPObject rpGetProgram(RPHwnd window) {
  // TODO: an instance released by its host (the released-child flag) answers null once that flag exists.
  return reinterpret_cast<::RPObject>(HandleOfInstance(DoorInstance(window)));
}

RP_API int32_t RP_User_Prompts_Are_NOT_Allowed(::RPObject object) {
  const RPInstance* instance = ResolveInstance(reinterpret_cast<InstanceHandle>(object));
  return instance != nullptr && instance->state2.Has(State2::NoMessageBoxes) ? 1 : 0;
}

RP_API int32_t DS_Destroy(::RPObject object) {
  if (ResolveInstance(reinterpret_cast<InstanceHandle>(object)) != nullptr) {
    rpFree(object);
  }
  return 0;
}

// The doors below reach operations that do not exist yet: each resolves its window and then fails.

RP_API int16_t rpClientToObject(RPHwnd window, const RPChar* objectName, int32_t* point, int32_t /*row*/) {
  if (objectName == nullptr || point == nullptr) return kDoorNoObject;
  // TODO: the object's rectangle in window coordinates for the row, once object rectangles can be asked for.
  return UnbuiltDoor<std::int16_t>(window);
}
RP_API int32_t rpGetRowColUnderPoint(RPHwnd window, int32_t x, int32_t y, int32_t* row, int32_t* column) {
  if (row != nullptr) *row = 0;
  if (column != nullptr) *column = 0;
  return WindowDoor<std::int32_t>(window, 0, 0, [&](RPInstance& instance, RPRecordpane& presentation) -> std::int32_t {
    const RPRowColHit hit = rpHitTestRowCol(instance, x, y, false);
    const int hitColumn = presentation.GetHitColumn();
    if (row != nullptr) *row = hit.row;
    if (column != nullptr) *column = hitColumn;
    // The hit state is the caller's now: a later reader finds none.
    instance.hitRow = -1;
    instance.hitObject = nullptr;
    return hit.row > 0 ? 1 : 0;
  });
}
RP_API int32_t rpIsPointOutsideEditCol(RPHwnd /*window*/, int32_t /*x*/, int32_t /*y*/) {
  // TODO: the hit test of editable column objects; without it no point is known to be outside one.
  return 0;
}
RP_API int16_t rpGetObjectUnderMouse(RPHwnd window, RPChar* buffer) {
  if (buffer == nullptr) return kDoorNoObject;
  buffer[0] = 0;
  // TODO: the hit test of the cursor position.
  return UnbuiltDoor<std::int16_t>(window);
}
RP_API int16_t rpGetBandUnderMouse(RPHwnd window, RPChar* buffer) {
  if (buffer == nullptr) return kDoorNoObject;
  buffer[0] = 0;
  // TODO: the hit test of the cursor position.
  return UnbuiltDoor<std::int16_t>(window);
}
RP_API int16_t rpFitColumn(RPHwnd window, int32_t /*column*/, int32_t /*rowCount*/, int32_t /*printer*/,
                           const RPChar* /*extraText*/) {
  // TODO: measuring the column's texts with its font.
  return UnbuiltDoor<std::int16_t>(window);
}
RP_API int16_t rpDragObjectCreate(RPHwnd window, int32_t /*x*/, int32_t /*y*/, void** objectReference, int32_t* row) {
  if (objectReference == nullptr || row == nullptr) return kDoorNoObject;
  // TODO: the hit test and the object reference of the hit object.
  return UnbuiltDoor<std::int16_t>(window);
}
RP_API int16_t rpDragObjectDestroy(RPHwnd window, void* /*objectReference*/) {
  // TODO: releasing an object reference of rpDragObjectCreate.
  return UnbuiltDoor<std::int16_t>(window);
}
RP_API int32_t rpCrosstabDLG(RPHwnd window) {
  // TODO: the crosstab dialog of the control object; without it the answer is that of no control object.
  static_cast<void>(window);
  return 0;
}
RP_API int16_t rpExprDialog(RPHwnd window, RPHwnd /*owner*/, intptr_t /*ignored*/, RPChar** expression,
                            intptr_t /*argument*/) {
  if (expression == nullptr) return kDoorNoObject;
  // TODO: the expression dialog of the control object.
  return UnbuiltDoor<std::int16_t>(window, -9);
}
RP_API int16_t rpValidationExprDialog(RPHwnd window, RPHwnd /*owner*/, intptr_t /*ignored*/, RPChar** expression,
                                      intptr_t /*argument*/) {
  if (expression == nullptr) return kDoorNoObject;
  // TODO: the validation-rule expression dialog of the control object.
  return UnbuiltDoor<std::int16_t>(window, -9);
}
RP_API int32_t rpBuildXHTMLTemplate(RPHwnd window, RPChar** text, int32_t* length) {
  if (text != nullptr) *text = nullptr;
  if (length != nullptr) *length = 0;
  // TODO: the renderer's page template.
  return UnbuiltDoor<std::int32_t>(window);
}
RP_API int32_t rpGenerateHTMLForm(RPHwnd window, RPChar** text, int32_t* length, intptr_t, intptr_t, intptr_t, intptr_t,
                                  intptr_t, intptr_t) {
  if (text != nullptr) *text = nullptr;
  if (length != nullptr) *length = 0;
  // TODO: the renderer's HTML form.
  return UnbuiltDoor<std::int32_t>(window);
}
RP_API int16_t rpSetHTMLAction(RPHwnd window, const RPChar* /*action*/, const RPChar* /*state*/) {
  // TODO: the renderer's posted-back action.
  return UnbuiltDoor<std::int16_t>(window);
}
RP_API int32_t rpSaveAsAscii(RPHwnd window, const RPChar* /*fileName*/, const RPChar* /*separator*/,
                             const RPChar* /*quote*/, const RPChar* /*lineEnd*/, int32_t /*headers*/) {
  // TODO: the renderer's plain-text output.
  static_cast<void>(window);
  return -1;
}
RP_API int32_t rpSetWebLoadCallback(RPHwnd window, intptr_t /*callback*/) {
  // TODO: the instance's web-load callback, once web output keeps one.
  return UnbuiltDoor<std::int32_t>(window);
}
RP_API const RPChar* rpGetMessageText(RPHwnd window) {
  return WindowDoor<const RPChar*>(window, nullptr, nullptr, [&](RPInstance&, RPRecordpane& presentation) {
    return reinterpret_cast<const RPChar*>(presentation.GetMessageText().c_str());
  });
}
RP_API int16_t rpGDICacheControl(RPHwnd window, int32_t /*on*/) {
  // TODO: the instance's drawing-object cache switch, once painting keeps one.
  return UnbuiltDoor<std::int16_t>(window);
}
RP_API int32_t rpStyleChange(RPHwnd window, uint32_t style) {
  return WindowDoor<std::int32_t>(window, [&](RPInstance& instance, RPRecordpane&) -> std::int32_t {
    return instance.control != nullptr ? instance.control->SetStyle(style) : kDoorNoObject;
  });
}

RP_API int16_t rpSetDateNames(RPHwnd window, const RPChar* const* shortMonths, const RPChar* const* months,
                              const RPChar* const* shortDays, const RPChar* const* days) {
  return WindowDoor<std::int16_t>(window, [&](RPInstance&, RPRecordpane& presentation) -> std::int16_t {
    const auto read = [](const RPChar* const* texts, auto& table) {
      if (texts == nullptr) {
        return false;
      }
      for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = std::u16string(HostText(texts[i]));
      }
      return true;
    };
    std::array<std::u16string, 12> shortMonthNames, monthNames;
    std::array<std::u16string, 7> shortDayNames, dayNames;
    const bool a = read(shortMonths, shortMonthNames), b = read(months, monthNames);
    const bool c = read(shortDays, shortDayNames), d = read(days, dayNames);
    presentation.SetDateNames(a ? &shortMonthNames : nullptr, b ? &monthNames : nullptr, c ? &shortDayNames : nullptr,
                              d ? &dayNames : nullptr);
    return 0;
  });
}

RP_API int16_t rpSetDrawFlag(RPHwnd window, int32_t drawing) {
  return WindowDoor<std::int16_t>(window, [&](RPInstance&, RPRecordpane& presentation) -> std::int16_t {
    presentation.SetDrawFlag(drawing != 0);
    return 0;
  });
}

}  // extern "C"
