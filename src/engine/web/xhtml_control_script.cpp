// The XHTML renderer's client program: the client objects of the table's columns with their client definitions
// (format functions, display and edit formats, edit-mask and code-table functions), and the control script with
// its common classes, the submit form that posts the page state, the control creation and the regional formats.

#include <algorithm>

#include "engine/core/generator_records.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/code_table.h"
#include "engine/data/table_record.h"
#include "engine/expr/attr_eval.h"
#include "engine/expr/opcode_table.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/edit_style_options.h"
#include "engine/gobs/object_record.h"
#include "engine/web/html/xhtml10_writer.h"
#include "engine/web/html_object_parts.h"
#include "engine/web/html_renderer.h"
#include "engine/web/web_gen_args.h"
#include "engine/web/xhtml_renderer.h"
#include "runtime/text/case_mapping.h"

namespace rp {
namespace {

using namespace edit_options;

// What the client needs to show and edit one column type: the format function, the format used
// when the column has none, and the code that starts the mask type.
struct ClientFormat {
  std::u16string_view function;
  std::u16string_view defaultFormat;  // empty: none
  std::u16string_view maskType;
  // Whether a "[general]" format means no format at all and is turned into null.
  bool generalTest;
};

// Types that are not listed are treated as text. A Long gives RP_FormatNumber with mask type 2 and
// drops "[general]"; a Decimal gives the same function with mask type 6 and passes "[general]" on
// to the client.
ClientFormat FormatOf(ColumnType type) {
  switch (type) {
    case ColumnType::Number:
    case ColumnType::Decimal:
    case ColumnType::Real:
      return {u"RP_FormatNumber", u"", u"6", false};
    case ColumnType::Long:
    case ColumnType::ULong:
      return {u"RP_FormatNumber", u"", u"2", true};
    case ColumnType::DateTime:
    case ColumnType::Timestamp:
      return {u"RP_FormatDate", u"[SHORTDATE] [TIME]", u"5", false};
    case ColumnType::Date:
      return {u"RP_FormatDate", u"[SHORTDATE]", u"3", false};
    case ColumnType::Time:
      return {u"RP_FormatDate", u"[TIME]", u"4", false};
    default:
      return {u"RP_FormatString", u"", u"1", true};
  }
}

std::u16string Quoted(std::u16string_view text) {
  return u"\"" + std::u16string(text) + u"\"";
}

}  // namespace

// Answers a piece of script: the word null without a format, a quoted literal for a constant one,
// or the name of a function for an expression. That function is written into the buffer here,
// ahead of the definition that refers to it. Callers compare the result with null and with the
// quoted "[general]", so the quotes are part of the result.
std::u16string RPXHTMLRenderer::FormatArgument(std::u16string& buffer, RPObjectRecord& object,
                                               std::u16string_view attributeName, RPAttrValue* format) {
  if (format == nullptr) return u"null";
  if (format->expression == nullptr) return Quoted(EvaluateText(format));
  std::u16string function;
  WriteExpressionFunction(buffer, object.name, attributeName, format,
                          static_cast<std::int32_t>(ScriptResultKind::FormatString), function);
  return function;
}

// Writes the full definition of a column object the first time it is met, and on each call a line
// that ties it to `columnNumber`. The two numbers can differ: the definition uses the object's own
// column, the tie uses the column whose change it follows.
void RPXHTMLRenderer::WriteColumnDefinition(std::u16string& buffer, std::int32_t columnNumber, RPObjectRecord* object) {
  RPColumnPart* column = rpWebColumnPart(object);
  if (column == nullptr || Writer() == nullptr) return;
  RPXHTML10& writer = *Writer();
  const RPXHTMLGenArgs& a = *genArgs_;
  auto expand = [&](std::u16string_view section) {
    writer.ExpandTemplateSection(templateText_, section, templateArgs_, &buffer);
  };
  if (!clientDefinitions_.contains(object)) {
    const std::uint32_t word = rpWebEditStyle(*instance_, *column);
    const std::uint32_t style = Style(word);
    const RPTableRecord* table = instance_->table.get();
    // Columns are numbered from 1 and the count is an exclusive limit. An object outside that
    // range is taken as Char and so gets the text functions.
    const ColumnType type = table != nullptr && column->column >= 1 && column->column < table->ColumnCount()
                                ? table->columns[static_cast<std::size_t>(column->column)].type
                                : ColumnType::Char;
    std::u16string function = u"null", display = u"null", edit = u"null";
    const ClientFormat formats = FormatOf(type);
    std::u16string maskType(formats.maskType);
    // Without client formatting the function and both formats stay null, and the definition below
    // is still written.
    if (a.clientFormatting) {
      function = formats.function;
      // The default is filled in before the general test. A Date column without a format gets
      // "[SHORTDATE]"; a Long with "[general]" ends as null, which keeps the client from
      // formatting it.
      auto orDefault = [&](std::u16string& argument) {
        if (argument == u"null" && !formats.defaultFormat.empty()) argument = Quoted(formats.defaultFormat);
        if (formats.generalTest && runtime::shEqualsNoCase(argument, u"\"[general]\"")) argument = u"null";
      };
      // Only these two edit styles carry an edit format. The others keep null here and then take
      // the default of their type, if it has one.
      if (style == kEditMask && column->styleRecord.editMask != nullptr) {
        edit = FormatArgument(buffer, *object, u"editformat", column->styleRecord.editMask->mask.get());
      } else if (style == kEdit && column->styleRecord.edit != nullptr) {
        edit = FormatArgument(buffer, *object, u"editformat", column->styleRecord.edit->format.get());
      }
      orDefault(edit);
      if (presentation_ != nullptr && presentation_->HasResourceCallback() && style == kEditMask) {
        // The regional forms of the masks the host's pages use. A money mask is built from the text it holds,
        // without its quotes; the client learns the symbol and its side from the mask type.
        if (edit.size() >= 10 && edit[0] == u'"' &&
            runtime::shEqualsNoCase(std::u16string_view(edit).substr(1, 9), u"[currency")) {
          // Takes one quote off the front, and one off the end if it is there: "[currency]" with
          // its quotes has 12 characters, so 10 are taken from position 1.
          const std::u16string_view inner =
              std::u16string_view(edit).substr(1, edit.size() - (edit.back() == u'"' ? 2 : 1));
          std::u16string mask, suffix;
          bool symbolLeads = false;
          RPHTMLRenderer::BuildCurrencyMask(inner, mask, suffix, symbolLeads);
          edit = u"\"";
          AppendScriptEscaped(edit, mask);
          edit += u"\"";
          // The code grows at its end: mask type 6 with a leading symbol and the suffix $ becomes
          // 6CH$, and with a symbol that does not lead 6CT$.
          maskType += u"C";
          maskType += symbolLeads ? u"H" : u"T";
          AppendScriptEscaped(maskType, suffix);
        }
        // The date and time keywords, alone or together; the argument is the mask between its quotes.
        const std::u16string shortDate = RPHTMLRenderer::GetShortDateMask();
        const std::u16string time = RPHTMLRenderer::GetTimeMask(false);
        // This search is case-sensitive and finds a keyword anywhere in the mask, while the single
        // keywords below must be the whole quoted text, in any case.
        auto has = [&edit](std::u16string_view word) { return edit.find(word) != std::u16string::npos; };
        auto quotedMask = [this](std::u16string_view mask) {
          std::u16string out = u"\"";
          AppendScriptEscaped(out, mask);
          return out + u"\"";
        };
        // The pair is replaced as a whole: the default "[SHORTDATE] [TIME]" becomes the short date
        // mask, a space and the time mask. Other text in such a mask, and the order of its
        // keywords, is not kept.
        if ((has(u"[date]") || has(u"[SHORTDATE]")) && (has(u"[time]") || has(u"[TIME]"))) {
          edit = quotedMask(shortDate + u" " + time);
        } else if (runtime::shEqualsNoCase(edit, u"\"[date]\"") || runtime::shEqualsNoCase(edit, u"\"[SHORTDATE]\"")) {
          edit = quotedMask(shortDate);
        } else if (runtime::shEqualsNoCase(edit, u"\"[time]\"") || runtime::shEqualsNoCase(edit, u"\"[TIME]\"")) {
          edit = quotedMask(time);
        }
      }
      // A mask that does not ask for the display format is also used for display. This has to
      // follow the regional replacements above, so that display and edit get the same mask.
      if (style == kEditMask && (word & kMaskUseFormat) == 0) {
        display = edit;
      } else {
        display = FormatArgument(buffer, *object, u"dispformat", column->format.get());
        orDefault(display);
      }
      // With neither format there is nothing to call the function for, so it is dropped and its
      // section stays out of the page.
      if (runtime::shEqualsNoCase(display, u"null") && runtime::shEqualsNoCase(edit, u"null")) {
        function = u"null";
      } else {
        IncludeSection(buffer, function);
      }
    }
    // Set up only now, because FormatArgument and IncludeSection work through the same
    // templateArgs_ and would overwrite these values.
    rpInitObjectInfo(templateArgs_, -1, column->column, object->name, 0);
    templateArgs_.numbers[0] = column->rowInDetail;
    GetObjectBandKind(object, templateArgs_.numbers[1], templateArgs_.numbers[2]);
    templateArgs_.text = function;
    templateArgs_.displayFormat = display;
    templateArgs_.editFormat = edit;
    templateArgs_.booleans[0] = RequiresValue(word);
    // The meaning of the numbered flags depends on the edit style. A style without a branch here
    // keeps what rpInitObjectInfo set.
    if (style == kEdit) {
      templateArgs_.autoSelect = (word & kEditAutoSelect) != 0;
      templateArgs_.booleans[1] = (word & kEditNilIsNull) != 0;
      // Only the low 16 bits of the focus rectangle count: 1 sets the flag, 0x10000 does not. A
      // missing style record gives false.
      templateArgs_.booleans[2] =
          column->styleRecord.edit != nullptr && (column->styleRecord.edit->focusRectangle & 0xFFFF) != 0;
      templateArgs_.booleans[3] = false;
    } else if (style == kEditMask) {
      // An edit mask selects its text on entry whatever its style word says, unlike the plain edit
      // above, which has a bit for it.
      templateArgs_.autoSelect = true;
      templateArgs_.booleans[2] =
          column->styleRecord.editMask != nullptr && (column->styleRecord.editMask->focusRectangle & 0xFFFF) != 0;
      templateArgs_.booleans[3] = (word & kMaskCalendar) != 0;
    } else if (style == kDdrp) {
      templateArgs_.booleans[1] = (word & kDdrpNilIsNull) != 0;
    }
    expand(u"DefineColumnGob");
    // Mask type and mask go out in a section of their own, and only for a host with a resource
    // callback. The arguments are reset first, so the flags of the definition above do not carry
    // over.
    if (presentation_ != nullptr && presentation_->HasResourceCallback() && style == kEditMask) {
      rpInitObjectInfo(templateArgs_, -1, column->column, object->name, 0);
      templateArgs_.text = maskType;
      templateArgs_.editFormat = edit;
      expand(u"EditmaskFunctions");
    }
    const RPCodeTable* codes = rpWebCodeTable(*instance_, *column);
    if (style == kEdit && (word & kEditCodeTable) != 0 && codes != nullptr) {
      IncludeSection(buffer, u"RP_ShowCodeTableDisplayValue");
      // At most 0x7FFF entries are written, so the highest index the client sees is 32766; further
      // entries are left out.
      for (std::size_t i = 0; i < codes->entries.size() && i < 0x7FFF; ++i) {
        const RPCodeTableEntry& entry = codes->entries[i];
        const std::u16string data = codes->DataOf(entry);
        rpInitObjectInfo(templateArgs_, -1, column->column, object->name, 0);
        templateArgs_.numbers[0] = static_cast<std::int32_t>(i);
        templateArgs_.displayFormat = entry.display;
        templateArgs_.editFormat = data;
        expand(u"ColumnClassDisplayAndDataValues");
      }
      rpInitObjectInfo(templateArgs_, -1, column->column, object->name, 0);
      // The validating function is named only when the style asks for it. Otherwise null is
      // passed, and the display and data values written above are still there for the client.
      templateArgs_.displayFormat = (word & kEditValidateCode) != 0 ? u"RP_IsValidDisplayOrDataValue" : u"null";
      expand(u"CodeTableFunctions");
    }
    // Marked only after the whole definition is in the buffer. When another column reaches the
    // same object, only the tie below is written.
    clientDefinitions_.insert(object);
  }
  rpInitObjectInfo(templateArgs_, -1, columnNumber, object->name, 0);
  expand(u"DependentColumn");
}

// The counterpart of WriteColumnDefinition for a computed field: the definition once, then a tie
// for each column that the field depends on. The kind is tested before KindPart, since the part is
// read as a compute part.
void RPXHTMLRenderer::WriteComputeDefinition(std::u16string& buffer, std::int32_t columnNumber,
                                             RPObjectRecord* object) {
  if (object == nullptr || object->kind != ObjectKind::Compute || !genArgs_->clientComputedFields) return;
  auto& part = object->KindPart<RPComputePart>();
  if (!clientDefinitions_.contains(object)) {
    // The value's kind chooses the client's format function and the format a date or time has without one.
    const RPClientComputeFormat shown = rpClientComputeFormat(part.expression.get());
    const std::u16string_view formatFunction = shown.function, defaultFormat = shown.defaultFormat;
    const ScriptResultKind kind = shown.kind;
    const bool general = shown.general;
    std::u16string function;
    WriteExpressionFunction(buffer, object->name, u"compute", part.expression.get(), static_cast<std::int32_t>(kind),
                            function);
    // The expression could not be turned into a client function, so neither the definition nor the
    // tie is written. The object is not marked either, and the next column that reaches it tries
    // again. A missing writer also ends here, which is why Writer() can be used unchecked below.
    if (function == u"null") return;
    std::u16string display = u"null", shownBy = u"null";
    if (genArgs_->clientFormatting) {
      display = FormatArgument(buffer, *object, u"dispformat", part.format.get());
      if (display == u"null" && !defaultFormat.empty()) display = u"\"" + std::u16string(defaultFormat) + u"\"";
      if (general && runtime::shEqualsNoCase(display, u"\"[general]\"")) display = u"null";
      // The format function and its section are needed only when a format is left after the
      // default and the general test. Otherwise the definition carries null for both.
      if (display != u"null") {
        shownBy = formatFunction;
        IncludeSection(buffer, formatFunction);
      }
    }
    rpInitObjectInfo(templateArgs_, -1, -1, object->name, 0);
    GetObjectBandKind(object, templateArgs_.numbers[1], templateArgs_.numbers[2]);
    templateArgs_.body = function;
    templateArgs_.text = shownBy;
    templateArgs_.displayFormat = display;
    Writer()->ExpandTemplateSection(templateText_, u"DefineComputeGob", templateArgs_, &buffer);
    clientDefinitions_.insert(object);
  }
  rpInitObjectInfo(templateArgs_, -1, columnNumber, object->name, 0);
  Writer()->ExpandTemplateSection(templateText_, u"DependentCompute", templateArgs_, &buffer);
}

// Writes the creation call of one client column and then the definitions of the objects that
// depend on it. Helper sections and the validation functions come first in the buffer, because the
// call refers to them by name.
void RPXHTMLRenderer::WriteColumnCreation(std::u16string& buffer, RPObjectRecord* /*columnObject*/,
                                          std::int32_t columnNumber) {
  RPTableRecord* table = instance_->table.get();
  // Valid numbers run from 1 to the column count less one: with a count of 5, from 1 to 4.
  if (table == nullptr || columnNumber < 1 || columnNumber >= table->ColumnCount() || Writer() == nullptr) return;
  RPColumnDef& def = table->columns[static_cast<std::size_t>(columnNumber)];
  if (def.name.empty()) return;
  const RPClientValueFunctions functions = rpClientValueFunctions(def.type);
  if (!functions.management.empty()) IncludeSection(buffer, functions.management);
  if (!functions.format.empty()) IncludeSection(buffer, functions.format);
  std::u16string validate, message;
  WriteExpressionFunction(buffer, def.name, u"validate", def.validation.get(),
                          static_cast<std::int32_t>(ScriptResultKind::Boolean), validate);
  WriteExpressionFunction(buffer, def.name, u"validateMsg", def.validationMessage.get(),
                          static_cast<std::int32_t>(ScriptResultKind::String), message);
  // The last argument names the object that shows the column, between apostrophes.
  std::u16string objectArgument = u"null";
  if (def.columnObject != nullptr && !def.columnObject->name.empty()) {
    objectArgument = u"'";
    AppendScriptEscaped(objectArgument, def.columnObject->name);
    objectArgument += u"'";
  }
  rpInitObjectInfo(templateArgs_, -1, columnNumber, std::nullopt, 0);
  // The section leaves its call open. The text appended below supplies the remaining arguments and
  // the closing bracket, so nothing may be written in between.
  Writer()->ExpandTemplateSection(templateText_, u"ColumnCreation", templateArgs_, &buffer);
  buffer += u"'";
  AppendScriptEscaped(buffer, def.name);
  buffer += u"',";
  buffer += functions.parse;
  buffer += u",";
  buffer += functions.test;
  // For a column salary without validation, shown by an object salary_t, the tail reads 'salary',
  // the parse and test functions, null, null, null, 'salary_t' and the closing bracket.
  buffer += u"," + validate + u"," + message + u",null," + objectArgument + u");\r\n";
  // The objects that follow the column on the page: those bound to it, else the object that shows it and the
  // computed fields that read it.
  std::vector<RPObjectRecord*> bound = def.objectChain;
  // The fallback is used only when the column has no chain of bound objects. A chain, however
  // short, is taken as it is, without a search for computed fields.
  if (bound.empty()) {
    if (def.columnObject != nullptr) bound.push_back(def.columnObject);
    for (RPObjectRecord* compute : rpComputedFieldsReading(*instance_, columnNumber)) bound.push_back(compute);
  }
  // Each object goes to the function for its kind. Objects that are neither columns nor computed
  // fields get no client definition.
  for (RPObjectRecord* object : bound) {
    if (object == nullptr) continue;
    if (object->kind == ObjectKind::Column) WriteColumnDefinition(buffer, columnNumber, object);
    if (object->kind == ObjectKind::Compute) WriteComputeDefinition(buffer, columnNumber, object);
  }
}

// Without a writer nothing is appended, so the caller's buffer keeps only what it had.
void RPXHTMLRenderer::AppendScriptEscaped(std::u16string& buffer, std::u16string_view text) {
  if (Writer() != nullptr) Writer()->AppendScriptEscaped(buffer, text);
}

// Collects the program in one string in the order the browser has to run it: common classes,
// creation of the control, regional formats, then the columns that attach to it. Script elements
// and the submit form go directly to the writer and do not enter that string. The string is handed
// over at the end, into a file or into the page.
void RPXHTMLRenderer::WriteControlScript() {
  const RPXHTMLGenArgs& a = *genArgs_;
  if (Writer() == nullptr || a.SharesParentControl()) return;
  RPXHTML10& writer = *Writer();
  RPTableRecord* table = instance_->table.get();
  if (a.pageCallbackRendering) {
    // A page that the host refreshes by callback holds the control already: the date-time section counts as
    // written when a date or time column validates on the client.
    if (a.inputForm && table != nullptr) {
      for (int c = 1; c < table->ColumnCount(); ++c) {
        const RPColumnDef& def = table->columns[static_cast<std::size_t>(c)];
        const bool dateLike = def.type == ColumnType::DateTime || def.type == ColumnType::Date ||
                              def.type == ColumnType::Time || def.type == ColumnType::Timestamp;
        // One such column is enough. The section is only marked, not written, so that
        // IncludeSection will not add it again and AppendCalendarFrame finds it in the set.
        if (dateLike && !def.name.empty() && def.validationMessage != nullptr) {
          includedSections_.emplace(u"DatetimeManagement");
          break;
        }
      }
    }
    return;
  }
  std::u16string s;
  // Closes the comment that the script element opens. It has to be the very first text, since the
  // test on the body at the end looks for it there and would otherwise add a second one.
  if (a.resourceCallbackData) s += u" */\r\n";
  auto expand = [&](std::u16string_view section, std::u16string& into) {
    writer.ExpandTemplateSection(templateText_, section, templateArgs_, &into);
  };
  rpInitObjectInfo(templateArgs_, -1, -1, std::nullopt, 0);
  genArgs_->WriteUserJSElement(false);
  if (!a.quiet) {
    // The common classes go into the script only when no common file is named; otherwise its
    // script element takes their place. A quiet page gets neither.
    if (a.commonJSFile.IsNull() || a.commonJSFile.View().empty()) {
      expand(u"CommonClassHeader", s);
      expand(u"CommonClass", s);
    } else {
      genArgs_->WriteCommonJSElement(false);
    }
  }
  // Only a page that is neither hosted nor quiet posts its own state, so only it gets a form. The
  // form and its two state fields are named after the object: for dw_1 they are dw_1_submitForm,
  // dw_1_action and dw_1_context.
  if (!a.hostedWeb && !a.quiet) {
    const std::u16string name = a.objectName + u"_submitForm";
    std::u16string action;
    if (a.selfLink != nullptr && a.selfLink->link != nullptr) action = EvaluateText(a.selfLink->link.get());
    // An empty link still produces a form, with this message as its action, so the missing setting
    // shows when the page is posted.
    if (action.empty()) action = u"****** ERROR NO SELF LINK SPECIFIED! ******";
    const std::u16string actionField = a.objectName + u"_action";
    const std::u16string contextField = a.objectName + u"_context";
    if (a.xmlWeb) {
      writer.WriteFormStartTag(name, u"POST", action);
      if (a.selfLink != nullptr) {
        // The arguments of the self link become hidden fields, so they are posted along with the
        // action and the context.
        for (const auto& [argument, value] : a.selfLink->pairs) {
          writer.WriteHiddenField(argument, EvaluateText(value.get()));
        }
      }
      writer.WriteHiddenField(actionField, u"none");
      writer.WriteHiddenField(contextField, u"");
      writer.WriteFormEndTag();
    } else {
      writer.BeginForm(name, u"POST", action, {});
      if (a.selfLink != nullptr) {
        for (const auto& [argument, value] : a.selfLink->pairs) {
          writer.WriteHiddenInput(argument, EvaluateText(value.get()), {}, nullptr);
        }
      }
      writer.WriteHiddenInput(actionField, u"none", {}, nullptr);
      writer.WriteHiddenInput(contextField, u"", {}, nullptr);
      writer.EndForm();
    }
  }
  rpInitObjectInfo(templateArgs_, -1, -1, std::nullopt, 0);
  expand(u"ControlCreation", s);
  // This sets a property of the control object, so it has to come after the section that creates
  // it.
  if (presentation_ != nullptr && presentation_->HasResourceCallback()) s += a.objectName + u".oKFNETData = null;";

  // The regional texts stand between double quotes in the script.
  auto escaped = [this](std::u16string_view text) {
    std::u16string out;
    AppendScriptEscaped(out, text);
    return out;
  };
  rpInitObjectInfo(templateArgs_, -1, -1, std::nullopt, 0);
  const std::u16string shortDate = escaped(RPHTMLRenderer::GetClientDateFormat(false));
  const std::u16string longDate = escaped(RPHTMLRenderer::GetClientDateFormat(true));
  const std::u16string time = escaped(RPHTMLRenderer::GetClientTimeFormat());
  templateArgs_.action = shortDate;
  templateArgs_.body = longDate;
  templateArgs_.displayFormat = time;
  expand(u"IntlDateFormats", s);

  rpInitObjectInfo(templateArgs_, -1, -1, std::nullopt, 0);
  std::u16string editCurrency, currency;
  // editCurrency receives the positive format and currency the negative one. The template takes
  // them as action and body, in that order.
  RPHTMLRenderer::GetPositiveCurrencyFormat(editCurrency);
  RPHTMLRenderer::GetNegativeCurrencyFormat(currency);
  const std::u16string decimal = escaped(RPHTMLRenderer::RegionalText(u"sDecimal", u"."));
  const std::u16string thousand = escaped(RPHTMLRenderer::RegionalText(u"sThousand", u","));
  const std::u16string editCurrencyText = escaped(editCurrency), currencyText = escaped(currency);
  templateArgs_.action = editCurrencyText;
  templateArgs_.body = currencyText;
  templateArgs_.displayFormat = decimal;
  templateArgs_.editFormat = thousand;
  expand(u"IntlNumberFormats", s);

  std::u16string scratch;
  // This section is asked for whatever the columns are. When the string library has a script file
  // of its own, the scratch text stays empty and only that file's element is written.
  IncludeSection(scratch, u"RP_RightTrim");
  s += scratch;
  if (a.inputForm && table != nullptr) {
    for (int c = 1; c < table->ColumnCount(); ++c) {
      // WriteColumnCreation appends, and returns without writing for an unnamed column. Without
      // this the text of the previous column would be added a second time.
      scratch.clear();
      WriteColumnCreation(scratch, table->columns[static_cast<std::size_t>(c)].columnObject, c);
      s += scratch;
    }
  }

  // The same style test as in WriteRowScript, which asks in addition for tree nodes; keep the two
  // in step.
  const bool tree = instance_->presentationStyle == PresentationStyle::Tree ||
                    (instance_->presentationStyle == PresentationStyle::GridTree && !a.startsPageSet);
  if (a.xmlWeb) {
    writer.WriteScriptStartTag(u"text/javascript", a.controlScriptFile.url, std::nullopt);
    if (tree && instance_->state2.Has(State2::NestedChildInstance)) {
      // The element stays open here. The text waits in this buffer, replacing what it held, until
      // WriteRowScript adds the row script to it and writes the end tag.
      treeScriptBuffer_ = s;
      return;
    }
    // The file itself is written only by the page that starts the page set; the other pages refer
    // to it by its URL.
    writer.WriteScriptEndTag(&s, a.controlScriptFile.path, a.startsPageSet);
    return;
  }
  // The closing mark is added in front unless the text starts with it already, as it does for
  // resource callback data.
  const std::u16string body = s.starts_with(u" */") ? s : u"*/\r\n" + s;
  // The script of a resource callback goes into the answer itself, so it has neither a URL nor a
  // path.
  if (a.resourceCallbackData) {
    writer.BeginScript(u"text/javascript", {}, {});
    writer.EndScript(body, {}, true);
    return;
  }
  // A nested report's control has a file of its own, written with every page it stands in.
  writer.BeginScript(u"text/javascript", a.controlScriptFile.url, {});
  writer.EndScript(body, a.controlScriptFile.path, a.startsPageSet || a.quiet);
}

}  // namespace rp
