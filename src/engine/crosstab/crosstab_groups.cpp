// The groups of a crosstab copied into its definition, and kept over a rebuild with the objects of their bands.
#include "engine/crosstab/crosstab_rebuild.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/band_match.h"
#include "engine/core/dependencies.h"
#include "engine/core/group.h"
#include "engine/core/recordpane.h"
#include "engine/crosstab/crosstab_copy.h"
#include "engine/crosstab/crosstab_result_record.h"
#include "engine/crosstab/crosstab_texts.h"
#include "engine/data/drop_down_child_index.h"
#include "engine/expr/aggregate_cache.h"
#include "engine/expr/expr_tree.h"
#include "engine/gobs/attribute_slots.h"
#include "engine/gobs/band_background.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/crosstab_gob.h"
#include "engine/layout/grid_layout.h"
#include "runtime/text/text_basics.h"

namespace rp {

using namespace crosstab_copy;

namespace {

// A copy of `model`, a group of `source`, for `instance`: a by-column is the instance's column of the same name and
// a by-expression or sort key is compiled against the instance's columns for the kind its text gives; null when none
// of its by-items stands there.
std::unique_ptr<RPGroupRecord> CopyGroupRecord(RPInstance& instance, const RPInstance& source,
                                               const RPGroupRecord& model) {
  auto group = std::make_unique<RPGroupRecord>();
  group->level = model.level;
  for (const RPGroupBy& by : model.by) {
    if (by.expression) {
      if (AttrRef expression = rpMatchingValue(instance, by.expression, false)) group->by.push_back({0, expression});
    } else if (source.table != nullptr && instance.table != nullptr && by.column > 0 &&
               by.column < source.table->ColumnCount()) {
      const int column =
          rpTableColumnByName(*instance.table, source.table->columns[static_cast<std::size_t>(by.column)].name);
      if (column > 0) group->by.push_back({static_cast<std::int16_t>(column), nullptr});
    }
  }
  if (group->by.empty()) return nullptr;
  if (model.header) group->header = CopyBandRecord(instance, *model.header);
  if (model.trailer) group->trailer = CopyBandRecord(instance, *model.trailer);
  group->newPage = model.newPage;
  group->resetPageCount = model.resetPageCount;
  group->headerSuppress = model.headerSuppress;
  group->hasSort = model.hasSort;
  for (const RPSortKey& key : model.sortKeys) {
    group->sortKeys.push_back({rpMatchingValue(instance, key.key, false), key.direction});
  }
  return group;
}

// The group objects, group-break keys and band heights after the instance's group list changed.
void GroupsChanged(RPRecordpane& presentation) {
  RPInstance& instance = presentation.Instance();
  if (instance.aggregateCache != nullptr) instance.aggregateCache->SetGroupKeysOf(instance);
  rpSumGroupHeaderHeights(instance);
  presentation.RemakeGroups();
  presentation.RebuildNameTables();
}

// The source texts of a group's by-items, to tell two groups on the same items apart from others.
std::vector<std::u16string> ByTexts(const RPInstance& instance, const RPGroupRecord& group) {
  std::vector<std::u16string> texts;
  for (const RPGroupBy& by : group.by) {
    if (by.expression) {
      texts.push_back(by.expression->source);
    } else if (instance.table != nullptr && by.column > 0 && by.column < instance.table->ColumnCount()) {
      texts.push_back(instance.table->columns[static_cast<std::size_t>(by.column)].name);
    }
  }
  return texts;
}

// The x value of a record through its kind's geometry rows; null for a line (its ends are its place) and for a kind
// without one.
AttrRef* XSlot(RPObjectRecord& record) {
  const GobKindTable* table = rpGobKindTable(record.kind);
  if (table == nullptr || record.kind == ObjectKind::Line) return nullptr;
  for (const GobRow& row : table->rows) {
    if (row.geometry == GobGeometry::X && row.slot != nullptr) return row.slot(record, false);
  }
  return nullptr;
}

// The object that leads the grid column of `instance` in which `object` stands; null when it stands in none.
const RPObjectRecord* LeaderOf(const RPInstance& instance, const RPObjectRecord& object) {
  if (instance.gridLayout == nullptr) return nullptr;
  for (std::size_t i = 0; i < instance.gridLayout->InUse(); ++i) {
    const RPGridLayout::Entry& entry = instance.gridLayout->EntryAt(i);
    if (std::find(entry.stacked.begin(), entry.stacked.end(), &object) != entry.stacked.end()) return entry.leading;
  }
  return nullptr;
}

// `text` (an expression) with the number of every "group N" outside quotes as `numbers` gives it (old to new,
// from 1); a number that `numbers` does not hold becomes 0, which names no group.
std::u16string RenumberGroups(std::u16string_view text, const std::map<std::int32_t, std::int32_t>& numbers) {
  const auto isName = [](char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$' ||
           c == u'#' || c == u'%';
  };
  const auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  std::u16string out;
  char16_t quote = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char16_t c = text[i];
    if (quote != 0 || c == u'"' || c == u'\'') {
      if (quote == 0) {
        quote = c;
      } else if (c == u'~' && i + 1 < text.size()) {
        out += text[i++];
      } else if (c == quote) {
        quote = 0;
      }
      out += text[i++];
      continue;
    }
    if (!isName(c)) {
      out += text[i++];
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && isName(text[end])) ++end;
    const std::u16string_view word = text.substr(i, end - i);
    out += word;
    i = end;
    if (!runtime::shEqualsKeyword(word, u"group")) continue;
    std::size_t digits = i;
    while (digits < text.size() && (text[digits] == u' ' || text[digits] == u'\t')) ++digits;
    std::size_t last = digits;
    while (last < text.size() && isDigit(text[last]) && last - digits < 6) ++last;
    if (last == digits || (last < text.size() && isName(text[last]))) continue;
    std::int32_t number = 0;
    for (std::size_t d = digits; d < last; ++d) number = number * 10 + (text[d] - u'0');
    const auto found = numbers.find(number);
    out += text.substr(i, digits - i);
    out += runtime::shNumberText(found != numbers.end() ? found->second : 0);
    i = last;
  }
  return out;
}

// The values of a copy that hold expressions, compiled again against `instance`'s columns and groups (a value
// several attributes share stays shared), the groups they name renumbered by `groups`, and its x moved by `shift`
// when that is not 0. False when a value does not compile there: it names what the instance does not have.
bool CompileCopyValues(RPInstance& instance, RPObjectRecord& record, std::int32_t shift,
                       const std::map<std::int32_t, std::int32_t>& groups) {
  RPExprContext& context = instance.exprContext != nullptr ? *instance.exprContext : rpBuildExprContext(instance);
  const RPGobParts parts = record.part ? static_cast<RPGobKindPart&>(*record.part).Parts() : RPGobParts{};
  AttrRef* computed = record.kind == ObjectKind::Compute ? &record.KindPart<RPComputePart>().expression : nullptr;
  AttrRef* x = shift != 0 ? XSlot(record) : nullptr;
  std::map<const RPAttrValue*, AttrRef> owned;  // by the template's value
  bool compiled = true;
  rpForEachAttributeSlot(record, [&](AttrRef& slot) {
    if (!slot || !compiled) return;
    const RPAttrValue& value = *slot;
    const bool reads = value.expression != nullptr || !value.children.empty();
    if (!reads && &slot != x) return;  // a constant stays shared
    if (&slot != x) {
      if (const auto known = owned.find(slot.get()); known != owned.end()) {
        slot = known->second;
        return;
      }
    }
    AttrRef own = rpExprCopyHolder(value);
    if (own && &slot == x) {
      own->source = runtime::shNumberText(value.constantLong + shift);
    } else if (own) {
      // A value written as "constant<TAB>expression" has its groups in the expression.
      const std::size_t tab = own->source.find(u'\t');
      const std::size_t from = tab == std::u16string::npos ? 0 : tab + 1;
      own->source = own->source.substr(0, from) + RenumberGroups(std::u16string_view(own->source).substr(from), groups);
    }
    if (own) rpAttrExprRecompile(context, own, &slot != computed);
    if (!own) {
      compiled = false;
      return;
    }
    if (&slot == parts.format) own->unitKind = value.unitKind;  // the format goes on formatting the type it did
    if (&slot != x) owned.emplace(slot.get(), own);
    slot = std::move(own);
  });
  return compiled;
}

// Copies the objects of `from`, a group band of `previous`, into `to`, the same group's band in the regenerated
// definition `instance`. Each is copied by kind with a name of its own; a column object shows the column of the
// same name; values with expressions are compiled again against the new columns, and an object under a column or
// computed field of the old grid goes under the one of the same name in the new grid. An object that names what
// the new definition no longer has is left out.
void KeepBandObjects(RPInstance& instance, const RPInstance& previous, const RPBandRecord& from, RPBandRecord& to,
                     const std::map<std::int32_t, std::int32_t>& groups, std::set<std::u16string>& names) {
  RPRecordpane& presentation = *instance.presentation;
  for (const auto& model : from.objects) {
    std::unique_ptr<RPObjectRecord> record = rpCrosstabCopyRecord(*model);
    if (record == nullptr) continue;
    if (record->kind == ObjectKind::Column) {
      auto& part = record->KindPart<RPColumnPart>();
      const int column = previous.table != nullptr && instance.table != nullptr && part.column > 0 &&
                                 part.column < previous.table->ColumnCount()
                             ? rpTableColumnByName(*instance.table,
                                                   previous.table->columns[static_cast<std::size_t>(part.column)].name)
                             : 0;
      if (column <= 0) continue;
      part.column = static_cast<std::int16_t>(column);
    }
    std::int32_t shift = 0;
    if (const RPObjectRecord* leader = LeaderOf(previous, *model); leader != nullptr && !leader->name.empty()) {
      RPObjectRecord* now = presentation.LookupRecord(leader->name);
      AttrRef* was = XSlot(const_cast<RPObjectRecord&>(*leader));
      AttrRef* is = now != nullptr && now->kind == leader->kind ? XSlot(*now) : nullptr;
      if (was != nullptr && *was && is != nullptr && *is) shift = (*is)->constantLong - (*was)->constantLong;
    }
    if (!CompileCopyValues(instance, *record, shift, groups)) continue;
    if (!model->name.empty()) {
      const auto taken = [&](const std::u16string& name) {
        return names.count(name) > 0 || presentation.LookupRecord(name) != nullptr;
      };
      std::u16string name = model->name;
      for (std::int64_t n = 1; taken(name); ++n) name = model->name + u"_" + runtime::shNumberText(n);
      names.insert(name);
      record->name = std::move(name);
      ++instance.namedObjectCount;
    }
    if (record->kind == ObjectKind::Compute) rpStampComputeType(*record);
    record->band = &to;
    to.objects.push_back(std::move(record));
  }
}

}  // namespace

void rpCrosstabCopyGroups(RPRecordpane& presentation, RPInstance& source) {
  RPInstance& instance = presentation.Instance();
  // What the old group bands still hold goes with them.
  std::vector<RPObjectRecord*> doomed;
  for (const auto& group : instance.groups) {
    for (RPBandRecord* band : {group->header.get(), group->trailer.get()}) {
      if (band == nullptr) continue;
      for (const auto& record : band->objects) doomed.push_back(record.get());
    }
  }
  RPModifyContext context;
  context.instance = &instance;
  context.resultOwner = &instance;
  for (RPObjectRecord* record : doomed) {
    if (instance.hitObject == record) instance.hitObject = nullptr;
    presentation.DestroyObject(record, context);
  }
  std::vector<std::unique_ptr<RPGroupRecord>> groups;
  for (const auto& model : source.groups) {
    std::unique_ptr<RPGroupRecord> group = CopyGroupRecord(instance, source, *model);
    if (group == nullptr) continue;
    rpInsertGroupByLevel(groups, std::move(group));
  }
  instance.groups = std::move(groups);
  GroupsChanged(presentation);
}

void rpCrosstabKeepGroups(RPRecordpane& presentation, const RPInstance& previous) {
  RPInstance& instance = presentation.Instance();
  std::vector<std::vector<std::u16string>> taken;
  for (const auto& group : instance.groups) taken.push_back(ByTexts(instance, *group));
  // The levels the generation made for the previous outer row columns are made again from the new rows, if at all.
  RPCrosstabBuild outline;
  outline.crosstab = rpFindCrosstabRecord(previous);
  const std::vector<const RPAttrValue*> rows = rpCrosstabListsOf(outline).rows;
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) taken.push_back({rows[i]->source});
  // By-expressions compile against the new columns.
  rpBuildExprContext(instance);
  std::vector<std::pair<const RPGroupRecord*, RPGroupRecord*>> kept;  // the previous group and its copy
  std::map<std::int32_t, std::int32_t> numbers;                       // their numbers in the two (from 1)
  for (std::size_t i = 0; i < previous.groups.size(); ++i) {
    const RPGroupRecord& model = *previous.groups[i];
    std::unique_ptr<RPGroupRecord> group = CopyGroupRecord(instance, previous, model);
    if (group == nullptr) continue;
    std::vector<std::u16string> by = ByTexts(instance, *group);
    if (std::find(taken.begin(), taken.end(), by) != taken.end()) continue;
    taken.push_back(std::move(by));
    group->level = static_cast<std::int16_t>(instance.groups.size());
    kept.emplace_back(&model, group.get());
    instance.groups.push_back(std::move(group));
    numbers[static_cast<std::int32_t>(i) + 1] = static_cast<std::int32_t>(instance.groups.size());
  }
  if (kept.empty()) return;
  // The objects of the kept bands compile against the groups as they now stand.
  rpBuildExprContext(instance);
  std::set<std::u16string> names;
  for (const auto& [model, group] : kept) {
    if (model->header && group->header) {
      KeepBandObjects(instance, previous, *model->header, *group->header, numbers, names);
    }
    if (model->trailer && group->trailer) {
      KeepBandObjects(instance, previous, *model->trailer, *group->trailer, numbers, names);
    }
  }
  GroupsChanged(presentation);
  // The kept objects stand in the grid columns they were placed under.
  if (instance.gridLayout != nullptr) {
    instance.gridLayout.reset();
    rpBuildGridLayout(instance);
  }
  for (const auto& group : instance.groups) {
    for (RPBandRecord* band : {group->header.get(), group->trailer.get()}) {
      if (band == nullptr) continue;
      for (const auto& record : band->objects) rpRegisterObjectDependencies(instance, *record);
    }
  }
}

}  // namespace rp
