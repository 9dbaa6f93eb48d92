#pragma once
// The characters of a formatted value, written one or a few at a time, gathered in place and appended to the
// destination text in pieces.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace rp::runtime::format_detail {

class TextSink {
 public:
  explicit TextSink(std::u16string& text) : text_(text) {}
  TextSink(const TextSink&) = delete;
  TextSink& operator=(const TextSink&) = delete;
  ~TextSink() { Flush(); }

  void Put(char16_t c) {
    if (count_ == room_.size()) {
      Flush();
    }
    room_[count_++] = c;
  }
  void Put(std::u16string_view text) {
    if (text.size() > room_.size() - count_) {
      Flush();
      if (text.size() > room_.size()) {
        text_.append(text);
        return;
      }
    }
    text.copy(room_.data() + count_, text.size());
    count_ += text.size();
  }
  // ASCII characters, such as digits.
  void Put(std::string_view ascii) {
    for (char c : ascii) {
      Put(static_cast<char16_t>(c));
    }
  }
  void PutRepeated(std::size_t count, char16_t c) {
    for (; count > 0; --count) {
      Put(c);
    }
  }
  // Appends what is gathered to the destination.
  void Flush() {
    text_.append(room_.data(), count_);
    count_ = 0;
  }

 private:
  std::u16string& text_;
  std::array<char16_t, 64> room_;
  std::size_t count_ = 0;
};

}  // namespace rp::runtime::format_detail
