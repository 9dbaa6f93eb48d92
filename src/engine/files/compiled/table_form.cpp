// The table block: the table record with its column descriptors, and the blocks it refers to.

#include "engine/data/column_type.h"
#include "engine/data/data_buffer.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/stored_rows.h"
#include "engine/data/table_record.h"
#include "engine/expr/aggregate_list.h"
#include "engine/files/compiled/record_forms.h"

namespace rp {

namespace {

// The table block is this head followed by one descriptor per column: 3 columns take 304 + 3 * 68
// = 508 bytes.
constexpr std::size_t kTableHeadSize = 304;
constexpr std::size_t kColumnSize = 68;
// The largest value of the signed 16-bit counts that column and key lists are stored with.
constexpr std::size_t kMaxColumns = 32767;
constexpr std::u16string_view kStoredProcedure = u"Stored Procedure";

// ---- Argument lists, key list, methods, web service ----

template <class Archive>
void PlaceholderList(Archive& a, std::size_t at, std::vector<RPPlaceholder>& list) {
  // One body serves both directions: the archive type decides whether a field is written from the
  // record or read into it. After a 4-byte list head come 12-byte entries, so two placeholders
  // take 28 bytes.
  rpListField(a, at, list, 4, 12, [](auto& entry, RPPlaceholder& p) {
    entry.Text(0, p.name);
    entry.Int16(8, p.argument);
  });
}

template <class Archive>
void RetrieveArgList(Archive& a, std::size_t at, std::vector<RPRetrieveArg>& list) {
  rpListField(a, at, list, 4, 12, [](auto& entry, RPRetrieveArg& arg) {
    entry.Text(0, arg.name);
    entry.Text(4, arg.extra);
    entry.Int16(8, arg.type);
    // Both marks share the 16-bit word at 10; an argument with both set stores 3.
    entry.Bit16(10, 0x0001, arg.isList);
    entry.Bit16(10, 0x0002, arg.hasExtra);
  });
}

// The key list: a 16-bit count, then count 16-bit column numbers.
void KeyList(RPFieldWriter& a, std::size_t at, std::vector<std::int16_t>& keys) {
  // An empty list is stored as block number 0, without a block of its own.
  if (keys.empty()) {
    a.Number(at, 0);
    return;
  }
  if (keys.size() > kMaxColumns) throw RPFormError{};
  // One extra 16-bit place holds the count: 3 keys take 8 bytes, with the keys at 2, 4 and 6.
  const std::uint32_t number = a.Writer().Register(nullptr, (keys.size() + 1) * 2);
  RPFieldWriter block(a.Writer(), number);
  auto count = static_cast<std::int16_t>(keys.size());
  block.Int16(0, count);
  for (std::size_t i = 0; i < keys.size(); ++i) block.Int16(2 + 2 * i, keys[i]);
  a.Number(at, number);
}

void KeyList(RPFieldReader& a, std::size_t at, std::vector<std::int16_t>& keys) {
  keys.clear();
  const std::uint32_t number = a.Number(at);
  if (number == 0) return;
  a.Reader().TakeOnce(number);
  // Opened for the two count bytes only, as the full size is not known until the count is read.
  RPFieldReader block(a.Reader(), number, 2);
  const std::int16_t count = block.Get16(0);
  // The negative test comes first because a cast of -1 to an unsigned size would give a huge
  // number. A count of 3 needs 8 bytes; a longer block is accepted.
  if (count < 0 || block.Size() < (static_cast<std::size_t>(count) + 1) * 2) throw RPFormError{};
  keys.resize(static_cast<std::size_t>(count));
  // The numbers are not checked here; rpTableField checks them against the column count.
  for (std::size_t i = 0; i < keys.size(); ++i) block.Int16(2 + 2 * i, keys[i]);
}

template <class Archive>
void WebServiceFields(Archive& block, RPWebServiceSettings& s) {
  // These five texts lie next to each other at 0, 4, 8, 12 and 16. The following fields start at
  // 24, so the word at 20 is not touched.
  std::u16string* texts[] = {&s.assembly, &s.nameSpace, &s.className, &s.method, &s.methodDefinition};
  for (std::size_t i = 0; i < std::size(texts); ++i) block.Text(4 * i, *texts[i]);
  block.Text(24, s.structureName);
  block.Text(28, s.inputParameters);
  block.Text(32, s.wsdl);
  block.Int32(36, s.resultSetParameter);
}

template <class Archive>
void UpdateArgList(Archive& a, std::size_t at, std::vector<RPUpdateArg>& list) {
  // Entries are 20 bytes. The fields leave bytes 6 and 7 alone, so that the text at 8 starts on a
  // 4-byte boundary.
  rpListField(a, at, list, 4, 20, [](auto& entry, RPUpdateArg& arg) {
    entry.Byte(0, arg.kind);
    entry.Byte(1, arg.direction);
    entry.Int16(2, arg.column);
    entry.Int16(4, arg.version);
    entry.Text(8, arg.name);
    entry.Text(12, arg.parameter);
    entry.Attr(16, arg.expression);
  });
}

template <class Archive>
void MethodField(Archive& a, std::size_t at, std::unique_ptr<RPUpdateMethod>& method) {
  rpOwnedField(a, at, method, 12, [](auto& block, RPUpdateMethod& m) {
    // The type must be handled first: it decides whether the word at 4 is a web service block or a
    // procedure name, and the reader has to know it by then.
    block.Int16(0, m.type);
    block.Bool16(2, m.hasArguments);
    if (m.type == UpdateMethodType::WebService) {
      rpOwnedField(block, 4, m.service, 40, [](auto& b, RPWebServiceSettings& s) { WebServiceFields(b, s); });
    } else {
      block.Text(4, m.procedure);
    }
    UpdateArgList(block, 8, m.arguments);
  });
}

// The method holder: the delete, insert and update methods.
template <class Archive>
void MethodsField(Archive& a, std::size_t at, RPTableRecord& table) {
  // Needed for writing only, where a table without any method stores 0 in place of a holder. A
  // reader goes by the stored number.
  bool any = table.deleteMethod || table.insertMethod || table.updateMethod;
  if constexpr (Archive::kReading) {
    const std::uint32_t number = a.Number(at);
    if (number == 0) return;
    a.Reader().TakeOnce(number);
    RPFieldReader block(a.Reader(), number, 12);
    MethodField(block, 0, table.deleteMethod);
    MethodField(block, 4, table.insertMethod);
    MethodField(block, 8, table.updateMethod);
  } else {
    if (!any) {
      a.Number(at, 0);
      return;
    }
    // Three block numbers of 4 bytes each. A method that is absent still keeps its place, so the
    // position alone tells which method it is.
    const std::uint32_t number = a.Writer().Register(nullptr, 12);
    RPFieldWriter block(a.Writer(), number);
    MethodField(block, 0, table.deleteMethod);
    MethodField(block, 4, table.insertMethod);
    MethodField(block, 8, table.updateMethod);
    a.Number(at, number);
  }
}

// The crosstab texts: 16-bit count, 2 bytes, count text numbers.
template <class Archive>
void TextArray(Archive& a, std::size_t at, std::vector<std::u16string>& texts) {
  rpListField(a, at, texts, 4, 4, [](auto& entry, std::u16string& text) {
    // The optional lets one call serve both directions. On writing it holds a value even for an
    // empty text; on reading, an absent text becomes an empty one.
    std::optional<std::u16string> kept(text);
    entry.OptText(0, kept);
    text = kept.value_or(std::u16string());
  });
}

// Object references: a chain of 16-byte nodes {next node, 0, object record, 0}.
void ObjectChain(RPFieldWriter& a, std::size_t at, std::vector<RPObjectRecord*>& records) {
  // The link is the place where the next node's number goes: first the owner's field, then offset
  // 0 of the node just written. Two records give owner to node 1, node 1 to node 2, and node 2 to
  // 0.
  RPFieldWriter link = a;
  std::size_t linkAt = at;
  for (RPObjectRecord*& record : records) {
    const std::uint32_t number = a.Writer().Register(nullptr, 16);
    link.Number(linkAt, number);
    RPFieldWriter node(a.Writer(), number);
    rpObjectRefField(node, 8, record);
    link = node;
    linkAt = 0;
  }
  // Ends the chain. With no records the link is still the owner's field, which then holds 0.
  link.Number(linkAt, 0);
}

void ObjectChain(RPFieldReader& a, std::size_t at, std::vector<RPObjectRecord*>& records) {
  records.clear();
  // Follows the numbers until 0, so a 0 in the owner's field gives an empty list. The list order
  // is the chain order.
  for (std::uint32_t number = a.Number(at); number != 0;) {
    a.Reader().TakeOnce(number);
    RPFieldReader node(a.Reader(), number, 16);
    records.emplace_back();
    rpObjectRefField(node, 8, records.back());
    number = node.Number(0);
  }
}

// The pair chain of a column: nodes of 8 bytes {next node, two 16-bit values}.
void PairChain(RPFieldWriter& a, std::size_t at, std::vector<std::pair<std::int16_t, std::int16_t>>& pairs) {
  // Linked in the same way as the object chain, with the pair itself in the node: the next number
  // at 0, the two values at 4 and 6.
  RPFieldWriter link = a;
  std::size_t linkAt = at;
  for (auto& pair : pairs) {
    const std::uint32_t number = a.Writer().Register(nullptr, 8);
    link.Number(linkAt, number);
    RPFieldWriter node(a.Writer(), number);
    node.Int16(4, pair.first);
    node.Int16(6, pair.second);
    link = node;
    linkAt = 0;
  }
  link.Number(linkAt, 0);
}

void PairChain(RPFieldReader& a, std::size_t at, std::vector<std::pair<std::int16_t, std::int16_t>>& pairs) {
  pairs.clear();
  // The next number is taken from the node last, after its pair has been read.
  for (std::uint32_t number = a.Number(at); number != 0;) {
    a.Reader().TakeOnce(number);
    RPFieldReader node(a.Reader(), number, 8);
    auto& pair = pairs.emplace_back();
    node.Int16(4, pair.first);
    node.Int16(6, pair.second);
    number = node.Number(0);
  }
}

// ---- Column descriptors ----

template <class Archive>
void ColumnFields(Archive& c, RPColumnDef& column) {
  // The offsets count from the start of the column's own 68-byte descriptor, not from the table
  // block. Writer and reader share them, so moving a field changes the stored form for both.
  ObjectChain(c, 0, column.objectChain);
  PairChain(c, 4, column.pairChain);
  rpObjectRefField(c, 8, column.columnObject);
  c.Text(12, column.name);
  c.Text(16, column.dbName);
  c.Text(20, column.dbAlias);
  c.Attr(24, column.compute);
  // The flag and the text travel as one optional, which keeps a column without an initial value
  // apart from one whose initial value is empty. Afterwards both members are set from it again, so
  // a cleared flag goes with an empty text.
  std::optional<std::u16string> initial;
  if (column.hasInitial) initial = column.initial;
  c.OptText(28, initial);
  column.hasInitial = initial.has_value();
  column.initial = initial.value_or(std::u16string());
  c.Text(32, column.values);
  c.Attr(40, column.validation);
  c.Attr(44, column.validationMessage);
  c.Int32(52, column.number);
  c.Int32(56, column.size);
  c.Int16(60, column.retrievalValue);
  c.Byte(62, column.type);
  c.Byte(63, column.decimals);
  c.Flags(64, column.flagsA);
  c.Flags(65, column.flagsB);
}

// ---- Stored rows ----

// Block sizes of the value blocks of a stored row's items: the type's fixed value size; 0 for texts and blobs.
std::size_t ValueBlockSize(ColumnType type) {
  return static_cast<std::size_t>(FixedValueSize(type));
}

// Returns the number of the block holding the value, or 0 when nothing is stored: for a null item,
// a column that is no data column, a null text, or a type without a fixed size such as a blob.
std::uint32_t WriteItem(RPBinWriter& writer, const RPColumnDef& column, RPItemValue& item) {
  if (IsNullItem(item) || !rpIsDataColumn(column)) return 0;
  if (IsTextType(column.type)) {
    const auto* text = std::get_if<TextRef>(&item);
    // Texts go through the writer's text blocks, as their length is not fixed by the column type.
    return text != nullptr && !text->IsNull() ? writer.Text(text->View()) : 0;
  }
  const std::size_t size = ValueBlockSize(column.type);
  if (size == 0) return 0;
  const std::uint32_t number = writer.Register(nullptr, size);
  RPFieldWriter block(writer, number);
  // The branch follows the type the item really holds, while the block size comes from the column
  // type; the two have to agree.
  std::visit(
      [&](auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, double>) {
          block.Double(0, value);
        } else if constexpr (std::is_same_v<T, runtime::DateTime>) {
          block.DateTime(0, value);
        } else if constexpr (std::is_same_v<T, runtime::Decimal>) {
          block.Decimal(0, value);
        } else if constexpr (std::is_same_v<T, float>) {
          block.Put(0, &value, 4);
        } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::uint32_t>) {
          // Signed and unsigned values share one 32-bit form; the column type tells the reader
          // which of them to make.
          block.Int32(0, value);
        } else {
          // Any other kind of value, such as a text in a numeric column, stops the write with a
          // form error.
          throw RPFormError{};
        }
      },
      item);
  return number;
}

// The counterpart of WriteItem, except that the column type alone picks the value type, since a
// block does not say what it holds. Number 0 gives a null item.
RPItemValue ReadItem(RPBinReader& reader, const RPColumnDef& column, std::uint32_t number) {
  if (number == 0 || !rpIsDataColumn(column)) return {};
  if (IsTextType(column.type)) return TextRef(reader.Text(number));
  const std::size_t size = ValueBlockSize(column.type);
  // WriteItem stores 0 for such a type, so a block number here means the form is not valid.
  if (size == 0) throw RPFormError{};
  reader.TakeOnce(number);
  RPFieldReader block(reader, number, size);
  switch (column.type) {
    case ColumnType::Number: {
      double v = 0;
      block.Double(0, v);
      return v;
    }
    // The three types are held in the same DateTime value and stored alike.
    case ColumnType::DateTime:
    case ColumnType::Date:
    case ColumnType::Time: {
      runtime::DateTime v;
      block.DateTime(0, v);
      return v;
    }
    case ColumnType::Decimal: {
      runtime::Decimal v;
      block.Decimal(0, v);
      return v;
    }
    case ColumnType::Real: {
      float v = 0;
      block.Get(0, &v, 4);
      return v;
    }
    case ColumnType::Long: {
      std::int32_t v = 0;
      block.Int32(0, v);
      return v;
    }
    // The remaining fixed-size types are read as unsigned 32-bit numbers.
    default: {
      std::uint32_t v = 0;
      block.Int32(0, v);
      return v;
    }
  }
}

void StoredRows(RPFieldWriter& a, RPTableRecord& table) {
  // The rows the definition carries: those still kept apart, else those the Primary buffer was loaded with.
  std::vector<RPStoredRow>& storedRows = table.storedRows.empty() ? table.definitionRows : table.storedRows;
  auto count = static_cast<std::int32_t>(storedRows.size());
  // The count at 200 and the array number at 204 belong together; without rows both are 0.
  a.Int32(200, count);
  if (count == 0) {
    a.Number(204, 0);
    return;
  }
  RPBinWriter& writer = a.Writer();
  // Rows are stored in two levels: an array of row block numbers, and per row a block of item
  // numbers, one per column. With 5 columns, 3 rows take a 12-byte array and three blocks of 20
  // bytes.
  const std::uint32_t array = writer.Register(&storedRows, storedRows.size() * 4);
  a.Number(204, array);
  for (std::size_t r = 0; r < storedRows.size(); ++r) {
    RPStoredRow& row = storedRows[r];
    const std::uint32_t number = writer.Register(nullptr, table.columns.size() * 4);
    RPFieldWriter(writer, array).Number(4 * r, number);
    // Column numbers start at 1, so slot 0 carries no value. The second limit covers a row that
    // has fewer values than the table has columns.
    for (std::size_t c = 1; c < table.columns.size() && c < row.size(); ++c) {
      const std::uint32_t item = WriteItem(writer, table.columns[c], row[c]);
      RPFieldWriter(writer, number).Number(4 * c, item);
    }
  }
}

// Needs the column descriptors in place, as their number and types decide how each row is read.
// Rows always arrive in storedRows, even if they were written from the definition rows.
void StoredRows(RPFieldReader& a, RPTableRecord& table) {
  const std::int32_t count = a.Get32(200);
  const std::uint32_t array = a.Number(204);
  table.storedRows.clear();
  if (count == 0 && array == 0) return;
  // Rows without an array are refused. An array with a count of 0 passes and gives no rows.
  if (count < 0 || array == 0) throw RPFormError{};
  RPBinReader& reader = a.Reader();
  reader.TakeOnce(array);
  RPFieldReader rows(reader, array, static_cast<std::size_t>(count) * 4);
  table.storedRows.resize(static_cast<std::size_t>(count));
  for (std::size_t r = 0; r < table.storedRows.size(); ++r) {
    const std::uint32_t number = rows.Number(4 * r);
    // A row must have a block even if all its items are null; only item numbers may be 0.
    if (number == 0) throw RPFormError{};
    reader.TakeOnce(number);
    RPFieldReader items(reader, number, table.columns.size() * 4);
    RPStoredRow& row = table.storedRows[r];
    row.resize(table.columns.size());
    for (std::size_t c = 1; c < table.columns.size(); ++c) {
      row[c] = ReadItem(reader, table.columns[c], items.Number(4 * c));
    }
  }
}

// ---- The table block ----

template <class Archive>
void TableValues(Archive& a, RPTableRecord& t) {
  // Holds just the head fields that both directions treat alike. Those that need a check, a
  // default or a condition on one side are handled in the two rpTableField functions.
  SortListField(a, 4, t.sortKeys);
  PlaceholderList(a, 8, t.placeholders);
  RetrieveArgList(a, 12, t.retrieveArgs);
  KeyList(a, 16, t.keyColumns);
  MethodsField(a, 24, t);
  a.Int32(36, t.lastDbErrorCode);
  a.Int16(44, t.storageMode);
  a.Bit16(46, 0x0001, t.hasSortKeys);
  ObjectChain(a, 52, t.objectReferences);
  a.Text(144, t.language);
  a.Text(168, t.sortSequence);
  a.Text(172, t.oleClientClass);
  a.Text(176, t.oleClientName);
  a.Int32(180, t.currentRow);
  a.Int32(184, t.firstRowOnScreen);
  a.Int32(188, t.lastRowOnScreen);
  a.Int32(192, t.largestColumnSize);
  TextArray(a, 220, t.crosstabData);
  a.Int16(226, t.viewNumber);
  a.Int16(228, t.currentEntry);
  a.Int16(230, t.tabOrderedCount);
  a.Int16(236, t.computedColumns);
  a.Int16(238, t.blobColumns);
  a.Int16(240, t.freeColumnSlots);
  a.Int16(246, t.updateWhere);
  a.Flags(248, t.flags);
  a.Byte(292, t.sourceKind);
}

// The Filter buffer's block: 42 bytes, of which the field at 30 holds the compiled filter.
constexpr std::size_t kFilterBlockSize = 42;

}  // namespace

// Stores 0 for an instance without a table. Otherwise the whole block, head and descriptors, is
// registered first, and the blocks it refers to are added while its fields are written.
void rpTableField(RPFieldWriter& a, std::size_t at, std::unique_ptr<RPTableRecord>& table) {
  if (!table) {
    a.Number(at, 0);
    return;
  }
  RPTableRecord& t = *table;
  if (t.columns.size() > kMaxColumns) throw RPFormError{};
  RPBinWriter& writer = a.Writer();
  const std::uint32_t number = writer.Register(table.get(), kTableHeadSize + kColumnSize * t.columns.size());
  a.Number(at, number);
  RPFieldWriter block(writer, number);
  TableValues(block, t);
  // The table-wide aggregates and their result array.
  if (t.aggregates) {
    // A 16-bit count, the cumulative mark at 2, then one expression number per aggregate from 4
    // on: 3 aggregates take 16 bytes.
    const std::uint32_t list = writer.Register(t.aggregates.get(), 4 + 4 * t.aggregates->aggregates.size());
    RPFieldWriter l(writer, list);
    auto count = static_cast<std::int16_t>(t.aggregates->aggregates.size());
    l.Int16(0, count);
    l.Bool16(2, t.aggregates->cumulative);
    for (std::size_t i = 0; i < t.aggregates->aggregates.size(); ++i) l.Expr(4 + 4 * i, t.aggregates->aggregates[i]);
    block.Number(156, list);
    // The result array has the size of the list, but only its count is filled in; the reader does
    // not take anything from it.
    const std::uint32_t results = writer.Register(nullptr, 4 + 4 * t.aggregates->aggregates.size());
    RPFieldWriter(writer, results).Int16(0, count);
    block.Number(160, results);
  }
  // Works on a copy, so the record itself keeps its empty name. The block then says "Stored
  // Procedure", and a table read back from it has that text as its update table.
  std::u16string updateTable = t.updateTable;
  if (updateTable.empty() && (t.deleteMethod || t.insertMethod || t.updateMethod)) {
    updateTable = kStoredProcedure;
  }
  block.Text(20, updateTable);
  if (t.filter) {
    const std::uint32_t filter = writer.Register(t.filter.get(), kFilterBlockSize);
    RPFieldWriter f(writer, filter);
    f.Attr(30, t.filter->filter);
    block.Number(256, filter);
  }
  // The count is stored twice, at 234 and 242; the reader goes by the one at 234. It includes the
  // unused slot 0.
  auto columnCount = static_cast<std::int16_t>(t.columns.size());
  block.Int16(234, columnCount);
  block.Int16(242, columnCount);
  for (std::size_t i = 0; i < t.columns.size(); ++i) {
    // Descriptor 2, for example, starts at 304 + 2 * 68 = 440.
    RPFieldWriter c = block.At(kTableHeadSize + kColumnSize * i);
    ColumnFields(c, t.columns[i]);
  }
  // What the source needs depends on its kind: a statement for SQL and procedures, a settings
  // block for web services. The reader makes the same choice from the kind at 292, which it has
  // read with the head values.
  if (t.sourceKind == SourceKind::Sql || t.sourceKind == SourceKind::Procedure) block.Text(108, t.retrieveStatement);
  if (t.sourceKind == SourceKind::WebService) {
    rpOwnedField(block, 264, t.webService, 40, [](auto& b, RPWebServiceSettings& s) { WebServiceFields(b, s); });
  }
  StoredRows(block, t);
}

// Reads into a new record and hands it over only at the end, so a form error on the way leaves the
// instance without a table, not with half of one.
void rpTableField(RPFieldReader& a, std::size_t at, std::unique_ptr<RPTableRecord>& table) {
  table.reset();
  const std::uint32_t number = a.Number(at);
  if (number == 0) return;
  RPBinReader& reader = a.Reader();
  reader.TakeOnce(number);
  RPFieldReader head(reader, number, kTableHeadSize);
  // The count is taken from the head before the descriptors are known to be there. At least 1 is
  // required because slot 0 is counted; 3 needs a block of 508 bytes.
  const std::int16_t columnCount = head.Get16(234);
  if (columnCount < 1 || head.Size() < kTableHeadSize + kColumnSize * static_cast<std::size_t>(columnCount)) {
    throw RPFormError{};
  }
  auto t = std::make_unique<RPTableRecord>();
  t->instance = reader.instance;
  TableValues(head, *t);
  // The stored byte could be any number, and later choices depend on the kind, so values outside
  // the enumeration are refused.
  if (t->sourceKind < SourceKind::None || t->sourceKind > SourceKind::WebService) throw RPFormError{};
  if (const std::uint32_t list = head.Number(156)) {
    reader.TakeOnce(list);
    RPFieldReader l(reader, list, 4);
    const std::int16_t count = l.Get16(0);
    // The list is opened for its 4-byte head and then measured against its own count before the
    // vector is sized.
    if (count < 0 || l.Size() < 4 + 4 * static_cast<std::size_t>(count)) throw RPFormError{};
    t->aggregates = std::make_unique<RPAggregateList>();
    l.Bool16(2, t->aggregates->cumulative);
    t->aggregates->aggregates.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < t->aggregates->aggregates.size(); ++i) l.Expr(4 + 4 * i, t->aggregates->aggregates[i]);
  }
  head.Text(20, t->updateTable);
  // The buffers themselves are not part of the block. They are made new and get the storage mode,
  // which the head values have already supplied.
  t->primary = std::make_unique<RPDataBuffer>();
  t->deleted = std::make_unique<RPDeleteBuffer>();
  // Made even when no filter was stored, so the filter read below has a place to go and the table
  // has all three buffers.
  t->filter = std::make_unique<RPFilterBuffer>();
  t->primary->storageMode = t->storageMode;
  t->deleted->storageMode = t->storageMode;
  t->filter->storageMode = t->storageMode;
  if (const std::uint32_t filter = head.Number(256)) {
    reader.TakeOnce(filter);
    RPFieldReader f(reader, filter, kFilterBlockSize);
    f.Attr(30, t->filter->filter);
  }
  t->columns.resize(static_cast<std::size_t>(columnCount));
  for (std::size_t i = 0; i < t->columns.size(); ++i) {
    RPFieldReader c = head.At(kTableHeadSize + kColumnSize * i);
    ColumnFields(c, t->columns[i]);
  }
  // Possible only now that the column count is known. With a count of 4 the valid keys are 1 to 3;
  // 0 is the unused slot.
  for (const std::int16_t key : t->keyColumns) {
    if (key < 1 || key >= columnCount) throw RPFormError{};
  }
  for (const RPPlaceholder& placeholder : t->placeholders) {
    // The argument is a zero-based index: with 2 retrieval arguments only 0 and 1 pass, and with
    // none any placeholder is refused.
    if (placeholder.argument < 0 || static_cast<std::size_t>(placeholder.argument) >= t->retrieveArgs.size()) {
      throw RPFormError{};
    }
  }
  for (const auto* method : {t->deleteMethod.get(), t->insertMethod.get(), t->updateMethod.get()}) {
    if (method == nullptr) continue;
    for (const RPUpdateArg& arg : method->arguments) reader.CheckColumn(arg.column);
  }
  if (t->sourceKind == SourceKind::Sql || t->sourceKind == SourceKind::Procedure) head.Text(108, t->retrieveStatement);
  if (t->sourceKind == SourceKind::WebService) {
    rpOwnedField(head, 264, t->webService, 40, [](auto& b, RPWebServiceSettings& s) { WebServiceFields(b, s); });
  }
  // Comes after the descriptors, which give the item count and the value types of each row.
  StoredRows(head, *t);
  t->nextViewNumber = 1;
  table = std::move(t);
}

}  // namespace rp
