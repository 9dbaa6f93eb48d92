#pragma once
// The control sites of the containers that hold a Recordpane's documents: one for each OLE object's server object,
// one for each table-blob item's container, one for the ink picture that collects strokes over a row. The three
// classes share one table of the 62 slots; a column of it says what a slot does for each class.

#include <cstdint>
#include <memory>

#include "platform/embed/container.h"
#include "platform/embed/control_site.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;
struct RPBlobValue;

enum class RPSiteClass : std::uint8_t { Ole, TableBlob, Ink };

// A new site with no references yet: the container that is given it (RPContainer::SetSite) takes the first. The
// OLE site speaks for the object's record, the table-blob site for the item of that column, the ink site for the
// picture's rows.
platform::embed::IROIControlSite* rpMakeOleSite(RPInstance& instance, RPObjectRecord& record);
platform::embed::IROIControlSite* rpMakeTableBlobSite(RPInstance& instance, std::int32_t column,
                                                      const std::shared_ptr<RPBlobValue>& item);
platform::embed::IROIControlSite* rpMakeInkSite(RPInstance& instance);

// The class of a site made here; nothing else is asked of a site of another origin.
bool rpSiteClassOf(platform::embed::IROIControlSite* site, RPSiteClass& siteClass);

// While it lives, the site's repaint requests are ignored: its item (or picture) is being painted. A table blob's
// item is painted in `rect` (control-window coordinates), which its site answers from then on as the item's
// rectangle.
class RPSitePainting {
 public:
  explicit RPSitePainting(platform::embed::IROIControlSite* site, const platform::Rect* rect = nullptr);
  ~RPSitePainting();
  RPSitePainting(const RPSitePainting&) = delete;
  RPSitePainting& operator=(const RPSitePainting&) = delete;

 private:
  platform::embed::RPSiteRef site_;
};

// A notification of an OLE object's server, done as the OLE site does `slot`, the slot of the same meaning. Slots
// that confirm or ask for border space answer the trailing status they leave, every other slot 0.
std::int32_t rpOleSiteNotify(RPInstance& instance, RPObjectRecord& record, platform::embed::RPSiteSlot slot,
                             platform::embed::RPSiteCall& call);

// What a container's notification code means: the site slot that does the same, and the part of the data that
// the answer goes into.
enum class RPNotifyData : std::uint8_t { None, Value, Window, Rect };
struct RPNotifyMeaning {
  platform::embed::RPSiteSlot slot = platform::embed::RPSiteSlot::NotImplemented4;
  RPNotifyData answer = RPNotifyData::None;
};
// The meaning of `code` to containers of the class (the ink picture's take none); false when it means nothing.
bool rpNotifyMeaning(RPSiteClass siteClass, std::uint32_t code, RPNotifyMeaning& meaning);
// A table-blob container's notification, done by its site's slot of the same meaning.
void rpTableBlobNotify(platform::embed::IROIControlSite* site, std::uint32_t code, platform::embed::NotifyData& data);

// RPM_CONTROLEVENT: the table-blob site that `event` names (its slot 10) has a changed document; it is fetched into
// the site's item, which becomes modified, and its row is drawn again. Nothing for an event of no live site of
// this instance.
void rpOnControlEvent(RPInstance& instance, std::uintptr_t event);

}  // namespace rp
