#pragma once
// RPCtrlDrawService: the themed drawing of a control window's push buttons, check boxes, radio buttons, group
// boxes, drop-down buttons and edit frames. This system's theme is a small flat one of its own, switched on by the
// setting "VisualStyles" of the "Record Pane" section; without it no service is made and every painter draws the
// classic look. The service keeps one theme class for each of "Button", "Combobox" and "Edit" and is made only
// when all three open.
//
// Parts and states keep the classic visual-styles numbers, so the painters' state arithmetic reads as usual.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/draw/device_context.h"
#include "platform/window/window_types.h"

namespace rp {

// Part numbers.
namespace theme_part {
inline constexpr int kPushButton = 1, kRadioButton = 2, kCheckBox = 3, kGroupBox = 4;  // class "Button"
inline constexpr int kDropDownButton = 1;                                              // class "Combobox"
inline constexpr int kEditText = 1;                                                    // class "Edit"
}  // namespace theme_part

// State numbers.
namespace theme_state {
inline constexpr int kPushNormal = 1, kPushHot = 2, kPushPressed = 3, kPushDisabled = 4;
inline constexpr int kRadioUncheckedNormal = 1, kRadioCheckedNormal = 5;                         // + 1 hot
inline constexpr int kCheckUncheckedNormal = 1, kCheckCheckedNormal = 5, kCheckMixedNormal = 9;  // + 1 hot
inline constexpr int kDropDownNormal = 1, kDropDownHot = 2;
inline constexpr int kGroupBoxNormal = 1;
inline constexpr int kEditNormal = 1, kEditHot = 2, kEditSelected = 3, kEditReadOnly = 6;
}  // namespace theme_state

// The window message that tells a control its theme changed.
inline constexpr std::uint32_t kThemeChangedMessage = 0x31A;

// The flat theme's look of one class; the service holds one per class it opened.
struct RPThemeClass;

class RPCtrlDrawService {
 public:
  // The service of a control window, or null when visual styles are off (the setting) or a class does not open.
  static std::unique_ptr<RPCtrlDrawService> Create(platform::Hwnd window);
  // Whether the setting asks for visual styles; read from the settings each time.
  static bool IsThemeSupported();

  explicit RPCtrlDrawService(platform::Hwnd window);
  ~RPCtrlDrawService();
  RPCtrlDrawService(const RPCtrlDrawService&) = delete;
  RPCtrlDrawService& operator=(const RPCtrlDrawService&) = delete;

  // Whether all three classes are open.
  bool IsComplete() const;
  // WM_THEMECHANGED: the classes are opened again and the whole window repainted. Other messages are ignored.
  void OnThemeMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

  void DrawPushButton(platform::DeviceContext& dc, int state, const platform::Rect& rect) const;
  // The theme's content rectangle, shrunk by one more pixel on every side.
  platform::Rect GetPushButtonContentRect(platform::DeviceContext& dc, int state, const platform::Rect& rect) const;
  platform::Size GetRadioButtonSize(platform::DeviceContext& dc, int state) const;
  void DrawRadioButtonPart(platform::DeviceContext& dc, int state, const platform::Rect& rect) const;
  platform::Size GetCheckBoxSize(platform::DeviceContext& dc, int state) const;
  void DrawCheckBoxPart(platform::DeviceContext& dc, int state, const platform::Rect& rect) const;
  void DrawDropDownButtonPart(platform::DeviceContext& dc, int state, const platform::Rect& rect) const;
  void DrawGroupBoxPart(platform::DeviceContext& dc, int state, const platform::Rect& rect) const;
  // The theme's content rectangle, grown by one pixel on every side.
  platform::Rect GetGroupBoxContentRect(platform::DeviceContext& dc, int state, const platform::Rect& rect) const;
  std::optional<platform::Colour> GetGroupBoxTextColor(int state) const;
  platform::Rect GetEditContentRect(platform::DeviceContext& dc, int state, const platform::Rect& rect) const;
  void DrawEditPart(platform::DeviceContext& dc, int state, const platform::Rect& rect) const;
  void DrawEditText(platform::DeviceContext& dc, int state, std::u16string_view text, unsigned flags,
                    const platform::Rect& rect) const;

  // Hot tracking, kept by the control's mouse handling and read by the painters.
  std::int32_t hotRow = -1;
  const void* hotColumn = nullptr;  // the column object under the mouse
  std::int16_t hotItem = -1;        // the hot radio button
  platform::Rect hotRect{};
  std::uint32_t hotPane = 0;  // 0 left, 1 right

 private:
  void Open();
  void Close();

  platform::Hwnd window_;
  const RPThemeClass* button_ = nullptr;
  const RPThemeClass* comboBox_ = nullptr;
  const RPThemeClass* edit_ = nullptr;
};

}  // namespace rp
