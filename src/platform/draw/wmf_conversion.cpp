/*
 * Turns an enhanced metafile into a Windows metafile one record at a time, and builds the
 * placeable header that can stand in front of the result. Converter::Run walks the input, gives
 * each record a bounds-checked Reader, and writes counterparts through WmfBuilder, which counts
 * sizes in 16-bit words. Objects move from the input's handles to numbered slots that have to
 * match the ones a player will assign, so slots are taken in the order the create records are
 * written. Clipping is done with a save and a restore, after which the remembered attributes and
 * selections are written again. A read past a record's end makes the whole conversion return
 * nullopt.
 */
#include "platform/draw/wmf_conversion.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "platform/draw/emf_records.h"
#include "platform/draw/region.h"
#include "runtime/files/text_encoding.h"

namespace rp::platform {
namespace {

namespace wmf {
inline constexpr std::uint16_t kEof = 0x0000, kSaveDc = 0x001E, kSetBkMode = 0x0102, kSetMapMode = 0x0103,
                               kSetPolyFillMode = 0x0106, kSetStretchBltMode = 0x0107, kRestoreDc = 0x0127,
                               kSelectObject = 0x012D, kSetTextAlign = 0x012E, kDibCreatePatternBrush = 0x0142,
                               kDeleteObject = 0x01F0, kSetBkColor = 0x0201, kSetTextColor = 0x0209,
                               kSetWindowOrg = 0x020B, kSetWindowExt = 0x020C, kLineTo = 0x0213, kMoveTo = 0x0214,
                               kCreatePenIndirect = 0x02FA, kCreateFontIndirect = 0x02FB, kCreateBrushIndirect = 0x02FC,
                               kPolygon = 0x0324, kPolyline = 0x0325, kExcludeClipRect = 0x0415,
                               kIntersectClipRect = 0x0416, kEllipse = 0x0418, kRectangle = 0x041B, kRoundRect = 0x061C,
                               kArc = 0x0817, kPie = 0x081A, kExtTextOut = 0x0A32, kStretchDib = 0x0F43;
inline constexpr std::uint16_t kPenNull = 5, kBrushNull = 1;
inline constexpr std::uint16_t kTextClipped = 4;
}  // namespace wmf

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;

// Reads the little-endian fields of one record, every read checked against its end.
class Reader {
 public:
  // `at` and `end` are absolute positions in `bytes`, so a reader can be confined to one record of
  // a larger file.
  Reader(std::string_view bytes, std::size_t at, std::size_t end) : bytes_(bytes), at_(at), end_(end) {}
  bool Has(std::size_t n) const { return at_ + n <= end_; }
  // A read that does not fit returns 0, leaves the position alone and clears ok_ for good. Callers
  // can therefore read a run of fields and test Ok() once before they use them.
  std::uint32_t U32() {
    if (!Has(4)) return ok_ = false, 0;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
    at_ += 4;
    return v;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  std::uint16_t U16() {
    if (!Has(2)) return ok_ = false, 0;
    const auto v = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes_[at_]) |
                                              (static_cast<unsigned char>(bytes_[at_ + 1]) << 8));
    at_ += 2;
    return v;
  }
  std::uint8_t U8() {
    if (!Has(1)) return ok_ = false, 0;
    return static_cast<std::uint8_t>(bytes_[at_++]);
  }
  Rect RectL() {
    Rect r;
    r.left = I32();
    r.top = I32();
    r.right = I32();
    r.bottom = I32();
    return r;
  }
  // Returns bytes at an offset counted from the record's start, not from the read position, which
  // stays where it is. The lengths are compared by subtraction, so a huge offset or size from the
  // file cannot wrap round and pass the test.
  std::string_view Bytes(std::size_t offsetInRecord, std::size_t n, std::size_t recordStart) {
    if (offsetInRecord > end_ - recordStart || n > end_ - recordStart - offsetInRecord) return ok_ = false, "";
    return bytes_.substr(recordStart + offsetInRecord, n);
  }
  // A skip that goes too far fails the reader and stops at the end.
  void Skip(std::size_t n) {
    if (!Has(n)) ok_ = false;
    at_ = std::min(at_ + n, end_);
  }
  bool Ok() const { return ok_; }

 private:
  std::string_view bytes_;
  std::size_t at_;
  std::size_t end_;
  bool ok_ = true;
};

// Saturates to 16 bits, because a plain cast would wrap: 40000 becomes 32767 here, where a cast
// would give -25536 and throw the point to the other side of the picture.
std::int16_t Cut(std::int64_t v) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, -32768, 32767));
}

// Collects the records in body_ and puts the file header in front at the end, when the total size
// and the largest record are known.
class WmfBuilder {
 public:
  void Record(std::uint16_t function, const std::vector<std::uint16_t>& words) {
    // A record's size is in words and includes its own prefix: two words for the size and one for
    // the function. Four parameter words give a size of 7.
    const std::uint32_t size = 3 + static_cast<std::uint32_t>(words.size());
    maxRecord_ = std::max(maxRecord_, size);
    Put32(size);
    Put16(function);
    for (std::uint16_t w : words) Put16(w);
  }
  // Keeps the low 16 bits of each value without saturating, so coordinates have to come through W
  // first. A restore level of -1 becomes 0xFFFF, which reads back as -1.
  void Record(std::uint16_t function, std::initializer_list<std::int32_t> words) {
    std::vector<std::uint16_t> out;
    for (std::int32_t w : words) out.push_back(static_cast<std::uint16_t>(w));
    Record(function, out);
  }
  // A record whose parameters end with raw bytes (padded to a word).
  void RecordWithBytes(std::uint16_t function, const std::vector<std::uint16_t>& words, std::string_view raw) {
    std::vector<std::uint16_t> all = words;
    for (std::size_t i = 0; i < raw.size(); i += 2) {
      const auto lo = static_cast<unsigned char>(raw[i]);
      const auto hi = i + 1 < raw.size() ? static_cast<unsigned char>(raw[i + 1]) : 0;
      all.push_back(static_cast<std::uint16_t>(lo | (hi << 8)));
    }
    Record(function, all);
  }
  // Call once, after the last record: it appends the end record to the body, then returns header
  // and body together. `objects` is the size of the object table a player must provide.
  std::string Finish(std::uint16_t objects) {
    Record(wmf::kEof, std::vector<std::uint16_t>{});
    std::string header;
    auto put16 = [&](std::uint16_t v) {
      header.push_back(static_cast<char>(v & 0xFF));
      header.push_back(static_cast<char>(v >> 8));
    };
    auto put32 = [&](std::uint32_t v) {
      put16(static_cast<std::uint16_t>(v & 0xFFFF));
      put16(static_cast<std::uint16_t>(v >> 16));
    };
    put16(1);  // a memory metafile
    put16(9);  // header words
    put16(0x0300);
    // The file's size in words, with the 18 header bytes included. The body has an even length
    // because it grows by whole words; a picture with just the end record has 6 body bytes, giving
    // (18 + 6) / 2 = 12.
    put32(static_cast<std::uint32_t>((18 + body_.size()) / 2));
    put16(objects);
    put32(maxRecord_);
    put16(0);
    return header + body_;
  }

 private:
  void Put16(std::uint16_t v) {
    body_.push_back(static_cast<char>(v & 0xFF));
    body_.push_back(static_cast<char>(v >> 8));
  }
  void Put32(std::uint32_t v) {
    Put16(static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(static_cast<std::uint16_t>(v >> 16));
  }
  std::string body_;
  // Starts at 3 words, the size of a record without parameters.
  std::uint32_t maxRecord_ = 3;
};

std::uint16_t W(std::int32_t v) {
  return static_cast<std::uint16_t>(Cut(v));
}

// Splits a 32-bit value into two words, low word first as the format stores it: 0x00FF8040 gives
// 0x8040, 0x00FF.
std::vector<std::uint16_t> ColourWords(std::uint32_t colour) {
  return {static_cast<std::uint16_t>(colour & 0xFFFF), static_cast<std::uint16_t>(colour >> 16)};
}

// The conversion: the state that a restore of the device context loses is kept here and selected again.
class Converter {
 public:
  // Meant for one call per Converter, since the output, slots and selections are not reset.
  std::optional<std::string> Run(std::string_view emf);

 private:
  // Takes the lowest free slot. A create record does not name its slot; the player puts the new
  // object in the lowest free entry of its table, so this search must follow the same rule or
  // later select and delete records would hit the wrong objects.
  std::uint16_t NewSlot() {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      if (!slots_[i]) {
        slots_[i] = true;
        return static_cast<std::uint16_t>(i);
      }
    }
    slots_.push_back(true);
    return static_cast<std::uint16_t>(slots_.size() - 1);
  }
  // Must be paired with exactly one create record written before the next slot is taken, so that
  // the slot numbers stay in step with the player's table.
  void Created(std::uint32_t handle, int kind) {
    const std::uint16_t slot = NewSlot();
    objects_[handle] = {slot, kind};
  }
  // Selects the object of an enhanced metafile handle (or a stock object) and remembers it by kind.
  void Select(std::uint32_t handle);
  void Delete(std::uint32_t handle);
  std::uint16_t NullObject(int kind);
  void SetClip(Reader& r);
  void Reapply();
  void Text(Reader& r, std::size_t start, std::string_view emf);
  void StretchDib(Reader& r, std::size_t start, std::string_view emf);
  void PatternBrush(Reader& r, std::size_t start, std::string_view emf);

  WmfBuilder out_;
  struct Object {
    std::uint16_t slot = 0;
    int kind = 0;  // 0 pen, 1 brush, 2 font
  };
  // Input handle to output slot. The null pen and brush are not in here, as no input handle stands
  // for them; nullObjects_ holds their slots.
  std::map<std::uint32_t, Object> objects_;
  // Indexed by slot, true while the slot is in use. It never shrinks, so its size is the largest
  // table needed at any moment.
  std::vector<bool> slots_;
  // The selected slot by kind (pen, brush, font), empty until something of that kind is selected.
  std::array<std::optional<std::uint16_t>, 3> selected_;
  std::array<std::optional<std::uint16_t>, 2> nullObjects_;
  // Whether the output has a save record still waiting for its restore; there is at most one.
  bool clipSaved_ = false;
  // Attribute records written so far, by function, to write again after a restore.
  std::map<std::uint16_t, std::vector<std::uint16_t>> attributes_;
};

void Converter::Select(std::uint32_t handle) {
  if (handle & 0x80000000u) {
    // Stock objects: the null pen and brush are objects of their own here; the others only release what was
    // selected, which a Windows metafile need not do.
    if (handle == emf::kStockNullPen) {
      selected_[0] = NullObject(0);
      out_.Record(wmf::kSelectObject, {*selected_[0]});
    } else if (handle == emf::kStockNullBrush) {
      selected_[1] = NullObject(1);
      out_.Record(wmf::kSelectObject, {*selected_[1]});
    }
    // Other stock handles write nothing and leave selected_ as it is, so Delete still sees the
    // earlier object as selected.
    return;
  }
  const auto it = objects_.find(handle);
  // A handle without an entry, such as one made by a record type that Run passes over, is ignored
  // and the previous selection stays.
  if (it == objects_.end()) return;
  selected_[static_cast<std::size_t>(it->second.kind)] = it->second.slot;
  out_.Record(wmf::kSelectObject, {it->second.slot});
}

void Converter::Delete(std::uint32_t handle) {
  const auto it = objects_.find(handle);
  if (it == objects_.end()) return;
  // A selected object is let go by selecting the null object of its kind first; a font stays until replaced.
  auto& selected = selected_[static_cast<std::size_t>(it->second.kind)];
  if (selected == it->second.slot && it->second.kind < 2) {
    // This may create the null object, and must come before the slot below is freed: in the
    // player's table the old object still holds its entry at this point, so the null object has to
    // take another one.
    selected = NullObject(it->second.kind);
    out_.Record(wmf::kSelectObject, {*selected});
  }
  // By now this can hold just for a font, as a pen or brush was replaced above. Forgetting it
  // keeps Reapply from selecting a slot that is gone or has been given to another object.
  if (selected == it->second.slot) selected.reset();
  out_.Record(wmf::kDeleteObject, {it->second.slot});
  slots_[it->second.slot] = false;
  objects_.erase(it);
}

// Makes the null pen (kind 0) or null brush (kind 1) on first use and returns the same slot from
// then on. Fonts have no such object, so kind must be below 2. The slot is never freed.
std::uint16_t Converter::NullObject(int kind) {
  auto& slot = nullObjects_[static_cast<std::size_t>(kind)];
  if (!slot) {
    slot = NewSlot();
    if (kind == 0) {
      out_.Record(wmf::kCreatePenIndirect, {wmf::kPenNull, 0, 0, 0, 0});
    } else {
      out_.Record(wmf::kCreateBrushIndirect, {wmf::kBrushNull, 0, 0, 0});
    }
  }
  return *slot;
}

// Brings a restored device context up to date: a restore goes back to the state at the save,
// losing the attributes and selections written since. Attributes come out in order of function
// number, which does no harm as they do not depend on each other.
void Converter::Reapply() {
  for (const auto& [function, words] : attributes_) out_.Record(function, words);
  for (const auto& slot : selected_) {
    if (slot) out_.Record(wmf::kSelectObject, {*slot});
  }
}

void Converter::SetClip(Reader& r) {
  const std::uint32_t dataSize = r.U32();
  r.U32();  // the mode: always a copy here
  // Clip records in the output can only narrow the clip, so a new one starts by restoring to the
  // unclipped state saved before the last one. The flag is cleared before any return below, so a
  // later call does not restore twice.
  if (clipSaved_) {
    out_.Record(wmf::kRestoreDc, {-1});
    clipSaved_ = false;
    Reapply();
  }
  if (dataSize == 0) return;  // the whole picture
  r.U32();                    // header size
  r.U32();                    // type
  const std::uint32_t count = r.U32();
  r.U32();
  const Rect bounds = r.RectL();
  // The count is checked against the bytes left, 16 per rectangle, before memory is reserved for
  // it.
  if (!r.Ok() || !r.Has(static_cast<std::size_t>(count) * 16)) return;
  std::vector<Rect> rects;
  rects.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) rects.push_back(r.RectL());
  // The save comes before the first narrowing, so that the restore brings back the unclipped
  // state.
  out_.Record(wmf::kSaveDc, std::vector<std::uint16_t>{});
  clipSaved_ = true;
  if (rects.empty()) {
    // A region without rectangles hides everything, unlike a data size of 0, which lifts the clip;
    // an empty rectangle says that here.
    out_.Record(wmf::kIntersectClipRect, {0, 0, 0, 0});
    return;
  }
  // The clip is its bounds less every part of them it does not hold.
  out_.Record(wmf::kIntersectClipRect, {W(bounds.bottom), W(bounds.right), W(bounds.top), W(bounds.left)});
  // With bounds 0,0,10,10 and rectangles 0,0,10,5 and 0,5,5,10, what remains to be excluded is
  // 5,5,10,10.
  const Region holes = Region(bounds).Subtract(Region::FromRects(rects));
  for (const Rect& hole : holes.Rects()) {
    out_.Record(wmf::kExcludeClipRect, {W(hole.bottom), W(hole.right), W(hole.top), W(hole.left)});
  }
}

// Writes the text as one Windows-1252 byte per character with one 16-bit advance each. `start` is
// the record's first byte, from which the offsets of string and advances are counted.
void Converter::Text(Reader& r, std::size_t start, std::string_view emf) {
  r.RectL();  // bounds
  r.U32();    // graphics mode
  r.U32();
  r.U32();
  const std::int32_t x = r.I32(), y = r.I32();
  const std::uint32_t chars = r.U32();
  const std::uint32_t stringAt = r.U32();
  const std::uint32_t options = r.U32();
  const Rect clip = r.RectL();
  const std::uint32_t dxAt = r.U32();
  // A text longer than this is left out and the conversion goes on, because the reader has not
  // failed; the limit also keeps the character count within its 16-bit field.
  if (!r.Ok() || chars > 0x7FFF) return;
  const std::string_view units = r.Bytes(stringAt, static_cast<std::size_t>(chars) * 2, start);
  const std::string_view dx = r.Bytes(dxAt, static_cast<std::size_t>(chars) * 4, start);
  if (!r.Ok()) return;
  std::string bytes;
  std::vector<std::uint16_t> advances;
  auto unit = [&](std::size_t i) {
    return static_cast<char16_t>(static_cast<unsigned char>(units[2 * i]) |
                                 (static_cast<unsigned char>(units[2 * i + 1]) << 8));
  };
  auto advance = [&](std::size_t i) {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(dx[4 * i + k])) << (8 * k);
    return static_cast<std::int32_t>(v);
  };
  for (std::size_t i = 0; i < chars; ++i) {
    const char16_t c = unit(i);
    std::int32_t a = advance(i);
    // A surrogate pair is one character to the reader of the text, so it becomes one '?' as wide
    // as both units: advances 10 and 2 give 12. The text after it keeps its place, and bytes and
    // advances stay equal in number.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < chars) {
      a += advance(i + 1);
      ++i;
      bytes.push_back('?');
    } else {
      bytes.push_back(static_cast<char>(runtime::UnicodeToCp1252(c).value_or('?')));
    }
    advances.push_back(W(a));
  }
  const bool clipped = (options & emf::kTextClipped) != 0;
  // The count is taken before the string is padded below, so the padding byte is not counted as a
  // character. Of the options just clipping is carried over.
  std::vector<std::uint16_t> words{W(y), W(x), static_cast<std::uint16_t>(bytes.size()),
                                   clipped ? wmf::kTextClipped : std::uint16_t{0}};
  if (clipped) {
    // This rectangle is stored left, top, right, bottom, not reversed like the parameters of most
    // other records, and is present just when the option is set.
    for (std::int32_t v : {clip.left, clip.top, clip.right, clip.bottom}) words.push_back(W(v));
  }
  // The advances must begin on a word boundary: 3 characters take 4 bytes, and the first advance
  // follows.
  if (bytes.size() % 2) bytes.push_back('\0');
  std::string raw = bytes;
  for (std::uint16_t a : advances) {
    raw.push_back(static_cast<char>(a & 0xFF));
    raw.push_back(static_cast<char>(a >> 8));
  }
  out_.RecordWithBytes(wmf::kExtTextOut, words, raw);
}

void Converter::StretchDib(Reader& r, std::size_t start, std::string_view emf) {
  r.RectL();
  const std::int32_t xDest = r.I32(), yDest = r.I32(), xSrc = r.I32(), ySrc = r.I32();
  const std::int32_t cxSrc = r.I32(), cySrc = r.I32();
  const std::uint32_t bmiAt = r.U32(), bmiSize = r.U32(), bitsAt = r.U32(), bitsSize = r.U32();
  const std::uint32_t usage = r.U32(), rop = r.U32();
  const std::int32_t cxDest = r.I32(), cyDest = r.I32();
  if (!r.Ok() || bmiSize < emf::kBitmapHeaderSize) return;
  std::string_view info = r.Bytes(bmiAt, bmiSize, start);
  std::string_view bits = r.Bytes(bitsAt, bitsSize, start);
  if (!r.Ok()) return;
  Reader header(info, 0, info.size());
  header.U32();
  const std::int32_t width = header.I32(), height = header.I32();
  header.U16();
  const std::uint16_t bitCount = header.U16();
  // Pictures other than 32-bit ones with positive width and height, or with too few bytes, are
  // left out while the rest is still converted. The size test lets the loop below read four bytes
  // per pixel.
  if (!header.Ok() || width <= 0 || height <= 0 || bitCount != 32 ||
      bits.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return;
  }
  // The picture without its transparency, laid over white.
  std::string pixels(bits.substr(0, static_cast<std::size_t>(width) * height * 4));
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    const unsigned a = static_cast<unsigned char>(pixels[i + 3]);
    for (int c = 0; c < 3; ++c) {
      const unsigned v = static_cast<unsigned char>(pixels[i + c]);
      // Blends over white with rounding, the colour taken as not yet multiplied by its alpha.
      // Alpha 255 keeps v and alpha 0 gives 255; v = 0 with alpha 128 gives (0 + 32385 + 127) /
      // 255 = 127.
      pixels[i + c] = static_cast<char>((v * a + 255 * (255 - a) + 127) / 255);
    }
    pixels[i + 3] = 0;
  }
  // The raster operation leads as two words, then the usage, then the source and destination boxes
  // with their fields in reverse order.
  std::vector<std::uint16_t> words = ColourWords(rop);
  for (std::int32_t v : {static_cast<std::int32_t>(usage), cySrc, cxSrc, ySrc, xSrc, cyDest, cxDest, yDest, xDest}) {
    words.push_back(W(v));
  }
  // The pixels must follow the header directly, so whatever the info block holds beyond it is cut
  // off.
  out_.RecordWithBytes(wmf::kStretchDib, words, std::string(info.substr(0, emf::kBitmapHeaderSize)) + pixels);
}

void Converter::PatternBrush(Reader& r, std::size_t start, std::string_view emf) {
  const std::uint32_t handle = r.U32();
  const std::uint32_t usage = r.U32();
  const std::uint32_t bmiAt = r.U32(), bmiSize = r.U32(), bitsAt = r.U32(), bitsSize = r.U32();
  if (!r.Ok()) return;
  const std::string_view info = r.Bytes(bmiAt, bmiSize, start);
  const std::string_view bits = r.Bytes(bitsAt, bitsSize, start);
  if (!r.Ok()) return;
  // The slot is taken after both blocks have been found, so that it always comes with a create
  // record. On the early returns above the reader has failed, and Run gives up.
  Created(handle, 1);
  out_.RecordWithBytes(wmf::kDibCreatePatternBrush, {emf::kBrushDibPattern, static_cast<std::uint16_t>(usage)},
                       std::string(info) + std::string(bits));
}

// Returns nullopt for a bad header, a malformed record or a missing end record, never a partial
// picture.
std::optional<std::string> Converter::Run(std::string_view emf) {
  Reader head(emf, 0, emf.size());
  const std::uint32_t firstType = head.U32();
  const std::uint32_t headerSize = head.U32();
  // Passes over the bounds and the frame, 16 bytes each, to reach the signature.
  head.Skip(32);
  const std::uint32_t signature = head.U32();
  if (!head.Ok() || firstType != emf::kHeader || signature != emf::kSignature || headerSize > emf.size()) {
    return std::nullopt;
  }
  std::size_t at = headerSize;
  bool ended = false;
  while (!ended && at + 8 <= emf.size()) {
    Reader peek(emf, at, emf.size());
    const std::uint32_t type = peek.U32();
    const std::uint32_t size = peek.U32();
    // A size of at least 8 makes the loop advance each time, and comparing with the bytes left
    // avoids adding numbers from the file.
    if (size < 8 || size % 4 != 0 || size > emf.size() - at) return std::nullopt;
    // Fields begin after the type and size, while offsets inside a record count from `at`; that is
    // why Text, StretchDib and PatternBrush get both.
    Reader r(emf, at + 8, at + size);
    switch (type) {
      case emf::kEof:
        ended = true;
        break;
      case emf::kSetMapMode:
        out_.Record(wmf::kSetMapMode, {r.I32()});
        break;
      case emf::kSetWindowOrgEx: {
        // Declarators are evaluated in order, so x is read before y. The output takes its
        // parameters in reverse, y first.
        const std::int32_t x = r.I32(), y = r.I32();
        out_.Record(wmf::kSetWindowOrg, {W(y), W(x)});
        break;
      }
      case emf::kSetWindowExtEx: {
        const std::int32_t x = r.I32(), y = r.I32();
        out_.Record(wmf::kSetWindowExt, {W(y), W(x)});
        break;
      }
      case emf::kSetBkMode:
        // Stored first and written from the store, so Reapply later repeats exactly these words.
        // The other attribute cases work the same way.
        attributes_[wmf::kSetBkMode] = {static_cast<std::uint16_t>(r.U32()), 0};
        out_.Record(wmf::kSetBkMode, attributes_[wmf::kSetBkMode]);
        break;
      case emf::kSetPolyFillMode:
        attributes_[wmf::kSetPolyFillMode] = {static_cast<std::uint16_t>(r.U32()), 0};
        out_.Record(wmf::kSetPolyFillMode, attributes_[wmf::kSetPolyFillMode]);
        break;
      case emf::kSetStretchBltMode:
        attributes_[wmf::kSetStretchBltMode] = {static_cast<std::uint16_t>(r.U32()), 0};
        out_.Record(wmf::kSetStretchBltMode, attributes_[wmf::kSetStretchBltMode]);
        break;
      case emf::kSetTextAlign:
        attributes_[wmf::kSetTextAlign] = {static_cast<std::uint16_t>(r.U32()), 0};
        out_.Record(wmf::kSetTextAlign, attributes_[wmf::kSetTextAlign]);
        break;
      case emf::kSetTextColor:
        attributes_[wmf::kSetTextColor] = ColourWords(r.U32());
        out_.Record(wmf::kSetTextColor, attributes_[wmf::kSetTextColor]);
        break;
      case emf::kSetBkColor:
        attributes_[wmf::kSetBkColor] = ColourWords(r.U32());
        out_.Record(wmf::kSetBkColor, attributes_[wmf::kSetBkColor]);
        break;
      case emf::kCreatePen: {
        const std::uint32_t handle = r.U32();
        const std::uint32_t style = r.U32();
        const std::int32_t width = r.I32();
        // The width is stored as a point; its y is read to step over it and a 0 is written in its
        // place.
        r.I32();
        const std::uint32_t colour = r.U32();
        if (!r.Ok()) return std::nullopt;
        Created(handle, 0);
        std::vector<std::uint16_t> words{static_cast<std::uint16_t>(style), W(width), 0};
        for (std::uint16_t w : ColourWords(colour)) words.push_back(w);
        out_.Record(wmf::kCreatePenIndirect, words);
        break;
      }
      case emf::kCreateBrushIndirect: {
        const std::uint32_t handle = r.U32();
        const std::uint32_t style = r.U32();
        const std::uint32_t colour = r.U32();
        const std::uint32_t hatch = r.U32();
        if (!r.Ok()) return std::nullopt;
        Created(handle, 1);
        std::vector<std::uint16_t> words{static_cast<std::uint16_t>(style)};
        for (std::uint16_t w : ColourWords(colour)) words.push_back(w);
        words.push_back(static_cast<std::uint16_t>(hatch));
        out_.Record(wmf::kCreateBrushIndirect, words);
        break;
      }
      case emf::kCreateDibPatternBrushPt:
        PatternBrush(r, at, emf);
        break;
      case emf::kExtCreateFontIndirectW: {
        const std::uint32_t handle = r.U32();
        std::vector<std::uint16_t> words;
        // The five leading font fields shrink from 32 to 16 bits; the eight single-byte ones after
        // them are copied unchanged.
        for (int i = 0; i < 5; ++i) words.push_back(W(r.I32()));
        std::string raw;
        for (int i = 0; i < 8; ++i) raw.push_back(static_cast<char>(r.U8()));
        std::string face;
        for (std::size_t i = 0; i < emf::kFaceChars; ++i) {
          const char16_t c = r.U16();
          face.push_back(c == 0 ? '\0' : static_cast<char>(runtime::UnicodeToCp1252(c).value_or('?')));
        }
        // Ends the name inside its fixed field even when the input fills it completely.
        face.back() = '\0';
        if (!r.Ok()) return std::nullopt;
        Created(handle, 2);
        out_.RecordWithBytes(wmf::kCreateFontIndirect, words, raw + face);
        break;
      }
      case emf::kSelectObject:
        Select(r.U32());
        break;
      case emf::kDeleteObject:
        Delete(r.U32());
        break;
      case emf::kMoveToEx: {
        const std::int32_t x = r.I32(), y = r.I32();
        out_.Record(wmf::kMoveTo, {W(y), W(x)});
        break;
      }
      case emf::kLineTo: {
        const std::int32_t x = r.I32(), y = r.I32();
        out_.Record(wmf::kLineTo, {W(y), W(x)});
        break;
      }
      case emf::kPolygon:
      case emf::kPolyline: {
        r.RectL();
        const std::uint32_t count = r.U32();
        // Each point takes 8 bytes in the input. Checking them all first bounds the loop, and the
        // limit keeps the count positive as a signed 16-bit number.
        if (!r.Ok() || count > 0x7FFF || !r.Has(static_cast<std::size_t>(count) * 8)) return std::nullopt;
        std::vector<std::uint16_t> words{static_cast<std::uint16_t>(count)};
        for (std::uint32_t i = 0; i < count; ++i) {
          // Points are written x then y, unlike the reversed parameters of a move or a line.
          words.push_back(W(r.I32()));
          words.push_back(W(r.I32()));
        }
        out_.Record(type == emf::kPolygon ? wmf::kPolygon : wmf::kPolyline, words);
        break;
      }
      case emf::kRectangle:
      case emf::kEllipse: {
        // The enhanced records name the last pixels; these name the pixels past them.
        const Rect b = r.RectL();
        // A box of 0,0,9,9 in the input covers ten pixels each way and goes out as 0,0,10,10.
        out_.Record(type == emf::kRectangle ? wmf::kRectangle : wmf::kEllipse,
                    {W(b.bottom + 1), W(b.right + 1), W(b.top), W(b.left)});
        break;
      }
      case emf::kRoundRect: {
        const Rect b = r.RectL();
        const std::int32_t w = r.I32(), h = r.I32();
        out_.Record(wmf::kRoundRect, {W(h), W(w), W(b.bottom + 1), W(b.right + 1), W(b.top), W(b.left)});
        break;
      }
      case emf::kArc:
      case emf::kPie: {
        const Rect b = r.RectL();
        const std::int32_t sx = r.I32(), sy = r.I32(), ex = r.I32(), ey = r.I32();
        out_.Record(type == emf::kArc ? wmf::kArc : wmf::kPie,
                    {W(ey), W(ex), W(sy), W(sx), W(b.bottom + 1), W(b.right + 1), W(b.top), W(b.left)});
        break;
      }
      case emf::kExtSelectClipRgn:
        SetClip(r);
        break;
      case emf::kExtTextOutW:
        Text(r, at, emf);
        break;
      case emf::kStretchDiBits:
        StretchDib(r, at, emf);
        break;
      default:
        break;  // the header's extensions and records with no counterpart
    }
    // Catches a failed read from any case above, including those that had already written a record
    // from the zeros it returned; the output is dropped with the converter.
    if (!r.Ok()) return std::nullopt;
    at += size;
  }
  if (!ended) return std::nullopt;
  // Closes the save of the last clip, so that saves and restores balance when the picture ends.
  if (clipSaved_) out_.Record(wmf::kRestoreDc, {-1});
  // Freed slots are used again, so this is a peak and not a total: create A and B, delete A,
  // create C, and C takes slot 0, leaving the size at 2.
  return out_.Finish(static_cast<std::uint16_t>(std::min<std::size_t>(slots_.size(), 0xFFFF)));
}

}  // namespace

std::optional<std::string> ConvertToWindowsMetafile(std::string_view emf) {
  return Converter().Run(emf);
}

// Reads just the header fields, stepping over the size and the bounds to reach the frame; the
// records after them are not looked at.
std::optional<Rect> EnhancedMetafileFrame(std::string_view emf) {
  Reader r(emf, 0, emf.size());
  const std::uint32_t type = r.U32();
  r.U32();
  r.RectL();
  const Rect frame = r.RectL();
  const std::uint32_t signature = r.U32();
  if (!r.Ok() || type != emf::kHeader || signature != emf::kSignature) return std::nullopt;
  return frame;
}

// Builds 11 words, 22 bytes, to be put in front of a Windows metafile: the key, an unused handle,
// the box, the units per inch, two reserved words and the checksum.
std::string PlaceableHeader(const Rect& frame, int unitsPerInch) {
  // The header holds 16-bit coordinates. A frame beyond them is divided, with its units per inch, by one factor:
  // clamping each side on its own would change the picture's proportions.
  Rect box = frame;
  const std::int64_t widest =
      std::max({std::llabs(box.left), std::llabs(box.top), std::llabs(box.right), std::llabs(box.bottom)});
  if (widest > 32767) {
    // Rounded up, so that the largest coordinate fits after the division: 50000 gives (50000 +
    // 32766) / 32767 = 2 and becomes 25000, while 1440 units per inch become 720, which keeps the
    // physical size.
    const std::int64_t factor = (widest + 32766) / 32767;
    box = {static_cast<int>(box.left / factor), static_cast<int>(box.top / factor),
           static_cast<int>(box.right / factor), static_cast<int>(box.bottom / factor)};
    // Kept at 1 or more, because units per inch of 0 would leave the box without a size.
    unitsPerInch = static_cast<int>(std::max<std::int64_t>(1, unitsPerInch / factor));
  }
  std::vector<std::uint16_t> words{static_cast<std::uint16_t>(kPlaceableKey & 0xFFFF),
                                   static_cast<std::uint16_t>(kPlaceableKey >> 16),
                                   0,
                                   W(box.left),
                                   W(box.top),
                                   W(box.right),
                                   W(box.bottom),
                                   static_cast<std::uint16_t>(unitsPerInch),
                                   0,
                                   0};
  // The checksum is the XOR of the ten words before it, so it has to be computed after all of them
  // are final.
  std::uint16_t checksum = 0;
  for (std::uint16_t w : words) checksum ^= w;
  words.push_back(checksum);
  std::string out;
  for (std::uint16_t w : words) {
    out.push_back(static_cast<char>(w & 0xFF));
    out.push_back(static_cast<char>(w >> 8));
  }
  return out;
}

}  // namespace rp::platform
