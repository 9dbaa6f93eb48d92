/*
 * Groups the objects of a grid report's bands into columns and sets the columns side by side,
 * writing the resulting x and width back into the objects' attributes. rpBuildGridLayout sorts the
 * detail band's columns and computed fields, makes an entry for each and calls Fill, which takes
 * the memberships from the previous layout or derives them from the geometry. Fill then applies
 * visibility, puts trailing hidden columns out of use and arranges, in that order. The tab order
 * is renumbered at the end of each Arrange. Entries hold plain pointers to objects kept by the
 * bands, so Forget must run when an object is destroyed.
 */
#include "engine/layout/grid_layout.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/tree.h"
#include "engine/core/tree_nodes.h"
#include "engine/core/tree_settings.h"
#include "engine/core/units.h"
#include "engine/gobs/column_gob.h"
#include "engine/layout/grid_columns.h"
#include "engine/layout/object_geometry.h"
#include "runtime/text/text_basics.h"

// The deletion is compiled here, where the layout's type is complete, so a unique_ptr to it can be
// held and destroyed where the type is merely declared.
void std::default_delete<rp::RPGridLayout>::operator()(rp::RPGridLayout* layout) const noexcept {
  delete layout;
}

namespace rp {

namespace {

// Shapes, buttons, group boxes and lines keep their place in their column rather than taking the column's x.
bool IsShape(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Ellipse:
    case ObjectKind::Rectangle:
    case ObjectKind::RoundRectangle:
    case ObjectKind::Button:
    case ObjectKind::GroupBox:
    case ObjectKind::Line:
      return true;
    default:
      return false;
  }
}

// Whether arranging moves the object at all.
bool Movable(ObjectKind kind, bool keepShapes) {
  switch (kind) {
    case ObjectKind::Column:
    case ObjectKind::Compute:
    case ObjectKind::Text:
    case ObjectKind::TableBlob:
    case ObjectKind::InkPicture:
      return true;
    case ObjectKind::Bitmap:
    case ObjectKind::Graph:
    case ObjectKind::Report:
    case ObjectKind::Ole:
    case ObjectKind::Crosstab:
      return false;
    default:
      // With keepShapes a shape stays where it is, even if its column moves; without it the shape
      // travels with the column.
      return IsShape(kind) && !keepShapes;
  }
}

// Makes a shared holder the object's own: the same text and values, horizontal, without expression.
void MakePrivate(AttrRef& attr) {
  // A holder used by several objects must be copied before it is written, or a new x for one
  // object would move the others too. A holder that is already the object's own keeps its
  // expression.
  if (attr == nullptr || (attr.use_count() == 1 && !attr->shared)) return;
  auto copy = std::make_shared<RPAttrValue>(attr->opcode);
  copy->source = attr->source;
  copy->constantLong = attr->constantLong;
  copy->lastLong = attr->lastLong;
  copy->unitKind = UnitKind::Horizontal;
  attr = std::move(copy);
}

// Stores a new pixel value: its units become the constant and the number before the tab of the text.
void SetPixels(RPInstance& instance, AttrRef* slot, std::int64_t pixels) {
  if (slot != nullptr) rpGridSetAttrPixels(instance, *slot, pixels, true);
}

// Visible attribute: absent or row-dependent counts as shown.
bool IsShown(const RPObjectRecord& object) {
  // An expression may give another answer for each row, so the stored constant decides only when
  // there is none. A trailing column with a row-dependent visibility therefore stays in use.
  return object.visible == nullptr || object.visible->expression != nullptr || object.visible->constantLong != 0;
}
bool IsHiddenConstant(const RPObjectRecord* object) {
  return object != nullptr && !IsShown(*object);
}

std::int32_t Pixels(RPInstance& instance, RPObjectRecord& object, GobGeometry role) {
  return rpGeometryValue(instance, object, role);
}

// The group level of a band: the group count for the detail band, a group's level for its bands, else -1.
std::int32_t BandGroupLevel(const RPInstance& instance, const RPBandRecord* band) {
  // With three groups the detail band answers 3 and either band of the first group answers 0.
  // Headers, footer and summary belong to no level and answer -1, which callers take as no
  // indentation.
  if (band == instance.detail.get()) return static_cast<std::int32_t>(instance.groups.size());
  for (std::size_t i = 0; i < instance.groups.size(); ++i) {
    if (instance.groups[i]->header.get() == band || instance.groups[i]->trailer.get() == band) {
      return static_cast<std::int32_t>(i);
    }
  }
  return -1;
}

// The indentation of a band's group level (the group count for the detail band) in the tree's column 0.
std::int32_t TreeIndentPixels(RPInstance& instance, std::int32_t groupLevel) {
  return rpTreeIndentPixels(instance, rpTreeLevelOfGroup(instance, groupLevel));
}

}  // namespace

// Keeps the three forms of an attribute in step: the pixels in lastLong, the units in constantLong
// and the number at the start of the text. A later conversion from any of them then gives the same
// place.
void rpGridSetAttrPixels(RPInstance& instance, AttrRef& slot, std::int64_t pixels, bool keepExpression) {
  if (slot == nullptr) return;
  MakePrivate(slot);
  RPAttrValue& attr = *slot;
  // Callers add up positions in 64 bits; clamping keeps an extreme sum from wrapping to the other
  // end of the 32-bit range.
  const std::int32_t clamped = static_cast<std::int32_t>(std::clamp<std::int64_t>(pixels, INT32_MIN, INT32_MAX));
  attr.lastLong = clamped;
  attr.constantLong = rpPixelsToUnitsX(instance, clamped);
  std::u16string text = runtime::shNumberText(attr.constantLong);
  const std::size_t tab = attr.source.find(u'\t');
  // The text from the tab on is carried over: "100<tab>expr" with 250 new units becomes
  // "250<tab>expr". Without a tab, or when the caller does not want it kept, the expression is
  // dropped, so the constant alone counts from then on.
  if (keepExpression && tab != std::u16string::npos) {
    text.append(attr.source, tab);
  } else {
    attr.expression.reset();
  }
  attr.source = std::move(text);
}

// The order of `leading` becomes the column order. The entries start shown, in use and without
// stacked objects; Fill supplies the rest.
RPGridLayout::RPGridLayout(RPInstance& owner, std::vector<RPObjectRecord*> leading) : owner_(owner) {
  entries_.reserve(leading.size());
  for (RPObjectRecord* object : leading) entries_.push_back(Entry{object, {}, 0, true});
  inUse_ = entries_.size();
}

RPGridLayout::~RPGridLayout() = default;

bool RPGridLayout::IsTree() const {
  return owner_.presentationStyle == PresentationStyle::GridTree && owner_.tree != nullptr;
}

// Searches all entries, the hidden ones behind inUse_ included, so a caller that needs a column in
// use must compare the answer with inUse_ as well.
std::int32_t RPGridLayout::ColumnOf(const RPObjectRecord* object) const {
  for (std::size_t i = entries_.size(); i-- > 0;) {
    if (entries_[i].leading == object) return static_cast<std::int32_t>(i);
  }
  return -1;
}

// In a tree the leading object of column 0 stands behind the indentation of the detail level, so
// the column itself starts that much further left. With a leading x of 42 and an indentation of 40
// the column starts at 2.
std::int32_t RPGridLayout::ColumnX(std::size_t column) const {
  RPObjectRecord* leading = ObjectAt(column);
  if (leading == nullptr) return 0;
  const std::int32_t indent =
      column == 0 && IsTree() ? TreeIndentPixels(owner_, static_cast<std::int32_t>(owner_.groups.size())) : 0;
  return Pixels(owner_, *leading, GobGeometry::X) - indent;
}

// Adds the indentation that ColumnX takes off, so both agree on the right edge: x 42 and width 100
// with an indentation of 40 give a column from 2 with width 140, which ends at 142 just as the
// object does.
std::int32_t RPGridLayout::ColumnWidth(std::size_t column) const {
  RPObjectRecord* leading = ObjectAt(column);
  if (leading == nullptr) return 0;
  const std::int32_t indent =
      column == 0 && IsTree() ? TreeIndentPixels(owner_, static_cast<std::int32_t>(owner_.groups.size())) : 0;
  return Pixels(owner_, *leading, GobGeometry::Width) + indent;
}

// Starts a walk through a column that NextInColumn continues. The position is kept in the entry,
// so two walks over the same column disturb each other, while walks over different columns do not.
RPObjectRecord* RPGridLayout::RewindColumn(std::size_t i) {
  if (i >= entries_.size()) return nullptr;
  entries_[i].cursor = 0;
  return entries_[i].stacked.empty() ? nullptr : entries_[i].stacked.front();
}

// At the end the cursor stays on the last object, so further calls go on answering null until
// RewindColumn starts again.
RPObjectRecord* RPGridLayout::NextInColumn(std::size_t i) {
  if (i >= entries_.size()) return nullptr;
  Entry& entry = entries_[i];
  if (entry.cursor + 1 >= entry.stacked.size()) return nullptr;
  return entry.stacked[++entry.cursor];
}

// Puts each object of a band into exactly one column, with column 0 as the fallback. It runs
// before trailing hidden columns are trimmed, so these still receive their objects.
void RPGridLayout::Assign(RPBandRecord& band, bool stackOfHeaders) {
  RPInstance& instance = owner_;
  for (const auto& each : band.objects) {
    RPObjectRecord& object = *each;
    if (object.kind == ObjectKind::Crosstab) continue;
    // Arranging writes x and width for each object separately, so neither may stay shared with
    // another object.
    if (AttrRef* xSlot = rpGeometrySlot(object, GobGeometry::X); xSlot != nullptr) MakePrivate(*xSlot);
    if (AttrRef* width = rpGeometrySlot(object, GobGeometry::Width); width != nullptr) MakePrivate(*width);
    const std::int64_t x = Pixels(instance, object, GobGeometry::X);
    // A line's width slot holds its second x, not a length, so the first x is taken off to get the
    // extent. A line drawn from right to left gives a negative extent, which counts as half width
    // 0 below.
    const std::int64_t extent = object.kind == ObjectKind::Line ? Pixels(instance, object, GobGeometry::Width) - x
                                                                : Pixels(instance, object, GobGeometry::Width);
    const std::int64_t half = std::max<std::int64_t>(extent / 2, 0);
    std::size_t chosen = 0;
    const bool leadsKind = object.kind == ObjectKind::Column || object.kind == ObjectKind::Compute;
    // A column or computed field of the detail band leads a column itself, so its own entry
    // decides and not its position; overlapping columns would otherwise take each other's leading
    // objects.
    if (&band == instance.detail.get() && leadsKind) {
      const std::int32_t own = ColumnOf(&object);
      chosen = own > 0 ? static_cast<std::size_t>(own) : 0;
    } else if (stackOfHeaders) {
      // Upper header bands of a stack compare in the definition's units. Their texts may head a run of columns
      // (a crosstab's column headers), so an object belongs to the column in which it starts: the first whose right
      // end reaches its left edge. An object in the gap before a column belongs to that column.
      const std::int64_t ux = object.kind == ObjectKind::Line || rpGeometrySlot(object, GobGeometry::X) == nullptr
                                  ? rpPixelsToUnitsX(instance, static_cast<std::int32_t>(x))
                                  : (*rpGeometrySlot(object, GobGeometry::X))->constantLong;
      // The last column is the default and the loop leaves it out: an object that starts right of
      // all other columns ends up there. With columns 0 to 100 and 102 to 200, an object at 100
      // goes to the first and one at 101 to the second.
      chosen = inUse_ == 0 ? 0 : inUse_ - 1;
      for (std::size_t i = 0; i + 1 < inUse_; ++i) {
        const std::int64_t left = rpPixelsToUnitsX(instance, ColumnX(i));
        const std::int64_t right = left + rpPixelsToUnitsX(instance, ColumnWidth(i));
        if (ux <= right) {
          chosen = i;
          break;
        }
      }
    } else {
      std::vector<std::size_t> candidates;
      // Candidates are gathered from right to left, and column 0 is not tested because it is the
      // fallback anyway.
      for (std::size_t i = inUse_; i-- > 1;) {
        const std::int64_t left = ColumnX(i);
        const std::int64_t width = ColumnWidth(i);
        const std::int64_t right = left + width;
        const std::int64_t centre = x + half;
        const bool inside = x >= left && x <= right && centre >= left && centre <= right;
        // An object that starts left of the column still counts when its centre lies past the
        // column's left edge. For a column from 102 to 202, an object at 90 with width 40 has its
        // centre at 110 and matches; with width 20 the centre is 100 and it does not.
        const bool straddles = x < right && centre > left;
        if (!inside && !straddles) continue;
        // The half width is never negative here, so this passes over columns of negative width
        // unless the object's half width is 0.
        if ((width < 0) != (half < 0) && width != 0 && half != 0) continue;
        candidates.push_back(i);
      }
      if (candidates.size() == 1) {
        chosen = candidates.front();
      } else if (!candidates.empty()) {
        // The rightmost match holds unless a name decides otherwise: "price_t" goes to the column
        // led by "price" even if a column further right overlaps it too.
        chosen = candidates.front();
        // Several candidates: the one whose leading object's name begins the object's name.
        for (const std::size_t i : candidates) {
          const std::u16string& lead = entries_[i].leading->name;
          if (!lead.empty() && object.name.compare(0, lead.size(), lead) == 0) {
            chosen = i;
            break;
          }
        }
      }
    }
    // A layout without any column has no entry to take the object, which then stays unassigned and
    // is not moved.
    if (chosen < entries_.size()) entries_[chosen].stacked.push_back(&object);
  }
}

// Fills the entries of a new layout and arranges them. `previous` may be null; it is only read,
// and its memberships count as long as it is not stale.
void RPGridLayout::Fill(const RPGridLayout* previous, bool keepShapes) {
  RPInstance& instance = owner_;
  for (Entry& entry : entries_) entry.stacked.clear();
  if (previous != nullptr) {
    // The objects the previous layout hid get their own visibility back from this one.
    hiddenVisible_ = previous->hiddenVisible_;
  }
  // Memberships are carried over by leading object, not by index, since the new order may differ.
  // Keeping them matters after a modify: an object whose column has moved away could fall into a
  // neighbour if positions were compared again.
  if (previous != nullptr && !previous->stale) {
    for (std::size_t old = previous->entries_.size(); old-- > 0;) {
      const Entry& from = previous->entries_[old];
      if (from.stacked.empty()) continue;
      const std::int32_t to = ColumnOf(from.leading);
      // A column whose leading object no longer leads one here is passed over, and its stacked
      // objects are not handed to another column.
      if (to >= 0 && static_cast<std::size_t>(to) < inUse_)
        entries_[static_cast<std::size_t>(to)].stacked = from.stacked;
    }
  } else {
    // In a stack of header bands the last one is matched like the other bands; the bands above it
    // may hold texts that span several columns and are matched by their left edge.
    const bool stack = instance.headers.size() > 1;
    for (const auto& header : instance.headers) Assign(*header, stack && header != instance.headers.back());
    for (RPBandRecord* band : {instance.detail.get(), instance.footer.get(), instance.summary.get()}) {
      if (band != nullptr) Assign(*band, false);
    }
    for (const auto& group : instance.groups) {
      if (group->header != nullptr) Assign(*group->header, false);
      if (group->trailer != nullptr) Assign(*group->trailer, false);
    }
  }
  // Visibility first, so that the hidden columns at the end are placed behind the shown ones and do not widen
  // the report.
  ApplyColumnVisibility();
  // Trimming has to come before arranging, because Arrange counts only the columns in use towards
  // the report's extent and the page breaks.
  TrimHiddenColumns();
  Arrange(keepShapes);
}

// Walks the columns with a running position p and the right end of the current page, `limit`.
// Objects of a column share one p; the next column starts after its width and the gap. Page breaks
// are inserted only for printing and preview.
void RPGridLayout::Arrange(bool keepShapes) {
  RPInstance& instance = owner_;
  const RPViewOffsets& view = instance.view;
  const bool printing = instance.state.Has(State::Printing);
  const bool preview = instance.state.Has(State::PrintPreview);
  const std::int64_t margins = std::int64_t{view.marginLeft} + view.marginRight;
  std::int64_t available = view.clientWidth;
  if (printing) {
    available = std::int64_t{view.pageWidth} - margins;
  } else if (preview) {
    // The preview's page, as the horizontal page count takes it: a column that fits the page stays on it however
    // narrow the window or large the zoom.
    available = std::int64_t{view.pageWidth} - margins;
  }
  std::int64_t p = 2;
  std::int64_t gap = 2;
  // The preview works in printer pixels, so the gap of 2 screen pixels is scaled: at 600 printer
  // and 96 screen dots per inch it becomes 2 * 600 / 96 = 12.
  if (preview && instance.resolution.screenDpiX != 0) {
    gap = 2 * std::int64_t{instance.resolution.printerDpiX} / instance.resolution.screenDpiX;
  }
  std::int64_t limit = available;
  std::int64_t pagesAcross = 0;
  std::int64_t widest = 0;
  const bool tree = IsTree();

  // Advances the running position past a column of width w.
  const auto advance = [&](std::int64_t w) {
    // A column without width takes no room and no gap either, so the next one starts at the same
    // place.
    if (w <= 0) return;
    // Without available room there are no pages to step over, and with 0 the loop below would
    // never end, since it takes `available` off the width each time.
    if (available <= 0) {
      p += w + gap;
      return;
    }
    const std::int64_t step = preview ? available + margins : available;
    // A column wider than the page runs on over the following ones. With 800 available, margins of
    // 100 in preview and a width of 1000, p and limit move on by 900 and the remaining 200 count
    // on the second page.
    while (w > available) {
      p += step;
      limit += step;
      w -= available;
    }
    p += w + gap;
  };

  const auto pixelsToUnits = [&](std::int64_t v) {
    return rpPixelsToUnitsX(instance, static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)));
  };

  for (std::size_t c = 0; c < inUse_; ++c) {
    Entry& entry = entries_[c];
    // Width and left edge are read before the inner loop, because the leading object is normally
    // among the stacked ones and gets its new values there.
    const std::int64_t w = ColumnWidth(c);
    std::int64_t x0 = 0;
    if (entry.leading != nullptr &&
        (entry.leading->kind == ObjectKind::Column || entry.leading->kind == ObjectKind::Compute ||
         entry.leading->kind == ObjectKind::Text)) {
      x0 = ColumnX(c);
    }
    bool first = true;
    for (RPObjectRecord* object : entry.stacked) {
      const std::int32_t level = tree && c == 0 ? BandGroupLevel(instance, object->band) : -1;
      const std::int64_t t = level >= 0 ? TreeIndentPixels(instance, level) : 0;
      // The first stacked object decides on the break for the whole column, so the others follow
      // onto the same page. When printing with 800 available, p 700 and width 200 reach 900: p
      // becomes 802 and limit 1600. Column 0 never breaks, as nothing stands before it.
      if ((printing || preview) && first && c != 0 && p + w > limit && available > 0) {
        if (preview) {
          // In preview the pages lie side by side with their margins between them, so these are
          // skipped as well. pagesAcross remembers how many margins the positions contain.
          limit += margins;
          pagesAcross += (w + available - 1) / available;
        }
        p = limit + 2;
        limit += available;
      }
      first = false;
      if (!Movable(object->kind, keepShapes)) continue;
      // The first column starts at the scaled gap in preview, while p itself stays 2 for the sums
      // that follow.
      const std::int64_t s = preview && p == 2 ? gap : p;
      const bool shape = IsShape(object->kind);
      AttrRef* xSlot = rpGeometrySlot(*object, GobGeometry::X);
      AttrRef* wSlot = rpGeometrySlot(*object, GobGeometry::Width);
      const std::int64_t oldX = Pixels(instance, *object, GobGeometry::X);
      const std::int64_t oldExtent = Pixels(instance, *object, GobGeometry::Width);
      // A shape keeps its distance from the column's old left edge: when the column goes from 102
      // to 202, a button at 110 goes to 210. Other objects start at the column's edge plus the
      // indentation of their own group level.
      const std::int64_t position = shape ? oldX - x0 + s : t + s;
      SetPixels(instance, xSlot, position);
      // The upper bands of a stack of headers keep their widths.
      const bool upperHeader = object->band != nullptr && !instance.headers.empty() &&
                               object->band != instance.headers.back().get() &&
                               std::any_of(instance.headers.begin(), instance.headers.end(),
                                           [&](const auto& h) { return h.get() == object->band; });
      std::int64_t extent = object->kind == ObjectKind::Line ? oldExtent - oldX : oldExtent;
      if (object->kind == ObjectKind::Line) {
        // The second x of a line moves by the same rule as its first, so its length does not
        // follow the column's width.
        SetPixels(instance, wSlot, oldExtent - x0 + p);
      } else if (!upperHeader && !shape) {
        // The indentation comes off the width, so objects of different group levels in a tree's
        // first column all end at the same right edge.
        extent = std::max<std::int64_t>(w - t, 0);
        SetPixels(instance, wSlot, extent);
      } else {
        SetPixels(instance, wSlot, oldExtent);
      }
      if (IsShown(*object)) {
        // The margins crossed so far are taken off again, so the extent measures the report's
        // content without the space between preview pages. Hidden objects do not widen it.
        widest = std::max<std::int64_t>(widest, pixelsToUnits(position + extent - pagesAcross * margins));
      }
    }
    advance(w);
  }
  // The hidden columns after the last shown one go behind the others.
  for (std::size_t c = inUse_; c < entries_.size(); ++c) {
    for (RPObjectRecord* object : entries_[c].stacked) {
      switch (object->kind) {
        case ObjectKind::Column:
        case ObjectKind::Compute:
        case ObjectKind::Text:
        case ObjectKind::TableBlob:
        case ObjectKind::InkPicture:
          // Hidden columns still get a position behind the last shown one, but without page breaks
          // and without a share in the extent. Their shapes and pictures stay where they are.
          SetPixels(instance, rpGeometrySlot(*object, GobGeometry::X), p);
          break;
        default:
          break;
      }
    }
    advance(ColumnWidth(c));
  }
  instance.widestObjectExtent = static_cast<std::int32_t>(widest);
  instance.view.maxObjectRight = static_cast<std::int32_t>(widest);
  // The column order may have changed, and the tab order is derived from it.
  RenumberTabOrder();
}

// Hides an object along with its column. The replacement carries the value 0 and no expression, so
// IsShown answers false, while the text remains the object's own, or "1" if it had no attribute.
void RPGridLayout::Hide(RPObjectRecord& object, const RPObjectRecord& leading) {
  // The original is saved only the first time; hiding an object again would otherwise store the
  // hidden replacement as its own visibility and lose the real one.
  if (!hiddenVisible_.contains(&object)) hiddenVisible_[&object] = object.visible;
  auto hidden = std::make_shared<RPAttrValue>(std::int16_t{36});
  const AttrRef& model = object.visible != nullptr ? object.visible : leading.visible;
  hidden->source = model != nullptr && object.visible != nullptr ? model->source : u"1";
  hidden->constantLong = 0;
  hidden->lastLong = 0;
  object.visible = std::move(hidden);
}

// Gives back the attribute saved by Hide, which may be null for an object that had none. An object
// that was not hidden by the layout keeps what it has.
void RPGridLayout::Unhide(RPObjectRecord& object) {
  if (auto it = hiddenVisible_.find(&object); it != hiddenVisible_.end()) {
    object.visible = std::move(it->second);
    hiddenVisible_.erase(it);
  }
  // The value may date from before the column was hidden, so it is marked for evaluation.
  if (object.visible != nullptr) object.visible->evaluate = true;
}

// Records for each column whether it is shown and makes the stacked objects follow. The leading
// object is left out, as its own attribute is the source of the decision; VisibilityChanged later
// compares against the recorded state.
void RPGridLayout::ApplyColumnVisibility() {
  for (Entry& entry : entries_) entry.shown = entry.leading == nullptr || IsShown(*entry.leading);
  for (Entry& entry : entries_) {
    if (entry.leading == nullptr || entry.leading->visible == nullptr) continue;
    for (RPObjectRecord* object : entry.stacked) {
      if (object == entry.leading) continue;
      if (entry.shown) {
        Unhide(*object);
      } else {
        Hide(*object, *entry.leading);
      }
    }
  }
}

// With the columns shown, hidden, shown, hidden, hidden, three stay in use: a hidden column
// between shown ones is not trimmed. An entry that lost its leading object counts as shown and
// ends the search.
void RPGridLayout::TrimHiddenColumns() {
  // Hidden columns at the end stay entries, out of use; arranging places them behind the shown ones.
  inUse_ = entries_.size();
  while (inUse_ > 0 && IsHiddenConstant(entries_[inUse_ - 1].leading)) --inUse_;
}

bool RPGridLayout::VisibilityChanged(RPObjectRecord* object) {
  if (object == nullptr) return false;
  if (const std::int32_t column = ColumnOf(object); column >= 0) {
    // True tells the caller that the recorded state no longer holds; nothing in the layout is
    // changed for it here.
    return IsShown(*object) != entries_[static_cast<std::size_t>(column)].shown;
  }
  for (Entry& entry : entries_) {
    if (!entry.shown && object->visible != nullptr &&
        std::find(entry.stacked.begin(), entry.stacked.end(), object) != entry.stacked.end()) {
      // An object of a hidden column that has been given a new visibility is hidden again, since
      // it must not appear without its column. The answer stays false because the columns
      // themselves are unaffected.
      Hide(*object, *entry.leading);
    }
  }
  return false;
}

// Removes each pointer to an object that is going away. The entry itself stays, so the indices of
// the other columns hold; losing a leading object marks the layout stale, and the next Fill
// assigns by geometry.
void RPGridLayout::Forget(const RPObjectRecord* object) {
  for (Entry& entry : entries_) {
    std::erase(entry.stacked, object);
    if (entry.leading == object) {
      entry.leading = nullptr;
      entry.shown = true;  // a column without its leading object hides nothing
      stale = true;
    }
  }
  // A later object could be created at the same address and would then be given the visibility
  // saved for this one.
  std::erase_if(hiddenVisible_, [&](const auto& hidden) { return hidden.first == object; });
}

// Numbers the leading columns 10, 20, 30 from left to right and rebuilds the table's tab order to
// match. A single right-to-left column among them leaves the whole order as it is.
void RPGridLayout::RenumberTabOrder() {
  RPInstance& instance = owner_;
  for (const Entry& entry : entries_) {
    if (entry.leading != nullptr && entry.leading->kind == ObjectKind::Column &&
        entry.leading->flags.Has(ObjectFlag::RightToLeft)) {
      return;
    }
  }
  if (instance.table == nullptr) return;
  RPTableRecord& table = *instance.table;
  // The current entry is remembered by its object, because its index may mean another column once
  // the order is rebuilt.
  RPObjectRecord* current = table.currentEntry < table.tabOrder.size() ? table.tabOrder[table.currentEntry] : nullptr;
  std::vector<RPObjectRecord*> order;
  std::vector<RPObjectRecord*> zero;
  bool someUnnumbered = false;
  std::int16_t next = 10;
  for (const Entry& entry : entries_) {
    if (entry.leading == nullptr || entry.leading->kind != ObjectKind::Column) continue;
    std::int16_t& sequence = entry.leading->KindPart<RPColumnPart>().tabSequence;
    // Columns with these two values keep them and use up no number. Sequences 30, 0, 20 become 10,
    // 0, 20, and the tab order is first, third, then second column, with an ordered count of 2. A
    // leading column with 32766 is not put in the order at all.
    if (sequence == 0 || sequence == 32766) {
      someUnnumbered = true;
      if (sequence == 0) zero.push_back(entry.leading);
      continue;
    }
    sequence = next;
    next = static_cast<std::int16_t>(next + 10);
    order.push_back(entry.leading);
  }
  table.tabOrderedCount = static_cast<std::int16_t>(order.size());
  if (someUnnumbered) order.insert(order.end(), zero.begin(), zero.end());
  // Column objects that lead no column keep their places after the columns.
  for (RPObjectRecord* object : table.tabOrder) {
    if (std::find(order.begin(), order.end(), object) == order.end() && ColumnOf(object) < 0) order.push_back(object);
  }
  table.tabOrder = std::move(order);
  if (current != nullptr) {
    const auto at = std::find(table.tabOrder.begin(), table.tabOrder.end(), current);
    const std::uint16_t previous = table.currentEntry;
    // 65535 stands for no current entry, when the object has dropped out of the order. The edit
    // control is refreshed only if the index really changed.
    table.currentEntry = at == table.tabOrder.end() ? 65535 : static_cast<std::uint16_t>(at - table.tabOrder.begin());
    if (table.currentEntry != previous && instance.presentation != nullptr) {
      instance.presentation->RefreshEditControl(table.currentRow, static_cast<std::int16_t>(table.currentEntry), true,
                                                true, -1, false);
    }
  }
}

// Arranges the columns of a nested child that starts pageOffset pixels into the parent's page.
// Positions are written relative to the child, while breaks are judged on the page. childX and
// pageOffset are changed when the whole child moves on to the next page; the answer is the widest
// extent in units.
std::int64_t RPGridLayout::ArrangeForNestedRow(const RPNestedGridPages& pages, std::int64_t& childX,
                                               std::int64_t& pageOffset) {
  RPInstance& child = owner_;
  const std::int64_t width = pages.available;
  const bool tree = child.tree != nullptr;
  std::int64_t limit = width;
  std::int64_t p = 2;
  bool firstPage = true;
  std::int64_t pagesAcross = 0;
  std::int64_t widest = 0;
  const std::int64_t childMargins =
      rpPixelsToUnitsX(child, std::int32_t{child.view.marginLeft} + std::int32_t{child.view.marginRight});
  const std::int64_t step = pages.preview ? width + pages.margins : width;
  const auto units = [&](std::int64_t pixels) {
    return std::int64_t{
        rpPixelsToUnitsX(child, static_cast<std::int32_t>(std::clamp<std::int64_t>(pixels, INT32_MIN, INT32_MAX)))};
  };
  const auto upperHeader = [&](const RPObjectRecord& object) {
    return object.band != nullptr && !child.headers.empty() && object.band != child.headers.back().get() &&
           std::any_of(child.headers.begin(), child.headers.end(),
                       [&](const auto& h) { return h.get() == object.band; });
  };
  for (std::size_t c = 0; c < inUse_; ++c) {
    Entry& entry = entries_[c];
    if (entry.leading == nullptr) continue;
    std::int64_t w = Pixels(child, *entry.leading, GobGeometry::Width);
    if (c == 0 && tree) w += TreeIndentPixels(child, static_cast<std::int32_t>(child.groups.size()));
    bool first = true;
    for (RPObjectRecord* object : entry.stacked) {
      const bool handled = object->kind == ObjectKind::Column || object->kind == ObjectKind::Compute ||
                           object->kind == ObjectKind::Text || object->kind == ObjectKind::TableBlob ||
                           object->kind == ObjectKind::InkPicture;
      const bool firstObject = std::exchange(first, false);
      if (!handled) continue;
      // Without an available width there are no pages: nothing breaks.
      if (firstObject && width > 0 && (firstPage ? pageOffset : 0) + w + p > limit) {
        if (pages.preview) {
          limit += pages.margins;
          pagesAcross += (w + width - 1) / width;
        }
        p = limit + 2;
        limit += width;
        if (c == 0) {
          // The child itself starts on the next page.
          childX += width - pageOffset;
          pageOffset = width;
          p = 2;
        } else {
          firstPage = false;
        }
      }
      const std::int32_t level = tree && c == 0 ? BandGroupLevel(child, object->band) : -1;
      const std::int64_t t = level >= 0 ? TreeIndentPixels(child, level) : 0;
      // After a break p counts from the page's origin, so the child's offset is taken off: p 802
      // with an offset of 500 gives 302, which added to the child's start is 802 again.
      const std::int64_t position = t + p - (firstPage ? 0 : pageOffset);
      if (AttrRef* xSlot = rpGeometrySlot(*object, GobGeometry::X)) rpGridSetAttrPixels(child, *xSlot, position, false);
      if (upperHeader(*object)) continue;
      const std::int64_t extent = std::max<std::int64_t>(w - t, 0);
      if (AttrRef* wSlot = rpGeometrySlot(*object, GobGeometry::Width)) {
        // The leading object keeps the expression of its width; the stacked objects simply follow
        // the width worked out here.
        rpGridSetAttrPixels(child, *wSlot, extent, object == entry.leading);
      }
      if (IsShown(*object)) {
        widest = std::max(widest, units(position) - pagesAcross * childMargins + units(extent));
      }
    }
    if (w > 0) {
      // Without this test a width of 0 would keep the loop running forever, since it would take
      // nothing off w.
      if (width > 0) {
        while (w > width) {
          limit += step;
          p += step;
          w -= width;
        }
      }
      p += w + 2;
    }
  }
  return widest;
}

// order[i] names the old index of the column that comes to place i, so {2, 0, 1} puts the last of
// three first. A wrong size or an index out of range leaves the entries as they were. Neither
// inUse_ nor any position is updated here.
void RPGridLayout::Reorder(const std::vector<std::size_t>& order) {
  if (order.size() != entries_.size()) return;
  std::vector<Entry> reordered;
  reordered.reserve(entries_.size());
  for (const std::size_t i : order) {
    if (i >= entries_.size()) return;
    reordered.push_back(entries_[i]);
  }
  entries_ = std::move(reordered);
}

bool RPGridLayout::MoveColumn() {
  const std::int32_t f = grabbed, d = drop;
  const auto used = static_cast<std::int32_t>(inUse_);
  // `drop` names the column before which the grabbed one is inserted, so two values mean no
  // change: column 1 dropped at 1 or at 2 stays where it is. The last column dropped behind the
  // end stays too.
  if (f < 0 || d < 0 || f >= used || f == d || f == d - 1 || (d >= used && f == used - 1)) return false;
  RPInstance& instance = owner_;
  // In a tree the first column carries the group levels' objects.
  if (IsTree() && (f == 0 || d == 0)) {
    // When column 0 itself moves away, column 1 becomes the first. It exists, because the test
    // above has already turned away a lone column.
    const std::size_t newFirst = f == 0 ? 1 : static_cast<std::size_t>(f);
    auto& from = entries_[0].stacked;
    std::vector<RPObjectRecord*> keep;
    for (RPObjectRecord* object : from) {
      const std::int32_t level = BandGroupLevel(instance, object->band);
      // Objects of the group bands and the detail band pass to the new first column, where the
      // tree's indentation applies. The old leading object and the objects of headers, footer and
      // summary stay with their column.
      if (level >= 0 && level <= static_cast<std::int32_t>(instance.groups.size()) && object != entries_[0].leading) {
        entries_[newFirst].stacked.push_back(object);
      } else {
        keep.push_back(object);
      }
    }
    from = std::move(keep);
  }
  for (const auto& header : instance.headers) {
    auto& objects = header->objects;
    if (f >= static_cast<std::int32_t>(objects.size())) continue;
    // The object is held here while its slot is erased, so it survives and the plain pointers to
    // it in the entries remain valid.
    auto moved = std::move(objects[static_cast<std::size_t>(f)]);
    objects.erase(objects.begin() + f);
    const std::int32_t target = d > f ? d - 1 : d;
    if (d >= used || target >= static_cast<std::int32_t>(objects.size())) {
      objects.push_back(std::move(moved));
    } else {
      objects.insert(objects.begin() + target, std::move(moved));
    }
  }
  Entry entry = std::move(entries_[static_cast<std::size_t>(f)]);
  entries_.erase(entries_.begin() + f);
  // Taking the column out shifts those behind it one to the left: column 1 dropped at 4 lands at
  // index 3, whereas column 4 dropped at 1 lands at 1.
  const std::int32_t landing = f < d ? d - 1 : d;
  entries_.insert(entries_.begin() + std::min(landing, static_cast<std::int32_t>(entries_.size())), std::move(entry));
  // Shapes move along here, unlike when a layout is built, because the user has moved the column
  // they belong to.
  Arrange(false);
  return true;
}

bool rpIsGridStyle(const RPInstance& instance) {
  return IsGridStyle(instance.presentationStyle);
}

void rpBuildGridLayout(RPInstance& instance) {
  if (!rpIsGridStyle(instance) || instance.detail == nullptr) return;
  std::vector<RPObjectRecord*> leading;
  for (const auto& object : instance.detail->objects) {
    if (object->kind == ObjectKind::Column || object->kind == ObjectKind::Compute) leading.push_back(object.get());
  }
  // Shown columns first, then from left to right, for the first row.
  ScopedValue<std::int32_t> evaluating(instance.evaluationRow, 0);
  // The sort is stable, so columns with the same visibility and x keep their order in the detail
  // band from one build to the next.
  std::stable_sort(leading.begin(), leading.end(),
                   [&](RPObjectRecord* a, RPObjectRecord* b) { return rpSpreadSheetInitSort(instance, *a, *b) < 0; });
  auto layout = std::make_unique<RPGridLayout>(instance, std::move(leading));
  // The old layout is taken out of the instance but lives until the end, as Fill reads its
  // memberships. Until the new one is stored the instance has no layout, and the methods below
  // that test for one do nothing.
  std::unique_ptr<RPGridLayout> previous = std::move(instance.gridLayout);
  layout->Fill(previous.get(), true);
  instance.gridLayout = std::move(layout);
}

void RPRecordpane::RebuildGridLayout() {
  rpRebuildGridLayout(Instance());
}

void RPRecordpane::MarkGridLayoutStale() {
  if (Instance().gridLayout) Instance().gridLayout->stale = true;
}

// Has to be called while the object's address is still its own, before anything walks the columns
// again; the layout would otherwise follow a dangling pointer.
void RPRecordpane::GridObjectDestroyed(const RPObjectRecord& object) {
  if (Instance().gridLayout) {
    Instance().gridLayout->Forget(&object);
  }
}

bool RPRecordpane::GridVisibilityChanged(RPObjectRecord& object) {
  RPInstance& instance = Instance();
  return rpIsGridStyle(instance) && instance.gridLayout && instance.gridLayout->VisibilityChanged(&object);
}

}  // namespace rp
