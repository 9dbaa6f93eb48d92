#include "platform/embed/container.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/draw/device_context.h"
#include "platform/draw/picture.h"
#include "platform/embed/ink_strokes.h"
#include "platform/embed/table_document.h"
#include "platform/text/font.h"
#include "runtime/files/text_encoding.h"

namespace rp::platform::embed {

namespace {

bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view prefix) {
  return bytes.size() >= prefix.size() && std::memcmp(bytes.data(), prefix.data(), prefix.size()) == 0;
}

// The picture formats that the picture painter reads, by their first bytes.
bool IsPicture(std::span<const std::uint8_t> bytes) {
  using namespace std::string_view_literals;
  for (const std::string_view magic :
       {"\x89PNG\r\n\x1A\n"sv, "\xFF\xD8\xFF"sv, "GIF87a"sv, "GIF89a"sv, "BM"sv, "II*\0"sv, "MM\0*"sv, "\0\0\1\0"sv}) {
    if (StartsWith(bytes, magic)) return true;
  }
  return false;
}

std::shared_ptr<const Font> LabelFont() {
  FontDescription description;
  description.face = u"Liberation Sans";
  description.height = -11;
  return Font::Create(description);
}

class PictureServer final : public RPEmbedServer {
 public:
  bool Load(std::span<const std::uint8_t> bytes) override {
    std::shared_ptr<const Picture> picture = Picture::LoadBytes(bytes.data(), bytes.size());
    if (picture == nullptr) return false;
    picture_ = std::move(picture);
    bytes_.assign(bytes.begin(), bytes.end());
    return true;
  }
  Bytes Save() const override { return bytes_; }
  void Draw(DeviceContext& dc, const Rect& rect) const override {
    if (picture_ != nullptr) dc.DrawPicture(*picture_, rect);
  }
  Bytes NewDocument(Size size) const override {
    std::unique_ptr<DeviceContext> canvas = DeviceContext::CreateRaster(std::max(size.cx, 1), std::max(size.cy, 1));
    canvas->FillSolidRect({0, 0, std::max(size.cx, 1), std::max(size.cy, 1)}, Rgb(255, 255, 255));
    const std::optional<std::string> png = canvas->EncodePng();
    return png ? Bytes(png->begin(), png->end()) : Bytes{};
  }
  std::u16string UserType() const override { return u"Recordpane Picture"; }
  std::u16string ProgId() const override { return std::u16string(kPictureClass); }

 private:
  std::shared_ptr<const Picture> picture_;
  Bytes bytes_;
};

class TableServer final : public RPEmbedServer {
 public:
  bool Load(std::span<const std::uint8_t> bytes) override {
    std::optional<TableDocument> table = ReadTableDocument(bytes);
    if (!table) return false;
    table_ = std::move(*table);
    return true;
  }
  Bytes Save() const override { return WriteTableDocument(table_); }
  void Draw(DeviceContext& dc, const Rect& rect) const override { DrawTableDocument(dc, rect, table_, LabelFont()); }
  Bytes NewDocument(Size /*size*/) const override { return WriteTableDocument({}); }
  std::u16string UserType() const override { return u"Recordpane Table"; }
  std::u16string ProgId() const override { return std::u16string(kTableClass); }
  std::optional<bool> HeaderQuery() const override { return true; }
  bool SetData(TransferFormat format, std::span<const std::uint8_t> bytes) override {
    if (format != TransferFormat::Text) return false;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    text = text.substr(0, text.find('\0'));
    table_ = TableFromTransfer(runtime::Cp1252ToUtf16(text));
    return true;
  }

 private:
  TableDocument table_;
};

class InkServer final : public RPEmbedServer {
 public:
  bool Load(std::span<const std::uint8_t> bytes) override {
    std::optional<std::vector<InkStroke>> strokes = ReadInk(bytes);
    if (!strokes) return false;
    strokes_ = std::move(*strokes);
    return true;
  }
  Bytes Save() const override { return WriteInk(strokes_); }
  void Draw(DeviceContext& dc, const Rect& rect) const override { DrawInk(dc, rect, strokes_, dc.DpiX() / 2.54); }
  Bytes NewDocument(Size /*size*/) const override { return WriteInk({}); }
  std::u16string UserType() const override { return u"Recordpane Ink"; }
  std::u16string ProgId() const override { return std::u16string(kInkClass); }

 private:
  std::vector<InkStroke> strokes_;
};

std::map<std::u16string, ServerFactory, std::less<>>& Registry() {
  static std::map<std::u16string, ServerFactory, std::less<>> registry = {
      {std::u16string(kPictureClass), [] { return std::make_unique<PictureServer>(); }},
      {std::u16string(kTableClass), [] { return std::make_unique<TableServer>(); }},
      {std::u16string(kInkClass), [] { return std::make_unique<InkServer>(); }},
  };
  return registry;
}

}  // namespace

void RegisterServer(std::u16string_view className, ServerFactory factory) {
  if (factory) {
    Registry().insert_or_assign(std::u16string(className), std::move(factory));
  } else if (auto found = Registry().find(className); found != Registry().end()) {
    Registry().erase(found);
  }
}

ServerFactory RegisteredServer(std::u16string_view className) {
  const auto found = Registry().find(className);
  return found != Registry().end() ? found->second : ServerFactory();
}

std::unique_ptr<RPEmbedServer> MakeServer(std::u16string_view className) {
  const auto found = Registry().find(className);
  return found != Registry().end() && found->second ? found->second() : nullptr;
}

std::u16string_view ClassOfDocument(std::span<const std::uint8_t> bytes) {
  if (IsPicture(bytes)) return kPictureClass;
  if (IsTableDocument(bytes)) return kTableClass;
  if (IsInk(bytes)) return kInkClass;
  return {};
}

RPContainer::RPContainer(std::u16string clientName, std::u16string className)
    : clientName_(std::move(clientName)), className_(std::move(className)) {}

RPContainer::~RPContainer() = default;

bool RPContainer::Load(std::span<const std::uint8_t> bytes) {
  kept_.assign(bytes.begin(), bytes.end());
  loaded_ = true;
  const std::u16string_view chosen = !className_.empty() ? std::u16string_view(className_) : ClassOfDocument(bytes);
  server_ = chosen.empty() ? nullptr : MakeServer(chosen);
  Configure();
  // A document its server cannot read is kept as it came, and shown as foreign.
  if (server_ != nullptr && !server_->Load(bytes)) server_ = nullptr;
  return server_ != nullptr;
}

bool RPContainer::CreateNew(Size size) {
  std::unique_ptr<RPEmbedServer> server = MakeServer(className_);
  if (server == nullptr) return false;
  server->Configure(settings_);
  const Bytes document = server->NewDocument(size);
  if (!server->Load(document)) return false;
  server_ = std::move(server);
  kept_ = document;
  loaded_ = true;
  return true;
}

Bytes RPContainer::Save() const {
  return server_ != nullptr ? server_->Save() : kept_;
}

void RPContainer::Draw(DeviceContext& dc, const Rect& rect) const {
  if (server_ != nullptr && settings_.displayType == 0) {
    DrawDocumentIcon(dc, rect, clientName_, server_->UserType());
  } else if (server_ != nullptr) {
    server_->Draw(dc, rect);
  } else if (loaded_) {
    DrawForeignDocument(dc, rect, clientName_);
  }
}

bool RPContainer::Open(std::uint64_t window, const Rect& rect) {
  return server_ != nullptr && server_->Open(*this, window, rect);
}

void RPContainer::Activate(bool active) {
  if (server_ != nullptr) server_->Activate(*this, active);
}

void RPContainer::Resize(bool topLevel, const Rect& rect) {
  if (server_ != nullptr) server_->Resize(*this, topLevel, rect);
}

std::int32_t RPContainer::Deactivate() {
  return server_ != nullptr ? server_->Deactivate(*this) : 0;
}

std::int32_t RPContainer::ControlCall(std::int64_t a, std::int64_t b) {
  return server_ != nullptr ? server_->ControlCall(*this, a, b) : kSiteNotImplemented;
}

void RPContainer::Configure() {
  if (server_ != nullptr) server_->Configure(settings_);
}

void RPContainer::SetDisplayType(std::int32_t displayType) {
  settings_.displayType = displayType;
  Configure();
}

void RPContainer::SetContentsAllowed(std::int32_t contentsAllowed) {
  settings_.contentsAllowed = contentsAllowed;
  Configure();
}

void RPContainer::SetLinkUpdate(std::int32_t linkUpdate) {
  settings_.linkUpdate = linkUpdate;
  Configure();
}

void PrepareContainers() {
  Registry();
}

namespace {

// A framed box with lines of text centred in it.
void DrawLabelledBox(DeviceContext& dc, const Rect& rect, std::u16string_view first, std::u16string_view second) {
  if (rect.IsEmpty()) return;
  const int saved = dc.Save();
  dc.IntersectClipRect(rect);
  dc.FillSolidRect(rect, Rgb(248, 248, 248));
  dc.FrameRect(rect, Brush{BrushStyle::Solid, Rgb(128, 128, 128)});
  dc.SelectFont(LabelFont());
  dc.SetBackgroundMode(BackgroundMode::Transparent);
  dc.SetTextColour(Rgb(64, 64, 64));
  std::u16string text(first);
  if (!text.empty() && !second.empty()) text += u"\n";
  text += second;
  Rect inner = rect.Inflate(-3, -3);
  Rect measured = inner;
  const int height = dc.DrawText(
      text, measured, draw_text::kCenter | draw_text::kWordBreak | draw_text::kNoPrefix | draw_text::kCalcRect);
  inner.top += std::max(0, (inner.Height() - height) / 2);
  dc.DrawText(text, inner, draw_text::kCenter | draw_text::kWordBreak | draw_text::kNoPrefix);
  dc.Restore(saved);
}

}  // namespace

void DrawForeignDocument(DeviceContext& dc, const Rect& rect, std::u16string_view clientName) {
  DrawLabelledBox(dc, rect, clientName, kCannotShow);
}

void DrawDocumentIcon(DeviceContext& dc, const Rect& rect, std::u16string_view clientName,
                      std::u16string_view userType) {
  DrawLabelledBox(dc, rect, clientName, userType);
}

}  // namespace rp::platform::embed
