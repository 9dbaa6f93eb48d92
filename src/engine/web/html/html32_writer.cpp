#include "engine/web/html/html32_writer.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/web/cell_style.h"
#include "engine/web/html/html_escaping.h"
#include "engine/web/html/page_stream.h"
#include "engine/xml/text_replace.h"
#include "platform/window/system_metrics.h"
#include "runtime/text/text_basics.h"

namespace rp {

using namespace std::string_view_literals;

namespace {

bool Given(std::u16string_view text) {
  return text.data() != nullptr;
}

constexpr std::uint16_t kBorderUnset = 65535;

std::uint16_t BorderKindOf(const RPCellStyle& style) {
  return static_cast<std::uint16_t>(style.borderKind);
}

}  // namespace

RPHTML32::RPHTML32(bool isInternetExplorer, bool isNetscape, bool gridStyle)
    : isInternetExplorer_(isInternetExplorer), isNetscape_(isNetscape), gridStyle_(gridStyle) {}

RPHTML32::~RPHTML32() = default;

std::u16string& RPHTML32::Target() {
  if (scriptPlacement_ != RPScriptPlacement::Inline && currentScript_ != nullptr) return currentScript_->text;
  return body_;
}

bool RPHTML32::ControlsTakeStyle() const {
  return !isNetscape_ || browserVersion_ >= 6;
}

bool RPHTML32::ControlsCanBeDisabled() const {
  return (isInternetExplorer_ && browserVersion_ >= 4) || (isNetscape_ && browserVersion_ >= 6);
}

void RPHTML32::WriteAttributeValue(std::u16string_view text) {
  rpAppendAttributeEscaped(body_, text);
}

void RPHTML32::ClearWindowColour(RPCellStyle& style) {
  if (BorderKindOf(style) == 5 &&
      static_cast<std::uint32_t>(style.backgroundColour) == platform::GetSysColor(platform::COLOR_WINDOW) &&
      !style.transparentBackground) {
    style.backgroundColour = -1;
    if (isInternetExplorer_) {
      style.namedBorderWidth = 3;
      style.borderWidth = -1;
    }
  }
}

namespace {

// The button's clean-up: a button-face background is the browser's own.
void ClearButtonFace(RPCellStyle& style) {
  if (static_cast<std::uint32_t>(style.backgroundColour) == platform::GetSysColor(platform::COLOR_BTNFACE) &&
      !style.transparentBackground) {
    style.backgroundColour = -1;
  }
}

}  // namespace

void RPHTML32::WriteAnchorBegin(std::u16string_view name, std::u16string_view href, std::u16string_view target,
                                std::u16string_view attributes, std::u16string_view extra) {
  body_ += u"<A HREF=\""sv;
  WriteAttributeValue(href);
  body_ += u"\" NAME=\""sv;
  body_ += name;
  body_ += u"\" "sv;
  if (Given(target)) {
    body_ += u"TARGET= \""sv;
    WriteAttributeValue(target);
    body_ += u'"';
  }
  body_ += attributes;
  WriteExtraAndClose(extra);
}

void RPHTML32::WriteAnchorEnd() {
  body_ += u"</A>"sv;
}

void RPHTML32::WriteLineBreak() {
  body_ += u"<BR>"sv;
}

void RPHTML32::WriteBlockBegin(std::u16string_view openTag, std::u16string_view attributes, RPCellStyle* style,
                               std::u16string_view id) {
  body_ += openTag;
  WriteIdAttribute(id);
  if (style != nullptr) WriteStyleAttributes(*style, false, false);
  body_ += attributes;
  body_ += u'>';
  WriteNewLine();
}

void RPHTML32::WriteBlockEnd(std::u16string_view closeTag) {
  body_ += closeTag;
  WriteNewLine();
}

void RPHTML32::WriteDivBegin(std::u16string_view attributes, RPCellStyle* style, std::u16string_view id) {
  WriteBlockBegin(u"<DIV", attributes, style, id);
}

void RPHTML32::WriteDivEnd() {
  WriteBlockEnd(u"</DIV>");
}

void RPHTML32::WriteFormBegin(std::u16string_view name, std::u16string_view method, std::u16string_view action,
                              std::u16string_view attributes) {
  body_ += u"<FORM  NAME=\""sv;
  body_ += name;
  body_ += u"\" METHOD=\""sv;
  body_ += method;
  body_ += u"\" ACTION=\""sv;
  WriteAttributeValue(action);
  body_ += u'"';
  body_ += attributes;
  body_ += u'>';
  WriteNewLine();
}

void RPHTML32::WriteFormEnd() {
  body_ += u"</FORM>"sv;
  WriteNewLine();
}

void RPHTML32::WriteHorizontalRule(RPCellStyle* style) {
  body_ += u"<hr"sv;
  if (style != nullptr) WriteStyleAttributes(*style, true, false);
  body_ += u'>';
  WriteNewLine();
}

void RPHTML32::WriteCalendarFrame(std::u16string& /*buffer*/, std::u16string_view /*objectName*/) {}

void RPHTML32::WriteLayerBegin(std::u16string_view colour) {
  body_ += u"<ILAYER"sv;
  if (!colour.empty()) {
    body_ += u" BGCOLOR=\""sv;
    body_ += colour;
    body_ += u'"';
  }
  body_ += u'>';
  WriteNewLine();
}

void RPHTML32::WriteImage(std::u16string_view source, std::u16string_view alternative, std::int32_t height,
                          std::int32_t width, std::u16string_view attributes, RPCellStyle* style, bool noClass) {
  body_ += u"<IMG SRC=\""sv;
  WriteAttributeValue(source);
  body_ += u'"';
  if (style != nullptr && BorderKindOf(*style) == 0) body_ += u" border=\"0\""sv;
  if (Given(alternative)) {
    body_ += u" ALT=\""sv;
    WriteAttributeValue(alternative);
    body_ += u'"';
  }
  if (height != -1) WriteNumberAttribute(u" HEIGHT=", height);
  if (width != -1) {
    WriteNumberAttribute(u" WIDTH=", width);
    if (style != nullptr) style->widthGivenAsAttribute = 1;
  }
  if (style != nullptr) WriteStyleAttributes(*style, true, noClass);
  body_ += attributes;
  body_ += u'>';
}

void RPHTML32::WriteInputStart(std::u16string_view type, std::u16string_view name, std::u16string_view leadAttributes) {
  body_ += u"<INPUT TYPE=\""sv;
  body_ += type;
  body_ += u"\" NAME=\""sv;
  body_ += name;
  body_ += u"\" "sv;
  body_ += leadAttributes;
}

void RPHTML32::WriteValueAttribute(std::u16string_view value) {
  body_ += u" VALUE=\""sv;
  WriteAttributeValue(value);
  body_ += u'"';
}

void RPHTML32::WriteNumberAttribute(std::u16string_view name, std::int32_t value) {
  body_ += name;
  runtime::shAppendNumber(body_, value);
}

void RPHTML32::WriteSizeAndValue(std::int32_t size, std::int32_t maxLength, std::u16string_view value) {
  if (size > 0) WriteNumberAttribute(u" SIZE=", size);
  if (maxLength > 0) WriteNumberAttribute(u" MAXLENGTH=", maxLength);
  if (Given(value)) WriteValueAttribute(value);
}

void RPHTML32::WriteExtraAndClose(std::u16string_view extra) {
  if (Given(extra)) {
    body_ += u' ';
    body_ += extra;
  }
  body_ += u'>';
}

void RPHTML32::WriteInputButton(std::u16string_view name, std::u16string_view value, std::u16string_view events,
                                RPCellStyle& style, std::u16string_view leadAttributes) {
  WriteInputStart(u"button", name, leadAttributes);
  WriteValueAttribute(value);
  WriteButtonStyleAndEvents(style, events);
}

void RPHTML32::WriteButtonStyleAndEvents(RPCellStyle& style, std::u16string_view events) {
  if (ControlsTakeStyle()) {
    ClearButtonFace(style);
    WriteStyleAttributes(style, true, false);
  }
  if (!style.enabled) {
    if (ControlsCanBeDisabled()) {
      body_ += u" DISABLED"sv;
    } else {
      events = {};
    }
  }
  body_ += events;
  body_ += u'>';
}

namespace {

constexpr std::u16string_view kDisabledClick =
    u" onClick=\"{if (HTRP_RecordpaneClass.isNav4 == false) return false;}\"";

}  // namespace

void RPHTML32::WriteChoiceInput(std::u16string_view type, std::u16string_view name, std::u16string_view value,
                                bool checked, std::u16string_view events, std::optional<std::int32_t> tabIndex,
                                bool disabled, std::u16string_view extra, std::u16string_view leadAttributes,
                                std::u16string_view disabledEvents, RPCellStyle* style, bool styleFirst) {
  WriteInputStart(type, name, leadAttributes);
  if (checked) body_ += u" CHECKED"sv;
  WriteValueAttribute(value);
  if (tabIndex) WriteNumberAttribute(u" TABINDEX=", *tabIndex);
  if (styleFirst && style != nullptr) WriteStyleAttributes(*style, false, false);
  if (disabled) {
    body_ += u" DISABLED"sv;
    body_ += Given(disabledEvents) ? disabledEvents : kDisabledClick;
  } else {
    body_ += events;
  }
  if (!styleFirst && style != nullptr) WriteStyleAttributes(*style, true, false);
  WriteExtraAndClose(extra);
}

void RPHTML32::WriteInputCheckbox(std::u16string_view name, std::u16string_view value, bool checked,
                                  std::u16string_view events, std::optional<std::int32_t> tabIndex, bool disabled,
                                  std::u16string_view extra, std::u16string_view leadAttributes,
                                  std::u16string_view disabledEvents, RPCellStyle* style) {
  WriteChoiceInput(u"checkbox", name, value, checked, events, tabIndex, disabled, extra, leadAttributes, disabledEvents,
                   style, false);
}

void RPHTML32::WriteInputRadio(std::u16string_view name, std::u16string_view value, bool checked,
                               std::u16string_view events, std::optional<std::int32_t> tabIndex, bool disabled,
                               std::u16string_view extra, std::u16string_view leadAttributes, RPCellStyle* style,
                               std::u16string_view disabledEvents) {
  WriteChoiceInput(u"radio", name, value, checked, events, tabIndex, disabled, extra, leadAttributes, disabledEvents,
                   style, true);
}

void RPHTML32::WriteInputHidden(std::u16string_view name, std::u16string_view value, std::u16string_view attributes,
                                RPCellStyle* style, bool htmlEscape, std::u16string_view leadAttributes) {
  WriteInputStart(u"hidden", name, leadAttributes);
  body_ += u" VALUE=\""sv;
  if (htmlEscape) {
    WriteAttributeValue(value);
  } else {
    // A script string still lands in an attribute: its quotes must not end it.
    std::u16string script;
    rpAppendScriptEscaped(script, value);
    WriteAttributeValue(script);
  }
  body_ += u'"';
  if (style != nullptr) WriteStyleAttributes(*style, false, false);
  body_ += attributes;
  body_ += u'>';
}

void RPHTML32::WriteInputImage(std::u16string_view name, std::u16string_view source, std::u16string_view alternative,
                               std::u16string_view events, RPCellStyle& style, std::u16string_view leadAttributes) {
  // The name and source of the element, with its alternative text where given: the tag itself is written first.
  const auto writeNameAndSource = [&] {
    body_ += name;
    body_ += u"\" "sv;
    body_ += leadAttributes;
    body_ += u" SRC=\""sv;
    WriteAttributeValue(source);
    body_ += u'"';
    if (Given(alternative)) {
      body_ += u" ALT=\""sv;
      WriteAttributeValue(alternative);
      body_ += u'"';
    }
  };
  if (!isNetscape_) {
    body_ += u"<INPUT TYPE=\"image\" NAME=\""sv;
    writeNameAndSource();
    if (BorderKindOf(style) == kBorderUnset) style.borderKind = 7;
    WriteStyleAttributes(style, true, false);
    if (!style.enabled) {
      if (isInternetExplorer_ && browserVersion_ >= 4) {
        body_ += u" DISABLED style=\"filter:gray\""sv;
      } else {
        events = {};
      }
    }
    body_ += events;
    body_ += u'>';
    return;
  }
  body_ += u"<DIV STYLE=\"DISPLAY:block;VISIBILITY:visible;BORDER-WIDTH:3px;BORDER-STYLE:outset;\">"sv;
  if (style.enabled) {
    body_ += u"<A HREF=\"#\" "sv;
    body_ += events;
    body_ += u'>';
  }
  body_ += u"<IMG NAME=\""sv;
  writeNameAndSource();
  WriteNumberAttribute(u" WIDTH=", style.width);
  WriteNumberAttribute(u" HEIGHT=", style.height);
  body_ += style.enabled ? u"> </A>" : u"> ";
  body_ += u"</DIV>"sv;
}

void RPHTML32::WriteInputPassword(std::u16string_view name, std::int32_t size, std::int32_t maxLength,
                                  std::u16string_view value, std::u16string_view attributes, RPCellStyle* style,
                                  std::u16string_view extra, std::u16string_view leadAttributes) {
  WriteInputStart(u"password", name, leadAttributes);
  WriteSizeAndValue(size, maxLength, value);
  if (ControlsTakeStyle() && style != nullptr) {
    ClearWindowColour(*style);
    WriteStyleAttributes(*style, true, false);
  }
  body_ += attributes;
  WriteExtraAndClose(extra);
}

void RPHTML32::WriteInputReset(std::u16string_view name, std::u16string_view value, RPCellStyle* style,
                               std::u16string_view leadAttributes) {
  WriteInputStart(u"reset", name, leadAttributes);
  WriteValueAttribute(value);
  if (ControlsTakeStyle() && style != nullptr) WriteStyleAttributes(*style, true, false);
  body_ += u'>';
}

void RPHTML32::WriteInputSubmit(std::u16string_view name, std::u16string_view value, RPCellStyle* style,
                                std::u16string_view leadAttributes) {
  WriteInputStart(u"submit", name, leadAttributes);
  WriteValueAttribute(value);
  if (ControlsTakeStyle() && style != nullptr) WriteStyleAttributes(*style, true, false);
  body_ += u'>';
}

void RPHTML32::WriteInputText(std::u16string_view name, std::int32_t size, std::int32_t maxLength,
                              std::u16string_view value, std::u16string_view attributes, RPCellStyle* style,
                              bool readOnly, std::u16string_view extra, std::u16string_view leadAttributes) {
  WriteInputStart(u"text", name, leadAttributes);
  WriteSizeAndValue(size, maxLength, value);
  if (readOnly) body_ += u" READONLY "sv;
  if (style != nullptr && !style->enabled) body_ += u" DISABLED"sv;
  if (ControlsTakeStyle() && style != nullptr) {
    if (controlsAsKfStyle_) ClearWindowColour(*style);
    WriteStyleAttributes(*style, true, false);
  }
  body_ += attributes;
  WriteExtraAndClose(extra);
}

void RPHTML32::WriteOption(std::u16string_view value, bool selected) {
  body_ += u"<OPTION VALUE=\""sv;
  WriteAttributeValue(value);
  body_ += u'"';
  if (selected) body_ += u" SELECTED"sv;
  body_ += u'>';
}

void RPHTML32::WriteScriptBegin(std::u16string_view language, std::u16string_view source) {
  std::u16string tag = u"<SCRIPT LANGUAGE=\"";
  tag += language;
  if (!source.empty()) {
    tag += u"\" SRC=\""sv;
    rpAppendAttributeEscaped(tag, source);
    tag += u"\">"sv;
  } else {
    tag += u"\">"sv;
  }
  if (scriptPlacement_ == RPScriptPlacement::Inline) {
    body_ += tag;
    if (source.empty()) WriteNewLine();
    return;
  }
  if (lastScript_ != nullptr && lastScript_->openTag == tag) {
    currentScript_ = lastScript_;
    return;
  }
  lastScript_ = nullptr;
  auto& list = scriptPlacement_ == RPScriptPlacement::Trailing ? trailingScripts_ : leadingScripts_;
  list.push_back(std::make_unique<ScriptBlock>(ScriptBlock{std::move(tag), {}}));
  currentScript_ = list.back().get();
}

void RPHTML32::WriteScriptEnd() {
  if (scriptPlacement_ == RPScriptPlacement::Inline) {
    body_ += u"</SCRIPT>"sv;
    WriteNewLine();
    return;
  }
  lastScript_ = currentScript_;
  currentScript_ = nullptr;
}

void RPHTML32::WriteSelectBegin(std::u16string_view name, std::u16string_view attributes, RPCellStyle* style,
                                std::u16string_view extra, std::u16string_view leadAttributes) {
  body_ += u"<SELECT NAME=\""sv;
  body_ += name;
  body_ += u"\" "sv;
  body_ += leadAttributes;
  body_ += u' ';
  if (ControlsTakeStyle() && style != nullptr) WriteStyleAttributes(*style, true, false);
  body_ += attributes;
  if (Given(extra)) {
    body_ += u' ';
    body_ += extra;
  }
  if (style != nullptr && !style->enabled) body_ += u" DISABLED"sv;
  body_ += u'>';
}

void RPHTML32::WriteDropDownArrow(std::u16string_view name, std::u16string_view extraAttributes,
                                  const RPCellStyle& column, std::int32_t lookCode, std::int32_t unitsCode) {
  const std::int32_t w = unitsCode == 1 ? 20 : 180;
  RPCellStyle arrow;
  rpInitCellStyle(arrow);
  arrow.x = column.x + column.width - w;
  arrow.y = column.y;
  arrow.width = w;
  arrow.height = column.height;
  const bool xpLook = lookCode == 1;
  WriteDivBegin(xpLook ? u" style=\"display: table;border:0px;overflow: hidden;background-color:#D1E0FD;\" "
                       : u" style=\"display: table;border:0px;overflow: hidden;background-color:#D4D0C8;\" ",
                &arrow, {});
  WriteDivBegin(
      u" style=\" #position: absolute; top: 50%; border:1px grey;left:50%;display: table-cell; vertical-align: "
      u"middle;\" ",
      nullptr, {});
  WriteImage(xpLook ? u"images/scr_down_xp.png" : u"images/scr_down.png", {}, -1, -1,
             u" style=\"#position: relative; #top: -50%; #left:-50%;size:original;overflow: hidden;\" ", nullptr, true);
  WriteDivEnd();
  WriteDivEnd();
  std::u16string attributes = u" NAME=\"";
  attributes += name;
  attributes += u"_dArrow\""sv;
  attributes += extraAttributes;
  WriteImage(u"images/ddrp1.gif", {}, -1, -1, attributes, &arrow, true);
}

void RPHTML32::WriteSelectEnd() {
  body_ += u"</SELECT>"sv;
}

void RPHTML32::WriteSpanBegin(std::u16string_view attributes, RPCellStyle* style, std::u16string_view extra,
                              std::u16string_view id) {
  body_ += u"<SPAN"sv;
  WriteIdAttribute(id);
  if (style != nullptr) WriteStyleAttributes(*style, false, false);
  body_ += attributes;
  WriteExtraAndClose(extra);
}

void RPHTML32::WriteSpanEnd() {
  body_ += u"</SPAN>"sv;
}

void RPHTML32::WriteTableBegin(bool borderFlag, RPCellStyle* style, std::int32_t border, std::int32_t cellSpacing,
                               std::int32_t cellPadding, std::int32_t width, std::int32_t rules,
                               std::u16string_view id) {
  body_ += u"<TABLE"sv;
  WriteIdAttribute(id);
  if (width != -1 && style != nullptr) style->widthGivenAsAttribute = 1;
  if (style != nullptr) WriteStyleAttributes(*style, false, false);
  if (cellSpacing != -1) WriteNumberAttribute(u" CELLSPACING=", cellSpacing);
  if (cellPadding != -1) WriteNumberAttribute(u" CELLPADDING=", cellPadding);
  if (border != -1) {
    WriteNumberAttribute(u" BORDER=", border);
  } else if (borderFlag) {
    body_ += u" BORDER"sv;
  }
  constexpr std::u16string_view kRules[] = {u" RULES=ALL", u" RULES=COLS", u" RULES=GROUPS", u" RULES=NONE",
                                            u" RULES=ROWS"};
  if (rules >= 0 && rules < 5) body_ += kRules[rules];
  if (width != -1) WriteNumberAttribute(u" WIDTH=", width);
  body_ += u'>';
  WriteNewLine();
}

void RPHTML32::WriteTableEnd() {
  body_ += u"</TABLE>"sv;
  WriteNewLine();
}

void RPHTML32::WriteCellStart(std::u16string_view tag, std::u16string_view attributes, RPCellStyle* style,
                              std::int32_t columnSpan, std::int32_t rowSpan, std::int32_t width, bool noWrap,
                              bool headerCell) {
  body_ += tag;
  if (width > 0 && style != nullptr) style->widthGivenAsAttribute = 1;
  if (noWrap) body_ += u" NOWRAP"sv;
  if (style != nullptr) {
    writingCell_ = true;
    WriteStyleAttributes(*style, false, false);
    writingCell_ = false;
    if (headerCell) {
      // A header cell is centred by default.
      if (style->alignment == 1) {
        body_ += u" ALIGN=right"sv;
      } else if (style->alignment != 2) {
        body_ += u" ALIGN=left"sv;
      }
    } else if (style->alignment == 1) {
      body_ += u" ALIGN=right"sv;
    } else if (style->alignment == 2) {
      body_ += u" ALIGN=center"sv;
    }
    switch (style->verticalAlignment) {
      case 0:
        body_ += u" VALIGN=BASELINE"sv;
        break;
      case 1:
        body_ += u" VALIGN=BOTTOM"sv;
        break;
      case 3:
        body_ += u" VALIGN=TOP"sv;
        break;
      default:
        break;
    }
    if (style->hidden) body_ += u" Style='visibility:hidden;'"sv;
  }
  if (columnSpan > 1) WriteNumberAttribute(u" COLSPAN=", columnSpan);
  if (rowSpan > 1) WriteNumberAttribute(u" ROWSPAN=", rowSpan);
  if (width > 0) WriteNumberAttribute(u" WIDTH=", width);
  body_ += attributes;
  body_ += u'>';
}

void RPHTML32::WriteCellBegin(std::u16string_view attributes, RPCellStyle* style, std::int32_t columnSpan,
                              std::int32_t rowSpan, std::int32_t width, bool noWrap) {
  WriteCellStart(u"<TD", attributes, style, columnSpan, rowSpan, width, noWrap, false);
}

void RPHTML32::WriteCellEnd() {
  body_ += u"</TD>"sv;
}

void RPHTML32::WriteTextAreaBegin(std::u16string_view name, std::int32_t rows, std::int32_t columns, bool wrap,
                                  std::u16string_view attributes, RPCellStyle* style, std::u16string_view extra,
                                  std::u16string_view leadAttributes) {
  if (style != nullptr && style->overflowKind == 6) style->overflowKind = 3;
  body_ += u"    <TEXTAREA NAME=\""sv;
  body_ += name;
  body_ += u"\" "sv;
  body_ += leadAttributes;
  if (rows > 0) WriteNumberAttribute(u" ROWS=", rows);
  if (columns > 0) WriteNumberAttribute(u" COLS=", columns);
  body_ += wrap ? u" WRAP" : u" WRAP=\"off\"";
  if (style != nullptr) {
    ClearWindowColour(*style);
    WriteStyleAttributes(*style, true, false);
  }
  body_ += attributes;
  WriteExtraAndClose(extra);
}

void RPHTML32::WriteTextAreaEnd() {
  body_ += u"</TEXTAREA>"sv;
}

void RPHTML32::WriteHeaderCellBegin(std::u16string_view attributes, RPCellStyle* style, std::int32_t columnSpan,
                                    std::int32_t rowSpan, std::int32_t width) {
  WriteCellStart(u"<TH", attributes, style, columnSpan, rowSpan, width, false, true);
}

void RPHTML32::WriteHeaderCellEnd() {
  body_ += u"</TH>"sv;
}

void RPHTML32::WriteRowBegin(std::u16string_view attributes, RPCellStyle* style, std::u16string_view id) {
  body_ += u"<TR"sv;
  WriteIdAttribute(id);
  if (style != nullptr) {
    // A row takes its height from its cells.
    const auto height = style->height;
    style->height = -1;
    WriteStyleAttributes(*style, false, false);
    style->height = height;
  }
  body_ += attributes;
  body_ += u'>';
}

void RPHTML32::WriteRowEnd() {
  body_ += u"</TR>"sv;
}

void RPHTML32::WriteButton(std::u16string_view name, std::u16string_view title, std::u16string_view /*imageSource*/,
                           std::u16string_view events, RPCellStyle& style, std::u16string_view leadAttributes) {
  WriteInputButton(name, title, events, style, leadAttributes);
}

void RPHTML32::WriteFieldSetBegin(std::u16string_view, RPCellStyle*, std::u16string_view) {}
void RPHTML32::WriteFieldSetEnd() {}
void RPHTML32::WriteLegendBegin(std::u16string_view, RPCellStyle*, std::u16string_view) {}
void RPHTML32::WriteLegendEnd() {}
void RPHTML32::WriteLabelBegin(std::u16string_view, std::u16string_view, RPCellStyle*, std::u16string_view,
                               std::u16string_view) {}
void RPHTML32::WriteLabelEnd() {}
void RPHTML32::ApplyOutputResolution() {}
void RPHTML32::RestoreDeviceResolution() {}

void RPHTML32::WriteComment(std::u16string_view text) {
  std::u16string& target = Target();
  target += u"<!-- "sv;
  target += text;
  target += u" -->"sv;
}

void RPHTML32::WriteEscapedText(std::u16string_view text, bool keepLineBreaks, bool keepSpaces) {
  rpAppendHtmlEscaped(Target(), text, keepLineBreaks, keepSpaces);
}

void RPHTML32::WriteText(std::u16string_view text) {
  Target() += text;
}

void RPHTML32::WriteScriptText(std::u16string_view text) {
  Target() += text;
}

bool RPHTML32::ExpandSection(std::u16string_view templateText, std::u16string_view section,
                             const runtime::TemplateArguments& arguments, std::u16string* buffer) {
  return expander_.ExpandSection(templateText, section, buffer != nullptr ? *buffer : Target(), arguments);
}

void RPHTML32::ExpandTemplate(std::u16string_view templateText, const runtime::TemplateArguments& arguments,
                              std::u16string* buffer) {
  expander_.ExpandText(templateText, buffer != nullptr ? *buffer : Target(), arguments);
}

void RPHTML32::WriteNewLine() {
  Target() += u"\r\n"sv;
}

void RPHTML32::AppendUrlEscaped(std::u16string& buffer, std::u16string_view text) {
  rpAppendUrlEscaped(buffer, text);
}

void RPHTML32::AppendScriptEscaped(std::u16string& buffer, std::u16string_view text) {
  rpAppendScriptEscaped(buffer, text);
}

void RPHTML32::WriteBlocks(const std::vector<std::unique_ptr<ScriptBlock>>& blocks, std::u16string& output) {
  const std::u16string* open = nullptr;
  const auto close = [&] { output += u"-->\r\n</SCRIPT>\r\n"sv; };
  for (const auto& block : blocks) {
    if (open == nullptr || !runtime::shEqualsKeyword(block->openTag, *open)) {
      if (open != nullptr) close();
      output += block->openTag;
      output += u"\r\n<!--\r\n"sv;
      open = &block->openTag;
    }
    output += block->text;
  }
  if (open != nullptr) close();
}

void RPHTML32::WriteFront(std::u16string& output) {
  WriteBlocks(leadingScripts_, output);
  if (!head_.empty()) output += head_;
}

void RPHTML32::WriteBack(std::u16string& output) {
  if (!tail_.empty()) output += tail_;
  WriteBlocks(trailingScripts_, output);
}

void RPHTML32::ExpectFront(std::u16string_view lead, std::u16string_view headText) {
  expectedLead_ = lead;
  expectedHeadText_ = headText;
}

bool RPHTML32::StreamBody() {
  if (stream_ == nullptr) return false;
  if (body_.size() < kStreamedPiece) return true;
  if (!streaming_) {
    streaming_ = true;
    streamedFront_ = expectedLead_;
    const std::size_t headSize = head_.size();
    head_ += expectedHeadText_;
    WriteFront(streamedFront_);
    head_.resize(headSize);
    stream_->WriteFront(streamedFront_);
  }
  streamed_ += body_.size();
  stream_->WriteBody(body_);
  body_.clear();
  return true;
}

void RPHTML32::WriteDocument(std::u16string& output) {
  if (streaming_) {
    // The stream holds the front and the body it took: what the front came out as, and the rest of the page.
    std::u16string front = std::move(output);
    WriteFront(front);
    if (front != streamedFront_) stream_->ReplaceFront(front);
    output.clear();
    output += body_;
    WriteBack(output);
    return;
  }
  // A page runs to many megabytes: it is copied into the output once.
  // The room left over takes the few closing lines the renderers add after it without growing the page again.
  std::size_t size = output.size() + head_.size() + body_.size() + tail_.size() + StyleSheetLength() + 256;
  for (const auto* blocks : {&leadingScripts_, &trailingScripts_}) {
    for (const auto& block : *blocks) size += block->openTag.size() + block->text.size() + 32;
  }
  constexpr std::size_t kHandedOver = std::size_t{1} << 20;
  if (body_.size() >= kHandedOver && body_.capacity() >= size) {
    // A long body with room for the whole page: what goes before it is moved in front of it in place, and the
    // body becomes the page.
    std::u16string front = std::move(output);
    WriteFront(front);
    body_.insert(0, front);
    WriteBack(body_);
    output = std::move(body_);
    body_.clear();
    return;
  }
  output.reserve(size);
  WriteFront(output);
  output += body_;
  WriteBack(output);
}

void RPHTML32::FormatColor(std::uint32_t /*colour*/, std::u16string& destination) {
  destination.clear();
}

namespace {

void AddPartText(std::u16string& part, std::u16string_view text, bool prepend) {
  if (!Given(text)) return;
  if (prepend && !part.empty()) {
    part.insert(0, text);
  } else {
    part += text;
  }
}

}  // namespace

void RPHTML32::AddHeadText(std::u16string_view text, bool prepend) {
  AddPartText(head_, text, prepend);
}

void RPHTML32::AddTailText(std::u16string_view text, bool prepend) {
  AddPartText(tail_, text, prepend);
}

RPScriptPlacement RPHTML32::SetScriptPlacement(RPScriptPlacement placement) {
  const RPScriptPlacement previous = scriptPlacement_;
  if (placement != previous) {
    currentScript_ = nullptr;
    lastScript_ = nullptr;
  }
  scriptPlacement_ = placement;
  return previous;
}

void RPHTML32::WriteStyleAttributes(RPCellStyle& /*style*/, bool /*withTabIndex*/, bool /*noClass*/) {}

void RPHTML32::WriteIdAttribute(std::u16string_view /*id*/) {}

void RPHTML32::ReplaceInBody(std::u16string_view oldText, std::u16string_view newText) {
  rpStrReplace(body_, oldText, newText);
}

RPHTML32::WrittenMark RPHTML32::Mark() const {
  return {streamed_ + body_.size(), StyleSheetLength()};
}

bool RPHTML32::ReplaceWritten(const WrittenMark& from, const WrittenMark& to, std::u16string_view oldText,
                              std::u16string_view newText) {
  const auto replaceIn = [&](std::u16string& part, std::size_t begin, std::size_t end) {
    if (oldText.empty() || end > part.size() || begin >= end) return false;
    const std::size_t at = std::u16string_view(part).substr(begin, end - begin).find(oldText);
    if (at == std::u16string_view::npos) return false;
    part.replace(begin + at, oldText.size(), newText);
    return true;
  };
  // Marks count the body from its start, the part a page stream took included.
  if (from.body >= streamed_ && replaceIn(body_, from.body - streamed_, to.body - streamed_)) return true;
  std::u16string* sheet = StyleSheetPart();
  return sheet != nullptr && replaceIn(*sheet, from.styleSheet, to.styleSheet);
}

void rpFormatPixels(std::int32_t value, std::int32_t unitsCode, std::u16string& destination) {
  destination.clear();
  rpAppendPixels(value, unitsCode, destination);
}

void rpAppendPixels(std::int32_t value, std::int32_t unitsCode, std::u16string& destination) {
  char16_t text[kPixelsTextRoom];
  destination.append(text, static_cast<std::size_t>(rpWritePixels(value, unitsCode, text) - text));
}

char16_t* rpWritePixels(std::int32_t value, std::int32_t unitsCode, char16_t* at) {
  // Every positioned element writes several lengths: no formatted print, no intermediate text.
  char16_t* const start = at;
  std::uint32_t rest = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  if (value < 0) *at++ = u'-';
  std::ptrdiff_t digits = 1;
  for (std::uint32_t left = rest; left >= 10; left /= 10) ++digits;
  if (unitsCode != 1) {
    // Thousandths of an inch: at least four characters with the sign, zero-padded, the point before the last three.
    while ((at - start) + digits < 4) *at++ = u'0';
  }
  char16_t* digit = at + digits;
  at = digit;
  do {
    *--digit = static_cast<char16_t>(u'0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (unitsCode == 1) {
    *at++ = u'p';
    *at++ = u'x';
    return at;
  }
  at[0] = at[-1];
  at[-1] = at[-2];
  at[-2] = at[-3];
  at[-3] = u'.';
  ++at;
  *at++ = u'i';
  *at++ = u'n';
  return at;
}

}  // namespace rp
