#pragma once
// The output engine of an instance (RPRenderingEngine): its text entry points, the repainting of its window, and
// the data export that the data renderers override. RPScreenRenderer is the engine of an instance on the screen;
// a composite child repaints through its parent's window, a window-less instance repaints nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/draw/device_context.h"
#include "platform/draw/geometry.h"
#include "platform/window/window_types.h"

namespace rp {

struct RPInstance;
class RPCtrlDrawService;

// The outcome of the engine's last window or drawing call: 0 after a success, else an error code with its text.
struct RPWin32Status {
  std::uint32_t lastError = 0;
  std::u16string message;  // empty after a success

  // Records a call's outcome; a failure keeps `error` and its text.
  void Record(bool succeeded, std::uint32_t error);
};

// The error code of a call on a window that does not exist.
inline constexpr std::uint32_t kErrorInvalidWindowHandle = 1400;

// A text rectangle rotated about a pivot chosen by the alignment flags.
struct RPRotatedText {
  platform::Rect text;    // the text's rectangle inside the bounding rectangle
  platform::Rect bounds;  // holds the rectangle before and after rotation
  double angle = 0;       // degrees
  unsigned flags = 0;     // alignment flags

  // Rotates `bounds` about the pivot of `flags` by `angle`; see the definition for the pivots.
  void ComputeBounds();
};

// A point rotated about a pivot by degrees, with the engine's own constants; coordinates truncated toward zero.
platform::Point rpRotatePoint(platform::Point point, platform::Point pivot, double degrees);

class RPRenderingEngine {
 public:
  explicit RPRenderingEngine(RPInstance& instance);
  virtual ~RPRenderingEngine();
  RPRenderingEngine(const RPRenderingEngine&) = delete;
  RPRenderingEngine& operator=(const RPRenderingEngine&) = delete;

  // Text rotated by `escapement` (tenths of a degree) about the pivot of its alignment; plain text below 1.
  // Answers the height of the text drawn.
  virtual int DrawTextRotated(platform::DeviceContext& dc, std::u16string_view text, platform::Rect rect,
                              unsigned format, int escapement);
  // Plain text with tabs expanded (a tab stop of one average character), the caller's text never modified.
  virtual int DrawText(platform::DeviceContext& dc, std::u16string_view text, platform::Rect rect, unsigned format);
  // The data export of a data renderer; 0 for the screen.
  virtual int Render() { return 0; }
  virtual bool Invalidate(platform::Hwnd window, const platform::Rect* rect, bool erase);
  // Builds the themed painter again (after a change of the visual style).
  virtual void Reset();
  virtual bool Update(platform::Hwnd window);

  // Appends the fraction of a second of a time: the decimal separator and six digits without trailing zeros;
  // nothing for 0 microseconds.
  static void AppendFraction(std::u16string& text, std::int32_t microseconds, char16_t separator);

  RPInstance& Instance() const { return instance_; }
  const RPWin32Status& Status() const { return status_; }
  // The themed control painter, present only while the themed drawing is on.
  RPCtrlDrawService* ThemePainter() const { return themePainter_; }

 protected:
  RPInstance& instance_;
  RPWin32Status status_;

 private:
  void AttachThemePainter();
  RPCtrlDrawService* themePainter_ = nullptr;
  std::unique_ptr<RPCtrlDrawService> ownedThemePainter_;
};

class RPScreenRenderer final : public RPRenderingEngine {
 public:
  using RPRenderingEngine::RPRenderingEngine;
  bool Invalidate(platform::Hwnd window, const platform::Rect* rect, bool erase) override;
  bool Update(platform::Hwnd window) override;
};

// Makes the instance's screen renderer when it has none and points the engine in use at it.
void rpEnsureScreenRenderer(RPInstance& instance);
// The engine in use (made on demand).
RPRenderingEngine* rpRenderer(RPInstance& instance);

}  // namespace rp
