/*
 * Deletes a grid layout here, where its type is complete, for owning smart pointers.
 */
#include "engine/crosstab/grid_layout.h"

#include "engine/core/instance.h"

void std::default_delete<rp::RPGridLayout>::operator()(rp::RPGridLayout* layout) const noexcept {
  delete layout;
}
