// The "tree(" clause with its "level=(" sub-clauses, and its writer.

#include <fmt/format.h>

#include "engine/core/clause_parsers.h"
#include "engine/core/compile_context.h"
#include "engine/core/instance.h"
#include "engine/core/kept_text.h"
#include "engine/core/keyword_table.h"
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
      if (*value == nullptr) continue;
      output.AppendAscii(name);
      output.AppendAscii("=");
      output.AppendQuoted((*value)->source);
      output.AppendAscii(" ");
    }
    output.AppendAscii(") ");
  }
  output.AppendAscii("\r\n) ");
}

}  // namespace rp
