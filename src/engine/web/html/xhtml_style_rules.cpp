// The XHTML 1.0 writer's style sheet: the rule of each look (found by its key, so equal looks share one rule and
// the class of the first cell that had it), the position rule of each element, lengths, colours and cursors, the
// vertical lines of grid pages and the cell style of an element.

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/instance.h"
#include "engine/paint/stored_colour.h"
#include "engine/web/cell_style.h"
#include "engine/web/html/html_escaping.h"
#include "engine/web/html/html_style_sheet_writer.h"
#include "engine/web/html/xhtml10_writer.h"
#include "engine/web/html/xhtml_template.h"
#include "runtime/text/string_table.h"

namespace rp {

using runtime::XmlNode;
using runtime::XmlNodeType;
using namespace std::string_view_literals;

namespace {

std::u16string Ascii(const char* text) {
  std::u16string out;
  for (; *text != '\0'; ++text) out += static_cast<char16_t>(static_cast<unsigned char>(*text));
  return out;
}

std::u16string Decimal(std::int64_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

XmlNode* AppendElement(XmlNode& parent, std::u16string_view name) {
  return parent.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, std::u16string(name)));
}

void AppendTextChild(XmlNode& parent, std::u16string_view text) {
  parent.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Text, std::u16string(), std::u16string(text)));
}

constexpr std::u16string_view kCursors[] = {
    u"",          u"all-scroll",    u"col-resize",  u"crosshair", u"default",   u"hand",       u"help",
    u"move",      u"no-drop",       u"not-allowed", u"pointer",   u"progress",  u"row-resize", u"text",
    u"url",       u"vertical-text", u"wait",        u"n-resize",  u"ne-resize", u"nw-resize",  u"s-resize",
    u"se-resize", u"sw-resize",     u"e-resize",    u"w-resize",
};

}  // namespace

std::u16string RPXHTML10::FormatColor(std::uint32_t colour) {
  std::u16string text;
  rpFormatCssColor(colour, isInternetExplorer_, text);
  return text;
}

std::u16string RPXHTML10::FormatLength(std::int32_t length) const {
  if (instance_.units == Units::Pixels) return Decimal(length) + u"px";
  // Thousandths of an inch: "1.500in", "0.005in", "-.005in".
  char digits[24];
  std::snprintf(digits, sizeof digits, "%04ld", static_cast<long>(length));
  std::string text(digits);
  text.insert(text.size() - 3, ".");
  return Ascii(text.c_str()) + u"in";
}

std::int32_t RPXHTML10::InitStyleSheet() {
  if (dataIsland_) return kXhtmlOk;
  if (!sharedSheet_) sheet_ = std::make_shared<RPXHTMLStyleSheet>();
  if (sheet_ == nullptr) {
    ReportError(runtime::string_id::kXmlServiceNotInitialized);
    return kXhtmlFail;
  }
  XmlNode* root = sheet_->document.DocumentElement();
  if (root == nullptr) root = AppendElement(sheet_->document.Root(), u"Stylesheet");
  currentRule_ = root;
  if (gridStyle_ && sheet_->defaultRule == nullptr) return AddDefaultRule();
  return kXhtmlOk;
}

std::int32_t RPXHTML10::AddDefaultRule() {
  XmlNode* root = sheet_ != nullptr ? sheet_->document.DocumentElement() : nullptr;
  if (root == nullptr) {
    ReportError(runtime::string_id::kUnknownDOMExceptionAppendingCSSStyleRule);
    return kXhtmlFail;
  }
  XmlNode* rule = root->InsertBefore(std::make_unique<XmlNode>(XmlNodeType::Element, u"rule"), root->FirstChild());
  sheet_->defaultRule = rule;
  currentRule_ = rule;
  AddDeclaration(u"declarations", std::nullopt);
  AddDeclaration(u"background-color", u"transparent");
  AddDeclaration(u"border-style", u"groove");
  AddDeclaration(u"border-width", u"1px");
  AddDeclaration(u"width", u"1px");
  currentRule_ = root;
  return kXhtmlOk;
}

std::int32_t RPXHTML10::AddDeclaration(RPOptText property, RPOptText value) {
  if (currentRule_ == nullptr) {
    ReportError(runtime::string_id::kUnknownDOMExceptionAppendingCSSStyleRule);
    return kXhtmlFail;
  }
  // The page template's own value of a property wins; a property it names without a value is left out.
  std::optional<std::u16string> templateValue;
  if (templateParser_ != nullptr && property && value) {
    templateValue = templateParser_->TakeProperty(*property);
    if (templateValue && templateValue->empty()) return kXhtmlOk;
    if (templateValue) value = *templateValue;
  }
  if (property) currentRule_ = AppendElement(*currentRule_, *property);
  if (value) {
    AppendTextChild(*currentRule_, *value);
    if (currentRule_->Parent() != nullptr) currentRule_ = currentRule_->Parent();
  }
  return kXhtmlOk;
}

std::u16string RPXHTML10::MakeRuleKey(const RPCellStyle& cell, bool gridStyle) {
  std::u16string key;
  key.reserve(cell.fontText.size() + 40);
  key += gridStyle ? u'G' : u'N';
  key += cell.fontText;
  key += cell.italic ? u'I' : u'N';
  key += cell.underline ? u'U' : u'N';
  key += cell.strikeOut ? u'S' : u'N';
  key += cell.transparentBackground ? u'T' : u'O';
  key += cell.hidden ? u'H' : u'V';
  for (const std::int32_t code : {static_cast<std::int32_t>(cell.alignment), static_cast<std::int32_t>(cell.borderKind),
                                  cell.namedBorderWidth, cell.overflowKind, cell.wordBreakKind}) {
    key += static_cast<char16_t>(u'0' + code);
  }
  const auto hex = [&key](std::uint32_t value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) key += u"0123456789ABCDEF"[(value >> shift) & 0xF];
  };
  hex(static_cast<std::uint16_t>(cell.fontWeight), 4);
  hex(static_cast<std::uint32_t>(cell.textColour), 8);
  hex(static_cast<std::uint32_t>(cell.backgroundColour), 8);
  hex(static_cast<std::uint32_t>(cell.borderWidth), 8);
  key += static_cast<char16_t>(u'0' + cell.cursorKind);
  return key;
}

void RPXHTML10::MakeClassName(RPCellStyle& cell) const {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(cell.uniqueNumber));
  std::u16string name = controlName_ + Ascii(hex);
  for (char16_t& c : name) {
    if (c == u'_') c = u'-';
  }
  cell.className = std::move(name);
}

XmlNode* RPXHTML10::FindRuleByKey(std::u16string_view key) const {
  if (sheet_ == nullptr) return nullptr;
  const auto found = sheet_->rules.find(std::u16string(key));
  return found == sheet_->rules.end() ? nullptr : found->second.rule;
}

std::int32_t RPXHTML10::AddCursorDeclaration(std::int32_t cursorKind) {
  if (cursorKind <= 0 || cursorKind > 24) return kXhtmlOk;
  return AddDeclaration(u"cursor", kCursors[cursorKind]);
}

std::int32_t RPXHTML10::BuildStyleRule(XmlNode& element, RPCellStyle& cell, std::u16string_view className,
                                       bool& selectorPresent) {
  selectorPresent = false;
  XmlNode* root = sheet_ != nullptr ? sheet_->document.DocumentElement() : nullptr;
  if (root == nullptr) {
    ReportError(runtime::string_id::kUnknownDOMExceptionAppendingCSSStyleRule);
    return kXhtmlFail;
  }
  // The element of a page template has a rule of its own, under the template's key, that its inline style
  // completes; every later element of that key takes it.
  std::u16string key;
  if (templateParser_ != nullptr && !templateParser_->Key().empty()) {
    if (sheet_->rules.contains(templateParser_->Key())) {
      key = templateParser_->Key();
    } else {
      templateParser_->ReadStyleProperties();
      if (templateParser_->HasPropertyMap()) key = templateParser_->Key();
    }
  }
  if (key.empty()) key = MakeRuleKey(cell, gridStyle_);
  if (auto found = sheet_->rules.find(key); found != sheet_->rules.end()) {
    RPXHTMLStyleSheet::KeyedRule& rule = found->second;
    std::u16string selector = u".";
    if (!className.empty()) {
      selector += className;
    } else {
      // The first cell with this look named the class: every later one takes it.
      cell.uniqueNumber = rule.uniqueNumber;
      MakeClassName(cell);
      selector += cell.className;
    }
    // A shared sheet compares every selector of the rule, an unshared one only the first two.
    const bool present = sharedSheet_
                             ? rule.known.contains(selector)
                             : selector == rule.firstSelector ||
                                   (!rule.selectors.empty() &&
                                    std::u16string_view(sheet_->selectorTexts[rule.selectors.front()]) == selector);
    if (present) {
      selectorPresent = true;
      return kXhtmlOk;
    }
    sheet_->selectorTexts.emplace_back(std::u16string_view(selector));
    rule.selectors.push_back(sheet_->selectorTexts.size() - 1);
    if (sharedSheet_) rule.known.insert(sheet_->selectorTexts.back());
    return kXhtmlOk;
  }

  XmlNode* ruleNode = AppendElement(*root, u"rule");
  ruleNode->SetAttribute(u"key", key);
  std::u16string selector = u".";
  if (!className.empty()) {
    selector += className;
  } else {
    MakeClassName(cell);
    selector += cell.className;
  }
  XmlNode* selectorNode = AppendElement(*ruleNode, u"selector");
  AppendTextChild(*selectorNode, selector);
  XmlNode* declarations = AppendElement(*ruleNode, u"declarations");
  RPXHTMLStyleSheet::KeyedRule& entry = sheet_->rules[key];
  entry.uniqueNumber = cell.uniqueNumber;
  entry.rule = ruleNode;
  entry.declarations = declarations;
  entry.firstSelector = selector;
  if (sharedSheet_) entry.known.insert(entry.firstSelector);
  sheet_->ruleOfNode.emplace(ruleNode, &entry);

  currentRule_ = declarations;
  const std::u16string_view tag = element.Name();

  // Background.
  bool transparent = cell.transparentBackground || cell.backgroundColour == 0;
  if (!transparent) {
    const auto colour = static_cast<std::uint32_t>(cell.backgroundColour);
    const std::uint32_t page = rpResolveColour(instance_.backgroundSettings.colour) & 0xFFFFFF;
    if (colour == page && !cell.keepPageBackground) {
      transparent = true;
    } else if (cell.backgroundColour != -1) {
      AddDeclaration(u"background-color", FormatColor(colour));
      if (!cell.widthGivenAsAttribute && !(sharedSheet_ && gridStyle_ && colour == 0xFFFFFF)) {
        AddDeclaration(u"width", u"100%");
      }
      if (gridStyle_ && !(sharedSheet_ && colour == 0xFFFFFF)) AddDeclaration(u"height", u"100%");
    }
  }
  if (transparent) AddDeclaration(u"background-color", u"transparent");

  switch (cell.overflowKind) {
    case 1:
      AddDeclaration(u"overflow", u"scroll");
      break;
    case 2:
      AddDeclaration(u"overflow", u"hidden");
      break;
    case 3:
      AddDeclaration(u"overflow", u"auto");
      break;
    default:
      break;
  }

  // Text.
  if (!cell.fontText.empty()) {
    if (cell.textColour != -1) AddDeclaration(u"color", FormatColor(static_cast<std::uint32_t>(cell.textColour)));
    std::u16string font;
    rpAppendCssEscaped(font, cell.fontText);
    if (isNetscape_) {
      const auto space = font.find(u' ');
      if (space != std::u16string::npos) {
        AddDeclaration(u"font-size", std::u16string_view(font).substr(0, space));
        AddDeclaration(u"font-family", std::u16string_view(font).substr(space + 1));
      }
    } else {
      AddDeclaration(u"font", font);
    }
    AddDeclaration(u"font-style", cell.italic ? u"italic" : u"normal");
    AddDeclaration(u"font-weight", cell.fontWeight > 500 ? u"bold" : u"normal");
    if (cell.underline) AddDeclaration(u"text-decoration", u"underline");
    if (cell.strikeOut) AddDeclaration(u"text-decoration", u"line-through");
    if (!cell.underline && !cell.strikeOut) AddDeclaration(u"text-decoration", u"none");
    if (cell.alignment == 1) {
      AddDeclaration(u"text-align", cell.rightToLeft ? u"left" : u"right");
    } else if (cell.alignment == 2) {
      AddDeclaration(u"text-align", u"center");
    } else {
      AddDeclaration(u"text-align", cell.rightToLeft ? u"right" : u"left");
    }
    if (cell.wordBreakKind == 1) AddDeclaration(u"word-break", u"break-all");
    if (cell.wordBreakKind == 2) AddDeclaration(u"word-break", u"keep-all");
    if (cell.fontText == u"DUMMY") {
      AddDeclaration(u"font-size", u"0");
      AddDeclaration(u"line-height", u"0");
    }
  } else if (cell.alwaysWriteTextColour && cell.textColour != -1) {
    AddDeclaration(u"color", FormatColor(static_cast<std::uint32_t>(cell.textColour)));
  }

  // Border.
  if (!cell.fontText.empty() || tag == u"img") {
    std::u16string_view style;
    switch (cell.borderKind) {
      case 0:
        style = u"none";
        break;
      case 1:
        style = u"groove";
        break;
      case 2:
        style = u"solid";
        break;
      case 3:
        style = u"double";
        break;
      case 4:
        style = u"none none solid";
        break;
      case 5:
      case 8:
        style = u"inset";
        break;
      case 6:
      case 7:
        if (!gridStyle_) style = u"outset";
        break;
      default:
        break;
    }
    if (!style.empty()) AddDeclaration(u"border-style", style);
    if (cell.borderKind >= 1 && cell.borderKind <= 8) {
      if (cell.borderWidth >= 0) {
        AddDeclaration(u"border-width", Decimal(cell.borderWidth) + u"px");
      } else if (cell.namedBorderWidth == 0) {
        AddDeclaration(u"border-width", u"medium");
      } else if (cell.namedBorderWidth == 1) {
        AddDeclaration(u"border-width", u"thin");
      } else if (cell.namedBorderWidth == 2) {
        AddDeclaration(u"border-width", u"thick");
      }
      if (cell.borderColour >= 0) {
        AddDeclaration(u"border-color", FormatColor(static_cast<std::uint32_t>(cell.borderColour)));
      }
      if (((gridStyle_ && !cell.fontText.empty() && cell.borderKind != 0) || cell.borderKind == 2) &&
          cell.borderWidth <= 0) {
        AddDeclaration(u"border-width", u"0.01in");
      }
    }
  }
  if (cell.borderKind == 9) {
    AddDeclaration(u"border-style", u"groove");
    AddDeclaration(u"border-width", u"1px");
  }

  AddCursorDeclaration(cell.cursorKind);
  if (cell.hidden) AddDeclaration(u"visibility", u"hidden");
  if (templateParser_ != nullptr) {
    for (const auto& [property, value] : templateParser_->TakeRemainingProperties()) {
      if (!value.empty()) AddDeclaration(property, value);
    }
  }
  currentRule_ = root;
  return kXhtmlOk;
}

std::int32_t RPXHTML10::AddPositionRule(const RPCellStyle& cell, std::u16string_view name, bool idSelector,
                                        bool noMargin) {
  XmlNode* root = sheet_ != nullptr ? sheet_->document.DocumentElement() : nullptr;
  if (root == nullptr) {
    ReportError(runtime::string_id::kUnknownDOMExceptionAppendingCSSStyleRule);
    return kXhtmlFail;
  }
  RPXHTMLStyleSheet& sheet = *sheet_;
  std::pmr::u16string text(&sheet.arena);
  // An element that a page template places has its inline style here: its properties win and complete the place.
  const bool templateStyle = templateParser_ != nullptr && templateParser_->HasPropertyMap();
  const auto declare = [&](std::u16string_view property, std::u16string_view value) {
    std::optional<std::u16string> own;
    if (templateStyle) own = templateParser_->TakeProperty(property);
    if (own && own->empty()) return;
    text += property;
    text += u':';
    text += own ? std::u16string_view(*own) : value;
    text += u';';
  };
  declare(u"position", cell.absolutelyPositioned ? u"absolute" : u"relative");
  if (cell.x != -1) declare(cell.rightToLeft ? u"right" : u"left", FormatLength(cell.x));
  if (cell.y != -1) declare(u"top", FormatLength(cell.y));
  if (cell.width != -1) declare(u"width", cell.widthInPercent ? Decimal(cell.width) + u"%" : FormatLength(cell.width));
  if (cell.height != -1) declare(u"height", FormatLength(cell.height));
  if (cell.zOrder != 0) declare(u"z-index", Decimal(cell.zOrder));
  if (noMargin) declare(u"margin", u"0");
  if (templateStyle) {
    for (const auto& [property, value] : templateParser_->TakeRemainingProperties()) {
      if (!value.empty()) declare(property, value);
    }
  }

  std::pmr::u16string& selector = sheet.selectorTexts.emplace_back();
  selector.reserve(name.size() + 1);
  selector += idSelector ? u'#' : u'.';
  selector += name;
  const std::size_t selectorIndex = sheet.selectorTexts.size() - 1;
  // The same element of every row asks for the same place: a rule that repeats the selector's last place rule
  // changes nothing, and is left out. (A key that stays in the table refers to an older copy of its text.)
  const auto [last, first] = sheet.lastPosition.try_emplace(selector, sheet.positions.size());
  if (!first && sheet.positions[last->second].declarations == text) {
    sheet.selectorTexts.pop_back();
    return kXhtmlOk;
  }
  // Elements at the same place share the newest rule of that place, as long as it stands after the last place
  // rule of the element's selector (a later rule wins); else the element starts a rule of its own.
  const auto newest = sheet.newestPosition.find(std::u16string_view(text));
  std::size_t index = 0;
  if (newest != sheet.newestPosition.end() && (first || newest->second > last->second)) {
    index = newest->second;
  } else {
    index = sheet.positions.size();
    sheet.positions.push_back({std::pmr::vector<std::size_t>(&sheet.arena), std::move(text)});
    if (newest != sheet.newestPosition.end()) {
      newest->second = index;
    } else {
      sheet.newestPosition.emplace(sheet.positions.back().declarations, index);
    }
  }
  sheet.positions[index].selectors.push_back(selectorIndex);
  last->second = index;
  return kXhtmlOk;
}

std::int32_t RPXHTML10::WriteVerticalRule(std::uint32_t lineNumber, RPCellStyle* cell, std::uint32_t parentRow) {
  const std::u16string name =
      sharedSheet_ ? controlName_ + u"_" + Decimal(parentRow) + u"_vr" + Decimal(lineNumber) + u"_0"
      : templateParser_ != nullptr
          ? rpTemplateElementId(*templateParser_, controlName_, u"_vr" + Decimal(lineNumber) + u"_0")
          : controlName_ + u"_vr" + Decimal(lineNumber) + u"_0";
  const bool placed = rpTemplatePlaces(templateParser_);
  if (placed) templateParser_->ReadStyleProperties(true);
  if (!dataIsland_ && !placed && sheet_ != nullptr && sheet_->defaultRule != nullptr) {
    XmlNode* rule = sheet_->defaultRule;
    XmlNode* declarations = rule->ChildElement(u"declarations");
    XmlNode* selector = rule->InsertBefore(std::make_unique<XmlNode>(XmlNodeType::Element, u"selector"), declarations);
    AppendTextChild(*selector, u"." + name);
  }
  if (!dataIsland_ && cell != nullptr) {
    cell->width = cell->height = -1;
    cell->y = 0;
    if (instance_.units == Units::Pixels) {
      if (cell->x > 0) cell->x -= 1;
    } else if (cell->x >= 20) {
      cell->x -= 20;
    }
    const std::int32_t status = AddPositionRule(*cell, name, placed);
    if (status < 0) return status;
  }
  if (templateParser_ != nullptr) templateParser_->TakeRemainingProperties();
  return AddElement(u"div", false, [&](XmlNode& div) {
    div.SetAttribute(u"id", name);
    div.SetAttribute(u"class", name);
    return kXhtmlOk;
  });
}

std::int32_t RPXHTML10::AddVerticalRuleHeight(std::int32_t height, std::uint32_t lineCount, std::uint32_t parentRow) {
  XmlNode* root = sheet_ != nullptr ? sheet_->document.DocumentElement() : nullptr;
  if (root == nullptr) {
    ReportError(runtime::string_id::kUnknownDOMExceptionAppendingCSSStyleRule);
    return kXhtmlFail;
  }
  const std::u16string value = FormatLength(instance_.units == Units::Pixels ? height - 1 : height - 30);
  if (!sharedSheet_) {
    XmlNode* declarations =
        sheet_->defaultRule != nullptr ? sheet_->defaultRule->ChildElement(u"declarations") : nullptr;
    if (declarations == nullptr) return kXhtmlOk;
    currentRule_ = declarations;
    AddDeclaration(u"height", value);
    currentRule_ = root;
    return kXhtmlOk;
  }
  XmlNode* rule = AppendElement(*root, u"rule");
  for (std::uint32_t k = 1; k <= lineCount; ++k) {
    XmlNode* selector = AppendElement(*rule, u"selector");
    AppendTextChild(*selector, u"." + controlName_ + u"_" + Decimal(parentRow) + u"_vr" + Decimal(k) + u"_0");
  }
  currentRule_ = AppendElement(*rule, u"declarations");
  AddDeclaration(u"height", value);
  currentRule_ = root;
  return kXhtmlOk;
}

std::int32_t RPXHTML10::ApplyCellStyle(XmlNode& element, RPCellStyle& cell, RPOptText className, bool withTabOrder) {
  // An element that the page template places is named by its id: it gets no class and no rule of its own, and its
  // place rule (with the template's inline style) selects the id.
  const bool placed = rpTemplatePlaces(templateParser_);
  if (cell.width != -1) cell.widthGivenAsAttribute = true;
  bool selectorPresent = false;
  const std::u16string given(className ? *className : std::u16string_view());
  if (!dataIsland_ && !placed && !cell.noCssRule && sheet_ != nullptr) {
    const std::u16string ruleClass = cell.classNameSet ? cell.className : given;
    const std::int32_t status = BuildStyleRule(element, cell, ruleClass, selectorPresent);
    if (status < 0) {
      ReportError(runtime::string_id::kUnknownDOMExceptionAppendingCSSStyleRule);
      return status;
    }
  }
  const std::u16string chosen = !given.empty() ? given : cell.className;
  if (cell.rightToLeft) element.SetAttribute(u"dir", u"rtl");
  if (!chosen.empty() && !placed) element.SetAttribute(u"class", chosen);
  if (withTabOrder) {
    switch (cell.tabStop) {
      case TabStop::Index:
        element.SetAttribute(u"tabindex", Decimal(cell.tabOrder));
        break;
      case TabStop::NotInSequence:
        element.SetAttribute(u"tabindex", u"-32766");
        break;
      case TabStop::ClientDefined:
        element.SetAttribute(u"tabindex", u"-32765");
        break;
      case TabStop::None:
        break;
    }
  }
  if (!dataIsland_ && !chosen.empty() && !(sharedSheet_ && selectorPresent) && !cell.noCssRule && sheet_ != nullptr) {
    if (placed) templateParser_->ReadStyleProperties(true);
    // A line stands at its place: without the margin a browser gives a rule, which would move it down.
    const std::int32_t status =
        AddPositionRule(cell, cell.classNameSet ? cell.className : chosen, placed, element.Name() == u"hr");
    if (placed) templateParser_->TakeRemainingProperties();
    if (status < 0) {
      ReportError(runtime::string_id::kUnknownDOMExceptionAppendingCSSStyleRule);
      return status;
    }
  }
  // The id that the place rule selects.
  if (placed && !chosen.empty()) element.SetAttribute(u"id", cell.classNameSet ? cell.className : chosen);
  if (withTabOrder && cell.readOnly) element.SetAttribute(u"readonly", u"readonly");
  return kXhtmlOk;
}

}  // namespace rp
