#include "engine/core/template_lists.h"

#include <algorithm>
#include <limits>

namespace rp {

std::int32_t rpLeadingInteger(std::u16string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == u' ' || (text[at] >= u'\t' && text[at] <= u'\r'))) {
    ++at;
  }
  bool negative = false;
  if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) {
    negative = text[at] == u'-';
    ++at;
  }
  std::int64_t value = 0;
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
    value = std::min<std::int64_t>(value * 10 + (text[at] - u'0'), kLimit);
  }
  value = negative ? -value : value;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

void RPTemplateEntry::Set(AttrRef newValue) {
  value = std::move(newValue);
  name.reset();
  expression.reset();
  if (!value) {
    return;
  }
  const std::u16string_view text = value->source;
  const std::size_t tab = text.find(u'\t');
  name = std::u16string(text.substr(0, tab));
  if (tab != std::u16string_view::npos) {
    expression = std::u16string(text.substr(tab + 1));
  }
}

void RPNumberedEntry::Set(AttrRef newValue) {
  value = std::move(newValue);
  text.reset();
  if (!value || value->source.empty()) {
    number = absentNumber_;
    return;
  }
  const std::u16string_view source = value->source;
  const std::size_t tab = source.find(u'\t');
  number = rpLeadingInteger(source.substr(0, tab));
  if (tab != std::u16string_view::npos) {
    text = std::u16string(source.substr(tab + 1));
  }
}

bool RPDataTemplateList::IsValidTemplateReference(const RPAttrValue* value) const {
  if (value == nullptr || value->source.empty()) {
    return true;
  }
  if (value->source.find(u'\t') != std::u16string::npos) {
    return true;
  }
  return HasTemplateNamed(value->source);
}

RPDataTemplateList* RPExportDataChain::Find(TemplateListKind kind) const {
  for (const auto& list : lists_) {
    if (list->Kind() == kind) {
      return list.get();
    }
  }
  return nullptr;
}

std::shared_ptr<RPExportDataChain> rpCreateExportDataList() {
  auto chain = std::make_shared<RPExportDataChain>();
  chain->Append(std::make_unique<RPXMLExportList>());
  chain->Append(std::make_unique<RPPDFSettings>());
  chain->Append(std::make_unique<RPXHTMLExportList>());
  return chain;
}

std::shared_ptr<RPXMLImportList> rpCreateImportDataList() {
  return std::make_shared<RPXMLImportList>();
}

}  // namespace rp
