#pragma once
// What the fuzz targets share: the input as text, and a fixed definition with rows to aim requests at.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rp {

struct RPInstance;

namespace fuzz {

// The input read as UTF-8 (malformed sequences become replacement characters).
std::u16string InputText(const std::uint8_t* data, std::size_t size);

// Reads small numbers from the front of an input, then hands out the rest; past the end every number is 0.
class InputReader {
 public:
  InputReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::int16_t Int16() { return static_cast<std::int16_t>(Byte() | Byte() << 8); }
  std::u16string RestAsText() { return InputText(data_ + at_, size_ - at_); }
  std::string_view RestAsBytes() const { return {reinterpret_cast<const char*>(data_ + at_), size_ - at_}; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// The fixed definition: columns id long, name char(8), price decimal(2), day date; a computed field, a group by
// name, texts, columns and computes in header, detail, group trailer and summary.
extern const char16_t* const kOrdersDefinition;

// The fixed definition compiled, with three rows imported into it; message boxes are off. Never null.
std::unique_ptr<RPInstance> NewOrders();

// Writes `bytes` to this process's own temporary file (made once, removed at exit) and answers its name.
const std::u16string& PrivateFile(std::string_view bytes);

}  // namespace fuzz
}  // namespace rp
