// The presentation record of a scan: the background, print, label, grid, web generation and rich-text settings,
// with the rich-text document's fields.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/api/export_support.h"
#include "engine/api/info_record_filler.h"
#include "engine/api/info_scan_state.h"
#include "engine/control/richtext/rich_text_callbacks.h"
#include "engine/core/definition_ops.h"
#include "engine/core/instance.h"
#include "engine/core/rich_text_settings.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "recordpane/info.h"
#include "runtime/files/text_encoding.h"
#include "runtime/text/text_basics.h"

using namespace rp;
using namespace rp::info;

namespace {

// Chains records of document order as the document's lists read: the first heads the list, and each later one is
// put directly after it, so the list goes first, last, next to last, ..., second.
template <class Record>
void ChainFirstThenBackwards(std::deque<Record>& records) {
  // `front()` is undefined on an empty deque.
  if (records.empty()) return;
  Record& head = records.front();
  // For A, B, C, D the chain grows as A B, then A C B, then A D C B. The links are addresses of
  // the deque's own elements and each `next` starts as null, so this runs once, after the last
  // record is added.
  for (std::size_t i = 1; i < records.size(); ++i) {
    records[i].next = head.next;
    head.next = &records[i];
  }
}

// The flag word of a field in the lists: the layout switches it has, and the mark every field carries.
uint16_t FieldFlags(const RPRichTextFieldLayout& layout) {
  uint16_t flags = RP_INFO_FIELD_SHOWN;
  if (layout.lineRemove) flags |= RP_INFO_FIELD_LINEREMOVE;
  // The mark is the reverse of the layout's switch: a field that does not size its width to its
  // content is the one flagged.
  if (!layout.widthAutosize) flags |= RP_INFO_FIELD_FIXEDWIDTH;
  // Alignment 1 alone sets this mark; other alignments cannot be told apart by the flag word.
  if (layout.alignment == 1) flags |= RP_INFO_FIELD_ALIGNED;
  if (layout.multiline) flags |= RP_INFO_FIELD_MULTILINE;
  return flags;
}

// A field's width in the definition's units: the constant, or its expression's value for the current row.
int16_t DefinitionWidth(RPInstance& instance, const AttrRef& width) {
  // An absent width reads as 0. An expression takes precedence over the constant, which is used
  // when there is no expression to evaluate.
  if (!width) return 0;
  if (width->expression == nullptr) return static_cast<int16_t>(width->constantLong);
  return static_cast<int16_t>(rpEvalDoubleAttr(instance, width.get()));
}

// The rich-text document's computed fields and column fields, made at the first ask.
void MakeRichTextFields(RPInstance& instance, InstanceRecords& kept) {
  if (kept.fieldsMade) return;
  // Set before the loops, so no later call appends the same fields again. The records are kept
  // with the instance, which means that a width taken from an expression stays as it was at the
  // first ask.
  kept.fieldsMade = true;
  // The second argument picks the kind: true for the computed fields, whose part is read as
  // RPComputePart, and false below for the column fields, read as RPColumnPart. KindPart must
  // match that choice.
  for (RPObjectRecord* field : rpRichTextFields(instance, true)) {
    const auto& part = field->KindPart<RPComputePart>();
    const RPRichTextFieldLayout layout = rpRichTextFieldLayout(instance, *field);
    // Filled by position, the null being the `next` link that ChainFirstThenBackwards sets later.
    kept.inputFields.push_back({nullptr, kept.Plain(field->name), kept.Source(part.expression),
                                kept.Source(part.format), FieldFlags(layout), DefinitionWidth(instance, part.width),
                                ResultTypeCode(part.expression.get())});
  }
  for (RPObjectRecord* field : rpRichTextFields(instance, false)) {
    const auto& part = field->KindPart<RPColumnPart>();
    const RPRichTextFieldLayout layout = rpRichTextFieldLayout(instance, *field);
    // A column field has no expression of its own, so its record carries neither an expression
    // text nor a result type.
    kept.columnFields.push_back({nullptr, kept.Plain(field->name), kept.Source(part.format), FieldFlags(layout),
                                 DefinitionWidth(instance, part.width)});
  }
  // Chained after both loops, when the deques have their final content; the front record then
  // heads its list.
  ChainFirstThenBackwards(kept.inputFields);
  ChainFirstThenBackwards(kept.columnFields);
}

// The self-link arguments "name=value|name=value" as "name<TAB>value" texts; a bar or an equals sign inside quotes
// belongs to the value.
std::vector<std::u16string> LinkArgumentPairs(std::u16string_view text) {
  // Splits in one pass, with `named` telling whether the current pair has had its equals sign and
  // `quote` holding the open quote mark. For a=1|b='x|y' the texts are a, tab, 1 and b, tab,
  // 'x|y', with the quotes kept.
  std::vector<std::u16string> pairs;
  std::u16string pair;
  bool named = false;
  char16_t quote = 0;
  const auto end = [&] {
    // Empty pieces are skipped, so a=1||b=2 gives two pairs and an empty text gives none.
    if (!pair.empty()) pairs.push_back(std::move(pair));
    pair.clear();
    named = false;
  };
  for (const char16_t unit : text) {
    if (quote != 0) {
      // A quote is closed by the same mark that opened it, so the apostrophe in "it's" does not
      // end the value.
      if (unit == quote) quote = 0;
      pair += unit;
    } else if (unit == u'\'' || unit == u'"') {
      quote = unit;
      pair += unit;
    } else if (unit == u'|') {
      end();
    } else if (unit == u'=' && !named) {
      // The first equals sign outside quotes becomes the tab; later ones belong to the value, so
      // a=b=c gives a, tab, b=c. A piece without any equals sign is kept as it is, without a tab.
      named = true;
      pair += u'\t';
    } else {
      pair += unit;
    }
  }
  // The last pair has no bar after it, so it is closed here. The same holds for a pair whose quote
  // is still open at the end of the text.
  end();
  return pairs;
}

// The presentation's settings read by their keywords, as describe answers them: an answer of "?" or "!" reads as
// absent.
class PresentationSettings {
 public:
  // Holds references to both, so it must not outlive the scan or the instance; rpInfoRecordpane
  // uses it as a local.
  PresentationSettings(ScanState& state, RPInstance& instance) : state_(state), instance_(instance) {}

  std::optional<std::u16string> Answer(std::u16string_view keyword) {
    // The keyword is passed without its prefix: `print.prompt` asks for `recordpane.print.prompt`.
    std::optional<std::u16string> answer = DescribeRequest(instance_, u"recordpane." + std::u16string(keyword));
    // The whole answer is compared, so a value that merely ends in an exclamation mark, such as
    // `Callback!`, is kept.
    if (answer && (*answer == u"?" || *answer == u"!")) answer.reset();
    return answer;
  }
  const RPChar* Text(std::u16string_view keyword) {
    const std::optional<std::u16string> answer = Answer(keyword);
    // An absent setting and an empty one both read as null.
    return answer && !answer->empty() ? state_.Text(*answer) : nullptr;
  }
  // A number, or a switch: "yes" 1, "no" 0.
  std::int32_t Number(std::u16string_view keyword) {
    const std::optional<std::u16string> answer = Answer(keyword);
    if (!answer) return 0;
    // Tested before the digits, since `yes` would otherwise parse as 0. The answer `no` needs no
    // test: it has no digits and falls through to 0.
    if (runtime::shEqualsKeyword(*answer, u"yes")) return 1;
    const std::string digits = runtime::Utf16ToUtf8(*answer);
    char* end = nullptr;
    const long value = std::strtol(digits.c_str(), &end, 10);
    // If `strtol` takes no characters, `end` still equals the start and the result is 0. Otherwise
    // the leading number counts, so `12 pt` reads as 12.
    return end != digits.c_str() ? static_cast<std::int32_t>(value) : 0;
  }
  std::int16_t Short(std::u16string_view keyword) { return static_cast<std::int16_t>(Number(keyword)); }
  // At most `units` - 1 units of the text, NUL-padded.
  void Fixed(std::u16string_view keyword, RPChar* out, std::size_t units) {
    const std::optional<std::u16string> answer = Answer(keyword);
    if (!answer) return;
    // One unit is held back for the closing NUL: an array of 32 units takes at most 31. The NUL
    // itself is not written, so the array has to be zeroed beforehand, and `units` must be at
    // least 1 for the subtraction not to wrap.
    const std::size_t count = std::min(answer->size(), units - 1);
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<RPChar>((*answer)[i]);
  }

 private:
  ScanState& state_;
  RPInstance& instance_;
};

}  // namespace

extern "C" {

RP_API void rpInfoRecordpane(RPInfoScan* scan, RPInfoRecordpaneRecord* record) {
  Guarded(0, [&] {
    if (record == nullptr) return 0;
    // Comes before the scan is looked up, so a scan that is not open leaves a zeroed record and
    // not old content. The later steps build on it too: Fixed needs the NULs, and skipped settings
    // must read as 0 or null.
    std::memset(record, 0, sizeof *record);
    ScanState* state = StateOf(scan);
    if (state == nullptr) return 0;
    RPInstance& instance = *state->described;
    RPInfoRecordpaneRecord& r = *record;
    // The settings come in two ways: those with a member in the instance are copied from it, and
    // the others are asked for by keyword through `ask`, which gives 0 or null when there is no
    // answer.
    PresentationSettings ask(*state, instance);
    r.timerInterval = instance.timerInterval;
    const RPBackgroundRecord& b = instance.backgroundSettings;
    r.brushMode = b.brushMode;
    r.colour = static_cast<int32_t>(b.colour);
    r.transparency = b.transparency;
    r.gradientColour = static_cast<int32_t>(b.gradientColour);
    r.gradientTransparency = b.gradientTransparency;
    r.gradientAngle = b.gradientAngle;
    r.gradientRepetitionMode = b.gradientRepetitionMode;
    r.gradientRepetitionCount = b.gradientRepetitionCount;
    r.gradientRepetitionLength = b.gradientRepetitionLength;
    r.gradientFocus = b.gradientFocus;
    r.gradientScale = b.gradientScale;
    r.gradientSpread = b.gradientSpread;
    // A plain string in the background settings, so it goes through Plain; `pointer` below is an
    // attribute and goes through Source.
    r.pictureFile = state->Plain(b.pictureFile);
    r.pictureMode = b.pictureMode;
    r.pictureScaleX = b.pictureScaleX;
    r.pictureScaleY = b.pictureScaleY;
    r.pictureClipLeft = b.pictureClipLeft;
    r.pictureClipRight = b.pictureClipRight;
    r.pictureClipTop = b.pictureClipTop;
    r.pictureClipBottom = b.pictureClipBottom;
    r.pictureBlur = b.pictureBlur;
    r.pictureTransparency = b.pictureTransparency;
    r.rowsPerDetail = instance.rowsPerDetail;
    r.pointer = state->Source(instance.mousePointer);
    // Units and presentation style are handed out as the numeric values of their enumerators, so
    // renumbering either enumeration would change what the host reads.
    r.units = static_cast<int16_t>(instance.units);
    r.processing = static_cast<int16_t>(instance.presentationStyle);
    // The size comes from the record's own array, so the cut follows if the array's length
    // changes.
    ask.Fixed(u"print.documentname", r.documentName, std::size(r.documentName));
    ask.Fixed(u"print.printername", r.printerName, std::size(r.printerName));
    // An orientation that is not answered reads as 0, the same as an answered 0.
    r.orientation = ask.Number(u"print.orientation");
    r.marginLeft = instance.print.marginLeft;
    r.marginRight = instance.print.marginRight;
    r.marginTop = instance.print.marginTop;
    r.marginBottom = instance.print.marginBottom;
    r.columnsWidth = instance.print.columnWidth;
    r.columns = instance.print.columns;
    r.paperSize = instance.print.paperSize;
    r.paperSource = instance.print.paperSource;
    r.canUseDefaultPrinter = ask.Number(u"print.canusedefaultprinter");
    r.prompt = ask.Number(u"print.prompt");
    r.buttons = ask.Number(u"print.buttons");
    r.previewButtons = ask.Number(u"print.preview.buttons");
    r.overridePrintJob = ask.Number(u"print.overrideprintjob");
    r.clipText = ask.Number(u"print.cliptext");
    r.collate = ask.Number(u"print.collate");
    r.previewOutline = ask.Number(u"print.preview.outline");
    r.printBackground = ask.Number(u"print.background");
    r.previewBackground = ask.Number(u"print.preview.background");
    // The label settings are asked for in label presentations alone; in other styles these fields
    // stay 0 or null.
    if (instance.presentationStyle == PresentationStyle::Label) {
      r.labelName = ask.Text(u"label.name");
      r.labelWidth = ask.Short(u"label.width");
      r.labelHeight = ask.Short(u"label.height");
      r.labelRows = ask.Short(u"label.rows");
      r.labelRowsSpacing = ask.Short(u"label.rows.spacing");
      r.labelColumns = ask.Short(u"label.columns");
      r.labelColumnsSpacing = ask.Short(u"label.columns.spacing");
      r.labelTopDown = ask.Number(u"label.topdown");
      r.labelSheet = ask.Number(u"label.sheet");
      // An absent answer becomes an empty text, which matches none of the names, so the shape code
      // stays 0, as it does for an unknown name. Both `oval` and `ellipse` give 3.
      const std::u16string shape = ask.Answer(u"label.shape").value_or(u"");
      if (runtime::shEqualsKeyword(shape, u"oval") || runtime::shEqualsKeyword(shape, u"ellipse")) r.labelShape = 3;
      if (runtime::shEqualsKeyword(shape, u"rectangle")) r.labelShape = 5;
      if (runtime::shEqualsKeyword(shape, u"roundrectangle")) r.labelShape = 6;
      r.labelEllipseHeight = ask.Short(u"label.ellipse_height");
      r.labelEllipseWidth = ask.Short(u"label.ellipse_width");
    }
    r.gridLines = instance.gridLines;
    r.rowResize = instance.rowResize;
    r.gridColumnMove = ask.Number(u"grid.columnmove");
    r.selectedMouse = ask.Number(u"selected.mouse");
    r.htmlRp = ask.Number(u"htmlrp");
    r.generateCss = ask.Text(u"htmltable.generatecss");
    r.noWrap = ask.Text(u"htmltable.nowrap");
    r.border = ask.Text(u"htmltable.border");
    r.cellSpacing = ask.Text(u"htmltable.cellspacing");
    r.cellPadding = ask.Text(u"htmltable.cellpadding");
    r.styleSheet = ask.Text(u"htmltable.stylesheet");
    r.width = ask.Text(u"htmltable.width");
    r.generateJavaScript = ask.Text(u"htmlgen.generatejavascript");
    r.clientEvents = ask.Text(u"htmlgen.clientevents");
    r.clientValidation = ask.Text(u"htmlgen.clientvalidation");
    r.clientComputedFields = ask.Text(u"htmlgen.clientcomputedfields");
    r.clientFormatting = ask.Text(u"htmlgen.clientformatting");
    r.clientScriptable = ask.Text(u"htmlgen.clientscriptable");
    r.firstOnPage = ask.Text(u"htmlgen.firstonpage");
    r.pageSize = ask.Text(u"htmlgen.pagesize");
    r.selfLink = ask.Text(u"htmlgen.selflink");
    // Asked with Answer and not Text, because the raw string still has to be split into pairs. If
    // there are no pairs the pointer stays null, so the host does not get an empty list.
    if (const std::optional<std::u16string> arguments = ask.Answer(u"htmlgen.selflinkargs")) {
      const std::vector<std::u16string> pairs = LinkArgumentPairs(*arguments);
      if (!pairs.empty()) r.selfLinkArguments = state->List(pairs);
    }
    r.encodeSelfLinkArgs = ask.Text(u"htmlgen.encodeselflinkargs");
    r.objectName = ask.Text(u"htmlgen.objectname");
    r.browser = ask.Text(u"htmlgen.browser");
    r.htmlVersion = ask.Text(u"htmlgen.htmlversion");
    r.resourceBase = ask.Text(u"htmlgen.resourcebase");
    r.commonJsFile = ask.Text(u"htmlgen.commonjsfile");
    r.dateJsFile = ask.Text(u"htmlgen.datejsfile");
    r.numberJsFile = ask.Text(u"htmlgen.numberjsfile");
    r.stringJsFile = ask.Text(u"htmlgen.stringjsfile");
    r.userJsFile = ask.Text(u"htmlgen.userjsfile");
    r.netscapeLayers = ask.Text(u"htmlgen.netscapelayers");
    r.tabIndexBase = ask.Text(u"htmlgen.tabindexbase");
    // Any answer other than the two names below, an absent one included, leaves the paging method
    // at 0. The names are compared with their exclamation marks.
    const std::u16string paging = ask.Answer(u"htmlgen.pagingmethod").value_or(u"");
    if (runtime::shEqualsKeyword(paging, u"Callback!")) r.pagingMethod = 1;
    if (runtime::shEqualsKeyword(paging, u"XMLClientSide!")) r.pagingMethod = 2;
    r.generateDdrpFrames = ask.Text(u"htmlgen.generateddrpframes");
    r.xhtmlBrowser = ask.Text(u"xhtmlgen.browser");
    r.cssResourceBase = ask.Text(u"cssgen.resourcebase");
    r.cssPublishPath = ask.Text(u"cssgen.publishpath");
    r.cssSessionSpecific = ask.Text(u"cssgen.sessionspecific");
    r.xmlResourceBase = ask.Text(u"xmlgen.resourcebase");
    r.xmlPublishPath = ask.Text(u"xmlgen.publishpath");
    r.xmlInline = ask.Text(u"xmlgen.inline");
    r.xsltResourceBase = ask.Text(u"xsltgen.resourcebase");
    r.xsltPublishPath = ask.Text(u"xsltgen.publishpath");
    r.jsResourceBase = ask.Text(u"jsgen.resourcebase");
    r.jsPublishPath = ask.Text(u"jsgen.publishpath");
    if (instance.presentationStyle == PresentationStyle::RichText) {
      // A presentation without its settings block reads the block's defaults.
      const RPRichTextSettings defaults;
      // `rich` refers either to the instance's block or to `defaults`, without a copy, which is
      // why `defaults` is a named local of the same block and not a temporary.
      const RPRichTextSettings& rich = instance.richText != nullptr ? *instance.richText : defaults;
      // Turns an option bit into the 1 or 0 that the record's switches use.
      const auto on = [&rich](RichTextOption option) { return rich.options.Has(option) ? 1 : 0; };
      r.headerFooter = on(RichTextOption::HeaderFooter);
      r.wordWrap = on(RichTextOption::WordWrap);
      r.returnsVisible = on(RichTextOption::ReturnsVisible);
      r.spacesVisible = on(RichTextOption::SpacesVisible);
      r.tabsVisible = on(RichTextOption::TabsVisible);
      r.inputFieldsVisible = on(RichTextOption::InputFieldsVisible);
      r.pictureFrame = on(RichTextOption::PictureFrame);
      r.inputFieldNamesVisible = on(RichTextOption::InputFieldNamesVisible);
      r.popMenu = on(RichTextOption::PopupMenu);
      r.toolbar = on(RichTextOption::ToolBar);
      r.tabBar = on(RichTextOption::TabBar);
      r.rulerBar = on(RichTextOption::RulerBar);
      r.readOnly = on(RichTextOption::ReadOnly);
      // Every unit other than thousandths of an inch gets 2540.
      r.measure = instance.units == Units::ThousandthsInch ? int16_t{1000} : int16_t{2540};
      r.backColour = static_cast<int32_t>(rich.backColour);
      r.inputFieldBackColour = static_cast<int32_t>(rich.inputFieldBackColour);
      // These records belong to the instance and not to the scan, so asking again finds the fields
      // already made, and MakeRichTextFields returns at once.
      InstanceRecords& kept = InstanceRecordsOf(instance);
      MakeRichTextFields(instance, kept);
      // The host gets the head and follows `next` from there, so the order is the chained one and
      // not the order of the document. The emptiness test is needed because `front()` may not be
      // called on an empty deque.
      r.inputFields = kept.inputFields.empty() ? nullptr : &kept.inputFields.front();
      r.columnFields = kept.columnFields.empty() ? nullptr : &kept.columnFields.front();
    }
    // Outside the rich-text block, as these last two are asked for in every presentation style.
    r.hideGrayLine = ask.Number(u"hidegrayline");
    r.showBackColourOnXp = ask.Number(u"showbackcoloronxp");
    return 0;
  });
}

}  // extern "C"
