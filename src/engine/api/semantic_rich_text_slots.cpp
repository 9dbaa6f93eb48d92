// The semantic slots of the current column's rich-text editor: its flags, colour, limit, scroll bar mode and document
// name.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "engine/api/callin_door.h"
#include "engine/api/semantic_slots.h"
#include "engine/core/dependencies.h"
#include "engine/data/table_record.h"
#include "platform/richtext/rich_edit_control.h"

namespace rp::callin::semantic {

namespace {

// The rich-text editor of the current column of a live object, or none.
struct CurrentEditor {
  RPInstance* instance = nullptr;
  platform::Hwnd editor;
};
CurrentEditor CurrentColumnEditor(::RPObject object) {
  RPInstance* instance = SlotInstance(object, false);
  if (instance == nullptr) return {};
  const std::int16_t index = instance->edit.currentRecord;
  if (index < 0 || static_cast<std::size_t>(index) >= instance->editRecords.size()) return {};
  const platform::Hwnd editor = instance->editRecords[static_cast<std::size_t>(index)].editor;
  // The properties are the rich-text editor's: another editor takes its messages in other meanings.
  if (!editor || !platform::IsWindow(editor) ||
      platform::GetClassName(editor) != platform::richtext::kRichEditClassName) {
    return {};
  }
  return {instance, editor};
}

// Runs work(editor) with the current column's rich-text editor; its answer is the status. Status -1 without one.
template <class Work>
std::int32_t WithCurrentEditor(::RPObject object, std::int32_t* status, Work&& work) {
  return Guarded(std::int32_t{1}, [&]() -> std::int32_t {
    const CurrentEditor current = CurrentColumnEditor(object);
    if (!current.editor) {
      Put(status, -1);
      return 1;
    }
    InstanceEntry entry(current.instance);
    Put(status, work(current));
    return 1;
  });
}

// A getter's answer goes through `read`: status 0, or -2 for an answer it refuses.
template <class Read>
std::int32_t GetEditorProperty(::RPObject object, unsigned property, std::int32_t* status, Read&& read) {
  return WithCurrentEditor(object, status, [&](const CurrentEditor& current) {
    return read(platform::SendMessage(current.editor, platform::richtext::kGetEditorProperty, property, 0)) ? 0 : -2;
  });
}

// A setter redraws the current column: status 0.
std::int32_t SetEditorProperties(::RPObject object, std::initializer_list<std::pair<unsigned, platform::LParam>> values,
                                 std::int32_t* status) {
  return WithCurrentEditor(object, status, [&](const CurrentEditor& current) {
    for (const auto& [property, value] : values) {
      // A set may end the editor (a notification of the control): the rest go nowhere.
      if (!platform::IsWindow(current.editor)) break;
      platform::SendMessage(current.editor, platform::richtext::kSetEditorProperty, property, value);
    }
    if (IsLiveInstance(current.instance)) {
      const RPTableRecord* table = current.instance->table.get();
      if (table != nullptr && table->currentEntry < table->tabOrder.size()) {
        rpRedrawObject(*current.instance, table->tabOrder[table->currentEntry], -1, false);
      }
    }
    return 0;
  });
}

constexpr std::array<unsigned, 6> kEditorFlags{
    platform::richtext::kEditorDisplayOnly, platform::richtext::kEditorWordWrap, platform::richtext::kEditorRulerBar,
    platform::richtext::kEditorPopupMenu,   platform::richtext::kEditorTabBar,   platform::richtext::kEditorToolBar};
// The editor's modes 0 to 3 and the slots' numbers for them: 1 and 2 change places.
constexpr std::array<std::int32_t, 4> kModeSwap{0, 2, 1, 3};

}  // namespace

std::int32_t GetRichTextFlag(Self*, ::RPObject object, std::int32_t index, std::int32_t* flag, std::int32_t* status) {
  if (index < 0 || index >= static_cast<std::int32_t>(kEditorFlags.size())) {
    return GetEditorProperty(object, 0, status, [](platform::LResult) { return false; });
  }
  return GetEditorProperty(object, kEditorFlags[static_cast<std::size_t>(index)], status,
                           [&](platform::LResult answer) {
                             if (answer != 0 && answer != 1) return false;
                             Put(flag, answer);
                             return true;
                           });
}

std::int32_t SetRichTextFlags(Self*, ::RPObject object, std::int32_t first, std::int32_t second, std::int32_t third,
                              std::int32_t fourth, std::int32_t fifth, std::int32_t sixth, std::int32_t* status) {
  using namespace platform::richtext;
  return SetEditorProperties(object,
                             {{kEditorDisplayOnly, first},
                              {kEditorWordWrap, fifth},
                              {kEditorRulerBar, sixth},
                              {kEditorPopupMenu, third},
                              {kEditorTabBar, fourth},
                              {kEditorToolBar, second}},
                             status);
}

std::int32_t GetRichTextValueA(Self*, ::RPObject object, std::int32_t* value, std::int32_t* status) {
  return GetEditorProperty(object, platform::richtext::kEditorBackColour, status, [&](platform::LResult answer) {
    Put(value, answer);
    return static_cast<std::int32_t>(answer) != platform::richtext::kNoEditorColour;
  });
}

std::int32_t SetRichTextValueA(Self*, ::RPObject object, std::int32_t value, std::int32_t* status) {
  return SetEditorProperties(object, {{platform::richtext::kEditorBackColour, value}}, status);
}

std::int32_t GetRichTextValueB(Self*, ::RPObject object, std::int32_t* value, std::int32_t* status) {
  return GetEditorProperty(object, platform::richtext::kEditorTextLimit, status, [&](platform::LResult answer) {
    Put(value, answer);
    return answer != 0;
  });
}

std::int32_t SetRichTextValueB(Self*, ::RPObject object, std::int32_t value, std::int32_t* status) {
  return SetEditorProperties(object, {{platform::richtext::kEditorTextLimit, value}}, status);
}

std::int32_t GetRichTextMode(Self*, ::RPObject object, std::int32_t* mode, std::int32_t* status) {
  return GetEditorProperty(object, platform::richtext::kEditorScrollBars, status, [&](platform::LResult answer) {
    if (answer < 0 || answer >= static_cast<platform::LResult>(kModeSwap.size())) return false;
    Put(mode, kModeSwap[static_cast<std::size_t>(answer)]);
    return true;
  });
}

std::int32_t SetRichTextMode(Self*, ::RPObject object, std::int32_t mode, std::int32_t* status) {
  // A mode outside 0 to 3 goes as it is; the editor keeps it and the getter refuses it.
  const std::int32_t sent = mode >= 0 && mode < static_cast<std::int32_t>(kModeSwap.size())
                                ? kModeSwap[static_cast<std::size_t>(mode)]
                                : mode;
  return SetEditorProperties(object, {{platform::richtext::kEditorScrollBars, sent}}, status);
}

std::int32_t GetRichTextString(Self*, ::RPObject object, const RPChar** text, std::int32_t* status) {
  return GetEditorProperty(object, platform::richtext::kEditorDocumentName, status, [&](platform::LResult answer) {
    const auto* name = reinterpret_cast<const RPChar*>(answer);
    Put(text, name);
    return name != nullptr && name[0] != 0;
  });
}

std::int32_t SetRichTextString(Self*, ::RPObject object, const RPChar* text, std::int32_t* status) {
  return SetEditorProperties(
      object, {{platform::richtext::kEditorDocumentName, reinterpret_cast<platform::LParam>(text)}}, status);
}

}  // namespace rp::callin::semantic
