#pragma once
// The CSS font texts of a page's cell fonts, by their parts: a page has few fonts, and each text is made once
// (rpCssFontText) and found again for every cell that has it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rp {

class RPCssFontTexts {
 public:
  // The text of a font: its size in points, family and pitch codes, and face; `netscape` as rpCssFontText takes it
  // (one page writes for one browser).
  const std::u16string& Of(std::int32_t points, std::int32_t family, std::int32_t pitch, std::u16string_view face,
                           bool netscape);
  void Clear() { known_.clear(); }

 private:
  struct Known {
    std::int32_t points = 0, family = 0, pitch = 0;
    std::u16string face;
    std::u16string text;
  };
  std::vector<Known> known_;
};

}  // namespace rp
