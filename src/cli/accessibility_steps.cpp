/*
 * Lists the accessible children of the hidden control and performs the default action of one of
 * them. Both steps begin with Session::Accessible, which creates the accessible object on first
 * use and keeps it in the session for later steps. Children are addressed by ids counting from 1,
 * each wrapped in a variant for the call. A step that fails returns false with its message in
 * `error`.
 */
#include <string>

#include "engine_text.h"
#include "recordpane/accessible.h"
#include "recordpane/window.h"
#include "session.h"
#include "step_support.h"
#include "text_convert.h"

namespace recordpane_cli {

IKF_RP_Accessible* Session::Accessible(std::string& error) {
  if (accessible_ == nullptr) {
    controlData_ = RPControlData{static_cast<intptr_t>(hostObject_), Units(controlText_), script_, nullptr};
    // The property holds the address of the member, not a copy, so controlData_ must stay in place
    // while the control can read it. The accessible pointer filled in below becomes visible
    // through that same address.
    rpwSetProp(control_, Units(u"CTLDATA"), reinterpret_cast<intptr_t>(&controlData_));
    if (KF_CreateRecordpaneAccessible(control_, &accessible_) != RP_S_OK || accessible_ == nullptr) {
      // Back to null, so that a later step tries the creation again.
      accessible_ = nullptr;
      error = "the control has no accessible object";
      return nullptr;
    }
    controlData_.accessible = accessible_;
  }
  return accessible_;
}

namespace {

// A text the accessible object handed out, as UTF-8; freed.
std::string TakeAccessibleText(RPChar* text) {
  // The listing ignores the getters' status; a text that was not delivered arrives here as null
  // and becomes an empty field.
  if (text == nullptr) {
    return {};
  }
  const auto* units = reinterpret_cast<const char16_t*>(text);
  std::string result = Utf16ToUtf8(std::u16string_view(units, std::char_traits<char16_t>::length(units)));
  rpStgFree(text);
  return result;
}

RPVariant ChildVariant(int32_t id) {
  RPVariant child{};
  child.vt = RP_VT_I4;
  child.value.lVal = id;
  return child;
}

}  // namespace

bool Session::Accessibility(std::string& error) {
  IKF_RP_Accessible* control = Accessible(error);
  if (control == nullptr) {
    return false;
  }
  int32_t count = 0;
  if (control->lpVtbl->get_accChildCount(control, &count) != RP_S_OK) {
    error = "the accessible object does not count its children";
    return false;
  }
  for (int32_t id = 1; id <= count; ++id) {
    const RPVariant child = ChildVariant(id);
    RPVariant role{}, state{};
    RPChar* text = nullptr;
    control->lpVtbl->get_accRole(control, child, &role);
    control->lpVtbl->get_accState(control, child, &state);
    control->lpVtbl->get_accName(control, child, &text);
    const std::string name = TakeAccessibleText(text);
    // Cleared before the next getter: if that one failed without writing, the old pointer would be
    // freed a second time.
    text = nullptr;
    control->lpVtbl->get_accValue(control, child, &text);
    const std::string value = TakeAccessibleText(text);
    text = nullptr;
    control->lpVtbl->get_accDefaultAction(control, child, &text);
    const std::string action = TakeAccessibleText(text);
    int32_t left = 0, top = 0, width = 0, height = 0;
    const bool placed = control->lpVtbl->accLocation(control, &left, &top, &width, &height, child) == RP_S_OK;
    // A child without a role (a crosstab's definition) leaves its field empty.
    const std::string roleText = role.vt == RP_VT_I4 ? std::to_string(role.value.lVal) : std::string();
    std::printf("%d\t%s\t%s\t%s\t0x%X\t", id, roleText.c_str(), name.c_str(), value.c_str(),
                state.vt == RP_VT_I4 ? static_cast<unsigned>(state.value.lVal) : 0u);
    // The tabs around the position are printed either way, so a line keeps its seven fields.
    if (placed) {
      std::printf("%d,%d,%d,%d", left, top, width, height);
    }
    std::printf("\t%s\n", action.c_str());
  }
  return true;
}

bool Session::AccessibleAction(const std::string& id, std::string& error) {
  IKF_RP_Accessible* control = Accessible(error);
  if (control == nullptr) {
    return false;
  }
  char* end = nullptr;
  const long number = std::strtol(id.c_str(), &end, 10);
  if (id.empty() || *end != '\0' || number < 1 || number > INT32_MAX) {
    error = "--accessible-action needs a child id from 1, not \"" + id + "\"";
    return false;
  }
  // The number is not compared with the child count; an id beyond it is left to the object's
  // status.
  const RPHResult result = control->lpVtbl->accDoDefaultAction(control, ChildVariant(static_cast<int32_t>(number)));
  if (result != RP_S_OK) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(result));
    error = "the accessible child " + id + " performs no default action (" + code + ")";
    return false;
  }
  return true;
}

}  // namespace recordpane_cli
