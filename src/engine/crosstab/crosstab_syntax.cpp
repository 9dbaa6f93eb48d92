/*
 * Turns the build record of a crosstab into a column description and hands it, with a style text
 * and the retrieve arguments, to the syntax generator. One CrosstabWriter serves one call: Write
 * walks the build entries in order, row entries before value entries, and appends to a shared
 * description as it goes. Subtotals follow the value entry that closes a group and grand totals
 * come last, since both look back at entries already appended. Without a model, source columns and
 * looks come from the definition's table; with one, they come from matching columns of the model
 * instance's table. The walk also writes the source columns back into the build.
 */
#include "engine/crosstab/crosstab_syntax.h"

#include <algorithm>
#include <string>

#include "engine/core/instance.h"
#include "engine/crosstab/crosstab_build.h"
#include "engine/crosstab/crosstab_model.h"
#include "engine/crosstab/crosstab_names.h"
#include "engine/crosstab/crosstab_object_attributes.h"
#include "engine/data/table.h"
#include "engine/data/table_record.h"
#include "engine/generate/syntax_generation.h"
#include "engine/gobs/crosstab_gob.h"
#include "engine/gobs/object_record.h"
#include "runtime/syntax/syntax_escape.h"
#include "runtime/text/label_from_name.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

std::u16string SourceText(const AttrRef& list) {
  return list ? list->source : std::u16string();
}

// Sizes row and value entries by their type. Subtotals and grand totals do not go through here;
// they set a fixed length of 30.
std::int32_t LengthOf(std::uint8_t type) {
  switch (static_cast<ColumnType>(type)) {
    case ColumnType::Number:
    case ColumnType::Decimal:
    case ColumnType::Real:
    case ColumnType::Long:
    case ColumnType::ULong:
      return 15;
    default:
      return 20;
  }
}

// A type has an odd base code and its list form takes the next number: a Number argument gives 1,
// a list of them 2, a String 3, a list of strings 4. A type outside the switch gives 0, list or
// not.
int ArgumentCode(const RPRetrieveArg& argument) {
  const int list = argument.isList ? 1 : 0;
  switch (argument.type) {
    case ArgumentType::String:
      return 3 + list;
    case ArgumentType::Number:
      return 1 + list;
    case ArgumentType::DateTime:
      return 5 + list;
    case ArgumentType::Date:
      return 7 + list;
    case ArgumentType::Time:
      return 9 + list;
    case ArgumentType::Decimal:
      return 11 + list;
  }
  return 0;
}

std::u16string Escaped(std::u16string_view text) {
  return runtime::EscapeSyntaxText(text);
}

// One generation: the build, the definition and (regeneration) the model, with the names taken so far.
class CrosstabWriter {
 public:
  // columns_, rows_ and values_ are references into lists_, so lists_ must stay declared, and
  // thereby initialised, ahead of them. The cast to RPCrosstabPart is unchecked: the build's
  // crosstab object must hold a part of that type.
  CrosstabWriter(RPInstance& definition, RPCrosstabBuild& build, const RPCrosstabModel* model)
      : definition_(definition),
        build_(build),
        model_(model),
        part_(static_cast<RPCrosstabPart&>(*build.crosstab->part)),
        lists_(rpCrosstabListsOf(build)),
        columns_(lists_.columns),
        rows_(lists_.rows),
        values_(lists_.values) {}

  RPCrosstabSyntax Write();

 private:
  // The table that an entry's source column number counts in. Holder and DecimalsOf must both read
  // it, because the same number means another column in the other table.
  const RPTableRecord& SourceTable() const { return model_ != nullptr ? *model_->instance->table : *definition_.table; }
  // The holder of a source column's object, in column or computed-field form.
  std::optional<RPGenSourceAttributes> Holder(std::int16_t column, bool compute) const;
  std::int16_t DecimalsOf(std::int16_t column) const;
  // An index beyond the list gives 0 places. That also covers a negative column number, which the
  // cast to an unsigned index turns into a huge one.
  static std::int16_t ModelPlaces(const std::vector<std::int16_t>& places, std::size_t index) {
    return index < places.size() ? places[index] : std::int16_t{0};
  }
  // Regeneration: the previous result column that entry k stands for; sets the entry's source column.
  const RPColumnDef* Match(std::int32_t k, RPCrosstabEntry& entry);
  void RowEntry(std::int32_t k, RPCrosstabEntry& entry);
  void ValueEntry(std::int32_t k, RPCrosstabEntry& entry);
  void Subtotals(std::int32_t k, const RPCrosstabEntry& entry, std::size_t valueIndex);
  void GrandTotals();
  std::u16string StyleText() const;

  RPInstance& definition_;
  RPCrosstabBuild& build_;
  const RPCrosstabModel* model_;
  RPCrosstabPart& part_;
  const RPCrosstabLists lists_;
  const std::vector<const RPAttrValue*>&columns_, &rows_, &values_;
  RPGenDescription description_;
  RPCrosstabNameSet names_;
  // Position in the description of each build entry. The two numberings drift apart once subtotals
  // are inserted: with a single subtotal behind entry 2, entry 3 sits at description position 4.
  std::vector<std::int32_t> entryColumns_;
  // Index of the first value entry, and so also the number of row entries. Write sets it before
  // the walk, since matching, value indexes and totals are computed from it.
  std::int32_t R_ = 0;
};

std::optional<RPGenSourceAttributes> CrosstabWriter::Holder(std::int16_t column, bool compute) const {
  const RPTableRecord& table = SourceTable();
  // Columns count from 1 and 0 stands for none, so an entry without a source column ends here and
  // gets no source attributes.
  if (column < 1 || column >= table.ColumnCount()) {
    return std::nullopt;
  }
  const RPObjectRecord* object = table.columns[static_cast<std::size_t>(column)].columnObject;
  if (object == nullptr || object->kind != ObjectKind::Column || object->part == nullptr) {
    return std::nullopt;
  }
  return compute ? rpCrosstabComputeAttributes(*object) : rpCrosstabColumnAttributes(*object);
}

std::int16_t CrosstabWriter::DecimalsOf(std::int16_t column) const {
  const RPTableRecord& table = SourceTable();
  // The same range rule as in Holder; a missing source column counts as 0 decimal places.
  if (column < 1 || column >= table.ColumnCount()) {
    return 0;
  }
  return table.columns[static_cast<std::size_t>(column)].decimals;
}

const RPColumnDef* CrosstabWriter::Match(std::int32_t k, RPCrosstabEntry& entry) {
  // Without a previous result to compare with there is no match, and callers treat the entry as
  // new.
  if (model_ == nullptr || model_->previousValueCount == 0 || model_->instance == nullptr || !model_->instance->table) {
    return nullptr;
  }
  const RPTableRecord& table = *model_->instance->table;
  const auto V = static_cast<std::int32_t>(values_.size());
  for (int c = 1; c < table.ColumnCount(); ++c) {
    const RPColumnDef& column = table.columns[static_cast<std::size_t>(c)];
    const std::int32_t v = column.crosstabValue;
    // A column matches when its value number is k + 1. A value entry may also take the column of
    // the same value in an earlier group, so that new groups inherit a look: with V = 2 and k = 5
    // the numbers 6, 4 and 2 pass, and 5 does not. The V > 0 test must stand before the remainder,
    // which would otherwise divide by zero.
    const bool passes = v != 0 && (v == k + 1 || (k >= R_ && column.number > model_->previousRowCount && v < k + 1 &&
                                                  V > 0 && (k + 1 - v) % V == 0));
    if (!passes) {
      continue;
    }
    // Set before the object test, so a passing column without an object still leaves its number in
    // the entry even if the search then returns nothing. The first passing column that has an
    // object ends the search.
    entry.sourceColumn = static_cast<std::int16_t>(c);
    if (column.columnObject != nullptr) {
      return &column;
    }
  }
  return nullptr;
}

void CrosstabWriter::RowEntry(std::int32_t k, RPCrosstabEntry& entry) {
  // For a row entry valueColumn is a zero-based index into the row fields; out of range, the entry
  // has no field and is labelled with its own value text.
  const RPAttrValue* field = entry.valueColumn >= 0 && static_cast<std::size_t>(entry.valueColumn) < rows_.size()
                                 ? rows_[entry.valueColumn]
                                 : nullptr;
  RPGenDescEntry out;
  std::u16string name = entry.valueText;
  // A new row field of a regeneration takes the places of its source column.
  std::optional<std::int16_t> places;
  if (model_ != nullptr) {
    if (const RPColumnDef* previous = Match(k, entry)) {
      out.source = Holder(entry.sourceColumn, false);
      // A static crosstab takes the looks of the matched column but still names the entry from its
      // value text.
      if (part_.dynamic) {
        name = previous->name;
      }
    } else {
      places = ModelPlaces(model_->rowDecimals, static_cast<std::size_t>(entry.valueColumn));
    }
  } else if (field != nullptr) {
    entry.sourceColumn = rpCrosstabSourceColumn(*definition_.table, *field);
    out.source = Holder(entry.sourceColumn, false);
  }
  out.dbname = names_.Take(name, u"val");
  if (entry.plainName) {
    out.label = runtime::shLabelFromName(entry.valueText);
  } else {
    out.label = field != nullptr ? field->source : entry.valueText;
  }
  out.type = static_cast<std::uint8_t>(entry.kind);
  out.length = LengthOf(out.type);
  if (entry.kind == ColumnType::Decimal) {
    // Places from the model win when they were set above; otherwise the source column decides,
    // with 0 when there is none.
    out.decimals = places.value_or(DecimalsOf(entry.sourceColumn));
  }
  description_.entries.push_back(std::move(out));
}

void CrosstabWriter::ValueEntry(std::int32_t k, RPCrosstabEntry& entry) {
  // For value entries valueColumn counts from 1 and runs on after the row columns: with R_ = 2 the
  // first value has valueColumn 3 and index 0. A smaller number wraps to a huge index and fails
  // the bounds test, leaving the entry without a value.
  const std::size_t valueIndex = static_cast<std::size_t>(entry.valueColumn - R_ - 1);
  const RPAttrValue* value = valueIndex < values_.size() ? values_[valueIndex] : nullptr;
  const std::u16string text = value != nullptr ? value->source : std::u16string();
  RPGenDescEntry out;
  std::optional<std::u16string> previousName;
  // A new value of a regeneration takes the places of its source column.
  std::optional<std::int16_t> places;
  if (model_ != nullptr) {
    if (const RPColumnDef* previous = Match(k, entry)) {
      out.source = Holder(entry.sourceColumn, false);
      if (part_.dynamic) {
        previousName = previous->name;
      }
    } else {
      places = ModelPlaces(model_->valueDecimals, valueIndex);
    }
  } else if (value != nullptr) {
    entry.sourceColumn = rpCrosstabSourceColumn(*definition_.table, *value);
    out.source = Holder(entry.sourceColumn, false);
  }
  out.dbname = names_.Take(previousName ? *previousName : rpCrosstabValueName(text), u"val");
  // The entry's own text is offered for the label only when there is at most one value; with
  // several, the label is built from the value's source text alone.
  out.label = rpCrosstabValueLabel(values_.size() <= 1 ? &entry.valueText : nullptr, text);
  out.type = static_cast<std::uint8_t>(entry.kind);
  out.length = LengthOf(out.type);
  if (entry.kind == ColumnType::Decimal) {
    out.decimals = places.value_or(DecimalsOf(entry.sourceColumn));
  }
  description_.entries.push_back(std::move(out));
}

void CrosstabWriter::Subtotals(std::int32_t k, const RPCrosstabEntry& entry, std::size_t valueIndex) {
  const auto F = static_cast<std::int32_t>(columns_.size());
  const auto V = static_cast<std::int32_t>(values_.size());
  for (std::int32_t m = 1; m <= entry.groupEnds; ++m) {
    // Group end m closes the level m steps outside the innermost one. With three column fields and
    // groupEnds = 2, m = 1 gives level 1 and m = 2 gives level 0. The innermost level never gets a
    // subtotal, and a single column field gives level -1 and stops at once.
    const std::int32_t level = F - 1 - m;
    if (level < 0 || static_cast<std::size_t>(level) >= entry.items.size()) {
      break;
    }
    const RPCrosstabHeaderItem& header = entry.items[static_cast<std::size_t>(level)];
    // The columns keep their header values with a tab made a blank, and the subtotal compares against them.
    std::u16string headerText = !header.joined.empty() ? header.joined : header.text;
    std::replace(headerText.begin(), headerText.end(), u'\t', u' ');
    for (std::int32_t v = 0; v < V; ++v) {
      const std::u16string& text = values_[static_cast<std::size_t>(v)]->source;
      // Values that are not aggregates get no subtotal, but v still counts them, so the value
      // number in the expression stays that of the full value list.
      if (!rpCrosstabIsAggregateValue(text)) {
        continue;
      }
      RPGenDescEntry out;
      const std::u16string base = rpCrosstabValueName(text);
      out.dbname = names_.Take(std::u16string(rpCrosstabFunctionName(text)) + u"_" + base, u"comp");
      out.label = u" ";
      // Assumes that k is the last value entry of its group, with the V entries of the group side
      // by side: for k = 5 and V = 2, value 0 is entry 4 and value 1 is entry 5.
      const std::int32_t sameGroup = k - V + 1 + v;
      const RPCrosstabEntry& source = sameGroup >= 0 && sameGroup < build_.EntryCount()
                                          ? build_.entries[static_cast<std::size_t>(sameGroup)]
                                          : entry;
      out.type = static_cast<std::uint8_t>(source.kind);
      out.length = 30;
      if (model_ != nullptr) {
        // A subtotal looks like the column of the value it totals in this group (not like the group's last value
        // column, which would lend every subtotal its format and font).
        const std::size_t totalled = sameGroup >= R_ && sameGroup <= k
                                         ? static_cast<std::size_t>(entryColumns_[static_cast<std::size_t>(sameGroup)])
                                         : valueIndex;
        // The holder is a reference into the description's entries, so it must be copied before
        // the push_back below, which may move them.
        if (const auto& holder = description_.entries[totalled].source) {
          out.source = *holder;
          // Clears the edit flags in the copy; the value column keeps its own.
          out.source->editFlags = 0;
        }
      } else if (const std::int16_t column = rpCrosstabSourceColumn(*definition_.table, *values_[v]); column != 0) {
        out.source = Holder(column, true);
      }
      // The header is a text of the expression language inside a text of the object syntax: escaped for both.
      out.expression = u"crosstab" + rpCrosstabTotalFunction(text) + u"(" + runtime::shNumberText(v + 1) + u", " +
                       runtime::shNumberText(m + 1) + u", ~\"" + Escaped(Escaped(headerText)) + u"~\")";
      description_.entries.push_back(std::move(out));
    }
  }
}

// Must run after the walk, because in a regeneration it copies looks from value entries already in
// the description.
void CrosstabWriter::GrandTotals() {
  const auto V = static_cast<std::int32_t>(values_.size());
  for (std::int32_t v = 0; v < V; ++v) {
    const std::u16string& text = values_[static_cast<std::size_t>(v)]->source;
    if (!rpCrosstabIsAggregateValue(text)) {
      continue;
    }
    RPGenDescEntry out;
    out.dbname = names_.Take(
        u"grand_" + std::u16string(rpCrosstabFunctionName(text)) + u"_" + rpCrosstabValueName(text), u"comp");
    out.label = V == 1 ? u"Grand Total " : u" ";
    // The entry of this value in the first column group. Subtotals are placed only behind a
    // group's last value, so here the build index and the description index are still equal and
    // one number serves both lists.
    const std::size_t first = static_cast<std::size_t>(R_ + v);
    out.type = first < build_.entries.size() ? static_cast<std::uint8_t>(build_.entries[first].kind) : 2;
    out.length = 30;
    if (model_ != nullptr) {
      if (first < description_.entries.size() && description_.entries[first].source) {
        out.source = description_.entries[first].source;
        out.source->editFlags = 0;
      }
    } else if (const std::int16_t column = rpCrosstabSourceColumn(*definition_.table, *values_[v]); column != 0) {
      out.source = Holder(column, true);
    }
    out.expression = u"crosstab" + rpCrosstabTotalFunction(text) + u"(" + runtime::shNumberText(v + 1) + u")";
    description_.entries.push_back(std::move(out));
  }
}

std::u16string CrosstabWriter::StyleText() const {
  const auto F = static_cast<std::int32_t>(columns_.size());
  const auto V = static_cast<std::int32_t>(values_.size());
  std::vector<std::u16string> valueTexts;
  for (const RPAttrValue* value : values_) {
    valueTexts.push_back(value->source);
  }
  std::u16string sourceNames;
  if (const auto names = rpCrosstabSourceNames(*build_.crosstab)) {
    for (const std::u16string& name : *names) {
      if (!sourceNames.empty()) {
        sourceNames += u", ";
      }
      sourceNames += name;
    }
  }
  // The header count is one per column field plus one, and one more when there are several values:
  // two fields with three values give 4. The lists between quotes are escaped, since a bare quote
  // in a field text would end the attribute early.
  std::u16string style = u" style(type=crosstab headers = " + runtime::shNumberText(F + 1 + (V > 1 ? 1 : 0)) +
                         u") recordpane(crosstab.dynamic = " + (part_.dynamic ? u"yes" : u"no") + u" units=" +
                         runtime::shNumberText(static_cast<int>(definition_.units)) +
                         u")  crosstab(crosstabonly = yes numrows = " + runtime::shNumberText(R_) + u"  numcolumns = " +
                         runtime::shNumberText(F) + u" numvalues = " + runtime::shNumberText(V) + u" columns = \"";
  style += Escaped(SourceText(part_.columns));
  style += u"\" rows = \"";
  style += Escaped(SourceText(part_.rows));
  style += u"\" values = \"";
  style += Escaped(SourceText(part_.values));
  style += u"\" sourcenames = \"";
  style += Escaped(sourceNames);
  style += u"\" computations = ";
  style += rpCrosstabComputationsList(valueTexts);
  style += u") ";
  return style;
}

RPCrosstabSyntax CrosstabWriter::Write() {
  R_ = build_.firstValueEntry;
  const std::int32_t N = build_.EntryCount();
  const std::int32_t A = build_.headerIncrement;
  // Expected size of the whole description: entries, subtotals and grand totals. The loop below
  // stops at D - A, leaving room for the grand totals; with N = 6, two subtotals and A = 1 that is
  // 8 of 9.
  const std::int32_t D = N + build_.headerIncrementTotal + A;
  // Entries that the walk does not reach keep -1.
  entryColumns_.assign(static_cast<std::size_t>(N), -1);
  RPGenDescSettings& settings = description_.settings;
  settings.sourceInstance = model_ != nullptr ? model_->instance : &definition_;
  if (model_ != nullptr) {
    settings.hasCrosstabModel = true;
    settings.crosstabColumnsChanged = model_->columnsChanged;
    settings.crosstabValuesChanged = model_->valuesChanged;
  }
  rpCrosstabFillSettings(settings, definition_, columns_.size() == 1);
  // Web service settings and retrieve arguments come from the definition's table even when a model
  // supplies the looks.
  const RPTableRecord& table = *definition_.table;
  if (model_ == nullptr && table.webService) {
    const RPWebServiceSettings& s = *table.webService;
    description_.webService = RPGenWebService{s.assembly,          s.nameSpace,     s.className,       s.method,
                                              s.methodDefinition,  s.structureName, s.inputParameters, s.wsdl,
                                              s.resultSetParameter};
  }
  for (std::int32_t k = 0; k < N && static_cast<std::int32_t>(description_.entries.size()) < D - A; ++k) {
    RPCrosstabEntry& entry = build_.entries[static_cast<std::size_t>(k)];
    entry.sourceColumn = 0;
    // Recorded before the entry is appended, when the size equals its coming position. Subtotals
    // relies on this being filled for all entries up to k.
    entryColumns_[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(description_.entries.size());
    if (k < R_) {
      RowEntry(k, entry);
    } else {
      // Taken before ValueEntry appends, so it points at the value column itself and not at a
      // subtotal behind it.
      const std::size_t valueIndex = description_.entries.size();
      ValueEntry(k, entry);
      Subtotals(k, entry, valueIndex);
    }
  }
  if (A > 0) {
    GrandTotals();
  }
  RPCrosstabSyntax result;
  result.style = StyleText();
  std::vector<RPDefaultArgument> arguments;
  for (const RPRetrieveArg& argument : table.retrieveArgs) {
    arguments.push_back({argument.name, ArgumentCode(argument)});
  }
  const std::optional<std::u16string> retrieve = rpCrosstabRetrieveText(definition_);
  std::u16string error;
  result.syntax =
      rpSynGenerateFromDescription(description_, retrieve ? &*retrieve : nullptr, arguments, &result.style, error);
  // The description and the entry positions are moved out only after the generator has read the
  // description. The writer is spent afterwards, so Write can run once per object.
  result.description = std::move(description_);
  result.entryColumns = std::move(entryColumns_);
  return result;
}

}  // namespace

std::optional<std::u16string> rpCrosstabRetrieveText(const RPInstance& definition) {
  if (!definition.table || definition.table->retrieveStatement.empty()) {
    return std::nullopt;
  }
  // With a live table object the text is expanded by it; otherwise the stored statement is
  // returned as it stands.
  if (definition.table->table != nullptr) {
    return definition.table->table->ExpandRetrieveText();
  }
  return definition.table->retrieveStatement;
}

RPCrosstabSyntax rpCrosstabWriteSyntax(RPInstance& definition, RPCrosstabBuild& build, const RPCrosstabModel* model) {
  return CrosstabWriter(definition, build, model).Write();
}

}  // namespace rp
