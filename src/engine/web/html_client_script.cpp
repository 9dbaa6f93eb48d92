// The object dispatch to the writer of its kind and the client program of a page: the template sections written once
// per page, the control script with the posting form and the page state, the form-field assignment, the layer forms,
// and the client definitions of columns and computed fields with their translated expressions and formats.

#include "engine/core/band_record.h"
#include "engine/core/generator_records.h"
#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/code_table.h"
#include "engine/data/table_record.h"
#include "engine/expr/opcode.h"
#include "engine/expr/opcode_table.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/edit_style_options.h"
#include "engine/gobs/object_record.h"
#include "engine/paint/paint_state.h"
#include "engine/web/expr_script_translator.h"
#include "engine/web/html/html32_writer.h"
#include "engine/web/html/html_escaping.h"
#include "engine/web/html/objects/object_writers.h"
#include "engine/web/html_renderer.h"
#include "engine/web/web_gen_args.h"
#include "platform/window/system_metrics.h"
#include "runtime/settings/regional_settings.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

// The sections that a page may take from a script file instead of carrying them: when the generation arguments
// name the file of a section's kind, the page references the file.
enum class ScriptFile { Common, Date, Number, String };

// Ties a template section to the script file that can supply it. The name is also the key in
// includedSections_ and the name handed to Expand, so the three uses must stay spelled alike.
struct ScriptFileSection {
  std::u16string_view name;
  ScriptFile file;
};

// Sections missing from this table have no script file, so IncludeSection expands them into the
// page whatever the generation arguments name.
constexpr ScriptFileSection kScriptFileSections[] = {
    {u"RP_ShowCodeTableDisplayValue", ScriptFile::Common},
    {u"CommonClass", ScriptFile::Common},
    {u"RP_Between", ScriptFile::Common},
    {u"RP_BetweenByFunc", ScriptFile::Common},
    {u"RP_In", ScriptFile::Common},
    {u"RP_InByFunc", ScriptFile::Common},
    {u"DatetimeManagement", ScriptFile::Date},
    {u"RP_FormatDate", ScriptFile::Date},
    {u"RP_DatetimeCompare", ScriptFile::Date},
    {u"RP_DaysAfter", ScriptFile::Date},
    {u"RP_SecondsAfter", ScriptFile::Date},
    {u"RP_DatetimeToDate", ScriptFile::Date},
    {u"RP_DatetimeToTime", ScriptFile::Date},
    {u"RP_RelativeDate", ScriptFile::Date},
    {u"RP_RelativeTime", ScriptFile::Date},
    {u"RP_DateCompare", ScriptFile::Date},
    {u"RP_TimeCompare", ScriptFile::Date},
    {u"RP_DayNumber", ScriptFile::Date},
    {u"RP_DayName", ScriptFile::Date},
    {u"NumberManagement", ScriptFile::Number},
    {u"RP_FormatNumber", ScriptFile::Number},
    {u"RP_Fact", ScriptFile::Number},
    {u"RP_Sign", ScriptFile::Number},
    {u"RP_Truncate", ScriptFile::Number},
    {u"StringManagement", ScriptFile::String},
    {u"RP_FormatString", ScriptFile::String},
    {u"RP_LeftTrim", ScriptFile::String},
    {u"RP_RightTrim", ScriptFile::String},
    {u"RP_ConvertLike", ScriptFile::String},
    {u"RP_Fill", ScriptFile::String},
    {u"RP_Mid", ScriptFile::String},
    {u"RP_Replace", ScriptFile::String},
    {u"RP_Right", ScriptFile::String},
    {u"RP_Space", ScriptFile::String},
    {u"RP_WordCap", ScriptFile::String},
};

// A linear search with an exact, case-sensitive match. A null result is normal and means the
// section can only be written into the page.
const ScriptFileSection* FindScriptFileSection(std::u16string_view name) {
  for (const ScriptFileSection& section : kScriptFileSections) {
    if (section.name == name) return &section;
  }
  return nullptr;
}

}  // namespace

// Returns 0 without writing for a null object, a kind that has no HTML writer, or a writer that
// needs a row while currentRow_ is negative. Otherwise the result is whatever the writer of that
// kind returns.
int RPHTMLRenderer::WriteObject(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  if (object == nullptr) return 0;
  const RPWebObjectWriter* writer = rpWebObjectWriter(object->kind);
  if (writer == nullptr || writer->html == nullptr || (writer->needsRow && currentRow_ < 0)) return 0;
  return writer->html(*this, *object, cell, text);
}

// Brings a section into the page at most once. When the script file of its kind is named, the file
// is referenced and the buffer stays as it was, so callers must accept an empty buffer afterwards.
// With dateJSFile set, RP_DayName leads to WriteDateJSInclude(true) and adds no text; with it
// empty, the section's text is expanded into the buffer.
void RPHTMLRenderer::IncludeSection(std::u16string& buffer, std::u16string_view name) {
  if (includedSections_.contains(name)) return;
  bool referenced = false;
  // genArgs_ may be null here, in which case each section is expanded into the page.
  if (const ScriptFileSection* section = FindScriptFileSection(name); section != nullptr && genArgs_ != nullptr) {
    RPHTMLGenArgs& a = *genArgs_;
    const TextRef* file = nullptr;
    void (RPHTMLGenArgs::*include)(bool) = nullptr;
    switch (section->file) {
      case ScriptFile::Common:
        file = &a.commonJSFile, include = &RPHTMLGenArgs::WriteCommonJSInclude;
        break;
      case ScriptFile::Date:
        file = &a.dateJSFile, include = &RPHTMLGenArgs::WriteDateJSInclude;
        break;
      case ScriptFile::Number:
        file = &a.numberJSFile, include = &RPHTMLGenArgs::WriteNumberJSInclude;
        break;
      case ScriptFile::String:
        file = &a.stringJSFile, include = &RPHTMLGenArgs::WriteStringJSInclude;
        break;
    }
    referenced = !file->View().empty();
    if (referenced) (a.*include)(true);
  }
  if (!referenced) Expand(name, &buffer);
  // The name is recorded on both paths, so HasIncludedSection answers true for a section that is
  // only referenced through its file.
  includedSections_.emplace(name);
}

// Resets templateArgs_ before expanding, so a caller must fill in its own template values after
// this call, not before it.
void RPHTMLRenderer::IncludeSections(std::u16string& buffer, const std::vector<std::u16string_view>& names) {
  rpInitObjectInfo(templateArgs_, -1, -1, std::nullopt, 0);
  for (const std::u16string_view name : names) {
    // The first empty name ends the list, and names behind it are not looked at. This lets a
    // fixed-size list with unused entries at its end be passed whole.
    if (name.empty()) break;
    IncludeSection(buffer, name);
  }
}

// Also true for names that were entered into includedSections_ directly, as WriteControlScript
// does for sections the page gets by another route.
bool RPHTMLRenderer::HasIncludedSection(std::u16string_view name) const {
  return includedSections_.contains(name);
}

// Translates one expression into a named script function without expanding any template. On
// success the caller gets the name, the body and the sections the body depends on, and must
// include those sections itself. On failure the result is empty and the buffer holds a script
// comment with the reason and the expression's source.
std::optional<RPClientFunction> rpTranslateClientFunction(RPInstance* instance, bool script40,
                                                          std::u16string_view control, std::u16string_view objectName,
                                                          std::u16string_view attribute, const RPAttrValue* expression,
                                                          ScriptResultKind kind, std::u16string& buffer) {
  RPExprScriptTranslator translator(instance, script40);
  RPClientFunction out;
  const std::u16string* body = translator.Translate(kind, expression, u"result", &out.sections);
  if (body == nullptr) {
    buffer += u"// could not generate ";
    buffer += attribute;
    buffer += u" expression function for ";
    buffer += objectName;
    // The line break ends the script comment. Without it, whatever is appended next would become
    // part of the comment.
    buffer += u"\r\n";
    translator.WriteSourceComment(expression, buffer);
    return std::nullopt;
  }
  // The name is control, object and attribute joined by underscores: control "rp1", object "total"
  // and attribute "compute" give "rp1_total_compute". An empty object name drops its part along
  // with its underscore. The joined text then goes through rpNameToIdentifier, because object
  // names need not be valid script names.
  out.name = control;
  if (!objectName.empty()) {
    out.name += u"_";
    out.name += objectName;
  }
  out.name += u"_";
  out.name += attribute;
  rpNameToIdentifier(out.name);
  // The body ends with a line break that the section's own line ends.
  out.body = *body;
  if (out.body.ends_with(u"\r\n")) out.body.resize(out.body.size() - 2);
  return out;
}

// Chooses the script result kind, the client format function and the fallback format of a computed
// field from its expression's result. Numbers get a function but no fallback format here, while
// times and datetimes bring one along. Kinds not listed keep the defaults of
// RPClientComputeFormat.
RPClientComputeFormat rpClientComputeFormat(const RPAttrValue* expression) {
  RPClientComputeFormat format;
  switch (rpExprResultKind(expression)) {
    case ValueKind::Boolean:
      format.kind = ScriptResultKind::Boolean;
      break;
    case ValueKind::Number:
    case ValueKind::Decimal:
      format.function = u"RP_FormatNumber";
      format.kind = ScriptResultKind::Number;
      break;
    case ValueKind::Time:
      format = {ScriptResultKind::DateTime, u"RP_FormatDate", u"[TIME]", false};
      break;
    case ValueKind::DateTime:
      format = {ScriptResultKind::DateTime, u"RP_FormatDate", u"[SHORTDATE] [TIME]", false};
      break;
    default:
      break;
  }
  return format;
}

// Writes the function for an expression and returns its name, or the text "null" when there is no
// expression or it can't be translated. Callers put the result straight into script as an argument
// and compare it with "null" to detect the missing case. genArgs_ must be set, since it is read
// without a check.
std::u16string RPHTMLRenderer::WriteExpressionFunction(std::u16string& buffer, std::u16string_view objectName,
                                                       std::u16string_view attribute, const RPAttrValue* expression,
                                                       ScriptResultKind kind) {
  if (expression == nullptr) return u"null";
  std::optional<RPClientFunction> function = rpTranslateClientFunction(
      instance_, genArgs_->javaScript40, genArgs_->objectName, objectName, attribute, expression, kind, buffer);
  if (!function) return u"null";
  // The sections the body calls go into the buffer ahead of the function. The views point into
  // function->sections, which outlives the call.
  IncludeSections(buffer, std::vector<std::u16string_view>(function->sections.begin(), function->sections.end()));
  // Including the sections may have changed templateArgs_, so the values for ExprFunction are set
  // only from here on.
  rpInitObjectInfo(templateArgs_, -1, -1, std::nullopt, 0);
  templateArgs_.body = function->body;
  templateArgs_.text = function->name;
  Expand(u"ExprFunction", &buffer);
  return function->name;
}

namespace {

// A quoted, script-escaped text: the client format argument of a constant format.
std::u16string QuotedScriptText(std::u16string_view text) {
  std::u16string quoted = u"\"";
  rpAppendScriptEscaped(quoted, text);
  quoted += u"\"";
  return quoted;
}

// Expects a finished script argument, quotes included, as FormatArgument returns it. The bare
// format text [general] doesn't match.
bool IsQuotedGeneral(std::u16string_view argument) {
  return runtime::shEqualsKeyword(argument, u"\"[general]\"");
}

struct ClientFormat {
  std::u16string_view function;
  std::u16string_view defaultFormat;
  std::u16string_view maskType;  // the client edit mask's kind of value
};

// The default case covers text and any type not listed. Only the date and time types have a
// default format, so an absent format on a number or text column stays "null" on the client.
ClientFormat FormatOfType(ColumnType type) {
  switch (type) {
    case ColumnType::Number:
    case ColumnType::Decimal:
    case ColumnType::Real:
      return {u"RP_FormatNumber", {}, u"6"};
    case ColumnType::Long:
    case ColumnType::ULong:
      return {u"RP_FormatNumber", {}, u"2"};
    case ColumnType::DateTime:
    case ColumnType::Timestamp:
      return {u"RP_FormatDate", u"[SHORTDATE] [TIME]", u"5"};
    case ColumnType::Date:
      return {u"RP_FormatDate", u"[SHORTDATE]", u"3"};
    case ColumnType::Time:
      return {u"RP_FormatDate", u"[TIME]", u"4"};
    default:
      return {u"RP_FormatString", {}, u"1"};
  }
}

bool IsDateOrTimeType(ColumnType type) {
  return type == ColumnType::DateTime || type == ColumnType::Timestamp || type == ColumnType::Date ||
         type == ColumnType::Time;
}

bool IsNumberType(ColumnType type) {
  return type == ColumnType::Number || type == ColumnType::Decimal || type == ColumnType::Real ||
         type == ColumnType::Long || type == ColumnType::ULong;
}

// The edit mask of a host that supplies its resources: the regional forms in place of the date, time and currency
// keywords, written as the client's mask reads them.
struct RegionalMask {
  // A ready script argument, so constant masks already carry their quotes.
  std::u16string argument;
  bool currency = false;
  // Only filled for a currency mask. The suffix and symbolLeads then become part of the client's
  // mask type in WriteColumnDefinition.
  std::u16string suffix;
  bool symbolLeads = false;
};

// Takes the script argument of an edit format and replaces a recognised keyword by the regional
// mask, quoted again. Anything else passes through, apart from the letter-case changes made
// afterwards according to the column type.
RegionalMask RegionalEditMask(std::u16string argument, ColumnType type) {
  RegionalMask out;
  const std::u16string_view a = argument;
  auto quoted = [](std::u16string_view mask) { return QuotedScriptText(mask); };
  // Position 0 is the quote and the next nine characters are compared, hence the minimum of ten.
  // Only the start of the keyword is tested, so text may follow "[currency" before the closing
  // bracket.
  if (a.size() >= 10 && a[0] == u'"' && runtime::shEqualsKeyword(a.substr(1, 9), u"[currency")) {
    // The mask is built from the text the format holds, without its quotes.
    const std::u16string_view inner = a.size() >= 2 && a.back() == u'"' ? a.substr(1, a.size() - 2) : a.substr(1);
    std::u16string mask;
    RPHTMLRenderer::BuildCurrencyMask(inner, mask, out.suffix, out.symbolLeads);
    out.argument = quoted(mask);
    out.currency = true;
  } else if (runtime::shEqualsKeyword(a, u"\"[datetime]\"")) {
    out.argument = quoted(RPHTMLRenderer::GetShortDateMask() + u" " + RPHTMLRenderer::GetTimeMask(true));
  } else if (a.find(u"[date]") != std::u16string_view::npos && a.find(u"[time]") != std::u16string_view::npos) {
    out.argument = quoted(RPHTMLRenderer::GetShortDateMask() + u" " + RPHTMLRenderer::GetTimeMask(false));
  } else if (runtime::shEqualsKeyword(a, u"\"[date]\"") || runtime::shEqualsKeyword(a, u"[SHORTDATE]")) {
    out.argument = quoted(RPHTMLRenderer::GetShortDateMask());
  } else if (runtime::shEqualsKeyword(a, u"\"[time]\"") || runtime::shEqualsKeyword(a, u"[TIME]")) {
    out.argument = quoted(RPHTMLRenderer::GetTimeMask(false));
  } else {
    // The view a looks into argument, so the move is left to the last branch, after all the
    // comparisons that read a.
    out.argument = std::move(argument);
  }
  std::u16string& m = out.argument;
  if (IsDateOrTimeType(type)) {
    // am/pm, in any case and with any character between its halves, is written AM/PM.
    for (std::size_t i = 0; i + 5 <= m.size(); ++i) {
      if (runtime::shFoldKeywordChar(m[i]) == u'a' && runtime::shFoldKeywordChar(m[i + 1]) == u'm' &&
          runtime::shFoldKeywordChar(m[i + 3]) == u'p' && runtime::shFoldKeywordChar(m[i + 4]) == u'm') {
        for (const std::size_t k : {i, i + 1, i + 3, i + 4}) m[k] = runtime::shUpperKeywordChar(m[k]);
      }
    }
  } else if (IsTextType(type)) {
    for (char16_t& c : m) {
      if (c == u'A') c = u'a';
      if (c == u'X') c = u'x';
    }
  }
  return out;
}

}  // namespace

// Yields one of three script arguments: a quoted constant, the name of a generated function, or
// "null". A constant format is returned even when it is empty, so the default applies only when
// there is no format or its expression can't be translated. A generated function is written to the
// buffer at once, so call this before expanding the template that uses the result.
std::u16string RPHTMLRenderer::FormatArgument(std::u16string& buffer, std::u16string_view objectName,
                                              std::u16string_view attribute, RPAttrValue* format,
                                              std::u16string_view defaultFormat) {
  std::u16string argument = u"null";
  if (format != nullptr) {
    if (format->expression == nullptr) return QuotedScriptText(format->constantText.View());
    argument = WriteExpressionFunction(buffer, objectName, attribute, format, ScriptResultKind::FormatString);
  }
  if (argument == u"null" && !defaultFormat.empty()) return QuotedScriptText(defaultFormat);
  return argument;
}

// Has two parts: the definition of the object, written once per page, and the DependentCompute
// entry, written on each call for the given column. A field computed from columns 2 and 3 is thus
// defined while column 2 is handled and gets a dependent entry for both. Nothing is written unless
// client computed fields are switched on.
void RPHTMLRenderer::WriteComputeDefinition(std::u16string& buffer, RPObjectRecord* object, int column) {
  if (object == nullptr || !genArgs_->clientComputedFields) return;
  if (!clientDefinitions_.contains(object)) {
    auto& compute = object->KindPart<RPComputePart>();
    if (compute.expression == nullptr) return;
    const RPClientComputeFormat shown = rpClientComputeFormat(compute.expression.get());
    const std::u16string_view function = shown.function, defaultFormat = shown.defaultFormat;
    const ScriptResultKind kind = shown.kind;
    const bool general = shown.general;
    const std::u16string e = WriteExpressionFunction(buffer, object->name, u"compute", compute.expression.get(), kind);
    // Returning here leaves the object out of clientDefinitions_ and skips the dependent entry
    // too, so no entry refers to an undefined object. A later call for another column tries the
    // translation again.
    if (e == u"null") return;
    std::u16string d = u"null", f = u"null";
    if (genArgs_->clientFormatting) {
      d = FormatArgument(buffer, object->name, u"dispformat", compute.format.get(), defaultFormat);
      if (general && IsQuotedGeneral(d)) d = u"null";
      // The format function is passed, and its section brought in, only when there is a display
      // format to apply. Otherwise both arguments stay "null".
      if (d != u"null") {
        f = function;
        IncludeSection(buffer, function);
      }
    }
    std::int32_t bandKind = 0, level = 0;
    GetObjectBandKind(object, bandKind, level);
    // Set only now, because the calls above reset and reuse templateArgs_ for their own
    // expansions. Moving them below this line would lose the values.
    rpInitObjectInfo(templateArgs_, -1, -1, object->name, 0);
    templateArgs_.numbers[1] = bandKind;
    templateArgs_.numbers[2] = level;
    templateArgs_.body = e;
    templateArgs_.text = f;
    templateArgs_.displayFormat = d;
    Expand(u"DefineComputeGob", &buffer);
    clientDefinitions_.insert(object);
  }
  // Runs for new and already defined objects alike. The column is -1 when the call comes from
  // WriteObjectDefinitions, which has no particular column in hand.
  rpInitObjectInfo(templateArgs_, -1, column, object->name, 0);
  Expand(u"DependentCompute", &buffer);
}

// Writes the client definition of a column object once per page and a DependentColumn entry on
// each call. The object must be of the column kind and its column must be a valid index into the
// table, as neither is checked here. In the definition, f is the format function, d the display
// format and e the edit format, all as script arguments.
void RPHTMLRenderer::WriteColumnDefinition(std::u16string& buffer, RPObjectRecord* object) {
  if (object == nullptr) return;
  auto& part = object->KindPart<RPColumnPart>();
  const int column = part.column;
  if (!clientDefinitions_.contains(object)) {
    RPTableRecord& table = *instance_->table;
    const RPColumnDef& def = table.columns[static_cast<std::size_t>(column)];
    const std::uint32_t style = part.editStyle & edit_options::kStyleMask;
    // Unlike WriteControlScript, this accepts a null presentation_ and treats it as a host without
    // resource callback.
    const bool callback = presentation_ != nullptr && presentation_->HasResourceCallback();
    std::u16string f = u"null", d = u"null", e = u"null";
    std::u16string maskType(FormatOfType(def.type).maskType);
    if (genArgs_->clientFormatting) {
      const ClientFormat format = FormatOfType(def.type);
      f = format.function;
      RPAttrValue* editFormat = nullptr;
      if (style == 0x20 && part.styleRecord.editMask) editFormat = part.styleRecord.editMask->mask.get();
      if (style == 0x01 && part.styleRecord.edit) editFormat = part.styleRecord.edit->format.get();
      if (editFormat != nullptr) {
        e = FormatArgument(buffer, object->name, u"editformat", editFormat, format.defaultFormat);
      }
      // A date or time column gets an edit format even if its object has none: a Date column
      // without one ends up with "[SHORTDATE]" in quotes. Number and text columns have no default
      // and stay "null".
      if (e == u"null" && !format.defaultFormat.empty()) e = QuotedScriptText(format.defaultFormat);
      // For text the general format is the same as no format, so it is dropped. Number and date
      // columns keep it.
      if (IsTextType(def.type) && IsQuotedGeneral(e)) e = u"null";
      // Has to come before the display format is settled below, because d may be taken over from e
      // and should then show the regional mask as well.
      if (callback && style == edit_options::kEditMask) {
        RegionalMask regional = RegionalEditMask(std::move(e), def.type);
        e = std::move(regional.argument);
        if (regional.currency) {
          // Extends the mask type with C, then H if the currency symbol leads or T if not, then
          // the suffix. A Decimal column whose symbol leads gets "6CH" followed by the escaped
          // suffix.
          maskType += u"C";
          maskType += regional.symbolLeads ? u"H" : u"T";
          maskType += ScriptEscaped(regional.suffix);
        }
      }
      // No default is passed, so a missing display format stays "null" here, unlike the edit
      // format.
      d = FormatArgument(buffer, object->name, u"dispformat", part.format.get(), {});
      if (IsTextType(def.type) && IsQuotedGeneral(d)) d = u"null";
      // A mask that does not keep the display format shows its own text.
      if (style == edit_options::kEditMask &&
          (part.format == nullptr || IsQuotedGeneral(d) || (part.editStyle & edit_options::kMaskUseFormat) == 0) &&
          e != u"null") {
        d = e;
      }
      // The function name is part of the definition even when both formats are "null", so its
      // section is needed in every case.
      IncludeSection(buffer, f);
    }
    std::int32_t bandKind = 0, level = 0;
    GetObjectBandKind(object, bandKind, level);
    // All nested expansions are finished at this point. From here to the Expand of DefineColumnGob
    // nothing may be called that resets templateArgs_.
    rpInitObjectInfo(templateArgs_, -1, column, object->name, 0);
    templateArgs_.numbers[0] = part.rowInDetail;
    templateArgs_.numbers[1] = bandKind;
    templateArgs_.numbers[2] = level;
    templateArgs_.text = f;
    templateArgs_.displayFormat = d;
    templateArgs_.editFormat = e;
    // The slots hold the same thing across the edit styles: 0 a required value, 1 empty input
    // taken as null, 2 the focus rectangle, 3 the calendar. Each branch sets just the slots its
    // style has an option for.
    templateArgs_.booleans[0] = edit_options::RequiresValue(part.editStyle);
    if (style == edit_options::kEdit) {
      // The host's own number edit parses the text: the client leaves it unformatted.
      if (callback && IsNumberType(def.type)) templateArgs_.editFormat = u"null";
      templateArgs_.booleans[1] = (part.editStyle & edit_options::kEditNilIsNull) != 0;
      templateArgs_.booleans[2] = part.styleRecord.edit && part.styleRecord.edit->focusRectangle != 0;
    } else if (style == edit_options::kInkEdit) {
      templateArgs_.booleans[1] = (part.editStyle & edit_options::kInkNilIsNull) != 0;
    } else if (style == edit_options::kEditMask) {
      templateArgs_.booleans[2] = part.styleRecord.editMask && part.styleRecord.editMask->focusRectangle != 0;
      templateArgs_.booleans[3] = (part.editStyle & edit_options::kMaskCalendar) != 0;
    } else if (style == edit_options::kDdrp) {
      templateArgs_.booleans[1] = (part.editStyle & edit_options::kDdrpNilIsNull) != 0;
    } else if (style == edit_options::kCheckBox || style == edit_options::kRadioButtons) {
      templateArgs_.booleans[2] = true;
    }
    Expand(u"DefineColumnGob", &buffer);
    // Follows the column's definition with an expansion of its own, since the text slot carried
    // the format function there and carries the mask type here.
    if (callback && style == edit_options::kEditMask) {
      rpInitObjectInfo(templateArgs_, -1, column, object->name, 0);
      templateArgs_.editFormat = e;
      templateArgs_.text = maskType;
      Expand(u"EditmaskFunctions", &buffer);
    }
    if (style == 0x01 && (part.editStyle & 0x800000u) != 0) {
      // A column without a code table gets neither the value pairs nor the functions that work on
      // them.
      if (const RPCodeTable* codes = rpColumnCodeTable(*instance_, column)) {
        IncludeSection(buffer, u"RP_ShowCodeTableDisplayValue");
        std::int32_t i = 0;
        for (const auto& entry : codes->entries) {
          const std::u16string shown = ScriptEscaped(entry.display);
          const std::u16string data = ScriptEscaped(codes->DataOf(entry));
          rpInitObjectInfo(templateArgs_, -1, column, object->name, 0);
          // Entries are numbered from 0 in table order, so the display and data values of one
          // entry share an index on the client.
          templateArgs_.numbers[0] = i++;
          templateArgs_.displayFormat = shown;
          templateArgs_.editFormat = data;
          Expand(u"ColumnClassDisplayAndDataValues", &buffer);
        }
        rpInitObjectInfo(templateArgs_, -1, column, object->name, 0);
        // Chooses the validating function passed to CodeTableFunctions; "null" means that none is
        // passed.
        templateArgs_.displayFormat =
            (part.editStyle & 0x400000u) != 0 ? std::u16string_view(u"RP_IsValidDisplayOrDataValue") : u"null";
        Expand(u"CodeTableFunctions", &buffer);
      }
    }
    // Entered at the end of the block, which has no early return, so each object that gets this
    // far is defined exactly once.
    clientDefinitions_.insert(object);
  }
  rpInitObjectInfo(templateArgs_, -1, column, object->name, 0);
  Expand(u"DependentColumn", &buffer);
}

// Escapes through the page's writer and adds no quotes. The caller or the template has to supply
// them.
std::u16string RPHTMLRenderer::ScriptEscaped(std::u16string_view text) const {
  std::u16string escaped;
  Writer().AppendScriptEscaped(escaped, text);
  return escaped;
}

// Writes everything the client needs for one table column: the functions its creation call refers
// to, the call itself, then the objects that depend on it. The text goes to the writer at the end,
// so a script element must already be open. Columns are counted from 1; index 0 and indexes past
// the end are ignored.
void RPHTMLRenderer::WriteColumnCreation(std::u16string& buffer, int column) {
  RPTableRecord& table = *instance_->table;
  if (column < 1 || column >= table.ColumnCount()) return;
  RPColumnDef& def = table.columns[static_cast<std::size_t>(column)];
  // The buffer is scratch space reused for each column. Text left from the previous column would
  // otherwise be written a second time.
  buffer.clear();
  const RPClientValueFunctions functions = rpClientValueFunctions(def.type);
  if (!functions.management.empty()) IncludeSection(buffer, functions.management);
  if (!functions.format.empty()) IncludeSection(buffer, functions.format);
  // Both functions are generated before the creation call is begun, because their text goes into
  // the same buffer and would otherwise land in the middle of the call's arguments.
  const std::u16string v =
      WriteExpressionFunction(buffer, def.name, u"validate", def.validation.get(), ScriptResultKind::Boolean);
  const std::u16string m =
      WriteExpressionFunction(buffer, def.name, u"validateMsg", def.validationMessage.get(), ScriptResultKind::String);
  const std::u16string objectArgument =
      def.columnObject != nullptr && !def.columnObject->name.empty() ? u"'" + def.columnObject->name + u"'" : u"null";
  rpInitObjectInfo(templateArgs_, -1, column, std::nullopt, 0);
  Expand(u"ColumnCreation", &buffer);
  // The remaining arguments are appended by hand after the template: name, parse function, test
  // function, validation, validation message, a fixed null and the object name. A column "qty"
  // with no rules and no named object ends in null,null,null,null); after its two functions.
  buffer += u"'" + ScriptEscaped(def.name) + u"',";
  buffer += functions.parse;
  buffer += u",";
  buffer += functions.test;
  buffer += u"," + v + u"," + m + u",null," + objectArgument + u");\r\n";
  // The object that shows the column, and the computed fields that read it.
  if (def.columnObject != nullptr && def.columnObject->kind == ObjectKind::Column) {
    WriteColumnDefinition(buffer, def.columnObject);
  }
  // Comes after the creation call, so the column exists on the client before dependent entries are
  // written for it. Objects already defined under an earlier column get only their entry.
  for (RPObjectRecord* object : ComputedFieldsReading(column)) WriteComputeDefinition(buffer, object, column);
  Writer().WriteScriptText(buffer);
}

// Defines objects independently of the column loop. Null entries and kinds other than computed
// fields and columns are passed over, and since the definitions are remembered, an object may turn
// up here and in WriteColumnCreation.
void RPHTMLRenderer::WriteObjectDefinitions(std::u16string& buffer, const std::vector<RPObjectRecord*>& objects) {
  for (RPObjectRecord* object : objects) {
    if (object == nullptr) continue;
    if (object->kind == ObjectKind::Compute) WriteComputeDefinition(buffer, object, -1);
    if (object->kind == ObjectKind::Column) WriteColumnDefinition(buffer, object);
  }
}

// Writes the page's control script in one of two forms. A callback page gets only the state and
// the context and returns early; a full page also gets the common classes, the posting form, the
// creation of the control, the regional formats and the column definitions. genArgs_, instance_
// and presentation_ must all be set.
void RPHTMLRenderer::WriteControlScript() {
  RPHTMLGenArgs& a = *genArgs_;
  RPHTML32& w = Writer();
  rpInitObjectInfo(templateArgs_, -1, -1, std::nullopt, 0);
  std::u16string scratch;
  auto scriptElement = [&](const std::u16string& text) {
    // Text can be empty when a section was referenced through its file or had been included
    // before. No empty script element is written then.
    if (text.empty()) return;
    w.WriteScriptBegin(u"JavaScript", {});
    w.WriteScriptText(text);
    w.WriteScriptEnd();
  };
  RPTableRecord* table = instance_->table.get();
  // Builds the state both forms of the page share. Only the postback mode puts ControlCreation in
  // front of it; a callback page gets the state alone.
  auto controlState = [&](std::u16string_view pagingMode, bool focusIndicator) {
    rpInitObjectInfo(templateArgs_, -1, -1, std::nullopt, 0);
    RPRecordpane& p = *presentation_;
    templateArgs_.numbers = {p.RowCount(), p.DeletedCount(), p.FilteredCount(), p.ModifiedCount(),
                             instance_->rowsPerDetail};
    const std::u16string sort = ScriptEscaped(p.DescribeRequest(u"recordpane.table.sort").value_or(u""));
    templateArgs_.action = sort;
    templateArgs_.body = a.html40 ? u"true" : u"false";
    templateArgs_.booleans[0] = a.hostedWeb;
    templateArgs_.displayFormat = pagingMode;
    templateArgs_.booleans[1] = focusIndicator;
    std::u16string highlight;
    w.FormatColor(platform::GetSysColor(13), highlight);
    templateArgs_.text = highlight;
    templateArgs_.booleans[2] = false;
    std::u16string text;
    if (pagingMode == u"RP_PAGING_POSTBACK") Expand(u"ControlCreation", &text);
    Expand(u"ControlState", &text);
    return text;
  };
  // The context is gathered and escaped first and templateArgs_ is reset after that, so nothing
  // done while collecting it can disturb the expansion.
  auto assignContext = [&](std::u16string& text) {
    std::u16string context;
    WriteContext(context);
    const std::u16string escaped = ScriptEscaped(context);
    rpInitObjectInfo(templateArgs_, -1, -1, std::nullopt, 0);
    templateArgs_.action = escaped;
    Expand(u"AssignContext", &text);
  };
  if (a.pageCallbackRendering) {
    std::u16string text = controlState(u"RP_PAGING_CALLBACK", a.rowFocusIndicator);
    assignContext(text);
    scriptElement(text);
    if (a.inputForm && table != nullptr) {
      // The page the callback updates holds the date section when a named date column's client object brought
      // it in.
      for (int c = 1; c < table->ColumnCount(); ++c) {
        const RPColumnDef& column = table->columns[static_cast<std::size_t>(c)];
        if (IsDateOrTimeType(column.type) && !column.name.empty()) {
          // Only recorded, not written. AppendDateTimeScript then finds the section present and
          // doesn't add it to the page again.
          includedSections_.emplace(u"DatetimeManagement");
          break;
        }
      }
    }
    return;
  }
  // The script files, or the common classes in the page.
  a.WriteUserJSInclude(false);
  if (!a.commonJSFile.View().empty()) {
    a.WriteCommonJSInclude(false);
    // Entered by hand because the file is referenced directly here and not through IncludeSection.
    // A later request for CommonClass then adds nothing.
    includedSections_.emplace(u"CommonClass");
  } else {
    scratch.clear();
    Expand(u"CommonClassHeader", &scratch);
    IncludeSection(scratch, u"CommonClass");
    scriptElement(scratch);
  }
  // The form that posts the page back.
  if (!a.hostedWeb) {
    std::u16string action = u"****** ERROR NO SELF LINK SPECIFIED! ******";
    if (a.selfLink != nullptr && a.selfLink->link != nullptr) action = EvaluateText(a.selfLink->link.get());
    w.WriteFormBegin(a.objectName + u"_submitForm", u"POST", action, {});
    if (a.selfLink != nullptr) {
      for (const auto& [name, value] : a.selfLink->pairs) {
        w.WriteInputHidden(name, EvaluateText(value.get()), {}, nullptr, a.encodeSelfLinkArgs, {});
        w.WriteNewLine();
      }
    }
    // The action field starts as "none" and the context field starts empty. Both names begin with
    // the control's name, which keeps several controls on one page apart.
    w.WriteInputHidden(a.objectName + u"_action", u"none", {}, nullptr, true, {});
    w.WriteNewLine();
    w.WriteInputHidden(a.objectName + u"_context", u"", {}, nullptr, true, {});
    w.WriteNewLine();
    w.WriteFormEnd();
  }
  // The control, its state, the page state and the regional formats.
  std::u16string text = controlState(u"RP_PAGING_POSTBACK", a.rowFocusIndicator);
  if (presentation_->HasResourceCallback()) {
    text += a.objectName + u".oKFNETData = null;" + a.objectName + u".bSubmitted = false;";
  }
  rpInitObjectInfo(templateArgs_, -1, -1, std::nullopt, 0);
  templateArgs_.numbers[0] = static_cast<std::int32_t>(instance_->presentationStyle);
  templateArgs_.numbers[1] = 0;
  templateArgs_.booleans[0] = instance_->state.Has(State::PrintPreview);
  Expand(u"ControlInfo", &text);
  const bool queryMode = instance_->state.Has(State::QueryMode);
  // Data sharing is announced only outside query mode, and the query switches only inside it, so
  // the two never appear together. QuerySortOn additionally needs QueryModeOn to have been
  // written.
  if (!queryMode && a.shareDataRendering && a.shareDataRenderingAsSlave) Expand(u"ShareData", &text);
  if (a.queryModeRendering && queryMode) {
    Expand(u"QueryModeOn", &text);
    if (instance_->state2.Has(State2::QuerySort)) Expand(u"QuerySortOn", &text);
  }
  if (a.rowFocusIndicator) {
    const RPRowIndicator& indicator = rpPaintState(*instance_).indicator;
    rpInitObjectInfo(templateArgs_, -1, -1, std::nullopt, 0);
    templateArgs_.numbers[0] = static_cast<std::uint16_t>(indicator.x);
    templateArgs_.numbers[1] = static_cast<std::uint16_t>(indicator.y);
    templateArgs_.booleans[0] = indicator.kind == RowIndicatorKind::FocusRect;
    Expand(u"RowFocusIndicator", &text);
  }
  assignContext(text);
  {
    const std::u16string shortDate = ScriptEscaped(GetClientDateFormat(false));
    const std::u16string longDate = ScriptEscaped(GetClientDateFormat(true));
    const std::u16string time = ScriptEscaped(GetClientTimeFormat());
    rpInitObjectInfo(templateArgs_, -1, -1, std::nullopt, 0);
    templateArgs_.action = shortDate;
    templateArgs_.body = longDate;
    templateArgs_.displayFormat = time;
    Expand(u"IntlDateFormats", &text);
  }
  {
    std::u16string positive, negative;
    GetPositiveCurrencyFormat(positive);
    GetNegativeCurrencyFormat(negative);
    // The limit of 100 characters applies before escaping. Cutting afterwards could split an
    // escape sequence in two; as it stands, the escaped text may be longer than 100.
    positive = ScriptEscaped(std::u16string_view(positive).substr(0, 100));
    negative = ScriptEscaped(std::u16string_view(negative).substr(0, 100));
    const runtime::RegionalSettings& regional = runtime::CurrentRegionalSettings();
    // A separator is escaped like any other text, since it can be a quote character itself, such
    // as the apostrophe that Swiss formats use between thousands.
    const std::u16string decimal = ScriptEscaped(std::u16string(1, regional.decimalSeparator));
    const std::u16string thousands = ScriptEscaped(std::u16string(1, regional.thousandSeparator));
    rpInitObjectInfo(templateArgs_, -1, -1, std::nullopt, 0);
    templateArgs_.action = positive;
    templateArgs_.body = negative;
    templateArgs_.displayFormat = decimal;
    templateArgs_.editFormat = thousands;
    Expand(u"IntlNumberFormats", &text);
  }
  scriptElement(text);
  // The right-trim that the page's own handlers call.
  scratch.clear();
  // With a string script file named, scratch stays empty and the next line writes no element.
  IncludeSection(scratch, u"RP_RightTrim");
  scriptElement(scratch);
  // The columns' data management and their objects' client definitions.
  if (a.inputForm && table != nullptr) {
    // One script element holds all columns, and WriteColumnCreation writes its text into it column
    // by column. Dropped columns are skipped and leave a gap in the column numbers, since the rest
    // keep their own index.
    w.WriteScriptBegin(u"JavaScript", {});
    for (int c = 1; c < table->ColumnCount(); ++c) {
      if (table->columns[static_cast<std::size_t>(c)].IsDropped()) continue;
      WriteColumnCreation(scratch, c);
    }
    w.WriteScriptEnd();
  }
}

// The script is placed as trailing and the earlier placement is put back at the end, so later
// scripts aren't affected. A hosted page skips the field assignment but still gets the completion.
void RPHTMLRenderer::WriteFormFieldAssign() {
  RPHTMLGenArgs& a = *genArgs_;
  const RPScriptPlacement previous = Writer().SetScriptPlacement(RPScriptPlacement::Trailing);
  rpInitObjectInfo(templateArgs_, -1, -1, std::nullopt, 0);
  templateArgs_.numbers[0] = firstRow_;
  templateArgs_.numbers[1] = endRow_;
  std::u16string text;
  if (!a.hostedWeb) Expand(u"FormFieldAssign", &text);
  Expand(u"ControlCompletion", &text);
  Writer().WriteScriptBegin(u"JavaScript", {});
  Writer().WriteScriptText(text);
  Writer().WriteScriptEnd();
  Writer().SetScriptPlacement(previous);
}

// Numbers the layer forms of a page from 0: the first call passes 0 and leaves the counter at 1.
void RPHTMLRenderer::WriteLayerFormControl() {
  rpInitObjectInfo(templateArgs_, -1, -1, std::nullopt, 0);
  templateArgs_.numbers[4] = layerFormCount_++;
  std::u16string text;
  Expand(u"NSLayerFormCtrl", &text);
  Writer().WriteScriptBegin(u"JavaScript", {});
  Writer().WriteScriptText(text);
  Writer().WriteScriptEnd();
}

// Works on the finished page text, not through the writer, so it adds its own script tags. It
// relies on includedSections_ being complete and therefore belongs after all other script has been
// generated.
void RPHTMLRenderer::AppendDateTimeScript(std::u16string& page) {
  // A page that formats or edits dates without the date section gets it at its end.
  if (HasIncludedSection(u"DatetimeManagement")) return;
  if (!HasIncludedSection(u"RP_FormatDate") && !PageUsesDates()) return;
  std::u16string text;
  IncludeSection(text, u"DatetimeManagement");
  // The section came as a file reference, so there is nothing to put into an element.
  if (text.empty()) return;
  page += u"<SCRIPT LANGUAGE=\"JavaScript\">\r\n<!--\r\n";
  page += text;
  page += u"\r\n-->\r\n</SCRIPT>\r\n";
}

namespace {

// Walks the whole expression tree and stops at the first hit. A reference to a different column
// isn't the end of the search: a nested expression kept by a holder node and all children are
// still looked at.
bool ReadsColumn(const RPExprNode* node, int column) {
  if (node == nullptr) return false;
  if (rpIsColumnReference(node) && node->column == column) return true;
  if (node->IsHolder() && ReadsColumn(static_cast<const RPAttrValue*>(node)->expression.get(), column)) return true;
  for (const auto& child : node->children) {
    if (ReadsColumn(child.get(), column)) return true;
  }
  return false;
}

}  // namespace

// Finds the computed fields whose expression reads the column, in band order: headers, detail,
// footer, summary, background, foreground, then the header and trailer of each group. Bands may be
// absent. Only the compute expression counts, not the field's format expression. The pointers
// returned are owned by the bands and are valid only as long as those objects exist.
std::vector<RPObjectRecord*> rpComputedFieldsReading(const RPInstance& instance, int column) {
  std::vector<RPObjectRecord*> found;
  auto scan = [&](const std::unique_ptr<RPBandRecord>& band) {
    if (!band) return;
    for (const auto& object : band->objects) {
      if (object->kind != ObjectKind::Compute) continue;
      if (ReadsColumn(object->KindPart<RPComputePart>().expression.get(), column)) found.push_back(object.get());
    }
  };
  const RPInstance& in = instance;
  for (const auto& header : in.headers) scan(header);
  scan(in.detail);
  scan(in.footer);
  scan(in.summary);
  scan(in.background);
  scan(in.foreground);
  for (const auto& group : in.groups) {
    scan(group->header);
    scan(group->trailer);
  }
  return found;
}

// Goes by the column types alone, so unnamed and dropped columns count as well. That is wider than
// the check for callback pages in WriteControlScript, which asks for a named column.
bool RPHTMLRenderer::PageUsesDates() const {
  if (instance_ == nullptr || instance_->table == nullptr) return false;
  const RPTableRecord& table = *instance_->table;
  for (int c = 1; c < table.ColumnCount(); ++c) {
    if (IsDateOrTimeType(table.columns[static_cast<std::size_t>(c)].type)) return true;
  }
  return false;
}

}  // namespace rp
