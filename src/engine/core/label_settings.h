#pragma once
// The label layout of the label style ("label." properties of the "recordpane(" clause).

#include <cstdint>
#include <string>

namespace rp {

struct RPLabelSettings {
  std::u16string name;
  std::int16_t width = 0, height = 0, rows = 0, rowSpacing = 0, columns = 0, columnSpacing = 0;
  bool topDown = false;
  bool sheet = false;
  std::int16_t shape = 6;  // 3 oval, 5 rectangle, 6 round rectangle
  std::int16_t ellipseHeight = 0, ellipseWidth = 0;
};

}  // namespace rp
