// The XHTML renderer's client data: the page context that the browser posts back, the row objects of the
// client, the client definitions of computed fields and the client column objects, the control-state script and
// the library sections of the script template, each once per page. The page context and the row data are the
// web renderers' shared writer (client_row_data.h).

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "engine/core/band_record.h"
#include "engine/core/generator_records.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/tree_settings.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/data/view_metrics.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/paint/paint_state.h"
#include "engine/web/client_row_data.h"
#include "engine/web/html/html_escaping.h"
#include "engine/web/html/objects/writer_rules.h"
#include "engine/web/html/xhtml10_writer.h"
#include "engine/web/html_object_parts.h"
#include "engine/web/html_renderer.h"
#include "engine/web/web_gen_args.h"
#include "engine/web/xhtml_renderer.h"
#include "platform/window/system_metrics.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

// A null table and a buffer that the table does not have both count as zero rows, so
// WriteRowScript can hand the result straight to the template.
std::int32_t RowsOf(RPTableRecord* table, BufferId id) {
  if (table == nullptr) return 0;
  const RPDataBuffer* buffer = rpBufferByNumber(*table, static_cast<int>(id));
  return buffer != nullptr ? buffer->RowCount() : 0;
}

// The library sections of the script template that a page may take from a shared script file instead, by the
// file's group: 0 common, 1 date and time, 2 number, 3 string.
struct LibrarySection {
  std::u16string_view name;
  // Used as an index into the four URL functions in IncludeSection, so it has to stay between 0
  // and 3.
  int group;
};
// IncludeSection looks a section up here by its exact name. A section that is not listed goes into
// the page itself, without a script file being asked for. The array size is written out, so a new
// entry needs the count raised with it.
constexpr std::array<LibrarySection, 35> kLibrarySections = {{
    {u"RP_ShowCodeTableDisplayValue", 0},
    {u"DatetimeManagement", 1},
    {u"RP_FormatDate", 1},
    {u"NumberManagement", 2},
    {u"RP_FormatNumber", 2},
    {u"StringManagement", 3},
    {u"RP_FormatString", 3},
    {u"RP_DatetimeCompare", 1},
    {u"CommonClass", 0},
    {u"RP_Between", 0},
    {u"RP_BetweenByFunc", 0},
    {u"RP_In", 0},
    {u"RP_InByFunc", 0},
    {u"RP_DaysAfter", 1},
    {u"RP_SecondsAfter", 1},
    {u"RP_DatetimeToDate", 1},
    {u"RP_DatetimeToTime", 1},
    {u"RP_RelativeDate", 1},
    {u"RP_RelativeTime", 1},
    {u"RP_DateCompare", 1},
    {u"RP_TimeCompare", 1},
    {u"RP_DayNumber", 1},
    {u"RP_DayName", 1},
    {u"RP_Fact", 2},
    {u"RP_Sign", 2},
    {u"RP_Truncate", 2},
    {u"RP_LeftTrim", 3},
    {u"RP_RightTrim", 3},
    {u"RP_ConvertLike", 3},
    {u"RP_Fill", 3},
    {u"RP_Mid", 3},
    {u"RP_Replace", 3},
    {u"RP_Right", 3},
    {u"RP_Space", 3},
    {u"RP_WordCap", 3},
}};

}  // namespace

// Builds a new shared writer for each call. Its hooks capture this renderer, so the result must
// not outlive it. The hooks look at Writer() when they are called: without one, a section adds
// nothing to the buffer and a colour leaves its output as it was.
RPClientRowData RPXHTMLRenderer::ClientRowData() {
  RPClientRowData::Hooks hooks;
  hooks.expand = [this](std::u16string_view section, std::u16string& buffer) {
    if (Writer() != nullptr) Writer()->ExpandTemplateSection(templateText_, section, templateArgs_, &buffer);
  };
  hooks.formatColour = [this](std::uint32_t colour, std::u16string& out) {
    if (Writer() != nullptr) out = Writer()->FormatColor(colour);
  };
  return RPClientRowData(*genArgs_, *instance_, presentation_, templateArgs_, std::move(hooks));
}

// Writes the object name with the first row, then the change list. For an object dw_1 whose first
// row is 20, the text starts with "(dw_1 20)(xsl ". Nothing is escaped here; WriteRowScript
// escapes the finished text as a whole.
void RPXHTMLRenderer::WriteContext(std::u16string& buffer) {
  buffer.push_back(u'(');
  buffer += genArgs_->objectName;
  buffer += runtime::shWiden(fmt::format(" {})", genArgs_->firstRow));
  WriteRowChanges(buffer);
}

// Writes one bracketed group that is opened here and closed on the last line, so whatever is added
// must keep its own brackets balanced. With page set 0, page counter 2 and unique number 7 it
// starts "(xsl 0 2 7 "; a tree page that keeps rows 3 and 5 starts "(xsl 0 2 (tree 3 5) 7 ".
void RPXHTMLRenderer::WriteRowChanges(std::u16string& buffer) {
  const RPXHTMLGenArgs& a = *genArgs_;
  buffer += runtime::shWiden(fmt::format("(xsl {} {} ", a.pageSetNumber, a.pageCounter));
  if (rpWebIsTreePage(*instance_) && a.keptRowList) {
    buffer += u"(tree";
    for (const std::int32_t value : *a.keptRowList) buffer += runtime::shWiden(fmt::format(" {}", value));
    buffer += u")";
    // The selected node travels with the open ones, so that the next page selects it again.
    const RPHTMLGenRuntime* kept = a.runtime;
    if (kept != nullptr && kept->keptBlock && !kept->keptBlock->empty()) {
      buffer += u"(SelectNode " + *kept->keptBlock + u")";
    }
    // This space parts the tree group from the unique number. It belongs to the branch because the
    // group's heading already ends in a space.
    buffer += u" ";
  }
  buffer += runtime::shWiden(fmt::format("{} ", a.uniqueNumber));
  if (instance_ != nullptr) ClientRowData().WriteChangedRows(buffer, a.xmlPagingMethod != XmlPaging::ClientSide);
  buffer.push_back(u')');
}

void RPXHTMLRenderer::WriteRowCreation(std::u16string& buffer, RPTableRecord& table, std::int32_t index,
                                       const RPDataBuffer* rows) {
  // True only for the last row of the buffer, under client-side paging and outside the data pass:
  // with 10 rows, for index 9. WriteRowScript reports one primary row less under the same two
  // conditions, so the two places have to change together.
  const bool clientSide = genArgs_->xmlPagingMethod == XmlPaging::ClientSide && !genArgs_->dataPass &&
                          rows != nullptr && index == rows->RowCount() - 1;
  ClientRowData().WriteRowCreation(buffer, table, index, rows, clientSide);
}

void RPXHTMLRenderer::WriteRowInfoCreation(std::u16string& buffer, RPTableRecord& table, std::int32_t index,
                                           const RPDataBuffer* rows, bool withKey) {
  ClientRowData().WriteRowInfoCreation(buffer, table, index, rows, withKey);
}

void RPXHTMLRenderer::GetBandKind(const RPBandRecord* band, std::int32_t& kind, std::int32_t& level) {
  rpWebBandKind(*instance_, band, kind, level);
}

// An object that is null is looked up as a null band, so rpWebBandKind alone decides what kind and
// level come back for it.
void RPXHTMLRenderer::GetObjectBandKind(const RPObjectRecord* object, std::int32_t& kind, std::int32_t& level) {
  GetBandKind(object != nullptr ? object->band : nullptr, kind, level);
}

// Puts a section into the page at most once, by writing it into the buffer or by naming the script
// file that holds it. The expansion uses templateArgs_ as the caller left it, which is why
// IncludeSections resets it first.
void RPXHTMLRenderer::IncludeSection(std::u16string& buffer, std::u16string_view name) {
  if (includedSections_.contains(name)) return;
  const auto library = std::find_if(kLibrarySections.begin(), kLibrarySections.end(),
                                    [name](const LibrarySection& s) { return s.name == name; });
  bool shared = false;
  if (library != kLibrarySections.end()) {
    // A library section whose script file the page names is not written into it.
    static constexpr std::int32_t (RPWebGenArgs::*kUrls[4])() = {
        &RPWebGenArgs::MakeCommonJSUrl, &RPWebGenArgs::MakeDateJSUrl, &RPWebGenArgs::MakeNumberJSUrl,
        &RPWebGenArgs::MakeStringJSUrl};
    // Zero selects the shared file: its script element is written in place of the section. On
    // another result the section is expanded into the buffer below.
    if ((genArgs_.get()->*kUrls[library->group])() == 0) {
      genArgs_->lastUrl.clear();
      shared = true;
      switch (library->group) {
        case 0:
          genArgs_->WriteCommonJSElement(false);
          break;
        case 1:
          genArgs_->WriteDateJSElement(false);
          break;
        case 2:
          genArgs_->WriteNumberJSElement(false);
          break;
        default:
          genArgs_->WriteStringJSElement(false);
          break;
      }
    }
  }
  if (!shared && Writer() != nullptr) Writer()->ExpandTemplateSection(templateText_, name, templateArgs_, &buffer);
  // The name is recorded on both paths, and also without a writer, so later calls for it return at
  // once. AppendCalendarFrame reads this set as well.
  includedSections_.emplace(name);
}

// Stops at the first empty name, so a list of fixed length may be padded at its end: of "A", "B",
// "", "C" only A and B are included. The reset overwrites templateArgs_, so callers fill in their
// own arguments after this call.
void RPXHTMLRenderer::IncludeSections(std::u16string& buffer, const std::vector<std::u16string_view>& names) {
  rpInitObjectInfo(templateArgs_, -1, -1, std::nullopt, 0);
  for (const std::u16string_view name : names) {
    if (name.empty()) break;
    IncludeSection(buffer, name);
  }
}

// Leaves in `functionName` the name of a client function that computes the expression, or the
// script word null when there is no expression, no writer or no translation. Callers place that
// text directly in a script argument, so it is never empty on the early returns. The sections that
// the function needs go into the buffer before the function itself.
void RPXHTMLRenderer::WriteExpressionFunction(std::u16string& buffer, std::u16string_view objectName,
                                              std::u16string_view attributeName, const RPAttrValue* expression,
                                              std::int32_t resultKind, std::u16string& functionName) {
  functionName = u"null";
  if (expression == nullptr || expression->expression == nullptr || Writer() == nullptr) return;
  std::optional<RPClientFunction> function =
      rpTranslateClientFunction(instance_, genArgs_->javaScript40, genArgs_->objectName, objectName, attributeName,
                                expression, static_cast<ScriptResultKind>(resultKind), buffer);
  if (!function) return;  // the server computes the value
  IncludeSections(buffer, std::vector<std::u16string_view>(function->sections.begin(), function->sections.end()));
  rpInitObjectInfo(templateArgs_, -1, -1, std::nullopt, 0);
  templateArgs_.body = function->body;
  templateArgs_.text = function->name;
  Writer()->ExpandTemplateSection(templateText_, u"ExprFunction", templateArgs_, &buffer);
  // Moved out only now, because the template arguments above were set from this name and the
  // expansion had to use it first.
  functionName = std::move(function->name);
}

// Opens the script element, adds the closing sections of the control to scriptBuffer_, then ends
// the element with that buffer. The buffer is not cleared here, so what earlier steps put into it
// stays in front. A page that shares its parent's control writes nothing.
void RPXHTMLRenderer::WriteRowScript() {
  const RPXHTMLGenArgs& a = *genArgs_;
  RPXHTML10* writer = Writer();
  if (writer == nullptr || a.SharesParentControl()) return;
  const std::u16string id = a.objectName + u"_rowscript";
  const bool inlineScript = a.inlineXml || a.resourceCallbackData;
  // A tree's row script stands in the page (it is written with the tree's own script): its element names no file.
  const bool treeInline = (instance_->presentationStyle == PresentationStyle::Tree ||
                           (instance_->presentationStyle == PresentationStyle::GridTree && !a.startsPageSet)) &&
                          instance_->treeNodes != nullptr;
  if (a.xmlWeb) {
    // The second data island opens an element only under client-side paging. The early return near
    // the end tests the same condition reversed; if the two drift apart, an element is opened
    // without an end or ended without a start.
    if (!a.secondDataIsland || a.xmlPagingMethod == XmlPaging::ClientSide) {
      const bool named = !a.inlineXml && !treeInline;
      writer->WriteScriptStartTag(u"text/javascript", named ? RPOptText(a.rowsScriptFile.url) : RPOptText(), id);
    }
  } else {
    writer->BeginScript(u"text/javascript", inlineScript ? RPOptText() : RPOptText(a.rowsScriptFile.url), id);
  }
  RPTableRecord* table = instance_->table.get();
  std::u16string& s = scriptBuffer_;
  auto section = [&](std::u16string_view name) {
    writer->ExpandTemplateSection(templateText_, name, templateArgs_, &s);
  };

  rpInitObjectInfo(templateArgs_, -1, -1, std::nullopt, 0);
  const std::int32_t primary = RowsOf(table, BufferId::Primary);
  const bool clientSide = a.xmlPagingMethod == XmlPaging::ClientSide;
  // With 25 primary rows, client-side paging outside the data pass reports 24, and other pages
  // report 25.
  templateArgs_.numbers[0] = clientSide && !a.dataPass ? primary - 1 : primary;
  templateArgs_.numbers[1] = RowsOf(table, BufferId::Deleted);
  templateArgs_.numbers[2] = RowsOf(table, BufferId::Filter);
  templateArgs_.numbers[3] = presentation_ != nullptr ? presentation_->ModifiedCount() : 0;
  templateArgs_.numbers[4] = std::max<std::int32_t>(rpRowsAcross(instance_), 1);
  std::u16string sort;
  if (presentation_ != nullptr) sort = RPRecordpane::GetDescribe(instance_, u"recordpane.table.sort").value_or(u"");
  templateArgs_.action = sort;
  templateArgs_.body = u"true";
  templateArgs_.booleans[0] = a.hostedWeb;
  std::u16string_view paging = u"RP_PAGING_POSTBACK";
  if (a.xmlWeb) {
    // An XML page with callback paging still posts back while it writes style files, unless it is
    // itself being rendered for a callback.
    if (a.xmlPagingMethod == XmlPaging::Callback && (!a.writesStyleFiles || a.callbackRendering)) {
      paging = u"RP_PAGING_CALLBACK";
    } else if (clientSide) {
      paging = u"RP_PAGING_XMLCLIENTSIDE";
    }
  } else if (a.pagingMethod == 1 || a.pageCallbackRendering) {
    paging = u"RP_PAGING_CALLBACK";
  }
  templateArgs_.displayFormat = paging;
  templateArgs_.booleans[1] = a.rowFocusIndicator;
  const std::u16string selection = writer->FormatColor(platform::GetSysColor(platform::COLOR_HIGHLIGHT));
  templateArgs_.text = selection;
  // The tests run from left to right and stop at the first false one, so a page without a tree or
  // without its extra record gives false and the null pointers are not followed.
  templateArgs_.booleans[2] = rpWebIsTreePage(*instance_) && instance_->tree != nullptr &&
                              instance_->tree->extra != nullptr && instance_->tree->extra->selectNodeByMouse;
  section(u"ControlState");

  rpInitObjectInfo(templateArgs_, -1, -1, std::nullopt, 0);
  // The numeric value of the enumeration goes into the script, so renumbering PresentationStyle
  // changes what the client receives.
  templateArgs_.numbers[0] = static_cast<std::int32_t>(instance_->presentationStyle);
  templateArgs_.numbers[1] = a.xmlWeb ? 2 : 1;
  templateArgs_.booleans[0] = instance_->state.Has(State::PrintPreview);
  section(u"ControlInfo");
  // A page made in query mode stays in it on the client: its cells take criteria, not values.
  if (a.queryModeRendering && instance_->state.Has(State::QueryMode)) {
    rpInitObjectInfo(templateArgs_, -1, -1, std::nullopt, 0);
    section(u"QueryModeOn");
    if (instance_->state2.Has(State2::QuerySort)) section(u"QuerySortOn");
  }
  // The page's elements are named after the control name, which differs from the client control's own name for
  // the default name: the control finds them by it.
  s += a.objectName;
  s += u".elementPrefix = \"";
  // Escaped because the name stands between double quotes in the script.
  writer->AppendScriptEscaped(s, a.controlName);
  s += u"\";\r\n";

  if (a.rowFocusIndicator) {
    // Where the indicator stands in a row, and whether it is the dotted frame or a picture.
    const RPRowIndicator& indicator = rpPaintState(*instance_).indicator;
    rpInitObjectInfo(templateArgs_, -1, -1, std::nullopt, 0);
    templateArgs_.numbers[0] = indicator.x;
    templateArgs_.numbers[1] = indicator.y;
    templateArgs_.booleans[0] = indicator.kind == RowIndicatorKind::FocusRect;
    section(u"RowFocusIndicator");
  }

  rpInitObjectInfo(templateArgs_, -1, -1, std::nullopt, 0);
  std::u16string context, escaped;
  WriteContext(context);
  rpAppendScriptEscaped(escaped, context);
  templateArgs_.action = escaped;
  section(u"AssignContext");

  if (!a.hostedWeb) {
    rpInitObjectInfo(templateArgs_, -1, -1, std::nullopt, 0);
    // A quiet page gets no submit form of its own from WriteControlScript, so its section is given
    // the master's object name.
    if (a.quiet) {
      templateArgs_.action = a.masterObjectName.View();
      section(u"NestedFormFieldAssign");
    } else {
      section(u"FormFieldAssign");
    }
  }

  rpInitObjectInfo(templateArgs_, -1, -1, std::nullopt, 0);
  templateArgs_.numbers[0] = firstRow_;
  // Client-side paging reports at least a full page: with first row 0, page size 10 and 2 rows
  // across, an end row of 7 becomes 20. Other paging reports the end row as it is.
  templateArgs_.numbers[1] =
      clientSide ? std::max(endRow_, firstRow_ + a.pageSize * std::max<std::int32_t>(rpRowsAcross(instance_), 1))
                 : endRow_;
  section(u"ControlCompletion");

  if (a.xmlWeb) {
    if (a.secondDataIsland && a.xmlPagingMethod != XmlPaging::ClientSide) return;
    if (a.inlineXml) {
      writer->WriteScriptEndTag(&s, std::nullopt, false);
    } else if (treeInline) {
      // Appended rather than assigned: the buffer may already hold the control script that
      // WriteControlScript kept back for a nested tree, and that has to run before the row script.
      treeScriptBuffer_ += s;
      writer->WriteScriptEndTag(&treeScriptBuffer_, std::nullopt, false);
    } else {
      writer->WriteScriptEndTag(&s, a.rowsScriptFile.path, true);
    }
    return;
  }
  // The script body starts by closing the comment that the script element opens for it.
  const std::u16string body = s.starts_with(u" */") || s.starts_with(u"*/") ? s : u"*/\r\n" + s;
  // An inline script is ended without a path and with the last argument false; otherwise the body
  // goes to the rows script file that BeginScript named.
  writer->EndScript(body, inlineScript ? RPOptText() : RPOptText(a.rowsScriptFile.path), !inlineScript);
}

// The calendar frame is added only when a calendar was used and the date-time section counts as
// included, so this has to run after the scripts that fill includedSections_. The pending markup
// is output in either case and is not emptied, so a second call would output it again.
void RPXHTMLRenderer::AppendCalendarFrame(std::u16string& output) {
  if (calendarUsed_ && includedSections_.contains(u"DatetimeManagement") && Writer() != nullptr) {
    Writer()->WriteCalendarFrame(pendingMarkup_);
  }
  output += pendingMarkup_;
}

}  // namespace rp
