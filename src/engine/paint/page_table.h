#pragma once
// The pages of an instance as laid out for printing and preview.

namespace rp {

struct RPPageTable {
  virtual ~RPPageTable() = default;
  // TODO: the page entries arrive with pagination.
};

}  // namespace rp
