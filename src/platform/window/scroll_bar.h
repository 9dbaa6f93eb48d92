#pragma once
// The logic of a scroll bar, shared by a window's own bars (WS_HSCROLL, WS_VSCROLL) and the scroll-bar control:
// the range, page and position with their rules, the layout of arrows, track and thumb, hit testing, and the
// tracking of a press (arrows and page areas repeat while held, the thumb is dragged). It draws nothing.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/draw/geometry.h"

namespace rp::platform {

// What SetScrollInfo and GetScrollInfo exchange; `mask` (SIF_ bits) names the fields that count.
struct ScrollInfo {
  unsigned mask = 0;
  int min = 0;
  int max = 0;
  unsigned page = 0;
  int pos = 0;
  int trackPos = 0;
};

// Messages of the scroll-bar control, with their classic numbers.
inline constexpr unsigned SBM_SETPOS = 0x00E0, SBM_GETPOS = 0x00E1, SBM_SETRANGE = 0x00E2, SBM_GETRANGE = 0x00E3,
                          SBM_ENABLE_ARROWS = 0x00E4, SBM_SETRANGEREDRAW = 0x00E6, SBM_SETSCROLLINFO = 0x00E9,
                          SBM_GETSCROLLINFO = 0x00EA;

class ScrollBarModel {
 public:
  // Applies the fields named by info.mask. The page is limited to the range's size (max - min + 1) and the position
  // to min .. MaxPosition(). Answers the position afterwards.
  int Set(const ScrollInfo& info);
  // Answers the fields named by `mask` (the others zero), with `mask` set in the answer.
  ScrollInfo Get(unsigned mask) const;

  int Min() const { return min_; }
  int Max() const { return max_; }
  unsigned Page() const { return page_; }
  int Pos() const { return pos_; }
  int TrackPos() const { return trackPos_; }
  void SetTrackPos(int pos) { trackPos_ = pos; }
  // The largest position: max - page + 1 with a page, else max.
  int MaxPosition() const;
  // True when the range holds more than one page: the bar has something to scroll.
  bool IsScrollable() const;

 private:
  int min_ = 0;
  int max_ = 0;
  unsigned page_ = 0;
  int pos_ = 0;
  int trackPos_ = 0;
};

enum class ScrollBarPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

// The parts of a bar in the coordinates of its rectangle. Arrows are squares of the bar's thickness (shared out
// when the bar is shorter than two arrows); the thumb is empty when there is nothing to scroll or no room.
struct ScrollBarLayout {
  bool vertical = true;
  Rect bar;
  Rect lineUp;
  Rect lineDown;
  Rect track;
  Rect thumb;
};

ScrollBarLayout LayoutScrollBar(const Rect& bar, bool vertical, const ScrollBarModel& model);
ScrollBarPart HitTestScrollBar(const ScrollBarLayout& layout, Point p);
// The position that puts the thumb's leading edge at `thumbStart` (in bar coordinates), rounded to the nearest.
int PositionForThumb(const ScrollBarLayout& layout, const ScrollBarModel& model, int thumbStart);

// One press on a bar, from button down to button up. Each step answers the scroll requests to send
// (WM_HSCROLL/WM_VSCROLL: SB_ code and, for the thumb, the position).
class ScrollBarTracker {
 public:
  struct Request {
    unsigned code = 0;
    int pos = 0;
    friend bool operator==(const Request&, const Request&) = default;
  };
  // Milliseconds before a held arrow or page area first repeats, and between repeats.
  static constexpr std::uint32_t kFirstRepeatDelay = 400;
  static constexpr std::uint32_t kRepeatInterval = 50;

  std::vector<Request> Press(const ScrollBarLayout& layout, const ScrollBarModel& model, Point p, std::uint32_t now);
  std::vector<Request> Move(const ScrollBarLayout& layout, ScrollBarModel& model, Point p);
  std::vector<Request> Release(const ScrollBarLayout& layout, ScrollBarModel& model, Point p);
  // Repeats a held arrow or page request when its time has come and the pointer is still on the pressed part.
  std::vector<Request> Tick(const ScrollBarLayout& layout, const ScrollBarModel& model, std::uint32_t now);

  bool Active() const { return part_ != ScrollBarPart::None; }
  ScrollBarPart PressedPart() const { return part_; }
  std::optional<std::uint32_t> NextRepeat() const;

 private:
  static std::optional<unsigned> CodeOf(ScrollBarPart part);

  ScrollBarPart part_ = ScrollBarPart::None;
  Point pointer_;
  int grabOffset_ = 0;  // pointer minus thumb start along the bar, for a thumb drag
  std::uint32_t nextRepeat_ = 0;
};

}  // namespace rp::platform
