#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

#include <fmt/format.h>

#include "engine/core/band.h"
#include "engine/core/band_walk.h"
#include "engine/core/clause_parsers.h"
#include "engine/core/column_ref_resolution.h"
#include "engine/core/dependencies.h"
#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/instance_lookup.h"
#include "engine/core/keyword_table.h"
#include "engine/core/modify_context.h"
#include "engine/core/nested_link.h"
#include "engine/core/object_walk.h"
#include "engine/core/recordpane.h"
#include "engine/core/rich_text_settings.h"
#include "engine/core/syntax_reader.h"
#include "engine/core/tab_order.h"
#include "engine/data/data_buffer.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/nested_report.h"
#include "engine/data/table.h"
#include "engine/data/table_retrieve.h"
#include "engine/expr/aggregate_cache.h"
#include "engine/expr/expr_context.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/report_gob.h"
#include "runtime/syntax/tokenizer.h"
#include "runtime/text/message_text.h"
#include "runtime/text/string_table.h"
#include "runtime/text/text_basics.h"

// Modify requests: the grammar of the items, the verbs create, destroy and table, the error text and the work
// done once after the last item.

namespace rp {

using runtime::TokenKind;

namespace {

constexpr std::size_t kItemWordLength = 511;
constexpr std::size_t kNameLength = 389;
constexpr std::u16string_view kNoObjectText = u"There is no Recordpane object to modify.";

// The text's first `limit` units, folded by the keyword rule.
std::u16string Lowered(std::u16string_view text, std::size_t limit) {
  return runtime::shLowerKeyword(text.substr(0, limit));
}

enum class Verb : std::int16_t { Create = 0, Table = 1, Destroy = 2 };

constexpr auto kVerbs = rpKeywordTable({
    {u"CREATE", 0},
    {u"DESTROY", 2},
    {u"TABLE", 1},
});

// The clauses that "create" builds an object from.
enum class CreateClause : std::int16_t {
  Bitmap,
  Button,
  Column,
  Compute,
  Ellipse,
  Graph,
  GroupBox,
  InkPic,
  Line,
  Rectangle,
  Report,
  RoundRectangle,
  TableBlob,
  TableColumn,
  Text,
};

constexpr std::int16_t CC(CreateClause clause) {
  return static_cast<std::int16_t>(clause);
}

constexpr auto kCreateClauses = rpKeywordTable({
    {u"BITMAP", CC(CreateClause::Bitmap)},
    {u"BUTTON", CC(CreateClause::Button)},
    {u"COLUMN", CC(CreateClause::Column)},
    {u"COMPUTE", CC(CreateClause::Compute)},
    {u"ELLIPSE", CC(CreateClause::Ellipse)},
    {u"OVAL", CC(CreateClause::Ellipse)},
    {u"GRAPH", CC(CreateClause::Graph)},
    {u"GROUPBOX", CC(CreateClause::GroupBox)},
    {u"INKPIC", CC(CreateClause::InkPic)},
    {u"LINE", CC(CreateClause::Line)},
    {u"RECTANGLE", CC(CreateClause::Rectangle)},
    {u"REPORT", CC(CreateClause::Report)},
    {u"ROUNDRECTANGLE", CC(CreateClause::RoundRectangle)},
    {u"TABLEBLOB", CC(CreateClause::TableBlob)},
    {u"TABLECOLUMN", CC(CreateClause::TableColumn)},
    {u"TEXT", CC(CreateClause::Text)},
});

int RunObjectClause(RPCompileContext& context, CreateClause clause) {
  switch (clause) {
    case CreateClause::Bitmap:
      return rpParseBitmapClause(context, nullptr);
    case CreateClause::Button:
      return rpParseButtonClause(context, nullptr);
    case CreateClause::Column:
      return rpParseColumnClause(context, nullptr);
    case CreateClause::Compute:
      return rpParseComputeClause(context, nullptr);
    case CreateClause::Ellipse:
      return rpParseEllipseClause(context, nullptr);
    case CreateClause::Graph:
      return rpParseGraphClause(context, nullptr);
    case CreateClause::GroupBox:
      return rpParseGroupBoxClause(context, nullptr);
    case CreateClause::InkPic:
      return rpParseInkPicClause(context, nullptr);
    case CreateClause::Line:
      return rpParseLineClause(context, nullptr);
    case CreateClause::Rectangle:
      return rpParseRectClause(context, nullptr);
    case CreateClause::Report:
      return rpParseReportClause(context, nullptr);
    case CreateClause::RoundRectangle:
      return rpParseRoundRectClause(context, nullptr);
    case CreateClause::TableBlob:
      return rpParseTableBlobClause(context, nullptr);
    case CreateClause::Text:
      return rpParseTextClause(context, nullptr);
    case CreateClause::TableColumn:
      break;
  }
  return 1;
}

bool SummaryHasObjects(const RPInstance& instance) {
  return instance.summary && !instance.summary->objects.empty();
}

}  // namespace

class RPModifyItems {
 public:
  RPModifyItems(RPRecordpane& presentation, RPModifyContext& context)
      : presentation_(presentation), context_(context), lexer_(*context.tokenizer), target_(*context.instance) {}

  void Run() {
    for (;;) {
      if (lexer_.Accept(TokenKind::EndOfText)) {
        return;
      }
      const Step step = Item();
      if (step == Step::Failed) {
        Fail();
        return;
      }
      if (step == Step::Ended) {
        return;
      }
      if (context_.crosstabOwner != nullptr && !context_.after.handledInPlace) {
        context_.after.reloadCrosstabData = true;
      }
      context_.after.handledInPlace = false;
      if (context_.after.stop) {
        return;
      }
    }
  }

 private:
  // What one item did: applied, failed (the request ends with its error text), or applied and the request ends.
  enum class Step : std::uint8_t { Applied, Failed, Ended };

  // Stores the error text of the failing item, which names where the lexer stands.
  void Fail() {
    const auto line = static_cast<std::int32_t>(lexer_.Line());
    const auto column = static_cast<std::int32_t>(lexer_.Column());
    auto text = runtime::MessageText(runtime::string_id::kLineColumnIncorrectSyntax, {line, column});
    if (!text) {
      const std::string fallback =
          fmt::format("Message {} not in resource file.", runtime::string_id::kLineColumnIncorrectSyntax);
      text = runtime::shWiden(fallback);
    }
    context_.errorText = std::move(*text);
  }

  // One item.
  Step Item() {
    auto word = lexer_.Next(TokenKind::Word);
    if (!word) {
      if (const std::optional<Step> step = ColumnNumberItem()) {
        return *step;
      }
      return AllObjectsItem();
    }
    const std::u16string item = Lowered(word->text, kItemWordLength);
    const std::size_t dot = item.find(u'.');
    if (dot == std::u16string::npos) {
      switch (static_cast<Verb>(rpKeywordLookup(item, kVerbs))) {
        case Verb::Create:
          return CreateVerb();
        case Verb::Destroy:
          return DestroyVerb();
        case Verb::Table:
          return TableVerb();
      }
      return Step::Failed;
    }
    const std::u16string_view name = std::u16string_view(item).substr(0, dot);
    const std::u16string_view path = std::u16string_view(item).substr(dot + 1);
    if (name == u"recordpane") {
      return presentation_.Modify(context_, path) == RPAnswer::Done ? Step::Applied : Step::Failed;
    }
    if (presentation_.LookupRecord(name) != nullptr) {
      if (!rpSyntaxSkipEquals(context_)) {
        return Step::Failed;
      }
      if (target_.presentationStyle == PresentationStyle::Label) {
        context_.after.labelRelayout = true;
      }
      RPGob* gob = presentation_.LookupName(name);
      context_.passToDisplay = false;
      if (gob == nullptr || gob->Modify(context_, path) != RPAnswer::Done) {
        return Step::Failed;
      }
      if (context_.crosstabOwner != nullptr && context_.passToDisplay && gob->Record() != nullptr) {
        HandOnToCrosstab(*gob->Record());
      }
      return Step::Applied;
    }
    if (!target_.exprContext && target_.table) {
      rpBuildExprContext(target_);
      context_.exprContext = target_.exprContext.get();
    }
    if (target_.exprContext == nullptr) {
      return Step::Failed;
    }
    const auto column = target_.exprContext->columnNames.find(std::u16string(name));
    if (column == target_.exprContext->columnNames.end() || !rpSyntaxSkipEquals(context_)) {
      return Step::Failed;
    }
    return ModifyColumn(path, column->second) ? Step::Applied : Step::Failed;
  }

  // Through the live column object of the table column, or a temporary one without a record when it has none. True
  // when the change was made.
  bool ModifyColumn(std::u16string_view path, std::int32_t column) {
    const RPTableRecord* table = target_.table.get();
    if (table == nullptr || column < 1 || column >= table->ColumnCount()) {
      return false;
    }
    RPObjectRecord* record = table->columns[static_cast<std::size_t>(column)].columnObject;
    RPGob* live = record != nullptr && !record->name.empty() ? presentation_.LookupName(record->name) : nullptr;
    if (live != nullptr && live->Record() == record) {
      return live->Modify(context_, path) == RPAnswer::Done;
    }
    RPColumnGob temporary(nullptr, static_cast<std::int16_t>(column));
    return temporary.Modify(context_, path) == RPAnswer::Done;
  }

  // "#n" "." path "=" value; none when the item does not begin with a column number.
  std::optional<Step> ColumnNumberItem() {
    auto number = lexer_.Next(TokenKind::ColumnNumber);
    if (!number) {
      return std::nullopt;
    }
    const int n = ColumnNumber(number->text);
    if (!lexer_.Accept(TokenKind::Dot) || n < 0) {
      return Step::Failed;
    }
    auto path = lexer_.Next(TokenKind::Word);
    if (!path || !rpSyntaxSkipEquals(context_)) {
      return Step::Failed;
    }
    if (!ModifyColumn(Lowered(path->text, kNameLength), n)) {
      return Step::Failed;
    }
    if (target_.presentationStyle == PresentationStyle::Label) {
      context_.after.labelRelayout = true;
    }
    return Step::Applied;
  }

  // The column that a column-number token names: 1 to count - 1 and not removed; -1 otherwise.
  int ColumnNumber(std::u16string_view digits) const {
    const RPTableRecord* table = target_.table.get();
    if (table == nullptr || digits.empty() || digits.size() > 5) {
      return -1;
    }
    const std::int32_t n = rpSyntaxWholeNumber(digits);
    if (n < 1 || n >= table->ColumnCount() || table->columns[static_cast<std::size_t>(n)].IsDropped()) {
      return -1;
    }
    return n;
  }

  // "*" "." rest: the rest applied to every named object; the request ends there.
  Step AllObjectsItem() {
    auto star = lexer_.Next(TokenKind::Punctuation);
    if (!star) {
      return Step::Failed;
    }
    if (star->text != u"*" || lexer_.CurrentChar() != u'.') {
      lexer_.Unget(*star);
      return Step::Failed;
    }
    if (presentation_.applyingToAllObjects_) {
      return Step::Failed;
    }
    const std::u16string rest(lexer_.Rest().substr(1));
    std::vector<std::u16string> names;
    rpForEachBandRecord(target_, [&](RPBandRecord& band) {
      for (const auto& record : band.objects) {
        if (!record->name.empty()) {
          names.push_back(record->name);
        }
      }
    });
    presentation_.applyingToAllObjects_ = true;
    for (const std::u16string& name : names) {
      // An object that does not take the change is passed over.
      (void)presentation_.ModifyRequest(name + u"." + rest);
    }
    presentation_.applyingToAllObjects_ = false;
    return Step::Ended;
  }

  Step CreateVerb() {
    auto word = lexer_.Next(TokenKind::Word);
    if (!word) {
      return Step::Failed;
    }
    const std::int16_t code = rpKeywordLookup(word->text, kCreateClauses);
    if (code < 0) {
      return Step::Failed;
    }
    const auto clause = static_cast<CreateClause>(code);
    RPCompileContext& compile = context_.compile;
    compile.exprContext = target_.exprContext.get();
    if (clause == CreateClause::TableColumn) {
      // One pair of parentheses: the column definition's own.
      if (lexer_.CurrentChar() != u'(' || rpAddTableColumn(compile) != 0) {
        return Step::Failed;
      }
      context_.exprContext = target_.exprContext.get();
      return Step::Applied;
    }
    if (!lexer_.Accept(TokenKind::OpenParen)) {
      return Step::Failed;
    }
    // A crosstab makes its own columns only while it rebuilds its result objects.
    const bool crosstab =
        target_.presentationStyle == PresentationStyle::Crosstab && !target_.state3.Has(State3::CrosstabRebuilding);
    if (crosstab && (clause == CreateClause::Column || clause == CreateClause::InkPic ||
                     clause == CreateClause::Report || clause == CreateClause::TableBlob)) {
      return Step::Failed;
    }
    // The new record is the one that was not there before: appended to its band, or, in the label style, linked
    // before the label copies that end the detail band.
    std::unordered_set<const RPObjectRecord*> before;
    rpForEachBandRecord(target_, [&](RPBandRecord& band) {
      for (const auto& each : band.objects) before.insert(each.get());
    });
    const bool hadBackground = target_.background != nullptr;
    const bool hadForeground = target_.foreground != nullptr;
    const bool summaryHadObjects = SummaryHasObjects(target_);
    if (RunObjectClause(compile, clause) != 0) {
      return Step::Failed;
    }
    RPObjectRecord* created = nullptr;
    rpForEachBandRecord(target_, [&](RPBandRecord& band) {
      for (const auto& each : band.objects) {
        if (created == nullptr && !before.contains(each.get())) created = each.get();
      }
    });
    if (created != nullptr) {
      for (char16_t& c : created->name) {
        c = runtime::shFoldKeywordChar(c);
      }
      RPBand* band = presentation_.FindBandById(created->band);
      RPGob* gob = band != nullptr ? band->CreateGob(*created) : nullptr;
      presentation_.RegisterObject(*created, gob);
      if (created->kind == ObjectKind::Report) {
        rpReportObjectCreated(target_, *created);
      }
      if (created->kind == ObjectKind::Column) {
        rpBuildColumnTabOrder(target_);
        context_.QueueEditorUpdate(created);
      }
      rpRegisterObjectDependencies(target_, *created);
      if (created->kind != ObjectKind::Report) {
        rpRedrawObject(target_, created, -1, true);
      }
    }
    if (!lexer_.Accept(TokenKind::CloseParen)) {
      return Step::Failed;  // the object stays created
    }
    if (target_.gridLayout) {
      // Stale, so that whoever reads it next (a crosstab's rebuild reads its definition copy's) builds it anew.
      presentation_.MarkGridLayoutStale();
      context_.after.rebuildGridLayout = true;
    }
    if (hadBackground != (target_.background != nullptr) || hadForeground != (target_.foreground != nullptr) ||
        summaryHadObjects != SummaryHasObjects(target_)) {
      if (target_.presentation) {
        target_.presentation->PaintSetClientSize(target_.view.clientWidth, target_.view.clientHeight);
      }
      context_.after.relayout = summaryHadObjects != SummaryHasObjects(target_) || context_.after.relayout;
    }
    if (target_.presentationStyle == PresentationStyle::Label) {
      context_.after.labelRelayout = true;
    }
    return Step::Applied;
  }

  Step DestroyVerb() {
    auto word = lexer_.Next(TokenKind::Word);
    if (!word) {
      if (auto number = lexer_.Next(TokenKind::ColumnNumber)) {
        lexer_.Unget(*number);
      }
      return Step::Failed;
    }
    const std::u16string name = Lowered(word->text, kNameLength);
    const bool summaryHadObjects = SummaryHasObjects(target_);
    if (name == u"column") {
      RemoveColumn();
    } else {
      RPObjectRecord* record = presentation_.LookupRecord(name);
      if (record == nullptr) {
        return Step::Failed;
      }
      presentation_.DestroyObject(record, context_);
      context_.widestExtentChanged = true;
    }
    if (target_.table) {
      target_.sparseColumns =
          rpResolveColumnRefList(target_.sparseNames, target_.table->columns,
                                 [&](std::u16string_view lowerName) { return presentation_.LookupRecord(lowerName); });
      target_.table->currentColumn = -1;
    }
    if (target_.gridLayout) {
      context_.after.rebuildGridLayout = true;
    }
    if (summaryHadObjects != SummaryHasObjects(target_)) {
      context_.after.relayout = true;
    }
    return Step::Applied;
  }

  // "destroy column" name-or-#n: no column of that name or number is no error.
  void RemoveColumn() {
    RPTableRecord* table = target_.table.get();
    int n = -1;
    if (auto number = lexer_.Next(TokenKind::ColumnNumber)) {
      n = ColumnNumber(number->text);
    } else if (auto word = lexer_.Next(TokenKind::Word)) {
      if (!target_.exprContext && table != nullptr) {
        rpBuildExprContext(target_);
      }
      if (target_.exprContext) {
        const auto found = target_.exprContext->columnNames.find(Lowered(word->text, kNameLength));
        if (found != target_.exprContext->columnNames.end()) {
          n = found->second;
        }
      }
    }
    if (table == nullptr || n < 1 || target_.presentationStyle == PresentationStyle::Crosstab) {
      return;
    }
    RPColumnDef& column = table->columns[static_cast<std::size_t>(n)];
    if (column.columnObject != nullptr) {
      presentation_.DestroyObject(column.columnObject, context_);
    }
    presentation_.ResetColumnValues(n);
    for (RPDataBuffer* buffer : {static_cast<RPDataBuffer*>(table->deleted.get()),
                                 static_cast<RPDataBuffer*>(table->filter.get()), table->primary.get()}) {
      if (buffer == nullptr) {
        continue;
      }
      for (std::int32_t row = 0; row < buffer->RowCount(); ++row) {
        buffer->FreeItem(row, n);
        buffer->DropOriginal(row, n);
      }
    }
    if (column.compute) {
      --table->computedColumns;
    }
    if (column.type == ColumnType::Blob) {
      --table->blobColumns;
    }
    std::erase(table->keyColumns, static_cast<std::int16_t>(n));
    column = RPColumnDef{};
    column.number = n;
    column.flagsB.Set(ColumnFlagB::FreeSlot);
    ++table->freeColumnSlots;
    rpBuildExprContext(target_);
    context_.exprContext = target_.exprContext.get();
    context_.compile.exprContext = context_.exprContext;
  }

  Step TableVerb() {
    RPTable* table = presentation_.Table();
    if (table == nullptr) {
      return Step::Failed;
    }
    return table->ModifyDefinition(context_) == RPAnswer::Done ? Step::Applied : Step::Failed;
  }

  // A change of a template object of a crosstab's definition copy that the object can carry over reaches the
  // crosstab's result objects made from it, in the order they were made, and the crosstab is not pivoted again.
  void HandOnToCrosstab(RPObjectRecord& record) {
    RPInstance& crosstab = *context_.crosstabOwner;
    if (!crosstab.presentation) return;
    RPObjectRecord* first = nullptr;
    for (const RPCrosstabResult& made : record.crosstabResults) {
      if (crosstab.presentation->FindObjectRecord(made.record) == nullptr) continue;  // gone since the rebuild
      if (made.record->kind == ObjectKind::Column) {
        // The result's editor is made again; the crosstab's own requests queue it, so the redirect is lifted.
        RPInstance* const owner = std::exchange(context_.crosstabOwner, nullptr);
        context_.QueueEditorUpdate(made.record);
        context_.crosstabOwner = owner;
      }
      crosstab.presentation->ModifyCrosstabGob(*made.record, record, first);
      if (first == nullptr) first = made.record;
    }
    context_.after.handledInPlace = true;
    rpInvalidate(crosstab, nullptr, true);
  }

  RPRecordpane& presentation_;
  RPModifyContext& context_;
  runtime::Tokenizer& lexer_;
  RPInstance& target_;
};

void RPRecordpane::ModifyVerb(RPModifyContext& context) {
  RPModifyItems(*this, context).Run();
}

namespace {

// The work that the items asked for, once, in its fixed order.
void RunAfterModifyWork(RPInstance& instance, RPModifyContext& context, std::u16string_view request) {
  const RPAfterModifyFlags& after = context.after;
  if (after.reloadCrosstabData && instance.presentation) {
    // The changed definition pivots the kept source rows again; rows that cannot be read leave it as it was.
    instance.presentation->NotifyProgress(runtime::string_id::kReadingData);
    if (instance.presentation->ReloadCrosstabSource() && instance.table) {
      rpArrangeRetrievedRows(instance, *instance.table);
    } else {
      instance.presentation->NotifyProgress(runtime::string_id::kReady);
    }
    instance.state2.Clear(State2::BuildInProgress);
  }
  // A change of alignment or background leaves a drop-down's rows as they are; any other change may need them.
  const bool keepDropDownRows = request.find(u"alignment") != std::u16string_view::npos ||
                                request.find(u"background") != std::u16string_view::npos;
  for (RPObjectRecord* record : context.pendingEditors) {
    // The editor may raise events that destroy objects: the record is used only while it is still registered.
    if (!instance.presentation || instance.presentation->FindObjectRecord(record) == nullptr) continue;
    // Ink-edit and rich-text columns are given their editors by CreateEditControl, as every other column.
    instance.presentation->CreateEditControl(*record, true);
    if (!keepDropDownRows && instance.table && instance.presentation) {
      instance.presentation->ShareDropDownConnection(record, instance.table->hostTransaction);
    }
  }
  if (after.recomputeAggregates) {
    rpMarkAggregatesDirty(instance);
  }
  if (after.labelRelayout && instance.presentation) {
    instance.presentation->RelayoutLabels();
  }
  if (after.refreshGridService && instance.presentation) {
    instance.presentation->RefreshGridService();
  }
  if (after.rebuildGridLayout && instance.presentation) {
    instance.presentation->RebuildGridLayout();
  } else if (after.arrangeGridColumns && instance.presentation) {
    instance.presentation->ArrangeGridColumns();
  }

  if ((after.relayout || after.scrollBars || context.widestExtentChanged) && instance.presentation) {
    instance.presentation->InvalidateLayout();
    instance.presentation->RecalcPrintMetrics();
    if (context.widestExtentChanged) rpComputeMaxObjectRight(instance);
    instance.presentation->UpdateScrollBars();
    instance.presentation->ComputeVisibleRows();
    rpInvalidate(instance, nullptr, true);
  }
  if (context.refreshNestedReports && instance.state2.Has(State2::HasNestedReports)) {
    rpMarkNestedReportsStale(instance);  // every nested report is measured again
  }
  if (instance.presentationStyle == PresentationStyle::RichText && instance.presentation) {
    // A changed definition prepares the object again: the document's window learns its fields anew, and its pages
    // follow.
    instance.presentation->RebuildNameTables();
    rpRichTextRelayout(instance);
  }
}

}  // namespace

std::optional<std::u16string> RPRecordpane::ModifyRequest(std::u16string_view request) {
  RPInstance* target = &instance_;
  std::optional<RPNestedReport> nested;
  if (instance_.state2.Has(State2::NestedChildInstance) && instance_.nestedLink &&
      instance_.nestedLink->parent != nullptr && instance_.nestedLink->useCount == 0 &&
      !instance_.state2.Has(State2::BuildInProgress)) {
    // The shared definition of a nested report is modified through the child of parent row 0; without one
    // nothing is applied, and that is an error.
    const RPNestedLink& link = *instance_.nestedLink;
    target = nested.emplace(true).Attach(*link.parent, link.nestedNumber - 1, 0, static_cast<NestedBand>(link.band));
    if (target == nullptr) {
      return std::u16string(kNoObjectText);
    }
  }
  RPInstance& instance = *target;
  instance.state.Set(State::SyntaxModified);
  // A crosstab with a compiled definition copy changes the copy, which its result is made from; the changes that
  // the copy cannot carry over in place make the crosstab pivot its source rows again afterwards.
  RPInstance* copy = instance.presentationStyle == PresentationStyle::Crosstab &&
                             !instance.state2.Has(State2::BuildInProgress) &&
                             !instance.state2.Has(State2::CrosstabStaticMode)
                         ? instance.crosstabSource.get()
                         : nullptr;
  if (copy != nullptr && !copy->presentation) copy = nullptr;
  RPInstance& modified = copy != nullptr ? *copy : instance;
  if (copy != nullptr) copy->state.Set(State::SyntaxModified);

  if (!modified.exprContext && modified.table) {
    rpBuildExprContext(modified);
  }
  runtime::Tokenizer lexer{std::u16string(request)};
  RPModifyContext context;
  context.tokenizer = &lexer;
  context.instance = &modified;
  context.resultOwner = &instance;
  context.crosstabOwner = copy != nullptr ? &instance : nullptr;
  context.crosstabSecond = instance.crosstabSource.get();
  context.exprContext = modified.exprContext.get();
  context.compile.tokenizer = &lexer;
  context.compile.instance = &modified;
  context.compile.exprContext = context.exprContext;

  (copy != nullptr ? *copy->presentation : *this).ModifyVerb(context);
  RunAfterModifyWork(instance, context, request);
  if (nested) {
    // The child's buffers go back into the parent row before the scope's release empties them.
    nested->StoreChild();
  }
  if (!instance_.state2.Has(State2::NestedChildInstance)) {
    RepaintNow();
  }
  return std::move(context.errorText);
}

std::optional<std::u16string> rpModifyInstance(RPInstance* instance, std::u16string_view request) {
  RPRecordpane* presentation = nullptr;
  if (!rpInstanceFromHandle(instance, presentation) || presentation == nullptr) {
    return std::u16string(kNoObjectText);
  }
  return presentation->ModifyRequest(request);
}

std::optional<std::u16string> rpModify(platform::Hwnd window, std::u16string_view request) {
  RPRecordpane* presentation = nullptr;
  if (!rpInstanceFromWindow(window, presentation) || presentation == nullptr) {
    return std::u16string(kNoObjectText);
  }
  return presentation->ModifyRequest(request);
}

}  // namespace rp
