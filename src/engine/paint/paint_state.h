#pragma once
// What the painting of one instance keeps between paints (RPPaintState, held by the instance): the shared font,
// pen and brush caches, the clip regions of the bands, the client size with the detail area it leaves, and the
// current-row indicator. The paint service itself holds no state: painting, hit testing, printing and the exported
// functions read the same values here.
//
// Cached sizes are pixels of the device they were made for, so ReleasePaintResources runs on every switch between
// the screen and the printer.

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/draw/device_context.h"
#include "platform/draw/region.h"
#include "platform/text/font.h"
#include "platform/window/window_types.h"

namespace rp {

struct RPInstance;
struct RPBandRecord;

// One font of the cache: every object whose font attributes describe the same font shares it.
struct RPFontEntry {
  std::uint32_t references = 0;
  platform::FontDescription description;  // the key
  std::shared_ptr<const platform::Font> screenFont, printerFont, measuringFont;
  std::uint16_t lineHeight = 0;  // height + external leading of the font as last made
  std::int32_t characterExtra = 0;
};

struct RPPenEntry {
  std::uint32_t references = 0;
  std::int16_t style = 0;  // the stored style code
  std::int16_t width = 0;  // pixels
  std::uint32_t colour = 0;
  std::optional<platform::Pen> pen;  // made on first use
};

struct RPBrushEntry {
  std::uint32_t references = 0;
  std::uint32_t colour = 0;              // resolved
  std::int16_t hatch = 0;                // the stored hatch code
  std::optional<platform::Brush> brush;  // made on first use
};

// Which cache entry an attribute group (a font record, a pen or brush part) was last given, and whether one of
// its attributes is an expression (its entry is then looked up again at every selection).
struct RPCacheBinding {
  void* entry = nullptr;
  bool fromExpressions = false;
};

// The clip regions of one band: the left (or only) pane, and the right pane of a split window.
struct RPBandClip {
  std::optional<platform::Region> left;
  std::optional<platform::Region> right;
};

// The current-row indicator.
enum class RowIndicatorKind : std::int32_t { None = 0, FocusRect = 1, PointingHand = 2, Picture = 3 };
struct RPRowIndicator {
  RowIndicatorKind kind = RowIndicatorKind::None;
  std::shared_ptr<const platform::DeviceContext> picture;  // the bitmap of kinds 2 and 3
  std::u16string pictureName;                              // the host's name of the picture of kind 3
  platform::Colour transparentColour = 0xFF00FF;
  std::int32_t x = 0, y = 0;  // offset inside the row, pixels
  std::int32_t width = 0, height = 0;
};

// A screen context held for a while: the control window's (released to it) or, without a window, a measuring
// context at the screen's resolution.
class RPScreenContext {
 public:
  RPScreenContext() = default;
  RPScreenContext(const RPScreenContext&) = delete;
  RPScreenContext& operator=(const RPScreenContext&) = delete;
  ~RPScreenContext();

  // Releases the context held, then takes the window's (or a measuring one at `screenDpi`).
  void Take(platform::Hwnd window, int screenDpi);
  // Releases the context held, then takes a measuring one at `dpi` that stands for the unzoomed screen of a zoomed
  // print preview.
  void TakeMeasure(int dpi);
  void Release();
  // Null when none is held.
  const platform::DeviceContext* Get() const;
  // The context TakeMeasure took, into which the painter selects the unzoomed font of each text; else null.
  platform::DeviceContext* PreviewReference();

 private:
  platform::Hwnd window_{};
  platform::DeviceContext* windowDc_ = nullptr;
  std::unique_ptr<platform::DeviceContext> measure_;
  bool previewReference_ = false;
};

struct RPPaintState {
  std::list<RPFontEntry> fonts;  // entries keep their address for the life of the instance
  std::list<RPPenEntry> pens;
  std::list<RPBrushEntry> brushes;
  std::unordered_map<const void*, RPCacheBinding> bindings;  // by attribute group

  std::unordered_map<const RPBandRecord*, RPBandClip> bandClips;

  std::int32_t lineScrollStep = 10;  // horizontal line-scroll step, pixels

  RPRowIndicator indicator;

  // While a print job runs: the window as it looked when the job started, which the control shows meanwhile.
  std::unique_ptr<platform::DeviceContext> printSnapshot;
  // While a print job runs: the printer has fewer than three colours, so text prints black on white.
  bool printerMonochrome = false;
  // The print preview's ruler font (7 points of the screen), made by the first preview paint; null until then.
  std::shared_ptr<const platform::Font> rulerFont;
  // The screen context that printed text breaks its lines against (screen_context.h); empty otherwise.
  RPScreenContext screenContext;
};

// The instance's paint state, made on first use.
RPPaintState& rpPaintState(RPInstance& instance);
// The band's clip regions (an empty entry for a band that has none).
const RPBandClip& rpBandClip(RPInstance& instance, const RPBandRecord* band);
// Replaces the band's clip regions.
void rpSetBandClip(RPInstance& instance, const RPBandRecord* band, RPBandClip clip);

}  // namespace rp
