#pragma once
// The live gobs (RPGob): one per object record, made by the band object (RPBand::CreateGob). A gob reads and
// writes its record's attributes through its kind's attribute table, which its clause parser, Describe, Modify and
// WriteSyntax all walk, and through the attribute objects the kind has (background, effects, font, pen, brush and
// the tooltip every gob has).

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/keyword_table.h"
#include "engine/core/object.h"
#include "engine/gobs/attribute_values.h"
#include "engine/gobs/object_generation_option.h"
#include "engine/gobs/object_record.h"
#include "runtime/text/text_basics.h"

namespace rp {

struct RPCompileContext;
struct RPModifyContext;
struct RPInstance;
struct RPSyntaxOutput;
struct RPColumnDef;
class RPTooltip;
class RPBackground;
class RPEffects;
class RPFont;
class RPPen;
class RPBrush;

// The attribute parts a kind's record holds; null for the parts the kind does not have.
struct RPGobParts {
  RPGobBackground* background = nullptr;
  RPEffectsPart* effects = nullptr;
  std::shared_ptr<RPFontRecord>* font = nullptr;
  RPPenPart* pen = nullptr;
  RPBrushPart* brush = nullptr;
  std::unique_ptr<RPHtmlLink>* htmlLink = nullptr;
  AttrRef* format = nullptr;  // a display format that the kind reads itself (outside its table); its unit kind
                              // holds the data type it formats
};

// The kind part of a gob's record.
struct RPGobKindPart : RPObjectKindPart {
  virtual RPGobParts Parts() = 0;
};

// How an attribute of a kind's table is read, described and modified.
enum class GobRead : std::uint8_t {
  Value,         // an attribute value (quoted text) of the row's value kind and unit kind
  Name,          // a word, stored lower-cased
  Band,          // a band name; set by the clause only
  FlagNumber,    // a number: nonzero sets the row's flag; described "1" or "0"
  FlagYesNo,     // yes or no sets or clears the row's flag; described "yes" or "no"
  SlideUp,       // allabove, directlyabove or no
  Number,        // a plain 32-bit number (accessiblerole)
  LinkArgs,      // html.linkargs: the argument text of the HTML link block
  DescribeOnly,  // type and attributes: answered by describe, refused by the clause and by modify
  Text,          // a quoted string kept as plain text (not an attribute value); empty: none
  Option,        // a plain 32-bit number; described "%d"; modify refuses an unreadable value or one above `limit`
  YesNoOption,   // a plain 32-bit number read and described as yes or no (1 or 0)
  BlobColumn,    // the 1-based number of the blob column the object shows; described "%d", not modifiable
  Refused,       // listed, but refused by the clause, describe and modify
  Discarded,     // a text attribute read by the clause and dropped; describe and modify answer 1
};

// The role an attribute plays in the object's geometry.
enum class GobGeometry : std::uint8_t { None, X, Y, Width, Height, Border, EndX, EndY };

struct GobRow {
  std::u16string_view keyword;  // upper case; written lower-cased
  GobRead read = GobRead::Value;
  AttrRef* (*slot)(RPObjectRecord& record, bool make) = nullptr;  // Value rows; null when there is no place
  std::int16_t valueKind = 36;
  UnitKind unit = UnitKind::None;
  ObjectFlag flag{};
  bool listed = true;     // named by describe of "attributes"
  bool required = false;  // a clause without it fails
  bool written = true;    // written by the kind in table order (the common attributes are written before)
  GobGeometry geometry = GobGeometry::None;
  std::int32_t* (*number)(RPObjectRecord& record) = nullptr;  // Number rows
  std::u16string_view describeDefault = {};                   // answer for an attribute not set; empty: "?"
  bool tracksPointer = false;         // reading or setting it makes the instance track the mouse pointer
  bool tracksPointerWhenSet = false;  // setting it by a modify (not by the clause) makes the instance track it
  bool releasesPicture = false;       // modify: the picture painting keeps for the object is loaded again
  bool clearWhenUnreadable = false;   // modify: an unreadable value removes the attribute and succeeds
  bool refreshWhenAutosized = false;  // modify: nested reports are refreshed when the height is autosized
  bool passesToDisplay = false;       // modify: a crosstab display passes the change on to the object's copies
  std::u16string* (*text)(RPObjectRecord& record) = nullptr;  // Text rows
  bool escapedAnswer = false;  // Text: describe answers the text escaped as the syntax writes it
  std::int32_t limit = -1;     // Option: modify takes 0 to `limit` only; -1 any number
  bool fixed = false;          // modify answers 1
  bool answers = true;         // describe answers it; false: describe answers 1
  bool digitAnswer = false;    // YesNoOption: described "1" or "0"
  RPObjectGenerationOption generation = RPObjectGenerationOption::None;  // what syntax generation sets from it
};

enum class AttributeGroup : std::uint8_t { Background, Effects, Tooltip, Font, Pen, Brush };

// Everything that tells one kind from another.
struct GobKindTable {
  ObjectKind kind;
  std::u16string_view clause;                 // the clause keyword and the answer to "type"
  std::span<const GobRow> rows;               // own attributes in writing order, common ones anywhere
  std::span<const RPKeywordEntry> names;      // the listed keywords of `rows`, sorted
  std::span<const AttributeGroup> readOrder;  // clause, describe and modify ask the attribute objects so
  std::span<const AttributeGroup> writeOrder;
  std::span<const AttributeGroup> listedGroups;  // named after the kind's own by describe of "attributes"
  std::int32_t recordSize;
  bool borderWidens;        // the border style adds its allowance to the widest object extent
  bool keepLoneLinkTarget;  // an html.linktarget without html.link or html.linkargs is kept
  std::unique_ptr<RPGobKindPart> (*makePart)();
  // A kind whose clause reads more than its rows: a keyword that is not a row is handed, after its "=", to
  // `readMore` (1 read, 0 unreadable or refused, -1 unknown); `finishClause` checks and completes the record after
  // the loop and may choose the band (0, or 1 to fail the clause). Null for the kinds that need neither.
  int (*readMore)(RPCompileContext& context, RPObjectRecord& record, std::u16string_view keyword) = nullptr;
  int (*finishClause)(RPCompileContext& context, RPObjectRecord& record, RPBandRecord*& band) = nullptr;
  // The extent the record adds to the widest object extent, when the kind does not take it from its geometry rows.
  std::int32_t (*clauseExtent)(RPCompileContext& context, RPObjectRecord& record) = nullptr;
  // GetBorder answers the border attribute; false for the kinds whose border is only written and described (it
  // answers 0 whatever the attribute says).
  bool bordersInLayout = true;
};

// The listed keywords of a kind table, sorted, for describe of "attributes".
template <std::size_t Listed, std::size_t N>
consteval std::array<RPKeywordEntry, Listed> rpGobNames(const std::array<GobRow, N>& rows) {
  std::array<RPKeywordEntry, Listed> names{};
  std::size_t n = 0;
  for (std::size_t i = 0; i < N; ++i) {
    if (rows[i].listed) {
      if (n == Listed) {
        throw "more listed rows than names";
      }
      names[n++] = {rows[i].keyword, static_cast<std::int16_t>(i), true};
    }
  }
  if (n != Listed) {
    throw "fewer listed rows than names";
  }
  for (std::size_t i = 1; i < Listed; ++i) {
    for (std::size_t j = i; j > 0 && runtime::shCompareKeyword(names[j].name, names[j - 1].name) < 0; --j) {
      std::swap(names[j], names[j - 1]);
    }
  }
  return names;
}

// The listed keywords of a kind table followed by those of the kind's own keyword tables (rows with a `keyword`,
// and a `listed` flag where they have one), numbered on after `names`, sorted: describe of "attributes" for the
// kinds whose clause reads more than its rows.
template <class... Tables>
std::vector<RPKeywordEntry> rpListedKeywords(std::span<const RPKeywordEntry> names, const Tables&... tables) {
  std::vector<RPKeywordEntry> all(names.begin(), names.end());
  auto code = static_cast<std::int16_t>(all.size());
  const auto add = [&](const auto& table) {
    for (const auto& row : table) {
      if constexpr (requires { row.listed; }) {
        if (!row.listed) continue;
      }
      all.push_back({row.keyword, code++, true});
    }
  };
  (add(tables), ...);
  std::sort(all.begin(), all.end(), [](const RPKeywordEntry& a, const RPKeywordEntry& b) {
    return runtime::shCompareKeyword(a.name, b.name) < 0;
  });
  return all;
}

// The row of a kind's own keyword table whose keyword is `keyword` (compared without regard to case), or null.
template <class Rows>
auto rpFindKeywordRow(const Rows& rows, std::u16string_view keyword) -> decltype(&*std::begin(rows)) {
  for (const auto& row : rows) {
    if (runtime::shCompareKeyword(row.keyword, keyword) == 0) {
      return &row;
    }
  }
  return nullptr;
}

// The attribute table of an object kind; null for a kind number no object has.
const GobKindTable* rpGobKindTable(ObjectKind kind);

// Which attribute values of an object record `rpBindObjectAggregates` binds.
enum class AggregateBinding : std::uint8_t {
  ComputedValue,  // the expression of a computed field
  Attributes,     // every other attribute value of the kind's table
};
// Moves the aggregates of the record's attribute values that `which` names into the instance's aggregate lists,
// leaving references in their place. Answers how many values held aggregates; a value whose aggregates could not
// all be bound keeps the rest, which evaluate as null.
int rpBindObjectAggregates(RPInstance& instance, RPObjectRecord& record, AggregateBinding which);
// Binds the aggregates of the items of an expression list (a graph's values, an OLE object's targets) into the
// instance's object list and sets [first, end) to the entries they took: empty, at 0, without a list or without
// aggregates. True when any were bound.
bool rpBindListAggregates(RPInstance& instance, const AttrRef& list, std::uint32_t& first, std::uint32_t& end);

class RPGob : public RPVisualObject {
 public:
  // Makes the attribute objects over the record's parts (none for a null record).
  RPGob(RPObjectRecord* record, const GobKindTable& table);
  ~RPGob() override;

  // Done when answered; NotMine for an attribute unknown to the object, Refused for one that cannot be answered.
  RPAnswer Describe(RPSyntaxOutput& output, std::u16string_view attribute) override;
  // Done when done; NotMine for an unknown attribute; Refused for one that cannot be modified or a value that cannot
  // be read (the record is then unchanged).
  RPAnswer Modify(RPModifyContext& context, std::u16string_view attribute) override;
  void WriteSyntax(RPSyntaxOutput& output) override;

  // Unlinks the record from its band record and frees it; the gob is left without a record, for its owner to
  // delete.
  virtual void Destroy(RPModifyContext& context);
  // Recompiles every attribute value of the record, its attribute objects' included, from its source text against
  // the instance's expression context (a computed field's expression as any kind, the others in their own), and
  // registers the record's dependencies again. A value whose text no longer compiles is left unset.
  virtual void RebindExpressions(RPInstance& instance);
  // Releases the compiled expressions of the attribute objects; the record stays linked.
  virtual void FreeAttributeObjects(RPModifyContext& context);

  // Geometry, in the definition's units: the constant values of the attributes (an expression's constant part),
  // as the grid styles' column lines read them. What a row shows (evaluated for the row, in pixels, slid and
  // auto-sized) is layout's rpObjectBox; measuring content is layout's rpObjectHeightInRow.
  virtual std::int32_t GetX(RPInstance& instance);
  virtual std::int32_t GetY(RPInstance& instance);
  virtual std::int32_t GetWidth(RPInstance& instance);
  virtual std::int32_t GetHeight(RPInstance& instance);
  // Left, top, right and the height (not the bottom); returns the height.
  virtual std::int32_t GetRect(RPInstance& instance, std::int32_t out[4]);
  virtual std::int16_t GetBorder(RPInstance& instance);
  // The constant x and width converted to pixels, without evaluation.
  std::int32_t GetDesignX(RPInstance& instance);
  std::int32_t GetDesignWidth(RPInstance& instance);
  // Marks the position and size attributes (and the font's sizes) for evaluation on their next read, and the
  // font, pen and brush of the paint service for re-creation.
  virtual void InvalidateAttributes();
  std::int32_t GetRecordSize() const { return table_.recordSize; }
  // The measured extent that layout stores for columns and computed fields; 0 until measured.
  std::int32_t GetDesignExtent() const { return designExtent_; }
  void SetDesignExtent(std::int32_t value) { designExtent_ = value; }
  // The print-preview correction of a measured value: 0.0 unless the instance is in print preview.
  double GetZoomedExtentDelta(const RPInstance* instance, std::int32_t value) const;

  RPObjectRecord* Record() const { return record_; }
  // The attribute of the kind's geometry row `geometry` (x, y, width, height ...), or null when the kind has none.
  AttrRef* GeometrySlotOf(GobGeometry geometry) const { return GeometrySlot(geometry); }
  const GobKindTable& Table() const { return table_; }
  RPTooltip* Tooltip() const { return tooltip_.get(); }

  // The common attributes, in the order and form every kind writes them: name, visible, pointer, tag, the flags,
  // slideup and the band.
  static void WriteCommonSyntax(RPSyntaxOutput& output, const RPObjectRecord& record);
  // html.link, html.linkArgs (escaped) and html.linkTarget of a link block; nothing for none.
  static void WriteHtmlLinkSyntax(RPSyntaxOutput& output, const RPHtmlLink* link);
  static RPAnswer DescribeBand(RPSyntaxOutput& output, const RPObjectRecord* record);
  static RPAnswer DescribeSlideLeft(RPSyntaxOutput& output, const RPObjectRecord* record);
  static RPAnswer DescribeSlideUp(RPSyntaxOutput& output, const RPObjectRecord* record);
  // 0 done; 1 for a null record or a value that is not a yes/no word (slideleft) or a slide-up word (slideup).
  static RPAnswer ModifySlideLeft(RPModifyContext& context, RPObjectRecord* record);
  static RPAnswer ModifySlideUp(RPModifyContext& context, RPObjectRecord* record);
  // Keeps the instance's widest object extent after a modify of x, width or border (rpWidenObjectExtent).
  static void ModifyPosition(RPModifyContext& context, const RPObjectRecord& record, const AttrRef& x,
                             const AttrRef& width, const AttrRef& border);

 protected:
  RPObject* AttributeObject(AttributeGroup group) const;
  // The attribute of the row with `geometry`, or null.
  AttrRef* GeometrySlot(GobGeometry geometry) const;
  std::int32_t GeometryValue(GobGeometry geometry) const;

 private:
  RPAnswer DescribeRow(RPSyntaxOutput& output, const GobRow& row);
  RPAnswer ModifyRow(RPModifyContext& context, const GobRow& row);

  RPObjectRecord* record_;
  const GobKindTable& table_;
  std::int32_t designExtent_ = 0;
  std::unique_ptr<RPTooltip> tooltip_;
  std::unique_ptr<RPBackground> background_;
  std::unique_ptr<RPEffects> effects_;
  std::unique_ptr<RPFont> font_;
  std::unique_ptr<RPPen> pen_;
  std::unique_ptr<RPBrush> brush_;
};

// Reads an object clause of `table`'s kind and links the record into its band. 0, or 1 when an attribute is
// unknown, unreadable or refused, a required attribute is missing or no band was given (no record is kept).
int rpParseGobClause(RPCompileContext& context, const GobKindTable& table);

// How far right the record reaches: x plus width (the larger x end for a line), or what the kind computes, with
// the border allowance of the kinds whose border widens them.
std::int32_t rpGobRecordExtent(RPCompileContext& context, const GobKindTable& table, RPObjectRecord& record);
// Links a newly parsed record into `band` (appended; in the label style before the first label copy), widens the
// instance's widest object extent by `extent` plus the border allowance, counts and registers its name. Without a
// band the compile's syntax error is stored and 1 returned.
int rpLinkGobRecord(RPCompileContext& context, RPBandRecord* band, std::unique_ptr<RPObjectRecord> record,
                    std::int32_t extent);
// The slideup value of a clause: 0 with the two flags set, or 1 for another word or no word.
int rpParseSlideUp(RPCompileContext& context, bool& allAbove, bool& directlyAbove);
// The font record for a parsed font, shared with an equal one made earlier in the compile (then marked shared).
std::shared_ptr<RPFontRecord> rpShareFontRecord(RPCompileContext& context, std::shared_ptr<RPFontRecord> font);
// The display format of a column or computed field whose clause gives none: "[time]" for type 5, "[shortdate]
// [time]" for type 3, "[general]" otherwise; a display-format value that keeps the column type as its unit kind.
AttrRef rpDefaultDisplayFormat(RPCompileContext& context, std::int16_t columnType);
// True for a null text, an empty one or one of blanks (U+0020) only.
bool rpIsBlankText(const char16_t* text);
bool rpIsBlankText(std::u16string_view text);
// The constant of an attribute as a whole number: 0 for none, and for an expression that has no constant.
std::int32_t rpAttrConstant(const AttrRef& value);
// The value clamped to the 32-bit range.
std::int32_t rpSaturate32(std::int64_t value);
// Horizontal units of the instance as pixels of its screen.
std::int32_t rpUnitsToPixelsX(const RPInstance* instance, std::int32_t units);
// The widening of rpWidenObjectExtent with the larger of two constants and no allowance (the line's x ends).
void rpWidenObjectExtentByEnds(RPModifyContext& context, const AttrRef& first, const AttrRef& second);

// Slot accessors for kind tables.
template <class T>
struct GobMemberOf;
template <class C, class V>
struct GobMemberOf<V C::*> {
  using Class = C;
};
template <auto Member>
AttrRef* rpOwnSlot(RPObjectRecord& record, bool /*make*/) {
  using Part = typename GobMemberOf<decltype(Member)>::Class;
  return &(static_cast<Part&>(*record.part).*Member);
}
template <auto Member>
std::int32_t* rpOwnNumber(RPObjectRecord& record) {
  using Part = typename GobMemberOf<decltype(Member)>::Class;
  return &(static_cast<Part&>(*record.part).*Member);
}
template <auto Member>
std::u16string* rpOwnText(RPObjectRecord& record) {
  using Part = typename GobMemberOf<decltype(Member)>::Class;
  return &(static_cast<Part&>(*record.part).*Member);
}

// Syntax writing helpers of the kinds that write their clauses themselves.
// `keyword="escaped text" ` for a text that is not empty; nothing otherwise.
void rpWriteTextItem(RPSyntaxOutput& output, std::u16string_view keyword, std::u16string_view text);
// `keyword=yes ` or `keyword=no `.
void rpWriteYesNoItem(RPSyntaxOutput& output, std::u16string_view keyword, bool on);
// `keyword=value `, or nothing when `skipZero` and the value is 0.
void rpWriteNumberItem(RPSyntaxOutput& output, std::u16string_view keyword, std::int32_t value, bool skipZero);
// The end of a clause that a kind writes itself: the accessible description and name when given, the role when
// not 0, then ")" and the line end.
// WIDTH.AUTOSIZE of a column or computed field, which only the rich-text presentation has: described as 1 or 0, or
// set from a coordinate (not 0: on). Both answer 1 outside the rich-text presentation, and modify for a value that
// is no coordinate; else 0.
RPAnswer rpDescribeWidthAutosize(RPSyntaxOutput& output, const RPObjectRecord& record, bool richText);
RPAnswer rpModifyWidthAutosize(RPModifyContext& context, RPObjectRecord& record, bool richText);
void rpWriteAccessibleEnd(RPSyntaxOutput& output, const AttrRef& description, const AttrRef& name, std::int32_t role);
// The blob column `column` (1-based) of the instance's table: null unless the number lies between 1 and the column
// count - 1 and the column holds blobs.
RPColumnDef* rpBlobColumn(RPInstance* instance, std::int32_t column);
AttrRef* rpVisibleSlot(RPObjectRecord& record, bool make);
// A band's name as the object syntax writes it ("detail", "header[2]", "tree.level.1", "trailer.2", ...);
// empty for a band the instance does not hold.
std::u16string rpBandName(const RPInstance& instance, const RPBandRecord* band);
AttrRef* rpTagSlot(RPObjectRecord& record, bool make);
AttrRef* rpPointerSlot(RPObjectRecord& record, bool make);
AttrRef* rpHtmlLinkSlot(RPObjectRecord& record, bool make);
AttrRef* rpHtmlTargetSlot(RPObjectRecord& record, bool make);

// The rows every kind has, for the kinds' tables.
namespace gob_rows {
// The required position and size rows of a kind whose part holds x, y, width and height.
template <class P>
inline constexpr GobRow kRequiredX{.keyword = u"X",
                                   .slot = &rpOwnSlot<&P::x>,
                                   .unit = UnitKind::Horizontal,
                                   .required = true,
                                   .geometry = GobGeometry::X};
template <class P>
inline constexpr GobRow kRequiredY{.keyword = u"Y",
                                   .slot = &rpOwnSlot<&P::y>,
                                   .unit = UnitKind::Vertical,
                                   .required = true,
                                   .geometry = GobGeometry::Y};
template <class P>
inline constexpr GobRow kRequiredWidth{.keyword = u"WIDTH",
                                       .slot = &rpOwnSlot<&P::width>,
                                       .unit = UnitKind::Horizontal,
                                       .required = true,
                                       .geometry = GobGeometry::Width};
template <class P>
inline constexpr GobRow kRequiredHeight{.keyword = u"HEIGHT",
                                        .slot = &rpOwnSlot<&P::height>,
                                        .unit = UnitKind::Vertical,
                                        .required = true,
                                        .geometry = GobGeometry::Height};
// The row, with a modify of it loading the object's picture again.
constexpr GobRow rpReleasingPicture(GobRow row) {
  row.releasesPicture = true;
  return row;
}
// The rows of a kind whose part holds the HTML value attributes and the accessibility attributes.
template <class P>
inline constexpr GobRow kValueIsHtml{
    .keyword = u"HTML.VALUEISHTML", .slot = &rpOwnSlot<&P::valueIsHtml>, .valueKind = 34};
template <class P>
inline constexpr GobRow kAppendedHtml{
    .keyword = u"HTML.APPENDEDHTML", .slot = &rpOwnSlot<&P::appendedHtml>, .valueKind = 37};
template <class P>
inline constexpr GobRow kAccessibleDescription{
    .keyword = u"ACCESSIBLEDESCRIPTION", .slot = &rpOwnSlot<&P::accessibleDescription>, .valueKind = 37};
template <class P>
inline constexpr GobRow kAccessibleName{
    .keyword = u"ACCESSIBLENAME", .slot = &rpOwnSlot<&P::accessibleName>, .valueKind = 37};
template <class P>
inline constexpr GobRow kAccessibleRole{
    .keyword = u"ACCESSIBLEROLE", .read = GobRead::Number, .number = &rpOwnNumber<&P::accessibleRole>};
// The row, naming what syntax generation sets from its word.
constexpr GobRow rpGenerated(GobRow row, RPObjectGenerationOption option) {
  row.generation = option;
  return row;
}
// The row, not written by the base: for the kinds that write their clause themselves.
constexpr GobRow rpUnwritten(GobRow row) {
  row.written = false;
  return row;
}
inline constexpr GobRow kAttributes{.keyword = u"ATTRIBUTES", .read = GobRead::DescribeOnly, .written = false};
inline constexpr GobRow kType{.keyword = u"TYPE", .read = GobRead::DescribeOnly, .written = false};
inline constexpr GobRow kName{.keyword = u"NAME", .read = GobRead::Name, .written = false};
inline constexpr GobRow kBand{.keyword = u"BAND", .read = GobRead::Band, .written = false};
inline constexpr GobRow kVisible{
    .keyword = u"VISIBLE", .slot = &rpVisibleSlot, .written = false, .describeDefault = u"1"};
inline constexpr GobRow kTag{.keyword = u"TAG", .slot = &rpTagSlot, .valueKind = 37, .written = false};
inline constexpr GobRow kPointer{.keyword = u"POINTER",
                                 .slot = &rpPointerSlot,
                                 .valueKind = 43,
                                 .written = false,
                                 .tracksPointer = true,
                                 .passesToDisplay = true};
inline constexpr GobRow kMoveable{.keyword = u"MOVEABLE",
                                  .read = GobRead::FlagNumber,
                                  .flag = ObjectFlag::Moveable,
                                  .written = false,
                                  .tracksPointer = true};
inline constexpr GobRow kResizeable{.keyword = u"RESIZEABLE",
                                    .read = GobRead::FlagNumber,
                                    .flag = ObjectFlag::Resizeable,
                                    .written = false,
                                    .tracksPointer = true};
inline constexpr GobRow kHideSnaked{.keyword = u"HIDESNAKED",
                                    .read = GobRead::FlagNumber,
                                    .flag = ObjectFlag::HideSnaked,
                                    .listed = false,
                                    .written = false};
// hidesnaked of the kinds whose modify of it makes the instance track the mouse pointer.
inline constexpr GobRow kHideSnakedTracked{.keyword = u"HIDESNAKED",
                                           .read = GobRead::FlagNumber,
                                           .flag = ObjectFlag::HideSnaked,
                                           .listed = false,
                                           .written = false,
                                           .tracksPointerWhenSet = true};
inline constexpr GobRow kRightToLeft{
    .keyword = u"RIGHTTOLEFT", .read = GobRead::FlagNumber, .flag = ObjectFlag::RightToLeft, .written = false};
inline constexpr GobRow kSlideLeft{
    .keyword = u"SLIDELEFT", .read = GobRead::FlagYesNo, .flag = ObjectFlag::SlideLeft, .written = false};
inline constexpr GobRow kSlideUp{.keyword = u"SLIDEUP", .read = GobRead::SlideUp, .written = false};
inline constexpr GobRow kHeightAutosize{
    .keyword = u"HEIGHT.AUTOSIZE", .read = GobRead::FlagYesNo, .flag = ObjectFlag::HeightAutosize, .written = false};
inline constexpr GobRow kHtmlLink{.keyword = u"HTML.LINK", .slot = &rpHtmlLinkSlot, .valueKind = 37, .written = false};
inline constexpr GobRow kHtmlLinkArgs{.keyword = u"HTML.LINKARGS", .read = GobRead::LinkArgs};
inline constexpr GobRow kHtmlLinkTarget{
    .keyword = u"HTML.LINKTARGET", .slot = &rpHtmlTargetSlot, .valueKind = 37, .written = false};
}  // namespace gob_rows

}  // namespace rp
