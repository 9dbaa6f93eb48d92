// The semantic slots of a tree presentation: expanding, collapsing and selecting nodes.

#include <cstdint>

#include "engine/api/callin_door.h"
#include "engine/api/semantic_slots.h"
#include "engine/core/tree_settings.h"

namespace rp::callin::semantic {

namespace {

// The tree slots: -16 when the object's tree holds no levels.
template <class Work>
std::int32_t TreeSlot(::RPObject object, std::int32_t* out, Work&& work) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane& presentation) -> int {
    if (instance.tree == nullptr || instance.tree->levels.empty()) return -16;
    return work(presentation);
  });
}

}  // namespace

std::int32_t ExpandTreeNode(Self*, ::RPObject object, std::int32_t row, std::int32_t level, std::int32_t* out) {
  return TreeSlot(object, out, [&](RPRecordpane& p) { return p.ExpandTreeNode(row, level); });
}
std::int32_t CollapseTreeNode(Self*, ::RPObject object, std::int32_t row, std::int32_t level, std::int32_t* out) {
  return TreeSlot(object, out, [&](RPRecordpane& p) { return p.CollapseTreeNode(row, level); });
}
std::int32_t ExpandAllTreeNodes(Self*, ::RPObject object, std::int32_t* out) {
  return TreeSlot(object, out, [&](RPRecordpane& p) { return p.ExpandAllTreeNodes(); });
}
std::int32_t CollapseAllTreeNodes(Self*, ::RPObject object, std::int32_t* out) {
  return TreeSlot(object, out, [&](RPRecordpane& p) { return p.CollapseAllTreeNodes(); });
}
std::int32_t ExpandTreeNodeChildren(Self*, ::RPObject object, std::int32_t row, std::int32_t level, std::int32_t* out) {
  return TreeSlot(object, out, [&](RPRecordpane& p) { return p.ExpandTreeNodeChildren(row, level); });
}
std::int32_t CollapseTreeNodeChildren(Self*, ::RPObject object, std::int32_t row, std::int32_t level,
                                      std::int32_t* out) {
  return TreeSlot(object, out, [&](RPRecordpane& p) { return p.CollapseTreeNodeChildren(row, level); });
}
std::int32_t ExpandTreeLevel(Self*, ::RPObject object, std::int32_t level, std::int32_t* out) {
  return TreeSlot(object, out, [&](RPRecordpane& p) { return p.ExpandTreeLevel(level); });
}
std::int32_t CollapseTreeLevel(Self*, ::RPObject object, std::int32_t level, std::int32_t* out) {
  return TreeSlot(object, out, [&](RPRecordpane& p) { return p.CollapseTreeLevel(level); });
}
std::int32_t GetTreeNode(Self*, ::RPObject object, std::int32_t row, std::int32_t level, intptr_t* node,
                         std::int32_t* out) {
  Put(node, 0);
  return TreeSlot(object, out, [&](RPRecordpane& p) {
    bool expanded = false;
    const int code = p.GetTreeNode(row, level, expanded);
    if (code == 0) Put(node, expanded ? 1 : 0);
    return code;
  });
}
std::int32_t SelectTreeNode(Self*, ::RPObject object, std::int32_t row, std::int32_t level, std::int32_t select,
                            std::int32_t* out) {
  return TreeSlot(object, out, [&](RPRecordpane& p) { return p.SelectTreeNode(row, level, select != 0); });
}

}  // namespace rp::callin::semantic
