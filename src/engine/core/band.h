#pragma once
// The band objects of the presentation (RPBand and its kinds): each stands over a band record, writes the band's
// clause and answers describe for it.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/band_record.h"
#include "engine/core/object.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;
class RPGob;
class RPBandBackgroundObject;
class RPRecordpane;
enum class ObjectKind : std::uint16_t;

class RPBand : public RPVisualObject {
 public:
  // Makes the gobs of the record's objects, in list order.
  RPBand(RPInstance& instance, RPBandRecord* record);
  ~RPBand() override;

  virtual BandKind Kind() const = 0;
  // The band's name in syntax: "detail", "header", "footer", "summary", or "band".
  virtual std::u16string_view BandName() const = 0;
  bool IsBandKind(BandKind kind) const { return Kind() == kind; }

  RPAnswer Describe(RPSyntaxOutput& output, std::u16string_view attribute) override;
  RPAnswer Modify(RPModifyContext& context, std::u16string_view attribute) override;
  void WriteSyntax(RPSyntaxOutput& output) override;
  bool Accept(IRPVisitor& visitor) override;

  RPBandRecord* Record() const { return record_; }
  // The record's height when the band does not size itself, else the height layout gave it.
  std::int32_t EffectiveHeight() const;

  // Makes the gob of an object record and appends it to the band; null for an unknown kind.
  RPGob* CreateGob(RPObjectRecord& record);
  // Deletes the gob (whose record is gone or going); the others keep their order. Nothing for a gob the band does
  // not hold.
  void DeleteGob(RPGob* gob);
  // Puts a gob at the end of the band's list (painted last, over the others) or at its start (painted first).
  // Answers the gob.
  RPGob* AppendGob(std::unique_ptr<RPGob> gob);
  RPGob* PushGobFront(std::unique_ptr<RPGob> gob);
  // Takes a gob out of the band's list and hands it over alive; null for a gob the band does not hold.
  std::unique_ptr<RPGob> UnlinkGob(RPGob* gob);
  // The band's gob over `record`, or null.
  RPGob* FindGob(const RPObjectRecord* record) const;
  // How many of the band's gobs have a record of `kind`.
  int CountGobsOfKind(ObjectKind kind) const;
  // Every gob of the band evaluates its attribute expressions afresh on the next read.
  void InvalidateAttributes();

  // The band's clip regions for painting: from the band's left to the split position (the client width without a
  // split), and with a split a second one from the right pane's left edge to the client width; both over the
  // band's rows, shifted by the page's top margin while printing. The paint service keeps them and makes them
  // (engine/core/paint_hooks.h).
  void MakeClipRegions(RPRecordpane& presentation);
  void FreeClipRegions();
  // After a row was inserted: when the band has objects and the Primary buffer rows, invalidates (with erasing)
  // the window from the last row's top down to the bottom of the visible area, so that the new row shows; with
  // groups the whole visible area of the band, since the last row's place is only known once every row is laid
  // out again. Defined with the paint service.
  void InvalidateBelowLastRow(RPInstance& instance);
  // The background attribute object over the band record's background (null without a record).
  RPBandBackgroundObject* Background();
  // The band's gobs in list order.
  const std::vector<std::unique_ptr<RPGob>>& Gobs() const { return gobs_; }

 protected:
  RPInstance& instance_;

 private:
  RPBandRecord* record_;
  std::vector<std::unique_ptr<RPGob>> gobs_;
  std::unique_ptr<RPBandBackgroundObject> background_;
};

template <BandKind kKind>
class RPBandOfKind final : public RPBand {
 public:
  using RPBand::RPBand;
  BandKind Kind() const override { return kKind; }
  std::u16string_view BandName() const override {
    switch (kKind) {
      case BandKind::Detail:
        return u"detail";
      case BandKind::Footer:
        return u"footer";
      case BandKind::Header:
        return u"header";
      case BandKind::Summary:
        return u"summary";
      default:
        return u"band";
    }
  }
};

using RPBackgroundBand = RPBandOfKind<BandKind::Background>;
using RPDetailBand = RPBandOfKind<BandKind::Detail>;
using RPFooterBand = RPBandOfKind<BandKind::Footer>;
using RPForegroundBand = RPBandOfKind<BandKind::Foreground>;
using RPGroupHeaderBand = RPBandOfKind<BandKind::GroupHeader>;
using RPGroupTrailerBand = RPBandOfKind<BandKind::GroupTrailer>;
using RPHeaderBand = RPBandOfKind<BandKind::Header>;
using RPSummaryBand = RPBandOfKind<BandKind::Summary>;

// The record's height, or the laid-out height of a band that sizes itself.
std::int32_t rpBandEffectiveHeight(const RPBand& band);

}  // namespace rp
