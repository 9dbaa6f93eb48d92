/*
 * Converts expression trees and plain fields to numbered byte blocks and back. A reference to
 * another block is stored as its number, with 0 for none. Writing and reading share the templates
 * `HolderFields` and `NodeFields`, where `Archive::kReading` picks the steps that differ, so both
 * directions use the same offsets. `Expr` and `Attr` enter `WriteNode` and `ReadNode`, which
 * recurse through those templates. The writer remembers the number of each object it registered,
 * the reader which blocks were taken and which holders exist; input that breaks the form throws
 * `RPFormError`.
 */
#include "engine/files/compiled/bin_archive.h"

#include <algorithm>

#include "engine/expr/opcode.h"
#include "engine/expr/opcode_table.h"

namespace rp {

// ---- Blocks ----

std::uint32_t RPBinWriter::Find(const void* address) const {
  // 0 means not written yet, which is unambiguous because block numbers start at 1.
  if (address == nullptr) return 0;
  const auto found = numbers_.find(address);
  return found == numbers_.end() ? 0 : found->second;
}

std::uint32_t RPBinWriter::Register(const void* address, std::size_t size) {
  // Keeps both numbers and sizes within the positive range of a signed 32-bit integer.
  if (blocks_.size() >= 0x7FFFFFFF || size > 0x7FFFFFFF) throw RPFormError{};
  // Blocks start zeroed, so a field that is never written reads back as 0 or as no reference.
  blocks_.emplace_back(size, '\0');
  const auto number = static_cast<std::uint32_t>(blocks_.size());
  // Objects are known by address, so a registered object must stay alive until `TakeBlocks`;
  // another one created at the same address would be mistaken for it. Blocks without an address,
  // such as texts, are never found again.
  if (address != nullptr) numbers_[address] = number;
  return number;
}

std::uint32_t RPBinWriter::Text(std::u16string_view text) {
  // The extra unit stays zero and is the terminator: a text of 3 units takes 8 bytes.
  const std::uint32_t number = Register(nullptr, (text.size() + 1) * 2);
  std::memcpy(Bytes(number).data(), text.data(), text.size() * 2);
  return number;
}

std::vector<std::string> RPBinWriter::TakeBlocks() {
  std::vector<std::string> blocks(std::make_move_iterator(blocks_.begin()), std::make_move_iterator(blocks_.end()));
  // Clearing both together keeps the old addresses from naming blocks that are gone; numbering
  // starts again at 1.
  blocks_.clear();
  numbers_.clear();
  return blocks;
}

std::string_view RPBinReader::Block(std::uint32_t number, std::size_t least) const {
  if (number == 0 || number > blocks_.size()) throw RPFormError{};
  const std::string& block = blocks_[number - 1];
  // Callers state how many bytes they will read at least, so they can use those without testing
  // the size again. The view points into the reader's own block.
  if (block.size() < least) throw RPFormError{};
  return block;
}

bool RPBinReader::Take(std::uint32_t number) {
  if (number == 0 || number > blocks_.size()) throw RPFormError{};
  // A second request for the same block leaves the mark as it is and answers false, which is how a
  // repeated use shows.
  if (seen_[number - 1]) return false;
  seen_[number - 1] = true;
  return true;
}

// Does not mark the block as taken, so several fields may name the same text.
std::u16string RPBinReader::Text(std::uint32_t number) const {
  if (number == 0) return {};
  const std::string_view bytes = Block(number, 2);
  if (bytes.size() % 2 != 0) throw RPFormError{};
  std::u16string text(bytes.size() / 2, u'\0');
  std::memcpy(text.data(), bytes.data(), bytes.size());
  if (swap_) {
    // Exchanges the two bytes of each unit: 0x4100 becomes 0x0041.
    for (char16_t& unit : text) unit = static_cast<char16_t>((unit >> 8) | (unit << 8));
  }
  // The text ends at the first zero unit; whatever follows it in the block is dropped.
  const std::size_t end = text.find(u'\0');
  if (end == std::u16string::npos) throw RPFormError{};  // a text must be terminated
  text.resize(end);
  return text;
}

// ---- Plain values ----

void RPFieldWriter::Bit16(std::size_t at, std::uint16_t bit, bool& value) {
  // Several flags share one word, so it is read back, extended and stored again. A false value
  // leaves the bit as it is, which relies on the block having started as zeros.
  std::uint16_t word = 0;
  std::string& bytes = writer_->Bytes(number_);
  // The word is read straight from the block here, so its bounds are tested first.
  if (base_ + at + 2 > bytes.size()) throw RPFormError{};
  std::memcpy(&word, bytes.data() + base_ + at, 2);
  if (value) word = static_cast<std::uint16_t>(word | bit);
  Put(at, &word, 2);
}

void RPFieldWriter::DateTime(std::size_t at, runtime::DateTime& value) {
  Int32(at, value.microseconds);
  Int16(at + 4, value.year);
  // The order of these bytes must match the offsets 6 to 11 that the reader uses; a value takes 12
  // bytes in all.
  const std::uint8_t bytes[6] = {value.month, value.day, value.hour, value.minute, value.second, value.reserved};
  Put(at + 6, bytes, 6);
}

void RPFieldReader::DateTime(std::size_t at, runtime::DateTime& value) {
  Int32(at, value.microseconds);
  Int16(at + 4, value.year);
  Byte(at + 6, value.month);
  Byte(at + 7, value.day);
  Byte(at + 8, value.hour);
  Byte(at + 9, value.minute);
  Byte(at + 10, value.second);
  Byte(at + 11, value.reserved);
}

void RPFieldReader::Decimal(std::size_t at, runtime::Decimal& value) {
  for (std::size_t i = 0; i < value.magnitude.size(); ++i) Int16(at + 2 * i, value.magnitude[i]);
  Byte(at + 14, value.flags);
  Byte(at + 15, value.scale);
}

// ---- Expression nodes ----
//
// Every node block starts with the 16-bit opcode; the word at 2 holds the node's flags (bits 0x2000 and up) and,
// for the layouts with a fixed number of children, how many children the node has (bits 0 to 3). The fields after
// them follow the node's layout (docs/compiled-form.md).

namespace {

// Four bits are enough, as no fixed layout has more than 4 children.
constexpr std::uint16_t kChildCountMask = 0x000F;

// Where a value holder keeps each of its fields; -1 where its layout has none.
struct HolderLayout {
  int unitKind = -1, constantLong = -1, longWidth = 4, lastLong = -1, constantNumber = -1, lastNumber = -1,
      constantText = -1, lastText = -1, constantDateTime = -1, lastDateTime = -1, constantDecimal = -1,
      lastDecimal = -1, shareKey = -1;
};

// For longs, numbers, date-times and decimals `HolderFields` tests only the offset of the
// constant, so a case that sets it must set the matching last offset too.
HolderLayout HolderLayoutOf(int opcode) {
  HolderLayout l;
  switch (opcode) {
    case op::kHolderBoolean:
      // Both values are 16 bits wide here, hence the offsets only 2 apart.
      l.constantLong = 14, l.lastLong = 16, l.longWidth = 2;
      break;
    case op::kHolderNumber:
      l.constantNumber = 20, l.lastNumber = 28;
      break;
    case op::kHolderWhole:
      l.unitKind = 14, l.constantLong = 16, l.lastLong = 20;
      break;
    case op::kHolderString:
    case op::kHolderName:
      l.constantText = 16, l.lastText = 20;
      break;
    case op::kHolderString2:
      l.unitKind = 14, l.constantText = 16, l.lastText = 20, l.shareKey = 24;
      break;
    case op::kHolderDate:
    case op::kHolderTime:
    case op::kHolderDateTime:
      l.constantDateTime = 16, l.lastDateTime = 28;
      break;
    case op::kHolderBitmap:
    case op::kHolderUntyped:
      // There is a constant but no last text, which is why `HolderFields` tests the two text
      // offsets separately.
      l.constantText = 12;
      break;
    case op::kHolderDecimal:
      l.constantDecimal = 20, l.lastDecimal = 36;
      break;
    default:  // the sort-key holders
      // These holders have room for a long, a number and a text at once, whichever of them the
      // key's kind uses.
      l.unitKind = 14, l.constantLong = 16, l.lastLong = 20, l.constantNumber = 24, l.lastNumber = 32,
      l.constantText = 40, l.lastText = 44;
      break;
  }
  return l;
}

// The number of child slots in a layout; 0 also for the layouts that store a count of their own
// and for those handled by `HolderFields`.
int FixedChildren(ExprLayout layout) {
  switch (layout) {
    case ExprLayout::OneChild:
      return 1;
    case ExprLayout::TwoChildren:
      return 2;
    case ExprLayout::ThreeChildren:
      return 3;
    case ExprLayout::FourChildren:
      return 4;
    case ExprLayout::Aggregate:
      return 1;
    case ExprLayout::RankedAggregate:
      return 3;
    default:
      return 0;
  }
}

// The offsets of the children of a fixed layout, in child order.
constexpr std::size_t kChildAt[] = {4, 8, 12, 16};
// The first child is followed by the DISTINCT list at 8 and the range code at 12, so the other two
// come after those.
constexpr std::size_t kRankedChildAt[] = {4, 16, 20};

// A null text is stored as number 0, while an empty one gets a block holding just the terminator,
// so the two stay apart in the stored form.
template <class Archive>
void TextRefField(Archive& a, std::size_t at, TextRef& text) {
  if constexpr (Archive::kReading) {
    const std::uint32_t number = a.Number(at);
    text = number == 0 ? TextRef() : TextRef(a.Reader().Text(number));
  } else {
    a.Number(at, text.IsNull() ? 0 : a.Writer().Text(text.View()));
  }
}

// The string literal's counted text: a 32-bit use count, then the terminated text.
void WriteCountedText(RPFieldWriter& a, std::size_t at, const TextRef& text) {
  if (text.IsNull()) {
    a.Number(at, 0);
    return;
  }
  RPBinWriter& writer = a.Writer();
  // A text of 2 units takes 4 + 3 * 2 = 10 bytes; the zeroed last unit serves as the terminator.
  const std::uint32_t number = writer.Register(nullptr, 4 + (text.Length() + 1) * 2);
  std::string& bytes = writer.Bytes(number);
  // Each literal gets a block of its own, so it has exactly one user.
  const std::uint32_t uses = 1;
  std::memcpy(bytes.data(), &uses, 4);
  std::memcpy(bytes.data() + 4, text.CStr(), text.Length() * 2);
  a.Number(at, number);
}

TextRef ReadCountedText(RPFieldReader& a, std::size_t at) {
  const std::uint32_t number = a.Number(at);
  if (number == 0) return {};
  RPBinReader& reader = a.Reader();
  // The smallest valid block is the 4-byte count and a terminator.
  const std::string_view bytes = reader.Block(number, 6);
  if ((bytes.size() - 4) % 2 != 0) throw RPFormError{};
  std::u16string text((bytes.size() - 4) / 2, u'\0');
  // The use count is skipped; its value has no effect on the text read.
  std::memcpy(text.data(), bytes.data() + 4, text.size() * 2);
  if (reader.Swap()) {
    for (char16_t& unit : text) unit = static_cast<char16_t>((unit >> 8) | (unit << 8));
  }
  const std::size_t end = text.find(u'\0');
  if (end == std::u16string::npos) throw RPFormError{};
  text.resize(end);
  return TextRef(text);
}

// The DISTINCT keys of an aggregate, as an argument list: 16-bit count, 2 bytes, 8-byte entries {expression, 4}.
template <class Archive>
void DistinctField(Archive& a, std::size_t at, std::unique_ptr<RPDistinctList>& distinct) {
  // The list helper works on a plain vector in both directions, so for writing the keys are moved
  // out here and back at the end, leaving the tree as it was.
  std::vector<ExprPtr> keys;
  if constexpr (!Archive::kReading) {
    if (distinct) keys = std::move(distinct->keys);
  }
  rpListField(a, at, keys, 4, 8, [](auto& entry, ExprPtr& key) { entry.Expr(0, key); });
  if constexpr (Archive::kReading) {
    distinct.reset();
    // A list without keys comes back as no list at all, so an empty `distinct` does not survive a
    // round trip.
    if (!keys.empty()) {
      distinct = std::make_unique<RPDistinctList>();
      distinct->keys = std::move(keys);
    }
  } else {
    if (distinct) distinct->keys = std::move(keys);
  }
}

// The fields of a holder after its opcode and flags.
template <class Archive>
void HolderFields(Archive& a, RPAttrValue& h) {
  a.Text(4, h.source);
  a.Expr(8, h.expression);
  // The opcode picks the offsets, so it must be set before any field is read; `NewNode` has done
  // that by the time `ReadNode` gets here.
  const HolderLayout l = HolderLayoutOf(h.opcode);
  if (l.unitKind >= 0) a.Int16(static_cast<std::size_t>(l.unitKind), h.unitKind);
  if (l.constantLong >= 0) {
    if (l.longWidth == 2) {
      a.Int16(static_cast<std::size_t>(l.constantLong), h.constantLong);
      a.Int16(static_cast<std::size_t>(l.lastLong), h.lastLong);
    } else {
      a.Int32(static_cast<std::size_t>(l.constantLong), h.constantLong);
      a.Int32(static_cast<std::size_t>(l.lastLong), h.lastLong);
    }
  }
  if (l.constantNumber >= 0) {
    a.Double(static_cast<std::size_t>(l.constantNumber), h.constantNumber);
    a.Double(static_cast<std::size_t>(l.lastNumber), h.lastNumber);
  }
  if (l.constantText >= 0) TextRefField(a, static_cast<std::size_t>(l.constantText), h.constantText);
  if (l.lastText >= 0) TextRefField(a, static_cast<std::size_t>(l.lastText), h.lastText);
  if (l.constantDateTime >= 0) {
    a.DateTime(static_cast<std::size_t>(l.constantDateTime), h.constantDateTime);
    a.DateTime(static_cast<std::size_t>(l.lastDateTime), h.lastDateTime);
  }
  if (l.constantDecimal >= 0) {
    a.Decimal(static_cast<std::size_t>(l.constantDecimal), h.constantDecimal);
    a.Decimal(static_cast<std::size_t>(l.lastDecimal), h.lastDecimal);
  }
  if (l.shareKey >= 0) a.Byte(static_cast<std::size_t>(l.shareKey), h.shareKey);
}

// The fields of a node after its opcode and flags, by layout.
template <class Archive>
void NodeFields(Archive& a, RPExprNode& n, ExprLayout layout) {
  // The switch handles the fields special to a layout and the children of counted layouts; the
  // children of fixed layouts follow in the loop at the end.
  const int fixed = FixedChildren(layout);
  switch (layout) {
    // Holders and sort keys go through `HolderFields` instead, so nothing is left to do for them
    // here.
    case ExprLayout::NoOperand:
    case ExprLayout::Reserved:
    case ExprLayout::Holder:
    case ExprLayout::SortKey:
      break;
    case ExprLayout::RowField:
      a.Int16(4, n.rowOffset);
      break;
    case ExprLayout::ColumnReference:
      a.Int16(4, n.column);
      a.Int16(6, n.original);
      a.Int16(8, n.rowOffset);
      break;
    case ExprLayout::AggregateReference:
      a.Int16(4, n.rangeCode);
      a.Int16(6, n.aggregateIndex);
      break;
    case ExprLayout::CrosstabShort:
      a.Int16(4, n.column);
      a.Int16(6, n.rowOffset);
      break;
    case ExprLayout::NumberLiteral:
      a.Double(4, n.number);
      break;
    case ExprLayout::ComputeReference:
      a.Text(4, n.text);
      a.Int16(8, n.column);
      break;
    case ExprLayout::DateTimeLiteral:
      a.DateTime(4, n.dateTime);
      break;
    case ExprLayout::CrosstabLong:
      a.Int16(4, n.column);
      a.Int16(6, n.original);
      a.Text(8, n.text);
      a.Int16(12, n.rowOffset);
      break;
    case ExprLayout::DecimalLiteral:
      a.Decimal(4, n.decimal);
      break;
    case ExprLayout::Aggregate:
    case ExprLayout::RankedAggregate:
      DistinctField(a, 8, n.distinct);
      a.Int16(12, n.rangeCode);
      break;
    case ExprLayout::OneChild:
    case ExprLayout::TwoChildren:
    case ExprLayout::ThreeChildren:
    case ExprLayout::FourChildren:
      break;
    case ExprLayout::ValueList: {
      // When reading, the node has no children yet, so this starts at 0 and the next line replaces
      // it with the stored count.
      auto count = static_cast<std::int16_t>(n.children.size());
      a.Int16(4, count);
      a.Int16(6, n.valueKind);
      if constexpr (Archive::kReading) {
        // Tested before resizing, so a wrong count can neither allocate a huge vector nor lead
        // past the block. Three elements need 8 + 3 * 4 = 20 bytes, the size `rpExprNodeSize`
        // gives for them.
        if (count < 0 || a.Size() < 8 + static_cast<std::size_t>(count) * 4) throw RPFormError{};
        n.children.resize(static_cast<std::size_t>(count));
      }
      for (std::size_t i = 0; i < n.children.size(); ++i) a.Expr(8 + 4 * i, n.children[i]);
      break;
    }
    case ExprLayout::Call: {
      a.Text(4, n.text);
      auto count = static_cast<std::int16_t>(n.children.size());
      a.Int16(8, count);
      a.Int16(10, n.valueKind);
      if constexpr (Archive::kReading) {
        // The text number in front makes the header 4 bytes longer than a value list's: two
        // arguments need 12 + 2 * 4 = 20 bytes.
        if (count < 0 || a.Size() < 12 + static_cast<std::size_t>(count) * 4) throw RPFormError{};
        n.children.resize(static_cast<std::size_t>(count));
      }
      for (std::size_t i = 0; i < n.children.size(); ++i) a.Expr(12 + 4 * i, n.children[i]);
      break;
    }
    case ExprLayout::Case: {
      // The test for two children matters because `CasePairCount` subtracts 2 from an unsigned
      // size, which would wrap for fewer; a node being read has none yet.
      auto pairs = static_cast<std::int16_t>(n.children.size() >= 2 ? CasePairCount(n) : 0);
      a.Int16(12, pairs);
      a.Int16(14, n.valueKind);
      if constexpr (Archive::kReading) {
        if (pairs < 0 || a.Size() < 16 + static_cast<std::size_t>(pairs) * 8) throw RPFormError{};
        n.children.resize(2 + 2 * static_cast<std::size_t>(pairs));
      }
      // Can only fail when writing, since the resize above always leaves at least two children.
      if (n.children.size() < 2) throw RPFormError{};
      a.Expr(4, n.children[0]);
      a.Expr(8, n.children[1]);
      // The pairs lie behind the count and the kind: children 2 and 3 go to 16 and 20, children 4
      // and 5 to 24 and 28. Two pairs thus fill the 32 bytes of (2 + 2) * 8.
      for (std::size_t i = 2; i < n.children.size(); ++i) a.Expr(16 + 4 * (i - 2), n.children[i]);
      break;
    }
  }
  if (fixed > 0) {
    const std::size_t* at = layout == ExprLayout::RankedAggregate ? kRankedChildAt : kChildAt;
    // Runs over the children the node has, which may be fewer than its slots. Unused slots stay 0
    // when written and are not looked at when read.
    for (std::size_t i = 0; i < n.children.size() && i < static_cast<std::size_t>(fixed); ++i) {
      if (layout == ExprLayout::OneChild && n.opcode == op::kLiteralString) break;
      a.Expr(at[i], n.children[i]);
    }
  }
}

// Value holders, and the compiled expression list (a holder whose elements are holders), are RPAttrValue.
bool IsHolderNode(std::int16_t opcode) {
  // The expression list shares its layout with user-function calls, so it has to be named by
  // opcode.
  const ExprLayout layout = rpExprLayout(opcode);
  return layout == ExprLayout::Holder || layout == ExprLayout::SortKey || opcode == op::kExpressionList;
}

// The object type must agree with `IsHolderNode`, because the static casts to `RPAttrValue` in
// this file depend on it.
std::unique_ptr<RPExprNode> NewNode(std::int16_t opcode) {
  if (IsHolderNode(opcode)) {
    return std::make_unique<RPAttrValue>(opcode);
  }
  return std::make_unique<RPExprNode>(opcode);
}

std::uint32_t WriteNode(RPBinWriter& writer, RPExprNode& node) {
  // An attribute value used in several places is written once, and each use stores the same
  // number.
  if (const std::uint32_t known = writer.Find(&node)) return known;
  const ExprLayout layout = rpExprLayout(node.opcode);
  // A node of any other opcode is a plain node: a holder of such an opcode would not come back as one.
  if (!IsHolderNode(node.opcode) && dynamic_cast<const RPAttrValue*>(&node) != nullptr) throw RPFormError{};
  // Registered before its children are written, so a parent has a lower number than the nodes
  // first reached through it.
  const std::uint32_t number = writer.Register(&node, static_cast<std::size_t>(rpExprNodeSize(&node)));
  RPFieldWriter a(writer, number);
  a.Int16(0, node.opcode);
  const int fixed = FixedChildren(layout);
  // More children than the layout has slots would be lost on writing, so such a node is refused.
  if (fixed > 0 && node.children.size() > static_cast<std::size_t>(fixed)) throw RPFormError{};
  // The low four bits make way for the child count: flags 0x2000 with two children are stored as
  // 0x2002.
  std::uint16_t word = node.flags.Bits() & static_cast<std::uint16_t>(~kChildCountMask);
  if (fixed > 0) word = static_cast<std::uint16_t>(word | node.children.size());
  a.Int16(2, word);
  if (layout == ExprLayout::Holder || layout == ExprLayout::SortKey) {
    HolderFields(a, static_cast<RPAttrValue&>(node));
  } else if (layout == ExprLayout::OneChild && node.opcode == op::kLiteralString) {
    WriteCountedText(a, 4, node.literal);
  } else {
    NodeFields(a, node, layout);
  }
  return number;
}

// Reads node block `number` into a new node; each block is converted once (nodes have one owner).
std::unique_ptr<RPExprNode> ReadNode(RPBinReader& reader, std::uint32_t number) {
  const RPBinReader::Deeper deeper(reader);
  reader.TakeOnce(number);
  // Only the first 4 bytes are needed to learn the opcode; the size to demand of the whole block
  // depends on it.
  RPFieldReader head(reader, number, 4);
  const std::int16_t opcode = head.Get16(0);
  // Tested before the opcode is used to choose the object type and the layout.
  if (!op::IsValid(opcode)) throw RPFormError{};
  std::unique_ptr<RPExprNode> node = NewNode(opcode);
  const ExprLayout layout = rpExprLayout(opcode);
  const auto word = static_cast<std::uint16_t>(head.Get16(2));
  node->flags = FlagWord<ExprNodeFlag, std::uint16_t>(static_cast<std::uint16_t>(word & ~kChildCountMask));
  const int fixed = FixedChildren(layout);
  const int children = word & kChildCountMask;
  // Counted layouts have a fixed number of 0, so any count in these bits is an error for them.
  if (children > fixed) throw RPFormError{};
  // The size the layout needs for the fields it is read with; counted layouts check their counts themselves.
  RPExprNode probe(opcode);
  // The size is computed from a node, so an otherwise empty one with all child slots filled in is
  // measured.
  probe.children.resize(static_cast<std::size_t>(fixed));
  const std::size_t least = layout == ExprLayout::ValueList || layout == ExprLayout::Call || layout == ExprLayout::Case
                                ? (layout == ExprLayout::ValueList ? 8
                                   : layout == ExprLayout::Call    ? 12
                                                                   : 16)
                                : static_cast<std::size_t>(rpExprNodeSize(&probe));
  RPFieldReader a(reader, number, least);
  if (layout == ExprLayout::Holder || layout == ExprLayout::SortKey) {
    auto& holder = static_cast<RPAttrValue&>(*node);
    HolderFields(a, holder);
    // Not part of the stored fields, so it is set here for each holder read.
    holder.evaluate = true;
  } else if (layout == ExprLayout::OneChild && opcode == op::kLiteralString) {
    node->literal = ReadCountedText(a, 4);
  } else {
    // Must come before `NodeFields`, whose final loop reads as many children as the vector has.
    // Counted layouts get 0 here and resize it themselves.
    node->children.resize(static_cast<std::size_t>(children));
    NodeFields(a, *node, layout);
    if (layout == ExprLayout::ColumnReference) reader.CheckColumn(node->column);
    if (opcode == op::kExpressionList) {
      auto& list = static_cast<RPAttrValue&>(*node);
      list.source = list.text;  // the list's source is its whole text
      list.evaluate = true;
    }
  }
  return node;
}

}  // namespace

// The child's whole subtree is written first, then its number is stored in this field.
void RPFieldWriter::Expr(std::size_t at, ExprPtr& node) {
  Number(at, node ? WriteNode(*writer_, *node) : 0);
}

// Each expression has a single owner, so the node is always built anew, unlike in `Attr`.
void RPFieldReader::Expr(std::size_t at, ExprPtr& node) {
  const std::uint32_t number = Number(at);
  node = number == 0 ? nullptr : ReadNode(*reader_, number);
}

void RPFieldWriter::Attr(std::size_t at, AttrRef& value) {
  Number(at, value ? WriteNode(*writer_, *value) : 0);
}

void RPFieldReader::Attr(std::size_t at, AttrRef& value) {
  const std::uint32_t number = Number(at);
  if (number == 0) {
    value = nullptr;
    return;
  }
  // A block met before yields the same holder, now marked shared on behalf of all its users.
  // Without this lookup the second reference would reach `ReadNode`, which converts a block only
  // once.
  if (const auto known = reader_->holders.find(number); known != reader_->holders.end()) {
    known->second->shared = true;
    value = known->second;
    return;
  }
  std::unique_ptr<RPExprNode> node = ReadNode(*reader_, number);
  auto* holder = dynamic_cast<RPAttrValue*>(node.get());
  if (holder == nullptr) throw RPFormError{};  // an attribute is always a value holder
  // Ownership passes to the `AttrRef` only after the type test, so a node of the wrong type is
  // still freed when the exception leaves.
  node.release();
  value = AttrRef(holder);
  // Entered only once the holder is complete, so no other attribute can pick up a half-read one.
  reader_->holders.emplace(number, value);
}

}  // namespace rp
