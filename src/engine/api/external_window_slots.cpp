// External slots of the control window: messages to it and its children, the record a host creates it from, the
// rich-text window, painting into the host's context, the style word and right to left.

#include "engine/api/external_slots.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/api/window_dc_exports.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/control/richtext/rich_text_window.h"
#include "engine/core/object_walk.h"
#include "engine/core/rich_text_settings.h"
#include "engine/gobs/graph_gob.h"
#include "engine/paint/control_paint.h"
#include "recordpane/messages.h"

namespace rp::callin::external {

namespace {

// Whether `child` lies inside `window`.
bool IsChildOf(RPHwnd child, RPHwnd window) {
  // The walk starts at the parent, so a window does not count as lying inside itself, and a zero
  // child gives false at once. Nesting depth does not matter: a grandchild is matched on the
  // second step.
  for (RPHwnd up = child != 0 ? ::rpwGetParent(child) : 0; up != 0; up = ::rpwGetParent(up)) {
    if (up == window) return true;
  }
  return false;
}

}  // namespace

// Two routes: a message for a window inside the control goes straight to that child, everything
// else goes to the control's own window through rpSendMessage. A child handle that lies elsewhere
// is dropped, not used, so its message reaches the control instead.
RPLResult SendMessageSlot(RPHwnd child, ::RPObject object, std::uint32_t message, RPWParam wParam, RPLParam lParam) {
  RPInstance* instance = SlotInstance(object, false);
  if (instance == nullptr) return 0;
  const RPHwnd window = WindowHandle(*instance);
  if (child != 0 && window != 0 && IsChildOf(child, window)) return ::rpwSendMessage(child, message, wParam, lParam);
  return ::rpSendMessage(window, message, wParam, lParam);
}

std::int32_t GetEditWindow(Self*, ::RPObject object, RPHwnd* out) {
  // The control's window is asked for the handle by message. Without a window the host gets handle
  // 0, yet the result is still 1, so the handle and not the result tells whether there is an edit
  // window.
  return Presented(object, [&](RPInstance& instance) -> std::int32_t {
    Put(out, instance.window ? static_cast<RPHwnd>(::rpwSendMessage(WindowHandle(instance), RPM_GETEDITHWND, 0, 0))
                             : RPHwnd{0});
    return 1;
  });
}

namespace {

// The window class of a control, kept for the host's record.
constexpr std::array<RPChar, 8> kControlClass{'k', 'f', 'r', 'p', '1', '1', '5', 0};

// The closing 0 is an element of the array, so data() can be read as a terminated text.
// GetWindowCreateInfo hands this name out and AttachRichTextWindow compares against it; both must
// keep using the same array.
constexpr std::array<RPChar, 11> kRichTextClass{'K', 'F', 'R', 'T', 'C', '1', '1', '5', 'R', 'P', 0};

}  // namespace

// Adjusts the host's record in place and answers 1 on every path, also for a null record or an
// object that does not resolve. In the latter case the record still gets the plain control class,
// but none of the later style bits and no creation parameter.
std::int32_t GetWindowCreateInfo(Self*, ::RPObject object, RPWindowCreateInfo* record) {
  if (record == nullptr) return 1;
  record->style += 0x1000;
  // The name points into static storage: it stays valid after the call and the host must not free
  // it.
  record->className = kControlClass.data();
  record->reserved[0] = record->reserved[1] = 0;
  RPInstance* instance = SlotInstance(object, false);
  if (instance == nullptr) return 1;
  // A rich-text object takes only its class name. The scroll bar, clipping, right-to-left and
  // creation parameter steps below do not apply to it.
  if (IsRichText(*instance)) {
    record->className = kRichTextClass.data();
    return 1;
  }
  if ((record->style & 0x1) != 0) record->style |= 0x100000u;  // horizontal scroll bar
  record->style |= 0x6000000u;                                 // clip children and siblings
  if ((record->style & 0x800) != 0) {                          // right to left
    // The tree styles use the mirrored layout bit in place of the three reading-order bits, never
    // both sets: an extended style of 0x7200 becomes 0x400200. For the other styles 0x200 becomes
    // 0x7200. SetRightToLeft makes the same split on a live window, so the two must change
    // together.
    if (instance->presentationStyle == PresentationStyle::Tree ||
        instance->presentationStyle == PresentationStyle::GridTree) {
      record->exStyle = (record->exStyle & ~0x7000u) | 0x400000u;
    } else {
      record->exStyle |= 0x7000u;
    }
  }
  // A parameter of the host's own is kept; only a null one is replaced by the object.
  if (record->createParameter == nullptr) record->createParameter = object;
  return 1;
}

// The rich-text settings in the words of the window's creation record; the words that would hold a pointer stay 0.
std::int32_t GetRichTextSettings(Self*, ::RPObject object, RPRichTextSettingsRecord* record) {
  RPInstance* instance = SlotInstance(object, false);
  // The record is cleared and written only after these tests, so an answer of 0 leaves the host's
  // record as it was.
  if (record == nullptr || instance == nullptr || !IsRichText(*instance)) return 0;
  *record = RPRichTextSettingsRecord{};
  // An object without settings of its own reports the default ones, so the call succeeds before
  // any have been set.
  const RPRichTextSettings settings = instance->richText ? *instance->richText : RPRichTextSettings{};
  // Offsets are in bytes and must be multiples of four: word(80) is words[20]. The reference
  // returned lets the lines below assign straight into the record.
  const auto word = [&](std::size_t offset) -> std::int32_t& { return record->words[offset / 4]; };
  const auto option = [&](RichTextOption which) { return settings.options.Has(which) ? 1 : 0; };
  word(0) = static_cast<std::int32_t>(settings.inputFieldBackColour);
  // The order of this list is the layout of the record: entry i lands at byte 16 + 4 * i, so
  // WordWrap is at 16 and PopupMenu, entry 11, at 60. Moving or inserting an entry shifts the
  // words the host reads.
  constexpr std::array<RichTextOption, 12> kOptions{RichTextOption::WordWrap,
                                                    RichTextOption::PictureFrame,
                                                    RichTextOption::ReturnsVisible,
                                                    RichTextOption::SpacesVisible,
                                                    RichTextOption::TabsVisible,
                                                    RichTextOption::InputFieldsVisible,
                                                    RichTextOption::InputFieldNamesVisible,
                                                    RichTextOption::RulerBar,
                                                    RichTextOption::TabBar,
                                                    RichTextOption::ToolBar,
                                                    RichTextOption::HeaderFooter,
                                                    RichTextOption::PopupMenu};
  for (std::size_t i = 0; i < kOptions.size(); ++i) word(16 + 4 * i) = option(kOptions[i]);
  word(80) = static_cast<std::int32_t>(settings.backColour);
  word(108) = settings.thousandthsPerInch;
  word(112) = 1;
  // The read-only option stands apart from the run of twelve above and has its own word.
  word(116) = option(RichTextOption::ReadOnly);
  // Margins and paper come from the instance's print settings, not from the rich-text settings,
  // and go out as stored, without conversion.
  const RPPrintSettings& print = instance->print;
  word(124) = print.marginLeft;
  word(128) = print.marginTop;
  word(132) = print.marginRight;
  word(136) = print.marginBottom;
  word(144) = print.paperSize;
  word(148) = print.orientation;
  return 1;
}

// A window of the presentation's class, made by the host, shows the object: 1, or 0 when the object is not of the
// rich-text style, the window is of another class, or either is shown with another.
std::int32_t AttachRichTextWindow(Self*, ::RPObject object, RPHwnd handle) {
  return Guarded(std::int32_t{0}, [&]() -> std::int32_t {
    InstanceEntry entry(SlotInstance(object, false));
    RPInstance* instance = entry.Instance();
    const platform::Hwnd window = WindowOf(handle);
    // The handle must be a live window before its class and its instance are asked for below.
    if (instance == nullptr || !IsRichText(*instance) || handle == 0 || !platform::IsWindow(window)) return 0;
    if (platform::GetClassName(window) != HostText(kRichTextClass.data())) return 0;
    const RPInstance* shown = rpWindowInstance(window);
    // Attaching the same window to the same object again passes this test, as does a window that
    // shows nothing yet. Only a different partner on either side is refused, which keeps the
    // pairing one to one.
    if ((shown != nullptr && shown != instance) || (instance->window && instance->window != window)) return 0;
    if (!rpAttachRichTextWindow(*instance, window)) return 0;
    // The layout is redone only once the window is attached; a refused attachment leaves it alone.
    rpRichTextRelayout(*instance);
    return 1;
  });
}

std::int32_t ScrollOp(Self*, ::RPObject object) {
  return Presented(object, [&](RPInstance& instance) -> std::int32_t {
    // The message sent is the one numbered just after RPM_SCROLLBY. Without a window nothing is
    // sent and the answer is still 1.
    if (instance.window) ::rpwSendMessage(WindowHandle(instance), RPM_SCROLLBY + 1, 0, 0);
    return 1;
  });
}

std::int32_t GetStyleWord(Self*, ::RPObject object, std::uint32_t* out, intptr_t) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    Put(out, instance.style.Bits());
    return 1;
  });
}

std::int32_t SetStyleWord(Self*, ::RPObject object, std::uint32_t style, intptr_t) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    // Only the stored word changes here. A live window and the column objects are not told, unlike
    // in SetRightToLeft, which carries its one bit to all three.
    instance.style.AssignBits(style);
    return 1;
  });
}

// Right to left: the style word's bit, the window's reading order and every column object follow the flag.
std::int32_t SetRightToLeft(Self*, ::RPObject object, std::int32_t flag, intptr_t) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    constexpr std::uint32_t kStyleBit = 0x800u;
    constexpr std::uintptr_t kReading = 0x7000u;      // right-aligned, right-to-left reading, scroll bar left
    constexpr std::uintptr_t kLayoutRtl = 0x400000u;  // the mirrored layout of the tree styles
    // Only the low byte of the flag counts: 0x101 turns it on, 0x100 turns it off.
    const bool on = (flag & 0xFF) != 0;
    const bool tree = instance.presentationStyle == PresentationStyle::Tree ||
                      instance.presentationStyle == PresentationStyle::GridTree;
    std::uint32_t style = instance.style.Bits();
    style = on ? style | kStyleBit : style & ~kStyleBit;
    if (instance.window) {
      // The extended style is read first and written back whole, so bits outside the two masks
      // survive.
      auto ex = static_cast<std::uintptr_t>(platform::GetWindowLongPtr(instance.window, platform::GWL_EXSTYLE));
      if (on) {
        ex = tree ? (ex & ~kReading) | kLayoutRtl : ex | kReading;
      } else {
        // Turning it off clears only the bits that this presentation style uses: a tree window at
        // 0x400200 returns to 0x200.
        ex &= tree ? ~kLayoutRtl : ~kReading;
      }
      platform::SetWindowLongPtr(instance.window, platform::GWL_EXSTYLE, static_cast<std::intptr_t>(ex));
      ::rpStyleChange(WindowHandle(instance), style);
    }
    // The word is stored outside the window branch, so an object without a window keeps the
    // setting too.
    instance.style.AssignBits(style);
    if (instance.presentation != nullptr) {
      // The search serves as a walk: the test answers false for every object, so no match ends it
      // and each column has its flag set or cleared.
      rpFindObjectIf(instance, [&](RPInstance&, RPObjectRecord& record) {
        if (record.kind == ObjectKind::Column) record.flags.Set(ObjectFlag::RightToLeft, on);
        return false;
      });
    }
    return 1;
  });
}

// The control paints itself into the host's context as laid out for the rectangle's size; the size it had, and the
// host's paint event, come back afterwards.
std::int32_t PaintIntoRect(Self*, ::RPObject object, void* dc, const std::int32_t* rect) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    constexpr std::uint32_t kPaintEvent = 0x800000u;
    // Each edge is cut to 16 bits and read as signed: 65535 becomes -1 and 70000 becomes 4464. A
    // null rectangle gives four zero edges.
    const auto edge = [&](int i) { return rect != nullptr ? static_cast<std::int16_t>(rect[i] & 0xFFFF) : 0; };
    const platform::Rect area{edge(0), edge(1), edge(2), edge(3)};
    // The size is remembered before the layout is changed for the rectangle, so that it can be put
    // back below.
    const int width = instance.view.clientWidth;
    const int height = instance.view.clientHeight;
    const bool eventOn = (instance.events.firstMask & kPaintEvent) != 0;
    // The paint event is masked while the control paints for the host. Its earlier state is kept
    // in eventOn, so an event that was off is not switched on afterwards.
    instance.events.firstMask &= ~kPaintEvent;
    platform::DeviceContext* target = rpResolveHostDc(static_cast<RPHdc>(dc));
    if (instance.window && target != nullptr && instance.presentation != nullptr) {
      rpPaintPrepareView(instance, area.Width(), area.Height());
      rpPaintInto(instance, *target, area, std::nullopt, true);
    }
    if (eventOn) instance.events.firstMask |= kPaintEvent;
    // Lays the view out again for the remembered size. This also runs when the context did not
    // resolve and nothing was painted.
    if (instance.presentation != nullptr && instance.window) rpPaintPrepareView(instance, width, height);
    rpDestroyGraphs(instance);
    return 1;
  });
}

std::int32_t SetControlStyle(Self*, RPHwnd window, std::uint32_t style) {
  const ::RPObject object = WindowObject(window);
  if (object == nullptr) return 0;
  return Enter(object, 0, [&](RPInstance& instance) -> std::int32_t {
    RPRecordpaneCtrl* control = rpCtrlFromWindow(WindowOf(window));
    // The control found from the window must be the very one the instance owns; otherwise the
    // style is left alone.
    if (control == nullptr || control != instance.control.get()) return 0;
    // SetStyle reports success as 0, judged on its low 16 bits, and the host gets 1 for it.
    return static_cast<std::int16_t>(control->SetStyle(style)) == 0 ? 1 : 0;
  });
}

}  // namespace rp::callin::external
