/*
 * Copies the look of a crosstab definition's objects, as source texts, into the records that
 * generation reads. An attribute the definition lacks stays an empty optional, which keeps it
 * apart from one given as an empty text. Column objects and computed fields share one template for
 * their common attributes, and edit settings are added for column objects alone. The description
 * settings come from two searches, one for a header text and one for a column object, and a search
 * that finds nothing leaves its settings as the caller had them.
 */
#include "engine/crosstab/crosstab_object_attributes.h"

#include "engine/core/band_record.h"
#include "engine/core/instance.h"
#include "engine/data/table_record.h"
#include "engine/generate/generation_writers.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/text_gob.h"

namespace rp {
namespace {

std::optional<std::u16string> Source(const AttrRef& value) {
  return value ? std::optional<std::u16string>(value->source) : std::nullopt;
}

RPGenFontTexts FontTexts(const RPFontRecord& font) {
  // The values are matched to the members of RPGenFontTexts by position, so their order must
  // follow that type; the sixth is left without a value.
  return RPGenFontTexts{Source(font.height),    Source(font.width), Source(font.weight),  Source(font.italic),
                        Source(font.underline), std::nullopt,       Source(font.charset), Source(font.pitch),
                        Source(font.family),    Source(font.face)};
}

std::optional<std::pair<std::u16string, std::u16string>> Background(const RPGobBackground& background) {
  if (!background.mode && !background.colour) {
    return std::nullopt;
  }
  // One attribute is enough for a pair, and the other then becomes an empty text; only when both
  // are absent is there no background.
  return std::pair{Source(background.mode).value_or(u""), Source(background.colour).value_or(u"")};
}

std::int32_t HeightNumber(const AttrRef& height) {
  return static_cast<std::int32_t>(rpSynGenReadNumber(Source(height)).value_or(0));
}

// The look a column object and a computed field share.
template <class Part>
RPGenSourceAttributes SharedAttributes(const Part& part) {
  RPGenSourceAttributes a;
  a.y = Source(part.y);
  a.height = Source(part.height);
  a.width = Source(part.width);
  a.format = Source(part.format);
  // Without a font record all eight font attributes stay unset.
  if (part.font) {
    const RPFontRecord& font = *part.font;
    a.fontFace = Source(font.face);
    a.fontHeight = Source(font.height);
    a.fontWeight = Source(font.weight);
    a.fontCharset = Source(font.charset);
    a.fontPitch = Source(font.pitch);
    a.fontFamily = Source(font.family);
    a.fontItalic = Source(font.italic);
    a.fontUnderline = Source(font.underline);
  }
  a.backgroundMode = Source(part.background.mode);
  a.backgroundColour = Source(part.background.colour);
  a.colour = Source(part.colour);
  a.alignment = Source(part.alignment);
  a.border = Source(part.border);
  return a;
}

const RPObjectRecord* FirstColumnObject(const RPInstance& instance) {
  if (!instance.table) {
    return nullptr;
  }
  for (int c = 1; c < instance.table->ColumnCount(); ++c) {
    const RPObjectRecord* object = instance.table->columns[static_cast<std::size_t>(c)].columnObject;
    // The kind test is what makes the caller's cast of the part to RPColumnPart valid, so it must
    // stay ahead of any use of the part.
    if (object != nullptr && object->kind == ObjectKind::Column && object->part != nullptr) {
      return object;
    }
  }
  return nullptr;
}

const RPObjectRecord* FirstHeaderText(const RPInstance& instance) {
  // Only the first header band is searched: when it holds no text object, later bands are not
  // tried.
  if (instance.headers.empty() || !instance.headers.front()) {
    return nullptr;
  }
  for (const auto& object : instance.headers.front()->objects) {
    if (object->kind == ObjectKind::Text && object->part != nullptr) {
      return object.get();
    }
  }
  return nullptr;
}

}  // namespace

RPGenSourceAttributes rpCrosstabColumnAttributes(const RPObjectRecord& column) {
  // The object must be a column object with a part; neither is tested here.
  const auto& part = static_cast<const RPColumnPart&>(*column.part);
  RPGenSourceAttributes a = SharedAttributes(part);
  a.editFlags = part.editStyle;
  a.limit = part.limit;
  const RPColumnStyleRecords& style = part.styleRecord;
  // At most one style is read, in the order edit, edit mask, drop-down; a later record is ignored
  // when an earlier one is present.
  if (style.edit) {
    a.editFormat = Source(style.edit->format);
  } else if (style.editMask) {
    a.editFormat = Source(style.editMask->mask);
    a.spinRange = style.editMask->spinRange;
  } else if (style.ddrp) {
    a.dropDownName = style.ddrp->name;
    // For a drop-down this member carries the display column, not a spin range, so its meaning
    // depends on the style that filled it.
    a.spinRange = style.ddrp->displayColumn;
    a.dropDownDataColumn = style.ddrp->dataColumn;
    a.percentWidth = static_cast<std::int16_t>(style.ddrp->percentWidth);
  }
  return a;
}

RPGenSourceAttributes rpCrosstabComputeAttributes(const RPObjectRecord& compute) {
  if (compute.part == nullptr) return {};
  if (compute.kind == ObjectKind::Compute) return SharedAttributes(static_cast<const RPComputePart&>(*compute.part));
  // Every kind other than Compute is read as a column part, so callers may pass only computed
  // fields and column objects.
  return SharedAttributes(static_cast<const RPColumnPart&>(*compute.part));
}

void rpCrosstabFillSettings(RPGenDescSettings& settings, const RPInstance& instance, bool withTextBorder) {
  if (const RPObjectRecord* text = FirstHeaderText(instance)) {
    const auto& part = static_cast<const RPTextPart&>(*text->part);
    // A missing font keeps the caller's textFont, whereas a missing background or colour clears
    // the setting and a missing height sets it to 0. The column settings below follow the same
    // rule.
    if (part.font) {
      settings.textFont = FontTexts(*part.font);
    }
    settings.textBackground = Background(part.background);
    settings.textColour = Source(part.colour);
    if (withTextBorder) {
      settings.textBorder = Source(part.border);
    }
    settings.textHeight = HeightNumber(part.height);
  }
  if (const RPObjectRecord* column = FirstColumnObject(instance)) {
    const auto& part = static_cast<const RPColumnPart&>(*column->part);
    if (part.font) {
      settings.columnFont = FontTexts(*part.font);
    }
    settings.columnBackground = Background(part.background);
    settings.columnColour = Source(part.colour);
    settings.columnHeight = HeightNumber(part.height);
    settings.columnBorder = Source(part.border);
  }
}

}  // namespace rp
