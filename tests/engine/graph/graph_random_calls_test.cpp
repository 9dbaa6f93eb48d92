// Random graph calls, from a fixed seed, on live, destroyed and never-made handles: nothing crashes or trips the
// sanitizers, a handle that names no graph gets the failure answer, and the counts of a live graph stay consistent.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "recordpane/graph.h"

namespace {

// What a call answered, and what it must answer for a handle that names no graph.
struct Answer {
  // Says which one of the value fields below holds the answer, and so which check ExpectRefused
  // makes. The other two fields keep their defaults.
  enum Kind { Int, Pointer, Real } kind = Int;
  // Wide enough to hold both the signed status codes and the unsigned 32-bit colour words without
  // a change of value.
  long long integer = 0;
  // Compared with null and never followed, because it may point into a graph that has since
  // changed or into a buffer local to the call that made it.
  const void* pointer = nullptr;
  double real = 0.0;
  // Most refuse with -1; colour words answer 0, the null flag 1, and some getters of series and points -2 (their
  // answer for a missing series), or -1 when an out pointer is null as well.
  long long deadInteger = -1;
  // When set, -1 passes as well as deadInteger. It covers calls that are wrong in two ways at
  // once, a dead handle and a null out pointer, where either check may come first.
  bool orMinusOne = false;
};
// Wraps a status, count or colour word. Int(x, -2, true), for example, lets a dead handle answer
// -2 or -1, while plain Int(x) accepts only -1.
Answer Int(long long value, long long dead = -1, bool orMinusOne = false) {
  Answer a;
  a.integer = value;
  a.deadInteger = dead;
  a.orMinusOne = orMinusOne;
  return a;
}
// Wraps a returned pointer. It takes no refusal value, since ExpectRefused wants null from every
// pointer call on a dead handle.
Answer Ptr(const void* value) {
  Answer a;
  a.kind = Answer::Pointer;
  a.pointer = value;
  return a;
}
// Wraps a returned double. The refusal value is fixed here too: ExpectRefused wants 0.0.
Answer Real(double value) {
  Answer a;
  a.kind = Answer::Real;
  a.real = value;
  return a;
}

// Source of all random choices in a run. Every draw advances the one generator, so adding,
// removing or reordering a draw changes everything that follows for that seed. Where several draws
// stand in the arguments of one call, the compiler chooses their order, so a seed may play out
// differently under another compiler.
class Chooser {
 public:
  explicit Chooser(unsigned seed) : random_(seed) {}
  // Answers 0 to n - 1. n must be above zero, as the remainder by zero is undefined; callers that
  // pass a container's size must know that it is not empty.
  int Below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
  // True about once in n calls. It uses up one draw whichever way it falls.
  bool OneIn(int n) { return Below(n) == 0; }
  // Positions and selectors: mostly small, in and just out of range, now and then far out. A position far past
  // the end grows the series or category list to it, so the far ones stay within a few thousand, but for the
  // largest, which no list can hold and every call refuses.
  std::int32_t Int() {
    // Seven entries, matched by the Below(7) that picks from them. Change both together.
    static const std::int32_t extremes[] = {-1,   0,      std::numeric_limits<std::int32_t>::min(), 32767,
                                            4000, -65536, std::numeric_limits<std::int32_t>::max()};
    if (OneIn(8)) return extremes[Below(7)];
    // Gives -2 to 9. Series and points are counted from 1, so this yields real positions on a
    // small graph as well as 0, negatives and places just past the end.
    return Below(12) - 2;
  }
  // A setting: as Int, or the largest 32-bit value.
  std::int32_t Wide() { return OneIn(10) ? std::numeric_limits<std::int32_t>::max() : Int(); }
  // One draw in six takes the low 16 bits of a raw random number, so any short can come up. The
  // others lie between -10 and 109, around the range of a percentage.
  std::int16_t Short() { return static_cast<std::int16_t>(OneIn(6) ? static_cast<int>(random_()) : Below(120) - 10); }
  // Half the draws come from six fixed words, some with bits set in the top byte and some without.
  // The other half are arbitrary 32-bit patterns.
  std::uint32_t Colour() {
    static const std::uint32_t words[] = {0x000000FF, 0x00FFFFFF, 0x20000000, 0x80000005, 0xFFFFFFFF, 0x10000000};
    return OneIn(2) ? words[Below(6)] : static_cast<std::uint32_t>(random_());
  }
  // A third of the draws are multiples of 1/8 from -125.0 to 124.875, which a double holds
  // exactly. The rest are hard cases: both zeros, values near overflow, a tiny one, NaN and
  // infinity.
  double Real() {
    static const double values[] = {0.0,
                                    -0.0,
                                    1.0,
                                    -1.0,
                                    3.5,
                                    1e308,
                                    -1e308,
                                    1e-300,
                                    std::numeric_limits<double>::quiet_NaN(),
                                    std::numeric_limits<double>::infinity()};
    return OneIn(3) ? static_cast<double>(Below(2000) - 1000) / 8 : values[Below(10)];
  }
  // A text, or null.
  const RPChar* Text() {
    // Static, so the pointers handed out stay valid after the call returns. The eleven entries,
    // matched by Below(11), include an empty text, non-ASCII letters, texts that look like
    // numbers, dates and times, and one of 300 characters.
    static const std::u16string texts[] = {
        u"",           u"North",    u"Zürich – Ærø", u"@OVERLAY\tLine",         u"@overlay\t", u"12.5",
        u"1999-12-31", u"23:59:59", u"-1e400",       std::u16string(300, u'W'), u"日本語"};
    // Null comes up in one draw of eight, so each call that takes a text must cope with having
    // none.
    if (OneIn(8)) return nullptr;
    return reinterpret_cast<const RPChar*>(texts[Below(11)].c_str());
  }
  std::mt19937& Engine() { return random_; }

 private:
  std::mt19937 random_;
};

// Host values with storage for the pointer kinds, so that every type code can be handed over.
struct HostValues {
  // Callers pass a count of Below(5) - 1, at most 3, so four entries always cover the count they
  // claim. Raise this if a caller's count grows.
  static constexpr int kCount = 4;
  BGRHostValue values[kCount];
  // Storage for entry n sits at index n of each array below, and the entry's pointer leads there.
  // The pointers stay good only while this object lives, and a copy of the object would still
  // point into the original.
  double numbers[kCount] = {};
  unsigned char decimals[kCount][16] = {};
  RPDateTime dateTimes[kCount] = {};
  std::u16string texts[kCount];
  RPDateTime dateTime = {};  // the last one made

  // Gives each entry a random type code and a payload of the matching kind. Entries are
  // independent, so one call can receive a mix of types, some flagged as null.
  void Fill(Chooser& choose) {
    // Fourteen codes, matched by Below(14). Those without a case in the switch carry the plain
    // integer that is stored before it.
    static const std::uint16_t types[] = {1, 2, 3, 4, 5, 6, 9, 10, 12, 13, 14, 0, 7, 99};
    for (int n = 0; n < kCount; ++n) {
      BGRHostValue& value = values[n];
      double& number = numbers[n];
      unsigned char* decimal = decimals[n];
      std::u16string& text = texts[n];
      // The values array has no initialiser, and a 32-bit member fills only part of a union that
      // also holds a pointer. Clearing the entry first leaves no indeterminate bytes for the
      // library to read.
      std::memset(&value, 0, sizeof value);
      value.type = types[choose.Below(14)];
      // A null entry still gets a payload, so the library meets flagged entries with data behind
      // them.
      value.flags = choose.OneIn(5) ? BGR_HOST_VALUE_NULL : 0;
      // Written for every type and then replaced by the cases that store a float or a pointer. It
      // must stay ahead of the switch, or it would overwrite part of those.
      value.value.int32Value = choose.Int();
      switch (value.type) {
        case 3:
          value.value.floatValue = static_cast<float>(choose.Real());
          break;
        case 4:
          number = choose.Real();
          value.value.pointer = &number;
          break;
        case 5:
          // Any sixteen bytes will do, including patterns that form no sensible decimal, so the
          // conversion has to stand up to arbitrary input.
          for (int b = 0; b < 16; ++b) decimal[b] = static_cast<unsigned char>(choose.Below(256));
          value.value.pointer = decimal;
          break;
        case 6: {
          const RPChar* t = choose.Text();
          // A null text turns into an empty one, so an entry of type 6 always carries a pointer to
          // a terminated string.
          text = t ? std::u16string(reinterpret_cast<const char16_t*>(t)) : u"";
          // Taken after the assignment above, which may move the string's buffer.
          value.value.pointer = text.data();
          break;
        }
        case 12:
        case 13:
        case 14:
          // Runs to 1999999, so about half the draws exceed the 999999 microseconds that fit in a
          // second.
          dateTime.microseconds = static_cast<std::uint32_t>(choose.Below(2000000));
          // One in six has no date at all; the others get a year field from -100 to 199.
          dateTime.year = static_cast<std::int16_t>(choose.OneIn(6) ? RP_NO_DATE : choose.Below(300) - 100);
          // Month 0 to 13, day 0 to 32 and hour 0 to 25 all reach just beyond the calendar and the
          // clock at both ends where possible, so impossible dates turn up often.
          dateTime.month = static_cast<std::uint8_t>(choose.Below(14));
          dateTime.day = static_cast<std::uint8_t>(choose.Below(33));
          dateTime.hour = static_cast<std::uint8_t>(choose.OneIn(6) ? RP_NO_TIME : choose.Below(26));
          // Each entry gets its own copy. Pointing at the shared dateTime instead would make every
          // date entry change when a later one is drawn.
          dateTimes[n] = dateTime;
          value.value.pointer = &dateTimes[n];
          break;
        default:
          break;
      }
    }
  }
};

using Call = std::function<Answer(BGRGraphHandle, Chooser&)>;

// A getter and setter pair of an axis setting, each a table entry.
#define AXIS_PAIR(Name)                                                                                      \
  {#Name "Get", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_GetAxis##Name(g, c.Int())); }}, {          \
#Name "Set", [](BGRGraphHandle g, Chooser & c) { return Int(BGR_SetAxis##Name(g, c.Wide(), c.Wide())); } \
  }
// Getter and setter entries for a setting of the whole graph, which needs no axis or position. The
// expansion has no trailing comma, so each use in the table must be followed by one.
#define GRAPH_FLAG(Name)                                                                      \
  {"Get" #Name, [](BGRGraphHandle g, Chooser&) { return Int(BGR_Get##Name(g)); }}, {          \
    "Set" #Name, [](BGRGraphHandle g, Chooser& c) { return Int(BGR_Set##Name(g, c.Wide())); } \
  }
// Getter and setter entries for a colour of a series. `dead` is what the getter answers for a
// handle without a graph; the setter refuses with -1 in any case. One getter call in ten passes a
// null out pointer, and then -1 is accepted as well.
#define SERIES_COLOUR(Name, dead)                                                                                    \
  {"GetSeries" #Name,                                                                                                \
   [](BGRGraphHandle g, Chooser& c) {                                                                                \
     std::uint32_t colour = 0;                                                                                       \
     std::uint32_t* out = c.OneIn(10) ? nullptr : &colour;                                                           \
     return Int(BGR_GetSeries##Name(g, c.Int(), out), dead, out == nullptr);                                         \
   }},                                                                                                               \
  {                                                                                                                  \
    "SetSeries" #Name, [](BGRGraphHandle g, Chooser& c) { return Int(BGR_SetSeries##Name(g, c.Int(), c.Colour())); } \
  }
// The same pair for a single data point, with one more random position: series first, then point.
#define ITEM_COLOUR(Name, dead)                                                                              \
  {"GetItem" #Name,                                                                                          \
   [](BGRGraphHandle g, Chooser& c) {                                                                        \
     std::uint32_t colour = 0;                                                                               \
     std::uint32_t* out = c.OneIn(10) ? nullptr : &colour;                                                   \
     return Int(BGR_GetItem##Name(g, c.Int(), c.Int(), out), dead, out == nullptr);                          \
   }},                                                                                                       \
  {                                                                                                          \
    "SetItem" #Name,                                                                                         \
        [](BGRGraphHandle g, Chooser& c) { return Int(BGR_SetItem##Name(g, c.Int(), c.Int(), c.Colour())); } \
  }
// Getter and setter entries for a whole-number setting of a data point. Unlike the colour macros
// it takes no refusal value, because all of its getters answer -2.
#define ITEM_INT(Name)                                                                                                 \
  {"GetItem" #Name,                                                                                                    \
   [](BGRGraphHandle g, Chooser& c) {                                                                                  \
     std::int32_t number = 0;                                                                                          \
     std::int32_t* out = c.OneIn(10) ? nullptr : &number;                                                              \
     return Int(BGR_GetItem##Name(g, c.Int(), c.Int(), out), -2, out == nullptr);                                      \
   }},                                                                                                                 \
  {                                                                                                                    \
    "SetItem" #Name, [](BGRGraphHandle g, Chooser& c) { return Int(BGR_SetItem##Name(g, c.Int(), c.Int(), c.Int())); } \
  }

// The table of calls, built once on first use. Each entry draws its own arguments, makes the call
// and returns the answer with what a dead handle must give. Entries are picked with equal chance,
// so a name listed twice, such as InsertItem, comes up twice as often. The names serve only in
// failure messages.
const std::vector<std::pair<const char*, Call>>& Calls() {
  static const std::vector<std::pair<const char*, Call>> calls = {
      // The graph as a whole.
      {"Reset", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_Reset(g, c.Int())); }},
      {"GetHWND", [](BGRGraphHandle g, Chooser& c) {
         RPHwnd window{};
         return Int(BGR_GetHWND(g, c.OneIn(5) ? nullptr : &window));
       }},
      {"SetHWND", [](BGRGraphHandle g, Chooser&) { return Int(BGR_SetHWND(g, RPHwnd{})); }},
      GRAPH_FLAG(GraphType), GRAPH_FLAG(3D), GRAPH_FLAG(3DObjects), GRAPH_FLAG(Stacked), GRAPH_FLAG(Border),
      GRAPH_FLAG(XisString), GRAPH_FLAG(Legend), GRAPH_FLAG(Elevation), GRAPH_FLAG(Rotation),
      GRAPH_FLAG(Perspective), GRAPH_FLAG(Depth), GRAPH_FLAG(New3DRendering), GRAPH_FLAG(NullDataPlotOption),
      GRAPH_FLAG(Fill),
      {"GetGap", [](BGRGraphHandle g, Chooser&) { return Int(BGR_GetGap(g)); }},
      {"SetGap", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_SetGap(g, c.Short())); }},
      {"GetOverlap", [](BGRGraphHandle g, Chooser&) { return Int(BGR_GetOverlap(g)); }},
      {"SetOverlap", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_SetOverlap(g, c.Short())); }},
      {"SetAllowDataTypeChange",
       [](BGRGraphHandle g, Chooser& c) { return Int(BGR_SetAllowDataTypeChange(g, c.Int())); }},
      {"GetTitle", [](BGRGraphHandle g, Chooser&) { return Ptr(BGR_GetTitle(g)); }},
      {"SetTitle", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_SetTitle(g, c.Text())); }},
      {"GetColor", [](BGRGraphHandle g, Chooser&) { return Int(BGR_GetColor(g), 0); }},
      {"GetBkColor", [](BGRGraphHandle g, Chooser&) { return Int(BGR_GetBkColor(g), 0); }},
      {"GetShadeColor", [](BGRGraphHandle g, Chooser&) { return Int(BGR_GetShadeColor(g), 0); }},
      {"SetColor", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_SetColor(g, c.Colour())); }},
      {"SetBkColor", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_SetBkColor(g, c.Colour())); }},
      {"SetAllColors", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_SetAllColors(g, c.Colour())); }},
      {"SetAllBkColors", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_SetAllBkColors(g, c.Colour())); }},
      {"SetShadeColor", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_SetShadeColor(g, c.Colour())); }},
      // Texts: attributes read back and handed in again, pointers into the graph and all.
      {"DisplayAttributes", [](BGRGraphHandle g, Chooser& c) {
         BGRTextAttributes attributes;
         // Zeroed so that the structure has known contents before the getter fills it.
         std::memset(&attributes, 0, sizeof attributes);
         std::int32_t kind = c.Int();
         std::int32_t got = BGR_GetDisplayAttributes(g, kind, c.OneIn(10) ? nullptr : &attributes);
         // A refused read ends the entry. On a dead handle this makes the getter's answer the one
         // that is checked; the setter is never reached.
         if (got < 0) return Int(got);
         // When the text is not replaced, the setter receives the pointer that the getter gave
         // out. A setter that released its old text before copying the new one would then read
         // freed memory, which the sanitizers report.
         if (c.OneIn(2)) attributes.format = c.Text();
         if (c.OneIn(2)) attributes.displayExpression = c.Text();
         attributes.alignment = static_cast<std::uint32_t>(c.Int());
         attributes.font.height = c.Int();
         // One time in three the attributes go to another randomly drawn kind, so the texts of one
         // element are also handed to a different one.
         return Int(BGR_SetDisplayAttributes(g, c.OneIn(3) ? c.Int() : kind, c.OneIn(10) ? nullptr : &attributes));
       }},
      {"GetFontHeight", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_GetFontHeight(g, c.Int())); }},
      {"SetFontHeight", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_SetFontHeight(g, c.Int(), c.Short())); }},
      // Series.
      {"CreateSeries", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_CreateSeries(g, c.Text(), c.Int())); }},
      {"CreateSeries", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_CreateSeries(g, c.Text(), 0)); }},
      {"DestroySeries", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_DestroySeries(g, c.Int())); }},
      {"GetSeriesByName", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_GetSeriesByName(g, c.Text())); }},
      {"GetSeriesName", [](BGRGraphHandle g, Chooser& c) { return Ptr(BGR_GetSeriesName(g, c.Int())); }},
      {"SetSeriesName", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_SetSeriesName(g, c.Int(), c.Text())); }},
      {"SetSeriesLabel", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_SetSeriesLabel(g, c.Int(), c.Text())); }},
      SERIES_COLOUR(Color, -1), SERIES_COLOUR(BkColor, -1), SERIES_COLOUR(ShadeColor, -1), SERIES_COLOUR(LineColor, -2),
      {"GetSeriesFill", [](BGRGraphHandle g, Chooser& c) {
         std::int16_t pattern = 0;
         return Int(BGR_GetSeriesFill(g, c.Int(), c.OneIn(10) ? nullptr : &pattern));
       }},
      {"SetSeriesFill", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_SetSeriesFill(g, c.Int(), c.Int())); }},
      {"GetSeriesLineTypeEx", [](BGRGraphHandle g, Chooser& c) {
         std::int32_t style = 0;
         std::int16_t width = 0;
         // Drawn once for both out pointers, so they are either both given or both null.
         bool null = c.OneIn(10);
         return Int(BGR_GetSeriesLineTypeEx(g, c.Int(), null ? nullptr : &style, null ? nullptr : &width), -2, null);
       }},
      {"SetSeriesLineType",
       [](BGRGraphHandle g, Chooser& c) { return Int(BGR_SetSeriesLineType(g, c.Int(), c.Int())); }},
      {"SetSeriesLineTypeEx",
       [](BGRGraphHandle g, Chooser& c) { return Int(BGR_SetSeriesLineTypeEx(g, c.Int(), c.Int(), c.Short())); }},
      {"GetSeriesOverlay", [](BGRGraphHandle g, Chooser& c) {
         std::int32_t flag = 0;
         std::int32_t* out = c.OneIn(10) ? nullptr : &flag;
         return Int(BGR_GetSeriesOverlay(g, c.Int(), out), -2, out == nullptr);
       }},
      {"SetSeriesOverlay", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_SetSeriesOverlay(g, c.Int(), c.Int())); }},
      {"GetSeriesBitmapEnum", [](BGRGraphHandle g, Chooser& c) {
         std::int32_t number = 0;
         std::int32_t* out = c.OneIn(10) ? nullptr : &number;
         return Int(BGR_GetSeriesBitmapEnum(g, c.Int(), out), -2, out == nullptr);
       }},
      {"SetSeriesBitmapEnum",
       [](BGRGraphHandle g, Chooser& c) { return Int(BGR_SetSeriesBitmapEnum(g, c.Int(), c.Int())); }},
      {"GetSeriesSort", [](BGRGraphHandle g, Chooser& c) {
         std::int32_t mode = 0;
         return Int(BGR_GetSeriesSort(g, c.OneIn(10) ? nullptr : &mode));
       }},
      {"SetSeriesSort", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_SetSeriesSort(g, c.Int())); }},
      // Data points.
      {"InsertItem",
       [](BGRGraphHandle g, Chooser& c) { return Int(BGR_InsertItem(g, c.Int(), c.Int(), c.Real(), c.Text())); }},
      {"InsertItem", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_InsertItem(g, 1, 0, c.Real(), c.Text())); }},
      {"InsertItemDouble", [](BGRGraphHandle g, Chooser& c) {
         // The count passed below runs from -1 to 3, so it is at times negative or zero but never
         // exceeds these three values.
         double values[3] = {c.Real(), c.Real(), c.Real()};
         return Int(BGR_InsertItemDouble(g, c.Int(), c.Int(), c.OneIn(10) ? nullptr : values, c.Below(5) - 1));
       }},
      {"InsertItemHostValue", [](BGRGraphHandle g, Chooser& c) {
         HostValues host;
         // Must come before the call, since the values array is uninitialised until it is filled.
         host.Fill(c);
         return Int(BGR_InsertItemHostValue(g, c.Int(), c.Int(), c.OneIn(10) ? nullptr : host.values, c.Below(5) - 1));
       }},
      {"SetItem", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_SetItem(g, c.Int(), c.Int(), c.Real(), c.Text())); }},
      {"SetItemDouble", [](BGRGraphHandle g, Chooser& c) {
         double values[3] = {c.Real(), c.Real(), c.Real()};
         return Int(BGR_SetItemDouble(g, c.Int(), c.Int(), c.OneIn(10) ? nullptr : values, c.Below(5) - 1));
       }},
      {"SetItemHostValue", [](BGRGraphHandle g, Chooser& c) {
         HostValues host;
         host.Fill(c);
         return Int(BGR_SetItemHostValue(g, c.Int(), c.Int(), c.OneIn(10) ? nullptr : host.values, c.Below(5) - 1));
       }},
      {"SetItemNull", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_SetItemNull(g, c.Int(), c.Int())); }},
      {"DeleteItem", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_DeleteItem(g, c.Int(), c.Int())); }},
      {"ItemIsNull", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_ItemIsNull(g, c.Int(), c.Int()), 1); }},
      {"GetItemNumber",
       [](BGRGraphHandle g, Chooser& c) { return Real(BGR_GetItemNumber(g, c.Int(), c.Int(), c.Int())); }},
      {"GetItemString",
       [](BGRGraphHandle g, Chooser& c) { return Ptr(BGR_GetItemString(g, c.Int(), c.Int(), c.Int())); }},
      {"GetItemDateTime", [](BGRGraphHandle g, Chooser& c) {
         // The library writes a pointer here, not a date. It is not followed afterwards, so only
         // the status is tested.
         const RPDateTime* value = nullptr;
         return Int(BGR_GetItemDateTime(g, c.Int(), c.Int(), c.Int(), c.OneIn(10) ? nullptr : &value));
       }},
      ITEM_COLOUR(Color, -1), ITEM_COLOUR(BkColor, -1), ITEM_COLOUR(ShadeColor, -1), ITEM_COLOUR(LineColor, -2),
      ITEM_INT(BitmapEnum), ITEM_INT(PieExplodePercent), ITEM_INT(Transparency),
      {"GetItemFill", [](BGRGraphHandle g, Chooser& c) {
         std::int16_t pattern = 0;
         return Int(BGR_GetItemFill(g, c.Int(), c.Int(), c.OneIn(10) ? nullptr : &pattern));
       }},
      {"SetItemFill", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_SetItemFill(g, c.Int(), c.Int(), c.Int())); }},
      {"ResetItemColors", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_ResetItemColors(g, c.Int(), c.Int())); }},
      {"GetItemLineTypeEx", [](BGRGraphHandle g, Chooser& c) {
         std::int32_t style = 0;
         std::int16_t width = 0;
         bool null = c.OneIn(10);
         return Int(BGR_GetItemLineTypeEx(g, c.Int(), c.Int(), null ? nullptr : &style, null ? nullptr : &width), -2,
                    null);
       }},
      {"SetItemLineTypeEx", [](BGRGraphHandle g, Chooser& c) {
         return Int(BGR_SetItemLineTypeEx(g, c.Int(), c.Int(), c.Int(), c.Short()));
       }},
      {"ValidItemDataType",
       [](BGRGraphHandle g, Chooser& c) { return Int(BGR_ValidItemDataType(g, c.Int(), c.Int())); }},
      // Categories.
      {"InsertCategory", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_InsertCategory(g, c.Int(), c.Text())); }},
      {"InsertCategoryHostValue", [](BGRGraphHandle g, Chooser& c) {
         HostValues host;
         host.Fill(c);
         // Takes a single value, so only the first of the four filled entries is used. The same
         // holds for the other category calls below.
         return Int(BGR_InsertCategoryHostValue(g, c.Int(), c.OneIn(10) ? nullptr : host.values));
       }},
      {"FindCategory", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_FindCategory(g, c.Text())); }},
      {"FindCategoryHostValue", [](BGRGraphHandle g, Chooser& c) {
         HostValues host;
         host.Fill(c);
         return Int(BGR_FindCategoryHostValue(g, c.OneIn(10) ? nullptr : host.values));
       }},
      {"DeleteCategory", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_DeleteCategory(g, c.Text())); }},
      {"DeleteCategoryHostValue", [](BGRGraphHandle g, Chooser& c) {
         HostValues host;
         host.Fill(c);
         return Int(BGR_DeleteCategoryHostValue(g, c.OneIn(10) ? nullptr : host.values));
       }},
      {"SetCategoryLabel",
       [](BGRGraphHandle g, Chooser& c) { return Int(BGR_SetCategoryLabel(g, c.Int(), c.Text())); }},
      {"GetCategoryLabel", [](BGRGraphHandle g, Chooser& c) { return Ptr(BGR_GetCategoryLabel(g, c.Int())); }},
      {"GetCategorySort", [](BGRGraphHandle g, Chooser& c) {
         std::int32_t mode = 0;
         return Int(BGR_GetCategorySort(g, c.OneIn(10) ? nullptr : &mode));
       }},
      {"SetCategorySort", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_SetCategorySort(g, c.Int())); }},
      // Data types.
      {"GetDataTypes", [](BGRGraphHandle g, Chooser& c) {
         std::int32_t type = 0;
         // Chosen before the switch, so all three getters share the same one-in-ten chance of a
         // null out pointer.
         std::int32_t* out = c.OneIn(10) ? nullptr : &type;
         switch (c.Below(3)) {
           case 0: return Int(BGR_GetSeriesDataType(g, out));
           case 1: return Int(BGR_GetCategoryDataType(g, out));
           default: return Int(BGR_GetValueDataType(g, out));
         }
       }},
      {"SetDataTypes", [](BGRGraphHandle g, Chooser& c) {
         // Two draws in three give a type from 1 to 5, so that changes of type often go through;
         // the third may be any selector, including ones far out of range.
         std::int32_t type = c.OneIn(3) ? c.Int() : c.Below(5) + 1;
         switch (c.Below(3)) {
           case 0: return Int(BGR_SetSeriesDataType(g, type));
           case 1: return Int(BGR_SetCategoryDataType(g, type));
           default: return Int(BGR_SetValueDataType(g, type));
         }
       }},
      // Axes.
      AXIS_PAIR(AutoScale), AXIS_PAIR(DropLines), AXIS_PAIR(Frame), AXIS_PAIR(PrimaryLine),
      AXIS_PAIR(SecondaryLine), AXIS_PAIR(OriginLine), AXIS_PAIR(MajorGridLine), AXIS_PAIR(MinorGridLine),
      AXIS_PAIR(MajorTic), AXIS_PAIR(MinorTic), AXIS_PAIR(ScaleType), AXIS_PAIR(ValueType),
      AXIS_PAIR(ShadeBackEdge),
      {"GetAxisMajorDivs", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_GetAxisMajorDivs(g, c.Int())); }},
      {"SetAxisMajorDivs",
       [](BGRGraphHandle g, Chooser& c) { return Int(BGR_SetAxisMajorDivs(g, c.Int(), c.Short())); }},
      {"SetAxisMinorDivs",
       [](BGRGraphHandle g, Chooser& c) { return Int(BGR_SetAxisMinorDivs(g, c.Int(), c.Short())); }},
      {"GetAxisLabelEveryN", [](BGRGraphHandle g, Chooser& c) {
         std::uint16_t every = 0;
         return Int(BGR_GetAxisLabelEveryN(g, c.Int(), c.OneIn(10) ? nullptr : &every));
       }},
      {"SetAxisLabelEveryN", [](BGRGraphHandle g, Chooser& c) {
         // The cast turns a negative draw into a large count: -10 becomes 65526.
         return Int(BGR_SetAxisLabelEveryN(g, c.Int(), static_cast<std::uint16_t>(c.Short())));
       }},
      {"GetAxisMinVal", [](BGRGraphHandle g, Chooser& c) { return Real(BGR_GetAxisMinVal(g, c.Int())); }},
      {"GetAxisMaxVal", [](BGRGraphHandle g, Chooser& c) { return Real(BGR_GetAxisMaxVal(g, c.Int())); }},
      {"SetAxisMinMaxVal", [](BGRGraphHandle g, Chooser& c) {
         // The two are drawn independently, so the lower limit may lie above the upper one, and
         // either may be NaN or infinite.
         double low = c.Real(), high = c.Real();
         switch (c.Below(3)) {
           case 0: return Int(BGR_SetAxisMinVal(g, c.Int(), c.OneIn(10) ? nullptr : &low));
           case 1: return Int(BGR_SetAxisMaxVal(g, c.Int(), c.OneIn(10) ? nullptr : &high));
           default:
             return Int(BGR_SetAxisMinMaxVal(g, c.Int(), c.OneIn(10) ? nullptr : &low, c.OneIn(10) ? nullptr : &high));
         }
       }},
      {"AxisDateTimes", [](BGRGraphHandle g, Chooser& c) {
         HostValues host;
         host.Fill(c);
         // Both limits start from the last date that Fill made, or from an all-zero one if none of
         // the four entries was a date.
         RPDateTime low = host.dateTime, high = host.dateTime;
         // Moves the year by -1, 0 or +1, so the pair may be reversed, equal or in order.
         high.year = static_cast<std::int16_t>(high.year + c.Below(3) - 1);
         // Serves as output for the two getters and as input for the setters, with the same chance
         // of null in each role.
         RPDateTime* out = c.OneIn(10) ? nullptr : &low;
         switch (c.Below(5)) {
           case 0: return Int(BGR_GetAxisMinValDateTime(g, c.Int(), out));
           case 1: return Int(BGR_GetAxisMaxValDateTime(g, c.Int(), out));
           case 2: return Int(BGR_SetAxisMinValDateTime(g, c.Int(), out));
           case 3: return Int(BGR_SetAxisMaxValDateTime(g, c.Int(), out));
           default: return Int(BGR_SetAxisMinMaxValDateTime(g, c.Int(), out, c.OneIn(10) ? nullptr : &high));
         }
       }},
      {"GetAxisValString", [](BGRGraphHandle g, Chooser& c) {
         RPChar buffer[40];
         // Ranges from -1 to 40, and 40 is exactly the size of the buffer. Enlarging this range
         // without the buffer would let the library write past its end.
         std::int16_t capacity = static_cast<std::int16_t>(c.Below(42) - 1);
         RPChar* given = c.OneIn(10) || capacity <= 0 ? nullptr : buffer;
         // Keeps pointer and capacity in step: a null buffer always goes with 0, and a real one
         // with 1 to 40. Without this a null buffer could be passed together with a positive size.
         if (given == nullptr) capacity = 0;
         return Ptr(c.OneIn(2) ? BGR_GetAxisMinValString(g, c.Int(), given, capacity)
                               : BGR_GetAxisMaxValString(g, c.Int(), given, capacity));
       }},
      {"SetAxisMinMaxValString", [](BGRGraphHandle g, Chooser& c) {
         return Int(BGR_SetAxisMinMaxValString(g, c.Int(), c.Text(), c.Text()));
       }},
      {"GetAxisRoundTo", [](BGRGraphHandle g, Chooser& c) { return Real(BGR_GetAxisRoundTo(g, c.Int())); }},
      {"SetAxisRoundTo", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_SetAxisRoundTo(g, c.Int(), c.Real())); }},
      {"GetAxisRoundToUnit", [](BGRGraphHandle g, Chooser& c) {
         std::int32_t unit = 0;
         return Int(BGR_GetAxisRoundToUnit(g, c.Int(), c.OneIn(10) ? nullptr : &unit));
       }},
      {"SetAxisRoundToUnit",
       [](BGRGraphHandle g, Chooser& c) { return Int(BGR_SetAxisRoundToUnit(g, c.Int(), c.Int())); }},
      {"GetAxisLabel", [](BGRGraphHandle g, Chooser& c) { return Ptr(BGR_GetAxisLabel(g, c.Int())); }},
      {"SetAxisLabel", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_SetAxisLabel(g, c.Int(), c.Text())); }},
      // All of an axis read back and handed in again, pointers into the graph and all.
      {"AxisValues", [](BGRGraphHandle g, Chooser& c) {
         BGRAxisValues values;
         std::memset(&values, 0, sizeof values);
         std::int32_t axis = c.Int();
         std::int32_t got = BGR_GetAxisValues(g, axis, c.OneIn(10) ? nullptr : &values);
         // As with the display attributes, a failed read is itself the answer, and nothing is
         // written back.
         if (got < 0) return Int(got);
         if (c.OneIn(2)) values.title = c.Text();
         // The maximum stays as it was read, so the new minimum may lie above it or be NaN.
         if (c.OneIn(2)) values.min = c.Real();
         if (c.OneIn(2)) values.majorDivs = c.Short();
         if (c.OneIn(3)) values.dataType = static_cast<std::uint32_t>(c.Int());
         if (c.OneIn(3)) values.scaleType = static_cast<std::uint32_t>(c.Int());
         // One time in three the values go to another axis, so the title pointer of one axis may
         // be handed to a different one.
         return Int(BGR_SetAxisValues(g, c.OneIn(3) ? c.Int() : axis, c.OneIn(10) ? nullptr : &values));
       }},
      // Counts.
      {"GetSeriesCount", [](BGRGraphHandle g, Chooser&) { return Int(BGR_GetSeriesCount(g), 0); }},
      {"GetCategoryCount", [](BGRGraphHandle g, Chooser&) { return Int(BGR_GetCategoryCount(g)); }},
      {"GetItemCount", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_GetItemCount(g, c.Int())); }},
      // The expression anchor.
      {"GetExpressionAnchor", [](BGRGraphHandle g, Chooser& c) {
         RPHwnd anchor{};
         return Int(BGR_GetExpressionAnchor(g, c.OneIn(10) ? nullptr : &anchor));
       }},
      {"SetExpressionAnchorEx", [](BGRGraphHandle g, Chooser& c) {
         RPHwnd anchor{};
         return Int(BGR_SetExpressionAnchorEx(g, RPHwnd{}, c.OneIn(10) ? nullptr : &anchor, c.Int()));
       }},
      {"ReleaseExpressionAnchor", [](BGRGraphHandle g, Chooser&) { return Int(BGR_ReleaseExpressionAnchor(g)); }},
      {"DestroyExpressionAnchor", [](BGRGraphHandle g, Chooser&) { return Int(BGR_DestroyExpressionAnchor(g)); }},
      {"GetExpressionComputeColumnNumber", [](BGRGraphHandle g, Chooser& c) {
         // Refuses with 0, unlike its neighbours.
         return Int(BGR_GetExpressionComputeColumnNumber(g, c.Short()), 0);
       }},
      // Test and sample data.
      {"CreateTestData", [](BGRGraphHandle g, Chooser&) { return Int(BGR_CreateTestData(g)); }},
      {"CreateSampleData", [](BGRGraphHandle g, Chooser& c) { return Int(BGR_CreateSampleData(g, c.Int())); }},
  };
  return calls;
}

// What must hold of a live graph whatever was called: counts are sane and agree with what each position answers.
// Answers the most points a series holds.
std::int32_t ExpectConsistent(BGRGraphHandle graph, const char* after) {
  // Stays 0 for a graph without series.
  std::int32_t most = 0;
  std::int32_t series = BGR_GetSeriesCount(graph);
  std::int32_t categories = BGR_GetCategoryCount(graph);
  EXPECT_GE(series, 0) << after;
  EXPECT_GE(categories, 0) << after;
  // Series are numbered from 1, so the last valid position equals the count.
  for (std::int32_t n = 1; n <= series; ++n) {
    std::int32_t items = BGR_GetItemCount(graph, n);
    EXPECT_GE(items, 0) << after << ": series " << n;
    most = std::max(most, items);
    EXPECT_NE(BGR_GetSeriesName(graph, n), nullptr) << after << ": series " << n;
    // The place just past the last point must read as null. With three points, point 4 is asked
    // for; an answer other than 1 would mean that the count and the stored points disagree.
    EXPECT_EQ(BGR_ItemIsNull(graph, n, items + 1), 1) << after << ": series " << n;
  }
  // One past the last series must be refused. With two series, series 3 has to answer -1 here and
  // a null name below.
  EXPECT_EQ(BGR_GetItemCount(graph, series + 1), -1) << after;
  EXPECT_EQ(BGR_GetSeriesName(graph, series + 1), nullptr) << after;
  return most;
}

// Checks an answer obtained with a handle that names no graph. The arguments were still random, so
// refusal must not depend on their being valid.
void ExpectRefused(const Answer& answer, const char* name) {
  switch (answer.kind) {
    case Answer::Int:
      // For a series line colour asked with a null out pointer, for example, -1 passes here, while
      // any other answer has to equal the -2 given as deadInteger.
      if (answer.orMinusOne && answer.integer == -1) break;
      EXPECT_EQ(answer.integer, answer.deadInteger) << name;
      break;
    case Answer::Pointer:
      EXPECT_EQ(answer.pointer, nullptr) << name;
      break;
    case Answer::Real:
      // Compares by value, so -0.0 would pass too, while NaN would fail.
      EXPECT_EQ(answer.real, 0.0) << name;
      break;
  }
}

// Of every hundred steps about three create a graph, two copy one, one builds from a description,
// three destroy and the remaining ninety-one make a call from the table. After each live call the
// graph is checked for consistency.
TEST(GraphRandomCalls, LiveAndDeadHandlesStayClean) {
  const auto& calls = Calls();
  // Each seed starts with no graphs and destroys what it made, so a failure can be replayed by
  // running its seed alone.
  for (unsigned seed : {1u, 7u, 2026u, 31337u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Chooser choose(seed);
    // Handles created and not yet destroyed. Each successful create or copy must be added here and
    // each destroy must remove its handle, or the checks on the last graph and the final clean-up
    // fail.
    std::vector<BGRGraphHandle> live;
    std::int32_t mostSeries = 0, mostPoints = 0;
    // Handles that never named a graph, and (below) handles of destroyed graphs.
    std::vector<BGRGraphHandle> dead = {nullptr, reinterpret_cast<BGRGraphHandle>(~std::uintptr_t{0}),
                                        reinterpret_cast<BGRGraphHandle>(std::uintptr_t{0x7FFFFFF0})};
    for (int step = 0; step < 3000; ++step) {
      int action = choose.Below(100);
      // Creating when none is live also guarantees that the branches below never draw from an
      // empty list, which Below cannot handle.
      if (action < 3 || live.empty()) {
        // The size is random too and may be zero or negative; creation has to succeed all the
        // same.
        BGRGraphHandle made = BGR_CreateGraph(nullptr, nullptr, RPHwnd{}, choose.Int(), choose.Int());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(BGR_GetLastGraph(), made);
        live.push_back(made);
      } else if (action < 5) {
        BGRGraphHandle source = choose.OneIn(4) ? dead[choose.Below(static_cast<int>(dead.size()))]
                                                : live[choose.Below(static_cast<int>(live.size()))];
        // Looked up in the list of live graphs, so the expectation follows from the handle itself
        // and not from which branch drew it.
        bool sourceLive = std::find(live.begin(), live.end(), source) != live.end();
        BGRGraphHandle copy =
            choose.OneIn(2) ? BGR_CopyGraph(source) : BGR_CopyGraphAcrossStorage(source, nullptr, nullptr);
        if (!sourceLive) {
          // Copying a graph that does not exist gives null and must leave nothing behind to
          // destroy.
          EXPECT_EQ(copy, nullptr);
          continue;
        }
        ASSERT_NE(copy, nullptr);
        // A copy must hold as many series and categories as its source, whichever of the two copy
        // calls made it.
        EXPECT_EQ(BGR_GetSeriesCount(copy), BGR_GetSeriesCount(source));
        EXPECT_EQ(BGR_GetCategoryCount(copy), BGR_GetCategoryCount(source));
        live.push_back(copy);
      } else if (action < 6) {
        BGRGraphDescription description;
        // Fields not set below stay zero, so the library never reads indeterminate pointers or
        // sizes.
        std::memset(&description, 0, sizeof description);
        description.useDefaults = choose.Below(2);
        description.type = choose.Int();
        description.width = choose.Int();
        description.height = choose.Int();
        description.title = choose.Text();
        description.legendPosition = choose.Int();
        description.gapPercent = choose.Short();
        description.valueAxis.majorDivs = choose.Short();
        description.valueAxis.dataType = static_cast<std::uint32_t>(choose.Int());
        BGRGraphHandle made = BGR_ReCreateGraph(nullptr, nullptr, choose.OneIn(10) ? nullptr : &description);
        // Null is an accepted result here, since the description may be missing or out of range.
        // Only a graph that was really made is tracked.
        if (made != nullptr) live.push_back(made);
      } else if (action < 9) {
        if (choose.OneIn(3)) {
          // Destroying a handle a second time, or one never issued, answers -1.
          EXPECT_EQ(BGR_DestroyGraph(dead[choose.Below(static_cast<int>(dead.size()))]), -1);
          continue;
        }
        std::size_t which = static_cast<std::size_t>(choose.Below(static_cast<int>(live.size())));
        // Kept in a local because the list entry is erased before the handle moves to the dead
        // ones.
        BGRGraphHandle gone = live[which];
        ASSERT_EQ(BGR_DestroyGraph(gone), 0);
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(which));
        // Dead handles stay in play until the seed ends, so the test also demands that the library
        // does not issue the same handle value again in that time. A reused value would name a
        // live graph and fail the refusal checks.
        dead.push_back(gone);
        // The last graph may now be another one or none, but not the one just destroyed.
        EXPECT_NE(BGR_GetLastGraph(), gone);
      } else {
        const auto& [name, call] = calls[static_cast<std::size_t>(choose.Below(static_cast<int>(calls.size())))];
        if (choose.OneIn(4)) {
          // One table call in four goes to a dead handle, either one that never named a graph or
          // one whose graph was destroyed.
          ExpectRefused(call(dead[choose.Below(static_cast<int>(dead.size()))], choose), name);
        } else {
          BGRGraphHandle graph = live[choose.Below(static_cast<int>(live.size()))];
          // The answer is dropped on purpose: with random arguments on a live graph both success
          // and refusal are fine. What counts is that the graph is still consistent afterwards.
          call(graph, choose);
          mostPoints = std::max(mostPoints, ExpectConsistent(graph, name));
          mostSeries = std::max(mostSeries, BGR_GetSeriesCount(graph));
        }
      }
      if (::testing::Test::HasFatalFailure()) return;
      // After the step, the library's last graph is either none or one that is still live. A stale
      // handle here would point to bookkeeping that a destroy had missed.
      BGRGraphHandle last = BGR_GetLastGraph();
      if (last != nullptr) {
        EXPECT_NE(std::find(live.begin(), live.end(), last), live.end());
      }
    }
    // The calls reached graphs with data, not only empty ones.
    EXPECT_GE(mostSeries, 3);
    // Reached through table calls only. If changed probabilities or table entries make this fail,
    // the run has become too tame to test much.
    EXPECT_GE(mostPoints, 3);
    // Every destroyed handle is still refused, and the rest go.
    for (BGRGraphHandle gone : dead) {
      // The refusal values differ from call to call: a series count of 0 but a category count of
      // -1.
      EXPECT_EQ(BGR_GetSeriesCount(gone), 0);
      EXPECT_EQ(BGR_GetCategoryCount(gone), -1);
      EXPECT_EQ(BGR_DumpStorage(gone, 0), -1);
      EXPECT_EQ(BGR_DestroyGraph(gone), -1);
    }
    // Each handle still listed must be destroyed exactly once with success; a failure means that
    // the list and the library disagree about what exists.
    for (BGRGraphHandle graph : live) EXPECT_EQ(BGR_DestroyGraph(graph), 0);
  }
}

// A host value whose type the category axis must adapt to: on a graph showing sample data the change makes the
// sample series again, and the value goes into the new series at the same position.
TEST(GraphRandomCalls, AHostValueThatChangesTheAxisTypeOfSampleDataIsStored) {
  BGRGraphHandle graph = BGR_CreateGraph(nullptr, nullptr, RPHwnd{}, 400, 300);
  ASSERT_EQ(BGR_CreateSampleData(graph, 0), 0);
  // Switched on before the values go in, since the test relies on the category axis being able to
  // change its type.
  ASSERT_EQ(BGR_SetAllowDataTypeChange(graph, 1), 0);
  RPDateTime when = {};
  when.year = 126;
  when.month = 2;
  when.day = 14;
  // Marks the value as a date without a time of day.
  when.hour = RP_NO_TIME;
  double amount = 42.5;
  BGRHostValue values[2] = {};
  // The type codes match the pointers as in HostValues: 12 goes with an RPDateTime and 4 with a
  // double. Both targets are locals that outlive the calls.
  values[0].type = 12;
  values[0].value.pointer = &when;
  values[1].type = 4;
  values[1].value.pointer = &amount;
  // Setting comes first and meets the untouched sample data; inserting then works on the graph as
  // that call left it.
  for (auto call : {BGR_SetItemHostValue, BGR_InsertItemHostValue}) {
    EXPECT_GE(call(graph, 1, 1, values, 2), 0);
    // Fatal, because the change of type replaces the sample series, and the next call needs a
    // series at position 1 again.
    ASSERT_GE(BGR_GetSeriesCount(graph), 1);
  }
  // Starts at a value other than the expected 4, so a getter that wrote nothing would be noticed.
  std::int32_t type = 0;
  EXPECT_EQ(BGR_GetCategoryDataType(graph, &type), 0);
  EXPECT_EQ(type, 4);
  EXPECT_EQ(BGR_DestroyGraph(graph), 0);
}

}  // namespace
