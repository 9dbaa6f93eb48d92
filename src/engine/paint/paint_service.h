#pragma once
// The paint service of one presentation object (RPPaintService). It has two faces:
//  - IRPVisitor: one paint is one visit of the presentation object with a paint context installed; the visit walks
//    the bands in a fixed order (background, headers, detail with its rows, group bands and summary, footer, grid
//    lines, foreground) and each band visit paints that band's objects through the object painters;
//  - IRPPaintService: the toolbox that the object painters, the control window and printing call: device-context
//    state (background, font, text colour), the shared GDI caches, band rectangles and clip regions, borders and
//    frames, the current-row indicator, and the check-box, drop-down and radio-button edit styles.
// Visits answer true to go on and false to stop; a paint counts as aborted once the instance's cancel bit is set.
// Every drawing operation assumes that a context is installed.

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/visitor.h"
#include "engine/paint/paint_context.h"
#include "platform/draw/background_painter.h"
#include "platform/draw/device_context.h"
#include "platform/draw/geometry.h"
#include "platform/text/font.h"
#include "platform/window/window_types.h"

namespace rp {

struct RPInstance;
struct RPBandRecord;
struct RPObjectRecord;
struct RPFontRecord;
struct RPGobBackground;
struct RPBandBackground;
struct RPPenPart;
struct RPBrushPart;
class RPRecordpane;
class RPBand;
class RPGob;
class RPPaintService;
enum class BandArea : int;

// Border codes of an object.
enum class BorderCode : std::int16_t {
  None = 0,
  ShadowBox = 1,
  Box = 2,
  Resize = 3,
  Underline = 4,
  Lowered = 5,
  Raised = 6,
  RaisedOther = 7,
  LoweredOther = 8,
};

// How far a border reaches beyond its object's rectangle, in device pixels.
struct RPBorderMargins {
  int left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const RPBorderMargins&, const RPBorderMargins&) = default;
};

// The evaluated background of an object or a band: its mode and its block.
struct RPBackgroundValues {
  std::int16_t mode = 0;  // 0 opaque, 1 transparent
  std::int16_t brushMode = 0;
  std::uint32_t colour = 0xFFFFFF;  // stored colour
  std::int16_t transparency = 0;
  std::uint32_t gradientColour = 0;
  std::int16_t gradientTransparency = 0, gradientAngle = 0, gradientRepetitionMode = 0;
  std::uint32_t gradientRepetitionCount = 0, gradientRepetitionLength = 100;
  std::int16_t gradientFocus = 0, gradientScale = 100, gradientSpread = 100;
  std::u16string pictureFile;
  std::int16_t pictureMode = 0, pictureScaleX = 0, pictureScaleY = 0;
  std::int16_t pictureClipLeft = 0, pictureClipRight = 0, pictureClipTop = 0, pictureClipBottom = 0;
  std::int16_t pictureBlur = 0;
};

// Where a background block is painted beyond its rectangle: the anchor and angle of a rotated text object (the
// angle, degrees, turns the block's gradient) and the outline of a shape.
enum class BackgroundShape : std::int16_t { Rectangle = 0, RoundRectangle = 1, Ellipse = 2 };
struct RPBackgroundPlacement {
  double anchorX = 0, anchorY = 0;
  double angle = 0;
  BackgroundShape shape = BackgroundShape::Rectangle;
  double cornerWidth = 0, cornerHeight = 0;
};

// The per-kind painter of one object kind: draws the object for the instance's current row into the service's
// context, clipped to the current band. Answers 1 to go on, 0 to stop the band.
class IRPObjectPainter {
 public:
  virtual ~IRPObjectPainter() = default;
  virtual int Paint(RPPaintService& service, RPGob& gob) = 0;
};

// The check-box, drop-down and radio-button edit styles (the edit-style slots of IRPPaintService).
class IRPEditStylePainter {
 public:
  virtual ~IRPEditStylePainter() = default;
  virtual void ToggleCheckBox(int x, int y) = 0;
  virtual int GetCheckBoxTextRect(std::int32_t row, int column, platform::Rect& rect) = 0;
  // The box of a check-box cell itself: 1 when placed.
  virtual int GetCheckBoxRect(std::int32_t row, int column, platform::Rect& rect) = 0;
  virtual void InvalidateCheckBox(const platform::Rect& cell, RPGob& column, bool withText) = 0;
  virtual void ToggleDropDown(int x, int y) = 0;
  virtual int GetDropDownTextRect(std::int32_t row, int column, platform::Rect& rect, int minimumHeight) = 0;
  virtual int PlaceDropDownWindow(int column, const platform::Rect& cell, int listHeight, int minimumHeight) = 0;
  virtual void ShowDropDown(platform::Hwnd list, platform::Hwnd edit, bool show) = 0;
  virtual int PlaceCurrentDropDown(int minimumHeight) = 0;
  virtual void SelectRadioButton(int x, int y) = 0;
  virtual int GetRadioButtonRect(std::int32_t row, int column, platform::Rect& rect) = 0;
  virtual void InvalidateRadioButtons(const platform::Rect& cell, RPGob& column, bool withText) = 0;
};

// What the object painters provide to a paint service: one painter per object kind (null paints nothing) and the
// edit styles (null: the edit-style operations fail).
struct RPPainterKit {
  std::array<std::unique_ptr<IRPObjectPainter>, 16> objects;
  std::unique_ptr<IRPEditStylePainter> editStyles;
};
// Made once per paint service; defined with the painters.
RPPainterKit rpMakePainterKit(RPRecordpane& presentation);

class IRPPaintService {
 public:
  virtual ~IRPPaintService() = default;

  virtual IRPVisitor& GetVisitor() = 0;
  // Installs a context (null removes it); answers the previous one.
  virtual RPPaintContext* SetPaintContext(RPPaintContext* context) = 0;
  virtual void PaintFocusIndicator() = 0;
  // Frees the cached pens, brushes and cursors; the printer fonts always, the screen and measuring fonts unless
  // `keepShared`. The entries stay and are filled again on demand.
  virtual void ReleasePaintResources(bool keepShared) = 0;
  // Sets the background mode and colour for the current row; with a rectangle, paints the block into it first (and
  // then leaves the mode transparent when it did).
  virtual void SetBackground(const RPBackgroundValues& background, RPPaintContext& context, const platform::Rect* rect,
                             const RPBackgroundPlacement& placement) = 0;
  virtual void SelectFont(RPFontRecord& font, RPPaintContext& context, bool measureOnly, bool forceNew) = 0;
  // The font description for the current row; true when an attribute is an expression.
  virtual bool DescribeFont(RPFontRecord& font, platform::FontDescription& out, const platform::DeviceContext& dc) = 0;
  virtual void SetTextColour(std::uint32_t colour, RPPaintContext& context) = 0;
  virtual void ReleaseBandRegions() = 0;
  // The client size: band rectangles and the detail area for the window.
  virtual void SetClientSize(std::int16_t width, std::int32_t height) = 0;

  // Edit styles (answers of the painters; -1 without them). The toggles, the radio-button choice and the
  // invalidations do nothing without painters.
  virtual void ToggleCheckBox(int x, int y) = 0;
  virtual int GetCheckBoxTextRect(std::int32_t row, int column, platform::Rect& rect) = 0;
  // The box of a check-box cell itself: 1 when placed.
  virtual int GetCheckBoxRect(std::int32_t row, int column, platform::Rect& rect) = 0;
  virtual void InvalidateCheckBox(const platform::Rect& cell, RPGob& column, bool withText) = 0;
  virtual void ToggleDropDown(int x, int y) = 0;
  virtual int GetDropDownTextRect(std::int32_t row, int column, platform::Rect& rect, int minimumHeight) = 0;
  virtual int InvalidateArea(const platform::Rect& rect) = 0;
  virtual int PlaceDropDownWindow(int column, const platform::Rect& cell, int listHeight, int minimumHeight) = 0;
  virtual void ShowDropDown(platform::Hwnd list, platform::Hwnd edit, bool show) = 0;
  virtual int PlaceCurrentDropDown(int minimumHeight) = 0;
  virtual void SelectRadioButton(int x, int y) = 0;
  virtual int GetRadioButtonRect(std::int32_t row, int column, platform::Rect& rect) = 0;
  virtual void InvalidateRadioButtons(const platform::Rect& cell, RPGob& column, bool withText) = 0;

  // Borders. `object` may be null; a group box takes other 3-D colours.
  virtual void DrawBorder(RPPaintContext& context, const RPObjectRecord* object, const platform::Rect& rect,
                          std::int16_t border, const platform::Rect* excluded) = 0;
  virtual void DrawShadedFrame(platform::DeviceContext& dc, int step, platform::Rect outer, platform::Rect inner,
                               const platform::Rect* excluded, platform::Colour c1, platform::Colour c2,
                               platform::Colour c3, platform::Colour c4) = 0;
  // The rectangle grown by the border's margins, each edge clamped to -32768 .. 32767.
  virtual platform::Rect InflateRectByBorder(std::int16_t border, const platform::Rect& rect) = 0;
  // The border's margins at the current zoom and resolution; `point`, when given, is scaled the same way.
  virtual RPBorderMargins GetBorderMargins(std::int16_t border, platform::Point* point) = 0;
};

class RPPaintService final : public IRPPaintService, public IRPVisitor {
 public:
  explicit RPPaintService(RPRecordpane& presentation);
  ~RPPaintService() override;
  RPPaintService(const RPPaintService&) = delete;
  RPPaintService& operator=(const RPPaintService&) = delete;

  RPRecordpane& Presentation() const { return presentation_; }
  RPInstance& Instance() const;
  // The installed context; every drawing operation needs one.
  RPPaintContext& Context() const { return *context_; }
  bool HasContext() const { return context_ != nullptr; }

  // IRPPaintService.
  IRPVisitor& GetVisitor() override { return *this; }
  RPPaintContext* SetPaintContext(RPPaintContext* context) override;
  void PaintFocusIndicator() override;
  void ReleasePaintResources(bool keepShared) override;
  void SetBackground(const RPBackgroundValues& background, RPPaintContext& context, const platform::Rect* rect,
                     const RPBackgroundPlacement& placement) override;
  void SelectFont(RPFontRecord& font, RPPaintContext& context, bool measureOnly, bool forceNew) override;
  bool DescribeFont(RPFontRecord& font, platform::FontDescription& out, const platform::DeviceContext& dc) override;
  void SetTextColour(std::uint32_t colour, RPPaintContext& context) override;
  void ReleaseBandRegions() override;
  void SetClientSize(std::int16_t width, std::int32_t height) override;
  void ToggleCheckBox(int x, int y) override;
  int GetCheckBoxTextRect(std::int32_t row, int column, platform::Rect& rect) override;
  int GetCheckBoxRect(std::int32_t row, int column, platform::Rect& rect) override;
  void InvalidateCheckBox(const platform::Rect& cell, RPGob& column, bool withText) override;
  void ToggleDropDown(int x, int y) override;
  int GetDropDownTextRect(std::int32_t row, int column, platform::Rect& rect, int minimumHeight) override;
  int InvalidateArea(const platform::Rect& rect) override;
  int PlaceDropDownWindow(int column, const platform::Rect& cell, int listHeight, int minimumHeight) override;
  void ShowDropDown(platform::Hwnd list, platform::Hwnd edit, bool show) override;
  int PlaceCurrentDropDown(int minimumHeight) override;
  void SelectRadioButton(int x, int y) override;
  int GetRadioButtonRect(std::int32_t row, int column, platform::Rect& rect) override;
  void InvalidateRadioButtons(const platform::Rect& cell, RPGob& column, bool withText) override;
  void DrawBorder(RPPaintContext& context, const RPObjectRecord* object, const platform::Rect& rect,
                  std::int16_t border, const platform::Rect* excluded) override;
  void DrawShadedFrame(platform::DeviceContext& dc, int step, platform::Rect outer, platform::Rect inner,
                       const platform::Rect* excluded, platform::Colour c1, platform::Colour c2, platform::Colour c3,
                       platform::Colour c4) override;
  platform::Rect InflateRectByBorder(std::int16_t border, const platform::Rect& rect) override;
  RPBorderMargins GetBorderMargins(std::int16_t border, platform::Point* point) override;

  // IRPVisitor.
  bool VisitRecordpane(RPRecordpane& presentation) override;
  bool VisitGroup(RPGroup& group) override;
  bool VisitBackgroundBand(RPBand& band) override;
  bool VisitDetailBand(RPBand& band) override;
  bool VisitFooterBand(RPBand& band) override;
  bool VisitForegroundBand(RPBand& band) override;
  bool VisitHeaderBand(RPBand& band) override;
  bool VisitSummaryBand(RPBand& band) override;
  bool VisitBitmap(RPGob& gob) override;
  bool VisitButton(RPGob& gob) override;
  bool VisitColumn(RPGob& gob) override;
  bool VisitCompute(RPGob& gob) override;
  bool VisitCrosstab(RPGob& gob) override;
  bool VisitEllipse(RPGob& gob) override;
  bool VisitGraph(RPGob& gob) override;
  bool VisitGroupBox(RPGob& gob) override;
  bool VisitInkPic(RPGob& gob) override;
  bool VisitLine(RPGob& gob) override;
  bool VisitOle(RPGob& gob) override;
  bool VisitRect(RPGob& gob) override;
  bool VisitReport(RPGob& gob) override;
  bool VisitRoundRect(RPGob& gob) override;
  bool VisitTableBlob(RPGob& gob) override;
  bool VisitText(RPGob& gob) override;

  // Replaces the painter of one object kind (null paints nothing).
  void SetObjectPainter(int kind, std::unique_ptr<IRPObjectPainter> painter);

  // The walks.
  // The objects of a band painted once per screen or page (header, footer, foreground, background).
  void PaintBandObjects(RPBand& band);
  // The objects of a band for one row, at the context's band y. 1, or 0 when the paint was cancelled.
  int PaintBandObjectsForRow(RPBand& band, std::int32_t row);
  // The background of a band (or row) over the context's clip region; `highlight` paints the selection colour.
  void PaintRowBackground(RPBand& band, bool highlight);
  // The summary's background over `rect`, on the targets where the other bands show theirs.
  void PaintSummaryBackground(RPBand& band, const platform::Rect& rect);
  // Lets window messages in while printing. 0 go on, 1 stop (cancelled, or WM_QUIT seen and posted again).
  int PumpMessages();
  // Whether the paint was cancelled.
  bool Aborted() const;
  // Two horizontal lines at the rectangle's top, from x 0 to its right edge, in 3-D colours chosen against the
  // band colour.
  void DrawPageBreakSeparator(const platform::Rect& rect, platform::Colour bandColour);
  // A tree connecting line (dotted on the screen); 0 when the tree settings suppress it.
  int DrawTreeConnectLine(int x1, int y1, int x2, int y2, bool leaf);
  // The top and bottom of the detail area in window pixels, never negative.
  void GetDetailAreaExtent(std::int32_t& top, std::int32_t& bottom) const;
  // The clip regions of every band for the window's panes.
  void MakeBandRegions();
  // The clip regions of a band area for the previewed page.
  void MakePageRegions(BandArea area, RPBandRecord* band);
  // Selects the region as the context's clip (unless painting into an off-screen target).
  void SelectClip(std::optional<platform::Region> region);

  // Device-context state beyond the slots.
  void SelectPen(RPPenPart& pen, RPPaintContext& context, bool forceNew);
  void SelectBrush(RPBrushPart& brush, RPPaintContext& context, bool forceNew);
  // Paints the background block into `rect` on `dc`; false when it needs nothing beyond a plain colour fill.
  bool PaintBackgroundBlock(const RPBackgroundValues& background, platform::DeviceContext& dc,
                            const platform::Rect& rect, const RPBackgroundPlacement& placement);
  // The same over the region's bounds, their top at least 0.
  bool PaintRegionBackground(const RPBackgroundValues& background, platform::DeviceContext& dc,
                             const platform::Region& region);
  // The evaluated background of an object or a band for the current row.
  RPBackgroundValues EvaluateBackground(RPGobBackground& background);
  RPBackgroundValues EvaluateBackground(RPBandBackground& background);

  // The window top of the section in which an object of `band` is painted now: the context's band y in the detail
  // area for the detail, group and summary bands; the band's own top for the others. Not clamped.
  std::int64_t SectionTop(const RPBandRecord* band) const;
  // The object's laid-out rectangle in window pixels for the current row, in the section being painted and on the
  // context's pane.
  platform::Rect ObjectWindowRect(RPGob& gob);
  // The line height of the font last selected with this entry (0 without).
  int LineHeight(const RPFontRecord& font) const;
  // In a zoomed print preview that breaks its text as the screen does (rpPreviewReferenceContext): selects `font`,
  // described for `dc` at no preview zoom, into the context the text is laid out on, and answers the font it had.
  // Null and nothing done in any other case.
  std::shared_ptr<const platform::Font> SelectUnzoomedReferenceFont(RPFontRecord& font,
                                                                    const platform::DeviceContext& dc);

 private:
  bool VisitFixedBand(RPBand* band, RPBandRecord* record, int regionKind, bool firstRow, bool abortable);
  int PaintObject(RPGob& gob);
  // The instance is a shared child of a nested report.
  bool NestedChild() const;
  bool OffScreen() const;
  // SelectFont's work on the device context and the font cache.
  void SelectCachedFont(RPFontRecord& font, RPPaintContext& context, bool measureOnly, bool forceNew);

  RPRecordpane& presentation_;
  RPPainterKit kit_;
  RPPaintContext* context_ = nullptr;
};

// Makes the paint service of a presentation object.
std::unique_ptr<RPPaintService> rpCreatePaintService(RPRecordpane& presentation);

}  // namespace rp
