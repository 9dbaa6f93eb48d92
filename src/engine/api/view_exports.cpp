// The flat doors of hit testing, dialogs, expressions, web output, messages and host switches.

#include <array>
#include <string>

#include <algorithm>

#include "engine/api/export_support.h"
#include "engine/api/graph_image_callback.h"
#include "engine/api/window_door.h"
#include "engine/control/host_text.h"
#include "engine/control/object_ref.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/control/richtext/rich_text_window.h"
#include "engine/core/definition_ops.h"
#include "engine/core/generator_records.h"
#include "engine/core/host_call_in.h"
#include "engine/core/nested_link.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/expr/compile_expression.h"
#include "engine/expr/evaluation_fault.h"
#include "engine/gobs/gob.h"
#include "engine/layout/hit_test.h"
#include "engine/layout/object_geometry.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/objects/fit_column.h"
#include "engine/web/render_driver.h"
#include "platform/window/input.h"
#include "recordpane/callin.h"
#include "recordpane/control.h"
#include "recordpane/recordpane.h"
#include "runtime/text/case_mapping.h"
#include "runtime/text/text_basics.h"

using namespace rp;

namespace {

constexpr std::int32_t kExpressionRequest = 175;
constexpr std::size_t kObjectNameLimit = 49;  // characters of an object name that are looked up
constexpr std::int16_t kNoSuchColumn = -2;
constexpr std::int16_t kUnknownObject = -6;

// The hit state is the caller's once a door has answered: a later reader finds none.
void ResetHitState(RPInstance& instance) {
  instance.hitRow = -1;
  instance.hitObject = nullptr;
}

// Copies an answer text into the caller's buffer of the published size, cut to its size - 1 units and terminated.
void CopyAnswer(RPChar* buffer, const std::u16string& text) {
  CopyMessage(text, buffer, RP_CALLIN_TEXT_UNITS);
}

// The doors that name what is under the mouse: the buffer emptied, then `richText` answers for a rich-text
// presentation from the hit test of its pages at the cursor, `other` for the rest. 1, or kDoorNoObject without a
// buffer.
template <class RichText, class Other>
std::int16_t UnderMouseDoor(RPHwnd window, RPChar* buffer, RichText&& richText, Other&& other) {
  if (buffer == nullptr) return kDoorNoObject;
  buffer[0] = 0;
  return WindowDoor<std::int16_t>(window, [&](RPInstance& instance, RPRecordpane&) -> std::int16_t {
    if (instance.presentationStyle == PresentationStyle::RichText) {
      richText(rpRichTextHitTest(instance, platform::ScreenToClient(WindowOf(window), platform::GetCursorPos())));
    } else {
      other(instance);
    }
    return 1;
  });
}

// The expression editor of the control object on the host's text: on OK the host's pointer receives a new text
// (rpStgFree frees it; null for an allowed empty one) and the old text stays the host's. -9 when no control object
// stands behind the window.
std::int16_t ExpressionDialogDoor(RPHwnd window, RPHwnd owner, RPChar** expression, bool nullAllowed,
                                  bool booleanOnly) {
  return WindowDoor<std::int16_t>(window, [&](RPInstance& instance, RPRecordpane&) -> std::int16_t {
    RPRecordpaneCtrl* control = instance.control.get();
    if (control == nullptr) return -9;
    std::optional<std::u16string> text;
    if (*expression != nullptr) text.emplace(HostText(*expression));
    const platform::Hwnd ownerWindow = WindowOf(owner);
    const std::int16_t answer = booleanOnly
                                    ? control->ModifyExpressionDialog2(ownerWindow, std::nullopt, text, nullAllowed)
                                    : control->ModifyExpressionDialog(ownerWindow, std::nullopt, text, nullAllowed);
    if (answer > 0) *expression = text ? reinterpret_cast<RPChar*>(HandOutText(*text)) : nullptr;
    return answer;
  });
}

}  // namespace

namespace rp {

bool rpKeepGraphImageCallback(RPInstance& instance, RPGraphImageFunc callback, std::intptr_t context) {
  if (instance.presentation == nullptr) return false;
  instance.presentation->EnsureHelperObjects();
  RPHTMLGenRuntime* runtime = rpHTMLGenRuntime(instance);
  if (runtime == nullptr) return false;
  if (callback == nullptr) {
    runtime->graphImageCallback = nullptr;
    return true;
  }
  runtime->graphImageCallback = [callback, context](std::string_view png, std::u16string_view name, std::int32_t row,
                                                    std::u16string& source) {
    constexpr std::int32_t kCapacity = 1024;
    std::array<RPChar, kCapacity> answer{};
    const std::u16string objectName(name);
    const bool stored = callback(context, reinterpret_cast<const unsigned char*>(png.data()),
                                 static_cast<int64_t>(png.size()), reinterpret_cast<const RPChar*>(objectName.c_str()),
                                 row < 0 ? 0 : row + 1, answer.data(), kCapacity) != 0;
    if (!stored) return false;
    answer.back() = 0;
    source = reinterpret_cast<const char16_t*>(answer.data());
    return true;
  };
  return true;
}

RPHTMLGenRuntime* rpHTMLGenRuntime(RPInstance& instance) {
  RPHTMLGenSettings* settings = instance.generators ? instance.generators->htmlGen.get() : nullptr;
  if (settings == nullptr) return nullptr;
  if (!settings->runtime) settings->runtime = std::make_unique<RPHTMLGenRuntime>();
  return settings->runtime.get();
}

}  // namespace rp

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
  return Guarded(static_cast<::RPObject>(nullptr), [&]() -> ::RPObject {
    // A nested child that its host released (through the external call-in table) answers null.
    RPInstance* instance = DoorInstance(window);
    if (instance != nullptr) {
      if (const RPHostCallIn* callIn = rpFindHostCallIn(*instance); callIn != nullptr && callIn->releasedChild) {
        return nullptr;
      }
    }
    return reinterpret_cast<::RPObject>(HandleOfInstance(instance));
  });
}

RP_API int32_t RP_User_Prompts_Are_NOT_Allowed(::RPObject object) {
  return Guarded(int32_t{0}, [&]() -> int32_t {
    const RPInstance* instance = ResolveInstance(reinterpret_cast<InstanceHandle>(object));
    return instance != nullptr && instance->state2.Has(State2::NoMessageBoxes) ? 1 : 0;
  });
}

RP_API int32_t DS_Destroy(::RPObject object) {
  if (ResolveInstance(reinterpret_cast<InstanceHandle>(object)) != nullptr) {
    rpFree(object);
  }
  return 0;
}

// The doors below reach operations that do not exist yet: each resolves its window and then fails.

RP_API int16_t rpClientToObject(RPHwnd window, const RPChar* objectName, int32_t* point, int32_t row) {
  if (objectName == nullptr || point == nullptr) return kDoorNoObject;
  return WindowDoor<std::int16_t>(window, [&](RPInstance& instance, RPRecordpane& presentation) -> std::int16_t {
    RPTableRecord* table = instance.table.get();
    const std::int32_t rows = table != nullptr && table->primary != nullptr ? table->primary->RowCount() : 0;
    row = std::clamp(row, 1, std::max(rows, 1));
    RPObjectRecord* object =
        presentation.LookupRecord(runtime::shLowerText(HostText(objectName).substr(0, kObjectNameLimit)));
    if (object == nullptr) return kUnknownObject;
    // The object's place for that row is computed with the row as the current one.
    std::int32_t savedCurrent = 0;
    if (table != nullptr) {
      savedCurrent = table->currentRow;
      table->currentRow = row - 1;
    }
    const int pane = instance.view.splitX != 0 && point[0] > instance.view.splitX ? 1 : 0;
    const platform::Rect rect =
        rpObjectWindowRect(instance, *object, row - 1, pane, rpSectionWindowTop(instance, object->band, row - 1));
    if (table != nullptr) table->currentRow = savedCurrent;
    point[0] -= rect.left;
    point[1] -= rect.top;
    return 0;
  });
}
RP_API int32_t rpGetRowColUnderPoint(RPHwnd window, int32_t x, int32_t y, int32_t* row, int32_t* column) {
  if (row != nullptr) *row = 0;
  if (column != nullptr) *column = 0;
  return WindowDoor<std::int32_t>(window, 0, 0, [&](RPInstance& instance, RPRecordpane& presentation) -> std::int32_t {
    const RPRowColHit hit = rpHitTestRowCol(instance, x, y, false);
    const int hitColumn = presentation.GetHitColumn();
    if (row != nullptr) *row = hit.row;
    if (column != nullptr) *column = hitColumn;
    ResetHitState(instance);
    return hit.row > 0 ? 1 : 0;
  });
}
RP_API int32_t rpIsPointOutsideEditCol(RPHwnd window, int32_t x, int32_t y) {
  // A window without an instance answers 0, as every door of this family does.
  return WindowDoor<std::int32_t>(window, 0, 0, [&](RPInstance& instance, RPRecordpane&) -> std::int32_t {
    std::int32_t row = 0, tabIndex = 0;
    rpComputeVisibleRows(instance);  // the host may ask before the first paint
    return rpEditCellAtPoint(instance, x, y, row, tabIndex) ? 0 : 1;
  });
}
RP_API int16_t rpGetObjectUnderMouse(RPHwnd window, RPChar* buffer) {
  return UnderMouseDoor(
      window, buffer,
      [&](const auto& hit) {
        // The input field under the cursor, with the row of its page.
        if (hit && !hit->field.empty()) CopyAnswer(buffer, hit->field + u"\t" + runtime::shNumberText(hit->row + 1));
      },
      [&](RPInstance& instance) {
        const platform::Point at = platform::ScreenToClient(WindowOf(window), platform::GetCursorPos());
        RPHitResult hit;
        rpHitTest(instance, at.x, at.y, hit);
        if (hit.object != nullptr && !hit.object->name.empty()) {
          CopyAnswer(buffer, hit.object->name + u"\t" + runtime::shNumberText(hit.row + 1));
        }
      });
}
RP_API int16_t rpGetBandUnderMouse(RPHwnd window, RPChar* buffer) {
  return UnderMouseDoor(
      window, buffer,
      [&](const auto& hit) {
        // The section of the page under the cursor, with the row of the page.
        if (hit) CopyAnswer(buffer, hit->section + u"\t" + runtime::shNumberText(hit->row + 1));
      },
      [&](RPInstance& instance) {
        // A nested report's child is hit-tested in the window that shows it.
        platform::Hwnd shown = WindowOf(window);
        if (const RPNestedLink* link = instance.nestedLink.get(); link != nullptr) {
          const RPInstance* outer = link->root != nullptr ? link->root : link->parent;
          if (outer != nullptr && platform::IsWindow(outer->window)) shown = outer->window;
        }
        const platform::Point at = platform::ScreenToClient(shown, platform::GetCursorPos());
        RPHitResult hit;
        rpHitTest(instance, at.x, at.y, hit);
        std::u16string band = rpBandName(instance, hit.band);
        if (band.empty()) band = u"background";
        CopyAnswer(buffer, band + u"\t" + runtime::shNumberText(hit.row + 1));
      });
}
RP_API int16_t rpFitColumn(RPHwnd window, int32_t column, int32_t rowCount, int32_t printer, const RPChar* extraText) {
  return WindowDoor<std::int16_t>(window, [&](RPInstance& instance, RPRecordpane&) -> std::int16_t {
    const std::int32_t pixels = rpFitColumnPixels(instance, column, rowCount, printer != 0,
                                                  extraText != nullptr ? HostText(extraText) : std::u16string_view{});
    if (pixels < 0) return kNoSuchColumn;
    const std::u16string request =
        u"#" + runtime::shNumberText(column) + u".width=" + runtime::shNumberText(rpPixelsToUnitsX(instance, pixels));
    ModifyRequest(instance, request);
    return 0;
  });
}
RP_API int16_t rpDragObjectCreate(RPHwnd window, int32_t x, int32_t y, void** objectReference, int32_t* row) {
  if (objectReference == nullptr || row == nullptr) return kDoorNoObject;
  return WindowDoor<std::int16_t>(window, [&](RPInstance& instance, RPRecordpane& presentation) -> std::int16_t {
    const RPRowColHit hit = rpHitTestRowCol(instance, x, y, false);
    RPObjectRecord* object = instance.hitObject;
    const int column = object != nullptr ? presentation.GetHitColumn() : 0;
    *row = hit.row;
    *objectReference = reinterpret_cast<void*>(rpNewObjectRef(instance, object, static_cast<std::int16_t>(column)));
    ResetHitState(instance);
    return 0;
  });
}
RP_API int16_t rpDragObjectDestroy(RPHwnd window, void* objectReference) {
  return WindowDoor<std::int16_t>(window, [&](RPInstance& instance, RPRecordpane&) -> std::int16_t {
    if (objectReference != nullptr) {
      rpReleaseObjectRef(instance.script, reinterpret_cast<ScriptObjectHandle>(objectReference));
    }
    return 0;
  });
}
RP_API int32_t rpCrosstabDLG(RPHwnd window) {
  // Whatever stops the dialog from running answers 0, as a cancelled dialog does.
  return WindowDoor<std::int32_t>(window, 0, 0, [&](RPInstance& instance, RPRecordpane&) -> std::int32_t {
    RPRecordpaneCtrl* control = instance.control.get();
    return control != nullptr ? control->CrosstabDialog() : 0;
  });
}
RP_API int16_t rpExprDialog(RPHwnd window, RPHwnd owner, intptr_t /*ignored*/, RPChar** expression, intptr_t argument) {
  if (expression == nullptr) return kDoorNoObject;
  return ExpressionDialogDoor(window, owner, expression, argument != 0, false);
}
RP_API int16_t rpValidationExprDialog(RPHwnd window, RPHwnd owner, intptr_t /*ignored*/, RPChar** expression,
                                      intptr_t argument) {
  if (expression == nullptr) return kDoorNoObject;
  return ExpressionDialogDoor(window, owner, expression, argument != 0, true);
}
RP_API int32_t rpBuildXHTMLTemplate(RPHwnd window, RPChar** text, int32_t* length) {
  if (text != nullptr) *text = nullptr;
  if (length != nullptr) *length = 0;
  return WindowDoor<std::int32_t>(window, [&](RPInstance& instance, RPRecordpane&) -> std::int32_t {
    std::u16string page;
    const std::int32_t status = rpBuildXHTMLTemplate(instance, page);
    if (status != 0) return status;
    if (length != nullptr) *length = static_cast<int32_t>(page.size());
    if (text != nullptr) *text = reinterpret_cast<RPChar*>(HandOutText(page));
    return 0;
  });
}
RP_API int32_t rpGenerateHTMLForm(RPHwnd window, RPChar** formText, RPChar** styleText, const RPChar* action,
                                  int32_t firstRow, int32_t lastRow, int32_t firstTab, int32_t lastTab,
                                  intptr_t /*reserved*/) {
  if (formText != nullptr) *formText = nullptr;
  if (styleText != nullptr) *styleText = nullptr;
  return WindowDoor<std::int32_t>(window, [&](RPInstance& instance, RPRecordpane&) -> std::int32_t {
    std::u16string form, style;
    const std::int32_t status = rpGenerateHTMLFormText(
        instance, form, style, action != nullptr ? std::optional(HostText(action)) : std::nullopt, firstRow, lastRow,
        firstTab, lastTab);
    if (status != 0) return status;
    if (formText != nullptr) *formText = reinterpret_cast<RPChar*>(HandOutText(form));
    if (styleText != nullptr) *styleText = reinterpret_cast<RPChar*>(HandOutText(style));
    return 0;
  });
}
RP_API int16_t rpSetHTMLAction(RPHwnd window, const RPChar* action, const RPChar* state) {
  return WindowDoor<std::int16_t>(window, [&](RPInstance&, RPRecordpane& presentation) -> std::int16_t {
    return presentation.SetHTMLAction(action != nullptr ? HostText(action) : std::u16string_view(),
                                      state != nullptr ? HostText(state) : std::u16string_view());
  });
}
RP_API int32_t rpSaveAsFormattedText(RPHwnd window, const RPChar* fileName, const RPChar* separator,
                                     const RPChar* quote, const RPChar* lineEnd, int32_t headers, int32_t encoding) {
  auto text = [](const RPChar* t) { return t != nullptr ? HostText(t) : std::u16string_view(); };
  return WindowDoor<std::int32_t>(window, -1, -1, [&](RPInstance& instance, RPRecordpane&) -> std::int32_t {
    const std::optional<runtime::TextEncoding> code = runtime::TextEncodingFromCode(encoding);
    if (fileName == nullptr || !code) return -1;
    return rp::rpSaveAsFormattedText(instance, text(fileName), text(separator), text(quote), text(lineEnd),
                                     headers != 0, *code);
  });
}
RP_API int32_t rpSaveAsAscii(RPHwnd window, const RPChar* fileName, const RPChar* separator, const RPChar* quote,
                             const RPChar* lineEnd, int32_t headers) {
  return rpSaveAsFormattedText(window, fileName, separator, quote, lineEnd, headers,
                               static_cast<int32_t>(runtime::TextEncoding::Ansi));
}
RP_API int32_t rpSetWebLoadCallback(RPHwnd window, intptr_t callback) {
  return WindowDoor<std::int32_t>(window, [&](RPInstance& instance, RPRecordpane&) -> std::int32_t {
    instance.webLoadCallback = callback;
    return 0;
  });
}
RP_API int32_t rpSetGraphImageCallback(RPHwnd window, RPGraphImageFunc callback, intptr_t context) {
  return WindowDoor<std::int32_t>(window, [&](RPInstance& instance, RPRecordpane&) -> std::int32_t {
    return rpKeepGraphImageCallback(instance, callback, context) ? 0 : kDoorNoObject;
  });
}
RP_API const RPChar* rpGetMessageText(RPHwnd window) {
  return WindowDoor<const RPChar*>(window, nullptr, nullptr, [&](RPInstance&, RPRecordpane& presentation) {
    return reinterpret_cast<const RPChar*>(presentation.GetMessageText().c_str());
  });
}
RP_API const RPChar* rpGetEvaluationFault(RPHwnd window) {
  return WindowDoor<const RPChar*>(window, nullptr, nullptr, [&](RPInstance& instance, RPRecordpane&) {
    return reinterpret_cast<const RPChar*>(rp::rpEvaluationFault(instance).c_str());
  });
}
RP_API int16_t rpGDICacheControl(RPHwnd window, int32_t on) {
  return WindowDoor<std::int16_t>(window, [&](RPInstance& instance, RPRecordpane&) -> std::int16_t {
    instance.drawingCacheSwitch = on != 0 ? 1 : 0;
    return 0;
  });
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
