#pragma once
// The container service: documents embedded in a Recordpane (OLE objects, table-blob cells, ink pictures) live in
// containers, each holding its document's bytes unchanged and, when a server reads them, that server. Servers are
// registered in process by class name; a document without a class is given to the server that its first bytes
// name (a picture, our table document, our ink). Any other document is foreign: kept as it came, drawn as a framed
// box with the client's name, and never opened.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/draw/geometry.h"
#include "platform/embed/control_site.h"

namespace rp::platform {
class DeviceContext;
}

namespace rp::platform::embed {

using Bytes = std::vector<std::uint8_t>;

enum class TransferFormat : std::uint8_t { Text, RichText };
using CellValue = std::variant<std::int32_t, double, std::u16string>;

// The built-in classes.
inline constexpr std::u16string_view kPictureClass = u"Recordpane.Picture";
inline constexpr std::u16string_view kTableClass = u"Recordpane.Table";
inline constexpr std::u16string_view kInkClass = u"Recordpane.Ink";
// What a foreign document says in its box, under the client name.
inline constexpr std::u16string_view kCannotShow = u"cannot be shown here";

// What a server asks of the owner of its container, by code, with a value, a window handle or a rectangle going
// each way.
struct NotifyData {
  std::int64_t value = 0;
  Rect rect;
};
using NotifyCallback = std::function<std::int32_t(std::uint32_t code, NotifyData& data)>;

// The container as its server sees it while the document is edited.
class RPEmbedSite {
 public:
  virtual ~RPEmbedSite() = default;
  virtual std::int32_t Notify(std::uint32_t code, NotifyData& data) = 0;
  // The control site that the container was given; null when it has none.
  virtual IROIControlSite* ControlSite() const { return nullptr; }
};

// How a container shows and keeps its document, handed to its server whenever one is made for it.
struct RPServerSettings {
  // 1: the document's contents are drawn; 0: it is drawn as an icon, a framed box with the client name and the
  // server's user type.
  std::int32_t displayType = 1;
  // What the container may hold: 2 an embedded or a linked document, 1 only a linked one, 0 only an embedded one.
  std::int32_t contentsAllowed = 2;
  // 0: a linked document is brought up to date by itself; 1: only when asked.
  std::int32_t linkUpdate = 0;
  friend bool operator==(const RPServerSettings&, const RPServerSettings&) = default;
};

// The high 16 bits of a deactivation's answer when the server cannot stop now and is to be asked again.
inline constexpr std::int16_t kServerBusy = -4149;

// One document class.
class RPEmbedServer {
 public:
  virtual ~RPEmbedServer() = default;
  // Takes a document; false when the bytes are not one of this class (the container then keeps them as foreign).
  virtual bool Load(std::span<const std::uint8_t> bytes) = 0;
  // The document as it stands now.
  virtual Bytes Save() const = 0;
  virtual void Draw(DeviceContext& dc, const Rect& rect) const = 0;
  // A new, empty document of this class for an object of that size in pixels.
  virtual Bytes NewDocument(Size size) const = 0;
  virtual std::u16string UserType() const = 0;
  virtual std::u16string ProgId() const = 0;

  // Takes the settings of its container: given once it is made, and again when they change.
  virtual void Configure(const RPServerSettings& /*settings*/) {}

  // What a Recordpane sends of its rows. Servers that know the header query answer whether they want a line of
  // names before the rows; nothing when the server does not know the query.
  virtual std::optional<bool> HeaderQuery() const { return std::nullopt; }
  // Takes a transfer of rows: 8-bit text of code page 1252 ended by a zero byte, tab-separated lines or a rich-text
  // table. False when the server refuses it.
  virtual bool SetData(TransferFormat /*format*/, std::span<const std::uint8_t> /*bytes*/) { return false; }
  // Brings the document up to date after a transfer.
  virtual void Update() {}
  // The class identifier of a sheet server ("{...}"); empty for the others.
  virtual std::u16string UserClassId() const { return {}; }
  // Opens the document for editing, placed over the rectangle of the window (in its client coordinates). False
  // when it cannot be opened.
  virtual bool Open(RPEmbedSite& /*site*/, std::uint64_t /*window*/, const Rect& /*rect*/) { return false; }
  // A document edited in place hears that its frame became active or inactive, and is given a new rectangle.
  virtual void Activate(RPEmbedSite& /*site*/, bool /*active*/) {}
  virtual void Resize(RPEmbedSite& /*site*/, bool /*topLevel*/, const Rect& /*rect*/) {}
  // Ends editing in place: 0, or kServerBusy in the high 16 bits when it cannot end now.
  virtual std::int32_t Deactivate(RPEmbedSite& /*site*/) { return 0; }
  // A call of the Recordpane's host to the document edited in place, with two values of the server's own meaning:
  // 0 when the server carried it out, else a failure status (not implemented by a server that takes no calls).
  virtual std::int32_t ControlCall(RPEmbedSite& /*site*/, std::int64_t /*a*/, std::int64_t /*b*/) {
    return kSiteNotImplemented;
  }
  // Puts a value into the cell of 1-based row and column, of the document or (`activeSheet`) of its active sheet.
  // False when the server has no cells or refuses the value.
  virtual bool PutCell(bool /*activeSheet*/, std::int32_t /*row*/, std::int32_t /*column*/,
                       const CellValue& /*value*/) {
    return false;
  }
};

using ServerFactory = std::function<std::unique_ptr<RPEmbedServer>()>;

// Registers (or, with an empty factory, removes) the server of a class; the built-in classes are there from the
// start and may be replaced.
void RegisterServer(std::u16string_view className, ServerFactory factory);
// The factory registered for a class; empty for a class nobody serves.
ServerFactory RegisteredServer(std::u16string_view className);
// A new server of the class; null for a class nobody serves.
std::unique_ptr<RPEmbedServer> MakeServer(std::u16string_view className);
// The class that the document's first bytes name; empty for a foreign document.
std::u16string_view ClassOfDocument(std::span<const std::uint8_t> bytes);

class RPContainer final : public RPEmbedSite {
 public:
  // `className` empty: the server is chosen by the document's first bytes.
  RPContainer(std::u16string clientName, std::u16string className = {});
  RPContainer(const RPContainer&) = delete;
  RPContainer& operator=(const RPContainer&) = delete;
  ~RPContainer() override;

  // Keeps the bytes and gives them to the server of the class (or of the bytes). True when a server took them;
  // false for a foreign document, which is kept all the same.
  bool Load(std::span<const std::uint8_t> bytes);
  // A new document of the class, of that size in pixels. False without a server of the class.
  bool CreateNew(Size size);
  // The document: the server's, or the bytes kept as they came.
  Bytes Save() const;
  bool Loaded() const { return loaded_; }
  bool Foreign() const { return server_ == nullptr; }
  RPEmbedServer* Server() const { return server_.get(); }
  const std::u16string& ClientName() const { return clientName_; }
  void SetClientName(std::u16string name) { clientName_ = std::move(name); }
  // Draws the document into the rectangle: a foreign one as a framed box with the client name, one shown as an
  // icon (display type 0) as a framed box with the client name and its server's user type.
  void Draw(DeviceContext& dc, const Rect& rect) const;

  // The settings, handed to the server at once and to every server made for the container later.
  const RPServerSettings& Settings() const { return settings_; }
  void SetDisplayType(std::int32_t displayType);
  void SetContentsAllowed(std::int32_t contentsAllowed);
  void SetLinkUpdate(std::int32_t linkUpdate);

  // Where the server's notifications go; without a callback they answer 0.
  void SetNotify(NotifyCallback notify) { notify_ = std::move(notify); }
  std::int32_t Notify(std::uint32_t code, NotifyData& data) override { return notify_ ? notify_(code, data) : 0; }
  // Takes a reference to the site, held until the container goes or is given another.
  void SetSite(IROIControlSite* site) { site_ = RPSiteRef(site); }
  IROIControlSite* ControlSite() const override { return site_.get(); }
  // Editing, through the server; a foreign document cannot be opened and has nothing to deactivate.
  bool Open(std::uint64_t window, const Rect& rect);
  void Activate(bool active);
  void Resize(bool topLevel, const Rect& rect);
  std::int32_t Deactivate();
  // The host's call to the document (RPEmbedServer::ControlCall); kSiteNotImplemented for a foreign one.
  std::int32_t ControlCall(std::int64_t a, std::int64_t b);

 private:
  void Configure();

  std::u16string clientName_;
  std::u16string className_;
  std::unique_ptr<RPEmbedServer> server_;
  Bytes kept_;
  bool loaded_ = false;
  RPServerSettings settings_;
  NotifyCallback notify_;
  RPSiteRef site_;
};

// The framed box of a document that cannot be shown: the client name and kCannotShow, centred.
void DrawForeignDocument(DeviceContext& dc, const Rect& rect, std::u16string_view clientName);
// The framed box of a document shown as an icon: the client name and the user type, centred.
void DrawDocumentIcon(DeviceContext& dc, const Rect& rect, std::u16string_view clientName,
                      std::u16string_view userType);

// Makes the container service ready for use: the built-in servers are registered. Calling it again does nothing.
void PrepareContainers();

}  // namespace rp::platform::embed
