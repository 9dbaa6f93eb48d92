#pragma once
// The inside of a device context, shared by the drawing module and the text module of the platform layer. Nothing
// above src/platform includes this file: it carries Cairo types.
//
// Coordinates on `cr` are device pixels: the paged targets scale their surface so that one unit is one printer dot,
// and no other transform is left on `cr` between calls. The clip lives in `state.clip` (device pixels) and is put
// on `cr` by PrepareDraw() before each drawing call.
//
// A drawing call: Record() its name and logical arguments; stop unless Draws(); convert with ToDevice(); take
// cr = PrepareDraw() (null: nothing is visible); wrap any change of source, transform or antialiasing in
// cairo_save / cairo_restore. Shapes are rasterised by the drawing module without antialiasing; text may be
// antialiased.

#include <cairo.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/draw/device_context.h"
#include "platform/draw/emf_writer.h"
#include "platform/draw/glyph_batch.h"
#include "platform/draw/paged_target.h"
#include "runtime/files/atomic_file.h"

namespace rp::platform {

// The state that Save() keeps and Restore() brings back, whole.
struct DeviceContextState {
  Pen pen;
  Brush brush;
  std::shared_ptr<const Font> font;
  Colour textColour = 0x000000;
  Colour backgroundColour = 0xFFFFFF;
  BackgroundMode backgroundMode = BackgroundMode::Opaque;
  RasterMode rasterMode = RasterMode::CopyPen;
  unsigned textAlign = 0;
  int characterExtra = 0;
  bool wordGapsKept = false;
  Point viewportOrigin;
  Point windowOrigin;
  bool rightToLeft = false;
  int mirrorWidth = 0;
  Point currentPosition;       // logical
  std::optional<Region> clip;  // device pixels; none: the whole surface
};

// One transparency layer: an ARGB surface of the device size that receives the drawing until EndLayer.
struct DeviceContextLayer {
  cairo_surface_t* surface = nullptr;  // owned; null on paged targets, which use cairo groups
  cairo_t* cr = nullptr;               // owned; null on paged targets
  int opacity = 255;
  int blurRadius = 0;
  bool grouped = false;  // paged targets: a cairo group was pushed on `DeviceContext::Impl::cr`
};

struct DeviceContext::Impl {
  TargetKind kind = TargetKind::Raster;
  int dpiX = 96;
  int dpiY = 96;
  Size size;  // device pixels (of the current page for paged targets)

  // Raster targets: the RGB24 image surface (0x00RRGGBB pixels). Paged targets: the PDF or PostScript surface while
  // a document is open, else null. Measure and recorder targets: null.
  cairo_surface_t* surface = nullptr;  // owned
  // Where drawing goes now: the base context, or the innermost layer's. Null when the target draws nothing.
  cairo_t* cr = nullptr;
  cairo_t* baseCr = nullptr;  // owned
  // A context on a 1x1 image surface, always present, for measuring on any target (text extents, paths).
  cairo_surface_t* measureSurface = nullptr;  // owned
  cairo_t* measureCr = nullptr;               // owned

  DeviceContextState state;
  std::vector<DeviceContextState> saved;
  std::vector<DeviceContextLayer> layers;
  std::vector<RecordedCall> recorded;
  bool monochrome = false;
  // Metafile targets: the picture being written; null once finished.
  std::unique_ptr<EmfWriter> metafile;

  // Paged targets.
  PagedFormat pagedFormat = PagedFormat::Pdf;
  // The document's file, written beside its target while the document is open and put in place by EndDocument,
  // and the bytes that wait to go into it: cairo hands a document over a few bytes at a time, the file takes them
  // in blocks.
  struct PagedOutput {
    runtime::AtomicFile file;
    std::string pending;
    bool inProlog = false;  // a PostScript document's prolog is still being written
  };
  std::optional<PagedOutput> output;
  bool documentOpen = false;
  bool pageOpen = false;
  int pagesEnded = 0;
  // A PostScript document written in parts (PostScriptParts): its path, the parts written, the document's title.
  // Between two parts no surface is open.
  const PostScriptParts* parts = nullptr;  // not owned: it outlives the document
  std::string partsPath;
  int partsWritten = 0;
  bool partFailed = false;  // a part could not be written or was refused: the document fails
  std::string title;
  // Paged targets: text drawn and not yet handed to the page (see GlyphBatch). Everything else that draws on `cr`
  // flushes it first: PrepareDraw does, and so do layers and the end of a page.
  GlyphBatch pendingGlyphs;
  // The clip that ClipForDrawing last put on `clippedCr`, for the surface size it was cut to. Cairo keeps a clip on
  // its context, so a drawing call under the same clip finds it in place. Whatever may leave another clip on the
  // context (a new page or context, a layer begun or ended) forgets it.
  cairo_t* clippedCr = nullptr;
  std::optional<Region> clippedFor;
  Size clippedSize;

  Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl();

  // True when drawing calls reach pixels or a page (raster, or paged with a page open).
  bool Draws() const { return cr != nullptr; }
  // Appends a call to the recorder's list; does nothing on other targets.
  void Record(std::string name, std::vector<std::string> arguments);
  bool Records() const { return kind == TargetKind::Recorder; }
  // The metafile that drawing calls write into now: none on other targets, once finished, and inside a
  // transparency layer (whose pixels are written when it ends).
  EmfWriter* Metafile() const { return metafile && layers.empty() ? metafile.get() : nullptr; }
  // The drawing state as the metafile records it.
  EmfDrawState MetafileState() const;

  // Logical to device and back, with the origins and the right-to-left mirror.
  Point ToDevice(Point p) const;
  Point ToLogical(Point p) const;
  // A logical rectangle in device pixels. Mirrored, the pixels left..right-1 become width-right..width-left-1, so
  // the result still includes its left and excludes its right edge.
  Rect ToDevice(const Rect& r) const;

  // The area drawing may touch now, in device pixels: the clip cut to the surface (or the whole surface).
  Region DrawableArea() const;
  // Puts the clip on `cr` (reset, then the clip's rectangles cut to the surface) and answers `cr`, or null when
  // nothing is drawn (no cairo context, or an empty clip). Leaves the identity-like device transform on `cr`.
  // Draws the pending text first.
  cairo_t* PrepareDraw();
  // PrepareDraw for text, which the answer's `pendingGlyphs` may take (paged targets; else null): the pending text
  // is drawn first only when the clip has changed since it was taken.
  cairo_t* PrepareTextDraw(GlyphBatch*& batch);
  // The clip put on `cr` as PrepareDraw puts it, the pending text left pending. A clip still in force from the
  // call before is left as it is.
  cairo_t* ClipForDrawing();
  // After something else has changed or replaced the clip on `cr`: the next ClipForDrawing puts it anew.
  void ForgetClip() { clippedCr = nullptr; }
  // The image surface that pixel operations act on now (the innermost layer's, or the raster), flushed; null when
  // the target has no pixels. Call MarkDirty() after editing its data.
  cairo_surface_t* PixelSurface();
  void MarkDirty(cairo_surface_t* pixels) const;

  // Sets a solid Cairo source from a colour (0x00BBGGRR; system colours resolved).
  static void SetSourceColour(cairo_t* cr, Colour colour, double alpha = 1.0);
};

// For the factories of this layer (paged targets, window surfaces): a fresh inside of the given kind, with its
// measuring context made, and the context that wraps it.
std::unique_ptr<DeviceContext::Impl> MakeDeviceContextImpl(TargetKind kind, int dpiX, int dpiY);
std::unique_ptr<DeviceContext> MakeDeviceContext(std::unique_ptr<DeviceContext::Impl> impl);

// Metafile targets: a block transfer's source pixels (without those of `key`), a picture scaled into a device
// box, and the pixels a transparency layer received, each written as a bitmap. Nothing on other targets.
void WriteBlitToMetafile(DeviceContext::Impl& target, const Rect& destination, const DeviceContext::Impl& source,
                         const Rect& sourceRect, std::optional<Colour> key);
void WritePictureToMetafile(DeviceContext::Impl& target, cairo_surface_t* picture, Size pictureSize,
                            const Rect& deviceBox);
void WriteLayerToMetafile(DeviceContext::Impl& target, cairo_surface_t* layer, int opacity);

}  // namespace rp::platform
