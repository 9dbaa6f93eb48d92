/*
 * Describes the attributes of an object that shows a blob column and adds the steps the shared gob
 * code does not have. Once a clause is read, FinishClause checks it, settles the client name and
 * registers the record with its column; Destroy takes that registration back. The shared state is
 * the column's columnObject: the first record to bind holds it, and only that record can release
 * it. WriteSyntax writes the clause itself, on top of a head writer that takes its values by
 * reference.
 */
#include "engine/gobs/table_blob_gob.h"

#include <array>

#include "engine/core/clause_parsers.h"
#include "engine/core/compile_context.h"
#include "engine/core/instance.h"
#include "engine/core/kept_text.h"
#include "engine/core/modify_context.h"
#include "engine/core/syntax_output.h"
#include "engine/core/visitor.h"
#include "engine/data/table_record.h"
#include "engine/expr/opcode.h"
#include "engine/gobs/tooltip.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace {

using P = RPTableBlobPart;
using namespace gob_rows;

// The rows run alphabetically; the order in the written clause is set by WriteSyntax instead.
// Neither OLECLASS nor TEMPLATE is marked required, because one of the two is enough and
// FinishClause checks that.
constexpr std::array<GobRow, 26> kRows = {{
    kAccessibleDescription<P>,
    kAccessibleName<P>,
    kAccessibleRole<P>,
    kAttributes,
    kBand,
    {.keyword = u"BORDER", .slot = &rpOwnSlot<&P::border>, .geometry = GobGeometry::Border},
    {.keyword = u"CLIENTNAME", .slot = &rpOwnSlot<&P::clientName>, .valueKind = 175, .required = true},
    kRequiredHeight<P>,
    kHideSnaked,
    {.keyword = u"ID", .read = GobRead::BlobColumn, .number = &rpOwnNumber<&P::column>},
    kBlobKeyClause<P>,
    kMoveable,
    kName,
    {.keyword = u"OLECLASS", .slot = &rpOwnSlot<&P::oleClass>, .valueKind = 37},
    kPointer,
    kResizeable,
    kSlideLeft,
    kSlideUp,
    kBlobTable<P>,
    kTag,
    {.keyword = u"TEMPLATE", .slot = &rpOwnSlot<&P::templateFile>, .valueKind = 37},
    kType,
    kVisible,
    kRequiredWidth<P>,
    kRequiredX<P>,
    kRequiredY<P>,
}};
constexpr auto kNames = rpGobNames<25>(kRows);
constexpr AttributeGroup kOrder[] = {AttributeGroup::Tooltip};

// Only a text names the client: any other value becomes the empty text.
void KeepTextClient(RPCompileContext& context, AttrRef& client) {
  // A client name that was left out stays null and is not turned into an empty text. A node counts
  // as text when it carries the LiteralPlaceholder flag or has the kHolderString opcode.
  if (client && !client->flags.Has(ExprNodeFlag::LiteralPlaceholder) && client->opcode != op::kHolderString) {
    client = rpSyntaxKeepText(context, u"", 37);
  }
}

// Returns 1 when the column does not exist or the clause names neither an OLE class nor a
// template, and 0 once the record is bound. A clause with only template="a.doc" passes.
int FinishClause(RPCompileContext& context, RPObjectRecord& record, RPBandRecord*& /*band*/) {
  P& part = record.KindPart<P>();
  RPColumnDef* column = rpBlobColumn(context.instance, part.column);
  if (column == nullptr || (!part.oleClass && !part.templateFile)) {
    return 1;
  }
  KeepTextClient(context, part.clientName);
  // Binding comes last, so a clause refused above leaves no pointer to its record in the column.
  rpBindBlobColumn(*column, record);
  return 0;
}

}  // namespace

// One order serves reading, writing and listing, since the tooltip is the only attribute group of
// this kind.
const GobKindTable kTableBlobKind = {
    .kind = ObjectKind::TableBlob,
    .clause = u"tableblob",
    .rows = kRows,
    .names = kNames,
    .readOrder = kOrder,
    .writeOrder = kOrder,
    .listedGroups = kOrder,
    .recordSize = 168,
    .borderWidens = true,
    .keepLoneLinkTarget = false,
    .makePart = []() -> std::unique_ptr<RPGobKindPart> { return std::make_unique<P>(); },
    .finishClause = &FinishClause,
};

int rpParseTableBlobClause(RPCompileContext& context, RPObjectRecord* /*parent*/) {
  return rpParseGobClause(context, kTableBlobKind);
}

// If blob column 3 has the number 7, this writes "id=7 "; with no such column, or a number of 0,
// it writes "id=3 ".
void rpWriteBlobColumnId(RPSyntaxOutput& output, std::int32_t column) {
  const RPColumnDef* def = rpBlobColumn(output.instance, column);
  output.Format("id={} ", def != nullptr && def->number > 0 ? def->number : column);
}

void rpBindBlobColumn(RPColumnDef& column, RPObjectRecord& record) {
  if (column.columnObject == nullptr) {
    column.columnObject = &record;
  }
}

void rpUnbindBlobColumn(RPInstance* instance, std::int32_t column, const RPObjectRecord* record) {
  // The comparison matters when two objects show one column: destroying the one that never got
  // registered must not clear the entry of the other.
  if (RPColumnDef* def = rpBlobColumn(instance, column); def != nullptr && def->columnObject == record) {
    def->columnObject = nullptr;
  }
}

RPAnswer RPTableBlobGob::Modify(RPModifyContext& context, std::u16string_view attribute) {
  const RPAnswer result = RPGob::Modify(context, attribute);
  // The client is settled after the base has stored the new value, and only when it reports Done.
  if (result == RPAnswer::Done && Record() != nullptr && runtime::shCompareKeyword(attribute, u"CLIENTNAME") == 0) {
    KeepTextClient(context.compile, Record()->KindPart<P>().clientName);  // as the clause keeps it
  }
  return result;
}

bool RPTableBlobGob::Accept(IRPVisitor& visitor) {
  return visitor.VisitTableBlob(*this);
}

void RPTableBlobGob::Destroy(RPModifyContext& context) {
  if (RPObjectRecord* record = Record()) {
    // Unbinding needs the column number and the address of the record, so it runs before the base
    // destroy.
    rpUnbindBlobColumn(context.instance, record->KindPart<P>().column, record);
  }
  RPGob::Destroy(context);
}

void RPTableBlobGob::WriteSyntax(RPSyntaxOutput& output) {
  RPObjectRecord* record = Record();
  if (record == nullptr) {
    return;
  }
  const P& part = record->KindPart<P>();
  // The braces fill RPBlobObjectHead by position, with height before width. It holds references
  // into the part and serves for this call only.
  rpWriteBlobObjectHead(
      output, *this, *record, "tableblob",
      {part.x, part.y, part.height, part.width, part.border, part.table, part.keyClause, part.column});
  const std::pair<std::u16string_view, const AttrRef*> rest[] = {
      {u"template", &part.templateFile},
      {u"oleclass", &part.oleClass},
      {u"clientname", &part.clientName},
      {u"accessibledescription", &part.accessibleDescription},
      {u"accessiblename", &part.accessibleName}};
  for (const auto& [name, value] : rest) {
    rpSyntaxWriteQuoted(output, *value, name);
  }
  rpWriteNumberItem(output, u"accessiblerole", part.accessibleRole, true);
  // Closes the parenthesis that rpWriteBlobObjectHead opened.
  output.AppendAscii(")\r\n");
}

void rpWriteBlobObjectHead(RPSyntaxOutput& output, const RPGob& gob, const RPObjectRecord& record,
                           std::string_view kind, const RPBlobObjectHead& head) {
  output.AppendAscii(kind);
  output.AppendAscii("(");
  RPGob::WriteCommonSyntax(output, record);
  gob.Tooltip()->WriteSyntax(output);
  rpWriteBlobColumnId(output, head.column);
  const std::pair<std::u16string_view, const AttrRef*> geometry[] = {
      {u"x", &head.x}, {u"y", &head.y}, {u"height", &head.height}, {u"width", &head.width}, {u"border", &head.border}};
  for (const auto& [name, value] : geometry) {
    rpSyntaxWriteQuoted(output, *value, name);
  }
  output.AppendAscii("table=");
  output.AppendQuoted(head.table);
  output.AppendAscii(" keyclause=");
  output.AppendQuoted(head.keyClause);
  output.Append(u' ');
}

}  // namespace rp
