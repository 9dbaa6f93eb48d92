#pragma once
// The device mode of a printer: paper, orientation, copies and the other job settings, with a bit per field that
// says which fields a request sets. Codes keep their classic values, since print settings carry them as numbers.

#include <cstdint>
#include <string>

namespace rp::platform {

// The bits of DeviceMode::fields.
namespace device_mode_field {
inline constexpr std::uint32_t kOrientation = 0x1;
inline constexpr std::uint32_t kPaperSize = 0x2;
inline constexpr std::uint32_t kPaperLength = 0x4;
inline constexpr std::uint32_t kPaperWidth = 0x8;
inline constexpr std::uint32_t kScale = 0x10;
inline constexpr std::uint32_t kCopies = 0x100;
inline constexpr std::uint32_t kDefaultSource = 0x200;
inline constexpr std::uint32_t kPrintQuality = 0x400;
inline constexpr std::uint32_t kColour = 0x800;
inline constexpr std::uint32_t kDuplex = 0x1000;
inline constexpr std::uint32_t kCollate = 0x8000;
}  // namespace device_mode_field

enum class Orientation : std::int16_t { Portrait = 1, Landscape = 2 };
// Two-sided printing: Vertical turns the sheet on its long edge, Horizontal on its short edge.
enum class Duplex : std::int16_t { Simplex = 1, Vertical = 2, Horizontal = 3 };
enum class ColourMode : std::int16_t { Monochrome = 1, Colour = 2 };

// Print quality: one of these, or a positive resolution in dots per inch.
namespace print_quality {
inline constexpr std::int16_t kDraft = -1;
inline constexpr std::int16_t kLow = -2;
inline constexpr std::int16_t kMedium = -3;
inline constexpr std::int16_t kHigh = -4;
}  // namespace print_quality

// Paper sources.
namespace paper_bin {
inline constexpr std::int16_t kUpper = 1;
inline constexpr std::int16_t kManual = 4;
inline constexpr std::int16_t kAutomatic = 7;
}  // namespace paper_bin

// The longest device name a device mode holds.
inline constexpr std::size_t kDeviceNameLength = 31;

struct DeviceMode {
  std::u16string deviceName;  // at most kDeviceNameLength units
  std::uint32_t fields = 0;   // device_mode_field bits: the fields set
  Orientation orientation = Orientation::Portrait;
  std::int16_t paperSize = 1;    // paper_code (platform/print/paper.h)
  std::int16_t paperLength = 0;  // tenths of a millimetre; with kPaperLength or kPaperWidth, in place of the paper's
  std::int16_t paperWidth = 0;
  std::int16_t scale = 100;  // percent
  std::int16_t copies = 1;
  std::int16_t defaultSource = paper_bin::kAutomatic;
  std::int16_t printQuality = print_quality::kHigh;
  ColourMode colour = ColourMode::Colour;
  Duplex duplex = Duplex::Simplex;
  bool collate = false;

  bool Has(std::uint32_t field) const { return (fields & field) == field; }
  friend bool operator==(const DeviceMode&, const DeviceMode&) = default;
};

}  // namespace rp::platform
