// The object dispatch and the client program's side that a static page needs: the template sections written
// once per page. The control script, the form-field assignment, the layer forms and the client definitions come
// with the live page.

#include "engine/core/instance.h"
#include "engine/gobs/object_record.h"
#include "engine/web/html/html32_writer.h"
#include "engine/web/html_renderer.h"
#include "engine/web/web_gen_args.h"

namespace rp {
namespace {

// The sections that a page may take from a script file instead of carrying them: when the generation arguments
// name the file of a section's kind, the page references the file.
enum class ScriptFile { Common, Date, Number, String };

struct ScriptFileSection {
  std::u16string_view name;
  ScriptFile file;
};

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

const ScriptFileSection* FindScriptFileSection(std::u16string_view name) {
  for (const ScriptFileSection& section : kScriptFileSections) {
    if (section.name == name) return &section;
  }
  return nullptr;
}

}  // namespace

int RPHTMLRenderer::WriteObject(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  if (object == nullptr) return 0;
  switch (object->kind) {
    case ObjectKind::Bitmap:
      return WritePicture(object, cell, text);
    case ObjectKind::Column:
      if (currentRow_ < 0) return 0;
      if (genArgs_->queryModeRendering && instance_->state.Has(State::QueryMode) &&
          instance_->state2.Has(State2::QuerySort) && currentRow_ == 0) {
        return WriteQuerySortColumn(object, cell, text);
      }
      return WriteColumn(object, cell, text);
    case ObjectKind::Compute:
      return WriteCompute(object, cell, text);
    case ObjectKind::Ellipse:
      return WriteEllipse(object, cell, text);
    case ObjectKind::Line:
      return WriteLine(object, cell, text);
    case ObjectKind::Rectangle:
      return WriteRectangle(object, cell, text);
    case ObjectKind::RoundRectangle:
      return WriteRoundRectangle(object, cell, text);
    case ObjectKind::Text:
      return WriteText(object, cell, text);
    case ObjectKind::Graph:
      return WriteGraph(object, cell, text);
    case ObjectKind::Button:
      return WriteButton(object, cell, text);
    case ObjectKind::GroupBox:
      return WriteGroupBox(object, cell, text);
    default:
      return 0;
  }
}

void RPHTMLRenderer::IncludeSection(std::u16string& buffer, std::u16string_view name) {
  if (includedSections_.contains(name)) return;
  bool referenced = false;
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
  includedSections_.emplace(name);
}

void RPHTMLRenderer::IncludeSections(std::u16string& buffer, const std::vector<std::u16string_view>& names) {
  rpInitObjectInfo(templateArgs_, -1, -1, std::nullopt, 0);
  for (const std::u16string_view name : names) {
    if (name.empty()) break;
    IncludeSection(buffer, name);
  }
}

bool RPHTMLRenderer::HasIncludedSection(std::u16string_view name) const {
  return includedSections_.contains(name);
}

void RPHTMLRenderer::WriteComputeDefinition(std::u16string& /*buffer*/, RPObjectRecord* /*object*/) {
  // TODO: the client definition of a computed field (its translated expression and formats) comes with the live
  // page; until then none is written and the field is written as value text.
}

void RPHTMLRenderer::WriteColumnDefinition(std::u16string& /*buffer*/, RPObjectRecord* /*object*/) {
  // TODO: the client definition of a column (formats, edit masks, code tables) comes with the live page.
}

void RPHTMLRenderer::WriteColumnCreation(std::u16string& /*buffer*/, RPObjectRecord* /*object*/) {
  // TODO: the client data-management object of a column comes with the live page.
}

void RPHTMLRenderer::WriteObjectDefinitions(std::u16string& buffer, const std::vector<RPObjectRecord*>& objects) {
  for (RPObjectRecord* object : objects) {
    if (object == nullptr) continue;
    if (object->kind == ObjectKind::Compute) WriteComputeDefinition(buffer, object);
    if (object->kind == ObjectKind::Column) WriteColumnDefinition(buffer, object);
  }
}

void RPHTMLRenderer::WriteControlScript() {
  // TODO: the control's client script (script includes, common classes, the posting form with the page state,
  // control creation, regional formats, column creation) comes with the live page; a static page writes none.
}

void RPHTMLRenderer::WriteFormFieldAssign() {
  // TODO: the script that assigns the data form's fields to the client control comes with the live page.
}

void RPHTMLRenderer::WriteLayerFormControl() {
  // TODO: the script that ties a layer form's control to the client control comes with the live page.
}

void RPHTMLRenderer::AppendDateTimeScript(std::u16string& /*page*/) {
  // TODO: the client date-and-time section, for a page whose columns edit dates or times, comes with the live page.
}

}  // namespace rp
