#pragma once
// The container service: documents embedded in a Recordpane (OLE objects, table-blob cells, ink pictures) live in
// containers, each holding its document's bytes unchanged and, when a server reads them, that server. Servers are
// registered in process by class name; a document without a class is given to the server that its first bytes
// name (a picture, our table document, our ink). Any other document is foreign: kept as it came, drawn as a framed
// box with the client's name, and never opened.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/geometry.h"

namespace rp::platform {
class DeviceContext;
}

namespace rp::platform::embed {

using Bytes = std::vector<std::uint8_t>;

// The built-in classes.
inline constexpr std::u16string_view kPictureClass = u"Recordpane.Picture";
inline constexpr std::u16string_view kTableClass = u"Recordpane.Table";
inline constexpr std::u16string_view kInkClass = u"Recordpane.Ink";
// What a foreign document says in its box, under the client name.
inline constexpr std::u16string_view kCannotShow = u"cannot be shown here";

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
  // The rows of a Recordpane as tab-separated text lines; false when the server takes none.
  virtual bool ReceiveText(std::u16string_view /*text*/) { return false; }
  // Whether the server asks for a header line of names before the rows.
  virtual bool WantsHeader() const { return false; }
};

using ServerFactory = std::function<std::unique_ptr<RPEmbedServer>()>;

// Registers (or, with an empty factory, removes) the server of a class; the built-in classes are there from the
// start and may be replaced.
void RegisterServer(std::u16string_view className, ServerFactory factory);
// A new server of the class; null for a class nobody serves.
std::unique_ptr<RPEmbedServer> MakeServer(std::u16string_view className);
// The class that the document's first bytes name; empty for a foreign document.
std::u16string_view ClassOfDocument(std::span<const std::uint8_t> bytes);

class RPContainer {
 public:
  // `className` empty: the server is chosen by the document's first bytes.
  RPContainer(std::u16string clientName, std::u16string className = {});
  RPContainer(const RPContainer&) = delete;
  RPContainer& operator=(const RPContainer&) = delete;
  ~RPContainer();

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
  // Draws the document into the rectangle; a foreign one as a framed box with the client name.
  void Draw(DeviceContext& dc, const Rect& rect) const;

 private:
  std::u16string clientName_;
  std::u16string className_;
  std::unique_ptr<RPEmbedServer> server_;
  Bytes kept_;
  bool loaded_ = false;
};

// The framed box of a document that cannot be shown: the client name and kCannotShow, centred.
void DrawForeignDocument(DeviceContext& dc, const Rect& rect, std::u16string_view clientName);

}  // namespace rp::platform::embed
