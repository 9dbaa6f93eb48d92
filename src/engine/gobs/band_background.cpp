#include "engine/gobs/band_background.h"

#include "engine/core/band_background_reader.h"
#include "engine/core/band_match.h"
#include "engine/core/compile_context.h"
#include "engine/core/instance.h"
#include "engine/core/kept_text.h"
#include "engine/core/modify_context.h"
#include "engine/core/syntax_output.h"
#include "engine/core/syntax_reader.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace {

// `attribute` without `prefix` (compared without regard to case), or nothing.
std::optional<std::u16string_view> StripPrefix(std::u16string_view attribute, std::u16string_view prefix) {
  if (attribute.size() < prefix.size() || runtime::shCompareKeyword(attribute.substr(0, prefix.size()), prefix) != 0) {
    return std::nullopt;
  }
  return attribute.substr(prefix.size());
}

}  // namespace

int rpParseBandBackground(RPCompileContext& context, RPBandBackground& background, std::u16string_view prefix) {
  auto word = context.tokenizer->Next(runtime::TokenKind::Word);
  if (!word) {
    return -1;
  }
  const auto rest = StripPrefix(word->text, prefix);
  const int row = rest ? rpAttributeRowOf(rpRows(kBandBackgroundAttributes), *rest) : -1;
  const bool mode = rest && !prefix.empty() && runtime::shCompareKeyword(*rest, u"MODE") == 0;
  if (row < 0 && !mode) {
    context.tokenizer->Unget(*word);
    return -1;
  }
  if (!rpSyntaxExpectEquals(context)) {
    return 0;
  }
  AttrRef value = rpSyntaxReadAttrExpr(context, attr_kind::kWholeNumber);
  if (!value) {
    return 0;
  }
  if (prefix.empty() && context.instance->presentationStyle == PresentationStyle::RichText) {
    return 0;  // the rich-text style has no band backgrounds
  }
  if (!mode) {
    background.*(kBandBackgroundAttributes[row].slot) = std::move(value);
  }
  return 1;
}

RPBandRecord* RPBandBackgroundObject::OwnerBand(const RPInstance* copy, const RPInstance* crosstab) const {
  if (copy == nullptr || crosstab == nullptr || copy->presentationStyle != PresentationStyle::Crosstab) return nullptr;
  return rpMatchingBand(*copy, band_, *crosstab);
}

std::optional<std::u16string_view> RPBandBackgroundObject::Unprefixed(std::u16string_view attribute) const {
  return StripPrefix(attribute, prefix_);
}

RPAnswer RPBandBackgroundObject::Describe(RPSyntaxOutput& output, std::u16string_view attribute) {
  const auto rest = Unprefixed(attribute);
  if (!rest) {
    return RPAnswer::NotMine;
  }
  if (!prefix_.empty() && runtime::shCompareKeyword(*rest, u"MODE") == 0) {
    rpSyntaxWriteText(output, u"?");
    return RPAnswer::Done;
  }
  // A band of a crosstab's definition copy answers from the crosstab's own band.
  const RPBandRecord* band = band_;
  if (RPBandRecord* owned = OwnerBand(output.instance, output.crosstabOwner)) band = owned;
  return rpDescribeAttributeGroup(output, band != nullptr ? &band->background : nullptr,
                                  rpRows(kBandBackgroundAttributes), *rest);
}

RPAnswer RPBandBackgroundObject::Modify(RPModifyContext& context, std::u16string_view attribute) {
  const auto rest = Unprefixed(attribute);
  if (band_ == nullptr || !rest) {
    return RPAnswer::NotMine;
  }
  const bool mode = !prefix_.empty() && runtime::shCompareKeyword(*rest, u"MODE") == 0;
  if (!mode && rpAttributeRowOf(rpRows(kBandBackgroundAttributes), *rest) < 0) {
    return RPAnswer::NotMine;
  }
  if (mode) {
    return RPAnswer::Refused;
  }
  if (prefix_.empty()) {
    rpSyntaxSkipEquals(context);  // a band's own form also takes the item with its "=" still in front
  }
  const RPAnswer done = rpModifyAttributeGroup(context, &band_->background, rpRows(kBandBackgroundAttributes), *rest);
  if (done == RPAnswer::Done) {
    context.repaint = true;
    // Through a crosstab's definition copy the crosstab's own band takes the new value; the copy keeps it too.
    if (RPBandRecord* owned = OwnerBand(context.instance, context.crosstabOwner)) {
      const auto slot = kBandBackgroundAttributes[static_cast<std::size_t>(
                                                      rpAttributeRowOf(rpRows(kBandBackgroundAttributes), *rest))]
                            .slot;
      owned->background.*slot = rpMatchingValue(*context.crosstabOwner, band_->background.*slot);
      context.after.handledInPlace = true;
    }
  }
  return done;
}

void RPBandBackgroundObject::WriteSyntax(RPSyntaxOutput& output) {
  if (band_ != nullptr) {
    rpWriteAttributeGroup(output, band_->background, rpRows(kBandBackgroundAttributes), prefix_);
  }
}

}  // namespace rp
