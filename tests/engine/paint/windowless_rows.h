#pragma once
// A window-less instance of a definition with one long column "id", holding the rows 1 .. count, its client area
// `width` x `height` pixels: what printing and print preview start from.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/new_row.h"
#include "engine/data/table_record.h"

namespace rp::testing {

inline std::unique_ptr<RPInstance> WindowlessRows(const char16_t* definition, int count, std::int16_t width,
                                                  std::int32_t height) {
  std::u16string error;
  std::unique_ptr<RPInstance> instance = rpCompile(definition, &error);
  EXPECT_NE(instance, nullptr) << std::string(error.begin(), error.end());
  if (instance == nullptr) return instance;
  instance->style.Set(InstanceStyle::Windowless);
  for (int r = 0; r < count; ++r) {
    const std::int32_t row = rpAppendNewRow(*instance->table, 0);
    instance->table->primary->StoreItemAt(row, 1, r + 1);
  }
  instance->presentation->EnsureHelperObjects();
  instance->presentation->PaintSetClientSize(width, height);
  return instance;
}

}  // namespace rp::testing
