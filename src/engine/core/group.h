#pragma once
// The group object of the presentation (RPGroup): one per group record, with the header and trailer bands.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/band.h"
#include "engine/core/group_record.h"
#include "engine/core/keyword_table.h"

namespace rp {

enum class GroupWord : std::int16_t {
  By = 0,
  HeaderHeight = 1,
  HeaderHeightAutosize = 2,
  HeaderPointer = 3,
  Level = 4,
  NewPage = 5,
  ResetPageCount = 6,
  Sort = 7,
  HeaderSuppress = 8,
  TrailerHeight = 9,
  TrailerHeightAutosize = 10,
  TrailerPointer = 11,
};

inline constexpr auto kGroupKeywords = rpKeywordTable({
    {u"BY", 0},
    {u"HEADER.HEIGHT", 1},
    {u"HEADER.HEIGHT.AUTOSIZE", 2},
    {u"HEADER.POINTER", 3},
    {u"HEADER.SUPPRESS", 8},
    {u"LEVEL", 4},
    {u"NEWPAGE", 5},
    {u"RESETPAGECOUNT", 6},
    {u"SORT", 7},
    {u"TRAILER.HEIGHT", 9},
    {u"TRAILER.HEIGHT.AUTOSIZE", 10},
    {u"TRAILER.POINTER", 11},
});

class RPGroup : public RPVisualObject {
 public:
  RPGroup(RPInstance& instance, RPGroupRecord& record);

  RPAnswer Describe(RPSyntaxOutput& output, std::u16string_view attribute) override;
  RPAnswer Modify(RPModifyContext& context, std::u16string_view attribute) override;
  // Writes the clause after its head ("group(level=n ...").
  void WriteSyntax(RPSyntaxOutput& output) override;
  bool Accept(IRPVisitor& visitor) override;

  // Writes the whole clause with `level`, counted from 1 in the chain.
  void WriteSyntaxHead(RPSyntaxOutput& output, int level);

  // The height of the header (or trailer) band for `row`: the laid-out height of a band that sizes itself, else
  // the band's fixed height.
  std::int32_t HeaderHeightForRow(std::int32_t row) const;
  std::int32_t TrailerHeightForRow(std::int32_t row) const;

  RPGroupRecord& Record() const { return record_; }
  RPBand* HeaderBand() const { return header_.get(); }
  RPBand* TrailerBand() const { return trailer_.get(); }

 private:
  RPInstance& instance_;
  RPGroupRecord& record_;
  std::unique_ptr<RPGroupHeaderBand> header_;
  std::unique_ptr<RPGroupTrailerBand> trailer_;
};

// Stores in the instance the sum of its group header heights.
void rpSumGroupHeaderHeights(RPInstance& instance);

// Puts `group` into `groups`, which are in ascending order of level, before the first whose level is not lower.
// The place is found by halves, so that reading thousands of groups costs no search over those already read.
void rpInsertGroupByLevel(std::vector<std::unique_ptr<RPGroupRecord>>& groups, std::unique_ptr<RPGroupRecord> group);

}  // namespace rp
