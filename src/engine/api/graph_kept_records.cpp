#include "engine/api/graph_kept_records.h"

namespace rp {
namespace {

// Copies a host text into `kept` and answers the copy's pointer; null stays null.
const RPChar* Keep(const RPChar* text, std::u16string& kept) {
  if (text == nullptr) return nullptr;
  kept = reinterpret_cast<const char16_t*>(text);
  return reinterpret_cast<const RPChar*>(kept.c_str());
}

}  // namespace

BGRKeptTextAttributes::BGRKeptTextAttributes(const BGRTextAttributes& source) : record(source) {
  record.format = Keep(source.format, format);
  record.displayExpression = Keep(source.displayExpression, expression);
}

BGRKeptAxisValues::BGRKeptAxisValues(const BGRAxisValues& source)
    : record(source), labels(source.labelAttributes), title(source.titleAttributes) {
  record.title = Keep(source.title, titleText);
  record.labelAttributes = labels.record;
  record.titleAttributes = title.record;
}

}  // namespace rp
