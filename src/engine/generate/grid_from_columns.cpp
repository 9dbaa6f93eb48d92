#include "engine/generate/grid_from_columns.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/instance.h"
#include "engine/data/table_record.h"
#include "engine/generate/generation_context.h"
#include "engine/generate/syntax_generation.h"
#include "platform/text/font.h"
#include "platform/window/system_metrics.h"
#include "runtime/files/text_encoding.h"

namespace rp {
namespace {

constexpr std::size_t kFaceLimit = 50;

// The font values that the style text gives the texts and the columns.
struct StyleFont {
  std::string face = "Tahoma";
  int height = -8;  // points
  bool italic = false, underline = false;
  int charset = 0;
  int pitchAndFamily = 0x22;
};

StyleFont FontOf(const platform::Font* font) {
  StyleFont style;
  if (font == nullptr) return style;
  const platform::FontDescription& description = font->Description();
  const platform::TextMetrics& metrics = font->Metrics();
  std::u16string face = description.face.empty() ? runtime::Utf8ToUtf16(font->Family()) : description.face;
  style.face = runtime::Utf16ToUtf8(face.substr(0, kFaceLimit));
  const int pixels = metrics.height - metrics.internalLeading;
  // Points, rounded as MulDiv rounds.
  style.height = -((pixels * 72 + platform::kScreenDpi / 2) / platform::kScreenDpi);
  style.italic = description.italic;
  style.underline = description.underline;
  style.charset = description.charset;
  style.pitchAndFamily = description.pitchAndFamily;
  return style;
}

int Pitch(const StyleFont& font) {
  return (font.pitchAndFamily & 0x1) != 0 ? 2 : 1;
}

int Family(const StyleFont& font) {
  const int family = font.pitchAndFamily & 0xF0;
  return family >= 0x10 && family <= 0x50 ? family >> 4 : 0;
}

std::string FontPart(const StyleFont& font) {
  return fmt::format(
      "font.height={} font.weight=400 font.italic={} font.underline={} font.charset={} font.pitch={} "
      "font.family={} font.face=\"{}\"",
      font.height, font.italic ? 1 : 0, font.underline ? 1 : 0, font.charset, Pitch(font), Family(font), font.face);
}

}  // namespace

std::optional<std::u16string> rpGridSyntaxFromColumns(RPInstance& instance, const std::u16string* source,
                                                      const platform::Font* font) {
  if (source == nullptr || instance.table == nullptr) return std::nullopt;
  const RPTableRecord& table = *instance.table;
  RPGenDescription description;
  for (int c = 1; c < table.ColumnCount(); ++c) {
    const RPColumnDef& column = table.columns[static_cast<std::size_t>(c)];
    if (column.IsDropped()) continue;
    RPGenDescEntry& entry = description.entries.emplace_back();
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
  return rpSynGenerateFromDescription(description, source, {}, &styleText, error);
}

}  // namespace rp
