#pragma once
// The column layout of the grid tree style, built once the presentation object exists.

namespace rp {

class RPGridLayout {
 public:
  virtual ~RPGridLayout() = default;
  // TODO: the grid tree's columns arrive with the grid layout builder.
};

}  // namespace rp
