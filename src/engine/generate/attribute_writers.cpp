// The edit-style and attribute writers of syntax generation, and the per-column rules that the style builders
// share (headings, alignment, tab order, edit fallbacks, widths).

#include <algorithm>

#include "engine/generate/generation_writers.h"
#include "runtime/db/db_transaction.h"
#include "runtime/text/label_from_name.h"
#include "runtime/text/message_text.h"

namespace rp {
namespace {

// Bits count from 0 at the low end, so bit 31 is the highest. The number must lie in 0 to 31,
// since a wider shift of a 32-bit value is undefined.
bool Bit(std::uint32_t flags, int bit) {
  return (flags >> bit & 1u) != 0;
}

std::u16string_view YesNo(bool value) {
  return value ? u"yes" : u"no";
}

// Only the two low bits count: 0x22 gives 2, while 0 and 3 both give 0.
int PitchCode(int pitchAndFamily) {
  const int pitch = pitchAndFamily & 3;
  return pitch == 1 || pitch == 2 ? pitch : 0;
}

// Takes the high half of the byte as a number from 1 to 5: 0x22 gives 0x20 and so 2. Anything from
// 0x60 up, or below 0x10, becomes 0.
int FamilyCode(int pitchAndFamily) {
  const int family = pitchAndFamily & 0xF0;
  return family >= 0x10 && family <= 0x50 ? family >> 4 : 0;
}

// Appends `key` + the escaped text + `" ` (the quoted form of most edit attributes).
void Quoted(RPSynGenContext& context, std::u16string_view key, std::u16string_view text) {
  // The key must bring its own opening quote, since only the closing one is added here. The blank
  // at the end keeps the next attribute apart.
  context.Append(key);
  rpAppendSyntaxString(context, text);
  context.Append(u"\" ");
}

// A bare-word attribute: written only when the value is a name, so that no text can break out of it.
void BareName(RPSynGenContext& context, std::u16string_view format, std::u16string_view value) {
  if (rpSynGenIsBareName(value)) {
    context.AppendF(format, {value});
  }
}

// The column or text template, formatted with one font and its colours.
std::u16string FontTemplate(RPSynGenContext& context, const RPGenFont& font, const RPGenFontMetrics& metrics,
                            std::int32_t border, std::int32_t colour, std::int32_t backgroundMode,
                            std::int32_t backgroundColour, bool isText) {
  // The output buffer serves as scratch space: the text is appended at its end, copied out and cut
  // off again, so the caller's output is unchanged on return. Nothing may shorten the buffer below
  // this mark in between.
  const std::size_t start = context.out.size();
  context.Append(u"font.face=\"");
  rpAppendSyntaxString(context, font.face);
  // The values below must match the placeholders in number and order. The minus sign of the height
  // is part of the format, so the point size has to be positive: 10 is written as "-10".
  context.AppendF(
      u"\" font.height=\"-%d\" font.weight=\"%d\" font.charset=\"%d\" font.pitch=\"%d\" font.family=\"%d\" "
      u"font.underline=\"%d\" font.italic=\"%d\" font.strikethrough=\"%d\" border=\"%d\" color=\"%ld\" "
      u"background.mode=\"%d\" background.color=\"%ld\" background.brushmode=\"0\" "
      u"background.gradient.color=\"8421504\" background.gradient.scale=\"100\" background.gradient.spread=\"100\" "
      u"background.gradient.repetition.mode=\"0\" background.gradient.repetition.count=\"0\" "
      u"background.gradient.repetition.length=\"100\" tooltip.enabled=\"0\" tooltip.icon=\"0\" "
      u"tooltip.backcolor=\"%ld\" tooltip.textcolor=\"%ld\" tooltip.delay.initial=\"0\" "
      u"tooltip.delay.visible=\"32000\" ",
      {metrics.pointSize, font.weight, font.charset, PitchCode(font.pitchAndFamily), FamilyCode(font.pitchAndFamily),
       font.underline ? 1 : 0, font.italic ? 1 : 0, font.strikeOut ? 1 : 0, border, colour, backgroundMode,
       backgroundColour, 134217752, 134217751});
  context.Append(isText ? u" tooltip.isbubble=\"0\" " : u"tooltip.isbubble=\"0\" ");
  std::u16string text = context.out.substr(start);
  context.out.resize(start);
  return text;
}

// rpSynGenFontFromTexts into a text of its own, for the caches.
std::u16string FontFromTextsText(RPSynGenContext& context, const RPGenFontTexts& texts, bool bold) {
  // Borrows the end of the output as FontTemplate does, and restores its length before returning.
  // The result is empty when no font text is given.
  const std::size_t start = context.out.size();
  rpSynGenFontFromTexts(context, texts, bold);
  std::u16string text = context.out.substr(start);
  context.out.resize(start);
  return text;
}

}  // namespace

// Counts breaks, not lines: "a\r\nb" gives 1 and an empty text 0, so a caller that needs lines
// adds one.
std::int32_t rpSynGenLineFeeds(std::u16string_view text) {
  return static_cast<std::int32_t>(std::count(text.begin(), text.end(), u'\n'));
}

// Positions count from 1, as in rpSynGenOpenGroupedEntry, and are compared as 16-bit numbers, so
// they must not exceed 32767.
bool rpSynGenIsGroupColumn(const RPSynGenContext& context, std::size_t position) {
  const std::vector<std::int16_t>& groups = context.options.groupColumns;
  return std::find(groups.begin(), groups.end(), static_cast<std::int16_t>(position)) != groups.end();
}

std::u16string_view rpSynGenPositionName(const RPSynGenContext& context, std::int32_t position) {
  // Position 1 is tableNames[0]. Testing for values below 1 first keeps 0 from becoming index -1;
  // a position outside the list gives an empty view. The view borrows its text, so it should not
  // be kept across a change of tableNames.
  if (position < 1 || static_cast<std::size_t>(position) > context.tableNames.size()) {
    return {};
  }
  return context.tableNames[static_cast<std::size_t>(position - 1)];
}

std::u16string rpSynGenStringText(int id) {
  std::u16string text = runtime::MessageText(id).value_or(u"");
  // Cuts the message to 49 UTF-16 units; an unknown id gives an empty text.
  if (text.size() > 49) {
    text.resize(49);
  }
  return text;
}

// A list and not a range: 18 and 24 lie between members but do not count as numeric. These are
// column type codes; description entries use other numbers, for which rpSynGenIsNumericEntry
// exists.
bool rpSynGenIsNumericType(std::int32_t type) {
  switch (type) {
    case 3:
    case 4:
    case 5:
    case 6:
    case 11:
    case 16:
    case 17:
    case 19:
    case 20:
    case 21:
    case 22:
    case 23:
    case 25:
      return true;
    default:
      return false;
  }
}

// Only a missing text gives no value. A text that is present gives a number even without digits: "
// -12px" reads as -12 and "abc" as 0.
std::optional<std::int64_t> rpSynGenReadNumber(const std::optional<std::u16string>& text) {
  if (!text) {
    return std::nullopt;
  }
  // Reads at most 30 characters, leading blanks included; whatever follows is ignored.
  const std::u16string_view digits = std::u16string_view(*text).substr(0, 30);
  std::int64_t value = 0;
  bool negative = false;
  std::size_t i = 0;
  while (i < digits.size() && digits[i] == u' ') {
    ++i;
  }
  if (i < digits.size() && (digits[i] == u'-' || digits[i] == u'+')) {
    negative = digits[i++] == u'-';
  }
  for (; i < digits.size() && digits[i] >= u'0' && digits[i] <= u'9'; ++i) {
    // Capped at 2147483647 after each digit, so that the next multiplication by ten stays far
    // inside 64 bits however long the digits run. With the sign applied afterwards, the lowest
    // result is -2147483647.
    value = std::min<std::int64_t>(value * 10 + (digits[i] - u'0'), 0x7FFFFFFF);
  }
  return negative ? -value : value;
}

void rpSynGenRules(RPSynGenContext& context, std::int32_t y1, std::int32_t y2, std::int32_t width) {
  // Five hundredths of the vertical resolution, multiplied before dividing because 5 / 100 alone
  // would be 0 in integers: 96 gives 480 / 100, so 4 pixels, which are then converted to units.
  const std::int32_t height = context.PixelsToUnitsY(context.dpiY * 5 / 100);
  for (const std::int32_t y : {y1, y2}) {
    context.AppendF(
        u"\r\nrectangle(band=header x='%ld' y='%ld' height='%ld' width='%ld' brush.hatch='6' brush.color='0' "
        u"pen.style='5' pen.width='10' pen.color='553648127' background.mode='1' background.color='553648127')",
        {context.PixelsToUnitsX(0), y, height, width});
  }
}

// The order of the tests is the precedence when several kind bits are set: flags 3 have bits 0 and
// 1 and give Edit, not DropDownList. rpSynGenEditStyle relies on 1 meaning Edit and 2 meaning
// DropDownList when it builds flags of its own.
GenEditKind rpSynGenEditKind(std::uint32_t flags) {
  if (Bit(flags, 0)) {
    return GenEditKind::Edit;
  }
  if (Bit(flags, 6)) {
    return GenEditKind::InkEdit;
  }
  if (Bit(flags, 7)) {
    return GenEditKind::RichEdit;
  }
  if (Bit(flags, 1)) {
    return GenEditKind::DropDownList;
  }
  if (Bit(flags, 2)) {
    return GenEditKind::CheckBox;
  }
  if (Bit(flags, 4)) {
    return GenEditKind::DropDownRecordpane;
  }
  if (Bit(flags, 3)) {
    return GenEditKind::RadioButtons;
  }
  if (Bit(flags, 5)) {
    return GenEditKind::EditMask;
  }
  return GenEditKind::None;
}

// Reads "text, tab, on/off/other". "Active\tY/N" gives the text "Active" and the values "Y" and
// "N"; without a tab the text stays absent. A doubled slash stands for a slash within a value.
RPGenCheckBox rpSynGenParseCheckBox(std::u16string_view definition) {
  RPGenCheckBox box;
  // One leading slash is dropped, as it would otherwise yield an empty first value; two are an
  // escaped slash and stay.
  if (definition.starts_with(u"/") && !definition.starts_with(u"//")) {
    definition.remove_prefix(1);
  }
  std::u16string value;
  // Stops once three values are complete, so anything after the third is ignored.
  for (std::size_t i = 0; i < definition.size() && box.values.size() < 3; ++i) {
    const char16_t c = definition[i];
    const bool last = i + 1 == definition.size();
    // Tested before the single slash, so pairs are taken from the left: "a///b" gives "a/" and
    // "b".
    if (c == u'/' && i + 1 < definition.size() && definition[i + 1] == u'/') {
      value += u'/';
      ++i;
      // A pair at the very end must store its value here, because the continue skips the step for
      // the last character. "Y//" would otherwise lose its value "Y/".
      if (i + 1 == definition.size()) {
        box.values.push_back(std::move(value));
        value.clear();
      }
      continue;
    }
    // Only the first tab, and only before any value is stored, ends the text; a later one is an
    // ordinary character of a value.
    if (c == u'\t' && !box.text && box.values.empty()) {
      box.text = std::move(value);
      value.clear();
      continue;
    }
    // A single slash at the end closes the value before it and opens no empty one: "Y/" gives just
    // "Y".
    if (c == u'/') {
      box.values.push_back(std::move(value));
      value.clear();
      continue;
    }
    value += c;
    if (last) {
      box.values.push_back(std::move(value));
      value.clear();
    }
  }
  return box;
}

// Returns false only before anything is written, so rpSynGenColumnEditSettings can go on with
// plain edit settings and no half-written style remains in the output.
bool rpSynGenEditStyle(RPSynGenContext& context, std::u16string_view name) {
  const runtime::EditStyleRecord* found =
      name.empty() || context.attributes == nullptr ? nullptr : context.attributes->EditStyle(name);
  if (found == nullptr) {
    return false;
  }
  const runtime::EditStyleRecord& style = *found;
  const bool q = context.options.query;
  std::uint32_t flags = style.flags;
  GenEditKind kind = rpSynGenEditKind(flags);
  if (q) {
    if (kind == GenEditKind::Edit && !style.codeTable.empty()) {
      // In query mode an edit with a code table becomes a drop-down list. Its case bits have other
      // places there, so they are moved: 31 (upper) to 25 and 30 (lower) to 24, upper winning when
      // both are set. The other edit flags are dropped, as their bits would mean something else
      // for a list.
      flags = 2u | (Bit(style.flags, 31) ? 1u << 25 : (Bit(style.flags, 30) ? 1u << 24 : 0u));
    } else if (kind == GenEditKind::EditMask || kind == GenEditKind::CheckBox) {
      // Masks and check boxes keep none of their flags in query mode: they become a plain edit
      // without a code table and a drop-down list with one.
      flags = style.codeTable.empty() ? 1u : 2u;
    }
    // The kind must be worked out again from the new flags, since the switch below chooses by kind
    // and reads the flags by the layout of that kind.
    kind = rpSynGenEditKind(flags);
  }
  // A drop-down Recordpane is named by a bare word; a name that is no name cannot be written, and the column then
  // gets the plain edit settings.
  if (kind == GenEditKind::DropDownRecordpane && !rpSynGenIsBareName(style.dropDownName)) {
    return false;
  }
  Quoted(context, u"edit.name=\"", name);
  // Zero and a blank both mean that the style has no accelerator.
  if (style.accelerator != 0 && style.accelerator != u' ') {
    // A tilde would escape the closing quote: it is doubled.
    const std::u16string key = style.accelerator == u'~' ? u"~~" : std::u16string(1, style.accelerator);
    // A double quote as the key would close its own quotes, so that one key is written between
    // single quotes.
    context.AppendF(style.accelerator == u'"' ? u"accelerator='%s' " : u"accelerator=\"%s\" ", {key});
  }
  const std::int32_t limit = q ? 0 : style.limit;
  // Writes an attribute only when its condition holds. In the cases below, "&& !q" leaves a
  // setting out of query mode and "|| q" forces it on there.
  auto when = [&](bool condition, std::u16string_view text) {
    if (condition) {
      context.Append(text);
    }
  };
  // The upper flag bits have a meaning of their own for each kind: bit 31 is upper case for an
  // edit, sorting for a drop-down list and left text for a check box. A test must not be copied
  // from one case to another without checking its bit.
  switch (kind) {
    case GenEditKind::Edit:
      context.AppendF(u"edit.limit=%d ", {limit});
      context.Append(Bit(flags, 31) ? u"edit.case=upper " : Bit(flags, 30) ? u"edit.case=lower " : u"edit.case=any ");
      if (!style.format.empty()) {
        Quoted(context, u"edit.format=\"", style.format);
      }
      when(style.focusRectangle == 0, u"edit.focusrectangle=no ");
      context.Append(Bit(flags, 29) ? u"edit.autoselect=yes " : u"edit.autoselect=no ");
      when(Bit(flags, 28) && !q, u"edit.password=yes ");
      when(Bit(flags, 19) && !q, u"edit.required=yes ");
      when(Bit(flags, 20), u"edit.nilisnull=yes ");
      when(Bit(flags, 27) || q, u"edit.autohscroll=yes ");
      when(Bit(flags, 26), u"edit.autovscroll=yes ");
      when(Bit(flags, 25), u"edit.hscrollbar=yes ");
      when(Bit(flags, 24), u"edit.vscrollbar=yes ");
      when(Bit(flags, 21) && !q, u"edit.displayonly=yes ");
      when(Bit(flags, 23) && !q, u"edit.codetable=yes ");
      when(Bit(flags, 22) && !q, u"edit.validatecode=yes ");
      break;
    case GenEditKind::InkEdit:
      context.AppendF(u"inkedit.limit=%d ", {limit});
      when(style.focusRectangle == 0, u"inkedit.focusrectangle=no ");
      context.Append(Bit(flags, 29) ? u"inkedit.autoselect=yes " : u"inkedit.autoselect=no ");
      when(Bit(flags, 19) && !q, u"inkedit.required=yes ");
      when(Bit(flags, 20), u"inkedit.nilisnull=yes ");
      when(Bit(flags, 25), u"inkedit.hscrollbar=yes ");
      when(Bit(flags, 24), u"inkedit.vscrollbar=yes ");
      when(Bit(flags, 21) && !q, u"inkedit.displayonly=yes ");
      // This one and the antialiasing below work the other way round: the attribute is written, as
      // "no", when the bit is clear.
      when(!Bit(style.inkEditFlags, 1), u"inkedit.insertastext=no ");
      when(Bit(style.inkEditFlags, 2), u"inkedit.usemouseforinput=yes ");
      if (!style.factoid.empty()) {
        Quoted(context, u"inkedit.factoid=\"", style.factoid);
      }
      context.AppendF(u"inkedit.inkmode=%d ", {style.inkMode});
      context.AppendF(u"inkedit.recognitiontimer=%lu ", {style.recognitionTimer});
      when(!Bit(style.inkFlags, 0), u"ink.antialiased=no ");
      when(Bit(style.inkFlags, 1), u"ink.fittocurve=yes ");
      when(Bit(style.inkFlags, 2), u"ink.ignorepressure=yes ");
      context.AppendF(u"ink.pentip=%d ", {style.penTip});
      context.AppendF(u"ink.transparency=%d ", {style.transparency});
      context.AppendF(u"ink.rasteroperation=%d ", {style.rasterOperation});
      context.AppendF(u"ink.color=%lu ", {style.inkColor});
      context.AppendF(u"ink.height=%lu ", {style.inkHeight});
      context.AppendF(u"ink.width=%lu ", {style.inkWidth});
      break;
    case GenEditKind::RichEdit:
      context.AppendF(u"richedit.limit=%d ", {limit});
      when(style.focusRectangle == 0, u"richedit.focusrectangle=no ");
      when(!Bit(flags, 31), u"richedit.autoselect=no ");
      // Either of two bits makes a rich edit required.
      when((Bit(flags, 19) || Bit(flags, 24)) && !q, u"richedit.required=yes ");
      when(Bit(flags, 25), u"richedit.nilisnull=yes ");
      when(Bit(flags, 28), u"richedit.hscrollbar=yes ");
      when(Bit(flags, 27), u"richedit.vscrollbar=yes ");
      when(Bit(flags, 26) && !q, u"richedit.displayonly=yes ");
      when(Bit(flags, 30) || q, u"richedit.autohscroll=yes ");
      when(Bit(flags, 29), u"richedit.autovscroll=yes ");
      break;
    case GenEditKind::DropDownList:
      context.AppendF(u"ddlb.limit=%d ", {limit});
      when(Bit(flags, 31), u"ddlb.sorted=yes ");
      context.Append(Bit(flags, 30) || q ? u"ddlb.allowedit=yes " : u"ddlb.allowedit=no ");
      context.Append(Bit(flags, 25) ? u"ddlb.case=upper " : Bit(flags, 24) ? u"ddlb.case=lower " : u"ddlb.case=any ");
      when(Bit(flags, 22) && !q, u"ddlb.required=yes ");
      when(Bit(flags, 23), u"ddlb.nilisnull=yes ");
      when(Bit(flags, 29) || q, u"ddlb.autohscroll=yes ");
      when(Bit(flags, 28), u"ddlb.vscrollbar=yes ");
      when(Bit(flags, 27) && !q, u"ddlb.showlist=yes ");
      when(Bit(flags, 26) && !q, u"ddlb.useasborder=yes ");
      break;
    case GenEditKind::CheckBox: {
      // Without a code table the three attributes are still written, each with a single blank as
      // its value.
      if (style.codeTable.empty()) {
        context.Append(u"checkbox.text=\" \" checkbox.on=\" \" checkbox.off=\" \" ");
      } else {
        const RPGenCheckBox box = rpSynGenParseCheckBox(style.codeTable);
        if (box.text) {
          Quoted(context, u"checkbox.text=\"", *box.text);
        }
        static constexpr std::u16string_view kKeys[] = {u"checkbox.on=\"", u"checkbox.off=\"", u"checkbox.other=\""};
        // Values go to the keys by position, so "Y/N" writes on and off and leaves other out. The
        // bound of 3 keeps the index inside kKeys.
        for (std::size_t i = 0; i < box.values.size() && i < 3; ++i) {
          Quoted(context, kKeys[i], box.values[i]);
        }
      }
      when(Bit(flags, 31), u"checkbox.lefttext=yes ");
      context.Append(Bit(flags, 28) ? u"checkbox.scale=yes " : u"checkbox.scale=no ");
      context.Append(Bit(flags, 29) ? u"checkbox.3d=yes " : u"checkbox.3d=no ");
      break;
    }
    case GenEditKind::DropDownRecordpane:
      context.AppendF(u"ddrp.name=%s ", {std::u16string_view(style.dropDownName)});
      // Unlike the name, which was tested before anything was written, a column that is no bare
      // name only loses its own attribute; the rest of the style still goes out.
      BareName(context, u"ddrp.displaycolumn=%s ", style.displayColumn);
      BareName(context, u"ddrp.datacolumn=%s ", style.dataColumn);
      context.AppendF(u"ddrp.percentwidth=%d ", {style.percentWidth});
      context.AppendF(u"ddrp.lines=%d ", {style.lines});
      context.AppendF(u"ddrp.limit=%d ", {style.limit});
      context.Append(Bit(flags, 31) || q ? u"ddrp.allowedit=yes " : u"ddrp.allowedit=no ");
      context.Append(Bit(flags, 27) ? u"ddrp.case=upper " : Bit(flags, 26) ? u"ddrp.case=lower " : u"ddrp.case=any ");
      when(Bit(flags, 22) && !q, u"ddrp.required=yes ");
      when(Bit(flags, 23), u"ddrp.nilisnull=yes ");
      when(Bit(flags, 30), u"ddrp.autohscroll=yes ");
      when(Bit(flags, 24), u"ddrp.hsplitscroll=yes ");
      when(Bit(flags, 25), u"ddrp.hscrollbar=yes ");
      when(Bit(flags, 29), u"ddrp.vscrollbar=yes ");
      when(Bit(flags, 28) && !q, u"ddrp.showlist=yes ");
      context.Append(Bit(flags, 21) && !q ? u"ddrp.useasborder=yes " : u"ddrp.useasborder=no ");
      break;
    case GenEditKind::RadioButtons:
      // The conversion above leaves radio buttons alone, so their query form is written here:
      // fixed drop-down list settings that take nothing from the flags.
      if (q) {
        context.Append(u"ddlb.limit=0 ddlb.allowedit=yes ddlb.case=any ");
        context.Append(u"ddlb.autohscroll=yes ddlb.useasborder=no ");
        break;
      }
      // The record's limit field holds the number of button columns for this kind.
      context.AppendF(u"radiobuttons.columns=%d ", {style.limit});
      when(Bit(flags, 31), u"radiobuttons.lefttext=yes ");
      when(Bit(flags, 30), u"radiobuttons.3d=yes ");
      context.Append(Bit(flags, 29) ? u"radiobuttons.scale=yes " : u"radiobuttons.scale=no ");
      break;
    case GenEditKind::EditMask:
      if (!style.format.empty()) {
        Quoted(context, u"editmask.mask=\"", style.format);
      } else {
        context.Append(u"editmask.mask=\" \" ");
      }
      when(style.focusRectangle == 0, u"editmask.focusrectangle=no ");
      when(Bit(flags, 30), u"editmask.autoskip=yes ");
      when(Bit(flags, 29), u"editmask.spin=yes ");
      when(Bit(flags, 28) && !q, u"editmask.readonly=yes ");
      when(Bit(flags, 27), u"editmask.codetable=yes ");
      when(Bit(flags, 31) && !q, u"editmask.required=yes ");
      when(Bit(flags, 26), u"editmask.useformat=yes ");
      when(Bit(flags, 25), u"editmask.ddcalendar=yes ");
      // An edit mask reuses two fields of the record: displayColumn carries the spin range and
      // limit the spin increment, where 0 leaves the increment out.
      if (!style.displayColumn.empty()) {
        Quoted(context, u"editmask.spinrange=\"", style.displayColumn);
      }
      if (style.limit != 0) {
        context.AppendF(u"editmask.spinincr=%d ", {style.limit});
      }
      break;
    case GenEditKind::None:
      break;
  }
  // A style that was found counts as written even when its kind is None. The column then has only
  // the style name and perhaps an accelerator, and the caller adds no plain edit settings.
  return true;
}

void rpSynGenFontFromTexts(RPSynGenContext& context, const RPGenFontTexts& texts, bool bold) {
  // A missing or empty text leaves its attribute out, so the definition stays well formed and the font inherited.
  auto attribute = [&](std::u16string_view key, const std::optional<std::u16string>& text) {
    if (text && !text->empty()) {
      Quoted(context, key, *text);
    }
  };
  attribute(u"font.face=\"", texts.face);
  attribute(u"font.height=\"", texts.height);
  // Bold puts 700 in place of the given weight, and also writes it when no weight was given.
  attribute(u"font.weight=\"", bold ? std::optional<std::u16string>(u"700") : texts.weight);
  attribute(u"font.charset=\"", texts.charset);
  attribute(u"font.pitch=\"", texts.pitch);
  attribute(u"font.family=\"", texts.family);
  // A text that is present and does not begin with 0 switches the attribute on, so "1" and "-1" do
  // and "0" does not. Italic follows the same rule.
  if (texts.underline && !texts.underline->starts_with(u"0")) {
    context.Append(u"font.underline=\"1\"");
  }
  if (texts.italic && !texts.italic->starts_with(u"0")) {
    context.Append(u"font.italic=\"1\"");
  }
}

// Without a column the tag is left out and the edit defaults are written if asked for, so a caller
// can get the general look alone.
void rpSynGenColumnAttributes(RPSynGenContext& context, const RPGenColumn* column, bool editSettings) {
  if (column != nullptr && !column->tag.empty()) {
    context.Append(u"tag=\"");
    rpAppendSyntaxString(context, column->tag);
    context.Append(u"\"");
  }
  const RPGenDescSettings* settings = context.description != nullptr ? &context.description->settings : nullptr;
  // The font text is the same for all columns, so it is built by the first call and reused. Fonts,
  // colours and description settings must therefore be final before that call; a later change does
  // not reach the cache. A font in the description goes before the one in the options.
  if (!context.columnAttributeCache) {
    const RPGenOptions& o = context.options;
    context.columnAttributeCache =
        settings != nullptr && settings->columnFont
            ? FontFromTextsText(context, *settings->columnFont, false)
            : FontTemplate(context, o.columnFont, o.columnMetrics, o.columnBorder, o.columnColour,
                           o.columnBackgroundMode, o.columnBackgroundColour, false);
  }
  context.Append(*context.columnAttributeCache);
  // The defaults from the options are only for columns that name no edit style, since a named
  // style brings settings of its own.
  if (editSettings && (column == nullptr || column->editStyle.empty())) {
    const RPGenOptions& o = context.options;
    context.AppendF(u" edit.autoselect=%s edit.autohscroll=%s edit.autovscroll=%s edit.focusrectangle=%s ",
                    {YesNo(o.autoSelect), YesNo(o.autoHScroll), YesNo(o.autoVScroll), YesNo(o.focusRectangle)});
  }
  // Background, colour and border of the description are kept out of the cache and written on each
  // call, after the font text.
  if (settings != nullptr) {
    if (settings->columnBackground) {
      rpSynGenBackground(context, *settings->columnBackground);
    }
    if (settings->columnColour) {
      rpSynGenColor(context, *settings->columnColour);
    }
    if (settings->columnBorder) {
      rpSynGenBorder(context, *settings->columnBorder);
    }
  }
}

void rpSynGenTextAttributes(RPSynGenContext& context) {
  const RPGenDescSettings* settings = context.description != nullptr ? &context.description->settings : nullptr;
  // Has a cache apart from the column one, because the font, border and colours come from the text
  // options. It too is fixed by the first call.
  if (!context.textAttributeCache) {
    const RPGenOptions& o = context.options;
    context.textAttributeCache = settings != nullptr && settings->textFont
                                     ? FontFromTextsText(context, *settings->textFont, false)
                                     : FontTemplate(context, o.textFont, o.textMetrics, o.textBorder, o.textColour,
                                                    o.textBackgroundMode, o.textBackgroundColour, true);
  }
  context.Append(*context.textAttributeCache);
  // The alignment is not part of the cached text, so it follows the options at each call.
  context.AppendF(u"alignment=\"%d\" ", {context.options.textAlignment});
  if (settings != nullptr) {
    if (settings->textBackground) {
      rpSynGenBackground(context, *settings->textBackground);
    }
    if (settings->textColour) {
      rpSynGenColor(context, *settings->textColour);
    }
    if (settings->textBorder) {
      rpSynGenBorder(context, *settings->textBorder);
    }
  }
}

// Takes the column font from the options but writes the weight as 700 whatever the font says. The
// column cache cannot serve here, because it holds the font's own weight.
void rpSynGenBoldColumnAttributes(RPSynGenContext& context) {
  const RPGenOptions& o = context.options;
  context.Append(u"font.face=\"");
  rpAppendSyntaxString(context, o.columnFont.face);
  context.AppendF(
      u"\" font.height=\"-%d\" font.weight=\"%d\" font.charset=\"%d\" font.pitch=\"%d\" font.family=\"%d\" "
      u"font.underline=\"%d\" font.italic=\"%d\" border=\"%d\" color=\"%ld\" background.mode=\"%d\" "
      u"background.color=\"%ld\" ",
      {o.columnMetrics.pointSize, 700, o.columnFont.charset, PitchCode(o.columnFont.pitchAndFamily),
       FamilyCode(o.columnFont.pitchAndFamily), o.columnFont.underline ? 1 : 0, o.columnFont.italic ? 1 : 0,
       o.columnBorder, o.columnColour, o.columnBackgroundMode, o.columnBackgroundColour});
}

// Both branches give a bold font: the description's font passes true for bold, and the options'
// font goes through the bold writer.
void rpSynGenComputeLook(RPSynGenContext& context, const RPGenDescSettings& settings) {
  if (settings.columnFont) {
    rpSynGenFontFromTexts(context, *settings.columnFont, true);
  } else {
    rpSynGenBoldColumnAttributes(context);
  }
  if (settings.columnBackground) {
    rpSynGenBackground(context, *settings.columnBackground);
  }
  if (settings.columnColour) {
    rpSynGenColor(context, *settings.columnColour);
  }
}

// A null pointer writes nothing, but an empty text still writes an empty format;
// rpSynGenBitmapAndFormat therefore tests for an empty one before it calls this.
void rpSynGenFormat(RPSynGenContext& context, const std::u16string* text) {
  if (text != nullptr) {
    Quoted(context, u"format=\"", *text);
  }
}

void rpSynGenAlignmentText(RPSynGenContext& context, std::u16string_view text) {
  Quoted(context, u"alignment=\"", text);
}

void rpSynGenColor(RPSynGenContext& context, std::u16string_view text) {
  Quoted(context, u"color =\"", text);
}

void rpSynGenBorder(RPSynGenContext& context, std::u16string_view text) {
  Quoted(context, u"border =\"", text);
}

// The pair holds the mode first and the colour second.
void rpSynGenBackground(RPSynGenContext& context, const std::pair<std::u16string, std::u16string>& background) {
  context.Append(u" background.mode=\"");
  rpAppendSyntaxString(context, background.first);
  context.Append(u"\" background.color=\"");
  rpAppendSyntaxString(context, background.second);
  context.Append(u"\" ");
}

void rpSynGenColumnEditSettings(RPSynGenContext& context, const RPGenColumn& column, bool binaryPart) {
  // A style that could be written settles everything; the steps below are for a column without a
  // style, with an unknown one or with one that was refused.
  if (rpSynGenEditStyle(context, column.editStyle)) {
    return;
  }
  if (column.type == 1 || column.type == 2 || column.type == 14) {
    // The limit is one less than the column's length: 21 gives 20. Query mode writes 0 instead.
    context.AppendF(u"edit.limit=%ld ", {context.options.query ? 0 : column.length - 1});
  }
  // A column with any other case code gets no case attribute at all.
  if (column.textCase == runtime::kCaseUpper) {
    context.AppendF(u"edit.case=%s ", {u"upper"});
  } else if (column.textCase == runtime::kCaseLower) {
    context.AppendF(u"edit.case=%s ", {u"lower"});
  }
  // The caller decides through binaryPart whether binary columns get their extra settings.
  if (binaryPart && column.IsBinary()) {
    context.Append(u"edit.autohscroll=yes ");
    if (column.nullCode == 20) {
      context.Append(u"edit.nilisnull=yes ");
    }
  }
}

void rpSynGenBitmapAndFormat(RPSynGenContext& context, const RPGenColumn& column) {
  // A query definition gets neither the bitmap setting nor the display format.
  if (context.options.query) {
    return;
  }
  if (column.bitmap) {
    context.Append(u"bitmapname=yes ");
  }
  if (!column.format.empty()) {
    rpSynGenFormat(context, &column.format);
  }
}

std::u16string rpSynGenHeadingText(const RPSynGenContext& context, const RPGenColumn& column) {
  // A stored heading is used as it stands, except in query mode, where the heading is made from
  // the names.
  if (!column.heading.empty() && !context.options.query) {
    return column.heading;
  }
  std::u16string heading;
  // With several tables the table's label goes on a line above the column's. That adds one line
  // feed, which rpSynGenLineFeeds will count.
  if (context.tableCount > 1 && !column.tableName.empty()) {
    heading = runtime::shLabelFromName(column.tableName) + u"\r\n";
  }
  std::u16string_view name = column.name;
  // Cuts a qualified name after its last dot: "orders.ship_date" leaves "ship_date". An expression
  // is kept whole, because its dots need not separate names: "price * 1.5" would shrink to "5".
  if (!column.expression) {
    if (const std::size_t dot = name.rfind(u'.'); dot != std::u16string_view::npos) {
      name = name.substr(dot + 1);
    }
  }
  return heading + runtime::shLabelFromName(name);
}

// Gives 0 for left, 1 for right and 2 for centre. A code that is none of these falls back to the
// alignment in the options, whereas rpSynGenDataAlignment falls back to left.
std::int32_t rpSynGenHeadingAlignment(const RPSynGenContext& context, std::int32_t code) {
  switch (code) {
    case runtime::kAlignLeft:
      return 0;
    case runtime::kAlignRight:
      return 1;
    case runtime::kAlignCenter:
      return 2;
    default:
      return context.options.textAlignment;
  }
}

std::int32_t rpSynGenDataAlignment(const RPGenColumn& column) {
  return column.alignment == runtime::kAlignCenter ? 2 : column.alignment == runtime::kAlignRight ? 1 : 0;
}

bool rpSynGenIsNumericColumn(const RPGenColumn& column) {
  return rpSynGenIsNumericType(column.type);
}

// Entry types have their own numbering: 2 is numeric here but not in rpSynGenIsNumericType, so the
// two tests cannot stand in for each other.
bool rpSynGenIsNumericEntry(const RPGenDescEntry& entry) {
  return entry.type == 2 || entry.type == 10 || entry.type == 11 || entry.type == 12 || entry.type == 13;
}

// Without a transaction the answer is no, and rpSynGenTabOrder then leaves binary columns out.
bool rpSynGenBinaryComparable(const RPSynGenContext& context) {
  return context.transaction != nullptr && context.transaction->Capability(runtime::DbCapability::BinaryInWhere) != 0;
}

void rpSynGenTabOrder(RPSynGenContext& context, const RPGenColumn& column, std::int32_t& tabCounter) {
  const bool query = context.options.query;
  // Identity columns are skipped for updating but kept in query mode; timestamp columns are
  // skipped in both.
  if (!(context.updatable || query) || (column.identity && !query) || column.type == gen_type::kTimestamp) {
    return;
  }
  if (column.IsBinary() && !rpSynGenBinaryComparable(context)) {
    return;
  }
  context.AppendF(u"tabsequence=%ld ", {tabCounter});
  // The counter moves only when a number was written, so skipped columns leave no gap: from 10,
  // the first and third of three columns get 10 and 20 if the second is skipped.
  tabCounter += 10;
}

// A stored width that is not zero goes first, then the entry's own width, then one worked out from
// its length. The cap at the end holds for all three.
std::int32_t rpSynGenEntryWidth(const RPSynGenContext& context, const RPGenDescEntry& entry, bool defaultLength) {
  std::int32_t width = entry.width;
  if (context.description != nullptr) {
    const std::vector<RPGenDescEntry>& entries = context.description->entries;
    // The index comes from the entry's address, so the argument must be a reference into the
    // description's entries; a copy cannot be matched to its stored width.
    const auto index = static_cast<std::size_t>(&entry - entries.data());
    if (&entry >= entries.data() && index < entries.size() && index < context.storedEntryWidths.size() &&
        context.storedEntryWidths[index] != 0) {
      width = context.storedEntryWidths[index];
    }
  }
  if (width == 0) {
    // A length of 0 counts as 8 characters if the caller asks for it. With an average character
    // width of 7 that makes 56 pixels before the conversion to units.
    const std::int32_t length = entry.length == 0 && defaultLength ? 8 : entry.length;
    width = context.PixelsToUnitsX(length * context.options.columnMetrics.averageCharWidth);
  }
  return std::min(width, context.maxColumnWidth);
}

// Needs a description and an index inside its entries, as neither is tested. The parenthesis stays
// open, so the caller adds further attributes and closes it.
void rpSynGenOpenEntry(RPSynGenContext& context, std::size_t index, std::u16string_view lead,
                       std::u16string_view band) {
  const std::vector<RPGenDescEntry>& entries = context.description->entries;
  context.Append(lead);
  if (entries[index].expression) {
    context.AppendF(u"compute(band=%s expression=\"%s\" ", {band, std::u16string_view(*entries[index].expression)});
    return;
  }
  // Ids number only the real columns: the columns before this entry are counted and one is added.
  // With a column, an expression and a column, the last has index 2 but id 2, not 3.
  const auto id = std::count_if(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(index),
                                [](const RPGenDescEntry& entry) { return !entry.expression; }) +
                  1;
  context.AppendF(u"column(band=%s id=%d ", {band, static_cast<std::int64_t>(id)});
}

// Puts a group column into the first group's header band and any other into the detail band. The
// parenthesis stays open, and the result tells the caller which band was chosen.
bool rpSynGenOpenGroupedColumn(RPSynGenContext& context, std::size_t position) {
  const bool group = rpSynGenIsGroupColumn(context, position);
  context.Append(group ? u"\r\ncolumn(band=header.1 " : u"\r\ncolumn(band=detail ");
  return group;
}

bool rpSynGenOpenGroupedEntry(RPSynGenContext& context, std::size_t position) {
  const bool group = rpSynGenIsGroupColumn(context, position);
  // Positions count from 1 and entries from 0, so position 0 must not be passed: the unsigned
  // subtraction would wrap round. Only a group entry gets a line break in front.
  rpSynGenOpenEntry(context, position - 1, group ? u"\r\n" : u"", group ? u"header.1" : u"detail");
  return group;
}

void rpSynGenOpenHeading(RPSynGenContext& context, std::u16string_view text, std::int32_t x, std::int32_t y,
                         std::int32_t height, std::int32_t width) {
  context.Append(u"\r\ntext(band=header text=\"");
  // The heading goes through the escaping writer because it may hold quotes or line breaks. The
  // text object is left open for the caller's font and alignment attributes.
  rpAppendSyntaxString(context, text);
  context.AppendF(u"\" x=\"%ld\" y=\"%ld\" height=\"%ld\" width=\"%ld\" ", {x, y, height, width});
}

}  // namespace rp
