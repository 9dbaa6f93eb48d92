// A grid definition over the columns of an existing table, for a host that wants to show the rows of a Recordpane
// in a grid of its own columns.

#include <fmt/format.h>

#include <optional>
#include <string>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/table_record.h"
#include "engine/generate/generation_context.h"
#include "engine/generate/syntax_generation.h"
#include "platform/text/font.h"
#include "platform/text/font_alias.h"
#include "platform/window/system_metrics.h"
#include "runtime/files/text_encoding.h"

namespace rp {
namespace {

// Describes the live columns of an instance's table as generation entries, puts a font and the
// system colours into a style text, and hands both to the syntax generator together with the
// source. FontOf reads the platform font into a StyleFont and FontPart prints it once, so texts
// and columns share the same font attributes. The work starts only when both a source and a table
// are there.
constexpr std::size_t kFaceLimit = 50;

// The font values that the style text gives the texts and the columns.
struct StyleFont {
  std::string face = "Tahoma";
  int height = -8;  // points
  bool italic = false, underline = false;
  int charset = 0;
  int pitch = 2;   // 1 fixed, 2 variable
  int family = 2;  // 1 roman, 2 swiss, 3 modern, 4 script, 5 decorative, 0 none
};

StyleFont FontOf(const platform::Font* font) {
  StyleFont style;
  if (font == nullptr) return style;
  const platform::FontDescription& description = font->Description();
  const platform::TextMetrics& metrics = font->Metrics();
  std::u16string face = description.face.empty() ? runtime::Utf8ToUtf16(font->Family()) : description.face;
  // The cut counts UTF-16 units before the conversion, so a face with letters outside ASCII can
  // still take more than 50 bytes.
  style.face = runtime::Utf16ToUtf8(face.substr(0, kFaceLimit));
  // The size is the line height without its internal leading: 14 pixels with 3 of leading leave
  // 11, and at 96 dpi (792 + 48) / 96 gives 8, stored as -8.
  const int pixels = metrics.height - metrics.internalLeading;
  // Points, rounded as MulDiv rounds.
  style.height = -((pixels * 72 + platform::kScreenDpi / 2) / platform::kScreenDpi);
  style.italic = description.italic;
  style.underline = description.underline;
  style.charset = description.charset;
  // The font as drawn: what the description asks for, else what the face that draws it is.
  const std::string& drawn = font->Family();
  // The name counts only where the pitch or family bits decide nothing: "DejaVu Sans Mono" then
  // becomes pitch 1 and family 3.
  const bool monospaced = drawn.find("Mono") != std::string::npos;
  const int pitch = description.pitchAndFamily & 0x3;
  style.pitch = pitch == platform::font_pitch::kFixed      ? 1
                : pitch == platform::font_pitch::kVariable ? 2
                : monospaced                               ? 1
                                                           : 2;
  const int family = description.pitchAndFamily & platform::font_pitch::kFamilyMask;
  // The family sits above the lowest four bits, so the shift turns roman to decorative into 1 to
  // 5.
  if (family >= platform::font_pitch::kRoman && family <= platform::font_pitch::kDecorative) {
    style.family = family >> 4;
  } else {
    style.family = monospaced ? 3 : drawn.find("Serif") != std::string::npos ? 1 : 2;
  }
  return style;
}

std::string FontPart(const StyleFont& font) {
  return fmt::format(
      "font.height={} font.weight=400 font.italic={} font.underline={} font.charset={} font.pitch={} "
      "font.family={} font.face=\"{}\"",
      font.height, font.italic ? 1 : 0, font.underline ? 1 : 0, font.charset, font.pitch, font.family, font.face);
}

}  // namespace

std::optional<std::u16string> RPRecordpane::GridSyntaxFromColumns(RPInstance& instance, const std::u16string* source,
                                                                  const platform::Font* font) {
  if (source == nullptr || instance.table == nullptr) return std::nullopt;
  const RPTableRecord& table = *instance.table;
  RPGenDescription description;
  // The walk starts at 1, so element 0 of the columns does not become a grid column.
  for (int c = 1; c < table.ColumnCount(); ++c) {
    const RPColumnDef& column = table.columns[static_cast<std::size_t>(c)];
    if (column.IsDropped()) continue;
    RPGenDescEntry& entry = description.entries.emplace_back();
    // The number is the place in the table, not among the entries: with column 2 dropped, column_1
    // is followed by column_3.
    const std::string name = fmt::format("column_{}", c);
    entry.dbname.assign(name.begin(), name.end());
    entry.type = static_cast<std::uint8_t>(column.type);
    entry.length = column.size;
    entry.label = column.name.empty() ? column.dbName : column.name;
    entry.decimals = column.decimals;
  }
  const StyleFont style = FontOf(font);
  const std::string part = FontPart(style);
  const auto colour = [](int index) { return static_cast<long>(platform::GetSysColor(index)); };
  const std::string text = fmt::format(
      "recordpane(color= {} units=2) text({} color={} ) column({} color={} Background.Color={} Background.Mode=2)  "
      "style(type=grid)",
      colour(platform::COLOR_BTNFACE), part, colour(platform::COLOR_WINDOWTEXT), part,
      colour(platform::COLOR_WINDOWTEXT), colour(platform::COLOR_WINDOW));
  const std::u16string styleText = runtime::Utf8ToUtf16(text);
  std::u16string error;
  // The error text ends here; a caller sees a failure only as an empty result.
  return rpSynGenerateFromDescription(description, source, {}, &styleText, error);
}

}  // namespace rp
