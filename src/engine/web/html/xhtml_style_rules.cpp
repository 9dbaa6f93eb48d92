// The XHTML 1.0 writer's style sheet: the rule of each look (found by its key, so equal looks share one rule and
// the class of the first cell that had it), the position rule of each element, lengths, colours and cursors, the
// vertical lines of grid pages and the cell style of an element.

#include <algorithm>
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
#include "engine/web/text_buffer.h"
#include "runtime/files/text_encoding.h"
#include "runtime/text/string_table.h"
#include "runtime/text/text_basics.h"

namespace rp {

using runtime::XmlNode;
using runtime::XmlNodeType;
using namespace std::string_view_literals;

namespace {

// The parent takes ownership of the new node; the pointer handed back is borrowed and serves to
// fill the node or descend into it.
XmlNode* AppendElement(XmlNode& parent, std::u16string_view name) {
  return parent.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Element, std::u16string(name)));
}

void AppendTextChild(XmlNode& parent, std::u16string_view text) {
  parent.AppendChild(std::make_unique<XmlNode>(XmlNodeType::Text, std::u16string(), std::u16string(text)));
}

// AddCursorDeclaration indexes this table directly with the cell's cursor code, so the order is
// part of the stored format: code 10 gives "pointer". Entry 0 is a placeholder that is not
// written, and the last index, 24, must agree with the upper bound checked there.
constexpr std::u16string_view kCursors[] = {
    u"",          u"all-scroll",    u"col-resize",  u"crosshair", u"default",   u"hand",       u"help",
    u"move",      u"no-drop",       u"not-allowed", u"pointer",   u"progress",  u"row-resize", u"text",
    u"url",       u"vertical-text", u"wait",        u"n-resize",  u"ne-resize", u"nw-resize",  u"s-resize",
    u"se-resize", u"sw-resize",     u"e-resize",    u"w-resize",
};

}  // namespace

// The same number can give a different text for Internet Explorer, so a colour is formatted
// through this method and not directly.
std::u16string RPXHTML10::FormatColor(std::uint32_t colour) {
  std::u16string text;
  rpFormatCssColor(colour, isInternetExplorer_, text);
  return text;
}

// The table starts at 64 slots and doubles, so its size stays a power of two and `size - 1` works
// as a bit mask for the slot. Growing moves the entries to new storage: a reference to an Entry
// taken before it is stale afterwards.
void RPTextIndex::Grow() {
  std::vector<Entry> old(std::max<std::size_t>(64, entries_.size() * 2));
  old.swap(entries_);
  const std::size_t mask = entries_.size() - 1;
  // Each used entry is placed again from its stored hash, without asking for the text behind the
  // key. A collision steps to the next slot and wraps at the end; the doubled table has free
  // slots, so the search ends.
  for (const Entry& entry : old) {
    if (entry.key == kNone) continue;
    std::size_t i = entry.hash & mask;
    while (entries_[i].key != kNone) i = (i + 1) & mask;
    entries_[i] = entry;
  }
}

namespace {

// The name before a selector's row number, and the number: a run of at most nine digits without a leading zero (so
// that a text has one name and number) after at least one other character; empty when there is none.
std::u16string_view SplitNumber(std::u16string_view selector, std::uint32_t& number) {
  // The scan goes on to a tenth digit just to tell a run of nine from a longer one. Nine digits
  // give at most 999999999, which fits 32 bits, so the sum below cannot overflow.
  std::size_t digits = 0;
  while (digits < selector.size() && digits < 10 && selector[selector.size() - 1 - digits] >= u'0' &&
         selector[selector.size() - 1 - digits] <= u'9') {
    ++digits;
  }
  if (digits == 0 || digits > 9 || digits == selector.size()) return {};
  const std::size_t at = selector.size() - digits;
  // ".a_12" splits into ".a_" and 12, and ".a_0" into ".a_" and 0, but ".a_012" is not split: as
  // ".a_" and 12 it would be taken for the same selector as ".a_12".
  if (digits > 1 && selector[at] == u'0') return {};
  number = 0;
  for (std::size_t i = at; i < selector.size(); ++i) number = number * 10 + (selector[i] - u'0');
  return selector.substr(0, at);
}

}  // namespace

// Remembers just the last text. An element's look rule and its place rule usually ask for the same
// class selector one after the other, and the second request is then answered by one comparison.
RPKeptSelector RPXHTMLStyleSheet::SelectorOf(std::u16string_view text) {
  if (!lastSelectorText.empty() && text == lastSelectorText) return lastSelector;
  lastSelectorText.assign(text);
  lastSelector = FindSelector(text);
  return lastSelector;
}

// Turns a selector into a pair of numbers, its name and its row, so that equal texts give equal
// pairs and can be compared without their characters. A text that SplitNumber cannot split is a
// name as a whole and has no row.
RPKeptSelector RPXHTMLStyleSheet::FindSelector(std::u16string_view text) {
  std::uint32_t row = RPKeptSelector::kNoRow;
  std::u16string_view name = SplitNumber(text, row);
  if (name.empty()) {
    name = text;
    row = RPKeptSelector::kNoRow;
  }
  // Gives the number of the name, which is its index in selectorNames, and registers a name not
  // met before. The text is copied into the arena first, because `name` is a view of the caller's
  // buffer while the map key has to last as long as the sheet.
  const auto keep = [&]() {
    const auto found = nameNumbers.find(name);
    if (found != nameNumbers.end()) return found->second;
    const auto number = static_cast<std::uint32_t>(selectorNames.size());
    selectorNames.push_back({KeepText(name)});
    nameNumbers.emplace(selectorNames.back().text, number);
    return number;
  };
  // The names met so far each keep the slot they took, from a few of their characters on: one that finds every
  // slot taken by others is asked of the index.
  const std::size_t size = name.size();
  // The first slot comes from the length, the last character but one and the middle one: ".a_"
  // gives 3 * 7 + 97 * 3 + 97 = 409, reduced by the table size. The guards keep the indices valid
  // for names of one character or none.
  std::size_t at = size == 0 ? 0 : size * 7 + name[size >= 2 ? size - 2 : 0] * 3 + name[size / 2];
  for (std::size_t probes = 0; probes < recentNames.size(); ++probes, ++at) {
    // A slot holds the name's number plus one, so that 0 can mean a free slot although 0 is also a
    // valid name number.
    std::uint32_t& recent = recentNames[at % recentNames.size()];
    // No slot is emptied here, so a free one ends the search: had the name taken a slot from this
    // start, it would have been met before.
    if (recent == 0) {
      const std::uint32_t number = keep();
      recent = number + 1;
      return {number, row};
    }
    const std::u16string_view known = selectorNames[recent - 1].text;
    if (known.size() == size && known == name) return {recent - 1, row};
  }
  return {keep(), row};
}

namespace {

// Room in `list` for `toCome` more elements for every `soFar`, a quarter more, as long as that stays in reason.
template <typename List>
void ReserveAhead(List& list, std::size_t soFar, std::size_t toCome) {
  // The test bounds the forecast by dividing first, so that the multiplication below cannot
  // overflow. `toCome` must not be zero here; the sheet's Foresee returns before that. With 100
  // elements after 10 rows and 90 rows to come, 900 are expected, a quarter more makes 1125, and
  // room for 1225 is reserved.
  constexpr std::size_t kMostAhead = std::size_t{1} << 28;
  if (soFar == 0 || list.size() > kMostAhead / toCome * soFar) return;
  list.reserve(list.size() + list.size() * toCome / soFar / 4 * 5);
}

}  // namespace

void RPSelectorPlaces::Foresee(std::size_t soFar, std::size_t toCome) {
  for (Numbered& table : tables_) ReserveAhead(table.entries, soFar, toCome);
}

// Assumes that the lists go on growing at the rate seen so far. It reserves memory and changes no
// content, so leaving out the call costs speed and nothing else.
void RPXHTMLStyleSheet::Foresee(std::size_t soFar, std::size_t toCome) {
  if (soFar == 0 || toCome == 0) return;
  ReserveAhead(placeLinks, soFar, toCome);
  for (auto& [key, rule] : rules) ReserveAhead(rule.selectors, soFar, toCome);
  lastPosition.Foresee(soFar, toCome);
}

// Copies the text into the sheet's arena. The view returned has no terminating zero and stays
// valid as long as the arena does, whatever happens to the caller's buffer; empty text takes no
// room.
std::u16string_view RPXHTMLStyleSheet::KeepText(std::u16string_view text) {
  if (text.empty()) return {};
  auto* kept = static_cast<char16_t*>(arena.allocate(text.size() * sizeof(char16_t), alignof(char16_t)));
  std::copy(text.begin(), text.end(), kept);
  return {kept, text.size()};
}

// The conversion goes through a buffer that keeps its capacity between calls, since the length in
// UTF-8 is not known beforehand; then exactly that many bytes are taken from the arena.
std::string_view RPXHTMLStyleSheet::KeepUtf8(std::u16string_view text) {
  std::string& bytes = utf8Room;
  bytes.clear();
  runtime::AppendUtf8(bytes, text);
  if (bytes.empty()) return {};
  auto* kept = static_cast<char*>(arena.allocate(bytes.size(), 1));
  std::copy(bytes.begin(), bytes.end(), kept);
  return {kept, bytes.size()};
}

// Returns null for a look without a rule yet. The recent list keeps pointers to the key and the
// value inside `rules`, so these must keep their addresses while the map grows.
RPXHTMLStyleSheet::KeyedRule* RPXHTMLStyleSheet::FindLook(const std::u16string& key) {
  // The cells of a row take turns among a few looks: those found last are compared before the index is asked.
  for (const auto& [text, rule] : recentLooks) {
    if (rule != nullptr && rpSameText(*text, key)) return rule;
  }
  const auto found = rules.find(key);
  if (found == rules.end()) return nullptr;
  // A look that had to be fetched from the map goes to the front and the oldest drops off the end.
  // A hit in the list leaves its order alone.
  std::move_backward(recentLooks.begin(), recentLooks.end() - 1, recentLooks.end());
  recentLooks.front() = {&found->first, &found->second};
  return &found->second;
}

// Inch lengths are stored in thousandths, so the decimal point is set among the digits and no
// floating point rounding can creep in.
void RPXHTML10::AppendLength(std::u16string& out, std::int32_t length) const {
  // The digits, at least four of them for inches: thousandths then show as "1.500in", "0.005in", "-.005in".
  const bool pixels = instance_.units == Units::Pixels;
  // The negation is done in unsigned arithmetic, because the smallest 32-bit value has no positive
  // counterpart and negating it as a signed number would overflow.
  std::uint32_t magnitude = length < 0 ? 0u - static_cast<std::uint32_t>(length) : static_cast<std::uint32_t>(length);
  char16_t digits[16];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  // The sign takes one of the four places, as a field width of four does.
  const std::size_t least = pixels ? 1 : (length < 0 ? 3 : 4);
  while (count < least) digits[count++] = u'0';
  if (length < 0) out += u'-';
  // The digits were collected from the last to the first, so they are written backwards. The point
  // goes in when three are left: 1500 gives "1", then ".", then "500".
  for (std::size_t k = count; k > 0; --k) {
    if (!pixels && k == 3) out += u'.';
    out += digits[k - 1];
  }
  out += pixels ? u"px" : u"in";
}

std::u16string RPXHTML10::FormatLength(std::int32_t length) const {
  std::u16string text;
  AppendLength(text, length);
  return text;
}

// Must run before rules are added, because it sets the sheet's root and the node where
// declarations start. A data island has no sheet and succeeds at once. An unshared writer gets a
// new sheet at each call; a shared one must have been given its sheet before.
std::int32_t RPXHTML10::InitStyleSheet() {
  if (dataIsland_) return kXhtmlOk;
  if (!sharedSheet_) sheet_ = std::make_shared<RPXHTMLStyleSheet>();
  if (sheet_ == nullptr) {
    ReportError(runtime::string_id::kXmlServiceNotInitialized);
    return kXhtmlFail;
  }
  // A shared sheet may already carry the rules of another writer: its root is then used again, and
  // the default rule is added just once per sheet.
  XmlNode* root = sheet_->document.DocumentElement();
  if (root == nullptr) root = AppendElement(sheet_->document.Root(), u"Stylesheet");
  sheet_->root = root;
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
  // Goes in before all other rules. Among selectors of equal weight the later rule wins in CSS, so
  // the rules that follow can override these defaults.
  XmlNode* rule = root->InsertBefore(std::make_unique<XmlNode>(XmlNodeType::Element, u"rule"), root->FirstChild());
  sheet_->defaultRule = rule;
  currentRule_ = rule;
  // A property without a value opens the element and stays in it, so the declarations after this
  // line land inside "declarations". The root is restored at the end, or later rules would be
  // nested here.
  AddDeclaration(u"declarations", std::nullopt);
  AddDeclaration(u"background-color", u"transparent");
  AddDeclaration(u"border-style", u"groove");
  AddDeclaration(u"border-width", u"1px");
  AddDeclaration(u"width", u"1px");
  currentRule_ = root;
  return kXhtmlOk;
}

// Writes at the cursor currentRule_ and moves it. A property with a value adds a child with text
// and comes back to where it was; a property alone descends into the new element; a value alone
// fills the current element and goes up one level.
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
    // Climbing back up makes a series of calls with values produce siblings. Without it the second
    // declaration would be nested in the first.
    if (currentRule_->Parent() != nullptr) currentRule_ = currentRule_->Parent();
  }
  return kXhtmlOk;
}

std::u16string RPXHTML10::MakeRuleKey(const RPCellStyle& cell, bool gridStyle) {
  std::u16string key;
  AppendRuleKey(key, cell, gridStyle);
  return key;
}

// Cells with equal keys share one rule. The part after the font has a fixed length of 39
// characters, so the fields need no separators: the end of the font text is always found by
// counting from the back, whatever characters it contains.
void RPXHTML10::AppendRuleKey(std::u16string& key, const RPCellStyle& cell, bool gridStyle) {
  // After the font: five marks, five codes, the weight, three colours and widths in hex and the cursor, made
  // here and added at once.
  char16_t tail[39];
  std::size_t n = 0;
  tail[n++] = cell.italic ? u'I' : u'N';
  tail[n++] = cell.underline ? u'U' : u'N';
  tail[n++] = cell.strikeOut ? u'S' : u'N';
  tail[n++] = cell.transparentBackground ? u'T' : u'O';
  tail[n++] = cell.hidden ? u'H' : u'V';
  for (const std::int32_t code : {static_cast<std::int32_t>(cell.alignment), static_cast<std::int32_t>(cell.borderKind),
                                  cell.namedBorderWidth, cell.overflowKind, cell.wordBreakKind}) {
    tail[n++] = static_cast<char16_t>(u'0' + code);
  }
  // Leading zeros are kept so that each number fills its width: weight 700 becomes "02BC". Without
  // them neighbouring fields could run together into the same key for different looks.
  const auto hex = [&](std::uint32_t value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) tail[n++] = u"0123456789ABCDEF"[(value >> shift) & 0xF];
  };
  hex(static_cast<std::uint16_t>(cell.fontWeight), 4);
  hex(static_cast<std::uint32_t>(cell.textColour), 8);
  hex(static_cast<std::uint32_t>(cell.backgroundColour), 8);
  hex(static_cast<std::uint32_t>(cell.borderWidth), 8);
  tail[n++] = static_cast<char16_t>(u'0' + cell.cursorKind);
  key.reserve(key.size() + 1 + cell.fontText.size() + n);
  key += gridStyle ? u'G' : u'N';
  key += cell.fontText;
  key.append(tail, n);
}

// The name is the control's name followed by the cell's number in hex, with hyphens for
// underscores: control "dw_1" and number 26 give "dw-11A". Equal numbers give equal names, which
// is how later cells take the class of the first one.
void RPXHTML10::MakeClassName(RPCellStyle& cell) const {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(cell.uniqueNumber));
  std::u16string name = controlName_ + runtime::shWiden(hex);
  for (char16_t& c : name) {
    if (c == u'_') c = u'-';
  }
  cell.className = std::move(name);
}

// Gives the rule's node in the sheet document, which the document goes on owning, or null when
// there is no sheet or no rule of that key.
XmlNode* RPXHTML10::FindRuleByKey(std::u16string_view key) const {
  if (sheet_ == nullptr) return nullptr;
  const auto found = sheet_->rules.find(std::u16string(key));
  return found == sheet_->rules.end() ? nullptr : found->second.rule;
}

// Code 0 and codes outside the table write nothing and still count as success.
std::int32_t RPXHTML10::AddCursorDeclaration(std::int32_t cursorKind) {
  if (cursorKind <= 0 || cursorKind > 24) return kXhtmlOk;
  return AddDeclaration(u"cursor", kCursors[cursorKind]);
}

// Finds the rule of the cell's look and adds the element's selector to it, or creates the rule
// with all its declarations. With an empty `className` it also changes the cell, by giving it a
// class name. `selectorPresent` becomes true just when the rule already listed the selector; a new
// rule leaves it false.
std::int32_t RPXHTML10::BuildStyleRule(XmlNode& element, RPCellStyle& cell, std::u16string_view className,
                                       bool& selectorPresent) {
  selectorPresent = false;
  XmlNode* root = sheet_ != nullptr ? sheet_->Root() : nullptr;
  if (root == nullptr) {
    ReportError(runtime::string_id::kUnknownDOMExceptionAppendingCSSStyleRule);
    return kXhtmlFail;
  }
  // The element of a page template has a rule of its own, under the template's key, that its inline style
  // completes; every later element of that key takes it.
  std::u16string& key = sheet_->ruleKey;
  key.clear();
  if (templateParser_ != nullptr && !templateParser_->Key().empty()) {
    // A key that already has a rule is taken without reading the inline style again. If the style
    // turns out to hold no properties, the key stays empty and the cell falls back to the key of
    // its look.
    if (sheet_->rules.contains(templateParser_->Key())) {
      key = templateParser_->Key();
    } else {
      templateParser_->ReadStyleProperties();
      if (templateParser_->HasPropertyMap()) key = templateParser_->Key();
    }
  }
  if (key.empty()) AppendRuleKey(key, cell, gridStyle_);
  if (RPXHTMLStyleSheet::KeyedRule* found = sheet_->FindLook(key)) {
    RPXHTMLStyleSheet::KeyedRule& rule = *found;
    std::u16string& selector = sheet_->ruleSelector;
    selector.assign(1, u'.');
    if (!className.empty()) {
      selector += className;
    } else {
      // The first cell with this look named the class: every later one takes it.
      cell.uniqueNumber = rule.uniqueNumber;
      // The name is made from the number just copied: if the first cell had 26 and this one 40,
      // both get the class ending in "1A", and the number 40 is lost to this cell.
      MakeClassName(cell);
      selector += cell.className;
    }
    // A shared sheet compares every selector of the rule, an unshared one only the first two.
    if (sharedSheet_ ? rule.known.contains(selector) : selector == rule.firstSelector) {
      selectorPresent = true;
      return kXhtmlOk;
    }
    const RPKeptSelector kept = sheet_->SelectorOf(selector);
    // The first selector is kept in `firstSelector` and in the rule's node, not in this list, so
    // the front of the list is the second selector of the rule.
    if (!sharedSheet_ && !rule.selectors.empty() && sheet_->keptSelectors[rule.selectors.front()] == kept) {
      selectorPresent = true;
      return kXhtmlOk;
    }
    rule.selectors.push_back(sheet_->KeepSelector(kept));
    // `selector` is a buffer that the next call overwrites, so the set is given a copy from the
    // arena.
    if (sharedSheet_) rule.known.insert(sheet_->KeepText(selector));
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
  // Creates the entry in the map. Its address is stored in ruleOfNode below, so the entry must not
  // move afterwards.
  RPXHTMLStyleSheet::KeyedRule& entry = sheet_->rules[key];
  entry.uniqueNumber = cell.uniqueNumber;
  entry.rule = ruleNode;
  entry.declarations = declarations;
  entry.firstSelector = selector;
  if (sharedSheet_) entry.known.insert(entry.firstSelector);
  sheet_->ruleOfNode.emplace(ruleNode, &entry);

  // From here on AddDeclaration adds to the new rule, until the cursor goes back to the root at
  // the end.
  currentRule_ = declarations;
  const std::u16string_view tag = element.Name();

  // Background.
  bool transparent = cell.transparentBackground || cell.backgroundColour == 0;
  // A background equal to the page's is written as transparent unless the cell insists on its own,
  // and colour 0 counts as transparent too. The value -1 writes no background at all, not even
  // "transparent".
  if (!transparent) {
    const auto colour = static_cast<std::uint32_t>(cell.backgroundColour);
    const std::uint32_t page = rpResolveColour(instance_.backgroundSettings.colour) & 0xFFFFFF;
    if (colour == page && !cell.keepPageBackground) {
      transparent = true;
    } else if (cell.backgroundColour != -1) {
      AddDeclaration(u"background-color", FormatColor(colour));
      // A width of 100% would compete with a width that the element has of its own, so it is left
      // out when ApplyCellStyle has marked the cell. White cells of a shared grid get neither
      // width nor height.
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
    // The font text is split at its first space: "12pt Arial" gives the size "12pt" and the family
    // "Arial". A text without a space writes neither.
    if (isNetscape_) {
      const auto space = font.find(u' ');
      if (space != std::u16string::npos) {
        AddDeclaration(u"font-size", std::u16string_view(font).substr(0, space));
        AddDeclaration(u"font-family", std::u16string_view(font).substr(space + 1));
      }
    } else {
      AddDeclaration(u"font", font);
    }
    // Style and weight have to follow the `font` shorthand, which resets both to their initial
    // values; placed before it they would be lost.
    AddDeclaration(u"font-style", cell.italic ? u"italic" : u"normal");
    // The numeric weight is reduced to two steps: 400 and 500 give "normal", 700 gives "bold".
    AddDeclaration(u"font-weight", cell.fontWeight > 500 ? u"bold" : u"normal");
    if (cell.underline) AddDeclaration(u"text-decoration", u"underline");
    if (cell.strikeOut) AddDeclaration(u"text-decoration", u"line-through");
    if (!cell.underline && !cell.strikeOut) AddDeclaration(u"text-decoration", u"none");
    // Left and right are mirrored for right-to-left cells: code 1 is "right" normally and "left"
    // there. Code 2 is centred in both directions, and all other codes take the side where the
    // text starts.
    if (cell.alignment == 1) {
      AddDeclaration(u"text-align", cell.rightToLeft ? u"left" : u"right");
    } else if (cell.alignment == 2) {
      AddDeclaration(u"text-align", u"center");
    } else {
      AddDeclaration(u"text-align", cell.rightToLeft ? u"right" : u"left");
    }
    if (cell.wordBreakKind == 1) AddDeclaration(u"word-break", u"break-all");
    if (cell.wordBreakKind == 2) AddDeclaration(u"word-break", u"keep-all");
    // This font text is a marker: the size and the line height of zero come after the font
    // declaration and override its size, so that the text takes up no height.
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
    // Code 0 writes "none" explicitly, whereas an unknown code writes no style. Codes 6 and 7 have
    // no style on grid pages, but still get a width below.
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
        // Three values stand for top, both sides and bottom, so just the bottom edge is drawn.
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
      // A width in pixels, zero included, goes before the named width; the named codes count just
      // when the number is negative.
      if (cell.borderWidth >= 0) {
        AddDeclaration(u"border-width", runtime::shNumberText(cell.borderWidth) + u"px");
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
      // Later declarations win, so this one replaces the width written above. A solid border with
      // width -1 and named code 0 gets "medium" first and ends up at 0.01in; a width of 2 stays at
      // 2px.
      if (((gridStyle_ && !cell.fontText.empty() && cell.borderKind != 0) || cell.borderKind == 2) &&
          cell.borderWidth <= 0) {
        AddDeclaration(u"border-width", u"0.01in");
      }
    }
  }
  // Stands outside the test for a font or an image, so this border is also written for elements
  // that have neither. The switch above has no case for code 9, so nothing is written twice.
  if (cell.borderKind == 9) {
    AddDeclaration(u"border-style", u"groove");
    AddDeclaration(u"border-width", u"1px");
  }

  AddCursorDeclaration(cell.cursorKind);
  if (cell.hidden) AddDeclaration(u"visibility", u"hidden");
  // Whatever the template names beyond the properties asked for above is added last, leaving out
  // those with an empty value.
  if (templateParser_ != nullptr) {
    for (const auto& [property, value] : templateParser_->TakeRemainingProperties()) {
      if (!value.empty()) AddDeclaration(property, value);
    }
  }
  currentRule_ = root;
  return kXhtmlOk;
}

// Puts the element's selector on a rule that states its position and size. Place rules are kept as
// records with numbers for links, apart from the document's nodes, and a rule with a higher index
// counts as the later one.
std::int32_t RPXHTML10::AddPositionRule(const RPCellStyle& cell, std::u16string_view name, bool idSelector,
                                        bool noMargin) {
  XmlNode* root = sheet_ != nullptr ? sheet_->Root() : nullptr;
  if (root == nullptr) {
    ReportError(runtime::string_id::kUnknownDOMExceptionAppendingCSSStyleRule);
    return kXhtmlFail;
  }
  RPXHTMLStyleSheet& sheet = *sheet_;
  using Place = RPXHTMLStyleSheet::Place;
  const bool percent = cell.width != -1 && cell.widthInPercent;
  const bool lengths = cell.x != -1 || cell.y != -1 || (cell.width != -1 && !percent) || cell.height != -1;
  // Flags are set just when they change the text: the direction matters only with an x, and the
  // unit only when some length is written. Equal places thus mean equal declarations, and places
  // are not kept apart by settings that have no effect.
  std::int32_t flags = 0;
  if (cell.absolutelyPositioned) flags |= RPXHTMLStyleSheet::kAbsolute;
  if (cell.x != -1 && cell.rightToLeft) flags |= RPXHTMLStyleSheet::kRightToLeft;
  if (percent) flags |= RPXHTMLStyleSheet::kWidthInPercent;
  if (noMargin) flags |= RPXHTMLStyleSheet::kNoMargin;
  if (lengths && instance_.units == Units::Pixels) flags |= RPXHTMLStyleSheet::kPixels;
  // An element that a page template places has its inline style here: its properties win and complete the place,
  // and only places of the same text share its rule.
  const bool templateStyle = templateParser_ != nullptr && templateParser_->HasPropertyMap();
  std::string templateText;
  if (templateStyle) {
    flags |= RPXHTMLStyleSheet::kTemplateStyle;
    runtime::AppendUtf8(templateText, rpTemplateStyledDeclarations(*templateParser_, PlaceText(cell, noMargin)));
  }
  const Place place{cell.x, cell.y, cell.width, cell.height, cell.zOrder, flags};
  // The flags are part of the place, so a place with template style cannot match one without it.
  // The declarations are compared in the template case alone, because there the numbers do not
  // determine the text.
  const auto samePlace = [&](const RPXHTMLStyleSheet::PositionRule& rule) {
    return rule.place == place && (!templateStyle || rule.declarations == templateText);
  };

  std::u16string& selector = sheet.placeSelector;
  selector.clear();
  selector += idSelector ? u'#' : u'.';
  selector += name;
  // The same element of every row asks for the same place: a rule that repeats the selector's last place rule
  // changes nothing, and is left out.
  const RPKeptSelector kept = sheet.SelectorOf(selector);
  RPTextIndex::Entry& last =
      sheet.lastPosition.Find(kept, [&](std::uint32_t number) { return sheet.keptSelectors[number] == kept; });
  // The entry's key is the number of the kept selector and its value the index of the selector's
  // last place rule. `last` stays a reference into lastPosition until it is filled at the end, so
  // nothing in between may add to that table, which could move it.
  const bool first = last.key == RPTextIndex::kNone;
  if (!first && samePlace(sheet.positions[last.value])) return kXhtmlOk;
  // The selector is kept once: the look rule of the element has usually just kept it.
  std::uint32_t selectorNumber = last.key;
  if (first) {
    selectorNumber = !sheet.keptSelectors.empty() && sheet.keptSelectors.back() == kept
                         ? static_cast<std::uint32_t>(sheet.keptSelectors.size() - 1)
                         : sheet.KeepSelector(kept);
  }
  // Elements at the same place share the newest rule of that place, as long as it stands after the last place
  // rule of the element's selector (a later rule wins); else the element starts a rule of its own. The rule that
  // the name's selector joined last is most often that rule still: then no index is asked.
  std::uint32_t& joined = sheet.selectorNames[kept.name].lastJoined;
  std::uint32_t index = 0;
  if (joined != RPTextIndex::kNone && sheet.positions[joined].newest && (first || joined > last.value) &&
      samePlace(sheet.positions[joined])) {
    index = joined;
  } else {
    std::uint64_t hash = 0;
    // The hash covers the numbers and flags but not the template text, so places that differ in
    // that text alone meet in the table and are told apart by samePlace. The upper half is folded
    // in below, because the slot is taken from the low bits.
    for (const std::int32_t part : place) hash = (hash ^ static_cast<std::uint32_t>(part)) * 0x100000001B3ull;
    RPTextIndex::Entry& newest =
        sheet.newestPosition.FindHashed(static_cast<std::size_t>(hash ^ (hash >> 32)),
                                        [&](std::uint32_t rule) { return samePlace(sheet.positions[rule]); });
    // Say ".a" is at P in rule 0 and ".b" at Q in rule 1. If ".a" moves to Q it joins rule 1,
    // which is later than 0. If it then returns to P, rule 0 stands too early to win over rule 1,
    // so a rule 2 is started for P.
    if (newest.key != RPTextIndex::kNone && (first || newest.value > last.value)) {
      index = newest.value;
    } else {
      // The older rule of this place must lose its mark before the entry is overwritten below;
      // otherwise the shortcut through `joined` could still pick it.
      if (newest.key != RPTextIndex::kNone) sheet.positions[newest.value].newest = false;
      index = static_cast<std::uint32_t>(sheet.positions.size());
      std::string_view declarations;
      if (templateStyle) {
        // The bytes move to the arena because templateText ends with this call while the rule
        // keeps a view of them. At least one byte is requested, so that an empty text does not ask
        // for zero.
        auto* room = static_cast<char*>(sheet.arena.allocate(std::max<std::size_t>(templateText.size(), 1), 1));
        std::copy(templateText.begin(), templateText.end(), room);
        declarations = {room, templateText.size()};
      } else {
        declarations = sheet.KeepUtf8(PlaceText(cell, noMargin));
      }
      sheet.positions.push_back({RPTextIndex::kNone, RPTextIndex::kNone, place, declarations});
      sheet.newestPosition.Fill(newest, index, index);
    }
  }
  // `joined` refers into selectorNames, which must not grow between taking the reference and this
  // line. New names are registered by SelectorOf, called before it.
  joined = index;
  RPXHTMLStyleSheet::PositionRule& rule = sheet.positions[index];
  // The selectors of a rule form a chain through placeLinks in the order they joined. Links are
  // indices, since the vector may move its elements as it grows; the first link is set once, and
  // later ones are hung behind the last.
  const auto link = static_cast<std::uint32_t>(sheet.placeLinks.size());
  sheet.placeLinks.push_back({selectorNumber, RPTextIndex::kNone});
  if (rule.lastLink == RPTextIndex::kNone) {
    rule.firstLink = link;
  } else {
    sheet.placeLinks[rule.lastLink].next = link;
  }
  rule.lastLink = link;
  // From now on this rule is the one that a repeated request is compared with, and the one that
  // any further place of the selector has to come after.
  sheet.lastPosition.Fill(last, selectorNumber, index);
  return kXhtmlOk;
}

// Returns a reference to the sheet's buffer, which the next call overwrites. A value of -1 means
// that the property is not set and is left out. An absolute cell at x 100, y 50 with 50 percent
// width in inches gives "position:absolute;left:0.100in;top:0.050in;width:50%;".
const std::u16string& RPXHTML10::PlaceText(const RPCellStyle& cell, bool noMargin) {
  std::u16string& text = sheet_->placeText;
  text.clear();
  const auto declare = [&](std::u16string_view property) {
    text += property;
    text += u':';
  };
  const auto declareLength = [&](std::u16string_view property, std::int32_t length) {
    declare(property);
    AppendLength(text, length);
    text += u';';
  };
  declare(u"position");
  text += cell.absolutelyPositioned ? u"absolute;" : u"relative;";
  // For right-to-left cells the same number is a distance from the right edge.
  if (cell.x != -1) declareLength(cell.rightToLeft ? u"right" : u"left", cell.x);
  if (cell.y != -1) declareLength(u"top", cell.y);
  if (cell.width != -1 && cell.widthInPercent) {
    declare(u"width");
    text += runtime::shNumberText(cell.width);
    text += u"%;";
  } else if (cell.width != -1) {
    declareLength(u"width", cell.width);
  }
  if (cell.height != -1) declareLength(u"height", cell.height);
  if (cell.zOrder != 0) {
    declare(u"z-index");
    text += runtime::shNumberText(cell.zOrder);
    text += u';';
  }
  if (noMargin) text += u"margin:0;";
  return text;
}

// Writes one vertical line as an empty div. Its look comes from the sheet's default rule, its
// place from a place rule, and its height from AddVerticalRuleHeight. The caller's cell is changed
// on the way, so it cannot be used for its old size afterwards.
std::int32_t RPXHTML10::WriteVerticalRule(std::uint32_t lineNumber, RPCellStyle* cell, std::uint32_t parentRow) {
  const std::u16string name =
      sharedSheet_
          ? controlName_ + u"_" + runtime::shNumberText(parentRow) + u"_vr" + runtime::shNumberText(lineNumber) + u"_0"
      : templateParser_ != nullptr
          ? rpTemplateElementId(*templateParser_, controlName_, u"_vr" + runtime::shNumberText(lineNumber) + u"_0")
          : controlName_ + u"_vr" + runtime::shNumberText(lineNumber) + u"_0";
  const bool placed = rpTemplatePlaces(templateParser_);
  if (placed) templateParser_->ReadStyleProperties(true);
  if (!dataIsland_ && !placed && sheet_ != nullptr && sheet_->defaultRule != nullptr) {
    XmlNode* rule = sheet_->defaultRule;
    XmlNode* declarations = rule->ChildElement(u"declarations");
    // The selector is put in front of the declarations, so each line joins the one default rule
    // and the rule keeps its selectors before its body.
    XmlNode* selector = rule->InsertBefore(std::make_unique<XmlNode>(XmlNodeType::Element, u"selector"), declarations);
    AppendTextChild(*selector, u"." + name);
  }
  if (!dataIsland_ && cell != nullptr) {
    // With both sizes unset the place rule writes no width or height, and so does not override the
    // width of the default rule or the height added later.
    cell->width = cell->height = -1;
    cell->y = 0;
    // The line is moved left by one pixel or 20 thousandths of an inch. An x smaller than the
    // shift is kept as it is and so does not become negative: in inches 100 becomes 80, but 15
    // stays 15.
    if (instance_.units == Units::Pixels) {
      if (cell->x > 0) cell->x -= 1;
    } else if (cell->x >= 20) {
      cell->x -= 20;
    }
    const std::int32_t status = AddPositionRule(*cell, name, placed);
    if (status < 0) return status;
  }
  if (templateParser_ != nullptr) templateParser_->TakeRemainingProperties();
  if (current_ == nullptr) {
    ReportError(runtime::string_id::kUnknownDOMExceptionAppendingXHTMLElement);
    return kXhtmlFail;
  }
  // The rules stand before the objects of their band, so that a browser draws every object over them: the rule
  // reaches into the box of the object right of it, and would otherwise cover the start of its text.
  auto div = std::make_unique<XmlNode>(XmlNodeType::Element, u"div");
  div->SetAttribute(u"id", name);
  div->SetAttribute(u"class", name);
  const XmlNode* before = lastVerticalRule_ != nullptr && lastVerticalRule_->Parent() == current_
                              ? lastVerticalRule_->NextSibling()
                              : current_->FirstChild();
  lastVerticalRule_ = current_->InsertBefore(std::move(div), before);
  if (lastVerticalRule_ == nullptr) {
    ReportError(runtime::string_id::kUnknownDOMExceptionAppendingXHTMLElement);
    return kXhtmlFail;
  }
  return kXhtmlOk;
}

// Unshared sheets have one height for all lines, added to the default rule, and ignore the count
// and the row. Shared sheets get a separate rule for the lines of this row.
std::int32_t RPXHTML10::AddVerticalRuleHeight(std::int32_t height, std::uint32_t lineCount, std::uint32_t parentRow) {
  XmlNode* root = sheet_ != nullptr ? sheet_->document.DocumentElement() : nullptr;
  if (root == nullptr) {
    ReportError(runtime::string_id::kUnknownDOMExceptionAppendingCSSStyleRule);
    return kXhtmlFail;
  }
  // The lines are made slightly shorter than the height passed in: 500 thousandths become
  // "0.470in".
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
  // Line numbers start at 1, and the numbers passed to WriteVerticalRule must do the same for
  // these selectors to match its divs.
  for (std::uint32_t k = 1; k <= lineCount; ++k) {
    XmlNode* selector = AppendElement(*rule, u"selector");
    AppendTextChild(*selector, u"." + controlName_ + u"_" + runtime::shNumberText(parentRow) + u"_vr" +
                                   runtime::shNumberText(k) + u"_0");
  }
  currentRule_ = AppendElement(*rule, u"declarations");
  AddDeclaration(u"height", value);
  currentRule_ = root;
  return kXhtmlOk;
}

// Gives the element its class or id, direction, tab index and read-only mark, and its rules in the
// sheet. The look rule has to come before the place rule, because it may be what names the class
// that the place rule selects.
std::int32_t RPXHTML10::ApplyCellStyle(XmlNode& element, RPCellStyle& cell, RPOptText className, bool withTabOrder) {
  // An element that the page template places is named by its id: it gets no class and no rule of its own, and its
  // place rule (with the template's inline style) selects the id.
  const bool placed = rpTemplatePlaces(templateParser_);
  // Has to be set before BuildStyleRule, which otherwise would add a width of 100% next to the
  // background colour.
  if (cell.width != -1) cell.widthGivenAsAttribute = true;
  bool selectorPresent = false;
  // Views: the rule builder names the cell's class only when no class is given, and nothing else changes it here.
  const std::u16string_view given = className ? *className : std::u16string_view();
  if (!dataIsland_ && !placed && !cell.noCssRule && sheet_ != nullptr) {
    const std::u16string_view ruleClass = cell.classNameSet ? std::u16string_view(cell.className) : given;
    const std::int32_t status = BuildStyleRule(element, cell, ruleClass, selectorPresent);
    if (status < 0) {
      ReportError(runtime::string_id::kUnknownDOMExceptionAppendingCSSStyleRule);
      return status;
    }
  }
  // Read after BuildStyleRule, which may just have filled the cell's class name. If it is still
  // empty, the element gets neither a class nor a place rule.
  const std::u16string_view chosen = !given.empty() ? given : std::u16string_view(cell.className);
  if (cell.rightToLeft) element.SetAttribute(u"dir", u"rtl");
  if (!chosen.empty() && !placed) element.SetAttribute(u"class", chosen);
  if (withTabOrder) {
    switch (cell.tabStop) {
      case TabStop::Index:
        element.SetAttribute(u"tabindex", runtime::shNumberText(cell.tabOrder));
        break;
      // Browsers leave elements with a negative index out of the tab order but still let them take
      // the focus.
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
  // On a shared sheet a selector that the look rule already listed is not given a place again. An
  // unshared sheet does ask again, and AddPositionRule drops the repetition itself.
  if (!dataIsland_ && !chosen.empty() && !(sharedSheet_ && selectorPresent) && !cell.noCssRule && sheet_ != nullptr) {
    if (placed) templateParser_->ReadStyleProperties(true);
    // A line, a radio button or a check box stands at its place: without the margin a browser gives it, which
    // would move it down and onto its label.
    const std::int32_t status = AddPositionRule(cell, cell.classNameSet ? std::u16string_view(cell.className) : chosen,
                                                placed, element.Name() == u"hr" || choiceInput_);
    if (placed) templateParser_->TakeRemainingProperties();
    if (status < 0) {
      ReportError(runtime::string_id::kUnknownDOMExceptionAppendingCSSStyleRule);
      return status;
    }
  }
  // The id that the place rule selects.
  if (placed && !chosen.empty()) {
    // The name is chosen exactly as in the call of AddPositionRule; a different choice would leave
    // the rule's id selector without an element.
    element.SetAttribute(u"id", cell.classNameSet ? std::u16string_view(cell.className) : chosen);
  }
  if (withTabOrder && cell.readOnly) element.SetAttribute(u"readonly", u"readonly");
  return kXhtmlOk;
}

}  // namespace rp
