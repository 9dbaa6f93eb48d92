#pragma once
// Paper sizes by their classic codes (1 letter, 5 legal, 9 A4 ...), as device modes and print settings name them.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/draw/geometry.h"

namespace rp::platform {

namespace paper_code {
inline constexpr std::int16_t kLetter = 1;
inline constexpr std::int16_t kTabloid = 3;
inline constexpr std::int16_t kLedger = 4;
inline constexpr std::int16_t kLegal = 5;
inline constexpr std::int16_t kExecutive = 7;
inline constexpr std::int16_t kA3 = 8;
inline constexpr std::int16_t kA4 = 9;
inline constexpr std::int16_t kA5 = 11;
inline constexpr std::int16_t kEnvelope10 = 20;
inline constexpr std::int16_t kEnvelopeDL = 27;
// A size given by the device mode's paper length and width, in tenths of a millimetre.
inline constexpr std::int16_t kCustom = 256;
}  // namespace paper_code

struct Paper {
  std::int16_t code;
  std::u16string_view name;
  std::int32_t width;      // micrometres, portrait
  std::int32_t length;     // micrometres, portrait
  std::string_view media;  // the spooler's media keyword ("Letter", "A4"), empty when it has none
};

// Every paper that the printers know, by ascending code.
std::span<const Paper> Papers();
// The paper of a code, or null for an unknown code (kCustom included).
const Paper* FindPaper(int code);

// A length in micrometres as device pixels at `dpi`, rounded to the nearest pixel.
int MicrometresToPixels(std::int64_t micrometres, int dpi);
// A paper's portrait size in device pixels.
Size PaperPixels(const Paper& paper, int dpiX, int dpiY);

}  // namespace rp::platform
