// Device-context state of the paint service: background, fonts, text colour, pens and brushes, with the shared
// caches of the instance. Selecting what is already selected returns before touching the device context.

#include <algorithm>
#include <cmath>

#include "engine/core/band_record.h"
#include "engine/core/instance.h"
#include "engine/core/units.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/attribute_values.h"
#include "engine/paint/objects/picture_store.h"
#include "engine/paint/paint_service.h"
#include "engine/paint/paint_state.h"
#include "engine/paint/printer_setup.h"
#include "engine/paint/screen_context.h"
#include "engine/paint/stored_colour.h"
#include "platform/text/word_gaps.h"

namespace rp {
namespace {

using platform::DeviceContext;

// Turns the fonts, pens, brushes and colours of report objects into device-context state and
// remembers what it made. Each font record, pen part or brush part is bound by its address to an
// entry in the lists of the instance's paint state, and equal descriptions normally share one
// entry. The selecting methods compare the bound entry with the one noted in the paint context,
// look up or add an entry when none is bound, build its resource if that was let go, and then note
// it in the context. Backgrounds take another path: their attributes are evaluated into plain
// values first, which are then painted as a block or reduced to a background mode and colour.
// LineHeight reads what an earlier font selection stored.
constexpr platform::Colour kWhite = 0xFFFFFF, kBlack = 0;

// A value without an attribute counts as constant, so a part with no attributes at all keeps its
// binding from row to row.
bool IsExpression(const AttrRef& value) {
  return value && value->expression != nullptr;
}

// `absent` stands in only when the attribute itself is missing; an attribute that evaluates to 0
// gives 0. So a default such as 100 or white never replaces an explicit zero.
std::int32_t Number(RPInstance& instance, const AttrRef& value, std::int32_t absent = 0) {
  return value ? rpEvalNumAttr(instance, value.get()) : absent;
}

// The transparency and the gradient, which object and band backgrounds hold alike.
template <class Background>
void EvaluateGradient(RPInstance& instance, Background& b, RPBackgroundValues& v) {
  // Missing attributes give 0, except the repetition length, the scale and the spread, which start
  // from 100.
  v.transparency = static_cast<std::int16_t>(Number(instance, b.transparency));
  v.gradientColour = static_cast<std::uint32_t>(Number(instance, b.gradientColour));
  v.gradientTransparency = static_cast<std::int16_t>(Number(instance, b.gradientTransparency));
  v.gradientAngle = static_cast<std::int16_t>(Number(instance, b.gradientAngle));
  v.gradientRepetitionMode = static_cast<std::int16_t>(Number(instance, b.gradientRepetitionMode));
  v.gradientRepetitionCount = static_cast<std::uint32_t>(Number(instance, b.gradientRepetitionCount));
  v.gradientRepetitionLength = static_cast<std::uint32_t>(Number(instance, b.gradientRepetitionLength, 100));
  v.gradientFocus = static_cast<std::int16_t>(Number(instance, b.gradientFocus));
  v.gradientScale = static_cast<std::int16_t>(Number(instance, b.gradientScale, 100));
  v.gradientSpread = static_cast<std::int16_t>(Number(instance, b.gradientSpread, 100));
}

// What selecting a pen or brush into `context` starts from: the paint state, after every kept resource is let go
// when `forceNew`; null without a device context.
RPPaintState* SelectionState(RPPaintService& service, RPPaintContext& context, bool forceNew) {
  // The state is checked before anything is released, so a call without a device context leaves
  // the caches as they are.
  if (context.dc == nullptr) return nullptr;
  if (forceNew) service.ReleasePaintResources(false);
  return &rpPaintState(service.Instance());
}

// The tallest font cell drawn, in pixels: the largest window coordinate.
constexpr int kLargestFontPixels = 32767;

// Print preview with "FONT.BIAS" 1 spaces the screen's characters as the printer's font is spaced: the extra space
// between characters is the difference of their average widths per inch, in screen pixels. 0 for a font given by
// its cell height, and when no printer is available.
int PreviewCharacterExtra(RPInstance& instance, const platform::FontDescription& screenFont,
                          const platform::TextMetrics& screen) {
  // Positive heights are cell heights and 0 is the default size; only a negative height can be
  // carried over to the printer's resolution below.
  if (screenFont.height >= 0) return 0;
  // The printer context is made for this one measurement and goes away on return. The result is
  // kept in the font entry, so the cost falls only on the creation of a font.
  const std::unique_ptr<platform::PrinterContext> printer = rpCreatePrinterDC(instance, false);
  if (printer == nullptr) return 0;
  // Held at 1 or more because both resolutions are used as divisors.
  const std::int64_t screenDpiX = std::max<std::int16_t>(instance.resolution.screenDpiX, 1);
  const std::int64_t screenDpiY = std::max<std::int16_t>(instance.resolution.screenDpiY, 1);
  const platform::PrinterMetrics& metrics = printer->Metrics();
  platform::FontDescription printerFont = screenFont;
  printerFont.width = 0;
  // Scales the pixel height from screen to printer resolution with rounding: -16 at 96 dpi becomes
  // (16 * 600 + 48) / 96 = 100, so -100 on a 600 dpi printer. The sign is taken off first so that
  // adding half the divisor rounds the right way.
  printerFont.height =
      -static_cast<int>((std::int64_t{-screenFont.height} * metrics.dpiY + screenDpiY / 2) / screenDpiY);
  const std::shared_ptr<const platform::Font> font = platform::Font::Create(printerFont);
  // Widths are held in thousandths of an inch so that screen and printer can be compared in whole
  // numbers. An average of 7 pixels at 96 dpi gives 72; 50 pixels at 600 dpi gives 83.
  const std::int64_t screenWidth = std::int64_t{screen.averageCharWidth} * 1000 / screenDpiX;
  const std::int64_t printerWidth = std::int64_t{font->Metrics().averageCharWidth} * 1000 / std::max(metrics.dpiX, 1);
  // Brings the difference back to screen pixels: for 83 and 72 it is (96 * 11 + 499) / 1000 = 1
  // extra pixel per character. A printer font narrower than the screen's can give a negative
  // result, which draws the characters closer together.
  return static_cast<std::int16_t>((screenDpiX * (printerWidth - screenWidth) + 499) / 1000);
}

// Goes by the target of the context at hand, not by the instance's printing state, so the font
// slot and the word gaps follow the context that is really drawn on.
bool PrinterLike(const DeviceContext& dc) {
  return dc.Target() == platform::TargetKind::Paged;
}

// Whether text is drawn at a zoom: the instance's own, or the print preview's.
bool DrawnAtZoom(const RPInstance& instance) {
  // A zoom of 0 means that none is set and counts like 100, as it does where the font height is
  // worked out.
  const auto zoomed = [](std::int16_t zoom) { return zoom != 0 && zoom != 100; };
  return zoomed(instance.zoom) || (instance.state.Has(State::PrintPreview) && zoomed(instance.previewZoom));
}

// Undoes the binding of one font record or part, whose address is the key. The entry stays in its
// list with its resource even at a count of 0, so a later part with the same values finds it
// again. An unbound key is left alone.
template <class Entry>
void Release(RPPaintState& state, std::list<Entry>& /*entries*/, const void* group) {
  const auto found = state.bindings.find(group);
  if (found != state.bindings.end() && found->second.entry != nullptr) {
    auto* entry = static_cast<Entry*>(found->second.entry);
    if (entry->references > 0) {
      --entry->references;
    }
    found->second = {};
  }
}

// The cache entry a brush or pen part is bound to, after dropping a binding that must be made again: the part asks
// to be recreated, or its values come from expressions and may differ from row to row. Null when it is unbound.
template <class Entry, class Part>
Entry* KeptEntry(RPPaintState& state, std::list<Entry>& entries, Part& part) {
  // The flag is cleared at once, so one request leads to one new binding and not to a new one at
  // every selection.
  if (part.recreate) {
    part.recreate = false;
    Release(state, entries, &part);
  }
  const RPCacheBinding& binding = state.bindings[&part];
  // Dropping the binding makes the caller evaluate the expressions again. If the new values equal
  // the old ones, its search finds the same entry, so only the evaluation is repeated and not the
  // creation of the resource.
  if (binding.entry != nullptr && binding.fromExpressions) {
    Release(state, entries, &part);
  }
  // Read again from the map, because either release above may have emptied the binding.
  return static_cast<Entry*>(state.bindings[&part].entry);
}

}  // namespace

// Lets go of the resources but keeps the entries, their counts and the bindings, so pointers to
// entries stay valid and the next selection that finds an empty slot builds it again. Printer
// fonts, pens and brushes go in either case; `keepShared` spares only the screen and measuring
// fonts.
void RPPaintService::ReleasePaintResources(bool keepShared) {
  RPPaintState& state = rpPaintState(Instance());
  for (RPFontEntry& font : state.fonts) {
    font.printerFont.reset();
    if (!keepShared) {
      font.screenFont.reset();
      font.measuringFont.reset();
    }
  }
  for (RPPenEntry& pen : state.pens) {
    pen.pen.reset();
  }
  for (RPBrushEntry& brush : state.brushes) {
    brush.brush.reset();
  }
}

// Evaluates the attributes for the current state of the instance, so the result holds for one
// object on one row. A missing colour means white here, where a band takes transparent.
RPBackgroundValues RPPaintService::EvaluateBackground(RPGobBackground& b) {
  RPInstance& instance = Instance();
  RPBackgroundValues v;
  v.mode = static_cast<std::int16_t>(Number(instance, b.mode));
  v.brushMode = static_cast<std::int16_t>(Number(instance, b.brushMode));
  v.colour = static_cast<std::uint32_t>(Number(instance, b.colour, 0xFFFFFF));
  EvaluateGradient(instance, b, v);
  return v;
}

// A band has no background mode of its own, so `mode` keeps its initial value; a missing colour
// means transparent. Only bands bring a picture, with its scale, clipping and blur.
RPBackgroundValues RPPaintService::EvaluateBackground(RPBandBackground& b) {
  RPInstance& instance = Instance();
  RPBackgroundValues v;
  v.brushMode = static_cast<std::int16_t>(Number(instance, b.brushMode));
  v.colour = static_cast<std::uint32_t>(Number(instance, b.colour, static_cast<std::int32_t>(kColourTransparent)));
  EvaluateGradient(instance, b, v);
  if (b.pictureFile) {
    // The text is copied within this statement, because the reference whose view is taken is a
    // temporary that ends with it.
    v.pictureFile = std::u16string(rpEvalStrAttr(instance, b.pictureFile.get()).View());
  }
  v.pictureMode = static_cast<std::int16_t>(Number(instance, b.pictureMode));
  v.pictureScaleX = static_cast<std::int16_t>(Number(instance, b.pictureScaleX));
  v.pictureScaleY = static_cast<std::int16_t>(Number(instance, b.pictureScaleY));
  v.pictureClipLeft = static_cast<std::int16_t>(Number(instance, b.pictureClipLeft));
  v.pictureClipRight = static_cast<std::int16_t>(Number(instance, b.pictureClipRight));
  v.pictureClipTop = static_cast<std::int16_t>(Number(instance, b.pictureClipTop));
  v.pictureClipBottom = static_cast<std::int16_t>(Number(instance, b.pictureClipBottom));
  v.pictureBlur = static_cast<std::int16_t>(Number(instance, b.pictureBlur));
  return v;
}

// Answers true when the block was painted and false when nothing was drawn; the caller must then
// fill the rectangle itself. The descriptor, not the placement, decides which it is.
bool RPPaintService::PaintBackgroundBlock(const RPBackgroundValues& b, DeviceContext& dc, const platform::Rect& rect,
                                          const RPBackgroundPlacement& placement) {
  platform::BackgroundDescriptor d;
  d.colour = rpResolveColour(b.colour);
  // With neither a brush mode nor a transparency the other values have no effect, so the
  // descriptor keeps its defaults and holds the colour alone.
  const bool plainColour = b.brushMode < 1 && b.transparency < 1;
  if (!plainColour) {
    // Modes outside 1 to 6 fall back to 0: a stored 7 is painted as mode 0, still with the
    // transparency set below.
    d.brushMode = (b.brushMode >= 1 && b.brushMode <= 6) ? b.brushMode : 0;
    d.transparency = b.transparency;
    d.gradientColour = rpResolveColour(b.gradientColour);
    d.gradientTransparency = b.gradientTransparency;
    // A rotated text object turns its gradient with its text.
    d.gradientAngle = b.gradientAngle + static_cast<int>(std::lround(placement.angle));
    d.gradientRepetitionMode = b.gradientRepetitionMode;
    d.gradientRepetitionCount = b.gradientRepetitionCount;
    d.gradientRepetitionLength = b.gradientRepetitionLength;
    d.gradientFocus = b.gradientFocus;
    d.gradientScale = b.gradientScale;
    d.gradientSpread = b.gradientSpread;
    d.pictureFile = b.pictureFile;
    d.pictureMode = b.pictureMode;
    d.pictureScaleX = b.pictureScaleX;
    d.pictureScaleY = b.pictureScaleY;
    d.pictureClipLeft = b.pictureClipLeft;
    d.pictureClipRight = b.pictureClipRight;
    d.pictureClipTop = b.pictureClipTop;
    d.pictureClipBottom = b.pictureClipBottom;
    d.pictureBlur = b.pictureBlur;
  }
  // A plain block is one solid colour that the caller's own fill can paint.
  if (!platform::BackgroundNeedsPainter(d)) {
    return false;
  }
  RPInstance& instance = Instance();
  platform::BackgroundOutline outline;
  // Any other shape leaves the outline at its defaults.
  if (placement.shape == BackgroundShape::RoundRectangle) {
    outline.cornerWidth = placement.cornerWidth;
    outline.cornerHeight = placement.cornerHeight;
  } else if (placement.shape == BackgroundShape::Ellipse) {
    outline.ellipse = 1;
  }
  // Only brush mode 6 fetches a picture. This pointer holds it until the painter, which gets a
  // bare pointer, has returned.
  std::shared_ptr<const platform::Picture> picture;
  if (d.brushMode == 6) {
    picture = rpPictureStore(instance).BlockPicture(d.pictureFile);
  }
  // The factors are pixels per unit, y before x. Converting 100 units and taking a hundredth keeps
  // a fraction that a single unit would lose to whole pixels: 100 units that make 26 pixels give
  // 0.26.
  platform::PaintBackground(dc, d, rect, rpUnitsToPixelsY(instance, 100) * 0.01, rpUnitsToPixelsX(instance, 100) * 0.01,
                            outline, picture.get());
  return true;
}

// Paints the region's bounding box, not its exact shape. A box that starts above the window is cut
// at 0, so bounds from -20 to 50 are painted from 0 to 50. The answer is that of
// PaintBackgroundBlock.
bool RPPaintService::PaintRegionBackground(const RPBackgroundValues& background, DeviceContext& dc,
                                           const platform::Region& region) {
  platform::Rect box = region.Bounds();
  box.top = std::max(box.top, 0);
  return PaintBackgroundBlock(background, dc, box, {});
}

// Prepares the context for drawing over a background. With a rectangle, a background that needs
// the painter is painted at once; otherwise only the mode and colour are set, each only when it
// differs from what the context has noted.
void RPPaintService::SetBackground(const RPBackgroundValues& background, RPPaintContext& context,
                                   const platform::Rect* rect, const RPBackgroundPlacement& placement) {
  if (context.dc == nullptr) {
    return;
  }
  DeviceContext& dc = *context.dc;
  if (rect != nullptr && PaintBackgroundBlock(background, dc, *rect, placement)) {
    // The block is already on the surface, so what follows is drawn transparently; an opaque mode
    // would put a plain colour behind the text. The mode is noted in the context too, or the next
    // comparison would start from a stale value.
    dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
    context.backgroundMode = 1;
    return;
  }
  const bool transparent = rpIsTransparentColour(background.colour);
  // A transparent colour wins over the background mode, so it is never used as an opaque fill.
  const std::int16_t mode = (transparent || background.mode == 1) ? 1 : 0;
  if (mode != context.backgroundMode) {
    context.backgroundMode = mode;
    const auto m = mode == 1 ? platform::BackgroundMode::Transparent : platform::BackgroundMode::Opaque;
    dc.SetBackgroundMode(m);
    // The reference context measures for the off-screen target and is kept in the same mode.
    if (OffScreen() && context.referenceDc != nullptr) {
      context.referenceDc->SetBackgroundMode(m);
    }
  }
  // The stored colour is compared, not the resolved one. A transparent background leaves the last
  // colour in place, since nothing is filled with it.
  if (!transparent && background.colour != context.backgroundColour) {
    context.backgroundColour = background.colour;
    dc.SetBackgroundColour(rpResolveColour(background.colour) & 0xFFFFFF);
  }
}

// Evaluates the font record into `out`, in pixels for the given context and the current zooms.
// Answers true when any of its attributes is an expression; the caller then describes the font
// again at each selection instead of trusting the binding.
bool RPPaintService::DescribeFont(RPFontRecord& font, platform::FontDescription& out, const DeviceContext& dc) {
  RPInstance& instance = Instance();
  out = {};
  out.charset = Number(instance, font.charset, platform::font_charset::kDefault);
  if (font.face) {
    const TextRef face = rpEvalStrAttr(instance, font.face.get());
    // Names are cut at 31 characters, so two faces that agree up to there count as the same when
    // entries are compared.
    out.face = std::u16string(face.View().substr(0, 31));
  }
  int pitchAndFamily = platform::font_pitch::kDontCare;
  switch (Number(instance, font.family)) {
    case 1:
      pitchAndFamily = platform::font_pitch::kRoman;
      break;
    case 2:
      pitchAndFamily = platform::font_pitch::kSwiss;
      break;
    case 3:
      pitchAndFamily = platform::font_pitch::kModern;
      break;
    case 4:
      pitchAndFamily = platform::font_pitch::kScript;
      break;
    case 5:
      pitchAndFamily = platform::font_pitch::kDecorative;
      break;
    default:
      break;
  }
  // The pitch is combined with the family chosen above; unknown codes of either leave their part
  // as it was.
  switch (Number(instance, font.pitch)) {
    case 1:
      pitchAndFamily |= platform::font_pitch::kFixed;
      break;
    case 2:
      pitchAndFamily |= platform::font_pitch::kVariable;
      break;
    default:
      break;
  }
  out.pitchAndFamily = pitchAndFamily;
  // The height: negative values are points, positive ones the definition's units.
  std::int32_t raw = 0;
  if (font.height) {
    // The points are read unconverted: the unit conversion applies to positive heights only.
    raw = font.height->expression ? rpEvalNumAttr(instance, font.height.get()) : font.height->constantLong;
  }
  if (raw < 0) {
    // An off-screen paint uses the instance's screen resolution, because the resolution of the
    // target it draws into need not be the one the layout was made for.
    const int dpi = OffScreen() ? instance.resolution.screenDpiY : dc.DpiY();
    // Points in 64 bits: the largest negative height has no positive 32-bit counterpart. A height beyond any
    // window or page is held at the largest window coordinate.
    int h = -static_cast<int>(std::min<long long>(-static_cast<long long>(raw) * dpi / 72, kLargestFontPixels));
    // Each zoom is applied in turn and truncates toward zero. For 12 points at 96 dpi the height
    // is -16; an instance zoom of 75 makes it -12 and a preview zoom of 50 then -6. A zoom of 0 is
    // passed over, as it would wipe out the height.
    if (instance.zoom != 0) {
      h = static_cast<int>(static_cast<long long>(h) * instance.zoom / 100);
    }
    if (instance.state.Has(State::PrintPreview) && instance.previewZoom != 0) {
      h = static_cast<int>(static_cast<long long>(h) * instance.previewZoom / 100);
    }
    out.height = h;
  } else if (raw == 0 && instance.state.Has(State::PrintPreview) && instance.previewZoom != 0 &&
             instance.previewZoom != 100) {
    // The default em of 12 pixels shrinks and grows with the preview's page like any other font.
    constexpr int kDefaultEm = 12;
    // At a preview zoom of 50 this gives -6. At 5 the product truncates to 0 and is raised to 1,
    // because 0 would mean the default size again.
    out.height = -std::max(kDefaultEm * instance.previewZoom / 100, 1);
  } else {
    out.height = rpUnitsToPixelsY(instance, raw);
  }
  out.italic = Number(instance, font.italic) != 0;
  out.strikeOut = Number(instance, font.strikethrough) != 0;
  out.weight = Number(instance, font.weight, 400);
  out.width = Number(instance, font.width);
  out.underline = Number(instance, font.underline) != 0;
  out.orientation = Number(instance, font.orientation);
  out.escapement = Number(instance, font.escapement);
  return IsExpression(font.charset) || IsExpression(font.face) || IsExpression(font.family) ||
         IsExpression(font.height) || IsExpression(font.italic) || IsExpression(font.pitch) ||
         IsExpression(font.strikethrough) || IsExpression(font.weight) || IsExpression(font.width) ||
         IsExpression(font.underline) || IsExpression(font.orientation) || IsExpression(font.escapement);
}

// With `measureOnly` the font is prepared and measured, and the context gets its former font back.
// For real drawing outside a printer the preview's reference context is set as well, even when the
// cached selection had nothing to do.
void RPPaintService::SelectFont(RPFontRecord& font, RPPaintContext& context, bool measureOnly, bool forceNew) {
  if (context.dc == nullptr) {
    return;
  }
  SelectCachedFont(font, context, measureOnly, forceNew);
  // The reference context is shared with nested children and auto-height measurements: it gets the font each time.
  if (!measureOnly && !PrinterLike(*context.dc)) SelectUnzoomedReferenceFont(font, *context.dc);
}

// Needs a device context, which SelectFont has checked. An entry bound from constants is used as
// it stands; otherwise the font is described, matched against the list and bound. After that the
// slot for this kind of use is filled if empty and selected.
void RPPaintService::SelectCachedFont(RPFontRecord& font, RPPaintContext& context, bool measureOnly, bool forceNew) {
  RPInstance& instance = Instance();
  RPPaintState& state = rpPaintState(instance);
  DeviceContext& dc = *context.dc;
  const bool printer = PrinterLike(dc);
  // This reference stays in use to the end of the binding step: Release empties it through the
  // map, and the new entry is written through it.
  RPCacheBinding& binding = state.bindings[&font];
  auto* entry = static_cast<RPFontEntry*>(binding.entry);
  if (font.recreate) {
    font.recreate = false;
    Release(state, state.fonts, &font);
    entry = nullptr;
  }
  if (entry != nullptr && !binding.fromExpressions) {
    // A constant font measured before has its line height in the entry already, so there is
    // nothing left to do.
    if (measureOnly && entry->measuringFont && !forceNew) {
      return;
    }
    if (!measureOnly && entry == context.font && !forceNew) {
      return;
    }
  } else {
    if (entry != nullptr) {
      // Gives back the old count before a new entry is counted, so a record holds at most one
      // reference at a time.
      Release(state, state.fonts, &font);
    }
    platform::FontDescription description;
    const bool fromExpressions = DescribeFont(font, description, dc);
    entry = nullptr;
    if (!forceNew) {
      for (RPFontEntry& candidate : state.fonts) {
        // The description contains the zoomed pixel height, so the same font at two zooms takes
        // two entries.
        if (candidate.description == description) {
          entry = &candidate;
          break;
        }
      }
    }
    if (entry == nullptr) {
      state.fonts.push_back({});
      entry = &state.fonts.back();
      entry->description = description;
    }
    ++entry->references;
    binding = {entry, fromExpressions};
  }
  // A measuring selection is undone at the end, so the context must go on naming the font that
  // stays selected.
  if (!measureOnly && !forceNew) {
    context.font = entry;
  }
  // One entry serves three uses with a slot each, since the same description gives different
  // metrics on a printer and on a screen. A printer target takes its own slot even when only
  // measuring.
  std::shared_ptr<const platform::Font>& slot =
      printer ? entry->printerFont : (measureOnly ? entry->measuringFont : entry->screenFont);
  std::shared_ptr<const platform::Font> previous;
  if (!slot) {
    slot = platform::Font::Create(entry->description);
    const platform::TextMetrics& metrics = slot->Metrics();
    // The line height is the cell height plus the external leading, such as 16 + 1 = 17. It is
    // stored when a slot is filled, and LineHeight hands it out later.
    entry->lineHeight = static_cast<std::uint16_t>(metrics.height + metrics.externalLeading);
    entry->characterExtra = !printer && instance.fontBias == 1 && instance.state.Has(State::PrintPreview)
                                ? PreviewCharacterExtra(instance, entry->description, metrics)
                                : 0;
  }
  previous = dc.SelectFont(slot);
  dc.SetTextCharacterExtra(entry->characterExtra);
  // A zoomed font's small sizes would run the words together on a screen: its word gaps are kept clear.
  const bool keepWordGaps = !printer && DrawnAtZoom(instance);
  platform::SetTextWordGapsKept(dc, keepWordGaps);
  // The reference context gets the same font, spacing and word gaps, so that text measured there
  // comes out as wide as it is drawn.
  if (OffScreen() && context.referenceDc != nullptr) {
    context.referenceDc->SelectFont(slot);
    context.referenceDc->SetTextCharacterExtra(entry->characterExtra);
    platform::SetTextWordGapsKept(*context.referenceDc, keepWordGaps);
  }
  if (measureOnly) {
    dc.SelectFont(previous);
  }
}

// Answers the font that was selected in the reference context before, or null when there is no
// such context. The font is created at each call and does not go through the cache, because the
// entries there describe zoomed fonts.
std::shared_ptr<const platform::Font> RPPaintService::SelectUnzoomedReferenceFont(RPFontRecord& font,
                                                                                  const DeviceContext& dc) {
  RPInstance& instance = Instance();
  DeviceContext* reference = rpPreviewReferenceContext(instance);
  if (reference == nullptr) return nullptr;
  // The text breaks its lines where the unzoomed page broke them when the rows were laid out: with the font at no
  // preview zoom (a zoomed font's height is truncated to whole pixels, so it cannot stand for it).
  platform::FontDescription unzoomed;
  {
    // A preview zoom of 100 leaves the computed height unchanged. The scope matters: the real zoom
    // comes back at its closing brace, before anything else reads it. The instance's own zoom
    // still applies.
    const ScopedValue<std::int16_t> zoom(instance.previewZoom, 100);
    DescribeFont(font, unzoomed, dc);
  }
  return reference->SelectFont(platform::Font::Create(unzoomed));
}

// Gives 0 for a font that is not bound, so the font must be selected or measured first. It
// searches without inserting, which leaves the bindings unchanged.
int RPPaintService::LineHeight(const RPFontRecord& font) const {
  const RPPaintState& state = rpPaintState(Instance());
  const auto found = state.bindings.find(&font);
  if (found == state.bindings.end() || found->second.entry == nullptr) {
    return 0;
  }
  return static_cast<const RPFontEntry*>(found->second.entry)->lineHeight;
}

// The context notes the colour as it was asked for, not the black it may have become, so asking
// for the same colour again returns early on a monochrome printer too.
void RPPaintService::SetTextColour(std::uint32_t colour, RPPaintContext& context) {
  if (context.dc == nullptr || colour == context.textColour) {
    return;
  }
  platform::Colour resolved = rpResolveColour(colour);
  // A printer with fewer than three colours prints every colour but white as black.
  const RPInstance& instance = Instance();
  if (instance.state.Has(State::Printing) && !instance.state2.Has(State2::PlatformVersion4) &&
      instance.paintState != nullptr && instance.paintState->printerMonochrome && resolved != kWhite) {
    resolved = kBlack;
  }
  context.dc->SetTextColour(resolved);
  context.textColour = colour;
}

// A missing hatch means solid and a missing colour 0. A part bound from expressions comes back
// unbound from KeptEntry, so it never takes the early return and is evaluated at each selection.
void RPPaintService::SelectBrush(RPBrushPart& part, RPPaintContext& context, bool forceNew) {
  RPPaintState* kept = SelectionState(*this, context, forceNew);
  if (kept == nullptr) {
    return;
  }
  RPInstance& instance = Instance();
  RPPaintState& state = *kept;
  RPBrushEntry* entry = KeptEntry(state, state.brushes, part);
  RPCacheBinding& binding = state.bindings[&part];
  if (entry != nullptr && entry == context.brush && !forceNew) {
    return;
  }
  const auto hatch = static_cast<std::int16_t>(Number(instance, part.hatch, 6));
  const std::uint32_t colour = rpResolveColour(static_cast<std::uint32_t>(Number(instance, part.colour)));
  if (hatch < 0 || hatch > 6) {
    // Any other hatch code selects the null brush, which is not cached.
    context.dc->SelectBrush({platform::BrushStyle::Null});
    // No entry stands for the null brush. Clearing the note makes the next cached brush differ
    // from it, so that brush is really selected.
    context.brush = nullptr;
    return;
  }
  if (entry == nullptr) {
    if (!forceNew) {
      for (RPBrushEntry& candidate : state.brushes) {
        // The resolved colour is compared, so two stored colours that resolve alike share one
        // brush.
        if (candidate.colour == colour && candidate.hatch == hatch) {
          entry = &candidate;
          break;
        }
      }
    }
    if (entry == nullptr) {
      // The entry starts with a count of 0; the increment below counts this part, as it does for
      // an entry that was found.
      state.brushes.push_back({0, colour, hatch, std::nullopt});
      entry = &state.brushes.back();
    }
    ++entry->references;
    binding = {entry, IsExpression(part.hatch) || IsExpression(part.colour)};
  }
  // Empty for a new entry and after ReleasePaintResources; in the second case the brush is built
  // again from the values kept in the entry.
  if (!entry->brush) {
    // Hatch codes 0 to 5 in their stored order; 6 is solid.
    static constexpr platform::Hatch kHatches[] = {platform::Hatch::Horizontal,      platform::Hatch::BackwardDiagonal,
                                                   platform::Hatch::Vertical,        platform::Hatch::Cross,
                                                   platform::Hatch::ForwardDiagonal, platform::Hatch::DiagonalCross};
    platform::Brush brush;
    brush.colour = entry->colour;
    if (entry->hatch == 6) {
      brush.style = platform::BrushStyle::Solid;
    } else {
      brush.style = platform::BrushStyle::Hatched;
      brush.hatch = kHatches[entry->hatch];
    }
    entry->brush = brush;
  }
  context.dc->SelectBrush(*entry->brush);
  context.brush = entry;
}

// Works like SelectBrush, but evaluates style, width and colour only when no entry is bound, since
// every style has a pen and none needs a special case.
void RPPaintService::SelectPen(RPPenPart& part, RPPaintContext& context, bool forceNew) {
  RPPaintState* kept = SelectionState(*this, context, forceNew);
  if (kept == nullptr) {
    return;
  }
  RPInstance& instance = Instance();
  RPPaintState& state = *kept;
  RPPenEntry* entry = KeptEntry(state, state.pens, part);
  RPCacheBinding& binding = state.bindings[&part];
  if (entry != nullptr && entry == context.pen && !forceNew) {
    return;
  }
  if (entry == nullptr) {
    const auto style = static_cast<std::int16_t>(Number(instance, part.style));
    std::int32_t width = Number(instance, part.width, 1);
    const bool constantWidth = part.width && !part.width->expression && part.width->unitKind == UnitKind::None;
    // A constant width without a unit is in screen pixels and would print as a hairline: 1 pixel
    // becomes 1 * 600 / 96 = 6 on a 600 dpi printer. Widths from expressions or with a unit are
    // taken as they are.
    if (instance.state.Has(State::Printing) && constantWidth && !IsExpression(part.style) &&
        instance.resolution.screenDpiX != 0) {
      width = width * instance.resolution.printerDpiX / instance.resolution.screenDpiX;
    }
    // A width of 0, a negative one, or one that scaling truncated to 0 still draws one pixel.
    width = std::max(width, 1);
    // Comes after the scaling, so dashed pens stay one pixel wide on a printer as well.
    if (style >= 1 && style <= 4) {
      width = 1;  // dashed pens are drawn one pixel wide
    }
    const std::uint32_t colour = rpResolveColour(static_cast<std::uint32_t>(Number(instance, part.colour)));
    if (!forceNew) {
      for (RPPenEntry& candidate : state.pens) {
        // Compares the final width, after scaling and limits, so parts whose stored widths differ
        // can still share a pen.
        if (candidate.style == style && candidate.width == width && candidate.colour == colour) {
          entry = &candidate;
          break;
        }
      }
    }
    if (entry == nullptr) {
      state.pens.push_back({0, style, static_cast<std::int16_t>(width), colour, std::nullopt});
      entry = &state.pens.back();
    }
    ++entry->references;
    binding = {entry, IsExpression(part.style) || IsExpression(part.width) || IsExpression(part.colour)};
  }
  if (!entry->pen) {
    platform::PenStyle style = platform::PenStyle::Solid;
    // Codes 1 to 6 are cast directly, so the values of platform::PenStyle must stay in step with
    // the stored codes. Code 0 and any unknown one draw solid.
    if (entry->style >= 1 && entry->style <= 6) {
      style = static_cast<platform::PenStyle>(entry->style);
    }
    entry->pen = platform::Pen{style, entry->width, entry->colour};
  }
  context.dc->SelectPen(*entry->pen);
  context.pen = entry;
}

}  // namespace rp
