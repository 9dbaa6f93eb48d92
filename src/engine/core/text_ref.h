#pragma once
// TextRef: a shared, immutable UTF-16 text in one allocation (a reference count, a length and the units with a
// terminator). It is the string value that evaluators exchange and the text item of a row, so that reading a
// column hands out the row's own text without a copy. A null TextRef is "no value"; an empty text is not null.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace rp {

class TextRef {
 public:
  TextRef() = default;
  TextRef(std::nullptr_t) {}
  explicit TextRef(std::u16string_view text) : block_(Allocate(text)) {}
  TextRef(const TextRef& other) : block_(other.block_) { Retain(); }
  TextRef(TextRef&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
  TextRef& operator=(TextRef other) noexcept {
    std::swap(block_, other.block_);
    return *this;
  }
  ~TextRef() { Release(); }

  // A text of `length` units written in place: `write` (char16_t* units, std::size_t length) fills the units, which
  // it finds unset, and the text is the value's own from then on, with no copy of it made on the way.
  template <class Write>
  static TextRef Written(std::size_t length, Write&& write) {
    TextRef made;
    made.block_ = AllocateUnits(length);
    write(made.block_->units, length);
    return made;
  }

  explicit operator bool() const { return block_ != nullptr; }
  bool IsNull() const { return block_ == nullptr; }
  // The text; empty for null.
  std::u16string_view View() const { return block_ ? std::u16string_view(block_->units, block_->length) : u""; }
  const char16_t* CStr() const { return block_ ? block_->units : u""; }
  std::size_t Length() const { return block_ ? block_->length : 0; }
  std::uint32_t UseCount() const { return block_ ? block_->references : 0; }

  friend bool operator==(const TextRef& a, const TextRef& b) {
    if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull();
    return a.View() == b.View();
  }

 private:
  struct Block {
    std::uint32_t references;
    std::uint32_t length;
    char16_t units[1];
  };

  // A block of `length` units and their terminator, the units unset.
  static Block* AllocateUnits(std::size_t length) {
    // The block counts its units in 32 bits: a longer text would lose its tail.
    if (length > std::numeric_limits<std::uint32_t>::max() - 1) throw std::length_error("text too long");
    const std::size_t bytes = offsetof(Block, units) + (length + 1) * sizeof(char16_t);
    auto* block = static_cast<Block*>(std::malloc(bytes));
    if (block == nullptr) throw std::bad_alloc();
    block->references = 1;
    block->length = static_cast<std::uint32_t>(length);
    block->units[length] = 0;
    return block;
  }
  static Block* Allocate(std::u16string_view text) {
    Block* block = AllocateUnits(text.size());
    if (!text.empty()) std::memcpy(block->units, text.data(), text.size() * sizeof(char16_t));
    return block;
  }
  void Retain() {
    if (block_) ++block_->references;
  }
  void Release() {
    if (block_ && --block_->references == 0) std::free(block_);
    block_ = nullptr;
  }

  Block* block_ = nullptr;
};

}  // namespace rp
