#include "engine/gobs/report_gob.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/band_record.h"
#include "engine/core/clause_parsers.h"
#include "engine/core/compile.h"
#include "engine/core/compile_context.h"
#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/kept_text.h"
#include "engine/core/modify_context.h"
#include "engine/core/recordpane.h"
#include "engine/core/syntax_output.h"
#include "engine/core/syntax_reader.h"
#include "engine/core/tab_order.h"
#include "engine/core/visitor.h"
#include "engine/data/data_buffer.h"
#include "engine/data/nested_report.h"
#include "engine/gobs/tooltip.h"
#include "runtime/files/text_encoding.h"
#include "runtime/files/text_file.h"
#include "runtime/text/text_basics.h"

namespace rp {

using runtime::TokenKind;

namespace {

using P = RPReportPart;
using namespace gob_rows;

constexpr GobRow YesNo(std::u16string_view keyword, std::int32_t* (*number)(RPObjectRecord&)) {
  return {.keyword = keyword, .read = GobRead::YesNoOption, .number = number};
}

constexpr std::array<GobRow, 26> kRows = {{
    kAccessibleDescription<P>,
    kAccessibleName<P>,
    kAccessibleRole<P>,
    kAttributes,
    kName,
    kPointer,
    kBand,
    kTag,
    kType,
    kRequiredX<P>,
    kRequiredY<P>,
    kRequiredHeight<P>,
    kHeightAutosize,
    kRequiredWidth<P>,
    kResizeable,
    kMoveable,
    kVisible,
    {.keyword = u"CRITERIA", .read = GobRead::Text, .text = &rpOwnText<&P::criteria>},
    {.keyword = u"DATAOBJECT", .read = GobRead::Text, .text = &rpOwnText<&P::dataObject>},
    kHideSnakedTracked,
    kSlideLeft,
    kSlideUp,
    {.keyword = u"BORDER", .slot = &rpOwnSlot<&P::border>, .geometry = GobGeometry::Border},
    YesNo(u"NEWPAGE", &rpOwnNumber<&P::newPage>),
    YesNo(u"TRAIL_FOOTER", &rpOwnNumber<&P::trailFooter>),
    YesNo(u"SHOWBACKGROUND", &rpOwnNumber<&P::showBackground>),
}};
constexpr auto kNames = rpGobNames<25>(kRows);
constexpr AttributeGroup kOrder[] = {AttributeGroup::Tooltip};
constexpr std::u16string_view kNestArguments = u"NEST_ARGUMENTS";

// The listed names: the table's and nest_arguments.
std::span<const RPKeywordEntry> AllNames() {
  static const std::vector<RPKeywordEntry> names = [] {
    std::vector<RPKeywordEntry> all(kNames.begin(), kNames.end());
    all.push_back({kNestArguments, static_cast<std::int16_t>(kRows.size()), true});
    std::sort(all.begin(), all.end(), [](const RPKeywordEntry& a, const RPKeywordEntry& b) {
      return runtime::shCompareKeyword(a.name, b.name) < 0;
    });
    return all;
  }();
  return names;
}

bool AcceptComma(runtime::Tokenizer& tokenizer) {
  auto token = tokenizer.Next(TokenKind::Punctuation);
  if (token && token->text == u",") {
    return true;
  }
  if (token) {
    tokenizer.Unget(*token);
  }
  return false;
}

// "(", then ("argument") items separated by optional commas, then ")"; "()" gives no list. `read` reads one
// argument value. False for a malformed list.
template <class ReadValue>
bool ReadNestArguments(runtime::Tokenizer& tokenizer, std::optional<std::vector<AttrRef>>& list, ReadValue read) {
  list.reset();
  if (!tokenizer.Accept(TokenKind::OpenParen)) {
    return false;
  }
  if (tokenizer.Accept(TokenKind::CloseParen)) {
    return true;
  }
  std::vector<AttrRef> arguments;
  while (tokenizer.Accept(TokenKind::OpenParen)) {
    AttrRef value = read();
    if (!value || !tokenizer.Accept(TokenKind::CloseParen)) {
      return false;
    }
    arguments.push_back(std::move(value));
    AcceptComma(tokenizer);
  }
  if (!tokenizer.Accept(TokenKind::CloseParen)) {
    return false;
  }
  list = std::move(arguments);
  return true;
}

int ReadMore(RPCompileContext& context, RPObjectRecord& record, std::u16string_view keyword) {
  if (runtime::shCompareKeyword(keyword, kNestArguments) != 0) {
    return -1;
  }
  const bool read = ReadNestArguments(*context.tokenizer, record.KindPart<P>().nestArguments, [&]() -> AttrRef {
    AttrRef value = rpSyntaxReadAttrExpr(context, 175);
    return value ? rpSyntaxRegisterReferences(context, std::move(value)) : nullptr;
  });
  return read ? 1 : 0;
}

// The counter of report objects that a band's objects take.
enum class Counter : std::uint8_t {
  Detail,
  Header,
  Footer,
  Background,
  Foreground,
  Summary,
  GroupHeader,
  GroupTrailer
};

Counter CounterOf(const RPInstance& instance, const RPBandRecord* band) {
  if (band == instance.detail.get()) {
    return Counter::Detail;
  }
  if (!instance.headers.empty()) {
    return Counter::Header;
  }
  if (band == instance.footer.get()) {
    return Counter::Footer;
  }
  if (band == instance.background.get()) {
    return Counter::Background;
  }
  if (band == instance.foreground.get()) {
    return Counter::Foreground;
  }
  if (band == instance.summary.get()) {
    return Counter::Summary;
  }
  for (const auto& group : instance.groups) {
    if (group->header.get() == band) {
      return Counter::GroupHeader;
    }
    if (group->trailer.get() == band) {
      return Counter::GroupTrailer;
    }
  }
  return Counter::Header;
}

int FinishClause(RPCompileContext& context, RPObjectRecord& record, RPBandRecord*& band) {
  P& part = record.KindPart<P>();
  RPInstance& instance = *context.instance;
  if (part.dataObject.empty()) {
    return 1;
  }
  if (band == nullptr) {
    return 0;  // the link reports the missing band
  }
  if (instance.presentationStyle != PresentationStyle::Composite) {
    part.trailFooter = 1;  // only a composite report can leave its trailing footer out
  }
  instance.state2.Set(State2::HasNestedReports);
  std::uint16_t& counter = context.reportNumbers[static_cast<std::size_t>(CounterOf(instance, band))];
  part.nestedNumber = ++counter;
  return 0;
}

template <class Visit>
void ForEachBand(RPInstance& instance, Visit visit) {
  const auto each = [&](const std::unique_ptr<RPBandRecord>& band) {
    if (band) {
      visit(*band);
    }
  };
  each(instance.detail);
  for (const auto& header : instance.headers) {
    each(header);
  }
  each(instance.footer);
  each(instance.background);
  each(instance.foreground);
  each(instance.summary);
  for (const auto& group : instance.groups) {
    each(group->header);
  }
  for (const auto& group : instance.groups) {
    each(group->trailer);
  }
}

// The longest definition file a nested report loads, in UTF-16 code units; a longer one does not load.
constexpr std::size_t kMaxDefinitionUnits = std::size_t{16} << 20;

// Whether the named definition loads: where the instance's nested reports find theirs (its report file, its
// object libraries), else as a regular file (its encoding by its byte-order mark, else UTF-8 when well-formed) of
// at most kMaxDefinitionUnits that compiles. Devices, pipes and directories never load.
bool DefinitionLoads(RPInstance* instance, std::u16string_view name) {
  if (instance != nullptr && instance->presentation != nullptr &&
      instance->presentation->LoadNestedDefinition(name) != nullptr) {
    return true;  // the loaded instance is only a test, freed at once
  }
  const std::string path = runtime::Utf16ToUtf8(name);
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    return false;
  }
  runtime::TextFileReader reader;
  if (!reader.Open(path, runtime::TextEncoding::Utf8)) {
    return false;
  }
  std::u16string text;
  std::u16string chunk;
  for (int read = 0; (read = runtime::shReadTextChunk(reader, chunk, 65536)) != 0;) {
    if (read < 0 || text.size() + chunk.size() > kMaxDefinitionUnits) {
      return false;
    }
    text += chunk;
  }
  std::u16string compileError;
  return rpCompile(text, &compileError) != nullptr;  // the loaded instance is only a test, freed at once
}

bool InDetail(const RPInstance* instance, const RPObjectRecord& record) {
  return instance != nullptr && record.band != nullptr && record.band == instance->detail.get();
}

constexpr NestedBand kNestedBands[] = {NestedBand::Detail,     NestedBand::Header,      NestedBand::Footer,
                                       NestedBand::Summary,    NestedBand::GroupHeader, NestedBand::GroupTrailer,
                                       NestedBand::Background, NestedBand::Foreground};

}  // namespace

const GobKindTable kReportKind = {
    .kind = ObjectKind::Report,
    .clause = u"report",
    .rows = kRows,
    .names = kNames,
    .readOrder = kOrder,
    .writeOrder = kOrder,
    .listedGroups = kOrder,
    .recordSize = 140,
    .borderWidens = true,
    .keepLoneLinkTarget = false,
    .makePart = []() -> std::unique_ptr<RPGobKindPart> { return std::make_unique<P>(); },
    .readMore = &ReadMore,
    .finishClause = &FinishClause,
    .bordersInLayout = false,
};

int rpParseReportClause(RPCompileContext& context, RPObjectRecord* /*parent*/) {
  return rpParseGobClause(context, kReportKind);
}

std::u16string rpWriteNestArguments(const std::optional<std::vector<AttrRef>>& arguments) {
  if (!arguments || arguments->empty()) {
    return u"?";
  }
  std::u16string text = u"(";
  for (std::size_t i = 0; i < arguments->size(); ++i) {
    if (i > 0) {
      text += u',';
    }
    text += u"(\"";
    text += rpSyntaxEscape((*arguments)[i] ? std::u16string_view((*arguments)[i]->source) : std::u16string_view());
    text += u"\")";
  }
  text += u')';
  return text;
}

void rpRenumberReportObjects(RPInstance& instance) {
  // Each counter's objects keep the order of their numbers (the order in which the compile made them); objects
  // without a number yet follow in band order.
  std::array<std::vector<RPReportPart*>, 8> counters;
  ForEachBand(instance, [&](RPBandRecord& band) {
    for (const auto& record : band.objects) {
      if (record->kind == ObjectKind::Report) {
        counters[static_cast<std::size_t>(CounterOf(instance, &band))].push_back(&record->KindPart<P>());
      }
    }
  });
  for (std::vector<RPReportPart*>& parts : counters) {
    std::stable_sort(parts.begin(), parts.end(), [](const RPReportPart* a, const RPReportPart* b) {
      return (a->nestedNumber == 0 ? 0x10000 : a->nestedNumber) < (b->nestedNumber == 0 ? 0x10000 : b->nestedNumber);
    });
    std::uint16_t number = 0;
    for (RPReportPart* part : parts) {
      part->nestedNumber = ++number;
    }
  }
}

bool rpReportFooterAtPageBottom(const RPInstance& parent, const RPObjectRecord& report) {
  if (report.kind != ObjectKind::Report || report.part == nullptr) return false;
  if (parent.presentationStyle != PresentationStyle::Composite || parent.state2.Has(State2::NestedChildInstance))
    return false;
  if (!parent.state.Has(State::Printing) && !parent.state.Has(State::PrintPreview)) return false;
  return static_cast<const RPReportPart&>(*report.part).trailFooter == 0;
}

void rpShowNestedReportsInPreview(RPInstance& instance) {
  if (!instance.state2.Has(State2::HasNestedReports) || instance.nestedLink ||
      instance.state2.Has(State2::NestedChildInstance) || instance.style.Has(InstanceStyle::NestedChild)) {
    return;
  }
  instance.state.Set(State::PrintPreview);
  // A compiled instance has no window yet: its first paint lays out the preview's pages (rpPaginationCurrent).
  if (instance.presentation != nullptr && instance.window) instance.presentation->RecalcPrintMetrics();
}

void rpReportObjectCreated(RPInstance& instance, RPObjectRecord& created) {
  created.KindPart<P>().nestedNumber = 0;  // the newest object of its counter
  rpRenumberReportObjects(instance);
  instance.state2.Set(State2::HasNestedReports);
  rpBuildColumnTabOrder(instance);  // an instance that holds nested reports has no tab stops
  rpShowNestedReportsInPreview(instance);
  if (instance.state.Has(State::PrintPreview) && instance.presentation != nullptr) {
    instance.presentation->RecalcPrintMetrics();
  }
}

bool RPReportGob::Accept(IRPVisitor& visitor) {
  return visitor.VisitReport(*this);
}

RPAnswer RPReportGob::Describe(RPSyntaxOutput& output, std::u16string_view attribute) {
  RPObjectRecord* record = Record();
  if (record == nullptr) {
    return RPAnswer::Refused;
  }
  if (runtime::shCompareKeyword(attribute, u"ATTRIBUTES") == 0) {
    rpDescribeAttributeNames(output, AllNames(), true, {});
    rpDescribeAttributeNames(output, kTooltipNames, false, {});
    return RPAnswer::Done;
  }
  if (runtime::shCompareKeyword(attribute, kNestArguments) == 0) {
    rpSyntaxWriteText(output, rpWriteNestArguments(record->KindPart<P>().nestArguments));
    return RPAnswer::Done;
  }
  return RPGob::Describe(output, attribute);
}

RPAnswer RPReportGob::Modify(RPModifyContext& context, std::u16string_view attribute) {
  RPObjectRecord* record = Record();
  if (record == nullptr) {
    return RPAnswer::Refused;
  }
  P& part = record->KindPart<P>();
  if (runtime::shCompareKeyword(attribute, kNestArguments) == 0) {
    if (context.instance == nullptr || !context.instance->exprContext) {
      return RPAnswer::Refused;
    }
    std::optional<std::vector<AttrRef>> list;
    const bool read =
        ReadNestArguments(*context.tokenizer, list, [&]() -> AttrRef { return rpModifyReadAttribute(context, 175); });
    if (!read) {
      return RPAnswer::Refused;  // the old list stays
    }
    part.nestArguments = std::move(list);
    return RPAnswer::Done;
  }
  if (runtime::shCompareKeyword(attribute, u"CRITERIA") == 0 ||
      runtime::shCompareKeyword(attribute, u"DATAOBJECT") == 0) {
    std::optional<runtime::Token> token = context.tokenizer->Next(TokenKind::QuotedString);
    if (!token) {
      token = context.tokenizer->Next(TokenKind::Word);
    }
    if (!token) {
      return RPAnswer::Refused;
    }
    if (runtime::shCompareKeyword(attribute, u"CRITERIA") == 0) {
      const bool blank = std::all_of(token->text.begin(), token->text.end(),
                                     [](char16_t c) { return c == u'\t' || c == u'\r' || c == u'\n'; });
      part.criteria = blank ? std::u16string() : std::move(token->text);
      return RPAnswer::Done;
    }
    if (token->text.empty() || !DefinitionLoads(context.instance, token->text)) {
      return RPAnswer::Refused;  // the old definition and its children stay
    }
    if (context.instance != nullptr) {
      DiscardChildren(*context.instance, false);
    }
    part.dataObject = std::move(token->text);
    context.refreshNestedReports = true;
    return RPAnswer::Done;
  }
  const bool detailOnly = runtime::shCompareKeyword(attribute, u"NEWPAGE") == 0 ||
                          runtime::shCompareKeyword(attribute, u"TRAIL_FOOTER") == 0 ||
                          runtime::shCompareKeyword(attribute, u"SHOWBACKGROUND") == 0;
  const bool trailFooter = runtime::shCompareKeyword(attribute, u"TRAIL_FOOTER") == 0;
  if ((detailOnly && !InDetail(context.instance, *record)) ||
      (trailFooter && context.instance != nullptr &&
       context.instance->presentationStyle != PresentationStyle::Composite)) {
    // Outside a composite report the trailing footer is always shown, as the clause has it.
    bool error = false;
    rpSyntaxReadBoolWord(context, error);
    return RPAnswer::Done;  // only a report in the detail band breaks pages, trails footers or shows its background
  }
  const RPAnswer result = RPGob::Modify(context, attribute);
  if (result != RPAnswer::Done) {
    return result;
  }
  for (std::u16string_view layout : {u"X", u"Y", u"WIDTH", u"HEIGHT.AUTOSIZE", u"BORDER", u"SLIDELEFT", u"NEWPAGE",
                                     u"TRAIL_FOOTER", u"SHOWBACKGROUND"}) {
    if (runtime::shCompareKeyword(attribute, layout) == 0) {
      context.refreshNestedReports = true;
    }
  }
  return RPAnswer::Done;
}

void RPReportGob::DiscardChildren(RPInstance& instance, bool removeEntries) {
  RPObjectRecord* record = Record();
  if (record == nullptr || !instance.state2.Has(State2::HasNestedReports) || !instance.table ||
      !instance.table->primary) {
    return;
  }
  P& part = record->KindPart<P>();
  std::int32_t first = instance.table->currentRow;
  std::int32_t end = first + 1;
  if (InDetail(&instance, *record)) {
    first = 0;
    end = instance.table->primary->RowCount();
  }
  RPInstance* const child = part.child;
  // The shared child goes with its entries: every entry that holds it, in whatever row, is emptied first.
  if (child != nullptr) {
    first = 0;
    end = instance.table->primary->RowCount();
  }
  for (std::int32_t row = first; row < end; ++row) {
    for (NestedBand band : kNestedBands) {
      RPNestedEntryList* list = rpNestedEntryList(instance, band, row, false);
      if (list == nullptr) {
        continue;
      }
      if (removeEntries) {
        std::erase_if(*list, [&](const auto& entry) { return entry && entry->report == record; });
        continue;
      }
      for (auto& entry : *list) {
        if (entry && entry->report == record) {
          auto emptied = std::make_unique<RPNestedRowEntry>();
          emptied->report = record;
          emptied->parentRow = entry->parentRow;
          emptied->band = entry->band;
          if (entry->parentRow == part.creatingRow) {
            emptied->flags.Set(NestedEntryFlag::NoRetrieve);
          }
          entry = std::move(emptied);
        }
      }
    }
  }
  if (child == nullptr) return;
  // The next use loads the definition again: no child, and no refusal of the old one.
  part.child = nullptr;
  part.refusal = 0;
  part.childOwnRows = false;
  std::erase_if(instance.nestedChildren, [child](const auto& each) { return each.get() == child; });
}

void RPReportGob::InvalidateAttributes() {
  RPGob::InvalidateAttributes();
  if (RPObjectRecord* record = Record(); record != nullptr && record->KindPart<P>().nestArguments) {
    for (const AttrRef& argument : *record->KindPart<P>().nestArguments) {
      if (argument) {
        argument->evaluate = true;
      }
    }
  }
}

void RPReportGob::Destroy(RPModifyContext& context) {
  if (context.instance != nullptr) {
    DiscardChildren(*context.instance, true);  // no entry is left pointing at the record
  }
  RPGob::Destroy(context);
  if (RPInstance* instance = context.instance) {
    rpRenumberReportObjects(*instance);
    bool any = false;
    ForEachBand(*instance, [&](RPBandRecord& band) {
      any = any || std::any_of(band.objects.begin(), band.objects.end(),
                               [](const auto& each) { return each->kind == ObjectKind::Report; });
    });
    if (!any) {
      instance->state2.Clear(State2::HasNestedReports);
    } else {
      context.refreshNestedReports = true;
    }
  }
}

void RPReportGob::WriteSyntax(RPSyntaxOutput& output) {
  RPObjectRecord* record = Record();
  if (record == nullptr) {
    return;
  }
  const P& part = record->KindPart<P>();
  output.AppendAscii("report(");
  WriteCommonSyntax(output, *record);
  Tooltip()->WriteSyntax(output);
  const std::pair<std::u16string_view, const AttrRef*> geometry[] = {
      {u"x", &part.x}, {u"y", &part.y}, {u"height", &part.height}, {u"width", &part.width}, {u"border", &part.border}};
  for (const auto& [name, value] : geometry) {
    rpSyntaxWriteQuoted(output, *value, name);
  }
  rpWriteYesNoItem(output, u"trail_footer", part.trailFooter != 0);
  if (part.newPage != 0) {
    output.AppendAscii("newpage=yes ");
  }
  if (part.showBackground != 0) {
    output.AppendAscii("showbackground=yes ");
  }
  rpWriteTextItem(output, u"criteria", part.criteria);
  rpWriteTextItem(output, u"dataobject", part.dataObject);
  if (part.nestArguments && !part.nestArguments->empty()) {
    output.AppendAscii("nest_arguments=");
    output.Append(rpWriteNestArguments(part.nestArguments));
  }
  output.Append(u' ');
  rpWriteAccessibleEnd(output, part.accessibleDescription, part.accessibleName, part.accessibleRole);
}

}  // namespace rp
