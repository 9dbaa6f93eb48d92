/*
 * Turns an SQL statement or a ready description of columns into the text of a definition. Both
 * entry points fill an RPSynGenContext, let PrepareContext settle units and screen metrics, read
 * the style text, write the header and hand over to a builder picked by style. The writers append
 * to context.out, so the order of calls is the order of clauses in the text. Finish passes the
 * error on, sizes labels that were given no size and adds the HTML table clause. Measuring is done
 * in pixels and converted through the context, and column widths need rpSynGenResolveFonts to have
 * run before.
 */
#include "engine/generate/syntax_generation.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/instance.h"
#include "engine/generate/generation_writers.h"
#include "platform/controls/control_font.h"
#include "platform/text/font.h"
#include "platform/window/system_metrics.h"
#include "runtime/db/db_transaction.h"
#include "runtime/format/format_calls.h"
#include "runtime/text/message_text.h"
#include "runtime/text/string_table.h"
#include "runtime/value/date_time.h"

namespace rp {
namespace {

// MulDiv: a * b / c rounded half away from zero.
std::int32_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
  // A zero divisor gives -1 instead of a division fault. A caller cannot tell this from a real
  // result of -1.
  if (c == 0) {
    return -1;
  }
  // The product is formed in floating point, so that two large factors do not overflow an integer.
  // 5 * 1 / 2 gives 3 and -5 * 1 / 2 gives -3.
  const long double quotient = static_cast<long double>(a) * static_cast<long double>(b) / static_cast<long double>(c);
  return static_cast<std::int32_t>(quotient >= 0 ? std::floor(quotient + 0.5L) : std::ceil(quotient - 0.5L));
}

// Gives the rounding term the sign of the value. Integer division cuts toward zero, so a negative
// value needs half the divisor subtracted, not added, to round to the nearest.
std::int64_t Sign(std::int64_t value, std::int64_t amount) {
  return value >= 0 ? amount : -amount;
}

std::u16string_view YesNo(bool value) {
  return value ? u"yes" : u"no";
}

platform::FontDescription PlatformFont(const RPGenFont& font) {
  platform::FontDescription description;
  description.face = font.face;
  description.height = font.height;
  description.width = font.width;
  description.weight = font.weight;
  description.italic = font.italic;
  description.underline = font.underline;
  description.strikeOut = font.strikeOut;
  description.charset = font.charset;
  description.pitchAndFamily = font.pitchAndFamily;
  return description;
}

// The font of a fresh screen context.
const platform::TextMetrics& ScreenFontMetrics() {
  return platform::DefaultControlFont()->Metrics();
}

// The height is positive and in pixels, as SettleFont expects. The pitch and family value 0x22 is
// built as in rpSynGenCreateFont: pitch 2 in the low bits and family 2 shifted left by four.
RPGenFont DefaultFont(const RPSynGenContext& context) {
  RPGenFont font;
  font.height = context.screenCharHeight;
  font.weight = 400;
  font.charset = 0;
  font.pitchAndFamily = 0x22;
  font.face = u"Tahoma";
  return font;
}

// A database font (height in pixels when positive per the 1/64 rule, points when negative) as a pixel font.
RPGenFont FromTableFont(const RPSynGenContext& context, const runtime::ExtendedFont& from) {
  // With a screen character height of 16, a stored height of 64 gives 16 * 64 * 2 / 128 = 16
  // pixels. A stored height of -10 at 96 dpi gives -MulDiv(10, 96, 72) = -13. The result keeps the
  // sign, by which SettleFont tells the two kinds apart.
  RPGenFont font;
  font.height =
      from.height >= 0 ? (context.screenCharHeight * from.height * 2) / 128 : -MulDiv(-from.height, context.dpiY, 72);
  font.weight = from.weight;
  font.italic = from.italic;
  font.underline = from.underline;
  font.strikeOut = from.strikeOut;
  font.charset = from.charset;
  font.pitchAndFamily = from.pitchAndFamily;
  font.face = from.face;
  return font;
}

// Settles a font: the stored description in syntax units, the measuring one in pixels, and its metrics.
void SettleFont(const RPSynGenContext& context, RPGenFont& stored, RPGenFont& measure, RPGenFontMetrics& metrics) {
  // The copy must be taken before the stored height is converted, because the measuring font needs
  // the pixel value.
  measure = stored;
  if (stored.height < 0) {
    // A negative height goes back to points: -13 at 96 dpi becomes -9.75, rounded to -10. A
    // positive one goes to the definition's units instead.
    stored.height = MulDiv(stored.height, 72, context.dpiY);
  } else {
    stored.height = context.PixelsToUnitsY(stored.height);
  }
  if (measure.width != 0) {
    measure.width = context.UnitsToPixelsX(measure.width);
  }
  const platform::TextMetrics& m = platform::Font::Create(PlatformFont(measure))->Metrics();
  // The point size leaves out the internal leading. A height of 16 with a leading of 3 at 96 dpi
  // gives 13 * 72 / 96 = 9.75, so 10 points, and the measuring height below becomes -13.
  metrics.pointSize = MulDiv(m.height - m.internalLeading, 72, context.dpiY);
  // The objects are drawn in that point size: measuring in the same em keeps every label and heading as wide and
  // as high as its text is drawn.
  if (metrics.pointSize > 0) {
    measure.height = -MulDiv(metrics.pointSize, context.dpiY, 72);
  }
  // The font is created a second time because the measuring height may just have changed. Line
  // height and average width must come from the size that is drawn.
  const platform::TextMetrics& drawn = platform::Font::Create(PlatformFont(measure))->Metrics();
  metrics.lineHeight = drawn.height + drawn.externalLeading;
  metrics.averageCharWidth = drawn.averageCharWidth;
}

// The set-up that both entry points share: the units of the style text, the description's font and the screen's
// metrics.
void PrepareContext(RPSynGenContext& context, const std::u16string* style) {
  // Units pre-scan: the digit right after "units=". Only 0 to 3 are units; any other character gives 0, so that a
  // definition made despite a faulty style text still compiles.
  if (style != nullptr) {
    // The units are read ahead of the full parse because converting a font's width in
    // rpSynGenCreateFont already depends on them. The digit sits six characters after the match,
    // the length of "units="; a text that ends there gives 0.
    if (const std::size_t at = style->find(u"units="); at != std::u16string::npos) {
      const char16_t digit = at + 6 < style->size() ? (*style)[at + 6] : u'\0';
      context.options.units = digit >= u'0' && digit <= u'3' ? static_cast<std::int16_t>(digit - u'0') : 0;
    }
  }
  if (context.description != nullptr && context.description->settings.textFont) {
    context.descriptionFont = rpSynGenCreateFont(context, *context.description->settings.textFont);
  }
  const platform::TextMetrics& screen = ScreenFontMetrics();
  // These two sizes are the base for the heights and widths that the database stores as fractions
  // of a character, and for the default font.
  context.screenCharHeight = screen.height;
  context.screenCharWidth = screen.averageCharWidth;
  // The resolution must be set before pixels are converted to units, since those conversions
  // divide by it.
  context.dpiX = platform::kScreenDpi;
  context.dpiY = platform::kScreenDpi;
  context.screenWidth = platform::GetSystemMetrics(platform::SM_CXSCREEN);
}

using Builder = bool (*)(RPSynGenContext&);

// Picks the builder for the SQL path. Crosstab is built as a plain table here, while the
// description path has a crosstab builder of its own. Nested and unknown styles end at the label
// builder.
Builder SqlBuilder(const RPGenOptions& options) {
  switch (options.style) {
    case GenStyle::Tabular:
    case GenStyle::Crosstab:
      return rpSynGenTabular;
    case GenStyle::Form:
      return rpSynGenForm;
    case GenStyle::Graph:
      return rpSynGenGraph;
    case GenStyle::Group:
      // The group style covers trees as well: processing 8 and 9 select the tree builder, other
      // values the group builder. DescriptionBuilder makes the same split.
      return options.processing == 8 || options.processing == 9 ? rpSynGenTree : rpSynGenGroup;
    case GenStyle::Ole:
      return rpSynGenOle;
    case GenStyle::RichText:
      return rpSynGenRichText;
    case GenStyle::Label:
    case GenStyle::Nested:
    default:
      return rpSynGenLabel;
  }
}

// Picks the builder for the description path. It differs from SqlBuilder in that Nested goes to
// the form builder and an unknown style falls back to the tabular one.
Builder DescriptionBuilder(const RPGenOptions& options) {
  switch (options.style) {
    case GenStyle::Tabular:
      return rpSynGenTabularFromDesc;
    case GenStyle::Form:
    case GenStyle::Nested:
      return rpSynGenFormFromDesc;
    case GenStyle::Label:
      return rpSynGenLabelFromDesc;
    case GenStyle::Graph:
      return rpSynGenGraphFromDesc;
    case GenStyle::Crosstab:
      return rpSynGenCrosstabFromDesc;
    case GenStyle::Group:
      return options.processing == 8 || options.processing == 9 ? rpSynGenTreeFromDesc : rpSynGenGroupFromDesc;
    case GenStyle::Ole:
      return rpSynGenOleFromDesc;
    case GenStyle::RichText:
      return rpSynGenRichTextFromDesc;
  }
  return rpSynGenTabularFromDesc;
}

// A label width or height of 0 makes a sheet on which no label shows: the sizes that the style text left out take
// the extent of the label that the builder stacked, and the settings clause at the start is written again.
void SizeUngivenLabels(RPSynGenContext& context) {
  RPGenOptions::Label& label = context.options.label;
  // Nothing is done unless this is a label definition with a size left at 0 and the builder has
  // measured content in both directions. A size that was given is kept even when the other one is
  // filled in.
  if (context.options.processing != 2 || (label.width != 0 && label.height != 0) || context.labelContentWidth <= 0 ||
      context.labelContentHeight <= 0) {
    return;
  }
  // The largest size that a definition may declare.
  auto fit = [](std::int32_t extent) { return static_cast<std::int16_t>(std::min<std::int32_t>(extent, 32000)); };
  // A content width of 1200 is taken as it is, and 40000 becomes 32000. The limit also keeps the
  // value within 16 bits.
  if (label.width == 0) {
    label.width = fit(context.labelContentWidth);
  }
  if (label.height == 0) {
    label.height = fit(context.labelContentHeight);
  }
  // The header now has other numbers, and so perhaps another length, and cannot be patched in
  // place. The body behind headerEnd is saved, the header written anew into the empty text and the
  // body put back. This relies on headerEnd being the length of the text right after the first
  // header.
  const std::u16string body = context.out.substr(context.headerEnd);
  context.out.clear();
  rpSynGenHeader(context);
  context.out += body;
}

std::optional<std::u16string> Finish(RPSynGenContext& context, bool built, std::u16string& error) {
  // The error is handed over on success too, so a caller can receive a definition together with a
  // message. The presence of the result tells whether the build worked, not an empty error.
  error = context.error;
  if (!built) {
    return std::nullopt;
  }
  SizeUngivenLabels(context);
  rpSynGenHtmlTable(context);
  // The text is moved out, so the context must not be used for output afterwards.
  return std::move(context.out);
}

}  // namespace

// A small formatter for a fixed set of conversions. Arguments are taken in order, and those left
// over are ignored. An inserted text is not scanned again, so a percent sign in an argument is
// written as it stands.
void RPSynGenContext::AppendF(std::u16string_view format, std::initializer_list<RPGenArg> arguments) {
  auto next = arguments.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char16_t c = format[i];
    // A percent sign at the very end has no conversion behind it and is copied like an ordinary
    // character.
    if (c != u'%' || i + 1 >= format.size()) {
      out += c;
      continue;
    }
    if (format[i + 1] == u'%') {
      out += u'%';
      ++i;
      continue;
    }
    // The conversion: flags and width are "4.4" at most; "l" is a length.
    std::size_t j = i + 1;
    int minimumDigits = 0;
    if (format.substr(j, 3) == u"4.4") {
      minimumDigits = 4;
      j += 3;
    }
    while (j < format.size() && format[j] == u'l') {
      ++j;
    }
    // With no conversion or no argument left, the percent sign is copied and the rest of the
    // placeholder follows as plain text, since i has not moved.
    if (j >= format.size() || next == arguments.end()) {
      out += c;
      continue;
    }
    const char16_t conversion = format[j];
    if (conversion == u's' || conversion == u'c') {
      // A number that meets a text conversion writes nothing but is still used up, so the
      // arguments after it keep their places.
      if (const auto* text = std::get_if<std::u16string_view>(&*next)) {
        out += conversion == u'c' ? text->substr(0, 1) : *text;
      }
    } else {
      // Conversions other than s and c are treated as numbers, so d, i and ld give the same
      // result. A text argument here is written as 0.
      std::int64_t number = 0;
      if (const auto* value = std::get_if<std::int64_t>(&*next)) {
        number = *value;
      }
      if (conversion == u'u') {
        // An unsigned conversion keeps the low 32 bits: -1 is written as 4294967295.
        number = static_cast<std::uint32_t>(number);
      }
      std::string digits = std::to_string(number < 0 ? -number : number);
      // The zeros go in before the sign is written, so the sign does not count as a digit: with
      // "%4.4d", 7 becomes 0007 and -7 becomes -0007.
      if (digits.size() < static_cast<std::size_t>(minimumDigits)) {
        digits.insert(0, static_cast<std::size_t>(minimumDigits) - digits.size(), '0');
      }
      if (number < 0) {
        out += u'-';
      }
      out.append(digits.begin(), digits.end());
    }
    ++next;
    i = j;
  }
}

// Replaces the previous message and keeps at most 255 UTF-16 units of the new one.
void RPSynGenContext::SetError(std::u16string message) {
  if (message.size() > 255) {
    message.resize(255);
  }
  error = std::move(message);
}

// Units are pixels for 1, thousandths of an inch for 2 and thousandths of a centimetre for 3. In
// the default unit at 96 dpi, 32 units are 7 pixels: (7 * 96 * 32 + 1536) / 3072 is 7.5, cut to 7.
std::int32_t RPSynGenContext::UnitsToPixelsX(std::int32_t value) const {
  const std::int64_t v = value;
  switch (options.units) {
    case 1:
      return value;
    case 2:
      return static_cast<std::int32_t>((dpiX * v + 499) / 1000);
    case 3:
      return static_cast<std::int32_t>((dpiX * v + 1269) / 2540);
    default:
      return static_cast<std::int32_t>((7 * dpiX * v + Sign(v, 1536)) / 3072);
  }
}

// The vertical default unit differs from the horizontal one: at 96 dpi four units make a pixel. 10
// units give (960 + 192) / 384 = 3, so the exact 2.5 is rounded up.
std::int32_t RPSynGenContext::UnitsToPixelsY(std::int32_t value) const {
  const std::int64_t v = value;
  switch (options.units) {
    case 1:
      return value;
    case 2:
      return static_cast<std::int32_t>((dpiY * v + 499) / 1000);
    case 3:
      return static_cast<std::int32_t>((dpiY * v + 1269) / 2540);
    default:
      return static_cast<std::int32_t>((dpiY * v + Sign(v, 192)) / 384);
  }
}

// The default unit is rounded to the nearest: 7 pixels at 96 dpi give (43008 + 672) / 1344, which
// is 32 and leads back to 7 pixels. Units 2 and 3 are cut instead, so 10 pixels become 104
// thousandths of an inch.
std::int32_t RPSynGenContext::PixelsToUnitsX(std::int32_t pixels) const {
  const std::int64_t p = pixels;
  switch (options.units) {
    case 1:
      return pixels;
    case 2:
      return static_cast<std::int32_t>(1000 * p / dpiX);
    case 3:
      return static_cast<std::int32_t>(2540 * p / dpiX);
    default:
      return static_cast<std::int32_t>((6144 * p + Sign(p, 7 * dpiX)) / (14 * dpiX));
  }
}

// At 96 dpi, 10 pixels give (7680 + 96) / 192 = 40 in the default unit. The product is formed in
// 64 bits, so a large pixel count does not overflow before the division.
std::int32_t RPSynGenContext::PixelsToUnitsY(std::int32_t pixels) const {
  const std::int64_t p = pixels;
  switch (options.units) {
    case 1:
      return pixels;
    case 2:
      return static_cast<std::int32_t>(1000 * p / dpiY);
    case 3:
      return static_cast<std::int32_t>(2540 * p / dpiY);
    default:
      return static_cast<std::int32_t>((768 * p + Sign(p, dpiY)) / (2 * dpiY));
  }
}

// The stored height is in 64ths of the screen character height. With a character height of 16, a
// value of 128 gives 32 pixels, which is 128 default units at 96 dpi. A stored 0 means that no
// height was given.
std::int32_t RPSynGenContext::ColumnHeight(const RPGenColumn& column) const {
  if (column.height != 0) {
    return PixelsToUnitsY((column.height * screenCharHeight * 2) / 128);
  }
  return DefaultRowHeight();
}

// Writes the release line and the settings clause from the options as they stand at the moment of
// the call. It appends, so SizeUngivenLabels has to clear the text before it calls this again.
void rpSynGenHeader(RPSynGenContext& context) {
  const RPGenOptions& o = context.options;
  context.AppendF(u"release %d.%d;%s", {11, 5, u"\r\n"});
  context.AppendF(
      u"recordpane(units=%d timer_interval=%ld color=%ld processing=%d print.margin.bottom=%ld "
      u"print.margin.left=%ld print.margin.right=%ld print.margin.top=%ld print.preview.buttons=%s ",
      {o.units, o.timerInterval, o.colour, o.processing, o.printMarginBottom, o.printMarginLeft, o.printMarginRight,
       o.printMarginTop, YesNo(o.printPreviewButtons)});
  if (o.processing == 8 || o.processing == 9) {
    context.Append(u" hidegrayline=yes ");
  }
  if (o.messageTitle) {
    context.Append(u" message.title=\"");
    rpAppendSyntaxString(context, *o.messageTitle);
    context.Append(u"\"");
  }
  if (o.rowResize > 0) {
    context.AppendF(u" row.resize=%d ", {o.rowResize});
  }
  if (o.style == GenStyle::Graph || o.style == GenStyle::Ole) {
    context.Append(u" print.orientation=1 ");
  }
  // Exactly one branch of this chain runs, and each one writes the parenthesis that closes the
  // settings clause. An attribute meant for more than one kind of definition must therefore be
  // written before the chain. The order of the tests also decides which settings appear: a label
  // definition gets no crosstab, row or rich-text settings.
  if (o.processing == 2) {
    const RPGenOptions::Label& l = o.label;
    // Zero columns or rows are written as 1, so that a sheet has at least one label. Width and
    // height may still be 0 here; SizeUngivenLabels then fills them in after the build.
    context.AppendF(
        u" label.columns=%d label.columns.spacing=%d label.ellipse_height=%d label.ellipse_width=%d "
        u"label.height=%d label.rows=%d label.rows.spacing=%d label.shape=%s label.sheet=%s label.topdown=%s "
        u"label.width=%d",
        {l.columns == 0 ? 1 : l.columns, l.columnsSpacing, l.ellipseHeight, l.ellipseWidth, l.height,
         l.rows == 0 ? 1 : l.rows, l.rowsSpacing, l.shape ? std::u16string_view(*l.shape) : u"roundrectangle",
         YesNo(l.sheet), YesNo(l.topDown), l.width});
    if (l.name) {
      context.Append(u" label.name=\"");
      rpAppendSyntaxString(context, *l.name);
      context.Append(u"\")");
    } else {
      context.Append(u" label.name=\" \")");
    }
  } else if (o.crosstabDynamic) {
    context.Append(o.processing == 4 ? u" crosstab.dynamic= yes)" : u")");
  } else if (o.rowsPerDetail != 1) {
    context.AppendF(u" rows_per_detail=%d)", {o.rowsPerDetail});
  } else if (o.processing == 7) {
    const RPGenOptions::RichText& r = o.richText;
    context.AppendF(
        u" richtext.headerfooter=%s richtext.wordwrap=%s richtext.popmenu=%s richtext.displayonly=%s "
        u"richtext.rulerbar=%s richtext.tabbar=%s richtext.toolbar=%s richtext.pictureframe=%s "
        u"richtext.inputfieldnamesvisible=%s richtext.inputfieldsvisible=%s richtext.tabsvisible=%s "
        u"richtext.returnsvisible=%s richtext.spacesvisible=%s richtext.inputfieldbackcolor=%ld "
        u"richtext.backcolor=%ld richtext.initialfile=\"",
        {YesNo(r.headerFooter), YesNo(r.wordWrap), YesNo(r.popMenu), YesNo(r.displayOnly), YesNo(r.rulerBar),
         YesNo(r.tabBar), YesNo(r.toolBar), YesNo(r.pictureFrame), YesNo(r.inputFieldNamesVisible),
         YesNo(r.inputFieldsVisible), YesNo(r.tabsVisible), YesNo(r.returnsVisible), YesNo(r.spacesVisible),
         r.inputFieldBackColour, r.backColour});
    if (r.initialFile) {
      rpAppendSyntaxString(context, *r.initialFile);
    }
    context.Append(u"\")");
  } else {
    context.Append(u")");
  }
}

void rpSynGenHtmlTable(RPSynGenContext& context) {
  const RPGenOptions& o = context.options;
  context.Append(u"\r\n");
  context.AppendF(u"htmltable(border=\"%li\" cellpadding=\"%li\" cellspacing=\"%li\" generatecss=\"%s\" nowrap=\"%s\")",
                  {o.htmlBorder, o.htmlCellPadding, o.htmlCellSpacing, YesNo(o.htmlGenerateCss), YesNo(o.htmlNoWrap)});
}

// Chooses the column font and the text font, then settles both. It should run once for a context:
// SettleFont turns the stored height into syntax units, and a second run without a table font
// would read those as pixels.
void rpSynGenResolveFonts(RPSynGenContext& context, int labelMode) {
  RPGenOptions& o = context.options;
  // The fonts of the first column's table stand for the whole definition, even when the columns
  // come from several tables.
  const runtime::ExtendedTableFonts* reference = context.columns.empty() ? nullptr : context.columns.front().tableFonts;
  // For a query a font named in the style text is kept. Otherwise a table font with a height wins
  // over the style's, and the default steps in only when no face was named.
  if (!(o.query && !o.columnFont.face.empty())) {
    if (reference != nullptr && reference->data.height != 0) {
      o.columnFont = FromTableFont(context, reference->data);
    } else if (o.columnFont.face.empty()) {
      o.columnFont = DefaultFont(context);
    }
  }
  // Mode 1 takes the table's label font for the texts, other modes its heading font.
  const runtime::ExtendedFont* textSource =
      reference == nullptr ? nullptr : (labelMode == 1 ? &reference->label : &reference->heading);
  if (!(o.query && !o.textFont.face.empty())) {
    if (textSource != nullptr && textSource->height != 0) {
      o.textFont = FromTableFont(context, *textSource);
    } else if (o.textFont.face.empty()) {
      o.textFont = DefaultFont(context);
    }
  }
  SettleFont(context, o.columnFont, o.columnMeasureFont, o.columnMetrics);
  SettleFont(context, o.textFont, o.textMeasureFont, o.textMetrics);
}

namespace {

// The pixels of the widest value that a date, time or date-time column shows in its default format: December 28
// and 10:58:58 in the morning and the evening, so that every field that can take two digits does; 0 for another
// type.
std::int32_t WidestDefaultValuePixels(const RPSynGenContext& context, std::int16_t type) {
  // A date-time or timestamp sets both flags and is measured with the combined format.
  const bool date = type == gen_type::kDate || type == gen_type::kDateTime || type == gen_type::kTimestamp;
  const bool time = type == gen_type::kTime || type == gen_type::kDateTime || type == gen_type::kTimestamp;
  if (!date && !time) return 0;
  runtime::DisplayFormat format;
  if (runtime::shPrepareDateFormat(format, date && time ? u"[shortdate] [time]"
                                           : date       ? u"[shortdate]"
                                                        : u"[time]") != 0) {
    // When the format cannot be prepared, 0 leaves the estimate by character count in
    // rpSynGenColumnWidth to decide.
    return 0;
  }
  std::int32_t widest = 0;
  for (const int hour : {10, 22}) {
    runtime::DateTime value;
    // The part that the type lacks is marked as absent. Two hours are tried because a format with
    // a morning or evening mark can differ in width between them.
    runtime::shDateTimeBuild(value, date ? 2000 : runtime::kNoDate, 12, 28, time ? hour : runtime::kNoTime, 58, 58, 0);
    std::u16string text;
    runtime::shFormatDateTime(text, 64, format, value, 0);
    widest = std::max(widest, rpSynGenTextPixels(context.options.columnMeasureFont, text));
  }
  return widest;
}

}  // namespace

// Returns the width in the definition's units. It reads the column font's metrics, so
// rpSynGenResolveFonts must have run first.
std::int32_t rpSynGenColumnWidth(const RPSynGenContext& context, const RPGenColumn& column) {
  std::int32_t width = 0;
  if (column.width != 0) {
    // A width from the database is used as given and not capped by maxColumnWidth. With a screen
    // character width of 6, a stored 64 gives 6 * 64 * 2 / 64 = 12 pixels.
    width = context.PixelsToUnitsX((context.screenCharWidth * column.width * 2) / 64);
  } else {
    // A length of 0 is counted as 8 characters. Numbers, dates and times take fixed counts instead
    // of their length, while a timestamp keeps its length.
    std::int32_t characters = column.length == 0 ? 8 : column.length;
    if (rpSynGenIsNumericType(column.type) || column.type == gen_type::kDate) {
      characters = 12;
    } else if (column.type == gen_type::kTime) {
      characters = 10;
    } else if (column.type == gen_type::kDateTime) {
      characters = 22;
    }
    const std::int32_t perCharacter = context.options.columnMetrics.averageCharWidth + (column.IsBinary() ? 1 : 0);
    // A date or a time is never narrower than its widest value: its digits are wider than the average character.
    const std::int32_t pixels = std::max(characters * perCharacter, WidestDefaultValuePixels(context, column.type));
    // 20 characters of 6 pixels are 120 pixels, or 549 default units at 96 dpi, before the cap is
    // applied.
    width = std::min(context.PixelsToUnitsX(pixels), context.maxColumnWidth);
  }
  if (context.options.query) {
    // A query column is at least one inch wide, since dpiX pixels make an inch. This comes after
    // the cap and may exceed it.
    width = std::max(width, context.PixelsToUnitsX(context.dpiX));
  }
  return width;
}

// Builds a measuring font in pixels from attribute texts. A missing or unreadable number leaves
// the default of that field in place.
RPGenFont rpSynGenCreateFont(const RPSynGenContext& context, const RPGenFontTexts& texts) {
  RPGenFont font;
  if (auto h = rpSynGenReadNumber(texts.height)) {
    // A height of "-10" is in points and gives -13 pixels at 96 dpi. One that is not negative
    // counts in 64ths of the screen character height, as in FromTableFont.
    font.height =
        *h >= 0 ? static_cast<int>((*h * context.screenCharHeight * 2) / 128) : -MulDiv(-*h, context.dpiY, 72);
  }
  if (auto w = rpSynGenReadNumber(texts.width)) {
    font.width = static_cast<std::int16_t>(*w);
    if (font.width != 0) {
      font.width = context.UnitsToPixelsX(font.width);
    }
  }
  if (auto weight = rpSynGenReadNumber(texts.weight)) {
    font.weight = static_cast<std::int16_t>(*weight);
  }
  font.italic = texts.italic && !texts.italic->starts_with(u"0");
  font.underline = texts.underline && !texts.underline->starts_with(u"0");
  if (auto charset = rpSynGenReadNumber(texts.charset)) {
    font.charset = static_cast<std::uint8_t>(*charset);
  }
  // Pitch and family share one number, pitch in the low bits and family from bit 4 up. Values
  // outside their ranges are skipped, since they would spill into the other part: pitch 2 and
  // family 2 give 0x22.
  if (auto pitch = rpSynGenReadNumber(texts.pitch); pitch && (*pitch == 1 || *pitch == 2)) {
    font.pitchAndFamily |= static_cast<int>(*pitch);
  }
  if (auto family = rpSynGenReadNumber(texts.family); family && *family >= 1 && *family <= 5) {
    font.pitchAndFamily |= static_cast<int>(*family) << 4;
  }
  if (texts.face) {
    font.face = *texts.face;
  }
  return font;
}

std::int32_t rpSynGenTextPixels(const RPGenFont& font, std::u16string_view text) {
  const std::shared_ptr<const platform::Font> measure = platform::Font::Create(PlatformFont(font));
  std::int32_t width = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A high surrogate is measured together with the unit behind it, because half a pair is no
    // character of its own. The index then skips that second unit.
    const std::size_t length = (i + 1 < text.size() && text[i] >= 0xD800 && text[i] < 0xDC00) ? 2 : 1;
    width += static_cast<std::int32_t>(std::lround(measure->Advance(text.substr(i, length))));
    i += length - 1;
  }
  return width;
}

// Returns the height first and the width second, both in the definition's units. A fontChoice of 1
// measures in the column font, other values in the text font.
std::pair<std::int32_t, std::int32_t> rpSynGenMeasureText(const RPSynGenContext& context, std::u16string_view text,
                                                          int fontChoice) {
  const RPGenFont& font = fontChoice == 1 ? context.options.columnMeasureFont : context.options.textMeasureFont;
  const RPGenFontMetrics& metrics = fontChoice == 1 ? context.options.columnMetrics : context.options.textMetrics;
  std::int32_t lines = 1;
  std::int32_t widest = 0;
  std::u16string line;
  auto endLine = [&] {
    widest = std::max(widest, rpSynGenTextPixels(font, line));
    line.clear();
  };
  for (const char16_t c : text) {
    // A carriage return ends a line and a line feed is dropped, so "a\r\nb" counts as two lines,
    // while a lone line feed does not break.
    if (c == u'\r') {
      endLine();
      ++lines;
    } else if (c != u'\n') {
      line += c;
    }
  }
  // The last line has no carriage return behind it and is measured here. An empty text thus still
  // has the height of one line.
  endLine();
  return {context.PixelsToUnitsY(metrics.lineHeight * lines), context.PixelsToUnitsX(widest)};
}

// Builds a definition from an SQL statement. Transaction, statement and style may each be null.
// The result is empty when the build fails, and error then holds what the context recorded.
std::optional<std::u16string> rpSynGenerateFromSQL(runtime::DbTransaction* transaction, const std::u16string* sql,
                                                   const std::vector<RPDefaultArgument>& arguments,
                                                   const std::u16string* style, std::u16string& error) {
  error.clear();
  RPSynGenContext context;
  context.transaction = transaction;
  context.sql = sql != nullptr ? std::optional<std::u16string>(*sql) : std::nullopt;
  context.arguments = arguments;
  // The context keeps a pointer to these attributes, so they have to live in this function until
  // the build is over.
  std::optional<runtime::ExtendedAttributes> attributes;
  if (transaction != nullptr) {
    attributes = runtime::ExtendedAttributes::Load(*transaction);
    context.attributes = &*attributes;
  }
  PrepareContext(context, style);
  rpParseGenerationStyle(context, style);  // a fault keeps message 98 and goes on with what was read
  rpSynGenHeader(context);
  // Marks where the body begins. It has to be taken right after the header and before a builder
  // appends.
  context.headerEnd = context.out.size();
  // An empty statement is refused here, while a null one is passed on to the builder.
  if (sql != nullptr && sql->empty()) {
    context.SetError(runtime::MessageText(runtime::string_id::kEmptyStringIsNotAValidSQL).value_or(u""));
    return Finish(context, false, error);
  }
  const bool built = SqlBuilder(context.options)(context);
  return Finish(context, built, error);
}

// Builds a definition from a ready description, without a transaction. The context points at the
// caller's description, which must stay unchanged and alive during the call.
std::optional<std::u16string> rpSynGenerateFromDescription(const RPGenDescription& description,
                                                           const std::u16string* sql,
                                                           const std::vector<RPDefaultArgument>& arguments,
                                                           const std::u16string* style, std::u16string& error) {
  error.clear();
  RPSynGenContext context;
  context.description = &description;
  context.sql = sql != nullptr ? std::optional<std::u16string>(*sql) : std::nullopt;
  context.arguments = arguments;
  PrepareContext(context, style);
  // Unlike on the SQL path, a fault in the style text ends the build, and no definition is
  // returned.
  if (!rpParseGenerationStyle(context, style)) {
    return Finish(context, false, error);
  }
  rpSynGenHeader(context);
  context.headerEnd = context.out.size();
  const bool built = DescriptionBuilder(context.options)(context);
  return Finish(context, built, error);
}

}  // namespace rp
