#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/band.h"
#include "engine/core/column_ref_resolution.h"
#include "engine/core/group.h"
#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/kept_text.h"
#include "engine/core/label_settings.h"
#include "engine/core/modify_context.h"
#include "engine/core/nested_link.h"
#include "engine/core/object_walk.h"
#include "engine/core/recordpane.h"
#include "engine/core/recordpane_properties.h"
#include "engine/core/recordpane_property_rules.h"
#include "engine/core/rich_text_settings.h"
#include "engine/core/settings_objects.h"
#include "engine/core/syntax_reader.h"
#include "engine/core/tree_settings.h"
#include "engine/data/query_mode.h"
#include "engine/data/table.h"
#include "engine/data/table_record.h"
#include "engine/data/table_retrieve.h"
#include "engine/expr/expr_context.h"
#include "engine/gobs/crosstab_gob.h"
#include "platform/window/window_system.h"
#include "runtime/syntax/tokenizer.h"
#include "runtime/text/text_basics.h"

// The modify of the presentation's own properties ("recordpane." paths). The presentation, and each member object
// it hands a path to, reads the "=" itself.

namespace rp {

using runtime::TokenKind;

namespace {

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// An optionally signed whole number, or a quoted one.
bool ReadNumber(RPModifyContext& context, std::int32_t& value) {
  return RPObject::ReadCoordinate(context, value);
}

// Whether the query-mode properties may be changed: not for the graph, crosstab and rich-text styles (nor the
// label style, unless `labelAllowed`), a nested report attached to a parent, a detail of several rows, or a table
// whose source is no SELECT statement.
bool QueryPropertiesAllowed(const RPInstance& instance, bool labelAllowed) {
  switch (instance.presentationStyle) {
    case PresentationStyle::Label:
      if (!labelAllowed) return false;
      break;
    case PresentationStyle::Graph:
    case PresentationStyle::Crosstab:
    case PresentationStyle::RichText:
      return false;
    default:
      break;
  }
  if (instance.nestedLink != nullptr && instance.nestedLink->parent != nullptr) return false;
  return instance.rowsPerDetail <= 1 && instance.table != nullptr && instance.table->sourceKind == SourceKind::Sql;
}

// Reads the value into the row's field, as its kind and modify columns say. Done when applied.
RPAnswer ModifyField(RPInstance& instance, RPModifyContext& context, const RPRecordpaneProperty& row) {
  RPPropertyParts parts = rpPropertyPartsOf(instance);
  const bool optional = row.modifyValue == RPModifyValue::Optional;
  switch (row.kind) {
    case RPPropertyKind::Number: {
      std::int32_t number = 0;
      if (!ReadNumber(context, number)) {
        return optional ? RPAnswer::Done : RPAnswer::Refused;
      }
      if (row.normal != nullptr) {
        number = row.normal(number);
      }
      if (row.modifyRange.Holds(number)) {
        row.set(parts, number);
      }
      return RPAnswer::Done;
    }
    case RPPropertyKind::YesNo: {
      // Any value but a yes/no word fails the item and changes nothing.
      bool error = false;
      const bool on = rpSyntaxReadBoolWord(context, error);
      if (error) {
        return RPAnswer::Refused;
      }
      row.set(parts, on ? 1 : 0);
      return RPAnswer::Done;
    }
    case RPPropertyKind::Text: {
      std::u16string* field = row.text(parts);
      if (field == nullptr) {
        return RPAnswer::Refused;
      }
      auto text = rpSyntaxModifyReadString(context);
      if (!text) {
        return optional ? RPAnswer::Done : RPAnswer::Refused;
      }
      *field = std::move(*text);
      return RPAnswer::Done;
    }
    case RPPropertyKind::None:
      break;
  }
  return RPAnswer::Refused;
}

}  // namespace

RPAnswer RPRecordpane::Modify(RPModifyContext& context, std::u16string_view attribute) {
  if (ModifyProperty(context, attribute) != RPAnswer::Done) {
    return RPAnswer::Refused;
  }
  // A band or group that changed its height or sizing is laid out again.
  if (context.after.bandChanged && !instance_.state2.Has(State2::BuildInProgress)) {
    context.after.relayout = true;
  }
  return RPAnswer::Done;
}

RPAnswer RPRecordpane::ModifyCrosstabProperty(RPModifyContext& context, std::u16string_view path, bool inCopyToo) {
  RPInstance* const crosstab = std::exchange(context.crosstabOwner, nullptr);
  RPRecordpane& shown = *crosstab->presentation;
  RPAnswer result = RPAnswer::Done;
  if (inCopyToo) {
    // The copy reads the value; the crosstab reads the same text again.
    runtime::Tokenizer& lexer = *context.tokenizer;
    const std::size_t start = lexer.Position();
    result = ModifyProperty(context, path);
    if (result == RPAnswer::Done) {
      runtime::Tokenizer value{std::u16string(lexer.Text().substr(start, lexer.Position() - start))};
      context.tokenizer = &value;
      result = shown.ModifyProperty(context, path);
      context.tokenizer = &lexer;
    }
  } else {
    result = shown.ModifyProperty(context, path);
  }
  context.crosstabOwner = crosstab;
  // Changed where it is shown: the crosstab's rows need not be pivoted again.
  if (result == RPAnswer::Done) context.after.handledInPlace = true;
  return result;
}

RPAnswer RPRecordpane::ModifyProperty(RPModifyContext& context, std::u16string_view path) {
  RPInstance& instance = instance_;
  runtime::Tokenizer& lexer = *context.tokenizer;

  // Header band by number: "header" "[" N "]" "." word "=" value.
  if (path == u"header") {
    if (const RPNumberedHeaderPath header = rpReadNumberedHeaderPath(lexer, *this); header.given) {
      if (header.band == nullptr || header.band->Modify(context, header.attribute) != RPAnswer::Done) {
        return RPAnswer::Refused;
      }
      context.after.bandChanged = true;
      return RPAnswer::Done;
    }
  }

  const std::size_t dot = path.find(u'.');
  if (dot != std::u16string_view::npos && dot + 1 < path.size() && IsDigit(path[dot + 1])) {
    const std::u16string_view kind = path.substr(0, dot);
    int level = 0;
    std::u16string_view attribute;
    if ((kind != u"header" && kind != u"trailer") || !rpSplitGroupBandPath(path.substr(dot + 1), level, attribute) ||
        instance.groups.empty() || static_cast<std::size_t>(std::max(level, 1)) > instance.groups.size()) {
      return RPAnswer::Refused;
    }
    RPGroup* group = FindGroupEntry(instance.groups[static_cast<std::size_t>(std::max(level, 1) - 1)].get());
    if (group == nullptr) {
      return RPAnswer::Refused;
    }
    const std::u16string full = std::u16string(kind) + u"." + std::u16string(attribute);
    if (group->Modify(context, full) != RPAnswer::Done) {
      return RPAnswer::Refused;
    }
    context.after.bandChanged = true;
    return RPAnswer::Done;
  }

  std::u16string_view rest;
  const RPSection section = rpPropertySection(path, rest);
  if (section == RPSection::Tree) {
    if (!instance_.tree) return RPAnswer::Refused;
    return rpModifyTreeSetting(context, instance_, rest);
  }
  RPObject* member = SectionMember(section, path, rest);
  // A crosstab retrieves with its own statement and sorts and filters its own rows: a new statement, sort or
  // filter reaches the crosstab as well as its definition copy.
  if (member != nullptr && section == RPSection::Table &&
      (rest == u"select" || rest == u"procedure" || rest == u"sort" || rest == u"filter") &&
      context.crosstabOwner != nullptr && context.crosstabOwner != &instance && context.crosstabOwner->presentation) {
    return ModifyCrosstabProperty(context, path, true);
  }
  // Member objects read the "=" themselves, so that an attribute that is not theirs can still be one of the
  // presentation's own.
  if (member != nullptr) {
    const RPAnswer result = member->Modify(context, rest);
    if (result != RPAnswer::NotMine) {
      if (result == RPAnswer::Done && section != RPSection::Table && section != RPSection::Generator) {
        context.after.bandChanged = true;
      }
      return result;
    }
  }

  const RPRecordpaneProperty* row = rpFindRecordpaneProperty(path);
  if (row != nullptr && context.crosstabOwner != nullptr && context.crosstabOwner != &instance &&
      context.crosstabOwner->presentation && row->share != RPCrosstabShare::CopyOnly) {
    return ModifyCrosstabProperty(context, path, row->share == RPCrosstabShare::Both);
  }
  if (row == nullptr || !rpSyntaxSkipEquals(context)) {
    return RPAnswer::Refused;
  }
  switch (row->after) {
    case RPAfterChange::None:
      break;
    case RPAfterChange::Relayout:
      context.after.relayout = true;
      break;
    case RPAfterChange::HandledInPlace:
      context.after.handledInPlace = true;
      break;
    case RPAfterChange::LabelRelayout:
      if (!instance.label) {
        instance.label = std::make_unique<RPLabelSettings>();
      }
      context.after.labelRelayout = true;
      break;
  }
  if (row->modify != nullptr) {
    return row->modify(*this, context, *row);
  }
  // The keywords that a modify refuses fail the item.
  if (row->modifyValue == RPModifyValue::Refused) {
    return RPAnswer::Refused;
  }
  return ModifyField(instance, context, *row);
}

RPAnswer rpModifyPictureFile(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row) {
  pane.ReleaseBackgroundPicture();
  return ModifyField(pane.Instance(), context, row);
}

RPAnswer rpModifyTimerInterval(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty&) {
  std::int32_t number = 0;
  if (!ReadNumber(context, number)) {
    return RPAnswer::Refused;
  }
  pane.Instance().timerInterval = number == 0 ? 60000 : number;
  pane.RestartObjectTimer();
  return RPAnswer::Done;
}

RPAnswer rpModifyCanUseDefaultPrinter(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty&) {
  RPPrintSettings& print = pane.Instance().print;
  // The flag changes only while a printer is named; otherwise the value is read and nothing changes.
  bool error = false;
  const bool on = rpSyntaxReadBoolWord(context, error);
  if (error) {
    return RPAnswer::Refused;
  }
  if (!print.printerName.empty()) {
    on ? print.flags.Set(PrintFlag::CanUseDefaultPrinter) : print.flags.Clear(PrintFlag::CanUseDefaultPrinter);
  }
  return RPAnswer::Done;
}

RPAnswer rpModifyPrinterName(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty&) {
  RPPrintSettings& print = pane.Instance().print;
  // Naming the first printer lets the default printer stand in for it; a later name keeps the choice made
  // since with "PRINT.CANUSEDEFAULTPRINTER".
  const bool named = !print.printerName.empty();
  if (auto text = rpSyntaxModifyReadString(context)) {
    print.printerName = std::move(*text);
  }
  if (!named) print.flags.Set(PrintFlag::CanUseDefaultPrinter);
  return RPAnswer::Done;
}

// A left or right margin (variant 1) also makes a grid layout again.
RPAnswer rpModifyPrintMargin(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row) {
  RPInstance& instance = pane.Instance();
  if (ModifyField(instance, context, row) != RPAnswer::Done) {
    return RPAnswer::Refused;
  }
  context.after.relayout = true;
  if (row.variant == 1 && instance.gridLayout) {
    context.after.rebuildGridLayout = true;
  }
  return RPAnswer::Done;
}

RPAnswer rpModifyPrintOrientation(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty&) {
  std::int32_t number = 0;
  if (!ReadNumber(context, number)) {
    return RPAnswer::Refused;
  }
  if (number >= 0 && number <= 3) {
    pane.Instance().print.orientation = static_cast<std::int16_t>(number);
    context.after.relayout = true;
  }
  return RPAnswer::Done;
}

RPAnswer rpModifyCustomPageSize(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row) {
  std::int32_t number = 0;
  if (!ReadNumber(context, number) || number <= 0) {
    return RPAnswer::Refused;
  }
  RPPropertyParts parts = rpPropertyPartsOf(pane.Instance());
  row.set(parts, number);
  return RPAnswer::Done;
}

RPAnswer rpModifyCopies(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty&) {
  std::int32_t number = 0;
  if (ReadNumber(context, number) && number >= 0) {
    pane.Instance().print.copies = static_cast<std::int16_t>(std::clamp(number, 1, 32767));
  }
  return RPAnswer::Done;
}

// The variant is the scroll axis: 0 vertical, 1 horizontal, 2 the horizontal one of the second pane.
RPAnswer rpModifyScrollPosition(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row) {
  std::int32_t number = 0;
  if (!ReadNumber(context, number)) return RPAnswer::Refused;
  pane.ScrollToPosition(row.variant, number);
  return RPAnswer::Done;
}

RPAnswer rpModifyScrollSplit(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty&) {
  std::int32_t number = 0;
  if (!ReadNumber(context, number)) return RPAnswer::Refused;
  pane.SetSplitPosition(number);
  return RPAnswer::Done;
}

RPAnswer rpModifyPointer(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty&) {
  RPInstance& instance = pane.Instance();
  if (!instance.exprContext && instance.table) {
    rpBuildExprContext(instance);
  }
  AttrRef pointer = rpModifyReadAttribute(context, attr_kind::kPointer);
  if (!pointer) {
    return RPAnswer::Refused;  // a value that does not compile is an error in a modify
  }
  instance.mousePointer = std::move(pointer);
  pane.UpdatePointerAtCursor();
  context.after.handledInPlace = true;
  return RPAnswer::Done;
}

RPAnswer rpModifyPushCutObjects(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty&) {
  // An unreadable value clears the flag and fails the item.
  bool error = false;
  const bool on = rpSyntaxReadBoolWord(context, error);
  pane.Instance().state3.Set(State3::PushCutObjects, on && !error);
  return error ? RPAnswer::Refused : RPAnswer::Done;
}

RPAnswer rpModifyPreviewRulers(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row) {
  if (ModifyField(pane.Instance(), context, row) != RPAnswer::Done) return RPAnswer::Refused;
  context.after.relayout = true;
  return RPAnswer::Done;
}

RPAnswer rpModifyPrintPreview(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty&) {
  RPInstance& instance = pane.Instance();
  bool error = false;
  const bool on = rpSyntaxReadBoolWord(context, error);
  if (error) {
    return RPAnswer::Refused;
  }
  // The document's window turns its preview itself; before there is one, the flag waits for it.
  if (instance.presentationStyle == PresentationStyle::RichText) {
    if (instance.window && platform::IsWindow(instance.window)) {
      platform::SendMessage(instance.window, kRichTextPrintPreview, on ? 1 : 0, 0);
    } else {
      instance.state.Set(State::PrintPreview, on);
    }
    return RPAnswer::Done;
  }
  // Nested reports and labels are shown only as pages: their preview stays on.
  if (!on &&
      (instance.state2.Has(State2::HasNestedReports) || instance.presentationStyle == PresentationStyle::Label)) {
    return RPAnswer::Refused;
  }
  instance.state.Set(State::PrintPreview, on);
  context.after.relayout = true;
  if (instance.gridLayout) {
    context.after.arrangeGridColumns = true;
  }
  return RPAnswer::Done;
}

RPAnswer rpModifyPreviewZoom(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty&) {
  RPInstance& instance = pane.Instance();
  std::int32_t number = 0;
  if (ReadNumber(context, number) && number <= 32000) {
    // A negative zoom fits the whole page into the window: the preview's layout works the fit out, and until
    // then what is laid out and drawn keeps the zoom it had, never a negative scale.
    instance.previewZoomFits = number < 0;
    if (number >= 0) instance.previewZoom = static_cast<std::int16_t>(number);
    context.after.relayout = instance.state.Has(State::PrintPreview) || context.after.relayout;
  }
  return RPAnswer::Done;
}

RPAnswer rpModifyZoom(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty&) {
  RPInstance& instance = pane.Instance();
  std::int32_t number = 0;
  if (ReadNumber(context, number) && number <= 32000 && instance.presentationStyle != PresentationStyle::Graph &&
      instance.presentationStyle != PresentationStyle::Ole) {
    instance.zoom = static_cast<std::int16_t>(number);
    // The rows are laid out anew at the new scale, from the top.
    instance.view.vScrollPos = 0;
    context.after.relayout = true;
    // Fonts, pens and their measures were made for the old scale: they are made again for the new one, and the
    // nested reports are measured again.
    if (instance.presentation != nullptr) {
      instance.presentation->ReleasePaintResources(instance.state2.Has(State2::HasNestedReports));
      instance.presentation->InvalidateAllAttributes();
    }
    context.refreshNestedReports = true;
  }
  return RPAnswer::Done;
}

RPAnswer rpModifyProcessing(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty&) {
  RPInstance& instance = pane.Instance();
  std::int32_t number = 0;
  if (!ReadNumber(context, number)) {
    return RPAnswer::Done;
  }
  if (instance.presentationStyle == PresentationStyle::Crosstab || number < 0 || number > 9) {
    return RPAnswer::Refused;
  }
  instance.presentationStyle = static_cast<PresentationStyle>(number);
  return RPAnswer::Done;
}

RPAnswer rpModifyReadOnly(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row) {
  RPInstance& instance = pane.Instance();
  if (instance.presentationStyle == PresentationStyle::Crosstab) {
    return RPAnswer::Refused;
  }
  return ModifyField(instance, context, row);
}

RPAnswer rpModifyReplaceTabWithSpace(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row) {
  RPInstance& instance = pane.Instance();
  rpInvalidate(instance, nullptr, true);
  return ModifyField(instance, context, row);
}

RPAnswer rpModifySelected(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty&) {
  std::optional<std::u16string> text = rpSyntaxModifyReadString(context);
  if (!text) text = rpSyntaxReadWord(context);
  return pane.ParseSelection(text ? std::optional<std::u16string_view>(*text) : std::nullopt) == 1 ? RPAnswer::Done
                                                                                                   : RPAnswer::Refused;
}

RPAnswer rpModifyStoragePageSize(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty&) {
  RPInstance& instance = pane.Instance();
  auto text = rpSyntaxModifyReadString(context);
  if (!text) {
    text = rpSyntaxReadWord(context);
  }
  if (!text) {
    return RPAnswer::Refused;
  }
  const std::u16string size = runtime::shLowerKeyword(*text);
  if (size == u"large") {
    instance.storagePageSize = 65535;
  } else if (size == u"medium") {
    instance.storagePageSize = 32767;
  } else if (size == u"default") {
    instance.storagePageSize = 8192;
  } else {
    return RPAnswer::Refused;
  }
  return RPAnswer::Done;
}

RPAnswer rpModifyRichTextInitialFile(RPRecordpane&, RPModifyContext& context, const RPRecordpaneProperty&) {
  // Any value is taken and changes nothing.
  std::int32_t number = 0;
  if (!rpSyntaxModifyReadString(context) && !rpSyntaxReadWord(context) && !ReadNumber(context, number)) {
    return RPAnswer::Refused;
  }
  return RPAnswer::Done;
}

RPAnswer rpModifyRetrieveAsNeeded(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty&) {
  RPInstance& instance = pane.Instance();
  bool error = false;
  const bool on = rpSyntaxReadBoolWord(context, error);
  if (error) {
    return RPAnswer::Refused;
  }
  if (instance.table) {
    // Clearing it fetches the rows still pending first, so that none is left behind in the open cursor.
    if (!on && instance.table->flags.Has(TableFlag::RetrieveAsNeeded)) rpRetrieveFetchMore(instance, true);
    if (instance.table) instance.table->flags.Set(TableFlag::RetrieveAsNeeded, on);
  }
  return RPAnswer::Done;
}

RPAnswer rpModifySparse(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty&) {
  RPInstance& instance = pane.Instance();
  auto text = rpSyntaxModifyReadString(context);
  if (!text) {
    return RPAnswer::Done;
  }
  instance.sparseNames = std::move(*text);
  if (instance.table) {
    instance.sparseColumns =
        rpResolveColumnRefList(instance.sparseNames, instance.table->columns,
                               [&](std::u16string_view lowerName) { return pane.LookupRecord(lowerName); });
  }
  return RPAnswer::Done;
}

RPAnswer rpModifyLabelShape(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty&) {
  RPLabelSettings& label = *pane.Instance().label;
  auto shape = rpSyntaxReadWord(context);
  if (!shape) {
    return RPAnswer::Done;
  }
  const std::u16string lowered = runtime::shLowerKeyword(*shape);
  if (lowered == u"rectangle") {
    label.shape = 5;
  } else if (lowered == u"oval" || lowered == u"ellipse") {
    label.shape = 3;
  } else if (lowered == u"roundrectangle") {
    label.shape = 6;
  } else {
    return RPAnswer::Refused;
  }
  return RPAnswer::Done;
}

RPAnswer rpModifyQueryMode(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty&) {
  RPInstance& instance = pane.Instance();
  bool error = false;
  const bool on = rpSyntaxReadBoolWord(context, error);
  if (error || !QueryPropertiesAllowed(instance, false)) return RPAnswer::Refused;
  if (on != instance.state.Has(State::QueryMode) && !rpToggleQueryMode(instance, true)) return RPAnswer::Refused;
  if (!instance.state2.Has(State2::NestedChildInstance)) context.after.relayout = true;
  return RPAnswer::Done;
}

RPAnswer rpModifyQuerySort(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty&) {
  RPInstance& instance = pane.Instance();
  std::optional<std::u16string> word = rpSyntaxModifyReadString(context);
  if (!word) word = rpSyntaxReadWord(context);
  const std::u16string value = word ? runtime::shLowerKeyword(*word) : std::u16string();
  if ((value != u"yes" && value != u"name" && value != u"no") || !QueryPropertiesAllowed(instance, false))
    return RPAnswer::Refused;
  const bool on = value != u"no";
  if (on && !instance.state.Has(State::QueryMode) && instance.state2.Has(State2::QuerySort) &&
      !rpToggleQueryMode(instance, true))
    return RPAnswer::Refused;
  if (on != instance.state2.Has(State2::QuerySort)) {
    if (!rpQueryToggleSortRow(instance)) return RPAnswer::Refused;
    context.after.relayout = true;
  }
  instance.state2.Set(State2::QuerySortByName, value == u"name");
  return RPAnswer::Done;
}

RPAnswer rpModifyQueryClear(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty&) {
  RPInstance& instance = pane.Instance();
  bool error = false;
  const bool yes = rpSyntaxReadBoolWord(context, error);
  if (error || !yes || !QueryPropertiesAllowed(instance, true)) return RPAnswer::Refused;
  return rpQueryClearCriteria(instance) ? RPAnswer::Done : RPAnswer::Refused;
}

RPAnswer rpModifyCrosstabSourceNames(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty&) {
  RPInstance& instance = pane.Instance();
  RPObjectRecord* record =
      instance.presentationStyle == PresentationStyle::Crosstab ? rpCrosstabObjectOf(instance) : nullptr;
  auto text = record != nullptr ? rpSyntaxModifyReadString(context) : std::nullopt;
  if (!text) {
    return RPAnswer::Refused;
  }
  // In the definition copy and in the crosstab itself, whose retrieve describes its source by them.
  if (context.crosstabOwner != nullptr && context.crosstabOwner != &instance) {
    if (RPObjectRecord* own = rpCrosstabObjectOf(*context.crosstabOwner)) {
      own->KindPart<RPCrosstabPart>().sourceNames = *text;
    }
  }
  record->KindPart<RPCrosstabPart>().sourceNames = std::move(*text);
  context.after.handledInPlace = true;
  return RPAnswer::Done;
}

RPAnswer rpModifyCrosstabStaticMode(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty&) {
  RPInstance& instance = pane.Instance();
  // Of the crosstab whose definition copy is modified, else of a crosstab that holds a definition copy; no
  // further items are applied.
  RPInstance* crosstab = context.crosstabOwner != nullptr     ? context.crosstabOwner
                         : instance.crosstabSource != nullptr ? &instance
                                                              : nullptr;
  bool error = false;
  const bool on = rpSyntaxReadBoolWord(context, error);
  if (crosstab == nullptr || error) return RPAnswer::Refused;
  crosstab->state2.Set(State2::CrosstabStaticMode, on);
  context.after.stop = true;
  context.after.handledInPlace = true;
  return RPAnswer::Done;
}

// The variant is what changes: 0 the columns, 1 the rows, 2 the values, 3 dynamic, 4 ignoring new values (the
// opposite of dynamic).
RPAnswer rpModifyCrosstabDefinition(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row) {
  // The crosstab itself is regenerated, also when its definition copy takes the request.
  RPInstance& crosstab = context.crosstabOwner != nullptr ? *context.crosstabOwner : pane.Instance();
  RPObjectRecord* record =
      crosstab.presentationStyle == PresentationStyle::Crosstab ? rpCrosstabDefinition(crosstab) : nullptr;
  if (record == nullptr || crosstab.presentation == nullptr) return RPAnswer::Refused;
  const RPCrosstabPart& part = record->KindPart<RPCrosstabPart>();
  const auto textOf = [](const AttrRef& list) { return list != nullptr ? list->source : std::u16string(); };
  std::u16string columns = textOf(part.columns), rows = textOf(part.rows), values = textOf(part.values);
  // A list change keeps the crosstab's kind.
  bool dynamic = part.dynamic;
  if (row.variant >= 3) {
    // Only a static crosstab becomes dynamic; the same value again, or back to static, fails.
    bool error = false;
    const bool yes = rpSyntaxReadBoolWord(context, error);
    dynamic = row.variant == 3 ? yes : !yes;
    if (error || !dynamic || part.dynamic) return RPAnswer::Refused;
  } else {
    std::optional<std::u16string> text = rpSyntaxModifyReadString(context);
    if (!text) return RPAnswer::Refused;
    (row.variant == 0 ? columns : row.variant == 1 ? rows : values) = std::move(*text);
  }
  if (!crosstab.presentation->RedefineCrosstab(columns, rows, values, dynamic)) return RPAnswer::Refused;
  // The regenerated crosstab is in place with its rows: nothing of the old definition is to be reloaded.
  context.after.handledInPlace = true;
  context.after.stop = context.crosstabOwner != nullptr;
  return RPAnswer::Done;
}

// The rich-text properties, of the rich-text style alone: its document reads them from the settings.
RPAnswer rpModifyRichTextProperty(RPRecordpane& pane, RPModifyContext& context, const RPRecordpaneProperty& row) {
  RPInstance& instance = pane.Instance();
  if (instance.presentationStyle != PresentationStyle::RichText) {
    return RPAnswer::Refused;
  }
  const RichTextProperty* property = rpFindRichTextProperty(row.keyword.substr(9));
  // Whether the header and footer stand on every page is the definition's, never a modify's.
  if (property == nullptr ||
      (property->kind == RichTextPropertyKind::Option && property->option == RichTextOption::HeaderFooter)) {
    return RPAnswer::Refused;
  }
  if (!instance.richText) instance.richText = std::make_unique<RPRichTextSettings>();
  RPRichTextSettings& rich = *instance.richText;
  std::int32_t colour = 0;
  bool error = false;
  switch (property->kind) {
    case RichTextPropertyKind::BackColour:
    case RichTextPropertyKind::InputFieldBackColour:
      if (!ReadNumber(context, colour)) return RPAnswer::Refused;
      (property->kind == RichTextPropertyKind::BackColour ? rich.backColour : rich.inputFieldBackColour) =
          static_cast<std::uint32_t>(colour);
      break;
    case RichTextPropertyKind::Option: {
      const bool on = rpSyntaxReadBoolWord(context, error);
      if (error) return RPAnswer::Refused;
      rich.options.Set(property->option, on);
      break;
    }
    case RichTextPropertyKind::Ignored:
      rpSyntaxReadBoolWord(context, error);
      if (error) return RPAnswer::Refused;
      break;
  }
  context.repaint = true;
  return RPAnswer::Done;
}

}  // namespace rp
