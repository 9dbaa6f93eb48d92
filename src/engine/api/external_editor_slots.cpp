// External slots of the control's editors: the editor children of columns, the pending edit, the rich-text switch,
// the close mode and the redraw marker of changed items.

#include "engine/api/external_slots.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/control/recordpane_ctrl.h"
#include "engine/core/host_call_in.h"
#include "engine/core/object_walk.h"
#include "platform/richtext/rich_edit_control.h"

namespace rp::callin::external {

namespace {

// Each column object whose editor record holds a live editor window, in the walk of the objects.
template <class Visit>
void ForEachEditChild(RPInstance& instance, Visit&& visit) {
  if (instance.presentation == nullptr) return;
  rpFindObjectIf(instance, [&](RPInstance&, RPObjectRecord& record) {
    if (record.kind != ObjectKind::Column || record.part == nullptr) return false;
    const std::int16_t index = static_cast<const RPColumnPart&>(*record.part).editRecord;
    if (index < 0 || static_cast<std::size_t>(index) >= instance.editRecords.size()) return false;
    const platform::Hwnd editor = instance.editRecords[static_cast<std::size_t>(index)].editor;
    if (editor && platform::IsWindow(editor)) visit(record, editor);
    return false;
  });
}

}  // namespace

std::int32_t CountEditChildWindows(Self*, ::RPObject object, std::int16_t* count) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    std::int16_t found = 0;
    ForEachEditChild(instance, [&](RPObjectRecord&, platform::Hwnd) { ++found; });
    Put(count, found);
    return 1;
  });
}

std::int32_t ListEditChildWindows(Self*, ::RPObject object, RPHwnd* windows) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    std::size_t i = 0;
    if (windows != nullptr) {
      ForEachEditChild(instance, [&](RPObjectRecord&, platform::Hwnd editor) {
        windows[i++] = static_cast<RPHwnd>(editor.ToParam());
      });
    }
    return 1;
  });
}

std::int32_t ListEditChildObjects(Self*, ::RPObject object, const RPChar** names) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    std::size_t i = 0;
    if (names != nullptr) {
      ForEachEditChild(instance, [&](RPObjectRecord& record, platform::Hwnd) {
        names[i++] = reinterpret_cast<const RPChar*>(record.name.c_str());
      });
    }
    return 1;
  });
}

std::int32_t SetEditPending(Self*, ::RPObject object, std::int32_t flag) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    instance.hasPendingEditText = flag == 1;
    return 1;
  });
}

std::int32_t IsEditPending(Self*, ::RPObject object, std::int32_t* out) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    Put(out, instance.hasPendingEditText ? 1 : 0);
    return 1;
  });
}

std::int32_t ClearRedrawMarker(Self*, ::RPObject object) {
  return Presented(object, [](RPInstance& instance) -> std::int32_t {
    rpHostCallIn(instance).redrawMarker = 0;
    return 1;
  });
}

std::int32_t GetRedrawMarker(Self*, ::RPObject object, std::int32_t* out) {
  return Presented(object, [&](RPInstance& instance) -> std::int32_t {
    const RPHostCallIn* callIn = rpFindHostCallIn(instance);
    Put(out, callIn != nullptr && callIn->redrawMarker != 0 ? 1 : 0);
    return 1;
  });
}

// From now on the object's rich-text columns are edited in a plain editor and get no rich-text measuring; a
// rich-text editor the control made before is made again as a plain one.
std::int32_t DisableRichTextEditing(Self*, ::RPObject object) {
  return Presented(object, [](RPInstance& instance) -> std::int32_t {
    rpHostCallIn(instance).richTextOff = 1;
    std::vector<RPObjectRecord*> columns;
    ForEachEditChild(instance, [&](RPObjectRecord& column, platform::Hwnd editor) {
      if (platform::GetClassName(editor) == platform::richtext::kRichEditClassName) columns.push_back(&column);
    });
    for (RPObjectRecord* column : columns) instance.presentation->CreateEditControl(*column, true);
    // The current cell takes its editor again.
    if (!columns.empty() && instance.table && instance.table->currentEntry != kNoCurrentEntry &&
        instance.table->currentRow >= 0) {
      const RPTableRecord& table = *instance.table;
      instance.presentation->RefreshEditControl(table.currentRow, static_cast<std::int16_t>(table.currentEntry), false,
                                                false, -1, false);
    }
    return 1;
  });
}

// The close mode of the object's control: what losing the focus does with the calendars of masked edits. An
// object without a control has nothing to keep it in: 0.
std::int32_t SetControlFlag(Self*, ::RPObject object, std::int32_t value) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    if (!instance.control) return 0;
    instance.control->SetCloseMode(value);
    return 1;
  });
}

}  // namespace rp::callin::external
