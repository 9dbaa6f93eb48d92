#include "engine/core/group.h"

#include <algorithm>

#include "engine/core/band_match.h"
#include "engine/core/visitor.h"

#include "engine/gobs/band_background.h"

#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/kept_text.h"
#include "engine/core/modify_context.h"
#include "engine/core/recordpane.h"
#include "engine/core/syntax_output.h"
#include "engine/core/syntax_reader.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table.h"

namespace rp {

RPGroup::RPGroup(RPInstance& instance, RPGroupRecord& record) : instance_(instance), record_(record) {
  if (record.header) {
    header_ = std::make_unique<RPGroupHeaderBand>(instance, record.header.get());
  }
  if (record.trailer) {
    trailer_ = std::make_unique<RPGroupTrailerBand>(instance, record.trailer.get());
  }
}

RPAnswer RPGroup::Describe(RPSyntaxOutput& output, std::u16string_view attribute) {
  for (RPBand* band : {HeaderBand(), TrailerBand()}) {
    if (RPBandBackgroundObject* background = band != nullptr ? band->Background() : nullptr) {
      if (const RPAnswer answer = background->Describe(output, attribute); answer != RPAnswer::NotMine) {
        return answer;
      }
    }
  }
  const std::int16_t code = rpKeywordLookup(attribute, kGroupKeywords);
  if (code < 0) {
    return RPAnswer::NotMine;
  }
  // A crosstab's definition copy answers with the crosstab's own group of the same position; the header's
  // suppression is the copy's own.
  const RPGroupRecord* group = &record_;
  if (output.crosstabOwner != nullptr && instance_.presentationStyle == PresentationStyle::Crosstab) {
    if (const RPGroupRecord* owned = rpMatchingGroup(instance_, &record_, *output.crosstabOwner)) group = owned;
  }
  const RPBandRecord* header = group->header.get();
  const RPBandRecord* trailer = group->trailer.get();
  switch (static_cast<GroupWord>(code)) {
    case GroupWord::HeaderHeight:
      rpSyntaxWriteLong(output, header != nullptr ? header->height : 0);
      return RPAnswer::Done;
    case GroupWord::TrailerHeight:
      rpSyntaxWriteLong(output, trailer != nullptr ? trailer->height : 0);
      return RPAnswer::Done;
    case GroupWord::HeaderHeightAutosize:
      rpSyntaxWriteYesNo(output, header != nullptr && header->heightAutosize);
      return RPAnswer::Done;
    case GroupWord::TrailerHeightAutosize:
      rpSyntaxWriteYesNo(output, trailer != nullptr && trailer->heightAutosize);
      return RPAnswer::Done;
    case GroupWord::HeaderSuppress:
      rpSyntaxWriteYesNo(output, record_.headerSuppress);
      return RPAnswer::Done;
    case GroupWord::HeaderPointer:
      rpSyntaxWriteExpression(output, header != nullptr ? header->pointer.get() : nullptr);
      return RPAnswer::Done;
    case GroupWord::TrailerPointer:
      rpSyntaxWriteExpression(output, trailer != nullptr ? trailer->pointer.get() : nullptr);
      return RPAnswer::Done;
    default:
      return RPAnswer::Refused;
  }
}

RPAnswer RPGroup::Modify(RPModifyContext& context, std::u16string_view attribute) {
  // The item reaches a group only through its band's name, so the "=" is the group's to take; the background
  // attributes also take their value without it.
  const bool equals = rpSyntaxSkipEquals(context);
  for (RPBand* band : {HeaderBand(), TrailerBand()}) {
    if (RPBandBackgroundObject* background = band != nullptr ? band->Background() : nullptr) {
      if (const RPAnswer done = background->Modify(context, attribute); done != RPAnswer::NotMine) {
        return done;
      }
    }
  }
  const std::int16_t code = rpKeywordLookup(attribute, kGroupKeywords);
  if (code < 0) {
    return RPAnswer::NotMine;
  }
  RPBandRecord* header = record_.header.get();
  RPBandRecord* trailer = record_.trailer.get();
  if (!equals || header == nullptr || trailer == nullptr) {
    return RPAnswer::Refused;
  }
  // A change through a crosstab's definition copy goes to the crosstab's group of the same position as well, so
  // that the crosstab shows it at once and a rebuild from the copy keeps it.
  RPInstance* crosstab = instance_.presentationStyle == PresentationStyle::Crosstab ? context.crosstabOwner : nullptr;
  RPGroupRecord* owned = crosstab != nullptr ? rpMatchingGroup(instance_, &record_, *crosstab) : nullptr;
  if (owned != nullptr && (!owned->header || !owned->trailer)) owned = nullptr;
  if (owned != nullptr) context.after.handledInPlace = true;
  bool error = false;
  auto height = [&](RPBandRecord& band, RPBandRecord* mirror) {
    std::int32_t value = 0;
    if (!RPObject::ReadCoordinate(context, value)) {
      return false;
    }
    band.height = value;
    if (mirror != nullptr) mirror->height = value;
    context.after.bandChanged = true;
    return true;
  };
  auto pointer = [&](RPBandRecord& band, RPBandRecord* mirror) {
    AttrRef value = rpModifyReadAttribute(context, attr_kind::kPointer);
    if (!value) {
      return false;
    }
    instance_.state.Set(State::PointerTracking);
    if (mirror != nullptr) {
      crosstab->state.Set(State::PointerTracking);
      mirror->pointer = rpMatchingValue(*crosstab, value);
      if (crosstab->presentation != nullptr) crosstab->presentation->UpdatePointerAtCursor();
    }
    band.pointer = std::move(value);
    if (instance_.presentation != nullptr) instance_.presentation->UpdatePointerAtCursor();
    return true;
  };
  auto flag = [&](bool& field, bool* mirror) {
    const bool value = rpSyntaxReadBoolWord(context, error);
    if (!error) {
      field = value;
      if (mirror != nullptr) *mirror = value;
      context.after.relayout = true;
    }
    return !error;
  };
  RPBandRecord* ownedHeader = owned != nullptr ? owned->header.get() : nullptr;
  RPBandRecord* ownedTrailer = owned != nullptr ? owned->trailer.get() : nullptr;
  switch (static_cast<GroupWord>(code)) {
    case GroupWord::HeaderHeight:
      if (!height(*header, ownedHeader)) {
        return RPAnswer::Refused;
      }
      rpSumGroupHeaderHeights(instance_);
      if (crosstab != nullptr) rpSumGroupHeaderHeights(*crosstab);
      return RPAnswer::Done;
    case GroupWord::TrailerHeight:
      return height(*trailer, ownedTrailer) ? RPAnswer::Done : RPAnswer::Refused;
    case GroupWord::HeaderHeightAutosize:
      return flag(header->heightAutosize, ownedHeader != nullptr ? &ownedHeader->heightAutosize : nullptr)
                 ? RPAnswer::Done
                 : RPAnswer::Refused;
    case GroupWord::TrailerHeightAutosize:
      return flag(trailer->heightAutosize, ownedTrailer != nullptr ? &ownedTrailer->heightAutosize : nullptr)
                 ? RPAnswer::Done
                 : RPAnswer::Refused;
    case GroupWord::HeaderSuppress:
      return flag(record_.headerSuppress, owned != nullptr ? &owned->headerSuppress : nullptr) ? RPAnswer::Done
                                                                                               : RPAnswer::Refused;
    case GroupWord::HeaderPointer:
      return pointer(*header, ownedHeader) ? RPAnswer::Done : RPAnswer::Refused;
    case GroupWord::TrailerPointer:
      return pointer(*trailer, ownedTrailer) ? RPAnswer::Done : RPAnswer::Refused;
    default:
      return RPAnswer::Refused;  // by, level, newpage, resetpagecount and sort are fixed once compiled
  }
}

void rpSumGroupHeaderHeights(RPInstance& instance) {
  instance.groupHeaderHeights = 0;
  for (const auto& group : instance.groups) {
    instance.groupHeaderHeights += group->header ? group->header->height : 0;
  }
}

void rpInsertGroupByLevel(std::vector<std::unique_ptr<RPGroupRecord>>& groups, std::unique_ptr<RPGroupRecord> group) {
  const auto at = std::lower_bound(groups.begin(), groups.end(), group->level,
                                   [](const auto& placed, std::int16_t level) { return placed->level < level; });
  groups.insert(at, std::move(group));
}

namespace {

// A band that sizes itself takes the height pagination measured for the row: the row's group-break entry, or the
// split entry of a row that repeats the headers at the top of its page; without a measured height (0) the fixed
// height stands.
std::int32_t BandHeightForRow(RPInstance& instance, const RPBandRecord* band, std::int32_t row, std::int16_t level,
                              bool header) {
  if (band == nullptr) {
    return 0;
  }
  if (band->heightAutosize && row >= 0 && level >= 0 && instance.table != nullptr && instance.table->primary &&
      row < instance.table->primary->RowCount()) {
    const RPRowView& view = instance.table->primary->View(row, 0);
    for (const RPGroupBreak* entry : {view.groupBreak.get(), header ? view.splitEntry.get() : nullptr}) {
      if (entry == nullptr) continue;
      const std::vector<std::int32_t>& heights = header ? entry->headerHeights : entry->trailerHeights;
      const auto at = static_cast<std::size_t>(level);
      if (at < heights.size() && heights[at] > 0) return heights[at];
    }
  }
  return band->height;
}

}  // namespace

std::int32_t RPGroup::HeaderHeightForRow(std::int32_t row) const {
  return BandHeightForRow(instance_, record_.header.get(), row, record_.level, true);
}

std::int32_t RPGroup::TrailerHeightForRow(std::int32_t row) const {
  return BandHeightForRow(instance_, record_.trailer.get(), row, record_.level, false);
}

bool RPGroup::Accept(IRPVisitor& visitor) {
  return visitor.VisitGroup(*this);
}

void RPGroup::WriteSyntaxHead(RPSyntaxOutput& output, int level) {
  output.Format("group(level={} header.height={} ", level, record_.header ? record_.header->height : 0);
  WriteSyntax(output);
}

void RPGroup::WriteSyntax(RPSyntaxOutput& output) {
  const RPBandRecord* header = record_.header.get();
  const RPBandRecord* trailer = record_.trailer.get();
  if (header != nullptr && header->heightAutosize) {
    output.AppendAscii("header.height.autosize=yes ");
  }
  output.Format("trailer.height={} ", trailer != nullptr ? trailer->height : 0);
  if (trailer != nullptr && trailer->heightAutosize) {
    output.AppendAscii("trailer.height.autosize=yes ");
  }
  if (record_.headerSuppress) {
    output.AppendAscii("header.suppress=yes ");
  }
  output.AppendAscii("by=(");
  const RPTableRecord* table = instance_.table.get();
  for (const RPGroupBy& by : record_.by) {
    if (by.expression) {
      output.AppendQuoted(by.expression->source);
    } else {
      // A column given by number is written as the column's name, which reads back as the same column.
      std::u16string name;
      if (table != nullptr && by.column > 0 && by.column < table->ColumnCount()) {
        name = table->columns[static_cast<std::size_t>(by.column)].name;
      }
      if (name.empty()) {
        for (char c : fmt::format("#{}", by.column)) {
          name.push_back(static_cast<char16_t>(c));
        }
      }
      output.AppendQuoted(name);
    }
    output.Append(u' ');
  }
  output.AppendAscii(" ) ");
  if (header_) {
    header_->Background()->WriteSyntax(output);
  }
  if (header != nullptr) {
    rpSyntaxWriteQuoted(output, header->pointer, u"header.pointer");
  }
  if (trailer_) {
    trailer_->Background()->WriteSyntax(output);
  }
  if (trailer != nullptr) {
    rpSyntaxWriteQuoted(output, trailer->pointer, u"trailer.pointer");
  }
  if (record_.hasSort) {
    output.AppendAscii(" sort=\" ");
    rpWriteSortKeys(output, record_.sortKeys);
    output.AppendAscii(" \"");
  }
  if (record_.newPage) {
    output.AppendAscii("newpage=yes ");
  }
  if (record_.resetPageCount) {
    output.AppendAscii("resetpagecount=yes ");
  }
  output.AppendAscii(")\r\n");
}

}  // namespace rp
