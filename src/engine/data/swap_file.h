#pragma once
// The swap file of a table whose item values are paged out (storage mode disk).

namespace rp {

class RPSwapFile {
 public:
  virtual ~RPSwapFile() = default;
  // TODO: paging arrives with item storage.
};

}  // namespace rp
