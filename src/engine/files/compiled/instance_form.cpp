// The instance block and the blocks of the instance's own records: bands, groups, tree, rich-text, label,
// generation and template settings.

#include <algorithm>
#include <cstring>

#include "engine/core/band_record.h"
#include "engine/core/generator_records.h"
#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/label_settings.h"
#include "engine/core/rich_text_settings.h"
#include "engine/core/template_lists.h"
#include "engine/core/tree_settings.h"
#include "engine/expr/aggregate_list.h"
#include "engine/files/compiled/record_forms.h"

namespace rp {

namespace {

// Writes and reads the instance block and the blocks that hang from it. rpBinWriteInstance
// registers the instance, stores its plain values, then the records it refers to;
// rpBinReadInstance starts from block 1, goes through them in the same order and refuses an
// inconsistent form with RPFormError. Templates describe most layouts once for both directions,
// while chains and some lists have a writer and a reader overload of one name. Call order matters:
// it numbers the blocks on writing, and on reading the column count has to be known before records
// that name columns.
template <class Archive>
constexpr bool ArchiveIsReader = std::remove_reference_t<Archive>::kReading;

// ---- Instance block offsets (docs/compiled-form.md) ----
constexpr std::size_t kMagicAt = 0, kStyleAt = 24, kTableAt = 28, kHeadersAt = 32, kFooterAt = 36, kDetailAt = 40,
                      kSummaryAt = 44, kBackgroundBandAt = 48, kForegroundAt = 52, kGroupsAt = 56;
constexpr std::size_t kCharWidthAt = 128, kCharHeightAt = 130, kPrinterDpiXAt = 132, kScreenDpiXAt = 134,
                      kPrinterDpiYAt = 136, kScreenDpiYAt = 138;
// A list of aggregates and its result array are neighbours, four bytes apart: 362 and 366 for the
// objects, 370 and 374 for the page.
constexpr std::size_t kBackgroundRecordAt = 164, kUnitsAt = 324, kObjectAggregatesAt = 362, kObjectResultsAt = 366,
                      kPageAggregatesAt = 370, kPageResultsAt = 374, kTimerAt = 390, kSparseNamesAt = 426,
                      kStyleCodeAt = 438, kGridColourAt = 446;
constexpr std::size_t kPrintDocumentAt = 454, kPrinterAt = 458, kPrintFileAt = 462, kPageRangeAt = 466,
                      kMarginsAt = 470, kPrintColumnWidthAt = 486, kPrintCodesAt = 490, kPrintFlagsAt = 534;
// The label values are the one group here that stretches: eleven 16-bit fields from 550 to 571,
// which LabelFields reaches by adding to kLabelValuesAt.
constexpr std::size_t kLabelNameAt = 546, kLabelValuesAt = 550, kRowsPerDetailAt = 574, kMousePointerAt = 578,
                      kNextObjectIdAt = 616, kGridLinesAt = 620, kMessageTitleAt = 626, kFontBiasAt = 738,
                      kRowResizeAt = 744, kRichTextAt = 798;
// The seven generator words, kHtmlTableAt to kJsGenAt, are also tested one by one in
// rpBinReadInstance to decide whether the instance gets generator settings. A further generator
// block has to be added to that test too, or a form with no other generator would lose it.
constexpr std::size_t kHtmlTableAt = 894, kHtmlGenAt = 906, kXhtmlGenAt = 910, kCssGenAt = 914, kXmlGenAt = 918,
                      kXsltGenAt = 922, kJsGenAt = 926, kExportListsAt = 930, kImportListAt = 934;
constexpr std::size_t kStateAt = 942, kState2At = 950, kState3At = 958, kCustomPageWidthAt = 1022,
                      kCustomPageLengthAt = 1026, kTreeAt = 1042;
// Fields of this engine that the layout gives no offset: free places of the record.
constexpr std::size_t kHelpCommandAt = 140, kZoomAt = 142, kPreviewZoomAt = 144, kComputedCounterAt = 146,
                      kDecimalSeparatorAt = 150, kWindowlessWidthAt = 152, kWindowlessHeightAt = 156,
                      kWidestExtentAt = 160, kHelpFileAt = 222, kHelpTypeIdsAt = 226, kStoragePageAt = 262,
                      kNamedObjectsAt = 266, kHasLabelAt = 270, kGroupAggregatesAt = 272, kImportTraceAt = 276,
                      kTraceFileAt = 278;

// ---- Sort lists, aggregate lists ----

// An expression list: 16-bit count, the 16-bit cumulative flag, 32-bit expression numbers.
template <class Archive>
void AggregateListField(Archive& a, std::size_t at, std::unique_ptr<RPAggregateList>& list) {
  // Serves the reader; a writer takes the overload below, since a non-template function wins over
  // an equally good template. The 4 is the least a list block may have, enough for count and flag.
  rpOwnedField(a, at, list, 4, [](auto& block, RPAggregateList& l) {
    auto count = static_cast<std::int16_t>(l.aggregates.size());
    block.Int16(0, count);
    block.Bool16(2, l.cumulative);
    if constexpr (std::remove_reference_t<decltype(block)>::kReading) {
      // The block was opened for 4 bytes, so the entries need their own test before the list is
      // resized: a count of 3 asks for 4 + 3 * 4 = 16 bytes. A negative count is refused before it
      // is cast to an unsigned size.
      if (count < 0 || block.Size() < 4 + static_cast<std::size_t>(count) * 4) throw RPFormError{};
      l.aggregates.resize(static_cast<std::size_t>(count));
    }
    for (std::size_t i = 0; i < l.aggregates.size(); ++i) block.Expr(4 + 4 * i, l.aggregates[i]);
  });
}

// Registers a block of `size` for the list in the writer only (the block size of an expression list depends on
// its count).
void AggregateListField(RPFieldWriter& a, std::size_t at, std::unique_ptr<RPAggregateList>& list) {
  // No list is stored as number 0, which differs from an empty list: that one gets a 4-byte block
  // with count 0 and keeps its cumulative flag.
  if (!list) {
    a.Number(at, 0);
    return;
  }
  RPBinWriter& writer = a.Writer();
  const std::uint32_t number = writer.Register(list.get(), 4 + 4 * list->aggregates.size());
  RPFieldWriter block(writer, number);
  auto count = static_cast<std::int16_t>(list->aggregates.size());
  block.Int16(0, count);
  block.Bool16(2, list->cumulative);
  for (std::size_t i = 0; i < list->aggregates.size(); ++i) block.Expr(4 + 4 * i, list->aggregates[i]);
  a.Number(at, number);
}

// A result array of a list: a pointer list of as many 0 entries as the list has aggregates.
void ResultArrayField(RPFieldWriter& a, std::size_t at, const std::unique_ptr<RPAggregateList>& list) {
  if (!list) {
    a.Number(at, 0);
    return;
  }
  RPBinWriter& writer = a.Writer();
  // Results are not saved, just the room for them: a list of 3 aggregates gets 16 bytes, with the
  // count 3 in front and the entries left at 0. The block belongs to no object in memory, so it is
  // registered without one.
  const std::uint32_t number = writer.Register(nullptr, 4 + 4 * list->aggregates.size());
  RPFieldWriter block(writer, number);
  auto count = static_cast<std::int16_t>(list->aggregates.size());
  block.Int16(0, count);
  a.Number(at, number);
}

// Nothing is taken over from the array. The block is still claimed and its count checked against
// its size, so that a damaged form is refused here as it is elsewhere.
void ResultArrayField(RPFieldReader& a, std::size_t at, const std::unique_ptr<RPAggregateList>& /*list*/) {
  if (const std::uint32_t number = a.Number(at)) {
    a.Reader().TakeOnce(number);
    RPFieldReader block(a.Reader(), number, 4);
    if (block.Get16(0) < 0 || block.Size() < 4 + static_cast<std::size_t>(block.Get16(0)) * 4) throw RPFormError{};
  }
}

// ---- Bands ----

template <class Archive>
void BandBackgroundFields(Archive& a, RPBandBackground& b) {
  const auto brush = rpBrushAndGradientHolders(b);
  for (std::size_t i = 0; i < brush.size(); ++i) a.Attr(12 + 4 * i, *brush[i]);
  AttrRef* picture[] = {&b.pictureFile,    &b.pictureMode,       &b.pictureScaleX,
                        &b.pictureScaleY,  &b.pictureClipLeft,   &b.pictureClipRight,
                        &b.pictureClipTop, &b.pictureClipBottom, &b.pictureBlur};
  // The picture values follow straight after the brush values, so their offset depends on how many
  // holders rpBrushAndGradientHolders returns. One holder more would move every picture field by 4
  // bytes.
  for (std::size_t i = 0; i < std::size(picture); ++i) a.Attr(12 + 4 * (brush.size() + i), *picture[i]);
  a.Attr(132, b.pictureTransparency);  // the first clip-region field, never stored otherwise
}

template <class Archive>
void BandFields(Archive& a, RPBandRecord& band) {
  // The first eight bytes are left to HeaderChainField, which keeps the next and previous header
  // there. The first and last object numbers at 96 and 100 belong to the object chain.
  a.Int32(8, band.height);
  BandBackgroundFields(a, band.background);
  a.Attr(104, band.pointer);
  a.Int16(124, band.headerIndex);
  a.Bool16(126, band.madeAsStandard);
  a.Bool16(128, band.madeByCompile);
  a.Bool16(130, band.heightAutosize);
}

}  // namespace

// The band is registered before its objects because each object record stores the band's block
// number. The chain therefore needs the band's own view and not just the band.
void rpBandField(RPFieldWriter& a, std::size_t at, std::unique_ptr<RPBandRecord>& band) {
  if (!band) {
    a.Number(at, 0);
    return;
  }
  RPBinWriter& writer = a.Writer();
  const std::uint32_t number = writer.Register(band.get(), kBandBlockSize);
  RPFieldWriter block(writer, number);
  BandFields(block, *band);
  a.Number(at, number);
  rpWriteObjectChain(block, *band);
}

void rpBandField(RPFieldReader& a, std::size_t at, std::unique_ptr<RPBandRecord>& band) {
  const std::uint32_t number = a.Number(at);
  band.reset();
  if (number == 0) return;
  RPBinReader& reader = a.Reader();
  reader.TakeOnce(number);
  RPFieldReader block(reader, number, kBandBlockSize);
  band = std::make_unique<RPBandRecord>();
  BandFields(block, *band);
  // A definition may declare a negative height; a loaded form never has one.
  band->height = std::max(band->height, 0);
  // The objects are read right after the band, and each one has to carry this block's number as
  // its band.
  reader.bands[number] = band.get();
  rpReadObjectChain(block, *band);
}

namespace {

// The header bands: the chain through the next field (0) of each header block.
void HeaderChainField(RPFieldWriter& a, std::size_t at, std::vector<std::unique_ptr<RPBandRecord>>& headers) {
  // The first header hangs from the instance block; each further one hangs from field 0 of the
  // header before it and gets that header's number in field 4. With headers in blocks 3 and 8, the
  // instance names 3, block 3 has 8 at byte 0, and block 8 has 3 at byte 4.
  std::uint32_t previous = 0;
  for (std::size_t i = 0; i < headers.size(); ++i) {
    if (i == 0) {
      rpBandField(a, at, headers[i]);
      // rpBandField does not return the number it registered, so it is asked for again. `previous`
      // must be up to date before the next header is written, since that one is linked through it.
      previous = a.Writer().Find(headers[i].get());
      continue;
    }
    RPFieldWriter before(a.Writer(), previous);
    rpBandField(before, 0, headers[i]);
    const std::uint32_t number = a.Writer().Find(headers[i].get());
    RPFieldWriter after(a.Writer(), number);
    after.Number(4, previous);
    previous = number;
  }
  if (headers.empty()) a.Number(at, 0);
}

void HeaderChainField(RPFieldReader& a, std::size_t at, std::vector<std::unique_ptr<RPBandRecord>>& headers) {
  headers.clear();
  std::unique_ptr<RPBandRecord> band;
  rpBandField(a, at, band);
  // The same word rpBandField has just followed. It is kept because the next link is read from
  // this block further down, after the band has been moved into the list.
  std::uint32_t number = a.Number(at);
  while (band) {
    RPBandRecord* previous = headers.empty() ? nullptr : headers.back().get();
    // The pointers in memory are rebuilt from the order of the chain; the stored previous number
    // is not used here.
    band->previous = previous;
    if (previous != nullptr) previous->next = band.get();
    headers.push_back(std::move(band));
    // A chain cannot have more headers than the stream has blocks, so a longer one is refused.
    if (headers.size() > a.Reader().Count()) throw RPFormError{};
    RPFieldReader block(a.Reader(), number, kBandBlockSize);
    number = block.Number(0);
    // `band` is empty after the move. It is filled again when the next number is not 0 and stays
    // null otherwise, which ends the loop.
    rpBandField(block, 0, band);
  }
}

// ---- Groups ----

template <class Archive>
void GroupFields(Archive& a, RPGroupRecord& group) {
  // Byte 0 is the link to the next group and belongs to GroupChainField. The trailing four
  // switches share the word at 22: a group with a sort that also resets the page count stores
  // 0x0001 + 0x0004 = 0x0005.
  rpBandField(a, 4, group.header);
  rpBandField(a, 8, group.trailer);
  SortListField(a, 12, group.sortKeys);
  // Each entry takes 8 bytes: the column number in the first two, the expression at 4. On reading,
  // the column is checked at once against the count taken from the table block.
  rpListField(a, 16, group.by, 4, 8, [](auto& entry, RPGroupBy& by) {
    entry.Int16(0, by.column);
    if constexpr (ArchiveIsReader<decltype(entry)>) entry.Reader().CheckColumn(by.column);
    entry.Attr(4, by.expression);
  });
  a.Int16(20, group.level);
  a.Bit16(22, 0x0001, group.hasSort);
  a.Bit16(22, 0x0002, group.newPage);
  a.Bit16(22, 0x0004, group.resetPageCount);
  a.Bit16(22, 0x0008, group.headerSuppress);
}
constexpr std::size_t kGroupBlockSize = 24;

void GroupChainField(RPFieldWriter& a, std::size_t at, std::vector<std::unique_ptr<RPGroupRecord>>& groups) {
  // `link` and `linkAt` name the place where the next group's number belongs: first the field in
  // the instance block, afterwards byte 0 of the group just written. The store after the loop puts
  // 0 there, which ends the chain, or marks it empty when there are no groups.
  RPFieldWriter link = a;
  std::size_t linkAt = at;
  for (auto& group : groups) {
    RPBinWriter& writer = a.Writer();
    const std::uint32_t number = writer.Register(group.get(), kGroupBlockSize);
    link.Number(linkAt, number);
    RPFieldWriter block(writer, number);
    GroupFields(block, *group);
    link = block;
    linkAt = 0;
  }
  link.Number(linkAt, 0);
}

void GroupChainField(RPFieldReader& a, std::size_t at, std::vector<std::unique_ptr<RPGroupRecord>>& groups) {
  groups.clear();
  RPBinReader& reader = a.Reader();
  // The next link is read after the group's own fields, from the same block. TakeOnce claims each
  // block, so a link that leads back to an earlier group is refused and cannot keep the loop
  // running.
  for (std::uint32_t number = a.Number(at); number != 0;) {
    reader.TakeOnce(number);
    RPFieldReader block(reader, number, kGroupBlockSize);
    auto group = std::make_unique<RPGroupRecord>();
    GroupFields(block, *group);
    groups.push_back(std::move(group));
    number = block.Number(0);
  }
}

// Per-level aggregate lists: a pointer-list block of expression-list numbers.
template <class Archive>
void GroupAggregatesField(Archive& a, std::size_t at, std::vector<std::unique_ptr<RPAggregateList>>& lists) {
  // The list block holds one 4-byte number per level, and each entry is handed on as an archive of
  // its own with offset 0. The type of the entry picks the reading or the writing form of
  // AggregateListField. A level without aggregates keeps its place as a 0.
  rpListField(a, at, lists, 4, 4,
              [](auto& entry, std::unique_ptr<RPAggregateList>& list) { AggregateListField(entry, 0, list); });
}

// ---- Tree, rich text, label ----

template <class Archive>
void TreeFields(Archive& a, RPTreeSettings& tree) {
  // The bit 0x0008 tells whether the extra settings exist. On writing it comes from the pointer;
  // on reading Bit16 replaces it before the test, so the bits 0x0010 and 0x0020 count just when
  // 0x0008 is set. The order of these calls must stay.
  bool hasExtra = tree.extra != nullptr;
  a.Bit16(0, 0x0001, tree.showConnectLines);
  a.Bit16(0, 0x0002, tree.showLeafNodeConnectLines);
  a.Bit16(0, 0x0004, tree.showTreeNodeIcon);
  a.Bit16(0, 0x0008, hasExtra);
  if (hasExtra) {
    a.Bit16(0, 0x0010, tree.Extra().selectNodeByMouse);
    a.Bit16(0, 0x0020, tree.Extra().rightToLeft);
  }
  a.Int16(2, tree.stateIconAlignMode);
  a.Int32(4, tree.indent);
  // A level takes 16 bytes, four attributes in a row: level i of the list has its collapsed icon
  // at byte 4 of entry i.
  rpListField(a, 8, tree.levels, 4, 16, [](auto& entry, RPTreeLevel& level) {
    entry.Attr(0, level.expandedIcon);
    entry.Attr(4, level.collapsedIcon);
    entry.Attr(8, level.expandedTransparentColour);
    entry.Attr(12, level.collapsedTransparentColour);
  });
  a.Int32(12, tree.type);
  a.Int32(16, tree.defaultExpandToLevel);
}
constexpr std::size_t kTreeBlockSize = 20;

template <class Archive>
void RichTextFields(Archive& a, RPRichTextSettings& r) {
  // The offsets have gaps (8, 24 to 39) that these settings do not use; fields may not be moved
  // together to close them.
  a.Flags(0, r.options);
  a.Text(4, r.initialFile);  // a field the layout leaves free: the initial file travels with the settings
  a.Text(12, r.detailText);
  a.Text(16, r.headerText);
  a.Text(20, r.footerText);
  a.Int32(40, r.backColour);
  a.Int32(44, r.inputFieldBackColour);
  a.Int16(48, r.thousandthsPerInch);
}
constexpr std::size_t kRichTextBlockSize = 58;

template <class Archive>
void BackgroundRecordFields(Archive& a, RPBackgroundRecord& b) {
  // Brush modes 1 to 6 are kept; any other reads and writes as 0.
  std::int16_t brush = b.brushMode >= 1 && b.brushMode <= 6 ? b.brushMode : 0;
  a.Int16(0, brush);
  if constexpr (Archive::kReading) b.brushMode = brush >= 1 && brush <= 6 ? brush : 0;
  // The record is packed, not aligned: the 32-bit colour starts at byte 2, straight after the
  // 16-bit brush mode. Bytes 32 to 35 are the picture file, which InstanceTexts handles because
  // texts come after the records.
  a.Int32(2, b.colour);
  a.Int16(6, b.transparency);
  a.Int32(8, b.gradientColour);
  a.Int16(12, b.gradientTransparency);
  a.Int16(14, b.gradientAngle);
  a.Int16(16, b.gradientRepetitionMode);
  a.Int32(18, b.gradientRepetitionCount);
  a.Int32(22, b.gradientRepetitionLength);
  a.Int16(26, b.gradientFocus);
  a.Int16(28, b.gradientScale);
  a.Int16(30, b.gradientSpread);
  a.Int16(36, b.pictureMode);
  a.Int16(38, b.pictureScaleX);
  a.Int16(40, b.pictureScaleY);
  a.Int16(42, b.pictureClipLeft);
  a.Int16(44, b.pictureClipRight);
  a.Int16(46, b.pictureClipTop);
  a.Int16(48, b.pictureClipBottom);
  a.Int16(50, b.pictureBlur);
  a.Int16(52, b.pictureTransparency);
}

template <class Archive>
void LabelFields(Archive& a, RPLabelSettings& l) {
  // The label settings lie in the instance block itself and have no block number that could be 0.
  // The six numbers fill 550 to 561, the two switches follow at 562 and 564, and the shape with
  // its ellipse ends at 571.
  std::int16_t* values[] = {&l.width, &l.height, &l.rows, &l.rowSpacing, &l.columns, &l.columnSpacing};
  for (std::size_t i = 0; i < std::size(values); ++i) a.Int16(kLabelValuesAt + 2 * i, *values[i]);
  a.Bool16(kLabelValuesAt + 12, l.topDown);
  a.Bool16(kLabelValuesAt + 14, l.sheet);
  a.Int16(kLabelValuesAt + 16, l.shape);
  a.Int16(kLabelValuesAt + 18, l.ellipseHeight);
  a.Int16(kLabelValuesAt + 20, l.ellipseWidth);
}

// ---- Generation settings ----

template <class Archive>
void NameValueListField(Archive& a, std::size_t at, std::unique_ptr<RPNameValueList>& list) {
  // Three words: the link, the arguments text and the number of the pair list. In that list an
  // entry takes 8 bytes, the name first and its value at 4.
  rpOwnedField(a, at, list, 12, [](auto& block, RPNameValueList& l) {
    block.Attr(0, l.link);
    block.OptText(4, l.arguments);
    rpListField(block, 8, l.pairs, 4, 8, [](auto& entry, std::pair<std::u16string, AttrRef>& pair) {
      entry.Text(0, pair.first);
      entry.Attr(4, pair.second);
    });
  });
}

template <class Archive, class Record>
void AttrBlockField(Archive& a, std::size_t at, std::unique_ptr<Record>& record, std::size_t size,
                    std::initializer_list<AttrRef Record::*> slots) {
  // The order of `slots` is the layout: the first member goes to byte 0, the next to 4. For the
  // style sheet settings that makes resourceBase 0, publishPath 4 and sessionSpecific 8 in a block
  // of 12, so `size` has to grow with the list.
  rpOwnedField(a, at, record, size, [&](auto& block, Record& r) {
    std::size_t i = 0;
    for (AttrRef Record::*slot : slots) block.Attr(4 * i++, r.*slot);
  });
}

template <class Archive>
void GenerationFields(Archive& a, RPGeneratorSettings& g) {
  rpOwnedField(a, kHtmlTableAt, g.htmlTable, 28, [](auto& block, RPHTMLTableSettings& t) {
    block.Attr(0, t.generateCSS);
    block.Attr(4, t.noWrap);
    block.Attr(8, t.border);
    block.Attr(12, t.cellSpacing);
    block.Attr(16, t.cellPadding);
    block.OptText(20, t.styleSheet);
    block.Attr(24, t.width);
  });
  rpOwnedField(a, kHtmlGenAt, g.htmlGen, 96, [](auto& block, RPHTMLGenSettings& h) {
    // The 21 attributes fill bytes 0 to 83, which puts the self link at 84 and the paging method
    // at 88. A new attribute in this array would land on the self link.
    AttrRef* values[] = {&h.generateJavaScript, &h.clientEvents,     &h.clientValidation, &h.clientComputedFields,
                         &h.clientFormatting,   &h.clientScriptable, &h.firstOnPage,      &h.pageSize,
                         &h.encodeSelfLinkArgs, &h.objectName,       &h.browser,          &h.htmlVersion,
                         &h.resourceBase,       &h.commonJSFile,     &h.dateJSFile,       &h.numberJSFile,
                         &h.stringJSFile,       &h.userJSFile,       &h.netscapeLayers,   &h.tabIndexBase,
                         &h.generateDDRPFrames};
    for (std::size_t i = 0; i < std::size(values); ++i) block.Attr(4 * i, *values[i]);
    NameValueListField(block, 84, h.selfLink);
    block.Int16(88, h.pagingMethod);
    // The runtime part is not stored. A read record gets the state it would have after a compile
    // instead of one left from default construction.
    if constexpr (std::remove_reference_t<decltype(block)>::kReading) h.runtime = RPHTMLGenRuntime::AfterCompile();
  });
  AttrBlockField(a, kXhtmlGenAt, g.xhtmlGen, 4, {&RPXHTMLGenSettings::browser});
  AttrBlockField(a, kCssGenAt, g.cssGen, 12,
                 {&RPCSSGenSettings::resourceBase, &RPCSSGenSettings::publishPath, &RPCSSGenSettings::sessionSpecific});
  AttrBlockField(a, kXmlGenAt, g.xmlGen, 12,
                 {&RPXMLGenSettings::resourceBase, &RPXMLGenSettings::publishPath, &RPXMLGenSettings::inlineData});
  AttrBlockField(a, kXsltGenAt, g.xsltGen, 8, {&RPXSLTGenSettings::resourceBase, &RPXSLTGenSettings::publishPath});
  AttrBlockField(a, kJsGenAt, g.jsGen, 8, {&RPJSGenSettings::resourceBase, &RPJSGenSettings::publishPath});
}

// ---- Template lists ----

template <class Archive>
void XmlTemplateFields(Archive& entry, RPXMLExportTemplate& t) {
  RPStringRef* texts[] = {&t.name,     &t.comment,        &t.xml,    &t.encoding, &t.publicId,
                          &t.systemId, &t.internalSubset, &t.options};
  // Eight texts of 4 bytes make the 32-byte entry that the export and the import list both pass to
  // rpListField.
  for (std::size_t i = 0; i < std::size(texts); ++i) entry.OptText(4 * i, *texts[i]);
}

template <class Archive>
void XhtmlTemplateFields(Archive& entry, RPXHTMLExportTemplate& t) {
  entry.OptText(0, t.name);
  entry.OptText(4, t.comment);
  entry.OptText(8, t.xhtml);
}

// A numbered entry keeps its value; its number and text follow from the value.
template <class Archive>
void NumberedField(Archive& a, std::size_t at, RPNumberedEntry& entry) {
  // The archive works on a copy of the value. On reading, the value goes in through Set, which
  // brings the entry's number and text in line; storing it straight into entry.value would leave
  // those two as they were.
  AttrRef value = entry.value;
  a.Attr(at, value);
  if constexpr (Archive::kReading) entry.Set(value);
}

template <class Archive>
void TemplateEntryField(Archive& a, std::size_t at, RPTemplateEntry& entry) {
  AttrRef value = entry.value;
  a.Attr(at, value);
  if constexpr (Archive::kReading) entry.Set(value);
}

// A template list block: 0 kind, 4 current template, 8 templates, then the options of the kind.
constexpr std::size_t kTemplateListBlockSize = 28;

void TemplateListFields(RPFieldWriter& block, RPDataTemplateList& list) {
  // The kind is the first word because ReadTemplateList has to know it before it can make the
  // right list. What the words from 12 on mean depends on it.
  auto kind = static_cast<std::int32_t>(list.Kind());
  block.Int32(0, kind);
  TemplateEntryField(block, 4, list.useTemplate);
  // Each list type uses its own words after the templates: export to XML fills 12 to 27, PDF fills
  // 12 to 23 and has no templates at 8, the import and XHTML lists use none. ReadTemplateList
  // repeats these offsets by hand, so both functions have to change together.
  if (auto* xml = dynamic_cast<RPXMLExportList*>(&list)) {
    rpListField(block, 8, xml->templates, 4, 32, [](auto& e, RPXMLExportTemplate& t) { XmlTemplateFields(e, t); });
    NumberedField(block, 12, xml->headGroups);
    NumberedField(block, 16, xml->includeWhitespace);
    block.Int32(20, xml->metadataType);
    block.Int32(24, xml->saveMetadata);
  } else if (auto* import = dynamic_cast<RPXMLImportList*>(&list)) {
    rpListField(block, 8, import->templates, 4, 32, [](auto& e, RPXMLExportTemplate& t) { XmlTemplateFields(e, t); });
  } else if (auto* xhtml = dynamic_cast<RPXHTMLExportList*>(&list)) {
    rpListField(block, 8, xhtml->templates, 4, 12,
                [](auto& e, RPXHTMLExportTemplate& t) { XhtmlTemplateFields(e, t); });
  } else if (auto* pdf = dynamic_cast<RPPDFSettings*>(&list)) {
    NumberedField(block, 12, pdf->customPostScript);
    NumberedField(block, 16, pdf->xslfopPrint);
    block.Int32(20, pdf->method);
  }
}

std::uint32_t WriteTemplateList(RPBinWriter& writer, RPDataTemplateList& list) {
  const std::uint32_t number = writer.Register(&list, kTemplateListBlockSize);
  RPFieldWriter block(writer, number);
  TemplateListFields(block, list);
  return number;
}

// Reads a template list block; `import` makes the import list for kind 0.
std::unique_ptr<RPDataTemplateList> ReadTemplateList(RPBinReader& reader, std::uint32_t number, bool import) {
  reader.TakeOnce(number);
  RPFieldReader block(reader, number, kTemplateListBlockSize);
  // The kind is read on its own, since the type of the object to make depends on it; the fields
  // follow once the object exists. An unknown kind throws, because there would be no type to read
  // the rest into.
  const std::int32_t kind = block.Get32(0);
  std::unique_ptr<RPDataTemplateList> made;
  if (import) {
    // An import list is told from an export list by the field that names it, not by its kind. The
    // caller passes `import`, and a list in the import place with another kind is refused.
    if (kind != 0) throw RPFormError{};
    auto list = std::make_unique<RPXMLImportList>();
    rpListField(block, 8, list->templates, 4, 32, [](auto& e, RPXMLExportTemplate& t) { XmlTemplateFields(e, t); });
    made = std::move(list);
  } else if (kind == static_cast<std::int32_t>(TemplateListKind::XMLExport)) {
    auto list = std::make_unique<RPXMLExportList>();
    rpListField(block, 8, list->templates, 4, 32, [](auto& e, RPXMLExportTemplate& t) { XmlTemplateFields(e, t); });
    NumberedField(block, 12, list->headGroups);
    NumberedField(block, 16, list->includeWhitespace);
    block.Int32(20, list->metadataType);
    block.Int32(24, list->saveMetadata);
    made = std::move(list);
  } else if (kind == static_cast<std::int32_t>(TemplateListKind::XHTMLExport)) {
    auto list = std::make_unique<RPXHTMLExportList>();
    rpListField(block, 8, list->templates, 4, 12, [](auto& e, RPXHTMLExportTemplate& t) { XhtmlTemplateFields(e, t); });
    made = std::move(list);
  } else if (kind == static_cast<std::int32_t>(TemplateListKind::PDF)) {
    auto list = std::make_unique<RPPDFSettings>();
    NumberedField(block, 12, list->customPostScript);
    NumberedField(block, 16, list->xslfopPrint);
    block.Int32(20, list->method);
    made = std::move(list);
  } else {
    throw RPFormError{};
  }
  // The current template is the same word in every kind, so it is read once for whichever list was
  // made above.
  TemplateEntryField(block, 4, made->useTemplate);
  return made;
}

void TemplateListsFields(RPFieldWriter& a, RPTemplateLists& lists) {
  if (lists.exportChain) {
    RPBinWriter& writer = a.Writer();
    // The chain block has a 16-bit count in its first word and then one list number per entry: two
    // lists take 4 + 4 * 2 = 12 bytes, with numbers at 4 and 8. Each list is written while its
    // entry is filled in.
    const auto& chain = lists.exportChain->Lists();
    const std::uint32_t number = writer.Register(lists.exportChain.get(), 4 + 4 * chain.size());
    RPFieldWriter block(writer, number);
    auto count = static_cast<std::int16_t>(chain.size());
    block.Int16(0, count);
    for (std::size_t i = 0; i < chain.size(); ++i) block.Number(4 + 4 * i, WriteTemplateList(writer, *chain[i]));
    a.Number(kExportListsAt, number);
  }
  // Without an import list the word is not written at all; the reader takes 0 there as none.
  if (lists.importList) a.Number(kImportListAt, WriteTemplateList(a.Writer(), *lists.importList));
  a.Bool16(kImportTraceAt, lists.importTrace);
  a.Text(kTraceFileAt, lists.traceFileName);
}

void TemplateListsFields(RPFieldReader& a, RPTemplateLists& lists) {
  RPBinReader& reader = a.Reader();
  if (const std::uint32_t number = a.Number(kExportListsAt)) {
    reader.TakeOnce(number);
    RPFieldReader block(reader, number, 4);
    const std::int16_t count = block.Get16(0);
    // Opened for 4 bytes, the block must prove that it holds as many numbers as it claims before
    // the loop reads them.
    if (count < 0 || block.Size() < 4 + static_cast<std::size_t>(count) * 4) throw RPFormError{};
    lists.exportChain = std::make_shared<RPExportDataChain>();
    for (std::int16_t i = 0; i < count; ++i) {
      const std::uint32_t list = block.Number(4 + 4 * static_cast<std::size_t>(i));
      // An entry of a chain has to name a list. A 0, which means none in other fields, is an error
      // here.
      if (list == 0) throw RPFormError{};
      lists.exportChain->Append(ReadTemplateList(reader, list, false));
    }
  }
  if (const std::uint32_t number = a.Number(kImportListAt)) {
    std::unique_ptr<RPDataTemplateList> list = ReadTemplateList(reader, number, true);
    // The cast holds because ReadTemplateList makes nothing but an RPXMLImportList when `import`
    // is true; any other kind has thrown by then. Ownership passes from one pointer to the other.
    lists.importList.reset(static_cast<RPXMLImportList*>(list.release()));
  }
  a.Bool16(kImportTraceAt, lists.importTrace);
  a.Text(kTraceFileAt, lists.traceFileName);
}

// ---- The instance block ----

template <class Archive>
void PrintFields(Archive& a, RPPrintSettings& p) {
  a.Int32(kMarginsAt, p.marginLeft);
  a.Int32(kMarginsAt + 4, p.marginRight);
  a.Int32(kMarginsAt + 8, p.marginTop);
  a.Int32(kMarginsAt + 12, p.marginBottom);
  a.Int32(kPrintColumnWidthAt, p.columnWidth);
  // Ten 16-bit codes from 490 to 509, in stored order: orientation first, copies at 496, the
  // page-range choice last at 508. The page range text itself is stored by InstanceTexts.
  std::int16_t* codes[] = {&p.orientation, &p.paperSize, &p.paperSource, &p.copies,  &p.quality,
                           &p.colourMode,  &p.duplex,    &p.scale,       &p.columns, &p.pageRangeInclude};
  for (std::size_t i = 0; i < std::size(codes); ++i) a.Int16(kPrintCodesAt + 2 * i, *codes[i]);
  a.Flags(kPrintFlagsAt, p.flags);
  a.Int32(kCustomPageWidthAt, p.customPageWidth);
  a.Int32(kCustomPageLengthAt, p.customPageLength);
}

// Bits of the three flag words that tell what the live object is doing (query mode over buffers that are not
// stored, focus and capture, an edit, a print, a scroll or a build under way). They are neither written nor
// taken from a form: a read object starts without them, as a compiled one does.
template <class Flag>
constexpr std::uint32_t MaskOf(std::initializer_list<Flag> flags) {
  // Joins the flags into one word, worked out at compile time for the three constants below: flags
  // with the values 0x02 and 0x10 give 0x12.
  std::uint32_t mask = 0;
  for (const Flag flag : flags) mask |= static_cast<std::uint32_t>(flag);
  return mask;
}
// A flag that describes passing activity has to be named in one of these three masks. Any flag
// left out is stored with the form and taken from it, so a read instance could start as if that
// activity were going on.
constexpr std::uint32_t kLiveState =
    MaskOf({State::QueryModeSwitching, State::QueryMode, State::QueryCriteriaKept, State::AggregateMet,
            State::RegisteringColumn, State::SettingEditText, State::DropDownOpenedByKey, State::LastLine, State::Focus,
            State::MouseCaptured, State::Printing, State::EditTextModified, State::InRowScroll});
constexpr std::uint32_t kLiveState2 =
    MaskOf({State2::ThumbTracking, State2::InRowFocusChanged, State2::InItemChanged, State2::NestedReportsToSync,
            State2::BuildInProgress, State2::HScrollRangeSet, State2::VScrollShown});
constexpr std::uint32_t kLiveState3 =
    MaskOf({State3::NestedChildRetrieving, State3::RetrievePromptCancelled, State3::SwitchingLayout, State3::PageFilled,
            State3::LineCommandRunning, State3::GeneratingXslFo, State3::GeneratingWeb, State3::ExportingText,
            State3::ScrollBarsUpdating});

template <class Archive, class Flag>
void StoredFlags(Archive& a, std::size_t at, FlagWord<Flag>& word, std::uint32_t live) {
  if constexpr (Archive::kReading) {
    a.Flags(at, word);
    // The mask is applied on both sides. The writer leaves the live bits out of a copy, so the
    // running object keeps them; the reader removes them again, because a form may have been
    // written with them set. Stored 0x0B with the live bit 0x02 reads as 0x09.
    word.RemoveBits(live);
  } else {
    FlagWord<Flag> stored(word.Bits() & ~live);
    a.Flags(at, stored);
  }
}

// The fields of the instance block that are plain values, in both directions.
template <class Archive>
void InstanceValues(Archive& a, RPInstance& instance) {
  a.Flags(kStyleAt, instance.style);
  a.Int16(kCharWidthAt, instance.screenCharWidth);
  a.Int16(kCharHeightAt, instance.screenCharHeight);
  a.Int16(kPrinterDpiXAt, instance.resolution.printerDpiX);
  a.Int16(kScreenDpiXAt, instance.resolution.screenDpiX);
  a.Int16(kPrinterDpiYAt, instance.resolution.printerDpiY);
  a.Int16(kScreenDpiYAt, instance.resolution.screenDpiY);
  // At gives a view that starts at byte 164, so BackgroundRecordFields can count its offsets from
  // 0: its colour at 2 is byte 166 of the instance block.
  auto background = a.At(kBackgroundRecordAt);
  BackgroundRecordFields(background, instance.backgroundSettings);
  a.Int16(kUnitsAt, instance.units);
  a.Int32(kTimerAt, instance.timerInterval);
  a.Int16(kStyleCodeAt, instance.presentationStyle);
  a.Int32(kGridColourAt, instance.gridColour);
  PrintFields(a, instance.print);
  a.Int32(kRowsPerDetailAt, instance.rowsPerDetail);
  a.Int16(kNextObjectIdAt, instance.nextObjectId);
  a.Int16(kGridLinesAt, instance.gridLines);
  a.Int16(kFontBiasAt, instance.fontBias);
  a.Int16(kRowResizeAt, instance.rowResize);
  StoredFlags(a, kStateAt, instance.state, kLiveState);
  StoredFlags(a, kState2At, instance.state2, kLiveState2);
  StoredFlags(a, kState3At, instance.state3, kLiveState3);
  a.Int16(kHelpCommandAt, instance.helpCommand);
  a.Int16(kZoomAt, instance.zoom);
  a.Int16(kPreviewZoomAt, instance.previewZoom);
  a.Int16(kComputedCounterAt, instance.computedFieldCounter);
  a.Int16(kDecimalSeparatorAt, instance.decimalSeparator);
  a.Int32(kWindowlessWidthAt, instance.windowlessWidth);
  a.Int32(kWindowlessHeightAt, instance.windowlessHeight);
  a.Int32(kWidestExtentAt, instance.widestObjectExtent);
  a.Int32(kStoragePageAt, instance.storagePageSize);
  a.Int32(kNamedObjectsAt, instance.namedObjectCount);
}

// The texts of the instance block, written after every record it refers to (their order numbers their blocks).
template <class Archive>
void InstanceTexts(Archive& a, RPInstance& instance) {
  a.Text(kSparseNamesAt, instance.sparseNames);
  a.Text(kPrintDocumentAt, instance.print.documentName);
  a.Text(kPrinterAt, instance.print.printerName);
  a.Text(kPrintFileAt, instance.print.fileName);
  a.Text(kPageRangeAt, instance.print.pageRange);  // stored as a text block, like the other print texts
  a.Text(kBackgroundRecordAt + 32, instance.backgroundSettings.pictureFile);
  // The label name is handled just when there is a label. On reading, the label must therefore
  // have been made from the stored switch before this point.
  if (instance.label) a.Text(kLabelNameAt, instance.label->name);
  a.Text(kMessageTitleAt, instance.messageTitle);
  a.Text(kHelpFileAt, instance.helpFile);
  // The ids take one 4-byte word each from 226 on. The words up to kStoragePageAt at 262 leave
  // room for nine.
  for (std::size_t i = 0; i < instance.helpTypeIds.size(); ++i) a.Text(kHelpTypeIdsAt + 4 * i, instance.helpTypeIds[i]);
}

// The bands: background, foreground, the header chain, footer, detail and summary.
template <class Archive>
void InstanceBandFields(Archive& a, RPInstance& instance) {
  // The order of these calls is not the order of the offsets: the background band comes first
  // although the headers' field lies before it. The calls decide how the blocks are numbered, so
  // sorting them would give the same instance a different stream.
  rpBandField(a, kBackgroundBandAt, instance.background);
  rpBandField(a, kForegroundAt, instance.foreground);
  HeaderChainField(a, kHeadersAt, instance.headers);
  rpBandField(a, kFooterAt, instance.footer);
  rpBandField(a, kDetailAt, instance.detail);
  rpBandField(a, kSummaryAt, instance.summary);
}

// The mouse pointer, the page, object and group aggregates with their results, and the instance's texts.
template <class Archive>
void InstanceAggregateFields(Archive& a, RPInstance& instance) {
  a.Attr(kMousePointerAt, instance.mousePointer);
  // The list goes before its result array because the writer takes the length of the array from
  // the list.
  AggregateListField(a, kPageAggregatesAt, instance.pageAggregates);
  ResultArrayField(a, kPageResultsAt, instance.pageAggregates);
  AggregateListField(a, kObjectAggregatesAt, instance.objectAggregates);
  ResultArrayField(a, kObjectResultsAt, instance.objectAggregates);
  GroupAggregatesField(a, kGroupAggregatesAt, instance.groupAggregates);
  InstanceTexts(a, instance);
}

}  // namespace

std::uint32_t rpBinWriteInstance(RPBinWriter& writer, RPInstance& instance) {
  // An instance that already has a block is not written twice; the caller gets the same number
  // again. Since the instance is registered before any of its fields, a reference back to it from
  // further down ends here instead of going round.
  if (const std::uint32_t known = writer.Find(&instance)) return known;
  const std::uint32_t number = writer.Register(&instance, kInstanceBlockSize);
  RPFieldWriter a(writer, number);
  // Writes four bytes, the last being the zero that ends the literal; the reader compares the
  // first three.
  a.Put(kMagicAt, "kfr", 4);
  InstanceValues(a, instance);
  bool hasLabel = instance.label != nullptr;
  // The label fields have no block of their own, so this switch is the one sign that they hold a
  // label and not just zeros.
  a.Bool16(kHasLabelAt, hasLabel);
  if (instance.label) LabelFields(a, *instance.label);
  // The referenced records, in the order that numbers their blocks.
  InstanceBandFields(a, instance);
  GroupChainField(a, kGroupsAt, instance.groups);
  rpOwnedField(a, kRichTextAt, instance.richText, kRichTextBlockSize,
               [](auto& block, RPRichTextSettings& r) { RichTextFields(block, r); });
  // Comes after the bands: a reference to an object can be written as a number just when the
  // object has its block, and the objects got theirs with the bands.
  rpTableField(a, kTableAt, instance.table);
  if (instance.generators) GenerationFields(a, *instance.generators);
  rpOwnedField(a, kTreeAt, instance.tree, kTreeBlockSize, [](auto& block, RPTreeSettings& t) { TreeFields(block, t); });
  if (instance.templates) TemplateListsFields(a, *instance.templates);
  InstanceAggregateFields(a, instance);
  return number;
}

void rpBinReadInstance(RPBinReader& reader, RPInstance& instance) {
  reader.TakeOnce(1);
  RPFieldReader a(reader, 1, kInstanceBlockSize);
  char magic[4] = {};
  // Single bytes have no byte order, so the mark compares the same whichever order the rest of the
  // stream uses.
  a.Get(kMagicAt, magic, 1);
  a.Get(kMagicAt + 1, magic + 1, 1);
  a.Get(kMagicAt + 2, magic + 2, 1);
  if (std::memcmp(magic, "kfr", 3) != 0) throw RPFormError{};
  // Set before any record is read, so that code that has just the reader can reach the instance
  // being filled.
  reader.instance = &instance;
  // Records name columns before the table is read: its column count is taken first.
  if (const std::uint32_t table = a.Number(kTableAt)) {
    // Looks into the table block without claiming it, since rpTableField takes the block later on.
    // The view asks for 304 bytes, and the count is the 16-bit number at 234. A table with fewer
    // than one column is refused; without a table the count keeps the value the reader started
    // with.
    reader.columnCount = RPFieldReader(reader, table, 304).Get16(234);
    if (reader.columnCount < 1) throw RPFormError{};
  }
  InstanceValues(a, instance);
  // The style was stored as a plain number, so it may hold something that is no style at all. The
  // test covers the range from the first to the last named one; the units get the same test below.
  if (instance.presentationStyle < PresentationStyle::Tabular ||
      instance.presentationStyle > PresentationStyle::GridTree) {
    throw RPFormError{};
  }
  if (instance.units < Units::Engine || instance.units > Units::ThousandthsCm) throw RPFormError{};
  // A copy count of 0 or less is repaired rather than refused: a form with 0 copies is read as 1
  // copy.
  if (instance.print.copies < 1) instance.print.copies = 1;
  bool hasLabel = false;
  a.Bool16(kHasLabelAt, hasLabel);
  // Made before InstanceAggregateFields, whose texts include the label name if a label exists.
  if (hasLabel) {
    instance.label = std::make_unique<RPLabelSettings>();
    LabelFields(a, *instance.label);
  }
  InstanceBandFields(a, instance);
  // The detail, footer and summary bands always exist.
  if (!instance.detail || !instance.footer || !instance.summary) throw RPFormError{};
  GroupChainField(a, kGroupsAt, instance.groups);
  rpOwnedField(a, kRichTextAt, instance.richText, kRichTextBlockSize,
               [](auto& block, RPRichTextSettings& r) { RichTextFields(block, r); });
  rpTableField(a, kTableAt, instance.table);
  // Looks at the seven block numbers without following them. The settings object is made just when
  // one of them is set, so an instance without generators keeps a null pointer, which the writer
  // takes as nothing to store.
  const bool anyGenerator = a.Number(kHtmlTableAt) != 0 || a.Number(kHtmlGenAt) != 0 || a.Number(kXhtmlGenAt) != 0 ||
                            a.Number(kCssGenAt) != 0 || a.Number(kXmlGenAt) != 0 || a.Number(kXsltGenAt) != 0 ||
                            a.Number(kJsGenAt) != 0;
  if (anyGenerator) {
    instance.generators = std::make_unique<RPGeneratorSettings>();
    GenerationFields(a, *instance.generators);
  }
  rpOwnedField(a, kTreeAt, instance.tree, kTreeBlockSize, [](auto& block, RPTreeSettings& t) { TreeFields(block, t); });
  // The trace switch and the trace file count as well as the two lists: an instance that has
  // nothing but a trace file name still needs the object to hold it.
  if (a.Number(kExportListsAt) != 0 || a.Number(kImportListAt) != 0 || a.Get16(kImportTraceAt) != 0 ||
      a.Number(kTraceFileAt) != 0) {
    instance.templates = std::make_unique<RPTemplateLists>();
    TemplateListsFields(a, *instance.templates);
  }
  // Last, as in the writer: the expression lists, their results and the texts follow the records
  // they belong to.
  InstanceAggregateFields(a, instance);
}

}  // namespace rp
