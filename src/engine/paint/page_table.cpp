#include "engine/paint/page_table.h"

#include "engine/core/instance.h"

void std::default_delete<rp::RPPageTable>::operator()(rp::RPPageTable* pages) const noexcept {
  delete pages;
}
