#pragma once
// The computed field (kind 2, clause "compute"): shows the value of an expression, formatted. Its data type
// follows the value kind of the compiled expression and is stamped into the display format's unit-kind field.

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/gobs/gob.h"

namespace rp {

struct RPComputePart final : RPGobKindPart {
  std::shared_ptr<RPFontRecord> font;
  RPGobBackground background;
  AttrRef colour;
  RPEffectsPart effects;
  AttrRef x, y, height, width;
  AttrRef format;      // its unit kind holds the data type
  AttrRef expression;  // read as any value kind
  AttrRef alignment, border;
  std::unique_ptr<RPHtmlLink> htmlLink;
  AttrRef valueIsHtml, appendedHtml;
  std::int16_t sequence = 0;  // 1001 and up in the compile's order; 0 once the counter reached 32000
  bool crosstabRepeat = false;
  bool lineRemove = false;
  bool multiline = false;
  AttrRef accessibleName, accessibleDescription;
  std::int32_t accessibleRole = 0;

  RPGobParts Parts() override {
    return {.background = &background, .effects = &effects, .font = &font, .htmlLink = &htmlLink, .format = &format};
  }
};

extern const GobKindTable kComputeKind;

// The data type (a column type code) of a computed field whose expression is `expression`: by the value kind it
// yields, 2 for a number, 4 date, 5 time, 3 date-time, 10 decimal, 1 for everything else (an expression not yet
// compiled included).
std::int16_t rpComputeDataType(const RPAttrValue* expression);
// Makes the column object `record` a computed field at the same place, with the column's placement, look and
// format and `expression` as its value: a computed table column shown by a column object. False (nothing changed)
// when the record is not a column object.
bool rpTurnColumnObjectIntoCompute(RPInstance& instance, RPObjectRecord& record, AttrRef expression);
// Stamps the display format of a computed field's record with the data type of its expression as it now stands.
void rpStampComputeType(RPObjectRecord& record);
// The describe answer of `coltype` for it: "number", "date", "time", "datetime", "decimal", "char", or "?" for an
// expression that is not compiled.
std::u16string_view rpComputeTypeName(const RPAttrValue* expression);

class RPComputeGob final : public RPGob {
 public:
  explicit RPComputeGob(RPObjectRecord* record) : RPGob(record, kComputeKind) {}

  RPAnswer Describe(RPSyntaxOutput& output, std::u16string_view attribute) override;
  RPAnswer Modify(RPModifyContext& context, std::u16string_view attribute) override;
  void WriteSyntax(RPSyntaxOutput& output) override;
  bool Accept(IRPVisitor& visitor) override;
  // The attribute objects' compiled expressions, and those of the colour, format, alignment, border, HTML link
  // block and html.valueishtml; the source texts stay to be compiled again.
  void FreeAttributeObjects(RPModifyContext& context) override;
};

}  // namespace rp
