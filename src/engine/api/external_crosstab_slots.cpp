// External slots of the crosstab definition: its lists handed to the host.

#include "engine/api/external_slots.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/api/host_blocks.h"
#include "engine/crosstab/crosstab_definition_lists.h"

namespace rp::callin::external {

namespace {

// A list of texts handed to the host as one block of the instance: the pointers, then the terminated texts.
const RPChar** HandOutTextArray(RPInstance& instance, const std::vector<std::u16string>& texts) {
  std::size_t units = 0;
  for (const std::u16string& text : texts) units += text.size() + 1;
  const std::size_t pointers = texts.size() * sizeof(const RPChar*);
  auto* block = static_cast<std::uint8_t*>(KeepHostBlock(instance, nullptr, pointers + units * sizeof(RPChar)));
  auto** array = reinterpret_cast<const RPChar**>(block);
  auto* cursor = reinterpret_cast<RPChar*>(block + pointers);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::memcpy(cursor, texts[i].data(), texts[i].size() * sizeof(RPChar));
    cursor[texts[i].size()] = 0;
    array[i] = cursor;
    cursor += texts[i].size() + 1;
  }
  return array;
}

}  // namespace

std::int32_t GetCrosstabLists(Self*, ::RPObject object, const RPChar*** sources, std::int32_t* sourceCount,
                              const RPChar*** rows, std::int32_t* rowCount, const RPChar*** columns,
                              std::int32_t* columnCount, const RPChar*** values, std::int32_t* valueCount,
                              std::int32_t* out) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    RPCrosstabDefinitionTexts lists;
    const std::int32_t result = rpCrosstabDefinitionLists(instance, lists);
    if (result > 0) {
      const std::pair<const RPChar***, std::int32_t*> outs[] = {
          {sources, sourceCount}, {rows, rowCount}, {columns, columnCount}, {values, valueCount}};
      const std::vector<std::u16string>* texts[] = {&lists.sourceColumns, &lists.rows, &lists.columns, &lists.values};
      for (std::size_t i = 0; i < std::size(outs); ++i) {
        Put(outs[i].first, HandOutTextArray(instance, *texts[i]));
        Put(outs[i].second, texts[i]->size());
      }
    }
    Put(out, result);
    return 1;
  });
}

}  // namespace rp::callin::external
