/*
 * Describes the inkpic clause as a table of attribute rows and handles changes, teardown and
 * writing for the live object. Parsing hands kInkPictureKind to the shared clause parser; the
 * table supplies the part, the rows that fill it, and FinishClause, which binds the record to its
 * blob column. A later change goes through the base Modify first, and only then are colours
 * resolved and windows repainted. Destroy undoes the column binding while the record can still be
 * read. WriteSyntax turns the part back into clause text, and the part's defaults decide which
 * options may be left out.
 */
#include "engine/gobs/ink_picture_gob.h"

#include <array>

#include "engine/core/clause_parsers.h"
#include "engine/core/compile_context.h"
#include "engine/core/instance.h"
#include "engine/core/modify_context.h"
#include "engine/core/recordpane.h"
#include "engine/core/syntax_output.h"
#include "engine/core/visitor.h"
#include "engine/data/table_record.h"
#include "engine/gobs/table_blob_gob.h"
#include "engine/gobs/tooltip.h"
#include "platform/draw/system_colour.h"
#include "platform/window/window_system.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace {

using P = RPInkPicturePart;
using namespace gob_rows;

// Row for an option stored as a plain number that WriteSyntax and the controls treat as 0 for no
// and anything else for yes. The accessor returns a pointer into the record's part, so the row
// itself holds no state and can be constexpr.
constexpr GobRow YesNo(std::u16string_view keyword, std::int32_t* (*number)(RPObjectRecord&)) {
  return {.keyword = keyword, .read = GobRead::YesNoOption, .number = number};
}
constexpr GobRow Option(std::u16string_view keyword, std::int32_t* (*number)(RPObjectRecord&)) {
  return {.keyword = keyword, .read = GobRead::Option, .number = number};
}

// Rows stand in keyword order, the shared ones (kBand, kName and so on) included; keep a new row
// in its place. The array size is fixed at 47: one row too many does not compile, but one too few
// leaves an empty row at the end. The two Refused rows and the Discarded TEMPLATE name no slot or
// number, so the part keeps nothing for them.
constexpr std::array<GobRow, 47> kRows = {{
    {.keyword = u"ACCESSIBLEDESCRIPTION",
     .slot = &rpOwnSlot<&P::accessibleDescription>,
     .valueKind = 37,
     .answers = false},
    {.keyword = u"ACCESSIBLENAME", .slot = &rpOwnSlot<&P::accessibleName>, .valueKind = 37, .answers = false},
    {.keyword = u"ACCESSIBLEROLE",
     .read = GobRead::Option,
     .number = &rpOwnNumber<&P::accessibleRole>,
     .answers = false},
    kAttributes,
    {.keyword = u"BACKIMAGE", .slot = &rpOwnSlot<&P::backImage>, .valueKind = 37, .required = true},
    kBand,
    {.keyword = u"BORDER", .slot = &rpOwnSlot<&P::border>, .geometry = GobGeometry::Border},
    YesNo(u"ENABLED", &rpOwnNumber<&P::enabled>),
    kRequiredHeight<P>,
    {.keyword = u"HIDESNAKED",
     .read = GobRead::FlagNumber,
     .flag = ObjectFlag::HideSnaked,
     .listed = false,
     .written = false,
     .fixed = true,
     .answers = false},
    {.keyword = u"ID", .read = GobRead::BlobColumn, .number = &rpOwnNumber<&P::column>},
    YesNo(u"INK.ANTIALIASED", &rpOwnNumber<&P::antialiased>),
    Option(u"INK.COLOR", &rpOwnNumber<&P::inkColour>),
    {.keyword = u"INK.FITTOCURVE", .read = GobRead::Refused},
    Option(u"INK.HEIGHT", &rpOwnNumber<&P::inkHeight>),
    YesNo(u"INK.IGNOREPRESSURE", &rpOwnNumber<&P::ignorePressure>),
    Option(u"INK.PENTIP", &rpOwnNumber<&P::penTip>),
    {.keyword = u"INK.RASTEROPERATION", .read = GobRead::Refused},
    Option(u"INK.TRANSPARENCY", &rpOwnNumber<&P::transparency>),
    Option(u"INK.WIDTH", &rpOwnNumber<&P::inkWidth>),
    YesNo(u"INKPIC.AUTOERASE", &rpOwnNumber<&P::autoErase>),
    Option(u"INKPIC.BACKCOLOR", &rpOwnNumber<&P::backColour>),
    Option(u"INKPIC.COLLECTIONMODE", &rpOwnNumber<&P::collectionMode>),
    YesNo(u"INKPIC.DYNAMICRENDERING", &rpOwnNumber<&P::dynamicRendering>),
    Option(u"INKPIC.EDITMODE", &rpOwnNumber<&P::editMode>),
    Option(u"INKPIC.ERASERMODE", &rpOwnNumber<&P::eraserMode>),
    Option(u"INKPIC.ERASERWIDTH", &rpOwnNumber<&P::eraserWidth>),
    YesNo(u"INKPIC.HIGHCONTRASTINK", &rpOwnNumber<&P::highContrastInk>),
    YesNo(u"INKPIC.INKENABLED", &rpOwnNumber<&P::inkEnabled>),
    Option(u"INKPIC.MARGINX", &rpOwnNumber<&P::marginX>),
    Option(u"INKPIC.MARGINY", &rpOwnNumber<&P::marginY>),
    Option(u"INKPIC.PICTURESIZEMODE", &rpOwnNumber<&P::pictureSizeMode>),
    kBlobKeyClause<P>,
    kMoveable,
    kName,
    {.keyword = u"POINTER", .slot = &rpOwnSlot<&P::pointer>, .valueKind = 43, .tracksPointer = true},
    kResizeable,
    kSlideLeft,
    kSlideUp,
    kBlobTable<P>,
    kTag,
    {.keyword = u"TEMPLATE", .read = GobRead::Discarded, .valueKind = 37},
    kType,
    kVisible,
    kRequiredWidth<P>,
    kRequiredX<P>,
    kRequiredY<P>,
}};
// One name fewer than the 47 rows, as HIDESNAKED is marked not listed. Adding a row or changing a
// listed mark means checking this count too.
constexpr auto kNames = rpGobNames<46>(kRows);
constexpr AttributeGroup kOrder[] = {AttributeGroup::Tooltip};

// The options a live control takes, with their property codes.
constexpr std::pair<std::u16string_view, std::int32_t> kOptionCodes[] = {
    {u"INKPIC.AUTOERASE", 22},
    {u"INKPIC.BACKCOLOR", 23},
    {u"INKPIC.COLLECTIONMODE", 24},
    {u"INKPIC.DYNAMICRENDERING", 25},
    {u"INKPIC.EDITMODE", 26},
    {u"ENABLED", 27},
    {u"INKPIC.ERASERMODE", 28},
    {u"INKPIC.ERASERWIDTH", 29},
    {u"INKPIC.HIGHCONTRASTINK", 30},
    {u"INKPIC.INKENABLED", 31},
    {u"INKPIC.MARGINX", 32},
    {u"INKPIC.MARGINY", 33},
    {u"POINTER", 34},
    {u"INKPIC.PICTURESIZEMODE", 35},
    {u"INK.ANTIALIASED", 36},
    {u"INK.IGNOREPRESSURE", 38},
    {u"INK.COLOR", 39},
    {u"INK.HEIGHT", 40},
    {u"INK.WIDTH", 41},
    {u"INK.PENTIP", 42},
    {u"INK.TRANSPARENCY", 44},
};

// Runs on a filled part, since it looks the column up by the number the ID row stored. Returns 1
// when the instance has no such blob column, leaving the record unbound, and 0 once the binding is
// made.
int FinishClause(RPCompileContext& context, RPObjectRecord& record, RPBandRecord*& /*band*/) {
  P& part = record.KindPart<P>();
  RPColumnDef* column = rpBlobColumn(context.instance, part.column);
  if (column == nullptr) {
    return 1;
  }
  // The binding refers to this record, so it must not outlive it: RPInkPicGob::Destroy takes it
  // back with the same column number.
  rpBindBlobColumn(*column, record);
  return 0;
}

}  // namespace

// Tooltip is the one attribute group, so reading, writing and listing share kOrder. makePart has
// to create an RPInkPicturePart, because KindPart<P> checks the type only by an assert and then
// casts statically.
const GobKindTable kInkPictureKind = {
    .kind = ObjectKind::InkPicture,
    .clause = u"inkpic",
    .rows = kRows,
    .names = kNames,
    .readOrder = kOrder,
    .writeOrder = kOrder,
    .listedGroups = kOrder,
    .recordSize = 240,
    .borderWidens = true,
    .keepLoneLinkTarget = false,
    .makePart = []() -> std::unique_ptr<RPGobKindPart> { return std::make_unique<P>(); },
    .finishClause = &FinishClause,
};

int rpParseInkPicClause(RPCompileContext& context, RPObjectRecord* /*parent*/) {
  return rpParseGobClause(context, kInkPictureKind);
}

// Walks the table linearly and takes the first keyword that matches. No entry has the code 0, so 0
// can stand for "not an option of the control": INK.COLOR gives 39, while BORDER gives 0.
std::int32_t rpInkPictureOptionCode(std::u16string_view attribute) {
  for (const auto& [keyword, code] : kOptionCodes) {
    if (runtime::shCompareKeyword(keyword, attribute) == 0) {
      return code;
    }
  }
  return 0;
}

bool RPInkPicGob::Accept(IRPVisitor& visitor) {
  return visitor.VisitInkPic(*this);
}

// The base class stores the new value first; what follows works on the stored number, not on the
// incoming text. Any answer but Done goes back unchanged, with no colour resolved and nothing
// repainted.
RPAnswer RPInkPicGob::Modify(RPModifyContext& context, std::u16string_view attribute) {
  const RPAnswer result = RPGob::Modify(context, attribute);
  RPObjectRecord* record = Record();
  if (result != RPAnswer::Done || record == nullptr) {
    return result;
  }
  P& part = record->KindPart<P>();
  // Replaces the stored colour by its resolved value in place, so WriteSyntax later writes the
  // resolved number and not the one that was given.
  const auto resolve = [](std::int32_t& colour) {
    colour = static_cast<std::int32_t>(platform::ResolveColour(static_cast<platform::Colour>(colour)));
  };
  if (runtime::shCompareKeyword(attribute, u"INKPIC.BACKCOLOR") == 0) {
    resolve(part.backColour);
  } else if (runtime::shCompareKeyword(attribute, u"INK.COLOR") == 0) {
    resolve(part.inkColour);
  }
  // An attribute without a code, such as X or BORDER, leaves this method without a repaint from
  // here. The code is also what picks out the options that concern the whole pane.
  const std::int32_t code = rpInkPictureOptionCode(attribute);
  if (code != 0 && context.instance != nullptr) {
    RPInstance& instance = *context.instance;
    // The ink window takes the options as it paints and draws; the ones that change what every row shows (back
    // colour, picture size mode) repaint the pane too.
    if (const platform::Hwnd window =
            instance.presentation ? instance.presentation->InkPicWindow() : platform::Hwnd{}) {
      // No rectangle means the whole window, and false keeps the background from being erased
      // first.
      platform::InvalidateRect(window, nullptr, false);
    }
    // 23 is INKPIC.BACKCOLOR and 35 is INKPIC.PICTURESIZEMODE in kOptionCodes; renumbering them
    // there means changing this test. The pane is erased as well, unlike the ink window. INK.COLOR
    // (39) repaints the ink window alone.
    if ((code == 23 || code == 35) && instance.window) {
      platform::InvalidateRect(instance.window, nullptr, true);
    }
  }
  return RPAnswer::Done;
}

// The ink window is refreshed and the column unbound before the base class destroys the object,
// because both the column number and the record pointer come from the record. Without a record
// just the base step is left.
void RPInkPicGob::Destroy(RPModifyContext& context) {
  if (RPObjectRecord* record = Record()) {
    if (context.instance != nullptr && context.instance->presentation)
      context.instance->presentation->InkPicRefreshAll();
    rpUnbindBlobColumn(context.instance, record->KindPart<P>().column, record);
  }
  RPGob::Destroy(context);
}

void RPInkPicGob::WriteSyntax(RPSyntaxOutput& output) {
  RPObjectRecord* record = Record();
  if (record == nullptr) {
    return;
  }
  const P& part = record->KindPart<P>();
  // Position, size, border, table, key clause and column go out through the head writer shared
  // with the table blob, so the kind's own items start with the back image.
  rpWriteBlobObjectHead(
      output, *this, *record, "inkpic",
      {part.x, part.y, part.height, part.width, part.border, part.table, part.keyClause, part.column});
  rpSyntaxWriteQuoted(output, part.backImage, u"backimage");
  // Written only when set: autoErase starts at 0, so a clause without the item reads back as no.
  // The same holds for ink.antialiased and ink.ignorepressure below.
  if (part.autoErase != 0) {
    output.AppendAscii("inkpic.autoerase=yes ");
  }
  rpWriteNumberItem(output, u"inkpic.backcolor", part.backColour, true);
  // These four start at 1 in the part, so they go through the yes/no writer with their value
  // instead of being skipped when 0: a missing item would turn a stored no back into yes.
  rpWriteYesNoItem(output, u"inkpic.dynamicrendering", part.dynamicRendering != 0);
  rpWriteYesNoItem(output, u"inkpic.highcontrastink", part.highContrastInk != 0);
  rpWriteYesNoItem(output, u"inkpic.inkenabled", part.inkEnabled != 0);
  rpWriteYesNoItem(output, u"enabled", part.enabled != 0);
  if (part.antialiased != 0) {
    output.AppendAscii("ink.antialiased=yes ");
  }
  if (part.ignorePressure != 0) {
    output.AppendAscii("ink.ignorepressure=yes ");
  }
  rpWriteNumberItem(output, u"inkpic.collectionmode", part.collectionMode, true);
  rpWriteNumberItem(output, u"inkpic.editmode", part.editMode, true);
  // Always written: its default is not 0, so a 0 left out would read back as the default.
  rpWriteNumberItem(output, u"inkpic.eraserwidth", part.eraserWidth, false);
  // All four start at 0, so a 0 may be left out here, unlike the eraser width with its default of
  // 212.
  const std::pair<std::u16string_view, std::int32_t> options[] = {{u"inkpic.erasermode", part.eraserMode},
                                                                  {u"inkpic.marginx", part.marginX},
                                                                  {u"inkpic.marginy", part.marginY},
                                                                  {u"inkpic.picturesizemode", part.pictureSizeMode}};
  for (const auto& [name, value] : options) {
    rpWriteNumberItem(output, name, value, true);
  }
  rpSyntaxWriteQuoted(output, part.pointer, u"pointer");
  // The ink options start at 0 too: an inkHeight of 0 is left out and reads back as 0, while 50 is
  // written as ink.height.
  const std::pair<std::u16string_view, std::int32_t> ink[] = {{u"ink.color", part.inkColour},
                                                              {u"ink.height", part.inkHeight},
                                                              {u"ink.width", part.inkWidth},
                                                              {u"ink.pentip", part.penTip},
                                                              {u"ink.transparency", part.transparency}};
  for (const auto& [name, value] : ink) {
    rpWriteNumberItem(output, name, value, true);
  }
  rpWriteAccessibleEnd(output, part.accessibleDescription, part.accessibleName, part.accessibleRole);
}

}  // namespace rp
