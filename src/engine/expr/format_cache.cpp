/*
 * Prepares display formats from their texts and keeps them, so that a format used for many values
 * is parsed once per thread and column type. rpPreparedFormat is the only way into the cache; the
 * instance's default formats and the fallbacks used without them are both obtained through it.
 * Results are shared pointers to const formats, so a holder keeps its format after the cache has
 * dropped it.
 */
#include "engine/expr/format_cache.h"

#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/instance.h"
#include "runtime/format/format_calls.h"

namespace rp {

namespace {

// A format text and the type it is prepared for; looked up by a view, so that finding a known format (once for
// every formatted value) copies nothing.
struct FormatKey {
  ColumnType type;
  std::u16string text;
};
// Borrows the text, so it serves for a lookup only; what is stored is a FormatKey.
struct FormatKeyView {
  ColumnType type;
  std::u16string_view text;
};
// The transparent marks here and on FormatKeyEqual let find take a FormatKeyView. Both key forms
// must hash alike, so the owning one is hashed through a view.
struct FormatKeyHash {
  using is_transparent = void;
  std::size_t operator()(const FormatKeyView& key) const {
    return std::hash<std::u16string_view>{}(key.text) * 31 + static_cast<std::size_t>(key.type);
  }
  std::size_t operator()(const FormatKey& key) const { return (*this)(FormatKeyView{key.type, key.text}); }
};
struct FormatKeyEqual {
  using is_transparent = void;
  static FormatKeyView View(const FormatKey& key) { return {key.type, key.text}; }
  static FormatKeyView View(const FormatKeyView& key) { return key; }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return View(a).type == View(b).type && View(a).text == View(b).text;
  }
};

}  // namespace

// Returns null when the text cannot be prepared for the type. That null is cached too, so a bad
// format is not parsed again for each value. The cache is per thread and needs no lock.
std::shared_ptr<const runtime::DisplayFormat> rpPreparedFormat(std::u16string_view text, ColumnType type) {
  thread_local std::unordered_map<FormatKey, std::shared_ptr<const runtime::DisplayFormat>, FormatKeyHash,
                                  FormatKeyEqual>
      cache;
  constexpr std::size_t kMaxCached = 256;
  if (auto found = cache.find(FormatKeyView{type, text}); found != cache.end()) return found->second;
  auto format = std::make_shared<runtime::DisplayFormat>();
  int status = runtime::kFormatInvalid;
  switch (type) {
    case ColumnType::Number:
    case ColumnType::Decimal:
    case ColumnType::Real:
    case ColumnType::Long:
    case ColumnType::ULong:
      status = runtime::shPrepareNumberFormat(*format, text);
      break;
    case ColumnType::DateTime:
    case ColumnType::Date:
    case ColumnType::Time:
      status = runtime::shPrepareDateFormat(*format, text);
      break;
    // Types that are neither numeric nor date or time are prepared as string formats.
    default:
      status = runtime::shPrepareStringFormat(*format, text);
      break;
  }
  std::shared_ptr<const runtime::DisplayFormat> prepared;
  if (status == runtime::kFormatPrepared) prepared = std::move(format);
  // A full cache is emptied whole: with 256 formats held, the next new one clears them and is then
  // stored alone.
  if (cache.size() >= kMaxCached) cache.clear();
  cache.emplace(FormatKey{type, std::u16string(text)}, prepared);
  return prepared;
}

// Without an instance the context carries null names.
int rpFormatDateTime(const RPInstance* instance, std::u16string& destination, int limit,
                     const runtime::DisplayFormat& format, const runtime::DateTime& value, int nullFlag) {
  runtime::FormatContext context;
  context.names = instance != nullptr ? instance->dateNames.get() : nullptr;
  return runtime::shFormatValueEx(destination, limit, format, value, nullFlag, &context);
}

// Prefers the instance's own format, then the shared fallback, then an unprepared one, so there is
// always an object to refer to. A reference to the instance's own format must not be kept beyond
// the instance or a later rpPrepareDefaultFormats, which replaces the pointers.
const runtime::DisplayFormat& rpDefaultFormat(const RPInstance* instance, DefaultFormat which) {
  static const runtime::DisplayFormat kUnprepared;
  const runtime::DisplayFormat* own = nullptr;
  if (instance != nullptr) {
    switch (which) {
      case DefaultFormat::Number:
        own = instance->numberFormat.get();
        break;
      case DefaultFormat::DateTime:
        own = instance->dateTimeFormat.get();
        break;
      case DefaultFormat::Date:
        own = instance->dateFormat.get();
        break;
      case DefaultFormat::Time:
        own = instance->timeFormat.get();
        break;
    }
  }
  if (own != nullptr) return *own;
  // Built once, by the first call that gets here, and then used by all threads. The static
  // pointers keep these formats alive when that thread's cache is cleared or the thread ends.
  static const auto kNumber = rpPreparedFormat(u"[GENERAL]", ColumnType::Number);
  static const auto kDateTime = rpPreparedFormat(u"[SHORTDATE] [TIME]", ColumnType::DateTime);
  static const auto kDate = rpPreparedFormat(u"[SHORTDATE]", ColumnType::Date);
  static const auto kTime = rpPreparedFormat(u"[TIME]", ColumnType::Time);
  const runtime::DisplayFormat* fallback = which == DefaultFormat::Number     ? kNumber.get()
                                           : which == DefaultFormat::DateTime ? kDateTime.get()
                                           : which == DefaultFormat::Date     ? kDate.get()
                                                                              : kTime.get();
  return fallback != nullptr ? *fallback : kUnprepared;
}

// Uses the same texts as the fallbacks in rpDefaultFormat; keep the two in step, or values will
// look different with and without a prepared instance.
void rpPrepareDefaultFormats(RPInstance& instance) {
  instance.numberFormat = rpPreparedFormat(u"[GENERAL]", ColumnType::Number);
  instance.dateTimeFormat = rpPreparedFormat(u"[SHORTDATE] [TIME]", ColumnType::DateTime);
  instance.dateFormat = rpPreparedFormat(u"[SHORTDATE]", ColumnType::Date);
  instance.timeFormat = rpPreparedFormat(u"[TIME]", ColumnType::Time);
}

}  // namespace rp
