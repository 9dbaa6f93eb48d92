/*
 * Keeps a scroll bar's values within their limits, turns them into rectangles for a given bar, and
 * goes back from a point to a part or a position. ScrollBarTracker builds on this for one press:
 * Press starts it, Move and Tick continue it, Release ends it. The tracker changes only the
 * model's track position, so whoever receives its requests has to set the position itself.
 */
#include "platform/window/scroll_bar.h"

#include <algorithm>
#include <cstdint>

#include "platform/window/messages.h"
#include "platform/window/system_metrics.h"

namespace rp::platform {

// Range, page and position are settled in that order because each limits the next, and the limits
// apply even to fields that `mask` leaves out. Range 0 to 99, page 10 and position 95 end as
// position 90.
int ScrollBarModel::Set(const ScrollInfo& info) {
  if (info.mask & SIF_RANGE) {
    min_ = info.min;
    max_ = std::max(info.min, info.max);
  }
  if (info.mask & SIF_PAGE) {
    page_ = info.page;
  }
  // Counted in 64 bits, since the full range of int has more values than int can hold.
  const std::int64_t size = static_cast<std::int64_t>(max_) - min_ + 1;
  if (page_ > size) {
    page_ = static_cast<unsigned>(size);
  }
  if (info.mask & SIF_POS) {
    pos_ = info.pos;
  }
  pos_ = std::clamp(pos_, min_, MaxPosition());
  return pos_;
}

ScrollInfo ScrollBarModel::Get(unsigned mask) const {
  ScrollInfo info;
  info.mask = mask;
  if (mask & SIF_RANGE) {
    info.min = min_;
    info.max = max_;
  }
  if (mask & SIF_PAGE) {
    info.page = page_;
  }
  if (mask & SIF_POS) {
    info.pos = pos_;
  }
  if (mask & SIF_TRACKPOS) {
    info.trackPos = trackPos_;
  }
  return info;
}

int ScrollBarModel::MaxPosition() const {
  const std::int64_t last = page_ > 0 ? static_cast<std::int64_t>(max_) - page_ + 1 : max_;
  return static_cast<int>(std::max<std::int64_t>(last, min_));
}

bool ScrollBarModel::IsScrollable() const {
  return max_ > min_ && MaxPosition() > min_;
}

namespace {

// Works along the bar: `lo` and `hi` of a rectangle on the bar's axis.
int Lo(const Rect& r, bool vertical) {
  return vertical ? r.top : r.left;
}
int Hi(const Rect& r, bool vertical) {
  return vertical ? r.bottom : r.right;
}
Rect Span(const Rect& bar, bool vertical, int lo, int hi) {
  return vertical ? Rect{bar.left, lo, bar.right, hi} : Rect{lo, bar.top, hi, bar.bottom};
}

}  // namespace

ScrollBarLayout LayoutScrollBar(const Rect& bar, bool vertical, const ScrollBarModel& model) {
  ScrollBarLayout layout;
  layout.vertical = vertical;
  layout.bar = bar;
  const int lo = Lo(bar, vertical);
  const int hi = Hi(bar, vertical);
  const int length = std::max(hi - lo, 0);
  const int thickness = vertical ? bar.Width() : bar.Height();
  // A bar 20 long and 16 thick gets two arrows of 10 and an empty track.
  const int arrow = std::min(thickness, length / 2);
  layout.lineUp = Span(bar, vertical, lo, lo + arrow);
  layout.lineDown = Span(bar, vertical, hi - arrow, hi);
  layout.track = Span(bar, vertical, lo + arrow, hi - arrow);
  const int trackLength = std::max(length - 2 * arrow, 0);
  if (!model.IsScrollable()) {
    return layout;
  }
  const std::int64_t size = static_cast<std::int64_t>(model.Max()) - model.Min() + 1;
  const int minimumThumb = GetSystemMetrics(vertical ? SM_CYVTHUMB : SM_CXHTHUMB) / 2;
  // With a track of 168, range 0 to 99 and page 10 the thumb is 168 * 10 / 100 = 16 long, unless
  // the minimum is larger.
  int thumb = model.Page() == 0 ? GetSystemMetrics(vertical ? SM_CYVTHUMB : SM_CXHTHUMB)
                                : static_cast<int>(static_cast<std::int64_t>(trackLength) * model.Page() / size);
  thumb = std::max(thumb, minimumThumb);
  if (thumb > trackLength) {
    return layout;  // no room for a thumb
  }
  const std::int64_t span = static_cast<std::int64_t>(model.MaxPosition()) - model.Min();
  const int travel = trackLength - thumb;
  // Continuing with a thumb of 16: travel is 152 and span is 90, so position 45 lies 76 into the
  // track.
  const int offset =
      span > 0 ? static_cast<int>((model.Pos() - model.Min()) * static_cast<std::int64_t>(travel) / span) : 0;
  const int start = lo + arrow + offset;
  layout.thumb = Span(bar, vertical, start, start + thumb);
  return layout;
}

ScrollBarPart HitTestScrollBar(const ScrollBarLayout& layout, Point p) {
  if (!layout.bar.Contains(p)) {
    return ScrollBarPart::None;
  }
  if (layout.lineUp.Contains(p)) {
    return ScrollBarPart::LineUp;
  }
  if (layout.lineDown.Contains(p)) {
    return ScrollBarPart::LineDown;
  }
  if (layout.thumb.IsEmpty()) {
    return ScrollBarPart::None;  // a bar without thumb has no page areas
  }
  if (layout.thumb.Contains(p)) {
    return ScrollBarPart::Thumb;
  }
  const int along = layout.vertical ? p.y : p.x;
  return along < Lo(layout.thumb, layout.vertical) ? ScrollBarPart::PageUp : ScrollBarPart::PageDown;
}

int PositionForThumb(const ScrollBarLayout& layout, const ScrollBarModel& model, int thumbStart) {
  if (layout.thumb.IsEmpty()) {
    return model.Pos();
  }
  const bool v = layout.vertical;
  const int thumb = Hi(layout.thumb, v) - Lo(layout.thumb, v);
  const int travel = (Hi(layout.track, v) - Lo(layout.track, v)) - thumb;
  if (travel <= 0) {
    return model.Min();
  }
  const int offset = std::clamp(thumbStart - Lo(layout.track, v), 0, travel);
  const std::int64_t span = static_cast<std::int64_t>(model.MaxPosition()) - model.Min();
  // Adding half of `travel` before the division rounds to the nearest position. With travel 152,
  // span 90 and a minimum of 0, an offset of 77 gives (6930 + 76) / 152 = 46.
  return model.Min() + static_cast<int>((offset * span + travel / 2) / travel);
}

// An empty answer marks the parts that do not repeat, the thumb and None; Tick and NextRepeat rely
// on this.
std::optional<unsigned> ScrollBarTracker::CodeOf(ScrollBarPart part) {
  switch (part) {
    case ScrollBarPart::LineUp:
      return SB_LINEUP;
    case ScrollBarPart::LineDown:
      return SB_LINEDOWN;
    case ScrollBarPart::PageUp:
      return SB_PAGEUP;
    case ScrollBarPart::PageDown:
      return SB_PAGEDOWN;
    default:
      return std::nullopt;
  }
}

std::vector<ScrollBarTracker::Request> ScrollBarTracker::Press(const ScrollBarLayout& layout,
                                                               const ScrollBarModel& model, Point p,
                                                               std::uint32_t now) {
  part_ = HitTestScrollBar(layout, p);
  pointer_ = p;
  if (part_ == ScrollBarPart::None) {
    return {};
  }
  if (part_ == ScrollBarPart::Thumb) {
    // Pressed at 47 on a thumb that starts at 40, the offset is 7, so a move to 60 asks for a
    // start at 53 and the thumb does not jump.
    grabOffset_ = (layout.vertical ? p.y : p.x) - Lo(layout.thumb, layout.vertical);
    return {};
  }
  nextRepeat_ = now + kFirstRepeatDelay;
  return {{*CodeOf(part_), 0}};
}

std::vector<ScrollBarTracker::Request> ScrollBarTracker::Move(const ScrollBarLayout& layout, ScrollBarModel& model,
                                                              Point p) {
  // Kept for arrows and page areas too, as Tick tests it.
  pointer_ = p;
  if (part_ != ScrollBarPart::Thumb) {
    return {};
  }
  const int along = layout.vertical ? p.y : p.x;
  const int pos = PositionForThumb(layout, model, along - grabOffset_);
  if (pos == model.TrackPos()) {
    return {};
  }
  model.SetTrackPos(pos);
  return {{SB_THUMBTRACK, pos}};
}

std::vector<ScrollBarTracker::Request> ScrollBarTracker::Release(const ScrollBarLayout& layout, ScrollBarModel& model,
                                                                 Point p) {
  std::vector<Request> requests;
  if (part_ == ScrollBarPart::None) {
    return requests;
  }
  if (part_ == ScrollBarPart::Thumb) {
    // Move first brings the track position up to the release point, so SB_THUMBPOSITION carries
    // the final value, after an SB_THUMBTRACK if it changed.
    requests = Move(layout, model, p);
    requests.push_back({SB_THUMBPOSITION, model.TrackPos()});
  }
  requests.push_back({SB_ENDSCROLL, 0});
  part_ = ScrollBarPart::None;
  return requests;
}

std::vector<ScrollBarTracker::Request> ScrollBarTracker::Tick(const ScrollBarLayout& layout,
                                                              const ScrollBarModel& model, std::uint32_t now) {
  const auto code = CodeOf(part_);
  // The signed difference keeps the order right when the millisecond count wraps: with 0xFFFFFFF0
  // now and 100 due, it is -116, so not yet due.
  if (!code || static_cast<std::int32_t>(now - nextRepeat_) < 0) {
    return {};
  }
  // Rescheduled from `now`, also when the pointer is off the part: late ticks are not made up for,
  // and repeats resume once it returns.
  nextRepeat_ = now + kRepeatInterval;
  if (HitTestScrollBar(layout, pointer_) != part_) {
    return {};  // held off the part, or the thumb came under it
  }
  return {{*code, 0}};
}

std::optional<std::uint32_t> ScrollBarTracker::NextRepeat() const {
  if (!CodeOf(part_)) {
    return std::nullopt;
  }
  return nextRepeat_;
}

}  // namespace rp::platform
