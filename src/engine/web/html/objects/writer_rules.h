#pragma once
// What the object writers of a page ask of the instance and of a cell, the same for HTML and XHTML pages.

#include <cstdint>
#include <string>

#include "engine/core/instance.h"
#include "engine/web/cell_style.h"

namespace rp {

struct RPObjectRecord;

// Whether the page shows a tree: the tree and grid-tree presentation styles.
inline bool rpWebIsTreePage(const RPInstance& instance) {
  return instance.presentationStyle == PresentationStyle::Tree ||
         instance.presentationStyle == PresentationStyle::GridTree;
}

// Whether a cell is protected: read-only, or out of the tab sequence.
inline bool rpWebIsProtectedCell(const RPCellStyle* cell) {
  return cell != nullptr && (cell->readOnly || cell->tabStop == TabStop::NotInSequence);
}

// Scales a cell font's size in points and its height by the instance's zoom, and by the print preview's zoom in
// a preview.
void rpWebZoomFontSize(const RPInstance& instance, std::int32_t& points, std::int32_t& fontHeight);

// The name an object's elements are made from: its own, or "no_name_" and a number new on every call for an
// object without one.
std::u16string rpWebElementName(const RPObjectRecord& object);

}  // namespace rp
