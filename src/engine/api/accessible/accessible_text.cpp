#include "engine/api/accessible/accessible_text.h"

#include <cstring>
#include <limits>

#include "engine/api/host_text.h"
#include "engine/data/table_record.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"

namespace rp {

RPHResult rpQueryAccessible(void* self, std::atomic<std::uint32_t>* references, const RPGuid& own, const RPGuid* iid,
                            void** result) {
  if (result == nullptr) {
    return RP_E_INVALIDARG;
  }
  *result = nullptr;
  if (self == nullptr || references == nullptr || iid == nullptr) {
    return RP_E_INVALIDARG;
  }
  for (const RPGuid* known : {&RP_IID_IUnknown, &RP_IID_IDispatch, &RP_IID_IAccessible, &own}) {
    if (std::memcmp(known, iid, sizeof(RPGuid)) == 0) {
      references->fetch_add(1);
      *result = self;
      return RP_S_OK;
    }
  }
  return RP_E_NOINTERFACE;
}

RPHResult HandText(std::u16string_view text, RPChar** to) {
  if (to == nullptr) {
    return RP_E_INVALIDARG;
  }
  *to = nullptr;
  if (text.empty()) {
    return RP_S_FALSE;
  }
  *to = reinterpret_cast<RPChar*>(HandOutText(text));
  return *to != nullptr ? RP_S_OK : RP_E_OUTOFMEMORY;
}

RPHResult HandInteger(std::int32_t value, RPVariant* to) {
  if (to == nullptr) {
    return RP_E_INVALIDARG;
  }
  *to = RPVariant{};
  to->vt = RP_VT_I4;
  to->value.lVal = value;
  return RP_S_OK;
}

RPVariant SelfVariant() {
  RPVariant self{};
  self.vt = RP_VT_I4;
  self.value.lVal = 0;
  return self;
}

namespace {

// The place of the single accelerator marker, or npos.
std::size_t MarkerAt(std::u16string_view text) {
  const std::size_t first = text.find(u'&');
  if (first == std::u16string_view::npos || first + 1 >= text.size() ||
      text.find(u'&', first + 1) != std::u16string_view::npos) {
    return std::u16string_view::npos;
  }
  return first;
}

}  // namespace

std::u16string rpWithoutAccelerator(std::u16string_view text) {
  std::u16string result(text);
  if (const std::size_t at = MarkerAt(text); at != std::u16string_view::npos) {
    result.erase(at, 1);
  }
  return result;
}

std::u16string rpAcceleratorShortcut(std::u16string_view text) {
  const std::size_t at = MarkerAt(text);
  return at == std::u16string_view::npos ? std::u16string() : u"Alt+" + std::u16string(1, text[at + 1]);
}

RPChildAccessible* rpFocusedChild(RPRecordpaneAccessible& control) {
  RPInstance* instance = control.Instance();
  if (instance == nullptr || instance->table == nullptr || control.rows == 0 || instance->table->currentColumn < 1) {
    return nullptr;
  }
  const std::int32_t row = instance->table->currentRow;
  if (row < 0 || row >= control.rows) {
    return nullptr;
  }
  // Only the current row's children can be the cell: look there, not through every row.
  const auto first = static_cast<std::int32_t>(control.before.size() + control.perRow.size() * row) + 1;
  for (std::int32_t id = first; id < first + static_cast<std::int32_t>(control.perRow.size()); ++id) {
    RPChildAccessible* child = control.Child(id);
    if (child != nullptr && child->face.lpVtbl->IsCell(&child->face, row, instance->table->currentColumn) == 0) {
      return child;
    }
  }
  return nullptr;
}

RPChildAccessible* rpChildAtPoint(RPRecordpaneAccessible& control, std::int32_t x, std::int32_t y) {
  // TODO: go through the rows on screen only, once a million rows make this scan too slow.
  for (std::int32_t id = 1; id <= control.ChildCount(); ++id) {
    RPChildAccessible* child = control.Child(id);
    if (child != nullptr && child->face.lpVtbl->ContainsPoint(&child->face, x, y) == 0) {
      return child;
    }
  }
  return nullptr;
}

namespace {

// The tab sequence of a detail column slot taking part in navigation, else 0.
std::int16_t TabOf(const RPChildSlot& slot) {
  if (slot.band != ChildBand::Detail || slot.object->kind != ObjectKind::Column) {
    return 0;
  }
  const std::int16_t tab = slot.object->KindPart<RPColumnPart>().tabSequence;
  return tab == kTabSequenceOutside ? 0 : tab;
}

}  // namespace

RPHResult rpNavigateChildren(RPRecordpaneAccessible& control, std::int32_t direction, std::int32_t start,
                             RPVariant& end) {
  end = RPVariant{};
  const std::size_t perRow = control.perRow.size();
  const auto firstRowId = static_cast<std::int32_t>(control.before.size()) + 1;
  if (perRow == 0 || control.rows == 0 || start < firstRowId ||
      start >= firstRowId + static_cast<std::int32_t>(perRow) * control.rows) {
    return RP_S_FALSE;
  }
  const std::int32_t startRow = (start - firstRowId) / static_cast<std::int32_t>(perRow);
  const std::int16_t startTab = TabOf(control.perRow[static_cast<std::size_t>(start - firstRowId) % perRow]);
  if (startTab == 0) {
    return RP_S_FALSE;
  }
  // Within a row: the slot with the nearest tab above (next) or below (previous), the lowest or the highest.
  const auto pick = [&](bool upward, std::int16_t above, std::int16_t below) -> std::int32_t {
    std::int32_t found = -1;
    std::int16_t best = 0;
    for (std::size_t i = 0; i < perRow; ++i) {
      const std::int16_t tab = TabOf(control.perRow[i]);
      if (tab == 0 || tab <= above || tab >= below) {
        continue;
      }
      if (found < 0 || (upward ? tab < best : tab > best)) {
        found = static_cast<std::int32_t>(i);
        best = tab;
      }
    }
    return found;
  };
  constexpr std::int16_t kNone = 0, kAll = std::numeric_limits<std::int16_t>::max();
  std::int32_t row = startRow, slot = -1;
  switch (direction) {
    case RP_NAVDIR_NEXT:
      slot = pick(true, startTab, kAll);
      if (slot < 0 && ++row < control.rows) {
        slot = pick(true, kNone, kAll);
      }
      break;
    case RP_NAVDIR_PREVIOUS:
      slot = pick(false, kNone, startTab);
      if (slot < 0 && --row >= 0) {
        slot = pick(false, kNone, kAll);
      }
      break;
    case RP_NAVDIR_FIRSTCHILD:
      row = 0;
      slot = pick(true, kNone, kAll);
      break;
    case RP_NAVDIR_LASTCHILD:
      row = control.rows - 1;
      slot = pick(false, kNone, kAll);
      break;
    default:
      return RP_S_FALSE;
  }
  if (slot < 0 || row < 0 || row >= control.rows) {
    return RP_S_FALSE;
  }
  RPChildAccessible* child = control.Child(firstRowId + row * static_cast<std::int32_t>(perRow) + slot);
  if (child == nullptr) {
    return RP_S_FALSE;
  }
  child->references.fetch_add(1);
  end.vt = RP_VT_DISPATCH;
  end.value.pdispVal = &child->face;
  return RP_S_OK;
}

}  // namespace rp
