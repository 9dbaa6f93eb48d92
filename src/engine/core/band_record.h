#pragma once
// Band records and the background record that the whole Recordpane, each band and many objects carry.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/expr/expr_node.h"

namespace rp {

struct RPObjectRecord;

// The kinds of band, with their stored numbers.
enum class BandKind : std::int16_t {
  Background = 0,
  Detail = 1,
  Footer = 2,
  Foreground = 3,
  GroupHeader = 4,
  GroupTrailer = 5,
  Header = 6,
  Summary = 7,
};

// Brush, colour, gradient and picture settings of the whole Recordpane.
struct RPBackgroundRecord {
  std::int16_t brushMode = 0;  // 1 to 6; anything else reads as 0
  std::uint32_t colour = 0x40000000;
  std::int16_t transparency = 0;
  std::uint32_t gradientColour = 0x808080;
  std::int16_t gradientTransparency = 0;
  std::int16_t gradientAngle = 0;
  std::int16_t gradientRepetitionMode = 0;
  std::int32_t gradientRepetitionCount = 0;
  std::int32_t gradientRepetitionLength = 100;
  std::int16_t gradientFocus = 0;
  std::int16_t gradientScale = 100;
  std::int16_t gradientSpread = 100;
  std::u16string pictureFile;
  std::int16_t pictureMode = 0;
  std::int16_t pictureScaleX = 100;
  std::int16_t pictureScaleY = 100;
  std::int16_t pictureClipLeft = 0, pictureClipRight = 0, pictureClipTop = 0, pictureClipBottom = 0;
  std::int16_t pictureBlur = 0;
  std::int16_t pictureTransparency = 0;
  // The loaded picture is the paint service's cache, not part of the record.
};

// The background attributes of a band: kept as texts during a compile and compiled at its end.
struct RPBandBackground {
  AttrRef brushMode, colour, transparency, gradientColour, gradientTransparency, gradientAngle, gradientRepetitionMode,
      gradientRepetitionCount, gradientRepetitionLength, gradientFocus, gradientScale, gradientSpread, pictureFile,
      pictureMode, pictureScaleX, pictureScaleY, pictureClipLeft, pictureClipRight, pictureClipTop, pictureClipBottom,
      pictureBlur, pictureTransparency;
};

struct RPBandRecord {
  RPBandRecord();
  RPBandRecord(const RPBandRecord&) = delete;
  RPBandRecord& operator=(const RPBandRecord&) = delete;
  ~RPBandRecord();  // defined beside the object records it owns

  RPBandRecord* next = nullptr;  // header chain
  RPBandRecord* previous = nullptr;
  std::int32_t height = 0;  // declared, in the definition's units
  RPBandBackground background;
  std::vector<std::unique_ptr<RPObjectRecord>> objects;  // in list order
  AttrRef pointer;
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;  // as laid out, window pixels
  std::int16_t headerIndex = 0;                           // n - 1 for the header clause with index n; 0 for other bands
  bool madeAsStandard = false;                            // the detail and summary records that a compile makes
  bool madeByCompile = false;
  bool heightAutosize = false;
  // The height (units) that pagination measured for a header, summary or footer band that sizes itself; 0 until
  // measured.
  std::int32_t computedHeight = 0;
  std::int32_t runtimeWord = 0;  // cleared when a compiled form is loaded
  // The clip regions are the paint service's (made per layout), not part of the record.
};

}  // namespace rp
