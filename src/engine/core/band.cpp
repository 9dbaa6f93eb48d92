#include "engine/core/band.h"
#include "engine/core/band_match.h"
#include "engine/core/visitor.h"

#include <algorithm>

#include "engine/core/band_keywords.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/kept_text.h"
#include "engine/core/modify_context.h"
#include "engine/core/paint_hooks.h"
#include "engine/core/recordpane.h"
#include "engine/core/rich_text_settings.h"
#include "engine/core/syntax_output.h"
#include "engine/core/syntax_reader.h"
#include "engine/gobs/band_background.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/object_record.h"

namespace rp {

namespace {

bool HasClauseAttributes(BandKind kind) {
  return kind == BandKind::Detail || kind == BandKind::Footer || kind == BandKind::Header || kind == BandKind::Summary;
}

std::span<const RPKeywordEntry> KeywordsOf(BandKind kind) {
  switch (kind) {
    case BandKind::Header:
      return kHeaderBandKeywords;
    case BandKind::Summary:
      return kSummaryBandKeywords;
    default:
      return kDetailBandKeywords;
  }
}

std::u16string* SectionText(RPInstance& instance, BandKind kind) {
  if (!instance.richText) {
    return nullptr;
  }
  switch (kind) {
    case BandKind::Detail:
      return &instance.richText->detailText;
    case BandKind::Header:
      return &instance.richText->headerText;
    case BandKind::Footer:
      return &instance.richText->footerText;
    default:
      return nullptr;
  }
}

}  // namespace

RPBand::RPBand(RPInstance& instance, RPBandRecord* record) : instance_(instance), record_(record) {
  if (record != nullptr) {
    for (const auto& object : record->objects) {
      CreateGob(*object);
    }
  }
}

RPBand::~RPBand() = default;

RPBandBackgroundObject* RPBand::Background() {
  if (!background_ && record_ != nullptr) {
    // A group's bands are named with its prefixes in the group clause.
    const std::u16string_view prefix = Kind() == BandKind::GroupHeader    ? u"header."
                                       : Kind() == BandKind::GroupTrailer ? u"trailer."
                                                                          : u"";
    background_ = std::make_unique<RPBandBackgroundObject>(record_, prefix);
  }
  return background_.get();
}

void RPBand::DeleteGob(RPGob* gob) {
  UnlinkGob(gob);  // the handed-over gob is destroyed here
}

RPGob* RPBand::AppendGob(std::unique_ptr<RPGob> gob) {
  if (!gob) {
    return nullptr;
  }
  gobs_.push_back(std::move(gob));
  return gobs_.back().get();
}

RPGob* RPBand::PushGobFront(std::unique_ptr<RPGob> gob) {
  if (!gob) {
    return nullptr;
  }
  gobs_.insert(gobs_.begin(), std::move(gob));
  return gobs_.front().get();
}

std::unique_ptr<RPGob> RPBand::UnlinkGob(RPGob* gob) {
  const auto found = std::ranges::find_if(gobs_, [&](const auto& each) { return each.get() == gob; });
  if (found == gobs_.end()) {
    return nullptr;
  }
  std::unique_ptr<RPGob> unlinked = std::move(*found);
  gobs_.erase(found);
  return unlinked;
}

RPGob* RPBand::FindGob(const RPObjectRecord* record) const {
  const auto found = std::ranges::find_if(gobs_, [&](const auto& each) { return each->Record() == record; });
  return found != gobs_.end() ? found->get() : nullptr;
}

int RPBand::CountGobsOfKind(ObjectKind kind) const {
  return static_cast<int>(std::ranges::count_if(
      gobs_, [&](const auto& each) { return each->Record() != nullptr && each->Record()->kind == kind; }));
}

void RPBand::InvalidateAttributes() {
  for (const auto& gob : gobs_) {
    gob->InvalidateAttributes();
  }
}

std::int32_t RPBand::EffectiveHeight() const {
  if (record_ == nullptr) {
    return 0;
  }
  return record_->heightAutosize && record_->computedHeight > 0 ? record_->computedHeight : record_->height;
}

std::int32_t rpBandEffectiveHeight(const RPBand& band) {
  return band.EffectiveHeight();
}

RPAnswer RPBand::Describe(RPSyntaxOutput& output, std::u16string_view attribute) {
  if (!HasClauseAttributes(Kind())) {
    return RPAnswer::Done;
  }
  if (RPBandBackgroundObject* background = Background()) {
    if (const RPAnswer answer = background->Describe(output, attribute); answer != RPAnswer::NotMine) {
      return answer;
    }
  }
  const std::int16_t code = rpKeywordLookup(attribute, KeywordsOf(Kind()));
  if (code < 0 || record_ == nullptr) {
    return RPAnswer::NotMine;
  }
  // A crosstab's definition copy answers with the crosstab's own band.
  const RPBandRecord* record = record_;
  if (output.crosstabOwner != nullptr && instance_.presentationStyle == PresentationStyle::Crosstab) {
    if (const RPBandRecord* owned = rpMatchingBand(instance_, record_, *output.crosstabOwner)) record = owned;
  }
  switch (rpBandAttributeOf(Kind() == BandKind::Header, code)) {
    case BandAttribute::Height:
      rpSyntaxWriteLong(output, record->height);
      break;
    case BandAttribute::HeightAutosize:
      rpSyntaxWriteYesNo(output, record->heightAutosize);
      break;
    case BandAttribute::Pointer:
      rpSyntaxWriteExpression(output, record->pointer.get());
      break;
    case BandAttribute::Text: {
      // The section text is the document's: its window lays it out from the settings and keeps no copy.
      output.NewAnswer();
      const std::u16string* text = SectionText(instance_, Kind());
      if (text != nullptr && !text->empty()) {
        output.Append(rpSyntaxEscape(*text));
      }
      break;
    }
  }
  return RPAnswer::Done;
}

RPAnswer RPBand::Modify(RPModifyContext& context, std::u16string_view attribute) {
  if (!HasClauseAttributes(Kind())) {
    return RPAnswer::Done;
  }
  if (RPBandBackgroundObject* background = Background()) {
    if (const RPAnswer done = background->Modify(context, attribute); done != RPAnswer::NotMine) {
      return done;
    }
  }
  const std::int16_t code = rpKeywordLookup(attribute, KeywordsOf(Kind()));
  if (code < 0) {
    return RPAnswer::NotMine;
  }
  if (!rpSyntaxSkipEquals(context) || record_ == nullptr) {
    return RPAnswer::Refused;
  }
  // A change through a crosstab's definition copy goes to the crosstab's band of the same kind (and header
  // index) as well, so that the crosstab shows it at once and a rebuild from the copy keeps it.
  RPInstance* crosstab = instance_.presentationStyle == PresentationStyle::Crosstab ? context.crosstabOwner : nullptr;
  RPBandRecord* owned = crosstab != nullptr ? rpMatchingBand(instance_, record_, *crosstab) : nullptr;
  if (owned != nullptr) context.after.handledInPlace = true;
  bool error = false;
  switch (rpBandAttributeOf(Kind() == BandKind::Header, code)) {
    case BandAttribute::Height: {
      std::int32_t height = 0;
      if (!ReadCoordinate(context, height) || height < 0) {
        return RPAnswer::Refused;
      }
      record_->height = height;
      if (owned != nullptr) owned->height = height;
      context.after.relayout = true;
      break;
    }
    case BandAttribute::HeightAutosize: {
      const bool autosize = rpSyntaxReadBoolWord(context, error);
      if (!error) {
        record_->heightAutosize = autosize;
        if (owned != nullptr) owned->heightAutosize = autosize;
        context.after.relayout = true;
      }
      break;
    }
    case BandAttribute::Pointer: {
      AttrRef pointer = rpModifyReadAttribute(context, attr_kind::kPointer);
      if (!pointer) {
        return RPAnswer::Refused;
      }
      instance_.state.Set(State::PointerTracking);
      if (owned != nullptr) {
        crosstab->state.Set(State::PointerTracking);
        owned->pointer = rpMatchingValue(*crosstab, pointer);
        if (crosstab->presentation != nullptr) crosstab->presentation->UpdatePointerAtCursor();
      }
      record_->pointer = std::move(pointer);
      if (instance_.presentation != nullptr) instance_.presentation->UpdatePointerAtCursor();
      break;
    }
    case BandAttribute::Text: {
      if (instance_.presentationStyle != PresentationStyle::RichText) {
        return RPAnswer::Refused;
      }
      auto text = rpSyntaxModifyReadString(context);
      if (!text) {
        return RPAnswer::Refused;
      }
      if (!instance_.richText) {
        instance_.richText = std::make_unique<RPRichTextSettings>();
      }
      // The document's window reads the new text when it next lays out its pages.
      if (std::u16string* section = SectionText(instance_, Kind())) {
        *section = std::move(*text);
      } else {
        return RPAnswer::Refused;  // the summary band has no text
      }
      break;
    }
  }
  return error ? RPAnswer::Refused : RPAnswer::Done;
}

bool RPBand::Accept(IRPVisitor& visitor) {
  switch (Kind()) {
    case BandKind::Background:
      return visitor.VisitBackgroundBand(*this);
    case BandKind::Detail:
      return visitor.VisitDetailBand(*this);
    case BandKind::Footer:
      return visitor.VisitFooterBand(*this);
    case BandKind::Foreground:
      return visitor.VisitForegroundBand(*this);
    case BandKind::Header:
      return visitor.VisitHeaderBand(*this);
    case BandKind::Summary:
      return visitor.VisitSummaryBand(*this);
    case BandKind::GroupHeader:
    case BandKind::GroupTrailer:
      break;  // the detail walk paints group bands itself
  }
  return true;
}

void RPBand::WriteSyntax(RPSyntaxOutput& output) {
  if (record_ == nullptr) {
    return;
  }
  output.Append(BandName());
  if (record_->next != nullptr || record_->headerIndex > 0) {
    output.Format("[{}]", record_->headerIndex + 1);
  }
  output.Format("(height={} ", record_->height);
  if (RPBandBackgroundObject* background = Background()) {
    background->WriteSyntax(output);
  }
  rpSyntaxWriteQuoted(output, record_->pointer, u"pointer");
  if (record_->heightAutosize) {
    output.AppendAscii(" height.autosize=yes");
  }
  output.AppendAscii(")\r\n");
}

void RPBand::InvalidateBelowLastRow(RPInstance& instance) {
  if (rpPaintHooks().invalidateBelowLastRow != nullptr) rpPaintHooks().invalidateBelowLastRow(record_, instance);
}

void RPBand::MakeClipRegions(RPRecordpane& presentation) {
  if (rpPaintHooks().makeBandClipRegions != nullptr) rpPaintHooks().makeBandClipRegions(record_, presentation);
}

void RPBand::FreeClipRegions() {
  if (rpPaintHooks().freeBandClipRegions != nullptr) rpPaintHooks().freeBandClipRegions(record_, instance_);
}

}  // namespace rp
