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
#include "engine/core/recordpane.h"
#include "engine/core/recordpane_properties.h"
#include "engine/core/rich_text_settings.h"
#include "engine/core/syntax_reader.h"
#include "engine/core/tree_settings.h"
#include "engine/data/query_mode.h"
#include "engine/data/table.h"
#include "engine/data/table_record.h"
#include "engine/data/table_retrieve.h"
#include "engine/expr/expr_context.h"
#include "engine/gobs/crosstab_gob.h"
#include "engine/layout/object_walk.h"
#include "engine/layout/pointer.h"
#include "engine/settings/settings_objects.h"
#include "platform/window/window_system.h"
#include "runtime/syntax/tokenizer.h"

// The modify of the presentation's own properties ("recordpane." paths). The presentation, and each member object
// it hands a path to, reads the "=" itself.

namespace rp {

using runtime::TokenKind;

namespace {

consteval std::int16_t K(std::u16string_view name) {
  return rpRecordpaneProperty(name);
}

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

std::u16string Lowered(std::u16string_view text) {
  std::u16string lowered(text);
  for (char16_t& c : lowered) {
    c = rpFoldKeywordChar(c);
  }
  return lowered;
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

// Where a crosstab's own property changes while its definition copy takes the request: in both (the copy is what
// the crosstab is remade from, the crosstab is what is shown and printed), in the crosstab alone (what it shows
// now: its scrolling, its preview and its selected cells), or in the copy alone.
enum class CrosstabShare : std::uint8_t { CopyOnly, Both, CrosstabOnly };

CrosstabShare CrosstabShareOf(std::int16_t code) {
  switch (code) {
    case K(u"VERTICALSCROLLPOSITION"):
    case K(u"HORIZONTALSCROLLPOSITION"):
    case K(u"PRINT.PREVIEW"):
    case K(u"SELECTED"):
      return CrosstabShare::CrosstabOnly;
    case K(u"COLOR"):
    case K(u"GRADIENT.COLOR"):
    case K(u"GRADIENT.REPETITION.COUNT"):
    case K(u"GRADIENT.REPETITION.LENGTH"):
    case K(u"GRADIENT.ANGLE"):
    case K(u"GRADIENT.REPETITION.MODE"):
    case K(u"GRADIENT.TRANSPARENCY"):
    case K(u"TRANSPARENCY"):
    case K(u"GRADIENT.FOCUS"):
    case K(u"GRADIENT.SCALE"):
    case K(u"GRADIENT.SPREAD"):
    case K(u"PICTURE.BLUR"):
    case K(u"PICTURE.CLIP.BOTTOM"):
    case K(u"PICTURE.CLIP.LEFT"):
    case K(u"PICTURE.CLIP.RIGHT"):
    case K(u"PICTURE.CLIP.TOP"):
    case K(u"PICTURE.SCALE.X"):
    case K(u"PICTURE.SCALE.Y"):
    case K(u"PICTURE.TRANSPARENCY"):
    case K(u"PICTURE.MODE"):
    case K(u"PICTURE.FILE"):
    case K(u"BRUSHMODE"):
    case K(u"GRID.COLUMNMOVE"):
    case K(u"GRID.LINES"):
    case K(u"HELP.COMMAND"):
    case K(u"HELP.FILE"):
    case K(u"HELP.TYPEID"):
    case K(u"HELP.TYPEID.IMPORTFILE"):
    case K(u"HELP.TYPEID.RETRIEVE.ARGUMENT"):
    case K(u"HELP.TYPEID.RETRIEVE.CRITERIA"):
    case K(u"HELP.TYPEID.SAVEAS"):
    case K(u"HELP.TYPEID.SETCROSSTAB"):
    case K(u"HELP.TYPEID.SETFILTER"):
    case K(u"HELP.TYPEID.SETSORT"):
    case K(u"HELP.TYPEID.SETSORTEXPR"):
    case K(u"OLE.CLIENT.CLASS"):
    case K(u"OLE.CLIENT.NAME"):
    case K(u"PRINT.DOCUMENTNAME"):
    case K(u"PRINT.FILENAME"):
    case K(u"PRINT.PAGE.RANGE"):
    case K(u"PRINT.PAGE.RANGEINCLUDE"):
    case K(u"PRINT.COLLATE"):
    case K(u"PRINT.MARGIN.LEFT"):
    case K(u"PRINT.MARGIN.RIGHT"):
    case K(u"PRINT.MARGIN.TOP"):
    case K(u"PRINT.MARGIN.BOTTOM"):
    case K(u"PRINT.ORIENTATION"):
    case K(u"PRINT.CUSTOMPAGE.WIDTH"):
    case K(u"PRINT.CUSTOMPAGE.LENGTH"):
    case K(u"PRINT.PREVIEW.RULERS"):
    case K(u"PRINT.PREVIEW.ZOOM"):
    case K(u"ZOOM"):
    case K(u"PRINT.PROMPT"):
    case K(u"PRINT.BACKGROUND"):
    case K(u"PRINT.PREVIEW.BACKGROUND"):
    case K(u"PRINT.PAPER.SIZE"):
    case K(u"PRINT.PAPER.SOURCE"):
    case K(u"PRINT.COLOR"):
    case K(u"PRINT.COLUMNS"):
    case K(u"PRINT.COLUMNS.WIDTH"):
    case K(u"PRINT.COPIES"):
    case K(u"PRINT.DUPLEX"):
    case K(u"PRINT.QUALITY"):
    case K(u"PRINT.SCALE"):
    case K(u"ROW.RESIZE"):
    case K(u"SHOWDEFINITION"):
    case K(u"SELECTED.MOUSE"):
    case K(u"MESSAGE.TITLE"):
    case K(u"HTMLRP"):
    case K(u"NOUSERPROMPT"):
    case K(u"FONT.BIAS"):
      return CrosstabShare::Both;
    default:
      return CrosstabShare::CopyOnly;
  }
}

}  // namespace

int RPRecordpane::Modify(RPModifyContext& context, std::u16string_view attribute) {
  if (ModifyProperty(context, attribute) != 0) {
    return 0;
  }
  // A band or group that changed its height or sizing is laid out again.
  if (context.after.bandChanged && !instance_.state2.Has(State2::BuildInProgress)) {
    context.after.relayout = true;
  }
  return 1;
}

int RPRecordpane::ModifyCrosstabProperty(RPModifyContext& context, std::u16string_view path, bool inCopyToo) {
  RPInstance* const crosstab = std::exchange(context.crosstabOwner, nullptr);
  RPRecordpane& shown = *crosstab->presentation;
  int result = 0;
  if (inCopyToo) {
    // The copy reads the value; the crosstab reads the same text again.
    runtime::Tokenizer& lexer = *context.tokenizer;
    const std::size_t start = lexer.Position();
    result = ModifyProperty(context, path);
    if (result == 0) {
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
  if (result == 0) context.after.handledInPlace = true;
  return result;
}

int RPRecordpane::ModifyProperty(RPModifyContext& context, std::u16string_view path) {
  RPInstance& instance = instance_;
  runtime::Tokenizer& lexer = *context.tokenizer;

  // Header band by number: "header" "[" N "]" "." word "=" value.
  if (path == u"header") {
    if (const RPNumberedHeaderPath header = rpReadNumberedHeaderPath(lexer, *this); header.given) {
      if (header.band == nullptr || header.band->Modify(context, header.attribute) != 1) {
        return 1;
      }
      context.after.bandChanged = true;
      return 0;
    }
  }

  const std::size_t dot = path.find(u'.');
  if (dot != std::u16string_view::npos && dot + 1 < path.size() && IsDigit(path[dot + 1])) {
    const std::u16string_view kind = path.substr(0, dot);
    int level = 0;
    std::u16string_view attribute;
    if ((kind != u"header" && kind != u"trailer") || !rpSplitGroupBandPath(path.substr(dot + 1), level, attribute) ||
        instance.groups.empty() || static_cast<std::size_t>(std::max(level, 1)) > instance.groups.size()) {
      return 1;
    }
    RPGroup* group = FindGroupEntry(instance.groups[static_cast<std::size_t>(std::max(level, 1) - 1)].get());
    if (group == nullptr) {
      return 1;
    }
    const std::u16string full = std::u16string(kind) + u"." + std::u16string(attribute);
    if (group->Modify(context, full) <= 0) {
      return 1;
    }
    context.after.bandChanged = true;
    return 0;
  }

  std::u16string_view rest;
  const RPSection section = rpPropertySection(path, rest);
  if (section == RPSection::Tree) {
    if (!instance_.tree) return 1;
    return rpModifyTreeSetting(context, instance_, rest) == 1 ? 0 : 1;
  }
  RPObject* member = SectionMember(section, path, rest);
  // A crosstab retrieves with its own statement and sorts and filters its own rows: a new statement, sort or
  // filter reaches the crosstab as well as its definition copy.
  if (member != nullptr && section == RPSection::Table &&
      (rest == u"select" || rest == u"procedure" || rest == u"sort" || rest == u"filter") &&
      context.crosstabOwner != nullptr && context.crosstabOwner != &instance && context.crosstabOwner->presentation) {
    return ModifyCrosstabProperty(context, path, true);
  }
  // Member objects read the "=" themselves, so that an attribute that is not theirs (-1) can still be one of the
  // presentation's own.
  if (member != nullptr) {
    const int result = member->Modify(context, rest);
    if (result >= 0) {
      if (result == 1 && section != RPSection::Table && section != RPSection::Generator) {
        context.after.bandChanged = true;
      }
      return result == 1 ? 0 : 1;
    }
  }

  const std::int16_t code = rpKeywordLookup(path, kRecordpaneKeywords);
  if (code >= 0 && context.crosstabOwner != nullptr && context.crosstabOwner != &instance &&
      context.crosstabOwner->presentation) {
    if (const CrosstabShare share = CrosstabShareOf(code); share != CrosstabShare::CopyOnly) {
      return ModifyCrosstabProperty(context, path, share == CrosstabShare::Both);
    }
  }
  if (code < 0 || !rpSyntaxSkipEquals(context)) {
    return 1;
  }
  RPBackgroundRecord& background = instance.backgroundSettings;
  RPPrintSettings& print = instance.print;
  std::int32_t number = 0;
  bool error = false;

  // A 16-bit field from a number; false when no number follows.
  auto set16 = [&](std::int16_t& field) {
    if (!ReadNumber(context, number)) {
      return false;
    }
    field = static_cast<std::int16_t>(number);
    return true;
  };
  auto set32 = [&](std::int32_t& field) {
    if (!ReadNumber(context, number)) {
      return false;
    }
    field = number;
    return true;
  };
  auto setColour = [&](std::uint32_t& field) {
    if (!ReadNumber(context, number)) {
      return false;
    }
    field = static_cast<std::uint32_t>(number);
    return true;
  };
  // A number that is stored only within [low, high]; a value outside is ignored without error.
  auto setInRange = [&](std::int16_t& field, std::int32_t low, std::int32_t high) {
    if (!ReadNumber(context, number)) {
      return true;  // a missing value changes nothing
    }
    if (number >= low && number <= high) {
      field = static_cast<std::int16_t>(number);
    }
    return true;
  };
  // A flag from a yes/no word; any other value fails the item and changes nothing.
  auto setFlag = [&](auto& word, auto flag) {
    const bool on = rpSyntaxReadBoolWord(context, error);
    if (error) {
      return false;
    }
    word.Set(flag, on);
    return true;
  };
  auto setText = [&](std::u16string& field) {
    auto text = rpSyntaxModifyReadString(context);
    if (!text) {
      return false;
    }
    field = std::move(*text);
    return true;
  };
  auto done = [](bool applied) { return applied ? 0 : 1; };

  switch (code) {
    case K(u"COLOR"):
      return done(setColour(background.colour));
    case K(u"GRADIENT.COLOR"):
      return done(setColour(background.gradientColour));
    case K(u"GRADIENT.REPETITION.COUNT"):
      return done(set32(background.gradientRepetitionCount));
    case K(u"GRADIENT.REPETITION.LENGTH"):
      return done(set32(background.gradientRepetitionLength));
    case K(u"GRADIENT.ANGLE"):
      return done(set16(background.gradientAngle));
    case K(u"GRADIENT.REPETITION.MODE"):
      return done(set16(background.gradientRepetitionMode));
    case K(u"GRADIENT.TRANSPARENCY"):
      return done(set16(background.gradientTransparency));
    case K(u"TRANSPARENCY"):
      return done(set16(background.transparency));
    case K(u"GRADIENT.FOCUS"):
      return done(set16(background.gradientFocus));
    case K(u"GRADIENT.SCALE"):
      return done(set16(background.gradientScale));
    case K(u"GRADIENT.SPREAD"):
      return done(set16(background.gradientSpread));
    case K(u"PICTURE.BLUR"):
      return done(set16(background.pictureBlur));
    case K(u"PICTURE.CLIP.BOTTOM"):
      return done(set16(background.pictureClipBottom));
    case K(u"PICTURE.CLIP.LEFT"):
      return done(set16(background.pictureClipLeft));
    case K(u"PICTURE.CLIP.RIGHT"):
      return done(set16(background.pictureClipRight));
    case K(u"PICTURE.CLIP.TOP"):
      return done(set16(background.pictureClipTop));
    case K(u"PICTURE.SCALE.X"):
      return done(set16(background.pictureScaleX));
    case K(u"PICTURE.SCALE.Y"):
      return done(set16(background.pictureScaleY));
    case K(u"PICTURE.TRANSPARENCY"):
      return done(set16(background.pictureTransparency));
    case K(u"PICTURE.MODE"):
      context.after.handledInPlace = true;
      return done(set16(background.pictureMode));
    case K(u"BRUSHMODE"):
      if (!ReadNumber(context, number)) {
        return 1;
      }
      background.brushMode = static_cast<std::int16_t>(number >= 1 && number <= 6 ? number : 0);
      return 0;
    case K(u"PICTURE.FILE"):
      ReleaseBackgroundPicture();
      return done(setText(background.pictureFile));
    case K(u"TIMER_INTERVAL"):
      if (!ReadNumber(context, number)) {
        return 1;
      }
      instance.timerInterval = number == 0 ? 60000 : number;
      RestartObjectTimer();
      return 0;
    case K(u"FONT.BIAS"):
      return done(set16(instance.fontBias));
    case K(u"GRID.COLUMNMOVE"):
      return done(setFlag(instance.state2, State2::GridColumnMove));
    case K(u"GRID.LINES"):
      return done(set16(instance.gridLines));
    case K(u"OLE.CLIENT.CLASS"):
      return done(instance.table && setText(instance.table->oleClientClass));
    case K(u"OLE.CLIENT.NAME"):
      return done(instance.table && setText(instance.table->oleClientName));
    case K(u"PRINT.DOCUMENTNAME"):
      return done(setText(print.documentName));
    case K(u"PRINT.FILENAME"):
      return done(setText(print.fileName));
    case K(u"PRINT.PAGE.RANGE"):
      return done(setText(print.pageRange));
    case K(u"PRINT.CANUSEDEFAULTPRINTER"): {
      // The flag changes only while a printer is named; otherwise the value is read and nothing changes.
      const bool on = rpSyntaxReadBoolWord(context, error);
      if (error) {
        return 1;
      }
      if (!print.printerName.empty()) {
        on ? print.flags.Set(PrintFlag::CanUseDefaultPrinter) : print.flags.Clear(PrintFlag::CanUseDefaultPrinter);
      }
      return 0;
    }
    case K(u"PRINT.PRINTERNAME"):
    case K(u"PRINTER"): {
      // Naming the first printer lets the default printer stand in for it; a later name keeps the choice made
      // since with "PRINT.CANUSEDEFAULTPRINTER".
      const bool named = !print.printerName.empty();
      if (auto text = rpSyntaxModifyReadString(context)) {
        print.printerName = std::move(*text);
      }
      if (!named) print.flags.Set(PrintFlag::CanUseDefaultPrinter);
      return 0;
    }
    case K(u"PRINT.PAGE.RANGEINCLUDE"):
      if (!ReadNumber(context, number)) {
        return 1;
      }
      if (number >= 0 && number <= 2) {
        print.pageRangeInclude = static_cast<std::int16_t>(number);
      }
      return 0;
    case K(u"PRINT.COLLATE"):
      return done(setFlag(instance.state2, State2::PrintCollate));
    case K(u"PRINT.MARGIN.LEFT"):
    case K(u"PRINT.MARGIN.RIGHT"):
    case K(u"PRINT.MARGIN.TOP"):
    case K(u"PRINT.MARGIN.BOTTOM"): {
      std::int32_t& margin = code == K(u"PRINT.MARGIN.LEFT")    ? print.marginLeft
                             : code == K(u"PRINT.MARGIN.RIGHT") ? print.marginRight
                             : code == K(u"PRINT.MARGIN.TOP")   ? print.marginTop
                                                                : print.marginBottom;
      if (!set32(margin)) {
        return 1;
      }
      context.after.relayout = true;
      if ((code == K(u"PRINT.MARGIN.LEFT") || code == K(u"PRINT.MARGIN.RIGHT")) && instance.gridLayout) {
        context.after.rebuildGridLayout = true;
      }
      return 0;
    }
    case K(u"PRINT.ORIENTATION"):
      if (!ReadNumber(context, number)) {
        return 1;
      }
      if (number >= 0 && number <= 3) {
        print.orientation = static_cast<std::int16_t>(number);
        context.after.relayout = true;
      }
      return 0;
    case K(u"PRINT.CUSTOMPAGE.WIDTH"):
    case K(u"PRINT.CUSTOMPAGE.LENGTH"):
      if (!ReadNumber(context, number) || number <= 0) {
        return 1;
      }
      (code == K(u"PRINT.CUSTOMPAGE.WIDTH") ? print.customPageWidth : print.customPageLength) = number;
      return 0;
    case K(u"MESSAGE.TITLE"):
      setText(instance.messageTitle);
      return 0;
    case K(u"DATASTOREWIDTH"):
    case K(u"DATASTOREHEIGHT"):
      if (!ReadNumber(context, number)) {
        return 1;
      }
      if (number >= 0) {  // a negative extent is ignored
        (code == K(u"DATASTOREWIDTH") ? instance.windowlessWidth : instance.windowlessHeight) = number;
      }
      return 0;
    case K(u"HELP.COMMAND"):
      return done(set16(instance.helpCommand));
    case K(u"HELP.FILE"):
      return done(setText(instance.helpFile));
    case K(u"HELP.TYPEID"):
    case K(u"HELP.TYPEID.IMPORTFILE"):
    case K(u"HELP.TYPEID.RETRIEVE.ARGUMENT"):
    case K(u"HELP.TYPEID.RETRIEVE.CRITERIA"):
    case K(u"HELP.TYPEID.SAVEAS"):
    case K(u"HELP.TYPEID.SETCROSSTAB"):
    case K(u"HELP.TYPEID.SETFILTER"):
    case K(u"HELP.TYPEID.SETSORT"):
    case K(u"HELP.TYPEID.SETSORTEXPR"):
      return done(setText(instance.helpTypeIds[static_cast<std::size_t>(code - K(u"HELP.TYPEID"))]));
    case K(u"HTMLRP"):
      return done(setFlag(instance.state3, State3::HtmlRp));
    case K(u"HIDEGRAYLINE"):
      return done(setFlag(instance.state3, State3::HideGrayLine));
    case K(u"SCROLLBYPAGE"):
      return done(setFlag(instance.state3, State3::ScrollByPage));
    case K(u"VERTICALSCROLLPOSITION"):
    case K(u"HORIZONTALSCROLLPOSITION"):
    case K(u"HORIZONTALSCROLLPOSITION2"):
      if (!ReadNumber(context, number)) return 1;
      ScrollToPosition(code == K(u"VERTICALSCROLLPOSITION")     ? 0
                       : code == K(u"HORIZONTALSCROLLPOSITION") ? 1
                                                                : 2,
                       number);
      return 0;
    case K(u"HORIZONTALSCROLLSPLIT"):
      if (!ReadNumber(context, number)) return 1;
      SetSplitPosition(number);
      return 0;
    case K(u"SHOWBACKCOLORONXP"):
      return done(setFlag(instance.state3, State3::ShowBackColorOnXp));
    case K(u"NOUSERPROMPT"):
      return done(setFlag(instance.state2, State2::NoMessageBoxes));
    case K(u"POINTER"): {
      if (!instance.exprContext && instance.table) {
        rpBuildExprContext(instance);
      }
      AttrRef pointer = rpModifyReadAttribute(context, attr_kind::kPointer);
      if (!pointer) {
        return 1;  // a value that does not compile is an error in a modify
      }
      instance.mousePointer = std::move(pointer);
      rpUpdatePointerAtCursor(instance);
      context.after.handledInPlace = true;
      return 0;
    }
    case K(u"PUSHCUTCONTROLTONEXTPAGE"): {
      // An unreadable value clears the flag and fails the item.
      const bool on = rpSyntaxReadBoolWord(context, error);
      instance.state3.Set(State3::PushCutObjects, on && !error);
      return error ? 1 : 0;
    }
    case K(u"PRINT.PREVIEW.RULERS"): {
      const bool on = rpSyntaxReadBoolWord(context, error);
      if (error) return 1;
      instance.state.Set(State::PreviewRulers, on);
      context.after.relayout = true;
      return 0;
    }
    case K(u"PRINT.PREVIEW"): {
      const bool on = rpSyntaxReadBoolWord(context, error);
      if (error) {
        return 1;
      }
      // The document's window turns its preview itself; before there is one, the flag waits for it.
      if (instance.presentationStyle == PresentationStyle::RichText) {
        if (instance.window && platform::IsWindow(instance.window)) {
          platform::SendMessage(instance.window, kRichTextPrintPreview, on ? 1 : 0, 0);
        } else {
          instance.state.Set(State::PrintPreview, on);
        }
        return 0;
      }
      // Nested reports and labels are shown only as pages: their preview stays on.
      if (!on &&
          (instance.state2.Has(State2::HasNestedReports) || instance.presentationStyle == PresentationStyle::Label)) {
        return 1;
      }
      instance.state.Set(State::PrintPreview, on);
      context.after.relayout = true;
      if (instance.gridLayout) {
        context.after.arrangeGridColumns = true;
      }
      return 0;
    }
    case K(u"PRINT.PREVIEW.ZOOM"):
      if (ReadNumber(context, number) && number <= 32000) {
        // A negative zoom fits the whole page into the window: the preview's layout works the fit out, and until
        // then what is laid out and drawn keeps the zoom it had, never a negative scale.
        instance.previewZoomFits = number < 0;
        if (number >= 0) instance.previewZoom = static_cast<std::int16_t>(number);
        context.after.relayout = instance.state.Has(State::PrintPreview) || context.after.relayout;
      }
      return 0;
    case K(u"ZOOM"):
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
      return 0;
    case K(u"PRINT.PROMPT"):
      return done(setFlag(instance.state2, State2::PrintPrompt));
    case K(u"PRINT.BUTTONS"):
      return done(setFlag(instance.state3, State3::PrintButtons));
    case K(u"PRINT.PREVIEW.BUTTONS"):
      context.after.relayout = true;
      return done(setFlag(instance.state3, State3::PrintPreviewButtons));
    case K(u"PRINT.PREVIEW.OUTLINE"):
      context.after.relayout = true;
      return done(setFlag(instance.state3, State3::PrintPreviewOutline));
    case K(u"PRINT.BACKGROUND"):
      context.after.relayout = true;
      return done(setFlag(instance.state3, State3::PrintBackground));
    case K(u"PRINT.PREVIEW.BACKGROUND"):
      context.after.relayout = true;
      return done(setFlag(instance.state3, State3::PrintPreviewBackground));
    case K(u"PRINT.CLIPTEXT"):
      return done(setFlag(print.flags, PrintFlag::ClipText));
    case K(u"PRINT.OVERRIDEPRINTJOB"):
      return done(setFlag(print.flags, PrintFlag::OverridePrintJob));
    case K(u"PRINT.PAPER.SIZE"):
    case K(u"PRINT.PAPER.SOURCE"):
      context.after.relayout = true;
      return done(setInRange(code == K(u"PRINT.PAPER.SIZE") ? print.paperSize : print.paperSource, 0, 32000));
    case K(u"PRINT.COLOR"):
      context.after.relayout = true;
      return done(setInRange(print.colourMode, 0, 2));
    case K(u"PRINT.COLUMNS"):
      context.after.relayout = true;
      return done(setInRange(print.columns, 1, 32000));
    case K(u"PRINT.COLUMNS.WIDTH"):
      context.after.relayout = true;
      if (ReadNumber(context, number) && number >= 0) {
        print.columnWidth = number;
      }
      return 0;
    case K(u"PRINT.COPIES"):
      if (ReadNumber(context, number) && number >= 0) {
        print.copies = static_cast<std::int16_t>(std::clamp(number, 1, 32767));
      }
      return 0;
    case K(u"PRINT.DUPLEX"):
      return done(setInRange(print.duplex, 0, 3));
    case K(u"PRINT.QUALITY"):
      return done(setInRange(print.quality, 0, 4));
    case K(u"PRINT.SCALE"):
      context.after.relayout = true;
      return done(setInRange(print.scale, 0, 32767));
    case K(u"ROW.RESIZE"):
      return done(setInRange(instance.rowResize, 0, 32767));
    case K(u"PROCESSING"):
      if (!ReadNumber(context, number)) {
        return 0;
      }
      if (instance.presentationStyle == PresentationStyle::Crosstab || number < 0 || number > 9) {
        return 1;
      }
      instance.presentationStyle = static_cast<PresentationStyle>(number);
      return 0;
    case K(u"READONLY"):
      if (instance.presentationStyle == PresentationStyle::Crosstab) {
        return 1;
      }
      return done(setFlag(instance.state, State::ReadOnly));
    case K(u"REPLACETABWITHSPACE"):
      rpInvalidate(instance, nullptr, true);
      return done(setFlag(instance.state3, State3::ReplaceTabWithSpace));
    case K(u"SHOWDEFINITION"):
      return done(setFlag(instance.state, State::ShowNames));
    case K(u"SELECTED.MOUSE"):
      return done(setFlag(instance.state, State::SelectedMouse));
    case K(u"SELECTED"): {
      std::optional<std::u16string> text = rpSyntaxModifyReadString(context);
      if (!text) text = rpSyntaxReadWord(context);
      return ParseSelection(text ? std::optional<std::u16string_view>(*text) : std::nullopt) == 1 ? 0 : 1;
    }
    case K(u"SYNTAX.MODIFIED"):
      context.after.handledInPlace = true;
      return done(setFlag(instance.state, State::SyntaxModified));
    case K(u"STORAGEPAGESIZE"): {
      auto text = rpSyntaxModifyReadString(context);
      if (!text) {
        text = rpSyntaxReadWord(context);
      }
      if (!text) {
        return 1;
      }
      const std::u16string size = Lowered(*text);
      if (size == u"large") {
        instance.storagePageSize = 65535;
      } else if (size == u"medium") {
        instance.storagePageSize = 32767;
      } else if (size == u"default") {
        instance.storagePageSize = 8192;
      } else {
        return 1;
      }
      return 0;
    }
    case K(u"RICHTEXT.INITIALFILE"): {
      // Any value is taken and changes nothing.
      if (!rpSyntaxModifyReadString(context) && !rpSyntaxReadWord(context) && !ReadNumber(context, number)) {
        return 1;
      }
      return 0;
    }
    case K(u"RETRIEVE.ASNEEDED"): {
      const bool on = rpSyntaxReadBoolWord(context, error);
      if (error) {
        return 1;
      }
      if (instance.table) {
        // Clearing it fetches the rows still pending first, so that none is left behind in the open cursor.
        if (!on && instance.table->flags.Has(TableFlag::RetrieveAsNeeded)) rpRetrieveFetchMore(instance, true);
        if (instance.table) instance.table->flags.Set(TableFlag::RetrieveAsNeeded, on);
      }
      return 0;
    }
    case K(u"SPARSE"): {
      if (!setText(instance.sparseNames)) {
        return 0;
      }
      if (instance.table) {
        instance.sparseColumns =
            rpResolveColumnRefList(instance.sparseNames, instance.table->columns,
                                   [&](std::u16string_view lowerName) { return LookupRecord(lowerName); });
      }
      return 0;
    }
    case K(u"LABEL.WIDTH"):
    case K(u"LABEL.HEIGHT"):
    case K(u"LABEL.COLUMNS"):
    case K(u"LABEL.COLUMNS.SPACING"):
    case K(u"LABEL.ROWS"):
    case K(u"LABEL.ROWS.SPACING"):
    case K(u"LABEL.ELLIPSE_HEIGHT"):
    case K(u"LABEL.ELLIPSE_WIDTH"):
    case K(u"LABEL.NAME"):
    case K(u"LABEL.SHAPE"):
    case K(u"LABEL.SHEET"):
    case K(u"LABEL.TOPDOWN"): {
      if (!instance.label) {
        instance.label = std::make_unique<RPLabelSettings>();
      }
      RPLabelSettings& label = *instance.label;
      context.after.labelRelayout = true;
      switch (code) {
        case K(u"LABEL.WIDTH"):
          return done(setInRange(label.width, 0, 32000));
        case K(u"LABEL.HEIGHT"):
          return done(setInRange(label.height, 0, 32000));
        case K(u"LABEL.COLUMNS"):
          return done(setInRange(label.columns, 0, 32000));
        case K(u"LABEL.COLUMNS.SPACING"):
          return done(setInRange(label.columnSpacing, 0, 32000));
        case K(u"LABEL.ROWS"):
          return done(setInRange(label.rows, 0, 32000));
        case K(u"LABEL.ROWS.SPACING"):
          return done(setInRange(label.rowSpacing, 0, 32000));
        case K(u"LABEL.ELLIPSE_HEIGHT"):
          return done(setInRange(label.ellipseHeight, 0, 32000));
        case K(u"LABEL.ELLIPSE_WIDTH"):
          return done(setInRange(label.ellipseWidth, 0, 32000));
        case K(u"LABEL.NAME"):
          setText(label.name);
          return 0;
        case K(u"LABEL.SHAPE"): {
          auto shape = rpSyntaxReadWord(context);
          if (!shape) {
            return 0;
          }
          const std::u16string lowered = Lowered(*shape);
          if (lowered == u"rectangle") {
            label.shape = 5;
          } else if (lowered == u"oval" || lowered == u"ellipse") {
            label.shape = 3;
          } else if (lowered == u"roundrectangle") {
            label.shape = 6;
          } else {
            return 1;
          }
          return 0;
        }
        case K(u"LABEL.SHEET"):
        case K(u"LABEL.TOPDOWN"): {
          const bool on = rpSyntaxReadBoolWord(context, error);
          if (error) {
            return 1;
          }
          (code == K(u"LABEL.SHEET") ? label.sheet : label.topDown) = on;
          return 0;
        }
        default:
          return 1;
      }
    }
    case K(u"QUERYMODE"): {
      const bool on = rpSyntaxReadBoolWord(context, error);
      if (error || !QueryPropertiesAllowed(instance, false)) return 1;
      if (on != instance.state.Has(State::QueryMode) && rpToggleQueryMode(instance, true) != 1) return 1;
      if (!instance.state2.Has(State2::NestedChildInstance)) context.after.relayout = true;
      return 0;
    }
    case K(u"QUERYSORT"): {
      std::optional<std::u16string> word = rpSyntaxModifyReadString(context);
      if (!word) word = rpSyntaxReadWord(context);
      const std::u16string value = word ? Lowered(*word) : std::u16string();
      if ((value != u"yes" && value != u"name" && value != u"no") || !QueryPropertiesAllowed(instance, false)) return 1;
      const bool on = value != u"no";
      if (on && !instance.state.Has(State::QueryMode) && instance.state2.Has(State2::QuerySort) &&
          rpToggleQueryMode(instance, true) != 1)
        return 1;
      if (on != instance.state2.Has(State2::QuerySort)) {
        if (!rpQueryToggleSortRow(instance)) return 1;
        context.after.relayout = true;
      }
      instance.state2.Set(State2::QuerySortByName, value == u"name");
      return 0;
    }
    case K(u"QUERYCLEAR"): {
      const bool yes = rpSyntaxReadBoolWord(context, error);
      if (error || !yes || !QueryPropertiesAllowed(instance, true)) return 1;
      return rpQueryClearCriteria(instance) == 0 ? 0 : 1;
    }
    case K(u"CROSSTAB.SOURCENAMES"): {
      RPObjectRecord* record =
          instance.presentationStyle == PresentationStyle::Crosstab ? rpCrosstabObjectOf(instance) : nullptr;
      auto text = record != nullptr ? rpSyntaxModifyReadString(context) : std::nullopt;
      if (!text) {
        return 1;
      }
      // In the definition copy and in the crosstab itself, whose retrieve describes its source by them.
      if (context.crosstabOwner != nullptr && context.crosstabOwner != &instance) {
        if (RPObjectRecord* own = rpCrosstabObjectOf(*context.crosstabOwner)) {
          own->KindPart<RPCrosstabPart>().sourceNames = *text;
        }
      }
      record->KindPart<RPCrosstabPart>().sourceNames = std::move(*text);
      context.after.handledInPlace = true;
      return 0;
    }
    case K(u"CROSSTAB.STATICMODE"): {
      // Of the crosstab whose definition copy is modified, else of a crosstab that holds a definition copy; no
      // further items are applied.
      RPInstance* crosstab = context.crosstabOwner != nullptr     ? context.crosstabOwner
                             : instance.crosstabSource != nullptr ? &instance
                                                                  : nullptr;
      const bool on = rpSyntaxReadBoolWord(context, error);
      if (crosstab == nullptr || error) return 1;
      crosstab->state2.Set(State2::CrosstabStaticMode, on);
      context.after.stop = true;
      context.after.handledInPlace = true;
      return 0;
    }
    case K(u"CROSSTAB.COLUMNS"):
    case K(u"CROSSTAB.ROWS"):
    case K(u"CROSSTAB.VALUES"):
    case K(u"CROSSTAB.DYNAMIC"):
    case K(u"CROSSTAB.IGNORENEW"): {
      // The crosstab itself is regenerated, also when its definition copy takes the request.
      RPInstance& crosstab = context.crosstabOwner != nullptr ? *context.crosstabOwner : instance;
      RPObjectRecord* record =
          crosstab.presentationStyle == PresentationStyle::Crosstab ? rpCrosstabDefinition(crosstab) : nullptr;
      if (record == nullptr || crosstab.presentation == nullptr) return 1;
      const RPCrosstabPart& part = record->KindPart<RPCrosstabPart>();
      const auto textOf = [](const AttrRef& list) { return list != nullptr ? list->source : std::u16string(); };
      std::u16string columns = textOf(part.columns), rows = textOf(part.rows), values = textOf(part.values);
      // A list change keeps the crosstab's kind.
      bool dynamic = part.dynamic;
      if (code == K(u"CROSSTAB.DYNAMIC") || code == K(u"CROSSTAB.IGNORENEW")) {
        // Only a static crosstab becomes dynamic; the same value again, or back to static, fails.
        const bool yes = rpSyntaxReadBoolWord(context, error);
        dynamic = code == K(u"CROSSTAB.DYNAMIC") ? yes : !yes;
        if (error || !dynamic || part.dynamic) return 1;
      } else {
        std::optional<std::u16string> text = rpSyntaxModifyReadString(context);
        if (!text) return 1;
        (code == K(u"CROSSTAB.COLUMNS") ? columns : code == K(u"CROSSTAB.ROWS") ? rows : values) = std::move(*text);
      }
      if (crosstab.presentation->RedefineCrosstab(columns, rows, values, dynamic) != 0) return 1;
      // The regenerated crosstab is in place with its rows: nothing of the old definition is to be reloaded.
      context.after.handledInPlace = true;
      context.after.stop = context.crosstabOwner != nullptr;
      return 0;
    }
    default:
      break;
  }
  // The rich-text properties, of the rich-text style alone: its document reads them from the settings.
  if (instance.presentationStyle == PresentationStyle::RichText && path.size() > 9 &&
      rpCompareKeyword(path.substr(0, 9), u"RICHTEXT.") == 0) {
    const RichTextProperty* property = rpFindRichTextProperty(path.substr(9));
    // Whether the header and footer stand on every page is the definition's, never a modify's.
    if (property == nullptr ||
        (property->kind == RichTextPropertyKind::Option && property->option == RichTextOption::HeaderFooter)) {
      return 1;
    }
    if (!instance.richText) instance.richText = std::make_unique<RPRichTextSettings>();
    RPRichTextSettings& rich = *instance.richText;
    std::int32_t colour = 0;
    switch (property->kind) {
      case RichTextPropertyKind::BackColour:
      case RichTextPropertyKind::InputFieldBackColour:
        if (!ReadNumber(context, colour)) return 1;
        (property->kind == RichTextPropertyKind::BackColour ? rich.backColour : rich.inputFieldBackColour) =
            static_cast<std::uint32_t>(colour);
        break;
      case RichTextPropertyKind::Option:
        if (!setFlag(rich.options, property->option)) return 1;
        break;
      case RichTextPropertyKind::Ignored:
        rpSyntaxReadBoolWord(context, error);
        if (error) return 1;
        break;
    }
    context.repaint = true;
    return 0;
  }
  // The keywords that a modify refuses, and those that are not listed, fail the item.
  return 1;
}

}  // namespace rp
