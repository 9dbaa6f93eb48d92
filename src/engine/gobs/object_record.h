#pragma once
// Object records: the compiled description of every object placed in a band. A record is built by its kind's clause
// parser, owned by its band's object list and stored in the compiled form; the live gob (RPGob) reads and writes
// its attributes. This header holds what every kind shares; each kind adds its own part.

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/flag_word.h"
#include "engine/expr/expr_node.h"

namespace rp {

struct RPBandRecord;
struct RPObjectRecord;

// The kinds of object, with their stored numbers.
enum class ObjectKind : std::uint16_t {
  Bitmap = 0,
  Column = 1,
  Compute = 2,
  Ellipse = 3,
  Line = 4,
  Rectangle = 5,
  RoundRectangle = 6,
  Text = 7,
  TableBlob = 8,
  Graph = 9,
  Crosstab = 10,
  Report = 11,
  Ole = 12,
  Button = 13,
  GroupBox = 14,
  InkPicture = 15,
};
inline constexpr int kObjectKindCount = 16;

enum class ObjectFlag : std::uint16_t {
  RightToLeft = 0x0010,
  WidthAutosize = 0x0020,  // columns and computed fields
  HideSnaked = 0x0040,
  SlideUpDirectlyAbove = 0x0080,
  SlideUpAllAbove = 0x0100,  // never together with SlideUpDirectlyAbove
  SlideLeft = 0x0200,
  SizeToDisplay = 0x0400,  // does not count for the widest object extent
  HeightAutosize = 0x0800,
  LabelCopy = 0x1000,  // a copy made by the label style
  Moveable = 0x2000,
  Resizeable = 0x4000,
};

// The tooltip attributes every object has, in their stored order.
struct RPTooltipPart {
  AttrRef enabled, tip, title, isBubble, textColor, backColor, icon, maxWidth, transparency, delayVisible, delayInitial,
      hasCloseButton, position;
};

// html.link, html.linktarget and html.linkargs of the kinds that have them.
struct RPHtmlLink {
  AttrRef link;
  AttrRef target;
  std::u16string arguments;
  bool hasArguments = false;
  std::vector<std::pair<std::u16string, AttrRef>> pairs;
};

// An object that a crosstab made from a template object of its definition copy, with the column group whose value
// columns it reads (0 for an object made once), and the result column whose header values its "@" placeholders
// show, with the header level of its band (0 for none).
struct RPCrosstabResult {
  RPObjectRecord* record = nullptr;
  std::int32_t group = 0;
  std::int32_t headerColumn = 0;
  std::int32_t headerLevel = 0;
};

// The part of a record that only its kind has; each kind derives its own.
struct RPObjectKindPart {
  virtual ~RPObjectKindPart() = default;
};

struct RPObjectRecord {
  RPObjectRecord();
  RPObjectRecord(const RPObjectRecord&) = delete;
  RPObjectRecord& operator=(const RPObjectRecord&) = delete;
  ~RPObjectRecord();

  std::u16string name;  // lower-cased; empty when unnamed
  AttrRef visible;      // null: always visible
  RPBandRecord* band = nullptr;
  AttrRef tag;
  AttrRef pointer;
  ObjectKind kind = ObjectKind::Text;
  FlagWord<ObjectFlag, std::uint16_t> flags;
  RPTooltipPart tooltip;
  std::unique_ptr<RPObjectKindPart> part;
  // A template of a crosstab's definition copy: the result objects of the crosstab's latest rebuild made from it,
  // in the order they were made. Not owned; the rebuild that destroys them empties the list.
  std::vector<RPCrosstabResult> crosstabResults;

  template <class Part>
  Part& KindPart() {
    assert(dynamic_cast<Part*>(part.get()) != nullptr && "the record has a kind part of this kind");
    return static_cast<Part&>(*part);
  }
};

}  // namespace rp
