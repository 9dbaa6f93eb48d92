// The "tree(" clause with its "level=(" sub-clauses, and its writer.

#include <fmt/format.h>

#include "engine/core/clause_parsers.h"
#include "engine/core/compile_context.h"
#include "engine/core/generator_records.h"
#include "engine/core/group.h"
#include "engine/core/instance.h"
#include "engine/core/kept_text.h"
#include "engine/core/keyword_table.h"
#include "engine/core/modify_context.h"
#include "engine/core/object.h"
#include "engine/core/recordpane.h"
#include "engine/core/syntax_output.h"
#include "engine/core/syntax_reader.h"
#include "engine/core/tree.h"
#include "engine/core/tree_settings.h"
#include "runtime/syntax/tokenizer.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

using runtime::TokenKind;

// The keyword table yields these codes, and the parser, describe and modify each switch on them. A
// new word needs an entry in the table and a case in all three: without one the parser fails,
// modify refuses and describe takes the name for a level attribute. Codes must not be negative, as
// a negative lookup means an unknown word.
enum TreeWord : std::int16_t {
  kShowConnectLines = 0,
  kShowLeafNodeConnectLines = 1,
  kIndent = 4,
  kShowTreeNodeIcon = 5,
  kLevel = 6,
  kType = 7,
  kDefaultExpandToLevel = 8,
  kStateIconAlignMode = 9,
  kSelectNodeByMouse = 10,
  kRightToLeftLayout = 11,
};

constexpr RPKeywordEntry kTreeEntries[] = {
    {u"defaultexpandtolevel", kDefaultExpandToLevel},
    {u"indent", kIndent},
    {u"level", kLevel, false},
    {u"rtollayout", kRightToLeftLayout},
    {u"selectnodebymouse", kSelectNodeByMouse},
    {u"showconnectlines", kShowConnectLines},
    {u"showleafnodeconnectLines", kShowLeafNodeConnectLines},
    {u"showtreenodeicon", kShowTreeNodeIcon},
    {u"stateiconalignmode", kStateIconAlignMode},
    {u"type", kType, false},
};
constexpr auto kTreeWords = rpKeywordTable(kTreeEntries);

// Codes 0 and 1 are the icon names, 2 and 3 the transparent colours; the code below separates the
// two kinds by testing for code <= 1. Two words share code 0, so "treenodeiconname" sets the same
// value as "expandedtreenodeiconname".
constexpr RPKeywordEntry kLevelEntries[] = {
    {u"collapsedtreenodeIconname", 1}, {u"collapsedtreenodeicontranscolor", 3, false},
    {u"expandedtreenodeiconname", 0},  {u"expandedtreenodeicontranscolor", 2, false},
    {u"treenodeiconname", 0},
};
constexpr auto kLevelWords = rpKeywordTable(kLevelEntries);

// Maps a level code to its field in one place for reading and writing. Code 3 falls to the
// default, so callers must have ruled out negative codes first.
const AttrRef& LevelValue(const RPTreeLevel& level, std::int16_t code) {
  switch (code) {
    case 0:
      return level.expandedIcon;
    case 1:
      return level.collapsedIcon;
    case 2:
      return level.expandedTransparentColour;
    default:
      return level.collapsedTransparentColour;
  }
}

AttrRef* LevelSlot(RPTreeLevel& level, std::int16_t code) {
  // Casting const away is allowed because the level came in as a non-const reference.
  return const_cast<AttrRef*>(&LevelValue(level, code));
}

// "(" attributes ")"; nothing when "(" is missing or a value fails.
std::optional<RPTreeLevel> ReadLevel(RPCompileContext& context) {
  auto& lexer = *context.tokenizer;
  if (!lexer.Accept(TokenKind::OpenParen)) return std::nullopt;
  RPTreeLevel level;
  // The loop ends at the first token that is not a word, and the check after it then requires the
  // closing parenthesis. When an attribute is given twice, the later value replaces the earlier
  // one.
  while (auto word = rpSyntaxReadWord(context)) {
    const std::int16_t code = rpKeywordLookup(*word, kLevelWords);
    if (code < 0 || !rpSyntaxExpectEquals(context)) return std::nullopt;
    AttrRef value = rpSyntaxReadAttrExpr(context, code <= 1 ? 37 : 36);
    if (value == nullptr) return std::nullopt;
    *LevelSlot(level, code) = rpSyntaxRegisterReferences(context, std::move(value));
  }
  if (!lexer.Accept(TokenKind::CloseParen)) return std::nullopt;
  return level;
}

const char* YesNo(bool value) {
  return value ? "yes" : "no";
}

// The leaf level's number counted from 1: one beyond the groups for type 1, else the number of level records.
std::int32_t LeafNumber(const RPInstance& instance, const RPTreeSettings& tree) {
  // With 2 groups, type 1 gives 3 whatever the number of records. For other types the result is 0
  // when there are no level records, which DescribeLevel and ModifyLevel have to cope with.
  return tree.type == 1 ? static_cast<std::int32_t>(instance.groups.size()) + 1
                        : static_cast<std::int32_t>(tree.levels.size());
}

// A name that addresses a level: "level.N.attribute" (N from 1) or "leaf.attribute". Nothing for other names,
// and for a level number below 1 or too long to be one.
std::optional<std::pair<std::int32_t, std::u16string_view>> SplitLevelName(const RPInstance& instance,
                                                                           const RPTreeSettings& tree,
                                                                           std::u16string_view name) {
  // "level.2.treenodeiconname" gives 2 and "treenodeiconname". The returned attribute is a view
  // into the given name, so it must not outlive that text.
  const std::size_t dot = name.find(u'.');
  if (dot == std::u16string_view::npos) return std::nullopt;
  const std::u16string_view head = name.substr(0, dot);
  std::u16string_view rest = name.substr(dot + 1);
  if (runtime::shCompareKeyword(head, u"leaf") == 0) {
    if (rest.empty()) return std::nullopt;
    return std::pair{LeafNumber(instance, tree), rest};
  }
  if (runtime::shCompareKeyword(head, u"level") != 0) return std::nullopt;
  const std::size_t second = rest.find(u'.');
  // At most nine digits are accepted, so the largest number is 999999999 and the sum below cannot
  // overflow 32 bits. An empty number or an empty attribute is turned down here as well.
  if (second == std::u16string_view::npos || second == 0 || second > 9 || second + 1 >= rest.size()) {
    return std::nullopt;
  }
  std::int32_t number = 0;
  for (const char16_t c : rest.substr(0, second)) {
    if (c < u'0' || c > u'9') return std::nullopt;
    number = number * 10 + (c - u'0');
  }
  if (number < 1) return std::nullopt;
  return std::pair{number, rest.substr(second + 1)};
}

// The group of position `number` (from 1) that answers the header attributes of a level; null when none.
RPGroup* LevelGroup(const RPInstance& instance, std::int32_t number) {
  // Numbers count from 1 and the group list from 0, so the range is checked before the
  // subtraction. The leaf number of type 1 lies one past the groups and therefore has no group.
  if (instance.presentation == nullptr || number < 1 || static_cast<std::size_t>(number) > instance.groups.size()) {
    return nullptr;
  }
  return instance.presentation->FindGroupEntry(instance.groups[static_cast<std::size_t>(number - 1)].get());
}

std::u16string HeaderName(std::u16string_view attribute) {
  // A level attribute such as "height" is passed to the group as "header.height".
  return u"header." + std::u16string(attribute);
}

// Describe of a level attribute; an attribute the levels do not know is the header's of the group of the level.
RPAnswer DescribeLevel(RPSyntaxOutput& output, const RPInstance& instance, const RPTreeSettings& tree,
                       std::int32_t number, std::u16string_view attribute) {
  const std::int16_t code = rpKeywordLookup(attribute, kLevelWords);
  // The level number is used as given for the header's attributes, with no fallback to the last
  // group: a number beyond the groups is answered with NotMine.
  if (code < 0) {
    RPGroup* group = LevelGroup(instance, number);
    return group != nullptr ? group->Describe(output, HeaderName(attribute)) : RPAnswer::NotMine;
  }
  // The level record N, the last one when fewer exist.
  const RPTreeLevel* level = nullptr;
  // With 2 records, a request for level 5 reads the second one. The check for an empty list also
  // keeps a leaf number of 0 from reaching the subtraction, since that number arises only without
  // records.
  if (!tree.levels.empty()) {
    level = &tree.levels[std::min<std::size_t>(static_cast<std::size_t>(number), tree.levels.size()) - 1];
  }
  const AttrRef* value = level != nullptr ? &LevelValue(*level, code) : nullptr;
  // Icon names are answered with their source text, and a missing one with an empty text. Colours
  // go out through the expression writer, which gets null for a missing value.
  if (code <= 1) {
    rpSyntaxWriteText(output, value != nullptr && *value != nullptr ? std::u16string_view((*value)->source) : u"");
  } else {
    rpSyntaxWriteExpression(output, value != nullptr ? value->get() : nullptr);
  }
  return RPAnswer::Done;
}

// Modify of a level attribute: "=" and the new value. Level records are appended until level N exists; N goes up
// to one beyond the groups (the leaf level of type 1), so a request cannot make more levels than a tree can show.
// An attribute the levels do not know is the header's of the group of the level.
RPAnswer ModifyLevel(RPModifyContext& context, RPInstance& instance, std::int32_t number,
                     std::u16string_view attribute) {
  // The settings are used without a check; rpModifyTreeSetting has already refused an instance
  // without a tree.
  RPTreeSettings& tree = *instance.tree;
  const std::int16_t code = rpKeywordLookup(attribute, kLevelWords);
  if (code < 0) {
    RPGroup* group = LevelGroup(instance, number);
    if (group == nullptr || group->Modify(context, HeaderName(attribute)) != RPAnswer::Done) return RPAnswer::Refused;
    // A change to a header goes to the group's band, so it is reported as a band change, while the
    // level's own attributes further down only ask for a repaint.
    context.after.bandChanged = true;
    return RPAnswer::Done;
  }
  // With 2 groups a request for level 9 writes level 3. The cap comes after the header branch,
  // which must see the number as it was given.
  number = std::min(number, static_cast<std::int32_t>(instance.groups.size()) + 1);
  // A leaf number of 0, which comes from a tree without level records whose type is not 1, is
  // refused here before it can be used as an index.
  if (number < 1 || !rpSyntaxSkipEquals(context)) return RPAnswer::Refused;
  // The value is read before the list grows, so a value that fails adds no records.
  AttrRef value = rpModifyReadAttribute(context, code <= 1 ? 37 : 36);
  if (value == nullptr) return RPAnswer::Refused;
  // The list only ever grows here. When level 3 is set on an empty list, levels 1 and 2 are
  // created along with it and hold no values of their own.
  if (tree.levels.size() < static_cast<std::size_t>(number)) tree.levels.resize(static_cast<std::size_t>(number));
  *LevelSlot(tree.levels[static_cast<std::size_t>(number - 1)], code) = std::move(value);
  context.repaint = true;
  return RPAnswer::Done;
}

}  // namespace

// Returns 0 on success and 1 at the first unknown word or bad value; what was read before the
// failure stays in the settings. The loop stops at the first token that is not a word, and the
// closing parenthesis is not checked here.
int rpParseTreeClause(RPCompileContext& context) {
  RPInstance& instance = *context.instance;
  // Settings that exist already are kept and added to, so words that do not occur in the clause
  // leave their values alone and new level records go behind the old ones.
  if (instance.tree == nullptr) instance.tree = std::make_unique<RPTreeSettings>();
  RPTreeSettings& tree = *instance.tree;
  while (auto word = rpSyntaxReadWord(context)) {
    const std::int16_t code = rpKeywordLookup(*word, kTreeWords);
    if (code < 0 || !rpSyntaxExpectEquals(context)) return 1;
    bool error = false;
    std::int32_t number = 0;
    switch (code) {
      case kShowConnectLines:
        tree.showConnectLines = rpSyntaxReadBool(context, error);
        break;
      case kShowLeafNodeConnectLines:
        tree.showLeafNodeConnectLines = rpSyntaxReadBool(context, error);
        break;
      case kShowTreeNodeIcon:
        tree.showTreeNodeIcon = rpSyntaxReadBool(context, error);
        break;
      case kSelectNodeByMouse:
        // The two words kept in Extra() are written out again only when that part exists, so a
        // clause that names neither of them is written without them.
        tree.Extra().selectNodeByMouse = rpSyntaxReadBool(context, error);
        break;
      case kRightToLeftLayout:
        tree.Extra().rightToLeft = rpSyntaxReadBool(context, error);
        break;
      case kIndent:
        error = !rpSyntaxReadLong(context, tree.indent);
        break;
      case kType:
        error = !rpSyntaxReadLong(context, tree.type);
        break;
      case kDefaultExpandToLevel:
        error = !rpSyntaxReadLong(context, number);
        // The text counts levels from 1 and the settings from 0: 3 is stored as 2, while 1, 0 and
        // negative numbers are all stored as 0. The writer and describe add the 1 back, so a 0 in
        // the text comes back as 1.
        tree.defaultExpandToLevel = number > 0 ? number - 1 : 0;
        break;
      case kStateIconAlignMode:
        error = !rpSyntaxReadLong(context, number);
        tree.stateIconAlignMode = static_cast<std::int16_t>(number);
        break;
      case kLevel: {
        auto level = ReadLevel(context);
        if (!level) return 1;
        // The order of the sub-clauses gives the levels their numbers: the first "level=(" is the
        // level that "level.1." addresses.
        tree.levels.push_back(std::move(*level));
        break;
      }
      default:
        return 1;
    }
    if (error) return 1;
  }
  return 0;
}

void rpWriteTreeClause(RPSyntaxOutput& output, const RPTreeSettings* settings) {
  if (settings == nullptr) return;
  const RPTreeSettings& tree = *settings;
  // The words written here must stay known to kTreeEntries, or the parser will fail on the
  // engine's own output.
  output.Format(
      "tree(type={} showconnectlines={} showleafnodeconnectLines={}  indent={} showtreenodeicon={} "
      "defaultexpandtolevel={} stateiconalignmode={} ",
      tree.type, YesNo(tree.showConnectLines), YesNo(tree.showLeafNodeConnectLines), tree.indent,
      YesNo(tree.showTreeNodeIcon), tree.defaultExpandToLevel + 1, tree.stateIconAlignMode);
  if (tree.extra != nullptr) {
    output.Format(" selectnodebymouse={} rtollayout={} ", YesNo(tree.extra->selectNodeByMouse),
                  YesNo(tree.extra->rightToLeft));
  }
  for (const RPTreeLevel& level : tree.levels) {
    output.AppendAscii("\r\nlevel=(");
    // The four names are the ones kLevelEntries reads back. A value that was set through
    // "treenodeiconname" is written under "expandedtreenodeiconname", as both share one field.
    const std::pair<const char*, const AttrRef*> attributes[] = {
        {"expandedtreenodeiconname", &level.expandedIcon},
        {"collapsedtreenodeIconname", &level.collapsedIcon},
        {"expandedtreenodeicontranscolor", &level.expandedTransparentColour},
        {"collapsedtreenodeicontranscolor", &level.collapsedTransparentColour},
    };
    for (const auto& [name, value] : attributes) {
      const std::string_view ascii(name);
      // The name is widened character by character, which is right only because the names are
      // plain ASCII.
      rpSyntaxWriteQuoted(output, *value, std::u16string(ascii.begin(), ascii.end()));
    }
    output.AppendAscii(") ");
  }
  output.AppendAscii("\r\n) ");
}

void rpDescribeTreeAttributeNames(RPSyntaxOutput& output) {
  // The level words are listed with "#" in the place of the level number. The header attributes
  // that DescribeLevel passes on to a group are not part of this list.
  rpDescribeAttributeNames(output, kTreeWords, false, u"tree.");
  rpDescribeAttributeNames(output, kLevelWords, false, u"tree.level.#.");
}

RPAnswer rpDescribeTreeSetting(RPSyntaxOutput& output, const RPInstance& instance, std::u16string_view name) {
  if (instance.tree == nullptr) {
    return RPAnswer::Done;  // no tree: answered with nothing
  }
  const RPTreeSettings& tree = *instance.tree;
  // A dotted name such as "level.1.treenodeiconname" is not in the table, so it ends up in the
  // default branch and is split there.
  switch (rpKeywordLookup(name, kTreeWords)) {
    case kShowConnectLines:
      rpSyntaxWriteYesNo(output, tree.showConnectLines);
      return RPAnswer::Done;
    case kShowLeafNodeConnectLines:
      rpSyntaxWriteYesNo(output, tree.showLeafNodeConnectLines);
      return RPAnswer::Done;
    case kShowTreeNodeIcon:
      rpSyntaxWriteYesNo(output, tree.showTreeNodeIcon);
      return RPAnswer::Done;
    case kIndent:
      rpSyntaxWriteLong(output, tree.indent);
      return RPAnswer::Done;
    case kType:
      rpSyntaxWriteLong(output, tree.type);
      return RPAnswer::Done;
    case kDefaultExpandToLevel:
      rpSyntaxWriteLong(output, tree.defaultExpandToLevel + 1);
      return RPAnswer::Done;
    case kStateIconAlignMode:
      rpSyntaxWriteLong(output, tree.stateIconAlignMode);
      return RPAnswer::Done;
    case kSelectNodeByMouse:
      // Without the extra part the answer is "no", and the const settings are not changed by
      // asking.
      rpSyntaxWriteYesNo(output, tree.extra != nullptr && tree.extra->selectNodeByMouse);
      return RPAnswer::Done;
    case kRightToLeftLayout:
      // This setting is answered as 1 or 0, although the clause writes it as yes or no; scripts
      // that compare the answer depend on the form.
      rpSyntaxWriteLong(output, tree.extra != nullptr && tree.extra->rightToLeft ? 1 : 0);
      return RPAnswer::Done;
    case kLevel:
      // The bare word "level" names no particular level, so there is no value to give; modify
      // refuses it too.
      return RPAnswer::Refused;
    default: {
      const auto level = SplitLevelName(instance, tree, name);
      return level ? DescribeLevel(output, instance, tree, level->first, level->second) : RPAnswer::NotMine;
    }
  }
}

RPAnswer rpModifyTreeSetting(RPModifyContext& context, RPInstance& instance, std::u16string_view name) {
  // Unlike the parser, modify does not create the settings, so an instance without a tree clause
  // stays without one.
  if (instance.tree == nullptr) return RPAnswer::Refused;
  RPTreeSettings& tree = *instance.tree;
  const std::int16_t code = rpKeywordLookup(name, kTreeWords);
  if (code < 0) {
    const auto level = SplitLevelName(instance, tree, name);
    return level ? ModifyLevel(context, instance, level->first, level->second) : RPAnswer::Refused;
  }
  // The equals sign is consumed here for the plain settings. Level names have left by then,
  // because ModifyLevel reads the sign itself.
  if (code == kLevel || !rpSyntaxSkipEquals(context)) return RPAnswer::Refused;
  bool error = false;
  std::int32_t number = 0;
  // Numbers are read into a local first and stored only on success, so a failed read leaves the
  // old setting in place.
  const auto readNumber = [&]() { return RPObject::ReadCoordinate(context, number); };
  switch (code) {
    case kShowConnectLines:
      tree.showConnectLines = rpSyntaxReadBoolWord(context, error);
      break;
    case kShowLeafNodeConnectLines:
      tree.showLeafNodeConnectLines = rpSyntaxReadBoolWord(context, error);
      break;
    case kShowTreeNodeIcon:
      tree.showTreeNodeIcon = rpSyntaxReadBoolWord(context, error);
      break;
    case kSelectNodeByMouse:
      tree.Extra().selectNodeByMouse = rpSyntaxReadBoolWord(context, error);
      // Without selection by mouse no node stays selected.
      if (!error && !tree.extra->selectNodeByMouse && instance.treeNodes != nullptr) {
        instance.treeNodes->ClearSelection();
      }
      break;
    case kRightToLeftLayout:
      tree.Extra().rightToLeft = rpSyntaxReadBoolWord(context, error);
      break;
    case kIndent:
      error = !readNumber();
      if (!error) tree.indent = number;
      break;
    case kType:
      error = !readNumber();
      // LeafNumber follows the new type at once, but an RPTree works out its leaf level in its
      // constructor, so a node table that exists already keeps the old one.
      if (!error) tree.type = number;
      break;
    case kDefaultExpandToLevel:
      error = !readNumber();
      if (!error) {
        // Uses the same shift from 1-based to 0-based as the parser, so both ways of setting the
        // value agree.
        tree.defaultExpandToLevel = number > 0 ? number - 1 : 0;
        // The next web page expands the tree afresh instead of keeping the nodes that the last one left open.
        RPGeneratorSettings* generators = instance.generators.get();
        if (generators != nullptr && generators->htmlGen != nullptr && generators->htmlGen->runtime != nullptr) {
          generators->htmlGen->runtime->resetRequest = true;
        }
      }
      break;
    case kStateIconAlignMode:
      error = !readNumber();
      if (!error) tree.stateIconAlignMode = static_cast<std::int16_t>(number);
      break;
    default:
      return RPAnswer::Refused;
  }
  // A refused value asks for no repaint. Level attributes do not come this way, since ModifyLevel
  // sets its own flags.
  if (error) return RPAnswer::Refused;
  context.repaint = true;
  return RPAnswer::Done;
}

}  // namespace rp
