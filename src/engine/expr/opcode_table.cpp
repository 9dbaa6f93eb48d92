#include "engine/expr/opcode_table.h"

#include <array>
#include <initializer_list>
#include <utility>

namespace rp {
namespace {

struct OpcodeInfo {
  ExprLayout layout = ExprLayout::Reserved;
  ValueKind kind = ValueKind::None;
};

using Range = std::pair<int, int>;

constexpr void Mark(std::array<OpcodeInfo, op::kOpcodeCount>& table, ExprLayout layout,
                    std::initializer_list<Range> ranges) {
  for (const auto& [from, to] : ranges) {
    for (int code = from; code <= to; ++code) table[code].layout = layout;
  }
}
constexpr void Kind(std::array<OpcodeInfo, op::kOpcodeCount>& table, ValueKind kind,
                    std::initializer_list<Range> ranges) {
  for (const auto& [from, to] : ranges) {
    for (int code = from; code <= to; ++code) table[code].kind = kind;
  }
}
constexpr Range One(int code) {
  return {code, code};
}

constexpr std::array<OpcodeInfo, op::kOpcodeCount> BuildTable() {
  std::array<OpcodeInfo, op::kOpcodeCount> t{};
  using L = ExprLayout;
  Mark(t, L::NoOperand,
       {One(130), One(134), One(147), One(168), One(169), One(190), One(208), One(243), One(244), One(270), One(276)});
  Mark(t, L::RowField, {One(148), {239, 242}, One(331)});
  Mark(t, L::ColumnReference, {{24, 28}, One(285), One(167)});
  Mark(t, L::OneChild, {One(30),    {46, 47},   {92, 93},   {97, 99}, {104, 114}, {116, 117}, {119, 122},
                        {124, 125}, {127, 128}, {131, 133}, One(136), One(138),   One(142),   {149, 156},
                        {160, 166}, One(176),   One(178),   One(181), {188, 189}, {245, 246}, {263, 268},
                        {273, 275}, One(277),   One(284),   One(292), {297, 298}, One(310),   One(339)});
  Mark(t, L::AggregateReference, {One(91), One(170), One(323), One(336)});
  Mark(t, L::CrosstabShort, {{191, 201}, {311, 314}});
  Mark(t, L::TwoChildren,
       {{0, 23},  {44, 45}, {48, 51},   {94, 96},   One(103),   One(115), One(118),   One(123), One(126),
        One(129), One(135), One(137),   {139, 141}, One(146),   One(159), {179, 180}, One(249), {251, 253},
        One(262), One(271), {278, 280}, {286, 291}, {293, 296}, One(324), One(332),   One(333), One(338)});
  Mark(t, L::NumberLiteral, {One(29)});
  Mark(t, L::ComputeReference, {{204, 207}, One(301)});
  Mark(t, L::ThreeChildren,
       {{100, 101},
        {143, 145},
        One(177),
        {202, 203},
        One(248),
        {254, 257},
        One(269),
        One(272),
        {281, 282},
        One(318),
        One(334)});
  Mark(t, L::Aggregate,
       {{53, 59},
        {71, 78},
        {83, 90},
        {171, 174},
        {217, 218},
        One(300),
        {302, 303},
        {306, 309},
        {315, 316},
        One(320),
        {325, 326}});
  Mark(t, L::DateTimeLiteral, {{31, 33}});
  Mark(t, L::CrosstabLong, {{228, 238}, {327, 330}});
  Mark(t, L::FourChildren, {One(102), {157, 158}, One(283)});
  Mark(t, L::DecimalLiteral, {One(335)});
  Mark(t, L::RankedAggregate, {{209, 216}, One(319), One(321)});
  Mark(t, L::ValueList, {One(250)});
  Mark(t, L::Call, {{182, 187}, One(337)});
  Mark(t, L::Case, {{258, 261}, One(317)});
  Mark(t, L::Holder, {{34, 43}, One(247), One(299)});
  Mark(t, L::SortKey, {{219, 227}});

  using K = ValueKind;
  Kind(t, K::Boolean,
       {{0, 23},
        {286, 291},
        One(271),
        {44, 46},
        One(146),
        {149, 154},
        One(156),
        {245, 246},
        One(338),
        One(248),
        One(249),
        {251, 257},
        {333, 334},
        One(34)});
  Kind(t, K::Number,
       {One(24),    One(29),    One(35),    {47, 55},   {56, 59},   One(62),  One(71),    One(75),  One(83),
        One(87),    {171, 174}, One(209),   One(213),   {217, 218}, One(92),  One(97),    One(101), {108, 126},
        One(128),   {131, 133}, {136, 138}, One(142),   One(143),   One(148), One(158),   One(159), {163, 165},
        {168, 169}, One(190),   {191, 194}, One(198),   One(204),   One(208), {228, 231}, One(235), One(239),
        {243, 244}, One(258),   {269, 270}, {272, 277}, One(282),   One(298), One(185)});
  Kind(t, K::String, {One(25),  One(30),  One(37),    One(43),    One(72),  One(76),    One(84),  One(88),  One(210),
                      One(214), {93, 96}, {98, 100},  {102, 107}, One(127), {139, 141}, One(144), One(147), One(157),
                      One(180), One(181), One(183),   {188, 189}, One(195), One(199),   One(205), One(232), One(236),
                      One(240), One(259), {278, 281}, One(283),   One(297), One(332),   One(339)});
  Kind(t, K::DateTime, {One(26),  One(28),  One(31),  One(33),    One(39),    One(41),    One(73),  One(77),  One(85),
                        One(89),  One(211), One(215), {129, 130}, {160, 161}, {176, 177}, One(179), One(184), One(196),
                        One(200), One(202), One(206), One(233),   One(237),   One(241),   One(260)});
  Kind(t, K::Time,
       {One(27),  One(32),  One(40),  One(74),  One(78),  One(86),  One(90),  One(212), One(216), {134, 135}, One(162),
        One(178), One(187), One(197), One(201), One(203), One(207), One(234), One(238), One(242), One(261)});
  Kind(t, K::Bitmap, {One(42), One(145), One(166)});
  Kind(t, K::Decimal, {One(285),   One(335),   One(299),   {292, 296}, One(300),   {302, 303}, {306, 309},
                       {315, 316}, {319, 321}, {325, 326}, One(336),   {311, 314}, {327, 330}, One(301),
                       One(331),   One(317),   One(318),   One(284),   One(310),   One(324),   One(337)});
  Kind(t, K::Boolean, {One(186)});
  return t;
}

constexpr std::array<OpcodeInfo, op::kOpcodeCount> kOpcodes = BuildTable();

bool In(int opcode, std::initializer_list<Range> ranges) {
  for (const auto& [from, to] : ranges) {
    if (opcode >= from && opcode <= to) return true;
  }
  return false;
}

int HolderSize(int opcode) {
  switch (opcode) {
    case op::kHolderBoolean:
      return 20;
    case op::kHolderNumber:
      return 36;
    case op::kHolderWhole:
    case op::kHolderString2:
    case op::kHolderName:
      return 28;
    case op::kHolderString:
      return 24;
    case op::kHolderDate:
    case op::kHolderTime:
    case op::kHolderDateTime:
      return 40;
    case op::kHolderBitmap:
    case op::kHolderUntyped:
      return 16;
    default:
      return kLargestNodeSize;  // 299
  }
}

}  // namespace

ExprLayout rpExprLayout(int opcode) {
  return op::IsValid(opcode) ? kOpcodes[opcode].layout : ExprLayout::Reserved;
}

ValueKind rpOpcodeResultKind(int opcode) {
  return op::IsValid(opcode) ? kOpcodes[opcode].kind : ValueKind::None;
}

ValueKind rpExprResultKind(const RPExprNode* node) {
  while (node != nullptr) {
    const int code = node->opcode;
    if (code == op::kExpressionList) {
      if (node->children.empty()) return ValueKind::None;
      node = node->children.front().get();
      continue;
    }
    if (code == op::kValueList) return node->valueKind;
    if (code >= op::kCaseRange && code <= op::kCaseIsNotEqual) {
      node = node->children.empty() ? nullptr : node->children.front().get();
      continue;
    }
    return rpOpcodeResultKind(code);
  }
  return ValueKind::None;
}

int rpExprNodeSize(const RPExprNode* node) {
  if (node == nullptr) return 0;
  const auto count = static_cast<int>(node->children.size());
  switch (rpExprLayout(node->opcode)) {
    case ExprLayout::NoOperand:
      return 4;
    case ExprLayout::RowField:
      return 6;
    case ExprLayout::ColumnReference:
      return 10;
    case ExprLayout::OneChild:
    case ExprLayout::AggregateReference:
    case ExprLayout::CrosstabShort:
      return 8;
    case ExprLayout::TwoChildren:
    case ExprLayout::NumberLiteral:
    case ExprLayout::ComputeReference:
      return 12;
    case ExprLayout::ThreeChildren:
    case ExprLayout::Aggregate:
    case ExprLayout::DateTimeLiteral:
    case ExprLayout::CrosstabLong:
      return 16;
    case ExprLayout::FourChildren:
    case ExprLayout::DecimalLiteral:
      return 20;
    case ExprLayout::RankedAggregate:
      return 24;
    case ExprLayout::ValueList:
      return (count + 2) * 4;
    case ExprLayout::Call:
      return (count + 3) * 4;
    case ExprLayout::Case:
      return (CasePairCount(*node) + 2) * 8;
    case ExprLayout::Holder:
      return HolderSize(node->opcode);
    case ExprLayout::SortKey:
    case ExprLayout::Reserved:
      return kLargestNodeSize;
  }
  return kLargestNodeSize;
}

bool rpIsAggregateOpcode(int opcode) {
  const ExprLayout layout = rpExprLayout(opcode);
  return layout == ExprLayout::Aggregate || layout == ExprLayout::RankedAggregate;
}

bool rpIsAggregateOrReference(int opcode) {
  return In(opcode, {{53, 59},
                     {71, 78},
                     {83, 91},
                     {170, 174},
                     {209, 218},
                     {300, 300},
                     {302, 303},
                     {306, 309},
                     {315, 316},
                     {319, 321},
                     {323, 323},
                     {325, 326},
                     {336, 336}});
}

bool rpIsCumulativeSum(int opcode) {
  return opcode == op::kCumSum || opcode == op::kCumSumDecimal;
}

bool rpIsCrosstabFunction(int opcode) {
  return In(opcode, {{191, 201}, {228, 238}, {311, 314}, {327, 330}});
}

bool rpIsUserFunctionCall(int opcode) {
  return In(opcode, {{183, 187}, {337, 337}});
}

bool rpIsComputeReference(int opcode) {
  return In(opcode, {{204, 207}, {301, 301}});
}

bool rpIsColumnReference(int opcode) {
  return In(opcode, {{24, 28}, {285, 285}});
}

}  // namespace rp
