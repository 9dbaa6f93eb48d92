/*
 * Reads and writes the documents of certain blob columns with a database statement per document,
 * apart from the rows' other values. SourceOf decides which columns qualify and supplies the table
 * and key clause, and Clause turns these into FROM and WHERE text filled with the row's own
 * values. rpRetrieveRowBlobs stores what it finds as items of the primary buffer; rpUpdateRowBlobs
 * sends back the items marked modified. Both return 0 at the first failure and do not undo the
 * columns already handled.
 */
#include "engine/data/blob_statements.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/drop_down_child_index.h"
#include "engine/data/table_record.h"
#include "engine/data/update_driver.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/ink_picture_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/table_blob_gob.h"
#include "runtime/db/db_transaction.h"

namespace rp {

namespace {

// A digit cannot start a name, so ":30" is no reference while ":#30" is. Code units from 128 up
// count as letters, which lets non-ASCII names through whole.
bool StartsName(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c >= 128;
}

// A "." ends a name: ":a.b" refers to a, and ".b" is copied as ordinary text.
bool InName(char16_t c) {
  return StartsName(c) || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$';
}

// The database table and key clause of the object that shows a statement blob column.
struct BlobSource {
  // The views own no text, so a BlobSource is good only while the object's part keeps its strings
  // unchanged.
  std::u16string_view table;
  std::u16string_view keyClause;
  // Set for an ink picture only, so it also tells the two object kinds apart.
  const RPInkPicturePart* ink = nullptr;
};

// Does not look at whether the column is dropped; callers that must skip dropped columns test that
// themselves.
std::optional<BlobSource> SourceOf(const RPColumnDef& column) {
  RPObjectRecord* object = column.columnObject;
  if (object == nullptr || object->part == nullptr || !IsBlobType(column.type)) return std::nullopt;
  if (object->kind == ObjectKind::TableBlob) {
    const auto& part = object->KindPart<RPTableBlobPart>();
    return BlobSource{part.table, part.keyClause, nullptr};
  }
  if (object->kind == ObjectKind::InkPicture) {
    const auto& part = object->KindPart<RPInkPicturePart>();
    return BlobSource{part.table, part.keyClause, &part};
  }
  return std::nullopt;
}

// A column name as the update writes it: the part after the last "." in the database's quoting.
std::u16string ColumnNameIn(const runtime::DbTransaction& db, std::u16string_view dbName) {
  const std::u16string_view last = db.Dialect().LastNamePart(dbName);
  std::u16string form = db.IdentifierForm(last);
  // An empty form falls back to the bare name, so the statement still names a column.
  return form.empty() ? std::u16string(last) : form;
}

// Unlike a column name, the table name is passed on whole and keeps its qualifying parts.
std::u16string TableNameIn(const runtime::DbTransaction& db, std::u16string_view table) {
  std::u16string form = db.Dialect().QualifiedNameForm(table);
  return form.empty() ? std::u16string(table) : form;
}

// " FROM table WHERE " and the expanded key clause.
std::optional<std::u16string> Clause(runtime::DbTransaction& db, const RPDataBuffer& buffer, std::int32_t row,
                                     const BlobSource& source, std::u16string& error) {
  std::u16string clause = u" FROM " + TableNameIn(db, source.table) + u" WHERE ";
  // The expansion appends to the text begun above: table emp with key "id = :id" and id 7 gives "
  // FROM emp WHERE id = 7" where the dialect leaves emp unquoted. On failure the half-built text
  // is discarded and only `error` reaches the caller.
  if (!rpExpandKeyClause(db, buffer, row, source.keyClause, clause, error)) return std::nullopt;
  return clause;
}

// Sets the instance's evaluation row for a while.
class EvaluationRow {
 public:
  // The old row is saved in the initializer list, before the body overwrites it.
  EvaluationRow(RPInstance& instance, std::int32_t row) : instance_(instance), saved_(instance.evaluationRow) {
    instance.evaluationRow = row;
  }
  EvaluationRow(const EvaluationRow&) = delete;
  EvaluationRow& operator=(const EvaluationRow&) = delete;
  // Runs on every way out of the scope, including the early return after a database error.
  ~EvaluationRow() { instance_.evaluationRow = saved_; }

 private:
  RPInstance& instance_;
  std::int32_t saved_;
};

}  // namespace

bool rpBlobAppendSqlValue(runtime::DbTransaction& db, const RPDataBuffer& buffer, std::int32_t row, int column,
                          std::u16string& out, std::u16string& error) {
  const RPTableRecord* table = buffer.Table();
  RPItemValue item;
  // The item access comes before `column` is used as an index below, so a column the buffer
  // refuses is written as NULL and never reaches table->columns.
  if (table == nullptr || buffer.GetItem(row, column, item) != ItemAccess::Done || IsNullItem(item)) {
    out += u"NULL";
    return true;
  }
  const RPColumnDef& def = table->columns[static_cast<std::size_t>(column)];
  const std::optional<runtime::DbValue> value = rpItemToDbValue(item, def);
  // A value that cannot be converted and one that has no literal end in the same error, with
  // nothing appended to `out`.
  std::optional<std::u16string> literal = value ? db.Dialect().Literal(*value) : std::nullopt;
  if (!literal) {
    error = u"The value of column " + def.name + u" cannot be written into a key clause.";
    return false;
  }
  out += *literal;
  return true;
}

// Scans the clause once, copying quoted strings and plain text and replacing references: "id = :id
// AND kind = ':x'" with id 7 becomes "id = 7 AND kind = ':x'". When it returns false, `out` keeps
// the text appended so far, so the caller has to discard it.
bool rpExpandKeyClause(runtime::DbTransaction& db, const RPDataBuffer& buffer, std::int32_t row,
                       std::u16string_view keyClause, std::u16string& out, std::u16string& error) {
  const RPTableRecord* table = buffer.Table();
  std::size_t i = 0;
  const std::size_t n = keyClause.size();
  // A zero character ends the clause even when the view is longer.
  while (i < n && keyClause[i] != 0) {
    const char16_t c = keyClause[i];
    if (c == u'\'') {
      // A quoted string is copied whole; a doubled quote stays in it.
      out += c;
      for (++i; i < n && keyClause[i] != 0; ++i) {
        out += keyClause[i];
        if (keyClause[i] != u'\'') continue;
        // Taking both quotes of a pair here keeps the second from ending the string, so 'it''s' is
        // copied as one.
        if (i + 1 < n && keyClause[i + 1] == u'\'') {
          out += keyClause[++i];
          continue;
        }
        // The break skips the loop's own increment, so the closing quote is stepped over here.
        ++i;
        break;
      }
      continue;
    }
    // A colon before anything else is plain text, as in "10:30".
    if (c == u':' && i + 1 < n && (StartsName(keyClause[i + 1]) || keyClause[i + 1] == u'#')) {
      ++i;
      if (keyClause[i] == u'#') ++i;
      const std::size_t start = i;
      if (i < n) ++i;  // the name's first character, whatever it is
      while (i < n && InName(keyClause[i])) ++i;
      const std::u16string_view name = keyClause.substr(start, i - start);
      int column = 0;
      // After "#" a name is accepted too, so ":#id" works like ":id". Column 0 stands for "not
      // found" in both branches.
      if (!name.empty() && StartsName(name.front())) {
        column = table != nullptr ? rpTableColumnByName(*table, name) : 0;
      } else {
        for (char16_t d : name) {
          // Testing the bound before multiplying keeps the number at 1000009 or less, well inside
          // an int. "12" goes 1, then 1 * 10 + 2 = 12; "12a" falls back to 0.
          if (d < u'0' || d > u'9' || column > 100000) {
            column = 0;
            break;
          }
          column = column * 10 + (d - u'0');
        }
      }
      // Index 0 is the row column and is not a valid target. For an unknown name nothing is
      // appended, so "id = :nope" becomes "id = ".
      if (table != nullptr && column >= 1 && column < table->ColumnCount() &&
          !rpBlobAppendSqlValue(db, buffer, row, column, out, error)) {
        return false;
      }
      continue;
    }
    out += c;
    ++i;
  }
  return true;
}

bool rpIsStatementBlobColumn(const RPColumnDef& column) {
  return SourceOf(column).has_value() && !column.IsDropped();
}

BlobKeeping rpBlobKeeping(const RPColumnDef& column) {
  const std::optional<BlobSource> source = SourceOf(column);
  if (!source) return BlobKeeping::Memory;
  return source->ink != nullptr ? BlobKeeping::Ink : BlobKeeping::File;
}

// The key clause is filled from the row's own items, so its ordinary columns must be in the
// primary buffer before this is called. A table without blob columns counts as done.
int rpRetrieveRowBlobs(RPInstance& instance, runtime::DbTransaction& db, std::int32_t row, std::u16string& error) {
  RPTableRecord* table = instance.table.get();
  if (table == nullptr || table->primary == nullptr || table->blobColumns == 0) return 1;
  RPDataBuffer& buffer = *table->primary;
  for (int c = 1; c < table->ColumnCount(); ++c) {
    const RPColumnDef& def = table->columns[static_cast<std::size_t>(c)];
    const std::optional<BlobSource> source = def.IsDropped() ? std::nullopt : SourceOf(def);
    if (!source) continue;
    const std::optional<std::u16string> clause = Clause(db, buffer, row, *source, error);
    if (!clause) return 0;
    std::optional<runtime::DbBytes> bytes;
    const std::u16string column = ColumnNameIn(db, def.dbName.empty() ? std::u16string_view(def.name) : def.dbName);
    const std::int32_t code = db.SelectBlob(column, TableNameIn(db, source->table), *clause, bytes);
    // Finding no row is not an error here: `bytes` stays empty and the column is treated as having
    // no document.
    if (code != runtime::kDbOk && code != runtime::kDbNoRow) {
      error = db.ErrorText();
      return 0;
    }
    std::vector<std::uint8_t> background;
    if (source->ink != nullptr && source->ink->backImage) {
      // The expression yields the name of the background's column and may depend on the row, so it
      // is evaluated for the row being read. The second read reuses the same clause and thus the
      // same key.
      const EvaluationRow evaluation(instance, row);
      const std::u16string name = rpEvalToText(instance, source->ink->backImage.get());
      if (!name.empty()) {
        std::optional<runtime::DbBytes> image;
        const std::int32_t imageCode =
            db.SelectBlob(ColumnNameIn(db, name), TableNameIn(db, source->table), *clause, image);
        if (imageCode != runtime::kDbOk && imageCode != runtime::kDbNoRow) {
          error = db.ErrorText();
          return 0;
        }
        if (image) background = std::move(*image);
      }
    }
    // With neither document nor background the item is left as it is. A background alone still
    // makes an item, one without a document.
    if (!bytes && background.empty()) continue;
    auto item = std::make_shared<RPBlobValue>();
    // A file that cannot be written leaves the document in memory, where every reader finds it as well.
    if (bytes) item->SetDocument(std::move(*bytes), rpBlobKeeping(def));
    if (!background.empty()) item->SetBackground(std::move(background));
    item->rowIndex = row;
    buffer.PutItem(row, c, std::move(item));
  }
  return 1;
}

namespace {

// The row's document of a statement blob column when it is marked modified; null otherwise.
std::shared_ptr<RPBlobValue> ModifiedDocument(const RPDataBuffer& buffer, std::int32_t row, int column) {
  RPItemValue item;
  if (buffer.GetItem(row, column, item) != ItemAccess::Done) return nullptr;
  auto* held = std::get_if<std::shared_ptr<RPBlobValue>>(&item);
  // Returns a share in the ownership, so the document outlives the local item.
  return held != nullptr && *held != nullptr && (*held)->modified ? *held : nullptr;
}

}  // namespace

// Applies the same column and document tests as rpUpdateRowBlobs, so true means that an update has
// something to write. The database is not asked.
bool rpRowBlobsModified(const RPTableRecord& table, const RPDataBuffer& buffer, std::int32_t row) {
  if (table.blobColumns == 0) return false;
  for (int c = 1; c < table.ColumnCount(); ++c) {
    if (rpIsStatementBlobColumn(table.columns[static_cast<std::size_t>(c)]) && ModifiedDocument(buffer, row, c)) {
      return true;
    }
  }
  return false;
}

// The modified mark is not cleared here, so a second call writes the same documents again while it
// is set.
int rpUpdateRowBlobs(RPTableRecord& table, runtime::DbTransaction& db, const RPDataBuffer& buffer, std::int32_t row,
                     std::u16string& statement, std::u16string& error) {
  if (table.blobColumns == 0) return 1;
  for (int c = 1; c < table.ColumnCount(); ++c) {
    const RPColumnDef& def = table.columns[static_cast<std::size_t>(c)];
    const std::optional<BlobSource> source = def.IsDropped() ? std::nullopt : SourceOf(def);
    if (!source) continue;
    const std::shared_ptr<RPBlobValue> document = ModifiedDocument(buffer, row, c);
    if (document == nullptr) continue;
    // The key uses the values the buffer gives now, so the database must already hold the row
    // under them, as it does for a new row once that is inserted.
    const std::optional<std::u16string> clause = Clause(db, buffer, row, *source, error);
    if (!clause) {
      // There is no expanded clause to show at this point, so the report carries the key clause as
      // it was defined.
      statement = u"UPDATEBLOB " + std::u16string(source->keyClause);
      return 0;
    }
    // A document whose file can no longer be read fails the row: writing nothing would wipe the stored one.
    const std::optional<std::vector<std::uint8_t>> bytes = document->Document();
    if (!bytes) {
      error = u"The document of column " + def.name + u" cannot be read back from its temporary file.";
      statement = u"UPDATEBLOB " + *clause;
      return 0;
    }
    const std::u16string column = ColumnNameIn(db, def.dbName.empty() ? std::u16string_view(def.name) : def.dbName);
    const std::int32_t code = db.UpdateBlob(column, TableNameIn(db, source->table), *clause, *bytes);
    if (code == runtime::kDbOk) continue;
    // A missing row is a failure here, unlike in the retrieve, because the document would be
    // stored nowhere.
    error = code == runtime::kDbNoRow ? std::u16string(kBlobRowMissingMessage) : db.ErrorText();
    // For a missing row no database text goes in between, which gives for example "UPDATEBLOB
    // FROM emp WHERE id = 7".
    statement = u"UPDATEBLOB " + (code == runtime::kDbNoRow ? std::u16string() : db.ErrorText()) + *clause;
    return 0;
  }
  return 1;
}

}  // namespace rp
