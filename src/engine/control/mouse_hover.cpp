// What the mouse does over the control without a button held: the host's mouse-move event, the tooltip of the
// object under the pointer, the hot tracking of the themed look (the object and the radio button under the
// pointer) and the pressed look of a held button.

#include <algorithm>
#include <utility>

#include "engine/control/ink_window.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/code_table.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/hit_test.h"
#include "engine/layout/object_geometry.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/objects/ctrl_draw_service.h"
#include "engine/paint/screen_renderer.h"
#include "engine/paint/stored_colour.h"
#include "platform/controls/tooltip_control.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"

namespace rp {
namespace {

using platform::Rect;

// The control's one child window id while a tooltip is that child.
constexpr std::int32_t kTooltipChildId = 1;
// Tooltip defaults: the info text and info background system colours, shown for 32 seconds.
constexpr std::uint32_t kInfoTextColour = 0x08000017, kInfoBackColour = 0x08000018;
constexpr std::int32_t kDefaultVisibleDelay = 32000;
constexpr platform::LParam kMaxTipWidth = 3000;
// The hot sub-item of an object that is not a radio-button column.
constexpr std::int16_t kNoHotItem = -1;

std::int32_t NumberOr(RPInstance& instance, const AttrRef& attribute, std::int32_t absent) {
  return attribute ? rpEvalNumAttr(instance, attribute.get()) : absent;
}

}  // namespace

void RPRecordpaneCtrl::ShowObjectTooltip(RPObjectRecord& object, std::int32_t row, int pane, const RPHitResult& hit) {
  RPInstance& instance = *instance_;
  RPTooltipPart& tip = object.tooltip;
  const std::int32_t savedRow = instance.evaluationRow;
  instance.evaluationRow = row;
  if (!tip.enabled || rpEvalNumAttr(instance, tip.enabled.get()) == 0) {
    // A disabled tooltip leaves the previous one in place.
    instance.evaluationRow = savedRow;
    return;
  }
  DestroyChild();
  std::uint32_t style = platform::WS_POPUP | platform::TTS_ALWAYSTIP | platform::TTS_NOPREFIX | platform::TTS_NOFADE;
  if (NumberOr(instance, tip.isBubble, 0) != 0) style |= platform::TTS_BALLOON;
  if (NumberOr(instance, tip.hasCloseButton, 0) != 0) style |= platform::TTS_CLOSE;
  const platform::Hwnd tooltip =
      platform::CreateWindowEx(platform::WS_EX_TOPMOST, platform::kTooltipClassName, u"", style, 0, 0, 0, 0, window_);
  tooltipOwner_ = &object;
  tooltipRow_ = row;
  if (!tooltip) {
    instance.evaluationRow = savedRow;
    return;
  }
  SetCurrentChild(kTooltipChildId, tooltip);
  const std::u16string text = rpEvalToText(instance, tip.tip.get());
  const std::u16string title = rpEvalToText(instance, tip.title.get());
  const platform::Colour textColour =
      rpResolveColour(static_cast<std::uint32_t>(NumberOr(instance, tip.textColor, kInfoTextColour)));
  const platform::Colour backColour =
      rpResolveColour(static_cast<std::uint32_t>(NumberOr(instance, tip.backColor, kInfoBackColour)));
  const std::int32_t icon = NumberOr(instance, tip.icon, 0);
  const std::int32_t visible = NumberOr(instance, tip.delayVisible, kDefaultVisibleDelay);
  const std::int32_t initial = NumberOr(instance, tip.delayInitial, 0);

  using platform::SendMessage;
  SendMessage(tooltip, platform::TTM_SETTITLEW, icon >= 1 && icon <= 3 ? static_cast<platform::WParam>(icon) : 0,
              reinterpret_cast<platform::LParam>(title.c_str()));
  SendMessage(tooltip, platform::TTM_SETTIPBKCOLOR, backColour, 0);
  SendMessage(tooltip, platform::TTM_SETDELAYTIME, platform::TTDT_INITIAL, static_cast<platform::LParam>(initial));
  SendMessage(tooltip, platform::TTM_SETDELAYTIME, platform::TTDT_AUTOPOP, static_cast<platform::LParam>(visible));
  SendMessage(tooltip, platform::TTM_SETTIPTEXTCOLOR, textColour, 0);
  platform::ToolInfo tool;
  // The control relays its mouse messages itself (RelayToTooltip): a tool watched through the control's window
  // procedure would wrap that procedure once more for every tooltip made, without end.
  tool.flags = platform::TTF_TRANSPARENT;
  tool.hwnd = window_;
  tool.id = 0;
  tool.rect =
      !hit.objectRect.IsEmpty() ? hit.objectRect : rpObjectWindowRect(instance, object, row, pane, hit.sectionTop);
  if (tool.rect.Height() == 0) tool.rect.bottom = tool.rect.top + 1;
  tool.text = text.c_str();
  SendMessage(tooltip, platform::TTM_ADDTOOLW, 0, reinterpret_cast<platform::LParam>(&tool));
  SendMessage(tooltip, platform::TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
  instance.evaluationRow = savedRow;
}

void RPRecordpaneCtrl::ObjectChanged(const RPObjectRecord& object) {
  if (tooltipOwner_ != &object) return;
  DestroyChildIf(kTooltipChildId);
  tooltipOwner_ = nullptr;
  tooltipRow_ = -1;
}

void RPRecordpane::ControlObjectChanged(const RPObjectRecord& object) {
  if (instance_.control) instance_.control->ObjectChanged(object);
}

bool RPRecordpaneCtrl::FollowMouse(int x, int y, std::int32_t& answer) {
  RPInstance& instance = *instance_;
  const platform::Hwnd window = window_;
  auto alive = [&] { return rpCtrlFromWindow(window) == this; };
  if (Enabled(instance, FirstMaskBit::MouseMove)) {
    answer = static_cast<std::int32_t>(OnRButton(static_cast<std::uint16_t>(HostEvent::MouseMove), x, y));
    if (!alive()) return false;
  } else {
    SetClicked(-1, nullptr);
  }

  // The object under the pointer: the cached one while the pointer stays inside its rectangle.
  RPHitResult hit;
  const bool cached = hotCache_.object != nullptr && hotCache_.rect.Contains({x, y});
  if (cached) {
    hit.object = hotCache_.object;
    hit.band = hotCache_.band;
    hit.row = hotCache_.row;
    hit.objectRect = hotCache_.rect;
    hit.sectionTop = hotCache_.sectionTop;
  } else {
    hotCache_ = {};
    rpHitTest(instance, x, y, hit);
    if (hit.object != nullptr && hit.object->kind == ObjectKind::Column && !hit.objectRect.IsEmpty()) {
      hotCache_ = {hit.object, hit.band, hit.row, hit.objectRect, hit.sectionTop};
    }
  }

  // The pane under the pointer, as the hit test tells them apart.
  const int pane = instance.view.splitX != 0 && x > instance.view.splitX ? 1 : 0;
  if (hit.object != nullptr && (hit.object != tooltipOwner_ || hit.row != tooltipRow_)) {
    ShowObjectTooltip(*hit.object, hit.row, pane, hit);
    if (!alive()) return false;
  }

  RPRenderingEngine* renderer = rpRenderer(instance);
  RPCtrlDrawService* theme = renderer != nullptr && !themeDetached_ ? renderer->ThemePainter() : nullptr;
  if (theme != nullptr && !cached) {
    // Texts and computed fields take no part in hot tracking.
    RPObjectRecord* object = hit.object;
    if (object != nullptr && (object->kind == ObjectKind::Compute || object->kind == ObjectKind::Text)) {
      object = nullptr;
    }
    if (theme->hotRow != hit.row || theme->hotColumn != object || theme->hotPane != static_cast<std::uint32_t>(pane)) {
      if (theme->hotColumn != nullptr) renderer->Invalidate(window, &theme->hotRect, false);
      theme->hotRow = hit.row;
      theme->hotColumn = object;
      theme->hotPane = static_cast<std::uint32_t>(pane);
      theme->hotItem = kNoHotItem;
      theme->hotRect = {};
      if (object != nullptr) {
        theme->hotRect = !hit.objectRect.IsEmpty()
                             ? hit.objectRect
                             : rpObjectWindowRect(instance, *object, hit.row, pane, hit.sectionTop);
        renderer->Invalidate(window, &theme->hotRect, false);
      }
    }
  }

  // The radio button under the pointer.
  if (theme != nullptr && hit.object != nullptr && hit.object->kind == ObjectKind::Column &&
      hit.object->part != nullptr && hit.object->KindPart<RPColumnPart>().Style() == EditStyle::RadioButtons) {
    const RPColumnPart& part = hit.object->KindPart<RPColumnPart>();
    const RPCodeTable* codes = rpColumnCodeTable(instance, part.column);
    const int count = codes != nullptr ? static_cast<int>(codes->entries.size()) : 0;
    const int columns = part.limit;
    Rect item;
    if (count < 2 || columns <= 0 || !rpGetItemRect(instance, item, hit.row, hit.object, pane)) {
      answer = 0;
      return false;
    }
    const int lines = (count + columns - 1) / columns;
    const int cellHeight = item.Height() / lines;
    const int cellWidth = item.Width() / columns;
    if (cellHeight == 0 || cellWidth == 0) {
      answer = 0;
      return false;
    }
    const auto index = static_cast<std::int16_t>(((x - item.left) / cellWidth) * lines + (y - item.top) / cellHeight);
    if (index != theme->hotItem) {
      theme->hotItem = index;
      renderer->Invalidate(window, &item, false);
      renderer->Update(window);
      if (!alive()) return false;
    }
  }

  // The pressed look follows the pointer over the pressed button while the left button holds it (a button that
  // a mnemonic clicked is held without it).
  if (pressedButton_ != nullptr && leftButtonDown_) {
    RPHitResult buttonHit = hit;
    if (cached) rpHitTest(instance, x, y, buttonHit);
    const bool over = buttonHit.object == pressedButton_ && buttonHit.row == pressedButtonRow_;
    if (over != pressedButtonShown_) {
      pressedButtonShown_ = over;
      renderer->Invalidate(window, nullptr, false);
      renderer->Update(window);
      if (!alive()) return false;
    }
  }
  // An ink picture of a detail row under the pointer takes the ink window over that row.
  if (hit.object != nullptr && hit.object->kind == ObjectKind::InkPicture && hit.row >= 0 &&
      hit.band == instance.detail.get()) {
    rpInkPicPosition(instance, *hit.object, hit.row, 0);
    if (!alive()) return false;
  }
  return true;
}

platform::LResult RPRecordpaneCtrl::OnEditorMouseMove(int x, int y) {
  // The editor lies over the current cell, which shows no hot look of its own while it is edited.
  const bool detached = std::exchange(themeDetached_, true);
  const platform::Hwnd window = window_;
  const platform::LResult result = platform::SendMessage(window, platform::WM_MOUSEMOVE, 0, platform::MakeLParam(x, y));
  if (rpCtrlFromWindow(window) == this) themeDetached_ = detached;
  return result;
}

}  // namespace rp

namespace rp {

void RPRecordpaneCtrl::RelayToTooltip(unsigned message, platform::WParam wParam, platform::LParam lParam) {
  if (currentChildId_ != kTooltipChildId || !platform::IsWindow(currentChild_)) return;
  platform::Msg relayed;
  relayed.hwnd = window_;
  relayed.message = message;
  relayed.wParam = wParam;
  relayed.lParam = lParam;
  platform::SendMessage(currentChild_, platform::TTM_RELAYEVENT, 0, reinterpret_cast<platform::LParam>(&relayed));
}

RPRecordpane::ButtonHold RPRecordpane::PressedButtonState(const RPObjectRecord& object, std::int32_t row) const {
  const RPInstance& instance = Instance();
  const RPRecordpaneCtrl* control = instance.window ? rpCtrlFromWindow(instance.window) : nullptr;
  if (control == nullptr || control->PressedButton() != &object || control->PressedButtonRow() != row) return {};
  return {true, control->PressedButtonShown()};
}

void RPRecordpaneCtrl::ReleasePressedButton() {
  if (pressedButton_ == nullptr) return;
  pressedButton_ = nullptr;
  pressedButtonRow_ = -1;
  pressedButtonShown_ = false;
  instance_->hitRow = -1;
  if (RPRenderingEngine* renderer = rpRenderer(*instance_)) {
    renderer->Invalidate(window_, nullptr, false);
    renderer->Update(window_);
  }
}

}  // namespace rp
