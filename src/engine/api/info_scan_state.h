#pragma once
// What an object-information scan keeps: the texts it copies for the host, the records that outlive it, and its
// place in the walk over regions, objects and columns.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/gobs/gob.h"
#include "recordpane/info.h"

namespace rp::info {

struct RegionEntry {
  RPInfoRegion region{};
  RPBandRecord* band = nullptr;
};

// Texts copied for the host, kept as long as their keeper.
struct TextKeeper {
  std::deque<std::u16string> texts;

  const RPChar* Text(std::u16string_view text) {
    texts.emplace_back(text);
    return reinterpret_cast<const RPChar*>(texts.back().c_str());
  }
  const RPChar* Source(const AttrRef& value) { return value != nullptr ? Text(value->source) : nullptr; }
  const RPChar* Plain(std::u16string_view text) { return text.empty() ? nullptr : Text(text); }
};

// The records that outlive a scan: the update actions' methods and the rich-text document's fields, made once per
// instance and freed with it.
struct InstanceRecords : TextKeeper {
  bool methodsMade = false;
  bool fieldsMade = false;
  std::deque<RPInfoRichTextInputField> inputFields;
  std::deque<RPInfoRichTextField> columnFields;
  std::deque<RPInfoWebService> services;
  std::deque<std::vector<RPInfoUpdateArgument>> arguments;
  std::deque<RPInfoUpdateMethod> methods;
  const RPInfoUpdateMethod* insertMethod = nullptr;
  const RPInfoUpdateMethod* deleteMethod = nullptr;
  const RPInfoUpdateMethod* updateMethod = nullptr;
};

InstanceRecords& InstanceRecordsOf(const RPInstance& instance);

// What a scan holds between calls.
struct ScanState : TextKeeper {
  InstanceHandle owner = 0;         // the instance the caller named; its life bounds the scan's
  RPInstance* described = nullptr;  // the instance walked: the owner, or the source of its dynamic crosstab
  InstanceHandle walked = 0;        // its handle, which the caller's scan record holds
  std::vector<RegionEntry> regions;
  std::size_t regionCursor = 0;
  bool regionStarted = false;
  RPBandRecord* currentBand = nullptr;
  std::size_t objectCursor = 0;
  RPObjectRecord* currentObject = nullptr;
  std::int32_t columnCursor = -1;
  std::set<const RPObjectRecord*> objects;  // every object the walk can hand out
  // Owned copies: texts, by-item arrays, sort keys, link-argument lists.
  std::deque<std::vector<const RPChar*>> arrays;
  std::deque<std::vector<RPInfoSortKey>> sortKeys;
  std::deque<RPInfoSortKeys> sorts;
  std::deque<RPInfoList> lists;
  std::deque<std::vector<RPInfoArgument>> argumentEntries;
  std::deque<RPInfoArguments> arguments;
  std::unique_ptr<RPInfoTree> tree;
  std::deque<RPInfoTreeLevel> levels;

  // A list of copies of `texts`, kept by the scan.
  const RPInfoList* List(const std::vector<std::u16string>& items) {
    std::vector<const RPChar*>& pointers = arrays.emplace_back();
    for (const std::u16string& text : items) pointers.push_back(Text(text));
    return &lists.emplace_back(RPInfoList{static_cast<int32_t>(pointers.size()), pointers.data()});
  }
};

// The scan state of `scan` while its instance lives; null otherwise.
ScanState* StateOf(const RPInfoScan* scan);

const RPObjectRecord* ObjectOf(ScanState& state, RPInfoObject object);

}  // namespace rp::info
