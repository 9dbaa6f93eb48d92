// The axis object's construction and copy: its title and label texts are made from the graph's default text.

#include "engine/graph/axis.h"
#include "engine/graph/display_attributes.h"
#include "engine/graph/value.h"

namespace rp {
namespace {

constexpr std::uint32_t kClearBackground = 0x20000000;

// A copy of `text` whose background is clear.
BGRText WithClearBackground(const BGRText& text) {
  BGRText copy(text);
  if (copy.attributes && copy.attributes->Color(BGRColourRole::Background) != kClearBackground) {
    auto look = std::make_shared<BGRDisplayAttributes>(*copy.attributes);
    look->SetColor(BGRColourRole::Background, kClearBackground);
    copy.attributes = look;
  }
  return copy;
}

}  // namespace

BGRAxis::BGRAxis(BGRGraph* owner, BGRAxisKind axisKind, const BGRText& defaultText)
    : graph(owner), labelText(WithClearBackground(defaultText)) {
  kind = axisKind;
  title = std::make_unique<BGRStringValue>(std::make_shared<BGRText>(WithClearBackground(defaultText)), u"");
  SetDefaults();
  // TODO: the kind's defaults for the graph's family (alignments, anchoring, the label format's data type) come
  // with the axis layout.
  labelText.dataType = dataType;
}

BGRAxis::BGRAxis(const BGRAxis& other, BGRGraph* owner)
    : BGRAxisScale(other),
      graph(owner),
      title(other.title ? other.title->Clone() : nullptr),
      labelText(other.labelText),
      minValue(other.minValue ? other.minValue->Clone() : nullptr),
      maxValue(other.maxValue ? other.maxValue->Clone() : nullptr) {
  if (title) title->OwnText();
  divisions = 0;
  stepUnit = 0;
  majorTicLength = minorTicLength = 0;
}

BGRAxis::~BGRAxis() = default;

int BGRAxis::ClickedObjectType() const {
  switch (kind) {
    case BGRAxisKind::Series:
      return 9;
    case BGRAxisKind::Category:
      return 10;
    case BGRAxisKind::Value:
      break;
  }
  return 11;
}

}  // namespace rp
