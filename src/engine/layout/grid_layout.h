#pragma once
// The column arrangement of the grid-like styles (grid, crosstab, grid tree): each column is led by a column or
// computed field of the detail band, and every object of the header, detail, footer, summary and group bands that
// lies horizontally inside a column belongs to it. Arranging places every object of every column again by
// rewriting its x and width attributes in the definition (the number before the tab of the attribute's text), so
// the definition always describes the arranged grid; it also hides the objects of hidden columns and renumbers
// the tab order of the columns in column order. Needs no window: a window-less object arranges the same way.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/expr/expr_node.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;
struct RPBandRecord;

// The pages a nested grid child is arranged across for one parent row: the width available on a page (0: no
// pages) and, in print preview, the parent's left plus right margin that stands between two pages.
struct RPNestedGridPages {
  std::int64_t available = 0;
  bool preview = false;
  std::int64_t margins = 0;
};

class RPGridLayout {
 public:
  struct Entry {
    RPObjectRecord* leading = nullptr;
    std::vector<RPObjectRecord*> stacked;  // the objects of every band in the column, in band order
    std::size_t cursor = 0;
    bool shown = true;
  };

  // One column per leading object, in the given order; nothing assigned yet.
  RPGridLayout(RPInstance& owner, std::vector<RPObjectRecord*> leading);
  virtual ~RPGridLayout();
  RPGridLayout(const RPGridLayout&) = delete;
  RPGridLayout& operator=(const RPGridLayout&) = delete;

  RPInstance& Owner() const { return owner_; }

  // Assigns every object of every band to a column (with `previous`, its memberships are taken over instead), then
  // applies the columns' visibility, trims the hidden columns at the end and arranges the columns. With
  // `keepShapes`, shapes, buttons, group boxes and lines keep their positions.
  void Fill(const RPGridLayout* previous, bool keepShapes);
  // Places every stacked object of every column again (see the file comment).
  void Arrange(bool keepShapes);
  // Each column's shown flag from its leading object; the other objects of a hidden column are hidden, those of a
  // shown one get their own visibility back.
  void ApplyColumnVisibility();
  // The columns in use end with the last shown column; hidden columns after it stay entries.
  void TrimHiddenColumns();
  // Columns of tab order other than 0 and 32766 get 10, 20, 30 ... in column order, and the table's tab order
  // follows; nothing when a leading column is right-to-left.
  void RenumberTabOrder();
  // Arranges the columns of a nested grid child (the owner) for one row of its parent: the columns follow each
  // other from the child's left edge, and one that does not fit into the rest of a page starts the next page (the
  // first column moves the whole child there: `childX` and `pageOffset`, the child's start within its page, grow).
  // Positions and widths are written as constants. Answers the child's widest extent in its units.
  std::int64_t ArrangeForNestedRow(const RPNestedGridPages& pages, std::int64_t& childX, std::int64_t& pageOffset);
  // Puts the entries in the given order (a permutation of their indices); what is stacked in them goes along.
  void Reorder(const std::vector<std::size_t>& order);
  // Moves the grabbed column to the drop position and arranges; false when that changes nothing. The caller
  // repaints.
  bool MoveColumn();
  // Whether a leading object's visibility now differs from its column's shown flag; an object stacked in a
  // hidden column is hidden again.
  bool VisibilityChanged(RPObjectRecord* object);
  // Lets go of an object about to be destroyed: it leaves every column it is stacked in, and the layout holds
  // nothing of it; a leading object that goes makes the layout stale, so that the next one assigns every object
  // anew.
  void Forget(const RPObjectRecord* object);

  // A column's x and width in pixels, column 0 less (and more) the tree indentation of the detail level.
  std::int32_t ColumnX(std::size_t column) const;
  std::int32_t ColumnWidth(std::size_t column) const;

  std::size_t InUse() const { return inUse_; }
  std::size_t EntryCount() const { return entries_.size(); }
  Entry& EntryAt(std::size_t i) { return entries_[i]; }
  const Entry& EntryAt(std::size_t i) const { return entries_[i]; }
  RPObjectRecord* ObjectAt(std::size_t i) const { return i < entries_.size() ? entries_[i].leading : nullptr; }
  // The column that leads with `object`, or -1.
  std::int32_t ColumnOf(const RPObjectRecord* object) const;
  // Stacked-object cursor of column i: the first object (null when empty) and the next one (null at the end).
  RPObjectRecord* RewindColumn(std::size_t i);
  RPObjectRecord* NextInColumn(std::size_t i);

  // Mouse interaction state.
  std::int16_t grabbed = -1;     // the column whose border or heading is under the mouse or being dragged
  std::int16_t drop = -1;        // where the grabbed column is to be moved
  std::int16_t resizeLine = -1;  // window x of the inverted mark
  bool pressed = false;
  bool stale = false;  // the layout no longer matches the definition and is built anew
  bool heading = false;
  std::int16_t dropPane = 0;
  void ResetState() {
    grabbed = drop = resizeLine = -1;
    stale = false;
  }

 private:
  void Assign(RPBandRecord& band, bool stackOfHeaders);
  bool IsTree() const;
  void Hide(RPObjectRecord& object, const RPObjectRecord& leading);
  void Unhide(RPObjectRecord& object);

  RPInstance& owner_;
  std::vector<Entry> entries_;
  std::size_t inUse_ = 0;
  // The visible attributes that hiding a column replaced, to give back when it is shown again.
  std::unordered_map<RPObjectRecord*, AttrRef> hiddenVisible_;
};

// Stores a pixel value in a horizontal attribute of the arrangement (a shared one is copied first): its units become
// the constant and the number in its text; with `keepExpression` the text keeps what follows its tab, else the
// attribute becomes that constant.
void rpGridSetAttrPixels(RPInstance& instance, AttrRef& slot, std::int64_t pixels, bool keepExpression);

// Builds the instance's layout for the grid-like styles (leading objects: the detail band's columns and computed
// fields from left to right) and arranges it; nothing for other styles.
void rpBuildGridLayout(RPInstance& instance);
// Whether the instance's style arranges its objects in grid columns.
bool rpIsGridStyle(const RPInstance& instance);

}  // namespace rp
