#pragma once
// The table blob (kind 8, clause "tableblob"): shows the blob column it names through an OLE server, locating the
// stored blob by database table and key clause. It registers itself with its column.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/gobs/gob.h"

namespace rp {

struct RPTableBlobPart final : RPGobKindPart {
  AttrRef x, y, height, width;
  std::u16string table;      // the database table, as given
  std::u16string keyClause;  // the key clause, as given
  AttrRef templateFile, oleClass;
  AttrRef clientName;  // a text; an empty text when the clause gave another kind of value
  AttrRef border;
  std::int32_t column = 0;     // 1-based blob column
  std::int32_t rowOffset = 0;  // a label's copy: how many rows past the band's row it shows
  AttrRef accessibleName, accessibleDescription;
  std::int32_t accessibleRole = 0;

  RPGobParts Parts() override { return {}; }
};

extern const GobKindTable kTableBlobKind;

class RPTableBlobGob final : public RPGob {
 public:
  explicit RPTableBlobGob(RPObjectRecord* record) : RPGob(record, kTableBlobKind) {}
  // The base modify; a client name that is not a text becomes the empty text, as in a clause.
  RPAnswer Modify(RPModifyContext& context, std::u16string_view attribute) override;
  void WriteSyntax(RPSyntaxOutput& output) override;
  bool Accept(IRPVisitor& visitor) override;
  // The base destroy; the column no longer names this object as the one that shows it.
  void Destroy(RPModifyContext& context) override;
  // No border style of its own for layout: 0 whatever its border attribute says.
  std::int16_t GetBorder(RPInstance& /*instance*/) override { return 0; }
};

// `id=n ` with the number the table writer gives the blob column (the stored number when the column is gone).
void rpWriteBlobColumnId(RPSyntaxOutput& output, std::int32_t column);
// What the clause of an object that shows a blob column begins with, as the table blob and the ink picture write
// it: "KIND(", the common attributes, the tooltip, the column id, the position, size and border, then the database
// table and the key clause.
struct RPBlobObjectHead {
  const AttrRef& x;
  const AttrRef& y;
  const AttrRef& height;
  const AttrRef& width;
  const AttrRef& border;
  const std::u16string& table;
  const std::u16string& keyClause;
  std::int32_t column;
};
void rpWriteBlobObjectHead(RPSyntaxOutput& output, const RPGob& gob, const RPObjectRecord& record,
                           std::string_view kind, const RPBlobObjectHead& head);

// The rows of the database table and the key clause, which both kinds that show a blob column require.
namespace gob_rows {
template <class P>
inline constexpr GobRow kBlobKeyClause{.keyword = u"KEYCLAUSE",
                                       .read = GobRead::Text,
                                       .required = true,
                                       .text = &rpOwnText<&P::keyClause>,
                                       .escapedAnswer = true};
template <class P>
inline constexpr GobRow kBlobTable{
    .keyword = u"TABLE", .read = GobRead::Text, .required = true, .text = &rpOwnText<&P::table>, .escapedAnswer = true};
}  // namespace gob_rows
// Registers `record` as the object that shows its blob column, unless another object already does.
void rpBindBlobColumn(RPColumnDef& column, RPObjectRecord& record);
// Releases the column's registration of `record`.
void rpUnbindBlobColumn(RPInstance* instance, std::int32_t column, const RPObjectRecord* record);

}  // namespace rp
