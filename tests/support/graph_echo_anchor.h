#pragma once
// An expression anchor for graph tests whose computed fields give back what was written into the value columns:
// numbers as they are, texts prefixed by the row's series or category number.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/graph/expression_anchor.h"
#include "engine/graph/value.h"

namespace rp {

class EchoAnchor final : public BGRExpressionAnchor {
 public:
  void SetSeries(std::int32_t position) override { row = position; }
  void SetCategory(std::int32_t position) override { row = position; }
  int WriteValue(std::uint16_t column, const BGRValue& value) override {
    written[column] = value.Clone();
    return 0;
  }
  std::uint16_t ComputeColumn(int displayKind) override { return static_cast<std::uint16_t>(20 + displayKind); }
  std::unique_ptr<BGRValue> ReadComputed(std::uint16_t column, std::shared_ptr<BGRText> format) override {
    auto shown = written.find(static_cast<std::uint16_t>(column - 20));
    if (shown == written.end()) return nullptr;
    double number = 0;
    if (shown->second->GetDouble(number) == 0) return std::make_unique<BGRNumberValue>(format, number);
    std::u16string text = shown->second->ToText(100);
    if (row != 0) text = std::u16string(1, static_cast<char16_t>(u'0' + row)) + u":" + text;
    return std::make_unique<BGRStringValue>(format, text);
  }

  std::int32_t row = 0;
  std::map<std::uint16_t, std::unique_ptr<BGRValue>> written;
};

}  // namespace rp
