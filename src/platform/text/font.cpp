/*
 * Turns logical font descriptions into loaded fonts with integer metrics, and shares them through
 * one process-wide cache. Creation resolves the face to a family, works out the em, loads the face
 * through Pango, derives the metrics and finally stretches the cairo font to a requested width.
 * Glyphs are looked up later, one character at a time, and remembered inside the font. The cache's
 * mutex covers creation only; the glyph tables are filled without a lock, even through const
 * methods, so a shared font must not be used from several threads at once.
 */
#include "platform/text/font.h"

#include <hb.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <map>
#include <mutex>

#include "platform/text/font_alias.h"
#include "platform/text/font_impl.h"
#include "platform/text/utf8_conversion.h"

namespace rp::platform {
namespace {

constexpr double kDefaultEm = 12;
constexpr int kLargestSize = 16384;
constexpr std::size_t kRecentFonts = 64;

// Reads a big-endian field of an OpenType table; 0 when the table is too short.
int TableValue(hb_face_t* face, hb_tag_t tag, unsigned offset, bool isSigned) {
  // HarfBuzz hands out a reference that has to be destroyed on every path. A missing table comes
  // as an empty blob, whose length fails the check below and gives 0.
  hb_blob_t* blob = hb_face_reference_table(face, tag);
  unsigned length = 0;
  const char* data = hb_blob_get_data(blob, &length);
  int value = 0;
  if (data && length >= offset + 2) {
    const auto high = static_cast<unsigned char>(data[offset]);
    const auto low = static_cast<unsigned char>(data[offset + 1]);
    // The bytes FF FE make 65534 when read as unsigned and -2 when read as signed.
    const unsigned raw = (high << 8) | low;
    value = isSigned ? static_cast<std::int16_t>(raw) : static_cast<int>(raw);
  }
  hb_blob_destroy(blob);
  return value;
}

// The average character width as fonts once defined it: the advances of the lower-case letters and the space,
// weighted by how often they occur in English text. Faces that are metric-compatible agree on it.
double WeightedAverageWidth(cairo_scaled_font_t* font) {
  // The 26 letters come first and the space last. The weights add up to 1000, hence the division
  // at the end: if every advance were 6 pixels, the result would be 6.
  constexpr int kWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};
  double sum = 0;
  for (int i = 0; i < 27; ++i) {
    const char letter[2] = {i < 26 ? static_cast<char>('a' + i) : ' ', 0};
    cairo_text_extents_t extents;
    cairo_scaled_font_text_extents(font, letter, &extents);
    sum += kWeights[i] * extents.x_advance;
  }
  return sum / 1000;
}

PangoFontDescription* MakePangoDescription(const FontDescription& d, const std::string& family, double em) {
  PangoFontDescription* desc = pango_font_description_new();
  // The alias target first, then a sure fallback, so that a missing face never leaves the choice to the machine.
  const std::string families = family == "Liberation Sans" ? family : family + ",Liberation Sans";
  pango_font_description_set_family(desc, families.c_str());
  // Pango takes an absolute size in whole units of 1/PANGO_SCALE pixel. The lower bound of one
  // unit keeps a tiny em from rounding to zero.
  pango_font_description_set_absolute_size(desc, std::max(1.0, std::round(em * PANGO_SCALE)));
  // Zero and negative weights mean normal; others are forced into range, so 50 becomes 100 and
  // 1200 becomes 1000.
  const int weight = d.weight <= 0 ? 400 : std::clamp(d.weight, 100, 1000);
  pango_font_description_set_weight(desc, static_cast<PangoWeight>(weight));
  pango_font_description_set_style(desc, d.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return desc;
}

// Owns both pointers without a destructor: the holder must either call Release or pass them on, as
// Font::Create does to the Impl.
struct LoadedFont {
  PangoFontDescription* description = nullptr;
  PangoFont* font = nullptr;
  double ascent = 0, descent = 0;  // device pixels
};

LoadedFont Load(const FontDescription& d, const std::string& family, double em) {
  LoadedFont loaded;
  loaded.description = MakePangoDescription(d, family, em);
  PangoContext* context = TextPangoContext();
  loaded.font = pango_font_map_load_font(pango_context_get_font_map(context), context, loaded.description);
  if (loaded.font) {
    PangoFontMetrics* metrics = pango_font_get_metrics(loaded.font, nullptr);
    loaded.ascent = static_cast<double>(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE;
    loaded.descent = static_cast<double>(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE;
    pango_font_metrics_unref(metrics);
  }
  // Also reached when a font loaded but reported an empty cell. The sum is then positive for any
  // positive em, so later divisions by the cell height hold: an em of 100 gives 90.5 and 21.2.
  if (loaded.ascent + loaded.descent <= 0) {  // no font at all on the machine: proportions of the usual faces
    loaded.ascent = 0.905 * em;
    loaded.descent = 0.212 * em;
  }
  return loaded;
}

// Clears the struct afterwards, so releasing it a second time does nothing.
void Release(LoadedFont& loaded) {
  if (loaded.font) {
    g_object_unref(loaded.font);
  }
  if (loaded.description) {
    pango_font_description_free(loaded.description);
  }
  loaded = {};
}

// Rounds up, but forgives floating-point noise: 12.0000001 stays 12, while 12.1 becomes 13.
int CeilPixels(double value) {
  return static_cast<int>(std::ceil(value - 1e-6));
}

// The map holds weak references, so by itself it keeps no font alive; the queue holds strong ones
// to the fonts made last. Neither method locks: the caller must hold the mutex around Find and Add
// together.
class FontCache {
 public:
  std::shared_ptr<const Font> Find(const FontDescription& d) {
    auto found = fonts_.find(d);
    if (found == fonts_.end()) {
      return nullptr;
    }
    // An entry whose font has died yields null here, which the caller treats like a missing entry.
    return found->second.lock();
  }
  void Add(const FontDescription& d, const std::shared_ptr<const Font>& font) {
    // Assignment, not insertion, so that a dead entry for the same description is replaced.
    fonts_[d] = font;
    recent_.push_back(font);
    if (recent_.size() > kRecentFonts) {
      recent_.pop_front();
    }
    // Dead entries are swept only once the map has more than 256 entries, which spares most
    // additions a walk through it.
    if (fonts_.size() > 4 * kRecentFonts) {
      std::erase_if(fonts_, [](const auto& entry) { return entry.second.expired(); });
    }
  }
  std::mutex mutex;

 private:
  std::map<FontDescription, std::weak_ptr<const Font>> fonts_;
  std::deque<std::shared_ptr<const Font>> recent_;  // keeps fonts that are made again and again alive
};

FontCache& Cache() {
  static FontCache* const cache = new FontCache;  // never destroyed: fonts may outlive static destruction
  return *cache;
}

std::atomic<std::uint64_t> nextSerial{1};

}  // namespace

// Tells whether a character can be drawn as one glyph on its own, without shaping. The tests run
// in ascending order and each relies on the earlier ones having returned, so they cannot be
// reordered. For example U+00E9 is simple, while the combining accent U+0301 and the Hebrew U+05D0
// are not.
bool IsSimpleCharacter(char32_t c) {
  if (c < 0x0300) {
    return true;
  }
  if (c < 0x0370) {
    return false;  // combining diacritics
  }
  if (c < 0x0483) {
    return true;  // Greek, Cyrillic
  }
  if (c < 0x048A) {
    return false;  // Cyrillic combining marks
  }
  if (c < 0x0590) {
    return true;
  }
  if (c < 0x1E00) {
    return false;  // Hebrew, Arabic, the Indic and South-East Asian scripts ...
  }
  if (c < 0x2000) {
    return true;  // Latin and Greek extended
  }
  // Zero-width characters and joiners, direction marks, line and paragraph separators, and
  // invisible format characters sit inside the punctuation block and must be taken out before it
  // is accepted.
  if ((c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F)) {
    return false;
  }
  if (c < 0x20D0) {
    return true;  // punctuation, super- and subscripts, currency
  }
  if (c < 0x2100) {
    return false;  // combining marks for symbols
  }
  if (c < 0x2600) {
    return true;  // letterlike, arrows, mathematics, technical, box drawing, shapes
  }
  return false;  // pictographs may take an emoji presentation; everything else is shaped
}

Font::Impl::~Impl() {
  scaled = ScaledFontRef();
  if (primary) {
    g_object_unref(primary);
  }
  if (pangoDescription) {
    pango_font_description_free(pangoDescription);
  }
}

GlyphEntry Font::Impl::Lookup(char32_t c) const {
  GlyphEntry entry;
  // Control characters and the soft hyphen get no glyph and no advance from the font, and are kept
  // apart from characters the font lacks.
  if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD) {
    entry.state = GlyphEntry::State::Invisible;
    return entry;
  }
  entry.state = GlyphEntry::State::Missing;
  if (!scaled) {
    return entry;
  }
  // The cast keeps 16 bits, so the character has to lie below U+10000.
  const std::string utf8 = ToUtf8(std::u16string(1, static_cast<char16_t>(c)));
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  // Index 0 is the font's "missing" glyph, so it counts as absent, as does a character that yields
  // more than one glyph.
  if (cairo_scaled_font_text_to_glyphs(scaled.get(), 0, 0, utf8.data(), static_cast<int>(utf8.size()), &glyphs, &count,
                                       nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
      count == 1 && glyphs[0].index != 0) {
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(scaled.get(), glyphs, 1, &extents);
    entry.index = static_cast<std::uint32_t>(glyphs[0].index);
    entry.advance = extents.x_advance;
    entry.state = GlyphEntry::State::Present;
  }
  cairo_glyph_free(glyphs);
  return entry;
}

// Low characters sit in a directly indexed array, where the Unknown state marks a slot not yet
// filled; the rest go to a map. Missing and invisible results are remembered too, so each
// character is looked up once per font.
const GlyphEntry& Font::Impl::LookedUp(char32_t c) const {
  if (c < latin_.size()) {
    GlyphEntry& entry = latin_[c];
    if (entry.state == GlyphEntry::State::Unknown) {
      entry = Lookup(c);
    }
    return entry;
  }
  auto [at, inserted] = others_.try_emplace(c);
  if (inserted) {
    at->second = Lookup(c);
  }
  return at->second;
}

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

std::shared_ptr<const Font> Font::Create(const FontDescription& description) {
  FontCache& cache = Cache();
  // Held until the new font is in the cache, so two callers cannot build the same description
  // twice.
  std::lock_guard lock(cache.mutex);
  if (auto font = cache.Find(description)) {
    return font;
  }

  auto impl = std::make_unique<Impl>();
  impl->description = description;
  impl->serial = nextSerial++;
  const std::string family = ResolveFontFamily(description.face, description.pitchAndFamily);

  // A cell height gives the em through the face's own ascent + descent, which scale linearly.
  // Sizes from a definition file are cut to what a font can be: at most kLargestSize pixels.
  const int height = std::clamp(description.height, -kLargestSize, kLargestSize);
  // A negative width becomes 0 and so keeps the face's own proportions.
  const int width = std::clamp(description.width, 0, kLargestSize);
  double em = height < 0 ? -static_cast<double>(height) : kDefaultEm;
  // A face drawn by a stand-in of other proportions turns a cell height into the em that the face itself has there.
  const std::optional<FaceCell> ownCell = AliasedFaceCell(description.face);
  if (height > 0 && ownCell) {
    // For Tahoma the cell is (2049 + 423) / 2048 = 1.207 em, so a cell height of 16 gives an em of
    // about 13.26.
    em = height / (ownCell->ascent + ownCell->descent);
  } else if (height > 0) {
    // The face is loaded once at a large em to learn its proportions. If its cell measures 1117
    // pixels there, a height of 16 gives an em of 16 * 1000 / 1117, about 14.32.
    constexpr double kProbeEm = 1000;
    LoadedFont probe = Load(description, family, kProbeEm);
    const double cell = probe.ascent + probe.descent;
    em = cell > 0 ? height * kProbeEm / cell : height;
    Release(probe);
  }
  LoadedFont loaded = Load(description, family, em);
  impl->pangoDescription = loaded.description;
  impl->primary = loaded.font;
  // Read back from the description, so that it carries the rounding to whole Pango units and
  // matches what was loaded.
  impl->em = static_cast<double>(pango_font_description_get_size(loaded.description)) / PANGO_SCALE;

  TextMetrics& m = impl->metrics;
  m.weight = description.weight <= 0 ? 400 : description.weight;
  m.italic = description.italic;
  m.underline = description.underline;
  m.strikeOut = description.strikeOut;
  // The requested cell height is kept exactly; only the ascent is rounded and the descent takes
  // the remainder, so the two always add up. Tahoma at 16 gives 16 * 2049 / 2472 = 13.26, so 13
  // and 3.
  if (height > 0) {
    const double ascent = ownCell ? ownCell->ascent : loaded.ascent;
    const double cell = ownCell ? ownCell->ascent + ownCell->descent : loaded.ascent + loaded.descent;
    m.height = height;
    m.ascent = cell > 0 ? static_cast<int>(std::lround(height * ascent / cell)) : m.height;
    m.descent = m.height - m.ascent;
  } else if (ownCell) {
    // An em of 13 in Tahoma gives 13.006 and 2.685, rounded to 13 and 3, hence a height of 16.
    m.ascent = static_cast<int>(std::lround(impl->em * ownCell->ascent));
    m.descent = static_cast<int>(std::lround(impl->em * ownCell->descent));
    m.height = m.ascent + m.descent;
  } else {
    m.ascent = CeilPixels(loaded.ascent);
    m.descent = CeilPixels(loaded.descent);
    m.height = m.ascent + m.descent;
  }
  m.internalLeading = m.height - static_cast<int>(std::lround(impl->em));

  double naturalAverage = impl->em / 2;
  double maxAdvance = impl->em;
  if (impl->primary) {
    PangoFontDescription* resolved = pango_font_describe(impl->primary);
    if (const char* name = pango_font_description_get_family(resolved)) {
      impl->family = name;
    }
    pango_font_description_free(resolved);

    PangoFontMetrics* metrics = pango_font_get_metrics(impl->primary, nullptr);
    // Pango counts these positions upwards from the baseline; the sign is turned so that offsets
    // grow downwards, like device coordinates.
    impl->underlineOffset = -static_cast<double>(pango_font_metrics_get_underline_position(metrics)) / PANGO_SCALE;
    impl->underlineThickness = static_cast<double>(pango_font_metrics_get_underline_thickness(metrics)) / PANGO_SCALE;
    impl->strikeOffset = -static_cast<double>(pango_font_metrics_get_strikethrough_position(metrics)) / PANGO_SCALE;
    impl->strikeThickness = static_cast<double>(pango_font_metrics_get_strikethrough_thickness(metrics)) / PANGO_SCALE;
    const double lineHeight = static_cast<double>(pango_font_metrics_get_height(metrics)) / PANGO_SCALE;
    naturalAverage = static_cast<double>(pango_font_metrics_get_approximate_char_width(metrics)) / PANGO_SCALE;
    pango_font_metrics_unref(metrics);
    // The faces with a cell of their own have no line gap beyond it.
    m.externalLeading =
        ownCell ? 0 : std::max(0, static_cast<int>(std::lround(lineHeight - loaded.ascent - loaded.descent)));

    // Both this font and the HarfBuzz face below belong to the Pango font, so neither is released
    // here.
    cairo_scaled_font_t* natural = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(impl->primary));
    if (const double average = WeightedAverageWidth(natural); average > 0) {
      naturalAverage = average;
    }
    hb_face_t* face = hb_font_get_face(pango_font_get_hb_font(impl->primary));
    const double upem = hb_face_get_upem(face);
    const int widest = upem > 0 ? TableValue(face, HB_TAG('h', 'h', 'e', 'a'), 10, false) : 0;
    if (widest > 0) {
      // Converts font units to pixels: 4096 units in a face of 2048 per em at an em of 12 are 24
      // pixels.
      maxAdvance = widest * impl->em / upem;
    }
    // A requested average width of 9 over a natural 6 stretches the glyphs by 1.5. The maximum
    // width below uses this factor, so it has to be set first.
    impl->xScale = width > 0 && naturalAverage > 0 ? width / naturalAverage : 1.0;
    impl->scaled = StretchScaledFont(natural, impl->xScale);
  }
  m.averageCharWidth = width > 0 ? width : static_cast<int>(std::lround(naturalAverage));
  m.maxCharWidth = CeilPixels(maxAdvance * impl->xScale);

  // The constructor is private, which rules out make_shared.
  std::shared_ptr<const Font> font(new Font(std::move(impl)));
  cache.Add(description, font);
  return font;
}

const FontDescription& Font::Description() const {
  return impl_->description;
}
const std::string& Font::Family() const {
  return impl_->family;
}
double Font::EmPixels() const {
  return impl_->em;
}
const TextMetrics& Font::Metrics() const {
  return impl_->metrics;
}

}  // namespace rp::platform
