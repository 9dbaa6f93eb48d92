// Objects of a rebuilt crosstab written from the attributes of the object that stood in their place before.

#include <algorithm>

#include "engine/generate/generation_writers.h"

namespace rp {
namespace {

// Bit 0 is the lowest. The shift binds tighter than the mask, and the unsigned type keeps bit 31
// an ordinary bit. The bit number must stay between 0 and 31, since a wider shift is undefined.
bool Bit(std::uint32_t flags, int bit) {
  return (flags >> bit & 1u) != 0;
}

// A missing or unreadable text counts as 0, which in SourceWidth simply loses against the other
// widths.
std::int32_t NumberOf(const std::optional<std::u16string>& text) {
  return static_cast<std::int32_t>(rpSynGenReadNumber(text).value_or(0));
}

// The view points into the optional's own string, so it must not outlive the attributes it was
// taken from. A missing text gives an empty view.
std::u16string_view TextOf(const std::optional<std::u16string>& text) {
  return text ? std::u16string_view(*text) : std::u16string_view();
}

// The width of a source column's object: the widest of its source width, `leastWidth`, its label and (for a grand
// total) the total's text in the description's font. A crosstab also caps a column's at the largest column width
// and then widens it to its label's (or name's) measured text.
std::int32_t SourceWidth(RPSynGenContext& context, std::size_t index, std::int32_t leastWidth, bool grandTotal,
                         bool column) {
  // The entry must have source attributes, as they are dereferenced at once.
  const RPGenDescEntry& entry = context.description->entries[index];
  const RPGenSourceAttributes& source = *entry.source;
  std::int32_t labelExtent = 0;
  std::int32_t totalExtent = 0;
  // Without a description font both extents stay 0, and the source width and leastWidth decide.
  if (context.descriptionFont) {
    if (entry.label) {
      labelExtent = rpSynGenTextPixels(*context.descriptionFont, *entry.label);
    }
    if (grandTotal) {
      // The sample text stands for the total's caption with some room to spare.
      totalExtent = rpSynGenTextPixels(*context.descriptionFont, u"GrandWWWTotal");
    }
  }
  // The source width and leastWidth are already in the definition's units. The two extents are in
  // pixels and have to be converted before the comparison.
  std::int32_t width = std::max(
      {NumberOf(source.width), leastWidth, context.PixelsToUnitsX(labelExtent), context.PixelsToUnitsX(totalExtent)});
  if (context.options.processing == 4) {
    if (column) {
      // The cap comes before the widening below, so a long label can still exceed it. With a
      // source width of 900, a cap of 800 and a label that measures 850, the width goes from 900
      // to 800 and ends at 850.
      width = std::min(width, context.maxColumnWidth);
    }
    width = std::max(width, rpSynGenMeasureText(context, entry.label ? *entry.label : entry.dbname, 0).second);
  }
  return width;
}

// The key brings its own equals sign and opening quote, as in format=". This function adds the
// escaped text, the closing quote and a blank.
void EscapedEditText(RPSynGenContext& context, std::u16string_view key, std::u16string_view text) {
  context.Append(key);
  rpAppendSyntaxString(context, text);
  context.Append(u"\" ");
}

// The value is written without quotes, so a text that is not a bare name would break the syntax.
// In that case the whole attribute is left out.
void Bare(RPSynGenContext& context, std::u16string_view format, const std::optional<std::u16string>& value) {
  if (value && rpSynGenIsBareName(*value)) {
    context.AppendF(format, {std::u16string_view(*value)});
  }
}

void SourceEditStyle(RPSynGenContext& context, const RPGenSourceAttributes& s) {
  // The low bits 0 to 6 pick the edit style and the high bits hold its settings, whose meaning
  // changes with the style. 0x80000001 is an edit with upper case, while 0x80000002 is a drop-down
  // list that is sorted. If several style bits are set, the first branch that matches wins; if
  // none is set, nothing is written.
  const std::uint32_t f = s.editFlags;
  auto when = [&](bool condition, std::u16string_view text) {
    if (condition) {
      context.Append(text);
    }
  };
  if (Bit(f, 0)) {
    context.AppendF(u"edit.limit=%d ", {s.limit});
    // Upper case wins when both case bits are set. The drop-down styles below follow the same rule
    // with their own bits.
    context.Append(Bit(f, 31) ? u"edit.case=upper " : Bit(f, 30) ? u"edit.case=lower " : u"edit.case=any ");
    if (s.editFormat) {
      EscapedEditText(context, u"edit.format=\"", *s.editFormat);
    }
    context.Append(u"edit.focusrectangle=no edit.autoselect=no ");
    when(Bit(f, 28), u"edit.password=yes ");
    when(Bit(f, 19), u"edit.required=yes ");
    when(Bit(f, 20), u"edit.nilisnull=yes ");
    when(Bit(f, 27), u"edit.autohscroll=yes ");
    when(Bit(f, 26), u"edit.autovscroll=yes ");
    when(Bit(f, 25), u"edit.hscrollbar=yes ");
    when(Bit(f, 24), u"edit.vscrollbar=yes ");
    when(Bit(f, 21), u"edit.displayonly=yes ");
    when(Bit(f, 23), u"edit.codetable=yes ");
    when(Bit(f, 22), u"edit.validatecode=yes ");
  } else if (Bit(f, 6)) {
    context.AppendF(u"inkedit.limit=%d ", {s.limit});
    context.Append(u"inkedit.focusrectangle=no inkedit.autoselect=no ");
    when(Bit(f, 19), u"inkedit.required=yes ");
    when(Bit(f, 20), u"inkedit.nilisnull=yes ");
    when(Bit(f, 25), u"inkedit.hscrollbar=yes ");
    when(Bit(f, 24), u"inkedit.vscrollbar=yes ");
    when(Bit(f, 21), u"inkedit.displayonly=yes ");
  } else if (Bit(f, 1)) {
    context.AppendF(u"ddlb.limit=%d ", {s.limit});
    when(Bit(f, 31), u"ddlb.sorted=yes ");
    context.Append(Bit(f, 30) ? u"ddlb.allowedit=yes " : u"ddlb.allowedit=no ");
    context.Append(Bit(f, 25) ? u"ddlb.case=upper " : Bit(f, 24) ? u"ddlb.case=lower " : u"ddlb.case=any ");
    when(Bit(f, 22), u"ddlb.required=yes ");
    when(Bit(f, 23), u"ddlb.nilisnull=yes ");
    when(Bit(f, 29), u"ddlb.autohscroll=yes ");
    when(Bit(f, 28), u"ddlb.vscrollbar=yes ");
    when(Bit(f, 27), u"ddlb.showlist=yes ");
    when(Bit(f, 26), u"ddlb.useasborder=yes ");
  } else if (Bit(f, 2)) {
    // A check box carries no settings of its own here.
  } else if (Bit(f, 4)) {
    Bare(context, u"ddrp.name=%s ", s.dropDownName);
    // The fields of the attributes are shared between styles: spinRange holds the display column
    // here and the spin range in an edit mask.
    Bare(context, u"ddrp.displaycolumn=%s ", s.spinRange);
    Bare(context, u"ddrp.datacolumn=%s ", s.dropDownDataColumn);
    context.AppendF(u"ddrp.percentwidth=%d ", {s.percentWidth});
    context.AppendF(u"ddrp.limit=%d ", {s.limit});
    context.Append(Bit(f, 31) ? u"ddrp.allowedit=yes " : u"ddrp.allowedit=no ");
    context.Append(Bit(f, 21) ? u"ddrp.useasborder=yes " : u"ddrp.useasborder=no ");
    context.Append(Bit(f, 27) ? u"ddrp.case=upper " : Bit(f, 26) ? u"ddrp.case=lower " : u"ddrp.case=any ");
    when(Bit(f, 22), u"ddrp.required=yes ");
    when(Bit(f, 23), u"ddrp.nilisnull=yes ");
    when(Bit(f, 30), u"ddrp.autohscroll=yes ");
    context.Append(Bit(f, 20) ? u"ddrp.autoretrieve=yes " : u"ddrp.autoretrieve=no ");
    when(Bit(f, 24), u"ddrp.hsplitscroll=yes ");
    when(Bit(f, 25), u"ddrp.hscrollbar=yes ");
    when(Bit(f, 29), u"ddrp.vscrollbar=yes ");
    when(Bit(f, 28), u"ddrp.showlist=yes ");
  } else if (Bit(f, 3)) {
    // The limit field serves as the number of columns here, and as the spin increment in an edit
    // mask.
    context.AppendF(u"radiobuttons.columns=%d ", {s.limit});
    when(Bit(f, 31), u"radiobuttons.lefttext=yes ");
    context.Append(Bit(f, 29) ? u"radiobuttons.scale=yes " : u"radiobuttons.scale=no ");
    context.Append(Bit(f, 30) ? u"radiobuttons.3d=yes " : u"radiobuttons.3d=no ");
  } else if (Bit(f, 5)) {
    when(Bit(f, 31), u"editmask.required=yes ");
    when(Bit(f, 30), u"editmask.autoskip=yes ");
    when(Bit(f, 28), u"editmask.readonly=yes ");
    when(Bit(f, 27), u"editmask.codetable=yes ");
    when(Bit(f, 29), u"editmask.spin=yes ");
    when(Bit(f, 26), u"editmask.useformat=yes ");
    when(Bit(f, 25), u"editmask.ddcalendar=yes ");
    if (s.editFormat) {
      EscapedEditText(context, u"editmask.mask=\"", *s.editFormat);
    } else {
      // The mask attribute is written even without a source mask, with one blank as its value.
      context.Append(u"editmask.mask=\" \" ");
    }
    if (s.spinRange) {
      EscapedEditText(context, u"editmask.spinrange=\"", *s.spinRange);
    }
    // The increment means something only for a spin control, so it depends on the same bit as
    // editmask.spin.
    if (Bit(f, 29)) {
      context.AppendF(u"editmask.spinincr=%d ", {s.limit});
    }
    context.Append(u"editmask.focusrectangle=no ");
  }
}

// Writes `key` with its value, only when there is a value: an empty one would paint as black or as nothing.
void OptionalAttribute(RPSynGenContext& context, std::u16string_view key, std::u16string_view value) {
  if (value.empty()) return;
  context.Append(key);
  context.Append(u"=\"");
  rpAppendSyntaxString(context, value);
  context.Append(u"\" ");
}

void SourceFont(RPSynGenContext& context, const RPGenSourceAttributes& s, bool bold) {
  OptionalAttribute(context, u"font.face", TextOf(s.fontFace));
  OptionalAttribute(context, u"font.height", TextOf(s.fontHeight));
  // Bold overrides the source weight. Otherwise the source weight is copied, and left out when
  // there is none.
  OptionalAttribute(context, u"font.weight", bold ? std::u16string_view(u"700") : TextOf(s.fontWeight));
  OptionalAttribute(context, u"font.charset", TextOf(s.fontCharset));
  OptionalAttribute(context, u"font.pitch", TextOf(s.fontPitch));
  OptionalAttribute(context, u"font.family", TextOf(s.fontFamily));
  // Only the first character is looked at: a text that begins with 0 leaves the attribute out,
  // whatever follows. Italic is handled the same way.
  if (s.fontUnderline && !s.fontUnderline->starts_with(u"0")) {
    context.Append(u"font.underline=\"1\" ");
  }
  if (s.fontItalic && !s.fontItalic->starts_with(u"0")) {
    context.Append(u"font.italic=\"1\" ");
  }
}

}  // namespace

// Writes the attributes of a column object from id up to the closing parenthesis, so the caller
// must have opened the object. The width used is returned in the definition's units, for the
// caller to place what comes next.
std::int32_t rpSynGenSourceColumn(RPSynGenContext& context, std::size_t entry, std::int32_t counter, std::int32_t x) {
  const RPGenSourceAttributes& s = *context.description->entries[entry].source;
  // The first entry is the one whose width must also hold the text of the grand total.
  const std::int32_t width = SourceWidth(context, entry, 0, entry == 0, true);
  // The counter starts at 0 and ids at 1. Position y and height are copied from the source as
  // escaped text, whereas x and width are numbers worked out for the new layout.
  context.AppendF(u"id=%d x=\"%ld\" y=\"", {counter + 1, x});
  rpAppendSyntaxString(context, TextOf(s.y));
  context.Append(u"\" height=\"");
  rpAppendSyntaxString(context, TextOf(s.height));
  context.AppendF(u"\" width=\"%i\" ", {width});
  if (s.format) {
    EscapedEditText(context, u"format=\"", *s.format);
  }
  SourceEditStyle(context, s);
  SourceFont(context, s, false);
  const std::pair<std::u16string_view, const std::optional<std::u16string>*> colours[] = {
      {u"border=\"", &s.border},
      {u"alignment=\"", &s.alignment},
      {u"color=\"", &s.colour},
      {u"background.mode=\"", &s.backgroundMode},
      {u"background.color=\"", &s.backgroundColour}};
  for (const auto& [key, value] : colours) {
    if (*value) {
      EscapedEditText(context, key, **value);
    }
  }
  context.AppendF(u" name=%s )", {std::u16string_view(context.tableNames[entry])});
  return width;
}

// The counterpart of rpSynGenSourceColumn for a computed field: again the caller opens the object
// and this function closes it. No id and no edit style are written. A leastWidth lets the caller
// keep the field at least as wide as something else.
std::int32_t rpSynGenSourceCompute(RPSynGenContext& context, std::size_t entry, std::int32_t x, std::int32_t leastWidth,
                                   bool bold) {
  const RPGenSourceAttributes& s = *context.description->entries[entry].source;
  // Here the last entry makes room for the grand total's text, not the first as for a column.
  const bool last = entry + 1 == context.description->entries.size();
  const std::int32_t width = SourceWidth(context, entry, leastWidth, last, false);
  context.AppendF(u"x=\"%ld\" y=\"", {x});
  rpAppendSyntaxString(context, TextOf(s.y));
  context.Append(u"\" height=\"");
  rpAppendSyntaxString(context, TextOf(s.height));
  context.Append(u"\" ");
  context.AppendF(u" width= \"%i\" ", {width});
  if (s.format) {
    EscapedEditText(context, u"format=\"", *s.format);
  }
  SourceFont(context, s, bold);
  OptionalAttribute(context, u"border", TextOf(s.border));
  OptionalAttribute(context, u"alignment", TextOf(s.alignment));
  OptionalAttribute(context, u"color", TextOf(s.colour));
  OptionalAttribute(context, u"background.mode", TextOf(s.backgroundMode));
  OptionalAttribute(context, u"background.color", TextOf(s.backgroundColour));
  context.AppendF(u" name=%s )", {std::u16string_view(context.tableNames[entry])});
  return width;
}

}  // namespace rp
