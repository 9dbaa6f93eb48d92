// The "tree(" clause with its "level=(" sub-clauses, and its writer.

#include <fmt/format.h>

#include "engine/core/clause_parsers.h"
#include "engine/core/compile_context.h"
#include "engine/core/instance.h"
#include "engine/core/kept_text.h"
#include "engine/core/keyword_table.h"
#include "engine/core/modify_context.h"
#include "engine/core/object.h"
#include "engine/core/syntax_output.h"
#include "engine/core/syntax_reader.h"
#include "engine/core/tree_settings.h"
#include "runtime/syntax/tokenizer.h"

namespace rp {
namespace {

using runtime::TokenKind;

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

constexpr RPKeywordEntry kLevelEntries[] = {
    {u"collapsedtreenodeIconname", 1}, {u"collapsedtreenodeicontranscolor", 3, false},
    {u"expandedtreenodeiconname", 0},  {u"expandedtreenodeicontranscolor", 2, false},
    {u"treenodeiconname", 0},
};
constexpr auto kLevelWords = rpKeywordTable(kLevelEntries);

AttrRef* LevelSlot(RPTreeLevel& level, std::int16_t code) {
  switch (code) {
    case 0:
      return &level.expandedIcon;
    case 1:
      return &level.collapsedIcon;
    case 2:
      return &level.expandedTransparentColour;
    default:
      return &level.collapsedTransparentColour;
  }
}

// "(" attributes ")"; nothing when "(" is missing or a value fails.
std::optional<RPTreeLevel> ReadLevel(RPCompileContext& context) {
  auto& lexer = *context.tokenizer;
  if (!lexer.Accept(TokenKind::OpenParen)) return std::nullopt;
  RPTreeLevel level;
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

}  // namespace

int rpParseTreeClause(RPCompileContext& context) {
  RPInstance& instance = *context.instance;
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
        tree.Extra().selectNodeByMouse = rpSyntaxReadBool(context, error);
        break;
      case kRightToLeftLayout:
        tree.Extra().rightToLeft = rpSyntaxReadBool(context, error);
        break;
      case kIndent:
        error = rpSyntaxReadLong(context, tree.indent) != 0;
        break;
      case kType:
        error = rpSyntaxReadLong(context, tree.type) != 0;
        break;
      case kDefaultExpandToLevel:
        error = rpSyntaxReadLong(context, number) != 0;
        tree.defaultExpandToLevel = number > 0 ? number - 1 : 0;
        break;
      case kStateIconAlignMode:
        error = rpSyntaxReadLong(context, number) != 0;
        tree.stateIconAlignMode = static_cast<std::int16_t>(number);
        break;
      case kLevel: {
        auto level = ReadLevel(context);
        if (!level) return 1;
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
    const std::pair<const char*, const AttrRef*> attributes[] = {
        {"expandedtreenodeiconname", &level.expandedIcon},
        {"collapsedtreenodeIconname", &level.collapsedIcon},
        {"expandedtreenodeicontranscolor", &level.expandedTransparentColour},
        {"collapsedtreenodeicontranscolor", &level.collapsedTransparentColour},
    };
    for (const auto& [name, value] : attributes) {
      const std::string_view ascii(name);
      rpSyntaxWriteQuoted(output, *value, std::u16string(ascii.begin(), ascii.end()));
    }
    output.AppendAscii(") ");
  }
  output.AppendAscii("\r\n) ");
}

int rpDescribeTreeSetting(RPSyntaxOutput& output, const RPTreeSettings& tree, std::u16string_view name) {
  switch (rpKeywordLookup(name, kTreeWords)) {
    case kShowConnectLines:
      rpSyntaxWriteYesNo(output, tree.showConnectLines);
      return 1;
    case kShowLeafNodeConnectLines:
      rpSyntaxWriteYesNo(output, tree.showLeafNodeConnectLines);
      return 1;
    case kShowTreeNodeIcon:
      rpSyntaxWriteYesNo(output, tree.showTreeNodeIcon);
      return 1;
    case kIndent:
      rpSyntaxWriteLong(output, tree.indent);
      return 1;
    case kType:
      rpSyntaxWriteLong(output, tree.type);
      return 1;
    case kDefaultExpandToLevel:
      rpSyntaxWriteLong(output, tree.defaultExpandToLevel + 1);
      return 1;
    case kStateIconAlignMode:
      rpSyntaxWriteLong(output, tree.stateIconAlignMode);
      return 1;
    case kSelectNodeByMouse:
      rpSyntaxWriteYesNo(output, tree.extra != nullptr && tree.extra->selectNodeByMouse);
      return 1;
    case kRightToLeftLayout:
      rpSyntaxWriteLong(output, tree.extra != nullptr && tree.extra->rightToLeft ? 1 : 0);
      return 1;
    case kLevel:
      return 0;
    default:
      // TODO: the level attributes ("level.N.name", "leaf.name") are answered once the tree object forwards the
      // header attributes to its group.
      return -1;
  }
}

int rpModifyTreeSetting(RPModifyContext& context, RPTreeSettings& tree, std::u16string_view name) {
  const std::int16_t code = rpKeywordLookup(name, kTreeWords);
  if (code < 0 || code == kLevel || !rpSyntaxSkipEquals(context)) return 0;
  bool error = false;
  std::int32_t number = 0;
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
      if (!error) tree.type = number;
      break;
    case kDefaultExpandToLevel:
      error = !readNumber();
      if (!error) tree.defaultExpandToLevel = number > 0 ? number - 1 : 0;
      break;
    case kStateIconAlignMode:
      error = !readNumber();
      if (!error) tree.stateIconAlignMode = static_cast<std::int16_t>(number);
      break;
    default:
      return 0;
  }
  if (error) return 0;
  context.repaint = true;
  return 1;
}

}  // namespace rp
