/*
 * Turns a line of text into positioned glyphs and a total width, by one of two paths.
 * Left-to-right text is first read glyph by glyph from the primary font, and the first code unit
 * that does not qualify sends the whole text to Pango instead. Right-to-left text goes to Pango at
 * once. Only Pango's results are cached, under the font's serial, direction, extra spacing and
 * text. ShapeLine and ShapedAdvance choose the path by the same test.
 */
#include "platform/text/shaped_text.h"

#include <list>
#include <string>
#include <unordered_map>

#include "platform/text/font_impl.h"
#include "platform/text/utf8_conversion.h"

namespace rp::platform {
namespace {

constexpr std::size_t kShapeCacheCapacity = 8192;
// Longer texts are shaped each time: a cell's text repeats, a page of prose does not, and must not fill the cache.
constexpr std::size_t kLongestCachedText = 512;

// Everything that changes the shaped result must be part of the key. The font is named by its
// serial, not its address, so a new font never meets the entries of a destroyed one whose memory
// it reuses.
struct ShapeKey {
  std::uint64_t font = 0;
  bool rightToLeft = false;
  int characterExtra = 0;
  std::u16string text;
  friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
};

struct ShapeKeyHash {
  std::size_t operator()(const ShapeKey& key) const {
    std::size_t h = std::hash<std::u16string>{}(key.text);
    h ^= std::hash<std::uint64_t>{}(key.font) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h ^= static_cast<std::size_t>(key.characterExtra) * 31 + (key.rightToLeft ? 17 : 0);
    return h;
  }
};

// Least recently used first out.
class ShapeCache {
 public:
  std::shared_ptr<const ShapedText> Find(const ShapeKey& key) {
    auto found = index_.find(key);
    if (found == index_.end()) {
      return nullptr;
    }
    // Moves the entry to the front as the most recently used; splice keeps list iterators valid,
    // so the index needs no update.
    order_.splice(order_.begin(), order_, found->second);
    return found->second->second;
  }
  // Expects a key that Find has just missed, as in CachedComplex: a key added twice would leave
  // two list entries sharing one index entry.
  void Add(ShapeKey key, std::shared_ptr<const ShapedText> shaped) {
    order_.emplace_front(std::move(key), std::move(shaped));
    index_[order_.front().first] = order_.begin();
    while (order_.size() > kShapeCacheCapacity) {
      // The index entry goes first, because the key used to find it lives in the list node that is
      // then removed.
      index_.erase(order_.back().first);
      order_.pop_back();
    }
  }
  std::size_t Size() const { return order_.size(); }
  void Clear() {
    index_.clear();
    order_.clear();
  }

 private:
  using Entry = std::pair<ShapeKey, std::shared_ptr<const ShapedText>>;
  std::list<Entry> order_;
  std::unordered_map<ShapeKey, std::list<Entry>::iterator, ShapeKeyHash> index_;
};

ShapeCache& Cache() {
  static ShapeCache* const cache = new ShapeCache;  // never destroyed: scaled fonts may outlive static destruction
  return *cache;
}

// Reads a simple text's glyphs into `out`, in the same pass that finds it simple; false (and `out` spoilt) for a text
// that is not.
bool ShapeSimple(const Font::Impl& font, std::u16string_view text, int characterExtra, ShapedText& out) {
  if (out.runs.size() != 1) {
    out.runs.resize(1);
  }
  GlyphRun& run = out.runs.front();
  // `out` is reused from text to text, so the font reference is replaced only when the font
  // differs, which spares the reference counting.
  if (run.font.get() != font.scaled.get()) {
    run.font = font.scaled;
  }
  // At most a glyph a code unit: room for them all first, the glyphs written in place.
  run.glyphs.resize(text.size());
  cairo_glyph_t* placed = run.glyphs.data();
  double x = 0;
  for (char16_t unit : text) {
    const GlyphEntry* glyph = font.SimpleGlyph(unit);
    if (glyph == nullptr) {
      return false;
    }
    if (glyph->state == GlyphEntry::State::Present) {
      *placed++ = {glyph->index, x, 0};
      x += glyph->advance;
    }
    // The extra follows every code unit, the last one and those that draw nothing included:
    // advances 6 and 7 with an extra of 1 put the second glyph at 7 and give a width of 15.
    x += characterExtra;
  }
  run.glyphs.resize(static_cast<std::size_t>(placed - run.glyphs.data()));
  out.width = x;
  return true;
}

std::shared_ptr<const ShapedText> ShapeComplex(const Font::Impl& font, std::u16string_view text, bool rightToLeft,
                                               int characterExtra) {
  auto shaped = std::make_shared<ShapedText>();
  if (!font.primary || text.empty()) {
    return shaped;
  }
  const std::string utf8 = ToUtf8(text);
  const int length = static_cast<int>(utf8.size());

  PangoAttrList* attributes = pango_attr_list_new();
  pango_attr_list_insert(attributes, pango_attr_font_desc_new(font.pangoDescription));
  // Kerning and ligatures are turned off because the simple path adds up plain advances and
  // applies neither.
  pango_attr_list_insert(attributes, pango_attr_font_features_new("kern 0, liga 0, clig 0"));
  GList* items =
      pango_itemize_with_base_dir(TextPangoContext(), rightToLeft ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR,
                                  utf8.c_str(), 0, length, attributes, nullptr);
  // The reordered list holds the same items in visual order, so the pen below can run from left to
  // right whatever the direction.
  GList* visual = pango_reorder_items(items);
  PangoGlyphString* glyphs = pango_glyph_string_new();

  double pen = 0;
  for (GList* link = visual; link; link = link->next) {
    auto* item = static_cast<PangoItem*>(link->data);
    pango_shape_with_flags(utf8.c_str() + item->offset, item->length, utf8.c_str(), length, &item->analysis, glyphs,
                           PANGO_SHAPE_NONE);
    GlyphRun run;
    if (item->analysis.font && PANGO_IS_CAIRO_FONT(item->analysis.font)) {
      run.font =
          StretchScaledFont(pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(item->analysis.font)), font.xScale);
    }
    for (int i = 0; i < glyphs->num_glyphs; ++i) {
      const PangoGlyphInfo& info = glyphs->glyphs[i];
      // Pango units become pixels, and only horizontal values are stretched: an x_offset of 512 is
      // half a pixel, or one pixel at xScale 2.
      const double x = pen + static_cast<double>(info.geometry.x_offset) / PANGO_SCALE * font.xScale;
      const double y = static_cast<double>(info.geometry.y_offset) / PANGO_SCALE;
      // Empty and unknown glyphs are not drawn, but the pen still moves on by their width, so the
      // text after them keeps its place.
      if (run.font && info.glyph != PANGO_GLYPH_EMPTY && !(info.glyph & PANGO_GLYPH_UNKNOWN_FLAG)) {
        run.glyphs.push_back({info.glyph, x, y});
      }
      pen += static_cast<double>(info.geometry.width) / PANGO_SCALE * font.xScale;
      // The extra is added once per cluster, so a base character and its combining marks are not
      // pulled apart.
      if (info.attr.is_cluster_start) {
        pen += characterExtra;
      }
    }
    if (!run.glyphs.empty()) {
      shaped->runs.push_back(std::move(run));
    }
  }
  shaped->width = pen;

  pango_glyph_string_free(glyphs);
  // Only the links of this list are freed here; the items are shared with `items` and freed with
  // it on the next line.
  g_list_free(visual);
  g_list_free_full(items, reinterpret_cast<GDestroyNotify>(pango_item_free));
  pango_attr_list_unref(attributes);
  return shaped;
}

std::shared_ptr<const ShapedText> CachedComplex(const Font& font, std::u16string_view text, bool rightToLeft,
                                                int characterExtra) {
  if (text.size() > kLongestCachedText) {
    return ShapeComplex(font.impl(), text, rightToLeft, characterExtra);
  }
  ShapeKey key{font.impl().serial, rightToLeft, characterExtra, std::u16string(text)};
  ShapeCache& cache = Cache();
  if (auto found = cache.Find(key)) {
    return found;
  }
  auto shaped = ShapeComplex(font.impl(), text, rightToLeft, characterExtra);
  cache.Add(std::move(key), shaped);
  return shaped;
}

}  // namespace

const ShapedText& ShapeLine(const Font& font, std::u16string_view text, bool rightToLeft, int characterExtra,
                            std::shared_ptr<const ShapedText>& keep) {
  // One result per thread, overwritten by the next left-to-right call there, even one whose text
  // proves not to be simple. A caller must finish with the returned reference before shaping
  // another line.
  thread_local ShapedText scratch;
  if (!rightToLeft && ShapeSimple(font.impl(), text, characterExtra, scratch)) {
    return scratch;
  }
  // `keep` shares ownership of the result, so the reference stays valid even if the cache evicts
  // the entry meanwhile.
  keep = CachedComplex(font, text, rightToLeft, characterExtra);
  return *keep;
}

double ShapedAdvance(const Font& font, std::u16string_view text, bool rightToLeft, int characterExtra) {
  const Font::Impl& impl = font.impl();
  if (!rightToLeft) {
    // Measured in the pass that finds the text simple.
    double x = 0;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
      const GlyphEntry* glyph = impl.SimpleGlyph(text[i]);
      if (glyph == nullptr) {
        break;
      }
      x += glyph->advance + characterExtra;
    }
    if (i == text.size()) {
      return x;
    }
  }
  // A sum broken off at an unfit code unit is thrown away, and the whole text is measured by its
  // shaped form.
  return CachedComplex(font, text, rightToLeft, characterExtra)->width;
}

// A font's advance is that of its shaped text, so it stands here, beside the shaping it measures.
double Font::Advance(std::u16string_view text, int characterExtra) const {
  return ShapedAdvance(*this, text, false, characterExtra);
}

std::size_t ShapeCacheSize() {
  return Cache().Size();
}

void ClearShapeCache() {
  // Shaped texts still held through a shared pointer outlive the clearing.
  Cache().Clear();
}

}  // namespace rp::platform
