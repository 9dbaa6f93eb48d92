#pragma once
// What the object writers of a page ask of the instance and of a cell, the same for HTML and XHTML pages.

#include "engine/core/instance.h"
#include "engine/web/cell_style.h"

namespace rp {

// Whether the page shows a tree: the tree and grid-tree presentation styles.
inline bool rpWebIsTreePage(const RPInstance& instance) {
  return instance.presentationStyle == PresentationStyle::Tree ||
         instance.presentationStyle == PresentationStyle::GridTree;
}

// Whether a cell is protected: read-only, or out of the tab sequence.
inline bool rpWebIsProtectedCell(const RPCellStyle* cell) {
  return cell != nullptr && (cell->readOnly || cell->tabStop == TabStop::NotInSequence);
}

}  // namespace rp
