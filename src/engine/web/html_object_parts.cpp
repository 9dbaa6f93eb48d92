/*
 * Gathers what the HTML writers need from object records, bands, drop-down children and buttons,
 * so that they need not know each record's own layout. A record is flattened into one set of
 * borrowed pointers, where null means the kind lacks that attribute. The functions keep no state
 * between calls, and the pointers they hand out stay owned by the object or instance passed in, so
 * they must not outlive it. The two button functions switch over the same action codes and have to
 * be changed together.
 */
#include "engine/web/html_object_parts.h"

#include "engine/core/band_record.h"
#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/data/code_table.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_operations.h"
#include "engine/data/table_record.h"
#include "engine/expr/attr_eval.h"
#include "engine/expr/opcode.h"
#include "engine/gobs/bitmap_gob.h"
#include "engine/gobs/button_gob.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/graph_gob.h"
#include "engine/gobs/group_box_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/shape_gob.h"
#include "engine/gobs/text_gob.h"
#include "engine/web/html/html_escaping.h"

namespace rp {
namespace {

// Borrows the raw pointers from the part's owning members. It works for any part type whose four
// members have these names, so a part lacking one fails to compile.
template <class Part>
void Geometry(RPWebObjectParts& parts, Part& part) {
  parts.x = part.x.get();
  parts.y = part.y.get();
  parts.width = part.width.get();
  parts.height = part.height.get();
}

// The background is taken by address, since the part holds it as a plain member. For kinds that
// pass through here it is therefore never null, while font and colour may be.
template <class Part>
void Look(RPWebObjectParts& parts, Part& part) {
  parts.font = part.font.get();
  parts.background = &part.background;
  parts.colour = part.colour.get();
}

// Columns, computed fields and texts: placed, drawn, linked and aligned alike.
template <class Part>
void TextLike(RPWebObjectParts& parts, Part& part) {
  Geometry(parts, part);
  Look(parts, part);
  parts.link = part.htmlLink.get();
  parts.valueIsHtml = part.valueIsHtml.get();
  parts.appendedHtml = part.appendedHtml.get();
  parts.border = part.border.get();
  parts.alignment = part.alignment.get();
}

}  // namespace

RPWebObjectParts rpWebObjectParts(RPObjectRecord& object) {
  RPWebObjectParts parts;
  // A record without a part returns with all pointers null before any typed access to the part is
  // tried.
  if (object.part == nullptr) return parts;
  switch (object.kind) {
    case ObjectKind::Column: {
      auto& p = object.KindPart<RPColumnPart>();
      TextLike(parts, p);
      break;
    }
    case ObjectKind::Compute: {
      auto& p = object.KindPart<RPComputePart>();
      TextLike(parts, p);
      break;
    }
    case ObjectKind::Text: {
      auto& p = object.KindPart<RPTextPart>();
      TextLike(parts, p);
      break;
    }
    // A picture skips Look, so font, background and colour stay null and a writer must test them
    // before use.
    case ObjectKind::Bitmap: {
      auto& p = object.KindPart<RPBitmapPart>();
      Geometry(parts, p);
      parts.link = p.htmlLink.get();
      parts.appendedHtml = p.appendedHtml.get();
      parts.border = p.border.get();
      break;
    }
    // A button's alignment comes from its own hTextAlign member, which is why TextLike does not
    // fit. Its link and HTML attributes stay null.
    case ObjectKind::Button: {
      auto& p = object.KindPart<RPButtonPart>();
      Geometry(parts, p);
      Look(parts, p);
      parts.border = p.border.get();
      parts.alignment = p.hTextAlign.get();
      break;
    }
    case ObjectKind::GroupBox: {
      auto& p = object.KindPart<RPGroupBoxPart>();
      Geometry(parts, p);
      Look(parts, p);
      parts.border = p.border.get();
      break;
    }
    // The three shapes share one part type. Only geometry and background are filled in; border
    // stays null.
    case ObjectKind::Rectangle:
    case ObjectKind::RoundRectangle:
    case ObjectKind::Ellipse: {
      auto& p = object.KindPart<RPShapePart>();
      Geometry(parts, p);
      parts.background = &p.background;
      break;
    }
    case ObjectKind::Graph: {
      auto& p = object.KindPart<RPGraphPart>();
      Geometry(parts, p);
      parts.border = p.border.get();
      break;
    }
    default:
      break;
  }
  return parts;
}

RPColumnPart* rpWebColumnPart(RPObjectRecord* object) {
  if (object == nullptr || object->kind != ObjectKind::Column || object->part == nullptr) return nullptr;
  return &object->KindPart<RPColumnPart>();
}

// An index outside the record list falls back to the column's own style: with two edit records,
// indexes 0 and 1 use the record's flags, while -1 and 2 use column.editStyle. The sign is tested
// before the cast, because a negative index would turn into a huge unsigned one.
std::uint32_t rpWebEditStyle(const RPInstance& instance, const RPColumnPart& column) {
  if (column.editRecord >= 0 && static_cast<std::size_t>(column.editRecord) < instance.editRecords.size()) {
    return instance.editRecords[static_cast<std::size_t>(column.editRecord)].flags;
  }
  return column.editStyle;
}

const RPCodeTable* rpWebCodeTable(RPInstance& instance, const RPColumnPart& column) {
  return rpColumnCodeTable(instance, column.column);
}

bool rpWebCallsBitmap(const RPObjectRecord& compute) {
  if (compute.kind != ObjectKind::Compute || compute.part == nullptr) return false;
  // The kind test above is what makes this unchecked downcast valid.
  const auto& part = static_cast<const RPComputePart&>(*compute.part);
  if (part.expression == nullptr || part.expression->expression == nullptr) return false;
  const RPExprNode& node = *part.expression->expression;
  // Only the root node of the expression is examined. A bitmap call nested deeper counts only if
  // the root's own value kind is Bitmap.
  return node.opcode == op::kBitmap || node.valueKind == ValueKind::Bitmap;
}

// Uses the same index test as rpWebEditStyle. The child returned is still owned by the edit
// record, so the caller must not delete it.
RPInstance* rpWebDropDownChild(const RPInstance& instance, const RPColumnPart& column) {
  if (column.editRecord < 0 || static_cast<std::size_t>(column.editRecord) >= instance.editRecords.size()) {
    return nullptr;
  }
  return instance.editRecords[static_cast<std::size_t>(column.editRecord)].dropDownChild.get();
}

// The text is cleared before the tests, so an early false never leaves the previous item's text
// behind. A result of 0 from rpItemString still counts as a value; only a negative one gives
// false.
bool rpWebChildItem(RPInstance& child, std::int32_t row, int column, std::u16string& text) {
  text.clear();
  if (child.table == nullptr || column < 1) return false;
  return rpItemString(*child.table, row, column, static_cast<int>(BufferId::Primary), false, text) >= 0;
}

// Columns are searched from 1, which leaves 0 free to mean "not found". If names repeat, the
// lowest number wins.
int rpWebChildColumn(const RPInstance& child, const std::optional<std::u16string>& name) {
  if (!name || child.table == nullptr) return 0;
  for (int c = 1; c < child.table->ColumnCount(); ++c) {
    if (child.table->columns[static_cast<std::size_t>(c)].name == *name) return c;
  }
  return 0;
}

std::int32_t rpWebChildRowCount(const RPInstance& child) {
  return child.table != nullptr && child.table->primary != nullptr ? child.table->primary->RowCount() : 0;
}

// The fixed bands are compared by address first and the groups last. Only a group match writes
// level, so a caller that reads it for other bands must set it beforehand. A null band matches
// nothing and ends as GroupTrailer.
void rpWebBandKind(const RPInstance& i, const RPBandRecord* band, std::int32_t& kind, std::int32_t& level) {
  if (band != nullptr && band == i.detail.get()) {
    kind = static_cast<std::int32_t>(RPWebBandKind::Detail);
    return;
  }
  bool header = band != nullptr && (band == i.background.get() || band == i.foreground.get());
  for (const auto& h : i.headers) header = header || (band != nullptr && h.get() == band);
  if (header) {
    kind = static_cast<std::int32_t>(RPWebBandKind::Header);
    return;
  }
  if (band != nullptr && band == i.footer.get()) {
    kind = static_cast<std::int32_t>(RPWebBandKind::Footer);
    return;
  }
  if (band != nullptr && band == i.summary.get()) {
    kind = static_cast<std::int32_t>(RPWebBandKind::Summary);
    return;
  }
  // Preset for both the trailer match and a band that is not found, so the trailer branch below
  // only has to set the level.
  kind = static_cast<std::int32_t>(RPWebBandKind::GroupTrailer);
  for (const auto& group : i.groups) {
    if (band != nullptr && group->header.get() == band) {
      kind = static_cast<std::int32_t>(RPWebBandKind::GroupHeader);
      level = group->level;
      return;
    }
    if (band != nullptr && group->trailer.get() == band) {
      level = group->level;
      return;
    }
  }
}

// The ButtonRendering codes are those whose name depends on k in rpWebButtonActionName, and the
// QueryMode codes those that depend on q. The InputForm codes 10 to 13 have a name whatever the
// flags are.
RPWebButtonSwitch rpWebButtonSwitch(std::int32_t code) {
  switch (code) {
    case 3:
    case 8:
    case 9:
    case 14:
    case 15:
    case 16:
    case 17:
      return RPWebButtonSwitch::ButtonRendering;
    case 10:
    case 11:
    case 12:
    case 13:
      return RPWebButtonSwitch::InputForm;
    case 18:
    case 19:
    case 20:
      return RPWebButtonSwitch::QueryMode;
    default:
      return RPWebButtonSwitch::None;
  }
}

// Null means no action is written, either because the code is unknown or because its flag is off:
// code 8 gives "Sort" with k set and null without it. The names are literals, so the pointer stays
// valid.
const char16_t* rpWebButtonActionName(std::int32_t code, bool k, bool q) {
  switch (code) {
    case 1:
    case 2:
      return u"Retrieve";
    case 3:
      return k ? u"Cancel" : nullptr;
    case 4:
      return u"PageNext";
    case 5:
      return u"PagePrior";
    case 6:
      return u"PageFirst";
    case 7:
      return u"PageLast";
    case 8:
      return k ? u"Sort" : nullptr;
    case 9:
      return k ? u"Filter" : nullptr;
    case 10:
      return u"DeleteRow";
    case 11:
      return u"AppendRow";
    case 12:
      return u"InsertRow";
    case 13:
      return u"Update";
    case 14:
      return k ? u"SaveRowsAs" : nullptr;
    case 15:
      return k ? u"Print2" : nullptr;
    case 16:
      return k ? u"Preview" : nullptr;
    case 17:
      return k ? u"Ruler" : nullptr;
    case 18:
      return q ? u"QueryModeOn" : nullptr;
    case 19:
      return q ? u"QuerySortOn" : nullptr;
    case 20:
      return q ? u"QueryClear" : nullptr;
    default:
      return nullptr;
  }
}

// With first set, the pairs a = "x" and b = null append "a=x&b=NULL". With first false the result
// is "&a=x&b=NULL", which suits a buffer that already holds arguments. A pair without an attribute
// is written as NULL too.
void rpAppendLinkArguments(std::u16string& buffer, RPInstance& instance,
                           const std::vector<std::pair<std::u16string, AttrRef>>& pairs, bool first) {
  for (const auto& [name, value] : pairs) {
    if (!first) buffer.push_back(u'&');
    first = false;
    buffer += name;
    buffer.push_back(u'=');
    const TextRef text = value != nullptr ? rpEvalStrAttr(instance, value.get()) : TextRef();
    rpAppendUrlEscaped(buffer, text.IsNull() ? std::u16string_view(u"NULL") : text.View());
  }
}

}  // namespace rp
