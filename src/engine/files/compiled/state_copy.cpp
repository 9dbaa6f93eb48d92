#include "engine/files/compiled/state_copy.h"

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"

namespace rp {

namespace {

ColumnType LayoutType(ColumnType type) {
  return type == ColumnType::Date ? ColumnType::DateTime : type;
}

bool SameColumns(const RPInstance& a, const RPInstance& b) {
  if (!a.table || !b.table) return !a.table && !b.table;
  const auto& left = a.table->columns;
  const auto& right = b.table->columns;
  if (left.size() != right.size()) return false;
  for (std::size_t i = 0; i < left.size(); ++i) {
    if (LayoutType(left[i].type) != LayoutType(right[i].type)) return false;
  }
  return true;
}

}  // namespace

RPStateRelation rpRelateStateCopy(const RPInstance* old, RPInstance& copy) {
  RPStateRelation relation = RPStateRelation::Fresh;
  if (old != nullptr &&
      !(copy.presentationStyle == PresentationStyle::Composite && copy.presentationStyle != old->presentationStyle)) {
    relation = SameColumns(*old, copy) && old->presentationStyle == copy.presentationStyle
                   ? RPStateRelation::SameLayout
                   : RPStateRelation::OtherLayout;
  }
  if (relation == RPStateRelation::SameLayout) {
    copy.style = old->style;
    copy.state = old->state;
    copy.state2 = old->state2;
    copy.state3 = old->state3;
    copy.events.callback = old->events.callback;
    copy.events.hostObject = old->events.hostObject;
    copy.events.firstMask = old->events.firstMask;
    copy.events.secondMask = old->events.secondMask;
    copy.events.noParentNotification = old->events.noParentNotification;
    copy.script = old->script;
  } else {
    copy.events.callback = nullptr;
    copy.events.hostObject = 0;
    if (copy.table) copy.table->tabOrderedCount = 0;
    if (old != nullptr) copy.style = old->style;
  }
  copy.state2.Clear(State2::InItemChanged);
  copy.state2.Clear(State2::InRowFocusChanged);
  return relation;
}

int RPRecordpane::SaveStateToBlob(std::string& image, int& saveResult) {
  image.clear();
  saveResult = -1;
  // TODO: save definition and rows into a temporary storage as a report file and flatten it, once the storage
  // and report files exist.
  return -1;
}

int RPRecordpane::LoadStateFromBlob(RPInstance* old, std::string_view image, runtime::ScriptContext* script,
                                    std::unique_ptr<RPInstance>& copy) {
  copy.reset();
  if (image.empty()) return -1;
  // TODO: open a storage over the image and load the instance and its rows from it, once the storage and report
  // files exist; the copy is then related to `old` with rpRelateStateCopy.
  (void)old;
  (void)script;
  return -1;
}

}  // namespace rp
