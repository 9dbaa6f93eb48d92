#pragma once
// Fills the object records of an object-information scan: settings read by keyword, and the groups of fields that
// the records of several kinds share.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/api/export_support.h"
#include "engine/api/info_scan_state.h"
#include "engine/data/table_record.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/tooltip.h"
#include "recordpane/info.h"

namespace rp::info {

// ---- Settings by keyword: the kind's own table first, then its attribute groups. ----

const AttrRef* FindSetting(RPObjectRecord& record, std::u16string_view keyword);

std::int32_t NumberSetting(RPObjectRecord& record, std::u16string_view keyword);

// Fills a record object by object from one scan.
class Filler {
 public:
  Filler(ScanState& state, RPObjectRecord& record) : state_(state), record_(record) {}

  const RPChar* operator()(std::u16string_view keyword) {
    const AttrRef* value = FindSetting(record_, keyword);
    return value != nullptr ? state_.Source(*value) : nullptr;
  }
  const RPChar* Name() { return state_.Plain(record_.name); }
  const RPChar* Of(const AttrRef& value) { return state_.Source(value); }
  const RPChar* Plain(std::u16string_view text) { return state_.Plain(text); }
  // The database name of the table column numbered `column` (the blob column a blob object shows).
  const RPChar* ColumnDbName(std::int32_t column) {
    const RPTableRecord* table = state_.described->table.get();
    if (table == nullptr || column < 1 || static_cast<std::size_t>(column) >= table->columns.size()) return nullptr;
    return state_.Plain(table->columns[static_cast<std::size_t>(column)].dbName);
  }
  const RPInfoList* List(const std::vector<std::u16string>& texts) { return state_.List(texts); }
  std::int32_t Flag(ObjectFlag flag) const { return record_.flags.Has(flag) ? 1 : 0; }
  std::int32_t Role() { return NumberSetting(record_, u"ACCESSIBLEROLE"); }

  void Font(RPInfoFontTexts& font) {
    font = {(*this)(u"FONT.HEIGHT"),  (*this)(u"FONT.WIDTH"),       (*this)(u"FONT.WEIGHT"),
            (*this)(u"FONT.ITALIC"),  (*this)(u"FONT.UNDERLINE"),   (*this)(u"FONT.STRIKETHROUGH"),
            (*this)(u"FONT.CHARSET"), (*this)(u"FONT.PITCH"),       (*this)(u"FONT.FAMILY"),
            (*this)(u"FONT.FACE"),    (*this)(u"FONT.ORIENTATION"), (*this)(u"FONT.ESCAPEMENT")};
  }
  void Brush(RPInfoBrushTexts& brush) {
    brush = {(*this)(u"BACKGROUND.COLOR"),
             (*this)(u"BACKGROUND.TRANSPARENCY"),
             (*this)(u"BACKGROUND.GRADIENT.COLOR"),
             (*this)(u"BACKGROUND.GRADIENT.TRANSPARENCY"),
             (*this)(u"BACKGROUND.GRADIENT.ANGLE"),
             (*this)(u"BACKGROUND.BRUSHMODE"),
             (*this)(u"BACKGROUND.GRADIENT.REPETITION.MODE"),
             (*this)(u"BACKGROUND.GRADIENT.REPETITION.COUNT"),
             (*this)(u"BACKGROUND.GRADIENT.REPETITION.LENGTH"),
             (*this)(u"BACKGROUND.GRADIENT.FOCUS"),
             (*this)(u"BACKGROUND.GRADIENT.SCALE"),
             (*this)(u"BACKGROUND.GRADIENT.SPREAD")};
  }
  void Tooltip(RPInfoTooltipTexts& tip) {
    const RPTooltipPart& t = record_.tooltip;
    tip = {state_.Source(t.enabled),      state_.Source(t.tip),          state_.Source(t.title),
           state_.Source(t.isBubble),     state_.Source(t.textColor),    state_.Source(t.backColor),
           state_.Source(t.icon),         state_.Source(t.maxWidth),     state_.Source(t.transparency),
           state_.Source(t.delayVisible), state_.Source(t.delayInitial), state_.Source(t.hasCloseButton),
           state_.Source(t.position)};
  }
  void Pen(RPInfoPenTexts& pen) { pen = {(*this)(u"PEN.STYLE"), (*this)(u"PEN.WIDTH"), (*this)(u"PEN.COLOR")}; }
  void Html(RPInfoHtmlLink& html) {
    html.link = (*this)(u"HTML.LINK");
    html.target = (*this)(u"HTML.LINKTARGET");
    auto* kindPart = dynamic_cast<RPGobKindPart*>(record_.part.get());
    if (kindPart == nullptr) return;
    const std::unique_ptr<RPHtmlLink>* link = kindPart->Parts().htmlLink;
    if (link == nullptr || *link == nullptr || !(*link)->hasArguments) return;
    std::vector<std::u16string> pairs;
    for (const auto& [name, value] : (*link)->pairs) {
      pairs.push_back(name + u'\t' + (value != nullptr ? value->source : std::u16string()));
    }
    html.arguments = List(pairs);
  }

 private:
  ScanState& state_;
  RPObjectRecord& record_;
};

// Sets the seven layout switches that start at `first` (resizeable, moveable, height.autosize, slideleft, allabove,
// directlyabove, hidesnaked); `withAutosize` false for the six that leave out height.autosize.
void LayoutSwitches(const Filler& fill, int32_t* first, bool withAutosize);

// The font, effects, background and tooltip that the text-bearing records share, in their order.
template <class Record>
void FillLook(Filler& f, Record& r) {
  f.Font(r.font);
  r.transparency = f(u"TRANSPARENCY");
  r.blur = f(u"BLUR");
  r.backgroundMode = f(u"BACKGROUND.MODE");
  f.Brush(r.brush);
  f.Tooltip(r.tooltip);
}

// The position, size and tooltip of the records whose kinds keep them in their own part.
template <class Record, class Part>
void Place(Filler& f, Record& r, const Part& part) {
  r.x = f.Of(part.x);
  r.y = f.Of(part.y);
  r.width = f.Of(part.width);
  r.height = f.Of(part.height);
  f.Tooltip(r.tooltip);
}

// The accessible description, name and role, which every record ends with.
template <class Record, class Part>
void Accessible(Filler& f, Record& r, const Part& part) {
  r.accessibleDescription = f.Of(part.accessibleDescription);
  r.accessibleName = f.Of(part.accessibleName);
  r.accessibleRole = part.accessibleRole;
}

// The same, for kinds that keep them among their keyword settings.
template <class Record>
void Accessible(Filler& f, Record& r) {
  r.accessibleDescription = f(u"ACCESSIBLEDESCRIPTION");
  r.accessibleName = f(u"ACCESSIBLENAME");
  r.accessibleRole = f.Role();
}

// The tag and the mouse pointer, which most records carry side by side.
template <class Record>
void TagAndPointer(Filler& f, Record& r) {
  r.tag = f(u"TAG");
  r.pointer = f(u"POINTER");
}

// The position and size of the records whose kinds keep them among their keyword settings.
template <class Record>
void PlaceByKeyword(Filler& f, Record& r) {
  r.x = f(u"X");
  r.y = f(u"Y");
  r.width = f(u"WIDTH");
  r.height = f(u"HEIGHT");
}

// What the records of the objects that show a value (texts, computed fields, columns) share: the look, colour,
// alignment, place, border, tag, pointer and HTML settings.
template <class Record>
void FillShownValue(Filler& f, Record& r) {
  FillLook(f, r);
  r.colour = f(u"COLOR");
  r.alignment = f(u"ALIGNMENT");
  PlaceByKeyword(f, r);
  r.border = f(u"BORDER");
  TagAndPointer(f, r);
  f.Html(r.html);
  r.valueIsHtml = f(u"HTML.VALUEISHTML");
  r.appendedHtml = f(u"HTML.APPENDEDHTML");
}

// Runs `fill` on the record of an object of `kind` from an open scan, after zero-filling `out`; an object of
// another kind or of no open scan leaves `out` zero-filled.
template <class Record, class Fill>
void FillRecord(RPInfoScan* scan, RPInfoObject object, Record* out, std::initializer_list<ObjectKind> kinds,
                Fill&& fill) {
  Guarded(0, [&] {
    if (out == nullptr) return 0;
    std::memset(out, 0, sizeof(Record));
    ScanState* state = StateOf(scan);
    if (state == nullptr) return 0;
    const RPObjectRecord* record = ObjectOf(*state, object);
    if (record == nullptr) return 0;
    bool matches = false;
    for (ObjectKind kind : kinds) matches = matches || record->kind == kind;
    if (!matches) return 0;
    auto& writable = const_cast<RPObjectRecord&>(*record);
    Filler filler(*state, writable);
    out->visible = filler(u"VISIBLE");
    out->name = filler.Name();
    fill(filler, *out, writable);
    return 0;
  });
}

// The computed field's result type code: number, time, date-time and decimal keep theirs, anything else (a date
// included) reads as a text.
int16_t ResultTypeCode(const RPAttrValue* expression);

}  // namespace rp::info
